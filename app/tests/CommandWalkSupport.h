// The command walk: after a command that changes many objects has run through the window, every
// node of the tree is visited as a user clicks it, and each visit checks that the window shows what
// the file holds: the element page lists the shown room's rows, an element or radiator added through
// the shown page is stored with the shown room, and every circuit's and building's icon is its state. What was run
// and reached is printed.
#pragma once

#include "ProgramTestSupport.h"

#include "DBGridQD.h"
#include "PageControl.h"
#include "modSanierung.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirRoom.h"
#include "vBauteil.h"
#include "vGebaeudedaten.h"
#include "vResult.h"

#include "NumEdit.h"

#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>

#include <algorithm>

#include <iostream>

namespace programtest {

class TCommandWalk : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        views::SetElementTypePrompt([](int) { return int(calc::bkAW); });
        // The element page binds its room again before a command only when the rows follow another
        // room; in a walk the model keeps them on the shown room, so that mend never has to act.
        environment::Log().SetOnLog([this](const QString& line, int) {
            if (line.contains(QLatin1String("Zeilen wieder auf den gezeigten Raum gestellt")))
                RowsBoundAgain << line;
        });
        CloseDialogsThatOpen([this](QWidget* modal) { ModalDialogs << modal->objectName() + QLatin1Char(' ') + modal->metaObject()->className(); });
    }

    void TearDown() override
    {
        views::SetElementTypePrompt({});
        environment::Log().SetOnLog(nullptr);
        EXPECT_TRUE(RowsBoundAgain.isEmpty()) << RowsBoundAgain.join(QLatin1Char('\n')).toStdString();
        for (const QString& line : Reach)
            std::cout << "[command walk] " << line.toStdString() << std::endl;
        TProgramFixture::TearDown();
    }

    // The first room of the tree, top down.
    calc::TModelVirRoom* FirstRoom() const
    {
        for (QTreeWidgetItem* item : Nodes())
            if (auto* node = dynamic_cast<mainwindow::TTreeNode*>(item))
                if (auto* room = dynamic_cast<calc::TModelVirRoom*>(node->Model); room && !node->Object().Item)
                    return room;
        return nullptr;
    }

    QString FileName() const { return calc::CurrentProject() ? calc::CurrentProject()->GetFileName() : QString(); }

    // One value of the open file, read through a connection of its own as another reader would.
    QVariant Stored(const QString& sql, const QVariantList& values = {}) const
    {
        auto conn = environment::OpenJetDatabase(FileName(), true);
        if (!conn)
            return QStringLiteral("<no connection>");
        QSqlQuery q(conn->Database());
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        return q.exec() && q.next() ? q.value(0) : QVariant();
    }

    // The element rows the file holds for the room, in the page's order.
    QStringList StoredElements(const calc::TModelVirRoom& room) const
    {
        auto conn = environment::OpenJetDatabase(FileName(), true);
        QStringList rows;
        if (!conn)
            return {QStringLiteral("<no connection>")};
        QSqlQuery q(conn->Database());
        q.prepare(QStringLiteral("select LfdNr from Bauteil where GebaeudeNr = ? and RaumNr = ? order by OrdnungsNummer"));
        q.addBindValue(room.BuildingNumber());
        q.addBindValue(room.Number);
        EXPECT_TRUE(q.exec());
        while (q.next())
            rows << q.value(0).toString();
        return rows;
    }

    // Every reference the file holds names an existing object of the right building: an element its
    // own building's catalogue row and its room, a radiator its room, a room its circuit, a circuit its
    // building, a variant its original, the presets and the catalogue rows their building. Each broken
    // kind is reported with its count.
    void ExpectReferencesResolve(const QString& where)
    {
        static const std::pair<const char*, const char*> rules[] = {
            {"element -> a catalogue row of its own building",
             "select count(*) from Bauteil b where coalesce(b.Katalog_ID, 0) <> 0 and not exists (select 1 from "
             "BauteilKatalog k join Gebaeude g on k.GebUUID = g.UUID where k.Bauteil_ID = b.Katalog_ID and "
             "g.GebaeudeNr = b.GebaeudeNr)"},
            {"element -> its room", "select count(*) from Bauteil b where not exists (select 1 from Raum r where "
                                    "r.GebaeudeNr = b.GebaeudeNr and r.RaumNr = b.RaumNr)"},
            {"radiator -> its room", "select count(*) from Heizkoerper h where not exists (select 1 from Raum r where "
                                     "r.GebaeudeNr = h.GebaeudeNr and r.RaumNr = h.RaumNr)"},
            {"room -> its circuit", "select count(*) from Raum r where not exists (select 1 from Regelgruppe c where "
                                    "c.GebaeudeNr = r.GebaeudeNr and c.RegelgruppeNr = r.RegelgruppeNr)"},
            {"circuit -> its building", "select count(*) from Regelgruppe c where not exists (select 1 from Gebaeude g "
                                        "where g.GebaeudeNr = c.GebaeudeNr)"},
            {"variant -> its original", "select count(*) from Gebaeude v where coalesce(v.GebIDSan, 0) <> 0 and not exists "
                                        "(select 1 from Gebaeude g where g.GebaeudeNr = v.GebIDSan)"},
            {"presets -> their building", "select count(*) from SanierungVorgaben s where coalesce(s.GebID, 0) <> 0 and "
                                          "not exists (select 1 from Gebaeude g where g.GebaeudeNr = s.GebID)"},
            {"catalogue row -> its building", "select count(*) from BauteilKatalog k where coalesce(k.GebUUID, '') <> '' and "
                                              "not exists (select 1 from Gebaeude g where g.UUID = k.GebUUID)"},
        };
        for (const auto& [rule, sql] : rules) {
            EXPECT_EQ(Stored(QString::fromLatin1(sql)).toString(), QStringLiteral("0")) << where.toStdString() << ": " << rule;
            ++References;
        }
    }

    // The rows the element page's grid lists.
    static QStringList ShownElements()
    {
        QStringList rows;
        calc::TSqlDataSet& ds = calc::dmTabellen()->tabBauteil;
        if (!ds.Active())
            return rows;
        for (int r = 0; r < ds.RecordCount(); ++r)
            rows << ds.RowValue(r, QStringLiteral("LfdNr")).toString();
        return rows;
    }

    mainwindow::TTabSheet* ElementTab() const { return Form->tabBegrFlaechen; }

    // What the element page stands on as the command left it, before any click: the rows are those
    // the file holds for the page's room (a room of the open project; after another project was
    // opened the page's room is not looked at).
    void ExpectElementRowsOfTheShownRoom(const QString& where)
    {
        auto* page = ElementTab()->findChild<views::TfraTabellen*>();
        calc::TModelVirProject* project = calc::CurrentProject();
        if (!page || !page->Room() || !project
            || std::find(project->Rooms.begin(), project->Rooms.end(), page->Room()) == project->Rooms.end())
            return;
        calc::TModelVirRoom& room = *page->Room();
        EXPECT_EQ(calc::dmTabellen()->Bauteil().Room(), &room) << where.toStdString() << ": the element rows follow another room";
        EXPECT_EQ(ShownElements(), StoredElements(room)) << where.toStdString() << ": the element rows of \""
                                                         << room.Name.toStdString() << '"';
    }

    // Opens the element tab as a user clicks it; nullptr when the window does not offer it.
    views::TfraTabellen* OpenElementTab()
    {
        QTabBar* tabs = Form->MainPageControl()->TabBar();
        const int index = Form->MainPageControl()->TabIndexOf(ElementTab());
        if (index < 0 || index >= tabs->count() || !tabs->isTabEnabled(index))
            return nullptr;
        ClickTab(tabs, index);
        return ElementTab()->findChild<views::TfraTabellen*>();
    }

    // What the element page shows for the room is what the file holds for it.
    void ExpectElementPageShows(calc::TModelVirRoom& room, const QString& where)
    {
        views::TfraTabellen* page = OpenElementTab();
        if (!page)
            return;
        ++ElementPages;
        QTreeWidgetItem* selected = Tree()->currentItem();
        EXPECT_EQ(page->Room(), &room) << where.toStdString() << " (selected \""
                                       << (selected ? selected->text(0).toStdString() : std::string()) << "\" under \""
                                       << (selected && selected->parent() ? selected->parent()->text(0).toStdString() : std::string())
                                       << "\", shown room \"" << (page->Room() ? page->Room()->Name.toStdString() : std::string())
                                       << "\")";
        EXPECT_EQ(calc::dmTabellen()->Bauteil().Room(), &room) << where.toStdString();
        const QStringList stored = StoredElements(room);
        EXPECT_EQ(ShownElements(), stored) << where.toStdString();
        auto* grid = page->findChild<controls::TDBGridQD*>(QStringLiteral("dbgBauteil"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), stored.size()) << where.toStdString();
    }

    // An element appended on the shown room's page, and a radiator added with its node selected,
    // are stored with that room and no other.
    void AddThroughThePages(calc::TModelVirRoom& room, const QString& where)
    {
        QTreeWidgetItem* node = Form->TreeFrame()->FindNode(&room);
        ASSERT_NE(node, nullptr);
        ClickNode(node);
        const int before = Stored(QStringLiteral("select count(*) from Bauteil"), {}).toInt();
        const int own = StoredElements(room).size();
        views::TfraTabellen* page = OpenElementTab();
        if (page) {
            QAction* append = page->findChild<QAction*>(QStringLiteral("acAppendBauteil"));
            ASSERT_NE(append, nullptr);
            append->trigger();
            calc::dmTabellen()->PostPending();
            QApplication::processEvents();
            EXPECT_EQ(StoredElements(room).size(), own + 1) << where.toStdString() << ": the wall belongs to the shown room";
            EXPECT_EQ(Stored(QStringLiteral("select count(*) from Bauteil"), {}).toInt(), before + 1) << where.toStdString();
            ++Added;
        }
        ClickNode(Form->TreeFrame()->FindNode(&room));
        const int radiators = Stored(QStringLiteral("select count(*) from Heizkoerper where GebaeudeNr = ? and RaumNr = ?"),
                                     {room.BuildingNumber(), room.Number})
                                  .toInt();
        const int allRadiators = Stored(QStringLiteral("select count(*) from Heizkoerper"), {}).toInt();
        Run("acNeuerRadiator");
        QApplication::processEvents();
        EXPECT_EQ(Stored(QStringLiteral("select count(*) from Heizkoerper where GebaeudeNr = ? and RaumNr = ?"),
                         {room.BuildingNumber(), room.Number})
                      .toInt(),
                  radiators + 1)
            << where.toStdString() << ": the radiator belongs to the shown room";
        EXPECT_EQ(Stored(QStringLiteral("select count(*) from Heizkoerper"), {}).toInt(), allRadiators + 1) << where.toStdString();
        ++Added;
    }

    // A circuit's icon is the worst of its own state and of what it holds: its rooms' and their
    // radiators' (a heated room without one is a warning).
    static int CircuitIcon(const calc::TModelVirCircuit& circuit)
    {
        int worst = mainwindow::StateImageIndex(circuit.State);
        for (const calc::TModelVirCore* r : circuit.Rooms()) {
            const auto* room = static_cast<const calc::TModelVirRoom*>(r);
            worst = std::max(worst, mainwindow::StateImageIndex(room->State));
            if (room->Beheizt && room->Radiators().Count() == 0)
                worst = std::max(worst, 2);
            for (const calc::TModelVirCore* radiator : room->Radiators())
                if (room->Beheizt)
                    worst = std::max(worst, mainwindow::StateImageIndex(radiator->State));
        }
        return worst;
    }

    // A building's icon is the worst of its own check's and its circuits' icons: it never looks
    // sound beside a circuit in error.
    static void ExpectBuildingIcon(const mainwindow::TTreeNode& node, const calc::TModelVirBuilding& building, const QString& where)
    {
        int worst = mainwindow::StateImageIndex(building.State);
        for (const calc::TModelVirCore* c : building.Circuits())
            worst = std::max(worst, CircuitIcon(*static_cast<const calc::TModelVirCircuit*>(c)));
        EXPECT_EQ(node.StateIndex(), worst) << where.toStdString() << ": building icon";
    }

    // Visits every node; each circuit's icon is its branch's worst state before and after the click, each room's
    // element page lists its stored rows. The reach is recorded under the command's name.
    void WalkAfter(const QString& command)
    {
        ASSERT_NE(calc::CurrentProject(), nullptr) << command.toStdString();
        ExpectElementRowsOfTheShownRoom(command);
        ElementPages = 0;
        Added = 0;
        int icons = 0;
        const int count = static_cast<int>(Nodes().size());
        for (int n = 0; n < count; ++n) {
            const QList<QTreeWidgetItem*> nodes = Nodes();
            ASSERT_EQ(nodes.size(), count) << command.toStdString() << ": the tree changed while it was looked at";
            auto* node = dynamic_cast<mainwindow::TTreeNode*>(nodes[n]);
            if (!node)
                continue;
            const QString where = command + QStringLiteral(", node \"") + node->text(0) + QLatin1Char('"');
            auto* circuit = dynamic_cast<calc::TModelVirCircuit*>(node->Model);
            if (circuit && node->Object().Item == nullptr) {
                EXPECT_EQ(node->StateIndex(), CircuitIcon(*circuit)) << where.toStdString();
                ++icons;
            }
            if (auto* building = dynamic_cast<calc::TModelVirBuilding*>(node->Model))
                ExpectBuildingIcon(*node, *building, where);
            ClickNode(node);
            QApplication::processEvents();
            if (circuit && node->Object().Item == nullptr) {
                EXPECT_EQ(node->StateIndex(), CircuitIcon(*circuit)) << where.toStdString() << ", clicked";
                if (circuit->HasCalculationOutcome()) {
                    EXPECT_GE(circuit->State, circuit->CalculationState()) << where.toStdString() << ": the run's outcome was lost";
                }
                ++icons;
            }
            if (auto* building = dynamic_cast<calc::TModelVirBuilding*>(node->Model)) {
                ExpectBuildingIcon(*node, *building, where + QStringLiteral(", clicked"));
                ++icons;
            }
            auto* room = dynamic_cast<calc::TModelVirRoom*>(node->Model);
            if (room && node->Object().Item == nullptr && !mainwindow::RoomHasManualHeatLoad(*room))
                ExpectElementPageShows(*room, where);
            Form->TreeFrame()->TreeView1()->setFocus();
        }
        References = 0;
        ExpectReferencesResolve(command);
        Reach << QStringLiteral("%1: %2 nodes visited, %3 element pages compared with the file, %4 circuit and building icons "
                                "checked, %5 kinds of reference resolved")
                     .arg(command)
                     .arg(count)
                     .arg(ElementPages)
                     .arg(icons)
                     .arg(References);
        EXPECT_TRUE(ModalDialogs.isEmpty()) << command.toStdString() << ": " << ModalDialogs.join(QLatin1Char('\n')).toStdString();
        ModalDialogs.clear();
    }

    // Copies (or cuts) the object and pastes it onto the target (the project without one), as the
    // tree's commands do.
    void CopyOnto(calc::TModelVirCore* object, calc::TModelVirCore* target, bool cut = false)
    {
        ClickNode(Form->TreeFrame()->FindNode(object));
        Run(cut ? "acCut" : "acCopy");
        ClickNode(target ? Form->TreeFrame()->FindNode(target) : Form->TreeFrame()->RootNode());
        Run(cut ? "acCutPaste" : "acPaste");
        QApplication::processEvents();
    }

    // Types the year into the building page's typology tab and leaves the field, as a user does;
    // Taken: the building then holds it.
    void TypeYear(calc::TModelVirBuilding& building, const QString& year, bool taken = true)
    {
        ClickNode(Form->TreeFrame()->FindNode(&building));
        auto* page = Form->findChild<views::TfrGebDaten*>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->isVisible());
        ClickTab(page->PageContrGeb->tabBar(), page->PageContrGeb->indexOf(page->tabTypol));
        auto* field = page->findChild<controls::TNumEdit*>(QStringLiteral("NumEditBaujahr"));
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, year);
        QTest::keyClick(field, Qt::Key_Tab);
        QApplication::processEvents();
        if (taken) {
            EXPECT_EQ(building.Baujahr, year.toInt());
        }
    }

    // The walk, then a wall and a radiator added through the pages of the first and the last room.
    void WalkAndAddAfter(const QString& command)
    {
        WalkAfter(command);
        calc::TModelVirProject* project = calc::CurrentProject();
        ASSERT_NE(project, nullptr);
        ASSERT_GT(project->Rooms.Count(), 0);
        std::vector<calc::TModelVirRoom*> rooms;
        for (QTreeWidgetItem* item : Nodes())
            if (auto* node = dynamic_cast<mainwindow::TTreeNode*>(item))
                if (auto* room = dynamic_cast<calc::TModelVirRoom*>(node->Model); room && !node->Object().Item)
                    rooms.push_back(room);
        ASSERT_FALSE(rooms.empty());
        AddThroughThePages(*rooms.front(), command + QStringLiteral(", first room"));
        if (rooms.back() != rooms.front())
            AddThroughThePages(*rooms.back(), command + QStringLiteral(", last room"));
        Reach.last() += QStringLiteral(", %1 objects added through the shown pages").arg(Added);
    }

    // One sub-page of the result tab for the object, read as the user reads it after a click on its
    // node and on the tabs; empty where the window does not offer it.
    QString ResultPage(calc::TModelVirCore& object, QTextBrowser* results::TFrmResult::*browser)
    {
        ClickNode(Form->TreeFrame()->FindNode(&object));
        QTabBar* mainTabs = Form->MainPageControl()->TabBar();
        const int results = Form->MainPageControl()->TabIndexOf(Form->tabResults);
        if (results < 0 || !mainTabs->isTabVisible(results))
            return QString();
        ClickTab(mainTabs, results);
        auto* frame = Form->findChild<results::TFrmResult*>();
        if (!frame)
            return QString();
        QTextBrowser* page = frame->*browser;
        const int index = frame->PageControl1->indexOf(page->parentWidget());
        if (index < 0 || !frame->PageControl1->isTabVisible(index))
            return QString();
        ClickTab(frame->PageControl1->tabBar(), index);
        for (int i = 0; i < 1000 && !frame->IsSettled(); ++i)
            QTest::qWait(10);
        EXPECT_TRUE(frame->IsSettled()) << object.Name.toStdString();
        if (dynamic_cast<calc::TModelVirCircuit*>(&object)) {
            EXPECT_EQ(frame->ShownGuid(), object.GetGuid().ToString()) << object.Name.toStdString();
        }
        ++ResultPages;
        return page->toPlainText();
    }

    QStringList ModalDialogs;
    QStringList RowsBoundAgain;
    QStringList Reach;
    int References = 0;
    int ElementPages = 0;
    int Added = 0;
    int ResultPages = 0;
};

} // namespace programtest
