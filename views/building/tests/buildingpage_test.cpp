/*
 * Tests how the building page takes a user's input and stores it, together with the year rules
 * behind its construction year field. The year rules are called as plain functions with 2026
 * passed in as the current year, so their results don't change with the calendar. The page tests
 * open a house file, click a building's node in the tree so that the page shows it, and then type
 * or click in widgets found by name. They compare three places: the widgets, the model objects in
 * memory and the file read back with SQL. Within a test the steps build on each other: a value
 * typed or a tab opened earlier is the starting point of the next check, so steps can't be
 * reordered freely.
 */
#include "FieldHint.h"
#include "Pictures.h"
#include "BuildingViewsTestSupport.h"
#include "../../../catalogdb/tests/ShippedHeatPumps.h"

#include "DrawnTabs.h"
#include "FarbPanel.h"
#include "InkingControls.h"
#include "NumEdit.h"
#include "modBuilding.h"

#include "JustEdit.h"
#include "modPlant.h"
#include "modVirCircuit.h"

#include "CatalogCache.h"
#include "HeatPumpCatalog.h"
#include "dalADOCatalogManager.h"
#include "modApplicationBase.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QHeaderView>
#include <QRadioButton>
#include <QComboBox>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QTabWidget>

using namespace buildingtest;

namespace {

TEST(ConstructionYearTest, TypedYearsAreBroughtIntoRange)
{
    // Two-digit years count from 1900, so 58 gives 1958 and 99 gives 1999, while 100 is taken as
    // it is. Negative years become 1900 and years after the current one are cut back to it, 2031
    // to 2026. There is no lower limit for a year written in full.
    const std::pair<int, int> cases[] = {{58, 1958}, {0, 1900}, {-5, 1900}, {99, 1999}, {100, 100},
                                         {1958, 1958}, {2031, 2026}, {2026, 2026}};
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(views::NormalizeConstructionYear(typed, 2026), expected) << typed;
}

TEST(ConstructionYearTest, ButtonsStepThroughTheClassLimits)
{
    // Up and down stop at the next limit in their direction, also when the start lies between two
    // limits: 1958 goes up to 1963 and down to 1953. After 1985 the next stop upwards is the
    // current year, which then stays. Downwards 1850 is the last stop, and a year already below
    // it, such as 1700, is left alone rather than raised.
    struct TCase {
        int Year;
        bool Up;
        int Expected;
    };
    const TCase cases[] = {{1958, true, 1963},  {1963, true, 1973}, {1800, true, 1900}, {1985, true, 2026},
                           {2026, true, 2026},  {1958, false, 1953}, {1953, false, 1933}, {1990, false, 1985},
                           {1851, false, 1850}, {1850, false, 1850}, {1700, false, 1700}};
    for (const TCase& c : cases)
        EXPECT_EQ(views::ConstructionYearStep(c.Year, c.Up, 2026), c.Expected) << c.Year << (c.Up ? " up" : " down");
}

TEST(ConstructionYearTest, RowOfAYear)
{
    // Fills just the catalogue number and the first year of a row; the search is expected to need
    // no end year.
    auto row = [](const char* katNr, int from) {
        views::TTypologyRow r;
        r.KatNr = QLatin1String(katNr);
        r.JahrVon = from;
        return r;
    };
    // The row wanted is the last one whose first year is not after the given year: 1859 still
    // belongs to the row from 1800, 1860 starts the next one. The rows are listed by ascending
    // first year. A year before the first row, 1700, falls back to row 0 and so never gives -1.
    const std::vector<views::TTypologyRow> rows = {row("A", 1800), row("B", 1860), row("C", 1919)};
    const std::pair<int, int> cases[] = {{1700, 0}, {1800, 0}, {1859, 0}, {1860, 1}, {1900, 1}, {1919, 2}, {2020, 2}};
    for (const auto& [year, expected] : cases)
        EXPECT_EQ(views::RowIndexByYear(rows, year), expected) << year;
    // -1 is the answer for an empty list, where there is no first row to fall back to.
    EXPECT_EQ(views::RowIndexByYear({}, 1950), -1);
}

// Adds to the window fixture the way to bring the first building onto the page and a look at its
// row in the file. The tests share no state through members of this class; each opens its own
// house.
class BuildingPageTest : public TBuildingViewsFixture {
protected:
    // Goes through the tree node instead of handing the building to the page, so the page is
    // filled by the same path as for a user. The check is an EXPECT because googletest's fatal
    // assertions work only in functions returning void.
    calc::TModelVirBuilding* ShowBuilding()
    {
        OpenHouse();
        auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
        ClickNode(Form->TreeFrame()->FindNode(building));
        EXPECT_EQ(BuildingPage()->Building(), building);
        return building;
    }

