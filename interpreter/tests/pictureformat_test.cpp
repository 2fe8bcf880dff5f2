// Picture formats of VDISTRING and the field cut of the text functions.
#include "PictureFormat.h"

#include <gtest/gtest.h>

using namespace interpreter;

namespace {

using V = TFormatValue;

// Expected is compared only when Code is 0; for the failing rows the output text is left
// unchecked.
struct TFormatCase {
    const char *Format;
    std::vector<TFormatValue> Values;
    int Code;
    const char *Expected;
};

class PictureFormatTest : public ::testing::TestWithParam<TFormatCase> {};

TEST_P(PictureFormatTest, FormatsValues)
{
    const TFormatCase &c = GetParam();
    std::string out;
    EXPECT_EQ(FormatVdiString(c.Format, c.Values, out), c.Code) << c.Format;
    if (c.Code == 0) {
        EXPECT_EQ(out, c.Expected) << c.Format;
    }
}

// A minus sign takes one of the "#" places, and a number that needs more places than there are
// turns them all into stars but keeps the point: 123.4 in "##.##" gives "**.**". Texts are cut or
// filled with blanks to the width of their item. While values remain, the format starts again, so
// "# " with 1, 2 and 3 gives "1 2 3 ". A "|" ends an item without being written, and a backslash
// makes the next character plain text: "\#|#" with 9 gives "#9".
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureFormatTest,
    ::testing::Values(
        TFormatCase{"##.##", {V::FromDouble(3.14159)}, 0, " 3.14"},
        TFormatCase{"##.##", {V::FromDouble(-3.14159)}, 0, "-3.14"},
        TFormatCase{"##.##", {V::FromDouble(123.4)}, 0, "**.**"},
        TFormatCase{"##.##", {V::FromInt(7)}, 0, " 7.00"},
        TFormatCase{"~###", {V::FromInt(7)}, 0, "0007"},
        TFormatCase{"###", {V::FromInt(-7)}, 0, "- 7"},
        TFormatCase{"###", {V::FromInt(1234)}, 0, "***"},
        TFormatCase{"###", {V::FromDouble(2.5)}, 0, "  3"},
        TFormatCase{"#,##", {V::FromDouble(2.5)}, 0, "2,50"},
        TFormatCase{"#.##^^^^", {V::FromDouble(12345.0)}, 0, "1.23E+04"},
        TFormatCase{"#.##^^^^", {V::FromDouble(0.00012345)}, 0, "1.23E-04"},
        TFormatCase{"$$$", {V::FromText("ABCDE")}, 0, "ABC"},
        TFormatCase{"$$$$$$", {V::FromText("AB")}, 0, "AB    "},
        TFormatCase{"<&>", {V::FromText("xyz")}, 0, "<xyz>"},
        TFormatCase{"# ", {V::FromInt(1), V::FromInt(2), V::FromInt(3)}, 0, "1 2 3 "},
        TFormatCase{"#.#-", {V::FromDouble(-2.5)}, 0, "2.5-"},
        TFormatCase{"#.#-", {V::FromDouble(2.5)}, 0, "2.5"},
        TFormatCase{"#.#+", {V::FromDouble(2.5)}, 0, "2.5+"},
        TFormatCase{"+##", {V::FromInt(5)}, 0, "+ 5"},
        // the values run out: the rest of the format is written with blanks for its items
        TFormatCase{"#/$$/##.#", {V::FromInt(4)}, 0, "4/  /    "},
        TFormatCase{"\\#|#", {V::FromInt(9)}, 0, "#9"},
        TFormatCase{"L=##", {V::FromText("A")}, 1013, ""},
        TFormatCase{"ABC", {V::FromInt(1)}, 2021, ""},
        TFormatCase{"ABC", {}, 2020, ""},
        TFormatCase{"##\\", {V::FromInt(1)}, 2021, ""},
        TFormatCase{"#.#^", {V::FromInt(1)}, 2021, ""},
        TFormatCase{"#.#^^^^^^", {V::FromInt(1)}, 2021, ""}));

