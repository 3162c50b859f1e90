// Special stages on the sample game: hot-seat turns (retired players skipped), the cars
// of each turn, the recording ghost, a load in the middle of a turn, the ranking of a
// stage and a super special stage, and what a reset leaves.
#include "game/gamedata/containers/SingleStageContainer.h"

#include <gtest/gtest.h>

#include "ContainerTestSupport.h"
#include "TestContainers.h"
#include "game/gamedata/containers/PowerStageContainer.h"
#include "game/gamedata/containers/StageRanking.h"
#include "game/gamedata/containers/SuperSingleStageContainer.h"
#include "game/gamedata/results/SectorTime.h"
#include "game/gamedata/results/SingleStageItemResults.h"
#include "game/components/BoxSettings.h"
#include "game/gamedata/playermade/DynamicPreset.h"
#include "libs/db/IdealSettings.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/VehicleCfg.h"

using namespace containerstest;
using GameData::EventContainer;
using GameData::RaceEvent;

namespace {

// The fixture keeps the pool and one descriptor pointer. Tests take a stage, start it, read or
// fill the descriptor through race, and hand the stage back with Release before the pool member is
// destroyed.
class StageGame : public SampleGame {
protected:
    // The sample game is set up first, then the pool gets one container for each of the three
    // stage types. A test that needs a second stage of a type therefore releases the first one
    // before it acquires again.
    void SetUp() override
    {
        SampleGame::SetUp();
        pool.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kPowerStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
    }
    // The cast is unchecked and relies on the type passed to Acquire. Wiring to the sample game
    // and the pool pointer must both be in place before the first StartNextRace, so tests receive
    // the stage ready to start.
    GameData::SingleStageContainer* TakeStage()
    {
        auto* stage = static_cast<GameData::SingleStageContainer*>(pool.Acquire(GameData::kSingleStageContainerType));
        Wire(*stage);
        stage->SetPool(&pool);
        return stage;
    }
    // The car the player drives this turn.
    static const CVehicleCfg* Driving(const RaceEvent& race) { return race.GetHumanVehicle(0); }
    // Tests the driving bit rather than the whole flag word, so a car that carries further flags
    // still counts.
    static size_t CountDriving(const RaceEvent& race)
    {
        size_t n = 0;
        for (const RaceEvent::Car& car : race.vehicles) n += (car.Config->Flags & RaceEvent::kFlagDriving) ? 1 : 0;
        return n;
    }

    GameData::EventPool pool;
    // Null until StartNextRace writes the descriptor's address here. EndRace refills that same
    // descriptor for the next turn, so the pointer is read on without being fetched again.
    RaceEvent* race = nullptr;
};

} // namespace

// One StartNextRace opens the stage. After that each EndRace closes a turn and, while players
// remain, prepares the next one in the same descriptor.
TEST_F(StageGame, ThreePlayersTakeTheirTurnsOnOneDescriptor)
{
    SetPlayers(3);
    GameData::SingleStageContainer* stage = TakeStage();
    ASSERT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
    const ZUN::CObjectId expected[] = {kAubert, kLaine, kMorgan};
    // EndRace gives -1 while another turn follows: after turns 0 and 1 of three. The third call
    // finds no player left and reports the end of the race.
    const int32_t endResults[] = {-1, -1, EventContainer::kRaceEndProcessed};
    for (int32_t turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        // The driver counter is one past the index of the player at the wheel: 1 while player 0
        // drives, 3 while player 2 does.
        EXPECT_EQ(stage->GetCurrentDriver(), turn + 1);
        ASSERT_NE(Driving(*race), nullptr);
        EXPECT_TRUE(Driving(*race)->Pilot.IsEqual(expected[turn]));
        EXPECT_EQ(CountDriving(*race), 1u) << "one player drives, the others' cars wait";
        EXPECT_EQ(race->vehicles.Count(), 3u);
        EXPECT_EQ(stage->GetParticipantFlags(expected[turn]), RaceEvent::kFlagDriving);
        // The index wraps: on turn 2 it is (2 + 1) % 3 = 0, so a player who has already driven
        // must be idle again, just like one who is still waiting.
        EXPECT_EQ(stage->GetParticipantFlags(expected[(turn + 1) % 3]), RaceEvent::kFlagIdle);
        // The count stays at one over the turns while the ghost's pilot changes with the player,
        // so a ghost from the previous turn must not be left beside the new one.
        ASSERT_EQ(race->ghosts.Count(), 1u) << "the ghost that records the run";
        EXPECT_TRUE(race->ghosts[0].Participant.GetId().EqualsName("__Recording_Phantom__"));
        EXPECT_TRUE(race->ghosts[0].Config->Pilot.IsEqual(expected[turn]));
        // An exact comparison: the ghost must not carry the driving flag, although its pilot is
        // the player who drives.
        EXPECT_EQ(race->ghosts[0].Config->Flags, RaceEvent::kFlagIdle | RaceEvent::kFlagGhost);
        EXPECT_EQ(race->ghosts[0].Config->m_wsSecondDisplayText, u" ");
        EXPECT_NE(race->ghosts[0].Config->GetSetupProperties(), nullptr) << "prepared with the car's set-up";
        EXPECT_TRUE(race->m_pRaceSettings->ShowDriverName) << "several players: names shown";
        EXPECT_EQ(stage->EndRace(), endResults[turn]);
        // EndRace has already filled the descriptor, so another start has nothing to do. The last
        // turn is left out because the stage has ended by then.
        if (turn < 2) EXPECT_EQ(stage->StartNextRace(&race), EventContainer::kNoRace) << "the descriptor is ready";
    }
    EXPECT_EQ(stage->GetCurrentState(), GameData::FSM_END);
    EXPECT_TRUE(stage->IsEnded());
    pool.Release(stage);
}

