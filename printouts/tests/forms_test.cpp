// The balancing confirmation form (filled in and blank) and the plant sheet for the user.

#include "PrintoutsTestSupport.h"

#include "BoilerSheet.h"
#include "ConfirmationForm.h"
#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include "../../environment/tests/tempdb.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace printouts;
using prttest::HasLineContaining;
using prttest::PageLine;

namespace {

// Fixture for the confirmation form. A test adds circuits to Building, prints, and then reads
// Pages, where each page is a list of recorded drawing commands, one text line per command.
// Positions are therefore checked as numbers inside those lines.
class FormsTest : public prttest::TPrintoutsFixture
{
protected:
    // The figures are picked so that printing has to change them: 54.6 must come out rounded as
    // 55, and 312 mbar as 3,12 m. Each call adds one more circuit, so a test that prints the form
    // for several cases has to clear the earlier circuits itself.
    calc::TModelVirCircuit* Circuit(const QString& name, bool pump, bool controlled, int steps, const QString& stage)
    {
        calc::TModelVirCircuit* circuit = AddCircuit();
        circuit->Name = name;
        circuit->HasPump = pump;
        circuit->IsPumpControlled = controlled;
        circuit->CountSteps = steps;
        circuit->PumpStage = stage;
        circuit->VorlaufTemperatur = 54.6;
        circuit->Foerderhoehe = 312;
        Room(circuit, QStringLiteral("Raum ") + name, 1500);
        return circuit;
    }

    // Prints into Pages without clearing them first. A test that prints more than once calls
    // Pages.clear() before each run, so that Pages[0] is the page just printed.
    void PrintForm() { PrintProject(QStringLiteral("Virelto"), pkConfirmation, Building); }

