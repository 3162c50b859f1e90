// A stage's simulated field is drawn when the stage starts and again at each split the
// player reaches alone. Goal: a full field of 21 drivers, looked up among 500 drivers'
// skills (each with 20 favourite tracks, none of them this stage), in under 20 us, without
// allocating.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/gamedata/results/Opponents.h"
#include "libs/db/IdealTimesList.h"
#include "libs/db/PilotSkills.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// Times the draw of one simulated field, from driver ids and ideal sector times to filled slots.
// The fixture writes a small times package to disk, loads it, fills the skills list to its limit
// and hands both to the opponents by address, so they must live as long as the draws go on. The
// benchmark passes a new seed on each iteration and checks afterwards that the first driver got a
// slot.
ZUN::CObjectId DriverId(int32_t i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "DRIVER_%03d", i);
    return ZUN::CObjectId(name);
}

struct SimulationData {
    DB::IdealTimesList times;
    DB::PilotSkillsList skills;
    GameData::Opponents opponents;
    ZUN::CObjectId field[21];

    SimulationData()
    {
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        const std::string path = QelTest::TempFolder() + "opponents_bench_times.xml";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // LoadPackage opens it. Sectors 0 to 4 are the five that Simulate is asked for.
        std::ofstream(path, std::ios::binary)
            << "<?xml version=\"1.0\"?><T><Stage key=\"STAGE_AB\"><C category=\"QEL\"><T sector=\"0\">60</T>"
               "<T sector=\"1\">120</T><T sector=\"2\">180</T><T sector=\"3\">240</T><T sector=\"4\">300</T>"
               "</C></Stage></T>";
        std::remove((QelTest::TempFolder() + "opponents_bench_times.bml").c_str());
        ZUN::TString error;
        if (!times.LoadPackage(path.c_str(), ZUN::CObjectId("DEFAULT_CONTENT"), &error))
            std::fprintf(stderr, "%s\n", error.c_str());
        for (int32_t i = 0; i < DB::PilotSkillsList::kMaxPilots; ++i) {
            auto* driver = MemNew<DB::PilotSkills>();
            driver->PilotId = DriverId(i);
            // Skills cycle from 1 to 7: driver 6 gets 7, driver 7 gets 1 again.
            driver->DefaultSkill = 1.0f + float(i % 7);
            driver->m_fDefaultReliability = 90.0f;
            for (int32_t t = 0; t < DB::PilotSkills::kMaxFavouriteTracks; ++t) {
                auto* track = MemNew<DB::FavouriteTrack>();
                char name[32];
                std::snprintf(name, sizeof(name), "TRACK_%02d", t);
                track->SetTrackName(name);
                driver->m_apFavouriteTrack[driver->NOfFavouriteTracks++] = track;
            }
            skills.m_apPilotSkills[skills.NOfPilots++] = driver;
        }
        // The last drivers of the list: the longest searches.
        for (int32_t i = 0; i < 21; ++i) field[i] = DriverId(DB::PilotSkillsList::kMaxPilots - 1 - i);
        opponents.SetReferenceData(&times, &skills);
        // Neighbouring bands overlap, as each is 0.02 wide but starts only 0.01 above the last:
        // entry 0 is 1.00 to 1.02, entry 20 is 1.20 to 1.22.
        for (int32_t k = 0; k < 21; ++k) opponents.m_aGaps[k] = {1.0f + 0.01f * float(k), 1.02f + 0.01f * float(k)};
    }
};

void BM_SimulateFullField(benchmark::State& state)
{
    // Static because the library may call this function several times with different iteration
    // counts; the files and lists are made once, outside the timed loop.
    static SimulationData data;
    const ZUN::CObjectId stage("STAGE_AB"), category("QEL");
    int32_t seed = 1;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        data.opponents.Simulate(seed++, stage, category, 5, 21, data.field);
        benchmark::DoNotOptimize(data.opponents.GetSlot(0).Times[4]);
    }
    ReportAllocations(state, before);
    if (data.opponents.FindSlot(data.field[0]) < 0) state.SkipWithError("the field was not drawn");
}
BENCHMARK(BM_SimulateFullField)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
