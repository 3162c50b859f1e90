// A race field's graphics frame: 21 cars (one seen from its cockpit, with the interior and
// the driver's arms), each with its body of four wheels and two crew members; every frame
// their inputs are filled, the components updated and the buffered writes synchronised.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "platform/engine/ThreadManager.h"

namespace {

constexpr int kCars = 21;

class Part : public GCLib::OwnedGraphicComponent<CXR_BaseVehicle> {};

struct Car {
    explicit Car(ZUN::CThreadManager* threads, bool withCockpit)
    {
        for (const char* wheel : {"WHEEL_FL", "WHEEL_FR", "WHEEL_RL", "WHEEL_RR"}) {
            objects.emplace_back(new ZUN::CObject3d());
            body.AddObject3d(objects.back().Get(), wheel);
            body.AddItem(wheel, {{wheel, "WHEEL"}}, "WHEEL", GCLib::GraphicItem::kClassId);
        }
        std::vector<GCLib::GraphicItem*> wheels;
        body.CollectWheelItems(&wheels);
        for (size_t i = 0; i < wheels.size(); ++i) body.AddWheelLink({uint32_t(i), wheels[i], 0.32f});
        for (Part* p : {&driver, &codriver, &interior, &hands}) {
            objects.emplace_back(new ZUN::CObject3d());
            p->AddObject3d(objects.back().Get(), "Root");
        }
        car.SetThreadManager(threads);
        vehicle.SetGraphicComponent(&car);
        car.Prepare();
        if (withCockpit) {
            cockpit.SetThreadManager(threads);
            cockpit.SetWiperSweep(0, 1.2f, 1.5f);
            cockpit.SetWiperSweep(1, 1.2f, 1.5f);
            cockpit.StartWipers();
            cockpit.Prepare();
            vehicle.SetCockpitGraphicComponent(&cockpit);
            vehicle.CockpitView = true;
        }
    }
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
    GCLib::GraphicComponentVehicle body;
    Part driver, codriver, interior, hands;
    GameGraphicVehicle car{&body, &driver, &codriver};
    GameCockpitGraphicComponent cockpit{&interior, &hands};
    CXR_BaseVehicle vehicle{"NoComponentsForTheBenchmark.xml"};
};

void BM_RaceFieldGraphicsFrame(benchmark::State& state)
{
    ZUN::CThreadManager threads;
    GCLib::BufferControllersManager& manager = GCLib::BufferControllersManager::Instance();
    manager.Start(&threads, GCLib::BufferControllersManager::kDefaultNodeCount);
    std::vector<std::unique_ptr<Car>> cars;
    for (int i = 0; i < kCars; ++i) cars.push_back(std::make_unique<Car>(&threads, i == 0));
    CXR_GraphicsManager graphics;
    for (auto& c : cars) graphics.CreateBehaviourInputs(c->vehicle);

    CXR_GraphicsManager::SVehicleFrame frame;
    frame.m_bHasPhysics = true;
    frame.m_iWheelCount = 4;
    int n = 0;
    uint64_t before = 0;
    for (auto _ : state) {
        ++n;
        if (n == 2) before = AllocationsSoFar();
        frame.m_fSpeed = float(n % 50);
        frame.m_fEngineRpm = float(1000 + n % 6000);
        frame.m_mBody.m[3][2] = float(n) * 0.1f;
        for (auto& c : cars) graphics.FillBehaviourInputs(c->vehicle, frame);
        for (auto& c : cars) {
            c->car.Update(float(n), 1.0f / 60.0f, nullptr);
            if (c->vehicle.GetCockpitGraphicComponent()) c->cockpit.Update(float(n), 1.0f / 60.0f, nullptr);
        }
        manager.SynchronizeAll();
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    graphics.DestroyBehaviourInputs();
    cars.clear();
    threads.RunThirdHooks();
    manager.Stop();
}
BENCHMARK(BM_RaceFieldGraphicsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
