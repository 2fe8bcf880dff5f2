// Plays a hurried user in a modal dialog the program opens: moves the highlight, then presses one key.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace programtest {

// Runs Open while a timer plays the user in the dialog once it shows: the highlight moves to
// another entry (Down in its list or grid, Right among its buttons), then Key. Names the dialog met.
inline bool PlayDialog(const std::function<bool()>& open, Qt::Key key, QString* met)
{
    QTimer player;
    bool played = false;
    // The guard below belongs to this play only: a dialog the program shows again (the same object)
    // in the next play is not closed by it while that play has not yet pressed its key.
    const auto playing = std::make_shared<bool>(true);
    QObject::connect(&player, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || played)
            return;
        played = true;
        *met = dialog->objectName() + QLatin1Char(' ') + dialog->metaObject()->className();
        QApplication::setActiveWindow(dialog);
        QAbstractItemView* list = nullptr;
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            if (!list && view->isVisible() && view->window() == dialog && view->model() && view->model()->rowCount() > 1)
                list = view;
        if (list) {
            // Ctrl+Tab leaves the dialog's list too; the user comes back and moves the highlight.
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
            if (QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget()))
                *met += QStringLiteral(" [Ctrl+Tab stayed in ") + list->objectName() + QLatin1Char(']');
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Down);
        } else if (QWidget* focused = QApplication::focusWidget()) {
            QTest::keyClick(focused, Qt::Key_Right);
        }
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QTest::keyClick(target, key);
        // A dialog that stays open would hold the test: it is closed and the test fails on its answer.
        QTimer::singleShot(200, dialog, [dialog, playing] {
            if (*playing && dialog->isVisible())
                dialog->close();
        });
    });
    player.start(10);
    const bool took = open();
    *playing = false;
    return took;
}

} // namespace programtest
