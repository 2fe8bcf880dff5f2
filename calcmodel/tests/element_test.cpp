// Building elements: the loss rule, the element cursor's setters and refresh, deductions, and the
// room heat load the element data module stores after a post.

#include "RoomTestSupport.h"

#include "Bauteil.h"

#include <cmath>

using namespace calc;
using calctest::TElementRow;

namespace {

// One row of the loss rule: temperatures in degC, the expected loss in W. Name appears in the
// failure text.
struct TLossCase
{
    const char* Name;
    bool Heated;
    double Inside;
    double Neighbour;
    double Expected;
};

// The loss is U times area times the temperature difference, for example 1.2 x 12.5 x 4 = 60 W. It
// counts only in a heated room and from a difference of 4 K upwards, in either direction; 4 K
// itself counts. A warmer neighbour gives a negative loss, that is a gain. An inside temperature
// of 0 gives no loss even though the difference is 12 K.
TEST(CalcElementLoss, RuleOfHeatedRoomThresholdAndSign)
{
    // U 1.2 W/(m2 K) on 12.5 m2.
    const TLossCase cases[] = {
        {"neighbour 3 K cooler", true, 20, 17, 0.0},
        {"neighbour exactly 4 K cooler", true, 20, 16, 1.2 * 12.5 * 4},
        {"outside air", true, 20, -12, 1.2 * 12.5 * 32},
        {"unheated room", false, 20, -12, 0.0},
        {"inside temperature 0", true, 0, -12, 0.0},
        {"warmer neighbour", true, 20, 24, -1.2 * 12.5 * 4},
        {"warmer by less than 4 K", true, 20, 23.5, 0.0},
    };
    for (const TLossCase& c : cases)
        EXPECT_NEAR(ElementTransmissionLoss(c.Heated, c.Inside, c.Neighbour, 1.2, 0, 0, 12.5), c.Expected, 1e-9) << c.Name;
}

TEST(CalcElementLoss, EffectiveUValueWithInsulation)
{
    // The thickness is in cm and the conductivity in W/(m K), so 10 cm at 0.035 adds a resistance
    // of 0.1 / 0.035 = 2.857. With 1 / U = 1 that makes 1 / 3.857 = 0.2593. If thickness or
    // conductivity is 0 the layer is left out and U stays as it is.
    struct { double U, Lambda, Dicke, Expected; } cases[] = {
        {1.0, 0.035, 10, 1.0 / (1.0 + 0.1 / 0.035)},
        {1.0, 0.035, 0, 1.0},
        {1.0, 0.0, 10, 1.0},
        {0.0, 0.035, 10, 0.0}, // no element U-value: no division by zero
    };
    for (const auto& c : cases) {
        const double u = EffectiveUValue(c.U, c.Lambda, c.Dicke);
        EXPECT_TRUE(std::isfinite(u));
        EXPECT_NEAR(u, c.Expected, 1e-12) << c.U << " " << c.Lambda << " " << c.Dicke;
    }
    // The same case against a fixed number, so that a mistake shared by the formula in the table
    // and the code would still show.
    EXPECT_NEAR(EffectiveUValue(1.0, 0.035, 10), 0.2593, 5e-5);
}

TEST(CalcElementLoss, ShortTextPadsOneDigitNumbers)
{
    // The number takes two places, filled up on the right, followed by one space, so the kind
    // names line up for numbers up to 99.
    EXPECT_EQ(BuildKurzBezeichnung(9, bkAW), QStringLiteral("9  ") + GetBauteilKindName(bkAW));
    EXPECT_EQ(BuildKurzBezeichnung(10, bkAW), QStringLiteral("10 ") + GetBauteilKindName(bkAW));
}

TEST(CalcElementLoss, LastValuesHaveEntriesOnlyForTheListedCombinations)
{
    EXPECT_NE(TLast::GetEntry(bkAF, akNone), nullptr);
    // These compare addresses, not contents: a window without adjacency shares the very entry of
    // the heated one, whereas a floor keeps separate entries for heated rooms and for ground.
    // Combinations that are not listed give null, so callers have to test the pointer.
    EXPECT_EQ(TLast::GetEntry(bkAF, akNone), TLast::GetEntry(bkAF, akBeheizt));
    EXPECT_NE(TLast::GetEntry(bkAW, akErdreich), nullptr);
    EXPECT_EQ(TLast::GetEntry(bkAW, akUnbeheizt), nullptr);
    EXPECT_EQ(TLast::GetEntry(bkIW, akAussenluft), nullptr);
    EXPECT_NE(TLast::GetEntry(bkFB, akBeheizt), TLast::GetEntry(bkFB, akErdreich));
    EXPECT_EQ(TLast::GetEntry(bkNone, akNone), nullptr);
    EXPECT_EQ(TLast::GetEntry(bkAW, akAussenluft)->UWert, 0.0);
}

class CalcElements : public calctest::TRoomFixture
{
};

// Applies the loss rule through the table instead of by a direct call. The neighbours are 3 K
// cooler, 4 K cooler and 4 K warmer than the room's 20 degC, which gives 0, 60 and -60 W.
TEST_F(CalcElements, RefreshStoresNetAreaAndLossPerNeighbourTemperature)
{
    TModelVirRoom* room = AddRoom();
    // After the two numbers, kind and adjacency, a row gives the neighbour's temperature, length,
    // width and U-value. An optional last number names the parent element from which this one is
    // deducted.
    AddElement(room, {1, 1, bkIW, akBeheizt, 17, 2.5, 5, 1.2});
    AddElement(room, {2, 2, bkIW, akBeheizt, 16, 2.5, 5, 1.2});
    AddElement(room, {3, 3, bkIW, akBeheizt, 24, 2.5, 5, 1.2});
    RefreshRoom(room);
    EXPECT_NEAR(ElementValue(room, 1, "NettoFlaeche").toDouble(), 12.5, 1e-9);
    EXPECT_NEAR(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.0, 1e-9);
    EXPECT_NEAR(ElementValue(room, 2, "TransmissionsWaermeVerlust").toDouble(), 1.2 * 12.5 * 4, 1e-9);
    EXPECT_NEAR(ElementValue(room, 3, "TransmissionsWaermeVerlust").toDouble(), -1.2 * 12.5 * 4, 1e-9);
    EXPECT_EQ(ElementValue(room, 2, "InnenTemperatur").toInt(), 20);
    EXPECT_EQ(ElementValue(room, 2, "KurzBezeichnung").toString(), BuildKurzBezeichnung(2, bkIW));
}

TEST_F(CalcElements, UnheatedRoomElementsCarryNoLoss)
{
    TModelVirRoom* room = AddRoom();
    // Set before the refresh, which takes the flag from the room object. Only the loss depends on
    // it; the net area is worked out all the same.
    room->Beheizt = false;
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 1.2});
    RefreshRoom(room);
    EXPECT_NEAR(ElementValue(room, 1, "NettoFlaeche").toDouble(), 12.5, 1e-9);
    EXPECT_EQ(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.0);
}

