/*
 * Lays out rich text in units of 0.1 mm, finds which whole lines fit into a box, and draws them on
 * a print canvas or a painter. A text position (a character offset in the source) links the steps:
 * FitEnd returns where the box ends, Slice cuts out that range, and the next box or sheet starts
 * there. On a printer, a text too long for its box leads to a decision, which may shorten the
 * text, add a comment and queue the rest for appendix sheets. Decisions, queue and last positions
 * live in one shared state, so RichTextPrintStart has to run before a job's first box and
 * PrintPendingAppendix after its last.
 */
#include "RichTextBox.h"

#include "AppendixPage.h"
#include "FieldEditors.h"
#include "FktDruck.h"
#include "ForAll.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "StdDruck.h"

#include "Numbers.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace print {

namespace {

/// 1 dot = 0.1 mm: every text is laid out on this device, whatever it is drawn on.
QPaintDevice* LayoutDevice()
{
    // 10000 dots per metre are 10 per millimetre, or 254 per inch, so a 10 point font comes out 10
    // / 72 * 254 = 35.3 units high. The image is static because the layouts keep the pointer.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(10000);
        image.setDotsPerMeterY(10000);
        return image;
    }();
    return &device;
}

// A clone starts with a layout of its own, so this has to run on every document before its lines
// are measured or drawn. The width is held at 1 or more because Qt takes a negative text width as
// "do not wrap".
void PrepareLayout(QTextDocument& document, int width)
{
    document.documentLayout()->setPaintDevice(LayoutDevice());
    document.setDocumentMargin(0);
    document.setTextWidth(std::max(1, width));
}

/// Top and bottom of every line of a laid-out document with the position it starts at.
struct TLine {
    int Start;
    double Top;
    double Bottom;
};

// The positions count from the start of the document passed in; for a slice the caller has to add
// the slice's first position to get back to the source text.
std::vector<TLine> Lines(QTextDocument& document)
{
    std::vector<TLine> lines;
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->documentSize(); // lays the document out
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* text = block.layout();
        if (!text)
            continue;
        const QRectF bounds = layout->blockBoundingRect(block);
        // Line coordinates are relative to their paragraph, so the paragraph's place in the
        // document is added to make tops and bottoms comparable with a box height.
        const double top = bounds.top() - text->boundingRect().top();
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            lines.push_back({block.position() + line.textStart(), top + line.y(), top + line.y() + line.height()});
        }
    }
    return lines;
}

// Qt counts the closing paragraph separator as a character: an empty document reports 1 and has
// length 0 here.
int DocumentLength(const QTextDocument& document)
{
    return std::max(0, document.characterCount() - 1);
}

// An empty function means that the built-in question AskAppendix is used.
TAppendixAsker& Asker()
{
    static TAppendixAsker asker;
    return asker;
}

