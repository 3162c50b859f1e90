// The race options taken by the running race: the first local player's car drives with the
// player's aids over its configuration, the other cars keep theirs, and the race's cameras
// take the player's look-to-apex choice.
#include <gtest/gtest.h>

#include <string>

#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/race/tests/ReplayRaceSupport.h"
#include "libs/cameralib/core/CameraMng.h"

namespace race_options_apply_test {

TEST(RaceOptionsApply, ThePlayersCarTakesTheAidsAndTheRacesCamerasTheApexChoice)
{
    GameData::RaceOptions options;
    options.SetBrakeHelp(false);
    options.SetESC(false);
    options.SetAutomaticTransmission(false);
    CamSettingsModule cameras;
    DefaultRaceOptionsModule module(&options, &cameras);
    module.SetLookToApex(false);
    module.ApplyToRace(); // no race: nothing to reach

    ReplayRaceTest::SampleRaceSetup s;
    std::string why;
    ASSERT_TRUE(s.Open(2, why)) << why;
    // The sample's cars start with every aid on; the player's configuration keeps an id the
    // options do not speak for.
    CVehicleCfg& player = *s.settings.Partecipant[0];
    player.RealismSettings.m_firstId = ZUN::CObjectId("KEPT");
    cameralib::CXR_CameraMng raceCameras;
    s.race->SetCameraManager(&raceCameras);
    CurrentRace = s.race;
    module.ApplyToRace();
    CurrentRace = nullptr;
    s.race->SetCameraManager(nullptr);

    struct Car {
        const char* name;
        const Physics::RealismSettings& configured;
        bool aids;
    };
    const Car cars[] = {{"the player's", player.RealismSettings, false},
                        {"the opponent's", s.settings.Partecipant[1]->RealismSettings, true}};
    for (const Car& car : cars) {
        SCOPED_TRACE(car.name);
        EXPECT_EQ(car.configured.bAntilockBrakingSystem, car.aids);
        EXPECT_EQ(car.configured.bElectronicStabilityControl, car.aids);
        EXPECT_EQ(car.configured.bAutoTransmission, car.aids);
    }
    EXPECT_FALSE(s.Car(0)->GetCurrentSettings().bAntilockBrakingSystem) << "the player's car drives with them";
    EXPECT_FALSE(s.Car(0)->GetCurrentSettings().bElectronicStabilityControl);
    EXPECT_TRUE(player.RealismSettings.m_firstId.EqualsName("KEPT"));
    EXPECT_EQ(raceCameras.GetGlobalSettings().m_LookToApex, cameralib::CXR_GlobalSettings::False)
        << "the free look keeps the cockpit cameras from the apex";

    cameras.SetLookToApex(true);
    CurrentRace = s.race;
    s.race->SetCameraManager(&raceCameras);
    module.ApplyToRace();
    s.race->SetCameraManager(nullptr);
    CurrentRace = nullptr;
    EXPECT_EQ(raceCameras.GetGlobalSettings().m_LookToApex, cameralib::CXR_GlobalSettings::True);
}

} // namespace race_options_apply_test
