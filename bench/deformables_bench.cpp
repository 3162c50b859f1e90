// A stage's worth of bent track objects at the world's synchronisation step: an instancing
// model of 1,000 instances, every one moved each frame, written into the current instance
// buffer (and the shadow copy), queued again for the other buffer and written there the
// next frame, as the engine swaps its buffers. Once warm, a frame allocates nothing.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "libs/zunutils/DeformableCollidableObj3dManager.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/Mesh.h"
#include "platform/render/ShadowInstanceBufferController.h"

namespace {

constexpr uint32_t kInstances = 1000;

void BM_DeformableSynchronize(benchmark::State& state)
{
    ZUN::TRef<ZUN::CInstancingLODModel3d> model(new ZUN::CInstancingLODModel3d());
    model->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh()).Get());
    for (bool previous : {false, true}) {
        ZUN::CInstanceBuffer* buffer = model->GetInstanceBuffer(previous);
        buffer->SetFormat(ZUN::InstanceData::kTranslation | ZUN::InstanceData::kRotation |
                          ZUN::InstanceData::kInstanceId);
        buffer->GetEntries().resize(kInstances);
        for (uint32_t i = 0; i < kInstances; ++i) buffer->GetEntries()[i].instanceId = int32_t(i);
    }
    ZUN::TRef<ZUN::CShadowInstanceBufferController> shadow(new ZUN::CShadowInstanceBufferController());
    model->AddController(shadow.Get());
    CDeformableCollidableObj3dManager manager;
    if (manager.AddModel(model.Get()) != kInstances) {
        state.SkipWithError("the model's instances were not all read");
        return;
    }
    float frame = 0.0f;
    auto step = [&] {
        frame += 1.0f;
        for (size_t i = 0; i < manager.GetSize(); ++i) {
            ZUN::GMatrix m = manager.GetAt(i)->GetMatrix();
            m.m[3][1] = frame;
            manager.GetAt(i)->SetMatrix(m);
        }
        manager.Synchronize(nullptr);
        manager.PrepareInstancingModels(nullptr, nullptr);
        model->SwapInstanceBuffers();
    };
    step();
    step();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) step();
    ReportAllocations(state, before);
    state.counters["records"] = double(manager.GetSize());
    benchmark::DoNotOptimize(model->GetInstanceBuffer(false)->GetEntries()[kInstances - 1].translation.y);
}

} // namespace

BENCHMARK(BM_DeformableSynchronize)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
