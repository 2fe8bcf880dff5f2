// The window of the whole program walked by the keyboard: Ctrl+Tab and Ctrl+Shift+Tab, Shift+F10 and
// the menu key tried in every grid, list and tree a page and its sub-pages show, the arrow keys on
// every tab bar, Ctrl+PageDown in every view of a page; what kept the focus, a menu away from its
// item, a hidden tab shown and a tab that did not turn are noted.
#pragma once

#include "ProgramTestSupport.h"

#include "GridKeys.h"
#include "modSanierung.h"
#include "modVirProject.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>

#include <iostream>
#include <utility>

namespace programtest {

class TKeySweepFixture : public TProgramFixture {
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    }

    static QWidget* Focused() { return QApplication::focusWidget(); }

    // The grids, lists and trees of the window the user can reach with Tab now.
    QList<QAbstractItemView*> ShownViews() const
    {
        QList<QAbstractItemView*> views;
        for (QAbstractItemView* view : Form->findChildren<QAbstractItemView*>())
            if (view->window() == Form.get() && view->isVisible() && view->isEnabled()
                && (view->focusPolicy() & Qt::TabFocus))
                views << view;
        return views;
    }

    // Ctrl+Tab and Ctrl+Shift+Tab each take the focus out of the view; a view that keeps it is named.
    void LeaveByKeys(QAbstractItemView* view, const QString& where)
    {
        const QString name = where + QLatin1Char('/') + view->objectName() + QLatin1Char(' ') + view->metaObject()->className();
        if (Reached.contains(name))
            return;
        Reached << name;
        for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            view->setFocus(Qt::MouseFocusReason);
            if (!view->hasFocus()) {
                Kept << name + QStringLiteral(": takes no focus");
                continue;
            }
            QTest::keyClick(Focused(), Qt::Key_Tab, keys);
            QApplication::processEvents();
            QWidget* now = Focused();
            if (!now || now == view || view->isAncestorOf(now))
                Kept << name + (keys & Qt::ShiftModifier ? QStringLiteral(": Ctrl+Shift+Tab") : QStringLiteral(": Ctrl+Tab"));
        }
    }

    // Shift+F10 and the menu key on a view open its menu (where it has one) beside its current item,
    // never elsewhere; a menu that opens away from the item is named.
    void MenuByKeys(QAbstractItemView* view, const QString& where)
    {
        const QString name = where + QLatin1Char('/') + view->objectName() + QLatin1Char(' ') + view->metaObject()->className();
        if (MenuTried.contains(name))
            return;
        MenuTried << name;
        if (!view->currentIndex().isValid() && view->model() && view->model()->rowCount() > 0)
            view->setCurrentIndex(view->model()->index(0, 0));
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                             std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
            view->setFocus(Qt::MouseFocusReason);
            QRect item = view->visualRect(view->currentIndex());
            bool opened = false;
            QPoint at;
            QTimer::singleShot(0, view, [&opened, &at] { // inside the shown menu's own loop
                if (QWidget* popup = QApplication::activePopupWidget()) {
                    opened = true;
                    at = popup->pos();
                    popup->close();
                }
            });
            QTest::keyClick(Focused(), key, modifiers);
            QApplication::processEvents();
            // A closed menu leaves its window as the user would find it: active.
            view->window()->activateWindow();
            QApplication::setActiveWindow(view->window());
            if (!opened)
                continue;
            item = view->visualRect(view->currentIndex());
            const QRect onScreen = view->currentIndex().isValid()
                                       ? QRect(view->viewport()->mapToGlobal(item.topLeft()), item.size())
                                       : QRect(view->viewport()->mapToGlobal(QPoint()), QSize(1, 1));
            if (!onScreen.adjusted(-1, -1, 1, 1).contains(at))
                MenuAway << name + (key == Qt::Key_Menu ? QStringLiteral(": the menu key") : QStringLiteral(": Shift+F10"));
            else if (!MenuOpened.contains(name))
                MenuOpened << name;
        }
    }

    // Ctrl+PageDown in a view of a page turns a tab (a sub-page's or the window's), as from any
    // other control, also with the view's own paging keys; a view that keeps it is named. The tabs
    // are put back after.
    void TurnByKeys(QAbstractItemView* view, const QString& where)
    {
        const QString name = where + QLatin1Char('/') + view->objectName() + QLatin1Char(' ') + view->metaObject()->className();
        if (TurnTried.contains(name) || !Form->MainPageControl()->isAncestorOf(view))
            return;
        TurnTried << name;
        // The window's page (its bar drops a hidden page's tab once another is shown) and the sub-pages.
        mainwindow::TTabSheet* page = Form->MainPageControl()->ActivePage();
        QTabBar* windowTabs = Form->MainPageControl()->TabBar();
        QList<std::pair<QTabBar*, int>> before;
        for (QTabBar* bar : Form->findChildren<QTabBar*>())
            if (bar->isVisible() && bar != windowTabs)
                before.append({bar, bar->currentIndex()});
        view->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(Focused(), Qt::Key_PageDown, Qt::ControlModifier);
        QApplication::processEvents();
        bool turned = Form->MainPageControl()->ActivePage() != page;
        if (turned) {
            Form->SetActiveTab(page);
            QApplication::processEvents();
        }
        for (const auto& [bar, index] : before)
            if (bar->currentIndex() != index) {
                turned = true;
                if (bar->isVisible())
                    ClickTab(bar, index);
            }
        if (!turned)
            NotTurned << name;
    }

    // The arrow keys on a tab bar never show a hidden tab's page: from every shown tab, Right and
    // Left land on a shown one.
    void ArrowsOnTabBar(QTabBar* bar, const QString& where)
    {
        const QString name = where + QLatin1Char('/') + bar->objectName();
        if (BarsTried.contains(name))
            return;
        BarsTried << name;
        const int first = bar->currentIndex();
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
                bar->setCurrentIndex(i);
                QTest::keyClick(bar, key);
                QApplication::processEvents();
                if (!bar->isTabVisible(bar->currentIndex()))
                    HiddenShown << name + QStringLiteral(": ") + (key == Qt::Key_Right ? QStringLiteral("Right") : QStringLiteral("Left")) +
                                       QStringLiteral(" from \"") + bar->tabText(i) + QStringLiteral("\" showed a hidden tab");
            }
        }
        bar->setCurrentIndex(first);
        QApplication::processEvents();
    }

    // Tab from a grid's first cell on, to past its last: every stop is a cell that takes input, and Tab
    // leaves the grid at last (a grid with its own rule, the element grid, has its own tests). An
    // editor that opens on the way is closed with Esc, which writes nothing.
    void TabThroughCells(QAbstractItemView* view, const QString& where)
    {
        auto* grid = qobject_cast<QTableView*>(view);
        const QString name = where + QLatin1Char('/') + view->objectName();
        if (!grid || !grid->model() || grid->model()->rowCount() == 0 || grid->property(controls::OwnTabRuleProperty).toBool() ||
            CellsTried.contains(name))
            return;
        CellsTried << name;
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        const int cells = grid->model()->rowCount() * grid->model()->columnCount();
        bool left = false;
        for (int i = 0; i <= cells && !left; ++i) {
            QTest::keyClick(Focused(), Qt::Key_Tab);
            QApplication::processEvents();
            QWidget* now = Focused();
            left = !now || (now != grid && !grid->isAncestorOf(now));
            if (left)
                break;
            if (!controls::CellTakesInput(*grid, grid->currentIndex()))
                NoInputStops << QStringLiteral("%1: row %2, column %3").arg(name).arg(grid->currentIndex().row()).arg(grid->currentIndex().column());
            if (now != grid) {
                QTest::keyClick(now, Qt::Key_Escape);
                QApplication::processEvents();
            }
        }
        if (!left)
            NotLeftByTab << name;
    }

    // Every view of the shown page and of each of its sub-pages.
    void SweepPage(QWidget* page, const QString& where)
    {
        if (!page)
            return;
        for (QAbstractItemView* view : ShownViews()) {
            LeaveByKeys(view, where);
            MenuByKeys(view, where);
            TurnByKeys(view, where);
            TabThroughCells(view, where);
        }
        for (QTabBar* bar : page->findChildren<QTabBar*>())
            if (bar->isVisible())
                ArrowsOnTabBar(bar, where);
        VisitSubPages(page, [&](const QString& sub) {
            for (QAbstractItemView* view : ShownViews()) {
                LeaveByKeys(view, where + QLatin1Char(':') + sub);
                TurnByKeys(view, where + QLatin1Char(':') + sub);
                TabThroughCells(view, where + QLatin1Char(':') + sub);
            }
        });
    }

    // Shows each sub-page of the page in turn, Visit named by its tab (or, without a visible tab
    // bar, its page's name), then the sub-page shown before; tabs that are disabled too, when asked.
    void VisitSubPages(QWidget* page, const std::function<void(const QString&)>& visit, bool disabledToo = false)
    {
        for (QTabBar* bar : page->findChildren<QTabBar*>()) {
            if (!bar->isVisible() || bar == Form->MainPageControl()->TabBar())
                continue;
            const int first = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i) || (!bar->isTabEnabled(i) && !disabledToo))
                    continue;
                ClickTab(bar, i);
                // A wizard's bar may not turn by a click: its pages are turned as its buttons do.
                if (bar->currentIndex() != i) {
                    bar->setCurrentIndex(i);
                    QApplication::processEvents();
                }
                visit(bar->tabText(i));
            }
            if (first >= 0 && bar->isTabVisible(first) && bar->isTabEnabled(first))
                ClickTab(bar, first);
        }
        // Pages without a visible tab bar (the assistant's, which its buttons step through).
        for (QTabWidget* pages : page->findChildren<QTabWidget*>()) {
            if (!pages->isVisible() || pages->tabBar()->isVisible())
                continue;
            const int first = pages->currentIndex();
            for (int i = 0; i < pages->count(); ++i) {
                pages->setCurrentIndex(i);
                QApplication::processEvents();
                visit(pages->widget(i)->objectName());
            }
            pages->setCurrentIndex(first);
            QApplication::processEvents();
        }
    }

    // Ends a sweep: prints what it reached; nothing kept the focus, and each named view was reached.
    void ExpectLeftAndReached(const QStringList& names)
    {
        std::cout << "[ sweep    ] " << Reached.size() << " grids, lists and trees left by Ctrl+Tab and Ctrl+Shift+Tab:\n  "
                  << Reached.join(QStringLiteral("\n  ")).toStdString() << std::endl;
        EXPECT_TRUE(Kept.isEmpty()) << Kept.join(QLatin1Char('\n')).toStdString();
        ExpectMenusAndTabBars();
        for (const QString& name : names) {
            bool found = false;
            for (const QString& r : Reached)
                found = found || r.contains(QLatin1Char('/') + name + QLatin1Char(' '));
            EXPECT_TRUE(found) << name.toStdString() << " was not reached";
        }
    }

    // A renovation variant of the example house's first building with its presets, as the
    // assistant makes it, and the assistant started on it (the renovation tab); the variant.
    calc::TModelVirBuilding* StartAssistantOnVariant()
    {
        calc::TModelVirBuilding* variant = MakeVariant();
        if (!variant)
            return nullptr;
        Form->TreeFrame()->SelectObject(variant);
        if (QAction* assistant = Form->Command(QStringLiteral("acSanierung")))
            assistant->trigger();
        QApplication::processEvents();
        return Form->MainPageControl()->ActivePage() == Form->TabSan ? variant : nullptr;
    }

    // The circuit page of the first circuit whose pump takes an own curve ("Benutzerdefiniert"),
    // turned to that curve ("..."); null when there is none.
    QWidget* OwnCurvePage()
    {
        for (QTreeWidgetItem* node : Nodes()) {
            ClickNode(node);
            QWidget* page = Form->MainPageControl()->ActivePage();
            auto* own = page ? page->findChild<QRadioButton*>(QStringLiteral("cxRBBenutzerdefiniert")) : nullptr;
            if (!own)
                continue;
            own->click();
            QApplication::processEvents();
            auto* button = page->findChild<QPushButton*>(QStringLiteral("btnTabKennlinie"));
            if (button && button->isEnabled()) {
                button->click();
                QApplication::processEvents();
                return page;
            }
        }
        return nullptr;
    }

    // Prints where Shift+F10 and the menu key opened a menu and which tab bars the arrows were tried
    // on; no menu opened away from its item, no arrow showed a hidden tab.
    void ExpectMenusAndTabBars()
    {
        std::cout << "[ sweep    ] " << MenuOpened.size() << " of " << MenuTried.size()
                  << " grids, lists and trees opened their menu at the current item by Shift+F10 and the menu key:\n  "
                  << MenuOpened.join(QStringLiteral("\n  ")).toStdString() << "\n[ sweep    ] arrow keys tried on "
                  << BarsTried.size() << " tab bars:\n  " << BarsTried.join(QStringLiteral("\n  ")).toStdString() << std::endl;
        std::cout << "[ sweep    ] Ctrl+PageDown turned a tab from " << TurnTried.size() - NotTurned.size() << " of "
                  << TurnTried.size() << " grids, lists and trees of the pages:\n  " << TurnTried.join(QStringLiteral("\n  ")).toStdString()
                  << std::endl;
        EXPECT_TRUE(NotTurned.isEmpty()) << "Ctrl+PageDown turned no tab from:\n" << NotTurned.join(QLatin1Char('\n')).toStdString();
        std::cout << "[ sweep    ] Tab through the cells of " << CellsTried.size() << " grids:\n  "
                  << CellsTried.join(QStringLiteral("\n  ")).toStdString() << std::endl;
        EXPECT_TRUE(NoInputStops.isEmpty()) << "Tab stopped on a cell that takes no input:\n" << NoInputStops.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(NotLeftByTab.isEmpty()) << "Tab past the last cell did not leave:\n" << NotLeftByTab.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(MenuAway.isEmpty()) << MenuAway.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(HiddenShown.isEmpty()) << HiddenShown.join(QLatin1Char('\n')).toStdString();
    }

    QStringList Reached;
    QStringList Kept;
    QStringList MenuTried, MenuOpened, MenuAway;
    QStringList BarsTried, HiddenShown;
    QStringList TurnTried, NotTurned;
    QStringList CellsTried, NoInputStops, NotLeftByTab;
};

} // namespace programtest
