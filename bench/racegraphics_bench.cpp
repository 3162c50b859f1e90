// A race field's graphics frame: 21 cars (one seen from its cockpit, with the interior and
// the driver's arms), each with its body of four wheels and two crew members; every frame
// their inputs are filled, the components updated and the buffered writes synchronised.
// The second benchmark makes the same field from the sample installation's test car
// configurations (car, crew, cockpit and hands files with their behaviours). The third runs
// that field through the race graphics manager's whole frame: the sample module file's
// modules, every car's inputs from its frame, a mirror per car, the finish lines and the
// drive path, and ten track emitters switched by the camera.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/GameGraphicVehicle.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicFactory.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/GraphicComponentVehicle.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/gamelib/graphics/DrawableLine.h"
#include "libs/gamelib/graphics/DrawableSpline.h"
#include "libs/gamelib/graphics/GraphicsManager.h"
#include "platform/render/Camera.h"
#include "platform/render/PointEmitter.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/render/World.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/ThreadManager.h"

namespace {

constexpr int kCars = 21;

class Part : public GCLib::OwnedGraphicComponent<CXR_BaseVehicle> {};

struct RaceGraphicsCar {
    explicit RaceGraphicsCar(ZUN::CThreadManager* threads, bool withCockpit)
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
            cockpit.StartWipers(); // the race graphics prepare the cockpit with its input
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
    std::vector<std::unique_ptr<RaceGraphicsCar>> cars;
    for (int i = 0; i < kCars; ++i) cars.push_back(std::make_unique<RaceGraphicsCar>(&threads, i == 0));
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

// The sample installation's test car, read from the sources of its ".bml" files.
const std::string kTestCar = std::string(QEL_SAMPLE_FILES) + "/Data/Cars/TestCar/";

GCLib::GraphicComponentInterface* MakeSample(const char* name, ZUN::CWorld* world, ZUN::CThreadManager* threads)
{
    std::string error;
    GCLib::GraphicComponentInterface* made = GCLib::CreateGraphicComponentFromFiles(
        (kTestCar + name + ".xml").c_str(), (kTestCar + name + "Behaviours.xml").c_str(), world, nullptr, threads,
        true, &error);
    if (!made) throw std::runtime_error(std::string(name) + ": " + error);
    return made;
}

struct SampleCar {
    SampleCar(ZUN::CWorld* world, ZUN::CThreadManager* threads, bool withCockpit)
    {
        car = MemNew<GameGraphicVehicle>(MakeSample("Car", world, threads), MakeSample("CrewDriver", world, threads),
                                         MakeSample("CrewCodriver", world, threads));
        car->SetThreadManager(threads);
        if (!car->Prepare()) throw std::runtime_error("the sample car does not prepare");
        vehicle.SetGraphicComponent(car);
        if (withCockpit) {
            cockpit = MemNew<GameCockpitGraphicComponent>(MakeSample("Cockpit", world, threads),
                                                          MakeSample("Hands", world, threads));
            cockpit->SetThreadManager(threads);
            cockpit->SetWindscreenTag(ZUN::CObjectId("Glass_F"));
            cockpit->SetWiperBehaviourName(ZUN::CObjectId("WiperBehaviour"));
            // The race graphics prepare the cockpit when they give it its input.
            cockpit->SetWiperSweep(0, 1.2f, 1.5f);
            cockpit->SetWiperSweep(1, 1.2f, 1.5f);
            cockpit->StartWipers();
            vehicle.SetCockpitGraphicComponent(cockpit);
            vehicle.CockpitView = true;
        }
    }
    ~SampleCar()
    {
        // Both units, with their children, go at the next synchronisation point.
        car->Release();
        if (cockpit) cockpit->Release();
    }
    GameGraphicVehicle* car = nullptr;
    GameCockpitGraphicComponent* cockpit = nullptr;
    CXR_BaseVehicle vehicle{"NoComponentsForTheBenchmark.xml"};
};

// The sample's cars in one world, on a thread manager with the buffer controllers running:
// what the frame benchmarks stand on. All of it is given back in order when it goes.
struct SampleField {
    explicit SampleField(benchmark::State& state)
    {
        benchmark::DoNotOptimize(keep.GetCollisionShapeObject());
        // The file layer opens absolute paths only inside the installation: the sample's.
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        manager.Start(&threads, GCLib::BufferControllersManager::kDefaultNodeCount);
        try {
            for (int i = 0; i < kCars; ++i) cars.push_back(std::make_unique<SampleCar>(world.Get(), &threads, i == 0));
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
        }
    }
    ~SampleField()
    {
        cars.clear();
        threads.RunFrame();
        manager.Stop();
        world = nullptr;
        GetXmlManager()->SetOptions(savedOptions);
        ZUN::SetInstallRoot(savedRoot.c_str());
    }

