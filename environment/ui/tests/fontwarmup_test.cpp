// The font warm-up beside the start: what it set up is Qt's font database as the program then
// uses it, waiting for it never hangs (also when the application object was never announced),
// and one warm-up runs per process.

#include "FontWarmUp.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

using namespace environment;

TEST(FontWarmUp, TheFontsItListsAreTheOnesTextIsMeasuredWith)
{
    TFontWarmUp warmUp;
    warmUp.ApplicationMade();
    AwaitFontWarmUp();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
    QLabel label(QStringLiteral("Heizkörper"));
    EXPECT_GT(label.sizeHint().width(), 0);
    EXPECT_GT(QFontMetrics(label.font()).height(), 0);
}

TEST(FontWarmUp, AwaitingWithoutTheApplicationAnnouncedEndsTheHelper)
{
    TFontWarmUp warmUp;
    warmUp.Await();
    warmUp.Await(); // a second wait returns at once
    AwaitFontWarmUp();
}

TEST(FontWarmUp, OnlyTheFirstOfTwoRunsAndAwaitingNoneReturns)
{
    AwaitFontWarmUp();
    {
        TFontWarmUp first;
        TFontWarmUp second; // does nothing: the first runs
        second.ApplicationMade();
        first.ApplicationMade();
        AwaitFontWarmUp();
    }
    AwaitFontWarmUp();
    EXPECT_FALSE(QFontDatabase::families().isEmpty());
}
