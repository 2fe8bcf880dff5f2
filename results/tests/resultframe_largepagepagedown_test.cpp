// The result frame with a large page: paging down to its end while it is laid out keeps the window
// going.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFrameLargePagePageDown : public TResultFrameFixture {};

TEST_F(ResultFrameLargePagePageDown, PagingDownALargePageKeepsTheWindowGoing)
{
    ExpectJumpsKeepTheWindowGoing({{"Bild ab", [](QTextBrowser& browser) {
                                        for (int i = 0; i < 50; ++i)
                                            QTest::keyClick(&browser, Qt::Key_PageDown);
                                    }}});
}

} // namespace
