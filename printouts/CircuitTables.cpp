#include "CircuitTables.h"

#include "FundingDocs.h"
#include "PrintFunc.h"

#include "CalcContext.h"
#include "HydraulicBalancing.h"
#include "PageBuild.h"
#include "PrintCanvas.h"
#include "PrntCopy.h"
#include "ProgrammMeldungen.h"
#include "frmMeldungI18N.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace printouts {

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirRadiator;
using calc::TModelVirRoom;

namespace {

// Notes longer than this do not fit their cell and are left out.
constexpr int MaxNotesLength = 35;

// Fixed x positions of the report page: where the room group of the main table head ends before its
// columns are fitted, and the start of the rows of the system-data band.
constexpr int RoomGroupEnd = 900;
constexpr int DataRowStart = 420;
// The radiator overview's columns: the old radiator from 700, the new one from 1700; the title row's
// groups stand over these columns.
constexpr int OverviewOldStart = 700;
constexpr int OverviewNewStart = 1700;
// Lines of the report font (36) a circuit's summary takes with its system data (one more for a
// temperature-controlled circuit), and those its heading needs with its table's head and first rows.
constexpr int SummaryLines = 16;
constexpr int HeadingLines = 11;

template <typename T>
T* At(const calc::TModelVirCoreList* list, int index)
{
    return list && index < list->Count() ? static_cast<T*>(list->GetItem(index)) : nullptr;
}

// A row of more lines than the page has left begins the next page, under the table's head. Like a
// row of one line it leaves two lines above the page's foot, which would else touch its last line.
void KeepRowOnPage(TProjectPrintState& s, int extraAfterBreak)
{
    TPrintLayout& l = PrintLayout();
    const int lines = l.RowLines;
    if (lines < 2)
        return;
    l.RowLines = 1; // the head drawn on the new page has lines of its own
    if (NeedLinesWithHead(s, lines + 2, true)) {
        NewLine(1);
        l.Y -= extraAfterBreak;
    }
    l.RowLines = lines;
}

// After a row: the next page when the page has no room for another. Its head is drawn again only
// where a row of this table follows: a head at a page's top with no row under it would stand alone,
// and what follows (a circuit's summary, the next table) would be drawn over it.
void RowEnd(TProjectPrintState& s, int extraAfterBreak, bool rowFollows)
{
    TPrintLayout& l = PrintLayout();
    EndTableRow();
    print::PrntCopyDrawLine(l.Left, l.Y, l.Right, l.Y);
    if (!rowFollows) {
        NeedLinesInBlock(s, 3);
        return;
    }
    if (NeedLinesWithHead(s, 3, true)) {
        NewLine(1);
        l.Y -= extraAfterBreak;
    }
}

// The cells of a room row (kind 1), left to right.
QStringList RoomCells(const TModelVirRoom& room, int row)
{
    const bool manual = room.ManuelleEingabeHL;
    // Net heat load less transmission is the ventilation loss; a load entered by hand has neither.
    return {QString::number(row),
            room.Name,
            room.Geschoss,
            GeneralText(double(environment::Round(room.GrundFlaeche * 10.0)) / 10.0),
            RoundText(room.Volumen),
            QString::number(room.NormInnenTemperatur),
            manual ? QString() : RoundText(room.NettoHeizlast - room.TransmissionsWaermeverlust),
            manual ? QString() : RoundText(room.TransmissionsWaermeverlust),
            room.Beheizt ? RoundText(room.NormHeizlast) + (manual ? QStringLiteral(" *1") : QString())
                         : environment::GetText(4920)};
}

void RoomRow(TProjectPrintState& s, int row, bool rowFollows)
{
    const TPrintLayout& l = PrintLayout();
    const auto& c = s.C;
    const QStringList cells = RoomCells(*s.Room, row);
    std::vector<int> edges{l.Left};
    for (int i = 0; i < cells.size(); ++i)
        edges.push_back(c[size_t(i) + 1]);
    BeginTableRow(edges, cells);
    KeepRowOnPage(s, 18);
    int x1 = l.Left;
    for (int i = 0; i < cells.size(); ++i) {
        DrawCell(x1, c[size_t(i) + 1], cells[i]);
        x1 = c[size_t(i) + 1];
    }
    VerticalLine(l.Right);
    RowEnd(s, 18, rowFollows);
}

QString NotesOf(const TModelVirRadiator& radiator)
{
    QString notes;
    const calc::TMeldungsListe& messages = radiator.ResultMessages();
    for (int i = 0; i < messages.Count(); ++i)
        notes += messages.GetItem(i)->GetText();
    return notes.size() <= MaxNotesLength ? notes : QString();
}

// The cells of a radiator row of the hydraulics table (kind 2), left to right up to the valve's
// presetting; the notes follow apart.
QStringList RadiatorCells(const TModelVirRoom& room, const TModelVirRadiator& radiator, int row)
{
    return {QString::number(row),
            room.Name,
            room.Geschoss,
            FixedText(room.GrundFlaeche, 1),
            RoundText(radiator.Leistung),
            radiator.Name,
            RoundText(radiator.RuecklaufTemperatur),
            RoundText(radiator.NormLeistung75_65_20),
            FixedText(radiator.OutputQuotient, 1),
            radiator.GetPumpDistanceText(),
            FixedText(radiator.RequiredKv, 3),
            RoundText(radiator.ValveDifferentialPressure),
            RoundText(radiator.VolumeFlow * 1000.0),
            radiator.VentilHersteller + QLatin1Char(' ') + radiator.ValveTypeUsed,
            radiator.PresettingText};
}

void RadiatorRow(TProjectPrintState& s, int row, bool rowFollows)
{
    const TPrintLayout& l = PrintLayout();
    const TModelVirRoom& room = *s.Room;
    const TModelVirRadiator& radiator = *s.Radiator;
    const auto& c = s.C;
    const bool hydraulics = s.Kind == pkHydraulics;
    auto& v = s.RowValues;
    v.fill(QString());
    if (hydraulics) {
        const QStringList cells = RadiatorCells(room, radiator, row);
        std::vector<int> edges{l.Left};
        for (int i = 0; i < cells.size(); ++i)
            edges.push_back(c[size_t(i) + 1]);
        edges.push_back(l.Right);
        BeginTableRow(edges, cells + QStringList{NotesOf(radiator)});
        KeepRowOnPage(s, 35);
        int x1 = l.Left;
        for (int i = 0; i < cells.size(); ++i) {
            DrawCell(x1, c[size_t(i) + 1], cells[i]);
            x1 = c[size_t(i) + 1];
        }
        for (int i = 1; i <= 10; ++i)
            v[size_t(i)] = cells[4 + i];
        v[11] = NotesOf(radiator);
        VerticalLine(c[15]);
    } else {
        // The original building may lack a radiator at this place: its column stays empty.
        v[1] = s.OriginalRadiator ? s.OriginalRadiator->Name : QString();
        v[2] = radiator.Name;
        BeginTableRow({l.Left, c[1], c[2], c[3], c[4], l.Right},
                      {QString::number(row), room.Name, room.Geschoss, v[1], v[2]});
        KeepRowOnPage(s, 35);
        DrawCell(l.Left, c[1], QString::number(row));
        DrawCell(c[1], c[2], room.Name);
        DrawCell(c[2], c[3], room.Geschoss);
        DrawCell(c[3], c[4], v[1]);
        DrawCell(c[4], l.Right, v[2]);
    }
    VerticalLine(l.Right);
    // The notes keep 1.5 mm from the table's right line and the line before them.
    if (hydraulics)
        print::PrntCopyTextCC(c[15] + 15, l.Y, l.Right - 15, l.Y - l.RowLines * l.LineHeight, v[11]);
    RowEnd(s, 35, rowFollows);
}

// The heading of a circuit in kinds 2 and 5 (kind 5 draws no bar, only the table head).
void CircuitHeading(TProjectPrintState& s, const TModelVirCircuit& circuit)
{
    TPrintLayout& l = PrintLayout();
    if (s.Kind == pkHydraulics)
        PrintCircuitSummary(s);
    s.SectionCaption = environment::GetText(5636) + QLatin1Char(' ') + circuit.Name;
    l.HeadingMode = true;
    l.WideSection = false;
    bool broken = false;
    if (l.Y - HeadingLines * l.LineHeight < l.Bottom) {
        ++l.PageNumber;
        print::PrntCopyNewPage();
        DrawPageFrame(s, QString());
        broken = true;
    }
    l.Y += 20;
    const QString second = environment::GetText(5637) + QLatin1Char(' ') + RoundText(circuit.VorlaufTemperatur) +
                           QStringLiteral(" °C, ") + environment::GetText(5752) + QLatin1Char(' ') +
                           RoundText(circuit.RuecklaufTemperatur) + QStringLiteral(" °C");
    if (s.Kind == pkHydraulics)
        DrawSectionBar(s.SectionCaption, second, true);
    l.HeadingMode = false;
    NewLine(1);
    l.Y -= broken ? 35 : 25;
    l.WideSection = true;
    PrintTableHead(s, 0);
    NewLine(1);
    l.Y -= 38;
}

// The rows of one circuit.
void PrintPassCircuit(TProjectPrintState& s, const TModelVirBuilding* original, int i, int& row)
{
    TPrintLayout& l = PrintLayout();
    const calc::TModelVirCoreList& circuits = s.Building->Circuits();
    auto* circuit = static_cast<TModelVirCircuit*>(circuits.GetItem(i));
    s.Circuit = circuit;
    s.OriginalCircuit = At<TModelVirCircuit>(original ? &original->Circuits() : nullptr, i);
    const bool ownHeading = s.Kind == pkHydraulics || s.Kind == pkRadiatorOverview;
    // A circuit with a heading of its own draws its table's head there.
    if (ownHeading)
        NeedLinesInBlock(s, 3);
    else
        NeedLinesWithHead(s, 3, true);
    if (ownHeading)
        CircuitHeading(s, *circuit);
    if (s.Kind == pkHeatLoad)
        l.Y -= 18;
    const calc::TModelVirCoreList& rooms = circuit->Rooms();
    // The room rows go on into the next circuit's; a circuit with a heading of its own ends its table.
    const bool rowsGoOn = !ownHeading && i + 1 < circuits.Count();
    int radiatorRows = 0;
    if (ownHeading)
        for (const calc::TModelVirCore* r : rooms)
            if (static_cast<const TModelVirRoom*>(r)->Beheizt)
                radiatorRows += static_cast<const TModelVirRoom*>(r)->Radiators().Count();
    for (int j = 0; j < rooms.Count(); ++j) {
        auto* room = static_cast<TModelVirRoom*>(rooms.GetItem(j));
        s.Room = room;
        s.OriginalRoom = At<TModelVirRoom>(s.OriginalCircuit ? &s.OriginalCircuit->Rooms() : nullptr, j);
        if (s.Kind == pkHeatLoad) {
            RoomRow(s, row++, rowsGoOn || j + 1 < rooms.Count());
            continue;
        }
        if (!room->Beheizt)
            continue;
        const calc::TModelVirCoreList& radiators = room->Radiators();
        for (int k = 0; k < radiators.Count(); ++k) {
            s.Radiator = static_cast<TModelVirRadiator*>(radiators.GetItem(k));
            s.OriginalRadiator =
                At<TModelVirRadiator>(s.OriginalRoom ? &s.OriginalRoom->Radiators() : nullptr, k);
            RadiatorRow(s, row++, --radiatorRows > 0);
        }
    }
    if (s.Kind == pkHydraulics) {
        NewLine(1);
        l.Y -= 15;
        row = 1;
    }
}

// One pass of the tables, a step per circuit (row lives as long as the steps).
void PrintPass(TProjectPrintState& s, const TModelVirBuilding* original, const std::shared_ptr<int>& row)
{
    const int count = s.Building->Circuits().Count();
    for (int i = 0; i < count; ++i)
        print::PageBuildThen([&s, original, i, row] { PrintPassCircuit(s, original, i, *row); });
    print::PageBuildThen([&s] {
        if (s.Kind == pkHeatLoad)
            NewLine(1);
    });
}

// Steps shared by every table head: the grey title bar.
void TitleBar()
{
    TPrintLayout& l = PrintLayout();
    print::PrntCopyFontStyle(print::fsBold | print::fsItalic);
    SetReportFont(41);
    l.Y += 25;
    print::PrntCopyPenColor(clBlack);
    print::PrntCopyBrushColor(clBarGrey);
    print::PrntCopyBrushStyle(0);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - l.LineHeight);
    print::PrntCopyBrushStyle(1);
}

