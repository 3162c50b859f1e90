// The game director as the menus drive it: phases entered with the parameters their
// transitions carry, controllers made and torn down with their phases, the quit question
// floating over any phase, the window's close answered once, the race's fade.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "fsm/FSMFactory.h"
#include "fsm/LayerManager.h"
#include "fsm/ViewLayer.h"
#include "fsm/MenuFSM.h"
#include "fsm/ProceedState.h"
#include "fsm/ZFSMMenuTransitionBehaviour.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/feedback/SoundInputProviderBuilder.h"
#include "game3d/resources/WorkingThread.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "game3d/graphic_component/cameras/ShadowController.h"
#include "game/flow/modules/DUNSettings.h"
#include "game/flow/director/GDController.h"
#include "game/flow/director/GDPhaseStates.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/director/QuitGameDialog.h"
#include "game/flow/modes/SinglePlayerRallyMacroController.h"
#include "game/flow/modes/SingleStageMacroController.h"
#include "game/flow/modes/SuperSingleStageMacroController.h"
#include "game/flow/race/RaceController.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/tests/ProgramTestSupport.h"
#include "game/online/session/OnlineSession.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/GameWorld.h"
#include "libs/gamelib/RaceGraphicsBuilder.h"
#include "libs/gamelib/SoundInputBuilder.h"
#include "libs/gamelib/graphics/GraphicsManagerBuilder.h"
#include "libs/db/Database.h"
#include "libs/plixplayer/InputMng.h"
#include "libs/plixplayer/Player.h"
#include "libs/savesystem/ProfileMng.h"
#include "libs/widget/PageFactory.h"
#include "libs/widget/View.h"
#include "platform/engine/ClockAdvance.h"
#include "platform/engine/ThreadManager.h"
#include "platform/engine/Threads.h"

namespace {

struct DirectorStandingRace : CAbsRace {
    void StepVehicle(int) override {}
};

class Director : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageDispatcher(&m_dialogs);
        m_dialogs.SetAnswerDelay(0);
        m_director.Init();
        // These tests end the phases' flows by hand: no flow file an earlier test read runs.
        CFSMFactory::GetInstance()->ClearDescriptors();
        Tick();
    }
    void TearDown() override
    {
        CurrentRace = nullptr;
        SetMessageDispatcher(nullptr);
    }
    void Tick()
    {
        for (int i = 0; i < 4; ++i) {
            m_dialogs.ProcessQueue();
            while (m_director.Update(0.04f)) {
            }
        }
    }
    // The active state; after a global state is left the machine rests on its root, hung
    // under the state the global one floated over.
    std::string Current()
    {
        CFSMState* s = m_director.GetCurrentState();
        if (s == &m_director.GetRootState()) s = s->GetParent();
        return s ? s->GetName() : "";
    }
    FSMMenuState& Phase(const char* name) { return *m_director.GetPhaseState(name); }
    // The flow of the current phase ends with `exit`.
    void FlowExit(const char* exit)
    {
        auto* state = dynamic_cast<FSMMenuState*>(m_director.GetCurrentState());
        ASSERT_NE(state, nullptr) << Current();
        state->OnFlowExit(exit);
        Tick();
    }
    // Brings the director to "GameModeConf" with a single stage, or on to "Race".
    void ToGameMode() { FlowExit("EXIT_PROCEED"), FlowExit("EXIT_TO_SSTAGE"); }

    ScriptedMessageDispatcher m_dialogs;
    CGDController m_director;
};

TEST_F(Director, ItsInitialisationStartsTheGameModelsSettings)
{
    ASSERT_NE(m_director.GetGameModel().GetSettings(), nullptr);
    EXPECT_TRUE(m_director.GetGameModel().GetSettings()->IsStarted());
}

