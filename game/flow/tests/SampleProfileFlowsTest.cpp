// The way a change of the signed-in profile takes through the sample's flows: every race
// flow takes the race's "ProfileChangeLabel" to the way out an invitation takes (the race's
// controller makes its exit "EXIT_PROFILE"); every game mode, the main menu and the start-up
// flow take the label, fired when the director brings them back with "EXIT_PROFILE" or while
// their own pages stand, to "EXIT_PROFILE", on which the director leaves each phase for the
// one below it, and the start-up phase for a new main menu. A change heard while the race is
// already on its way out lets the way out go on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/flow/states/OnlineLeaveMatchState.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "game/overprints/OverprintVisibility.h"

namespace {

// The mode under the race: the return labels the race hands it.
struct ProfileReturnsMode : GameModeMacroController {
    void OnRaceExit(const FSMLabel& returnLabel) override { exits.push_back(std::string(returnLabel.view())); }
    std::vector<std::string> exits;
};

// The race flow as far as its way out goes: each label that sends it to its way out has the
// exit phase take the race down (RaceMacroController::ExitRace) on a later frame.
struct ProfileWayOutFlow : IFSMLabelHandler {
    void FireLabel(const FSMLabel& label) override { fired.push_back(std::string(label.view())); }
    void RunWayOuts(RaceMacroController& race)
    {
        for (; taken < fired.size(); ++taken)
            if (fired[taken] == "ProfileChangeLabel" || fired[taken] == "InviteRequestLabel") race.ExitRace();
    }
    std::vector<std::string> fired;
    size_t taken = 0;
};

const char* const kRaceFlows[] = {"SingleStage",     "SingleStageParty",   "SuperSingleStage", "TimeAttack",
                                  "Rally",           "RallyParty",         "Championship",     "ChampionshipParty",
                                  "CareerRally",     "CareerChampionship", "CareerTournament", "CareerFirstEvent",
                                  "Challenge",       "OnlineRace"};

} // namespace

TEST(SampleProfileFlows, EveryFlowLeavesOnAProfileChange)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    struct Case {
        const char* flow;
        const char* exit;
    };
    std::vector<Case> cases;
    for (const char* race : kRaceFlows) cases.push_back({race, "EXIT_LEAVE_RACE"});
    for (const char* other :
         {"SingleStageGameModeConf", "PartySingleStageGameModeConf", "SuperSingleStageGameModeConf",
          "TimeAttackGameModeConf", "RallyGameModeConf", "PartyRallyGameModeConf", "ChampionshipGameModeConf",
          "PartyChampionshipGameModeConf", "CareerGameModeConf", "AcademyGameModeConf", "OnlineGameModeConf",
          "MainMenu", "InitFlow"})
        cases.push_back({other, "EXIT_PROFILE"});
    for (const Case& c : cases) {
        FlowTest::FlowPtr flow(factory->CreateFSM(c.flow, nullptr, nullptr));
        ASSERT_TRUE(flow) << c.flow;
        EXPECT_EQ(FlowTest::WayByProceedFromLabel(*flow, "ProfileChangeLabel").end, c.exit) << c.flow;
    }
}

