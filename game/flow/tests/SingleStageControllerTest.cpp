// The single stage mode's controller on the sample game: the flow's selections, the race
// kind a party or a lone player goes to, and the next step after each turn.
#include <gtest/gtest.h>

#include "libs/gamelib/VehicleCfg.h"

#include "game/gamedata/containers/RaceEvent.h"

#include <string>
#include <vector>

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/SingleStageMacroController.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "libs/db/Database.h"
#include "libs/db/progression/Achievement.h"
#include "libs/db/progression/GameStatsRegistry.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "platform/engine/FilePaths.h"

using namespace containerstest;
using modetest::ModeFlow;
using modetest::SampleModeGame;

namespace {

// Puts a mode into the state its menus would leave and plays the part of the race. A test calls
// Choose before it sends the mode events, and DriveTurn between EXIT_TO_RACE and OnRaceExit when
// the turn is to leave results.
class SingleStageGame : public SampleModeGame {
protected:
    // The mode as its menus leave it: `players` players on the sample stage.
    void Choose(SingleStageMacroController& mode, int32_t players)
    {
        SetPlayers(players);
        GiveChoices(mode.GetConfig());
    }
    // Every driver of the stage gets a time.
    static void DriveTurn(SingleStageMacroController& mode, int32_t players)
    {
        // The results belong to the configuration's stage container. An assertion that fails here
        // ends the helper, not the test that called it.
        GameData::BaseStageContainer* stage = mode.GetConfig().GetRootContainer();
        ASSERT_NE(stage, nullptr);
        // The times rise in steps of a second, which puts player 0 ahead of player 1. The whole
        // field is written again on each turn, not just the driver whose turn it is.
        SetStageTimes(*stage->GetResults(), players, {100.0f, 101.0f, 102.0f, 103.0f});
    }
};

} // namespace

TEST_F(SingleStageGame, TheFlowsSelectionsLeadToTheGhostLoadsAndTheCategoryPage)
{
    // The flow is declared before the mode and so destroyed after it: the mode keeps a pointer to
    // it as its label sink.
    ModeFlow flow;
    SingleStageMacroController mode;
    mode.SetLabelSink(&flow);
    Choose(mode, 1);
    EXPECT_TRUE(mode.GetType().IsA(GameModeMacroController::kType));
    EXPECT_EQ(GameModeMacroController::From(&mode), &mode);
    EXPECT_EQ(mode.GetOverprintConfig(), &mode.GetConfig().GetOverprintConfig());

    // STAGE_SELECTED comes twice on purpose: choosing a stage again has to fire the ghost load
    // again.
    const char* events[] = {"NUM_PLAYERS_SELECTED", "RALLY_SELECTED", "STAGE_SELECTED", "STAGE_SELECTED"};
    for (const char* e : events) {
        FSMLabel out("untouched");
        // False means that the mode answered by firing a label at its sink and left out alone;
        // true means that out holds the label to go on with, as for SAVE_GAME below.
        EXPECT_FALSE(mode.OnEvent(FSMLabel(e), out)) << e;
        EXPECT_EQ(out.view(), "untouched") << e;
    }
    EXPECT_EQ(flow.fired, (std::vector<std::string>{"GoToCategorySelection", "SAVE_GoToPhantomLoadHeaders",
                                                     "SAVE_GoToPhantomLoad", "SAVE_GoToPhantomLoad"}));
    // Other events are the base's.
    FSMLabel out("x");
    EXPECT_TRUE(mode.OnEvent(FSMLabel("SAVE_GAME"), out));
    EXPECT_EQ(out.view(), "SAVE_GAME");
    mode.SetLabelSink(nullptr);
}

