/*
 * Tests the start page, on which a house kind and a construction year lead to a typology row, a
 * picture and in the end a new project. The first two tests call the year rules as plain
 * functions. The others use a fixture that starts the main form, finds the start frame in it and
 * hands it the typology database. From there a test clicks a kind button, types a year and
 * compares the frame's catalogue number with the row read straight from that database. The picture
 * name and the images folder are shared state outside the frame.
 */
#include "MainTestSupport.h"
#include "RestoreOnExit.h"

#include "vStart.h"

#include "NumEdit.h"

#include <QDate>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

using namespace mainwindow;
using maintest::TMainFixture;

namespace {

// Pairs of neighbouring years pin the class limits: 1918 is class 0 and 1919 class 1, 1948 is
// class 1 and 1949 class 2, 1994 is class 6 and 1995 class 7. For kinds 0 and 1 the row offset is
// the class plus 1, for kind 2 it is the class plus 17, so 1970 (class 4) gives 21.
TEST(StartPageRules, YearClassesAndRowOffsets)
{
    const struct {
        int Kind;
        int Year;
        int Class;
        int Offset;
    } cases[] = {
        {0, 1850, 0, 1}, {0, 1918, 0, 1}, {1, 1919, 1, 2}, {0, 1948, 1, 2}, {0, 1949, 2, 3}, {0, 1968, 3, 4},
        {2, 1970, 4, 21}, {0, 1983, 5, 6}, {1, 1985, 6, 7}, {0, 1994, 6, 7}, {2, 1995, 7, 24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TypologyYearClass(c.Year), c.Class) << c.Year;
        EXPECT_EQ(TypologyRowOffset(c.Kind, 0, c.Year), c.Offset) << c.Kind << " " << c.Year;
    }
}

TEST(StartPageRules, YearButtonsStepThroughTheConstructionPeriods)
{
    // Each result is fed into the next call, so the list is one walk down from 2010. The last two
    // entries are both 1850: the walk stops there instead of running on.
    int year = 2010;
    QList<int> minus;
    for (int i = 0; i < 9; ++i)
        minus << (year = StartYearMinus(year));
    EXPECT_EQ(minus, (QList<int>{1985, 1980, 1973, 1963, 1953, 1933, 1900, 1850, 1850}));
    const struct {
        int Year;
        int Minus;
        int Plus;
    } cases[] = {
        {1800, 1800, 1900}, {1870, 1850, 1900}, {1900, 1850, 1933}, {1920, 1900, 1933}, {1933, 1900, 1953},
        {1953, 1933, 1963}, {1970, 1963, 1973}, {1975, 1973, 1980}, {1980, 1973, 1985}, {1990, 1985, 2004},
        {2004, 1985, 2004}, {2020, 1985, 2020},
    };
    // Years outside the periods must not be moved the wrong way: 1800 stays 1800 on minus, and
    // 2020 stays 2020 on plus instead of falling back to 2004. A year inside a period goes to its
    // edges, as 1970 goes to 1963 or 1973.
    for (const auto& c : cases) {
        EXPECT_EQ(StartYearMinus(c.Year), c.Minus) << c.Year;
        EXPECT_EQ(StartYearPlus(c.Year), c.Plus) << c.Year;
    }
}

class StartPage : public TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        // The factory has to be set before the form starts, because the frame is looked up as a
        // child of the started form right after.
        SetPageFactory(TPageSlot::Start, &CreateStartPage);
        StartForm();
        Frame = Form->findChild<TfrStart*>();
        ASSERT_NE(Frame, nullptr);
        Typology = environment::OpenJetDatabase(calctest::ProgrammdatenDir() + QStringLiteral("/Typologie.mdb"), true);
        ASSERT_TRUE(Typology);
        Frame->SetTypologyDatabase(Typology->Database());
    }
    void TearDown() override
    {
        // The form goes first: its start frame was given the database that Typology holds, so the
        // connection has to outlive it. Frame dangles from here on.
        Form.reset();
        Typology.reset();
        TMainFixture::TearDown();
    }

    // Types a year as a user would and makes the page take it over. The old text is selected
    // first, so the typed text replaces it instead of being added to it.
    void TypeYear(const QString& text)
    {
        controls::TNumEdit* edit = Frame->findChild<controls::TNumEdit*>(QStringLiteral("NumEditBaujahr"));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        // Leaving the edit settles the year (offscreen the window may not hold the focus).
        if (edit->hasFocus())
            Frame->findChild<QPushButton*>(QStringLiteral("SBtnPlus"))->setFocus();
        else
            Frame->NumEditBaujahrExit();
        QApplication::processEvents();
    }

    // Reads the expected catalogue number from the same database the frame uses, so the tests name
    // a row ID and not its content. IDs start at 1 for the first row, which makes the ID the row
    // offset plus 1.
    QString KatNrOfRow(int id)
    {
        QSqlQuery q(Typology->Database());
        EXPECT_TRUE(q.exec(QStringLiteral("select KatNr from GebTypDNA where ID = %1").arg(id)));
        return q.next() ? q.value(0).toString() : QString();
    }

    // Not owned: the frame belongs to Form and is gone once Form is reset.
    TfrStart* Frame = nullptr;
    std::unique_ptr<environment::TDbConnection> Typology;
};

