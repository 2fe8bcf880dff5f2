// A renovation variant of the example house whose special fitting decides the pump's head: made by
// the assistant's "Fertig", then calculated as its circuit, again, and after a reopen. Every way
// tells the same flow, fittings' loss and head, all at the flow the circuit is designed with.

#include "CommandWalkFailingSupport.h"

using namespace programtest;

namespace {

class RenovationFittingHead : public CommandWalkFailing {};

TEST_F(RenovationFittingHead, TheHeadToldIsTheOneAtTheDesignFlowOnEveryWay)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    // The example house's circuit with a strand of 20 m and one fitting of its own kv, a heat pump of
    // 60 degC and a target of 60 degC: the circuit runs at 60 degC with 533 l/h, its pipes lose 61.2
    // mbar, and the controlled pump reaches 588 mbar at that flow.
    const struct {
        const char* Name;
        double Kv;
        int Fittings; // mbar, (0.533 / kv)^2 * 1000
        int Head;     // mbar, (61.2 + fittings) * 1.43: the reserve of a uniformly sized circuit
        bool Fails;   // the pump's range ends below the head: the run fails, and keeps no resizing
    } cases[] = {
        {"kv 1,2", 1.2, 197, 370, false},
        {"kv 0,8", 0.8, 444, 722, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Name);
        // A copy of the example house of its own for each case.
        const QString file = Temp.filePath(QStringLiteral("Projekte/Beispielhaus %1.virelto").arg(k.Head));
        ASSERT_TRUE(QFile::copy(QStringLiteral(VR_PROGRAMMDATEN_DIR "/Beispielhaus.virelto"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        Form->OpenProject(file);
        calc::TModelVirProject* project = calc::CurrentProject();
        ASSERT_NE(project, nullptr);
        auto* original = project->Buildings.Item<calc::TModelVirBuilding>(0);
        auto* circuit = original->Circuits().Item<calc::TModelVirCircuit>(0);
        circuit->MaxLaenge = 20;
        ASSERT_TRUE(circuit->Save(true));
        ASSERT_TRUE(circuit->AddSpecialDevice(QStringLiteral("Benutzerdefiniert"), false, 480, k.Kv));
        core::TModelCore* heatPump = HeatPumpOfMaximum(60.0);
        ASSERT_NE(heatPump, nullptr);
        ClickNode(Form->TreeFrame()->FindNode(original));
        Run("acSanierung");
        QApplication::processEvents();
        renovation::TFrSanierAssist* assistant = renovation::AssistantOf(*Form, mainwindow::TPageSlot::Assist);
        ASSERT_NE(assistant, nullptr);
        ASSERT_TRUE(assistant->SelectHeatPumpByGuid(heatPump->GetUUID()));
        for (int page = 0; page < 6 && assistant->PageContrSan->currentWidget() != assistant->tabHK; ++page)
            QTest::mouseClick(assistant->btnNextPage, Qt::LeftButton);
        FinishOnTheRadiatorPage(*assistant, QStringLiteral("60"), false);
        ASSERT_EQ(project->Buildings.Count(), 2);

        const QString needed =
            QStringLiteral("Der Einstellbereich der geregelten Pumpe reicht nicht aus. Benötigt werden %1 mbar.").arg(k.Head);
        const auto expectTheDesign = [&](const char* stage) {
            SCOPED_TRACE(stage);
            auto* c = Variant()->Circuits().Item<calc::TModelVirCircuit>(0);
            if (k.Fails) {
                // The assistant's run resized the radiators and then failed on the pump: a failed run
                // stores no resizing, so the variant keeps the original's radiators, which need more
                // than the heat pump's 60 degC, on every way.
                EXPECT_TRUE(c->ResultFailed());
                EXPECT_TRUE(c->ReplacedRadiators().empty());
                const QStringList errors = OwnErrors(*c);
                EXPECT_TRUE(errors.contains(c->Name + QStringLiteral(": Keine gültige Vorlauftemperatur gefunden. Die Heizkörper "
                                                                     "brauchen mindestens 62 °C, die gewünschte Vorlauftemperatur "
                                                                     "der Sanierung ist 60 °C. Die Heizkörper konnten nicht so weit "
                                                                     "vergrößert werden, dass die Zieltemperatur der Sanierung "
                                                                     "erreicht wird.")))
                    << errors.join(u'\n').toStdString();
                return;
            }
            EXPECT_EQ(c->VorlaufTemperatur, 60.0);
            EXPECT_EQ(environment::Round(c->Volumenstrom * 1000.0), 533);
            EXPECT_EQ(environment::Round(c->PumpControlledTo), 588);
            EXPECT_EQ(environment::Round(c->SonderEinb), k.Fittings);
            EXPECT_NEAR(c->SonderEinb, calc::FittingPressureLoss(c->Volumenstrom, k.Kv), 0.01);
            EXPECT_NEAR(c->PipePressureLoss, 61.2, 0.05);
            EXPECT_EQ(environment::Round(c->PumpHeadDesign), k.Head);
            EXPECT_EQ(c->ResultFailed(), k.Fails);
            const QStringList errors = OwnErrors(*c);
            EXPECT_EQ(errors.contains(c->Name + QStringLiteral(": ") + needed), k.Fails) << errors.join(u'\n').toStdString();
        };
        expectTheDesign("after \"Fertig\"");
        const auto calculateTheCircuit = [this] {
            ClickNode(Form->TreeFrame()->FindNode(Variant()->Circuits().First()));
            Run("acCalcCircuit");
            QApplication::processEvents();
        };
        calculateTheCircuit();
        expectTheDesign("the circuit calculated");
        calculateTheCircuit();
        expectTheDesign("the circuit calculated again");
        Form->OpenProject(FileName());
        ASSERT_NE(calc::CurrentProject(), nullptr);
        calculateTheCircuit();
        expectTheDesign("closed, opened again and calculated");
    }
}

} // namespace
