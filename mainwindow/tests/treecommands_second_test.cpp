// The tree's commands (continued from treecommands_test, so that the two run side by side): the
// popup menu, delete, a typed name, drag and drop, a radiator group's state and the log window.

#include "TreeCommandsTestSupport.h"

#include "QNSettings.h"

#include "modPlant.h"
#include "modSanierung.h"

#include "FormLog.h"

#include <QPlainTextEdit>

#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace mainwindow;
using maintest::Child;
using maintest::TMainFixture;

namespace {

using maintest::Column;
using maintest::Count;

// Adds nothing to the shared fixture but a suite name of its own. The drag and drop fixture below
// builds on it.
class TreeCommandsSecond : public maintest::TTreeCommandsFixture {};

TEST_F(TreeCommandsSecond, ThePopupOffersWhatFitsTheNode)
{
    // The nested list describes the project: one inner list for each circuit, in it one number for
    // each room, and the number is the count of the room's radiators. {{1}} is one circuit with
    // one room and one radiator, {{1, 1}, {1}} has two circuits with two rooms and one room.
    const QString file = MakeProjectFile(QStringLiteral("Popup"), {{1}});
    StartForm();
    Form->OpenProject(file);
    TTreeNode* room = Room(0, 0);

    // The expected names are in alphabetical order, not in the order of the menu. The menu's own
    // order is checked by the test with the right click.
    EXPECT_EQ(VisiblePopupItems(Tree()->RootNode()),
              (QStringList{QStringLiteral("mbAddBuilding"), QStringLiteral("mbExportRaumplaner"),
                           QStringLiteral("mbImportRaumplaner"), QStringLiteral("mbRaumplaner"), QStringLiteral("mbRename"),
                           QStringLiteral("mbStartRaumplaner")}));
    EXPECT_EQ(VisiblePopupItems(Building()),
              (QStringList{QStringLiteral("mb3ZKDB"), QStringLiteral("mbAddCircuit"), QStringLiteral("mbCopy"),
                           QStringLiteral("mbCut"), QStringLiteral("mbDelete"), QStringLiteral("mbRename"),
                           QStringLiteral("mbSanierung")}));
    QStringList roomItems = VisiblePopupItems(room);
    EXPECT_TRUE(roomItems.contains(QStringLiteral("mbAddRadiator")));
    EXPECT_FALSE(roomItems.contains(QStringLiteral("mbPaste")));

    // Paste on a room only while the buffer holds an element list (or a radiator).
    RunPopupItem(Circuit(0), QStringLiteral("mbCopy"));
    EXPECT_FALSE(VisiblePopupItems(Room(0, 0)).contains(QStringLiteral("mbPaste")));
    // The room's first child is its element list, the second one its radiator group. The circuit
    // copied before did not make the paste entry appear, the element list does.
    RunPopupItem(Child(Room(0, 0), 0), QStringLiteral("mbCopy"));
    EXPECT_TRUE(VisiblePopupItems(Room(0, 0)).contains(QStringLiteral("mbPaste")));

    // Over empty space every item is hidden.
    Tree()->PopupTreePopup(QPoint(5, Tree()->TreeView1()->viewport()->height() - 2));
    for (QAction* action : Tree()->PopupTree()->findChildren<QAction*>())
        EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
}

// The popup's items are made only when it is first needed: the first right click shows them complete.
TEST_F(TreeCommandsSecond, TheFirstRightClickShowsTheWholePopup)
{
    const QString file = MakeProjectFile(QStringLiteral("Rechtsklick"), {{1}});
    StartForm();
    Form->OpenProject(file);
    // The menu object is there before its entries are, so it can serve as the timer's context
    // below.
    auto* popup = Form->findChild<QMenu*>(QStringLiteral("PopupTree"));
    ASSERT_NE(popup, nullptr);
    QStringList shown;
    QImage deleteIcon;
    QStringList kindPictures; // entries that show a node kind's picture, which none of them is about
    // Icons cannot be compared directly, so both sides are drawn at one size and turned into one
    // image format before they are compared.
    const auto picture = [](const QIcon& icon) { return icon.pixmap(17, 17).toImage().convertToFormat(QImage::Format_ARGB32); };
    // Has to be set up before the click is sent: the popup runs its own event loop, and sendEvent
    // comes back only after the popup has closed. The lambda therefore reads the entries while
    // they are shown and must close the popup itself, or the test would hang.
    QTimer::singleShot(0, popup, [&] { // inside the shown popup's own loop
        for (QAction* action : popup->actions()) {
            if (action->isVisible())
                shown << action->objectName() + u'=' + QString(action->text()).remove(u'&'); // without its letter's mark
            if (action->objectName() == QLatin1String("mbDelete"))
                deleteIcon = picture(action->icon());
            // Compares the entry's icon with the picture of each node kind, from oiProject up to
            // but not including oiCount. An entry without an icon is skipped, since it shows no
            // picture at all.
            for (int kind = oiProject; kind < oiCount && !action->icon().isNull(); ++kind)
                if (picture(action->icon()) == picture(Form->Images().ObjIcons.Icon(kind)))
                    kindPictures << action->objectName();
        }
        popup->close();
    });
    QWidget* viewport = Tree()->TreeView1()->viewport();
    const QPoint point = Tree()->TreeView1()->visualItemRect(Building()).center();
    // The event carries the point twice, in the viewport's own coordinates to find the node and in
    // screen coordinates for the place of the menu.
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &click);

