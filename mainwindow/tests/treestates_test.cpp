// The tree's state icons after real calculations and edits: every node shows the worst of its own
// state and of what it holds, a result that waits for a new calculation never looks calculated and
// its hint tells it apart from a warning of a calculation, and a project opened again shows the
// same.

#include "MainTestSupport.h"

#include "CalcMessages.h"

#include <QLineEdit>

using namespace mainwindow;
using calc::TModelVirBuilding;
using calc::TModelVirCircuit;
using calc::TModelVirRadiator;
using calc::TModelVirRoom;
using maintest::Child;

namespace {

const QString OutOfDate = QStringLiteral("Ergebnis nicht aktuell");

// The icons of one circuit's branch: project, building, circuit, room, radiator group (0: not looked at).
struct TIcons {
    int Project, Building, Circuit, Room, Group;
};

class TreeStates : public maintest::TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        InstallPage(TPageSlot::Results);
    }

    // One building (a renovation variant) of two calculable circuits (one room and one radiator each); configure
    // changes them before the file is opened in the window.
    void Open(double plantMax, const std::function<void(TModelVirCircuit&)>& configure)
    {
        File = Temp.filePath(QStringLiteral("Projekte/Zustand%1.virelto").arg(++Files));
        ASSERT_TRUE(calc::CreateProjectFile(File));
        ASSERT_TRUE(maintest::WriteCalculableVariant(2, plantMax));
        calc::TModelVirProject* project = calc::CurrentProject();
        project->SetDesignOutdoorTemperature(-12.0);
        ASSERT_TRUE(project->Save(false));
        auto* building = project->Buildings.Item<TModelVirBuilding>(0);
        for (calc::TModelVirCore* c : building->Circuits()) {
            auto* circuit = static_cast<TModelVirCircuit*>(c);
            configure(*circuit);
            ASSERT_TRUE(circuit->Save(false));
            for (TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r))
                ASSERT_TRUE(r->Save(false));
        }
        calc::SetCurrentProject(nullptr);
        StartForm();
        Form->SetCommandHandler(QStringLiteral("acCalcAll"), [this] { Form->acCalcAllExecute(); });
        Reopen();
    }

    void Reopen()
    {
        Form->OpenProject(File);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        ResetLastCalculated();
    }

    static TModelVirBuilding* Building() { return calc::CurrentProject()->Buildings.Item<TModelVirBuilding>(0); }
    static TModelVirCircuit* Circuit(int i) { return Building()->Circuits().Item<TModelVirCircuit>(i); }
    static TModelVirRoom* Room(int i) { return Circuit(i)->Rooms().Item<TModelVirRoom>(0); }

    TTFraTreeView1* Tree() const { return Form->TreeFrame(); }
    TTreeNode* GroupNode(int i) const { return Tree()->FindNode(Room(i)->Radiators().GetItem(0)); }

    TIcons IconsOf(int i) const
    {
        return {Tree()->RootNode()->StateIndex(), Tree()->FindNode(Building())->StateIndex(),
                Tree()->FindNode(Circuit(i))->StateIndex(), Tree()->FindNode(Room(i))->StateIndex(),
                GroupNode(i)->StateIndex()};
    }

    static void ExpectIcons(const TIcons& seen, const TIcons& expected, const std::string& what)
    {
        const std::pair<const char*, std::pair<int, int>> kinds[] = {
            {"project", {seen.Project, expected.Project}}, {"building", {seen.Building, expected.Building}},
            {"circuit", {seen.Circuit, expected.Circuit}}, {"room", {seen.Room, expected.Room}},
            {"radiator group", {seen.Group, expected.Group}}};
        for (const auto& [kind, icons] : kinds)
            if (icons.second != 0) {
                EXPECT_EQ(icons.first, icons.second) << what << ": " << kind;
            }
    }

    QString File;
    int Files = 0;
};

