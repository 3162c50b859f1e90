// The player's own ways out of an online race through the sample's flow: the pause page's
// leave, the starting grid's confirmed leave and a results page's leave go through the
// match's leave state before the race's way out, so that the player is out of the match when
// he reaches the online pages and the other machines stop waiting for him. A declined rematch
// (and a leave once the results are final) keeps the results pages' way out to the match's
// lobby: the match goes on behind them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fsm/LayeredViewState.h"
#include "game/flow/states/OnlineLeaveMatchState.h"
#include "game/flow/tests/SampleFlowLabels.h"

namespace OnlineRaceLeaveTest {

// Where `label` takes the flow from `from`: its target, or why there is none.
std::string TargetOf(const State& from, std::string_view label)
{
    for (const State::Transition& t : from.GetTransitions())
        if (t.label.view() == label && t.condition.empty()) return std::string(t.target.view());
    return "no transition " + std::string(label);
}

} // namespace OnlineRaceLeaveTest

TEST(SampleOnlineRaceLeave, ThePlayersOwnWaysOutLeaveTheMatchBeforeTheRace)
{
    using namespace OnlineRaceLeaveTest;
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    FlowTest::FlowPtr flow(factory->CreateFSM("OnlineRace", nullptr, nullptr));
    ASSERT_TRUE(flow);
    struct Case {
        const char* state;
        const char* label;
    };
    const Case ways[] = {
        {"Pause", "LEAVE_RACE_CONFIRMED"},
        {"Pause", "QUIT"},
        {"OnlineStartingGrid", "CONFIRM_LEAVE_RACE"},
        {"OnlineSpecialStageResults", "LEAVE_RACE_CONFIRMED"},
        {"OnlineRallyResults", "LEAVE_RACE_CONFIRMED"},
        {"OnlineRallyFinalResults", "LEAVE_RACE_CONFIRMED"},
        {"OnlineChampionshipResults", "LEAVE_RACE_CONFIRMED"},
        {"OnlineChampionshipFinalResults", "LEAVE_RACE_CONFIRMED"},
    };
    for (const Case& c : ways) {
        SCOPED_TRACE(std::string(c.state) + " " + c.label);
        const State* from = flow->FindState(c.state);
        ASSERT_NE(from, nullptr);
        const std::string target = TargetOf(*from, c.label);
        const auto* leave = dynamic_cast<const OnlineLeaveMatchState*>(flow->FindState(target));
        ASSERT_NE(leave, nullptr) << target << " is not the match's leave";
        EXPECT_FALSE(leave->IsOnlineMenuMode()) << "it proceeds to the race's way out, not to the lobby's labels";
        const std::vector<std::string> expected = {target,        "LoadingOut", "Exit", "LoadingOutDone", "Leave",
                                                   "EXIT_LEAVE_RACE"};
        EXPECT_EQ(FlowTest::WayByProceed(*flow, target).Names(), expected);
    }

    // The results pages are reached with the race over and the match going on: a declined
    // rematch (and a leave once the results are final) goes straight to the race's way out,
    // back to the match's lobby; the page's layer goes with either leave.
    for (const char* results : {"OnlineSpecialStageResults", "OnlineRallyResults", "OnlineRallyFinalResults",
                                "OnlineChampionshipResults", "OnlineChampionshipFinalResults"}) {
        const auto* from = dynamic_cast<const LayeredViewState*>(flow->FindState(results));
        ASSERT_NE(from, nullptr) << results;
        EXPECT_EQ(TargetOf(*from, "CONFIRM_LEAVE_RACE"), "LoadingOut") << results;
        const std::vector<ZUN::CObjectId>& exits = from->GetExitTransitions();
        for (const char* leave : {"CONFIRM_LEAVE_RACE", "LEAVE_RACE_CONFIRMED"})
            EXPECT_NE(std::find(exits.begin(), exits.end(), ZUN::CObjectId(leave)), exits.end())
                << results << " " << leave;
    }
}

// The grid's way out asks first: its label opens the leave question, whose "YES" goes back to
// the page as its confirmed leave; "NO" leaves the grid as it was.
TEST(SampleOnlineRaceLeave, TheGridsWayOutAsksAndItsYesIsTheConfirmedLeave)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    FlowTest::FlowPtr flow(factory->CreateFSM("OnlineRace", nullptr, nullptr));
    ASSERT_TRUE(flow);
    auto* grid = dynamic_cast<LayeredViewState*>(flow->FindState("OnlineStartingGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->HasAction("LEAVE_RACE_DIALOG"));
    const DialogHelper::DialogTrigger* question =
        grid->GetSettings().dialog.FindTrigger(ZUN::CObjectId("LEAVE_RACE_DIALOG"));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->dialog, "DLG_CONFIRM_LEAVE_RACE");
    std::vector<std::string> answers;
    for (const auto& [response, answer] : question->answers) {
        EXPECT_TRUE(response.IsEqual(ZUN::CObjectId("YES")));
        EXPECT_EQ(answer.kind, DialogHelper::kSendEvent);
        answers.push_back(answer.outcome);
    }
    EXPECT_EQ(answers, std::vector<std::string>{"CONFIRM_LEAVE_RACE"});
}
