// The drawing routines every printout shares: line steps, page breaks, label/value rows and the
// letterhead, read from the page lines they record.

#include "PrintoutsTestSupport.h"

using namespace printouts;
using prttest::PageLine;

namespace {

class LayoutTest : public prttest::TPrintoutsFixture
{
protected:
    void SetUp() override
    {
        TPrintoutsFixture::SetUp();
        TPrintLayout& l = PrintLayout();
        l = TPrintLayout();
        l.Left = 130;
        l.Right = 2770;
        l.Top = -100;
        l.Bottom = -1950;
    }
};

TEST_F(LayoutTest, LineHeightAndStepOfEachFontHeight)
{
    struct TCase {
        int Font, LineHeight, Step;
    };
    // The fixed heights, then height x 1.11 cut to an integer; above 52 a line steps 10 more.
    const TCase cases[] = {{52, 50, 50}, {55, 61, 71}, {51, 56, 56}, {47, 52, 52}, {46, 51, 51}, {41, 45, 45},
                           {45, 47, 47}, {36, 44, 44}, {32, 36, 36}, {25, 30, 30}, {75, 83, 93}, {100, 111, 121}};
    for (const TCase& c : cases) {
        SetReportFont(c.Font);
        PrintLayout().Y = 0;
        NewLine(1);
        EXPECT_EQ(PrintLayout().LineHeight, c.LineHeight) << c.Font;
        EXPECT_EQ(PrintLayout().Y, -c.Step) << c.Font;
    }
}

TEST_F(LayoutTest, FractionsOfLinesRoundTheStep)
{
    SetReportFont(36);
    PrintLayout().Y = -1000;
    NewLine(1.5); // 44 x 1.5 = 66
    EXPECT_EQ(PrintLayout().Y, -1066);
    SetReportFont(75);
    NewLine(1.2); // 93 x 1.2 = 111.6
    EXPECT_EQ(PrintLayout().Y, -1178);
}

TEST_F(LayoutTest, LabelValueRowsOfTheLeftAndRightHalf)
{
    BeginJob();
    TProjectPrintState state;
    state.Kind = pkHeatLoad;
    PrintLayout().Y = -500;
    PrintLabelValueRow(state, QStringLiteral("Name"), QStringLiteral("Berger"), true, true);
    // Label from 140 to 415 (short of its colon), colon up to 430, value from 440 to 1 mm short of
    // the box's frame at 1440; a line under the value.
    const QStringList left = Recorded();
    EXPECT_TRUE(left.contains(PageLine(QStringLiteral("TextLC"), {140, -500, 415, -544}, QStringLiteral("Name"))));
    EXPECT_TRUE(left.contains(PageLine(QStringLiteral("TextRC"), {140, -500, 430, -544}, QStringLiteral(":"))));
    EXPECT_TRUE(left.contains(PageLine(QStringLiteral("TextLC"), {440, -500, 1430, -544}, QStringLiteral("Berger"))));
    EXPECT_TRUE(left.contains(PageLine(QStringLiteral("DrawLine"), {435, -544, 1440, -544})));
    EXPECT_EQ(PrintLayout().Y, -544);

    print::DataModulePrntCopy()->PageList.clear();
    PrintLabelValueRow(state, QStringLiteral("Ort"), QStringLiteral("Kassel"), false, false);
    // Right half: x0 = 130 + 1320 + 10 = 1460; label to 1880, value from 1460 - 10 + 500 to 1 mm
    // short of the frame at the right margin.
    const QStringList right = Recorded();
    EXPECT_TRUE(right.contains(PageLine(QStringLiteral("TextLC"), {1460, -544, 1865, -588}, QStringLiteral("Ort"))));
    EXPECT_TRUE(right.contains(PageLine(QStringLiteral("TextLC"), {1950, -544, 2760, -588}, QStringLiteral("Kassel"))));
    EXPECT_FALSE(prttest::HasLineContaining(right, QStringLiteral("DrawLine")));
}

// A value too wide for its row goes on over the lines the row may take, each line underlined and
// inside the box; one line only, it stays whole on one line for the engine to draw smaller.
TEST_F(LayoutTest, AValueTooWideForItsRowGoesOnOverTheLinesItMayTake)
{
    const QString street = QStringLiteral("Oberer Mühlenweg am alten Ausgangsdeich an der Schleuse 127a-129b");
    const struct {
        int Lines;
        QStringList Shown;
    } cases[] = {{2, {QStringLiteral("Oberer Mühlenweg am alten Ausgangsdeich an der Schleuse"), QStringLiteral("127a-129b")}},
                 {1, {street}}};
    for (const auto& c : cases) {
        BeginJob();
        TProjectPrintState state;
        state.Kind = pkHeatLoad;
        PrintLayout().Y = -500;
        EXPECT_EQ(PrintLabelValueRow(state, QStringLiteral("Straße"), street, true, true, c.Lines), c.Shown.size());
        QStringList shown;
        for (const prttest::TBoxText& t : prttest::BoxTexts(Recorded()))
            if (t.X1 == 440) {
                shown << t.Text;
                EXPECT_EQ(t.X2, 1430);
            }
        EXPECT_EQ(shown, c.Shown) << c.Lines;
        EXPECT_EQ(PrintLayout().Y, -500 - 44 * int(c.Shown.size()));
        EXPECT_TRUE(Recorded().contains(PageLine(QStringLiteral("DrawLine"), {435, PrintLayout().Y, 1440, PrintLayout().Y})));
        print::PrntCopyClose();
    }
}

TEST_F(LayoutTest, EmptyLabelGivesABlankLineAndHiddenLabelOnlyTheValue)
{
    BeginJob();
    TProjectPrintState state;
    PrintLayout().Y = -500;
    SetReportFont(36);
    PrintLabelValueRow(state, QStringLiteral("  "), QStringLiteral("unused"), true, true);
    EXPECT_EQ(PrintLayout().Y, -544);
    EXPECT_FALSE(prttest::HasLineContaining(Recorded(), QStringLiteral("unused")));

    PrintLabelValueRow(state, QStringLiteral("§§§"), QStringLiteral("Regelbereich"), true, false);
    const QStringList lines = prttest::TextLines(Recorded());
    EXPECT_FALSE(prttest::HasLineContaining(lines, QStringLiteral("§§§")));
    EXPECT_FALSE(prttest::HasLineContaining(lines, QStringLiteral(":")));
    EXPECT_TRUE(lines.contains(PageLine(QStringLiteral("TextLC"), {570, -544, 1430, -588}, QStringLiteral("Regelbereich"))));
}

TEST_F(LayoutTest, LetterheadLinesStepOnlyAfterTheFirstDrawnOne)
{
    BeginJob();
    SetReportFont(45);
    PrintLayout().Y = -120;
    PrintLayout().LetterheadLineDrawn = false;
    PrintLetterheadLine(1, QString());
    EXPECT_EQ(PrintLayout().Y, -120);
    EXPECT_TRUE(prttest::TextLines(Recorded()).isEmpty());
    PrintLetterheadLine(1, QStringLiteral("Weg 1"));
    EXPECT_EQ(PrintLayout().Y, -120);
    PrintLetterheadLine(2, QStringLiteral("34117 Kassel"));
    EXPECT_EQ(PrintLayout().Y, -214);
    EXPECT_EQ(prttest::TextLines(Recorded()), QStringList({PageLine(QStringLiteral("TextLC"), {180, -120, 2770, -167}, QStringLiteral("Weg 1")),
                                       PageLine(QStringLiteral("TextLC"), {180, -214, 2770, -261}, QStringLiteral("34117 Kassel"))}));
}

TEST_F(LayoutTest, PageBreakBeginsAPageWithItsNumberAndHeader)
{
    BeginJob();
    PrintLayout().Caption = QStringLiteral("Virelto - Lindenweg");
    PrintLayout().ProjectName = QStringLiteral("Musterhaus Lindenweg");
    PrintLayout().PageNumber = 1;
    SetReportFont(36);
    PrintLayout().Y = -1800;
    EXPECT_FALSE(NeedLines(3)); // 1800 + 132 still above the bottom at 1950
    PrintLayout().Y = -1850;
    EXPECT_TRUE(NeedLines(3));
    EXPECT_EQ(PrintLayout().PageNumber, 2);
    const QStringList page = Recorded();
    EXPECT_TRUE(page.contains(PageLine(QStringLiteral("TextRC"), {130, -1900, 2770, -1944}, QStringLiteral("Seite - 2"))));
    EXPECT_TRUE(prttest::HasLineContaining(page, QStringLiteral("Musterhaus Lindenweg (Virelto - Lindenweg)")));
    // Header: a white box at top - 25, two lines high; then 20 down, two lines, 50 more.
    EXPECT_TRUE(page.contains(PageLine(QStringLiteral("Rectangle"), {130, -125, 2770, -213})));
    EXPECT_EQ(PrintLayout().Y, -125 - 20 - 88 - 50);
}

} // namespace
