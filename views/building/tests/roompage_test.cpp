/*
 * Drives the room page with clicks and key presses and then compares the room object, its stored
 * columns in table Raum, and what the fields, headers and tree show. A test opens a house, clicks
 * the room's tree node so that the form puts the room on its page, and then types or clicks there.
 * Values the page must meet on its first showing are written by SQL in a callback given to the
 * opening step. Values set on the object later need another ShowRoom call before the fields
 * reflect them. Where focus matters the window is activated first, because a widget has keyboard
 * focus just while its window is active.
 */
#include "Pictures.h"
#include "BuildingViewsTestSupport.h"

#include "NumEdit.h"
#include "ToolsQN.h"
#include "DbEditQD.h"
#include "FarbPanel.h"
#include "modBuilding.h"
#include "modVirRoomType.h"

#include <QLabel>
#include <QSqlQuery>

#include <tuple>

using namespace buildingtest;
using calc::TModelVirRoom;
using controls::TNumEdit;

namespace {

// Adds to the shared fixture the two gestures these tests repeat: bringing the first room onto its
// page, and renaming a node through the tree's own editor. The room pointer handed out stays owned
// by the project, so it must not be read once the room is deleted.
class RoomPageTest : public TBuildingViewsFixture {
protected:
    // Shows the first room as a click on its tree node does.
    TModelVirRoom* ShowFirstRoom(std::function<void(const QSqlDatabase&)> prepare = {})
    {
        // Two entries give the house a second room, RoomAt(1), which several tests need as a place
        // to go to and come back from.
        OpenHouse({0, 0}, prepare);
        TModelVirRoom* room = RoomAt(0);
        // Going through the tree rather than calling ShowRoom keeps the selected node and the
        // shown page in step, as later commands and renames act on the node.
        ClickNode(Form->TreeFrame()->FindNode(room));
        EXPECT_EQ(RoomPage()->Room(), room);
        return room;
    }
    /// Renames the node as the user does: F2 on it, the new name typed, Return.
    void RenameInTree(QTreeWidgetItem* node, const QString& name)
    {
        // The node must be a TTreeNode, since the cast below is unchecked. It is clicked first, so
        // the page belonging to it is the one shown while the name changes.
        mainwindow::TTFraTreeView1* tree = Form->TreeFrame();
        ClickNode(node);
        tree->EditNode(static_cast<mainwindow::TTreeNode*>(node));
        QLineEdit* editor = nullptr;
        for (QLineEdit* e : tree->TreeView1()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editor = e; // the editor just opened, not one of an earlier rename
        // Inside a helper this assertion returns from the helper alone. The calling test runs on,
        // but the failure is recorded.
        ASSERT_NE(editor, nullptr);
        // With the old text selected, the first key typed replaces it; otherwise the new name
        // would be added to the old one.
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the view commits the editor's text by a queued call
        // Qt does not deliver deferred deletions in a plain processEvents call, so they are sent
        // by hand. The closed editor is then gone before a second rename searches for line edits.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(RoomPageTest, TypedNameIsStoredAtOnceAndRenamesTheTreeNodeWithinTheColumnWidth)
{
    // The name is checked in the stored column as well as in the tree, so a change that reached
    // the page or the object alone would fail the test.
    TModelVirRoom* room = ShowFirstRoom();
    QLineEdit* name = Find<QLineEdit>(RoomPage(), "editRaumbezeichnung");
    EXPECT_EQ(name->maxLength(), 255); // Raum.KurzBezeichnung is VARCHAR(255)
    TypeInto(name, QStringLiteral("Küche"));
    EXPECT_EQ(RoomColumn(room, QStringLiteral("KurzBezeichnung")).toString(), QStringLiteral("Küche"));
    EXPECT_EQ(Form->TreeFrame()->FindNode(room)->text(0), QStringLiteral("Küche"));
}

// A long name shows its start in the field whenever the field is not being edited: on showing the
// room and after Tab has gone through it (the end alone does not tell which room it is).
TEST_F(RoomPageTest, ALongNameShowsItsStartWhileTheFieldIsNotBeingEdited)
{
    TModelVirRoom* room = ShowFirstRoom();
    // The name is set on the object behind the page's back, so ShowRoom has to be called again to
    // bring it into the field.
    room->Name = QStringLiteral("Wohnzimmer mit offener Kueche und Essplatz am grossen Suedfenster");
    RoomPage()->ShowRoom(room);
    QLineEdit* name = Find<QLineEdit>(RoomPage(), "editRaumbezeichnung");
    // If the whole name fitted, the cursor position would say nothing about scrolling, so a wider
    // field or a smaller font stops the test here.
    ASSERT_GT(name->fontMetrics().horizontalAdvance(room->Name), name->width()) << "the case needs a name the field cannot show whole";
    EXPECT_FALSE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), 0) << "shown scrolled to its end";
    name->window()->activateWindow();
    QApplication::setActiveWindow(name->window());
    // Focus gained by Tab makes a Qt line edit select its text, which puts the cursor at the end.
    // The later check for position 0 therefore proves that leaving the field moved it back.
    name->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(name->text(), room->Name);
    QTest::keyClick(name, Qt::Key_Tab);
    ASSERT_FALSE(name->hasFocus());
    EXPECT_EQ(name->cursorPosition(), 0) << "left scrolled to its end";
    EXPECT_EQ(name->text(), room->Name);
}

// A project file that refuses writes: the name and the numbers typed go back to what the file
// holds once each refused key is handled, and the user is told.
TEST_F(RoomPageTest, ARefusedWriteLeavesTheFieldShowingWhatIsStored)
{
    TModelVirRoom* room = ShowFirstRoom();
    // SQLite's query_only setting belongs to one connection, so it has to be set on the project's
    // own. Reading still works under it, which lets RoomColumn fetch the stored value during the
    // test.
    QSqlQuery refuse(calc::CurrentProject()->Database());
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 1")));
    // Each entry holds the field's object name, its column in Raum and the text to type. One is a
    // plain text field and two are number fields, which is why the comparison below has two
    // branches.
    const std::tuple<const char*, const char*, const char*> fields[] = {
        {"editRaumbezeichnung", "KurzBezeichnung", "Küche"}, {"EditBaseArea", "GrundFlaeche", "25"}, {"EditHeigth", "RaumHoehe", "3"}};
    for (const auto& [name, column, typed] : fields) {
        SCOPED_TRACE(name);
        // Messages of the previous field are dropped, so each field has to report its own refusal.
        Dialogs.Requests.clear();
        QLineEdit* edit = Find<QLineEdit>(RoomPage(), name);
        // Read before typing, this is the value that both the column and the field must still have
        // afterwards.
        const QVariant stored = RoomColumn(room, QLatin1String(column));
        TypeInto(edit, QString::fromUtf8(typed));
        QCoreApplication::processEvents();
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the refusal is told";
        EXPECT_EQ(RoomColumn(room, QLatin1String(column)), stored);
        // A number field formats its value, so its text may differ from the stored number's plain
        // text, such as 1234,50 for 1234.5. It is therefore compared as a number, and a text that
        // yields no number counts as 0.
        if (qobject_cast<TNumEdit*>(edit))
            EXPECT_DOUBLE_EQ(environment::TypedNumber(edit->text()).value_or(0.0), stored.toDouble()) << edit->text().toStdString();
        else
            EXPECT_EQ(edit->text(), stored.toString());
    }
    // The tree must not keep the refused name either: its node has to agree with the stored
    // column.
    EXPECT_EQ(Form->TreeFrame()->FindNode(room)->text(0), RoomColumn(room, QStringLiteral("KurzBezeichnung")).toString());
    // Writing is allowed again before the fixture takes the project down.
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 0")));
}

TEST_F(RoomPageTest, HeadersFollowANameChangedOnThePageOrInTheTree)
{
    TModelVirRoom* room = ShowFirstRoom();
    // The label is fetched once and read after both renames, so the page has to update this same
    // label in place.
    auto* header = Find<QLabel>(RoomPage(), "lbSubTitle");
    TypeInto(Find<QLineEdit>(RoomPage(), "editRaumbezeichnung"), QStringLiteral("Küche"));
    EXPECT_EQ(header->text(), QStringLiteral("Raum \"Küche\":"));

    // Renamed in the tree while its page shows it: the page's header, and so the element page's.
    RenameInTree(Form->TreeFrame()->FindNode(room), QStringLiteral("Bad"));
    EXPECT_EQ(room->Name, QStringLiteral("Bad"));
    EXPECT_EQ(header->text(), QStringLiteral("Raum \"Bad\":"));

    // The same rule is checked one level up, where a building's new name must reach both the
    // object and the header of the building page.
    auto* building = calc::CurrentProject()->Buildings.Item<calc::TModelVirBuilding>(0);
    RenameInTree(Form->TreeFrame()->FindNode(building), QStringLiteral("Haus Nord"));
    EXPECT_EQ(building->Name, QStringLiteral("Haus Nord"));
    EXPECT_EQ(Find<QLabel>(BuildingPage(), "lbSubTitle")->text(), QStringLiteral("Gebäude \"Haus Nord\":"));

    // The root node stands for the project, so renaming it has to change the project page's
    // header.
    RenameInTree(Form->TreeFrame()->RootNode(), QStringLiteral("Sanierung 2026"));
    EXPECT_EQ(Find<QLabel>(ProjectPage(), "lbSubTitle")->text(), QStringLiteral("Projekt \"Sanierung 2026\":"));
}

TEST_F(RoomPageTest, VolumeSwitchesBetweenTheSmallAndLargeTypeOfThePair)
{
    struct TCase {
        int Type;
        // Typed text with a decimal comma, not a number, because the case has to pass through the
        // field's own parsing.
        const char* Volume;
        int Expected;
    };
    // The limit is 20 and belongs to the small type: 20,5 turns 1012 into 1013, exactly 20 keeps
    // 1012 or turns 1013 back, and 20,01 keeps 1013. Type 1001 is not part of the pair and stays
    // as it is even at 30.
    const TCase cases[] = {{1012, "20,5", 1013}, {1012, "20", 1012}, {1013, "20", 1012}, {1013, "20,01", 1013}, {1001, "30", 1001}};
    TModelVirRoom* room = ShowFirstRoom();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Volume);
        // A room that is not cubic takes its volume as typed.
        room->Raumart = c.Type;
        // Type and flag are set, saved and shown afresh in each round, so a case starts from its
        // own type and not from the result of the case before.
        room->IstUeberallGleichHoch = false;
        ASSERT_TRUE(room->Save(false));
        RoomPage()->ShowRoom(room);
        TNumEdit* volume = Find<TNumEdit>(RoomPage(), "EditVolume");
        // A cubic room has a read-only volume field, and typing into that would leave the type
        // untouched for the wrong reason.
        ASSERT_FALSE(volume->isReadOnly());
        TypeInto(volume, QString::fromLatin1(c.Volume));
        EXPECT_EQ(room->Raumart, c.Expected);
        EXPECT_EQ(RoomColumn(room, QStringLiteral("Raumart")).toInt(), c.Expected);
    }
}

