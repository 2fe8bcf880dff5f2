/*
 * Checks the radiator model against a scratch project: defaults and copying, row storage,
 * numbering, plausibility checks, rated output and the return temperature tables. A test normally
 * creates a radiator owned by the project, links it to a room, which fills in defaults and a
 * number, and then inserts, saves or reloads it and reads the table directly to see what was
 * stored. The calculation tests set rated output, exponent and load by hand, run CalcRedu first
 * and CalcReturnTemperatures after it, because the table uses the coefficient from the first step.
 * The radiator added last, the current project and the log are shared by the whole process, so
 * tests that touch them depend on being reset in between.
 */
#include "HydraulicsTestSupport.h"

#include "CalcContext.h"
#include "RoomRadiators.h"
#include "ToolsCalc.h"

#include "IniFile.h"
#include "RestoreOnExit.h"
#include "logger.h"

#include <cmath>
#include <limits>

using namespace calc;

namespace {

// Gives each test one circuit with one empty room. Radiators are left to the tests, since the
// number and the defaults of a radiator depend on which ones exist before it.
class Radiator : public hydtest::THydraulicsProject
{
protected:
    // The base set-up has to run first, because the circuit and the room are added to the project
    // it provides.
    void SetUp() override
    {
        hydtest::THydraulicsProject::SetUp();
        Circuit = AddCircuit();
        Room = AddRoom(Circuit);
    }
    TModelVirCircuit* Circuit = nullptr;
    TModelVirRoom* Room = nullptr;
};

TEST_F(Radiator, FirstRadiatorGetsDefaultsAndTheNextCopiesItsNeighbour)
{
    // Everything checked up to the insert is already in place after AddToRoom, including number 1;
    // the row is written only by Insert.
    auto* first = Project->NewOwned<TModelVirRadiator>();
    first->AddToRoom(Room);
    EXPECT_EQ(first->RadiatorType, rtCast);
    EXPECT_EQ(first->Gliedanzahl, 0);
    EXPECT_DOUBLE_EQ(first->Korrekturfaktor, 1.0);
    EXPECT_EQ(first->Anschlussgroesse, QStringLiteral("1/2"));
    EXPECT_EQ(first->VentilHersteller, QStringLiteral("Heimeier"));
    EXPECT_EQ(first->PumpDistance, pdMiddle);
    EXPECT_EQ(first->Name, environment::GetText(4889));
    EXPECT_EQ(first->Number, 1);
    ASSERT_TRUE(first->Insert());

    first->RadiatorType = rtPanel;
    first->Hoehe = 600;
    first->Breite = 1000;
    first->PlattenArt = QStringLiteral("22");
    first->PumpDistance = pdFar;
    first->VentilHersteller = QStringLiteral("Danfoss");
    // Fetches the rated output for plate type 22 at 600 x 1000, which is 1846. The second radiator
    // below is expected to show this value without a lookup of its own.
    ASSERT_TRUE(first->LookupRatedOutput(true));

    auto* second = Project->NewOwned<TModelVirRadiator>();
    second->AddToRoom(Room);
    ASSERT_TRUE(second->Insert());
    EXPECT_EQ(second->RadiatorType, rtPanel);
    EXPECT_EQ(second->Breite, 1000);
    EXPECT_DOUBLE_EQ(second->NormLeistung75_65_20, 1846);
    EXPECT_EQ(second->PumpDistance, pdFar);
    EXPECT_EQ(second->VentilHersteller, QStringLiteral("Danfoss"));
    // Copying the neighbour stops at identity: the new radiator needs its own GUID and the next
    // number, otherwise both would address the same row.
    EXPECT_NE(second->GetGuid(), first->GetGuid());
    EXPECT_EQ(second->Number, 2);
    EXPECT_EQ(Column(QStringLiteral("select OrdnungsNummer from Heizkoerper where HeizkoerperNr = 2")).toInt(), 2);

    // A room without radiators takes the radiator made last in this process as its model ...
    TModelVirRoom* other = AddRoom(Circuit);
    // This radiator is never inserted, yet it becomes the last added one. AddToRoom records it,
    // not Insert.
    auto* third = Project->NewOwned<TModelVirRadiator>();
    third->AddToRoom(other);
    EXPECT_EQ(third->RadiatorType, rtPanel);
    EXPECT_EQ(TModelVirRadiator::LastAddedRadiator(), third);
    // ... but never one that is gone.
    third->Delete();
    // Deleting the last radiator leaves no model at all, although the first two still exist in the
    // other room. There is no step back to an earlier one, so the fourth radiator starts from the
    // defaults again.
    EXPECT_EQ(TModelVirRadiator::LastAddedRadiator(), nullptr);
    auto* fourth = Project->NewOwned<TModelVirRadiator>();
    fourth->AddToRoom(other);
    EXPECT_EQ(fourth->RadiatorType, rtCast);
}

TEST_F(Radiator, ClosingTheProjectForgetsTheLastRadiator)
{
    // The remembered radiator is a plain pointer to an object the project owns, so it must be
    // dropped together with the project. After the project is closed the test compares with null
    // and no longer touches the radiator.
    auto* radiator = Project->NewOwned<TModelVirRadiator>();
    radiator->AddToRoom(Room);
    ASSERT_EQ(TModelVirRadiator::LastAddedRadiator(), radiator);
    SetCurrentProject(nullptr);
    EXPECT_EQ(TModelVirRadiator::LastAddedRadiator(), nullptr);
}

TEST_F(Radiator, DefaultValveMakerComesFromTheSettings)
{
    // The setting has to be stored before AddToRoom, which picks the maker. It shows only where
    // there is no radiator to copy from: with a neighbour or a last added radiator, that one's
    // maker would be taken instead.
    ASSERT_TRUE(environment::TIniFile(environment::QNIniPath())
                    .WriteString(QStringLiteral("Valve"), QStringLiteral("Valve_Producer"), QStringLiteral("Oventrop")));
    auto* radiator = Project->NewOwned<TModelVirRadiator>();
    radiator->AddToRoom(Room);
    EXPECT_EQ(radiator->VentilHersteller, QStringLiteral("Oventrop"));
}

// Saving rounds the output to whole watts with halves going to the even number: 1234.5 is stored
// as 1234 and 1235.5 as 1236. Two values are needed, since one alone could not tell this from
// plain rounding up or down.
TEST_F(Radiator, RowRoundTripWithOutputRoundedOnlyBySave)
{
    TModelVirRadiator* r = AddRadiator(Room, rtCast, 600, 0, "", 10, 160);
    r->Leistung = 1234.5;
    r->MassenStrom = 0.25;
    r->Korrekturfaktor = 1.25;
    r->Anschlussgroesse = QStringLiteral("3/8");
    // The apostrophe would end a text literal if the value were pasted unescaped into the
    // statement.
    r->VentilHerstellerTyp = QStringLiteral("O'Brien");
    r->Fix = true;
    r->Saniert = true;
    r->VorlaufTemperatur = 70.5;
    r->RuecklaufTemperatur = 55.25;
    EXPECT_TRUE(r->Save(false));
    const QString where = QStringLiteral(" from Heizkoerper where UUID = '%1'").arg(r->GetGuid().ToString());
    EXPECT_EQ(Column(QStringLiteral("select Leistung") + where).toDouble(), 1234.0);
    r->Leistung = 1235.5;
    EXPECT_TRUE(r->Save(false));
    EXPECT_EQ(Column(QStringLiteral("select Leistung") + where).toDouble(), 1236.0);

    // A second object loads the same row, so the values compared come from the database and not
    // from what the first object still holds.
    auto* loaded = Project->NewOwned<TModelVirRadiator>();
    loaded->LoadByGuid(r->GetGuid());
    EXPECT_EQ(loaded->GetGuid(), r->GetGuid());
    EXPECT_EQ(loaded->RadiatorType, rtCast);
    EXPECT_EQ(loaded->Gliedanzahl, 10);
    EXPECT_EQ(loaded->Tiefe, 160);
    EXPECT_DOUBLE_EQ(loaded->NormLeistung75_65_20, 940);
    EXPECT_DOUBLE_EQ(loaded->Exponent, 1.3);
    EXPECT_DOUBLE_EQ(loaded->Leistung, 1236);
    EXPECT_DOUBLE_EQ(loaded->Korrekturfaktor, 1.25);
    EXPECT_EQ(loaded->VentilHerstellerTyp, QStringLiteral("O'Brien"));
    EXPECT_TRUE(loaded->Fix);
    EXPECT_TRUE(loaded->Saniert);
    EXPECT_DOUBLE_EQ(loaded->RuecklaufTemperatur, 55.25);
    // The name is put together from height, depth and section count for a cast radiator, here 600,
    // 160 and 10.
    EXPECT_EQ(loaded->Name, environment::GetText(5933) + QStringLiteral(" 600/160/10"));

    // Insert keeps the fraction.
    auto* fresh = Project->NewOwned<TModelVirRadiator>();
    fresh->AddToRoom(Room);
    fresh->Leistung = 1234.5;
    ASSERT_TRUE(fresh->Insert());
    EXPECT_DOUBLE_EQ(fresh->Leistung, 1234.5);
}

// Stored type codes 1 to 5 have a meaning, and the tested codes outside them, 0 and 6, load as
// rtOther. For the pump distance 1 is near and 3 is far; the other tested codes, 0, 2 and 7, load
// as middle.
TEST_F(Radiator, StoredCodesLoadByTheirTables)
{
    TModelVirRadiator* r = AddRadiator(Room);
    const QString guid = r->GetGuid().ToString();
    struct Case { int Typ, Distance; unsigned char Type, PumpDistance; double Factor, LoadedFactor; };
    const Case cases[] = {
        {1, 1, rtCast, pdNear, 0.0, 1.0},   // a stored factor of 0 reads as 1
        {2, 3, rtPanel, pdFar, 1.1, 1.1},
        {3, 2, rtSteel, pdMiddle, 1.0, 1.0},
        {4, 0, rtOther, pdMiddle, 1.0, 1.0},
        {5, 7, rtAUK, pdMiddle, 1.0, 1.0},
        {0, 2, rtOther, pdMiddle, 1.0, 1.0},
        {6, 2, rtOther, pdMiddle, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        // The codes are written by a statement, past the model, so that values a save would not
        // produce can reach the load as well.
        Exec(Project->Database(), QStringLiteral("update Heizkoerper set Typ = %1, EntfernungZurPumpe = %2, "
                                                 "Korrekturfaktor = %3 where UUID = '%4'")
                                      .arg(c.Typ).arg(c.Distance).arg(c.Factor).arg(guid));
        ASSERT_TRUE(r->LoadByGuid(r->GetGuid()));
        EXPECT_EQ(r->RadiatorType, c.Type) << c.Typ;
        EXPECT_EQ(r->PumpDistance, c.PumpDistance) << c.Distance;
        EXPECT_DOUBLE_EQ(r->Korrekturfaktor, c.LoadedFactor);
    }
}

// The building and circuit numbers of a row are known through the room's circuit. Without that
// link a save must still write the output and leave both numbers as they are, not overwrite them
// with zero.
TEST_F(Radiator, SavedWithoutCircuitKeepsItsNumbers)
{
    TModelVirRadiator* r = AddRadiator(Room);
    const QString where = QStringLiteral(" from Heizkoerper where UUID = '%1'").arg(r->GetGuid().ToString());
    const int building = Column(QStringLiteral("select GebaeudeNr") + where).toInt();
    Room->Circuit = nullptr;
    r->Leistung = 777;
    EXPECT_TRUE(r->Save(true));
    EXPECT_EQ(Column(QStringLiteral("select Leistung") + where).toInt(), 777);
    EXPECT_EQ(Column(QStringLiteral("select GebaeudeNr") + where).toInt(), building);
    EXPECT_EQ(Column(QStringLiteral("select RegelgruppenNr") + where).toInt(), Circuit->Number);
    // Restores the link so that the fixture's room is complete again when the test ends.
    Room->Circuit = Circuit;
}

// A radiator is filled from what its insert wrote instead of reading its row back; it must come out as
// the read would make it, also for what the file or the load changes on the way (a factor of 0,
// doubles that are no number or not finite, a missing text against an empty one, stored codes).
TEST_F(Radiator, InsertedRadiatorIsWhatItsRowReadsBack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Qt treats a null string and an empty one as equal, so the snapshot spells them differently;
    // a plain comparison would miss a change from one to the other.
    const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("<null>") : QLatin1Char('\'') + s + QLatin1Char('\''); };
    // Seventeen significant digits tell any two different doubles apart, for instance 0.1 + 0.2
    // from 0.3. As text, a NaN also equals another NaN, which it never does as a number, and -0
    // stays distinct from 0.
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    // Turns the radiator into a list of texts, because the reload overwrites the same object and
    // the state after the insert has to be kept for comparison. A new stored field must be added
    // here to be covered.
    const auto snapshot = [&](const TModelVirRadiator& r) {
        return QStringList{QString::number(r.RunningNumber), QString::number(r.Number), QString::number(r.RadiatorType),
                           QString::number(r.Hoehe), QString::number(r.Breite), QString::number(r.Tiefe),
                           QString::number(r.Gliedanzahl), number(r.Exponent), number(r.Leistung), number(r.MassenStrom),
                           number(r.VorlaufTemperatur), number(r.RuecklaufTemperatur), number(r.NormLeistung75_65_20),
                           QString::number(r.PumpDistance), text(r.PlattenArt), number(r.Korrekturfaktor),
                           text(r.Anschlussgroesse), text(r.VentilHersteller), text(r.VentilHerstellerTyp),
                           text(r.Bezeichnung), QString::number(r.Fix), QString::number(r.Saniert), text(r.Name),
                           QString::number(r.ResizedInPass), r.GetGuid().ToString()};
    };
    struct Case
    {
        unsigned char Type, Distance;
        double Exponent, Factor, Rated;
        QString Plate, Maker;
        bool Fix;
    };
    // Each row mixes ordinary and extreme input: NaN and both infinities, a factor of 0 and of
    // -0.0, the smallest positive double, null against empty text, and a character that takes two
    // UTF-16 units.
    const Case cases[] = {
        {rtPanel, pdFar, 1.3, 1.1, 1846.25, QStringLiteral("22"), QStringLiteral("Danfoss"), true},
        {rtCast, pdNear, nan, 0.0, inf, QString(), QStringLiteral(""), false},
        {rtSteel, pdMiddle, -inf, nan, 0.1 + 0.2, QStringLiteral("Ä–✓ 𝄞"), QString(), true},
        {rtAUK, pdMiddle, 1.0, -0.0, 5e-324, QStringLiteral(""), QStringLiteral("x"), false},
    };
    for (const Case& c : cases) {
        auto* r = Project->NewOwned<TModelVirRadiator>();
        r->AddToRoom(Room);
        r->RadiatorType = c.Type;
        r->PumpDistance = c.Distance;
        r->Exponent = c.Exponent;
        r->Korrekturfaktor = c.Factor;
        r->NormLeistung75_65_20 = c.Rated;
        r->Leistung = c.Rated;
        r->PlattenArt = c.Plate;
        r->VentilHersteller = c.Maker;
        r->Bezeichnung = c.Plate;
        r->Hoehe = 600;
        r->Fix = c.Fix;
        // Set before the insert and again before the load, so that a difference in how the two
        // treat this flag would show in the snapshots.
        r->ResizedInPass = true;
        ASSERT_TRUE(r->Insert());
        const QStringList inserted = snapshot(*r);
        r->ResizedInPass = true;
        ASSERT_TRUE(r->LoadByGuid(r->GetGuid()));
        // Joined into one string, so a failure prints both states side by side and the differing
        // field can be found by its position.
        EXPECT_EQ(inserted.join(QStringLiteral(" | ")).toStdString(), snapshot(*r).join(QStringLiteral(" | ")).toStdString()) << c.Plate.toStdString();
    }
}

// Insert needs the room and, through it, the circuit, and checks them in that order. Each refusal
// returns false, logs its own line and leaves the table empty.
TEST_F(Radiator, InsertRefusesAMissingLink)
{
    auto* r = Project->NewOwned<TModelVirRadiator>();
    EXPECT_FALSE(r->Insert());
    EXPECT_TRUE(LogContains(QStringLiteral("TModelVirRadiator.Insert room = nil")));
    // Sets the link directly instead of calling AddToRoom, which leaves the circuit as the only
    // thing missing for the second attempt.
    r->Room = Room;
    Room->Circuit = nullptr;
    EXPECT_FALSE(r->Insert());
    EXPECT_TRUE(LogContains(QStringLiteral("TModelVirRadiator.Insert circuit = nil")));
    Room->Circuit = Circuit;
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Heizkoerper")).toInt(), 0);
}

// Deleting takes the radiator out of the room's list, the project's list and the table, and then
// closes the gap in the room: b had order number 2 and must be stored with 1.
TEST_F(Radiator, DeleteRemovesTheRowAndRenumbersTheRoom)
{
    TModelVirRadiator* a = AddRadiator(Room);
    TModelVirRadiator* b = AddRadiator(Room);
    const TGuid bGuid = b->GetGuid();
    a->Delete();
    EXPECT_EQ(Room->Radiators().Count(), 1);
    EXPECT_EQ(Project->Radiators.Count(), 1);
    EXPECT_EQ(Column(QStringLiteral("select count(*) from Heizkoerper")).toInt(), 1);
    EXPECT_EQ(Column(QStringLiteral("select OrdnungsNummer from Heizkoerper where UUID = '%1'").arg(bGuid.ToString())).toInt(), 1);
}

// A file that numbers its radiators across the building (1, 2 in one room, 3 in the next) keeps its
// numbers when they are saved (a calculation saves every radiator); one added after them follows the
// room's last number, so that the file still orders it last; a delete numbers the room anew.
TEST_F(Radiator, ASaveKeepsAnOrderNumberThatStillPlacesTheRadiatorInItsRoom)
{
    TModelVirRoom* other = AddRoom(Circuit);
    TModelVirRadiator* a = AddRadiator(Room);
    TModelVirRadiator* b = AddRadiator(Room);
    TModelVirRadiator* c = AddRadiator(other);
    // Reads the number from the table and not from the object, since the file's order is what has
    // to be preserved.
    const auto stored = [this](const TModelVirRadiator* r) {
        return Column(QStringLiteral("select OrdnungsNummer from Heizkoerper where UUID = '%1'").arg(r->GetGuid().ToString())).toInt();
    };
    // AddRadiator numbers each room from 1, so numbering across the building is produced by hand.
    // The reload below is needed for the objects to take over the changed number.
    Exec(Project->Database(), QStringLiteral("update Heizkoerper set OrdnungsNummer = 3 where UUID = '%1'").arg(c->GetGuid().ToString()));
    for (TModelVirRadiator* r : {a, b, c})
        r->LoadByGuid(r->GetGuid());
    // Saved in reverse order and with a changed output, so the numbers cannot come out right
    // merely because the saves happen to run in ascending order.
    for (TModelVirRadiator* r : {c, b, a}) {
        r->Leistung += 100.0;
        ASSERT_TRUE(r->Save(false));
    }
    EXPECT_EQ(stored(a), 1);
    EXPECT_EQ(stored(b), 2);
    EXPECT_EQ(stored(c), 3) << "renumbered by a save";

    // The new number is the room's last one plus one, 3 + 1 = 4. Counting the radiators in the
    // room would give 2 and sort it before c.
    TModelVirRadiator* d = AddRadiator(other);
    EXPECT_EQ(stored(d), 4) << "after the room's last number";
    ASSERT_TRUE(c->Save(false));
    ASSERT_TRUE(d->Save(false));
    EXPECT_EQ(stored(c), 3);
    EXPECT_EQ(stored(d), 4);

    c->Delete();
    EXPECT_EQ(stored(d), 1) << "a delete numbers the room anew";
}

TEST_F(Radiator, DisplayNamesAndCodeTexts)
{
    // Created without a project: names and code texts are worked out from the fields alone.
    TModelVirRadiator r(nullptr);
    struct Case { unsigned char Type; const char* Platten; int Hoehe, Breite, Tiefe, Glieder; QString Expected; };
    // The parts of a name depend on the type: a panel shows plate type, height and width, a steel
    // radiator height, depth and sections. rtAUK puts its plate text first without a type word,
    // and rtOther shows its free description.
    const Case cases[] = {
        {rtPanel, "22", 600, 1000, 0, 0, environment::GetText(5934) + QStringLiteral(" 22/600/1000")},
        {rtAUK, "AUK14", 0, 0, 0, 0, QStringLiteral("AUK14/0/0")},
        {rtSteel, "", 450, 0, 220, 12, environment::GetText(5935) + QStringLiteral(" 450/220/12")},
        {rtOther, "", 0, 0, 0, 0, QStringLiteral("Mein Heizkörper")},
    };
    r.Bezeichnung = QStringLiteral("Mein Heizkörper");
    for (const Case& c : cases) {
        r.RadiatorType = c.Type;
        r.PlattenArt = QString::fromLatin1(c.Platten);
        r.Hoehe = c.Hoehe;
        r.Breite = c.Breite;
        r.Tiefe = c.Tiefe;
        r.Gliedanzahl = c.Glieder;
        r.UpdateDisplayName();
        EXPECT_EQ(r.Name, c.Expected);
    }
    struct Named { const char* Text; unsigned char Distance; };
    // Surrounding blanks are ignored but case is not: " nah " reads as near, whereas "Near" is
    // unknown and becomes middle like the empty text.
    for (const Named& n : {Named{"near", pdNear}, Named{" nah ", pdNear}, Named{"far", pdFar}, Named{"weit", pdFar},
                           Named{"Near", pdMiddle}, Named{"", pdMiddle}})
        EXPECT_EQ(TModelVirRadiator::PumpDistanceFromName(QString::fromLatin1(n.Text)), n.Distance) << n.Text;
    struct Typed { const char* Text; unsigned char Type; };
    // The type names are case-sensitive too, so "auk" does not match "AUK" and falls to rtOther.
    for (const Typed& t : {Typed{"cast", rtCast}, Typed{"panel", rtPanel}, Typed{"steel", rtSteel}, Typed{"AUK", rtAUK},
                           Typed{"auk", rtOther}, Typed{"other", rtOther}})
        EXPECT_EQ(TModelVirRadiator::TypeFromXmlName(QString::fromLatin1(t.Text)), t.Type) << t.Text;
    r.PumpDistance = pdFar;
    EXPECT_EQ(r.GetPumpDistanceName(), QStringLiteral("far"));
    EXPECT_EQ(r.GetPumpDistanceText(), environment::GetText(5710));
    // The same code 3 that a load turns back into pdFar.
    EXPECT_EQ(r.GetDbPumpDistance(), 3);
}

TEST_F(Radiator, CheckStopsAtTheFirstRuleThatApplies)
{
    // Text is the number of the expected message; 0 means that the check must leave no message.
    struct Case { unsigned char Type; double Rated, Factor; int Glieder; const char* Connection; unsigned char State; int Text; };
    // Where two rules could apply, the earlier one decides: the first row has neither output nor
    // sections but reports only the output. The section rows show two limits, a warning at 61 and
    // an error at 91. For panels the output counts after division by the factor, 6000 / 1.25 =
    // 4800.
    const Case cases[] = {
        {rtCast, 0, 1.0, 0, "1/2", stError, 5712},      // no rated output: only that
        {rtCast, 900, 1.0, 91, "1/2", stError, 5713},
        {rtCast, 900, 1.0, 61, "1/2", stWarning, 5713},
        {rtSteel, 900, 1.0, 0, "1/2", stError, 5714},
        {rtPanel, 6000, 1.0, 0, "1/2", stWarning, 5715},
        {rtPanel, 6000, 1.25, 0, "1/2", stOk, 0},       // 4800 after the correction factor
        {rtPanel, 900, 1.0, 0, "1", stError, 5716},
        {rtPanel, 900, 1.0, 0, "3/4", stOk, 0},
    };
    TModelVirRadiator* r = AddRadiator(Room);
    // With an empty name the search for the name and colon in the messages would prove next to
    // nothing.
    ASSERT_FALSE(r->Name.isEmpty());
    for (const Case& c : cases) {
        r->RadiatorType = c.Type;
        r->NormLeistung75_65_20 = c.Rated;
        r->Korrekturfaktor = c.Factor;
        r->Gliedanzahl = c.Glieder;
        r->Anschlussgroesse = QString::fromLatin1(c.Connection);
        EXPECT_EQ(r->Check(), c.State) << c.Rated << " " << c.Glieder << " " << c.Connection;
        // One radiator goes through all cases, so a count of at most one also shows that each
        // check discards the messages of the one before. It is an assertion because the first
        // message is read right after it.
        ASSERT_EQ(r->Messages().Count(), c.Text ? 1 : 0);
        if (c.Text) {
            EXPECT_TRUE(r->Messages().GetItem(0)->GetText().contains(environment::GetText(c.Text))) << c.Text;
            // A message listed with the circuit's or the building's names its radiator.
            EXPECT_TRUE(r->Messages().GetItem(0)->GetText().contains(r->Name + QStringLiteral(": "))) << c.Text;
        }
    }
}

TEST_F(Radiator, RatedOutputLookupAndCurrency)
{
    TModelVirRadiator* panel = AddRadiator(Room, rtPanel, 600, 400, "11");
    EXPECT_DOUBLE_EQ(panel->NormLeistung75_65_20, 418.4);
    // A fractional table output counts as current.
    EXPECT_TRUE(panel->IsRatedOutputCurrent());
    // 360 differs from the 418.4 of the table, so the stored output no longer counts as current.
    panel->NormLeistung75_65_20 = 360;
    EXPECT_FALSE(panel->IsRatedOutputCurrent());

    // Without a table row a panel keeps its output; other types get the exponent only.
    panel->Breite = 1111;
    // A value no lookup would set here, so it shows whether the output was touched. For the
    // unknown width 1111 the lookup fails and 999 stays.
    panel->NormLeistung75_65_20 = 999;
    EXPECT_FALSE(panel->LookupRatedOutput(false));
    EXPECT_DOUBLE_EQ(panel->NormLeistung75_65_20, 999);
    panel->RadiatorType = rtOther;
    // Clears the exponent to see that the lookup fills in 1.3; for rtOther that counts as success
    // although no output was found.
    panel->Exponent = 0;
    EXPECT_TRUE(panel->LookupRatedOutput(false));
    EXPECT_DOUBLE_EQ(panel->NormLeistung75_65_20, 999);
    EXPECT_DOUBLE_EQ(panel->Exponent, 1.3);
    EXPECT_TRUE(panel->IsRatedOutputCurrent());

    panel->RadiatorType = rtAUK;
    panel->PlattenArt = QStringLiteral("AUK21");
    // Passing true also stores the result, which the query below confirms; the calls with false
    // are checked on the object alone.
    EXPECT_TRUE(panel->LookupRatedOutput(true));
    EXPECT_DOUBLE_EQ(panel->NormLeistung75_65_20, 2000);
    EXPECT_DOUBLE_EQ(panel->Exponent, 1.0);
    EXPECT_EQ(Column(QStringLiteral("select NormLeistung75_65_20 from Heizkoerper where UUID = '%1'")
                         .arg(panel->GetGuid().ToString())).toDouble(), 2000.0);
    // An unknown plate text is no failure for rtAUK, unlike an unknown size for a panel: the
    // lookup returns true and the output remains 2000.
    panel->PlattenArt = QStringLiteral("AUK99");
    EXPECT_TRUE(panel->LookupRatedOutput(false));
    EXPECT_DOUBLE_EQ(panel->NormLeistung75_65_20, 2000);

    // Without base data a lookup fails, but there is also nothing to compare an output with, so
    // even an output of 1 counts as current.
    WithoutBaseData();
    EXPECT_FALSE(panel->LookupRatedOutput(false));
    panel->NormLeistung75_65_20 = 1;
    EXPECT_TRUE(panel->IsRatedOutputCurrent());
}

TEST_F(Radiator, CoefficientsAndReturnTable)
{
    TModelVirRadiator r(nullptr);
    r.RadiatorType = rtPanel;
    r.NormLeistung75_65_20 = 1000;
    r.Exponent = 1.3;
    r.Leistung = 500;
    // At 75/65/20 the log mean difference is 10 / ln(55/45) = 49.83 K, and the coefficient is 1000
    // / 49.83^1.3 = 6.212. The load of 500 then needs (500 / 6.212)^(1/1.3) = 29.24 K.
    r.CalcRedu();
    EXPECT_NEAR(r.KCoefficient, 6.21197, 1e-5);
    EXPECT_NEAR(r.RequiredLmtd, 29.2385, 1e-4);
    EXPECT_NEAR(r.OutputAtRoomTemperature, 1000, 1e-9); // room temperature 20 degC without room

    // Relies on the coefficient from CalcRedu just before; without that call the table would be
    // built on a value that was never worked out.
    r.CalcReturnTemperatures();
    for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t) {
        const TRadiatorReturnRecord& rec = r.ReturnTable[FlowTableIndex(t)];
        // Valid exactly where the radiator delivers more than its load at a spread of 5 K.
        const double atStart = r.KCoefficient * std::pow(LogMeanTemperatureDifference(t, t - 5, 20), 1.3);
        // At 75 with a return of 70 the difference is 52.5 K, above the 29.24 K needed, so the
        // record is valid. At 45 with a return of 40 it is 22.4 K, too little for any lower return
        // to help.
        EXPECT_EQ(rec.Valid, atStart > 500) << t;
        if (rec.Valid) {
            EXPECT_LT(rec.Tr, t - 5.0);
            // Puts the return temperature back into the output formula; it has to yield the load
            // again to within half a watt.
            EXPECT_NEAR(r.KCoefficient * std::pow(LogMeanTemperatureDifference(t, rec.Tr, 20), 1.3), 500, 0.5);
        }
    }
    EXPECT_TRUE(r.ReturnTable[FlowTableIndex(75)].Valid);
    EXPECT_FALSE(r.ReturnTable[FlowTableIndex(45)].Valid);

