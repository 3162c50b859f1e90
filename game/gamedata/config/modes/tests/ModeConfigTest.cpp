// The rally and championship modes' configurations on the sample game: what a new one
// holds, what it answers with no stage in progress, the HUD each stage gets, whose turn
// it is in a party, a rally and a championship run stage by stage, and a saved party
// championship read back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/gamedata/config/modes/ChampionshipPartyConfig.h"
#include "game/gamedata/config/modes/RallyPartyConfig.h"
#include "game/gamedata/config/modes/SinglePlayerChampionshipConfig.h"
#include "game/gamedata/config/modes/SinglePlayerRallyConfig.h"
#include "game/gamedata/config/modes/SingleStageConfig.h"
#include "game/gamedata/config/modes/TimeAttackConfig.h"
#include "game/gamedata/containers/CounterSeed.h"
#include "game/gamedata/containers/RaceEvent.h"
#include "game/gamedata/reflection/NamedIds.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/containers/tests/ContainerTestSupport.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/RallyItemResults.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/db/VehicleRecords.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/savesystem/SaveHeaders.h"
#include "platform/engine/Threads.h"

using namespace containerstest;
using GameData::EventContainer;

namespace {

// Takes the mode configurations through whole games on the sample database and checks their
// answers step by step. ModeGame freezes the performance counter, Choose copies the fixture's
// choices into a configuration, and DriveStage takes the place of the driving by writing a result
// for each of four drivers, after which a test calls EndRace. StartEvent or StartChampionship has
// to come before the first StartNextRace of a rally or championship. The save tests load the
// written bytes into new configurations and expect a second save to give the same bytes.
// TimeAttackGame adds a stage set-up and loaded ghosts.
const ZUN::CObjectId kDown("TRACK_TEST_DOWN");

// What the frozen counter reads. Seeds are made from the counter, so a test can work out the same
// seed after the start and compare the two.
int64_t s_modeCounter = 0;
bool FixedModeCounter(int64_t* count)
{
    *count = s_modeCounter;
    return true;
}

class ModeGame : public SampleGame {
protected:
    void SetUp() override
    {
        SampleGame::SetUp();
        // The counter source is global, so TearDown has to take it back; left in place, it would
        // give later tests a clock that stands still.
        ZUN::SetPerformanceCounterSource(&FixedModeCounter);
        s_modeCounter = 987654321;
        choice.m_oRallyKey = ZUN::CObjectId("RALLY_SAMPLE");
    }
    void TearDown() override
    {
        ZUN::SetPerformanceCounterSource(nullptr);
        SampleGame::TearDown();
    }
    // The choices of the fixture with `players` players, given to the mode.
    void Choose(GameData::PlayerChoice& target, int32_t players)
    {
        // SetPlayers changes the fixture's own choices, so it has to come before the copy; the
        // other way round the mode would start with the earlier number of players.
        SetPlayers(players);
        target = choice;
    }
    // Every driver of the stage in progress of the chain gets a time: the players 100 s
    // plus their number (a negative time for those in `retired`), the others from 90 s.
    static void DriveStage(EventContainer* root, int32_t players, std::initializer_list<int32_t> retired = {})
    {
        // The root may be a rally, a championship or a single stage, so the stage is looked up by
        // type along the chain, and that type is what makes the cast valid. Without a stage in
        // progress the pointer is null and the assertion below ends this helper, though not the
        // test that called it.
        auto* stage = static_cast<GameData::BaseStageContainer*>(root->FindInChain(GameData::kBaseStageContainerType));
        ASSERT_NE(stage, nullptr);
        GameData::EventResult& r = *stage->GetResults();
        const ZUN::CObjectId drivers[] = {kAubert, kLaine, kMorgan, kVirta};
        // Four drivers take part whatever the number of players; the first `players` of them are
        // entered under their player ids, the others under their driver ids. In a party this runs
        // once a turn and writes the whole field again, also for players whose turn is still to
        // come.
        for (int32_t i = 0; i < 4; ++i) {
            const bool player = i < players;
            const ParticipantId who = player ? Player(i) : ParticipantId(drivers[i]);
            bool out = false;
            for (int32_t p : retired) out = out || p == i;
            CAbsVehicleResults v;
            // With two players the times are 100 and 101 for them and 92 and 93 for the computer
            // drivers, so a computer driver wins each stage. A player in `retired` gets time 0 and
            // no finish.
            v.fRaceTime = out ? 0.0f : (player ? 100.0f + float(i) : 90.0f + float(i));
            v.bFinish = !out;
            r.AddResult(who, drivers[i]);
            r.SetResult(who, drivers[i], v, false);
        }
    }
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
};

bool AllZero(const uint8_t* bytes, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        if (bytes[i]) return false;
    return true;
}

} // namespace

