// The building printouts as the preview receives them: what each kind prints, its paper, its
// failures, and the text a PDF of it holds.

#include "PrintoutsTestSupport.h"
#include "CircuitTables.h"
#include "../../catalogdb/tests/ShippedHeatPumps.h"

#include "ForAll.h"
#include "PageBuild.h"
#include "PdfOutput.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>

#include <utility>

using namespace printouts;
using prttest::ColumnTexts;
using prttest::HasLineContaining;

namespace {

class PrintProjectTest : public prttest::TPrintoutsFixture
{
protected:
    void SetUp() override
    {
        TPrintoutsFixture::SetUp();
        Project->Owner().LastName = QStringLiteral("Berger");
        Project->Owner().FirstName = QStringLiteral("Anna");
        Project->SetDesignOutdoorTemperature(-12);
        Building->Name = QStringLiteral("Lindenweg 4");
        Building->BildPfad = QStringLiteral("haus.bmp|||1949-1957|||EFH");

        First = AddCircuit();
        First->Name = QStringLiteral("HK Erdgeschoss");
        First->VorlaufTemperatur = 55;
        First->RuecklaufTemperatur = 45;
        Living = Room(First, QStringLiteral("Wohnzimmer"), 1234);
        Bath = Room(First, QStringLiteral("Bad"), 876);
        Bath->ManuelleEingabeHL = true;
        Store = Room(First, QStringLiteral("Abstellraum"), 0);
        Store->Beheizt = false;
        Second = AddCircuit();
        Second->Name = QStringLiteral("HK Obergeschoss");
        Kids = Room(Second, QStringLiteral("Kinderzimmer"), 987);

        LivingRadiator = Radiator(Living, QStringLiteral("HK Fenster"), 1234);
        BathRadiator = Radiator(Bath, QStringLiteral("Handtuchheizkörper"), 876);
        StoreRadiator = Radiator(Store, QStringLiteral("Abstell-HK"), 300);
        KidsRadiator = Radiator(Kids, QStringLiteral("HK Kinder"), 987);
    }

    calc::TModelVirRadiator* Radiator(calc::TModelVirRoom* room, const QString& name, double output)
    {
        calc::TModelVirRadiator* radiator = AddRadiator(room);
        radiator->Name = name;
        radiator->Leistung = output;
        return radiator;
    }

    void Print(int kind, calc::TModelVirBuilding* building = nullptr)
    {
        PrintProject(QStringLiteral("Virelto - Lindenweg"), kind, building ? building : Building);
    }

    calc::TModelVirBuilding* Variant()
    {
        calc::TModelVirBuilding* variant = AddBuilding();
        variant->Name = QStringLiteral("Variante A");
        variant->Sanierungsalternative = true;
        variant->GebIdSan = Building->Number;
        return variant;
    }

