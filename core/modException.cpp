/*
 * Builds the exceptions of the model and data-access families, whose text ends up as UTF-8 in
 * std::runtime_error. Model constructors that take a sender also write one ModelLogError line, at
 * construction and so before any handler runs, even if the exception is then swallowed. The number
 * and the classes go into that line, while what() carries the message alone.
 */
#include "modException.h"

namespace core {

namespace {
std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QString UnexpectedLinkText(const char* link, int errorNumber, const std::type_info& sender,
                           const std::type_info& actual, const std::type_info& expected, const QString& message)
{
    // One arg call fills all markers in a single pass, so a "%1" inside the message stays literal;
    // chained calls would replace it. An empty message, as CheckLinkClasses passes, leaves a
    // trailing blank.
    return QStringLiteral("Fehlernummer [%1] - %2 für %3 = %4. Erwartet wurde %5. %6")
        .arg(QString::number(errorNumber), QLatin1String(link), ClassName(sender), ClassName(actual),
             ClassName(expected), message);
}
} // namespace

EModelClassException::EModelClassException(const QString& message) : std::runtime_error(Utf8(message)) {}

EModelMetaError::EModelMetaError(const QString& message) : std::runtime_error(Utf8(message)) {}

EModelException::EModelException(const QString& message, int errorNumber)
    : std::runtime_error(Utf8(message))
    , FErrorNumber(errorNumber)
{
}

// RaisePlain throws through this form, so an exception raised by way of TModelExceptionClass
// leaves no log line.
EModelCoreException::EModelCoreException(const QString& message) : EModelException(message, 0) {}

EModelCoreException::EModelCoreException(const std::type_info& sender, const QString& message, int errorNumber)
    : EModelException(message, errorNumber)
{
    ModelLogError(QStringLiteral("(%1) - %2.(%3)").arg(QString::number(errorNumber), ClassName(sender), message));
}

// The first parentheses now hold the other object's class and the message moves to the last pair.
EModelCoreException::EModelCoreException(const std::type_info& sender, const std::type_info& other,
                                         const QString& message, int errorNumber)
    : EModelException(message, errorNumber)
{
    ModelLogError(QStringLiteral("(%1) - %2.(%3) (%4)")
                      .arg(QString::number(errorNumber), ClassName(sender), ClassName(other), message));
}

EModelCoreException::EModelCoreException(const std::type_info& sender, const std::type_info& actual,
                                         const std::type_info& expected, const QString& message, int errorNumber)
    : EModelException(message, errorNumber)
{
    ModelLogError(QStringLiteral("(%1) - %2.(%3) (%4) (%5)")
                      .arg(QString::number(errorNumber), ClassName(sender), ClassName(actual), ClassName(expected),
                           message));
}

// Has the same parameters as the inherited three-class constructor and hides it. Delegating to the
// sender form logs once, with the number twice: "(1005) - X.(Fehlernummer [1005] - Parent für X =
// Y. Erwartet wurde Z. )".
EModelParentUnexpectedException::EModelParentUnexpectedException(const std::type_info& sender,
                                                                 const std::type_info& actual,
                                                                 const std::type_info& expected,
                                                                 const QString& message, int errorNumber)
    : EModelParentException(sender, UnexpectedLinkText("Parent", errorNumber, sender, actual, expected, message),
                            errorNumber)
{
}

EModelOwnerUnexpectedException::EModelOwnerUnexpectedException(const std::type_info& sender,
                                                               const std::type_info& actual,
                                                               const std::type_info& expected,
                                                               const QString& message, int errorNumber)
    : EModelOwnerException(sender, UnexpectedLinkText("Owner", errorNumber, sender, actual, expected, message),
                           errorNumber)
{
}

// Unlike the sender forms of the model exceptions, this writes no log line; whoever catches it
// must log.
EDalCoreException::EDalCoreException(const QString& message, int code)
    : std::runtime_error(Utf8(message))
    , FCode(code)
{
}

// All three classes have the same type, so swapped arguments compile and merely give a misleading
// sentence.
EDalCoreCastException::EDalCoreCastException(const std::type_info& dal, const std::type_info& passed,
                                             const std::type_info& expected, int code)
    : EDalCoreException(QStringLiteral("Falsches Parameterobjekt in \"%1\". Klasse \"%2\" wurde übergeben. "
                                       "Klasse \"%3\" erwartet!")
                            .arg(ClassName(dal), ClassName(passed), ClassName(expected)),
                        code)
{
}

} // namespace core
