/*
 * Keeps one radiator in step with its Heizkoerper row and works out its heat output and return
 * temperatures. A radiator gets its data from a model, a row or defaults; LookupRatedOutput
 * fetches the rating for its size, CalcRedu derives the working values from it, and the return
 * temperature tables build on those. Rows carry numbers taken from the chain room, circuit,
 * building, so that chain has to stand before Insert. Two file-wide pointers are shared by the
 * radiators: the last one added, which serves as a model for new ones, and the numbering knowledge
 * that lives while a TRadiatorNumberScope does.
 */
#include "StoredEdit.h"
#include "modVirRadiator.h"

#include "CalcMessages.h"
#include "CalcContext.h"
#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "ToolsCalc.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "GlobalQN.h"
#include "KeptStatements.h"
#include "Numbers.h"
#include "logger.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>

using environment::FloatToStrEnUS;
using environment::lkError;
using environment::lkInfo;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

// Text numbers of radiators.
constexpr int txtRadiator = 4889;
constexpr int txtNear = 5708, txtMiddle = 5709, txtFar = 5710;
constexpr int txtRatedMissing = 5712;
constexpr int txtTooManySections = 5713, txtNoSections = 5714;
constexpr int txtRatedVeryLarge = 5715, txtConnectionInvalid = 5716;
constexpr int txtOtherRadiator = 5801;
constexpr int txtCast = 5933, txtPanel = 5934, txtSteel = 5935;

// Set at the end of AddToRoom and reset by the destructor; not owned. It may belong to another
// project than the radiator that takes it as a model.
TModelVirRadiator* gLastAdded = nullptr;

// What a TRadiatorNumberScope knows of the radiator table: its highest row id and highest number.
struct TRadiatorNumbers
{
    QString Connection; // empty until the first answer
    qint64 LastRowId = 0;
    QVariant MaxNumber;
};
// Null outside a TRadiatorNumberScope; NextRadiatorNumber chooses between its two ways of counting
// by this pointer.
TRadiatorNumbers* gNumbers = nullptr;

} // namespace

// An exact comparison without trimming, so "1/2 " with a trailing blank does not pass. Check and
// ApplyDefaultConnectionSize both go by this one list of sizes.
bool IsValidConnectionSize(const QString& size)
{
    return size == QLatin1String("3/8") || size == QLatin1String("1/2") || size == QLatin1String("3/4");
}

bool TModelVirRadiator::ApplyDefaultConnectionSize()
{
    // A valid size returns without a write, so the building is marked for a new calculation only
    // when the default really replaces something.
    if (IsValidConnectionSize(Anschlussgroesse))
        return true;
    Anschlussgroesse = QStringLiteral("1/2");
    return Save(true);
}

QString PreferredValveProducer()
{
    QString producer;
    // The default is given twice on purpose: here for the read itself, and below for a read that
    // ends with an empty text.
    environment::SharedIniReadString(QStringLiteral("Valve"), QStringLiteral("Valve_Producer"), QStringLiteral("Heimeier"),
                                     producer, environment::QNIniPath());
    return producer.isEmpty() ? QStringLiteral("Heimeier") : producer;
}

TModelVirRadiator::TModelVirRadiator(TModelVirProject* project) : TModelVirCore(project)
{
    // Membership in the project's list is what Delete relies on at its end, where removal from
    // that list frees the radiator.
    JoinProjectList(&TModelVirProject::Radiators);
}

TModelVirRadiator::~TModelVirRadiator()
{
    // A freed radiator must never serve as the model of the next new one.
    if (gLastAdded == this)
        gLastAdded = nullptr;
}

TModelVirRadiator* TModelVirRadiator::LastAddedRadiator()
{
    return gLastAdded;
}

TModelVirCircuit* TModelVirRadiator::Circuit() const
{
    // Null without a room, and also for a room that has no circuit; callers have to allow for
    // both.
    return Room ? Room->Circuit : nullptr;
}

double TModelVirRadiator::RoomDesignTemperature() const
{
    // Without a room, 20 degrees stand in, so CalcRedu and the return temperature table can still
    // be worked out.
    return Room ? Room->NormInnenTemperatur : 20.0;
}

TRadiatorSize TModelVirRadiator::Size() const
{
    // Filled by position: depth comes before width here, whereas the row's columns have width
    // before depth. Swapping them would look up the rating of another size.
    return {RadiatorType, Hoehe, Tiefe, Breite, Gliedanzahl, PlattenArt};
}

// --- identity and copies --------------------------------------------------------------------------

