// The way an invitation to a friend's match takes through the sample's flows: every race
// flow takes the race's "InviteRequestLabel" to its way out, whose states lead on to the
// race's exit (which the race's controller makes "EXIT_INVITE"), and every game mode that
// runs them but the online one takes the same label on its return to "EXIT_INVITE", back to
// the main menu (the race's controller's own exit is the game-mode controller tests'). The
// online race leaves its match first; the online mode stays and joins the friend's match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "game/flow/states/OnlineJoinInviteState.h"
#include "game/flow/states/OnlineLeaveMatchState.h"
#include "game/flow/tests/SampleFlowLabels.h"

namespace {

// From the state the flow's "InviteRequestLabel" leads to, the "PROCEED" of each state in
// turn, up to the exit it reaches: that exit, or why none is reached.
std::string ExitOfInvitation(CFSMFactory& factory, const char* name)
{
    FlowTest::FlowPtr flow(factory.CreateFSM(name, nullptr, nullptr));
    if (!flow) return "no flow";
    const MenuFSM::GlobalLabel* jump = flow->FindLabel("InviteRequestLabel");
    if (!jump) return "no label";
    std::string at(jump->target.view());
    for (int step = 0; step < 12; ++step) {
        const State* state = flow->FindState(at);
        if (!state) {
            for (const FSMLabel& exit : flow->GetExitTransitions())
                if (exit.view() == at) return at;
            return "no state or exit " + at;
        }
        std::string next;
        for (const State::Transition& t : state->GetTransitions())
            if (t.label.view() == "PROCEED" && t.condition.empty()) next = std::string(t.target.view());
        if (next.empty()) return "state " + at + " does not proceed";
        at = next;
    }
    return "no exit within 12 states";
}

} // namespace

TEST(SampleInviteFlows, EveryRaceAndGameModeFlowLeavesOnAnInvitation)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    struct Case {
        const char* flow;
        const char* exit;
    };
    const Case cases[] = {
        {"SingleStage", "EXIT_LEAVE_RACE"},
        {"SingleStageParty", "EXIT_LEAVE_RACE"},
        {"SuperSingleStage", "EXIT_LEAVE_RACE"},
        {"TimeAttack", "EXIT_LEAVE_RACE"},
        {"Rally", "EXIT_LEAVE_RACE"},
        {"RallyParty", "EXIT_LEAVE_RACE"},
        {"Championship", "EXIT_LEAVE_RACE"},
        {"ChampionshipParty", "EXIT_LEAVE_RACE"},
        {"CareerRally", "EXIT_LEAVE_RACE"},
        {"CareerChampionship", "EXIT_LEAVE_RACE"},
        {"CareerTournament", "EXIT_LEAVE_RACE"},
        {"CareerFirstEvent", "EXIT_LEAVE_RACE"},
        {"Challenge", "EXIT_LEAVE_RACE"},
        {"OnlineRace", "EXIT_LEAVE_RACE"},
        {"SingleStageGameModeConf", "EXIT_INVITE"},
        {"PartySingleStageGameModeConf", "EXIT_INVITE"},
        {"SuperSingleStageGameModeConf", "EXIT_INVITE"},
        {"TimeAttackGameModeConf", "EXIT_INVITE"},
        {"RallyGameModeConf", "EXIT_INVITE"},
        {"PartyRallyGameModeConf", "EXIT_INVITE"},
        {"ChampionshipGameModeConf", "EXIT_INVITE"},
        {"PartyChampionshipGameModeConf", "EXIT_INVITE"},
        {"CareerGameModeConf", "EXIT_INVITE"},
        {"AcademyGameModeConf", "EXIT_INVITE"},
        {"MainMenu", "EXIT_INVITE"},
        {"OnlineGameModeConf", "EXIT_INVITE"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExitOfInvitation(*factory, c.flow), c.exit) << c.flow;
}

// The online race's way out for an invitation starts by leaving the match, as the race's own
// way out (not towards the online pages' lobby labels), so that the friend's match is joined
// from no match at all; the online mode's flow takes the invitation to that join.
TEST(SampleInviteFlows, TheOnlineRaceLeavesItsMatchBeforeTheRaceAndTheOnlineModeJoinsTheFriends)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    FlowTest::FlowPtr race(factory->CreateFSM("OnlineRace", nullptr, nullptr));
    ASSERT_TRUE(race);
    const MenuFSM::GlobalLabel* jump = race->FindLabel("InviteRequestLabel");
    ASSERT_NE(jump, nullptr);
    const auto* leave = dynamic_cast<const OnlineLeaveMatchState*>(race->FindState(jump->target.view()));
    ASSERT_NE(leave, nullptr) << jump->target.view();
    EXPECT_FALSE(leave->IsOnlineMenuMode()) << "it proceeds to the race's way out";

    FlowTest::FlowPtr mode(factory->CreateFSM("OnlineGameModeConf", nullptr, nullptr));
    ASSERT_TRUE(mode);
    const MenuFSM::GlobalLabel* process = mode->FindLabel("ProcessInviteLabel");
    ASSERT_NE(process, nullptr);
    EXPECT_NE(dynamic_cast<const OnlineJoinInviteState*>(mode->FindState(process->target.view())), nullptr)
        << process->target.view();
}
