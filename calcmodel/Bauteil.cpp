/*
 * Keeps one row of the Bauteil table, an element of a room, consistent while it is read, edited,
 * added, moved or deleted. Setters change the member, write the column through WriteField and pass
 * changes along the chain of single area, gross area, net area and heat loss. An element can be a
 * deduction of a parent: its gross area is subtracted there, and it must follow the parent in the
 * order numbers. An edit that affects a parent notes its number in FormerParentBauteilNr, and
 * AfterPost updates that parent once the row is stored, because the sums are read by SQL.
 */
#include "Bauteil.h"

#include "CalcEnvironment.h"
#include "CalcSql.h"
#include "SqlDataSet.h"
#include "modBuilding.h"
#include "modVirBauteil.h"
#include "modVirProject.h"
#include "modVirRoom.h"

#include "KeptStatements.h"
#include "Numbers.h"
#include "WriteTransaction.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

using environment::FloatsDiffer;
using environment::FloatsEqual;
using environment::SafeVarToBool;
using environment::SafeVarToFloat;
using environment::SafeVarToInt;

namespace calc {

namespace {

inline constexpr int txtAddNeedsNumbers = 2044;
inline constexpr int txtAddFailed = 2045;
inline constexpr int txtDeleting = 2046;
inline constexpr int txtDeleteFailed = 2047;
inline constexpr int txtFirstNoDeduction = 2048;
inline constexpr int txtNoParent = 2050;
inline constexpr int txtParentTakesNone = 2051;
inline constexpr int txtKindNotADeduction = 2052;
inline constexpr int txtKindNotForParent = 2053;

// Shared by all elements of the process. A skipped write raises only the first counter, so the
// second can't exceed it.
int gElementErrors = 0;
int gElementErrorBoxes = 0;

} // namespace

// Shows and counts an error without rethrowing, so the caller chooses its own fallback. marker
// tells error places of one method apart, as 1 and 2 do in Move.
void ShowElementError(const QString& label, const std::exception& e, const QString& marker)
{
    ++gElementErrors;
    if (dynamic_cast<const environment::EWriteSkipped*>(&e))
        return;
    ++gElementErrorBoxes;
    environment::ShowTextErrorBoxFmt(txtElementDbError, marker, label + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
}

int ElementErrorCount()
{
    return gElementErrors;
}

int ElementErrorBoxCount()
{
    return gElementErrorBoxes;
}

// The thickness comes in centimetres, hence the division by 100. With U 0.5, lambda 0.04 and 8 cm
// the resistances are 1 / 0.5 = 2 and 0.08 / 0.04 = 2, so the result is 1 / 4 = 0.25.
double EffectiveUValue(double uValue, double lambda, double dickeCm)
{
    // Without lambda or thickness there is no extra layer, and a zero lambda must not reach the
    // division below.
    if (FloatsEqual(lambda, 0.0) || FloatsEqual(dickeCm, 0.0))
        return uValue;
    // The layer's resistance adds to the element's; an element without U-value stays without.
    if (FloatsEqual(uValue, 0.0))
        return 0.0;
    return 1.0 / (1.0 / uValue + (dickeCm / 100.0) / lambda);
}

// U 0.25, net area 10 and 20 against -10 degrees give 0.25 * 10 * 30 = 75. Unheated rooms, inside
// temperatures of 0 or less and differences under 4 degrees give 0. The difference is tested by
// amount, so a neighbour warmer by 4 or more yields a negative loss.
double ElementTransmissionLoss(bool heated, double insideTemperature, double neighbourTemperature, double uValue,
                               double lambda, double dickeCm, double netArea)
{
    if (!heated || insideTemperature <= 0.0 || std::fabs(insideTemperature - neighbourTemperature) < 4.0)
        return 0.0;
    return EffectiveUValue(uValue, lambda, dickeCm) * netArea * (insideTemperature - neighbourTemperature);
}

// One-digit numbers are padded: 7 is followed by two spaces, 12 by one. Because the text contains
// the order number, renumbering must rebuild it, as ShiftElementRows and Move do.
QString BuildKurzBezeichnung(int ordnungsNummer, int kind)
{
    QString text = QString::number(ordnungsNummer);
    if (text.size() == 1)
        text += QLatin1Char(' ');
    return text + QLatin1Char(' ') + GetBauteilKindName(kind);
}

// Sums the stored gross areas of the rows naming bauteilNr as parent, so a row counts with its
// last posted value. Without such rows SQL returns null, which is left to SafeVarToFloat. A
// database error is shown and yields 0.
double getAbzugsflaeche(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int bauteilNr)
{
    try {
        return SafeVarToFloat(ScalarSql(db, QStringLiteral("select sum(BruttoFlaeche) from Bauteil where GebaeudeNr = :Geb "
                                                           "and GeschossNr = :Gesch and RaumNr = :Raum and ParentBauteilNr = :Nr"),
                                        {{"Geb", gebaeudeNr}, {"Gesch", geschossNr}, {"Raum", raumNr}, {"Nr", bauteilNr}}));
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" Bauteil.getAbzugsflaeche"), e);
        return 0.0;
    }
}

namespace {
// An existence test: limit 1 stops at the first child, and a valid variant means a row was found.
// A database error counts as having no deductions.
bool HasDeductions(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int bauteilNr, const char* label)
{
    try {
        return ScalarSql(db, QStringLiteral("select LfdNr from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                            "and RaumNr = :Raum and ParentBauteilNr = :Nr limit 1"),
                         {{"Geb", gebaeudeNr}, {"Gesch", geschossNr}, {"Raum", raumNr}, {"Nr", bauteilNr}})
            .isValid();
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QLatin1String(label), e);
        return false;
    }
}
} // namespace

bool getBauteilHatAbzugsflaechen(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int bauteilNr)
{
    return HasDeductions(db, gebaeudeNr, geschossNr, raumNr, bauteilNr, " Bauteil.getBauteilHatAbzugsflaechen");
}

// Recalculates a parent directly in the table, past the dataset. Gross 12 with deductions of 3
// gives net 9, from which the loss follows. Without a room the element counts as heated and its
// stored InnenTemperatur is used. A missing row returns true, since there is nothing to update.
bool AbzugsflaecheAktualisieren(const QSqlDatabase& db, const TModelVirRoom* room, int gebaeudeNr, int geschossNr,
                                int raumNr, int bauteilNr)
{
    const double deduction = getAbzugsflaeche(db, gebaeudeNr, geschossNr, raumNr, bauteilNr);
    try {
        // A kept statement: an import updates every element with deductions, one after another.
        std::optional<std::array<QVariant, 6>> row;
        ForEachRow(db, QStringLiteral("select BruttoFlaeche, Lambda, Dicke, U_Wert, AngrenzTemperatur, InnenTemperatur "
                                      "from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch and "
                                      "RaumNr = :Raum and BauteilNr = :Nr"),
                   {{"Geb", gebaeudeNr}, {"Gesch", geschossNr}, {"Raum", raumNr}, {"Nr", bauteilNr}},
                   [&row](const environment::TRowValues& q) {
                       if (!row)
                           row = std::array<QVariant, 6>{q.Value(0), q.Value(1), q.Value(2), q.Value(3), q.Value(4),
                                                         q.Value(5)};
                   });
        if (!row)
            return true;
        const std::array<QVariant, 6>& v = *row;
        const double net = SafeVarToFloat(v[0]) - deduction;
        const bool heated = room ? room->Beheizt : true;
        const double inside = room ? room->NormInnenTemperatur : SafeVarToInt(v[5]);
        const double loss = ElementTransmissionLoss(heated, inside, SafeVarToFloat(v[4]), SafeVarToFloat(v[3]),
                                                    SafeVarToFloat(v[1]), SafeVarToFloat(v[2]), net);
        ExecSql(db, QStringLiteral("update Bauteil set AbzugsFlaeche = :Abzug, NettoFlaeche = :Netto, "
                                   "TransmissionsWaermeVerlust = :Loss where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                   "and RaumNr = :Raum and BauteilNr = :Nr"),
                {{"Abzug", deduction}, {"Netto", net}, {"Loss", loss}, {"Geb", gebaeudeNr}, {"Gesch", geschossNr},
                 {"Raum", raumNr}, {"Nr", bauteilNr}});
        return true;
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" Bauteil.AbzugsflaecheAktualisieren"), e);
        return false;
    }
}