    // Here the order counts: these are the entries as they stand in the menu, each with its name
    // and its text.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("mbAddCircuit=Neuer Heizkreis"),
                                  QStringLiteral("mb3ZKDB=Standardwohnung hinzufügen"), QStringLiteral("mbRename=Umbenennen"),
                                  QStringLiteral("mbCopy=Kopieren"), QStringLiteral("mbCut=Ausschneiden"),
                                  QStringLiteral("mbDelete=Löschen"),
                                  QStringLiteral("mbSanierung=Sanierungsassistent starten")}));
    EXPECT_FALSE(deleteIcon.isNull());
    EXPECT_EQ(deleteIcon, picture(Tree()->TreeView1()->style()->standardIcon(QStyle::SP_TrashIcon))) << "\"Löschen\" shows no waste bin";
    EXPECT_TRUE(kindPictures.isEmpty()) << kindPictures.join(u' ').toStdString();
    EXPECT_EQ(Tree()->Selected(), Building()) << "the right click selects the node";
}

// --- delete --------------------------------------------------------------------------------------------------

// Every node's delete asks first, with "Nein" as the answer Enter gives, and "Nein" keeps the node:
// a building, a circuit, a room, a room's radiators and its element list.
TEST_F(TreeCommandsSecond, EveryDeleteAsksWithNeinAsTheDefault)
{
    const QString file = MakeProjectFile(QStringLiteral("Fragen"), {{1, 1}});
    StartForm();
    Form->OpenProject(file);
    // Counts a node and everything below it; a room with two childless children gives 3. A lambda
    // cannot name itself, so it is handed to itself as the second argument.
    const auto count = [](QTreeWidgetItem* node, const auto& self) -> int {
        int n = 1;
        for (int i = 0; i < node->childCount(); ++i)
            n += self(node->child(i), self);
        return n;
    };
    // Finds the radiator group or the element list by the object the node holds, not by its
    // position. If there is none it returns null, which the loop below reports before using the
    // node.
    const auto childOfKind = [](QTreeWidgetItem* room, bool radiators) -> QTreeWidgetItem* {
        for (int i = 0; i < room->childCount(); ++i) {
            const mainwindow::TNodeObject object = mainwindow::TreeNodeObject(room->child(i));
            // As gives a different pointer type on each side, so both are turned into bool to fit
            // one expression.
            if (radiators ? bool(object.As<mainwindow::TTreeItemRadiator>()) : bool(object.As<mainwindow::TTreeItemBauteil>()))
                return room->child(i);
        }
        return nullptr;
    };
    // The nodes are looked up once for all cases. That works because each answer is \"Nein\" and
    // no node goes away between the cases.
    const struct {
        const char* Name;
        QTreeWidgetItem* Node;
    } cases[] = {
        {"building", Building()},
        {"circuit", Circuit(0)},
        {"room", Room(0, 0)},
        {"radiators", childOfKind(Room(0, 0), true)},
        {"element list", childOfKind(Room(0, 0), false)},
    };
    const int nodes = count(Tree()->RootNode(), count);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_NE(c.Node, nullptr);
        // Requests grows over the cases, so each case compares with the count it started from.
        const qsizetype asked = Dialogs.Requests.size();
        // The answer has to wait in the queue before the command runs, as the question is asked
        // inside it. The second value is the state of the box that switches the question off.
        Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No, false};
        RunPopupItem(c.Node, QStringLiteral("mbDelete"));
        ASSERT_EQ(Dialogs.Requests.size(), asked + 1) << "deleted without a question";
        EXPECT_EQ(Dialogs.Requests.back().Kind, environment::TMessageKind::YesNo);
        EXPECT_TRUE(Dialogs.Requests.back().DefaultNo) << "Enter would delete";
        EXPECT_EQ(count(Tree()->RootNode(), count), nodes) << "\"Nein\" deleted";
    }
}

