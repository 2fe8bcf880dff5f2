// Ctrl+Tab and Ctrl+Shift+Tab out of plain grids, lists and trees: from the view and from an open
// cell editor to the next or previous control; Tab still moves between a grid's cells; a drop-down's
// list is left alone.

#include "GridKeys.h"

#include "FieldHint.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>
#include <gtest/gtest.h>

namespace {

// An edit, the view, a button, in that tab order, in a window of their own.
struct TWindow {
    explicit TWindow(QAbstractItemView* view) : View(view)
    {
        auto* layout = new QVBoxLayout(&Window);
        layout->addWidget(Before);
        layout->addWidget(View);
        layout->addWidget(After);
        Window.show();
        QApplication::setActiveWindow(&Window);
        controls::InstallItemViewLeaveKeys();
    }
    QWidget Window;
    QLineEdit* Before = new QLineEdit;
    QAbstractItemView* View;
    QPushButton* After = new QPushButton(QStringLiteral("Neu"));
};

QAbstractItemView* Table()
{
    auto* t = new QTableWidget(2, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            t->setItem(r, c, new QTableWidgetItem(QStringLiteral("x")));
    t->setCurrentCell(0, 0);
    return t;
}
QAbstractItemView* List()
{
    auto* l = new QListWidget;
    l->addItems({QStringLiteral("a"), QStringLiteral("b")});
    l->setCurrentRow(0);
    return l;
}
QAbstractItemView* Tree()
{
    auto* t = new QTreeWidget;
    t->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("a")}));
    t->setCurrentItem(t->topLevelItem(0));
    return t;
}

TEST(GridKeys, CtrlTabAndCtrlShiftTabLeaveEveryKindOfView)
{
    const struct {
        const char* Name;
        std::function<QAbstractItemView*()> Make;
    } kinds[] = {{"table", Table}, {"list", List}, {"tree", Tree}};
    for (const auto& kind : kinds) {
        TWindow w(kind.Make());
        w.View->setFocus();
        ASSERT_TRUE(w.View->hasFocus()) << kind.Name;
        QTest::keyClick(w.View, Qt::Key_Tab, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.After) << kind.Name;
        w.View->setFocus();
        QTest::keyClick(w.View, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.Before) << kind.Name;
        w.View->setFocus();
        QTest::keyClick(w.View, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), w.Before) << kind.Name << " (Backtab)";
    }
}

TEST(GridKeys, TabStillMovesBetweenTheCellsAndAnOpenEditorHandsInItsText)
{
    auto* table = static_cast<QTableWidget*>(Table());
    TWindow w(table);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentColumn(), 1);

    QTest::keyClick(table, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && table->isAncestorOf(editor));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("neu"));
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w.After);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("neu"));
}