// Hands out one shared slot per kind, and per adjacency where the kind distinguishes them; null
// means the combination has no slot. The array is static, so all elements see the same entries.
TLast::TEntry* TLast::GetEntry(unsigned char kind, unsigned char adjacency)
{
    static TEntry entries[16];
    switch (kind) {
    case bkAF: return &entries[0];
    case bkAT: return &entries[1];
    case bkAW: return adjacency == akAussenluft ? &entries[2] : adjacency == akErdreich ? &entries[3] : nullptr;
    case bkDF: return &entries[4];
    case bkDA: return &entries[5];
    case bkDE: return adjacency == akUnbeheizt ? &entries[6] : adjacency == akBeheizt ? &entries[7] : nullptr;
    // Slots 8 to 11 are the ones left free by the other kinds, so the four adjacencies must be
    // numbered 1 to 4; another numbering would hit a different kind's slot.
    case bkFB: return adjacency >= akAussenluft && adjacency <= akBeheizt ? &entries[7 + adjacency] : nullptr;
    case bkIF: return &entries[12];
    case bkIT: return &entries[13];
    case bkIW: return adjacency == akUnbeheizt ? &entries[14] : adjacency == akBeheizt ? &entries[15] : nullptr;
    default: return nullptr;
    }
}

TBauteil::TBauteil(TModelVirRoom* room) : FRoom(room)
{
}

TSqlDataSet* TBauteil::GetDataSet()
{
    TdmTabellen* module = dmTabellen();
    return module ? &module->tabBauteil : nullptr;
}

QSqlDatabase TBauteil::Db()
{
    TSqlDataSet* ds = GetDataSet();
    return ds ? ds->Connection() : QSqlDatabase();
}

// Sets the column without posting. If the row can't be edited, nothing is written and FWrites
// stays as it is; UpdateDerivedFields compares that counter to decide whether to post.
void TBauteil::WriteField(const char* column, const QVariant& value)
{
    if (!EditRow())
        return;
    GetDataSet()->SetValue(QLatin1String(column), value);
    ++FWrites;
}

// Returns whether the member changed, which callers use to continue or stop the recalculation.
// Values that FloatsDiffer takes as equal open no edit.
bool TBauteil::WriteFloat(double& field, double value, const char* column)
{
    if (!FloatsDiffer(field, value))
        return false;
    field = value;
    WriteField(column, value);
    return true;
}

// A text set here lasts until UpdateKurzBezeichnung next runs, which rebuilds it from order number
// and kind.
void TBauteil::SetKurzBezeichnung(const QString& text)
{
    if (!HasRecord() || text == KurzBezeichnung)
        return;
    KurzBezeichnung = text;
    WriteField("KurzBezeichnung", text);
}

// Copies the dataset's current row into the members and writes nothing. Kind and adjacency are
// stored as table codes and converted here; code that writes them converts back.
void TBauteil::ReadRow()
{
    TSqlDataSet* ds = GetDataSet();
    if (!ds)
        return;
    auto v = [ds](const char* column) { return ds->Value(QLatin1String(column)); };
    LfdNr = SafeVarToInt(v("LfdNr"));
    OrdnungsNummer = SafeVarToInt(v("OrdnungsNummer"));
    KurzBezeichnung = v("KurzBezeichnung").toString();
    GebaeudeNr = SafeVarToInt(v("GebaeudeNr"));
    GeschossNr = SafeVarToInt(v("GeschossNr"));
    RaumNr = SafeVarToInt(v("RaumNr"));
    BauteilNr = SafeVarToInt(v("BauteilNr"));
    IstAbzugsflaeche = SafeVarToBool(v("IstAbzugsflaeche"));
    BauteilTyp = BauteilKindFromTableType(SafeVarToInt(v("BauteilTyp")));
    ParentBauteilNr = SafeVarToInt(v("ParentBauteilNr"));
    Himmelsrichtung = SafeVarToInt(v("Himmelsrichtung"));
    Laenge = SafeVarToFloat(v("Laenge"));
    Breite = SafeVarToFloat(v("Breite"));
    IstRechteckig = SafeVarToBool(v("IstRechteckig"));
    IstRaumhoch = SafeVarToBool(v("IstRaumhoch"));
    BruttoFlaecheEinzeln = SafeVarToFloat(v("BruttoFlaecheEinzeln"));
    BruttoFlaeche = SafeVarToFloat(v("BruttoFlaeche"));
    AbzugsFlaeche = SafeVarToFloat(v("AbzugsFlaeche"));
    NettoFlaeche = SafeVarToFloat(v("NettoFlaeche"));
    AngrenzArt = AdjacencyKindFromTable(SafeVarToInt(v("AngrenzArt")));
    AngrenzTemperatur = SafeVarToFloat(v("AngrenzTemperatur"));
    Katalog_ID = SafeVarToInt(v("Katalog_ID"));
    U_Wert = SafeVarToFloat(v("U_Wert"));
    TransmissionsWaermeVerlust = SafeVarToFloat(v("TransmissionsWaermeVerlust"));
    InnenTemperatur = SafeVarToInt(v("InnenTemperatur"));
    Lambda = SafeVarToFloat(v("Lambda"));
    Dicke = SafeVarToFloat(v("Dicke"));
    // Comes last because the query needs the keys read above. A deduction counts as having none of
    // its own, which spares the query.
    HatAbzugsflaechen = !IstAbzugsflaeche && GetHatAbzugsflaechen();
}

// Clear(true) sets LfdNr to 0, so HasRecord turns false and the setters do nothing until a row is
// read again.
void TBauteil::Refresh()
{
    TSqlDataSet* ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        Clear(true);
        return;
    }
    ReadRow();
    UpdateDerivedFields();
}