TEST(PictureFormatDivide, NamesTheProblem)
{
    std::vector<TFormatItem> items;
    std::string problem;
    EXPECT_FALSE(DivideFormat("#\\", items, &problem));
    EXPECT_EQ(problem, "unexpected end of format string");
    EXPECT_FALSE(DivideFormat("#.#^", items, &problem));
    EXPECT_EQ(problem, "format for exponent ignored");
    EXPECT_FALSE(DivideFormat("#.#^^^^^^", items, &problem));
    EXPECT_EQ(problem, "format for exponent too long");
    // The escaped "$" at the end is plain text and gives no item, which leaves three. The vector
    // still has to hold exactly these after the three failed calls before.
    ASSERT_TRUE(DivideFormat("-##.## $$ & \\$", items, &problem));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].Kind, TFormatItemKind::Number);
    EXPECT_EQ(items[1].Kind, TFormatItemKind::Text);
    EXPECT_EQ(items[2].Kind, TFormatItemKind::Text);
}

TEST(PictureFormatLimits, FormatOfMoreThan128CharactersGives2020)
{
    // The closing "#" counts too: the first format has 130 characters and is refused, the second
    // has exactly 128 and passes.
    std::string out;
    EXPECT_EQ(FormatVdiString(std::string(129, 'x') + "#", {V::FromInt(1)}, out), 2020);
    EXPECT_EQ(FormatVdiString(std::string(127, 'x') + "#", {V::FromInt(1)}, out), 0);
}

// Field 0 takes the whole text; a higher number picks a part that must be closed by a semicolon,
// so "A;BC;D" has no third field. From and To count from 1 and include both ends, and 0 leaves
// that end open: 2 to 4 of "ABCDEF" is "BCD", and 5 to 0 is "EF". A start behind the end of the
// text gives an empty result, not an error.
struct TCutCase {
    const char *Text;
    int Field, From, To;
    int Code;
    const char *Expected;
};

TEST(TextFieldCut, Cases)
{
    const TCutCase cases[] = {
        {"A;BC;D;", 2, 0, 0, 0, "BC"},
        {"A;BC;D;", 3, 0, 0, 0, "D"},
        {"A;BC;D", 3, 0, 0, 2020, ""},
        {"A;BC;D;", 4, 0, 0, 2020, ""},
        {"ABCDEF", 0, 2, 4, 0, "BCD"},
        {"ABCDEF", 0, 0, 2, 0, "AB"},
        {"ABCDEF", 0, 5, 0, 0, "EF"},
        {"ABCDEF", 0, 9, 0, 0, ""},
        {"ABCDEF", 0, -1, 0, 2020, ""},
        {"ABCDEF", 0, 4, 2, 2020, ""},
        {"ABC;", -1, 0, 0, 2020, ""},
    };
    for (const auto &c : cases) {
        std::string out;
        EXPECT_EQ(ExtractTextField(c.Text, c.Field, c.From, c.To, out), c.Code) << c.Text << " " << c.Field;
        EXPECT_EQ(out, c.Expected) << c.Text << " " << c.Field;
    }
    // A text over 256 characters is cut without an error code.
    std::string out;
    EXPECT_EQ(ExtractTextField(std::string(300, 'x'), 0, 0, 0, out), 0);
    EXPECT_EQ(out.size(), 256u);
}

TEST(TextFieldCut, ReadsNumbers)
{
    // Blanks around a number are accepted, but an empty text or a character left over after the
    // digits gives 2020.
    int32_t i = 0;
    double d = 0;
    EXPECT_EQ(CutTextToInt("34", i), 0);
    EXPECT_EQ(i, 34);
    EXPECT_EQ(CutTextToInt(" -12 ", i), 0);
    EXPECT_EQ(i, -12);
    EXPECT_EQ(CutTextToInt("", i), 2020);
    EXPECT_EQ(CutTextToInt("1x", i), 2020);
    EXPECT_EQ(CutTextToDouble("2.75", d), 0);
    EXPECT_DOUBLE_EQ(d, 2.75);
    EXPECT_EQ(CutTextToDouble("1E3", d), 0);
    EXPECT_DOUBLE_EQ(d, 1000.0);
    EXPECT_EQ(CutTextToDouble("", d), 2020);
}

} // namespace
