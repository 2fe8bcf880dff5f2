/*
 * Drives the heating circuit page as a user does, with keys and clicks on widgets found by object
 * name, and checks the outcome in the widgets, in the circuit object and in the project database.
 * Each test gets a page of its own, shows a circuit with ShowCircuit and then opens the sub-page
 * it needs. Circuits are set up through their fields and Save; a calculation is mimicked by
 * setting the flow in memory, without running one. Expected numbers follow from what the test
 * typed or come from the base data, such as the kv value of a fitting kind.
 */
#include "FieldHint.h"
#include "ViewTestSupport.h"
#include "QtPrinters.h"
#include "QtWarnings.h"
#include "RestoreOnExit.h"
#include "TabRowSeen.h"

#include "vHeizkreis.h"

#include "PumpStages.h"

#include "FormatLabelQD.h"
#include "NumEdit.h"

#include <QChartView>
#include <QCheckBox>
#include <QLabel>
#include <QLineSeries>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QValueAxis>

using namespace calc;
using views_circuit::TfrHeizKreis;

namespace {

// The fixture of all tests here: the base class brings the project, the building and the database
// helpers, this class adds the page and the handling of the combo box with which a fitting's kind
// is edited.
class CircuitPage : public viewtest::TViewFixture {
protected:
    // The kind editor the grid has open (an editor closed before may wait for its deletion).
    static QComboBox* KindEditor(QTableWidget* grid)
    {
        // Runs pending events first, so that an editor just being opened or closed has reached its
        // final state before the visible one is looked for.
        QApplication::processEvents();
        for (QComboBox* combo : grid->viewport()->findChildren<QComboBox*>(QStringLiteral("cbFittingKind")))
            if (combo->isVisible())
                return combo;
        return nullptr;
    }

    // Chooses Kind in the open kind editor of Grid as a user does, with Return; false when no
    // editor is open.
    static bool ChooseKind(QTableWidget* grid, const QString& kind)
    {
        QComboBox* combo = KindEditor(grid);
        if (!combo)
            return false;
        // A kind that is not offered gives index -1, which empties the choice, and the answer is
        // still true. Callers therefore check the stored row afterwards and do not rely on the
        // return value alone.
        combo->setCurrentIndex(combo->findText(kind));
        QTest::keyClick(combo, Qt::Key_Return);
        // Runs what the Return key has queued, so that the caller can read the stored row and the
        // rebuilt grid at once.
        QApplication::processEvents();
        return true;
    }

    void SetUp() override
    {
        // The base class goes first, as the page is made for a project that is already there. The
        // page has no parent and is a window of its own; it is shown before it has a circuit,
        // because the tests ask for visibility and type into its fields.
        TViewFixture::SetUp();
        Page = std::make_unique<TfrHeizKreis>(nullptr);
        Page->resize(760, 560);
        Page->show();
    }
    void TearDown() override
    {
        // The page goes before the project, while the circuit it points to still exists.
        Page.reset();
        TViewFixture::TearDown();
    }

    // Owned by the fixture, since no parent widget would delete it.
    std::unique_ptr<TfrHeizKreis> Page;
};

// An edit has no save command: the typed length and the clicked mixer box must be found in the
// object and in the file right after the input, and the length must mark the building for a new
// calculation.
TEST_F(CircuitPage, LengthAndMixerAreStoredAtOnceAndMarkTheBuilding)
{
    TModelVirCircuit* c = AddCircuit();
    // Cleared after the circuit was added, so that the 1 expected below can come from the typed
    // length alone.
    Building->SetRecalcNeeded(0);
    Page->ShowCircuit(c);
    EXPECT_EQ(Find<QLabel>(Page.get(), "lbSubTitle")->text(),
              environment::GetText(5784) + QStringLiteral(" \"") + c->Name + QStringLiteral("\":"));

    // Type sends the keys and neither confirms nor leaves the field, so the 45 is stored by the
    // typing itself.
    Type(Find<QLineEdit>(Page.get(), "EditMaxLength"), QStringLiteral("45"));
    EXPECT_EQ(c->MaxLaenge, 45);
    EXPECT_EQ(Installation(c, "MaxLaenge").toInt(), 45);
    EXPECT_EQ(Building->RecalcNeeded(), 1);

    auto* mixer = Find<QCheckBox>(Page.get(), "cbCircuitTemperatureControlled");
    // A check box reacts over its indicator and text only. The click goes to the left edge,
    // because the centre of a wide box may lie beyond the end of its text.
    QTest::mouseClick(mixer, Qt::LeftButton, {}, QPoint(6, mixer->height() / 2));
    EXPECT_TRUE(c->IsTempControlled);
    EXPECT_NE(Installation(c, "IsTempControlled").toInt(), 0);
    Picture(Page.get(), QStringLiteral("circuit_data"));
}

// Filling the fields from a circuit changes their contents just as typing does, and must not be
// taken for an edit. The second half checks the opposite case: real typing with no circuit to
// receive it.
TEST_F(CircuitPage, ShowingACircuitWritesNothingAndWithoutCircuitTypingChangesNothing)
{
    TModelVirCircuit* c = AddCircuit();
    c->MaxLaenge = 12;
    ASSERT_TRUE(c->Save(false));
    // Reset after Save, so that a mark found later could only come from showing the circuit. It is
    // shown twice, since the second time the fields are already filled.
    Building->SetRecalcNeeded(0);
    Page->ShowCircuit(c);
    Page->ShowCircuit(c);
    EXPECT_EQ(Building->RecalcNeeded(), 0);

    Page->ShowCircuit(nullptr);
    EXPECT_FALSE(Page->isVisible());
    // The keys are sent straight to the field although the page is hidden. The 99 has no circuit
    // to go to, and the one shown before must keep its 12 in memory and in the file.
    Type(Find<QLineEdit>(Page.get(), "EditMaxLength"), QStringLiteral("99"));
    EXPECT_EQ(c->MaxLaenge, 12);
    EXPECT_EQ(Installation(c, "MaxLaenge").toInt(), 12);
}

// Clicking into the length and tabbing out marks nothing; a comma typed into the whole metres is
// refused with a hint, and the digit after it does not make the strand ten times longer.
TEST_F(CircuitPage, TheLengthChangesOnlyWhenTypedAndADecimalIsNeverJoinedOn)
{
    TModelVirCircuit* c = AddCircuit();
    c->MaxLaenge = 20;
    ASSERT_TRUE(c->Save(false));
    Building->SetRecalcNeeded(0);
    Page->ShowCircuit(c);
    // Keyboard focus exists only in the active window; without this the focus checks below would
    // fail for a reason that has nothing to do with the page.
    Page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Page.get()));
    auto* length = Find<controls::TNumEdit>(Page.get(), "EditMaxLength");
    QTest::mouseClick(length, Qt::LeftButton);
    ASSERT_TRUE(length->hasFocus());
    // Enters and leaves the field without typing. Leaving a field is where an edit could be
    // stored, so this is the step that might mark the building by mistake.
    QTest::keyClick(length, Qt::Key_Tab);
    ASSERT_FALSE(length->hasFocus());
    EXPECT_EQ(Building->RecalcNeeded(), 0);
    // The mark is checked in the file as well as in the object, as either could be set without the
    // other.
    EXPECT_EQ(Column(QStringLiteral("select Neuberechnen from Gebaeude where UUID = '%1'").arg(Building->GetGuid().ToString()))
                  .toInt(),
              0);
    EXPECT_EQ(Installation(c, "MaxLaenge").toInt(), 20);

    QTest::mouseClick(length, Qt::LeftButton);
    ASSERT_TRUE(length->hasFocus());
    // The keys 3 and 5 replace the old 20, the comma is refused and the last 5 is refused with it.
    // Were only the comma dropped, the field would read 355.
    QTest::keyClicks(length, QStringLiteral("35,5"));
    EXPECT_EQ(length->text(), QStringLiteral("35"));
    ASSERT_NE(length->Hint(), nullptr);
    EXPECT_TRUE(length->Hint()->isVisible());
    // The hint quotes the text as it would have stood with the refused key, hence the comma after
    // 35.
    EXPECT_TRUE(length->Hint()->text().startsWith(QStringLiteral("\"35,\""))) << length->Hint()->text().toStdString();
    // Leaving the field must not bring the refused digit back: 35 is stored, and this time the
    // building is marked.
    QTest::keyClick(length, Qt::Key_Tab);
    EXPECT_EQ(c->MaxLaenge, 35);
    EXPECT_EQ(Installation(c, "MaxLaenge").toInt(), 35);
    EXPECT_EQ(Building->RecalcNeeded(), 1);
}