    // The boxes that got a cross (330: "Nein", 160: "Ja"), found by the first line of each cross:
    // from (x + 5, y - 7) down to (x + 26, y - 28).
    static QList<int> CrossedBoxes(const QStringList& lines, int formLeft)
    {
        // One entry per cross, in drawing order. Tests compare the whole list, so a missing,
        // doubled or additional cross shows up as well as one in the wrong box.
        QList<int> boxes;
        for (const QString& l : lines) {
            if (!l.startsWith(QLatin1String("DrawLine")))
                continue;
            // A recorded line has fixed columns: ten characters for the command, then five for
            // each number. The start point is at 10 and 15, the end point at 20 and 25. The
            // numbers are padded with blanks, hence trimmed().
            const int x1 = l.mid(10, 5).trimmed().toInt(), y1 = l.mid(15, 5).trimmed().toInt();
            const int x2 = l.mid(20, 5).trimmed().toInt(), y2 = l.mid(25, 5).trimmed().toInt();
            // With formLeft 200 the "Ja" stroke runs from x 365 to 386 and the "Nein" stroke from
            // 535 to 556. Y falls down the page, so y1 - y2 is +21 only for a stroke drawn
            // downwards; one drawn upwards is not counted.
            for (int box : {160, 330})
                if (x1 == formLeft + box + 5 && x2 == formLeft + box + 26 && y1 - y2 == 21)
                    boxes << box;
        }
        return boxes;
    }
};

TEST_F(FormsTest, EveryPictureThePrintoutsPlaceIsShippedAndLoads)
{
    // The image folder is state shared by the whole program, so it is kept here and put back after
    // the last print. The checks before that are EXPECTs or none at all: an ASSERT in between
    // would leave the test early and pass the changed folder on to later tests.
    const QString previous = environment::Path().ImagesDir;
    // cleanPath resolves the ".." and drops a slash at the end, which is why the slash is added
    // afterwards.
    environment::Path().ImagesDir =
        QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/../Resource/Images")) + u'/';
    calc::TModelVirCircuit* circuit = Circuit(QStringLiteral("HK 1"), true, false, 3, QStringLiteral("2"));
    QStringList lines;
    // Pages is emptied for each kind while lines keeps growing. This way no page is collected
    // twice, and the page numbers in the PNG names begin at 1 for each kind.
    for (int kind : {pkFunding, pkConfirmation}) {
        Pages.clear();
        PrintProject(QStringLiteral("Virelto"), kind, Building);
        lines += AllLines();
        for (size_t i = 0; i < Pages.size(); ++i)
            SavePng(i, false, QStringLiteral("pictures%1_page%2").arg(kind).arg(i + 1));
    }
    Pages.clear();
    PrintBoilerSheet(circuit);
    lines += AllLines();
    SavePng(0, true, QStringLiteral("pictures_sheet"));
    environment::Path().ImagesDir = previous;

    QSet<QString> placed;
    for (const QString& l : lines)
        if (l.startsWith(QLatin1String("JPEG")) || l.startsWith(QLatin1String("Bitmap"))) {
            // The picture's file follows the ten characters of the command and four numbers of
            // five characters, so it starts at column 30. The full path is used to load it, the
            // bare file name to compare it with the list below.
            const QString file = l.mid(30);
            placed.insert(QFileInfo(file).fileName());
            // QImage is null both for a file that is not there and for one that cannot be decoded,
            // so this covers shipping and loading at once.
            EXPECT_FALSE(QImage(file).isNull()) << l.toStdString();
        }
    // It is enough that one of the three prints places a picture; which of them did is not
    // checked.
    for (const char* name : {"Foerderbank.bmp", "Tervona.bmp", "QDLogo.bmp", "Virelto_klein.bmp", "QDLogo.jpg", "KVRLogo.jpg",
                             "VDZLogo.jpg", "Formular_hydraulischer_Abgleich_20.07.jpg"})
        EXPECT_TRUE(placed.contains(QString::fromLatin1(name))) << name;
}

// The dark marks of a picture region no larger than a letter (at most maxSide pixels each way):
// letters, digits, tick boxes; the frames, bands and lines of a form are larger.
int LetterSizedMarks(const QImage& picture, const QRect& region, int maxSide)
{
    // The marks are found by flood fill: from each dark pixel not yet visited, the connected dark
    // area is walked and its bounding box measured. The region must lie inside the picture, since
    // pixels and flags are read without a bounds check.
    const QImage image = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<char> seen(size_t(image.width()) * size_t(image.height()), 0);
    const auto dark = [&image](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    int marks = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x) {
            if (seen[size_t(y) * size_t(image.width()) + size_t(x)] || !dark(x, y))
                continue;
            QRect bounds(x, y, 1, 1);
            // An explicit stack takes the place of recursion, because a frame or band can hold
            // very many connected pixels and would nest calls too deeply.
            std::vector<QPoint> stack{QPoint(x, y)};
            seen[size_t(y) * size_t(image.width()) + size_t(x)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                bounds = bounds.united(QRect(p, QSize(1, 1)));
                // Only the four direct neighbours connect, so areas that touch just at a corner
                // count as separate marks. A letter that touches a frame becomes part of the frame
                // and is lost to the count.
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    // The walk stops at the region's edge. A shape that crosses it is measured
                    // only by its part inside.
                    if (!region.contains(n))
                        continue;
                    char& flag = seen[size_t(n.y()) * size_t(image.width()) + size_t(n.x())];
                    // The flag is set when a pixel is pushed, not when it is popped, so no pixel
                    // gets onto the stack twice.
                    if (!flag && dark(n.x(), n.y())) {
                        flag = 1;
                        stack.push_back(n);
                    }
                }
            }
            // Both sides must be small: a ruled line is thin but fails by its length. There is no
            // lower limit, so a single dark pixel counts as a mark too.
            if (bounds.width() <= maxSide && bounds.height() <= maxSide)
                ++marks;
        }
    return marks;
}

