#include "MainTestSupport.h"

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

using namespace mainwindow;
using maintest::Child;
using maintest::TMainFixture;

namespace {

int Count(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    return q.next() ? q.value(0).toInt() : -1;
}

QStringList Column(const QSqlDatabase& db, const QString& sql)
{
    QStringList values;
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    while (q.next())
        values << q.value(0).toString();
    return values;
}

class TreeCommands : public TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        TreeClipboard().Clear();
        ObjectsDeletedFlag = false;
    }
    void TearDown() override
    {
        TreeClipboard().Clear();
        TreeDragObject = nullptr;
        TMainFixture::TearDown();
    }

    TTFraTreeView1* Tree() const { return Form->TreeFrame(); }
    TTreeNode* Building(int b = 0) const { return Child(Tree()->RootNode(), b); }
    TTreeNode* Circuit(int c, int b = 0) const { return Child(Building(b), c); }
    TTreeNode* Room(int c, int r, int b = 0) const { return Child(Circuit(c, b), r); }
    QSqlDatabase Db() const { return calc::CurrentProject()->Database(); }

    /// Opens the popup menu over a node as a right click does, and runs one of its items.
    void RunPopupItem(QTreeWidgetItem* node, const QString& item)
    {
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        const QPoint point = Tree()->TreeView1()->visualItemRect(node).center();
        Tree()->PopupTreePopup(point);
        QAction* action = Tree()->PopupTree()->findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        ASSERT_TRUE(action->isVisible()) << item.toStdString();
        ASSERT_TRUE(action->isEnabled()) << item.toStdString();
        action->trigger();
    }

    QStringList VisiblePopupItems(QTreeWidgetItem* node)
    {
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        Tree()->PopupTreePopup(Tree()->TreeView1()->visualItemRect(node).center());
        QStringList names;
        for (QAction* action : Tree()->PopupTree()->findChildren<QAction*>())
            if (action->isVisible() && !action->objectName().isEmpty())
                names << action->objectName();
        names.sort();
        return names;
    }

    QStringList RoomNames(TTreeNode* circuitNode) const
    {
        QStringList names;
        for (int i = 0; i < circuitNode->childCount(); ++i)
            if (auto* room = Child(circuitNode, i)->Object().As<calc::TModelVirRoom>())
                names << room->Name;
        return names;
    }
};

// --- insert commands ----------------------------------------------------------------------------------

TEST_F(TreeCommands, NewRoomWithARoomSelectedGoesIntoThatRoomsCircuitAndIsStoredAtOnce)
{
    const QString file = MakeProjectFile(QStringLiteral("Einfuegen"), {{1, 1}, {1}});
    StartForm();
    Form->OpenProject(file);
    const int before = Count(Db(), QStringLiteral("select count(*) from Raum"));
    ClickNode(Room(1, 0));

    Form->Command(QStringLiteral("acRaumEinfuegen"))->trigger();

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

TEST_F(TreeCommands, NewCircuitOfASimpleEntryProjectGetsItsRadiatorTableNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Einfach"), {{1}});
    StartForm();
    Form->OpenProject(file);
    calc::CurrentProject()->SimpleEntry = true;

    RunPopupItem(Building(), QStringLiteral("mbAddCircuit"));

    TTreeNode* circuit = Circuit(1);
    ASSERT_NE(circuit, nullptr);
    EXPECT_NE(circuit->Object().As<calc::TModelVirCircuit>(), nullptr);
    ASSERT_EQ(circuit->childCount(), 1);
    EXPECT_NE(Child(circuit, 0)->Object().As<TTreeItemRadiatorTable>(), nullptr);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Regelgruppe")), 2);
}

TEST_F(TreeCommands, TheFourthRadiatorOfARoomMakesASecondGroupNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Heizkoerper"), {{3}});
    StartForm();
    Form->OpenProject(file);
    TTreeNode* room = Room(0, 0);
    ASSERT_EQ(room->childCount(), 2) << "element list and one group";

    RunPopupItem(Child(room, 1), QStringLiteral("mbAddRadiator"));

    room = Room(0, 0);
    ASSERT_EQ(room->childCount(), 3);
    auto* second = Child(room, 2)->Object().As<TTreeItemRadiator>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->FirstIndex, 3);
    EXPECT_EQ(Tree()->Selected(), Child(room, 2));
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper")), 4);
}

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

