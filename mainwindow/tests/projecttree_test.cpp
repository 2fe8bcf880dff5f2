#include "MainTestSupport.h"

#include "QNSettings.h"
#include "TextCuts.h"

#include <QScrollBar>
#include <QSqlQuery>

#include <QRegularExpression>

using namespace mainwindow;
using maintest::Child;
using maintest::TMainFixture;
using maintest::TRecordingPage;

namespace {

class MainTree : public TMainFixture {};

// The project's node shows the worst of its own state and its buildings': it never looks sound
// while a building waits for a calculation, and looks sound again once none does.
TEST_F(MainTree, TheProjectNodeFollowsItsBuildings)
{
    // A circuit without rooms: nothing in it has a state of its own to show.
    const QString file = MakeProjectFile(QStringLiteral("Haus"), {{}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_NE(project, nullptr);
    TTFraTreeView1* tree = Form->TreeFrame();
    auto* building = project->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* circuit = building->Circuits().Item<calc::TModelVirCircuit>(0);
    project->SetDesignOutdoorTemperature(-12.0);
    circuit->MaxLaenge = 50;
    ASSERT_TRUE(circuit->Save(false));
    building->SetRecalcNeeded(0);
    tree->RecheckState(project);
    ASSERT_EQ(tree->FindNode(circuit)->StateIndex(), 1);
    ASSERT_EQ(tree->FindNode(building)->StateIndex(), 1);
    ASSERT_EQ(tree->RootNode()->StateIndex(), 1);

    building->SetRecalcNeeded(1);
    EXPECT_EQ(tree->FindNode(building)->StateIndex(), 2);
    EXPECT_EQ(tree->RootNode()->StateIndex(), 2) << "a building waits for a calculation";
    tree->RecheckState(project);
    EXPECT_EQ(tree->RootNode()->StateIndex(), 2) << "the project's own check keeps its buildings' state";

    building->SetRecalcNeeded(0);
    EXPECT_EQ(tree->RootNode()->StateIndex(), 1);
}

TEST_F(MainTree, ProjectWithOneCircuitTwoRoomsAndThreeRadiatorsShowsItsTreeAndARoomClickShowsTheRoomTab)
{
    const QString file = MakeProjectFile(QStringLiteral("Haus"), {{2, 1}});
    TRecordingPage*& roomPage = InstallPage(TPageSlot::Room);
    StartForm();
    Form->OpenProject(file);

    QStringList names = TreeLines();
    names.replaceInStrings(QRegularExpression(QStringLiteral(" \\[-?\\d\\]$")), QString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("Haus"), QStringLiteral("  Haus Müller"), QStringLiteral("    Heizkreis 1"),
                                  QStringLiteral("      Raum 1"), QStringLiteral("        Bauteile"),
                                  QStringLiteral("        Heizkörper"), QStringLiteral("      Raum 2"),
                                  QStringLiteral("        Bauteile"), QStringLiteral("        Heizkörper")}));

    // Every icon shows the state its object's check left; the radiator groups show their radiators',
    // a building the worst of its own and its circuits'.
    // The file holds bare rows: the open gives the radiators the default connection size, which marks
    // the building for a recalculation (a warning, icon 2); the circuit has no strand length, the rooms no
    // room type and the radiators no rated output, so these end in an error (icon 3).
    calc::TModelVirProject* project = calc::CurrentProject();
    TTFraTreeView1* tree = Form->TreeFrame();
    TTreeNode* root = tree->RootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->text(0), QStringLiteral("Haus"));
    EXPECT_EQ(root->StateIndex(), 3);
    TTreeNode* building = Child(root, 0);
    TTreeNode* circuit = Child(building, 0);
    ASSERT_NE(circuit, nullptr);
    EXPECT_EQ(building->Model, project->Buildings.GetItem(0));
    EXPECT_EQ(building->Model->State, calc::stWarning);
    EXPECT_EQ(building->StateIndex(), 3) << "its own warning, but a circuit in error";
    EXPECT_EQ(circuit->Model->State, calc::stError);
    EXPECT_EQ(circuit->StateIndex(), 3);
    ASSERT_EQ(circuit->childCount(), 2);
    for (int r = 0; r < 2; ++r) {
        TTreeNode* room = Child(circuit, r);
        auto* roomObject = room->Object().As<calc::TModelVirRoom>();
        ASSERT_NE(roomObject, nullptr);
        EXPECT_EQ(roomObject->State, calc::stError);
        EXPECT_EQ(room->StateIndex(), 3);
        ASSERT_EQ(room->childCount(), 2) << "element list and one radiator group";
        EXPECT_NE(Child(room, 0)->Object().As<TTreeItemBauteil>(), nullptr);
        EXPECT_EQ(Child(room, 0)->StateIndex(), -1);
        auto* group = Child(room, 1)->Object().As<TTreeItemRadiator>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->FirstIndex, 0);
        EXPECT_EQ(group->List->Count(), r == 0 ? 2 : 1);
        EXPECT_EQ(group->CheckState(), calc::stError);
        EXPECT_EQ(Child(room, 1)->StateIndex(), 3) << "a group with radiators is not the empty warning (2)";
    }
    // Circuits expanded, rooms collapsed; the build ends on the project.
    EXPECT_TRUE(circuit->isExpanded());
    EXPECT_FALSE(Child(circuit, 0)->isExpanded());
    EXPECT_EQ(tree->Selected(), root);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabAntragsteller"));

    ClickNode(Child(circuit, 1));
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabRaum"));
    QTabBar* bar = Form->MainPageControl()->TabBar();
    EXPECT_EQ(bar->tabText(bar->currentIndex()), QStringLiteral("Raum"));
    ASSERT_NE(roomPage, nullptr);
    ASSERT_FALSE(roomPage->Shown.empty());
    EXPECT_EQ(roomPage->Shown.back().Model, Child(circuit, 1)->Model);
}