// With player 0 marked before the start, a single StartNextRace must pass his turn, record him as
// retired and prepare player 1's car.
TEST_F(StageGame, ARetiredPlayersTurnIsSkipped)
{
    SetPlayers(2);
    GameData::SingleStageContainer* stage = TakeStage();
    const bool retired[4] = {true, false, false, false};
    stage->SetRetiredPlayers(retired);
    EXPECT_FALSE(stage->AreAllOthersRetired(0));
    // Slots 2 and 3 hold false but have no player in this game of two. The answer is true for
    // player 1 because player 0 is his sole rival, so empty slots must not count as players still
    // running.
    EXPECT_TRUE(stage->AreAllOthersRetired(1));
    ASSERT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
    // The skipped turn still advances the counter: 0 to 1 for player 0, then 1 to 2 for player 1,
    // which equals the number of players and makes this the last turn.
    EXPECT_EQ(stage->GetCurrentDriver(), 2) << "player 0's turn passed";
    ASSERT_NE(Driving(*race), nullptr);
    EXPECT_TRUE(Driving(*race)->Pilot.IsEqual(kLaine));
    EXPECT_TRUE(stage->IsLastEvent());
    EXPECT_TRUE(stage->IsLastPlayer());

    // Player 0 stands in the results already, retired, without times.
    const GameData::ItemResults* item = results.FindResult(Player(0));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsStatic());
    EXPECT_TRUE(static_cast<const GameData::SingleStageItemResults*>(item)->IsRetired());

    // The first EndRace already closes the stage, where two active players would give -1 here.
    EXPECT_EQ(stage->EndRace(), EventContainer::kRaceEndProcessed);
    EXPECT_EQ(stage->GetCurrentState(), GameData::FSM_END);
    pool.Release(stage);
}

TEST_F(StageGame, APlayerWhoRetiresOnTheStageIsMarkedForTheNextTurn)
{
    SetPlayers(2);
    GameData::SingleStageContainer* stage = TakeStage();
    stage->StartNextRace(&race);
    CAbsVehicleResults out;
    out.bFinish = false;
    // The unfinished result has to be in the shared results before EndRace, because that is where
    // EndRace finds out whether the player who just drove has retired.
    results.AddResult(Player(0), kAubert);
    results.SetResult(Player(0), kAubert, out, false);
    // Player 1 still has his turn, so the stage goes on after the retirement.
    EXPECT_EQ(stage->EndRace(), -1);
    EXPECT_TRUE(stage->IsPlayerRetired(0));
    EXPECT_FALSE(stage->IsPlayerRetired(1));
    pool.Release(stage);
}