TEST_F(TreeStates, EveryNodeKindShowsFailedStaleWarningAndOkAlikeBeforeAndAfterAReopen)
{
    enum class TAfter { Nothing, EditCircuit };
    struct TCase {
        const char* Name;
        double PlantMax;
        std::function<void(TModelVirCircuit&)> Configure;
        TAfter After;
        TIcons Expected; // of the first circuit's branch
        bool CircuitOutOfDate;
    };
    const auto nothing = [](TModelVirCircuit&) {};
    const TCase cases[] = {
        {"calculated", 90.0, nothing, TAfter::Nothing, {1, 1, 1, 1, 1}, false},
        // A strand longer than 200 m is calculated with a warning.
        {"calculated with a warning", 90.0, [](TModelVirCircuit& c) { c.MaxLaenge = 250; }, TAfter::Nothing,
         {2, 2, 2, 1, 1}, false},
        // The radiators need about 67 degC, the plant gives 50 degC at most.
        {"failed", 50.0, nothing, TAfter::Nothing, {3, 3, 3, 0, 0}, false},
        // A radiator without a rated output is in error; its room and all above it show that.
        {"radiator in error", 90.0,
         [](TModelVirCircuit& c) { c.FirstRadiator()->NormLeistung75_65_20 = 0.0; }, TAfter::Nothing,
         {3, 3, 3, 3, 3}, false},
        // Calculated, then edited: a result of the past waits for a new calculation.
        {"stale", 90.0, nothing, TAfter::EditCircuit, {2, 2, 2, 1, 1}, true},
        // What the failed run found on the radiators goes with the edit, also from their icons.
        {"failed, then edited", 50.0, nothing, TAfter::EditCircuit, {2, 2, 2, 1, 1}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.PlantMax, c.Configure);
        if (HasFatalFailure())
            return;
        Tree()->SelectObject(Building());
        Form->acCalcAllExecute();
        if (c.After == TAfter::EditCircuit) {
            Circuit(0)->MaxLaenge = 31;
            ASSERT_TRUE(Circuit(0)->Save(true));
        }
        for (const char* when : {"now", "after a click on each node", "opened again"}) {
            if (std::string(when) == "after a click on each node") {
                for (TTreeNode* node : {Tree()->FindNode(Circuit(0)), Tree()->FindNode(Room(0)), GroupNode(0)})
                    ClickNode(node);
            } else if (std::string(when) == "opened again") {
                Form->CloseOpenProject();
                Reopen();
            }
            const std::string what = std::string(c.Name) + ", " + when;
            ExpectIcons(IconsOf(0), c.Expected, what);
            // The hint tells a pending calculation apart from what a calculation found.
            const QString circuitHint = Tree()->HintText(Tree()->FindNode(Circuit(0)));
            const QString projectHint = Tree()->HintText(Tree()->RootNode());
            EXPECT_EQ(circuitHint.contains(OutOfDate), c.CircuitOutOfDate) << what << ": " << circuitHint.toStdString();
            EXPECT_EQ(projectHint.contains(OutOfDate), c.CircuitOutOfDate) << what << ": " << projectHint.toStdString();
            if (c.Expected.Circuit == 2 && !c.CircuitOutOfDate) {
                EXPECT_TRUE(circuitHint.startsWith(environment::GetText(5677))) << what << ": " << circuitHint.toStdString();
            }
            if (c.Expected.Project > 1) {
                EXPECT_FALSE(projectHint.isEmpty()) << what << ": the project's icon is not green, its hint says why";
            }
        }
    }
}

// What a node holds counts only while it is there: a room whose radiator in error goes shows its
// own state again, and so does everything above it.
TEST_F(TreeStates, ANodeShowsItsOwnStateAgainOnceWhatWasInErrorIsDeleted)
{
    Open(90.0, [](TModelVirCircuit& c) { c.FirstRadiator()->NormLeistung75_65_20 = 0.0; });
    if (HasFatalFailure())
        return;
    ASSERT_EQ(Tree()->FindNode(Room(0))->StateIndex(), 3);
    TTreeNode* group = GroupNode(0);
    Tree()->DeleteNode(group->Object(), group);
    ASSERT_EQ(Room(0)->Radiators().Count(), 0);
    // An empty heated room is a warning (it has no radiator yet); nothing in it is in error.
    EXPECT_EQ(Tree()->FindNode(Room(0))->StateIndex(), 2);
    EXPECT_EQ(Tree()->FindNode(Circuit(0))->StateIndex(), 2);
}

// A refresh of the states changes icons and hints only: a node whose name is open for typing (a new
// room's) is neither renamed by it (a rename shows the room's page again, over a field being typed
// in) nor has the name typed so far put back.
TEST_F(TreeStates, AStateRefreshNeitherRenamesANodeOpenForItsNameNorUndoesTheNameTyped)
{
    Open(90.0, [](TModelVirCircuit&) {});
    if (HasFatalFailure())
        return;
    QStringList renames;
    Tree()->SetRenameHandler([&renames](TTreeNode*, const QString& text) { renames << text; });
    TTreeNode* roomNode = Tree()->FindNode(Room(0));
    Tree()->EditNode(roomNode);
    QLineEdit* editor = nullptr;
    for (QLineEdit* line : Tree()->TreeView1()->viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            editor = line;
    ASSERT_NE(editor, nullptr);
    const QString name = Room(0)->Name;
    const struct {
        const char* Name;
        const char* Typed; // into the name before the refresh
        double Area;
        int Icon;
    } steps[] = {
        {"the room in error, nothing typed yet", "", 0.0, 3},
        {"the room sound again, a name begun", " neu", 12.0, 1},
    };
    QString typed;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        QTest::keyClicks(editor, QString::fromLatin1(step.Typed));
        typed += QString::fromLatin1(step.Typed);
        Room(0)->GrundFlaeche = step.Area;
        Tree()->RecheckState(Room(0));
        QApplication::processEvents();
        EXPECT_EQ(roomNode->StateIndex(), step.Icon) << "the refresh took place";
        EXPECT_TRUE(renames.isEmpty()) << renames.join(u'|').toStdString();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), name + typed);
        EXPECT_EQ(Room(0)->Name, name);
    }
}

