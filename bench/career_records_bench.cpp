// The career's stage statistics are stepped every race frame: four hidden objectives of
// eight statistics each in under 2 us, without allocating. A new season draws the staff and
// mechanics pools from their seeds: both from 200 candidates each in under 100 us.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/BenchXml.h"

#include <string>

#include "cmake/TestTempFolder.h"
#include "game/gamedata/career/CareerSeasonPools.h"
#include "game/gamedata/career/CareerStageStats.h"
#include "libs/db/CareerQueries.h"
#include "libs/db/Database.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/Wheel.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// Reads the children of one document's root into a list of the database.
void ReadInto(IDataContentList& list, const std::string& name, const std::string& xml)
{
    const std::string path = QelTest::TempFolder() + name;
    WriteXmlWithImage(path, "<Root>" + xml + "</Root>");
    CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
    // A document that fails to open or load adds nothing to the list and reports nothing here, so
    // the benchmarks must check the counts themselves. Close runs on both paths, even when Open
    // returned null.
    if (doc && GetXmlManager()->LoadDocument(doc, false)) list.ReadPackage(doc->GetRootElement(), DB::DefaultContentId);
    GetXmlManager()->Close(doc);
}

// Builds the database on the first call and hands back the same one afterwards. The library may
// enter a benchmark function several times while it settles on an iteration count, and the static
// keeps the 400 candidates from being written and parsed again each time. Nothing deletes the
// database, so it lives until the process ends.
DB::Database* PoolDatabase()
{
    static DB::Database* db = [] {
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(0);
        DB::Database* d = DB::CreateDatabase("");
        std::string mechanics, staff;
        for (int i = 0; i < 200; ++i) {
            // The remainders spread the skills unevenly over the candidates while reputation
            // climbs by 10 to 1990. Candidate 7, for example, gets reputation 70, research 2,
            // development 1 and ability 0.
            const std::string skills = "<MinimumReputation>" + std::to_string(i * 10) + "</MinimumReputation><Research>" +
                                       std::to_string(i % 5) + "</Research><Development>" + std::to_string(i % 3) +
                                       "</Development><Ability>" + std::to_string(i % 7) + "</Ability>";
            mechanics += "<Mechanic Key=\"MECHANIC_" + std::to_string(i) + "\">" + skills + "</Mechanic>";
            staff += "<StaffMember Key=\"STAFF_" + std::to_string(i) + "\"><MinimumReputation>" +
                     std::to_string(i * 10) + "</MinimumReputation><PR>" + std::to_string(i % 5) + "</PR></StaffMember>";
        }
        ReadInto(d->m_CareerMechanicsList, "bench_mechanics.xml", mechanics);
        ReadInto(d->m_CareerStaffMembersList, "bench_staff.xml", staff);
        // Three rows of six elements give the 18 entries that the benchmark expects in each pool.
        // Candidates 70 and 140 have exactly the starting reputations of the second and third
        // rows.
        const std::string rows = "<GroupSelectionItem StartReputation=\"0\" NumElements=\"6\"/>"
                                 "<GroupSelectionItem StartReputation=\"700\" NumElements=\"6\"/>"
                                 "<GroupSelectionItem StartReputation=\"1400\" NumElements=\"6\"/>";
        ReadInto(d->m_CareerSettings.m_MechanincsSelectionTable, "bench_mechanic_rows.xml", rows);
        ReadInto(d->m_CareerSettings.m_StaffSelectionTable, "bench_staff_rows.xml", rows);
        return d;
    }();
    return db;
}