void TModelVirRadiator::AddToRoom(TModelVirRoom* room)
{
    // Works in memory only; the row is written by Insert. The radiator gets a new identity first,
    // then its data, then its number and its place in the room.
    NewIdentity();
    // Kept aside because the model may come from another project, and this radiator must stay with
    // its own whatever the copying brings along.
    TModelVirProject* const ownProject = Project;
    const TModelVirRadiator* model = nullptr;
    // The last radiator of the same room is the preferred model. The one added last anywhere
    // serves only if it has a connection size; otherwise the plain defaults below apply.
    if (room && room->Radiators().Count() > 0)
        model = static_cast<const TModelVirRadiator*>(room->Radiators().Last());
    else if (gLastAdded && gLastAdded != this && !gLastAdded->Anschlussgroesse.trimmed().isEmpty())
        model = gLastAdded;
    if (model) {
        AssignRadiator(*model);
        Project = ownProject;
    } else {
        // Every value a model would have supplied is set here, so nothing of an earlier use stays
        // behind. The correction factor starts at 1 because Check and GrowAsOtherType divide by
        // it.
        RadiatorType = rtCast;
        Bezeichnung.clear();
        PlattenArt.clear();
        Gliedanzahl = Breite = Hoehe = Tiefe = 0;
        Exponent = VorlaufTemperatur = RuecklaufTemperatur = MassenStrom = 0.0;
        NormLeistung75_65_20 = Leistung = OutputAtRoomTemperature = Auslastung = 0.0;
        RequiredLmtd = KCoefficient = 0.0;
        PumpDistance = pdMiddle;
        Name = environment::GetText(txtRadiator);
        Korrekturfaktor = 1.0;
        Anschlussgroesse = QStringLiteral("1/2");
        VentilHersteller = PreferredValveProducer();
        VentilHerstellerTyp.clear();
        PresettingText.clear();
        ValveTypeUsed.clear();
        Fix = Saniert = false;
    }
    // The number is drawn after the model's data came over, so that the copy has its own.
    NextRadiatorNumber();
    Room = room;
    if (room) {
        room->Radiators().Add(this);
        // Positions count from 1, so the first radiator of a room has position 1.
        Position = room->Radiators().IndexOf(this) + 1;
    }
    gLastAdded = this;
}

TModelVirRadiator* TModelVirRadiator::CreateCopy(const TModelVirRadiator& source)
{
    // The copy belongs to the source's project but is put into no room here and has no row yet.
    // Its number is drawn after the assignment, which keeps it apart from the source's.
    auto* copy = source.Project->NewOwned<TModelVirRadiator>();
    copy->AssignRadiator(source);
    copy->NextRadiatorNumber();
    return copy;
}

void TModelVirRadiator::AssignRadiator(const TModelVirRadiator& source)
{
    // A new data field of the radiator has to be added to this list, or copies lose it.
    // FStoredOrder and the return tables are left out: they describe the source's own row and its
    // own computation.
    Assign(source);
    RadiatorType = source.RadiatorType;
    Bezeichnung = source.Bezeichnung;
    Gliedanzahl = source.Gliedanzahl;
    Breite = source.Breite;
    Hoehe = source.Hoehe;
    Tiefe = source.Tiefe;
    PlattenArt = source.PlattenArt;
    Exponent = source.Exponent;
    VorlaufTemperatur = source.VorlaufTemperatur;
    RuecklaufTemperatur = source.RuecklaufTemperatur;
    MassenStrom = source.MassenStrom;
    NormLeistung75_65_20 = source.NormLeistung75_65_20;
    Leistung = source.Leistung;
    OutputAtRoomTemperature = source.OutputAtRoomTemperature;
    Auslastung = source.Auslastung;
    Korrekturfaktor = source.Korrekturfaktor;
    RequiredLmtd = source.RequiredLmtd;
    KCoefficient = source.KCoefficient;
    PumpDistance = source.PumpDistance;
    Anschlussgroesse = source.Anschlussgroesse;
    VentilHersteller = source.VentilHersteller;
    VentilHerstellerTyp = source.VentilHerstellerTyp;
    PresettingText = source.PresettingText;
    ValveTypeUsed = source.ValveTypeUsed;
    Fix = source.Fix;
    Saniert = source.Saniert;
    PreRenovationRadiator = source.PreRenovationRadiator;
}

int TModelVirRadiator::NextRadiatorNumber()
{
    // Numbers run through the whole table, not per room or building. Drawing one reserves nothing:
    // until a row with it is inserted, the next draw gives the same number.
    const QSqlDatabase db = Project->Database();
    if (gNumbers) {
        // Only the rows after the last one seen; row ids only grow while nothing is deleted.
        TRadiatorNumbers& known = *gNumbers;
        // Row ids mean nothing in another database, so a change of connection starts over. With
        // LastRowId 0 the next query reads the whole table once.
        if (known.Connection != db.connectionName())
            known = TRadiatorNumbers{db.connectionName(), 0, QVariant()};
        // A kept statement: an import draws a number for every radiator.
        ForEachRow(
            db, QStringLiteral("select max(rowid), max(HeizkoerperNr) from Heizkoerper where rowid > :Row"),
            {{"Row", known.LastRowId}}, [&known](const environment::TRowValues& row) {
                // An aggregate over no rows still yields one row, filled with nulls. It means
                // nothing was added since the last draw, so what is known stays.
                const QVariant last = row.Value(0);
                if (last.isNull())
                    return;
                known.LastRowId = last.toLongLong();
                const QVariant added = row.Value(1);
                // The highest number need not be in the newest rows. With 12 known and new rows
                // numbered up to 9, 12 stays and the draw gives 13.
                if (!added.isNull() && (known.MaxNumber.isNull() || SafeVarToInt(added) > SafeVarToInt(known.MaxNumber)))
                    known.MaxNumber = added;
            });
        Number = known.MaxNumber.isNull() ? 1 : SafeVarToInt(known.MaxNumber) + 1;
        return Number;
    }
    // In an empty table the maximum is null, and null plus 1 is null too; the first radiator then
    // gets number 1.
    const QVariant next = ScalarSql(db, QStringLiteral("select max(HeizkoerperNr) + 1 from Heizkoerper"));
    Number = next.isNull() ? 1 : SafeVarToInt(next);
    return Number;
}

