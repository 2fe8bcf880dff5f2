// The result frame with a large page: paging down to its end while it is laid out keeps the window
// going.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFrameLargePagePageDown : public TResultFrameFixture {};

TEST_F(ResultFrameLargePagePageDown, PagingDownALargePageKeepsTheWindowGoing)
{
    // Down to the end of the scroll range the browser estimates, at most a thousand pages.
    ExpectJumpsKeepTheWindowGoing({{"Bild ab", [](QTextBrowser& browser) {
                                        QScrollBar* bar = browser.verticalScrollBar();
                                        for (int i = 0; i < 1000 && bar->value() < bar->maximum(); ++i)
                                            QTest::keyClick(&browser, Qt::Key_PageDown);
                                    }}});
}

} // namespace
