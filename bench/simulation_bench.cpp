// The race's physics simulation steps every car in a fixed order: with 16 sample cars one
// simulation step must cost at most 5 % more than stepping the same cars directly, and
// allocate nothing. The items are car steps.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <memory>
#include <vector>

#include "game/components/PhysicsSimulation.h"
#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/VehiclePlacement.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/VehicleStepper.h"
#include "libs/physics/tests/TarmacTyre.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

// Flat tarmac with the sample car's tyre, and 16 sample cars built from their player set.
struct SimulationField {
    // Stops at the first car that cannot be built and returns false. That car is already in `cars`
    // and in the simulation, so the destructor clears up after a failed build too.
    bool Build(int count)
    {
        PhysicsSample::SetUpTarmacSoftSlick(data, "Bench");
        simulation = std::make_unique<PhysicsSimulation>(40, MemNew<Physics::World>(&data));
        // The same 0.04 is written out in BM_DirectStep; the two benchmarks compare only while
        // both values agree.
        simulation->SetTimeStep(0.04f);

        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        bool ok = Physics::LoadVehicleProperties("Data/Physics/VehicleProperties.xml");
        for (int i = 0; ok && i < count; ++i) {
            // Each car has its own heap block, so the pointer given to AddVehicle stays valid when
            // the vector grows.
            cars.push_back(std::make_unique<CXR_PhysicsComponent>(ZUN::CObjectId("TestCar")));
            CXR_PhysicsComponent& car = *cars.back();
            simulation->AddVehicle(&car);
            // The race's car, built as the race builds a player's.
            ok = car.BuildFromCatalogue(false);
            Physics::RealismSettings settings;
            // Drive sets only throttle and steering, so the gears are left to the car.
            settings.bAutoTransmission = true;
            car.ApplyRealismSettings(&settings);
            Physics::VehiclePlacement::PlaceAtRest(car, {float(i) * 10.0f, 0.0f, 0.0f}, 0.0f);
        }
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(nullptr);
        return ok;
    }
    // The cars start again every 200 steps, so that both ways of stepping average over the
    // same drive.
    void Drive(benchmark::State& state, int step)
    {
        // True at step 0 as well, so every run starts from the same state. The pause keeps the
        // restart out of the time, but not out of the allocation count, which spans the whole
        // loop.
        if (step % 200 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < cars.size(); ++i) {
                cars[i]->GetEngine().Reset();
                for (int w = 0; w < cars[i]->GetWheelCount(); ++w) cars[i]->GetWheel(w)->Reset();
                Physics::VehiclePlacement::PlaceAtRest(*cars[i], {float(i) * 10.0f, 0.0f, 0.0f}, 0.0f);
            }
            state.ResumeTiming();
        }
        for (auto& car : cars) {
            car->m_sInput.cThrottle = 127;
            // Steers -40 for 50 steps, then 40 for 50. A restart comes after four such stretches,
            // so each drive begins with -40, stored in the unsigned byte as 216.
            car->m_sInput.cSteer = uint8_t(int8_t((step / 50) % 2 ? 40 : -40));
        }
    }
    // Members are destroyed only after this body, so without the first two lines the catalogue
    // would be cleared while the cars built from it still existed.
    ~SimulationField()
    {
        cars.clear();
        simulation.reset();
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        VehicleDataCache::DeleteInstance();
    }

    // Declared first and so destroyed last: the simulation's world was made with a pointer to it.
    Physics::WorldData data;
    std::unique_ptr<PhysicsSimulation> simulation;
    std::vector<std::unique_ptr<CXR_PhysicsComponent>> cars;
};

void BM_SimulationStep(benchmark::State& state)
{
    SimulationField field;
    if (!field.Build(int(state.range(0)))) {
        state.SkipWithError("the sample cars cannot be built");
        return;
    }
    int step = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        field.Drive(state, step++);
        field.simulation->Step();
    }
    ReportAllocations(state, before);
    // 1,000 iterations with 16 cars count as 16,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SimulationStep)->Arg(16);

// The yardstick for BM_SimulationStep. The cars are set up identically and the simulation only
// lends its world; its own Step is never called.
void BM_DirectStep(benchmark::State& state)
{
    SimulationField field;
    if (!field.Build(int(state.range(0)))) {
        state.SkipWithError("the sample cars cannot be built");
        return;
    }
    // Filled before the count and the timing start, so the list costs the direct way nothing.
    std::vector<Physics::Vehicle*> vehicles;
    for (auto& car : field.cars) vehicles.push_back(car.get());
    int step = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        field.Drive(state, step++);
        // Each phase finishes for all cars before the next begins, and the wind moves once a step,
        // not once a car.
        for (auto& car : field.cars) car->PhysicsPreStep(0.04f);
        Physics::VehicleStepper::Step(field.simulation->GetWorld(), vehicles.data(), vehicles.size(), 0.04f);
        for (auto& car : field.cars) car->PhysicsPostStep(0.04f);
        field.simulation->GetWorld()->UpdateWind(0.04f);
    }
    ReportAllocations(state, before);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DirectStep)->Arg(16);

} // namespace

BENCHMARK_MAIN();
