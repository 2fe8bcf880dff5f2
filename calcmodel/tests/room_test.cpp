// Rooms: storage, numbering, the input check, ventilation loss, and the element rows of a room when
// it is deleted, moved or copied.

#include "RoomTestSupport.h"

#include "modVirRadiator.h"

#include <QSet>

#include <limits>

using namespace calc;
using calctest::TElementRow;

namespace {

// Works on rooms in a real project database: a test creates rooms through the fixture, changes the
// objects in memory, then judges both the objects and the rows in the project's file. Project,
// Building and Circuit come from the fixture and are the parents of what a test adds. Element rows
// are tied to a room by building number and room number, so tests that delete, move or copy rooms
// look rows up by that pair. The rules of the input check run from a table on rooms without a
// project, and the findings that need radiators, a building or a calculation have tests of their
// own.
class CalcRooms : public calctest::TRoomFixture
{
protected:
    // Reads the rows from the table with the numbers the object holds now, so after a change of
    // room->Number this looks under the new number. The order by OrdnungsNummer makes two lists
    // comparable position by position. If the query fails, the test is marked failed and the list
    // comes back empty.
    QStringList ElementGuids(const TModelVirRoom* room)
    {
        QStringList guids;
        QSqlQuery q(Project->Database());
        q.prepare(QStringLiteral("select UUID from Bauteil where GebaeudeNr = ? and RaumNr = ? order by OrdnungsNummer"));
        q.addBindValue(room->BuildingNumber());
        q.addBindValue(room->Number);
        EXPECT_TRUE(q.exec());
        while (q.next())
            guids << q.value(0).toString();
        return guids;
    }

