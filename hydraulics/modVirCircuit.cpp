#include "modVirCircuit.h"

#include "CalcContext.h"
#include "CalcEnvironment.h"
#include "CalcMessages.h"
#include "CalcSql.h"
#include "FlowLimit.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "Numbers.h"
#include "ToolsCalc.h"
#include "logger.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

using environment::lkError;
using environment::lkInfo;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

// Text numbers of circuits.
constexpr int txtRadiatorResized = 6418;
constexpr int txtRecalcNeeded = 5707;
constexpr int txtLengthMissingShort = 5661, txtLengthMissing = 5662;
constexpr int txtLengthShortShort = 5663, txtLengthShort = 5664;
constexpr int txtLengthLongShort = 5665, txtLengthLong = 5666;
constexpr int txtOverflowShort = 5667, txtOverflow = 5668;
constexpr int txtDdrMissingShort = 5669, txtDdrMissing = 5670;
constexpr int txtDdrRangeShort = 5671, txtDdrRange = 5672;
constexpr int txtPumpNameMissing = 5673;
constexpr int txtFlowOutsidePlant = 5676;
constexpr int txtAbovePlantMax = 5996, txtBelowPlantMin = 5997;
constexpr int txtHeatMeterFlow = 6215;

// Pages of the circuit view that a message opens.
constexpr int pageGeneral = 1, pageInstallation = 2, pageFittings = 3;

// Plant type whose circuits have a differential-pressure controller instead of a pump.
constexpr unsigned char plantWithoutCircuitPumps = 3;

TModelVirRoom* RoomAt(const TModelVirCoreList& rooms, int position)
{
    return static_cast<TModelVirRoom*>(rooms.GetItem(position));
}

// Rooms whose radiators take part in the circuit's order.
bool Contributes(const TModelVirRoom* room)
{
    return room && room->Beheizt && room->Radiators().Count() > 0;
}

// Whether the radiator's size is given for its type: a field the user emptied (0, no panel type) or
// a radiator of its own kind without a rated output has no size to compare.
bool SizeKnown(const TModelVirRadiator& r)
{
    switch (r.RadiatorType) {
    case rtCast:
    case rtSteel: return r.Hoehe > 0 && r.Tiefe > 0 && r.Gliedanzahl > 0;
    case rtPanel: return r.Hoehe > 0 && r.Breite > 0 && !r.PlattenArt.trimmed().isEmpty();
    case rtAUK: return r.Hoehe > 0 && r.Breite > 0 && r.NormLeistung75_65_20 >= 1.0;
    default: return r.NormLeistung75_65_20 >= 1.0;
    }
}

// Two radiators of the same type and size. A convector and a radiator of its own kind are sized by
// their rated output too (whole watts, as the pages show it).
bool SameSize(const TModelVirRadiator& a, const TModelVirRadiator& b)
{
    if (a.RadiatorType != b.RadiatorType)
        return false;
    const auto watts = [](const TModelVirRadiator& r) { return environment::Round(r.NormLeistung75_65_20); };
    switch (a.RadiatorType) {
    case rtCast:
    case rtSteel: return a.Hoehe == b.Hoehe && a.Tiefe == b.Tiefe && a.Gliedanzahl == b.Gliedanzahl;
    case rtPanel: return a.Hoehe == b.Hoehe && a.Breite == b.Breite && a.PlattenArt.trimmed() == b.PlattenArt.trimmed();
    case rtAUK:
        return a.Hoehe == b.Hoehe && a.Breite == b.Breite && a.PlattenArt.trimmed() == b.PlattenArt.trimmed() &&
               watts(a) == watts(b);
    default: return watts(a) == watts(b);
    }
}

} // namespace

TModelVirCircuit::TModelVirCircuit(TModelVirProject* project) : TModelVirCore(project)
{
    JoinProjectList(&TModelVirProject::Circuits);
}

int TModelVirCircuit::BuildingPosition() const
{
    return Building ? Building->Circuits().IndexOf(this) + 1 : 0;
}

// --- identity and copies --------------------------------------------------------------------------

void TModelVirCircuit::AddToBuilding(TModelVirBuilding* building)
{
    NewIdentity();
    Building = building;
    building->Circuits().Add(this);
    MakeUniqueName(building->Circuits(), environment::GetText(txtCircuit));
    NextCircuitNumber();
    SetGuid(TGuid::NewGuid());
    for (TModelVirCore* o : building->Plants()) {
        const bool withoutPump = static_cast<TModelVirPlant*>(o)->AnlageTyp == plantWithoutCircuitPumps;
        HasPump = !withoutPump;
        HasDDR = withoutPump;
    }
}

TModelVirCircuit* TModelVirCircuit::CreateCopy(const TModelVirCircuit& source)
{
    auto* copy = source.Project->NewOwned<TModelVirCircuit>();
    copy->AssignCircuit(source);
    copy->NextCircuitNumber();
    return copy;
}

