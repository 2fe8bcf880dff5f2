/*
 * Ties one row of table Raum to an object in memory and derives the room's heat load. RowColumns
 * lists what is written and RoomColumns what is read; Insert fills the room from the first through
 * the second without a query. Element rows in table Bauteil have no objects here: SQL reaches them
 * by building number and room number, so Circuit and Number must be right before those methods
 * run. Radiators sit in a list and are saved and deleted through their own methods. Check turns
 * the values in memory into findings and returns the resulting state.
 */
#include "StoredEdit.h"
#include "modVirRoom.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "modBuilding.h"
#include "modVirBauteil.h"
#include "modVirBauteilKatType.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoomType.h"

#include "KeptStatements.h"
#include "Numbers.h"
#include "logger.h"

using environment::lkInfo;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {
// Text ids for GetText: the first gives the base name that AddToCircuit makes unique, the second
// the sentence that Check appends to several of its findings.
inline constexpr int txtRoomName = 1632;
inline constexpr int txtCheckDataHint = 5725;
} // namespace

TModelVirRoom::TModelVirRoom(TModelVirProject* project) : TModelVirCore(project)
{
    // The room joins the project's list before it has a circuit; AddToCircuit counts on this when
    // it looks for the room created just before this one.
    JoinProjectList(&TModelVirProject::Rooms);
}

TModelVirRoom::~TModelVirRoom()
{
    if (TdmTabellen* module = dmTabellen()) {
        module->ForgetRoom(this);
        // The filter is cleared only while the module still shows this very object, compared by
        // address; a module showing another room keeps its filter.
        if (module->Bauteil().Room() == this)
            module->setFilterBauteil(nullptr);
    }
}

TModelVirBuilding* TModelVirRoom::Building() const
{
    return Circuit ? Circuit->Building : nullptr;
}

// Answers 0 without a building. The number is half of the key of the element rows, so a room
// without a circuit looks for its elements under building 0.
int TModelVirRoom::BuildingNumber() const
{
    const TModelVirBuilding* building = Building();
    return building ? building->Number : 0;
}

namespace {
// The columns a room is filled from, in the order FillFromRow reads them.
constexpr const char* RoomColumns[] = {
    "lfdNr", "KurzBezeichnung", "RaumNr", "AnwenderRaumNummer", "Laenge", "Breite", "RaumHoehe",
    "IstUeberallGleichHoch", "GrundFlaeche", "Volumen", "Raumart", "Beheizt", "NormInnenTemperatur",
    "manuelleEingabeHL", "NormHeizlast", "TransmissionsWaermeverlust", "NettoHeizlast",
    "LuftdurchlaessigkeitswertN50", "GeschossNr", "Geschoss"};
} // namespace

QString TModelVirRoom::LoadColumns(const QString& alias)
{
    return QualifiedColumns(RoomColumns, alias);
}

// Reads by position, not by name: the offsets 0 to 19 must match the order of RoomColumns, and a
// column inserted in the middle shifts every offset after it. The parameter first lets the room's
// columns start inside a wider row: with first = 3 the running number comes from column 3 and the
// name from column 4. Circuit and Position are not among the columns and are not set here.
void TModelVirRoom::FillFromRow(const TGuid& guid, const environment::TRowValues& q, int first)
{
    SetGuid(guid);
    RunningNumber = q.IntAt(first + 0);
    Name = q.TextAt(first + 1);
    Number = q.IntAt(first + 2);
    AnwenderRaumNummer = q.TextAt(first + 3);
    Laenge = q.FloatAt(first + 4);
    Breite = q.FloatAt(first + 5);
    RaumHoehe = q.FloatAt(first + 6);
    IstUeberallGleichHoch = q.BoolAt(first + 7);
    GrundFlaeche = q.FloatAt(first + 8);
    Volumen = q.FloatAt(first + 9);
    Raumart = q.IntAt(first + 10);
    Beheizt = q.BoolAt(first + 11);
    NormInnenTemperatur = q.IntAt(first + 12);
    ManuelleEingabeHL = q.BoolAt(first + 13);
    NormHeizlast = q.FloatAt(first + 14);
    TransmissionsWaermeverlust = q.FloatAt(first + 15);
    NettoHeizlast = q.FloatAt(first + 16);
    LuftdurchlaessigkeitswertN50 = q.FloatAt(first + 17);
    GeschossNr = q.IntAt(first + 18);
    Geschoss = q.TextAt(first + 19);
}

