#include "PrintFunc.h"

#include "CircuitTables.h"
#include "HeadLayout.h"
#include "ConfirmationForm.h"
#include "FundingDocs.h"
#include "RenovationComparison.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "FileUtils.h"
#include "FktDruck.h"
#include "FramedText.h"
#include "FlowLimit.h"
#include "FlowTemperature.h"
#include "ForAll.h"
#include "Numbers.h"
#include "PrintCanvas.h"
#include "PageBuild.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "PrntCopy.h"
#include "StdDruck.h"
#include "frmMeldungI18N.h"
#include "logger.h"
#include "modBuilding.h"
#include "modCatalogFamilies.h"
#include "modVirCircuit.h"
#include "modVirRoom.h"
#include "modVirContact.h"
#include "modVirProject.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace printouts {

using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirContact;
using calc::TModelVirProject;

namespace {

const char* const SupportAddress = "support@tervona-wexlar.example";
const char* const NoBuildingText = "Drucken ohne Gebäude nicht möglich";
const char* const FormSection = "Formular Virelto";

// Page geometry: landscape A4 for the reports, portrait A4 for the funding documents and forms.
struct TGeometry {
    int Left, Right, Top, Bottom;
};
constexpr TGeometry LandscapeGeometry{130, 2770, -100, -1950};
constexpr TGeometry PortraitGeometry{200, 1800, -200, -2830};

bool IsLandscapeKind(int kind)
{
    return (kind >= pkRenovation && kind <= pkBuildingResults) || kind == pkRadiatorOverview;
}

void SetGeometry(const TGeometry& g)
{
    TPrintLayout& l = PrintLayout();
    l.Left = g.Left;
    l.Right = g.Right;
    l.Top = g.Top;
    l.Bottom = g.Bottom;
}

void SetBrush(int color, int style = 0)
{
    print::PrntCopyBrushColor(color);
    print::PrntCopyBrushStyle(style);
}

void Log(const QString& text)
{
    environment::Log().Write(2, environment::lkError, text);
}

// The construction-age class of a building: the text between the first and the second "|||" of
// its picture entry.
QString AgeClass(const QString& pictureEntry)
{
    const QStringList parts = pictureEntry.split(QStringLiteral("|||"));
    const QString text = parts.size() >= 3 ? parts[1].trimmed() : QString();
    return text.isEmpty() ? QStringLiteral("1969-1978") : text;
}

void InitialColumns(TProjectPrintState& s)
{
    const TPrintLayout& l = PrintLayout();
    auto& c = s.C;
    c.fill(0);
    c[1] = l.Left + 90;
    c[2] = l.Left + 480;
    c[3] = l.Left + 620;
    c[4] = s.Kind == pkFunding ? l.Left + 760 : 870;
    c[5] = c[4] + 350;
    c[6] = c[5] + 200;
    c[7] = c[6] + 100;
    c[8] = c[7] + 100;
    c[9] = c[8] + 100;
    c[10] = c[9] + 450;
    c[11] = c[10] + 150;
}

QString SectionCaptionOf(int kind)
{
    switch (kind) {
    case pkHeatLoad:
        return environment::GetText(5648) + QStringLiteral("    (Nicht nach DIN 12831 - Nicht zur Auslegung") +
               QStringLiteral(" des Wärmeerzeugers geeignet)");
    case pkHydraulics:
        return environment::GetText(5649);
    case pkBuildingResults:
        return environment::GetText(5588);
    case pkRadiatorOverview:
        return QStringLiteral("Heizkörperübersicht");
    default:
        return QString();
    }
}

// --- the first page of the reports -----------------------------------------------------------------

void PrintProjectBox(TProjectPrintState& s, const TModelVirProject& project, bool tall)
{
    TPrintLayout& l = PrintLayout();
    s.SectionCaption = environment::GetText(5641);
    s.Labels.fill(QString());
    s.Values.fill(QString());
    s.Labels[1] = environment::GetText(54);
    s.Labels[2] = environment::GetText(57);
    s.Labels[3] = environment::GetText(289) + QStringLiteral(", ") + environment::GetText(55);
    s.Labels[4] = environment::GetText(59);
    s.Labels[5] = environment::GetText(40);
    s.Labels[6] = environment::GetText(520);
    s.Labels[7] = environment::GetText(523);
    DrawBox(s, tall ? 15 : 12, true, false);
    l.Y -= 20;
    const TModelVirContact& owner = project.Owner();
    s.Values[1] = ContactNameLine(owner);
    s.Values[2] = StreetLine(owner);
    s.Values[3] = PlaceLine(owner);
    s.Values[4] = owner.Phone1;
    s.Values[5] = owner.Phone2;
    s.Values[6] = owner.EMail;
    s.Values[7] = QStringLiteral(" ");
    // A long name, street or address takes a second line from the notes' lines below the rows.
    int taken = 0;
    for (int i = 1; i <= 6; ++i)
        taken += PrintLabelValueRow(s, s.Labels[i], s.Values[i], true, true, taken < 3 ? 2 : 1) - 1;
    SetReportFont(36);
    print::PrntCopyFontStyle(print::fsBold);
    print::PrntCopyTextLC(l.Left + 10, l.Y, l.Left + 380, l.Y - l.LineHeight, s.Labels[7]);
    NewLine(1);
}

// False when the project has no building (the report ends there).
bool PrintBuildingBox(TProjectPrintState& s, const TModelVirProject& project, bool tall)
{
    TPrintLayout& l = PrintLayout();
    s.SectionCaption = environment::GetText(1631);
    NewLine(1);
    s.AfterBoxesY = s.BoxTop - (tall ? 16 : 13) * l.LineHeight;
    DrawBox(s, tall ? 15 : 12, false, false);
    l.Y -= 20;
    s.Labels.fill(QString());
    s.Values.fill(QString());
    s.Labels[1] = environment::GetText(57);
    s.Labels[2] = environment::GetText(289) + QStringLiteral(", ") + environment::GetText(55);
    s.Labels[3] = environment::GetText(1885);
    s.Labels[4] = environment::GetText(1105);
    s.Labels[5] = environment::GetText(5642);
    s.Labels[6] = environment::GetText(5643);
    s.Labels[7] = environment::GetText(2);
    if (tall) {
        s.Labels[11] = environment::GetText(5652);
        s.Labels[12] = environment::GetText(5653);
        s.Labels[13] = environment::GetText(5654);
    }
    if (project.Buildings.Count() == 0) {
        Log(QString::fromUtf8(NoBuildingText));
        return false;
    }
    TModelVirBuilding& b = *s.Building;
    if (const TModelVirContact* address = b.Address()) {
        s.Values[1] = StreetLine(*address);
        s.Values[2] = PlaceLine(*address);
    }
    s.Values[3] = GeneralText(project.DesignOutdoorTemperature()) + QStringLiteral("  °C");
    s.Values[4] = GeneralText(project.AnnualMeanTemperature()) + QStringLiteral("  °C");
    s.Values[5] = AgeClass(b.BildPfad);
    b.CalcTotals();
    s.Values[6] = RoundText(b.AreaSum) + QStringLiteral("  m²");
    s.Values[7] = RoundText(b.HeatLoadSum / 1000.0) + QStringLiteral("  kW") + QStringLiteral(" (")
                  + RoundText(b.SpecificHeatLoad) + QStringLiteral(" W/m²)");
    // Rows 8 to 10 (volume flow, flow and return temperature) have no labels and stay blank: a long
    // street or place takes a second line from them.
    int taken = 0;
    for (int i = 1; i <= 10; ++i) {
        if (s.Labels[i].trimmed().isEmpty() && taken > 0) {
            --taken;
            continue;
        }
        taken += PrintLabelValueRow(s, s.Labels[i], s.Values[i], false, true, i <= 7 && taken < 3 ? 2 : 1) - 1;
    }
    if (tall) {
        for (int i = 11; i <= 13; ++i)
            s.Values[i] = QStringLiteral(" ");
        // A variant's heat generator is the heat pump the assistant chose from the catalogue.
        if (const catalog::TModelCatalogHeatPumpDimension* heatPump = calc::HeatPumpSizeOf(b))
            s.Values[12] = heatPump->GetLongDescription();
        SetReportFont(36);
        print::PrntCopyFontStyle(print::fsBold);
        const int x = l.Left + l.Half() + 20;
        print::PrntCopyTextLC(x, l.Y, x + 420, l.Y - l.LineHeight, s.Labels[11]);
        NewLine(1);
        PrintLabelValueRow(s, s.Labels[12], s.Values[12], false, true);
        PrintLabelValueRow(s, s.Labels[13], s.Values[13], false, true);
    }
    l.Y = s.AfterBoxesY;
    return true;
}

void PrintReport(TProjectPrintState& s, const TModelVirProject& project)
{
    TPrintLayout& l = PrintLayout();
    const bool tall = s.Kind == pkHydraulics || s.Kind == pkRadiatorOverview;
    s.FirstPage = true;
    DrawLetterhead();
    DrawPageFrame(s, QString());
    s.FirstPage = false;
    PrintProjectBox(s, project, tall);
    if (!PrintBuildingBox(s, project, tall))
        return;

    // The table heading and the footnote come only with what they belong to: rooms to list, and a
    // heated room whose load was typed in (marked "*1").
    bool hasRooms = false;
    bool anyManual = false;
    for (const calc::TModelVirCore* c : s.Building->Circuits())
        for (const calc::TModelVirCore* r : static_cast<const TModelVirCircuit*>(c)->Rooms()) {
            const auto* room = static_cast<const calc::TModelVirRoom*>(r);
            hasRooms = true;
            anyManual = anyManual || (room->ManuelleEingabeHL && room->Beheizt);
        }
    l.HeadingMode = true;
    if ((s.Kind == pkHeatLoad || s.Kind == pkBuildingResults) && hasRooms) {
        s.SectionCaption = RoomLoadsHeading();
        DrawHeadingBar(RoomLoadsHeading(), QString(), 2, true);
        l.HeadingMode = false;
        NewLine(1);
        l.Y -= 27;
        PrintTableHead(s, 0);
        l.Y -= 5;
    }
    PrintCircuitTables(s);
    print::PageBuildThen([&s, anyManual] {
        TPrintLayout& l = PrintLayout();
        if (s.Kind == pkHeatLoad && anyManual)
            print::PrntCopyTextCC(l.Left, l.Y, 600, l.Y - l.LineHeight,
                                  QStringLiteral("*1)    ") + environment::GetText(5757));
    });
}

// --- page frame pieces ------------------------------------------------------------------------------

// Steps shared by both frames: the footer line with the page number.
void FooterPageNumber()
{
    TPrintLayout& l = PrintLayout();
    l.Y = l.Bottom + 50;
    print::PrntCopyTextRC(l.Left, l.Y, l.Right, l.Y - l.LineHeight,
                          environment::GetText(961) + QStringLiteral(" - ") + QString::number(l.PageNumber));
}

void FooterVersion()
{
    TPrintLayout& l = PrintLayout();
    QString version = environment::CompiledVersionText();
    if (version.trimmed().isEmpty())
        version = QStringLiteral("unbekannt");
    print::PrntCopyTextLC(l.Left, l.Y, l.Right, l.Y - l.LineHeight,
                          environment::GetText(48) + QStringLiteral("-") + environment::GetText(80) +
                              QStringLiteral(":  ") + version);
}

// The header line of the page: project name and caption left, the date right.
void ProjectDateLine()
{
    TPrintLayout& l = PrintLayout();
    const QString date = environment::GetText(899) + QStringLiteral(":  ") + TodayText();
    // A long file name ends short of the date (drawn smaller by the engine), never over it.
    const int dateLeft = l.Right - 50 - PrintTextWidth(date, l.FontHeight, print::fsBold);
    print::PrntCopyTextLC(l.Left + 50, l.Y, dateLeft - 50, l.Y - l.LineHeight,
                          l.ProjectName + QStringLiteral(" (") + l.Caption + QStringLiteral(")"));
    print::PrntCopyTextRC(l.Left, l.Y, l.Right - 50, l.Y - l.LineHeight, date);
}

void ContinuationHeader()
{
    TPrintLayout& l = PrintLayout();
    l.Y = l.Top - 25;
    print::PrntCopyPenColor(clBlack);
    SetBrush(clWhite, bsSolid);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 2 * l.LineHeight);
    l.Y -= 20;
    ProjectDateLine();
    NewLine(2);
    SetReportFont(36);
    l.Y -= 50;
}

} // namespace