// --- copy, cut, paste ------------------------------------------------------------------------------------

TEST_F(TreeCommands, ARoomPastedTwiceOntoItsCircuitGetsTwoCopyNames)
{
    const QString file = MakeProjectFile(QStringLiteral("Kopie"), {{2, 1}});
    StartForm();
    Form->OpenProject(file);

    RunPopupItem(Room(0, 0), QStringLiteral("mbCopy"));
    RunPopupItem(Circuit(0), QStringLiteral("mbPaste"));
    RunPopupItem(Circuit(0), QStringLiteral("mbPaste"));

    EXPECT_EQ(RoomNames(Circuit(0)), (QStringList{QStringLiteral("Raum 1"), QStringLiteral("Raum 2"),
                                                  QStringLiteral("Kopie von Raum 1"), QStringLiteral("Kopie(2) von Raum 1")}));
    EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Raum order by RaumNr")),
              (QStringList{QStringLiteral("Raum 1"), QStringLiteral("Raum 2"), QStringLiteral("Kopie von Raum 1"),
                           QStringLiteral("Kopie(2) von Raum 1")}));
    // Each copy has its own identity and the next room number, and its two radiators.
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(distinct UUID) from Raum")), 4);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper where RaumNr in (3, 4)")), 4);
    EXPECT_FALSE(TreeClipboard().IsEmpty()) << "a paste of a copy leaves the buffer for the next paste";
}

TEST_F(TreeCommands, APastedBuildingCopiesEverythingBelowItUnderNewIdentities)
{
    const QString file = MakeProjectFile(QStringLiteral("Gebaeudekopie"), {{2}, {1}});
    {
        // The building's plant, a special fitting, a pump curve and element rows of room 1.
        calc::TModelVirProject project(file);
        project.OpenDatabase();
        const QSqlDatabase db = project.Database();
        Exec(db, QStringLiteral("insert into Anlage (GebaeudeNr, UUID) select GebaeudeNr, '{00000000-0000-0000-0000-0000000000A1}' from Gebaeude"));
        Exec(db, QStringLiteral("insert into Sondereinbauten (GebID, CircuitID, Typ) select GebaeudeNr, 1, 'WMZ' from Gebaeude"));
        Exec(db, QStringLiteral("insert into Kennlinien (CircuitUUID, Fest) values ('{00000000-0000-0000-0000-0000000000C1}', -1)"));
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
    std::map<QString, int> before;
    for (const QString& t : tables)
        before[t] = Count(db, QStringLiteral("select count(*) from ") + t);

    RunPopupItem(Building(), QStringLiteral("mbCopy"));
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbPaste"));

    for (const QString& t : tables) {
        EXPECT_EQ(Count(db, QStringLiteral("select count(*) from ") + t), 2 * before[t]) << t.toStdString();
        EXPECT_EQ(Count(db, QStringLiteral("select count(distinct UUID) from ") + t), 2 * before[t]) << t.toStdString();
    }
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Sondereinbauten")), 2);
    EXPECT_EQ(Count(db, QStringLiteral("select count(*) from Kennlinien")), 2);
    ASSERT_EQ(Tree()->RootNode()->childCount(), 2);
    EXPECT_EQ(Building(1)->text(0), QStringLiteral("Kopie von Haus Müller"));
    EXPECT_EQ(Building(1)->childCount(), 2);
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
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), expected);

    // A second variant of the same original is numbered.
    auto* second = project->NewOwned<calc::TModelVirSanierung>();
    calc::TModelVirBuilding* next = second->CreateVariantBuilding(original);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Name, QStringLiteral("Variante(2) von ") + name);
}

