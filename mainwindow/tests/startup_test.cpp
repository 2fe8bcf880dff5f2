/*
 * Tests that starting the main form loads the room types and creates the element module, and that
 * a start without base data returns false before a tree exists.
 */
#include "MainTestSupport.h"

#include "CalcEnvironment.h"
#include "modVirBauteil.h"
#include "modVirRoomType.h"

using namespace mainwindow;
using maintest::TMainFixture;

namespace {

class MainStartUp : public TMainFixture {};

TEST_F(MainStartUp, LoadsTheRoomTypesAndCreatesTheElementModule)
{
    StartForm();
    EXPECT_FALSE(calc::RoomTypes().empty());
    EXPECT_NE(calc::FindRoomTypeByKey(calc::DefaultRoomTypeKey()), nullptr);
    EXPECT_NE(calc::dmTabellen(), nullptr);
    Form.reset();
    EXPECT_EQ(calc::dmTabellen(), nullptr) << "the window frees the element module it created";
}

TEST_F(MainStartUp, WithoutTheBaseDataTheStartUpEndsBeforeTheTreeExists)
{
    // The unusable connection has to be in place before Initialize runs. The callback returns
    // true, so it is not what ends the start.
    calc::SetCalcEnvironment({QStringLiteral("no such connection"), QString()});
    Form = std::make_unique<TVireltoMainForm>();
    EXPECT_FALSE(Form->Initialize([] { return true; }));
    EXPECT_EQ(Form->findChild<QTreeWidget*>(), nullptr);
    EXPECT_FALSE(LogLines.filter(QStringLiteral("Raumarten nicht geladen")).isEmpty());
}

} // namespace