// After the first EndRace the stage stands in player 1's turn with his cars prepared. This is the
// point at which the load is simulated.
TEST_F(StageGame, ALoadInTheMiddleOfATurnPreparesTheTurnAgain)
{
    SetPlayers(2);
    GameData::SingleStageContainer* stage = TakeStage();
    stage->StartNextRace(&race);
    stage->EndRace();
    ASSERT_EQ(stage->GetCurrentDriver(), 2);
    ASSERT_EQ(stage->GetCurrentState(), GameData::FSM_MAIN);
    // Rebinding hands over the option objects again and undoes the prepared turn: the state goes
    // from FSM_MAIN to FSM_IDLE, the counter from 2 to 1, and the cars are dropped. The next
    // StartNextRace then counts 1 to 2 and builds the same turn anew.
    stage->RebindAfterLoad(&raceOptions, &options);
    EXPECT_EQ(stage->GetCurrentState(), GameData::FSM_IDLE);
    EXPECT_EQ(stage->GetCurrentDriver(), 1) << "stepped back to the interrupted turn";
    EXPECT_TRUE(race->vehicles.Empty());
    EXPECT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
    EXPECT_EQ(stage->GetCurrentDriver(), 2);
    ASSERT_NE(Driving(*race), nullptr);
    EXPECT_TRUE(Driving(*race)->Pilot.IsEqual(kLaine)) << "the same player drives again";
    pool.Release(stage);
}

