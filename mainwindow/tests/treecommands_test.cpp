/*
 * Runs the tree's commands for adding, copying, cutting, pasting and deleting through the real
 * main window and checks what they leave behind. Each test writes a small project file, starts the
 * form, opens the file and then triggers a window command, picks an item from a node's popup menu,
 * or calls the renovation presets directly. The results are read back from the object model, the
 * tree nodes and the SQLite tables, which have to agree with each other. The commands share the
 * current project, the tree's selection and one clipboard, so the order of steps inside a test
 * matters. Messages to the user are captured by recording dialogs, which lets a test check a
 * refusal or answer a question.
 */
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
#include <QTimer>
#include <QSqlQuery>

#include <functional>
#include <vector>

using namespace mainwindow;
using maintest::Child;
using maintest::TMainFixture;

namespace {

using maintest::Column;
using maintest::Count;

// Adds nothing to the shared fixture and serves to name the suite. The form, the project file
// builder, the node accessors and the recorded dialogs come from the base class.
class TreeCommands : public maintest::TTreeCommandsFixture {};

// --- insert commands ----------------------------------------------------------------------------------

TEST_F(TreeCommands, NewRoomWithARoomSelectedGoesIntoThatRoomsCircuitAndIsStoredAtOnce)
{
    // The nested list describes the project: one inner list per circuit, and in it one radiator
    // count per room. Here {{1, 1}, {1}} gives the first circuit two rooms and the second circuit
    // one room, with one radiator in each room.
    const QString file = MakeProjectFile(QStringLiteral("Einfuegen"), {{1, 1}, {1}});
    StartForm();
    Form->OpenProject(file);
    const int before = Count(Db(), QStringLiteral("select count(*) from Raum"));
    // A room is selected, not its circuit, so the command has to climb from the room to the
    // circuit that will own the new one. The second circuit is used so that a command falling back
    // to the first would be noticed.
    ClickNode(Room(1, 0));

    Form->Command(QStringLiteral("acRaumEinfuegen"))->trigger();

    // The accessors count from 0 while the numbers in the file count from 1, so Circuit(1) is the
    // circuit stored with RegelgruppeNr 2. It had one room, hence two children now, the new one at
    // index 1.
    TTreeNode* circuit = Circuit(1);
    ASSERT_EQ(circuit->childCount(), 2);
    auto* room = Child(circuit, 1)->Object().As<calc::TModelVirRoom>();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->Circuit, circuit->Model);
    EXPECT_EQ(Tree()->Selected(), Child(circuit, 1)) << "the new room's node is selected for its name";
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), before + 1);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum where UUID = '%1' and RegelgruppeNr = 2")
                              .arg(room->GetGuid().ToString())),
              1);
    // Three rooms in the building before: the new one takes number 4.
    EXPECT_EQ(room->Number, 4);
}

// A building is above the circuits, so the selection names no circuit for the room. Triggered
// directly, the command must then stop with a log line and write no row.
TEST_F(TreeCommands, NewRoomFromTheMenuWithABuildingSelectedOnlyLogs)
{
    const QString file = MakeProjectFile(QStringLiteral("Menue"), {{1}});
    StartForm();
    Form->OpenProject(file);
    Tree()->SelectNode(Building());
    const int before = Count(Db(), QStringLiteral("select count(*) from Raum"));

    Form->Command(QStringLiteral("acRaumEinfuegen"))->trigger();

    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), before);
    EXPECT_TRUE(LogContains(QStringLiteral("circuit in tree not found")));
}