TEST_F(StartPage, AHouseKindOpensTheYearAndTypingShortYearsGivesTheCentury)
{
    EXPECT_FALSE(Frame->findChild<QWidget*>(QStringLiteral("pnlLeft"))->isVisible());
    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("btnEinHaus")), Qt::LeftButton);
    EXPECT_TRUE(Frame->findChild<QWidget*>(QStringLiteral("pnlLeft"))->isVisible());
    EXPECT_TRUE(Frame->findChild<QWidget*>(QStringLiteral("btnOk"))->isVisible());
    EXPECT_EQ(Frame->Year(), QDate::currentDate().year());

    // Two digits are completed to a year of the last century, here 85 to 1985.
    TypeYear(QStringLiteral("85"));
    EXPECT_EQ(Frame->Year(), 1985);
    // Year class 6 of a single-family house: the 7th row after the first, ID 8.
    EXPECT_EQ(Frame->CatalogueNumber(), KatNrOfRow(8));
    EXPECT_EQ(StartPageTypologyPicture().left(4), QStringLiteral("DNA\\"));

    // A year in the future is cut back to the current one, and a negative entry ends at 1900.
    TypeYear(QString::number(QDate::currentDate().year() + 5));
    EXPECT_EQ(Frame->Year(), QDate::currentDate().year());
    TypeYear(QStringLiteral("-5"));
    EXPECT_EQ(Frame->Year(), 1900);
}

TEST_F(StartPage, EscClosesTheKindsPanelFromItsButtonAndFromTheYearAndGoesBackToTheButton)
{
    auto* panel = Frame->findChild<QWidget*>(QStringLiteral("pnlLeft"));
    // The second pass needs the panel closed by the first one, as the same button has to open it
    // again. Esc is sent once to the button and once to the year edit.
    for (const QString& from : {QStringLiteral("btnZweiHaus"), QStringLiteral("NumEditBaujahr")}) {
        auto* kind = Frame->findChild<QWidget*>(QStringLiteral("btnZweiHaus"));
        kind->setFocus();
        QTest::keyClick(kind, Qt::Key_Space);
        ASSERT_TRUE(panel->isVisible()) << from.toStdString();
        auto* focus = Frame->findChild<QWidget*>(from);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(panel->isVisible()) << from.toStdString();
        EXPECT_FALSE(Frame->findChild<QWidget*>(QStringLiteral("btnOk"))->isVisible()) << from.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), kind) << from.toStdString();
    }
}

TEST_F(StartPage, PicturesFollowKindAndYear)
{
    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("btnMehrHaus")), Qt::LeftButton);
    TypeYear(QStringLiteral("1970"));
    // A multi-family house of 1970 has row offset 21, so the row's ID is 22.
    EXPECT_EQ(Frame->CatalogueNumber(), KatNrOfRow(22)) << "4 + 17 rows after the first";

    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("btnZweiHaus")), Qt::LeftButton);
    // The year 2000 takes its picture from the folder for new buildings, and the two-family house
    // shares the catalogue number EFH_I while still counting two dwellings.
    TypeYear(QStringLiteral("2000"));
    EXPECT_EQ(StartPageTypologyPicture(), QStringLiteral("Neubau\\ZFH_neu.jpg"));
    EXPECT_EQ(Frame->CatalogueNumber(), QStringLiteral("EFH_I"));
    EXPECT_EQ(Frame->Dwellings(), 2);

    // The minus button walks back through the periods.
    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("SBtnMinus")), Qt::LeftButton);
    EXPECT_EQ(Frame->Year(), 1985);
    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("SBtnMinus")), Qt::LeftButton);
    EXPECT_EQ(Frame->Year(), 1980);
}