TEST_F(TreeCommands, VariantsOfALongBuildingNameStayDistinctWithinTheColumnWidth)
{
    const QString file = MakeProjectFile(QStringLiteral("Lang"), {{1}});
    StartForm();
    Form->OpenProject(file);
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
    original->Name = QStringLiteral("Einfamilienhaus Gartenstraße");
    ASSERT_TRUE(original->Save(false));

    QStringList names;
    for (int i = 0; i < 3; ++i) {
        auto* presets = project->NewOwned<calc::TModelVirSanierung>();
        calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(original);
        ASSERT_NE(variant, nullptr);
        names << variant->Name;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Variante von Einfamilienhaus Gartenstraß"),
                                  QStringLiteral("Variante(2) von Einfamilienhaus Gartenst"),
                                  QStringLiteral("Variante(3) von Einfamilienhaus Gartenst")}));
    // what the file and the tree hold
    EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Gebaeude order by GebaeudeNr")),
              QStringList{original->Name} + names);
    ASSERT_EQ(Tree()->RootNode()->childCount(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Building(i + 1)->text(0), names.at(i));
}

TEST_F(TreeCommands, ACutCircuitPastedOntoAnotherBuildingMovesThere)
{
    const QString file = MakeProjectFile(QStringLiteral("Verschieben"), {{2}, {1}});
    StartForm();
    Form->OpenProject(file);
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbAddBuilding"));
    const QString source = Circuit(0)->Model->GetGuid().ToString();

    RunPopupItem(Circuit(0), QStringLiteral("mbCut"));
    EXPECT_EQ(Circuit(0)->text(0), QStringLiteral("Heizkreis 1")) << "a cut removes nothing yet";
    RunPopupItem(Building(1), QStringLiteral("mbPaste"));

    EXPECT_EQ(Building(0)->childCount(), 1);
    ASSERT_EQ(Building(1)->childCount(), 1);
    // The moved circuit is named as every pasted copy is.
    EXPECT_EQ(Circuit(0, 1)->text(0), QStringLiteral("Kopie von Heizkreis 1"));
    ASSERT_EQ(Circuit(0, 1)->childCount(), 1);
    EXPECT_EQ(Child(Circuit(0, 1), 0)->text(0), QStringLiteral("Raum 1"));
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Regelgruppe where UUID = '%1'").arg(source)), 0);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), 2);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper")), 3);
    EXPECT_TRUE(TreeClipboard().IsEmpty());
    EXPECT_FALSE(Tree()->PasteMoves());
}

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

    RunPopupItem(Child(Room(0, 0), 0), QStringLiteral("mbCut"));
    RunPopupItem(Room(0, 1), QStringLiteral("mbPaste"));

    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Bauteil where RaumNr = 1")), 1);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Bauteil where RaumNr = 2")), 1);
}

TEST_F(TreeCommands, TheClipboardForgetsWhatADeleteOrAnotherProjectFreed)
{
    const QString file = MakeProjectFile(QStringLiteral("Puffer"), {{1, 1}});
    const QString other = MakeProjectFile(QStringLiteral("Anderes"), {{1}});
    StartForm();
    Form->OpenProject(file);
    QNWriteInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 0);

    RunPopupItem(Room(0, 1), QStringLiteral("mbCopy"));
    ASSERT_NE(TreeClipboard().Object(), nullptr);
    RunPopupItem(Room(0, 1), QStringLiteral("mbDelete"));
    EXPECT_TRUE(TreeClipboard().IsEmpty());

    RunPopupItem(Room(0, 0), QStringLiteral("mbCopy"));
    Form->OpenProject(other);
    EXPECT_TRUE(TreeClipboard().IsEmpty()) << "the copied room belongs to a project that is closed";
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
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("ein Raum in einen Heizkreis"))) << Dialogs.Requests[0].Msg.toStdString();
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), rooms);

    RunPopupItem(Circuit(0), QStringLiteral("mbCut"));
    Tree()->SelectNode(Room(0, 1));
    Form->Command(QStringLiteral("acCutPaste"))->trigger();
    ASSERT_EQ(Dialogs.Requests.size(), 2);
    EXPECT_TRUE(Dialogs.Requests[1].Msg.contains(QStringLiteral("in sich selbst"))) << Dialogs.Requests[1].Msg.toStdString();
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Regelgruppe")), circuits);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), rooms);
}

