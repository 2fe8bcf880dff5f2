/*
 * Numbers commands, stores them in lists and queues, and steps through them for undo and redo.
 * Every new command takes its number from one counter shared by the whole process. The manager
 * keeps a single position in its list: commands before it can be undone, those from it onward can
 * be redone, and undo and redo move it by one.
 */
#include "Command.h"

#include <limits>

namespace core {

namespace {
int32_t commandCounter = 0;
}

int32_t TCommand::CurrentCounter()
{
    return commandCounter;
}

void TCommand::SetCounter(int32_t value)
{
    commandCounter = value;
}

TCommand::TCommand()
{
    // The numbering wraps to 0 instead of overflowing.
    if (commandCounter < std::numeric_limits<int32_t>::max())
        ++commandCounter;
    else
        Reset();
    FID = commandCounter;
}

void TCommand::SetName(const QString& value)
{
    if (FName != value)
        FName = value;
}

void TCommand::Reset()
{
    // The counter is shared, so a reset on one command restarts the numbering for all, and later
    // numbers can repeat earlier ones.
    commandCounter = 0;
    FError.clear();
}

void TCommand::SetText(const QString& value)
{
    if (FText != value)
        FText = value;
}

void TCommand::SetError(const QString& value)
{
    if (FError != value)
        FError = value;
}

TCommandList::TCommandList(bool ownsObjects)
    : FOwnsObjects(ownsObjects)
{
}

TCommandList::~TCommandList()
{
    Clear();
}

int TCommandList::Add(TCommand* command)
{
    FItems.push_back(command);
    return Count() - 1;
}

void TCommandList::Clear()
{
    std::vector<TCommand*> items;
    // The list is emptied before any command is deleted, so a destructor that looks at it finds no
    // dangling pointers.
    items.swap(FItems);
    if (FOwnsObjects)
        for (TCommand* command : items)
            delete command;
}

TCommand* TCommandList::Items(int index) const
{
    // Iterators rely on this null, since their start position lies outside the list.
    if (index < 0 || index >= Count())
        return nullptr;
    return FItems[static_cast<size_t>(index)];
}

TCommand* TCommandQueueList::Pop()
{
    if (FItems.empty())
        return nullptr;
    TCommand* command = FItems.front();
    FItems.pop_front();
    return command;
}

TCommandIterator::TCommandIterator(TCommandList* list)
    : FList(list)
{
    Reset();
}

void TCommandIterator::Reset()
{
    // Starts one step outside the list, so Next must come before Current. With three commands,
    // going backward starts at 3 and visits 2, 1 and 0.
    FPosition = FBackward && FList ? FList->Count() : -1;
}

void TCommandIterator::SetBackward(bool value)
{
    FBackward = value;
    Reset();
}

bool TCommandIterator::Next()
{
    if (!FList || FList->Count() == 0)
        return false;
    if (!FBackward) {
        if (FPosition < FList->Count() - 1) {
            ++FPosition;
            return true;
        }
        return false;
    }
    if (FPosition >= 1) {
        --FPosition;
        return true;
    }
    return false;
}

TCommand* TCommandIterator::Current() const
{
    if (!FList)
        return nullptr;
    return FList->Items(FPosition);
}

TCommandManager::TCommandManager() = default;

bool TCommandManager::CanUndo() const
{
    return FPosition > 0;
}

bool TCommandManager::CanRedo() const
{
    return FPosition < FCommands.Count();
}

void TCommandManager::Undo()
{
    if (FPosition <= 0)
        return;
    // At position 2 this undoes the command at index 1 and leaves position 1.
    FCommands.Items(FPosition - 1)->Undo();
    --FPosition;
}

void TCommandManager::Redo()
{
    if (FPosition >= FCommands.Count())
        return;
    ++FPosition;
    FCommands.Items(FPosition - 1)->Execute();
}

void TCommandManager::Clear()
{
    FPosition = 0;
    FCommands.Clear();
    DoChange();
}

void TCommandManager::DoChange()
{
    if (OnChange)
        OnChange(this);
}

void TCommandManager::GetUndoNames(QStringList& strings) const
{
    strings.clear();
    // Newest first, in the order in which Undo would take them.
    for (int i = FPosition - 1; i >= 0; --i)
        strings.append(FCommands.Items(i)->GetName());
}

void TCommandManager::GetRedoNames(QStringList& strings) const
{
    strings.clear();
    for (int i = FPosition; i < FCommands.Count(); ++i)
        strings.append(FCommands.Items(i)->GetName());
}

void TCommandManager::UndoSteps(int n)
{
    // Surplus steps do nothing, and OnChange fires once after the loop rather than per step.
    for (int i = 0; i < n; ++i)
        Undo();
    DoChange();
}

void TCommandManager::RedoSteps(int n)
{
    for (int i = 0; i < n; ++i)
        Redo();
    DoChange();
}

} // namespace core
