/*
 * Prints the confirmation form for hydraulic balancing through the print engine, filled in from a
 * building or left blank for handwriting. The helpers share one cursor, the Y of PrintLayout(),
 * which falls towards Bottom; a block starts where the one before it stopped, so the order title,
 * head, first band, sections, signature matters. Pen, brush and font are shared engine state as
 * well, and a helper may leave them changed for its caller. The filled form grows with the number
 * of circuits and can run over several pages, while the blank one is laid out with fixed heights.
 */
#include "ConfirmationForm.h"

#include "PrintFunc.h"

#include "PrntCopy.h"
#include "StdDruck.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirContact.h"
#include "modVirProject.h"

namespace printouts {

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirContact;

namespace {

constexpr int clLightGrey = 15132132;
constexpr int clNearWhite = 0xFEFFFF;

const char* const FormDate = "20. Juli 2009";
const char* const FirstCircuitExample = "1. Heizkreis (z. B. Radiatorenheizung)";
const char* const SecondCircuitExample = "2. Heizkreis (z. B. Fußbodenheizung)";

// The plain char constants hold UTF-8, and the "ß" in SecondCircuitExample takes two bytes there,
// so they must be decoded before they are printed.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Pen and brush get the same colour so that a rectangle drawn next shows no border. Both stay set:
// black lines drawn later need their own pen colour, and the brush stays solid until someone
// clears it.
void Fill(int color)
{
    print::PrntCopyPenColor(color);
    print::PrntCopyBrushColor(color);
    print::PrntCopyBrushStyle(bsSolid);
}

// An answer box or input field: black frame, near-white inside.
void Field(int x1, int y1, int x2, int y2)
{
    // The black pen is still set when Field returns, and DrawFormCross counts on that because it
    // chooses no pen itself.
    print::PrntCopyPenColor(clBlack);
    print::PrntCopyBrushColor(clNearWhite);
    print::PrntCopyBrushStyle(bsSolid);
    print::PrntCopyRectangle(x1, y1, x2, y2);
    print::PrntCopyBrushStyle(bsClear);
}

// Prints into a strip one line high that starts at the cursor. Y is not moved, so several texts
// and fields can share a row and the caller steps down afterwards.
void TextAt(int x1, int x2, const QString& text)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyTextLC(x1, l.Y, x2, l.Y - l.LineHeight, text);
}

void Line(int x1, int x2)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyDrawLine(x1, l.Y, x2, l.Y);
}

// Leaves the small font 25 set. FormPageBreak calls this, which is why its callers choose their
// font again after a possible break.
void RotatedDate()
{
    const TPrintLayout& l = PrintLayout();
    SetReportFont(25);
    print::PrntCopyTextOutRot(l.Right + 100, l.Bottom + 100, 270, U(FormDate), 1000);
}

// "place, street", the place alone without a street.
QStringList PlaceStreetParts(const TModelVirContact& contact)
{
    return {PlaceLine(contact), StreetLine(contact)};
}

QString ApplicantName(const TModelVirContact& owner)
{
    return ContactNameLine(owner);
}

// One input row of the head: its label, the value and the lines below it. A value too wide for its
// line goes on between the two lines below it (an address: the street below the place).
void HeadRow(const QString& label, const QStringList& parts, bool fullLineBelow)
{
    // A row takes 50 + 65 = 115 units whatever the value holds, so the rows below keep their
    // place.
    TPrintLayout& l = PrintLayout();
    const int left = l.Left;
    const int valueLeft = left + 460;
    const int width = l.Right - 10 - valueLeft;
    QStringList lines = AddressLines(parts, width, l.FontHeight, 0);
    // The row has room for two lines, so surplus lines are joined from the end: "a", "b", "c"
    // becomes "a", "b c".
    while (lines.size() > 2) {
        lines[lines.size() - 2] += u' ' + lines.last();
        lines.removeLast();
    }
    TextAt(left + 10, left + 450, label);
    // value(0) gives an empty text for an empty list, so a missing project or address leaves a
    // ruled but empty row.
    TextAt(valueLeft, l.Right - 10, lines.value(0));
    l.Y -= 50;
    Line(left + 450, l.Right);
    if (lines.size() > 1) {
        const int y = l.Y;
        // Centres the second line in the 65 units between the two rules; a line height of 45 moves
        // it down by (65 - 45) / 2 = 10. The saved Y is put back so that the lower rule does not
        // shift.
        l.Y -= (65 - l.LineHeight) / 2;
        TextAt(valueLeft, l.Right - 10, lines.at(1));
        l.Y = y;
    }
    l.Y -= 65;
    Line(fullLineBelow ? left : left + 450, l.Right);
}