TEST_F(TreeCommands, ThePopupOffersWhatFitsTheNode)
{
    const QString file = MakeProjectFile(QStringLiteral("Popup"), {{1}});
    StartForm();
    Form->OpenProject(file);
    TTreeNode* room = Room(0, 0);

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
    RunPopupItem(Child(Room(0, 0), 0), QStringLiteral("mbCopy"));
    EXPECT_TRUE(VisiblePopupItems(Room(0, 0)).contains(QStringLiteral("mbPaste")));

    // Over empty space every item is hidden.
    Tree()->PopupTreePopup(QPoint(5, Tree()->TreeView1()->viewport()->height() - 2));
    for (QAction* action : Tree()->PopupTree()->findChildren<QAction*>())
        EXPECT_FALSE(action->isVisible()) << action->objectName().toStdString();
}

// The popup's items are made only when it is first needed: the first right click shows them complete.
TEST_F(TreeCommands, TheFirstRightClickShowsTheWholePopup)
{
    const QString file = MakeProjectFile(QStringLiteral("Rechtsklick"), {{1}});
    StartForm();
    Form->OpenProject(file);
    auto* popup = Form->findChild<QMenu*>(QStringLiteral("PopupTree"));
    ASSERT_NE(popup, nullptr);
    QStringList shown;
    bool deleteHasIcon = false;
    QTimer::singleShot(0, popup, [&] { // inside the shown popup's own loop
        for (QAction* action : popup->actions())
            if (action->isVisible())
                shown << action->objectName() + u'=' + action->text();
        for (QAction* action : popup->actions())
            if (action->objectName() == QLatin1String("mbDelete"))
                deleteHasIcon = !action->icon().pixmap(17, 17).isNull();
        popup->close();
    });
    QWidget* viewport = Tree()->TreeView1()->viewport();
    const QPoint point = Tree()->TreeView1()->visualItemRect(Building()).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, viewport->mapToGlobal(point));
    QApplication::sendEvent(viewport, &click);

    EXPECT_EQ(shown, (QStringList{QStringLiteral("mbAddCircuit=Neuer Heizkreis"),
                                  QStringLiteral("mb3ZKDB=Standardwohnung hinzufügen"), QStringLiteral("mbRename=Umbenennen"),
                                  QStringLiteral("mbCopy=Kopieren"), QStringLiteral("mbCut=Ausschneiden"),
                                  QStringLiteral("mbDelete=Löschen"),
                                  QStringLiteral("mbSanierung=Sanierungsassistent starten")}));
    EXPECT_TRUE(deleteHasIcon);
    EXPECT_EQ(Tree()->Selected(), Building()) << "the right click selects the node";
}

// --- delete --------------------------------------------------------------------------------------------------

TEST_F(TreeCommands, DeleteAsksAsTheSettingSaysAndTheDontAskBoxSwitchesTheQuestionOff)
{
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
    RunPopupItem(Room(0, 0), QStringLiteral("mbDelete"));
    EXPECT_EQ(Circuit(0)->childCount(), 2);
    EXPECT_TRUE(ObjectsDeletedFlag);
    EXPECT_EQ(Dialogs.Requests.size(), 3) << "the question and the notice";
    EXPECT_EQ(QNReadInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 1), 0);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), 2);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper")), 2);

    RunPopupItem(Room(0, 0), QStringLiteral("mbDelete"));
    EXPECT_EQ(Circuit(0)->childCount(), 1);
    EXPECT_EQ(Dialogs.Requests.size(), 3) << "rooms go without a question now";

    // A building is always asked about.
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No, false};
    RunPopupItem(Building(), QStringLiteral("mbDelete"));
    EXPECT_EQ(Dialogs.Requests.size(), 4);
    EXPECT_EQ(Dialogs.Requests[3].Kind, environment::TMessageKind::YesNo);
    EXPECT_TRUE(Dialogs.Requests[3].DefaultNo) << "Enter keeps the building";
    EXPECT_EQ(Tree()->RootNode()->childCount(), 1);
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    RunPopupItem(Building(), QStringLiteral("mbDelete"));
    EXPECT_EQ(Tree()->RootNode()->childCount(), 0);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum")), 0);
}