TEST_F(SingleStageGame, ALonePlayerOrAPartyGoesToItsRaceKindAndThePartyTakesTurns)
{
    struct Case {
        int32_t players;
        const char* raceKind;
        std::vector<std::string> steps;
    } cases[] = {{1, "EXIT_TO_RACE_SSTAGE", {"Exit_Race"}},
                 {3, "EXIT_TO_RACE_PSSTAGE", {"GoToNextPlayer", "GoToNextPlayer", "Exit_Race"}}};
    // With three players the first two turns lead to the next player and the third leaves the
    // race; a lone player's first turn is already the last.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        ModeFlow flow;
        SingleStageMacroController mode;
        Connect(mode, flow);
        Choose(mode, c.players);
        FSMLabel out;
        EXPECT_FALSE(mode.OnEvent(FSMLabel("START_GAME"), out));
        EXPECT_EQ(flow.fired, std::vector<std::string>{"GoToRace"});
        std::vector<std::string> steps;
        for (int32_t turn = 0; turn < c.players; ++turn) {
            SCOPED_TRACE(turn);
            // The label starts as the event's own name, so a match with the race kind proves that
            // the mode replaced it.
            out = std::string_view("EXIT_TO_RACE");
            EXPECT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
            EXPECT_EQ(out.view(), c.raceKind);
            EXPECT_EQ(mode.GetConfig().GetCurrentPlayerIndex(), turn);
            EXPECT_EQ(mode.GetModule<IPlayerChoices>()->GetCurrentSlot(), turn) << "the race's pages ask whose turn it is";
            // The hand-over is static, not part of one mode: it holds this mode's race event while
            // the race is on and has to be null again after the way back, as checked below.
            EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), mode.GetConfig().GetRaceEvent());
            bool last = false;
            ASSERT_TRUE(flow.GetParameter("IsLastPlayer", last));
            EXPECT_EQ(last, turn == c.players - 1);
            // This starts as the opposite of the expected answer, so a parameter that is found but
            // not written would fail the check.
            bool othersRetired = true;
            ASSERT_TRUE(flow.GetParameter("AreAllOthersRetired", othersRetired));
            EXPECT_FALSE(othersRetired);
            DriveTurn(mode, c.players);
            // Leaving the race takes two calls: OnRaceExit works out the next step and stores it
            // as the return label, then OnLabel fires that step. The label is read between them to
            // compare the stored step with the fired one.
            mode.OnRaceExit(FSMLabel("FromRace"));
            steps.push_back(std::string(mode.GetReturnLabel().view()));
            mode.OnLabel(FSMLabel("FromRace"));
            EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), nullptr);
            EXPECT_EQ(flow.fired.back(), steps.back()) << "the stored step is fired on the way back";
        }
        EXPECT_EQ(steps, c.steps);
        // The sample's flow of the mode names every step.
        EXPECT_EQ(sampleflows::Unnamed(c.players > 1 ? "PartySingleStageGameModeConf" : "SingleStageGameModeConf", flow.fired),
                  std::vector<std::string>{});
        Release(mode);
    }
}

// A lone player races the stage's stored ghost (the slot the ghost save helper saves and
// loads); a party's next driver races the runs of those who drove before him, in the
// configuration's party buffers, and the party saves no ghost.
TEST_F(SingleStageGame, AStageSelectedWithoutAStageStartsTheModeWithoutAGhostLoad)
{
    ModeFlow flow;
    SingleStageMacroController mode;
    mode.SetLabelSink(&flow);
    Choose(mode, 1);
    // The track is taken away after Choose, since Choose is what fills in the sample stage.
    mode.GetConfig().GetPlayerChoice().m_oTrackKey = ZUN::CObjectId();
    FSMLabel out("untouched");
    EXPECT_FALSE(mode.OnEvent(FSMLabel("STAGE_SELECTED"), out));
    // The mode goes straight to the label that START_GAME fires, in place of SAVE_GoToPhantomLoad.
    EXPECT_EQ(flow.fired, (std::vector<std::string>{"GoToRace"})) << "no ghost of no stage is read";
    mode.SetLabelSink(nullptr);
}