TEST_F(Director, PhasesAreEnteredWithTheParametersTheirTransitionsCarry)
{
    EXPECT_EQ(Current(), "IntroFlow");
    EXPECT_EQ(Phase("IntroFlow").GetLastEntryLabel().view(), "");
    EXPECT_NE(dynamic_cast<CInitPhaseMacroController*>(Phase("IntroFlow").GetMacroController()), nullptr);
    struct Step {
        const char* exit;
        const char* state;
        const char* parameter;
        const char* flow; // null: not checked
    };
    const Step steps[] = {
        {"EXIT_INVITE", "MainMenu", "ENTER_INVITE", "MainMenu"},
        {"EXIT_TO_PSSTAGE", "GameModeConf", "PARTY_SINGLE_STAGE", "PartySingleStageGameModeConf"},
        {"EXIT_TO_RACE_CAREER_SSTAGE", "Race", "CAREER_SSTAGE", "SingleStage"},
        {"EXIT_LEAVE_RACE", "GameModeConf", "FromRace", nullptr},
        // The mode's own controller turns its flow's "EXIT_TO_RACE" into its race kind; the
        // director's plain one carries nothing.
        {"director:EXIT_TO_RACE", "Race", "", "SingleStage"},
        {"FORCED_EXIT", "GameModeConf", "FromRace_Forced", nullptr},
        {"EXIT_TO_RACE_RALLY", "Race", "RALLY", "Rally"},
        {"EXIT_ERROR", "GameModeConf", "FromRace_Error", nullptr},
        {"EXIT_TO_RACE_CAREER_START", "Race", "CAREER_START", "SingleStage"},
        {"RETIRED_FROM_EVENT", "GameModeConf", "FromRace_RetiredFromEvent", nullptr},
        {"EXIT_BACK", "MainMenu", "", nullptr},
        {"EXIT_PROFILE", "IntroFlow", "EXIT_PROFILE", nullptr},
        {"EXIT_PROFILE", "MainMenu", "", nullptr},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.exit);
        if (std::string(s.exit).rfind("director:", 0) == 0) {
            m_director.SetEvent(s.exit + 9, 1, 0);
            Tick();
        } else {
            FlowExit(s.exit);
        }
        EXPECT_EQ(Current(), s.state);
        EXPECT_EQ(Phase(s.state).GetLastEntryLabel().view(), s.parameter);
        if (s.flow) {
            EXPECT_EQ(Phase(s.state).GetFlowName(), s.flow);
        }
    }
}

TEST_F(Director, AGameModeKeepsItsControllerUnderTheRaceAndLosesItOnTheWayOut)
{
    ToGameMode();
    auto* mode = dynamic_cast<GameModeMacroController*>(Phase("GameModeConf").GetMacroController());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(&mode->GetType(), &SingleStageMacroController::kType) << "the mode's own controller";
    mode->SetReturnLabel("GoToNextPlayer");
    // The blocks the mode declares in its phase's package stay while the race runs.
    ZUN::Metadata::DataPackageClass& package = Phase("GameModeConf").GetInformationPackage();
    mode->RegisterConfigBlocks(&package);
    ASSERT_EQ(package.GetMemberCount(), 3u);
    FlowExit("EXIT_TO_RACE_SSTAGE");
    EXPECT_EQ(package.GetMemberCount(), 3u);
    ASSERT_EQ(Current(), "Race");
    CMacroController* race = Phase("Race").GetMacroController();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(CMacroController::GetStackTop(), race);
    EXPECT_EQ(race->GetNext(), mode);
    // Leaving the race tears the race phase down; the mode's controller is found again.
    FlowExit("EXIT_LEAVE_RACE");
    EXPECT_EQ(Phase("Race").GetMacroController(), nullptr);
    EXPECT_EQ(Phase("GameModeConf").GetMacroController(), mode);
    EXPECT_EQ(CMacroController::GetStackTop(), mode);
    // The mode's module search reaches the start-up controller's modules.
    EXPECT_NE(mode->GetModule<IMusicGame>(), nullptr);
    FlowExit("EXIT_BACK");
    EXPECT_EQ(Current(), "MainMenu");
    EXPECT_EQ(Phase("GameModeConf").GetMacroController(), nullptr);
    EXPECT_EQ(package.GetMemberCount(), 0u) << "a torn-down phase empties its package";
    EXPECT_EQ(CMacroController::GetStackTop(), Phase("MainMenu").GetMacroController());
    // The next choice of a mode makes a new controller.
    FlowExit("EXIT_TO_RALLY");
    ASSERT_NE(Phase("GameModeConf").GetMacroController(), nullptr);
    EXPECT_EQ(&Phase("GameModeConf").GetMacroController()->GetType(), &SinglePlayerRallyMacroController::kType);
    EXPECT_EQ(Phase("GameModeConf").GetFlowName(), "RallyGameModeConf");
    FlowExit("EXIT_BACK");
    FlowExit("EXIT_TO_SUPER_STAGE");
    ASSERT_NE(Phase("GameModeConf").GetMacroController(), nullptr);
    EXPECT_EQ(&Phase("GameModeConf").GetMacroController()->GetType(), &SuperSingleStageMacroController::kType);
    EXPECT_EQ(Phase("GameModeConf").GetFlowName(), "SuperSingleStageGameModeConf");
}

