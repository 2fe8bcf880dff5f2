#pragma once

// How the head of a table column is laid into its cell: a word of a printout is never cut. A head
// breaks between words or at a German syllable (with a hyphen) over the lines its cell has; a
// column takes the width its longest head word needs from columns with room to spare; only then
// is a head drawn smaller, and never below the readable size.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace printouts {

/// Where a German word may be broken with a hyphen: the numbers of characters before each break,
/// in ascending order. Known words of the reports break where a reader expects them (between the
/// parts of a compound first); other words follow the syllable rule (a single consonant goes to
/// the next syllable, of several consonants the last; "ch", "ck", "sch", "ph" stay together), at
/// least two letters on each side. A word with a hyphen of its own may also break after it.
std::vector<int> GermanBreakPoints(const QString& word);

/// The text width of a head line at the head's full font size, in page units (markup counted as
/// the framed text draws it).
using THeadMeasure = std::function<int(const QString&)>;

/// A head laid into its cell: its lines and the font height they are drawn at.
struct THeadFit {
    QStringList Lines;
    int Height = 0;
    /// False when even the smallest readable size did not fit the head whole; then a line may be
    /// wider than the cell.
    bool Fits = true;
};

/// The paragraphs of a head given as lines (the text's own "||" breaks and unit lines): a line
/// broken inside a word ("Entfer-", "nung") is joined to the next again, "kv-" and "Wert" become
/// "kv-Wert"; every other line is a paragraph of its own. Lines with markup ("t|<R|") or a unit
/// stay whole.
QStringList HeadParagraphs(const QStringList& given);

/// Lays the paragraphs into at most maxLines lines of width (page units) at the largest font height
/// from fullHeight down to minHeight that lets every line fit: first with breaks between words only,
/// then also at syllables, then with the paragraphs run together.
THeadFit FitHead(const QStringList& paragraphs, int width, int maxLines, int fullHeight, int minHeight,
                 const THeadMeasure& measure);

/// The least width in which the paragraphs fit maxLines lines at the given font height, broken
/// between words only or also at syllables.
int HeadNeed(const QStringList& paragraphs, int maxLines, int fullHeight, int height, const THeadMeasure& measure,
             bool hyphenate = true);

/// Column edges made to meet the columns' needs: a column narrower than its need is widened by the
/// room other columns of its group have above their own needs. The needs come in levels, the most
/// wished first (whole words at full size, then broken at syllables, then the least a column can
/// live with): the first level whose needs the group's room can meet is met. Edges listed in fixed
/// (and the two outer ones) stay where they are; the columns between two of them are one group.
std::vector<int> FitColumnEdges(const std::vector<int>& edges, const std::vector<std::vector<int>>& levels,
                                const std::vector<int>& fixed = {});

} // namespace printouts
