// The academy mode's controller on the sample game's braking challenge: the race it leaves
// for, and the run recorded against the challenge's time once the race is left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/flow/modes/AcademyMacroController.h"
#include "game/flow/modes/ConfigBlocks.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/config/UnlockableObject.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/genericlib/MetadataRegistryContext.h"

using namespace containerstest;
using modetest::ModeFlow;

namespace {

// The challenge most cases choose; the 1 lap and the 12.5 s to beat expected below are its values
// in the sample.
const ZUN::CObjectId kBraking("CHALLENGE_BRAKING");

// The sample's challenge chosen, with the profile's challenge table in place.
class AcademyModeGame : public modetest::SampleModeGame {
protected:
    // The choice is a member of the base fixture, so it is set after the base's set-up, which
    // could otherwise overwrite it.
    void SetUp() override
    {
        modetest::SampleModeGame::SetUp();
        profile = std::make_unique<GameData::MainMenuConfig>(GameData::MainMenuConfig::GameSettingsView{});
        choice.m_oChallengeKey = kBraking;
    }
    void TearDown() override
    {
        // The reverse of SetUp: the profile goes while the base fixture's data is still in place.
        profile.reset();
        modetest::SampleModeGame::TearDown();
    }
    // Into the race: the mode's race kind, then the player's run of `seconds` (0: none).
    void Drive(AcademyMacroController& mode, float seconds)
    {
        // A failed ASSERT in here leaves only this helper; the calling test goes on with its own
        // checks.
        FSMLabel out;
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        EXPECT_EQ(out.view(), "EXIT_TO_RACE_CHALL");
        ASSERT_NE(mode.GetConfig().GetRaceEvent(), nullptr);
        EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), mode.GetConfig().GetRaceEvent());
        // With 0 the player gets no result at all: used for the abandoned race and by the tests
        // that look only at how the race is prepared.
        if (seconds <= 0.0f) return;
        CAbsVehicleResults run;
        run.fRaceTime = seconds;
        run.bFinish = true;
        // The entry is added before its result is set, both under the same player and id.
        GameData::RaceResult& r = mode.GetConfig().GetResults();
        r.AddResult(Player(0), kAubert);
        r.SetResult(Player(0), kAubert, run, false);
    }

    std::unique_ptr<GameData::MainMenuConfig> profile;
};

} // namespace

TEST_F(AcademyModeGame, TheModeLeavesForTheChallengesRaceWithItsModules)
{
    ModeFlow flow;
    AcademyMacroController mode;
    GiveChoices(mode.GetConfig());
    Connect(mode, flow);
    EXPECT_TRUE(mode.GetType().IsA(GameModeMacroController::kType));
    EXPECT_EQ(mode.GetOverprintConfig(), &mode.GetConfig().GetOverprintConfig());
    EXPECT_EQ(mode.GetModule<IChallengeModule>(), &mode.GetChallengeModule());
    EXPECT_NE(mode.GetModule<ISequenceModule>(), nullptr);
    Drive(mode, 0.0f);
    EXPECT_TRUE(mode.GetChallengeModule().GetChallenge().IsEqual(kBraking));
    EXPECT_EQ(mode.GetConfig().GetOverprintConfig().m_iLapCount, 1);
    EXPECT_FLOAT_EQ(mode.GetConfig().GetOverprintConfig().m_fTargetTime, 12.5f);
    // The mode has no selections of its own: the base answers them.
    FSMLabel out("x");
    // The label starts as "x", so a handler that returned true without writing its answer would
    // fail the next check.
    EXPECT_TRUE(mode.OnEvent(FSMLabel("STAGE_SELECTED"), out));
    EXPECT_EQ(out.view(), "STAGE_SELECTED");
    Release(mode);
}

