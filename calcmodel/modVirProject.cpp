#include "StoredEdit.h"
#include "modVirProject.h"
#include "ProjectFileChecks.h"

#include "modVirPumpLoader.h"

#include "CalcSql.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ApplData.h"
#include "FileChecker.h"
#include "FileUtils.h"
#include "GlobalQN.h"
#include "Numbers.h"
#include "SqliteRows.h"
#include "VersionTables.h"
#include "WriteTransaction.h"
#include "logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

using environment::lkError;
using environment::TRowValues;
using environment::lkInfo;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

constexpr int txtVersionWord = 80;
constexpr int txtUpgradeFailed1 = 5701;
constexpr int txtUpgradeFailed2 = 5702;
constexpr int txtNewerFile = 5704;
constexpr int txtNoOutdoorShort = 5705;
constexpr int txtNoOutdoorMessage = 5706;
constexpr int txtLoadingProject = 5877;
constexpr int txtRowsSkipped = 9351;
constexpr int txtPathTooLong = 9352;

const QString TemplateName = QStringLiteral("VRClean.mdb");
const QString ProjectExtension = QStringLiteral(".virelto");

std::unique_ptr<TModelVirProject> gCurrentProject;

QString TemplateFile()
{
    return QDir(environment::Path().ProgrammdatenDir).filePath(TemplateName);
}

// Version numbers after the version word; missing or non-numeric parts count 0.
std::array<int, 3> VersionParts(const QString& text)
{
    std::array<int, 3> parts{0, 0, 0};
    const QStringList items = text.trimmed().split(QLatin1Char('.'));
    for (size_t i = 0; i < parts.size() && i < static_cast<size_t>(items.size()); ++i) {
        bool ok = false;
        const int n = items[static_cast<int>(i)].trimmed().toInt(&ok);
        parts[i] = ok ? n : 0;
    }
    return parts;
}

double NowWholeSeconds()
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return environment::DateTimeToDayNumber(now);
}

quint64 NextProjectSerial()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

} // namespace

TModelVirProject* CurrentProject()
{
    return gCurrentProject.get();
}

namespace {

bool ProjectListsHold(const TModelVirProject* project, const TModelVirCore* object)
{
    if (!object || !project)
        return false;
    for (const TModelVirCoreList* list : {&project->Buildings, &project->Circuits, &project->Plants, &project->Rooms,
                                          &project->Radiators, &project->RenovationPresets})
        if (std::find(list->begin(), list->end(), object) != list->end())
            return true;
    return false;
}

} // namespace

bool CurrentProjectHolds(const TModelVirCore* object)
{
    return ProjectListsHold(gCurrentProject.get(), object);
}

bool CurrentProjectHolds(const TModelVirCore* object, const TGuid& guid)
{
    return CurrentProjectHolds(object) && object->GetGuid() == guid;
}

bool ShownObjectHeld(const TModelVirProject* project, bool projectWasOpen, const TModelVirCore* object,
                     const TGuid& guid)
{
    // A project at the open one's address is asked as the open one: it may be a later one.
    if (projectWasOpen || project == gCurrentProject.get())
        return CurrentProjectHolds(object, guid);
    return ProjectListsHold(project, object) && object->GetGuid() == guid;
}

void SetCurrentProject(std::unique_ptr<TModelVirProject> project)
{
    if (gCurrentProject && gCurrentProject->IsOpen())
        gCurrentProject->CloseDatabase();
    gCurrentProject = std::move(project);
}

TModelVirProject::TModelVirProject(const QString& fileName)
    : TModelVirCore(nullptr), FFileName(fileName), FSerial(NextProjectSerial()),
      FOwner(std::make_unique<TModelVirContact>(this))
{
}

TModelVirProject::~TModelVirProject()
{
    // Children refer to each other through non-owning lists; free the ones that refer first.
    RenovationPresets.Clear();
    Radiators.Clear();
    Rooms.Clear();
    Plants.Clear();
    Circuits.Clear();
    Buildings.Clear();
    FConnection.reset();
    FInUse.reset();
}

QSqlDatabase TModelVirProject::Database() const
{
    return FConnection ? FConnection->Database() : QSqlDatabase();
}

void TModelVirProject::RefuseFile(const QString& logLine, const QString& message)
{
    CalcLog(1, lkError, logLine);
    FConnection.reset();
    FInUse.reset();
    environment::ShowErrorBox(message);
}

namespace {

// The template's own triggers and views, kept with the file's stamp so that an open does not open
// the template again; a changed or unstampable template is read again.
QStringList TemplateSchemaObjects(const QString& templateFile)
{
    static std::mutex lock;
    static QString keptFile;
    static environment::TFileStamp keptStamp{};
    static QStringList kept;
    const std::lock_guard<std::mutex> guard(lock);
    const environment::TFileStamp stamp = environment::FileStamp(templateFile);
    if (stamp != environment::TFileStamp{} && stamp == keptStamp && templateFile == keptFile)
        return kept;
    QStringList own;
    if (auto templ = environment::OpenJetDatabase(templateFile, true)) {
        own = environment::SchemaObjectsBeyondTables(templ->Database());
        keptFile = templateFile;
        keptStamp = stamp;
        kept = own;
    }
    return own;
}

// Triggers and views of the file that the template does not have: they would run or answer on the
// program's own statements.
QStringList ForeignSchemaObjects(const QSqlDatabase& db, const QString& templateFile)
{
    const QStringList own = TemplateSchemaObjects(templateFile);
    QStringList foreign;
    for (const QString& name : environment::SchemaObjectsBeyondTables(db))
        if (!own.contains(name))
            foreign << name;
    return foreign;
}

} // namespace

