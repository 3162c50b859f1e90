// The game director as the menus drive it: phases entered with the parameters their
// transitions carry, controllers made and torn down with their phases, the quit question
// floating over any phase, the window's close answered once, the race's fade.
#include <gtest/gtest.h>

#include <string>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/GDController.h"
#include "game/flow/GDPhaseStates.h"
#include "game/flow/GameModeMacroController.h"
#include "game/flow/PhaseMacroControllers.h"
#include "game/flow/QuitGameDialog.h"
#include "libs/gamelib/AbsRace.h"

namespace {

struct StandingRace : CAbsRace {
    void StepVehicle(int) override {}
};

class Director : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageDispatcher(&m_dialogs);
        m_dialogs.SetAnswerDelay(0);
        m_director.Init();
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
        if (s.flow) EXPECT_EQ(Phase(s.state).GetFlowName(), s.flow);
    }
}

TEST_F(Director, AGameModeKeepsItsControllerUnderTheRaceAndLosesItOnTheWayOut)
{
    ToGameMode();
    auto* mode = dynamic_cast<GameModeMacroController*>(Phase("GameModeConf").GetMacroController());
    ASSERT_NE(mode, nullptr);
    mode->SetReturnLabel("GoToNextPlayer");
    FlowExit("EXIT_TO_RACE_SSTAGE");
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
    EXPECT_EQ(CMacroController::GetStackTop(), Phase("MainMenu").GetMacroController());
    // The next choice of a mode makes a new controller.
    FlowExit("EXIT_TO_RALLY");
    EXPECT_NE(Phase("GameModeConf").GetMacroController(), nullptr);
    EXPECT_EQ(Phase("GameModeConf").GetFlowName(), "RallyGameModeConf");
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
    StandingRace race;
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

TEST(DirectorFade, TheRacesFadeLevelBecomesTheAlphaOfTheScreen)
{
    EXPECT_EQ(CGDController::FadeAlphaOf(1.2f), 255);
    EXPECT_EQ(CGDController::FadeAlphaOf(-0.5f), 0);
    EXPECT_EQ(CGDController::FadeAlphaOf(0.5f), 127);
    EXPECT_EQ(CGDController::FadeAlphaOf(1.0f), 255);
    CGDController director;
    StandingRace race;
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
