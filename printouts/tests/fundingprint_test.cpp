// The funding documentation as the print command runs it: the pages recorded by the engine, what
// they say, how the tables break, and a PDF of them read back as text.

#include "FundingTestSupport.h"

#include "FundingDocs.h"
#include "PrintFunc.h"

#include "PrintCanvas.h"
#include "FileUtils.h"
#include "modVirContact.h"

#include <QImage>

#include <algorithm>
#include <set>

using namespace printouts;

namespace {

// Prints the funding documentation through PrintProject and checks the recorded pages. SetUp fills
// in an owner, a building address and one circuit with two rooms of one radiator each. A test
// changes this model, calls PrintFunding and then searches the pages for texts, rectangles or
// table heads, or reads a PDF back. The pages show the model as it was when printed, so a change
// needs another PrintFunding before the next check. Recorded texts still carry field tags and
// markup, which are gone once a page is played or written as PDF. The logo test works without the
// fixture.
class FundingPrintTest : public fundtest::TFundingFixture {
protected:
    void SetUp() override
    {
        // Has to run first: the project and the building used below come from the base fixture.
        TFundingFixture::SetUp();
        calc::TModelVirContact& owner = Project->Owner();
        owner.Title = QStringLiteral("Herr");
        owner.FirstName = QStringLiteral("Jonas");
        owner.LastName = QStringLiteral("Kraus");
        owner.Address = QStringLiteral("Lindenweg");
        owner.HouseNo = QStringLiteral("7");
        owner.Zip = QStringLiteral("14467");
        owner.City = QStringLiteral("Potsdam");
        // Differs from the owner's address on purpose of the checks: Lindenweg 7 must appear in
        // the address block and Am Hang 3 in the letter's text, so a mix-up of the two shows.
        calc::TModelVirContact& address = *Building->Address();
        address.Address = QStringLiteral("Am Hang");
        address.HouseNo = QStringLiteral("3");
        address.Zip = QStringLiteral("14469");
        address.City = QStringLiteral("Potsdam");
        Circuit = AddCircuit();
        Circuit->Name = QStringLiteral("HK Süd");
        // The loads 1234 and 876 are distinct whole numbers, which lets the PDF test find each of
        // them as plain text.
        Living = AddRoom(Circuit, 1234.0);
        Living->Name = QStringLiteral("Wohnen");
        Kitchen = AddRoom(Circuit, 876.0);
        Kitchen->Name = QStringLiteral("Küche");
        AddRadiator(Living)->Name = QStringLiteral("HK 1");
        AddRadiator(Kitchen)->Name = QStringLiteral("HK 2");
    }

    // Tests that print more than once rely on the pages of the latest run replacing the earlier
    // ones; otherwise counts and checks for absent texts would see old pages.
    void PrintFunding() { PrintProject(QStringLiteral("Haus"), pkFunding, Building); }

    // Matches a whole recorded text, not a part of it, so expected strings need their field tag,
    // punctuation and trailing blanks.
    static bool Contains(const QStringList& texts, const QString& text) { return texts.contains(text); }

