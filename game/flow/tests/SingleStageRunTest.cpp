// A single stage played on the sample installation as the player would: the start-up to the
// main menu (its progression loaded first), the game-mode page, the single stage mode's flow,
// its race behind the loading page with its end-race and results pages, and back to the mode, which saves the progression. Each
// step is a label the script gives a state once it runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "fsm/FSMMenuState.h"
#include "game/flow/modules/InRaceResultsModule.h"
#include "fsm/MenuFSM.h"
#include "game/flow/director/GDController.h"
#include "game/flow/states/LoadingManager.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/modes/SingleStageMacroController.h"
#include "game/flow/modules/IResources3dModule.h"
#include "game/flow/states/RaceInitPhase.h"
#include "game/flow/tests/ProgramTestSupport.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/RaceGraphicsBuilder.h"
#include "libs/gamelib/SoundInputBuilder.h"
#include "libs/genericlib/Memory.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Threads.h"

namespace singlestagerun {

// The clocks the flows' waits read, stepped 40 ms a frame.
uint32_t g_runTick = 1;
int64_t g_runMicros = 0;
uint32_t RunTick() { return g_runTick; }
bool RunCounter(int64_t* count)
{
    int64_t frequency = 1;
    ZUN::QueryPerformanceFrequency(&frequency);
    *count = g_runMicros * frequency / 1000000;
    return true;
}

// The stage's race, standing: it steps nothing.
struct StandingRace : CAbsRace {
    void StepVehicle(int) override {}
};

// The 3D resources the race flow asks for its race, recorded: the race is built at once and
// made current (the graphics of a race are not built in this test).
class RecordedResources3d : public IResources3dModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"RecordedResources3d", &IResources3dModule::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    void ApplyGraphicsSettings() override {}
    bool IsMenuSceneReady() const override { return true; }
    void SetMenuCars(int32_t, const ZUN::CGrowableArray<ZUN::CObjectId>&, const ZUN::CGrowableArray<ZUN::CObjectId>&,
                     const ZUN::CGrowableArray<ZUN::CObjectId>&) override
    {
    }
    void ConstructRace() override
    {
        ++constructed;
        CurrentRace = MemNew<StandingRace>();
    }
    bool IsRaceConstructed() const override { return CurrentRace.Get() != nullptr; }
    int constructed = 0;
};

class SingleStageRun : public StartedProgram {
protected:
    void TearDown() override
    {
        if (CAbsRace* race = CurrentRace.Get()) race->Release();
        CurrentRace = nullptr;
        // The race controller stays for the next race, as in the program; the run ends it.
        if (RaceController* controller = RaceController::GetInstance()) controller->Release();
        CXR_LoadingManager::Destroy();
        ZUN::SetTickCountSource(nullptr);
        ZUN::SetPerformanceCounterSource(nullptr);
        StartedProgram::TearDown();
    }
};

} // namespace singlestagerun

using singlestagerun::SingleStageRun;

