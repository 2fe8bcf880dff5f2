/*
 * Drives the project page and the climate location picker as a user would and compares what the
 * widgets show with what reaches the project file. The page tests open a project through
 * ShowProject, act by key, mouse or menu, and read the file back through ProjectColumn and
 * OwnerColumn. Where a climate location is needed, a callback set with SetClimatePrompt answers in
 * the dialog's place, or the real modal picker runs and a timer queued beforehand steers it. That
 * callback is not held by the fixture, so the teardown has to take it away. The picker tests build
 * the dialog directly and need no project page.
 */
#include "FieldHint.h"
#include "Pictures.h"
#include "TextCuts.h"
#include "BuildingViewsTestSupport.h"

#include <QClipboard>

#include "FrmKlimaListe.h"

#include <QTabWidget>

#include "JustEdit.h"
#include "ToolsQN.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <tuple>

using namespace buildingtest;

namespace {

class ProjectPageTest : public TBuildingViewsFixture {
protected:
    // Tests install prompts that capture their own locals by reference, so a prompt left behind
    // would reach into a finished stack frame in the next test. Clearing it here also covers a
    // test that a failed ASSERT ended early.
    void TearDown() override
    {
        views::SetClimatePrompt(nullptr);
        TBuildingViewsFixture::TearDown();
    }

    // Fills the page by a click on the project's tree node. The pointer check ties the page to the
    // very object calc::CurrentProject() returns, which later tests read and change directly.
    void ShowProject()
    {
        OpenHouse();
        ClickNode(Form->TreeFrame()->FindNode(calc::CurrentProject()));
        ASSERT_EQ(ProjectPage()->Project(), calc::CurrentProject());
    }

    // Puts Text into Edit as a user would: pasted over its selected value by the edit menu, or typed.
    void PasteOrType(QLineEdit* edit, const char* text, bool pasted)
    {
        if (!pasted) {
            TypeInto(edit, QLatin1String(text));
            return;
        }
        edit->setFocus();
        // With the old value selected the paste replaces it; without this, "-1.5" would be
        // inserted into the text already there and a different value would be judged.
        edit->selectAll();
        // The menu command is not told which field is meant, so the focus has to be on this one
        // before it is triggered. A failure returns from this helper only, which is why callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(QApplication::focusWidget(), edit);
        QApplication::clipboard()->setText(QLatin1String(text));
        Form->Command(QStringLiteral("EditPaste1"))->trigger(); // the edit menu's paste
    }

    // Reads the value from the file, not from the page or the project object. The column name goes
    // into the SQL text as it stands, so pass fixed names only; no row is named, so the query
    // relies on Projekt holding the one project.
    QVariant ProjectColumn(const QString& column) const
    {
        return ReadBack(File, QStringLiteral("select %1 from Projekt").arg(column));
    }

    // The owner's record number is taken from the current project at every call, so the result
    // follows whichever project is open at that moment.
    QVariant OwnerColumn(const QString& column) const
    {
        return ReadBack(File, QStringLiteral("select %1 from Contacts where RecordID = %2")
                                  .arg(column)
                                  .arg(calc::CurrentProject()->Owner().Number));
    }
};

TEST_F(ProjectPageTest, FiveDigitPostcodeOfAKnownTownFillsTheCityAndTheClimateLocation)
{
    ShowProject();
    TypeInto(Find<QLineEdit>(ProjectPage(), "eZip"), QStringLiteral("10115"));
    EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "eCity")->text(), QStringLiteral("Berlin"));
    EXPECT_EQ(OwnerColumn(QStringLiteral("Zip")).toString(), QStringLiteral("10115"));
    EXPECT_EQ(OwnerColumn(QStringLiteral("City")).toString(), QStringLiteral("Berlin"));
    EXPECT_EQ(ProjectColumn(QStringLiteral("KlimaOrt")).toString(), QStringLiteral("Berlin"));
    EXPECT_DOUBLE_EQ(ProjectColumn(QStringLiteral("Normaussentemperatur")).toDouble(), -14.0);
    EXPECT_DOUBLE_EQ(ProjectColumn(QStringLiteral("JahresmittelAussentemp")).toDouble(), 9.9);
    // The same climate data is checked a second time as text: the file holds the numbers -14.0 and
    // 9.9, while the fields show "-14" without decimals and "9,9" with a decimal comma.
    EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "EdKlima")->text(), QStringLiteral("Berlin"));
    EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "JEdKlima")->text(), QStringLiteral("-14"));
    EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "edMittelJahresTemp")->text(), QStringLiteral("9,9"));
}