// --- state ----------------------------------------------------------------------------------------------

TPrintLayout& PrintLayout()
{
    static TPrintLayout layout;
    return layout;
}

// --- helpers ---------------------------------------------------------------------------------------------

QString ImageFile(const QString& name)
{
    return environment::Path().ImagesDir + name;
}

QString JoinedParts(std::initializer_list<QString> parts, const QString& separator)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    return kept.join(separator);
}

QString ContactNameLine(const TModelVirContact& contact)
{
    return JoinedParts({contact.LastName, contact.FirstName}, QStringLiteral(", "));
}

QString StreetLine(const TModelVirContact& contact)
{
    return contact.Address.trimmed().isEmpty() ? QString() : JoinedParts({contact.Address, contact.HouseNo});
}

QString PlaceLine(const TModelVirContact& contact)
{
    return JoinedParts({contact.Zip, contact.City});
}

QString RoundText(double value)
{
    return QString::number(environment::Round(value));
}

QString GeneralText(double value)
{
    QString text = environment::FloatToStrEnUS(value);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

bool HeadCalculated(double mbar)
{
    return mbar > 0.0;
}

QString NotCalculatedText()
{
    return environment::GetText(9650);
}

QString FixedText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QString TodayText()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

void WritePaperSize(bool landscape)
{
    print::DruckIniWriteInteger(QString::fromLatin1(FormSection), QStringLiteral("PapierBreite"), landscape ? 2970 : 2100);
    print::DruckIniWriteInteger(QString::fromLatin1(FormSection), QStringLiteral("PapierHoehe"), landscape ? 2100 : 2970);
}

TPrintJobGuard::TPrintJobGuard()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TPrintJobGuard::~TPrintJobGuard()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
    try {
        if (Started)
            print::PrntCopyEndJob();
        else if (print::JobState().Recording)
            print::PrntCopyClose(); // a job without pages shows no empty preview
    } catch (const std::exception& e) {
        Log(QStringLiteral("Druck: ") + QString::fromStdString(e.what()));
    }
}