void MainTitleRow(const TProjectPrintState& s)
{
    const TPrintLayout& l = PrintLayout();
    const int y1 = l.Y;
    const int y2 = l.Y - l.LineHeight;
    const int roomGroupEnd = s.C[5];
    const int calculatedEnd = s.C[10];
    auto separators = [&] {
        print::PrntCopyDrawLine(roomGroupEnd, y1, roomGroupEnd, y2);
        print::PrntCopyDrawLine(calculatedEnd, y1, calculatedEnd, y2);
    };
    if (s.Kind == pkRadiatorOverview) {
        print::PrntCopyTextCC(l.Left, y1, s.C[3], y2, QStringLiteral("Raum"));
        print::PrntCopyTextCC(s.C[3], y1, s.C[4], y2, QStringLiteral("Heizkörper alt"));
        print::PrntCopyTextCC(s.C[4], y1, l.Right, y2, QStringLiteral("Heizkörper neu"));
        print::PrntCopyDrawLine(s.C[3], y1, s.C[3], y2);
        print::PrntCopyDrawLine(s.C[4], y1, s.C[4], y2);
    } else if (s.Kind == pkHydraulics) {
        print::PrntCopyTextCC(l.Left, y1, roomGroupEnd, y2, environment::GetText(2582));
        print::PrntCopyTextCC(roomGroupEnd + 1, y1, calculatedEnd, y2, environment::GetText(5573));
        print::PrntCopyTextCC(calculatedEnd + 1, y1, l.Right, y2, environment::GetText(5574));
        separators();
    } else {
        print::PrntCopyTextCC(l.Left, y1, l.Right, y2, RoomLoadsTitle());
    }
}