TEST_F(RoomPageTest, CubicRoomVolumeFollowsAreaTimesHeightAndCannotBeTyped)
{
    TModelVirRoom* room = ShowFirstRoom();
    QCheckBox* cubic = Find<QCheckBox>(RoomPage(), "CheckBoxIsCubic");
    // The box is clicked only when it is not ticked yet; a click on a ticked box would make the
    // room not cubic.
    if (!cubic->isChecked())
        ClickCheckBox(cubic);
    TypeInto(Find<TNumEdit>(RoomPage(), "EditBaseArea"), QStringLiteral("12,5"));
    TypeInto(Find<TNumEdit>(RoomPage(), "EditHeigth"), QStringLiteral("2,4"));
    TNumEdit* volume = Find<TNumEdit>(RoomPage(), "EditVolume");
    EXPECT_TRUE(volume->isReadOnly());
    EXPECT_FALSE(volume->isEnabled());
    EXPECT_DOUBLE_EQ(room->Volumen, 30.0); // 12.5 m2 x 2.4 m
    EXPECT_DOUBLE_EQ(RoomColumn(room, QStringLiteral("Volumen")).toDouble(), 30.0);
    EXPECT_DOUBLE_EQ(RoomColumn(room, QStringLiteral("GrundFlaeche")).toDouble(), 12.5);

    // Not cubic: the volume is typed and the height has no say.
    ClickCheckBox(cubic);
    // The same box is now unticked, which swaps the roles of the fields: the volume opens for
    // typing and the height closes.
    EXPECT_FALSE(volume->isReadOnly());
    EXPECT_FALSE(Find<TNumEdit>(RoomPage(), "EditHeigth")->isEnabled());
    EXPECT_EQ(RoomColumn(room, QStringLiteral("IstUeberallGleichHoch")).toInt(), 0);
}

