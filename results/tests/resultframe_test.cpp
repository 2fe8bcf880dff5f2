// The result frame as the user sees it: a calculated example house shown as circuit and building
// results, links clicked in the browser, and a page rendered offscreen against its control image.

#include "ResultFrameTestSupport.h"

using namespace restest;

namespace {

class ResultFrame : public TResultFrameFixture {};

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

TEST_F(ResultFrame, BuildingResultOfAnOrdinaryBuildingHoldsTheMessagesOnly)
{
    calc::TModelVirProject* project = OpenCalculatedExample();
    ASSERT_TRUE(project);
    auto* building = project->Buildings.Item<calc::TModelVirBuilding>(0);
    TFrmResult frame;
    restest::TGivenPages given(frame);
    std::map<QString, int>& loads = given.Counts;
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

namespace {

// The note that the building has several circuits is worked out from the circuits it has when the
// page is made: a sibling deleted while the circuit's pages were being made is gone from it.
TEST_F(ResultFrame, TheSeveralCircuitsNoteCountsTheCircuitsTheBuildingHasNow)
{
    const QString note = environment::GetText(5812);
    ASSERT_FALSE(note.isEmpty());
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "sibling deleted" : "both circuits");
        calc::TModelVirCircuit* shown = AddCircuit();
        calc::TModelVirCircuit* sibling = AddCircuit();
        TFrmResult frame;
        frame.Initialize();
        frame.resize(1000, 600);
        frame.show();
        frame.ShowCircuitResult(shown);
        if (deleted) {
            ASSERT_TRUE(sibling->Delete());
        }
        WaitUntilSettled(frame);
        EXPECT_EQ(frame.htmlHeizLast->toPlainText().contains(note), !deleted) << frame.htmlHeizLast->toPlainText().toStdString();
        ASSERT_TRUE(shown->Delete());
        if (!deleted) {
            ASSERT_TRUE(sibling->Delete());
        }
    }
}

} // namespace
