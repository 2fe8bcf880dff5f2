/*
 * Follows a renovation through the calculation model: room loads derived from rated outputs,
 * presets stored and written into building elements, a template dwelling, radiators brought into a
 * preset's limits, and a variant copied from a building. Most tests set up objects below one
 * building, run one step and compare the objects with the database rows, since both have to agree.
 * Presets live in the project's list and are found there by identity. The resizing cases depend on
 * the shipped radiator sizes, so a change of that base data can change their expected values.
 */
#include "HydraulicsTestSupport.h"

#include "../../calcmodel/tests/RoomTestSupport.h"
#include "../RadiatorResizing.h"

#include "BuildingCopy.h"
#include "CalcEnvironment.h"
#include "StandardDwelling.h"
#include "modVirRoomType.h"
#include "modBuilding.h"
#include "modPlant.h"
#include "modSanierung.h"

using namespace calc;

namespace {

class Renovation : public hydtest::THydraulicsProject
{
protected:
    int Count(const QString& sql) const { return Column(sql).toInt(); }
    // The identity as text, in the form in which the UUID columns are searched.
    QString Guid(const TModelVirCore* o) const { return o->GetGuid().ToString(); }
};

// --- simple entry --------------------------------------------------------------------------------

TEST_F(Renovation, SimpleEntryLoadsFollowThePowerFactor)
{
    struct TCase
    {
        int Factor;
        double Rated;
        double Load;
    };
    // The factor is a percentage of the rated output: 70 % of 1000 W is 700 W. A radiator without
    // a rating gets load 0.
    for (const TCase& k : {TCase{70, 1000.0, 700.0}, TCase{100, 1000.0, 1000.0}, TCase{70, 0.0, 0.0},
                           TCase{70, 1001.0, 701.0}}) { // 700.7 W, stored as whole watts
        Project->PowerFactor = k.Factor;
        // Each case gets its own circuit and room, so no load of an earlier case enters the sum.
        TModelVirCircuit* c = AddCircuit();
        TModelVirRoom* room = AddRoom(c, 0.0);
        TModelVirRadiator* r = AddRadiator(room);
        r->NormLeistung75_65_20 = k.Rated;
        EXPECT_TRUE(r->Save(false));
        c->DeriveLoadsFromRadiators();
        EXPECT_EQ(r->Leistung, k.Load) << k.Factor << " " << k.Rated;
        EXPECT_EQ(room->NormHeizlast, k.Load) << k.Factor << " " << k.Rated;
        // The test does not save after deriving, so a match here shows that the derivation wrote
        // the radiator itself.
        EXPECT_EQ(Column(QStringLiteral("select Leistung from Heizkoerper where UUID = '%1'").arg(Guid(r))).toDouble(),
                  k.Load);
    }
}

TEST_F(Renovation, SimpleEntryRoomLoadsAndASecondDerivationSavesNothing)
{
    Project->PowerFactor = 70;
    TModelVirCircuit* c = AddCircuit();
    TModelVirRoom* heated = AddRoom(c, 5.0);
    TModelVirRadiator* big = AddRadiator(heated);
    TModelVirRadiator* small = AddRadiator(heated);
    big->NormLeistung75_65_20 = 1000.0;
    small->NormLeistung75_65_20 = 500.0;
    TModelVirRoom* bare = AddRoom(c, 300.0);
    // The last argument takes the room out of heating. Its radiator is given a load of 123 W,
    // which differs from the 1400 W that 70 % of its rating would be, so an unwanted derivation
    // would show.
    TModelVirRoom* unheated = AddRoom(c, 400.0, false);
    TModelVirRadiator* idle = AddRadiator(unheated);
    idle->NormLeistung75_65_20 = 2000.0;
    idle->Leistung = 123.0;
    for (TModelVirRadiator* r : {big, small, idle})
        EXPECT_TRUE(r->Save(false));

    // The loads entered by hand (5, 300 and 400 W) are all overwritten. A room without radiators
    // and an unheated one both end at 0, so the derived sum replaces the old load even when there
    // is nothing to add up.
    c->DeriveLoadsFromRadiators();
    EXPECT_EQ(heated->NormHeizlast, 1050.0); // 700 + 350
    EXPECT_EQ(bare->NormHeizlast, 0.0);
    EXPECT_EQ(unheated->NormHeizlast, 0.0);
    EXPECT_EQ(idle->Leistung, 123.0); // not in circuit order: keeps its share
    EXPECT_EQ(Column(QStringLiteral("select NormHeizlast from Raum where UUID = '%1'").arg(Guid(heated))).toDouble(),
              1050.0);

    Building->SetRecalcNeeded(0);
    // The marker goes straight into the rows, past the objects. An object that is saved again
    // writes its own name over it, so counting the rows without the marker reveals every needless
    // save. The recalculation flag is cleared first for the same reason: only a real change may
    // set it again.
    Exec(Project->Database(), QStringLiteral("update Heizkoerper set Bezeichnung = 'unchanged'"));
    c->DeriveLoadsFromRadiators();
    EXPECT_EQ(Building->RecalcNeeded(), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Heizkoerper where Bezeichnung <> 'unchanged'")), 0);
}

TEST_F(Renovation, SimpleEntryDefaultsMakeTypeOtherAndKeepTheSizes)
{
    Project->PowerFactor = 70;
    TModelVirCircuit* c = AddCircuit();
    TModelVirRoom* room = AddRoom(c, 0.0);
    TModelVirRadiator* r = AddRadiator(room, rtPanel, 600, 1000, "22");
    r->NormLeistung75_65_20 = 1000.0;
    EXPECT_TRUE(r->Save(false));
    // One call does two things: it sets the type to other, so that the output counts as given by
    // the user, and derives the loads, 70 % of 1000 W = 700 W. Panel type, height and width must
    // survive the change of type.
    c->ApplySimpleEntryDefaults();
    EXPECT_EQ(r->RadiatorType, rtOther);
    EXPECT_EQ(r->PlattenArt, QStringLiteral("22"));
    EXPECT_EQ(r->Hoehe, 600);
    EXPECT_EQ(r->Breite, 1000);
    EXPECT_EQ(r->Leistung, 700.0);
    EXPECT_EQ(room->NormHeizlast, 700.0);
    EXPECT_EQ(Column(QStringLiteral("select NormHeizlast from Raum where UUID = '%1'").arg(Guid(room))).toDouble(),
              700.0);
}

// --- presets -------------------------------------------------------------------------------------

TEST_F(Renovation, NewPresetsHaveTheirDefaultsAndSurviveSaveAndLoad)
{
    auto* preset = Project->NewOwned<TModelVirSanierung>();
    EXPECT_TRUE(preset->IsSpreizung);
    EXPECT_EQ(preset->Spreizung, 30.0);
    EXPECT_EQ(preset->Vorlauftemperatur, 55.0);
    // Type 2 stands for panels and 1 for cast, as in the resizing limits further down.
    EXPECT_EQ(preset->HKTyp, 2);
    EXPECT_TRUE(preset->IsGliedLaenge && preset->IsTiefeTyp && preset->IsHoehe);
    // All six size limits start at 0, which the size lookups take as no limit.
    EXPECT_EQ(preset->HKHoeheMax + preset->HKHoeheMin + preset->HKTiefeMax + preset->HKTiefeMin +
                  preset->HKLaengeMax + preset->HKLaengeMin,
              0);

    // The building has to be set before the preset is added to it. Adding also gives the preset
    // its identity, which is zero until then.
    preset->Building = Building;
    preset->AddToBuilding();
    ASSERT_NE(preset->GetGuid(), TGuid::Zero());
    // The project's preset list finds the presets under their new identity only.
    EXPECT_EQ(Project->FindRenovationPreset(preset->GetGuid()), preset);
    EXPECT_EQ(Project->FindRenovationPreset(TGuid::Zero()), nullptr);
    // The row is created with the defaults; the values changed below reach it only through the
    // later save.
    ASSERT_TRUE(preset->Insert());
    preset->IsSanierAW = true;
    preset->AWDicke = 12.0;
    preset->IsSanierAF = true;
    preset->AFUWert = 0.9;
    preset->AFKatalogID = 17;
    preset->Vorlauftemperatur = 50.0;
    preset->HKHoeheMax = 900;
    preset->IsHoehe = false;
    const TGuid boiler = TGuid::NewGuid();
    preset->KesselGUID = boiler;
    EXPECT_TRUE(preset->Save());

    auto* loaded = Project->NewOwned<TModelVirSanierung>();
    // A new preset sits in the list under the zero identity. Loading gives it the stored one, and
    // the list has to follow, or the zero identity would still find it afterwards.
    EXPECT_EQ(Project->FindRenovationPreset(TGuid::Zero()), loaded);
    ASSERT_TRUE(loaded->LoadByGuid(preset->GetGuid()));
    EXPECT_EQ(Project->FindRenovationPreset(TGuid::Zero()), nullptr);
    EXPECT_EQ(loaded->Number, Building->Number);
    EXPECT_TRUE(loaded->IsSanierAW);
    EXPECT_EQ(loaded->AWDicke, 12.0);
    EXPECT_TRUE(loaded->IsSanierAF);
    EXPECT_EQ(loaded->AFUWert, 0.9);
    EXPECT_EQ(loaded->AFKatalogID, 17);
    EXPECT_EQ(loaded->Vorlauftemperatur, 50.0);
    EXPECT_EQ(loaded->HKHoeheMax, 900);
    EXPECT_FALSE(loaded->IsHoehe);
    // Left at its default, in contrast to IsHoehe, so a load that mixed up the two flags would be
    // noticed.
    EXPECT_TRUE(loaded->IsTiefeTyp);
    EXPECT_EQ(loaded->KesselGUID, boiler);
    // True is stored as -1, so statements that compare such a column with 1 would miss the row.
    EXPECT_EQ(Column(QStringLiteral("select IsSanierAW from SanierungVorgaben where UUID = '%1'")
                         .arg(Guid(preset))).toInt(), -1);
}

TEST_F(Renovation, CatalogueIdOfTheChosenWindowIsTheLastMatchingRow)
{
    // Rows 31 and 35 agree in code and description, so the later one must win. Row 36 has the same
    // description under another code and must be found only with that code.
    Exec(Project->Database(),
         QStringLiteral("insert into BauteilKatalog (Bauteil_ID, Kennzeichen, Bauteilbezeichnung, Beschreibung) values "
                        "(31, 'AF', 'Außenfenster', 'Zweischeiben-Isolierglas'), "
                        "(35, 'AF', 'Außenfenster', 'Zweischeiben-Isolierglas'), "
                        "(36, 'AT', 'Außentür', 'Zweischeiben-Isolierglas'), "
                        "(40, 'AF', 'Außenfenster', 'Dreischeiben-Wärmeschutzglas')"));
    auto* preset = Project->NewOwned<TModelVirSanierung>();
    struct TCase
    {
        const char* Description;
        const char* Code;
        int Id;
    };
    // Only the description is compared: "Außenfenster" is the name of these rows, not their
    // description, and gives 0. The text with quotes is looked up as a plain value and matches
    // nothing.
    for (const TCase& k : {TCase{"Zweischeiben-Isolierglas", "AF", 35}, TCase{"Zweischeiben-Isolierglas", "AT", 36},
                           TCase{"Dreischeiben-Wärmeschutzglas", "AF", 40}, TCase{"Außenfenster", "AF", 0},
                           TCase{"Einfachglas", "AF", 0}, TCase{"x' or '1'='1", "AF", 0}})
        EXPECT_EQ(preset->FindCatalogueId(QString::fromUtf8(k.Description), QString::fromLatin1(k.Code)), k.Id)
            << k.Description << " " << k.Code;

    // A failed search also returns 0, the same as no match. Only the log tells the two apart.
    Exec(Project->Database(), QStringLiteral("drop table BauteilKatalog"));
    EXPECT_EQ(preset->FindCatalogueId(QStringLiteral("Zweischeiben-Isolierglas"), QStringLiteral("AF")), 0);
    EXPECT_TRUE(LogContains(QStringLiteral("BauteilKatalog_ID-Search failed, sqlStr = ")));
}

TEST_F(Renovation, PresetsAreWrittenIntoTheVariantsElements)
{
    // GeschossNr, BauteilTyp, AngrenzArt, Dicke, Lambda of the rows; outer walls 1, inner walls 2,
    // doors 3, windows 5, roofs 9; outside air 1, ground 2, unheated 3.
    struct TRow
    {
        // The first five values go into the row, the others are what it should hold afterwards. A
        // row has to fit in kind, adjacency and storey to be changed.
        int Storey, Kind, Adjacency;
        double Dicke, Lambda;
        double ExpectDicke, ExpectLambda; // add only
        double ExpectDickeReplace;        // replace
    };
    const TRow rows[] = {
        {0, 1, 1, 0.0, 0.0, 12.0, 0.04, 12.0}, // bare outer wall: insulated
        {0, 1, 1, 5.0, 0.035, 5.0, 0.035, 12.0}, // insulated already: kept unless replaced
        {0, 1, 2, 0.0, 0.0, 0.0, 0.0, 0.0},     // against the ground: untouched
        {1, 1, 1, 0.0, 0.0, 0.0, 0.0, 0.0},     // another storey: untouched
        {0, 2, 3, 0.0, 0.0, 0.0, 0.0, 0.0},     // inner wall: its flag has thickness 0
        {0, 9, 1, 0.0, 0.0, 0.0, 0.0, 0.0},     // roof: not insulated
    };
    for (bool replace : {false, true}) {
        // Both passes start from the same rows; otherwise the second would meet walls insulated by
        // the first.
        Exec(Project->Database(), QStringLiteral("delete from Bauteil"));
        for (const TRow& row : rows)
            Exec(Project->Database(),
                 QStringLiteral("insert into Bauteil (GebaeudeNr, GeschossNr, BauteilTyp, AngrenzArt, Dicke, Lambda) "
                                "values (%1, %2, %3, %4, %5, %6)")
                     .arg(Building->Number).arg(row.Storey).arg(row.Kind).arg(row.Adjacency).arg(row.Dicke).arg(row.Lambda));
        // Two windows with different adjacency and one door. The door shares the table but nothing
        // in the preset asks for it to change.
        Exec(Project->Database(),
             QStringLiteral("insert into Bauteil (GebaeudeNr, GeschossNr, BauteilTyp, AngrenzArt, Katalog_ID, U_Wert) "
                            "values (%1, 0, 5, 2, 3, 2.8), (%1, 0, 5, 1, 3, 2.8), (%1, 0, 3, 1, 4, 3.0)")
                 .arg(Building->Number));
        auto* preset = Project->NewOwned<TModelVirSanierung>(); // owned by the project's preset list
        // The number links the preset to the rows of this building, which carry it as GebaeudeNr.
        preset->Number = Building->Number;
        preset->IsSanierAW = true;
        preset->AWDicke = 12.0;
        // Decides what happens to insulation already there: the wall with 5 cm keeps its 5 and
        // 0.035 when adding and gets 12 when replacing.
        preset->AWErsetz = replace;
        preset->IsSanierIW = true; // thickness 0: nothing written
        preset->IsSanierAF = true;
        preset->AFKatalogID = 42;
        preset->AFUWert = 1.1;
        preset->ApplyToElements();

        QSqlQuery q(Project->Database());
        // Ordering by running number gives the order of insertion, so the rows can be walked in
        // step with the array. The kinds 1, 2 and 9 leave out windows and door, which would shift
        // that walk.
        ASSERT_TRUE(q.exec(QStringLiteral("select Dicke, Lambda from Bauteil where BauteilTyp in (1, 2, 9) order by LfdNr")));
        for (const TRow& row : rows) {
            ASSERT_TRUE(q.next());
            EXPECT_DOUBLE_EQ(q.value(0).toDouble(), replace ? row.ExpectDickeReplace : row.ExpectDicke) << replace;
            if (!replace) {
                EXPECT_DOUBLE_EQ(q.value(1).toDouble(), row.ExpectLambda);
            }
        }
        EXPECT_EQ(Count(QStringLiteral("select count(*) from Bauteil where BauteilTyp = 5 and Katalog_ID = 42 and "
                                       "U_Wert = 1.1")), 2); // every outer window, whatever its adjacency
        // The door keeps its catalogue entry 4, so the window's values do not spill over to other
        // openings.
        EXPECT_EQ(Count(QStringLiteral("select count(*) from Bauteil where BauteilTyp = 3 and Katalog_ID = 4")), 1);
    }
}

// --- template circuit ----------------------------------------------------------------------------

TEST_F(Renovation, StandardDwellingHasSevenRoomsAndEightRadiators)
{
    // The room types have to be loaded first, since the rooms are checked against them by key
    // further down.
    calctest::LoadBaseRoomTypes();
    // Without a building there is nothing to attach the dwelling to, and the call returns null
    // instead of creating anything.
    EXPECT_EQ(CreateStandardDwelling(nullptr), nullptr);

    TModelVirCircuit* c = CreateStandardDwelling(Building);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Rooms().Count(), 7);
    int radiators = 0;
    for (TModelVirCore* o : c->Rooms())
        radiators += static_cast<TModelVirRoom*>(o)->Radiators().Count();
    EXPECT_EQ(radiators, 8);
    auto* first = c->Rooms().Item<TModelVirRoom>(0);
    EXPECT_EQ(first->Name, environment::GetText(5626));
    EXPECT_EQ(first->GrundFlaeche, 40.0);
    // An area of 40 and a volume of 100 imply a room height of 2.5 m.
    EXPECT_EQ(first->Volumen, 100.0);
    ASSERT_EQ(first->Radiators().Count(), 2);
    for (TModelVirCore* o : first->Radiators()) {
        auto* r = static_cast<TModelVirRadiator*>(o);
        EXPECT_EQ(r->PlattenArt, QStringLiteral("22"));
        EXPECT_EQ(r->Hoehe, 350);
        EXPECT_EQ(r->Breite, 400);
        // The base data's 350 mm type 22 panel: 1180 W/m x 0.4 m.
        EXPECT_DOUBLE_EQ(r->NormLeistung75_65_20, 472.0);
        // The output is also in the database, so the template is stored and not only built in
        // memory.
        EXPECT_DOUBLE_EQ(Column(QStringLiteral("select NormLeistung75_65_20 from Heizkoerper where UUID = '%1'")
                                    .arg(Guid(r))).toDouble(), 472.0);
    }
    // Every radiator of the template is rated, the one-panel rooms as well (type 11, 350 x 900: 650 W/m).
    auto* hall = c->Rooms().Item<TModelVirRoom>(5)->Radiators().Item<TModelVirRadiator>(0);
    EXPECT_EQ(hall->PlattenArt, QStringLiteral("11"));
    EXPECT_DOUBLE_EQ(hall->NormLeistung75_65_20, 585.0);
    auto* kitchen = c->Rooms().Item<TModelVirRoom>(3);
    EXPECT_EQ(kitchen->Raumart, 1011);
    EXPECT_GT(kitchen->NormHeizlast, 0.0);
    // In the template the kitchen's load consists of the ventilation loss alone, and net and
    // standard load are equal.
    EXPECT_DOUBLE_EQ(kitchen->NormHeizlast, kitchen->CalcVentilationLoss());
    EXPECT_DOUBLE_EQ(kitchen->NettoHeizlast, kitchen->NormHeizlast);
    EXPECT_EQ(c->Rooms().Item<TModelVirRoom>(6)->Radiators().Item<TModelVirRadiator>(0)->Breite, 900);
    // Each room's type says what the room is: the sleeping rooms are no living rooms, the WC no bath.
    const struct {
        int Room;
        const char* TypeName;
    } types[] = {{0, "Wohn-/Schlafraum"}, {1, "Wohn-/Schlafraum"}, {2, "Wohn-/Schlafraum"}, {3, "Küche"},
                 {4, "Flur"}, {5, "Bad/WC"}, {6, "Bad/WC"}};
    for (const auto& t : types) {
        auto* room = c->Rooms().Item<TModelVirRoom>(t.Room);
        const TVirRoomType* type = FindRoomTypeByKey(room->Raumart);
        ASSERT_NE(type, nullptr) << room->Name.toStdString();
        EXPECT_EQ(type->Name, QString::fromUtf8(t.TypeName)) << room->Name.toStdString();
        // The inner temperature comes from the room type, so it must agree with whatever type was
        // chosen.
        EXPECT_EQ(room->NormInnenTemperatur, type->NormInnenTemp);
    }
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Raum where GebaeudeNr = %1").arg(Building->Number)), 7);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Heizkoerper where GebaeudeNr = %1").arg(Building->Number)), 8);

    // A second call adds a further plant and circuit to the same building; it neither reuses nor
    // replaces the first ones.
    CreateStandardDwelling(Building);
    EXPECT_EQ(Building->Plants().Count(), 2);
    EXPECT_EQ(Building->Circuits().Count(), 2);
}