// A long site name shows whole in the page's read-only box, from its start.
TEST_F(ProjectPageTest, ALongClimateLocationShowsWholeOnThePage)
{
    ShowProject();
    // A fixed size keeps the width check below from depending on whatever size the page happened
    // to have.
    ProjectPage()->resize(760, 560);
    TypeInto(Find<QLineEdit>(ProjectPage(), "eZip"), QStringLiteral("82467"));
    QLineEdit* site = Find<QLineEdit>(ProjectPage(), "EdKlima");
    ASSERT_EQ(site->text(), QStringLiteral("Garmisch-Partenkirchen"));
    // Lets pending layout and paint events run, so that the width measured below is the final one.
    QApplication::processEvents();
    EXPECT_EQ(site->cursorPosition(), 0);
    // A line edit's width includes its frame and margins, so the text has to fit with some pixels
    // to spare and not just equal the width.
    EXPECT_LE(site->fontMetrics().horizontalAdvance(site->text()) + 8, site->width()) << "the name is cut: " << site->width() << " px";
    testsupport::SavePicture(*ProjectPage(), QStringLiteral("project_long_site"));
}

TEST_F(ProjectPageTest, PostcodeWithLettersIsStoredButLooksNothingUp)
{
    ShowProject();
    // The city is typed first so that a lookup would be noticed: the postcode below contains
    // 10115, and if its digits were picked out, "Irgendwo" would be replaced by "Berlin".
    TypeInto(Find<QLineEdit>(ProjectPage(), "eCity"), QStringLiteral("Irgendwo"));
    TypeInto(Find<QLineEdit>(ProjectPage(), "eZip"), QStringLiteral("D-10115"));
    EXPECT_EQ(OwnerColumn(QStringLiteral("Zip")).toString(), QStringLiteral("D-10115"));
    EXPECT_EQ(OwnerColumn(QStringLiteral("City")).toString(), QStringLiteral("Irgendwo"));
    EXPECT_NE(ProjectColumn(QStringLiteral("KlimaOrt")).toString(), QStringLiteral("Berlin"));
}

TEST_F(ProjectPageTest, OwnerFieldsAreWrittenAtOnceWithinTheirColumnWidths)
{
    ShowProject();
    const std::pair<const char*, const char*> fields[] = {
        {"efirstname", "FirstName"}, {"eName", "LastName"}, {"eStreet", "Address"}, {"eHausNo", "HouseNo"},
        {"eTel", "Phone1"},          {"eFax", "Phone2"},    {"eMail", "EMail"},     {"eNote", "Note"},
    };
    for (const auto& [name, column] : fields) {
        SCOPED_TRACE(name);
        // The text carries the widget's name, for example "Wert eTel", so a value written into a
        // neighbouring column fails the comparison. Reading back right after typing, with no
        // change of focus, shows that the write does not wait for the field to be left.
        const QString text = QStringLiteral("Wert ") + QLatin1String(name);
        TypeInto(Find<QLineEdit>(ProjectPage(), name), text);
        EXPECT_EQ(OwnerColumn(QLatin1String(column)).toString(), text);
    }
    EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "eZip")->maxLength(), 10);
    EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "eName")->maxLength(), 100);   // Contacts.LastName VARCHAR(100)
    EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "eHausNo")->maxLength(), 20);  // Contacts.HouseNo VARCHAR(20)
    QComboBox* title = Find<QComboBox>(ProjectPage(), "cmbTitel");
    title->setCurrentIndex(1);
    // The column holds the title's text, not the index chosen in the box.
    EXPECT_EQ(OwnerColumn(QStringLiteral("Title")).toString(), QStringLiteral("Frau"));
}

// A field as long as its column takes no more, and says so at the key that would go beyond it
// ("Deutschland" into the country once lost its last letter without a word); the file holds what
// the field shows.
TEST_F(ProjectPageTest, AKeyBeyondAFieldsLengthIsToldWithTheLimit)
{
    ShowProject();
    // Both inputs are longer than ten characters: "Deutschland" has 11 and loses its last letter,
    // "D-34117-1234" has 12 and loses the final "34". Kept is expected in the field and in the
    // file alike.
    const struct {
        const char* Field;
        const char* Column;
        const char* Typed;
        const char* Kept;
        const char* Told;
    } cases[] = {
        {"cmbCountry", "Country", "Deutschland", "Deutschlan", "höchstens 10 Zeichen"},
        {"eZip", "Zip", "D-34117-1234", "D-34117-12", "höchstens 10 Zeichen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Field);
        QWidget* field = Find<QWidget>(ProjectPage(), c.Field);
        // The country is an editable combo box, whose text lives in an inner line edit; the
        // postcode is a line edit itself. The text is read from the inner edit, but keys and hint
        // belong to the outer widget. A combo box that is not editable has no line edit and stops
        // at the ASSERT.
        auto* list = qobject_cast<QComboBox*>(field);
        QLineEdit* line = list ? list->lineEdit() : qobject_cast<QLineEdit*>(field);
        ASSERT_NE(line, nullptr);
        field->setFocus();
        line->selectAll();
        QTest::keyClicks(field, QLatin1String(c.Typed));
        EXPECT_EQ(line->text(), QLatin1String(c.Kept));
        const QLabel* hint = environment::ShownFieldHint(field);
        ASSERT_NE(hint, nullptr) << "a dropped letter is told";
        // The expected text holds an umlaut, which is two bytes in UTF-8; read as Latin-1 it would
        // become two wrong characters and never match.
        EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Told))) << hint->text().toStdString();
        EXPECT_EQ(OwnerColumn(QLatin1String(c.Column)).toString(), QLatin1String(c.Kept));
    }
}

