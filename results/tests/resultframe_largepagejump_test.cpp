// The result frame with a large page: a jump to its end by the End key while it is laid out keeps
// the window going.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFrameLargePageJump : public TResultFrameFixture {};

// A jump to the end of a large page before it is laid out (the End key, pages down, the scroll bar
// dragged to the bottom with the mouse then over the page) does not lay out all the rest at once:
// the page is laid out in slices meanwhile. Once done, the scroll range is the page's. (Ctrl+End
// moves nothing in the read-only browser.)
TEST_F(ResultFrameLargePageJump, AJumpToTheEndOfALargePageKeepsTheWindowGoing)
{
    ExpectJumpsKeepTheWindowGoing({{"Ende", [](QTextBrowser& browser) { QTest::keyClick(&browser, Qt::Key_End); }}});
}

} // namespace
