/*
 * Draws texts, barcodes, pictures and the form-field table onto a print canvas, sets the printer's
 * paper, and copies and opens documents and programs. Canvas boxes have y growing upward, so the
 * top edge Y1 is the larger value, while the field table counts y downward and is negated on
 * drawing. Shared state lives in two function-local statics, the form-field table and the
 * pluggable rich-text renderer, and in the current preview, which receives the paper size. A form
 * file goes through OpenFormFile, which copies it into the temporary folder and passes the copy to
 * OpenDocument and so to ShellExecuteWithMessage.
 */
#include "FktDruck.h"
#include "FileWriting.h"

#include "RichTextBox.h"

#include "ForAll.h"
#include "FramedText.h"
#include "I18NDV.h"
#include "PrintDevice.h"
#include "PrintEngine.h"
#include "StdDruck.h"
#include "ToolsQNUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace print {

namespace {

TRichTextRenderer& RichTextRenderer()
{
    // Built on first use, so a renderer may be registered even during the static initialization of
    // another source file.
    static TRichTextRenderer renderer;
    return renderer;
}

/// Code 39 patterns of nine elements (1 = wide): bar, space, bar, ... .
const struct {
    char Char;
    const char* Pattern;
} Code39[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"},
};
// Start and stop share one pattern of nine elements with the gap already appended, hence ten
// digits here against nine in the table.
const char* const Code39StartStop = "0100101000";

// Only the listed characters match: lower-case letters and "*" are not in the table and come out
// as "-". The text therefore cannot produce a start or stop pattern of its own.
QString CharPattern(QChar c)
{
    const char16_t u = c.unicode();
    for (const auto& entry : Code39)
        if (u == char16_t(entry.Char))
            return QString::fromLatin1(entry.Pattern);
    return QStringLiteral("010000101"); // "-"
}

/// Continuous and small-format forms with their own paper lengths.
const struct {
    int Length;
    const char* Name;
} FormLengths[] = {
    {3048, "Endlos 12 Zoll"}, {1524, "Endlos 6 Zoll"},    {1016, "Endlos 4 Zoll"},
    {1016, "Etikett 4 Zoll"}, {1015, "Etikett klein"},    {1060, "Karteikarte"},
    {3048, "Rechnung 12 Zoll"}, {1524, "Lieferschein 6 Zoll"}, {1016, "Quittung"},
    {1015, "Adressetikett"},  {1060, "Messkarte"},
};

} // namespace

void DrawTextInRect(TPrintCanvas& canvas, int x1, int y1, int x2, int y2, const QString& text, const QString& code)
{
    // Each flag is added at most once, so the additions below act like a bitwise or. Left and top
    // have no flag of their own: a missing or other letter in either place selects them.
    int format = DT_SINGLELINE | DT_NOPREFIX;
    const QString c = code.toUpper();
    if (c.startsWith(QLatin1Char('C')))
        format += DT_CENTER;
    else if (c.startsWith(QLatin1Char('R')))
        format += DT_RIGHT;
    if (c.size() > 1 && c.at(1) == QLatin1Char('B'))
        format += DT_BOTTOM;
    else if (c.size() > 1 && c.at(1) == QLatin1Char('C'))
        format += DT_VCENTER;
    format += DT_NOCLIP + DT_END_ELLIPSIS + DT_EDITCONTROL;
    canvas.DrawText(TBox{x1, y1, x2, y2}, text, format);
}