// The grey band of the head cells; its top is where the cells begin.
void HeadBand(TProjectPrintState& s)
{
    TPrintLayout& l = PrintLayout();
    if (s.Kind == pkRadiatorOverview)
        l.Y += 26;
    else
        NewLine(1);
    SetReportFont(32);
    print::PrntCopyBrushStyle(0);
    print::PrntCopyBrushColor(clBarGrey);
    if (s.Kind != pkRadiatorOverview)
        print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 3 * l.LineHeight - 5);
    print::PrntCopyBrushStyle(1);
    print::PrntCopyFontStyle(0);
    s.BandTop = l.Y;
}

namespace {

// The cells of one circuit's rows of the main table, as the rows will draw them: what the columns
// are fitted to.
TCircuitCells MainTableCells(int kind)
{
    const bool overview = kind == pkRadiatorOverview;
    const bool heatLoad = kind != pkHydraulics && !overview;
    return [heatLoad, overview](const TModelVirCircuit& circuit, int& row,
                                const std::function<void(const QStringList&)>& add) {
        for (int j = 0; j < circuit.Rooms().Count(); ++j) {
            const auto* room = static_cast<const TModelVirRoom*>(circuit.Rooms().GetItem(j));
            if (heatLoad) {
                add(RoomCells(*room, ++row));
                continue;
            }
            if (!room->Beheizt)
                continue;
            for (int k = 0; k < room->Radiators().Count(); ++k) {
                const auto* radiator = static_cast<const TModelVirRadiator*>(room->Radiators().GetItem(k));
                // The overview's old radiator stands at the same place of the original: its name
                // is taken as long as the new one's.
                add(overview ? QStringList{QString::number(++row), room->Name, room->Geschoss, radiator->Name,
                                           radiator->Name}
                             : RadiatorCells(*room, *radiator, ++row) << NotesOf(*radiator));
            }
        }
    };
}

// The main table's key in the fitted edges (the heat load's columns serve every kind but the
// hydraulics and the radiator overview) and its number of columns (from c1 to the right edge, and
// the first).
int MainTableKey(int kind)
{
    return kind == pkHydraulics || kind == pkRadiatorOverview ? kind : pkHeatLoad;
}
constexpr std::size_t MainTableColumns(int key)
{
    return key == pkHydraulics ? 16 : key == pkRadiatorOverview ? 5 : 9;
}

} // namespace