    // Clicks a radio button on its indicator, as a user does (the widget may be wider than its text).
    static void ClickButton(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2)); }

    // Reads the building's row from the file, so a value that was changed in the object but not
    // written does not pass. The row is found by UUID. The column name goes into the SQL text as
    // it stands, so a name with special characters has to come already quoted.
    QVariant BuildingColumn(const calc::TModelVirBuilding* building, const QString& column) const
    {
        return ReadBack(File, QStringLiteral("select %1 from Gebaeude where UUID = '%2'").arg(column, building->GetGuid().ToString()));
    }
};

TEST_F(BuildingPageTest, TwoDigitYearBecomesTheNineteenFiftiesAndTakesItsTypologyRow)
{
    // Follows 58 through the whole chain: the field is made 1958, the year is stored, and the
    // typology row EFH_E, which covers 1958 to 1968, is taken into the building's description and
    // its picture path.
    calc::TModelVirBuilding* building = ShowBuilding();
    BuildingPage()->PageContrGeb->setCurrentWidget(BuildingPage()->tabTypol);
    controls::TNumEdit* year = Find<controls::TNumEdit>(BuildingPage(), "NumEditBaujahr");
    TypeInto(year, QStringLiteral("58"));
    Find<QLineEdit>(BuildingPage(), "EditBuildingStreet")->setFocus(); // leaving the edit applies it
    // Calls the exit handler directly as well, so the checks below don't hang on the focus change
    // being delivered; this test does not itself wait for the window to become active.
    BuildingPage()->NumEditBaujahrExit();
    EXPECT_EQ(year->GetAsInteger(), 1958);
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("Baujahr")).toInt(), 1958);
    EXPECT_TRUE(building->GebKatName.contains(QStringLiteral("ID=EFH_E | 0"))) << building->GebKatName.toStdString();
    // The stored picture path joins three parts with "|||": the picture, the span of years and the
    // catalogue number of the row.
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("BildPfad")).toString(),
              QStringLiteral("Typologie\\DNA\\EFH_E|||1958 - 1968|||EFH_E"));
}

// One Tab leaves the year for the next stop, and one Shift+Tab for the stop before, whatever was
// typed: a year of another typology row, the same year, a short year made whole, a refused comma.
TEST_F(BuildingPageTest, OneTabLeavesTheYearWhateverWasTyped)
{
    calc::TModelVirBuilding* building = ShowBuilding();
    Form->activateWindow();
    // QApplication::focusWidget() reports the focus of the active window, so without this wait the
    // comparisons below would have nothing dependable to look at.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    BuildingPage()->PageContrGeb->setCurrentWidget(BuildingPage()->tabTypol);
    controls::TNumEdit* year = Find<controls::TNumEdit>(BuildingPage(), "NumEditBaujahr");
    // Finds the neighbouring stops by pressing the key with nothing typed, so the test holds no
    // widget names and stays right when the tab order of the page changes.
    const auto neighbour = [year](bool next) {
        year->setFocus(Qt::TabFocusReason);
        QTest::keyClick(year, next ? Qt::Key_Tab : Qt::Key_Backtab, next ? Qt::NoModifier : Qt::ShiftModifier);
        return QApplication::focusWidget();
    };
    QWidget* const after = neighbour(true);
    QWidget* const before = neighbour(false);
    ASSERT_TRUE(after && after != year && before && before != year);
    // The cases run one after the other on the same building, so the order matters: the second
    // 1975 meets a year that is already stored, and 1925 then changes the row again. In "19,5" the
    // comma is refused together with the digit after it, which leaves 19 and is stored as 1919.
    const struct {
        const char* Typed;
        bool Forward;
        int Stored;
    } cases[] = {{"1975", true, 1975}, {"1975", true, 1975}, {"1925", false, 1925}, {"58", true, 1958},
                 {"19,5", true, 1919},  {"2001", false, 2001}, {"1700", true, 1700}};
    for (const auto& c : cases) {
        // The previous case left the focus on a neighbour, so each one starts by going back to the
        // year. The text is then selected so that typing replaces the old year instead of adding
        // to it.
        year->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        year->selectAll();
        QTest::keyClicks(year, QString::fromLatin1(c.Typed));
        QTest::keyClick(year, c.Forward ? Qt::Key_Tab : Qt::Key_Backtab, c.Forward ? Qt::NoModifier : Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), c.Forward ? after : before)
            << c.Typed << (c.Forward ? ": Tab" : ": Shift+Tab") << " went to "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        // The same focus check is made twice because leaving the year may trigger work that runs
        // only from the event loop. Such work could pull the focus back after the key press itself
        // had moved it correctly.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), c.Forward ? after : before) << c.Typed << ": after the events";
        EXPECT_EQ(BuildingColumn(building, QStringLiteral("Baujahr")).toInt(), c.Stored) << c.Typed;
    }
}