TEST_F(Director, AProfileChangeTravelsBackOnePhaseAtATime)
{
    CMacroController* startUp = Phase("IntroFlow").GetMacroController();
    ToGameMode();
    FlowExit("EXIT_TO_RACE_SSTAGE");
    ASSERT_EQ(Current(), "Race");
    struct Step {
        const char* state;
        const char* torn; // the phase whose controller went
    };
    for (const Step s : {Step{"GameModeConf", "Race"}, Step{"MainMenu", "GameModeConf"}, Step{"IntroFlow", "MainMenu"}}) {
        SCOPED_TRACE(s.state);
        FlowExit("EXIT_PROFILE");
        EXPECT_EQ(Current(), s.state);
        EXPECT_EQ(Phase(s.state).GetLastEntryLabel().view(), "EXIT_PROFILE");
        EXPECT_EQ(Phase(s.torn).GetMacroController(), nullptr);
    }
    EXPECT_EQ(Phase("IntroFlow").GetMacroController(), startUp) << "the start-up controller stays";
    EXPECT_EQ(CMacroController::GetStackTop(), startUp);
}

// A mode that will not let the player leave.
struct ClingingMode : GameModeMacroController {
    bool OnEvent(const FSMLabel& event, FSMLabel& o_label) override
    {
        return event.view() == "EXIT_BACK" ? false : GameModeMacroController::OnEvent(event, o_label);
    }
};

TEST_F(Director, AnExitTheModeRefusesKeepsThePhase)
{
    FlowExit("EXIT_PROCEED");
    auto* clinging = new ClingingMode();
    Phase("GameModeConf").SetMacroController(clinging);
    FlowExit("EXIT_TO_SSTAGE");
    ASSERT_EQ(Current(), "GameModeConf");
    FlowExit("EXIT_BACK");
    EXPECT_EQ(Current(), "GameModeConf");
    EXPECT_EQ(Phase("GameModeConf").GetMacroController(), clinging);
    FlowExit("EXIT_ERROR");
    EXPECT_EQ(Current(), "MainMenu");
}

TEST_F(Director, TheQuitQuestionFloatsOverTheRaceAndPausesIt)
{
    DirectorStandingRace race;
    CurrentRace = &race;
    ToGameMode();
    FlowExit("EXIT_TO_RACE_SSTAGE");
    m_director.SetRaceMode(2);
    const uint32_t raceEntries = Phase("Race").GetEntryCount();
    struct Case {
        const char* answer;
        int32_t quit;
    };
    for (const Case c : {Case{"NO", 0}, Case{"CANCEL", 0}, Case{"YES", 1}}) {
        SCOPED_TRACE(c.answer);
        m_dialogs.SetAnswer("");
        m_director.SetEvent("QGE", 1, 0);
        Tick();
        EXPECT_EQ(Current(), "QuitDialog");
        EXPECT_TRUE(QuitDialogOpen);
        EXPECT_TRUE(race.IsPaused());
        m_dialogs.SetAnswer(c.answer);
        Tick();
        EXPECT_EQ(Current(), "Race");
        EXPECT_EQ(m_director.GetQuit(), c.quit);
        EXPECT_FALSE(QuitDialogOpen);
        EXPECT_FALSE(race.IsPaused());
        EXPECT_EQ(m_director.GetRaceMode(), 2);
        // The race phase was not entered again.
        EXPECT_EQ(Phase("Race").GetEntryCount(), raceEntries);
    }
    // A race already paused stays paused; a locked pause is left alone.
    m_director.QuitAnswerAction(0);
    for (bool locked : {false, true}) {
        race.SetPaused(locked ? false : true, 1);
        race.SetPauseLocked(locked);
        m_dialogs.SetAnswer("");
        m_director.SetEvent("QGE", 1, 0);
        Tick();
        EXPECT_EQ(race.IsPaused(), !locked);
        m_dialogs.SetAnswer("NO");
        Tick();
        EXPECT_EQ(race.IsPaused(), !locked);
        race.SetPauseLocked(false);
    }
    // With the question switched off "QGE" does nothing.
    m_director.SetQuitDialogEnabled(false);
    m_director.SetEvent("QGE", 1, 0);
    Tick();
    EXPECT_EQ(Current(), "Race");
}

