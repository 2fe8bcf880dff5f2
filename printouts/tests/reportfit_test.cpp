// The heat-load and hydraulics reports drawn through the engine: every text stays inside its cell
// and is drawn whole (a head breaks over its lines rather than being shortened), and their
// PDFs carry the print fonts embedded.
// Set VR_PRINTOUT_PNG_DIR to a folder to get the pages as PNG files for a look.

#include "PrintoutsTestSupport.h"

#include "modBuilding.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "ProgrammMeldungen.h"

#include <QRegularExpression>
#include <QSet>

using namespace printouts;

namespace {

constexpr int Dpi = 150;

double Pixels(int units)
{
    return units * Dpi / 254.0;
}

/// The commands that set the font state a text line is drawn with.
bool IsStateLine(const QString& line)
{
    static const QStringList state = {"FontName", "FontHeight", "FntHighAbs", "FontColor", "FontStyle",
                                      "AddFntStyl", "SubFntStyl", "Clipping"};
    return state.contains(line.left(10).trimmed());
}

/// Adds a font state line to the state a text is drawn with, dropping the lines it overrides, so
/// that each text is drawn after a handful of lines instead of every one the page has set so far.
void KeepState(QStringList& state, const QString& line)
{
    const QString command = line.left(10).trimmed();
    QStringList overridden{command};
    if (command == QLatin1String("FontHeight") || command == QLatin1String("FntHighAbs"))
        overridden = {QStringLiteral("FontHeight"), QStringLiteral("FntHighAbs")};
    else if (command == QLatin1String("FontStyle"))
        overridden = {QStringLiteral("FontStyle"), QStringLiteral("AddFntStyl"), QStringLiteral("SubFntStyl")};
    else if (command == QLatin1String("AddFntStyl") || command == QLatin1String("SubFntStyl"))
        overridden.clear(); // they change the style set before them
    state.erase(std::remove_if(state.begin(), state.end(),
                               [&](const QString& kept) { return overridden.contains(kept.left(10).trimmed()); }),
                state.end());
    state << line;
}

struct TInk {
    bool Any = false;
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
};

/// The bounds of everything not white in the rows from top to bottom (pixels).
TInk InkBounds(const QImage& image, int top, int bottom)
{
    TInk ink;
    const int width = image.width();
    const QRgb white = qRgb(255, 255, 255);
    for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // Most of a band is paper: only the rest is weighed.
            if (row[x] == white || qGray(row[x]) > 200)
                continue;
            if (!ink.Any) {
                ink = {true, x, x, y, y};
            } else {
                ink.Left = std::min(ink.Left, x);
                ink.Right = std::max(ink.Right, x);
                ink.Top = std::min(ink.Top, y);
                ink.Bottom = std::max(ink.Bottom, y);
            }
        }
    }
    return ink;
}