TEST_F(BuildingPageTest, AYearBeforeEveryRowTakesTheFirstRow)
{
    // 1700 is stored unchanged although no typology row reaches back that far; the picture path
    // then ends in EFH_A, the first row.
    calc::TModelVirBuilding* building = ShowBuilding();
    controls::TNumEdit* year = Find<controls::TNumEdit>(BuildingPage(), "NumEditBaujahr");
    TypeInto(year, QStringLiteral("1700"));
    BuildingPage()->NumEditBaujahrExit();
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("Baujahr")).toInt(), 1700);
    EXPECT_TRUE(building->BildPfad.endsWith(QStringLiteral("|||EFH_A"))) << building->BildPfad.toStdString();
    // The plus button steps to the next class limit.
    QTest::mouseClick(Find<controls::TSpeedButtonQD>(BuildingPage(), "SBtnPlus"), Qt::LeftButton);
    // From 1700 the step goes to 1900, the same first limit upwards that the step table above
    // gives for 1800.
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("Baujahr")).toInt(), 1900);
}

TEST_F(BuildingPageTest, TabsRegionBoxAndPicturesAreDrawnByThePage)
{
    // Declared first so that it exists before the page is built and lasts until the pictures have
    // been checked.
    TDrawnResourceFolders folders;
    ShowBuilding();
    views::TfrGebDaten* page = BuildingPage();
    page->resize(900, 560);
    page->PageContrGeb->setCurrentWidget(page->tabTypol);

    // Tabs 24 pixels high; the current one carries the scheme's highlight line two pixels below its top.
    QTabBar* bar = page->PageContrGeb->tabBar();
    ASSERT_NE(qobject_cast<views::TDrawnTabBar*>(bar), nullptr);
    const int current = page->PageContrGeb->currentIndex();
    const int other = page->PageContrGeb->indexOf(page->tabAdresse);
    EXPECT_EQ(bar->tabRect(current).height(), 24);
    const QImage tabs = bar->grab().toImage();
    const QColor highlight = controls::ToQColor(controls::TInkingControls::Colors().cTabHighLight);
    // The second tab is sampled at the same height as the current one, so a line drawn across all
    // the tabs would fail the test as surely as a missing one.
    const QRect on = bar->tabRect(current), off = bar->tabRect(other);
    EXPECT_EQ(QColor(tabs.pixel(on.center().x(), on.top() + 2)), highlight);
    EXPECT_NE(QColor(tabs.pixel(off.center().x(), off.top() + 2)), highlight);

    // The plant types and the placeholder of the own picture are the program's own drawings.
    for (const char* name : {"imgReg1", "imgReg2", "imgReg3"})
        EXPECT_FALSE(Find<QLabel>(page, name)->pixmap().isNull()) << name;
    EXPECT_EQ(Find<QLabel>(page, "ImageEigenesBild")->pixmap().size(), QSize(160, 120));

    // The hidden region box: an item per region, 45 pixels high, the coat of arms from 5 to 70
    // pixels and the name from 75.
    auto* regions = Find<QComboBox>(page, "ComboBoxTypologie");
    ASSERT_EQ(regions->count(), 11);
    EXPECT_EQ(regions->itemText(4), QStringLiteral("Hamburg"));
    EXPECT_TRUE(regions->isHidden());
    QAbstractItemDelegate* delegate = regions->itemDelegate();
    // The box is hidden, so its items can't be grabbed from the screen. The delegate is asked to
    // paint one item into an image instead, with the palette taken from the box and a rectangle of
    // the test's own.
    QStyleOptionViewItem option;
    option.initFrom(regions);
    option.rect = QRect(0, 0, 300, 45);
    EXPECT_EQ(delegate->sizeHint(option, regions->model()->index(4, 0)).height(), 45);
    QImage item(300, 45, QImage::Format_RGB32);
    const QColor base = option.palette.color(QPalette::Base);
    // The image starts in the palette's base colour, so whatever the delegate leaves untouched
    // counts as empty below.
    item.fill(base);
    {
        // The painter lives in a block of its own because it has to end before the pixels of the
        // image are read.
        QPainter painter(&item);
        delegate->paint(&painter, option, regions->model()->index(4, 0));
    }
    // Counts the pixels that differ from the background over the full height in the columns from
    // the first bound up to, but not including, the second. Neighbouring ranges such as 5 to 70
    // and 70 to 75 therefore share no column.
    auto inked = [&item, &base](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < item.height(); ++y)
                n += QColor(item.pixel(x, y)) != base;
        return n;
    };
    EXPECT_EQ(inked(0, 5), 0);
    // The shield's place is taken as 65 columns by 41 rows, 2665 pixels; more than a third of
    // them, 888, must be painted. The gaps on both sides must hold no painted pixel at all.
    EXPECT_GT(inked(5, 70), 65 * 41 / 3) << "the shield covers much of its place";
    EXPECT_EQ(inked(70, 75), 0);
    EXPECT_GT(inked(75, 300), 0) << "the region's name";
    testsupport::SavePicture(item, QStringLiteral("building_region_item"));
    testsupport::SavePicture(*page, QStringLiteral("building_tabs"));
}

