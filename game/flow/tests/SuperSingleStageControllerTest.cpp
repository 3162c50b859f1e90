// The super special stage mode's controller on the sample game's lap track: what a new one
// holds, the race kind each turn goes to, the opponents the players meet, and the next
// step after each turn or an abandoned race.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/SuperSingleStageMacroController.h"
#include "game/flow/modules/DefaultPlayerChoicesModule.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "game/gamedata/containers/EventContainer.h"
#include "game/gamedata/results/SingleStageItemResults.h"

using namespace containerstest;
using modetest::ModeFlow;
using modetest::SampleModeGame;
using modetest::Steps;

namespace {

// Both helpers write into the mode's own config. Choose has to run before START_GAME, which deals
// the opponents and fills the category from those choices. DriveTurn belongs between EXIT_TO_RACE
// and OnRaceExit, where a real race would leave its times.
class SuperStageGame : public SampleModeGame {
protected:
    // The mode as its menus leave it: `players` players on the sample lap track.
    void Choose(SuperSingleStageMacroController& mode, int32_t players)
    {
        // The player count and the track are set on the fixture first, because GiveChoices then
        // passes the fixture's data on to the mode.
        SetPlayers(players);
        choice.m_oTrackKey = kLapTrack;
        GiveChoices(mode.GetConfig());
    }
    // Every driver of the stage gets a time.
    static void DriveTurn(SuperSingleStageMacroController& mode, int32_t players)
    {
        // The same four times are stored on each turn whatever the player count, so the step after
        // a turn depends on whose turn it was and not on a changed result.
        SetStageTimes(mode.GetConfig().GetResults(), players, {60.0f, 61.0f, 62.0f, 63.0f});
    }
};

} // namespace

TEST_F(SuperStageGame, ANewModeHoldsItsOwnContainerResultAndADamageRecordPerPlayer)
{
    // Choose is left out on purpose: the checks below describe the state the constructor alone
    // leaves.
    SuperSingleStageMacroController mode;
    EXPECT_TRUE(mode.GetType().IsA(GameModeMacroController::kType));
    EXPECT_EQ(GameModeMacroController::From(&mode), &mode);
    EXPECT_EQ(mode.GetOverprintConfig(), &mode.GetConfig().GetOverprintConfig());
    GameData::SuperSingleStageConfig& config = mode.GetConfig();
    EXPECT_EQ(config.GetResults().GetCacheCount(), GameData::SuperSingleStageConfig::kResultItems);
    EXPECT_EQ(config.GetResults().GetItemClassId(), GameData::kSingleStageItemResultsType.GetId());
    EXPECT_EQ(config.GetContainer().GetResults(), &config.GetResults());
    // Four records exist before a player count is known. During a race the current record is
    // picked by the turn's index, so a record has to be there for each turn.
    EXPECT_EQ(config.GetVehicleDamages().Count(), 4u);
    // Index 0 is also the first player's index in a running game, so it can't tell the two states
    // apart; the missing race event can.
    EXPECT_EQ(config.GetCurrentPlayerIndex(), 0) << "no game yet";
    EXPECT_FALSE(config.IsLastPlayer());
    EXPECT_EQ(config.StartNextRace(), GameData::EventContainer::kNoRace) << "nothing starts before the game";
    EXPECT_EQ(config.GetRaceEvent(), nullptr);
    // The mode has no selections of its own: the base answers them.
    FSMLabel out("x");
    // Returning true means the label in `out` is the one to go on with. It starts as "x", so
    // reading the event's name afterwards proves that it was written.
    EXPECT_TRUE(mode.OnEvent(FSMLabel("STAGE_SELECTED"), out));
    EXPECT_EQ(out.view(), "STAGE_SELECTED");
}

