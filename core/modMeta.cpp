/*
 * Converts property values to and from text, numbers, date-times and Booleans, and compares
 * properties with each other. The base class rejects each conversion, and typed properties
 * override those they support, with the helpers at the top doing the parsing and range checks. A
 * value is converted before SetValue stores it, so a conversion that raises leaves the old value
 * and null state untouched.
 */
#include "modMeta.h"

#include "Numbers.h"

#include <QLocale>

#include <stdexcept>

namespace core {

namespace {
// Being noreturn lets the getters below end in this call without returning a value.
[[noreturn]] void Unsupported(const char* conversion)
{
    throw EModelMetaError(QStringLiteral("Fehler: %1").arg(QLatin1String(conversion)));
}

[[noreturn]] void NotConvertible(const QString& text, const char* kind)
{
    throw std::invalid_argument(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(kind)).toStdString());
}

// Blanks around the number are ignored: " 42 " gives 42, while "4.5" and an empty text raise
// std::invalid_argument.
int TextToInteger(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        NotConvertible(text, "integer value");
    return value;
}

// Stored property texts are written in US notation; text in the user's notation is accepted too.
double TextToFloat(const QString& text)
{
    // The US reading wins whenever it succeeds, so the user's locale cannot reinterpret the point
    // in "1.234" as a group separator.
    if (const auto value = environment::TryStrToFloatEnUS(text))
        return *value;
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        NotConvertible(text, "floating point value");
    return value;
}

// Short date, blank, long time, in one fixed form so that a stored text reads back anywhere.
const QString DateTimeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");

QDateTime TextToDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime value = QDateTime::fromString(trimmed, DateTimeFormat);
    // A date alone means midnight: "31.12.2024" becomes 31.12.2024 00:00:00. If the date does not
    // parse either, the value stays invalid and the ISO form, such as 2024-12-31T08:30:00, is
    // tried next.
    if (!value.isValid())
        value = QDateTime(QDate::fromString(trimmed, QStringLiteral("dd.MM.yyyy")), QTime(0, 0));
    if (!value.isValid())
        value = QDateTime::fromString(trimmed, Qt::ISODate);
    if (!value.isValid())
        NotConvertible(text, "date and time");
    return value;
}

bool TextToBoolean(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any number other than zero counts as true, without truncation: "0.5" is true here, whereas
    // TBooleanProperty::SetAsFloat(0.5) stores false.
    if (const auto number = environment::TryStrToFloatEnUS(trimmed))
        return *number != 0;
    NotConvertible(text, "Boolean value");
}

// Truncation toward zero of a float that must fit the 64-bit range.
std::int64_t Truncate(double value)
{
    // The negated comparison also catches NaN, which fails every ordering test. The bound lies
    // just below 2^63, so the cast cannot overflow.
    if (!(std::fabs(value) < 9.2e18))
        throw std::out_of_range("floating point value out of range");
    return static_cast<std::int64_t>(std::trunc(value));
}

template <class T>
int ThreeWay(const T& a, const T& b)
{
    return a == b ? 0 : (a < b ? -1 : 1);
}
} // namespace

// ---------------------------------------------------------------------------------------------

QVariant TModelCoreMeta::GetAsVariant() const
{
    Unsupported("Get as Variant");
}

void TModelCoreMeta::SetAsVariant(const QVariant&)
{
    Unsupported("Set as Variant");
}

QString TModelCoreMeta::GetAsString() const
{
    Unsupported("Get as String");
}

void TModelCoreMeta::SetAsString(const QString&)
{
    Unsupported("Set as String");
}

int TModelCoreMeta::GetAsInteger() const
{
    Unsupported("Get as Integer");
}

void TModelCoreMeta::SetAsInteger(int)
{
    Unsupported("Set as Integer");
}

double TModelCoreMeta::GetAsFloat() const
{
    Unsupported("Get as Float");
}

void TModelCoreMeta::SetAsFloat(double)
{
    Unsupported("Set as Float");
}

QDateTime TModelCoreMeta::GetAsDateTime() const
{
    Unsupported("Get as DateTime");
}

void TModelCoreMeta::SetAsDateTime(const QDateTime&)
{
    Unsupported("Set as DateTime");
}

bool TModelCoreMeta::GetAsBoolean() const
{
    Unsupported("Get as Booelan");
}

void TModelCoreMeta::SetAsBoolean(bool)
{
    Unsupported("Set as Boolean");
}

int TModelCoreMeta::Compare(const TModelCoreMeta*) const
{
    return -1;
}

bool TModelCoreMeta::CheckLength(const QString& text) const
{
    // MaxLength is bound to this class's constant, so a subclass that declares its own must also
    // override this method. The comparison is strict: a limit of 10 would admit 9 characters.
    return MaxLength < 1 || text.length() < MaxLength;
}

// ---------------------------------------------------------------------------------------------

int TStringProperty::GetAsInteger() const
{
    // An empty text is not a number, so reading a cleared property this way raises.
    return TextToInteger(Value());
}

double TStringProperty::GetAsFloat() const
{
    return TextToFloat(Value());
}

void TStringProperty::SetAsFloat(double value)
{
    SetValue(environment::FloatToStrEnUS(value));
}

QDateTime TStringProperty::GetAsDateTime() const
{
    return TextToDateTime(Value());
}