// The picture is judged without reading its text: if letters were missing, too pale or run
// together, the number of separate small marks would drop below the limits.
TEST_F(FormsTest, TheFormPagePictureCanBeReadAndFilledInByHand)
{
    const QImage picture(QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) +
                                         QStringLiteral("/../Resource/Images/Formular_hydraulischer_Abgleich_20.07.jpg")));
    ASSERT_FALSE(picture.isNull());
    // Whole-number arithmetic: a picture 2000 pixels high gives a letter limit of 50. In the
    // regions below the multiplication comes before the division, as 3 / 10 alone would be 0.
    const int w = picture.width(), h = picture.height();
    const int letter = h / 40; // a letter of the form is far smaller than a fortieth of the page
    // The title: a line of letters across the band at the top.
    EXPECT_GE(LetterSizedMarks(picture, QRect(0, 0, w, h / 10), letter), 30);
    // The labels in front of the fields, down the left of the page.
    EXPECT_GE(LetterSizedMarks(picture, QRect(0, h / 10, w * 3 / 10, h * 8 / 10), letter), 150);
}

TEST_F(FormsTest, CrossGoesIntoTheBoxOfTheUncontrolledPumpsSteps)
{
    struct TCase {
        bool Pump, Controlled;
        int Steps;
        QList<int> Crossed; // 330: "Nein" box, 160: "Ja" box
    };
    // An uncontrolled pump with a single step gets "Nein", one with three steps gets "Ja". A
    // controlled pump or a circuit without a pump gets no cross, although its step count is also
    // 3.
    const TCase cases[] = {{true, false, 1, {330}}, {true, false, 3, {160}}, {true, true, 3, {}}, {false, false, 3, {}}};
    for (const TCase& c : cases) {
        // The circuit of the case before has to go first. Otherwise it would still be on the form,
        // and its cross would be listed together with the new one.
        for (calc::TModelVirCore* old : Building->Circuits())
            old->Delete();
        Building->Circuits().Clear();
        Circuit(QStringLiteral("HK"), c.Pump, c.Controlled, c.Steps, QStringLiteral("2"));
        Pages.clear();
        PrintForm();
        ASSERT_FALSE(Pages.empty());
        EXPECT_EQ(CrossedBoxes(Pages[0], 200), c.Crossed) << c.Pump << c.Controlled << c.Steps;
    }
}

TEST_F(FormsTest, FilledFormShowsApplicantAddressesTemperaturesAndPumps)
{
    Project->Owner().LastName = QStringLiteral("Berger");
    Project->Owner().FirstName = QStringLiteral("Anna");
    Project->Owner().Zip = QStringLiteral("34117");
    Project->Owner().City = QStringLiteral("Kassel");
    Circuit(QStringLiteral("Heizkörper EG"), true, false, 3, QStringLiteral("2"));
    PrintForm();
    ASSERT_EQ(Pages.size(), 2u); // the form and the page of its picture
    const QStringList& page = Pages[0];
    // Portrait block from 200 to 1800: the applicant from left + 460, the street empty.
    EXPECT_TRUE(HasLineContaining(page, QStringLiteral("Berger, Anna")));
    // Exactly one text may hold zip and city, and the next check makes sure that the empty street
    // leaves no comma behind them.
    EXPECT_TRUE(prttest::TextLines(page).filter(QStringLiteral("34117 Kassel")).size() == 1);
    EXPECT_FALSE(HasLineContaining(page, QStringLiteral("34117 Kassel,")));
    EXPECT_TRUE(HasLineContaining(page, QStringLiteral("1. Heizkörper EG")));
    EXPECT_TRUE(HasLineContaining(page, QStringLiteral("55"))); // 54.6 rounded
    // The blank in front keeps a longer number such as 13,12 from matching.
    EXPECT_TRUE(HasLineContaining(page, QStringLiteral(" 3,12"))); // head 312 mbar in metres
    EXPECT_TRUE(HasLineContaining(page, QStringLiteral("Unterschrift Fachbetrieb")));
    // The same words are looked for again in the PDF, so the test covers the output as well as the
    // recorded commands.
    const QString pdf = PdfText(false, QStringLiteral("form.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Bestätigung des hydraulischen Abgleichs")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Berger, Anna")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Heizkörper EG")));
    SavePng(0, false, QStringLiteral("form"));
}

