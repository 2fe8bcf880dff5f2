// Utilities, framed text, Druck.ini, the print-module texts and the engine set-up.

#include "PrintTestSupport.h"

#include "FktDruck.h"
#include "ForAll.h"
#include "FramedText.h"
#include "I18NDV.h"
#include "IniFile.h"
#include "PrintEngine.h"
#include "PrntCopy.h"
#include "SmallDisk.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace print;
using printtest::TPrintTest;

namespace {

// Pins the exact results of the print helpers in two ways: drawing code runs against a canvas that
// notes its calls as lines of text, and file code runs against real files whose bytes are read
// back. The tests built on the fixture take from it a folder of their own, the engine settings and
// a list of the messages the user would have seen. EngineSettings() and that list are shared state
// which the tests change as they go, so the order of the steps within a test matters. The plain
// tests use local objects, except the engine set-up test, which resets the shared settings itself.
class UtilitiesTest : public TPrintTest {};

/// Text widths of the recording canvas: height / 2 per character (20 at height 40).
TRecordingCanvas Canvas40()
{
    // The width follows from the height by integer division: 40 gives 20 per character, 29 gives
    // 14, 26 gives 13. The coordinates expected in the tests below are worked out from these
    // widths.
    TRecordingCanvas canvas;
    canvas.Font.Height = 40;
    return canvas;
}

} // namespace

// Both helpers change their first argument: the part before the separator moves to head and the
// separator itself is dropped. Padding fills up to a length but does not cut, so "abc" padded to 2
// stays "abc".
TEST(TextHelpers, SplitPadAndDates)
{
    QString text = QStringLiteral("a|b|c");
    QString head;
    SplitAtChar(text, QLatin1Char('|'), head);
    EXPECT_EQ(head, QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("b|c"));
    // Without a separator CutAtChar treats the whole text as the head and leaves the rest empty,
    // so a loop that cuts until the text is empty comes to its end.
    text = QStringLiteral("abc");
    CutAtChar(text, QLatin1Char('|'), head);
    EXPECT_EQ(head, QStringLiteral("abc"));
    EXPECT_TRUE(text.isEmpty());

    EXPECT_EQ(IntToStrZeroPadded(42, 5), QStringLiteral("00042"));
    EXPECT_EQ(PadLeft(QStringLiteral("abc"), 2, QLatin1Char('x')), QStringLiteral("abc"));
    EXPECT_EQ(RepeatChar(QLatin1Char('-'), 3), QStringLiteral("---"));

    // Putting the year first makes the dates sort correctly as plain text. Two-digit years need a
    // century: 05 becomes 2005 and 99 becomes 1999. Zero and blank dates give an empty text, while
    // a masked date is not checked for digits and simply gets "20" in front.
    const struct {
        const char* In;
        const char* Out;
    } dates[] = {{"24.12.05", "2005.12.24"}, {"24.12.99", "1999.12.24"}, {"00.00.00", ""}, {"  .  .  ", ""},
                 {"**.**.**", "20**.**.**"}};
    for (const auto& d : dates)
        EXPECT_EQ(SortableDateText(QLatin1String(d.In)), QLatin1String(d.Out)) << d.In;
}

TEST(PrinterHelpers, PaperLengthsAndDotMatrixModels)
{
    // Lengths are in tenths of a millimetre and are picked by the name of the form: "6 Zoll" is 6
    // inches, 6 x 254 = 1524.
    EXPECT_EQ(PaperLengthForForm(QStringLiteral("Formular Virelto")), 2970);
    EXPECT_EQ(PaperLengthForForm(QStringLiteral("Formular Liste endlos breit")), 3048);
    EXPECT_EQ(PaperLengthForForm(QStringLiteral("Formular Endlos 6 Zoll")), 1524);
    EXPECT_EQ(PaperLengthForForm(QStringLiteral("Formular Karteikarte")), 1060);
    EXPECT_TRUE(IsDotMatrixModel(QStringLiteral("OKI ML 320 Elite")));
    EXPECT_TRUE(IsDotMatrixModel(QStringLiteral("Epson FX-890")));
    EXPECT_FALSE(IsDotMatrixModel(QStringLiteral("HP LaserJet")));
}

