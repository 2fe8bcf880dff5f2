/*
 * Stores code and identifier independently, without any table lookup; TModelEnumOf overrides both
 * setters so that the code follows from its value.
 */
#include "modEnum.h"

namespace core {

QString FormatEnumIDNotDefined(const QString& className, int code)
{
    return QStringLiteral("%1 ID = %2 nicht definiert!").arg(className, QString::number(code));
}

void TModelEnum::SetID(int code)
{
    if (FID != code)
        FID = code;
}

void TModelEnum::SetName(const QString& identifier)
{
    if (FName != identifier)
        FName = identifier;
}

} // namespace core