TEST_F(RoomPageTest, ManualHeatLoadHidesTheElementTabAndRemovesTheElementListNode)
{
    TModelVirRoom* room = ShowFirstRoom();
    mainwindow::TTreeNode* roomNode = Form->TreeFrame()->FindNode(room);
    // Counts the element list nodes directly below the room node. It walks the children anew on
    // each call, since the node is removed and created again during the test and a kept pointer
    // would go stale.
    auto elementNodes = [&] {
        int n = 0;
        for (int i = 0; i < roomNode->childCount(); ++i)
            n += mainwindow::TreeNodeObject(roomNode->child(i)).As<mainwindow::TTreeItemBauteil>() ? 1 : 0;
        return n;
    };
    // The later counts of 0 and 1 mean something only if the node is there at the start.
    ASSERT_EQ(elementNodes(), 1);
    QCheckBox* manual = Find<QCheckBox>(RoomPage(), "CheckBoxManualInput");
    ClickCheckBox(manual);
    EXPECT_TRUE(room->ManuelleEingabeHL);
    EXPECT_FALSE(Form->tabBegrFlaechen->TabVisible());
    EXPECT_TRUE(Form->ManualHeatLoad);
    EXPECT_EQ(elementNodes(), 0);
    TNumEdit* load = Find<TNumEdit>(RoomPage(), "EditHeatLoad");
    EXPECT_TRUE(load->text().isEmpty()); // 0 with blank-when-zero
    // A manual load of 0 counts as missing input and holds up the step to the next page; once 1250
    // is typed the same question is answered with false.
    EXPECT_TRUE(Form->Page(mainwindow::TPageSlot::Room)->MissingInputBeforeNext());

    TypeInto(load, QStringLiteral("1250"));
    EXPECT_DOUBLE_EQ(RoomColumn(room, QStringLiteral("NormHeizlast")).toDouble(), 1250.0);
    // A ticked flag is stored as -1, not 1, so SQL that looks for 1 would miss it.
    EXPECT_EQ(RoomColumn(room, QStringLiteral("manuelleEingabeHL")).toInt(), -1);
    EXPECT_FALSE(Form->Page(mainwindow::TPageSlot::Room)->MissingInputBeforeNext());

    // Unticking gives up the typed 1250: the calculated load takes its place in the object and in
    // the column, and the element tab and node return.
    ClickCheckBox(manual);
    EXPECT_TRUE(Form->tabBegrFlaechen->TabVisible());
    EXPECT_EQ(elementNodes(), 1);
    EXPECT_DOUBLE_EQ(room->NormHeizlast, room->CalcHeatLoad());
    EXPECT_DOUBLE_EQ(RoomColumn(room, QStringLiteral("NormHeizlast")).toDouble(), room->CalcHeatLoad());
}

