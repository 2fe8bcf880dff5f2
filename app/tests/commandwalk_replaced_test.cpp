// Command walk on replaced radiators: a radiator of a variant is replaced when the file holds for it
// another type or size than for its counterpart in the original. Over the variants the assistant
// makes and the orders a user takes, the messages, the valve page, the renovation evaluation and the
// comparison printout name the same radiators.

#include "CommandWalkFailingSupport.h"

using namespace programtest;

namespace {

// The failing variants' walk, its tests on replaced radiators.
class CommandWalkReplaced : public CommandWalkFailing {};

} // namespace

// A failed circuit's messages name as resized only the radiators its pages list as replaced: the
// assistant's run that fails undoes its resizing but keeps the renovation's marks.
TEST_F(CommandWalkReplaced, AFailedCircuitsMessagesNameTheRadiatorsItsPagesListAsReplaced)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    calc::TModelVirBuilding* variant = VariantWithAColdHeatPump(false, false);
    ASSERT_NE(variant, nullptr);
    int failed = 0, undone = 0, named = 0;
    for (int visit = 0; visit < 2; ++visit) {
        for (calc::TModelVirCore* o : variant->Circuits()) {
            auto* circuit = static_cast<calc::TModelVirCircuit*>(o);
            if (visit == 1)
                circuit->Check();
            failed += circuit->ResultFailed() ? 1 : 0;
            for (calc::TModelVirRadiator* r = circuit->FirstRadiator(); r; r = circuit->NextRadiator(r)) {
                const QString text = calc::TModelVirCircuit::RenovatedRadiatorText(*r);
                bool told = false;
                for (int i = 0; i < circuit->Messages().Count(); ++i)
                    told = told || circuit->Messages().GetItem(i)->GetText() == text;
                EXPECT_EQ(told, circuit->ShownAsReplaced(*r)) << visit << ' ' << text.toStdString();
                undone += r->Saniert && !circuit->ShownAsReplaced(*r) ? 1 : 0;
                named += told ? 1 : 0;
            }
        }
    }
    ASSERT_GT(failed, 0) << "the case must fail";
    Reach << QStringLiteral("variant, heat pump of 58 °C, its own radiators: %1 radiators whose resizing the run undid, %2 "
                            "named as resized, over the run and a re-check of %3 failed circuits")
                 .arg(undone)
                 .arg(named)
                 .arg(failed);
}