void TModelVirCircuit::AssignCircuit(const TModelVirCircuit& source)
{
    Assign(source);
    PumpControlledFrom = source.PumpControlledFrom;
    PumpControlledTo = source.PumpControlledTo;
    VorlaufTemperatur = source.VorlaufTemperatur;
    RuecklaufTemperatur = source.RuecklaufTemperatur;
    Volumenstrom = source.Volumenstrom;
    MaxLaenge = source.MaxLaenge;
    HasPump = source.HasPump;
    HasDDR = source.HasDDR;
    HasOverflowValve = source.HasOverflowValve;
    IsTempControlled = source.IsTempControlled;
    HasHeatGenerator = source.HasHeatGenerator;
    IsVorlTemp = source.IsVorlTemp;
    VorlTemp = source.VorlTemp;
    IsPumpReplaceable = source.IsPumpReplaceable;
    IsProduced = source.IsProduced;
    DBName = source.DBName;
    PumpName = source.PumpName;
    CountSteps = source.CountSteps;
    IsPumpControlled = source.IsPumpControlled;
    DisplayUnitControlledPump = source.DisplayUnitControlledPump;
    Foerderhoehe = source.Foerderhoehe;
    HerstellerID = source.HerstellerID;
    HerstellerName = source.HerstellerName;
    EnergieLabel = source.EnergieLabel;
    Nennweite = source.Nennweite;
    MaxVolumenstrom = source.MaxVolumenstrom;
    MinFoerdehoehe = source.MinFoerdehoehe;
    MaxFoerdehoehe = source.MaxFoerdehoehe;
    ImageName = source.ImageName;
    WorkingPointOverflowValve = source.WorkingPointOverflowValve;
    DisplayUnitOverflowValve = source.DisplayUnitOverflowValve;
    DDRRangeFrom = source.DDRRangeFrom;
    DDRRangeTo = source.DDRRangeTo;
    NewDDRIfNecessary = source.NewDDRIfNecessary;
    SonderEinb = source.SonderEinb;
    ZusDrVerl = source.ZusDrVerl;
    IsSEBEinmalig = source.IsSEBEinmalig;
    QuotMin = source.QuotMin;
    QuotMax = source.QuotMax;
    QuotAverage = source.QuotAverage;
    TargetQuotient = source.TargetQuotient;
    UniformSizing = source.UniformSizing;
    TotalHeatLoad = source.TotalHeatLoad;
    TotalFloorArea = source.TotalFloorArea;
    SpecificHeatLoad = source.SpecificHeatLoad;
    PumpStage = source.PumpStage;
    HeatMeterWarningArmed = source.HeatMeterWarningArmed;
    HeatMeterVolumeFlow = source.HeatMeterVolumeFlow;
    ResizeRadiators = false;
    SpreadLimited = false;
    MaxQuotientRadiator = nullptr;
    ReferenceRadiator = nullptr;
    WorstRadiator = nullptr;
}

int TModelVirCircuit::NextCircuitNumber()
{
    const QVariant next = ScalarSql(Project->Database(), QStringLiteral("select max(RegelgruppeNr) + 1 from Regelgruppe"));
    Number = next.isNull() ? 1 : SafeVarToInt(next);
    return Number;
}

void TModelVirCircuit::CopySpecialFittings(const TModelVirCircuit& source, const TModelVirCircuit& target)
{
    CalcLog(4, lkInfo, QStringLiteral("Action: Kopiere Sondereinbauten"));
    ExecSql(target.Project->Database(),
            QStringLiteral("INSERT INTO Sondereinbauten (GebID, CircuitID, Typ, DeltaP, KvWert, WMZ, SprachID) SELECT "
                           ":TargetBuilding, :TargetCircuit, Typ, DeltaP, KvWert, WMZ, SprachID FROM Sondereinbauten "
                           "WHERE GebID = :SourceBuilding and CircuitID = :SourceCircuit"),
            {{"TargetBuilding", target.Building ? target.Building->Number : 0},
             {"TargetCircuit", target.Number},
             {"SourceBuilding", source.Building ? source.Building->Number : 0},
             {"SourceCircuit", source.Number}});
}

void TModelVirCircuit::CopyPumpCurves(const TModelVirCircuit& source, const TModelVirCircuit& target)
{
    const QSqlDatabase db = target.Project->Database();
    CalcLog(4, lkInfo, QStringLiteral("Action: Kopiere Kennlinien"));
    ExecSql(db,
            QStringLiteral("INSERT INTO Kennlinien (CircuitUUID, Fest, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, Stufe6, "
                           "Stufe7, Stufe8, Volumenstrom) SELECT :Target, Fest, Stufe1, Stufe2, Stufe3, Stufe4, Stufe5, "
                           "Stufe6, Stufe7, Stufe8, Volumenstrom FROM Kennlinien WHERE CircuitUUID = :Source"),
            {{"Target", SqlGuid(target.GetGuid())}, {"Source", SqlGuid(source.GetGuid())}});
    CalcLog(4, lkInfo, QStringLiteral("Action: Kopiere Daten aus der Tabelle KennlinienNamen"));
    // The target's own header row, written as it was inserted, gives way to the source's: one row each.
    ExecSql(db, QStringLiteral("DELETE FROM KennlinienNamen WHERE CircuitUUID = :Target"), {{"Target", SqlGuid(target.GetGuid())}});
    ExecSql(db,
            QStringLiteral("INSERT INTO KennlinienNamen (CircuitUUID, Fest, KennName, Modif, HerstellerID, HerstellerName, "
                           "EnergieLabel, Nennweite, MaxVolumenstrom, MinFoerdehoehe, MaxFoerdehoehe, ImageName) SELECT "
                           ":Target, Fest, KennName, Modif, HerstellerID, HerstellerName, EnergieLabel, Nennweite, "
                           "MaxVolumenstrom, MinFoerdehoehe, MaxFoerdehoehe, ImageName FROM KennlinienNamen "
                           "WHERE CircuitUUID = :Source"),
            {{"Target", SqlGuid(target.GetGuid())}, {"Source", SqlGuid(source.GetGuid())}});
}

bool TModelVirCircuit::AddSpecialDevice(const QString& typ, bool isWmz, int sprachId, double kvWert)
{
    try {
        ExecSql(Project->Database(),
                QStringLiteral("INSERT INTO Sondereinbauten (GebID, CircuitID, Typ, KvWert, WMZ, SprachID) VALUES "
                               "(:GebID, :CircuitID, :Typ, :KvWert, :WMZ, :SprachID)"),
                {{"GebID", Building ? Building->Number : 0},
                 {"CircuitID", Number},
                 {"Typ", typ},
                 {"KvWert", kvWert},
                 {"WMZ", SqlBool(isWmz)},
                 {"SprachID", sprachId}});
        return true;
    } catch (const environment::EDatabaseError& e) {
        CalcLog(1, lkError, QStringLiteral("Fehler beim Speichern in die Tabelle Sondereinbauten: ") + SqlFailureText(e));
        return false;
    }
}

