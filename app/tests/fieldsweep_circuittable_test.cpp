// The circuit table of simple entry, which only a circuit made after the switch shows: the user
// switches the project to simple entry, adds a circuit from the building's node, types a radiator's
// output into the table's empty row, and the table's number columns are swept as a hurried user
// types (see FieldSweep.h).

#include "FieldSweep.h"

#include "modBuilding.h"
#include "modVirProject.h"

#include <QTableWidget>

using namespace programtest;

namespace {

class FieldSweepCircuitTable : public TFieldSweep {};

TEST_F(FieldSweepCircuitTable, TheNumberColumnsOfTheCircuitTableOfSimpleEntry)
{
    ASSERT_NO_FATAL_FAILURE(OpenExampleHouse());
    calc::TModelVirProject* project = calc::CurrentProject();
    // Simple entry (the window's hidden item), agreed to at its question.
    QAction* simple = Form->Command(QStringLiteral("dxBBtnErfassung"));
    ASSERT_NE(simple, nullptr);
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, false};
    simple->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(project->SimpleEntry);
    // A new circuit from the building's node, then its table.
    ASSERT_GT(project->Buildings.Count(), 0);
    QTreeWidgetItem* building = Form->TreeFrame()->FindNode(project->Buildings.Item<calc::TModelVirBuilding>(0));
    ASSERT_NE(building, nullptr);
    ClickNode(building);
    QApplication::processEvents();
    Run("acRegelgruppeEinfuegen");
    QApplication::processEvents();
    QTreeWidgetItem* tableNode = Node(QStringLiteral("Heizkörpertabelle"));
    ASSERT_NE(tableNode, nullptr) << "the new circuit has no circuit table";
    ClickNode(tableNode);
    QApplication::processEvents();
    QWidget* page = Form->MainPageControl()->ActivePage();
    ASSERT_NE(page, nullptr);
    auto* grid = page->findChild<QTableWidget*>(QStringLiteral("cxVireltoGrid"));
    ASSERT_TRUE(grid && grid->isVisible()) << "the circuit table does not show";
    // A radiator's output typed into the empty row makes the row a room with its radiator.
    QLineEdit* editor = OpenCellEditor(*grid, 0, 3);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("1500"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_GE(grid->rowCount(), 2) << "typing into the empty row made no row";
    ASSERT_EQ(grid->item(0, 3)->text(), QStringLiteral("1500"));
    Dialogs.Requests.clear();
    SweepPage(page, QStringLiteral("CircuitTable/Heizkörpertabelle"));
    Finish();
    ExpectReached({"cxVireltoGrid column 3"});
}

} // namespace
