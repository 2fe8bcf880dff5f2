/*
 * Draws captions with inline markup onto a canvas and wraps this in a label widget. Draw splits
 * the caption into lines, gives each a line code and a reference point, and hands it to
 * DrawMarkupLine. That cuts the text into segments with their own font and top, and moves a pen
 * from one to the next. Measuring uses the same segments, so markup characters take no width.
 */
#include "LabelQD.h"

#include <QPainter>

#include <cmath>

namespace controls {

namespace {

// Passed as the clip of each TextOut, wide enough that the markup code itself cuts nothing off at
// the label's edge.
const QRect NoClip(-100000, -100000, 200000, 200000);

// A run of text with one font and one top position, its prefix characters already removed.
struct TPrefixSegment {
    QString Text;
    TMarkupFont Font;
    int Top = 0;
};

// Cuts a line's text into segments and applies the prefix characters of each.
QList<TPrefixSegment> Segments(const TMarkupFont& base, const QString& text, int y0, int subY, int supY)
{
    QList<TPrefixSegment> result;
    const int smallH = base.Height * 2 / 3;
    for (QString seg : text.split(u'|')) {
        TPrefixSegment s;
        // Each segment starts again from the base font, so a prefix works only up to the next "|":
        // in "H|<2|O" just the 2 is small.
        s.Font = base;
        s.Top = y0;
        // Prefixes add up: "~^x" is a bold italic x. Of "<" and ">" the last one wins, since both
        // set the top. A doubled character ends the prefixes, so "~##1" is a bold "#1".
        while (!seg.isEmpty() && QStringView(u"<>#~^").contains(seg[0])) {
            if (seg.size() >= 2 && seg[1] == seg[0]) {
                seg.remove(0, 1); // a doubled prefix character stands for itself
                break;
            }
            switch (seg[0].unicode()) {
            case u'<':
                s.Font.Height = smallH;
                s.Top = subY;
                break;
            case u'>':
                s.Font.Height = smallH;
                s.Top = supY;
                break;
            case u'#':
                s.Font.Name = QStringLiteral("Symbol");
                break;
            case u'~':
                s.Font.Bold = true;
                break;
            default:
                s.Font.Italic = true;
                break;
            }
            seg.remove(0, 1);
        }
        s.Text = seg;
        result << s;
    }
    return result;
}

} // namespace

double TPrefixMarkup::LineWidth(IMarkupCanvas& canvas, const TMarkupFont& base, double start, const QString& text)
{
    // Only the fonts matter for the width, so the three positions are passed as 0.
    double w = start;
    for (const TPrefixSegment& s : Segments(base, text, 0, 0, 0))
        w += canvas.TextWidth(s.Font, s.Text);
    return w;
}

double TPrefixMarkup::JustifyGap(IMarkupCanvas& canvas, const TMarkupFont& base, const QString& text,
                                 double available)
{
    const auto blanks = text.count(u' ');
    if (blanks == 0)
        return 0;
    QString packed = text;
    packed.remove(u' ');
    // With 200 available, 140 for the text without blanks and 3 blanks, the gap is 20. It is
    // negative when the text alone is too wide.
    return (available - LineWidth(canvas, base, 0, packed)) / static_cast<double>(blanks);
}

void TPrefixMarkup::DrawMarkupLine(IMarkupCanvas& canvas, const TMarkupFont& base, int x, int right,
                                   const QString& line, int y)
{
    // Characters 0 and 1 are the "°°" mark, 2 and 3 the codes, and the text starts at 4. A missing
    // code falls back to left or centre.
    const QChar h = line.size() > 2 ? line[2] : QChar(u'L');
    const QChar v = line.size() > 3 ? line[3] : QChar(u'C');
    const QString text = line.mid(4);
    double w = 0;
    double gap = 0;
    if (v == u'R') {
        w = right - x;
        gap = JustifyGap(canvas, base, text, w);
    } else {
        w = LineWidth(canvas, base, 0, text);
    }
    double pen = h == u'R' ? x - w : h == u'C' ? x - static_cast<int>(w) / 2 : x;
    const int fh = base.Height;
    // With a Height of -12, a centred line at y = 20 gets y0 = 14, subY = 20 and supY = 12, so the
    // subscript sits lowest.
    const int y0 = (v == u'T' || v == u'R') ? y : v == u'B' ? y + fh : y + fh / 2;
    const int subY = y0 - fh / 2;
    const int supY = y0 + fh / 6;
    for (const TPrefixSegment& s : Segments(base, text, y0, subY, supY)) {
        // A gap of 0 or less means no blanks or too little room; the line is then drawn unspread,
        // with its own blanks.
        if (gap > 0) {
            const QStringList words = s.Text.split(u' ');
            for (int i = 0; i < words.size(); ++i) {
                // The pen keeps its fraction and is rounded only for drawing, so rounding errors
                // do not add up along the line.
                canvas.TextOut(s.Font, static_cast<int>(std::lround(pen)), s.Top, words[i], NoClip);
                pen += canvas.TextWidth(s.Font, words[i]);
                if (i + 1 < words.size())
                    pen += gap; // the blank itself is not drawn
            }
        } else {
            canvas.TextOut(s.Font, static_cast<int>(std::lround(pen)), s.Top, s.Text, NoClip);
            pen += canvas.TextWidth(s.Font, s.Text);
        }
    }
}

void TPrefixMarkup::Draw(IMarkupCanvas& canvas, const TMarkupFont& base, const QRect& rect, TAlignment alignment,
                         TTextLayout layout, const QString& caption)
{
    const bool numbered = caption.contains(QLatin1String("||"));
    QStringList lines = numbered ? caption.split(QStringLiteral("||")) : QStringList{caption};
    // A closing "||" adds no empty line, but the caption still counts as numbered and is placed
    // from the top.
    if (numbered && lines.last().isEmpty())
        lines.removeLast();
    const int l = rect.x(), t = rect.y(), r = RectRight(rect), b = RectBottom(rect);
    const QChar alignLetter = alignment == taRightJustify ? u'R' : alignment == taCenter ? u'C' : u'L';
    const QChar layoutLetter = layout == tlTop ? u'T' : layout == tlBottom ? u'B' : u'C';
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // A line with its own code keeps it; the others get the label's alignment and layout.
        if (!line.startsWith(QStringLiteral("°°")))
            line = QStringLiteral("°°") + alignLetter + layoutLetter + line;
        const QChar hc = line.size() > 2 ? line[2] : QChar(u'L');
        const QChar vc = line.size() > 3 ? line[3] : QChar(u'C');
        const int x = hc == u'C' ? (l + r) / 2 : hc == u'R' ? r : l;
        int y = vc == u'B' ? b : vc == u'T' ? t : (t + b) / 2;
        const int right = vc == u'R' ? r : 0;
        // Numbered lines are spaced 5/4 of the font height from the top, whatever their vertical
        // letter: height 12 puts the line with i = 2 at t + 30.
        if (numbered)
            y = t + static_cast<int>(std::lround(std::abs(base.Height) * 5.0 * i / 4.0));
        DrawMarkupLine(canvas, base, x, right, line, y);
    }
}

