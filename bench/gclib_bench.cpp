// The synchronisation point of a full field of cars: 8192 driven objects, each with a new
// matrix, level and hidden value every frame, applied in one pass of the buffer
// controllers' manager; and one component's frame of behaviour updates and its sync.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/HiddenBehaviour.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/LODModel3d.h"

namespace {

constexpr int kObjects = 8192;

// Only SynchronizeAll is timed. The controllers take their new values while the timer is paused,
// so the result is the cost of applying the changes, not of recording them.
void BM_SynchronizeAllPending(benchmark::State& state)
{
    ZUN::CThreadManager threads;
    // Both benchmarks get the same manager from Instance(). Each starts it with its own local
    // thread manager and stops it again before that local is destroyed.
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
            // No frame repeats the values of the one before: the level runs 1, 2, 3, 0 and the
            // hidden value alternates, so frame 6 writes level 2 and hidden 0.
            c->SetValue(frame & 3, GCLib::BufferController::kValueLod);
            c->SetValue(frame & 1, GCLib::BufferController::kValueHidden);
        }
        // The count starts once the first frame's values are recorded. From frame 2 on it includes
        // the setters too, because pausing stops the timer and not the allocation count.
        if (frame == 1) before = AllocationsSoFar();
        state.ResumeTiming();
        manager.SynchronizeAll();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(objects.back()->GetActiveLOD());
    manager.Stop();
}
BENCHMARK(BM_SynchronizeAllPending)->Unit(benchmark::kMicrosecond);

// A component whose 64 behaviours (each on an item of 16 objects) write 1,024 object values
// a frame and one material value, updated and synchronised.
void BM_ComponentFrame(benchmark::State& state)
{
    ZUN::CThreadManager threads;
    GCLib::BufferControllersManager& manager = GCLib::BufferControllersManager::Instance();
    manager.Start(&threads, GCLib::BufferControllersManager::kDefaultNodeCount);
    auto* component = static_cast<GCLib::GraphicComponent*>(
        GCLib::CreateGraphicComponent(GCLib::GraphicComponent::kClassId, &threads));
    ZUN::TRef<ZUN::Material> material(new ZUN::Material());
    material->AddParam(ZUN::Graphics::ParamSemantic::FromId(GCLib::GraphicComponent::kOpacityParameter), 16);
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
    for (int i = 0; i < 1024; ++i) {
        objects.emplace_back(new ZUN::CObject3d());
        objects.back()->SetId(uint64_t(i) + 1);
        // Only this object carries the material's mesh, which is why a frame changes 1,024 object
        // values but a single material value.
        if (i == 0) objects.back()->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(material.Get())).Get());
        component->AddObject3d(objects.back().Get(), ("Object" + std::to_string(i)).c_str());
    }
    component->AddGroup("Frame", 0);
    for (int b = 0; b < 64; ++b) {
        const std::string name = "Behaviour" + std::to_string(b);
        std::vector<std::pair<std::string, std::string>> members;
        // Behaviour 3 takes Object48 to Object63. The 64 groups of 16 cover each of the 1,024
        // objects once, so these bounds and the object count must change together.
        for (int i = 0; i < 16; ++i) members.emplace_back("Object" + std::to_string(b * 16 + i), "");
        component->AddItem(name.c_str(), members, "", GCLib::GraphicItem::kClassId);
        component->AddBehaviour(GCLib::HiddenBehaviour::kClassFollowInput, name.c_str());
        component->AttachItemToBehaviour(ZUN::Hash64(name.c_str()), ZUN::Hash64(name.c_str()));
        component->AddBehaviourToGroup(ZUN::Hash64(name.c_str()), uint32_t(b), ZUN::Hash64("Frame"));
    }
    component->SetGroupActivation(ZUN::Hash64("Frame"), 0);
    GCLib::BehaviourInput input;
    component->SetInput(&input);
    component->Prepare();
    int frame = 0;
    uint64_t before = 0;
    for (auto _ : state) {
        ++frame;
        if (frame == 2) before = AllocationsSoFar();
        input.m_bHidden = (frame & 1) != 0;
        component->Update(float(frame), 0.0f, nullptr);
        // The cast wraps, so frame 255 writes 255 and frame 256 writes 0; the value still changes
        // every frame.
        component->SetOpacity(uint8_t(frame));
        threads.RunThirdHooks();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(objects.back()->IsHidden());
    // The component was given the address of the local input, so it is released before input goes
    // out of scope. The hooks then run once more while the manager is still started.
    component->Release();
    threads.RunThirdHooks();
    manager.Stop();
}
BENCHMARK(BM_ComponentFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