bool TModelVirRoom::LoadByGuid(const TGuid& guid)
{
    // A room loaded by itself (after an insert or an edit); the statement is parsed once per connection.
    static const QString sql =
        QStringLiteral("select ") + LoadColumns(QString()) + QStringLiteral(" from Raum where UUID = :UUID");
    ForEachRow(Project->Database(), sql, {{"UUID", SqlGuid(guid)}},
               [&](const environment::TRowValues& row) { FillFromRow(guid, row, 0); });
    return true;
}

// Refuses a room without a circuit or building, because RowColumns would write 0 as its building
// number. The GUID identifies the new row, so it must be set beforehand.
bool TModelVirRoom::Insert()
{
    if (!Circuit || !Circuit->Building)
        return false;
    // One list serves both the insert and the fill below. It holds every entry of RoomColumns
    // except lfdNr, which is not written here and is therefore named separately.
    const TSqlColumns columns = RowColumns();
    InsertRow(Project->Database(), "Raum", columns, {"UUID", SqlGuid(GetGuid())});
    // The row holds what was written (the table has no triggers), so the room is filled from that
    // instead of being read back: an import inserts thousands of rooms.
    const TWrittenRow row(Project->Database(), columns, RoomColumns, "lfdNr");
    // When the written values do not make up a complete row, the room is read from the database by
    // its GUID instead.
    if (!row.Complete())
        return LoadByGuid(GetGuid());
    FillFromRow(GetGuid(), row, 0);
    return true;
}

// OrdnungsNummer is the room's place in the circuit's list counted from 1 and worked out anew at
// each write: the third room gets 3. Position is not consulted, so a changed list order reaches
// the file with the next save. Without a circuit the building, circuit and order columns are 0.
TSqlColumns TModelVirRoom::RowColumns() const
{
    return {{"GebaeudeNr", BuildingNumber()},
            {"GeschossNr", GeschossNr},
            {"Geschoss", Geschoss},
            {"RegelgruppeNr", Circuit ? Circuit->Number : 0},
            {"RaumNr", Number},
            {"OrdnungsNummer", Circuit ? Circuit->Rooms().IndexOf(this) + 1 : 0},
            {"AnwenderRaumNummer", AnwenderRaumNummer},
            {"KurzBezeichnung", Name},
            {"Laenge", Laenge},
            {"Breite", Breite},
            {"RaumHoehe", RaumHoehe},
            {"IstUeberallGleichHoch", SqlBool(IstUeberallGleichHoch)},
            {"GrundFlaeche", GrundFlaeche},
            {"Volumen", Volumen},
            {"Raumart", Raumart},
            {"Beheizt", SqlBool(Beheizt)},
            {"NormInnenTemperatur", NormInnenTemperatur},
            {"manuelleEingabeHL", SqlBool(ManuelleEingabeHL)},
            {"NormHeizlast", NormHeizlast},
            {"TransmissionsWaermeverlust", TransmissionsWaermeverlust},
            {"NettoHeizlast", NettoHeizlast},
            {"LuftdurchlaessigkeitswertN50", LuftdurchlaessigkeitswertN50}};
}

// Writes the whole row, found by GUID, and answers whether that worked. The building is marked
// whatever the answer, since the mark concerns the values in memory as well.
bool TModelVirRoom::Save(bool markBuilding)
{
    const bool ok = TryUpdateRow("Room.Save", Project->Database(), "Raum", RowColumns(), {"UUID", SqlGuid(GetGuid())});
    if (markBuilding && Building())
        Building()->SetRecalcNeeded(1);
    return ok;
}

void TModelVirRoom::SaveChildren()
{
    // The first row that was not written ends it (told once, where it failed).
    for (TModelVirCore* radiator : FRadiators)
        if (!radiator->Save(true))
            return;
}