void TModelVirProject::OpenDatabase(std::unique_ptr<environment::TInUseMark> mark)
{
    FConnection = environment::OpenJetDatabase(FFileName, false);
    if (!FConnection) {
        CalcLog(1, lkError, QStringLiteral("Projektdatenbank kann nicht oeffnen"));
        return;
    }
    FInUse = mark ? std::move(mark) : std::make_unique<environment::TInUseMark>(FFileName);
    const QString templateFile = TemplateFile();
    try {
        // Nothing is written to a file before it has passed these checks: a refused file stays as it was.
        if (!environment::HasTable(Database(), QStringLiteral("Projekt"))) {
            RefuseFile(QStringLiteral("Projektdatenbank hat keine Tabelle Projekt"),
                       environment::GetText(txtNotAProject));
            return;
        }
        const QStringList foreign = ForeignSchemaObjects(Database(), templateFile);
        if (!foreign.isEmpty()) {
            RefuseFile(QStringLiteral("Projektdatenbank enthält fremde Trigger oder Sichten: ") +
                           foreign.join(QStringLiteral(", ")),
                       environment::GetText(txtNotAProject));
            return;
        }
        // A file of another kind is never opened as a project; one without version tables is.
        QString version;
        if (environment::TableExists(Database(), QStringLiteral("KVRSystem")) &&
            !environment::CheckKVR(Database(), environment::DBTypProjekt, version) &&
            ScalarSql(Database(), QStringLiteral("select count(*) from KVRSystem")).toInt() > 0) {
            RefuseFile(QStringLiteral("Projektdatenbank hat nicht den Typ ") + environment::DBTypProjekt,
                       environment::GetText(txtNotAProject));
            return;
        }
    } catch (const std::exception& e) {
        RefuseFile(QStringLiteral("Projektdatenbank kann nicht gelesen werden: ") + QString::fromUtf8(e.what()),
                   environment::GetText(txtNotAProject));
        return;
    }
    try {
        const int state = environment::GetVersionState(Database(), templateFile, environment::DBTypProjekt, true);
        if (state == environment::vsOlder) {
            BackupFile(FFileName);
            FConnection.reset();
            try {
                environment::EqualizeDatabase(templateFile, FFileName);
            } catch (const std::exception& e) {
                CalcLog(1, lkError, QStringLiteral("Problem mit Filechecker:") + QString::fromUtf8(e.what()));
                environment::ShowErrorBox(environment::GetText(txtUpgradeFailed1) +
                                          environment::GetText(txtUpgradeFailed2));
                return;
            }
            FConnection = environment::OpenJetDatabase(FFileName, false);
            if (!FConnection) {
                CalcLog(1, lkError, QStringLiteral("Projektdatenbank kann nicht oeffnen"));
                return;
            }
        } else if (state == environment::vsNewer) {
            RefuseFile(QStringLiteral("Projektdatenbank ist neuer als die MusterDB. Bitte Installation kontrollieren!"),
                       QStringLiteral("Das Projekt konnte nicht geöffnet werden, da die Projektdatenbank neuer ist "
                                      "als die Musterdatenbank. ") +
                           environment::GetText(txtNewerFile));
            return;
        }
    } catch (const std::exception& e) {
        RefuseFile(QStringLiteral("Problem mit Filechecker:") + QString::fromUtf8(e.what()),
                   environment::GetText(txtUpgradeFailed1) + environment::GetText(txtUpgradeFailed2));
        return;
    }
    try {
        // The catalogue is the project's own; the element data follow the file only once it loaded.
        if (IElementDataBinding* binding = ElementDataBinding()) {
            binding->LoadBauteilKatalog(*this);
            binding->SetConnection(*this);
        }
    } catch (const std::exception& e) {
        RefuseFile(QStringLiteral("Projektdatenbank kann nicht geladen werden: ") + QString::fromUtf8(e.what()),
                   environment::GetText(txtNotAProject));
    }
}

bool TModelVirProject::LoadProjectData()
{
    int ownerNumber = 1;
    try {
        QSqlQuery q = ExecSql(Database(), QStringLiteral(
            "select Projektbezeichnung, UUID, ProjektAdrID, Normaussentemperatur, JahresmittelAussentemp, KlimaOrt, "
            "KlimaOrt_ID, Sachbearbeiter, Programmversion, LastChange, Erfassung, PowerFaktor from Projekt"));
        while (q.next()) {
            LastChange = SafeVarToFloat(q.value(9));
            ProgramVersion = q.value(8).toString();
            SimpleEntry = SafeVarToBool(q.value(10));
            PowerFactor = q.value(11).isNull() || q.value(11).toString().isEmpty() ? 100 : SafeVarToInt(q.value(11));
            Name = q.value(0).toString();
            const QString uuid = q.value(1).toString().trimmed();
            if (!uuid.isEmpty())
                SetGuid(TModGuid::StringToGuidOrNull(uuid));
            ownerNumber = SafeVarToInt(q.value(2));
            if (ownerNumber == 0) {
                FOwner->NewIdentity();
                if (FOwner->Insert()) // else the project stays without owner row, as before (told where it failed)
                    ownerNumber = FOwner->Number;
            }
            FDesignOutdoorTemperature = SafeVarToFloat(q.value(3));
            FAnnualMeanTemperature = SafeVarToFloat(q.value(4));
            ClimateLocation = q.value(5).toString();
            ClimateLocationId = SafeVarToInt(q.value(6));
            Clerk = q.value(7).toString();
        }
        q.finish();
        FOwner->LoadByRecordId(ownerNumber);
    } catch (const environment::EDatabaseError& e) {
        CalcLog(1, lkError, QStringLiteral("Projekt.LoadProjectData failed, sqlStr = ") + SqlFailureText(e));
        return false;
    }
    // The pumps of the base data and of the user database; a failing table is logged and leaves
    // its pumps out.
    catalogdb::LoadPumps(*FCatalogue, BaseDataDatabase(), UserDataDatabase());
    return true;
}

