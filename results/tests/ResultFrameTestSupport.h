// The result frame's tests, in several files that run side by side: a calculated project shown as
// circuit and building results, the user's clicks in its browsers, and what large pages do to the
// window. This holds what they share: the fixture, the helpers and the large page.
#pragma once

#include "LargeResultPage.h"
#include "ResultsTestSupport.h"
#include "SettledPages.h"

#include "Pictures.h"

#include "vResult.h"

#include "CalcDriver.h"
#include "ToolsCalc.h"
#include "modPlant.h"
#include "modVirBauteil.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QLabel>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <QTextDocument>

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace results;

namespace restest {

// The links of a browser's document with the text they are drawn on.
inline QList<std::pair<QString, QString>> Anchors(const QTextBrowser& browser)
{
    QList<std::pair<QString, QString>> anchors;
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor() && !it.fragment().charFormat().anchorHref().isEmpty())
                anchors << std::pair{it.fragment().charFormat().anchorHref(),
                                     it.fragment().text().replace(QChar(0xA0), u' ')}; // nowrap cells use no-break spaces
    return anchors;
}

// Clicks the middle of the first fragment drawn with that text.
inline bool ClickText(QTextBrowser& browser, const QString& text)
{
    for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == text) {
                QTextCursor cursor(browser.document());
                cursor.setPosition(it.fragment().position() + 1);
                const QRect rect = browser.cursorRect(cursor);
                browser.ensureCursorVisible();
                QTest::mouseClick(browser.viewport(), Qt::LeftButton, {}, rect.center());
                return true;
            }
    return false;
}

// Calls back for every event of that type the object receives while it lives.
class TEventCounter : public QObject
{
public:
    TEventCounter(QObject* watched, QEvent::Type type, std::function<void()> seen)
        : FType(type), FSeen(std::move(seen))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == FType)
            FSeen();
        return false;
    }

private:
    QEvent::Type FType;
    std::function<void()> FSeen;
};

// Opens a result tab as the user does, by a click on it; its page is loaded when it opens.
inline void OpenTab(TFrmResult& frame, QWidget* tab)
{
    QTabBar* bar = frame.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(frame.PageControl1->indexOf(tab)).center());
    EXPECT_EQ(frame.PageControl1->currentWidget(), tab) << tab->objectName().toStdString();
    WaitUntilSettled(frame);
}

class TResultFrameFixture : public TResultsFixture
{
protected:
    void SetUp() override
    {
        TResultsFixture::SetUp();
        // The pages are under test here, not the file's durability: the many rows the tests add are
        // written without waiting for the disk each time.
        QSqlQuery fast(Project->Database());
        EXPECT_TRUE(fast.exec(QStringLiteral("PRAGMA synchronous = OFF")));
        calc::CreateDataModTabellen();
    }

    void TearDown() override
    {
        calc::SetCurrentProject(nullptr);
        calc::FreeDataModTabellen();
        TResultsFixture::TearDown();
    }

    // The shipped example house, opened as a user opens it and calculated as a whole.
    calc::TModelVirProject* OpenCalculatedExample()
    {
        calc::SetCurrentProject(nullptr);
        const QString file = Temp.filePath(QStringLiteral("Beispielhaus.virelto"));
        EXPECT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + QStringLiteral("/Beispielhaus.virelto"), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto opened = std::make_unique<calc::TModelVirProject>(file);
        opened->OpenDatabase();
        EXPECT_TRUE(opened->LoadObjectTree());
        calc::SetCurrentProject(std::move(opened));
        calc::TModelVirProject* project = calc::CurrentProject();
        calc::TCalcContext context;
        calc::TCalcDriver driver(context);
        EXPECT_EQ(driver.CalcBuilding(*project->Buildings.Item<calc::TModelVirBuilding>(0)), calc::TCalcOutcome::Done);
        return project;
    }

    // An original building and its renovation variant, each with its plant.
    std::pair<calc::TModelVirBuilding*, calc::TModelVirBuilding*> AddOriginalAndVariant()
    {
        calc::TModelVirBuilding* original = AddBuilding();
        AddPlant(original, 1, 90.0);
        calc::TModelVirBuilding* variant = AddBuilding();
        variant->Sanierungsalternative = true;
        variant->GebIdSan = original->Number;
        EXPECT_TRUE(variant->Save(false));
        AddPlant(variant, 1, 90.0);
        return {original, variant};
    }

