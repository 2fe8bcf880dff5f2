// The two calculation commands of the main window and the result tab's rule of when to calculate.
// They see the window only as their ICalcCommandHost.

#include "CalcCommands.h"

#include "QNSettings.h"

#include "CalcContext.h"
#include "CalcDriver.h"
#include "CalcEnvironment.h"
#include "PumpStages.h"
#include "RadiatorResizing.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "ApplData.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include "InputHold.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <functional>

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirProject;

namespace mainwindow {

namespace {

constexpr int txtCalcAllStatus = 5874;
constexpr int txtCalcCircuitStatus = 5875;
constexpr int txtAskRecalc = 5866;
constexpr int txtAskRecalcCaption = 5867;
constexpr int txtDontAskAgain = 5899;

const QString CalcSection = QStringLiteral("Calc");
const QString LastBuildingKey = QStringLiteral("Lastbuilding");
const QString LastCircuitKey = QStringLiteral("Lastcircuit");
const QString ModisKey = QStringLiteral("Modis");

void LogInfo(int level, const QString& text)
{
    environment::Log().Write(level, environment::lkInfo, text);
}

} // namespace

// Everything a command sets up for its run and undoes on every way out: the re-entry mark, the
// progress display (which keeps the commands disabled), the hourglass, the renovation mode and the
// building's needs-recalculation mark.
class TCalcRun {
public:
    TCalcRun(bool& calculating, calc::ICalcProgress* progress, const QString& status)
        : FCalculating(calculating), FProgress(progress)
    {
        FCalculating = true;
        if (FProgress)
            FProgress->ShowProgress(status);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TCalcRun()
    {
        QApplication::restoreOverrideCursor();
        environment::ApplValues().RenovationMode = false;
        if (FProgress)
            FProgress->HideProgress();
        if (Calculated)
            Calculated->MarkCalculated();
        FCalculating = false;
    }
    TCalcRun(const TCalcRun&) = delete;
    TCalcRun& operator=(const TCalcRun&) = delete;

    // The building marked as calculated at the end (its last result stands until the next edit).
    TModelVirBuilding* Calculated = nullptr;

private:
    bool& FCalculating;
    calc::ICalcProgress* FProgress;
};

namespace {

// One run of the driver with the window's observer, the pump evaluation and the renovation
// resizing; the renovation passes run on the assistant's request (building calculation only).
// A write-back that was not stored leaves the building marked for recalculation: the file still
// holds the results of before.
calc::TCalcOutcome RunDriver(calc::ICalcObserver* observer, bool renovation, TCalcRun& calcRun,
                             const std::function<calc::TCalcOutcome(calc::TCalcDriver&)>& run)
{
    calc::TPumpStageEvaluator stages;
    calc::TRadiatorResizing resizing;
    calc::TCalcContext context;
    context.Observer = observer;
    context.PumpStages = &stages;
    context.Resizing = &resizing;
    context.RenovationMode = renovation;
    calc::TCalcDriver driver(context);
    const calc::TCalcOutcome outcome = run(driver);
    if (!driver.Saved())
        calcRun.Calculated = nullptr;
    return outcome;
}

} // namespace

int TCalcCommands::StepRoomLimit = 100;
int TCalcCommands::ProgressDelay = 300;
int TCalcCommands::StepSlice = 40;

// A building's run driven a step at a time from the window's event loop: the driver and what it
// needs live here until the run is over, and user input reaches only the progress.
class TCalcCommands::TSteppedRun {
public:
    TSteppedRun(bool& calculating, calc::ICalcObserver* observer, calc::ICalcProgress* progress, bool renovation,
                TModelVirBuilding* building, std::function<void()> then)
        : Run(calculating, progress, environment::GetText(txtCalcAllStatus)), Building(building), Then(std::move(then))
    {
        Context.Observer = observer;
        Context.PumpStages = &Stages;
        Context.Resizing = &Resizing;
        Context.RenovationMode = renovation;
        Ticks->setInterval(0);
        Started.start();
    }
    ~TSteppedRun()
    {
        // The run may end inside the timer's own timeout.
        Ticks->stop();
        Ticks->deleteLater();
    }
    TSteppedRun(const TSteppedRun&) = delete;
    TSteppedRun& operator=(const TSteppedRun&) = delete;
    // Shows the progress with "Abbrechen" once the run has gone on for ProgressDelay ms.
    void ShowProgress()
    {
        if (Progress || Started.elapsed() < ProgressDelay)
            return;
        Progress = std::make_unique<QProgressDialog>(environment::GetText(txtCalcAllStatus), QStringLiteral("Abbrechen"), 0,
                                                     0, QApplication::activeWindow());
        Progress->setObjectName(QStringLiteral("CalcProgress"));
        Progress->setWindowTitle(QStringLiteral("Berechnung"));
        Progress->setMinimumWidth(340);
        Progress->setWindowModality(Qt::ApplicationModal);
        Progress->setMinimumDuration(0);
        Progress->setAutoClose(false);
        Progress->setAutoReset(false);
        QObject::connect(Progress.get(), &QProgressDialog::canceled, [this] { Driver.Cancel(); });
        Allowed = Progress.get();
        Progress->show();
    }

