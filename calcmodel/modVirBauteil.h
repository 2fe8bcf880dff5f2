#pragma once

#include "Bauteil.h"
#include "CalcEnvironment.h"
#include "SqlDataSet.h"
#include "WriteTransaction.h"

#include <QDomElement>
#include <QHash>

#include <functional>
#include <memory>

namespace calc {

class TXmlReadDocument;
class TXmlReadElement;

class TModelVirBuilding;
class TModelVirRoom;

// The element data module: the dataset over the building elements of one room of the open
// project with its calculated fields and cell rules, the element cursor on its current row, the
// element commands of the element page, and the project-wide passes over element rows.
// One instance serves the whole run; every project opening binds it to the new file.
class TdmTabellen : public IElementDataBinding
{
public:
    TdmTabellen();
    ~TdmTabellen() override;

    // Binds the datasets to a project file; the element dataset stays closed until a room is chosen.
    void SetConnection(const QSqlDatabase& db);
    QSqlDatabase Connection() const { return tabBauteil.Connection(); }
    // Shows the element rows of the room (its building's and its own number) in order; nullptr
    // closes the rows and leaves the cursor on none.
    void setFilterBauteil(TModelVirRoom* room);
    // Re-reads the rows and stands the cursor on its element again.
    void RefreshBauteile();
    // The catalogue marks a row of the project may show (their column's widest values).
    QStringList CatalogueMarks() const { return FKennungen.values(); }
    // RefreshBauteile after an element command wrote its rows: a failure is told (with the
    // command's Label), not raised, since the command itself has gone through.
    void RefreshAfterCommand(const QString& label);
    void SetLevel(unsigned char level);
    void RefreshLevel(unsigned char level);
    void PostPending();
    // After a row was posted: the former parent's areas, then the room's transmission loss and,
    // unless entered by hand, its heat load (the building is marked for recalculation).
    void tabBauteilAfterPost();
    void tabAfterScroll();
    // Off: cell rules and the after-scroll refresh do nothing and the grid stops updating.
    void SetEventsEnabled(bool enabled);
    bool EventsEnabled() const { return FEventsEnabled; }
    void SuspendUpdates();
    void ResumeUpdates();
    // The status line of the element page (nothing without a receiver).
    void ShowStatusText(const QString& text);
    void ClearStatusText();
    std::function<void(const QString&)> StatusText;

    // Walks every element row of every room of the building, bringing each up to date.
    void RefreshBuildingBauteile(TModelVirBuilding& building) override;

    // What the project asks of the element subsystem.
    void SetConnection(TModelVirProject& project) override;
    void LoadBauteilKatalog(TModelVirProject& project) override;
    void SetAngrenzTemperaturen(TModelVirProject& project, double designOutdoorTemperature,
                                double annualMeanTemperature) override;
    void RefreshRoomUValues(TModelVirRoom& room, bool force) override;
    void BeginRoomPass() override;
    void EndRoomPass() override;
    // A room about to go: a pass does not put the rows back on it.
    void ForgetRoom(const TModelVirRoom* room);

    // Numbers every element row of the file for the XML export (running element ids), then
    // re-reads the rows. Raises environment::EDatabaseError; the numbering is then not stored.
    void AssignXmlRefIds(const QSqlDatabase& db);
    // The first "component" element of the node's document whose "id" attribute is the id; a null
    // element when there is none.
    static QDomElement FindComponentNode(const QDomNode& node, const QString& id);

    // Project XML of a room's element rows (on the room's project file).
    static void ExportComponents(QDomDocument& doc, QDomElement& storeyElement, TModelVirRoom& room);
    static void ExportComponentRefs(QDomDocument& doc, QDomElement& roomElement, TModelVirRoom& room);
    // Appends one element row to the room from the "component" the reference names; answers its
    // BauteilNr, or previousBauteilNr when the reference is left out.
    static int ImportComponent(const TXmlReadDocument& doc, const TXmlReadElement& roomElement,
                               const TXmlReadElement& contextElement, TModelVirRoom& room, int orientation,
                               const QString& refId, int previousBauteilNr, int parentId, unsigned char kind,
                               const QString& exporter);
    // The planner's openings that reference the wall just imported, as deductions of that wall.
    static void ImportPlannerOpenings(const TXmlReadDocument& doc, const TXmlReadElement& roomElement, TModelVirRoom& room,
                                      const QString& refId, int wallBauteilNr, const QString& exporter);