TEST_F(BuildingPageTest, AddressIsWrittenAtOnceAndAPostcodeFillsTheCity)
{
    // The test types the street and the postcode only. The city comes from the page's own lookup,
    // and it must reach the file as well as the field, with no save called in between.
    calc::TModelVirBuilding* building = ShowBuilding();
    ASSERT_NE(building->Address(), nullptr);
    TypeInto(Find<QLineEdit>(BuildingPage(), "EditBuildingStreet"), QStringLiteral("Hauptstraße"));
    TypeInto(Find<QLineEdit>(BuildingPage(), "EditBuildingZip"), QStringLiteral("52062"));
    EXPECT_EQ(Find<QLineEdit>(BuildingPage(), "EditBuildingCity")->text(), QStringLiteral("Aachen"));
    // The address object's number is the record's key in the contacts table, which is how the two
    // queries below find the row.
    const int id = building->Address()->Number;
    EXPECT_EQ(ReadBack(File, QStringLiteral("select Address from Contacts where RecordID = %1").arg(id)).toString(),
              QStringLiteral("Hauptstraße"));
    EXPECT_EQ(ReadBack(File, QStringLiteral("select City from Contacts where RecordID = %1").arg(id)).toString(),
              QStringLiteral("Aachen"));
    EXPECT_EQ(Find<QLineEdit>(BuildingPage(), "EditBuildingZip")->maxLength(), 10);
    BuildingPage()->resize(900, 560);
    const QImage image = BuildingPage()->grab().toImage();
    testsupport::SavePicture(image, QStringLiteral("building"));
    EXPECT_FALSE(image.isNull());
}

