// The sample car raced as the game ships it, for the replay and rewind tests and the
// recording benchmark: the installation's car and tuning with every driving aid on, its
// chassis a body of a Bullet world over flat tarmac, the installation's schedule of fixed steps,
// and the driver's analogue input scripted by the race's step count (so that a race run again
// from a recorded frame is driven the same way).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/race/replay/BaseVehicleManagerReplay.h"
#include "libs/collisionlib/BulletWorld.h"
#include "libs/collisionlib/PhysicsWorldBuilder.h"
#include "libs/collisionlib/PhysicsWorldFactory.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/VehicleDataCache.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/physics/VehicleStepper.h"
#include "libs/physics/tests/TarmacTyre.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"

namespace ReplayRaceTest {

// Pull away, weave, brake, drive on: throttle and brakes 0 to 127, steering -127 to 127.
struct Controls {
    uint8_t throttle;
    uint8_t brake;
    int8_t steer;
};

inline Controls ScriptAt(int step)
{
    if (step < 40) return {127, 0, 0};
    if (step < 120) return {100, 0, int8_t((step / 12) % 2 ? 50 : -50)};
    if (step < 150) return {0, 90, 15};
    return {110, 0, int8_t(-20 + (step % 40))};
}

// Each fixed step, before physics, every car takes the script's input for the race's step.
class SampleRace : public CAbsRace {
public:
    void StepVehicle(int) override {}
    void OnPrePhysics() override
    {
        const Controls in = ScriptAt(GetStepCount());
        for (int i = 0; i < GetNumVehicles(); ++i) {
            CXR_BaseVehicle* v = GetVehicleManager()->GetVehicle(i);
            CXR_PhysicsComponent* car = v ? v->GetPhysicsComponent() : nullptr;
            if (!car) continue;
            car->GetDriverInput().cThrottle = in.throttle;
            car->GetDriverInput().cFrontBrake = in.brake;
            car->GetDriverInput().cSteer = uint8_t(in.steer);
        }
    }
};

// The race's world: Bullet over its own tarmac data and a flat grid, made by the world
// factory while a fixture is open (other races of the program get none).
class TarmacWorlds : public Physics::WorldBuilder {
public:
    Physics::World* Build(Physics::WorldData*) override
    {
        if (!s_active) return nullptr;
        auto* world = MemNew<Physics::BulletWorld>(&s_active->data, Physics::BulletWorld::kDefaultPoolSize,
                                                   Physics::BulletWorld::kDefaultPoolSize);
        world->SetTerrain(s_active->map.get());
        return world;
    }
    struct Ground {
        Physics::WorldData data;
        std::unique_ptr<CXR_AdjMap> map;
    };
    static inline Ground* s_active = nullptr;
};

class SampleRaceSetup {
public:
    // count cars side by side, the first the local human. False, with the reason, when
    // something cannot be set up.
    bool Open(int count, std::string& why)
    {
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_XmlMng::kOptionParseXml);
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        VehicleDataCache::DeleteInstance();
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        if (!Physics::LoadVehicleProperties("Data/Physics/VehicleProperties.xml")) {
            why = "the vehicle catalogue cannot be read";
            return false;
        }
        // The sample car's skeleton is made by the sample build; a test names its own.
        if (const Physics::VehicleProperties* car =
                Physics::VehiclePropertiesCatalog::GetInstance().Find(ZUN::CObjectId("TestCar")))
            const_cast<Physics::VehicleProperties*>(car)->deformableSkeletonFile = skeletonFile.c_str();
        PhysicsTest::EnsureBulletMemory();
        PhysicsTest::GridSpec grid;
        grid.cellsX = 20;
        grid.cellsZ = 100;
        grid.cellSize = 8.0f;
        grid.originX = -80.0f;
        grid.originZ = -40.0f;
        m_ground.map = PhysicsTest::MakeGridMap(grid);
        PhysicsSample::TarmacGrip grip;
        grip.longitudinalReduction = grip.sideReduction = 0.8f;
        grip.fullGripColdOrWorn = true;
        PhysicsSample::SetUpTarmacSoftSlick(m_ground.data, "Sample", grip);
        PhysicsTest::SetMaterialPhysics(m_ground.data, "TARMAC", 1.0f, 0.0f);
        Physics::WorldFactory* factory = Physics::WorldFactory::GetInstance();
        static const bool installed = (factory->SetBuilder(MemNew<TarmacWorlds>()), true);
        (void)installed;
        m_bMaterialsLoaded = factory->GetData().materialPhysicsLoaded;
        factory->GetData().materialPhysicsLoaded = true;
        TarmacWorlds::s_active = &m_ground;

