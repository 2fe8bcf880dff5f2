#pragma once

// Shared set-up of the main-window tests: temporary folders for projects, backups and "QN.ini",
// the generated template and text databases, recorded message dialogs, file dialogs answered from
// a queue, and pages that record what the window shows in them.

#include "QtPrinters.h"
#include "Main.h"
#include <QAction>
#include "MainPages.h"
#include "PageControl.h"
#include "UFlowControll.h"
#include "fraTreeView.h"

#include "../../calcmodel/tests/CalcTestSupport.h"

#include "CalcEnvironment.h"
#include "ToolsCalc.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modVirRoomType.h"

#include "ADOHelper.h"
#include "ApplData.h"
#include "GlobalQN.h"
#include "frmMeldungI18N.h"
#include "logger.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace maintest {

// The index-th child of a tree node as the tree's own node type; null when there is none.
inline mainwindow::TTreeNode* Child(QTreeWidgetItem* node, int index)
{
    return node && index >= 0 && index < node->childCount() ? static_cast<mainwindow::TTreeNode*>(node->child(index))
                                                            : nullptr;
}

// Writes into the current project a renovation variant "Variante" with the given circuits of one room
// ("Raum 1", ...) and one radiator each, every one calculable and sound by its checks: a plant up to
// plantMax degC, radiators of 1000 W that need 40 K. Returns false when a row could not be written.
inline bool WriteCalculableVariant(int circuits, double plantMax = 90.0)
{
    calc::TModelVirProject* project = calc::CurrentProject();
    auto* building = project->NewOwned<calc::TModelVirBuilding>();
    building->ResetAsNew();
    building->Name = QStringLiteral("Variante");
    building->Sanierungsalternative = true;
    bool written = building->Insert();
    auto* plant = project->NewOwned<calc::TModelVirPlant>();
    plant->AddToBuilding(building);
    plant->AnlageTyp = 1;
    plant->MaxTemper = plantMax;
    written = plant->Insert() && written;
    for (int c = 0; c < circuits; ++c) {
        auto* circuit = project->NewOwned<calc::TModelVirCircuit>();
        circuit->AddToBuilding(building);
        circuit->MaxLaenge = 30;
        circuit->HasPump = false;
        written = circuit->Insert() && written;
        auto* room = project->NewOwned<calc::TModelVirRoom>();
        room->AddToCircuit(circuit);
        room->Name = QStringLiteral("Raum %1").arg(c + 1);
        room->NormHeizlast = 40.0 * 1000.0 / calc::ReferenceLmtd();
        room->GrundFlaeche = 20.0;
        room->NormInnenTemperatur = 20;
        room->Beheizt = true;
        // A room sound by its own check (its load typed in), so that the tree's icons above it show
        // what the calculation found.
        room->ManuelleEingabeHL = true;
        room->Raumart = calc::rtUserDefined;
        room->LuftdurchlaessigkeitswertN50 = 1.0;
        room->RaumHoehe = 2.5;
        room->IstUeberallGleichHoch = true;
        room->Volumen = 50.0;
        written = room->Insert() && written;
        auto* radiator = project->NewOwned<calc::TModelVirRadiator>();
        radiator->AddToRoom(room);
        radiator->RadiatorType = calc::rtOther;
        written = radiator->Insert() && written;
        radiator->Name = QStringLiteral("HK %1").arg(c + 1);
        radiator->NormLeistung75_65_20 = 1000.0;
        radiator->Exponent = 1.0;
        radiator->Korrekturfaktor = 1.0;
        radiator->Anschlussgroesse = QStringLiteral("1/2");
        radiator->VentilHersteller = QStringLiteral("Heimeier");
        written = radiator->Save(false) && written;
    }
    return written;
}

/// Answers file dialogs from a queue (empty: cancelled) and keeps what they were asked.
class TQueuedFileDialogs : public mainwindow::IFileDialogs {
public:
    QString Execute(QWidget*, const mainwindow::TFileDialogRequest& request) override
    {
        Requests << request;
        return Answers.isEmpty() ? QString() : Answers.takeFirst();
    }
    QList<mainwindow::TFileDialogRequest> Requests;
    QStringList Answers;
};

/// A page that records every object shown in it, and lets a test act while the window shows one
/// (OnShow); optionally with wizard sub-tabs.
class TRecordingPage : public mainwindow::IMainPage {
public:
    explicit TRecordingPage(const QStringList& subTabNames = {})
    {
        FWidget = std::make_unique<QWidget>();
        if (!subTabNames.isEmpty()) {
            Tabs = new QTabWidget(FWidget.get());
            Tabs->setObjectName(QStringLiteral("pc_") + subTabNames.first());
            for (const QString& name : subTabNames) {
                auto* page = new QWidget;
                page->setObjectName(name);
                Tabs->addTab(page, name);
                SubTabs << page;
            }
        }
    }
    QWidget* Widget() override { return FWidget.release(); }
    void ShowObject(const mainwindow::TNodeObject& object, calc::TModelVirCore* parent) override
    {
        Shown.push_back(object);
        Parents.push_back(parent);
        if (OnShow)
            OnShow();
    }
    void CommitEdits() override
    {
        ++Commits;
        if (OnCommit)
            OnCommit();
    }
    QTabWidget* SubPageControl() override { return Tabs; }
    bool MissingInputBeforeNext() const override { return Missing; }
    QList<QWidget*> WizardSubTabs() override { return SubTabs; }