// Brings a row in line with its rules and posts once, if anything was written. The order matters:
// sides give the single area, then gross, net and loss. A 2.5 by 4 element has 10 gross; with
// deductions of 2 it keeps 8 net.
void TBauteil::UpdateDerivedFields()
{
    if (!HasRecord())
        return;
    const int writesBefore = FWrites;
    UpdateKurzBezeichnung();
    // Only a deduction may name a parent. getAbzugsflaeche looks at the number alone, so a
    // leftover would still be subtracted there.
    if (!IstAbzugsflaeche && ParentBauteilNr != 0) {
        ParentBauteilNr = 0;
        WriteField("ParentBauteilNr", 0);
    }
    // Only bkAW and bkIW can follow the room height; for another kind the flag would overwrite the
    // length below.
    if (BauteilTyp != bkAW && BauteilTyp != bkIW && IstRaumhoch) {
        IstRaumhoch = false;
        WriteField("IstRaumhoch", SqlBool(false));
    }
    // A rectangular element takes its area from the sides. Any other keeps the area entered by
    // hand and has both sides set to 0.
    if (IstRechteckig) {
        if (IstRaumhoch && FRoom)
            WriteFloat(Laenge, FRoom->RaumHoehe, "Laenge");
        WriteFloat(BruttoFlaecheEinzeln, Laenge * Breite, "BruttoFlaecheEinzeln");
    } else {
        WriteFloat(Laenge, 0.0, "Laenge");
        WriteFloat(Breite, 0.0, "Breite");
    }
    // A deduction whose gross area changes here also brings its parent up to date after the post.
    if (WriteFloat(BruttoFlaeche, BruttoFlaecheEinzeln, "BruttoFlaeche") && IstAbzugsflaeche)
        FormerParentBauteilNr = ParentBauteilNr;
    // HatAbzugsflaechen was set by ReadRow and spares the sum query for elements without children.
    const double deduction = HatAbzugsflaechen ? getAbzugsflaeche(Db(), GebaeudeNr, GeschossNr, RaumNr, BauteilNr) : 0.0;
    WriteFloat(AbzugsFlaeche, deduction, "AbzugsFlaeche");
    WriteFloat(NettoFlaeche, BruttoFlaeche - AbzugsFlaeche, "NettoFlaeche");
    if (FRoom && InnenTemperatur != FRoom->NormInnenTemperatur) {
        InnenTemperatur = FRoom->NormInnenTemperatur;
        WriteField("InnenTemperatur", InnenTemperatur);
    }
    WriteFloat(TransmissionsWaermeVerlust, CalcTransmissionsWaermeVerlust(), "TransmissionsWaermeVerlust");
    if (FWrites != writesBefore)
        PostRow();
}

// Adds delta to each order number from firstOrder on and rebuilds the short text containing it.
// With firstOrder 3 and delta 1, rows 3 and 4 become 4 and 5. Works past the dataset, and database
// errors reach the caller.
void ShiftElementRows(const QSqlDatabase& db, int gebaeudeNr, int geschossNr, int raumNr, int firstOrder, int delta)
{
    QSqlQuery q = ExecSql(db, QStringLiteral("select LfdNr, OrdnungsNummer, BauteilTyp from Bauteil where GebaeudeNr = :Geb "
                                             "and GeschossNr = :Gesch and RaumNr = :Raum and OrdnungsNummer >= :Ord"),
                          {{"Geb", gebaeudeNr}, {"Gesch", geschossNr}, {"Raum", raumNr}, {"Ord", firstOrder}});
    struct TRow { int LfdNr; int Order; int Kind; };
    std::vector<TRow> rows;
    while (q.next())
        rows.push_back({SafeVarToInt(q.value(0)), SafeVarToInt(q.value(1)) + delta,
                        BauteilKindFromTableType(SafeVarToInt(q.value(2)))});
    // All rows are collected and the select is closed before the updates, so the changes can't
    // disturb the result being read.
    q.finish();
    for (const TRow& row : rows)
        ExecSql(db, QStringLiteral("update Bauteil set OrdnungsNummer = :Ord, KurzBezeichnung = :Text where LfdNr = :Id"),
                {{"Ord", row.Order}, {"Text", BuildKurzBezeichnung(row.Order, row.Kind)}, {"Id", row.LfdNr}});
}

namespace {

// What a new element of a kind starts with.
struct TKindDefaults
{
    unsigned char Adjacency = akNone;
    bool OutdoorNeighbour = false; // neighbour temperature = the outdoor design temperature
    bool RoomHigh = false;
    // Selects the sides Add fills in: none, 2.0 by 1.0, room height with breadth 0, or the room's
    // own length and breadth.
    enum TSize { sizeNone, sizeDoor, sizeRoomHeight, sizeFloor } Size = sizeNone;
};

TKindDefaults KindDefaults(unsigned char kind)
{
    switch (kind) {
    case bkAF: return {akAussenluft, true, false, TKindDefaults::sizeNone};
    case bkAT: return {akAussenluft, true, false, TKindDefaults::sizeDoor};
    case bkAW: return {akNone, false, true, TKindDefaults::sizeRoomHeight};
    case bkDF: return {akAussenluft, true, false, TKindDefaults::sizeNone};
    case bkDA: return {akAussenluft, true, false, TKindDefaults::sizeNone};
    case bkDE: return {akNone, false, false, TKindDefaults::sizeFloor};
    case bkFB: return {akNone, false, false, TKindDefaults::sizeFloor};
    case bkIF: return {akUnbeheizt, false, false, TKindDefaults::sizeNone};
    case bkIT: return {akUnbeheizt, false, false, TKindDefaults::sizeDoor};
    case bkIW: return {akNone, false, true, TKindDefaults::sizeRoomHeight};
    default: return {};
    }
}

// The kind's number is its bit position, so bkAF to bkIW must be numbered without a gap and fit
// the set's width.
TKindSet AllKinds()
{
    TKindSet set = 0;
    for (int kind = bkAF; kind <= bkIW; ++kind)
        set |= 1u << kind;
    return set;
}

} // namespace

// BauteilNr is counted per building and room, without GeschossNr. After 1, 2 and 5 comes 6: gaps
// stay open, but a deleted highest number is given out again. A database error yields 1.
int TBauteil::GetNewBauteilNr()
{
    try {
        const QSqlDatabase db = Db();
        if (!ScalarSql(db, QStringLiteral("select LfdNr from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum limit 1"),
                       {{"Geb", GebaeudeNr}, {"Raum", RaumNr}})
                 .isValid())
            return 1;
        const QVariant next = ScalarSql(db, QStringLiteral("select max(BauteilNr) + 1 from Bauteil where GebaeudeNr = :Geb and RaumNr = :Raum"),
                                        {{"Geb", GebaeudeNr}, {"Raum", RaumNr}});
        return next.isNull() ? 1 : SafeVarToInt(next);
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TRaum.GetNewBauteilNr"), e, QStringLiteral("1"));
        return 1;
    }
}

int TBauteil::MaxOrdNr()
{
    try {
        return SafeVarToInt(ScalarSql(Db(), QStringLiteral("select max(OrdnungsNummer) from Bauteil where GebaeudeNr = :Geb "
                                                           "and GeschossNr = :Gesch and RaumNr = :Raum"),
                                      {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}}));
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.Add.MaxOrdNr"), e);
        return 0;
    }
}

