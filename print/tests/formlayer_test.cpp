// The form drawn under the preview's pages and its editor.

#include "PrintTestSupport.h"

#include "FileSizeLimit.h"
#include "FormLayer.h"
#include "IniFile.h"

#include <QAction>
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QToolButton>

#include <sys/stat.h>

using namespace print;
using printtest::TPrintTest;

namespace {

// Checks how a form, a list of commands with cells separated by bars, is parsed, drawn, edited and
// saved. Most script tests run a TFormLayer directly on a TRecordingCanvas, which notes drawing
// calls as text lines to compare. The FormLayerTest cases need files or settings: they go through
// Load and Save, or load a form into the preview and work its editor there. Form coordinates count
// y downwards as positive, while the canvas expects it negative, so the recorded y values carry
// the opposite sign.
TFormLine Line(const QString& text)
{
    return FormLineFromText(text);
}

// Replaces only the lines of the layer. Canvas settings made beforehand stay in force, which the
// test for rotated text uses for its font height, and the result would include anything the canvas
// had already recorded, so the callers pass a new canvas.
QStringList RunScript(TFormLayer& layer, const QStringList& lines, TRecordingCanvas& canvas)
{
    layer.Lines.clear();
    for (const QString& line : lines)
        layer.Lines << Line(line);
    layer.RunFormScript(canvas);
    return canvas.Lines;
}

class FormLayerTest : public TPrintTest {
protected:
    QString WriteForm(const QStringList& lines)
    {
        const QString file = Folder() + QStringLiteral("Formular.frm");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The local file object is closed when the method returns, so the content is on disk
        // before a caller loads the form.
        f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return file;
    }
    static QStringList FileLines(const QString& file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the one behind the last line break; an empty line within the
        // file would vanish as well.
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

} // namespace

TEST(FormLine, TextAndBackKeepsBarsInTheText)
{
    // Only the first five bars separate cells, so the sixth cell keeps the rest, including its own
    // bar.
    const TFormLine line = FormLineFromText(QStringLiteral("TextOut|10|20|30|40|a|b"));
    EXPECT_EQ(line.Befehl, QStringLiteral("TextOut"));
    EXPECT_EQ(line.IntX(), 10);
    EXPECT_EQ(line.IntY2(), 40);
    EXPECT_EQ(line.Text, QStringLiteral("a|b"));
    EXPECT_EQ(FormLineToText(line), QStringLiteral("TextOut|10|20|30|40|a|b"));
    // A line with fewer parts: the last one takes the rest, the others stay empty.
    const TFormLine shortLine = FormLineFromText(QStringLiteral("Line|5"));
    EXPECT_EQ(shortLine.X, QStringLiteral("5"));
    EXPECT_TRUE(shortLine.Y.isEmpty());
    EXPECT_TRUE(shortLine.Text.isEmpty());
}

TEST(FormScript, CommandsDrawAtTheirCanvasPoints)
{
    TFormLayer layer;
    TRecordingCanvas canvas;
    // Seven commands give six records: MoveTo only sets the start point, and LineTo then records
    // the line from (50, 60) to (70, 80).
    const QStringList lines = RunScript(layer,
                                  {QStringLiteral("Line|100|200|300|400|"), QStringLiteral("Rectangle|10|20|30|40|"),
                                   QStringLiteral("RoundRect|10|20|30|40|"), QStringLiteral("Ellipse|1|2|3|4|"),
                                   QStringLiteral("MoveTo|50|60|0|0|"), QStringLiteral("LineTo|70|80|0|0|"),
                                   QStringLiteral("TextOut|100|100|0|0|Kunde")},
                                  canvas);
    EXPECT_EQ(lines.at(0), QStringLiteral("Line 100 -200 300 -400 w0"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Rectangle 10 -20 30 -40"));
    EXPECT_EQ(lines.at(2), QStringLiteral("RoundRect 10 -20 30 -40 50 50"));
    EXPECT_EQ(lines.at(3), QStringLiteral("Ellipse 1 -2 3 -4"));
    EXPECT_EQ(lines.at(4), QStringLiteral("Line 50 -60 70 -80 w0"));
    // Only the point and the text are compared; what the canvas notes between them is left open.
    EXPECT_TRUE(lines.at(5).startsWith(QStringLiteral("TextOut 100 -100 ")));
    EXPECT_TRUE(lines.at(5).endsWith(QStringLiteral("\"Kunde\"")));
}

TEST(FormScript, AddOffsetMovesTheLaterLinesRightAndDown)
{
    TFormLayer layer;
    TRecordingCanvas canvas;
    const QStringList lines = RunScript(layer,
                                  {QStringLiteral("Line|0|0|10|10|"), QStringLiteral("AddOffset|100|200|0|0|"),
                                   QStringLiteral("Line|0|0|10|10|")},
                                  canvas);
    // The offset command draws nothing itself. It shifts the second line by (100, 200): x from 0
    // and 10 to 100 and 110, y from 0 and 10 to -200 and -210.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QStringLiteral("Line 0 0 10 -10 w0"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Line 100 -200 110 -210 w0"));
}

TEST(FormScript, TwoSubPagesDrawTheFormTwiceTheSecondLower)
{
    TFormLayer layer;
    layer.Lines << Line(QStringLiteral("Rectangle|0|0|100|100|"));
    TRecordingCanvas canvas;
    // The second pass draws the same form 1485 lower, half of a 2970 page: the top goes from 0 to
    // -1485 and the bottom from -100 to -1585.
    layer.PaintPasses(canvas, 2, 1485);
    EXPECT_EQ(canvas.Lines, (QStringList{QStringLiteral("Rectangle 0 0 100 -100"), QStringLiteral("Rectangle 0 -1485 100 -1585")}));
    // The shift of the second pass must not stay behind in the layer, or the next painting would
    // start from it.
    EXPECT_EQ(layer.Offset, QPoint(0, 0));
}

TEST(FormScript, PenBrushAndFontCommandsChangeTheCanvas)
{
    struct TCase {
        const char* Line;
        std::function<bool(const TPrintCanvas&)> Check;
    } cases[] = {
        {"BrushStyle|0|0|0|0|Horizontal", [](const TPrintCanvas& c) { return c.Brush.Style == TBrushStyle::Solid; }},
        {"BrushStyle|0|0|0|0|Clear", [](const TPrintCanvas& c) { return c.Brush.Style == TBrushStyle::Clear; }},
        {"PenColor|255|0|0|0|", [](const TPrintCanvas& c) { return c.Pen.Color == 255; }},
        {"PenWidth|3|0|0|0|", [](const TPrintCanvas& c) { return c.Pen.Width == 3; }},
        {"BrushColor|65280|0|0|0|", [](const TPrintCanvas& c) { return c.Brush.Color == 65280; }},
        {"FontColor|16711680|0|0|0|", [](const TPrintCanvas& c) { return c.Font.Color == 16711680; }},
        {"FontName|0|0|0|0|Courier New", [](const TPrintCanvas& c) { return c.Font.Name == QLatin1String("Courier New"); }},
        // Font factor 150: Round(40 * 150 / 100) = 60.
        {"FontSize|40|0|0|0|", [](const TPrintCanvas& c) { return c.Font.Height == 60; }},
        {"FontStyle|0|0|0|0|Bold", [](const TPrintCanvas& c) { return c.Font.Style == (fsItalic | fsBold); }},
        {"FontStyle|0|0|0|0|Normal", [](const TPrintCanvas& c) { return c.Font.Style == 0; }},
    };
    for (const TCase& test : cases) {
        TFormLayer layer;
        layer.FontFactor = 150;
        TRecordingCanvas canvas;
        // The canvas starts with values that differ from the expected ones where it matters: a
        // solid brush for "Clear", and italics to show that "Bold" is added to the style while
        // "Normal" removes it entirely.
        canvas.Brush.Style = TBrushStyle::Solid;
        canvas.Font.Style = fsItalic;
        layer.Lines << Line(QLatin1String(test.Line));
        // The return value is the number of unknown commands, so 0 means the command was
        // recognised.
        EXPECT_EQ(layer.RunFormScript(canvas), 0) << test.Line;
        EXPECT_TRUE(test.Check(canvas)) << test.Line;
    }
}

TEST(FormScript, UnknownAndWrongCaseCommandsAreCountedNotDrawn)
{
    TFormLayer layer;
    TRecordingCanvas canvas;
    layer.Lines << Line(QStringLiteral("rectangle|0|0|10|10|")) << Line(QStringLiteral("Kreis|0|0|10|10|"))
                << Line(QStringLiteral("FloodFill|0|0|0|0|")) << Line(QStringLiteral("EditDef|0|0|0|0|"))
                << Line(QStringLiteral("Rectangle|0|0|10|10|"));
    // Counted are "rectangle", since case matters, and "Kreis". FloodFill and EditDef are
    // recognised but record nothing here, so they appear neither in the count nor on the canvas.
    EXPECT_EQ(layer.RunFormScript(canvas), 2);
    EXPECT_EQ(canvas.Lines, QStringList{QStringLiteral("Rectangle 0 0 10 -10")});
}

TEST(FormScript, RotatedTextSitsInTheMiddleOfItsBox)
{
    TFormLayer layer;
    TRecordingCanvas canvas;
    // Half of this height, 20, is what moves the text sideways from the middle of the box; the 50
    // in the sums below is half of the box width 200 - 100.
    canvas.Font.Height = 40;
    const QStringList lines = RunScript(layer,
                                  {QStringLiteral("TextOutV90|100|100|200|500|hoch"),
                                   QStringLiteral("TextOutV270|100|100|200|500|runter"),
                                   QStringLiteral("TextOutV90|100|100|200|500|")},
                                  canvas);
    // The third command has an empty text and records nothing.
    ASSERT_EQ(lines.size(), 2);
    // 90: x = 100 + 50 + 20, y = -100 - 5; 270: x = 100 + 50 - 20, y = -500 + 5.
    EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("TextRot 170 -105 90 "))) << lines.at(0).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("TextRot 130 -495 270 "))) << lines.at(1).toStdString();
}

