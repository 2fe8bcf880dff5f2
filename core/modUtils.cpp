/*
 * Implements helpers shared by the model core and the data-access layer: class names, the
 * missing-value test, logging, version numbers and a stopwatch. A log line goes from a shorthand
 * such as ModelLogError through ModelLog to the process-wide manager, which is created on first
 * use and drops the line while no logger is attached. The stopwatch needs Start before
 * ElapsedText, because Start sets the frequency that is divided by.
 */
#include "modUtils.h"

#include "modException.h"

#include <QRegularExpression>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <stdexcept>

namespace core {

QString ClassName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates the buffer with malloc, so it is freed with std::free once QString
    // has copied it; on failure the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type.name());
    std::free(demangled);
    // Namespaces only tell subsystems apart; messages show the bare class name.
    static const QRegularExpression qualifier(QStringLiteral("\\b[A-Za-z_][A-Za-z0-9_]*::"));
    // Removes each match, also inside template arguments: "core::TModelList<core::TModelCore>"
    // becomes "TModelList<TModelCore>".
    return name.remove(qualifier);
}

QString ExceptionMessage(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

bool TModelCoreConst::IsNull(double value)
{
    // The sentinel and the bound are extended-precision constants, as the stored values were
    // compared against them; a double argument is widened first.
    constexpr long double sentinel = -987654321.99L;
    // -987654321.985 counts as null (0.005 away), -987654321.97 does not (0.02 away). NaN compares
    // false and so is not null.
    return std::fabs(static_cast<long double>(value) - sentinel) < 0.01L;
}

// ---------------------------------------------------------------------------------------------

void TModelBaseManager::Initialize()
{
    if (FInitialized)
        return;
    try {
        DoInitialize();
    } catch (...) {
        // Replaces whatever was thrown; the original message is not carried along.
        throw EModelClassException(QStringLiteral("Initialize failed!"));
    }
    // Set only after DoInitialize has returned, so a failed attempt can be repeated.
    FInitialized = true;
    FFinalized = false;
}

void TModelLoggingManager::Log(const QString& text, int kind, std::uint8_t level, int code, int category) const
{
    if (FLogger)
        FLogger->Log(text, kind, level, code, category);
}

namespace {
QString DuplicateManagerText(const QString& className)
{
    // A single arg call fills both %1 places.
    return QStringLiteral("Eine Instanz des Managers \"%1\" existierts bereits! In diesem Fall sollte die Funktion "
                          "%1.GetManagerInstance() aufgerufen werden.")
        .arg(className);
}
} // namespace

void TModelLogManager::RaiseDuplicate()
{
    // Called from the base constructor, so the throw abandons the second object. Its
    // TProcessLogManager destructor does not run, and FInstance keeps pointing to the first.
    throw EModelException(DuplicateManagerText(ClassName(typeid(TModelLogManager))));
}

void TDalLogManager::RaiseDuplicate()
{
    throw EModelCoreException(typeid(TDalLogManager), DuplicateManagerText(ClassName(typeid(TDalLogManager))), 0);
}

void ModelLog(const QString& text, int kind, std::uint8_t level, int code, int category)
{
    TModelLogManager::GetManagerInstance()->Log(text, kind, level, code, category);
}

// The shorthands of both logs tie the level to the kind: error 1, warning 3, info 4, debug 5, with
// code -1 and category 0.
void ModelLogError(const QString& text)
{
    ModelLog(text, mlkError, 1, -1, 0);
}

void ModelLogWarning(const QString& text)
{
    ModelLog(text, mlkWarning, 3, -1, 0);
}

void ModelLogInfo(const QString& text)
{
    ModelLog(text, mlkInfo, 4, -1, 0);
}

void ModelLogDebug(const QString& text)
{
    ModelLog(text, mlkDebug, 5, -1, 0);
}

void DalLog(const QString& text, int kind, std::uint8_t level, int code, int category)
{
    TDalLogManager::GetManagerInstance()->Log(text, kind, level, code, category);
}

void DalLogError(const QString& text)
{
    DalLog(text, mlkError, 1, -1, 0);
}

void DalLogDebug(const QString& text)
{
    DalLog(text, mlkDebug, 5, -1, 0);
}

// ---------------------------------------------------------------------------------------------

bool TModelVersionInfo::Assign(const TModelVersionInfo* source)
{
    if (!source)
        return false;
    Major = source->Major;
    Minor = source->Minor;
    Release = source->Release;
    Build = source->Build;
    return true;
}

void TModelVersionInfo::Clear()
{
    Major = Minor = Release = Build = -1;
}

namespace {
std::int64_t ReadCounter()
{
    // The clock's starting point is arbitrary, so only differences between two readings have a
    // meaning.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

void TModPerformanceCounter::Start()
{
    // ReadCounter counts nanoseconds, hence a billion ticks per second.
    Frequency = 1'000'000'000;
    StartCount = ReadCounter();
}

void TModPerformanceCounter::Stop()
{
    StopCount = ReadCounter();
}

QString TModPerformanceCounter::ElapsedText()
{
    // Overwrites the value of an earlier Stop, so the time always runs up to this call.
    Stop();
    std::int64_t scaled = 0;
    // Multiplying before dividing keeps the milliseconds: 2,500,000 ticks become 2,500,000,000,
    // and divided by the frequency give 2, the fraction being cut off. The product overflows after
    // roughly 106 days.
    if (__builtin_mul_overflow(StopCount - StartCount, std::int64_t{1000}, &scaled))
        throw std::overflow_error("integer overflow");
    // Frequency is zero until Start has run.
    if (Frequency == 0)
        throw std::domain_error("division by zero");
    Text = QStringLiteral("Zeit in [ms] = ") + QString::number(scaled / Frequency);
    return Text;
}

} // namespace core