    // Set in SetUp so that tests can change the circuit and its rooms between two prints.
    calc::TModelVirCircuit* Circuit = nullptr;
    calc::TModelVirRoom* Living = nullptr;
    calc::TModelVirRoom* Kitchen = nullptr;
};

TEST_F(FundingPrintTest, OwnerTitledHerrIsAddressedHerrnAndGreetedAsHerr)
{
    PrintFunding();
    // An assertion and not an expectation, because the first page is indexed right after it.
    ASSERT_GE(Pages.size(), 5u);
    const QStringList letter = Texts(Pages[0]);
    // The address block is recorded with a field tag before each value. The building's address
    // ends with a full stop because the letter's sentence ends there.
    for (const char* text : {"#BRIEFANREDE#Herrn", "#NAME_E#Jonas Kraus", "#STRASSE_L#Lindenweg 7",
                             "#PLZORT_L#14467 Potsdam", "Sehr geehrter Herr Kraus,", "Am Hang 3, 14469 Potsdam."})
        EXPECT_TRUE(Contains(letter, QString::fromUtf8(text))) << text;

    // The page shows the address texts without their field tags.
    print::TRecordingCanvas canvas;
    // Playing the page yields the drawing calls themselves. "Herrn" between quotes shows that the
    // text is drawn alone, with nothing in front of it.
    print::PlayPageLines(canvas, Pages[0]);
    const QString played = canvas.Lines.join(u'\n');
    EXPECT_TRUE(played.contains(QStringLiteral("\"Herrn\""))) << played.toStdString();
    EXPECT_FALSE(played.contains(QStringLiteral("#BRIEFANREDE#")));
}

TEST_F(FundingPrintTest, OwnCompanyGivesSenderDateFooterAndLogo)
{
    const QString userDb = Temp.filePath(QStringLiteral("DEDeri.vid"));
    ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/VRUserClean.mdb"), userDb));
    // QFile::copy takes over the permissions of the source, which may be read-only, and the test
    // has to write to its copy.
    QFile(userDb).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto users = environment::OpenJetDatabase(userDb, false);
    ASSERT_TRUE(users);
    calc::TModelVirContact company(nullptr);
    company.Category = calc::ccOwnCompany;
    company.FirstName = QStringLiteral("Eva");
    company.LastName = QStringLiteral("Berger");
    company.Address = QStringLiteral("Ringstraße");
    company.HouseNo = QStringLiteral("4a");
    company.Zip = QStringLiteral("12345");
    company.City = QStringLiteral("Adorf");
    ASSERT_TRUE(company.AddToAddressBook(users->Database()));
    // Name and logo path are set after the address book entry was made; the save below stores them
    // for the print to read.
    company.Company = QStringLiteral("Wärme GmbH");
    company.PathCompanyLogo = QStringLiteral("logo.png");
    ASSERT_TRUE(company.SaveCompanyAddress(users->Database()));
    ASSERT_TRUE(calc::TModelVirContact::SaveLogoAlignment(3, users->Database()));
    // Set up before the connection is switched, so the reset also happens when an assertion ends
    // the test early. Locals are destroyed in reverse order, so it runs while the database object
    // still exists.
    testsupport::TRestoreOnExit restoreCompany([] { SetOwnCompanyConnection(QString()); });
    SetOwnCompanyConnection(users->ConnectionName());

    const QString userFolder = Temp.filePath(QStringLiteral("Benutzer")) + u'/';
    QDir().mkpath(userFolder);
    // The folder is a global setting. Its old value is copied, and the guard captures that copy,
    // so it can be put back after the line below has replaced it.
    const QString savedUserFolder = environment::Path().BenutzerdatenDir;
    testsupport::TRestoreOnExit restoreFolder([savedUserFolder] { environment::Path().BenutzerdatenDir = savedUserFolder; });
    environment::Path().BenutzerdatenDir = userFolder;
    // Larger than both limits, so width and height are each capped: 3000 to 1500 and 400 to 200.
    QImage logo(3000, 400, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(userFolder + QStringLiteral("logo.png")));

    PrintFunding();
    ASSERT_FALSE(Pages.empty());
    const QStringList letter = Texts(Pages[0]);
    EXPECT_TRUE(Contains(letter, QStringLiteral("Wärme GmbH · Berger · Ringstraße 4a · 12345 Adorf")));
    EXPECT_TRUE(Contains(letter, QStringLiteral("Adorf, den ") + TodayText()));
    EXPECT_TRUE(Contains(letter, QStringLiteral("Berger, Programm-Version:  ") + environment::CompiledVersionText()));
    // 3000 x 400 pixels: 1500 wide and 200 high at most, at the right edge (alignment 3).
    EXPECT_TRUE(Pages[0].contains(prttest::PageLine(QStringLiteral("Bitmap"), {300, -120, 1800, -320}, userFolder + QStringLiteral("logo.png"))))
        << Pages[0].join(u'\n').toStdString();

    // A logo file that is no picture draws no logo; the letter goes on.
    QFile broken(userFolder + QStringLiteral("logo.png"));
    // The file keeps its name and the stored path stays valid; only its content is no longer an
    // image. This tests the reading of the picture, not a missing file.
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    PrintFunding();
    ASSERT_FALSE(Pages.empty());
    EXPECT_FALSE(AllText().contains(QStringLiteral("logo.png")));
    EXPECT_TRUE(Contains(Texts(Pages[0]), QStringLiteral("Sehr geehrter Herr Kraus,")));

    // A house number without its street says nothing: the sender line leaves it out.
    company.Address.clear();
    // The print reads the company from the database, so clearing the field in memory is not
    // enough; it has to be saved first. The house number "4a" is still set.
    ASSERT_TRUE(company.SaveCompanyAddress(users->Database()));
    PrintFunding();
    ASSERT_FALSE(Pages.empty());
    EXPECT_TRUE(Contains(Texts(Pages[0]), QStringLiteral("Wärme GmbH · Berger · 12345 Adorf"))) << Texts(Pages[0]).join(u'\n').toStdString();
}

TEST_F(FundingPrintTest, OtherTitlesGetTheirOwnSalutation)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Frau", "Sehr geehrte Frau Kraus,"},
        {"Herrn", "Sehr geehrter Herr Kraus,"},
        {"", "Sehr geehrte Damen und Herren, "},
    };
    for (const auto& [title, salutation] : cases) {
        // Only the title changes from one round to the next, so each letter has to be printed anew
        // before it is checked.
        Project->Owner().Title = QString::fromUtf8(title);
        PrintFunding();
        ASSERT_FALSE(Pages.empty());
        const QStringList letter = Texts(Pages[0]);
        EXPECT_TRUE(Contains(letter, QString::fromUtf8(salutation))) << title;
        // The block keeps any title other than Herr; without a title it has no such line.
        if (*title) {
            EXPECT_TRUE(Contains(letter, QStringLiteral("#BRIEFANREDE#") + QString::fromUtf8(title))) << title;
        } else {
            // Searches within the texts, since a stray tag could be followed by anything and
            // Contains would find only an exact text.
            EXPECT_FALSE(std::any_of(letter.cbegin(), letter.cend(),
                                     [](const QString& t) { return t.contains(QStringLiteral("#BRIEFANREDE#")); }));
        }
    }
    // An owner without a name is greeted as everyone, whatever the title, and the block starts
    // with the street: no "Herrn" above nobody.
    Project->Owner().Title = QStringLiteral("Herr");
    // The title "Herr" stays set while both names are removed, so the missing name alone must
    // switch the greeting and drop the title line.
    Project->Owner().FirstName.clear();
    Project->Owner().LastName.clear();
    PrintFunding();
    ASSERT_FALSE(Pages.empty());
    const QStringList letter = Texts(Pages[0]);
    EXPECT_TRUE(Contains(letter, QStringLiteral("Sehr geehrte Damen und Herren, ")));
    EXPECT_FALSE(std::any_of(letter.cbegin(), letter.cend(), [](const QString& t) {
        return t.contains(QStringLiteral("#BRIEFANREDE#")) || t.contains(QStringLiteral("#NAME_E#"));
    }));
    // Shows that the address block itself is still printed and has lost only its first two lines.
    EXPECT_TRUE(Contains(letter, QStringLiteral("#STRASSE_L#Lindenweg 7")));
}