TEST_F(ModeGame, NewConfigurationsHoldTheirRecordsAndAnswerWithoutAStage)
{
    ASSERT_NE(registry, nullptr);
    {
        // The inner scope matters: the single and party configurations live side by side here, and
        // the checks after it expect their names to be gone from the registry.
        GameData::SinglePlayerRallyConfig single;
        GameData::RallyPartyConfig party;
        struct Case {
            GameData::BaseRallyConfig* config;
            size_t damages;
            uint64_t structId;
            const char* saveName;
            const uint8_t* safeBuffer;
        } cases[] = {{&single, 1, 1, "Save.SinglePlayerRallyConfig", single.GetSafeBuffer()},
                     {&party, 4, 2, "Save.RallyPartyConfig", party.GetSafeBuffer()}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.saveName);
            GameData::BaseRallyConfig& config = *c.config;
            EXPECT_EQ(config.GetVehicleDamages().Count(), c.damages);
            EXPECT_EQ(config.GetStructId(), c.structId);
            EXPECT_EQ(config.GetSavePhantomOption(), GameData::SaveAllPhantom);
            EXPECT_TRUE(AllZero(c.safeBuffer, GameData::SinglePlayerRallyConfig::kSafeBufferSize));
            // The 21 items are made in advance while none is in use yet, which is why the two
            // counts differ.
            EXPECT_EQ(config.GetResults().GetCacheCount(), 21u);
            EXPECT_EQ(config.GetResults().GetCount(), 0u);
            ASSERT_NE(config.GetRootContainer(), nullptr);
            EXPECT_EQ(config.GetRootContainer()->GetResults(), &config.GetResults());
            EXPECT_EQ(config.GetRootContainer()->GetPool(), &config.GetPool());
            // The rally's pool knows four classes; the championship's, checked further down, has
            // five.
            EXPECT_EQ(config.GetPool().GetClassCount(), 4u);
            EXPECT_EQ(config.GetCurrentPlayerIndex(), 0);
            EXPECT_FALSE(config.AllOtherPlayersRetired());
            EXPECT_EQ(config.GetOverprintConfig().m_eHudMode, GameData::OverprintConfig::kSinglePlayer);
            const ZUN::RegistryBinding* saved = registry->Find(c.saveName);
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(saved->pObject, c.config);
        }
        EXPECT_NE(single.GetCurrentVehicleDamages(), nullptr) << "one player always drives";
        EXPECT_EQ(party.GetCurrentVehicleDamages(), nullptr) << "nobody's turn without a stage";
        // Both configurations go by this one published name, so the check asks that something is
        // bound to it and not which of the two.
        EXPECT_NE(registry->Find(GameData::BaseRallyConfig::kPublishedName), nullptr);
    }
    EXPECT_EQ(registry->Find("Save.SinglePlayerRallyConfig"), nullptr);
    EXPECT_EQ(registry->Find("Save.RallyPartyConfig"), nullptr);
    EXPECT_EQ(registry->Find(GameData::BaseRallyConfig::kPublishedName), nullptr);

    {
        GameData::SinglePlayerChampionshipConfig single;
        GameData::ChampionshipPartyConfig party;
        EXPECT_EQ(single.GetVehicleDamages().Count(), 1u);
        EXPECT_EQ(party.GetVehicleDamages().Count(), 4u);
        for (GameData::BaseChampionshipConfig* config : {static_cast<GameData::BaseChampionshipConfig*>(&single),
                                                         static_cast<GameData::BaseChampionshipConfig*>(&party)}) {
            EXPECT_EQ(config->GetSavePhantomOption(), GameData::SaveAllPhantom);
            EXPECT_EQ(config->GetResults().GetCacheCount(), 21u);
            EXPECT_EQ(config->GetPool().GetClassCount(), 5u);
            ASSERT_NE(config->GetRootContainer(), nullptr);
            EXPECT_EQ(config->GetCurrentRally(), nullptr);
            // Index 0 is also the answer during a first stage, so a caller has to ask
            // GetCurrentRally to tell the two cases apart.
            EXPECT_EQ(config->GetCurrentStageIndex(), 0) << "no current rally: answered, not followed";
            EXPECT_FALSE(config->AllPlayersRetired());
            EXPECT_EQ(config->GetStageCount(), 0);
            EXPECT_EQ(config->GetRallyHistory(0), nullptr);
        }
        EXPECT_TRUE(AllZero(single.GetSafeBuffer(), GameData::SinglePlayerChampionshipConfig::kSafeBufferSize));
        EXPECT_TRUE(AllZero(party.GetSafeBuffer(), GameData::ChampionshipPartyConfig::kSafeBufferSize));
        EXPECT_EQ(party.GetCurrentVehicleDamages(), nullptr);
        EXPECT_NE(registry->Find("Save.PartyChampionshipConfig"), nullptr);
        EXPECT_NE(registry->Find("Save.SinglePlayerChampionshipConfig"), nullptr);
    }
    EXPECT_EQ(registry->Find("Save.PartyChampionshipConfig"), nullptr);
    EXPECT_EQ(registry->Find(GameData::BaseChampionshipConfig::kPublishedName), nullptr);
}