// --- code tables ---------------------------------------------------------------------------------

QString TModelVirRadiator::GetXmlTypeName() const
{
    // These words are fixed and independent of the display language; TypeFromXmlName turns them
    // back into the type and must know the same spellings.
    switch (RadiatorType) {
    case rtCast: return QStringLiteral("cast");
    case rtPanel: return QStringLiteral("panel");
    case rtSteel: return QStringLiteral("steel");
    case rtAUK: return QStringLiteral("AUK");
    default: return QStringLiteral("other");
    }
}

unsigned char TModelVirRadiator::TypeFromXmlName(const QString& text)
{
    // Blanks around the word are ignored but case counts: "Cast" is read as rtOther, as is any
    // unknown word.
    const QString t = text.trimmed();
    if (t == QLatin1String("cast"))
        return rtCast;
    if (t == QLatin1String("panel"))
        return rtPanel;
    if (t == QLatin1String("steel"))
        return rtSteel;
    if (t == QLatin1String("AUK"))
        return rtAUK;
    return rtOther;
}

unsigned char TModelVirRadiator::PumpDistanceFromDb(int code)
{
    // Codes 1 and 3 are near and far; any other code, 0 included, is taken as middle.
    return code == 1 ? pdNear : code == 3 ? pdFar : pdMiddle;
}

QString TModelVirRadiator::GetPumpDistanceName() const
{
    return PumpDistance == pdNear ? QStringLiteral("near") : PumpDistance == pdFar ? QStringLiteral("far")
                                                                                   : QStringLiteral("middle");
}

unsigned char TModelVirRadiator::PumpDistanceFromName(const QString& text)
{
    // The German words are accepted beside the English ones that GetPumpDistanceName writes.
    // Unknown or empty text means middle.
    const QString t = text.trimmed();
    if (t == QLatin1String("near") || t == QLatin1String("nah"))
        return pdNear;
    if (t == QLatin1String("far") || t == QLatin1String("weit"))
        return pdFar;
    return pdMiddle;
}

QString TModelVirRadiator::GetPumpDistanceText() const
{
    return environment::GetText(PumpDistance == pdNear ? txtNear : PumpDistance == pdFar ? txtFar : txtMiddle);
}

// The name is derived, not stored: loading and saving build it anew, so a text put into Name lasts
// only until then. A cast radiator 600 high and 160 deep with 10 sections is shown as the word for
// cast followed by 600/160/10. Only types outside the four cases show their Bezeichnung.
void TModelVirRadiator::UpdateDisplayName()
{
    // Built in one piece (every radiator of a project gets its name as the project opens).
    const auto n = [](int v) { return QString::number(v); };
    const QString slash = QStringLiteral("/");
    switch (RadiatorType) {
    case rtCast:
        Name = environment::GetText(txtCast) % QLatin1Char(' ') % n(Hoehe) % slash % n(Tiefe) % slash % n(Gliedanzahl);
        break;
    case rtPanel:
        Name = environment::GetText(txtPanel) % QLatin1Char(' ') % PlattenArt % slash % n(Hoehe) % slash % n(Breite);
        break;
    case rtSteel:
        Name = environment::GetText(txtSteel) % QLatin1Char(' ') % n(Hoehe) % slash % n(Tiefe) % slash % n(Gliedanzahl);
        break;
    case rtAUK:
        Name = PlattenArt % slash % n(Hoehe) % slash % n(Breite);
        break;
    default:
        Name = Bezeichnung;
        break;
    }
}

// --- persistence ---------------------------------------------------------------------------------

namespace {
// The columns a radiator is filled from, in the order FillFromRow reads them.
constexpr const char* RadiatorColumns[] = {
    "LfdNr", "HeizkoerperNr", "Typ", "Hoehe", "Breite", "Tiefe", "Gliedanzahl", "Exponent", "Leistung",
    "MassenStrom", "VorlaufTemperatur", "RuecklaufTemperatur", "NormLeistung75_65_20", "EntfernungZurPumpe",
    "PlattenArt", "Korrekturfaktor", "Anschlussgroesse", "VentilHersteller", "VentilHerstellerTyp",
    "Bezeichnung", "Fix", "Saniert", "OrdnungsNummer"};
} // namespace

QString TModelVirRadiator::LoadColumns(const QString& alias)
{
    return QualifiedColumns(RadiatorColumns, alias);
}

