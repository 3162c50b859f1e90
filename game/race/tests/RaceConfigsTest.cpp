#include <gtest/gtest.h>

#include <fstream>

#include "RaceFlowTestSupport.h"
#include "game/race/CameraSetterRaceElement.h"
#include "game/race/FinishedRaceState.h"
#include "game/race/GatesAnimatorRaceElement.h"
#include "game/race/GameRaceState.h"
#include "game/race/OLBeforeSemaphoreRaceState.h"
#include "game/race/OLSemaphoreRaceState.h"
#include "game/race/SemaphoreRaceState.h"
#include "game/race/TrickPlayElement.h"
#include "game/race/WreckEffectRaceElement.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/AutoRespawn.h"
#include "libs/gamelib/BlueFlag.h"
#include "libs/gamelib/ManualRespawn.h"
#include "libs/gamelib/OutOfTrackMessage.h"
#include "libs/gamelib/Stamina.h"
#include "libs/gamelib/UpsideDownRespawn.h"
#include "libs/gamelib/QelPlayComponent.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/xmllib/XmlDoc.h"
#include "libs/xmllib/XmlMng.h"
#include "cmake/TestTempFolder.h"

using namespace RaceFlowTest;

namespace {

// The loader reads binary images only: the XML text is turned into one first.
std::string Image(const std::string& source, const char* name)
{
    const std::string image = QelTest::TempFolder() + "racetest_" + name;
    std::string error;
    EXPECT_TRUE(GetXmlManager()->WriteImage(source.c_str(), (image + ".bml").c_str(), false, &error)) << error;
    return image + ".xml";
}

std::string WriteText(const char* name, const std::string& text)
{
    const std::string path = QelTest::TempFolder() + "racetext_" + name + ".xml";
    std::ofstream(path) << text;
    return path;
}

} // namespace

struct ManagerReset : ::testing::Test {
    // The sets the tests load are freed (the game keeps its one set for the run).
    void TearDown() override
    {
        RaceConfigManager* manager = RaceConfigManager::GetInstance();
        RaceConfSet* loaded = const_cast<RaceConfSet*>(manager->GetConfigSet());
        manager->SetConfigSet(nullptr);
        if (!loaded) return;
        loaded->DeleteRecords();
        MemDeleteObject(loaded);
    }
};

TEST_F(ManagerReset, TheSampleSetRunsASingleStageFlow)
{
    RaceConfigManager* manager = RaceConfigManager::GetInstance();
    ASSERT_TRUE(manager->Load(Image(QEL_SAMPLE_FILES "/Data/Race/RaceConfigs.xml", "sample").c_str()));
    const RaceConfig* config = manager->Find(ZUN::CObjectId("SingleStage"));
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(manager->Find(ZUN::CObjectId("Other")), nullptr);
    const RaceFsm::Config& fsm = config->FSM;
    EXPECT_EQ(fsm.InitialState, ZUN::CObjectId("SemaphoreCounting"));
    ASSERT_EQ(fsm.State.Count(), 3u);
    auto* countdown = dynamic_cast<SemaphoreRaceState::Config*>(fsm.State[0]);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->m_oldState, ERaceState_SemaphoreCounting);
    ASSERT_EQ(countdown->State.Count(), 5u);
    for (auto& step : countdown->State) EXPECT_FLOAT_EQ(step.Duration, 1.0f);
    EXPECT_EQ(countdown->InitialState, 0);
    EXPECT_EQ(countdown->StartRaceState, 4);
    // The start gates close for the count-down and open at the start.
    ASSERT_EQ(countdown->Element.Count(), 1u);
    EXPECT_NE(dynamic_cast<GatesAnimatorRaceElement::Config*>(countdown->Element[0]), nullptr);
    // The race cameras show the game cameras, following the player, for the whole race.
    const CameraSetterRaceElement::Config* cameras = nullptr;
    for (RaceElement::Config* element : fsm.Element)
        if (auto* setter = dynamic_cast<CameraSetterRaceElement::Config*>(element)) cameras = setter;
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(cameras->CameraPath, "Game Cameras");
    EXPECT_FALSE(cameras->StackMode);
    EXPECT_EQ(cameras->Target, CameraSetterRaceElement::Config::Human);
    auto* game = dynamic_cast<GameRaceState::Config*>(fsm.State[1]);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->Name, ZUN::CObjectId("Game"));
    EXPECT_EQ(game->m_oldState, ERaceState_RaceStarted);
    EXPECT_EQ(game->NextState, ZUN::CObjectId("Finished"));
    // The wreck effect belongs to the racing state: the race macro controller looks for it in
    // the race's current state when the player's car is wrecked.
    ASSERT_EQ(game->Element.Count(), 1u);
    EXPECT_NE(dynamic_cast<WreckEffectRaceElement::Config*>(game->Element[0]), nullptr);
    for (RaceElement::Config* element : fsm.Element)
        EXPECT_EQ(dynamic_cast<WreckEffectRaceElement::Config*>(element), nullptr) << "not for the whole race";
    auto* finished = dynamic_cast<FinishedRaceState::Config*>(fsm.State[2]);
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->m_oldState, ERaceState_RaceFinished);
    EXPECT_FLOAT_EQ(finished->TimeBeforeResults, 2.0f);
}