void BM_SeasonPoolsFromSeeds(benchmark::State& state)
{
    // Only the mechanics are counted here. A staff list that failed to load shows up in the pool
    // sizes checked after the loop.
    if (!PoolDatabase() || DB::GetCareerMechanicCount() != 200) {
        state.SkipWithError("the candidates did not load");
        return;
    }
    ZUN::CGrowableArray<ZUN::CObjectId> mechanics, staff;
    // Reserving before the timed loop keeps the growth of the two lists out of the measurement.
    mechanics.Reserve(GameData::GetSeasonMechanicsPoolSize());
    staff.Reserve(GameData::GetSeasonStaffPoolSize());
    // Every run starts from seed 1 and moves on by one per iteration, so the time averages over
    // many different draws yet the sequence repeats from run to run.
    uint32_t seed = 1;
    for (auto _ : state) {
        GameData::GenerateSeasonMechanics(seed, mechanics);
        GameData::GenerateSeasonStaff(seed, staff);
        benchmark::DoNotOptimize(mechanics.Data());
        ++seed;
    }
    // This sees the lists as the last iteration left them. They hold 18 only if each draw replaces
    // the previous one; appending would give 36 after two iterations.
    if (mechanics.Count() != 18 || staff.Count() != 18) state.SkipWithError("the pools are short");
}
BENCHMARK(BM_SeasonPoolsFromSeeds)->Unit(benchmark::kMicrosecond);

void BM_StageStatsUpdate(benchmark::State& state)
{
    // The root and the options belong to shared state that PoolDatabase also sets, with other
    // options, so they are set again here and do not depend on which benchmark ran first.
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    GameData::CareerStageStats stats;
    DB::CareerHiddenObjective objectives[4];
    for (int i = 0; i < 4; ++i) {
        // All four objectives go through the same file name, so each must be loaded and its
        // document closed before the next pass overwrites it.
        const std::string path = QelTest::TempFolder() + "bench_hidden.xml";
        // The eight attributes are what gives an objective its eight statistics, and the start
        // positions 0, 1000, 2000 and 3000 set the four apart.
        WriteXmlWithImage(path, "<Objectives Key=\"HIDDEN_" + std::to_string(i) +
                                    "\" Context=\"Stage\" DriftTimeSeconds=\"1\" DriftLength=\"1\" "
                                    "HandBrakeTimeSeconds=\"1\" HandBrakeLength=\"1\" JumpHeight=\"1\" JumpLength=\"1\" "
                                    "MaximumSpeed=\"1\" MinimumSpeed=\"1\"><SpecificSplineStartPosition>" +
                                    std::to_string(1000 * i) + "</SpecificSplineStartPosition></Objectives>");
        CXR_XmlDoc* doc = GetXmlManager()->Open(path.c_str(), true);
        if (doc && GetXmlManager()->LoadDocument(doc, false)) objectives[i].LoadFromXml(doc->GetRootElement());
        GetXmlManager()->Close(doc);
        stats.AddHiddenObjective(objectives[i], {}, {}, {}, {}, {});
    }
    // The count is tested first so that GetTracked(0) is reached only when four objectives exist.
    if (stats.GetTrackedCount() != 4 || stats.GetTracked(0)->m_pStats->Count() != 8) {
        state.SkipWithError("the objectives were not tracked");
        return;
    }
    Physics::Vehicle car(4);
    car.m_fSpeed = 25.0f;
    // The limit lies between the two cosines used in the loop, 0.5 and 1.0, so the car keeps
    // crossing it.
    car.m_minCosDriftAngle = 0.9f;
    car.m_sInput.cRearBrake = 128;
    for (int w = 0; w < car.GetWheelCount(); ++w) car.GetWheel(w)->SetOnGround(true);
    float left = 4000.0f;
    int frame = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // Drifts and airborne stretches come and go; the stretches are crossed one by one.
        car.m_cosDriftAngle = (frame & 16) ? 0.5f : 1.0f;
        // Bit 64 puts the wheels down for frames 0 to 63 and lifts them for 64 to 127. Bit 16
        // switches the drift angle faster, so each spell on the ground holds two drifts, at frames
        // 16 to 31 and 48 to 63.
        for (int w = 0; w < car.GetWheelCount(); ++w) car.GetWheel(w)->SetOnGround((frame & 64) == 0);
        // The step roughly agrees with the speed set above: 25 / 60 is about 0.417 a frame.
        car.m_oReference.m_vPos.x += 0.4f;
        stats.Step(1.0f / 60.0f, car, left);
        // The distance falls from 4000 to 0 in 8000 frames, passing a multiple of 1000 every 2000
        // frames. Halves are exact in a float, so zero is hit exactly, stepped once, and then the
        // distance starts over.
        left = left <= 0.0f ? 4000.0f : left - 0.5f;
        ++frame;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_StageStatsUpdate);

} // namespace

BENCHMARK_MAIN();
