// The synchronisation point of a full field of cars: 8192 driven objects, each with a new
// matrix, level and hidden value every frame, applied in one pass of the buffer
// controllers' manager; and a component's material values applied by its synchroniser.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/LODModel3d.h"

namespace {

constexpr int kObjects = 8192;

void BM_SynchronizeAllPending(benchmark::State& state)
{
    ZUN::CThreadManager threads;
    GCLib::BufferControllersManager& manager = GCLib::BufferControllersManager::Instance();
    manager.Start(&threads, GCLib::BufferControllersManager::kDefaultNodeCount);
    std::vector<ZUN::TRef<ZUN::CLODModel3d>> objects;
    std::vector<GCLib::BufferController*> controllers;
    for (int i = 0; i < kObjects; ++i) {
        objects.emplace_back(new ZUN::CLODModel3d());
        controllers.push_back(GCLib::BufferController::Attach(objects.back().Get()));
    }
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    int frame = 0;
    uint64_t before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++frame;
        m.SetTranslation(ZUN::GVector3{float(frame), 0.0f, 0.0f});
        for (GCLib::BufferController* c : controllers) {
            c->SetMatrix(m, 0);
            c->SetValue(frame & 3, GCLib::BufferController::kValueLod);
            c->SetValue(frame & 1, GCLib::BufferController::kValueHidden);
        }
        if (frame == 1) before = AllocationsSoFar();
        state.ResumeTiming();
        manager.SynchronizeAll();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(objects.back()->GetActiveLOD());
    manager.Stop();
}
BENCHMARK(BM_SynchronizeAllPending)->Unit(benchmark::kMicrosecond);

// 64 behaviours' worth of writes: 1,024 object values and 64 material values a frame,
// written and synchronised.
void BM_ComponentFrame(benchmark::State& state)
{
    ZUN::CThreadManager threads;
    GCLib::BufferControllersManager& manager = GCLib::BufferControllersManager::Instance();
    manager.Start(&threads, GCLib::BufferControllersManager::kDefaultNodeCount);
    std::vector<ZUN::TRef<ZUN::CLODModel3d>> objects;
    for (int i = 0; i < 1024; ++i) objects.emplace_back(new ZUN::CLODModel3d());
    ZUN::TRef<ZUN::Material> material(new ZUN::Material());
    const uint32_t colour = 0x7B73FD5Eu;
    material->AddParam(ZUN::Graphics::ParamSemantic::FromId(colour), 16);
    GCLib::MaterialStore store;
    const int32_t index = store.RegisterMaterial(material.Get());
    store.StartSync(&threads);
    store.PostSync();
    const GCLib::MaterialStore::Handle handle = store.FindOrAddParameter(index, colour, nullptr, false);
    int frame = 0;
    uint64_t before = 0;
    for (auto _ : state) {
        ++frame;
        if (frame == 2) before = AllocationsSoFar();
        for (ZUN::TRef<ZUN::CLODModel3d>& o : objects) GCLib::SetObjectLod(o.Get(), frame & 3);
        for (int b = 0; b < 64; ++b)
            store.SetParameterValue(handle, GCLib::MaterialStore::Value::Float4(1, 1, 1, float(frame & 7) / 8.0f));
        threads.RunThirdHooks();
    }
    ReportAllocations(state, before);
    store.StopSync();
    manager.Stop();
}
BENCHMARK(BM_ComponentFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