TEST_F(CalcElements, RoomHeatLoadIsTransmissionPlusVentilationAndIsStored)
{
    TModelVirRoom* room = AddRoom();
    // Cleared first, so that the 1 found at the end can only come from the posts in between.
    Building->SetRecalcNeeded(0);
    // Outside wall 5 x 2.5 with a window 1.5 x 1.2 cut out of it, floor on the ground (annual mean
    // 9 degC), inside wall to a hall at 15 degC, ceiling to a heated room at 20 degC.
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(room, {2, 2, bkAF, akAussenluft, -12, 1.2, 1.5, 1.3, 1});
    AddElement(room, {3, 3, bkFB, akErdreich, 9, 4, 5, 0.5});
    AddElement(room, {4, 4, bkIW, akBeheizt, 15, 2.5, 4, 1.5});
    AddElement(room, {5, 5, bkDE, akBeheizt, 20, 4, 5, 0.9});
    RefreshRoom(room);

    // The window measures 1.2 x 1.5 = 1.8 m2. It is taken off the wall's 12.5 m2, which leaves
    // 10.7 m2 for the wall's own loss; the window's area is counted once, with its own U-value.
    EXPECT_NEAR(ElementValue(room, 1, "AbzugsFlaeche").toDouble(), 1.8, 1e-9);
    EXPECT_NEAR(ElementValue(room, 1, "NettoFlaeche").toDouble(), 10.7, 1e-9);
    // Wall 273.92, window 74.88, floor 110, inside wall 75 and ceiling 0 W, since the room above
    // is as warm as this one. The ASSERT below checks this sum before it is used as an
    // expectation.
    const double transmission = 0.8 * 10.7 * 32 + 1.3 * 1.8 * 32 + 0.5 * 20 * 11 + 1.5 * 10 * 5 + 0.0;
    ASSERT_NEAR(transmission, 533.8, 1e-9);
    // The larger air flow counts: 25 m3/h from the air change against 18 m3/h from the volume
    // factor. That makes 272 W, and 805.8 W together with the transmission.
    const double ventilation = 0.34 * 25 * 32; // 0.5 1/h x 50 m3 beats 0.36 x 50 m3
    EXPECT_NEAR(room->CalcTransmissionLoss(), transmission, 1e-6);
    EXPECT_NEAR(room->CalcVentilationLoss(), ventilation, 1e-6);
    EXPECT_NEAR(room->CalcHeatLoad(), 805.8, 1e-6);
    // Stored by the module after the posts, and the building needs a recalculation.
    EXPECT_NEAR(room->NormHeizlast, 805.8, 1e-6);
    EXPECT_NEAR(room->NettoHeizlast, 805.8, 1e-6);
    // Reads the value from the project file, because the checks on the room object alone would not
    // show that it was written.
    EXPECT_NEAR(ReadBack(Project->GetFileName(), QStringLiteral("select NormHeizlast from Raum where UUID = '%1'")
                                                     .arg(room->GetGuid().ToString())).toDouble(), 805.8, 1e-6);
    EXPECT_EQ(Building->RecalcNeeded(), 1);
}