    calc::TModelVirCircuit* First = nullptr;
    calc::TModelVirCircuit* Second = nullptr;
    calc::TModelVirRoom* Living = nullptr;
    calc::TModelVirRoom* Bath = nullptr;
    calc::TModelVirRoom* Store = nullptr;
    calc::TModelVirRoom* Kids = nullptr;
    calc::TModelVirRadiator* LivingRadiator = nullptr;
    calc::TModelVirRadiator* BathRadiator = nullptr;
    calc::TModelVirRadiator* StoreRadiator = nullptr;
    calc::TModelVirRadiator* KidsRadiator = nullptr;
};

TEST_F(PrintProjectTest, WithoutBuildingNothingIsPrintedAndTheLogSaysWhy)
{
    PrintProject(QStringLiteral("Virelto"), pkHeatLoad, nullptr);
    EXPECT_EQ(PreviewRuns, 0);
    EXPECT_FALSE(print::JobState().Recording);
    EXPECT_TRUE(LogContains(QStringLiteral("Drucken ohne Gebäude nicht möglich")));
}

TEST_F(PrintProjectTest, PaperAndOrientationByKind)
{
    struct TCase {
        int Kind, Width, Height;
        bool Landscape;
    };
    const TCase cases[] = {{pkFunding, 2100, 2970, false}, {pkConfirmation, 2100, 2970, false},
                           {pkHeatLoad, 2970, 2100, true}, {pkRadiatorOverview, 2970, 2100, true}};
    for (const TCase& c : cases) {
        Print(c.Kind);
        EXPECT_EQ(print::DruckIniReadInteger(QStringLiteral("Formular Virelto"), QStringLiteral("PapierBreite"), 0), c.Width)
            << c.Kind;
        EXPECT_EQ(print::DruckIniReadInteger(QStringLiteral("Formular Virelto"), QStringLiteral("PapierHoehe"), 0), c.Height)
            << c.Kind;
        EXPECT_EQ(Device.Landscape(), c.Landscape) << c.Kind;
    }
}

// The preview takes its paper from Druck.ini, where the report put it. Where the file cannot be
// written (its folder is a plain file: a block that holds also for root), each report still reaches
// the preview, the printer and the PDF file on its own paper.
TEST_F(PrintProjectTest, EachReportKeepsItsPaperWhereDruckIniCannotBeWritten)
{
    const QString iniFolder = QFileInfo(DruckIni()).absolutePath();
    ASSERT_TRUE(QDir(iniFolder).removeRecursively());
    {
        QFile blocker(iniFolder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    struct TCase {
        int Kind, Width, Height;
    };
    // Back to landscape after a portrait form: the last paper written counts.
    const TCase cases[] = {{pkHeatLoad, 2970, 2100},        {pkHydraulics, 2970, 2100},
                           {pkBuildingResults, 2970, 2100}, {pkRadiatorOverview, 2970, 2100},
                           {pkConfirmation, 2100, 2970},    {pkHeatLoad, 2970, 2100}};
    const QString pdf = Temp.filePath(QStringLiteral("Heizlast.pdf"));
    bool pdfMade = false;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kind);
        int width = 0, height = 0, pages = 0;
        bool printedLandscape = false;
        Device.Documents.clear();
        OnPreview = [&](print::TFormStdDruck& preview) {
            width = preview.PaperWidth;
            height = preview.PaperHeight;
            Device.SetLandscape(false);
            Device.Answer = print::TPrintRange(); // page 1, one copy
            preview.DruckerAusgabe();
            printedLandscape = Device.Landscape();
            pages = Device.Documents.empty() ? 0 : int(Device.Documents.back().Pages.size());
            if (c.Kind == pkHeatLoad && !pdfMade) {
                print::PdfLoad();
                ASSERT_TRUE(print::PdfInitDriver());
                pdfMade = print::MakePdfFromPreview(preview, pdf, false);
                print::PdfEndDriver();
                print::PdfUnload();
            }
        };
        Print(c.Kind);
        OnPreview = nullptr;
        EXPECT_EQ(width, c.Width);
        EXPECT_EQ(height, c.Height);
        ASSERT_FALSE(Device.PaperCalls.empty());
        EXPECT_EQ(Device.PaperCalls.back().Width, c.Width) << "the paper handed to the printer";
        EXPECT_EQ(Device.PaperCalls.back().Height, c.Height);
        EXPECT_EQ(printedLandscape, c.Width > c.Height);
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(print::DruckIniReadInteger(QStringLiteral("Formular Virelto"), QStringLiteral("PapierBreite"), 0), c.Width);
    }
    EXPECT_TRUE(QFileInfo(iniFolder).isFile()) << "nothing was made in the place of the settings folder";
    EXPECT_TRUE(LogContains(QStringLiteral("Druck.ini")));

    // The PDF's page is A4 lying: wider than high.
    ASSERT_TRUE(pdfMade);
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QRegularExpression sizeLine(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch size = sizeLine.match(QString::fromUtf8(info.readAllStandardOutput()));
    ASSERT_TRUE(size.hasMatch());
    EXPECT_NEAR(size.captured(1).toDouble(), 841.9, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 595.3, 1.0);
    const QByteArray shots = qgetenv("VR_PRINTOUT_PNG_DIR");
    if (!shots.isEmpty())
        QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"),
                                                       QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                       QStringLiteral("1"), pdf,
                                                       QString::fromLocal8Bit(shots) + QStringLiteral("/heatload_readonly_ini")});
}

