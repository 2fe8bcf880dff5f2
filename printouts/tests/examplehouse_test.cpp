// Every report of the shipped example house, calculated as the print commands calculate it and
// played into a PDF as the user prints it: no word on any page is set smaller than a readable size.
// Set VR_PRINTOUT_PNG_DIR to a folder to get the pages as PNG files and the PDFs for a look.

#include "PrintoutsTestSupport.h"

#include "BoilerSheet.h"
#include "CalcDriver.h"
#include "modBuilding.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirProject.h"

#include <QRegularExpression>

using namespace printouts;

namespace {

/// A word of a PDF page as pdftotext places it, in points.
struct TPdfWord {
    int Page = 0;
    QString Text;
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    double Width() const { return Right - Left; }
    double Height() const { return Bottom - Top; }
};

/// The words of every page of a PDF with their boxes (pdftotext -bbox).
std::vector<TPdfWord> PdfWords(const QString& file)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000))
        return {};
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    static const QRegularExpression pageOrWord(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<TPdfWord> words;
    int page = 0;
    for (auto it = pageOrWord.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.push_back({page, m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                         m.captured(4).toDouble()});
    }
    return words;
}

/// The point size of a word set in Liberation Sans: pdftotext's box spans the face's ascent and
/// descent, 1.117 em.
double PointSize(const TPdfWord& word)
{
    return word.Height() / 1.117;
}

class ExampleHousePrint : public prttest::TPrintoutsFixture
{
protected:
    void SetUp() override
    {
        TPrintoutsFixture::SetUp();
        // The shipped pictures, as the program places them.
        FImages = environment::Path().ImagesDir;
        environment::Path().ImagesDir =
            QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/../Resource/Images")) + u'/';
        calc::CreateDataModTabellen();
        const QString file = Temp.filePath(QStringLiteral("Beispielhaus.virelto"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/Beispielhaus.virelto"), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        auto opened = std::make_unique<calc::TModelVirProject>(file);
        opened->OpenDatabase();
        ASSERT_TRUE(opened->IsOpen());
        ASSERT_TRUE(opened->LoadObjectTree());
        calc::SetCurrentProject(std::move(opened));
        Example = calc::CurrentProject();
        ASSERT_EQ(Example->Buildings.Count(), 1);
        House = static_cast<calc::TModelVirBuilding*>(Example->Buildings.GetItem(0));
        // As every print command does first.
        calc::TCalcContext context;
        calc::TCalcDriver driver(context);
        ASSERT_EQ(driver.CalcBuilding(*House), calc::TCalcOutcome::Done);
    }

    void TearDown() override
    {
        calc::SetCurrentProject(nullptr);
        calc::FreeDataModTabellen();
        environment::Path().ImagesDir = FImages;
        TPrintoutsFixture::TearDown();
    }

    /// The captured pages played into a PDF as the preview's PDF button writes it; its words.
    std::vector<TPdfWord> Printed(bool landscape, const QString& name)
    {
        const QString file = WritePdf(landscape, name + QStringLiteral(".pdf"));
        for (size_t i = 0; i < Pages.size(); ++i)
            SavePng(i, landscape, QStringLiteral("%1_page%2").arg(name).arg(i + 1));
        if (const QByteArray dir = qgetenv("VR_PRINTOUT_PNG_DIR"); !dir.isEmpty())
            QFile::copy(file, QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".pdf"));
        return PdfWords(file);
    }

    calc::TModelVirProject* Example = nullptr;
    calc::TModelVirBuilding* House = nullptr;

private:
    QString FImages;
};

TEST_F(ExampleHousePrint, NoWordOfAnyReportIsSetBelowSevenPoints)
{
    struct TReport {
        const char* Name;
        int Kind; // -1: the plant sheet
        bool Landscape;
    };
    const TReport reports[] = {{"heatload", pkHeatLoad, true},         {"hydraulics", pkHydraulics, true},
                               {"results", pkBuildingResults, true},   {"radiators", pkRadiatorOverview, true},
                               {"funding", pkFunding, false},          {"confirmation", pkConfirmation, false},
                               {"sheet", -1, true}};
    QSet<QString> seen;
    for (const TReport& r : reports) {
        Pages.clear();
        if (r.Kind < 0)
            PrintBoilerSheet(House->Circuits().Item<calc::TModelVirCircuit>(0));
        else
            PrintProject(QStringLiteral("Virelto - Beispielhaus"), r.Kind, House);
        ASSERT_FALSE(Pages.empty()) << r.Name;
        const std::vector<TPdfWord> words = Printed(r.Landscape, QString::fromLatin1(r.Name));
        ASSERT_GT(words.size(), 50u) << r.Name;
        for (const TPdfWord& w : words) {
            seen.insert(w.Text);
            // Rotated texts (the form's date in the margin) and the lowered or raised letters of a
            // head (Q with HK below) are small on purpose; every other word is read on paper.
            if (w.Height() > w.Width() || w.Text.size() < 4)
                continue;
            EXPECT_GE(PointSize(w), 6.9) << r.Name << " page " << w.Page << ": \"" << w.Text.toStdString() << "\" at "
                                         << PointSize(w) << " pt";
        }
    }
    // The texts that were set smallest before are there: the neighbouring space of a floor over the
    // cellar (shortened in its narrow cell) and the system data's caption.
    EXPECT_TRUE(std::any_of(seen.cbegin(), seen.cend(), [](const QString& w) { return w.startsWith(QLatin1String("unbeheizt")); }));
    EXPECT_TRUE(seen.contains(QStringLiteral("Anlagendaten")));
}

} // namespace
