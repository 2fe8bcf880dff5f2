#include "HeadLayout.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <set>

namespace printouts {

namespace {

// Words of the reports' heads and cells with the breaks a reader expects: between the parts of a
// compound and at the syllables that read well. "=" marks a preferred break, "-" a syllable.
const char* const KnownWords[] = {
    "Trans-mis-sions=wär-me=ver-lust", "Lüf-tungs=wär-me=ver-lust", "In-nen=tem-pe-ra-tur",
    "Vor-lauf=tem-pe-ra-tur", "Rück-lauf=tem-pe-ra-tur", "Raum=tem-pe-ra-tur", "Au-ßen=tem-pe-ra-tur",
    "Vo-lu-men=strom", "Vo-lu-men=strö-me", "Ent-fer-nung", "Norm=leis-tung", "Vor=ein=stel-lung",
    "Heiz=kör-per", "Heiz=last", "Her=stel-ler", "Ka-ta-log=ken-nung", "Bau=teil", "Bau=tei-le",
    "un=be=heizt", "Quo-ti-ent", "Hin-wei-se", "Ven-til=ein=stel-lung", "Be=rech-ne-te", "Flä-che",
    "Gren-zt", "Ge=bäu-de", "Über=schlä-gi-ge", "Lüf-tungs=wär-me", "Wär-me=ver-lust", "Leis-tung",
    "Dif-fe-renz=druck", "Druck=ver-lust", "Ven-til", "Ein=stel-lung", "Ab=gleich", "Pum-pe",
};

struct TKnown {
    std::vector<int> All;
    std::vector<int> Preferred;
};

const QHash<QString, TKnown>& KnownTable()
{
    static const QHash<QString, TKnown> table = [] {
        QHash<QString, TKnown> t;
        for (const char* marked : KnownWords) {
            const QString text = QString::fromUtf8(marked);
            QString word;
            TKnown known;
            for (const QChar c : text) {
                if (c == u'-' || c == u'=') {
                    known.All.push_back(int(word.size()));
                    if (c == u'=')
                        known.Preferred.push_back(int(word.size()));
                } else {
                    word += c;
                }
            }
            t.insert(word.toLower(), known);
        }
        return t;
    }();
    return table;
}

bool IsVowel(QChar c)
{
    static const QString vowels = QStringLiteral("aeiouyäöü");
    return vowels.contains(c.toLower());
}

// The consonant groups that start a syllable whole.
int OnsetLength(const QString& cluster)
{
    const QString lower = cluster.toLower();
    for (const char* group : {"schr", "schl", "schw", "sch", "str", "spr", "spl"})
        if (lower.endsWith(QLatin1String(group)))
            return int(qstrlen(group));
    for (const char* pair : {"ch", "ck", "ph", "qu", "bl", "br", "dr", "fl", "fr", "gl", "gr", "kl", "kr", "pl", "pr", "tr"})
        if (lower.endsWith(QLatin1String(pair)))
            return lower.size() > 2 || lower == QLatin1String("ch") || lower == QLatin1String("ck") ||
                           lower == QLatin1String("ph") || lower == QLatin1String("qu")
                       ? 2
                       : 1;
    return 1;
}

// Syllable breaks of a word of letters by the rule.
std::vector<int> RuleBreaks(const QString& word)
{
    std::vector<int> breaks;
    const int n = int(word.size());
    int i = 0;
    while (i < n && !IsVowel(word.at(i)))
        ++i;
    while (i < n) {
        // i: a vowel; the consonants after the vowels run up to the next vowel.
        int j = i;
        while (j < n && IsVowel(word.at(j)))
            ++j;
        int k = j;
        while (k < n && !IsVowel(word.at(k)))
            ++k;
        if (k >= n)
            break; // no vowel after the consonants: the word's last syllable
        if (k > j) {
            const QString cluster = word.mid(j, k - j);
            const int onset = std::min(int(cluster.size()), OnsetLength(cluster));
            // "ck" and "ch" alone go to the next syllable whole.
            const int at = int(cluster.size()) == onset && onset > 1 ? j : k - onset;
            const int pos = std::max(at, j);
            if (pos >= 2 && pos <= n - 2)
                breaks.push_back(pos);
        }
        i = k;
    }
    return breaks;
}

bool IsLetter(QChar c)
{
    return c.isLetter();
}

} // namespace

namespace {

std::vector<int> BreaksOf(const QString& word, bool preferredOnly)
{
    std::set<int> result;
    // A hyphen of the word's own: the word may break after it, without another.
    for (int i = 1; i + 1 < word.size(); ++i)
        if (word.at(i) == u'-' && i + 1 <= word.size() - 1)
            result.insert(i + 1);
    // The letters of each part between hyphens and other signs.
    int start = 0;
    while (start < word.size()) {
        while (start < word.size() && !IsLetter(word.at(start)))
            ++start;
        int end = start;
        while (end < word.size() && IsLetter(word.at(end)))
            ++end;
        if (end > start) {
            const QString part = word.mid(start, end - start);
            const auto known = KnownTable().constFind(part.toLower());
            if (known != KnownTable().constEnd()) {
                for (int b : preferredOnly ? known->Preferred : known->All)
                    result.insert(start + b);
            } else if (!preferredOnly) {
                for (int b : RuleBreaks(part))
                    result.insert(start + b);
            }
        }
        start = end;
    }
    return {result.begin(), result.end()};
}

// The two pieces of a word broken at a position: the first with its hyphen (none after a hyphen).
QString FirstPiece(const QString& word, int at)
{
    const QString first = word.left(at);
    return first.endsWith(u'-') ? first : first + u'-';
}

bool HasMarkup(const QString& line)
{
    return line.contains(u'|') || line.contains(u'#');
}

// Lays one paragraph into lines no wider than room: whole words only, or also broken at syllables.
// Answers false when a piece does not fit.
bool LayParagraph(const QString& paragraph, int room, bool hyphenate, const THeadMeasure& measure, QStringList& lines)
{
    if (HasMarkup(paragraph)) {
        if (measure(paragraph) > room)
            return false;
        lines << paragraph;
        return true;
    }
    QString line;
    QStringList words = paragraph.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString word = words[w];
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (measure(joined) <= room) {
            line = joined;
            continue;
        }
        // The longest first piece that still fits this line: a compound's own break first.
        int chosen = -1;
        for (bool preferred : {true, false}) {
            if (!hyphenate || chosen > 0)
                break;
            for (int b : BreaksOf(word, preferred))
                if (measure(line.isEmpty() ? FirstPiece(word, b) : line + u' ' + FirstPiece(word, b)) <= room)
                    chosen = b;
        }
        if (chosen > 0) {
            const QString piece = FirstPiece(word, chosen);
            lines << (line.isEmpty() ? piece : line + u' ' + piece);
            line.clear();
            words.insert(w + 1, word.mid(chosen));
            continue;
        }
        if (line.isEmpty())
            return false; // a word wider than the room that cannot be broken to fit
        lines << line;
        line.clear();
        --w; // the word again, on a line of its own
    }
    if (!line.isEmpty())
        lines << line;
    return true;
}

bool Lay(const QStringList& paragraphs, int room, int maxLines, const THeadMeasure& measure, QStringList& lines,
         bool mayHyphenate = true)
{
    const QStringList together{paragraphs.join(u' ')};
    for (const QStringList* set : {&paragraphs, &together}) {
        if (set == &together && (paragraphs.size() < 2 || std::any_of(paragraphs.cbegin(), paragraphs.cend(), HasMarkup)))
            continue;
        for (bool hyphenate : {false, true}) {
            if (hyphenate && !mayHyphenate)
                continue;
            QStringList laid;
            bool ok = true;
            for (const QString& p : *set)
                ok = ok && LayParagraph(p, room, hyphenate, measure, laid);
            if (ok && laid.size() <= maxLines) {
                lines = laid;
                return true;
            }
        }
    }
    return false;
}

// The room at full size that a width gives at a smaller height.
int RoomAt(int width, int fullHeight, int height)
{
    return int(qint64(width) * fullHeight / std::max(1, height));
}

} // namespace