TEST_F(SuperStageGame, StartingTheGameGivesEachPlayerAnOpponentNobodyElseMeets)
{
    ModeFlow flow;
    SuperSingleStageMacroController mode;
    // The sink has to be in place before START_GAME, since the mode fires its step from inside
    // OnEvent.
    mode.SetLabelSink(&flow);
    Choose(mode, 2);
    FSMLabel out;
    // False here means that the mode dealt with the event itself: GoToRace went out through the
    // sink, and no label is left for the caller to follow.
    EXPECT_FALSE(mode.OnEvent(FSMLabel("START_GAME"), out));
    EXPECT_EQ(flow.fired, Steps{"GoToRace"});
    EXPECT_TRUE(mode.GetReportedEvents().empty()) << "starting reports nothing";
    GameData::SuperSingleStageConfig& config = mode.GetConfig();
    const ZUN::CObjectId& a = config.GetPlayerChoice().m_aoOpponent[0];
    const ZUN::CObjectId& b = config.GetPlayerChoice().m_aoOpponent[1];
    // With two players and two drivers allowed, the two unequal opponents must be Morgan and
    // Virta. Which player meets which is left open, so the test doesn't depend on the order of the
    // draw.
    for (const ZUN::CObjectId* o : {&a, &b})
        EXPECT_TRUE(o->IsEqual(kMorgan) || o->IsEqual(kVirta)) << "not a player's driver";
    EXPECT_FALSE(a.IsEqual(b));
    // Addresses are compared, not contents: the container must refer to the config's own choices
    // and results, so that what a race writes there is what the mode reads.
    EXPECT_EQ(config.GetContainer().GetPlayerChoice(), &config.GetPlayerChoice());
    EXPECT_EQ(config.GetContainer().GetResults(), &config.GetResults());
    const GameData::OverprintConfig& hud = config.GetOverprintConfig();
    EXPECT_TRUE(hud.m_bSuperSpecial);
    EXPECT_EQ(hud.m_iLapCount, DB::FindTrack(kLapTrack)->m_iLapCount);
    EXPECT_EQ(hud.m_eHudMode, GameData::OverprintConfig::kHotSeat);
    mode.SetLabelSink(nullptr);
}

