#pragma once

#include <QString>
#include <QVariant>

#include <array>

namespace calc {

class TModelVirCircuit;
class TModelVirCore;

// Head of the circuit's pump at the circuit's volume flow per speed stage (mbar), stage 1 the
// weakest; 0 for a stage that gives nothing.
using TPumpStageHeads = std::array<double, 8>;

// What a running calculation reports to the main window: progress (the window stays responsive, but
// takes no user input, while a calculation runs) and the state icons of the project tree.
class ICalcObserver
{
public:
    virtual ~ICalcObserver() = default;
    // Advances the progress bar by step.
    virtual void AddProgress(double step) = 0;
    // Shows the object's stored state in the tree without checking it again.
    virtual void ShowState(TModelVirCore* object) = 0;
};

// The circuit page's evaluation of the pump curve at the circuit's volume flow. It fills heads for
// a pump with stages; for a controlled pump it writes the circuit's setting range. It may add
// messages to the circuit and raise its state.
class IPumpStageEvaluator
{
public:
    virtual ~IPumpStageEvaluator() = default;
    virtual void EvaluatePumpStages(TModelVirCircuit& circuit, TPumpStageHeads& heads) = 0;
};

// The renovation resizing of radiators, which the calculation calls while a renovation variant is
// calculated. Without an instance no radiator is resized.
class IRadiatorResizing
{
public:
    virtual ~IRadiatorResizing() = default;
    virtual void InitTargetQuotient(TModelVirCircuit& circuit) = 0;
    virtual void ResizeReferenceRadiator(TModelVirCircuit& circuit) = 0;
    virtual void ReduceSpreadByResizing(TModelVirCircuit& circuit) = 0;
    virtual void ResetWorstRadiator(TModelVirCircuit& circuit) = 0;
};

// The values one calculation shares between its circuits. One instance per calculation run; nothing
// of it is process-wide.
struct TCalcContext
{
    // The building being calculated is a renovation variant (set by the renovation assistant,
    // cleared by the driver at the end of every calculation).
    bool RenovationMode = false;
    // Highest flow and return temperature among the building's circuits after the second pass;
    // 0 before.
    double BuildingMaxFlowTemperature = 0.0;
    double BuildingMaxReturnTemperature = 0.0;
    TPumpStageHeads PumpStageHeads{};

    ICalcObserver* Observer = nullptr;
    IPumpStageEvaluator* PumpStages = nullptr;
    IRadiatorResizing* Resizing = nullptr;

    void AddProgress(double step) const
    {
        if (Observer)
            Observer->AddProgress(step);
    }
    void ShowState(TModelVirCore* object) const
    {
        if (Observer && object)
            Observer->ShowState(object);
    }
};

// Log levels of the calculation trace: the stages and results, and the tables per flow temperature.
inline constexpr int TraceLevel = 3;
inline constexpr int TraceDetailLevel = 5;

// True when lines of that level reach the log (tables are built only then).
bool TraceEnabled(int level);
// One line of the calculation trace (kind Info).
void Trace(int level, const QString& line);
// "-1" for true and "0" for false, as the trace writes booleans.
QString TraceBool(bool value);

// Appends a line to an object's last-message text (LF, CR, then the line), as the checks do.
void AppendMessageLine(QString& text, const QString& line);

// Fills the placeholders of a message or trace pattern in order: "%d" (integer), "%s" (text),
// "%f" (fixed, two decimals) and "%.Nf" (N decimals), numbers in US notation; "%%" is a percent sign.
// A placeholder without an argument stays as it is.
QString FormatArgs(const QString& pattern, const QVariantList& args);

} // namespace calc