// Tab and Shift+Tab stop only on the cells that take input (typed or ticked), none shown only for
// its value, also from an open editor (which hands in its text and opens on the cell reached); past
// the last of them they leave the grid as from a field, so a grid of values only is a single stop.
TEST(GridKeys, TabStopsOnlyOnCellsThatTakeInputAndLeavesAfterTheLast)
{
    // Two rows of a name, a value shown only, a tick, a hidden cell and a value shown only.
    const auto makeGrid = [](bool valuesOnly) {
        auto* t = new QTableWidget(2, 5);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 5; ++c) {
                auto* item = new QTableWidgetItem(QStringLiteral("x"));
                if (c == 1 || c == 4)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                if (c == 2) {
                    item->setFlags((item->flags() & ~Qt::ItemIsEditable) | Qt::ItemIsUserCheckable);
                    item->setCheckState(Qt::Unchecked);
                }
                t->setItem(r, c, item);
            }
        t->setColumnHidden(3, true);
        if (valuesOnly) {
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            for (int r = 0; r < 2; ++r)
                t->item(r, 2)->setFlags(t->item(r, 2)->flags() & ~Qt::ItemIsUserCheckable);
        }
        t->setCurrentCell(0, 0);
        return t;
    };
    enum class TFrom { Grid, Editor };
    const struct {
        const char* Case;
        bool ValuesOnly;
        QPoint Start; // column, row
        TFrom From;
        bool Back;
        QPoint To; // (-1, -1): the grid is left
    } cases[] = {
        {"past a value to the tick", false, {0, 0}, TFrom::Grid, false, {2, 0}},
        {"past a hidden cell and a value to the next row", false, {2, 0}, TFrom::Grid, false, {0, 1}},
        {"back past a value", false, {2, 1}, TFrom::Grid, true, {0, 1}},
        {"from an editor past a value", false, {0, 0}, TFrom::Editor, false, {2, 0}},
        {"from an editor back into the row before", false, {0, 1}, TFrom::Editor, true, {2, 0}},
        {"from the last cell that takes input out of the grid", false, {2, 1}, TFrom::Grid, false, {-1, -1}},
        {"from the first back out of the grid", false, {0, 0}, TFrom::Editor, true, {-1, -1}},
        {"a grid of values only is one stop", true, {0, 0}, TFrom::Grid, false, {-1, -1}},
        {"also backwards", true, {4, 1}, TFrom::Grid, true, {-1, -1}},
    };
    for (const auto& c : cases) {
        auto* grid = makeGrid(c.ValuesOnly);
        TWindow w(grid);
        grid->setFocus();
        grid->setCurrentCell(c.Start.y(), c.Start.x());
        QWidget* from = grid;
        if (c.From == TFrom::Editor) {
            QTest::keyClick(grid, Qt::Key_F2);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(editor && grid->isAncestorOf(editor)) << c.Case;
            editor->setText(QStringLiteral("neu"));
            from = editor;
        }
        QTest::keyClick(from, c.Back ? Qt::Key_Backtab : Qt::Key_Tab, c.Back ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        if (c.To.x() < 0) {
            EXPECT_EQ(QApplication::focusWidget(), c.Back ? static_cast<QWidget*>(w.Before) : w.After) << c.Case;
        } else {
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus == grid || grid->isAncestorOf(focus)) << c.Case << ": the grid was left";
            EXPECT_EQ(QPoint(grid->currentColumn(), grid->currentRow()), c.To) << c.Case;
        }
        if (c.From == TFrom::Editor) {
            EXPECT_EQ(grid->item(c.Start.y(), c.Start.x())->text(), QStringLiteral("neu")) << c.Case << ": the typed text is lost";
        }
    }
}

// From an open editor Tab opens the editor of the next cell that takes typing, as a grid does.
TEST(GridKeys, TabFromAnEditorOpensTheNextTypedCellsEditor)
{
    auto* table = static_cast<QTableWidget*>(Table());
    table->item(0, 1)->setFlags(table->item(0, 1)->flags() & ~Qt::ItemIsEditable);
    TWindow w(table);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_F2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_EQ(QPoint(table->currentColumn(), table->currentRow()), QPoint(0, 1));
    EXPECT_TRUE(qobject_cast<QLineEdit*>(focus) && table->isAncestorOf(focus)) << "no editor opened on the cell reached";
}

// What holds a view (a tab page): the keys that reach it.
struct THolder : QWidget {
    QList<int> Keys;
    void keyPressEvent(QKeyEvent* event) override
    {
        Keys << event->key();
        event->accept();
    }
};