bool TModelVirRoom::Delete()
{
    ExecSql(Project->Database(), QStringLiteral("delete from Raum where UUID = :UUID"), {{"UUID", SqlGuid(GetGuid())}});
    // Each radiator leaves the list before its own Delete runs, so First gives the next one on
    // every pass and no freed radiator stays in the list.
    while (TModelVirCore* radiator = FRadiators.First()) {
        FRadiators.Extract(radiator);
        radiator->Delete();
    }
    // Runs while Circuit and Number are still set, because the element rows are found by building
    // and room number.
    DeleteBauteile();
    environment::Log().Add(QStringLiteral("Lösche Bauteilliste von Raum ") + Name);
    if (TModelVirCircuit* circuit = Circuit) {
        // The room leaves the list before the circuit saves its children: with the second of three
        // rooms deleted, the third stands at index 1 and RowColumns gives it OrdnungsNummer 2.
        circuit->Rooms().Extract(this);
        circuit->SaveChildren();
    }
    // Has to stay last, as it frees this object; no member may be touched afterwards.
    Project->Rooms.Remove(this);
    return true;
}

// The chain ends at the first rule that applies, warning or error, so it yields at most one
// finding and its order decides which: a room with neither type nor area is told about the type.
// The upper limits themselves still pass: 30 degrees, 5.0 m, 100 m2 and 350 m3 trigger nothing. A
// height below 1 m counts only for a room of uniform height. The checks after the chain run in any
// case.
unsigned char TModelVirRoom::Check()
{
    TModelVirCore::Check();
    const QString prefix = Name + QStringLiteral(": ");
    auto fail = [&](unsigned char state, const QString& shortText, unsigned char kind, const QString& text) {
        AddFinding(state, shortText, prefix + text, kind, 0);
    };
    if (Raumart == 0)
        fail(stError, environment::GetText(5720), mkFehler, environment::GetText(5721));
    else if (NormInnenTemperatur < -20)
        fail(stError, environment::GetText(5722), mkFehler, environment::GetText(5722));
    else if (NormInnenTemperatur > 30)
        fail(stError, environment::GetText(5723), mkFehler, environment::GetText(5723));
    else if (RaumHoehe < 1.0 && IstUeberallGleichHoch)
        fail(stError, environment::GetText(5724), mkFehler,
             environment::GetText(5724) + QLatin1Char(' ') + environment::GetText(txtCheckDataHint));
    else if (GrundFlaeche <= 0.0)
        fail(stError, QStringLiteral("Bitte geben Sie die Grundfläche an."), mkFehler,
             environment::GetText(5724) + QLatin1Char(' ') + environment::GetText(txtCheckDataHint));
    else if (RaumHoehe > 5.0)
        fail(stWarning, environment::GetText(5929) + QStringLiteral(". (> 5 m)."), mkWarnung,
             environment::GetText(5929) + QStringLiteral(" (> 5 m). ") + environment::GetText(txtCheckDataHint));
    else if (GrundFlaeche > 100.0)
        fail(stWarning, environment::GetText(5726), mkWarnung,
             environment::GetText(5726) + QLatin1Char(' ') + environment::GetText(txtCheckDataHint));
    else if (Volumen < 0.5)
        fail(stError, environment::GetText(5727), mkFehler, environment::GetText(5728));
    else if (Volumen > 350.0)
        fail(stWarning, environment::GetText(5729), mkWarnung,
             environment::GetText(5729) + QLatin1Char(' ') + environment::GetText(txtCheckDataHint));
    else if (ManuelleEingabeHL && NormHeizlast < 0.5)
        fail(stError, environment::GetText(5730), mkFehler, environment::GetText(5731));
    else if (!ManuelleEingabeHL && NormHeizlast < 0.5)
        fail(stError, environment::GetText(5732), mkFehler, environment::GetText(5732));
    else if (Raumart == rtUserDefined && (LuftdurchlaessigkeitswertN50 <= 0.0 || LuftdurchlaessigkeitswertN50 >= 2.55))
        fail(stError, environment::GetText(5733), mkFehler, environment::GetText(5733));

    // Findings beside the chain: a warning never lowers an error, and the short text (the tree's
    // hint) stays that of the worst, first finding, so it tells what the icon shows.
    auto note = [this](const QString& shortText, const QString& message, unsigned char kind) {
        // Both values are taken before AddFinding can change them. If an area of 120 m2 has
        // already given a warning and the radiators are missing too, the second message is added
        // but the area's short text is put back. Without an earlier finding the new text stays.
        const bool foundBefore = State == stWarning || State == stError;
        const QString before = LastMessageText;
        AddFinding(State == stError ? stError : stWarning, shortText, message, kind, 0);
        if (foundBefore)
            LastMessageText = before;
    };
    const TModelVirBuilding* building = Building();
    // Applies to buildings other than the project's first, outside simple entry, when the load
    // exceeds 150 W per m2: 20 m2 allow 3000 W, and 3001 W bring the hint. A room without an area
    // is left out, because its limit would be 0.
    if (building && Project && Project->Buildings.First() != building && GrundFlaeche > 0.0 &&
        150.0 * GrundFlaeche < NormHeizlast && !Project->SimpleEntry)
        note(environment::GetText(5734) + QStringLiteral(" \n\r") + environment::GetText(txtCheckDataHint),
             environment::GetText(5735) + Name + QStringLiteral(": ") + environment::GetText(5736), mkHinweis);
    if (Beheizt && FRadiators.Count() == 0)
        note(NoRadiatorsText(), NoRadiatorsText(), mkWarnung);
    TellCalculationFindings();
    return State;
}

