#include "RenovationComparison.h"

#include "LineText.h"
#include "PrintFunc.h"
#include "RenovationRows.h"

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

void PrintRadiatorComparisonHead()
{
    TPrintLayout& l = PrintLayout();
    const int w = ColumnWidth();
    print::PrntCopyPenColor(clBlack);
    Brush(clWhite, bsSolid);
    print::PrntCopyFontStyle(print::fsBold);
    SetReportFont(46);
    const int bottom = l.Y - 2 * l.LineHeight + 5;
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, bottom);
    Brush(clBarGrey, bsSolid);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, bottom);
    Brush(clBarGrey, bsClear);
    print::PrntCopyTextCC(l.Left + 10, l.Y - 25, w, l.Y - l.LineHeight - 25, environment::GetText(1833));
    LineTextCentred(w + 10, 2 * w, environment::GetText(7543));
    LineTextCentred(2 * w + 60, l.Right, environment::GetText(7544));
    VerticalLine(2 * w + 50);
    NewLine(1);
    print::PrntCopyDrawLine(w, l.Y, l.Right, l.Y);
    SetReportFont(36);
    print::PrntCopyFontStyle(0);
    const struct {
        int X1, X2, Text;
    } subHeads[] = {
        {w + 10, w + 380, 2225},       {w + 390, w + 680, 5578},       {w + 690, 2 * w + 50, 7546},
        {2 * w + 60, 2 * w + 430, 2225}, {2 * w + 440, 2 * w + 730, 5578}, {2 * w + 740, l.Right, 7546},
    };
    for (const auto& head : subHeads) {
        VerticalLine(head.X1 - 10);
        LineTextCentred(head.X1, head.X2, environment::GetText(head.Text));
    }
    Brush(clWhite, bsSolid);
    Brush(clWhite, bsClear);
    NewLine(1);
}

void PrintRadiatorComparisonRow(const calc::TModelVirRadiator& variant, const calc::TModelVirRadiator& original)
{
    TPrintLayout& l = PrintLayout();
    const int w = ColumnWidth();
    if (NeedLines(5))
        PrintRadiatorComparisonHead();
    for (int x : {l.Left, l.Right, w, w + 380, w + 680, 2 * w + 50, 2 * w + 430, 2 * w + 730})
        VerticalLine(x);
    const TRadiatorComparison cells = RadiatorComparison(variant, original);
    LineTextLeft(l.Left + CellIndent, w, cells.Room);
    LineTextLeft(w + CellIndent, w + 380, cells.Original[0]);
    LineTextLeft(w + 380 + CellIndent, w + 680, cells.Original[1]);
    LineTextLeft(w + 680 + CellIndent, 2 * w + 50, cells.Original[2]);
    LineTextLeft(2 * w + 50 + CellIndent, 2 * w + 430, cells.Variant[0]);
    LineTextLeft(2 * w + 430 + CellIndent, 2 * w + 730, cells.Variant[1]);
    LineTextLeft(2 * w + 730 + CellIndent, l.Right, cells.Variant[2]);
    NewLine(1);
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
            environment::ShowWarningText(environment::FormatText(
                environment::TextOrFallback(9720, "Der Sanierungsvergleich wird nicht gedruckt: Der Heizkreis %s des "
                                                  "Originalgebäudes lässt sich nicht berechnen. Die Meldungen der "
                                                  "Berechnung stehen auf seiner Ergebnisseite."),
                originalCircuit.Name, {}, {}));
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
        PrintRadiatorComparisonHead();
        for (const auto& [v, o] : ReplacedRadiators(variantCircuit, originalCircuit))
            PrintRadiatorComparisonRow(*v, *o);
    }
    return true;
}

} // namespace printouts