TEST_F(TreeCommandsSecond, DeleteAsksAsTheSettingSaysAndTheDontAskBoxSwitchesTheQuestionOff)
{
    // Three rooms are needed: one is kept and then deleted with a question, the next is deleted
    // without one, and the last remains until the building goes.
    const QString file = MakeProjectFile(QStringLiteral("Loeschen"), {{1, 1, 1}});
    StartForm();
    Form->OpenProject(file);

    // No: nothing changes.
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No, false};
    RunPopupItem(Room(0, 0), QStringLiteral("mbDelete"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Löschen?"));
    EXPECT_FALSE(Dialogs.Requests[0].DontShowText.isEmpty());
    EXPECT_TRUE(Dialogs.Requests[0].DefaultNo) << "Enter keeps the room";
    EXPECT_EQ(Circuit(0)->childCount(), 3);
    EXPECT_FALSE(ObjectsDeletedFlag);

    // Yes with the box ticked: deleted, a notice, and the question is off from now on.
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, true};
    // The same room as before, since \"Nein\" kept it. With the answer Yes it goes, and its
    // radiator goes with it, which leaves two rooms and two radiators in the file.
    RunPopupItem(Room(0, 0), QStringLiteral("mbDelete"));
    EXPECT_EQ(Circuit(0)->childCount(), 2);
    EXPECT_TRUE(ObjectsDeletedFlag);
    // One question from the refused delete, one from this delete and the notice after it make
    // three.
    EXPECT_EQ(Dialogs.Requests.size(), 3) << "the question and the notice";
    // The default passed here is 1, so reading 0 proves that the setting was really written.
    EXPECT_EQ(QNReadInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 1), 0);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), 2);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper")), 2);

    // Room(0, 0) is now the room that was second before. No answer is queued, because no question
    // may come.
    RunPopupItem(Room(0, 0), QStringLiteral("mbDelete"));
    EXPECT_EQ(Circuit(0)->childCount(), 1);
    EXPECT_EQ(Dialogs.Requests.size(), 3) << "rooms go without a question now";

    // A building is always asked about.
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No, false};
    // The setting is 0 by now, yet the building still asks. It is the fourth request, at index 3.
    RunPopupItem(Building(), QStringLiteral("mbDelete"));
    EXPECT_EQ(Dialogs.Requests.size(), 4);
    EXPECT_EQ(Dialogs.Requests[3].Kind, environment::TMessageKind::YesNo);
    EXPECT_TRUE(Dialogs.Requests[3].DefaultNo) << "Enter keeps the building";
    EXPECT_EQ(Tree()->RootNode()->childCount(), 1);
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    RunPopupItem(Building(), QStringLiteral("mbDelete"));
    EXPECT_EQ(Tree()->RootNode()->childCount(), 0);
    // The rooms must leave the file together with their building; the tree alone would not show
    // rows left behind.
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), 0);
}