TEST_F(FormsTest, ApplicantNameAndAddressLineRules)
{
    struct TCase {
        const char *Last, *First, *Zip, *City, *Street, *Name, *Address;
    };
    // A part the owner has not got is left out with its comma.
    const TCase cases[] = {{"Berger", "Anna", "", "", "Weg", "Berger, Anna", "Weg"},
                           {"", "Anna", "34117", "Kassel", "", "Anna", "34117 Kassel"},
                           {"Berger", " ", "", "", "", "Berger", ""}};
    // The owner is the same object throughout, so each case sets all five fields, the empty ones
    // included; otherwise a value from the case before would remain. In the last case the first
    // name is a blank, which must count as no name and bring no comma.
    for (const TCase& c : cases) {
        Project->Owner().LastName = QString::fromUtf8(c.Last);
        Project->Owner().FirstName = QString::fromUtf8(c.First);
        Project->Owner().Zip = QString::fromUtf8(c.Zip);
        Project->Owner().City = QString::fromUtf8(c.City);
        Project->Owner().Address = QString::fromUtf8(c.Street);
        Pages.clear();
        PrintForm();
        ASSERT_FALSE(Pages.empty());
        // The applicant and its address are the texts drawn from left + 460 in their rows.
        QStringList values;
        for (const prttest::TBoxText& t : prttest::BoxTexts(Pages[0]))
            if (t.X1 == 660 && t.Command == QLatin1String("TextLC"))
                values << t.Text;
        // The name is drawn before the address, so they are the first two texts in this column.
        // Others may follow and are not looked at.
        ASSERT_GE(values.size(), 2);
        EXPECT_EQ(values[0], QString::fromUtf8(c.Name));
        EXPECT_EQ(values[1], QString::fromUtf8(c.Address));
    }
}

TEST_F(FormsTest, BlankFormWithoutCircuitsShowsTheTwoExampleCircuits)
{
    PrintForm();
    ASSERT_FALSE(Pages.empty());
    const QStringList texts = prttest::TextLines(Pages[0]);
    // Each example name is expected twice on the page, and no box may be crossed as long as there
    // is no circuit.
    EXPECT_EQ(texts.filter(QStringLiteral("1. Heizkreis (z. B. Radiatorenheizung)")).size(), 2);
    EXPECT_EQ(texts.filter(QStringLiteral("2. Heizkreis (z. B. Fußbodenheizung)")).size(), 2);
    EXPECT_EQ(CrossedBoxes(Pages[0], 200), QList<int>());
    SavePng(0, false, QStringLiteral("blankform"));
}

TEST_F(FormsTest, ManyCircuitsContinueOnPagesThatCarryTheRotatedDate)
{
    for (int i = 1; i <= 14; ++i)
        Circuit(QStringLiteral("Kreis %1").arg(i), true, false, 3, QStringLiteral("1"));
    PrintForm();
    ASSERT_GE(Pages.size(), 3u); // two form pages at least, then the picture page
    // The last page, the picture, is left out. Writing p + 1 < size() avoids subtracting from an
    // unsigned size. The contains() of a string list compares whole entries, so position, angle
    // and date must all match exactly.
    for (size_t p = 0; p + 1 < Pages.size(); ++p)
        EXPECT_TRUE(Pages[p].contains(QStringLiteral("TextOutRot 1900-2730  270 1000°°LC20. Juli 2009"))) << p;
    EXPECT_TRUE(HasLineContaining(AllLines(), QStringLiteral("14. Kreis 14")));
    // A page left early is blanked below its last line in near-white.
    EXPECT_TRUE(HasLineContaining(Pages[0], QStringLiteral("BrushColor$00FEFFFF")));
    SavePng(1, false, QStringLiteral("form2"));
}