TEST_F(MainTree, RoomsGetTheirElementListAndRadiatorGroupsAsTheirHeatingAsks)
{
    // Circuit 1: a room with 7 radiators, an unheated room, a heated room without radiators.
    const QString file = MakeProjectFile(QStringLiteral("Gruppen"), {{7, -1, 0}});
    TRecordingPage*& radiatorPage = InstallPage(TPageSlot::Radiators);
    StartForm();
    Form->OpenProject(file);
    TTreeNode* circuit = Child(Child(Form->TreeFrame()->RootNode(), 0), 0);
    ASSERT_NE(circuit, nullptr);
    ASSERT_EQ(circuit->childCount(), 3);

    TTreeNode* seven = Child(circuit, 0);
    ASSERT_EQ(seven->childCount(), 4); // element list + groups 1-3, 4-6, 7
    for (int g = 0; g < 3; ++g) {
        auto* group = Child(seven, g + 1)->Object().As<TTreeItemRadiator>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->FirstIndex, 3 * g);
    }
    auto* room = seven->Object().As<calc::TModelVirRoom>();
    EXPECT_EQ(Form->TreeFrame()->FindNode(room->Radiators().GetItem(4)), Child(seven, 2)) << "the fifth radiator is in the second group";

    EXPECT_EQ(Child(circuit, 1)->childCount(), 0) << "an unheated room has neither element list nor radiators";

    TTreeNode* empty = Child(circuit, 2);
    ASSERT_EQ(empty->childCount(), 2);
    TTreeNode* emptyGroup = Child(empty, 1);
    EXPECT_EQ(emptyGroup->StateIndex(), 2);
    // A warning icon, a warning's hint, in the room's own words naming it; no empty line below.
    EXPECT_EQ(Form->TreeFrame()->HintText(emptyGroup),
              environment::GetText(5677) + QStringLiteral("\n\r") + empty->Model->Name + QStringLiteral(": ") + environment::GetText(5738));
    // The build shows the empty group on its way and ends on the project.
    ASSERT_NE(radiatorPage, nullptr);
    bool shownEmpty = false;
    for (size_t i = 0; i < radiatorPage->Shown.size(); ++i)
        shownEmpty |= radiatorPage->Shown[i].Item == emptyGroup->Item.get() && radiatorPage->Parents[i] == empty->Model;
    EXPECT_TRUE(shownEmpty);
    EXPECT_EQ(Form->TreeFrame()->Selected(), Form->TreeFrame()->RootNode());

    // Switching the heating off removes the element list; on again brings it back as first child.
    room->Beheizt = false;
    Form->TreeFrame()->SyncElementListNode(room);
    EXPECT_EQ(Child(seven, 0)->Object().As<TTreeItemBauteil>(), nullptr);
    room->Beheizt = true;
    Form->TreeFrame()->SyncElementListNode(room);
    EXPECT_NE(Child(seven, 0)->Object().As<TTreeItemBauteil>(), nullptr);
}