TEST_F(FormLayerTest, LogoPicturesFollowTheNoLogoSetting)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The form line names the picture without a folder; it is found in Temp.
    ASSERT_TRUE(picture.save(Folder() + QStringLiteral("Temp/logo1.bmp"), "BMP"));
    TFormLayer layer;
    layer.Lines << Line(QStringLiteral("Bitmap|0|0|100|100|logo1.bmp"));
    // The order counts. The first case writes no setting, and the ini file written by a later case
    // would stay in force for it. Without a setting the logo is left out, just as with "J".
    struct TCase {
        const char* Setting;
        int Images;
    } cases[] = {{nullptr, 0}, {"J", 0}, {"N", 1}};
    for (const TCase& test : cases) {
        if (test.Setting)
            WriteDruckIni(QStringLiteral("[Sondereinstellungen]\nxsNoLogo=") + QLatin1String(test.Setting) + QLatin1Char('\n'));
        TRecordingCanvas canvas;
        layer.RunFormScript(canvas);
        EXPECT_EQ(canvas.LinesStartingWith(QStringLiteral("Image")).size(), test.Images) << (test.Setting ? test.Setting : "-");
    }
    // A missing picture is skipped.
    layer.Lines = {Line(QStringLiteral("Bitmap|0|0|100|100|fehlt.bmp"))};
    TRecordingCanvas canvas;
    EXPECT_EQ(layer.RunFormScript(canvas), 0);
    EXPECT_TRUE(canvas.Lines.isEmpty());
}

