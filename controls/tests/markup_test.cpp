/*
 * Checks two caption markup renderers by drawing onto a TRecordingCanvas and comparing the
 * recorded texts, positions and fonts, in drawing order, with exact values. TCaptionMarkup is
 * constructed with a variant and a line count before Draw is called, while TPrefixMarkup draws
 * through a static call with its own syntax. DrawLabel serves the Label variant; lambdas and
 * direct calls cover the others. The expected X values rest on the canvas measuring a character as
 * 6 wide at height -12 and 4 wide at -9, so a change to those metrics moves them.
 */
#include "ControlsTestSupport.h"
#include "LabelQD.h"

#include <gtest/gtest.h>

using namespace controls;
using namespace controlstest;

namespace {

// A new canvas per call means Drawn holds the pieces of this caption alone, with index 0 the first
// one drawn.
TRecordingCanvas DrawLabel(const QString& text, int lines = 1, QRect rect = QRect(0, 0, 100, 20), int height = -12,
                           TAlignment alignment = taLeftJustify)
{
    TRecordingCanvas canvas;
    TCaptionMarkup(TMarkupVariant::Label, lines).Draw(canvas, Font(height), rect, alignment, text);
    return canvas;
}

} // namespace

TEST(CaptionMarkup, SmallHeightFollowsTheBaseHeight)
{
    // Small text stops shrinking at 9 unless the base is smaller still: -10, -12 and -14 all give
    // -9, while -8 stays -8.
    const std::pair<int, int> cases[] = {{-12, -9}, {-16, -11}, {-8, -8}, {-15, -10}, {-9, -9}, {-10, -9}, {-14, -9}};
    for (const auto& [h, small] : cases)
        EXPECT_EQ(TCaptionMarkup::SmallHeight(h), small) << h;
    // a positive cell height becomes a negative character height
    EXPECT_EQ(TCaptionMarkup::BaseHeight(16), -13);
}

TEST(CaptionMarkup, EmptyAndBlankCaptionsDrawNothing)
{
    EXPECT_TRUE(DrawLabel(QString()).Drawn.empty());
    EXPECT_TRUE(DrawLabel(QStringLiteral("  \t ")).Drawn.empty());
}

TEST(CaptionMarkup, LinesAreCutAtDoubleBarsAndCentredInEqualSlots)
{
    // LineH = 14 for height -12: a slot of 20 puts the text top at 3
    auto one = DrawLabel(QStringLiteral("A||B"), 1);
    // With a line count of 1 the text after the bars is dropped. ASSERT ends the test on a
    // mismatch, so Drawn[0] is not read from an empty list.
    ASSERT_EQ(one.Texts(), QStringList{QStringLiteral("A")});
    EXPECT_EQ(one.Drawn[0].Y, 3);

    auto third = DrawLabel(QStringLiteral("A"), 3, QRect(0, 0, 100, 60));
    ASSERT_EQ(third.Drawn.size(), 1u);
    EXPECT_EQ(third.Drawn[0].Y, 3); // the top slot of three

    // An empty line still takes up its slot: 40 / 2 gives 20 per line, so B lands at 20 + 3 = 23
    // with nothing drawn above it.
    auto second = DrawLabel(QStringLiteral("||B"), 2, QRect(0, 0, 100, 40));
    ASSERT_EQ(second.Texts(), QStringList{QStringLiteral("B")});
    EXPECT_EQ(second.Drawn[0].Y, 23);
}

TEST(CaptionMarkup, HeadGroupSetsTheLineAlignment)
{
    // Default is the alignment passed to Draw, and it yields to a letter in the head group: {L}
    // overrides taCenter, while the plain x keeps taRightJustify at 100 - 6 = 94.
    const struct {
        QString Text;
        TAlignment Default;
        int X;
    } cases[] = {
        {QStringLiteral("{C}Title"), taLeftJustify, 35}, // (100 - 5 x 6) div 2
        {QStringLiteral("{RC}x"), taLeftJustify, 94},    // R before C
        {QStringLiteral("{L}x"), taCenter, 0},
        {QStringLiteral("x"), taRightJustify, 94},
        {QStringLiteral("{[Courier New]}x"), taLeftJustify, 47}, // its capital C centres
    };
    for (const auto& c : cases) {
        auto canvas = DrawLabel(c.Text, 1, QRect(0, 0, 100, 20), -12, c.Default);
        // Guards back() against an empty list. A failure here leaves the whole test, so later rows
        // are not run.
        ASSERT_EQ(canvas.Drawn.size(), 1u) << c.Text.toStdString();
        EXPECT_EQ(canvas.Drawn.back().X, c.X) << c.Text.toStdString();
    }
    // a blank before the brace: no head group, the braces are text
    EXPECT_EQ(DrawLabel(QStringLiteral(" {C}x")).Texts(), QStringList{QStringLiteral(" {C}x")});
    // a brace without its end stays text and sets no flags
    EXPECT_EQ(DrawLabel(QStringLiteral("{Cx")).Drawn[0].X, 0);
}