TEST_F(AcademyModeGame, TheRunIsRecordedAgainstTheTimeToBeatAndTheBestBeforeLeaving)
{
    // The time to beat has to be undercut: 10 s succeeds, 12.5 s does not. 12.5 has an exact float
    // value, so the equal case tests the limit itself and not a rounding.
    struct Case {
        const char* title;
        const char* exit;
        float seconds;
        bool beaten;
        bool completed;
    } cases[] = {{"a run under the 12.5 s to beat", "FromRace", 10.0f, true, true},
                 {"a run slower than the time to beat", "FromRace", 20.0f, false, false},
                 {"a run equal to the time to beat", "FromRace", 12.5f, false, false},
                 {"an abandoned race", "FromRace_Forced", 0.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // A fresh profile: the challenge not yet completed.
        profile.reset();
        // The old profile is reset first because a plain assignment would build the new one while
        // the old still exists. Without a new one, the completion stored by the first case would
        // still be there in the second.
        profile = std::make_unique<GameData::MainMenuConfig>(GameData::MainMenuConfig::GameSettingsView{});
        ASSERT_FALSE(GameData::IsChallengeCompleted(kBraking));
        ModeFlow flow;
        AcademyMacroController mode;
        GiveChoices(mode.GetConfig());
        Connect(mode, flow);
        Drive(mode, c.seconds);
        // The exit records the run and stores the label to return with; the flow gets that label
        // only at OnLabel below.
        mode.OnRaceExit(FSMLabel(c.exit));
        EXPECT_EQ(mode.GetReturnLabel().view(), "Exit_Race");
        EXPECT_EQ(mode.GetChallengeModule().IsSucceeded(), c.beaten);
        // The best time does not depend on success: the 20 s run fails the challenge and is still
        // the best so far. The abandoned race has no run, so the best stays at kNoBest.
        EXPECT_EQ(mode.GetChallengeModule().GetBestTime(), c.seconds > 0.0f ? c.seconds : ChallengeModule::kNoBest);
        EXPECT_EQ(GameData::IsChallengeCompleted(kBraking), c.completed);
        // The challenge states are published once it has ended, and go with the mode.
        const ZUN::RegistryBinding* stats = GetGlobalMetadataRegistry()->Find(GameData::AcademyConfig::kStatsName);
        ASSERT_NE(stats, nullptr);
        EXPECT_EQ(stats->pObject, &mode.GetConfig().GetStatuses());
        mode.OnLabel(FSMLabel("FromRace"));
        EXPECT_EQ(flow.fired.back(), "Exit_Race");
        EXPECT_EQ(sampleflows::Unnamed("AcademyGameModeConf", flow.fired), modetest::Steps{})
            << "the sample's flow names it";
        // The race handed over in Drive is withdrawn once the mode is back from it.
        EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
        Release(mode);
    }
    // The last case's mode is destroyed by now, and its published states must have gone with it.
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find(GameData::AcademyConfig::kStatsName), nullptr);
}

// The run of 10 s would beat the 12.5 s, so only the missing flow can be the reason that no
// success is recorded. The label set beforehand shows whether the exit touched the step.
TEST_F(AcademyModeGame, WithoutAFlowToGoBackToTheStepIsLeftAsItWasAndNothingIsRecorded)
{
    AcademyMacroController mode;
    GiveChoices(mode.GetConfig());
    Drive(mode, 10.0f);
    mode.SetReturnLabel("earlier step");
    mode.OnRaceExit(FSMLabel("FromRace"));
    EXPECT_EQ(mode.GetReturnLabel().view(), "earlier step");
    EXPECT_FALSE(mode.GetChallengeModule().IsSucceeded());
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find(GameData::AcademyConfig::kStatsName), nullptr);
}

TEST_F(AcademyModeGame, OfTheMainMenusPackageTheModeTakesTheOptionsButNotTheChoices)
{
    // The package the main menu leaves: its options, race options and player choices.
    GameData::PlayerChoice menuChoice = choice;
    // Differs from the fixture's choice, so a challenge taken over from the menu's package would
    // show in the check on the mode's own choice.
    menuChoice.m_oChallengeKey = ZUN::CObjectId("CHALLENGE_FROM_THE_MENU");
    ZUN::Metadata::DataPackageClass package("InformationsPackage");
    package.AppendMember(ZUN::Metadata::Declare<GameData::Options*>("Options"));
    package.AppendMember(ZUN::Metadata::Declare<GameData::RaceOptions*>("RaceOptions"));
    package.AppendMember(ZUN::Metadata::Declare<GameData::PlayerChoice*>("PlayerChoice"));
    // The members are pointers, and each is aimed at an object of this test or its fixture. That
    // is why the checks below compare addresses: the mode has to use the same options, not equal
    // ones.
    PointConfigBlocks(&package, {{"Options", &options}, {"RaceOptions", &raceOptions}, {"PlayerChoice", &menuChoice}});
    ASSERT_EQ(FindConfigBlock(&package, "Options"), &options);
    EXPECT_EQ(FindConfigBlock(&package, "Nothing"), nullptr);
    EXPECT_EQ(FindConfigBlock(nullptr, "Options"), nullptr);

    ModeFlow flow;
    AcademyMacroController mode(&package);
    Connect(mode, flow);
    EXPECT_EQ(mode.GetConfig().GetOverprintConfig().m_pOptions, &options);
    EXPECT_TRUE(mode.GetConfig().GetPlayerChoice().m_oChallengeKey.IsEqual(ZUN::CObjectId()))
        << "the challenge is chosen in the academy's own menus";
    // The challenge is given to the mode directly, as the package did not bring one; Drive needs
    // it to prepare the race.
    mode.GetConfig().GetPlayerChoice() = choice;
    Drive(mode, 0.0f);
    EXPECT_EQ(mode.GetConfig().GetContainer().GetOptions(), &options);
    EXPECT_EQ(mode.GetConfig().GetContainer().GetRaceOptions(), &raceOptions);
    Release(mode);

    // Without a package the options stay unset until the mode is given them.
    AcademyMacroController bare;
    EXPECT_EQ(bare.GetConfig().GetOverprintConfig().m_pOptions, nullptr);
}

