// The sample installation's bike ("TestBike"), built from its tuning file through the race's
// stand-in set-up on a flat tarmac world with the sample tyres: what the bike tests, the bike
// state readers' fuzz entry and the benchmarks ride.
#pragma once
#include <cstdint>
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
#include "libs/xmllib/XmlMetadataSerializer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace PhysicsSample {

// Builds a complete, drivable bike in its constructor, moves it with fixed time steps and writes
// out its state as bytes. The constructor loads the tuning and the tyres, builds the world on that
// data, sets the bike up and places it at rest, and it stops at the first failure with the reason
// in fault. Callers must therefore find fault empty before they use Run or State. Run holds one
// input for a stretch of time and records the highest speed reached in maxSpeed.
struct SampleBike {
    // The sample's tuning, or the given one in its place (set up with the sample tyres).
    explicit SampleBike(const Physics::Vehicle::DataProperties* replacement = nullptr)
    {
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        const uint32_t options = GetXmlManager()->GetOptions();
        // XML parsing is switched on just for the two loads below. The manager is shared, so its
        // earlier options and the install root are put back before any early return.
        GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
        tuning.reset(static_cast<Physics::Vehicle::DataProperties*>(XmlMetadataSerializer().LoadObject(
            "Data/Physics/Vehicles/TestBike/TestBike.xml", Physics::Vehicle::DataProperties::GetMetaClass())));
        data.terrains[0].material.id = ZUN::CObjectId("TARMAC");
        data.terrains[0].material.index = 0;
        Physics::SetUpVehicleWorldData(data);
        auto* tyres = static_cast<Physics::TyresCatalogCollection*>(data.tyreCatalogues);
        const bool tyresFailed = tyres->Load(data, "Data/Physics/TyresCatalogCollection.xml");
        GetXmlManager()->SetOptions(options);
        ZUN::SetInstallRoot(nullptr);
        world = std::make_unique<Physics::World>(&data);
        if (!tuning) {
            fault = "the sample bike's tuning cannot be read";
            return;
        }
        if (tyresFailed) {
            fault = "the sample tyres cannot be read";
            return;
        }
        fault = Physics::SetUpTestVehicle(bike, replacement ? *replacement : *tuning, world.get());
        if (*fault) return;
        Physics::RealismSettings settings;
        settings.bAutoTransmission = true;
        bike.ApplyRealismSettings(settings);
        bike.m_uiFlags = Physics::Vehicle::kFlagPlayerDriven;
        Physics::VehiclePlacement::PlaceAtRest(bike, {0.0f, 0.0f, 0.0f}, 0.0f);
    }

    // Steps of 0.01 s with this input for the given time.
    void Run(float seconds, uint8_t throttle, uint8_t brake, int8_t steer = 0, int8_t shift = 0)
    {
        // The small margin absorbs rounding in the summed time: 0.2 s should give 20 steps, and a
        // sum ending just under 0.2 would otherwise add another.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) {
            bike.m_sInput = Physics::Vehicle::Input();
            bike.m_sInput.cThrottle = throttle;
            bike.m_sInput.cFrontBrake = brake;
            // The input holds raw bytes, so a signed value keeps its bit pattern: -30 is stored as
            // 226.
            bike.m_sInput.cSteer = uint8_t(steer);
            bike.m_sInput.cDriver = uint8_t(shift);
            Physics::VehicleStepper::Step(bike, kStep);
            if (bike.m_fSpeed > maxSpeed) maxSpeed = bike.m_fSpeed;
        }
    }

    std::vector<uint8_t> State(bool compact) const
    {
        NET::BitStream s(1u << 16);
        if (compact) bike.WriteCompactState(s);
        else bike.WriteState(s);
        return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength());
    }

    struct DataDelete {
        void operator()(Physics::Vehicle::DataProperties* d) const { MemDeleteObject(d); }
    };
    static constexpr float kStep = 0.01f;

    std::unique_ptr<Physics::Vehicle::DataProperties, DataDelete> tuning;
    // The world is given this object's address, so data is declared first and destroyed after it.
    Physics::WorldData data;
    std::unique_ptr<Physics::World> world;
    Physics::Vehicle bike{2};
    // Empty when the bike is ready, otherwise the reason the set-up stopped.
    const char* fault = "";
    float maxSpeed = 0.0f;
};

} // namespace PhysicsSample