TEST_F(CalcElements, ManualHeatLoadIsKeptWhenElementsChange)
{
    TModelVirRoom* room = AddRoom();
    // With manual input switched on, the entered 1500 W must survive the recalculation, while the
    // transmission loss still follows the elements: 0.8 x 12.5 x 32 = 320 W.
    room->ManuelleEingabeHL = true;
    room->NormHeizlast = 1500.0;
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    RefreshRoom(room);
    EXPECT_EQ(room->NormHeizlast, 1500.0);
    EXPECT_NEAR(room->TransmissionsWaermeverlust, 0.8 * 12.5 * 32, 1e-9);
}

TEST_F(CalcElements, InsulationLayerLowersTheLoss)
{
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2, 5, 1.0});
    TdmTabellen* module = dmTabellen();
    // The filter puts the element cursor on the room's elements. The setters work on the cursor's
    // current record, hence the check for a record before the first of them.
    module->setFilterBauteil(room);
    TBauteil& element = module->Bauteil();
    ASSERT_TRUE(element.HasRecord());
    element.SetLambda(0.035);
    EXPECT_NEAR(element.TransmissionsWaermeVerlust, 1.0 * 10 * 32, 1e-9); // no thickness yet: no layer
    // Now both values of the layer are present, and the loss falls from 320 W to 320 / 3.857,
    // about 83 W. The table is checked only after Post has written the record.
    element.SetDicke(10);
    module->tabBauteil.Post();
    EXPECT_NEAR(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 10 * 32 / (1.0 + 0.1 / 0.035), 1e-9);
    EXPECT_NEAR(ElementValue(room, 1, "Dicke").toDouble(), 10, 0);

    // With a U-value of 0 the loss must be exactly 0, even though the layer's values are still
    // set.
    element.SetU_Wert(0.0);
    module->tabBauteil.Post();
    EXPECT_EQ(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.0);
}