TEST_F(AcademyModeGame, EachChallengeStartsWithASoundCarInTheDamageModule)
{
    ModeFlow flow;
    AcademyMacroController mode;
    GiveChoices(mode.GetConfig());
    Connect(mode, flow);
    // A reference into the mode's own configuration, so the checks after Drive read the same
    // record that is damaged here.
    GameData::VehicleDamages& record = mode.GetConfig().GetVehicleDamages();
    ASSERT_FALSE(record.m_aInitialDamages.Empty()) << "the sample's damage configuration has repair components";
    // What the last challenge left on the car.
    record.m_aInitialDamages[0] = 0.75f;
    record.m_fPenaltyTime = 30.0f;
    // Makes sure the damage was really there; otherwise the checks for a sound car would pass
    // without anything being repaired.
    ASSERT_TRUE(record.HasDamage());
    Drive(mode, 0.0f);
    // The damage module and the mode both answer with this very record, so the repair has to
    // happen in place: 0.75 of damage and the 30 s penalty are both gone.
    EXPECT_EQ(mode.GetVehicleDamageModule().GetRecord(), &record);
    EXPECT_EQ(mode.GetCurrentVehicleDamages(), &record);
    EXPECT_FALSE(record.HasDamage());
    EXPECT_FALSE(mode.GetVehicleDamageModule().HasAnyDamage());
    EXPECT_EQ(record.m_fPenaltyTime, 0.0f);
    Release(mode);
}

TEST_F(AcademyModeGame, TheChallengesPagesPickIsTheChallengeTheRaceStarts)
{
    ModeFlow flow;
    AcademyMacroController mode;
    // Cleared before the choices are given, so the braking challenge can reach the race only
    // through SetChallenge.
    choice.m_oChallengeKey = ZUN::CObjectId();
    GiveChoices(mode.GetConfig());
    IPlayerChoices* choices = mode.GetModule<IPlayerChoices>();
    ASSERT_NE(choices, nullptr) << "the challenges page stores its pick through the mode";
    ASSERT_TRUE(choices->SetChallenge(kBraking));
    EXPECT_TRUE(mode.GetConfig().GetPlayerChoice().m_oChallengeKey.IsEqual(kBraking));
    Connect(mode, flow);
    Drive(mode, 0.0f);
    // End of the chain: the pick went into the mode's player choice, and leaving for the race
    // carried it on to the challenge module.
    EXPECT_TRUE(mode.GetChallengeModule().GetChallenge().IsEqual(kBraking));
    Release(mode);
}

TEST_F(AcademyModeGame, TheChallengesPickGoesToTheRaceOrPreparesItWithoutAFlow)
{
    // With its menu flow: the flow is told to go to the race.
    ModeFlow flow;
    AcademyMacroController mode;
    GiveChoices(mode.GetConfig());
    Connect(mode, flow);
    FSMLabel out;
    // The event is answered with false, and its effect is seen in the flow, which gets "GoToRace"
    // and no other label.
    EXPECT_FALSE(mode.OnEvent(FSMLabel("START_GAME"), out));
    EXPECT_EQ(flow.fired, (modetest::Steps{"GoToRace"}));
    Release(mode);

    // Without one the challenge's race is prepared at once.
    AcademyMacroController alone;
    GiveChoices(alone.GetConfig());
    // No Connect came before, so the same event sets the race event by itself, without the
    // "EXIT_TO_RACE" that Drive sends.
    alone.OnEvent(FSMLabel("START_GAME"), out);
    ASSERT_NE(alone.GetConfig().GetRaceEvent(), nullptr);
    EXPECT_TRUE(alone.GetChallengeModule().GetChallenge().IsEqual(kBraking));
}
