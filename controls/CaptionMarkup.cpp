/*
 * Measures and draws captions in a small markup, where "||" separates lines, "|" separates
 * segments and a leading group in braces sets the flags of a segment. Draw and the two AutoSize
 * methods first call Prepare for the font metrics, split the caption with SplitLines and take the
 * head group off each line. WalkLine then resolves the flags and hands every segment with its font
 * and height to a callback, so measuring and drawing follow the same rules. Widths and output go
 * through IMarkupCanvas, which TPainterMarkupCanvas implements with QPainter. ReadText and
 * ReadName need no canvas and return the caption as plain text.
 */
#include "CaptionMarkup.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace controls {

namespace {

bool IsLowerNoAscender(QChar c)
{
    // Lower-case letters without an ascender take the accent closer.
    const char16_t u = c.unicode();
    // Only a to z can qualify, so digits, capitals and accented letters count as tall.
    return u >= u'a' && u <= u'z' && !QStringView(u"bdfhijklt").contains(c);
}

int RoundInt(double v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

TCaptionMarkup::TCaptionMarkup(TMarkupVariant variant, int lineCount, bool showAccelChar)
    : FVariant(variant), FLineCount(std::max(1, lineCount)), FShowAccelChar(showAccelChar)
{
}

// Spaces and control characters up to code 32 count as blank, and so does an empty text. A
// no-break space does not.
bool TCaptionMarkup::IsBlank(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 32)
            return false;
    return true;
}

// Expects the negative heights that BaseHeight gives for ordinary fonts: -18 becomes -12, -14 to
// -10 become -9, and from -9 on the size stays, so small print remains legible.
int TCaptionMarkup::SmallHeight(int h)
{
    if (h < -14)
        return RoundInt(2.0 * h / 3.0);
    if (h < -9)
        return -9;
    return h;
}

// A negative height is used as it is; a positive one is converted, so 16 becomes -13. Later size
// changes rely on the negative sign.
int TCaptionMarkup::BaseHeight(int fontHeight)
{
    return fontHeight < 0 ? fontHeight : 3 - fontHeight;
}

TMarkupMetrics TCaptionMarkup::Prepare(IMarkupCanvas& canvas, const TMarkupFont& base) const
{
    TMarkupMetrics m;
    m.H = BaseHeight(base.Height);
    TMarkupFont f = base;
    f.Height = m.H;
    m.LineH = canvas.TextHeight(f, QStringLiteral("gh"));
    m.SmallH = SmallHeight(m.H);
    f.Height = m.SmallH;
    // The small font's lines are this much lower than normal ones. When SmallHeight could not
    // shrink the font the difference is 0, and the larger shift has to set index and exponent
    // apart.
    m.DiffH = m.LineH - canvas.TextHeight(f, QStringLiteral("gh"));
    m.Shift = m.DiffH > 0 ? 2 : 3;
    return m;
}

// Returns exactly FLineCount entries. Missing lines are empty and surplus ones are dropped:
// "a||b||c" with two lines gives "a" and "b".
QStringList TCaptionMarkup::SplitLines(const QString& caption) const
{
    QStringList lines;
    QString rest = caption;
    for (int i = 0; i < FLineCount; ++i) {
        if (IsBlank(rest)) {
            lines << QString();
            rest.clear();
            continue;
        }
        const int p = rest.indexOf(QLatin1String("||"));
        if (p >= 0) {
            lines << rest.left(p);
            rest = rest.mid(p + 2);
        } else {
            lines << rest;
            rest.clear();
        }
    }
    return lines;
}

// Cuts the group off the line it is given and returns the flags: "{R#}abc" returns "R#" and leaves
// "abc". An empty group is removed as well, while a brace that is never closed stays in the text.
QString TCaptionMarkup::TakeHeadGroup(QString& line)
{
    if (IsBlank(line) || !line.startsWith(u'{'))
        return {};
    const int p = line.indexOf(u'}') + 1; // 1-based position, 0 without "}"
    QString flags;
    if (p > 2)
        flags = line.mid(1, p - 2);
    if (p > 0)
        line.remove(0, p);
    return flags;
}

namespace {

// One head row as a user reads it: without markup, symbols as they show, no access mark.
QString ReadRow(QString line)
{
    QString flags = TCaptionMarkup::TakeHeadGroup(line);
    QString text;
    for (;;) {
        const qsizetype bar = line.indexOf(u'|');
        const QString part = bar < 0 ? line : line.left(bar);
        text += flags.contains(u'#') ? SymbolText(part) : part;
        if (bar < 0)
            break;
        line = line.mid(bar + 1);
        // As in WalkLine, flags end at the next bar unless a new group follows, and a blank rest
        // keeps them.
        if (!TCaptionMarkup::IsBlank(line))
            flags = line.startsWith(u'{') ? TCaptionMarkup::TakeHeadGroup(line) : QString();
    }
    // The doubled sign is parked as character 1 first, or removing the single access marks would
    // delete it too.
    text.replace(QStringLiteral("&&"), QString(QChar(1))).remove(u'&').replace(QChar(1), u'&'); // "&&" is a plain "&"
    return text.simplified();
}

// Splits at each "||" whatever the line count of a control is, and drops rows that are empty or
// just a dash.
QStringList ReadRows(const QString& caption)
{
    QStringList rows;
    for (const QString& line : caption.split(QStringLiteral("||"))) {
        const QString text = ReadRow(line);
        if (!text.isEmpty() && text != QLatin1String("-"))
            rows << text;
    }
    return rows;
}

// A head row that gives the column's unit: one in brackets, or a unit the program's heads use.
bool IsUnitRow(const QString& row)
{
    // Anything in brackets counts as a unit; other rows must match the list exactly, including
    // case.
    if ((row.startsWith(u'[') && row.endsWith(u']')) || (row.startsWith(u'(') && row.endsWith(u')')))
        return true;
    static const QStringList units{
        QStringLiteral("m"),     QStringLiteral("cm"),    QStringLiteral("mm"),     QStringLiteral("m²"),
        QStringLiteral("m³"),    QStringLiteral("W"),     QStringLiteral("kW"),     QStringLiteral("K"),
        QStringLiteral("°C"),    QStringLiteral("%"),     QStringLiteral("W/m²K"),  QStringLiteral("W/mK"),
        QStringLiteral("W/K"),   QStringLiteral("W/m²"),  QStringLiteral("W/m"),    QStringLiteral("m²K/W"),
        QStringLiteral("Pa"),    QStringLiteral("kPa"),   QStringLiteral("mbar"),   QStringLiteral("bar"),
        QStringLiteral("l"),     QStringLiteral("l/h"),   QStringLiteral("kg/h"),   QStringLiteral("m³/h"),
        QStringLiteral("1/h"),   QStringLiteral("h"),     QStringLiteral("kWh"),    QStringLiteral("kWh/a"),
        QStringLiteral("m/s"),   QStringLiteral("kg"),    QStringLiteral("Pa/m"),   QStringLiteral("€")};
    return units.contains(row);
}

} // namespace

QString TCaptionMarkup::ReadText(const QString& caption)
{
    return ReadRows(caption).join(u' ');
}

QString TCaptionMarkup::ReadName(const QString& caption)
{
    QStringList rows = ReadRows(caption);
    // The first row always names the column, even a lone "W" head.
    for (qsizetype i = rows.size() - 1; i > 0; --i)
        if (IsUnitRow(rows[i]))
            rows.removeAt(i);
    return rows.join(u' ');
}

TAlignment TCaptionMarkup::LineAlignment(const QString& headFlags, TAlignment defaultAlignment)
{
    if (headFlags.isEmpty())
        return defaultAlignment;
    // If a group holds several of these letters, L wins over R and R over C.
    if (headFlags.contains(u'L'))
        return taLeftJustify;
    if (headFlags.contains(u'R'))
        return taRightJustify;
    if (headFlags.contains(u'C'))
        return taCenter;
    return defaultAlignment;
}

// Turns the access mark into markup: "Sa&ve" becomes "Sa|{_}v|e". The closing bar ends the
// underline, because the text after it has no group. Only the first mark is replaced.
QString TCaptionMarkup::ApplyAccel(const QString& line) const
{
    const int p = line.indexOf(u'&');
    if (p < 0)
        return line;
    return line.left(p) + QStringLiteral("|{_}") + line.mid(p + 1, 1) + u'|' + line.mid(p + 2);
}

void TCaptionMarkup::WalkLine(const TMarkupFont& base, const TMarkupMetrics& m, const QString& line,
                              const QString& headFlags, int baseY,
                              const std::function<void(const TSegment&)>& onSegment) const
{
    const bool fontGroups = FVariant == TMarkupVariant::Label || FVariant == TMarkupVariant::CheckBox;
    QString flags = headFlags;
    QString rest = line;
    // Lives outside the loop: a font chosen by a group stays for later segments, even when a bar
    // clears the other flags, until another bracketed name replaces it.
    QString currentName = base.Name;
    // Y is the top edge of the text. An index has to go down by DiffH to stand level with the
    // bottom of the line and then by Shift: with DiffH 5 and Shift 2 it starts 7 below, an
    // exponent 2 above.
    const int supY = baseY - m.Shift;
    const int subY = baseY + m.DiffH + m.Shift;
    bool more = true;
    while (more) {
        TSegment seg;
        seg.Font = base;
        seg.Font.Height = m.H;
        seg.Font.Name = currentName;
        seg.Y = baseY;
        // The group after the bar belongs to the next segment, so it is kept here and takes effect
        // only after the callback.
        QString nextFlags = flags;
        const int bar = rest.indexOf(u'|');
        if (bar >= 0) {
            seg.Text = rest.left(bar);
            rest = rest.mid(bar + 1);
            if (IsBlank(rest)) {
                // the current flags stay in force
            } else if (!rest.startsWith(u'{')) {
                nextFlags.clear();
            } else {
                const int p = rest.indexOf(u'}') + 1;
                // An empty or unclosed group leaves the flags as they are; the unclosed one also
                // stays visible as text.
                if (p > 2)
                    nextFlags = rest.mid(1, p - 2);
                if (p > 0)
                    rest.remove(0, p);
            }
        } else {
            seg.Text = rest;
            more = false;
        }
        QString f = flags;
        if (!f.isEmpty()) {
            if (fontGroups && f.startsWith(u'[')) {
                const int close = f.indexOf(u']');
                if (close >= 0) {
                    const QString name = f.mid(1, close - 1);
                    currentName = IsBlank(name) ? base.Name : name;
                    // The name is cut out so that its letters are not read as flags below.
                    f.remove(0, close + 1);
                } else {
                    currentName = base.Name;
                }
                seg.Font.Name = currentName;
            }
            const bool sub = f.contains(u'<');
            // If both signs are present, the index wins.
            const bool sup = !sub && f.contains(u'>');
            if (sub || sup) {
                seg.Font.Height = m.SmallH;
                seg.Y = sub ? subY : supY;
            }
            if (f.contains(u'+')) {
                // Heights are negative, so subtracting 2 enlarges the font. Moving up by 1 keeps
                // the larger text centred on the line.
                seg.Font.Height -= 2;
                seg.Y -= 1;
            } else if (f.contains(u'-')) {
                seg.Font.Height += 2;
                seg.Y += (sub || sup) ? 2 : 1;
            }
            if (f.contains(u'#'))
                seg.Font.Name = QStringLiteral("Symbol");
            // Flags can only add to the base style; a bold base font stays bold.
            seg.Font.Bold = seg.Font.Bold || f.contains(u'~');
            seg.Font.Italic = seg.Font.Italic || f.contains(u'/');
            seg.Font.Underline = seg.Font.Underline || f.contains(u'_');
            seg.Font.StrikeOut = seg.Font.StrikeOut || f.contains(u'X');
            seg.Flags = f;
        }
        // Called at least once, with an empty text for an empty line.
        onSegment(seg);
        flags = nextFlags;
    }
}

int TCaptionMarkup::FormatLineWidth(IMarkupCanvas& canvas, const TMarkupFont& base, const TMarkupMetrics& m,
                                    const QString& line, const QString& headFlags) const
{
    int width = 0;
    // The vertical position does not matter for widths, so the base is 0.
    WalkLine(base, m, line, headFlags, 0, [&](const TSegment& seg) {
        TMarkupFont f = seg.Font;
        f.Underline = base.Underline; // underline and strike-out do not change widths
        f.StrikeOut = base.StrikeOut;
        width += canvas.TextWidth(f, seg.Text);
    });
    return width;
}

void TCaptionMarkup::Draw(IMarkupCanvas& canvas, const TMarkupFont& base, const QRect& rect,
                          TAlignment defaultAlignment, const QString& text) const
{
    const TMarkupMetrics m = Prepare(canvas, base);
    const QStringList lines = SplitLines(text);
    const int top = rect.y();
    const int height = rect.height();
    const int left = rect.x();
    const int right = RectRight(rect);
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Must come before TakeHeadGroup and WalkLine, which then treat the inserted group like
        // any other.
        if (i == 0 && FShowAccelChar && FVariant == TMarkupVariant::CheckBox)
            line = ApplyAccel(line);
        int baseY = 0;
        switch (FVariant) {
        case TMarkupVariant::Label:
        case TMarkupVariant::CheckBox: {
            // Each line is centred in an equal share of the height: 40 pixels for two lines of
            // height 16 gives slots of 20, and the second line starts at 22.
            const int slot = height / FLineCount;
            baseY = top + i * slot + (slot - m.LineH) / 2;
            break;
        }
        case TMarkupVariant::DbGridTitle:
            // The middle of the line's share, raised by half the font height, as H is negative.
            // With height 42, two lines and H = -12 the second line starts at 30 + 1 - 6 = 25.
            baseY = top + static_cast<int>((i + 0.5) / FLineCount * (height - 2)) + 1 + m.H / 2;
            break;
        case TMarkupVariant::StringGridTitle:
            baseY = top + 2 + static_cast<int>((i + 0.5) / FLineCount * (height - 4)) + m.H / 2 - 1;
            break;
        }
        const QString headFlags = TakeHeadGroup(line);
        const TAlignment alignment = LineAlignment(headFlags, defaultAlignment);
        const int inset = FVariant == TMarkupVariant::DbGridTitle       ? 1
                          : FVariant == TMarkupVariant::StringGridTitle ? 2
                                                                        : 0;
        int x = left + inset;
        if (alignment != taLeftJustify) {
            const int w = FormatLineWidth(canvas, base, m, line, headFlags);
            if (alignment == taRightJustify)
                x = right - w - inset;
            else
                x = left + std::max(inset, (right - left - w) / 2);
        }
        WalkLine(base, m, line, headFlags, baseY, [&](const TSegment& seg) {
            const QString c = seg.Text.left(1);
            const int h = seg.Font.Height;
            bool dotted = false;
            if (seg.Flags.contains(u'.')) {
                // Drawn a full font height up and then lowered by dy, a third of the height over
                // low letters and a fifth over tall ones. For h = -15 the dot is raised by 10 or
                // by 12.
                const int dy = (!c.isEmpty() && IsLowerNoAscender(c[0])) ? RoundInt(-h / 3.0) : (-h) / 5;
                // Centres the dot over the first character of the segment; the caret below is
                // placed the same way.
                const int s = (canvas.TextWidth(seg.Font, c) - canvas.TextWidth(seg.Font, QStringLiteral("."))) / 2;
                canvas.TextOut(seg.Font, x + s, seg.Y + h + dy, QStringLiteral("."), rect);
                dotted = true;
            }
            if (seg.Flags.contains(u'^')) {
                TMarkupFont small = seg.Font;
                const int saveH = seg.Font.Height;
                small.Height = saveH * 2 / 3;
                const int s = (canvas.TextWidth(seg.Font, c) - canvas.TextWidth(small, QStringLiteral("^"))) / 2;
                // Negative like the height, so dy moves the caret up: for -15 it is -5, which
                // gives 2 pixels over low letters and 3 over tall ones.
                const int diff = saveH - saveH * 2 / 3;
                int dy = (!c.isEmpty() && IsLowerNoAscender(c[0])) ? RoundInt(diff / 3.0) : RoundInt(diff * 2.0 / 3.0);
                if (dotted)
                    dy += saveH / 5;
                canvas.TextOut(small, x + s, seg.Y + dy, QStringLiteral("^"), rect);
            }
            canvas.TextOut(seg.Font, x, seg.Y, seg.Text, rect);
            // x belongs to Draw and is captured by reference, so each segment starts where the one
            // before it ended.
            x += canvas.TextWidth(seg.Font, seg.Text);
        });
    }
}

