// The number fields of the renovation assistant's pages on a variant of the example house, swept as
// a hurried user types (see FieldSweep.h).

#include "FieldSweep.h"

#include "modSanierung.h"
#include "modVirProject.h"

#include <QCheckBox>

using namespace programtest;

namespace {

class FieldSweepRenovation : public TFieldSweep {};

TEST_F(FieldSweepRenovation, EveryPageOfTheAssistantOnAVariant)
{
    ASSERT_NO_FATAL_FAILURE(OpenExampleHouse());
    // A variant of the first building with its presets, as the assistant makes it.
    calc::TModelVirBuilding* variant = MakeVariant();
    ASSERT_NE(variant, nullptr);
    Form->TreeFrame()->SelectObject(variant);
    Run("acSanierung"); // the variant's presets on the renovation tab
    QApplication::processEvents();
    ASSERT_EQ(Form->MainPageControl()->ActivePage(), Form->TabSan);
    // The assistant's fields take numbers once the boxes beside them are ticked.
    Prepare = [](QWidget* page) {
        for (QCheckBox* box : page->findChildren<QCheckBox*>())
            if (box->isVisible() && box->isEnabled() && !box->isChecked())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QApplication::processEvents();
    };
    SweepActivePage(QStringLiteral("Sanierung"));
    Finish();
    EXPECT_FALSE(Reach.isEmpty());
}

} // namespace