// A race leaves for a profile change by the states an invitation leaves by (from the online
// race, the match left first, as the race's own way out and not towards the online pages),
// so the loading page holds later changes back until the race's exit phase has run.
TEST(SampleProfileFlows, ARaceLeavesByTheWayOutOfAnInvitation)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    for (const char* name : kRaceFlows) {
        SCOPED_TRACE(name);
        FlowTest::FlowPtr flow(factory->CreateFSM(name, nullptr, nullptr));
        ASSERT_TRUE(flow);
        const FlowTest::ProceedWay profile = FlowTest::WayByProceedFromLabel(*flow, "ProfileChangeLabel");
        const FlowTest::ProceedWay invite = FlowTest::WayByProceedFromLabel(*flow, "InviteRequestLabel");
        ASSERT_GE(profile.states.size(), 4u);
        ASSERT_EQ(profile.states.size(), invite.states.size());
        for (size_t i = 0; i < profile.states.size(); ++i)
            EXPECT_TRUE(profile.states[i]->GetTypeDescriptor()->GetId().IsEqual(
                invite.states[i]->GetTypeDescriptor()->GetId()))
                << profile.states[i]->GetName() << " against " << invite.states[i]->GetName();
        // Both come together at the loading page, and leave by the same states.
        const size_t last = profile.states.size() - 1;
        EXPECT_EQ(profile.states[last - 3], invite.states[last - 3]);
        if (std::string_view(name) == "OnlineRace") {
            const auto* leave = dynamic_cast<const OnlineLeaveMatchState*>(profile.states[0]);
            ASSERT_NE(leave, nullptr) << profile.states[0]->GetName();
            EXPECT_FALSE(leave->IsOnlineMenuMode()) << "it proceeds to the race's way out";
        }
    }
}

// A change heard by the race's controller, as each way of leaving the race meets it: one
// during the race sends the flow to its way out once; one heard on the way out (after the
// exit phase, or after the invitation or change that started it) only makes the exit
// "EXIT_PROFILE"; an invitation after a change does not take its place. The mode is told of
// the race only when the exit phase ran before the change.
TEST(SampleProfileFlows, AProfileChangeOnTheWayOutLetsTheWayOutGoOnAndLeavesForTheStart)
{
    struct Case {
        const char* name;
        bool exitPhaseFirst;  // the player's own way out has run its exit phase
        const char* heard;    // in order: 'p' a profile change, 'i' an invitation
        size_t profileLabels; // "ProfileChangeLabel"s fired at the flow
        size_t inviteLabels;  // "InviteRequestLabel"s fired at the flow
        const char* event;    // the director's event the race leaves with
        const char* returnLabel;
    };
    const Case cases[] = {
        {"during the race", false, "p", 1, 0, "EXIT_PROFILE", nullptr},
        {"two during the race", false, "pp", 1, 0, "EXIT_PROFILE", nullptr},
        {"after the results", true, "p", 0, 0, "EXIT_PROFILE", "FromRace"},
        {"after an invitation", false, "ip", 0, 1, "EXIT_PROFILE", nullptr},
        {"before an invitation", false, "pi", 1, 0, "EXIT_PROFILE", nullptr},
        {"an invitation alone", false, "i", 0, 1, "EXIT_INVITE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileReturnsMode mode;
        DefaultPlayerChoicesModule choices;
        choices.GetCurrent().SetTeamCategoryKey(ZUN::CObjectId("QEL"));
        ProfileWayOutFlow flow;
        {
            RaceMacroController race(nullptr, 0);
            ASSERT_TRUE(race.RegisterModule(&choices));
            race.SetLabelSink(&flow);
            EXPECT_FALSE(race.IsOnWayOut());
            if (c.exitPhaseFirst) race.ExitRace();
            for (const char* what = c.heard; *what; ++what) {
                if (*what == 'p') race.OnProfileChange();
                else race.OnInviteRequest();
                flow.RunWayOuts(race);
                EXPECT_TRUE(race.IsOnWayOut());
            }
            size_t profileLabels = 0;
            size_t inviteLabels = 0;
            for (const std::string& label : flow.fired) {
                profileLabels += label == "ProfileChangeLabel";
                inviteLabels += label == "InviteRequestLabel";
            }
            EXPECT_EQ(profileLabels, c.profileLabels);
            EXPECT_EQ(inviteLabels, c.inviteLabels);
            EXPECT_EQ(flow.fired.size(), c.profileLabels + c.inviteLabels) << "nothing else is fired at the flow";
            FSMLabel out;
            EXPECT_TRUE(race.OnEvent(FSMLabel("EXIT_LEAVE_RACE"), out));
            EXPECT_EQ(out.view(), c.event);
        }
        EXPECT_EQ(mode.exits, c.returnLabel ? std::vector<std::string>{c.returnLabel} : std::vector<std::string>{});
    }
    Overprints::ResetVisibility();
}
