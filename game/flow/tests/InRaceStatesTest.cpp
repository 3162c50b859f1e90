// The state a running race's flow sits in: the player's pause and rewind requests and the
// race macro controller's finish and wreck become the flow's labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/flow/RaceController.h"
#include "game/flow/RaceMacroController.h"
#include "game/flow/states/GameState.h"
#include "libs/gamelib/AbsRace.h"

namespace {

struct PausableRace : CAbsRace {
    void StepVehicle(int) override {}
};

struct InRaceLabels : IFSMTransitionHandler {
    int32_t FireLabel(const char* label) override
    {
        labels.emplace_back(label ? label : "");
        return 1;
    }
    void ExitDialogState(const char*) override {}
    std::vector<std::string> labels;
};

struct InRaceHeard : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
    std::vector<int32_t> events;
};

// Members that must outlive others come first: the race, then its controllers, then the
// state listening to them.
class InRace : public ::testing::Test {
protected:
    void SetUp() override { CurrentRace = &race; }
    void TearDown() override { CurrentRace = nullptr; }

    PausableRace race;
    RaceController raceController;
    InRaceLabels flow;
    RaceMacroController controller{nullptr, 0};
    GameState state{&flow, "Game", &controller};
};

TEST_F(InRace, APauseRequestPausesTheRaceOnceAndLeadsToThePausePage)
{
    state.Enter();
    ASSERT_EQ(state.GetRaceController(), &controller);
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_TRUE(race.IsPaused());
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_PAUSE"});
    // A pause while paused fires nothing.
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_EQ(flow.labels.size(), 1u);
    // "back" from the pause page lets the race run; the next request pauses again.
    controller.ResumeRace();
    EXPECT_FALSE(race.IsPaused());
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_EQ(flow.labels, (std::vector<std::string>{"GOTO_PAUSE", "GOTO_PAUSE"}));
}

TEST_F(InRace, AFinishedRaceIsNotPausedAndNothingIsHeardOutsideTheState)
{
    state.Enter();
    race.FinishAll();
    raceController.Notify(RaceController::kEventPauseRequest, 0);
    EXPECT_FALSE(race.IsPaused());
    EXPECT_TRUE(flow.labels.empty());
    // Left: the state no longer listens.
    state.Exit();
    controller.Notify(RaceMacroController::kEventShowFinish, 0);
    raceController.Notify(RaceController::kEventRewindRequest, 0);
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(InRace, TheMacroControllersEventsLeadToTheFinishLineAndTheWreck)
{
    state.Enter();
    struct Case {
        int32_t event;
        const char* label; // null: nothing fired
    } cases[] = {
        {RaceMacroController::kEventShowFinish, "GOTO_FINISH_LINE"},
        {RaceMacroController::kEventWreckSequenceOver, "GOTO_WRECK"},
        {RaceMacroController::kEventResultsIn, nullptr},
        {77, nullptr},
    };
    for (const Case& c : cases) {
        flow.labels.clear();
        controller.Notify(c.event, 0);
        EXPECT_EQ(flow.labels, c.label ? std::vector<std::string>{c.label} : std::vector<std::string>{}) << c.event;
    }
    // The same codes from anyone else are ignored.
    flow.labels.clear();
    state.OnNotify(&race, RaceMacroController::kEventShowFinish, 0);
    EXPECT_TRUE(flow.labels.empty());
}

TEST_F(InRace, TheEndOfTheWreckSequencePausesTheRaceAndLeadsToTheWreck)
{
    state.Enter();
    InRaceHeard heard;
    controller.AddObserver(&heard);
    controller.OnWreckSequenceEnd();
    EXPECT_TRUE(race.IsPaused());
    EXPECT_EQ(heard.events, std::vector<int32_t>{RaceMacroController::kEventWreckSequenceOver});
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_WRECK"});
    // Once the race is over the sequence's end changes nothing.
    race.SetPaused(false, 0);
    race.FinishAll();
    controller.OnWreckSequenceEnd();
    EXPECT_FALSE(race.IsPaused());
    EXPECT_EQ(heard.events.size(), 1u);
    controller.RemoveObserver(&heard);
}

TEST_F(InRace, ARewindRequestOfAnOfflineRaceHoldsTheInputAndLeadsToTheRewindPage)
{
    state.Enter();
    raceController.Notify(RaceController::kEventRewindRequest, 0);
    EXPECT_EQ(flow.labels, std::vector<std::string>{"GOTO_REWIND"});
    EXPECT_TRUE(raceController.IsInputSuspended());
    controller.EndRewind();
    EXPECT_FALSE(raceController.IsInputSuspended());
}

TEST(InRaceController, AStateOutlivingItsRaceControllerLetsGoOfIt)
{
    InRaceLabels flow;
    auto* controller = new RaceMacroController(nullptr, 0);
    GameState state(&flow, "Game", controller);
    state.Enter();
    delete controller;
    EXPECT_EQ(state.GetRaceController(), nullptr);
    state.Exit(); // nothing left to let go of
}

} // namespace