    r.RadiatorType = rtAUK;
    // Set to a wrong value on purpose, since the table calculation itself must put the exponent of
    // an rtAUK back to 1.0.
    r.Exponent = 1.3;
    r.CalcReturnTemperatures();
    EXPECT_DOUBLE_EQ(r.Exponent, 1.0);
    EXPECT_TRUE(r.ReturnTable[FlowTableIndex(45)].Valid);
    // For this type the table follows another rule: flow 60 gives a return of exactly 45, and one
    // degree more is already invalid.
    EXPECT_DOUBLE_EQ(r.ReturnTable[FlowTableIndex(60)].Tr, 45.0);
    EXPECT_FALSE(r.ReturnTable[FlowTableIndex(61)].Valid);
}

// The table is computed once per set of inputs: asked again, it is the table of those inputs, also
// after the circuit wrote its flow ratios into it or an input changed and changed back.
TEST_F(Radiator, ReturnTableAskedAgainIsTheTableOfTheCurrentInputs)
{
    // Uses a new radiator for each set of inputs, so the reference tables cannot come from an
    // earlier result. It also leaves the room at the given temperature, which is why the test sets
    // 20 again afterwards.
    const auto fresh = [this](double leistung, int roomTemperature) {
        Room->NormInnenTemperatur = roomTemperature;
        TModelVirRadiator* r = AddRadiator(Room, rtPanel);
        r->NormLeistung75_65_20 = 1000;
        r->Exponent = 1.3;
        r->Leistung = leistung;
        r->CalcRedu();
        r->CalcReturnTemperatures();
        return r->ReturnTable;
    };
    // Compares exactly and without tolerance, because a reused table must be identical to a
    // computed one, flow ratios included.
    const auto same = [](const TRadiatorReturnTable& a, const TRadiatorReturnTable& b) {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].Valid != b[i].Valid || a[i].Tr != b[i].Tr || a[i].FlowRatio != b[i].FlowRatio)
                return false;
        return true;
    };
    const TRadiatorReturnTable at500 = fresh(500, 20);
    const TRadiatorReturnTable at700 = fresh(700, 20);
    const TRadiatorReturnTable at500warm = fresh(500, 24);
    // Makes sure the inputs really lead to different tables; otherwise a stale table would pass
    // the comparisons below unnoticed.
    ASSERT_FALSE(same(at500, at700));
    ASSERT_FALSE(same(at500, at500warm));

    Room->NormInnenTemperatur = 20;
    TModelVirRadiator* r = AddRadiator(Room, rtPanel);
    r->NormLeistung75_65_20 = 1000;
    r->Exponent = 1.3;
    r->Leistung = 500;
    r->CalcRedu();
    r->CalcReturnTemperatures();
    EXPECT_TRUE(same(r->ReturnTable, at500));
    r->ReturnTable[FlowTableIndex(75)].FlowRatio = 0.5; // as the circuit's scan writes it
    r->CalcReturnTemperatures();
    EXPECT_TRUE(same(r->ReturnTable, at500));
    // Only the load changes, and the coefficient does not depend on it, so CalcRedu need not run
    // again. The table has to notice the new load by itself.
    r->Leistung = 700;
    r->CalcReturnTemperatures();
    EXPECT_TRUE(same(r->ReturnTable, at700));
    r->Leistung = 500;
    r->CalcReturnTemperatures();
    EXPECT_TRUE(same(r->ReturnTable, at500));
    Room->NormInnenTemperatur = 24;
    r->CalcRedu();
    r->CalcReturnTemperatures();
    EXPECT_TRUE(same(r->ReturnTable, at500warm));
    // Drops the remembered table, so the next call has to compute it anew and must arrive at the
    // same records.
    r->ForgetReturnTemperatures();
    r->CalcReturnTemperatures();
    EXPECT_TRUE(same(r->ReturnTable, at500warm));
}