// Takes over the circuits of FormsTest and adds an address book with the own company. A test calls
// UseCompany before printing, because the sheet takes its contact rows from the connection set
// there.
class BoilerSheetTest : public FormsTest
{
protected:
    // The order matters: the printouts first forget the connection's name, then the connection is
    // closed, and only then does the base fixture clean up.
    void TearDown() override
    {
        SetOwnCompanyConnection(QString());
        Address.reset();
        FormsTest::TearDown();
    }

    // Creates user.db with one contact and makes it known to the printouts. The table is created
    // anew each time, so a second call within a test needs the old file removed first. The helper
    // returns void because ASSERT macros require it.
    void UseCompany(const QString& title, const QString& phone, const QString& first = QStringLiteral("Jan"),
                    const QString& last = QStringLiteral("Ohm"))
    {
        const QString file = Temp.filePath(QStringLiteral("user.db"));
        testdb::CreateDatabase(file, {QStringLiteral(
            "CREATE TABLE Contacts (RecordID INTEGER PRIMARY KEY, FirstName TEXT, LastName TEXT, Address TEXT, City TEXT, "
            "Zip TEXT, Country TEXT, Note TEXT, Phone1 TEXT, Phone2 TEXT, Category INTEGER, EMail TEXT, HouseNo TEXT, "
            "Title TEXT, Company TEXT, PathCompanyLogo TEXT, LogoAusrichtung INTEGER, UUID TEXT)")});
        Address = environment::OpenJetDatabase(file, false);
        ASSERT_TRUE(Address);
        QSqlQuery q(Address->Database());
        // Category 2 marks the own company; the last test finds the same value in the contact that
        // printing stores by itself. Phone2 is not filled in.
        q.prepare(QStringLiteral("INSERT INTO Contacts (RecordID, Title, FirstName, LastName, Address, City, Zip, Phone1, "
                                 "Category, EMail, HouseNo, Company) VALUES (7, :t, :f, :l, 'Ringstraße', 'Kassel', "
                                 "'34117', :p, 2, 'info@ohm.example', '5', 'Ohm Heizung')"));
        q.bindValue(QStringLiteral(":t"), title);
        q.bindValue(QStringLiteral(":f"), first);
        q.bindValue(QStringLiteral(":l"), last);
        q.bindValue(QStringLiteral(":p"), phone);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // Only the connection's name is handed over, so Address has to stay open for as long as
        // sheets are printed.
        SetOwnCompanyConnection(Address->ConnectionName());
    }

    // The value of a sheet row: the text drawn from left + 1005 in the row of the label.
    QString RowValue(const QString& label) const
    {
        const std::vector<prttest::TBoxText> texts = prttest::BoxTexts(AllLines());
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i].X1 == 150 && texts[i].Text == label)
                for (size_t j = i + 1; j < texts.size(); ++j)
                    if (texts[j].X1 == 1135 && texts[j].Y1 == texts[i].Y1)
                        return texts[j].Text;
        return QStringLiteral("<none>");
    }

    std::unique_ptr<environment::TDbConnection> Address;
};

TEST_F(BoilerSheetTest, ControlledPumpGivesTheLowerBoxWithoutStageRow)
{
    calc::TModelVirCircuit* circuit = Circuit(QStringLiteral("HK"), true, true, 3, QStringLiteral("-"));
    // Comes out as 457 l/h: 0.4567 times 1000 is 456.7, rounded.
    circuit->Volumenstrom = 0.4567;
    PrintBoilerSheet(circuit);
    ASSERT_EQ(Pages.size(), 1u);
    // Title 75 (line 83 + 10) then 1.2 lines: the box starts at -100 - 120 - 93 - 112 = -425.
    EXPECT_TRUE(Pages[0].contains(PageLine(QStringLiteral("Rectangle"), {130, -425, 2770, -425 - 570})));
    EXPECT_FALSE(HasLineContaining(Pages[0], QStringLiteral("Förderstufe")));
    EXPECT_EQ(RowValue(QStringLiteral("Pumpentyp")), QStringLiteral("geregelt"));
    EXPECT_EQ(RowValue(QStringLiteral("Pumpenvolumenstrom")), QStringLiteral("457  l/h"));
    EXPECT_EQ(RowValue(QStringLiteral("Förderhöhe")), QStringLiteral("312  mbar  (entspricht 3,12  m)"));
    EXPECT_EQ(RowValue(QStringLiteral("Max. benötigte Vorlauftemperatur")), QStringLiteral("55  °C"));
}

