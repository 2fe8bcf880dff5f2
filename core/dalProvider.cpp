/*
 * Converts database row values to plain types and gives the provider inert defaults. A conversion
 * first answers Null with a fixed result, then tries the value, for numbers, booleans and dates by
 * way of toNumber, and ends in conversionFailed when that does not work. The virtual connection
 * methods do nothing, report no connection and return empty strings, so a subclass must override
 * them to reach a database.
 */
#include "dalProvider.h"

#include "dalCore.h"

#include "Numbers.h"

#include <cmath>
#include <limits>
#include <optional>

namespace core {

void TDalProvider::SetConnected(bool)
{
}

bool TDalProvider::GetConnected() const
{
    return false;
}

QString TDalProvider::GetConnectionString() const
{
    return QString();
}

void TDalProvider::SetDatabase(const QString&)
{
}

QString TDalProvider::GetDatabase() const
{
    return QString();
}

namespace {

bool isNull(const QVariant& value)
{
    // A typed QVariant can be valid and still null, so both tests together stand for the database
    // Null.
    return !value.isValid() || value.isNull();
}

QString valueText(const QVariant& value)
{
    return value.toString();
}

// Writes the failed conversion and gives the Null result.
template <class T>
T conversionFailed(const char* operation, const QVariant& value, T nullResult)
{
    // Both texts go into one arg call, so a value that itself contains %1 or %2 is not expanded.
    LogDalFailure(QStringLiteral("TDalProvider.%1%2").arg(QLatin1String(operation), valueText(value)));
    return nullResult;
}

std::optional<double> toNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        // True counts as -1, so VarToInt gives -1 for it; VarToBool is unaffected because it
        // compares with zero.
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return environment::TryStrToFloatEnUS(value.toString());
    default:
        // Other types, dates among them, have no number here, and the calling conversion logs a
        // failure.
        return std::nullopt;
    }
}

} // namespace

void TDalProvider::VarToGUID(const QVariant& value, TGuid& guid)
{
    // Set before the first return, so the caller's variable does not keep an old GUID on Null or
    // bad text.
    guid = TModGuid::NullGUID();
    if (isNull(value))
        return;
    const QString text = value.toString().trimmed();
    // Stored GUIDs carry braces; text without them is no stored GUID.
    const auto parsed = text.startsWith(QLatin1Char('{')) ? TGuid::Parse(text) : std::nullopt;
    // On failure conversionFailed is called just for its log line; its false is dropped, as guid
    // already holds the null GUID.
    if (parsed)
        guid = *parsed;
    else
        conversionFailed("VarToGUID", value, false);
}

TGuid TDalProvider::VarToGUID(const QVariant& value)
{
    TGuid guid;
    VarToGUID(value, guid);
    return guid;
}

QString TDalProvider::VarToStr(const QVariant& value)
{
    if (isNull(value))
        return QString();
    if (!value.canConvert<QString>())
        return conversionFailed("VarToStr", value, QString());
    return value.toString();
}

int TDalProvider::VarToInt(const QVariant& value)
{
    if (isNull(value))
        return 0;
    const auto number = toNumber(value);
    // The range is checked on the double, because casting an out-of-range double to int is
    // undefined behaviour. 3000000000 is logged and gives 0. NaN needs the isfinite test, since it
    // passes both comparisons.
    if (!number || !std::isfinite(*number) || *number < std::numeric_limits<int>::min()
        || *number > std::numeric_limits<int>::max())
        return conversionFailed("VarToInt", value, 0);
    return static_cast<int>(environment::Round(*number));
}

double TDalProvider::VarToFloat(const QVariant& value)
{
    if (isNull(value))
        return 0;
    const auto number = toNumber(value);
    if (!number)
        return conversionFailed("VarToFloat", value, 0.0);
    return *number;
}

bool TDalProvider::VarToBool(const QVariant& value)
{
    if (isNull(value))
        return false;
    // Text other than the two words falls through to the number reading, where "0" gives false and
    // "-1" true.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    const auto number = toNumber(value);
    if (!number)
        return conversionFailed("VarToBool", value, false);
    return *number != 0;
}

QDateTime TDalProvider::VarToDateTime(const QVariant& value)
{
    const QDateTime nullResult = environment::DayNumberToDateTime(0);
    if (isNull(value))
        return nullResult;
    // Has to come before toNumber, which has no case for date-time values and would reject them.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    const auto number = toNumber(value);
    if (!number)
        return conversionFailed("VarToDateTime", value, nullResult);
    const QDateTime result = environment::DayNumberToDateTime(*number);
    if (!result.isValid())
        return conversionFailed("VarToDateTime", value, nullResult);
    return result;
}

bool TDalProvider::VarIsNull(const QVariant& value)
{
    return isNull(value);
}

} // namespace core