namespace {

// Runs the join and hands every row's GUIDs on (the first columns), with the row itself for the
// values that follow them. Raises EDatabaseError when the statement fails or a row cannot be read.
// The rows are read through SQLite's own interface: the open reads whole tables, and Qt's driver
// would copy every row into a cache first.
template <class TRowHandler>
void TryJoin(const QSqlDatabase& db, const QString& sql, int columns, TRowHandler handle)
{
    environment::TSqliteRows rows(db, sql);
    std::vector<QVariant> guids(static_cast<size_t>(columns));
    while (rows.Next()) {
        for (int i = 0; i < columns; ++i)
            guids[static_cast<size_t>(i)] = rows.Value(i);
        handle(guids, static_cast<const environment::TRowValues&>(rows));
    }
}

// One step of loading the object tree: the join of TryJoin. A failing statement (a table missing
// from an old file) is logged, and the step is left.
template <class TRowHandler>
void RunJoin(const QSqlDatabase& db, const char* step, const QString& sql, int columns, TRowHandler handle)
{
    try {
        TryJoin(db, sql, columns, handle);
    } catch (const environment::EDatabaseError& e) {
        CalcLog(1, lkError, QStringLiteral("LoadObjectTree: %1 failed, sqlStr = ").arg(QLatin1String(step)) +
                                SqlFailureText(e));
    }
}

int CountRows(const QSqlDatabase& db, const QString& from)
{
    try {
        return SafeVarToInt(ScalarSql(db, QStringLiteral("select count(*) from ") + from));
    } catch (const environment::EDatabaseError& e) {
        // the caller goes on with no rows; the reason is kept in the log
        CalcLog(1, lkError, QStringLiteral("CountRows: %1: %2").arg(from, QString::fromUtf8(e.what())));
        return 0;
    }
}

// The rows of each table, counted in one statement; when that fails (a table missing from an old
// file), each table is counted by itself.
template <size_t N> std::array<int, N> CountTableRows(const QSqlDatabase& db, const std::array<const char*, N>& tables)
{
    std::array<int, N> counts{};
    QString sql = QStringLiteral("select ");
    for (size_t i = 0; i < N; ++i)
        sql += (i ? QStringLiteral(", (select count(*) from ") : QStringLiteral("(select count(*) from "))
            + QLatin1String(tables[i]) + QLatin1Char(')');
    try {
        QSqlQuery q = ExecSql(db, sql);
        if (q.next()) {
            for (size_t i = 0; i < N; ++i)
                counts[i] = SafeVarToInt(q.value(static_cast<int>(i)));
            return counts;
        }
    } catch (const environment::EDatabaseError&) {
        // counted one by one below, which logs the table that fails
    }
    for (size_t i = 0; i < N; ++i)
        counts[i] = CountRows(db, QLatin1String(tables[i]));
    return counts;
}

void LogOrphan(const char* kind, const QVariant& guid)
{
    CalcLog(2, lkError, QStringLiteral("LoadObjectTree: %1 %2 ohne Eltern-Objekt wird übersprungen")
                            .arg(QLatin1String(kind), guid.toString()));
}

// The object of that GUID from the list, else a new one loaded from its row; nullptr (logged) when
// the row cannot be loaded.
template <class T>
T* FindOrLoad(TModelVirProject* project, TModelVirCoreList& list, const QVariant& guidValue, const char* kind)
{
    const TGuid guid = TModGuid::StringToGuidOrNull(guidValue.toString());
    if (auto* found = static_cast<T*>(list.FindByGuid(guid)))
        return found;
    auto* obj = project->NewOwned<T>();
    bool loaded = false;
    try {
        loaded = obj->LoadByGuid(guid);
    } catch (const std::exception& e) {
        CalcLog(2, lkError, QStringLiteral("LoadObjectTree: %1 %2: %3")
                                .arg(QLatin1String(kind), guidValue.toString(), QString::fromUtf8(e.what())));
    }
    if (!loaded || obj->GetGuid() != guid) {
        list.Remove(obj);
        return nullptr;
    }
    return obj;
}

// True when text is the stored form of a GUID, letters in either case (the UUID columns compare
// without case): braces around the 36 characters that Parse read, without blanks (parsed is what
// Parse made of text). No text is formatted, as this runs for every row of an open.
bool IsStoredGuidText(const QString& text, const std::optional<TGuid>& parsed)
{
    return parsed && text.size() == 38 && text.front() == u'{' && text.back() == u'}';
}

// The object of that GUID from the list, else a new one filled from the row's columns first.. (one
// read of the whole table instead of a statement per object).
template <class T, class... TExtra>
T* FindOrFill(TModelVirProject* project, TModelVirCoreList& list, const QVariant& guidValue, const TRowValues& row,
              int first, const char* kind, const TExtra&... extra)
{
    // The GUID as StringToGuidOrNull reads it, parsed once for the lookup and the check below.
    const QString text = guidValue.toString();
    const std::optional<TGuid> parsed = text.isEmpty() ? std::nullopt : TGuid::Parse(text);
    const TGuid guid = parsed.value_or(TModGuid::NullGUID());
    if (auto* found = static_cast<T*>(list.FindByGuid(guid)))
        return found;
    // A row whose UUID text is not the stored form of its GUID is left to the read by GUID, which
    // decides on it as an object loaded by itself would be.
    if (!IsStoredGuidText(text, parsed))
        return FindOrLoad<T>(project, list, guidValue, kind);
    auto* obj = project->NewOwned<T>();
    obj->FillFromRow(guid, row, first, extra...);
    return obj;
}

// The parent named by a join column: nullptr for Null, and ok = false for a GUID not in the list.
template <class T> T* Parent(const TModelVirCoreList& list, const QVariant& guidValue, bool& ok)
{
    ok = true;
    if (guidValue.isNull() || guidValue.toString().trimmed().isEmpty())
        return nullptr;
    auto* parent = static_cast<T*>(list.FindByGuid(TModGuid::StringToGuidOrNull(guidValue.toString())));
    ok = parent != nullptr;
    return parent;
}

// A join's parent column names the same object for many rows in a row (one building for all its
// rooms): the last text that was found is kept with its object, so that a repeat costs a comparison
// instead of reading the GUID again. Only found objects are kept, as an object stays in its list
// while the tree loads but one missing may yet be loaded.
template <class T> class TParentColumn
{
public:
    explicit TParentColumn(const TModelVirCoreList& list) : FList(list) {}

    T* Find(const QVariant& guidValue, bool& ok)
    {
        const QString text = guidValue.isNull() ? QString() : guidValue.toString();
        if (FLast && !guidValue.isNull() && text == FLastText) {
            ok = true;
            return FLast;
        }
        T* parent = Parent<T>(FList, guidValue, ok);
        if (parent) {
            FLast = parent;
            FLastText = text;
        }
        return parent;
    }

private:
    const TModelVirCoreList& FList;
    T* FLast = nullptr;
    QString FLastText;
};

void AppendOnce(TModelVirCoreList& list, TModelVirCore* obj)
{
    if (list.IndexOf(obj) < 0)
        list.Add(obj);
}

// Rows of the object tables that are no object after the load or that the tree cannot show (unreadable,
// orphans, second rows of a GUID): logged per table and told in one message.
void ReportSkippedRows(TModelVirProject& project)
{
    const std::array<const char*, 6> tables = {"Gebaeude", "Regelgruppe", "Anlage", "Sanierungvorgaben", "Raum",
                                               "Heizkoerper"};
    const TModelVirCoreList* lists[] = {&project.Buildings,         &project.Circuits, &project.Plants,
                                        &project.RenovationPresets, &project.Rooms,    &project.Radiators};
    const std::array<int, 6> counts = CountTableRows(project.Database(), tables);
    QString lines;
    for (size_t i = 0; i < tables.size(); ++i) {
        const QLatin1String table(tables[i]);
        int shown = lists[i]->Count();
        // A circuit whose building is missing is loaded but has no place in the tree: not shown.
        if (lists[i] == &project.Circuits)
            for (int c = 0; c < project.Circuits.Count(); ++c)
                if (!project.Circuits.Item<TModelVirCircuit>(c)->Building)
                    --shown;
        const int skipped = counts[i] - shown;
        if (skipped <= 0)
            continue;
        CalcLog(1, lkError, QStringLiteral("LoadObjectTree: %1 Zeilen der Tabelle %2 nicht gelesen")
                                .arg(skipped).arg(table));
        lines += QStringLiteral("\n%1: %2").arg(table).arg(skipped);
    }
    if (!lines.isEmpty())
        environment::ShowWarningText(environment::FormatText(environment::GetText(txtRowsSkipped), lines, {}, {}));
}

} // namespace