TEST_F(BoilerSheetTest, AHeadThatWasNotCalculatedIsSaidSo)
{
    calc::TModelVirCircuit* circuit = Circuit(QStringLiteral("HK"), true, true, 3, QStringLiteral("-"));
    // Replaces the 312 set by Circuit. A head of zero is taken as not calculated, so the row shows
    // words and not "0 mbar".
    circuit->Foerderhoehe = 0.0;
    PrintBoilerSheet(circuit);
    ASSERT_EQ(Pages.size(), 1u);
    EXPECT_EQ(RowValue(QStringLiteral("Förderhöhe")), QStringLiteral("nicht berechnet"));
}

TEST_F(BoilerSheetTest, StageTextsOfUncontrolledPumps)
{
    struct TCase {
        int Steps;
        const char* Stage;
        const char* Shown;
        const char* Type;
    };
    // With a single step, stage 1 is both lowest and highest and gets no addition. With three
    // steps, 1 is marked as min, 3 as max, and 2 stays bare.
    const TCase cases[] = {{1, "1", "1", "nicht einstellbar"},
                           {3, "1", "1 (min)", "einstellbar"},
                           {3, "3", "3 (max)", "einstellbar"},
                           {3, "2", "2", "einstellbar"}};
    for (const TCase& c : cases) {
        // The circuits of earlier cases may stay here, because the sheet is printed for the
        // circuit passed to it.
        calc::TModelVirCircuit* circuit = Circuit(QStringLiteral("HK"), true, false, c.Steps, QString::fromUtf8(c.Stage));
        Pages.clear();
        PrintBoilerSheet(circuit);
        ASSERT_EQ(Pages.size(), 1u);
        // The box is 60 units deeper than the 570 of a controlled pump, which has no "Förderstufe"
        // row.
        EXPECT_TRUE(Pages[0].contains(PageLine(QStringLiteral("Rectangle"), {130, -425, 2770, -425 - 630})));
        EXPECT_EQ(RowValue(QStringLiteral("Förderstufe")), QString::fromUtf8(c.Shown)) << c.Steps << c.Stage;
        EXPECT_EQ(RowValue(QStringLiteral("Pumpentyp")), QString::fromUtf8(c.Type)) << c.Steps << c.Stage;
    }
}

TEST_F(BoilerSheetTest, OwnCompanyIsTheContactWithEmptyRowsKept)
{
    UseCompany(QStringLiteral("Herr"), QString());
    PrintBoilerSheet(Circuit(QStringLiteral("HK"), true, false, 3, QStringLiteral("2")));
    ASSERT_EQ(Pages.size(), 1u);
    EXPECT_EQ(RowValue(QStringLiteral("Firma")), QStringLiteral("Ohm Heizung"));
    // The stored title "Herr" is printed in its address form "Herrn".
    EXPECT_EQ(RowValue(QStringLiteral("Name")), QStringLiteral("Herrn Jan Ohm"));
    EXPECT_EQ(RowValue(QStringLiteral("Straße")), QStringLiteral("Ringstraße 5"));
    EXPECT_EQ(RowValue(QStringLiteral("Telefon")), QString());
    EXPECT_EQ(RowValue(QStringLiteral("Telefax")), QString());
    EXPECT_EQ(RowValue(QStringLiteral("E-Mail")), QStringLiteral("info@ohm.example"));
    const QString pdf = PdfText(true, QStringLiteral("sheet.pdf"));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Ausdruck für den Nutzer")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Ohm Heizung")));
    SavePng(0, true, QStringLiteral("sheet"));
}

