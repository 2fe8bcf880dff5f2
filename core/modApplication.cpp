/*
 * Keeps the one application object and its reference count in a function-local static slot, so
 * that an Acquire after the last Release builds a fresh object.
 */
#include "modApplication.h"

namespace core {

namespace {

struct TApplicationSlot {
    std::unique_ptr<TModelApplication> Instance;
    int Count = 0;
};

TApplicationSlot& Slot()
{
    static TApplicationSlot slot;
    return slot;
}

} // namespace

TModelApplication* TModelApplication::Acquire()
{
    TApplicationSlot& slot = Slot();
    // The constructor is private, so std::make_unique could not call it.
    if (!slot.Instance)
        slot.Instance.reset(new TModelApplication());
    ++slot.Count;
    return slot.Instance.get();
}

void TModelApplication::Release()
{
    TApplicationSlot& slot = Slot();
    // A surplus Release is ignored and the count does not go below 0.
    if (!slot.Instance || slot.Count <= 0)
        return;
    if (--slot.Count == 0)
        slot.Instance.reset();
}

TModelApplication* TModelApplication::Instance()
{
    return Slot().Instance.get();
}

int TModelApplication::ReferenceCount()
{
    return Slot().Count;
}

} // namespace core