// The main table's columns from c1 on (the right edge last) fitted to their heads and cells once
// per printout and table kind.
void FitMainColumns(TProjectPrintState& s, const std::vector<THeadColumn>& heads, size_t last,
                    const std::vector<int>& fixed)
{
    const TPrintLayout& l = PrintLayout();
    auto& c = s.C;
    const int key = MainTableKey(s.Kind);
    auto found = s.FittedEdges.find(key);
    if (found == s.FittedEdges.end()) {
        std::vector<int> edges{l.Left};
        for (size_t i = 1; i <= last; ++i)
            edges.push_back(c[i]);
        edges.push_back(l.Right);
        std::vector<THeadColumn> columns = heads;
        columns.resize(edges.size() - 1);
        const std::vector<QStringList> cells = TableCells(s, key, columns.size(), MainTableCells(key));
        for (size_t i = 0; i < columns.size(); ++i)
            columns[i].Cells = cells[i];
        found = s.FittedEdges.emplace(key, FitHeadColumns(edges, columns, fixed)).first;
    }
    for (size_t i = 1; i <= last && i < found->second.size(); ++i)
        c[i] = found->second[i];
}

// The main table's columns fitted to their heads and cells (in c1 ..); answers the heads.
std::vector<THeadColumn> MainColumns(TProjectPrintState& s)
{
    const TPrintLayout& l = PrintLayout();
    auto& c = s.C;
    if (s.Kind == pkRadiatorOverview) {
        // No head cells; the row's number, room and storey cells end where the old radiator begins.
        // The columns are fitted to the rows' texts.
        c[1] = l.Left + 90;
        c[3] = OverviewOldStart;
        c[2] = c[3] - 130;
        c[4] = OverviewNewStart;
        FitMainColumns(s, {}, 4, {});
        return {};
    }
    c[1] = l.Left + 90;
    c[2] = c[1] + 320;
    c[3] = c[2] + 130;
    c[4] = c[3] + 80;
    c[5] = RoomGroupEnd;
    const QStringList number = HeadLines(environment::GetText(1978));
    const QStringList area = HeadLines(environment::GetText(5584), {QStringLiteral("[m²]|")});
    std::vector<THeadColumn> heads{{number, {}}, {{environment::GetText(1833)}, {}}, {{}, {}}, {area, {}}};
    if (s.Kind == pkHydraulics) {
        c[6] = c[5] + 330;
        c[7] = c[6] + 70;
        c[8] = c[7] + 120;
        c[9] = c[8] + 100;
        c[10] = c[9] + 95;
        c[11] = c[10] + 90;
        c[12] = c[11] + 90;
        c[13] = c[12] + 100;
        c[14] = c[13] + 290;
        c[15] = c[14] + 100;
        const QString mbar = QStringLiteral("[") + environment::GetText(3488) + QStringLiteral("]");
        heads.push_back({}); // the heat load to deliver
        heads.push_back({{environment::GetText(2225)}, {}});
        heads.push_back({{QStringLiteral("t|<R|"), QStringLiteral("[°C]")}, {}});
        heads.push_back({HeadLines(environment::GetText(5581), {QStringLiteral("75/65 °C")}), {}});
        heads.push_back({HeadLines(environment::GetText(5582), {QStringLiteral("Q|<HK|/Q|<R|")}), {}});
        heads.push_back({HeadLines(environment::GetText(5741)), {}});
        heads.push_back({HeadLines(environment::GetText(5742), {QStringLiteral("[m³/h]")}), {}});
        heads.push_back({{QStringLiteral("|#D|p"), mbar}, {}});
        heads.push_back({HeadLines(environment::GetText(5577), {QStringLiteral("[l/h]")}), {}});
        heads.push_back({{environment::GetText(5578), environment::GetText(5579)}, {}});
        heads.push_back({HeadLines(environment::GetText(5580)), {}});
        heads.push_back({{environment::GetText(3147)}, {}});
        // The title row's groups follow the columns: the room's group ends at c5, the calculated
        // values at c10.
        FitMainColumns(s, heads, 15, {});
    } else {
        c[5] = c[4] + 250;
        c[6] = c[4] + 500;
        c[7] = c[6] + 300;
        c[8] = c[6] + 600;
        heads.push_back({{environment::GetText(1459), QStringLiteral("[m³]")}, {}});
        heads.push_back({{environment::GetText(714), QStringLiteral("[°C]")}, {}});
        heads.push_back({{environment::GetText(5585), QStringLiteral("[W]")}, {}});
        heads.push_back({{environment::GetText(5576), QStringLiteral("[W]")}, {}});
        heads.push_back({{environment::GetText(2), QStringLiteral("[W]")}, {}});
        FitMainColumns(s, heads, 8, {});
        c[9] = l.Right;
    }
    return heads;
}

