/*
 * Measures and draws one line of marked-up text by the same steps: reset the font, let ReadMarkup
 * apply the leading codes, let NextSegment cut off the piece up to the next bar. DrawFramedText
 * first settles the width, shrinking or shortening the text where the frame is too narrow, then
 * the start position, and last puts out the pieces. The font is changed in place on the canvas, so
 * measuring and drawing hold a TFontGuard, and MarkerFlag carries a marker from one to the other.
 */
#include "FramedText.h"

#include "Numbers.h"

#include <cmath>
#include <cstdlib>

namespace print {

namespace {

/// Set by a measured "¤"; the drawing that follows starts with it.
bool MarkerFlag = false;

const QString MarkupCodes = QStringLiteral("<>#~^\u00A4_");
const QString DoubledCodes = QStringLiteral("^^|<<|>>|##|~~|__");

/// Applies the markup codes at the start of Text to the canvas font and removes them; answers the
/// vertical shift ("<" lowered, ">" raised, 0 otherwise).
enum class TShift { None, Lowered, Raised };
// Reads codes until an ordinary character comes, so "~^ab" leaves "ab" in bold italic. A doubled
// code loses its first character and ends the reading, which turns "##1" into a literal "#1". With
// both "<" and ">" in front the later one decides the shift.
TShift ReadMarkup(TPrintCanvas& canvas, QString& text, int smallHeight)
{
    TShift shift = TShift::None;
    while (!text.isEmpty() && MarkupCodes.contains(text.at(0))) {
        if (text.size() >= 2 && DoubledCodes.contains(text.left(2))) {
            text.remove(0, 1);
            break;
        }
        switch (text.at(0).unicode()) {
        case u'<':
            canvas.Font.Height = smallHeight;
            shift = TShift::Lowered;
            break;
        case u'>':
            canvas.Font.Height = smallHeight;
            shift = TShift::Raised;
            break;
        case u'#': canvas.Font.Name = QStringLiteral("Symbol"); break;
        case u'~': canvas.Font.Style |= fsBold; break;
        case u'^': canvas.Font.Style |= fsItalic; break;
        case u'_': canvas.Font.Style |= fsUnderline; break;
        default: MarkerFlag = true; break; // "¤"
        }
        text.remove(0, 1);
    }
    return shift;
}

// Cuts at the first bar and drops it: "ab|cd" yields "ab" and leaves "cd". Without a bar nothing
// is left, so the calling loops come to an end.
QString NextSegment(QString& text)
{
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    QString segment = bar < 0 ? text : text.left(bar);
    text = bar < 0 ? QString() : text.mid(bar + 1);
    return segment;
}

/// Restores the canvas font on every way out.
struct TFontGuard {
    explicit TFontGuard(TPrintCanvas& c) : canvas(c), font(c.Font) {}
    ~TFontGuard() { canvas.Font = font; }
    TPrintCanvas& canvas;
    TCanvasFont font;
};

} // namespace

int MeasureMarkupText(TPrintCanvas& canvas, int start, QString text)
{
    TFontGuard guard(canvas);
    MarkerFlag = false;
    // Taken from the unmarked font, so small text has the same size in each segment: height 30
    // gives 20.
    const int smallHeight = guard.font.Height * 2 / 3;
    while (!text.isEmpty()) {
        canvas.Font = guard.font;
        ReadMarkup(canvas, text, smallHeight);
        start += canvas.TextWidth(NextSegment(text));
    }
    return start;
}

double JustifySpacing(TPrintCanvas& canvas, const QString& text, int frameWidth)
{
    const int blanks = int(text.count(QLatin1Char(' ')));
    if (blanks == 0)
        return 0;
    // Blanks are left out because their width is what is being worked out: a frame of 1000, words
    // of 700 and 3 blanks give 100 each. Words wider than the frame give a negative result.
    const int m = MeasureMarkupText(canvas, 0, QString(text).remove(QLatin1Char(' ')));
    return double(frameWidth - m) / blanks;
}

void DrawFramedText(TPrintCanvas& canvas, int x1, int y1, int x2, int y2, QString text)
{
    Q_UNUSED(y2);
    QChar h = QLatin1Char('L');
    QChar v = QLatin1Char('T');
    if (text.startsWith(AlignPrefix)) {
        h = text.size() > 2 ? text.at(2) : QChar();
        v = text.size() > 3 ? text.at(3) : QChar();
        text = text.mid(4);
    }

    // The caller's font comes back unchanged, also when the text below is drawn smaller.
    TFontGuard callerFont(canvas);
    int w = 0;
    double extra = 0;
    if (v != QLatin1Char('R')) {
        w = MeasureMarkupText(canvas, 0, text);
        if (x2 == 0)
            x2 = x1 + w + 1;
        if (x2 - x1 < w && w > 0) {
            // Too wide for its frame: drawn in a smaller font, so that nothing runs into the next
            // cell, but not below a readable size; what still does not fit then is shortened at
            // its end with "…".
            const int room = std::max(1, x2 - x1 - 2);
            const int sign = canvas.Font.Height < 0 ? -1 : 1;
            const int full = std::max(1, std::abs(canvas.Font.Height));
            const int readable = std::max(1, int(std::ceil(full * ReadableScale(canvas.Font))));
            // Scaled by the ratio first: height 30, width 200 and room 148 give 22. Single units
            // come off after that, as the width does not follow the font height exactly.
            int height = std::max(readable, int(qint64(full) * room / w));
            canvas.Font.Height = sign * height;
            while (height > readable && MeasureMarkupText(canvas, 0, text) > room)
                canvas.Font.Height = sign * --height;
            if (MeasureMarkupText(canvas, 0, text) > room)
                text = ElideText(text, room, [&canvas](const QString& t) { return MeasureMarkupText(canvas, 0, t); });
            w = MeasureMarkupText(canvas, 0, text);
        }
    } else {
        w = x2 - x1;
        extra = JustifySpacing(canvas, text, x2 - x1);
    }

    double x = x1;
    if (h == QLatin1Char('R'))
        x = x2 - w;
    else if (h == QLatin1Char('C'))
        x = x1 + (x2 - x1) / 2 - w / 2;

    // Holds the font as shrunk above, which each segment starts from; it is released before
    // callerFont, so the caller's font is the one that remains.
    TFontGuard guard(canvas);
    const int height = guard.font.Height;
    int base = y1 + height / 2;
    if (v == QLatin1Char('T'))
        base = y1;
    else if (v == QLatin1Char('B'))
        base = y1 + height;
    const int smallHeight = height * 2 / 3;
    // A smaller y lies lower on the page: height 30 puts lowered text 15 below the base and raised
    // text 5 above it.
    const int lowered = base - height / 2;
    const int raised = base + height / 6;

    auto drawPiece = [&](const QString& piece, int y) {
        // x stays fractional and is rounded for each piece, so that rounding errors do not add up
        // over a spread line.
        const int at = int(environment::Round(x));
        canvas.TextOut(at, y, piece);
        const int width = canvas.TextWidth(piece);
        if (MarkerFlag) {
            const int p = at + canvas.TextWidth(piece.left(1)) / 2 - 1;
            canvas.MoveTo(p, y);
            canvas.LineTo(p, y - 2);
            canvas.LineTo(p + 2, y - 2);
            canvas.LineTo(p + 2, y);
            canvas.LineTo(p, y);
            MarkerFlag = false;
        }
        return width;
    };

    while (!text.isEmpty()) {
        canvas.Font = guard.font;
        const TShift shift = ReadMarkup(canvas, text, smallHeight);
        const int y = shift == TShift::Lowered ? lowered : shift == TShift::Raised ? raised : base;
        QString segment = NextSegment(text);
        if (extra > 0) {
            qsizetype blank;
            while ((blank = segment.indexOf(QLatin1Char(' '))) >= 0) {
                x += drawPiece(segment.left(blank), y) + extra;
                segment = segment.mid(blank + 1);
            }
            x += drawPiece(segment, y);
        } else {
            x += drawPiece(segment, y);
        }
    }
}

} // namespace print
