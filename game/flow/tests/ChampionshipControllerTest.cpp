// The championship modes' controllers on the sample game: the step after the save headers,
// the race kind, the steps and achievements along the stages and rallies, the record the
// achievements read, and whether the calendar is the official one.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMParameterList.h"
#include "game/flow/modes/ChampionshipPartyMacroController.h"
#include "game/flow/modes/SinglePlayerChampionshipMacroController.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/flow/tests/SampleModeTestSupport.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "libs/db/Database.h"
#include "libs/db/tests/DbTestSupport.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/engine/FilePaths.h"

using namespace containerstest;
using modetest::ModeFlow;
using modetest::SampleModeGame;
using modetest::Steps;

namespace {

// The second track of the fixture. Stages switch between it and kPointToPoint, so a test can tell
// from the current track alone which stage the mode stands on.
const ZUN::CObjectId kDown("TRACK_TEST_DOWN");
const ZUN::CObjectId kChampSampleRally("RALLY_SAMPLE");

// Fixture for driving a championship mode without a real race. The usual order is Choose, the
// START_GAME event, then for each turn EXIT_TO_RACE, DriveStage, OnRaceExit and OnLabel, with
// Release at the end. DriveStage needs the stage container, so it comes after EXIT_TO_RACE, and
// its times must be in place before OnRaceExit, which works out the next step from them.
class ChampGame : public SampleModeGame {
protected:
    void SetUp() override
    {
        // Runs first because the lines below use DB::g_database without checking it.
        SampleModeGame::SetUp();
        // The official calendar: the sample rally alone.
        dbtest::XmlText doc("Championships.xml",
                            R"(<Root><Championship Key="QEL_Championship"><Rally>RALLY_SAMPLE</Rally></Championship></Root>)");
        ASSERT_NE(doc.Root(), nullptr);
        DB::g_database->m_ChampionshipList.ReadPackage(doc.Root(), DB::DefaultContentId);
        // Proves that the key written in the XML is the one the controllers look up. A fatal
        // failure in SetUp keeps the test body from running, so no test goes on without an
        // official calendar to compare with.
        ASSERT_NE(DB::FindChampionship(BaseChampionshipMacroController::kOfficialChampionship), nullptr);
    }
    // `players` players on a championship of `rallies` sample rallies of `stages` stages.
    void Choose(BaseChampionshipMacroController& mode, ModeFlow& flow, int32_t players, int32_t rallies, int32_t stages)
    {
        SetPlayers(players);
        GameData::BaseChampionshipConfig& config = mode.GetConfig();
        GiveChoices(config);
        // Drops whatever rallies the config already holds, so the championship has exactly
        // `rallies` of them. The official-calendar cases depend on that count.
        config.GetChampConfig().ClearRallies();
        for (int32_t r = 0; r < rallies; ++r) {
            GameData::ChampionshipContainer::RallyItem rally;
            rally.Rally = kChampSampleRally;
            // Even stage indices get kPointToPoint and odd ones kDown: three stages would be
            // point-to-point, down, point-to-point.
            for (int32_t s = 0; s < stages; ++s) rally.AddStage(s % 2 ? kDown : kPointToPoint);
            ASSERT_TRUE(config.GetChampConfig().AddRally(rally));
        }
        Connect(mode, flow);
    }
    // Every driver of the stage gets a time, the players behind the computer drivers but
    // for those in `ahead`.
    static void DriveStage(BaseChampionshipMacroController& mode, int32_t players, std::initializer_list<int32_t> ahead = {})
    {
        // The cast relies on the type asked for in the lookup. A null result stays null through it
        // and is caught by the assertion below.
        auto* stage = static_cast<GameData::BaseStageContainer*>(
            mode.GetConfig().GetRootContainer()->FindInChain(GameData::kBaseStageContainerType));
        ASSERT_NE(stage, nullptr);
        std::array<float, 4> times{};
        for (int32_t i = 0; i < 4; ++i) {
            bool first = false;
            for (int32_t p : ahead) first = first || p == i;
            // Adding the index keeps the four times distinct, so the order has no ties. With one
            // player the times are 100, 91, 92, 93 and he comes last; with him in `ahead` they are
            // 50, 91, 92, 93 and he wins. With two players and nobody ahead they are 100, 101, 92,
            // 93.
            times[size_t(i)] = (first ? 50.0f : i < players ? 100.0f : 90.0f) + float(i);
        }
        SetStageTimes(*stage->GetResults(), players, times);
    }
};

} // namespace