TEST_F(TreeCommandsSecond, DeletingTheLastRadiatorGroupLeavesAnEmptyGroup)
{
    const QString file = MakeProjectFile(QStringLiteral("Gruppe"), {{2}});
    StartForm();
    Form->OpenProject(file);
    // Switches the question off beforehand, so the delete below needs no queued answer.
    QNWriteInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 0);

    // The second child of the room is the group node with both radiators.
    RunPopupItem(Child(Room(0, 0), 1), QStringLiteral("mbDelete"));

    // The room is fetched again after the delete, so that the checks do not depend on a node from
    // before it.
    TTreeNode* room = Room(0, 0);
    ASSERT_EQ(room->childCount(), 2);
    // The node stays, and its object is still a radiator group, now with an empty list. The room
    // therefore keeps its two children, while the file has no radiator left.
    auto* group = Child(room, 1)->Object().As<TTreeItemRadiator>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->List->Count(), 0);
    EXPECT_EQ(Child(room, 1)->StateIndex(), 2);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper")), 0);
}

// After a delete the keys go on in the tree, at the node selected in place of the one that went, not
// to what the window passed the focus on to when the deleted object's page went.
TEST_F(TreeCommandsSecond, AfterADeleteTheFocusIsOnTheTreeAtTheNewlySelectedNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Fokus"), {{1, 1}, {1}});
    StartForm();
    Form->OpenProject(file);
    Form->activateWindow();
    // Without an active window no widget of the application has the focus, and the focus checks
    // below would fail for that reason alone.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    QNWriteInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 0);
    QTreeWidget* tree = Tree()->TreeView1();
    // The nodes are given as functions because each delete changes the tree and a pointer taken
    // early could be dead by its turn. The order goes from the inside out: deleting the radiators
    // leaves the room, deleting the room leaves its circuit, and the building comes last. Only the
    // building still asks, as the setting is off.
    const struct {
        const char* What;
        std::function<QTreeWidgetItem*()> Node;
        bool Asked;
    } cases[] = {
        {"radiator", [this] { return Child(Room(0, 1), 1); }, false},
        {"room", [this] { return Room(0, 1); }, false},
        {"circuit", [this] { return Circuit(1); }, false},
        {"building", [this] { return Building(); }, true},
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* node = c.Node();
        ASSERT_NE(node, nullptr) << c.What;
        Tree()->SelectNode(node);
        Form->MainPageControl()->TabBar()->setFocus(Qt::OtherFocusReason); // as after Alt from a page
        if (c.Asked)
            Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
        Form->Command(QStringLiteral("acLoeschen"))->trigger();
        // Lets queued events run first, so that a focus change arriving late would be seen by the
        // checks.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), tree) << c.What;
        // The focus alone is not enough: the arrow keys need a current node to start from, and it
        // has to be the one shown as selected.
        ASSERT_NE(tree->currentItem(), nullptr) << c.What;
        EXPECT_TRUE(tree->currentItem()->isSelected()) << c.What;
    }
    EXPECT_EQ(Tree()->RootNode()->childCount(), 0);
}

// --- rename ---------------------------------------------------------------------------------------------------