// Ctrl+PageDown and Ctrl+PageUp reach what holds the view (which turns its tabs with them), from the
// view and from an open cell editor, whose text is handed in first; the view does not page.
TEST(GridKeys, CtrlPageDownAndUpGoToWhatHoldsTheViewAlsoFromAnEditor)
{
    const struct {
        const char* Name;
        std::function<QAbstractItemView*()> Make;
        bool Editor;
    } cases[] = {{"table", Table, false}, {"list", List, false}, {"tree", Tree, false}, {"table's editor", Table, true}};
    controls::InstallItemViewLeaveKeys();
    for (const auto& c : cases) {
        THolder holder;
        auto* layout = new QVBoxLayout(&holder);
        QAbstractItemView* view = c.Make();
        layout->addWidget(view);
        holder.show();
        QApplication::setActiveWindow(&holder);
        for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
            view->setFocus();
            const QModelIndex current = view->currentIndex();
            QWidget* at = view;
            if (c.Editor) {
                QTest::keyClick(view, Qt::Key_F2);
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                ASSERT_TRUE(editor && view->isAncestorOf(editor)) << c.Name;
                editor->setText(QStringLiteral("neu") + QString::number(key));
                at = editor;
            }
            holder.Keys.clear();
            QTest::keyClick(at, key, Qt::ControlModifier);
            QApplication::processEvents();
            EXPECT_TRUE(holder.Keys.contains(key)) << c.Name << (key == Qt::Key_PageDown ? ": Ctrl+PageDown" : ": Ctrl+PageUp");
            EXPECT_EQ(view->currentIndex(), current) << c.Name << ": the view paged";
            if (c.Editor) {
                EXPECT_EQ(static_cast<QTableWidget*>(view)->item(0, 0)->text(), QStringLiteral("neu") + QString::number(key)) << c.Name;
            }
        }
    }
}

TEST(GridKeys, ADropDownsListIsLeftAlone)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QComboBox;
    box->addItems({QStringLiteral("a"), QStringLiteral("b")});
    layout->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(controls::ItemViewOf(box->view()), nullptr);
    EXPECT_EQ(controls::ItemViewOf(box), nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_FALSE(controls::LeaveItemViewByKey(box->view(), key));
}

} // namespace

namespace {

// Typing on a cell that takes no input is told below the grid with the column's name (without its
// unit row) and changes nothing; on a cell that takes input it is typed as ever.
TEST(GridKeys, TypingOnACellThatTakesNoInputIsTold)
{
    auto* table = new QTableWidget(1, 2);
    table->setHorizontalHeaderLabels({QStringLiteral("Bezeichnung"), QStringLiteral("Kvs\n[m³/h]")});
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("WMZ")));
    auto* kvs = new QTableWidgetItem(QStringLiteral("1,5"));
    kvs->setFlags(kvs->flags() & ~Qt::ItemIsEditable);
    table->setItem(0, 1, kvs);
    TWindow w(table);
    const struct {
        int Column;
        const char* Told; // "" where the key is typed
    } cases[] = {{1, "„Kvs“ wird berechnet oder nur angezeigt"}, {0, ""}};
    for (const auto& c : cases) {
        table->setFocus();
        table->setCurrentCell(0, c.Column);
        QTest::keyClicks(table, QStringLiteral("0,8"));
        QLabel* hint = environment::ShownFieldHint(table);
        if (*c.Told) {
            ASSERT_NE(hint, nullptr) << "nothing said";
            EXPECT_TRUE(hint->text().contains(QString::fromUtf8(c.Told))) << hint->text().toStdString();
            EXPECT_EQ(kvs->text(), QStringLiteral("1,5"));
            EXPECT_EQ(table->currentColumn(), 1);
            hint->hide();
        } else {
            EXPECT_TRUE(hint == nullptr || !hint->isVisible()) << hint->text().toStdString();
            EXPECT_NE(QApplication::focusWidget(), table) << "no editor opened";
        }
    }
}

} // namespace

namespace {

// How many of Widget's pixels (offscreen, as the user sees them) have the colour Colour.
int PixelsOf(QWidget* widget, const QColor& colour)
{
    const QImage image = widget->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y).rgb() == colour.rgb();
    return n;
}