// A building is a renovation variant through its Sanierungsalternative flag. The test shows one
// circuit of a plain building and one of a variant in turn and looks at the tabs and at what the
// keyboard can reach.
TEST_F(CircuitPage, ThePumpPageIsOfferedForRenovationVariantsOnlyAndNoKeyShowsItHidden)
{
    TModelVirCircuit* plain = AddCircuit();
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* renovated = AddCircuit(variant);
    QTabWidget* tabs = Page->pcHeizkreis;
    Page->ShowCircuit(plain);
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Page->TabSheet4)));
    EXPECT_FALSE(tabs->isTabVisible(tabs->indexOf(Page->tabKennlinie)));
    Page->ShowCircuit(renovated);
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(Page->TabSheet4)));

    // No key shows a hidden page: the arrow keys and Ctrl+Tab on the sub-tab row pass over the pump
    // and curve pages while they are hidden, and reach the pump page once it is offered.
    const struct {
        const char* Key;
        QWidget* Target;
        Qt::Key Pressed;
        Qt::KeyboardModifiers Modifiers;
    } keys[] = {{"Right on the bar", tabs->tabBar(), Qt::Key_Right, Qt::NoModifier},
                {"Ctrl+Tab on the page", tabs, Qt::Key_Tab, Qt::ControlModifier}};
    // The pump page stands between the first and the fittings page. One step from TabSheet1
    // therefore ends on TabSheet3 while the pump page is hidden and on TabSheet4 when it is
    // offered.
    for (const auto& k : keys) {
        Page->ShowCircuit(plain);
        // Each key press starts from the first page again, so that it is one single step and does
        // not depend on the step before.
        tabs->setCurrentWidget(Page->TabSheet1);
        QTest::keyClick(k.Target, k.Pressed, k.Modifiers);
        EXPECT_EQ(tabs->currentWidget(), Page->TabSheet3) << k.Key;
        Page->ShowCircuit(renovated);
        tabs->setCurrentWidget(Page->TabSheet1);
        QTest::keyClick(k.Target, k.Pressed, k.Modifiers);
        EXPECT_EQ(tabs->currentWidget(), Page->TabSheet4) << k.Key;
    }
}

// Looks at the tab row itself, since a tab can be hidden for the page and still leave its space or
// its caption behind in the row.
TEST_F(CircuitPage, TheSubTabRowFollowsTheShownCircuitWithoutAGap)
{
    TModelVirCircuit* plain = AddCircuit();
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* renovated = AddCircuit(variant);
    // The captions expected from left to right, joined by a bar. The curve page is in neither row.
    const QString withPump = QStringLiteral("Heizkreis|Pumpenauswahl|Sondereinbauten");
    const QString withoutPump = QStringLiteral("Heizkreis|Sondereinbauten");
    struct TCase {
        TModelVirCircuit* First;
        TModelVirCircuit* Then;
        QString Expected;
    };
    // Both directions are tried: the pump tab has to go when a plain circuit follows a variant's,
    // and to come back in its place the other way round.
    const TCase cases[] = {{renovated, plain, withoutPump}, {plain, renovated, withPump}};
    for (const TCase& c : cases) {
        Page->ShowCircuit(c.First);
        // Lets the row be laid out for the first circuit, so that the change starts from a row
        // that was really on view.
        QApplication::processEvents();
        // The tree selects something else meanwhile, which hides the page, then the next circuit.
        Page->ShowCircuit(nullptr);
        Page->ShowCircuit(c.Then);
        QApplication::processEvents();
        EXPECT_EQ(testsupport::TabRowSeen(*Page->pcHeizkreis->tabBar()), c.Expected);
        Picture(Page.get(), QStringLiteral("circuit_tabs_") + (c.Then == plain ? QStringLiteral("plain") : QStringLiteral("variant")));
    }
}

TEST_F(CircuitPage, AUserPumpIsTypedIntoThePumpPage)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* c = AddCircuit(variant);
    // With IsProduced off the pump is one of the user's own, whose name, size, kind and stages are
    // entered by hand.
    c->IsProduced = false;
    c->HerstellerID = 0;
    c->HerstellerName.clear();
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    // maker code 0 without a name shows "Unbekannt"
    EXPECT_EQ(Find<QComboBox>(Page.get(), "vgPumpHersteller")->currentText(), QStringLiteral("Unbekannt"));

    Type(Find<QLineEdit>(Page.get(), "vgPumpName"), QStringLiteral("Meine Pumpe"));
    QTest::keyClick(Find<QLineEdit>(Page.get(), "vgPumpName"), Qt::Key_Return);
    EXPECT_EQ(Column(QStringLiteral("select PumpName from CircuitInstallation where UUID = '%1'").arg(c->GetGuid().ToString()))
                  .toString(),
              QStringLiteral("Meine Pumpe"));

    // A name longer than its column stops where the column does; the size field likewise.
    Type(Find<QLineEdit>(Page.get(), "vgPumpName"), QString(300, QLatin1Char('x')));
    // Of the 300 characters typed, the 255 that the column holds are stored.
    QTest::keyClick(Find<QLineEdit>(Page.get(), "vgPumpName"), Qt::Key_Return);
    EXPECT_EQ(Column(QStringLiteral("select length(PumpName) from CircuitInstallation where UUID = '%1'")
                         .arg(c->GetGuid().ToString()))
                  .toInt(),
              255);
    Type(Find<QLineEdit>(Page.get(), "vgPumpNennweite"), QString(80, QLatin1Char('9')));
    EXPECT_EQ(Find<QLineEdit>(Page.get(), "vgPumpNennweite")->text().size(), 50);

    auto* type = Find<QComboBox>(Page.get(), "vgPumpTyp");
    type->setCurrentIndex(1); // "einstellbar"
    EXPECT_FALSE(c->IsPumpControlled);
    auto* stages = Find<QComboBox>(Page.get(), "vgPumpStufen");
    EXPECT_TRUE(stages->isEnabled());
    // The list starts with one stage, so index 3 means four stages, the number expected in
    // CountSteps.
    stages->setCurrentIndex(3);
    EXPECT_EQ(Installation(c, "CountSteps").toInt(), 4);
    type->setCurrentIndex(0); // "geregelt": the stage count shows "-" and cannot be chosen
    EXPECT_EQ(stages->currentText(), QStringLiteral("-"));
    EXPECT_FALSE(stages->isEnabled());
    Picture(Page.get(), QStringLiteral("circuit_pump"));
}

// The pump's kind and stages are read by the calculation: changing them marks the building, as a
// length edit does; its name and label are not, and choosing the same value again marks nothing.
TEST_F(CircuitPage, ThePumpKindAndStagesMarkTheBuildingForANewCalculation)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* c = AddCircuit(variant);
    c->IsProduced = false;
    // The starting point of the key steps below: a controlled pump with three stages, shown on the
    // pump page.
    c->IsPumpControlled = true;
    c->CountSteps = 3;
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    Page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Page.get()));

    struct TCase {
        const char* field;
        Qt::Key key;
        int marked;
    };
    // The steps build on each other and their order matters. The first Down makes the pump a stage
    // pump, which opens the stage list; the second turns 3 stages into 4. The next Down on the
    // kind finds the last entry already chosen, and Up returns to the first one.
    const TCase cases[] = {
        {"vgPumpTyp", Qt::Key_Down, 1},    // "geregelt" -> "einstellbar"
        {"vgPumpStufen", Qt::Key_Down, 1}, // 3 -> 4 stages
        {"vgPumpLabel", Qt::Key_Down, 0},
        {"vgPumpTyp", Qt::Key_Down, 0}, // already the last kind: nothing changes
        {"vgPumpTyp", Qt::Key_Up, 1},   // back to "geregelt"
    };
    for (const TCase& step : cases) {
        // Cleared before each step, so that a mark left by the previous step is not counted for
        // this one.
        variant->SetRecalcNeeded(0);
        auto* combo = Find<QComboBox>(Page.get(), step.field);
        combo->setFocus();
        QTest::keyClick(combo, step.key);
        EXPECT_EQ(variant->RecalcNeeded(), step.marked) << step.field << " " << step.key;
    }
    // The last step made the pump controlled again, yet the 4 stages chosen in between stay
    // stored.
    EXPECT_TRUE(c->IsPumpControlled);
    EXPECT_EQ(Installation(c, "CountSteps").toInt(), 4);
}

