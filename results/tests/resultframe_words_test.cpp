// The result tables as the user reads them at every window width: no word and no number with its
// unit broken inside a cell, on the original's pages and on a variant's, whose replaced radiators are
// set bold.

#include "ResultFrameTestSupport.h"

#include "modSanierung.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

using namespace restest;

namespace {

class ResultFrameWords : public TResultFrameFixture {};

// Each result tab of the example house at the frame sizes of a 1024 by 768 screen (beside a tree of
// 300 or 254 pixels), widths between it and a 1366 pixel wide screen, a 1366, a 1440 and a 1920 pixel
// wide screen (less the project tree): no table breaks a word, or a number with its unit, inside.
// Where the columns do not fit, the table scrolls instead.
TEST_F(ResultFrameWords, TablesOfTheExampleHouseBreakOnlyBetweenWords)
{
    calc::TModelVirProject* project = OpenCalculatedExample();
    ASSERT_TRUE(project);
    auto* circuit = project->Circuits.Item<calc::TModelVirCircuit>(0);
    const struct {
        QSize Size;
        bool Fits; // the tables fit the page: nothing to scroll sideways
    } sizes[] = {{QSize(724, 620), false}, {QSize(746, 620), false}, {QSize(800, 620), false}, {QSize(880, 620), false},
                 {QSize(960, 620), false}, {QSize(1066, 620), true}, {QSize(1140, 752), true}, {QSize(1620, 930), true}};
    // A renovation variant of the house with two radiators replaced: their cells are set bold.
    auto* presets = new calc::TModelVirSanierung(project);
    calc::TModelVirBuilding* variant = presets->CreateVariantBuilding(project->Buildings.Item<calc::TModelVirBuilding>(0));
    ASSERT_TRUE(variant);
    presets->AddToBuilding();
    ASSERT_TRUE(presets->Insert());
    int replaced = 0;
    for (calc::TModelVirCore* r : variant->Circuits().Item<calc::TModelVirCircuit>(0)->Rooms())
        for (calc::TModelVirCore* h : static_cast<calc::TModelVirRoom*>(r)->Radiators())
            if (replaced++ < 2)
                static_cast<calc::TModelVirRadiator*>(h)->Saniert = true;
    calc::TCalcContext context;
    calc::TCalcDriver driver(context);
    ASSERT_EQ(driver.CalcBuilding(*variant), calc::TCalcOutcome::Done);
    for (calc::TModelVirCircuit* shown : {circuit, variant->Circuits().Item<calc::TModelVirCircuit>(0)})
    for (const auto& [size, fits] : sizes) {
        int tables = 0;
        TFrmResult frame;
        frame.Initialize();
        frame.resize(size);
        frame.show();
        frame.ShowCircuitResult(shown);
        for (int index = 0; index < frame.PageControl1->count(); ++index) {
            if (!frame.PageControl1->isTabVisible(index))
                continue;
            QWidget* tab = frame.PageControl1->widget(index);
            frame.PageControl1->setCurrentWidget(tab);
            WaitUntilSettled(frame);
            for (QTextBrowser* browser : tab->findChildren<QTextBrowser*>()) {
                testsupport::SavePicture(frame, browser->objectName() + QString::number(size.width()));
                for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next())
                    tables += QTextCursor(block).currentTable() ? 1 : 0;
                // The example house's raw typology key ("TypologieDeutschland / ID=EFH_E | ...") is
                // never shown.
                EXPECT_FALSE(browser->toPlainText().contains(QStringLiteral("ID=")))
                    << browser->objectName().toStdString();
                const QStringList broken = WordsBrokenInTables(*browser->document());
                EXPECT_TRUE(broken.isEmpty()) << browser->objectName().toStdString() << " at " << size.width() << ": "
                                              << broken.join(QStringLiteral("; ")).toStdString();
                if (fits) {
                    EXPECT_LE(browser->document()->size().width(), browser->viewport()->width() + 1)
                        << browser->objectName().toStdString() << " at " << size.width();
                }
            }
        }
        EXPECT_GT(tables, 50) << "the check saw the tables' cells";
    }
}

} // namespace
