// The window's print commands as a user runs them: which building each printout gets, that the
// building printed is the one calculated, the print menu in simple entry, and the recording forms.

#include "../../mainwindow/tests/MainTestSupport.h"

#include "PdfOutput.h"
#include "PrintEngine.h"
#include "PrintFunc.h"
#include "QNSettings.h"
#include "RegisterPrintouts.h"
#include "RestoreOnExit.h"

#include <QAction>
#include <QMap>
#include <QMenu>
#include <QTabBar>
#include <QWindow>

using maintest::TMainFixture;

namespace {

struct TPrinted {
    int Kind = -1;
    calc::TModelVirBuilding* Building = nullptr;
    calc::TModelVirCircuit* Circuit = nullptr;
    QString Caption;
    QString Pdf; // the name a PDF of the printout proposes
    QString Calculated; // the building calculated last when the printout was drawn
};

class PrintCommands : public TMainFixture
{
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        FPrevious = app::SetPrintCalls(
            {[this](const QString& caption, int kind, calc::TModelVirBuilding* building) {
                 Printed.push_back({kind, building, nullptr, caption, print::ProposedPdfName(), LastCalculated()});
             },
             [this](calc::TModelVirCircuit* circuit) {
                 Printed.push_back({-1, nullptr, circuit, QString(), print::ProposedPdfName(), LastCalculated()});
             },
             [this](const QString& path) {
                 Opened << path;
                 return ViewerInstalled;
             }});
    }

    // Starts the window with a project of one building; rooms[c] lists the radiator count of each
    // room of circuit c (the radiators have no sizes: such a building does not calculate).
    void Open(const std::vector<std::vector<int>>& rooms)
    {
        const QString file = MakeProjectFile(QStringLiteral("Druck"), rooms);
        StartForm();
        app::RegisterPrintouts(*Form);
        Form->OpenProject(file);
        ASSERT_TRUE(calc::CurrentProject());
        Original = static_cast<calc::TModelVirBuilding*>(calc::CurrentProject()->Buildings.First());
    }

    void TearDown() override
    {
        app::SetPrintCalls(FPrevious);
        TMainFixture::TearDown();
    }

    // A renovation variant of the original building, with one circuit of one room.
    calc::TModelVirBuilding* AddVariant()
    {
        calc::TModelVirProject* project = calc::CurrentProject();
        auto* variant = new calc::TModelVirBuilding(project);
        variant->ResetAsNew();
        variant->Name = QStringLiteral("Variante");
        variant->Sanierungsalternative = true;
        variant->GebIdSan = Original->Number;
        EXPECT_TRUE(variant->Insert());
        return variant;
    }


    QString LastCalculated() const
    {
        return mainwindow::QNReadString(QStringLiteral("Calc"), QStringLiteral("Lastbuilding"), QStringLiteral("NONE"));
    }

    std::vector<TPrinted> Printed;
    QStringList Opened;
    bool ViewerInstalled = true;
    calc::TModelVirBuilding* Original = nullptr;

private:
    app::TPrintCalls FPrevious;
};

TEST_F(PrintCommands, ReportOfAnOrdinaryBuildingWithoutVariantTellsToMarkTheVariant)
{
    Open({{1, 2}, {1}});
    Run("FileDruck1");
    EXPECT_TRUE(Printed.empty());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("Sie können nur die Variante drucken! Bitte markieren Sie zuerst diese!"));
    EXPECT_EQ(LastCalculated(), QStringLiteral("NONE"));
}

TEST_F(PrintCommands, OrdinaryBuildingNamingAVariantCalculatesAndPrintsThatVariant)
{
    Open({{1, 2}, {1}});
    calc::TModelVirBuilding* variant = AddVariant();
    Original->GebIdSan = variant->Number; // the ordinary building names the variant to print
    Run("FileDruck2");
    ASSERT_EQ(Printed.size(), 1u);
    EXPECT_EQ(Printed[0].Kind, printouts::pkHydraulics);
    EXPECT_EQ(Printed[0].Building, variant);
    EXPECT_EQ(Printed[0].Caption, Form->windowTitle());
    EXPECT_EQ(Printed[0].Calculated, variant->GetGuid().ToString());
    // Printed, the result tab calculates again at its next visit, so that it never shows the results
    // of before the printout's run.
    EXPECT_EQ(LastCalculated(), QStringLiteral("NONE"));
    EXPECT_TRUE(Form->ShowResults);
}