TEST_F(ChampGame, WithoutASavedChampionshipTheHeadersLeadToANewOne)
{
    ModeFlow flow;
    SinglePlayerChampionshipMacroController single;
    ChampionshipPartyMacroController party;
    // The casts give both pointers the same type, which a loop over a braced list needs in order
    // to deduce its element type.
    for (BaseChampionshipMacroController* mode : {static_cast<BaseChampionshipMacroController*>(&single),
                                                  static_cast<BaseChampionshipMacroController*>(&party)}) {
        mode->SetLabelSink(&flow);
        FSMLabel out;
        // False with the step in flow.fired means the mode answered through its label sink and not
        // by rewriting the event into `out`. Both modes share one flow, so the two labels expected
        // below are one from each.
        EXPECT_FALSE(mode->OnEvent(FSMLabel("HEADERS_LOADED"), out));
        Release(*mode);
    }
    EXPECT_EQ(flow.fired, (Steps{"SAVE_GoToNewChamp", "SAVE_GoToNewChamp"}));
    EXPECT_TRUE(party.GetType().IsA(BaseChampionshipMacroController::kType));
    EXPECT_EQ(party.GetConfig().GetStructId(), GameData::ChampionshipPartyConfig::kStructId);
    EXPECT_EQ(single.GetConfig().GetStructId(), GameData::SinglePlayerChampionshipConfig::kStructId);
}

