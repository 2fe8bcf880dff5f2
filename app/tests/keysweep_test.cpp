// The keyboard across the whole window, as a hurried user works it: Ctrl+Tab and Ctrl+Shift+Tab
// take the focus out of every grid, list and tree of every page and sub-page of an example house
// (also out of an open cell editor); Shift+F10 and the menu key open each one's menu at its current
// item, and the arrow keys on every tab bar show no hidden tab. The menus' keys and the dialogs and pickers are swept in files of
// their own (keysweep_menus_test, keysweep_choices_test). Each sweep prints what it reached.

#include "KeySweepSupport.h"
#include "ProgramTestSupport.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTableWidget>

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
    ExpectMenusAndTabBars();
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

} // namespace