// The edit menu greys a "new" item while the selected node gives it no parent to add to, so that
// the user sees the refusal; closed, the menu leaves the commands as they were.
TEST_F(TreeCommands, TheEditMenuGreysTheNewItemsThatHaveNoParentToAddTo)
{
    const QString file = MakeProjectFile(QStringLiteral("Grau"), {{1}});
    StartForm();
    Form->OpenProject(file);
    QMenu* edit = Form->findChild<QMenu*>(QStringLiteral("Edit1"));
    ASSERT_NE(edit, nullptr);
    const QStringList names{QStringLiteral("acGebaeudeEinfuegen"), QStringLiteral("acRegelgruppeEinfuegen"),
                            QStringLiteral("acRaumEinfuegen"), QStringLiteral("acNeuerRadiator")};
    // Node is a function so that the tree is asked for the node when its case runs. A new object
    // may go beside the selected one or below it: with a circuit selected, a circuit and a room
    // are allowed. With a room selected, a room and a radiator are allowed, but a circuit is not.
    const struct {
        const char* Name;
        std::function<TTreeNode*()> Node;
        QList<bool> Enabled; // building, circuit, room, radiator
    } cases[] = {
        {"project", [this] { return Tree()->RootNode(); }, {true, false, false, false}},
        {"building", [this] { return Building(); }, {true, true, false, false}},
        {"circuit", [this] { return Circuit(0); }, {true, true, true, false}},
        {"room", [this] { return Room(0, 0); }, {true, false, true, true}},
    };
    for (const auto& c : cases) {
        ClickNode(c.Node());
        // The items are greyed while the menu is open, so the menu is really shown and its events
        // are processed before the states are read.
        edit->popup(QPoint(0, 0));
        QApplication::processEvents();
        // The states are collected into one list in the order of names, so a mismatch prints the
        // whole row for the selected node instead of stopping at one command.
        QList<bool> shown;
        for (const QString& name : names)
            shown << Form->Command(name)->isEnabled();
        EXPECT_EQ(shown, c.Enabled) << c.Name;
        // The commands must be enabled again after closing, because the same commands are also
        // triggered without the menu, as other tests here do. A command left grey would ignore its
        // trigger. Events are processed again so that work queued by the closing is done before
        // the check.
        edit->hide();
        QApplication::processEvents();
        for (const QString& name : names)
            EXPECT_TRUE(Form->Command(name)->isEnabled()) << c.Name << ": " << name.toStdString() << " stays grey";
    }
}

TEST_F(TreeCommands, NewCircuitOfASimpleEntryProjectGetsItsRadiatorTableNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Einfach"), {{1}});
    StartForm();
    Form->OpenProject(file);
    // The flag is set on the open project in memory, and before the command, because the new
    // circuit's node is built according to it.
    calc::CurrentProject()->SimpleEntry = true;

    RunPopupItem(Building(), QStringLiteral("mbAddCircuit"));

    TTreeNode* circuit = Circuit(1);
    ASSERT_NE(circuit, nullptr);
    EXPECT_NE(circuit->Object().As<calc::TModelVirCircuit>(), nullptr);
    // The new circuit has no rooms yet, so its single child must be the radiator table node.
    ASSERT_EQ(circuit->childCount(), 1);
    EXPECT_NE(Child(circuit, 0)->Object().As<TTreeItemRadiatorTable>(), nullptr);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Regelgruppe")), 2);
}

// Radiators are shown in group nodes of three. The room starts with three, which fill the first
// group, so one more needs a second group node.
TEST_F(TreeCommands, TheFourthRadiatorOfARoomMakesASecondGroupNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Heizkoerper"), {{3}});
    StartForm();
    Form->OpenProject(file);
    TTreeNode* room = Room(0, 0);
    ASSERT_EQ(room->childCount(), 2) << "element list and one group";

    RunPopupItem(Child(room, 1), QStringLiteral("mbAddRadiator"));

    // The room node is looked up again because the command may have rebuilt the nodes below it,
    // and the earlier pointer should not be relied on.
    room = Room(0, 0);
    ASSERT_EQ(room->childCount(), 3);
    auto* second = Child(room, 2)->Object().As<TTreeItemRadiator>();
    ASSERT_NE(second, nullptr);
    // FirstIndex counts from 0: the first group covers radiators 0 to 2, so the fourth radiator,
    // index 3, opens the second group.
    EXPECT_EQ(second->FirstIndex, 3);
    EXPECT_EQ(Tree()->Selected(), Child(room, 2));
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper")), 4);
}

// A plant is made along with the building and must exist once in both places: in the model's list
// for the building and as one Anlage row carrying its number. A second row or a missing one would
// make model and file disagree.
TEST_F(TreeCommands, NewBuildingComesWithExactlyOnePlant)
{
    const QString file = MakeProjectFile(QStringLiteral("Gebaeude"), {{1}});
    StartForm();
    Form->OpenProject(file);

    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbAddBuilding"));

    ASSERT_EQ(Tree()->RootNode()->childCount(), 2);
    auto* building = Building(1)->Object().As<calc::TModelVirBuilding>();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->Plants().Count(), 1);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Anlage where GebaeudeNr = %1").arg(building->Number)), 1);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Gebaeude")), 2);
}