TEST_F(RoomPageTest, StoreyButtonsStayBetweenCellarAndAttic)
{
    TModelVirRoom* room = ShowFirstRoom();
    auto* plus = Find<controls::TSpeedButtonQD>(RoomPage(), "SBtnPlus");
    auto* minus = Find<controls::TSpeedButtonQD>(RoomPage(), "SBtnMinus");
    QLineEdit* storey = Find<QLineEdit>(RoomPage(), "StoreyEdit");
    // The steps run up to DG and down to KG, and each end is clicked once more: the second plus at
    // DG and the second minus at KG must change nothing.
    const std::pair<QWidget*, const char*> steps[] = {{plus, "OG"}, {plus, "DG"}, {plus, "DG"}, {minus, "OG"},
                                                      {minus, "EG"}, {minus, "KG"}, {minus, "KG"}};
    for (const auto& [button, expected] : steps) {
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(storey->text(), QLatin1String(expected));
    }
    // After the last click the lowest storey is stored twice over, as number -1 and as the text
    // KG, and the two have to agree.
    EXPECT_EQ(room->GeschossNr, -1);
    EXPECT_EQ(RoomColumn(room, QStringLiteral("GeschossNr")).toInt(), -1);
    EXPECT_EQ(RoomColumn(room, QStringLiteral("Geschoss")).toString(), QStringLiteral("KG"));
    EXPECT_EQ(storey->maxLength(), 5);
}