QString TModelVirRoom::NoRadiatorsText() const
{
    return Name + QStringLiteral(": ") + environment::GetText(5738);
}

// Gaps are not refilled: rooms 1, 2 and 5 give 6. Only stored rows count, so a second room
// numbered before the first is inserted gets the same number.
int TModelVirRoom::NextRoomNumber(const TModelVirBuilding& building)
{
    const QVariant next = ScalarSql(Project->Database(), QStringLiteral("select max(RaumNr) + 1 from Raum where GebaeudeNr = :Nr"),
                                    {{"Nr", building.Number}});
    Number = next.isNull() ? 1 : SafeVarToInt(next);
    return Number;
}

// Prepares the room in memory only; the row comes with a later Insert. The building is taken from
// the parameter because the member Circuit is set further down.
void TModelVirRoom::AddToCircuit(TModelVirCircuit* circuit)
{
    NewIdentity();
    Number = circuit && circuit->Building ? NextRoomNumber(*circuit->Building) : 1;
    AnwenderRaumNummer.clear();
    Laenge = Breite = RaumHoehe = 0.0;
    GeschossNr = 0;
    Geschoss = QStringLiteral(" ");
    // A new room starts as high as the room created before it.
    const TModelVirRoom* previous = nullptr;
    // Done before this room joins the circuit's list, so the last entry is the earlier room. With
    // an empty or missing circuit the project's list is used; the constructor has already put this
    // room there, hence the index minus 1.
    if (circuit && circuit->Rooms().Count() > 0)
        previous = circuit->Rooms().Item<TModelVirRoom>(circuit->Rooms().Count() - 1);
    else if (Project)
        previous = Project->Rooms.Item<TModelVirRoom>(Project->Rooms.IndexOf(this) - 1);
    RaumHoehe = previous ? previous->RaumHoehe : 0.0;
    IstUeberallGleichHoch = true;
    GrundFlaeche = 0.0;
    NormInnenTemperatur = DefaultRoomTemperature();
    Raumart = DefaultRoomTypeKey();
    Beheizt = true;
    ManuelleEingabeHL = false;
    NormHeizlast = TransmissionsWaermeverlust = NettoHeizlast = 0.0;
    LuftdurchlaessigkeitswertN50 = 1.0;
    Circuit = circuit;
    if (circuit) {
        circuit->Rooms().Add(this);
        Position = circuit->Rooms().IndexOf(this) + 1;
        MakeUniqueName(circuit->Rooms(), environment::GetText(txtRoomName));
    }
}

void TModelVirRoom::AssignFrom(const TModelVirRoom& source)
{
    Assign(source);
    AnwenderRaumNummer = source.AnwenderRaumNummer;
    Laenge = source.Laenge;
    Breite = source.Breite;
    RaumHoehe = source.RaumHoehe;
    IstUeberallGleichHoch = source.IstUeberallGleichHoch;
    GrundFlaeche = source.GrundFlaeche;
    Volumen = source.Volumen;
    Raumart = source.Raumart;
    Beheizt = source.Beheizt;
    NormInnenTemperatur = source.NormInnenTemperatur;
    ManuelleEingabeHL = source.ManuelleEingabeHL;
    NormHeizlast = source.NormHeizlast;
    TransmissionsWaermeverlust = source.TransmissionsWaermeverlust;
    NettoHeizlast = source.NettoHeizlast;
    LuftdurchlaessigkeitswertN50 = source.LuftdurchlaessigkeitswertN50;
    GeschossNr = source.GeschossNr;
    Geschoss = source.Geschoss;
    Position = source.Position;
}

