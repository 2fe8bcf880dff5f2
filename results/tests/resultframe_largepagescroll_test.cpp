// The result frame with a large page: the scroll bar dragged to its end while the page is laid out
// keeps the window going.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFrameLargePageScroll : public TResultFrameFixture {};

TEST_F(ResultFrameLargePageScroll, DraggingTheScrollBarToTheEndOfALargePageKeepsTheWindowGoing)
{
    ExpectJumpsKeepTheWindowGoing({
        {"Bildlaufleiste ans Ende, die Maus darüber", [](QTextBrowser& browser) {
             browser.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
             QTest::mouseMove(browser.viewport(), browser.viewport()->rect().center());
         }},
    });
}

} // namespace