TEST_F(RoomPageTest, UserDefinedTypeStartsAtTwentyDegreesAndHalfAnAirChangeBothEditable)
{
    TModelVirRoom* room = ShowFirstRoom();
    QComboBox* box = Find<QComboBox>(RoomPage(), "ComboBoxRoomType");
    TNumEdit* temp = Find<TNumEdit>(RoomPage(), "EditTemp");
    TNumEdit* rate = Find<TNumEdit>(RoomPage(), "EditLWR");
    // The entry is looked up by its type number, so the test does not depend on the order or the
    // wording of the list.
    const int bath = box->findData(1021);
    ASSERT_GE(bath, 0);
    box->setCurrentIndex(bath);
    // Setting the index from code does not emit activated, so the signal is sent by hand to make
    // the page treat this as a choice.
    emit box->activated(bath); // a user's choice
    EXPECT_EQ(room->NormInnenTemperatur, 24);
    EXPECT_TRUE(temp->isReadOnly());
    EXPECT_EQ(RoomColumn(room, QStringLiteral("Raumart")).toInt(), 1021);

    // Choosing the bath first matters: its 24 degrees differ from the 20 expected now, so the
    // starting value is seen to be set and not just left over.
    const int user = box->findData(calc::rtUserDefined);
    ASSERT_GE(user, 0);
    box->setCurrentIndex(user);
    emit box->activated(user);
    EXPECT_EQ(room->NormInnenTemperatur, 20);
    EXPECT_DOUBLE_EQ(room->LuftdurchlaessigkeitswertN50, 0.5);
    EXPECT_FALSE(temp->isReadOnly());
    EXPECT_FALSE(rate->isReadOnly());
    // A temperature typed for the user-defined type must reach the column, not merely be accepted
    // by the field.
    TypeInto(temp, QStringLiteral("22"));
    EXPECT_EQ(RoomColumn(room, QStringLiteral("NormInnenTemperatur")).toInt(), 22);
}

// The room type is chosen with the mouse or the arrow keys; typed characters are dropped and Tab
// moves on. A type that makes an unheated room heated leaves a computed heat load closed to typing.
TEST_F(RoomPageTest, TheRoomTypeTakesArrowsAndTabButNoTypingAndAComputedLoadStaysClosed)
{
    TModelVirRoom* room = ShowFirstRoom();
    QComboBox* box = Find<QComboBox>(RoomPage(), "ComboBoxRoomType");
    TNumEdit* load = Find<TNumEdit>(RoomPage(), "EditHeatLoad");
    const int before = 0;
    ASSERT_GT(box->count(), 2);
    box->setCurrentIndex(before);
    emit box->activated(before); // a heated type, chosen
    box->window()->activateWindow();
    // Key presses and the focus checks below depend on an active window, so the test stops here if
    // the window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));

    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("xy"));
    EXPECT_EQ(box->currentIndex(), before) << "typing chooses nothing";
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("editRaumbezeichnung"))
        << "on to the name: the type's temperature and air change are not typed";

    // The click switches heating off, and the assertion after it confirms that the room was heated
    // until then. With manual input off as well, the load is a computed one.
    ClickCheckBox(Find<QCheckBox>(RoomPage(), "CheckBoxIsHeated"));
    ASSERT_FALSE(room->Beheizt);
    ASSERT_FALSE(room->ManuelleEingabeHL);
    box->setFocus();
    // The arrow key moves one entry down and counts as a user's choice, so type, stored column and
    // heating must all follow without any signal sent by hand.
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->currentIndex(), before + 1);
    const int chosen = box->itemData(before + 1).toInt();
    EXPECT_EQ(room->Raumart, chosen);
    EXPECT_EQ(RoomColumn(room, QStringLiteral("Raumart")).toInt(), chosen);
    EXPECT_TRUE(room->Beheizt) << "the heated type heats the room";
    EXPECT_TRUE(load->isReadOnly()) << "the computed load is not typed";
}

