// Box texts wider than their box on a real canvas: drawn smaller or broken at a word, whole and
// inside the box, also when the page asks for no clipping; and the print fonts the canvas uses.

#include "PrintCanvas.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace print;

namespace {

/// 1 logical unit (0.1 mm) = 1 pixel; the page corner is the image corner.
struct TImagePage {
    QImage Image{1200, 400, QImage::Format_RGB32};
    TImagePage() { Image.fill(Qt::white); }
};

struct TInk {
    bool Any = false;
    int Left = 100000, Right = -1, Top = 100000, Bottom = -1;
};

TInk Ink(const QImage& image)
{
    TInk ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                ink.Any = true;
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
            }
    return ink;
}

/// Draws one box text on an image and answers where its ink is.
TInk DrawBoxText(const TBox& box, const QString& text, int format, int fontHeight = 36)
{
    TImagePage page;
    {
        QPainter painter(&page.Image);
        TPainterCanvas canvas(&painter, 1.0, QPointF(0, 0), TCanvasKind::Other);
        canvas.Font.Name = QStringLiteral("Arial");
        canvas.Font.Height = fontHeight;
        canvas.Font.Style = fsBold;
        canvas.DrawText(box, text, format);
    }
    return Ink(page.Image);
}

/// A PDF page holding the box text (font height 36, about 9 pt); pdftotext run on it with the
/// given options.
QString PdfOf(const TBox& box, const QString& text, int format, const QStringList& options)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fit.pdf"));
    {
        QPdfWriter writer(file);
        writer.setResolution(254);
        QPainter painter(&writer);
        TPainterCanvas canvas(&painter, 1.0, QPointF(0, 0), TCanvasKind::Printer);
        canvas.Font.Name = QStringLiteral("Arial");
        canvas.Font.Height = 36;
        canvas.DrawText(box, text, format);
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), options + QStringList{file, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

/// The text pdftotext reads from a PDF page holding the box text.
QString PdfTextOf(const TBox& box, const QString& text, int format)
{
    return PdfOf(box, text, format, {QStringLiteral("-raw")}).simplified();
}

/// The point size of each word of the box text on the PDF page: pdftotext's word box spans the
/// face's ascent and descent, 1.117 em of Liberation Sans.
QList<double> PdfWordSizes(const TBox& box, const QString& text, int format)
{
    static const QRegularExpression word(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">"));
    QList<double> sizes;
    const QString html = PdfOf(box, text, format, {QStringLiteral("-bbox")});
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes << (m.captured(2).toDouble() - m.captured(1).toDouble()) / 1.117;
    }
    return sizes;
}

// The formats the page player gives TextLC / TextCC / TextRC with the clipping a job starts with
// (end ellipsis), without clipping, and with clipping to the box.
constexpr int FormatsLC[] = {0xA924, 0x924, 0x824};

} // namespace

TEST(TextFit, ReportFacesMapToTheMetricCompatibleFonts)
{
    const struct {
        const char* Name;
        const char* Family;
    } cases[] = {{"Arial", "Liberation Sans"},           {"Helvetica", "Liberation Sans"},
                 {"#USERFONT#", "Liberation Sans"},      {"Times New Roman", "Liberation Serif"},
                 {"Courier New", "Liberation Mono"},     {"MS Sans Serif", "Liberation Sans"},
                 {"Verdana", "DejaVu Sans"},             {"Tahoma", "DejaVu Sans"}};
    for (const auto& c : cases) {
        const QString family = PrintFontFamily(QString::fromLatin1(c.Name));
        EXPECT_EQ(family, QLatin1String(c.Family)) << c.Name;
        // Found through fontconfig, not replaced by a fallback.
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family) << c.Name;
    }
}

TEST(TextFit, ALabelWiderThanItsBoxStaysInsideWithoutClipping)
{
    // One line high: the label is drawn smaller on one line.
    const TBox box{100, -100, 400, -150};
    for (int format : FormatsLC) {
        const TInk ink = DrawBoxText(box, QStringLiteral("\u0394p(Sondereinbauten)"), format);
        ASSERT_TRUE(ink.Any) << format;
        EXPECT_GE(ink.Left, box.X1) << format;
        EXPECT_LE(ink.Right, box.X2) << format;
        EXPECT_GE(ink.Top, -box.Y1) << format;
        EXPECT_LE(ink.Bottom, -box.Y2) << format;
    }
}