TEST_F(StageGame, TheStageHandsItsSettingsAndOptionsToTheRace)
{
    // The options are changed before StartNextRace, since that call carries them into the race
    // settings checked below.
    raceOptions.m_iOpponentsLevel = 4;
    raceOptions.m_iRewindEffect = 3;
    raceOptions.m_oDamageMultiplier = ZUN::CObjectId("DAMAGE_LOW");
    // The two flags have opposite senses: kilometres switched on must come out as EnglishUnits
    // false.
    options.SetKMSpeedUnitActive(true);
    GameData::SingleStageContainer* stage = TakeStage();
    stage->SetOldResults(&results);
    ASSERT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
    // A reference to the stage's own settings, not a copy, as the address check confirms. The
    // later call to ApplyDamageSetting is therefore visible through it.
    const CAbsRaceSettings& s = *race->m_pRaceSettings;
    EXPECT_EQ(&s, &stage->GetRaceSettings());
    EXPECT_TRUE(s.Track.IsEqual(kPointToPoint));
    EXPECT_TRUE(s.GameMode.EqualsName("SingleStage"));
    EXPECT_EQ(s.DifficultyLevel, 4);
    EXPECT_EQ(s.NumRewind, 3);
    EXPECT_FALSE(s.ShowDriverName) << "one player";
    EXPECT_FALSE(s.EnglishUnits) << "metric options";
    // One damage option sets four separate factors. The graphical and wreck values differ from the
    // other two, so a factor copied into the wrong field shows up.
    EXPECT_FLOAT_EQ(s.DamageMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(s.GraphicalDamageMultiplier, 0.75f);
    EXPECT_FLOAT_EQ(s.DamageImpulseMultiplier, 0.5f);
    EXPECT_FLOAT_EQ(s.m_fWreckDamageMultiplier, 0.25f);
    EXPECT_EQ(race->m_pPreviousResults, &results);
    EXPECT_TRUE(race->m_bFlag);
    // Every roster driver without a player's car takes part, simulated.
    EXPECT_EQ(race->drivers.Count(), 4u);

    // An unknown key must write the neutral factor 1.0 over the values left by DAMAGE_LOW. Leaving
    // the settings untouched would keep 0.5 and 0.25 and fail here.
    raceOptions.m_oDamageMultiplier = ZUN::CObjectId("DAMAGE_UNKNOWN");
    GameData::RaceEventContainer::ApplyDamageSetting(stage->GetRaceSettings(), raceOptions.m_oDamageMultiplier);
    EXPECT_FLOAT_EQ(s.DamageMultiplier, 1.0f) << "a setting the database does not know";
    EXPECT_FLOAT_EQ(s.m_fWreckDamageMultiplier, 1.0f);
    pool.Release(stage);
}

// The stage is filled in as many ways as possible before Reset, so that each check afterwards sees
// a value change and not one that was empty from the start.
TEST_F(StageGame, AResetFreesEveryCarAndClearsTheDescriptor)
{
    GameData::SingleStageContainer* stage = TakeStage();
    const bool retired[4] = {false, true, true, false};
    stage->SetRetiredPlayers(retired);
    stage->SetOldResults(&results);
    stage->SetRandomSeed(77);
    stage->StartNextRace(&race);
    race->PrepareRaceResults();
    // These assertions guard the emptiness checks below, which would prove nothing if the lists
    // had never been filled.
    ASSERT_FALSE(race->vehicles.Empty());
    ASSERT_FALSE(race->ghosts.Empty());
    ASSERT_EQ(race->simulatedCars.Count(), 3u);
    EXPECT_EQ(race->m_iSeed, 77);
    EXPECT_TRUE(stage->Reset());
    EXPECT_TRUE(race->vehicles.Empty());
    EXPECT_TRUE(race->ghosts.Empty());
    EXPECT_TRUE(race->simulatedCars.Empty());
    EXPECT_TRUE(race->drivers.Empty());
    // A seed of -1 marks the descriptor as having none. The descriptor stays readable through race
    // here, as the stage has been reset but not yet released.
    EXPECT_EQ(race->m_iSeed, -1);
    EXPECT_EQ(race->m_pResults, nullptr);
    EXPECT_EQ(race->m_pRaceSettings, nullptr);
    EXPECT_EQ(stage->GetCurrentDriver(), 0);
    EXPECT_EQ(stage->GetOldResults(), nullptr);
    // All four slots are checked, though just slots 1 and 2 were set, so Reset must clear the
    // array beyond the number of players.
    for (int32_t i = 0; i < 4; ++i) EXPECT_FALSE(stage->IsPlayerRetired(i)) << i;
    pool.Release(stage);
}

// A parent with one stage as its child checks the links the race follows, from the outermost event
// inwards.
TEST_F(StageGame, TheBehaviourChainRunsFromTheOutermostEventToTheStage)
{
    TestComposite root;
    root.GetHistory().AddPowerStageRow(GameData::kSingleStageContainerType.GetId(), 1);
    root.ChildType = &GameData::kSingleStageContainerType;
    Wire(root);
    root.SetPool(&pool);
    // The composite needs two calls here, and it is the second that must deliver the race. The
    // child stage can be asked for after that.
    root.StartNextRace(&race);
    ASSERT_EQ(root.StartNextRace(&race), EventContainer::kRaceReady);
    EventContainer* stage = root.GetEventInProgress();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->GetParentEvent(), &root);
    // The chain is linked both ways: root, then stage, then null. Starting at the root lets the
    // outer event's behaviour come before the stage's.
    ASSERT_EQ(race->m_pFirstBehaviour, root.GetRaceBehaviour());
    EXPECT_EQ(race->m_pFirstBehaviour->m_pNext, stage->GetRaceBehaviour());
    EXPECT_EQ(stage->GetRaceBehaviour()->m_pPrevious, root.GetRaceBehaviour());
    EXPECT_EQ(stage->GetRaceBehaviour()->m_pNext, nullptr);
    // Under a parent the stage writes into the parent's history slot and not into the fixture's
    // results, so results are looked up there in a composite event.
    EXPECT_EQ(race->m_pResults, &root.GetHistory().GetSlot(0)->GetResults()) << "the stage ranks in its history item";
}

// Needs no fixture, as the ranking works on a result list alone.
TEST(StageRanking, FinishersByTimeThenWrecksThenRetirements)
{
    GameData::RaceResult stage;
    ASSERT_TRUE(stage.CreateSingleStageItems(6));
    // The entries are deliberately unordered. The expected ranking is the two 300 s finishers,
    // SLOW with 310 s, WRECK, and then the two retirements, whose time of 0 must not put them in
    // front.
    struct Entry {
        const char* who;
        float time;
        bool finish, wreck;
    } entries[] = {
        {"RETIRED_A", 0, false, false}, {"SLOW", 310, true, false},  {"WRECK", 320, true, true},
        {"FAST", 300, true, false},     {"RETIRED_B", 0, false, false}, {"ALSO_FAST", 300, true, false},
    };
    for (const Entry& e : entries) {
        CAbsVehicleResults v;
        v.fRaceTime = e.time;
        v.bFinish = e.finish;
        v.bWreck = e.wreck;
        stage.AddResult(ParticipantId(ZUN::CObjectId(e.who)), ZUN::CObjectId(e.who));
        stage.SetResult(ParticipantId(ZUN::CObjectId(e.who)), ZUN::CObjectId(e.who), v, false);
    }
    GameData::RankStageResults(stage);
    const ZUN::CObjectId fast("FAST"), alsoFast("ALSO_FAST");
    // The tie is broken by comparing ids with IsLess, not by entry order, so the expected winner
    // is worked out with the same comparison.
    const ZUN::CObjectId& firstOfTwo = fast.IsLess(alsoFast) ? fast : alsoFast;
    EXPECT_TRUE(stage.GetResult(0)->GetParticipant().GetId().IsEqual(firstOfTwo)) << "equal times by participant order";
    EXPECT_TRUE(stage.GetResult(2)->GetParticipant().GetId().EqualsName("SLOW"));
    EXPECT_TRUE(stage.GetResult(3)->GetParticipant().GetId().EqualsName("WRECK"));
    // Either retired driver is accepted at rank 4, because this check does not depend on how two
    // retirements are ordered.
    EXPECT_TRUE(stage.GetResult(4)->GetParticipant().GetId().EqualsName("RETIRED_A") ||
                stage.GetResult(4)->GetParticipant().GetId().EqualsName("RETIRED_B"));
}

