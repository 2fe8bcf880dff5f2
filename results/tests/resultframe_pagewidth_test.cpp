// The result frame lays a page out once, at the width it is shown with.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFramePageWidth : public TResultFrameFixture {};

// A page is laid out once, at the width it is shown with: the scroll bar a long page needs is there
// before the browser takes the page (its coming afterwards narrowed the page, which was then laid
// out again). Once laid out, the page has its scroll bar as needed: a short page none.
TEST_F(ResultFramePageWidth, APageIsLaidOutOnceAtTheWidthItIsShownWith)
{
    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();
    QTextBrowser* browser = frame.htmlHeizLast;
    int resizedWithThePage = 0; // the page's width changed while the browser held it
    bool given = false;
    restest::TGivenPages pages(frame, [&given](const QTextBrowser&) { given = true; });
    TEventCounter resizes(browser->viewport(), QEvent::Resize, [&] {
        if (!browser->document()->isEmpty())
            ++resizedWithThePage;
    });
    THtmlReport small;
    small.BeginPage(TResultTables::StyleSheetPath());
    small.AddContext(QStringLiteral("Eine kurze Seite"));
    small.EndPage();
    const THtmlReport large = LargePage();
    struct TCase {
        const char* Name;
        const THtmlReport& Page;
        bool ScrollBar;
    };
    for (const TCase& c : {TCase{"short page", small, false}, TCase{"long page", large, true},
                           TCase{"long page again", large, true}, TCase{"short page after a long one", small, false}}) {
        given = false;
        resizedWithThePage = 0;
        frame.LoadHtml(browser, &c.Page);
        WaitUntilSettled(frame);
        EXPECT_TRUE(given) << c.Name;
        if (c.ScrollBar) {
            EXPECT_EQ(resizedWithThePage, 0) << c.Name << ": the page was laid out again at another width";
        }
        EXPECT_EQ(browser->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded) << c.Name;
        EXPECT_EQ(browser->verticalScrollBar()->isVisible(), c.ScrollBar) << c.Name;
    }
}

} // namespace
