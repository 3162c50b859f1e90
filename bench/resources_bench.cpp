// The worker's round trip for an empty work, and one synchronisation running a batch of
// posted thread commands.
#include <benchmark/benchmark.h>

#include <atomic>

#include "BenchSupport.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/zunutils/ThreadCommandManager.h"

namespace {

constexpr uint64_t kEmptyWork = 0x454D505459574B31ull;

struct Counter {
    std::atomic<int> done{0};
};

class EmptyWork : public WorkWP<int, Counter> {
public:
    uint64_t GetTypeId() const override { return kEmptyWork; }

protected:
    bool DoWork() override
    {
        GetTarget()->done.fetch_add(1, std::memory_order_release);
        return true;
    }
};
const ZUN::TRegistrar<WorkBase, EmptyWork, uint64_t> s_empty(kEmptyWork);

// Works queued by the main side and run to completion on the worker, a batch of 1,000 at
// a time: the throughput a loading screen gets from it.
void BM_WorksToCompletion(benchmark::State& state)
{
    ZUN::CThreadManager engine;
    WorkingThread worker;
    worker.Start(&engine);
    Counter counter;
    int param = 0;
    int expected = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            worker.AddWork(WorkingThread::WorkRequest<int, Counter>{kEmptyWork, &counter, &param, 0, nullptr});
        }
        expected += 1000;
        while (counter.done.load(std::memory_order_acquire) != expected) {}
    }
    worker.Stop();
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_WorksToCompletion)->UseRealTime();

class NopCommand : public CThreadCommand {
public:
    bool Execute() override { return true; }
};

// Posting 10,000 commands and running them at one synchronisation.
void BM_SyncCommands(benchmark::State& state)
{
    ThreadCommandManager manager;
    const int list = kPostRunOnce;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) manager.Post(MemNew<NopCommand>(), list);
        manager.Synchronize();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SyncCommands);

} // namespace

BENCHMARK_MAIN();
