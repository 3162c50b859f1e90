// The race options taken by the running race: the first local player's car drives with the
// player's aids over its configuration, the other cars keep theirs, and the race's cameras
// take the player's look-to-apex choice.
#include <gtest/gtest.h>

#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/gamedata/config/RaceOptions.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/VehicleCfg.h"

namespace race_options_apply_test {

// A race of an opponent and then the player, seated by hand: the options reach the race's
// human slot, wherever it is.
struct SeatedRace : CAbsRace {
    SeatedRace()
    {
        for (int i = 0; i < 2; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            Physics::RealismSettings& aids = cfg->RealismSettings;
            aids.bAutoTransmission = aids.bAntilockBrakingSystem = aids.bElectronicStabilityControl = true;
            slots[i].index = i;
            slots[i].vehicle = &cars[i];
            cars[i].SetPhysicsComponent(&physics[i]);
            // Both cars drive with every aid until the options say otherwise.
            physics[i].ApplyRealismSettings(&aids);
        }
        slots[1].flags = CVehicleCfg::kFlagHuman;
        settings.NumVehicles = 2;
        m_pSettings = &settings;
        m_apVData[0] = &slots[0];
        m_apVData[1] = &slots[1];
    }
    ~SeatedRace() override
    {
        m_apVData[0] = m_apVData[1] = nullptr;
        m_pSettings = nullptr;
        for (CXR_BaseVehicle& car : cars) car.SetPhysicsComponent(nullptr);
    }
    void StepVehicle(int) override {}

    CAbsRaceSettings settings;
    CXR_PhysicsComponent physics[2];
    CXR_BaseVehicle cars[2]{CXR_BaseVehicle(nullptr), CXR_BaseVehicle(nullptr)};
    VData slots[2];
};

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

    SeatedRace race;
    CVehicleCfg& player = *race.settings.Partecipant[1];
    player.RealismSettings.m_firstId = ZUN::CObjectId("KEPT"); // the options do not speak for it
    cameralib::CXR_CameraMng raceCameras;
    race.SetCameraManager(&raceCameras);
    CurrentRace = &race;
    module.ApplyToRace();

    struct Car {
        const char* name;
        const Physics::RealismSettings& configured;
        const Physics::RealismSettings& driven;
        bool aids;
    };
    const Car cars[] = {{"the player's", player.RealismSettings, race.physics[1].GetCurrentSettings(), false},
                        {"the opponent's", race.settings.Partecipant[0]->RealismSettings, race.physics[0].GetCurrentSettings(), true}};
    for (const Car& car : cars) {
        SCOPED_TRACE(car.name);
        EXPECT_EQ(car.configured.bAntilockBrakingSystem, car.aids);
        EXPECT_EQ(car.configured.bElectronicStabilityControl, car.aids);
        EXPECT_EQ(car.configured.bAutoTransmission, car.aids);
    }
    EXPECT_FALSE(race.physics[1].GetCurrentSettings().bAntilockBrakingSystem) << "the player's car drives with them";
    EXPECT_FALSE(race.physics[1].GetCurrentSettings().bElectronicStabilityControl);
    EXPECT_TRUE(player.RealismSettings.m_firstId.EqualsName("KEPT"));
    EXPECT_EQ(raceCameras.GetGlobalSettings().m_LookToApex, cameralib::CXR_GlobalSettings::False)
        << "the free look keeps the cockpit cameras from the apex";

    cameras.SetLookToApex(true);
    module.ApplyToRace();
    EXPECT_EQ(raceCameras.GetGlobalSettings().m_LookToApex, cameralib::CXR_GlobalSettings::True);
    race.SetCameraManager(nullptr);
    CurrentRace = nullptr;
}

} // namespace race_options_apply_test

#include "game/flow/race/RaceMacroController.h"

namespace race_options_apply_test {

// Before the count-down the race's preparation hands the player's aids to the player's car:
// the aids the menus chose are the ones driven with, without the options page having to be
// left again.
TEST(RaceOptionsApply, ThePreparationOfTheRaceGivesThePlayersCarTheAids)
{
    GameData::RaceOptions options;
    options.SetBrakeHelp(false);
    options.SetESC(false);
    options.SetAutomaticTransmission(false);
    CamSettingsModule cameras;
    DefaultRaceOptionsModule module(&options, &cameras);
    SeatedRace race;
    {
        RaceMacroController controller(nullptr, 0);
        controller.PrepareRace(); // no race: nothing to reach
        CurrentRace = &race;
        controller.PrepareRace();
        EXPECT_TRUE(race.physics[1].GetCurrentSettings().bAntilockBrakingSystem) << "no options module: no aids";
        controller.RegisterModule(&module);
        controller.PrepareRace();
        EXPECT_FALSE(race.physics[1].GetCurrentSettings().bAntilockBrakingSystem);
        EXPECT_FALSE(race.physics[1].GetCurrentSettings().bElectronicStabilityControl);
        EXPECT_FALSE(race.physics[1].GetCurrentSettings().bAutoTransmission);
        EXPECT_TRUE(race.physics[0].GetCurrentSettings().bAntilockBrakingSystem) << "the opponent keeps its own";
        controller.DetachFromRace();
    }
    CurrentRace = nullptr;
}

} // namespace race_options_apply_test