TEST_F(PrintCommands, EachCommandPrintsItsKind)
{
    Open({}); // a building without circuits calculates without error
    calc::TModelVirBuilding* variant = AddVariant();
    Original->GebIdSan = variant->Number;
    struct TCase {
        const char* Command;
        int Kind;
        calc::TModelVirBuilding* Building;
    };
    // The balancing confirmation prints its form, not the radiator overview.
    const TCase cases[] = {{"FileDruck1", printouts::pkHeatLoad, variant},
                           {"FileDruck3", printouts::pkBuildingResults, variant},
                           {"mbRaum", printouts::pkRadiatorOverview, variant},
                           {"FileDruck4", printouts::pkFunding, Original},
                           {"mbKfWPrint", printouts::pkFunding, Original},
                           {"FileDruck5", printouts::pkConfirmation, Original},
                           {"FileDruckSanierung", printouts::pkRenovation, Original}}; // compared with the building it names
    for (const TCase& c : cases) {
        Printed.clear();
        Run(c.Command);
        ASSERT_EQ(Printed.size(), 1u) << c.Command;
        EXPECT_EQ(Printed[0].Kind, c.Kind) << c.Command;
        EXPECT_EQ(Printed[0].Building, c.Building) << c.Command;
    }
}

// One report after the other: each proposes the project's name with its own, never the name of the
// PDF before.
TEST_F(PrintCommands, EachReportProposesAPdfOfTheProjectsAndItsOwnName)
{
    print::TPrintEngineSettings& settings = print::EngineSettings();
    const QString document = settings.DocumentName, report = settings.ReportName;
    testsupport::TRestoreOnExit restore([&] {
        settings.DocumentName = document;
        settings.ReportName = report;
    });
    Open({});
    calc::TModelVirBuilding* variant = AddVariant();
    Original->GebIdSan = variant->Number;
    const QString project = calc::CurrentProject()->Name;
    ASSERT_FALSE(project.isEmpty());
    const struct {
        const char* Command;
        const char* Report;
    } cases[] = {{"FileDruck1", "Heizlastberechnung"}, {"mbRaum", "Heizkörperübersicht"},
                 {"FileDruck3", "Gebäudeergebnisse"}, {"FileDruck2", "Optimierte Hydraulik"},
                 {"mbKfWPrint", "KfW-Ausdruck"},       {"FileDruck1", "Heizlastberechnung"},
                 // Commands captioned with what they do, or with another report's name, propose the
                 // name of what they print.
                 {"FileDruckSanierung", "Sanierungsvergleich"},
                 {"FileDruck5", "Bestätigung des hydraulischen Abgleichs"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        Printed.clear();
        Run(c.Command);
        ASSERT_EQ(Printed.size(), 1u);
        EXPECT_EQ(Printed[0].Pdf, project + QStringLiteral(" - ") + QString::fromUtf8(c.Report) + QStringLiteral(".pdf"));
    }
}

// Every print command that calculates first: a calculation without a complete result prints
// nothing, and the user is told why, with the result page in front.
TEST_F(PrintCommands, FailedCalculationPrintsNothingAndTellsWhy)
{
    Open({{1, 2}, {1}});
    // The radiators of this project have no sizes: the calculation ends in error. As a variant the
    // building is printed by the reports too.
    Original->Sanierungsalternative = true;
    for (const char* command : {"FileDruck1", "FileDruck2", "FileDruck3", "mbRaum", "FileDruck4", "mbKfWPrint", "FileDruck5",
                                "FileKesselDruck"}) {
        SCOPED_TRACE(command);
        Dialogs.Requests.clear();
        ClickNode(Form->TreeFrame()->RootNode());
        Run(command);
        EXPECT_TRUE(Printed.empty());
        EXPECT_TRUE(Form->CalcError);
        EXPECT_TRUE(Form->ShowResults);
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        const QString told = Dialogs.Requests[0].Msg;
        EXPECT_TRUE(told.startsWith(QStringLiteral("Es wird nichts gedruckt"))) << told.toStdString();
        EXPECT_TRUE(told.contains(Original->Name)) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\n- "))) << "the calculation's errors: " << told.toStdString();
        EXPECT_EQ(Form->MainPageControl()->ActivePage(), Form->tabResults);
        QTabBar* bar = Form->MainPageControl()->TabBar();
        EXPECT_EQ(Form->MainPageControl()->PageAtTab(bar->currentIndex()), Form->tabResults);
    }
}

// A refused printout leaves every command of the window as it was: Ctrl+O afterwards asks for the
// project to open.
TEST_F(PrintCommands, ARefusedPrintoutLeavesTheCommandsAsTheyWere)
{
    Open({{1, 2}, {1}});
    Original->Sanierungsalternative = true;
    ClickNode(Form->TreeFrame()->RootNode());
    const auto states = [this] {
        QMap<QString, bool> enabled;
        for (const QAction* action : Form->findChildren<QAction*>())
            if (!action->objectName().isEmpty())
                enabled.insert(action->objectName(), action->isEnabled());
        return enabled;
    };
    const QMap<QString, bool> before = states();
    ASSERT_TRUE(before.value(QStringLiteral("FileOpen1")));
    for (const char* command : {"FileDruck2", "FileKesselDruck"}) {
        SCOPED_TRACE(command);
        Dialogs.Requests.clear();
        Run(command);
        ASSERT_EQ(Dialogs.Requests.size(), 1);
        ASSERT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Es wird nichts gedruckt")));
        QApplication::processEvents();
        const QMap<QString, bool> after = states();
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        QWidget* focus = Form->focusWidget();
        ASSERT_NE(focus, nullptr);
        // Without a window manager the closed message box hands the activation to no window of
        // ours, while the keys still reach the main window: Qt then matches none of its command keys.
        QWidget elsewhere;
        elsewhere.show();
        QApplication::setActiveWindow(&elsewhere);
        const qsizetype asked = FileDialogs.Requests.size();
        QTest::keyClick(Form->windowHandle(), Qt::Key_O, Qt::ControlModifier); // cancelled: no answer queued
        QApplication::processEvents();
        EXPECT_EQ(FileDialogs.Requests.size(), asked + 1) << "Ctrl+O opens the file dialog";
    }
}

// The refusal's reasons are those the result pages list: a radiator of an unheated room is neither
// calculated nor listed there, and an old error of it is no reason.
TEST_F(PrintCommands, ARefusalNamesNoErrorOfARadiatorInAnUnheatedRoom)
{
    Open({{1, 2}, {1}});
    Original->Sanierungsalternative = true;
    auto* circuit = Original->Circuits().Item<calc::TModelVirCircuit>(0);
    auto* room = circuit->Rooms().Item<calc::TModelVirRoom>(1);
    room->Beheizt = false;
    ASSERT_TRUE(room->Save(false));
    auto* radiator = room->Radiators().Item<calc::TModelVirRadiator>(0);
    radiator->Messages().Add(calc::TMeldung::Create(QStringLiteral("alter Fehler"), calc::mkFehler));
    Dialogs.Requests.clear();
    ClickNode(Form->TreeFrame()->RootNode());
    Run("FileDruck2");
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    const QString told = Dialogs.Requests[0].Msg;
    EXPECT_TRUE(told.contains(QStringLiteral("\n- "))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("alter Fehler"))) << told.toStdString();
}

