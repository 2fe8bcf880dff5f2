// Plays a hurried user in a modal dialog the program opens: moves the highlight, then presses one key.
#pragma once

#include "AccessKeys.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace programtest {

// Whether Key presses the focused Button. Its action is held back, so that the user's round goes
// on: the button (or its action) is checkable for the try with its signals blocked, and a press
// shows as the check that it turns; all is put back after.
inline bool PressedByKey(QAbstractButton* button, Qt::Key key)
{
    auto* tool = qobject_cast<QToolButton*>(button);
    QAction* action = tool ? tool->defaultAction() : nullptr;
    const QSignalBlocker holdButton(button);
    const QSignalBlocker holdAction(action);
    const bool checkable = action ? action->isCheckable() : button->isCheckable();
    const bool checked = action ? action->isChecked() : button->isChecked();
    const auto setCheckable = [&](bool on) { action ? action->setCheckable(on) : button->setCheckable(on); };
    const auto setChecked = [&](bool on) { action ? action->setChecked(on) : button->setChecked(on); };
    setCheckable(true);
    QTest::keyClick(button, key);
    const bool pressed = (action ? action->isChecked() : button->isChecked()) != checked;
    setChecked(checked);
    setCheckable(checkable);
    button->setDown(false);
    if (!button->hasFocus())
        button->setFocus(Qt::TabFocusReason);
    return pressed;
}

// The keys that press a focused button (a check box or radio button takes Space only, as everywhere)
// that leave Button unpressed: Return, Enter, Space, each named.
inline QStringList KeysThatDoNotPress(QAbstractButton* button)
{
    QStringList keys;
    if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
        return keys;
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        if (!PressedByKey(button, key))
            keys << QKeySequence(key).toString();
    return keys;
}

// Runs Open while a timer plays the user in the dialog once it shows: Prepare (what the user types
// first, when the dialog asks for it), the highlight moves to another entry (Down in its list or
// grid, Right among its buttons), then Key. Names the dialog met and the entry then highlighted.
inline bool PlayDialog(const std::function<bool()>& open, Qt::Key key, QString* met,
                       const std::function<void(QWidget*)>& prepare = {}, QString* highlighted = nullptr)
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
        // Ctrl+Tab and Ctrl+Shift+Tab leave every grid, list and tree the dialog shows; the focus
        // passes over every button; then the user is back where the dialog put them.
        const QPointer<QWidget> start = QApplication::focusWidget();
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || view->window() != dialog || !(view->focusPolicy() & Qt::TabFocus))
                continue;
            for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
                view->setFocus(Qt::TabFocusReason);
                QTest::keyClick(view, Qt::Key_Tab, keys);
                QWidget* now = QApplication::focusWidget();
                if (now == view || view->isAncestorOf(now))
                    *met += QStringLiteral(" [Ctrl+Tab stayed in ") + view->objectName() + QLatin1Char(']');
            }
        }
        // The focus passes over every button as the user tabs round the dialog, and Return, Enter
        // and Space each press the focused one; then the user comes back.
        int buttons = 0;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus) && button->window() == dialog) {
                button->setFocus(Qt::TabFocusReason);
                ++buttons;
                if (const QStringList keys = KeysThatDoNotPress(button); !keys.isEmpty() && dialog->isVisible())
                    *met += QStringLiteral(" [") + keys.join(QLatin1Char('/')) + QStringLiteral(" stayed unpressed on ") + button->objectName() +
                            QLatin1Char(']');
            }
        *met += QStringLiteral(" [%1 buttons pressed by key]").arg(buttons);
        // Every push button it shows opens by Alt and a letter of its own.
        QSet<QChar> letters;
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            const QString text = button->text();
            if (!button->isVisible() || button->window() != dialog || !std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }))
                continue;
            const QChar letter = environment::MarkedLetter(text);
            if (letter.isNull() || letters.contains(letter))
                ADD_FAILURE() << dialog->metaObject()->className() << ": the button \"" << text.toStdString() << "\" has no access key of its own";
            letters.insert(letter);
        }
        *met += QStringLiteral(" [%1 access keys]").arg(letters.size());
        if (start)
            start->setFocus(Qt::TabFocusReason);
        if (prepare)
            prepare(dialog);
        // The list the user is in (Prepare may have put them there), else the dialog's first, even of one row.
        const auto hasRows = [dialog](QAbstractItemView* view) {
            return view && view->isVisible() && view->window() == dialog && view->model() && view->model()->rowCount() > 0;
        };
        QAbstractItemView* list = qobject_cast<QAbstractItemView*>(QApplication::focusWidget());
        if (!hasRows(list))
            list = nullptr;
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            if (!list && hasRows(view))
                list = view;
        if (list) {
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Down);
            *met += QStringLiteral(" [in list ") + list->objectName() + QLatin1Char(']');
            if (highlighted)
                *highlighted = list->currentIndex().data().toString();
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