// The copy lives in the source's project but gets no circuit, and neither radiators nor element
// rows come along. CopyBauteile needs the copy's Circuit and Number first, as they form the target
// key.
TModelVirRoom* TModelVirRoom::CreateCopy(const TModelVirRoom& source)
{
    auto* room = source.Project->NewOwned<TModelVirRoom>();
    room->AssignFrom(source);
    return room;
}

double TModelVirRoom::CalcHeatLoad()
{
    return CalcTransmissionLoss() + CalcVentilationLoss();
}

// Sums what the database holds, so element changes must be written before this is called. Only
// rows with GeschossNr 0 count. The field is cleared first, so a query that throws leaves 0 behind
// and not the previous sum.
double TModelVirRoom::CalcTransmissionLoss()
{
    TransmissionsWaermeverlust = 0.0;
    TransmissionsWaermeverlust = SafeVarToFloat(
        ScalarSql(Project->Database(), QStringLiteral("select sum(TransmissionsWaermeVerlust) from Bauteil where GebaeudeNr = :Geb "
                                                      "and GeschossNr = 0 and RaumNr = :Raum"),
                  {{"Geb", BuildingNumber()}, {"Raum", Number}}));
    return TransmissionsWaermeverlust;
}

double TModelVirRoom::CalcVentilationLoss() const
{
    // Air change and outdoor temperature are single-precision values in this rule.
    const float n = Raumart == rtUserDefined ? static_cast<float>(LuftdurchlaessigkeitswertN50)
                                             : GetAirChangeRate(Raumart, Volumen);
    const float te = static_cast<float>(Project ? Project->DesignOutdoorTemperature() : 0.0);
    const double a = static_cast<double>(n) * Volumen;
    const double b = 0.36 * Volumen;
    const double m = a > b ? a : b;
    return 0.34 * m * (NormInnenTemperatur - static_cast<double>(te));
}

bool TModelVirRoom::DeleteBauteile()
{
    ExecSql(Project->Database(), QStringLiteral("delete from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum"),
            {{"Geb", BuildingNumber()}, {"Raum", Number}});
    return true;
}

// Call it once the room has its new circuit and number: the target key comes from the room, the
// old key from the parameters. Room 4 of building 1 that became room 7 of building 2 has its rows
// changed from (1, 4) to (2, 7).
bool TModelVirRoom::MoveBauteile(int oldBuildingNumber, int oldRoomNumber)
{
    ExecSql(Project->Database(),
            QStringLiteral("update Bauteil set GebaeudeNr = :Geb, RaumNr = :Raum where GebaeudeNr = :OldGeb and RaumNr = :OldRaum"),
            {{"Geb", BuildingNumber()}, {"Raum", Number}, {"OldGeb", oldBuildingNumber}, {"OldRaum", oldRoomNumber}});
    // Only a change of building calls for new catalogue references; a move within one building
    // leaves them alone.
    if (const TModelVirBuilding* building = Building(); building && building->Number != oldBuildingNumber)
        PointElementsAtOwnCatalogue(*building);
    CalcLog(3, lkInfo, QStringLiteral("Action: Move Bauteile"));
    return true;
}

// The rows are copied inside the database, and arg puts the same column list into both places
// marked %1, so source and target columns cannot drift apart. LfdNr is left out of the list, and
// the order by it keeps the elements in their sequence. This room needs its Circuit and Number
// beforehand.
bool TModelVirRoom::CopyBauteile(const TModelVirRoom& source)
{
    const QString columns = QStringLiteral(
        "GeschossNr, BauteilNr, OrdnungsNummer, AbmessungString, AbzugsFlaeche, AngrenzArt, AngrenzGeschNr, "
        "AngrenzRaumNr, AngrenzTemperatur, BauteilTyp, Breite, BruttoFlaeche, BruttoFlaecheEinzeln, Himmelsrichtung, "
        "InnenTemperatur, IstAbzugsflaeche, IstRaumhoch, IstRechteckig, Katalog_ID, KurzBezeichnung, Laenge, Neigung, "
        "NettoFlaeche, ParentBauteilNr, StatusHL, TransmissionsWaermeVerlust, Lambda, Dicke, U_Wert, U_Wert_korrigiert, UUID");
    const QSqlDatabase db = Project->Database();
    const int sourceBuilding = source.BuildingNumber();
    ExecSql(db,
            QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, %1) select :Geb, :Raum, %1 from Bauteil "
                           "where GebaeudeNr = :SrcGeb and RaumNr = :SrcRaum order by LfdNr")
                .arg(columns),
            {{"Geb", BuildingNumber()}, {"Raum", Number}, {"SrcGeb", sourceBuilding}, {"SrcRaum", source.Number}});
    // The copies carry the source's GUIDs; the older rows, the source's, keep theirs.
    environment::RepairDuplicateUUIDs(db, QStringLiteral("Bauteil"),
                                      {{{QStringLiteral("GebaeudeNr"), BuildingNumber()}, {QStringLiteral("RaumNr"), Number}},
                                       {{QStringLiteral("GebaeudeNr"), sourceBuilding}, {QStringLiteral("RaumNr"), source.Number}}});
    CalcLog(3, lkInfo, QStringLiteral("Action: Kopiere Bauteile"));
    return true;
}