// A pattern has ten digits per character, bars and spaces in turn, with 1 for wide and 0 for
// narrow; the tenth digit is the gap to the next character. The start and stop character are added
// by Code39Pattern, so "A1" gives four groups and the first equals the last.
TEST(Barcode, StartCharactersStopAndBars)
{
    const QString pattern = Code39Pattern(QStringLiteral("A1"));
    EXPECT_EQ(pattern, QStringLiteral("0100101000") + QStringLiteral("1000010010") + QStringLiteral("1001000010")
                           + QStringLiteral("0100101000"));
    TRecordingCanvas canvas;
    // The odd pen width is set only to show at the end that the barcode leaves the caller's pen as
    // it was.
    canvas.Pen.Width = 7;
    DrawCode39Barcode(canvas, 100, -10, QStringLiteral("A1"), -60);
    // Only bars are drawn, five per character: 4 characters x 5 = 20 rectangles. Spaces just move
    // the position on.
    EXPECT_EQ(canvas.LinesStartingWith(QStringLiteral("Rectangle")).size(), 20);
    // Start character: bar narrow, space wide, bar narrow ...
    EXPECT_EQ(canvas.Lines.at(0), QStringLiteral("Rectangle 100 -10 102 -60"));
    // The second bar shows both widths: the first bar ends at 102, the wide space takes 6 units,
    // so this one starts at 108 and is 2 wide.
    EXPECT_EQ(canvas.Lines.at(1), QStringLiteral("Rectangle 108 -10 110 -60"));
    EXPECT_EQ(canvas.Pen.Width, 7);
    // Lower-case letters print as "-".
    EXPECT_EQ(Code39Pattern(QStringLiteral("a")), Code39Pattern(QStringLiteral("-")));
}

// The first letter of the code sets the horizontal and the second the vertical alignment, and both
// end up in the lowest hex digit: centre 1, right 2, middle 4, bottom 8. "CC" gives 1 + 4 = 5 and
// "RB" gives 2 + 8 = a. Left and top add nothing, so "L" without a second letter equals "LT".
TEST(BoxTexts, FormatsOfTheAlignmentCodes)
{
    const struct {
        const char* Code;
        const char* Format;
    } cases[] = {{"LT", "$a920"}, {"CC", "$a925"}, {"RB", "$a92a"}, {"L", "$a920"}};
    for (const auto& c : cases) {
        TRecordingCanvas canvas;
        DrawTextInRect(canvas, 0, 0, 10, -10, QStringLiteral("t"), QLatin1String(c.Code));
        ASSERT_EQ(canvas.Lines.size(), 1);
        EXPECT_TRUE(canvas.Lines.first().startsWith(QStringLiteral("DrawText 0 0 10 -10 ") + QLatin1String(c.Format)))
            << c.Code << " " << canvas.Lines.first().toStdString();
    }
    TRecordingCanvas printer(TCanvasKind::Printer);
    DrawTextBlockIfFits(printer, QStringLiteral("a\nb\nc"), TBox{0, 0, 100, -100}); // 3 lines of 40 do not fit 100
    EXPECT_TRUE(printer.Lines.isEmpty());
    // The same block on a screen canvas is drawn although it is 120 high in a box of 100: the
    // height check that drops the whole block counts for the printer only.
    TRecordingCanvas screen(TCanvasKind::Screen);
    DrawTextBlockIfFits(screen, QStringLiteral("a\nb\nc"), TBox{0, 0, 100, -100});
    EXPECT_EQ(screen.Lines.size(), 1);
}

// A text may begin with "°°" and two letters, for the horizontal and the vertical alignment; the
// prefix is not drawn. Y grows upwards, so B moves the text from -200 to -160. A right edge of 0,
// left of x1, means that there is no limit on the width.
TEST(FramedText, AlignmentAndVerticalModes)
{
    const struct {
        const char16_t* Text;
        int X1, X2;
        const char16_t* Drawn;
    } cases[] = {
        {u"°°RTabc", 100, 500, u"TextOut 440 -200 [Arial 40 - $000000] \"abc\""},      // ends at 500
        {u"°°CTabc", 100, 500, u"TextOut 270 -200 [Arial 40 - $000000] \"abc\""},      // 100 + 200 - 30
        {u"abc", 100, 500, u"TextOut 100 -200 [Arial 40 - $000000] \"abc\""},          // no prefix: x1
        {u"°°LBabc", 100, 500, u"TextOut 100 -160 [Arial 40 - $000000] \"abc\""},      // one font height up
        {u"°°LCabc", 100, 500, u"TextOut 100 -180 [Arial 40 - $000000] \"abc\""},      // half a height up
        {u"abcdefghij", 100, 0, u"TextOut 100 -200 [Arial 40 - $000000] \"abcdefghij\""}, // no right edge
        // Too wide: the whole text in a smaller font (10 chars at height 29 = 140 <= 148).
        {u"abcdefghij", 100, 250, u"TextOut 100 -200 [Arial 29 - $000000] \"abcdefghij\""},
        {u"°°RTabcdefghij", 100, 250, u"TextOut 110 -200 [Arial 29 - $000000] \"abcdefghij\""},
        // Not smaller than 7 pt (height 28): the text is shortened with "…" instead, down to "…"
        // alone (7 characters at height 28 = 98 <= 98).
        {u"abcdefghij", 100, 200, u"TextOut 100 -200 [Arial 28 - $000000] \"abcdef…\""},
        {u"abcdefghij", 100, 120, u"TextOut 100 -200 [Arial 28 - $000000] \"…\""},
    };
    // The usable width is 2 units less than the distance of the edges, 148 for 100 to 250. Height
    // 30 would need 10 x 15 = 150, so 29 is the first height that fits. Right alignment uses the
    // width in the smaller font: 250 - 140 = 110.
    for (const auto& c : cases) {
        TRecordingCanvas canvas = Canvas40();
        DrawFramedText(canvas, c.X1, -200, c.X2, 0, QString::fromUtf16(c.Text));
        ASSERT_EQ(canvas.Lines.size(), 1) << QString::fromUtf16(c.Text).toStdString();
        EXPECT_EQ(canvas.Lines.first(), QString::fromUtf16(c.Drawn));
        EXPECT_EQ(canvas.Font.Height, 40) << "the caller's font is restored";
    }
}