TEST_F(FundingPrintTest, PagesCarryTheFooterAndCountOnFromOne)
{
    PrintFunding();
    ASSERT_GE(Pages.size(), 5u);
    // Stops after five pages because the confirmation form further back is printed without this
    // footer. With no company set, the footer starts directly at the version, and the page number
    // is the index plus one.
    for (size_t i = 0; i < 5; ++i) {
        const QStringList texts = Texts(Pages[i]);
        EXPECT_TRUE(Contains(texts, QStringLiteral("Programm-Version:  ") + environment::CompiledVersionText())) << i;
        EXPECT_TRUE(Contains(texts, environment::GetText(961) + QStringLiteral(" - ") + QString::number(i + 1))) << i;
    }
    // The letter runs over the first two pages, the procedure page follows as the third and the
    // tables start on the fourth.
    EXPECT_TRUE(Contains(Texts(Pages[1]), QStringLiteral("Mit freundlichen Grüssen")));
    EXPECT_TRUE(Contains(Texts(Pages[2]), QStringLiteral("|_2.1 Gebäude|")));
    EXPECT_TRUE(Contains(Texts(Pages[3]), QStringLiteral("3. Grundlagen Datenerfassung")));
}

TEST_F(FundingPrintTest, PdfHoldsOwnerBuildingRoomsAndTheirLoads)
{
    PrintFunding();
    const QString pdf = PdfText(false);
    for (const char* text : {"Kraus", "Am Hang 3", "Wohnen", "1234", "Küche", "876", "HK 1"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(text))) << text << "\n" << pdf.toStdString();
    // Markup is drawn, not printed: the special fittings' label and the controlled pump's
    // unlabelled setting row.
    EXPECT_TRUE(pdf.contains(QStringLiteral("\u0394p(") + environment::GetText(5747) + u')'));
    // The mark "|#D|" must have become the Greek letter found above, and the placeholder of the
    // row without a label must leave no trace.
    EXPECT_FALSE(pdf.contains(QStringLiteral("|#D|")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("§§§")));
}

