#pragma once

// The copy step the classes of the domain and catalogue models share: the class test, then the own
// fields inside a guarded block.

#include "modCore.h"

namespace domain {

/// The copy check of the domain and catalogue models: Source must be a TSource, else
/// EModelCopyException (number 0, the source as the other object).
template <class TSource>
const TSource& RequireCopySource(const core::TModelBase* self, const core::TModelBase* source)
{
    const auto* typed = dynamic_cast<const TSource*>(source);
    if (!typed)
        throw core::EModelCopyException(typeid(*self), typeid(*source),
                                        QStringLiteral("Invalid ClassType %1.copy(%2)")
                                            .arg(core::ClassNameOf(self), core::ClassNameOf(source)),
                                        0);
    return *typed;
}

/// Runs Step; an exception answers false, else Result.
template <class F>
bool GuardedCopy(bool result, F step)
{
    try {
        step();
    } catch (const std::exception&) {
        return false;
    }
    return result;
}

} // namespace domain