TEST_F(BuildingPageTest, PlantTypeAndHeatGenerationAreWrittenAtOnce)
{
    TDrawnResourceFolders folders;
    OpenHouse();
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    // The house comes without the plant this test needs. It is inserted into the file before the
    // page is shown, because the later checks read the plant's columns there. Those queries name
    // no plant, so a second one in the file would make them ambiguous.
    auto* plant = new calc::TModelVirPlant(building->Project);
    plant->AddToBuilding(building);
    ASSERT_TRUE(plant->Insert());
    ASSERT_GT(building->Circuits().Count(), 0);
    auto* circuit = building->Circuits().Item<calc::TModelVirCircuit>(0);
    // These two settings are the opposite of what choosing type 3 writes further down. If merely
    // showing a plant of type 3 applied its settings, the pump would be off by the first check on
    // the circuit.
    circuit->HasPump = true;
    circuit->HasDDR = false;
    plant->AnlageTyp = 3;
    ClickNode(Form->TreeFrame()->FindNode(building));
    views::TfrGebDaten* page = BuildingPage();
    EXPECT_TRUE(Find<QRadioButton>(page, "RBut3")->isChecked());
    EXPECT_TRUE(circuit->HasPump) << "showing the plant type must not touch the circuits";
    EXPECT_FALSE(page->PageContrGeb->isTabVisible(page->PageContrGeb->indexOf(page->tabAnlage)));

    EXPECT_EQ(Find<QLabel>(page, "lbSubTitle")->text(), QStringLiteral("Gebäude \"Haus Müller\":"));
    // The plant tab is hidden until it is asked for; this call reveals it, makes it current and
    // changes the subtitle from the building to the plant type.
    page->ShowSubPage(page->tabAnlage);
    EXPECT_EQ(page->PageContrGeb->currentWidget(), page->tabAnlage);
    EXPECT_EQ(Find<QLabel>(page, "lbSubTitle")->text(), QStringLiteral("Anlagentyp \"Haus Müller\":"));
    // The picture beside a radio button works like the button itself: it marks the type and writes
    // it to the file.
    QTest::mouseClick(Find<QLabel>(page, "imgReg1"), Qt::LeftButton);
    EXPECT_TRUE(Find<QRadioButton>(page, "RBut1")->isChecked());
    EXPECT_EQ(ReadBack(File, QStringLiteral("select AnlageTyp from Anlage")).toInt(), 1);
    // Here the user makes the choice, so this time the circuit has to follow: type 3 turns the
    // pump off and HasDDR on, and type 2 below turns both round again.
    ClickButton(Find<QRadioButton>(page, "RBut3"));
    EXPECT_EQ(ReadBack(File, QStringLiteral("select AnlageTyp from Anlage")).toInt(), 3);
    EXPECT_FALSE(circuit->HasPump);
    EXPECT_TRUE(circuit->HasDDR);
    ClickButton(Find<QRadioButton>(page, "RBut2"));
    EXPECT_TRUE(circuit->HasPump);
    EXPECT_FALSE(circuit->HasDDR);
    page->resize(900, 560);
    testsupport::SavePicture(*page, QStringLiteral("building_plant"));

    page->ShowSubPage(page->TabWEZ);
    // The group's fields open only once its radio button is chosen. The other group has to stay
    // closed, so the choice opens its own group and not every one.
    EXPECT_FALSE(Find<QWidget>(page, "GrBoxWarm")->isEnabled());
    ClickButton(Find<QRadioButton>(page, "CBoxWarm"));
    EXPECT_EQ(ReadBack(File, QStringLiteral("select WarmErzTyp from Anlage")).toInt(), 3);
    EXPECT_TRUE(Find<QWidget>(page, "GrBoxWarm")->isEnabled());
    EXPECT_FALSE(Find<QWidget>(page, "GrBoxGas")->isEnabled());
    // The two fields go to differently named columns, JEdVorl to MaxTemper and JEdRueck to
    // RuckTemper. The second value has a decimal comma, which must arrive in the file as 55.5.
    TypeInto(Find<controls::TJustEdit>(page, "JEdVorl"), QStringLiteral("70"));
    TypeInto(Find<controls::TJustEdit>(page, "JEdRueck"), QStringLiteral("55,5"));
    EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select MaxTemper from Anlage")).toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select RuckTemper from Anlage")).toDouble(), 55.5);
    // A point is no decimal separator: "6.5" once became 65 degC. The point is refused at the key,
    // with the digit after it, and told below the field, as the number edit tells it; a temperature
    // no plant runs at is refused there too.
    auto* rueck = Find<controls::TJustEdit>(page, "JEdRueck");
    TypeInto(rueck, QStringLiteral("6.5"));
    EXPECT_EQ(rueck->text(), QStringLiteral("6"));
    ASSERT_NE(environment::ShownFieldHint(rueck), nullptr);
    EXPECT_TRUE(environment::ShownFieldHint(rueck)->text().contains(QStringLiteral("Tausenderpunkte")))
        << environment::ShownFieldHint(rueck)->text().toStdString();
    EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select RuckTemper from Anlage")).toDouble(), 6.0);
    // Each key is judged by the number it would make: 9 and 99 are within 0 to 200, the third 9
    // would make 999 and is refused, and so is every further one. The 99 that remains is also what
    // the file holds.
    TypeInto(rueck, QStringLiteral("99999999999"));
    EXPECT_EQ(rueck->text(), QStringLiteral("99"));
    ASSERT_NE(environment::ShownFieldHint(rueck), nullptr);
    EXPECT_TRUE(environment::ShownFieldHint(rueck)->text().contains(QStringLiteral("0 bis 200")))
        << environment::ShownFieldHint(rueck)->text().toStdString();
    EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select RuckTemper from Anlage")).toDouble(), 99.0);
    // Shows the accepted counterpart to the point: a comma typed after the 6, then a 5, gives 6.5.
    // It also sets the value that the refusals below start from.
    TypeInto(rueck, QStringLiteral("6"));
    QTest::keyClicks(rueck, QStringLiteral(",5"));
    EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select RuckTemper from Anlage")).toDouble(), 6.5);
    EXPECT_EQ(Form->StatusText(), QString());
    // Letters, pasted over the value or typed, are refused; the status bar says so until the next
    // number typed, and the value stays in the field and in the file.
    const struct {
        // The two ways of entering differ in what survives. A paste of "abc" is refused as a
        // whole, so the selected 6,5 stays. With "7x" the 7 is a valid key and replaces the
        // selection before the x is refused, so field and file both hold 7.
        const char* Text;
        bool Paste;
    } refused[] = {{"abc", true}, {"7x", false}};
    for (const auto& c : refused) {
        rueck->setFocus();
        rueck->selectAll();
        if (c.Paste) {
            QApplication::clipboard()->setText(QString::fromLatin1(c.Text));
            QTest::keyClick(rueck, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(rueck->text(), QStringLiteral("6,5")) << c.Text;
        } else {
            QTest::keyClicks(rueck, QString::fromLatin1(c.Text));
            EXPECT_EQ(rueck->text(), QStringLiteral("7")) << c.Text;
        }
        EXPECT_NE(environment::ShownFieldHint(rueck), nullptr) << c.Text; // told below the field, as every refused key
        EXPECT_DOUBLE_EQ(ReadBack(File, QStringLiteral("select RuckTemper from Anlage")).toDouble(), c.Paste ? 6.5 : 7.0)
            << c.Text;
        // Adds a valid digit at the end of whatever the case left, giving 6,50 or 70, and then
        // looks for an empty status bar.
        QTest::keyClick(rueck, Qt::Key_End);
        QTest::keyClicks(rueck, QStringLiteral("0"));
        EXPECT_EQ(Form->StatusText(), QString()) << c.Text;
        // Puts 6,5 back, since the next case counts on finding it in the field.
        TypeInto(rueck, QStringLiteral("6,5"));
    }
    testsupport::SavePicture(*page, QStringLiteral("building_heat"));
}