// A node that waits for a calculation and holds something in error shows the error's icon; its hint
// names what is in error too, not only that the result is out of date.
TEST_F(TreeStates, TheHintOfAStaleNodeShownInErrorNamesWhatItHoldsInError)
{
    Open(90.0, [](TModelVirCircuit&) {});
    if (HasFatalFailure())
        return;
    Tree()->SelectObject(Building());
    Form->acCalcAllExecute();
    Circuit(0)->MaxLaenge = 31;
    ASSERT_TRUE(Circuit(0)->Save(true));
    Tree()->RecheckState(Circuit(0));
    Tree()->RecheckState(Building());
    Room(0)->GrundFlaeche = 0.0;
    Tree()->RecheckState(Room(0));
    const QString roomHint = Tree()->HintText(Tree()->FindNode(Room(0)));
    ASSERT_TRUE(roomHint.startsWith(environment::GetText(5225) + QStringLiteral(": \n\r")));
    // What the room tells, named, after the level each node above it shows at the front of its hint.
    const QString roomTold = roomHint.mid(roomHint.indexOf(QStringLiteral("\n\r")) + 2);
    ASSERT_FALSE(roomTold.isEmpty());
    for (TTreeNode* node : {Tree()->RootNode(), Tree()->FindNode(Building()), Tree()->FindNode(Circuit(0))}) {
        SCOPED_TRACE(node->text(0).toStdString());
        EXPECT_EQ(node->StateIndex(), 3);
        const QString hint = Tree()->HintText(node);
        EXPECT_TRUE(hint.startsWith(environment::GetText(5225) + QStringLiteral(": "))) << hint.toStdString();
        EXPECT_TRUE(hint.contains(Room(0)->Name + QStringLiteral(": ") + roomTold)) << hint.toStdString();
    }
    EXPECT_TRUE(Tree()->HintText(Tree()->FindNode(Building())).contains(OutOfDate));
}

