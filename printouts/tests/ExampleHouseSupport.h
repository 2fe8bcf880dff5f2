#pragma once

// The shipped example house opened, calculated and printed as the print commands do, its pages
// played into PDFs and read back word by word with their sizes (pdftotext).
// Set VR_PRINTOUT_PNG_DIR to a folder to get the pages as PNG files and the PDFs for a look.

#include "PrintoutsTestSupport.h"
#include "../../print/tests/PrintedPdfSupport.h"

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

#include <string>
#include <vector>

using namespace printouts;

namespace exhouse {


using printtest::PdfWords;
using printtest::TPdfWord;
using printtest::UnfinishedWords;

/// The words of the pages joined into the text a reader reads, with the words a head broke at a
/// syllable ("Transmissions-" "wärmeverlust") joined again.
inline QString ReadText(const std::vector<TPdfWord>& words)
{
    QStringList text;
    for (const TPdfWord& w : words)
        text << w.Text;
    return text.join(u' ');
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

    /// A renovation variant of the house with two radiators replaced, as the assistant leaves it,
    /// calculated.
    calc::TModelVirBuilding* MakeVariant()
    {
        auto* presets = new calc::TModelVirSanierung(Example);
        calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(House);
        if (!variant)
            return nullptr;
        presets->AddToBuilding();
        if (!presets->Insert())
            return nullptr;
        int replaced = 0;
        for (calc::TModelVirCore* c : variant->Circuits())
            for (calc::TModelVirCore* r : static_cast<calc::TModelVirCircuit*>(c)->Rooms())
                for (calc::TModelVirCore* h : static_cast<calc::TModelVirRoom*>(r)->Radiators())
                    if (replaced < 2) {
                        // Replaced: a longer panel than the original's.
                        auto* radiator = static_cast<calc::TModelVirRadiator*>(h);
                        radiator->Saniert = true;
                        radiator->Breite += 100;
                        radiator->UpdateDisplayName();
                        ++replaced;
                    }
        calc::TCalcContext context;
        calc::TCalcDriver driver(context);
        return driver.CalcBuilding(*variant) == calc::TCalcOutcome::Done ? variant : nullptr;
    }

    /// Prints each report and answers the faults a reader would find; the words seen go to seen.
    struct TReport {
        const char* Name;
        int Kind; // -1: the plant sheet
        bool Landscape;
        calc::TModelVirBuilding* Building;
    };
    void ExpectEveryWordWholeAndReadable(const std::vector<TReport>& reports, QSet<QString>& seen)
    {
        for (const TReport& r : reports) {
            Pages.clear();
            if (r.Kind < 0)
                printouts::PrintBoilerSheet(House->Circuits().Item<calc::TModelVirCircuit>(0));
            else
                printouts::PrintProject(QStringLiteral("Virelto - Beispielhaus"), r.Kind, r.Building);
            ASSERT_FALSE(Pages.empty()) << r.Name;
            const std::vector<TPdfWord> words = Printed(r.Landscape, QString::fromLatin1(r.Name));
            ASSERT_GT(words.size(), 50u) << r.Name;
            for (const TPdfWord& w : words)
                seen.insert(w.Text);
            for (const std::string& fault : UnfinishedWords(words, r.Name))
                ADD_FAILURE() << fault;
        }
    }

    calc::TModelVirProject* Example = nullptr;
    calc::TModelVirBuilding* House = nullptr;

private:
    QString FImages;
};

} // namespace exhouse
