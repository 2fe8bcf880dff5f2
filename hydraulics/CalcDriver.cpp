#include "CalcDriver.h"

#include "CalcEnvironment.h"
#include "CalcMessages.h"
#include "CalcSql.h"
#include "CalcSteps.h"
#include "CircuitPreparation.h"
#include "FlowTemperature.h"
#include "HydraulicBalancing.h"
#include "PumpStages.h"
#include "RadiatorResizing.h"
#include "ValvePresetting.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ADOHelper.h"
#include "KeptStatements.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

// GCC 12 names a coroutine's frame after the function and then warns that the frame holds locals
// of a type without linkage (lambdas, types of the anonymous namespace): the frame is this file's
// own, so nothing is shared across files.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsubobject-linkage"
#endif

using environment::lkError;

namespace calc {

namespace {

std::vector<TModelVirCircuit*> CircuitsOf(TModelVirBuilding& building)
{
    std::vector<TModelVirCircuit*> list;
    for (TModelVirCore* o : building.Circuits())
        list.push_back(static_cast<TModelVirCircuit*>(o));
    return list;
}

// Clears the renovation flag on every way out of a calculation.
struct TRenovationModeReset
{
    TCalcContext& Context;
    ~TRenovationModeReset() { Context.RenovationMode = false; }
};

// Where the bar stands when a run starts (the commands show 5 first) and where the run leaves it.
constexpr double ProgressStart = 5.0;
constexpr double ProgressEnd = 95.0;
// About what the steps of one circuit's flow temperature add up to (each stage 3, a little per
// flow temperature mixed).
constexpr double StepsPerCircuit = 35.0;

} // namespace

// Spreads a run's progress over its parts, so that the bar moves as the work is done however many
// circuits there are: each part (a circuit of a pass, the write-back) has its share of the bar, the
// steps the calculation reports inside a part fill at most that share, and the bar stands at the
// share's end once the part is done.
class TCalcDriver::TProgressShares : public ICalcObserver
{
public:
    explicit TProgressShares(ICalcObserver* target) : FTarget(target) {}
    void AddProgress(double step) override { MoveTo(std::min(FAt + step * FScale, FEnd)); }
    void ShowState(TModelVirCore* object) override
    {
        if (FTarget)
            FTarget->ShowState(object);
    }
    // The part before is done; the next one ends at `end` and reports steps of about `steps`.
    void Part(double end, double steps = StepsPerCircuit)
    {
        MoveTo(FEnd);
        FEnd = std::max(end, FAt);
        FScale = steps > 0.0 ? (FEnd - FAt) / steps : 0.0;
    }

private:
    void MoveTo(double position)
    {
        if (position <= FAt)
            return;
        if (FTarget)
            FTarget->AddProgress(position - FAt);
        FAt = position;
    }
    ICalcObserver* FTarget;
    double FAt = ProgressStart;
    double FEnd = ProgressStart;
    double FScale = 0.0;
};

namespace {

// Runs with the context's progress going through the shares, and puts the observer back after.
struct TProgressRoute
{
    TProgressRoute(TCalcContext& context, ICalcObserver& shares) : Context(context), Observer(context.Observer)
    {
        context.Observer = &shares;
    }
    ~TProgressRoute() { Context.Observer = Observer; }
    TCalcContext& Context;
    ICalcObserver* Observer;
};

} // namespace

TCalcOutcome TCalcDriver::CalcCircuit(TModelVirCircuit& circuit)
{
    return Enqueue({circuit.Project, circuit.GetGuid(), false});
}

TCalcOutcome TCalcDriver::CalcBuilding(TModelVirBuilding& building)
{
    return Enqueue({building.Project, building.GetGuid(), true});
}

TCalcSteps TCalcDriver::CalcBuildingInSteps(TModelVirBuilding& building)
{
    FOutcome = TCalcOutcome::Failed;
    FCancelled = false;
    const TRequest request{building.Project, building.GetGuid(), true};
    if (FRunning) {
        FPending.push_back(request);
        FOutcome = TCalcOutcome::Queued;
        co_return;
    }
    FRunning = true;
    // A run ended early (its steps destroyed) lets the next one start.
    struct TRunningMark {
        bool& Running;
        ~TRunningMark() { Running = false; }
    } mark{FRunning};
    TCalcSteps steps = RunSteps(request, FOutcome);
    while (steps.Next())
        co_yield 0;
    FCancelled = false; // requests queued meanwhile run whole
    RunPending();
}

TCalcOutcome TCalcDriver::Enqueue(const TRequest& request)
{
    if (FRunning) {
        // Progress lets events through; a command that arrives now runs after this calculation.
        FPending.push_back(request);
        return TCalcOutcome::Queued;
    }
    FRunning = true;
    const TCalcOutcome result = Run(request);
    RunPending();
    return result;
}

void TCalcDriver::RunPending()
{
    const bool saved = FSaved;
    while (!FPending.empty()) {
        const TRequest next = FPending.front();
        FPending.pop_front();
        // Whoever queued it sees the outcome in the circuits' states and messages.
        (void)Run(next);
    }
    FSaved = saved;
    FRunning = false;
}

void TCalcDriver::PrepareRun(TModelVirProject& project)
{
    // Base data read into memory by an earlier run is read again when its file changed since.
    environment::RevalidateRowMemos();
    // Within a run a radiator's return table is computed once per set of inputs; each run starts afresh.
    for (TModelVirCore* radiator : project.Radiators)
        static_cast<TModelVirRadiator*>(radiator)->ForgetReturnTemperatures();
}

int TCalcDriver::CalcCircuits(const std::function<TModelVirCircuit*()>& next)
{
    if (FRunning) {
        int queued = 0;
        while (TModelVirCircuit* circuit = next()) {
            FPending.push_back({circuit->Project, circuit->GetGuid(), false});
            ++queued;
        }
        return queued;
    }
    FRunning = true;
    const int taken = RunCircuits(next);
    RunPending();
    return taken;
}

namespace {

// A statement of the run's transaction that writes no row (a savepoint): skipped after a failure,
// its own failure counts as the transaction's.
void ExecInTransaction(const QSqlDatabase& db, const QString& sql)
{
    environment::ExecWriteWith(db, sql, [&db, &sql]() -> QString {
        QSqlQuery query(db);
        return query.exec(sql) ? QString() : query.lastError().text();
    });
}

} // namespace

namespace {

// A circuit that ended in its error state with no error of its own in its list (one that found no
// flow temperature tells its radiators why, as hints or as errors that lead to them) gets its short
// text as its error: the result pages, the printouts' refusal and the kept outcome list the reason
// with the circuit.
void ListErrorState(TModelVirCircuit& circuit)
{
    if (circuit.State != stError || circuit.LastMessageText.trimmed().isEmpty())
        return;
    const TMeldungsListe& messages = circuit.Messages();
    for (int i = 0; i < messages.Count(); ++i) {
        const TMeldung* m = messages.GetItem(i);
        if (m->GetKind() == mkFehler && (!m->GetTarget() || m->GetTarget() == &circuit))
            return;
    }
    circuit.Messages().Add(TMeldung::Create(circuit.Name + QStringLiteral(": ") + circuit.LastMessageText.trimmed(), mkFehler));
}

// A circuit that ended with a warning told only in its short text (the flow temperature lowered so
// that no valve is preset almost closed) gets each of its lines listed as its warning: the tree's tip,
// the result pages, the printouts and the kept outcome tell the same.
void ListWarningState(TModelVirCircuit& circuit)
{
    if (circuit.State != stWarning)
        return;
    const TMeldungsListe& messages = circuit.Messages();
    for (const QString& part : circuit.LastMessageText.split(QStringLiteral("\n\r"), Qt::SkipEmptyParts)) {
        const QString line = part.trimmed();
        bool listed = line.isEmpty();
        for (int i = 0; i < messages.Count() && !listed; ++i)
            listed = messages.GetItem(i)->GetText().contains(line);
        if (!listed)
            circuit.Messages().Add(TMeldung::Create(circuit.Name + QStringLiteral(": ") + line, mkWarnung));
    }
}

// The building's findings of a run (a circuit beyond its plant's limits, the spread of the totals
// of what the file now holds) stay with it until its next calculation or an edit, as its circuits'
// do; a write-back that failed leaves results of before, of which the run knows nothing.
void SettleBuilding(TModelVirBuilding& building, bool written)
{
    if (!written) {
        building.ForgetCalculationFindings();
        return;
    }
    building.CalcTotals();
    building.KeepCalculationMessages();
}

// The log names what the run found as the pages and a refused printout list it.
void LogMessages(const TModelVirBuilding& building, const TModelVirCircuit* only)
{
    for (const QString& text : CalcMessageTexts(building, only))
        CalcLog(3, environment::lkInfo, QStringLiteral("Meldung: ") + text);
}

} // namespace

void TCalcDriver::KeepOutcome(const std::vector<TModelVirCircuit*>& circuits)
{
    // Each circuit's outcome is stored with the run's results, in the same write of its row, and
    // taken back with them.
    for (TModelVirCircuit* c : circuits) {
        ListErrorState(*c);
        ListWarningState(*c);
        c->ListRenovatedRadiators();
        c->KeepCalculationOutcome();
    }
}

void TCalcDriver::SettleOutcome(TModelVirBuilding* building, const std::vector<TModelVirCircuit*>& circuits, bool written)
{
    // What the file now holds is the outcome every page and the tree tell; a write-back that failed
    // left the results of before, of which the run knows nothing.
    for (TModelVirCircuit* c : circuits) {
        if (!written) {
            ListErrorState(*c);
            ListWarningState(*c);
            c->ListRenovatedRadiators();
            c->AbandonCalculation();
        }
        if (ICalcTreeSync* sync = CalcTreeSync())
            sync->RecheckState(c);
    }
    if (building)
        SettleBuilding(*building, written);
}

int TCalcDriver::RunCircuits(const std::function<TModelVirCircuit*()>& next)
{
    TModelVirCircuit* circuit = next();
    if (!circuit)
        return 0;
    FSaved = false;
    TModelVirProject* project = circuit->Project;
    if (!project)
        return 1;
    const QSqlDatabase db = project->Database();
    environment::TWriteTransaction transaction(db);
    if (!transaction.Started()) {
        CalcLog(1, lkError, QStringLiteral("Berechnung nicht gestartet, keine Transaktion: ") +
                                environment::ADOErrorsToText(db));
        ReportWriteFailure();
        return 1;
    }
    int taken = 0;
    std::vector<TModelVirBuilding*> buildings; // whose findings of earlier runs are forgotten
    for (; circuit; circuit = transaction.Failed() ? nullptr : next()) {
        ++taken;
        if (circuit->Project != project)
            continue; // not of this run's file: not calculated
        if (TModelVirBuilding* building = circuit->Building;
            building && std::find(buildings.begin(), buildings.end(), building) == buildings.end()) {
            building->ForgetCalculationFindings();
            buildings.push_back(building);
        }
        // Each circuit as a run of its own, but for the commit.
        TRenovationModeReset reset{FContext};
        PrepareRun(*project);
        TProgressShares shares(FContext.Observer);
        const TProgressRoute route(FContext, shares);
        FProgress = &shares;
        bool inSavepoint = false;
        try {
            // The circuit's writes can be taken back alone when its calculation breaks off.
            ExecInTransaction(db, QStringLiteral("savepoint calc_circuit"));
            inSavepoint = true;
            TDeferredRowWrites writes(db);
            circuit->BeginCalculation();
            static_cast<void>(RunCircuit(*circuit));
            shares.Part(ProgressEnd, 0.0); // the write-back
            KeepOutcome({circuit});
            writes.Flush();
            inSavepoint = false;
            ExecInTransaction(db, QStringLiteral("release calc_circuit"));
            if (circuit->Building) {
                SettleBuilding(*circuit->Building, true);
                LogMessages(*circuit->Building, circuit);
            }
            if (ICalcTreeSync* sync = CalcTreeSync())
                sync->RecheckState(circuit);
        } catch (const std::exception& e) {
            CalcLog(1, lkError, QStringLiteral("Berechnung abgebrochen: ") + QString::fromUtf8(e.what()));
            circuit->AbandonCalculation();
            if (transaction.Failed()) {
                // A failed write: the transaction is over, told below.
                transaction.Fail(QString::fromUtf8(e.what()));
            } else {
                // Only this circuit's rows are not stored, as when it ran in a transaction of its own.
                try {
                    if (inSavepoint) {
                        ExecInTransaction(db, QStringLiteral("rollback to calc_circuit"));
                        ExecInTransaction(db, QStringLiteral("release calc_circuit"));
                    }
                } catch (const std::exception& rollback) {
                    transaction.Fail(QString::fromUtf8(rollback.what()));
                }
                if (!transaction.Failed()) {
                    CalcLog(1, lkError, QStringLiteral("Berechnung nicht gespeichert: ") + QString::fromUtf8(e.what()));
                    ReportWriteFailure();
                }
            }
        }
        shares.Part(ProgressEnd, 0.0);
        FProgress = nullptr;
    }
    if (!transaction.Finish()) {
        CalcLog(1, lkError, QStringLiteral("Berechnung nicht gespeichert: ") + transaction.FailureText());
        ReportWriteFailure();
        return taken;
    }
    FSaved = true;
    return taken;
}

TCalcOutcome TCalcDriver::Run(const TRequest& request)
{
    TCalcOutcome outcome = TCalcOutcome::Failed;
    RunSteps(request, outcome).RunToEnd();
    return outcome;
}

TCalcSteps TCalcDriver::RunSteps(TRequest request, TCalcOutcome& outcome)
{
    outcome = TCalcOutcome::Failed;
    TRenovationModeReset reset{FContext};
    FSaved = false;
    TModelVirProject* project = request.Project;
    if (!project)
        co_return;
    TModelVirCircuit* circuit = request.Building ? nullptr : project->FindCircuit(request.Guid);
    TModelVirBuilding* building = request.Building ? project->FindBuilding(request.Guid) : nullptr;
    if (!circuit && !building)
        co_return;

    PrepareRun(*project);
    // One transaction for the whole write-back: a crash leaves the file as before or after. The
    // first failed write ends it (later ones are skipped), and the user is told once.
    environment::TWriteTransaction transaction(project->Database());
    if (!transaction.Started()) {
        // Without a transaction every row would commit on its own: nothing is calculated.
        CalcLog(1, lkError, QStringLiteral("Berechnung nicht gestartet, keine Transaktion: ") +
                                environment::ADOErrorsToText(project->Database()));
        ReportWriteFailure();
        co_return;
    }
    const std::vector<TModelVirCircuit*> targets = building ? CircuitsOf(*building) : std::vector<TModelVirCircuit*>{circuit};
    // The run's own checks tell what it finds, not the mark of an earlier run the file keeps.
    TModelVirBuilding* settled = building ? building : circuit->Building;
    if (settled)
        settled->ForgetCalculationFindings();
    for (TModelVirCircuit* c : targets)
        c->BeginCalculation();
    bool result = false;
    TProgressShares shares(FContext.Observer);
    const TProgressRoute route(FContext, shares);
    FProgress = &shares;
    try {
        // A row saved again and again by the passes is written once, at the end, inside the
        // transaction; the run never reads those rows back from the file.
        TDeferredRowWrites writes(project->Database());
        if (building) {
            TCalcSteps steps = BuildingSteps(*building, result);
            while (steps.Next())
                co_yield 0;
        } else {
            result = RunCircuit(*circuit);
        }
        shares.Part(ProgressEnd, 0.0); // the write-back
        KeepOutcome(targets);
        writes.Flush();
    } catch (const std::exception& e) {
        CalcLog(1, lkError, QStringLiteral("Berechnung abgebrochen: ") + QString::fromUtf8(e.what()));
        transaction.Fail(QString::fromUtf8(e.what()));
    }
    const bool written = transaction.Finish();
    shares.Part(ProgressEnd, 0.0);
    FProgress = nullptr;
    SettleOutcome(settled, targets, written);
    if (!written) {
        CalcLog(1, lkError, QStringLiteral("Berechnung nicht gespeichert: ") + transaction.FailureText());
        // A run the user broke off took back its writes as asked: no failure to tell.
        if (!FCancelled)
            ReportWriteFailure();
        co_return;
    }
    if (settled)
        LogMessages(*settled, building ? nullptr : circuit);
    FSaved = true;
    outcome = result ? TCalcOutcome::Done : TCalcOutcome::Failed;
}

bool TCalcDriver::BuildingReady(TModelVirBuilding* building)
{
    if (!building)
        return false;
    building->Check();
    TModelVirPlant* plant = building->FirstPlant();
    if (plant)
        plant->Check();
    return building->State != stError && !(plant && plant->State == stError);
}

// The design head of the circuit, and the heads of an uncontrolled pump's stages where a page
// evaluates them.
void TCalcDriver::PumpHeadAndStages(TModelVirCircuit& circuit)
{
    CalcPumpHead(circuit);
    // Every calculation evaluates the pump, whoever started it: its outcome is the same from every page.
    static TPumpStageEvaluator fromFile;
    IPumpStageEvaluator* stages = FContext.PumpStages ? FContext.PumpStages : &fromFile;
    if (circuit.HasPump) {
        FContext.PumpStageHeads.fill(0.0);
        const unsigned char before = circuit.State;
        stages->EvaluatePumpStages(circuit, FContext.PumpStageHeads);
        // A pump that cannot serve the circuit shows in the tree at once.
        if (circuit.State != before)
            FContext.ShowState(&circuit);
    }
}

void TCalcDriver::BalanceAndPreset(TModelVirCircuit& circuit, bool secondPass)
{
    for (int pass = 0;; ++pass) {
        if (pass == MaxBalancingPasses) {
            CalcLog(2, lkError, QStringLiteral("Abgleich ohne Ergebnis beendet: ") + circuit.Name);
            break;
        }
        PumpHeadAndStages(circuit);
        // A pump that cannot serve the circuit ends its calculation: there is nothing to balance.
        if (circuit.State == stError)
            return;
        if (BalanceHydraulics(circuit, FContext, secondPass))
            break;
    }
    CalcValvePresettings(circuit);
}

bool TCalcDriver::RunCircuit(TModelVirCircuit& circuit)
{
    circuit.CalculationStarted = true;
    if (!BuildingReady(circuit.Building))
        return false;
    PrepareCircuit(circuit);
    FProgress->Part(60.0);
    OptimizeFlowTemperature(circuit, FContext, ftmNormal);
    FProgress->Part(90.0);
    if (circuit.State != stError)
        BalanceAndPreset(circuit, false);
    if (circuit.VorlaufTemperatur > 90.0)
        AddHighFlowTemperatureWarning(circuit);
    circuit.CalcSpecificHeatLoad();
    // A circuit that ended in its error state has no result to stand on: the run says so as its
    // icon, result page and printouts do.
    return circuit.State != stError;
}

void TCalcDriver::RenovationPass1(TModelVirCircuit& circuit)
{
    // The variant's own optimum first, then the renovation target.
    circuit.IsVorlTemp = false;
    SaveCalculated(circuit);
    FContext.RenovationMode = false;
    OptimizeFlowTemperature(circuit, FContext, ftmNormal);
    if (circuit.State != stError)
        BalanceAndPreset(circuit, false);
    FContext.RenovationMode = true;
    if (FContext.Resizing)
        FContext.Resizing->InitTargetQuotient(circuit);
    // A target the radiators cannot reach yet is what the resizing of pass 2 is for: only a
    // resizing that gives up leaves the circuit in its error state.
    const unsigned char before = circuit.State;
    if (!OptimizeFlowTemperature(circuit, FContext, ftmRenovation) && circuit.State == stError && before != stError) {
        Trace(TraceLevel, QStringLiteral("Zieltemperatur nicht erreicht, weiter mit Anpassung der Heizkörper: ") +
                              circuit.Name);
        circuit.State = before;
    }
}

void TCalcDriver::RenovationPass2(TModelVirCircuit& circuit)
{
    bool gaveUp = false;
    auto stopResizing = [this, &circuit, &gaveUp] {
        if (FContext.Resizing)
            FContext.Resizing->ResetWorstRadiator(circuit);
        circuit.ResizeRadiators = false;
        gaveUp = true;
    };
    circuit.ResizeRadiators = true;
    bool optimise = true;
    for (int pass = 0; pass < MaxBalancingPasses; ++pass) {
        if (optimise) {
            for (int step = 0; circuit.ResizeRadiators && step < MaxBalancingPasses; ++step) {
                OptimizeFlowTemperature(circuit, FContext, ftmNormal);
                if (circuit.State == stError) {
                    stopResizing();
                    OptimizeFlowTemperature(circuit, FContext, ftmNormal);
                }
            }
            if (circuit.ResizeRadiators) {
                // The bounded resizing ran out of steps without reaching the target.
                stopResizing();
                OptimizeFlowTemperature(circuit, FContext, ftmNormal);
            }
            if (circuit.SpreadLimited && FContext.Resizing)
                FContext.Resizing->ReduceSpreadByResizing(circuit);
            OptimizeFlowTemperature(circuit, FContext, ftmNormal);
        }
        PumpHeadAndStages(circuit);
        const bool done = BalanceHydraulics(circuit, FContext, false);
        if (circuit.State == stError && circuit.ResizeRadiators)
            stopResizing();
        if (done)
            break;
        // A pass that lowered the flow temperature goes on from there, not from a new optimum.
        optimise = circuit.ResizeRadiators;
    }
    CalcValvePresettings(circuit);
    ReportResizing(circuit, gaveUp);
}

// The log of what the resizing did; the circuit's messages name the resized radiators from their
// stored marks, in this run, every later one and every check (ListRenovatedRadiators).
void TCalcDriver::ReportResizing(TModelVirCircuit& circuit, bool gaveUp)
{
    for (TModelVirRadiator* r = circuit.FirstRadiator(); r; r = circuit.NextRadiator(r))
        if (r->Saniert)
            Trace(TraceLevel, TModelVirCircuit::RenovatedRadiatorText(*r));
    if (gaveUp && circuit.State == stError)
        Trace(TraceLevel, CircuitMessageText(circuit, environment::GetText(txtResizingGaveUp)));
}

TCalcSteps TCalcDriver::BuildingSteps(TModelVirBuilding& building, bool& result)
{
    result = false;
    if (!BuildingReady(&building))
        co_return;
    const std::vector<TModelVirCircuit*> circuits = CircuitsOf(building);
    for (TModelVirCircuit* circuit : circuits)
        PrepareCircuit(*circuit);
    const double count = double(std::max<std::size_t>(circuits.size(), 1));
    auto share = [](double from, double to, double part, double parts) { return from + (to - from) * part / parts; };

    // A renovation's passes resize the variant's radiators and write its plant's limits; then the
    // variant is calculated as every later calculation of it is, so that its results and messages
    // after the assistant are those a recalculation, a reopened project and a printout show.
    int runs = FContext.RenovationMode ? 2 : 1;
    const int barRuns = runs;
    std::optional<TResizingUndo> undo;
    if (FContext.RenovationMode)
        undo.emplace(circuits);
    for (int run = 0; run < runs; ++run) {
        if (run > 0) {
            FContext.RenovationMode = false;
            // The second run tells the building's and each circuit's checks afresh, as a
            // recalculation does.
            building.Check();
            for (TModelVirCircuit* circuit : circuits)
                circuit->CheckAll();
        }
        // The bar's shares of each run: its first pass to 35 of 85, the second to 80, the common
        // temperature to its end.
        // A run added after a failed renovation moves the bar no further.
        const double from = share(ProgressStart, 90.0, std::min(run, barRuns), barRuns);
        const double to = share(ProgressStart, 90.0, std::min(run + 1, barRuns), barRuns);
        const double firstEnd = share(from, to, 30.0, 85.0);
        const double secondEnd = share(from, to, 75.0, 85.0);
        FContext.BuildingMaxFlowTemperature = 0.0;
        FContext.BuildingMaxReturnTemperature = 0.0;

        // A circuit that fails its first pass ends there, as its own calculation would; the others
        // go on, so that each circuit's results and messages are those its own calculation leaves
        // and the building's pages read the same whichever command calculated last.
        std::vector<bool> failedFirst(circuits.size(), false);
        for (std::size_t i = 0; i < circuits.size(); ++i) {
            TModelVirCircuit* circuit = circuits[i];
            FProgress->Part(share(from, firstEnd, double(i + 1), count));
            if (FContext.RenovationMode)
                RenovationPass1(*circuit);
            else
                OptimizeFlowTemperature(*circuit, FContext, ftmNormal);
            if (circuit->State == stError) {
                Trace(TraceLevel, QStringLiteral("Problem bei berechnung Heizkreis ") + circuit->Name +
                                      QStringLiteral(" exit Berechnung"));
                failedFirst[i] = true;
            }
            co_yield 0;
            StopWhenCancelled();
        }

        std::vector<TModelVirCircuit*> calculated;
        for (std::size_t i = 0; i < circuits.size(); ++i) {
            TModelVirCircuit* circuit = circuits[i];
            FProgress->Part(share(firstEnd, secondEnd, double(i + 1), count));
            if (failedFirst[i])
                continue;
            if (FContext.RenovationMode) {
                RenovationPass2(*circuit);
            } else {
                OptimizeFlowTemperature(*circuit, FContext, ftmNormal);
                if (circuit->State != stError)
                    BalanceAndPreset(*circuit, false);
            }
            if (circuit->State != stError) {
                calculated.push_back(circuit);
                FContext.BuildingMaxFlowTemperature = std::max(FContext.BuildingMaxFlowTemperature, circuit->VorlaufTemperatur);
                FContext.BuildingMaxReturnTemperature =
                    std::max(FContext.BuildingMaxReturnTemperature, circuit->RuecklaufTemperatur);
            }
            circuit->CalcSpecificHeatLoad();
            co_yield 0;
            StopWhenCancelled();
        }

        if (calculated.size() > 1) {
            std::vector<TModelVirCircuit*> common;
            for (TModelVirCircuit* circuit : calculated) {
                if (circuit->HasHeatGenerator || circuit->IsVorlTemp)
                    continue;
                if (circuit->VorlaufTemperatur >= FContext.BuildingMaxFlowTemperature &&
                    circuit->RuecklaufTemperatur >= FContext.BuildingMaxReturnTemperature)
                    continue;
                common.push_back(circuit);
            }
            for (std::size_t i = 0; i < common.size(); ++i) {
                TModelVirCircuit* circuit = common[i];
                FProgress->Part(share(secondEnd, to, double(i + 1), double(common.size())));
                OptimizeFlowTemperature(*circuit, FContext, ftmCommon);
                if (circuit->State != stError)
                    BalanceAndPreset(*circuit, true);
                circuit->CalcSpecificHeatLoad();
                co_yield 0;
                StopWhenCancelled();
            }
        }
        // A circuit that ends failed keeps no resizing, whichever step failed; one more ordinary run
        // then calculates the building as the file holds it, as a recalculation would.
        if (undo && run == runs - 1) {
            bool givenBack = false;
            for (TModelVirCircuit* circuit : circuits)
                if (circuit->State == stError)
                    givenBack = undo->GiveBack(*circuit) || givenBack;
            if (givenBack && runs == 2)
                ++runs;
        }
    }
    // One circuit that ended in its error state, in whichever pass, leaves the building without a
    // complete result.
    result = std::none_of(circuits.begin(), circuits.end(), [](const TModelVirCircuit* c) { return c->State == stError; });
}

void TCalcDriver::StopWhenCancelled() const
{
    if (FCancelled)
        throw std::runtime_error("vom Anwender abgebrochen");
}

} // namespace calc

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