    int ElementCount(const TModelVirRoom* room) { return ElementGuids(room).size(); }
};

// The first room of a fresh circuit gets number 1 and type 1001 with its 20 degrees. The test then
// changes fields of each kind (text, whole number, flag, double), since each could be lost in
// storage in its own way.
TEST_F(CalcRooms, NewRoomStartsFromTheDefaultTypeAndIsStoredWithAllValues)
{
    TModelVirRoom* room = AddRoom();
    EXPECT_EQ(room->Number, 1);
    EXPECT_EQ(room->Raumart, 1001);
    EXPECT_EQ(room->NormInnenTemperatur, 20);
    EXPECT_EQ(room->Name, environment::GetText(1632));
    EXPECT_EQ(room->LuftdurchlaessigkeitswertN50, 1.0);
    EXPECT_GT(room->RunningNumber, 0);
    // The apostrophes would end the literal early if the text were pasted unescaped into a
    // statement, and the umlaut shows a wrong encoding.
    room->AnwenderRaumNummer = QStringLiteral("EG 'Süd'");
    room->Raumart = 1021;
    room->NormInnenTemperatur = 24;
    room->ManuelleEingabeHL = true;
    room->NormHeizlast = 812.5;
    room->Geschoss = QStringLiteral("EG");
    ASSERT_TRUE(room->Save(false));

    // A second object loads the row by GUID, so the values compared below come from the database
    // and not from the object that was saved.
    auto* copy = Project->NewOwned<TModelVirRoom>();
    TModelVirRoom& loaded = *copy;
    ASSERT_TRUE(loaded.LoadByGuid(room->GetGuid()));
    EXPECT_EQ(loaded.GetGuid(), room->GetGuid());
    EXPECT_EQ(loaded.AnwenderRaumNummer, room->AnwenderRaumNummer);
    EXPECT_EQ(loaded.Raumart, 1021);
    EXPECT_EQ(loaded.NormInnenTemperatur, 24);
    EXPECT_TRUE(loaded.ManuelleEingabeHL);
    EXPECT_EQ(loaded.NormHeizlast, 812.5);
    // Height and volume were not set in this test: they are the starting values, 2.5 m and 50 m3
    // (20 m2 x 2.5 m), and must be stored as well.
    EXPECT_EQ(loaded.RaumHoehe, 2.5);
    EXPECT_EQ(loaded.Volumen, 50.0);
    EXPECT_EQ(loaded.Geschoss, QStringLiteral("EG"));
    EXPECT_TRUE(loaded.Beheizt);
}

// A room is filled from what its insert wrote instead of reading its row back; it must come out as
// the read would make it, also for what the file changes on the way (doubles that are no number or
// not finite, a missing text against an empty one).
TEST_F(CalcRooms, InsertedRoomIsWhatItsRowReadsBack)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // QString's == takes a null text and an empty one as equal, so the two are written differently
    // here: <null> against ''.
    const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("<null>") : QLatin1Char('\'') + s + QLatin1Char('\''); };
    // With 17 significant digits two different finite doubles give different texts. Comparing
    // texts also lets a NaN match itself, which == on doubles would not.
    const auto number = [](double v) { return QString::number(v, 'g', 17); };
    // Only the fields listed here are compared, so a stored field added to the room must be added
    // here too or the test will not notice a difference in it.
    const auto snapshot = [&](const TModelVirRoom& r) {
        return QStringList{QString::number(r.RunningNumber), text(r.Name), QString::number(r.Number),
                           text(r.AnwenderRaumNummer), number(r.Laenge), number(r.Breite), number(r.RaumHoehe),
                           QString::number(r.IstUeberallGleichHoch), number(r.GrundFlaeche), number(r.Volumen),
                           QString::number(r.Raumart), QString::number(r.Beheizt),
                           QString::number(r.NormInnenTemperatur), QString::number(r.ManuelleEingabeHL),
                           number(r.NormHeizlast), number(r.TransmissionsWaermeverlust), number(r.NettoHeizlast),
                           number(r.LuftdurchlaessigkeitswertN50), QString::number(r.GeschossNr), text(r.Geschoss),
                           r.GetGuid().ToString()};
    };
    struct Case
    {
        double Length, Load, Rate;
        QString Name, UserNumber, Storey;
        bool Heated;
    };
    // The first row holds plain values, though 0.1 + 0.2 is 0.30000000000000004 and shows any
    // rounding. The second has the doubles that are not finite and a null text beside an empty
    // one. The third has negative zero, a very large value, the smallest positive double and a
    // character outside the 16-bit range, which takes two QChars.
    const Case cases[] = {
        {4.25, 1234.5, 0.1 + 0.2, QStringLiteral("Küche"), QStringLiteral("1.02"), QStringLiteral("EG"), true},
        {nan, inf, -inf, QString(), QStringLiteral(""), QString(), false},
        {-0.0, 1e300, 5e-324, QStringLiteral("Bad ✓ 𝄞"), QString(), QStringLiteral(""), true},
    };
    for (const Case& c : cases) {
        auto* room = Project->NewOwned<TModelVirRoom>();
        // AddToCircuit gives the room starting values such as its height, so it comes first and
        // the values of the case are assigned after it.
        room->AddToCircuit(Circuit);
        room->Laenge = c.Length;
        room->NormHeizlast = c.Load;
        room->LuftdurchlaessigkeitswertN50 = c.Rate;
        room->Name = c.Name;
        room->AnwenderRaumNummer = c.UserNumber;
        room->Geschoss = c.Storey;
        room->GeschossNr = 3;
        room->Beheizt = c.Heated;
        ASSERT_TRUE(room->Insert());
        // Taken before the reload, because LoadByGuid fills the same object and would overwrite
        // what the insert left in it.
        const QStringList inserted = snapshot(*room);
        ASSERT_TRUE(room->LoadByGuid(room->GetGuid()));
        // Joining the fields into one text makes a failure print the whole room from both sides,
        // so the differing field can be seen in its place.
        EXPECT_EQ(inserted.join(QStringLiteral(" | ")).toStdString(), snapshot(*room).join(QStringLiteral(" | ")).toStdString()) << c.Name.toStdString();
    }
}

// Insert needs both links, room to circuit and circuit to building, and returns false when either
// is null.
TEST_F(CalcRooms, InsertNeedsACircuitWithABuilding)
{
    auto* room = Project->NewOwned<TModelVirRoom>();
    EXPECT_FALSE(room->Insert());
    TModelVirCircuit* orphan = AddCircuit(Building);
    orphan->Building = nullptr;
    // The circuit is assigned directly instead of through AddToCircuit, so that Insert itself
    // meets a circuit without a building.
    room->Circuit = orphan;
    EXPECT_FALSE(room->Insert());
    // The count is read from the project's file: a refused insert must not leave a row behind.
    EXPECT_EQ(ReadBack(Project->GetFileName(), QStringLiteral("select count(*) from Raum")).toInt(), 0);
}