// A module following the menus: what the phases pass on of their flows.
struct MenuFollower : FSMMenuStateEventsObserver {
    void OnStateChanged(const char* flow, const char* from, const char* to, const FSMTagArray&,
                        const FSMTagArray& toTags) override
    {
        heard.push_back(std::string(flow) + " changed " + from + ">" + to + " " + std::to_string(toTags.Count()));
    }
    void OnStateEntered(const char* flow, const char* state, const FSMTagArray&) override
    {
        heard.push_back(std::string(flow) + " entered " + state);
    }
    void OnStateReturned(const char* flow, const char* from, const char* to, const FSMTagArray&,
                         const FSMTagArray&) override
    {
        heard.push_back(std::string(flow) + " returned " + from + ">" + to);
    }
    void OnTransitionStarted(const char* flow, const char* current, const char* target, const FSMTagArray&,
                             const FSMTagArray&) override
    {
        heard.push_back(std::string(flow) + " transition " + current + ">" + target);
    }
    void OnStateExiting(const char* flow, const char* state, const FSMTagArray&) override
    {
        heard.push_back(std::string(flow) + " exiting " + state);
    }
    void OnBackStarted(const char* flow, const char* current, const char* target, const FSMTagArray&,
                       const FSMTagArray&) override
    {
        heard.push_back(std::string(flow) + " back " + current + ">" + target);
    }
    std::vector<std::string> heard;
};

TEST_F(Director, ThePhasesPassTheirFlowsNoticesOnWithTheFlowsName)
{
    MenuFollower backgrounds, tutorial;
    SubscriberHelper<FSMMenuStateEventsObserver> first(&backgrounds), second(&tutorial);
    ASSERT_TRUE(first.SetPublisher(&m_director.GetStateEventPublisher()));
    ASSERT_TRUE(second.SetPublisher(&m_director.GetStateEventPublisher()));
    for (const char* name : {"IntroFlow", "MainMenu", "GameModeConf", "Race"})
        EXPECT_EQ(Phase(name).GetStateEventPublisher(), &m_director.GetStateEventPublisher()) << name;
    FSMTagArray none, tags;
    tags.PushBack(ZUN::CObjectId("Showroom"));
    FSMMenuState& menu = Phase("MainMenu");
    menu.OnTransitionStarted("Start", "Options", none, tags);
    menu.OnStateExiting("Start", none);
    menu.OnStateChanged("Start", "Options", none, tags);
    menu.OnStateEntered("Options", tags);
    menu.OnBackStarted("Options", "Start", tags, none);
    menu.OnStateReturned("Options", "Start", none, tags);
    const std::vector<std::string> expected = {
        "MainMenu transition Start>Options", "MainMenu exiting Start",  "MainMenu changed Start>Options 1",
        "MainMenu entered Options",          "MainMenu back Options>Start", "MainMenu returned Options>Start"};
    EXPECT_EQ(backgrounds.heard, expected);
    EXPECT_EQ(tutorial.heard, expected) << "every follower, in the order they subscribed";
    // A state the director did not build passes nothing on.
    CGDController::CMainMenu loose;
    loose.OnStateEntered("Options", tags);
    EXPECT_EQ(backgrounds.heard.size(), expected.size());
}

TEST_F(Director, TheGameModelRecordsHowTheGameWasStarted)
{
    CDUN_GameModel& model = m_director.GetGameModel();
    EXPECT_EQ(model.GetStartupState(), CDUN_GameModel::EXR_Boot);
    // The model owns the settings in force from its start.
    EXPECT_NE(model.GetSettings(), nullptr);
    EXPECT_EQ(CDUNSettings::GetInstance(), model.GetSettings());
    // The start page confirmed in the main menu: started from the menus.
    FlowExit("EXIT_PROCEED");
    auto* menu = dynamic_cast<CMainMenuMacroController*>(Phase("MainMenu").GetMacroController());
    ASSERT_NE(menu, nullptr);
    menu->OnStartPageConfirmed();
    EXPECT_EQ(model.GetStartupState(), 2);
    for (int32_t refused : {0, 3, -1}) {
        model.SetStartupState(refused);
        EXPECT_EQ(model.GetStartupState(), 2) << refused;
    }
    model.SetStartupState(1);
    EXPECT_EQ(model.GetStartupState(), 1);
}