TEST_F(MainTree, ExpansionLevelFromTheSettingsFile)
{
    const QString file = MakeProjectFile(QStringLiteral("Ebenen"), {{1}, {1}});
    struct TCase {
        int Level;
        bool CircuitsExpanded;
    };
    for (const TCase& c : {TCase{1, false}, TCase{0, true}, TCase{-1, true}}) {
        ASSERT_TRUE(QNWriteInteger(QStringLiteral("Load"), QStringLiteral("Level"), c.Level));
        StartForm();
        Form->OpenProject(file);
        TTreeNode* building = Child(Form->TreeFrame()->RootNode(), 0);
        ASSERT_NE(building, nullptr);
        EXPECT_TRUE(building->isExpanded()) << c.Level;
        for (int i = 0; i < building->childCount(); ++i) {
            EXPECT_EQ(Child(building, i)->isExpanded(), c.CircuitsExpanded) << c.Level;
            EXPECT_FALSE(Child(Child(building, i), 0)->isExpanded()) << c.Level;
        }
        calc::SetCurrentProject(nullptr);
        Form.reset();
    }
}

// The tree is filled outside the view and opened down to the circuits: every node must still be
// there in order, a room the user opens shows its children, and an object inside a closed room is
// found and selected (result links and other pages select through SelectObject).
TEST_F(MainTree, EveryNodeOfAnOpenedProjectIsThereAndAClosedRoomOpensAndIsSearched)
{
    // Circuit 1: four radiators (two groups), one, none (an empty group); circuit 2: an unheated
    // room and one with two radiators; circuit 3 without rooms.
    const QString file = MakeProjectFile(QStringLiteral("Gross"), {{4, 1, 0}, {-1, 2}, {}});
    TRecordingPage*& radiatorPage = InstallPage(TPageSlot::Radiators);
    StartForm();
    Form->OpenProject(file);

    QStringList names = TreeLines();
    names.replaceInStrings(QRegularExpression(QStringLiteral(" \\[-?\\d\\]$")), QString());
    const QStringList expected{
        QStringLiteral("Gross"),          QStringLiteral("  Haus Müller"),    QStringLiteral("    Heizkreis 1"),
        QStringLiteral("      Raum 1"),   QStringLiteral("        Bauteile"), QStringLiteral("        Heizkörper"),
        QStringLiteral("        Heizkörper"), QStringLiteral("      Raum 2"), QStringLiteral("        Bauteile"),
        QStringLiteral("        Heizkörper"), QStringLiteral("      Raum 3"), QStringLiteral("        Bauteile"),
        QStringLiteral("        Heizkörper"), QStringLiteral("    Heizkreis 2"), QStringLiteral("      Raum 4"),
        QStringLiteral("      Raum 5"),   QStringLiteral("        Bauteile"), QStringLiteral("        Heizkörper"),
        QStringLiteral("    Heizkreis 3")};
    EXPECT_EQ(names, expected);

    TTFraTreeView1* frame = Form->TreeFrame();
    QTreeWidget* tree = frame->TreeView1();
    TTreeNode* building = Child(frame->RootNode(), 0);
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(frame->RootNode()->isExpanded());
    EXPECT_TRUE(building->isExpanded());
    TTreeNode* room1 = Child(Child(building, 0), 0);
    TTreeNode* room5 = Child(Child(building, 1), 1);
    ASSERT_NE(room1, nullptr);
    ASSERT_NE(room5, nullptr);
    for (TTreeNode* circuit : {Child(building, 0), Child(building, 1)}) {
        EXPECT_TRUE(circuit->isExpanded()) << circuit->text(0).toStdString();
        for (int r = 0; r < circuit->childCount(); ++r)
            EXPECT_FALSE(Child(circuit, r)->isExpanded()) << Child(circuit, r)->text(0).toStdString();
    }
    // Each group covers its three radiators: the fourth radiator is in the second group.
    auto* firstRoom = room1->Object().As<calc::TModelVirRoom>();
    ASSERT_NE(firstRoom, nullptr);
    ASSERT_EQ(firstRoom->Radiators().Count(), 4);
    EXPECT_EQ(frame->FindNode(firstRoom->Radiators().GetItem(2)), Child(room1, 1));
    EXPECT_EQ(frame->FindNode(firstRoom->Radiators().GetItem(3)), Child(room1, 2));

    // The user opens room 1 with the keyboard: its element list and radiator groups show.
    ClickNode(room1);
    ASSERT_EQ(frame->Selected(), room1);
    QTest::keyClick(tree, Qt::Key_Right);
    EXPECT_TRUE(room1->isExpanded());
    for (int i = 0; i < room1->childCount(); ++i)
        EXPECT_FALSE(tree->visualItemRect(room1->child(i)).isEmpty()) << i;

    // A radiator of the closed room 5 is found and selected; the radiator tab shows its group.
    EXPECT_FALSE(room5->isExpanded());
    auto* lastRoom = room5->Object().As<calc::TModelVirRoom>();
    ASSERT_NE(lastRoom, nullptr);
    ASSERT_EQ(lastRoom->Radiators().Count(), 2);
    frame->SelectObject(lastRoom->Radiators().GetItem(1));
    EXPECT_EQ(frame->Selected(), Child(room5, 1));
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabHeizkoerper"));
    ASSERT_NE(radiatorPage, nullptr);
    ASSERT_FALSE(radiatorPage->Shown.empty());
    EXPECT_EQ(radiatorPage->Shown.back().Item, Child(room5, 1)->Item.get());
    // And the closed room itself, from another branch.
    frame->SelectObject(lastRoom);
    EXPECT_EQ(frame->Selected(), room5);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabRaum"));
}

