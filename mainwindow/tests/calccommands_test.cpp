#include "MainTestSupport.h"

#include "QNSettings.h"

#include "CalcMessages.h"
#include "modPlant.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QTest>
#include <QSqlQuery>

using namespace mainwindow;
using calc::TModelVirBuilding;
using calc::TModelVirCircuit;

namespace {

class CalcCommands : public maintest::TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        InstallPage(TPageSlot::Results);
    }
    void TearDown() override
    {
        environment::ApplValues().RenovationMode = false;
        TMainFixture::TearDown();
    }

    // A renovation variant with the given circuits of one room and one radiator each, every one
    // calculable (a plant up to 90 degC, radiators of 1000 W that need 40 K), opened in the window.
    void OpenVariant(int circuits, double plantMax = 90.0, const QString& name = QStringLiteral("Variante"))
    {
        const QString file = Temp.filePath(QStringLiteral("Projekte/") + name + QStringLiteral(".virelto"));
        ASSERT_TRUE(calc::CreateProjectFile(file));
        ASSERT_TRUE(maintest::WriteCalculableVariant(circuits, plantMax));
        calc::SetCurrentProject(nullptr);
        StartForm();
        // bound as the program binds them
        Form->SetCommandHandler(QStringLiteral("acCalcAll"), [this] { Form->acCalcAllExecute(); });
        Form->SetCommandHandler(QStringLiteral("acCalcCircuit"), [this] { Form->acCalcCircuitExecute(); });
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr);
    }

    TModelVirBuilding* Building() const { return calc::CurrentProject()->Buildings.Item<TModelVirBuilding>(0); }
    TModelVirCircuit* Circuit(int i) const { return Building()->Circuits().Item<TModelVirCircuit>(i); }
    // Read through a connection of its own, as another reader of the file would.
    static QVariant Stored(const QString& sql)
    {
        auto conn = environment::OpenJetDatabase(calc::CurrentProject()->GetFileName(), true);
        if (!conn)
            return QStringLiteral("<no connection>");
        QSqlQuery q(conn->Database());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    static QString Setting(const char* key)
    {
        return QNReadString(QStringLiteral("Calc"), QString::fromLatin1(key), QStringLiteral("<none>"));
    }

    maintest::TRecordingPage*& Results = Pages[static_cast<int>(TPageSlot::Results)];
};

TEST_F(CalcCommands, CalculateCircuitWithNothingSelectedTakesTheFirstCircuitAndOpensItsResult)
{
    OpenVariant(2);
    Form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"))->setCurrentItem(nullptr);
    ResetLastCalculated();
    const double untouched = Circuit(1)->VorlaufTemperatur;
    ASSERT_NE(untouched, 67.0);

    Form->acCalcCircuitExecute();

    TModelVirCircuit* first = Circuit(0);
    EXPECT_EQ(first->VorlaufTemperatur, 67.0); // by hand for 40 K at exponent 1, see the circuit tests
    EXPECT_EQ(Circuit(1)->VorlaufTemperatur, untouched);
    EXPECT_EQ(Stored(QStringLiteral("select VorlaufTemperatur from Regelgruppe where UUID = '%1'")
                         .arg(first->GetGuid().ToString()))
                  .toDouble(),
              67.0);
    ASSERT_FALSE(Results->Shown.empty());
    EXPECT_EQ(Results->Shown.back().Model, first);
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
    EXPECT_EQ(Setting("Lastcircuit"), first->GetGuid().ToString());
    EXPECT_EQ(Setting("Lastbuilding"), QStringLiteral("NONE"));
    EXPECT_EQ(Building()->RecalcNeeded(), 0);
    EXPECT_FALSE(Form->IsCalculating());
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_TRUE(Form->StatusText().isEmpty());
}