void TStringProperty::SetAsDateTime(const QDateTime& value)
{
    // The format ends at seconds, so milliseconds are lost on the way through the text.
    SetValue(value.toString(DateTimeFormat));
}

int TStringProperty::Compare(const TModelCoreMeta* other) const
{
    if (!other)
        return -1;
    // Works against any property type that has a text; a plain TModelCoreMeta raises
    // EModelMetaError instead. The result is reduced to -1, 0 or 1.
    const int order = QString::compare(GetAsString(), other->GetAsString(), Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------

void TIntegerProperty::SetAsString(const QString& text)
{
    SetValue(TextToInteger(text));
}

void TIntegerProperty::SetAsFloat(double value)
{
    // Going through unsigned types wraps instead of raising: 4294967301.0 (2^32 + 5) stores 5 and
    // 3000000000.0 stores -1294967296. NaN and magnitudes from 9.2e18 up still raise in Truncate.
    SetValue(static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(Truncate(value)))));
}

int TIntegerProperty::Compare(const TModelCoreMeta* other) const
{
    // The other side is converted to an integer first, so 2 equals a float property of 2.9, and a
    // string property without a number raises.
    return other ? ThreeWay(Value(), other->GetAsInteger()) : -1;
}

void TIntegerProperty::SetFromVariant(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        NotConvertible(value.toString(), "integer value");
    SetValue(number);
}

// ---------------------------------------------------------------------------------------------

QString TFloatProperty::GetAsString() const
{
    return environment::FloatToStrEnUS(Value());
}

void TFloatProperty::SetAsString(const QString& text)
{
    SetValue(TextToFloat(text));
}

int TFloatProperty::GetAsInteger() const
{
    const std::int64_t truncated = Truncate(Value());
    // Checked after truncation, so 2147483647.9 still passes as 2147483647. A cleared property
    // holds NaN and already raises in Truncate.
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max())
        throw std::out_of_range("range check error");
    return static_cast<int>(truncated);
}

int TFloatProperty::Compare(const TModelCoreMeta* other) const
{
    if (!other)
        return -1;
    const double a = Value();
    const double b = other->GetAsFloat();
    // A cleared float is NaN and so compares equal to every number; equal results do not imply
    // equal values.
    if (std::isnan(a) || std::isnan(b) || a == b)
        return 0;
    return a < b ? -1 : 1;
}

void TFloatProperty::SetFromVariant(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        NotConvertible(value.toString(), "floating point value");
    SetValue(number);
}

// ---------------------------------------------------------------------------------------------

QString TBooleanProperty::GetAsString() const
{
    return Value() ? QStringLiteral("True") : QStringLiteral("False");
}

void TBooleanProperty::SetAsString(const QString& text)
{
    SetValue(TextToBoolean(text));
}

void TBooleanProperty::SetAsFloat(double value)
{
    // The fraction is dropped first: 0.9 stores false, -1.5 stores true, and NaN raises.
    SetValue(Truncate(value) != 0);
}

int TBooleanProperty::Compare(const TModelCoreMeta* other) const
{
    if (!other)
        return -1;
    // Among the property types here only TBooleanProperty answers this; the others raise
    // EModelMetaError.
    const bool otherValue = other->GetAsBoolean();
    return Value() == otherValue ? 0 : (Value() ? 1 : -1);
}

void TBooleanProperty::SetFromVariant(const QVariant& value)
{
    // QVariant::toBool would take nearly any non-empty text as true; parsing it here makes unknown
    // words raise.
    if (value.typeId() == QMetaType::QString)
        SetAsString(value.toString());
    else
        SetValue(value.toBool());
}

// ---------------------------------------------------------------------------------------------

int TGUIDProperty::Compare(const TModelCoreMeta* other) const
{
    if (!other)
        return -1;
    const int order = QString::compare(GetAsString(), other->GetAsString(), Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------------------------

QString TObjectProperty::GetAsString() const
{
    // Reads the field and not the virtual GetObject, so a subclass that overrides GetObject must
    // override this too.
    return FObject ? FObject->GetCaption() : QString();
}

bool TObjectProperty::Clear()
{
    FObject = nullptr;
    SetIsNull(true);
    return true;
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<TModelCoreMeta> TModelCoreMetaHelperClass::CreatePropertyByClassName(const QString& className,
                                                                                       TModelCore* parent,
                                                                                       TModelCore* owner)
{
    struct TPropertyClass {
        const char* Name;
        TModelCoreClass Create;
    };
    // Each class listed must derive from TModelCoreMeta, because the static_cast below does not
    // check it.
    static constexpr TPropertyClass classes[] = {
        {"TStringProperty", ModelClassOf<TStringProperty>},   {"TIntegerProperty", ModelClassOf<TIntegerProperty>},
        {"TFloatProperty", ModelClassOf<TFloatProperty>},     {"TBooleanProperty", ModelClassOf<TBooleanProperty>},
        {"TGUIDProperty", ModelClassOf<TGUIDProperty>},       {"TObjectProperty", ModelClassOf<TObjectProperty>},
    };
    for (const auto& propertyClass : classes)
        if (className == QLatin1String(propertyClass.Name))
            return std::unique_ptr<TModelCoreMeta>(
                static_cast<TModelCoreMeta*>(propertyClass.Create(parent, owner).release()));
    // An unknown name does not fail here; it shows up later, when the plain property's first
    // conversion raises EModelMetaError.
    return std::make_unique<TModelCoreMeta>(parent, owner);
}

} // namespace core
