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
    QTextBrowser* browser = frame.htmlHeizLast;
    TLayoutPasses passes(*browser);
    frame.LoadHtml(frame.htmlHeizLast, &report);
    // Until the page is read and laid out to its end; the document's size is not asked meanwhile,
    // as that lays out all that is left at once.
    WaitUntilSettled(frame);
    EXPECT_LE(passes.Stop(), MostCharactersInAPass) << "characters laid out between two passes of the event loop";
    EXPECT_GT(passes.Passes(), 1);
    ExpectScrollRangeOfThePage(*browser);
}

} // namespace
