#pragma once

// The two calculation commands (calculate the building, calculate the circuit) and the result tab's
// rule of when to calculate. They reach the window only through ICalcCommandHost, so they can be
// read and tested without it; the window implements the host and forwards its commands here.

#include "fraTreeView.h" // TNodeObject

#include <functional>
#include <memory>

namespace calc {
class ICalcObserver;
class ICalcProgress;
class TModelVirBuilding;
class TModelVirCircuit;
class TModelVirCore;
} // namespace calc

namespace mainwindow {

/// What the calculation commands need of the main window.
class ICalcCommandHost {
public:
    virtual ~ICalcCommandHost() = default;
    /// Edits still being typed go to the model before a run reads it.
    virtual void CommitCalcEdits() = 0;
    /// The building of the tree selection (the project's first building without a fitting selection).
    virtual calc::TModelVirBuilding* CalcBuilding() const = 0;
    /// The selected circuit (a building's first circuit for a building); nullptr without one.
    virtual calc::TModelVirCircuit* CalcCircuit() const = 0;
    /// The tree selection as the result tab reads it; false while the window has no tree. Else the
    /// selected node's object (empty for none) and the object of its parent node (nullptr for none).
    virtual bool CalcSelection(TNodeObject& object, calc::TModelVirCore*& parent) const = 0;
    /// The progress display: shown for a run (the commands stay disabled while it is) and hidden after.
    virtual calc::ICalcProgress* CalcProgress() const = 0;
    virtual void SetCalcProgress(double position) = 0;
    /// The receiver of a run's progress steps and tree states.
    virtual calc::ICalcObserver* CalcObserver() const = 0;
    /// Shows an object's results in the result page.
    virtual void ShowCalcResult(calc::TModelVirCore* object) = 0;
    /// Makes the result tab the active page.
    virtual void ActivateResultTab() = 0;
    /// A run reached no complete result (read by the renovation assistant and the printouts).
    virtual void SetCalcError() = 0;
    /// False when the building's results are not to be shown after a complete run.
    virtual bool ShowsCalcResults() const = 0;
};

/// The object the result tab shows for a tree selection, the one place that chooses it: the
/// building or circuit selected, the project's first building for the project, the circuit of a
/// room, of its elements or (through the parent, its room) of a radiator group; nullptr for a
/// selection of no fitting kind. Parent is the object of the selected node's parent.
calc::TModelVirCore* ResultObjectOfSelection(const TNodeObject& selected, calc::TModelVirCore* parent);

/// The result-tab rule, the one place that decides it: calculates `object` (the circuit or building
/// whose results the tab shows) when it is not the one calculated last ([Calc] Lastcircuit or
/// Lastbuilding), or when its building needs recalculation and [Calc] Modis says so (0: calculate,
/// 1: ask, with "do not ask again", 2: leave the pages). Without an object it shows an error box.
void RunResultTabRule(calc::TModelVirCore* object, const std::function<void()>& calcCircuit,
                      const std::function<void()>& calcBuilding);
/// The result tab's rule for a tree selection, the one way into it from the tab: a project without
/// buildings shows nothing (no calculation, no message); otherwise RunResultTabRule on
/// ResultObjectOfSelection.
void RunResultTabRule(const TNodeObject& selected, calc::TModelVirCore* parent, const std::function<void()>& calcCircuit,
                      const std::function<void()>& calcBuilding);

/// The calculation commands with their one state: a run is going on.
class TCalcCommands {
public:
    TCalcCommands(const TCalcCommands&) = delete;
    TCalcCommands& operator=(const TCalcCommands&) = delete;

    explicit TCalcCommands(ICalcCommandHost& host);
    ~TCalcCommands();

    /// Calculates every circuit of the building of the tree selection (the project's first building
    /// without one). Reports a calculation error when no complete result was reached; shows the
    /// result page while the host shows results, in front on every outcome when nothing follows
    /// (`then` empty). Then runs `then` once the run is over, on every way
    /// out. A building of more than StepRoomLimit rooms is calculated a circuit per step from the
    /// window's event loop (the call returns before; user input reaches only the progress, which
    /// after ProgressDelay ms offers "Abbrechen"); a smaller one at once, `then` before the call returns.
    void CalcAll(std::function<void()> then = {}) { CalcAllCircuitsOf(nullptr, std::move(then)); }
    /// As CalcAll for the given building (the tree selection's building for nullptr).
    void CalcAllCircuitsOf(calc::TModelVirBuilding* building, std::function<void()> then = {});
    /// Rooms up to which a building is calculated at once.
    static int StepRoomLimit;
    /// Milliseconds of a stepped run before its progress with "Abbrechen" shows.
    static int ProgressDelay;
    /// Milliseconds of steps per turn of the event loop (at least one step each turn).
    static int StepSlice;
    /// Calculates the selected circuit (the first circuit of the first building without one).
    void CalcCircuit();
    /// The result tab became the active page: calculates what the selection shows when it was not
    /// calculated last or has changed since ([Calc] Modis).
    void ResultTabActivated();
    /// True while a command runs; a second one does not start then.
    bool IsCalculating() const { return FCalculating; }

private:
    class TSteppedRun;
    // What follows a building's run: the result or the error, the building remembered. Front: the
    // result page comes to the front also after a complete run (the command itself; a caller with
    // a follow-up decides what shows then).
    void EndCalcAll(calc::TModelVirBuilding* building, bool complete, bool front);
    void StepRun();

    ICalcCommandHost& FHost;
    bool FCalculating = false;
    std::unique_ptr<TSteppedRun> FStepped;
};

} // namespace mainwindow
