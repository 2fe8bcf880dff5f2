// The page build's steps: the order a step's own steps take, what a stepped build leaves to the
// event loop, and its end after a failure.

#include "PageBuild.h"

#include "PrintTestSupport.h"
#include "StdDruck.h"
#include "frmMeldungI18N.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace print;

namespace {

class PageBuildTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FSlice = std::exchange(PageBuildSlice, 0); // one step per event
        FDelay = std::exchange(TFormStdDruck::PrintProgressDelay, 0); // the progress shows at once
    }
    void TearDown() override
    {
        RunEvents();
        PageBuildSlice = FSlice;
        TFormStdDruck::PrintProgressDelay = FDelay;
    }

    // Runs the event loop until no build runs; false when it still runs (bounded by turns, not time).
    static bool RunEvents()
    {
        for (int turn = 0; turn < 10000 && PageBuildRunning(); ++turn)
            QCoreApplication::processEvents();
        return !PageBuildRunning();
    }

    // first queues A and B; A queues A1 and A2, A1 queues A1a.
    std::function<void()> Tree()
    {
        return [this] {
            Order << QStringLiteral("first");
            PageBuildThen([this] {
                Order << QStringLiteral("A");
                PageBuildThen([this] {
                    Order << QStringLiteral("A1");
                    PageBuildThen([this] { Order << QStringLiteral("A1a"); });
                });
                PageBuildThen([this] { Order << QStringLiteral("A2"); });
            });
            PageBuildThen([this] { Order << QStringLiteral("B"); });
        };
    }

    environment::TRecordingMessageDialogs Dialogs;
    QStringList Order;
    QList<bool> Ends;
    int FSlice = 0;
    int FDelay = 0;
};

TEST_F(PageBuildTest, StepsRunInTheOrderOfTheCallsTheyWereMadeOf)
{
    const QStringList expected{"first", "A", "A1", "A1a", "A2", "B"};
    for (const bool stepped : {false, true}) {
        Order.clear();
        Ends.clear();
        ASSERT_TRUE(RunPageBuild(Tree(), [this](bool done) { Ends << done; }, stepped));
        // Stepped, one step per event: the call returns after the first.
        EXPECT_EQ(PageBuildRunning(), stepped);
        EXPECT_EQ(Order.size(), stepped ? 1 : 6);
        ASSERT_TRUE(RunEvents());
        EXPECT_EQ(Order, expected) << stepped;
        EXPECT_EQ(Ends, QList<bool>{true}) << stepped;
    }
}

TEST_F(PageBuildTest, ASecondBuildIsRefusedWhileOneRuns)
{
    ASSERT_TRUE(RunPageBuild(Tree(), [this](bool done) { Ends << done; }, true));
    bool secondRan = false;
    EXPECT_FALSE(RunPageBuild([&secondRan] { secondRan = true; }, [this](bool done) { Ends << done; }, true));
    ASSERT_TRUE(RunEvents());
    EXPECT_FALSE(secondRan);
    EXPECT_EQ(Ends, QList<bool>{true});
    // Once it ended, the next one runs.
    EXPECT_TRUE(RunPageBuild([&secondRan] { secondRan = true; }, [this](bool done) { Ends << done; }, true));
    EXPECT_TRUE(secondRan);
}

TEST_F(PageBuildTest, CancelAndFailureEndTheBuildWithoutTheStepsLeft)
{
    // Cancelled: the user clicks "Abbrechen" of the progress as soon as it shows; no step runs after.
    ASSERT_TRUE(RunPageBuild(
        [this] {
            for (int i = 0; i < 20; ++i)
                PageBuildThen([this, i] { Order << QString::number(i); });
        },
        [this](bool done) { Ends << done; }, true));
    qsizetype ranWhenCancelled = -1;
    for (int turn = 0; turn < 100 && PageBuildRunning() && ranWhenCancelled < 0; ++turn) {
        QCoreApplication::processEvents();
        if (printtest::ClickProgressCancel())
            ranWhenCancelled = Order.size();
    }
    ASSERT_GE(ranWhenCancelled, 1) << "the progress was not shown";
    ASSERT_TRUE(RunEvents());
    EXPECT_EQ(Order.size(), ranWhenCancelled);
    EXPECT_LT(Order.size(), 20);
    EXPECT_EQ(Ends, QList<bool>{false});
    // A cancel is the user's own and needs no word.
    EXPECT_TRUE(Dialogs.Requests.isEmpty());

    // Failed: the steps after the failing one do not run, and the user is told.
    Order.clear();
    Ends.clear();
    ASSERT_TRUE(RunPageBuild(
        [this] {
            Order << QStringLiteral("first");
            PageBuildThen([this] {
                Order << QStringLiteral("A");
                throw std::runtime_error("kaputt");
            });
            PageBuildThen([this] { Order << QStringLiteral("B"); });
        },
        [this](bool done) { Ends << done; }, true));
    ASSERT_TRUE(RunEvents());
    EXPECT_EQ(Order, (QStringList{"first", "A"}));
    EXPECT_EQ(Ends, QList<bool>{false});
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("kaputt")));
}

TEST_F(PageBuildTest, AFailureOfABuildAtOnceReachesTheCallerAfterItsEnd)
{
    EXPECT_THROW(RunPageBuild([] { PageBuildThen([] { throw std::runtime_error("kaputt"); }); },
                              [this](bool done) { Ends << done; }, false),
                 std::runtime_error);
    EXPECT_EQ(Ends, QList<bool>{false});
    EXPECT_FALSE(PageBuildRunning());
}

} // namespace