// --- resizing ------------------------------------------------------------------------------------

TEST_F(Renovation, ResizingGrowsUpToTheBoundOfItsTarget)
{
    // The upper bound is 1.1 times the target after the call: 1.2 x 1.1 = 1.32. A quotient of 1.4
    // already lies above the target of 1.2, so the target is raised to 1.9 first, and 1.9 x 1.1 =
    // 2.09.
    struct TCase
    {
        double Quotient, Target, Upper, TargetAfter;
    };
    for (const TCase& k : {TCase{1.0, 1.2, 1.32, 1.2}, TCase{1.4, 1.2, 2.09, 1.9}}) {
        // The function changes the target it is given, so it works on a copy and the case keeps
        // its starting value.
        double target = k.Target;
        EXPECT_NEAR(ResizeUpperQuotient(target, k.Quotient), k.Upper, 1e-12) << k.Quotient;
        EXPECT_NEAR(target, k.TargetAfter, 1e-12);
    }
}

// The first round's correction against the shipped base data: cast heights 300 (depths 160, 220),
// 450 to 900 (110, 160, 220), 1000 (160 only); panels of 300 to 900 mm in every type and length.
TEST_F(Renovation, FirstRoundBringsTheSizesIntoThePresetsLimits)
{
    // Cast radiators use Tiefe and Glieder, panels use Breite and Platten; the other fields are 0
    // or empty.
    struct TSize
    {
        unsigned char Type;
        int Hoehe, Tiefe, Glieder, Breite;
        const char* Platten;
    };
    // The limits change meaning with the type. For cast, the depth limits are depths and the
    // length limits count sections. For panels, the depth limits bound the panel type (11 to 22)
    // and the length limits are lengths. The three flags say which dimension may be changed at
    // all.
    struct TLimits
    {
        int Typ, HoeheMin, HoeheMax, TiefeMin, TiefeMax, LaengeMin, LaengeMax;
        bool Glied, Tiefe, Hoehe;
    };
    struct TCase
    {
        const char* Name;
        TSize Before;
        TLimits Limits;
        // With a change of type, sizes the new type lacks are corrected even inside the limits.
        // Depth 200 at height 600 lies between 110 and 220 but does not exist, so it becomes 110;
        // without the change of type it stays 200.
        bool TypeChanged, Shrinking;
        TSize After;
    };
    const TLimits cast{1, 300, 600, 110, 160, 1, 20, true, true, true};
    const TLimits panel{2, 300, 600, 11, 22, 400, 2000, true, true, true};
    // Each case breaks one rule or none, so a failure names the rule at fault. In "cast depth
    // below" height 1000 comes in depth 160 only, so a minimum of 220 moves the radiator to 900,
    // the next height that has that depth. In "new type height" 350 is no cast height, and the
    // next smaller one with depth 160 is 300.
    const TCase cases[] = {
        // too high: the height's largest depth within the limits, not above 160
        {"cast height", {rtCast, 900, 220, 10, 0, ""}, cast, false, false, {rtCast, 600, 160, 10, 0, ""}},
        // too deep: depth 160 at the same height
        {"cast depth", {rtCast, 450, 220, 10, 0, ""}, {1, 300, 1000, 110, 160, 1, 20, true, true, true}, false, false,
         {rtCast, 450, 160, 10, 0, ""}},
        // too shallow for a minimum of 220: a height that has it, the next smaller when growing
        {"cast depth below", {rtCast, 1000, 160, 10, 0, ""}, {1, 300, 1000, 220, 220, 1, 20, true, true, true}, false,
         false, {rtCast, 900, 220, 10, 0, ""}},
        {"cast members", {rtCast, 600, 160, 25, 0, ""}, cast, false, false, {rtCast, 600, 160, 20, 0, ""}},
        {"cast within", {rtCast, 600, 160, 10, 0, ""}, cast, false, false, {rtCast, 600, 160, 10, 0, ""}},
        // the flags of the dimensions that may not change keep them as they are
        {"cast locked", {rtCast, 900, 220, 25, 0, ""}, {1, 300, 600, 110, 160, 1, 20, false, false, false}, false, false,
         {rtCast, 900, 220, 25, 0, ""}},
        // limits of 0 are none
        {"cast no limits", {rtCast, 900, 220, 25, 0, ""}, {1, 0, 0, 0, 0, 0, 0, true, true, true}, false, false,
         {rtCast, 900, 220, 25, 0, ""}},
        // after a change of type: a height the type lacks follows the depth, a depth the height
        {"new type height", {rtCast, 350, 160, 10, 0, ""}, {1, 300, 1000, 110, 220, 1, 20, true, true, true}, true, false,
         {rtCast, 300, 160, 10, 0, ""}},
        {"new type depth", {rtCast, 600, 200, 10, 0, ""}, {1, 300, 1000, 110, 220, 1, 20, true, true, true}, true, false,
         {rtCast, 600, 110, 10, 0, ""}},
        {"same type depth", {rtCast, 600, 200, 10, 0, ""}, {1, 300, 1000, 110, 220, 1, 20, true, true, true}, false, false,
         {rtCast, 600, 200, 10, 0, ""}},
        {"panel height", {rtPanel, 900, 0, 0, 2600, "22"}, {2, 300, 600, 11, 22, 400, 3000, true, true, true}, false,
         false, {rtPanel, 600, 0, 0, 2600, "22"}},
        // panel types compare as text: "33" lies above "22"
        {"panel type", {rtPanel, 600, 0, 0, 1000, "33"}, panel, false, false, {rtPanel, 600, 0, 0, 1000, "22"}},
        {"panel type below", {rtPanel, 600, 0, 0, 1000, "10"}, panel, false, false, {rtPanel, 600, 0, 0, 1000, "11"}},
        {"panel length", {rtPanel, 600, 0, 0, 2600, "22"}, panel, false, false, {rtPanel, 600, 0, 0, 2000, "22"}},
        {"panel length below", {rtPanel, 500, 0, 0, 300, "21"}, panel, false, true, {rtPanel, 500, 0, 0, 400, "21"}},
    };
    TModelVirRoom* room = AddRoom(AddCircuit(), 1000.0);
    for (const TCase& k : cases) {
        // The helper takes the width before the panel type and the sections and depth last, an
        // order that differs from TSize.
        TModelVirRadiator* r = AddRadiator(room, k.Before.Type, k.Before.Hoehe, k.Before.Breite, k.Before.Platten,
                                           k.Before.Glieder, k.Before.Tiefe);
        auto* preset = Project->NewOwned<TModelVirSanierung>();
        preset->HKTyp = k.Limits.Typ;
        preset->HKHoeheMin = k.Limits.HoeheMin, preset->HKHoeheMax = k.Limits.HoeheMax;
        preset->HKTiefeMin = k.Limits.TiefeMin, preset->HKTiefeMax = k.Limits.TiefeMax;
        preset->HKLaengeMin = k.Limits.LaengeMin, preset->HKLaengeMax = k.Limits.LaengeMax;
        // Cleared flags outrank the limits: in "cast locked" height, depth and sections all lie
        // outside and still stay as they are.
        preset->IsGliedLaenge = k.Limits.Glied, preset->IsTiefeTyp = k.Limits.Tiefe, preset->IsHoehe = k.Limits.Hoehe;

        const bool changed = BringIntoLimits(*r, *preset, k.TypeChanged, k.Shrinking);
        const TSize& a = k.After;
        // The return value must be true exactly when a dimension differs. Cases such as "cast
        // within" and "cast no limits" therefore expect false. The panel types are compared by
        // content, since equal literals need not share an address.
        EXPECT_EQ(changed, a.Hoehe != k.Before.Hoehe || a.Tiefe != k.Before.Tiefe || a.Glieder != k.Before.Glieder ||
                               a.Breite != k.Before.Breite || qstrcmp(a.Platten, k.Before.Platten) != 0)
            << k.Name;
        EXPECT_EQ(r->Hoehe, a.Hoehe) << k.Name;
        EXPECT_EQ(r->Tiefe, a.Tiefe) << k.Name;
        EXPECT_EQ(r->Gliedanzahl, a.Glieder) << k.Name;
        EXPECT_EQ(r->Breite, a.Breite) << k.Name;
        EXPECT_EQ(r->PlattenArt, QString::fromLatin1(a.Platten)) << k.Name;
    }
}

