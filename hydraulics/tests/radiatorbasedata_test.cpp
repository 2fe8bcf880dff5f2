/*
 * Checks the lookups that turn a radiator's type and sizes into a rated output, and a current size
 * into another one on offer in the table HeizkoerperDaten. The first tests read the shipped base
 * data, add a row to it or take it away. The later ones empty the table during set-up and fill it
 * with a few rows in a known order, because the search modes answer by row order as much as by
 * value. Reading an output tells a missing row from a missing table, while the size searches fall
 * back to the caller's current value in both cases.
 */
#include "HydraulicsTestSupport.h"

#include "RadiatorBaseData.h"
#include "modSanierung.h"

using namespace calc;

namespace {

class RadiatorBaseData : public hydtest::THydraulicsFixture {};

TEST_F(RadiatorBaseData, RatedOutputOfTheShippedSizes)
{
    // Cast and steel are rated by Glieder, panels by Breite and Platten; the fields a type does
    // not use stay 0 or empty. The first case is 94 per section x 10 sections = 940, while the
    // panel's 1846 is taken as it stands for the length of 1000.
    struct Case { unsigned char Type; int Hoehe, Tiefe, Breite, Glieder; const char* Platten; double Output, Exponent; };
    const Case cases[] = {
        {rtCast, 600, 160, 0, 10, "", 940, 1.3},        // per section x sections
        {rtSteel, 600, 110, 0, 8, "", 384, 1.29},
        {rtPanel, 600, 0, 1000, 0, "22", 1846, 1.33},   // per radiator
        {rtPanel, 600, 0, 400, 0, "11", 418.4, 1.3},    // a fractional rated output
        {rtPanel, 600, 0, 1111, 0, "22", 0, 1.3},       // no such length
        {rtCast, 601, 160, 0, 10, "", 0, 1.3},          // no such height
        {rtOther, 0, 0, 0, 0, "", 0, 1.3},              // rated by the user
        {rtAUK, 0, 0, 0, 0, "AUK21", 2000, 1.0},
        {rtAUK, 0, 0, 0, 0, "AUK99", 0, 1.0},
    };
    for (const Case& c : cases) {
        // A size without a row still yields a rating, with output 0 and exponent 1.3, so callers
        // have to look at the output as well. The optional is empty only when the table cannot be
        // read, as the tests without base data show.
        const auto rating = ReadRatedOutput({c.Type, c.Hoehe, c.Tiefe, c.Breite, c.Glieder, QString::fromLatin1(c.Platten)});
        ASSERT_TRUE(rating.has_value());
        EXPECT_NEAR(rating->Output, c.Output, 1e-9) << int(c.Type) << " " << c.Hoehe << " " << c.Breite;
        EXPECT_DOUBLE_EQ(rating->Exponent, c.Exponent) << int(c.Type) << " " << c.Hoehe;
    }
}

TEST_F(RadiatorBaseData, LastMatchingRowWins)
{
    // The new row has the same type, height and depth as a shipped one rated 94 per section. Both
    // match, and the later one has to win: 120 x 10 sections = 1200, not 940.
    UseBaseDataWith({"INSERT INTO HeizkoerperDaten (HKArt, HKHoehe, HKTiefe, Leistung, Exponent) "
                     "VALUES ('Guss-Radiator', 600, 160, 120, 1.25)"});
    const auto rating = ReadRatedOutput({rtCast, 600, 160, 0, 10, QString()});
    ASSERT_TRUE(rating);
    EXPECT_DOUBLE_EQ(rating->Output, 1200);
    EXPECT_DOUBLE_EQ(rating->Exponent, 1.25);
}

TEST_F(RadiatorBaseData, WithoutBaseDataNothingIsRead)
{
    WithoutBaseData();
    EXPECT_FALSE(ReadRatedOutput({rtCast, 600, 160, 0, 10, QString()}));
    // The maximum is passed before the minimum here, so 1000 and 0 are the range, 123 the current
    // depth and 1 the mode. With nothing to read, the current depth comes back.
    EXPECT_EQ(GetTiefe(ptCast, 600, 1000, 0, 123, 1), 123);
    EXPECT_TRUE(DistinctColumnValues(THeizkoerperDatenColumn::HKArt).isEmpty());
    // AUK needs no table.
    EXPECT_EQ(ReadRatedOutput({rtAUK, 0, 0, 0, 0, QStringLiteral("AUK7")})->Output, 650);
}

// Sizes of a type of its own, in table order, so that the lookups see exactly these rows.
class RadiatorSizeLookups : public hydtest::THydraulicsFixture
{
protected:
    // This override hides the base fixture's set-up, so it has to call it itself, before the
    // statements below change the base data.
    void SetUp() override
    {
        hydtest::THydraulicsFixture::SetUp();
        // The row order is part of the test data. The panel lengths 1000, 800, 1200 are unsorted
        // on purpose, so that the last match in the table and the nearest value differ. Sorting
        // these rows would change expected results below.
        UseBaseDataWith({
            "DELETE FROM HeizkoerperDaten",
            "INSERT INTO HeizkoerperDaten (HKArt, HKHoehe, HKTiefe, HKLaenge, PlattenTyp, Leistung) VALUES "
            "('Guss-Radiator', 777, 110, 0, '', 1), ('Guss-Radiator', 777, 160, 0, '', 1), "
            "('Guss-Radiator', 777, 220, 0, '', 1), ('Guss-Radiator', 777, 300, 0, '', 1), "
            "('Stahl-Radiator', 300, 160, 0, '', 1), ('Stahl-Radiator', 500, 160, 0, '', 1), "
            "('Stahl-Radiator', 600, 160, 0, '', 1), "
            "('Platten-HK', 300, 0, 1000, '22', 1), ('Platten-HK', 500, 0, 1000, '22', 1), "
            "('Platten-HK', 600, 0, 1000, '22', 1), ('Platten-HK', 600, 0, 800, '22', 1), "
            "('Platten-HK', 600, 0, 1200, '22', 1), ('Platten-HK', 600, 0, 1000, '11', 1), "
            "('Platten-HK', 600, 0, 1000, '33', 1)"});
    }
};

TEST_F(RadiatorSizeLookups, DepthAndHeightByMode)
{
    // Modes 1 and 3 step up and down, 2 keeps a size that exists or finds a substitute, and 4 goes
    // to the far end of the larger ones. Min and Max filter the rows first: with a minimum of 150,
    // depth 110 drops out, so mode 2 from 100 lands on 160.
    struct Case { int Mode, Min, Max, Current, Expected; };
    // Depths of height 777 in table order: 110, 160, 220, 300.
    const Case depth[] = {
        {1, 0, 250, 160, 220},   // next larger
        {1, 0, 250, 220, 220},   // none larger: the last one in range
        {1, 0, 250, 500, 220},
        {1, 300, 300, 100, 300},
        {2, 0, 999, 220, 220},   // the same
        {2, 0, 999, 200, 160},   // else the next smaller
        {2, 150, 999, 100, 160}, // else the first larger
        {3, 0, 999, 220, 160},   // next smaller
        {3, 0, 999, 110, 110},   // none smaller: current
        {4, 0, 999, 220, 220},
        {4, 0, 999, 200, 300},   // larger ones: the last of them
        {4, 0, 250, 250, 220},   // none larger: the last smaller
        {1, 400, 500, 160, 160}, // nothing in range: current
    };
    // The struct lists Min before Max, but the lookups take Max first. Swapped arguments would
    // still compile, as both are plain integers.
    for (const Case& c : depth)
        EXPECT_EQ(GetTiefe(ptCast, 777, c.Max, c.Min, c.Current, c.Mode), c.Expected)
            << "mode " << c.Mode << " current " << c.Current;
    // Heights of depth 160 (steel): 300, 500, 600.
    const Case height[] = {{2, 0, 999, 550, 500}, {2, 0, 999, 200, 300}, {1, 0, 999, 300, 500}, {3, 0, 999, 600, 500}};
    // Mode 2 from 550 finds no equal height and takes 500, the last smaller one. From 200 nothing
    // is smaller, so it takes the first larger one, 300.
    for (const Case& c : height)
        EXPECT_EQ(GetHohe(ptSteel, 160, c.Max, c.Min, c.Current, c.Mode), c.Expected)
            << "mode " << c.Mode << " current " << c.Current;
}

TEST_F(RadiatorSizeLookups, TypesWithoutSuchSizeKeepTheCurrentValue)
{
    EXPECT_EQ(GetTiefe(ptPanel, 600, 999, 0, 42, 1), 42);
    EXPECT_EQ(GetTiefe(ptOther, 600, 999, 0, 42, 1), 42);
    // AUK is the exception to keeping 42: it answers with depth 142 and, below, height 600,
    // although the table holds no row for it.
    EXPECT_EQ(GetTiefe(ptAUK, 600, 999, 0, 42, 1), 142);
    EXPECT_EQ(GetHohe(ptAUK, 142, 999, 0, 42, 1), 600);
    EXPECT_EQ(GetHoehePlatte(ptCast, 1000, QStringLiteral("22"), 999, 0, 42, 1), 42);
    EXPECT_EQ(GetLaenge(ptSteel, 600, QStringLiteral("22"), 9999, 0, 42, 1), 42);
}

TEST_F(RadiatorSizeLookups, PanelHeightAndLength)
{
    // Heights of length 1000 / type 22: 300, 500, 600. Without a larger one mode 1 keeps current.
    EXPECT_EQ(GetHoehePlatte(ptPanel, 1000, QStringLiteral("22"), 999, 0, 300, 1), 500);
    EXPECT_EQ(GetHoehePlatte(ptPanel, 1000, QStringLiteral("22"), 999, 0, 600, 1), 600);
    // Unlike the depth search, which falls back to the last size in range (500 became 220 above),
    // this one leaves 650 alone even though no panel has that height.
    EXPECT_EQ(GetHoehePlatte(ptPanel, 1000, QStringLiteral("22"), 999, 0, 650, 1), 650);
    EXPECT_EQ(GetHoehePlatte(ptPanel, 1000, QStringLiteral("PK22"), 999, 0, 550, 2), 500); // prefix dropped
    // Lengths of height 600 / type 22: 1000, 800, 1200.
    EXPECT_EQ(GetLaenge(ptPanel, 600, QStringLiteral("22"), 9999, 0, 900, 1), 1000);
    EXPECT_EQ(GetLaenge(ptPanel, 600, QStringLiteral("22"), 9999, 0, 900, 2), 800);
    // The maximum removes 1200, and both 1000 and 800 lie below 1150. The later row wins, so the
    // answer is 800 and not the nearer 1000.
    EXPECT_EQ(GetLaenge(ptPanel, 600, QStringLiteral("22"), 1100, 0, 1150, 4), 800); // none larger: the last smaller
}

TEST_F(RadiatorSizeLookups, PanelTypeComparedAsText)
{
    // Types of 600/1000 in table order: 22, 11, 33.
    struct Case { int Mode, Min, Max, Current, Expected; };
    // The scan follows the rows 22, 11, 33 and stops early in modes 2 and 3. Mode 3 from 33 passes
    // 22 and 11, stops at 33 and returns the last one passed, 11. From 22 it stops at the very
    // first row, so the smaller 11 behind it is not reached.
    const Case cases[] = {
        {1, 10, 33, 11, 22},  // first in range above current
        {1, 10, 30, 22, 22},  // none: current
        {2, 10, 33, 21, 22},  // first not smaller ends the scan
        {2, 10, 33, 33, 33},
        {3, 0, 0, 22, 22},    // first value is not smaller: current
        {3, 0, 0, 33, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPlattenTyp(600, 1000, c.Max, c.Min, c.Current, c.Mode), c.Expected)
            << "mode " << c.Mode << " current " << c.Current;
}

TEST_F(RadiatorSizeLookups, ALimitOfZeroSetsNone)
{
    // presets that were never given sizes store 0 for both limits
    EXPECT_EQ(GetTiefe(ptCast, 777, 0, 0, 160, 1), 220);
    // If 0 were taken as a real maximum, no row would be in range and the current 220 would come
    // back instead of 160.
    EXPECT_EQ(GetTiefe(ptCast, 777, 0, 0, 220, 3), 160);
    EXPECT_EQ(GetTiefe(ptCast, 777, 0, 0, 200, 2), 160);
    EXPECT_EQ(GetTiefe(ptCast, 777, 200, 0, 100, 1), 110) << "only the maximum is set";
    EXPECT_EQ(GetTiefe(ptCast, 777, 0, 150, 300, 3), 220) << "only the minimum is set";
    EXPECT_EQ(GetHohe(ptSteel, 160, 0, 0, 300, 1), 500);
    EXPECT_EQ(GetHoehePlatte(ptPanel, 1000, QStringLiteral("22"), 0, 0, 300, 1), 500);
    EXPECT_EQ(GetHoehePlatte(ptPanel, 1000, QStringLiteral("22"), 0, 0, 600, 3), 500);
    EXPECT_EQ(GetLaenge(ptPanel, 600, QStringLiteral("22"), 0, 0, 1000, 1), 1200);
    // Both 1000 and 800 are smaller than 1200; as with the limits set, the last row decides.
    EXPECT_EQ(GetLaenge(ptPanel, 600, QStringLiteral("22"), 0, 0, 1200, 3), 800);
    EXPECT_EQ(GetLaenge(ptPanel, 600, QStringLiteral("22"), 0, 0, 1150, 4), 1200);
    // The open maximum lets 33 in. With a maximum of 30 the same call keeps 22.
    EXPECT_EQ(GetPlattenTyp(600, 1000, 0, 0, 22, 1), 33);
    EXPECT_EQ(GetPlattenTyp(600, 1000, 0, 0, 21, 2), 22);
    EXPECT_EQ(GetPlattenTyp(600, 1000, 30, 0, 11, 1), 22) << "only the maximum is set";
}

TEST_F(RadiatorSizeLookups, ExistenceAndFirstValues)
{
    EXPECT_TRUE(IsHoeheExist(ptCast, 777));
    EXPECT_FALSE(IsHoeheExist(ptCast, 778));
    EXPECT_TRUE(IsHoeheExist(ptPanel, 600));
    EXPECT_FALSE(IsHoeheExist(ptOther, 600));
    EXPECT_FALSE(IsHoeheExist(99, 600));
    // The flag says whether the height counts. Cast has depth 220 at height 777 only, so asking
    // for height 600 fails with the flag set and succeeds without it.
    EXPECT_TRUE(IsTiefeExist(ptCast, 777, true, 220));
    EXPECT_FALSE(IsTiefeExist(ptCast, 600, true, 220));
    EXPECT_TRUE(IsTiefeExist(ptCast, 600, false, 220));
    // The panel rows do store depth 0, but a panel has no depth to look up, so the answer is no.
    EXPECT_FALSE(IsTiefeExist(ptPanel, 600, false, 0));
    // The last argument is the fallback when no row matches; otherwise the first matching row
    // counts, here 110 of the four depths.
    EXPECT_EQ(GetTiefefromHoehe(ptCast, 777, -1), 110);
    EXPECT_EQ(GetTiefefromHoehe(ptCast, 778, -1), -1);
    EXPECT_EQ(GetHoehefromTiefe(ptSteel, 160, -1), 300);
    EXPECT_EQ(GetHoehefromTiefe(ptPanel, 0, -1), -1);
}

TEST_F(RadiatorSizeLookups, FailingStatementIsLoggedAndKeepsTheCurrentValue)
{
    // Dropping the table makes each statement fail instead of finding nothing. The searches return
    // what they were given: with the table, the depth call below would give 220 and the panel type
    // call 22.
    UseBaseDataWith({"DROP TABLE HeizkoerperDaten"});
    EXPECT_EQ(GetTiefe(ptCast, 777, 999, 0, 160, 1), 160);
    EXPECT_TRUE(LogContains(QStringLiteral("Radiator.GetTiefe failed, sqlStr = select HKTiefe from HeizkoerperDaten")));
    EXPECT_FALSE(IsHoeheExist(ptCast, 777));
    EXPECT_TRUE(LogContains(QStringLiteral("Radiator.IsHoeheExist failed, sqlStr = ")));
    EXPECT_EQ(GetPlattenTyp(600, 1000, 33, 10, 11, 1), 11);
    EXPECT_FALSE(ReadRatedOutput({rtCast, 777, 160, 0, 10, QString()}));
}

TEST_F(RadiatorSizeLookups, DistinctValuesInOrderOfFirstRowWithBoundFilters)
{
    using C = THeizkoerperDatenColumn;
    EXPECT_EQ(DistinctColumnValues(C::HKArt),
              (QStringList{QStringLiteral("Guss-Radiator"), QStringLiteral("Stahl-Radiator"), QStringLiteral("Platten-HK")}));
    // Height 600 has five panel rows, three of them 1000 long. Duplicates collapse onto the first,
    // which leaves 1000, 800, 1200, and numbers come back as text.
    EXPECT_EQ(DistinctColumnValues(C::HKLaenge, {{C::HKArt, QStringLiteral("Platten-HK")}, {C::HKHoehe, 600}}),
              (QStringList{QStringLiteral("1000"), QStringLiteral("800"), QStringLiteral("1200")}));
    EXPECT_EQ(DistinctColumnValues(C::PlattenTyp, {{C::HKArt, QStringLiteral("Platten-HK")}}),
              (QStringList{QStringLiteral("22"), QStringLiteral("11"), QStringLiteral("33")}));
    // A filter value is a value, never statement text.
    EXPECT_TRUE(DistinctColumnValues(C::HKHoehe, {{C::HKArt, QStringLiteral("x' or '1'='1")}}).isEmpty());
}

TEST_F(RadiatorSizeLookups, RenovationSizeChoicesAreSortedByTheirColumn)
{
    using C = THeizkoerperDatenColumn;
    struct Case
    {
        C Column;
        // All filters must hold at once; a row has to match the type and the height to offer its
        // length.
        std::vector<THeizkoerperDatenFilter> Filters;
        QStringList Expected;
    };
    const QString panel = QStringLiteral("Platten-HK");
    const Case cases[] = {
        // Numbers by value, not in table order (1000, 800, 1200) nor as text.
        {C::HKLaenge, {{C::HKArt, panel}, {C::HKHoehe, 600}}, {"800", "1000", "1200"}},
        {C::HKHoehe, {{C::HKArt, panel}, {C::PlattenTyp, QStringLiteral("22")}}, {"300", "500", "600"}},
        {C::PlattenTyp, {{C::HKArt, panel}}, {"11", "22", "33"}},
        {C::HKTiefe, {{C::HKArt, QStringLiteral("Guss-Radiator")}}, {"110", "160", "220", "300"}},
        {C::HKHoehe, {{C::HKArt, QStringLiteral("x' or '1'='1")}}, {}},
    };
    for (const Case& c : cases) {
        const auto values = TModelVirSanierung::LoadDistinctValues(c.Column, c.Filters);
        // No matching row is a valid, empty list, as in the last case. Only a failed read gives no
        // list at all, which is checked after the loop because it takes the base data away for
        // good.
        ASSERT_TRUE(values.has_value());
        EXPECT_EQ(*values, c.Expected) << values->join(QLatin1Char(',')).toStdString();
    }
    WithoutBaseData();
    EXPECT_FALSE(TModelVirSanierung::LoadDistinctValues(C::HKHoehe, {{C::HKArt, panel}}).has_value());
    EXPECT_TRUE(LogContains(QStringLiteral("Sanierung.Loaddata failed, sqlStr = select HKHoehe from HeizkoerperDaten")));
}

} // namespace
