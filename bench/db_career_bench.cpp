// The career tables at start: the sample installation's career files, from their binary
// images, read into a database with the token index, the objectives index and the career
// views built over them. Goal: under 20 ms for the whole set. The career pages' view
// queries ("what opens between these two reputations") allocate nothing once the caller's
// output array holds enough room.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "bench/BenchXml.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "libs/db/CareerQueries.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

namespace {

namespace fs = std::filesystem;

// The sample's career files with their images, copied under a folder of this process.
const std::string& CareerFolder()
{
    static std::string folder;
    if (!folder.empty()) return folder;
    const fs::path sample = fs::path(QEL_SOURCE_DIR) / "sample/installation/files/Data/DB/Career";
    const fs::path dir = fs::path(QelTest::TempFolder()) / "db_career_bench";
    fs::create_directories(dir / "Career");
    for (const fs::directory_entry& e : fs::directory_iterator(sample)) {
        if (e.path().extension() != ".xml") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        WriteXmlWithImage((dir / "Career" / e.path().filename()).string(), text.str());
    }
    folder = dir.string() + "/";
    return folder;
}

void BM_CareerSetLoadAndIndex(benchmark::State& state)
{
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(0);
    const std::string& folder = CareerFolder();
    for (auto _ : state) {
        DB::Database* db = MemNew<DB::Database>(folder.c_str());
        db->LoadCareer();
        db->BuildCareerViews();
        db->BuildTokenIndex();
        db->BuildObjectivesIndex();
        // Whatever the sample's career holds: its events loaded, none of its files failed.
        if (!db->GetLoadFailures().Empty() || db->m_CareerEventList.GetItemCount() == 0 ||
            db->m_CareerObjectivesIndex.Count() == 0)
            state.SkipWithError("the sample career set did not load");
        MemDeleteObject(db);
    }
}
BENCHMARK(BM_CareerSetLoadAndIndex)->Unit(benchmark::kMillisecond);

// 0: events by reputation, 1: mechanics above a reputation, 2: office slot quantities.
void BM_CareerViewQuery(benchmark::State& state)
{
    static DB::Database* db = [] {
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(0);
        DB::Database* d = DB::CreateDatabase(CareerFolder().c_str());
        d->LoadCareer();
        d->BuildCareerViews();
        return d;
    }();
    benchmark::DoNotOptimize(db);
    ZUN::CGrowableArray<ZUN::CObjectId> ids;
    ZUN::CGrowableArray<int32_t> quantities;
    ids.Reserve(64);
    quantities.Reserve(64);
    const int kind = int(state.range(0));
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        ids.Clear();
        quantities.Clear();
        size_t n = 0;
        if (kind == 0) n = DB::GetCareerEventsByReputation(ids, -1, 1000);
        else if (kind == 1) n = DB::GetCareerMechanicsAboveReputation(ids, -1);
        else n = DB::GetCareerOfficeSlotQuantitiesByReputation(quantities, -1, 5000);
        if (n == 0) state.SkipWithError("the view is empty");
        benchmark::DoNotOptimize(n);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_CareerViewQuery)->Arg(0)->Arg(1)->Arg(2);

} // namespace