// An object's node is found without a walk of the tree: what finds it must follow the nodes as they
// are made again and freed (a radiator group regrouped, an element list taken away, the tree built
// again or emptied), never answer a node that is gone.
TEST_F(MainTree, AnObjectsNodeIsFoundAsTheNodesAreMadeAgainAndFreed)
{
    const QString file = MakeProjectFile(QStringLiteral("Wechsel"), {{4, 1}});
    StartForm();
    Form->OpenProject(file);
    TTFraTreeView1* frame = Form->TreeFrame();
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* room = project->Rooms.Item<calc::TModelVirRoom>(0);
    ASSERT_EQ(room->Radiators().Count(), 4);
    // Whether the node is one of the tree's (reached from the root), not only one of its object.
    auto inTree = [frame](const TTreeNode* node) {
        for (TTreeNode* n = frame->RootNode(); n; n = TTFraTreeView1::NextNode(n))
            if (n == node)
                return true;
        return false;
    };
    auto expectFound = [&](const char* step) {
        TTreeNode* roomNode = frame->FindNode(room);
        ASSERT_NE(roomNode, nullptr) << step;
        EXPECT_TRUE(inTree(roomNode)) << step;
        EXPECT_EQ(roomNode->Model, room) << step;
        for (int i = 0; i < room->Radiators().Count(); ++i) {
            TTreeNode* groupNode = frame->FindNode(room->Radiators().GetItem(i));
            ASSERT_NE(groupNode, nullptr) << step << " radiator " << i;
            EXPECT_EQ(groupNode->parent(), roomNode) << step << " radiator " << i;
            EXPECT_EQ(groupNode->Object().As<TTreeItemRadiator>()->FirstIndex, i / 3 * 3) << step << " radiator " << i;
            EXPECT_EQ(frame->FindNode(groupNode->Item.get()), groupNode) << step << " radiator " << i;
        }
    };
    expectFound("opened");

    room->Radiators().Remove(room->Radiators().Last()); // not owned: the project's list keeps it
    frame->RebuildRadiatorNodes(room);
    expectFound("regrouped");

    room->Beheizt = false;
    frame->SyncElementListNode(room);
    frame->RebuildRadiatorNodes(room);
    EXPECT_EQ(frame->FindNode(room->Radiators().GetItem(0)), nullptr) << "an unheated room shows no radiators";
    room->Beheizt = true;
    frame->SyncElementListNode(room);
    frame->RebuildRadiatorNodes(room);
    expectFound("heated again");

    frame->BuildTree(project);
    expectFound("built again");

    frame->Initialize();
    EXPECT_EQ(frame->FindNode(room), nullptr);
    EXPECT_EQ(frame->FindNode(room->Radiators().GetItem(0)), nullptr);
    EXPECT_EQ(frame->FindNode(project), nullptr);
}