// A number ties element rows to their room, so two rooms of a building must not share one. The
// next number comes from the highest in use and not from the count of rooms.
TEST_F(CalcRooms, NumbersCountOnFromTheHighestAndAreNotReused)
{
    std::vector<TModelVirRoom*> rooms;
    for (int i = 0; i < 4; ++i)
        rooms.push_back(AddRoom());
    EXPECT_EQ(rooms[3]->Number, 4);
    // Leaves the numbers 1, 3 and 4. Counting rooms would give 4 again and filling the gap would
    // give 2; the highest plus one gives 5.
    rooms[1]->Delete();
    EXPECT_EQ(AddRoom()->Number, 5);
    // Another building starts at 1.
    TModelVirBuilding* other = AddBuilding();
    EXPECT_EQ(AddRoom(AddCircuit(other))->Number, 1);
}

// The height is taken from the object in memory: neither 2.75 nor 3.1 is saved before the next
// room reads it. The name is not taken over.
TEST_F(CalcRooms, NewRoomTakesTheHeightOfTheRoomBefore)
{
    TModelVirRoom* first = AddRoom();
    first->RaumHoehe = 2.75;
    auto* second = Project->NewOwned<TModelVirRoom>();
    second->AddToCircuit(Circuit);
    EXPECT_EQ(second->RaumHoehe, 2.75);
    EXPECT_NE(second->Name, first->Name);
    // An empty circuit: the room created before it in the project.
    auto* third = Project->NewOwned<TModelVirRoom>();
    // Differs from the first room's 2.75, so the check below tells which of the two rooms the
    // height came from.
    second->RaumHoehe = 3.1;
    third->AddToCircuit(AddCircuit(Building));
    EXPECT_EQ(third->RaumHoehe, 3.1);
}

// One row of the table for the input check: Change spoils an otherwise valid room, and the other
// members say what Check must make of it. The texts are functions, so GetText is called when the
// row is compared and not when the table is built.
struct TCheckCase
{
    const char* Name;
    std::function<void(TModelVirRoom&)> Change;
    // Expected both as the return value of Check and in the room's State.
    unsigned char State;
    // Expected in LastMessageText; it can differ from the text of the message in the list.
    std::function<QString()> ShortText;
    std::function<QString(const QString& name)> Message; // empty: no message
};