// --- entry points ----------------------------------------------------------------------------------------

void InitPrintEngine(const QString& projectName)
{
    const environment::TPath& p = environment::Path();
    print::PrintEngineInit(p.ExeDir, p.IniDateienDir, p.TempDir, p.ResourceDir + QStringLiteral("DV/"), p.PdfDir,
                           QStringLiteral("Virelto"), projectName, QString::fromLatin1(SupportAddress),
                           QStringLiteral("GER"), false);
}

int StepRoomLimit = 100;

namespace {

int RoomCount(const TModelVirBuilding& building)
{
    int rooms = 0;
    for (const calc::TModelVirCore* c : building.Circuits())
        rooms += static_cast<const TModelVirCircuit*>(c)->Rooms().Count();
    return rooms;
}

} // namespace

namespace {

/// The layout and the state of a printout of kind set up before its pages are drawn; false without
/// a building.
bool PrepareJob(TProjectPrintState& s, const QString& caption, int kind, TModelVirBuilding* building)
{
    TPrintLayout& l = PrintLayout();
    ForgetMeasuredCells(); // another printout's, or of a project since changed
    s.Caption = caption;
    l.Caption = caption;
    s.RenovationPrintout = kind == pkRenovation;
    if (s.RenovationPrintout)
        kind = pkBuildingResults;
    s.Kind = kind;
    SetGeometry(IsLandscapeKind(kind) ? LandscapeGeometry : PortraitGeometry);
    l.WideSection = false;
    l.HeadingMode = false;
    InitialColumns(s);
    s.SectionCaption = SectionCaptionOf(kind);
    if (!building) {
        Log(QString::fromUtf8(NoBuildingText));
        return false;
    }
    s.Building = building;
    TModelVirProject* project = building->Project;
    l.ProjectName = project ? project->Name : QString();
    l.PageNumber = 1;
    return true;
}

/// The first step of drawing the pages of a prepared printout; it queues the others and marks the
/// state started once a page is drawn.
std::function<void()> JobDrawing(const std::shared_ptr<TProjectPrintState>& state, TModelVirBuilding* building)
{
    const int kind = state->Kind;
    TModelVirProject* project = building->Project;
    auto drawPages = [state, kind, building, project] {
        TPrintLayout& l = PrintLayout();
        TProjectPrintState& s = *state;
        if (kind == pkFunding) {
            s.Started = true;
            l.PageNumber = 1;
            PrintFundingLetterPages(s);
            PrintElementTables(s);
            print::PageBuildThen([building] {
                PrintConfirmationForm(building, true);
                PrintFormImagePage();
            });
            return;
        }
        if (!IsLandscapeKind(kind)) {
            s.Started = true;
            l.PageNumber = 1;
            PrintConfirmationForm(building, false);
            PrintFormImagePage();
            return;
        }
        s.Started = true;
        if (!project) {
            Log(QString::fromUtf8(NoBuildingText));
            return;
        }
        PrintReport(s, *project);
    };
    return [state, building, drawPages] {
        TPrintLayout& l = PrintLayout();
        TProjectPrintState& s = *state;
        if (s.RenovationPrintout) {
            TModelVirBuilding* original = building->GetOriginalBuilding();
            if (!original) {
                Log(QStringLiteral("Sanierungsausdruck: Gebäude ") + building->Name + QStringLiteral(" hat kein Original"));
                return;
            }
            building->CalcTotals();
            original->CalcTotals();
            l.PageNumber = 1;
            s.Started = true;
            DrawPageFrame(s, QString());
            l.HeadingMode = true;
            DrawHeadingBar(environment::GetText(7542) + QLatin1Char(' ') + original->Name, QString(), 2, true);
            l.HeadingMode = false;
            NewLine(1);
            if (!PrintRenovationComparison(s, original)) {
                // As every printout: nothing is shown of a building whose calculation failed.
                Log(QStringLiteral("Sanierungsausdruck: Berechnung des Originals ") + original->Name +
                    QStringLiteral(" fehlgeschlagen --> exit"));
                s.Started = false;
            }
            return;
        }
        // The tables' columns are fitted to all their cells: those are gathered first, a circuit per step.
        GatherTableCells(s, s.Kind);
        print::PageBuildThen(drawPages);
    };
}

} // namespace

