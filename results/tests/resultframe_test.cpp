// The result frame as the user sees it: a calculated example house shown as circuit and building
// results, links clicked in the browser, and a page rendered offscreen against its control image.

#include "ResultsTestSupport.h"
#include "SettledPages.h"

#include "Pictures.h"

#include "vResult.h"

#include "CalcDriver.h"
#include "modSanierung.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "ToolsCalc.h"
#include "modPlant.h"
#include "modVirBauteil.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QLabel>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>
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

namespace {

using restest::TRecordingNavigation;
using restest::WaitUntilSettled;

// The links of a browser's document with the text they are drawn on.
QList<std::pair<QString, QString>> Anchors(const QTextBrowser& browser)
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
bool ClickText(QTextBrowser& browser, const QString& text)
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
void OpenTab(TFrmResult& frame, QWidget* tab)
{
    QTabBar* bar = frame.PageControl1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(frame.PageControl1->indexOf(tab)).center());
    EXPECT_EQ(frame.PageControl1->currentWidget(), tab) << tab->objectName().toStdString();
    WaitUntilSettled(frame);
}

class ResultFrame : public restest::TResultsFixture
{
protected:
    void SetUp() override
    {
        TResultsFixture::SetUp();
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

TEST_F(ResultFrame, CircuitResultOfTheExampleHouse)
{
    calc::TModelVirProject* project = OpenCalculatedExample();
    ASSERT_TRUE(project);
    auto* circuit = project->Circuits.Item<calc::TModelVirCircuit>(0);

    TFrmResult frame;
    TRecordingNavigation navigation;
    frame.SetNavigation(&navigation);
    frame.Initialize();
    frame.resize(1100, 700);
    frame.show();
    frame.ShowCircuitResult(circuit);
    WaitUntilSettled(frame);

    EXPECT_EQ(frame.lbSubTitle->text(), QStringLiteral("Ergebnisse für den Heizkreis \"") + circuit->Name + u'"');
    EXPECT_EQ(frame.PageControl1->currentWidget(), frame.tabHeizlast);
    EXPECT_FALSE(frame.PageControl1->isTabVisible(frame.PageControl1->indexOf(frame.tabSanierung)));

    // Every heated room of the heat-load page and every radiator of the valve page is a link that
    // leads back to its object.
    int roomLinks = 0;
    for (const auto& [href, text] : Anchors(*frame.htmlHeizLast)) {
        const TResultLink link = ParseResultLink(href);
        ASSERT_TRUE(link.Valid) << href.toStdString();
        if (calc::TModelVirRoom* room = project->FindRoom(link.Guid)) {
            EXPECT_EQ(text, room->Name);
            ++roomLinks;
        }
    }
    EXPECT_EQ(roomLinks, 7);
    OpenTab(frame, frame.tabEinstellVentile);
    int radiatorLinks = 0;
    for (const auto& [href, text] : Anchors(*frame.htmlVentile))
        if (calc::TModelVirRadiator* radiator = project->FindRadiator(ParseResultLink(href).Guid)) {
            EXPECT_EQ(text, radiator->Name);
            ++radiatorLinks;
        }
    EXPECT_EQ(radiatorLinks, 8);
    // Each radiator's presetting stands in the valve page.
    const QString valves = frame.htmlVentile->toPlainText();
    for (int i = 0; i < project->Radiators.Count(); ++i)
        EXPECT_TRUE(valves.contains(project->Radiators.Item<calc::TModelVirRadiator>(i)->PresettingText));

    // A click on a room link selects the room and opens its page.
    auto* living = project->Rooms.Item<calc::TModelVirRoom>(0);
    OpenTab(frame, frame.tabHeizlast);
    ASSERT_TRUE(ClickText(*frame.htmlHeizLast, living->Name));
    EXPECT_EQ(navigation.Steps, (QStringList{QStringLiteral("select ") + living->Name,
                                             QStringLiteral("tab %1").arg(int(TResultTab::Room))}));
    // The browser's own context menu never appears.
    EXPECT_EQ(frame.htmlHeizLast->contextMenuPolicy(), Qt::NoContextMenu);
}

// The pump head on the valve page: a head that was not calculated (stored as 0) reads "nicht
// berechnet", never "0 mbar", as on the printouts; a calculated one in mbar and metres.
TEST_F(ResultFrame, APumpHeadNotCalculatedReadsAsSuchOnTheValvePage)
{
    calc::TModelVirProject* project = OpenCalculatedExample();
    ASSERT_TRUE(project);
    auto* circuit = project->Circuits.Item<calc::TModelVirCircuit>(0);
    ASSERT_TRUE(circuit->HasPump);
    struct TCase {
        double Head;
        const char* Shown;
    };
    for (const TCase& c : {TCase{0.0, "Förderhöhe\nnicht berechnet"}, TCase{245.6, "Förderhöhe\n246 mbar (entspricht 2,46 m)"}}) {
        circuit->Foerderhoehe = c.Head;
        TFrmResult frame;
        TRecordingNavigation navigation;
        frame.SetNavigation(&navigation);
        frame.Initialize();
        frame.resize(1100, 700);
        frame.show();
        frame.ShowCircuitResult(circuit);
        WaitUntilSettled(frame);
        OpenTab(frame, frame.tabEinstellVentile);
        const QString valves = frame.htmlVentile->toPlainText().replace(QChar(0xA0), u' ');
        EXPECT_TRUE(valves.contains(QString::fromUtf8(c.Shown))) << valves.left(400).toStdString();
        EXPECT_FALSE(valves.contains(QStringLiteral("Förderhöhe\n0 mbar"))) << c.Head;
    }
}

// Where a laid-out line of a table cell begins inside a word: the text around the break.
QStringList WordsBrokenInTables(const QTextDocument& document)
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

// Each result tab of the example house at the frame sizes of a 1024 by 768 screen (beside a tree of
// 300 or 254 pixels), widths between it and a 1366 pixel wide screen, a 1366, a 1440 and a 1920 pixel
// wide screen (less the project tree): no table breaks a word, or a number with its unit, inside.
// Where the columns do not fit, the table scrolls instead.
TEST_F(ResultFrame, TablesOfTheExampleHouseBreakOnlyBetweenWords)
{
    calc::TModelVirProject* project = OpenCalculatedExample();
    ASSERT_TRUE(project);
    auto* circuit = project->Circuits.Item<calc::TModelVirCircuit>(0);
    const struct {
        QSize Size;
        bool Fits; // the tables fit the page: nothing to scroll sideways
    } sizes[] = {{QSize(724, 620), false}, {QSize(746, 620), false}, {QSize(800, 620), false}, {QSize(880, 620), false},
                 {QSize(960, 620), false}, {QSize(1066, 620), true}, {QSize(1140, 752), true}, {QSize(1620, 930), true}};
    // A renovation variant of the house with two radiators replaced: their cells are set bold.
    auto* presets = new calc::TModelVirSanierung(project);
    calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(project->Buildings.Item<calc::TModelVirBuilding>(0));
    ASSERT_TRUE(variant);
    presets->AddToBuilding();
    ASSERT_TRUE(presets->Insert());
    int replaced = 0;
    for (calc::TModelVirCore* r : variant->Circuits().Item<calc::TModelVirCircuit>(0)->Rooms())
        for (calc::TModelVirCore* h : static_cast<calc::TModelVirRoom*>(r)->Radiators())
            if (replaced++ < 2)
                static_cast<calc::TModelVirRadiator*>(h)->Saniert = true;
    calc::TCalcContext context;
    calc::TCalcDriver driver(context);
    ASSERT_EQ(driver.CalcBuilding(*variant), calc::TCalcOutcome::Done);
    for (calc::TModelVirCircuit* shown : {circuit, variant->Circuits().Item<calc::TModelVirCircuit>(0)})
    for (const auto& [size, fits] : sizes) {
        int tables = 0;
        TFrmResult frame;
        frame.Initialize();
        frame.resize(size);
        frame.show();
        frame.ShowCircuitResult(shown);
        for (int index = 0; index < frame.PageControl1->count(); ++index) {
            if (!frame.PageControl1->isTabVisible(index))
                continue;
            QWidget* tab = frame.PageControl1->widget(index);
            frame.PageControl1->setCurrentWidget(tab);
            WaitUntilSettled(frame);
            for (QTextBrowser* browser : tab->findChildren<QTextBrowser*>()) {
                testsupport::SavePicture(frame, browser->objectName() + QString::number(size.width()));
                for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
                    tables += QTextCursor(block).currentTable() ? 1 : 0;
                // The example house's raw typology key ("TypologieDeutschland / ID=EFH_E | ...") is
                // never shown.
                EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("ID=")))
                    << browser->objectName().toStdString();
                const QStringList broken = WordsBrokenInTables(*browser->document());
                EXPECT_TRUE(broken.isEmpty()) << browser->objectName().toStdString() << " at " << size.width() << ": "
                                              << broken.join(QStringLiteral("; ")).toStdString();
                if (fits) {
                    EXPECT_LE(browser->document()->size().width(), browser->viewport()->width() + 1)
                        << browser->objectName().toStdString() << " at " << size.width();
                }
            }
        }
        EXPECT_GT(tables, 50) << "the check saw the tables' cells";
    }
}