void TModelVirRadiator::FillFromRow(const TGuid& guid, const environment::TRowValues& q, int first)
{
    // The offsets follow RadiatorColumns one by one, so a column put in the middle shifts every
    // offset after it. The parameter first lets the same code read a radiator out of a wider row
    // whose earlier columns belong to something else.
    SetGuid(guid);
    RunningNumber = q.IntAt(first + 0);
    Number = q.IntAt(first + 1);
    RadiatorType = RadiatorTypeFromPresetType(q.IntAt(first + 2));
    Hoehe = q.IntAt(first + 3);
    Breite = q.IntAt(first + 4);
    Tiefe = q.IntAt(first + 5);
    Gliedanzahl = q.IntAt(first + 6);
    Exponent = q.FloatAt(first + 7);
    Leistung = q.FloatAt(first + 8);
    MassenStrom = q.FloatAt(first + 9);
    VorlaufTemperatur = q.FloatAt(first + 10);
    RuecklaufTemperatur = q.FloatAt(first + 11);
    NormLeistung75_65_20 = q.FloatAt(first + 12);
    PumpDistance = PumpDistanceFromDb(q.IntAt(first + 13));
    PlattenArt = q.TextAt(first + 14);
    Korrekturfaktor = q.FloatAt(first + 15);
    Anschlussgroesse = q.TextAt(first + 16);
    VentilHersteller = q.TextAt(first + 17);
    VentilHerstellerTyp = q.TextAt(first + 18);
    Bezeichnung = q.TextAt(first + 19);
    Fix = q.BoolAt(first + 20);
    Saniert = q.BoolAt(first + 21);
    // The number as the row holds it, against which OrderNumber decides whether it can stay.
    FStoredOrder = q.IntAt(first + 22);
    UpdateDisplayName();
    // A stored factor of 0 means no correction. It becomes 1 because the factor is used as a
    // divisor.
    if (environment::FloatsEqual(Korrekturfaktor, 0.0))
        Korrekturfaktor = 1.0;
    // This mark has no column, so it cannot outlast a fresh fill from the row.
    ResizedInPass = false;
}

bool TModelVirRadiator::LoadByGuid(const TGuid& guid)
{
    // A radiator loaded by itself (after an insert or an edit); the statement is parsed once per connection.
    static const QString sql =
        QStringLiteral("select ") + LoadColumns(QString()) + QStringLiteral(" from Heizkoerper where UUID = :UUID");
    // If no row has this id, the lambda does not run and the fields keep their values; the result
    // is true in that case too.
    ForEachRow(Project->Database(), sql, {{"UUID", SqlGuid(guid)}},
               [&](const environment::TRowValues& row) { FillFromRow(guid, row, 0); });
    return true;
}

bool TModelVirRadiator::Insert()
{
    // A row needs the numbers of its room, circuit and building, so each link is checked before
    // anything is written. A missing link is logged and refused.
    if (!Room) {
        CalcLog(2, lkError, QStringLiteral("TModelVirRadiator.Insert room = nil"));
        return false;
    }
    if (!Room->Circuit) {
        CalcLog(2, lkError, QStringLiteral("TModelVirRadiator.Insert circuit = nil"));
        return false;
    }
    if (!Room->Circuit->Building) {
        CalcLog(2, lkError, QStringLiteral("TModelVirRadiator.Insert building = nil"));
        return false;
    }
    // The chain was checked above; the storey is not kept per radiator.
    TSqlColumns columns = RowColumns(Leistung);
    columns.push_back({"GeschossNr", 0});
    InsertRow(Project->Database(), "Heizkoerper", columns, {"UUID", SqlGuid(GetGuid())});
    // Filled from what was written instead of read back (see TModelVirRoom::Insert).
    const TWrittenRow row(Project->Database(), columns, RadiatorColumns, "LfdNr");
    // The row is read back only when the written columns do not give everything FillFromRow needs.
    // Either way the radiator ends up with its running number and the stored order number, which
    // later saves rely on.
    if (row.Complete())
        FillFromRow(GetGuid(), row, 0);
    else
        LoadByGuid(GetGuid());
    return true;
}

TSqlColumns TModelVirRadiator::RowColumns(const QVariant& leistung) const
{
    // Building, circuit and room numbers come from the chain room -> circuit -> building; a missing
    // link keeps what the row holds instead of writing a number that belongs to nothing.
    const TModelVirCircuit* const circuit = Circuit();
    const TModelVirBuilding* const building = circuit ? circuit->Building : nullptr;
    const QVariant none;
    // Shared by Insert and Save, so a new column reaches both. The output comes in as a parameter
    // because the two store it differently.
    return {{"Bezeichnung", Bezeichnung},
            {"GebaeudeNr", building ? QVariant(building->Number) : none, true},
            {"RegelgruppenNr", circuit ? QVariant(circuit->Number) : none, true},
            {"RaumNr", Room ? QVariant(Room->Number) : none, true},
            {"HeizkoerperNr", Number},
            {"OrdnungsNummer", Room ? QVariant(OrderNumber()) : none, true},
            {"Typ", GetDbType()},
            {"Hoehe", Hoehe},
            {"Breite", Breite},
            {"Tiefe", Tiefe},
            {"Gliedanzahl", Gliedanzahl},
            {"Exponent", Exponent},
            {"Auslastung", Auslastung},
            {"Leistung", leistung},
            {"MassenStrom", MassenStrom},
            {"VorlaufTemperatur", VorlaufTemperatur},
            {"RuecklaufTemperatur", RuecklaufTemperatur},
            {"NormLeistung75_65_20", NormLeistung75_65_20},
            {"EntfernungZurPumpe", GetDbPumpDistance()},
            {"PlattenArt", PlattenArt},
            {"Korrekturfaktor", Korrekturfaktor},
            {"Anschlussgroesse", Anschlussgroesse},
            {"VentilHersteller", VentilHersteller},
            {"VentilHerstellerTyp", VentilHerstellerTyp},
            {"Fix", SqlBool(Fix)},
            {"Saniert", SqlBool(Saniert)}};
}