void PrintProject(const QString& caption, int kind, TModelVirBuilding* building)
{
    // One job at a time: the engine's pages and the layout are the running job's.
    if (print::PageBuildRunning()) {
        Log(QStringLiteral("Druck: ein Ausdruck wird noch erstellt --> exit"));
        return;
    }
    // The state lives as long as the job's steps: a large building is drawn from the event loop.
    struct TJob {
        std::shared_ptr<TProjectPrintState> State = std::make_shared<TProjectPrintState>();
        std::optional<TPrintJobGuard> Guard;
    };
    const auto job = std::make_shared<TJob>();
    if (!PrepareJob(*job->State, caption, kind, building))
        return;
    const bool landscape = IsLandscapeKind(job->State->Kind);
    TModelVirProject* project = building->Project;
    // A picture or file saved from the preview is named after the project.
    print::EngineSettings().DocumentName = PrintLayout().ProjectName;
    if ((kind == pkHydraulics || kind == pkRadiatorOverview) && project)
        for (calc::TModelVirCore* c : building->Circuits())
            calc::FindWorstRadiator(*static_cast<TModelVirCircuit*>(c));

    job->Guard.emplace();
    print::PrintDevice().SetLandscape(landscape);
    print::SelectPrinterByIndex(-1);
    WritePaperSize(landscape);
    if (!print::PrntCopyBeginJob(QStringLiteral("V"), true, QStringLiteral("Virelto")))
        return;
    // The funding documentation and the confirmation end in the form, which prints in Arial: the
    // whole job is laid out and printed in it.
    if (!landscape)
        if (print::TFormStdDruck* preview = print::CurrentPreview())
            preview->UserFont = QStringLiteral("Arial");
    const bool stepped = RoomCount(*building) > StepRoomLimit;
    // A print font changed in the preview lays the pages out again, measured in that font.
    print::PrntCopySetRelayout(
        [caption, kind, building] {
            const auto state = std::make_shared<TProjectPrintState>();
            PrepareJob(*state, caption, kind, building);
            JobDrawing(state, building)();
            print::PageBuildThen([state] {
                ForgetMeasuredCells();
                if (!state->Started)
                    throw std::runtime_error("Der Ausdruck konnte nicht neu erstellt werden.");
            });
        },
        stepped);
    // The end of the guard ends the job: the preview of its pages, or none when it was cancelled.
    auto end = [job](bool done) {
        ForgetMeasuredCells();
        job->Guard->Started = done && job->State->Started;
        job->Guard.reset();
    };
    print::RunPageBuild(JobDrawing(job->State, building), end, stepped);
}

// --- layout routines -----------------------------------------------------------------------------------

int LineHeightOf(int height)
{
    switch (height) {
    case 52:
        return 50;
    case 45:
        return 47;
    case 36:
        return 44;
    case 32:
        return 36;
    case 25:
        return 30;
    default:
        // The integer part of height x 1.11, in integers so that no rounding error cuts it.
        return height * 111 / 100;
    }
}

void SetReportFont(int height)
{
    TPrintLayout& l = PrintLayout();
    l.FontHeight = height;
    print::PrntCopyFontHeight(height);
    l.LineHeight = LineHeightOf(height);
}

void NewLine(double n)
{
    TPrintLayout& l = PrintLayout();
    const int step = l.LineHeight + (l.FontHeight > 52 ? 10 : 0);
    l.Y -= int(environment::Round(step * n));
}

bool NeedLines(int n)
{
    TPrintLayout& l = PrintLayout();
    if (l.Y - n * l.LineHeight >= l.Bottom)
        return false;
    ++l.PageNumber;
    print::PrntCopyNewPage();
    DrawPlainPageFrame();
    return true;
}

bool NeedLinesInBlock(TProjectPrintState& state, int n)
{
    TPrintLayout& l = PrintLayout();
    if (l.Y - n * l.LineHeight >= l.Bottom)
        return false;
    ++l.PageNumber;
    print::PrntCopyNewPage();
    DrawPageFrame(state, QString());
    return true;
}

bool NeedLinesWithHead(TProjectPrintState& state, int n, bool repeatHead)
{
    if (!NeedLinesInBlock(state, n))
        return false;
    if (repeatHead) {
        PrintTableHead(state, 0);
        PrintLayout().Y -= 5;
    }
    return true;
}

void DrawPlainPageFrame()
{
    SetReportFont(36);
    FooterPageNumber();
    FooterVersion();
    ContinuationHeader();
}

void DrawPageFrame(TProjectPrintState& state, const QString& footerText)
{
    TPrintLayout& l = PrintLayout();
    SetReportFont(36);
    const int savedY = l.Y;
    FooterPageNumber();
    if (state.Kind == pkFunding) {
        print::PrntCopyTextLC(l.Left, l.Y, l.Right, l.Y - l.LineHeight, footerText);
        ++l.PageNumber;
        print::PrntCopyPicture(l.Left, l.Bottom + 270, l.Left + 200, l.Bottom + 120, ImageFile(QStringLiteral("Logos/Foerderbank.bmp")));
        print::PrntCopyPicture(l.Left + 450, l.Bottom + 230, l.Left + 750, l.Bottom + 150, ImageFile(QStringLiteral("Logos/Tervona.bmp")));
        print::PrntCopyPicture(l.Left + 950, l.Bottom + 270, l.Left + 1150, l.Bottom + 120, ImageFile(QStringLiteral("Logos/QDLogo.bmp")));
        print::PrntCopyPicture(l.Right - 200, l.Bottom + 250, l.Right, l.Bottom + 150, ImageFile(QStringLiteral("Logos/Virelto_klein.bmp")));
        return;
    }
    FooterVersion();
    if (state.FirstPage) {
        l.Y = savedY;
        DrawHeadingBar(state.SectionCaption, footerText, 5, true);
        NewLine(2);
        return;
    }
    ContinuationHeader();
}