TEST_F(ResultFrame, BuildingResultOfAnOrdinaryBuildingHoldsTheMessagesOnly)
{
    calc::TModelVirProject* project = OpenCalculatedExample();
    ASSERT_TRUE(project);
    auto* building = project->Buildings.Item<calc::TModelVirBuilding>(0);
    TFrmResult frame;
    std::map<QString, int> loads;
    frame.SetHtmlLoadObserver([&loads](const QTextBrowser& browser) { ++loads[browser.objectName()]; });
    frame.Initialize();
    frame.ShowBuildingResult(building);
    WaitUntilSettled(frame);
    EXPECT_EQ(frame.lbSubTitle->text(), QStringLiteral("Ergebnisse für das Gebäude \"") + building->Name + u'"');
    OpenTab(frame, frame.tabEinstellVentile);
    OpenTab(frame, frame.TabRaum);
    // The pages checked below were given to their browsers; the overview belongs to variants only.
    EXPECT_EQ(loads, (std::map<QString, int>{{QStringLiteral("htmlHeizLast"), 1}, {QStringLiteral("htmlVentile"), 1}}));
    // One circuit: no building sums and, without being a variant, no tables of circuits.
    EXPECT_FALSE(frame.htmlVentile->toPlainText().contains(QStringLiteral("Summen des Gebäudes")));
    EXPECT_FALSE(frame.htmlVentile->toPlainText().contains(QStringLiteral("Einstellwerte der Heizkörperventile")));
    EXPECT_FALSE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Raumheizlasten")));
    EXPECT_TRUE(frame.HTMLRaum->toPlainText().isEmpty());

    frame.ShowBuildingResult(nullptr);
    EXPECT_TRUE(frame.isHidden());
}