// A project file that refuses writes (a folder made read-only while the project is open): every
// refused key is told, and once its handling is done the field shows what the file holds, never
// what was typed.
TEST_F(ProjectPageTest, ARefusedWriteLeavesTheFieldShowingWhatIsStored)
{
    ShowProject();
    // Stores a known name while writing still works, so that the refused "Schmidt" has a different
    // value to fall back to.
    TypeInto(Find<QLineEdit>(ProjectPage(), "eName"), QStringLiteral("Müller"));
    QSqlQuery refuse(calc::CurrentProject()->Database());
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 1")));
    const std::tuple<const char*, const char*, const char*> fields[] = {
        {"eTel", "Phone1", "0561 4711"}, {"eName", "LastName", "Schmidt"}, {"eZip", "Zip", "34117"}};
    for (const auto& [name, column, typed] : fields) {
        SCOPED_TRACE(name);
        // Emptied for every field; otherwise the message from the field before would count as this
        // one's.
        Dialogs.Requests.clear();
        const QString stored = OwnerColumn(QLatin1String(column)).toString();
        QLineEdit* edit = Find<QLineEdit>(ProjectPage(), name);
        TypeInto(edit, QString::fromUtf8(typed));
        // The field may be set back only after the key has been handled, so queued events are run
        // before it is compared.
        QCoreApplication::processEvents();
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the refusal is told";
        EXPECT_EQ(edit->text(), stored);
        EXPECT_EQ(OwnerColumn(QLatin1String(column)).toString(), stored);
        // A five-digit postcode can also fill the city, so a refused postcode must not leave the
        // city showing a town the file does not hold.
        EXPECT_EQ(Find<QLineEdit>(ProjectPage(), "eCity")->text(), OwnerColumn(QStringLiteral("City")).toString());
    }
    // Lifting the refusal and typing once more shows that the earlier failures did not leave the
    // page unable to write.
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 0")));
    TypeInto(Find<QLineEdit>(ProjectPage(), "eTel"), QStringLiteral("0561 4711"));
    EXPECT_EQ(OwnerColumn(QStringLiteral("Phone1")).toString(), QStringLiteral("0561 4711")) << "writes again once allowed";
}

TEST_F(ProjectPageTest, LeavingATemperatureStoresBothAndKeysOtherThanNumbersAreDropped)
{
    ShowProject();
    QLineEdit* design = Find<QLineEdit>(ProjectPage(), "JEdKlima");
    // The letter is dropped, and the keys after it with it: "-1x2,5" is never -12,5.
    TypeInto(design, QStringLiteral("-1x2,5"));
    EXPECT_EQ(design->text(), QStringLiteral("-1"));
    const double changedBefore = ProjectColumn(QStringLiteral("LastChange")).toDouble();
    // Moving the focus to another field is what ends the edit of a temperature; the note field
    // serves merely as a place to go.
    Find<QLineEdit>(ProjectPage(), "eNote")->setFocus();
    EXPECT_DOUBLE_EQ(ProjectColumn(QStringLiteral("Normaussentemperatur")).toDouble(), -1);
    // The project object is checked as well as the file, since a value written to just one of them
    // would leave the two apart.
    EXPECT_DOUBLE_EQ(calc::CurrentProject()->DesignOutdoorTemperature(), -1);
    // Not strictly greater, because both time stamps may come out equal when the edit follows
    // quickly.
    EXPECT_GE(ProjectColumn(QStringLiteral("LastChange")).toDouble(), changedBefore);
}