TEST(FormScript, EditorRectanglesSkipLinesWithoutFourNumbers)
{
    TFormLayer layer;
    // SetOffset has only two numbers and gets no rectangle of its own, yet it still takes effect:
    // the line from (0, 0) to (10, 10) is framed from (100, -50) to (110, -60).
    layer.Lines << Line(QStringLiteral("SetOffset|100|50|||")) << Line(QStringLiteral("Line|0|0|10|10|"))
                << Line(QStringLiteral("TextOut|5|5|||x"));
    TRecordingCanvas canvas;
    layer.PaintFormRects(canvas);
    EXPECT_EQ(canvas.Lines, QStringList{QStringLiteral("Rectangle 100 -50 110 -60")});
}

TEST_F(FormLayerTest, ThePreviewDrawsTheLoadedFormUnderThePageAndInPrint)
{
    const QString form = WriteForm({QStringLiteral("Rectangle|10|10|200|100|"), QStringLiteral("Unbekannt|0|0|0|0|")});
    // The answer the print dialog gives to both print calls below: page 1 only.
    Device.Answer.FromPage = 1;
    Device.Answer.ToPage = 1;
    QString caption;
    RecordPreviewJob({[] { PrntCopyTextOut(100, -300, QStringLiteral("Text")); }}, false, [&](TFormStdDruck& preview) {
        preview.PreviewLoadForm(form);
        preview.PageCount = 1;
        ASSERT_TRUE(preview.FormLayer().Loaded());
        preview.resize(700, 500);
        preview.show();
        QApplication::processEvents();
        // Grabbing the widget forces it to paint. The form script runs during painting, so the
        // count of unknown commands is in the window title only afterwards.
        preview.findChild<QWidget*>(QStringLiteral("PaintBox1"))->grab();
        caption = preview.windowTitle();
        preview.DruckerAusgabe();
        // With the background button off, the second print must leave the form out, so the two
        // recorded pages differ just in that.
        preview.SBtnHintergrund->setChecked(false);
        preview.DruckerAusgabe();
    });
    EXPECT_EQ(caption, QStringLiteral("Druckvorschau: 1 unbekannte Formularbefehle"));
    const auto pages = Device.AllPages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0]->LinesStartingWith(QStringLiteral("Rectangle 10 -10 200 -100")).size(), 1);
    EXPECT_EQ(pages[1]->LinesStartingWith(QStringLiteral("Rectangle")).size(), 0) << "form layer off";
}

