/*
 * Turns rooms, building elements, radiators, valves and circuits into the finished texts of the
 * funding tables' cells. Element rows come from the project database, either for one room or for a
 * whole building in one pass, and both reads share one column mapping. The catalogue code is
 * looked up separately and handed to the element row's cells by the caller. The cell builders keep
 * no state, and the order of the strings they return is the order of the table's columns. A
 * database error is logged and turned into an empty result, so it does not leave these readers as
 * an exception.
 */
#include "FundingTables.h"

#include "PrintFunc.h"

#include "CalcSql.h"
#include "CodeMappings.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "ADOHelper.h"
#include "Numbers.h"
#include "SqliteRows.h"
#include "logger.h"

#include <QLocale>

#include <cmath>

using environment::Round;

namespace printouts {

namespace {

// ElementRowFrom reads these columns by position, so the first eight must keep the same order here
// and in BuildingElementSql. The building-wide statement may only append behind them, as it does
// with RaumNr in column 8.
const QString ElementSql = QStringLiteral(
    "select BauteilTyp, AngrenzArt, NettoFlaeche, Katalog_ID, U_Wert, Lambda, Dicke, TransmissionsWaermeVerlust "
    "from Bauteil where GebaeudeNr = :GebaeudeNr and RaumNr = :RaumNr ORDER BY OrdnungsNummer");
// The same index walk as ElementSql for every room at once (the index is GebaeudeNr, RaumNr,
// OrdnungsNummer), so each room's rows come in the same order.
const QString BuildingElementSql = QStringLiteral(
    "select BauteilTyp, AngrenzArt, NettoFlaeche, Katalog_ID, U_Wert, Lambda, Dicke, TransmissionsWaermeVerlust, RaumNr "
    "from Bauteil where GebaeudeNr = :GebaeudeNr ORDER BY RaumNr, OrdnungsNummer");
const QString CodeSql = QStringLiteral("select Kennung from BauteilKatalog where Bauteil_ID = :Bauteil_ID");

void LogQueryFailure(const QString& sql)
{
    environment::Log().Write(5, environment::lkError, QStringLiteral("PrintFunc - Error -> ") + sql);
}

// The pressure unit comes from the text table, so the rows of the pressure box follow the
// program's language.
QString Mbar()
{
    return environment::GetText(3488);
}

// round(value x 10) / 10 as general text.
QString OneDecimalText(double value)
{
    // Scaling before rounding keeps one decimal: 12.34 becomes 123.4, rounds to 123 and prints as
    // 12.3. The result goes through the general format, unlike FixedOneDecimal, which asks for a
    // fixed decimal.
    return GeneralText(double(Round(value * 10.0)) / 10.0);
}

// An element row from the first eight columns of either element statement.
template <class TValue>
TElementRow ElementRowFrom(TValue value)
{
    // The callable hides where the row comes from, a live query or a row callback, so both readers
    // fill the struct identically. A NULL column converts to 0.
    TElementRow row;
    row.BauteilTyp = value(0).toInt();
    row.AngrenzArt = value(1).toInt();
    row.NettoFlaeche = value(2).toDouble();
    row.KatalogId = value(3).toInt();
    row.UWert = value(4).toDouble();
    row.Lambda = value(5).toDouble();
    row.Dicke = value(6).toDouble();
    row.Transmission = value(7).toDouble();
    return row;
}

} // namespace

std::vector<TElementRow> ReadElementRows(const QSqlDatabase& db, int buildingNumber, int roomNumber)
{
    std::vector<TElementRow> rows;
    try {
        QSqlQuery q = calc::ExecSql(db, ElementSql, {{"GebaeudeNr", buildingNumber}, {"RaumNr", roomNumber}});
        while (q.next())
            rows.push_back(ElementRowFrom([&q](int column) { return q.value(column); }));
    } catch (const environment::EDatabaseError&) {
        LogQueryFailure(ElementSql);
        // Rows fetched before the error are dropped as well, so the caller gets the complete room
        // or nothing, not a list cut off in the middle.
        rows.clear();
    }
    return rows;
}

std::unordered_map<int, std::vector<TElementRow>> ReadBuildingElementRows(const QSqlDatabase& db, int buildingNumber)
{
    std::unordered_map<int, std::vector<TElementRow>> rooms;
    try {
        calc::ForEachRow(db, BuildingElementSql, {{"GebaeudeNr", buildingNumber}}, [&rooms](const environment::TRowValues& v) {
            // The room's entry is created by its first element, so a room without elements has no
            // key in the map. Callers have to treat a missing key as an empty list. Appending
            // keeps the statement's order within each room.
            rooms[v.Value(8).toInt()].push_back(ElementRowFrom([&v](int column) { return v.Value(column); }));
        });
    } catch (const environment::EDatabaseError&) {
        LogQueryFailure(BuildingElementSql);
        // One failure empties the result for the whole building, including rooms already read
        // completely.
        rooms.clear();
    }
    return rooms;
}

QString ReadCatalogueCode(const QSqlDatabase& db, int katalogId)
{
    try {
        // Each call runs its own statement and nothing is cached here, so calling it per table row
        // costs one query per row.
        return calc::ScalarSql(db, CodeSql, {{"Bauteil_ID", katalogId}}).toString();
    } catch (const environment::EDatabaseError&) {
        LogQueryFailure(CodeSql);
        return {};
    }
}

QStringList RoomTableCells(const calc::TModelVirRoom& room, int rowNumber)
{
    // For an unheated room this text replaces both the area and the heat load, while volume and
    // inside temperature are still printed. With a manually entered heat load the last two cells
    // stay blank, as the split is not shown then. Otherwise ventilation is what remains of the net
    // load: 1200 in total with 800 transmission gives 400 and 800.
    const QString unheated = environment::GetText(4920);
    return {QString::number(rowNumber),
            room.Name,
            room.Geschoss,
            room.Beheizt ? RoundText(room.GrundFlaeche) : unheated,
            room.Beheizt ? RoundText(room.NormHeizlast) : unheated,
            RoundText(room.Volumen),
            QString::number(room.NormInnenTemperatur),
            room.ManuelleEingabeHL ? QString() : RoundText(room.NettoHeizlast - room.TransmissionsWaermeverlust),
            room.ManuelleEingabeHL ? QString() : RoundText(room.TransmissionsWaermeverlust)};
}

QStringList ElementTableCells(const TElementRow& element, const QString& roomName, int rowNumber,
                              const QString& catalogueCode)
{
    // Kind and adjacency are stored as table codes and are mapped to the program's enumerations
    // first, then to their texts. Area and U value are cut to one decimal, whereas lambda and
    // thickness are passed on unrounded because their later decimals matter.
    return {QString::number(rowNumber),
            roomName,
            calc::GetBauteilKindShortText(calc::BauteilKindFromTableType(element.BauteilTyp)),
            calc::GetAdjacencyKindText(calc::AdjacencyKindFromTable(element.AngrenzArt)),
            OneDecimalText(element.NettoFlaeche),
            catalogueCode,
            OneDecimalText(element.UWert),
            GeneralText(element.Lambda),
            GeneralText(element.Dicke),
            RoundText(element.Transmission)};
}

QString FixedOneDecimal(double value)
{
    // Four significant digits: beyond four integer digits the text turns scientific.
    if (std::isfinite(value) && std::fabs(QString::number(value, 'f', 1).toDouble()) < 10000.0)
        return FixedText(value, 1);
    // The power of ten that leaves one digit before the point: 25000 has a logarithm of about 4.4,
    // so the exponent is 4 and the mantissa 2.500, printed as 2.5E4.
    const int exponent = value == 0.0 ? 0 : int(std::floor(std::log10(std::fabs(value))));
    QString mantissa = QString::number(value / std::pow(10.0, exponent), 'f', 3);
    // The mantissa has three decimals at this stage, so the loop stops at the point at the latest
    // and cannot eat zeros of the integer part.
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    // The locale's separator goes in last, because the trimming above looks for the plain point
    // that QString::number writes.
    mantissa.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

QStringList RadiatorTableCells(const calc::TModelVirRadiator& radiator, int rowNumber)
{
    // A radiator need not belong to a room; its room cell is then empty, and the other cells are
    // filled as usual.
    return {QString::number(rowNumber),
            radiator.Room ? radiator.Room->Name : QString(),
            RoundText(radiator.Leistung),
            radiator.Name,
            RoundText(radiator.RuecklaufTemperatur),
            RoundText(radiator.NormLeistung75_65_20),
            FixedOneDecimal(radiator.OutputQuotient),
            radiator.GetPumpDistanceText()};
}

QString RadiatorNotes(const calc::TModelVirRadiator& radiator, int maxLength)
{
    QString notes;
    calc::TMeldungIterator it(&radiator.ResultMessages());
    while (it.Next())
        notes += it.Current()->GetText();
    // The notes are joined without a separator and are kept whole or dropped whole: with a limit
    // of 24, a text of 25 characters leaves the cell empty instead of being cut.
    return notes.size() <= maxLength ? notes : QString();
}

QStringList ValveTableCells(const calc::TModelVirRadiator& radiator, int rowNumber)
{
    // The volume flow is scaled by 1000 for this column, so 0.125 prints as 125.
    return {QString::number(rowNumber),
            radiator.Room ? radiator.Room->Name : QString(),
            radiator.Name,
            FixedText(radiator.RequiredKv, 3),
            RoundText(radiator.ValveDifferentialPressure),
            RoundText(radiator.VolumeFlow * 1000.0),
            radiator.VentilHersteller + QLatin1Char(' ') + radiator.ValveTypeUsed,
            radiator.PresettingText,
            RadiatorNotes(radiator, 24)};
}

QString QuotientLine(const calc::TModelVirCircuit& circuit)
{
    // The guard avoids dividing by zero when the circuit has no largest quotient. With a minimum
    // of 0.8 and a maximum of 1.6 the line starts with 50%.
    const QString percent =
        circuit.QuotMax == 0.0 ? QStringLiteral("0") : RoundText(circuit.QuotMin / circuit.QuotMax * 100.0);
    return percent + QStringLiteral("%   ") + FixedOneDecimal(circuit.QuotAverage);
}

TPressureBox PressureBox(const calc::TModelVirCircuit& circuit)
{
    TPressureBox box;
    // A working point above zero is what marks an overflow valve in use; it decides both the extra
    // row and the height below.
    const bool overflow = circuit.WorkingPointOverflowValve > 0.0;
    const bool heatMeter = circuit.IsSEBEinmalig;
    box.Rows.push_back({QStringLiteral("|#D|p(") + environment::GetText(5747) + QLatin1Char(')'),
                        RoundText(circuit.SonderEinb) + QStringLiteral("  ") + Mbar()});
    if (heatMeter)
        box.Rows.push_back({environment::GetText(5045), RoundText(circuit.ZusDrVerl) + QStringLiteral("  ") + Mbar()});
    if (overflow)
        box.Rows.push_back(
            {environment::GetText(5647), RoundText(circuit.WorkingPointOverflowValve) + QStringLiteral("  ") + Mbar()});
    box.Rows.push_back({environment::GetText(5644), QString::number(circuit.MaxLaenge) + QStringLiteral("  m")});
    box.Rows.push_back({environment::GetText(5645), QuotientLine(circuit)});
    box.Rows.push_back({environment::GetText(5646), RoundText(circuit.PumpHeadDesign) + QLatin1Char(' ') + Mbar()});
    box.UniformSizingText = circuit.UniformSizing ? environment::GetText(5748) : environment::GetText(5749);
    if (circuit.IsTempControlled)
        box.FlowTemperatureText = environment::GetText(5755) + QLatin1Char(' ') + environment::GetText(714) +
                                  QStringLiteral(" =  ") + RoundText(circuit.VorlaufTemperatur) +
                                  QStringLiteral("  °C");
    // The height counts the sizing line and reserves the heat meter's row whether or not it is
    // present. Without overflow valve and temperature control that is 7 - 1 = 6: up to five rows
    // plus the sizing line. An overflow valve and the flow temperature add one line each, up to 8.
    // A new row above needs this number adjusted too.
    box.Lines = (circuit.IsTempControlled ? 8 : 7) - (overflow ? 0 : 1);
    return box;
}

} // namespace printouts