/// The source of a box: the text itself, or the content of the named file of the temporary folder.
QString BoxSource(const QString& text, bool isFile)
{
    // Every refusal below ends as an empty string, so a missing or unreadable file prints like an
    // empty text. Folder and name are joined without a separator; TempFolder has to bring its own.
    if (!isFile)
        return text;
    // A bare file name of the temporary folder; anything with a folder in it is not ours to read.
    const QString name = text.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")))
        return QString();
    QFile file(EngineSettings().TempFolder + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

// --- TRichText ------------------------------------------------------------------------------------

TRichText::TRichText(const QString& source, const QString& userFont)
    : FDocument(std::make_unique<QTextDocument>())
{
    // The default font is set before the content, as it applies to text that names no font or
    // size. Normalise runs once, last, on the finished document.
    QFont font(PrintFontFamily(userFont));
    font.setPointSizeF(10);
    FDocument->setDefaultFont(font);
    if (Qt::mightBeRichText(source))
        FDocument->setHtml(source);
    else
        FDocument->setPlainText(source);
    Normalise(userFont);
}

TRichText::~TRichText() = default;

// The clone is already normalised and must not pass through Normalise again, which would multiply
// margins and indents by 254 / 96 a second time.
TRichText::TRichText(const TRichText& other)
    : FDocument(other.FDocument->clone())
{
}

TRichText& TRichText::operator=(const TRichText& other)
{
    if (this != &other)
        FDocument.reset(other.FDocument->clone());
    return *this;
}

// Works in place on the whole document and is not repeatable. A margin of 12 pixels becomes 12 *
// 254 / 96 = 31.75 units; a font of 16 pixels becomes 16 * 72 / 96 = 12 points. Fonts go to points
// because the layout device turns points into 0.1 mm by itself, while a pixel size would be taken
// as layout units.
void TRichText::Normalise(const QString& userFont)
{
    // Pixel sizes are the editor's screen pixels (96 per inch); faces map to the faces every page
    // is drawn with, so the text measures the same on every machine.
    QTextCursor cursor(FDocument.get());
    // Paragraph spacing and indents are editor pixels too.
    const double pixel = 254.0 / 96.0;
    FDocument->setIndentWidth(FDocument->indentWidth() * pixel);
    for (QTextBlock block = FDocument->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat paragraph = block.blockFormat();
        paragraph.setTopMargin(paragraph.topMargin() * pixel);
        paragraph.setBottomMargin(paragraph.bottomMargin() * pixel);
        paragraph.setLeftMargin(paragraph.leftMargin() * pixel);
        paragraph.setRightMargin(paragraph.rightMargin() * pixel);
        paragraph.setTextIndent(paragraph.textIndent() * pixel);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(paragraph);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            QTextCharFormat format = fragment.charFormat();
            QTextCharFormat change;
            const int pixels = format.intProperty(QTextFormat::FontPixelSize);
            // A point size wins where a fragment has both; the pixel size is converted when it is
            // the sole one.
            if (pixels > 0 && !format.hasProperty(QTextFormat::FontPointSize)) {
                change.setFontPointSize(pixels * 72.0 / 96.0);
                change.setProperty(QTextFormat::FontPixelSize, QVariant());
            }
            const QStringList families = format.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? userFont : families.first();
            change.setFontFamilies(QStringList{PrintFontFamily(family)});
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat merged = format;
            merged.merge(change);
            // Merging adds and replaces properties but removes none, so the old pixel size has to
            // be cleared from the merged format itself.
            if (pixels > 0 && !format.hasProperty(QTextFormat::FontPointSize))
                merged.clearProperty(QTextFormat::FontPixelSize);
            cursor.setCharFormat(merged);
        }
    }
}

int TRichText::Length() const
{
    return DocumentLength(*FDocument);
}

QString TRichText::PlainText() const
{
    return FDocument->toPlainText();
}

QString TRichText::Html() const
{
    return FDocument->toHtml();
}

// Returns a laid-out copy of the range from first up to but not including last; a negative last,
// or one past the end, means the rest of the text. Positions in the copy start again at 0. The
// source document stays untouched.
std::unique_ptr<QTextDocument> TRichText::Slice(int first, int last, int width) const
{
    std::unique_ptr<QTextDocument> slice(FDocument->clone());
    const int length = Length();
    first = std::clamp(first, 0, length);
    if (last >= 0 && last < length) {
        QTextCursor tail(slice.get());
        // A cut at a paragraph start takes the break before it too: no empty last paragraph
        // (or bullet) is left over.
        int cut = std::max(first, last);
        // With "ab", a paragraph break and "cd", a cut at 3 moves to 2 and leaves "ab" alone. The
        // test against first keeps the cut from moving in front of the slice's own start.
        if (cut > first && slice->characterAt(cut - 1) == QChar::ParagraphSeparator)
            --cut;
        tail.setPosition(cut);
        tail.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        tail.removeSelectedText();
    }
    // The tail is removed before the head because removing the head shifts all later positions.
    // The paragraph format is read beforehand, since the removal can join the paragraph with the
    // document's first one and leave that one's format.
    if (first > 0) {
        // The paragraph the slice starts in keeps its own alignment and indents.
        const QTextBlockFormat paragraph = slice->findBlock(first).blockFormat();
        QTextCursor head(slice.get());
        head.setPosition(first, QTextCursor::KeepAnchor);
        head.removeSelectedText();
        head.setBlockFormat(paragraph);
    }
    PrepareLayout(*slice, width);
    return slice;
}

// Lines are those of the text laid out afresh from first, so they can differ from the lines of the
// whole text when first lies inside a line. The results are positions in the source.
std::vector<int> TRichText::LineStarts(int first, int width) const
{
    std::unique_ptr<QTextDocument> slice = Slice(first, -1, width);
    std::vector<int> starts;
    for (const TLine& line : Lines(*slice))
        starts.push_back(first + line.Start);
    return starts;
}

// Returns the start of the first line whose bottom lies below the box, or the text length when all
// lines fit. The half unit of tolerance (0.05 mm) absorbs rounding in the layout. When even the
// first line is too tall the result equals first, so a loop over pages has to handle a step
// without progress.
int TRichText::FitEnd(int first, int width, int height) const
{
    first = std::clamp(first, 0, Length());
    std::unique_ptr<QTextDocument> slice = Slice(first, -1, width);
    for (const TLine& line : Lines(*slice))
        if (line.Bottom > height + 0.5)
            return first + line.Start;
    return Length();
}

// The return value is the position at which the next box continues. last can shorten the drawn
// range but never extend it beyond what fits.
int TRichText::Draw(TPrintCanvas& canvas, const TBox& box, int first, int last) const
{
    const int width = box.X2 - box.X1;
    // Y grows upward, so the top edge Y1 is the larger value.
    const int height = box.Y1 - box.Y2;
    first = std::clamp(first, 0, Length());
    int end = FitEnd(first, width, height);
    if (last >= 0)
        end = std::min(end, std::max(first, last));
    std::unique_ptr<QTextDocument> slice = Slice(first, end, width);
    DrawRichTextDocument(canvas, box, *slice, first, end);
    return end;
}

// The break is computed at the real box size in 0.1 mm and the result is then scaled, so lines and
// page end match the print at any display size. The smaller of the two ratios keeps the
// proportions and the whole box inside the target.
int TRichText::DrawScaled(QPainter& painter, const QRectF& target, int boxWidth, int boxHeight, int first) const
{
    if (boxWidth <= 0 || boxHeight <= 0 || target.isEmpty())
        return first;
    const int end = FitEnd(first, boxWidth, boxHeight);
    std::unique_ptr<QTextDocument> slice = Slice(first, end, boxWidth);
    const double scale = std::min(target.width() / boxWidth, target.height() / boxHeight);
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, boxWidth, boxHeight);
    // Text without a colour of its own takes the palette's text colour; black keeps a desktop
    // theme from changing it.
    context.palette.setColor(QPalette::Text, Qt::black);
    slice->documentLayout()->draw(&painter, context);
    painter.restore();
    return end;
}