// A file whose pump name stands only in the curve header (as the example house shipped it) shows the
// name on the pump page, and an edit of the circuit keeps it in the file.
TEST_F(CircuitPage, APumpNamedOnlyInItsCurveHeaderIsShownAndKept)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* c = AddCircuit(variant);
    const QString guid = c->GetGuid().ToString();
    const QString pump = QStringLiteral("Umwälzpumpe 25-60");
    QSqlQuery q(Project->Database());
    // The rows are changed behind the object's back and then read again, which puts the circuit in
    // the state of a file just opened. The name is updated, not inserted, so the circuit must
    // already have its row in KennlinienNamen; without one the statement would succeed and change
    // nothing, and the name check below would fail.
    ASSERT_TRUE(q.exec(QStringLiteral("update CircuitInstallation set PumpName = NULL where UUID = '%1'").arg(guid)));
    ASSERT_TRUE(q.exec(QStringLiteral("update KennlinienNamen set KennName = '%1' where CircuitUUID = '%2'").arg(pump, guid)));
    ASSERT_TRUE(c->LoadByGuid(c->GetGuid()));

    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    EXPECT_EQ(Find<QLineEdit>(Page.get(), "vgPumpName")->text(), pump);

    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet1);
    // An edit that touches no pump field but writes the circuit's row; it would wipe the name if
    // the circuit had not taken it over when it was loaded.
    Type(Find<QLineEdit>(Page.get(), "EditMaxLength"), QStringLiteral("30"));
    EXPECT_EQ(Installation(c, "MaxLaenge").toInt(), 30);
    // PumpName was NULL before the edit and now holds the name too, while the curve header keeps
    // its own.
    EXPECT_EQ(Installation(c, "PumpName").toString(), pump);
    EXPECT_EQ(Column(QStringLiteral("select KennName from KennlinienNamen where CircuitUUID = '%1'").arg(guid)).toString(), pump);
}

// The lock depends on PumpSetByRenovation of the single circuit: the choice of a catalogue pump,
// of a pump of the user's own and the selection button must all be disabled.
TEST_F(CircuitPage, ThePumpOfTheRenovationAssistantCannotBeReplacedOnThePumpPage)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* c = AddCircuit(variant);
    c->IsProduced = true;
    c->PumpSetByRenovation = true;
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    for (const char* name : {"cxRBPumpKatalog", "cxRBBenutzerdefiniert", "btnPumpSelect"})
        EXPECT_FALSE(Find<QWidget>(Page.get(), name)->isEnabled()) << name;
    // Leaves the pump page and comes back, since controls could be enabled afresh when the page is
    // entered.
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet1);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    for (const char* name : {"cxRBPumpKatalog", "cxRBBenutzerdefiniert", "btnPumpSelect"})
        EXPECT_FALSE(Find<QWidget>(Page.get(), name)->isEnabled()) << name << " after a page change";
    Picture(Page.get(), QStringLiteral("circuit_pump_locked"));

    // Another circuit of the variant with a pump of its own keeps the choice.
    TModelVirCircuit* other = AddCircuit(variant);
    // This circuit has a catalogue pump as well but not the assistant's flag. It is shown on the
    // same page object, so a lock left over from the circuit before would be noticed here.
    other->IsProduced = true;
    ASSERT_TRUE(other->Save(false));
    Page->ShowCircuit(other);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    for (const char* name : {"cxRBPumpKatalog", "btnPumpSelect"})
        EXPECT_TRUE(Find<QWidget>(Page.get(), name)->isEnabled()) << name;
}

// Without a pump the pump page offers nothing to choose or type, also after a page change; a
// circuit with a pump has it all again.
TEST_F(CircuitPage, ThePumpPageFollowsWhetherTheCircuitHasAPump)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* without = AddCircuit(variant);
    // Two circuits of the same variant that differ only in HasPump; both pumps count as the user's
    // own, so that nothing is disabled for being a catalogue pump.
    without->HasPump = false;
    without->IsProduced = false;
    ASSERT_TRUE(without->Save(false));
    TModelVirCircuit* with = AddCircuit(variant);
    with->IsProduced = false;
    ASSERT_TRUE(with->Save(false));
    // The controls and groups that have to follow HasPump together. A disabled group also disables
    // what lies in it, and the name field is checked on its own as well.
    const char* const controls[] = {"cxRBPumpKatalog", "btnPumpSelect", "btnPumpBildLoad", "vgPump", "vgPumpImage"};

    Page->ShowCircuit(without);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    for (const char* name : controls)
        EXPECT_FALSE(Find<QWidget>(Page.get(), name)->isEnabled()) << name;
    EXPECT_FALSE(Find<QLineEdit>(Page.get(), "vgPumpName")->isEnabled());
    Picture(Page.get(), QStringLiteral("circuit_pump_none"));

    // The page is not built anew between the two circuits, so this checks that the controls are
    // enabled again and do not stay as the circuit without a pump left them.
    Page->ShowCircuit(with);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
    for (const char* name : controls)
        EXPECT_TRUE(Find<QWidget>(Page.get(), name)->isEnabled()) << name;
    EXPECT_TRUE(Find<QLineEdit>(Page.get(), "vgPumpName")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>(Page.get(), "btnPumpBildLoad")->isVisible());

    // The label chosen for a pump of the user's own shows its picture at once.
    EXPECT_TRUE(Find<QLabel>(Page.get(), "imLabelPicture")->pixmap().isNull());
    auto* label = Find<QComboBox>(Page.get(), "vgPumpLabel");
    // Setting the index in code reports the change just as a user's choice does, so the page
    // stores the label and loads its picture without a further step.
    label->setCurrentIndex(label->findText(QStringLiteral("C")));
    EXPECT_EQ(with->EnergieLabel, QStringLiteral("C"));
    EXPECT_FALSE(Find<QLabel>(Page.get(), "imLabelPicture")->pixmap().isNull());
}

// The pictures are files found through the image names, so a missing or unreadable one shows as an
// empty pixmap. Each label from A to G is tried, as each has a picture of its own.
TEST_F(CircuitPage, ACataloguePumpShowsItsPictureAndEnergyLabelFromTheBaseData)
{
    TModelVirBuilding* variant = AddBuilding();
    variant->Sanierungsalternative = true;
    ASSERT_TRUE(variant->Save(false));
    TModelVirCircuit* c = AddCircuit(variant);
    c->IsProduced = true;
    c->PumpName = QStringLiteral("Aquavia Zirkon 25-4");
    c->ImageName = QStringLiteral("Nasslaeufer_25.jpg"); // the picture name of the base data's pumps
    for (const char* label : {"A", "B", "C", "D", "E", "F", "G"}) {
        c->EnergieLabel = QString::fromLatin1(label);
        ASSERT_TRUE(c->Save(false));
        Page->ShowCircuit(c);
        Page->pcHeizkreis->setCurrentWidget(Page->TabSheet4);
        EXPECT_FALSE(Find<QLabel>(Page.get(), "imLabelPicture")->pixmap().isNull()) << "Label-" << label << ".jpg";
    }
    EXPECT_FALSE(Find<QLabel>(Page.get(), "imPicture")->pixmap().isNull());
    {
        // The label's caption ends above the picture's frame: the band just inside its bottom line
        // holds no ink, so nothing of the picture is cut off.
        const QImage label = Find<QLabel>(Page.get(), "imLabelPicture")->pixmap().toImage();
        // The band below is worked out from the height; a tiny picture would leave it without
        // meaning.
        ASSERT_GT(label.height(), 20);
        int ink = 0;
        for (int y = label.height() - label.height() / 25 - 2; y < label.height() - 2; ++y)
            for (int x = 3; x < label.width() - 3; ++x)
                ink += qGray(label.pixel(x, y)) < 160;
        EXPECT_EQ(ink, 0);
    }
    Picture(Page.get(), QStringLiteral("circuit_pump_catalogue"));
    // A label without a picture shows none.
    c->EnergieLabel = QStringLiteral("-");
    // Uses a label that is not one of the letters, after the loop has left a picture in place: the
    // old picture must be cleared and not kept.
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    EXPECT_TRUE(Find<QLabel>(Page.get(), "imLabelPicture")->pixmap().isNull());
}

