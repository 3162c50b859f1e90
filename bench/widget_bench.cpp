// A menu page's data commits: a data view of 1,000 properties of which a controller changes
// 100 between commits, with 100 observers (half of them on changed properties; the other
// changes climb to the page model). Goal: at least 5 million property visits a second (each
// commit visits every property once to clear its notice flag, and the changed ones once
// more), and no allocation.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "libs/widget/DataRequester.h"
#include "libs/widget/Model.h"
#include "libs/widget/WrappedProperty.h"

namespace {

constexpr int kProperties = 1000;
constexpr int kChangedEvery = 10;  // 100 changed
constexpr int kObservedEvery = 10; // 100 observers: every other changed one, and as many unchanged

class CountingObserver : public IDataRequester {
public:
    uint64_t notices = 0;
    bool OnModelChanged(Widgets::DataView::IModel*) override
    {
        ++notices;
        return false;
    }
};

void BM_CommitChanges(benchmark::State& state)
{
    using Widgets::DataView::IModel;
    using Widgets::DataView::WrappedProperty;
    IModel page;
    std::vector<std::unique_ptr<WrappedProperty<int32_t>>> properties;
    std::vector<std::unique_ptr<CountingObserver>> observers;
    for (int i = 0; i < kProperties; ++i) {
        properties.push_back(std::make_unique<WrappedProperty<int32_t>>());
        page.RegisterProperty("P" + std::to_string(i), properties.back().get());
        const bool observed = i % (2 * kObservedEvery) == 0 || i % (2 * kObservedEvery) == 5;
        if (observed) {
            observers.push_back(std::make_unique<CountingObserver>());
            properties.back()->AddObserver(observers.back().get());
        }
    }
    int32_t value = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        ++value;
        for (int i = 0; i < kProperties; i += kChangedEvery) properties[size_t(i)]->Set(value);
        page.CommitChanges();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    uint64_t notices = 0;
    for (const auto& o : observers) notices += o->notices;
    state.counters["observers"] = double(observers.size());
    state.counters["notices/commit"] = double(notices) / double(state.iterations());
    state.counters["property visits/s"] =
        benchmark::Counter(double(state.iterations()) * kProperties, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CommitChanges)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