TEST_F(PrintProjectTest, RenovationWithoutOriginalShowsNoPreview)
{
    calc::TModelVirBuilding* orphan = AddBuilding();
    orphan->Sanierungsalternative = true;
    orphan->GebIdSan = 9999;
    Print(pkRenovation, orphan);
    EXPECT_EQ(PreviewRuns, 0);
    EXPECT_FALSE(print::JobState().Recording);
}

TEST_F(PrintProjectTest, RenovationPrintsOnTheLandscapePageUnderTheOriginalsName)
{
    Print(pkRenovation, Variant());
    ASSERT_EQ(PreviewRuns, 1);
    ASSERT_EQ(Pages.size(), 1u);
    const QStringList& page = Pages[0];
    // The footer spans the landscape block from 130 to 2770 at bottom + 50.
    EXPECT_TRUE(page.contains(prttest::PageLine(QStringLiteral("TextRC"), {130, -1900, 2770, -1944}, QStringLiteral("Seite - 1"))));
    EXPECT_TRUE(HasLineContaining(page, QStringLiteral("Sanierung Lindenweg 4")));
}

TEST_F(PrintProjectTest, HeatLoadReportListsEveryRoomWithRowNumbersRunningOn)
{
    Print(pkHeatLoad);
    ASSERT_EQ(PreviewRuns, 1);
    const QStringList lines = AllLines();
    // Columns of the room table (fitted to their heads and cells): number, name, ventilation,
    // transmission and heat load.
    EXPECT_EQ(ColumnTexts(lines, 135), QStringList({"1", "2", "3", "4"}));
    EXPECT_EQ(ColumnTexts(lines, 220), QStringList({"Wohnzimmer", "Bad", "Abstellraum", "Kinderzimmer"}));
    // 1234 - 925.5 = 308.5 -> 308 (half to even); 925.5 -> 926.
    EXPECT_EQ(ColumnTexts(lines, 1230), QStringList({"308", "", "0", "247"}));
    EXPECT_EQ(ColumnTexts(lines, 1532), QStringList({"926", "", "0", "740"}));
    EXPECT_EQ(ColumnTexts(lines, 1909), QStringList({"1234", "876 *1", "unbeheizt", "987"}));
    EXPECT_EQ(ColumnTexts(lines, 659), QStringList({"20", "20", "20", "20"})); // 20.04 to one decimal
    EXPECT_TRUE(HasLineContaining(lines, QStringLiteral("*1)    Heizlast manuell")));
    // First page: letterhead line, project box and building box.
    EXPECT_TRUE(HasLineContaining(Pages[0], QStringLiteral("Musterhaus Lindenweg (Virelto - Lindenweg)")));
    EXPECT_TRUE(HasLineContaining(Pages[0], QStringLiteral("Berger, Anna")));
    EXPECT_TRUE(HasLineContaining(Pages[0], QStringLiteral("1949-1957")));
    EXPECT_TRUE(HasLineContaining(Pages[0], QStringLiteral("-12  °C")));
    SavePng(0, true, QStringLiteral("heatload"));
}

TEST_F(PrintProjectTest, BuildingResultsPrintTheRoomsThenTheRadiatorsRestartingTheirNumbers)
{
    Print(pkBuildingResults);
    ASSERT_EQ(PreviewRuns, 1);
    const QStringList lines = AllLines();
    // Four room rows, then the heated rooms' radiators of each circuit numbered from 1.
    EXPECT_EQ(ColumnTexts(lines, 135), QStringList({"1", "2", "3", "4", "1", "2", "1"}));
    EXPECT_EQ(ColumnTexts(lines, 765), QStringList({"HK Fenster", "Handtuchheizkörper", "HK Kinder"}));
    EXPECT_FALSE(HasLineContaining(lines, QStringLiteral("Abstell-HK")));
    EXPECT_TRUE(HasLineContaining(lines, QStringLiteral("Heizkreis HK Obergeschoss")));
}