    TCalcRun Run;
    calc::TPumpStageEvaluator Stages;
    calc::TRadiatorResizing Resizing;
    calc::TCalcContext Context;
    calc::TCalcDriver Driver{Context};
    calc::TCalcSteps Steps;
    TModelVirBuilding* Building;
    std::function<void()> Then;
    QTimer* Ticks = new QTimer;
    QElapsedTimer Started;
    const QWidget* Allowed = nullptr;
    environment::TInputHold Hold{Allowed};
    std::unique_ptr<QProgressDialog> Progress;
};

TCalcCommands::TCalcCommands(ICalcCommandHost& host) : FHost(host) {}

TCalcCommands::~TCalcCommands() = default;

void TCalcCommands::CalcAllCircuitsOf(TModelVirBuilding* target, std::function<void()> then)
{
    // Whoever asked goes on once the run is over, on every way out.
    const auto refuse = [this, &then](const QString& why) {
        LogInfo(3, why);
        FHost.SetCalcError();
        if (then)
            then();
    };
    if (FCalculating) {
        refuse(QStringLiteral("Berechnung läuft bereits --> exit")); // this request has no result of its own
        return;
    }
    TModelVirProject* project = calc::CurrentProject();
    if (!project) {
        environment::ApplValues().RenovationMode = false;
        refuse(QStringLiteral("Berechnung: kein aktives Projekt --> exit"));
        return;
    }
    FHost.CommitCalcEdits();
    TModelVirBuilding* building = target ? target : FHost.CalcBuilding();
    if (!building) {
        environment::ApplValues().RenovationMode = false;
        refuse(QStringLiteral("Berechnung: building = nil --> exit"));
        return;
    }
    int rooms = 0;
    for (const calc::TModelVirCore* c : building->Circuits())
        rooms += static_cast<const TModelVirCircuit*>(c)->Rooms().Count();
    if (rooms > StepRoomLimit) {
        FStepped = std::make_unique<TSteppedRun>(FCalculating, FHost.CalcObserver(), FHost.CalcProgress(),
                                                 environment::ApplValues().RenovationMode, building, std::move(then));
        FHost.SetCalcProgress(5);
        if (building->Circuits().Count() > 0)
            FStepped->Run.Calculated = building;
        FStepped->Steps = FStepped->Driver.CalcBuildingInSteps(*building);
        QObject::connect(FStepped->Ticks, &QTimer::timeout, [this] { StepRun(); });
        FStepped->Ticks->start();
        return;
    }
    {
        TCalcRun run(FCalculating, FHost.CalcProgress(), environment::GetText(txtCalcAllStatus));
        FHost.SetCalcProgress(5);
        if (building->Circuits().Count() > 0)
            run.Calculated = building;
        const bool complete = RunDriver(FHost.CalcObserver(), environment::ApplValues().RenovationMode, run,
                                        [building](calc::TCalcDriver& d) { return d.CalcBuilding(*building); }) ==
                              calc::TCalcOutcome::Done;
        EndCalcAll(building, complete, !then);
    }
    if (then)
        then();
}

void TCalcCommands::StepRun()
{
    if (!FStepped)
        return;
    // Steps for a slice (at least one), then the window's events.
    QElapsedTimer slice;
    slice.start();
    bool more = true;
    std::exception_ptr failure;
    try {
        do
            more = FStepped->Steps.Next();
        while (more && slice.elapsed() < StepSlice);
    } catch (...) {
        failure = std::current_exception();
        more = false;
    }
    if (more) {
        FStepped->ShowProgress();
        return;
    }
    FStepped->Ticks->stop();
    std::unique_ptr<TSteppedRun> run = std::move(FStepped);
    run->Allowed = nullptr; // until the run is gone, no input at all
    run->Progress.reset();
    if (!run->Driver.Saved())
        run->Run.Calculated = nullptr;
    std::function<void()> then = std::move(run->Then);
    const bool front = !then;
    if (failure) {
        run.reset();
        FHost.SetCalcError();
        if (then)
            then();
        std::rethrow_exception(failure);
    }
    // The result shows while the run's mark and progress bar stand, as after a run at once.
    EndCalcAll(run->Building, run->Driver.Outcome() == calc::TCalcOutcome::Done, front);
    run.reset();
    if (then)
        then();
}

void TCalcCommands::EndCalcAll(TModelVirBuilding* building, bool complete, bool front)
{
    // A run for a printout needs every circuit's result: one that ended in its error state (the
    // common flow temperature's pass goes on past it) fails the printout's calculation too.
    const bool circuitInError = std::any_of(building->Circuits().begin(), building->Circuits().end(), [](calc::TModelVirCore* c) {
        return c->State == calc::stError;
    });
    if (!complete || (circuitInError && !FHost.ShowsCalcResults())) {
        // The building, its plant or one of its circuits is in error: its messages say why.
        FHost.ShowCalcResult(building);
        FHost.ActivateResultTab();
        LogInfo(5, QStringLiteral("Berechnung ende --> State true"));
        FHost.SetCalcError();
        return;
    }
    FHost.SetCalcProgress(98);
    if (FHost.ShowsCalcResults()) {
        FHost.ShowCalcResult(building);
        // The command's outcome is seen alike whether it is clean, has warnings or failed: its
        // result page comes to the front. A caller that goes on (the assistant) shows what follows.
        if (front)
            FHost.ActivateResultTab();
    }
    FHost.SetCalcProgress(100);
    QNWriteString(CalcSection, LastBuildingKey, building->GetGuid().ToString());
}

void TCalcCommands::CalcCircuit()
{
    if (FCalculating) {
        LogInfo(3, QStringLiteral("Berechnung läuft bereits --> exit"));
        return;
    }
    TModelVirProject* project = calc::CurrentProject();
    TModelVirBuilding* current = FHost.CalcBuilding();
    if (!project || project->Buildings.Count() == 0 || !current || current->Circuits().Count() == 0)
        return;
    FHost.CommitCalcEdits();
    TModelVirCircuit* circuit = FHost.CalcCircuit();
    if (!circuit) {
        auto* first = project->Buildings.Item<TModelVirBuilding>(0);
        if (first->Circuits().Count() == 0)
            return;
        circuit = first->Circuits().Item<TModelVirCircuit>(0);
    }
    TCalcRun run(FCalculating, FHost.CalcProgress(), environment::GetText(txtCalcCircuitStatus));
    run.Calculated = circuit->Building;
    FHost.SetCalcProgress(5);
    const bool complete =
        RunDriver(FHost.CalcObserver(), false, run, [circuit](calc::TCalcDriver& d) { return d.CalcCircuit(*circuit); }) ==
        calc::TCalcOutcome::Done;
    if (!complete) {
        // A building or plant that failed its check shows the building's messages; a circuit that
        // failed its calculation its own result pages with the messages that say why.
        TModelVirBuilding* building = circuit->Building;
        const calc::TModelVirPlant* plant = building ? building->FirstPlant() : nullptr;
        const bool buildingFailed =
            !building || building->State == calc::stError || (plant && plant->State == calc::stError);
        if (buildingFailed)
            FHost.ShowCalcResult(building);
        else
            FHost.ShowCalcResult(circuit);
        FHost.ActivateResultTab();
        LogInfo(5, buildingFailed ? QStringLiteral("Berechnung ende --> Statebuilding true")
                                  : QStringLiteral("Berechnung ende --> State true"));
        return;
    }
    FHost.SetCalcProgress(98);
    FHost.ShowCalcResult(circuit);
    FHost.ActivateResultTab();
    FHost.SetCalcProgress(100);
    QNWriteString(CalcSection, LastCircuitKey, circuit->GetGuid().ToString());
}

calc::TModelVirCore* ResultObjectOfSelection(const TNodeObject& selected, calc::TModelVirCore* parent)
{
    if (auto* project = selected.As<TModelVirProject>())
        return project->Buildings.First();
    if (auto* building = selected.As<TModelVirBuilding>())
        return building;
    if (auto* circuit = selected.As<TModelVirCircuit>())
        return circuit;
    if (auto* room = selected.As<calc::TModelVirRoom>())
        return room->Circuit;
    if (auto* elements = selected.As<TTreeItemBauteil>())
        return elements->Room ? elements->Room->Circuit : nullptr;
    if (selected.As<TTreeItemRadiator>())
        if (auto* room = dynamic_cast<calc::TModelVirRoom*>(parent))
            return room->Circuit;
    return nullptr;
}

void TCalcCommands::ResultTabActivated()
{
    TNodeObject object;
    calc::TModelVirCore* parent = nullptr;
    if (FCalculating || !FHost.CalcSelection(object, parent))
        return; // a command shows its own result
    RunResultTabRule(object, parent, [this] { CalcCircuit(); }, [this] { CalcAll(); });
}

void RunResultTabRule(const TNodeObject& selected, calc::TModelVirCore* parent, const std::function<void()>& calcCircuit,
                      const std::function<void()>& calcBuilding)
{
    if (auto* project = selected.As<TModelVirProject>(); project && project->Buildings.Count() == 0)
        return; // nothing to calculate or show
    RunResultTabRule(ResultObjectOfSelection(selected, parent), calcCircuit, calcBuilding);
}

void RunResultTabRule(calc::TModelVirCore* object, const std::function<void()>& calcCircuit,
                      const std::function<void()>& calcBuilding)
{
    auto* building = dynamic_cast<TModelVirBuilding*>(object);
    auto* circuit = building ? nullptr : dynamic_cast<TModelVirCircuit*>(object);
    if (!building && !circuit) {
        environment::ShowInfoBox(QStringLiteral("Fehler"), QStringLiteral("bei der Berechnung ist ein Fehler eingetreten"),
                                 environment::TTextAlignment::Center);
        return;
    }
    const std::function<void()>& calculate = building ? calcBuilding : calcCircuit;
    const QString last = QNReadString(CalcSection, building ? LastBuildingKey : LastCircuitKey, QStringLiteral("NONE"));
    TModelVirBuilding* owner = building ? building : circuit->Building;
    bool run = object->GetGuid().ToString() != last;
    if (!run && owner && owner->RecalcNeeded()) {
        switch (QNReadInteger(CalcSection, ModisKey, 0)) {
        case 0:
            run = true;
            break;
        case 1: {
            bool dontAsk = false;
            run = environment::ConfirmYesNoDontAsk(environment::GetText(txtAskRecalc), environment::GetText(txtAskRecalcCaption),
                                                   environment::GetText(txtDontAskAgain), dontAsk);
            if (dontAsk)
                QNWriteInteger(CalcSection, ModisKey, run ? 0 : 2);
            break;
        }
        default:
            break;
        }
    }
    if (run && calculate)
        calculate();
}

} // namespace mainwindow