// Project and building may both be null. Each value then falls back to an empty text and the rules
// are drawn all the same.
void Head(const calc::TModelVirProject* project, const TModelVirBuilding* building)
{
    TPrintLayout& l = PrintLayout();
    print::PrntCopyPenColor(clBlack);
    Line(l.Left, l.Right);
    SetReportFont(40);
    l.Y -= 15;
    HeadRow(QStringLiteral("Name / Antragsteller"), {project ? ApplicantName(project->Owner()) : QString()}, true);
    l.Y -= 15;
    HeadRow(QStringLiteral("PLZ, Ort, Straße"), project ? PlaceStreetParts(project->Owner()) : QStringList(), true);
    l.Y -= 15;
    const TModelVirContact* address = building ? building->Address() : nullptr;
    HeadRow(QStringLiteral("Objektanschrift"), address ? PlaceStreetParts(*address) : QStringList(), false);
    l.Y -= 130;
}

void Title()
{
    TPrintLayout& l = PrintLayout();
    l.Y = l.Top - 100;
    print::PrntCopyJpeg(l.Right - 230, l.Top - 50, l.Right, l.Top - 280, ImageFile(QStringLiteral("Logos/VDZLogo.jpg")));
    // Without a preview there is no object to carry the font name, hence the null test.
    if (print::TFormStdDruck* preview = print::CurrentPreview())
        preview->UserFont = QStringLiteral("Arial");
    SetReportFont(32);
    print::PrntCopyFontStyle(print::fsBold);
    // The maker's name starts 30 units below the lower edge of the logo, which ends at Top - 280,
    // and uses the logo's 230 wide column.
    l.Y = l.Top - 310;
    const char* const maker[] = {"Vereinigung der", "deutschen", "Zentralheizungs-", "wirtschaft e.V."};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            NewLine(1);
        TextAt(l.Right - 230, l.Right, U(maker[i]));
    }
    // Goes back up beside the logo, because the heading on the left is placed independently of the
    // column just printed.
    l.Y = l.Top - 150;
    print::PrntCopyFontColor(clTitle);
    SetReportFont(75);
    print::PrntCopyFontStyle(print::fsBold);
    TextAt(l.Left, l.Right, QStringLiteral("Bestätigung des hydraulischen Abgleichs"));
    // The title colour would otherwise carry over into the texts that follow.
    print::PrntCopyFontColor(clBlack);
    NewLine(1);
    SetReportFont(55);
    TextAt(l.Left, l.Right, QStringLiteral("für die KfW-Förderung"));
    NewLine(1.2);
    print::PrntCopyFontStyle(0);
    SetReportFont(36);
    TextAt(l.Left, l.Right, QStringLiteral("Das vorliegende Verfahren zum Nachweis des hydraulischen Abgleichs durch Fachbetriebe"));
    NewLine(1.2);
    TextAt(l.Left, l.Right, QStringLiteral("wurde mit der KfW abgestimmt."));
    l.Y -= 220;
}

void FirstBand()
{
    TPrintLayout& l = PrintLayout();
    Fill(clLightGrey);
    SetReportFont(47);
    // The band is drawn before its texts, since a filled rectangle drawn later would cover them.
    // It is two lines high less 10 units.
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 2 * l.LineHeight + 10);
    print::PrntCopyFontStyle(print::fsBold);
    print::PrntCopyBrushStyle(bsClear);
    l.Y -= 20;
    TextAt(l.Left + 20, l.Right, QStringLiteral("Der hydraulische Abgleich wurde durchgeführt"));
    TextAt(l.Right - 500, l.Right, QStringLiteral("Ja"));
    // A square of 31 by 31 units beside the "Ja". No cross is drawn into it.
    Field(l.Right - 430, l.Y - 8, l.Right - 399, l.Y - 39);
    NewLine(2);
    TextAt(l.Left + 20, l.Right, QStringLiteral("Durchgeführte Maßnahmen:"));
    NewLine(1.2);
}

// Moves down by step before printing and leaves font 43 set, so the rows below a title choose
// their own size.
void SectionTitle(const QString& text, int step)
{
    TPrintLayout& l = PrintLayout();
    SetReportFont(43);
    // Plain: the bold of the first band would push the long titles into their answer box.
    print::PrntCopyFontStyle(0);
    l.Y -= step;
    TextAt(l.Left + 20, l.Right, text);
}