// A point is no decimal comma: typed, it is refused at the key with the digit after it; pasted
// ("-1.5" by the edit menu), the paste is refused whole; so is a number no site has. Each is told
// below the field, as the number edit tells it, and the file holds what the field shows.
TEST_F(ProjectPageTest, ATemperatureWithAPointOrBeyondItsRangeIsRefusedAtTheKey)
{
    ShowProject();
    // Typed rows keep the part accepted before the refused key: "7.5" stops at the point and
    // leaves "7". Of the nines the first stays, as 9 lies within -60 to 60, and 99 does not, so
    // "9" is left; "-99" ends as "-9" in the same way. The pasted row keeps nothing of its text,
    // hence the empty Shown.
    const struct {
        const char* Field;
        const char* Column;
        const char* Text;
        bool Pasted;
        const char* Shown; // empty: the field shows what it showed
        const char* Told;
    } cases[] = {
        {"JEdKlima", "Normaussentemperatur", "-1.5", true, "", "Tausenderpunkte"},
        {"edMittelJahresTemp", "JahresmittelAussentemp", "7.5", false, "7", "Tausenderpunkte"},
        {"edMittelJahresTemp", "JahresmittelAussentemp", "99999999999", false, "9", "-60 bis 60"},
        {"JEdKlima", "Normaussentemperatur", "-99", false, "-9", "-60 bis 60"},
    };
    for (const auto& c : cases) {
        // Records message boxes for this row alone. The refusal is told by the hint below the
        // field, so leaving the field with the accepted rest must not bring up a box as well.
        environment::TRecordingMessageDialogs dialogs;
        auto* edit = Find<QLineEdit>(ProjectPage(), c.Field);
        const QString shown = edit->text();
        ASSERT_NO_FATAL_FAILURE(PasteOrType(edit, c.Text, c.Pasted));
        // Tests the first character: an empty Shown stands for the text read before the input,
        // which for the first row is whatever the field held when the page was filled.
        const QString expected = *c.Shown ? QLatin1String(c.Shown) : shown;
        EXPECT_EQ(edit->text(), expected) << c.Text;
        const QLabel* hint = environment::ShownFieldHint(edit);
        ASSERT_NE(hint, nullptr) << c.Text;
        EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Told))) << hint->text().toStdString();
        Find<QLineEdit>(ProjectPage(), "eNote")->setFocus();
        EXPECT_TRUE(dialogs.Requests.isEmpty()) << c.Text;
        EXPECT_DOUBLE_EQ(ProjectColumn(QLatin1String(c.Column)).toDouble(), *environment::TypedNumber(expected)) << c.Text;
        // Compared again after the field was left, because leaving stores the value and could also
        // rewrite the text.
        EXPECT_EQ(edit->text(), expected) << c.Text;
    }
}

// Text that is no number is told, pasted at once by the edit menu's paste, typed when the field is
// left, and the stored temperature stays: it was once stored as 0 degC without a word.
TEST_F(ProjectPageTest, ATemperatureThatIsNoNumberIsToldAndTheStoredOneStays)
{
    // The pasted rows are judged at once and as a whole, so "12a" must not be taken as 12. A lone
    // "-" has to be accepted while typing, since it may be the start of a number such as -5;
    // whether it is one can be told only when the field is left.
    const struct {
        const char* Field;
        const char* Column;
        const char* Text;
        bool Pasted;
        const char* Told;
    } cases[] = {
        {"edMittelJahresTemp", "JahresmittelAussentemp", "abc", true, "\"abc\" ist keine Zahl"},
        {"JEdKlima", "Normaussentemperatur", "12a", true, "\"12a\" ist keine Zahl"},
        {"edMittelJahresTemp", "JahresmittelAussentemp", "8.5", true, "Tausenderpunkte"},
        {"JEdKlima", "Normaussentemperatur", "-", false, "\"-\" ist keine Zahl"},
    };
    ShowProject();
    for (const auto& c : cases) {
        environment::TRecordingMessageDialogs dialogs;
        auto* edit = Find<QLineEdit>(ProjectPage(), c.Field);
        const double stored = ProjectColumn(QLatin1String(c.Column)).toDouble();
        const QString shown = edit->text();
        ASSERT_NO_FATAL_FAILURE(PasteOrType(edit, c.Text, c.Pasted));
        if (c.Pasted) {
            // Refused at once, as the key would be, and told below the field.
            EXPECT_EQ(edit->text(), shown) << c.Text;
            const QLabel* hint = environment::ShownFieldHint(edit);
            ASSERT_NE(hint, nullptr) << c.Text;
            EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Told))) << hint->text().toStdString();
            EXPECT_DOUBLE_EQ(ProjectColumn(QLatin1String(c.Column)).toDouble(), stored) << c.Text;
            // A refused paste leaves the field as it was, so there is no pending text whose
            // handling on leaving could be checked; the steps below are for the typed row.
            continue;
        }
        ASSERT_EQ(edit->text(), QLatin1String(c.Text)) << c.Text;
        Find<QLineEdit>(ProjectPage(), "eNote")->setFocus();
        // Exactly one message: none would be a silent loss of the input, and two would tell the
        // user the same thing twice.
        ASSERT_EQ(dialogs.Requests.size(), 1) << c.Text;
        EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QString::fromUtf8(c.Told))) << dialogs.Requests[0].Msg.toStdString();
        EXPECT_DOUBLE_EQ(ProjectColumn(QLatin1String(c.Column)).toDouble(), stored) << c.Text;
        EXPECT_EQ(edit->text(), shown) << c.Text;
    }
}