bool TModelVirProject::LoadObjectTree()
{
    TProgressScope progress(environment::GetText(txtLoadingProject));
    if (!LoadProjectData())
        return false;
    progress.Set(5);
    LoadJoinedObjects(progress);
    progress.Set(100);
    ReportSkippedRows(*this);
    return true;
}

namespace {

// A circuit with its building and installation row from one statement and its pump header from one
// read of all headers; when either fails (a table missing from an old file), every circuit is loaded
// by itself, which decides on such a file as before.
void LoadCircuits(TModelVirProject& project, const QSqlDatabase& db)
{
    const auto placeCircuit = [](TModelVirCircuit* circuit, TModelVirBuilding* building) {
        if (!circuit)
            return;
        circuit->Building = building;
        if (building)
            AppendOnce(building->Circuits(), circuit);
    };
    try {
        const TPumpHeaders headers(db);
        TryJoin(
            db,
            QStringLiteral("select B.UUID, C.UUID, I.UUID, ") + TModelVirCircuit::LoadColumns(QStringLiteral("C"), QStringLiteral("I")) +
                QStringLiteral(" from Regelgruppe C left join Gebaeude B on C.GebaeudeNr = B.GebaeudeNr "
                               "left join CircuitInstallation I on I.UUID = C.UUID order by C.OrdnungsNummer"),
            3, [&](const std::vector<QVariant>& g, const TRowValues& row) {
                bool ok = false;
                auto* building = Parent<TModelVirBuilding>(project.Buildings, g[0], ok);
                if (!ok)
                    return LogOrphan("Regelgruppe", g[1]);
                // Without an installation row the circuit is loaded by itself, which adds the row.
                placeCircuit(g[2].isNull()
                                 ? FindOrLoad<TModelVirCircuit>(&project, project.Circuits, g[1], "Regelgruppe")
                                 : FindOrFill<TModelVirCircuit>(&project, project.Circuits, g[1], row, 3, "Regelgruppe", headers),
                             building);
            });
        return;
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("LoadObjectTree: Regelgruppe einzeln geladen: ") + SqlFailureText(e));
    }
    RunJoin(db, "Regelgruppe",
            QStringLiteral("select B.UUID, C.UUID from Regelgruppe C left join Gebaeude B "
                           "on C.GebaeudeNr = B.GebaeudeNr order by C.OrdnungsNummer"),
            2, [&](const std::vector<QVariant>& g, const TRowValues&) {
                bool ok = false;
                auto* building = Parent<TModelVirBuilding>(project.Buildings, g[0], ok);
                if (!ok)
                    return LogOrphan("Regelgruppe", g[1]);
                placeCircuit(FindOrLoad<TModelVirCircuit>(&project, project.Circuits, g[1], "Regelgruppe"), building);
            });
}

// Objects that hang on a building only (plants, renovation presets): the building's GUID and the
// object's from one join; childrenOf names the building's list of them.
template <class T>
void LoadBuildingChildren(TModelVirProject& project, const QSqlDatabase& db, const char* table, const char* buildingColumn,
                          TModelVirCoreList& list, TModelVirCoreList& (TModelVirBuilding::*childrenOf)())
{
    RunJoin(db, table,
            QStringLiteral("select B.UUID, X.UUID from %1 X left join Gebaeude B on X.%2 = B.GebaeudeNr")
                .arg(QLatin1String(table), QLatin1String(buildingColumn)),
            2, [&](const std::vector<QVariant>& g, const TRowValues&) {
                bool ok = false;
                auto* building = Parent<TModelVirBuilding>(project.Buildings, g[0], ok);
                if (!ok)
                    return LogOrphan(table, g[1]);
                T* object = FindOrLoad<T>(&project, list, g[1], table);
                if (!object)
                    return;
                object->Building = building;
                if (building)
                    AppendOnce((building->*childrenOf)(), object);
            });
}

// --- rooms and radiators -----------------------------------------------------------------------
//
// Rooms join their building and circuit, radiators their building, circuit and room, by the numbers
// of these rows (GebaeudeNr, RegelgruppeNr, RaumNr). SQLite has no index that finds a room's circuit
// and so looks at every room of a building for every circuit; the open instead reads these numbers
// of the four tables once and pairs them here, then reads each room's and radiator's own columns
// by rowid in the order of the join. The order is the one SQLite gives the join: by OrdnungsNummer,
// rows of equal number as its plan meets them (building, circuit, room number and room, then the
// radiator, each in rowid order). SQLite compares other values than whole numbers and Null by rules
// of its own (affinities, texts, reals): a file holding such a number is joined by SQLite itself.

// A join number of a row: a whole number, or std::nullopt for Null (which joins nothing).
using TJoinKey = std::optional<qint64>;

// One row as the joins see it: its rowid, its UUID as read, and its join numbers.
template <size_t N> struct TKeyRow
{
    qint64 RowId = 0;
    QVariant Guid;
    std::array<TJoinKey, N> Keys{};
};

// The rows of a table in rowid order with the UUID and the named numbers. False when a number is
// neither a whole number nor Null, or when rowids repeat (a column of that name). Raises
// EDatabaseError when the statement fails (a table or column missing from an old file).
template <size_t N>
bool ReadKeyRows(const QSqlDatabase& db, const char* table, const std::array<const char*, N>& columns,
                 std::vector<TKeyRow<N>>& rows)
{
    QStringList names;
    for (const char* column : columns)
        names << QLatin1String(column);
    environment::TSqliteRows q(db, QStringLiteral("select rowid, UUID, ") + names.join(QStringLiteral(", ")) +
                                       QStringLiteral(" from ") + QLatin1String(table) + QStringLiteral(" order by rowid"));
    rows.clear();
    while (q.Next()) {
        TKeyRow<N> row;
        TJoinKey rowId;
        if (!q.WholeNumberOrNull(0, rowId) || !rowId || (!rows.empty() && *rowId <= rows.back().RowId))
            return false;
        row.RowId = *rowId;
        row.Guid = q.Value(1);
        for (size_t i = 0; i < N; ++i)
            if (!q.WholeNumberOrNull(static_cast<int>(i) + 2, row.Keys[i]))
                return false;
        rows.push_back(std::move(row));
    }
    return true;
}