// One circuit's row of section 1: its name, the flow-temperature field and the unit.
// A circuit's name before its fields; a name too long for one line takes the free line above the
// row (upward) or below it, broken between words.
void CircuitNameAt(int x1, int x2, const QString& name, bool upward)
{
    TPrintLayout& l = PrintLayout();
    QStringList lines = WrappedLines(name, x2 - x1, l.FontHeight, 0);
    // At most two lines are kept, the surplus being joined to the second, because a row has just
    // one free line beside it.
    while (lines.size() > 2) {
        lines[lines.size() - 2] += u' ' + lines.last();
        lines.removeLast();
    }
    const int y = l.Y;
    // Starting one line higher puts the last line of a two-line name level with the fields.
    // Downward, the first line is the one level with them.
    if (upward && lines.size() > 1)
        l.Y += l.LineHeight;
    for (const QString& line : lines) {
        TextAt(x1, x2, line);
        l.Y -= l.LineHeight;
    }
    // Back to the row's own height, because the caller places its fields from Y.
    l.Y = y;
}

void FlowRow(const QString& name, const QString& value, int fieldTop)
{
    TPrintLayout& l = PrintLayout();
    CircuitNameAt(l.Left + 500, l.Right - 502, name, true);
    // fieldTop is how far the field reaches above the cursor: 5 gives a height of 5 + 39 = 44
    // units, 0 gives 39. An empty value leaves the field open for handwriting.
    Field(l.Right - 500, l.Y + fieldTop, l.Right - 350, l.Y - 39);
    if (!value.isEmpty())
        print::PrntCopyTextRC(l.Right - 500, l.Y + 2, l.Right - 360, l.Y - l.LineHeight, value);
    TextAt(l.Right - 330, l.Right - 280, QStringLiteral("°C"));
}

// One circuit's group of section 2: the yes/no boxes, the name and the head and stage fields.
// Without a circuit the fields stay empty.
void PumpGroup(const QString& name, const TModelVirCircuit* circuit)
{
    TPrintLayout& l = PrintLayout();
    const int left = l.Left;
    const int right = l.Right;
    TextAt(left + 100, left + 160, QStringLiteral("Ja"));
    Field(left + 160, l.Y - 3, left + 191, l.Y - 34);
    TextAt(left + 250, left + 330, QStringLiteral("Nein"));
    Field(left + 330, l.Y - 3, left + 361, l.Y - 34);
    // The answer follows the number of steps: one step crosses "Nein", more than one crosses "Ja".
    // Without a circuit or pump, with a controlled pump or with a count below one, both boxes stay
    // empty.
    if (circuit && circuit->HasPump && !circuit->IsPumpControlled) {
        if (circuit->CountSteps == 1)
            DrawFormCross(left + 330);
        else if (circuit->CountSteps > 1)
            DrawFormCross(left + 160);
    }
    const bool pump = circuit && circuit->HasPump;
    CircuitNameAt(left + 500, right - 502, name, false);
    TextAt(right - 500, right - 235, QStringLiteral("• Förderhöhe"));
    Field(right - 230, l.Y + 5, right - 130, l.Y - 39);
    TextAt(right - 110, right, QStringLiteral("m"));
    // A head not calculated leaves the field for the installer's hand.
    if (pump && HeadCalculated(circuit->Foerderhoehe))
        print::PrntCopyTextRC(right - 230, l.Y + 2, right - 140, l.Y - l.LineHeight,
                              QLatin1Char(' ') + FixedText(circuit->Foerderhoehe / 100.0, 2));
    // The group ends on its second row, 1.5 lines below where it began; callers step down from
    // there.
    NewLine(1.5);
    TextAt(right - 500, right - 235, QStringLiteral("• Förderstufe"));
    Field(right - 230, l.Y + 5, right - 130, l.Y - 39);
    if (pump)
        print::PrntCopyTextRC(right - 230, l.Y + 2, right - 140, l.Y - l.LineHeight, circuit->PumpStage);
}

void ThirdSectionTitle()
{
    TPrintLayout& l = PrintLayout();
    // The step is 0 because both callers have already moved Y down from the top of the band.
    SectionTitle(QStringLiteral("3. Alle Komponenten zur Massenstrombegrenzung eingestellt"), 0);
    TextAt(l.Right - 500, l.Right, QStringLiteral("Ja"));
    Field(l.Right - 430, l.Y - 7, l.Right - 399, l.Y - 38);
}

