// The shipped example houses, opened as a user opens them and calculated through the driver: every
// room's stored heat load is the one its element rows give, every radiator is rated as the base
// data rates it, and the calculation gives every circuit a flow temperature and every radiator a
// presetting.

#include "HydraulicsTestSupport.h"

#include "../../calcmodel/tests/RoomTestSupport.h"
#include "../CalcDriver.h"

#include "modBuilding.h"
#include "modVirBauteil.h"
#include "modVirCircuit.h"
#include "modVirRadiator.h"
#include "modVirRoom.h"

using namespace calc;

namespace {

class ExampleHouse : public hydtest::THydraulicsFixture
{
protected:
    void SetUp() override
    {
        THydraulicsFixture::SetUp();
        calctest::LoadBaseRoomTypes();
        ASSERT_TRUE(CreateDataModTabellen());
    }

    void TearDown() override
    {
        SetCurrentProject(nullptr);
        FreeDataModTabellen();
        THydraulicsFixture::TearDown();
    }
};

TEST_F(ExampleHouse, OpensAndCalculatesEveryCircuitAndRadiator)
{
    struct TCase
    {
        const char* File;
        const char* LivingRoom;
    } cases[] = {{"Beispielhaus.virelto", "Wohnzimmer"}, {"ExampleENG.virelto", "Living room"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QString file = Temp.filePath(QString::fromLatin1(c.File));
        ASSERT_TRUE(QFile::copy(calctest::ProgrammdatenDir() + u'/' + QString::fromLatin1(c.File), file));
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

        LogLines.clear();
        auto opened = std::make_unique<TModelVirProject>(file);
        opened->OpenDatabase();
        ASSERT_TRUE(opened->IsOpen());
        ASSERT_TRUE(opened->LoadObjectTree());
        EXPECT_FALSE(LogContains(QStringLiteral("LoadObjectTree:"))) << LogLines.join(u'\n').toStdString();
        SetCurrentProject(std::move(opened));
        TModelVirProject* project = CurrentProject();
        EXPECT_EQ(project->DesignOutdoorTemperature(), -12.0);
        ASSERT_EQ(project->Buildings.Count(), 1);
        ASSERT_EQ(project->Circuits.Count(), 1);
        ASSERT_EQ(project->Rooms.Count(), 7);
        ASSERT_EQ(project->Radiators.Count(), 8);

        // Living room by hand: walls (15 - 3 + 11.25 - 1.8) x 1.2 x 32 = 823.68 W, windows 4.8 x 1.3
        // x 32 = 199.68 W, floor over the cellar 27 x 1.0 x 14 = 378 W; ventilation 0.34 x 0.5 x
        // 67.5 x 32 = 367.2 W: 1768.56 W.
        auto* living = static_cast<TModelVirRoom*>(project->Rooms.GetItem(0));
        EXPECT_EQ(living->Name, QString::fromUtf8(c.LivingRoom));
        EXPECT_NEAR(living->NormHeizlast, 1768.56, 1e-6);
        for (int i = 0; i < project->Rooms.Count(); ++i) {
            auto* room = static_cast<TModelVirRoom*>(project->Rooms.GetItem(i));
            const double stored = room->NormHeizlast;
            EXPECT_NEAR(room->CalcHeatLoad(), stored, 1e-6) << room->Name.toStdString();
        }
        for (int i = 0; i < project->Radiators.Count(); ++i) {
            auto* radiator = static_cast<TModelVirRadiator*>(project->Radiators.GetItem(i));
            EXPECT_TRUE(radiator->IsRatedOutputCurrent()) << i;
        }

        TCalcContext context;
        TCalcDriver driver(context);
        auto* building = static_cast<TModelVirBuilding*>(project->Buildings.GetItem(0));
        ASSERT_TRUE(driver.CalcBuilding(*building));
        for (int i = 0; i < project->Circuits.Count(); ++i) {
            auto* circuit = static_cast<TModelVirCircuit*>(project->Circuits.GetItem(i));
            EXPECT_NE(circuit->State, stError);
            EXPECT_GE(circuit->VorlaufTemperatur, 45.0);
            EXPECT_LE(circuit->VorlaufTemperatur, 75.0);
        }
        for (int i = 0; i < project->Radiators.Count(); ++i) {
            auto* radiator = static_cast<TModelVirRadiator*>(project->Radiators.GetItem(i));
            EXPECT_FALSE(radiator->PresettingText.isEmpty()) << i;
            EXPECT_GT(radiator->VolumeFlow, 0.0) << i;
        }
        SetCurrentProject(nullptr);
    }
}

} // namespace
