/*
 * Passes a send on to whatever Link points at and carries each delivery to its target. The list
 * stores plain pointers in the order they were added, the iterator walks it by index, and a
 * TControllerCommand holds the arguments of one send until Execute hands them to the receiver.
 */
#include "Controller.h"

#include <algorithm>

namespace core {

void TController::ReceiveCommand(TController*, const QString&, TCommandObject*, uint8_t, int32_t)
{
}

void TController::SendCommand(TController* sender, const QString& command, TCommandObject* obj, uint8_t mode,
                              int32_t value)
{
    if (FLink)
        FLink->SendCommand(sender, command, obj, mode, value);
}

TControllerList::TControllerList(bool ownsObjects)
    : FOwnsObjects(ownsObjects)
{
}

TControllerList::~TControllerList()
{
    if (FOwnsObjects)
        for (TController* controller : FItems)
            delete controller;
}

TController* TControllerList::Items(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[static_cast<size_t>(index)];
}

int TControllerList::Add(TController* controller)
{
    FItems.push_back(controller);
    return Count() - 1;
}

// Add does not check for duplicates and this takes out the first match only, so a controller
// registered twice on the bus needs two calls.
bool TControllerList::Remove(TController* controller)
{
    auto it = std::find(FItems.begin(), FItems.end(), controller);
    if (it == FItems.end())
        return false;
    FItems.erase(it);
    if (FOwnsObjects)
        delete controller;
    return true;
}

TControllerIterator::TControllerIterator(const TControllerList* list)
    : FList(list)
{
}

bool TControllerIterator::Next()
{
    if (!FList || FList->Count() == 0)
        return false;
    // Starting from -1, a list of two gives positions 0 and 1, then false; the position stays at
    // 1, so Current still returns the last entry.
    if (FPosition < FList->Count() - 1) {
        ++FPosition;
        return true;
    }
    return false;
}

TController* TControllerIterator::Current() const
{
    return FList ? FList->Items(FPosition) : nullptr;
}

TControllerCommand::TControllerCommand(TController* sender, TController* target, const QString& command,
                                       TCommandObject* obj, uint8_t mode, int32_t value)
    : FSender(sender)
    , FTarget(target)
    , FCommand(command)
    , FObj(obj)
    , FMode(mode)
    , FValue(value)
{
    // The bus logs a command by its name and text, so the entry written after execution shows the
    // receiver's name.
    SetName(target ? target->GetName() : QString());
    SetText(command);
}

void TControllerCommand::Execute()
{
    if (FTarget)
        FTarget->ReceiveCommand(FSender, FCommand, FObj, FMode, FValue);
}

} // namespace core