TEST_F(BoilerSheetTest, TheNameRowShowsTheSalutationOnlyWithAName)
{
    struct TCase {
        const char* Title;
        const char* First;
        const char* Last;
        const char* Shown;
    };
    // Names made only of blanks count as empty, so the salutation goes as well. One of the two
    // names is enough to keep it.
    const TCase cases[] = {{"Herrn", "", "", ""},
                           {"Herrn", "  ", " ", ""},
                           {"Frau", "", "", ""},
                           {"Herr", "", "Ohm", "Herrn Ohm"},
                           {"Frau", "Eva", "", "Frau Eva"},
                           {"", "Jan", "Ohm", "Jan Ohm"}};
    for (const TCase& c : cases) {
        UseCompany(QString::fromUtf8(c.Title), QString(), QString::fromUtf8(c.First), QString::fromUtf8(c.Last));
        Pages.clear();
        PrintBoilerSheet(Circuit(QStringLiteral("HK"), true, false, 3, QStringLiteral("2")));
        ASSERT_EQ(Pages.size(), 1u);
        EXPECT_EQ(RowValue(QStringLiteral("Name")), QString::fromUtf8(c.Shown)) << c.Title << "/" << c.First << "/" << c.Last;
        // The other rows of the contact stay as they are.
        EXPECT_EQ(RowValue(QStringLiteral("Firma")), QStringLiteral("Ohm Heizung"));
        // Clears the way for the next UseCompany: the name is taken back, the connection closed,
        // and then the file deleted, so that the table can be created again at the same path.
        SetOwnCompanyConnection(QString());
        Address.reset();
        QFile::remove(Temp.filePath(QStringLiteral("user.db")));
    }
}

// The sheet joins an address as every printout does: a house number without its street says nothing.
TEST_F(BoilerSheetTest, AHouseNumberWithoutItsStreetIsLeftOut)
{
    const struct {
        const char* Street;
        const char* Number;
        const char* Shown;
    } cases[] = {{"", "5", ""}, {"  ", "127a-129b", ""}, {"Ringstraße", "", "Ringstraße"}, {"Ringstraße", " 5 ", "Ringstraße 5"}};
    for (const auto& c : cases) {
        UseCompany(QStringLiteral("Herr"), QString());
        QSqlQuery q(Address->Database());
        // UseCompany always stores "Ringstraße" and "5", so the case's values are written over
        // them. No WHERE is needed, as the table holds one contact.
        q.prepare(QStringLiteral("UPDATE Contacts SET Address = :a, HouseNo = :n"));
        q.bindValue(QStringLiteral(":a"), QString::fromUtf8(c.Street));
        q.bindValue(QStringLiteral(":n"), QString::fromUtf8(c.Number));
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
        Pages.clear();
        PrintBoilerSheet(Circuit(QStringLiteral("HK"), true, false, 3, QStringLiteral("2")));
        ASSERT_EQ(Pages.size(), 1u);
        EXPECT_EQ(RowValue(QStringLiteral("Straße")), QString::fromUtf8(c.Shown)) << c.Street << "/" << c.Number;
        SetOwnCompanyConnection(QString());
        Address.reset();
        QFile::remove(Temp.filePath(QStringLiteral("user.db")));
    }
}

TEST_F(BoilerSheetTest, WithoutOwnCompanyOneIsStoredInTheAddressBook)
{
    UseCompany(QStringLiteral("Frau"), QStringLiteral("0561 1"));
    // Leaves the address book connected but empty, so that printing meets a missing company and
    // not a missing database.
    QSqlQuery(Address->Database()).exec(QStringLiteral("DELETE FROM Contacts"));
    PrintBoilerSheet(Circuit(QStringLiteral("HK"), true, false, 3, QStringLiteral("2")));
    // The new contact has a salutation and no name: the sheet shows no "Herrn" alone.
    EXPECT_EQ(RowValue(QStringLiteral("Name")), QString());
    // The table was emptied before printing, so a row found now was stored by the print itself.
    QSqlQuery q(Address->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Category, Note FROM Contacts")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("Eigene Firma"));
}

} // namespace