// The node under a point (hints, popup menu, drops) is the row's across the whole width, and the
// pixel below a row still belongs to it; nothing is found outside the rows or beside the view.
TEST_F(MainTree, TheNodeAtAPointIsTheRowAcrossTheWholeWidthWithThePixelBelowIt)
{
    const QString file = MakeProjectFile(QStringLiteral("Punkte"), {{2, 1}, {-1, 4}});
    StartForm();
    Form->OpenProject(file);
    TTFraTreeView1* frame = Form->TreeFrame();
    QTreeWidget* tree = frame->TreeView1();
    tree->expandAll();
    QApplication::processEvents();
    const int width = tree->viewport()->width();
    // Every shown row in order, from its top to the pixel below it.
    QList<std::pair<TTreeNode*, QRect>> rows;
    for (TTreeNode* n = frame->RootNode(); n; n = TTFraTreeView1::NextNode(n))
        if (const QRect rect = tree->visualItemRect(n); !rect.isEmpty())
            rows.push_back({n, rect});
    ASSERT_GT(rows.size(), 10);
    const int below = rows.back().second.bottom() + 3;
    ASSERT_LT(below, tree->viewport()->height()) << "the view shows every row and space below them";
    for (int y = -2; y <= below; ++y) {
        TTreeNode* expected = nullptr;
        for (const auto& [node, rect] : rows)
            if (y >= rect.top() && y <= rect.bottom() + 1) {
                expected = node;
                break;
            }
        for (const int x : {0, 3, width / 2, width + 1})
            EXPECT_EQ(frame->NodeAtPoint(x, y), expected) << "x " << x << " y " << y;
        EXPECT_EQ(frame->NodeAtPoint(-1, y), nullptr) << y;
        EXPECT_EQ(frame->NodeAtPoint(width + 2, y), nullptr) << y;
    }
}

