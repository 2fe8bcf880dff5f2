// Ctrl+Tab and Ctrl+Shift+Tab, and Tab through the cells, in the grids an example house does not show
// as it opens: the circuit table of simple entry (a circuit added after the switch) and the pump-curve
// grid of an own pump curve, both reached as a user does.
// Prints what it reached.

#include "KeySweepSupport.h"

#include "modBuilding.h"

#include "FieldHint.h"
#include "ToolsQN.h"
#include "DBGridQD.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include <iostream>
#include <optional>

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

namespace {

// Tab and Shift+Tab through every cell of every grid, the new-entry row included, as a user passes
// them by the keyboard without typing or choosing anything: the lists and fields that open on the way
// are left as they came, so the file (every table's rows) is the same afterwards and no row is made.
class KeySweepPassCells;
struct TPassCase {
    const char* Name;
    void (KeySweepPassCells::*Show)(); // opens the project and passes its grids
    QStringList Grids;                 // reached at the least
};

class KeySweepPassCells : public KeySweepGrids, public ::testing::WithParamInterface<TPassCase> {
public:
    void ExampleHouse()
    {
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        PassEveryPage(QString());
    }
    void SimpleEntry()
    {
        ASSERT_NO_FATAL_FAILURE(OpenSimpleEntryWithANewCircuit());
        PassEveryPage(QStringLiteral("einfache Erfassung, "));
    }
    // A row added to each fittings grid by its "Neu", then every page passed.
    void NewFittingRows()
    {
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        QTreeWidgetItem* circuit = FirstCircuitNode();
        ASSERT_NE(circuit, nullptr);
        ClickNode(circuit);
        QWidget* page = Form->MainPageControl()->ActivePage();
        ASSERT_NE(page, nullptr);
        VisitSubPages(page, [&](const QString&) {
            for (const char* name : {"xbtnNewSEB", "btnOhneWMZNeu"})
                if (auto* add = page->findChild<QPushButton*>(QLatin1String(name)); add && add->isVisible()) {
                    add->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(add, Qt::Key_Space);
                    QApplication::processEvents();
                }
        });
        PassEveryPage(QString());
    }
    // The assistant's pages on a renovation variant (its room and radiator table among them), then
    // the variant's building page with its heat-pump grid.
    void RenovationVariant()
    {
        CloseDialogsThatOpen([](QWidget*) {}); // a question of the assistant answered as the user mostly does
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        calc::TModelVirBuilding* variant = StartAssistantOnVariant();
        ASSERT_NE(variant, nullptr) << "the assistant did not start on a variant";
        PassPage(QStringLiteral("Sanierung"));
        Form->SetActiveTab(Form->tabGebDaten);
        Form->ShowInPage(mainwindow::TPageSlot::Building, mainwindow::TNodeObject{variant, nullptr});
        QApplication::processEvents();
        PassPage(QStringLiteral("Variante, Gebäude"));
    }
    void OwnPumpCurve()
    {
        OpenShipped(QStringLiteral("Beispielhaus.virelto"));
        ASSERT_NE(OwnCurvePage(), nullptr) << "no circuit takes an own pump curve";
        PassPage(QStringLiteral("Kennlinie"));
    }

protected:
    // Every grid of the shown page and of each of its sub-pages.
    void PassPage(const QString& where)
    {
        for (QAbstractItemView* view : ShownViews())
            PassCells(view, where);
        if (QWidget* page = Form->MainPageControl()->ActivePage())
            VisitSubPages(page, [&](const QString& sub) {
                for (QAbstractItemView* view : ShownViews())
                    PassCells(view, where + QLatin1Char(':') + sub);
            });
    }

    // Each node's own page, and once every tab the window shows beside it.
    void PassEveryPage(const QString& prefix)
    {
        QTabBar* tabs = Form->MainPageControl()->TabBar();
        QSet<QString> swept;
        for (QTreeWidgetItem* node : Nodes()) {
            ClickNode(node);
            QApplication::processEvents();
            PassPage(prefix + tabs->tabText(tabs->currentIndex()));
            for (int t = 0; t < tabs->count(); ++t) {
                if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t) || swept.contains(tabs->tabText(t)))
                    continue;
                ClickTab(tabs, t);
                swept.insert(tabs->tabText(t));
                PassPage(prefix + tabs->tabText(t));
            }
        }
    }

    void PassCells(QAbstractItemView* view, const QString& where)
    {
        auto* grid = qobject_cast<QTableView*>(view);
        const QString name = where + QLatin1Char('/') + view->objectName();
        if (!grid || !grid->model() || grid->model()->rowCount() == 0 || Passed.contains(name))
            return;
        Passed << name;
        const QString file = calc::CurrentProject()->GetFileName();
        const TTables before = ReadTables(file);
        QStringList keys;
        for (const bool forward : {true, false}) {
            const int rows = grid->model()->rowCount(), columns = grid->model()->columnCount();
            grid->setFocus(Qt::MouseFocusReason);
            grid->setCurrentIndex(forward ? grid->model()->index(0, 0) : grid->model()->index(rows - 1, columns - 1));
            QApplication::processEvents();
            for (int i = 0; i <= rows * columns; ++i) {
                QWidget* from = Focused();
                if (!from || (from != grid && !grid->isAncestorOf(from)))
                    break;
                if (forward)
                    QTest::keyClick(from, Qt::Key_Tab);
                else
                    QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier);
                QApplication::processEvents();
                keys << QStringLiteral("%1%2,%3").arg(forward ? QStringLiteral("→") : QStringLiteral("←"))
                            .arg(grid->currentIndex().row())
                            .arg(grid->currentIndex().column());
            }
        }
        // Out of the grid, so that an editor still open closes as a user leaving it closes it.
        Form->TreeFrame()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const QStringList changed = Differences(before, ReadTables(file));
        if (!changed.isEmpty())
            Written << name + QStringLiteral(" (") + keys.join(QLatin1Char(' ')) + QStringLiteral(") wrote:\n  ") + changed.join(QStringLiteral("\n  "));
    }

    QStringList Passed, Written;
};