// An online single stage waits, counts down six steps holding the last until the host's
// start signal, then races and finishes as a single stage does; never wound back.
TEST_F(ManagerReset, TheSampleSetRunsAnOnlineSingleStageThatStartsOnTheHostsSignal)
{
    RaceConfigManager* manager = RaceConfigManager::GetInstance();
    ASSERT_TRUE(manager->Load(Image(QEL_SAMPLE_FILES "/Data/Race/RaceConfigs.xml", "sample_online").c_str()));
    const RaceConfig* config = manager->Find(ZUN::CObjectId("OnlineQuickrace"));
    ASSERT_NE(config, nullptr);
    const RaceFsm::Config& fsm = config->FSM;
    EXPECT_EQ(fsm.InitialState, ZUN::CObjectId("BeforeSemaphore"));
    ASSERT_EQ(fsm.State.Count(), 4u);
    EXPECT_NE(dynamic_cast<OLBeforeSemaphoreRaceState::Config*>(fsm.State[0]), nullptr);
    auto* countdown = dynamic_cast<OLSemaphoreRaceState::Config*>(fsm.State[1]);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->Name, ZUN::CObjectId("SemaphoreCounting")) << "the name the waiting state switches to";
    EXPECT_EQ(countdown->State.Count(), 6u);
    EXPECT_EQ(countdown->StartRaceState, 5);
    EXPECT_NE(dynamic_cast<GameRaceState::Config*>(fsm.State[2]), nullptr);
    EXPECT_NE(dynamic_cast<FinishedRaceState::Config*>(fsm.State[3]), nullptr);
    ASSERT_EQ(fsm.Element.Count(), 1u) << "the cameras alone: no wreck effect winds an online race back";
    EXPECT_NE(dynamic_cast<CameraSetterRaceElement::Config*>(fsm.Element[0]), nullptr);

    CAbsRaceSettings settings;
    settings.AddParticipant()->Flags = CVehicleCfg::kFlagHuman;
    settings.NumVehicles = 1;
    settings.GameMode = ZUN::CObjectId("OnlineQuickrace");
    FlowRace race;
    race.SetComponentsFile(nullptr);
    ASSERT_TRUE(race.Init(&settings));
    race.RestartFlow();
    // The count-down asks the current race for the start moment.
    struct Current {
        explicit Current(CAbsRace* race) { CurrentRace = race; }
        ~Current() { CurrentRace = nullptr; }
    } current(&race);
    const auto step = [&race] {
        race.PrePhysicsUpdate();
        race.VehiclesPostPhysicsStep(GetRaceCycleLength());
    };
    EXPECT_EQ(race.GetCurrentStateType(), ERaceState_BeforeSemaphore);
    step();
    EXPECT_EQ(race.GetCurrentStateType(), ERaceState_SemaphoreCounting);
    // Far past the six seconds the count-down still holds: the host has not given the signal.
    const int tenSeconds = int(10.0f / GetRaceCycleLength());
    for (int i = 0; i < tenSeconds; ++i) step();
    EXPECT_EQ(race.GetCurrentStateType(), ERaceState_SemaphoreCounting);
    race.onlineStart = true;
    step();
    EXPECT_EQ(race.GetCurrentStateType(), ERaceState_RaceStarted);
}

TEST_F(ManagerReset, AMissingFileLeavesNoSet)
{
    RaceConfigManager* manager = RaceConfigManager::GetInstance();
    EXPECT_FALSE(manager->Load((QelTest::TempFolder() + "no_such_race_configs.xml").c_str()));
    EXPECT_EQ(manager->GetConfigSet(), nullptr);
    EXPECT_EQ(manager->Find(ZUN::CObjectId()), nullptr);
}