void DrawMemoText(TPrintCanvas& canvas, const QString& text, const TBox& box)
{
    canvas.DrawText(box, text, DT_END_ELLIPSIS | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
}

void DrawTextBlockIfFits(TPrintCanvas& canvas, const QString& text, const TBox& box)
{
    // On the printer side the text is measured first. With Y1 = -100 and Y2 = -180 there are 80
    // units, so a text needing 90 is left out completely instead of being cut.
    if (canvas.Kind() != TCanvasKind::Screen) {
        const int needed = canvas.DrawText(box, text, DT_NOPREFIX | DT_CALCRECT | DT_NOCLIP | DT_WORDBREAK);
        if (box.Y1 - box.Y2 < needed)
            return;
    }
    canvas.DrawText(box, text, DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK);
}

// The result has 10 x (n + 2) digits for n characters. As every character takes an even number of
// elements, each one starts on an odd position again, which DrawCode39Barcode relies on to tell
// bars from spaces.
QString Code39Pattern(const QString& text)
{
    QString pattern = QLatin1String(Code39StartStop);
    for (const QChar c : text)
        pattern += CharPattern(c) + QLatin1Char('0');
    return pattern + QLatin1String(Code39StartStop);
}

void DrawCode39Barcode(TPrintCanvas& canvas, int x, int y1, const QString& text, int y2)
{
    // Every pattern has three wide and, with its gap, seven narrow elements, so a character takes
    // 3 x 6 + 7 x 2 = 32 units. The text "A" with start and stop is 96 units wide, the last 2 of
    // them blank.
    constexpr int narrow = 2;
    constexpr int wide = 6;
    const TCanvasPen pen = canvas.Pen;
    const TCanvasBrush brush = canvas.Brush;
    canvas.Pen.Color = 0;
    canvas.Pen.Width = 0;
    canvas.Brush.Color = 0;
    canvas.Brush.Style = TBrushStyle::Solid;
    const QString pattern = Code39Pattern(text);
    // Counting from 1, odd elements are bars and are filled; even elements are spaces and only
    // move x on.
    for (int j = 1; j <= pattern.size(); ++j) {
        const int width = pattern.at(j - 1) == QLatin1Char('1') ? wide : narrow;
        if (j % 2 == 1)
            canvas.Rectangle(TBox{x, y1, x + width, y2});
        x += width;
    }
    canvas.Pen = pen;
    canvas.Brush = brush;
}

void DrawBitmapStretched(TPrintCanvas& canvas, const TBox& box, const QImage& image)
{
    if (canvas.StretchDraw(box, image))
        return;
    canvas.Rectangle(box);
    // The font height is changed just for the replacement text and put back, so the caller's
    // following texts keep their size.
    const int height = canvas.Font.Height;
    canvas.Font.Height = 35;
    DrawTextInRect(canvas, box.X1, box.Y1, box.X2, box.Y2, DVString(109), QStringLiteral("CC"));
    canvas.Font.Height = height;
}

// The smaller of the two scales decides, so neither side exceeds the box. A 100 x 100 picture in
// the box (0, 0, 200, -100) gets scale 1 and lands at (50, 0, 150, -100). Corners given in swapped
// order are accepted, and the computed box runs from top left to bottom right.
TBox FittedPictureBox(const TBox& box, const QImage& image)
{
    const double width = std::abs(box.X2 - box.X1);
    const double height = std::abs(box.Y1 - box.Y2);
    // An empty picture or a box without area returns the box as given; this also keeps the
    // divisions below away from zero.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0 || width <= 0 || height <= 0)
        return box;
    const double scale = std::min(width / image.width(), height / image.height());
    const int w = int(std::lround(image.width() * scale));
    const int h = int(std::lround(image.height() * scale));
    const int x = std::min(box.X1, box.X2) + int(std::lround((width - w) / 2.0));
    const int y = std::max(box.Y1, box.Y2) - int(std::lround((height - h) / 2.0));
    return TBox{x, y, x + w, y - h};
}

void DrawPictureFitted(TPrintCanvas& canvas, const TBox& box, const QImage& image)
{
    DrawBitmapStretched(canvas, image.isNull() ? box : FittedPictureBox(box, image), image);
}

// The alignment travels inside the text, as AlignPrefix followed by two letters; the CC and RC
// variants differ only in these letters.
void FramedTextLC(TPrintCanvas& canvas, int x, int y, int x2, int y2, const QString& text)
{
    DrawFramedText(canvas, x, y, x2, y2, AlignPrefix + QStringLiteral("LC") + text);
}

void FramedTextCC(TPrintCanvas& canvas, int x, int y, int x2, int y2, const QString& text)
{
    DrawFramedText(canvas, x, y, x2, y2, AlignPrefix + QStringLiteral("CC") + text);
}

void FramedTextRC(TPrintCanvas& canvas, int x, int y, int x2, int y2, const QString& text)
{
    DrawFramedText(canvas, x, y, x2, y2, AlignPrefix + QStringLiteral("RC") + text);
}

// One table for the whole program, handed out by reference: what a caller writes into it is what
// the next DrawFormFields draws.
std::array<TEditInfo, FormFieldCount>& FormFieldTable()
{
    static std::array<TEditInfo, FormFieldCount> table;
    return table;
}

// The index counts from 1, and one outside 1..250 draws nothing. The caller sets the font
// beforehand.
void DrawFormField(TPrintCanvas& canvas, int index, const QString& code)
{
    if (index < 1 || index > FormFieldCount)
        return;
    const TEditInfo& info = FormFieldTable()[index - 1];
    DrawTextInRect(canvas, info.X1, -info.Y1, info.X2, -info.Y2, info.Text, code);
}

void DrawFormFields(TPrintCanvas& canvas)
{
    for (int i = 1; i <= FormFieldCount; ++i) {
        const TEditInfo& info = FormFieldTable()[i - 1];
        if (info.Name.isEmpty())
            continue;
        // A hint holding a backslash anywhere starts with the two alignment letters, as in "RC\";
        // other hints mean left and vertically centred.
        const QString code = info.Hint.contains(QLatin1Char('\\')) ? info.Hint.left(2) : QStringLiteral("LC");
        // Text takes 80 % of the field height: Y1 = 100 and Y2 = 150 give -40. The negative sign
        // follows the Windows convention for character height without internal leading.
        canvas.Font.Height = -((info.Y2 - info.Y1) * 8 / 10);
        DrawFormField(canvas, i, code);
    }
}

// An empty function brings DrawRichTextBox back to the built-in RenderRichTextBox.
void SetRichTextRenderer(TRichTextRenderer renderer)
{
    RichTextRenderer() = std::move(renderer);
}

void DrawRichTextBox(TPrintCanvas& canvas, int x1, int y1, int x2, int y2, const QString& text, bool isFile)
{
    if (RichTextRenderer())
        RichTextRenderer()(canvas, TBox{x1, y1, x2, y2}, text, isFile);
    else
        RenderRichTextBox(canvas, TBox{x1, y1, x2, y2}, text, isFile);
}

void SelectPrinterByIndex(int index)
{
    IPrintDevice& device = PrintDevice();
    if (!device.Printers().isEmpty())
        device.SetPrinterIndex(index);
}

// Length comes before width in the parameters. The preview takes the size even when no printer is
// installed, so its page can still be laid out; the paper bin comes from the preview if there is
// one.
void SetPrinterPaper(int paperSize, int length, int width)
{
    TPaperSettings paper;
    if (TFormStdDruck* preview = CurrentPreview()) {
        preview->PaperWidth = width;
        preview->PaperHeight = length;
        paper.Bin = preview->Bin;
    }
    paper.PaperType = paperSize;
    paper.Width = width;
    paper.Height = length;
    if (!PrintDevice().Printers().isEmpty())
        PrintDevice().ApplyPaper(paper);
}

void SetPrinterPaperA4()
{
    SetPrinterPaper(9, 2970, 2100);
}

int PaperLengthForForm(const QString& sectionName)
{
    // Skips the nine characters of "Formular ", so "Formular Endlos 6 Zoll" is looked up as
    // "Endlos 6 Zoll" and gives 1524. The comparison is exact, including case.
    const QString form = sectionName.mid(9);
    for (const auto& entry : FormLengths)
        if (form == QLatin1String(entry.Name))
            return entry.Length;
    return form.contains(QLatin1String("endlos")) ? 3048 : 2970;
}

QString ReplacePlaceholders(const QString& text)
{
    return text;
}

bool CopyFileWithEndMarker(const QString& source, const QString& destination, bool replace)
{
    QFile in(source);
    if (!in.exists()) {
        ShowWarningText(QStringLiteral("Datei ") + source + QStringLiteral(" nicht vorhanden!"));
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = false;
    QString error;
    if (in.open(QIODevice::ReadOnly)) {
        // Bytes pass through unchanged: Latin-1 maps every byte to one character and back.
        QString text = QString::fromLatin1(in.readAll()) + QStringLiteral("#E#N#D#E#");
        if (replace)
            text = ReplacePlaceholders(text);
        // The marker was appended above, so the search always finds one. A file with its own
        // marker is cut at the first: "abc#E#N#D#E#xyz" is copied as "abc"; a file without one is
        // copied whole.
        text = text.left(text.indexOf(QLatin1String("#E#N#D#E#")));
        // The copy takes the name only when written whole; a failure keeps the former copy and says why.
        ok = environment::WriteWholeFile(destination, text.toLatin1(), &error);
    } else {
        error = QStringLiteral("Die Datei \"%1\" konnte nicht gelesen werden: %2").arg(QDir::toNativeSeparators(source), in.errorString());
    }
    // Restored before the warning, so the message box does not appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        ShowWarningText(error);
    return ok;
}

// A bare name such as "Brief" becomes "Formular/Brief.RTF" below the program folder; a name
// containing "/" keeps its own folder. The folder settings are joined without a separator and must
// end with one.
bool OpenFormFile(const QString& fileName)
{
    QString name = fileName;
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".RTF");
    QString folder = QFileInfo(name).path();
    if (!name.contains(QLatin1Char('/'))) {
        folder = EngineSettings().ProgramFolder + QStringLiteral("Formular");
        name = folder + QLatin1Char('/') + name;
    }
    if (!QFileInfo::exists(name)) {
        ShowWarningText(QStringLiteral("Die Datei '") + name + QStringLiteral("' ist nicht vorhanden!"));
        return false;
    }
    const QString ext = QFileInfo(name).suffix().toUpper();
    // The desktop gets this copy, so editing it leaves the form itself unchanged. Only the file
    // name is kept: forms of the same name from different folders share one copy, and the later
    // one replaces the earlier.
    const QString copy = EngineSettings().TempFolder + QFileInfo(name).fileName();
    // A copy that could not be made is said; an older copy of that name is not opened in its place.
    if (!CopyFileWithEndMarker(name, copy, ext == QLatin1String("RTF") || ext == QLatin1String("TXT")))
        return false;
    return OpenDocument(copy, EngineSettings().TempFolder);
}

bool ShellExecuteWithMessage(const QString& verb, const QString& file, const QString& parameters,
                             const QString& directory)
{
    if (QFileInfo::exists(file) && environment::ShellExecuteChecked(verb, file, parameters, directory))
        return true;
    // The reasons by the system's error codes: here only "file not found" (2) can be told apart.
    const int code = QFileInfo::exists(file) ? 31 : 2;
    // The position in this list selects the text: code 2 stands at index 1 and gives text 112.
    // Code 31 is not listed, so it keeps the general text 127 with the number. The order must stay
    // in step with texts 111 to 126.
    static const int codes[] = {0, 2, 3, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 19, 20, 21};
    QString reason = DVString(127) + QLatin1Char(' ') + QString::number(code);
    for (int i = 0; i < 16; ++i)
        if (codes[i] == code)
            reason = DVString(111 + i);
    const int verbText = verb.compare(QLatin1String("PRINT"), Qt::CaseInsensitive) == 0 ? 15 : 128;
    ShowWarningText(DVStringFmt(129, DVString(verbText)) + QStringLiteral("\n\r") + reason);
    return false;
}

bool OpenDocument(const QString& file, const QString& directory)
{
    return ShellExecuteWithMessage(QStringLiteral("open"), file, QString(), directory);
}

bool RunProgram(const QString& file, const QString& parameters, int showMode, bool wait)
{
    Q_UNUSED(showMode);
    QProcess process;
    process.setProgram(file);
    process.setArguments(QProcess::splitCommand(parameters));
    process.setWorkingDirectory(QFileInfo(file).absolutePath());
    // A detached program outlives the local QProcess, whose destructor would kill a child still
    // running.
    if (!wait)
        return process.startDetached();
    process.start();
    if (!process.waitForStarted())
        return false;
    // Waits without a time limit and blocks the calling thread. The exit code is not looked at, so
    // true says only that the program started.
    process.waitForFinished(-1);
    return true;
}

} // namespace print