TEST_F(BuildingPageTest, AYearChangeSettlesTheTypologyWithItsElements)
{
    // 1975 lies in the row EFH_F. Settling it must do more than name the row: the building's
    // description also gets its list of element choices, and the element catalogue in the file
    // gets entries for that row.
    calc::TModelVirBuilding* building = ShowBuilding();
    BuildingPage()->PageContrGeb->setCurrentWidget(BuildingPage()->tabTypol);
    TypeInto(Find<controls::TNumEdit>(BuildingPage(), "NumEditBaujahr"), QStringLiteral("1975"));
    BuildingPage()->NumEditBaujahrExit();
    EXPECT_TRUE(building->GebKatName.contains(QStringLiteral("ID=EFH_F | 0 / 1 / 1 / 1 / 1 / 1"))) << building->GebKatName.toStdString();
    // The pattern has no wildcard at its end, so the catalogue entries carry the bare row name,
    // without the list of choices that follows it in the building's own description.
    EXPECT_EQ(ReadBack(File, QStringLiteral("select count(*) from BauteilKatalog where GebKatName like '%ID=EFH_F'")).toInt() > 0, true);
    BuildingPage()->resize(900, 560);
    // The stored description is the program's key; no label the user sees shows it.
    for (const QLabel* label : BuildingPage()->tabTypol->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisibleTo(BuildingPage()) && label->text().contains(QStringLiteral("ID=")))
            << label->objectName().toStdString();
    testsupport::SavePicture(*BuildingPage(), QStringLiteral("building_typology"));
}

TEST_F(BuildingPageTest, AnElementStandardIsChangedAndRestored)
{
    calc::TModelVirBuilding* building = ShowBuilding();
    // Sets the typology directly and applies it, without going through the year field, so that the
    // element values checked below are known beforehand.
    building->GebKatName = QStringLiteral("TypologieDeutschland / ID=EFH_A | 0 / 1 / 1 / 1 / 1 / 1");
    views::SelectBuildingTypology(false, building, 0);
    views::TfrGebDaten* page = BuildingPage();
    page->BuildElementCatalogPage();
    page->ShowSubPage(page->tabBauteilkatalog);
    auto* roof = Find<controls::TNumEdit>(page, "nedDA1");
    auto* restore = Find<QToolButton>(page, "btnStandDA1");
    // The page has numbered fields just for the elements in use: this typology gives DA rows up to
    // 3, so there is no fourth, and no AF row at all.
    ASSERT_NE(Find<controls::TNumEdit>(page, "nedDA3"), nullptr);
    EXPECT_EQ(page->findChild<controls::TNumEdit*>(QStringLiteral("nedDA4")), nullptr);
    EXPECT_EQ(page->findChild<controls::TNumEdit*>(QStringLiteral("nedAF1")), nullptr) << "no window rows without one in use";
    EXPECT_DOUBLE_EQ(roof->Value(), 1.5);
    EXPECT_TRUE(Find<QCheckBox>(page, "cbDA1")->text().endsWith(QStringLiteral("(DA1 e U=1,50)")));
    EXPECT_TRUE(restore->isHidden());
    page->resize(900, 560);
    testsupport::SavePicture(*page, QStringLiteral("building_catalogue"));

    TypeInto(roof, QStringLiteral("1,2"));
    EXPECT_TRUE(Find<QCheckBox>(page, "cbDA1")->isChecked()) << "typing marks the row";
    Find<controls::TNumEdit>(page, "nedDA2")->setFocus(); // leaving the edit stores it
    // Finds the entry by the start of its Kennung, because the rest contains the U value and
    // changes with it, from "U=1,50" to "U=1,20". Column names with a hyphen are passed in double
    // quotes, as SQL would otherwise read them as a subtraction.
    auto value = [this, building](const char* column) {
        return ReadBack(File, QStringLiteral("select %1 from BauteilKatalog where GebUUID = '%2' and Kennung like 'DA1 %'")
                                  .arg(QLatin1String(column), building->GetGuid().ToString()));
    };
    EXPECT_DOUBLE_EQ(value("\"U-Wert\"").toDouble(), 1.2);
    // The standard value is kept beside the changed one, and it is what the restore button goes
    // back to. The change is marked with -1 and cleared to 0.
    EXPECT_NEAR(value("\"U-WertStandard\"").toDouble(), 1.5, 1e-6);
    EXPECT_EQ(value("Geaendert").toInt(), -1);
    EXPECT_EQ(value("Kennung").toString(), QStringLiteral("DA1 e U=1,20"));
    EXPECT_FALSE(restore->isHidden());

    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_NEAR(value("\"U-Wert\"").toDouble(), 1.5, 1e-6);
    EXPECT_EQ(value("Geaendert").toInt(), 0);
    EXPECT_DOUBLE_EQ(roof->Value(), 1.5);
    EXPECT_TRUE(restore->isHidden());
}

