// Ctrl+Tab and Ctrl+Shift+Tab in the grids an example house does not show as it opens: the circuit
// table of simple entry (a circuit added after the switch) and the pump-curve grid of an own pump curve, both reached as a user does.
// Prints what it reached.

#include "KeySweepSupport.h"

#include "modBuilding.h"

#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <iostream>

using namespace programtest;

namespace {

class KeySweepGrids : public TKeySweepFixture {
protected:
    // Ends the sweep: nothing kept the focus, and each named grid was reached.
    void Expect(const QStringList& names)
    {
        std::cout << "[ sweep    ] " << Reached.size() << " more grids, lists and trees left by Ctrl+Tab and Ctrl+Shift+Tab:\n  "
                  << Reached.join(QStringLiteral("\n  ")).toStdString() << std::endl;
        EXPECT_TRUE(Kept.isEmpty()) << Kept.join(QLatin1Char('\n')).toStdString();
        for (const QString& name : names) {
            bool found = false;
            for (const QString& r : Reached)
                found = found || r.contains(QLatin1Char('/') + name + QLatin1Char(' '));
            EXPECT_TRUE(found) << name.toStdString() << " was not reached";
        }
    }
};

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
    Expect({QStringLiteral("cxVireltoGrid")});
}

TEST_F(KeySweepGrids, ThePumpCurveGridOfAnOwnCurve)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    QWidget* page = nullptr;
    QRadioButton* own = nullptr;
    QPushButton* curve = nullptr;
    // The first circuit page whose pump takes an own curve: "Benutzerdefiniert", then "...".
    for (QTreeWidgetItem* node : Nodes()) {
        if (curve)
            break;
        ClickNode(node);
        page = Form->MainPageControl()->ActivePage();
        own = page ? page->findChild<QRadioButton*>(QStringLiteral("cxRBBenutzerdefiniert")) : nullptr;
        if (!own)
            continue;
        own->click();
        QApplication::processEvents();
        auto* button = page->findChild<QPushButton*>(QStringLiteral("btnTabKennlinie"));
        if (button && button->isEnabled())
            curve = button;
    }
    ASSERT_NE(curve, nullptr) << "no circuit takes an own pump curve";
    curve->click();
    QApplication::processEvents();
    auto* grid = page->findChild<QTableWidget*>(QStringLiteral("dbGrKenn"));
    ASSERT_TRUE(grid && grid->isVisible()) << "the curve page does not show its grid";
    for (QAbstractItemView* view : ShownViews())
        LeaveByKeys(view, QStringLiteral("Kennlinie"));
    Expect({QStringLiteral("dbGrKenn")});
}

} // namespace