// Finds the place for a new row and makes room for it. With rows 1 to 4 and before = 2, rows 2 to
// 4 move to 3 to 5 and the new one gets 2; at the end it would get 5. Must run before the new row
// is posted, or that row would be shifted too.
int TBauteil::GetOrdNr(bool atEnd, int before)
{
    const int end = MaxOrdNr() + 1;
    if (atEnd)
        return end;
    try {
        const QSqlDatabase db = Db();
        if (!ScalarSql(db, QStringLiteral("select LfdNr from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                          "and RaumNr = :Raum and OrdnungsNummer >= :Ord limit 1"),
                       {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Ord", before}})
                 .isValid())
            return end;
        ShiftElementRows(db, GebaeudeNr, GeschossNr, RaumNr, before, 1);
        return before < 2 ? 1 : before;
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.Add.getOrdNr"), e);
        return end;
    }
}

int TBauteil::GetHimmelsrichtung(int ordnungsNummer)
{
    try {
        return SafeVarToInt(ScalarSql(Db(), QStringLiteral("select Himmelsrichtung from Bauteil where GebaeudeNr = :Geb and "
                                                           "GeschossNr = :Gesch and RaumNr = :Raum and OrdnungsNummer = :Ord"),
                                      {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Ord", ordnungsNummer}}));
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.Add.GetHimmelsrichtung"), e);
        return 0;
    }
}

// Appends a row with the starting values of its kind and posts it. If it isn't added at the end,
// it takes the order number of the current row, which moves down. Members are filled first and
// then copied to the dataset. On a failure after Append the row is cancelled and the members are
// reloaded.
bool TBauteil::Add(bool atEnd, unsigned char kind)
{
    TSqlDataSet* ds = GetDataSet();
    TdmTabellen* module = dmTabellen();
    TModelVirBuilding* building = FRoom ? FRoom->Building() : nullptr;
    if (!ds || !module || !ds->Active() || !FRoom || FRoom->Number == 0 || !building || building->Number == 0) {
        environment::ShowTextErrorBox(txtAddNeedsNumbers);
        return false;
    }
    // Inserting needs a current row to insert before; without one the element goes to the end.
    if (!atEnd && (ds->IsEmpty() || ds->Eof()))
        atEnd = true;
    // Read before Append, since afterwards the current row is the new, still blank one.
    const int before = ds->IsEmpty() ? 0 : SafeVarToInt(ds->Value(QStringLiteral("OrdnungsNummer")));
    try {
        ds->Append();
    } catch (const environment::EDatabaseError&) {
        if (ds->IsEmpty() || SafeVarToInt(ds->Value(QStringLiteral("LfdNr"))) != LfdNr)
            Refresh();
        return false;
    }
    try {
        // Clear(false) leaves the keys. New ones follow at once, because the numbering queries
        // below use them; LfdNr alone keeps the old row's value until the post has succeeded.
        Clear(false);
        GebaeudeNr = building->Number;
        GeschossNr = 0;
        RaumNr = FRoom->Number;
        BauteilNr = GetNewBauteilNr();
        OrdnungsNummer = GetOrdNr(atEnd, before);
        BauteilTyp = kind;
        InnenTemperatur = FRoom->NormInnenTemperatur;
        IstAbzugsflaeche = false;
        // An appended element takes the direction of the one before it, so the fourth copies from
        // the third; a first or inserted one starts at 0.
        Himmelsrichtung = atEnd && OrdnungsNummer > 1 ? GetHimmelsrichtung(OrdnungsNummer - 1) : 0;
        const TKindDefaults defaults = KindDefaults(kind);
        AngrenzArt = defaults.Adjacency;
        AngrenzTemperatur = defaults.OutdoorNeighbour && FRoom->Project ? FRoom->Project->DesignOutdoorTemperature() : 0.0;
        IstRaumhoch = defaults.RoomHigh;
        switch (defaults.Size) {
        case TKindDefaults::sizeDoor: Laenge = 2.0; Breite = 1.0; break;
        case TKindDefaults::sizeRoomHeight: Laenge = FRoom->RaumHoehe; Breite = 0.0; break;
        case TKindDefaults::sizeFloor: Laenge = FRoom->Laenge; Breite = FRoom->Breite; break;
        case TKindDefaults::sizeNone: Laenge = Breite = 0.0; break;
        }
        IstRechteckig = true;
        KurzBezeichnung = BuildKurzBezeichnung(OrdnungsNummer, kind);
        if (FRoom->Project) {
            QString kennung;
            int id = 0;
            // The category as the building stores it: a typology building's category carries its
            // description after "|", so none of its typology rows match and the new element takes
            // the proposal of the data module instead of the catalogue's last (best) entry.
            FindCatalogueItem(FRoom->Project->ElementCatalogue, GetBauteilKindName(kind),
                              AngrenzArt == akNone ? QString() : GetAdjacencyKindName(AngrenzArt), id, U_Wert, kennung,
                              building->GebKatName);
            Katalog_ID = id;
        }
        // Kind, adjacency and booleans are converted to what the table stores. Areas and loss are
        // still 0 from Clear even where sides are set; UpdateDerivedFields calculates them on the
        // next Refresh.
        const TSqlColumns columns = {
            {"Himmelsrichtung", Himmelsrichtung},
            {"BauteilTyp", BauteilKindToTableType(kind)},
            {"GebaeudeNr", GebaeudeNr},
            {"GeschossNr", GeschossNr},
            {"RaumNr", RaumNr},
            {"BauteilNr", BauteilNr},
            {"OrdnungsNummer", OrdnungsNummer},
            {"KurzBezeichnung", KurzBezeichnung},
            {"IstAbzugsflaeche", SqlBool(IstAbzugsflaeche)},
            {"ParentBauteilNr", ParentBauteilNr},
            {"IstRechteckig", SqlBool(IstRechteckig)},
            {"IstRaumhoch", SqlBool(IstRaumhoch)},
            {"Laenge", Laenge},
            {"Breite", Breite},
            {"AngrenzTemperatur", AngrenzTemperatur},
            {"AngrenzArt", AdjacencyKindToTable(AngrenzArt)},
            {"InnenTemperatur", InnenTemperatur},
            {"Katalog_ID", Katalog_ID},
            {"U_Wert", U_Wert},
            {"Lambda", Lambda},
            {"Dicke", Dicke},
            {"UUID", SqlGuid(environment::TGuid::NewGuid())},
            {"BruttoFlaecheEinzeln", BruttoFlaecheEinzeln},
            {"BruttoFlaeche", BruttoFlaeche},
            {"AbzugsFlaeche", AbzugsFlaeche},
            {"NettoFlaeche", NettoFlaeche},
            {"TransmissionsWaermeVerlust", TransmissionsWaermeVerlust},
        };
        for (const TSqlColumn& column : columns)
            ds->SetValue(QLatin1String(column.Name), column.Value);
        ds->Post();
        // LfdNr is not among the columns written, so the key is read back after the post.
        LfdNr = SafeVarToInt(ds->Value(QStringLiteral("LfdNr")));
    } catch (const std::exception& e) {
        ds->Cancel();
        ShowElementError(QStringLiteral(" TBauteil.Add ") + environment::GetText(txtAddFailed) + QStringLiteral("\r\n"),
                         e);
        Refresh();
        return false;
    }
    module->RefreshLevel(4);
    module->RefreshBauteile();
    return true;
}

// Closes the gap a deleted row leaves: when 3 of 5 goes, 4 and 5 become 3 and 4. The members must
// still describe the row being deleted, since the shift starts behind its order number.
void TBauteil::Aufruecken()
{
    try {
        ShiftElementRows(Db(), GebaeudeNr, GeschossNr, RaumNr, OrdnungsNummer + 1, -1);
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.Delete.Aufruecken"), e);
    }
}

bool TBauteil::Delete()
{
    TSqlDataSet* ds = GetDataSet();
    TdmTabellen* module = dmTabellen();
    if (!ds || !module || !ds->Active() || ds->IsEmpty() || ds->Eof())
        return false;
    module->ShowStatusText(environment::GetText(txtDeleting));
    bool result = false;
    try {
        // The deductions become ordinary elements. Otherwise they would name a BauteilNr that is
        // gone and that GetNewBauteilNr may give to a new element. An error here is shown and the
        // deletion goes on.
        if (!IstAbzugsflaeche) {
            try {
                ExecSql(Db(), QStringLiteral("update Bauteil set IstAbzugsflaeche = 0, ParentBauteilNr = 0 where GebaeudeNr = :Geb "
                                             "and GeschossNr = :Gesch and RaumNr = :Raum and ParentBauteilNr = :Nr"),
                        {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Nr", BauteilNr}});
            } catch (const environment::EDatabaseError& e) {
                ShowElementError(QStringLiteral(" TBauteil.Delete.Abzugsflaechen"), e);
            }
        }
        Aufruecken();
        // Copied now, so that the values hold even if the members are reloaded when the dataset
        // deletes the row.
        const bool deduction = IstAbzugsflaeche;
        const int parent = ParentBauteilNr;
        ds->Delete();
        result = true;
        // Only after the deletion does the parent's sum leave this row out.
        if (deduction && parent > 0)
            AbzugsflaecheAktualisieren(Db(), FRoom, GebaeudeNr, GeschossNr, RaumNr, parent);
        module->RefreshLevel(4);
    } catch (const std::exception& e) {
        ShowElementError(
            QStringLiteral(" TBauteil.Delete ") + environment::GetText(txtDeleteFailed) + QStringLiteral("\r\n"), e);
        result = false;
    }
    module->ClearStatusText();
    return result;
}

// Allows a swap with the direct neighbour only if deductions still stand right behind their parent
// afterwards. Both rows must be of the same sort: an ordinary element at 3 can't pass a deduction
// at 2.
bool TBauteil::CanMove(bool up)
{
    TSqlDataSet* ds = GetDataSet();
    if (!ds || ds->RecordCount() <= 1)
        return false;
    const int target = up ? OrdnungsNummer - 1 : OrdnungsNummer + 1;
    if (target < 1)
        return false;
    try {
        QSqlQuery q = ExecSql(Db(), QStringLiteral("select LfdNr, BauteilNr, IstAbzugsflaeche from Bauteil where GebaeudeNr = :Geb "
                                                   "and GeschossNr = :Gesch and RaumNr = :Raum and OrdnungsNummer = :Ord"),
                              {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Ord", target}});
        if (!q.next())
            return false;
        const int otherNr = SafeVarToInt(q.value(1));
        const bool otherDeduction = SafeVarToBool(q.value(2));
        q.finish();
        if (otherDeduction != IstAbzugsflaeche)
            return false;
        // With A at 1, B at 2 and a deduction of B at 3, moving B up would leave the deduction
        // behind A. Moving down, the neighbour's deductions would be cut off in the same way, so
        // there the neighbour is tested.
        if (up)
            return IstAbzugsflaeche || !getBauteilHatAbzugsflaechen(Db(), GebaeudeNr, GeschossNr, RaumNr, BauteilNr);
        return otherDeduction || !getBauteilHatAbzugsflaechen(Db(), GebaeudeNr, GeschossNr, RaumNr, otherNr);
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.CanMove"), e);
        return false;
    }
}

// Swaps order numbers with the neighbour, whose row is changed by SQL and the own one through the
// dataset. Moving 3 up turns the other from 2 into 3 and this one into 2.
void TBauteil::Move(bool up)
{
    if (!CanMove(up))
        return;
    const int target = up ? OrdnungsNummer - 1 : OrdnungsNummer + 1;
    try {
        QSqlQuery q = ExecSql(Db(), QStringLiteral("select LfdNr, BauteilNr, BauteilTyp from Bauteil where GebaeudeNr = :Geb "
                                                   "and GeschossNr = :Gesch and RaumNr = :Raum and OrdnungsNummer = :Ord"),
                              {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Ord", target}});
        if (q.next()) {
            const int otherLfdNr = SafeVarToInt(q.value(0));
            const int otherKind = BauteilKindFromTableType(SafeVarToInt(q.value(2)));
            q.finish();
            // The other row is addressed by LfdNr, because until the post below two rows carry the
            // same order number.
            ExecSql(Db(), QStringLiteral("update Bauteil set OrdnungsNummer = :Ord, KurzBezeichnung = :Text where LfdNr = :Id"),
                    {{"Ord", OrdnungsNummer}, {"Text", BuildKurzBezeichnung(OrdnungsNummer, otherKind)}, {"Id", otherLfdNr}});
        }
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.Move"), e, QStringLiteral("1"));
    }
    try {
        TSqlDataSet* ds = GetDataSet();
        OrdnungsNummer = target;
        KurzBezeichnung = BuildKurzBezeichnung(target, BauteilTyp);
        ds->Edit();
        ds->SetValue(QStringLiteral("OrdnungsNummer"), OrdnungsNummer);
        ds->SetValue(QStringLiteral("KurzBezeichnung"), KurzBezeichnung);
        ds->Post();
    } catch (const std::exception& e) {
        ShowElementError(QStringLiteral(" TBauteil.Move"), e, QStringLiteral("2"));
    }
}

// Finds the nearest ordinary element above by order number, not by ParentBauteilNr: with an
// ordinary element at 1 and deductions at 2 and 3, row 3 finds 1. coalesce counts a null mark as
// ordinary. Callers take BauteilNr 0 as no parent and must test it before using the rest.
TParentData TBauteil::GetParentData()
{
    TParentData parent;
    try {
        QSqlQuery q = ExecSql(Db(), QStringLiteral("select BauteilNr, BauteilTyp, AngrenzArt, AngrenzGeschNr, AngrenzRaumNr, "
                                                   "AngrenzTemperatur, Himmelsrichtung, Neigung from Bauteil where "
                                                   "coalesce(IstAbzugsflaeche, 0) = 0 and GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                                   "and RaumNr = :Raum and OrdnungsNummer < :Ord order by OrdnungsNummer desc limit 1"),
                              {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Ord", OrdnungsNummer}});
        if (!q.next())
            return parent;
        parent.BauteilNr = SafeVarToInt(q.value(0));
        if (parent.BauteilNr <= 0)
            return parent;
        parent.BauteilTyp = BauteilKindFromTableType(SafeVarToInt(q.value(1)));
        parent.AngrenzArt = AdjacencyKindFromTable(SafeVarToInt(q.value(2)));
        parent.AngrenzGeschNr = SafeVarToInt(q.value(3));
        parent.AngrenzRaumNr = SafeVarToInt(q.value(4));
        parent.AngrenzTemperatur = SafeVarToFloat(q.value(5));
        parent.Himmelsrichtung = SafeVarToInt(q.value(6));
        parent.Neigung = SafeVarToFloat(q.value(7));
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.GetParentData"), e);
        return {};
    }
    return parent;
}

// Turns an ordinary element into a deduction of the element above, or back again. A refused change
// returns early, without OnChange. The parent's areas are not touched here; its number is left for
// AfterPost.
void TBauteil::SetIstAbzugsFlaeche(bool deduction)
{
    if (!HasRecord() || deduction == IstAbzugsflaeche)
        return;
    if (deduction) {
        if (OrdnungsNummer == 1) {
            environment::ShowTextErrorBox(txtFirstNoDeduction);
            return;
        }
        const TParentData parent = GetParentData();
        // Set before the checks, so each refusal below must leave it at 0.
        ParentBauteilNr = parent.BauteilNr;
        if (ParentBauteilNr == 0) {
            environment::ShowTextErrorBox(txtNoParent);
            return;
        }
        const TKindSet admitted = AdmittedDeductionKinds(parent.BauteilTyp);
        if (admitted == 0) {
            ParentBauteilNr = 0;
            environment::ShowTextErrorBoxFmt(txtParentTakesNone, GetBauteilKindShortText(parent.BauteilTyp));
            return;
        }
        if (!KindSetContains(admitted, BauteilTyp)) {
            ParentBauteilNr = 0;
            environment::ShowTextErrorBoxFmt(txtKindNotADeduction, GetBauteilKindShortText(BauteilTyp),
                                             GetBauteilKindShortText(parent.BauteilTyp));
            return;
        }
        IstAbzugsflaeche = true;
        WriteField("IstAbzugsflaeche", SqlBool(true));
        WriteField("ParentBauteilNr", ParentBauteilNr);
        // The parent takes in this area after the post; with a net area of 0 no update is noted.
        if (!FloatsEqual(NettoFlaeche, 0.0))
            FormerParentBauteilNr = ParentBauteilNr;
        if (!FloatsEqual(AbzugsFlaeche, 0.0)) {
            AbzugsFlaeche = 0.0;
            WriteField("AbzugsFlaeche", 0.0);
            WriteFloat(NettoFlaeche, BruttoFlaeche, "NettoFlaeche");
        }
        // Adjacency and neighbour temperature are taken from the parent if the own kind admits
        // that adjacency. A new adjacency can make the catalogue entry unfit, hence
        // CheckKatalog_ID.
        if (BauteilTyp != bkNone && KindSetContains(AdmissibleAdjacencyKinds(BauteilTyp), parent.AngrenzArt)) {
            if (parent.AngrenzArt != AngrenzArt) {
                AngrenzArt = parent.AngrenzArt;
                WriteField("AngrenzArt", AdjacencyKindToTable(AngrenzArt));
                CheckKatalog_ID();
            }
            WriteFloat(AngrenzTemperatur, parent.AngrenzTemperatur, "AngrenzTemperatur");
        }
        if (parent.Himmelsrichtung != Himmelsrichtung) {
            Himmelsrichtung = parent.Himmelsrichtung;
            WriteField("Himmelsrichtung", Himmelsrichtung);
        }
    } else {
        // With deductions at 2 and 3, releasing 2 would put an ordinary element between the parent
        // and 3, so the call returns without a change.
        if (ParentBauteilNr > 0) {
            try {
                // Only the last deduction of a parent can become an ordinary element again.
                if (ScalarSql(Db(), QStringLiteral("select OrdnungsNummer from Bauteil where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                                   "and RaumNr = :Raum and ParentBauteilNr = :Parent and OrdnungsNummer > :Ord limit 1"),
                              {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Parent", ParentBauteilNr},
                               {"Ord", OrdnungsNummer}})
                        .isValid())
                    return;
            } catch (const environment::EDatabaseError& e) {
                ShowElementError(QStringLiteral(" TBauteil.SetIstAbzugsFlaeche"), e);
            }
        }
        // A deduction without a parent (a copy pasted first in a list) is released as well, so
        // that no row keeps a mark the user cannot take away.
        IstAbzugsflaeche = false;
        WriteField("IstAbzugsflaeche", SqlBool(false));
        // Saved before ParentBauteilNr is cleared, as AfterPost needs it to take this area out of
        // the parent's sum. With 0 AfterPost does nothing.
        FormerParentBauteilNr = ParentBauteilNr;
        if (ParentBauteilNr != 0) {
            ParentBauteilNr = 0;
            WriteField("ParentBauteilNr", 0);
        }
    }
    if (OnChange)
        OnChange(4);
}

// Changes the kind and what depends on it: adjacency, neighbour temperature, own deductions,
// direction, catalogue values, loss and short text. A deduction may take only kinds its parent
// admits and follows the parent's adjacency.
void TBauteil::SetBauteilTyp(unsigned char kind)
{
    if (!HasRecord() || kind == BauteilTyp)
        return;
    // The switch below changes only the member; comparing with this value afterwards gives one
    // write, or none.
    const unsigned char adjacencyBefore = AngrenzArt;
    TParentData parent;
    bool deduction = IstAbzugsflaeche;
    if (deduction) {
        parent = GetParentData();
        if (parent.BauteilNr == 0) {
            // With no element above there is no parent to follow, so the row is treated as
            // ordinary here while its mark stays.
            deduction = false;
        } else if (!KindSetContains(AdmittedDeductionKinds(parent.BauteilTyp), kind)) {
            environment::ShowTextErrorBoxFmt(txtKindNotForParent, GetBauteilKindShortText(kind),
                                             GetBauteilKindShortText(parent.BauteilTyp));
            // If the present kind does not fit the parent either, it is reset to bkNone instead of
            // being kept.
            if (!KindSetContains(AdmittedDeductionKinds(parent.BauteilTyp), BauteilTyp)) {
                BauteilTyp = bkNone;
                WriteField("BauteilTyp", BauteilKindToTableType(bkNone));
            }
            return;
        }
    }
    BauteilTyp = kind;
    WriteField("BauteilTyp", BauteilKindToTableType(kind));
    if (deduction) {
        if (parent.AngrenzArt != AngrenzArt) {
            AngrenzArt = parent.AngrenzArt;
            WriteField("AngrenzArt", AdjacencyKindToTable(AngrenzArt));
            CheckKatalog_ID();
        }
        WriteFloat(AngrenzTemperatur, parent.AngrenzTemperatur, "AngrenzTemperatur");
    } else {
        // Keeps an adjacency the new kind can have and clears it otherwise: from bkIW with
        // akUnbeheizt to bkAW gives akNone. bkFB accepts what is there.
        switch (kind) {
        case bkDE: case bkIF: case bkIT: case bkIW:
            if (AngrenzArt != akUnbeheizt && AngrenzArt != akBeheizt)
                AngrenzArt = akNone;
            break;
        case bkAW:
            if (AngrenzArt != akAussenluft && AngrenzArt != akErdreich)
                AngrenzArt = akNone;
            break;
        case bkAF: case bkAT: case bkDF: case bkDA:
            AngrenzArt = akAussenluft;
            break;
        case bkFB:
            break;
        default:
            AngrenzArt = akNone;
            break;
        }
        if (AngrenzArt != adjacencyBefore) {
            WriteField("AngrenzArt", AdjacencyKindToTable(AngrenzArt));
            if (AngrenzArt == akAussenluft && FRoom && FRoom->Project)
                WriteFloat(AngrenzTemperatur, FRoom->Project->DesignOutdoorTemperature(), "AngrenzTemperatur");
        }
    }
    // The deductions were admitted for the old kind, so they become ordinary elements. The sum
    // must be 0 before the net area is recalculated from it.
    if (HatAbzugsflaechen) {
        try {
            ExecSql(Db(), QStringLiteral("update Bauteil set ParentBauteilNr = 0, IstAbzugsflaeche = 0 where GebaeudeNr = :Geb "
                                         "and GeschossNr = :Gesch and RaumNr = :Raum and ParentBauteilNr = :Nr"),
                    {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Nr", BauteilNr}});
            HatAbzugsflaechen = false;
            WriteFloat(AbzugsFlaeche, 0.0, "AbzugsFlaeche");
            UpdateNettoFlaeche();
        } catch (const environment::EDatabaseError& e) {
            ShowElementError(QStringLiteral(" TBauteil.SetBauteilTyp"), e);
        }
    }
    if (deduction && parent.Himmelsrichtung != Himmelsrichtung) {
        Himmelsrichtung = parent.Himmelsrichtung;
        WriteField("Himmelsrichtung", Himmelsrichtung);
    }
    ApplyLastValues();
    // Needed even if no area changed, since temperature and U-value were written above without
    // recalculating the loss.
    UpdateTransmissionsWaermeVerlust();
    UpdateKurzBezeichnung();
    if (OnChange)
        OnChange(4);
}

// Offers all kinds to an ordinary element or a deduction without a parent number. Otherwise the
// row named by ParentBauteilNr decides. 0 means nothing can be chosen: the parent is missing or
// has no kind, or the query failed.
TKindSet TBauteil::GetZulBauteilTypen()
{
    if (!IstAbzugsflaeche || ParentBauteilNr <= 0)
        return AllKinds();
    try {
        const QVariant kind = ScalarSql(Db(), QStringLiteral("select BauteilTyp from Bauteil where GebaeudeNr = :Geb and "
                                                             "GeschossNr = :Gesch and RaumNr = :Raum and BauteilNr = :Nr limit 1"),
                                        {{"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Nr", ParentBauteilNr}});
        const unsigned char parentKind = kind.isValid() ? BauteilKindFromTableType(SafeVarToInt(kind)) : static_cast<unsigned char>(bkNone);
        return parentKind == bkNone ? 0 : AdmittedDeductionKinds(parentKind) & AllKinds();
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" Bauteil.GetZulBauteilTypen:"), e);
        return 0;
    }
}

// Resets members only; the dataset and FormerParentBauteilNr are not touched. Refresh passes true
// to drop the record, Add passes false and sets new keys itself.
void TBauteil::Clear(bool keys)
{
    if (keys) {
        LfdNr = 0;
        GebaeudeNr = 0;
        GeschossNr = 0;
        RaumNr = 0;
        BauteilNr = 0;
        OrdnungsNummer = 0;
    }
    KurzBezeichnung = QStringLiteral("?");
    IstAbzugsflaeche = false;
    ParentBauteilNr = 0;
    Himmelsrichtung = 0;
    BauteilTyp = bkNone;
    HatAbzugsflaechen = false;
    Laenge = Breite = 0.0;
    IstRechteckig = true;
    IstRaumhoch = false;
    BruttoFlaecheEinzeln = BruttoFlaeche = AbzugsFlaeche = NettoFlaeche = 0.0;
    AngrenzArt = akNone;
    AngrenzTemperatur = 0.0;
    Katalog_ID = 0;
    U_Wert = 0.0;
    TransmissionsWaermeVerlust = 0.0;
    Lambda = Dicke = 0.0;
    InnenTemperatur = FRoom ? FRoom->NormInnenTemperatur : 0;
}

// Finishes an edit that affected a parent by recalculating it, then refreshing the dataset and the
// rows behind this one. Must run after the post, because the sum reads stored rows.
void TBauteil::AfterPost()
{
    if (FormerParentBauteilNr <= 0)
        return;
    TdmTabellen* owner = dmTabellen();
    if (owner)
        owner->SuspendUpdates();
    // Resumes updates however the method is left; without it an exception would leave the module
    // suspended.
    struct TResume
    {
        TdmTabellen* Module;
        ~TResume()
        {
            if (Module)
                Module->ResumeUpdates();
        }
    } resume{owner};
    AbzugsflaecheAktualisieren(Db(), FRoom, GebaeudeNr, GeschossNr, RaumNr, FormerParentBauteilNr);
    // Cleared before the rows are walked, because UpdateDerivedFields can note a parent again and
    // that note must survive.
    FormerParentBauteilNr = 0;
    if (TdmTabellen* module = dmTabellen())
        module->RefreshBauteile();
    RefreshAbzugsflaechen();
}

// Walks the rows behind the current one while they name it as parent, loading each into this same
// object. It relies on the dataset listing deductions right after their parent; the first other
// row ends the walk.
void TBauteil::RefreshAbzugsflaechen()
{
    TSqlDataSet* ds = GetDataSet();
    TdmTabellen* module = dmTabellen();
    if (!ds || !module || !HasRecord())
        return;
    // Copied because ReadRow replaces both members; they serve to recognise the children and to
    // find the way back.
    const int lfdNr = LfdNr;
    const int bauteilNr = BauteilNr;
    TEventsOff eventsOff(*module);
    ds->Next();
    while (!ds->Eof() && SafeVarToInt(ds->Value(QStringLiteral("ParentBauteilNr"))) == bauteilNr) {
        ReadRow();
        UpdateDerivedFields();
        ds->Next();
    }
    // Returns to the starting row and reloads the members, which would otherwise describe the last
    // deduction.
    if (ds->Locate(QStringLiteral("LfdNr"), lfdNr)) {
        ReadRow();
        UpdateDerivedFields();
    }
}

// With a project, akAussenluft brings the design outdoor temperature and akErdreich the annual
// mean. In other cases the old temperature stays until it is set separately.
void TBauteil::SetAngrenzArt(unsigned char adjacency)
{
    if (!HasRecord() || adjacency == AngrenzArt)
        return;
    AngrenzArt = adjacency;
    WriteField("AngrenzArt", AdjacencyKindToTable(adjacency));
    const TModelVirProject* project = FRoom ? FRoom->Project : nullptr;
    if (project && adjacency == akAussenluft)
        WriteFloat(AngrenzTemperatur, project->DesignOutdoorTemperature(), "AngrenzTemperatur");
    else if (project && adjacency == akErdreich)
        WriteFloat(AngrenzTemperatur, project->AnnualMeanTemperature(), "AngrenzTemperatur");
    UpdateTransmissionsWaermeVerlust();
}

void TBauteil::SetAngrenzTemperatur(double degrees)
{
    if (HasRecord() && WriteFloat(AngrenzTemperatur, degrees, "AngrenzTemperatur"))
        UpdateTransmissionsWaermeVerlust();
}

// Deductions share their parent's direction, so they are changed along with it, by SQL past the
// dataset.
void TBauteil::SetHimmelsrichtung(int degrees)
{
    if (!HasRecord() || degrees == Himmelsrichtung)
        return;
    Himmelsrichtung = degrees;
    WriteField("Himmelsrichtung", degrees);
    if (!HatAbzugsflaechen)
        return;
    try {
        ExecSql(Db(), QStringLiteral("update Bauteil set Himmelsrichtung = :Dir where GebaeudeNr = :Geb and GeschossNr = :Gesch "
                                     "and RaumNr = :Raum and ParentBauteilNr = :Nr"),
                {{"Dir", degrees}, {"Geb", GebaeudeNr}, {"Gesch", GeschossNr}, {"Raum", RaumNr}, {"Nr", BauteilNr}});
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" TBauteil.SetHimmelsrichtung"), e);
    }
}

// Resets the sides either way: breadth 0, length the room height for a rectangular bkAW or bkIW,
// else 0. The single area therefore becomes 0 until new sizes or an area are entered.
void TBauteil::SetIstRechteckig(bool rectangular)
{
    if (!HasRecord() || rectangular == IstRechteckig)
        return;
    IstRechteckig = rectangular;
    WriteField("IstRechteckig", SqlBool(rectangular));
    WriteFloat(Breite, 0.0, "Breite");
    const bool roomHigh = rectangular && (BauteilTyp == bkAW || BauteilTyp == bkIW);
    WriteFloat(Laenge, roomHigh && FRoom ? FRoom->RaumHoehe : 0.0, "Laenge");
    UpdateBruttoFlaecheEinzeln();
}

void TBauteil::SetLaenge(double metres)
{
    if (!HasRecord() || !WriteFloat(Laenge, metres, "Laenge"))
        return;
    const bool roomHigh = FRoom && FloatsEqual(metres, FRoom->RaumHoehe);
    if (roomHigh != IstRaumhoch) {
        IstRaumhoch = roomHigh;
        WriteField("IstRaumhoch", SqlBool(roomHigh));
    }
    UpdateBruttoFlaecheEinzeln();
}

void TBauteil::SetBreite(double metres)
{
    if (HasRecord() && WriteFloat(Breite, metres, "Breite"))
        UpdateBruttoFlaecheEinzeln();
}

// Only for elements without sides; a rectangular one takes its area from them. WriteFloat stands
// last in the test because it already writes.
void TBauteil::SetBruttoFlaecheEinzeln(double area)
{
    if (!HasRecord() || IstRechteckig || !WriteFloat(BruttoFlaecheEinzeln, area, "BruttoFlaecheEinzeln"))
        return;
    WriteFloat(Breite, 0.0, "Breite");
    WriteFloat(Laenge, 0.0, "Laenge");
    // Goes on with the gross area directly, as UpdateBruttoFlaecheEinzeln would replace the
    // entered area by 0 times 0.
    UpdateBruttoFlaeche();
}

// An id below 1 means no catalogue entry and sets the U-value to 0. The query comes first, so its
// failure leaves id and U-value as they were.
void TBauteil::SetKatalog_ID(int id)
{
    if (!HasRecord() || id == Katalog_ID)
        return;
    double uValue = 0.0;
    if (id >= 1) {
        try {
            uValue = SafeVarToFloat(ScalarSql(Db(), QStringLiteral("select [U-Wert] from BauteilKatalog where Bauteil_ID = :Id"),
                                              {{"Id", id}}));
        } catch (const environment::EDatabaseError& e) {
            ShowElementError(QStringLiteral(" TBauteil.SetKatalog_ID"), e);
            return;
        }
    }
    Katalog_ID = id;
    WriteField("Katalog_ID", id);
    if (WriteFloat(U_Wert, uValue, "U_Wert"))
        UpdateTransmissionsWaermeVerlust();
}

// A U-value entered by hand no longer belongs to the catalogue entry, so the link is removed.
void TBauteil::SetU_Wert(double uValue)
{
    if (!HasRecord() || !WriteFloat(U_Wert, uValue, "U_Wert"))
        return;
    if (Katalog_ID != 0) {
        Katalog_ID = 0;
        WriteField("Katalog_ID", 0);
    }
    UpdateTransmissionsWaermeVerlust();
}

void TBauteil::SetLambda(double lambda)
{
    if (HasRecord() && WriteFloat(Lambda, lambda, "Lambda"))
        UpdateTransmissionsWaermeVerlust();
}

void TBauteil::SetDicke(double cm)
{
    if (HasRecord() && WriteFloat(Dicke, cm, "Dicke"))
        UpdateTransmissionsWaermeVerlust();
}

bool TBauteil::GetHatAbzugsflaechen()
{
    return HasDeductions(Db(), GebaeudeNr, GeschossNr, RaumNr, BauteilNr, " TBauteil.GetHatAbzugsflaechen");
}

// Looks for the kind's code and the adjacency's letter inside the entry's columns, so one entry
// can serve several of them. A missing id, kind, adjacency or entry gives false.
bool TBauteil::IstZulaessigeKatalog_ID()
{
    if (Katalog_ID <= 0 || BauteilTyp == bkNone || AngrenzArt == akNone)
        return false;
    try {
        QSqlQuery q = ExecSql(Db(), QStringLiteral("select Kennzeichen, Angrenzbedingung from BauteilKatalog where Bauteil_ID = :Id"),
                              {{"Id", Katalog_ID}});
        return q.next() && q.value(0).toString().contains(GetBauteilKindCode(BauteilTyp)) &&
               q.value(1).toString().contains(GetAdjacencyLetter(AngrenzArt));
    } catch (const environment::EDatabaseError& e) {
        ShowElementError(QStringLiteral(" Bauteil.IstZulaessigeKatalog_ID:"), e);
        return false;
    }
}

// Removes a catalogue link that no longer fits but keeps its U-value. ApplyLastValues is tried
// only if there is neither link nor U-value.
void TBauteil::CheckKatalog_ID()
{
    if (Katalog_ID > 0 && !IstZulaessigeKatalog_ID()) {
        Katalog_ID = 0;
        WriteField("Katalog_ID", 0);
    }
    if (Katalog_ID == 0 && FloatsEqual(U_Wert, 0.0))
        ApplyLastValues();
}

// Takes id and U-value from the shared slot for kind and adjacency. The loss is not recalculated
// here; SetBauteilTyp does that after the call.
void TBauteil::ApplyLastValues()
{
    const bool ignoresAdjacency = BauteilTyp == bkAF || BauteilTyp == bkAT || BauteilTyp == bkDF || BauteilTyp == bkIF ||
                                  BauteilTyp == bkIT;
    const TLast::TEntry* entry = TLast::GetEntry(BauteilTyp, ignoresAdjacency ? static_cast<unsigned char>(akNone) : AngrenzArt);
    // The table is never filled: zeros would wipe a catalogue entry and U-value the user chose.
    if (!entry || (entry->KatalogId == 0 && FloatsEqual(entry->UWert, 0.0)))
        return;
    Katalog_ID = entry->KatalogId;
    WriteField("Katalog_ID", Katalog_ID);
    U_Wert = entry->UWert;
    WriteField("U_Wert", U_Wert);
}

void TBauteil::UpdateKurzBezeichnung()
{
    const QString text = BuildKurzBezeichnung(OrdnungsNummer, BauteilTyp);
    if (text != KurzBezeichnung) {
        KurzBezeichnung = text;
        WriteField("KurzBezeichnung", text);
    }
}

void TBauteil::UpdateParentAbzugsflaeche()
{
    if (IstAbzugsflaeche && ParentBauteilNr > 0)
        AbzugsflaecheAktualisieren(Db(), FRoom, GebaeudeNr, GeschossNr, RaumNr, ParentBauteilNr);
}

// First link of the area chain; each link goes on only if its value changed, so an equal area
// stops it here.
void TBauteil::UpdateBruttoFlaecheEinzeln()
{
    if (WriteFloat(BruttoFlaecheEinzeln, Laenge * Breite, "BruttoFlaecheEinzeln"))
        UpdateBruttoFlaeche();
}

void TBauteil::UpdateBruttoFlaeche()
{
    if (!FloatsDiffer(BruttoFlaeche, BruttoFlaecheEinzeln))
        return;
    // The parent's sum contains this gross area, so it is noted for AfterPost.
    if (IstAbzugsflaeche)
        FormerParentBauteilNr = ParentBauteilNr;
    WriteFloat(BruttoFlaeche, BruttoFlaecheEinzeln, "BruttoFlaeche");
    UpdateNettoFlaeche();
}

// Uses AbzugsFlaeche as it stands, without a query, so a changed sum must be set before the call.
void TBauteil::UpdateNettoFlaeche()
{
    if (WriteFloat(NettoFlaeche, BruttoFlaeche - AbzugsFlaeche, "NettoFlaeche"))
        UpdateTransmissionsWaermeVerlust();
}

void TBauteil::UpdateTransmissionsWaermeVerlust()
{
    WriteFloat(TransmissionsWaermeVerlust, CalcTransmissionsWaermeVerlust(), "TransmissionsWaermeVerlust");
}

// Uses the room's present temperature, not the stored copy; without a room the loss is 0.
double TBauteil::CalcTransmissionsWaermeVerlust() const
{
    if (!FRoom)
        return 0.0;
    return ElementTransmissionLoss(FRoom->Beheizt, FRoom->NormInnenTemperatur, AngrenzTemperatur, U_Wert, Lambda, Dicke,
                                   NettoFlaeche);
}

} // namespace calc