// Expects a slice already laid out at the box's width; nothing is measured here, and what is
// taller than the box is clipped.
void DrawRichTextDocument(TPrintCanvas& canvas, const TBox& box, QTextDocument& slice, int first, int end)
{
    if (auto* recording = dynamic_cast<TRecordingCanvas*>(&canvas)) {
        // The text is filled in last, so a "%1" inside it is not taken for a place marker.
        recording->Lines << QStringLiteral("RichText %1 %2 %3 %4 %5-%6 \"%7\"")
                                .arg(box.X1)
                                .arg(box.Y1)
                                .arg(box.X2)
                                .arg(box.Y2)
                                .arg(first)
                                .arg(end)
                                .arg(slice.toPlainText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')));
        return;
    }
    auto* painterCanvas = dynamic_cast<TPainterCanvas*>(&canvas);
    if (!painterCanvas || !painterCanvas->Painter())
        return;
    QPainter& painter = *painterCanvas->Painter();
    const QRectF area = painterCanvas->MapBox(box);
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    painter.translate(area.topLeft());
    // The document is painted in 0.1 mm from its own top-left corner, so the painter is moved to
    // the box first and then scaled.
    painter.scale(painterCanvas->Scale(), painterCanvas->Scale());
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = QRectF(0, 0, box.X2 - box.X1, box.Y1 - box.Y2);
    context.palette.setColor(QPalette::Text, Qt::black);
    slice.documentLayout()->draw(&painter, context);
    painter.restore();
}

// --- engine state ------------------------------------------------------------------------------

TRichTextState& RichTextState()
{
    static TRichTextState state;
    return state;
}

// Clearing the decisions lets the same text be asked about again in the next job. FieldCoordinates
// and the Appendix values are not touched here.
void RichTextPrintStart()
{
    TRichTextState& state = RichTextState();
    state.Decisions.clear();
    state.PendingAppendix.clear();
    state.RichFirstPass = true;
    state.RichStartPos = 0;
    state.RichNextPos = 0;
}

// Returns the asker it replaces, so that a caller can put it back afterwards.
TAppendixAsker SetAppendixAsker(TAppendixAsker asker)
{
    TAppendixAsker previous = std::move(Asker());
    Asker() = std::move(asker);
    return previous;
}

// The zoom is 0.1 mm per 1000 pixels: a length of 500 at zoom 2000 gives 250. Without a preview
// the zoom counts as 1000 and the length comes back unchanged.
int PageXToScreenUnits(int length)
{
    TFormStdDruck* preview = CurrentPreview();
    const int zoom = preview ? std::max(1, preview->Zoom) : 1000;
    return int(environment::Round(double(length) / zoom * 1000));
}

int PageYToScreenUnits(int length)
{
    return PageXToScreenUnits(length);
}

// Takes field coordinates with y negative downward and returns a page box in 0.1 mm, also negative
// downward.
TBox FieldBoxToPage(const TFormStdDruck& preview, const TBox& pixels)
{
    // The field editors place a field at round(value * reference / zoom) pixels of the drawing
    // panel; the page point under a pixel is (pixel - margin) * zoom / 1000. The stored right edge
    // is the editor's right edge less the horizontal margin.
    const int zoom = std::max(1, preview.Zoom);
    const double reference = environment::Round(
        double(preview.PaperWidth) / std::max(1, preview.width() - 2 * preview.MarginX - 18) * 1000);
    // With zoom and reference both 2000 and margins of 20, X1 = 120 stays pixel 120 and gives (120
    // - 20) * 2 = 200; Y1 = -70 becomes pixel 70 and gives -100.
    auto toPixel = [&](int value) { return environment::Round(reference * value / zoom); };
    auto pageX = [&](double pixel) { return int(environment::Round((pixel - preview.MarginX) * zoom / 1000.0)); };
    auto pageY = [&](double pixel) { return -int(environment::Round((pixel - preview.MarginY) * zoom / 1000.0)); };
    return TBox{pageX(toPixel(pixels.X1)), pageY(toPixel(-pixels.Y1)), pageX(toPixel(pixels.X2 + preview.MarginX)),
                pageY(toPixel(-pixels.Y2))};
}

// Returns the shortened text with the comment appended and sets next to the source position where
// the appendix has to continue.
TRichText WithAppendixComment(const TRichText& text, int width, int height, const QString& comment, int& next)
{
    // The longest run of whole lines that still leaves room for the comment after it.
    const QString tail = QLatin1Char(' ') + comment.trimmed();
    const int fit = text.FitEnd(0, width, height);
    std::vector<int> starts = text.LineStarts(0, width);
    // Candidates are the line starts up to the fit, plus the fit itself. With starts 0, 40, 80 and
    // 120 and a fit of 120, the loop tries 120 first; if the comment has room only after a cut at
    // 80, next becomes 80.
    starts.erase(std::remove_if(starts.begin(), starts.end(), [fit](int s) { return s > fit; }), starts.end());
    if (starts.empty() || starts.back() != fit)
        starts.push_back(fit);
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
        // Each try needs a fresh copy, as the one before has already been cut and extended.
        TRichText shown(text);
        QTextCursor cursor(&shown.Document());
        cursor.setPosition(*it);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        // A cut at a line start leaves the previous line's end: trailing blanks and breaks go.
        while (cursor.position() > 0) {
            const QChar before = shown.Document().characterAt(cursor.position() - 1);
            if (!before.isSpace() && before != QChar::ParagraphSeparator && before != QChar::LineSeparator)
                break;
            cursor.deletePreviousChar();
        }
        cursor.insertText(tail);
        // The comment can wrap onto further lines, so the whole result is measured again. A cut at
        // 0 is accepted even if the comment alone does not fit, and drawing then clips it to whole
        // lines.
        if (shown.FitEnd(0, width, height) == shown.Length() || *it == 0) {
            next = *it;
            return shown;
        }
    }
    next = 0;
    return TRichText(comment.trimmed());
}

