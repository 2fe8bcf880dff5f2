// The window of the whole program walked by the keyboard: Ctrl+Tab and Ctrl+Shift+Tab tried in every
// grid, list and tree a page and its sub-pages show; what kept the focus is noted.
#pragma once

#include "ProgramTestSupport.h"

#include <QAbstractItemView>
#include <QTabBar>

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

    // Every view of the shown page and of each of its sub-pages.
    void SweepPage(QWidget* page, const QString& where)
    {
        if (!page)
            return;
        for (QAbstractItemView* view : ShownViews())
            LeaveByKeys(view, where);
        for (QTabBar* bar : page->findChildren<QTabBar*>()) {
            if (!bar->isVisible() || bar == Form->MainPageControl()->TabBar())
                continue;
            const int first = bar->currentIndex();
            for (int i = 0; i < bar->count(); ++i) {
                if (!bar->isTabVisible(i) || !bar->isTabEnabled(i))
                    continue;
                ClickTab(bar, i);
                for (QAbstractItemView* view : ShownViews())
                    LeaveByKeys(view, where + QLatin1Char(':') + bar->tabText(i));
            }
            if (first >= 0 && bar->isTabVisible(first) && bar->isTabEnabled(first))
                ClickTab(bar, first);
        }
    }

    QStringList Reached;
    QStringList Kept;
};

} // namespace programtest