// A project file that refuses writes (made read-only while open): each new-object command is told of
// the refusal and leaves the model, the tree and the file as they were, nothing half made.
TEST_F(TreeCommands, ANewObjectTheFileRefusesLeavesNoObjectInTheModelOrTheTree)
{
    const QString file = MakeProjectFile(QStringLiteral("Verweigert"), {{1, 1}});
    StartForm();
    Form->OpenProject(file);
    const struct {
        const char* Item;
        std::function<QTreeWidgetItem*()> Node;
    } commands[] = {
        {"mbAddRoom", [this] { return Circuit(0); }},
        {"mbAddCircuit", [this] { return Building(); }},
        {"mbAddBuilding", [this] { return Tree()->RootNode(); }},
        {"mbAddRadiator", [this] { return Room(0, 0); }},
    };
    calc::TModelVirProject* project = calc::CurrentProject();
    // The counts stand in the same order as the table names in fileCounts below, which allows the
    // two vectors to be compared directly. A list added to one has to be added to the other at the
    // same position.
    const auto modelCounts = [project] {
        return std::vector<int>{project->Buildings.Count(), project->Plants.Count(), project->Circuits.Count(),
                                project->Rooms.Count(), project->Radiators.Count()};
    };
    const auto fileCounts = [this] {
        std::vector<int> counts;
        for (const char* table : {"Gebaeude", "Anlage", "Regelgruppe", "Raum", "Heizkoerper"})
            counts.push_back(Count(Db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))));
        return counts;
    };
    // Walks the whole tree from the root node by node until there is no next one, so a node left
    // behind at any depth changes the count.
    const auto nodeCount = [this] {
        int n = 0;
        for (TTreeNode* node = Tree()->RootNode(); node; node = TTFraTreeView1::NextNode(node))
            ++n;
        return n;
    };
    QSqlQuery refuse(Db());
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 1")));
    for (const auto& c : commands) {
        SCOPED_TRACE(c.Item);
        // Requests from the previous command are dropped, otherwise an old message would satisfy
        // the check that this refusal was told.
        Dialogs.Requests.clear();
        const std::vector<int> model = modelCounts();
        const std::vector<int> stored = fileCounts();
        const int nodes = nodeCount();
        // Model and file must agree before the command runs, or the comparisons after it would
        // prove nothing about a clean return.
        ASSERT_EQ(model, stored);
        RunPopupItem(c.Node(), QString::fromLatin1(c.Item));
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the refusal is told";
        EXPECT_EQ(modelCounts(), model);
        EXPECT_EQ(fileCounts(), stored);
        EXPECT_EQ(nodeCount(), nodes);
    }
    // With writes allowed again the same command must work. This shows that the refusals left the
    // project usable and came from the file, not from a command that never adds anything.
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 0")));
    const int rooms = project->Rooms.Count();
    RunPopupItem(Circuit(0), QStringLiteral("mbAddRoom"));
    EXPECT_EQ(project->Rooms.Count(), rooms + 1) << "made once the file takes it";
    EXPECT_EQ(fileCounts(), modelCounts());
}

// --- copy, cut, paste ------------------------------------------------------------------------------------

TEST_F(TreeCommands, ARoomPastedTwiceOntoItsCircuitGetsTwoCopyNames)
{
    const QString file = MakeProjectFile(QStringLiteral("Kopie"), {{2, 1}});
    StartForm();
    Form->OpenProject(file);

    RunPopupItem(Room(0, 0), QStringLiteral("mbCopy"));
    RunPopupItem(Circuit(0), QStringLiteral("mbPaste"));
    RunPopupItem(Circuit(0), QStringLiteral("mbPaste"));

    // The two pastes come from one copy, so the names must be told apart by a number: the first is
    // "Kopie von Raum 1", the second "Kopie(2) von Raum 1". The copies are appended after the
    // existing rooms.
    EXPECT_EQ(RoomNames(Circuit(0)), (QStringList{QStringLiteral("Raum 1"), QStringLiteral("Raum 2"),
                                                  QStringLiteral("Kopie von Raum 1"), QStringLiteral("Kopie(2) von Raum 1")}));
    EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Raum order by RaumNr")),
              (QStringList{QStringLiteral("Raum 1"), QStringLiteral("Raum 2"), QStringLiteral("Kopie von Raum 1"),
                           QStringLiteral("Kopie(2) von Raum 1")}));
    // Each copy has its own identity and the next room number, and its two radiators.
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(distinct UUID) from Raum")), 4);
    // Room 1 has two radiators and its copies are rooms 3 and 4, so 2 x 2 = 4 radiator rows belong
    // to them.
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper where RaumNr in (3, 4)")), 4);
    EXPECT_FALSE(TreeClipboard().IsEmpty()) << "a paste of a copy leaves the buffer for the next paste";
}

