// The offline race's restarts through its flow: a restart asked for in a quick race is
// completed before the next step's physics (the flow back to its start state, the race
// started again), and a flow restart drops what was asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "RaceFlowTestSupport.h"
#include "libs/gamelib/Race.h"

using namespace RaceFlowTest;

namespace {

// States by type: 1 the grid, 2 the count-down, 3 racing.
struct RestartFixture : ::testing::Test {
    void SetUp() override
    {
        set.m_aConfigs.Resize(1);
        set.m_aConfigs[0].Mode = ZUN::CObjectId("Restart");
        settings.GameMode = ZUN::CObjectId("Restart");
        settings.NumVehicles = 0;
        for (auto [name, type] : {std::pair{"Grid", 1}, {"Countdown", 2}, {"Racing", 3}}) {
            auto* c = new CountingState::Config;
            c->Name = ZUN::CObjectId(name);
            c->m_oldState = EOldRaceState(type);
            states.emplace_back(c);
            set.m_aConfigs[0].FSM.State.PushBack(c);
        }
        set.m_aConfigs[0].FSM.InitialState = ZUN::CObjectId("Racing");
        RaceConfigManager::GetInstance()->SetConfigSet(&set);
        race = std::make_unique<CRace>();
        race->AddObserver(&events);
        ASSERT_TRUE(race->Init(&settings));
        ASSERT_NE(race->GetRaceFlow(), nullptr);
        race->RestartFlow();
        ASSERT_EQ(race->GetCurrentStateType(), 3);
    }
    void TearDown() override
    {
        race.reset();
        RaceConfigManager::GetInstance()->SetConfigSet(nullptr);
    }
    RaceConfSet set;
    CAbsRaceSettings settings;
    std::vector<std::unique_ptr<RaceState::Config>> states;
    std::unique_ptr<CRace> race;
    EventLog events;
};

TEST_F(RestartFixture, AQuickRacesRestartGoesBackThroughTheGridToTheCountdown)
{
    settings.RaceType = EQuickRace;
    race->RequestRestart();
    EXPECT_TRUE(race->IsRestartRequested());
    Log().clear();
    race->PrePhysicsUpdate();
    EXPECT_FALSE(race->IsRestartRequested());
    // The grid state (type 1) was entered, then left for the count-down.
    const auto enter = [](const char* name) { return "Enter state " + std::to_string(ZUN::CObjectId(name).Low()); };
    const std::vector<std::string> log = Log();
    const auto grid = std::find(log.begin(), log.end(), enter("Grid"));
    ASSERT_NE(grid, log.end());
    EXPECT_NE(std::find(grid, log.end(), enter("Countdown")), log.end());
    EXPECT_EQ(race->GetCurrentStateType(), 2);
}

TEST_F(RestartFixture, OtherRacesDropTheRequestAtTheNextStep)
{
    settings.RaceType = EStandard;
    race->RequestRestartKeepFlow();
    race->PrePhysicsUpdate();
    EXPECT_FALSE(race->IsRestartRequested());
    EXPECT_EQ(race->GetCurrentStateType(), 3) << "the race runs on";
}

TEST_F(RestartFixture, AFlowRestartClearsBothRequests)
{
    race->RequestRestart();
    race->RequestRestartKeepFlow();
    race->RestartFlow();
    EXPECT_FALSE(race->IsRestartRequested());
}

} // namespace
