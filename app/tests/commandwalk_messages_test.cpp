// Command walk on what a calculation finds: what "Alle Heizkreise berechnen" finds on a variant's
// building, on its circuits and on what they lead to is what the variant lists as the command leaves
// it and after every node, result page and report of the print menu was visited.

#include "CommandWalkFailingSupport.h"

using namespace programtest;

namespace {

// The failing variants' walk, its tests on what a run finds.
class CommandWalkMessages : public CommandWalkFailing {};

// The window's tree sync with a look at each object before the run's end has it re-checked: what the
// run found on it, before any check of the tree or a page could add or drop a message. Looks begin
// once the run settles its first circuit.
class TRunFindings : public calc::ICalcTreeSync
{
public:
    explicit TRunFindings(calc::ICalcTreeSync* next) : Next(next) {}
    void RecheckState(calc::TModelVirCore* object) override
    {
        auto* circuit = dynamic_cast<calc::TModelVirCircuit*>(object);
        FSettling = FSettling || (circuit && circuit->HasCalculationOutcome());
        if (FSettling && object && !Seen.contains(object))
            Seen.insert(object, MessageLines(*object));
        if (Next)
            Next->RecheckState(object);
    }
    void SelectObject(calc::TModelVirCore* object) override
    {
        if (Next)
            Next->SelectObject(object);
    }
    void RenameNode(calc::TModelVirCore* object) override
    {
        if (Next)
            Next->RenameNode(object);
    }
    void NamePastedObject(calc::TModelVirCore* object) override
    {
        if (Next)
            Next->NamePastedObject(object);
    }

    // The variant's messages as VariantMessages lists them, each object's as the run left it.
    QStringList Of(calc::TModelVirBuilding& variant) const
    {
        return VariantLines(variant, [this](const calc::TModelVirCore& object) {
            return Seen.contains(&object) ? Seen.value(&object) : MessageLines(object);
        });
    }

    calc::ICalcTreeSync* Next;
    QMap<const calc::TModelVirCore*, QStringList> Seen;

private:
    bool FSettling = false;
};

void ReturnsUpTo30(calc::TModelVirBuilding& variant)
{
    calc::TModelVirPlant* plant = variant.FirstPlant();
    ASSERT_NE(plant, nullptr);
    plant->WarmErzTyp = calc::wetFernwaerme;
    plant->RuckTemper = 30.0;
    ASSERT_TRUE(plant->Save(false));
}

} // namespace

// What "Alle Heizkreise berechnen" finds on the building itself and on its circuits, also what leads
// to another object (the building, a radiator), is what the variant lists as the command leaves it
// and after every node, result page and report was visited: read before the tree's first re-check,
// since a re-check that drops a finding would otherwise already have dropped it.
void CommandWalkFailing::WalkTheRunsFindings(const QString& name, calc::TModelVirBuilding* variant, const QString& finding)
{
    ASSERT_NE(variant, nullptr);
    Form->TreeFrame()->BuildTree(calc::CurrentProject());
    ClickNode(Form->TreeFrame()->FindNode(variant));
    TRunFindings findings(calc::CalcTreeSync());
    calc::SetCalcTreeSync(&findings);
    Run("acCalcAll");
    QApplication::processEvents();
    calc::SetCalcTreeSync(findings.Next);
    const QStringList found = findings.Of(*Variant());
    ASSERT_TRUE(found.join(QLatin1Char('\n')).contains(finding)) << found.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(VariantMessages().join(QLatin1Char('\n')).toStdString(), found.join(QLatin1Char('\n')).toStdString())
        << name.toStdString() << ": as the command left them";
    const bool failed = std::any_of(Variant()->Circuits().begin(), Variant()->Circuits().end(),
                                    [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); });
    WalkEveryPage(name, failed);
    EXPECT_EQ(VariantMessages().join(QLatin1Char('\n')).toStdString(), found.join(QLatin1Char('\n')).toStdString())
        << name.toStdString() << ": after every page";
    Reach << QStringLiteral("%1 (%2): the run's %3 messages, %4 objects read before their first re-check, compared "
                            "with what the variant lists as the command left it and after every page")
                 .arg(name, failed ? QStringLiteral("fails") : QStringLiteral("calculates"))
                 .arg(found.size())
                 .arg(findings.Seen.size());
}

// The building's own finding: a circuit returns warmer than the district heating takes.
TEST_F(CommandWalkMessages, TheRunsFindingOnTheBuildingOutlivesEveryVisit)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ReturnsUpTo30(*variant);
    WalkTheRunsFindings(QStringLiteral("district heating taking returns up to 30 °C"), variant, environment::GetText(5699));
}

// A circuit's finding that leads to the building.
TEST_F(CommandWalkMessages, TheRunsFindingOfACircuitLeadingToTheBuildingOutlivesEveryVisit)
{
    OpenShipped(QStringLiteral("Beispielhaus.virelto"));
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    ARadiatorWithoutASize(*variant);
    WalkTheRunsFindings(QStringLiteral("radiator without a size"), variant,
                        QStringLiteral("Für das Gebäude konnte keine gültige Vorlauftemperatur gefunden werden"));
}

// A circuit's findings that lead to its radiators: those the assistant's renovation resized.
TEST_F(CommandWalkMessages, TheRunsFindingsOfACircuitLeadingToItsRadiatorsOutliveEveryVisit)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    WalkTheRunsFindings(QStringLiteral("variant the assistant made with convectors"), VariantWithAColdHeatPump(true, false),
                        QStringLiteral("Sanierung angepasst"));
}
