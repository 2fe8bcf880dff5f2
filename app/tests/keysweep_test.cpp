// The keyboard across the whole window, as a hurried user works it: Ctrl+Tab and Ctrl+Shift+Tab
// take the focus out of every grid, list and tree of every page and sub-page of an example house
// (also out of an open cell editor), and in every dialog and picker the program opens Enter takes
// the highlighted choice and Esc closes without one and without writing. Each sweep prints what it reached.

#include "DialogPlayer.h"
#include "KeySweepSupport.h"
#include "ProgramTestSupport.h"

#include "FormAusrichtung.h"
#include "FormPickList.h"
#include "FrmKennzeichen.h"
#include "FrmKlimaListe.h"
#include "PumpSelect.h"
#include "formSelectHeatPump.h"
#include "vBauteil.h"
#include "vPreferences.h"

#include "ApplData.h"
#include "CatalogCache.h"
#include "CodeMappings.h"
#include "DBGridQD.h"
#include "HeatPumpCatalog.h"
#include "dalADOCatalogManager.h"
#include "modApplicationBase.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <iostream>

using namespace programtest;

namespace {

class KeySweep : public TKeySweepFixture {};

TEST_F(KeySweep, CtrlTabLeavesEveryGridListAndTreeOfEveryPage)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    QSet<QString> pagesSwept;
    // Each node's own page, and once every tab the window shows beside it.
    for (QTreeWidgetItem* node : Nodes()) {
        ClickNode(node);
        QApplication::processEvents();
        for (int t = 0; t < tabs->count(); ++t) {
            if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t) || pagesSwept.contains(tabs->tabText(t)))
                continue;
            ClickTab(tabs, t);
            pagesSwept.insert(tabs->tabText(t));
            SweepPage(Form->MainPageControl()->ActivePage(), tabs->tabText(t));
        }
    }
    std::cout << "[ sweep    ] " << Reached.size() << " grids, lists and trees left by Ctrl+Tab and Ctrl+Shift+Tab:\n  "
              << Reached.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    EXPECT_TRUE(Kept.isEmpty()) << Kept.join(QLatin1Char('\n')).toStdString();
    // The tree, the element grid and both fitting grids at the least.
    for (const char* name : {"TreeView1", "dbgBauteil", "dbGridSondereinbauten", "dbGrOhneWMZ"}) {
        bool found = false;
        for (const QString& r : Reached)
            found = found || r.contains(QLatin1Char('/') + QLatin1String(name) + QLatin1Char(' '));
        EXPECT_TRUE(found) << name << " was not reached";
    }
}

