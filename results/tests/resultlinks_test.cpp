// What a result link opens, and when the result tab calculates: run against a project with a
// recording navigation in place of the main window.

#include "ResultsTestSupport.h"

#include "ResultLinks.h"

#include "CalcCommands.h"

#include "QNSettings.h"

#include "modSanierung.h"

using namespace results;

namespace {

using restest::TRecordingNavigation;

// Gives each test one building, circuit, room and radiator with different names, so that a
// recorded step such as "select Bad" tells which object was reached. A test turns an object into a
// link, lets HandleResultLink act on it and compares the texts that Navigation recorded, in their
// order. The later tests leave links aside and check which object a selection stands for and which
// calculation it starts.
class ResultLinks : public restest::TResultsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines after it already use Project and Building.
        TResultsFixture::SetUp();
        Project->Name = QStringLiteral("Projekt");
        Building->Name = QStringLiteral("Haus");
        Circuit = AddCircuit();
        Circuit->Name = QStringLiteral("HK1");
        Room = AddRoom(Circuit);
        Room->Name = QStringLiteral("Bad");
        Radiator = AddRadiator(Room);
        Radiator->Name = QStringLiteral("HK Bad");
    }

    // Sends a link to the object through HandleResultLink and returns the steps of this one click.
    // The link must be accepted even where the returned list is empty, as for presets whose tab is
    // hidden.
    QStringList Click(const calc::TModelVirCore& object, int page)
    {
        // Without this, the steps of an earlier click would stand in front of those of the next
        // one.
        Navigation.Steps.clear();
        EXPECT_TRUE(HandleResultLink(ResultLinkTarget(object.GetGuid(), page), Project, Navigation));
        return Navigation.Steps;
    }

    calc::TModelVirCircuit* Circuit = nullptr;
    calc::TModelVirRoom* Room = nullptr;
    calc::TModelVirRadiator* Radiator = nullptr;
    TRecordingNavigation Navigation;
};