TEST_F(FormLayerTest, TheFormEditorChangesAndSavesTheFormLineByLine)
{
    const QString form = WriteForm({QStringLiteral("Line|0|0|10|10|"), QStringLiteral("TextOut|5|5|0|0|Titel")});
    // Written before the job starts, since the menu item for editing the form is offered only with
    // this setting.
    WriteDruckIni(QStringLiteral("[Druckvorschau]\nEditForm=1\n"));
    RecordPreviewJob({[] {}}, false, [&](TFormStdDruck& preview) {
        preview.PreviewLoadForm(form);
        preview.resize(800, 600);
        preview.show();
        QApplication::processEvents();
        auto* editItem = preview.findChild<QAction*>(QStringLiteral("MPEditForm"));
        ASSERT_TRUE(editItem && editItem->isVisible());
        editItem->trigger();
        auto* panel = preview.findChild<QWidget*>(QStringLiteral("PanelFormEdit"));
        auto* grid = preview.findChild<QTableWidget*>(QStringLiteral("DBGridFormular"));
        ASSERT_TRUE(panel && grid);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_FALSE(preview.ScrollBox1->isVisible()) << "full height";
        ASSERT_EQ(grid->rowCount(), 2);
        // The columns follow the cells of a form line: 0 is the command, 1 to 4 are the
        // coordinates and 5 is the text.
        EXPECT_EQ(grid->item(1, 5)->text(), QStringLiteral("Titel"));

        // A typed cell is stored at once.
        grid->item(0, 3)->setText(QStringLiteral("99"));
        EXPECT_EQ(FileLines(form).at(0), QStringLiteral("Line|0|0|99|10|"));

        // Copy the first line to the store, append it at the end, delete the second line.
        grid->setCurrentCell(0, 0);
        preview.findChild<QToolButton*>(QStringLiteral("SBtnZlAblCopy"))->click();
        EXPECT_EQ(preview.findChild<QPlainTextEdit*>(QStringLiteral("MemoZeilenAblage"))->toPlainText(),
                  QStringLiteral("Line|0|0|99|10|"));
        // Copying moves on to the next row, so repeated clicks collect consecutive lines.
        EXPECT_EQ(grid->currentRow(), 1);
        preview.findChild<QToolButton*>(QStringLiteral("SBtnZlAblAppend"))->click();
        // After appending, the rows are Line, TextOut, Line. Removing row 1 takes out the TextOut
        // and leaves two equal lines, which the file must show straight away.
        grid->setCurrentCell(1, 0);
        preview.findChild<QToolButton*>(QStringLiteral("SBtnZlDelete"))->click();
        EXPECT_EQ(FileLines(form), (QStringList{QStringLiteral("Line|0|0|99|10|"), QStringLiteral("Line|0|0|99|10|")}));

        // An empty store is refused with a message.
        preview.findChild<QToolButton*>(QStringLiteral("SBtnZlAblClear"))->click();
        // Counting from the present number of messages makes sure that the one checked comes from
        // this paste and not from an earlier step.
        const qsizetype before = Dialogs.Requests.size();
        preview.findChild<QToolButton*>(QStringLiteral("SBtnZlAblPaste"))->click();
        ASSERT_EQ(Dialogs.Requests.size(), before + 1);
        EXPECT_EQ(Dialogs.Requests.last().Msg, QStringLiteral("Keine Formularzeile in der Zwischenablage vorhanden!"));
        EXPECT_EQ(grid->rowCount(), 2);

        preview.findChild<QToolButton*>(QStringLiteral("SBtnZlAppend"))->click();
        EXPECT_EQ(grid->rowCount(), 3);
        QApplication::processEvents();
        // A picture of the editor is written only when the variable names a folder; the checks do
        // not depend on it.
        if (!qEnvironmentVariable("VR_PRINT_SHOTS").isEmpty())
            preview.grab().save(qEnvironmentVariable("VR_PRINT_SHOTS") + QStringLiteral("/formeditor.png"));
        preview.findChild<QToolButton*>(QStringLiteral("SBtnFormEditClose"))->click();
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(preview.ScrollBox1->isVisible());
    });
}

