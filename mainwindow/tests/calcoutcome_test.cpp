// A calculation's outcome is one state per circuit: the tree's icon after the run, after a click on
// the node, the command's outcome and the result it shows tell the same, whichever command ran it,
// until an edit makes it a thing of the past.

#include "MainTestSupport.h"

#include "modPlant.h"

using namespace mainwindow;
using calc::TModelVirBuilding;
using calc::TModelVirCircuit;

namespace {

class CalcOutcome : public maintest::TMainFixture {
protected:
    void SetUp() override
    {
        TMainFixture::SetUp();
        InstallPage(TPageSlot::Results);
    }

    // A project of a first building and a variant of two circuits; configure changes the variant's
    // circuits before the file is opened in the window.
    void Open(double plantMax, const std::function<void(TModelVirCircuit&)>& configure)
    {
        const QString file = Temp.filePath(QStringLiteral("Projekte/Ergebnis.virelto"));
        ASSERT_TRUE(calc::CreateProjectFile(file));
        ASSERT_TRUE(maintest::WriteCalculableVariant(1));
        ASSERT_TRUE(maintest::WriteCalculableVariant(2, plantMax));
        for (TModelVirCircuit* circuit : Circuits()) {
            configure(*circuit);
            ASSERT_TRUE(circuit->Save(false));
        }
        calc::SetCurrentProject(nullptr);
        StartForm();
        Form->SetCommandHandler(QStringLiteral("acCalcAll"), [this] { Form->acCalcAllExecute(); });
        Form->SetCommandHandler(QStringLiteral("acCalcCircuit"), [this] { Form->acCalcCircuitExecute(); });
        Form->OpenProject(file);
        ASSERT_NE(calc::CurrentProject(), nullptr);
        ResetLastCalculated();
    }

    static TModelVirBuilding* Variant() { return calc::CurrentProject()->Buildings.Item<TModelVirBuilding>(1); }
    static std::vector<TModelVirCircuit*> Circuits()
    {
        std::vector<TModelVirCircuit*> circuits;
        auto* building = calc::CurrentProject()->Buildings.Item<TModelVirBuilding>(1);
        for (calc::TModelVirCore* o : building->Circuits())
            circuits.push_back(static_cast<TModelVirCircuit*>(o));
        return circuits;
    }
    int Icon(TModelVirCircuit* circuit) const
    {
        TTreeNode* node = Form->TreeFrame()->FindNode(circuit);
        return node ? node->StateIndex() : -2;
    }
    static bool Tells(const TModelVirCircuit& circuit, const QString& text)
    {
        for (int i = 0; i < circuit.Messages().Count(); ++i)
            if (circuit.Messages().GetItem(i)->GetText().contains(text))
                return true;
        return false;
    }
    // After the command, and after a click on each circuit's node: the state, its icon, the message.
    void ExpectToldEverywhere(const QString& message, unsigned char state, const char* after)
    {
        SCOPED_TRACE(after);
        for (TModelVirCircuit* circuit : Circuits()) {
            EXPECT_EQ(circuit->State, state) << circuit->Name.toStdString();
            EXPECT_EQ(Icon(circuit), StateImageIndex(state)) << circuit->Name.toStdString();
            EXPECT_TRUE(Tells(*circuit, message)) << circuit->Name.toStdString();
        }
        for (TModelVirCircuit* circuit : Circuits()) {
            Form->TreeFrame()->SelectObject(circuit);
            QApplication::processEvents();
            EXPECT_EQ(Icon(circuit), StateImageIndex(state)) << "clicked " << circuit->Name.toStdString();
            EXPECT_EQ(circuit->State, state) << "clicked " << circuit->Name.toStdString();
            EXPECT_TRUE(Tells(*circuit, message)) << "clicked " << circuit->Name.toStdString();
        }
    }

    maintest::TRecordingPage*& Results = Pages[static_cast<int>(TPageSlot::Results)];
};

TEST_F(CalcOutcome, APumpThatCannotDeliverTheFlowFailsTheCircuitAndEveryPageTellsTheSame)
{
    // A controlled pump without a curve gives no head at the circuits' flow (range 0 to 0).
    Open(90.0, [](TModelVirCircuit& c) {
        c.HasPump = true;
        c.IsPumpControlled = true;
    });
    const QString message = environment::GetText(5927);
    ASSERT_FALSE(message.isEmpty());
    Form->TreeFrame()->SelectObject(Circuits()[0]);
    Form->CalcError = false;

    Form->acCalcAllExecute();
    EXPECT_TRUE(Form->CalcError) << "a circuit in error fails the run";
    ExpectToldEverywhere(message, calc::stError, "calculate all");

    Form->TreeFrame()->SelectObject(Circuits()[1]);
    Form->acCalcCircuitExecute();
    ASSERT_FALSE(Results->Shown.empty());
    EXPECT_EQ(Results->Shown.back().Model, Circuits()[1]);
    ExpectToldEverywhere(message, calc::stError, "calculate one");

    // An edit makes the outcome a thing of the past: the icon no longer shows the run's, it says a
    // new calculation waits, for each circuit of the building.
    TModelVirCircuit* edited = Circuits()[0];
    edited->MaxLaenge = 31;
    ASSERT_TRUE(edited->Save(true));
    EXPECT_FALSE(edited->HasCalculationOutcome());
    Form->TreeFrame()->SelectObject(Circuits()[1]);
    Form->TreeFrame()->SelectObject(edited);
    QApplication::processEvents();
    for (TModelVirCircuit* c : Circuits()) {
        EXPECT_EQ(Icon(c), StateImageIndex(c->Check())) << c->Name.toStdString();
        EXPECT_EQ(c->State, calc::stWarning) << c->Name.toStdString();
        EXPECT_EQ(c->LastMessageText, environment::GetText(5707)) << c->Name.toStdString();
    }
}

TEST_F(CalcOutcome, AFlowTemperatureThePlantCannotGiveShowsTheSameErrorFromEitherCommand)
{
    // The radiators need about 67 degC; the plant gives 50 degC at most.
    Open(50.0, [](TModelVirCircuit&) {});
    const struct {
        const char* Name;
        void (TVireltoMainForm::*Run)();
    } commands[] = {
        {"calculate one", &TVireltoMainForm::acCalcCircuitExecute},
        {"calculate all", &TVireltoMainForm::acCalcAllExecute},
        {"calculate one again", &TVireltoMainForm::acCalcCircuitExecute},
    };
    for (const auto& c : commands) {
        Form->TreeFrame()->SelectObject(Circuits()[0]);
        (Form.get()->*c.Run)();
        TModelVirCircuit* circuit = Circuits()[0];
        EXPECT_EQ(circuit->State, calc::stError) << c.Name;
        EXPECT_EQ(Icon(circuit), 3) << c.Name;
        const QString told = circuit->LastMessageText;
        EXPECT_FALSE(told.isEmpty()) << c.Name;
        Form->TreeFrame()->SelectObject(Variant());
        Form->TreeFrame()->SelectObject(circuit);
        QApplication::processEvents();
        EXPECT_EQ(Icon(circuit), 3) << c.Name << ", clicked";
        EXPECT_EQ(circuit->State, calc::stError) << c.Name << ", clicked";
        EXPECT_EQ(circuit->LastMessageText, told) << c.Name << ", clicked";
    }
}

} // namespace