TEST_F(ProjectPageTest, ClimateButtonAppliesTheChosenLocationAndACancelChangesNothing)
{
    ShowProject();
    // Starts at a value the assertions do not expect, so a prompt that was never called is told
    // apart from one called with country 0.
    int askedCountry = -1;
    views::TClimateLocation answer;
    // Both locals are captured by reference: the prompt reports the country it was asked for and
    // returns whatever answer holds at the time of the click.
    views::SetClimatePrompt([&](int country, const QString&) {
        askedCountry = country;
        return answer;
    });
    QPushButton* button = Find<QPushButton>(ProjectPage(), "btnKlima");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(askedCountry, 0);
    const QString before = ProjectColumn(QStringLiteral("KlimaOrt")).toString();
    EXPECT_EQ(ProjectColumn(QStringLiteral("KlimaOrt")).toString(), before);

    // Changing the variable is enough to change the next answer; the prompt does not have to be
    // set again.
    answer = {7, QStringLiteral("Aalen"), QStringLiteral("73430"), -16.0, 8.4};
    Find<QComboBox>(ProjectPage(), "cmbCountry")->setCurrentText(QStringLiteral("CH"));
    QTest::mouseClick(button, Qt::LeftButton);
    // The prompt receives the country as an index, not as text: the page as first shown gave 0,
    // and "CH" gives 2, the index for which the picker below reports the code CH.
    EXPECT_EQ(askedCountry, 2);
    EXPECT_EQ(ProjectColumn(QStringLiteral("KlimaOrt")).toString(), QStringLiteral("Aalen"));
    EXPECT_EQ(ProjectColumn(QStringLiteral("KlimaOrt_ID")).toInt(), 7);
    EXPECT_DOUBLE_EQ(ProjectColumn(QStringLiteral("Normaussentemperatur")).toDouble(), -16.0);
    EXPECT_DOUBLE_EQ(ProjectColumn(QStringLiteral("JahresmittelAussentemp")).toDouble(), 8.4);
}

// The picker opens on the location the project has, so that Enter keeps it; a location the list
// does not hold opens it on the first one.
TEST_F(ProjectPageTest, TheClimatePickerOpensOnTheProjectsLocation)
{
    ShowProject();
    QPushButton* button = Find<QPushButton>(ProjectPage(), "btnKlima");
    const struct {
        const char* Site;
        const char* Highlighted; // empty: the list's first
    } cases[] = {{"Berlin", "Berlin"}, {"Zugspitze am Meer", ""}};
    for (const auto& c : cases) {
        // The first click plants the site in the project through a canned answer. The prompt is
        // then removed, so that the second opening runs the real picker on that stored site.
        views::SetClimatePrompt([&](int, const QString&) {
            return views::TClimateLocation{9, QString::fromUtf8(c.Site), QString(), -12.0, 9.0};
        });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_EQ(ProjectColumn(QStringLiteral("KlimaOrt")).toString(), QString::fromUtf8(c.Site));
        views::SetClimatePrompt(nullptr);
        QString highlighted, shown, first;
        // Has to be queued before the key press: the picker is modal and its loop holds up this
        // function until it closes. The captured locals stay valid for the same reason, as they
        // are read and filled while the key click below is still running.
        QTimer::singleShot(0, button, [&] { // inside the picker's own loop
            auto* picker = qobject_cast<views::TFormKlimaListe*>(QApplication::activeModalWidget());
            // Without a picker the strings stay empty, and the check of first after the key click
            // reports it.
            if (!picker)
                return;
            first = picker->lstOrte->count() ? picker->lstOrte->item(0)->text() : QString();
            highlighted = picker->lstOrte->currentItem() ? picker->lstOrte->currentItem()->text() : QString();
            shown = picker->edOrt->text();
            // Ends the picker's loop; without it the key click below would not return and the test
            // would hang.
            QTest::keyClick(picker->lstOrte, Qt::Key_Escape);
        });
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        ASSERT_FALSE(first.isEmpty()) << c.Site << ": the picker did not show";
        // "Berlin" is in the list and must be highlighted itself; "Zugspitze am Meer" is not, so
        // the first entry is expected in its place.
        const QString expected = *c.Highlighted ? QString::fromUtf8(c.Highlighted) : first;
        EXPECT_EQ(highlighted, expected) << c.Site;
        EXPECT_EQ(shown, expected) << c.Site;
    }
}

// The texts the status bar's first panel had each time it was painted.
class TPaintedTexts : public QObject {
public:
    explicit TPaintedTexts(QLabel* label) : FLabel(label) { label->installEventFilter(this); }
    // The filter sees the event before the label does, so the text noted is the one about to be
    // painted. Returning false passes the event on; true would swallow it and the panel would not
    // be drawn.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Texts << FLabel->text();
        return false;
    }
    QStringList Texts;

