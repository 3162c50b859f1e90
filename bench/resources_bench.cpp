// The worker's round trip for an empty work, one synchronisation running a batch of
// posted thread commands, and a collection pass over a full file cache.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game3d/resources/ResourcesManager.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/zunutils/ThreadCommandManager.h"
#include "platform/render/WorldManager.h"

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


namespace {

// A collection over a full cache: 200 files of 50 textures each, 20 of them removed while
// a resource still holds their textures, so every pass indexes them all and frees nothing.
void BM_CollectFileCache(benchmark::State& state)
{
    constexpr int kFiles = 200;
    constexpr int kObjects = 50;
    constexpr int kReleased = 20;
    ResourcesManager manager;
    manager.Initialize(nullptr, kFiles);
    std::vector<ZUN::ITexture*> outsideHolds;
    std::vector<ResourcesManager::FileHandle> handles;
    for (int f = 0; f < kFiles; ++f) {
        ZUN::CWorld* world = ZUN::CWorldManager::Create(ResourcesManager::kFileWorldClassId);
        for (int o = 0; o < kObjects; ++o) {
            ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
            world->GetTextureManager().Add(t);
            if (f < kReleased) outsideHolds.push_back(t);
            else ZUN::ObjectRef::Release(t);
        }
        handles.push_back(manager.AddFileWorld(world, ("Data\\File" + std::to_string(f) + ".bin").c_str()));
    }
    for (int f = 0; f < kReleased; ++f) manager.RemoveFile(handles[size_t(f)]);
    for (auto _ : state) benchmark::DoNotOptimize(manager.Collect());
    state.counters["objects/s"] =
        benchmark::Counter(double(kFiles * kObjects), benchmark::Counter::kIsIterationInvariantRate);
    for (ZUN::ITexture* t : outsideHolds) ZUN::ObjectRef::Release(t);
}
BENCHMARK(BM_CollectFileCache);

} // namespace

BENCHMARK_MAIN();