TEST_F(FundingPrintTest, ElementTableHeadComesOnlyWithElementRows)
{
    // SetUp adds no elements, so this first print must not show the head at all.
    PrintFunding();
    EXPECT_FALSE(AllText().contains(environment::GetText(5572)));

    AddElement(*Living, 1, 1, 1, 12.5, 0, 0.3, 0, 0, 140);
    PrintFunding();
    const QString all = AllText();
    // Exactly one head for the single element, which also shows that nothing of the first print is
    // left in the text.
    EXPECT_EQ(all.count(environment::GetText(5572)), 1);
    // Positions in the joined text stand for the order of printing. A missing text gives -1, so
    // the row is checked before the two positions are compared.
    const qsizetype head = all.indexOf(environment::GetText(5572));
    const qsizetype row = all.indexOf(QStringLiteral("Außenwand"));
    ASSERT_GE(row, 0);
    EXPECT_LT(head, row);
    // The thickness head names its unit once, on its own line.
    int units = 0;
    // Counts within the single text lines and adds up over all pages, so a unit repeated on a
    // second line of the head would make 2.
    for (const QString& line : prttest::TextLines(AllLines()))
        units += int(line.count(QStringLiteral("[cm]")));
    EXPECT_EQ(units, 1);
    // The pictures are for looking at by eye; the test's result comes from the checks above.
    for (size_t i = 0; i < Pages.size(); ++i)
        SavePng(i, false, QStringLiteral("elements_page%1").arg(i + 1));
}

TEST_F(FundingPrintTest, EveryRowOfTheElementRadiatorAndValveTablesHasALineOfItsOwn)
{
    AddElement(*Living, 1, 1, 1, 12.5, 0, 0.3, 0, 0, 140);
    AddElement(*Living, 2, 5, 1, 2.0, 0, 1.3, 0, 0, 60);
    PrintFunding();
    // The sets collect the heights at which the texts stand. Equal heights collapse into one
    // entry, so two rows drawn over each other would give a size of 1 instead of 2.
    std::set<int> elementRows;
    std::set<int> radiatorRows;
    for (const QStringList& page : Pages)
        for (const prttest::TBoxText& t : prttest::BoxTexts(page)) {
            if (t.Text == QStringLiteral("Außenwand") || t.Text == QStringLiteral("Außenfenster"))
                elementRows.insert(t.Y1);
            // Both names occur in the radiator table and again in the valve table, hence four
            // different heights for two radiators.
            if (t.Text == QLatin1String("HK 1") || t.Text == QLatin1String("HK 2"))
                radiatorRows.insert(t.Y1);
        }
    EXPECT_EQ(elementRows.size(), 2u);
    EXPECT_EQ(radiatorRows.size(), 4u) << "two rows in the radiator table and two in the valve table";
}