TEST_F(FormLayerTest, EditingTheFormWithoutAFormWarns)
{
    WriteDruckIni(QStringLiteral("[Druckvorschau]\nEditForm=1\n"));
    RecordPreviewJob({[] {}}, false, [&](TFormStdDruck& preview) {
        preview.findChild<QAction*>(QStringLiteral("MPEditForm"))->trigger();
        EXPECT_FALSE(preview.findChild<QWidget*>(QStringLiteral("PanelFormEdit"))->isVisible());
    });
    ASSERT_FALSE(Dialogs.Requests.isEmpty());
    EXPECT_EQ(Dialogs.Requests.last().Msg, DVString(95));
}

TEST_F(FormLayerTest, AFormSaveCutShortByAFullDiskLeavesTheFormerForm)
{
    QStringList lines;
    // Each line takes more than 36 bytes, so the form has over 72000 bytes and cannot fit into the
    // 12288 allowed below.
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("TextOut|%1|5|0|0|Zeile mit etwas Text").arg(i);
    const QString form = WriteForm(lines);
    TFormLayer layer;
    ASSERT_TRUE(layer.Load(form));
    // One changed line makes the former form and the new one distinguishable in the file.
    layer.Lines[0] = Line(QStringLiteral("Line|0|0|99|10|"));
    QString reason;
    bool saved = true;
    {
        // The limit lasts only until the end of this block, so reading the file back and the
        // second save run without it.
        testsupport::TFileSizeLimit disk(12288);
        saved = layer.Save(&reason);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(reason.isEmpty());
    // The whole former content must be there, neither cut off nor mixed with new lines.
    EXPECT_EQ(FileLines(form), lines);
    // The failed save leaves the lines in memory intact, so the same layer can write them once
    // there is room.
    ASSERT_TRUE(layer.Save(&reason)) << reason.toStdString();
    EXPECT_EQ(FileLines(form).size(), 2000);
    EXPECT_EQ(FileLines(form).at(0), QStringLiteral("Line|0|0|99|10|"));
}

TEST_F(FormLayerTest, AFormThatIsNoRegularFileIsNotRead)
{
    const QString pipe = Folder() + QStringLiteral("Rohr.frm");
    // Opening a pipe for reading normally waits for a writer, and /dev/zero never reaches an end,
    // so a loader that simply read them would hang. The second file is a symbolic link, so the
    // check has to look at its target.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString zero = Folder() + QStringLiteral("Null.frm");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    for (const QString& file : {pipe, zero}) {
        TFormLayer layer;
        EXPECT_FALSE(layer.Load(file)) << file.toStdString();
        EXPECT_FALSE(layer.Loaded());
        EXPECT_TRUE(layer.Lines.isEmpty());
    }
}