int TModelVirRadiator::OrderNumber() const
{
    // A row keeps its number while that number places it among its room's rows as the list does:
    // a save (of a calculation, say) does not renumber a file numbered otherwise, e.g. across the
    // building. A radiator at the end follows the last row's number; a room whose rows the numbers
    // do not order (one renumbered, or a radiator moved into its middle) is numbered by place.
    if (!Room)
        return 0;
    const TModelVirCoreList& list = Room->Radiators();
    const int at = list.IndexOf(this);
    int previous = 0;
    int before = 0;
    int after = 0;
    for (int i = 0; i < list.Count(); ++i) {
        if (i == at)
            continue;
        const int stored = list.Item<TModelVirRadiator>(i)->FStoredOrder;
        // Catches duplicates, falling numbers and a neighbour that still has 0. In any of these
        // cases the stored numbers say nothing about the order, and the place in the list counts.
        if (stored <= previous)
            return at + 1;
        previous = stored;
        if (i < at)
            before = stored;
        else if (after == 0)
            after = stored;
    }
    // The number stays if it lies strictly between its neighbours: 12 between 11 and 15 is kept.
    // An after of 0 means no row follows, so there is no upper limit.
    if (FStoredOrder > before && (after == 0 || FStoredOrder < after))
        return FStoredOrder;
    // At the end, a new third radiator after rows 11 and 12 gets max(3, 13) = 13. In the middle,
    // between 12 and 15, it gets its plain place 3; the numbers then no longer rise, and the
    // room's other rows go by place when they are saved.
    return after == 0 ? std::max(at + 1, before + 1) : at + 1;
}

bool TModelVirRadiator::Save(bool markBuilding)
{
    // Only Save stores the output as a whole number; a new row keeps the fraction.
    const int order = OrderNumber();
    const bool ok = TryUpdateRow("Radiator.Save", Project->Database(), "Heizkoerper",
                                 RowColumns(static_cast<qint64>(environment::Round(Leistung))), {"UUID", SqlGuid(GetGuid())});
    // Remembered only once the row really holds it. After a failed update the old number still
    // describes the file.
    if (ok && Room)
        FStoredOrder = order;
    TModelVirCircuit* const circuit = Circuit();
    TModelVirBuilding* const building = circuit ? circuit->Building : nullptr;
    UpdateDisplayName();
    if (markBuilding && building)
        building->SetRecalcNeeded(1);
    return ok;
}

bool TModelVirRadiator::Delete()
{
    ExecSql(Project->Database(), QStringLiteral("delete from Heizkoerper where UUID = :UUID"),
            {{"UUID", SqlGuid(GetGuid())}});
    if (TModelVirRoom* room = Room) {
        // Taken out of the list without being freed, since the radiator is still needed below. It
        // has to go before SaveChildren, so that the room's remaining radiators count their places
        // without it.
        room->Radiators().Extract(this);
        // The rows after it close up: the room's radiators are numbered by place again.
        for (TModelVirCore* o : room->Radiators())
            static_cast<TModelVirRadiator*>(o)->FStoredOrder = 0;
        room->SaveChildren();
    }
    // This has to stay the last step: after it no member may be touched.
    Project->Radiators.Remove(this); // frees the radiator
    return true;
}

// --- check ---------------------------------------------------------------------------------------