// The heads over the fitted columns; a column without a head gets its line only.
void MainHeadCells(TProjectPrintState& s, const std::vector<THeadColumn>& heads)
{
    const TPrintLayout& l = PrintLayout();
    const auto& c = s.C;
    const size_t columns = heads.size();
    for (size_t i = 0; i < columns; ++i) {
        const int x1 = i == 0 ? l.Left : c[i];
        const int x2 = i + 1 < columns ? c[i + 1] : l.Right;
        const QStringList& head = heads[i].Head;
        if (head.isEmpty())
            HeadSeparator(s, x2);
        else
            DrawHeadCell(s, x1, x2, int(head.size()), head.value(0), head.value(1), head.value(2));
    }
}

QString StageCell(const TModelVirCircuit& circuit)
{
    if (circuit.PumpStage == QLatin1String("1"))
        return circuit.PumpStage + QStringLiteral(" (min)");
    if (circuit.PumpStage == QString::number(circuit.CountSteps))
        return circuit.PumpStage + QStringLiteral(" (max)");
    return circuit.PumpStage;
}

QString QuotientValue(const TModelVirCircuit& circuit)
{
    const QString average = FixedText(circuit.QuotAverage, 1);
    if (circuit.QuotMax == 0.0)
        return QStringLiteral("0%   ") + average;
    return RoundText(circuit.QuotMin / circuit.QuotMax * 100.0) + QStringLiteral("%   ") + average;
}

} // namespace