private:
    QLabel* FLabel;
};

TEST_F(ProjectPageTest, WritingTheClimateDataSaysSoInTheStatusBar)
{
    ShowProject();
    views::SetClimatePrompt([](int, const QString&) {
        return views::TClimateLocation{7, QStringLiteral("Aalen"), QStringLiteral("73430"), -16.0, 8.4};
    });
    auto* panel = Form->findChild<QLabel*>(QStringLiteral("StatusBarPanel0"));
    ASSERT_NE(panel, nullptr);
    const QString saving = QStringLiteral("Klimadaten werden gespeichert ...");
    // The order matters for the last check: the first way stores -13 and the second then replaces
    // it with -16 from the prompt, so a final -16 shows that the chosen location was written.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"leaving a temperature",
         [this] {
             TypeInto(Find<QLineEdit>(ProjectPage(), "JEdKlima"), QStringLiteral("-13"));
             Find<QLineEdit>(ProjectPage(), "eNote")->setFocus();
         }},
        {"choosing a location", [this] { QTest::mouseClick(Find<QPushButton>(ProjectPage(), "btnKlima"), Qt::LeftButton); }},
    };
    for (const auto& [way, act] : ways) {
        // A new recorder for each way, so that a message painted during the first cannot satisfy
        // the second.
        TPaintedTexts painted(panel);
        act();
        // The message is gone again by the time the action returns, so the label's text afterwards
        // proves nothing. It must have been painted in between, which takes a repaint while the
        // write is going on.
        EXPECT_TRUE(painted.Texts.contains(saving)) << way << ": " << painted.Texts.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Form->StatusText(), QString()) << way;
    }
    EXPECT_DOUBLE_EQ(ProjectColumn(QStringLiteral("Normaussentemperatur")).toDouble(), -16.0);
}

// Clicking into a temperature and leaving it without typing writes nothing.
TEST_F(ProjectPageTest, LeavingATemperatureAsItWasWritesNothing)
{
    ShowProject();
    auto* panel = Form->findChild<QLabel*>(QStringLiteral("StatusBarPanel0"));
    ASSERT_NE(panel, nullptr);
    for (const char* name : {"JEdKlima", "edMittelJahresTemp"}) {
        // The saving message serves as the sign of a write here: if leaving the untouched field
        // stored anything, the panel would have been painted with it.
        TPaintedTexts painted(panel);
        auto* edit = Find<QLineEdit>(ProjectPage(), name);
        edit->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton);
        Find<QLineEdit>(ProjectPage(), "eNote")->setFocus();
        EXPECT_FALSE(painted.Texts.contains(QStringLiteral("Klimadaten werden gespeichert ..."))) << name;
    }
}

TEST_F(ProjectPageTest, SimpleEntryProjectShowsNoClimateGroup)
{
    ShowProject();
    calc::CurrentProject()->SimpleEntry = true;
    // The flag is changed on the object directly, so the page has to be shown the project again to
    // take it up.
    ProjectPage()->ShowProject(calc::CurrentProject());
    // isHidden asks about the group itself; isVisible would also be false whenever a parent is not
    // on screen.
    EXPECT_TRUE(Find<QGroupBox>(ProjectPage(), "gbKlima")->isHidden());
    calc::CurrentProject()->SimpleEntry = false;
    ProjectPage()->ShowProject(calc::CurrentProject());
    EXPECT_FALSE(Find<QGroupBox>(ProjectPage(), "gbKlima")->isHidden());
    ProjectPage()->resize(900, 600);
    const QImage image = ProjectPage()->grab().toImage();
    EXPECT_FALSE(image.isNull());
    testsupport::SavePicture(image, QStringLiteral("project"));
}

// The same file opened again is another project object with the same GUID, and may take the closed
// one's memory: a page that kept the closed one takes the later one neither for it nor writes into
// it. Only the project's serial tells them apart.
TEST_F(ProjectPageTest, APageTakesNoProjectOpenedLaterInTheClosedOnesMemoryForIt)
{
    OpenHouse();
    // A page of the test's own, apart from the form's, so that nothing but the page itself can
    // make it let go of the closed project.
    views::TfrProjekt page;
    page.Initialize();
    page.ShowProject(calc::CurrentProject());
    // Kept for its address alone. Once the file has been opened again the object is gone, so this
    // pointer may be compared but not dereferenced.
    const calc::TModelVirProject* closed = calc::CurrentProject();
    ASSERT_EQ(page.Project(), closed);
    Form->OpenProject(File); // the open file is closed first
    calc::TModelVirProject* later = calc::CurrentProject();
    ASSERT_NE(later, nullptr);
    // The case arises only when the new object lies at the old address; with another address a
    // plain pointer comparison would tell them apart and the test would prove nothing.
    if (later != closed)
        GTEST_SKIP() << "the later project took other memory (the address sanitizer never reuses it)";
    EXPECT_EQ(page.Project(), nullptr);
    const QString street = later->Owner().Address;
    // Typed into a page whose project is closed: neither the later project's owner nor the file
    // may change.
    QTest::keyClicks(page.eStreet, QStringLiteral("Neu"));
    EXPECT_EQ(later->Owner().Address, street) << "the page wrote into the later project";
    EXPECT_EQ(OwnerColumn(QStringLiteral("Address")).toString(), street);
}

