// The hurried user in the print engine's dialogs: plays Enter or Esc in a dialog the engine runs and
// notes what it reached and what a key left open. Shared by the key sweeps of the print library.
#pragma once

#include "PrintTestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace printtest {

class KeySweepPrint : public TPrintTest {
public:
    QByteArray IniBytes() const
    {
        QFile file(DruckIni());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Druck.ini without the preview window's place, which every close keeps as a window's place is kept.
    QString IniWithoutWindowPlace() const
    {
        QStringList kept;
        bool place = false;
        for (const QString& line : QString::fromUtf8(IniBytes()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('[')))
                place = line == QLatin1String("[Druckvorschau]");
            if (!place)
                kept << line;
        }
        return kept.join(QLatin1Char('\n'));
    }

    // Plays the user in a dialog the engine runs: the focus passes over its buttons, the highlight
    // moves (Down in its list, Right among its buttons), then Key. Answers what the dialog ended
    // with; a dialog the key left open is noted and closed.
    int Play(QDialog& dialog, Qt::Key key, bool moveFirst)
    {
        Met << dialog.objectName() + QLatin1Char(' ') + dialog.metaObject()->className();
        dialog.show();
        dialog.activateWindow();
        QApplication::setActiveWindow(&dialog);
        // The focus passes over every button as the user tabs round the dialog, then comes back.
        const QPointer<QWidget> start = QApplication::focusWidget();
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
                button->setFocus(Qt::TabFocusReason);
        if (start)
            start->setFocus(Qt::TabFocusReason);
        QAbstractItemView* list = nullptr;
        for (QAbstractItemView* view : dialog.findChildren<QAbstractItemView*>())
            if (!list && view->isVisible() && view->model() && view->model()->rowCount() > 1)
                list = view;
        if (list) {
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_Down);
        } else if (QWidget* focused = QApplication::focusWidget(); moveFirst && focused && dialog.isAncestorOf(focused)) {
            QTest::keyClick(focused, Qt::Key_Right);
        }
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused && dialog.isAncestorOf(focused) ? focused : &dialog, key);
        QApplication::processEvents();
        if (dialog.isVisible()) {
            StayedOpen << Met.last();
            dialog.reject();
            return -1;
        }
        return dialog.result();
    }

    QStringList Met;
    QStringList StayedOpen;
};

} // namespace printtest