// Two rallies of two stages make four races. Each pass checks where the mode stands when the race
// starts, then what its exit reports and which step follows; the achievement record is read once
// all four are over.
TEST_F(ChampGame, AChampionshipRunsItsRalliesAndReportsStageRallyAndChampionshipEnds)
{
    ModeFlow flow;
    SinglePlayerChampionshipMacroController mode;
    Choose(mode, flow, 1, 2, 2);
    FSMLabel out;
    EXPECT_FALSE(mode.OnEvent(FSMLabel("START_GAME"), out));
    EXPECT_EQ(flow.fired.back(), "SAVE_GoToPhantomLoadHeaders");
    Steps steps;
    std::vector<Steps> reports;
    for (int32_t rally = 0; rally < 2; ++rally) {
        for (int32_t stage = 0; stage < 2; ++stage) {
            SCOPED_TRACE(::testing::Message() << "rally " << rally << " stage " << stage);
            ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
            // The event comes back rewritten for the kind of championship: the single player mode
            // adds _CHAMP, the party mode _PCHAMP.
            EXPECT_EQ(out.view(), "EXIT_TO_RACE_CHAMP");
            ASSERT_NE(mode.GetConfig().GetRaceEvent(), nullptr);
            // Compares addresses: the race is handed the config's own event object, not a copy of
            // it.
            EXPECT_EQ(GameModeMacroController::GetRaceHandOver(), mode.GetConfig().GetRaceEvent());
            EXPECT_EQ(mode.GetConfig().GetCurrentRallyIndex(), rally);
            EXPECT_EQ(mode.GetConfig().GetCurrentStageIndex(), stage);
            EXPECT_EQ(flow.Param("IsFirstStage"), stage == 0);
            EXPECT_EQ(flow.Param("IsLastStage"), stage == 1);
            EXPECT_EQ(flow.Param("IsLastRally"), rally == 1);
            EXPECT_FALSE(flow.Param("IsCarDamaged"));
            EXPECT_EQ(mode.GetCurrentStageTrack(), stage ? kDown : kPointToPoint);
            // The player wins every stage of the first rally.
            if (rally == 0)
                DriveStage(mode, 1, {0});
            else
                DriveStage(mode, 1);
            // The reported events pile up over the whole championship, so the size is taken before
            // the exit and only what lies past it belongs to this stage. At the second stage it is
            // 1 before and 3 after, which leaves END_STAGE and END_CHAMP_RALLY.
            const size_t before = mode.GetReportedEvents().size();
            // The exit settles the return label and the reports; the OnLabel call further down is
            // what sends that label to the flow. Reading the label in between lets the test
            // compare the two.
            mode.OnRaceExit(FSMLabel("FromRace"));
            steps.push_back(std::string(mode.GetReturnLabel().view()));
            reports.emplace_back(mode.GetReportedEvents().begin() + long(before), mode.GetReportedEvents().end());
            mode.OnLabel(FSMLabel("FromRace"));
            EXPECT_EQ(flow.fired.back(), steps.back());
        }
    }
    EXPECT_EQ(steps, (Steps{"SAVE_GoToPhantomLoadHeaders", "SAVE_GoToPhantomLoadHeaders", "SAVE_GoToPhantomLoadHeaders",
                            "GoToEndChamp"}));
    EXPECT_EQ(sampleflows::Unnamed("ChampionshipGameModeConf", flow.fired), Steps{}) << "the sample's flow names every step";
    // An exit reports from the smallest unit to the largest: the stage each time, the rally after
    // its second stage, the championship only after the last stage of the last rally.
    EXPECT_EQ(reports, (std::vector<Steps>{{"END_STAGE"},
                                           {"END_STAGE", "END_CHAMP_RALLY"},
                                           {"END_STAGE"},
                                           {"END_STAGE", "END_CHAMP_RALLY", "END_CHAMP"}}));
    const BaseChampionshipMacroController::AchievementData& a = mode.GetAchievementData();
    // The record has four player entries even with one player, and those of the absent players
    // stay empty. The count is asserted first because the entries are indexed next.
    ASSERT_EQ(a.m_CompletedRalliesByPlayer.Count(), 4u);
    const auto& completed = a.m_CompletedRalliesByPlayer[0].m_CompletedRallies;
    // The same rally run twice gives two entries: completed rallies are listed per run and not
    // merged by their id.
    ASSERT_EQ(completed.Count(), 2u);
    EXPECT_EQ(completed[0].RallyID, kChampSampleRally);
    EXPECT_EQ(completed[1].RallyID, kChampSampleRally);
    EXPECT_EQ(a.m_CompletedRalliesByPlayer[1].m_CompletedRallies.Count(), 0u);
    EXPECT_FALSE(a.m_bIsOfficialCalendar) << "two rallies where the official calendar has one";
    EXPECT_EQ(mode.GetFinishedEventCount(), 2) << "the player finished both rallies";
    // The player won the first rally's stages, the computer drivers the second's: the
    // standings are led by one of them, so no player leads.
    const GameData::EventResult& standings = mode.GetConfig().GetResults();
    ASSERT_GT(standings.GetCount(), 0u);
    // The expected count of leading players is taken from whoever holds the first row of the
    // standings, which ties the record to the standings themselves.
    const bool playerLeads = standings.GetResult(0)->GetParticipant() == Player(0);
    EXPECT_EQ(a.m_uiLeadingPlayerCount, playerLeads ? 1u : 0u);
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    EXPECT_NE(registry->Find(BaseChampionshipMacroController::kAchievementName), nullptr);
    Release(mode);
}

TEST_F(ChampGame, OnlyTheOfficialRalliesInOrderWithTheOfficialCategoryMakeTheOfficialCalendar)
{
    struct Case {
        int32_t rallies;
        const char* category;
        // Each refused case departs from the accepted one in a single respect, the second in the
        // number of rallies and the third in the category, so either is shown to be enough to lose
        // the official status.
        bool official;
    } cases[] = {{1, "QEL", true}, {2, "QEL", false}, {1, "QEL2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rallies << " " << c.category);
        ModeFlow flow;
        SinglePlayerChampionshipMacroController mode;
        Choose(mode, flow, 1, c.rallies, 1);
        // Set after Choose, which has by then given the config its choices.
        mode.GetConfig().GetPlayerChoice().m_oTeamCategoryKey = ZUN::CObjectId(c.category);
        EXPECT_EQ(mode.IsOfficialCalendar(), c.official);
        Release(mode);
    }
    // The record takes it when the rally ends.
    ModeFlow flow;
    SinglePlayerChampionshipMacroController mode;
    Choose(mode, flow, 1, 1, 1);
    FSMLabel out;
    mode.OnEvent(FSMLabel("START_GAME"), out);
    mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out);
    DriveStage(mode, 1, {0});
    // One rally of one stage, so this single exit ends the stage, the rally and the championship.
    // The record is read without sending OnLabel, so it must already be up to date when OnRaceExit
    // returns.
    mode.OnRaceExit(FSMLabel("FromRace"));
    EXPECT_TRUE(mode.GetAchievementData().m_bIsOfficialCalendar);
    EXPECT_EQ(mode.GetAchievementData().m_uiLeadingPlayerCount, 1u) << "the player won the only stage";
    EXPECT_EQ(mode.GetReturnLabel().view(), "GoToEndChamp");
    Release(mode);
}