void TModelVirCircuit::MoveRoomsToBuilding(int oldBuildingNumber)
{
    const bool moved = Building && oldBuildingNumber != Building->Number;
    if (moved) {
        // Special fittings are keyed by building and circuit number: they follow the circuit.
        try {
            ExecSql(Project->Database(),
                    QStringLiteral("update Sondereinbauten set GebID = :NewBuilding where GebID = :OldBuilding and "
                                   "CircuitID = :CircuitID"),
                    {{"NewBuilding", Building->Number}, {"OldBuilding", oldBuildingNumber}, {"CircuitID", Number}});
        } catch (const environment::EDatabaseError& e) {
            LogWriteFailure("Circuit.MoveRoomsToBuilding", e);
        }
    }
    for (TModelVirCore* o : FRooms) {
        auto* room = static_cast<TModelVirRoom*>(o);
        if (moved) {
            const int oldRoomNumber = room->Number;
            room->NextRoomNumber(*Building);
            room->MoveBauteile(oldBuildingNumber, oldRoomNumber);
        }
        room->SaveChildren();
        if (!room->Save(true))
            return; // told once, where it failed
    }
}

// --- persistence ---------------------------------------------------------------------------------

namespace {

// Columns of the circuit's own row (Regelgruppe), of its installation row (CircuitInstallation) and of
// its pump header (KennlinienNamen), each in the order its fill reads them.
constexpr const char* GroupLoadColumns[] = {"lfdNr", "KurzBezeichnung", "VorlaufTemperatur", "Ruecklauftemperatur",
                                            "RegelgruppeNr"};
constexpr const char* InstallationLoadColumns[] = {
    "MaxLaenge", "HasPump", "HasDDR", "HasOverflowValve", "IsTempControlled", "HasHeatGenerator",
    "IsPumpReplaceable", "CountSteps", "IsPumpControlled", "PumpControlledFrom", "PumpControlledTo",
    "DisplayUnitControlledPump", "WorkingPointOverflowValve", "DisplayUnitOverflowValve", "DDRRangeFrom",
    "DDRRangeTo", "NewDDRIfNecessary", "SonderEinb", "IsProduced", "DBName", "PumpName", "IsVorlTemp", "VorlTemp",
    "ZusDrVerl", "Volumenstrom", "IsSEBEinmalig", "Foerderhoehe"};
constexpr const char* PumpHeaderLoadColumns[] = {"HerstellerID", "HerstellerName", "EnergieLabel", "Nennweite",
                                                 "MaxVolumenstrom", "MinFoerdehoehe", "MaxFoerdehoehe", "ImageName",
                                                 "KennName"};

// A GUID text as the UUID columns (COLLATE NOCASE) compare it: ASCII letters folded, nothing else.
QString NoCaseKey(const QString& text)
{
    QString key = text;
    for (QChar& c : key)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return key;
}

} // namespace

QString TModelVirCircuit::LoadColumns(const QString& groupAlias, const QString& installationAlias)
{
    return QualifiedColumns(GroupLoadColumns, groupAlias) + QStringLiteral(", ")
        + QualifiedColumns(InstallationLoadColumns, installationAlias);
}

void TModelVirCircuit::FillGroup(const TGuid& guid, const TValueAt& v)
{
    SetGuid(guid);
    RunningNumber = SafeVarToInt(v(0));
    Name = v(1).toString();
    VorlaufTemperatur = SafeVarToFloat(v(2));
    RuecklaufTemperatur = SafeVarToFloat(v(3));
    Number = SafeVarToInt(v(4));
}

void TModelVirCircuit::FillInstallation(const TValueAt& v)
{
    MaxLaenge = SafeVarToInt(v(0));
    HasPump = SafeVarToBool(v(1));
    HasDDR = SafeVarToBool(v(2));
    HasOverflowValve = SafeVarToBool(v(3));
    IsTempControlled = SafeVarToBool(v(4));
    HasHeatGenerator = SafeVarToBool(v(5));
    IsPumpReplaceable = SafeVarToBool(v(6));
    CountSteps = SafeVarToInt(v(7));
    IsPumpControlled = SafeVarToBool(v(8));
    PumpControlledFrom = SafeVarToFloat(v(9));
    PumpControlledTo = SafeVarToFloat(v(10));
    DisplayUnitControlledPump = PressureUnitFromText(v(11).toString());
    WorkingPointOverflowValve = SafeVarToFloat(v(12));
    DisplayUnitOverflowValve = PressureUnitFromText(v(13).toString());
    DDRRangeFrom = SafeVarToFloat(v(14));
    DDRRangeTo = SafeVarToFloat(v(15));
    NewDDRIfNecessary = SafeVarToBool(v(16));
    SonderEinb = SafeVarToFloat(v(17));
    IsProduced = SafeVarToBool(v(18));
    DBName = v(19).toString();
    PumpName = v(20).toString();
    IsVorlTemp = SafeVarToBool(v(21));
    VorlTemp = SafeVarToInt(v(22));
    ZusDrVerl = SafeVarToFloat(v(23));
    Volumenstrom = SafeVarToFloat(v(24));
    IsSEBEinmalig = SafeVarToBool(v(25));
    Foerderhoehe = SafeVarToFloat(v(26));
}

void TModelVirCircuit::FillPumpHeader(const TValueAt& v)
{
    HerstellerID = SafeVarToInt(v(0));
    HerstellerName = v(1).toString();
    EnergieLabel = v(2).toString();
    Nennweite = v(3).toString();
    MaxVolumenstrom = SafeVarToFloat(v(4));
    MinFoerdehoehe = SafeVarToFloat(v(5));
    MaxFoerdehoehe = SafeVarToFloat(v(6));
    ImageName = v(7).toString();
    // Save writes the pump's name into both rows. A file whose installation row lacks it (one written
    // elsewhere, or an example of earlier versions) takes the header's, so that a save keeps it.
    if (PumpName.isEmpty())
        PumpName = v(8).toString();
}

void TModelVirCircuit::FinishLoad()
{
    if (DisplayUnitControlledPump == puNone)
        DisplayUnitControlledPump = puMbar;
    if (DisplayUnitOverflowValve == puNone)
        DisplayUnitOverflowValve = puMbar;
    HeatMeterWarningArmed = true;
    HeatMeterVolumeFlow = Volumenstrom;
}