TEST_F(Director, EachPhaseTellsTheGameAudioWhileItIsActive)
{
    auto* startUp = dynamic_cast<CInitPhaseMacroController*>(Phase("IntroFlow").GetMacroController());
    ASSERT_NE(startUp, nullptr);
    GameAudioModule& audio = startUp->GetGameAudio();
    FlowExit("EXIT_PROCEED");
    EXPECT_EQ(audio.GetMainMenuCount(), 1);
    EXPECT_TRUE(audio.IsMainMenuActive());
    FlowExit("EXIT_TO_SSTAGE");
    EXPECT_FALSE(audio.IsMainMenuActive());
    EXPECT_TRUE(audio.IsGameModeActive());
    EXPECT_EQ(audio.GetGameModeCount(), 1);
    FlowExit("EXIT_TO_RACE_SSTAGE");
    EXPECT_FALSE(audio.IsGameModeActive());
    EXPECT_EQ(audio.GetRaceCount(), 1);
    // Torn down before it is left: the race's end is heard as the controller goes.
    FlowExit("EXIT_LEAVE_RACE");
    EXPECT_EQ(audio.GetRaceCount(), 0);
    EXPECT_TRUE(audio.IsGameModeActive());
    FlowExit("EXIT_BACK");
    EXPECT_EQ(audio.GetGameModeCount(), 0);
    EXPECT_TRUE(audio.IsMainMenuActive());
    FlowExit("EXIT_PROFILE");
    EXPECT_EQ(audio.GetMainMenuCount(), 0);
}

TEST(DirectorFrame, TheRaceControllerRunsEveryFrameOnlyInRaceMode)
{
    CGDController director;
    EXPECT_EQ(RaceController::GetInstance(), nullptr);
    RaceController* race = RaceController::CreateIfMissing();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(RaceController::CreateIfMissing(), race) << "one race controller at a time";
    director.UpdateFrame(1.0f, 0.04f);
    EXPECT_EQ(race->GetFrameCount(), 0u);
    director.SetRaceMode(2);
    director.UpdateFrame(2.5f, 0.03f);
    EXPECT_EQ(race->GetFrameCount(), 1u);
    EXPECT_FLOAT_EQ(race->GetLastTime(), 2.5f);
    EXPECT_FLOAT_EQ(race->GetLastStep(), 0.03f);
    director.SetRaceMode(0);
    director.UpdateFrame(3.0f, 0.04f);
    EXPECT_EQ(race->GetFrameCount(), 1u);
    race->Release();
    EXPECT_EQ(RaceController::GetInstance(), nullptr);
    // Race mode without a controller only fades.
    director.SetRaceMode(2);
    director.UpdateFrame(3.0f, 0.04f);
    EXPECT_EQ(director.GetFadeAlpha(), 0);
}

// The director started on the sample installation's archives.
class DirectorOnSample : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        if (CXR_ProfileMng* profiles = GetProfileManager()) m_uiPendingPad = profiles->GetPendingController();
    }
    // The start page remembers the pad that pressed start for the process: a later start
    // page would take it again and leave at once.
    void TearDown() override
    {
        if (CXR_ProfileMng* profiles = GetProfileManager()) profiles->SetPendingController(m_uiPendingPad);
        StartedProgram::TearDown();
    }

private:
    uint8_t m_uiPendingPad = CXR_ProfileMng::kNoController;
};

TEST_F(DirectorOnSample, TheMenuTextsGoIntoTheUIPlayersDictionaries)
{
    CXR_ZPlayer player;
    CGDController director;
    director.SetUIPlayer(&player);
    director.Init();
    TextDictionarySet& texts = player.GetTextDictionarySet();
    EXPECT_EQ(&director.GetMenuTexts(), &texts);
    size_t slot = 0;
    for (const char* name : CGDController::kMenuDictionaries) {
        EXPECT_EQ(texts.FindSlot(name), int(slot)) << name;
        ++slot;
    }
    EXPECT_EQ(texts.GetDictionary(slot), nullptr);
    // Without a player the director keeps them itself.
    CGDController alone;
    alone.Init();
    EXPECT_NE(alone.GetMenuTexts().GetDictionary(8), nullptr);
    EXPECT_NE(&alone.GetMenuTexts(), &texts);
}

