/*
 * Draws the plant sheet from top to bottom: logos, title, plant box, contact box and the company's
 * logo. All steps share the layout from PrintLayout(): each begins at its Y and moves it on, so
 * changing their order or a row's step shifts what comes after. Y is negative and falls towards
 * the page's foot, which is why going down subtracts. PrintBoilerSheet sets the page's edges and
 * opens the job before anything is drawn, and the boxes get their text through Row.
 */
#include "BoilerSheet.h"

#include "PrintFunc.h"

#include "ApplData.h"
#include "FktDruck.h"
#include "Numbers.h"
#include "PrintDevice.h"
#include "PrntCopy.h"
#include "StdDruck.h"
#include "logger.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirContact.h"
#include "modVirProject.h"

#include <QImage>

#include <algorithm>

namespace printouts {

using calc::TModelVirCircuit;
using calc::TModelVirContact;

namespace {

// A controlled pump has no stage row, so its box is 60 lower. A row added to a box needs its
// height raised here, since the boxes do not grow with their rows.
constexpr int PlantBoxHeight = 630;
constexpr int ControlledPlantBoxHeight = 570;
constexpr int ContactBoxHeight = 560;

struct TSheetRow {
    QString Label;
    QString Value;
};

// Fills a band from Y downwards and leaves Y alone. It must come before the rows, or it would
// cover them. The pen keeps the band's colour, so callers set it to black before they draw lines.
void Box(int height)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyPenColor(clPaleBand);
    print::PrntCopyBrushColor(clPaleBand);
    print::PrntCopyBrushStyle(0);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - height);
    // Filling is switched off again, so that what is drawn next does not get a background of its
    // own.
    print::PrntCopyBrushStyle(1);
}

// The label, the colon at 990, the line under the value and the value; then 1.5 lines down.
void Row(const TSheetRow& row, double step = 1.5)
{
    TPrintLayout& l = PrintLayout();
    const int bottom = l.Y - l.LineHeight;
    print::PrntCopyTextLC(l.Left + 20, l.Y, l.Right, bottom, row.Label);
    print::PrntCopyTextRC(l.Left, l.Y, l.Left + 990, bottom, QStringLiteral(":"));
    print::PrntCopyDrawLine(l.Left + 1000, bottom, l.Right, bottom);
    print::PrntCopyTextLC(l.Left + 1005, l.Y, l.Right, bottom, row.Value);
    NewLine(step);
}

QString StageText(const TModelVirCircuit& circuit)
{
    const QString stage = circuit.PumpStage;
    // Asked before the highest stage, because a pump with one stage has "1" as both and shows it
    // without an addition. With three stages "1" gives "1 (min)", "3" gives "3 (max)" and "2"
    // stays "2".
    if (stage == QLatin1String("1"))
        return circuit.CountSteps != 1 ? stage + QStringLiteral(" (min)") : stage;
    if (stage == QString::number(circuit.CountSteps))
        return stage + QStringLiteral(" (max)");
    return stage;
}

// The salutation goes with a name only: a contact without one shows an empty line, not "Herrn".
QString PersonName(const TModelVirContact& c)
{
    const QString name = JoinedParts({c.FirstName, c.LastName});
    if (name.isEmpty())
        return {};
    const QString title = c.Title.trimmed();
    // A title other than the two below is printed as it was entered.
    QString salutation = title;
    if (title == QLatin1String("Herr"))
        salutation = environment::GetText(5959);
    else if (title == QLatin1String("Frau"))
        salutation = environment::GetText(5964);
    // Without a title the text would begin with a blank, which the trimming removes.
    return (salutation + QLatin1Char(' ') + name).trimmed();
}

void PlantBox(const TModelVirCircuit& circuit)
{
    TPrintLayout& l = PrintLayout();
    calc::TModelVirBuilding* building = circuit.Building;
    const calc::TModelVirProject* project = circuit.Project;
    // The totals are brought up to date before the rows read HeatLoadSum, SpecificHeatLoad and
    // AreaSum. This changes the building, although the circuit comes in as const.
    if (building)
        building->CalcTotals();
    const int height = circuit.IsPumpControlled ? ControlledPlantBoxHeight : PlantBoxHeight;
    // Taken before Y moves. At the end Y is set to it, so what follows starts at the box's lower
    // edge, wherever the last row ended.
    const int boxBottom = l.Y - height;
    Box(height);
    SetReportFont(52);
    l.Y -= 20;
    print::PrntCopyPenColor(clBlack);
    QString pumpType = QStringLiteral("einstellbar");
    // Being controlled decides first, whatever the number of stages; after that, fewer than two
    // stages, zero included, count as not adjustable.
    if (circuit.IsPumpControlled)
        pumpType = QStringLiteral("geregelt");
    else if (circuit.CountSteps < 2)
        pumpType = QStringLiteral("nicht einstellbar");
    // Without a project the temperature row shows its unit alone; without a building its two rows
    // stay empty. Values are converted for display: a flow of 0.85 becomes 850 l/h, and a head of
    // 150 mbar is also given as 1.5 m. A head that was not calculated shows a text instead of a
    // number.
    const TSheetRow rows[] = {
        {QStringLiteral("Normaußentemperatur"),
         (project ? GeneralText(project->DesignOutdoorTemperature()) : QString()) + QStringLiteral("  °C")},
        {QStringLiteral("Max. benötigte Vorlauftemperatur"),
         RoundText(circuit.VorlaufTemperatur) + QStringLiteral("  °C")},
        {QStringLiteral("Heizlast Gebäude"),
         building ? RoundText(building->HeatLoadSum / 1000.0) + QStringLiteral("  kW") + QStringLiteral(" (") +
                        RoundText(building->SpecificHeatLoad) + QStringLiteral("  W/m²)")
                  : QString()},
        {QStringLiteral("Beheizte Nutzfläche"),
         building ? RoundText(building->AreaSum) + QStringLiteral("  m²") : QString()},
        {QStringLiteral("Pumpenvolumenstrom"), RoundText(circuit.Volumenstrom * 1000.0) + QStringLiteral("  l/h")},
        {QStringLiteral("Pumpentyp"), pumpType},
        {QStringLiteral("Förderhöhe"), !HeadCalculated(circuit.Foerderhoehe)
                                           ? NotCalculatedText()
                                           : RoundText(circuit.Foerderhoehe) + QStringLiteral("  mbar  (") +
                                                 environment::GetText(5745) + QLatin1Char(' ') +
                                                 FixedText(circuit.Foerderhoehe / 100.0, 2) + QStringLiteral("  m)")},
    };
    for (const TSheetRow& row : rows)
        Row(row);
    if (!circuit.IsPumpControlled)
        Row({QStringLiteral("Förderstufe"), StageText(circuit)});
    l.Y = boxBottom;
}

