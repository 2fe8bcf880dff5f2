/*
 * Guards the two version texts: once set, either can be replaced but not blanked through its
 * setter.
 */
#include "modApplicationProperties.h"

namespace core {

void TModelApplicationProperty::SetVersionShort(const QString& value)
{
    if (!value.isEmpty() && value != FVersionShort)
        FVersionShort = value;
}

void TModelApplicationProperty::SetVersion(const QString& value)
{
    if (!value.isEmpty() && value != FVersion)
        FVersion = value;
}

} // namespace core