// Every node kind under every condition: the level of a node's icon and the head of its hint agree
// (the warning icon beside "Warnung:", the error's beside "Fehler:"), a node that is not green says
// why, and a room without radiators is told in one wording naming it, on the room and its group
// alike; all of it the same after the project is opened again.
TEST_F(TreeStates, EveryNodesHintBeginsWithTheLevelItsIconShows)
{
    const QString warning = environment::GetText(5677);
    const QString error = environment::GetText(5225) + QStringLiteral(": ");
    const auto nothing = [](TModelVirCircuit&) {};
    const auto emptyRoom = [this] {
        TTreeNode* group = GroupNode(0);
        Tree()->DeleteNode(group->Object(), group);
    };
    struct TCase {
        const char* Name;
        double PlantMax;
        std::function<void(TModelVirCircuit&)> Configure;
        std::function<void()> After;
        int RoomIcon;
        bool RoomTellsNoRadiators;
    };
    const TCase cases[] = {
        {"calculated", 90.0, nothing, [this] { Form->acCalcAllExecute(); }, 1, false},
        {"calculated with a warning", 90.0, [](TModelVirCircuit& c) { c.MaxLaenge = 250; },
         [this] { Form->acCalcAllExecute(); }, 1, false},
        {"failed", 50.0, nothing, [this] { Form->acCalcAllExecute(); }, 0, false},
        {"radiator in error", 90.0, [](TModelVirCircuit& c) { c.FirstRadiator()->NormLeistung75_65_20 = 0.0; },
         [] {}, 3, false},
        {"room without radiators", 90.0, nothing, emptyRoom, 2, true},
        // The missing area is the error the room shows and tells, not the radiators it lacks too.
        {"room without radiators nor area", 90.0, nothing,
         [&] {
             emptyRoom();
             Room(0)->GrundFlaeche = 0.0;
             ASSERT_TRUE(Room(0)->Save(false));
             Tree()->RecheckState(Room(0));
         },
         3, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.PlantMax, c.Configure);
        if (HasFatalFailure())
            return;
        Tree()->SelectObject(Building());
        c.After();
        for (const char* when : {"now", "opened again"}) {
            if (std::string(when) == "opened again") {
                Form->CloseOpenProject();
                Reopen();
            }
            SCOPED_TRACE(when);
            std::vector<QTreeWidgetItem*> nodes{Tree()->RootNode()};
            int looked = 0;
            while (!nodes.empty()) {
                QTreeWidgetItem* node = nodes.back();
                nodes.pop_back();
                for (int i = 0; i < node->childCount(); ++i)
                    nodes.push_back(node->child(i));
                auto* treeNode = static_cast<TTreeNode*>(node);
                if (!treeNode->Model && !treeNode->Object().As<TTreeItemRadiator>())
                    continue; // an element list has no state
                ++looked;
                const QString hint = Tree()->HintText(node);
                const std::string said = node->text(0).toStdString() + ": " + hint.toStdString();
                switch (treeNode->StateIndex()) {
                case 1:
                    EXPECT_FALSE(hint.startsWith(warning) || hint.startsWith(error)) << said;
                    break;
                case 2:
                    EXPECT_TRUE(hint.startsWith(warning)) << said;
                    break;
                default:
                    EXPECT_TRUE(hint.startsWith(error)) << said;
                }
            }
            EXPECT_EQ(looked, 8) << "project, building, two circuits, two rooms, their groups";
            TTreeNode* room = Tree()->FindNode(Room(0));
            if (c.RoomIcon != 0) {
                EXPECT_EQ(room->StateIndex(), c.RoomIcon);
            }
            const QString noRadiators = Room(0)->Name + QStringLiteral(": ") + environment::GetText(5738);
            EXPECT_EQ(Tree()->HintText(room).contains(noRadiators), c.RoomTellsNoRadiators) << Tree()->HintText(room).toStdString();
            if (c.RoomTellsNoRadiators) {
                EXPECT_TRUE(Tree()->HintText(Child(room, room->childCount() - 1)).contains(noRadiators));
                EXPECT_TRUE(Tree()->HintText(Tree()->RootNode()).contains(noRadiators)) << "carried up, named";
            }
        }
        Form->CloseOpenProject();
    }
}

// What a run found on a circuit, and an edit after it, read the same after the project is opened
// again: a circuit the run warned about shows the warning's icon and the run's own messages (not
// green, not in error), and a circuit whose radiator was made larger after the run says its result is
// out of date, on the circuit and on each node above it.
TEST_F(TreeStates, ARunsWarningsAndAnEditAfterTheRunReadTheSameAfterAReopen)
{
    // A radiator of 700 W in a room of about 800 W: the run warns that it does not cover its share
    // (the flow temperature it needs, about 80 degC, the plant gives).
    const auto smallRadiator = [](TModelVirCircuit& c) { c.FirstRadiator()->NormLeistung75_65_20 = 700.0; };
    struct TCase {
        const char* Name;
        std::function<void(TModelVirCircuit&)> Configure;
        std::function<void()> After; // between the run and the close
        int CircuitIcon;
        QString Told; // a message of the circuit's, before and after the reopen
        bool OutOfDate;
    };
    const TCase cases[] = {
        {"a radiator too small for its room", smallRadiator, [] {}, 2, environment::GetText(6052).section(u'%', 0, 0), false},
        {"a radiator made larger after the run", [](TModelVirCircuit&) {},
         [] {
             TModelVirRadiator* radiator = Circuit(0)->FirstRadiator();
             radiator->NormLeistung75_65_20 *= 1.5;
             ASSERT_TRUE(radiator->Save(true));
         },
         2, environment::GetText(5707), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_FALSE(c.Told.isEmpty());
        Open(90.0, c.Configure);
        if (HasFatalFailure())
            return;
        Tree()->SelectObject(Building());
        Form->acCalcAllExecute();
        c.After();
        const auto told = [] {
            Circuit(0)->CheckAll();
            QStringList texts;
            for (const calc::TListedMessage& listed : calc::CircuitMessages(*Circuit(0)))
                texts << listed.Message->GetText();
            return texts;
        };
        const QStringList before = told();
        const QString hintBefore = Tree()->HintText(Tree()->FindNode(Circuit(0)));
        ASSERT_TRUE(before.join(u'\n').contains(c.Told)) << before.join(u'\n').toStdString();
        Form->CloseOpenProject();
        Reopen();
        EXPECT_EQ(Tree()->FindNode(Circuit(0))->StateIndex(), c.CircuitIcon);
        EXPECT_EQ(Tree()->FindNode(Building())->StateIndex(), c.CircuitIcon);
        const QString hint = Tree()->HintText(Tree()->FindNode(Circuit(0)));
        EXPECT_EQ(hint, hintBefore);
        EXPECT_EQ(hint.contains(OutOfDate), c.OutOfDate) << hint.toStdString();
        EXPECT_EQ(Tree()->HintText(Tree()->RootNode()).contains(OutOfDate), c.OutOfDate);
        EXPECT_EQ(told(), before);
        Form->CloseOpenProject();
    }
}

} // namespace