std::vector<int> GermanBreakPoints(const QString& word)
{
    return BreaksOf(word, false);
}

QStringList HeadParagraphs(const QStringList& given)
{
    QStringList paragraphs;
    for (const QString& raw : given) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (!paragraphs.isEmpty() && !HasMarkup(line) && !HasMarkup(paragraphs.last()) &&
            paragraphs.last().endsWith(u'-') && paragraphs.last().size() > 1) {
            QString& last = paragraphs.last();
            // "Entfer-" + "nung": one word again; "kv-" + "Wert": a word with its own hyphen.
            if (line.at(0).isLower() && last.at(last.size() - 2).isLetter())
                last.chop(1);
            last += line;
            continue;
        }
        paragraphs << line;
    }
    return paragraphs;
}

THeadFit FitHead(const QStringList& paragraphs, int width, int maxLines, int fullHeight, int minHeight,
                 const THeadMeasure& measure)
{
    THeadFit fit;
    for (int height = fullHeight; height >= std::min(fullHeight, minHeight); --height) {
        if (Lay(paragraphs, RoomAt(width, fullHeight, height), maxLines, measure, fit.Lines)) {
            fit.Height = height;
            return fit;
        }
    }
    // Not even the readable size fits (a column that could not be widened enough): the pieces as
    // narrow as they get, at that size.
    fit.Height = std::min(fullHeight, minHeight);
    fit.Fits = false;
    fit.Lines.clear();
    for (const QString& p : paragraphs)
        LayParagraph(p, 1 << 20, false, measure, fit.Lines);
    return fit;
}