TEST_F(FundingPrintTest, PressureBoxIsOneLineLowerWithoutOverflowValve)
{
    // The box is drawn at font 36 (44 per line): 7 lines with an overflow valve, 6 without.
    const auto boxHeights = [this] {
        std::vector<int> heights;
        for (const QStringList& page : Pages)
            for (const QString& line : LinesOf(page, QStringLiteral("Rectangle"))) {
                // The four numbers are x1, y1, x2, y2. Heights count downwards as negative values,
                // so top minus bottom is positive, and the full width from 200 to 1800 tells the
                // box from other rectangles.
                const std::vector<int> c = Coordinates(line, 4);
                if (c[0] == 200 && c[2] == 1800)
                    heights.push_back(c[1] - c[3]);
            }
        return heights;
    };
    // The project has only this one circuit, so the height of the other case must not turn up
    // anywhere on the pages.
    Circuit->WorkingPointOverflowValve = 150;
    PrintFunding();
    std::vector<int> heights = boxHeights();
    // 7 lines of 44 make 308; without the valve 6 lines make 264.
    EXPECT_NE(std::find(heights.begin(), heights.end(), 308), heights.end());
    EXPECT_EQ(std::find(heights.begin(), heights.end(), 264), heights.end());

    Circuit->WorkingPointOverflowValve = 0;
    PrintFunding();
    heights = boxHeights();
    EXPECT_NE(std::find(heights.begin(), heights.end(), 264), heights.end());
    EXPECT_EQ(std::find(heights.begin(), heights.end(), 308), heights.end());
}

TEST_F(FundingPrintTest, NoPageOfTheResultsHoldsOnlyItsFrame)
{
    // Enough circuits that some pump box ends where the next block no longer fits.
    for (int i = 0; i < 12; ++i) {
        // Together with the circuit from SetUp this makes 13, each with a room and a radiator of
        // its own.
        calc::TModelVirCircuit* circuit = AddCircuit();
        AddRadiator(AddRoom(circuit, 500.0));
    }
    PrintFunding();
    const QString footerStart = environment::GetText(961) + QStringLiteral(" - ");
    int framedPages = 0;
    for (size_t i = 0; i < Pages.size(); ++i) {
        const QStringList texts = Texts(Pages[i]);
        // The version line serves as the sign of a framed page. It has to match the whole text,
        // which works because no company name precedes it here.
        if (!texts.contains(QStringLiteral("Programm-Version:  ") + environment::CompiledVersionText()))
            continue; // the confirmation form and its picture have no frame
        ++framedPages;
        int content = 0;
        // Page number, version line and empty texts belong to the frame; whatever else is found
        // counts as content.
        for (const QString& text : texts)
            if (!text.startsWith(footerStart) && !text.startsWith(QStringLiteral("Programm-Version:")) && !text.isEmpty())
                ++content;
        EXPECT_GT(content, 0) << "page " << i + 1 << " holds only its frame";
    }
    // Guards the loop itself: if the version text never matched, every page would be skipped and
    // the checks above would pass without having run.
    EXPECT_GT(framedPages, 6);
}

// The heads of the room table, in page order.
std::vector<prttest::TTableHead> RoomTableHeads(const std::vector<QStringList>& pages)
{
    return prttest::TableHeads(pages, QStringLiteral("TextLC"), environment::GetText(2582));
}

