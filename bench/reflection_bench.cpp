// Loading data and binding menus look members up by name and convert values to and from
// text for every field: these paths run thousands of times per file and must not
// allocate. Each benchmark reports the allocations it made per iteration.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <string>
#include <vector>

#include "libs/genericlib/Metadata.h"

namespace {

struct BenchBase {
    int32_t m_iA = 0;
    float m_fB = 0;
    bool m_bC = false;
    uint64_t m_hD = 0;
    ZUN_METADATA_DECLARE(BenchBase);
};

// A record of the size game data records have: a base and two dozen members.
struct BenchRecord : BenchBase {
    int32_t m_aiValues[20] = {};
    float m_fTime = 0;
    float m_fSpeed = 0;
    ZUN::CObjectId m_oTrack;
    char m_szName[64] = {};
    uint32_t m_uiColor = 0;
    ZUN_METADATA_DECLARE(BenchRecord);
};

ZUN_METADATA_DEFINE(BenchBase, "Bench::BenchBase")
{
    c.Member("A", &BenchBase::m_iA);
    c.Member("B", &BenchBase::m_fB);
    c.Member("C", &BenchBase::m_bC);
    c.Member("D", &BenchBase::m_hD);
}

ZUN_METADATA_DEFINE(BenchRecord, "Bench::BenchRecord")
{
    c.Parent<BenchBase>();
    static const char* const kNames[] = {"V00", "V01", "V02", "V03", "V04", "V05", "V06", "V07", "V08", "V09",
                                         "V10", "V11", "V12", "V13", "V14", "V15", "V16", "V17", "V18", "V19"};
    for (const char* n : kNames) c.Member(n, &BenchRecord::m_aiValues);
    c.Member("BestTime", &BenchRecord::m_fTime).Kind(ZUN::Metadata::kTypeTime);
    c.Member("TopSpeed", &BenchRecord::m_fSpeed).Kind(ZUN::Metadata::kTypeSpeed);
    c.Member("Track", &BenchRecord::m_oTrack);
    c.Member("Name", &BenchRecord::m_szName);
    c.Member("Color", &BenchRecord::m_uiColor).Kind(ZUN::Metadata::kTypeColor);
}


void BM_FindPropertyByName(benchmark::State& state)
{
    ZUN::Metadata::Class* cls = ZUN::Metadata::FindClass("Bench::BenchRecord");
    const char* names[] = {"V00", "V10", "V19", "Name", "Color", "A", "D", "Missing"};
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(cls->FindProperty(names[i]));
        i = (i + 1) % 8;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_FindPropertyByName);

void BM_FindClassByName(benchmark::State& state)
{
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) benchmark::DoNotOptimize(ZUN::Metadata::FindClass("Bench::BenchRecord"));
    ReportAllocations(state, before);
}
BENCHMARK(BM_FindClassByName);

struct TextCase {
    const char* member;
    const char* text;
};
const TextCase kCases[] = {
    {"A", "-12345"}, {"B", "3.25"}, {"C", "True"}, {"D", "0x1234abcd"}, {"BestTime", "1:02:03"},
    {"TopSpeed", "180"}, {"Track", "ValBrumeux_SS1"}, {"Name", "Col de Brumelle"}, {"Color", "255,128,0,255"},
};

void BM_ValueFromText(benchmark::State& state)
{
    ZUN::Metadata::Class* cls = BenchRecord::GetMetaClass();
    std::vector<const ZUN::Metadata::Property*> props;
    for (const TextCase& c : kCases) props.push_back(cls->FindProperty(c.member));
    BenchRecord record;
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(props[i]->SetFromText(&record, 0, kCases[i].text));
        i = (i + 1) % props.size();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ValueFromText);

void BM_ValueToText(benchmark::State& state)
{
    ZUN::Metadata::Class* cls = BenchRecord::GetMetaClass();
    std::vector<const ZUN::Metadata::Property*> props;
    BenchRecord record;
    for (const TextCase& c : kCases) {
        props.push_back(cls->FindProperty(c.member));
        props.back()->SetFromText(&record, 0, c.text);
    }
    char buffer[256];
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(props[i]->ToString(&record, 0, buffer, sizeof(buffer)));
        i = (i + 1) % props.size();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ValueToText);

} // namespace

BENCHMARK_MAIN();
