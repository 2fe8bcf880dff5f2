// The result frame's fill: which page comes first, what waits while the window runs a command, and
// that a newer object or project replaces every page of the one before.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFrameFill : public TResultFrameFixture {};

// Only the shown tab's browser gets its page at once; another tab's page is loaded when the user
// opens it, once, and a page not yet opened is replaced by the next object's, never shown stale.
TEST_F(ResultFrameFill, AHiddenTabGetsItsPageWhenOpenedAndNeverAStaleOne)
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
    restest::TGivenPages given(frame);
    std::map<QString, int>& loads = given.Counts;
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

// Pages held while the window runs a command wait for the hold's end without looking again (the
// window tells it), and go on as soon as it is told, not at a later look: a page given to a
// browser waits in its layout, a circuit's pages before they are made.
TEST_F(ResultFrameFill, HeldPagesWaitForTheHoldsEndAndGoOnWhenToldSo)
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

// A newer page given to the browser while a large one is still being read wins: the large one,
// done before or after it, is never given to the browser.
TEST_F(ResultFrameFill, APageGivenDuringALongLoadIsNotOverwrittenByIt)
{
    TFrmResult frame;
    restest::TGivenPages given(frame);
    std::map<QString, int>& loads = given.Counts;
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
TEST_F(ResultFrameFill, TheShownPageReadBesideTheOthersGivesWayToANewerObject)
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
    restest::TGivenPages given(frame);
    std::map<QString, int>& loads = given.Counts;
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

// The page the user looks at comes first: the other tabs' pages, and the comparison's original that
// the renovation page needs, are made only once the shown page is read and laid out. A tab opened
// while the fill waits for that page gets its own page all the same.
TEST_F(ResultFrameFill, TheShownPageIsLaidOutBeforeTheOtherTabsArePrepared)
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

// The overview of a project that was let go is no longer shown: not while nothing is shown, and not
// beside an ordinary building of the next project, whose overview would keep the page before.
TEST_F(ResultFrameFill, TheOverviewOfAProjectLetGoIsShownNoMore)
{
    const auto [original, variant] = AddOriginalAndVariant();
    calc::TModelVirCircuit* circuit = AddStrandCircuit(variant);
    AddRoomOfLoad(circuit, 0);
    AddRoomOfLoad(AddStrandCircuit(original), 0);
    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.ShowCircuitResult(circuit);
    OpenTab(frame, frame.TabRaum);
    ASSERT_FALSE(frame.HTMLRaum->toPlainText().isEmpty());

    frame.ShowCircuitResult(nullptr);
    WaitUntilSettled(frame);
    for (const QTextBrowser* browser : {frame.HTMLRaum, frame.htmlHeizLast, frame.htmlVentile, frame.htmlSanierung})
        EXPECT_TRUE(browser->toPlainText().isEmpty()) << browser->objectName().toStdString();

    frame.ShowCircuitResult(circuit);
    OpenTab(frame, frame.TabRaum);
    ASSERT_FALSE(frame.HTMLRaum->toPlainText().isEmpty());
    // The next project comes without the frame being told that this one went.
    calc::TModelVirProject* next = OpenCalculatedExample();
    ASSERT_TRUE(next);
    frame.ShowCircuitResult(next->Circuits.Item<calc::TModelVirCircuit>(0));
    WaitUntilSettled(frame);
    EXPECT_TRUE(frame.HTMLRaum->toPlainText().isEmpty()) << frame.HTMLRaum->toPlainText().left(200).toStdString();
    OpenTab(frame, frame.tabHeizlast);
    EXPECT_FALSE(frame.htmlHeizLast->toPlainText().isEmpty());
}

// A fill step that tells a failure in a message box lets the window go on; a variant shown
// meanwhile gets its own pages, each once, and none of the fill before.
TEST_F(ResultFrameFill, AShowWhileAFillStepTellsAFailureGetsOnlyItsOwnPages)
{
    const auto [original, variant] = AddOriginalAndVariant();
    for (calc::TModelVirBuilding* building : {original, variant})
        for (int c = 0; c < 3; ++c)
            AddRoomOfLoad(AddStrandCircuit(building), c);
    const auto [otherOriginal, otherVariant] = AddOriginalAndVariant();
    calc::TModelVirBuilding* const other = otherVariant; // captured below: clang 14 captures no binding
    for (calc::TModelVirBuilding* building : {otherOriginal, other})
        AddRoomOfLoad(AddStrandCircuit(building), 0);
    original->SetRecalcNeeded(1);
    otherOriginal->SetRecalcNeeded(1);
    TFrmResult frame;
    frame.Initialize();
    frame.SetOriginalStepMs(0);
    frame.resize(1100, 650);
    frame.PageControl1->setTabVisible(frame.PageControl1->indexOf(frame.tabSanierung), true);
    frame.PageControl1->setCurrentWidget(frame.tabSanierung);
    restest::TGivenPages given(frame);
    std::map<QString, int>& loads = given.Counts;
    // The original's results cannot be written: the calculation tells so, and while the box is open
    // the user chooses the other variant (whose original can be written again).
    QSqlQuery readOnly(Project->Database());
    ASSERT_TRUE(readOnly.exec(QStringLiteral("PRAGMA query_only = ON")));
    bool chosen = false;
    TDialogsThatRun dialogs([&] {
        chosen = true;
        QSqlQuery writable(Project->Database());
        EXPECT_TRUE(writable.exec(QStringLiteral("PRAGMA query_only = OFF")));
        loads.clear();
        frame.ShowBuildingResult(other);
    });
    frame.ShowBuildingResult(variant);
    WaitUntilSettled(frame);
    ASSERT_TRUE(chosen) << "no failure was told";
    EXPECT_EQ(frame.ShownGuid(), other->GetGuid().ToString());
    for (QWidget* tab : {frame.tabHeizlast, frame.tabEinstellVentile, frame.TabRaum, frame.tabSanierung})
        OpenTab(frame, tab);
    for (const char* browser : {"htmlHeizLast", "htmlVentile", "HTMLRaum", "htmlSanierung"})
        EXPECT_EQ(loads[QLatin1String(browser)], 1) << browser;
    EXPECT_EQ(otherOriginal->RecalcNeeded(), 0);
}

} // namespace