TEST(FramedText, MarkupSegmentsAndSpreading)
{
    // "#" switches its segment to the Symbol font and "|" ends the segment. A doubled "^" stands
    // for one plain "^". After the call the font name must be Arial again, or later texts of the
    // caller would come out in Symbol.
    TRecordingCanvas canvas = Canvas40();
    DrawFramedText(canvas, 0, -100, 0, 0, QStringLiteral("#l|^^x"));
    EXPECT_EQ(canvas.Lines, (QStringList{QStringLiteral("TextOut 0 -100 [Symbol 40 - $000000] \"l\""),
                                         QStringLiteral("TextOut 20 -100 [Arial 40 - $000000] \"^x\"")}));
    EXPECT_EQ(canvas.Font.Name, QStringLiteral("Arial"));

    // ">" raises and "<" lowers a segment, both at height 26, where a character is 13 wide. The
    // positions add up the widths in the font really used: 20 for "m", then 20 + 13 = 33, then 33
    // + 13 = 46. "~" makes its segment bold, and it is back at full height and on the starting
    // line.
    TRecordingCanvas raised = Canvas40();
    DrawFramedText(raised, 0, -100, 0, 0, QStringLiteral("m|>2|<i|~b"));
    EXPECT_EQ(raised.Lines, (QStringList{QStringLiteral("TextOut 0 -100 [Arial 40 - $000000] \"m\""),
                                         QStringLiteral("TextOut 20 -94 [Arial 26 - $000000] \"2\""),
                                         QStringLiteral("TextOut 33 -120 [Arial 26 - $000000] \"i\""),
                                         QStringLiteral("TextOut 46 -100 [Arial 40 B $000000] \"b\"")}));

    // Three words spread over 1000: the last ends at x1 + 1000, both gaps equal.
    TRecordingCanvas spread = Canvas40();
    // R as the second letter spreads the words and also lifts the text by half a font height, from
    // -100 to -80. The three words take 3 x 40 = 120, which leaves 880 for two gaps of 440: the
    // second word starts at 100 + 40 + 440 = 580, the third at 1060.
    DrawFramedText(spread, 100, -100, 1100, 0, QStringLiteral("°°LRab cd ef"));
    EXPECT_EQ(spread.Lines, (QStringList{QStringLiteral("TextOut 100 -80 [Arial 40 - $000000] \"ab\""),
                                         QStringLiteral("TextOut 580 -80 [Arial 40 - $000000] \"cd\""),
                                         QStringLiteral("TextOut 1060 -80 [Arial 40 - $000000] \"ef\"")}));
    // JustifySpacing gives the width of one gap, not what is added to a blank: (1000 - 120) / 2 =
    // 440.
    EXPECT_DOUBLE_EQ(JustifySpacing(spread, QStringLiteral("ab cd ef"), 1000), 440.0);
}

TEST(FramedText, TheMarkerDrawsASmallSquareAfterItsWord)
{
    TRecordingCanvas canvas = Canvas40();
    // The marker character does not appear in the text drawn and does not shift it. The four lines
    // that follow join end to end into a closed square of 2 units, drawn with pen width 0.
    DrawFramedText(canvas, 0, -100, 0, 0, QString(QChar(0xA4)) + QStringLiteral("ab"));
    EXPECT_EQ(canvas.Lines, (QStringList{QStringLiteral("TextOut 0 -100 [Arial 40 - $000000] \"ab\""),
                                         QStringLiteral("Line 9 -100 9 -102 w0"), QStringLiteral("Line 9 -102 11 -102 w0"),
                                         QStringLiteral("Line 11 -102 11 -100 w0"), QStringLiteral("Line 11 -100 9 -100 w0")}));
}

