// A list as a cell editor hands in only what the user chose or typed: arriving in the cell, Tab and
// Shift+Tab leave the cell's value (or its emptiness) as it was; an arrow key or a letter chooses.

#include "ChoiceCell.h"
#include "GridKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The default editor data: a list shows its first entry for a value it does not hold.
class TThreeEntries : public controls::TListCellDelegate {
public:
    using controls::TListCellDelegate::TListCellDelegate;

protected:
    void FillList(QComboBox* list, const QModelIndex&) const override
    {
        list->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    }
};

struct TCase {
    const char* What;
    QString Stored;
    QList<Qt::Key> Keys; // typed into the list that opened on arrival, before Tab
    QString Expected;
};

TEST(ListCells, OnlyAChoiceOfTheUserIsHandedIn)
{
    const TCase cases[] = {
        {"empty cell passed", QString(), {}, QString()},
        {"filled cell passed", QStringLiteral("b"), {}, QStringLiteral("b")},
        {"cell with a value not in the list passed", QStringLiteral("x"), {}, QStringLiteral("x")},
        {"Down in an empty cell", QString(), {Qt::Key_Down}, QStringLiteral("b")},
        {"Down in a filled cell", QStringLiteral("b"), {Qt::Key_Down}, QStringLiteral("c")},
        {"a letter", QString(), {Qt::Key_C}, QStringLiteral("c")},
    };
    controls::InstallItemViewLeaveKeys();
    for (const TCase& c : cases) {
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.What) + (forward ? ", Tab" : ", Shift+Tab"));
            QWidget window;
            auto* layout = new QVBoxLayout(&window);
            auto* grid = new QTableWidget(1, 3);
            layout->addWidget(grid);
            grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
            grid->setItemDelegateForColumn(1, new TThreeEntries(grid));
            for (int column = 0; column < 3; ++column)
                grid->setItem(0, column, new QTableWidgetItem(column == 1 ? c.Stored : QStringLiteral("t")));
            window.show();
            QApplication::setActiveWindow(&window);
            grid->setFocus(Qt::MouseFocusReason);
            QSignalSpy changed(grid, &QTableWidget::cellChanged);
            grid->setCurrentCell(0, 1); // the list opens on arrival
            QApplication::processEvents();
            auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
            ASSERT_NE(list, nullptr) << "no list opened on arrival";
            for (const Qt::Key key : c.Keys) {
                QTest::keyClick(list, key);
                QApplication::processEvents();
            }
            if (forward)
                QTest::keyClick(list, Qt::Key_Tab);
            else
                QTest::keyClick(list, Qt::Key_Backtab, Qt::ShiftModifier);
            QApplication::processEvents();
            EXPECT_EQ(grid->currentColumn(), forward ? 2 : 0) << "Tab did not go on";
            EXPECT_EQ(grid->item(0, 1)->text(), c.Expected);
            if (c.Keys.isEmpty()) {
                EXPECT_EQ(changed.count(), 0) << "a passed cell was written";
            }
        }
    }
}

// Showing the cell's value in the list is no choice of the user; a key or typing is.
TEST(ListCells, ShowingTheValueIsNoChoice)
{
    QComboBox list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b")});
    controls::TrackUserChoice(&list);
    controls::ShowInList(&list, [&] { list.setCurrentIndex(1); });
    EXPECT_FALSE(controls::UserChose(&list));
    list.show();
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_TRUE(controls::UserChose(&list));
    EXPECT_EQ(list.currentText(), QStringLiteral("a"));

    QComboBox typed;
    typed.setEditable(true);
    controls::TrackUserChoice(&typed);
    controls::ShowInList(&typed, [&] { typed.setCurrentText(QStringLiteral("x")); });
    EXPECT_FALSE(controls::UserChose(&typed));
    typed.show();
    QTest::keyClicks(typed.lineEdit(), QStringLiteral("y"));
    EXPECT_TRUE(controls::UserChose(&typed));
}

} // namespace
