// Ctrl+Tab and Ctrl+Shift+Tab, and Tab through the cells, in the grids an example house does not show
// as it opens: the circuit table of simple entry (a circuit added after the switch) and the pump-curve
// grid of an own pump curve, both reached as a user does.
// Prints what it reached.

#include "KeySweepSupport.h"

#include "modBuilding.h"

#include "FieldHint.h"

#include <QLabel>
#include <QTableWidget>

#include <iostream>

using namespace programtest;

namespace {

class KeySweepGrids : public TKeySweepFixture {
protected:
    // The example house switched to simple entry (the user agrees to the question) with a circuit
    // added as the tree's "add circuit" does, which comes with its radiator table.
    void OpenSimpleEntryWithANewCircuit()
    {
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        QAction* simple = Form->findChild<QAction*>(QStringLiteral("dxBBtnErfassung"));
        ASSERT_NE(simple, nullptr);
        Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
        simple->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(calc::CurrentProject()->SimpleEntry);
        calc::TModelVirProject* project = calc::CurrentProject();
        ASSERT_GT(project->Buildings.Count(), 0);
        ASSERT_NE(Form->CreateInsertAndInitCircuit(project->Buildings.Item<calc::TModelVirBuilding>(0)), nullptr);
        QApplication::processEvents();
    }
};

TEST_F(KeySweepGrids, TheCircuitTableOfSimpleEntry)
{
    ASSERT_NO_FATAL_FAILURE(OpenSimpleEntryWithANewCircuit());
    ASSERT_NE(Node(QStringLiteral("Heizkörpertabelle")), nullptr) << "the new circuit has no radiator table";
    QTabBar* tabs = Form->MainPageControl()->TabBar();
    for (QTreeWidgetItem* node : Nodes()) {
        ClickNode(node);
        QApplication::processEvents();
        SweepPage(Form->MainPageControl()->ActivePage(), QStringLiteral("einfache Erfassung, ") + tabs->tabText(tabs->currentIndex()));
    }
    ExpectLeftAndReached({QStringLiteral("cxVireltoGrid")});
}

TEST_F(KeySweepGrids, ThePumpCurveGridOfAnOwnCurve)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QWidget* page = OwnCurvePage();
    ASSERT_NE(page, nullptr) << "no circuit takes an own pump curve";
    auto* grid = page->findChild<QTableWidget*>(QStringLiteral("dbGrKenn"));
    ASSERT_TRUE(grid && grid->isVisible()) << "the curve page does not show its grid";
    for (QAbstractItemView* view : ShownViews()) {
        LeaveByKeys(view, QStringLiteral("Kennlinie"));
        TabThroughCells(view, QStringLiteral("Kennlinie"));
    }
    ExpectLeftAndReached({QStringLiteral("dbGrKenn")});
}


// F4 and Alt+Down in every cell of the circuit table, and Enter in its list cells, open the cell's
// list or editor, or say below the table why the cell does not change here; none does nothing.
TEST_F(KeySweepGrids, F4AndEnterInTheCircuitTableOpenACellOrSayWhyNot)
{
    ASSERT_NO_FATAL_FAILURE(OpenSimpleEntryWithANewCircuit());
    QTreeWidgetItem* table = Node(QStringLiteral("Heizkörpertabelle"));
    ASSERT_NE(table, nullptr);
    ClickNode(table);
    auto* grid = Form->MainPageControl()->ActivePage()->findChild<QTableWidget*>(QStringLiteral("cxVireltoGrid"));
    ASSERT_TRUE(grid && grid->isVisible());
    const QSet<int> lists{2, 4, 5, 7}; // room type, distance, connection, valve type
    QStringList silent;
    QMap<QString, int> outcomes;
    for (int column = 0; column < grid->columnCount(); ++column)
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_F4, Qt::KeyboardModifiers()}, std::pair{Qt::Key_Down, Qt::KeyboardModifiers(Qt::AltModifier)},
                                             std::pair{Qt::Key_Return, Qt::KeyboardModifiers()}}) {
            if (key == Qt::Key_Return && !lists.contains(column))
                continue;
            grid->setFocus(Qt::MouseFocusReason);
            grid->setCurrentCell(0, column);
            if (QLabel* old = environment::ShownFieldHint(grid))
                old->hide();
            QTest::keyClick(grid, key, modifiers);
            QApplication::processEvents();
            QString outcome;
            if (QApplication::activePopupWidget())
                outcome = QStringLiteral("list");
            else if (QWidget* focus = Focused(); focus && focus != grid && grid->isAncestorOf(focus))
                outcome = QStringLiteral("editor");
            else if (environment::ShownFieldHint(grid))
                outcome = QStringLiteral("told");
            if (outcome.isEmpty())
                silent << QStringLiteral("%1, %2").arg(grid->horizontalHeaderItem(column)->text().simplified(), QKeySequence(key | modifiers).toString());
            else
                ++outcomes[outcome];
            // Closed without a change.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            if (QWidget* focus = Focused(); focus && focus != grid && grid->isAncestorOf(focus))
                QTest::keyClick(focus, Qt::Key_Escape);
            QApplication::processEvents();
        }
    QStringList reach;
    for (auto i = outcomes.cbegin(); i != outcomes.cend(); ++i)
        reach << QStringLiteral("%1 %2").arg(i.value()).arg(i.key());
    std::cout << "[ sweep    ] F4, Alt+Down and Enter in the circuit table: " << reach.join(QStringLiteral(", ")).toStdString() << std::endl;
    EXPECT_TRUE(silent.isEmpty()) << "nothing happened, nothing was said:\n" << silent.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(outcomes.value(QStringLiteral("list")), 0) << "no list opened";
}

} // namespace
