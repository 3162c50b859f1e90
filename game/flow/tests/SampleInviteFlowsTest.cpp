// The way an invitation to a friend's match takes through the sample's flows: every race
// flow takes the race's "InviteRequestLabel" to its way out, whose states lead on to the
// race's exit (which the race's controller makes "EXIT_INVITE"), and every game mode that
// runs them but the online one takes the same label on its return to "EXIT_INVITE", back to
// the main menu (the race's controller's own exit is the game-mode controller tests'). The
// online race leaves its match first; the online mode stays and joins the friend's match.
// An invitation that comes while the race is already on its way out lets the way out go on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include <vector>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/states/OnlineJoinInviteState.h"
#include "game/flow/states/OnlineLeaveMatchState.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "game/overprints/OverprintVisibility.h"

namespace {

// From the state the flow's "InviteRequestLabel" leads to, the "PROCEED" of each state in
// turn, up to the exit it reaches: that exit, or why none is reached.
std::string ExitOfInvitation(CFSMFactory& factory, const char* name)
{
    FlowTest::FlowPtr flow(factory.CreateFSM(name, nullptr, nullptr));
    if (!flow) return "no flow";
    return FlowTest::WayByProceedFromLabel(*flow, "InviteRequestLabel").end;
}

// The class of a state among those a way out is made of; "another" for any other.
std::string TypeOf(const State& state)
{
    for (const char* type : {"LoadingPageOpenState", "RaceExitPhase", "LoadingPageCloseState", "LeaveRaceState",
                             "OnlineLeaveMatchState"})
        if (state.GetTypeDescriptor()->GetId().IsEqual(ZUN::CObjectId(type))) return type;
    return "another";
}

// A statistics module that counts the races it is asked to fold in.
class CountingStats : public GameStatsModule {
public:
    CountingStats() : GameStatsModule(nullptr, nullptr, nullptr) {}
    void UpdateRaceStats(const ZUN::CObjectId&, CAbsRace*) override { ++folded; }
    int folded = 0;
};

// The mode under the race: the return labels the race hands it.
struct ReturnsMode : GameModeMacroController {
    void OnRaceExit(const FSMLabel& returnLabel) override { exits.push_back(std::string(returnLabel.view())); }
    std::vector<std::string> exits;
};

// The race flow as far as its way out goes: each "InviteRequestLabel" sends it to its way
// out, whose exit phase takes the race down (RaceMacroController::ExitRace) once the label
// is taken, on a later frame.
struct WayOutFlow : IFSMLabelHandler {
    void FireLabel(const FSMLabel& label) override { fired.push_back(std::string(label.view())); }
    // Runs the exit phase of each way out a label fired since the last call started.
    void RunWayOuts(RaceMacroController& race)
    {
        for (; taken < fired.size(); ++taken)
            if (fired[taken] == "InviteRequestLabel") race.ExitRace();
    }
    std::vector<std::string> fired;
    size_t taken = 0;
};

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

// Every sample race flow's way out for an invitation leads from states that hold invitations
// back (the loading page opening, the online match's leave, which comes of an invitation
// itself) to the race's exit phase, and only then to the states that let them through again
// (the loading page closing) and the race's leave; no way in the flow enters it past its
// loading page. So the race's controller hears an invitation on the way out only once its
// exit phase has run, or after the invitation that started the way out. Each flow has that
// one exit phase only.
TEST(SampleInviteFlows, TheWayOutHoldsInvitationsBackUntilTheRaceExitPhase)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    const char* flows[] = {"SingleStage", "SingleStageParty", "SuperSingleStage", "TimeAttack", "Rally",
                           "RallyParty", "Championship", "ChampionshipParty", "CareerRally", "CareerChampionship",
                           "CareerTournament", "CareerFirstEvent", "Challenge", "OnlineRace"};
    for (const char* name : flows) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr flow(factory->CreateFSM(name, nullptr, nullptr));
        ASSERT_TRUE(flow);
        ASSERT_NE(flow->FindLabel("InviteRequestLabel"), nullptr);
        // The way out, state by state, by "PROCEED".
        const std::vector<const State*> way = FlowTest::WayByProceedFromLabel(*flow, "InviteRequestLabel").states;
        std::vector<std::string> types;
        for (const State* state : way) types.push_back(TypeOf(*state));
        std::vector<std::string> expected = {"LoadingPageOpenState", "RaceExitPhase", "LoadingPageCloseState",
                                             "LeaveRaceState"};
        if (std::string_view(name) == "OnlineRace") expected.insert(expected.begin(), "OnlineLeaveMatchState");
        ASSERT_EQ(types, expected);
        // One exit phase in the flow: a race phase takes its race down once (a rally's next
        // stage, a party's next turn is a race phase of its own), so a race controller past its
        // exit phase is on its way out for good.
        int exitPhases = 0;
        flow->ForEachState([&](const State& state) { exitPhases += TypeOf(state) == "RaceExitPhase"; });
        EXPECT_EQ(exitPhases, 1);
        // The states of the way out past its loading page are entered only from the way out.
        const State* page = way[way.size() - 4];
        flow->ForEachState([&](const State& from) {
            for (const State::Transition& t : from.GetTransitions()) {
                for (size_t i = way.size() - 3; i < way.size(); ++i) {
                    if (t.target.view() != way[i]->GetName()) continue;
                    EXPECT_EQ(&from, way[i - 1]) << from.GetName() << " enters " << way[i]->GetName()
                                                 << " past the loading page " << page->GetName();
                }
            }
        });
    }
}