/// The page lines drawn as RenderPageImage would draw them, but only the band of pixel rows from
/// top to bottom: a text is looked at where it is, without painting and scanning a whole page.
QImage RenderBand(const QStringList& lines, int paperWidth, int top, int bottom)
{
    const double scale = Dpi / 254.0;
    QImage image(int(std::lround(paperWidth * scale)), std::max(1, bottom - top + 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    print::TPainterCanvas canvas(&painter, scale, QPointF(0, -top), print::TCanvasKind::Other);
    canvas.Font.Name = QStringLiteral("Arial");
    canvas.Font.Height = 40;
    canvas.Font.Color = 0;
    canvas.Brush.Style = print::TBrushStyle::Clear;
    print::PlayPageLines(canvas, lines);
    painter.end();
    return image;
}

int Field(const QString& line, int n)
{
    return line.mid(10 + 5 * (n - 1), 5).trimmed().toInt();
}

class ReportFitTest : public prttest::TPrintoutsFixture
{
protected:
    void SetUp() override
    {
        TPrintoutsFixture::SetUp();
        Project->Owner().LastName = QStringLiteral("Berger");
        Project->SetDesignOutdoorTemperature(-12);
        Building->Name = QStringLiteral("Lindenweg 4");
        calc::TModelVirCircuit* circuit = AddCircuit();
        circuit->Name = QStringLiteral("HK Erdgeschoss");
        circuit->VorlaufTemperatur = 55;
        circuit->RuecklaufTemperatur = 45;
        // A measure text of more than a box's width before its first break.
        circuit->BalanceMeasureText = environment::GetText(6267) + u' ' + environment::GetText(5695) + u' ' +
                                      environment::GetText(6073) + u' ' + environment::GetText(6071) +
                                      QStringLiteral(" |") + environment::GetText(7161);
        const char* const names[] = {"Wohnzimmer", "Schlafzimmer", "Kinderzimmer", "Badezimmer"};
        for (const char* name : names) {
            calc::TModelVirRoom* room = Room(circuit, QString::fromUtf8(name), 1234);
            calc::TModelVirRadiator* radiator = AddRadiator(room);
            radiator->Name = QStringLiteral("Platte 22/600/800");
            radiator->Leistung = 1234;
        }
    }

    /// Each box text and framed text of the page drawn alone with the font state before it: its
    /// ink lies inside its cell (framed texts: between their left and right edges).
    /// Answers how many texts were checked.
    int ExpectEveryTextInItsCell(const QStringList& page, bool landscape, const std::string& what)
    {
        const int width = landscape ? 2970 : 2100;
        const int height = landscape ? 2100 : 2970;
        QStringList state;
        int checked = 0;
        for (const QString& line : page) {
            if (IsStateLine(line)) {
                KeepState(state, line);
                continue;
            }
            const QString command = line.left(10).trimmed();
            const bool box = command == QLatin1String("TextLC") || command == QLatin1String("TextCC") ||
                             command == QLatin1String("TextRC");
            const bool framed = command == QLatin1String("TextOutFrm") && Field(line, 3) != 0;
            if ((!box && !framed) || line.mid(30).trimmed().isEmpty())
                continue;
            const int x1 = Field(line, 1);
            const int y1 = Field(line, 2);
            const int x2 = Field(line, 3);
            const int y2 = box ? Field(line, 4) : y1;
            // Framed texts hang on a reference line: look a few lines around it.
            const int margin = box ? 40 : 120;
            const int top = std::max(0, int(Pixels(-y1 - margin)));
            const int bottom = std::min(int(Pixels(height)) - 1, int(Pixels(-y2 + margin)));
            const QImage image = RenderBand(state + QStringList{line}, width, top, bottom);
            TInk ink = InkBounds(image, 0, bottom - top);
            if (!ink.Any)
                continue;
            ink.Top += top;
            ink.Bottom += top;
            ++checked;
            const double tolerance = 2.0;
            EXPECT_GE(ink.Left, Pixels(x1) - tolerance) << what << ": " << line.toStdString();
            EXPECT_LE(ink.Right, Pixels(x2) + tolerance) << what << ": " << line.toStdString();
            // A left-aligned text keeps clear of the page's right frame line.
            if (command == QLatin1String("TextLC")) {
                EXPECT_LT(ink.Right, Pixels(printouts::PrintLayout().Right) - 1.0) << what << ": " << line.toStdString();
            }
            if (box) {
                EXPECT_GE(ink.Top, Pixels(-y1) - tolerance) << what << ": " << line.toStdString();
                EXPECT_LE(ink.Bottom, Pixels(-y2) + tolerance) << what << ": " << line.toStdString();
            }
        }
        return checked;
    }

    /// Every word of the page's plain texts is in the PDF's text: nothing is cut, and no word is
    /// shortened with "…" or "...".
    void ExpectEveryWordWhole(const QString& pdfText, const std::string& what)
    {
        QSet<QString> words;
        for (const QString& w : pdfText.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            words.insert(w);
        EXPECT_FALSE(pdfText.contains(QStringLiteral("..."))) << what;
        EXPECT_FALSE(pdfText.contains(QChar(0x2026))) << what << ": " << pdfText.toStdString();
        for (const QStringList& page : Pages)
            for (const prttest::TBoxText& t : prttest::BoxTexts(page)) {
                if (t.Text.contains(u'|') || t.Text.contains(u'#') || t.Text.startsWith(QChar(0xB0)))
                    continue;
                for (const QString& w : t.Text.split(u' ', Qt::SkipEmptyParts))
                    EXPECT_TRUE(words.contains(w)) << what << ": \"" << w.toStdString() << "\" of \""
                                                   << t.Text.toStdString() << "\"";
            }
    }
};

TEST_F(ReportFitTest, HeatLoadAndHydraulicsReportsKeepEveryTextWholeInsideItsCell)
{
    for (int kind : {pkHeatLoad, pkHydraulics, pkFunding}) {
        Pages.clear();
        PrintProject(QStringLiteral("Virelto - Lindenweg"), kind, Building);
        ASSERT_FALSE(Pages.empty()) << kind;
        const bool landscape = kind != pkFunding;
        const std::string what = "report " + std::to_string(kind);
        int checked = 0;
        for (size_t i = 0; i < Pages.size(); ++i) {
            SavePng(i, landscape, QStringLiteral("report%1_page%2").arg(kind).arg(i + 1));
            checked += ExpectEveryTextInItsCell(Pages[i], landscape, what + " page " + std::to_string(i + 1));
        }
        EXPECT_GT(checked, 40) << what;
        ExpectEveryWordWhole(PdfText(landscape, QStringLiteral("fit%1.pdf").arg(kind)), what);
    }
}

TEST_F(ReportFitTest, TheMeasuresAreBrokenIntoLinesThatFitTheirBoxInItsOwnFont)
{
    PrintProject(QStringLiteral("Virelto - Lindenweg"), pkHydraulics, Building);
    ASSERT_FALSE(Pages.empty());
    const TPrintLayout& l = PrintLayout();
    const int notesX = l.Left + l.Half() + 10;
    // The measure lines stand below the notes box's caption, on the page of the circuit's summary.
    std::vector<prttest::TBoxText> texts;
    int caption = 0;
    for (const QStringList& page : Pages) {
        texts = prttest::BoxTexts(page);
        for (const prttest::TBoxText& t : texts)
            if (t.Text == environment::GetText(5630))
                caption = t.Y1;
        if (caption != 0)
            break;
    }
    ASSERT_NE(caption, 0);
    QStringList drawn;
    for (const prttest::TBoxText& t : texts)
        if (t.Command == QLatin1String("TextLC") && t.X1 == notesX && t.Y1 < caption) {
            drawn << t.Text;
            // Not squeezed by the engine into a smaller font or two lines in one.
            EXPECT_EQ(WrappedLines(t.Text, t.X2 - t.X1, 36, print::fsBold).size(), 1) << t.Text.toStdString();
            EXPECT_LT(t.X2, l.Right);
        }
    EXPECT_GE(drawn.size(), 3) << drawn.join(u'/').toStdString();
    QString measure = Building->Circuits().Item<calc::TModelVirCircuit>(0)->BalanceMeasureText;
    EXPECT_EQ(drawn.join(u' ').simplified(), measure.remove(u'|').simplified());
}

// The system data's caption and a radiator's note would fill their boxes to the width: on paper they
// keep clear of the lines beside them, so that they read as inside their box.
TEST_F(ReportFitTest, TheSystemDataCaptionAndTheNotesKeepClearOfTheirLines)
{
    calc::TModelVirCircuit* circuit = Building->Circuits().Item<calc::TModelVirCircuit>(0);
    calc::TModelVirRadiator* worst = static_cast<calc::TModelVirRoom*>(circuit->Rooms().First())
                                         ->Radiators()
                                         .Item<calc::TModelVirRadiator>(0);
    // A note of the longest kind made a little wider than its cell (its last word in capitals), so
    // that it is drawn smaller to the cell's width.
    QString note = environment::GetText(5700);
    note = note.left(note.lastIndexOf(u' ') + 1) + note.mid(note.lastIndexOf(u' ') + 1).toUpper();
    worst->ResultMessages().Add(calc::TMeldung::Create(note, calc::mkHinweis));
    PrintProject(QStringLiteral("Virelto - Lindenweg"), pkHydraulics, Building);
    ASSERT_FALSE(Pages.empty());
    const TPrintLayout& l = PrintLayout();
    // The caption keeps 2 mm from its band's lines, the note 1 mm from the table's right line.
    const struct {
        QString Text;
        int LeftLine, RightLine, Gap;
    } cases[] = {{environment::GetText(369), l.Left, 400, 20}, {note, 0, l.Right, 10}};
    for (const auto& c : cases) {
        int found = 0;
        for (size_t i = 0; i < Pages.size(); ++i) {
            QStringList state;
            for (const QString& line : Pages[i]) {
                if (IsStateLine(line)) {
                    KeepState(state, line);
                    continue;
                }
                if (!line.startsWith(QLatin1String("Text")) || line.mid(30) != c.Text)
                    continue;
                ++found;
                const int top = int(Pixels(-Field(line, 2)));
                const int bottom = int(Pixels(-Field(line, 4)));
                const TInk ink = InkBounds(RenderBand(state + QStringList{line}, 2970, top, bottom), 0, bottom - top);
                ASSERT_TRUE(ink.Any) << c.Text.toStdString();
                const double gap = Pixels(c.Gap);
                if (c.LeftLine > 0) {
                    EXPECT_GE(ink.Left, Pixels(c.LeftLine) + gap) << c.Text.toStdString();
                }
                EXPECT_LE(ink.Right, Pixels(c.RightLine) - gap) << c.Text.toStdString();
            }
        }
        EXPECT_EQ(found, 1) << c.Text.toStdString();
    }
}

TEST_F(ReportFitTest, TheTypologyKeyOfABuildingIsNeverPrinted)
{
    Building->GebKatName = QStringLiteral("TypologieDeutschland / ID=EFH_F | 0 / 1 / 1 / 1 / 1 / 1");
    Building->BildPfad = QStringLiteral("Typologie\\DNA\\EFH_F|||1958 - 1968|||EFH_F");
    for (int kind : {pkHeatLoad, pkHydraulics, pkBuildingResults, pkRadiatorOverview, pkFunding}) {
        Pages.clear();
        PrintProject(QStringLiteral("Virelto - Lindenweg"), kind, Building);
        ASSERT_FALSE(Pages.empty()) << kind;
        for (const QStringList& page : Pages)
            for (const QString& line : prttest::TextLines(page)) {
                EXPECT_FALSE(line.contains(QStringLiteral("ID="))) << kind << " " << line.toStdString();
                EXPECT_FALSE(line.contains(QStringLiteral("EFH_F"))) << kind << " " << line.toStdString();
                EXPECT_FALSE(line.contains(QStringLiteral("Typologie\\"))) << kind << " " << line.toStdString();
            }
        // The construction-age class is shown as its plain text.
        if (kind == pkHeatLoad) {
            EXPECT_TRUE(prttest::HasLineContaining(Pages.front(), QStringLiteral("1958 - 1968")));
        }
    }
}

TEST_F(ReportFitTest, PdfEmbedsTheMetricCompatibleFonts)
{
    PrintProject(QStringLiteral("Virelto - Lindenweg"), pkHeatLoad, Building);
    ASSERT_FALSE(Pages.empty());
    ASSERT_FALSE(PdfText(true, QStringLiteral("fonts.pdf")).isEmpty());
    QProcess pdffonts;
    pdffonts.start(QStringLiteral("pdffonts"), {Temp.filePath(QStringLiteral("fonts.pdf"))});
    ASSERT_TRUE(pdffonts.waitForFinished(30000));
    const QStringList rows = QString::fromUtf8(pdffonts.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(rows.size(), 2) << rows.join(u'\n').toStdString();
    bool sans = false;
    for (const QString& row : rows.mid(2)) {
        // name type encoding emb sub uni object ID: every font is embedded, none is DejaVu.
        const QStringList columns = row.split(u' ', Qt::SkipEmptyParts);
        ASSERT_GE(columns.size(), 5) << row.toStdString();
        EXPECT_TRUE(row.contains(QStringLiteral("Liberation"))) << row.toStdString();
        sans = sans || row.contains(QStringLiteral("LiberationSans"));
        const int emb = int(columns.size()) - 5;
        EXPECT_EQ(columns.at(emb), QStringLiteral("yes")) << row.toStdString();
    }
    EXPECT_TRUE(sans);
}

} // namespace