// A table computed up to a flow temperature holds the full table's records up to it and invalid
// ones above; completed, it is the full table of the inputs it was computed with, even when an
// input changed since (as the flow temperature applied later reads it), and asked for again in
// full it is the full table.
TEST_F(Radiator, ReturnTableUpToATemperatureAndCompleted)
{
    const auto same = [](const TRadiatorReturnTable& a, const TRadiatorReturnTable& b, int from, int to) {
        for (int t = from; t <= to; ++t) {
            const TRadiatorReturnRecord& x = a[FlowTableIndex(t)];
            const TRadiatorReturnRecord& y = b[FlowTableIndex(t)];
            if (x.Valid != y.Valid || x.Tr != y.Tr || x.FlowRatio != y.FlowRatio)
                return false;
        }
        return true;
    };
    // Both types are run because their tables are built by different rules, and a partial table
    // has to work for either.
    for (const unsigned char type : {rtPanel, rtAUK}) {
        SCOPED_TRACE(int(type));
        TModelVirRadiator* r = AddRadiator(Room, type);
        r->NormLeistung75_65_20 = 1000;
        r->Exponent = 1.3;
        r->Leistung = 500;
        r->CalcRedu();
        r->CalcReturnTemperatures();
        const TRadiatorReturnTable full = r->ReturnTable;
        // A panel must have a valid record at the top of the range, or comparing the part above 72
        // would compare invalid records only. The rtAUK table has none there and is exempt.
        ASSERT_TRUE(full[FlowTableIndex(100)].Valid || type == rtAUK);

        r->CalcReturnTemperatures(72);
        EXPECT_TRUE(same(r->ReturnTable, full, FlowTableMinTemperature, 72));
        for (int t = 73; t <= FlowTableMaxTemperature; ++t)
            EXPECT_FALSE(r->ReturnTable[FlowTableIndex(t)].Valid) << t;
        r->CompleteReturnTemperatures(72); // nothing left out up to 72
        EXPECT_FALSE(r->ReturnTable[FlowTableIndex(73)].Valid);
        // The load changes while the table is still partial. Completing must go on with the 500 it
        // was started with, otherwise the lower and upper halves would belong to different loads.
        r->Leistung = 700;
        r->CompleteReturnTemperatures(100);
        EXPECT_TRUE(same(r->ReturnTable, full, FlowTableMinTemperature, FlowTableMaxTemperature));
        r->Leistung = 500;
        r->CalcReturnTemperatures(72);
        // The inputs are unchanged since the partial call, so a check of the inputs alone would
        // wrongly keep the partial table; how far it was computed has to count as well.
        r->CalcReturnTemperatures();
        EXPECT_TRUE(same(r->ReturnTable, full, FlowTableMinTemperature, FlowTableMaxTemperature));
    }
}