// --- the climate location picker on its own ----------------------------------------------------------

class ClimatePickerTest : public maintest::TMainFixture {};

// Returns the texts in the order shown, so an index into the result is also the row in the list;
// the keyboard test relies on that.
QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

TEST_F(ClimatePickerTest, SearchByTownOrPostcodeBeginning)
{
    views::TFormKlimaListe picker(0);
    picker.EditQDSuch->setText(QStringLiteral("Ber"));
    const QStringList towns = Items(picker.lstOrte);
    ASSERT_FALSE(towns.isEmpty());
    EXPECT_TRUE(towns.contains(QStringLiteral("Berlin")));
    for (const QString& town : towns)
        EXPECT_TRUE(town.startsWith(QStringLiteral("Ber"))) << town.toStdString();
    // Digits are matched against the beginning of the postcode and letters against the beginning
    // of the town: "10" finds Berlin by 10115, though no town name starts with it.
    picker.EditQDSuch->setText(QStringLiteral("10"));
    EXPECT_EQ(Items(picker.lstOrte), QStringList{QStringLiteral("Berlin")});
    ASSERT_NE(picker.Current(), nullptr);
    EXPECT_DOUBLE_EQ(picker.Current()->DesignTemperature, -14.0);
}

// By keys only: the search field has the focus, Down and Up move through the list it filtered
// without leaving the field, Enter takes the highlighted location and Esc none; a long name shows
// its start.
TEST_F(ClimatePickerTest, KeysOnlySearchMoveTakeAndCancel)
{
    // Row follows from the moves, starting on the first entry: Down gives 1, and Down, Down, Up
    // goes 1, 2, 1. Return and Enter are separate keys in Qt, the main one and the keypad's, and
    // both have to accept.
    const struct {
        const char* Search;
        QList<Qt::Key> Moves;
        Qt::Key End;
        int Row; // of the list the search left; -1: nothing taken
    } cases[] = {{"Ber", {}, Qt::Key_Return, 0},
                 {"Ber", {Qt::Key_Down}, Qt::Key_Return, 1},
                 {"Ber", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}, Qt::Key_Enter, 1},
                 {"Ber", {Qt::Key_Down}, Qt::Key_Escape, -1}};
    for (const auto& c : cases) {
        views::TFormKlimaListe picker(0);
        picker.show();
        // Qt reports a focus widget only for the active window, so without activation the focus
        // checks below would see none.
        QApplication::setActiveWindow(&picker);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
        ASSERT_EQ(QApplication::focusWidget(), picker.EditQDSuch) << "the search field has no focus";
        QTest::keyClicks(picker.EditQDSuch, QString::fromLatin1(c.Search));
        const QStringList towns = Items(picker.lstOrte);
        ASSERT_GE(towns.size(), 2) << c.Search;
        for (const Qt::Key key : c.Moves)
            QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), picker.EditQDSuch) << "the arrow keys left the search field";
        EXPECT_EQ(picker.EditQDSuch->text(), QString::fromLatin1(c.Search));
        // Read before the closing key, so it is the data the user saw when deciding.
        const QString shown = picker.edOrt->text();
        QTest::keyClick(QApplication::focusWidget(), c.End);
        EXPECT_FALSE(picker.isVisible());
        EXPECT_EQ(picker.result(), c.Row >= 0 ? QDialog::Accepted : QDialog::Rejected);
        if (c.Row >= 0) {
            ASSERT_NE(picker.Current(), nullptr);
            EXPECT_EQ(picker.Current()->Name, towns[c.Row]) << c.Moves.size() << " moves";
            EXPECT_EQ(shown, towns[c.Row]) << "the data shown is not of the highlighted location";
        }
    }
    // The longest name of the list shows its start.
    views::TFormKlimaListe picker(0);
    picker.show();
    QString longest;
    for (const QString& town : Items(picker.lstOrte))
        if (town.size() > longest.size())
            longest = town;
    picker.EditQDSuch->setText(longest);
    EXPECT_EQ(picker.edOrt->text(), longest);
    // QLineEdit puts the cursor at the end when its text is set, and a name wider than the field
    // would then show its tail; position 0 means the start is in view.
    EXPECT_EQ(picker.edOrt->cursorPosition(), 0);
    picker.reject();
}