TEST_F(ChampGame, AForcedExitEndsTheChampionshipAndSavesANewGhostFirst)
{
    for (bool newGhost : {false, true}) {
        SCOPED_TRACE(newGhost);
        ModeFlow flow;
        ChampionshipPartyMacroController mode;
        // Two rallies for two players leave most of the championship unraced at the first exit, so
        // GoToEndChamp can only come from the forced exit and not from having reached the end.
        Choose(mode, flow, 2, 2, 1);
        FSMLabel out;
        mode.OnEvent(FSMLabel("START_GAME"), out);
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        EXPECT_EQ(out.view(), "EXIT_TO_RACE_PCHAMP");
        EXPECT_FALSE(flow.Param("IsLastPlayer"));
        EXPECT_FALSE(flow.Param("AreAllOthersRetired"));
        EXPECT_FALSE(flow.Param("AreAllRetired"));
        if (newGhost) {
            CAbsVehicleResults run;
            run.fRaceTime = 95.0f;
            run.bFinish = true;
            GameData::PhantomDataSlots::RunDescription about;
            about.track = kPointToPoint;
            // Stored after the race has started and before its exit, as a run just driven would
            // be. This is what puts the Save_Phantom_ step in front of GoToEndChamp; the bytes are
            // mere filler.
            ASSERT_TRUE(mode.GetGhostSlots().StoreRun(0, run, about, std::vector<uint8_t>(16, 1), false));
        }
        mode.OnRaceExit(FSMLabel("FromRace_Forced"));
        EXPECT_EQ(mode.GetReturnLabel().view(), newGhost ? "Save_Phantom_GoToEndChamp" : "GoToEndChamp");
        EXPECT_EQ(sampleflows::Unnamed("PartyChampionshipGameModeConf", {std::string(mode.GetReturnLabel().view())}),
                  Steps{});
        // Breaking off reports nothing, not even END_STAGE, since no stage was completed.
        EXPECT_TRUE(mode.GetReportedEvents().empty());
        Release(mode);
    }
}

// A party championship's players take their turns on each stage: the race's pages (menu,
// set-up, standings) learn whose turn it is from the player choices.
TEST_F(ChampGame, APartysTurnsAreTheCurrentSlotOfThePlayerChoices)
{
    ModeFlow flow;
    ChampionshipPartyMacroController mode;
    // One rally of two stages for two players makes four races. The stage index stays put for both
    // turns, while the slot runs 0, 1 and starts again at 0 on the second stage.
    Choose(mode, flow, 2, 1, 2);
    FSMLabel out;
    mode.OnEvent(FSMLabel("START_GAME"), out);
    for (int32_t stage = 0; stage < 2; ++stage) {
        for (int32_t turn = 0; turn < 2; ++turn) {
            SCOPED_TRACE(::testing::Message() << "stage " << stage << " turn " << turn);
            ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
            EXPECT_EQ(mode.GetConfig().GetCurrentStageIndex(), stage);
            EXPECT_EQ(mode.GetModule<IPlayerChoices>()->GetCurrentSlot(), turn);
            EXPECT_EQ(flow.Param("IsLastPlayer"), turn == 1);
            // Times go to all four drivers already on the first turn, yet the stage must still
            // wait for the second player: it ends when the turns are used up, not when the times
            // are filled in.
            DriveStage(mode, 2);
            mode.OnRaceExit(FSMLabel("FromRace"));
            mode.OnLabel(FSMLabel("FromRace"));
        }
    }
    EXPECT_EQ(mode.GetReturnLabel().view(), "GoToEndChamp");
    Release(mode);
}

