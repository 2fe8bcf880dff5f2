/*
 * Log windows attach themselves to the shared log by being constructed, and the tests follow that
 * link through writing, clearing, destruction and closing by key. The log outlives every window
 * here, so it must drop its pointer when the window goes.
 */
#include "FormLog.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using environment::Log;
using environment::TLogWindow;

namespace {

TEST(LogWindow, EchoesEveryLogLineUntilItIsClearedOrGone)
{
    {
        TLogWindow window;
        EXPECT_EQ(Log().LogWindow(), &window);
        Log().Add(QStringLiteral("erste Zeile"));
        Log().Add(QStringLiteral("zweite Zeile"));
        const QStringList lines = window.Memo1->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 2);
        // Only the end is compared, as the log puts text of its own before the message.
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral(": erste Zeile")));
        EXPECT_TRUE(lines[1].endsWith(QStringLiteral(": zweite Zeile")));

        window.findChild<QToolButton*>(QStringLiteral("ToolButton1"))->click();
        EXPECT_TRUE(window.Memo1->toPlainText().isEmpty());
    }
    // The closed window is no longer written to.
    EXPECT_EQ(Log().LogWindow(), nullptr);
    Log().Add(QStringLiteral("ohne Fenster"));
}

TEST(LogWindow, ADestroyedWindowLeavesALaterOneAttached)
{
    auto first = std::make_unique<TLogWindow>();
    TLogWindow second;
    // Destroyed while the second is attached: its teardown may detach only itself, not whichever
    // window the log now holds.
    first.reset();
    EXPECT_EQ(Log().LogWindow(), &second);
}

TEST(LogWindow, EscClosesItAsItClosesADialog)
{
    TLogWindow window;
    window.show();
    window.Memo1->setFocus();
    QTest::keyClick(window.Memo1, Qt::Key_A); // a key the read-only memo ignores does not close it
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(window.Memo1, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

} // namespace