TEST_F(SingleStageGame, ALonePlayerRacesTheStoredGhostAPartyTheRunsDrivenBeforeEachTurn)
{
    ModeFlow flow;
    SingleStageMacroController mode;
    Connect(mode, flow);
    Choose(mode, 1);
    FSMLabel out;
    // The number of players is announced before the ghost modules are asked for, because they
    // depend on it: one player gets the stage ghost's module, a party the one over its own
    // buffers.
    mode.OnEvent(FSMLabel("NUM_PLAYERS_SELECTED"), out);
    StageGhost& lone = mode.GetStageGhost();
    EXPECT_EQ(mode.GetModule<IPhantomModule>(), &lone.GetModule());
    EXPECT_EQ(mode.GetModule<IGameModeRaceBehaviourModule>(), &lone.GetRaceBehaviours());
    // The addresses are compared: the helper must load into the very slots the race reads, not
    // into a copy.
    EXPECT_EQ(mode.GetPhantomSaveHelper().GetGhostSlot(0), &mode.GetGhostSlots());
    // The stage is selected before the ghost is stored, since selecting a stage empties the slot;
    // in the other order the ghost would be gone before the race.
    mode.OnEvent(FSMLabel("STAGE_SELECTED"), out);
    // The flow loaded the stage's ghost into the slot.
    GameData::PhantomDataSlots::Header stored;
    // The header describes a ghost of the chosen stage: it is marked as used and carries the same
    // track key as the player's choice.
    stored.VehicleResults.fRaceTime = 90.0f;
    stored.m_bUsed = true;
    stored.TrackHash = mode.GetConfig().GetPlayerChoice().m_oTrackKey;
    ASSERT_TRUE(mode.GetGhostSlots().StoreLoaded(0, stored, {7}));
    mode.OnEvent(FSMLabel("START_GAME"), out);
    ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(lone.GetModule().FirstVisibleSlot(), 0u) << "the stored ghost is raced";
    DriveTurn(mode, 1);
    mode.OnRaceExit(FSMLabel("FromRace"));
    // The ghost is already hidden after OnRaceExit, without waiting for the label that leads back
    // to the menus.
    EXPECT_EQ(lone.GetModule().FirstVisibleSlot(), IPhantomModule::kNoSlot) << "the stage is over";
    Release(mode);

    ModeFlow partyFlow;
    SingleStageMacroController party;
    Connect(party, partyFlow);
    Choose(party, 3);
    party.OnEvent(FSMLabel("NUM_PLAYERS_SELECTED"), out);
    PartyGhosts* ghosts = party.GetPartyGhosts();
    ASSERT_NE(ghosts, nullptr);
    EXPECT_EQ(party.GetModule<IPhantomModule>(), &ghosts->GetModule());
    // A party's runs live in the configuration's buffers and not in the mode's ghost slots, so
    // they are kept apart from the stored ghost.
    EXPECT_EQ(&ghosts->GetStore().GetSlots(), &party.GetConfig().GetPhantomBuffers());
    party.OnEvent(FSMLabel("START_GAME"), out);
    for (int32_t turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(party.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        EXPECT_EQ(ghosts->GetStore().GetCurrentSlot(), turn) << "the driver's run goes to his own buffer";
        // The buffers filled before this turn count as new ghosts: on turn 2, buffers 0 and 1
        // answer 1, while 2, the driver's own, and 3 answer 0.
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(ghosts->GetStore().GetNewGhost(i), i < turn ? 1 : 0) << i;
        DriveTurn(party, 3);
        // The ghost module kept the driver's run when the race was left.
        party.GetConfig().GetPhantomBuffers().GetSlot(turn)->header.m_bUsed = true;
        party.OnRaceExit(FSMLabel("FromRace"));
        party.OnLabel(FSMLabel("FromRace"));
    }
    EXPECT_EQ(party.GetReturnLabel().view(), "Exit_Race") << "no ghost of the party is saved";
    // Once the last player has driven, the marks are cleared in all four buffers, although three
    // of them were filled.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(ghosts->GetStore().GetNewGhost(i), 0) << i;
    Release(party);
}

TEST_F(SingleStageGame, APartysCarsTakeTheirPlayersColoursALonePlayersKeepsItsOwn)
{
    // The sample's players: red, blue, green (components 0 or 1, alpha 1).
    const uint32_t colours[] = {0xFFFF0000u, 0xFF0000FFu, 0xFF00FF00u};
    // The colours above are packed with alpha in the top byte, then red, green and blue, so
    // 0xFF0000FF is an opaque blue.
    for (int32_t players : {1, 3}) {
        SCOPED_TRACE(players);
        ModeFlow flow;
        SingleStageMacroController mode;
        Connect(mode, flow);
        Choose(mode, players);
        FSMLabel out;
        mode.OnEvent(FSMLabel("START_GAME"), out);
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        const GameData::RaceEvent* event = mode.GetConfig().GetRaceEvent();
        ASSERT_NE(event, nullptr);
        ASSERT_NE(event->FindVehicle(Player(0)), nullptr) << "the player driving now has his car";
        for (int32_t i = 0; i < players; ++i) {
            SCOPED_TRACE(i);
            const CVehicleCfg* car = event->FindVehicle(Player(i));
            // A car is demanded of player 0 alone, whose turn it is; another player without a car
            // in the event is passed over.
            if (!car) continue;
            // A colour of 0 means that the car keeps its own, which is what a lone player's car
            // must have.
            EXPECT_EQ(car->m_uiColour, players > 1 ? colours[i] : 0u);
        }
        // The second pass starts from the event's cars, to catch a colour given to a computer
        // driver. It compares with four player ids whatever the number playing.
        for (const GameData::RaceEvent::Car& car : event->vehicles) {
            bool player = false;
            for (int32_t i = 0; i < 4; ++i) player = player || car.Participant.IsEqual(Player(i));
            if (!player) EXPECT_EQ(car.Config->m_uiColour, 0u) << "the other drivers keep theirs";
        }
        Release(mode);
    }
}

TEST_F(SingleStageGame, AForcedExitLeavesTheModeOrSavesANewGhostFirst)
{
    for (bool newGhost : {false, true}) {
        SCOPED_TRACE(newGhost);
        ModeFlow flow;
        SingleStageMacroController mode;
        mode.SetLabelSink(&flow);
        Choose(mode, 2);
        FSMLabel out;
        mode.OnEvent(FSMLabel("START_GAME"), out);
        mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
        // The run is stored between the start of the race and the exit, under the chosen track, as
        // a finished run of 95 s with 16 bytes of data.
        if (newGhost) {
            CAbsVehicleResults run;
            run.fRaceTime = 95.0f;
            run.bFinish = true;
            GameData::PhantomDataSlots::RunDescription about;
            about.track = choice.m_oTrackKey;
            ASSERT_TRUE(mode.GetGhostSlots().StoreRun(0, run, about, std::vector<uint8_t>(16, 1), false));
        }
        mode.OnRaceExit(FSMLabel("FromRace_Forced"));
        // The second player has not driven yet, but a forced exit does not lead to GoToNextPlayer:
        // the mode is left, by way of the save if there is a new ghost.
        EXPECT_EQ(mode.GetReturnLabel().view(), newGhost ? "Save_Phantom" : "Exit_Race");
        EXPECT_EQ(sampleflows::Unnamed("PartySingleStageGameModeConf", {std::string(mode.GetReturnLabel().view())}),
                  std::vector<std::string>{});
        // Choosing the save step does not use up the need for it: the answer stays true until the
        // next stage is selected.
        EXPECT_EQ(mode.IsGhostSaveNeeded(), newGhost);
        // A new stage chosen afterwards starts with no ghost to save.
        mode.OnEvent(FSMLabel("STAGE_SELECTED"), out);
        EXPECT_FALSE(mode.IsGhostSaveNeeded());
        EXPECT_FALSE(mode.GetGhostSlots().GetSlot(0)->header.m_bUsed);
        mode.SetLabelSink(nullptr);
    }
}

TEST(SingleStageController, PartyColoursPackWithTheSinglePrecisionFactor)
{
    // Each component is multiplied by 255.01 and cut, not rounded: 0.5 gives 127.505 and so 0x7F,
    // 0.25 gives 63.75 and so 0x3F. Rounding would make them 0x80 and 0x40.
    struct Case {
        float r, g, b, a;
        uint32_t argb;
    } cases[] = {{1.0f, 1.0f, 1.0f, 1.0f, 0xFFFFFFFFu},
                 {1.0f, 0.0f, 0.0f, 1.0f, 0xFFFF0000u},
                 {0.0f, 0.5f, 0.25f, 0.0f, 0x00007F3Fu},
                 // 0.999 x 255.01 (double) is 254.755; with the float factor still 254.
                 {0.0f, 0.0f, 0.0f, 0.999f, 0xFE000000u},
                 // Where the two factors part: this red times the double 255.01 would give 5.
                 {0x1.413e08p-6f, 0.0f, 0.0f, 0.0f, 0x00040000u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argb);
        // The float nearest to 255.01 is about 255.009995. That small difference keeps the last
        // case's red just under 5, so it is cut to 4; a double factor would change the packed
        // colour.
        EXPECT_EQ(SingleStageMacroController::PackPartyColour(c.r, c.g, c.b, c.a), c.argb);
    }
}

TEST_F(SingleStageGame, OnceEveryPlayerHasDrivenTheAchievementsReadThePlacesAndTheDriversBeaten)
{
    ModeFlow flow;
    SingleStageMacroController mode;
    mode.SetLabelSink(&flow);
    Choose(mode, 2);
    FSMLabel out;
    mode.OnEvent(FSMLabel("START_GAME"), out);
    // Both turns are driven with the same times, so player 0's place is known in the results after
    // the first turn; the achievement data must still wait for the second.
    for (int32_t turn = 0; turn < 2; ++turn) {
        mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
        DriveTurn(mode, 2);
        mode.OnRaceExit(FSMLabel("FromRace"));
        // Nothing is read before the last player has driven.
        if (turn == 0) EXPECT_EQ(mode.GetAchievementData().m_auPlayerPosition[0], 0u);
    }
    // Places count from 1, and 0 stands for a player who does not take part. The arrays have four
    // entries whatever the number of players.
    const SingleStageMacroController::AchievementData& a = mode.GetAchievementData();
    ASSERT_EQ(a.m_auPlayerPosition.Count(), 4u);
    // Player 0 (100 s) ahead of player 1 (101 s), ahead of the computer drivers.
    EXPECT_EQ(a.m_auPlayerPosition[0], 1u);
    EXPECT_EQ(a.m_auPlayerPosition[1], 2u);
    EXPECT_EQ(a.m_auPlayerPosition[2] + a.m_auPlayerPosition[3], 0u) << "no third or fourth player";
    const auto& first = a.m_aBeatDriversByPlayer[0].m_aBeatDrivers;
    const auto& second = a.m_aBeatDriversByPlayer[1].m_aBeatDrivers;
    ASSERT_GE(first.Count(), 3u);
    // Another player's driver counts as beaten just like a computer driver, so player 0's list
    // holds one driver more than player 1's.
    EXPECT_EQ(first[0].DriverID, kLaine) << "player 1's driver";
    EXPECT_EQ(first[1].DriverID, kMorgan);
    EXPECT_EQ(first[2].DriverID, kVirta);
    EXPECT_EQ(second.Count() + 1, first.Count()) << "player 1 beats the same drivers but player 0's";
    EXPECT_EQ(second[0].DriverID, kMorgan);
    EXPECT_TRUE(a.m_aBeatDriversByPlayer[2].m_aBeatDrivers.Empty());
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    // The achievements find the data by this name in the global registry, so it has to be
    // registered while the mode is alive.
    EXPECT_NE(registry->Find(SingleStageMacroController::kAchievementName), nullptr);
    mode.SetLabelSink(nullptr);
}

// Where the mode tells the achievements a stage ended: when the game starts (and, with no
// flow to go by, when it races at once), when a race is set off, and once every player has
// driven; a turn that leaves players to drive and a forced exit tell nothing.
TEST_F(SingleStageGame, TheModeReportsTheStagesEndAtEachOfItsPoints)
{
    // Each report is counted once, however many passes its check takes.
    auto heard = [] { return int(DB::GetAchievements()->GetReportedCount("END_STAGE")); };
    // The step names the call whose reports are counted. Each case runs the mode up to that call,
    // takes the difference and stops there.
    enum class Step { StartWithFlow, StartWithoutFlow, ExitToRace, TurnLeftOthers, LastTurnEnded, ForcedExit };
    struct Case {
        const char* what;
        int32_t players;
        Step step;
        int reports;
    } cases[] = {{"the game started, the flow goes to the race", 1, Step::StartWithFlow, 1},
                 {"the game started with no flow: the race is set off at once", 1, Step::StartWithoutFlow, 2},
                 {"a race set off", 1, Step::ExitToRace, 1},
                 {"a party's first turn ended", 2, Step::TurnLeftOthers, 0},
                 {"a lone player's race ended", 1, Step::LastTurnEnded, 1},
                 {"the party's last turn ended", 2, Step::LastTurnEnded, 1},
                 {"a forced exit", 1, Step::ForcedExit, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModeFlow flow;
        SingleStageMacroController mode;
        Choose(mode, c.players);
        FSMLabel out;
        // Leaving out Connect is what makes the case without a flow: START_GAME then reports the
        // start and, as the race is set off at once, that as well, hence 2.
        if (c.step != Step::StartWithoutFlow) Connect(mode, flow);
        // The service's count runs on through all the cases, so a fresh reading is taken just
        // before each call of interest.
        const int before = heard();
        mode.OnEvent(FSMLabel("START_GAME"), out);
        if (c.step == Step::StartWithFlow || c.step == Step::StartWithoutFlow) {
            EXPECT_EQ(heard() - before, c.reports);
            Release(mode);
            continue;
        }
        // The turns before the one the case is about.
        const int32_t earlier = c.step == Step::LastTurnEnded ? c.players - 1 : 0;
        for (int32_t turn = 0; turn < earlier; ++turn) {
            mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
            DriveTurn(mode, c.players);
            mode.OnRaceExit(FSMLabel("FromRace"));
            mode.OnLabel(FSMLabel("FromRace"));
        }
        // START_GAME and the earlier turns have reported by now; reading the count here keeps them
        // out of the result.
        const int ready = heard();
        mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
        if (c.step == Step::ExitToRace) {
            EXPECT_EQ(heard() - ready, c.reports);
            Release(mode);
            continue;
        }
        DriveTurn(mode, c.players);
        // Setting off the race has itself reported a stage's end, so the count is read again
        // before the exit.
        const int raced = heard();
        mode.OnRaceExit(FSMLabel(c.step == Step::ForcedExit ? "FromRace_Forced" : "FromRace"));
        EXPECT_EQ(heard() - raced, c.reports);
        Release(mode);
    }
}

// The stage's end reaches the sample's achievements, which read the last race of the
// player's statistics: a podium place unlocks "ACH_PODIUM" there and then, and the
// achievement service takes its number; a fourth place or a race not finished unlocks
// nothing of it.
TEST_F(SingleStageGame, TheStagesEndUnlocksTheSamplesPodiumAchievementAndTheServiceTakesIt)
{
    // The service the game hands unlocked achievements to, for this test.
    dblib::AchievementRecorder service;
    // The service and the statistics are locals that globals point to until the last lines of the
    // test. Checks in this body must therefore be EXPECT and not ASSERT: an early return would
    // skip those lines and leave pointers to destroyed objects.
    IAchievementWrapper* const previous = IAchievementWrapper::GetInstance();
    IAchievementWrapper::SetInstance(&service);
    GameStats::StatsContainer stats;
    dblib::GetGameStatsRegistry()->Register("GameStats_StatsContainer", &stats, GameStats::StatsContainer::GetMetaClass());
    const ZUN::CObjectId podium("ACH_PODIUM");
    struct Case {
        // Third place is the last that unlocks. The final case has a podium place but no finish,
        // which shows that both conditions are needed.
        bool finished;
        int32_t position;
        bool unlocked;
    } cases[] = {{true, 1, true}, {true, 3, true}, {true, 4, false}, {false, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + (c.finished ? " finished" : " not finished"));
        // An unlocked achievement stays unlocked, so the achievements, the service's list and the
        // race record are all cleared; otherwise the first case would decide the later ones.
        DB::GetAchievements()->ResetAll();
        service.Clear();
        stats.Race.Clear();
        ModeFlow flow;
        SingleStageMacroController mode;
        Connect(mode, flow);
        Choose(mode, 1);
        FSMLabel out;
        mode.OnEvent(FSMLabel("START_GAME"), out);
        mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
        // Starting the game and setting off the race have already reported a stage's end, but with
        // an empty race record, which must not unlock the podium.
        EXPECT_FALSE(DB::GetAchievements()->IsUnlockedById(podium)) << "no race ended yet";
        DriveTurn(mode, 1);
        // What the race observer leaves in the record as the player's race ends.
        stats.Race.PlayerFinished = c.finished;
        stats.Race.Position = c.position;
        // The record has to be filled before this call, since the exit reports the stage's end and
        // the achievement is checked within it. The place comes from the record: the stage times
        // put the player first in all four cases.
        mode.OnRaceExit(FSMLabel("FromRace"));
        EXPECT_EQ(DB::GetAchievements()->IsUnlockedById(podium), c.unlocked);
        const ZUN::CGrowableArray<int32_t>& taken = service.GetCommitted();
        bool took = false;
        // The list is searched for the number, not compared as a whole, so other achievements
        // taken at the same time do not disturb the check.
        for (int32_t number : taken) took = took || number == 3;
        EXPECT_EQ(took, c.unlocked) << "the podium's number 3";
        Release(mode);
    }
    // Both registrations are undone while the objects still exist, and the earlier service is put
    // back for the tests that follow.
    dblib::GetGameStatsRegistry()->Unregister(&stats, GameStats::StatsContainer::GetMetaClass());
    IAchievementWrapper::SetInstance(previous);
}