TEST_F(PrintProjectTest, EveryHeadOfTheReportTablesStandsOverItsOwnColumnInsideItsLines)
{
    // The first row's columns: left, c1 .. and right, fitted to the heads and the cells.
    const std::vector<int> roomEdges = {130, 215, 528, 654, 734, 976, 1225, 1527, 1904, 2770};
    const std::vector<int> radiatorEdges = {130, 200, 454,  553,  639,  760,  1069, 1139, 1330,
                                            1460, 1622, 1743, 1846, 2053, 2270, 2474, 2770};
    // The head texts, each word whole; the storey column has none, nor has the radiators' heat load.
    const QStringList roomTexts = {"Lfd.", "Nr.", "Raum", "Fl.", "A", "[m²]|", "Volumen", "[m³]", "Innentemperatur",
                                   "[°C]", "Lüftungswärmeverlust", "[W]", "Transmissionswärmeverlust", "[W]",
                                   "Heizlast", "[W]"};
    // The heads' own breaks inside a word ("Norm-||leistung") are joined where the columns have room.
    const QStringList radiatorTexts = {"Lfd.", "Nr.", "Raum", "Fl.", "A", "[m²]|", "Heizkörper", "t|<R|", "[°C]",
                                       "Normleistung", "75/65 °C", "Quotient", "Q|<HK|/Q|<R|", "Entfernung", "zur",
                                       "Pumpe", "kv-Wert", "[m³/h]", "|#D|p", "[mbar]", "Volumenstrom", "[l/h]",
                                       "Ventil", "Hersteller, Typ", "Voreinstellung", "Hinweise"};
    struct TCase {
        int Kind;
        int ExtraRooms;
        std::vector<bool> RadiatorHeads; // per head in page order: the radiators' table, else the rooms'
    };
    const TCase cases[] = {
        {pkHeatLoad, 0, {false}},
        {pkHydraulics, 0, {true, true}}, // a head for each circuit
        {pkBuildingResults, 0, {false, true, true}},
        {pkHeatLoad, 40, {false, false}}, // so many rooms that the head is drawn again on the next page
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.Kind << ", extra rooms " << c.ExtraRooms);
        for (int i = 0; i < c.ExtraRooms; ++i)
            Room(Second, QStringLiteral("Raum %1").arg(i + 1), 500);
        Print(c.Kind);
        // Each table is found by its own title: the rooms' by theirs, the radiators' by theirs.
        const std::vector<prttest::TTableHead> roomHeads =
            prttest::TableHeads(Pages, QStringLiteral("TextCC"), RoomLoadsTitle());
        const std::vector<prttest::TTableHead> radiatorHeads =
            prttest::TableHeads(Pages, QStringLiteral("TextCC"), environment::GetText(2582));
        ASSERT_EQ(roomHeads.size(), size_t(std::count(c.RadiatorHeads.begin(), c.RadiatorHeads.end(), false)));
        ASSERT_EQ(radiatorHeads.size(), size_t(std::count(c.RadiatorHeads.begin(), c.RadiatorHeads.end(), true)));
        for (const bool radiators : {false, true}) {
            const std::vector<prttest::TTableHead>& heads = radiators ? radiatorHeads : roomHeads;
            for (size_t h = 0; h < heads.size(); ++h) {
                SCOPED_TRACE(testing::Message() << (radiators ? "radiators' head " : "rooms' head ") << h + 1);
                ASSERT_EQ(heads[h].RowEdges, radiators ? radiatorEdges : roomEdges);
                EXPECT_EQ(heads[h].Texts, radiators ? radiatorTexts : roomTexts);
                // A line through the band at every column edge, each text inside its own column.
                for (const std::string& fault : prttest::HeadFaults(heads[h]))
                    ADD_FAILURE() << fault;
            }
        }
        for (size_t i = 0; i < Pages.size(); ++i)
            SavePng(i, true, QStringLiteral("heads_kind%1_rooms%2_page%3").arg(c.Kind).arg(c.ExtraRooms).arg(i + 1));
    }
}