// A cell editor that takes the focus shows it, empty or not: framed in the selection's colour and
// filled in its tint, never as white as the cells around it with nothing but a caret. The tint stays
// off the grid's own cells.
TEST(GridKeys, AnEmptyCellEditorShowsItHasTheFocus)
{
    auto* table = new QTableWidget(1, 2);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("4,2")));
    table->setItem(0, 1, new QTableWidgetItem(QString()));
    TWindow w(table);
    for (const QString& text : {QString(), QStringLiteral("4,2")}) {
        table->setFocus();
        table->setCurrentCell(0, text.isEmpty() ? 1 : 0);
        QTest::keyClick(table, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(editor && table->isAncestorOf(editor));
        EXPECT_EQ(editor->text(), text);
        const QColor white = table->palette().color(QPalette::Base);
        const int area = editor->width() * editor->height();
        EXPECT_LT(PixelsOf(editor, white), area / 10) << "an editor as plain as its cell";
        EXPECT_GT(PixelsOf(editor, controls::CellEditorFill(table->palette())), area / 3);
        // Framed in the selection's colour, which stands out from the white cells around it.
        const QColor frame = table->palette().color(QPalette::Active, QPalette::Highlight);
        EXPECT_GE(PixelsOf(editor, frame), 2 * (editor->width() + editor->height()));
        QTest::keyClick(editor, Qt::Key_Escape);
    }
    EXPECT_EQ(PixelsOf(table->viewport(), controls::CellEditorFill(table->palette())), 0);
}

// The keys as a keyboard sends them: each to the widget that has the focus then (the grid, then the
// editor the first key opened).
void TypeAtTheFocus(const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

QPoint CellCentre(QTableWidget* table, int row, int column)
{
    return table->visualRect(table->model()->index(row, column)).center();
}

// A click on the cell that is current waits the double-click time before it opens the editor; keys
// typed at once after it land in the cell whole, as on any other cell, in a grid that edits on
// every trigger (the program's grids) as in one that edits on a key only.
TEST(GridKeys, TypingRightAfterAClickOnTheCurrentCellLandsWhole)
{
    const struct {
        const char* Case;
        QAbstractItemView::EditTriggers Triggers;
    } cases[] = {{"every trigger", QAbstractItemView::AllEditTriggers},
                 {"click on a selected cell and keys", QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed},
                 {"keys only", QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        auto* table = static_cast<QTableWidget*>(Table());
        TWindow w(table);
        table->setFocus();
        table->setCurrentCell(0, 1);
        table->setEditTriggers(c.Triggers);
        ASSERT_TRUE(table->selectionModel()->isSelected(table->currentIndex()));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 0, 1));
        TypeAtTheFocus(QStringLiteral("12,5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("12,5"));
        EXPECT_EQ(table->indexWidget(table->currentIndex()), nullptr) << "an editor opened again after Enter";
    }
}

// Without a key, the click on the current cell still opens its editor once the double-click time is
// up (made nought here, so that no clock runs), with the cell's text; a click that made the cell
// current, or one followed by a key that moved away, opens none.
TEST(GridKeys, AClickOnTheCurrentCellStillOpensItsEditorAfterTheDoubleClickTime)
{
    const int interval = QApplication::doubleClickInterval();
    QApplication::setDoubleClickInterval(0);
    auto* table = static_cast<QTableWidget*>(Table());
    table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    TWindow w(table);
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 0, 0));
    QApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    EXPECT_TRUE(editor && table->isAncestorOf(editor)) << "the click opened no editor";
    if (editor) {
        EXPECT_EQ(editor->text(), QStringLiteral("x"));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // A click that makes another cell current is no click on the current cell.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 1, 1));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->indexWidget(table->currentIndex()), nullptr);
    // A click on it, then a move by key before the time is up.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, CellCentre(table, 1, 1));
    QTest::keyClick(table, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentRow(), 0);
    QApplication::setDoubleClickInterval(interval);
}

} // namespace