TEST_F(ResultFrame, SimpleEntryOpensTheValvePage)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    AddRadiator(AddRoom(circuit));
    Project->SimpleEntry = true;
    TFrmResult frame;
    frame.Initialize();
    frame.ShowCircuitResult(circuit);
    WaitUntilSettled(frame);
    EXPECT_EQ(frame.PageControl1->currentWidget(), frame.tabEinstellVentile);
    EXPECT_FALSE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Raumheizlasten")));
}

TEST_F(ResultFrame, TypedNamesStayText)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    circuit->Name = QStringLiteral("<img src=\"/etc/passwd\"><a href=\"virelto:Help\">HK</a>");
    calc::TModelVirRoom* room = AddRoom(circuit);
    room->Name = QStringLiteral("<a href=\"virelto:Help\">Bad</a>");
    TFrmResult frame;
    frame.Initialize();
    frame.ShowCircuitResult(circuit);
    WaitUntilSettled(frame);
    EXPECT_EQ(frame.lbSubTitle->textFormat(), Qt::PlainText);
    EXPECT_TRUE(frame.lbSubTitle->text().endsWith(u'"' + circuit->Name + u'"'));
    // The room's name is the text of its own link and nothing else is a link.
    const auto anchors = Anchors(*frame.htmlHeizLast);
    ASSERT_EQ(anchors.size(), 1);
    EXPECT_EQ(ParseResultLink(anchors.at(0).first).Guid, room->GetGuid());
    EXPECT_EQ(anchors.at(0).second, room->Name);
    OpenTab(frame, frame.tabEinstellVentile);
    EXPECT_TRUE(frame.htmlVentile->toPlainText().contains(circuit->Name));
}

// Only the shown tab's browser gets its page at once; another tab's page is loaded when the user
// opens it, once, and a page not yet opened is replaced by the next object's, never shown stale.
TEST_F(ResultFrame, AHiddenTabGetsItsPageWhenOpenedAndNeverAStaleOne)
{
    calc::TModelVirCircuit* first = AddCircuit();
    first->Name = QStringLiteral("Heizkreis Nord");
    calc::TModelVirRoom* north = AddRoom(first);
    north->Name = QStringLiteral("Bad Nord");
    AddRadiator(north);
    calc::TModelVirCircuit* second = AddCircuit();
    second->Name = QStringLiteral("Heizkreis Süd");
    calc::TModelVirRoom* south = AddRoom(second);
    south->Name = QStringLiteral("Bad Süd");
    AddRadiator(south);
    TFrmResult frame;
    std::map<QString, int> loads;
    frame.SetHtmlLoadObserver([&loads](const QTextBrowser& browser) { ++loads[browser.objectName()]; });
    frame.Initialize();
    frame.resize(1100, 650);

    frame.ShowCircuitResult(first);
    WaitUntilSettled(frame);
    EXPECT_EQ(frame.PageControl1->currentWidget(), frame.tabHeizlast);
    EXPECT_TRUE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Bad Nord")));
    EXPECT_TRUE(frame.htmlVentile->toPlainText().isEmpty()) << "a hidden tab waits until it is opened";
    EXPECT_EQ(loads, (std::map<QString, int>{{QStringLiteral("htmlHeizLast"), 1}}));

    // The next circuit before the valve tab was ever opened: the tab shows that circuit only.
    frame.ShowCircuitResult(second);
    WaitUntilSettled(frame);
    OpenTab(frame, frame.tabEinstellVentile);
    const QString valves = frame.htmlVentile->toPlainText();
    EXPECT_TRUE(valves.contains(QStringLiteral("Heizkreis Süd")));
    EXPECT_FALSE(valves.contains(QStringLiteral("Nord")));
    EXPECT_EQ(loads[QStringLiteral("htmlVentile")], 1);
    // Opened again, the tab keeps its page rather than loading it anew.
    OpenTab(frame, frame.tabHeizlast);
    OpenTab(frame, frame.tabEinstellVentile);
    EXPECT_EQ(loads, (std::map<QString, int>{{QStringLiteral("htmlHeizLast"), 2}, {QStringLiteral("htmlVentile"), 1}}));

    // The valve tab open, the first circuit again: the open tab at once, the heat-load tab emptied
    // of the second circuit's page until it is opened.
    frame.ShowCircuitResult(first);
    WaitUntilSettled(frame);
    EXPECT_TRUE(frame.htmlVentile->toPlainText().contains(QStringLiteral("Heizkreis Nord")));
    EXPECT_TRUE(frame.htmlHeizLast->toPlainText().isEmpty());
    OpenTab(frame, frame.tabHeizlast);
    EXPECT_TRUE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Bad Nord")));
    EXPECT_FALSE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Süd")));
}