TEST_F(RoomPageTest, ShowingARoomShowsItsStoredHeatLoadAndWritesNothing)
{
    TModelVirRoom* room = ShowFirstRoom([](const QSqlDatabase& db) {
        // A stored load that differs from what the elements and the air give.
        QSqlQuery q(db);
        // There is no where clause, so both rooms get these values. The area 20 times the height
        // 2.5 is the stored volume 50, which leaves the load of 999 as the value that a
        // recalculation would change.
        q.exec(QStringLiteral("update Raum set Raumart = 1001, NormInnenTemperatur = 20, NormHeizlast = 999, "
                              "GrundFlaeche = 20, RaumHoehe = 2.5, Volumen = 50"));
    });
    auto* building = room->Building();
    ASSERT_NE(building, nullptr);
    // The mark is cleared first, so a value other than 0 at the end can come only from showing the
    // rooms.
    building->SetRecalcNeeded(0);
    // Leaving for the second room and coming back makes the page load the first room again after
    // the mark was cleared.
    RoomPage()->ShowRoom(RoomAt(1));
    RoomPage()->ShowRoom(room);
    EXPECT_DOUBLE_EQ(RoomColumn(room, QStringLiteral("NormHeizlast")).toDouble(), 999.0);
    EXPECT_DOUBLE_EQ(Find<TNumEdit>(RoomPage(), "EditHeatLoad")->Value(), 999.0);
    EXPECT_EQ(building->RecalcNeeded(), 0);
    EXPECT_EQ(RoomColumn(room, QStringLiteral("NormInnenTemperatur")).toInt(), 20);
}

// Clicking into a number field and tabbing out again, without typing, changes nothing: the room's
// row stays and the building is not marked for recalculation.
TEST_F(RoomPageTest, ClickingIntoTheNumberFieldsAndTabbingOutChangesNothing)
{
    TModelVirRoom* room = ShowFirstRoom([](const QSqlDatabase& db) {
        QSqlQuery q(db);
        // The numbers agree with each other, 1234.5 times 2.5 being 3086.25, so a change found
        // later comes from passing through the fields and not from correcting the row.
        q.exec(QStringLiteral("update Raum set Raumart = 99999, NormInnenTemperatur = 21, LuftdurchlaessigkeitswertN50 = 0.5, "
                              "GrundFlaeche = 1234.5, RaumHoehe = 2.5, Volumen = 3086.25, IstUeberallGleichHoch = -1, "
                              "ManuelleEingabeHL = 0"));
    });
    auto* building = room->Building();
    ASSERT_NE(building, nullptr);
    building->SetRecalcNeeded(0);
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    const QString sql = QStringLiteral("select Neuberechnen from Gebaeude where UUID = '%1'").arg(building->GetGuid().ToString());
    int visited = 0;
    for (const char* name : {"EditTemp", "EditLWR", "EditHeigth", "EditBaseArea", "EditVolume", "EditHeatLoad"}) {
        TNumEdit* edit = Find<TNumEdit>(RoomPage(), name);
        // A disabled field cannot take the focus and is passed over. The count of visited fields
        // below keeps the test from passing with too few of them tried.
        if (!edit->isEnabled())
            continue;
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus()) << name;
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_FALSE(edit->hasFocus()) << name;
        // Checked after each field and not just at the end, so that a failure names the field that
        // set the mark.
        EXPECT_EQ(building->RecalcNeeded(), 0) << name;
        ++visited;
    }
    EXPECT_GE(visited, 4);
    // The mark is also read from the file, since the object could say 0 while the row was already
    // changed.
    EXPECT_EQ(ReadBack(File, sql).toInt(), 0);
    EXPECT_DOUBLE_EQ(RoomColumn(room, QStringLiteral("GrundFlaeche")).toDouble(), 1234.5);
    // The shown text has two decimals and no thousands separator, so it differs from the stored
    // 1234.5; leaving the field must not take that difference for an edit.
    EXPECT_EQ(Find<TNumEdit>(RoomPage(), "EditBaseArea")->text(), QStringLiteral("1234,50"));
}

