#pragma once

// A house made by the start page's typology path (a detached house of 1972) and a renovation
// variant of it, calculated and printed: every report played into a PDF as the user prints it and
// read back word by word (pdftotext).
// Set VR_PRINTOUT_PNG_DIR to a folder to get the PDFs for a look.

#include "ProgramTestSupport.h"
#include "../../print/tests/PrintTestSupport.h"
#include "../../print/tests/PrintedPdfSupport.h"

#include "BoilerSheet.h"
#include "CalcSql.h"
#include "CalcDriver.h"
#include "PagePlayer.h"
#include "PrintCanvas.h"
#include "PrintFunc.h"
#include "RegisterBuildingViews.h"
#include "RegisterCircuitViews.h"
#include "RegisterGeneric.h"
#include "RegisterMainWindowParts.h"
#include "RegisterRenovation.h"
#include "RegisterResults.h"
#include "modSanierung.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

#include <QSqlQuery>
#include "NumEdit.h"
#include "vStart.h"



namespace typprint {

using printtest::PdfWords;
using printtest::TPdfWord;

class TypologyPrint : public programtest::TProgramFixture
{
protected:
    void SetUp() override
    {
        TProgramFixture::SetUp();
        FImages = environment::Path().ImagesDir;
        environment::Path().ImagesDir =
            QDir::cleanPath(QStringLiteral(VR_PROGRAMMDATEN_DIR) + QStringLiteral("/../Resource/Images")) + u'/';
        const QString folder = Temp.filePath(QStringLiteral("Print")) + u'/';
        printtest::InitPrintEngineIn(folder, QStringLiteral(VR_PROGRAMMDATEN_DIR "/I18NDV.MDB"));
        FPreviousDevice = print::SetPrintDevice(&Device);
        FPreviousRunner = print::SetModalRunner([this](QDialog& dialog) {
            // The preview would be shown: its pages are kept in page order.
            if (print::TDataModulePrntCopy* m = print::DataModulePrntCopy()) {
                auto records = m->ClientDataSetPreview;
                std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.Seite < b.Seite; });
                Pages.clear();
                for (const auto& record : records)
                    Pages.push_back(print::SplitPageText(QString::fromUtf8(print::InflatePageText(record.Inhalt))));
            }
            Q_UNUSED(dialog);
            return int(QDialog::Accepted);
        });
        print::JobState() = print::TJobState();
    }

    void TearDown() override
    {
        printtest::RestorePrintEngine(FPreviousRunner, FPreviousDevice);
        environment::Path().ImagesDir = FImages;
        TProgramFixture::TearDown();
    }

    // The kept pages played into a PDF as the preview's PDF button writes it; its words.
    std::vector<TPdfWord> Printed(bool landscape, const QString& name)
    {
        const QString file = Temp.filePath(name + QStringLiteral(".pdf"));
        printtest::WritePagesPdf(file, Pages, landscape);
        if (const QByteArray dir = qgetenv("VR_PRINTOUT_PNG_DIR"); !dir.isEmpty())
            QFile::copy(file, QString::fromLocal8Bit(dir) + u'/' + name + QStringLiteral(".pdf"));
        return PdfWords(file);
    }

    print::TRecordingPrintDevice Device;
    std::vector<QStringList> Pages;

    // The house as the start page makes it, with the strand length typed in, and a renovation
    // variant of it with two radiators replaced; both calculated.
    void MakeHouseAndVariant()
    {
        // The house as the start page makes it.
        auto* start = Form->findChild<mainwindow::TfrStart*>();
        ASSERT_NE(start, nullptr);
        auto typology = environment::OpenJetDatabase(QStringLiteral(VR_PROGRAMMDATEN_DIR "/Typologie.mdb"), true);
        ASSERT_TRUE(typology);
        start->SetTypologyDatabase(typology->Database());
        QTest::mouseClick(start->findChild<QWidget*>(QStringLiteral("btnEinHaus")), Qt::LeftButton);
        start->NumEditBaujahr->setFocus();
        start->NumEditBaujahr->selectAll();
        QTest::keyClicks(start->NumEditBaujahr, QStringLiteral("1972"));
        start->NumEditBaujahrExit();
        FileDialogs.Answers << Temp.filePath(QStringLiteral("Haus 1972.virelto"));
        QTest::mouseClick(start->btnOk, Qt::LeftButton);
        project = calc::CurrentProject();
        ASSERT_NE(project, nullptr);
        house = project->Buildings.Item<calc::TModelVirBuilding>(0);
        ASSERT_TRUE(house);

        // The one value the start page leaves to the user before the house calculates: the length of
        // the longest strand, as typed on the circuit page.
        for (calc::TModelVirCore* c : house->Circuits()) {
            auto* circuit = static_cast<calc::TModelVirCircuit*>(c);
            circuit->MaxLaenge = 25;
            ASSERT_TRUE(circuit->Save(false));
        }

        // A renovation variant with two radiators replaced.
        auto* presets = new calc::TModelVirSanierung(project);
        variant = presets->CreateVariantBuilding(house);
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
        const calc::TCalcOutcome outcome = driver.CalcBuilding(*house);
        if (outcome != calc::TCalcOutcome::Done) {
            QStringList texts;
            for (int i = 0; i < house->Messages().Count(); ++i)
                texts << house->Messages().GetItem(i)->GetText();
            for (calc::TModelVirCore* c : house->Circuits())
                for (int i = 0; i < static_cast<calc::TModelVirCircuit*>(c)->Messages().Count(); ++i)
                    texts << static_cast<calc::TModelVirCircuit*>(c)->Messages().GetItem(i)->GetText();
            ADD_FAILURE() << texts.join(QStringLiteral(" | ")).toStdString();
        }
        ASSERT_EQ(outcome, calc::TCalcOutcome::Done);
        // The variant's circuits get a controlled pump with a curve (10 to 800 mbar): a pump never
        // chosen serves no circuit of a variant.
        for (calc::TModelVirCore* c : variant->Circuits()) {
            auto* circuit = static_cast<calc::TModelVirCircuit*>(c);
            circuit->HasPump = circuit->IsPumpControlled = true;
            circuit->IsProduced = false;
            ASSERT_TRUE(circuit->Save(false));
            QSqlQuery q(project->Database());
            for (const double flow : {0.0, 20.0}) {
                ASSERT_TRUE(q.prepare(QStringLiteral("insert into Kennlinien (CircuitUUID, Fest, Volumenstrom, Stufe1, Stufe2) "
                                                     "values (?, -1, ?, 0.1, 8.0)")));
                q.addBindValue(calc::SqlGuid(circuit->GetGuid()));
                q.addBindValue(flow);
                ASSERT_TRUE(q.exec());
            }
        }
        ASSERT_EQ(driver.CalcBuilding(*variant), calc::TCalcOutcome::Done);
    }

    struct TReport {
        const char* Name;
        int Kind; // -1: the plant sheet
        bool Landscape;
        bool OfVariant;
    };
    // Prints each report into a PDF and reads it back word by word.
    void ExpectEveryWordWholeAndReadable(const std::vector<TReport>& reports)
    {
        for (const auto& r : reports) {
            Pages.clear();
            if (r.Kind < 0)
                printouts::PrintBoilerSheet(house->Circuits().Item<calc::TModelVirCircuit>(0));
            else
                printouts::PrintProject(QStringLiteral("Virelto - Haus 1972"), r.Kind, r.OfVariant ? variant : house);
            ASSERT_FALSE(Pages.empty()) << r.Name;
            const std::vector<TPdfWord> words = Printed(r.Landscape, QString::fromLatin1(r.Name));
            ASSERT_GT(words.size(), 30u) << r.Name;
            for (const std::string& fault : printtest::UnfinishedWords(words, r.Name))
                ADD_FAILURE() << fault;
            QStringList text;
            for (const TPdfWord& w : words)
                text << w.Text;
            // The new project knows no owner: the letter greets everyone and addresses no "Herrn".
            if (r.Kind == printouts::pkFunding) {
                const QString read = text.join(u' ');
                EXPECT_TRUE(read.contains(QStringLiteral("Sehr geehrte Damen und Herren,"))) << read.left(600).toStdString();
                EXPECT_FALSE(read.contains(QStringLiteral("Herrn")));
                EXPECT_FALSE(read.contains(QStringLiteral(" , ")));
            }
        }
    }

    calc::TModelVirProject* project = nullptr;
    calc::TModelVirBuilding* house = nullptr;
    calc::TModelVirBuilding* variant = nullptr;

private:
    QString FImages;
    print::IPrintDevice* FPreviousDevice = nullptr;
    print::TModalRunner FPreviousRunner;
};

} // namespace typprint