// A page that takes its browser a while to read is read beside the window, which goes on handling
// its timers and repaints meanwhile; the browser then holds the whole page.
// A page of 400 tables of 20 rows, which takes its browser about a second to read. The sanitizers
// lay a page out several times slower and check no stall bound: there a third of the tables still
// takes many slices, so every jump and read still meets a page being laid out.
#ifdef VR_SANITIZE
constexpr int LargePageTables = 130;
#else
constexpr int LargePageTables = 400;
#endif

THtmlReport LargePage()
{
    THtmlReport report;
    report.BeginPage(TResultTables::StyleSheetPath());
    for (int table = 0; table < LargePageTables; ++table) {
        report.BeginTable();
        for (int row = 0; row < 20; ++row) {
            report.Add(QStringLiteral("<tr class=\"vr\">"));
            for (int cell = 0; cell < 4; ++cell)
                report.AddCell(QStringLiteral("vr_mld_id_bezeichnung"), QStringLiteral("Raum %1-%2").arg(table).arg(row), 1);
            report.Add(QStringLiteral("</tr>"));
        }
        report.EndTable();
    }
    report.EndPage();
    return report;
}

// The longest stretch without events a large page may cause on this machine: well below the time
// the machine takes to lay the page out in one go, so that a loaded machine meets both alike.
qint64 StallBound(const THtmlReport& report, const QTextBrowser& browser)
{
    QTextDocument whole;
    whole.setDefaultFont(browser.document()->defaultFont());
    whole.setHtml(report.Text());
    whole.setTextWidth(browser.viewport()->width());
    QElapsedTimer took;
    took.start();
    static_cast<void>(whole.size());
    return std::max<qint64>(150, took.elapsed() / 5);
}

// Once the page is laid out to the end (asking the size finishes what a slow machine has left), the
// scroll range is the page's.
void ExpectScrollRangeOfThePage(QTextBrowser& browser)
{
    const int range = int(browser.document()->size().height()) - browser.viewport()->height();
    QTRY_COMPARE_WITH_TIMEOUT(browser.verticalScrollBar()->maximum(), range, 10000);
}

TEST_F(ResultFrame, ALargePageLoadsWhileTheWindowGoesOn)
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

// The browser lays a shown page out in short slices with events between them (its own steps grow to
// a second and more on a page of thousands of table rows), and the scroll range ends as the page's.
TEST_F(ResultFrame, ALargePageIsLaidOutWhileTheWindowGoesOn)
{
    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();
    const THtmlReport report = LargePage();
    [[maybe_unused]] const qint64 bound = StallBound(report, *frame.htmlHeizLast);
    frame.LoadHtml(frame.htmlHeizLast, &report);
    QElapsedTimer sinceTick;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
    sinceTick.start();
    probe.start();
    QTextBrowser* browser = frame.htmlHeizLast;
    // Until the page is read and laid out to its end; the document's size is not asked meanwhile,
    // as that lays out all that is left at once.
    WaitUntilSettled(frame);
    probe.stop();
#ifndef VR_SANITIZE // the sanitizers slow the slices and the events between them unevenly
    EXPECT_LT(longest, bound) << "longest stretch without events, ms";
#endif
    ExpectScrollRangeOfThePage(*browser);
}

// A jump to the end of a large page before it is laid out (the End key, pages down, the scroll bar
// dragged to the bottom with the mouse then over the page) does not lay out all the rest at once:
// here the longest stretch without events was about 900 ms that way, about 130 ms with the page
// laid out in slices meanwhile (two seconds against 0.2 on a page of 5,000 rooms). Once done, the
// scroll range is the page's. (Ctrl+End moves nothing in the read-only browser.)
TEST_F(ResultFrame, AJumpToTheEndOfALargePageKeepsTheWindowGoing)
{
    const THtmlReport report = LargePage();
    const std::vector<std::pair<const char*, std::function<void(QTextBrowser&)>>> jumps = {
        {"Ende", [](QTextBrowser& browser) { QTest::keyClick(&browser, Qt::Key_End); }},
        {"Bild ab", [](QTextBrowser& browser) {
             for (int i = 0; i < 50; ++i)
                 QTest::keyClick(&browser, Qt::Key_PageDown);
         }},
        {"Bildlaufleiste ans Ende, die Maus darüber", [](QTextBrowser& browser) {
             browser.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
             QTest::mouseMove(browser.viewport(), browser.viewport()->rect().center());
         }},
    };
    qint64 bound = 0; // the same page at the same width for every jump
    for (const auto& [name, jump] : jumps) {
        SCOPED_TRACE(name);
        TFrmResult frame;
        frame.Initialize();
        frame.resize(1100, 650);
        frame.show();
        if (bound == 0)
            bound = StallBound(report, *frame.htmlHeizLast);
        QTextBrowser* browser = frame.htmlHeizLast;
        // The jump comes while the page is being laid out, 300 ms after the browser got it.
        frame.SetHtmlLoadObserver([&](const QTextBrowser&) {
            QTimer::singleShot(300, browser, [&] {
                browser->setFocus();
                jump(*browser);
            });
        });
        frame.LoadHtml(frame.htmlHeizLast, &report);
        QElapsedTimer sinceTick;
        qint64 longest = 0;
        QTimer probe;
        probe.setInterval(10);
        QObject::connect(&probe, &QTimer::timeout, [&] { longest = std::max(longest, sinceTick.restart()); });
        sinceTick.start();
        probe.start();
        WaitUntilSettled(frame);
        probe.stop();
#ifndef VR_SANITIZE
        EXPECT_LT(longest, bound) << "longest stretch without events, ms";
#endif
        ExpectScrollRangeOfThePage(*browser);
    }
}