TEST_F(RoomPageTest, ShowingARoomCorrectsATemperatureThatDiffersFromItsStandardType)
{
    // The 18 degrees are in the row before the room is first shown. By the time ShowFirstRoom
    // returns, the page has already set 24 in the object, the row and the field.
    TModelVirRoom* room = ShowFirstRoom([](const QSqlDatabase& db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("update Raum set Raumart = 1021, NormInnenTemperatur = 18"));
    });
    EXPECT_EQ(room->NormInnenTemperatur, 24); // the bath's design temperature
    EXPECT_EQ(RoomColumn(room, QStringLiteral("NormInnenTemperatur")).toInt(), 24);
    EXPECT_EQ(Find<TNumEdit>(RoomPage(), "EditTemp")->GetAsInteger(), 24);
}

// A huge air-change rate once stored made every later look at the room end the program.
TEST_F(RoomPageTest, AStoredRateTheFieldCannotShowIsToldAndKeptAndATypedOneStaysWithinTheField)
{
    // The recorder has to exist before the room is shown, because the message comes during that
    // first showing.
    environment::TRecordingMessageDialogs dialogs;
    TModelVirRoom* room = ShowFirstRoom([](const QSqlDatabase& db) {
        QSqlQuery q(db);
        // Just the row with the smallest LfdNr gets the huge rate. The other room can then be
        // visited later without adding a message of its own.
        q.exec(QStringLiteral("update Raum set Raumart = 99999, NormInnenTemperatur = 20, LuftdurchlaessigkeitswertN50 = 999999999999.99 "
                              "where LfdNr = (select min(LfdNr) from Raum)"));
    });
    TNumEdit* rate = Find<TNumEdit>(RoomPage(), "EditLWR");
    EXPECT_EQ(rate->text(), QStringLiteral("99,99"));
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_TRUE(dialogs.Requests[0].Msg.contains(QStringLiteral("999.999.999.999,99"))) << dialogs.Requests[0].Msg.toStdString();
    // The field shows 99,99 but the row keeps its value: showing a room must not write the
    // shortened number back.
    EXPECT_DOUBLE_EQ(RoomColumn(room, QStringLiteral("LuftdurchlaessigkeitswertN50")).toDouble(), 999999999999.99);
    RoomPage()->ShowRoom(room); // shown again, as the mouse leaving the volume does: told once
    EXPECT_EQ(dialogs.Requests.size(), 1);

    // The digits beyond the places are refused, and the decimals typed after them with them.
    TypeInto(rate, QStringLiteral("999999999999,99"));
    // Of the typed 999999999999,99 the field takes two digits and refuses the rest, so 99 is
    // stored and later shown as 99,00.
    EXPECT_DOUBLE_EQ(RoomColumn(room, QStringLiteral("LuftdurchlaessigkeitswertN50")).toDouble(), 99);
    // Leaving through the tree and coming back loads the room again. The stored 99 now fits the
    // field, so the number of messages stays at one.
    ClickNode(Form->TreeFrame()->FindNode(RoomAt(1)));
    ClickNode(Form->TreeFrame()->FindNode(room));
    EXPECT_EQ(rate->text(), QStringLiteral("99,00"));
    EXPECT_EQ(dialogs.Requests.size(), 1);
}