TEST_F(TreeCommands, DeletingTheLastRadiatorGroupLeavesAnEmptyGroup)
{
    const QString file = MakeProjectFile(QStringLiteral("Gruppe"), {{2}});
    StartForm();
    Form->OpenProject(file);
    QNWriteInteger(QStringLiteral("Loeschen"), QStringLiteral("Del_Box_Show"), 0);

    RunPopupItem(Child(Room(0, 0), 1), QStringLiteral("mbDelete"));

    TTreeNode* room = Room(0, 0);
    ASSERT_EQ(room->childCount(), 2);
    auto* group = Child(room, 1)->Object().As<TTreeItemRadiator>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->List->Count(), 0);
    EXPECT_EQ(Child(room, 1)->StateIndex(), 2);
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Heizkoerper")), 0);
}

// --- rename ---------------------------------------------------------------------------------------------------

TEST_F(TreeCommands, ATypedNodeNameIsStored)
{
    const QString file = MakeProjectFile(QStringLiteral("Umbenennen"), {{1}});
    StartForm();
    Form->OpenProject(file);

    RunPopupItem(Room(0, 0), QStringLiteral("mbRename"));
    QLineEdit* editor = Tree()->TreeView1()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "the name editor opens";
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Wohnzimmer"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents(); // the view commits the editor's text by a queued call

    EXPECT_EQ(Room(0, 0)->Model->Name, QStringLiteral("Wohnzimmer"));
    EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Raum")), QStringList{QStringLiteral("Wohnzimmer")});
}

// --- drag and drop ----------------------------------------------------------------------------------------------

class TreeDragDrop : public TreeCommands {
protected:
    /// Starts a drag of Source and drops it on Target as the tree view receives it from the platform.
    bool DropOn(TTreeNode* source, TTreeNode* target)
    {
        for (TTreeNode* n : {source, target})
            for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
                p->setExpanded(true);
        QTreeWidget* view = Tree()->TreeView1();
        Tree()->SelectNode(source);
        Tree()->TreeView1StartDrag();
        const QPoint point = view->visualItemRect(target).center();
        QMimeData mime;
        mime.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray("x"));
        // The platform hands the view's viewport these events during a drag.
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        Tree()->DragEvent(&move);
        const bool accepted = move.isAccepted();
        if (accepted) {
            QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
            Tree()->DragEvent(&drop);
            EXPECT_TRUE(drop.isAccepted());
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "the view itself removes no node";
        }
        TreeDragObject = nullptr; // the drag ends
        return accepted;
    }
};

TEST_F(TreeDragDrop, TheThirdRoomDroppedOnTheFifthStandsDirectlyBeforeIt)
{
    const QString file = MakeProjectFile(QStringLiteral("Ziehen"), {{1, 1, 1, 1, 1, 1}});
    StartForm();
    Form->OpenProject(file);

    ASSERT_TRUE(DropOn(Room(0, 2), Room(0, 4)));

    EXPECT_EQ(RoomNames(Circuit(0)), (QStringList{QStringLiteral("Raum 1"), QStringLiteral("Raum 2"), QStringLiteral("Raum 4"),
                                                  QStringLiteral("Raum 3"), QStringLiteral("Raum 5"), QStringLiteral("Raum 6")}));
    EXPECT_EQ(Column(Db(), QStringLiteral("select KurzBezeichnung from Raum order by OrdnungsNummer")),
              (QStringList{QStringLiteral("Raum 1"), QStringLiteral("Raum 2"), QStringLiteral("Raum 4"),
                           QStringLiteral("Raum 3"), QStringLiteral("Raum 5"), QStringLiteral("Raum 6")}));
    EXPECT_EQ(Tree()->Selected()->Model->Name, QStringLiteral("Raum 3"));
}