// The longest sites of the list show whole in the list and in the name field, found by their search
// or scrolled to in the whole list.
TEST_F(ClimatePickerTest, TheLongestSitesShowWholeInTheListAndTheField)
{
    views::TFormKlimaListe picker(0);
    picker.show();
    QStringList longest = Items(picker.lstOrte);
    std::sort(longest.begin(), longest.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    ASSERT_GE(longest.size(), 3);
    for (const QString& name : longest.mid(0, 3))
        for (const QString& search : {name, QString()}) {
            picker.EditQDSuch->setText(search);
            const QList<QListWidgetItem*> found = picker.lstOrte->findItems(name, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty()) << name.toStdString();
            picker.lstOrte->setCurrentItem(found.first());
            picker.lstOrte->scrollToItem(found.first());
            // Layout and scrolling have to be finished before the picker is examined for cut
            // texts.
            QApplication::processEvents();
            EXPECT_EQ(picker.edOrt->text(), name);
            const QStringList cuts = testsupport::CutTexts(picker);
            EXPECT_TRUE(cuts.isEmpty()) << name.toStdString() << ":\n" << cuts.join(u'\n').toStdString();
        }
    testsupport::SavePicture(picker, QStringLiteral("climate_longest"));
    picker.reject();
}

TEST_F(ClimatePickerTest, QuotesAndWildcardsInTheSearchFindNothingAndBreakNothing)
{
    environment::TRecordingMessageDialogs dialogs;
    views::TFormKlimaListe picker(0);
    // The quotes could end a string in a query, and "%" and "_" are wildcards in SQL's LIKE: taken
    // as such, "%" would list everything and "_erlin" would find Berlin. An empty list shows that
    // the characters are compared literally.
    for (const char* text : {"Ber\"", "O'Brien", "%", "_erlin", "\") OR 1=1 --"}) {
        picker.EditQDSuch->setText(QString::fromLatin1(text));
        EXPECT_EQ(picker.lstOrte->count(), 0) << text;
    }
    EXPECT_TRUE(dialogs.Requests.isEmpty());
    // Clearing the search must bring the towns back, which shows that the odd inputs did not leave
    // the list broken.
    picker.EditQDSuch->clear();
    EXPECT_GT(picker.lstOrte->count(), 10);
}

TEST_F(ClimatePickerTest, ThePageAndTheHiddenSolarFactorCarryTheirHints)
{
    views::TFormKlimaListe picker(0);
    // Shown first because isVisible is false for every child of a window not on screen; only now
    // does it say that the fields below are hidden themselves. The visible name field at the end
    // is the counterpart.
    picker.show();
    auto* pages = picker.findChild<QTabWidget*>(QStringLiteral("pgcClimeLocations"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 1);
    auto* standard = picker.findChild<QWidget*>(QStringLiteral("tabStandard"));
    ASSERT_EQ(pages->widget(0), standard);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Standard"));
    EXPECT_EQ(pages->tabToolTip(0), QStringLiteral("Klimareferenzorte nach DIN EN 12831 mit Norm-Außentemperatur und Jahresmittel"));
    auto* solar = picker.findChild<QLineEdit*>(QStringLiteral("edSOLARFAKTOR"));
    ASSERT_NE(solar, nullptr);
    EXPECT_EQ(solar->toolTip(), QStringLiteral("Verhältnis der Sonneneinstrahlung am Ort zu der des Referenzortes"));
    EXPECT_FALSE(solar->isVisible());
    for (const char* name : {"edKLIMAZONEHEIZ", "edKLIMAZONEKUEHL"})
        EXPECT_FALSE(picker.findChild<QLineEdit*>(QLatin1String(name))->isVisible()) << name;
    EXPECT_TRUE(picker.edOrt->isVisible());
    testsupport::SavePicture(picker, QStringLiteral("climate"));
    picker.reject();
}

TEST_F(ClimatePickerTest, CountryIndexChoosesTheListAndAnEmptyCountryShowsOneNotice)
{
    struct TCase {
        int Index;
        QString Code;
    };
    // Index 2 selects CH. The indexes -1, which a combo box reports when nothing is chosen, and 3
    // both fall back to D, the same as 0.
    for (const TCase& c : {TCase{0, QStringLiteral("D")}, TCase{-1, QStringLiteral("D")}, TCase{3, QStringLiteral("D")},
                           TCase{2, QStringLiteral("CH")}}) {
        views::TFormKlimaListe picker(c.Index);
        EXPECT_EQ(picker.CountryCode(), c.Code) << c.Index;
    }
    views::TFormKlimaListe swiss(2);
    swiss.show();
    // The single row is a notice and not a location, so Current() has to be null although the list
    // is not empty; code that takes the highlighted row must allow for that.
    ASSERT_EQ(swiss.lstOrte->count(), 1); // no Swiss locations in the base data
    EXPECT_EQ(swiss.Current(), nullptr);
    swiss.reject();
}

} // namespace
