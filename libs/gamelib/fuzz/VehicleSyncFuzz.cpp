// Fuzz entry for a vehicle entry from a peer (what follows the object key in message 141):
// the bytes are read by a replica at local step 1010 and applied at its next update. A
// refused entry leaves the car exactly as it was; an applied one leaves a finite car and a
// finite drawn placement.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "libs/gamelib/SyncVehicle.h"
#include "libs/genericlib/Memory.h"
#include "libs/physics/CarInputHandler.h"
#include "libs/physics/DoubleSpeedDamper.h"
#include "libs/physics/tests/PlainTestCar.h"

namespace {

void VehicleSyncCheck(bool ok)
{
    if (!ok) std::abort();
}

bool VehicleSyncFinite(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string StateBytes(const Physics::Vehicle& v)
{
    NET::BitStream s;
    v.WriteState(s);
    return std::string(reinterpret_cast<const char*>(s.GetData()), s.GetByteLength());
}

// The tests' car: four wheels, 1200 kg, an input handler.
struct Car {
    Car()
    {
        VehicleSyncCheck(PhysicsTest::SetUpPlainCar(vehicle));
    }
    Physics::Vehicle vehicle{4};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 2048) return 0;
    static Car car;
    car.vehicle.SetPose({0.0f, 0.0f, 0.0f}, ZUN::GQuaternion::IDENTITY, {0.0f, 0.0f, 0.0f});
    SyncVehicle replica({}, &car.vehicle, false, 1.0f / 60.0f);
    const std::string before = StateBytes(car.vehicle);
    NET::BitStream in(data, uint32_t(size));
    if (!replica.ReadState(in, 1010)) {
        VehicleSyncCheck(replica.GetPendingTick() == 0);
        return 0;
    }
    VehicleSyncCheck(in.GetCursor() <= in.GetBitLength());
    replica.PreUpdate(1010, 1.0f / 60.0f);
    if (replica.GetAppliedCount() == 0) {
        VehicleSyncCheck(replica.GetRefusedCount() == 1);
        VehicleSyncCheck(StateBytes(car.vehicle) == before);
        return 0;
    }
    VehicleSyncCheck(VehicleSyncFinite(car.vehicle.m_oReference.m_vPos) && VehicleSyncFinite(car.vehicle.m_oReference.m_vSpeed));
    for (int i = 0; i < 4; ++i) replica.PostUpdate(1010, 1.0f / 60.0f);
    const ZUN::GMatrix& m = replica.GetDisplayMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) VehicleSyncCheck(std::isfinite(m.m[r][c]));
    return 0;
}