// Four calls, but only two lines are expected: the horizontal letter X is no known alignment and
// draws nothing, and neither does an empty text. With C the anchor is the middle of the text, 100
// - 60 / 2 = 70.
TEST(RotatedText, AnchorsAndFitting)
{
    TRecordingCanvas canvas = Canvas40();
    DrawRotatedText(100, -100, 0, 0, QStringLiteral("°°RCabc"), canvas); // width 60 left of x
    DrawRotatedText(100, -100, 0, 0, QStringLiteral("°°CCabc"), canvas);
    DrawRotatedText(100, -100, 0, 0, QStringLiteral("°°XCabc"), canvas);
    DrawRotatedText(100, -100, 90, 0, QStringLiteral(""), canvas);
    EXPECT_EQ(canvas.Lines, (QStringList{QStringLiteral("TextRot 40 -100 0 [Arial 40 - $000000] \"abc\""),
                                         QStringLiteral("TextRot 70 -100 0 [Arial 40 - $000000] \"abc\"")}));
    // Ten characters of 20 are exactly 200 wide and are shortened all the same; the result takes 7
    // x 20 = 140. The dots count towards the width.
    EXPECT_EQ(FitTextWithEllipsis(canvas, 200, QStringLiteral("abcdefghij")), QStringLiteral("abcd..."));
    // The three dots are the shortest result, even where the limit of 10 has no room for them.
    EXPECT_EQ(FitTextWithEllipsis(canvas, 10, QStringLiteral("abc")), QStringLiteral("..."));
}

TEST_F(UtilitiesTest, DruckIniIsReadAndWrittenInTheEnginesIniFolder)
{
    EXPECT_EQ(DruckIniFileName(), Folder() + QStringLiteral("Ini/Druck.ini"));
    // The section does not exist yet, so the caller's default comes back.
    EXPECT_EQ(DruckIniReadInteger(QStringLiteral("Druckvorschau"), QStringLiteral("Width"), 760), 760);
    DruckIniWriteInteger(QStringLiteral("Formular Virelto"), QStringLiteral("PapierBreite"), 2970);
    DruckIniWriteBool(QStringLiteral("UsrFonts"), QStringLiteral("BinSlct"), true);
    DruckIniWriteString(QStringLiteral("MemoAnhang"), QStringLiteral("TitelAnhang"), QStringLiteral("Anhang 1"));
    // Section and key are found whatever their case, while the file keeps the spelling of the
    // write, as the raw text below shows.
    EXPECT_EQ(DruckIniReadInteger(QStringLiteral("formular virelto"), QStringLiteral("papierbreite"), 0), 2970);
    EXPECT_TRUE(DruckIniReadBool(QStringLiteral("UsrFonts"), QStringLiteral("BinSlct"), false));
    EXPECT_EQ(DruckIniReadString(QStringLiteral("MemoAnhang"), QStringLiteral("TitelAnhang"), QString()),
              QStringLiteral("Anhang 1"));
    // The file is read here without the ini functions, so that a value merely kept in memory
    // cannot pass for a written one.
    QFile file(DruckIni());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[Formular Virelto]")));
    EXPECT_TRUE(text.contains(QStringLiteral("PapierBreite=2970")));
    EXPECT_TRUE(text.contains(QStringLiteral("BinSlct=1")));
}