TEST_F(BuildingPageTest, AVariantShowsTheHeatPumpOfItsGuidFromTheCatalogue)
{
    // Has to stay alive for the whole test, as the page looks up heat pumps in this catalogue up
    // to the last check.
    const catalogdbtest::TShippedHeatPumps catalogue;
    core::TmainBuServ* services = core::TAppData::BaseServices();
    ASSERT_TRUE(services && services->GetCatalog());
    ASSERT_EQ(services->GetCatalog()->Count(), 6);

    // The file holds a variant of the house with the heat pump the assistant chose for it
    // ("SoleMax SW 8"); the page knows it only by what the file holds.
    OpenHouse({0}, [](const QSqlDatabase& db) {
        QSqlQuery q(db);
        // The variant takes the highest building number plus one and points to the lowest as its
        // original, which works because the house has one building so far. A failing ASSERT leaves
        // only this lambda; the check for the variant further down then stops the test.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "insert into Gebaeude (GebaeudeNr, Ordnungsnummer, KurzBezeichnung, UUID, AdrID, hpGUID, Sanierungsalternative, "
            "GebIdSan) select max(GebaeudeNr) + 1, 2, 'Variante', '{00000000-0000-0000-0000-0000000000B2}', 0, "
            "'{A0C94598-C9F0-56D8-B4E0-6CDC7C5E7B1C}', -1, min(GebaeudeNr) from Gebaeude")))
            << q.lastError().text().toStdString();
    });
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* variant = project->FindBuilding(environment::TGuid::FromString(u"{00000000-0000-0000-0000-0000000000B2}"));
    ASSERT_NE(variant, nullptr);
    ASSERT_EQ(variant->GetOriginalBuilding(), original);
    // The variant has no heat pump object, so whatever the grid shows must come from looking up
    // its GUID in the catalogue.
    ASSERT_EQ(variant->HeatPump, nullptr);
    ClickNode(Form->TreeFrame()->FindNode(variant));
    views::TfrGebDaten* page = BuildingPage();
    ASSERT_EQ(page->Building(), variant);
    EXPECT_TRUE(page->PageContrGeb->isTabVisible(page->PageContrGeb->indexOf(page->tabWP)));
    EXPECT_FALSE(page->PageContrGeb->isTabVisible(page->PageContrGeb->indexOf(page->tabTypol)));
    EXPECT_EQ(page->PageContrGeb->currentWidget(), page->tabWP);
    auto* grid = Find<QTableWidget>(page, "vgPump");
    // Looks a row up by its header text, so the order of rows may change. A missing row or a
    // missing item gives a marker text instead of an empty string; otherwise the later checks for
    // empty cells would pass on a grid that had lost its rows.
    auto cell = [grid](const QString& row) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->verticalHeaderItem(r) && grid->verticalHeaderItem(r)->text() == row)
                return grid->item(r, 0) ? grid->item(r, 0)->text() : QStringLiteral("<empty>");
        return QStringLiteral("<no row>");
    };
    EXPECT_EQ(cell(QStringLiteral("Bezeichnung")), QStringLiteral("Wexlar SoleMax SW 8"));
    EXPECT_EQ(cell(QStringLiteral("max. Vorlauftemperatur [°C]")), QStringLiteral("60"));
    EXPECT_EQ(cell(QStringLiteral("Umwälzpumpe integriert")), QStringLiteral("nein"));
    page->resize(900, 560);
    testsupport::SavePicture(*page, QStringLiteral("building_heatpump"));

    // A variant whose heat pump the catalogue does not know, and one without any, show none; not
    // the heat pump of the building shown before.
    auto* picture = Find<QLabel>(page, "cxImage_HP");
    for (const char* guid : {"{0BADF00D-0000-4000-8000-000000000001}", "{00000000-0000-0000-0000-000000000000}"}) {
        // Showing the original in between makes the page fill itself again when the variant is
        // clicked; the new GUID is set only in memory, while another building is on the page.
        ClickNode(Form->TreeFrame()->FindNode(original));
        variant->hpGUID = environment::TGuid::FromString(QString::fromLatin1(guid));
        ClickNode(Form->TreeFrame()->FindNode(variant));
        for (const char* row : {"Bauart", "Bezeichnung", "max. Vorlauftemperatur [°C]", "max. Leistung [kW]",
                                "el. Zuheizung [kW]", "Umwälzpumpe integriert"})
            EXPECT_EQ(cell(QString::fromUtf8(row)), QString()) << guid << " " << row;
        EXPECT_TRUE(picture->pixmap().isNull()) << guid;
        EXPECT_FALSE(picture->isEnabled()) << guid;
        // the variant's own heat pump comes back with its GUID
        variant->hpGUID = environment::TGuid::FromString(u"{A0C94598-C9F0-56D8-B4E0-6CDC7C5E7B1C}");
        ClickNode(Form->TreeFrame()->FindNode(original));
        ClickNode(Form->TreeFrame()->FindNode(variant));
        EXPECT_EQ(cell(QStringLiteral("Bezeichnung")), QStringLiteral("Wexlar SoleMax SW 8")) << guid;
    }
}