// Follows curve points all the way from the keys through the grid and the file to the evaluation
// used by the calculation and to the chart.
TEST_F(CircuitPage, CurvePointsTypedIntoTheGridFeedThePumpEvaluation)
{
    TModelVirCircuit* c = AddCircuit();
    c->IsPumpControlled = false;
    c->IsProduced = false;
    // Two stages give three grid columns: the flow and one head for each stage.
    c->CountSteps = 2;
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    Page->SetActivePage(Page->tabKennlinie);
    auto* grid = Find<QTableWidget>(Page.get(), "dbGrKenn");
    ASSERT_EQ(grid->columnCount(), 3);
    // Each click adds one empty point, so two clicks are needed before the cells of row 1 can be
    // typed into.
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnIns"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnIns"), Qt::LeftButton);
    ASSERT_EQ(grid->rowCount(), 2);
    // grid column 1 is the weaker stage, stored as the higher stage number
    TypeCell(grid, 0, 0, QLocale().toString(0.5));
    TypeCell(grid, 0, 1, QLocale().toString(2.0));
    TypeCell(grid, 0, 2, QLocale().toString(4.0));
    TypeCell(grid, 1, 0, QLocale().toString(1.0));
    TypeCell(grid, 1, 1, QLocale().toString(1.0));
    TypeCell(grid, 1, 2, QLocale().toString(3.5));
    // Sorting by rowid puts the point entered first on top. Its Stufe2 is the 2.0 typed into grid
    // column 1, which shows that the weaker stage is stored under the higher number.
    EXPECT_EQ(Column(QStringLiteral("select Stufe2 from Kennlinien where CircuitUUID = '%1' order by rowid")
                         .arg(c->GetGuid().ToString()))
                  .toDouble(),
              2.0);

    // The flow 0.75 lies midway between the points at 0.5 and 1.0. The weaker stage gives (2.0 +
    // 1.0) / 2 = 1.5, the stronger (4.0 + 3.5) / 2 = 3.75. The heads come out a hundred times as
    // large, 150 and 375, with the weaker stage at index 0.
    c->Volumenstrom = 0.75;
    TPumpStageEvaluator evaluator;
    TPumpStageHeads heads{};
    evaluator.EvaluatePumpStages(*c, heads);
    EXPECT_EQ(heads[0], 150.0);
    EXPECT_EQ(heads[1], 375.0);
    // The chart draws each stage through its points, the weaker one first, with the axes a little
    // beyond the largest values.
    auto* view = qobject_cast<QChartView*>(Find<QWidget>(Page.get(), "chartDia"));
    ASSERT_NE(view, nullptr);
    const QList<QAbstractSeries*> series = view->chart()->series();
    ASSERT_EQ(series.size(), 2);
    auto* weaker = qobject_cast<QLineSeries*>(series[0]);
    auto* stronger = qobject_cast<QLineSeries*>(series[1]);
    ASSERT_TRUE(weaker && stronger);
    EXPECT_EQ(weaker->name(), QStringLiteral("Stufe 1"));
    EXPECT_EQ(weaker->points(), (QList<QPointF>{{0.5, 2.0}, {1.0, 1.0}}));
    EXPECT_EQ(stronger->name(), QStringLiteral("Stufe 2"));
    EXPECT_EQ(stronger->points(), (QList<QPointF>{{0.5, 4.0}, {1.0, 3.5}}));
    EXPECT_EQ(stronger->pen().color(), QColor(255, 0, 0));
    auto* x = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(view->chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(x && y);
    // The largest flow is 1.0 and the largest head 4.0, so both axes end one unit beyond their
    // data.
    EXPECT_EQ(x->max(), 2.0);
    EXPECT_EQ(y->max(), 5.0);
    Picture(Page.get(), QStringLiteral("circuit_curve"));

    // The points have to go from the grid and from the file alike; the count is taken in the
    // database, as an empty grid alone would prove little.
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnDelAll"), Qt::LeftButton);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Kennlinien where CircuitUUID = '%1'").arg(c->GetGuid().ToString()))
                  .toInt(),
              0);
}

TEST_F(CircuitPage, ANewHeatMeterStartsAsHeatMeterWithItsKvAndTheModeOnceLocksTheGrid)
{
    TModelVirCircuit* c = AddCircuit();
    // With the single-loss mode off the heat meters are listed one by one, and the button for a
    // new row can be used.
    c->IsSEBEinmalig = false;
    ASSERT_TRUE(c->Save(false));
    c->Volumenstrom = 0.75; // calculated: the pressure loss once can be typed
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "xbtnNewSEB"), Qt::LeftButton);
    // A fitting belongs to its circuit through the numbers of building and circuit, not through
    // the UUID that the curve table uses.
    const QString where = QStringLiteral(" from Sondereinbauten where GebID = %1 and CircuitID = %2")
                              .arg(Building->Number)
                              .arg(c->Number);
    // A new row is complete without any choice by the user: the name is text 5921, the kv value
    // 1.36, and a WMZ other than 0 puts it among the heat meters.
    EXPECT_EQ(Column(QStringLiteral("select Typ") + where).toString(), environment::GetText(5921));
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 1.36);
    EXPECT_NE(Column(QStringLiteral("select WMZ") + where).toInt(), 0);
    EXPECT_EQ(Find<QTableWidget>(Page.get(), "dbGridSondereinbauten")->rowCount(), 1);
    Picture(Page.get(), QStringLiteral("circuit_fittings"));

    // The single-loss mode turns the page round: the list and its button are locked and the one
    // pressure loss can be typed, for which the flow set above is needed.
    QTest::mouseClick(Find<QRadioButton>(Page.get(), "rbEinmal"), Qt::LeftButton);
    EXPECT_TRUE(c->IsSEBEinmalig);
    EXPECT_FALSE(Find<QTableWidget>(Page.get(), "dbGridSondereinbauten")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(Page.get(), "xbtnNewSEB")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(Page.get(), "nedZusDrVerl")->isEnabled());
}

TEST_F(CircuitPage, AnOldFittingRowIsConvertedWhenItsCircuitIsShown)
{
    TModelVirCircuit* c = AddCircuit();
    QSqlQuery q(Project->Database());
    // Written by SQL, since the page would not make such a row: it has a pressure loss but no kv
    // value, and SprachID 0 leaves the name as the only trace of its kind. WMZ 0 places it in the
    // grid of the other fittings.
    ASSERT_TRUE(q.exec(QStringLiteral("insert into Sondereinbauten (GebID, CircuitID, Typ, DeltaP, KvWert, WMZ, SprachID) "
                                      "values (%1, %2, 'Rückschlagklappe', 4.5, 0, 0, 0)")
                           .arg(Building->Number)
                           .arg(c->Number)));
    // Showing the circuit is enough to convert the row. The kind takes its name from text 5924,
    // the old pressure loss of 4.5 becomes 0, and the kv value takes its place.
    Page->ShowCircuit(c);
    auto* others = Find<QTableWidget>(Page.get(), "dbGrOhneWMZ");
    ASSERT_EQ(others->rowCount(), 1);
    EXPECT_EQ(others->item(0, 0)->text(), environment::GetText(5924));
    EXPECT_EQ(Column(QStringLiteral("select DeltaP from Sondereinbauten")).toDouble(), 0.0);
    EXPECT_EQ(Column(QStringLiteral("select KvWert from Sondereinbauten")).toDouble(), 12.0) << "the kind's kv of the base data";
}

TEST_F(CircuitPage, TheKindOfAFittingIsPickedFromTheKindsOfTheBaseData)
{
    TModelVirCircuit* c = AddCircuit();
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnOhneWMZNeu"), Qt::LeftButton);
    auto* grid = Find<QTableWidget>(Page.get(), "dbGrOhneWMZ");
    // The new row's kind is open for editing with the pick list.
    auto* kinds = grid->viewport()->findChild<QComboBox*>(QStringLiteral("cbFittingKind"));
    ASSERT_NE(kinds, nullptr);
    // The position in the list, or -1 when the kind is not offered; the check below stops the test
    // before -1 could be chosen.
    const int check = kinds->findText(QStringLiteral("Kugelhahn DN 20"));
    ASSERT_GE(check, 0) << "the ball valve of the base data is offered";
    EXPECT_GE(kinds->findText(QStringLiteral("Wasserzähler Qn 2,5")), 0);
    EXPECT_FALSE(kinds->isEditable()) << "a catalogued kind is chosen, not typed";
    Picture(Page.get(), QStringLiteral("circuit_fitting_kinds"));
    kinds->setCurrentIndex(check);
    // Return closes the editor and hands the choice to the grid, which stores it.
    QTest::keyClick(kinds, Qt::Key_Return);
    QApplication::processEvents();
    const QString where = QStringLiteral(" from Sondereinbauten where GebID = %1 and CircuitID = %2 and WMZ = 0")
                              .arg(Building->Number)
                              .arg(c->Number);
    // One choice fills three columns: the name, the number 9557 of its text and the kv value 29,
    // none of which was typed.
    EXPECT_EQ(Column(QStringLiteral("select Typ") + where).toString(), QStringLiteral("Kugelhahn DN 20"));
    EXPECT_EQ(Column(QStringLiteral("select SprachID") + where).toInt(), 9557);
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 29.0) << "the kind's kv value of the base data";
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Kugelhahn DN 20"));
}