// A Druck.ini that cannot be written (tests may run as root, so the file is blocked by what stands
// at its path, not by permissions): the values written in this run are read back as written.
TEST_F(UtilitiesTest, ValuesDruckIniCannotTakeAreReadBackInThisRun)
{
    const QString section = QStringLiteral("Formular Virelto");
    const struct {
        const char* Name;
        std::function<void()> Block;
    } blocks[] = {
        {"Ini folder is a plain file",
         [this] {
             ASSERT_TRUE(QDir(Folder() + QStringLiteral("Ini")).removeRecursively());
             QFile file(Folder() + QStringLiteral("Ini"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         }},
        {"Druck.ini is a folder",
         [this] {
             QFile::remove(DruckIni());
             ASSERT_TRUE(QDir().mkpath(DruckIni()));
         }},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.Name);
        QDir(Folder() + QStringLiteral("Ini")).removeRecursively();
        QFile::remove(Folder() + QStringLiteral("Ini"));
        QDir().mkpath(Folder() + QStringLiteral("Ini"));
        // The file starts as portrait, 2100 x 2970, and the writes below swap the two numbers. An
        // answer taken from the former content would therefore be noticed.
        WriteDruckIni(QStringLiteral("[Formular Virelto]\nPapierBreite=2100\nPapierHoehe=2970\n"));
        b.Block();
        // Proves that the block works before anything is concluded from it. An ASSERT inside a
        // Block function leaves only that function, so without this check a failed block would let
        // the test go on with a writable file.
        ASSERT_FALSE(environment::TIniFile(DruckIni()).WriteInteger(section, QStringLiteral("Probe"), 1));

        DruckIniWriteInteger(section, QStringLiteral("PapierBreite"), 2970);
        DruckIniWriteInteger(section, QStringLiteral("PapierHoehe"), 2100);
        DruckIniWriteBool(QStringLiteral("UsrFonts"), QStringLiteral("BinSlct"), true);
        // The line break is read back as a blank although the value comes from memory: a
        // remembered value must look as it would after a trip through the file, where a value has
        // one line only.
        DruckIniWriteString(QStringLiteral("MemoAnhang"), QStringLiteral("TitelAnhang"), QStringLiteral("Anhang\n1"));
        EXPECT_EQ(DruckIniReadInteger(QStringLiteral("formular virelto"), QStringLiteral("papierbreite"), 0), 2970);
        EXPECT_EQ(DruckIniReadInteger(section, QStringLiteral("PapierHoehe"), 0), 2100);
        EXPECT_TRUE(DruckIniReadBool(QStringLiteral("UsrFonts"), QStringLiteral("BinSlct"), false));
        EXPECT_EQ(DruckIniReadString(QStringLiteral("MemoAnhang"), QStringLiteral("TitelAnhang"), QString()),
                  QStringLiteral("Anhang 1"));
        EXPECT_EQ(DruckIniReadInteger(section, QStringLiteral("PapierTyp"), 9), 9) << "what was not written stays the default";
        // The last write counts, also when it goes back to portrait.
        DruckIniWriteInteger(section, QStringLiteral("PapierBreite"), 2100);
        EXPECT_EQ(DruckIniReadInteger(section, QStringLiteral("PapierBreite"), 0), 2100);

        // Once the file can be written again, a write goes into it and the file's value is read.
        QDir(Folder() + QStringLiteral("Ini")).removeRecursively();
        // After the first block "Ini" is a plain file, which the recursive removal of a folder
        // does not handle; after the second it is a folder. Both calls are needed to free the path
        // in either case.
        QFile::remove(Folder() + QStringLiteral("Ini"));
        QDir().mkpath(Folder() + QStringLiteral("Ini"));
        // 2970 differs from the 2100 remembered last, so the two reads below tell the new value
        // from the old one.
        DruckIniWriteInteger(section, QStringLiteral("PapierBreite"), 2970);
        EXPECT_EQ(environment::TIniFile(DruckIni()).ReadInteger(section, QStringLiteral("PapierBreite"), 0), 2970);
        EXPECT_EQ(DruckIniReadInteger(section, QStringLiteral("PapierBreite"), 0), 2970);
        // The file is changed behind the back of the ini functions. Had the write of 2970 not
        // ended the use of the remembered value, the read would still give 2970 instead of 1234.
        WriteDruckIni(QStringLiteral("[Formular Virelto]\nPapierBreite=1234\n"));
        EXPECT_EQ(DruckIniReadInteger(section, QStringLiteral("PapierBreite"), 0), 1234);
    }
}

// A writable Druck.ini reads as before: a name the file cannot hold is not read back from memory.
TEST_F(UtilitiesTest, NamesAWritableDruckIniCannotHoldStayUnread)
{
    const struct {
        const char* Section;
        const char* Key;
    } names[] = {{"Formular Virelto", "a=b"}, {"Formular Virelto", ""}, {"a]b", "Key"}, {"", "Key"},
                 {"Formular Virelto", "[Key"}, {"Formular Virelto", ";Key"}};
    for (const auto& n : names) {
        const QString section = QString::fromUtf8(n.Section);
        const QString key = QString::fromUtf8(n.Key);
        DruckIniWriteString(section, key, QStringLiteral("Wert"));
        EXPECT_EQ(DruckIniReadString(section, key, QStringLiteral("leer")), QStringLiteral("leer"))
            << n.Section << " / " << n.Key;
    }
}

TEST_F(UtilitiesTest, PrintModuleTextsByNumberWithFallbacks)
{
    // The database is unpacked into the temp folder first, because the test adds its rows to that
    // file and the lookups read it there.
    ASSERT_TRUE(ExtractTextDatabase());
    // A copy of the database with rows for the fallbacks.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("dvtext_test"));
        db.setDatabaseName(EngineSettings().TempFolder + QLatin1String(TextDatabaseFileName));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Three kinds of rows: an empty English text, both languages filled, and a text with
        // placeholders whose English is NULL.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO Texte (nr, GER, ENG) VALUES (9001, 'Nur deutsch', ''), "
                                          "(9002, 'deutsch', 'english'), (9003, 'A %s und %S und %s', NULL)")));
        db.close();
    }
    // Qt wants a connection removed only after the last QSqlDatabase and QSqlQuery using it are
    // gone, hence the block around them above.
    QSqlDatabase::removeDatabase(QStringLiteral("dvtext_test"));

    EXPECT_EQ(DVString(102), QStringLiteral("Standarddrucker"));
    // A number without a text gives an error text that names the number, so a gap is visible on
    // the page instead of an empty spot. GetText, tested below, treats the same case differently.
    EXPECT_EQ(DVString(0), QStringLiteral("Fehler I18NDV Nr 0"));
    EXPECT_EQ(DVString(-3), QStringLiteral("Fehler I18NDV Nr -3"));
    EXPECT_EQ(DVString(9004), QStringLiteral("Fehler I18NDV Nr 9004"));
    EXPECT_EQ(DVString(9001), QStringLiteral("Nur deutsch"));
    // A number without a row leaves the caller's text.
    QString kept = QStringLiteral("bleibt");
    DVTextInstance()->GetText(8000, kept);
    EXPECT_EQ(kept, QStringLiteral("bleibt"));

    EngineSettings().Language = QStringLiteral("FRA"); // no such column: English, then German
    EXPECT_EQ(DVString(9002), QStringLiteral("english"));
    EngineSettings().Language = QStringLiteral("GER");
    EXPECT_EQ(DVString(9002), QStringLiteral("deutsch"));

    // The arguments fill the placeholders from left to right, and "%S" counts like "%s".
    EXPECT_EQ(DVStringFmt(9003, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")),
              QStringLiteral("A 1 und 2 und 3"));
    // One argument more than the text has placeholders does no harm: the surplus "x" is dropped.
    EXPECT_EQ(DVStringFmt(199, QStringLiteral("4"), QStringLiteral("x")),
              QStringLiteral("Die 4 Textblöcke passen nicht auf die Papierlänge. Trotzdem übernehmen?"));
    // The fallbacks stay silent; a message is due only when the database itself cannot be used.
    EXPECT_TRUE(Dialogs.Requests.isEmpty());
}