TEST_F(BuildingPageTest, AnOwnPictureNeedsAPictureFile)
{
    TDrawnResourceFolders folders;
    calc::TModelVirBuilding* building = ShowBuilding();
    auto* own = Find<QLabel>(BuildingPage(), "ImageEigenesBild");
    // Kept as an image so that the last check can tell whether deleting the own picture really
    // brings this one back.
    const QImage placeholder = own->pixmap().toImage();
    ASSERT_FALSE(placeholder.isNull());
    views::TfrGebDaten* page = BuildingPage();
    QString answer = QStringLiteral("/tmp/haus.txt");
    // The prompt holds the variable by reference, so assigning a new path to it is all it takes to
    // choose another file at the next click.
    views::SetPictureFilePrompt([&answer] { return answer; });
    page->btnGebBildLoadClick();
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Virelto"));
    EXPECT_TRUE(Dialogs.Requests[0].Msg.endsWith(QStringLiteral("(*.bmp, *.jpg, *.jpeg, *.png).")))
        << "the files the button takes: " << Dialogs.Requests[0].Msg.toStdString();
    EXPECT_FALSE(building->EigenesBild);
    answer = QStringLiteral("/tmp/haus.PNG"); // the case of the extension counts
    page->btnGebBildLoadClick();
    EXPECT_EQ(Dialogs.Requests.size(), 2);
    // The only accepted answer is a real picture in the test's own folder. The count of messages
    // stays at two, which shows that this time nothing was refused.
    answer = Temp.filePath(QStringLiteral("haus.png"));
    QImage red(8, 6, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(answer));
    page->btnGebBildLoadClick();
    EXPECT_EQ(Dialogs.Requests.size(), 2);
    // The picture shows in its own image and in the typology's place.
    EXPECT_EQ(QColor(own->pixmap().toImage().pixel(1, 1)), QColor(Qt::red));
    EXPECT_EQ(QColor(Find<QLabel>(page, "ImageFoto")->pixmap().toImage().pixel(1, 1)), QColor(Qt::red));
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("EigenesBildPfad")).toString(), answer);
    EXPECT_NE(BuildingColumn(building, QStringLiteral("EigenesBild")).toInt(), 0);
    page->btnGebBildDeleteClick();
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("EigenesBild")).toInt(), 0);
    // A column that is NULL and one holding an empty text both pass here, since Qt turns either
    // into a string equal to an empty one.
    EXPECT_EQ(BuildingColumn(building, QStringLiteral("EigenesBildPfad")).toString(), QString());
    EXPECT_EQ(own->pixmap().toImage(), placeholder) << "the placeholder is back";
}

} // namespace
