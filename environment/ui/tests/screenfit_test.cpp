// Every top-level window and dialog opens inside the screen's available area, whatever size it was
// given or stored and wherever it was placed: shown modeless or modal, with a parent or without.

#include "ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace environment;

namespace {

QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

TEST(ScreenFit, EveryWindowAndDialogOpensInsideTheScreen)
{
    FitEveryWindowIntoScreen();
    const QRect room = Available();
    QWidget owner;
    owner.setGeometry(room.left() + 20, room.top() + 20, 300, 200);
    owner.show();
    // What a form sets in its constructor or reads from a settings file: larger than the screen,
    // and placed reaching past its right and bottom edges.
    const QSize larger(room.width() + 400, room.height() + 150);
    const QPoint pastEdge(room.center());
    const struct {
        const char* Kind;
        std::function<std::unique_ptr<QWidget>()> Make;
        bool Modal;
        bool Placed;
    } cases[] = {
        {"dialog of a stored size", [] { return std::make_unique<QDialog>(); }, false, false},
        {"dialog placed past the edge", [] { return std::make_unique<QDialog>(); }, false, true},
        {"dialog with a parent", [&owner] { return std::make_unique<QDialog>(&owner); }, false, false},
        {"modal dialog", [&owner] { return std::make_unique<QDialog>(&owner); }, true, true},
        {"main window", [] { return std::make_unique<QMainWindow>(); }, false, true},
        {"plain window", [] { return std::make_unique<QWidget>(); }, false, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> window = c.Make();
        window->resize(larger);
        if (c.Placed)
            window->move(pastEdge);
        QRect seen;
        if (c.Modal) {
            auto* dialog = static_cast<QDialog*>(window.get());
            QTimer::singleShot(0, dialog, [dialog, &seen] {
                QTimer::singleShot(0, dialog, [dialog, &seen] {
                    seen = dialog->frameGeometry();
                    dialog->reject();
                });
            });
            dialog->exec();
        } else {
            window->show();
            QApplication::processEvents();
            seen = window->frameGeometry();
            window->hide();
        }
        EXPECT_TRUE(room.contains(seen)) << c.Kind << ": " << seen.x() << "," << seen.y() << " " << seen.width() << "x"
                                         << seen.height() << " screen " << room.width() << "x" << room.height();
    }
}

// A window that fits keeps the place and size it was given.
TEST(ScreenFit, AWindowThatFitsStaysAsItWas)
{
    FitEveryWindowIntoScreen();
    const QRect room = Available();
    QDialog dialog;
    const QRect given(room.left() + 30, room.top() + 40, room.width() / 2, room.height() / 2);
    dialog.setGeometry(given);
    dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(dialog.geometry(), given);
}
