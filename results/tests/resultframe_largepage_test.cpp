// The result frame with a large page: read beside the window, which goes on meanwhile.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFrameLargePage : public TResultFrameFixture {};

TEST_F(ResultFrameLargePage, ALargePageLoadsWhileTheWindowGoesOn)
{
    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();
    const THtmlReport report = LargePage();
    int ticks = 0;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start();
    frame.LoadHtml(frame.htmlHeizLast, &report);
    // The page is read beside the window: the browser gets it from the window's own event loop,
    // never inside the call.
    EXPECT_FALSE(frame.IsSettled());
    EXPECT_TRUE(frame.htmlHeizLast->toPlainText().isEmpty());
    EXPECT_EQ(ticks, 0);
    WaitUntilSettled(frame);
    timer.stop();
    EXPECT_GT(ticks, 0);
    EXPECT_TRUE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Raum %1-19").arg(LargePageTables - 1)));
    EXPECT_EQ(frame.htmlHeizLast->document()->defaultFont(), frame.htmlHeizLast->font());
}

} // namespace
