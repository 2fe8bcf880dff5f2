// Ctrl+Tab and Ctrl+Shift+Tab in the grids an example house does not show as it opens: the circuit
// table of simple entry (a circuit added after the switch) and the pump-curve grid of an own pump curve, both reached as a user does.
// Prints what it reached.

#include "KeySweepSupport.h"

#include "modBuilding.h"

#include <QTableWidget>

using namespace programtest;

namespace {

class KeySweepGrids : public TKeySweepFixture {};

TEST_F(KeySweepGrids, TheCircuitTableOfSimpleEntry)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    // The user switches the project to simple entry and agrees to the question.
    QAction* simple = Form->findChild<QAction*>(QStringLiteral("dxBBtnErfassung"));
    ASSERT_NE(simple, nullptr);
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    simple->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(calc::CurrentProject()->SimpleEntry);
    // A circuit added now (as the tree's "add circuit" does) comes with its radiator table.
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_GT(project->Buildings.Count(), 0);
    ASSERT_NE(Form->CreateInsertAndInitCircuit(project->Buildings.Item<calc::TModelVirBuilding>(0)), nullptr);
    QApplication::processEvents();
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
    for (QAbstractItemView* view : ShownViews())
        LeaveByKeys(view, QStringLiteral("Kennlinie"));
    ExpectLeftAndReached({QStringLiteral("dbGrKenn")});
}

} // namespace