// An invitation heard by the race's controller, as each way of leaving the race meets it: one
// during the race sends the flow to its way out, whose exit phase runs once; one heard on the
// way out (after the exit phase, or after the invitation that started it) lets the way out go
// on and only makes its exit "EXIT_INVITE", so the race is taken down once, its statistics
// folded in once and the mode told once.
TEST(SampleInviteFlows, AnInvitationOnTheWayOutLetsTheWayOutGoOnAndLeavesForTheFriendsMatch)
{
    struct Case {
        const char* name;
        void (*before)(RaceMacroController&); // how the player leaves, before any invitation
        bool exitPhaseFirst;                  // the player's own way out has run its exit phase
        int invitations;
        size_t labels;           // "InviteRequestLabel"s fired at the flow
        const char* event;       // the director's event the race leaves with
        const char* returnLabel; // what the mode was told (null: nothing)
    };
    const Case cases[] = {
        {"no invitation", [](RaceMacroController&) {}, true, 0, 0, "EXIT_LEAVE_RACE", "FromRace"},
        {"during the race", [](RaceMacroController&) {}, false, 1, 1, "EXIT_INVITE", nullptr},
        {"two during the race", [](RaceMacroController&) {}, false, 2, 1, "EXIT_INVITE", nullptr},
        {"after the results", [](RaceMacroController&) {}, true, 1, 0, "EXIT_INVITE", "FromRace"},
        {"two after the results", [](RaceMacroController&) {}, true, 2, 0, "EXIT_INVITE", "FromRace"},
        {"after a retirement", [](RaceMacroController& r) { r.SetExitRetired(); }, true, 1, 0, "EXIT_INVITE",
         "FromRace_RetiredFromEvent"},
        {"after the player's quit", [](RaceMacroController& r) { r.SetExitForced(); }, true, 1, 0, "EXIT_INVITE",
         "FromRace_Forced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReturnsMode mode;
        CountingStats stats;
        DefaultPlayerChoicesModule choices;
        choices.GetCurrent().SetTeamCategoryKey(ZUN::CObjectId("QEL"));
        WayOutFlow flow;
        {
            RaceMacroController race(nullptr, 0);
            ASSERT_TRUE(race.RegisterModule(&stats));
            ASSERT_TRUE(race.RegisterModule(&choices));
            race.SetLabelSink(&flow);
            c.before(race);
            EXPECT_FALSE(race.IsOnWayOut());
            if (c.exitPhaseFirst) race.ExitRace();
            for (int i = 0; i < c.invitations; ++i) {
                race.OnInviteRequest();
                flow.RunWayOuts(race);
                EXPECT_TRUE(race.IsOnWayOut());
            }
            size_t labels = 0;
            for (const std::string& label : flow.fired) labels += label == "InviteRequestLabel";
            EXPECT_EQ(labels, c.labels);
            EXPECT_EQ(flow.fired.size(), c.labels) << "nothing else is fired at the flow";
            FSMLabel out;
            EXPECT_TRUE(race.OnEvent(FSMLabel("EXIT_LEAVE_RACE"), out));
            EXPECT_EQ(out.view(), c.event);
        }
        EXPECT_EQ(stats.folded, 1) << "the race's statistics are folded in once";
        EXPECT_EQ(mode.exits, c.returnLabel ? std::vector<std::string>{c.returnLabel} : std::vector<std::string>{});
    }
    Overprints::ResetVisibility();
}