bool TModelVirCircuit::LoadByGuid(const TGuid& guid)
{
    // Kept statements read on SQLite's own interface: a circuit is loaded after each insert, and an
    // import inserts many.
    const QSqlDatabase db = Project->Database();
    static const QString groupSql = QStringLiteral("select ") + QualifiedColumns(GroupLoadColumns, QString())
                                    + QStringLiteral(" from Regelgruppe where UUID = :UUID");
    bool found = false;
    ForEachRow(db, groupSql, {{"UUID", SqlGuid(guid)}}, [&](const environment::TRowValues& row) {
        found = true;
        FillGroup(guid, [&](int i) { return row.Value(i); });
    });
    // Without its row the circuit stays as it is; no installation row is made up for it.
    if (!found)
        return true;
    try {
        static const QString installationSql = QStringLiteral("select ") + QualifiedColumns(InstallationLoadColumns, QString())
                                               + QStringLiteral(" from CircuitInstallation where UUID = :UUID");
        bool installed = false;
        ForEachRow(db, installationSql, {{"UUID", SqlGuid(GetGuid())}}, [&](const environment::TRowValues& row) {
            if (!installed)
                FillInstallation([&](int i) { return row.Value(i); });
            installed = true;
        });
        if (!installed) {
            CalcLog(2, lkError, QStringLiteral("CircuitInstallation Eintrag fehlt für %1 (%2) --> eingefügt")
                                    .arg(Name, GetGuid().ToString()));
            InsertInstallation();
        }
    } catch (const environment::EDatabaseError& e) {
        CalcLog(1, lkError, SqlFailureText(e));
    }
    static const QString pumpSql = QStringLiteral("select ") + QualifiedColumns(PumpHeaderLoadColumns, QString())
                                   + QStringLiteral(" from KennlinienNamen where (CircuitUUID = :UUID) and (Fest = :Fest)");
    bool header = false;
    ForEachRow(db, pumpSql, {{"UUID", SqlGuid(guid)}, {"Fest", SqlBool(IsPumpControlled)}},
               [&](const environment::TRowValues& row) {
                   if (!header)
                       FillPumpHeader([&](int i) { return row.Value(i); });
                   header = true;
               });
    FinishLoad();
    return true;
}

void TModelVirCircuit::FillFromRow(const TGuid& guid, const environment::TRowValues& row, int first,
                                   const TPumpHeaders& headers)
{
    FillGroup(guid, [&](int i) { return row.Value(first + i); });
    const int installation = first + static_cast<int>(std::size(GroupLoadColumns));
    FillInstallation([&](int i) { return row.Value(installation + i); });
    if (const environment::TRow* header = headers.Find(guid, IsPumpControlled))
        FillPumpHeader([&](int i) { return header->at(static_cast<size_t>(i)); });
    FinishLoad();
}

TPumpHeaders::TPumpHeaders(const QSqlDatabase& db)
{
    // "Fest = -1" and "Fest = 0" are computed by SQLite, so that a stored value matches exactly when
    // the lookup by bound value would match it; rows in file order, the first of each key counts.
    QSqlQuery q = ExecSql(db, QStringLiteral("select CircuitUUID, Fest = -1, Fest = 0, ")
                                  + QualifiedColumns(PumpHeaderLoadColumns, QString())
                                  + QStringLiteral(" from KennlinienNamen order by rowid"));
    const int columns = static_cast<int>(std::size(PumpHeaderLoadColumns));
    while (q.next()) {
        const QVariant uuid = q.value(0);
        // A UUID stored as a number or a blob never equals the GUID text of a circuit.
        if (uuid.metaType().id() != QMetaType::QString)
            continue;
        const QString key = NoCaseKey(uuid.toString());
        for (const bool fest : {true, false}) {
            if (SafeVarToInt(q.value(fest ? 1 : 2)) != 1)
                continue;
            auto& slot = fest ? FFestTrue : FFestFalse;
            if (slot.contains(key))
                continue;
            environment::TRow values;
            values.reserve(static_cast<size_t>(columns));
            for (int i = 0; i < columns; ++i)
                values.push_back(q.value(3 + i));
            slot.insert(key, std::move(values));
        }
    }
}

const environment::TRow* TPumpHeaders::Find(const TGuid& circuit, bool fest) const
{
    const auto& slot = fest ? FFestTrue : FFestFalse;
    const auto found = slot.constFind(NoCaseKey(SqlGuid(circuit).toString()));
    return found == slot.cend() ? nullptr : &found.value();
}

bool TModelVirCircuit::Insert()
{
    if (!Building)
        return false;
    InsertRow(Project->Database(), "Regelgruppe", GroupColumns(), {"UUID", SqlGuid(GetGuid())});
    InsertInstallation();
    InsertPumpCurveHeader();
    LoadByGuid(GetGuid());
    return true;
}

void TModelVirCircuit::AwaitFirstCalculation()
{
    if (HasCalculationOutcome() || CalculationStarted)
        return;
    FEdited = true;
    StoreOutcome(true, QString());
}

TSqlColumns TModelVirCircuit::GroupColumns() const
{
    // A circuit without building keeps the numbers its row holds.
    return {{"GebaeudeNr", Building ? QVariant(Building->Number) : QVariant(), true},
            {"OrdnungsNummer", Building ? QVariant(BuildingPosition()) : QVariant(), true},
            {"KurzBezeichnung", Name},
            {"RegelgruppeNr", Number}};
}

