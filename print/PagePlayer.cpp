/*
 * Replays the recorded lines of a page as drawing calls on a canvas. A line is a ten-character
 * command followed by its arguments, mostly numbers in five-character fields with the text behind
 * them; PlayLine picks the drawing call by the command, and small helpers cut out numbers, boxes,
 * colours and text. Font, pen and brush settings stay on the canvas and the clipping in JobState,
 * so lines depend on those played before them. pcPaintTextProc plays the preview's page and
 * RenderPageImage plays given lines onto an image, both through PlayPageLines.
 */
#include "PagePlayer.h"

#include "FktDruck.h"
#include "ForAll.h"
#include "FramedText.h"
#include "Numbers.h"
#include "PrntCopy.h"
#include "RichTextBox.h"
#include "StdDruck.h"
#include "logger.h"

#include <QFileInfo>
#include <QPainter>
#include <QToolButton>

#include <stdexcept>

namespace print {

namespace {

/// A failure of one line; its text goes to the log.
class ELineError : public std::runtime_error {
public:
    explicit ELineError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Reads decimal text, or hexadecimal behind a "$": "$00FF" gives 255 and "  120" gives 120.
// Hexadecimal goes through an unsigned number so that all 32 bits are accepted; "$FFFFFFFF"
// becomes -1. Empty or other text throws, which ends the line being played.
int ToInt(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int value = t.startsWith(QLatin1Char('$')) ? int(t.mid(1).toUInt(&ok, 16)) : t.toInt(&ok);
    if (!ok)
        throw ELineError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(t));
    return value;
}

/// Field N (1-based) of the rest: five characters at rest column 5 * (N - 1) + 1.
int Field(const QString& rest, int n)
{
    // Field 3 starts at index 10. Beyond the end of the rest, mid gives an empty string, so a
    // missing field throws in ToInt instead of counting as 0.
    return ToInt(rest.mid(5 * (n - 1), 5));
}

TBox BoxOf(const QString& rest)
{
    return TBox{Field(rest, 1), Field(rest, 2), Field(rest, 3), Field(rest, 4)};
}

TColor ColorOf(const QString& text)
{
    return TColor(ToInt(text));
}

// Adds to the style handed in: callers pass 0 to read the letters alone, or the current style to
// extend it. The order of the letters does not matter and other letters are ignored.
int StyleFromLetters(const QString& letters, int style)
{
    if (letters.contains(QLatin1Char('B')))
        style |= fsBold;
    if (letters.contains(QLatin1Char('U')))
        style |= fsUnderline;
    if (letters.contains(QLatin1Char('I')))
        style |= fsItalic;
    if (letters.contains(QLatin1Char('S')))
        style |= fsStrikeOut;
    return style;
}

bool IsFieldCommand(const QString& command)
{
    return command.startsWith(QLatin1String("PaintEdt"));
}

void MarkEditableFields()
{
    // Set again for each field line and each repaint, which changes nothing more once the button
    // is enabled.
    EditableFieldsFlag() = true;
    if (TFormStdDruck* preview = CurrentPreview())
        if (preview->SBtnEditModus)
            preview->SBtnEditModus->setEnabled(true);
}

/// The text a field line shows: the user's text after the last "||", else the text after the
/// ten-character field name.
QString ShownFieldText(const QString& rest)
{
    const QString text = StripTextPrefix(rest, 21);
    const int bar = FindLastDoubleBar(text);
    if (bar > 0)
        return text.mid(bar + 1);
    // The box takes columns 1 to 20 and the field name 21 to 30, so the recorded text starts at
    // 31.
    return StripTextPrefix(rest, 31);
}

void DrawFieldText(TPrintCanvas& canvas, const QString& command, const QString& rest, int horizontal, int vertical)
{
    const TBox box = BoxOf(rest);
    QString text = rest.size() < 21 ? QString() : StripTextPrefix(rest, 21);
    if (IsFieldCommand(command))
        text = ShownFieldText(rest);
    // Of the commands that come here, only PaintEdtMo has "Mo" at index 8 and takes the first
    // base. The parts are added to one format value: for TextRC without clipping, 0x820 + 2 + 4 =
    // 0x826.
    const int base = command.mid(8, 2) == QLatin1String("Mo") ? 0x2810 : 0x820;
    canvas.DrawText(box, text, base + horizontal + vertical + JobState().Clipping);
}

void PlayLine(TPrintCanvas& canvas, const QString& line)
{
    // Names shorter than ten characters are padded in the line, hence the trim; the rest is kept
    // untrimmed, as its columns count.
    const QString command = line.left(10).trimmed();
    const QString rest = line.mid(10);
    TFormStdDruck* preview = CurrentPreview();

    // With a preview present, its UserFont replaces the recorded name.
    if (command == QLatin1String("FontName")) {
        if (preview)
            canvas.Font.Name = preview->UserFont;
        else
            canvas.Font.Name = rest;
    } else if (command == QLatin1String("FontHeight")) {
        // The scale is a percentage: a recorded height of 40 at 90 becomes 36. FntHighAbs sets the
        // height without it.
        canvas.Font.Height = int(environment::Round(double(ToInt(rest)) * PreviewFontScale() / 100.0));
    } else if (command == QLatin1String("FntHighAbs")) {
        canvas.Font.Height = ToInt(rest);
    } else if (command == QLatin1String("FontColor")) {
        canvas.Font.Color = ColorOf(rest);
    } else if (command == QLatin1String("FontStyle")) {
        if (rest.isEmpty())
            canvas.Font.Style = 0;
        else if (rest == QLatin1String("B"))
            canvas.Font.Style = fsBold;
        else
            canvas.Font.Style = StyleFromLetters(rest, 0);
    } else if (command == QLatin1String("AddFntStyl")) {
        canvas.Font.Style = StyleFromLetters(rest, canvas.Font.Style);
    } else if (command == QLatin1String("SubFntStyl")) {
        canvas.Font.Style &= ~StyleFromLetters(rest, 0);
    } else if (command == QLatin1String("PenWidth")) {
        canvas.Pen.Width = ToInt(rest);
    } else if (command == QLatin1String("PenStyle")) {
        // The position in this list is cast to TPenStyle, so both have to keep the same order. An
        // unknown name leaves the pen as it is, while an unknown brush style falls back to solid.
        static const char* const names[] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot", "Clear", "InsideFrame"};
        for (int i = 0; i < 7; ++i)
            if (rest == QLatin1String(names[i]))
                canvas.Pen.Style = TPenStyle(i);
    } else if (command == QLatin1String("PenColor")) {
        canvas.Pen.Color = ColorOf(rest);
    } else if (command == QLatin1String("BrushColor")) {
        canvas.Brush.Color = ColorOf(rest);
    } else if (command == QLatin1String("BrushStyle")) {
        static const struct {
            const char* Name;
            TBrushStyle Style;
        } styles[] = {{"Solid", TBrushStyle::Solid},         {"BDiagonal", TBrushStyle::BDiagonal},
                      {"Cross", TBrushStyle::Cross},         {"FDiagonal", TBrushStyle::FDiagonal},
                      {"DiagCross", TBrushStyle::DiagCross}, {"Horizontal", TBrushStyle::Horizontal},
                      {"Vertical", TBrushStyle::Vertical},   {"Clear", TBrushStyle::Clear}};
        canvas.Brush.Style = TBrushStyle::Solid;
        for (const auto& s : styles)
            if (rest == QLatin1String(s.Name))
                canvas.Brush.Style = s.Style;
    } else if (command == QLatin1String("MoveTo")) {
        canvas.MoveTo(Field(rest, 1), Field(rest, 2));
    } else if (command == QLatin1String("LineTo")) {
        canvas.LineTo(Field(rest, 1), Field(rest, 2));
    } else if (command == QLatin1String("DrawLine")) {
        const TBox b = BoxOf(rest);
        canvas.MoveTo(b.X1, b.Y1);
        canvas.LineTo(b.X2, b.Y2);
    } else if (command == QLatin1String("DrawLineEx")) {
        const TBox b = BoxOf(rest);
        // The width stays on the pen for the lines that follow, unlike in PaintRect.
        canvas.Pen.Width = Field(rest, 5);
        canvas.MoveTo(b.X1, b.Y1);
        canvas.LineTo(b.X2, b.Y2);
    } else if (command == QLatin1String("FillRect")) {
        canvas.FillRect(BoxOf(rest));
    } else if (command == QLatin1String("PaintRect")) {
        const TBox b = BoxOf(rest);
        const int width = Field(rest, 5);
        // Brush and pen width are put back afterwards, so this command leaves no settings behind
        // for later lines. The colour takes nine characters from index 25, right behind the five
        // number fields.
        const TCanvasBrush brush = canvas.Brush;
        canvas.Brush.Color = ColorOf(rest.mid(25, 9));
        canvas.Brush.Style = TBrushStyle::Solid;
        if (width != 0) {
            const int penWidth = canvas.Pen.Width;
            canvas.Pen.Width = width;
            canvas.Rectangle(b);
            canvas.Pen.Width = penWidth;
        } else {
            canvas.FillRect(b);
        }
        canvas.Brush = brush;
    } else if (command == QLatin1String("Rectangle")) {
        const TBox b = BoxOf(rest);
        // Filled with the current brush first, then outlined with the pen in four strokes back to
        // the starting corner; the other order would paint over the outline.
        canvas.FillRect(b);
        canvas.MoveTo(b.X1, b.Y1);
        canvas.LineTo(b.X2, b.Y1);
        canvas.LineTo(b.X2, b.Y2);
        canvas.LineTo(b.X1, b.Y2);
        canvas.LineTo(b.X1, b.Y1);
    } else if (command == QLatin1String("Polygon")) {
        QVector<QPoint> points;
        // Ten characters make a point: 30 give three points, and a shorter remainder is dropped.
        const int count = int(rest.size()) / 10;
        for (int i = 0; i < count; ++i)
            points << QPoint(ToInt(rest.mid(10 * i, 5)), ToInt(rest.mid(10 * i + 5, 5)));
        canvas.Polygon(points);
    } else if (command == QLatin1String("Ellipse")) {
        canvas.Ellipse(BoxOf(rest));
    } else if (command == QLatin1String("RoundRect")) {
        canvas.RoundRect(BoxOf(rest), Field(rest, 5), Field(rest, 6));
    } else if (command == QLatin1String("Clipping")) {
        // An empty rest clears the flags, and an unknown word keeps the previous ones. The value
        // is added to the format of later text lines in DrawFieldText.
        if (rest.isEmpty())
            JobState().Clipping = 0;
        else if (rest == QLatin1String("END_ELLIPSIS"))
            JobState().Clipping = 0xA100;
        else if (rest == QLatin1String("NOCLIP"))
            JobState().Clipping = 0x100;
    } else if (command == QLatin1String("TextOut")) {
        canvas.TextOut(Field(rest, 1), Field(rest, 2), StripTextPrefix(rest, 11));
    } else if (command == QLatin1String("TextLC") || command == QLatin1String("PaintEdtLC")) {
        if (IsFieldCommand(command))
            MarkEditableFields();
        DrawFieldText(canvas, command, rest, 0, 4);
    } else if (command == QLatin1String("TextRC") || command == QLatin1String("PaintEdtRC")) {
        if (IsFieldCommand(command))
            MarkEditableFields();
        DrawFieldText(canvas, command, rest, 2, 4);
    } else if (command == QLatin1String("TextCC") || command == QLatin1String("PaintEdtCC")) {
        if (IsFieldCommand(command))
            MarkEditableFields();
        DrawFieldText(canvas, command, rest, 1, 4);
    } else if (command == QLatin1String("PaintEdtMo")) {
        MarkEditableFields();
        DrawFieldText(canvas, command, rest, 0, 0);
    } else if (command == QLatin1String("MemoText")) {
        DrawMemoText(canvas, rest.mid(20), BoxOf(rest));
    } else if (command == QLatin1String("TextInRect")) {
        const TBox b = BoxOf(rest);
        const QString body = rest.mid(20);
        // Split at the first bar, so further bars belong to the second part; without a bar the
        // second part is empty.
        const qsizetype bar = body.indexOf(QLatin1Char('|'));
        DrawTextInRect(canvas, b.X1, b.Y1, b.X2, b.Y2, bar < 0 ? body : body.left(bar),
                       bar < 0 ? QString() : body.mid(bar + 1));
    } else if (command == QLatin1String("TextOutFrm")) {
        DrawFramedText(canvas, Field(rest, 1), Field(rest, 2), Field(rest, 3), Field(rest, 4), StripTextPrefix(rest, 21));
    } else if (command == QLatin1String("TextOutRot")) {
        DrawRotatedText(Field(rest, 1), Field(rest, 2), Field(rest, 3), Field(rest, 4), StripTextPrefix(rest, 21), canvas);
    } else if (command == QLatin1String("RTFText")) {
        const TBox b = BoxOf(rest);
        DrawRichTextBox(canvas, b.X1, b.Y1, b.X2, b.Y2, rest.mid(20), false);
    } else if (command == QLatin1String("RTFFile")) {
        const TBox b = BoxOf(rest);
        DrawRichTextBox(canvas, b.X1, b.Y1, b.X2, b.Y2, rest.mid(20), true);
    } else if (command == QLatin1String("JPEG")) {
        const TBox b = BoxOf(rest);
        DrawPictureFileInRect(canvas, b, TempFolderFile(rest.mid(20)));
    } else if (command == QLatin1String("Bitmap")) {
        const TBox b = BoxOf(rest);
        QImage image;
        if (!LoadBitmapFile(image, rest.mid(20)))
            throw ELineError(QStringLiteral("Bild ") + rest.mid(20) + QStringLiteral(" kann nicht geladen werden"));
        DrawPictureFitted(canvas, b, image);
    } else if (command == QLatin1String("Metafile")) {
        BoxOf(rest);
        QImage image;
        if (!LoadMetafile(image, rest.mid(20)))
            throw ELineError(QStringLiteral("Metafile ") + rest.mid(20) + QStringLiteral(" kann nicht geladen werden"));
    }
    // Any other command (also "PaintEdtRE", which the field editors show) is skipped.
}

} // namespace

QString StripTextPrefix(const QString& text, int fromColumn)
{
    // Example: from "°°RC#Name#Text" the prefix "°°RC" is set aside, the tag "#Name#" is cut and
    // "°°RCText" comes back.
    QString rest = text.mid(fromColumn - 1);
    QString prefix;
    if (rest.startsWith(AlignPrefix) && rest.size() >= 4) {
        prefix = rest.left(4);
        rest = rest.mid(4);
    }
    if (rest.startsWith(QLatin1Char('#'))) {
        // The search starts behind the opening sign; a "#" without a partner is ordinary text and
        // stays.
        const qsizetype end = rest.indexOf(QLatin1Char('#'), 1);
        if (end > 0)
            rest = rest.mid(end + 1);
    }
    return prefix + rest;
}

void PlayPageLines(TPrintCanvas& canvas, const QStringList& lines)
{
    bool afterRichField = false;
    for (const QString& line : lines) {
        // The text line of a field drawn in the preview carries the preview's pixels.
        RichTextState().FieldCoordinates = afterRichField;
        // Remembered for the next line only: the flag set above comes from the line before, so the
        // line directly behind a PaintEdtRE line is played with it.
        afterRichField = line.startsWith(QLatin1String("PaintEdtRE"));
        try {
            PlayLine(canvas, line);
        } catch (const std::exception& e) {
            environment::Log().Write(1, environment::lkError,
                                     QStringLiteral("ERROR pcPaintTextProc-> cCommand:") + line.left(10).trimmed()
                                         + QLatin1Char(':') + QString::fromStdString(e.what()));
        }
    }
    // Reset for drawing outside this loop, as the last line may have left it set.
    RichTextState().FieldCoordinates = false;
}

void pcPaintTextProc(TPrintCanvas& canvas)
{
    // While the pages are laid out again, the preview goes on showing those before.
    TDataModulePrntCopy* module = ShownPrntCopy();
    TFormStdDruck* preview = CurrentPreview();
    if (!module || !preview)
        return;
    // Loads only when the module holds another page, so repaints of the same page reuse its lines.
    if (module->CurrentSeite() != preview->CurrentPage) {
        QString unused;
        PrntCopyLoadPage(preview->CurrentPage, false, unused);
    }
    PlayPageLines(canvas, module->PageList);
}

QImage RenderPageImage(const QStringList& lines, int paperWidth, int paperHeight, int dotsPerInch,
                       const QString& userFont, TColor textColor)
{
    // Lines count in tenths of a millimetre and an inch has 254 of them: at 300 dots per inch,
    // paper of 2100 by 2970 becomes 2480 by 3508 pixels.
    const double scale = dotsPerInch / 254.0;
    QImage image(int(std::lround(paperWidth * scale)), int(std::lround(paperHeight * scale)), QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(std::lround(dotsPerInch / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dotsPerInch / 0.0254)));
    QPainter painter(&image);
    TPainterCanvas canvas(&painter, scale, QPointF(0, 0), TCanvasKind::Other);
    // Starting values for lines that come before the first setting of their own. They are not
    // fixed: a FontName line, for one, replaces the font.
    canvas.Font.Name = userFont;
    canvas.Font.Height = 40;
    canvas.Font.Color = textColor;
    canvas.Brush.Style = TBrushStyle::Clear;
    PlayPageLines(canvas, lines);
    painter.end();
    return image;
}

} // namespace print