// A refused key in a field of the room's dense column is told next to the field, not down at the
// page's foot beside "zurück": every spot around the field covers a control, so the hint stands just
// below it.
TEST_F(RoomPageTest, ARefusedKeyIsToldNextToItsField)
{
    ShowFirstRoom([](const QSqlDatabase& db) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("update Raum set Raumart = 99999, NormInnenTemperatur = 20, ManuelleEingabeHL = 0"));
    });
    // A fixed size keeps the layout, and with it the free room around each field, the same from
    // run to run.
    Form->resize(1024, 768);
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    for (const char* name : {"EditBaseArea", "EditHeigth", "EditLWR"}) {
        TNumEdit* edit = Find<TNumEdit>(RoomPage(), name);
        if (!edit->isEnabled())
            continue;
        QTest::mouseClick(edit, Qt::LeftButton);
        ASSERT_TRUE(edit->hasFocus()) << name;
        // The 3 is accepted and the letter is refused, so the hint appears while the field already
        // holds a valid number.
        QTest::keyClicks(edit, QStringLiteral("3a"));
        const QLabel* hint = environment::ShownFieldHint(edit);
        ASSERT_NE(hint, nullptr) << name;
        // The field's rectangle is moved into screen coordinates, because the hint's frame is
        // compared with it there.
        const QRect own(edit->mapToGlobal(QPoint(0, 0)), edit->size());
        // The two checks together leave a narrow band: the hint must reach into the field's
        // rectangle widened by 4 pixels, yet must not touch the rectangle itself.
        EXPECT_TRUE(hint->frameGeometry().intersects(own.adjusted(-4, -4, 4, 4)))
            << name << ": the hint stands at " << hint->frameGeometry().top() << ", the field ends at " << own.bottom();
        EXPECT_FALSE(hint->frameGeometry().intersects(own)) << name << ": over the field itself";
        QTest::keyClick(edit, Qt::Key_Escape);
    }
}

TEST_F(RoomPageTest, PageLooksTidy)
{
    ShowFirstRoom();
    QWidget* page = RoomPage();
    page->resize(900, 560);
    // The checks catch no more than an empty image; whether the page is tidy has to be judged from
    // the picture saved as "room".
    const QImage image = page->grab().toImage();
    EXPECT_FALSE(image.isNull());
    testsupport::SavePicture(image, QStringLiteral("room"));
    EXPECT_GE(page->minimumSizeHint().height(), 0);
}

// A room deleted while its pages hold it: a rename elsewhere, which refreshes every page's header,
// makes the room and element pages drop it, not read the freed room.
TEST_F(RoomPageTest, ARoomDeletedWhileItsPagesHoldItIsDroppedOnARenameElsewhere)
{
    // A single room is opened, so a count of 0 after the deletion proves that this very room is
    // gone.
    OpenHouse({0});
    TModelVirRoom* room = RoomAt(0);
    mainwindow::TTreeNode* roomNode = Form->TreeFrame()->FindNode(room);
    ASSERT_NE(roomNode, nullptr);
    // Visiting the element node first makes the element page hold the room too. Going back to the
    // room node then leaves both pages with the same pointer.
    for (int i = 0; i < roomNode->childCount(); ++i)
        if (mainwindow::TreeNodeObject(roomNode->child(i)).As<mainwindow::TTreeItemBauteil>())
            ClickNode(roomNode->child(i));
    ASSERT_EQ(ElementPage()->Room(), room);
    ClickNode(roomNode);
    ASSERT_EQ(RoomPage()->Room(), room);
    // The parent node is fetched before the deletion, because the room's own node must not be used
    // afterwards.
    auto* circuitNode = static_cast<mainwindow::TTreeNode*>(roomNode->parent());

    environment::TRecordingMessageDialogs dialogs;
    // The answer is queued before the command is triggered, since deleting asks for confirmation
    // while the command is still running.
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    Form->Command(QStringLiteral("acLoeschen"))->trigger();
    ASSERT_EQ(calc::CurrentProject()->Rooms.Count(), 0) << "the room is deleted";
    // Kept as a bare address for comparing; nothing may be read through it any more.
    const void* deleted = room;

    RenameInTree(circuitNode, QStringLiteral("Kreis Nord"));
    EXPECT_EQ(circuitNode->text(0), QStringLiteral("Kreis Nord"));
    EXPECT_NE(static_cast<const void*>(RoomPage()->Room()), deleted);
    EXPECT_EQ(RoomPage()->Room(), nullptr);
    EXPECT_NE(static_cast<const void*>(ElementPage()->Room()), deleted);
    EXPECT_EQ(ElementPage()->Room(), nullptr);
}

} // namespace