// Numbers of the rows: a building's GebaeudeNr; a circuit's GebaeudeNr, RegelgruppeNr; a room's and a
// radiator's GebaeudeNr, circuit number, RaumNr, OrdnungsNummer.
enum { kBuildingNumber = 0, kCircuitNumber = 1, kRoomNumber = 2, kOrder = 3 };
using TBuildingKeys = TKeyRow<1>;
using TCircuitKeys = TKeyRow<2>;
using TRoomKeys = TKeyRow<4>;

// A row of the rooms' join: a room with a building and a circuit of its numbers.
struct TRoomJoinRow
{
    const TBuildingKeys* Building;
    const TCircuitKeys* Circuit;
    const TRoomKeys* Room;
};

// A row of the radiators' join.
struct TRadiatorJoinRow
{
    TRoomJoinRow Parents;
    const TRoomKeys* Radiator;
};

// The numbers of buildings, circuits and rooms, and the rows of the rooms' join.
class TTreeKeys
{
public:
    // False when the numbers cannot be paired here (see ReadKeyRows). Raises EDatabaseError.
    bool Read(const QSqlDatabase& db)
    {
        // One read transaction over all reads of the tree's rows, kept by a statement left on its
        // first row: the numbers and the rows come from one state of the file, as from one join, and
        // SQLite does not take and check the file's lock again for every row read by rowid.
        FSnapshot = std::make_unique<environment::TSqliteRows>(db, QStringLiteral("select 1 from sqlite_master"));
        FSnapshot->Next();
        if (!ReadKeyRows(db, "Gebaeude", std::array<const char*, 1>{"GebaeudeNr"}, FBuildings) ||
            !ReadKeyRows(db, "Regelgruppe", std::array<const char*, 2>{"GebaeudeNr", "RegelgruppeNr"}, FCircuits) ||
            !ReadKeyRows(db, "Raum", std::array<const char*, 4>{"GebaeudeNr", "RegelgruppeNr", "RaumNr", "OrdnungsNummer"},
                         FRooms))
            return false;
        std::map<qint64, std::vector<const TBuildingKeys*>> buildings;
        for (const TBuildingKeys& b : FBuildings)
            if (b.Keys[kBuildingNumber])
                buildings[*b.Keys[kBuildingNumber]].push_back(&b);
        std::map<std::pair<qint64, qint64>, std::vector<const TCircuitKeys*>> circuits;
        for (const TCircuitKeys& c : FCircuits)
            if (c.Keys[kBuildingNumber] && c.Keys[kCircuitNumber])
                circuits[{*c.Keys[kBuildingNumber], *c.Keys[kCircuitNumber]}].push_back(&c);
        FJoined.clear();
        for (const TRoomKeys& r : FRooms) {
            if (!r.Keys[kBuildingNumber] || !r.Keys[kCircuitNumber])
                continue;
            const auto b = buildings.find(*r.Keys[kBuildingNumber]);
            const auto c = circuits.find({*r.Keys[kBuildingNumber], *r.Keys[kCircuitNumber]});
            if (b == buildings.end() || c == circuits.end())
                continue;
            for (const TBuildingKeys* building : b->second)
                for (const TCircuitKeys* circuit : c->second)
                    FJoined.push_back({building, circuit, &r});
        }
        return true;
    }

    // The rows of the rooms' join in its order.
    std::vector<TRoomJoinRow> RoomRows() const
    {
        std::vector<TRoomJoinRow> rows = FJoined;
        std::sort(rows.begin(), rows.end(), [](const TRoomJoinRow& a, const TRoomJoinRow& b) {
            return OrderOf(a.Room->Keys[kOrder], a) < OrderOf(b.Room->Keys[kOrder], b);
        });
        return rows;
    }

    // The rows of the radiators' join in its order; false as for Read.
    bool RadiatorRows(const QSqlDatabase& db, std::vector<TRadiatorJoinRow>& rows)
    {
        if (!ReadKeyRows(db, "Heizkoerper",
                         std::array<const char*, 4>{"GebaeudeNr", "RegelgruppenNr", "RaumNr", "OrdnungsNummer"}, FRadiators))
            return false;
        std::map<std::array<qint64, 3>, std::vector<const TRoomJoinRow*>> byRoom;
        for (const TRoomJoinRow& joined : FJoined) {
            const TRoomKeys& r = *joined.Room;
            if (r.Keys[kRoomNumber])
                byRoom[{*r.Keys[kBuildingNumber], *r.Keys[kCircuitNumber], *r.Keys[kRoomNumber]}].push_back(&joined);
        }
        rows.clear();
        for (const TRoomKeys& hk : FRadiators) {
            if (!hk.Keys[kBuildingNumber] || !hk.Keys[kCircuitNumber] || !hk.Keys[kRoomNumber])
                continue;
            const auto found = byRoom.find({*hk.Keys[kBuildingNumber], *hk.Keys[kCircuitNumber], *hk.Keys[kRoomNumber]});
            if (found != byRoom.end())
                for (const TRoomJoinRow* parents : found->second)
                    rows.push_back({*parents, &hk});
        }
        std::sort(rows.begin(), rows.end(), [](const TRadiatorJoinRow& a, const TRadiatorJoinRow& b) {
            const auto ka = OrderOf(a.Radiator->Keys[kOrder], a.Parents);
            const auto kb = OrderOf(b.Radiator->Keys[kOrder], b.Parents);
            return ka != kb ? ka < kb : a.Radiator->RowId < b.Radiator->RowId;
        });
        return true;
    }

private:
    // The sort key of a row: its OrdnungsNummer (Null first), then the order of SQLite's plan.
    static std::tuple<TJoinKey, qint64, qint64, TJoinKey, qint64> OrderOf(const TJoinKey& order, const TRoomJoinRow& row)
    {
        return {order, row.Building->RowId, row.Circuit->RowId, row.Room->Keys[kRoomNumber], row.Room->RowId};
    }

    std::unique_ptr<environment::TSqliteRows> FSnapshot;
    std::vector<TBuildingKeys> FBuildings;
    std::vector<TCircuitKeys> FCircuits;
    std::vector<TRoomKeys> FRooms;
    std::vector<TRoomKeys> FRadiators;
    std::vector<TRoomJoinRow> FJoined; // in the rooms' rowid order
};

// The statement that reads an object's own columns by rowid (select ... where rowid = ?1); empty
// when it cannot be prepared (a column missing from an old file), before anything was handed on.
std::unique_ptr<environment::TSqliteRows> OwnColumnsByRowId(const QSqlDatabase& db, const QString& sql)
{
    try {
        return std::make_unique<environment::TSqliteRows>(db, sql);
    } catch (const environment::EDatabaseError&) {
        return nullptr; // SQLite's join meets the same fault and reports it
    }
}

