// The photo gallery asks the picture cache for every thumbnail it shows, every frame: a file
// already in memory must come back without touching the heap.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <cstdint>

#include "libs/genericlib/Memory.h"
#include "libs/network/files/RemoteFileCache.h"

namespace {

// Downloads that succeed as soon as the cache steps them.
class InstantDownload : public NET::GSTask {
public:
    InstantDownload() { Start(); }
    void Succeed() { SetResult(OnlineTaskResult(0, NET::GSTaskCode_Success)); }

protected:
    void SendRequest() override {}
    void CheckRequestSent() override {}
};

class FilledCache : public NET::RemoteFileCache {
public:
    using RemoteFileCache::RemoteFileCache;

protected:
    SharedHandle<NET::GSTask> StartDownloadTask(const NET::RemoteFileEntry&) override
    {
        SharedHandle<InstantDownload> d = SharedHandle<InstantDownload>::Make();
        d->Succeed();
        return SharedHandle<NET::GSTask>(d);
    }
};

void BM_RemoteFileCacheCachedRequest(benchmark::State& state)
{
    bool wasOpen = false;
    CreateLockedHeap(kLockedHeapSize, &wasOpen);
    {
        // The gallery's sizes: 20 files kept (21 with the one beyond), 5 requests waiting.
        FilledCache cache(20, 5);
        for (int32_t id = 0; id < 21; ++id) {
            cache.Request(id, 4096);
            cache.Update();
        }
        int32_t id = 0;
        const uint64_t before = AllocationsSoFar();
        for (auto _ : state) {
            const NET::RemoteFileEntry* entry = cache.Request(id, 4096);
            benchmark::DoNotOptimize(entry);
            id = (id + 7) % 21;
        }
        ReportAllocations(state, before);
        if (!cache.IsCached(20)) state.SkipWithError("the files did not all arrive");
    }
    if (!wasOpen) DestroyLockedHeap();
}
BENCHMARK(BM_RemoteFileCacheCachedRequest);

} // namespace
BENCHMARK_MAIN();