// A paste, and a variant made as the renovation assistant makes it, that the project file refuses
// (made read-only while open) are told and leave no object in the model, the tree or the file.
TEST_F(TreeCommands, ACopyTheFileRefusesLeavesNoObjectInTheModelOrTheTree)
{
    const QString file = MakeProjectFile(QStringLiteral("Verweigert"), {{2, 1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* project = calc::CurrentProject();
    const auto modelCounts = [project] {
        return std::vector<int>{project->Buildings.Count(), project->Plants.Count(), project->Circuits.Count(),
                                project->Rooms.Count(), project->Radiators.Count(), project->RenovationPresets.Count()};
    };
    const auto fileCounts = [this] {
        std::vector<int> counts;
        for (const char* table : {"Gebaeude", "Anlage", "Regelgruppe", "Raum", "Heizkoerper", "SanierungVorgaben"})
            counts.push_back(Count(Db(), QStringLiteral("select count(*) from %1").arg(QLatin1String(table))));
        return counts;
    };
    // Collects the node texts in tree order instead of a mere count, so a renamed or moved node is
    // noticed as well as an added or missing one.
    const auto nodes = [this] {
        QStringList names;
        for (TTreeNode* node = Tree()->RootNode(); node; node = TTFraTreeView1::NextNode(node))
            names << node->text(0);
        return names;
    };
    // Source and Target are looked up when the case runs. The last row is a cut: its source room
    // must survive, since the original may not be removed when its copy could not be stored.
    const struct {
        const char* What;
        const char* Take; // copy or cut
        std::function<QTreeWidgetItem*()> Source;
        std::function<QTreeWidgetItem*()> Target;
    } pastes[] = {
        {"a room pasted into its circuit", "mbCopy", [this] { return Room(0, 0); }, [this] { return Circuit(0); }},
        {"a circuit pasted into its building", "mbCopy", [this] { return Circuit(0); }, [this] { return Building(); }},
        {"a building pasted into the project", "mbCopy", [this] { return Building(); }, [this] { return Tree()->RootNode(); }},
        {"a room cut and pasted into its circuit", "mbCut", [this] { return Room(0, 1); }, [this] { return Circuit(0); }},
    };
    // The state is taken once before all cases, not before each. Every case is therefore measured
    // against the untouched project, and anything a case leaves behind also shows up in the ones
    // after it.
    const std::vector<int> model = modelCounts();
    ASSERT_EQ(model, fileCounts());
    const QStringList tree = nodes();
    QSqlQuery refuse(Db());
    ASSERT_TRUE(refuse.exec(QStringLiteral("PRAGMA query_only = 1")));
    // Runs one action under the refusal and checks that a message was shown and that model, file
    // and tree equal the starting state. The clipboard is emptied at the end so that a copy or cut
    // does not reach into the next case.
    const auto expectNothingMade = [&](const char* what, const std::function<void()>& run) {
        SCOPED_TRACE(what);
        Dialogs.Requests.clear();
        run();
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the refusal is told";
        EXPECT_EQ(modelCounts(), model);
        EXPECT_EQ(fileCounts(), model);
        EXPECT_EQ(nodes(), tree);
        TreeClipboard().Clear();
    };
    for (const auto& p : pastes)
        expectNothingMade(p.What, [&] {
            RunPopupItem(p.Source(), QString::fromLatin1(p.Take));
            RunPopupItem(p.Target(), QStringLiteral("mbPaste"));
        });
    // The presets object is created in the project first, as its list of renovation presets is
    // part of the compared counts. The failed variant must return null and leave the presets
    // without a building.
    expectNothingMade("a renovation variant", [project] {
        auto* presets = project->NewOwned<calc::TModelVirSanierung>();
        EXPECT_EQ(presets->CreateVariantBuilding(project->Buildings.First()), nullptr);
        EXPECT_EQ(presets->Building, nullptr);
        // Extract takes the presets out of the project's list and hands them over for deletion.
        // Without it the list would be one longer than at the start and the model count would fail
        // for a reason unrelated to the variant.
        delete project->RenovationPresets.Extract(presets);
    });
}

TEST_F(TreeCommands, APastedBuildingCopiesEverythingBelowItUnderNewIdentities)
{
    const QString file = MakeProjectFile(QStringLiteral("Gebaeudekopie"), {{2}, {1}});
    {
        // The building's plant, a special fitting, a pump curve and element rows of room 1.
        calc::TModelVirProject project(file);
        // The extra rows are written through a separate project object that is closed again before
        // the form opens the file, so the window loads them like any stored data.
        project.OpenDatabase();
        const QSqlDatabase db = project.Database();
        Exec(db, QStringLiteral("insert into Anlage (GebaeudeNr, UUID) select GebaeudeNr, '{00000000-0000-0000-0000-0000000000A1}' from Gebaeude"));
        Exec(db, QStringLiteral("insert into Sondereinbauten (GebID, CircuitID, Typ) select GebaeudeNr, 1, 'WMZ' from Gebaeude"));
        Exec(db, QStringLiteral("insert into Kennlinien (CircuitUUID, Fest) values ('{00000000-0000-0000-0000-0000000000C1}', -1)"));
        // The number fills both places of %1, giving 'Wand 1' with a UUID ending in B1 and 'Wand
        // 2' with one ending in B2. The distinct count further down needs them to differ.
        for (int i = 1; i <= 2; ++i)
            Exec(db, QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, KurzBezeichnung, UUID) select GebaeudeNr, 1, "
                                    "'Wand %1', '{00000000-0000-0000-0000-0000000000B%1}' from Gebaeude").arg(i));
        project.CloseDatabase();
    }
    StartForm();
    Form->OpenProject(file);
    const QSqlDatabase db = Db();
    const QStringList tables = {QStringLiteral("Gebaeude"), QStringLiteral("Anlage"), QStringLiteral("Regelgruppe"),
                                QStringLiteral("Raum"), QStringLiteral("Heizkoerper"), QStringLiteral("Bauteil")};
    // Counted after opening, so that rows added by the opening itself would be part of the base.
    // The test can then ask for exact doubling without fixed numbers.
    std::map<QString, int> before;
    for (const QString& t : tables)
        before[t] = Count(db, QStringLiteral("select count(*) from ") + t);

    RunPopupItem(Building(), QStringLiteral("mbCopy"));
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbPaste"));

    for (const QString& t : tables) {
        EXPECT_EQ(Count(db, QStringLiteral("select count(*) from ") + t), 2 * before[t]) << t.toStdString();
        // count(distinct) skips null and counts equal values once, so reaching twice the old
        // number means that each copied row has a UUID and shares it with no other row. With two
        // radiator-bearing circuits, the three radiators must give six different UUIDs.
        EXPECT_EQ(Count(db, QStringLiteral("select count(distinct UUID) from ") + t), 2 * before[t]) << t.toStdString();
    }
    // These two tables are checked by total alone: one row was inserted into each above, so a full
    // copy makes two.
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Sondereinbauten")), 2);
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Kennlinien")), 2);
    ASSERT_EQ(Tree()->RootNode()->childCount(), 2);
    EXPECT_EQ(Building(1)->text(0), QStringLiteral("Kopie von Haus Müller"));
    EXPECT_EQ(Building(1)->childCount(), 2);
    // The copied rooms must point to the new building. If they kept the number of the original,
    // the row total would still double but just one GebaeudeNr would be found.
    EXPECT_EQ(Count(db, QStringLiteral("select count(distinct GebaeudeNr) from Raum")), 2);
}

TEST_F(TreeCommands, AVariantBuildingIsNamedAsTheVariantOfItsOriginalAndOpenedForItsName)
{
    const QString file = MakeProjectFile(QStringLiteral("Variante"), {{1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
    const QString name = original->Name;

    // The renovation assistant makes its variant from a room selected in the tree.
    auto* presets = project->NewOwned<calc::TModelVirSanierung>();
    // A room is passed, not a building, so the method has to find the building the room belongs to
    // and copy that one.
    calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(Room(0, 0)->Model);
    ASSERT_NE(variant, nullptr);
    const QString expected = QStringLiteral("Variante von ") + name;
    EXPECT_EQ(variant->Name, expected);
    EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Gebaeude where GebaeudeNr = %1").arg(variant->Number)),
              QStringList{expected});
    ASSERT_EQ(Tree()->RootNode()->childCount(), 2);
    EXPECT_EQ(Building(1)->text(0), expected);
    EXPECT_EQ(Building(0)->text(0), name) << "the original keeps its name";
    EXPECT_EQ(Tree()->Selected(), Building(1));
    // The variant's node is open for the user to type its name.
    auto* editor = Tree()->TreeView1()->viewport()->findChild<QLineEdit*>();
    // Qt places an item's editor inside the viewport of the view, so finding a line edit there
    // shows that the node is in edit mode.
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), expected);

    // A second variant of the same original is numbered.
    auto* second = project->NewOwned<calc::TModelVirSanierung>();
    calc::TModelVirBuilding* next = second->CreateVariantBuilding(original);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Name, QStringLiteral("Variante(2) von ") + name);
}

