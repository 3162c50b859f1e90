// The physics library's test car ("TestCar", libs/physics/tests/data/TestCar.xml), built
// through the library's test set-up on a flat tarmac world with every driving aid switched
// on: what the state tests, the state readers' fuzz entry and the benchmarks drive.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/PhysicsWorldData.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/BumpGeneratorTable.h"
#include "libs/physics/tests/TestVehicleSetUp.h"
#include "libs/physics/TyresCatalogCollection.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/tests/TarmacTyre.h"
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace PhysicsSample {

// The tuning as the file gives it, read once; null when it cannot be read.
inline const Physics::Vehicle::DataProperties* SampleTuning()
{
    static Physics::Vehicle::DataProperties* tuning = [] {
        ZUN::SetInstallRoot("/");
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        auto* t = static_cast<Physics::Vehicle::DataProperties*>(
            XmlMetadataSerializer().LoadObject(QEL_PHYSICS_TEST_CAR, Physics::Vehicle::DataProperties::GetMetaClass()));
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(nullptr);
        return t;
    }();
    return tuning;
}

struct SampleCar {
    // Without the cockpit wheel, whose kicks draw on the vehicle's seed.
    explicit SampleCar(bool withSteeringWheel = true)
    {
        TarmacGrip grip;
        grip.longitudinalReduction = grip.sideReduction = 0.8f;
        grip.fullGripColdOrWorn = true;
        SetUpTarmacSoftSlick(data, "Sample", grip);
        world = std::make_unique<Physics::World>(&data);

        const Physics::Vehicle::DataProperties* tuning = SampleTuning();
        if (!tuning) {
            fault = "the sample car's tuning cannot be read";
            return;
        }
        Physics::Vehicle::DataProperties d(*tuning);
        if (!withSteeringWheel) {
            for (size_t i = 0; i < d.VehicleElement.Count(); ++i) {
                if (d.VehicleElement[i]->ID != ZUN::CObjectId("GfxSteeringWheel")) continue;
                MemDeleteObject(d.VehicleElement[i]);
                d.VehicleElement.RemoveAt(i);
                break;
            }
        }
        fault = Physics::SetUpTestVehicle(car, d, world.get());
        if (*fault) return;
        Physics::RealismSettings settings;
        settings.bAutoTransmission = true;
        settings.bAntilockBrakingSystem = true;
        settings.bElectronicStabilityControl = true;
        settings.eTractionControl = Physics::EXR_TRACTION_CTRL_MEDIUM;
        car.ApplyRealismSettings(settings);
        car.m_uiFlags = Physics::Vehicle::kFlagPlayerDriven;
        car.Reset(true);
        Physics::VehiclePlacement::PlaceAtRest(car, {0.0f, 0.0f, 0.0f}, 0.0f);
    }

    // One race step of 0.04 s with this input.
    void Step(uint8_t throttle, uint8_t brake, int8_t steer, uint8_t handbrake = 0)
    {
        car.m_sInput = Physics::Vehicle::Input();
        car.m_sInput.cThrottle = throttle;
        car.m_sInput.cFrontBrake = brake;
        car.m_sInput.cRearBrake = handbrake;
        car.m_sInput.cSteer = uint8_t(steer);
        Physics::VehicleStepper::Step(car, 0.04f);
    }

    std::vector<uint8_t> FullState() const { return Bytes(false); }
    std::vector<uint8_t> CompactState() const { return Bytes(true); }
    // The length of the current state in bits.
    uint32_t Bits(bool compact) const
    {
        NET::BitStream s(1u << 16);
        if (compact) car.WriteCompactState(s);
        else car.WriteState(s);
        return s.GetBitLength();
    }
    std::vector<uint8_t> Bytes(bool compact) const
    {
        NET::BitStream s(1u << 16);
        if (compact) car.WriteCompactState(s);
        else car.WriteState(s);
        return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
    }

    Physics::WorldData data;
    std::unique_ptr<Physics::World> world;
    Physics::Vehicle car{4};
    const char* fault = "";
};

} // namespace PhysicsSample
