/*
 * Draws print output given in logical units, either onto a QPainter or as a list of text lines.
 * The painting canvas maps coordinates whose y grows upwards to device pixels and sets the
 * painter's pen and brush from its own Pen, Brush and Font for each drawing call. Its text is
 * measured and laid out with one large reference font and then scaled. Box text is wrapped, shrunk
 * or shortened in DrawText before PaintText draws the lines. The recording canvas writes down its
 * calls instead and replaces font metrics with simple arithmetic on the font height.
 */
#include "PrintCanvas.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <functional>

namespace print {

namespace {

/// Glyphs are laid out with a font of this pixel size and scaled onto the device, so that text
/// widths are the same on screen, printer and image.
constexpr int ReferencePixels = 256;

struct TFontMetricsCache {
    QHash<QString, double> CellRatio; // (ascent + descent) / em of a family
};

// Created on first use and shared by all canvases, so a family is measured once per run.
TFontMetricsCache& Cache()
{
    static TFontMetricsCache cache;
    return cache;
}

// With kerning and hinting off, advances are not adjusted for letter pairs or fitted to the pixel
// grid, so a width taken at the reference size can be scaled to other sizes.
QFont ReferenceFont(const TCanvasFont& font)
{
    QFont f(PrintFontFamily(font.Name));
    f.setPixelSize(ReferencePixels);
    f.setBold(font.Style & fsBold);
    f.setItalic(font.Style & fsItalic);
    f.setUnderline(font.Style & fsUnderline);
    f.setStrikeOut(font.Style & fsStrikeOut);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Expects the mapped family name from PrintFontFamily. An ascent of 232 and a descent of 56 give
// 288 / 256 = 1.125. The floor of 0.5 keeps the division in UnitsPerReferencePixel away from zero
// if a font reports no metrics.
double CellRatio(const QString& family)
{
    auto it = Cache().CellRatio.constFind(family);
    if (it != Cache().CellRatio.constEnd())
        return *it;
    QFont f(family);
    f.setPixelSize(ReferencePixels);
    const QFontMetricsF fm(f);
    const double ratio = std::max(0.5, (fm.ascent() + fm.descent()) / ReferencePixels);
    Cache().CellRatio.insert(family, ratio);
    return ratio;
}

/// Logical units per reference pixel of the font.
double UnitsPerReferencePixel(const TCanvasFont& font)
{
    // The sign of Height selects its meaning: negative is the em size, positive the full cell of
    // ascent plus descent. Height -40 gives 40 / 256 = 0.15625; height 40 with a cell ratio of
    // 1.25 has an em of 32 and gives 0.125. Height 0 counts as an em of 1, so the result stays
    // above zero.
    const int height = std::max(1, std::abs(font.Height));
    const double em = font.Height > 0 ? height / CellRatio(PrintFontFamily(font.Name)) : height;
    return em / ReferencePixels;
}

// Fills lines greedily, word by word, and returns at least one line even for an empty text. Words
// are not split: one wider than the box gets a line of its own, which DrawText then shrinks.
// Spaces at the start of a paragraph are lost when wrapping.
QStringList WrapLines(const QString& text, int width, const std::function<int(const QString&)>& measure, bool wrap)
{
    QString normal = text;
    // The pair must go first; otherwise its \r would become a second line break and add an empty
    // line.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList result;
    for (const QString& paragraph : normal.split(QLatin1Char('\n'))) {
        if (!wrap) {
            result << paragraph;
            continue;
        }
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // A candidate exactly as wide as the box still fits. At 10 units per character and
            // width 50, "ab cd efgh" becomes "ab cd" (50) and "efgh". The test for an empty line
            // avoids a blank line before a word that is too wide.
            if (!line.isEmpty() && measure(candidate) > width) {
                result << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        result << line;
    }
    return result;
}

/// A single-line box text laid into its box: the lines to draw and the factor the font is drawn at.
struct TFittedText {
    QStringList Lines;
    double Scale = 1.0;
};

/// Break a text at the space that best balances the widths of its two halves.
QStringList SplitInTwo(const QString& text, const std::function<int(const QString&)>& measure)
{
    // Stays empty when no break is found, which callers must check before using the halves. At 10
    // units per character "aa bb cccc" breaks after "bb", since the wider half is then 50 instead
    // of 70. On a tie the earlier space wins.
    QStringList best;
    int bestWidth = 0;
    for (qsizetype i = text.indexOf(QLatin1Char(' ')); i > 0; i = text.indexOf(QLatin1Char(' '), i + 1)) {
        const QString first = text.left(i).trimmed();
        const QString second = text.mid(i + 1).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const int widest = std::max(measure(first), measure(second));
        if (best.isEmpty() || widest < bestWidth) {
            best = QStringList{first, second};
            bestWidth = widest;
        }
    }
    return best;
}

/// A single-line text wider than its box is drawn smaller, on one line or broken at a word into two
/// lines when the box is high enough for that to need less shrinking; never smaller than minScale
/// (a readable size): what does not fit at that size goes on two lines where the box is high enough
/// for them, and is shortened with "…" otherwise.
TFittedText FitSingleLine(const QString& text, int width, int height, int lineHeight, double minScale,
                          const std::function<int(const QString&)>& measure)
{
    // Widths and heights are measured at full size, and Scale is applied later when painting. A
    // box without width returns the text unchanged, because no useful scale can be computed for
    // it.
    TFittedText fitted{QStringList{text}, 1.0};
    const int full = measure(text);
    if (width <= 0 || full <= width)
        return fitted;
    fitted.Scale = double(width) / full;
    const QStringList two = SplitInTwo(text, measure);
    // The scale at which two lines just fill the box height: height 60 with a line height of 40
    // gives 0.75.
    const double byHeight = lineHeight > 0 ? double(height) / (2.0 * lineHeight) : 0.0;
    double twoScale = 0.0;
    if (!two.isEmpty() && lineHeight > 0) {
        // The 1 prevents a division by zero when both halves measure 0.
        const double byWidth = double(width) / std::max({1, measure(two[0]), measure(two[1])});
        twoScale = std::min({1.0, byWidth, byHeight});
        // Two lines must gain more than 15 percent in size to be worth the break. With width 100,
        // a full width of 250 and a wider half of 130, one line needs 0.4; two lines allow 0.769
        // by width and 0.75 by height, so they win with 0.75.
        if (twoScale > fitted.Scale * 1.15) {
            fitted.Lines = two;
            fitted.Scale = twoScale;
        }
    }
    if (fitted.Scale >= minScale)
        return fitted;
    // From here on the text would be smaller than readable. Neither minScale nor twoScale exceeds
    // byHeight in this branch, so the two lines still fit the box height.
    if (!two.isEmpty() && byHeight >= minScale) {
        fitted.Lines = two;
        fitted.Scale = std::max(minScale, twoScale);
    } else {
        fitted.Lines = QStringList{text};
        fitted.Scale = minScale;
    }
    // The lines are measured at full size, so the box width is converted back to that size: width
    // 100 at scale 0.5 leaves room for 200 units.
    const int room = int(width / fitted.Scale);
    for (QString& line : fitted.Lines)
        line = ElideText(line, room, measure);
    return fitted;
}

/// The size of the font's em in logical units.
double EmUnits(const TCanvasFont& font)
{
    return UnitsPerReferencePixel(font) * ReferencePixels;
}

} // namespace

// 72 points are one inch, or 254 units. The cap at 1.0 means that a font already below the
// readable size is not enlarged; it just may not shrink further.
double ReadableScale(const TCanvasFont& font)
{
    const double readable = MinReadablePoints * 254.0 / 72.0; // points to 0.1 mm
    return std::min(1.0, readable / EmUnits(font));
}

QString ElideText(const QString& text, int width, const std::function<int(const QString&)>& measure)
{
    if (measure(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    // The longest beginning that fits, found by halving: widths grow with the characters taken.
    qsizetype fits = 0;
    // The whole text is already known to be too wide, so it is a valid upper end. With 10
    // characters of 10 units, an ellipsis of 10 and width 60, the search tries 5 (fits), 7 and 6
    // (too wide) and keeps 5. If nothing fits, the ellipsis alone is returned, even when it is
    // wider than the box.
    qsizetype tooLong = text.size();
    while (tooLong - fits > 1) {
        const qsizetype mid = (fits + tooLong) / 2;
        if (measure(text.left(mid).trimmed() + ellipsis) <= width)
            fits = mid;
        else
            tooLong = mid;
    }
    return text.left(fits).trimmed() + ellipsis;
}

QString PrintFontFamily(const QString& name)
{
    // The report layouts are measured for Arial, Times New Roman and Courier New: the Liberation
    // faces have the same advance widths, so every text takes the room the layout gives it.
    // Verdana and Tahoma are wider; DejaVu Sans is the closer stand-in for those.
    const QString n = name.toLower();
    // Fixed-width names are tested first, so that "DejaVu Sans Mono" does not end up in the DejaVu
    // Sans branch below.
    if (n.contains(QLatin1String("courier")) || n.contains(QLatin1String("mono")) || n.contains(QLatin1String("consol")))
        return QStringLiteral("Liberation Mono");
    // "MS Sans Serif" contains "serif" but is a sans face; without the second test it would be
    // printed with serifs.
    const bool serif = n.contains(QLatin1String("serif")) && !n.contains(QLatin1String("sans"));
    if (serif || n.contains(QLatin1String("times")) || n.contains(QLatin1String("roman")) || n.contains(QLatin1String("georgia")))
        return QStringLiteral("Liberation Serif");
    if (n.contains(QLatin1String("verdana")) || n.contains(QLatin1String("tahoma")) || n.contains(QLatin1String("dejavu")))
        return QStringLiteral("DejaVu Sans");
    // Arial, Symbol, an empty name and whatever else matched nothing above end here.
    return QStringLiteral("Liberation Sans");
}

QString SymbolToGreek(const QString& text)
{
    // A letter's distance from a or A is its index, so both tables need all 26 entries in this
    // order: "g" is at index 6 and becomes γ. Other characters pass through unchanged.
    static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    QString result = text;
    for (QChar& c : result) {
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            c = QChar(lower[u - u'a']);
        else if (u >= u'A' && u <= u'Z')
            c = QChar(upper[u - u'A']);
    }
    return result;
}

// Red is in the lowest byte, the reverse of the usual RGB notation: 0xFF8040 gives red 64, green
// 128 and blue 255. Bits above the third byte are ignored.
QColor PrintColor(TColor color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// --- TPainterCanvas ---------------------------------------------------------------------------------

TPainterCanvas::TPainterCanvas(QPainter* painter, double scale, QPointF origin, TCanvasKind kind)
    : FPainter(painter)
    , FScale(scale)
    , FDeviceOrigin(origin)
    , FKind(kind)
{
    // Lines keep hard edges on whole pixels, while text and scaled images are smoothed. The
    // painter is used right here, so it must not be null.
    FPainter->setRenderHint(QPainter::Antialiasing, false);
    FPainter->setRenderHint(QPainter::TextAntialiasing, true);
    FPainter->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

void TPainterCanvas::SetWindowOrigin(int x, int y)
{
    // The logical point that Map places on the device origin. It affects later calls only; what is
    // already painted stays.
    FOrigin = QPointF(x, y);
}

QPointF TPainterCanvas::Map(int x, int y) const
{
    // The minus flips the y axis, as device y grows downwards. With scale 2 and both origins at 0,
    // the logical point (10, -30) lands on (20, 60).
    return QPointF(FDeviceOrigin.x() + (x - FOrigin.x()) * FScale, FDeviceOrigin.y() - (y - FOrigin.y()) * FScale);
}

QRectF TPainterCanvas::MapBox(const TBox& box) const
{
    // Y1 is normally the upper, larger value; normalizing also accepts boxes given with swapped
    // corners.
    return QRectF(Map(box.X1, box.Y1), Map(box.X2, box.Y2)).normalized();
}

void TPainterCanvas::ApplyPen(bool forText)
{
    if (forText) {
        FPainter->setPen(QPen(PrintColor(Font.Color)));
        return;
    }
    if (Pen.Style == TPenStyle::Clear) {
        FPainter->setPen(Qt::NoPen);
        return;
    }
    QPen pen(PrintColor(Pen.Color));
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale. Other widths are kept at one
    // pixel or more, so a line of 3 units at scale 0.2 (0.6 pixels) does not vanish.
    pen.setWidthF(Pen.Width <= 0 ? 0.0 : std::max(1.0, Pen.Width * FScale));
    switch (Pen.Style) {
    case TPenStyle::Dash: pen.setStyle(Qt::DashLine); break;
    case TPenStyle::Dot: pen.setStyle(Qt::DotLine); break;
    case TPenStyle::DashDot: pen.setStyle(Qt::DashDotLine); break;
    case TPenStyle::DashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    default: pen.setStyle(Qt::SolidLine); break;
    }
    FPainter->setPen(pen);
}

void TPainterCanvas::ApplyBrush()
{
    Qt::BrushStyle style = Qt::SolidPattern;
    switch (Brush.Style) {
    case TBrushStyle::Solid: style = Qt::SolidPattern; break;
    case TBrushStyle::Clear: style = Qt::NoBrush; break;
    case TBrushStyle::Horizontal: style = Qt::HorPattern; break;
    case TBrushStyle::Vertical: style = Qt::VerPattern; break;
    case TBrushStyle::FDiagonal: style = Qt::FDiagPattern; break;
    case TBrushStyle::BDiagonal: style = Qt::BDiagPattern; break;
    case TBrushStyle::Cross: style = Qt::CrossPattern; break;
    case TBrushStyle::DiagCross: style = Qt::DiagCrossPattern; break;
    }
    FPainter->setBrush(QBrush(PrintColor(Brush.Color), style));
}

void TPainterCanvas::LineTo(int x, int y)
{
    ApplyPen(false);
    FPainter->drawLine(Map(PenPos.x(), PenPos.y()), Map(x, y));
    // The position is kept in logical units and moves on even with a clear pen, so successive
    // calls form a connected line.
    PenPos = QPoint(x, y);
}

void TPainterCanvas::Rectangle(const TBox& box)
{
    ApplyPen(false);
    ApplyBrush();
    FPainter->drawRect(MapBox(box));
}

void TPainterCanvas::FillRect(const TBox& box)
{
    if (Brush.Style == TBrushStyle::Clear)
        return;
    // Without this the fill would get an outline in whatever pen the previous call left on the
    // painter.
    FPainter->setPen(Qt::NoPen);
    ApplyBrush();
    FPainter->drawRect(MapBox(box));
}

void TPainterCanvas::Ellipse(const TBox& box)
{
    ApplyPen(false);
    ApplyBrush();
    FPainter->drawEllipse(MapBox(box));
}

void TPainterCanvas::RoundRect(const TBox& box, int cornerWidth, int cornerHeight)
{
    ApplyPen(false);
    ApplyBrush();
    // The corner sizes are full diameters, whereas Qt expects radii, hence the halving.
    FPainter->drawRoundedRect(MapBox(box), cornerWidth * FScale / 2, cornerHeight * FScale / 2);
}

void TPainterCanvas::Polygon(const QVector<QPoint>& points)
{
    ApplyPen(false);
    ApplyBrush();
    QPolygonF polygon;
    for (const QPoint& p : points)
        polygon << Map(p.x(), p.y());
    FPainter->drawPolygon(polygon);
}

QString TPainterCanvas::DeviceText(const QString& text) const
{
    // Text in the Symbol font is drawn as Greek letters of the substitute face. TextWidth and
    // PaintText both go through here, so the measured text is the one painted.
    return Font.Name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ? SymbolToGreek(text) : text;
}

QFont TPainterCanvas::DeviceFont() const
{
    return ReferenceFont(Font);
}

TPainterCanvas::TFontMeasure& TPainterCanvas::Measure()
{
    TFontMeasure& m = FMeasure;
    // Font is a plain member that may change between calls, so it is compared on each use. Colour
    // is left out because it does not change widths. A rebuild must also clear Widths, whose
    // entries hold for one font only.
    if (m.Valid && m.Name == Font.Name && m.Height == Font.Height && m.Style == Font.Style)
        return m;
    m.Valid = true;
    m.Name = Font.Name;
    m.Height = Font.Height;
    m.Style = Font.Style;
    m.Device = DeviceFont();
    m.Metrics.emplace(m.Device);
    m.Units = UnitsPerReferencePixel(Font);
    m.Widths.clear();
    return m;
}

void TPainterCanvas::TextOutRotated(int x, int y, int angle, const QString& text)
{
    PaintText(x, y, angle, text, 1.0);
}

// The point x, y is the upper left corner of the text, and angle turns it counter-clockwise in
// degrees. The factor is the extra shrinking chosen by DrawText.
void TPainterCanvas::PaintText(int x, int y, int angle, const QString& text, double factor)
{
    if (text.isEmpty())
        return;
    const TFontMeasure& m = Measure();
    const double s = m.Units * FScale * factor;
    FPainter->save();
    ApplyPen(true);
    FPainter->setFont(m.Device);
    // The order matters: moving first makes the text turn around its own corner, and scaling last
    // lets the ascent below be given in reference pixels.
    FPainter->translate(Map(x, y));
    FPainter->rotate(-angle);
    FPainter->scale(s, s);
    FPainter->drawText(QPointF(0, m.Metrics->ascent()), DeviceText(text));
    FPainter->restore();
}

void TPainterCanvas::TextOut(int x, int y, const QString& text)
{
    TextOutRotated(x, y, 0, text);
}

int TPainterCanvas::TextWidth(const QString& text)
{
    TFontMeasure& m = Measure();
    const auto known = m.Widths.constFind(text);
    if (known != m.Widths.constEnd())
        return *known;
    // Rounded to whole logical units, so layout decisions do not depend on FScale or the device.
    const int width = int(std::lround(m.Metrics->horizontalAdvance(DeviceText(text)) * m.Units));
    if (m.Widths.size() >= 4096) // a report of many different texts: keep the memory small
        m.Widths.clear();
    m.Widths.insert(text, width);
    return width;
}

int TPainterCanvas::TextHeight(const QString&)
{
    const TFontMeasure& m = Measure();
    // The same for every text in this font. For a positive Height it comes out at about that
    // height, because Units was derived from the same cell ratio.
    return int(std::lround((m.Metrics->ascent() + m.Metrics->descent()) * m.Units));
}

int TPainterCanvas::DrawText(const TBox& box, const QString& text, int format)
{
    const int lineHeight = TextHeight(text);
    const int width = box.X2 - box.X1;
    const bool single = format & DT_SINGLELINE;
    auto measure = [this](const QString& t) { return TextWidth(t); };
    QStringList lines = single ? QStringList{QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'))}
                               : WrapLines(text, width, measure, format & DT_WORDBREAK);
    if (format & DT_EXPANDTABS)
        for (QString& line : lines)
            line.replace(QLatin1Char('\t'), QStringLiteral("        "));
    // Counted before any shrinking or breaking in two, so a call with DT_CALCRECT returns the same
    // height as the call that draws.
    const int total = lineHeight * int(lines.size());
    if (format & DT_CALCRECT)
        return total;

    // A single-line text (with or without the end-ellipsis flag) that is wider than its box is
    // drawn smaller or broken at a word, so that nothing runs into the next cell; below a readable
    // size it is shortened with "…" instead.
    double factor = 1.0;
    if (single) {
        TFittedText fitted = FitSingleLine(lines.value(0), width, box.Y1 - box.Y2, lineHeight, ReadableScale(Font), measure);
        lines = fitted.Lines;
        factor = fitted.Scale;
    } else if (width > 0) {
        // A word longer than the box's width: the block is drawn smaller rather than cut, down to a
        // readable size; a line still too wide then is shortened.
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, measure(line));
        if (widest > width) {
            // The widest line sets one factor for the whole block, so its lines keep a common
            // size. Width 100 and a widest line of 160 give 0.625; if the readable limit is 0.8,
            // that is used and lines wider than 125 are shortened.
            factor = std::max(double(width) / widest, ReadableScale(Font));
            for (QString& line : lines)
                line = ElideText(line, int(width / factor), measure);
        }
    }
    const int step = int(std::lround(lineHeight * factor));

    FPainter->save();
    // This replaces a clip already set on the painter; the restore at the end brings the earlier
    // one back.
    if (!(format & DT_NOCLIP))
        FPainter->setClipRect(MapBox(box));
    int y = box.Y1;
    // Only single-line text is aligned vertically; wrapped text starts at the top. For Y1 = 0, Y2
    // = -100 and a step of 40, one line starts at -60 with DT_BOTTOM and at -30 with DT_VCENTER.
    if (single) {
        const int height = box.Y1 - box.Y2;
        const int block = step * int(lines.size());
        if (format & DT_BOTTOM)
            y = box.Y1 - (height - block);
        else if (format & DT_VCENTER)
            y = box.Y1 - (height - block) / 2;
    }
    for (const QString& line : lines) {
        // Leaves out a last line that would be cut by the lower edge, but draws the first line in
        // any case. With Y1 = 0, Y2 = -100 and a step of 40, lines start at 0 and -40; the one at
        // -80 would reach -120 and is dropped.
        if ((format & DT_EDITCONTROL) && !single && y - step < box.Y2 && y != box.Y1)
            break;
        const int w = int(std::lround(TextWidth(line) * factor));
        int x = box.X1;
        if (format & DT_RIGHT)
            x = box.X2 - w;
        else if (format & DT_CENTER)
            x = box.X1 + (width - w) / 2;
        PaintText(x, y, 0, line, factor);
        y -= step;
    }
    FPainter->restore();
    return total;
}

bool TPainterCanvas::StretchDraw(const TBox& box, const QImage& image)
{
    if (image.isNull())
        return false;
    // The image fills the box exactly; its proportions are not kept.
    FPainter->drawImage(MapBox(box), image);
    return true;
}

// --- TRecordingCanvas -------------------------------------------------------------------------------

QString TRecordingCanvas::FontText() const
{
    QString style;
    if (Font.Style & fsBold)
        style += QLatin1Char('B');
    if (Font.Style & fsItalic)
        style += QLatin1Char('I');
    if (Font.Style & fsUnderline)
        style += QLatin1Char('U');
    if (Font.Style & fsStrikeOut)
        style += QLatin1Char('S');
    // Bold italic Arial of height -40 in red reads "[Arial -40 BI $0000ff]". The colour is the raw
    // value with red in the lowest byte, and "-" stands for no style.
    return QStringLiteral("[%1 %2 %3 $%4]")
        .arg(Font.Name)
        .arg(Font.Height)
        .arg(style.isEmpty() ? QStringLiteral("-") : style)
        .arg(Font.Color, 6, 16, QLatin1Char('0'));
}

static QString BoxText(const TBox& box)
{
    return QStringLiteral("%1 %2 %3 %4").arg(box.X1).arg(box.Y1).arg(box.X2).arg(box.Y2);
}

void TRecordingCanvas::SetWindowOrigin(int x, int y)
{
    // The origin is only noted; coordinates recorded afterwards are not shifted by it.
    Lines << QStringLiteral("Origin %1 %2").arg(x).arg(y);
}

void TRecordingCanvas::LineTo(int x, int y)
{
    // The start point comes from PenPos, so it must be written before PenPos moves.
    Lines << QStringLiteral("Line %1 %2 %3 %4 w%5").arg(PenPos.x()).arg(PenPos.y()).arg(x).arg(y).arg(Pen.Width);
    PenPos = QPoint(x, y);
}

void TRecordingCanvas::Rectangle(const TBox& box)
{
    Lines << QStringLiteral("Rectangle ") + BoxText(box);
}

void TRecordingCanvas::FillRect(const TBox& box)
{
    Lines << QStringLiteral("FillRect ") + BoxText(box);
}

void TRecordingCanvas::Ellipse(const TBox& box)
{
    Lines << QStringLiteral("Ellipse ") + BoxText(box);
}

void TRecordingCanvas::RoundRect(const TBox& box, int cornerWidth, int cornerHeight)
{
    Lines << QStringLiteral("RoundRect %1 %2 %3").arg(BoxText(box)).arg(cornerWidth).arg(cornerHeight);
}

void TRecordingCanvas::Polygon(const QVector<QPoint>& points)
{
    QStringList parts;
    for (const QPoint& p : points)
        parts << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    Lines << QStringLiteral("Polygon ") + parts.join(QLatin1Char(' '));
}

void TRecordingCanvas::TextOut(int x, int y, const QString& text)
{
    // Passing both strings to one arg() call fills them in a single pass, so a "%4" inside the
    // font text is not taken for a placeholder.
    Lines << QStringLiteral("TextOut %1 %2 %3 \"%4\"").arg(x).arg(y).arg(FontText(), text);
}

void TRecordingCanvas::TextOutRotated(int x, int y, int angle, const QString& text)
{
    Lines << QStringLiteral("TextRot %1 %2 %3 %4 \"%5\"").arg(x).arg(y).arg(angle).arg(FontText(), text);
}

int TRecordingCanvas::DrawText(const TBox& box, const QString& text, int format)
{
    // A pure measuring call leaves no trace in the record.
    if (!(format & DT_CALCRECT))
        Lines << QStringLiteral("DrawText %1 $%2 %3 \"%4\"")
                     .arg(BoxText(box))
                     .arg(format, 0, 16)
                     .arg(FontText(), text);
    // Only line breaks in the text count; nothing is wrapped at the box width. Two lines at height
    // -40 give 80.
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return lines * TextHeight(text);
}

int TRecordingCanvas::TextWidth(const QString& text)
{
    // Each character counts half the font height, at least 1: five characters at height -40 give
    // 100. The result therefore does not depend on installed fonts.
    return int(text.size()) * std::max(1, std::abs(Font.Height) / 2);
}

int TRecordingCanvas::TextHeight(const QString&)
{
    return std::abs(Font.Height);
}

bool TRecordingCanvas::StretchDraw(const TBox& box, const QImage& image)
{
    // A null image is recorded too, with size 0x0, but the result is false as in the painting
    // canvas.
    Lines << QStringLiteral("Image %1 %2x%3").arg(BoxText(box)).arg(image.width()).arg(image.height());
    return !image.isNull();
}

// Matches case-sensitively and keeps the order in which the lines were recorded.
QStringList TRecordingCanvas::LinesStartingWith(const QString& prefix) const
{
    QStringList result;
    for (const QString& line : Lines)
        if (line.startsWith(prefix))
            result << line;
    return result;
}

} // namespace print
