#include "RenovationComparison.h"

#include "CalcMessages.h"
#include "CalcRefusal.h"
#include "LineText.h"
#include "PrintFunc.h"
#include "RenovationRows.h"
#include "HeadLayout.h"

#include "CalcDriver.h"
#include "frmMeldungI18N.h"
#include "PrntCopy.h"
#include "modBuilding.h"
#include "modVirCircuit.h"

namespace printouts {

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;

namespace {


// Room between a column's line and its text (0.1 mm).
constexpr int CellIndent = 15;

// Three columns of equal width: the labels, the original building from x = w, the variant from
// x = 2w + 50.
int ColumnWidth()
{
    const TPrintLayout& l = PrintLayout();
    return (l.Right - l.Left) / 3;
}

void Brush(int color, int style)
{
    print::PrntCopyBrushColor(color);
    print::PrntCopyBrushStyle(style);
}

void PrintComparisonHead()
{
    TPrintLayout& l = PrintLayout();
    const int w = ColumnWidth();
    // The band is one line of the head's own font high, so that its descenders stay inside.
    print::PrntCopyFontStyle(print::fsBold);
    SetReportFont(46);
    const int bottom = l.Y - l.LineHeight;
    print::PrntCopyPenColor(clBlack);
    Brush(clWhite, bsSolid);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, bottom);
    Brush(clBarGrey, bsSolid);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, bottom);
    Brush(clBarGrey, bsClear);
    LineTextCentred(l.Left + 10, w, environment::GetText(328));
    LineTextCentred(w + 10, 2 * w, environment::GetText(7543));
    LineTextCentred(2 * w + 60, l.Right, environment::GetText(7544));
    VerticalLine(w);
    VerticalLine(2 * w + 50);
    NewLine(1);
    SetReportFont(36);
    print::PrntCopyFontStyle(0);
    Brush(clWhite, bsSolid);
    Brush(clWhite, bsClear);
}

void PrintComparisonRow(const TComparisonRow& row)
{
    TPrintLayout& l = PrintLayout();
    const int w = ColumnWidth();
    for (int x : {l.Left, l.Right, w, 2 * w + 50})
        VerticalLine(x);
    print::PrntCopyFontStyle(print::fsBold);
    LineTextLeft(l.Left + CellIndent, w, row.Label);
    print::PrntCopyFontStyle(0);
    LineTextLeft(w + CellIndent, 2 * w + 50, row.Original);
    LineTextLeft(2 * w + 50 + CellIndent, l.Right, row.Variant);
    NewLine(1);
    if (!row.NoBottomLine)
        print::PrntCopyDrawLine(l.Left, l.Y, l.Right, l.Y);
}

// The radiator table's texts of a row: the room, then type, setting and output of the original and
// of the variant.
QStringList RadiatorRowTexts(const TRadiatorComparison& cells)
{
    return {cells.Room,       cells.Original[0], cells.Original[1], cells.Original[2],
            cells.Variant[0], cells.Variant[1],  cells.Variant[2]};
}

constexpr int RadiatorSubHeads[] = {2225, 5578, 7546};

// The radiator table's column edges fitted to its heads and rows in the rows' font: every column
// its widest text on one line where the room allows, else the room's name over two lines, else
// its widest word.
std::vector<int> RadiatorTableEdges(const std::vector<QStringList>& rows)
{
    const TPrintLayout& l = PrintLayout();
    const int w = ColumnWidth();
    const std::vector<int> edges{l.Left, w, w + 380, w + 680, 2 * w + 50, 2 * w + 430, 2 * w + 730, l.Right};
    const auto width = [](const QString& text) { return PrintTextWidth(text, 36, 0); };
    std::vector<std::vector<int>> levels(3, std::vector<int>(edges.size() - 1, 0));
    for (size_t c = 0; c + 1 < edges.size(); ++c) {
        const int head = c == 0 ? PrintTextWidth(environment::GetText(1833), 46, print::fsBold)
                                : width(environment::GetText(RadiatorSubHeads[(c - 1) % 3]));
        int whole = head, two = head, word = head;
        for (const QStringList& row : rows) {
            const QString& text = row.at(qsizetype(c));
            whole = std::max(whole, width(text));
            two = std::max(two, HeadNeed({text}, 2, 36, 36, width, false));
            for (const QString& part : text.split(u' ', Qt::SkipEmptyParts))
                word = std::max(word, width(part));
        }
        levels[0][c] = whole + 2 * CellIndent;
        levels[1][c] = (c == 0 ? two : whole) + 2 * CellIndent;
        levels[2][c] = word + 2 * CellIndent;
    }
    return FitColumnEdges(edges, levels);
}