void FillPumpSettingRows(TProjectPrintState& s, const TModelVirCircuit& circuit)
{
    s.Labels.fill(QString());
    s.Values.fill(QString());
    const int labels[] = {5619, 5620, 5621, 2586, 2234, 2235};
    for (int i = 0; i < 6; ++i)
        s.Labels[size_t(i + 1)] = environment::GetText(labels[i]);
    if (!circuit.HasPump) {
        s.Values[1] = environment::GetText(6103);
        s.Values[2] = QStringLiteral("-");
    } else if (circuit.IsPumpControlled) {
        s.Labels[2] = QStringLiteral("§§§"); // hides the stage label of a controlled pump
        s.Values[1] = environment::GetText(5624);
        // A failed run's range is read off the curve at the attempt's flow.
        s.Values[2] = circuit.ResultFailed() ? NotCalculatedText() : calc::FormatArgs(environment::GetText(5744),
                                       {qlonglong(environment::Round(circuit.PumpControlledFrom)),
                                        qlonglong(environment::Round(circuit.PumpControlledTo))});
    } else {
        s.Values[1] = circuit.CountSteps == 1  ? environment::GetText(5622)
                      : circuit.CountSteps > 1 ? calc::FormatArgs(environment::GetText(5623), {circuit.CountSteps})
                                               : environment::GetText(5625);
        s.Values[2] = StageCell(circuit);
    }
}

void GatherCellsInSteps(TProjectPrintState& s, int key, std::size_t columns, TCircuitCells cellsOf)
{
    if (!s.Building || s.FittedEdges.count(key))
        return;
    s.GatheredCells[key] = {std::vector<QStringList>(columns), false};
    const auto row = std::make_shared<int>(0);
    const auto cells = std::make_shared<TCircuitCells>(std::move(cellsOf));
    for (int i = 0; i < s.Building->Circuits().Count(); ++i)
        print::PageBuildThen([&s, key, i, row, cells] {
            auto& gathered = s.GatheredCells[key].Columns;
            const auto* circuit = static_cast<const TModelVirCircuit*>(s.Building->Circuits().GetItem(i));
            (*cells)(*circuit, *row, [&gathered](const QStringList& values) {
                for (std::size_t k = 0; k < gathered.size() && k < std::size_t(values.size()); ++k)
                    gathered[k] << values[qsizetype(k)];
                MeasureCells(values); // as the fitting will, in this step
            });
        });
    print::PageBuildThen([&s, key] { s.GatheredCells[key].Complete = true; });
}

std::vector<QStringList> TableCells(TProjectPrintState& s, int key, std::size_t columns, const TCircuitCells& cellsOf)
{
    if (const auto gathered = s.GatheredCells.find(key); gathered != s.GatheredCells.end()) {
        TProjectPrintState::TGatheredCells taken = std::move(gathered->second);
        s.GatheredCells.erase(gathered);
        if (taken.Complete && taken.Columns.size() == columns)
            return std::move(taken.Columns);
    }
    std::vector<QStringList> cells(columns);
    int row = 0;
    for (int i = 0; s.Building && i < s.Building->Circuits().Count(); ++i)
        cellsOf(*static_cast<const TModelVirCircuit*>(s.Building->Circuits().GetItem(i)), row,
                [&cells](const QStringList& values) {
                    for (std::size_t k = 0; k < cells.size() && k < std::size_t(values.size()); ++k)
                        cells[k] << values[qsizetype(k)];
                });
    return cells;
}