void ClosingTexts()
{
    TPrintLayout& l = PrintLayout();
    // The texts stand 0, 1, 2.5 and 3.5 lines below the start and so end after 4.5 lines, which
    // fits the five lines FilledSections asks for. Y stays on the last text.
    SetReportFont(37);
    TextAt(l.Left, l.Right, QStringLiteral("Hydraulischer Abgleich nach den anerkannten Regeln der Technik."));
    NewLine(1);
    TextAt(l.Left, l.Right, QStringLiteral("Unterlagen und Berechnungsergebnisse wurden dem Antragsteller übergeben."));
    NewLine(1.5);
    TextAt(l.Left, l.Right,
           QStringLiteral("Die VdZ Leistungsbeschreibung für die Durchführung des hydraulischen Abgleichs von Heizungsanlagen"));
    NewLine(1);
    TextAt(l.Left, l.Right, QStringLiteral("wurde berücksichtigt."));
}

void Signature()
{
    TPrintLayout& l = PrintLayout();
    // The last Fill of the filled form leaves a near-white pen, in which the signature rule would
    // not show.
    print::PrntCopyPenColor(clBlack);
    Line(l.Left, l.Right);
    SetReportFont(36);
    l.Y -= 10;
    TextAt(l.Left, l.Left + 400, QStringLiteral("Ort, Datum"));
    TextAt(l.Left + 400, l.Right, QStringLiteral("Unterschrift Fachbetrieb"));
    // FormPageBreak prints the date on each page it leaves; the last page gets its date here.
    RotatedDate();
}

void FilledSections(const TModelVirBuilding& building)
{
    TPrintLayout& l = PrintLayout();
    const calc::TModelVirCoreList& circuits = building.Circuits();
    // The number of circuits is open, so the band is filled down to the page end first. White
    // strips then cut it into sections, and what remains below section 3 is blanked at the end.
    Fill(clPaleBand);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Bottom);
    SectionTitle(QStringLiteral("1. Neue Auslegungsvorlauftemperatur eingestellt"), 20);
    SetReportFont(36);
    for (int i = 0; i < circuits.Count(); ++i) {
        const auto* circuit = static_cast<const TModelVirCircuit*>(circuits.GetItem(i));
        // The break is tested before the row is placed, so that name and field stay on one page.
        // The font is set again because a break leaves the one of the date.
        FormPageBreak(4, true);
        SetReportFont(36);
        // Two lines per circuit leave the free line into which FlowRow puts the first part of a
        // long name.
        NewLine(2);
        FlowRow(QString::number(i + 1) + QStringLiteral(". ") + circuit->Name, RoundText(circuit->VorlaufTemperatur), 5);
    }
    Fill(clNearWhite);
    NewLine(1.5);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 20);
    // Six lines are asked for so that the next title does not stand alone at the foot of a page.
    FormPageBreak(6, true);

    SectionTitle(QStringLiteral("2. Pumpe einstellbar"), 30);
    SetReportFont(36);
    for (int j = 0; j < circuits.Count(); ++j) {
        const auto* circuit = static_cast<const TModelVirCircuit*>(circuits.GetItem(j));
        NewLine(1);
        // From the second circuit on, a white strip separates the groups. It starts 100 units in,
        // so the pale band stays joined at the left.
        if (j > 0) {
            l.Y -= 20;
            Fill(clNearWhite);
            print::PrntCopyRectangle(l.Left + 100, l.Y, l.Right, l.Y - 20);
            print::PrntCopyPenColor(clBlack);
        }
        FormPageBreak(4, true);
        SetReportFont(36);
        NewLine(1);
        PumpGroup(QString::number(j + 1) + QStringLiteral(". ") + circuit->Name, circuit);
    }
    NewLine(1);
    Fill(clNearWhite);
    NewLine(0.5);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 20);
    FormPageBreak(3, true);
    // Taken after the possible page break, so that the end of the band is measured on the page
    // where section 3 is printed.
    const int y3 = l.Y;
    print::PrntCopyBrushStyle(bsClear);

    l.Y -= 30;
    ThirdSectionTitle();
    l.Y = y3 - 100;
    // The pale band ends here: the rest of the page is blanked.
    Fill(clNearWhite);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Bottom);
    print::PrntCopyBrushStyle(bsClear);
    NewLine(1);
    FormPageBreak(5, false);
    ClosingTexts();
    l.Y -= 190;
    // A break puts Y back near the top and so loses the gap; it is applied again to leave space
    // above the signature rule.
    if (FormPageBreak(1, false))
        l.Y -= 190;
    Signature();
}