TEST_F(ChampGame, EachStageOfEachRallyIsRacedWithThePlayersRaceOptionsFromTheMainMenusPackage)
{
    for (int32_t players : {1, 2}) {
        SCOPED_TRACE(players);
        // Declared before the mode, which is given a pointer to its package, so that it is
        // destroyed after the mode.
        modetest::MainMenuPackage menu;
        std::unique_ptr<BaseChampionshipMacroController> mode;
        if (players == 1) mode = std::make_unique<SinglePlayerChampionshipMacroController>(&menu.package);
        else mode = std::make_unique<ChampionshipPartyMacroController>(&menu.package);
        // The menus' choices only: the options are the package's.
        SetPlayers(players);
        GameData::BaseChampionshipConfig& config = mode->GetConfig();
        config.GetPlayerChoice() = choice;
        config.GetChampConfig().ClearRallies();
        for (int32_t r = 0; r < 2; ++r) {
            GameData::ChampionshipContainer::RallyItem rally;
            rally.Rally = kChampSampleRally;
            rally.AddStage(kPointToPoint);
            ASSERT_TRUE(config.GetChampConfig().AddRally(rally));
        }
        ModeFlow flow;
        Connect(*mode, flow);
        FSMLabel out;
        mode->OnEvent(FSMLabel("START_GAME"), out);
        for (int32_t rally = 0; rally < 2; ++rally) {
            SCOPED_TRACE(rally);
            ASSERT_TRUE(mode->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
            ASSERT_EQ(config.GetCurrentRallyIndex(), rally);
            auto* container = static_cast<GameData::BaseStageContainer*>(
                config.GetRootContainer()->FindInChain(GameData::kBaseStageContainerType));
            ASSERT_NE(container, nullptr);
            // The options are checked in both places that carry them, the event handed to the race
            // and the settings in the stage's container, once per stage on the first player's
            // turn.
            modetest::ExpectThePlayersRaceOptions(menu, config.GetRaceEvent(), container->GetRaceSettings());
            for (int32_t turn = 0; turn < players; ++turn) {
                // The first turn's race was already started above for the checks, so only later
                // turns send the event. Sending it again on turn 0 would start one race too many.
                if (turn > 0) ASSERT_TRUE(mode->OnEvent(FSMLabel("EXIT_TO_RACE"), out));
                DriveStage(*mode, players);
                mode->OnRaceExit(FSMLabel("FromRace"));
                mode->OnLabel(FSMLabel("FromRace"));
            }
        }
        Release(*mode);
    }
}

// Of the main menu's package the championship takes the options only: its choices start
// afresh (the official category, the roster's first driver) whatever the player's last
// choices were, and the choices made on its pages are not written into them.
TEST_F(ChampGame, AChampionshipStartsFromFreshChoicesAndLeavesThePlayersLastOnesAsTheyWere)
{
    for (int32_t players : {1, 2}) {
        SCOPED_TRACE(players);
        modetest::MainMenuPackage menu;
        GameData::PlayerChoice& last = menu.SetLastChoices();
        // A copy by value, while `last` refers to the choices inside the menu's package. Any write
        // that reached the package would show up as a difference between the two.
        const GameData::PlayerChoice before = last;
        std::unique_ptr<BaseChampionshipMacroController> mode;
        if (players == 1) mode = std::make_unique<SinglePlayerChampionshipMacroController>(&menu.package);
        else mode = std::make_unique<ChampionshipPartyMacroController>(&menu.package);
        // A reference to the mode's own choices, so the later checks see what the setters below
        // have changed.
        const GameData::PlayerChoice& own = mode->GetConfig().GetPlayerChoice();
        EXPECT_TRUE(own.m_oRallyKey.IsEmpty());
        EXPECT_EQ(own.m_oTeamCategoryKey, ZUN::CObjectId("QEL"));
        EXPECT_EQ(own.m_aoPilotKey[0], kAubert);
        IPlayerChoices* choices = mode->GetModule<IPlayerChoices>();
        ASSERT_NE(choices, nullptr);
        // The choices are made through the mode's module, with values other than the fresh ones:
        // kVirta for kAubert, SQEL for QEL.
        ASSERT_TRUE(choices->SetPilot(0, kVirta));
        ASSERT_TRUE(choices->SetRally(kChampSampleRally));
        choices->SetTeamCategory(ZUN::CObjectId("SQEL"));
        // Shows that the setters took effect. Without it the comparisons below would also hold if
        // they had done nothing.
        EXPECT_EQ(own.m_oRallyKey, kChampSampleRally);
        EXPECT_EQ(last.m_oRallyKey, before.m_oRallyKey);
        EXPECT_EQ(last.m_oTeamCategoryKey, before.m_oTeamCategoryKey);
        for (int32_t slot = 0; slot < GameData::PlayerChoice::kPlayerSlots; ++slot)
            EXPECT_EQ(last.m_aoPilotKey[slot], before.m_aoPilotKey[slot]) << slot;
    }
}

// The lone player's championship races each stage against its stored ghost, as the rally does.
TEST_F(ChampGame, ALonePlayerRacesTheStagesStoredGhost)
{
    ModeFlow flow;
    SinglePlayerChampionshipMacroController mode;
    Choose(mode, flow, 1, 1, 2);
    StageGhost& ghost = mode.GetStageGhost();
    // The mode hands out the stage ghost's own modules, as the equal addresses show, so the race
    // and `ghost` work on the same state.
    EXPECT_EQ(mode.GetModule<IPhantomModule>(), &ghost.GetModule());
    EXPECT_EQ(mode.GetModule<IGameModeRaceBehaviourModule>(), &ghost.GetRaceBehaviours());
    EXPECT_EQ(mode.GetPhantomSaveHelper().GetGhostSlot(0), &mode.GetGhostSlots());
    FSMLabel out;
    mode.OnEvent(FSMLabel("START_GAME"), out);
    ASSERT_EQ(mode.GetCurrentStageTrack(), kPointToPoint);
    GameData::PhantomDataSlots::Header run;
    run.VehicleResults.fRaceTime = 90.0f;
    run.m_bUsed = true;
    // The ghost is stored for the first stage's track, which the assertion above has confirmed to
    // be the current one.
    run.TrackHash = kPointToPoint;
    ASSERT_TRUE(mode.GetGhostSlots().StoreLoaded(0, run, {7}));
    ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
    EXPECT_EQ(ghost.GetModule().FirstVisibleSlot(), 0u);
    DriveStage(mode, 1);
    mode.OnRaceExit(FSMLabel("FromRace"));
    // The ghost is hidden at the exit even though a second stage is still to come: its visibility
    // goes with the race, not with the championship.
    EXPECT_EQ(ghost.GetModule().FirstVisibleSlot(), IPhantomModule::kNoSlot) << "the stage is over";
    Release(mode);
}

// The rallies finished are counted from the first up to the first the player did not finish:
// a retirement in the second rally leaves one, though he finishes the third.
TEST_F(ChampGame, TheFinishedRalliesAreCountedUpToTheFirstOneThePlayerDidNotFinish)
{
    ModeFlow flow;
    SinglePlayerChampionshipMacroController mode;
    // One stage per rally, so each exit finishes a rally and the loop index is the rally index.
    Choose(mode, flow, 1, 3, 1);
    FSMLabel out;
    EXPECT_FALSE(mode.OnEvent(FSMLabel("START_GAME"), out));
    for (int32_t rally = 0; rally < 3; ++rally) {
        SCOPED_TRACE(rally);
        ASSERT_TRUE(mode.OnEvent(FSMLabel("EXIT_TO_RACE"), out));
        ASSERT_EQ(mode.GetConfig().GetCurrentRallyIndex(), rally);
        auto* stage = static_cast<GameData::BaseStageContainer*>(
            mode.GetConfig().GetRootContainer()->FindInChain(GameData::kBaseStageContainerType));
        ASSERT_NE(stage, nullptr);
        // A time of 0: the player did not finish the second rally's stage.
        SetStageTimes(*stage->GetResults(), 1, {rally == 1 ? 0.0f : 100.0f, 91.0f, 92.0f, 93.0f});
        mode.OnRaceExit(FSMLabel("FromRace"));
        mode.OnLabel(FSMLabel("FromRace"));
    }
    EXPECT_EQ(mode.GetReturnLabel().view(), "GoToEndChamp");
    EXPECT_FALSE(mode.GetConfig().FinishedRally(1, 0));
    EXPECT_TRUE(mode.GetConfig().FinishedRally(2, 0));
    // The first rally counts, the second stops the count, and the third is left out although
    // FinishedRally holds for it. Adding up the finished rallies would give 2.
    EXPECT_EQ(mode.GetFinishedEventCount(), 1);
    Release(mode);
}