// The start picture sits in the panel that a house kind opens: it is there whenever that panel shows,
// and a typology picture set while the panel was hidden is not covered by it.
TEST_F(StartPage, TheStartPictureShowsWithItsPanelAndNeverCoversTheTypologysPicture)
{
    QTemporaryDir images;
    ASSERT_TRUE(images.isValid());
    ASSERT_TRUE(QDir().mkpath(images.path() + QStringLiteral("/Logos")));
    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(images.path() + QStringLiteral("/Logos/Startseite.jpg"), "JPG"));
    const QString previous = environment::Path().ImagesDir;
    // Puts the shared images folder back when the test ends, also when an ASSERT leaves early. It
    // is declared after the temporary folder and so runs before that folder is deleted.
    testsupport::TRestoreOnExit restoreImages([previous] { environment::Path().ImagesDir = previous; });
    environment::Path().ImagesDir = images.path() + QLatin1Char('/');
    auto* photo = Frame->findChild<QLabel*>(QStringLiteral("ImageFoto"));
    ASSERT_NE(photo, nullptr);
    // Looks at the middle pixel, which works at whatever size the label shows the picture. The
    // limits are loose because JPG does not keep colours exactly, and a label without a picture
    // counts as not red.
    const auto isRed = [photo] {
        const QImage shown = photo->pixmap().toImage();
        if (shown.isNull())
            return false;
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        return middle.red() > 200 && middle.green() < 60 && middle.blue() < 60;
    };

    Frame->ShowStart();
    EXPECT_FALSE(isRed()) << "read when its panel shows, not with the start page";
    Frame->pnlLeft->show();
    EXPECT_TRUE(isRed());

    // Shown again with the panel hidden, then a typology picture before the panel shows.
    Frame->ShowStart();
    ASSERT_FALSE(Frame->pnlLeft->isVisible());
    Frame->ShowTypologyPicture();
    // Taken before the panel shows, so that the last check proves that showing it left the picture
    // unchanged.
    const QImage typology = photo->pixmap().toImage();
    Frame->pnlLeft->show();
    EXPECT_FALSE(isRed());
    EXPECT_EQ(photo->pixmap().toImage(), typology);
}

TEST_F(StartPage, OkForAMultiFamilyHouseCreatesOneBuildingWithThreeDwellings)
{
    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("btnMehrHaus")), Qt::LeftButton);
    TypeYear(QStringLiteral("1970"));
    const QString file = Temp.filePath(QStringLiteral("Projekte/MFH.virelto"));
    // The answer has to be queued before the click on OK, which asks for the file while it is
    // being handled.
    FileDialogs.Answers << file;

    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("btnOk")), Qt::LeftButton);

    ASSERT_EQ(FileDialogs.Requests.size(), 1);
    // The page proposes a name made from the house kind. The project is then stored under the name
    // answered, MFH.virelto.
    EXPECT_EQ(FileDialogs.Requests[0].FileName.section(QLatin1Char('/'), -1), QStringLiteral("Mehrfamilienhaus.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetFileName(), file);
    ASSERT_EQ(project->Buildings.Count(), 1);
    auto* building = project->Buildings.Item<calc::TModelVirBuilding>(0);
    EXPECT_EQ(building->Circuits().Count(), 3);
    EXPECT_EQ(building->Baujahr, 1970);
    EXPECT_EQ(building->GebKatName, QStringLiteral("TypologieDeutschland / ID=%1 | 2 / 1 / 1 / 1 / 1 / 1").arg(KatNrOfRow(22)));
    EXPECT_TRUE(Form->IsWorkAreaShown());
    ASSERT_NE(Form->TreeFrame()->RootNode(), nullptr);
    // The root's first child is the building, whose three children are the circuits. The query
    // below checks that they are in the project file too.
    EXPECT_EQ(Form->TreeFrame()->RootNode()->child(0)->childCount(), 3);
    QSqlQuery q(project->Database());
    ASSERT_TRUE(q.exec(QStringLiteral("select count(*) from Regelgruppe")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
}

TEST_F(StartPage, CancellingTheFileChoiceCreatesNothing)
{
    // No file name is queued as an answer here, which makes the file choice end without one.
    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("btnEinHaus")), Qt::LeftButton);
    QTest::mouseClick(Frame->findChild<QWidget*>(QStringLiteral("btnOk")), Qt::LeftButton);
    EXPECT_EQ(calc::CurrentProject(), nullptr);
    EXPECT_FALSE(Form->IsWorkAreaShown());
}

} // namespace