TEST_F(UtilitiesTest, AMissingTextDatabaseWarnsOnceAndYieldsTheErrorText)
{
    QFile::remove(EngineSettings().TempFolder + QLatin1String(TextDatabaseFileName));
    EXPECT_EQ(DVString(102), QStringLiteral("Fehler I18NDV Nr 102"));
    // The second lookup fails as well but must not add a message: a page with many texts would
    // otherwise bring up one dialog for each of them.
    EXPECT_EQ(DVString(9), QStringLiteral("Fehler I18NDV Nr 9"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests.first().Msg.startsWith(QStringLiteral("Dateifehler: Verbindung zur Textdatenbanktabelle ")));
}

TEST_F(UtilitiesTest, EveryTextNumberTheEngineUsesHasAGermanText)
{
    ASSERT_TRUE(ExtractTextDatabase());
    const int numbers[] = {9,   10,  11,  12,  13,  15,  16,  17,  18,  19,  20,  30,  31,  32,  33,  34,  35,  36,
                           37,  41,  42,  43,  44,  46,  47,  48,  49,  51,  52,  53,  54,  57,  58,  59,  60,  61,
                           62,  63,  64,  65,  87,  88,  89,  90,  91,  92,  93,  94,  95,  102, 109, 127, 128, 129,
                           130, 136, 138, 148, 152, 153, 154, 157, 168, 169, 172, 173, 174, 177, 185, 192, 193, 194,
                           195, 199, 215, 225, 226};
    // For the numbers listed the text must also not be empty. The range loop below is less strict
    // and asks only that a row is found, with 137 as the one gap.
    for (int n : numbers) {
        const QString text = DVString(n);
        EXPECT_FALSE(text.isEmpty()) << n;
        EXPECT_FALSE(text.startsWith(QStringLiteral("Fehler I18NDV"))) << n;
    }
    for (int n = 111; n <= 199; ++n) {
        if (n != 137) {
            EXPECT_FALSE(DVString(n).startsWith(QStringLiteral("Fehler I18NDV"))) << n;
        }
    }
}

// The copy ends before the marker "#E#N#D#E#"; neither the marker nor what follows it reaches the
// target. The bytes before it stay as they are, including the "\r\n".
TEST_F(UtilitiesTest, CopyingAFileStopsAtItsEndMarker)
{
    const QString source = Folder() + QStringLiteral("vorlage.txt");
    const QString target = Folder() + QStringLiteral("kopie.txt");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Kopf\r\nText#E#N#D#E#Rest");
    }
    ASSERT_TRUE(CopyFileWithEndMarker(source, target, true));
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("Kopf\r\nText"));

    EXPECT_FALSE(CopyFileWithEndMarker(Folder() + QStringLiteral("fehlt.txt"), target, false));
    // Exactly one message also shows that the successful copy above reported nothing.
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Datei ") + Folder() + QStringLiteral("fehlt.txt nicht vorhanden!"));
}

