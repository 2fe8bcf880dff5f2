// The keyboard across the whole window, as a hurried user works it: Ctrl+Tab and Ctrl+Shift+Tab
// take the focus out of every grid, list and tree of every page and sub-page of an example house
// (also out of an open cell editor); Shift+F10 and the menu key open each one's menu at its current
// item, and the arrow keys on every tab bar show no hidden tab. The menus' keys and the dialogs and pickers are swept in files of
// their own (keysweep_menus_test, keysweep_choices_test). Each sweep prints what it reached.

#include "KeySweepSupport.h"
#include "ProgramTestSupport.h"

#include "modBuilding.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include "HKFrame.h"

#include "FieldHint.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWheelEvent>

#include <iostream>
#include <typeinfo>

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
    QTreeWidgetItem* circuit = FirstCircuitNode();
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

namespace {

// The arrow keys on the window's own tab row only show pages: from the page of every kind of node
// (a circuit without rooms among them) Right to the last tab and Left back to the first write nothing
// to the file and make no object; a tab whose page would have nothing of the node is passed by, and
// where only such tabs are left the key tells why. The wheel over the tabs goes by the same rule.
TEST_F(KeySweep, ArrowsOnTheWindowsTabRowWriteNothing)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirProject* project = calc::CurrentProject();
    // A circuit without rooms, as "Neuer Heizkreis" makes it.
    calc::TModelVirCircuit* empty = Form->CreateInsertAndInitCircuit(project->Buildings.Item<calc::TModelVirBuilding>(0));
    ASSERT_NE(empty, nullptr);
    QApplication::processEvents();
    QTreeWidgetItem* emptyNode = Form->TreeFrame()->FindNode(empty);
    ASSERT_NE(emptyNode, nullptr);
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    const QString file = project->GetFileName();
    QSet<QString> kinds;
    QStringList reach, faults, told;
    for (QTreeWidgetItem* node : Nodes()) {
        const mainwindow::TNodeObject object = mainwindow::TreeNodeObject(node);
        const QString kind = QString::fromLatin1(object.Model ? typeid(*object.Model).name() : object.Item ? typeid(*object.Item).name() : "none") +
                             (node->childCount() == 0 ? QStringLiteral(" leer") : QString());
        if (kinds.contains(kind))
            continue;
        kinds << kind;
        ClickNode(node);
        const TTables before = ReadTables(file);
        QStringList shown{tabs->tabText(tabs->currentIndex())};
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setFocus(Qt::TabFocusReason);
                if (QLabel* old = environment::ShownFieldHint(tabs))
                    old->hide();
                const int from = tabs->currentIndex();
                QTest::keyClick(tabs, key);
                QApplication::processEvents();
                if (tabs->currentIndex() != from)
                    shown << (key == Qt::Key_Right ? QStringLiteral("→ ") : QStringLiteral("← ")) + tabs->tabText(tabs->currentIndex());
                else if (QLabel* hint = environment::ShownFieldHint(tabs); hint && hint->isVisible() && !told.contains(hint->text()))
                    told << hint->text();
            }
        }
        // The wheel over the tabs, a notch at a time down to the last and up to the first.
        ClickNode(node);
        for (const int notch : {-int(QWheelEvent::DefaultDeltasPerStep), int(QWheelEvent::DefaultDeltasPerStep)})
            for (int i = 0; i < tabs->count(); ++i) {
                const QPoint at = tabs->tabRect(tabs->currentIndex()).center();
                QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                const int from = tabs->currentIndex();
                QApplication::sendEvent(tabs, &wheel);
                QApplication::processEvents();
                if (tabs->currentIndex() != from)
                    shown << (notch < 0 ? QStringLiteral("⇣ ") : QStringLiteral("⇡ ")) + tabs->tabText(tabs->currentIndex());
            }
        const QStringList changed = Differences(before, ReadTables(file));
        if (!changed.isEmpty())
            faults << node->text(0) + QStringLiteral(" (") + shown.join(QLatin1Char(' ')) + QStringLiteral(") wrote:\n  ") +
                          changed.join(QStringLiteral("\n  "));
        reach << node->text(0) + QStringLiteral(": ") + shown.join(QLatin1Char(' '));
    }
    std::cout << "[ sweep    ] arrow keys on the window's tab row from " << reach.size() << " nodes:\n  "
              << reach.join(QStringLiteral("\n  ")).toStdString() << "\n[ sweep    ] told:\n  " << told.join(QStringLiteral("\n  ")).toStdString()
              << std::endl;
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    // The circuit without rooms passes its room's pages by and says so where they are all that is left.
    EXPECT_TRUE(told.contains(QStringLiteral("„Raum“ ist hier nicht möglich: \"%1\" hat keinen Raum.").arg(emptyNode->text(0))))
        << told.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// "Neuer Heizkörper" pressed by the keyboard: the new radiator's column takes the focus, so that
// the next keys go into the new radiator, not into the button (a second one) or another radiator.
TEST_F(KeySweep, TheNewRadiatorTakesTheFocusFromItsButton)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QTreeWidgetItem* radiators = Node(QStringLiteral("Heizkörper"));
    ASSERT_NE(radiators, nullptr);
    ClickNode(radiators);
    QWidget* page = Form->MainPageControl()->ActivePage();
    auto* button = page->findChild<QPushButton*>(QStringLiteral("btNewRadiator"));
    ASSERT_TRUE(button && button->isVisible());
    auto* room = mainwindow::TreeNodeObject(radiators->parent()).As<calc::TModelVirRoom>();
    ASSERT_NE(room, nullptr);
    const int before = room->Radiators().Count();
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
    QApplication::processEvents();
    ASSERT_EQ(room->Radiators().Count(), before + 1);
    auto* made = room->Radiators().Item<calc::TModelVirRadiator>(before);
    views_circuit::TfrmSingleHK* column = nullptr;
    for (auto* frame : Form->MainPageControl()->ActivePage()->findChildren<views_circuit::TfrmSingleHK*>())
        if (frame->isVisible() && frame->Radiator() == made)
            column = frame;
    ASSERT_NE(column, nullptr) << "the new radiator is not shown";
    ASSERT_NE(Focused(), nullptr);
    EXPECT_TRUE(column->isAncestorOf(Focused())) << "the focus is on " << Focused()->objectName().toStdString();
}

} // namespace