void PrintLetterheadLine(double n, const QString& text)
{
    TPrintLayout& l = PrintLayout();
    if (text.isEmpty())
        return;
    if (l.LetterheadLineDrawn)
        NewLine(n);
    l.LetterheadLineDrawn = true;
    print::PrntCopyTextLC(l.Left + 50, l.Y, l.Right, l.Y - l.LineHeight, text);
}

void DrawLetterhead()
{
    TPrintLayout& l = PrintLayout();
    l.Y = l.Top;
    const int savedY = l.Y;
    SetReportFont(45);
    print::PrntCopyPenColor(clBlack);
    SetBrush(clWhite, bsSolid);
    print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - 8 * l.LineHeight);
    const std::unique_ptr<TModelVirContact> company = LoadOwnCompany();
    l.Y -= 20;
    l.LetterheadLineDrawn = false;
    PrintLetterheadLine(0, company->Company.trimmed());
    print::PrntCopyPicture(l.Left + 2120, l.Bottom + 1750, l.Left + 2520, l.Bottom + 1650, ImageFile(QStringLiteral("Logos/Tervona.bmp")));
    PrintLetterheadLine(1, StreetLine(*company));
    // An address without postcode and city leaves no blank line behind.
    PrintLetterheadLine(2, PlaceLine(*company));
    l.Y = savedY - 6 * l.LineHeight;
    print::PrntCopyDrawLine(l.Left, l.Y, l.Right, l.Y);
    l.Y -= 20;
    ProjectDateLine();
    NewLine(2);
    SetReportFont(36);
    l.Y -= 25;
}

void DrawHeadingBar(const QString& text, const QString& rightText, int type, bool fullWidth)
{
    TPrintLayout& l = PrintLayout();
    const int half = l.Half();
    const int width = fullWidth ? l.Right - l.Left : half;
    print::PrntCopyFontStyle(print::fsBold);
    int b = 0;
    if (type == 1 && !l.HeadingMode) {
        b = l.Top - 2 * l.LineHeight;
    } else if (type == 1) {
        b = l.Top - l.LineHeight - 20;
        print::PrntCopyFontStyle(print::fsBold | print::fsItalic);
    } else if (type == 5) {
        b = l.Y - 2 * l.LineHeight;
    } else {
        b = l.Y - l.LineHeight - (l.HeadingMode ? 20 : 0);
    }
    if (type == 1 || type == 5) {
        SetReportFont(51);
    } else {
        SetReportFont(l.WideSection ? 41 : 46);
        print::PrntCopyFontStyle(print::fsBold | print::fsItalic);
    }
    int x1 = l.Left, y1 = l.Y, x2 = l.Right;
    switch (type) {
    case 1:
        y1 = l.Top;
        break;
    case 2:
        x2 = l.Left + width - (fullWidth ? 0 : 10);
        break;
    case 3:
        x1 = l.Left + width;
        break;
    default:
        break;
    }
    print::PrntCopyPenColor(clBlack);
    for (int fill : {clWhite, clBarGrey}) {
        SetBrush(fill, bsSolid);
        print::PrntCopyRectangle(x1, y1, x2, b);
    }
    SetBrush(clBarGrey, bsClear);
    const int textX = type == 3 ? l.Left + width + 10 : l.Left + 10;
    print::PrntCopyTextLC(textX, y1, x2, b, text);
    if (!fullWidth) {
        SetReportFont(36);
        print::PrntCopyFontStyle(0);
        SetBrush(clWhite, bsSolid);
    }
    if (type != 5 && !rightText.isEmpty()) {
        if (type == 1) {
            SetReportFont(36);
            print::PrntCopyFontStyle(print::fsBold);
            print::PrntCopyTextRC(l.Left, l.Top, l.Right - 10, b, rightText);
        } else {
            print::PrntCopyTextRC(textX, l.Y, l.Right - 10, b, rightText);
        }
    }
    print::PrntCopyFontStyle(0);
    SetBrush(clWhite, bsSolid);
    SetReportFont(41);
    switch (type) {
    case 1:
        l.Y -= 10;
        break;
    case 5:
        l.Y -= 20;
        break;
    default:
        l.Y -= l.WideSection ? 60 : 40;
        break;
    }
    SetReportFont(36);
}

void DrawSectionBar(const QString& text, const QString& secondLine, bool fullWidth)
{
    TPrintLayout& l = PrintLayout();
    const int width = fullWidth ? l.Right - l.Left : l.Half();
    SetReportFont(l.WideSection ? 41 : 46);
    const int b = l.Y - 2 * l.LineHeight - 10;
    print::PrntCopyFontStyle(print::fsBold | print::fsItalic);
    print::PrntCopyPenColor(clBlack);
    for (int fill : {clWhite, clBarGrey}) {
        SetBrush(fill, bsSolid);
        print::PrntCopyRectangle(l.Left, l.Y, l.Left + width, b);
    }
    SetBrush(clBarGrey, bsClear);
    l.Y += 25;
    print::PrntCopyTextLC(l.Left + 10, l.Y, l.Right, b, text);
    NewLine(1);
    l.Y -= 25;
    print::PrntCopyTextLC(l.Left + 10, l.Y, l.Right, b, secondLine);
    print::PrntCopyFontStyle(0);
    SetBrush(clWhite, bsSolid);
    SetReportFont(41);
    l.Y -= l.WideSection ? 60 : 40;
    SetReportFont(36);
}