// An explicit point size comes first, then a pixel size, then the document's default font. 35
// pixels at zoom 1000 are 35 units, or 35 * 72 / 254 = 9.92 points.
double PrintPointSize(const QTextCharFormat& format, const QTextDocument& document, int zoom)
{
    // Editor pixels at the zoom: pixel * zoom / 1000 is 0.1 mm, 254 of which make 72 points.
    auto fromPixels = [zoom](double pixels) { return pixels * std::max(1, zoom) / 1000.0 * 72.0 / 254.0; };
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        return format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontPixelSize) && format.intProperty(QTextFormat::FontPixelSize) > 0)
        return fromPixels(format.intProperty(QTextFormat::FontPixelSize));
    const QFont font = document.defaultFont();
    return font.pointSizeF() > 0 ? font.pointSizeF() : fromPixels(font.pixelSize());
}

// Turns zoom-dependent pixel sizes into points in a copy, so the resulting HTML prints the same
// whatever the zoom was. Normalise later finds point sizes and keeps them.
QString PrintableRichSource(const QTextDocument& editorDocument, int zoom)
{
    std::unique_ptr<QTextDocument> document(editorDocument.clone());
    QTextCursor cursor(document.get());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Rounding to half points removes the noise of whole editor pixels: 9.92 becomes 10.
            const double points = std::round(PrintPointSize(format, editorDocument, zoom) * 2) / 2;
            format.clearProperty(QTextFormat::FontPixelSize);
            format.setFontPointSize(points);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    QFont font = document->defaultFont();
    if (font.pointSizeF() <= 0) {
        // An empty format has no size of its own, which makes PrintPointSize fall back to the
        // default font.
        font.setPointSizeF(std::round(PrintPointSize(QTextCharFormat(), editorDocument, zoom) * 2) / 2);
        document->setDefaultFont(font);
    }
    return document->toHtml();
}