TEST(TextFit, AHighBoxTakesTheTextOnTwoLinesBrokenAtAWord)
{
    const TBox box{100, -100, 500, -200};
    const QString text = QStringLiteral("Thermisch ungünstigster Heizkörper");
    const TInk ink = DrawBoxText(box, text, 0xA925);
    ASSERT_TRUE(ink.Any);
    EXPECT_GE(ink.Left, box.X1);
    EXPECT_LE(ink.Right, box.X2);
    EXPECT_GE(ink.Top, -box.Y1);
    EXPECT_LE(ink.Bottom, -box.Y2);
    EXPECT_GT(ink.Bottom - ink.Top, 50) << "two lines of about 36 units";
    // Drawn whole, every word once.
    EXPECT_EQ(PdfTextOf(box, text, 0xA925), QStringLiteral("Thermisch ungünstigster Heizkörper"));
}

TEST(TextFit, TextsThatFitAreDrawnAsBeforeAndNothingIsCut)
{
    for (int format : FormatsLC) {
        EXPECT_EQ(PdfTextOf(TBox{100, -100, 300, -150}, QStringLiteral("Anlagendaten"), format), QStringLiteral("Anlagendaten"))
            << format;
        EXPECT_EQ(PdfTextOf(TBox{100, -100, 350, -150}, QStringLiteral("Lüftungswärmeverlust"), format),
                  QStringLiteral("Lüftungswärmeverlust"))
            << format;
    }
    // A text that fits keeps its size: its ink is as high as that of the same text in a wide box.
    const TInk narrow = DrawBoxText(TBox{100, -100, 400, -150}, QStringLiteral("Raum"), 0xA924);
    const TInk wide = DrawBoxText(TBox{100, -100, 1100, -150}, QStringLiteral("Raum"), 0xA924);
    EXPECT_EQ(narrow.Bottom - narrow.Top, wide.Bottom - wide.Top);
    EXPECT_EQ(narrow.Right - narrow.Left, wide.Right - wide.Left);
}

// A text that would have to be drawn below 7 pt to fit: on two lines where the box is high enough
// for two at that size, else shortened at its end with "…"; never smaller than 7 pt, never out of
// its box.
TEST(TextFit, ATextIsNeverDrawnBelowSevenPointsButBrokenOrShortened)
{
    const struct {
        const char* Text;
        TBox Box;
        const char* Read; // what pdftotext reads on the page
    } cases[] = {
        // One line high: shortened.
        {"Lüftungswärmeverlust", {100, -100, 200, -150}, "Lüftun…"},
        {"unbeheizter Raum", {100, -100, 240, -144}, "unbeheizt…"},
        // High enough for two lines of 7 pt: broken at the blank, both words whole.
        {"unbeheizter Raum", {100, -100, 240, -170}, "unbeheizter Raum"},
        // Two lines, the longer one still too wide: that one is shortened.
        {"Transmissionswärmeverlust gesamt", {100, -100, 240, -170}, "Transmiss… gesamt"},
        // Not even one letter fits: the ellipsis alone.
        {"Wärme", {100, -100, 130, -150}, "…"},
    };
    // The measure: a text that fits keeps its font of 3.6 mm cell height, about 9.1 pt.
    const QList<double> fitting = PdfWordSizes(TBox{100, -100, 1000, -150}, QStringLiteral("Raum"), FormatsLC[0]);
    ASSERT_EQ(fitting.size(), 1);
    EXPECT_NEAR(fitting[0], 9.1, 0.3);
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        for (int format : FormatsLC) {
            SCOPED_TRACE(std::string(c.Text) + " " + std::to_string(format));
            EXPECT_EQ(PdfTextOf(c.Box, text, format), QString::fromUtf8(c.Read));
            const QList<double> sizes = PdfWordSizes(c.Box, text, format);
            EXPECT_FALSE(sizes.isEmpty());
            for (double size : sizes)
                EXPECT_GE(size, 6.9);
            const TInk ink = DrawBoxText(c.Box, text, format);
            ASSERT_TRUE(ink.Any);
            EXPECT_GE(ink.Left, c.Box.X1);
            EXPECT_LE(ink.Right, c.Box.X2);
            EXPECT_GE(ink.Top, -c.Box.Y1);
            EXPECT_LE(ink.Bottom, -c.Box.Y2);
        }
    }
}

// A wrapped text with a word longer than its box: drawn smaller down to 7 pt, and that word shortened.
TEST(TextFit, AWrappedTextKeepsSevenPointsAndShortensAWordTooLong)
{
    const TBox box{100, -100, 200, -300};
    const QString text = QStringLiteral("Der Transmissionswärmeverlust");
    EXPECT_EQ(PdfTextOf(box, text, DT_WORDBREAK), QStringLiteral("Der Trans…"));
    for (double size : PdfWordSizes(box, text, DT_WORDBREAK))
        EXPECT_GE(size, 6.9);
    const TInk ink = DrawBoxText(box, text, DT_WORDBREAK);
    EXPECT_LE(ink.Right, box.X2);
}
