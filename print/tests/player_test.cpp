// The page player: what each page line draws.

#include "PrintTestSupport.h"

#include "PagePlayer.h"
#include "logger.h"

#include <QToolButton>

using namespace print;
using printtest::TPrintTest;

namespace {

// Feeds page lines, the text form in which a page is recorded, to the player and compares what
// reaches a recording canvas with the expected drawing calls. A line is a command padded to ten
// characters, then numbers five characters wide, then free text. Font, pen and brush settings stay
// on the canvas from one line to the next, so this helper takes a new canvas for each call and the
// cases cannot influence one another. The later tests add pictures, the log of failing lines, and
// playing through a real preview with its font settings.
QStringList Play(const QStringList& lines)
{
    TRecordingCanvas canvas;
    PlayPageLines(canvas, lines);
    return canvas.Lines;
}

/// Collects the lines the log writes while it lives.
struct TLogCapture {
    TLogCapture()
    {
        // The callback keeps a pointer to this object, so the capture must stay where it was
        // created and must exist before the lines are played.
        environment::Log().SetOnLog([this](const QString& line, int) { Lines << line; });
    }
    // Without this the log would go on writing into a destroyed object.
    ~TLogCapture() { environment::Log().SetOnLog(nullptr); }
    QStringList Lines;
};

class PlayerTest : public TPrintTest {};

} // namespace

