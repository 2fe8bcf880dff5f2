// The result frame of a renovation variant: its original calculated for the comparison over the
// window's turns, and a variant page of many circuits.

#include "ResultFrameTestSupport.h"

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

} // namespace