TEST_F(ResultLinks, EachObjectOpensItsPageAndSubPage)
{
    // The tab numbers are taken from the enum, so the expected texts follow if its values change.
    const int project = int(TResultTab::Project), building = int(TResultTab::Building),
              circuit = int(TResultTab::Circuit);
    // A page number without a sub-page ends after the tab step, as with 4 for the building and 5
    // for the circuit. Circuit pages 2 and 4 both lead to TabSheet4.
    const struct {
        const calc::TModelVirCore* Object;
        int Page;
        QStringList Steps;
    } cases[] = {
        {Project, 0, {"select Projekt", QStringLiteral("tab %1").arg(project)}},
        {Building, 0, {"select Haus", QStringLiteral("tab %1").arg(building)}},
        {Building, 1, {"select Haus", QStringLiteral("tab %1").arg(building), QStringLiteral("page %1 tabTypol").arg(building)}},
        {Building, 3, {"select Haus", QStringLiteral("tab %1").arg(building), QStringLiteral("page %1 tabWP").arg(building)}},
        {Building, 4, {"select Haus", QStringLiteral("tab %1").arg(building)}},
        {Circuit, 0, {"select HK1", QStringLiteral("tab %1").arg(circuit)}},
        {Circuit, 1, {"select HK1", QStringLiteral("tab %1").arg(circuit), QStringLiteral("page %1 TabSheet1").arg(circuit)}},
        {Circuit, 2, {"select HK1", QStringLiteral("tab %1").arg(circuit), QStringLiteral("page %1 TabSheet4").arg(circuit)}},
        {Circuit, 3, {"select HK1", QStringLiteral("tab %1").arg(circuit), QStringLiteral("page %1 tabKennlinie").arg(circuit)}},
        {Circuit, 4, {"select HK1", QStringLiteral("tab %1").arg(circuit), QStringLiteral("page %1 TabSheet4").arg(circuit)}},
        {Circuit, 5, {"select HK1", QStringLiteral("tab %1").arg(circuit)}},
        {Room, 0, {"select Bad", QStringLiteral("tab %1").arg(int(TResultTab::Room))}},
        {Radiator, 0, {"select HK Bad", QStringLiteral("tab %1").arg(int(TResultTab::Radiators))}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Click(*c.Object, c.Page), c.Steps) << c.Object->Name.toStdString() << " " << c.Page;
}

TEST_F(ResultLinks, SimpleEntryOpensTheCircuitTable)
{
    // With simple entry, a room or radiator is shown in its circuit's table: the table is chosen,
    // its tab opened and the object's row focused last. The steps name the circuit first, then the
    // object.
    Project->SimpleEntry = true;
    const QString table = QStringLiteral("tab %1").arg(int(TResultTab::CircuitTable));
    EXPECT_EQ(Click(*Room, 0), (QStringList{"table HK1 Bad", table, "focus HK1 Bad"}));
    EXPECT_EQ(Click(*Radiator, 0), (QStringList{"table HK1 HK Bad", table, "focus HK1 HK Bad"}));
}

TEST_F(ResultLinks, PresetsOnlyWhileTheirTabShows)
{
    // The presets get their identity before a link is made, since the link is built from their
    // GUID.
    auto* presets = Project->NewOwned<calc::TModelVirSanierung>();
    presets->NewIdentity();
    // RenovationVisible has not been set yet: the link still counts as handled, but no step is
    // taken.
    EXPECT_EQ(Click(*presets, 0), QStringList());
    Navigation.RenovationVisible = true;
    EXPECT_EQ(Click(*presets, 0), (QStringList{QStringLiteral("tab %1").arg(int(TResultTab::Renovation)),
                                               QStringLiteral("presets ") + presets->GetGuid().ToString()}));
}

TEST_F(ResultLinks, UnknownMalformedAndForeignLinks)
{
    // The return value tells whether the link is of the program's own kind, not whether something
    // opened. An unknown GUID, a broken one and a missing project therefore give true without a
    // step, while the two foreign addresses give false.
    EXPECT_TRUE(HandleResultLink(QStringLiteral("virelto:{12345678-1234-1234-1234-123456789ABC}0"), Project, Navigation));
    EXPECT_TRUE(HandleResultLink(QStringLiteral("virelto:{broken"), Project, Navigation));
    EXPECT_TRUE(HandleResultLink(ResultLinkTarget(Circuit->GetGuid(), 1), nullptr, Navigation));
    EXPECT_FALSE(HandleResultLink(QStringLiteral("about:blank"), Project, Navigation));
    EXPECT_FALSE(HandleResultLink(QStringLiteral("file:///etc/passwd"), Project, Navigation));
    // Checked before the help link, which adds the first step to the list.
    EXPECT_TRUE(Navigation.Steps.isEmpty());
    EXPECT_TRUE(HandleResultLink(QStringLiteral("virelto:Help"), Project, Navigation));
    EXPECT_EQ(Navigation.Steps, QStringList{"help Voreinstellbare_Thermostatventile"});
    EXPECT_TRUE(LogContains(QStringLiteral("bevore navigate url=about:blank")));
}

TEST_F(ResultLinks, ResultObjectOfTheSelection)
{
    using mainwindow::TNodeObject;
    // A selection is either a model object or a tree item without one. These three items cover the
    // second kind; the radiator group is passed with Room as its parent and leads to that room's
    // circuit.
    mainwindow::TTreeItemBauteil elements(Room);
    mainwindow::TTreeItemRadiator group(0, &Room->Radiators());
    mainwindow::TTreeItemRadiatorTable table(Circuit);
    EXPECT_EQ(mainwindow::ResultObjectOfSelection(TNodeObject{Project, nullptr}, nullptr), Building);
    EXPECT_EQ(mainwindow::ResultObjectOfSelection(TNodeObject{Building, nullptr}, nullptr), Building);
    EXPECT_EQ(mainwindow::ResultObjectOfSelection(TNodeObject{Circuit, nullptr}, nullptr), Circuit);
    EXPECT_EQ(mainwindow::ResultObjectOfSelection(TNodeObject{Room, nullptr}, nullptr), Circuit);
    EXPECT_EQ(mainwindow::ResultObjectOfSelection(TNodeObject{nullptr, &elements}, nullptr), Circuit);
    EXPECT_EQ(mainwindow::ResultObjectOfSelection(TNodeObject{nullptr, &group}, Room), Circuit);
    // The circuit table has no result object even though its circuit is handed over as the parent.
    EXPECT_EQ(mainwindow::ResultObjectOfSelection(TNodeObject{nullptr, &table}, Circuit), nullptr);
    EXPECT_EQ(mainwindow::ResultObjectOfSelection(TNodeObject{}, nullptr), nullptr);
}

TEST_F(ResultLinks, ResultTabCalculatesWhatWasNotCalculatedYet)
{
    using mainwindow::TNodeObject;
    int circuitRuns = 0, buildingRuns = 0;
    // Both counters start at zero for each run, so an expectation sees that run alone. The
    // callbacks only count and calculate nothing, so the building's recalculation flag keeps the
    // value the test gave it.
    auto run = [&](const TNodeObject& selected, calc::TModelVirCore* parent = nullptr) {
        circuitRuns = buildingRuns = 0;
        mainwindow::RunResultTabRule(selected, parent, [&] { ++circuitRuns; }, [&] { ++buildingRuns; });
    };
    // Forgets any earlier calculation, so that the first run is due whatever happened before.
    mainwindow::ResetLastCalculated();
    run(TNodeObject{Room, nullptr});
    EXPECT_EQ(circuitRuns, 1);
    run(TNodeObject{Project, nullptr});
    EXPECT_EQ(buildingRuns, 1);

    // The circuit was calculated last and its building is unchanged: the pages stay.
    ASSERT_TRUE(mainwindow::QNWriteString(QStringLiteral("Calc"), QStringLiteral("Lastcircuit"), Circuit->GetGuid().ToString()));
    // The flag belongs to the building, yet it decides whether the selected circuit is due.
    Building->SetRecalcNeeded(0);
    run(TNodeObject{Circuit, nullptr});
    EXPECT_EQ(circuitRuns, 0);

    // Changed since: Modis 0 recalculates, 2 leaves the pages, 1 asks.
    Building->SetRecalcNeeded(1);
    // Modis has not been written in this test up to here; the run calculates without asking.
    run(TNodeObject{Circuit, nullptr});
    EXPECT_EQ(circuitRuns, 1);
    mainwindow::QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 2);
    run(TNodeObject{Circuit, nullptr});
    EXPECT_EQ(circuitRuns, 0);

    mainwindow::QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 1);
    // The answer is queued before the run because the question is asked within it. The true stands
    // for the ticked box, which turns the answer into the stored setting: No becomes 2, and Yes
    // further down becomes 0.
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::No, true};
    run(TNodeObject{Circuit, nullptr});
    EXPECT_EQ(circuitRuns, 0);
    // The list was not cleared before, so a single request also shows that none of the earlier
    // runs asked.
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests.at(0).DontShowText, QStringLiteral("Nicht mehr fragen"));
    EXPECT_EQ(mainwindow::QNReadInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), -1), 2);

    // The ticked No has stored 2, which would suppress the second question, so Modis is set back
    // to 1.
    mainwindow::QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 1);
    Dialogs.Answers << environment::TMessageAnswer{environment::TModalResult::Yes, true};
    run(TNodeObject{Circuit, nullptr});
    EXPECT_EQ(circuitRuns, 1);
    EXPECT_EQ(mainwindow::QNReadInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), -1), 0);
}