TEST_F(StageGame, ASuperSpecialStagePutsARetiredComputerDriverBeforeRetiredPlayers)
{
    // The computer driver is entered between the two players, so neither of the expected orders
    // can come from leaving the list as it was entered.
    const ParticipantId entries[] = {Player(0), ParticipantId(kMorgan), Player(1)};
    for (bool superSpecial : {false, true}) {
        GameData::RaceResult stage;
        ASSERT_TRUE(stage.CreateSingleStageItems(3));
        for (const ParticipantId& p : entries) {
            stage.AddResult(p, p.GetId());
            // A default result has no finish, so the three entries tie as retirements and their
            // order depends on who is a player and who is a computer driver.
            stage.SetResult(p, p.GetId(), CAbsVehicleResults(), false);
        }
        if (superSpecial) {
            GameData::SuperSpecialStageStandings({}, 0, stage);
            EXPECT_TRUE(stage.GetResult(0)->GetParticipant().IsEqual(ParticipantId(kMorgan)));
        } else {
            GameData::StageStandings({}, 0, stage);
            EXPECT_TRUE(stage.GetResult(0)->GetParticipant().IsEqual(Player(0))) << "human players first";
            EXPECT_TRUE(stage.GetResult(1)->GetParticipant().IsEqual(Player(1)));
            EXPECT_TRUE(stage.GetResult(2)->GetParticipant().IsEqual(ParticipantId(kMorgan)));
        }
    }
}

