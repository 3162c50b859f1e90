// The academy's configuration: the challenge states it reads when made, a challenge won or
// lost and the totals reported, and the sample's challenge started, given up and reset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gamedata/config/ChallengeTest.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/config/modes/AcademyConfig.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "game/gamedata/results/VehicleResultsItemResults.h"
#include "game/gamedata/tests/AcademyTestSupport.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

using academytest::AcademyDatabase;
using GameData::AcademyConfig;
using GameData::EventContainer;
using GameData::MainMenuConfig;
using ZUN::CObjectId;

// Checks the academy from two sides. The AcademyDatabase tests work on five challenges with
// prepared states and count, by name, the events the academy reports, while the AcademyGame tests
// start, give up and reset the sample's braking challenge. The states are read when an academy is
// made or when RebuildChallengeStatuses runs, and ReportChallengeTotals sums up whatever the
// status list holds at that moment.
TEST_F(AcademyDatabase, ANewAcademyReadsEachChallengesStateAndIsPublishedWhileItLives)
{
    MainMenuConfig config(MainMenuConfig::GameSettingsView{});
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    const int before = heard["CHALLENGE"];
    {
        AcademyConfig academy;
        // CH0 unlocked, CH1 locked, CH2 bought (not a state the academy keeps), CH3
        // completed, CH4 with an unknown first state.
        const std::vector<int32_t> states(academy.GetStatuses().begin(), academy.GetStatuses().end());
        // One number for each challenge in order: 2 is unlocked, 32 completed, and 0 stands both
        // for a locked challenge and for a state the academy does not keep.
        EXPECT_EQ(states, (std::vector<int32_t>{2, 0, 0, 32, 0}));
        EXPECT_EQ(heard["CHALLENGE"], before + 1) << "the totals are reported once made";
        // CH3 is the one completed challenge, so the total is 1.
        EXPECT_EQ(config.GetGameStats()->m_oAchievementStats.m_uiQelAccademyCompletedChallenges, 1);
        const ZUN::RegistryBinding* published = registry->Find(AcademyConfig::kPublishedName);
        ASSERT_NE(published, nullptr);
        EXPECT_EQ(published->pObject, &academy);
        EXPECT_EQ(academy.GetResults().GetCacheCount(), AcademyConfig::kResultItems);
        EXPECT_EQ(academy.GetResults().GetItemClassId(), GameData::kChallengeItemResultsType.GetId());
        EXPECT_EQ(academy.GetChallengeTest(), nullptr);
        EXPECT_EQ(academy.GetRaceEvent(), nullptr);
    }
    // The academy went out of scope above, and its name has to leave the registry with it, or a
    // lookup would find a destroyed object.
    EXPECT_EQ(registry->Find(AcademyConfig::kPublishedName), nullptr);
}

TEST_F(AcademyDatabase, AWinInNoTimeCompletesAndABetterTimeMastersAndTheTotalsAreReported)
{
    MainMenuConfig config(MainMenuConfig::GameSettingsView{});
    GameData::AcademyConfig academy;
    academy.GetPlayerChoice().m_oChallengeKey = CObjectId("CH1");
    // The wins and the loss below build on each other and their order matters: the record goes
    // from 61 to 50 at the third call and has to stay there through a slower win and a loss.
    academy.OnChallengeEnded(true, 0.0f);
    EXPECT_TRUE(GameData::IsChallengeCompleted(CObjectId("CH1")));
    EXPECT_FALSE(GameData::IsChallengeMastered(CObjectId("CH1"))) << "a time of 0 never masters";
    academy.OnChallengeEnded(true, 61.5f);
    EXPECT_FALSE(GameData::IsChallengeMastered(CObjectId("CH1"))) << "61.5 does not beat the record of 61";
    academy.OnChallengeEnded(true, 50.0f);
    EXPECT_TRUE(GameData::IsChallengeMastered(CObjectId("CH1")));
    EXPECT_EQ(GameData::GetChallengeRecord(CObjectId("CH1")), 50.0f);
    academy.OnChallengeEnded(true, 55.0f);
    EXPECT_TRUE(GameData::IsChallengeMastered(CObjectId("CH1"))) << "a slower win keeps it mastered";
    EXPECT_EQ(GameData::GetChallengeRecord(CObjectId("CH1")), 50.0f);
    // The time of 10 would beat the record of 50 if it counted, so an unchanged record shows that
    // the lost flag is looked at before the time.
    academy.OnChallengeEnded(false, 10.0f);
    EXPECT_EQ(GameData::GetChallengeRecord(CObjectId("CH1")), 50.0f) << "a loss changes nothing";

    // One completed, one mastered: "CHALLENGE" and "ALL_CHALLENGES_COMPLETED" only, count 2.
    academy.GetStatuses().Clear();
    // The list is set by hand, 32 for completed and 64 for mastered, to test the totals apart from
    // the stored states. Both values count as completed, which gives 2, while the one unmastered
    // entry keeps ALL_CHALLENGES_STORMED silent.
    academy.GetStatuses().PushBack(32);
    academy.GetStatuses().PushBack(64);
    const int before = heard["CHALLENGE"];
    const int completedBefore = heard["ALL_CHALLENGES_COMPLETED"];
    const int stormedBefore = heard["ALL_CHALLENGES_STORMED"];
    academy.ReportChallengeTotals();
    EXPECT_EQ(heard["ALL_CHALLENGES_COMPLETED"], completedBefore + 1);
    EXPECT_EQ(heard["CHALLENGE"], before + 1);
    EXPECT_EQ(heard["ALL_CHALLENGES_STORMED"], stormedBefore);
    EXPECT_EQ(config.GetGameStats()->m_oAchievementStats.m_uiQelAccademyCompletedChallenges, 2);

    // The rebuilt list: CH0 unlocked, CH1 mastered, CH2 bought reads 0, CH3 completed, CH4 0.
    academy.RebuildChallengeStatuses();
    const std::vector<int32_t> rebuilt(academy.GetStatuses().begin(), academy.GetStatuses().end());
    // The two entries put in by hand are gone: the list is read again from the stored states,
    // where CH1 now has the mastery won above. CH1 and CH3 make the total 2.
    EXPECT_EQ(rebuilt, (std::vector<int32_t>{2, 64, 0, 32, 0}));
    EXPECT_EQ(config.GetGameStats()->m_oAchievementStats.m_uiQelAccademyCompletedChallenges, 2);
}