TEST_F(FundingPrintTest, EveryHeadOfTheRoomTableStandsOverItsOwnColumnInsideItsLines)
{
    // One page of rooms, and so many that the head is drawn again on the next page.
    for (const int extraRooms : {0, 40}) {
        SCOPED_TRACE(extraRooms);
        // The rooms are added to the two from SetUp, and the model is kept between the rounds, so
        // the case without extra rooms has to come first.
        for (int i = 0; i < extraRooms; ++i)
            AddRoom(Circuit, 500.0)->Name = QStringLiteral("Raum %1").arg(i + 1);
        PrintFunding();
        const std::vector<prttest::TTableHead> heads = RoomTableHeads(Pages);
        // Two rooms fit on one page and need one head; 42 rooms run on to a second page, where the
        // head is repeated.
        ASSERT_EQ(heads.size(), extraRooms == 0 ? 1u : 2u);
        // Ten edges bound nine columns, one for each cell that RoomTableCells returns.
        for (const prttest::TTableHead& head : heads) {
            // The row's columns: left, c1 .. c8, right, fitted to the heads and the cells.
            // (The room names of the second case, "Raum 40", are a little wider.)
            ASSERT_EQ(head.RowEdges, extraRooms == 0 ? std::vector<int>({200, 273, 494, 554, 648, 746, 889, 1121, 1423, 1800})
                                                     : std::vector<int>({200, 272, 496, 554, 648, 746, 889, 1121, 1423, 1800}));
            // Every column edge runs through the head band, the storey's and the heat load's too.
            for (size_t e = 1; e < head.RowEdges.size(); ++e)
                EXPECT_TRUE(head.BandLines.count(head.RowEdges[e])) << "no line at " << head.RowEdges[e] << " in the head";
            // Each head text lies inside one column, off the lines on both sides.
            ASSERT_EQ(head.TextSpans.size(), size_t(head.Texts.size()));
            // Spans and texts are parallel lists, which is why their sizes are asserted equal
            // before one index serves both.
            for (size_t t = 0; t < head.TextSpans.size(); ++t) {
                const auto [x1, x2] = head.TextSpans[t];
                // Finds the first edge right of the text's start; the one before it is the
                // column's left edge. A text starting at 300 gets 494 as its right and 273 as its
                // left edge.
                const auto right = std::upper_bound(head.RowEdges.begin(), head.RowEdges.end(), x1);
                // A result at the beginning means the text starts left of the table, one at the
                // end that it starts at or beyond the last edge. Either would make the edge
                // accesses below invalid, so both end the test.
                ASSERT_NE(right, head.RowEdges.begin());
                ASSERT_NE(right, head.RowEdges.end()) << head.Texts[t].toStdString();
                // Strictly greater, so a text that starts exactly on a line counts as an error
                // too.
                EXPECT_GT(x1, *(right - 1)) << head.Texts[t].toStdString();
                EXPECT_LT(x2, *right) << head.Texts[t].toStdString();
            }
            // The texts as before: numbers, area, volume, temperature and the two losses.
            EXPECT_EQ(head.Texts, QStringList({"Lfd.", "Nr.", "Raum", "Fl.", "A", "[m²]|", "Volumen", "[m³]",
                                               "Innentemperatur", "[°C]", "Lüftungswärmeverlust", "[W]",
                                               "Transmissionswärmeverlust", "[W]"}));
        }
        for (size_t i = 0; i < Pages.size(); ++i)
            SavePng(i, false, QStringLiteral("funding_rooms%1_page%2").arg(extraRooms).arg(i + 1));
    }
}

TEST(FundingLogo, LogoKeepsItsPixelsUpToTheCapsAndFollowsItsAlignment)
{
    // The layout is shared by the whole program, so it is copied here and put back at the end. The
    // loop uses only expectations, which do not leave the test early, so the last line is reached.
    const TPrintLayout saved = PrintLayout();
    // The block from 200 to 1800 has its middle at 1000, on which the centred cases are built.
    PrintLayout().Left = 200;
    PrintLayout().Right = 1800;
    PrintLayout().Top = -200;
    struct TCase {
        int Width, Height, Alignment;
        print::TBox Box;
    };
    // Alignment 1 starts at the left edge, 3 ends at the right edge, and both 2 and 0 are centred.
    // The wide logo takes 750 to each side of 1000, giving 250 to 1750. The small one takes 150 to
    // each side and so ends up 300 wide, while its height of 50 stays below the cap.
    const TCase cases[] = {
        {3000, 400, 1, {200, -120, 1700, -320}},  // 1500 wide at most, 200 high at most
        {3000, 400, 3, {300, -120, 1800, -320}},
        {3000, 400, 2, {250, -120, 1750, -320}},  // centred on the page's middle, x = 1000
        {301, 50, 0, {850, -120, 1150, -170}},    // half of 301 is 150 (half to even)
    };
    for (const TCase& c : cases) {
        const print::TBox box = CompanyLogoBox(c.Width, c.Height, c.Alignment);
        EXPECT_EQ(box.X1, c.Box.X1) << c.Width << " " << c.Alignment;
        EXPECT_EQ(box.Y1, c.Box.Y1);
        EXPECT_EQ(box.X2, c.Box.X2) << c.Width << " " << c.Alignment;
        EXPECT_EQ(box.Y2, c.Box.Y2);
    }
    PrintLayout() = saved;
}

} // namespace