TEST_F(CalcElements, SettersKeepCatalogueAndAreasConsistent)
{
    TModelVirRoom* room = AddRoom();
    Exec(Project->Database(), QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, Kennung, "
                                             "[U-Wert]) values (7, 'AW', 'e', 'AW1 e U=0.35', 0.35)"));
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2, 5, 1.0});
    TdmTabellen* module = dmTabellen();
    module->setFilterBauteil(room);
    TBauteil& element = module->Bauteil();

    // Choosing a catalogue entry copies its U-value into the element. Entering a U-value by hand
    // afterwards cuts the link, so Katalog_ID never names an entry whose value the element no
    // longer has.
    element.SetKatalog_ID(7);
    EXPECT_EQ(element.U_Wert, 0.35);
    EXPECT_TRUE(element.IstZulaessigeKatalog_ID());
    element.SetU_Wert(0.5);
    EXPECT_EQ(element.Katalog_ID, 0);
    // An unknown entry sets the U-value to 0. It is entered again below because the later losses
    // count on 0.5.
    element.SetKatalog_ID(99); // no such row
    EXPECT_EQ(element.U_Wert, 0.0);
    element.SetU_Wert(0.5);

    // Setters recompute at once, without a Post: 2 x 4 = 8 m2.
    element.SetBreite(4);
    EXPECT_NEAR(element.NettoFlaeche, 8.0, 1e-9);
    // A non-rectangular element has no width, so its area drops to 0 until one is entered
    // directly. The order matters: an area entered before this switch would be lost.
    element.SetIstRechteckig(false);
    EXPECT_EQ(element.Breite, 0.0);
    EXPECT_NEAR(element.BruttoFlaecheEinzeln, 0.0, 1e-9);
    element.SetBruttoFlaecheEinzeln(6.5);
    EXPECT_NEAR(element.NettoFlaeche, 6.5, 1e-9);
    EXPECT_NEAR(element.TransmissionsWaermeVerlust, 0.5 * 6.5 * 32, 1e-9);

    // Ground brings the annual mean of 9 degC with it, so the difference becomes 11 K and the loss
    // 35.75 W instead of 104 W.
    element.SetAngrenzArt(akErdreich);
    EXPECT_EQ(element.AngrenzTemperatur, 9.0);
    EXPECT_NEAR(element.TransmissionsWaermeVerlust, 0.5 * 6.5 * 11, 1e-9);
    // An unheated neighbour has no temperature given by the site, so the value already there
    // stays.
    element.SetAngrenzArt(akUnbeheizt);
    EXPECT_EQ(element.AngrenzTemperatur, 9.0);
    module->tabBauteil.Post();
    // The table holds its own code for the adjacency, not the enum value, so the expectation has
    // to go through the same conversion.
    EXPECT_EQ(ElementValue(room, 1, "AngrenzArt").toInt(), AdjacencyKindToTable(akUnbeheizt));
    EXPECT_NEAR(ElementValue(room, 1, "BruttoFlaecheEinzeln").toDouble(), 6.5, 1e-9);
    EXPECT_EQ(ElementValue(room, 1, "IstRechteckig").toInt(), 0);
}

TEST_F(CalcElements, RoomHighWallFollowsTheRoomHeightAndOtherKindsLoseTheMark)
{
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.0, 5, 1.0});
    AddElement(room, {2, 2, bkDE, akUnbeheizt, 5, 4.0, 5, 1.0});
    // Marks both rows directly in the table, past the setters, with -1 as true. The wall must then
    // take the room height of 2.5 m as its length, while the ceiling loses the mark and keeps its
    // 4 m.
    Exec(Project->Database(), QStringLiteral("update Bauteil set IstRaumhoch = -1"));
    RefreshRoom(room);
    EXPECT_NEAR(ElementValue(room, 1, "Laenge").toDouble(), 2.5, 1e-9);
    EXPECT_NEAR(ElementValue(room, 1, "NettoFlaeche").toDouble(), 12.5, 1e-9);
    EXPECT_EQ(ElementValue(room, 2, "IstRaumhoch").toInt(), 0);
    EXPECT_NEAR(ElementValue(room, 2, "Laenge").toDouble(), 4.0, 1e-9);
}