    // A circuit of a 30 m strand.
    calc::TModelVirCircuit* AddStrandCircuit(calc::TModelVirBuilding* building)
    {
        calc::TModelVirCircuit* circuit = AddCircuit(building);
        circuit->MaxLaenge = 30;
        EXPECT_TRUE(circuit->Save(false));
        return circuit;
    }

    // A room of 20 m² at 20 °C with a plain radiator; the loads of number 0, 1, ... rise, so that
    // their circuits end at different temperatures.
    calc::TModelVirRadiator* AddRoomOfLoad(calc::TModelVirCircuit* circuit, int number)
    {
        calc::TModelVirRoom* room = AddRoom(circuit, (34.0 + 2.0 * number) * 1000.0 / calc::ReferenceLmtd());
        room->GrundFlaeche = 20.0;
        room->NormInnenTemperatur = 20;
        EXPECT_TRUE(room->Save(false));
        return AddPlainRadiator(room);
    }
};

// Where a laid-out line of a table cell begins inside a word: the text around the break.
inline QStringList WordsBrokenInTables(const QTextDocument& document)
{
    QStringList broken;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (!QTextCursor(block).currentTable() || !block.layout())
            continue;
        const QString text = block.text();
        const QTextLayout* layout = block.layout();
        for (int i = 1; i < layout->lineCount(); ++i) {
            const int start = layout->lineAt(i).textStart();
            if (start <= 0 || start > text.size())
                continue;
            const QChar before = text.at(start - 1);
            // Breaks after a blank, a line break, a soft hyphen or a hyphen are between words, and so
            // is one after the slash of a quotient of quantities ("Q HK/Q R"); a number or type code
            // ("22/600/800") never breaks.
            const bool quotient = before == u'/' && start < text.size() && text.at(start).isLetter();
            // A number and its unit ("246 mbar", "58  °C") stay on one line.
            static const QRegularExpression numberEnds(QStringLiteral("\\d\\s*$"));
            static const QRegularExpression unitStarts(QStringLiteral("^(mbar|m|°\\s*C|kW|W|l/h|m³/h|W/m²|K)(?![\\w])"));
            const bool unitTorn = text.left(start).contains(numberEnds) && text.mid(start).contains(unitStarts);
            if ((before == u' ' || before == QChar(QChar::LineSeparator) || before == QChar(QChar::SoftHyphen) ||
                 before == u'-' || before == u'\n' || quotient) &&
                !unitTorn)
                continue;
            broken << text.mid(std::max(0, start - 12), 12) + u'|' + text.mid(start, 12);
        }
    }
    return broken;
}


// A page that takes its browser a while to read is read beside the window, which goes on handling
// its timers and repaints meanwhile; the browser then holds the whole page.
// A page of 400 tables of 20 rows, which takes its browser about a second to read. The sanitizers
// lay a page out several times slower: there a third of the tables still takes many slices, so every
// jump and read still meets a page being laid out.
#ifdef VR_SANITIZE
constexpr int LargePageTables = 130;
#else
constexpr int LargePageTables = 400;
#endif

inline THtmlReport LargePage()
{
    return LargeResultPage(LargePageTables);
}

// How much of a browser's page each pass of the window's event loop lays out: a zero timer notes at
// every pass the characters laid out since the pass before. A stretch without events is the work
// done between two passes, so a bound on the characters per pass is a bound on the stretch that
// holds on a loaded machine alike (the times are in the window benchmark).
class TLayoutPasses
{
public:
    explicit TLayoutPasses(const QTextBrowser& browser) : FBrowser(browser)
    {
        FTimer.setInterval(0);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Pass(); });
        FTimer.start();
    }
    // Stops; the most characters one pass laid out.
    int Stop()
    {
        Pass();
        FTimer.stop();
        return FLargest;
    }
    // The passes that laid out some of the page.
    int Passes() const { return FPasses; }