// A newer page given to the browser while a large one is still being read wins: the large one,
// done before or after it, is never given to the browser.
// A page is laid out once, at the width it is shown with: the scroll bar a long page needs is there
// before the browser takes the page (its coming afterwards narrowed the page, which was then laid
// out again). Once laid out, the page has its scroll bar as needed: a short page none.
TEST_F(ResultFrame, APageIsLaidOutOnceAtTheWidthItIsShownWith)
{
    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();
    QTextBrowser* browser = frame.htmlHeizLast;
    int resizedWithThePage = 0; // the page's width changed while the browser held it
    bool given = false;
    frame.SetHtmlLoadObserver([&given](const QTextBrowser&) { given = true; });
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

// The active timers under the frame: what it has scheduled to do next.
QStringList ActiveTimers(const QObject& frame)
{
    QStringList active;
    for (const QTimer* timer : frame.findChildren<QTimer*>())
        if (timer->isActive())
            active << timer->parent()->metaObject()->className() + QStringLiteral(" ") + QString::number(timer->interval());
    return active;
}

// Pages held while the window runs a command wait for the hold's end without looking again (the
// window tells it), and go on as soon as it is told, not at a later look: a page given to a
// browser waits in its layout, a circuit's pages before they are made.
TEST_F(ResultFrame, HeldPagesWaitForTheHoldsEndAndGoOnWhenToldSo)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    calc::TModelVirRoom* room = AddRoom(circuit);
    room->Name = QStringLiteral("Bad Gehalten");
    AddRadiator(room);
    THtmlReport page;
    page.BeginPage(TResultTables::StyleSheetPath());
    page.AddContext(QStringLiteral("Gehalten"));
    page.EndPage();
    const struct {
        const char* Name;
        std::function<void(TFrmResult&)> Give;
        bool ReadBeforeTheHold; // the page is read while held, only its layout waits
        const char* Shown;
    } cases[] = {
        {"a page given", [&page](TFrmResult& frame) { frame.LoadHtml(frame.htmlHeizLast, &page); }, true, "Gehalten"},
        {"a circuit's pages", [circuit](TFrmResult& frame) { frame.ShowCircuitResult(circuit); }, false, "Bad Gehalten"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TFrmResult frame;
        frame.Initialize();
        frame.resize(1100, 650);
        frame.show();
        bool hold = true;
        int looks = 0;
        frame.SetHoldWhile([&] {
            ++looks;
            return hold;
        });
        c.Give(frame);
        QTRY_VERIFY_WITH_TIMEOUT(looks > 0 && (!c.ReadBeforeTheHold || !frame.htmlHeizLast->toPlainText().isEmpty()), 60000);
        EXPECT_FALSE(frame.IsSettled());
        const QStringList timers = ActiveTimers(frame);
        EXPECT_TRUE(timers.isEmpty()) << "held work looks again by itself: " << timers.join(QStringLiteral(", ")).toStdString();
        hold = false;
        frame.HoldReleased();
        if (c.ReadBeforeTheHold) {
            for (int turn = 0; turn < 20 && !frame.IsSettled(); ++turn)
                QCoreApplication::processEvents();
            EXPECT_TRUE(frame.IsSettled());
        }
        WaitUntilSettled(frame);
        EXPECT_TRUE(frame.htmlHeizLast->toPlainText().contains(QString::fromUtf8(c.Shown)));
    }
}

TEST_F(ResultFrame, APageGivenDuringALongLoadIsNotOverwrittenByIt)
{
    TFrmResult frame;
    std::map<QString, int> loads;
    frame.SetHtmlLoadObserver([&loads](const QTextBrowser& browser) { ++loads[browser.objectName()]; });
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();
    THtmlReport newer;
    newer.BeginPage(TResultTables::StyleSheetPath());
    newer.AddContext(QStringLiteral("Die neuere Seite"));
    newer.EndPage();
    const THtmlReport large = LargePage();
    frame.LoadHtml(frame.htmlHeizLast, &large);
    frame.LoadHtml(frame.htmlHeizLast, &newer);
    WaitUntilSettled(frame);
    EXPECT_EQ(frame.htmlHeizLast->toPlainText().trimmed(), QStringLiteral("Die neuere Seite"));
    EXPECT_EQ(loads, (std::map<QString, int>{{QStringLiteral("htmlHeizLast"), 1}}));
}

// The shown tab's page is read while the other pages are made and is that object's page; a newer
// object shown while it is still being read wins, on every page.
TEST_F(ResultFrame, TheShownPageReadBesideTheOthersGivesWayToANewerObject)
{
    calc::TModelVirCircuit* large = AddCircuit();
    large->Name = QStringLiteral("Heizkreis Groß");
    for (int i = 0; i < 150; ++i) {
        calc::TModelVirRoom* room = AddRoom(large);
        room->Name = QStringLiteral("Raum Groß %1").arg(i);
        AddRadiator(room);
    }
    calc::TModelVirCircuit* small = AddCircuit();
    small->Name = QStringLiteral("Heizkreis Klein");
    calc::TModelVirRoom* room = AddRoom(small);
    room->Name = QStringLiteral("Bad Klein");
    AddRadiator(room);
    TFrmResult frame;
    std::map<QString, int> loads;
    frame.SetHtmlLoadObserver([&loads](const QTextBrowser& browser) { ++loads[browser.objectName()]; });
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();

    frame.ShowCircuitResult(small);
    WaitUntilSettled(frame);
    EXPECT_TRUE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Bad Klein")));
    EXPECT_EQ(loads, (std::map<QString, int>{{QStringLiteral("htmlHeizLast"), 1}}));

    // The large circuit's heat-load page is being read when the small circuit is shown again.
    frame.ShowCircuitResult(large);
    // One turn of the event loop makes the shown tab's page first and starts reading it.
    QApplication::processEvents();
    EXPECT_FALSE(frame.IsSettled());
    frame.ShowCircuitResult(small);
    WaitUntilSettled(frame);
    EXPECT_TRUE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Bad Klein")));
    EXPECT_FALSE(frame.htmlHeizLast->toPlainText().contains(QStringLiteral("Groß")));
    EXPECT_EQ(loads, (std::map<QString, int>{{QStringLiteral("htmlHeizLast"), 2}}));
}

// An original never calculated is calculated for the variant's comparison over turns of the event
// loop, so that the window goes on between them (one circuit a turn when a turn has no time for
// more, all at once when it has), and is then marked as calculated. Several circuits a turn store
// the same rows as one a turn.
TEST_F(ResultFrame, TheOriginalIsCalculatedForTheComparisonOverTurns)
{
    const struct {
        const char* Name;
        int StepMs;
        std::set<long> Seen; // original circuits calculated, as the window sees them between turns
    } cases[] = {
        {"one a turn", 0, {0, 1, 2, 3, 4}},
        {"all in one turn", 600000, {0, 4}},
    };
    std::vector<std::vector<QVariantList>> stored; // each case's originals' stored results
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        const auto [original, variant] = AddOriginalAndVariant();
        std::vector<calc::TModelVirCircuit*> originals;
        std::vector<calc::TModelVirRadiator*> originalRadiators;
        for (calc::TModelVirBuilding* building : {original, variant})
            for (int c = 0; c < 4; ++c) {
                calc::TModelVirCircuit* circuit = AddStrandCircuit(building);
                calc::TModelVirRadiator* radiator = AddRoomOfLoad(circuit, c);
                if (building == original) {
                    originals.push_back(circuit);
                    originalRadiators.push_back(radiator);
                }
            }
        original->SetRecalcNeeded(1);
        TFrmResult frame;
        frame.Initialize();
        frame.SetOriginalStepMs(k.StepMs);
        frame.resize(1100, 650);
        frame.PageControl1->setTabVisible(frame.PageControl1->indexOf(frame.tabSanierung), true);
        frame.PageControl1->setCurrentWidget(frame.tabSanierung);
        // The frame asks whether to hold before each step it takes from the event loop: what it finds
        // calculated then is what the window sees between two steps.
        std::set<long> seen;
        frame.SetHoldWhile([&] {
            seen.insert(long(std::count_if(originals.begin(), originals.end(),
                                           [](const calc::TModelVirCircuit* c) { return c->Volumenstrom > 0.0; })));
            return false;
        });
        frame.ShowBuildingResult(variant);
        WaitUntilSettled(frame);
        EXPECT_EQ(seen, k.Seen);
        EXPECT_EQ(original->RecalcNeeded(), 0);
        EXPECT_TRUE(frame.htmlSanierung->toPlainText().contains(QStringLiteral("Sanierung")));
        std::vector<QVariantList> rows;
        for (std::size_t i = 0; i < originals.size(); ++i) {
            const QString circuit = originals[i]->GetGuid().ToString();
            const QString radiator = originalRadiators[i]->GetGuid().ToString();
            rows.push_back({Column(QStringLiteral("select VorlaufTemperatur from Regelgruppe where UUID = '%1'").arg(circuit)),
                            Column(QStringLiteral("select RuecklaufTemperatur from Regelgruppe where UUID = '%1'").arg(circuit)),
                            Column(QStringLiteral("select Volumenstrom from CircuitInstallation where UUID = '%1'").arg(circuit)),
                            Column(QStringLiteral("select RuecklaufTemperatur from Heizkoerper where UUID = '%1'").arg(radiator)),
                            Column(QStringLiteral("select VorlaufTemperatur from Heizkoerper where UUID = '%1'").arg(radiator))});
            for (const QVariant& value : rows.back())
                EXPECT_GT(value.toDouble(), 0.0) << "stored, circuit " << i;
        }
        stored.push_back(rows);
    }
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_NE(stored[0][0][0], stored[0][3][0]) << "the circuits differ, so a row written to another circuit would show";
}

