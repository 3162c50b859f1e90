// When the only player retires in the first stage of a rally, the other six stages are
// simulated at once for the whole field before the next screen. Goal: a rally of 7 stages
// and 21 drivers in under 1 ms.
// While a stage runs, the live standings tree takes the race result every frame and ranks
// the stage, the rally and the championship around it. Goal: an update of a tree of 21
// drivers in under 1 ms, with no allocation once the tree is built.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/SampleGameData.h"

#include <cstdio>
#include <string>

#include "game/components/SettingsPropertiesCatalog.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/PlayerChoice.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/containers/ChampionshipContainer.h"
#include "game/gamedata/containers/EventPool.h"
#include "game/gamedata/containers/RallyContainer.h"
#include "game/gamedata/containers/ResultsTreeNode.h"
#include "game/gamedata/containers/RallyStandings.h"
#include "game/gamedata/history/EventHistory.h"
#include "game/gamedata/history/EventHistoryItem.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/EventResult.h"
#include "game/gamedata/results/Opponents.h"
#include "game/gamedata/results/RaceResult.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// Only the six later stages are produced in the timed loop. The first stage is filled by hand
// once, with the player marked as not finished, and stays as the fixed input of each iteration.
void BM_RallySimulatedAfterFirstStageRetirement(benchmark::State& state)
{
    DB::Database* db = LoadSampleGameData();
    if (!db) {
        state.SkipWithError("the sample game cannot be loaded");
        return;
    }
    GameData::PlayerChoice choice;
    choice.m_oTeamCategoryKey = ZUN::CObjectId("QEL");
    GameData::RaceOptions raceOptions;
    GameData::RallyContainer::Config config;
    // Even indices take TRACK_TEST_UP and odd ones TRACK_TEST_DOWN, so the seven stages are four
    // of the first and three of the second.
    for (int32_t i = 0; i < 7; ++i) config.AddStage(ZUN::CObjectId(i % 2 ? "TRACK_TEST_DOWN" : "TRACK_TEST_UP"));
    GameData::EventHistory history(7);
    history.AddSingleStageRow(GameData::kSingleStageContainerType.GetId(), 7);
    // The seeds are fixed at 1 to 7, one per stage, so the history handed to the simulation is the
    // same on each run of the benchmark.
    for (int32_t i = 0; i < 7; ++i) history.SetHistoryItem(i, GameData::kSingleStageContainerType.GetId())->SetRandomSeed(i + 1);
    GameData::HistoryItems items;
    history.GetHistoryItems(items);
    // This is a reference into the history's own item, so what the loop below writes is what the
    // simulation and the standings later find in items[0].
    GameData::EventResult& first = items[0]->GetResults();
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    for (int32_t d = 0; d < 21; ++d) {
        char name[32];
        std::snprintf(name, sizeof(name), "DRIVER_%02d", d);
        // Driver 0 is the player, identified by player configuration 0 and driving as
        // PILOT_AUBERT. The other twenty are DRIVER_01 to DRIVER_20, and their participant is made
        // from the driver id itself.
        const ZUN::CObjectId driver = d == 0 ? ZUN::CObjectId("PILOT_AUBERT") : ZUN::CObjectId(name);
        const ParticipantId participant = d == 0 ? player : ParticipantId(driver);
        CAbsVehicleResults drive;
        drive.fRaceTime = 300.0f + float(d);
        // Only driver 0 gets false here. He also has the lowest time, 300 against 301 to 320, so
        // it is this flag and not the time that marks the retirement.
        drive.bFinish = d != 0;
        first.AddResult(participant, driver);
        first.SetResult(participant, driver, drive, false);
    }
    GameData::EventResult rally;
    // The rally result is sized for the same 21 drivers as the stage. It is created once, outside
    // the timed loop, and handed to RallyStandings again on each iteration.
    rally.CreateRallyItems(21);
    GameData::PlayerChoiceInformations info;
    info.m_pPlayerChoice = &choice;
    info.m_pRaceOptions = &raceOptions;
    info.m_pEventConfig = &config;
    for (auto _ : state) {
        // Stages 1 to 6 are emptied so that an iteration does not start from the results of the
        // one before. Stage 0 must be left out, because it holds the retirement that the
        // simulation follows on from. The clearing is part of the measured time.
        for (int32_t s = 1; s < 7; ++s) items[s]->GetResults().Clear(false);
        // The bounds 1 and 7 are those of the clearing loop above, and the 6 on the next line is
        // the index of the last of the seven stages.
        GameData::SimulateRallyStages(info, items, 1, 7);
        GameData::RallyStandings(items, 6, rally);
        benchmark::DoNotOptimize(rally.GetResult(0));
    }
    DB::DestroyDatabase();
}
BENCHMARK(BM_RallySimulatedAfterFirstStageRetirement)->Unit(benchmark::kMicrosecond);

// A stage result of 21 drivers, the player first; `shift` changes the times.
void FillField(GameData::EventResult& result, float shift)
{
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    for (int32_t d = 0; d < 21; ++d) {
        char name[32];
        std::snprintf(name, sizeof(name), "DRIVER_%02d", d);
        const ZUN::CObjectId driver = d == 0 ? ZUN::CObjectId("PILOT_AUBERT") : ZUN::CObjectId(name);
        const ParticipantId participant = d == 0 ? player : ParticipantId(driver);
        CAbsVehicleResults drive;
        // Because 7 divides 21, the remainder takes just three values, each shared by seven
        // drivers. With shift 0 the times are 300, 307 and 314; with shift 5 they are 305, 312 and
        // 319. The field therefore holds large groups of equal times.
        drive.fRaceTime = 300.0f + float((d * 7 + int32_t(shift)) % 21);
        drive.bFinish = true;
        result.AddResult(participant, driver);
        result.SetResult(participant, driver, drive, false);
    }
}

