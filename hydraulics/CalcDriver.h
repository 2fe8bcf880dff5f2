#pragma once

#include "CalcContext.h"
#include "CalcSteps.h"

#include "Guid.h"

#include <deque>
#include <functional>
#include <vector>

namespace calc {

class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirProject;

// What became of a calculation request.
enum class TCalcOutcome {
    Done,   // ran to its end, was written back, and no circuit ended in its error state
    Queued, // a calculation was running: the request runs when it ends
    Failed, // building or plant in error, a circuit ended in its error state (its results, messages and
            // icon are written back and say why), or nothing was written back
};

// Runs the calculation of one circuit or of all circuits of a building in the order the main
// window's commands, the printouts and the pump-sizing page share: flow temperature, pump head and
// balancing until done, valve presetting; for a building in three passes (each circuit alone, all
// again with the building's highest temperatures recorded, then the common flow temperature).
// Everything the calculation writes reaches the project file in one transaction. The messages stay
// in the objects' lists. A request that arrives while a calculation runs waits until it is over.
// The progress moves with the work: from 5 to 95 over the passes' circuits and the write-back.
class TCalcDriver
{
public:
    explicit TCalcDriver(TCalcContext& context) : FContext(context) {}

    [[nodiscard]] TCalcOutcome CalcCircuit(TModelVirCircuit& circuit);
    [[nodiscard]] TCalcOutcome CalcBuilding(TModelVirBuilding& building);
    // Calculates circuits of one project one after another, each as CalcCircuit does, their rows
    // written back in one transaction (a commit costs more than a circuit's own writes). next()
    // gives the next circuit, nullptr when no more are wanted. A circuit whose calculation breaks
    // off is taken back alone (its log lines and the user's message as for CalcCircuit); a failed
    // write ends the run and takes back all of it. Answers how many circuits were taken.
    int CalcCircuits(const std::function<TModelVirCircuit*()>& next);

    // The run CalcBuilding makes, in steps the caller drives (a circuit of a pass each, from its
    // event loop): Next() on the answer runs the next step, false once the run is over; Outcome()
    // then tells what became of it. Cancel() makes the next step end the run with every write of
    // it taken back (the file keeps the results of before; Outcome() Failed).
    [[nodiscard]] TCalcSteps CalcBuildingInSteps(TModelVirBuilding& building);
    void Cancel() { FCancelled = true; }
    TCalcOutcome Outcome() const { return FOutcome; }

    bool IsRunning() const { return FRunning; }
    // Requests queued while a calculation ran; they run when it ends.
    int Pending() const { return int(FPending.size()); }
    // False when the write-back of the last request answered could not be stored (or the
    // calculation could not begin): the file holds the results of before.
    bool Saved() const { return FSaved; }

    // Largest number of pump-head and balancing passes of one circuit (each pass that does not end
    // lowers the flow temperature by 1 K or resizes once).
    static constexpr int MaxBalancingPasses = 200;

private:
    // Before the write-back: each circuit keeps the run's outcome, stored with its results.
    void KeepOutcome(const std::vector<TModelVirCircuit*>& circuits);
    // After it: a write-back that was not stored leaves no outcome; each circuit's node shows its
    // state, and the building keeps the run's findings on it.
    void SettleOutcome(TModelVirBuilding* building, const std::vector<TModelVirCircuit*>& circuits, bool written);
    struct TRequest
    {
        TModelVirProject* Project = nullptr;
        environment::TGuid Guid;
        bool Building = false;
    };

    TCalcOutcome Run(const TRequest& request);
    TCalcSteps RunSteps(TRequest request, TCalcOutcome& outcome);
    // Raised between two steps of a run the user broke off.
    void StopWhenCancelled() const;
    bool RunCircuit(TModelVirCircuit& circuit);
    int RunCircuits(const std::function<TModelVirCircuit*()>& next);
    // Before each run of a circuit or building: base data read again where its file changed, no
    // return tables of an earlier run.
    static void PrepareRun(TModelVirProject& project);
    void RunPending();
    // The three passes over the building's circuits, a step per circuit; result: complete.
    TCalcSteps BuildingSteps(TModelVirBuilding& building, bool& result);
    bool BuildingReady(TModelVirBuilding* building);
    // Pump head and balancing until done, then the presetting.
    void PumpHeadAndStages(TModelVirCircuit& circuit);
    void BalanceAndPreset(TModelVirCircuit& circuit, bool secondPass);
    void RenovationPass1(TModelVirCircuit& circuit);
    void RenovationPass2(TModelVirCircuit& circuit);
    void ReportResizing(TModelVirCircuit& circuit, bool gaveUp);
    TCalcOutcome Enqueue(const TRequest& request);

    class TProgressShares;

    TCalcContext& FContext;
    TProgressShares* FProgress = nullptr; // the running calculation's progress
    bool FRunning = false;
    bool FSaved = true;
    bool FCancelled = false;
    TCalcOutcome FOutcome = TCalcOutcome::Failed;
    std::deque<TRequest> FPending;
};

} // namespace calc