// The match log writes its lines in the lobby and in the race, where only the menu's own
// dictionaries are loaded: each of its texts is there, naming the player it is about.
TEST_F(DirectorOnSample, TheMenuTextsHoldEveryLineOfTheMatchLog)
{
    CXR_ZPlayer player;
    CGDController director;
    director.SetUIPlayer(&player);
    director.Init();
    TextDictionarySet& texts = player.GetTextDictionarySet();
    std::vector<const char*> keys{ONLINE::CXR_OnlineSession::kLogJoinedText,
                                  ONLINE::CXR_OnlineSession::kLogDisconnectedText};
    for (int32_t kind = ONLINE::CXR_OnlineSession::kLogSectorBest; kind <= ONLINE::CXR_OnlineSession::kLogAccident;
         ++kind)
        keys.push_back(ONLINE::CXR_OnlineSession::LogEventText(kind));
    for (const char* key : keys) {
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(texts.HasString(ZUN::CObjectId(key), 0)) << key;
        const std::u16string text = texts.GetString(ZUN::CObjectId(key), 0);
        EXPECT_NE(text.find(u"%%player%%"), std::u16string::npos) << key;
    }
    EXPECT_EQ(ONLINE::CXR_OnlineSession::LogEventText(0), nullptr);
    EXPECT_EQ(ONLINE::CXR_OnlineSession::LogEventText(ONLINE::CXR_OnlineSession::kLogAccident + 1), nullptr);
}

namespace {
// The clocks the start-up's waits read, stepped 40 ms a frame.
uint32_t g_sampleTick = 1;
int64_t g_sampleMicros = 0;
uint32_t SampleTick() { return g_sampleTick; }
bool SampleCounter(int64_t* count)
{
    int64_t frequency = 1;
    ZUN::QueryPerformanceFrequency(&frequency);
    *count = g_sampleMicros * frequency / 1000000;
    return true;
}
} // namespace