// A variant's name is made from its original's whole, each new number telling the names apart, so
// that variants of houses whose names differ only at their end stay told apart; only a name beyond
// what the file holds is cut, between words. The original keeps the name as the user typed it.
TEST_F(TreeCommands, VariantsOfALongBuildingNameKeepItWholeAndStayDistinct)
{
    struct TCase {
        const char* Original;
        QStringList Variants;
    };
    // 18 times "Haus am Deich " less its last blank: 251 characters, whose variant's name passes 255.
    const QString deich = QStringLiteral("Haus am Deich ").repeated(18).trimmed();
    // TCase keeps a bare pointer to the characters, so the UTF-8 bytes need a variable that lives
    // as long as the cases do.
    const QByteArray deichUtf8 = deich.toUtf8();
    // The last case is cut at the last blank that leaves room for the prefix. "Variante von " has
    // 13 characters, leaving 242; index 242 is a blank, so 242 characters stay and the name is
    // exactly 255 long. "Variante(2) von " has 16, leaving 239; the last blank up to there is at
    // 237, so the name has 253 characters. The kept texts differ in length because a word is never
    // split.
    const TCase cases[] = {
        {"Haus Müller", {"Variante von Haus Müller", "Variante(2) von Haus Müller", "Variante(3) von Haus Müller"}},
        {"Einfamilienhaus Gartenstraße",
         {"Variante von Einfamilienhaus Gartenstraße", "Variante(2) von Einfamilienhaus Gartenstraße",
          "Variante(3) von Einfamilienhaus Gartenstraße"}},
        {"Oberer Mühlenweg am alten Ausgangsdeich Haus 127a-129b",
         {"Variante von Oberer Mühlenweg am alten Ausgangsdeich Haus 127a-129b",
          "Variante(2) von Oberer Mühlenweg am alten Ausgangsdeich Haus 127a-129b",
          "Variante(3) von Oberer Mühlenweg am alten Ausgangsdeich Haus 127a-129b"}},
        {deichUtf8.constData(),
         {QStringLiteral("Variante von ") + deich.left(deich.lastIndexOf(QLatin1Char(' '), 255 - 13)),
          QStringLiteral("Variante(2) von ") + deich.left(deich.lastIndexOf(QLatin1Char(' '), 255 - 16)),
          QStringLiteral("Variante(3) von ") + deich.left(deich.lastIndexOf(QLatin1Char(' '), 255 - 16))}},
    };
    int fileNumber = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Original);
        // The window of the previous case is destroyed before a new file is written and opened, so
        // each case starts without the earlier project or its variants.
        Form.reset();
        const QString file = MakeProjectFile(QStringLiteral("Lang%1").arg(++fileNumber), {{1}}, QString::fromUtf8(c.Original));
        StartForm();
        Form->OpenProject(file);
        calc::TModelVirProject* project = calc::CurrentProject();
        auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);

        QStringList names;
        // All three variants are made from the same original with new presets each time, so the
        // number in the name has to come from the names already present.
        for (int i = 0; i < 3; ++i) {
            auto* presets = project->NewOwned<calc::TModelVirSanierung>();
            calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(original);
            ASSERT_NE(variant, nullptr);
            names << variant->Name;
        }
        EXPECT_EQ(names, c.Variants);
        // what the file and the tree hold
        EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Gebaeude order by GebaeudeNr")),
                  QStringList{QString::fromUtf8(c.Original)} + names);
        // The original and its three variants, in the order they were made; variant i is therefore
        // at Building(i + 1).
        ASSERT_EQ(Tree()->RootNode()->childCount(), 4);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Building(i + 1)->text(0), names.at(i));
    }
}