void DrawBox(TProjectPrintState& state, int lines, bool leftHalf, bool fullWidth)
{
    TPrintLayout& l = PrintLayout();
    const int half = l.Half();
    print::PrntCopyPenColor(clBlack);
    SetBrush(clWhite, bsClear);
    if (fullWidth) {
        print::PrntCopyRectangle(l.Left, l.Y, l.Right, l.Y - lines * l.LineHeight);
        DrawHeadingBar(state.SectionCaption, QString(), 4, false);
    } else if (leftHalf) {
        state.BoxTop = l.Y;
        print::PrntCopyRectangle(l.Left, l.Y, l.Left + half - 10, l.Y - lines * l.LineHeight);
        DrawHeadingBar(state.SectionCaption, QString(), 2, false);
    } else {
        l.Y = state.BoxTop;
        print::PrntCopyRectangle(l.Left + half, l.Y, l.Right, l.Y - lines * l.LineHeight);
        DrawHeadingBar(state.SectionCaption, QString(), 3, false);
    }
}

namespace {

// Measures texts as the page player draws them: a painter canvas in page units, the font the job
// prints with (the preview's print font, which the page player puts in place of the report's).
struct THeadMeasurer {
    QImage Surface{1, 1, QImage::Format_RGB32};
    QPainter Painter{&Surface};
    print::TPainterCanvas Canvas{&Painter, 1.0, QPointF(0, 0), print::TCanvasKind::Other};
};

print::TPainterCanvas& MeasureCanvas(int height, int style)
{
    static THeadMeasurer measurer;
    measurer.Canvas.Font.Name = print::PreviewUserFont();
    measurer.Canvas.Font.Height = height;
    measurer.Canvas.Font.Style = style;
    return measurer.Canvas;
}

// Room kept free for the colon at the right end of a label box.
constexpr int LabelColonRoom = 15;
// A value keeps this distance (1 mm) from the frame line at the end of its row.
constexpr int ValueFrameGap = 10;

} // namespace

int PrintTextWidth(const QString& text, int height, int style)
{
    return MeasureCanvas(height, style).TextWidth(text);
}

int ReadableHeight(int height, int style)
{
    print::TCanvasFont font;
    font.Name = print::PreviewUserFont();
    font.Height = height;
    font.Style = style;
    return std::min(height, int(std::ceil(height * print::ReadableScale(font))));
}

int PrintLabelValueRow(const TProjectPrintState& state, const QString& label, const QString& value, bool leftHalf,
                       bool underlined, int lines)
{
    TPrintLayout& l = PrintLayout();
    const int half = l.Half();
    const bool funding = state.Kind == pkFunding;
    const int x0 = funding ? l.Left + 10 : l.Left + half + 10;
    const int halfEnd = funding ? l.Right : l.Left + half;
    if (label.trimmed().isEmpty()) {
        NewLine(1);
        return 1;
    }
    SetReportFont(36);
    print::PrntCopyFontStyle(print::fsBold);
    int labelX1 = 0, labelX2 = 0;
    if (leftHalf) {
        labelX1 = l.Left + 10;
        labelX2 = underlined ? l.Left + 300 : l.Left + 400;
    } else {
        labelX1 = x0;
        labelX2 = x0 + (underlined ? 445 : 420);
    }
    // "§§§" keeps the row but prints no label.
    if (label.trimmed() != QStringLiteral("§§§")) {
        // The label ends short of its colon, so that a long label never runs into it.
        print::PrntCopyTextLC(labelX1, l.Y, labelX2 - LabelColonRoom, l.Y - l.LineHeight, label);
        print::PrntCopyTextRC(labelX1, l.Y, labelX2, l.Y - l.LineHeight, QStringLiteral(":"));
    }
    print::PrntCopyFontStyle(0);
    SetReportFont(36);
    int valueX1 = 0, valueX2 = 0;
    // The box's frame stands 10 inside the half's end (left half) or at the right margin.
    if (leftHalf) {
        valueX1 = underlined ? l.Left + 310 : l.Left + 440;
        valueX2 = halfEnd - 10 - ValueFrameGap;
    } else {
        valueX1 = x0 - 10 + (underlined ? 480 : 500);
        valueX2 = l.Right - ValueFrameGap;
    }
    // A value too wide for its row at full size goes on over the lines it may take, broken
    // between words; what stays too wide is drawn smaller by the engine.
    QStringList parts{value};
    if (lines > 1 && PrintTextWidth(value, 36, 0) > valueX2 - valueX1) {
        parts = WrappedLines(value, valueX2 - valueX1, 36, 0);
        while (parts.size() > lines) {
            parts[parts.size() - 2] += u' ' + parts.last();
            parts.removeLast();
        }
    }
    for (const QString& part : parts) {
        print::PrntCopyTextLC(valueX1, l.Y, valueX2, l.Y - l.LineHeight, part);
        NewLine(1);
        if (underlined) {
            if (leftHalf)
                print::PrntCopyDrawLine(l.Left + 305, l.Y, halfEnd - 10, l.Y);
            else
                print::PrntCopyDrawLine(valueX1 - 10, l.Y, l.Right - 10, l.Y);
        }
    }
    return int(parts.size());
}

void PrintLabelValuePair(const QString& label, const QString& value, int x1, int x2)
{
    const TPrintLayout& l = PrintLayout();
    // The label ends short of the value (drawn smaller by the engine where it must), never over it.
    const int labelEnd = x2 - PrintTextWidth(value, l.FontHeight, 0) - 2 * ValueFrameGap;
    // A label with inline markup ("|#D|p") goes through the framed text that draws it.
    if (label.contains(QLatin1Char('|')))
        print::PrntCopyTextFrmLC(x1, l.Y, labelEnd, l.Y - l.LineHeight, label);
    else
        print::PrntCopyTextLC(x1, l.Y, labelEnd, l.Y - l.LineHeight, label);
    print::PrntCopyTextRC(x1, l.Y, x2, l.Y - l.LineHeight, value);
}

