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

namespace {

// The title names the circuit or building with the name the user typed: a long one goes on over a
// second line, whole, and leaves the frame as narrow as a 1024 by 768 screen leaves it beside the
// tree, so that the page's tables and their scroll bars stay in sight.
TEST_F(ResultFramePageWidth, ALongNameInTheTitleShowsWholeWithinTheFrame)
{
    calc::TModelVirProject* project = OpenCalculatedExample();
    ASSERT_TRUE(project);
    auto* building = project->Buildings.Item<calc::TModelVirBuilding>(0);
    auto* circuit = building->Circuits().Item<calc::TModelVirCircuit>(0);
    building->Name = QStringLiteral("Einfamilienhaus mit Anbau und Wintergarten Mühlenweg Nordseite");
    circuit->Name = QStringLiteral("Heizkreis Erdgeschoss und Obergeschoss mit Fußbodenanschluss");
    const QSize frameAt1024(724, 620);
    const std::pair<const char*, std::function<void(TFrmResult&)>> shown[] = {
        {"circuit", [circuit](TFrmResult& frame) { frame.ShowCircuitResult(circuit); }},
        {"building", [building](TFrmResult& frame) { frame.ShowBuildingResult(building); }},
    };
    for (const auto& [name, show] : shown) {
        TFrmResult frame;
        frame.Initialize();
        frame.resize(frameAt1024);
        frame.show();
        show(frame);
        WaitUntilSettled(frame);
        EXPECT_LE(frame.minimumSizeHint().width(), frameAt1024.width()) << name;
        const QLabel* title = frame.lbSubTitle;
        const QRect needed = title->fontMetrics().boundingRect(title->contentsRect(), Qt::TextWordWrap, title->text());
        EXPECT_LE(needed.width(), title->contentsRect().width()) << name << ": " << title->text().toStdString();
        EXPECT_LE(needed.height(), title->contentsRect().height()) << name << ": " << title->text().toStdString();
        EXPECT_LE(title->geometry().right(), frame.width()) << name;
        testsupport::SavePicture(frame, QStringLiteral("result_title_") + QLatin1String(name));
    }
}

} // namespace
