#include "CodeMappings.h"

#include "CalcTestSupport.h"

using namespace calc;

namespace {

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class CalcCodeMappings : public calctest::TCalcFixture
{
};

TEST_F(CalcCodeMappings, KindsRoundTripThroughEveryCoding)
{
    // Table types are the numbers 1 to 10 in another order, so each leads back to one kind. XML
    // names repeat ("window" stands for kinds 1, 4 and 8), so they are checked in one direction
    // only.
    struct TCase
    {
        int Kind;
        const char* Code;
        int TableType;
        const char* Xml;
    } cases[] = {
        {1, "AF", 5, "window"}, {2, "AT", 3, "door"},   {3, "AW", 1, "wall"}, {4, "DF", 10, "window"},
        {5, "DA", 9, "roof"},   {6, "DE", 7, "slab"},   {7, "FB", 8, "slab"}, {8, "IF", 6, "window"},
        {9, "IT", 4, "door"},   {10, "IW", 2, "wall"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(GetBauteilKindCode(c.Kind), QLatin1String(c.Code));
        EXPECT_EQ(BauteilKindFromCode(QLatin1String(c.Code)), c.Kind);
        EXPECT_EQ(BauteilKindToTableType(c.Kind), c.TableType);
        EXPECT_EQ(BauteilKindFromTableType(c.TableType), c.Kind);
        EXPECT_EQ(GetBauteilKindXmlName(c.Kind), QLatin1String(c.Xml));
        // Both text blocks follow the kind without gaps: kind 1 has its name at 1345 and its short
        // text at 244, kind 10 at 1354 and 253.
        EXPECT_EQ(GetBauteilKindName(c.Kind), environment::GetText(1344 + c.Kind));
        EXPECT_EQ(GetBauteilKindShortText(c.Kind), environment::GetText(243 + c.Kind));
        // The comparison above would also hold if both sides were empty, so the text itself is
        // checked too.
        EXPECT_FALSE(GetBauteilKindShortText(c.Kind).isEmpty());
    }
}

TEST_F(CalcCodeMappings, OutOfRangeKindsAndCodes)
{
    for (int kind : {0, 11, -1}) {
        EXPECT_TRUE(GetBauteilKindCode(kind).isEmpty());
        EXPECT_TRUE(GetBauteilKindXmlName(kind).isEmpty());
        EXPECT_TRUE(GetBauteilKindName(kind).isEmpty());
        EXPECT_EQ(GetBauteilKindShortText(kind), QStringLiteral("??"));
        EXPECT_EQ(BauteilKindToTableType(kind), 0);
        EXPECT_EQ(AdmittedDeductionKinds(kind), 0u);
        EXPECT_EQ(AdmissibleAdjacencyKinds(kind), 0u);
    }
    EXPECT_EQ(BauteilKindFromTableType(11), 0);
    EXPECT_EQ(BauteilKindFromTableType(0), 0);
    struct TCode
    {
        // Blanks around a code are ignored but case counts: " AW " is kind 3, while "aw" is
        // unknown and gives 0.
        const char* Text;
        int Kind;
    } codes[] = {{" AW ", 3}, {"aw", 0}, {"", 0}, {"XX", 0}};
    for (const TCode& c : codes)
        EXPECT_EQ(BauteilKindFromCode(QLatin1String(c.Text)), c.Kind) << c.Text;
}

TEST_F(CalcCodeMappings, DeductionAndAdjacencySetsAsNumbers)
{
    // The sets are bit masks in which kind k stands at bit k: 14 = 2 + 4 + 8 holds kinds 1, 2 and
    // 3. Adjacency sets fit the same layout, so 30 = 2 + 4 + 8 + 16 admits all four.
    struct TCase
    {
        int Kind;
        unsigned Deductions;
        unsigned Adjacencies;
    } cases[] = {
        {bkAF, 0, 2},  {bkAT, 2, 2},      {bkAW, 14, 6}, {bkDF, 0, 2},   {bkDA, 48, 2},
        {bkDE, 64, 24}, {bkFB, 128, 30}, {bkIF, 0, 24}, {bkIT, 256, 24}, {bkIW, 1792, 24},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(AdmittedDeductionKinds(c.Kind), c.Deductions) << c.Kind;
        EXPECT_EQ(AdmissibleAdjacencyKinds(c.Kind), c.Adjacencies) << c.Kind;
    }
    EXPECT_TRUE(KindSetContains(AdmittedDeductionKinds(bkAW), bkAF));
    EXPECT_TRUE(KindSetContains(AdmittedDeductionKinds(bkAW), bkAT));
    EXPECT_FALSE(KindSetContains(AdmittedDeductionKinds(bkAW), bkIW));
    // 0 is what the code lookups return for an unknown kind, so it must not count as a member of a
    // set.
    EXPECT_FALSE(KindSetContains(AdmittedDeductionKinds(bkAW), 0));
}

TEST_F(CalcCodeMappings, Adjacencies)
{
    struct TCase
    {
        int Adjacency;
        const char* Letter;
        // Unlike the names, which run on from 1357, the short texts are not consecutive, so each
        // case carries its own number.
        int ShortText;
    } cases[] = {{1, "e", 2191}, {2, "g", 254}, {3, "u", 2192}, {4, "b", 2193}};
    for (const TCase& c : cases) {
        EXPECT_EQ(GetAdjacencyLetter(c.Adjacency), QLatin1String(c.Letter));
        EXPECT_EQ(AdjacencyKindFromLetter(QLatin1String(c.Letter)), c.Adjacency);
        EXPECT_EQ(AdjacencyKindFromTable(c.Adjacency), c.Adjacency);
        EXPECT_EQ(AdjacencyKindToTable(c.Adjacency), c.Adjacency);
        EXPECT_EQ(GetAdjacencyKindName(c.Adjacency), environment::GetText(1356 + c.Adjacency));
        EXPECT_EQ(GetAdjacencyKindText(c.Adjacency), environment::GetText(c.ShortText));
        EXPECT_FALSE(GetAdjacencyKindText(c.Adjacency).isEmpty());
    }
    // As with the element codes, case counts and surrounding blanks do not.
    EXPECT_EQ(AdjacencyKindFromLetter(QStringLiteral("B")), 0);
    EXPECT_EQ(AdjacencyKindFromLetter(QStringLiteral(" b ")), 4);
    for (int a : {0, 5, -1}) {
        EXPECT_EQ(AdjacencyKindFromTable(a), 0);
        EXPECT_TRUE(GetAdjacencyLetter(a).isEmpty());
        EXPECT_TRUE(GetAdjacencyKindName(a).isEmpty());
        EXPECT_TRUE(GetAdjacencyKindText(a).isEmpty());
    }
}

TEST_F(CalcCodeMappings, OrientationSectorBounds)
{
    // Neighbouring degrees pin a bound from both sides: 11 still gives text 2208, 12 already gives
    // 2209. The first text also covers the end of the circle from 349 to 360, and -5.
    struct TCase
    {
        int Degrees;
        int Text;
    } cases[] = {{0, 2208},   {11, 2208},  {12, 2209},  {37, 2209},  {38, 2210},  {101, 2212}, {102, 2213},
                 {191, 2216}, {192, 2217}, {326, 2222}, {327, 2223}, {348, 2223}, {349, 2208}, {360, 2208},
                 {-5, 2208}};
    for (const TCase& c : cases) {
        EXPECT_EQ(OrientationTextNumber(c.Degrees), c.Text) << c.Degrees;
        EXPECT_EQ(GetOrientationText(c.Degrees), environment::GetText(c.Text));
    }
}

TEST_F(CalcCodeMappings, CatalogueTypeTextsEndWithAnEmptyText)
{
    EXPECT_EQ(GetCollectorTypeText(1), environment::GetText(3314));
    EXPECT_TRUE(GetCollectorTypeText(3).isEmpty());
    EXPECT_TRUE(GetElectricStorageTypeText(0).isEmpty());
    EXPECT_EQ(GetHotWaterHeatPumpTypeText(2), environment::GetText(3319));
    // This list counts from 0: types 0 to 6 map to texts 3300 to 3306, and 7 is the first value
    // past the end.
    EXPECT_EQ(GetBoilerDinTypeText(0), environment::GetText(3300));
    EXPECT_EQ(GetBoilerDinTypeText(6), environment::GetText(3306));
    EXPECT_TRUE(GetBoilerDinTypeText(7).isEmpty());
    // Some fuels have no text of their own; theirs is joined from three texts with single blanks,
    // and 3295 is the middle part of both fuel 3 and fuel 7.
    EXPECT_EQ(GetFuelText(3), environment::GetText(3294) + QLatin1Char(' ') + environment::GetText(3295) +
                                  QLatin1Char(' ') + environment::GetText(3293));
    EXPECT_EQ(GetFuelText(7), environment::GetText(3296) + QLatin1Char(' ') + environment::GetText(3295) +
                                  QLatin1Char(' ') + environment::GetText(3299));
    EXPECT_TRUE(GetFuelText(8).isEmpty());
    EXPECT_FALSE(GetFuelText(1).isEmpty());
}

} // namespace