unsigned char TModelVirRadiator::Check()
{
    TModelVirCore::Check();
    // Every message names the radiator by its room and its own name: a building has many alike.
    const auto finding = [this](unsigned char state, const QString& shortText, const QString& text, unsigned char kind) {
        AddFinding(state, shortText, RadiatorMessageText(*this, text), kind, 0);
    };
    // The rules form one chain, so the first that applies is the only one told. A radiator without
    // a rated output is not blamed for its sections or its connection as well.
    if (NormLeistung75_65_20 < 1.0) {
        // The tree's tip tells it in the words of the pages and the refusal.
        finding(stError, environment::GetText(txtRatedMissing), environment::GetText(txtRatedMissing), mkFehler);
    } else if (Gliedanzahl > 90) {
        // The higher limit is tested first; the other way round, 95 sections would count as a mere
        // warning.
        const QString text = environment::GetText(txtTooManySections) + QStringLiteral(" (> 90).");
        finding(stError, text, text, mkFehler);
    } else if (Gliedanzahl > 60) {
        const QString text = environment::GetText(txtTooManySections) + QStringLiteral(" (> 60).");
        finding(stWarning, text, text, mkWarnung);
    } else if (Gliedanzahl <= 0 && (RadiatorType == rtCast || RadiatorType == rtSteel)) {
        // Only these two types are built of sections. ChangeType sets the count to 0 for the
        // others, which is no mistake there.
        finding(stError, environment::GetText(txtNoSections), environment::GetText(txtNoSections), mkFehler);
    } else if (RoundToDecimals(2, NormLeistung75_65_20 / (Korrekturfaktor != 0.0 ? Korrekturfaktor : 1.0)) > 5000.0) {
        // The limit applies to the output without the correction factor: 6000 with a factor of
        // 1.25 counts as 4800 and passes, while 5200 with a factor of 1 is warned about.
        finding(stWarning, environment::GetText(txtRatedVeryLarge), environment::GetText(txtRatedVeryLarge), mkWarnung);
    } else if (!IsValidConnectionSize(Anschlussgroesse)) {
        finding(stError, environment::GetText(txtConnectionInvalid), environment::GetText(txtConnectionInvalid), mkFehler);
    }
    // Comes after the rules on the inputs and before State is returned, so the result includes
    // what the last calculation found.
    TellCalculationFindings();
    return State;
}

// --- rating --------------------------------------------------------------------------------------

bool TModelVirRadiator::LookupRatedOutput(bool save)
{
    // The result tells whether a rating applies, not whether anything changed. False means no base
    // data, no entry for the size, or an entry without output for a type that has to take its
    // output from the table.
    if (!BaseDataAvailable())
        return false;
    const std::optional<TRatedOutput> rating = ReadRatedOutput(Size());
    if (!rating)
        return false;
    if (std::fabs(rating->Output) > 0.0001) {
        // Equal values skip both the derivation and the write, so a lookup that finds nothing new
        // does not mark the building for recalculation.
        if (environment::FloatsDiffer(NormLeistung75_65_20, rating->Output)) {
            NormLeistung75_65_20 = rating->Output;
            // The exponent of rtAUK is the constant AukExponent, which CalcRedu sets; the table's
            // value would be overwritten there.
            if (RadiatorType != rtAUK)
                Exponent = rating->Exponent;
            CalcRedu();
            if (save)
                SaveOrRestore(*this, true); // refused (told): as the file holds it
        }
        return true;
    }
    if (RadiatorType == rtOther) {
        // Rated by the user: only the exponent comes from the base data.
        Exponent = rating->Exponent;
        CalcRedu();
        if (save)
            SaveOrRestore(*this, true); // refused (told): as the file holds it
        return true;
    }
    // Reached when the table has no output for the size. For rtAUK the output already held is
    // accepted; cast, panel and steel radiators count as not found.
    return RadiatorType == rtAUK;
}

bool TModelVirRadiator::IsRatedOutputCurrent() const
{
    // Whatever cannot be compared counts as current: an output entered by the user, missing base
    // data, or a size without an entry.
    if (RadiatorType == rtOther || !BaseDataAvailable())
        return true;
    const std::optional<TRatedOutput> rating = ReadRatedOutput(Size());
    if (!rating)
        return true;
    // The stored value is the table value as the lookup stored it, fractions included.
    return environment::FloatsEqual(NormLeistung75_65_20, rating->Output);
}

void TModelVirRadiator::CalcRedu()
{
    // The exponent must be settled first, because the constant and the required temperature
    // difference are both computed from it.
    if (RadiatorType == rtAUK)
        Exponent = AukExponent;
    KCoefficient = RadiatorConstant(NormLeistung75_65_20, Exponent);
    // Without a positive output or with an exponent of 0 there is nothing to solve for, and
    // RequiredLmtd keeps its earlier value.
    if (Leistung > 0.0 && Exponent != 0.0) {
        if (std::fabs(KCoefficient) > 0.0001)
            RequiredLmtd = RequiredLmtdFor(NormLeistung75_65_20, Exponent, Leistung);
        else
            CalcLog(3, lkError, QStringLiteral("CalcRedu: Q75_65_20=%1 or  exponent=%2  -->0")
                                    .arg(FloatToStrEnUS(NormLeistung75_65_20), FloatToStrEnUS(Exponent)));
    }
    // For rtAUK the rated output is taken as it is, whatever the room temperature. The others are
    // converted from the constant to 75/65 at the room's own temperature; at 20 degrees the
    // logarithmic mean difference is 10 / ln(55/45), about 49.8.
    if (RadiatorType == rtAUK)
        OutputAtRoomTemperature = NormLeistung75_65_20;
    else if (Exponent != 0.0)
        OutputAtRoomTemperature =
            KCoefficient * std::pow(LogMeanTemperatureDifference(75.0, 65.0, RoomDesignTemperature()), Exponent);
}

