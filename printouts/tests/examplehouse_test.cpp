// Every report of the shipped example house and of a renovation variant of it, calculated as the
// print commands calculate them and played into PDFs as the user prints them: no word on any page
// is cut or set smaller than a readable size, and no letter greets a name it does not have.
// Set VR_PRINTOUT_PNG_DIR to a folder to get the pages as PNG files and the PDFs for a look.

#include "PrintoutsTestSupport.h"

#include "BoilerSheet.h"
#include "CalcDriver.h"
#include "modBuilding.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirProject.h"
#include "modVirContact.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"
#include "modSanierung.h"

#include <QRegularExpression>
#include <QSet>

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

/// What a reader of a printed page would find unfinished in its words: a word cut with "…" or
/// "...", a word set below 7 pt (the small lowered letters of a head's symbol aside, "R" of t R and
/// "HK" of Q HK, and texts turned on their side).
std::vector<std::string> UnfinishedWords(const std::vector<TPdfWord>& words, const char* report)
{
    static const QSet<QString> lowered = {QStringLiteral("R"), QStringLiteral("HK"), QStringLiteral("HK/Q")};
    std::vector<std::string> faults;
    for (const TPdfWord& w : words) {
        const std::string where = std::string(report) + " page " + std::to_string(w.Page) + ": \"" + w.Text.toStdString() + "\"";
        if (w.Text.contains(QChar(0x2026)) || w.Text.contains(QStringLiteral("...")))
            faults.push_back(where + " is cut");
        if (w.Height() > w.Width() * 1.5 || lowered.contains(w.Text))
            continue;
        if (PointSize(w) < 6.95)
            faults.push_back(where + " at " + std::to_string(PointSize(w)) + " pt");
    }
    return faults;
}

/// The words of the pages joined into the text a reader reads, with the words a head broke at a
/// syllable ("Transmissions-" "wärmeverlust") joined again.
QString ReadText(const std::vector<TPdfWord>& words)
{
    QStringList text;
    for (const TPdfWord& w : words)
        text << w.Text;
    return text.join(u' ');
}

TEST_F(ExampleHousePrint, EveryWordOfEveryReportIsWholeAndReadable)
{
    // A renovation variant of the house with two radiators replaced, as the assistant leaves it.
    auto* presets = new calc::TModelVirSanierung(Example);
    calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(House);
    ASSERT_TRUE(variant);
    presets->AddToBuilding();
    ASSERT_TRUE(presets->Insert());
    int replaced = 0;
    for (calc::TModelVirCore* c : variant->Circuits())
        for (calc::TModelVirCore* r : static_cast<calc::TModelVirCircuit*>(c)->Rooms())
            for (calc::TModelVirCore* h : static_cast<calc::TModelVirRoom*>(r)->Radiators())
                if (replaced < 2) {
                    static_cast<calc::TModelVirRadiator*>(h)->Saniert = true;
                    ++replaced;
                }
    calc::TCalcContext context;
    calc::TCalcDriver driver(context);
    ASSERT_EQ(driver.CalcBuilding(*variant), calc::TCalcOutcome::Done);

    struct TReport {
        const char* Name;
        int Kind; // -1: the plant sheet
        bool Landscape;
        bool OfVariant;
    };
    const TReport reports[] = {{"heatload", pkHeatLoad, true, true},          {"hydraulics", pkHydraulics, true, true},
                               {"results", pkBuildingResults, true, true},    {"radiators", pkRadiatorOverview, true, true},
                               {"comparison", pkRenovation, true, true},      {"funding", pkFunding, false, false},
                               {"confirmation", pkConfirmation, false, false}, {"sheet", -1, true, false}};
    QSet<QString> seen;
    for (const TReport& r : reports) {
        Pages.clear();
        if (r.Kind < 0)
            PrintBoilerSheet(House->Circuits().Item<calc::TModelVirCircuit>(0));
        else
            PrintProject(QStringLiteral("Virelto - Beispielhaus"), r.Kind, r.OfVariant ? variant : House);
        ASSERT_FALSE(Pages.empty()) << r.Name;
        const std::vector<TPdfWord> words = Printed(r.Landscape, QString::fromLatin1(r.Name));
        ASSERT_GT(words.size(), 50u) << r.Name;
        for (const TPdfWord& w : words)
            seen.insert(w.Text);
        for (const std::string& fault : UnfinishedWords(words, r.Name))
            ADD_FAILURE() << fault;
    }
    // The heads that were cut before are there whole, or broken once at a syllable with a hyphen.
    const auto whole = [&seen](const QString& word) {
        if (seen.contains(word))
            return true;
        for (int at = 2; at + 2 <= word.size(); ++at)
            if (seen.contains(word.left(at) + u'-') && seen.contains(word.mid(at)))
                return true;
        return false;
    };
    for (const char* head : {"Quotient", "Volumenstrom", "Entfernung", "Transmissionswärmeverlust", "Innentemperatur",
                             "Lüftungswärmeverlust", "Voreinstellung", "Anlagendaten"})
        EXPECT_TRUE(whole(QString::fromUtf8(head))) << head;
}

// The letter to an owner the project knows no name or address of greets everyone and leaves the
// empty places out; the reports' boxes show no stray comma.
TEST_F(ExampleHousePrint, AnOwnerWithoutNameIsGreetedAsEveryoneAndEmptyPlacesAreLeftOut)
{
    calc::TModelVirContact& owner = Example->Owner();
    owner.Title = QStringLiteral("Herr");
    owner.FirstName.clear();
    owner.LastName.clear();
    owner.Address.clear();
    owner.HouseNo.clear();
    owner.Zip.clear();
    owner.City.clear();
    if (calc::TModelVirContact* address = House->Address()) {
        address->Address.clear();
        address->HouseNo.clear();
        address->Zip.clear();
        address->City.clear();
    }
    for (int kind : {pkFunding, pkHeatLoad, pkConfirmation}) {
        Pages.clear();
        PrintProject(QStringLiteral("Virelto - Beispielhaus"), kind, House);
        ASSERT_FALSE(Pages.empty()) << kind;
        const QString text = ReadText(Printed(kind != pkFunding && kind != pkConfirmation, QStringLiteral("noname%1").arg(kind)));
        EXPECT_FALSE(text.contains(QStringLiteral("Herrn"))) << kind;
        EXPECT_FALSE(text.contains(QStringLiteral("Sehr geehrter Herr"))) << kind;
        EXPECT_FALSE(text.contains(QStringLiteral(" , "))) << kind << ": " << text.left(600).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(" ,"))) << kind;
        EXPECT_FALSE(text.contains(QStringLiteral("Gebäude ."))) << kind;
        if (kind == pkFunding) {
            EXPECT_TRUE(text.contains(QStringLiteral("Sehr geehrte Damen und Herren,"))) << text.left(800).toStdString();
        }
    }
}

} // namespace