// A project without buildings has nothing to calculate or show: the tab stays quiet. A selection of
// no fitting kind is an error the user is told.
TEST_F(ResultLinks, ResultTabWithoutAResultObject)
{
    calc::TModelVirProject empty{QString()};
    mainwindow::TTreeItemRadiatorTable table(Circuit);
    const struct {
        const char* Name;
        mainwindow::TNodeObject Selection;
        bool Told;
    } cases[] = {
        {"project without buildings", mainwindow::TNodeObject{&empty, nullptr}, false},
        {"circuit table", mainwindow::TNodeObject{nullptr, &table}, true},
        {"nothing", mainwindow::TNodeObject{}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Dialogs.Requests.clear();
        int runs = 0;
        // Both callbacks raise the same counter, as neither calculation may start in these cases.
        mainwindow::RunResultTabRule(c.Selection, nullptr, [&] { ++runs; }, [&] { ++runs; });
        EXPECT_EQ(runs, 0);
        // An ASSERT, because the lines below read the first request and need it to exist.
        ASSERT_EQ(Dialogs.Requests.size(), c.Told ? 1 : 0);
        if (c.Told) {
            EXPECT_EQ(Dialogs.Requests.at(0).Caption, QStringLiteral("Fehler"));
            EXPECT_EQ(Dialogs.Requests.at(0).Msg, QStringLiteral("bei der Berechnung ist ein Fehler eingetreten"));
        }
    }
}

} // namespace