TSqlColumns TModelVirCircuit::InstallationColumns(double volumenstrom) const
{
    return {{"MaxLaenge", MaxLaenge},
            {"HasPump", SqlBool(HasPump)},
            {"HasDDR", SqlBool(HasDDR)},
            {"HasOverflowValve", SqlBool(HasOverflowValve)},
            {"IsTempControlled", SqlBool(IsTempControlled)},
            {"HasHeatGenerator", SqlBool(HasHeatGenerator)},
            {"IsPumpReplaceable", SqlBool(IsPumpReplaceable)},
            {"CountSteps", CountSteps},
            {"IsPumpControlled", SqlBool(IsPumpControlled)},
            {"PumpControlledFrom", PumpControlledFrom},
            {"PumpControlledTo", PumpControlledTo},
            {"DisplayUnitControlledPump", PressureUnitToText(DisplayUnitControlledPump)},
            {"WorkingPointOverflowValve", WorkingPointOverflowValve},
            {"DisplayUnitOverflowValve", PressureUnitToText(DisplayUnitOverflowValve)},
            {"DDRRangeFrom", DDRRangeFrom},
            {"DDRRangeTo", DDRRangeTo},
            {"NewDDRIfNecessary", SqlBool(NewDDRIfNecessary)},
            {"SonderEinb", SonderEinb},
            {"ZusDrVerl", ZusDrVerl},
            {"Volumenstrom", volumenstrom},
            {"IsProduced", SqlBool(IsProduced)},
            {"DBName", DBName},
            {"PumpName", PumpName},
            {"IsVorlTemp", SqlBool(IsVorlTemp)},
            {"VorlTemp", VorlTemp},
            {"IsSEBEinmalig", SqlBool(IsSEBEinmalig)},
            {"Foerderhoehe", Foerderhoehe}};
}

TSqlColumns TModelVirCircuit::PumpCurveHeaderColumns() const
{
    return {{"KennName", PumpName},
            {"Fest", SqlBool(IsPumpControlled)},
            {"HerstellerID", HerstellerID},
            {"HerstellerName", HerstellerName},
            {"EnergieLabel", EnergieLabel},
            {"Nennweite", Nennweite},
            {"MaxVolumenstrom", MaxVolumenstrom},
            {"MinFoerdehoehe", MinFoerdehoehe},
            {"MaxFoerdehoehe", MaxFoerdehoehe},
            {"ImageName", ImageName}};
}

void TModelVirCircuit::InsertInstallation()
{
    // A new row takes the volume flow as it stands; only Save rounds it.
    InsertRow(Project->Database(), "CircuitInstallation", InstallationColumns(Volumenstrom), {"UUID", SqlGuid(GetGuid())});
}

void TModelVirCircuit::InsertPumpCurveHeader()
{
    TSqlColumns columns = PumpCurveHeaderColumns();
    columns.push_back({"Modif", SqlBool(false)});
    InsertRow(Project->Database(), "KennlinienNamen", columns, {"CircuitUUID", SqlGuid(GetGuid())});
}

bool TModelVirCircuit::Save(bool markBuilding)
{
    const QSqlDatabase db = Project->Database();
    const TSqlParam key{"UUID", SqlGuid(GetGuid())};
    TSqlColumns group = GroupColumns();
    group.push_back({"VorlaufTemperatur", VorlaufTemperatur});
    group.push_back({"RuecklaufTemperatur", RuecklaufTemperatur});
    // Each row is written on its own; a failure of one is logged and does not stop the others (inside
    // a multi-row write the later ones are skipped), but the answer tells it.
    bool ok = TryUpdateRow("Circuit.Save", db, "Regelgruppe", group, key);
    ok &= TryUpdateRow("Circuit.Save", db, "CircuitInstallation", InstallationColumns(RoundToDecimals(3, Volumenstrom)), key);
    ok &= TryUpdateRow("Circuit.Save", db, "KennlinienNamen", PumpCurveHeaderColumns(), {"CircuitUUID", key.second});
    if (markBuilding && Building)
        Building->SetRecalcNeeded(1);
    return ok;
}

void TModelVirCircuit::SaveChildren()
{
    // The first row that was not written ends it (told once, where it failed).
    for (TModelVirCore* room : FRooms)
        if (!room->Save(true))
            return;
}

bool TModelVirCircuit::Delete()
{
    const QSqlDatabase db = Project->Database();
    const QVariant guid = SqlGuid(GetGuid());
    ExecSql(db, QStringLiteral("delete from Regelgruppe where UUID = :UUID"), {{"UUID", guid}});
    ExecSql(db, QStringLiteral("delete from CircuitInstallation where UUID = :UUID"), {{"UUID", guid}});
    ExecSql(db, QStringLiteral("delete from Kennlinien where CircuitUUID = :UUID"), {{"UUID", guid}});
    ExecSql(db, QStringLiteral("delete from KennlinienNamen where CircuitUUID = :UUID"), {{"UUID", guid}});
    ExecSql(db, QStringLiteral("delete from Sondereinbauten where GebID = :GebID and CircuitId = :CircuitID"),
            {{"GebID", Building ? Building->Number : 0}, {"CircuitID", Number}});
    while (TModelVirCore* room = FRooms.First()) {
        const int before = FRooms.Count();
        room->Delete();
        if (FRooms.Count() == before)
            FRooms.Extract(room); // a room that did not leave the list must not stop the deletion
    }
    if (TModelVirBuilding* building = Building) {
        building->Circuits().Extract(this);
        building->SaveChildren();
    }
    Project->Circuits.Remove(this); // frees the circuit
    return true;
}

// --- pump ----------------------------------------------------------------------------------------

QString TModelVirCircuit::GetPumpTypeText() const
{
    if (!HasPump)
        return QString();
    if (IsPumpControlled)
        return QStringLiteral("controlled");
    return CountSteps < 2 ? QStringLiteral("fix") : QStringLiteral("steps");
}

void TModelVirCircuit::SetPumpTypeFromText(const QString& text)
{
    IsPumpControlled = text.trimmed() == QLatin1String("controlled");
}

// --- radiators in circuit order ------------------------------------------------------------------

TModelVirRadiator* TModelVirCircuit::FirstRadiatorFrom(int roomPosition) const
{
    for (int i = std::max(roomPosition, 0); i < FRooms.Count(); ++i)
        if (TModelVirRoom* room = RoomAt(FRooms, i); Contributes(room))
            return static_cast<TModelVirRadiator*>(room->Radiators().First());
    return nullptr;
}