// The page the user looks at comes first: the other tabs' pages, and the comparison's original that
// the renovation page needs, are made only once the shown page is read and laid out. A tab opened
// while the fill waits for that page gets its own page all the same.
TEST_F(ResultFrame, TheShownPageIsLaidOutBeforeTheOtherTabsArePrepared)
{
    const auto [original, variant] = AddOriginalAndVariant();
    std::vector<calc::TModelVirCircuit*> originals;
    for (calc::TModelVirBuilding* building : {original, variant})
        for (int c = 0; c < 2; ++c) {
            calc::TModelVirCircuit* circuit = AddStrandCircuit(building);
            // The variant's rooms make a heat-load page that takes the reader and the slices a while.
            for (int r = 0; r < (building == variant ? 150 : 1); ++r)
                AddRoomOfLoad(circuit, c)->Room->Name = QStringLiteral("Raum %1-%2").arg(c).arg(r);
            if (building == original)
                originals.push_back(circuit);
        }
    const auto originalsCalculated = [&originals] {
        return std::count_if(originals.begin(), originals.end(), [](const calc::TModelVirCircuit* c) { return c->Volumenstrom > 0.0; });
    };
    const struct {
        const char* Name;
        bool OpenRenovationTabAtOnce;
    } cases[] = {{"the shown tab stays", false}, {"the renovation tab opened while the fill waits", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        for (calc::TModelVirCircuit* circuit : originals)
            circuit->Volumenstrom = 0.0;
        original->SetRecalcNeeded(1);
        TFrmResult frame;
        frame.Initialize();
        frame.resize(1100, 650);
        frame.show();
        frame.PageControl1->setTabVisible(frame.PageControl1->indexOf(frame.tabSanierung), true);
        ASSERT_EQ(frame.PageControl1->currentWidget(), frame.tabHeizlast);
        long calculatedWhenShown = -1;
        bool settledWhenShown = true;
        QString shownText;
        QObject::connect(&frame, &TFrmResult::ShownPageReady, [&] {
            calculatedWhenShown = long(originalsCalculated());
            settledWhenShown = frame.IsSettled();
            shownText = frame.PageControl1->currentWidget() == frame.tabHeizlast ? frame.htmlHeizLast->toPlainText()
                                                                                : frame.htmlSanierung->toPlainText();
        });
        frame.ShowBuildingResult(variant);
        if (k.OpenRenovationTabAtOnce) {
            // One turn makes the heat-load page and starts reading it; then the user opens another tab.
            QApplication::processEvents();
            OpenTab(frame, frame.tabSanierung);
            EXPECT_TRUE(frame.htmlSanierung->toPlainText().contains(QStringLiteral("Sanierung")));
            EXPECT_EQ(originalsCalculated(), 2);
            continue;
        }
        WaitUntilSettled(frame);
        EXPECT_EQ(calculatedWhenShown, 0) << "the original waited for the shown page";
        EXPECT_FALSE(settledWhenShown) << "the other tabs were still to be made";
        EXPECT_TRUE(shownText.contains(QStringLiteral("Raum 1-149")));
        EXPECT_EQ(originalsCalculated(), 2);
        OpenTab(frame, frame.tabSanierung);
        EXPECT_TRUE(frame.htmlSanierung->toPlainText().contains(QStringLiteral("Sanierung")));
    }
}

// A variant's heat-load page of many circuits (read in parts on a machine of several processors)
// holds every circuit once and in order, each room once, every room name a link to its room.
TEST_F(ResultFrame, AVariantPageOfManyCircuitsHoldsEveryRoomOnceInOrder)
{
    std::vector<calc::TModelVirRoom*> rooms;
    for (int c = 0; c < 12; ++c) {
        calc::TModelVirCircuit* circuit = AddCircuit();
        circuit->Name = QStringLiteral("HK %1").arg(c);
        circuit->Building->Sanierungsalternative = true;
        for (int r = 0; r < 40; ++r) {
            calc::TModelVirRoom* room = AddRoom(circuit);
            room->Name = QStringLiteral("Raum %1-%2").arg(c).arg(r);
            AddRadiator(room);
            rooms.push_back(room);
        }
    }
    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();
    frame.ShowBuildingResult(rooms.front()->Circuit->Building);
    WaitUntilSettled(frame);
    ASSERT_EQ(frame.PageControl1->currentWidget(), frame.tabHeizlast);
    if (!testsupport::PictureFolder().isEmpty()) // the page at the start of every circuit
        for (int c = 0; c < 12; ++c)
            if (frame.htmlHeizLast->find(QStringLiteral("Heizkreis: HK %1").arg(c))) {
                frame.htmlHeizLast->ensureCursorVisible();
                QApplication::processEvents();
                testsupport::SavePicture(frame, QStringLiteral("variant-%1").arg(c));
            }

    const QString text = frame.htmlHeizLast->toPlainText();
    qsizetype last = -1;
    for (int c = 0; c < 12; ++c) {
        const QRegularExpression context(QStringLiteral("Heizkreis: HK %1(?!\\d)").arg(c));
        EXPECT_EQ(text.count(context), 1) << c;
        EXPECT_GT(text.indexOf(context), last) << c;
        last = text.indexOf(context);
    }
    std::map<QString, int> linked;
    for (const auto& [href, name] : Anchors(*frame.htmlHeizLast))
        if (const TResultLink link = ParseResultLink(href); link.Valid && !name.contains(u':'))
            if (calc::TModelVirRoom* room = calc::CurrentProject()->FindRoom(link.Guid)) {
                EXPECT_EQ(name, room->Name);
                ++linked[name];
            }
    EXPECT_EQ(linked.size(), rooms.size());
    for (const auto& [name, count] : linked)
        EXPECT_EQ(count, 1) << name.toStdString();
}

// A message table too long for one table is written in parts (HtmlReport tests); on the page the
// parts look as one table: drawn beside the same rows joined into one table, every pixel is the same.
TEST_F(ResultFrame, AMessageTableInPartsLooksAsOneTable)
{
    THtmlReport report;
    report.BeginPage(TResultTables::StyleSheetPath());
    report.AddContext(QStringLiteral("Kontext"));
    report.BeginTable();
    const int rows = 2 * THtmlReport::MessageRowsPerTable + 20;
    for (int i = 0; i < rows; ++i) {
        // Texts of several lengths in every part, the longest in the last, and every kind.
        const QString text = QStringLiteral("Raum %1: Heizkörper zu klein").arg(i) +
                             (i % 37 == 0 ? QStringLiteral(", die Vorlauftemperatur reicht nicht aus") : QString()) +
                             (i == rows - 1 ? QStringLiteral(" und noch ein viel längerer Text am Ende der Liste") : QString());
        report.AddMessageRows(*calc::TMeldung::Create(text, static_cast<unsigned char>(calc::mkFehler + i % 3)), nullptr);
    }
    report.EndTable();
    report.EndPage();
    const QString parts = report.Text();
    ASSERT_EQ(parts.count(QStringLiteral("<table")), 3);
    // The same rows in one table of the parts' widths.
    QString one = parts;
    one.remove(QRegularExpression(QStringLiteral("</table>\\r\\n<table class=\"vr\" cellpadding=\"2\" width=\"99%\" style=\"margin-top:-2px[^\"]*\">")));
    one.replace(QStringLiteral(" style=\"margin-bottom:0\""), QString());
    ASSERT_EQ(one.count(QStringLiteral("<table")), 1);

    auto draw = [](const QString& html) {
        QTextDocument document;
        document.setHtml(html);
        return restest::DrawDocument(document);
    };
    const QImage expected = draw(one);
    const QImage image = draw(parts);
    ASSERT_EQ(image.size(), expected.size());
    ASSERT_GT(image.height(), rows * 15);
    // The cells' background shows that the style sheet was applied.
    qint64 differing = 0, styled = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            differing += image.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
            styled += qRgb(0xec, 0xf3, 0xef) == expected.pixel(x, y) ? 1 : 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(styled, rows * 800) << "the style sheet was not applied";
}

// The valve page of a circuit built by hand, rendered offscreen, against its control image. Its
// tolerance allows a few pixels of another machine's font smoothing, not one changed letter.
constexpr testsupport::TImageTolerance ValvePageTolerance{48, 12};

TEST_F(ResultFrame, ValvePageLooksAsItsControlImage)
{
    calc::TModelVirCircuit* circuit = AddCircuit();
    circuit->Name = QStringLiteral("Heizkreis EG");
    circuit->HasPump = true;
    circuit->IsPumpControlled = true;
    circuit->PumpControlledFrom = 50;
    circuit->PumpControlledTo = 600;
    circuit->Foerderhoehe = 180;
    circuit->Volumenstrom = 0.32;
    circuit->VorlaufTemperatur = 58;
    circuit->RuecklaufTemperatur = 44;
    circuit->PumpHeadDesign = 150;
    circuit->MaxLaenge = 30;
    circuit->BalanceOutcome = 1;
    for (const char* name : {"Wohnen", "Küche"}) {
        calc::TModelVirRoom* room = AddRoom(circuit, 1200.0);
        room->Name = QString::fromUtf8(name);
        calc::TModelVirRadiator* radiator = AddRadiator(room);
        radiator->RuecklaufTemperatur = 45;
        radiator->OutputQuotient = 1.1;
        radiator->RequiredKv = 0.15;
        radiator->ValveDifferentialPressure = 90;
        radiator->VolumeFlow = 0.16;
        radiator->VentilHersteller = QStringLiteral("Heimeier");
        radiator->ValveTypeUsed = QStringLiteral("V-exakt II");
        radiator->PresettingText = QStringLiteral("3");
    }
    for (calc::TModelVirCore* o : std::initializer_list<calc::TModelVirCore*>{Project, Building, circuit})
        o->State = calc::stOk;

    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.ShowCircuitResult(circuit);
    frame.PageControl1->setCurrentWidget(frame.tabEinstellVentile);
    WaitUntilSettled(frame);
    const QImage image = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);

    const QString control = QStringLiteral(VR_TEST_DATA_DIR "/valvepage.png");
    if (qEnvironmentVariableIsSet("VR_UPDATE_CONTROL_IMAGES"))
        image.save(control);
    const QString differs = testsupport::CompareWithControlImage(image, control, QStringLiteral("valvepage"), ValvePageTolerance);
    EXPECT_TRUE(differs.isEmpty()) << differs.toStdString();

    // The tolerance does not let a changed line of text pass: the same page with one letter of a
    // valve type changed is told apart.
    circuit->Rooms().Item<calc::TModelVirRoom>(1)->Radiators().Item<calc::TModelVirRadiator>(0)->ValveTypeUsed =
        QStringLiteral("V-exakt IV");
    frame.ShowCircuitResult(circuit);
    WaitUntilSettled(frame);
    const QImage changed = frame.grab().toImage();
    const qint64 changedPixels = testsupport::DifferingPixels(changed, image, ValvePageTolerance.MaxChannelDifference);
    EXPECT_GT(changedPixels, ValvePageTolerance.MaxDifferingPixels);
}

} // namespace
