// A sample printout drawn through the image canvas must look like the project's control image.
// Set VR_UPDATE_CONTROL_IMAGES=1 to write the control image anew (then look at it before
// committing it).

#include "PrintTestSupport.h"

#include "PagePlayer.h"

#include <QImage>

using namespace print;
using printtest::TPrintTest;

namespace {

// Draws a sample report page with the PrntCopy calls, renders the page lines recorded from it and
// compares the result pixel by pixel with a stored PNG. DrawSamplePage is handed to
// RecordPreviewJob; the callback then reads the data module's PageList while the preview is at
// hand, and RenderPageImage turns the list into an image. DifferentShare gives the share of
// clearly different pixels. A second pass without the text lines shows that the allowed share is
// small enough to notice a real change.
const QString ControlImage = QStringLiteral(VR_TEST_DATA_DIR "/sample_page.png");

/// One page as a report draws it: frame, heading bar, a table, framed and rotated texts.
void DrawSamplePage()
{
    PrntCopyFontName(QStringLiteral("#USERFONT#"));
    PrntCopyPenColor(0);
    // Page units are 0.1 mm and y runs negative downwards, so the frame keeps 15 mm from the edges
    // of a 2100 x 2970 page: 2100 - 1950 = 150 and 2970 - 2820 = 150.
    PrntCopyRectangle(150, -150, 1950, -2820);
    PrntCopyBrushColor(0xD8D8D8);
    PrntCopyBrushStyle(0);
    PrntCopyRectangle(150, -150, 1950, -260);
    PrntCopyBrushStyle(1);
    PrntCopyFontHeight(50);
    PrntCopyFontStyle(fsBold);
    PrntCopyTextFrmLC(200, -150, 1900, -260, QStringLiteral("Heizlastberechnung"));
    PrntCopyFontStyle(0);
    PrntCopyFontHeight(35);
    PrntCopyTextFrmRC(200, -150, 1900, -260, QStringLiteral("Seite 1"));

    PrntCopyFontHeight(35);
    PrntCopyTextOut(200, -320, QStringLiteral("Projekt: Musterhaus, Lindenweg 4"));
    PrntCopyTextOutFrm(200, -400, QStringLiteral("Norm-Außentemperatur: -12,0 °C   Raumtemperatur: 20 °C"), 1900);

    const int left = 200;
    const int right = 1900;
    const int cols[] = {200, 700, 1100, 1500, 1900};
    const char* const head[] = {"Raum", "Fläche m²", "Heizlast W", "Heizkörper"};
    const char* const rows[][4] = {{"Wohnen", "32,5", "2.140", "HK 22 600x1400"},
                                   {"Küche", "12,0", "865", "HK 22 600x800"},
                                   {"Bad", "8,4", "910", "Handtuchheizkörper"},
                                   {"Schlafen", "16,2", "1.020", "HK 21 600x1000"}};
    int y = -500;
    PrntCopyBrushColor(0xF0F0F0);
    PrntCopyBrushStyle(0);
    PrntCopyRectangle(left, y, right, y - 70);
    PrntCopyBrushStyle(1);
    PrntCopyFontStyle(fsBold);
    for (int c = 0; c < 4; ++c)
        PrntCopyTextCC(cols[c], y, cols[c + 1], y - 70, QString::fromUtf8(head[c]));
    PrntCopyFontStyle(0);
    for (const auto& row : rows) {
        // y still holds the heading's top edge here, so each row steps down before it draws: the
        // rows start at -570, -640, -710 and -780, and the step after the loop puts the closing
        // line at -850.
        y -= 70;
        PrntCopyDrawLine(left, y, right, y);
        PrntCopyTextLC(cols[0] + 15, y, cols[1], y - 70, QString::fromUtf8(row[0]));
        PrntCopyTextRC(cols[1], y, cols[2] - 15, y - 70, QString::fromUtf8(row[1]));
        PrntCopyTextRC(cols[2], y, cols[3] - 15, y - 70, QString::fromUtf8(row[2]));
        PrntCopyTextLC(cols[3] + 15, y, cols[4], y - 70, QString::fromUtf8(row[3]));
    }
    y -= 70;
    PrntCopyDrawLine(left, y, right, y);
    for (int c : cols)
        PrntCopyDrawLine(c, -500, c, y);

    PrntCopyFontHeight(35);
    PrntCopyTextFrmLR(200, -900, 1900, -960, QStringLiteral("Summe der Raumheizlasten des Gebäudes"));
    PrntCopyFontColor(0x0000C0);
    // The figure matches the table: 2140 + 865 + 910 + 1020 = 4935.
    PrntCopyTextFrmCC(200, -1000, 1900, -1060, QStringLiteral("~Q|<N| = 4.935 W"));
    PrntCopyFontColor(0);
    PrntCopyFontHeight(30);
    PrntCopyTextOutRot(120, -2700, 90, QStringLiteral("Erstellt mit Virelto"), 0);
    PrntCopyPenColor(0x808080);
    PrntCopyDrawLine(200, -2700, 1900, -2700);
    PrntCopyTextFrmCC(200, -2700, 1900, -2780, QStringLiteral("Musterfirma Heizungsbau · Hauptstraße 1 · 12345 Musterstadt"));
}

/// The share of pixels whose colours differ by more than 64 in any channel.
double DifferentShare(const QImage& a, const QImage& b)
{
    qint64 different = 0;
    // Only a's size is walked, so b must be at least as large; a must not be empty, or the share
    // becomes 0 / 0.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 64 || std::abs(qGreen(p) - qGreen(q)) > 64 || std::abs(qBlue(p) - qBlue(q)) > 64)
                ++different;
        }
    return double(different) / (double(a.width()) * a.height());
}