TEST_F(Radiator, OutputAtRoomTemperatureFollowsTheRoom)
{
    TModelVirRadiator* r = AddRadiator(Room, rtOther);
    r->NormLeistung75_65_20 = 1000;
    r->Exponent = 1.3;
    struct Case { int Ti; double Expected; };
    // The output scales with the log mean difference at 75/65 to the power 1.3. At 24 degrees it
    // is 10 / ln(51/41) = 45.82 K against 49.83 K at 20, and 1000 x (45.82 / 49.83)^1.3 = 896.6.
    for (const Case& c : {Case{20, 1000.0}, Case{24, 896.6}, Case{15, 1132.8}}) {
        Room->NormInnenTemperatur = c.Ti;
        r->CalcRedu();
        EXPECT_NEAR(r->OutputAtRoomTemperature, c.Expected, 0.1) << c.Ti;
    }
    // The fan convector keeps its rated output whatever the room.
    r->RadiatorType = rtAUK;
    // The room is still at 15, where scaling with the exponent 1.0 would give about 1101, so the
    // unchanged 1000 shows that no scaling takes place.
    r->CalcRedu();
    EXPECT_DOUBLE_EQ(r->OutputAtRoomTemperature, 1000);
    EXPECT_DOUBLE_EQ(r->Exponent, 1.0);
}