TEST_F(PrintProjectTest, ControlledPumpShowsItsRangeWithoutAStageLabel)
{
    First->HasPump = true;
    First->IsPumpControlled = true;
    First->SetPumpControlledFrom(200);
    First->SetPumpControlledTo(400);
    Second->HasPump = true;
    Second->IsPumpControlled = false;
    Second->CountSteps = 3;
    Second->PumpStage = QStringLiteral("3");
    Second->Foerderhoehe = 245;
    Print(pkHydraulics);
    ASSERT_EQ(PreviewRuns, 1);
    const std::vector<prttest::TBoxText> texts = prttest::BoxTexts(AllLines());
    QStringList pumpValues;
    QStringList pumpLabels;
    for (const prttest::TBoxText& t : texts) {
        if (t.Command == QLatin1String("TextLC") && t.X1 == 130 + 440)
            pumpValues << t.Text;
        if (t.Command == QLatin1String("TextLC") && t.X1 == 140 && t.X2 == 515) // short of the colon at 530
            pumpLabels << t.Text;
    }
    EXPECT_EQ(pumpValues.mid(0, 2), QStringList({"elektronisch geregelte Pumpe", "Regelbereich 200 bis 400 mbar"}));
    EXPECT_EQ(pumpValues.mid(6, 3), QStringList({"3-stufige Pumpe", "3 (max)", "245 mbar  (entspricht 2,45 m)"}));
    // The controlled circuit's box has five labels, the other one six.
    EXPECT_EQ(pumpLabels.count(QStringLiteral("Pumpenstufe")), 1);
    EXPECT_EQ(pumpLabels.count(QStringLiteral("Pumpe")), 2);
    SavePng(0, true, QStringLiteral("hydraulics"));
    SavePng(1, true, QStringLiteral("hydraulics2"));

    // A failed run's range was read at the attempt's flow: it is no setting.
    First->State = calc::stError;
    Pages.clear();
    Print(pkHydraulics);
    QStringList failedValues;
    for (const prttest::TBoxText& t : prttest::BoxTexts(AllLines()))
        if (t.Command == QLatin1String("TextLC") && t.X1 == 130 + 440)
            failedValues << t.Text;
    EXPECT_EQ(failedValues.mid(0, 2), QStringList({"elektronisch geregelte Pumpe", "nicht berechnet"}));
}

TEST_F(PrintProjectTest, AHeadThatWasNotCalculatedIsNeverPrintedAsZero)
{
    // The first building's pumps are not sized, so their head is 0 "not calculated".
    First->HasPump = true;
    First->IsPumpControlled = false;
    First->CountSteps = 3;
    Second->HasPump = true;
    Second->IsPumpControlled = false;
    Second->CountSteps = 3;
    Second->Foerderhoehe = 245;
    for (int kind : {pkHydraulics, pkFunding}) {
        SCOPED_TRACE(kind);
        Pages.clear();
        Print(kind);
        ASSERT_FALSE(Pages.empty());
        const QStringList lines = prttest::TextLines(AllLines());
        EXPECT_FALSE(HasLineContaining(lines, QStringLiteral("0,00 m)")));
        EXPECT_TRUE(HasLineContaining(lines, QStringLiteral("nicht berechnet")));
        if (kind == pkHydraulics) {
            EXPECT_TRUE(HasLineContaining(lines, QStringLiteral("245 mbar  (entspricht 2,45 m)")));
        }
    }
}