// With two example circuits the heights are known, so the bands are placed by fixed numbers and no
// page break is tested.
void BlankSections()
{
    TPrintLayout& l = PrintLayout();
    const int y0 = l.Y;
    Fill(clPaleBand);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 270);
    SectionTitle(QStringLiteral("1. Neue Auslegungsvorlauftemperatur eingestellt"), 20);
    SetReportFont(36);
    NewLine(2);
    FlowRow(U(FirstCircuitExample), QString(), 5);
    NewLine(2);
    FlowRow(U(SecondCircuitExample), QString(), 0);

    // The first band is 270 high and 20 units stay white: 270 + 20 = 290. The later offsets work
    // alike, 424 + 20 = 444 and 100 + 20 = 120.
    l.Y = y0 - 290;
    const int y1 = l.Y;
    Fill(clPaleBand);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 424);
    SectionTitle(QStringLiteral("2. Pumpe einstellbar"), 20);
    SetReportFont(36);
    NewLine(2);
    PumpGroup(U(FirstCircuitExample), nullptr);
    NewLine(1);
    l.Y -= 20;
    Fill(clNearWhite);
    print::PrntCopyRectangle(l.Left + 100, l.Y, l.Right, l.Y - 20);
    NewLine(1);
    PumpGroup(U(SecondCircuitExample), nullptr);

    l.Y = y1 - 444;
    const int y2 = l.Y;
    Fill(clPaleBand);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 100);
    l.Y -= 20;
    ThirdSectionTitle();

    l.Y = y2 - 120;
    NewLine(1);
    ClosingTexts();
    // The signature is tied to the foot of the page here instead of following the closing texts.
    l.Y = l.Bottom + 100;
    Signature();
}

} // namespace

bool FormPageBreak(int n, bool refillBand)
{
    TPrintLayout& l = PrintLayout();
    // Exactly fitting counts as fitting: with Y 500, four lines of 45 and Bottom 320, 500 - 180 =
    // 320 stays on the page.
    if (l.Y - n * l.LineHeight >= l.Bottom)
        return false;
    // The band was filled down to Bottom in advance, so its unused rest is blanked on the page
    // being left, except for a 20 unit margin under the last row.
    if (refillBand) {
        l.Y -= 20;
        Fill(clNearWhite);
        print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Bottom);
        print::PrntCopyBrushStyle(bsClear);
    }
    RotatedDate();
    print::PrntCopyNewPage();
    l.Y = l.Top - 70;
    if (refillBand) {
        // The band the page was left in goes on at the top of the new one.
        l.Y += 20;
        Fill(clPaleBand);
        print::PrntCopyFontStyle(0);
        print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Bottom);
        print::PrntCopyBrushStyle(bsClear);
        l.Y -= 20;
    }
    return true;
}

void DrawFormCross(int x)
{
    // Three parallel strokes per diagonal, one unit apart, make the cross heavier. Y is the cursor
    // of the row, not the top of the box: the strokes run from Y - 7 to Y - 29 and fit the box
    // PumpGroup draws from Y - 3 to Y - 34.
    const int y = PrintLayout().Y;
    print::PrntCopyDrawLine(x + 5, y - 7, x + 26, y - 28);
    print::PrntCopyDrawLine(x + 4, y - 8, x + 25, y - 29);
    print::PrntCopyDrawLine(x + 4, y - 28, x + 25, y - 7);
    print::PrntCopyDrawLine(x + 5, y - 29, x + 26, y - 8);
    print::PrntCopyDrawLine(x + 4, y - 29, x + 26, y - 7);
    print::PrntCopyDrawLine(x + 4, y - 7, x + 26, y - 29);
}

void PrintConfirmationForm(TModelVirBuilding* building, bool newPage)
{
    if (newPage)
        print::PrntCopyNewPage();
    // Without a building the current project still supplies the applicant, so just the address of
    // the object stays empty.
    const calc::TModelVirProject* project = building ? building->Project : calc::CurrentProject();
    Title();
    Head(project, building);
    FirstBand();
    if (building && building->Circuits().Count() > 0)
        FilledSections(*building);
    else
        BlankSections();
}

void PrintFormImagePage()
{
    TPrintLayout& l = PrintLayout();
    print::PrntCopyNewPage();
    l.Y = l.Top - 50;
    // The picture has its own coordinates, which reach past the left, top and right edges of the
    // layout, so the cursor has no influence on it.
    print::PrntCopyJpeg(l.Left - 90, l.Top + 80, l.Right + 170, l.Bottom,
                        ImageFile(QStringLiteral("Formular_hydraulischer_Abgleich_20.07.jpg")));
}

} // namespace printouts
