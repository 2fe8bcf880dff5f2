// How a table head is laid into its cell: German words break at their syllables or compound
// parts, a head breaks over the band's lines before it is drawn smaller, and a narrow column takes
// room from columns that have it to spare.

#include "HeadLayout.h"

#include <gtest/gtest.h>

using namespace printouts;

namespace {

// Ten units per character: the cases can be checked by hand.
int Measure(const QString& text)
{
    return int(text.size()) * 10;
}

QString Broken(const QString& word)
{
    QString marked = word;
    const std::vector<int> breaks = GermanBreakPoints(word);
    for (auto it = breaks.rbegin(); it != breaks.rend(); ++it)
        marked.insert(*it, u'|');
    return marked;
}

TEST(HeadLayout, GermanWordsBreakAtTheirSyllablesAndCompoundParts)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Transmissionswärmeverlust", "Trans|mis|sions|wär|me|ver|lust"},
        {"Innentemperatur", "In|nen|tem|pe|ra|tur"},
        {"Volumenstrom", "Vo|lu|men|strom"},
        {"Hersteller,", "Her|stel|ler,"},
        {"Entfernung", "Ent|fer|nung"},
        {"Voreinstellung", "Vor|ein|stel|lung"},
        {"Quotient", "Quo|ti|ent"},
        {"kv-Wert", "kv-|Wert"},
        // By the rule: one consonant to the next syllable, of several the last, "ck" and "sch" whole.
        {"Fenster", "Fens|ter"},
        {"Zucker", "Zu|cker"},
        {"Tasche", "Ta|sche"},
        {"Raum", "Raum"},
        {"[W]", "[W]"},
    };
    for (const auto& [word, marked] : cases)
        EXPECT_EQ(Broken(QString::fromUtf8(word)), QString::fromUtf8(marked)) << word;
}

TEST(HeadLayout, AHeadBreaksBetweenWordsThenAtSyllablesThenShrinksButNeverCuts)
{
    const struct {
        QStringList Given;
        int Width;
        QStringList Lines;
        int Height;
        bool Fits;
    } cases[] = {
        // The given break inside a word is joined again where the cell is wide enough.
        {{"Volumen-", "strom", "[l/h]"}, 120, {"Volumenstrom", "[l/h]"}, 32, true},
        {{"Volumen-", "strom", "[l/h]"}, 80, {"Volumen-", "strom", "[l/h]"}, 32, true},
        // Between words first, then inside the word with a hyphen.
        {{"Entfer-", "nung zur", "Pumpe"}, 110, {"Entfernung", "zur", "Pumpe"}, 32, true},
        {{"Entfer-", "nung zur", "Pumpe"}, 80, {"Entfer-", "nung zur", "Pumpe"}, 32, true},
        {{"Quotient"}, 50, {"Quo-", "tient"}, 32, true},
        // Too many lines at full size even broken: drawn smaller, every word whole.
        {{"Entfer-", "nung zur", "Pumpe"}, 70, {"Entfer-", "nung zur", "Pumpe"}, 28, true},
        {{"Transmissionswärmeverlust", "[W]"}, 150, {"Transmissions-", "wärmeverlust", "[W]"}, 32, true},
        // No break fits: drawn smaller, down to the readable size (room grows as 32 / height).
        {{"Raum"}, 36, {"Raum"}, 28, true},
        // Not even that: the word stays whole and says it does not fit; it is never cut.
        {{"Raum"}, 20, {"Raum"}, 28, false},
    };
    for (const auto& c : cases) {
        const THeadFit fit = FitHead(HeadParagraphs(c.Given), c.Width, 3, 32, 28, Measure);
        EXPECT_EQ(fit.Lines, c.Lines) << c.Given.join(u'/').toStdString() << " in " << c.Width;
        EXPECT_EQ(fit.Height, c.Height) << c.Given.join(u'/').toStdString() << " in " << c.Width;
        EXPECT_EQ(fit.Fits, c.Fits) << c.Given.join(u'/').toStdString() << " in " << c.Width;
        for (const QString& line : fit.Lines)
            EXPECT_FALSE(line.contains(QChar(0x2026))) << line.toStdString();
    }
    // The least width of a head is that of its widest piece once broken over the lines.
    EXPECT_EQ(HeadNeed(HeadParagraphs({"Quotient"}), 3, 32, 32, Measure), 50); // "tient"
    EXPECT_EQ(HeadNeed(HeadParagraphs({"Quotient"}), 1, 32, 32, Measure), 80);
    EXPECT_EQ(HeadNeed(HeadParagraphs({"Quotient"}), 3, 32, 32, Measure, false), 80); // whole words only
}

TEST(HeadLayout, ANarrowColumnTakesRoomFromColumnsThatHaveItInItsGroup)
{
    const struct {
        std::vector<int> Preferred, Floors, Fixed, Edges;
    } cases[] = {
        // 50 lacking, 100 to spare: each neighbour gives half of its room.
        {{150, 50, 50}, {150, 50, 50}, {}, {0, 150, 225, 300}},
        // A fixed edge at 200: only the column beside it in its group gives.
        {{150, 50, 50}, {150, 50, 50}, {200}, {0, 150, 200, 300}},
        // Not room for every preferred need: the floors are met, then the smallest preferred wish
        // that the room left allows (the second column's).
        {{180, 90, 90}, {130, 60, 60}, {}, {0, 130, 220, 300}},
        // Every column has what it needs: nothing moves.
        {{80, 80, 80}, {50, 50, 50}, {}, {0, 100, 200, 300}},
    };
    for (const auto& c : cases) {
        const std::vector<int> edges = FitColumnEdges({0, 100, 200, 300}, {c.Preferred, c.Floors}, c.Fixed);
        EXPECT_EQ(edges, c.Edges);
        EXPECT_EQ(edges.back(), 300) << "the table keeps its width";
    }
}

} // namespace