TEST_F(Radiator, ChangeTypeSetsTheSizesOfTheNewType)
{
    TModelVirRadiator r(nullptr);
    // The meaning of the last two numbers depends on the type: width and plate type for a panel,
    // section count and depth for a cast radiator. Sizes the new type does not use must be
    // cleared, or they would survive the change.
    r.ChangeType(rtPanel, 600, 1200, 22);
    EXPECT_EQ(r.PlattenArt, QStringLiteral("22"));
    EXPECT_EQ(r.Breite, 1200);
    r.ChangeType(rtCast, 450, 14, 160);
    EXPECT_EQ(r.Tiefe, 160);
    EXPECT_EQ(r.Gliedanzahl, 14);
    EXPECT_TRUE(r.PlattenArt.isEmpty());
    EXPECT_EQ(r.Breite, 0);
    // This type has fixed sizes: the 300 passed in is ignored in favour of 600, and the depth
    // becomes 142.
    r.ChangeType(rtAUK, 300, 0, 0);
    EXPECT_EQ(r.Hoehe, 600);
    EXPECT_EQ(r.Tiefe, 142);
    r.ChangeType(rtOther, 0, 0, 0);
    EXPECT_EQ(r.Bezeichnung, environment::GetText(5801));
    EXPECT_EQ(r.Tiefe, 0);
}