// Names of 60 characters and more, deep in the tree of a window on a 1024 x 768 screen, are not
// shortened: the tree scrolls sideways to their end.
TEST_F(MainTree, ALongNameShowsWholeAndTheTreeScrollsSidewaysToItsEnd)
{
    const QString building = QStringLiteral("Einfamilienhaus mit Anbau und Wintergarten Mühlenweg Nordseite 127a");
    const QString room = QStringLiteral("Großes Wohn- und Esszimmer mit Wintergarten Südseite und Kaminecke");
    const QString file = MakeProjectFile(QStringLiteral("Lang"), {{1, 1}}, building);
    {
        auto conn = environment::OpenJetDatabase(file, false);
        ASSERT_TRUE(conn);
        QSqlQuery q(conn->Database());
        ASSERT_TRUE(q.prepare(QStringLiteral("update Raum set KurzBezeichnung = :n where RaumNr = 1")));
        q.bindValue(QStringLiteral(":n"), room);
        ASSERT_TRUE(q.exec());
    }
    StartForm();
    Form->resize(1024, 768);
    Form->OpenProject(file);
    QTreeWidget* tree = Form->TreeFrame()->TreeView1();
    TTreeNode* circuit = Child(Child(Form->TreeFrame()->RootNode(), 0), 0);
    ASSERT_NE(circuit, nullptr);
    TTreeNode* roomNode = Child(circuit, 0);
    roomNode->setExpanded(true);
    QApplication::processEvents();
    ASSERT_LT(tree->viewport()->width(), 400) << "the tree beside the pages";
    for (TTreeNode* node : {Child(Form->TreeFrame()->RootNode(), 0), roomNode}) {
        EXPECT_TRUE(node->text(0) == building || node->text(0) == room) << node->text(0).toStdString();
        tree->scrollToItem(node);
        tree->horizontalScrollBar()->setValue(tree->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        const QModelIndex index = tree->indexFromItem(node);
        const int needed = testsupport::textcuts::CellWidthNeeded(*tree, index);
        const QRect cell = tree->visualRect(index);
        EXPECT_GE(cell.width(), needed) << node->text(0).toStdString();
        EXPECT_LE(cell.left() + needed, tree->viewport()->width()) << "the end of the name is out of reach";
    }
    const QStringList cuts = testsupport::CutTexts(*tree);
    EXPECT_TRUE(cuts.isEmpty()) << cuts.join(u'\n').toStdString();
}

TEST_F(MainTree, PreviousNodeIsTheParentOrThePreviousSibling)
{
    const QString file = MakeProjectFile(QStringLiteral("Navigation"), {{1, 1}});
    StartForm();
    Form->OpenProject(file);
    TTFraTreeView1* tree = Form->TreeFrame();
    TTreeNode* root = tree->RootNode();
    TTreeNode* circuit = Child(Child(root, 0), 0);
    TTreeNode* room1 = Child(circuit, 0);
    TTreeNode* room2 = Child(circuit, 1);
    EXPECT_EQ(tree->PreviousNode(root), nullptr);
    EXPECT_EQ(tree->PreviousNode(room1), circuit);
    // The node before room 2 in tree order is room 1's radiator group; back goes to room 1 itself.
    EXPECT_EQ(TTFraTreeView1::PriorNode(room2), Child(room1, 1));
    EXPECT_EQ(tree->PreviousNode(room2), room1);
    EXPECT_EQ(TTFraTreeView1::NextNode(Child(room1, 1)), room2);
    EXPECT_EQ(TTFraTreeView1::NextNode(Child(room2, 1)), nullptr);
}

TEST_F(MainTree, SelectionHelpersAndTheNodeACommandAppliesTo)
{
    const QString file = MakeProjectFile(QStringLiteral("Auswahl"), {{1, 0}});
    StartForm();
    Form->OpenProject(file);
    TTFraTreeView1* tree = Form->TreeFrame();
    TTreeNode* circuit = Child(Child(tree->RootNode(), 0), 0);
    TTreeNode* room = Child(circuit, 0);

    tree->SelectObjectOrFirstChild(circuit->Model, nullptr);
    EXPECT_EQ(tree->Selected(), room);
    tree->SelectObjectOrFirstChild(room->Model, nullptr); // past the element list to the radiators
    EXPECT_EQ(tree->Selected(), Child(room, 1));
    tree->SelectObjectOrFirstChild(nullptr, circuit->Model);
    EXPECT_EQ(tree->Selected(), circuit);

    // A tool-bar or menu-bar command applies to the selection; a popup item over empty space to none.
    EXPECT_EQ(tree->AffectedNode(Form->Command(QStringLiteral("acLoeschen"))), circuit);
    QMenu popup;
    tree->SetPopupPoint(QPoint(5, tree->TreeView1()->viewport()->height() - 2));
    EXPECT_EQ(tree->AffectedNode(&popup), nullptr);
    tree->SetPopupPoint(tree->TreeView1()->visualItemRect(room).center());
    EXPECT_EQ(tree->AffectedNode(&popup), room);

    // An error state shown without a check opens the branch down to the node.
    room->setExpanded(false);
    circuit->setExpanded(false);
    room->Model->State = calc::stError;
    tree->ShowState(room->Model);
    EXPECT_EQ(room->StateIndex(), 3);
    EXPECT_TRUE(circuit->isExpanded());
}

// A building never looks sound beside a circuit in error: its icon follows its circuits' states as
// they change, and returns to its own once they are sound again.
TEST_F(MainTree, BuildingIconShowsTheWorstOfItsOwnAndItsCircuitsState)
{
    // Circuits without rooms: each shows its own state alone.
    const QString file = MakeProjectFile(QStringLiteral("Summe"), {{}, {}});
    StartForm();
    Form->OpenProject(file);
    TTFraTreeView1* tree = Form->TreeFrame();
    TTreeNode* building = Child(tree->RootNode(), 0);
    ASSERT_EQ(building->childCount(), 2);
    TTreeNode* first = Child(building, 0);
    TTreeNode* second = Child(building, 1);
    auto show = [tree](TTreeNode* node, unsigned char state) {
        node->Model->State = state;
        tree->ShowState(node->Model);
    };
    show(first, calc::stOk);
    show(second, calc::stOk);
    show(building, calc::stOk);
    ASSERT_EQ(building->StateIndex(), 1);

    show(second, calc::stError);
    EXPECT_EQ(building->StateIndex(), 3) << "one circuit in error";
    show(first, calc::stWarning);
    EXPECT_EQ(building->StateIndex(), 3);
    show(building, calc::stOk); // the building's own check again: still a circuit in error
    EXPECT_EQ(building->StateIndex(), 3);
    show(second, calc::stOk);
    EXPECT_EQ(building->StateIndex(), 2) << "a circuit's warning is left";
    show(first, calc::stOk);
    EXPECT_EQ(building->StateIndex(), 1);
    EXPECT_EQ(building->Model->State, calc::stOk) << "the icon changes, not the building's state";
}

TEST_F(MainTree, HintShowsTheLastMessageWithItsStatePrefix)
{
    const QString file = MakeProjectFile(QStringLiteral("Hinweise"), {{1}});
    StartForm();
    Form->OpenProject(file);
    TTreeNode* building = Child(Form->TreeFrame()->RootNode(), 0);
    const QString lfcr = QStringLiteral("\n\r");
    struct TCase {
        unsigned char State;
        const char* Message;
        QString Expected;
    };
    // The building's one circuit lacks its strand length: the building's icon is the error's, and
    // a hint of a building whose own state is better begins with the error, names the circuit, then
    // tells its own message with its own level.
    ASSERT_EQ(building->StateIndex(), 3);
    const QString circuitInError = environment::GetText(5225) + QStringLiteral(": ") + lfcr + QStringLiteral("Heizkreis 1: ")
                                   + QStringLiteral("Die Länge des längsten Strangs fehlt.") + lfcr;
    const TCase cases[] = {
        {calc::stWarning, "Vorlauf zu hoch", circuitInError + environment::GetText(5677) + lfcr + QStringLiteral("Vorlauf zu hoch")},
        {calc::stError, "Keine Anlage", environment::GetText(5225) + QStringLiteral(": ") + lfcr + QStringLiteral("Keine Anlage")},
        {calc::stOk, "Alles gut", circuitInError + lfcr + QStringLiteral("Alles gut")},
        {calc::stError, "", QString()},
    };
    for (const TCase& c : cases) {
        building->Model->State = c.State;
        building->Model->LastMessageText = QString::fromUtf8(c.Message);
        EXPECT_EQ(Form->TreeFrame()->HintText(building), c.Expected) << int(c.State) << c.Message;
    }
    EXPECT_TRUE(Form->TreeFrame()->HintText(Child(Child(Child(building, 0), 0), 0)).isEmpty()) << "element lists have no hint";
}

TEST(MainTreeStates, StateImageIndexKeepsOkAndWarningAndMakesAllElseAnError)
{
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 3}, {4, 3}, {-1, 3}};
    for (const auto& [state, index] : cases)
        EXPECT_EQ(StateImageIndex(state), index) << state;
}

} // namespace