        // The installation's schedule, which also sets the race's step lengths.
        if (!UpdateScheduler::LoadConfiguration(kRaceSchedulerConfigurationFile, &why)) return false;
        for (int i = 0; i < count; ++i) {
            CVehicleCfg* cfg = settings.AddParticipant();
            cfg->Flags = i == 0 ? CVehicleCfg::kFlagHuman : 0;
            cfg->Vehicle = ZUN::CObjectId("TestCar");
            Physics::RealismSettings& aids = cfg->RealismSettings;
            aids.bAutoTransmission = true;
            aids.bAntilockBrakingSystem = true;
            aids.bElectronicStabilityControl = true;
            aids.eTractionControl = Physics::EXR_TRACTION_CTRL_MEDIUM;
        }
        settings.NumVehicles = count;
        settings.NumLaps = 1;
        race = MemNew<SampleRace>();
        race->SetComponentsFile(componentsFile.empty() ? nullptr : componentsFile.c_str());
        if (!race->Init(&settings)) {
            why = "the race refused its settings";
            return false;
        }
        race->Start(1);
        for (int i = 0; i < count; ++i) {
            CXR_PhysicsComponent* car = Car(i);
            if (!car) {
                why = "car " + std::to_string(i) + " was not made";
                return false;
            }
            car->FollowTerrain(*m_ground.map);
            car->PlaceOnGround({float(i) * 6.0f - 60.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
            if (!Physics::VehicleStepper::IsCarriedBy(*car, car->GetWorld())) {
                why = "the chassis of car " + std::to_string(i) + " is not a body of the race's world";
                return false;
            }
        }
        race->BeginRace();
        return true;
    }

    ~SampleRaceSetup()
    {
        if (race) race->Release();
        UpdateScheduler::Shutdown();
        ResetRaceStepValues();
        TarmacWorlds::s_active = nullptr;
        Physics::WorldFactory::GetInstance()->GetData().materialPhysicsLoaded = m_bMaterialsLoaded;
        VehicleDataCache::DeleteInstance();
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }

    CXR_PhysicsComponent* Car(int index) const
    {
        CXR_BaseVehicle* v = race->GetVehicleManager()->GetVehicle(index);
        return v ? v->GetPhysicsComponent() : nullptr;
    }
    // One race step: the fixed step and the scheduled work.
    void Step()
    {
        race->FixedStep();
        race->RunScheduledUpdates();
    }
    // The whole race as a replay frame holds it (status and every car), as one hash.
    uint64_t Hash() const
    {
        Replay::BaseVehicleManagerReplay whole;
        whole.SetManager(race->GetVehicleManager());
        NET::BitStream s(1u << 18);
        whole.Write(s);
        return ZUN::Hash64(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
    }

    CAbsRaceSettings settings;
    SampleRace* race = nullptr;
    // The cars' component catalogue, when set before Open (none by default).
    std::string componentsFile;
    // The cars' skeleton file (none when empty).
    std::string skeletonFile;

private:
    TarmacWorlds::Ground m_ground;
    uint32_t m_options = 0;
    bool m_bMaterialsLoaded = false;
};

} // namespace ReplayRaceTest
