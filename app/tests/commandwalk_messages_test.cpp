// Command walk on what a calculation finds: what "Alle Heizkreise berechnen" finds on a variant's
// building, on its circuits and on what they lead to is what the variant lists as the command leaves
// it and after every node, result page and report of the print menu was visited.

#include "CommandWalkFailingSupport.h"
#include "CalcMessages.h"
#include "CalcRefusal.h"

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

namespace {

// A variant's first radiator with its length emptied: no rated output, its room's other radiator
// does not cover its share, and the circuit finds no flow temperature.
void ALengthEmptied(calc::TModelVirBuilding& variant)
{
    calc::TModelVirRadiator* radiator = variant.Circuits().Item<calc::TModelVirCircuit>(0)->FirstRadiator();
    ASSERT_NE(radiator, nullptr);
    radiator->ChangeType(calc::rtPanel, 600, 0, 22);
    radiator->NormLeistung75_65_20 = 0.0;
    radiator->UpdateDisplayName();
    ASSERT_TRUE(radiator->Save(false));
}

} // namespace

// What a failed variant's run listed is listed again, in the same order, by a project closed and
// opened again, before anything calculates or checks it: each circuit's message block and the texts
// its pages, a refused printout and the log take, the building's, and the tips of the circuits,
// rooms and radiator groups.
TEST_F(CommandWalkMessages, AReopenedFailedVariantListsWhatItsRunListed)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    // The assistant's variant with a heat pump of at most 58 °C and a target of 55 °C, its run failed,
    // then a radiator's length emptied on its page and F9: with a radiator in error the run finds no
    // radiator's minimum flow temperature, and tells none its earlier run found ("kann unter der
    // gewünschten Vorlauftemperatur ... nicht betrieben werden", "brauchen mindestens"), which a
    // reopened project does not know.
    const auto madeByTheAssistant = [this]() -> calc::TModelVirBuilding* {
        calc::TModelVirBuilding* variant = VariantWithAColdHeatPump(false, false);
        if (!variant)
            return nullptr;
        // The first room's radiators shown, the first one's length emptied, F9 with the focus in it.
        calc::TModelVirCore* room = variant->Circuits().Item<calc::TModelVirCircuit>(0)->FirstRadiator()->Room;
        mainwindow::TTreeNode* roomNode = Form->TreeFrame()->FindNode(room);
        QTreeWidgetItem* radiators = nullptr;
        for (int i = 0; roomNode && i < roomNode->childCount(); ++i)
            if (roomNode->child(i)->text(0) == QStringLiteral("Heizkörper"))
                radiators = roomNode->child(i);
        EXPECT_NE(radiators, nullptr);
        if (!radiators)
            return nullptr;
        ClickNode(radiators);
        auto* length = Form->MainPageControl()->ActivePage()->findChild<QComboBox*>(QStringLiteral("CmBLaenge"));
        EXPECT_NE(length, nullptr);
        if (!length)
            return nullptr;
        length->setFocus(Qt::TabFocusReason);
        length->lineEdit()->selectAll();
        QTest::keyClick(length->lineEdit(), Qt::Key_Delete);
        QTest::keyClick(length->lineEdit(), Qt::Key_F9);
        QApplication::processEvents();
        return Variant();
    };
    const struct {
        const char* Name;
        std::function<calc::TModelVirBuilding*()> Make;
        const char* Radiators; // a radiator's message only a run finds
    } cases[] = {
        {"a radiator's length emptied", [this] { return CalculatedVariant(ALengthEmptied); }, "deckt den Anteil der Heizlast"},
        {"a plant too cold", [this] { return CalculatedVariant(TooColdAPlant); }, "Thermisch ungünstigster Heizkörper"},
        {"the assistant's variant, then a length emptied", madeByTheAssistant, "Thermisch ungünstigster Heizkörper"},
    };
    int tipLines = 0; // the radiator tips read (a radiator in error tells one)
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case on a copy of the example house of its own: the last one's moves aside.
        if (calc::CurrentProject()) {
            ASSERT_TRUE(QFile::rename(FileName(), FileName() + QStringLiteral(".voriger Fall ") + QString::fromUtf8(c.Name)));
        }
        calc::TModelVirBuilding* variant = c.Make();
        ASSERT_NE(variant, nullptr);
        const auto lists = [this] {
            QStringList lines;
            calc::TModelVirBuilding* building = Variant();
            lines << QStringLiteral("building:") << calc::CalcMessageTexts(*building);
            for (calc::TModelVirCore* o : building->Circuits()) {
                auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
                results::THtmlReport block;
                results::TResultTables().addMeldungen(block, circuit);
                lines << QStringLiteral("circuit %1:").arg(circuit->Name) << printouts::CalcReasons(*building, circuit)
                      << QTextDocumentFragment::fromHtml(block.Lines().join(QString())).toPlainText();
            }
            // The tips last: they check what they tell.
            for (calc::TModelVirCore* o : building->Circuits()) {
                mainwindow::TTreeNode* node = Form->TreeFrame()->FindNode(o);
                lines << QStringLiteral("tip %1: %2").arg(o->Name, Form->TreeFrame()->HintText(node));
                for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(o)->Rooms()) {
                    mainwindow::TTreeNode* roomNode = Form->TreeFrame()->FindNode(room);
                    lines << QStringLiteral("tip %1: %2").arg(room->Name, Form->TreeFrame()->HintText(roomNode));
                    for (int i = 0; roomNode && i < roomNode->childCount(); ++i)
                        lines << QStringLiteral("tip %1/%2: %3").arg(room->Name, roomNode->child(i)->text(0),
                                                                     Form->TreeFrame()->HintText(roomNode->child(i)));
                }
            }
            return lines.join(QLatin1Char('\n'));
        };
        const QString afterRun = lists();
        // A radiator's tip names it as the pages do ("Wohnzimmer Platte 22/600/0: ..."): each line
        // its radiator group tells is one of the circuit's listed messages.
        for (calc::TModelVirCore* o : variant->Circuits()) {
            const QStringList listed = calc::CalcMessageTexts(*variant, static_cast<calc::TModelVirCircuit*>(o));
            for (calc::TModelVirCore* room : static_cast<calc::TModelVirCircuit*>(o)->Rooms()) {
                mainwindow::TTreeNode* roomNode = Form->TreeFrame()->FindNode(room);
                for (int i = 0; roomNode && i < roomNode->childCount(); ++i) {
                    if (roomNode->child(i)->text(0) != QStringLiteral("Heizkörper"))
                        continue;
                    const QStringList lines = Form->TreeFrame()->HintText(roomNode->child(i)).split(QStringLiteral("\n\r"), Qt::SkipEmptyParts);
                    for (const QString& line : lines.mid(1)) {
                        EXPECT_TRUE(listed.contains(line.trimmed())) << line.toStdString() << "\n" << listed.join(u'\n').toStdString();
                        ++tipLines;
                    }
                }
            }
        }

        ASSERT_TRUE(variant->Circuits().Item<calc::TModelVirCircuit>(0)->ResultFailed());
        ASSERT_TRUE(afterRun.contains(QString::fromUtf8(c.Radiators))) << afterRun.toStdString();

        Form->OpenProject(FileName());
        ASSERT_NE(calc::CurrentProject(), nullptr);
        EXPECT_EQ(lists().toStdString(), afterRun.toStdString());
        WalkEveryPage(QString::fromUtf8(c.Name) + QStringLiteral(", reopened"), true);
        EXPECT_EQ(lists().toStdString(), afterRun.toStdString()) << "after every page of the reopened project";
    }
    EXPECT_GT(tipLines, 0);
}