// The fittings grids: Ctrl+Tab leaves them, also from an open kind editor, and reaches their buttons,
// which then work by the keyboard.
TEST_F(KeySweep, CtrlTabLeavesTheFittingGridsForTheirButtons)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QTreeWidgetItem* circuit = nullptr;
    for (QTreeWidgetItem* node : Nodes())
        if (!circuit && node->parent() && node->parent()->parent() && !node->parent()->parent()->parent())
            circuit = node; // project > building > circuit
    ASSERT_NE(circuit, nullptr);
    ClickNode(circuit);
    QWidget* page = Form->MainPageControl()->ActivePage();
    ASSERT_NE(page, nullptr);
    auto* grid = page->findChild<QTableWidget*>(QStringLiteral("dbGrOhneWMZ"));
    auto* add = page->findChild<QPushButton*>(QStringLiteral("btnOhneWMZNeu"));
    auto* remove = page->findChild<QPushButton*>(QStringLiteral("btnOhneWMZDel"));
    ASSERT_TRUE(grid && add && remove);
    for (QTabBar* bar : page->findChildren<QTabBar*>())
        for (int i = 0; i < bar->count(); ++i)
            if (bar->isVisible() && bar->tabText(i).contains(QStringLiteral("Sondereinbauten")))
                ClickTab(bar, i);
    ASSERT_TRUE(grid->isVisible());

    // From the grid: Tab moves between the cells, Ctrl+Tab goes on to "Neu".
    grid->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Focused(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(Focused(), add);
    // Space on "Neu" adds a row.
    const int rows = grid->rowCount();
    QTest::keyClick(add, Qt::Key_Space);
    QApplication::processEvents();
    EXPECT_EQ(grid->rowCount(), rows + 1);

    // From an open kind editor: Ctrl+Tab leaves the grid for "Neu", Ctrl+Shift+Tab for what stands before it.
    for (const bool forward : {true, false}) {
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCurrentCell(grid->rowCount() - 1, 0);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = Focused();
        ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << "no editor opened";
        QTest::keyClick(editor, Qt::Key_Tab, forward ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
        QWidget* now = Focused();
        ASSERT_NE(now, nullptr);
        EXPECT_FALSE(now == grid || grid->isAncestorOf(now)) << (forward ? "Ctrl+Tab" : "Ctrl+Shift+Tab");
        if (forward) {
            EXPECT_EQ(now, add);
        }
    }
}

// --- menus ---------------------------------------------------------------------------------------

TEST_F(KeySweep, EveryMenuOfTheBarOpensWithAnAltLetterOfItsOwn)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QMenuBar* bar = Form->menuBar();
    ASSERT_TRUE(bar->isVisible());
    QSet<int> letters;
    QStringList opened;
    for (QAction* item : bar->actions()) {
        if (!item->menu() || !item->isVisible())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
        ASSERT_FALSE(mnemonic.isEmpty()) << item->text().toStdString() << " has no Alt letter";
        const Qt::Key key = mnemonic[0].key();
        EXPECT_FALSE(letters.contains(key)) << item->text().toStdString() << " shares its letter";
        letters.insert(key);
        QTest::keyClick(Form.get(), key, Qt::AltModifier);
        QApplication::processEvents();
        EXPECT_TRUE(item->menu()->isVisible()) << "Alt+" << QKeySequence(key).toString().toStdString() << " did not open "
                                               << item->text().toStdString();
        if (item->menu()->isVisible())
            opened << item->text();
        item->menu()->hide();
        QApplication::processEvents();
    }
    // Datei, Bearbeiten, Extras and Hilfe at the least.
    EXPECT_GE(opened.size(), 4) << opened.join(QLatin1Char(' ')).toStdString();
    for (const char* name : {"Extras1", "Help1"}) {
        QMenu* menu = Form->findChild<QMenu*>(QLatin1String(name));
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_TRUE(opened.contains(menu->title())) << name;
    }
    std::cout << "[ sweep    ] menus opened by their Alt letter: " << opened.join(QStringLiteral(", ")).toStdString() << std::endl;
}

TEST_F(KeySweep, ShiftF10AndTheMenuKeyOpenTheTreesMenuForTheSelectedNode)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QTreeWidgetItem* building = Tree()->topLevelItem(0)->child(0);
    ASSERT_NE(building, nullptr);
    ClickNode(building);
    auto* popup = Form->findChild<QMenu*>(QStringLiteral("PopupTree"));
    ASSERT_NE(popup, nullptr);
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                         std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        QStringList shown;
        bool opened = false;
        QTimer::singleShot(0, popup, [&shown, &opened, popup] { // inside the shown popup's own loop
            opened = popup->isVisible();
            for (QAction* action : popup->actions())
                if (action->isVisible() && !action->isSeparator())
                    shown << action->objectName();
            popup->close();
        });
        Tree()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Tree(), key, modifiers);
        QApplication::processEvents();
        EXPECT_TRUE(opened) << key;
        EXPECT_TRUE(shown.contains(QStringLiteral("mbAddCircuit"))) << key << ": " << shown.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(Tree()->currentItem(), building) << "the menu is the selected node's";
    }
}

// --- dialogs and pickers -------------------------------------------------------------------------

// The heat pumps the program ships, in the base services' cache as the start-up loads them.
struct TShippedHeatPumps {
    TShippedHeatPumps()
    {
        const QString file = QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) +
                                             QStringLiteral("/../../CommonApplicationData/Hersteller/"
                                                            "PART22_Tervona_Wexlar_200506_20090301.mdb"));
        catalog::SetHeatPumpCatalogLoader([file](catalog::TModelTIM& root, const QString&) {
            catalogdb::LoadCatalogDatabase(root, file);
        });
        catalog::InstallCatalogCache();
        core::TAppData::Initialize();
    }
    ~TShippedHeatPumps()
    {
        renovation::ReleaseSelectHeatPump();
        catalog::SetHeatPumpCatalogLoader(nullptr);
        core::SetCatalogCacheFactory(nullptr);
        core::TAppData::Initialize();
    }
};

// One dialog or picker: how the program opens it (modal) and whether what it answered is a choice.
struct TDialogCase {
    const char* Name;
    std::function<bool()> OpenAndTook;
};