// The rules form a chain that stops at the first one broken. Some rows break two rules at once to
// fix the order, others sit close to a limit to fix where it lies.
TEST_F(CalcRooms, CheckReportsOnlyTheFirstFailingRule)
{
    const QString sep = QStringLiteral(": ");
    const TCheckCase cases[] = {
        {"valid", [](TModelVirRoom&) {}, stOk, [] { return QString(); }, nullptr},
        {"no room type",
         [](TModelVirRoom& r) {
             r.Raumart = 0;
             // Too cold as well, but the missing room type is looked at first and is the only
             // finding.
             r.NormInnenTemperatur = -30;
         },
         stError, [] { return environment::GetText(5720); },
         [&](const QString& n) { return n + sep + environment::GetText(5721); }},
        {"-21 degC",
         [](TModelVirRoom& r) {
             r.NormInnenTemperatur = -21;
             // The missing floor area is a second error; the temperature comes before it in the
             // chain, so only the temperature is reported.
             r.GrundFlaeche = 0;
         },
         stError, [] { return environment::GetText(5722); },
         [&](const QString& n) { return n + sep + environment::GetText(5722); }},
        {"-20 degC passes", [](TModelVirRoom& r) { r.NormInnenTemperatur = -20; }, stOk, [] { return QString(); },
         nullptr},
        {"31 degC", [](TModelVirRoom& r) { r.NormInnenTemperatur = 31; }, stError,
         [] { return environment::GetText(5723); },
         [&](const QString& n) { return n + sep + environment::GetText(5723); }},
        {"low room", [](TModelVirRoom& r) { r.RaumHoehe = 0.9; }, stError, [] { return environment::GetText(5724); },
         [&](const QString& n) {
             return n + sep + environment::GetText(5724) + QLatin1Char(' ') + environment::GetText(5725);
         }},
        {"low but not one height",
         [](TModelVirRoom& r) {
             r.RaumHoehe = 0.9;
             // The same 0.9 m is an error in the row above. The lower limit for the height applies
             // only while the room counts as equally high everywhere.
             r.IstUeberallGleichHoch = false;
         },
         stOk, [] { return QString(); }, nullptr},
        {"no floor area", [](TModelVirRoom& r) { r.GrundFlaeche = 0; }, stError,
         [] { return QStringLiteral("Bitte geben Sie die Grundfläche an."); },
         [&](const QString& n) {
             return n + sep + environment::GetText(5724) + QLatin1Char(' ') + environment::GetText(5725);
         }},
        {"120 m2 at 6 m",
         [](TModelVirRoom& r) {
             r.GrundFlaeche = 120;
             r.RaumHoehe = 6;
             // 120 m2 x 6 m = 720 m3. That is more than the 351 m3 that draw a volume warning
             // further down, yet only the warning on area and height appears, so that rule comes
             // first.
             r.Volumen = 720;
         },
         stWarning, [] { return environment::GetText(5929) + QStringLiteral(". (> 5 m)."); },
         [&](const QString& n) {
             return n + sep + environment::GetText(5929) + QStringLiteral(" (> 5 m). ") + environment::GetText(5725);
         }},
        {"120 m2 at 2.5 m",
         [](TModelVirRoom& r) {
             r.GrundFlaeche = 120;
             // 120 m2 x 2.5 m = 300 m3. The area is the same as above, but with the low ceiling
             // the warning has another text, without the remark on 5 m.
             r.Volumen = 300;
         },
         stWarning, [] { return environment::GetText(5726); },
         [&](const QString& n) {
             return n + sep + environment::GetText(5726) + QLatin1Char(' ') + environment::GetText(5725);
         }},
        {"tiny volume", [](TModelVirRoom& r) { r.Volumen = 0.4; }, stError, [] { return environment::GetText(5727); },
         [&](const QString& n) { return n + sep + environment::GetText(5728); }},
        {"huge volume", [](TModelVirRoom& r) { r.Volumen = 351; }, stWarning, [] { return environment::GetText(5729); },
         [&](const QString& n) {
             return n + sep + environment::GetText(5729) + QLatin1Char(' ') + environment::GetText(5725);
         }},
        {"manual load missing",
         [](TModelVirRoom& r) {
             r.ManuelleEingabeHL = true;
             // The same 0.4 fails in the next row without the manual flag. The flag only decides
             // which texts are shown: 5730 and 5731 here, 5732 for a computed load.
             r.NormHeizlast = 0.4;
         },
         stError, [] { return environment::GetText(5730); },
         [&](const QString& n) { return n + sep + environment::GetText(5731); }},
        {"computed load missing", [](TModelVirRoom& r) { r.NormHeizlast = 0.4; }, stError,
         [] { return environment::GetText(5732); },
         [&](const QString& n) { return n + sep + environment::GetText(5732); }},
        {"user type without air change",
         [](TModelVirRoom& r) {
             r.Raumart = 99999;
             // The air change is entered by hand for type 99999, so this type needs a value above
             // zero.
             r.LuftdurchlaessigkeitswertN50 = 0;
         },
         stError, [] { return environment::GetText(5733); },
         [&](const QString& n) { return n + sep + environment::GetText(5733); }},
        {"user type air change 2.55",
         [](TModelVirRoom& r) {
             r.Raumart = 99999;
             // Together with the next row this fixes the upper limit: 2.55 is refused and 2.54
             // passes.
             r.LuftdurchlaessigkeitswertN50 = 2.55;
         },
         stError, [] { return environment::GetText(5733); },
         [&](const QString& n) { return n + sep + environment::GetText(5733); }},
        {"user type air change 2.54",
         [](TModelVirRoom& r) {
             r.Raumart = 99999;
             r.LuftdurchlaessigkeitswertN50 = 2.54;
         },
         stOk, [] { return QString(); }, nullptr},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a new room without a project, so no state, text or message carries over
        // from the case before.
        TModelVirRoom room(nullptr);
        room.Name = QStringLiteral("Bad");
        // From here on the room is made valid: 20 m2 x 2.5 m = 50 m3, a known type and a load of
        // 1000. A finding can then only come from what the case changes.
        room.Raumart = 1001;
        room.RaumHoehe = 2.5;
        room.GrundFlaeche = 20;
        room.Volumen = 50;
        room.NormHeizlast = 1000;
        room.Beheizt = false; // no radiator warning beside the chain
        // Must follow the valid values, which would otherwise overwrite the change.
        c.Change(room);
        EXPECT_EQ(room.Check(), c.State);
        EXPECT_EQ(room.State, c.State);
        EXPECT_EQ(room.LastMessageText, c.ShortText());
        // A row without a message function expects an empty list. The continue also keeps
        // GetItem(0) below from being asked for an item that is not there.
        if (!c.Message) {
            EXPECT_EQ(room.Messages().Count(), 0);
            continue;
        }
        ASSERT_EQ(room.Messages().Count(), 1);
        EXPECT_EQ(room.Messages().GetItem(0)->GetText(), c.Message(room.Name));
        // The table holds errors and plain warnings only; the hint kind, mkHinweis, is covered by
        // the test on high specific heat load.
        EXPECT_EQ(room.Messages().GetItem(0)->GetKind(), c.State == stError ? mkFehler : mkWarnung);
    }
}