TEST_F(ModeGame, EachStageGetsItsHudAndAPartyDrivesInTurns)
{
    struct Case {
        const char* title;
        ZUN::CObjectId track;
        bool party;
    } cases[] = {{"an ordinary stage alone", kPointToPoint, false},
                 {"a super special stage alone", kLapTrack, false},
                 {"an ordinary stage in a party of three", kPointToPoint, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GameData::SinglePlayerRallyConfig single;
        GameData::RallyPartyConfig party;
        // Both configurations are made for each case, but just one of them is used through the
        // common base, so the steps below are the same for one player and for a party.
        GameData::BaseRallyConfig& config = c.party ? static_cast<GameData::BaseRallyConfig&>(party) : single;
        Choose(config.GetPlayerChoice(), c.party ? 3 : 1);
        config.GetRallyConfig().ClearStages();
        // The second stage is there so that the rally does not consist of the tested stage alone;
        // the HUD checks look at stage index 0.
        config.GetRallyConfig().AddStage(c.track);
        config.GetRallyConfig().AddStage(kDown);
        config.SetOptions(&options);
        config.SetRaceOptions(&raceOptions);
        EXPECT_EQ(config.StartEvent(), EventContainer::kNoRace) << "the first step plans the rally";
        // Five laps is what the HUD holds before a stage has filled it. An ordinary stage leaves
        // that number, and a super special stage puts in its track's own lap count.
        EXPECT_EQ(config.GetOverprintConfig().m_iLapCount, 5) << "starting the event leaves the HUD";
        ASSERT_EQ(config.StartNextRace(), EventContainer::kRaceReady);
        EXPECT_NE(config.GetRaceEvent(), nullptr);
        const GameData::OverprintConfig& hud = config.GetOverprintConfig();
        const DB::Track* track = DB::FindTrack(c.track);
        ASSERT_NE(track, nullptr);
        const bool super = DB::IsTrackSuperSpecialStage(c.track);
        EXPECT_EQ(hud.m_bSuperSpecial, super);
        EXPECT_EQ(hud.m_iLapCount, super ? track->m_iLapCount : 5);
        EXPECT_STREQ(hud.m_szMapFile, track->m_szMapFile.c_str());
        EXPECT_EQ(hud.m_uiCurrentStage, 0);
        EXPECT_EQ(hud.m_eHudMode, c.party ? GameData::OverprintConfig::kHotSeat : GameData::OverprintConfig::kSinglePlayer);
        EXPECT_EQ(config.GetCurrentPlayerIndex(), 0);
        EXPECT_EQ(config.GetCurrentVehicleDamages(), &config.GetVehicleDamages()[0]);
        if (!c.party) continue;
        // Each player of the party drives the stage in turn, on his own damage record.
        for (int32_t turn = 1; turn < 3; ++turn) {
            // The loop begins at turn 1 because the checks above covered the first player's turn.
            // Each pass drives and ends the turn before it, then starts the next: pass 1 ends
            // player 0's turn and finds player 1 at the wheel.
            DriveStage(config.GetRootContainer(), 3);
            config.EndRace();
            // Here kNoRace is not a failure: the descriptor made on the first turn serves the
            // whole stage, so the later turns make no new one. The current player index is what
            // shows that the turn has moved on.
            EXPECT_EQ(config.StartNextRace(), EventContainer::kNoRace) << "the stage's descriptor is ready";
            EXPECT_EQ(config.GetCurrentPlayerIndex(), turn);
            EXPECT_EQ(config.GetCurrentVehicleDamages(), &config.GetVehicleDamages()[size_t(turn)]);
            EXPECT_EQ(config.GetOverprintConfig().m_eHudMode, GameData::OverprintConfig::kHotSeat);
        }
    }
}

TEST_F(ModeGame, ARallyCountsItsStageWinsAndKnowsWhenEveryoneRetired)
{
    GameData::RallyPartyConfig config;
    Choose(config.GetPlayerChoice(), 2);
    config.GetRallyConfig().ClearStages();
    for (const ZUN::CObjectId& s : {kPointToPoint, kDown, kPointToPoint}) config.GetRallyConfig().AddStage(s);
    config.StartEvent();
    // The rally is planned by StartEvent alone, so its three stages can be counted before a race
    // has been made.
    EXPECT_EQ(config.GetRootEventCount(), 3u);
    EXPECT_EQ(config.GetStageCount(), 3);
    // Stage 1: everyone finishes, the computer drivers first. Stage 2: player 0 retires.
    for (int32_t turn = 0; turn < 2; ++turn) {
        ASSERT_EQ(config.StartNextRace(), turn == 0 ? EventContainer::kRaceReady : EventContainer::kNoRace);
        EXPECT_FALSE(config.AllOtherPlayersRetired());
        DriveStage(config.GetRootContainer(), 2);
        config.EndRace();
    }
    // One EndRace more than there are turns: each of the two players' turns takes one, and this
    // third call closes the stage, after which StartNextRace makes the race of the next one.
    config.EndRace();
    // The players' 100 and 101 seconds lose to the computer drivers' 92 and 93, so player 0 has no
    // win although he finished.
    EXPECT_EQ(config.CountStageWins(0), 0) << "the computer drivers won";
    EXPECT_GE(config.GetPlayerPosition(0), 0);
    EXPECT_EQ(config.GetPlayerPosition(0), config.GetResults().FindResultIndex(Player(0)));
    ASSERT_EQ(config.StartNextRace(), EventContainer::kRaceReady);
    EXPECT_EQ(config.GetCurrentStageIndex(), 1);
    // Player 0 is written as retired on his own turn. The question whether all the others are out
    // is asked after the next StartNextRace, when player 1 has become the current player and
    // player 0 is the sole other one.
    DriveStage(config.GetRootContainer(), 2, {0});
    config.EndRace();
    config.StartNextRace();
    EXPECT_EQ(config.GetCurrentPlayerIndex(), 1);
    EXPECT_TRUE(config.AllOtherPlayersRetired()) << "player 0 is out";
    DriveStage(config.GetRootContainer(), 2, {0});
    config.EndRace();
    config.EndRace();
    EXPECT_FALSE(config.AllPlayersRetired()) << "player 1 is still in";
    ASSERT_EQ(config.StartNextRace(), EventContainer::kRaceReady);
    // Both players are written as retired on the first turn. Two EndRace calls follow without a
    // turn started for player 1, and the rally then counts everybody as out.
    DriveStage(config.GetRootContainer(), 2, {0, 1});
    config.EndRace();
    config.EndRace();
    EXPECT_TRUE(config.AllPlayersRetired());
}

// The HUD of each race of a rally counts the stage in the rally (the acronym it shows is
// that stage's), for one player and for every turn of a party alike.
TEST_F(ModeGame, EachRaceOfARallyTellsTheHudItsStagesNumberInTheRally)
{
    for (const int32_t players : {1, 2}) {
        SCOPED_TRACE(testing::Message() << players << " players");
        GameData::SinglePlayerRallyConfig single;
        GameData::RallyPartyConfig party;
        GameData::BaseRallyConfig& config = players > 1 ? static_cast<GameData::BaseRallyConfig&>(party) : single;
        Choose(config.GetPlayerChoice(), players);
        config.GetRallyConfig().ClearStages();
        for (const ZUN::CObjectId& s : {kPointToPoint, kDown, kPointToPoint}) config.GetRallyConfig().AddStage(s);
        config.SetOptions(&options);
        config.SetRaceOptions(&raceOptions);
        config.StartEvent();
        // Collects the stage number shown at each turn, so that one comparison at the end covers
        // the whole rally and a number that moves on too early or too late shows its place in the
        // list.
        std::vector<int32_t> told;
        for (int32_t stage = 0; stage < 3; ++stage) {
            // The stage's first turn makes its race; the party's next turns find it ready.
            for (int32_t turn = 0; turn < players; ++turn) {
                ASSERT_EQ(config.StartNextRace(), turn == 0 ? EventContainer::kRaceReady : EventContainer::kNoRace)
                    << "stage " << stage << ", turn " << turn;
                ASSERT_EQ(config.GetCurrentPlayerIndex(), turn);
                // Read between StartNextRace and EndRace, while the turn is in progress, as the
                // HUD would use it.
                told.push_back(config.GetOverprintConfig().m_uiCurrentStage);
                DriveStage(config.GetRootContainer(), players);
                config.EndRace();
            }
            // Closes the stage after its last turn; without this call the next StartNextRace would
            // not yet belong to the following stage.
            config.EndRace();
        }
        // Stage numbers count from 0 and are repeated once for each player: two players on three
        // stages see 0, 0, 1, 1, 2, 2.
        const std::vector<int32_t> stages = players > 1 ? std::vector<int32_t>{0, 0, 1, 1, 2, 2} : std::vector<int32_t>{0, 1, 2};
        EXPECT_EQ(told, stages);
    }
}

TEST_F(ModeGame, AChampionshipRunsRallyByRallyAndKeepsEachRallysHistory)
{
    GameData::SinglePlayerChampionshipConfig config;
    Choose(config.GetPlayerChoice(), 1);
    for (int32_t i = 0; i < 2; ++i) {
        GameData::ChampionshipContainer::RallyItem rally;
        rally.Rally = ZUN::CObjectId("RALLY_SAMPLE");
        // The two rallies share one database rally and differ in their stage, the first going up
        // and the second down. With a single stage each, ending that stage ends the rally.
        rally.AddStage(i ? kDown : kPointToPoint);
        ASSERT_TRUE(config.GetChampConfig().AddRally(rally));
    }
    EXPECT_EQ(config.GetRallyCount(), 2);
    config.StartChampionship();
    EXPECT_EQ(config.GetRootEventCount(), 2u);
    for (int32_t rally = 0; rally < 2; ++rally) {
        SCOPED_TRACE(rally);
        int32_t answer = config.StartNextRace();
        // A StartNextRace may take a planning step of the championship or of the rally and answer
        // something other than kRaceReady, so it is repeated until the race is there. The limit of
        // four further calls makes a championship that never gets there fail the test instead of
        // hanging it.
        for (int32_t step = 0; step < 4 && answer != EventContainer::kRaceReady; ++step) answer = config.StartNextRace();
        ASSERT_EQ(answer, EventContainer::kRaceReady);
        EXPECT_EQ(config.GetCurrentRallyIndex(), rally);
        ASSERT_NE(config.GetCurrentRally(), nullptr);
        EXPECT_EQ(config.GetCurrentStageIndex(), 0);
        EXPECT_EQ(config.GetStageCount(), 1);
        EXPECT_EQ(config.GetOverprintConfig().m_uiCurrentStage, 0);
        DriveStage(config.GetRootContainer(), 1);
        config.EndRace();
        // The first call ends the race, the second closes the stage and with it this one-stage
        // rally, so the history and the finished state can be asked for right after.
        config.EndRace();
        EXPECT_NE(config.GetRallyHistory(rally), nullptr);
        // No new rally has been started yet, so the current history is still that of the rally
        // just driven.
        EXPECT_EQ(config.GetCurrentRallyHistory(), config.GetRallyHistory(rally));
        EXPECT_TRUE(config.FinishedRally(rally, 0));
    }
    // Two rallies were driven, so indices 0 and 1 are valid. An index outside that range answers
    // null or false and is not followed.
    EXPECT_EQ(config.GetRallyHistory(2), nullptr) << "an index at the count is past the history";
    EXPECT_EQ(config.GetRallyHistory(-1), nullptr);
    EXPECT_FALSE(config.FinishedRally(2, 0));
    EXPECT_EQ(config.CountPowerStageWins(0), 0) << "one-stage rallies have no power stage";
}

// What the save target does before it writes a header.
void PrepareHeaderForSave(SaveGame::BaseSaveHeader& header)
{
    // The header arrives as its base type, so the class of the actual object is looked up first;
    // that way the action is sought in the derived header's class and not just in the base.
    const ZUN::Metadata::Class* cls = SaveGame::BaseSaveHeader::GetMetaClass()->ResolveDynamicClass(&header);
    ASSERT_NE(cls, nullptr);
    // InvokeAction has to answer true: a class without the named action would otherwise leave the
    // header unfilled and the test would fail later for a less obvious reason.
    EXPECT_TRUE(cls->InvokeAction(&header, "OnPreSave"));
}

TEST_F(ModeGame, ASavedHeaderIsDatedAndNamesTheRallyGameInProgress)
{
    // The car is not part of the expected values directly; it follows from the roster and the
    // first pilot, and is looked up here so that the header's car can be compared with it.
    const DB::Vehicle* car = DB::GetRosterEntryVehicle(choice.m_oCurrentRosterKey, choice.m_aoPilotKey[0]);
    ASSERT_NE(car, nullptr);
    // The sample rally lists its stages up, super special, down: "down" is at place 2.
    const int32_t downWord = 2 << 16;

    GameData::SinglePlayerRallyConfig single;
    Choose(single.GetPlayerChoice(), 1);
    single.GetRallyConfig().ClearStages();
    // The game leaves out the super special stage, so "down" is its second stage but the database
    // rally's third. That difference is what lets the test tell the two halves of the index apart.
    for (const ZUN::CObjectId& s : {kPointToPoint, kDown}) single.GetRallyConfig().AddStage(s);
    single.StartEvent();
    ASSERT_EQ(single.StartNextRace(), EventContainer::kRaceReady);
    DriveStage(single.GetRootContainer(), 1);
    single.EndRace();
    single.EndRace();
    ASSERT_EQ(single.StartNextRace(), EventContainer::kRaceReady);
    ASSERT_EQ(single.GetCurrentStageIndex(), 1);

    SaveGame::SingleRallySaveHeader header;
    // The first save is made before SetSource, so the header has no configuration to ask: it still
    // gets its date, and the rally stays empty.
    PrepareHeaderForSave(header);
    EXPECT_TRUE(header.WasSaved()) << "a header without a configuration is still dated";
    EXPECT_TRUE(header.m_RallyHash.IsEmpty());
    header.SetSource(&single);
    PrepareHeaderForSave(header);
    EXPECT_EQ(header.m_PilotHash, choice.m_aoPilotKey[0]);
    EXPECT_EQ(header.m_CarHash, car->GetId());
    EXPECT_EQ(header.m_RallyHash, ZUN::CObjectId("RALLY_SAMPLE"));
    // Place 2 in the high half and index 1 in the low half make 131072 + 1 = 131073.
    EXPECT_EQ(header.m_iCurrentEventIndex, downWord | 1) << "the second stage, the rally's third";
    EXPECT_EQ(header.m_iNumEvents, 2);
    ASSERT_GE(single.GetPlayerPosition(0), 0);
    // Positions count from 0 in the configuration and from 1 in the header, so a leader at 0 is
    // stored as 1.
    EXPECT_EQ(header.m_iRallyPosition, single.GetPlayerPosition(0) + 1);

    SaveGame::SingleChampSaveHeader other;
    // FillSaveHeader is called directly with a championship's header; a rally configuration has to
    // recognise that it is not its own kind and write nothing into it.
    single.FillSaveHeader(other);
    EXPECT_TRUE(other.m_RallyHash.IsEmpty()) << "a header of another mode is left as it is";

    GameData::RallyPartyConfig party;
    Choose(party.GetPlayerChoice(), 3);
    party.GetRallyConfig().ClearStages();
    // The order is turned round here: "down" comes first, so the low half is 0 and the expected
    // index is the place alone, 131072.
    for (const ZUN::CObjectId& s : {kDown, kPointToPoint}) party.GetRallyConfig().AddStage(s);
    party.StartEvent();
    ASSERT_EQ(party.StartNextRace(), EventContainer::kRaceReady);
    SaveGame::PartyRallySaveHeader partyHeader;
    partyHeader.SetSource(&party);
    PrepareHeaderForSave(partyHeader);
    EXPECT_TRUE(partyHeader.WasSaved());
    EXPECT_EQ(partyHeader.m_RallyHash, ZUN::CObjectId("RALLY_SAMPLE"));
    EXPECT_EQ(partyHeader.m_PlayerHash, choice.m_aoPilotKey[0]);
    EXPECT_EQ(partyHeader.m_ucNumPlayers, 3);
    EXPECT_EQ(partyHeader.m_iCurrentSStageIndex, downWord);
    EXPECT_EQ(partyHeader.m_iNumEvents, 2);
}

TEST_F(ModeGame, ASavedHeaderIsDatedAndNamesTheChampionshipInProgress)
{
    // Shared by the single and the party championship. It plans two one-stage rallies, up and then
    // down, and goes on until the first race is ready; the last answer is returned for the caller
    // to assert on.
    const auto plan = [](GameData::BaseChampionshipConfig& config) {
        for (int32_t i = 0; i < 2; ++i) {
            GameData::ChampionshipContainer::RallyItem rally;
            rally.Rally = ZUN::CObjectId("RALLY_SAMPLE");
            rally.AddStage(i ? kDown : kPointToPoint);
            config.GetChampConfig().AddRally(rally);
        }
        config.StartChampionship();
        int32_t answer = config.StartNextRace();
        for (int32_t step = 0; step < 4 && answer != EventContainer::kRaceReady; ++step)
            answer = config.StartNextRace();
        return answer;
    };
    GameData::SinglePlayerChampionshipConfig single;
    Choose(single.GetPlayerChoice(), 1);
    ASSERT_EQ(plan(single), EventContainer::kRaceReady);
    DriveStage(single.GetRootContainer(), 1);
    single.EndRace();
    single.EndRace();
    int32_t answer = single.StartNextRace();
    // The first rally is over, so the championship has to step on to the second one before a race
    // can be ready, again within a limited number of calls.
    for (int32_t step = 0; step < 4 && answer != EventContainer::kRaceReady; ++step) answer = single.StartNextRace();
    ASSERT_EQ(answer, EventContainer::kRaceReady);
    ASSERT_EQ(single.GetCurrentRallyIndex(), 1);

    SaveGame::SingleChampSaveHeader header;
    header.SetSource(&single);
    PrepareHeaderForSave(header);
    EXPECT_TRUE(header.WasSaved());
    EXPECT_EQ(header.m_PilotHash, choice.m_aoPilotKey[0]);
    EXPECT_FALSE(header.m_CarHash.IsEmpty());
    EXPECT_EQ(header.m_RallyHash, ZUN::CObjectId("RALLY_SAMPLE"));
    EXPECT_EQ(header.m_iCurrentRallyIndex, 1);
    EXPECT_EQ(header.m_iNumRallies, 2);
    EXPECT_EQ(header.m_iNumStages, 1);
    // The stage has index 0 in its rally and place 2 in the database, so the low half is empty.
    // The rally's own index, 1, is stored in a field apart.
    EXPECT_EQ(header.m_iCurrentSStageIndex, 2 << 16) << "the second rally's only stage is the sample's third";
    EXPECT_EQ(header.m_iChampPosition, single.GetResults().FindResultIndex(Player(0)) + 1);
    EXPECT_GE(header.m_iChampPosition, 1);

    GameData::ChampionshipPartyConfig party;
    // The party is saved during its first rally, unlike the single player above, so the rally
    // index and the stage index are both expected to be 0.
    Choose(party.GetPlayerChoice(), 2);
    ASSERT_EQ(plan(party), EventContainer::kRaceReady);
    SaveGame::PartyChampSaveHeader partyHeader;
    partyHeader.SetSource(&party);
    PrepareHeaderForSave(partyHeader);
    EXPECT_EQ(partyHeader.m_RallyHash, ZUN::CObjectId("RALLY_SAMPLE"));
    EXPECT_EQ(partyHeader.m_FirstPlayer, choice.m_aoPilotKey[0]);
    EXPECT_EQ(partyHeader.m_ucNumPlayers, 2);
    EXPECT_EQ(partyHeader.m_iNumRallies, 2);
    EXPECT_EQ(partyHeader.m_iCurrentRallyIndex, 0);
    EXPECT_EQ(partyHeader.m_iCurrentSStageIndex, 0) << "the first rally's stage is the sample's first";
    EXPECT_EQ(partyHeader.m_iNumStages, 1);
}

TEST_F(ModeGame, ASavedPartyChampionshipReadsBackButForItsHudAndOptions)
{
    GameData::ChampionshipPartyConfig config;
    Choose(config.GetPlayerChoice(), 2);
    GameData::ChampionshipContainer::RallyItem item;
    item.Rally = ZUN::CObjectId("RALLY_SAMPLE");
    item.AddStage(kPointToPoint);
    item.AddStage(kDown);
    ASSERT_TRUE(config.GetChampConfig().AddRally(item));
    config.SetOptions(&options);
    config.SetRaceOptions(&raceOptions);
    // The option and the penalty time are given values that a new configuration does not have, so
    // finding them after the load shows that they were read and not just left at their defaults.
    config.SetSavePhantomOption(GameData::SavePlayer1Phantom);
    config.GetVehicleDamages()[1].m_fPenaltyTime = 12.5f;
    config.StartChampionship();
    int32_t answer = config.StartNextRace();
    for (int32_t step = 0; step < 4 && answer != EventContainer::kRaceReady; ++step) answer = config.StartNextRace();
    ASSERT_EQ(answer, EventContainer::kRaceReady);
    // One player has driven and the second turn has begun when the save is made. A stage half done
    // is the harder case, since the turn has to come back as well as the championship's plan.
    DriveStage(config.GetRootContainer(), 2);
    config.EndRace();
    config.StartNextRace();
    ASSERT_EQ(config.GetCurrentPlayerIndex(), 1);
    ASSERT_EQ(config.GetOverprintConfig().m_eHudMode, GameData::OverprintConfig::kHotSeat);

    TreeStream stream;
    const ZUN::Metadata::Class* cls = GameData::ChampionshipPartyConfig::GetMetaClass();
    const std::vector<uint8_t> bytes = stream.Save({{"Config", cls, &config}});

    GameData::ChampionshipPartyConfig loaded;
    // The load fills a configuration that was made in the ordinary way, so its pool and root
    // already exist and have to be replaced or filled consistently.
    ASSERT_TRUE(stream.Load({{"Config", cls, &loaded}}, bytes));
    EXPECT_EQ(loaded.GetPlayerChoice().GetNumPlayers(), 2);
    EXPECT_EQ(loaded.GetSavePhantomOption(), GameData::SavePlayer1Phantom);
    ASSERT_EQ(loaded.GetVehicleDamages().Count(), 4u);
    EXPECT_FLOAT_EQ(loaded.GetVehicleDamages()[1].m_fPenaltyTime, 12.5f);
    EXPECT_EQ(loaded.GetChampConfig().Count, 1);
    ASSERT_NE(loaded.GetRootContainer(), nullptr);
    // The root has to be an object of the loaded configuration's own pool. A pointer that still
    // led to the saved configuration would seem right here and fail once that one is gone.
    const GameData::EventPool::EventContainerItemList* lent =
        loaded.GetPool().FindList(GameData::kChampionshipContainerType.GetId());
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(loaded.GetRootContainer(), lent->Events[0].Container) << "the root is the loaded pool's own";
    EXPECT_EQ(loaded.GetRootContainer()->GetResults(), &loaded.GetResults());
    EXPECT_EQ(loaded.GetRootContainer()->GetEventConfig(), &loaded.GetChampConfig());
    EXPECT_EQ(loaded.GetCurrentRallyIndex(), 0);
    EXPECT_EQ(loaded.GetCurrentPlayerIndex(), 1) << "the second player's turn";
    EXPECT_EQ(loaded.GetCurrentVehicleDamages(), &loaded.GetVehicleDamages()[1]);
    EXPECT_EQ(loaded.GetOverprintConfig().m_eHudMode, GameData::OverprintConfig::kSinglePlayer) << "the HUD is not saved";
    EXPECT_EQ(loaded.GetRootContainer()->GetOptions(), nullptr) << "the options are the game's";
    // Saving what was loaded has to give the same bytes, which covers the saved members that have
    // no check of their own above.
    EXPECT_EQ(stream.Save({{"Config", cls, &loaded}}), bytes);

    // The mode gives its options, and the loaded game runs on as the first.
    loaded.SetOptions(&options);
    loaded.SetRaceOptions(&raceOptions);
    // Called after both option setters: the root had no options when they were read back, and
    // after this call it holds the ones just given.
    loaded.OnPostLoad();
    EXPECT_EQ(loaded.GetRootContainer()->GetOptions(), &options);
    // The second turn answers kRaceReady here, while a game that was never saved answers kNoRace
    // on a later turn of the same stage.
    EXPECT_EQ(loaded.StartNextRace(), EventContainer::kRaceReady);
    EXPECT_EQ(loaded.GetCurrentPlayerIndex(), 1);
}

namespace {

// A hot-seat ghost of the player in the slot: a finished run with a recording of its own.
void StoreHotSeatGhost(GameData::PhantomDataSlots& slots, int32_t player, float time, const char16_t* name)
{
    CAbsVehicleResults run;
    run.fRaceTime = time;
    GameData::PhantomDataSlots::RunDescription d;
    d.pilotName = name;
    d.driver = kAubert;
    d.track = kPointToPoint;
    // The player's number is added to the time, so ghosts of different slots differ in this field
    // too and a mix-up of slots would show.
    d.calendarTime = 0x0000'0C12'3456'7890ull + uint64_t(player);
    // The length depends on the player: 100 bytes for player 0 and 174 for player 2. A recording
    // read back with another slot's length would therefore be noticed.
    std::vector<uint8_t> recording(size_t(100 + 37 * player));
    // Each byte depends on its position and on the player, cut to 8 bits, so shifted or exchanged
    // data does not match.
    for (size_t i = 0; i < recording.size(); ++i) recording[i] = uint8_t(i * 13 + size_t(player));
    ASSERT_TRUE(slots.StoreRun(player, run, d, recording, false));
}

// Every slot's header, field by field as the game reads it, and its recording.
std::vector<std::vector<uint8_t>> GhostBytes(const GameData::PhantomDataSlots& slots)
{
    std::vector<std::vector<uint8_t>> out;
    for (int32_t i = 0; i < slots.GetSlotCount(); ++i) {
        const GameData::PhantomDataSlots::Slot& s = *slots.GetSlot(i);
        // The whole name array is taken, including what follows the terminator. The members are
        // gathered one by one because a raw copy of the header could include padding, whose bytes
        // may differ between equal headers.
        std::vector<uint8_t> b(reinterpret_cast<const uint8_t*>(s.header.PilotName),
                               reinterpret_cast<const uint8_t*>(s.header.PilotName) + sizeof s.header.PilotName);
        // All six values are widened to 64 bits, so the array has no gaps and its 48 bytes can be
        // compared as they are.
        const uint64_t values[] = {s.header.DriverHash.Get64(), s.header.TrackHash.Get64(), s.header.CalendarTime,
                                   s.header.Checksum, uint64_t(s.header.Version), s.header.m_bUsed ? 1u : 0u};
        b.insert(b.end(), reinterpret_cast<const uint8_t*>(values), reinterpret_cast<const uint8_t*>(values) + sizeof values);
        float time = s.header.VehicleResults.fRaceTime;
        b.insert(b.end(), reinterpret_cast<const uint8_t*>(&time), reinterpret_cast<const uint8_t*>(&time) + sizeof time);
        out.push_back(b);
        // Each slot adds two entries, its header bytes and then its recording, so slot 2 is found
        // at entries 4 and 5.
        out.push_back(s.recording);
    }
    return out;
}

} // namespace

TEST_F(ModeGame, APartySavedWithItsHotSeatGhostsLoadsThemBackByteForByte)
{
    GameData::RallyPartyConfig rally;
    Choose(rally.GetPlayerChoice(), 3);
    rally.GetRallyConfig().AddStage(kPointToPoint);
    rally.StartEvent();
    GameData::ChampionshipPartyConfig champ;
    Choose(champ.GetPlayerChoice(), 3);
    // The object is held as a plain pointer beside the class that describes it. The two have to
    // belong together, since nothing checks the type once it has become void*.
    struct Case {
        const char* mode;
        const ZUN::Metadata::Class* cls;
        void* saved;
        GameData::PhantomDataSlots* ghosts;
    } cases[] = {
        {"party rally", GameData::RallyPartyConfig::GetMetaClass(), &rally, &rally.GetHotSeatPhantoms()},
        {"party championship", GameData::ChampionshipPartyConfig::GetMetaClass(), &champ, &champ.GetHotSeatPhantoms()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        StoreHotSeatGhost(*c.ghosts, 0, 120.5f, u"First Player");
        // Slot 1 is passed over on purpose: an empty slot between two used ones has to come back
        // empty, and the third player's ghost must not move up into it.
        StoreHotSeatGhost(*c.ghosts, 2, 131.0f, u"Third Player");
        TreeStream stream;
        const std::vector<uint8_t> bytes = stream.Save({{"Config", c.cls, c.saved}});

        // Loads one after another land wherever the heap puts each fresh configuration: every
        // one reads the same ghosts back and writes the same bytes.
        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            std::unique_ptr<GameData::BaseRallyConfig> loadedRally;
            std::unique_ptr<GameData::BaseChampionshipConfig> loadedChamp;
            void* loaded = nullptr;
            GameData::PhantomDataSlots* loadedGhosts = nullptr;
            // The address of the saved object tells which mode the case is about, and so which
            // kind of configuration has to be made for the load.
            if (c.saved == &rally) {
                auto* r = new GameData::RallyPartyConfig();
                loadedRally.reset(r);
                // The address is taken from the pointer of the full type, the one the class
                // description fits. A pointer to the base could have another address once it is
                // turned into void*.
                loaded = r;
                loadedGhosts = &r->GetHotSeatPhantoms();
            } else {
                auto* p = new GameData::ChampionshipPartyConfig();
                loadedChamp.reset(p);
                loaded = p;
                loadedGhosts = &p->GetHotSeatPhantoms();
            }
            ASSERT_TRUE(stream.Load({{"Config", c.cls, loaded}}, bytes));
            ASSERT_EQ(loadedGhosts->GetSlotCount(), GameData::RallyPartyConfig::kPlayers);
            EXPECT_TRUE(GhostBytes(*loadedGhosts) == GhostBytes(*c.ghosts));
            EXPECT_TRUE(loadedGhosts->GetSlot(0)->header.m_bUsed);
            EXPECT_FALSE(loadedGhosts->GetSlot(1)->header.m_bUsed) << "the second player drove no ghost";
            EXPECT_EQ(std::u16string(loadedGhosts->GetSlot(2)->header.PilotName), u"Third Player");
            // The slot's whole buffer comes back: the 174 bytes of the path, then zeros.
            EXPECT_EQ(loadedGhosts->GetSlot(2)->recording.size(), size_t(GameData::PhantomDataSlots::kStandardBufferSize));
            // 173 is the last index of the 174 recorded bytes. Its value is 173 * 13 + 2 = 2251,
            // which leaves 203 in 8 bits; index 174 is the first of the zeros.
            EXPECT_EQ(loadedGhosts->GetSlot(2)->recording[173], uint8_t(173 * 13 + 2));
            EXPECT_EQ(loadedGhosts->GetSlot(2)->recording[174], 0);
            EXPECT_EQ(stream.Save({{"Config", c.cls, loaded}}), bytes);
        }
        // A save cut anywhere is refused, and the half-read configuration goes away cleanly.
        std::vector<uint8_t> cutBytes = bytes;
        // The step is a little over a seventeenth of the save: 1700 bytes give steps of 101 and
        // cuts at 0, 101 and so on up to 1616. The added 1 keeps the step above zero for a tiny
        // save, and the full length is never tried because that would load.
        for (size_t len = 0; len < bytes.size(); len += bytes.size() / 17 + 1) {
            SCOPED_TRACE(len);
            // The owners are declared inside the loop, so each half-read configuration is
            // destroyed at the end of its pass and its destructor has to cope with whatever was
            // read.
            std::unique_ptr<GameData::BaseRallyConfig> cutRally;
            std::unique_ptr<GameData::BaseChampionshipConfig> cutChamp;
            void* cut = nullptr;
            if (c.saved == &rally) {
                auto* r = new GameData::RallyPartyConfig();
                cutRally.reset(r);
                cut = r;
            } else {
                auto* p = new GameData::ChampionshipPartyConfig();
                cutChamp.reset(p);
                cut = p;
            }
            SaveSystem::BufferStream read(stream.table, SaveSystem::BufferStream::kModeRead, cutBytes.data(), len);
            read.SerializeObject("Config", c.cls, cut);
            // The failure is asked of the stream itself after the read, so a cut has to be noticed
            // wherever in the tree it falls.
            EXPECT_TRUE(read.HasFailed());
        }
    }
}

TEST_F(ModeGame, ALoadCutShortOrNamingAnotherClassIsRefused)
{
    GameData::SinglePlayerRallyConfig config;
    Choose(config.GetPlayerChoice(), 1);
    config.GetRallyConfig().AddStage(kPointToPoint);
    config.StartEvent();
    ASSERT_EQ(config.StartNextRace(), EventContainer::kRaceReady);
    TreeStream stream;
    const ZUN::Metadata::Class* cls = GameData::SinglePlayerRallyConfig::GetMetaClass();
    std::vector<uint8_t> bytes = stream.Save({{"Config", cls, &config}});
    // Cuts begin at length 0, an empty save, and go on in steps of a little over a thirteenth of
    // the size: 1300 bytes give 0, 101 and so on up to 1212.
    for (size_t len = 0; len < bytes.size(); len += bytes.size() / 13 + 1) {
        SCOPED_TRACE(len);
        GameData::SinglePlayerRallyConfig cut;
        SaveSystem::BufferStream read(stream.table, SaveSystem::BufferStream::kModeRead, bytes.data(), len);
        read.SerializeObject("Config", cls, &cut);
        EXPECT_TRUE(read.HasFailed());
    }
}

namespace {

// A time attack on the sample stage, which is given the tarmac set-up.
class TimeAttackGame : public ModeGame {
protected:
    void SetUp() override
    {
        ModeGame::SetUp();
        // The record in the database itself is changed, not a copy, because StartTimeAttack looks
        // the track up by its key. The cast removes the const of the lookup's answer.
        auto* track = const_cast<DB::Track*>(DB::FindTrack(kPointToPoint));
        ASSERT_NE(track, nullptr);
        // Kept before it is overwritten. The database outlives this change, so TearDown needs the
        // value to put the track back as it was.
        savedPreset = track->m_oIdealPreset;
        track->m_oIdealPreset = ZUN::CObjectId("SETUP_TARMAC");
        Choose(config.GetPlayerChoice(), 1);
        config.SetOptions(&options);
        config.SetRaceOptions(&raceOptions);
    }
    void TearDown() override
    {
        // Put back before the base is torn down, the reverse of the order in SetUp.
        const_cast<DB::Track*>(DB::FindTrack(kPointToPoint))->m_oIdealPreset = savedPreset;
        ModeGame::TearDown();
    }
    // A ghost read from storage into the slot.
    void LoadGhost(int32_t slot, const char16_t* name, bool used = true)
    {
        GameData::PhantomDataSlots::Header header;
        header.m_bUsed = used;
        header.VehicleResults.fRaceTime = 100.0f + float(slot);
        // The driver and car are fixed sample records, so the ghosts of the two slots differ in
        // their name, time and slot alone.
        header.DriverHash = kLaine;
        header.VehicleHash = ZUN::CObjectId("CAR_ARDENA_A1");
        // The name is copied up to its terminator, so it has to fit into PilotName.
        for (size_t i = 0; name[i]; ++i) header.PilotName[i] = name[i];
        ASSERT_TRUE(config.GetPhantomBuffers().StoreLoaded(slot, header, {1, 2, 3}));
    }
    // The loaded ghosts the race descriptor holds, by slot.
    std::vector<int32_t> LoadedGhosts() const
    {
        std::vector<int32_t> slots;
        const GameData::RaceEvent* race = config.GetRaceEvent();
        // After a refused start there is no descriptor, and the answer is an empty list.
        if (!race) return slots;
        // A ghost is recognised by the participant id reserved for its slot, and ghosts with other
        // ids are passed over. The slots are listed in the descriptor's order, so a test expecting
        // {0, 1} also checks that slot 0 was added first.
        for (const auto& ghost : race->ghosts)
            for (int32_t s = 0; s < 4; ++s)
                if (ghost.Participant.GetId().IsEqual(GameData::GhostSlotIds::kLoadedPhantom[s])) slots.push_back(s);
        return slots;
    }

    ZUN::CObjectId savedPreset;
    GameData::TimeAttackConfig config;
};

} // namespace

TEST_F(TimeAttackGame, AStageRallyOrSetUpTheDatabaseDoesNotKnowStartsNothing)
{
    struct Case {
        const char* title;
        const char* track;
        const char* rally;
        const char* reason;
    } cases[] = {{"unknown track", "TRACK_NOWHERE", "RALLY_SAMPLE", "the chosen track"},
                 {"unknown rally", "TRACK_TEST_UP", "RALLY_NOWHERE", "the chosen rally"},
                 {"a track without set-up", "TRACK_TEST_DOWN", "RALLY_SAMPLE", "the track's set-up"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        config.GetPlayerChoice().m_oTrackKey = ZUN::CObjectId(c.track);
        config.GetPlayerChoice().m_oRallyKey = ZUN::CObjectId(c.rally);
        ZUN::TString error;
        EXPECT_EQ(config.StartTimeAttack(&error), EventContainer::kNoRace);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(config.GetRaceEvent(), nullptr);
        // The refusal comes before the container is reset or given anything, so it is still idle.
        EXPECT_EQ(config.GetContainer().GetCurrentState(), GameData::FSM_IDLE) << "nothing started";
    }
}

TEST_F(TimeAttackGame, OnlyTheGhostSlotsHoldingARunAreRacedAgainst)
{
    struct Case {
        const char* title;
        bool slot0, slot1;
        std::vector<int32_t> loaded;
    } cases[] = {{"no ghost", false, false, {}},
                 {"only the online ghost", false, true, {1}},
                 {"both", true, true, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // New slots for each case: a ghost left from the case before would otherwise be raced
        // against again.
        config.GetPhantomBuffers() = GameData::PhantomDataSlots(GameData::TimeAttackConfig::kPhantomSlots);
        // A slot not marked used is not raced against, whatever it holds.
        LoadGhost(0, u"Offline Driver", c.slot0);
        if (c.slot1) LoadGhost(1, u"Online Driver");
        ASSERT_EQ(config.StartTimeAttack(), EventContainer::kRaceReady);
        EXPECT_EQ(LoadedGhosts(), c.loaded);
        EXPECT_TRUE(config.GetPlayerChoice().GetPreset(0)->GetId().EqualsName("SETUP_TARMAC"));
        const GameData::OverprintConfig& hud = config.GetOverprintConfig();
        EXPECT_EQ(hud.m_eHudMode, GameData::TimeAttackConfig::kHudMode);
        EXPECT_EQ(hud.m_iLapCount, 5);
        EXPECT_FALSE(hud.m_bSuperSpecial);
        // The counter stands still, so working out the seed here, after the start, gives the
        // number the configuration used.
        EXPECT_EQ(config.GetContainer().GetRandomSeed(), int32_t(uint32_t(GameData::CounterMicroseconds())))
            << "the same microsecond gives the same seed";
        // Ends the race before the next case starts a time attack on the same configuration.
        config.AdvanceEvent();
    }
}

TEST_F(ModeGame, ASingleStageRunsOnTheContainerItsTrackNeedsAndThePartyTakesTurns)
{
    struct Case {
        const char* title;
        ZUN::CObjectId track;
        int32_t players;
        const ZUN::TypeDescriptor* container;
    } cases[] = {{"an ordinary stage alone", kPointToPoint, 1, &GameData::kSingleStageContainerType},
                 {"an ordinary stage in a party of three", kPointToPoint, 3, &GameData::kSingleStageContainerType},
                 {"a super special stage for two", kLapTrack, 2, &GameData::kSuperSingleStageContainerType}};
    ASSERT_NE(registry, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GameData::SingleStageConfig config;
        EXPECT_EQ(registry->Find(GameData::SingleStageConfig::kPublishedName)->pObject, &config);
        EXPECT_EQ(config.GetRootContainer(), nullptr);
        // Before PrepareStage there is no root container, and the questions asked here have to
        // answer without one.
        EXPECT_EQ(config.GetCurrentPlayerIndex(), 0) << "no stage yet";
        EXPECT_FALSE(config.IsLastPlayer());
        EXPECT_EQ(config.StartNextRace(), EventContainer::kNoRace);
        EXPECT_EQ(config.GetVehicleDamages().Count(), 4u);
        EXPECT_EQ(config.GetPhantomBuffers().GetSlotCount(), 4);

        Choose(config.GetPlayerChoice(), c.players);
        config.GetPlayerChoice().m_oTrackKey = c.track;
        config.SetOptions(&options);
        config.SetRaceOptions(&raceOptions);
        EXPECT_EQ(config.PrepareStage(), c.players);
        ASSERT_NE(config.GetRootContainer(), nullptr);
        // The configuration picks its container by the track: a super special stage needs the kind
        // in which players meet an opponent, while an ordinary stage uses the same kind for one
        // player and for a party.
        EXPECT_TRUE(config.GetRootContainer()->GetTypeDescriptor().IsA(*c.container));
        EXPECT_EQ(config.GetRootContainer()->GetResults(), config.GetResults());
        EXPECT_EQ(config.GetRootContainer()->GetRandomSeed(), int32_t(uint32_t(GameData::CounterMicroseconds())));
        const GameData::OverprintConfig& hud = config.GetOverprintConfig();
        const bool super = c.container == &GameData::kSuperSingleStageContainerType;
        EXPECT_EQ(hud.m_bSuperSpecial, super);
        EXPECT_EQ(hud.m_iLapCount, super ? DB::FindTrack(c.track)->m_iLapCount : 5);
        EXPECT_EQ(hud.m_eHudMode, c.players > 1 ? GameData::OverprintConfig::kHotSeat : GameData::OverprintConfig::kSinglePlayer);
        if (super) {
            // Each player meets a roster driver who is nobody's and nobody else's opponent.
            const ZUN::CObjectId& a = config.GetPlayerChoice().m_aoOpponent[0];
            const ZUN::CObjectId& b = config.GetPlayerChoice().m_aoOpponent[1];
            for (const ZUN::CObjectId* o : {&a, &b}) {
                // Two players take the drivers kAubert and kLaine, which leaves kMorgan and
                // kVirta. With the check that the two opponents differ, each of these has to be
                // drawn once, in either order.
                EXPECT_TRUE(o->IsEqual(kMorgan) || o->IsEqual(kVirta)) << "not a player's driver";
            }
            EXPECT_FALSE(a.IsEqual(b));
            // The super special case ends here, as it is about the container and the opponents;
            // its turns are not driven.
            config.Abort();
            continue;
        }
        for (int32_t turn = 0; turn < c.players; ++turn) {
            SCOPED_TRACE(turn);
            EXPECT_EQ(config.StartNextRace(), turn == 0 ? EventContainer::kRaceReady : EventContainer::kNoRace);
            EXPECT_EQ(config.GetCurrentPlayerIndex(), turn);
            EXPECT_EQ(config.GetCurrentVehicleDamages(), &config.GetVehicleDamages()[size_t(turn)]);
            // With three players the answer is false on turns 0 and 1 and true on turn 2; a player
            // alone is the last one at once.
            EXPECT_EQ(config.IsLastPlayer(), turn == c.players - 1);
            DriveStage(config.GetRootContainer(), c.players);
            config.EndRace();
        }
        // One EndRace for each player is enough to end a single stage, without the further call
        // that closes a stage within a rally.
        EXPECT_TRUE(config.GetRootContainer()->IsEnded());
    }
    EXPECT_EQ(registry->Find(GameData::SingleStageConfig::kPublishedName), nullptr);
}

TEST_F(ModeGame, TheDataAModeNeedsListsEachKnownStagesPackageOnce)
{
    GameData::SinglePlayerRallyConfig rally;
    GameData::SinglePlayerChampionshipConfig champ;
    // The unknown stage is placed last here and in the middle of the championship's list below, so
    // skipping it must not stop the search early.
    for (const ZUN::CObjectId& s : {kPointToPoint, kDown, ZUN::CObjectId("TRACK_NOWHERE")}) rally.GetRallyConfig().AddStage(s);
    GameData::ChampionshipContainer::RallyItem item;
    for (const ZUN::CObjectId& s : {kLapTrack, ZUN::CObjectId("TRACK_NOWHERE"), kPointToPoint}) item.AddStage(s);
    ASSERT_TRUE(champ.GetChampConfig().AddRally(item));
    const ZUN::CObjectId& package = DB::GetTrackPackage(kPointToPoint);
    // Without a package the stages would have nothing to list, and the count of one expected below
    // would mean nothing.
    ASSERT_FALSE(package.IsEqual(ZUN::CObjectId())) << "the sample's stages belong to a package";
    ZUN::CGrowableArray<ZUN::CObjectId> fromRally, fromChamp;
    rally.CollectDataContents(fromRally);
    champ.CollectDataContents(fromChamp);
    for (const auto* out : {&fromRally, &fromChamp}) {
        ASSERT_EQ(out->Count(), 1u) << "the stages share one package, listed once; an unknown stage adds none";
        EXPECT_TRUE((*out)[0].IsEqual(package));
    }
}