// Hands on the rows of a join that TTreeKeys put in order: the GUIDs of each row's objects and the
// object's own columns from own. Raises EDatabaseError when a row cannot be read.
template <class TJoinRow, class TGuidsOf, class TRowIdOf, class TRowHandler>
void HandKeyedRows(environment::TSqliteRows& own, const std::vector<TJoinRow>& rows, TGuidsOf guidsOf, TRowIdOf rowIdOf,
                   TRowHandler handle)
{
    std::vector<QVariant> guids;
    for (const TJoinRow& row : rows) {
        own.Rerun(1, rowIdOf(row));
        if (!own.Next())
            continue; // gone since its numbers were read: no longer in the join
        guidsOf(row, guids);
        handle(guids, static_cast<const environment::TRowValues&>(own), 0);
    }
}

// Rooms with their building and circuit; progress moves by one step a row. keys is nullptr when
// SQLite joins the rooms.
void LoadRooms(TModelVirProject& project, const QSqlDatabase& db, const TTreeKeys* keys, TProgressScope& progress,
               double& position, double step)
{
    TParentColumn<TModelVirBuilding> buildings(project.Buildings);
    TParentColumn<TModelVirCircuit> circuits(project.Circuits);
    const auto handle = [&](const std::vector<QVariant>& g, const TRowValues& row, int first) {
        position += step;
        progress.Set(static_cast<int>(position));
        bool okB = false, okC = false;
        buildings.Find(g[0], okB);
        auto* circuit = circuits.Find(g[1], okC);
        if (!okB || !okC || !circuit)
            return LogOrphan("Raum", g[2]);
        auto* room = FindOrFill<TModelVirRoom>(&project, project.Rooms, g[2], row, first, "Raum");
        if (!room)
            return;
        AppendOnce(circuit->Rooms(), room);
        room->Circuit = circuit;
        room->Position = circuit->Rooms().IndexOf(room) + 1;
    };
    const QString columns = TModelVirRoom::LoadColumns(QStringLiteral("R"));
    const auto own = keys ? OwnColumnsByRowId(db, QStringLiteral("select ") + columns +
                                                      QStringLiteral(" from Raum R where R.rowid = ?1"))
                          : nullptr;
    if (own) {
        try {
            HandKeyedRows(
                *own, keys->RoomRows(),
                [](const TRoomJoinRow& r, std::vector<QVariant>& g) { g = {r.Building->Guid, r.Circuit->Guid, r.Room->Guid}; },
                [](const TRoomJoinRow& r) { return r.Room->RowId; }, handle);
        } catch (const environment::EDatabaseError& e) {
            CalcLog(1, lkError, QStringLiteral("LoadObjectTree: Raum failed, sqlStr = ") + SqlFailureText(e));
        }
        return;
    }
    RunJoin(db, "Raum",
            QStringLiteral("select B.UUID, C.UUID, R.UUID, ") + columns +
                QStringLiteral(" from Gebaeude B, Regelgruppe C, Raum R where B.GebaeudeNr = C.GebaeudeNr and "
                               "B.GebaeudeNr = R.GebaeudeNr and R.RegelgruppeNr = C.RegelgruppeNr "
                               "order by R.OrdnungsNummer"),
            3, [&](const std::vector<QVariant>& g, const TRowValues& row) { handle(g, row, 3); });
}

// Radiators with building, circuit and room; progress as for the rooms. keys is nullptr when SQLite
// joins the radiators.
void LoadRadiators(TModelVirProject& project, const QSqlDatabase& db, TTreeKeys* keys, TProgressScope& progress,
                   double& position, double step)
{
    TParentColumn<TModelVirBuilding> buildings(project.Buildings);
    TParentColumn<TModelVirCircuit> circuits(project.Circuits);
    TParentColumn<TModelVirRoom> rooms(project.Rooms);
    const auto handle = [&](const std::vector<QVariant>& g, const TRowValues& row, int first) {
        position += step;
        progress.Set(static_cast<int>(position));
        bool okB = false, okC = false, okR = false;
        buildings.Find(g[0], okB);
        circuits.Find(g[1], okC);
        auto* room = rooms.Find(g[2], okR);
        if (!okB || !okC || !okR || !room)
            return LogOrphan("Heizkoerper", g[3]);
        auto* radiator = FindOrFill<TModelVirRadiator>(&project, project.Radiators, g[3], row, first, "Heizkoerper");
        if (!radiator)
            return;
        AppendOnce(room->Radiators(), radiator);
        radiator->Room = room;
        radiator->Position = room->Radiators().IndexOf(radiator) + 1;
    };
    const QString columns = TModelVirRadiator::LoadColumns(QStringLiteral("HK"));
    std::vector<TRadiatorJoinRow> rows;
    std::unique_ptr<environment::TSqliteRows> own;
    try {
        if (keys && keys->RadiatorRows(db, rows))
            own = OwnColumnsByRowId(db, QStringLiteral("select ") + columns +
                                            QStringLiteral(" from Heizkoerper HK where HK.rowid = ?1"));
    } catch (const environment::EDatabaseError&) {
        // SQLite's join meets the same fault and reports it
    }
    if (own) {
        try {
            HandKeyedRows(
                *own, rows,
                [](const TRadiatorJoinRow& r, std::vector<QVariant>& g) {
                    g = {r.Parents.Building->Guid, r.Parents.Circuit->Guid, r.Parents.Room->Guid, r.Radiator->Guid};
                },
                [](const TRadiatorJoinRow& r) { return r.Radiator->RowId; }, handle);
        } catch (const environment::EDatabaseError& e) {
            CalcLog(1, lkError, QStringLiteral("LoadObjectTree: Heizkoerper failed, sqlStr = ") + SqlFailureText(e));
        }
        return;
    }
    RunJoin(db, "Heizkoerper",
            QStringLiteral("select B.UUID, C.UUID, R.UUID, HK.UUID, ") + columns +
                QStringLiteral(" from Gebaeude B, Regelgruppe C, Raum R, Heizkoerper HK where B.GebaeudeNr = C.GebaeudeNr "
                               "and B.GebaeudeNr = R.GebaeudeNr and B.GebaeudeNr = HK.GebaeudeNr and "
                               "C.RegelgruppeNr = HK.RegelgruppenNr and R.RegelgruppeNr = HK.RegelgruppenNr and "
                               "R.RaumNr = HK.RaumNr order by HK.OrdnungsNummer"),
            4, [&](const std::vector<QVariant>& g, const TRowValues& row) { handle(g, row, 4); });
}

