/*
 * Keeps one process-wide table of page factories by slot, and one generic project hook it does not
 * own.
 */
#include "MainPages.h"

#include <map>

namespace mainwindow {

namespace {

std::map<TPageSlot, TPageFactory>& Factories()
{
    // Built on the first call, so registering during static initialisation works in any order.
    static std::map<TPageSlot, TPageFactory> factories;
    return factories;
}

IGenericProjectHook*& GenericHook()
{
    static IGenericProjectHook* hook = nullptr;
    return hook;
}

} // namespace

void RegisterGenericProjectHook(IGenericProjectHook* hook)
{
    GenericHook() = hook;
}

IGenericProjectHook* RegisteredGenericProjectHook()
{
    return GenericHook();
}

void SetPageFactory(TPageSlot slot, TPageFactory factory)
{
    if (factory)
        Factories()[slot] = std::move(factory);
    else
        Factories().erase(slot);
}

TPageFactory PageFactory(TPageSlot slot)
{
    // Unlike operator[], find adds no empty entry for an unregistered slot.
    const auto it = Factories().find(slot);
    return it == Factories().end() ? TPageFactory() : it->second;
}

} // namespace mainwindow