TEST_F(SingleStageRun, FromTheMainMenuThroughTheRaceAndBackToTheMode)
{
    RaceConstruction::RaceGraphicsBuilder::Install(nullptr);
    RaceConstruction::SoundInputBuilder::Install(nullptr);
    ZUN::SetTickCountSource(&singlestagerun::RunTick);
    ZUN::SetPerformanceCounterSource(&singlestagerun::RunCounter);
    ASSERT_TRUE(WorkingThread::GetInstance().Start(m_engine->GetThreadManager()));
    // Owned before the director, whose race controller asks it.
    singlestagerun::RecordedResources3d resources;
    // The application's loading pages (the program's application makes them at its start).
    CXR_LoadingManager::Create();
    CGDController director;
    director.Init();
    // The script: the label each state gets once it runs.
    const std::map<std::string, std::string> script = {
        {"IntroFlow/Start", "SKIP_DLC"},
        // A first start: the first style.
        {"MainMenu/FirstBootInit", "STYLE_SELECTED"},
        {"MainMenu/Main", "GAME_MODE"},
        {"MainMenu/GameMode", "SSTAGE_SELECTED"},
        {"GameModeConf/Category", "CATEGORY_SELECTED"},
        {"GameModeConf/RallySel", "RALLY_SELECTED"},
        {"GameModeConf/StageSel", "STAGE_SELECTED"},
        // The car's set-up for the prepared stage, left as it is: its start.
        {"GameModeConf/CarSetup", "START"},
        // The end-race page's way on without the victory page, then the stage results
        // page's.
        {"Race/EndRace", "CONTINUE"},
        {"Race/Results", "CONFIRM"},
    };
    std::vector<std::string> states;
    std::string given;
    CMacroController* resourcesOn = nullptr;
    for (int frame = 0; frame < 8000; ++frame) {
        while (director.Update(0.04f)) {
        }
        m_engine->GetThreadManager()->RunFrame();
        // The save layer's work goes on each frame, as the program's frame runs it: the main
        // menu's load and the mode's save end (refused where no test set the layer up).
        if (SaveSystem::SaveSystemLayer::HasInstance()) SaveSystem::SaveSystemLayer::GetInstance()->Update();
        FSMMenuState* phase = director.GetCurrentPhase();
        MenuFSM* flow = phase ? phase->GetFlow() : nullptr;
        const State* state = flow ? flow->GetCurrentState() : nullptr;
        const std::string name = std::string(phase ? phase->GetName() : "") + "/" + (state ? state->GetName() : "");
        if (states.empty() || states.back() != name) states.push_back(name);
        if (name == "GameModeConf/Leave") break;
        // The race phase's controller builds its race through the recorded 3D resources.
        CMacroController* controller = phase ? phase->GetMacroController() : nullptr;
        if (controller && std::string(phase->GetName()) == "Race" && controller != resourcesOn) {
            ASSERT_TRUE(controller->RegisterModule(&resources));
            resourcesOn = controller;
        }
        // The race's end as the race and its controller tell it (no car drives here, and the
        // run has no game statistics, so the final classification shows nothing): the
        // finish line is shown, then the race asks for the results.
        const bool running = state && state->GetPhase() == State::kPhaseRunning && given != name;
        if (running && name == "Race/Game") {
            given = name;
            auto* race = dynamic_cast<RaceMacroController*>(controller);
            ASSERT_NE(race, nullptr);
            race->Notify(RaceMacroController::kEventShowFinish, 0);
        } else if (running && name == "Race/FinishLine") {
            given = name;
            ASSERT_NE(CurrentRace.Get(), nullptr);
            CurrentRace->Notify(RaceEvent_ResultsRequested, 0);
        }
        if (running) {
            auto step = script.find(name);
            if (step != script.end()) {
                if (name == "GameModeConf/StageSel") {
                    // What the mode's selection pages leave: one player, the sample roster and stage.
                    auto* mode = dynamic_cast<SingleStageMacroController*>(phase->GetMacroController());
                    ASSERT_NE(mode, nullptr);
                    GameData::PlayerChoice& choice = mode->GetConfig().GetPlayerChoice();
                    choice.SetNumPlayers(1);
                    choice.m_aoPilotKey[0] = ZUN::CObjectId("PILOT_AUBERT");
                    choice.m_oCurrentRosterKey = ZUN::CObjectId("ROSTER_QEL");
                    choice.m_oTeamCategoryKey = ZUN::CObjectId("QEL");
                    choice.m_oTrackKey = ZUN::CObjectId("TRACK_TEST_UP");
                }
                given = name;
                flow->FireLabel(step->second.c_str());
            }
        }
        singlestagerun::g_runTick += 40;
        singlestagerun::g_runMicros += 40000;
        // The worker loads the game data and the race's and menus' contexts in real time: the
        // frames wait for it rather than run out while it is held off the processor.
        WorkingThread& worker = WorkingThread::GetInstance();
        if (name == "IntroFlow/PostIntro" || worker.IsBusy() || worker.GetQueuedCount() != 0) ZUN::Sleep(1);
    }
    std::string passed;
    for (const std::string& s : states) passed += s + "\n";
    if (FSMMenuState* phase = director.GetCurrentPhase(); phase && phase->GetFlow())
        if (auto* init = dynamic_cast<const RaceInitPhase*>(phase->GetFlow()->GetCurrentState()))
            passed += "init step " + std::to_string(init->GetStep()) + "\n";
    // From the mode's choice on, every state in its order (a state left within its entry
    // frame would be missing: none is); the stage's ghost is read before the car set-up.
    const std::vector<std::string> expected = {
        "GameModeConf/Category", "GameModeConf/RallySel", "GameModeConf/StageSel", "GameModeConf/__Idle__",
        "GameModeConf/LoadPhantom", "GameModeConf/StartGame", "GameModeConf/__Idle__", "GameModeConf/CarSetup", "GameModeConf/ToRace", "GameModeConf/__Idle__",
        "Race/LoadingIn",      "Race/Init",             "Race/Pending",        "Race/LoadingInDone",
        "Race/Prepare",        "Race/Start",            "Race/Game",           "Race/FinishLine",
        "Race/EndRace",        "Race/Results",        "Race/LoadingOut",     "Race/Exit",             "Race/LoadingOutDone", "Race/Leave",
        "Race/__Idle__",       "GameModeConf/__Idle__", "GameModeConf/SaveProgression", "GameModeConf/Leave"};
    const auto from = std::find(states.begin(), states.end(), "GameModeConf/Category");
    ASSERT_NE(from, states.end()) << passed;
    EXPECT_EQ(std::vector<std::string>(from, states.end()), expected) << passed;
    EXPECT_NE(std::find(states.begin(), from, "MainMenu/GameMode"), from) << "through the game-mode page";
    // The main menu loads the player's progression before its first page; none was saved, so
    // the first start's style page and its save come between.
    const auto load = std::find(states.begin(), from, "MainMenu/LoadProgression");
    ASSERT_NE(load, from) << passed;
    const auto style = std::find(load, from, "MainMenu/FirstBootInit");
    const auto firstSave = std::find(style, from, "MainMenu/FirstSave");
    const auto main = std::find(firstSave, from, "MainMenu/Main");
    EXPECT_NE(main, from) << passed;
    EXPECT_EQ(std::find(states.begin(), from, "MainMenu/Main"), main) << "the main menu after the first start\n" << passed;
    // The mode's own race kind and race flow; the race built once and gone with the race.
    EXPECT_EQ(director.GetPhaseState("Race")->GetLastEntryLabel().view(), "SSTAGE");
    EXPECT_EQ(director.GetPhaseState("Race")->GetFlowName(), "SingleStage");
    EXPECT_EQ(resources.constructed, 1);
    EXPECT_EQ(CurrentRace.Get(), nullptr) << "the race is released on the way out";
    // Back in the mode with "FromRace": the lone player has driven, the mode is over.
    FSMMenuState* mode = director.GetPhaseState("GameModeConf");
    EXPECT_EQ(mode->GetLastEntryLabel().view(), "FromRace");
    auto* singleStage = dynamic_cast<SingleStageMacroController*>(mode->GetMacroController());
    ASSERT_NE(singleStage, nullptr);
    EXPECT_EQ(singleStage->GetReturnLabel().view(), "Exit_Race");
    const GameData::BaseStageContainer* stage = singleStage->GetConfig().GetRootContainer();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->IsEnded());
    EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr) << "the race event was handed back";
    // The mode's results answer with the stage it ran: its one race run, the stage over.
    const IInRaceResults* results = singleStage->GetModule<IInRaceResults>();
    ASSERT_NE(results, nullptr);
    const ZUN::CObjectId container("SingleStageContainer");
    EXPECT_TRUE(results->HasContainer(container));
    GameData::EventResult standings;
    ASSERT_TRUE(standings.CreateSingleStageItems(21));
    EXPECT_TRUE(results->GetStandings(container, standings));
    EXPECT_TRUE(results->IsFinished(container));
    EXPECT_EQ(results->GetRaceCount(container), 1);
    EXPECT_EQ(results->GetCompletedRaceCount(container), 1);
}