// "Alle Heizkreise berechnen" brings the building's result page to the front whatever its outcome
// (clean, or with warnings only, as after an error), and the tree marks the building it shows.
TEST_F(CalcCommands, CalculateAllShowsTheResultInFrontOnEveryOutcomeAndRemembersTheBuilding)
{
    struct TCase {
        const char* Outcome;
        bool Warnings;
    };
    for (const TCase& c : {TCase{"clean", false}, TCase{"warnings only", true}}) {
        SCOPED_TRACE(c.Outcome);
        OpenVariant(2, 90.0, QString::fromLatin1(c.Outcome).replace(u' ', u'_'));
        if (c.Warnings) {
            // A strand longer than 200 m is calculated and told as a warning.
            Circuit(1)->MaxLaenge = 250;
            ASSERT_TRUE(Circuit(1)->Save(false));
        }
        ResetLastCalculated();
        Form->TreeFrame()->SelectObject(Circuit(1));
        ASSERT_NE(ActiveTabName(), QStringLiteral("tabResults"));
        environment::ApplValues().RenovationMode = false;

        Form->acCalcAllExecute();

        EXPECT_FALSE(Form->CalcError);
        EXPECT_EQ(Circuit(0)->VorlaufTemperatur, 67.0);
        EXPECT_EQ(Circuit(1)->VorlaufTemperatur, 67.0);
        bool warned = false;
        for (const calc::TListedMessage& listed : calc::CalcMessages(*Building()))
            warned = warned || listed.Message->GetKind() == calc::mkWarnung;
        EXPECT_EQ(warned, c.Warnings) << "the case's outcome";
        ASSERT_FALSE(Results->Shown.empty());
        EXPECT_EQ(Results->Shown.back().Model, Building());
        EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
        ASSERT_NE(Form->TreeFrame()->Selected(), nullptr);
        EXPECT_EQ(Form->TreeFrame()->Selected()->Model, Building()) << "the tree marks the building shown";
        EXPECT_EQ(Setting("Lastbuilding"), Building()->GetGuid().ToString());
        EXPECT_EQ(Building()->RecalcNeeded(), 0);
    }
}

TEST_F(CalcCommands, ABuildingWhosePlantIsInErrorCalculatesNoCircuitAndOpensTheResultTab)
{
    OpenVariant(1, 95.0); // a boiler above 90 degC
    ResetLastCalculated();
    Form->CalcError = false;
    environment::ApplValues().RenovationMode = true;
    const double untouched = Circuit(0)->VorlaufTemperatur;

    Form->acCalcAllExecute();

    EXPECT_TRUE(Form->CalcError);
    EXPECT_EQ(Circuit(0)->VorlaufTemperatur, untouched);
    EXPECT_EQ(Circuit(0)->Volumenstrom, 0.0);
    ASSERT_FALSE(Results->Shown.empty());
    EXPECT_EQ(Results->Shown.back().Model, Building());
    EXPECT_EQ(ActiveTabName(), QStringLiteral("tabResults"));
    EXPECT_EQ(Setting("Lastbuilding"), QStringLiteral("NONE"));
    EXPECT_FALSE(environment::ApplValues().RenovationMode); // cleared on every way out
    EXPECT_FALSE(Form->IsBusy());
}

TEST_F(CalcCommands, PrintersSuppressTheResultPages)
{
    OpenVariant(1);
    Form->ShowResults = false;
    Form->CalcError = false;
    Form->acCalcAllExecute();
    Form->ShowResults = true;
    EXPECT_FALSE(Form->CalcError);
    EXPECT_TRUE(Results->Shown.empty() || Results->Shown.back().Model != Building());
    EXPECT_EQ(Circuit(0)->VorlaufTemperatur, 67.0);
}

TEST_F(CalcCommands, CommandsAreDisabledWhileACalculationRunsAndASecondOneDoesNotStart)
{
    OpenVariant(2);
    ResetLastCalculated();
    ASSERT_TRUE(Form->Command(QStringLiteral("acCalcAll"))->isEnabled());
    bool sawDisabled = false;
    int shownInside = -1;
    Results->OnShow = [&] {
        if (!Form->IsCalculating())
            return;
        sawDisabled = !Form->Command(QStringLiteral("acCalcAll"))->isEnabled() &&
                      !Form->Command(QStringLiteral("acCalcCircuit"))->isEnabled();
        const size_t before = Results->Shown.size();
        Form->acCalcCircuitExecute(); // as a click that arrived through the progress would
        shownInside = int(Results->Shown.size() - before);
    };
    Form->acCalcAllExecute();
    EXPECT_TRUE(sawDisabled);
    EXPECT_EQ(shownInside, 0);
    EXPECT_EQ(Setting("Lastcircuit"), QStringLiteral("NONE"));
    EXPECT_TRUE(Form->Command(QStringLiteral("acCalcAll"))->isEnabled());
}

// Nothing else runs inside a calculation: a call the event loop was about to deliver waits until
// the command is over (the progress paints with the window's next events).
TEST_F(CalcCommands, ACalculationRunsNoWaitingEventInsideIt)
{
    OpenVariant(2);
    ResetLastCalculated();
    for (const char* command : {"acCalcAll", "acCalcCircuit"}) {
        SCOPED_TRACE(command);
        bool ranInside = false;
        bool ran = false;
        QObject context;
        QMetaObject::invokeMethod(
            &context, [&] { ranInside = Form->IsCalculating(); ran = true; }, Qt::QueuedConnection);
        Form->Command(QString::fromLatin1(command))->trigger();
        EXPECT_FALSE(ran) << "delivered inside the command";
        EXPECT_EQ(Circuit(0)->VorlaufTemperatur, 67.0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ran; }));
        EXPECT_FALSE(ranInside);
    }
}