class ControlImageTest : public TPrintTest {};

} // namespace

TEST_F(ControlImageTest, TheSamplePageLooksLikeItsControlImage)
{
    QImage image;
    RecordPreviewJob({DrawSamplePage}, true, [&](TFormStdDruck& preview) {
        image = RenderPageImage(DataModulePrntCopy()->PageList, preview.PaperWidth, preview.PaperHeight, 100,
                                preview.UserFont, preview.TextColor);
    });
    // A4 at 100 dpi: 2100 / 254 x 100 = 826.8 and 2970 / 254 x 100 = 1169.3, rounded to whole
    // pixels.
    ASSERT_EQ(image.size(), QSize(827, 1169));
    // Writing comes before loading, so in this mode the first comparison sees the image just
    // saved.
    if (qEnvironmentVariable("VR_UPDATE_CONTROL_IMAGES") == QLatin1String("1")) {
        ASSERT_TRUE(image.save(ControlImage));
    }
    QImage control(ControlImage);
    ASSERT_FALSE(control.isNull()) << "missing control image " << ControlImage.toStdString();
    ASSERT_EQ(control.size(), image.size());
    const double share = DifferentShare(image.convertToFormat(QImage::Format_RGB32), control.convertToFormat(QImage::Format_RGB32));
    // Of 827 x 1169 = 966763 pixels, up to 2900 may differ.
    EXPECT_LT(share, 0.003) << "share of different pixels: " << share;
    // The comparison is not blind: the page without its texts differs clearly.
    QStringList withoutTexts;
    // Lines are dropped by how they begin: those starting with "Text" go, while the frames, rules
    // and font settings stay.
    RecordPreviewJob({DrawSamplePage}, true, [&](TFormStdDruck&) {
        for (const QString& line : DataModulePrntCopy()->PageList)
            if (!line.startsWith(QStringLiteral("Text")))
                withoutTexts << line;
    });
    const QImage other = RenderPageImage(withoutTexts, 2100, 2970, 100);
    const double otherShare =
        DifferentShare(other.convertToFormat(QImage::Format_RGB32), control.convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(otherShare, 0.003) << otherShare;
}