// A long name opens for renaming at its start, all of it selected, so that the user sees which
// object it is; the first key typed replaces it whole.
TEST_F(TreeCommandsSecond, ALongNameOpensAtItsStartAllSelected)
{
    const QString file = MakeProjectFile(QStringLiteral("Lang"), {{1}});
    StartForm();
    Form->OpenProject(file);
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    const QString name = QStringLiteral("Wohnzimmer mit offener Kueche und Essplatz am grossen Suedfenster");
    // The name is set in the model and on the node, which otherwise would still show the old one.
    Room(0, 0)->Model->Name = name;
    Room(0, 0)->setText(0, name);

    Tree()->SelectNode(Room(0, 0));
    QTest::keyClick(Tree()->TreeView1(), Qt::Key_F2);
    QApplication::processEvents();
    QLineEdit* editor = Tree()->TreeView1()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the name editor opens";
    ASSERT_TRUE(editor->hasFocus());
    // Checks the test's own premise. If the name fitted into the view, the editor would have
    // nothing to scroll and the cursor check below would prove little.
    ASSERT_GT(editor->fontMetrics().horizontalAdvance(name), Tree()->TreeView1()->viewport()->width())
        << "the case needs a name the tree cannot show whole";
    EXPECT_EQ(editor->selectedText(), name);
    // The whole text is selected and yet the cursor is at 0, so the selection has to run from the
    // end to the start. QLineEdit's selectAll would put the cursor at the end and scroll the start
    // of the name out of sight.
    EXPECT_EQ(editor->cursorPosition(), 0) << "opened scrolled to its end";
    // No selectAll here, unlike in the tests below: the selection the editor opened with must be
    // what the first letter replaces.
    QTest::keyClicks(editor, QStringLiteral("Bad"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits the editor's text by a queued call
    EXPECT_EQ(Room(0, 0)->Model->Name, QStringLiteral("Bad"));
}

TEST_F(TreeCommandsSecond, ATypedNodeNameIsStored)
{
    const QString file = MakeProjectFile(QStringLiteral("Umbenennen"), {{1}});
    StartForm();
    Form->OpenProject(file);

    // Here the editor is opened by the popup entry; the next test does the same with F2.
    RunPopupItem(Room(0, 0), QStringLiteral("mbRename"));
    QLineEdit* editor = Tree()->TreeView1()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the name editor opens";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Wohnzimmer"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits the editor's text by a queued call

    EXPECT_EQ(Room(0, 0)->Model->Name, QStringLiteral("Wohnzimmer"));
    // The project has one room, so the query gives one row, and the new name must be in the file
    // as well as in the model.
    EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Raum")), QStringList{QStringLiteral("Wohnzimmer")});
}

// F2 renames the selected node as "Umbenennen" does: the letters typed next are its name, not a jump
// to another node.
TEST_F(TreeCommandsSecond, F2RenamesTheSelectedNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Umbenennen"), {{1}});
    StartForm();
    Form->OpenProject(file);
    Tree()->SelectNode(Room(0, 0));
    QTreeWidget* view = Tree()->TreeView1();
    view->setFocus();
    QTest::keyClick(view, Qt::Key_F2);
    // Takes the widget with the focus and not just a line edit found in the tree, because the
    // letters typed next go to the focus. If that were still the tree, the cast would give null.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << "F2 opened no name editor";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Bad"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Room(0, 0)->Model->Name, QStringLiteral("Bad"));
    // The letters typed must not have moved the selection as a search in the tree would.
    EXPECT_EQ(Tree()->Selected(), Room(0, 0));
}

// --- drag and drop ----------------------------------------------------------------------------------------------

class TreeDragDrop : public TreeCommandsSecond {
protected:
    /// Starts a drag of Source and drops it on Target as the tree view receives it from the platform.
    bool DropOn(TTreeNode* source, TTreeNode* target)
    {
        // A node below a collapsed parent has no rectangle in the view, so the parents of both
        // nodes are opened before the target's position is asked for.
        for (TTreeNode* n : {source, target})
            for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
                p->setExpanded(true);
        QTreeWidget* view = Tree()->TreeView1();
        // The drag takes the selected node, so the source has to be selected before the drag
        // starts.
        Tree()->SelectNode(source);
        Tree()->TreeView1StartDrag();
        const QPoint point = view->visualItemRect(target).center();
        QMimeData mime;
        // The format name is the one Qt's item views use for their own drags. The content is only
        // a filler; the dragged node is known from the start of the drag.
        mime.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("x"));
        // The platform hands the view's viewport these events during a drag.
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        Tree()->DragEvent(&move);
        const bool accepted = move.isAccepted();
        // As on the platform, a drop follows only when the move before it was accepted. A refused
        // move ends with false and sends no drop.
        if (accepted) {
            QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            Tree()->DragEvent(&drop);
            EXPECT_TRUE(drop.isAccepted());
            // With a move action Qt's item view would remove the dragged rows itself after the
            // drag, although the tree has already moved the node.
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the view itself removes no node";
        }
        // The dragged object is kept outside the fixture, so it is cleared here, or the next drop
        // would start with an old one.
        TreeDragObject = nullptr; // the drag ends
        return accepted;
    }
};

TEST_F(TreeDragDrop, TheThirdRoomDroppedOnTheFifthStandsDirectlyBeforeIt)
{
    const QString file = MakeProjectFile(QStringLiteral("Ziehen"), {{1, 1, 1, 1, 1, 1}});
    StartForm();
    Form->OpenProject(file);

    // Raum 3 stands at index 2 and Raum 5 at index 4. Once Raum 3 is taken out, Raum 5 moves up to
    // index 3, so Raum 3 has to go in at 3 and not at 4 to stand directly before it.
    ASSERT_TRUE(DropOn(Room(0, 2), Room(0, 4)));

    EXPECT_EQ(RoomNames(Circuit(0)), (QStringList{QStringLiteral("Raum 1"), QStringLiteral("Raum 2"), QStringLiteral("Raum 4"),
                                                  QStringLiteral("Raum 3"), QStringLiteral("Raum 5"), QStringLiteral("Raum 6")}));
    // The same order has to be in the file, where the order number decides and not the order in
    // which the rows were made.
    EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Raum order by OrdnungsNummer")),
              (QStringList{QStringLiteral("Raum 1"), QStringLiteral("Raum 2"), QStringLiteral("Raum 4"),
                           QStringLiteral("Raum 3"), QStringLiteral("Raum 5"), QStringLiteral("Raum 6")}));
    EXPECT_EQ(Tree()->Selected()->Model->Name, QStringLiteral("Raum 3"));
}