// A building larger than the limit is calculated a step per turn of the event loop: the command
// returns at once with its commands disabled, the window's events run between the steps, and who
// asked goes on when the run is over with the results stored.
class SteppedCalculation : public CalcCommands {
protected:
    void SetUp() override
    {
        CalcCommands::SetUp();
        TCalcCommands::StepRoomLimit = 0;
        TCalcCommands::StepSlice = 0; // one step a turn
    }
    void TearDown() override
    {
        TCalcCommands::StepRoomLimit = 100;
        TCalcCommands::StepSlice = 40;
        TCalcCommands::ProgressDelay = 300;
        CalcCommands::TearDown();
    }
    QString StoredFlowTemperature(int circuit) const
    {
        return Stored(QStringLiteral("select VorlaufTemperatur from Regelgruppe where UUID = '%1'")
                          .arg(Circuit(circuit)->GetGuid().ToString()))
            .toString();
    }
};

TEST_F(SteppedCalculation, TheWindowGoesOnBetweenTheStepsAndTheCallerWhenTheRunIsOver)
{
    OpenVariant(3);
    ResetLastCalculated();
    const QString before = StoredFlowTemperature(2);
    int thenCalls = 0;
    Form->acCalcAllExecute([&] { ++thenCalls; });

    EXPECT_TRUE(Form->IsCalculating());
    EXPECT_FALSE(Form->Command(QStringLiteral("acCalcAll"))->isEnabled());
    EXPECT_FALSE(Form->Command(QStringLiteral("acCalcCircuit"))->isEnabled());
    EXPECT_EQ(thenCalls, 0);
    EXPECT_EQ(StoredFlowTemperature(2), before);
    // Events of the window run while the calculation goes on, each turn a step of it (the calls
    // posted to a context of this test, which takes the last one with it).
    int turnsWhileCalculating = 0;
    QObject context;
    std::function<void()> count = [&] {
        if (!Form->IsCalculating())
            return;
        ++turnsWhileCalculating;
        QMetaObject::invokeMethod(&context, count, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&context, count, Qt::QueuedConnection);
    // A second command meanwhile has no result of its own and does not start.
    Form->CalcError = false;
    bool secondThen = false;
    Form->acCalcAllExecute([&] { secondThen = true; });
    EXPECT_TRUE(secondThen);
    EXPECT_TRUE(Form->CalcError);
    Form->CalcError = false;

    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->IsCalculating(); }));
    EXPECT_GT(turnsWhileCalculating, 3) << "three circuits, each in two passes";
    EXPECT_EQ(thenCalls, 1);
    EXPECT_FALSE(Form->CalcError);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Circuit(i)->VorlaufTemperatur, 67.0) << i;
    EXPECT_EQ(StoredFlowTemperature(2).toDouble(), 67.0);
    EXPECT_EQ(Setting("Lastbuilding"), Building()->GetGuid().ToString());
    EXPECT_EQ(Building()->RecalcNeeded(), 0);
    EXPECT_TRUE(Form->Command(QStringLiteral("acCalcAll"))->isEnabled());
    EXPECT_FALSE(Form->IsBusy());
    EXPECT_TRUE(Form->StatusText().isEmpty());
}

TEST_F(SteppedCalculation, AbbrechenTakesBackTheRunAndTheFileKeepsWhatItHeld)
{
    OpenVariant(3);
    ResetLastCalculated();
    Building()->SetRecalcNeeded(1);
    TCalcCommands::ProgressDelay = 0;
    const QString before = StoredFlowTemperature(0);
    ASSERT_NE(before.toDouble(), 67.0);
    bool thenCalled = false;
    Form->CalcError = false;
    Form->acCalcAllExecute([&] { thenCalled = true; });

    auto shownProgress = [] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QStringLiteral("CalcProgress") && w->isVisible())
                return qobject_cast<QProgressDialog*>(w);
        return static_cast<QProgressDialog*>(nullptr);
    };
    QProgressDialog* progress = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (progress = shownProgress()) != nullptr; }));
    QPushButton* cancel = progress->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("&Abbrechen")); // Alt+A presses it, as every dialog's buttons have a letter
    // The window takes no input while the run goes on; the progress does.
    Dialogs.Requests.clear();
    QTest::mouseClick(cancel, Qt::LeftButton);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !Form->IsCalculating(); }));
    EXPECT_TRUE(thenCalled);
    EXPECT_TRUE(Form->CalcError);
    EXPECT_TRUE(Dialogs.Requests.isEmpty()) << "a run broken off by the user is no failure to tell";
    EXPECT_EQ(StoredFlowTemperature(0), before);
    EXPECT_EQ(Building()->RecalcNeeded(), 1);
    EXPECT_EQ(Setting("Lastbuilding"), QStringLiteral("NONE"));
    EXPECT_TRUE(Form->Command(QStringLiteral("acCalcAll"))->isEnabled());
    EXPECT_EQ(shownProgress(), nullptr);
}

