// The window of the whole program walked by the keyboard: Ctrl+Tab and Ctrl+Shift+Tab tried in every
// grid, list and tree a page and its sub-pages show; what kept the focus is noted.
#pragma once

#include "ProgramTestSupport.h"

#include "modSanierung.h"
#include "modVirProject.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

#include <iostream>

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
                // A wizard's bar may not turn by a click: its pages are turned as its buttons do.
                if (bar->currentIndex() != i) {
                    bar->setCurrentIndex(i);
                    QApplication::processEvents();
                }
                for (QAbstractItemView* view : ShownViews())
                    LeaveByKeys(view, where + QLatin1Char(':') + bar->tabText(i));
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
                for (QAbstractItemView* view : ShownViews())
                    LeaveByKeys(view, where + QLatin1Char(':') + pages->widget(i)->objectName());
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

    QStringList Reached;
    QStringList Kept;
};

} // namespace programtest