TEST_F(TreeCommands, ACutCircuitPastedOntoAnotherBuildingMovesThere)
{
    const QString file = MakeProjectFile(QStringLiteral("Verschieben"), {{2}, {1}});
    StartForm();
    Form->OpenProject(file);
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbAddBuilding"));
    // The UUID is kept as text before the move, because the circuit object it comes from does not
    // survive the paste.
    const QString source = Circuit(0)->Model->GetGuid().ToString();

    RunPopupItem(Circuit(0), QStringLiteral("mbCut"));
    EXPECT_EQ(Circuit(0)->text(0), QStringLiteral("Heizkreis 1")) << "a cut removes nothing yet";
    RunPopupItem(Building(1), QStringLiteral("mbPaste"));

    // The new building came without circuits, so the moved one is its single child, while the
    // first building keeps one of its two.
    EXPECT_EQ(Building(0)->childCount(), 1);
    ASSERT_EQ(Building(1)->childCount(), 1);
    // The moved circuit is named as every pasted copy is.
    EXPECT_EQ(Circuit(0, 1)->text(0), QStringLiteral("Kopie von Heizkreis 1"));
    ASSERT_EQ(Circuit(0, 1)->childCount(), 1);
    EXPECT_EQ(Child(Circuit(0, 1), 0)->text(0), QStringLiteral("Raum 1"));
    // The move is a copy followed by the removal of the original: the old UUID is gone, while the
    // totals of two rooms and three radiators stay the same. Higher totals would mean that the
    // source was left in place, lower ones that children were lost.
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Regelgruppe where UUID = '%1'").arg(source)), 0);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), 2);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper")), 3);
    // A cut can be pasted once. The buffer and the move mark are both cleared, as the object they
    // referred to no longer exists.
    EXPECT_TRUE(TreeClipboard().IsEmpty());
    EXPECT_FALSE(Tree()->PasteMoves());
}