// The missing radiators are looked at beside the chain of rules, so this warning can stand
// together with an error. The state and the short text then follow the error, while the list keeps
// both messages.
TEST_F(CalcRooms, HeatedRoomWithoutRadiatorsIsWarnedButAnErrorStays)
{
    TModelVirRoom* room = AddRoom();
    // Without a load the chain would report the missing load as an error and hide the plain
    // warning this test starts from.
    room->NormHeizlast = 1000;
    EXPECT_EQ(room->Check(), stWarning);
    // The short text (the tree's hint) and the message say it in the same words and name the room.
    const QString noRadiators = room->Name + QStringLiteral(": ") + environment::GetText(5738);
    EXPECT_EQ(room->LastMessageText, noRadiators);
    ASSERT_EQ(room->Messages().Count(), 1);
    EXPECT_EQ(room->Messages().GetItem(0)->GetText(), noRadiators);

    room->NormInnenTemperatur = 31;
    EXPECT_EQ(room->Check(), stError);
    // Two and not three: each Check builds the list anew, so the warning of the first call is not
    // counted again.
    EXPECT_EQ(room->Messages().Count(), 2);
    EXPECT_EQ(room->LastMessageText, environment::GetText(5723)) << "the short text is the error's, not the warning's";

    auto* radiator = Project->NewOwned<TModelVirRadiator>();
    room->Radiators().Add(radiator);
    room->NormInnenTemperatur = 20;
    EXPECT_EQ(room->Check(), stOk);
    EXPECT_EQ(room->Messages().Count(), 0);
}

// What a calculation kept is told with the state it gives: a kept error beside a check's warning is
// the room's short text, a kept warning beside it leaves the check's text.
TEST_F(CalcRooms, TheShortTextIsThatOfTheWorstFindingKeptOrChecked)
{
    const QString failed = QStringLiteral("Lauf gescheitert");
    // The check itself gives a warning here. With a kept error the worse finding wins; with a kept
    // warning both are equal and the check's own text stays.
    for (const unsigned char kept : {stError, stWarning}) {
        TModelVirRoom* room = AddRoom();
        room->NormHeizlast = 1000;
        ASSERT_EQ(room->Check(), stWarning); // no radiators
        const QString checked = room->LastMessageText;
        // Stands in for a calculation, which leaves its state and text on the room.
        // KeepCalculationFindings must be called after both are set and before the next Check,
        // which combines them with its own findings.
        room->State = kept;
        room->LastMessageText = failed;
        room->KeepCalculationFindings();
        EXPECT_EQ(room->Check(), kept);
        EXPECT_EQ(room->LastMessageText, kept == stError ? failed : checked) << int(kept);
    }
}