// The widest line decides, and a blank caption gives 0. The head group is taken off first because
// its letters must not count as text.
int TCaptionMarkup::AutoSizeWidth(IMarkupCanvas& canvas, const TMarkupFont& base, const QString& caption) const
{
    const TMarkupMetrics m = Prepare(canvas, base);
    int widest = 0;
    for (QString line : SplitLines(caption)) {
        if (IsBlank(line))
            continue;
        const QString head = TakeHeadGroup(line);
        widest = std::max(widest, FormatLineWidth(canvas, base, m, line, head));
    }
    return widest;
}

int TCaptionMarkup::AutoSizeHeight(IMarkupCanvas& canvas, const TMarkupFont& base, const QString& caption) const
{
    const TMarkupMetrics m = Prepare(canvas, base);
    int tallest = 0;
    for (QString line : SplitLines(caption)) {
        if (IsBlank(line))
            continue;
        const QString head = TakeHeadGroup(line);
        // Looks at the first character of the whole line, not of the segment that carries the
        // accent.
        const bool lowerFirst = !line.isEmpty() && IsLowerNoAscender(line[0]);
        int lineHeight = 0;
        WalkLine(base, m, line, head, 0, [&](const TSegment& seg) {
            const QString& f = seg.Flags;
            const bool plus = f.contains(u'+');
            int e = 0;
            // e is the extra room on one side for shifted text, accents and enlarged fonts. It
            // counts twice because Draw centres the line in its slot: a line height of 16 with an
            // index shifted by 2 needs 20.
            if (f.contains(u'<') && !f.contains(u'>')) {
                e = m.Shift + (plus ? 1 : 0);
            } else {
                if (f.contains(u'.') || f.contains(u'^'))
                    e = lowerFirst ? 2 : 3;
                e += plus ? 1 : 0;
                e += f.contains(u'>') ? m.Shift : 0;
            }
            lineHeight = std::max(lineHeight, m.LineH + 2 * e);
        });
        tallest = std::max(tallest, lineHeight);
    }
    // Draw gives each line an equal slot, so the tallest sets the height of all, blank ones
    // included.
    return FLineCount * tallest;
}