// --- boxes --------------------------------------------------------------------------------------

void PrintRichTextField(TPrintCanvas& canvas, const QString& source, const TBox& box, QString& result)
{
    TRichTextState& state = RichTextState();
    const TRichText text(source, PreviewUserFont());
    const int width = box.X2 - box.X1;
    const int height = box.Y1 - box.Y2;
    result.clear();
    // Away from a printer, and on a dot matrix printer, the box shows what fits and nobody is
    // asked.
    if (canvas.Kind() != TCanvasKind::Printer || CurrentPrinterIsDotMatrix()) {
        state.RichStartPos = text.Draw(canvas, box, 0, -1);
        result = QString::number(state.RichStartPos);
        return;
    }
    const int fit = text.FitEnd(0, width, height);
    state.RichFirstPass = false;
    if (fit >= text.Length()) {
        state.RichStartPos = state.RichNextPos = text.Draw(canvas, box, 0, -1);
        result = QString::number(state.RichStartPos);
        return;
    }
    // Decisions are kept by source text, so a text printed again in the same job, for instance on
    // another copy, reuses its answer. A cancelled answer is stored as well.
    auto found = state.Decisions.constFind(source);
    TAppendixDecision decision;
    if (found != state.Decisions.constEnd()) {
        decision = *found;
    } else {
        decision = Asker() ? Asker()(text, box) : AskAppendix(text, box);
        state.Decisions.insert(source, decision);
    }
    state.AppendixConfirmed = decision.Confirmed;
    // The two modes exclude each other, and all three flags are off after a cancel.
    state.AppendixWholeText = decision.Confirmed && decision.WholeText;
    state.AppendixAsMuchAsFits = decision.Confirmed && !decision.WholeText;
    state.AppendixPageWanted = decision.Confirmed && decision.PageWanted;
    state.AppendixComment = decision.Comment;
    state.AppendixCommentLength = int(decision.Comment.trimmed().size());
    if (!decision.Confirmed) {
        // Cancelled: the box keeps what fits; another text asks again.
        state.RichNextPos = text.Draw(canvas, box, 0, -1);
        state.RichStartPos = -1;
        state.RichFirstPass = true;
        result = QStringLiteral("-1");
        return;
    }
    int next = 0;
    // The box holds just the comment; next stays 0 so that the appendix prints the text from its
    // beginning.
    if (decision.WholeText) {
        TRichText(decision.Comment.trimmed(), PreviewUserFont()).Draw(canvas, box, 0, -1);
        next = 0;
        result = QStringLiteral("0");
    } else {
        const TRichText shown = WithAppendixComment(text, width, height, decision.Comment, next);
        shown.Draw(canvas, box, 0, -1);
        result = QString::number(next);
    }
    state.RichStartPos = state.RichNextPos = next;
    // The original text is queued, not the shortened one, because next is a position in the
    // original.
    if (state.AppendixPageWanted)
        state.PendingAppendix.emplace_back(text, next);
}