TEST_F(TreeDragDrop, ARoomDroppedOnACircuitOfAnotherBuildingTakesItsNextNumberAndItsElements)
{
    const QString file = MakeProjectFile(QStringLiteral("Umzug"), {{1, 1}});
    {
        // The element is written while the form has not opened the file yet. The block ends the
        // life of this project object before the form opens the same file.
        calc::TModelVirProject project(file);
        project.OpenDatabase();
        // The select gives one row for each building, here one. The element belongs to room number
        // 2, which is the room dragged later.
        Exec(project.Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, KurzBezeichnung, UUID) select "
                                                "GebaeudeNr, 2, 'Wand', '{00000000-0000-0000-0000-0000000000B1}' from Gebaeude"));
        project.CloseDatabase();
    }
    StartForm();
    Form->OpenProject(file);
    // The new building gets a circuit and a room of its own, so that number 1 is taken there and
    // the room dropped has to become 2.
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbAddBuilding"));
    RunPopupItem(Building(1), QStringLiteral("mbAddCircuit"));
    RunPopupItem(Circuit(0, 1), QStringLiteral("mbAddRoom"));
    auto* newBuilding = Building(1)->Object().As<calc::TModelVirBuilding>();
    // Keeps the room's model object and not its node, so that it can be checked after the move.
    auto* moved = Room(0, 1)->Object().As<calc::TModelVirRoom>();
    ASSERT_NE(moved, nullptr);

    // The two helpers count differently: Room(0, 1) is the second room of the first circuit,
    // Circuit(0, 1) is the first circuit of the second building.
    ASSERT_TRUE(DropOn(Room(0, 1), Circuit(0, 1)));

    EXPECT_EQ(moved->Circuit, Circuit(0, 1)->Model);
    EXPECT_EQ(moved->Number, 2) << "the next number of the new building";
    // Elements find their room by building number and room number together. The room's number is 2
    // before and after, so it is the building number in the element's row that has to follow.
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Bauteil where GebaeudeNr = %1 and RaumNr = 2").arg(newBuilding->Number)), 1);
    EXPECT_EQ(RoomNames(Circuit(0, 1)).first(), moved->Name) << "a drop on a circuit puts the room first";
    EXPECT_EQ(Circuit(0)->childCount(), 1);
}

TEST_F(TreeDragDrop, DropsThatDoNotFitAreRefused)
{
    const QString file = MakeProjectFile(QStringLiteral("Nein"), {{1}, {1}});
    StartForm();
    Form->OpenProject(file);
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbAddBuilding"));

    // Each of these returns false because the move event was not accepted, so no drop was sent at
    // all. The counts below show that the attempts changed nothing.
    EXPECT_FALSE(DropOn(Building(1), Building(0))) << "a building is never dropped";
    EXPECT_FALSE(DropOn(Room(0, 0), Building(0))) << "a room goes on a room or a circuit";
    EXPECT_FALSE(DropOn(Circuit(0), Room(1, 0))) << "a circuit goes on a circuit or a building";
    EXPECT_EQ(Tree()->RootNode()->childCount(), 2);
    EXPECT_EQ(Building(0)->childCount(), 2);

    // A circuit moved onto the other building takes its rooms along.
    ASSERT_TRUE(DropOn(Circuit(1), Building(1)));
    EXPECT_EQ(Building(0)->childCount(), 1);
    ASSERT_EQ(Building(1)->childCount(), 1);
    EXPECT_EQ(Circuit(0, 1)->childCount(), 1);
    // The rooms' rows carry the building number too, so moving the circuit has to change them as
    // well.
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum where GebaeudeNr = %1")
                              .arg(Building(1)->Model->Number)),
              1);
}

} // namespace