TRadiatorReturnRecord TModelVirRadiator::ReturnRecordAt(const TReturnTableInputs& inputs, int t)
{
    // The result depends on the inputs and t alone, not on the radiator's current fields. That is
    // why CompleteReturnTemperatures can add records later that fit the earlier ones.
    TRadiatorReturnRecord record{0.0, 0.0, true};
    if (inputs.Auk) {
        // The fan convector is rated for flow temperatures up to 60 degC only; above that it
        // has no return temperature to offer and must not count as workable.
        if (t <= 60)
            record.Tr = t - 15.0;
        else
            record.Valid = false;
        return record;
    }
    // The iteration starts from an assumed spread of 5, so a flow of 70 begins with a return of 65
    // and the output that belongs to it. If it finds no return temperature for the wanted output,
    // the record is marked invalid and Tr stays 0.
    const double spread = 5.0;
    const double startPower =
        std::pow(LogMeanTemperatureDifference(t, t - spread, inputs.RoomTemperature), inputs.Exponent);
    const double qStart = inputs.KCoefficient * startPower;
    double tr = 0.0;
    if (IterateRuecklaufTemp(tr, t, t - spread, inputs.RoomTemperature, qStart, inputs.Exponent, inputs.Leistung,
                             startPower))
        record.Tr = tr;
    else
        record.Valid = false;
    return record;
}

void TModelVirRadiator::CalcReturnTemperatures(int highest)
{
    if (RadiatorType == rtAUK)
        Exponent = AukExponent;
    PrepareReturnTemperatures(highest);
    // Copied even when the inputs were unchanged and nothing was recomputed, so ReturnTable starts
    // again from the computed records.
    ReturnTable = FComputedReturnTable;
}

void TModelVirRadiator::PrepareReturnTemperatures(int highest)
{
    // The radiator's Exponent is only read here; for rtAUK the constant goes into the inputs, and
    // CalcReturnTemperatures is the one that sets the field.
    const bool auk = RadiatorType == rtAUK;
    // Keeps the loops below inside the table when a caller asks for more than it covers.
    highest = std::min(highest, FlowTableMaxTemperature);
    const TReturnTableInputs inputs{true, auk, auk ? AukExponent : Exponent, RoomDesignTemperature(), KCoefficient,
                                    Leistung, highest};
    // The table CalcReturnTemperatures copies into is made here too (as fresh records, so nothing
    // changes): made beside other radiators, its first writes are not left to the copy.
    ReturnTable.Table();
    // The same inputs give the same records, so the computed table can stand. Anything new that
    // ReturnRecordAt depends on has to become part of the inputs, or stale tables would be reused.
    if (inputs == FReturnInputs)
        return;
    TRadiatorReturnTable& table = FComputedReturnTable.Table();
    // Flow temperatures above the requested range are marked invalid instead of keeping records of
    // earlier inputs.
    for (int t = FlowTableMaxTemperature; t > highest; --t)
        table[FlowTableIndex(t)] = {0.0, 0.0, false};
    for (int t = highest; t >= FlowTableMinTemperature; --t)
        table[FlowTableIndex(t)] = ReturnRecordAt(inputs, t);
    // Set once the table is filled, since these inputs vouch for its contents.
    FReturnInputs = inputs;
}

void TModelVirRadiator::CompleteReturnTemperatures(int t)
{
    // Nothing to do before a first computation, for a temperature already covered, or beyond the
    // table's end.
    if (!FReturnInputs.Valid || t <= FReturnInputs.Highest || t > FlowTableMaxTemperature)
        return;
    // The records left out, from the inputs the others were computed with, as a full table has them.
    TRadiatorReturnTable& table = ReturnTable.Table();
    TRadiatorReturnTable& computed = FComputedReturnTable.Table();
    // The whole gap is filled at once: with 60 as the highest so far, asking for 65 computes
    // everything from 61 to the table's end. Both tables get the records, so a later copy does not
    // lose them.
    for (int above = FReturnInputs.Highest + 1; above <= FlowTableMaxTemperature; ++above)
        table[FlowTableIndex(above)] = computed[FlowTableIndex(above)] = ReturnRecordAt(FReturnInputs, above);
    // From now on the whole range counts as computed, and further calls return at the first test.
    FReturnInputs.Highest = FlowTableMaxTemperature;
}

void TModelVirRadiator::LogResult() const
{
    // A detail line: at the usual log level it is dropped, so it is not formatted either (once per
    // radiator and flow temperature tried).
    constexpr int level = 5;
    if (environment::Log().LogLevel() < level)
        return;
    const auto f = [](double v) { return QString::number(v, 'f', 2); };
    CalcLog(level, lkInfo,
            QStringLiteral("RadiatorId=%1 Raum=%2 Q756520=%3 QRelative=%4, QRaumHL=%5 Q7565Tr=%6, QRedu=%7, Exp=%8, QhkQr=%9")
                .arg(QString::number(Number), Room ? Room->Name : QString(), f(NormLeistung75_65_20), f(Leistung),
                     f(Room ? Room->NormHeizlast : 0.0), f(OutputAtRoomTemperature), f(KCoefficient), f(Exponent),
                     f(OutputQuotient)));
}

// --- type change and growth ----------------------------------------------------------------------