// --- QPainter canvas ------------------------------------------------------------------------------

QFont TPainterMarkupCanvas::QtFont(const TMarkupFont& font)
{
    return MakeFont(font.Name, font.Height, font.Bold, font.Italic, font.Underline, font.StrikeOut);
}

QString TPainterMarkupCanvas::ShownText(const TMarkupFont& font, const QString& text)
{
    // Segments with the # flag arrive with this font name, so their text is translated both when
    // measured and when drawn, and the widths match.
    return font.Name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0 ? SymbolText(text) : text;
}

int TPainterMarkupCanvas::TextWidth(const TMarkupFont& font, const QString& text)
{
    return QFontMetrics(QtFont(font)).horizontalAdvance(ShownText(font, text));
}

int TPainterMarkupCanvas::TextHeight(const TMarkupFont& font, const QString&)
{
    // The text is ignored, as the height depends on the font alone.
    return QFontMetrics(QtFont(font)).height();
}

void TPainterMarkupCanvas::TextOut(const TMarkupFont& font, int x, int y, const QString& text, const QRect& clip)
{
    // Without a painter nothing is drawn, but the measuring methods still work.
    if (text.isEmpty() || !FPainter)
        return;
    FPainter->save();
    // Narrows a clip that is already set instead of replacing it.
    FPainter->setClipRect(clip, Qt::IntersectClip);
    const QFont qf = QtFont(font);
    FPainter->setFont(qf);
    // QPainter expects the baseline here, while the markup code works with the top edge, hence the
    // ascent.
    FPainter->drawText(x, y + QFontMetrics(qf).ascent(), ShownText(font, text));
    FPainter->restore(); // the caller's font comes back whatever happened in between
}

TMarkupFont MarkupFont(const QFont& font)
{
    // Takes the font apart into plain fields, so that Prepare and WalkLine can vary height, name
    // and style per segment; QtFont puts them together again.
    TMarkupFont f;
    f.Height = FontHeight(font);
    f.Name = font.family();
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.StrikeOut = font.strikeOut();
    return f;
}

} // namespace controls
