#pragma once

#include "frmMeldungI18N.h"

#include <QSqlDatabase>
#include <QString>

namespace calc {

class TModelVirCore;
class TModelVirProject;
class TModelVirRoom;

// Connections the model reads besides the project file. Empty names mean the program's own
// base-data and user-data connections (opened by the environment start-up); tests name their own.
struct TCalcEnvironment
{
    QString BaseDataConnection; // QtSql connection name standing for "RUZorov.mdb"
    QString UserDataConnection; // QtSql connection name standing for the user database
};

void SetCalcEnvironment(const TCalcEnvironment& env);
const TCalcEnvironment& CalcEnvironment();
QSqlDatabase BaseDataDatabase();
QSqlDatabase UserDataDatabase();

// Up-calls of the model into the main window. The GUI implements them; without an instance the
// model runs silently.
class TModelVirBuilding;

class ICalcTreeSync
{
public:
    virtual ~ICalcTreeSync() = default;
    // Re-checks the object's node and shows its state icon.
    virtual void RecheckState(TModelVirCore* object) = 0;
    // Rebuilds the tree for the project and selects the object's node.
    virtual void SelectObject(TModelVirCore* object) = 0;
    // Opens the text editor of the object's node, so that the user types its name.
    virtual void RenameNode(TModelVirCore* object) = 0;
    // Gives a pasted building, circuit or room a name of its own when its parent already holds that
    // name (a variant building is named as the variant of its original), and saves it.
    virtual void NamePastedObject(TModelVirCore* object) = 0;
};

class ICalcProgress
{
public:
    virtual ~ICalcProgress() = default;
    // Busy cursor and progress bar with a status text.
    virtual void ShowProgress(const QString& text) = 0;
    virtual void SetProgress(int position) = 0;
    virtual int Progress() const = 0;
    // Normal cursor, progress bar hidden.
    virtual void HideProgress() = 0;
};

// What the project asks of the building-element subsystem: bind the element data module to the
// project's connection, (re)load the project's element catalogue, and carry new site temperatures
// into the neighbour temperatures of the stored elements.
class IElementDataBinding
{
public:
    virtual ~IElementDataBinding() = default;
    virtual void SetConnection(TModelVirProject& project) = 0;
    virtual void LoadBauteilKatalog(TModelVirProject& project) = 0;
    virtual void SetAngrenzTemperaturen(TModelVirProject& project, double designOutdoorTemperature,
                                        double annualMeanTemperature) = 0;
    // Re-applies the building's catalogue U-values to the room's elements.
    virtual void RefreshRoomUValues(TModelVirRoom& room, bool force) = 0;
    // Passes every element row of the building's rooms through the row handling after the rows were
    // changed by statements (renovation presets).
    virtual void RefreshBuildingBauteile(TModelVirBuilding& building) { (void)building; }
    // A pass over many rooms: between Begin and the matching End the element rows may follow other
    // rooms; the outermost End puts back the room and the row the element page stood on.
    virtual void BeginRoomPass() {}
    virtual void EndRoomPass() {}
};

// Brackets a pass over many rooms (see IElementDataBinding::BeginRoomPass); nothing without a binding.
class TRoomPassScope
{
public:
    explicit TRoomPassScope(IElementDataBinding* binding) : FBinding(binding)
    {
        if (FBinding)
            FBinding->BeginRoomPass();
    }
    ~TRoomPassScope()
    {
        if (FBinding)
            FBinding->EndRoomPass();
    }
    TRoomPassScope(const TRoomPassScope&) = delete;
    TRoomPassScope& operator=(const TRoomPassScope&) = delete;

private:
    IElementDataBinding* FBinding;
};

void SetCalcTreeSync(ICalcTreeSync* sync);
ICalcTreeSync* CalcTreeSync();
void SetCalcProgress(ICalcProgress* progress);
ICalcProgress* CalcProgress();
void SetElementDataBinding(IElementDataBinding* binding);
IElementDataBinding* ElementDataBinding();

// Shows the progress for a scope and hides it again on every way out.
class TProgressScope
{
public:
    explicit TProgressScope(const QString& text);
    ~TProgressScope();
    void Set(int position);
    int Position() const;

private:
    int FPosition = 0;
};

// Text numbers of the model's own messages.
inline constexpr int txtWriteFailed = 9161;     // an edit could not be written to the project file
inline constexpr int txtCreateFailed = 9162;    // a project file could not be created
inline constexpr int txtNotAProject = 9163;     // a file that is no project file was refused
inline constexpr int txtCircuit = 5660;         // the word for a heating circuit in its messages
inline constexpr int txtWarningPrefix = 5677;   // the lead-in of a circuit's warnings
inline constexpr int txtResizingGaveUp = 6419;  // the radiator resizing stopped without a fit
inline constexpr int txtElementDbError = 2040;  // the building elements could not be read or written

// Tells the user that an edit could not be written to the project file (the log has the details).
void ReportWriteFailure();

// The model's log lines (kind: environment::lkInfo/lkWarning/lkError).
void CalcLog(int level, int kind, const QString& message);

} // namespace calc
