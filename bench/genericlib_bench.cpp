// Id look-ups and comparisons sit on every hot path (registry, property tables, texts):
// they must not allocate. Each benchmark reports the allocations it made per iteration.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <string>
#include <vector>

#include "libs/genericlib/HalfFloat.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/PropertiesRegister.h"
#include "libs/genericlib/SortedIdMap.h"

namespace {

std::vector<ZUN::CObjectId> MakeIds(size_t n)
{
    std::vector<ZUN::CObjectId> ids;
    for (size_t i = 0; i < n; ++i) ids.emplace_back(std::string("Menu.Page.") + std::to_string(i));
    return ids;
}


void BM_SortedIdMapFind(benchmark::State& state)
{
    const size_t n = size_t(state.range(0));
    auto ids = MakeIds(n);
    SortedIdMap<int> map;
    for (size_t i = 0; i < n; ++i) map.InsertOrAssign(ids[i], int(i));
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(map.Get(ids[i]));
        // 7 shares no factor with the sizes used, so every id is asked for before one repeats:
        // with 64 ids the index runs 0, 7, on to 63, then 6. A size divisible by 7 would reach
        // only a seventh of them.
        i = (i + 7) % n;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_SortedIdMapFind)->Arg(64)->Arg(1024)->Arg(16384);

void BM_ObjectIdCompare(benchmark::State& state)
{
    auto ids = MakeIds(1024);
    size_t i = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        // The mask wraps the index because 1024 is a power of two: at 1023 the partners are ids 0
        // and 2. The ids compared always come from different names.
        benchmark::DoNotOptimize(ids[i].IsLess(ids[(i + 1) & 1023]));
        benchmark::DoNotOptimize(ids[i].IsEqual(ids[(i + 3) & 1023]));
        i = (i + 1) & 1023;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ObjectIdCompare);

void BM_ObjectIdFromName(benchmark::State& state)
{
    const char* name = "Race.Settings";
    uint64_t before = AllocationsSoFar();
    // The id is built from the text in each iteration, so the result covers its construction as
    // well as the comparison.
    for (auto _ : state) benchmark::DoNotOptimize(ZUN::CObjectId(name).EqualsName("Race.FSM"));
    ReportAllocations(state, before);
}
BENCHMARK(BM_ObjectIdFromName);

} // namespace

namespace {
// A page object with scalar settings, as widgets and views have.
struct ScalarTarget {
    void SetFlag(bool v) { flag = v; }
    void SetCount(int v) { count = v; }
    void SetSize(unsigned int v) { size = v; }
    void SetAlpha(unsigned char v) { alpha = v; }
    void SetSpeed(float v) { speed = v; }
    bool flag = false;
    int count = 0;
    unsigned int size = 0;
    unsigned char alpha = 0;
    float speed = 0.0f;
};
} // namespace

// Applying descriptor properties as a page build does: 118 classes of 20 scalar properties
// each, one setting per iteration (at least 5 million a second; no allocation).
void BM_SetPropertyScalar(benchmark::State& state)
{
    constexpr size_t kClasses = 118, kProperties = 20;
    CPropertiesRegister reg;
    std::vector<ZUN::CObjectId> classes, names;
    for (size_t p = 0; p < kProperties; ++p) names.emplace_back(std::string("Property") + std::to_string(p));
    for (size_t c = 0; c < kClasses; ++c) {
        classes.emplace_back(std::string("View") + std::to_string(c));
        for (size_t p = 0; p < kProperties; ++p) {
            const std::string name = "Property" + std::to_string(p);
            std::unique_ptr<GSetFunctor> setter;
            // The same p % 5 picks the setter here and the text in the timed loop, so the cases
            // and texts must keep the same order. Property7 gives 2, which is SetSize with "300".
            switch (p % 5) {
            case 0: setter = std::make_unique<GSetPropretyFunctor1<ScalarTarget, bool>>(&ScalarTarget::SetFlag); break;
            case 1: setter = std::make_unique<GSetPropretyFunctor1<ScalarTarget, int>>(&ScalarTarget::SetCount); break;
            case 2: setter = std::make_unique<GSetPropretyFunctor1<ScalarTarget, unsigned int>>(&ScalarTarget::SetSize); break;
            case 3: setter = std::make_unique<GSetPropretyFunctor1<ScalarTarget, unsigned char>>(&ScalarTarget::SetAlpha); break;
            default: setter = std::make_unique<GSetPropretyFunctor1<ScalarTarget, float>>(&ScalarTarget::SetSpeed); break;
            }
            reg.RegisterSetter(classes.back(), name.c_str(), std::move(setter), "%NULL_VALUE%");
        }
    }
    const char* texts[5] = {"true", "-42", "300", "200", "0.75"};
    ScalarTarget target;
    size_t c = 0, p = 0, applied = 0;
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        applied += reg.SetProperty(classes[c], &target, names[p], texts[p % 5]) == PropertyOutcome::kApplied;
        // The loop goes through the 20 properties of one class before the next class, and starts
        // again at View0 after 118 * 20 = 2,360 settings.
        if (++p == kProperties) {
            p = 0;
            if (++c == kClasses) c = 0;
        }
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(target);
    state.SetItemsProcessed(int64_t(state.iterations()));
    // A setting that is turned down may cost less than one that is applied, so a single miss marks
    // the run as an error.
    if (applied != size_t(state.iterations())) state.SkipWithError("a setting was not applied");
}
BENCHMARK(BM_SetPropertyScalar);

// The BENCHMARK lines register during static initialisation, before main runs, so the one below
// this line takes part as well.
BENCHMARK_MAIN();

// The race unpacks whole records of halves (phantoms, standings): the conversion must keep
// well above 200 million values a second.
void BM_HalfToFloatAllValues(benchmark::State& state)
{
    uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        float sum = 0.0f;
        // The counter is wider than the value because a uint16_t could never reach 0x10000 and the
        // loop would not end. The sum only keeps the conversions from being optimised away.
        for (uint32_t h = 0; h < 0x10000u; ++h) sum += HalfToFloat(uint16_t(h));
        benchmark::DoNotOptimize(sum);
    }
    // One iteration is 65,536 values, so 200 million a second means about 3,050 iterations. The
    // cast comes before the multiplication, which would overflow a 32-bit int at 32,768
    // iterations.
    state.SetItemsProcessed(int64_t(state.iterations()) * 0x10000);
    ReportAllocations(state, before);
}
BENCHMARK(BM_HalfToFloatAllValues);