// Both rooms carry the same load, 2000 on 10 m2 or 200 per m2, and differ only in their building.
// The room in the first building passes, the one in the second is warned.
TEST_F(CalcRooms, HighSpecificHeatLoadIsHintedOutsideTheFirstBuilding)
{
    TModelVirRoom* first = AddRoom();
    TModelVirRoom* second = AddRoom(AddCircuit(AddBuilding()));
    for (TModelVirRoom* room : {first, second}) {
        // Unheated, so that the warning about missing radiators cannot be mistaken for the one
        // tested here.
        room->Beheizt = false;
        room->GrundFlaeche = 10;
        room->NormHeizlast = 2000;
    }
    EXPECT_EQ(first->Check(), stOk);
    EXPECT_EQ(second->Check(), stWarning);
    EXPECT_EQ(second->LastMessageText,
              environment::GetText(5734) + QStringLiteral(" \n\r") + environment::GetText(5725));
    ASSERT_EQ(second->Messages().Count(), 1);
    EXPECT_EQ(second->Messages().GetItem(0)->GetText(),
              environment::GetText(5735) + second->Name + QStringLiteral(": ") + environment::GetText(5736));
    // The state is a warning but the message in the list is only a hint, so the kind cannot be
    // derived from the state alone.
    EXPECT_EQ(second->Messages().GetItem(0)->GetKind(), mkHinweis);
    // In simple entry the finding is dropped: the same room with the same values now passes.
    Project->SimpleEntry = true;
    EXPECT_EQ(second->Check(), stOk);
}

// The expected loss is 0.34 x air flow x 32, where the flow is volume times air change. Most types
// use their own rate and ignore the entered value: type 1001 with 50 m3 gives 0.5 x 50 = 25. Type
// 99999 uses the entered value, but at least 0.36 x volume: 0.3 x 50 = 15 is below 0.36 x 50 = 18,
// so 18 counts, while 2.0 x 50 = 100 stands.
TEST_F(CalcRooms, VentilationLossUsesTheLargerOfAirChangeAndMinimum)
{
    struct { int Type; double Volume; double N50; double Expected; } cases[] = {
        {1001, 50, 0, 0.34 * 25 * 32},                        // 0.5 1/h
        {99999, 50, 0.3, 0.34 * 18 * 32},                     // 0.36 x V wins over 0.3 x V
        {99999, 50, 2.0, 0.34 * 100 * 32},
        {1021, 50, 0, 0.34 * 75 * 32},                        // bath 1.5 1/h
        {1011, 20, 0, 0.34 * 20 * 32},                        // small kitchen 1.0 1/h
        {1011, 40, 0, 0.34 * 20 * 32},                        // larger kitchen 0.5 1/h
        {4711, 50, 0, 0.34 * 25 * 32},                        // unknown type 0.5 1/h
        {1001, 0, 0, 0.0},
    };
    // One room serves all cases, so each case sets every field that differs between them.
    TModelVirRoom* room = AddRoom();
    for (const auto& c : cases) {
        room->Raumart = c.Type;
        room->Volumen = c.Volume;
        room->LuftdurchlaessigkeitswertN50 = c.N50;
        EXPECT_NEAR(room->CalcVentilationLoss(), c.Expected, 1e-4) << c.Type << " " << c.Volume;
    }
    // A room without elements: the heat load is the ventilation loss alone, heated or not.
    room->Raumart = 1001;
    // The last case left the volume at 0. With 50 m3 the loss is again 0.34 x 25 x 32 = 272.
    room->Volumen = 50;
    room->Beheizt = false;
    EXPECT_NEAR(room->CalcHeatLoad(), 272.0, 1e-4);
    EXPECT_EQ(room->TransmissionsWaermeverlust, 0.0);
}

