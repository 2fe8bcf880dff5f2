// The result frame of a renovation variant: its original calculated for the comparison over the
// window's turns, and a variant page of many circuits.

#include "ResultFrameTestSupport.h"

#include "CalcMessages.h"

using namespace restest;

namespace {

class ResultFrameVariant : public TResultFrameFixture {};

// An original never calculated is calculated for the variant's comparison over turns of the event
// loop, so that the window goes on between them (one circuit a turn when a turn has no time for
// more, all at once when it has), and is then marked as calculated. Several circuits a turn store
// the same rows as one a turn.
TEST_F(ResultFrameVariant, TheOriginalIsCalculatedForTheComparisonOverTurns)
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

// A variant's heat-load page of many circuits (read in parts on a machine of several processors)
// holds every circuit once and in order, each room once, every room name a link to its room.
TEST_F(ResultFrameVariant, AVariantPageOfManyCircuitsHoldsEveryRoomOnceInOrder)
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

// The radiator overview lists the messages as every other page of the circuit or building does:
// a failed circuit's rooms never stand there without the word why. A building's overview names
// each circuit above its table.
TEST_F(ResultFrameVariant, TheOverviewListsTheMessagesOfTheOtherPages)
{
    const auto [original, variant] = AddOriginalAndVariant();
    calc::TModelVirCircuit* failed = nullptr;
    for (calc::TModelVirBuilding* building : {original, variant})
        for (int c = 0; c < 2; ++c) {
            calc::TModelVirCircuit* circuit = AddStrandCircuit(building);
            circuit->Name = QStringLiteral("HK %1").arg(c + 1);
            AddRoomOfLoad(circuit, c)->Room->Name = QStringLiteral("Raum %1").arg(c + 1);
            if (building == variant && c == 0)
                failed = circuit;
        }
    failed->MaxLaenge = 0; // no strand length: the circuit's check fails
    ASSERT_EQ(failed->CheckAll(), calc::stError);
    const QStringList messages = calc::CalcMessageTexts(*variant, failed);
    ASSERT_FALSE(messages.isEmpty());

    TFrmResult frame;
    frame.Initialize();
    frame.resize(1100, 650);
    frame.show();
    const auto overviewOf = [&frame](const std::function<void()>& show) {
        show();
        WaitUntilSettled(frame);
        OpenTab(frame, frame.TabRaum);
        return frame.HTMLRaum->toPlainText().replace(QChar(0xA0), u' ');
    };
    const auto heatLoadPage = [&frame] {
        OpenTab(frame, frame.tabHeizlast);
        return frame.htmlHeizLast->toPlainText().replace(QChar(0xA0), u' ');
    };

    const QString circuitPage = overviewOf([&] { frame.ShowCircuitResult(failed); });
    const QString circuitHeatLoad = heatLoadPage();
    for (const QString& message : messages) {
        EXPECT_TRUE(circuitPage.contains(message)) << message.toStdString() << "\n" << circuitPage.toStdString();
        EXPECT_TRUE(circuitHeatLoad.contains(message)) << message.toStdString();
    }
    EXPECT_TRUE(circuitPage.contains(QStringLiteral("Raum 1")));
    EXPECT_LT(circuitPage.indexOf(messages.front()), circuitPage.indexOf(QStringLiteral("Heizkörperübersicht")));

    const QStringList buildingMessages = calc::CalcMessageTexts(*variant, nullptr);
    const QString buildingPage = overviewOf([&frame, building = variant] { frame.ShowBuildingResult(building); });
    for (const QString& message : buildingMessages)
        EXPECT_TRUE(buildingPage.contains(message)) << message.toStdString() << "\n" << buildingPage.toStdString();
    const qsizetype first = buildingPage.indexOf(QStringLiteral("Heizkörperübersicht \"HK 1\""));
    const qsizetype second = buildingPage.indexOf(QStringLiteral("Heizkörperübersicht \"HK 2\""));
    EXPECT_GE(first, 0) << buildingPage.toStdString();
    EXPECT_GT(second, first);
    EXPECT_EQ(buildingPage.count(QStringLiteral("Heizkörperübersicht")), 2);
    EXPECT_GT(buildingPage.indexOf(QStringLiteral("Raum 2")), second);
    if (!testsupport::PictureFolder().isEmpty())
        testsupport::SavePicture(frame, QStringLiteral("variant-overview"));
}

} // namespace