void DrawTableTitleBand(const TProjectPrintState& state, bool fourLines)
{
    TPrintLayout& l = PrintLayout();
    SetReportFont(46);
    const int height = (fourLines ? 4 : 3) * l.LineHeight;
    print::PrntCopyPenColor(clBlack);
    SetBrush(clBarGrey, bsSolid);
    print::PrntCopyRectangle(l.Left, l.Y, 400, l.Y - height);
    print::PrntCopyFontStyle(print::fsBold);
    // Clear of the band's lines on both sides by more than a hair: the caption is drawn smaller
    // rather than touch them.
    print::PrntCopyTextLC(l.Left + 25, l.Y, 400 - 25, l.Y - height, state.SectionCaption);
    print::PrntCopyFontStyle(0);
    SetBrush(clWhite, bsSolid);
    print::PrntCopyRectangle(400, l.Y, l.Right, l.Y - height);
    // The text gets font 36 while the line steps stay those of font 46.
    print::PrntCopyFontHeight(36);
    l.FontHeight = 36;
}

void HeadSeparator(const TProjectPrintState& state, int x)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyDrawLine(x, state.BandTop, x, state.BandTop - 3 * l.LineHeight - 5);
}

namespace {

// The head texts keep this distance (0.5 mm) from the cell's lines.
constexpr int HeadInset = 5;
// A cell's text keeps 1.5 mm from the lines on both sides.
constexpr int CellMargins = 30;
// The most lines a table row takes for its long texts.
constexpr int MaxRowLines = 3;
// The font height of the head cells and the lines of their band.
constexpr int HeadFontHeight = 32;
constexpr int HeadBandLines = 3;

THeadMeasure HeadMeasure()
{
    return [](const QString& text) { return print::MeasureMarkupText(MeasureCanvas(HeadFontHeight, 0), 0, text); };
}

// The widths of cell texts in the print font at a height, kept for one printout: its cells (and
// their words) are measured a circuit per step as they are gathered, and the column fitting reads
// them; what else the fitting measures (a long text's lines) is kept the first time.
std::map<std::pair<QString, int>, QHash<QString, int>>& MeasuredTexts()
{
    static std::map<std::pair<QString, int>, QHash<QString, int>> widths;
    return widths;
}

// Those of the job's print font at a height.
QHash<QString, int>& CellWidths(int height)
{
    return MeasuredTexts()[{print::PreviewUserFont(), height}];
}

int CellWidth(int height, const QString& text)
{
    QHash<QString, int>& known = CellWidths(height);
    if (const auto found = known.constFind(text); found != known.cend())
        return *found;
    const int width = MeasureCanvas(height, 0).TextWidth(text);
    known.insert(text, width);
    return width;
}

} // namespace

void MeasureCells(const QStringList& cells)
{
    const int readable = ReadableHeight(HeadFontHeight, 0);
    for (const QString& cell : cells) {
        if (cell.trimmed().isEmpty())
            continue;
        CellWidth(HeadFontHeight, cell);
        for (const QString& word : cell.split(u' ', Qt::SkipEmptyParts))
            CellWidth(readable, word);
    }
}

void ForgetMeasuredCells()
{
    MeasuredTexts().clear();
}

void DrawHeadCell(TProjectPrintState& state, int x1, int x2, int count, const QString& line1, const QString& line2,
                  const QString& line3)
{
    TPrintLayout& l = PrintLayout();
    l.Y = state.BandTop;
    HeadSeparator(state, x2);
    QStringList given{line1};
    if (count >= 2)
        given << line2;
    if (count >= 3)
        given << line3;
    const THeadFit fit = FitHead(HeadParagraphs(given), x2 - x1 - 2 * HeadInset, HeadBandLines, HeadFontHeight,
                                 ReadableHeight(HeadFontHeight, 0), HeadMeasure());
    if (fit.Lines.isEmpty())
        return;
    // Fewer lines stand in the middle of the band, as the given lines did.
    const int lines = int(std::min<qsizetype>(fit.Lines.size(), HeadBandLines));
    if (lines == 1)
        l.Y -= 40;
    else if (lines == 2)
        l.Y -= 20;
    if (fit.Height != l.FontHeight)
        print::PrntCopyFontHeight(fit.Height);
    for (int i = 0; i < lines; ++i) {
        if (i > 0)
            NewLine(1);
        print::PrntCopyTextFrmCC(x1 + HeadInset, l.Y, x2 - HeadInset, l.Y - l.LineHeight, fit.Lines[i]);
    }
    if (fit.Height != l.FontHeight)
        print::PrntCopyFontHeight(l.FontHeight);
}

std::vector<int> FitHeadColumns(const std::vector<int>& edges, const std::vector<THeadColumn>& columns,
                                const std::vector<int>& fixed)
{
    const THeadMeasure measure = HeadMeasure();
    const int readable = ReadableHeight(HeadFontHeight, 0);
    // The cells' font (the rows' 32) at the readable size.
    const int cellReadable = ReadableHeight(HeadFontHeight, 0);
    // Measured through the printout's kept widths: the gathering steps measured every cell and word.
    const THeadMeasure cellMeasure = [](const QString& text) { return CellWidth(HeadFontHeight, text); };
    std::vector<int> whole;
    std::vector<int> preferred;
    std::vector<int> twoLines;
    std::vector<int> threeLines;
    std::vector<int> floors;
    for (const THeadColumn& column : columns) {
        // A long text goes on over more lines of its row, broken between words: a column's cells
        // need their widest text on one line, else on two or three, and at least their widest
        // word at the readable size.
        std::vector<std::pair<int, QString>> texts;
        QSet<QString> seen;
        int cells = 0;
        for (const QString& cell : column.Cells) {
            if (cell.trimmed().isEmpty())
                continue;
            if (seen.contains(cell))
                continue; // the same text needs the same
            seen.insert(cell);
            texts.emplace_back(cellMeasure(cell) + CellMargins, cell);
            for (const QString& word : cell.split(u' ', Qt::SkipEmptyParts))
                cells = std::max(cells, CellWidth(cellReadable, word) + CellMargins);
        }
        std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const int cellsFull = texts.empty() ? 0 : texts.front().first;
        // The most a column's cells need in that many lines; a text no wider than the need so far
        // needs no more.
        auto cellsIn = [&](int lines) {
            int need = 0;
            for (const auto& [width, text] : texts) {
                if (width <= need)
                    break;
                need = std::max(need, HeadNeed({text}, lines, HeadFontHeight, HeadFontHeight, cellMeasure, false) +
                                          CellMargins);
            }
            return need;
        };
        const int cellsTwo = cellsIn(2);
        const int cellsThree = cellsIn(3);
        int headWhole = 0;
        int headFull = 0;
        int headMin = 0;
        const QStringList paragraphs = HeadParagraphs(column.Head);
        if (!paragraphs.isEmpty()) {
            // A millimetre between the head and the lines beside it.
            constexpr int margins = 2 * 10 + 2;
            headWhole = HeadNeed(paragraphs, HeadBandLines, HeadFontHeight, HeadFontHeight, measure, false) + margins;
            headFull = HeadNeed(paragraphs, HeadBandLines, HeadFontHeight, HeadFontHeight, measure) + margins;
            headMin = HeadNeed(paragraphs, HeadBandLines, HeadFontHeight, readable, measure) + margins;
        }
        whole.push_back(std::max(headWhole, cellsFull));
        preferred.push_back(std::max(headFull, cellsFull));
        twoLines.push_back(std::max(headFull, cellsTwo));
        threeLines.push_back(std::max(headFull, cellsThree));
        floors.push_back(std::max(headMin, std::max(cells, cellsThree * readable / HeadFontHeight)));
    }
    // Whole words at full size where the room allows, else broken at syllables, long cells over
    // more lines of their rows, else smaller.
    return FitColumnEdges(edges, {whole, preferred, twoLines, threeLines, floors}, fixed);
}