TModelVirRadiator* TModelVirCircuit::LastRadiatorBefore(int roomPosition) const
{
    for (int i = std::min(roomPosition, FRooms.Count()) - 1; i >= 0; --i)
        if (TModelVirRoom* room = RoomAt(FRooms, i); Contributes(room))
            return static_cast<TModelVirRadiator*>(room->Radiators().Last());
    return nullptr;
}

TModelVirRadiator* TModelVirCircuit::FirstRadiator() const
{
    return FirstRadiatorFrom(0);
}

TModelVirRadiator* TModelVirCircuit::NextRadiator(const TModelVirRadiator* radiator) const
{
    if (!radiator || !radiator->Room)
        return nullptr;
    const int roomPosition = FRooms.IndexOf(radiator->Room);
    if (roomPosition < 0)
        return nullptr;
    const TModelVirRoom* room = radiator->Room;
    if (room->Beheizt) {
        const int position = room->Radiators().IndexOf(radiator);
        if (position >= 0 && position + 1 < room->Radiators().Count())
            return static_cast<TModelVirRadiator*>(room->Radiators().GetItem(position + 1));
    }
    return FirstRadiatorFrom(roomPosition + 1);
}

TModelVirRadiator* TModelVirCircuit::RadiatorByIndex(int index) const
{
    if (index < 0)
        return nullptr;
    TModelVirRadiator* radiator = FirstRadiator();
    for (int i = 0; i < index && radiator; ++i)
        radiator = NextRadiator(radiator);
    return radiator;
}

TModelVirRadiator* TModelVirCircuit::PreviousRadiator(const TModelVirRadiator* radiator) const
{
    if (!radiator || !radiator->Room)
        return nullptr;
    const int roomPosition = FRooms.IndexOf(radiator->Room);
    if (roomPosition < 0)
        return nullptr;
    const TModelVirRoom* room = radiator->Room;
    if (room->Beheizt) {
        const int position = room->Radiators().IndexOf(radiator);
        if (position > 0)
            return static_cast<TModelVirRadiator*>(room->Radiators().GetItem(position - 1));
    }
    return LastRadiatorBefore(roomPosition);
}

// --- check ---------------------------------------------------------------------------------------

void TModelVirCircuit::AddCheckFinding(unsigned char state, const QString& shortText, const QString& message,
                                       unsigned char kind, int page, bool appendShortText)
{
    State = std::max(State, state);
    if (!shortText.isEmpty()) {
        if (!appendShortText || LastMessageText.isEmpty())
            LastMessageText = shortText;
        else
            LastMessageText += QStringLiteral("\n\r") + shortText;
    }
    Messages().Add(TMeldung::CreateWithPage(message, kind, page));
}

unsigned char TModelVirCircuit::Check()
{
    TModelVirCore::Check();
    const QString prefix = Name + QStringLiteral(": ");
    if (MaxLaenge == 0)
        AddCheckFinding(stError, environment::GetText(txtLengthMissingShort),
                        prefix + environment::GetText(txtLengthMissing), mkFehler, pageGeneral, false);
    else if (MaxLaenge < 20)
        AddCheckFinding(stError, environment::GetText(txtLengthShortShort),
                        prefix + environment::GetText(txtLengthShort), mkFehler, pageGeneral, false);
    else if (MaxLaenge > 200)
        AddCheckFinding(stWarning, environment::GetText(txtLengthLongShort),
                        prefix + environment::GetText(txtLengthLong), mkWarnung, pageGeneral, false);

    if (HasOverflowValve && !(WorkingPointOverflowValve > 0.0))
        AddCheckFinding(stError, environment::GetText(txtOverflowShort), prefix + environment::GetText(txtOverflow),
                        mkFehler, pageInstallation, true);
    if (HasDDR && (!(DDRRangeFrom > 0.0) || !(DDRRangeTo > 0.0)))
        AddCheckFinding(stError, environment::GetText(txtDdrMissingShort), prefix + environment::GetText(txtDdrMissing),
                        mkFehler, pageInstallation, true);
    if (HasDDR && DDRRangeFrom > 0.0 && DDRRangeFrom > DDRRangeTo)
        AddCheckFinding(stError, environment::GetText(txtDdrRangeShort), prefix + environment::GetText(txtDdrRange),
                        mkFehler, pageInstallation, true);
    if (IsProduced && PumpName.trimmed().isEmpty())
        AddCheckFinding(stWarning, environment::GetText(txtPumpNameMissing),
                        prefix + environment::GetText(txtPumpNameMissing), mkWarnung, pageInstallation, true);
    if (!HeatMeterWarningArmed && IsSEBEinmalig && ZusDrVerl > 0.0)
        AddCheckFinding(stWarning, environment::GetText(txtHeatMeterFlow),
                        prefix + environment::GetText(txtHeatMeterFlow), mkWarnung, pageFittings, true);

    const TModelVirPlant* plant = Building ? Building->FirstPlant() : nullptr;
    if (IsVorlTemp && plant) {
        // Named as every message names its circuit; the texts go on from the word for a circuit.
        const QString subject = CircuitMessageText(*this, environment::GetText(txtCircuit) + QLatin1Char(' '));
        // A plant maximum of 0 means the plant sets no limit; a variant's heat pump may give less.
        const double limit = FlowLimitOf(Building).Maximum;
        const auto maxTemper = environment::Round(limit);
        if (maxTemper > 0 && VorlTemp > limit)
            AddCheckFinding(stError, environment::GetText(txtFlowOutsidePlant),
                            subject + environment::GetText(txtAbovePlantMax) +
                                QStringLiteral(" (%1 > %2).").arg(VorlTemp).arg(maxTemper),
                            mkFehler, pageGeneral, true);
        if (VorlTemp < plant->MinTemper)
            Messages().Add(TMeldung::CreateWithPage(
                subject + environment::GetText(txtBelowPlantMin) +
                    QStringLiteral(" (%1 < %2).").arg(VorlTemp).arg(environment::Round(plant->MinTemper)),
                mkFehler, pageGeneral));
    }
    ListRenovatedRadiators();
    if (HasCalculationFindings()) {
        TellCalculationFindings();
        // The kept outcome may name a radiator whose size is since the original's again.
        ListRenovatedRadiators();
    } else if (FEdited || (!CalculationStarted && Building && Building->RecalcMarkFromFile())) {
        // Edited since its last calculation or made and never calculated, or opened again from a file
        // that tells of the building's last run only that it left something to calculate (a file that
        // keeps no circuit's outcome): until it is calculated the circuit does not look calculated.
        AddCheckFinding(stWarning, environment::GetText(txtRecalcNeeded),
                        prefix + environment::GetText(txtRecalcNeeded), mkWarnung, pageGeneral, true);
        AwaitsCalculation = true;
    }
    return State;
}