    std::vector<mainwindow::TNodeObject> Shown;
    std::vector<calc::TModelVirCore*> Parents;
    int Commits = 0;
    bool Missing = false;
    std::function<void()> OnCommit;
    std::function<void()> OnShow;
    QTabWidget* Tabs = nullptr;
    QList<QWidget*> SubTabs;

private:
    std::unique_ptr<QWidget> FWidget;
};

using calctest::ProgrammdatenDir;

class TMainFixture : public calctest::TModelTestBase {
protected:
    void SetUp() override
    {
        calctest::TModelTestBase::SetUp();
        QDir(Temp.path()).mkpath(QStringLiteral("Backup"));
        environment::TPath& path = environment::Path();
        path.IniDateienDir = environment::SharedFolders().IniDateienDir;
        environment::ApplValues().ProjectFileToOpen.clear();
        // The window loads the room types from the base data, as the program's start-up does.
        BaseData = environment::OpenJetDatabase(ProgrammdatenDir() + QStringLiteral("/RUZorov.mdb"), true);
        ASSERT_TRUE(BaseData);
        calc::SetCalcEnvironment({BaseData->ConnectionName(), QString()});
    }

    void TearDown() override
    {
        Form.reset();
        for (int s = 0; s <= static_cast<int>(mainwindow::TPageSlot::Assist); ++s)
            mainwindow::SetPageFactory(static_cast<mainwindow::TPageSlot>(s), nullptr);
        calctest::TModelTestBase::TearDown();
        calc::SetCalcEnvironment({});
        BaseData.reset();
    }

    std::unique_ptr<environment::TDbConnection> BaseData;

    /// Registers a recording page for the slot; the window owns it once it starts.
    TRecordingPage*& InstallPage(mainwindow::TPageSlot slot, const QStringList& subTabs = {})
    {
        TRecordingPage*& slotPage = Pages[static_cast<int>(slot)];
        mainwindow::SetPageFactory(slot, [&slotPage, subTabs](mainwindow::TVireltoMainForm&) {
            auto page = std::make_unique<TRecordingPage>(subTabs);
            slotPage = page.get();
            return page;
        });
        return slotPage;
    }

    /// A new window, started as the program starts it (without the environment start-up) and shown.
    mainwindow::TVireltoMainForm* StartForm()
    {
        Form.reset();
        Form = std::make_unique<mainwindow::TVireltoMainForm>();
        Form->SetFileDialogs(&FileDialogs);
        EXPECT_TRUE(Form->Initialize([] { return true; }));
        Form->show();
        // The program's loop makes the pages once the window has been painted.
        for (int i = 0; i < 100 && Form->PagesDue(); ++i)
            QApplication::processEvents();
        EXPECT_FALSE(Form->PagesDue());
        return Form.get();
    }

    /// Triggers the window's command as a user would: it must exist and be enabled.
    void Run(const char* command)
    {
        QAction* action = Form->Command(QString::fromLatin1(command));
        ASSERT_TRUE(action) << command;
        ASSERT_TRUE(action->isEnabled()) << command;
        action->trigger();
    }

    /// A project file from the template with one building, the given circuits, rooms and radiators:
    /// rooms[c] lists the radiator count of each room of circuit c (-1: an unheated room).
    QString MakeProjectFile(const QString& name, const std::vector<std::vector<int>>& rooms,
                            const QString& buildingName = QStringLiteral("Haus Müller"))
    {
        const QString file = Temp.filePath(QStringLiteral("Projekte/") + name + QStringLiteral(".virelto"));
        EXPECT_TRUE(calc::CreateProjectFile(file));
        calc::TModelVirProject* project = calc::CurrentProject();
        auto* building = project->NewOwned<calc::TModelVirBuilding>();
        building->ResetAsNew();
        building->Name = buildingName;
        EXPECT_TRUE(building->Insert());
        FillProject(project->Database(), building->Number, rooms);
        calc::SetCurrentProject(nullptr);
        return file;
    }