TEST_F(KeySweep, EnterTakesTheHighlightedChoiceAndEscClosesWithoutOneInEveryDialog)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const TShippedHeatPumps heatPumps;
    calc::TModelVirProject* project = calc::CurrentProject();
    const TDialogCase cases[] = {
        {"element kind picker", [] { return views::ShowElementTypePicker(calc::bkAW) != 0; }},
        {"climate location picker", [] { return !views::ShowClimateLocationPicker(0).Name.isEmpty(); }},
        {"pump choice", [project] { return views_circuit::SelectPump(project) != nullptr; }},
        {"heat-pump choice", [] { return renovation::ShowSelectHeatPump() != nullptr; }},
        {"settings", [this] { return Form->Preferences()->exec() == QDialog::Accepted; }},
    };
    QStringList reach;
    for (const TDialogCase& c : cases) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
            const TTables before = ReadTables(project->GetFileName());
            QString met;
            const bool took = PlayDialog(c.OpenAndTook, key, &met);
            EXPECT_FALSE(met.isEmpty()) << c.Name << " did not show";
            if (key == Qt::Key_Escape) {
                const QStringList changed = Differences(before, ReadTables(project->GetFileName()));
                EXPECT_TRUE(changed.isEmpty()) << c.Name << ": Esc wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
            }
            EXPECT_FALSE(met.contains(QStringLiteral("stayed"))) << c.Name << ": " << met.toStdString();
            EXPECT_EQ(took, key == Qt::Key_Return) << c.Name << (key == Qt::Key_Return ? ": Enter took nothing" : ": Esc took a choice");
            if (key == Qt::Key_Return)
                reach << QString::fromLatin1(c.Name) + QStringLiteral(" (") + met + QLatin1Char(')');
        }
    }
    std::cout << "[ sweep    ] Enter and Esc tried in " << reach.size() << " dialogs:\n  "
              << reach.join(QStringLiteral("\n  ")).toStdString() << std::endl;
}

// The pick lists and the compass of the element grid, opened by Alt+Down in their cells: Esc
// closes them and the file keeps its value; Enter writes the highlighted entry.
TEST_F(KeySweep, EnterWritesAndEscWritesNothingInTheElementGridsPickers)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    const QString file = calc::CurrentProject()->GetFileName();
    // The first node that shows the element grid with rows: an element list.
    controls::TDBGridQD* grid = nullptr;
    for (QTreeWidgetItem* node : Nodes()) {
        if (grid || node->childCount() > 0)
            continue;
        ClickNode(node);
        auto* shown = Form->MainPageControl()->ActivePage()->findChild<controls::TDBGridQD*>(QStringLiteral("dbgBauteil"));
        if (shown && shown->isVisible() && shown->model()->rowCount() > 0)
            grid = shown;
    }
    ASSERT_NE(grid, nullptr) << "no element list";
    struct TPicker {
        const char* Name;
        int Column;
        std::function<QWidget*()> Shown;
    };
    const TPicker pickers[] = {
        {"adjacency pick list", views::TfraTabellen::colCalcAngrenzArt, [] { return static_cast<QWidget*>(views::CurrentPickList()); }},
        {"compass", views::TfraTabellen::colCalcHimmelsrichtung, [] { return static_cast<QWidget*>(views::CurrentOrientationDialog()); }},
    };
    for (const TPicker& p : pickers) {
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
            const TTables before = ReadTables(file);
            // The first row whose cell may be edited opens its picker.
            QPointer<QWidget> picker;
            for (int row = 0; !picker && row < grid->model()->rowCount(); ++row) {
                grid->setFocus(Qt::MouseFocusReason);
                grid->setCurrentIndex(grid->model()->index(row, p.Column));
                QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
                picker = p.Shown();
            }
            ASSERT_TRUE(picker && picker->isVisible()) << p.Name << " did not open";
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker.data(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker.data(), key);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(!picker || !picker->isVisible()) << p.Name << " stayed open";
            const QStringList changed = Differences(before, ReadTables(file));
            if (key == Qt::Key_Escape) {
                EXPECT_TRUE(changed.isEmpty()) << p.Name << ": Esc wrote\n" << changed.join(QLatin1Char('\n')).toStdString();
            } else {
                EXPECT_FALSE(changed.isEmpty()) << p.Name << ": Enter wrote nothing";
            }
        }
    }
    std::cout << "[ sweep    ] Enter and Esc tried in the element grid's adjacency pick list and compass" << std::endl;
}

} // namespace