    // Element commands of the element page. Each runs in one transaction that is rolled back
    // when one of its steps fails; refusals are shown to the user.
    bool AddBauteil(unsigned char kind, bool append);
    bool CanAddBauteil(unsigned char kind, bool append, QString& message);
    void DeleteBauteil(unsigned char level);
    // Deletes the element row, releases its deductions and closes up the order numbers of its room.
    void DeleteBauteilByLfdNr(int lfdNr);
    bool CanMoveBauteil(bool up);
    void MoveBauteil(unsigned char level, bool up);
    bool CopyBauteil();
    // Marks the current element for a cut: the next successful paste deletes it.
    bool CutBauteil();
    bool CanPasteBauteil(bool append, QString& message);
    // A copy of the marked element into the current room; a cut element is deleted only after
    // its copy was stored. A failure is shown and leaves the file as it was.
    bool PasteBauteil(bool append);
    bool CorrectAbzugForBT(int ordnungsNummer);
    bool BeginDataTransfer(unsigned char kind);
    bool EndDataTransfer(unsigned char kind);
    int LastKatalogIdOfKind(unsigned char kind);
    int ProposalKatalogId(unsigned char adjacency, double uValue);
    int BauteilTypAtCurrent();
    int LfdNrBefore(bool append);
    int BauteilTypBefore(bool append);

    TBauteil& Bauteil() { return *FBauteil; }
    unsigned char DetailLevel = 4;
    TSqlDataSet tabBauteil{QStringLiteral("Bauteil"), QStringLiteral("LfdNr")};
    int CopySourceLfdNr = 0;
    bool CopyIsCut = false;
    unsigned char TransferKind = 0;
    int TransferLfdNr = 0;

private:
    void WalkRows();
    void SetUpFields();
    void tabBauteilCalcFields(TSqlDataSet& ds);
    void LoadKennungen();
    // Runs a cell rule with the events off, when they are on.
    void CellEdit(const std::function<void()>& edit);
    // The rows the element will follow or stand in front of, for the placement rules.
    bool PlacementAllowed(unsigned char kind, bool append, QString& message);
    double CalcCopyLoss(int sourceLfdNr);
    bool PasteCopy(bool append);
    bool AtEnd() const;

    std::unique_ptr<TBauteil> FBauteil;
    bool FEventsEnabled = false;
    bool FUpdatesSuspended = false;
    QHash<int, QString> FKennungen;
    // The outermost pass's start: the room the rows followed and the element the cursor stood on.
    int FPassDepth = 0;
    TModelVirRoom* FPassRoom = nullptr;
    int FPassLfdNr = 0;
    // The room shown while another project's file is bound (an import's), shown again with its project.
    TModelVirRoom* FParkedRoom = nullptr;
    int FParkedLfdNr = 0;
    int CurrentLfdNr() const;
    void ShowRoomRow(TModelVirRoom* room, int lfdNr);
};

// Switches the module's events off for a scope and restores the state it found.
class TEventsOff
{
public:
    explicit TEventsOff(TdmTabellen& module) : FModule(module), FWasEnabled(module.EventsEnabled())
    {
        module.SetEventsEnabled(false);
    }
    ~TEventsOff() { FModule.SetEventsEnabled(FWasEnabled); }
    TEventsOff(const TEventsOff&) = delete;
    TEventsOff& operator=(const TEventsOff&) = delete;

private:
    TdmTabellen& FModule;
    bool FWasEnabled;
};

// One transaction around an element command or pass on the module's connection: a multi-row write
// (environment::TWriteTransaction), so that the first failed statement, or SQLite ending the
// transaction itself, skips every later write. Commit() keeps the work when no step failed (no
// failed write, no exception and no element error box since the start); otherwise, and when the
// scope ends without Commit(), everything is rolled back and the rows, the cursor and the room's
// heat-load values are read back as they were. Inside a transaction of a caller it only watches:
// the caller's transaction decides.
class TElementTransaction
{
public:
    explicit TElementTransaction(TdmTabellen& module);
    ~TElementTransaction();
    // True when the work was kept.
    bool Commit();
    bool StepFailed() const { return ElementErrorCount() != FErrors || (FOwn && FWrite.Failed()); }
    TElementTransaction(const TElementTransaction&) = delete;
    TElementTransaction& operator=(const TElementTransaction&) = delete;

private:
    void Rollback();

    TdmTabellen& FModule;
    environment::TWriteTransaction FWrite;
    bool FOwn = false;
    bool FDone = false;
    int FErrors = 0;
    int FBoxes = 0;
    int FLfdNr = 0;
    TModelVirRoom* FRoom = nullptr;
    double FTransmission = 0.0;
    double FHeatLoad = 0.0;
    double FNetHeatLoad = 0.0;
};

// The process-wide module; nullptr before CreateDataModTabellen and after FreeDataModTabellen.
TdmTabellen* dmTabellen();
// Creates the module and makes it the project's element binding (nothing in it can fail short of
// memory, so there is nothing to answer).
void CreateDataModTabellen();
void FreeDataModTabellen();

// Thermal conductivity from a typed text: "WLG 035" is a conductivity group (0.035 W/(m K)); any
// other text a number in the user's notation (0 when it is none). "WLG" without a number raises
// environment::EConvertError.
double LambdaFromText(const QString& text);

// How many element rows the project file holds for a room of a building. Raises
// environment::EDatabaseError when the element table cannot be read.
int StoredElementCount(const QSqlDatabase& db, int buildingNumber, int roomNumber);

} // namespace calc