// The numbers of the tree's tables, when they can be paired here; nullptr leaves the joins to SQLite.
std::unique_ptr<TTreeKeys> ReadTreeKeys(const QSqlDatabase& db)
{
    auto keys = std::make_unique<TTreeKeys>();
    try {
        if (keys->Read(db))
            return keys;
    } catch (const environment::EDatabaseError&) {
        // a table missing from an old file: SQLite's join reports it
    }
    return nullptr;
}

} // namespace

void TModelVirProject::LoadJoinedObjects(TProgressScope& progress)
{
    const QSqlDatabase db = Database();
    RunJoin(db, "Gebaeude", QStringLiteral("select UUID from Gebaeude order by OrdnungsNummer"), 1,
            [this](const std::vector<QVariant>& g, const TRowValues&) { FindOrLoad<TModelVirBuilding>(this, Buildings, g[0], "Gebaeude"); });
    LoadCircuits(*this, db);
    progress.Set(10);
    LoadBuildingChildren<TModelVirPlant>(*this, db, "Anlage", "GebaeudeNr", Plants, &TModelVirBuilding::Plants);
    LoadBuildingChildren<TModelVirSanierung>(*this, db, "Sanierungvorgaben", "GebID", RenovationPresets,
                                             &TModelVirBuilding::RenovationPresets);
    progress.Set(15);

    // The progress of the two long steps is sized by the rows of their tables (one statement).
    const std::array<int, 2> rowCounts = CountTableRows(db, std::array<const char*, 2>{"Raum", "Heizkoerper"});
    double position = progress.Position();
    const std::unique_ptr<TTreeKeys> keys = ReadTreeKeys(db);
    LoadRooms(*this, db, keys.get(), progress, position, 50.0 / std::max(rowCounts[0], 1));
    LoadRadiators(*this, db, keys.get(), progress, position, 40.0 / std::max(rowCounts[1], 1));
    // Each circuit's edit mark and last outcome, once its rooms and radiators are in place.
    RunJoin(db, "Regelgruppe", QStringLiteral("select UUID, Neuberechnen, Berechnungsstand from Regelgruppe"), 3,
            [this](const std::vector<QVariant>& g, const TRowValues&) {
                const std::optional<TGuid> guid = TGuid::Parse(g[0].toString());
                if (auto* circuit = guid ? static_cast<TModelVirCircuit*>(Circuits.FindByGuid(*guid)) : nullptr)
                    circuit->RestoreStoredOutcome(SafeVarToBool(g[1]), g[2].toString());
            });
}

void TModelVirProject::CloseDatabase()
{
    FConnection.reset();
    FInUse.reset();
    if (environment::SharedIniReadInteger(QStringLiteral("Made_Backup"), QStringLiteral("Periode"), -1,
                                          environment::QNIniPath()) == 1)
        BackupFile(FFileName);
}

bool TModelVirProject::SwitchToCopy(const QString& fileName, std::unique_ptr<environment::TInUseMark> mark)
{
    CloseDatabase();
    FFileName = fileName;
    OpenDatabase(std::move(mark));
    return IsOpen();
}

QString TModelVirProject::BackupFileName(const QDateTime& time, const QString& path)
{
    const QChar blank(QLatin1Char(' '));
    return QStringLiteral("%1.%2.%3_%4UHR%5_%6")
        .arg(time.date().year())
        .arg(time.date().month(), 2, 10, blank)
        .arg(time.date().day(), 2, 10, blank)
        .arg(time.time().hour(), 2, 10, blank)
        .arg(time.time().minute(), 2, 10, blank)
        .arg(QFileInfo(path).fileName());
}

bool TModelVirProject::BackupFile(const QString& path)
{
    const QString targetName = BackupFileName(QDateTime::currentDateTime(), path);
    const QString backupDir = environment::Path().BackupDir;
    if (backupDir.isEmpty() || !QDir().mkpath(backupDir) || !QFileInfo::exists(path))
        return false;
    return environment::ShellCopyFiles(path, QDir(backupDir).filePath(targetName));
}

namespace {
// The new value holds while the element rows are rewritten, so that the rooms' heat loads use it;
// when the rewrite fails the old value stands again.
void SetSiteTemperature(TModelVirProject& project, double& field, double value)
{
    const double previous = field;
    const bool rewrite = environment::FloatsDiffer(value, previous) && value >= -40.0 && value <= 20.0;
    field = value;
    IElementDataBinding* binding = rewrite ? ElementDataBinding() : nullptr;
    if (!binding)
        return;
    try {
        binding->SetAngrenzTemperaturen(project, project.DesignOutdoorTemperature(), project.AnnualMeanTemperature());
    } catch (...) {
        field = previous;
        throw;
    }
}
} // namespace

void TModelVirProject::SetDesignOutdoorTemperature(double value)
{
    SetSiteTemperature(*this, FDesignOutdoorTemperature, value);
}

void TModelVirProject::SetAnnualMeanTemperature(double value)
{
    SetSiteTemperature(*this, FAnnualMeanTemperature, value);
}

bool TModelVirProject::IsProjectVersionAtLeast(const QString& version) const
{
    const QString word = environment::GetText(txtVersionWord);
    const int at = word.isEmpty() ? -1 : ProgramVersion.lastIndexOf(word);
    const QString stored = at < 0 ? ProgramVersion : ProgramVersion.mid(at + word.size());
    return VersionParts(stored) >= VersionParts(version);
}

void TModelVirProject::ApplySimpleEntryDefaults()
{
    bool changed = false;
    if (FDesignOutdoorTemperature == 0.0) {
        SetDesignOutdoorTemperature(-12.0);
        changed = true;
    }
    if (FAnnualMeanTemperature == 0.0) {
        FAnnualMeanTemperature = 4.0;
        changed = true;
    }
    if (PowerFactor == 0) {
        PowerFactor = 70;
        changed = true;
    }
    if (changed)
        SaveOrRestore(*this, true); // refused (told): as the file holds it
    for (TModelVirCore* building : Buildings)
        static_cast<TModelVirBuilding*>(building)->ApplySimpleEntryDefaults();
    DeriveLoadsFromRadiators();
}

void TModelVirProject::DeriveLoadsFromRadiators()
{
    for (TModelVirCore* building : Buildings)
        static_cast<TModelVirBuilding*>(building)->DeriveLoadsFromRadiators();
}

TModelVirBuilding* TModelVirProject::FindBuilding(const TGuid& guid) const
{
    return static_cast<TModelVirBuilding*>(Buildings.FindByGuid(guid));
}

TModelVirCircuit* TModelVirProject::FindCircuit(const TGuid& guid) const
{
    return static_cast<TModelVirCircuit*>(Circuits.FindByGuid(guid));
}

TModelVirPlant* TModelVirProject::FindPlant(const TGuid& guid) const
{
    return static_cast<TModelVirPlant*>(Plants.FindByGuid(guid));
}