namespace {

TEST_F(TreeCommandsSecond, ARadiatorGroupShowsItsWorstRadiator)
{
    const QString file = MakeProjectFile(QStringLiteral("Zustand"), {{3}});
    StartForm();
    Form->OpenProject(file);
    auto* room = Room(0, 0)->Object().As<calc::TModelVirRoom>();
    ASSERT_EQ(room->Radiators().Count(), 3);
    auto radiator = [room](int i) { return room->Radiators().Item<calc::TModelVirRadiator>(i); };
    // Gives each radiator values that pass the check, so that every later state comes from the one
    // value changed for it.
    for (int i = 0; i < 3; ++i) {
        radiator(i)->NormLeistung75_65_20 = 800;
        radiator(i)->Gliedanzahl = 10;
        radiator(i)->Anschlussgroesse = QStringLiteral("1/2");
    }
    ASSERT_EQ(radiator(1)->Check(), calc::stOk) << radiator(1)->LastMessageText.toStdString();
    radiator(0)->Gliedanzahl = 70; // more than 60 sections: a warning
    ASSERT_EQ(radiator(0)->Check(), calc::stWarning);
    // The group is made directly on the room's live list, without a tree node. The changes made to
    // the radiators below therefore show in the next call of CheckState.
    TTreeItemRadiator group(0, &room->Radiators());
    // Radiator 0 warns while 1 and 2 are fine. A group that took over the state of the last
    // radiator would report ok here.
    EXPECT_EQ(group.CheckState(), calc::stWarning) << "a warning followed by ok radiators stays a warning";
    radiator(2)->NormLeistung75_65_20 = 0; // no rated output: an error
    // Now a warning comes first and an error last, and the error has to win.
    EXPECT_EQ(group.CheckState(), calc::stError);
    radiator(0)->Gliedanzahl = 10;
    radiator(2)->NormLeistung75_65_20 = 800;
    // With both values put back the group is ok again, so no earlier state is kept.
    EXPECT_EQ(group.CheckState(), calc::stOk);
}

} // namespace