void PrintRadiatorComparisonHead(const std::vector<int>& e)
{
    TPrintLayout& l = PrintLayout();
    print::PrntCopyPenColor(clBlack);
    Brush(clWhite, bsSolid);
    print::PrntCopyFontStyle(print::fsBold);
    SetReportFont(46);
    const int bottom = l.Y - 2 * l.LineHeight + 5;
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, bottom);
    Brush(clBarGrey, bsSolid);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, bottom);
    Brush(clBarGrey, bsClear);
    print::PrntCopyTextCC(l.Left + 10, l.Y - 25, e[1], l.Y - l.LineHeight - 25, environment::GetText(1833));
    LineTextCentred(e[1] + 10, e[4], environment::GetText(7543));
    LineTextCentred(e[4] + 10, l.Right, environment::GetText(7544));
    VerticalLine(e[4]);
    NewLine(1);
    print::PrntCopyDrawLine(e[1], l.Y, l.Right, l.Y);
    SetReportFont(36);
    print::PrntCopyFontStyle(0);
    for (size_t c = 1; c + 1 < e.size(); ++c) {
        VerticalLine(e[c]);
        LineTextCentred(e[c] + 10, e[c + 1], environment::GetText(RadiatorSubHeads[(c - 1) % 3]));
    }
    Brush(clWhite, bsSolid);
    Brush(clWhite, bsClear);
    NewLine(1);
}

void PrintRadiatorComparisonRow(const std::vector<int>& e, const QStringList& texts)
{
    TPrintLayout& l = PrintLayout();
    if (NeedLines(5))
        PrintRadiatorComparisonHead(e);
    // A long name goes on over more lines of its row.
    BeginTableRow(e, texts);
    VerticalLine(l.Right);
    for (size_t c = 0; c + 1 < e.size(); ++c) {
        VerticalLine(e[c]);
        const int y = l.Y;
        const QStringList lines = CellLines(e[c], e[c + 1], texts.at(qsizetype(c)));
        for (qsizetype i = 0; i < lines.size() && i < l.RowLines; ++i) {
            LineTextLeft(e[c] + CellIndent, e[c + 1], i + 1 == l.RowLines ? lines.mid(i).join(u' ') : lines.at(i));
            NewLine(1);
        }
        l.Y = y;
    }
    EndTableRow();
    print::PrntCopyDrawLine(l.Left, l.Y, l.Right, l.Y);
}

// The original circuit is calculated again as the circuit command calculates it (one write-back),
// so that its values match its own page and the result page's evaluation. False when that
// calculation did not run to its end.
bool RecalculateOriginal(TModelVirCircuit& original)
{
    calc::TCalcContext context;
    calc::TCalcDriver driver(context);
    return driver.CalcCircuit(original) == calc::TCalcOutcome::Done;
}

// An ordinary building has no result page: the refusal names the original and its circuit, lists
// the errors of the circuit's calculation and leads to the pages where its inputs are.
void TellOriginalNotCalculated(const TModelVirBuilding& original, const TModelVirCircuit& circuit)
{
    const QString head = environment::FormatText(
        environment::TextOrFallback(9720, "Es wird nichts gedruckt: Die Berechnung des Heizkreises %s des "
                                          "Originalgebäudes %s kam zu keinem vollständigen Ergebnis."),
        calc::QuotedName(circuit.Name), calc::QuotedName(original.Name), {});
    const QString closing = environment::FormatText(
        environment::TextOrFallback(9721, "Die Eingaben stehen auf den Seiten des Gebäudes %s und seines Heizkreises %s."),
        calc::QuotedName(original.Name), calc::QuotedName(circuit.Name), {});
    environment::ShowWarningText(RefusalText(head, CalcReasons(original, &circuit), closing));
}

} // namespace

bool PrintRenovationComparison(TProjectPrintState& state, TModelVirBuilding* original)
{
    TPrintLayout& l = PrintLayout();
    TModelVirBuilding* variant = state.Building;
    if (!variant || !original)
        return true;
    const int n = variant->Circuits().Count();
    if (n == 0)
        return true;

    PrintComparisonHead();
    for (const TComparisonRow& row : BuildingComparisonRows(*original, *variant, n))
        PrintComparisonRow(row);

    // Only the circuits both buildings have are compared.
    for (int i = 0; i < n && i < original->Circuits().Count(); ++i) {
        TModelVirCircuit& variantCircuit = *variant->Circuits().Item<TModelVirCircuit>(i);
        TModelVirCircuit& originalCircuit = *original->Circuits().Item<TModelVirCircuit>(i);
        if (n > 1 && !NeedLines(12))
            NewLine(1);
        if (!RecalculateOriginal(originalCircuit)) {
            TellOriginalNotCalculated(*original, originalCircuit);
            return false;
        }
        if (n > 1) {
            l.HeadingMode = true;
            DrawHeadingBar(environment::GetText(7542) + u' ' + variantCircuit.Name, QString(), 2, true);
            l.HeadingMode = false;
            NewLine(1);
            PrintComparisonHead();
        }
        for (const TComparisonRow& row : CircuitComparisonRows(originalCircuit, variantCircuit))
            PrintComparisonRow(row);

        NewLine(1);
        l.HeadingMode = true;
        DrawHeadingBar(environment::GetText(7545), QString(), 2, true);
        l.HeadingMode = false;
        NewLine(1);
        std::vector<QStringList> rows;
        for (const auto& [v, o] : ReplacedRadiators(variantCircuit, originalCircuit))
            rows.push_back(RadiatorRowTexts(RadiatorComparison(*v, *o)));
        const std::vector<int> edges = RadiatorTableEdges(rows);
        PrintRadiatorComparisonHead(edges);
        for (const QStringList& row : rows)
            PrintRadiatorComparisonRow(edges, row);
    }
    return true;
}

} // namespace printouts