TEST_F(TreeDragDrop, ARoomDroppedOnACircuitOfAnotherBuildingTakesItsNextNumberAndItsElements)
{
    const QString file = MakeProjectFile(QStringLiteral("Umzug"), {{1, 1}});
    {
        calc::TModelVirProject project(file);
        project.OpenDatabase();
        Exec(project.Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, KurzBezeichnung, UUID) select "
                                                "GebaeudeNr, 2, 'Wand', '{00000000-0000-0000-0000-0000000000B1}' from Gebaeude"));
        project.CloseDatabase();
    }
    StartForm();
    Form->OpenProject(file);
    RunPopupItem(Tree()->RootNode(), QStringLiteral("mbAddBuilding"));
    RunPopupItem(Building(1), QStringLiteral("mbAddCircuit"));
    RunPopupItem(Circuit(0, 1), QStringLiteral("mbAddRoom"));
    auto* newBuilding = Building(1)->Object().As<calc::TModelVirBuilding>();
    auto* moved = Room(0, 1)->Object().As<calc::TModelVirRoom>();
    ASSERT_NE(moved, nullptr);

    ASSERT_TRUE(DropOn(Room(0, 1), Circuit(0, 1)));

    EXPECT_EQ(moved->Circuit, Circuit(0, 1)->Model);
    EXPECT_EQ(moved->Number, 2) << "the next number of the new building";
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
    EXPECT_EQ(Count(Db(), QStringLiteral("select count(*) from Raum where GebaeudeNr = %1")
                              .arg(Building(1)->Model->Number)),
              1);
}

} // namespace

namespace {

TEST_F(TreeCommands, ARadiatorGroupShowsItsWorstRadiator)
{
    const QString file = MakeProjectFile(QStringLiteral("Zustand"), {{3}});
    StartForm();
    Form->OpenProject(file);
    auto* room = Room(0, 0)->Object().As<calc::TModelVirRoom>();
    ASSERT_EQ(room->Radiators().Count(), 3);
    auto radiator = [room](int i) { return room->Radiators().Item<calc::TModelVirRadiator>(i); };
    for (int i = 0; i < 3; ++i) {
        radiator(i)->NormLeistung75_65_20 = 800;
        radiator(i)->Gliedanzahl = 10;
        radiator(i)->Anschlussgroesse = QStringLiteral("1/2");
    }
    ASSERT_EQ(radiator(1)->Check(), calc::stOk) << radiator(1)->LastMessageText.toStdString();
    radiator(0)->Gliedanzahl = 70; // more than 60 sections: a warning
    ASSERT_EQ(radiator(0)->Check(), calc::stWarning);
    TTreeItemRadiator group(0, &room->Radiators());
    EXPECT_EQ(group.CheckState(), calc::stWarning) << "a warning followed by ok radiators stays a warning";
    radiator(2)->NormLeistung75_65_20 = 0; // no rated output: an error
    EXPECT_EQ(group.CheckState(), calc::stError);
    radiator(0)->Gliedanzahl = 10;
    radiator(2)->NormLeistung75_65_20 = 800;
    EXPECT_EQ(group.CheckState(), calc::stOk);
}

} // namespace

namespace {

TEST_F(TreeCommands, TheLogWindowCommandShowsAndHidesTheLogWindow)
{
    StartForm();
    QAction* command = Form->Command(QStringLiteral("mbLogWindow"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_NE(Form->LogWindow(), nullptr);
    EXPECT_TRUE(Form->LogWindow()->isVisible());
    environment::Log().Add(QStringLiteral("im Fenster"));
    EXPECT_TRUE(Form->LogWindow()->Memo1->toPlainText().contains(QStringLiteral("im Fenster")));
    command->trigger();
    EXPECT_FALSE(Form->LogWindow()->isVisible());
    EXPECT_TRUE(Form->Command(QStringLiteral("mbPreferences"))->isEnabled());
}

} // namespace
