// A rally mode starts each stage and ends it through its configuration: the stage's race
// descriptor prepared, the HUD filled, the field of 21 drivers ranked into the rally's
// standings. Goal: a stage's start and end in under 200 µs, with no allocation once the
// configuration is built (the rally started again after its last stage is not counted):
// the race descriptor keeps the cars of earlier stages and the rally its list of stages.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/SampleGameData.h"

#include <cstdio>
#include <string>

#include "game/components/SettingsPropertiesCatalog.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/RaceOptions.h"
#include "game/gamedata/config/modes/SinglePlayerRallyConfig.h"
#include "game/gamedata/containers/BaseStageContainer.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/db/Database.h"
#include "libs/db/Queries.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

constexpr int32_t kStages = 7;
constexpr int32_t kField = 21;

// The stage in progress gets a whole field: the player and 20 computer drivers.
void DriveField(GameData::BaseRallyConfig& config, const ZUN::CObjectId (&drivers)[kField], int32_t shift)
{
    auto* stage = static_cast<GameData::BaseStageContainer*>(
        config.GetRootContainer()->FindInChain(GameData::kBaseStageContainerType));
    if (!stage) return;
    GameData::EventResult& result = *stage->GetResults();
    const ParticipantId player(DB::GetPlayerConfigByNumber(0));
    for (int32_t d = 0; d < kField; ++d) {
        const ParticipantId participant = d == 0 ? player : ParticipantId(drivers[d]);
        CAbsVehicleResults drive;
        drive.fRaceTime = 300.0f + float((d * 7 + shift) % kField);
        drive.bFinish = true;
        result.AddResult(participant, drivers[d]);
        result.SetResult(participant, drivers[d], drive, false);
    }
}

// A new rally of seven stages on the configuration's own containers.
void StartRally(GameData::SinglePlayerRallyConfig& config)
{
    GameData::RallyContainer* rally = config.GetRootContainer();
    rally->Reset();
    config.GetResults().Clear(false);
    // A reset container forgets what it was given; the configuration gives it again.
    rally->SetResults(&config.GetResults());
    rally->SetPool(&config.GetPool());
    config.StartEvent();
}

void BM_RallyStageStartAndEnd(benchmark::State& state)
{
    DB::Database* db = LoadSampleGameData();
    if (!db) {
        state.SkipWithError("the sample game cannot be loaded");
        return;
    }
    {
        ZUN::CObjectId drivers[kField];
        drivers[0] = ZUN::CObjectId("PILOT_AUBERT");
        for (int32_t d = 1; d < kField; ++d) {
            char name[32];
            std::snprintf(name, sizeof(name), "DRIVER_%02d", d);
            drivers[d] = ZUN::CObjectId(name);
        }
        GameData::Options options;
        GameData::RaceOptions raceOptions;
        GameData::SinglePlayerRallyConfig config;
        GameData::PlayerChoice& choice = config.GetPlayerChoice();
        choice.SetNumPlayers(1);
        choice.m_aoPilotKey[0] = drivers[0];
        choice.m_oTeamCategoryKey = ZUN::CObjectId("QEL");
        choice.m_oCurrentRosterKey = ZUN::CObjectId("ROSTER_QEL");
        choice.m_oRallyKey = ZUN::CObjectId("RALLY_SAMPLE");
        for (int32_t s = 0; s < kStages; ++s) config.GetRallyConfig().AddStage(ZUN::CObjectId(s % 2 ? "TRACK_TEST_DOWN" : "TRACK_TEST_UP"));
        config.SetOptions(&options);
        config.SetRaceOptions(&raceOptions);
        StartRally(config);
        // One rally run through first: every pool and list has its size.
        for (int32_t s = 0; s < kStages; ++s) {
            config.StartNextRace();
            DriveField(config, drivers, s);
            config.EndRace();
        }
        config.EndRace();
        StartRally(config);

        uint64_t allocations = 0;
        int32_t shift = 0;
        for (auto _ : state) {
            const uint64_t before = AllocationsSoFar();
            if (config.StartNextRace() != GameData::EventContainer::kRaceReady) {
                state.SkipWithError("no stage was ready");
                break;
            }
            DriveField(config, drivers, ++shift);
            config.EndRace();
            allocations += AllocationsSoFar() - before;
            if (config.GetRootContainer()->IsLastEvent() || config.GetRootContainer()->GetNextEvent() >= kStages) {
                state.PauseTiming();
                config.EndRace();
                StartRally(config);
                state.ResumeTiming();
            }
        }
        state.counters["allocs/iter"] = benchmark::Counter(double(allocations) / double(state.iterations()));
    }
    SettingsPropertiesCatalog::GetInstance()->Clear();
    DB::DestroyDatabase();
}
BENCHMARK(BM_RallyStageStartAndEnd)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