// An element list is treated differently from a cut circuit: its elements are copied to the target
// room and the source is not emptied.
TEST_F(TreeCommands, ACutElementListPastedCopiesTheElementsAndTheSourceRoomKeepsThem)
{
    const QString file = MakeProjectFile(QStringLiteral("Bauteile"), {{1, 1}});
    {
        calc::TModelVirProject project(file);
        project.OpenDatabase();
        Exec(project.Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, KurzBezeichnung, UUID) select "
                                                "GebaeudeNr, 1, 'Wand', '{00000000-0000-0000-0000-0000000000B1}' from Gebaeude"));
        project.CloseDatabase();
    }
    StartForm();
    Form->OpenProject(file);

    // The first child of a room node is its element list, so this cuts the list of room 1 and not
    // the room itself.
    RunPopupItem(Child(Room(0, 0), 0), QStringLiteral("mbCut"));
    RunPopupItem(Room(0, 1), QStringLiteral("mbPaste"));

    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Bauteil where RaumNr = 1")), 1);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Bauteil where RaumNr = 2")), 1);
}

// Deleting a building that variants were made of: the question names them, and afterwards they are
// ordinary buildings that name no missing original; nothing else of theirs is written.
TEST_F(TreeCommands, DeletingAnOriginalSaysWhatBecomesOfItsVariantsAndLeavesNoReferenceToIt)
{
    const QString file = MakeProjectFile(QStringLiteral("Original"), {{1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* presets = project->NewOwned<calc::TModelVirSanierung>();
    calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(original);
    ASSERT_NE(variant, nullptr);
    presets->AddToBuilding();
    ASSERT_TRUE(presets->Insert());
    // The tree is rebuilt after the presets are stored, so that the delete below works on nodes
    // that match the model.
    Tree()->BuildTree(project);
    // The recalculation marks are cleared on all buildings first, so a mark found at the end can
    // come from the delete alone.
    for (calc::TModelVirCore* b : project->Buildings)
        static_cast<calc::TModelVirBuilding*>(b)->SetRecalcNeeded(0);
    const QString variantName = variant->Name;

    environment::TRecordingMessageDialogs dialogs;
    // The answer is queued before the command runs, because the question is asked while the
    // command is still executing.
    dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    RunPopupItem(Building(0), QStringLiteral("mbDelete"));
    ASSERT_EQ(dialogs.Requests.size(), 1);
    EXPECT_TRUE(dialogs.Requests[0].Msg.contains(variantName)) << dialogs.Requests[0].Msg.toStdString();
    ASSERT_EQ(project->Buildings.Count(), 1);
    // Counts buildings that name an original for which no row exists. coalesce turns a missing
    // reference into 0, so ordinary buildings are not counted.
    EXPECT_EQ(Column(Db(), QStringLiteral("select count(*) from Gebaeude g where coalesce(GebIDSan, 0) <> 0 and not exists "
                                          "(select 1 from Gebaeude o where o.GebaeudeNr = g.GebIDSan)")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Column(Db(), QStringLiteral("select Sanierungsalternative <> 0 from Gebaeude where GebaeudeNr = %1").arg(variant->Number)),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(variant->GetOriginalBuilding(), nullptr);
    // The variant is not marked for a new calculation by the delete, and its original's row is gone.
    EXPECT_EQ(Column(Db(), QStringLiteral("select group_concat(Neuberechnen <> 0) || '/' || count(*) from Gebaeude")),
              QStringList{QStringLiteral("0/1")});
}

// The clipboard refers to an object of the open project instead of holding its data, so it has to
// be emptied whenever that object is freed, by a delete or by a change of project.
TEST_F(TreeCommands, TheClipboardForgetsWhatADeleteOrAnotherProjectFreed)
{
    const QString file = MakeProjectFile(QStringLiteral("Puffer"), {{1, 1}});
    const QString other = MakeProjectFile(QStringLiteral("Anderes"), {{1}});
    StartForm();
    Form->OpenProject(file);
    // Written before the delete, for which this test queues no answer, unlike the test above that
    // answers the question with Yes.
    QNWriteInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 0);

    RunPopupItem(Room(0, 1), QStringLiteral("mbCopy"));
    ASSERT_NE(TreeClipboard().Object(), nullptr);
    RunPopupItem(Room(0, 1), QStringLiteral("mbDelete"));
    EXPECT_TRUE(TreeClipboard().IsEmpty());

    RunPopupItem(Room(0, 0), QStringLiteral("mbCopy"));
    Form->OpenProject(other);
    EXPECT_TRUE(TreeClipboard().IsEmpty()) << "the copied room belongs to a project that is closed";
    // A circuit would accept a room, so the paste can stop for one reason here: the buffer is
    // empty. The circuit must keep its single room.
    Tree()->SelectNode(Circuit(0));
    Form->Command(QStringLiteral("acPaste"))->trigger();
    EXPECT_TRUE(LogContains(QStringLiteral("BufferCore leer --> exit")));
    EXPECT_EQ(Circuit(0)->childCount(), 1);
}

// The window's paste command where the copied object cannot go, and a cut circuit moved into one of
// its own rooms: nothing changes, and the user is told why.
TEST_F(TreeCommands, APasteThatCannotBeDoneSaysWhy)
{
    const QString file = MakeProjectFile(QStringLiteral("Falsch"), {{1, 1}});
    StartForm();
    Form->OpenProject(file);
    const int rooms = Count(Db(), QStringLiteral("select count(*) from Raum"));
    const int circuits = Count(Db(), QStringLiteral("select count(*) from Regelgruppe"));

    RunPopupItem(Room(0, 0), QStringLiteral("mbCopy"));
    Tree()->SelectNode(Building());
    Form->Command(QStringLiteral("acPaste"))->trigger();
    // The requests are not cleared between the two attempts, so the first message is at index 0
    // and the second at index 1. The sizes also show that the copy and the cut themselves ask
    // nothing.
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("ein Raum in einen Heizkreis"))) << Dialogs.Requests[0].Msg.toStdString();
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), rooms);

    // The target room lies inside the cut circuit. Carrying out the move would remove the original
    // together with the place it was pasted to, so it must be refused before anything is copied or
    // deleted.
    RunPopupItem(Circuit(0), QStringLiteral("mbCut"));
    Tree()->SelectNode(Room(0, 1));
    Form->Command(QStringLiteral("acCutPaste"))->trigger();
    ASSERT_EQ(Dialogs.Requests.size(), 2);
    EXPECT_TRUE(Dialogs.Requests[1].Msg.contains(QStringLiteral("in sich selbst"))) << Dialogs.Requests[1].Msg.toStdString();
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Regelgruppe")), circuits);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), rooms);
}

} // namespace