void GatherTableCells(TProjectPrintState& s, int kind)
{
    switch (kind) {
    case pkHeatLoad:
    case pkHydraulics:
    case pkRadiatorOverview:
        GatherCellsInSteps(s, MainTableKey(kind), MainTableColumns(MainTableKey(kind)), MainTableCells(kind));
        break;
    case pkBuildingResults:
        for (const int pass : {pkHeatLoad, pkHydraulics})
            GatherCellsInSteps(s, MainTableKey(pass), MainTableColumns(MainTableKey(pass)), MainTableCells(pass));
        break;
    case pkFunding:
        GatherFundingTableCells(s);
        break;
    default:
        break;
    }
}

QString RoomLoadsHeading()
{
    return environment::TextOrFallback(9722, "Raumheizlasten");
}

QString RoomLoadsTitle()
{
    return environment::TextOrFallback(9723, "Raum und Heizlast");
}

void PrintTableHead(TProjectPrintState& s, int table)
{
    // The columns first: the title row's groups stand over them.
    const std::vector<THeadColumn> heads = table == 0 ? MainColumns(s) : std::vector<THeadColumn>();
    TitleBar();
    if (table == 0)
        MainTitleRow(s);
    else
        PrintElementTableTitle(s, table);
    HeadBand(s);
    if (table == 0)
        MainHeadCells(s, heads);
    else
        PrintElementTableCells(s, table);
}

void PrintCircuitTables(TProjectPrintState& s)
{
    if (!s.Building)
        return;
    if (s.Kind == pkHeatLoad || s.Kind == pkBuildingResults)
        NewLine(1);
    SetReportFont(32);
    NeedLinesWithHead(s, 3, true);
    const int kind = s.Kind;
    const std::vector<int> passes =
        kind == pkBuildingResults ? std::vector<int>{pkHeatLoad, pkHydraulics} : std::vector<int>{kind};
    const TModelVirBuilding* original = s.Building->GetOriginalBuilding();
    const auto row = std::make_shared<int>(1);
    for (const int pass : passes)
        print::PageBuildThen([&s, original, pass, row] {
            s.Kind = pass;
            *row = 1;
            PrintPass(s, original, row);
        });
    print::PageBuildThen([&s, kind] { s.Kind = kind; });
}