TEST_F(DirectorOnSample, TheStartUpFlowLeadsToTheMainMenusFirstState)
{
    RaceConstruction::RaceGraphicsBuilder::Install(nullptr);
    RaceConstruction::SoundInputBuilder::Install(nullptr);
    ZUN::SetTickCountSource(&SampleTick);
    ZUN::SetPerformanceCounterSource(&SampleCounter);
    // The worker's completions reach the flow through the engine's frame, as in the program.
    ASSERT_TRUE(WorkingThread::GetInstance().Start(m_engine->GetThreadManager()));
    CGDController director;
    director.Init();
    ASSERT_NE(CFSMFactory::GetInstance()->FindFSMDescriptor("InitFlow"), nullptr);
    EXPECT_EQ(ProceedState::GetWaitFrameRate(), CGDController::kMenuFrameRate);
    auto current = [&]() -> FSMMenuState* {
        CFSMState* s = director.GetCurrentState();
        if (s == &director.GetRootState()) s = s->GetParent();
        return dynamic_cast<FSMMenuState*>(s);
    };
    // The start-up flow's states in the order it passed them, and the frames each took: the
    // legal screens more than five seconds, the game data from the worker meanwhile, the
    // intro skipped (the sample has no movie), the start page (left as a pad's choice leaves
    // it), then out to "MainMenu".
    std::vector<std::string> states;
    int frame = 0;
    for (; frame < 4000; ++frame) {
        while (director.Update(0.04f)) {
        }
        m_engine->GetThreadManager()->RunFrame();
        FSMMenuState* phase = current();
        MenuFSM* flow = phase ? phase->GetFlow() : nullptr;
        const State* state = flow ? flow->GetCurrentState() : nullptr;
        const std::string name = std::string(phase ? phase->GetName() : "") + "/" + (state ? state->GetName() : "");
        if (states.empty() || states.back() != name) states.push_back(name);
        if (phase && std::string(phase->GetName()) == "MainMenu") break;
        if (name == "IntroFlow/Start" && state->GetPhase() == State::kPhaseRunning) flow->FireLabel("SKIP_DLC");
        g_sampleTick += 40;
        g_sampleMicros += 40000;
        // The worker loads the game data in real time.
        if (state && std::string(state->GetName()) == "PostIntro") ZUN::Sleep(1);
    }
    ZUN::SetTickCountSource(nullptr);
    ZUN::SetPerformanceCounterSource(nullptr);
    const std::vector<std::string> expected = {
        "IntroFlow/PreIntro",         "IntroFlow/PreLegals", "IntroFlow/LoadingDuringLegals",
        "IntroFlow/Legals",           "IntroFlow/Intro",     "IntroFlow/PostIntro",
        "IntroFlow/Start",            "MainMenu/LoadProgression"};
    std::vector<std::string> passed;
    // A state left within its entry frame may not be seen: only the order is checked.
    for (const std::string& name : states)
        if (std::find(expected.begin(), expected.end(), name) != expected.end()) passed.push_back(name);
    EXPECT_TRUE(std::is_sorted(passed.begin(), passed.end(), [&](const std::string& a, const std::string& b) {
        return std::find(expected.begin(), expected.end(), a) < std::find(expected.begin(), expected.end(), b);
    }));
    ASSERT_FALSE(passed.empty());
    // The main menu's first state loads the player's progression.
    EXPECT_EQ(passed.back(), "MainMenu/LoadProgression");
    EXPECT_NE(std::find(passed.begin(), passed.end(), "IntroFlow/Legals"), passed.end());
    EXPECT_NE(std::find(passed.begin(), passed.end(), "IntroFlow/Start"), passed.end());
    // One second of loading, then more than five of legal screens: at least 150 frames.
    EXPECT_GT(frame, 150);
    EXPECT_TRUE(DB::IsGameDataLoaded());
    EXPECT_NE(dynamic_cast<CXR_GraphicsManagerBuilder*>(RaceConstruction::RaceGraphicsBuilder::GetInstalled()), nullptr)
        << "the start-up installs the builder of the races' graphics";
    EXPECT_NE(dynamic_cast<SoundInputProviderBuilder*>(RaceConstruction::SoundInputBuilder::GetInstalled()), nullptr)
        << "the start-up installs the builder of the cars' sound inputs";
    const CXR_RaceViewManger::GammaValueSource gamma = CXR_RaceViewManger::GetGammaValueSource();
    ASSERT_NE(gamma, nullptr) << "the start-up gives the race cameras the player's gamma";
    const cameralib::CXR_AfxCorrectionBehaviour correction;
    EXPECT_EQ(gamma(correction), DefaultOptionsModule::GetProcessGamma());
    const ZUN::CGameWorld::ShadowHandOverSource shadows = ZUN::CGameWorld::GetShadowHandOverSource();
    ASSERT_NE(shadows, nullptr) << "the start-up gives the race worlds the program's shadow controller";
    {
        ZUN::CThreadManager threads;
        RenderLib::ShadowHandOver* handOver = shadows(&threads);
        ASSERT_NE(handOver, nullptr);
        EXPECT_EQ(handOver, static_cast<RenderLib::ShadowHandOver*>(GetShadowController(nullptr)));
    }
    auto* startUp = dynamic_cast<CInitPhaseMacroController*>(director.GetPhaseState("IntroFlow")->GetMacroController());
    ASSERT_NE(startUp, nullptr);
    EXPECT_TRUE(startUp->IsGameDataLoaded());
    EXPECT_FALSE(startUp->GetMenuPreload().IsPreloading()) << "the menus' preload ran on the worker and completed";
    // The start-up flow stays parked where it left, its owner the start-up controller.
    MenuFSM* init = director.GetPhaseState("IntroFlow")->GetFlow();
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->GetCurrentState(), init->GetIdleState());
    EXPECT_EQ(init->GetOwner(), startUp);
}