// Each grid offers the kinds of its own group under their own names; the heat meter's kinds are
// stored under the chosen name and number.
TEST_F(CircuitPage, EachFittingGridOffersTheKindsOfItsGroup)
{
    TModelVirCircuit* c = AddCircuit();
    c->IsSEBEinmalig = false;
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    // Adds a row with the given button, which opens the kind editor of that grid, and copies the
    // entries out while it is open. The returned combo serves only for the null test, because work
    // in the other grid may close and delete it.
    const auto offered = [this](const char* button, const char* gridName) {
        QTest::mouseClick(Find<QPushButton>(Page.get(), button), Qt::LeftButton);
        auto* grid = Find<QTableWidget>(Page.get(), gridName);
        QComboBox* kinds = KindEditor(grid);
        QStringList items;
        if (kinds)
            for (int i = 0; i < kinds->count(); ++i)
                items << kinds->itemText(i);
        return std::pair{kinds, items};
    };
    const auto [meterKinds, meters] = offered("xbtnNewSEB", "dbGridSondereinbauten");
    ASSERT_NE(meterKinds, nullptr);
    const auto [otherKinds, others] = offered("btnOhneWMZNeu", "dbGrOhneWMZ");
    ASSERT_NE(otherKinds, nullptr);
    struct TCase { const char* Kind; bool HeatMeter; bool Other; };
    // Which grid must offer which kind. The user's own kind is the one that both offer; a meter
    // for water counts among the other fittings, not among the heat meters.
    for (const TCase& k : {TCase{"Wärmemengenzähler", true, false}, TCase{"Wärmemengenzähler Qn 1,5", true, false},
                           TCase{"Filter", false, true}, TCase{"Kugelhahn DN 20", false, true},
                           TCase{"Wasserzähler Qn 2,5", false, true}, TCase{"Benutzerdefiniert", true, true}}) {
        EXPECT_EQ(meters.contains(QString::fromUtf8(k.Kind)), k.HeatMeter) << k.Kind;
        EXPECT_EQ(others.contains(QString::fromUtf8(k.Kind)), k.Other) << k.Kind;
    }
    // No kind shows under a text that is not a kind's name.
    for (const int general : {1, 2, 3, 4, 5})
        EXPECT_FALSE(meters.contains(environment::GetText(general)) || others.contains(environment::GetText(general)))
            << general;

    auto* meterGrid = Find<QTableWidget>(Page.get(), "dbGridSondereinbauten");
    meterGrid->setCurrentCell(0, 0);
    // Opened again, as the second call above has moved on to the other grid.
    meterGrid->editItem(meterGrid->item(0, 0));
    ASSERT_TRUE(ChooseKind(meterGrid, QStringLiteral("Wärmemengenzähler Qn 1,5")));
    const QString where = QStringLiteral(" from Sondereinbauten where GebID = %1 and CircuitID = %2 and WMZ <> 0")
                              .arg(Building->Number)
                              .arg(c->Number);
    // Name, text number 6231 and kv value 3.0 must all be those of the chosen size, and no longer
    // those the new row started with.
    EXPECT_EQ(Column(QStringLiteral("select Typ") + where).toString(), QStringLiteral("Wärmemengenzähler Qn 1,5"));
    EXPECT_EQ(Column(QStringLiteral("select SprachID") + where).toInt(), 6231);
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 3.0);
    Picture(Page.get(), QStringLiteral("circuit_fitting_groups"));
}

// A catalogued kind keeps the kv value of the base data whatever the circuit's flow when it is
// chosen: the heat meter "Qn 1,5" is 3.00 before a calculation, after one and after the flow changed.
TEST_F(CircuitPage, ACataloguedKindStoresTheKvOfTheBaseDataAtAnyFlow)
{
    // The flow 0.0 stands for a circuit not yet calculated. Each pass makes a circuit of its own,
    // so the grid holds one row and the query finds one row every time.
    for (const double flow : {0.0, 0.407, 1.2, 2.0}) {
        SCOPED_TRACE(flow);
        TModelVirCircuit* c = AddCircuit();
        c->IsSEBEinmalig = false;
        ASSERT_TRUE(c->Save(false));
        // Set before the page is shown, so that a kv value worked out from the flow would show up
        // in the choice below.
        c->Volumenstrom = flow;
        Page->ShowCircuit(c);
        Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
        QTest::mouseClick(Find<QPushButton>(Page.get(), "xbtnNewSEB"), Qt::LeftButton);
        auto* grid = Find<QTableWidget>(Page.get(), "dbGridSondereinbauten");
        // The click on the button has already opened the editor of the new row, so the kind can be
        // chosen directly.
        ASSERT_TRUE(ChooseKind(grid, QStringLiteral("Wärmemengenzähler Qn 1,5")));
        const QString where = QStringLiteral(" from Sondereinbauten where GebID = %1 and CircuitID = %2 and WMZ <> 0")
                                  .arg(Building->Number)
                                  .arg(c->Number);
        EXPECT_EQ(Column(QStringLiteral("select Typ") + where).toString(), QStringLiteral("Wärmemengenzähler Qn 1,5"));
        EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 3.0);
        ASSERT_EQ(grid->rowCount(), 1);
        // The cell shows two decimals in the default locale, whatever form the number has in the
        // file.
        EXPECT_EQ(grid->item(0, 1)->text(), QLocale().toString(3.0, 'f', 2));

        // shown again at another flow (after a calculation), the row keeps its value
        c->Volumenstrom = flow + 0.3;
        // Showing the same circuit again fills the grid anew, the moment at which a value derived
        // from the flow would be replaced.
        Page->ShowCircuit(c);
        EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 3.0);
        EXPECT_EQ(grid->item(0, 1)->text(), QLocale().toString(3.0, 'f', 2));
    }
}

// A name and a kv value of the user's own are typed only into a row of the user's own kind.
TEST_F(CircuitPage, OnlyAKindOfTheUsersOwnTakesTypedNameAndKv)
{
    TModelVirCircuit* c = AddCircuit();
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnOhneWMZNeu"), Qt::LeftButton);
    auto* grid = Find<QTableWidget>(Page.get(), "dbGrOhneWMZ");
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable) << "a filter's kv comes from the base data";
    // Text 5468 names the user's own kind; choosing it is what makes the kv cell editable.
    ASSERT_TRUE(ChooseKind(grid, environment::GetText(5468)));
    const QString where = QStringLiteral(" from Sondereinbauten where GebID = %1 and CircuitID = %2")
                              .arg(Building->Number)
                              .arg(c->Number);
    EXPECT_EQ(Column(QStringLiteral("select SprachID") + where).toInt(), 480);
    // The kv value of the filter is not carried over to the user's own kind, which starts at 0
    // until a value is typed.
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 0.0);
    // Stops the test here if the cell is locked, as TypeCell below would find no editor to type
    // into.
    ASSERT_TRUE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
    TypeCell(grid, 0, 1, QLocale().toString(3.5));
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 3.5);

    grid->setCurrentCell(0, 0);
    grid->editItem(grid->item(0, 0));
    QComboBox* combo = KindEditor(grid);
    ASSERT_NE(combo, nullptr);
    // For this kind the combo box also takes free text, while for a kind from the base data it
    // offers the list only.
    ASSERT_TRUE(combo->isEditable());
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("Mein Ventil"));
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Column(QStringLiteral("select Typ") + where).toString(), QStringLiteral("Mein Ventil"));
    // The typed name changes Typ alone. The number 480 still marks the row as the user's own kind,
    // so its kv value stays editable and keeps the 3.5.
    EXPECT_EQ(Column(QStringLiteral("select SprachID") + where).toInt(), 480);
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where).toDouble(), 3.5) << "renaming keeps the typed kv";
}

