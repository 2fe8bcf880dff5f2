// Box texts wider than their box on a real canvas: drawn smaller or broken at a word, whole and
// inside the box, also when the page asks for no clipping; and the print fonts the canvas uses.

#include "PrintCanvas.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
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

/// The text pdftotext reads from a PDF page holding the box text.
QString PdfTextOf(const TBox& box, const QString& text, int format)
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
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), file, QStringLiteral("-")});
    pdftotext.waitForFinished(30000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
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
        EXPECT_EQ(PdfTextOf(TBox{100, -100, 200, -150}, QStringLiteral("Lüftungswärmeverlust"), format),
                  QStringLiteral("Lüftungswärmeverlust"))
            << format;
    }
    // A text that fits keeps its size: its ink is as high as that of the same text in a wide box.
    const TInk narrow = DrawBoxText(TBox{100, -100, 400, -150}, QStringLiteral("Raum"), 0xA924);
    const TInk wide = DrawBoxText(TBox{100, -100, 1100, -150}, QStringLiteral("Raum"), 0xA924);
    EXPECT_EQ(narrow.Bottom - narrow.Top, wide.Bottom - wide.Top);
    EXPECT_EQ(narrow.Right - narrow.Left, wide.Right - wide.Left);
}
