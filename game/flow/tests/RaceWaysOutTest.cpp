// The ways out of a race as the player takes them on the pause and wreck pages, over the race's
// own macro controller: each confirmed answer fires its page's label and leaves the race the
// way it chose, as the director's leaving event and the mode's return label read it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/flow/race/RaceMacroController.h"
#include "game/menu/controllers/PauseDialogController.h"
#include "game/menu/controllers/WreckDialogController.h"
#include "game/overprints/OverprintVisibility.h"
#include "libs/db/CheatManager.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace {

struct WayOut {
    const char* event;
    const char* label;          // the page's label
    int32_t kind;               // the exit kind stored with the race
    const char* leaving;        // the director's event when the race is left
    const char* returnLabel;    // the mode's label back from the race
};

// Sends the answer to a page of the given class over a fresh race macro controller, then
// leaves the race as the flow's "Leave" state does.
template <class Page>
void CheckWayOut(const WayOut& way)
{
    RecordingFlow flow;
    RaceMacroController race(nullptr, 0);
    {
        ZUN::CXR_MetadataRegistryContext registry;
        Page page(nullptr, &registry, &flow, &race);
        flow.labels.clear();
        page.SendEvent(way.event, ZUN::GVariant(), ZUN::CObjectId());
    }
    EXPECT_EQ(flow.labels, std::vector<std::string>{way.label}) << way.event;
    EXPECT_EQ(race.GetExitKind(), way.kind) << way.event;
    FSMLabel leaving;
    EXPECT_TRUE(race.OnEvent(FSMLabel(std::string_view("EXIT_LEAVE_RACE")), leaving)) << way.event;
    EXPECT_EQ(std::string(leaving.view()), way.leaving) << way.event;
    EXPECT_STREQ(RaceMacroController::ReturnLabelOf(race.GetExitKind()), way.returnLabel) << way.event;
}

} // namespace

TEST(RaceWaysOut, EachConfirmedPauseAnswerLeavesTheRaceItsOwnWay)
{
    const WayOut ways[] = {
        {"CONFIRM_RETIRE", "RETIRE_CONFIRMED", RaceMacroController::kExitRetired, "RETIRED_FROM_EVENT",
         "FromRace_RetiredFromEvent"},
        {"CONFIRM_LEAVE_RACE", "LEAVE_RACE_CONFIRMED", RaceMacroController::kExitForced, "FORCED_EXIT", "FromRace_Forced"},
        {"CONFIRM_LEAVE_RACE_TO_MAIN", "LEAVE_RACE_CONFIRMED", RaceMacroController::kExitForcedToMain,
         "FORCED_EXIT_TO_MAIN", "FromRace_ForcedToMain"},
        // A restart keeps the race: left later, it leaves normally.
        {"CONFIRM_RESTART", "RESTART_CONFIRMED", RaceMacroController::kExitNormal, "EXIT_LEAVE_RACE", "FromRace"},
    };
    for (const WayOut& way : ways) CheckWayOut<PauseDialogController>(way);
    // The page took its cheats with it.
    for (int32_t number = 0; number < PauseDialogController::kCheatCount; ++number)
        EXPECT_FALSE(CheatManager::GetInstance().Unregister(number)) << number;
    Overprints::ResetVisibility();
}

TEST(RaceWaysOut, EachWreckAnswerThatGivesUpLeavesTheRaceItsOwnWay)
{
    const WayOut ways[] = {
        {"CTRL_RETIRE", "EXIT_RETIRE", RaceMacroController::kExitRetired, "RETIRED_FROM_EVENT",
         "FromRace_RetiredFromEvent"},
        // The super-rally rule keeps the rally going: the race is left as a finished one.
        {"CTRL_SUPER_RALLY_RETIRE", "EXIT_SUPER_RALLY_RULE", RaceMacroController::kExitSuperRallyRule,
         "EXIT_LEAVE_RACE", "FromRace"},
    };
    for (const WayOut& way : ways) CheckWayOut<WreckDialogController>(way);
    Overprints::ResetVisibility();
}