TLabelQD::TLabelQD(QWidget* parent) : QWidget(parent)
{
    setFont(DefaultControlFont());
}

void TLabelQD::SetCaption(const QString& caption)
{
    FCaption = caption;
    // Only the caption asks for a repaint; the public fields are plain data, and a change to them
    // shows at the next paint.
    update();
}

void TLabelQD::DrawContent(QPainter& painter, IMarkupCanvas& canvas)
{
    const TMarkupFont base = MarkupFont(font());
    if (isEnabled()) {
        painter.setPen(ToQColor(FontColor));
        TPrefixMarkup::Draw(canvas, base, rect(), Alignment, Layout, FCaption);
    } else {
        // Disabled text looks engraved: the highlight copy, one pixel right and down, must come
        // first so that the shadow copy lies over it.
        painter.setPen(ToQColor(clBtnHighlight));
        TPrefixMarkup::Draw(canvas, base, rect().translated(1, 1), Alignment, Layout, FCaption);
        painter.setPen(ToQColor(clBtnShadow));
        TPrefixMarkup::Draw(canvas, base, rect(), Alignment, Layout, FCaption);
    }
}

void TLabelQD::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!Transparent)
        painter.fillRect(rect(), ToQColor(Color));
    TPainterMarkupCanvas canvas(&painter);
    DrawContent(painter, canvas);
}

} // namespace controls

#include "moc_LabelQD.cpp"