namespace {

// A circuit the user adds ("Neuer Heizkreis") beside calculated ones was never calculated: it waits
// for its calculation straight away, its icon the warning's and its hint beginning with "Warnung"
// and telling it waits, and it shows the same once the project is opened again.
TEST_F(TreeStates, ANewCircuitWaitsForItsCalculationBeforeAndAfterAReopen)
{
    Open(90.0, [](TModelVirCircuit&) {});
    if (HasFatalFailure())
        return;
    Form->acCalcAllExecute();
    ASSERT_EQ(Tree()->FindNode(Circuit(0))->StateIndex(), 1) << "calculated";
    Tree()->SelectObject(Building());
    QAction* add = Form->Command(QStringLiteral("acRegelgruppeEinfuegen"));
    ASSERT_NE(add, nullptr);
    add->trigger();
    ASSERT_EQ(Building()->Circuits().Count(), 3);
    const environment::TGuid added = Circuit(2)->GetGuid();
    // Its strand length given, nothing of its inputs is amiss.
    Circuit(2)->MaxLaenge = 40;
    ASSERT_TRUE(Circuit(2)->Save(false));
    Tree()->RecheckState(Circuit(2));
    const QString warning = environment::GetText(5677);
    const QString waits = environment::GetText(5707);
    for (const char* when : {"now", "opened again"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "opened again") {
            Form->CloseOpenProject();
            Reopen();
        }
        TModelVirCircuit* circuit = calc::CurrentProject()->FindCircuit(added);
        ASSERT_NE(circuit, nullptr);
        TTreeNode* node = Tree()->FindNode(circuit);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->StateIndex(), 2);
        const QString hint = Tree()->HintText(node);
        EXPECT_TRUE(hint.startsWith(warning)) << hint.toStdString();
        EXPECT_TRUE(hint.contains(waits)) << hint.toStdString();
        EXPECT_TRUE(circuit->AwaitsCalculation);
    }
    Form->CloseOpenProject();
}

} // namespace

namespace {

// A radiator is named in every tip as the pages, a refused printout and the log name it: its room's
// name and its own, then the text; the group node's name ("Heizkörper") is no name of it, on the
// group and on every node above that carries its tip.
TEST_F(TreeStates, ARadiatorsTipNamesItAsThePagesDo)
{
    Open(90.0, [](TModelVirCircuit& circuit) {
        if (circuit.Building && circuit.Building->Circuits().IndexOf(&circuit) == 0)
            circuit.FirstRadiator()->NormLeistung75_65_20 = 0.0;
    });
    if (HasFatalFailure())
        return;
    TModelVirRadiator* radiator = Circuit(0)->FirstRadiator();
    ASSERT_EQ(radiator->Check(), calc::stError);
    const QString told = calc::RadiatorMessageText(*radiator, environment::GetText(5712));
    ASSERT_TRUE(radiator->Messages().Count() > 0 && radiator->Messages().GetItem(0)->GetText() == told)
        << "the pages' form of the message";
    const QString group = Tree()->FindNode(Room(0))->child(Tree()->FindNode(Room(0))->childCount() - 1)->text(0);
    for (TTreeNode* node : {GroupNode(0), Tree()->FindNode(Room(0)), Tree()->FindNode(Circuit(0)), Tree()->FindNode(Building()),
                            Tree()->RootNode()}) {
        SCOPED_TRACE(node->text(0).toStdString());
        const QString hint = Tree()->HintText(node);
        EXPECT_TRUE(hint.contains(told)) << hint.toStdString();
        EXPECT_FALSE(hint.contains(group + QStringLiteral(": "))) << hint.toStdString();
        EXPECT_FALSE(hint.contains(QStringLiteral("\n\r\n\r"))) << "no empty line: " << hint.toStdString();
        EXPECT_FALSE(hint.endsWith(u'\n') || hint.endsWith(u'\r')) << "no line break at the end: " << hint.toStdString();
    }
}

} // namespace