TEST_F(FormLayerTest, OverlongCellsOfAFormFileAreCutWhereTheyAreRead)
{
    // Every cell of a damaged form line is bounded as it is read: no cell holds the half megabyte.
    const QString huge(500000, QLatin1Char('7'));
    const QString file = Folder() + QStringLiteral("Lang.frm");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Each of the six lines has the overlong value in a different cell and "1" in the others,
        // so every cell is tested on its own.
        for (int cell = 0; cell < 6; ++cell) {
            QStringList parts(6, QStringLiteral("1"));
            parts[cell] = huge;
            out.write(parts.join(QLatin1Char('|')).toLatin1() + '\n');
        }
    }
    TFormLayer layer;
    ASSERT_TRUE(layer.Load(file));
    // The damaged lines are kept and shortened, not dropped.
    ASSERT_EQ(layer.Lines.size(), 6);
    for (const TFormLine& line : layer.Lines) {
        // The bounds are 15 characters for the command, 20 for each number and 100 for the text.
        EXPECT_LE(line.Befehl.size(), 15);
        for (const QString* number : {&line.X, &line.Y, &line.X2, &line.Y2})
            EXPECT_LE(number->size(), 20);
        EXPECT_LE(line.Text.size(), 100);
    }
}

TEST(FormScript, HugeNumbersOfAFormNeitherOverflowNorWrapAround)
{
    TFormLayer layer;
    TRecordingCanvas canvas;
    // 2147483647 is the largest 32-bit signed number. The three offset commands alone would add up
    // to three times that, and the text position adds it once more.
    const QStringList lines = RunScript(layer,
                                        {QStringLiteral("SetOffset|2147483647|-2147483647|0|0|"),
                                         QStringLiteral("AddOffset|2147483647|-2147483647|0|0|"),
                                         QStringLiteral("AddOffset|2147483647|-2147483647|0|0|"),
                                         QStringLiteral("TextOut|2147483647|-2147483647|0|0|weit"),
                                         QStringLiteral("PenWidth|2147483647|0|0|0|"),
                                         QStringLiteral("Line|0|0|1|1|")},
                                        canvas);
    // Only the text and the line are recorded; the offsets and the pen width change state without
    // drawing.
    ASSERT_EQ(lines.size(), 2);
    const QStringList text = lines.at(0).split(QLatin1Char(' '));
    ASSERT_GE(text.size(), 3);
    // A sum that wrapped around would turn negative. The y value must be positive as well, because
    // the form's large negative y changes its sign on the canvas.
    EXPECT_GT(text.at(1).toLongLong(), 0) << lines.at(0).toStdString();
    EXPECT_GT(text.at(2).toLongLong(), 0) << lines.at(0).toStdString();
    // The pen width is capped at 1000 instead of being taken over.
    EXPECT_TRUE(lines.at(1).endsWith(QStringLiteral(" w1000"))) << lines.at(1).toStdString();
}
