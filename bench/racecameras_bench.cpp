// The race camera manager's frame with a full field of 21 cars: the followed car's state
// copied, the cars' places handed to the cameras, the chase camera and its behaviours run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "cmake/TestTempFolder.h"
#include "game3d/graphic_component/cameras/QelCameraTarget.h"
#include "game3d/graphic_component/cameras/RaceViewManger.h"
#include "game3d/graphic_component/dressing/GameConfig.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/gamelib/tests/RaceTestSupport.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace {

// The smallest camera set that still gives a frame both kinds of work: one rear camera with a
// spring behaviour on the target and a shake whose amplitude follows the "Velocity" input up to
// 140.
constexpr const char* kCamerasXml = R"(<?xml version="1.0"?>
<Camera m_uiClassId="CameraSet" m_szCameraName="Cameras">
  <psCameras m_uiClassId="CameraSet" m_szCameraName="Game Cameras">
    <psCameras m_uiClassId="RearCamera" m_szCameraName="Rear" m_eMode="MODE_REAR_FAR">
      <m_oBehaviours m_uiClassId="BehavSmorzer" m_szName="Spring" m_fNaturalFrequency="1.2" m_bApplyOnTarget="true"/>
      <m_oBehaviours m_uiClassId="BehavShake" m_szName="Road" m_vMaxShift="0, 0.03, 0">
        <m_sAmplitudeDependency m_sInputName="Velocity" m_fInputEnd="140"/>
      </m_oBehaviours>
    </psCameras>
  </psCameras>
</Camera>
)";

// One field entry. The vehicle is given pointers to the two components, so it is declared last:
// members are destroyed in reverse order, and it goes while both still exist.
struct Car {
    CXR_PlayComponent play;
    CXR_PhysicsComponent physics{ZUN::CObjectId("TestCar")};
    CXR_BaseVehicle vehicle{nullptr};
};

void BM_UpdateRaceCamerasFullField(benchmark::State& state)
{
    namespace fs = std::filesystem;
    const std::string root = QelTest::TempFolder() + "racecameras/";
    fs::create_directories(root + "Data/Cameras");
    // The unnamed stream closes at the end of this statement, so the whole file is on disk before
    // the cameras are loaded.
    std::ofstream(root + "Data/Cameras/Cameras.xml") << kCamerasXml;
    ZUN::SetInstallRoot(root.c_str());
    ZUN::IFileSystem::MountDefaultFileSystem();
    // The XML manager is shared by the whole program, so its options are saved here and put back
    // after the inner block has destroyed everything that used them.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    {
        CAbsRaceSettings settings;
        RaceTest::FillSettings(settings, kMaxRaceVehicles);
        RaceTest::TestRace race;
        race.Init(&settings);
        std::vector<std::unique_ptr<Car>> cars;
        for (int i = 0; i < kMaxRaceVehicles; ++i) {
            // Each car has its own heap allocation, so its address stays put when the vector
            // grows; the race slots keep pointers to the vehicles.
            cars.push_back(std::make_unique<Car>());
            Car& car = *cars.back();
            car.vehicle.SetPhysicsComponent(&car.physics);
            car.vehicle.SetPlayComponent(&car.play);
            car.physics.m_oReference.m_mRotation.SetIdentity();
            // The cars stand on a diagonal, so no two share a place: car 2 is at (6, 0, 2).
            car.physics.m_oReference.m_vPos = {float(i) * 3.0f, 0.0f, float(i)};
            race.GetVData(i)->vehicle = &car.vehicle;
        }
        CXR_GameConfig config;
        CXR_RaceViewManger mng;
        mng.SetGameConfig(&config);
        mng.LoadRaceCameras(&race, nullptr, nullptr, "Sunny");
        mng.SetTargetVehicle(&cars[0]->vehicle, true);
        mng.UpdateRaceCameras(0.02f); // the first frame makes what the frames keep
        // Counting starts after the warm-up frame, which leaves its one-time allocations out of
        // the figure.
        const uint64_t before = AllocationsSoFar();
        float z = 0.0f;
        for (auto _ : state) {
            // The step agrees with the speed set below: 0.2 in a frame of 0.02 s is 10 a second.
            z += 0.2f;
            cars[0]->physics.m_oReference.m_vPos.z = z;
            cars[0]->physics.m_fSpeed = 10.0f;
            mng.UpdateRaceCameras(0.02f);
            benchmark::DoNotOptimize(mng.GetContext().position);
        }
        ReportAllocations(state, before);
        state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        // The cars are declared after the race and so are destroyed before it; clearing the slots
        // keeps the race from holding pointers to vehicles that are gone.
        for (int i = 0; i < kMaxRaceVehicles; ++i) race.GetVData(i)->vehicle = nullptr;
    }
    GetXmlManager()->SetOptions(options);
    ZUN::SetInstallRoot(nullptr);
}
BENCHMARK(BM_UpdateRaceCamerasFullField);

} // namespace

BENCHMARK_MAIN();