TEST_F(PlayerTest, EachCommandDrawsWhatItsLineSays)
{
    // Several cases show state carried along: DrawLineEx sets width 3 and the following DrawLine
    // still draws with w3; styles B and I, less B, plus U, end as IU. Colours may be hexadecimal
    // or decimal, so $000000FF and 255 give the same. In the PaintEdt lines a ten-character field
    // name comes before the text, and of "Alt||Neu" only the part behind the bars is drawn.
    // Unknown commands and a missing picture draw nothing.
    const struct {
        QStringList Lines;
        QStringList Drawn;
    } cases[] = {
        {{"FontName  Tahoma", "TextOut      10  -20abc"}, {"TextOut 10 -20 [Tahoma 40 - $000000] \"abc\""}},
        {{"FontHeight35", "FontColor $000000FF", "TextOut       0    0x"}, {"TextOut 0 0 [Arial 35 - $0000ff] \"x\""}},
        {{"FntHighAbs22", "FontColor 255", "TextOut       0    0x"}, {"TextOut 0 0 [Arial 22 - $0000ff] \"x\""}},
        {{"FontStyle SUB", "TextOut       0    0x"}, {"TextOut 0 0 [Arial 40 BUS $000000] \"x\""}},
        {{"FontStyle BI", "SubFntStyl B", "AddFntStylU", "TextOut       0    0x"}, {"TextOut 0 0 [Arial 40 IU $000000] \"x\""}},
        {{"FontStyle B", "FontStyle ", "TextOut       0    0x"}, {"TextOut 0 0 [Arial 40 - $000000] \"x\""}},
        {{"DrawLine    100 -200 1900 -200"}, {"Line 100 -200 1900 -200 w0"}},
        {{"DrawLineEx    0    0   10  -10    3", "DrawLine      1    1    2    2"}, {"Line 0 0 10 -10 w3", "Line 1 1 2 2 w3"}},
        {{"PenWidth  5", "MoveTo       10  -10", "LineTo       20  -20"}, {"Line 10 -10 20 -20 w5"}},
        {{"Rectangle     0    0   10  -10"},
         {"FillRect 0 0 10 -10", "Line 0 0 10 0 w0", "Line 10 0 10 -10 w0", "Line 10 -10 0 -10 w0", "Line 0 -10 0 0 w0"}},
        {{"FillRect      0    0   10  -10", "Ellipse       1    2    3    4", "RoundRect     0    0   10  -10    4    6"},
         {"FillRect 0 0 10 -10", "Ellipse 1 2 3 4", "RoundRect 0 0 10 -10 4 6"}},
        {{"PaintRect     0    0   10  -10    2$0000FF00", "PaintRect     0    0   10  -10    0$0000FF00"},
         {"Rectangle 0 0 10 -10", "FillRect 0 0 10 -10"}},
        {{"Polygon      10  -10   20  -20   30  -30     "}, {"Polygon 10,-10 20,-20 30,-30"}},
        {{"TextLC        1   -2    3   -4#Tag#Text"}, {"DrawText 1 -2 3 -4 $a924 [Arial 40 - $000000] \"Text\""}},
        {{"TextCC        1   -2    3   -4T", "TextRC        1   -2    3   -4T"},
         {"DrawText 1 -2 3 -4 $a925 [Arial 40 - $000000] \"T\"", "DrawText 1 -2 3 -4 $a926 [Arial 40 - $000000] \"T\""}},
        {{"Clipping  ", "TextLC        1   -2    3   -4T", "Clipping  NOCLIP", "TextCC        1   -2    3   -4T",
          "Clipping  NONSENSE", "TextRC        1   -2    3   -4T", "Clipping  END_ELLIPSIS", "TextLC        1   -2    3   -4T"},
         {"DrawText 1 -2 3 -4 $824 [Arial 40 - $000000] \"T\"", "DrawText 1 -2 3 -4 $925 [Arial 40 - $000000] \"T\"",
          "DrawText 1 -2 3 -4 $926 [Arial 40 - $000000] \"T\"", "DrawText 1 -2 3 -4 $a924 [Arial 40 - $000000] \"T\""}},
        {{"TextOut      10  -20°°LC#x#abc"}, {"TextOut 10 -20 [Arial 40 - $000000] \"°°LCabc\""}},
        {{"PaintEdtLC    0    0  100  -50Bemerkung Alt||Neu"}, {"DrawText 0 0 100 -50 $a924 [Arial 40 - $000000] \"Neu\""}},
        {{"PaintEdtCC    0    0  100  -50Bemerkung Text"}, {"DrawText 0 0 100 -50 $a925 [Arial 40 - $000000] \"Text\""}},
        {{"PaintEdtMo    0    0  100  -50Bemerkung Zwei\r\nZeilen"},
         {"DrawText 0 0 100 -50 $c910 [Arial 40 - $000000] \"Zwei\r\nZeilen\""}},
        {{"PaintEdtRE    0    0  100   50          {rtf}", "Unbekannt 1    2"}, {}},
        {{"MemoText      0    0  100  -50Viel Text"}, {"DrawText 0 0 100 -50 $a850 [Arial 40 - $000000] \"Viel Text\""}},
        {{"TextInRect    0    0  100  -50Hallo|CB"}, {"DrawText 0 0 100 -50 $a929 [Arial 40 - $000000] \"Hallo\""}},
        {{"TextOutFrm  100 -230  500    0°°CCx"}, {"TextOut 290 -210 [Arial 40 - $000000] \"x\""}},
        {{"TextOutRot   10  -20   90    0°°LCr"}, {"TextRot 10 -20 90 [Arial 40 - $000000] \"r\""}},
        {{"JPEG         0    0   10  -10/nicht/da.jpg"}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Play(c.Lines), c.Drawn) << c.Lines.join(QLatin1Char('|')).toStdString();
}

// A picture keeps its proportions in its box: as large as fits, in the middle, never stretched or cut.
TEST_F(PlayerTest, APictureIsFittedIntoItsBoxKeepingItsProportions)
{
    struct TCase {
        int Width, Height;
        TBox Box;
        const char* Drawn;
    };
    // First case: the box is 150 by 100, so a picture of 200 by 100 becomes 150 by 75. Half of the
    // 25 left over puts the top at -72.5, rounded to -73, and the bottom at -148. Second case: 100
    // by 200 becomes 50 by 100 in a box 300 wide, which leaves 125 on either side. The last pair
    // of numbers is the picture's own size.
    const TCase cases[] = {
        {200, 100, {2620, -60, 2770, -160}, "Image 2620 -73 2770 -148 200x100"}, // wider: full width, middle
        {100, 200, {0, 0, 300, -100}, "Image 125 0 175 -100 100x200"},           // taller: full height, middle
        {150, 100, {0, 0, 150, -100}, "Image 0 0 150 -100 150x100"},             // same proportions: the box
    };
    for (const TCase& c : cases) {
        // The same picture goes through both picture commands, which must place it alike.
        for (const char* name : {"bild.jpg", "bild.bmp"}) {
            const QString file = Folder() + QStringLiteral("Temp/") + QString::fromLatin1(name);
            QImage image(c.Width, c.Height, QImage::Format_RGB32);
            image.fill(Qt::blue);
            ASSERT_TRUE(image.save(file));
            // The command is padded to ten characters because the player expects the first number
            // right behind them.
            const QString command = QString::fromLatin1(name).endsWith(QLatin1String(".jpg")) ? QStringLiteral("JPEG      ")
                                                                                                : QStringLiteral("Bitmap    ");
            const QString line = command + QString::asprintf("%5d%5d%5d%5d", c.Box.X1, c.Box.Y1, c.Box.X2, c.Box.Y2) + file;
            EXPECT_EQ(Play({line}), QStringList{QString::fromLatin1(c.Drawn)}) << line.toStdString();
        }
    }
}

TEST_F(PlayerTest, BrushAndPenStylesByName)
{
    TRecordingCanvas canvas;
    PlayPageLines(canvas, {QStringLiteral("BrushStyleDiagCross"), QStringLiteral("PenStyle  Dot")});
    EXPECT_EQ(canvas.Brush.Style, TBrushStyle::DiagCross);
    EXPECT_EQ(canvas.Pen.Style, TPenStyle::Dot);
    // Unknown names are treated differently: the brush falls back to Solid, while the pen keeps
    // the Dot set by the call before. That is why the same canvas is used again.
    PlayPageLines(canvas, {QStringLiteral("BrushStyleGestreift"), QStringLiteral("PenStyle  Gestrichelt")});
    EXPECT_EQ(canvas.Brush.Style, TBrushStyle::Solid);
    EXPECT_EQ(canvas.Pen.Style, TPenStyle::Dot);
    // One colour is hexadecimal and one decimal: 8421504 is 0x808080.
    PlayPageLines(canvas, {QStringLiteral("BrushColor$00ABCDEF"), QStringLiteral("PenColor  8421504")});
    EXPECT_EQ(canvas.Brush.Color, 0xABCDEFu);
    EXPECT_EQ(canvas.Pen.Color, 0x808080u);
}

TEST_F(PlayerTest, AFailingLineIsLoggedAndTheOthersAreStillDrawn)
{
    TLogCapture log;
    // Three lines fail for different reasons, a coordinate that is no number, a bitmap that does
    // not exist, and a metafile. The good line stands last, so it is drawn only if none of the
    // failures ends the page.
    const QStringList drawn = Play({QStringLiteral("DrawLine      x    0   10  -10"), QStringLiteral("Bitmap       0    0   10  -10fehlt.bmp"),
                                    QStringLiteral("Metafile     0    0   10  -10logo.wmf"), QStringLiteral("DrawLine      1    2    3    4")});
    EXPECT_EQ(drawn, QStringList{QStringLiteral("Line 1 2 3 4 w0")});
    ASSERT_EQ(log.Lines.size(), 3);
    EXPECT_TRUE(log.Lines[0].contains(QStringLiteral("Error  : ERROR pcPaintTextProc-> cCommand:DrawLine:")));
    EXPECT_TRUE(log.Lines[1].contains(QStringLiteral("ERROR pcPaintTextProc-> cCommand:Bitmap:")));
    EXPECT_TRUE(log.Lines[2].contains(QStringLiteral("ERROR pcPaintTextProc-> cCommand:Metafile:")));
}

TEST(StripTextPrefix, RemovesTheTagAndKeepsTheAlignmentPrefix)
{
    // Column counts from 1: with 11 the first ten characters are dropped. A tag needs its closing
    // "#", so "#kein Ende" stays whole, and a text shorter than the column gives an empty result.
    const struct {
        const char16_t* Text;
        int Column;
        const char16_t* Result;
    } cases[] = {
        {u"1234567890#Name#Text", 11, u"Text"},
        {u"1234567890°°RC#Name#Text", 11, u"°°RCText"},
        {u"1234567890°°RCText", 11, u"°°RCText"},
        {u"1234567890#kein Ende", 11, u"#kein Ende"},
        {u"12345", 11, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StripTextPrefix(QString::fromUtf16(c.Text), c.Column), QString::fromUtf16(c.Result));
}

TEST_F(PlayerTest, ThePreviewsUserFontAndFontFactorApplyAndFieldsOfferTheEditMode)
{
    // The user font replaces the recorded Times, and the factor of 90 percent turns the height 50
    // into 45.
    WriteDruckIni(QStringLiteral("[Formular Virelto]\nFontName=Courier New\nFontFaktor=90\n"));
    QStringList page1;
    QStringList page2;
    bool editEnabled = false;
    RecordPreviewJob({[] {
                          PrntCopyFontName(QStringLiteral("Times"));
                          PrntCopyFontHeight(50);
                          PrntCopyTextOut(0, 0, QStringLiteral("eins"));
                      },
                      [] { DataModulePrntCopy()->PageList << QStringLiteral("PaintEdtLC    0    0   10  -10Feld      zwei"); }},
                     false, [&](TFormStdDruck& preview) {
                         TRecordingCanvas canvas1;
                         // Plays the preview's current page, so page two needs CurrentPage changed
                         // first and a canvas of its own.
                         pcPaintTextProc(canvas1);
                         page1 = canvas1.Lines;
                         // Page one has no editable field. The flag must turn true only once the
                         // PaintEdtLC line of page two has been played.
                         EXPECT_FALSE(EditableFieldsFlag());
                         preview.CurrentPage = 2;
                         TRecordingCanvas canvas2;
                         pcPaintTextProc(canvas2);
                         page2 = canvas2.Lines;
                         editEnabled = preview.SBtnEditModus->isEnabled();
                     });
    EXPECT_EQ(page1, QStringList{QStringLiteral("TextOut 0 0 [Courier New 45 - $000000] \"eins\"")});
    // Page two has no font line, so the canvas keeps Arial 40: user font and factor take effect
    // where a recorded font line is played.
    EXPECT_EQ(page2, QStringList{QStringLiteral("DrawText 0 0 10 -10 $a924 [Arial 40 - $000000] \"zwei\"")});
    EXPECT_TRUE(EditableFieldsFlag());
    EXPECT_TRUE(editEnabled);
}