TEST_F(SuperStageGame, EachPlayerDrivesInTurnAndTheModeIsLeftAfterTheLast)
{
    // The expected steps hold one entry per turn. With three players, turns 0 and 1 give
    // GoToNextPlayer and turn 2 gives Exit_Race; a lone player's first turn is also the last.
    struct Case {
        int32_t players;
        Steps steps;
    } cases[] = {{1, {"Exit_Race"}}, {3, {"GoToNextPlayer", "GoToNextPlayer", "Exit_Race"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        ModeFlow flow;
        SuperSingleStageMacroController mode;
        Connect(mode, flow);
        Choose(mode, c.players);
        FSMLabel out;
        mode.OnEvent(FSMLabel("START_GAME"), out);
        Steps steps;
        for (int32_t turn = 0; turn < c.players; ++turn) {
            SCOPED_TRACE(turn);
            // `out` is preset to the event's own name, so the check below shows that the mode
            // replaced it with the label of its own race kind.
            out = std::string_view("EXIT_TO_RACE");
            EXPECT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
            EXPECT_EQ(out.view(), "EXIT_TO_SUPER_STAGE");
            EXPECT_EQ(mode.GetConfig().GetCurrentPlayerIndex(), turn);
            EXPECT_EQ(mode.GetModule<IPlayerChoices>()->GetCurrentSlot(), turn) << "the race's pages ask whose turn it is";
            EXPECT_EQ(mode.GetConfig().GetCurrentVehicleDamages(), &mode.GetConfig().GetVehicleDamages()[size_t(turn)]);
            EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), mode.GetConfig().GetRaceEvent());
            bool last = false;
            // The flow reads this parameter to tell the turns apart. For three players it goes
            // false, false, true.
            ASSERT_TRUE(flow.GetParameter("IsLastPlayer", last));
            EXPECT_EQ(last, turn == c.players - 1);
            EXPECT_TRUE(mode.GetReportedEvents().empty()) << "nothing is reported before the last turn ends";
            DriveTurn(mode, c.players);
            // Coming back takes two calls in this order: OnRaceExit works out the next step and
            // stores it as the return label, then OnLabel fires that label and withdraws the race
            // hand-over.
            mode.OnRaceExit(FSMLabel("FromRace"));
            steps.push_back(std::string(mode.GetReturnLabel().view()));
            mode.OnLabel(FSMLabel("FromRace"));
            EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
            EXPECT_EQ(flow.fired.back(), steps.back()) << "the stored step is fired on the way back";
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(sampleflows::Unnamed("SuperSingleStageGameModeConf", flow.fired), Steps{})
            << "the sample's flow names every step";
        EXPECT_TRUE(mode.GetConfig().IsEnded());
        // One END_STAGE for the whole stage, also after three turns.
        EXPECT_EQ(mode.GetReportedEvents(), Steps{"END_STAGE"});
        // Started again, the stage begins afresh with the first player.
        mode.OnEvent(FSMLabel("START_GAME"), out);
        EXPECT_FALSE(mode.GetConfig().IsEnded());
        mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
        EXPECT_EQ(mode.GetConfig().GetCurrentPlayerIndex(), 0);
        EXPECT_EQ(mode.GetModule<IPlayerChoices>()->GetCurrentSlot(), 0) << "the first player's turn again";
        EXPECT_NE(GameModeMacroController::GetRaceHandOver(), nullptr);
        // This last race was started but not exited, so its hand-over is still standing when the
        // mode is released.
        Release(mode);
    }
}

TEST_F(SuperStageGame, AnAbandonedRaceLeavesTheModeWithoutReportingTheStage)
{
    ModeFlow flow;
    SuperSingleStageMacroController mode;
    mode.SetLabelSink(&flow);
    Choose(mode, 3);
    FSMLabel out;
    mode.OnEvent(FSMLabel("START_GAME"), out);
    mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
    // The first of three players gives up. A normal exit on this turn would give GoToNextPlayer;
    // the forced one drops the two remaining turns as well.
    mode.OnRaceExit(FSMLabel("FromRace_Forced"));
    EXPECT_EQ(mode.GetReturnLabel().view(), "Exit_Race");
    EXPECT_TRUE(mode.GetReportedEvents().empty());
    // The game can be started again from the beginning.
    mode.OnEvent(FSMLabel("START_GAME"), out);
    mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
    EXPECT_EQ(out.view(), "EXIT_TO_SUPER_STAGE");
    EXPECT_EQ(mode.GetConfig().GetCurrentPlayerIndex(), 0);
    mode.SetLabelSink(nullptr);
}

TEST_F(SuperStageGame, TheStagePagesPickGoesIntoTheModesOwnChoices)
{
    SuperSingleStageMacroController mode;
    IPlayerChoices* choices = mode.GetModule<IPlayerChoices>();
    ASSERT_NE(choices, nullptr) << "the stage page stores its pick through the mode";
    const DB::Rally* rally = DB::FindRallyOfStage(kLapTrack);
    ASSERT_NE(rally, nullptr);
    EXPECT_TRUE(choices->SetTrack(kLapTrack));
    EXPECT_TRUE(choices->SetRally(rally->GetId()));
    EXPECT_TRUE(mode.GetConfig().GetPlayerChoice().m_oTrackKey.IsEqual(kLapTrack));
    EXPECT_TRUE(mode.GetConfig().GetPlayerChoice().m_oRallyKey.IsEqual(rally->GetId()));
    // An unknown key is refused and the earlier pick survives, so a failed call can't leave the
    // mode without a track.
    EXPECT_FALSE(choices->SetTrack(ZUN::CObjectId("NO_SUCH_TRACK")));
    EXPECT_TRUE(mode.GetConfig().GetPlayerChoice().m_oTrackKey.IsEqual(kLapTrack));
}

// The mode has no category page: a game started without a category races under the one of
// the first player's roster car, which names the reference times the opponent's simulated
// run is drawn from; a category already chosen stays.
TEST_F(SuperStageGame, StartingTheGameWithoutACategoryTakesTheFirstPlayersRosterCars)
{
    const DB::Vehicle* car = DB::GetRosterEntryVehicle(choice.m_oCurrentRosterKey, choice.m_aoPilotKey[0]);
    ASSERT_NE(car, nullptr);
    // With an empty category here, the first case would compare empty with empty and pass even if
    // START_GAME filled in nothing.
    ASSERT_FALSE(car->m_oCategory.IsEmpty());
    const struct {
        ZUN::CObjectId chosen;
        ZUN::CObjectId expected;
    } cases[] = {
        {ZUN::CObjectId(), car->m_oCategory},
        {ZUN::CObjectId("SQEL"), ZUN::CObjectId("SQEL")},
    };
    for (const auto& c : cases) {
        SuperSingleStageMacroController mode;
        Choose(mode, 1);
        // Set after Choose, which gives the mode its choices, and before START_GAME, which looks
        // at whether a category is there.
        mode.GetConfig().GetPlayerChoice().m_oTeamCategoryKey = c.chosen;
        FSMLabel out;
        mode.OnEvent(FSMLabel("START_GAME"), out);
        EXPECT_TRUE(mode.GetConfig().GetPlayerChoice().m_oTeamCategoryKey.IsEqual(c.expected)) << c.chosen.IsEmpty();
    }
}