bool TModelVirRoom::ApplyRoomTypeTemperature()
{
    const TVirRoomType* type = FindRoomTypeByKey(Raumart);
    if (!type || Raumart == rtUserDefined || type->NormInnenTemp == NormInnenTemperatur)
        return true;
    // Set before CalcHeatLoad, whose ventilation part reads it. The transmission part still sums
    // the stored element losses, which this method does not recompute; Save marks the building for
    // that.
    NormInnenTemperatur = type->NormInnenTemp;
    if (!ManuelleEingabeHL)
        NormHeizlast = NettoHeizlast = CalcHeatLoad();
    return Save(true);
}

void TModelVirRoom::ApplySimpleEntryDefaults()
{
    bool changed = false;
    if (!ManuelleEingabeHL) {
        ManuelleEingabeHL = true;
        changed = true;
    }
    if (environment::FloatsDiffer(GrundFlaeche, 20.0)) {
        GrundFlaeche = 20.0;
        changed = true;
    }
    if (environment::FloatsDiffer(RaumHoehe, 2.5)) {
        RaumHoehe = 2.5;
        changed = true;
    }
    // Area and height are fixed by now, so the volume becomes 20 * 2.5 = 50 m3. A volume of 0 is
    // filled in even when nothing else changed; otherwise an unchanged room is not written.
    if (changed || Volumen == 0.0) {
        Volumen = GrundFlaeche * RaumHoehe;
        SaveOrRestore(*this, true); // refused (told): as the file holds it
    }
    double sum = 0.0;
    for (TModelVirCore* o : FRadiators) {
        auto* radiator = static_cast<TModelVirRadiator*>(o);
        // Each radiator sets its own load first, and only then is it added. Loads of 800 and 450
        // give the room 1250; without radiators the sum is 0.
        radiator->ApplySimpleEntryDefaults();
        sum += radiator->Leistung;
    }
    // Stored at once: the derivation that follows compares with the value in memory.
    if (environment::FloatsDiffer(NormHeizlast, sum)) {
        NormHeizlast = sum;
        SaveOrRestore(*this, true); // refused (told): as the file holds it
    }
}

// An unheated room answers nullptr even when it has radiators, so a walk that starts here skips
// it.
TModelVirRadiator* TModelVirRoom::FirstHeatedRadiator() const
{
    return Beheizt ? static_cast<TModelVirRadiator*>(FRadiators.First()) : nullptr;
}

TModelVirRadiator* TModelVirRoom::LastHeatedRadiator() const
{
    return Beheizt ? static_cast<TModelVirRadiator*>(FRadiators.Last()) : nullptr;
}

TModelVirRadiator* TModelVirRoom::NextRadiator(const TModelVirRadiator* radiator) const
{
    // A negative index means the radiator is not in this room; without the test, at + 1 would turn
    // -1 into 0 and answer the first radiator.
    const int at = FRadiators.IndexOf(radiator);
    if (!Beheizt || at < 0)
        return nullptr;
    return FRadiators.Item<TModelVirRadiator>(at + 1);
}

TModelVirRadiator* TModelVirRoom::PriorRadiator(const TModelVirRadiator* radiator) const
{
    const int at = FRadiators.IndexOf(radiator);
    // Covers both a radiator that is not in this room and the first one, which has none before it.
    if (!Beheizt || at <= 0)
        return nullptr;
    return FRadiators.Item<TModelVirRadiator>(at - 1);
}

} // namespace calc