// "Replaced" is one rule everywhere, whatever the way there: a radiator of a variant is replaced when
// the file holds for it another type or size than for its counterpart in the original, both given.
// Over variants the assistant makes (a failing and a calculating one, a lower target with new
// windows, two circuits) and the orders a user takes (the assistant's run, a recalculation, a
// reopen, an edit of the original, a size emptied), the messages, the valve page, the renovation
// evaluation and the comparison printout name the same radiators, and a reopen changes none of them.
TEST_F(CommandWalkReplaced, EveryPlaceTellsTheSameRadiatorsAsReplacedAfterEveryOrder)
{
    const catalogdbtest::TShippedHeatPumps heatPumps;
    const TAssistantChoice choices[] = {
        {"target 55 °C, its own radiators", "55", false, false, false},
        {"target 55 °C, convectors", "55", true, false, false},
        {"target 45 °C, new windows, its own radiators", "45", false, true, false},
        {"two circuits, target 55 °C, its own radiators", "55", false, false, true},
    };
    const auto calculateAll = [this] {
        ClickNode(Form->TreeFrame()->FindNode(Variant()));
        Run("acCalcAll");
        QApplication::processEvents();
    };
    const auto reopen = [this] {
        Form->OpenProject(FileName());
        ASSERT_NE(calc::CurrentProject(), nullptr);
    };
    int number = 0;
    for (const TAssistantChoice& choice : choices) {
        const QString name = QString::fromUtf8(choice.Name);
        SCOPED_TRACE(choice.Name);
        calc::TModelVirBuilding* variant = VariantByTheAssistant(choice, ++number);
        ASSERT_NE(variant, nullptr);
        const bool failed = std::any_of(variant->Circuits().begin(), variant->Circuits().end(),
                                        [](calc::TModelVirCore* c) { return static_cast<calc::TModelVirCircuit*>(c)->ResultFailed(); });
        const QStringList made = ExpectOneListOfReplaced(name + QStringLiteral(", made"));
        calculateAll();
        EXPECT_EQ(ExpectOneListOfReplaced(name + QStringLiteral(", calculated again")), made);
        reopen();
        EXPECT_EQ(ExpectOneListOfReplaced(name + QStringLiteral(", opened again")), made);

        // The original edited: the counterpart of the first replaced radiator takes its size (or,
        // with none replaced, the first counterpart another size), not calculated since.
        {
            auto* circuit = Variant()->Circuits().Item<calc::TModelVirCircuit>(0);
            auto* originalCircuit = Variant()->GetOriginalBuilding()->Circuits().Item<calc::TModelVirCircuit>(0);
            calc::TModelVirRadiator* r = circuit->FirstRadiator();
            calc::TModelVirRadiator* old = originalCircuit->FirstRadiator();
            while (r && old && !made.isEmpty() && !made.contains(r->GetGuid().ToString())) {
                r = circuit->NextRadiator(r);
                old = originalCircuit->NextRadiator(old);
            }
            ASSERT_TRUE(r && old);
            if (made.isEmpty()) {
                old->NormLeistung75_65_20 += 100.0;
                old->RadiatorType = calc::rtOther;
            } else {
                old->RadiatorType = r->RadiatorType;
                old->Hoehe = r->Hoehe;
                old->Breite = r->Breite;
                old->Tiefe = r->Tiefe;
                old->Gliedanzahl = r->Gliedanzahl;
                old->PlattenArt = r->PlattenArt;
                old->NormLeistung75_65_20 = r->NormLeistung75_65_20;
            }
            old->UpdateDisplayName();
            ASSERT_TRUE(old->Save(true));
            const QString id = r->GetGuid().ToString();
            const QStringList edited = ExpectOneListOfReplaced(name + QStringLiteral(", original edited"));
            EXPECT_NE(edited.contains(id), made.contains(id)) << "the edited counterpart decides";
            reopen();
            EXPECT_EQ(ExpectOneListOfReplaced(name + QStringLiteral(", original edited, opened again")), edited);
        }

        // A size of the variant's first radiator emptied, then calculated: no radiator without a
        // size is replaced.
        {
            calc::TModelVirRadiator* r = Variant()->Circuits().Item<calc::TModelVirCircuit>(0)->FirstRadiator();
            ASSERT_NE(r, nullptr);
            switch (r->RadiatorType) {
            case calc::rtCast:
            case calc::rtSteel: r->Gliedanzahl = 0; break;
            case calc::rtPanel:
            case calc::rtAUK: r->Breite = 0; break;
            default: r->NormLeistung75_65_20 = 0.0; break;
            }
            r->UpdateDisplayName();
            ASSERT_TRUE(r->Save(true));
            const QString id = r->GetGuid().ToString();
            calculateAll();
            const QStringList emptied = ExpectOneListOfReplaced(name + QStringLiteral(", a size emptied, calculated"));
            EXPECT_FALSE(emptied.contains(id));
            reopen();
            EXPECT_EQ(ExpectOneListOfReplaced(name + QStringLiteral(", a size emptied, opened again")), emptied);
        }
        Reach << QStringLiteral("%1 (%2): %3 radiators replaced, compared over messages, the valve page, the "
                                "renovation evaluation and the comparison printout after the run, a recalculation, "
                                "an edit of the original, a size emptied and each reopen")
                     .arg(name, failed ? QStringLiteral("fails") : QStringLiteral("calculates"))
                     .arg(made.size());
    }
}