TEST_F(ManagerReset, UnknownClassesAndCountdownsThatCannotStartAreLeftOut)
{
    const std::string text = R"(<?xml version="1.0" encoding="utf-8"?>
<RaceConfSet>
  <RaceConfig>
    <FSM InitialState="Game">
      <State ClassID="NoSuchStateConfig" Name="Ghost"/>
      <State ClassID="SemaphoreRaceStateConfig" Name="SemaphoreCounting" InitialState="0" StartRaceState="2">
        <State Duration="1"/>
        <State Duration="1"/>
      </State>
      <State ClassID="GameRaceStateConfig" Name="Game"/>
      <Element ClassID="NoSuchElementConfig"/>
    </FSM>
  </RaceConfig>
  <RaceConfig>
    <FSM InitialState="Second"/>
  </RaceConfig>
</RaceConfSet>
)";
    RaceConfigManager* manager = RaceConfigManager::GetInstance();
    ASSERT_TRUE(manager->Load(Image(WriteText("bad", text), "bad").c_str()));
    // The empty mode is found, and the first of two configurations wins.
    const RaceConfig* config = manager->Find(ZUN::CObjectId());
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->FSM.InitialState, ZUN::CObjectId("Game"));
    // A state of an unknown class is read as a plain state (the loader reports the class);
    // an element of an unknown class cannot be made and is left out.
    ASSERT_EQ(config->FSM.State.Count(), 2u);
    EXPECT_EQ(config->FSM.State[0]->GetClassId(), ZUN::Hash64("RaceStateConfig"));
    EXPECT_EQ(config->FSM.State[0]->Name, ZUN::CObjectId("Ghost"));
    EXPECT_EQ(config->FSM.State[1]->Name, ZUN::CObjectId("Game"));
    EXPECT_EQ(config->FSM.Element.Count(), 0u);
}

TEST_F(ManagerReset, TheSampleSetsPlayRulesReachEveryVehicleOfARace)
{
    RaceConfigManager* manager = RaceConfigManager::GetInstance();
    ASSERT_TRUE(manager->Load(Image(QEL_SAMPLE_FILES "/Data/Race/RaceConfigs.xml", "sample_rules").c_str()));
    ASSERT_EQ(manager->GetConfigSet()->m_aGlobalPlayElements.Count(), 1u);
    auto* respawn = dynamic_cast<const ManualRespawn::Params*>(manager->GetConfigSet()->m_aGlobalPlayElements[0]);
    ASSERT_NE(respawn, nullptr);
    EXPECT_EQ(respawn->Id, ZUN::CObjectId("ManualRespawn"));
    EXPECT_FLOAT_EQ(respawn->PressingTime, 1.0f);
    EXPECT_FLOAT_EQ(respawn->SpeedMax, 5.0f);
    const RaceConfig* config = manager->Find(ZUN::CObjectId("SingleStage"));
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->m_aPlayElements.Count(), 6u);
    // The riders' trick points and their stamina.
    EXPECT_NE(dynamic_cast<const TrickPlayElement::Params*>(config->m_aPlayElements[4]), nullptr);
    EXPECT_NE(dynamic_cast<const Stamina::Params*>(config->m_aPlayElements[5]), nullptr);
    auto* blue = dynamic_cast<const BlueFlag::Params*>(config->m_aPlayElements[0]);
    ASSERT_NE(blue, nullptr);
    EXPECT_FLOAT_EQ(blue->BlueFlagDistance, 30.0f);
    auto* strayed = dynamic_cast<const AutoRespawn::Params*>(config->m_aPlayElements[1]);
    ASSERT_NE(strayed, nullptr);
    EXPECT_FLOAT_EQ(strayed->RespawnForbiddenZone, 0.0f);
    EXPECT_FLOAT_EQ(strayed->RespawnDamageMultiplier, 0.2f);
    auto* upside = dynamic_cast<const UpsideDownRespawn::Params*>(config->m_aPlayElements[2]);
    ASSERT_NE(upside, nullptr);
    EXPECT_FLOAT_EQ(upside->RespawnUpsideDown, 3.0f);
    EXPECT_NE(dynamic_cast<const OutOfTrackMessage::Params*>(config->m_aPlayElements[3]), nullptr);

    // A race of the mode: each vehicle's play component gets one element of each rule.
    CAbsRaceSettings settings;
    for (int i = 0; i < 2; ++i) settings.AddParticipant()->Flags = i == 0 ? CVehicleCfg::kFlagHuman : 0;
    settings.NumVehicles = 2;
    CXR_QelPlayComponent plays[2];
    FlowRace race;
    race.SetComponentsFile(nullptr);
    // The race is made without a mode (no flow), its vehicles given play components; the
    // mode's flow is then built for it, and its builder attaches the rules.
    ASSERT_TRUE(race.Init(&settings));
    for (int i = 0; i < 2; ++i) race.GetVehicleManager()->GetVehicle(i)->SetPlayComponent(&plays[i]);
    RaceFlow* flow = RaceFlow::GetBuilder()(race, ZUN::CObjectId("SingleStage"));
    ASSERT_NE(flow, nullptr);
    for (CXR_QelPlayComponent& play : plays) {
        EXPECT_EQ(play.GetPlayElementCount(), 7);
        for (const char* rule : {"ManualRespawn", "BlueFlag", "AutoRespawn", "UpsideDownRespawn", "OutOfTrackMessage",
                                 "TrickPlayElement", "Stamina"})
            EXPECT_NE(play.FindPlayElement(ZUN::CObjectId(rule)), nullptr) << rule;
    }
    flow->Shutdown(&race);
    MemDeleteObject(flow);
    for (CXR_QelPlayComponent& play : plays) play.RemovePlayElements();
}