// The start-up flow rests on its state "Start" with the start page shown on layer 0; pad 0
// lets go of start on it and the flow leaves the state, the page's layer closing. (The run
// on to the main menu is the program's own check on the sample.)
TEST_F(DirectorOnSample, PadZerosStartLeavesTheStartPageShownOnLayerZero)
{
    ZUN::SetTickCountSource(&SampleTick);
    ZUN::SetPerformanceCounterSource(&SampleCounter);
    CXR_ZPlayer player;
    // The pages play their exits through the menus' transition behaviour, as the application
    // sets it: the legal notices' page closes on the way to the start page.
    player.SetTransitionBehaviour(&CXR_ZFSMMenuTransitionBehaviour::GetGlobal());
    ASSERT_TRUE(WorkingThread::GetInstance().Start(m_engine->GetThreadManager()));
    CGDController director;
    director.SetUIPlayer(&player);
    director.Init();
    Layers::LayerManager* layers = Layers::LayerManager::GetInstance();
    const State* state = nullptr;
    std::string phaseName;
    int shownFrames = 0;
    int framesAfterPress = -1;
    for (int frame = 0; frame < 4000 && framesAfterPress < 10; ++frame) {
        while (director.Update(0.04f)) {
        }
        m_engine->GetThreadManager()->RunFrame();
        player.Update(0.04f);
        CFSMState* s = director.GetCurrentState();
        if (s == &director.GetRootState()) s = s->GetParent();
        auto* phase = dynamic_cast<FSMMenuState*>(s);
        phaseName = phase ? phase->GetName() : "";
        state = phase && phase->GetFlow() ? phase->GetFlow()->GetCurrentState() : nullptr;
        if (framesAfterPress >= 0) ++framesAfterPress;
        // The first frame the flow leaves the state after the press (the page's exit is short).
        if (framesAfterPress > 0 && state && state->GetPhase() == State::kPhaseLeaving) break;
        if (framesAfterPress < 0 && phaseName == "IntroFlow" && state && std::string(state->GetName()) == "Start" &&
            state->GetPhase() == State::kPhaseRunning && ++shownFrames == 20) {
            const Layers::ViewLayer* layer = layers->GetCurrent().Get(0);
            ASSERT_NE(layer, nullptr);
            ASSERT_NE(layer->GetPage(), nullptr);
            EXPECT_EQ(layer->GetPage()->GetName(), "Start");
            EXPECT_EQ(layer->GetPage()->GetPlayer(), &player);
            EXPECT_EQ(layer->GetLayerState(), Layers::ViewLayer::kShown);
            EXPECT_EQ(state->GetPhase(), State::kPhaseRunning) << "the page waits for a pad";
            SInputMessage release;
            release.pad = 0;
            release.code = CXR_ZInputMng::kButtonStart;
            release.state = CXR_ZInputMng::kRelease;
            layer->GetPage()->OnInputRelease(release);
            framesAfterPress = 0;
        }
        g_sampleTick += 40;
        g_sampleMicros += 40000;
        if (state && std::string(state->GetName()) == "PostIntro") ZUN::Sleep(1);
    }
    ZUN::SetTickCountSource(nullptr);
    ZUN::SetPerformanceCounterSource(nullptr);
    ASSERT_GT(framesAfterPress, 0) << "the start page was shown, stopped in " << phaseName;
    ASSERT_LT(framesAfterPress, 10) << "the press leaves the state within a few frames";
    ASSERT_NE(state, nullptr);
    EXPECT_STREQ(state->GetName(), "Start");
    EXPECT_EQ(state->GetPhase(), State::kPhaseLeaving) << "the press leaves the state";
    const Layers::ViewLayer* layer = layers->GetCurrent().Get(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->GetLayerState(), Layers::ViewLayer::kClosing);
    // The pages go before the player that shows them.
    layers->Reset();
    if (auto* pages = Widgets::Descriptors::CPageFactory::GetInstance()) pages->SetPlayer(nullptr);
}

TEST(DirectorFade, TheRacesFadeLevelBecomesTheAlphaOfTheScreen)
{
    EXPECT_EQ(CGDController::FadeAlphaOf(1.2f), 255);
    EXPECT_EQ(CGDController::FadeAlphaOf(-0.5f), 0);
    EXPECT_EQ(CGDController::FadeAlphaOf(0.5f), 127);
    EXPECT_EQ(CGDController::FadeAlphaOf(1.0f), 255);
    CGDController director;
    DirectorStandingRace race;
    race.SetFadeLevel(0.5f);
    director.SetRaceMode(2);
    director.UpdateFrame(1.0f, 0.04f);
    EXPECT_EQ(director.GetFadeAlpha(), 0);
    CurrentRace = &race;
    director.UpdateFrame(1.0f, 0.04f);
    EXPECT_EQ(director.GetFadeAlpha(), 127);
    CurrentRace = nullptr;
}

} // namespace