// The sample's braking challenge, on the sample rally's first stage.
class AcademyGame : public containerstest::SampleGame {
protected:
    void SetUp() override
    {
        // The base goes first, since the lines below copy its choices and pass on the addresses of
        // its options. The choices are a copy, so a later change to the fixture's own does not
        // reach the academy.
        containerstest::SampleGame::SetUp();
        academy.GetPlayerChoice() = choice;
        academy.GetPlayerChoice().m_oChallengeKey = CObjectId("CHALLENGE_BRAKING");
        academy.SetOptions(&options);
        academy.SetRaceOptions(&raceOptions);
    }

    // Built together with the fixture, before SetUp runs, so what the academy reads when it is
    // made is read ahead of SetUp's preparations.
    AcademyConfig academy;
};

TEST_F(AcademyGame, AChallengeStartsWithItsTimeToBeatOneLapAndTheFlagOfItsStagesRally)
{
    ASSERT_EQ(academy.StartChallenge(), EventContainer::kRaceReady);
    ASSERT_NE(academy.GetRaceEvent(), nullptr);
    EXPECT_TRUE(academy.GetRaceEvent()->m_pRaceSettings->Track.IsEqual(containerstest::kPointToPoint));
    EXPECT_EQ(academy.GetContainer().GetResults(), &academy.GetResults());
    EXPECT_EQ(academy.GetContainer().GetPlayerChoice(), &academy.GetPlayerChoice());
    const GameData::OverprintConfig& hud = academy.GetOverprintConfig();
    EXPECT_EQ(hud.m_eHudMode, AcademyConfig::kHudMode);
    EXPECT_EQ(hud.m_eHudMode, 2);
    EXPECT_EQ(hud.m_iLapCount, 1);
    EXPECT_FLOAT_EQ(hud.m_fTargetTime, 12.5f);
    EXPECT_STREQ(hud.m_szFlagTexture, "Flag_FRA.dds");
    EXPECT_NE(hud.m_pOptions, nullptr);
    // The objective test of the challenge, from the academy of its category.
    ASSERT_NE(academy.GetChallengeTest(), nullptr);
    EXPECT_EQ(academy.GetChallengeTest()->GetItem(), CObjectId("CHALLENGE_BRAKING"));
}

TEST_F(AcademyGame, AnUnknownChallengeLeavesTheMapAndTimeButStillShowsTheChallengeHud)
{
    academy.GetPlayerChoice().m_oChallengeKey = CObjectId("CHALLENGE_NOWHERE");
    GameData::OverprintConfig& hud = academy.GetOverprintConfig();
    const char* map = "earlier map";
    // These three values serve as markers: the checks after the start expect them back unchanged.
    // The map is compared by address, so the field has to hold this very pointer and not just
    // equal text.
    hud.m_szMapFile = map;
    hud.m_fTargetTime = 3.0f;
    hud.m_fMapScaleX = 7.0f;
    academy.StartChallenge();
    EXPECT_EQ(hud.m_szMapFile, map);
    EXPECT_EQ(hud.m_fTargetTime, 3.0f);
    EXPECT_EQ(hud.m_fMapScaleX, 7.0f);
    // The flag does not keep an earlier value as the map does: without a known challenge it
    // becomes an empty string.
    EXPECT_STREQ(hud.m_szFlagTexture, "");
    EXPECT_EQ(hud.m_eHudMode, 2);
    EXPECT_EQ(hud.m_iLapCount, 1);
    EXPECT_EQ(academy.GetChallengeTest(), nullptr) << "no academy lists an unknown challenge";
}

TEST_F(AcademyGame, GivingUpEmptiesTheResultAndResettingMakesItsTwoItemsAgain)
{
    ASSERT_EQ(academy.StartChallenge(), EventContainer::kRaceReady);
    academy.AbortChallenge();
    EXPECT_EQ(academy.GetContainer().GetCurrentState(), GameData::FSM_IDLE);
    // GetCount is the number of results in use and drops to 0 on giving up; GetCacheCount, checked
    // after the reset, is the number of items made ready.
    EXPECT_EQ(academy.GetResults().GetCount(), 0u);
    EXPECT_EQ(academy.GetRaceEvent(), nullptr);
    academy.ResetChallenge();
    EXPECT_EQ(academy.GetResults().GetCacheCount(), AcademyConfig::kResultItems);
    EXPECT_EQ(academy.GetContainer().GetCurrentState(), GameData::FSM_IDLE);
    // The challenge starts again from the reset.
    EXPECT_EQ(academy.StartChallenge(), EventContainer::kRaceReady);
    EXPECT_NE(academy.GetStandingsFunctor(), nullptr);
}

} // namespace