// Brings a championship to the second stage of its first rally, with the first stage's results in
// place, builds the tree over it, and then times changes to one driver's live result. The inner
// block bounds the lifetime of the game objects, which are gone before the catalog and the
// database are cleared behind them.
void BM_LiveStandingsUpdate(benchmark::State& state)
{
    DB::Database* db = LoadSampleGameData();
    if (!db) {
        state.SkipWithError("the sample game cannot be loaded");
        return;
    }
    {
        // No roster: the rally and the championship take the stage's field of 21.
        GameData::PlayerChoice choice;
        choice.SetNumPlayers(1);
        choice.m_aoPilotKey[0] = ZUN::CObjectId("PILOT_AUBERT");
        choice.m_oTeamCategoryKey = ZUN::CObjectId("QEL");
        GameData::Options options;
        GameData::RaceOptions raceOptions;
        // The pool gets one container of each of four types up front and is handed to the
        // championship before the first race is started.
        GameData::EventPool pool;
        pool.AddContainers(GameData::kRallyContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSingleStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kPowerStageContainerType.GetId(), 1);
        pool.AddContainers(GameData::kSuperSingleStageContainerType.GetId(), 1);
        GameData::ChampionshipContainer::Config config;
        GameData::ChampionshipContainer::RallyItem rally;
        rally.Rally = ZUN::CObjectId("RALLY_SAMPLE");
        rally.AddStage(ZUN::CObjectId("TRACK_TEST_UP"));
        rally.AddStage(ZUN::CObjectId("TRACK_TEST_DOWN"));
        config.AddRally(rally);
        // The same rally item is added twice, which gives a championship of two rallies with two
        // stages each.
        config.AddRally(rally);
        GameData::EventResult standings;
        standings.CreateChampItems(21);
        GameData::ChampionshipContainer champ;
        // The championship is given addresses of locals. They are declared before it and so
        // destroyed after it, an order to keep when adding another one.
        champ.SetResults(&standings);
        champ.SetPlayerChoice(&choice);
        champ.SetOptions(&options);
        champ.SetRaceOptions(&raceOptions);
        champ.SetPool(&pool);
        champ.SetEventConfig(&config);
        GameData::RaceEvent* race = nullptr;
        champ.StartNextRace(&race);
        champ.StartNextRace(&race);
        champ.StartNextRace(&race);
        // The lookup by rally type is what justifies the static_cast. It can only succeed once the
        // calls above have brought the rally into the chain, hence the null check.
        auto* running = static_cast<GameData::RallyContainer*>(champ.FindInChain(GameData::kRallyContainerType));
        if (!running) {
            state.SkipWithError("the championship did not start its rally");
            return;
        }
        // No stage is driven here: the results go straight into slot 0 of the rally's history,
        // before EndRace closes the stage and StartNextRace moves on to the second one.
        FillField(running->GetHistory().GetSlot(0)->GetResults(), 0.0f);
        champ.EndRace();
        champ.StartNextRace(&race);
        GameData::RaceResult live;
        live.CreateSingleStageItems(21);
        // Shift 5 gives the running stage other times than the finished one, which was filled with
        // shift 0.
        FillField(live, 5.0f);

        GameData::ResultsTreeNode tree;
        tree.Build(&champ);
        const GameData::ResultsTreeNode* rallyLevel = tree.FindLevel(GameData::kRallyContainerType.GetId());
        // Without this check a tree lacking a level, or a rally that did not take over the 21
        // drivers, would still run and report a time for less work.
        if (!rallyLevel || !rallyLevel->GetChild() || rallyLevel->GetResult().GetCount() != 21) {
            state.SkipWithError("the tree does not hold a championship, a rally and a stage of 21");
            return;
        }
        // One update runs before the allocation count is read, so whatever the first update sets
        // up is not charged to the loop.
        tree.UpdateLiveResult(live);
        const uint64_t before = AllocationsSoFar();
        float shift = 0.0f;
        for (auto _ : state) {
            // The player's time moves him through the field.
            shift = shift > 20.0f ? 0.0f : shift + 1.0f;
            CAbsVehicleResults drive;
            // The shift runs from 0 to 21 and wraps, so the time goes from 299.5 to 320.5 against
            // a field at 305, 312 and 319. At shift 6 the player has 305.5 and falls behind the
            // six others at 305. The half second keeps him from tying with anyone.
            drive.fRaceTime = 299.5f + shift;
            drive.bFinish = true;
            // Row 0 is taken to be the player, which relies on the live result keeping its rows in
            // the order FillField added them.
            live.SetResult(live.GetResult(0)->GetParticipant(), ZUN::CObjectId("PILOT_AUBERT"), drive, false);
            tree.UpdateLiveResult(live);
            benchmark::DoNotOptimize(tree.GetPosition(GameData::kRallyContainerType.GetId(), live.GetResult(0)->GetParticipant()));
        }
        // The count is read before Reset, so taking the championship down does not enter the
        // figure.
        ReportAllocations(state, before);
        champ.Reset();
    }
    // The catalog is a shared instance that outlives this function, so it is emptied here for
    // whatever runs next in the process.
    SettingsPropertiesCatalog::GetInstance()->Clear();
    DB::DestroyDatabase();
}
BENCHMARK(BM_LiveStandingsUpdate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