void RenderRichTextBox(TPrintCanvas& canvas, const TBox& pageBox, const QString& text, bool isFile)
{
    TFormStdDruck* preview = CurrentPreview();
    // The field editors show the text while edit mode is on.
    if (preview && canvas.Kind() == TCanvasKind::Screen && preview->EditModeOn() && !preview->FieldEditors().Empty())
        return;
    // Field coordinates can be converted only with a preview, whose zoom and margins the
    // conversion needs.
    TBox box = pageBox;
    if (RichTextState().FieldCoordinates && preview)
        box = FieldBoxToPage(*preview, pageBox);
    // An empty or inverted box is skipped before the source is read or any question is asked.
    if (box.X2 <= box.X1 || box.Y1 <= box.Y2)
        return;
    QString result;
    PrintRichTextField(canvas, BoxSource(text, isFile), box, result);
}

// --- appendix pages ----------------------------------------------------------------------------

QStringList AppendixHeading()
{
    const QString section = QStringLiteral("MemoAnhang");
    QStringList heading;
    heading << DruckIniReadString(section, QStringLiteral("TitelAnhang"), QStringLiteral("Anhang"));
    const QString date = DruckIniReadString(section, QStringLiteral("DatumAnhang"), QString()).trimmed();
    heading << (date.isEmpty() ? QString() : QStringLiteral("Datum: ") + date);
    // Nothing fills the "#NAME#" placeholders of the property line: a line still holding one is
    // left out rather than printed with the marks.
    const QString house = ReplacePlaceholders(DruckIniReadString(section, QStringLiteral("HausAnhang"), QString()));
    // A single mark, as in "House #3", does not match and stays in the line.
    static const QRegularExpression placeholder(QStringLiteral("#[A-Za-z0-9_]+#"));
    heading << (house.contains(placeholder) ? QString() : house.trimmed());
    return heading;
}