// The building box of the hydraulics and the radiator overview names a variant's heat generator:
// the heat pump the assistant chose, as the catalogue calls it; none when there is none to name.
TEST_F(PrintProjectTest, TheBuildingBoxNamesTheVariantsHeatPumpAsItsHeatGenerator)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    calc::TModelVirBuilding* variant = Variant();
    calc::TModelVirCircuit* circuit = AddCircuit(variant);
    Radiator(Room(circuit, QStringLiteral("Wohnzimmer"), 1234), QStringLiteral("Neuer HK"), 1500);
    struct TCase {
        const char* Name;
        const char* HeatPump;
        QString Shown;
    };
    const TCase cases[] = {
        {"a catalogue heat pump", "{A50CC1D9-F9A1-586B-874F-E79ADA640B7D}", QStringLiteral("Tervona AeroTherm LW 6")},
        {"a heat pump the catalogue does not hold", "{12345678-1234-1234-1234-123456789ABC}", QString()},
        {"no heat pump", "{00000000-0000-0000-0000-000000000000}", QString()},
    };
    for (const TCase& c : cases)
        for (const int kind : {pkHydraulics, pkRadiatorOverview}) {
            SCOPED_TRACE(std::string(c.Name) + " kind " + std::to_string(kind));
            variant->hpGUID = *environment::TGuid::Parse(QString::fromLatin1(c.HeatPump));
            Pages.clear();
            Print(kind, variant);
            ASSERT_EQ(Pages.size() > 0, true);
            const std::vector<prttest::TBoxText> texts = prttest::BoxTexts(Pages.front());
            const auto label = std::find_if(texts.cbegin(), texts.cend(),
                                            [](const prttest::TBoxText& t) { return t.Text == environment::GetText(5653); });
            ASSERT_NE(label, texts.cend());
            QStringList row; // what stands right of the label's colon on its line
            for (const prttest::TBoxText& t : texts)
                if (t.Y1 == label->Y1 && t.X1 > label->X2 && !t.Text.trimmed().isEmpty() && t.Text != u":")
                    row << t.Text;
            EXPECT_EQ(row, c.Shown.isEmpty() ? QStringList() : QStringList{c.Shown});
        }
}

TEST_F(PrintProjectTest, RadiatorOverviewSetsTheOriginalRadiatorBesideTheNewOne)
{
    calc::TModelVirBuilding* variant = Variant();
    calc::TModelVirCircuit* circuit = AddCircuit(variant);
    calc::TModelVirRoom* room = Room(circuit, QStringLiteral("Wohnzimmer"), 1234);
    Radiator(room, QStringLiteral("Neuer HK"), 1500);
    Radiator(room, QStringLiteral("Zweiter neuer HK"), 500);
    Print(pkRadiatorOverview, variant);
    ASSERT_EQ(PreviewRuns, 1);
    const QStringList lines = AllLines();
    EXPECT_EQ(ColumnTexts(lines, 705), QStringList({"HK Fenster", ""}));
    EXPECT_EQ(ColumnTexts(lines, 1705), QStringList({"Neuer HK", "Zweiter neuer HK"}));
    EXPECT_TRUE(HasLineContaining(lines, QStringLiteral("Heizkörper alt")));
    // The group titles stand over their columns, and the storey ends where the old radiator begins.
    int storeys = 0;
    for (const prttest::TBoxText& t : prttest::BoxTexts(lines)) {
        if (t.Text == QLatin1String("Heizkörper alt")) {
            EXPECT_EQ(t.X1, 700);
            EXPECT_EQ(t.X2, 1700);
        }
        if (t.Text == QLatin1String("Heizkörper neu")) {
            EXPECT_EQ(t.X1, 1700);
        }
        if (t.Text == QLatin1String("EG")) {
            ++storeys;
            EXPECT_EQ(t.X2, 700);
            EXPECT_GE(t.X1, 700 - 130);
        }
    }
    EXPECT_EQ(storeys, 2);
    SavePng(0, true, QStringLiteral("radiator_overview"));
}

TEST_F(PrintProjectTest, FootnoteAndRoomHeadingComeOnlyWithWhatTheyBelongTo)
{
    const QString footnote = QStringLiteral("*1)    ") + environment::GetText(5757);
    Print(pkHeatLoad);
    EXPECT_TRUE(HasLineContaining(AllLines(), footnote));
    EXPECT_TRUE(HasLineContaining(AllLines(), RoomLoadsHeading()));

    // No load typed in by hand: no mark, no footnote.
    Bath->ManuelleEingabeHL = false;
    Pages.clear();
    Print(pkHeatLoad);
    EXPECT_FALSE(HasLineContaining(AllLines(), QStringLiteral("*1")));

    // A building without rooms: no heading over an empty table.
    calc::TModelVirBuilding* empty = AddBuilding();
    empty->Name = QStringLiteral("Garage");
    Pages.clear();
    Print(pkHeatLoad, empty);
    ASSERT_FALSE(Pages.empty());
    EXPECT_FALSE(HasLineContaining(AllLines(), RoomLoadsHeading()));
}