TEST_F(CalcCommands, ResultTabCalculatesOnlyWhatChangedOrWasNotCalculatedLast)
{
    OpenVariant(1);
    ResetLastCalculated();
    TModelVirCircuit* circuit = Circuit(0);
    Form->TreeFrame()->SelectObject(circuit);

    // not calculated yet: the visit calculates
    Form->ResultTabActivated();
    EXPECT_EQ(Setting("Lastcircuit"), circuit->GetGuid().ToString());
    const size_t afterFirst = Results->Shown.size();

    // calculated last and unchanged: the result pages stay
    Form->ResultTabActivated();
    EXPECT_EQ(Results->Shown.size(), afterFirst);

    // changed, Modis 2: left as it is
    Building()->SetRecalcNeeded(1);
    QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 2);
    Form->ResultTabActivated();
    EXPECT_EQ(Results->Shown.size(), afterFirst);

    // changed, Modis 1: asked; "yes" with the box ticked calculates and stores Modis 0
    QNWriteInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), 1);
    environment::TMessageAnswer yes;
    yes.Result = environment::TModalResult::Yes;
    yes.DontShowChecked = true;
    Dialogs.Answers << yes;
    Form->ResultTabActivated();
    EXPECT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_GT(Results->Shown.size(), afterFirst);
    EXPECT_EQ(QNReadInteger(QStringLiteral("Calc"), QStringLiteral("Modis"), -1), 0);
}

TEST_F(CalcCommands, AWriteBackThatWasNotStoredLeavesTheBuildingMarkedForRecalculation)
{
    const struct {
        const char* Command;
        void (TVireltoMainForm::*Run)();
    } cases[] = {
        {"acCalcAll", &TVireltoMainForm::acCalcAllExecute},
        {"acCalcCircuit", &TVireltoMainForm::acCalcCircuitExecute},
    };
    OpenVariant(1);
    // The circuits' rows cannot be written: the whole write-back is rolled back.
    QSqlQuery fault(calc::CurrentProject()->Database());
    ASSERT_TRUE(fault.exec(QStringLiteral("create temp trigger NoCircuitWrites before update on main.Regelgruppe "
                                          "begin select raise(abort, 'kein Platz'); end")))
        << fault.lastError().text().toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        Building()->SetRecalcNeeded(1);
        Dialogs.Requests.clear();
        (Form.get()->*c.Run)();
        EXPECT_FALSE(Dialogs.Requests.isEmpty()) << "the failed write-back is told";
        EXPECT_EQ(Building()->RecalcNeeded(), 1);
        EXPECT_EQ(Stored(QStringLiteral("select Neuberechnen from Gebaeude where UUID = '%1'")
                             .arg(Building()->GetGuid().ToString()))
                      .toInt(),
                  -1);
        EXPECT_FALSE(Form->IsCalculating());
    }
    // Once the rows can be written again, a calculation clears the mark.
    ASSERT_TRUE(fault.exec(QStringLiteral("drop trigger NoCircuitWrites")));
    Form->acCalcAllExecute();
    EXPECT_EQ(Building()->RecalcNeeded(), 0);
}

TEST_F(CalcCommands, ResultTabWithTheRadiatorTableSelectedTellsOfAnError)
{
    OpenVariant(1);
    QTreeWidget* tree = Form->findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    // the node simple entry shows under a circuit
    TTreeNode* circuitNode = Form->TreeFrame()->FindNode(Circuit(0));
    ASSERT_NE(circuitNode, nullptr);
    QTreeWidgetItem* tableNode = Form->TreeFrame()->AddRadiatorTableNode(circuitNode, Circuit(0), false);
    ASSERT_NE(tableNode, nullptr);
    tree->setCurrentItem(tableNode);
    Dialogs.Requests.clear();
    Form->ResultTabActivated();
    ASSERT_EQ(Dialogs.Requests.size(), 1);
    EXPECT_EQ(Dialogs.Requests[0].Caption, QStringLiteral("Fehler"));
    EXPECT_EQ(Dialogs.Requests[0].Msg, QStringLiteral("bei der Berechnung ist ein Fehler eingetreten"));
}

} // namespace