// A point typed in a German number ("0.350") is a slip or meant as the decimal point, and letters are
// no number: the kv cell and the curve grid refuse them with a message and keep the stored value,
// never a thousandfold one or 0.
TEST_F(CircuitPage, AGroupSeparatorTypedIntoTheKvOrCurveGridIsRefusedAndTheValueKept)
{
    // Set up before the default locale is changed, so that later tests find the old one again even
    // if a failed check ends this one early. In German the comma is the decimal sign and the point
    // groups thousands.
    testsupport::TDefaultLocaleGuard restoreLocale;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TModelVirCircuit* c = AddCircuit();
    c->IsPumpControlled = false;
    c->IsProduced = false;
    c->CountSteps = 2;
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);

    // A kind of the user's own with a kv of 1234,5: the page writes it without a group separator,
    // so that it reads back when the kind is renamed.
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnOhneWMZNeu"), Qt::LeftButton);
    auto* fittings = Find<QTableWidget>(Page.get(), "dbGrOhneWMZ");
    ASSERT_TRUE(ChooseKind(fittings, environment::GetText(5468)));
    TypeCell(fittings, 0, 1, QStringLiteral("1234,5"));
    const QString kv = QStringLiteral("select KvWert from Sondereinbauten where GebID = %1 and CircuitID = %2")
                           .arg(Building->Number)
                           .arg(c->Number);
    // This value is the one that the refused inputs below must leave alone, so nothing further
    // makes sense without it.
    ASSERT_EQ(Column(kv).toDouble(), 1234.5);
    fittings->setCurrentCell(0, 0);
    fittings->editItem(fittings->item(0, 0));
    QComboBox* combo = KindEditor(fittings);
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("Mein Ventil"));
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Column(kv).toDouble(), 1234.5) << "renaming keeps the kv the page wrote";
    // Neither the number with a comma nor the renaming may bring up a message.
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    // Curve points of the first stage.
    Page->SetActivePage(Page->tabKennlinie);
    auto* curve = Find<QTableWidget>(Page.get(), "dbGrKenn");
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnIns"), Qt::LeftButton);
    TypeCell(curve, 0, 0, QStringLiteral("0,5"));
    TypeCell(curve, 0, 1, QStringLiteral("2"));
    // The column and the circuit are filled in for each case. The circuit has a single curve
    // point, so the query needs no order.
    const QString point = QStringLiteral("select %1 from Kennlinien where CircuitUUID = '%2'");

    // One refused input: the cell, the text typed, the query for the stored number, the number it
    // must still give and the text the cell must show afterwards.
    struct TCase {
        const char* Name;
        QTableWidget* Grid;
        int Column;
        const char* Typed;
        QString Stored;
        double Kept;
        const char* Shown;
    } cases[] = {
        {"kv", fittings, 1, "0.350", kv, 1234.5, "1234,50"},
        {"kv with decimals", fittings, 1, "1.234,5", kv, 1234.5, "1234,50"},
        {"flow", curve, 0, "0.500", point.arg(QStringLiteral("Volumenstrom"), c->GetGuid().ToString()), 0.5, "0,50"},
        {"head", curve, 1, "2.500", point.arg(QStringLiteral("Stufe2"), c->GetGuid().ToString()), 2.0, "2,00"},
        // Letters are no number either: told, and the value kept (the kv cell stored 0, the curve
        // grid dropped them without a word).
        {"kv letters", fittings, 1, "abc", kv, 1234.5, "1234,50"},
        {"flow letters", curve, 0, "abc", point.arg(QStringLiteral("Volumenstrom"), c->GetGuid().ToString()), 0.5, "0,50"},
        {"head letters", curve, 1, "x1", point.arg(QStringLiteral("Stufe2"), c->GetGuid().ToString()), 2.0, "2,00"},
    };
    for (const TCase& t : cases) {
        // The grid's own page must be in front, because the helper looks for a visible editor and
        // answers nullptr without one.
        if (t.Grid == fittings)
            Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
        else
            Page->SetActivePage(Page->tabKennlinie);
        Dialogs.Requests.clear();
        // Refused at the key with the rest of the number, and told below the cell; Esc keeps the value.
        QLineEdit* editor = TypeIntoEditor(t.Grid, 0, t.Column, QString::fromLatin1(t.Typed));
        ASSERT_NE(editor, nullptr) << t.Name;
        // The editor must hold neither the full text nor a point. Had the point just been dropped,
        // "0.350" would have become 350 without notice.
        EXPECT_NE(editor->text(), QString::fromLatin1(t.Typed)) << t.Name;
        EXPECT_FALSE(editor->text().contains(QLatin1Char('.'))) << t.Name;
        ASSERT_NE(environment::ShownFieldHint(editor), nullptr) << t.Name << ": not told at the key";
        EXPECT_TRUE(environment::ShownFieldHint(editor)->text().contains(QLatin1Char('"'))) << t.Name;
        // Esc closes the editor without storing, so both the file and the cell must show the value
        // from before.
        QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        // The refusal is told by the hint at the cell alone; a message box on top of it would be
        // recorded here.
        EXPECT_TRUE(Dialogs.Requests.isEmpty()) << t.Name;
        EXPECT_EQ(Column(t.Stored).toDouble(), t.Kept) << t.Name;
        EXPECT_EQ(t.Grid->item(0, t.Column)->text(), QString::fromLatin1(t.Shown)) << t.Name;
    }
}

// An edit in a grid of the fittings or the pump curve ends with the grid showing what was stored;
// the editor that made it is closed by the view that holds it, so Qt never warns that a view was
// asked to close an editor it no longer knows (rows rebuilt under the open editor).
TEST_F(CircuitPage, AnEditInTheFittingAndCurveGridsClosesItsEditorWithoutAQtWarning)
{
    TModelVirCircuit* c = AddCircuit();
    c->IsSEBEinmalig = false;
    c->IsPumpControlled = false;
    c->IsProduced = false;
    c->CountSteps = 2;
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    // Set up after the page is filled, so that it collects the warnings of the edits below.
    testsupport::TQtWarnings warnings;

    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    QTest::mouseClick(Find<QPushButton>(Page.get(), "xbtnNewSEB"), Qt::LeftButton);
    auto* meters = Find<QTableWidget>(Page.get(), "dbGridSondereinbauten");
    ASSERT_TRUE(ChooseKind(meters, QStringLiteral("Wärmemengenzähler Qn 1,5")));
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnOhneWMZNeu"), Qt::LeftButton);
    auto* others = Find<QTableWidget>(Page.get(), "dbGrOhneWMZ");
    ASSERT_TRUE(ChooseKind(others, environment::GetText(5468)));
    TypeCell(others, 0, 1, QLocale().toString(0.8));
    TypeCell(others, 0, 1, QStringLiteral("abc")); // refused: the stored value shown again
    // Edits the same row a second time, now that the rows of both grids have been stored and
    // filled again since the first edit.
    meters->setCurrentCell(0, 0);
    meters->editItem(meters->item(0, 0));
    ASSERT_TRUE(ChooseKind(meters, QStringLiteral("Wärmemengenzähler Qn 2,5")));

    Page->SetActivePage(Page->tabKennlinie);
    auto* curve = Find<QTableWidget>(Page.get(), "dbGrKenn");
    QTest::mouseClick(Find<QPushButton>(Page.get(), "btnIns"), Qt::LeftButton);
    TypeCell(curve, 0, 0, QLocale().toString(0.5));
    TypeCell(curve, 0, 1, QStringLiteral("x1")); // refused

    // The two numbers fill %1 and %2 and leave %3 open. It later takes "<>" for the heat meters or
    // "=" for the other fittings.
    const QString where = QStringLiteral(" from Sondereinbauten where GebID = %1 and CircuitID = %2 and WMZ %3 0")
                              .arg(Building->Number)
                              .arg(c->Number);
    EXPECT_EQ(Column(QStringLiteral("select Typ") + where.arg(QStringLiteral("<>"))).toString(),
              QStringLiteral("Wärmemengenzähler Qn 2,5"));
    EXPECT_EQ(Column(QStringLiteral("select KvWert") + where.arg(QStringLiteral("="))).toDouble(), 0.8);
    ASSERT_EQ(meters->rowCount(), 1);
    EXPECT_EQ(meters->item(0, 0)->text(), QStringLiteral("Wärmemengenzähler Qn 2,5"));
    ASSERT_EQ(others->rowCount(), 1);
    EXPECT_EQ(others->item(0, 1)->text(), QLocale().toString(0.8, 'f', 2));
    // The words are part of Qt's own warning about an editor that the view no longer knows. Other
    // warnings are not judged here.
    const QStringList foreign = warnings.Containing(QStringLiteral("does not belong to this view"));
    EXPECT_TRUE(foreign.isEmpty()) << foreign.join(u'\n').toStdString();
}