// --- variant building ----------------------------------------------------------------------------

TEST_F(Renovation, VariantIsAWholeCopyMadeFromAnySelectionBelowTheBuilding)
{
    AddPlant(Building, 1, 70.0);
    TModelVirCircuit* c = AddCircuit();
    TModelVirRoom* room = AddRoom(c, 800.0);
    TModelVirRadiator* radiator = AddRadiator(room);
    // This element is written as a bare row with no object behind it, so the copy has to pick it
    // up from the database.
    Exec(Project->Database(), QStringLiteral("insert into Bauteil (GebaeudeNr, RaumNr, GeschossNr, BauteilTyp, "
                                             "AngrenzArt, UUID) values (%1, %2, 0, 1, 1, '{0}')")
                                  .arg(Building->Number).arg(room->Number));
    calctest::TRecordingTreeSync tree;
    calc::SetCalcTreeSync(&tree);
    // Unregisters the tree when the test ends, also when a failed ASSERT returns early. It is
    // declared after the tree and so destroyed before it, which means the global pointer never
    // outlives its target.
    struct TReset
    {
        ~TReset() { calc::SetCalcTreeSync(nullptr); }
    } reset;

    // With nothing selected there is no building to copy: null comes back and the project still
    // has one building.
    auto* none = Project->NewOwned<TModelVirSanierung>();
    EXPECT_EQ(none->CreateVariantBuilding(nullptr), nullptr);
    EXPECT_EQ(Project->Buildings.Count(), 1);

    auto* preset = Project->NewOwned<TModelVirSanierung>();
    // The selection is the deepest object, a radiator, and the copy still covers the whole
    // building above it.
    TModelVirBuilding* variant = preset->CreateVariantBuilding(radiator);
    ASSERT_NE(variant, nullptr);
    EXPECT_NE(variant, Building);
    // The preset moves to the variant, so that applying it later changes the copy's elements and
    // leaves the original alone.
    EXPECT_EQ(preset->Building, variant);
    EXPECT_EQ(preset->Number, variant->Number);
    EXPECT_TRUE(variant->Sanierungsalternative);
    // The variant remembers where it came from, which keeps the two comparable.
    EXPECT_EQ(variant->GetOriginalBuilding(), Building);
    EXPECT_EQ(variant->Plants().Count(), 1);
    ASSERT_EQ(variant->Circuits().Count(), 1);
    auto* copy = variant->Circuits().Item<TModelVirCircuit>(0);
    ASSERT_EQ(copy->Rooms().Count(), 1);
    EXPECT_EQ(copy->Rooms().Item<TModelVirRoom>(0)->NormHeizlast, 800.0);
    EXPECT_EQ(copy->Rooms().Item<TModelVirRoom>(0)->Radiators().Count(), 1);
    EXPECT_EQ(variant->RenovationPresets().Count(), 0); // presets are not copied
    // One row per table under the variant's number shows that the children were stored with the
    // new number, neither lost nor doubled.
    for (const char* table : {"Anlage", "Regelgruppe", "Raum", "Heizkoerper", "Bauteil"})
        EXPECT_EQ(Count(QStringLiteral("select count(*) from %1 where GebaeudeNr = %2").arg(QLatin1String(table)).arg(variant->Number)),
                  1) << table;
    EXPECT_EQ(Column(QStringLiteral("select Sanierungsalternative from Gebaeude where GebaeudeNr = %1").arg(variant->Number)).toInt(), -1);
    // The tree hears of the variant once in each way and only of the variant; no message concerns
    // the original.
    ASSERT_EQ(tree.Selected.size(), 1u);
    EXPECT_EQ(tree.Selected.front(), variant);
    ASSERT_EQ(tree.Renamed.size(), 1u);
    EXPECT_EQ(tree.Renamed.front(), variant);
    ASSERT_EQ(tree.Named.size(), 1u);
    EXPECT_EQ(tree.Named.front(), variant);

    struct TCase
    {
        const char* Name;
        TModelVirCore* Selected;
    };
    // Every level leads to the same building. For the project this holds although the variant made
    // above is in it by now as a second building.
    for (const TCase& k : {TCase{"project", Project}, TCase{"building", Building}, TCase{"circuit", c},
                           TCase{"room", room}, TCase{"radiator", radiator}})
        EXPECT_EQ(TModelVirSanierung::SourceBuildingOf(k.Selected), Building) << k.Name;
}

} // namespace