    // The vehicle graphics' classes register when their library loads; a call into it keeps
    // the library in the program.
    GCLib::GraphicComponentVehicle keep;
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    const std::string savedRoot = ZUN::GetInstallRoot();
    ZUN::CThreadManager threads;
    GCLib::BufferControllersManager& manager = GCLib::BufferControllersManager::Instance();
    ZUN::TRef<ZUN::CWorld> world{MemNew<ZUN::CWorld>()};
    std::vector<std::unique_ptr<SampleCar>> cars;
};

void BM_SampleCarsGraphicsFrame(benchmark::State& state)
{
    SampleField field(state);
    auto& cars = field.cars;
    GCLib::BufferControllersManager& manager = field.manager;
    CXR_GraphicsManager graphics;
    if (cars.size() == size_t(kCars))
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
        frame.m_fMaxSteeringAngle = 0.5f;
        frame.m_fSteeringAngle = float(n % 200 - 100) / 200.0f;
        frame.m_mBody.m[3][2] = float(n) * 0.1f;
        for (auto& c : cars) graphics.FillBehaviourInputs(c->vehicle, frame);
        for (auto& c : cars) {
            c->car->Update(float(n), 1.0f / 60.0f, nullptr);
            if (c->cockpit) c->cockpit->Update(float(n), 1.0f / 60.0f, nullptr);
        }
        manager.SynchronizeAll();
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    graphics.DestroyBehaviourInputs();
}
BENCHMARK(BM_SampleCarsGraphicsFrame)->Unit(benchmark::kMicrosecond);

// Each car's frame: driving along z, its place in the field set by its graphics index.
int g_frame = 0;
void FieldFrame(const CXR_BaseVehicle& vehicle, CXR_GraphicsManager::SVehicleFrame* frame)
{
    *frame = CXR_GraphicsManager::SVehicleFrame{};
    frame->m_bHasPhysics = true;
    frame->m_iWheelCount = 4;
    frame->m_fSpeed = float(g_frame % 50);
    frame->m_fEngineRpm = float(1000 + g_frame % 6000);
    frame->m_fMaxSteeringAngle = 0.5f;
    frame->m_fSteeringAngle = float(g_frame % 200 - 100) / 200.0f;
    frame->m_mBody.m[3][0] = float(vehicle.GraphicsIndex) * 3.0f;
    frame->m_mBody.m[3][2] = float(g_frame) * 0.1f;
}

void BM_RaceGraphicsManagerFrame(benchmark::State& state)
{
    SampleField field(state);
    auto& cars = field.cars;
    GCLib::BufferControllersManager& manager = field.manager;
    std::vector<CXR_BaseVehicle*> vehicles;
    for (size_t i = 0; i < cars.size(); ++i) {
        cars[i]->vehicle.GraphicsIndex = int(i);
        vehicles.push_back(&cars[i]->vehicle);
    }
    std::string reason;
    CXR_GraphicsManager graphics(kCars);
    if (!graphics.LoadModules((std::string(QEL_SAMPLE_FILES) + "/Data/GraphicManager.xml").c_str(), &reason))
        state.SkipWithError(reason.c_str());
    graphics.SetFrameReader(&FieldFrame);
    graphics.TakeVehicles(vehicles.data(), vehicles.size());
    graphics.SetCameraTarget(vehicles.empty() ? nullptr : vehicles[0]);
    graphics.ConfigureTimedEffects(vehicles.size(), vehicles.size(), false);
    for (CXR_BaseVehicle* v : vehicles) {
        CXR_GraphicsManager::SMirror mirror;
        mirror.m_pVehicle = v;
        mirror.m_vLocalPoint = {0.0f, 1.2f, 0.5f};
        graphics.AddMirror(mirror);
    }
    // A closed track of 2000 samples: its finish and split lines and the drive path.
    std::vector<CXR_SplineInfo> samples(2000);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float angle = float(i) * 6.2831853f / float(samples.size());
        samples[i].m_vPosition = {300.0f * std::cos(angle), 0.0f, 300.0f * std::sin(angle)};
        samples[i].m_fDistanceToEnd = float(samples.size() - i) * 0.9425f;
        samples[i].m_fLeftWidth = samples[i].m_fRightWidth = 4.0f;
    }
    CXR_SampledSpline spline;
    spline.Assign(samples.data(), int(samples.size()), float(samples.size()) * 0.9425f, true);
    const float lines[] = {0.0f, 600.0f, 1200.0f};
    graphics.CreateDrawLine(1.0f, 0.05f, lines, 3, CXR_GraphicsManager::kFinishLineColour, nullptr, spline);
    CXR_DrawableSpline* path = graphics.CreateDrivePath(spline, 1.5f, 0.1f);
    ZUN::CCamera camera;
    camera.SetProjection(1.0f, 16.0f / 9.0f, 0.1f, 2000.0f);
    graphics.SetCamera(&camera);
    std::vector<ZUN::CPointEmitter> emitters(10);
    const float range = 80.0f;
    for (size_t i = 0; i < emitters.size(); ++i)
        graphics.AddEmitterEntry(&emitters[i], {float(i) * 20.0f, 0.0f, 40.0f}, &range);
    graphics.SetUp();

    g_frame = 0;
    uint64_t before = 0;
    for (auto _ : state) {
        ++g_frame;
        if (g_frame == 2) before = AllocationsSoFar();
        if (path) path->SetCurrentSample(g_frame % 2000);
        graphics.Update(1.0f / 60.0f, 1.0f / 60.0f);
        for (auto& c : cars) {
            c->car->Update(float(g_frame), 1.0f / 60.0f, nullptr);
            if (c->cockpit) c->cockpit->Update(float(g_frame), 1.0f / 60.0f, nullptr);
        }
        manager.SynchronizeAll();
    }
    ReportAllocations(state, before);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    graphics.TakeVehicles(nullptr, 0);
    graphics.DestroyBehaviourInputs();
}
BENCHMARK(BM_RaceGraphicsManagerFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