QString TModelVirCircuit::RenovatedRadiatorText(const TModelVirRadiator& radiator)
{
    return RadiatorMessageText(radiator, environment::GetText(txtRadiatorResized));
}

std::vector<TModelVirRadiator*> TModelVirCircuit::ReplacedRadiators() const
{
    // Only what the file holds decides, never the state of the last run or the renovation's mark:
    // every page, printout and message tells the same after a run, an edit and a reopen.
    std::vector<TModelVirRadiator*> replaced;
    if (!Building || !Building->Sanierungsalternative)
        return replaced;
    // The counterpart is the radiator at the same place of the original's circuit at the same place.
    const TModelVirBuilding* original = Building->GetOriginalBuilding();
    const int at = Building->Circuits().IndexOf(this);
    if (!original || at < 0 || at >= original->Circuits().Count())
        return replaced;
    const auto* originalCircuit = original->Circuits().Item<TModelVirCircuit>(at);
    const TModelVirRadiator* old = originalCircuit->FirstRadiator();
    for (TModelVirRadiator* r = FirstRadiator(); r && old; r = NextRadiator(r), old = originalCircuit->NextRadiator(old))
        if (SizeKnown(*r) && SizeKnown(*old) && !SameSize(*r, *old))
            replaced.push_back(r);
    return replaced;
}

bool TModelVirCircuit::ShownAsReplaced(const TModelVirRadiator& radiator) const
{
    const std::vector<TModelVirRadiator*> replaced = ReplacedRadiators();
    return std::find(replaced.begin(), replaced.end(), &radiator) != replaced.end();
}

void TModelVirCircuit::ListRenovatedRadiators()
{
    if (!Building || !Building->Sanierungsalternative)
        return;
    const std::vector<TModelVirRadiator*> replaced = ReplacedRadiators();
    // A message an earlier check or a kept outcome gave goes when its radiator's size was undone,
    // emptied or is now the original's too, or when it names the radiator by a size it no longer
    // has; each replaced radiator has one of its own, also beside a twin of the same name and room.
    // The message is the radiator's label, then this text.
    const QString resized = environment::GetText(txtRadiatorResized);
    const auto wanted = [&replaced](const TMeldung& m) {
        const auto it = std::find_if(replaced.begin(), replaced.end(),
                                     [&m](const TModelVirRadiator* r) { return r == m.GetTarget(); });
        return it != replaced.end() && m.GetText() == RenovatedRadiatorText(**it);
    };
    if (!resized.isEmpty())
        Messages().RemoveIf([&](const TMeldung& m) { return m.GetText().endsWith(resized) && !wanted(m); });
    for (TModelVirRadiator* r : replaced) {
        const QString text = RenovatedRadiatorText(*r);
        bool listed = false;
        for (int i = 0; i < Messages().Count() && !listed; ++i)
            listed = Messages().GetItem(i)->GetTarget() == r && Messages().GetItem(i)->GetText() == text;
        if (!listed)
            Messages().Add(TMeldung::CreateForObject(r, text, mkHinweis));
    }
}

void TModelVirCircuit::KeepCalculationOutcome()
{
    ++FOutcomeSerial;
    KeepCalculationFindings();
    FEdited = FCalculating = FFailedBeforeEdit = false;
    // The file keeps what the tree and the pages tell of the run: the circuit's own outcome always
    // (it says the circuit was calculated), a room's or radiator's only where the run found something,
    // also a note without a state of its own (a room whose radiators are too small tells it in its
    // tip while the radiators carry the warning).
    QJsonObject outcome{{GetGuid().ToString(), KeptFindingsToJson()}};
    const auto keep = [&outcome](TModelVirCore& object) {
        object.KeepCalculationFindings();
        const QJsonObject kept = object.KeptFindingsToJson();
        if (object.KeptCalculationState() != stOk || !kept.value(QStringLiteral("messages")).toArray().isEmpty()
            || !kept.value(QStringLiteral("short")).toString().isEmpty())
            outcome.insert(object.GetGuid().ToString(), kept);
    };
    for (TModelVirCore* room : FRooms) {
        keep(*room);
        for (TModelVirCore* radiator : static_cast<TModelVirRoom*>(room)->Radiators())
            keep(*radiator);
    }
    // What the run told on the building about this circuit (a temperature beyond the plant's limits)
    // goes with it: the building keeps it in the window, and a reopened project tells it again.
    if (Building) {
        const QString about = CircuitMessageText(*this, QString());
        QJsonArray messages;
        for (int i = 0; i < Building->Messages().Count(); ++i) {
            const TMeldung* m = Building->Messages().GetItem(i);
            if (!m->GetTarget() && m->GetText().startsWith(about))
                messages.append(QJsonArray{m->GetText(), m->GetKind(), m->GetPage()});
        }
        if (!messages.isEmpty())
            outcome.insert(Building->GetGuid().ToString(), QJsonObject{{QStringLiteral("messages"), messages}});
    }
    StoreOutcome(false, QString::fromUtf8(QJsonDocument(outcome).toJson(QJsonDocument::Compact)));
}