// A form copied onto a full disk or a read-only medium: the former copy stays as it was, nothing is
// left beside it, the user reads the cause, and the form is not opened from the former copy.
TEST_F(UtilitiesTest, ACopyThatCannotBeWrittenKeepsTheFormerCopyAndSaysWhy)
{
    const QString source = Folder() + QStringLiteral("vorlage.txt");
    QByteArray form;
    // The 4000 lines make 46,890 bytes against a former copy of three words, so a copy broken off
    // partway would show in the comparison below.
    for (int i = 0; i < 4000; ++i)
        form += "Zeile " + QByteArray::number(i) + "\r\n";
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(form);
    }
    testsupport::TSmallDisk disk(Folder() + QStringLiteral("Stick"), 64);
    if (!disk.Mounted())
        GTEST_SKIP() << "no right to mount a small file system";
    const QString target = disk.Folder() + QStringLiteral("/kopie.txt");
    const struct {
        const char* Name;
        bool ReadOnly;
        const char* Cause;
    } cases[] = {{"full disk", false, "kein Platz mehr frei"}, {"read-only medium", true, "schreibgeschützten Datenträger"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("die frühere Kopie");
        }
        // Cleared for each case, so that the count of one message below belongs to this case
        // alone.
        Dialogs.Requests.clear();
        // Filling or locking the disk must come after the former copy is written, since that write
        // needs a working disk itself.
        if (c.ReadOnly)
            ASSERT_TRUE(disk.SetReadOnly(true));
        else
            disk.Fill();
        EXPECT_FALSE(CopyFileWithEndMarker(source, target, true));
        // The disk is made writable and emptied before the checks, so that the next case can write
        // its former copy again. Emptying takes away the filling but leaves kopie.txt.
        disk.SetReadOnly(false);
        disk.Empty();
        QFile copy(target);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), QByteArray("die frühere Kopie"));
        // Hidden files are listed too, so that a temporary file left by the broken copy would be
        // found even with a dot in front of its name.
        EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("kopie.txt")});
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QString::fromUtf8(c.Cause))) << Dialogs.Requests[0].Msg.toStdString();
    }
}

TEST(EngineSetUp, InitSetsTheFoldersAndTheDefaultsLieBelowTheProgram)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    // The folders are passed without a closing slash and stored with one, because callers put a
    // file name directly behind them. A PDF folder several levels deep is created with its
    // parents.
    PrintEngineInit(base, base + QStringLiteral("ini"), base + QStringLiteral("tmp"), base + QStringLiteral("res"),
                    base + QStringLiteral("pdf/a/b"), QStringLiteral("Virelto"), QStringLiteral("p.virelto"),
                    QStringLiteral("s@x"), QStringLiteral("GER"), false);
    EXPECT_EQ(EngineSettings().IniFolder, base + QStringLiteral("ini/"));
    EXPECT_TRUE(QDir(base + QStringLiteral("pdf/a/b")).exists());
    ASSERT_TRUE(EngineSettings().SharedList1);
    // The list is given content so that PrintEngineDone has to let go of a list in use, not just
    // an empty one.
    EngineSettings().SharedList1->append(QStringLiteral("x"));
    PrintEngineDone();
    EXPECT_FALSE(EngineSettings().SharedList1);
    EXPECT_FALSE(EngineSettings().SharedList2);

    // An empty PDF folder makes the set-up throw instead of going on without a place for the PDF
    // files.
    EXPECT_THROW(PrintEngineInit(base, base, base, base, QString(), {}, {}, {}, QStringLiteral("GER"), false),
                 std::runtime_error);
    EXPECT_EQ(EngineSettings().TempFolder, base); // the settings are in place before the failure
    // The settings outlive this test while its temporary folder does not, so they must not go on
    // pointing there.
    ResetEngineSettings();

    // The program folder comes without a closing slash and the four defaults are built from it.
    // The PDF folder lies inside the resource folder, not beside it.
    TFormStdDruckBase defaults(QStringLiteral("/opt/virelto"));
    EXPECT_EQ(defaults.TempFolder, QStringLiteral("/opt/virelto/Temp/"));
    EXPECT_EQ(defaults.IniFolder, QStringLiteral("/opt/virelto/IniDateien/"));
    EXPECT_EQ(defaults.ResourceFolder, QStringLiteral("/opt/virelto/Resource/DV/"));
    EXPECT_EQ(defaults.PdfFolder, QStringLiteral("/opt/virelto/Resource/DV/PDF/"));
}