TEST_F(CircuitPage, TheHeatMeterPressureLossWaitsForTheCalculatedFlowAndShowsIt)
{
    TModelVirCircuit* c = AddCircuit();
    // The single-loss mode is on from the start, so a locked field can only be due to the missing
    // flow.
    c->IsSEBEinmalig = true;
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    auto* loss = Find<QLineEdit>(Page.get(), "nedZusDrVerl");
    auto* flow = Find<QLineEdit>(Page.get(), "nedVolum");
    auto* hint = Find<QLabel>(Page.get(), "lblVolumHinweis");
    EXPECT_EQ(Find<QLabel>(Page.get(), "lblVolum")->text(), environment::GetText(6214));
    EXPECT_EQ(hint->text(), environment::GetText(6283));
    // Not yet calculated: the hint shows and the pressure loss is locked even in "once" mode.
    EXPECT_TRUE(hint->isVisible());
    EXPECT_FALSE(loss->isEnabled());
    EXPECT_FALSE(flow->isEnabled());
    Picture(Page.get(), QStringLiteral("circuit_fittings_uncalculated"));

    // The flow is shown a thousand times as large and without decimals: 0.7504 becomes 750.
    c->Volumenstrom = 0.7504;
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_TRUE(loss->isEnabled());
    EXPECT_FALSE(flow->isEnabled()) << "the flow is never typed";
    EXPECT_EQ(flow->text(), QStringLiteral("750")) << "l/h, whole litres";
    // Whole millibars, at most five digits.
    Type(loss, QStringLiteral("1234567"));
    // The field may show a group point, so points are taken out and the digits alone are compared.
    // Of the seven digits typed the first five stay.
    EXPECT_EQ(loss->text().remove(QLatin1Char('.')), QStringLiteral("12345"));
    EXPECT_EQ(c->ZusDrVerl, 12345.0);
    EXPECT_EQ(Installation(c, "ZusDrVerl").toDouble(), 12345.0);
    // Typing the loss also records the flow it refers to, in the rounded form the user sees: 0.75
    // and not 0.7504.
    EXPECT_EQ(c->HeatMeterVolumeFlow, 0.75);
    Type(loss, QStringLiteral("45,6"));
    EXPECT_EQ(c->ZusDrVerl, 45.0) << "no decimals: the comma is refused, and the digit after it with it";
    Picture(Page.get(), QStringLiteral("circuit_fittings_once"));
}

// A failed run leaves its attempt's flow in the circuit: the fittings page shows it as it shows a
// flow never calculated, with the hint and no number, and takes no first pressure loss for it.
TEST_F(CircuitPage, AFailedRunsFlowIsNoFlowTheHeatMeterLossRefersTo)
{
    struct Case {
        const char* Name;
        bool Failed;
        const char* Flow;
    };
    // The two cases differ in the outcome only. The same flow of 0.347 is shown as 347 after a
    // good run and not at all after a failed one.
    for (const Case& k : {Case{"calculated", false, "347"}, Case{"failed", true, ""}}) {
        TModelVirCircuit* c = AddCircuit();
        c->IsSEBEinmalig = true;
        ASSERT_TRUE(c->Save(false));
        // Both flows hold the same number, so the page cannot tell the failed run by the flow and
        // has to go by the kept outcome.
        c->Volumenstrom = 0.347;
        c->HeatMeterVolumeFlow = 0.347;
        if (k.Failed) {
            // The error state counts for the page once it is kept as the outcome, so the order is
            // state first, then KeepCalculationOutcome.
            c->State = calc::stError;
            c->KeepCalculationOutcome();
        }
        Page->ShowCircuit(c);
        Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
        auto* flow = Find<QLineEdit>(Page.get(), "nedVolum");
        auto* loss = Find<QLineEdit>(Page.get(), "nedZusDrVerl");
        EXPECT_EQ(flow->text(), QString::fromLatin1(k.Flow)) << k.Name;
        EXPECT_EQ(Find<QLabel>(Page.get(), "lblVolumHinweis")->isVisible(), k.Failed) << k.Name;
        EXPECT_EQ(loss->isEnabled(), !k.Failed) << k.Name;
        if (k.Failed)
            Picture(Page.get(), QStringLiteral("circuit_fittings_failed"));
    }
}

// A stored heat meter loss the pump cannot overcome fails the run that would give the flow: without
// a flow, never calculated or failed, the stored loss still takes a correction, kept through an
// emptied field, and the hint says so; the flow field stays empty.
TEST_F(CircuitPage, AStoredHeatMeterLossCanBeCorrectedWithoutACalculatedFlow)
{
    struct Case {
        const char* Name;
        double Flow;
        bool Failed;
    };
    for (const Case& k : {Case{"never calculated", 0.0, false}, Case{"failed", 0.347, true}}) {
        SCOPED_TRACE(k.Name);
        TModelVirCircuit* c = AddCircuit();
        c->IsSEBEinmalig = true;
        // The stored loss makes the difference to a circuit without one, whose field stays locked
        // as long as there is no flow.
        c->ZusDrVerl = 800.0;
        ASSERT_TRUE(c->Save(false));
        c->Volumenstrom = k.Flow;
        if (k.Failed) {
            c->State = calc::stError;
            c->KeepCalculationOutcome();
        }
        Page->ShowCircuit(c);
        Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
        auto* loss = Find<QLineEdit>(Page.get(), "nedZusDrVerl");
        auto* flow = Find<QLineEdit>(Page.get(), "nedVolum");
        auto* hint = Find<QLabel>(Page.get(), "lblVolumHinweis");
        // Without this the user would be stuck: the run fails because of the loss, and the loss
        // would wait for a run that succeeds.
        EXPECT_TRUE(loss->isEnabled());
        EXPECT_FALSE(loss->isReadOnly());
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), environment::GetText(6285));
        if (k.Failed)
            Picture(Page.get(), QStringLiteral("circuit_fittings_stored_loss_failed"));

        // Emptied on the way to the new value, with the page shown again meanwhile (a command's end).
        QTest::mouseClick(loss, Qt::LeftButton);
        QTest::keyClick(loss, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(loss, Qt::Key_Backspace);
        // The refresh meets an empty field. It must neither lock the field nor write the stored
        // 800 back into it, or the keys that follow would join on to the old digits.
        Page->ShowCalculatedNumbers();
        QTest::keyClicks(loss, QStringLiteral("80"));
        QTest::keyClick(loss, Qt::Key_Tab);
        // The loss is the corrected 80 in memory and in the file, although no flow was ever there
        // to go with it.
        EXPECT_EQ(c->ZusDrVerl, 80.0);
        EXPECT_EQ(Installation(c, "ZusDrVerl").toDouble(), 80.0);
        EXPECT_EQ(flow->text(), QString()) << "no flow the loss could refer to";
        EXPECT_TRUE(hint->isVisible());
    }
}

// A calculated circuit's strand is changed on the first sub-page; on the fittings page then, the
// run's flow stands beside the word that it is out of date, not as the current flow.
TEST_F(CircuitPage, AnEditSinceTheRunSaysTheFlowOnTheFittingsPageIsOutOfDate)
{
    TModelVirCircuit* c = AddCircuit();
    c->IsSEBEinmalig = true;
    c->MaxLaenge = 300;
    ASSERT_TRUE(c->Save(false));
    // Takes the place of a successful run: flow and state are set first and then kept as the
    // outcome that later edits are compared with.
    c->Volumenstrom = 0.156;
    c->State = calc::stOk;
    c->KeepCalculationOutcome();
    Page->ShowCircuit(c);
    QTabBar* tabs = Page->pcHeizkreis->tabBar();
    // Changes the page by a click on the middle of its tab, the way the user gets from the length
    // to the fittings, and not by a call that sets the page.
    const auto clickTab = [tabs](QWidget* page, QTabWidget* control) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(control->indexOf(page)).center());
    };
    auto* flow = Find<QLineEdit>(Page.get(), "nedVolum");
    auto* hint = Find<QLabel>(Page.get(), "lblVolumHinweis");
    clickTab(Page->TabSheet3, Page->pcHeizkreis);
    ASSERT_EQ(Page->pcHeizkreis->currentWidget(), Page->TabSheet3);
    EXPECT_EQ(flow->text(), QStringLiteral("156"));
    EXPECT_FALSE(hint->isVisible()) << "the run's flow is current";

    clickTab(Page->TabSheet1, Page->pcHeizkreis);
    Type(Find<QLineEdit>(Page.get(), "EditMaxLength"), QStringLiteral("40"));
    // Makes sure that the edit was noticed at all, so that a failure below points to the page and
    // not to the circuit.
    ASSERT_TRUE(c->EditedSinceCalculation());
    clickTab(Page->TabSheet3, Page->pcHeizkreis);
    EXPECT_EQ(flow->text(), QStringLiteral("156")) << "the flow the typed loss refers to stays legible";
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), environment::GetText(6284));
    Picture(Page.get(), QStringLiteral("circuit_fittings_out_of_date"));

    // A run of whatever command makes the flow current again once the page hears of it.
    c->Volumenstrom = 0.2;
    // Keeping the outcome again ends the out-of-date state. The page learns of it through
    // ShowCalculatedNumbers alone; the circuit is not shown anew.
    c->KeepCalculationOutcome();
    Page->ShowCalculatedNumbers();
    EXPECT_EQ(flow->text(), QStringLiteral("200"));
    EXPECT_FALSE(hint->isVisible());
}