namespace {

TEST_F(TreeCommandsSecond, TheLogWindowCommandShowsAndHidesTheLogWindow)
{
    StartForm();
    QAction* command = Form->Command(QStringLiteral("mbLogWindow"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    // The first trigger has to bring up the window, and the same command hides it again below.
    command->trigger();
    ASSERT_NE(Form->LogWindow(), nullptr);
    EXPECT_TRUE(Form->LogWindow()->isVisible());
    // Added after the window opened, so the text has to reach a window that is already showing,
    // not just be read in when it opens.
    environment::Log().Add(QStringLiteral("im Fenster"));
    EXPECT_TRUE(Form->LogWindow()->Memo1->toPlainText().contains(QStringLiteral("im Fenster")));
    command->trigger();
    EXPECT_FALSE(Form->LogWindow()->isVisible());
    EXPECT_TRUE(Form->Command(QStringLiteral("mbPreferences"))->isEnabled());
}

} // namespace

namespace {

// A drop the project file refuses (made read-only while open) is told, and leaves every room and
// circuit in the model, the tree and the file where it was, with its numbers.
TEST_F(TreeDragDrop, ADropTheFileRefusesLeavesRoomsAndCircuitsWhereTheFileHoldsThem)
{
    // Two circuits with three rooms and one room, and below a second building with an empty
    // circuit, give each kind of drop in the table a source and a target.
    const QString file = MakeProjectFile(QStringLiteral("Verweigert"), {{1, 1, 1}, {1}});
    StartForm();
    Form->OpenProject(file);
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbAddBuilding"));
    RunPopupItem(Building(1), QStringLiteral("mbAddCircuit"));
    calc::TModelVirProject* project = calc::CurrentProject();
    // Each building's circuits and each circuit's rooms with their numbers, in order.
    const auto model = [project] {
        QStringList lines;
        for (calc::TModelVirCore* b : project->Buildings)
            for (calc::TModelVirCore* c : static_cast<calc::TModelVirBuilding*>(b)->Circuits()) {
                auto* circuit = static_cast<calc::TModelVirCircuit*>(c);
                QString line = b->Name + QLatin1Char('/') + circuit->Name + QLatin1Char(':');
                for (calc::TModelVirCore* r : circuit->Rooms())
                    line += QStringLiteral(" %1#%2").arg(r->Name).arg(r->Number);
                lines << line;
            }
        return lines;
    };
    // Builds the same lines from the file, so that both lists can be compared directly. The inner
    // select sorts the rooms before group_concat joins them. For a circuit without rooms
    // group_concat gives null, which would make the whole line null, so coalesce puts an empty
    // text there.
    const auto stored = [this] {
        return Column(Db(), QStringLiteral("select g.KurzBezeichnung || '/' || c.KurzBezeichnung || ':' || coalesce((select "
                                           "group_concat(' ' || KurzBezeichnung || '#' || RaumNr, '') from (select * from Raum r "
                                           "where r.GebaeudeNr = c.GebaeudeNr and r.RegelgruppeNr = c.RegelgruppeNr order by "
                                           "r.OrdnungsNummer)), '') from Regelgruppe c join Gebaeude g on g.GebaeudeNr = "
                                           "c.GebaeudeNr order by g.OrdnungsNummer, c.OrdnungsNummer"));
    };
    // Walks through the tree from the root and notes each node's text, so a node moved, lost or
    // doubled would change the list.
    const auto tree = [this] {
        QStringList lines;
        for (TTreeNode* node = Tree()->RootNode(); node; node = TTFraTreeView1::NextNode(node))
            lines << node->text(0);
        return lines;
    };
    // Model and file have to agree before the first drop, or the later comparisons with the state
    // before would say nothing about the file.
    ASSERT_EQ(model(), stored());
    // Source and target are functions, so each drop looks up its nodes afresh and does not use
    // pointers from before an earlier refused drop.
    const struct {
        const char* What;
        std::function<TTreeNode*()> Source;
        std::function<TTreeNode*()> Target;
    } drops[] = {
        {"a room before another of its circuit", [this] { return Room(0, 2); }, [this] { return Room(0, 0); }},
        {"a room onto another circuit", [this] { return Room(0, 0); }, [this] { return Circuit(1); }},
        {"a room onto a circuit of another building", [this] { return Room(0, 1); }, [this] { return Circuit(0, 1); }},
        {"a circuit before another", [this] { return Circuit(1); }, [this] { return Circuit(0); }},
        {"a circuit onto another building", [this] { return Circuit(0); }, [this] { return Building(1); }},
    };
    QSqlQuery refuse(Db());
    // With query_only set, SQLite refuses changes on this connection but still answers queries, so
    // stored() can read the file while the drops fail.
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 1")));
    for (const auto& d : drops) {
        SCOPED_TRACE(d.What);
        const QStringList before = model();
        const QStringList nodes = tree();
        // Cleared for each drop, so that a message found afterwards belongs to this drop and not
        // to an earlier one.
        Dialogs.Requests.clear();
        // DropOn returns true although nothing is moved: the target fits, so the move is accepted,
        // and the refusal comes only when the drop is written to the file.
        ASSERT_TRUE(DropOn(d.Source(), d.Target()));
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the refusal is told";
        // The model, the file and the tree are compared one by one, because a drop that failed
        // half way could leave one of them changed and the others not.
        EXPECT_EQ(model(), before);
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(tree(), nodes);
    }
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 0")));
    const QStringList before = model();
    // The same drop as the first of the table, now with writing allowed. It shows that the
    // refusals came from the file and that the failed drops left the project in a state that can
    // still be changed and stored.
    ASSERT_TRUE(DropOn(Room(0, 2), Room(0, 0)));
    EXPECT_NE(model(), before) << "moved once the file takes it";
    EXPECT_EQ(stored(), model());
}

} // namespace