TEST_F(PrintCommands, RenovationComparisonOfABuildingWithoutOriginalTellsWhy)
{
    Open({});
    Run("FileDruckSanierung");
    EXPECT_TRUE(Printed.empty());
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.startsWith(QStringLiteral("Der Sanierungsvergleich wird nicht gedruckt")));
}

TEST_F(PrintCommands, PlantSheetWithoutCircuitTellsWhyNothingIsPrinted)
{
    Open({});
    Run("FileKesselDruck");
    EXPECT_TRUE(Printed.empty());
    EXPECT_EQ(LastCalculated(), QStringLiteral("NONE"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_TRUE(Dialogs.Requests[0].Msg.contains(QStringLiteral("keinen Heizkreis"))) << Dialogs.Requests[0].Msg.toStdString();
}

TEST_F(PrintCommands, SimpleEntryDisablesHeatLoadAndFundingWhenTheMenuOpens)
{
    Open({{1, 2}, {1}});
    QMenu* menu = Form->Menu(QStringLiteral("FileDruck"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->menuAction()->isVisible());
    calc::CurrentProject()->SimpleEntry = true;
    emit menu->aboutToShow();
    for (const char* name : {"FileDruck1", "FileDruck4", "mbKfWPrint"})
        EXPECT_FALSE(Form->Command(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(Form->Command(QStringLiteral("FileDruck2"))->isEnabled());
    calc::CurrentProject()->SimpleEntry = false;
    emit menu->aboutToShow();
    EXPECT_TRUE(Form->Command(QStringLiteral("FileDruck1"))->isEnabled());
}

TEST_F(PrintCommands, RecordingFormWithoutViewerTellsWhatIsMissing)
{
    Open({{1, 2}, {1}});
    ViewerInstalled = false;
    Run("MIFormCircuit");
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(Opened[0], environment::Path().ResourceDir + QStringLiteral("Formulare/Form2_GER.pdf"));
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Fehler"));
    EXPECT_EQ(Dialogs.Requests[0].Msg.split(QLatin1Char('\n')).size(), 4);
    EXPECT_TRUE(LogContains(QStringLiteral("Fehlgeschlagen. Adobe Acrobat Reader nicht installiert!")));

    ViewerInstalled = true;
    Run("MIFormRoom");
    EXPECT_EQ(Opened.last(), environment::Path().ResourceDir + QStringLiteral("Formulare/Form3_GER.pdf"));
    EXPECT_EQ(Dialogs.Requests.size(), 1);
}

} // namespace