// Draws one sheet and returns where the next one continues. The result is greater than first
// whenever text is left, which the loop in PrintPendingAppendix relies on to end.
int DrawAppendixPage(TPrintCanvas& canvas, const TRichText& text, int first, int paperWidth, int paperHeight,
                     const QStringList& heading)
{
    // Text area of 170 x 230 mm below the heading, 2 cm from the left edge.
    const int left = 200;
    // On paper 2100 wide the right edge is min(1900, 2000) = 1900; on very narrow paper the area
    // keeps a width of at least 100.
    const int right = std::min(left + 1700, std::max(left + 100, paperWidth - 100));
    int y = -150;
    const TCanvasFont font = canvas.Font;
    for (int i = 0; i < heading.size(); ++i) {
        if (heading[i].isEmpty())
            continue;
        canvas.Font.Name = font.Name;
        canvas.Font.Height = i == 0 ? 60 : 35;
        canvas.Font.Style = i == 0 ? fsBold : 0;
        canvas.Font.Color = 0;
        canvas.TextOut(left, y, heading[i]);
        // A full heading moves y from -150 to -240, -290 and -340; after the gap the text starts
        // at -370. An empty entry takes no space.
        y -= i == 0 ? 90 : 50;
    }
    canvas.Font = font;
    y -= 30;
    // On paper 2970 high with a full heading this is max(-2670, -2820) = -2670, so the text height
    // decides; on shorter paper the bottom margin of 150 does.
    const int bottom = std::max(y - 2300, -(paperHeight - 150));
    const TBox box{left, y, right, bottom};
    int end = text.Draw(canvas, box, first, -1);
    if (end == first && first < text.Length()) {
        // A line taller than the page: it is cut rather than waiting for a page it never fits.
        const std::vector<int> starts = text.LineStarts(first, right - left);
        // The second line's start ends the forced range, or the text's end when one line is left.
        // Drawing goes directly to DrawRichTextDocument because Draw would again stop at first.
        end = starts.size() > 1 ? starts[1] : text.Length();
        std::unique_ptr<QTextDocument> slice = text.Slice(first, end, right - left);
        DrawRichTextDocument(canvas, box, *slice, first, end);
    }
    return end;
}

void PrintPendingAppendix(TFormStdDruck& preview, IPrintDevice& device)
{
    TRichTextState& state = RichTextState();
    if (state.PendingAppendix.empty())
        return;
    // The queue is emptied before printing, so a failed page change below ends the run without
    // leaving entries for a later call.
    const auto pending = std::move(state.PendingAppendix);
    state.PendingAppendix.clear();
    const QStringList heading = AppendixHeading();
    for (const auto& [text, start] : pending) {
        int position = start;
        bool firstSheet = true;
        // Each queued text gets at least one sheet, and its heading appears on the first one.
        while (position < text.Length() || firstSheet) {
            if (!preview.PreviewNewPrinterPage(device.Canvas()))
                return;
            TPrintCanvas* canvas = device.Canvas();
            position = DrawAppendixPage(*canvas, text, position, preview.PaperWidth, preview.PaperHeight,
                                        firstSheet ? heading : QStringList());
            firstSheet = false;
        }
        state.RichNextPos = position;
    }
}

// Copies the text from position to its end as HTML and as plain text. Slice raises a position of
// -1, as left by a cancelled question, to 0, which copies the whole text. The width of 1000
// affects the layout but not the copied content.
void CopyRichTextToClipboard(const TRichText& text, int position)
{
    std::unique_ptr<QTextDocument> rest = text.Slice(position, -1, 1000);
    auto* data = new QMimeData;
    data->setHtml(rest->toHtml());
    data->setText(rest->toPlainText());
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

} // namespace print