// The roster's drivers race a super special stage as computer entries under their own
// ids; the players race under their player ids, so a player's driver must not be entered
// a second time as a computer driver, nor an opponent a player meets.
TEST_F(StageGame, ASuperSpecialStageEntersNoPlayersDriverAmongTheComputerDrivers)
{
    struct Case {
        int32_t players;
        bool simulated;
    };
    // The cases cover one driven race with a single player, one with two, and a simulated race in
    // which both listed participants are computer drivers.
    const Case cases[] = {{1, false}, {2, false}, {1, true}};
    // The index is the player's slot: entry i is the driver of player i, and the loops below read
    // as many entries as the case has players.
    const ZUN::CObjectId drivers[] = {kAubert, kLaine, kMorgan, kVirta};
    const DB::Roster* roster = DB::FindRoster(choice.m_oCurrentRosterKey);
    ASSERT_NE(roster, nullptr);
    const size_t rosterDrivers = roster->GetCount(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.players << " player(s), simulated " << c.simulated);
        SetPlayers(c.players);
        choice.m_oTrackKey = kLapTrack;
        // The choice object outlives the pass, so the opponent slots are emptied before the single
        // opponent is entered.
        for (int32_t slot = 0; slot < GameData::PlayerChoice::kPlayerSlots; ++slot) choice.m_aoOpponent[slot] = {};
        choice.m_aoOpponent[0] = kVirta;
        auto* stage =
            static_cast<GameData::SuperSingleStageContainer*>(pool.Acquire(GameData::kSuperSingleStageContainerType));
        ASSERT_NE(stage, nullptr);
        Wire(*stage);
        stage->SetPool(&pool);
        GameData::SuperSingleStageContainer::Config config;
        config.SimulateRace = c.simulated;
        if (c.simulated) {
            config.AddParticipant(ParticipantId(kMorgan), kMorgan);
            config.AddParticipant(ParticipantId(kVirta), kVirta);
        }
        // The stage gets the address of a local object, which stays alive until the stage is
        // released at the end of this pass.
        stage->SetEventConfig(&config);
        stage->StartNextRace(&race);
        ASSERT_NE(race, nullptr);
        size_t computers = 0;
        for (const RaceEvent::Driver& d : race->drivers) {
            for (int32_t i = 0; i < c.players; ++i)
                EXPECT_FALSE(d.Participant.IsEqual(ParticipantId(drivers[i])))
                    << "player " << i << "'s driver is also a computer entry";
            // A computer driver's participant id equals his driver id, while a player's entry
            // carries a player id. This comparison thus counts the computer entries alone: with
            // two players it must give the roster size minus 2.
            computers += d.Participant.GetId().IsEqual(d.DriverId) ? 1 : 0;
        }
        // Every roster driver but the players' once: the opponent among them, entered as the
        // player's opponent in a driven race, as one of the listed pair in a simulated one.
        EXPECT_EQ(computers, rosterDrivers - size_t(c.players));
        // Matching by driver id finds a player's driver under his player id and under his own id
        // alike, so a double entry gives 2. Simulated races are left out because the player does
        // not drive there.
        for (int32_t i = 0; i < c.players && !c.simulated; ++i) {
            size_t entries = 0;
            for (const RaceEvent::Driver& d : race->drivers) entries += d.DriverId.IsEqual(drivers[i]) ? 1 : 0;
            EXPECT_LE(entries, 1u) << "player " << i << " is entered once";
        }
        // The stage goes back before the next pass, which acquires the same type again.
        pool.Release(stage);
    }
}

TEST_F(StageGame, TheRaceEndStoresTheDrivenCarsResultsButNotTheWaitingOnes)
{
    SetPlayers(2);
    GameData::SingleStageContainer* stage = TakeStage();
    stage->StartNextRace(&race);
    race->PrepareRaceResults();
    // The waiting car gets a finish and a time as well, so a store that ignored the driving flag
    // would list player 1 too early.
    for (const RaceEvent::Car& car : race->vehicles) {
        car.Config->Results.bFinish = true;
        car.Config->Results.fRaceTime = 200.0f;
    }
    EXPECT_TRUE(race->StoreAllResults());
    const auto* driving = static_cast<const GameData::SingleStageItemResults*>(results.FindResult(Player(0)));
    ASSERT_NE(driving, nullptr);
    EXPECT_FLOAT_EQ(driving->GetLapResults().GetTotalLapTime(), 200.0f);
    EXPECT_EQ(results.FindResult(Player(1)), nullptr) << "not listed before his turn";

    // The second turn: player 0's car waits now; what it carries is not stored again.
    EXPECT_EQ(stage->EndRace(), -1);
    race->PrepareRaceResults();
    for (const RaceEvent::Car& car : race->vehicles) {
        car.Config->Results.bFinish = true;
        car.Config->Results.fRaceTime = 250.0f;
    }
    EXPECT_TRUE(race->StoreAllResults());
    const auto* second = static_cast<const GameData::SingleStageItemResults*>(results.FindResult(Player(1)));
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->GetLapResults().GetTotalLapTime(), 250.0f);
    // Both cars were given 250 s in the second turn. Player 0's entry keeps 200 s because his car
    // is now the waiting one.
    EXPECT_FLOAT_EQ(driving->GetLapResults().GetTotalLapTime(), 200.0f) << "the first run stays";
    pool.Release(stage);
}