// Deleting must clear the element rows, the room's radiators and the element module, and close the
// gap in the order of the circuit. Room c has an element too, to show that only the rows of b go.
TEST_F(CalcRooms, DeletingARoomTakesItsElementsAndRenumbersTheCircuit)
{
    TModelVirRoom* a = AddRoom();
    TModelVirRoom* b = AddRoom();
    TModelVirRoom* c = AddRoom();
    AddElement(b, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(b, {2, 2, bkAF, akAussenluft, -12, 1, 1, 1.3, 1});
    AddElement(c, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    auto* radiator = Project->NewOwned<TModelVirRadiator>();
    radiator->Room = b;
    b->Radiators().Add(radiator);
    // The GUIDs are copied before the deletion, since neither the radiator nor the room may be
    // touched afterwards.
    const TGuid radiatorGuid = radiator->GetGuid();
    // Points the element module at the room about to be deleted; without this the checks on the
    // module below would pass with nothing to clear.
    dmTabellen()->setFilterBauteil(b);
    ASSERT_TRUE(dmTabellen()->Bauteil().HasRecord());
    const TGuid bGuid = b->GetGuid();
    b->Delete();
    EXPECT_EQ(Project->FindRoom(bGuid), nullptr);
    EXPECT_EQ(Project->FindRadiator(radiatorGuid), nullptr);
    // The element module no longer shows the deleted room.
    EXPECT_EQ(dmTabellen()->Bauteil().Room(), nullptr);
    EXPECT_FALSE(dmTabellen()->Bauteil().HasRecord());
    EXPECT_FALSE(dmTabellen()->tabBauteil.Active());
    EXPECT_EQ(Circuit->Rooms().Count(), 2);
    // Room b had number 2. Room c moves up to OrdnungsNummer 2 but keeps its Number 3: had that
    // changed as well, its element would be counted here.
    EXPECT_EQ(ReadBack(Project->GetFileName(), QStringLiteral("select count(*) from Bauteil where RaumNr = 2")).toInt(), 0);
    EXPECT_EQ(ElementCount(c), 1);
    EXPECT_EQ(ReadBack(Project->GetFileName(), QStringLiteral("select OrdnungsNummer from Raum where UUID = '%1'")
                                                  .arg(c->GetGuid().ToString())).toInt(), 2);
    EXPECT_EQ(ReadBack(Project->GetFileName(), QStringLiteral("select count(*) from Raum")).toInt(), 2);
    EXPECT_TRUE(LogContains(QStringLiteral("Lösche Bauteilliste von Raum")));
    (void)a;
}

// The copied rows need GUIDs of their own, while element numbers and the link from a window to its
// wall can stay as they are, because they count within one room.
TEST_F(CalcRooms, CopiedElementsGetNewGuidsAndTheSourceKeepsItsOwn)
{
    TModelVirRoom* source = AddRoom();
    AddElement(source, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8, 0, 0.035, 12});
    AddElement(source, {2, 2, bkAF, akAussenluft, -12, 1, 1, 1.3, 1});
    TModelVirRoom* target = AddRoom();
    // Read before the copy, so a change to the GUIDs of the source's rows would show.
    const QStringList before = ElementGuids(source);
    ASSERT_TRUE(target->CopyBauteile(*source));
    EXPECT_EQ(ElementGuids(source), before);
    const QStringList copies = ElementGuids(target);
    ASSERT_EQ(copies.size(), 2);
    // In upper case, so that two GUIDs differing only in letter case count as the same one. A set
    // drops duplicates, so four entries mean that all four differ.
    const QSet<QString> all{before[0].toUpper(), before[1].toUpper(), copies[0].toUpper(), copies[1].toUpper()};
    EXPECT_EQ(all.size(), 4);
    for (const QString& g : copies) {
        bool ok = false;
        EXPECT_TRUE(environment::TGuid::FromString(g, &ok).IsAssigned());
        EXPECT_TRUE(ok) << g.toStdString();
    }
    EXPECT_EQ(ElementValue(target, 1, "Dicke").toDouble(), 12.0);
    // The window still points to element 1, which is now the copied wall in the target room.
    EXPECT_EQ(ElementValue(target, 2, "ParentBauteilNr").toInt(), 1);
    EXPECT_EQ(ElementValue(target, 2, "OrdnungsNummer").toInt(), 2);
}

// The rows carry the room's number, so a new number alone would leave them behind under the old
// one. MoveBauteile brings them to the number the room holds now.
TEST_F(CalcRooms, MovedRoomTakesItsElementsAlong)
{
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    // Kept because MoveBauteile has to be told where the rows still are; the room itself no longer
    // knows its old number.
    const int oldNumber = room->Number;
    room->Number = 9;
    ASSERT_TRUE(room->MoveBauteile(room->BuildingNumber(), oldNumber));
    // This looks under number 9, so it finds the element only if its row was really moved.
    EXPECT_EQ(ElementCount(room), 1);
    ASSERT_TRUE(room->DeleteBauteile());
    EXPECT_EQ(ElementCount(room), 0);
}

// Both ends of the list give null, and so does a radiator that is not in this room. In an unheated
// room the radiators stay in the list, but navigation finds none and the heated area is 0.
TEST_F(CalcRooms, RadiatorNavigationOnlyInHeatedRooms)
{
    TModelVirRoom* room = AddRoom();
    auto* r1 = Project->NewOwned<TModelVirRadiator>();
    auto* r2 = Project->NewOwned<TModelVirRadiator>();
    auto* stranger = Project->NewOwned<TModelVirRadiator>();
    room->Radiators().Add(r1);
    room->Radiators().Add(r2);
    EXPECT_EQ(room->FirstHeatedRadiator(), r1);
    EXPECT_EQ(room->LastHeatedRadiator(), r2);
    EXPECT_EQ(room->NextRadiator(r1), r2);
    EXPECT_EQ(room->NextRadiator(r2), nullptr);
    EXPECT_EQ(room->PriorRadiator(r2), r1);
    EXPECT_EQ(room->PriorRadiator(r1), nullptr);
    EXPECT_EQ(room->NextRadiator(stranger), nullptr);
    EXPECT_EQ(room->HeatedArea(), 20.0);
    room->Beheizt = false;
    EXPECT_EQ(room->FirstHeatedRadiator(), nullptr);
    EXPECT_EQ(room->NextRadiator(r1), nullptr);
    EXPECT_EQ(room->HeatedArea(), 0.0);
    room->Radiators().Extract(r1);
    room->Radiators().Extract(r2);
}

// Simple entry replaces the entered geometry by the standard room of 20 m2 x 2.5 m = 50 m3 and
// derives the heat load from the radiators: 70 percent of 1000 + 500 gives 1050.
TEST_F(CalcRooms, SimpleEntrySetsStandardGeometryAndLoadsFromTheRadiators)
{
    Project->PowerFactor = 70;
    TModelVirRoom* room = AddRoom();
    // These values differ from the standard room, so the checks below cannot pass on values that
    // were simply left alone.
    room->GrundFlaeche = 35;
    room->RaumHoehe = 3.2;
    room->Volumen = 112;
    for (double rated : {1000.0, 500.0}) {
        auto* radiator = Project->NewOwned<TModelVirRadiator>();
        radiator->Room = room;
        radiator->NormLeistung75_65_20 = rated;
        room->Radiators().Add(radiator);
    }
    // Cleared first, so that the 1 read below can only come from applying the defaults.
    Building->SetRecalcNeeded(0);
    room->ApplySimpleEntryDefaults();
    EXPECT_EQ(room->GrundFlaeche, 20.0);
    EXPECT_EQ(room->RaumHoehe, 2.5);
    EXPECT_EQ(room->Volumen, 50.0);
    EXPECT_TRUE(room->ManuelleEingabeHL);
    EXPECT_NEAR(room->NormHeizlast, 0.7 * 1500, 1e-9);
    EXPECT_EQ(room->Radiators().Item<TModelVirRadiator>(0)->RadiatorType, rtOther);
    // The second radiator was rated at 500, and 70 percent of that is 350.
    EXPECT_NEAR(room->Radiators().Item<TModelVirRadiator>(1)->Leistung, 350.0, 1e-9);
    EXPECT_EQ(Building->RecalcNeeded(), 1);
    // The test itself does not save the room, so the 50 in the file shows that applying the
    // defaults stores it.
    EXPECT_EQ(ReadBack(Project->GetFileName(), QStringLiteral("select Volumen from Raum where UUID = '%1'")
                                                  .arg(room->GetGuid().ToString())).toDouble(), 50.0);
    room->Radiators().Extract(room->Radiators().First());
    room->Radiators().Extract(room->Radiators().First());
}

} // namespace