TModelVirRoom* TModelVirProject::FindRoom(const TGuid& guid) const
{
    return static_cast<TModelVirRoom*>(Rooms.FindByGuid(guid));
}

TModelVirRadiator* TModelVirProject::FindRadiator(const TGuid& guid) const
{
    return static_cast<TModelVirRadiator*>(Radiators.FindByGuid(guid));
}

TModelVirSanierung* TModelVirProject::FindRenovationPreset(const TGuid& guid) const
{
    return static_cast<TModelVirSanierung*>(RenovationPresets.FindByGuid(guid));
}

void TModelVirProject::ConnectProductCatalogue()
{
    const QString file = environment::Path().ProgrammdatenDir + QStringLiteral("ProduktKatalog.mdb");
    if (!CatalogueConnection)
        CatalogueConnection = environment::OpenJetDatabase(file, true);
    if (!CatalogueConnection2)
        CatalogueConnection2 = environment::OpenJetDatabase(file, true);
}

void TModelVirProject::SaveChildren()
{
    // The first row that was not written ends it: it was told where it failed, and every further
    // one would be told again.
    for (TModelVirCore* building : Buildings)
        if (!building->Save(true))
            return;
}

TSqlColumns TModelVirProject::RowColumns() const
{
    return {{"Projektbezeichnung", Name},
            {"ProjektAdrID", FOwner->Number},
            {"Normaussentemperatur", FDesignOutdoorTemperature},
            {"JahresmittelAussentemp", FAnnualMeanTemperature},
            {"KlimaOrt", ClimateLocation},
            {"Sachbearbeiter", Clerk},
            {"KlimaOrt_ID", ClimateLocationId},
            {"Programmversion", ProgramVersion},
            {"Erfassung", SqlBool(SimpleEntry)},
            {"PowerFaktor", PowerFactor}};
}

bool TModelVirProject::Save(bool)
{
    LastChange = NowWholeSeconds();
    ProgramVersion = QStringLiteral("Virelto Version ") + environment::ProgramVersion();
    TSqlColumns columns = RowColumns();
    columns.push_back({"LastChange", LastChange});
    return TryUpdateRow("Projekt.Save", Database(), "Projekt", columns, {"UUID", SqlGuid(GetGuid())});
}

void TModelVirProject::ChangeStoredGuid(const TGuid& guid)
{
    if (guid == GetGuid())
        return;
    ExecSql(Database(), QStringLiteral("update Projekt set UUID = :New where UUID = :Old"),
            {{"New", SqlGuid(guid)}, {"Old", SqlGuid(GetGuid())}});
    SetGuid(guid);
}

bool TModelVirProject::Insert()
{
    FOwner->NewIdentity();
    if (!FOwner->Insert())
        return false;
    TSqlColumns columns = RowColumns();
    columns.push_back({"ErstelltAm", NowWholeSeconds()});
    return TryInsertRow("Projekt.Insert", Database(), "Projekt", columns, {"UUID", SqlGuid(GetGuid())});
}

unsigned char TModelVirProject::Check()
{
    TModelVirCore::Check();
    if (FDesignOutdoorTemperature >= 0.0) {
        State = stError;
        LastMessageText = environment::GetText(txtNoOutdoorShort);
        Messages().Add(TMeldung::Create(environment::GetText(txtNoOutdoorMessage), mkFehler));
    }
    return State;
}

void TModelVirProject::NewIdentity()
{
    TModelVirCore::NewIdentity();
    Name = QFileInfo(FFileName).completeBaseName();
    FDesignOutdoorTemperature = 0.0;
    FAnnualMeanTemperature = 0.0;
    ClimateLocationId = 0;
    ClimateLocation.clear();
    Clerk.clear();
    LastChange = 0.0;
    SimpleEntry = false;
    PowerFactor = 100;
    FOwner->NewIdentity();
}

QString UniqueProjectFileName(const QString& name)
{
    const QDir folder(environment::Path().ProjektdatenDir);
    QString candidate = folder.filePath(name + ProjectExtension);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = folder.filePath(name + QStringLiteral("(%1)").arg(n) + ProjectExtension);
    return candidate;
}

bool CheckProjectPathLength(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (absolute.toUtf8().size() <= MaxProjectPathBytes)
        return true;
    CalcLog(1, lkError, QStringLiteral("Pfad zu lang: ") + absolute);
    environment::ShowErrorBox(environment::FormatText(environment::GetText(txtPathTooLong), absolute,
                                                      QString::number(MaxProjectPathBytes), {}));
    return false;
}

int CopyTemplateTo(const QString& freeName)
{
    // A new file of the user's, whatever the template's own permissions.
    return environment::CopyToNewFile(TemplateFile(), freeName);
}

bool CreateProjectFile(const QString& path)
{
    SetCurrentProject(nullptr);
    if (!CheckProjectPathLength(path))
        return false;
    // The new file takes the name by the rule every new project file follows: built under a working
    // name and renamed when complete, never over a file in use, and marked in use from then on; a
    // failed copy leaves what stood at the name as it was.
    const environment::TProjectFileTarget target(path);
    std::unique_ptr<environment::TInUseMark> mark;
    QString failure;
    if (target.MayReplace(&failure)) {
        environment::TWorkingFile working(QFileInfo(target.Path()).absolutePath(), QStringLiteral(".new-"));
        if (!working.IsValid())
            failure = working.Error();
        else if (const int error = CopyTemplateTo(working.Name()); error != 0)
            failure = environment::FileErrorCause(error, QFileInfo(target.Path()).absolutePath(), environment::TFileAccess::Write);
        else
            target.Finish(working, &failure, &mark);
    }
    if (!mark) {
        CalcLog(1, lkError, QStringLiteral("Projektdatei konnte nicht angelegt werden: ") + failure);
        environment::ShowErrorBox(environment::FormatText(environment::GetText(txtCreateFailed), path, {}, {}) +
                                  QStringLiteral("\n\n") + failure);
        return false;
    }
    SetCurrentProject(std::make_unique<TModelVirProject>(path));
    TModelVirProject* project = CurrentProject();
    project->OpenDatabase(std::move(mark));
    if (!project->IsOpen()) {
        // A fresh copy of the template is never refused; it could not be opened at all.
        environment::ShowErrorBox(environment::FormatText(environment::GetText(txtCreateFailed), path, {}, {}));
        return false;
    }
    project->NewIdentity();
    if (!project->Insert())
        return false;
    if (IElementDataBinding* binding = ElementDataBinding())
        binding->LoadBauteilKatalog(*project);
    project->LoadObjectTree();
    return true;
}

} // namespace calc