// Besides the radio buttons, the picture and the label next to each mode can be clicked. The flow
// is set, so the loss field depends on the mode alone.
TEST_F(CircuitPage, ThePicturesAndLabelsOfTheHeatMeterModesChooseTheMode)
{
    TModelVirCircuit* c = AddCircuit();
    c->IsSEBEinmalig = false;
    ASSERT_TRUE(c->Save(false));
    c->Volumenstrom = 0.5;
    Page->ShowCircuit(c);
    Page->pcHeizkreis->setCurrentWidget(Page->TabSheet3);
    EXPECT_EQ(Find<QLabel>(Page.get(), "lblEinmal")->text(), environment::GetText(5778));
    EXPECT_EQ(Find<QLabel>(Page.get(), "lblEinzel")->text(), environment::GetText(5779));
    EXPECT_EQ(Find<QLabel>(Page.get(), "lblSondereinb")->text(), environment::GetText(6023));
    for (const char* name : {"imgSEBeinmalig", "imgSEBeinzeln", "imgOhneWMZ"}) {
        auto* picture = Find<QLabel>(Page.get(), name);
        EXPECT_FALSE(picture->pixmap().isNull()) << name << ": drawn at build time";
        EXPECT_TRUE(picture->isVisible()) << name;
    }
    auto* grid = Find<QTableWidget>(Page.get(), "dbGridSondereinbauten");
    // The colour of the locked grid. Used for background and text alike, it makes the rows
    // disappear without removing them.
    const QColor grey(0xE8, 0xE8, 0xDC);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_NE(grid->palette().color(QPalette::Base), grey);

    // The click lands on a plain label; the radio button must follow it, and the mode must be
    // stored as if the button itself had been clicked.
    QTest::mouseClick(Find<QLabel>(Page.get(), "imgSEBeinmalig"), Qt::LeftButton);
    EXPECT_TRUE(c->IsSEBEinmalig);
    EXPECT_NE(Installation(c, "IsSEBEinmalig").toInt(), 0);
    EXPECT_TRUE(Find<QRadioButton>(Page.get(), "rbEinmal")->isChecked());
    // Once: the meters' grid is greyed out, rows and text alike, and cannot get rows.
    EXPECT_FALSE(grid->isEnabled());
    EXPECT_EQ(grid->palette().color(QPalette::Disabled, QPalette::Base), grey);
    EXPECT_EQ(grid->palette().color(QPalette::Disabled, QPalette::Text), grey);
    EXPECT_FALSE(Find<QPushButton>(Page.get(), "xbtnNewSEB")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>(Page.get(), "xbtnDelSEB")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(Page.get(), "nedZusDrVerl")->isEnabled());
    Picture(Page.get(), QStringLiteral("circuit_fittings_mode_once"));

    // The list mode is reached twice, first by its label and then by its picture, with a return to
    // the single loss in between so that each click has something to change.
    QTest::mouseClick(Find<QLabel>(Page.get(), "lblEinzel"), Qt::LeftButton);
    EXPECT_FALSE(c->IsSEBEinmalig);
    QTest::mouseClick(Find<QLabel>(Page.get(), "imgSEBeinmalig"), Qt::LeftButton);
    QTest::mouseClick(Find<QLabel>(Page.get(), "imgSEBeinzeln"), Qt::LeftButton);
    EXPECT_FALSE(c->IsSEBEinmalig);
    EXPECT_EQ(Installation(c, "IsSEBEinmalig").toInt(), 0);
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(grid->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::white));
    EXPECT_FALSE(Find<QLineEdit>(Page.get(), "nedZusDrVerl")->isEnabled());
    // In list mode the flow is drawn in the same grey as the locked grid's rows, and it stays
    // disabled as in the other mode.
    EXPECT_EQ(Find<QLineEdit>(Page.get(), "nedVolum")->palette().color(QPalette::Disabled, QPalette::Text), grey);
}

TEST_F(CircuitPage, TheCircuitTypePicturesAreShown)
{
    Page->ShowCircuit(AddCircuit());
    for (const char* name : {"ImgTyp1", "imgTyp2", "imgTyp3"}) {
        // The fixture points the images folder at the pictures drawn by the build, so an empty
        // pixmap means that one was not drawn or not found under its name.
        auto* picture = Find<QLabel>(Page.get(), name);
        EXPECT_FALSE(picture->pixmap().isNull()) << name;
        EXPECT_TRUE(picture->isVisible()) << name;
    }
    Picture(Page.get(), QStringLiteral("circuit_types"));
}

TEST_F(CircuitPage, TheCurveGridTakesItsTitlesFromTheTextsAndACataloguePumpShowsItsChartOnly)
{
    TModelVirCircuit* c = AddCircuit();
    c->IsPumpControlled = false;
    c->IsProduced = false;
    c->CountSteps = 3;
    ASSERT_TRUE(c->Save(false));
    Page->ShowCircuit(c);
    Page->SetActivePage(Page->tabKennlinie);
    auto* grid = Find<QTableWidget>(Page.get(), "dbGrKenn");
    auto* label = Find<controls::TFormatLabelQD>(Page.get(), "lblKennl");
    // Collects the titles of the head columns; column 0 is the flow and is left out.
    const auto titles = [grid] {
        QStringList t;
        for (int i = 1; i < grid->columnCount(); ++i)
            t << grid->horizontalHeaderItem(i)->text();
        return t;
    };
    EXPECT_EQ(titles(),
              (QStringList{environment::GetText(5782), environment::GetText(5783), environment::GetText(6197)}));
    EXPECT_EQ(label->Caption(), environment::GetText(5776));
    EXPECT_TRUE(Find<QWidget>(Page.get(), "pnlUnten")->isVisible());
    EXPECT_TRUE(Find<QWidget>(Page.get(), "Splitter1")->isVisible());

    // Changed in memory only. Showing the circuit again has to rebuild the columns from the
    // object, now eight of them, with titles whose text numbers do not run on without a break.
    c->CountSteps = 8;
    Page->ShowCircuit(c);
    Page->SetActivePage(Page->tabKennlinie);
    EXPECT_EQ(titles(),
              (QStringList{environment::GetText(5782), environment::GetText(5783), environment::GetText(6197),
                            environment::GetText(6198), environment::GetText(6199), environment::GetText(6200),
                            environment::GetText(6201), environment::GetText(6202)}));

    // A controlled pump has two columns after the flow whatever its stage count, which is still 8
    // here, and the label above the grid changes too.
    c->IsPumpControlled = true;
    Page->ShowCircuit(c);
    Page->SetActivePage(Page->tabKennlinie);
    EXPECT_EQ(titles(), (QStringList{environment::GetText(5780), environment::GetText(5781)}));
    EXPECT_EQ(label->Caption(), environment::GetText(5786));
    EXPECT_FALSE(Find<QPushButton>(Page.get(), "btnSort")->isVisible());
    Picture(Page.get(), QStringLiteral("circuit_curve_controlled"));

    // The points of a catalogue pump are not edited, so the part with the grid and its splitter
    // goes and the chart stays.
    c->IsProduced = true;
    Page->ShowCircuit(c);
    Page->SetActivePage(Page->tabKennlinie);
    EXPECT_FALSE(Find<QWidget>(Page.get(), "pnlUnten")->isVisible());
    EXPECT_FALSE(Find<QWidget>(Page.get(), "Splitter1")->isVisible());
    EXPECT_TRUE(Find<QWidget>(Page.get(), "chartDia")->isVisible());
    Picture(Page.get(), QStringLiteral("circuit_curve_catalogue"));
}

// A circuit deleted while the page holds it (another page in front): a rename elsewhere refreshes
// the page's header, which drops the circuit instead of reading it.
TEST_F(CircuitPage, ACircuitDeletedWhileThePageHoldsItIsDroppedOnARefresh)
{
    TModelVirCircuit* kept = AddCircuit();
    TModelVirCircuit* c = AddCircuit();
    Page->ShowCircuit(c);
    ASSERT_EQ(Page->Circuit(), c);
    // Keeps the bare address for a comparison after the object is gone; it is never read through.
    const void* deleted = c;
    ASSERT_TRUE(c->Delete());
    // The other circuit stays in the project's list, so the page has to miss exactly the deleted
    // one and does not merely face an empty list.
    ASSERT_GE(Project->Circuits.IndexOf(kept), 0);
    // The page still holds the old pointer at this moment, so it must find out that the circuit is
    // gone before it asks for its name.
    Page->RefreshSubtitle();
    EXPECT_NE(static_cast<const void*>(Page->Circuit()), deleted);
    EXPECT_EQ(Page->Circuit(), nullptr);
}

} // namespace
