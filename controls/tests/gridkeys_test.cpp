// Ctrl+Tab and Ctrl+Shift+Tab out of plain grids, lists and trees: from the view and from an open
// cell editor to the next or previous control; Tab still moves between a grid's cells; a drop-down's
// list is left alone.

#include "GridKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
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