// The race runs on its own copies of the turn's cars: what it writes there is what each turn
// stores, a finish with its time and a retirement alike.
TEST_F(StageGame, EachTurnStoresWhatTheRaceWroteIntoItsOwnCopyOfTheDrivenCar)
{
    SetPlayers(2);
    GameData::SingleStageContainer* stage = TakeStage();
    // raceTime is what the race writes and storedTime is what the results must show. The two
    // differ for a retirement, where 95 s run becomes kNone.
    struct Turn {
        bool finishes;
        float raceTime;
        float storedTime;
    };
    // The second player retires 95 s in: a retirement keeps no time.
    const Turn turns[] = {{true, 187.25f, 187.25f}, {false, 95.0f, GameData::SectorTime::kNone}};
    for (int32_t player = 0; player < 2; ++player) {
        SCOPED_TRACE(player);
        // The first turn is opened by StartNextRace, the second by the EndRace that closes the
        // first, so the turns share the loop body.
        if (player == 0)
            stage->StartNextRace(&race);
        else
            EXPECT_EQ(stage->EndRace(), -1);
        race->PrepareRaceResults();
        // program holds what the descriptor hands out and raced is the copy the race works on.
        // Writing to raced alone leaves the descriptor's cars unchanged until the results are
        // taken back.
        CAbsRaceSettings program, raced;
        ASSERT_TRUE(race->FillRaceSettings(program));
        ASSERT_TRUE(raced.CopyFrom(program)) << "the race is built on a copy of the program's settings";
        ASSERT_EQ(raced.Partecipant.Count(), 1u) << "the waiting player's car is not raced";
        ASSERT_TRUE(raced.Partecipant[0]->ParticipantHash.IsEqual(Player(player)));
        CAbsVehicleResults& run = raced.Partecipant[0]->Results;
        run.bFinish = turns[player].finishes;
        run.bOut = !turns[player].finishes;
        run.fRaceTime = turns[player].raceTime;
        // This step brings the copy's results back to the descriptor's cars. It must come before
        // StoreAllResults, which would otherwise store cars the race never wrote to.
        race->TakeRaceResults(raced);
        EXPECT_TRUE(race->StoreAllResults());
        const auto* stored = static_cast<const GameData::SingleStageItemResults*>(results.FindResult(Player(player)));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->IsRetired(), !turns[player].finishes);
        EXPECT_FLOAT_EQ(stored->GetLapResults().GetTotalLapTime(), turns[player].storedTime);
    }
    const auto* first = static_cast<const GameData::SingleStageItemResults*>(results.FindResult(Player(0)));
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->GetLapResults().GetTotalLapTime(), 187.25f) << "the first turn's finish stays";
    EXPECT_FALSE(first->IsRetired());
    pool.Release(stage);
}

namespace {

// Hot-seat players each drive with the set-up they chose for themselves: every turn's car
// takes its own player's preset, not the first player's.
TEST_F(StageGame, EachHotSeatTurnsCarTakesItsOwnPlayersSetUp)
{
    const DB::IIdealSettings* tarmac = DB::FindIdealSettings(ZUN::CObjectId("SETUP_TARMAC"));
    ASSERT_NE(tarmac, nullptr);
    const ZUN::CObjectId springs("SpringStiffness");
    // Three different values, so a turn that took another player's preset is recognised by its
    // number.
    const int32_t chosen[] = {1, 4, 5};
    SetPlayers(3);
    for (int32_t player = 0; player < 3; ++player) {
        // The preset starts from the tarmac set-up and changes one slider, which is enough to tell
        // the players apart.
        GameData::DynamicPreset preset(*tarmac);
        ASSERT_TRUE(preset.SetSettingValue(springs, chosen[player]));
        // The presets are stored per player slot before the stage starts, because the turn's car
        // takes its set-up from the choice when it is prepared.
        choice.SetPreset(preset, player);
    }
    GameData::SingleStageContainer* stage = TakeStage();
    for (int32_t player = 0; player < 3; ++player) {
        SCOPED_TRACE(player);
        if (player == 0)
            ASSERT_EQ(stage->StartNextRace(&race), EventContainer::kRaceReady);
        else
            EXPECT_EQ(stage->EndRace(), -1);
        // Fresh settings are filled each turn and list just the driving car, so index 0 is the
        // current player's car throughout.
        CAbsRaceSettings settings;
        ASSERT_TRUE(race->FillRaceSettings(settings));
        ASSERT_EQ(settings.Partecipant.Count(), 1u);
        ASSERT_TRUE(settings.Partecipant[0]->ParticipantHash.IsEqual(Player(player)));
        const BoxSettings* setup = settings.Partecipant[0]->GetSetupProperties();
        ASSERT_NE(setup, nullptr);
        // Settings are looked up by the 64-bit value of the name's id.
        const BoxSettings::Setting* slider = setup->FindSetting(springs.Get64());
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->GetValue(), uint32_t(chosen[player]));
    }
    pool.Release(stage);
}

} // namespace