TEST_F(CalcElements, ChangedDeductionRecomputesItsParentAfterThePost)
{
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(room, {2, 2, bkAF, akAussenluft, -12, 1.2, 1.5, 1.3, 1});
    RefreshRoom(room);
    TdmTabellen* module = dmTabellen();
    // Moves the cursor from the wall to the window. The check of BauteilNr makes sure that the
    // following setter changes the window and not its parent.
    ASSERT_TRUE(module->tabBauteil.Locate(QStringLiteral("BauteilNr"), 2));
    TBauteil& window = module->Bauteil();
    ASSERT_EQ(window.BauteilNr, 2);
    // Only the window is edited: 1.2 x 2.0 = 2.4 m2. The wall's row has to be rewritten by the
    // module after the post, to 12.5 - 2.4 = 10.1 m2, and the room's total has to include both new
    // losses, 258.56 + 99.84 = 358.4 W.
    window.SetBreite(2.0);
    module->tabBauteil.Post();
    EXPECT_NEAR(ElementValue(room, 1, "AbzugsFlaeche").toDouble(), 2.4, 1e-9);
    EXPECT_NEAR(ElementValue(room, 1, "NettoFlaeche").toDouble(), 10.1, 1e-9);
    EXPECT_NEAR(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.8 * 10.1 * 32, 1e-9);
    EXPECT_NEAR(room->TransmissionsWaermeverlust, 0.8 * 10.1 * 32 + 1.3 * 2.4 * 32, 1e-9);
}

TEST_F(CalcElements, ParentUpdateInTheTableAppliesTheLossRule)
{
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(room, {2, 2, bkAF, akAussenluft, -12, 1.2, 1.5, 1.3, 1});
    AddElement(room, {3, 3, bkIW, akBeheizt, 17, 2.5, 4, 1.5});
    AddElement(room, {4, 4, bkIT, akBeheizt, 17, 2.0, 1.0, 2.0, 3});
    // No refresh runs in this test, so the gross areas are filled in by statement. The 999 is a
    // value no calculation here gives; if the update left a loss alone, it would still be there.
    Exec(Project->Database(), QStringLiteral("update Bauteil set BruttoFlaeche = Laenge * Breite, TransmissionsWaermeVerlust = 999"));
    const QSqlDatabase db = Project->Database();
    const int b = room->BuildingNumber();

    ASSERT_TRUE(AbzugsflaecheAktualisieren(db, room, b, 0, room->Number, 1));
    EXPECT_NEAR(ElementValue(room, 1, "NettoFlaeche").toDouble(), 10.7, 1e-9);
    EXPECT_NEAR(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.8 * 10.7 * 32, 1e-9);
    // 3 K to the neighbour: below the threshold, as for every element.
    ASSERT_TRUE(AbzugsflaecheAktualisieren(db, room, b, 0, room->Number, 3));
    // The door takes 2.0 x 1.0 m2 off the inside wall. The deduction is stored even though the
    // loss becomes 0, so both columns have to be written in that case too.
    EXPECT_NEAR(ElementValue(room, 3, "AbzugsFlaeche").toDouble(), 2.0, 1e-9);
    EXPECT_EQ(ElementValue(room, 3, "TransmissionsWaermeVerlust").toDouble(), 0.0);

    // Changed on the room object only, which is where the update takes the flag from. The area
    // stays at 10.7 m2 and just the loss goes to 0.
    room->Beheizt = false;
    ASSERT_TRUE(AbzugsflaecheAktualisieren(db, room, b, 0, room->Number, 1));
    EXPECT_EQ(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.0);
    EXPECT_NEAR(ElementValue(room, 1, "NettoFlaeche").toDouble(), 10.7, 1e-9);
}

TEST_F(CalcElements, FailingStatementShowsTheElementErrorBox)
{
    TModelVirRoom* room = AddRoom();
    // Renaming the table makes the statement fail. The routine must then return false and show a
    // message box that carries its own name, rather than throw.
    Exec(Project->Database(), QStringLiteral("alter table Bauteil rename to BauteilAlt"));
    EXPECT_FALSE(AbzugsflaecheAktualisieren(Project->Database(), room, room->BuildingNumber(), 0, room->Number, 1));
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_TRUE(Dialogs.Requests.back().Msg.contains(QStringLiteral("Bauteil.AbzugsflaecheAktualisieren")));
}