TEST_F(UtilitiesTest, TheLanguageChoosesTheWordInfoDocument)
{
    const struct {
        const char* Language;
        const char* Contains;
    } cases[] = {{"ENG", "Word-processor interface"}, {"ger ", "Schnittstelle zur Textverarbeitung"},
                 {"GER", "Schnittstelle zur Textverarbeitung"}};
    // The order matters: all languages unpack to the same file name, so the German case right
    // after the English one passes only if the existing document is replaced. "ger " shows that
    // case and blanks around the language code do not count.
    for (const auto& c : cases) {
        EngineSettings().Language = QLatin1String(c.Language);
        ASSERT_TRUE(ExtractWordInfoDocument());
        QFile file(EngineSettings().TempFolder + QLatin1String(WordInfoFileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains(c.Contains)) << c.Language;
    }
}

TEST_F(UtilitiesTest, AJobBeforeTheEngineWasSetUpUsesTheFoldersBelowTheProgram)
{
    // Throws away the folders the fixture has set, which puts the engine in the state of a program
    // that never called PrintEngineInit. PreviewCreate then has to fill in the defaults on its
    // own.
    ResetEngineSettings();
    TFormStdDruck* preview = PreviewCreate(QStringLiteral("Virelto"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(EngineSettings().TempFolder, FormStdDruckBase().TempFolder);
    EXPECT_TRUE(EngineSettings().TempFolder.endsWith(QStringLiteral("/Temp/")));
    EXPECT_TRUE(EngineSettings().IniFolder.endsWith(QStringLiteral("/IniDateien/")));
    PreviewFree();
    // Leave the program's folder as it was.
    QDir(FormStdDruckBase().TempFolder).removeRecursively();
    QDir(FormStdDruckBase().IniFolder).removeRecursively();
}

// The painter canvas keeps the metrics of its font between calls: every change of the font's
// name, height or style measures anew, and a wrapped text takes as many lines as its words need.
TEST(PainterCanvas, MeasuresFollowEveryChangeOfTheFont)
{
    QImage image(400, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    // With scale 0.5 a font height of 40 units is 20 pixels, while the measures still come back in
    // units.
    TPainterCanvas canvas(&painter, 0.5, QPointF(0, 0), TCanvasKind::Other);
    const QString text = QStringLiteral("Heizkörperübersicht");
    canvas.Font.Name = QStringLiteral("Arial");
    canvas.Font.Height = 40;
    const int normal = canvas.TextWidth(text);
    const int normalHeight = canvas.TextHeight(text);
    ASSERT_GT(normal, 0);
    canvas.Font.Height = 80;
    // Twice the height gives twice the width; the tolerance of 2 takes up the rounding to whole
    // units.
    EXPECT_NEAR(canvas.TextWidth(text), 2 * normal, 2);
    EXPECT_NEAR(canvas.TextHeight(text), 2 * normalHeight, 2);
    canvas.Font.Height = 40;
    canvas.Font.Style = fsBold;
    const int bold = canvas.TextWidth(text);
    EXPECT_GT(bold, normal);
    // Bold is switched off before the name changes, so that the comparison below depends on the
    // font name alone.
    canvas.Font.Style = 0;
    canvas.Font.Name = QStringLiteral("Courier New");
    EXPECT_NE(canvas.TextWidth(text), normal);
    canvas.Font.Name = QStringLiteral("Arial");
    // Back at the first font the width must be the same to the unit; a measure left over from
    // Courier New or bold would show here.
    EXPECT_EQ(canvas.TextWidth(text), normal);

    // Three words of which two fit a line: two lines.
    const QString words = text + u' ' + text + u' ' + text;
    // One unit is added so that two words fit for certain and rounding cannot push the second one
    // to the next line.
    const int width = canvas.TextWidth(text + u' ' + text) + 1;
    // With DT_CALCRECT the text is only measured, in the next line it is drawn. Both must return
    // the same height, since callers place what follows by the measured one.
    EXPECT_EQ(canvas.DrawText(TBox{0, 0, width, -1000}, words, DT_WORDBREAK | DT_CALCRECT), 2 * normalHeight);
    EXPECT_EQ(canvas.DrawText(TBox{0, 0, width, -1000}, words, DT_WORDBREAK), 2 * normalHeight);
}