    static void FillProject(const QSqlDatabase& db, int buildingNumber, const std::vector<std::vector<int>>& rooms)
    {
        // Templates without these tables yet get the columns the loader reads.
        Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS Regelgruppe (lfdNr INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " GebaeudeNr INTEGER, RegelgruppeNr INTEGER, OrdnungsNummer INTEGER, KurzBezeichnung TEXT,"
                                " UUID TEXT COLLATE NOCASE, VorlaufTemperatur DOUBLE, RuecklaufTemperatur DOUBLE)"));
        Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS Heizkoerper (lfdNr INTEGER PRIMARY KEY AUTOINCREMENT,"
                                " GebaeudeNr INTEGER, RegelgruppenNr INTEGER, RaumNr INTEGER, HeizkoerperNr INTEGER,"
                                " OrdnungsNummer INTEGER, Bezeichnung TEXT, UUID TEXT COLLATE NOCASE,"
                                " NormLeistung75_65_20 DOUBLE, Leistung DOUBLE)"));
        Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS Raum (lfdNr INTEGER PRIMARY KEY AUTOINCREMENT, GebaeudeNr INTEGER,"
                                " RegelgruppeNr INTEGER, RaumNr INTEGER, OrdnungsNummer INTEGER, KurzBezeichnung TEXT,"
                                " UUID TEXT COLLATE NOCASE, GrundFlaeche DOUBLE, NormHeizlast DOUBLE, Beheizt BOOLEAN)"));
        int roomNr = 0, radiatorNr = 0;
        for (size_t c = 0; c < rooms.size(); ++c) {
            Exec(db, QStringLiteral("insert into Regelgruppe (GebaeudeNr, RegelgruppeNr, OrdnungsNummer, KurzBezeichnung, UUID) "
                                    "values (%1, %2, %2, 'Heizkreis %2', '{00000000-0000-0000-0000-0000000000C%2}')")
                         .arg(buildingNumber).arg(c + 1));
            for (int radiators : rooms[c]) {
                ++roomNr;
                Exec(db, QStringLiteral("insert into Raum (GebaeudeNr, RegelgruppeNr, RaumNr, OrdnungsNummer, KurzBezeichnung, "
                                        "UUID, Beheizt) values (%1, %2, %3, %3, 'Raum %3', '{00000000-0000-0000-0000-0000000000D%3}', %4)")
                             .arg(buildingNumber).arg(c + 1).arg(roomNr).arg(radiators < 0 ? 0 : -1));
                for (int r = 0; r < radiators; ++r) {
                    ++radiatorNr;
                    Exec(db, QStringLiteral("insert into Heizkoerper (GebaeudeNr, RegelgruppenNr, RaumNr, HeizkoerperNr, "
                                            "OrdnungsNummer, Bezeichnung, UUID) values (%1, %2, %3, %4, %4, 'HK %4', "
                                            "'{00000000-0000-0000-0000-0000000001%5}')")
                                 .arg(buildingNumber).arg(c + 1).arg(roomNr).arg(radiatorNr)
                                 .arg(radiatorNr, 2, 10, QLatin1Char('0')));
                }
            }
        }
    }

    static void Exec(const QSqlDatabase& db, const QString& sql)
    {
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }

    /// Clicks an item of a menu of the menu bar, as a user does.
    void ClickMenu(const QString& menuName, const QString& actionName)
    {
        QMenuBar* bar = Form->menuBar();
        QMenu* menu = Form->findChild<QMenu*>(menuName);
        ASSERT_NE(menu, nullptr) << menuName.toStdString();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible()) << "menu did not open";
        QAction* action = Form->Command(actionName);
        ASSERT_NE(action, nullptr) << actionName.toStdString();
        ASSERT_TRUE(action->isEnabled()) << actionName.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    }

    /// Clicks the row of a tree node.
    void ClickNode(QTreeWidgetItem* node)
    {
        QTreeWidget* tree = Form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        ASSERT_NE(tree, nullptr);
        for (QTreeWidgetItem* parent = node->parent(); parent; parent = parent->parent())
            parent->setExpanded(true); // as a user opens the branches first
        tree->scrollToItem(node);
        // A long name's row reaches beyond the tree's edge: the click goes where the row is seen.
        const QRect rect = tree->visualItemRect(node).intersected(tree->viewport()->rect());
        ASSERT_FALSE(rect.isEmpty()) << node->text(0).toStdString();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    }

    /// The tree as text: one line per node, indented by depth, with its state icon.
    QStringList TreeLines() const
    {
        QStringList lines;
        QTreeWidget* tree = Form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
            auto* node = static_cast<mainwindow::TTreeNode*>(item);
            lines << QString(depth * 2, QLatin1Char(' ')) + node->text(0) + QStringLiteral(" [%1]").arg(node->StateIndex());
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i), depth + 1);
        };
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), 0);
        return lines;
    }

    QString ActiveTabName() const
    {
        auto* active = Form->MainPageControl()->ActivePage();
        return active ? active->objectName() : QString();
    }

    environment::TRecordingMessageDialogs Dialogs;
    TQueuedFileDialogs FileDialogs;
    TRecordingPage* Pages[16] = {};
    std::unique_ptr<mainwindow::TVireltoMainForm> Form;
};

} // namespace maintest