TEST_F(CalcElements, NewSiteTemperaturesRewriteOutsideAndGroundNeighbours)
{
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(room, {2, 2, bkFB, akErdreich, 9, 4, 5, 0.5});
    AddElement(room, {3, 3, bkIW, akUnbeheizt, 10, 2.5, 4, 1.5});
    // Moves the outdoor temperature from -12 to -14 degC. Just the element facing outside air
    // follows, with 0.8 x 12.5 x 34 = 340 W; the ground and the unheated neighbour keep their
    // temperatures.
    Project->SetDesignOutdoorTemperature(-14.0);
    EXPECT_EQ(ElementValue(room, 1, "AngrenzTemperatur").toDouble(), -14.0);
    EXPECT_NEAR(ElementValue(room, 1, "TransmissionsWaermeVerlust").toDouble(), 0.8 * 12.5 * 34, 1e-9);
    EXPECT_EQ(ElementValue(room, 2, "AngrenzTemperatur").toDouble(), 9.0);
    EXPECT_EQ(ElementValue(room, 3, "AngrenzTemperatur").toDouble(), 10.0);
    // The annual mean is the temperature of the ground neighbour. Going from 9 to 8 degC raises
    // the difference to 12 K and the floor's loss to 120 W.
    Project->SetAnnualMeanTemperature(8.0);
    EXPECT_EQ(ElementValue(room, 2, "AngrenzTemperatur").toDouble(), 8.0);
    EXPECT_NEAR(ElementValue(room, 2, "TransmissionsWaermeVerlust").toDouble(), 0.5 * 20 * 12, 1e-9);
}

TEST_F(CalcElements, OrientationOfAParentCarriesOverToItsDeductions)
{
    TModelVirRoom* room = AddRoom();
    AddElement(room, {1, 1, bkAW, akAussenluft, -12, 2.5, 5, 0.8});
    AddElement(room, {2, 2, bkAF, akAussenluft, -12, 1.2, 1.5, 1.3, 1});
    AddElement(room, {3, 3, bkAW, akAussenluft, -12, 2.5, 4, 0.8});
    TdmTabellen* module = dmTabellen();
    module->setFilterBauteil(room);
    TBauteil& wall = module->Bauteil();
    // The filter is expected to leave the cursor on the first wall, the one that has a window; the
    // other wall has no deductions and would fail here.
    ASSERT_TRUE(wall.HatAbzugsflaechen);
    wall.SetHimmelsrichtung(180);
    module->tabBauteil.Post();
    // Posting the wall also changes the window's row, which names the wall as its parent. The
    // second wall has the same kind and adjacency but is no deduction of the first, so it keeps 0.
    EXPECT_EQ(ElementValue(room, 1, "Himmelsrichtung").toInt(), 180);
    EXPECT_EQ(ElementValue(room, 2, "Himmelsrichtung").toInt(), 180);
    EXPECT_EQ(ElementValue(room, 3, "Himmelsrichtung").toInt(), 0);
}

TEST_F(CalcElements, CatalogueEntryMustFitKindAndAdjacency)
{
    TModelVirRoom* room = AddRoom();
    // Angrenzbedingung is a set of letters, one for each adjacency the entry fits. The first entry
    // fits a wall against ground through its "g"; the second is for another kind of element.
    Exec(Project->Database(), QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Angrenzbedingung, [U-Wert]) "
                                             "values (1, 'AW', 'eg', 0.3), (2, 'DA', 'e', 0.2)"));
    AddElement(room, {1, 1, bkAW, akErdreich, 9, 2.5, 5, 0.0});
    TdmTabellen* module = dmTabellen();
    module->setFilterBauteil(room);
    TBauteil& wall = module->Bauteil();
    wall.SetKatalog_ID(1);
    EXPECT_TRUE(wall.IstZulaessigeKatalog_ID()); // "g" is among "eg"
    wall.CheckKatalog_ID();
    EXPECT_EQ(wall.Katalog_ID, 1);
    // The setter accepts an entry that does not fit and takes over its U-value. Only
    // CheckKatalog_ID drops the reference, so it has to run before the Post if the table is not to
    // store it.
    wall.SetKatalog_ID(2);
    EXPECT_EQ(wall.U_Wert, 0.2);
    EXPECT_FALSE(wall.IstZulaessigeKatalog_ID());
    wall.CheckKatalog_ID();
    EXPECT_EQ(wall.Katalog_ID, 0);
    EXPECT_EQ(wall.U_Wert, 0.2); // an entered U-value stays
    module->tabBauteil.Post();
    EXPECT_EQ(ElementValue(room, 1, "Katalog_ID").toInt(), 0);
}

} // namespace