void TModelVirCircuit::MarkEdited(bool edited)
{
    // What a run writes is its result, not an edit; and a circuit never calculated has no
    // calculation to be edited since: its checks tell what its inputs give.
    if (edited && (FCalculating || (!FEdited && !HasCalculationOutcome())))
        return;
    if (edited) {
        FFailedBeforeEdit = ResultFailed();
        ForgetCalculationOutcome();
    }
    FEdited = edited;
    if (edited != FEditedStored)
        StoreOutcome(edited, QString());
}

void TModelVirCircuit::BeginCalculation()
{
    ForgetCalculationOutcome();
    CalculationStarted = FCalculating = true;
    FEdited = false;
    // The resizing's decisions stand on this run alone: an earlier run's balanced flow temperature
    // and marks (spread limit included) would make the same stored circuit resize or not by the way
    // it was reached.
    BalancedVorlaufTemperatur = 0.0;
    SpreadLimited = false;
    for (TModelVirRadiator* r = FirstRadiator(); r; r = NextRadiator(r))
        r->ResizedInPass = false;
}

void TModelVirCircuit::AbandonCalculation()
{
    ForgetCalculationOutcome();
    FCalculating = false;
    FEdited = FEditedStored;
}

void TModelVirCircuit::RestoreStoredOutcome(bool edited, const QString& outcome)
{
    ForgetCalculationOutcome();
    FEdited = FEditedStored = edited;
    const QJsonObject stored = QJsonDocument::fromJson(outcome.toUtf8()).object();
    const QJsonObject own = stored.value(GetGuid().ToString()).toObject();
    // The row keeps the last run's outcome beside the edit mark: a failed run stays one.
    FFailedBeforeEdit = edited && own.value(QStringLiteral("state")).toInt() == stError;
    if (edited || own.isEmpty())
        return;
    RestoreCalculationFindings(own);
    if (!HasCalculationFindings())
        return;
    ++FOutcomeSerial;
    if (Building && stored.contains(Building->GetGuid().ToString()))
        Building->AddRestoredMessages(stored.value(Building->GetGuid().ToString()).toObject());
    // Objects the run found nothing on were calculated all the same.
    const auto restore = [&stored](TModelVirCore& object) {
        object.RestoreCalculationFindings(stored.value(object.GetGuid().ToString()).toObject(QJsonObject{{QStringLiteral("state"), stOk}}));
    };
    for (TModelVirCore* room : FRooms) {
        restore(*room);
        for (TModelVirCore* radiator : static_cast<TModelVirRoom*>(room)->Radiators())
            restore(*radiator);
    }
}

void TModelVirCircuit::StoreOutcome(bool edited, const QString& outcome)
{
    if (!Project || !Project->Database().isOpen())
        return;
    TSqlColumns columns{{"Neuberechnen", SqlBool(edited)}};
    if (!outcome.isNull())
        columns.push_back({"Berechnungsstand", outcome});
    try {
        UpdateRow(Project->Database(), "Regelgruppe", std::move(columns), {"UUID", SqlGuid(GetGuid())});
        FEditedStored = edited;
    } catch (const environment::EDatabaseError& e) {
        CalcLog(2, lkError, QStringLiteral("Circuit.StoreOutcome failed, ") + SqlFailureText(e));
    }
}

void TModelVirCircuit::ForgetCalculationOutcome()
{
    // The rooms' and radiators' findings are kept only beside the circuit's own.
    if (HasCalculationFindings())
        ++FOutcomeSerial;
    ForgetCalculationFindings();
    for (TModelVirCore* room : FRooms) {
        room->ForgetCalculationFindings();
        for (TModelVirCore* radiator : static_cast<TModelVirRoom*>(room)->Radiators())
            radiator->ForgetCalculationFindings();
    }
}

unsigned char TModelVirCircuit::CheckAll()
{
    const unsigned char state = Check();
    for (TModelVirCore* o : FRooms) {
        auto* room = static_cast<TModelVirRoom*>(o);
        room->Check();
        if (!room->Beheizt)
            continue;
        for (TModelVirCore* radiator : room->Radiators())
            radiator->Check();
    }
    return state;
}

// --- totals and simple entry ---------------------------------------------------------------------

void TModelVirCircuit::CalcSpecificHeatLoad()
{
    TotalHeatLoad = 0.0;
    TotalFloorArea = 0.0;
    SpecificHeatLoad = 0.0;
    for (TModelVirCore* o : FRooms) {
        auto* room = static_cast<TModelVirRoom*>(o);
        if (!room->Beheizt)
            continue;
        TotalHeatLoad += room->NormHeizlast;
        TotalFloorArea += room->GrundFlaeche;
    }
    if (TotalFloorArea > 0.0)
        SpecificHeatLoad = TotalHeatLoad / TotalFloorArea;
    else
        CalcLog(3, lkError,
                QStringLiteral("Heizkreis: Spezifische Heizlast kann nicht ermittelt werden, da die Fläche null ist"));
}

void TModelVirCircuit::ApplySimpleEntryDefaults()
{
    for (TModelVirCore* o : FRooms)
        static_cast<TModelVirRoom*>(o)->ApplySimpleEntryDefaults();
}

void TModelVirCircuit::DeriveLoadsFromRadiators()
{
    // Only what changed is written: the grid derives again each time it shows the circuit.
    for (TModelVirRadiator* radiator = FirstRadiator(); radiator; radiator = NextRadiator(radiator)) {
        const double target = radiator->SimpleEntryLoad();
        if (environment::FloatsDiffer(radiator->Leistung, target)) {
            radiator->Leistung = target;
            if (!radiator->Save(true))
                return; // told once, where it failed; the grid derives again when it shows the circuit
        }
    }
    // The radiators of an unheated room are not in circuit order and keep their shares.
    for (TModelVirCore* o : FRooms) {
        auto* room = static_cast<TModelVirRoom*>(o);
        double sum = 0.0;
        if (room->Beheizt)
            for (TModelVirCore* h : room->Radiators())
                sum += static_cast<TModelVirRadiator*>(h)->Leistung;
        if (environment::FloatsDiffer(room->NormHeizlast, sum)) {
            room->NormHeizlast = sum;
            if (!room->Save(true))
                return; // told once, where it failed
        }
    }
}

} // namespace calc
