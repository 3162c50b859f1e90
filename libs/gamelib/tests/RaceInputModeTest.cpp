// The race's input mode: while a bike rider holds the trick button the race switches to mode
// 1 and every slot's input peripheral reads the pad through the "MODE1_…" actions; back in
// mode 0 it drives through the "MODE0_…" ones again.
#include <gtest/gtest.h>

#include "game/input/InputPeripheral.h"
#include "libs/collisionlib/AdjMap.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/Race.h"
#include "libs/gamelib/tests/DrivingWorldSetup.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/gamelib/tests/SampleInstallation.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/InputManager.h"

namespace {

class RaceInputMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_files.Open());
        RaceTest::SetUpDrivingWorld(RaceTest::ReadStageSource("TestStage.adj.mesh"), ground);
        if (HasFatalFailure()) return;
        RaceTest::FillSettings(settings, 2);
        for (CVehicleCfg* p : settings.Partecipant) p->Vehicle = ZUN::CObjectId("TestCar");
        race.SetComponentsFile(nullptr);
        ASSERT_TRUE(race.Init(&settings));
        race.SetTrackSurface(&ground);
        race.Start(1);
        race.BeginRace();
        // The accelerator is the right trigger when driving and the left one in trick mode.
        ASSERT_TRUE(input.LoadActionMaps("map GameActionMap pad 0\nMODE0_ACCELERATE axis RT +\n"
                                         "MODE1_ACCELERATE axis LT +\n"));
        input.SetPadConnected(0, true);
        for (InputPeripheral* pad : {&first, &second}) {
            pad->SetActionMapIndex(input.FindActionMap("GameActionMap", 0));
            pad->DestroyFilter();
        }
        race.SetInputPeripheral(0, &first);
        race.SetInputPeripheral(1, &second);
        input.SetAxis(0, "RT", 1.0f);
        input.SetAxis(0, "LT", 0.5f);
    }
    void TearDown() override
    {
        race.Release();
        m_files.Close();
    }
    // The throttle the slot's peripheral read in one race step.
    int Throttle(InputPeripheral& pad)
    {
        race.FixedStep();
        return pad.GetRawInput().cThrottle;
    }

    CXR_AdjMap ground;
    CAbsRaceSettings settings;
    CRace& race = *MemNew<CRace>();
    ZUN::CInputManager input;
    InputPeripheral first;
    InputPeripheral second;

private:
    RaceTest::SampleInstallation m_files;
};

TEST_F(RaceInputMode, EverySlotsPeripheralReadsTheActionsOfTheRacesInputMode)
{
    const int driving = Throttle(first);
    ASSERT_GT(driving, 0) << "mode 0 reads the right trigger";
    race.SetInputMode(1);
    EXPECT_EQ(race.GetInputMode(), 1);
    EXPECT_EQ(first.GetControlMode(), 1);
    EXPECT_EQ(second.GetControlMode(), 1) << "every slot's peripheral";
    const int trick = Throttle(first);
    EXPECT_GT(trick, 0) << "mode 1 reads the left trigger";
    EXPECT_LT(trick, driving);
    race.SetInputMode(0);
    EXPECT_EQ(first.GetControlMode(), 0);
    EXPECT_EQ(second.GetControlMode(), 0);
    EXPECT_EQ(Throttle(first), driving);
}

} // namespace