int HeadNeed(const QStringList& paragraphs, int maxLines, int fullHeight, int height, const THeadMeasure& measure,
             bool hyphenate)
{
    int widest = 1;
    for (const QString& p : paragraphs)
        widest = std::max(widest, measure(p));
    int low = 1;
    int high = int(qint64(widest) * height / std::max(1, fullHeight)) + 1;
    QStringList lines;
    if (!Lay(paragraphs, RoomAt(high, fullHeight, height), maxLines, measure, lines, hyphenate))
        return high; // more lines than the cell has even at full width: the whole width
    while (low < high) {
        const int mid = (low + high) / 2;
        if (Lay(paragraphs, RoomAt(mid, fullHeight, height), maxLines, measure, lines, hyphenate))
            high = mid;
        else
            low = mid + 1;
    }
    return high;
}

std::vector<int> FitColumnEdges(const std::vector<int>& edges, const std::vector<std::vector<int>>& levels,
                                const std::vector<int>& fixed)
{
    std::vector<int> result = edges;
    const int columns = int(edges.size()) - 1;
    if (columns < 1 || levels.empty())
        return result;
    // Groups of columns between fixed edges.
    std::vector<int> bounds{0};
    for (int e = 1; e < columns; ++e)
        if (std::find(fixed.begin(), fixed.end(), edges[size_t(e)]) != fixed.end())
            bounds.push_back(e);
    bounds.push_back(columns);
    std::vector<int> widths(edges.size() - 1);
    for (int c = 0; c < columns; ++c)
        widths[size_t(c)] = edges[size_t(c) + 1] - edges[size_t(c)];
    auto needAt = [&levels](size_t level, int c) {
        return size_t(c) < levels[level].size() ? levels[level][size_t(c)] : 0;
    };
    for (size_t g = 0; g + 1 < bounds.size(); ++g) {
        const int from = bounds[g];
        const int to = bounds[g + 1];
        // What each column keeps for itself while others are widened.
        std::vector<int> kept(widths.size(), 0);
        // Widens column c by up to extra, taken from the room the other columns of the group have
        // above what they keep, each in proportion to its room; answers false when there is too
        // little room.
        auto widen = [&](int c, int extra) {
            int spare = 0;
            for (int d = from; d < to; ++d)
                if (d != c)
                    spare += std::max(0, widths[size_t(d)] - kept[size_t(d)]);
            if (extra <= 0)
                return true;
            if (spare < extra)
                return false;
            const double share = double(extra) / spare;
            int taken = 0;
            for (int d = from; d < to; ++d) {
                const int room = d != c ? std::max(0, widths[size_t(d)] - kept[size_t(d)]) : 0;
                const int give = std::min(room, int(room * share));
                widths[size_t(d)] -= give;
                taken += give;
            }
            // What rounding left over comes from a column that still has room.
            for (int d = from; d < to && taken < extra; ++d) {
                const int room = d != c ? widths[size_t(d)] - kept[size_t(d)] : 0;
                const int give = std::min(room, extra - taken);
                if (give > 0) {
                    widths[size_t(d)] -= give;
                    taken += give;
                }
            }
            widths[size_t(c)] += taken;
            return true;
        };
        // The most wished level whose needs the group can meet all together; the last level is
        // met as far as the room goes.
        size_t met = levels.size() - 1;
        for (size_t level = 0; level < levels.size(); ++level) {
            int lack = 0;
            int spare = 0;
            for (int c = from; c < to; ++c) {
                const int w = widths[size_t(c)];
                lack += std::max(0, needAt(level, c) - w);
                spare += std::max(0, w - needAt(level, c));
            }
            if (spare >= lack) {
                met = level;
                break;
            }
        }
        for (int c = from; c < to; ++c)
            kept[size_t(c)] = std::min(widths[size_t(c)], needAt(met, c));
        for (int c = from; c < to; ++c) {
            if (widths[size_t(c)] >= needAt(met, c))
                continue;
            const int extra = needAt(met, c) - widths[size_t(c)];
            if (!widen(c, extra)) {
                // Not enough for the whole need: what there is.
                int spare = 0;
                for (int d = from; d < to; ++d)
                    if (d != c)
                        spare += std::max(0, widths[size_t(d)] - kept[size_t(d)]);
                widen(c, spare);
            }
            kept[size_t(c)] = widths[size_t(c)];
        }
        // Then, column by column (the smallest wish first), the more wished levels where the room
        // that is left allows.
        for (size_t level = met; level-- > 0;) {
            std::vector<int> wishes;
            for (int c = from; c < to; ++c)
                if (needAt(level, c) > widths[size_t(c)])
                    wishes.push_back(c);
            std::stable_sort(wishes.begin(), wishes.end(), [&](int a, int b) {
                return needAt(level, a) - widths[size_t(a)] < needAt(level, b) - widths[size_t(b)];
            });
            for (int c : wishes)
                if (widen(c, needAt(level, c) - widths[size_t(c)]))
                    kept[size_t(c)] = widths[size_t(c)];
        }
    }
    for (int c = 0; c < columns; ++c)
        result[size_t(c) + 1] = result[size_t(c)] + widths[size_t(c)];
    return result;
}

} // namespace printouts