void VerticalLine(int x)
{
    const TPrintLayout& l = PrintLayout();
    print::PrntCopyDrawLine(x, l.Y, x, l.Y - l.RowLines * l.LineHeight);
}

QStringList CellLines(int x1, int x2, const QString& text)
{
    const TPrintLayout& l = PrintLayout();
    const int width = x2 - x1 - CellMargins;
    if (text.isEmpty() || PrintTextWidth(text, l.FontHeight, 0) <= width)
        return {text};
    return WrappedLines(text, width, l.FontHeight, 0);
}

int BeginTableRow(const std::vector<int>& edges, const QStringList& cells)
{
    TPrintLayout& l = PrintLayout();
    int lines = 1;
    for (size_t i = 0; i + 1 < edges.size() && i < size_t(cells.size()); ++i)
        lines = std::max(lines, int(CellLines(edges[i], edges[i + 1], cells[qsizetype(i)]).size()));
    l.RowLines = std::min(lines, MaxRowLines);
    return l.RowLines;
}

void EndTableRow()
{
    TPrintLayout& l = PrintLayout();
    NewLine(l.RowLines);
    l.RowLines = 1;
}

QStringList WrappedLines(const QString& text, int width, int fontHeight, int fontStyle)
{
    print::TPainterCanvas& canvas = MeasureCanvas(fontHeight, fontStyle);
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (line.isEmpty() || canvas.TextWidth(longer) <= width) {
            line = longer;
            continue;
        }
        lines << line;
        line = word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QStringList AddressLines(const QStringList& parts, int width, int fontHeight, int fontStyle)
{
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    const QString whole = kept.join(QStringLiteral(", "));
    if (whole.isEmpty() || PrintTextWidth(whole, fontHeight, fontStyle) <= width)
        return whole.isEmpty() ? QStringList() : QStringList{whole};
    QStringList lines;
    for (const QString& part : kept)
        lines += WrappedLines(part, width, fontHeight, fontStyle);
    return lines;
}

QStringList HeadLines(const QString& text, const QStringList& more)
{
    QStringList lines = text.split(QStringLiteral("||"));
    lines += more;
    return lines;
}

void DrawCell(int x1, int x2, const QString& text)
{
    const TPrintLayout& l = PrintLayout();
    VerticalLine(x1);
    QStringList lines = l.RowLines > 1 ? CellLines(x1, x2, text) : QStringList{text};
    // More lines than the row has: smaller, down to the readable size, in the row's lines.
    int height = l.FontHeight;
    for (int h = l.FontHeight - 1; lines.size() > l.RowLines && h >= ReadableHeight(l.FontHeight, 0); --h) {
        lines = WrappedLines(text, x2 - x1 - CellMargins, h, 0);
        height = h;
    }
    while (lines.size() > l.RowLines) {
        lines[lines.size() - 2] += u' ' + lines.last();
        lines.removeLast();
    }
    if (height != l.FontHeight)
        print::PrntCopyFontHeight(height);
    // Fewer lines than the row has stand in its middle.
    int y = l.Y - int((l.RowLines - lines.size()) * l.LineHeight / 2);
    for (const QString& line : lines) {
        print::PrntCopyTextCC(x1 + 5, y, x2, y - l.LineHeight, line);
        y -= l.LineHeight;
    }
    if (height != l.FontHeight)
        print::PrntCopyFontHeight(l.FontHeight);
}

namespace {

QString& OwnCompanyConnection()
{
    static QString name;
    return name;
}

} // namespace

void SetOwnCompanyConnection(const QString& connectionName)
{
    OwnCompanyConnection() = connectionName;
}

QString ReadCompanyLogo(const TModelVirContact& company, QImage& image)
{
    const QString path = company.PathCompanyLogo.trimmed();
    if (path.isEmpty())
        return {};
    const QString file = environment::Path().BenutzerdatenDir + path;
    image = QImage(file);
    return image.isNull() ? QString() : file;
}

std::unique_ptr<TModelVirContact> LoadOwnCompany()
{
    auto company = std::make_unique<TModelVirContact>(calc::CurrentProject());
    QSqlDatabase db;
    if (!OwnCompanyConnection().isEmpty())
        db = QSqlDatabase::database(OwnCompanyConnection(), false);
    else if (environment::TDbConnection* connection = environment::UserDataConnection())
        db = connection->Database();
    if (!db.isOpen())
        return company; // no address book open: an empty company
    const int id = TModelVirContact::FindOwnCompanyId(db);
    if (id > 0) {
        company->LoadCompanyAddress(db, id);
    } else {
        company->NewIdentity();
        company->Note = environment::GetText(5570);
        company->Category = calc::ccOwnCompany;
        company->AddToAddressBook(db);
    }
    return company;
}

} // namespace printouts