void ContactBox(const TModelVirContact& company)
{
    TPrintLayout& l = PrintLayout();
    Box(ContactBoxHeight);
    print::PrntCopyPenColor(clBlack);
    l.Y -= 20;
    Row({QStringLiteral("Firma"), company.Company.trimmed()});
    Row({QStringLiteral("Name"), PersonName(company)});
    Row({QStringLiteral("Straße"), StreetLine(company)});
    Row({QStringLiteral("PLZ, Ort"), PlaceLine(company)});
    Row({QStringLiteral("Telefon"), company.Phone1.trimmed()});
    Row({QStringLiteral("Telefax"), company.Phone2.trimmed()});
    // The last row moves down two lines, and Y is not set back to the box's edge as in PlantBox:
    // the logo is placed from where this row ends.
    Row({QStringLiteral("E-Mail"), company.EMail.trimmed()}, 2);
}

void CompanyLogo(const TModelVirContact& company)
{
    const TPrintLayout& l = PrintLayout();
    QImage image;
    // One call gives both the file to print and the image, which is needed for its size alone. No
    // file means no logo, and the sheet ends with the contact box.
    const QString file = ReadCompanyLogo(company, image);
    if (file.isEmpty())
        return;
    // The image's size in pixels is used as page units, at most 200 high and 1500 wide.
    const int height = std::min(image.height(), 200);
    const int width = std::min(image.width(), 1500);
    // The logo is centred on Left + 1440: a width of 400 gives a half of 200 and runs from Left +
    // 1240 to Left + 1640.
    const int half = int(environment::Round(width / 2.0));
    print::PrntCopyPicture(l.Left + 1440 - half, l.Y - 40, l.Left + 1440 + half, l.Y - height - 40, file);
}

} // namespace

void PrintBoilerSheet(TModelVirCircuit* circuit)
{
    if (!circuit)
        return;
    TPrintLayout& l = PrintLayout();
    // The edges are set anew for this sheet because the layout is shared with other printouts.
    l.Left = 130;
    l.Right = 2770;
    l.Top = -100;
    l.Bottom = -1950;
    TPrintJobGuard guard;
    // Orientation, printer and paper size are settled before the job begins.
    print::PrintDevice().SetLandscape(true);
    print::SelectPrinterByIndex(-1);
    WritePaperSize(true);
    if (!print::PrntCopyBeginJob(QStringLiteral("V"), true, QStringLiteral("Virelto")))
        return;
    // Set only once the job has begun; a job that is refused returns above with it unset.
    guard.Started = true;
    // There may be no preview, so the font is set only where one exists.
    if (print::TFormStdDruck* preview = print::CurrentPreview())
        preview->UserFont = QStringLiteral("Arial");
    print::PrntCopyJpeg(l.Left, l.Top + 40, l.Left + 200, l.Top - 60, ImageFile(QStringLiteral("Logos/QDLogo.jpg")));
    print::PrntCopyPicture(l.Left + 1240, l.Top + 40, l.Left + 1440, l.Top - 60, ImageFile(QStringLiteral("Logos/Virelto_klein.bmp")));
    print::PrntCopyJpeg(l.Right - 150, l.Top + 40, l.Right, l.Top - 60, ImageFile(QStringLiteral("Logos/KVRLogo.jpg")));

    // The logos reach from -60 to -160; the title starts at -220, clear of them.
    l.Y = l.Top - 120;
    print::PrntCopyFontColor(clTitle);
    SetReportFont(75);
    print::PrntCopyFontStyle(print::fsBold);
    print::PrntCopyTextCC(l.Left, l.Y, l.Right, l.Y - l.LineHeight, QStringLiteral("Ausdruck für den Nutzer"));
    NewLine(1);
    print::PrntCopyTextCC(l.Left, l.Y, l.Right, l.Y - l.LineHeight, QStringLiteral("(Kesselausdruck)"));
    NewLine(1.2);
    // Colour and bold are taken back here, or the rows of the plant box would be printed like the
    // title.
    print::PrntCopyFontColor(clBlack);
    print::PrntCopyFontStyle(0);

    PlantBox(*circuit);
    NewLine(0.5);
    SetReportFont(62);
    print::PrntCopyTextLC(l.Left + 20, l.Y, l.Right, l.Y - l.LineHeight, QStringLiteral("Bei Fragen oder Störungen:"));
    // ContactBox sets no font of its own, unlike PlantBox, and relies on this one.
    SetReportFont(52);
    NewLine(1.5);
    const std::unique_ptr<TModelVirContact> company = LoadOwnCompany();
    ContactBox(*company);
    CompanyLogo(*company);
}

} // namespace printouts