TEST_F(PrintProjectTest, TheRoomsTableStandsUnderItsOwnHeadingNotTheElements)
{
    // The heading bar right above the rooms' table, and the title of that table's head.
    for (const int kind : {pkHeatLoad, pkBuildingResults}) {
        SCOPED_TRACE(kind);
        Pages.clear();
        Print(kind);
        const QStringList lines = AllLines();
        EXPECT_FALSE(HasLineContaining(lines, environment::GetText(364))) << "no heading of the elements: none is listed";
        const auto at = [&lines](const QString& text) {
            for (qsizetype i = 0; i < lines.size(); ++i)
                if (lines[i].endsWith(text))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype heading = at(QStringLiteral("Raumheizlasten"));
        const qsizetype title = at(QStringLiteral("Raum und Heizlast"));
        ASSERT_GE(heading, 0);
        ASSERT_GT(title, heading);
        // Between them only the head's band: no other heading or title.
        for (qsizetype i = heading + 1; i < title; ++i)
            EXPECT_FALSE(lines[i].startsWith(QStringLiteral("TextCC")) || lines[i].startsWith(QStringLiteral("TextLC")))
                << lines[i].toStdString();
    }
}

TEST_F(PrintProjectTest, PdfOfEachReportHoldsTheProjectNameAndItsLoads)
{
    struct TCase {
        int Kind;
        QStringList Texts;
    };
    const TCase cases[] = {{pkHeatLoad, {"1234", "876 *1", "987"}},
                           {pkHydraulics, {"1234", "876", "987", "HK Fenster"}},
                           {pkBuildingResults, {"1234", "876 *1", "987", "HK Kinder"}},
                           {pkRadiatorOverview, {"HK Fenster", "HK Kinder"}}};
    for (const TCase& c : cases) {
        Pages.clear();
        Print(c.Kind);
        const QString text = PdfText(true, QStringLiteral("report%1.pdf").arg(c.Kind));
        EXPECT_TRUE(text.contains(QStringLiteral("Musterhaus Lindenweg"))) << c.Kind << text.left(400).toStdString();
        for (const QString& expected : c.Texts)
            EXPECT_TRUE(text.contains(expected)) << c.Kind << " " << expected.toStdString();
    }
}

// A printout drawn in steps from the event loop, one step per event, as a large building's is.
class TSteppedPrint
{
public:
    TSteppedPrint() : FLimit(std::exchange(StepRoomLimit, 0)), FSlice(std::exchange(print::PageBuildSlice, 0)) {}
    ~TSteppedPrint()
    {
        RunEvents();
        StepRoomLimit = FLimit;
        print::PageBuildSlice = FSlice;
    }
    // Runs the event loop until the build ended; bounded by turns, not by time.
    static bool RunEvents()
    {
        for (int turn = 0; turn < 100000 && print::PageBuildRunning(); ++turn)
            QCoreApplication::processEvents();
        return !print::PageBuildRunning();
    }

private:
    int FLimit;
    int FSlice;
};

TEST_F(PrintProjectTest, AReportDrawnFromTheEventLoopHasThePagesOfOneDrawnAtOnce)
{
    for (const int kind : {pkHeatLoad, pkHydraulics, pkBuildingResults, pkRadiatorOverview, pkFunding}) {
        Pages.clear();
        PreviewRuns = 0;
        Print(kind);
        ASSERT_EQ(PreviewRuns, 1) << kind;
        const std::vector<QStringList> atOnce = Pages;
        Pages.clear();
        TSteppedPrint stepped;
        Print(kind);
        // The command returns with its first step; the preview follows from the event loop.
        EXPECT_TRUE(print::PageBuildRunning()) << kind;
        EXPECT_EQ(PreviewRuns, 1) << kind;
        ASSERT_TRUE(TSteppedPrint::RunEvents()) << kind;
        EXPECT_EQ(PreviewRuns, 2) << kind;
        EXPECT_EQ(Pages, atOnce) << kind;
    }
    // What follows a table is drawn after its rows: the footnote under the last room.
    Pages.clear();
    TSteppedPrint stepped;
    Print(pkHeatLoad);
    ASSERT_TRUE(TSteppedPrint::RunEvents());
    const QStringList lines = AllLines();
    const auto lineOf = [&lines](const QString& part) {
        return std::find_if(lines.cbegin(), lines.cend(), [&part](const QString& l) { return l.contains(part); }) -
               lines.cbegin();
    };
    const auto footnote = lineOf(QStringLiteral("*1)    "));
    EXPECT_LT(footnote, lines.size());
    EXPECT_LT(lineOf(QStringLiteral("Kinderzimmer")), footnote);
}

// The columns of a table are fitted to every cell of the building before its first page: the cells
// are gathered a circuit per step, so that no one step formats the whole building. Nothing is drawn
// until every fitted table's circuits had their turn.
TEST_F(PrintProjectTest, TheCellsTheColumnsAreFittedToAreGatheredACircuitPerStep)
{
    ASSERT_GE(Building->Circuits().Count(), 1);
    const int circuits = Building->Circuits().Count();
    const struct {
        int Kind;
        int FittedTables;
    } cases[] = {{pkHeatLoad, 1}, {pkHydraulics, 1}, {pkBuildingResults, 2}, {pkRadiatorOverview, 1},
                 {pkFunding, 4}};
    for (const auto& c : cases) {
        TSteppedPrint stepped;
        Print(c.Kind);
        ASSERT_TRUE(print::PageBuildRunning()) << c.Kind;
        int turnsBeforeFirstLine = 0;
        for (; print::PageBuildRunning() && print::DataModulePrntCopy() &&
               print::DataModulePrntCopy()->PageList.isEmpty() && turnsBeforeFirstLine < 1000;
             ++turnsBeforeFirstLine)
            QCoreApplication::processEvents();
        EXPECT_GE(turnsBeforeFirstLine, circuits * c.FittedTables) << c.Kind;
        ASSERT_TRUE(TSteppedPrint::RunEvents()) << c.Kind;
    }
}

TEST_F(PrintProjectTest, ACancelledReportLeavesNoJobAndTheNextOnePrints)
{
    TSteppedPrint stepped;
    const int delay = std::exchange(print::TFormStdDruck::PrintProgressDelay, 0); // the progress shows at once
    Print(pkBuildingResults);
    ASSERT_TRUE(print::PageBuildRunning());
    // The user clicks "Abbrechen" of the progress.
    bool clicked = false;
    for (int turn = 0; turn < 100 && print::PageBuildRunning() && !clicked; ++turn) {
        QCoreApplication::processEvents();
        clicked = printtest::ClickProgressCancel();
    }
    print::TFormStdDruck::PrintProgressDelay = delay;
    ASSERT_TRUE(clicked);
    ASSERT_TRUE(TSteppedPrint::RunEvents());
    EXPECT_EQ(PreviewRuns, 0);
    EXPECT_EQ(print::DataModulePrntCopy(), nullptr);
    EXPECT_EQ(print::CurrentPreview(), nullptr);
    EXPECT_FALSE(print::JobState().Recording);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    Print(pkHeatLoad);
    ASSERT_TRUE(TSteppedPrint::RunEvents());
    EXPECT_EQ(PreviewRuns, 1);
    EXPECT_TRUE(HasLineContaining(AllLines(), QStringLiteral("Wohnzimmer")));
}

TEST_F(PrintProjectTest, AReportAskedForWhileOneIsDrawnIsNotPrinted)
{
    Print(pkHeatLoad);
    const std::vector<QStringList> heatLoad = Pages;
    Pages.clear();
    PreviewRuns = 0;
    TSteppedPrint stepped;
    Print(pkHeatLoad);
    Print(pkHydraulics);
    ASSERT_TRUE(TSteppedPrint::RunEvents());
    EXPECT_EQ(PreviewRuns, 1);
    EXPECT_EQ(Pages, heatLoad);
    EXPECT_TRUE(LogContains(QStringLiteral("wird noch erstellt")));
}

} // namespace