TEST_P(KeySweepPassCells, TabAndShiftTabThroughEveryCellWriteNothing)
{
    ASSERT_NO_FATAL_FAILURE((this->*GetParam().Show)());
    std::cout << "[ sweep    ] Tab and Shift+Tab through the cells of " << Passed.size() << " grids, nothing typed:\n  "
              << Passed.join(QStringLiteral("\n  ")).toStdString() << std::endl;
    EXPECT_TRUE(Written.isEmpty()) << Written.join(QLatin1Char('\n')).toStdString();
    for (const QString& grid : GetParam().Grids) {
        bool found = false;
        for (const QString& p : Passed)
            found = found || p.endsWith(QLatin1Char('/') + grid);
        EXPECT_TRUE(found) << grid.toStdString() << " was not reached";
    }
}

const TPassCase PassCases[] = {
    {"ExampleHouse", &KeySweepPassCells::ExampleHouse,
     {QStringLiteral("dbgBauteil")}},
    {"NewFittingRows", &KeySweepPassCells::NewFittingRows, {QStringLiteral("dbGridSondereinbauten"), QStringLiteral("dbGrOhneWMZ")}},
    {"SimpleEntryCircuitTable", &KeySweepPassCells::SimpleEntry, {QStringLiteral("cxVireltoGrid")}},
    {"RenovationVariant", &KeySweepPassCells::RenovationVariant, {QStringLiteral("cGRaumTabelle"), QStringLiteral("vgPump")}},
    {"OwnPumpCurve", &KeySweepPassCells::OwnPumpCurve, {QStringLiteral("dbGrKenn")}},
};

INSTANTIATE_TEST_SUITE_P(Grids, KeySweepPassCells, ::testing::ValuesIn(PassCases),
                         [](const ::testing::TestParamInfo<TPassCase>& info) { return std::string(info.param.Name); });

// A click on the current number cell of a grid followed at once by "12,5" puts 12,5 into the cell
// whole, in the element grid and in the circuit table of simple entry (the grids that open an
// editor on a click into the current cell): no key is lost to the wait for a double click.
TEST_F(KeySweepGrids, TypingRightAfterAClickOnTheCurrentCellLandsWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenSimpleEntryWithANewCircuit());
    QStringList reached;
    const auto typeAfterClick = [&](QTableView* grid, const QString& where) {
        QAbstractItemModel* model = grid->model();
        ASSERT_GT(model->rowCount(), 0) << where.toStdString();
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex cell = model->index(0, column);
            if (grid->isColumnHidden(column) || !controls::CellTakesInput(*grid, cell) ||
                !environment::TypedNumber(cell.data().toString()))
                continue;
            grid->setFocus(Qt::MouseFocusReason);
            grid->setCurrentIndex(cell);
            if (QWidget* open = Focused(); open && open != grid && grid->isAncestorOf(open))
                QTest::keyClick(open, Qt::Key_Escape); // a grid that opened its editor on the move
            QApplication::processEvents();
            ASSERT_EQ(Focused(), grid) << where.toStdString();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
            for (const QChar c : QStringLiteral("12,5"))
                QTest::keyClick(Focused(), c.toLatin1());
            if (QWidget* editor = Focused(); editor && environment::ShownFieldHint(editor)) {
                QTest::keyClick(editor, Qt::Key_Escape); // a column of whole numbers: the comma is refused
                QApplication::processEvents();
                continue;
            }
            QTest::keyClick(Focused(), Qt::Key_Return);
            QApplication::processEvents();
            const QString stored = model->index(0, column).data().toString();
            EXPECT_EQ(environment::TypedNumber(stored), std::optional<double>(12.5))
                << where.toStdString() << " column " << column << ": " << stored.toStdString();
            reached << where + QStringLiteral(" column ") + QString::number(column) + QStringLiteral(" -> ") + stored;
            return;
        }
        ADD_FAILURE() << where.toStdString() << ": no number cell with decimals";
    };
    QTreeWidgetItem* table = Node(QStringLiteral("Heizkörpertabelle"));
    ASSERT_NE(table, nullptr);
    ClickNode(table);
    typeAfterClick(Form->MainPageControl()->ActivePage()->findChild<QTableWidget*>(QStringLiteral("cxVireltoGrid")),
                   QStringLiteral("Heizkörpertabelle"));
    controls::TDBGridQD* elements = FirstElementGrid();
    ASSERT_NE(elements, nullptr);
    typeAfterClick(elements, QStringLiteral("Bauteile"));
    std::cout << "[ sweep    ] typed right after a click on the current cell:\n  "
              << reached.join(QStringLiteral("\n  ")).toStdString() << std::endl;
}

} // namespace