void TModelVirRadiator::ChangeType(unsigned char type, int height, int countOrLength, int depthOrPanelType)
{
    // The last two parameters change their meaning with the type: section count and depth for cast
    // and steel, length and panel type for panels. Measures the new type does not use are cleared
    // in most cases. Rating and row are left alone, so the caller has to look up and save.
    RadiatorType = type;
    if (type != rtAUK)
        Hoehe = height;
    switch (type) {
    case rtCast:
    case rtSteel:
        Tiefe = depthOrPanelType;
        Gliedanzahl = countOrLength;
        PlattenArt.clear();
        Breite = 0;
        break;
    case rtPanel:
        PlattenArt = QString::number(depthOrPanelType).trimmed();
        Breite = countOrLength;
        Tiefe = 0;
        Gliedanzahl = 0;
        break;
    case rtAUK:
        // The size of this type is fixed, so the height passed in is ignored.
        Tiefe = AukTiefe;
        Hoehe = AukHoehe;
        Gliedanzahl = 0;
        break;
    default:
        PlattenArt.clear();
        Bezeichnung = environment::GetText(txtOtherRadiator);
        Breite = Tiefe = Gliedanzahl = 0;
        break;
    }
}

bool TModelVirRadiator::GrowAsOtherType(double targetQuotient)
{
    ChangeType(rtOther, 0, 0, 0);
    bool reached = true;
    // Without a heated room that has a heat load, the quotient cannot be formed, and a factor of 0
    // would be divided by. The loop then gives up at its first pass unless the target is already
    // met.
    const bool canRise = Room && Room->Beheizt && Room->NormHeizlast > 0.0 && !environment::FloatsEqual(Korrekturfaktor, 0.0);
    for (int step = 0; OutputQuotient < targetQuotient; ++step) {
        if (!canRise || step >= GrowAsOtherTypeMaxSteps) {
            CalcLog(2, lkError,
                    QStringLiteral("GrowAsOtherType: Heizkörper %1 erreicht den Zielquotienten %2 nicht (Quotient %3, "
                                   "Normleistung %4)")
                        .arg(Name, FloatToStrEnUS(targetQuotient), FloatToStrEnUS(OutputQuotient),
                             FloatToStrEnUS(NormLeistung75_65_20)));
            reached = false;
            break;
        }
        // The step of 100 is added to the output without the correction factor: 1200 with a factor
        // of 1.2 becomes 1.2 * (1000 + 100) = 1320.
        NormLeistung75_65_20 = Korrekturfaktor * (NormLeistung75_65_20 / Korrekturfaktor + 100.0);
        if (!SaveOrRestore(*this, false)) {
            reached = false; // refused (told): the radiator holds what the file holds
            break;
        }
        // The quotient belongs to the room, so the outputs of all its radiators are summed. The
        // lookup also refreshes this radiator's output, which its raised rating has just outdated.
        // Outputs of 800 and 300 against a load of 1000 give 1.1.
        double sum = 0.0;
        for (TModelVirCore* o : Room->Radiators()) {
            auto* radiator = static_cast<TModelVirRadiator*>(o);
            radiator->LookupRatedOutput(true);
            sum += radiator->OutputAtRoomTemperature;
        }
        OutputQuotient = sum / Room->NormHeizlast;
    }
    // Reached on every way out of the loop, so the radiator is marked as renovated even if the
    // target was not met; the return value tells the difference.
    Saniert = true;
    SaveOrRestore(*this, false); // refused (told): as the file holds it
    return reached;
}

double TModelVirRadiator::SimpleEntryLoad() const
{
    // PowerFactor is a percentage, 100 without a project: 80 percent of a rated 1250 gives a load
    // of 1000. The result is rounded to a whole number.
    const int factor = Project ? Project->PowerFactor : 100;
    return static_cast<double>(environment::Round(factor / 100.0 * NormLeistung75_65_20));
}

void TModelVirRadiator::ApplySimpleEntryDefaults()
{
    // The type becomes rtOther, for which LookupRatedOutput leaves a rated output in place when
    // the table has none.
    if (RadiatorType != rtOther)
        RadiatorType = rtOther;
    Leistung = SimpleEntryLoad();
    SaveOrRestore(*this, true); // refused (told): as the file holds it
}

// Scopes may be nested: the outermost creates the knowledge and later frees it, while inner ones
// share it.
TRadiatorNumberScope::TRadiatorNumberScope() : FOuter(gNumbers == nullptr)
{
    if (FOuter)
        gNumbers = new TRadiatorNumbers;
}

void TRadiatorNumberScope::Forget()
{
    // Needed when rows may have been removed, because freed row ids can be given out again and
    // would be passed over. The next draw reads the whole table; the scope itself goes on.
    if (gNumbers)
        *gNumbers = TRadiatorNumbers{};
}

TRadiatorNumberScope::~TRadiatorNumberScope()
{
    // An inner scope leaves the knowledge to the outer one. Resetting the pointer sends later
    // draws back to the plain query.
    if (FOuter) {
        delete gNumbers;
        gNumbers = nullptr;
    }
}

} // namespace calc