TEST(CaptionMarkup, SubscriptSegmentIsSmallerAndLowered)
{
    auto canvas = DrawLabel(QStringLiteral("H|{<}2|O"));
    // The extra parentheses are required: the preprocessor splits macro arguments at commas inside
    // braces, so a list of several elements would otherwise count as several arguments.
    ASSERT_EQ(canvas.Texts(), (QStringList{QStringLiteral("H"), QStringLiteral("2"), QStringLiteral("O")}));
    // H at the base line; SmallH -9 (11 high): DiffH 3, Shift 2, so SubY = 3 + 3 + 2
    EXPECT_EQ(canvas.Drawn[0].Font.Height, -12);
    EXPECT_EQ(canvas.Drawn[0].Y, 3);
    EXPECT_EQ(canvas.Drawn[1].Font.Height, -9);
    EXPECT_EQ(canvas.Drawn[1].X, 6);
    EXPECT_EQ(canvas.Drawn[1].Y, 8);
    EXPECT_EQ(canvas.Drawn[2].Font.Height, -12);
    // X advances by the width of each piece in its own font: 6 for H plus 4 for the small 2.
    EXPECT_EQ(canvas.Drawn[2].X, 10);
    EXPECT_EQ(canvas.Drawn[2].Y, 3);
}

TEST(CaptionMarkup, FlagsPersistOnlyWhereTheMarkupSaysSo)
{
    // A segment without braces falls back to plain style, whereas an empty group {} carries the
    // previous flags on.
    auto plain = DrawLabel(QStringLiteral("{~}a|b"));
    EXPECT_TRUE(plain.Drawn[0].Font.Bold);
    EXPECT_FALSE(plain.Drawn[1].Font.Bold);
    auto kept = DrawLabel(QStringLiteral("{~}a|{}b"));
    EXPECT_TRUE(kept.Drawn[0].Font.Bold);
    EXPECT_TRUE(kept.Drawn[1].Font.Bold);
    // Unlike bold, a font name survives into a following segment that has no braces.
    auto arial = DrawLabel(QStringLiteral("{[Arial]}a|b"));
    EXPECT_EQ(arial.Drawn[0].Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(arial.Drawn[1].Font.Name, QStringLiteral("Arial"));
    EXPECT_EQ(DrawLabel(QStringLiteral("{[]}a")).Drawn[0].Font.Name, QStringLiteral("Tahoma"));
    auto styles = DrawLabel(QStringLiteral("{#/_X}a"));
    EXPECT_EQ(styles.Drawn[0].Font.Name, QStringLiteral("Symbol"));
    EXPECT_TRUE(styles.Drawn[0].Font.Italic && styles.Drawn[0].Font.Underline && styles.Drawn[0].Font.StrikeOut);
    // Sizes count from the base height, not from the preceding segment: {-} after {+} gives -10,
    // not -12. In the subscript the step applies to the small height, so -9 becomes -7.
    auto bigger = DrawLabel(QStringLiteral("{+}a|{-}b|{<-}c"));
    EXPECT_EQ(bigger.Drawn[0].Font.Height, -14);
    EXPECT_EQ(bigger.Drawn[0].Y, 2);
    EXPECT_EQ(bigger.Drawn[1].Font.Height, -10);
    EXPECT_EQ(bigger.Drawn[1].Y, 4);
    EXPECT_EQ(bigger.Drawn[2].Font.Height, -7);
    EXPECT_EQ(bigger.Drawn[2].Y, 10); // SubY 8, two lower for a smaller subscript
}

TEST(CaptionMarkup, AccentsSitAboveTheFirstLetter)
{
    // height -15: LineH 17, a 40 high slot puts the base line at 11
    auto draw = [](const QString& text) { return DrawLabel(text, 1, QRect(0, 0, 100, 40), -15); };
    // The accent is recorded as a separate piece before its letter. Its height depends on the
    // letter: the dot sits 2 pixels higher over Q than over m.
    auto q = draw(QStringLiteral("{.}Q"));
    ASSERT_EQ(q.Texts(), (QStringList{QStringLiteral("."), QStringLiteral("Q")}));
    EXPECT_EQ(q.Drawn[0].Y, 11 - 15 + 3);
    EXPECT_EQ(draw(QStringLiteral("{.}m")).Drawn[0].Y, 11 - 15 + 5);
    auto hat = draw(QStringLiteral("{^}a"));
    EXPECT_EQ(hat.Drawn[0].Text, QStringLiteral("^"));
    EXPECT_EQ(hat.Drawn[0].Font.Height, -10);
    EXPECT_EQ(hat.Drawn[0].Y, 11 - 2);
    EXPECT_EQ(draw(QStringLiteral("{^}A")).Drawn[0].Y, 11 - 3);
    // With both accents the hat moves up a further 3 pixels, from 11 - 3 to 11 - 6.
    auto both = draw(QStringLiteral("{.^}A"));
    ASSERT_EQ(both.Texts(), (QStringList{QStringLiteral("."), QStringLiteral("^"), QStringLiteral("A")}));
    EXPECT_EQ(both.Drawn[1].Y, 11 - 6);
}

TEST(CaptionMarkup, AcceleratorUnderlinesOnlyInTheCheckBoxFamily)
{
    auto draw = [](const QString& text, bool accel) {
        TRecordingCanvas canvas;
        TCaptionMarkup(TMarkupVariant::CheckBox, 1, accel).Draw(canvas, Font(-12), QRect(0, 0, 100, 20), taLeftJustify, text);
        return canvas;
    };
    auto datei = draw(QStringLiteral("&Datei"), true);
    ASSERT_EQ(datei.Texts(), (QStringList{QStringLiteral("D"), QStringLiteral("atei")}));
    EXPECT_TRUE(datei.Drawn[0].Font.Underline);
    EXPECT_FALSE(datei.Drawn[1].Font.Underline);
    // The accelerator letter is a segment of its own with underline only, so it ends the bold, and
    // the rest of the text does not regain it.
    auto bold = draw(QStringLiteral("{~}ab&cd"), true);
    ASSERT_EQ(bold.Texts(), (QStringList{QStringLiteral("ab"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_TRUE(bold.Drawn[0].Font.Bold);
    EXPECT_TRUE(bold.Drawn[1].Font.Underline && !bold.Drawn[1].Font.Bold);
    EXPECT_FALSE(bold.Drawn[2].Font.Bold || bold.Drawn[2].Font.Underline);
    // A doubled ampersand is not an escape here: the second one becomes the underlined accelerator
    // character.
    auto doubled = draw(QStringLiteral("a&&b"), true);
    ASSERT_EQ(doubled.Texts(), (QStringList{QStringLiteral("a"), QStringLiteral("&"), QStringLiteral("b")}));
    EXPECT_TRUE(doubled.Drawn[1].Font.Underline);
    EXPECT_EQ(draw(QStringLiteral("&Datei"), false).Texts(), QStringList{QStringLiteral("&Datei")});
}

TEST(CaptionMarkup, GridTitlesUseTheirOwnLayout)
{
    TRecordingCanvas db;
    TCaptionMarkup(TMarkupVariant::DbGridTitle, 2)
        .Draw(db, Font(-12), QRect(0, 0, 80, 36), taLeftJustify, QStringLiteral("{#+}l||W/mK"));
    ASSERT_EQ(db.Texts(), (QStringList{QStringLiteral("l"), QStringLiteral("W/mK")}));
    EXPECT_EQ(db.Drawn[0].Font.Name, QStringLiteral("Symbol"));
    EXPECT_EQ(db.Drawn[0].Font.Height, -14);
    EXPECT_EQ(db.Drawn[0].Y, 2);  // Trunc(0.25 x 34) + 1 - 6, one higher for "+"
    EXPECT_EQ(db.Drawn[1].Y, 20); // Trunc(0.75 x 34) + 1 - 6
    EXPECT_EQ(db.Drawn[1].X, 1);  // 1 pixel inset

    TRecordingCanvas sg;
    TCaptionMarkup(TMarkupVariant::StringGridTitle, 2)
        .Draw(sg, Font(-12), QRect(0, 0, 60, 40), taLeftJustify, QStringLiteral("Tem|{>}2||{C}kW"));
    ASSERT_EQ(sg.Texts(), (QStringList{QStringLiteral("Tem"), QStringLiteral("2"), QStringLiteral("kW")}));
    EXPECT_EQ(sg.Drawn[0].X, 2);
    EXPECT_EQ(sg.Drawn[0].Y, 4); // 2 + Trunc(0.25 x 36) - 6 - 1
    EXPECT_EQ(sg.Drawn[1].X, 20);
    EXPECT_EQ(sg.Drawn[1].Y, 2); // raised by Shift
    EXPECT_EQ(sg.Drawn[1].Font.Height, -9);
    EXPECT_EQ(sg.Drawn[2].X, 24);
    EXPECT_EQ(sg.Drawn[2].Y, 22);

    // Twelve letters take 72 pixels in a 60 wide cell. Centring would give (60 - 72) / 2 = -6, so
    // the left inset is the lower limit.
    TRecordingCanvas wide;
    TCaptionMarkup(TMarkupVariant::StringGridTitle, 1)
        .Draw(wide, Font(-12), QRect(0, 0, 60, 20), taLeftJustify, QStringLiteral("{C}ABCDEFGHIJKL"));
    EXPECT_EQ(wide.Drawn[0].X, 2); // wider than the cell: 2 pixels in
}

TEST(CaptionMarkup, RightAlignedLinesEndAtTheRightEdgeWhateverTheirFonts)
{
    // Alignment needs the total of all segment widths before the first is placed. The small d is 4
    // wide and so starts at 96.
    auto canvas = DrawLabel(QStringLiteral("{R}ab|{~#}c|{<}d"));
    const TDrawn& last = canvas.Drawn.back();
    TRecordingCanvas measure;
    EXPECT_EQ(last.X + measure.TextWidth(last.Font, last.Text), 100);
}

TEST(CaptionMarkup, AutoSizeMeasuresTheMarkup)
{
    TRecordingCanvas canvas;
    // Every line gets the height of the tallest: 2 x 18 = 36, not 14 + 18 = 32.
    const TCaptionMarkup two(TMarkupVariant::Label, 2);
    // the superscript line is LineH + 2 x Shift = 14 + 4 high
    EXPECT_EQ(two.AutoSizeHeight(canvas, Font(-12), QStringLiteral("A||x|{>}2")), 36);
    EXPECT_EQ(two.AutoSizeHeight(canvas, Font(-12), QString()), 0);
    // The widest line counts, without its markup: abc takes 18, H with its subscript 6 + 4 = 10.
    EXPECT_EQ(two.AutoSizeWidth(canvas, Font(-12), QStringLiteral("{C}abc||H|{<}2")), 18);
}

TEST(PrefixMarkup, LineCodesPlaceEachLine)
{
    auto draw = [](const QString& caption, TTextLayout layout = tlTop, TAlignment alignment = taLeftJustify) {
        TRecordingCanvas canvas;
        TPrefixMarkup::Draw(canvas, Font(-12), QRect(0, 0, 120, 60), alignment, layout, caption);
        return canvas;
    };
    // The letters after the degree signs override the left and top arguments. The compiler must
    // read this source in the encoding it is saved in, or the signs will not match.
    auto rb = draw(QStringLiteral("°°RBText"));
    ASSERT_EQ(rb.Texts(), QStringList{QStringLiteral("Text")});
    EXPECT_EQ(rb.Drawn[0].X, 120 - 24);
    EXPECT_EQ(rb.Drawn[0].Y, 60 - 12); // its top one character height above the bottom

    auto lines = draw(QStringLiteral("A||B"));
    ASSERT_EQ(lines.Texts(), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(lines.Drawn[0].Y, 0);
    EXPECT_EQ(lines.Drawn[1].Y, 15); // 1.25 character heights lower
    auto centred = draw(QStringLiteral("A||B"), tlCenter);
    EXPECT_EQ(centred.Drawn[0].Y, -6);
    EXPECT_EQ(centred.Drawn[1].Y, 9);

    auto sub = draw(QStringLiteral("H|<2|O"));
    ASSERT_EQ(sub.Texts(), (QStringList{QStringLiteral("H"), QStringLiteral("2"), QStringLiteral("O")}));
    EXPECT_EQ(sub.Drawn[1].Y, 6); // half a character lower
    // Small text here is two thirds of 12, not the -9 that TCaptionMarkup uses.
    EXPECT_EQ(sub.Drawn[1].Font.Height, -8);
    // Doubling the sign escapes it: one is drawn as text, at full size.
    auto doubled = draw(QStringLiteral("x|<<y"));
    EXPECT_EQ(doubled.Drawn[1].Text, QStringLiteral("<y"));
    EXPECT_EQ(doubled.Drawn[1].Font.Height, -12);

    // L and R together justify the line. Words are drawn one by one without their blanks, and the
    // last ends at the right edge.
    auto justified = draw(QStringLiteral("°°LRa b c"));
    ASSERT_EQ(justified.Texts(), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(justified.Drawn[0].X, 0);
    EXPECT_EQ(justified.Drawn[2].X + 6, 120); // spread over the full width
}