void PrintCircuitSummary(TProjectPrintState& s)
{
    TPrintLayout& l = PrintLayout();
    const TModelVirCircuit& circuit = *s.Circuit;
    const QString mbar = environment::GetText(3488);
    l.WideSection = false;
    l.HeadingMode = true;
    s.SectionCaption = environment::GetText(5618);
    // The summary, its system data and the circuit's table with its first rows stand on one page:
    // a summary cut from its system data or from its table does not say which circuit it is of.
    SetReportFont(36);
    NeedLinesInBlock(s, SummaryLines + (circuit.IsTempControlled ? 1 : 0) + HeadingLines);
    s.BoxTop = l.Y;
    SetReportFont(36);
    DrawHeadingBar(environment::GetText(5618), QString(), 2, false);
    s.SectionCaption = environment::GetText(5058);
    l.Y = s.BoxTop;
    DrawHeadingBar(environment::GetText(5058), QString(), 3, false);
    NewLine(1);
    l.WideSection = true;
    l.HeadingMode = false;

    // Pump box.
    s.SectionCaption = environment::GetText(5743) + QLatin1Char(':');
    s.AfterBoxesY = l.Y - 8 * l.LineHeight;
    DrawBox(s, 8, true, false);
    FillPumpSettingRows(s, circuit);
    s.Values[3] = !HeadCalculated(circuit.Foerderhoehe)
                      ? NotCalculatedText()
                      : RoundText(circuit.Foerderhoehe) + QLatin1Char(' ') + mbar + QStringLiteral("  (") +
                            environment::GetText(5745) + QLatin1Char(' ') + FixedText(circuit.Foerderhoehe / 100.0, 2) +
                            QStringLiteral(" m)");
    s.Values[4] = RoundText(circuit.Volumenstrom * 1000.0) + QStringLiteral(" l/h");
    s.Values[5] = RoundText(s.Building->MaxFlowTemperature) + QStringLiteral(" °C");
    s.Values[6] = RoundText(s.Building->MixedReturnTemperature) + QStringLiteral(" °C");
    for (int i = 1; i <= 6; ++i)
        PrintLabelValueRow(s, s.Labels[i], s.Values[i], true, false);

    // Notes box beside it.
    s.SectionCaption = environment::GetText(5630);
    DrawBox(s, 8, false, false);
    SetReportFont(36);
    print::PrntCopyFontStyle(print::fsBold);
    NewLine(1);
    const int notesX = l.Left + l.Half() + 10;
    // Inside the box: clear of its right border, long pieces broken into lines.
    const int notesRight = l.Right - 15;
    if (!circuit.BalanceMeasureText.trimmed().isEmpty()) {
        for (const QString& piece : circuit.BalanceMeasureText.trimmed().split(QLatin1Char('|')))
            for (const QString& line : WrappedLines(piece.trimmed(), notesRight - notesX, l.FontHeight, print::fsBold)) {
                print::PrntCopyTextLC(notesX, l.Y, notesRight, l.Y - l.LineHeight, line);
                NewLine(1);
            }
    }
    if (circuit.BalanceOutcome == calc::boDDRAdjust) {
        const double setting = std::max(circuit.PumpHeadDesign, circuit.DDRRangeFrom);
        print::PrntCopyTextLC(notesX, l.Y, notesRight, l.Y - l.LineHeight,
                              environment::GetText(4906) + QStringLiteral(" = ") + RoundText(setting) +
                                  QStringLiteral("  ") + mbar);
    } else if (circuit.BalanceOutcome == calc::boDDRNotEnough) {
        print::PrntCopyTextLC(notesX, l.Y, notesRight, l.Y - l.LineHeight,
                              environment::GetText(5746) + QLatin1Char('.'));
        NewLine(1);
    }
    print::PrntCopyFontStyle(0);

    // System data.
    l.Y = s.AfterBoxesY;
    NewLine(1);
    s.SectionCaption = environment::GetText(369);
    NeedLinesInBlock(s, circuit.IsTempControlled ? 6 : 5);
    DrawTableTitleBand(s, circuit.IsTempControlled);
    PrintLabelValuePair(QStringLiteral("|#D|p(") + environment::GetText(5747) + QStringLiteral("):"),
                        RoundText(circuit.SonderEinb) + QStringLiteral("  ") + mbar, 420, 850);
    const bool heatMeter = circuit.IsSEBEinmalig;
    int start = 900;
    int end = 1550;
    if (heatMeter) {
        PrintLabelValuePair(environment::GetText(5045) + QLatin1Char(':'),
                            RoundText(circuit.ZusDrVerl) + QStringLiteral("  ") + mbar, 900, 1550);
        start = 1600;
    }
    const QString strand = QString::number(circuit.MaxLaenge) + QStringLiteral("  m");
    const QString required = RoundText(circuit.PumpHeadDesign) + QStringLiteral("  ") + mbar;
    auto rule = [&l] {
        NewLine(1);
        print::PrntCopyDrawLine(400, l.Y, l.Right, l.Y);
    };
    if (circuit.WorkingPointOverflowValve > 0.0) {
        end = heatMeter ? 2250 : 1550;
        PrintLabelValuePair(environment::GetText(5647) + QStringLiteral(": "),
                            RoundText(circuit.WorkingPointOverflowValve) + QStringLiteral("  ") + mbar, start, end);
        rule();
        PrintLabelValuePair(environment::GetText(5644) + QStringLiteral(": "), strand, 420, 850);
        PrintLabelValuePair(environment::GetText(5645) + QStringLiteral(": "), QuotientValue(circuit), 900, 1550);
        PrintLabelValuePair(environment::GetText(5646) + QStringLiteral(": "), required, 1600, 2250);
    } else {
        end = heatMeter ? 2050 : 1550;
        PrintLabelValuePair(environment::GetText(5644) + QStringLiteral(": "), strand, start, end);
        rule();
        PrintLabelValuePair(environment::GetText(5645) + QStringLiteral(": "), QuotientValue(circuit), 420, 850);
        PrintLabelValuePair(environment::GetText(5646) + QStringLiteral(": "), required, 900, 1550);
    }
    rule();
    print::PrntCopyTextLC(DataRowStart, l.Y, l.Right, l.Y - l.LineHeight,
                          circuit.UniformSizing ? environment::GetText(5748) : environment::GetText(5749));
    if (circuit.IsTempControlled) {
        rule();
        print::PrntCopyTextLC(DataRowStart, l.Y, l.Right, l.Y - l.LineHeight,
                              environment::GetText(5750) + QLatin1Char(' ') + RoundText(circuit.VorlaufTemperatur) +
                                  QLatin1Char(' ') + environment::GetText(5751));
    }
    SetReportFont(36);
    NewLine(1);
    NewLine(1);
    l.Y -= 25;
}

} // namespace printouts