// Growth turns the radiator into rtOther, marks it as Saniert and raises its rated output until
// the quotient of output and heat load reaches the target. It has to end with false when that
// cannot happen.
TEST_F(Radiator, GrowingAsOtherTypeReachesTheTargetOrStopsAtItsBound)
{
    Room->NormHeizlast = 2000;
    TModelVirRadiator* r = AddRadiator(Room, rtPanel, 600, 400, "11"); // 418.4 W
    r->Korrekturfaktor = 1.0;
    EXPECT_TRUE(r->GrowAsOtherType(1.0));
    EXPECT_EQ(r->RadiatorType, rtOther);
    EXPECT_TRUE(r->Saniert);
    EXPECT_GE(r->OutputQuotient, 1.0);
    // The growth may pass the 2000 W needed by about a hundred watts at most, so it must not leap
    // far beyond the target.
    EXPECT_LT(r->NormLeistung75_65_20, 2000 + 100.1);
    EXPECT_EQ(Column(QStringLiteral("select Typ from Heizkoerper where UUID = '%1'").arg(r->GetGuid().ToString())).toInt(), 4);

    // A room without heat load can never reach a quotient: reported, not looped forever.
    Room->NormHeizlast = 0;
    // Clears the quotient of the successful run, which would otherwise still meet the target.
    r->OutputQuotient = 0;
    EXPECT_FALSE(r->GrowAsOtherType(1.0));
    EXPECT_TRUE(LogContains(QStringLiteral("GrowAsOtherType")));
    // Without base data the outputs never rise: the bound ends it.
    Room->NormHeizlast = 2000;
    WithoutBaseData();
    EXPECT_FALSE(r->GrowAsOtherType(5.0));
}

