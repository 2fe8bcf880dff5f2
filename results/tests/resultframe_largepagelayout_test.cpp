// The result frame with a large page: laid out in slices while the window goes on.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFrameLargePageLayout : public TResultFrameFixture {};

// The browser lays a shown page out in short slices with events between them (its own steps grow to
// a second and more on a page of thousands of table rows), and the scroll range ends as the page's.
TEST_F(ResultFrameLargePageLayout, ALargePageIsLaidOutWhileTheWindowGoesOn)
{
    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();
    const THtmlReport report = LargePage();
    [[maybe_unused]] const qint64 bound = StallBound(report, *frame.htmlHeizLast);
    frame.LoadHtml(frame.htmlHeizLast, &report);
    TStallProbe probe;
    QTextBrowser* browser = frame.htmlHeizLast;
    // Until the page is read and laid out to its end; the document's size is not asked meanwhile,
    // as that lays out all that is left at once.
    WaitUntilSettled(frame);
    [[maybe_unused]] const qint64 longest = probe.Stop();
#ifndef VR_SANITIZE // the sanitizers slow the slices and the events between them unevenly
    EXPECT_LT(longest, bound) << "longest stretch without events, ms";
#endif
    ExpectScrollRangeOfThePage(*browser);
}

} // namespace
