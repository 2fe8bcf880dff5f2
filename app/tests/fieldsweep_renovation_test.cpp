// The number fields of a renovation variant's pages and of the renovation assistant's pages, swept
// as a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

#include "modVirProject.h"
#include "modSanierung.h"

using namespace programtest;

namespace {

class FieldSweepRenovation : public TFieldSweep {};

TEST_F(FieldSweepRenovation, EveryPageOfAVariantAndTheAssistant)
{
    // A variant of the example house's first building with its presets, as the assistant makes it.
    const QString file = CopyOfShipped(QStringLiteral("Beispielhaus.virelto"));
    Form->OpenProject(file);
    calc::TModelVirProject* project = calc::CurrentProject();
    ASSERT_NE(project, nullptr);
    auto* presets = new calc::TModelVirSanierung(project);
    ASSERT_NE(presets->CreateVariantBuilding(project->Buildings.Item<calc::TModelVirBuilding>(0)), nullptr);
    presets->AddToBuilding();
    presets->Insert();
    Run("acStartPage");
    ASSERT_EQ(calc::CurrentProject(), nullptr);
    // Only the pages the variant adds: the others are swept by the house's own sweep.
    SweepFile(file, [](const QString& where) { return !where.contains(QStringLiteral("Bauteile")); });
    EXPECT_FALSE(Reach.isEmpty());
}

} // namespace