// The load of 1200 is shared in proportion to the outputs 600 and 400: 1200 x 600 / 1000 = 720 and
// 480. Both radiators fall short of their share and get a warning, and the smaller one is
// returned.
TEST_F(Radiator, WorstRadiatorSharesTheLoadAndWarnsOnLowCoverage)
{
    Room->NormHeizlast = 1200;
    TModelVirRadiator* a = AddRadiator(Room, rtOther);
    TModelVirRadiator* b = AddRadiator(Room, rtOther);
    a->NormLeistung75_65_20 = 600;
    b->NormLeistung75_65_20 = 400;
    a->Exponent = b->Exponent = 1.3;
    // Keeps the objects shown in their order, which must be the order of the radiators in the
    // room.
    struct TRecordingObserver : ICalcObserver
    {
        void AddProgress(double) override {}
        void ShowState(TModelVirCore* object) override { Shown.push_back(object); }
        std::vector<TModelVirCore*> Shown;
    } observer;
    TCalcContext context;
    context.Observer = &observer;
    EXPECT_EQ(RoomWorstRadiator(*Room, &context), b);
    EXPECT_EQ(observer.Shown, (std::vector<TModelVirCore*>{a, b}));
    // The quotient belongs to the room as a whole, total output over heat load, and not to the
    // single radiator.
    EXPECT_NEAR(a->OutputQuotient, 1000.0 / 1200.0, 1e-9);
    EXPECT_NEAR(a->Leistung, 720, 1e-9);
    EXPECT_NEAR(b->Leistung, 480, 1e-9);
    for (TModelVirRadiator* r : {a, b}) {
        EXPECT_EQ(r->State, stWarning);
        ASSERT_EQ(r->Messages().Count(), 1);
    }
    // The message has to name the output the radiator has, the load it should cover and the room.
    EXPECT_TRUE(a->Messages().GetItem(0)->GetText().contains(QStringLiteral("600")));
    EXPECT_TRUE(a->Messages().GetItem(0)->GetText().contains(QStringLiteral("720")));
    EXPECT_TRUE(a->Messages().GetItem(0)->GetText().contains(Room->Name));
    EXPECT_EQ(Room->LastMessageText, environment::GetText(5739));

    TModelVirRoom* empty = AddRoom(Circuit);
    EXPECT_EQ(RoomWorstRadiator(*empty), nullptr);
}

TEST_F(Radiator, RepresentativeRadiatorIsChosenInOnePass)
{
    // A radiator becomes the candidate when it is smaller than the one before it.
    struct Case { std::vector<double> Rated; int Expected; };
    // In the second case 500 does not replace 300, but 400 is smaller than 500 and takes over,
    // although 300 is the smallest of all. In the third a first radiator without output gives way
    // to the next one, and in the last equal outputs leave the first in place.
    const Case cases[] = {{{500, 300, 400}, 1}, {{300, 500, 400}, 2}, {{0, 700, 800}, 1}, {{400, 400}, 0}};
    for (const Case& c : cases) {
        TModelVirRoom* room = AddRoom(Circuit, 100);
        std::vector<TModelVirRadiator*> radiators;
        for (double rated : c.Rated) {
            TModelVirRadiator* r = AddRadiator(room, rtOther);
            r->NormLeistung75_65_20 = rated;
            radiators.push_back(r);
        }
        EXPECT_EQ(RoomWorstRadiator(*room), radiators[c.Expected]) << c.Expected;
    }
}