private:
    // The page is laid out from its top: its laid-out blocks are those before the first without lines.
    void Pass()
    {
        if (FBrowser.document() != FDocument) {
            FDocument = FBrowser.document();
            FBlock = FDocument->begin();
            FLaidOut = 0;
        }
        int laidOut = FLaidOut;
        for (; FBlock.isValid() && FBlock.layout() && FBlock.layout()->lineCount() > 0; FBlock = FBlock.next())
            laidOut = FBlock.position() + FBlock.length();
        if (laidOut > FLaidOut)
            ++FPasses;
        FLargest = std::max(FLargest, laidOut - FLaidOut);
        FLaidOut = laidOut;
    }

    const QTextBrowser& FBrowser;
    QTimer FTimer;
    QPointer<QTextDocument> FDocument;
    QTextBlock FBlock;
    int FLaidOut = 0;
    int FLargest = 0;
    int FPasses = 0;
};

// The most characters of a page one pass of the event loop may lay out: an eighth of the large page
// (about 60 ms of this machine's layout, which took the page in one go in about 520 ms). The
// browser's own layout steps double to 200,000 characters, and a jump that laid out the rest of
// the page at once did the rest of it in one pass.
constexpr int MostCharactersInAPass = 48000;

// Once the page is laid out to the end (asking the size finishes what a slow machine has left), the
// scroll range is the page's.
inline void ExpectScrollRangeOfThePage(QTextBrowser& browser)
{
    const int range = int(browser.document()->size().height()) - browser.viewport()->height();
    QTRY_COMPARE_WITH_TIMEOUT(browser.verticalScrollBar()->maximum(), range, 10000);
}


// The active timers under the frame: what it has scheduled to do next.
inline QStringList ActiveTimers(const QObject& frame)
{
    QStringList active;
    for (const QTimer* timer : frame.findChildren<QTimer*>())
        if (timer->isActive())
            active << timer->parent()->metaObject()->className() + QStringLiteral(" ") + QString::number(timer->interval());
    return active;
}


// The valve page of a circuit built by hand, rendered offscreen, against its control image. Its
// tolerance allows a few pixels of another machine's font smoothing, not one changed letter.
constexpr testsupport::TImageTolerance ValvePageTolerance{48, 12};


// Message dialogs that run a step of the user's (a click elsewhere) while a box is open.
class TDialogsThatRun : public environment::TRecordingMessageDialogs
{
public:
    explicit TDialogsThatRun(std::function<void()> meanwhile) : FMeanwhile(std::move(meanwhile)) {}
    environment::TMessageAnswer Show(const environment::TMessageRequest& request) override
    {
        if (FMeanwhile)
            std::exchange(FMeanwhile, nullptr)();
        return TRecordingMessageDialogs::Show(request);
    }

private:
    std::function<void()> FMeanwhile;
};

// A jump to the end of a large page while it is being laid out: each of the jumps, on a frame of its
// own, keeps the window going, and the scroll range ends as the page's.
using TPageJumps = std::vector<std::pair<const char*, std::function<void(QTextBrowser&)>>>;
inline void ExpectJumpsKeepTheWindowGoing(const TPageJumps& jumps)
{
    const THtmlReport report = LargePage();
    for (const auto& [name, jumpOfName] : jumps) {
        const auto& jump = jumpOfName; // a lambda may not capture a structured binding in clang 14
        SCOPED_TRACE(name);
        TFrmResult frame;
        frame.Initialize();
        frame.resize(1100, 650);
        frame.show();
        QTextBrowser* browser = frame.htmlHeizLast;
        // The jump comes while the page is being laid out, 300 ms after the browser got it.
        restest::TGivenPages given(frame, [&](const QTextBrowser&) {
            QTimer::singleShot(300, browser, [&] {
                browser->setFocus();
                jump(*browser);
            });
        });
        TLayoutPasses passes(*browser);
        frame.LoadHtml(frame.htmlHeizLast, &report);
        WaitUntilSettled(frame);
        EXPECT_LE(passes.Stop(), MostCharactersInAPass) << "characters laid out between two passes of the event loop";
        ExpectScrollRangeOfThePage(*browser);
    }
}

} // namespace restest