// A radiator's return table before its first write reads as a fresh one; copies are copies of
// the records, never shared.
TEST_F(Radiator, ResultDetailLineIsLoggedOnlyAtItsLevel)
{
    auto* radiator = Project->NewOwned<TModelVirRadiator>();
    radiator->AddToRoom(Room);
    std::vector<QString> lines;
    const int oldLevel = environment::Log().LogLevel();
    // Declared after the list of lines, so it is destroyed first: the callback that refers to the
    // list is removed before the list goes, also when the test ends early.
    const testsupport::TRestoreOnExit restore([oldLevel] {
        environment::Log().SetOnLogEntry(nullptr);
        environment::Log().SetLogLevel(oldLevel);
    });
    environment::Log().SetOnLogEntry(
        [&lines](const QString& msg, int, const QString&, const QDateTime&) { lines.push_back(msg); });
    for (const int level : {4, 5}) {
        lines.clear();
        environment::Log().SetLogLevel(level);
        radiator->LogResult();
        // The size is tested first, because at level 4 there may be no line to look at. The id is
        // 1 as this is the first radiator of the project.
        const bool written = lines.size() == 1 && lines[0].startsWith(QStringLiteral("RadiatorId=1 "));
        EXPECT_EQ(written, level == 5) << "level " << level << ", " << lines.size() << " lines";
    }
}

TEST(RadiatorReturnTableStore, ReadsFreshUntilWrittenAndCopiesTheRecords)
{
    TRadiatorReturnTableStore store;
    // Reading through a const reference picks the access that cannot write, so the store is still
    // unwritten while its records are checked.
    const TRadiatorReturnTableStore& unwritten = store;
    for (int t = FlowTableMinTemperature; t <= FlowTableMaxTemperature; ++t) {
        EXPECT_FALSE(unwritten[FlowTableIndex(t)].Valid) << t;
        EXPECT_EQ(unwritten[FlowTableIndex(t)].Tr, 0.0) << t;
        EXPECT_EQ(unwritten[FlowTableIndex(t)].FlowRatio, 0.0) << t;
    }
    store[FlowTableIndex(70)] = {55.0, 0.5, true};
    TRadiatorReturnTableStore copy = store;
    copy[FlowTableIndex(70)].Tr = 60.0;
    EXPECT_EQ(store[FlowTableIndex(70)].Tr, 55.0);
    // The store can also be read as an ordinary table, and that view must show the written
    // records, with the neighbouring one at 71 still invalid.
    const TRadiatorReturnTable& view = copy;
    EXPECT_EQ(view[FlowTableIndex(70)].Tr, 60.0);
    EXPECT_TRUE(view[FlowTableIndex(70)].Valid);
    EXPECT_FALSE(view[FlowTableIndex(71)].Valid);
    // assigning an unwritten table makes the records fresh again
    copy = TRadiatorReturnTableStore();
    EXPECT_FALSE(copy[FlowTableIndex(70)].Valid);
    EXPECT_EQ(copy[FlowTableIndex(70)].Tr, 0.0);
}

// The numbers a run of new radiators gets, with and without the scope that reads only the rows
// added since its last answer: a radiator not inserted leaves its number free, rows written by
// statements count, a lower number written later changes nothing.
TEST_F(Radiator, NumberScopeGivesTheNumbersOfTheWholeTable)
{
    auto numbers = [this] {
        std::vector<int> got;
        // Notes the number given by AddToRoom before the insert, so a radiator left out of the
        // table is recorded as well.
        auto add = [&](bool insert) {
            auto* r = Project->NewOwned<TModelVirRadiator>();
            r->AddToRoom(Room);
            got.push_back(r->Number);
            if (insert) {
                EXPECT_TRUE(r->Insert());
            }
        };
        add(false);
        add(true);
        add(true);
        Exec(Project->Database(), QStringLiteral("insert into Heizkoerper (HeizkoerperNr) values (40)"));
        add(false);
        Exec(Project->Database(), QStringLiteral("insert into Heizkoerper (HeizkoerperNr) values (5)"));
        add(true);
        add(false);
        return got;
    };
    // The first radiator is not inserted, so 1 is given twice, then 2. After the row with 40 the
    // next number is 41; it is not inserted either, and the row with 5 does not raise the maximum,
    // so 41 comes again and then 42.
    const std::vector<int> expected{1, 1, 2, 41, 41, 42};
    EXPECT_EQ(numbers(), expected);
    // Empties the table so that the second run starts from the same state. The radiators of the
    // first run stay in the room as objects, which must not influence the numbers.
    Exec(Project->Database(), QStringLiteral("delete from Heizkoerper"));
    {
        const TRadiatorNumberScope scope;
        EXPECT_EQ(numbers(), expected);
        // Rows taken back (an import entry rolled back) and told so: the numbers follow the table
        // again, also where new rows take the row ids of the ones taken back.
        Exec(Project->Database(), QStringLiteral("delete from Heizkoerper where HeizkoerperNr >= 5"));
        // The scope looks only at rows added since its last answer and cannot notice a deletion.
        // With rows 1 and 2 left the next number is 3; without this call it would go on from the
        // 41 it has seen.
        TRadiatorNumberScope::Forget();
        auto* after = Project->NewOwned<TModelVirRadiator>();
        after->AddToRoom(Room);
        EXPECT_EQ(after->Number, 3);
        // The inserted row may reuse a row id the scope had already passed, so it must be found
        // all the same for the next number to be 4.
        ASSERT_TRUE(after->Insert());
        auto* next = Project->NewOwned<TModelVirRadiator>();
        next->AddToRoom(Room);
        EXPECT_EQ(next->Number, 4);
    }
    // Rows deleted after the scope ended count again as the table holds them.
    Exec(Project->Database(), QStringLiteral("delete from Heizkoerper where HeizkoerperNr > 2"));
    auto* last = Project->NewOwned<TModelVirRadiator>();
    last->AddToRoom(Room);
    // Rows 1 and 2 are left, which gives 3. A number remembered from the ended scope would have
    // led to 4.
    EXPECT_EQ(last->Number, 3);
}

} // namespace
