// Fuzz entry for the state readers of a bike's rider and input handler, as a replay or a
// peer feeds them. The first byte picks the form (bit 0: compact) and the element (bits 1-2:
// MX rider, physics rider, older lean handler, handlebar handler); the rest is the record.
// A record is either refused, leaving the element as it was, or taken with every value
// finite; a rider then takes a few steps on it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/HandlebarBikeInputHandler.h"
#include "libs/physics/MXRider.h"
#include "libs/physics/OldPhysicsBikeInputHandler.h"
#include "libs/physics/PhysicsRider.h"
#include "libs/physics/Vehicle.h"

namespace {

void BikeStateRequire(bool condition)
{
    if (!condition) std::abort();
}

bool Finite(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Same(const ZUN::GVector3& a, const ZUN::GVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void CheckRider(Physics::Rider& rider, NET::BitStream& stream, bool compact)
{
    const ZUN::GVector3 position = rider.Position, speed = rider.Speed;
    const bool fallen = rider.IsFallen;
    const bool taken = compact ? rider.ReadCompactState(stream) : rider.ReadState(stream);
    if (!taken) {
        BikeStateRequire(Same(rider.Position, position) && Same(rider.Speed, speed) && rider.IsFallen == fallen);
        return;
    }
    BikeStateRequire(Finite(rider.Position) && Finite(rider.Speed));
    for (int i = 0; i < 4; ++i) {
        rider.UpdateControls(1.0f / 60.0f);
        rider.UpdateForces();
    }
}

void CheckHandler(Physics::BikeInputHandler& handler, NET::BitStream& stream, bool compact)
{
    const float lean = handler.RiderLean;
    const auto* old = dynamic_cast<Physics::OldPhysicsBikeInputHandler*>(&handler);
    const float desired = old ? old->DesiredLean : 0.0f;
    const float timers[] = {handler.MainBrakeReactionTime, handler.SecondaryBrakeReactionTime, handler.GearChangeTimer};
    const bool taken = compact ? handler.ReadCompactState(stream) : handler.ReadState(stream);
    if (!taken) {
        BikeStateRequire(handler.RiderLean == lean && (!old || old->DesiredLean == desired));
        BikeStateRequire(handler.MainBrakeReactionTime == timers[0] && handler.SecondaryBrakeReactionTime == timers[1] &&
                handler.GearChangeTimer == timers[2]);
        return;
    }
    BikeStateRequire(std::isfinite(handler.RiderLean) && (!old || std::isfinite(old->DesiredLean)));
    BikeStateRequire(std::isfinite(handler.MainBrakeReactionTime) && std::isfinite(handler.SecondaryBrakeReactionTime) &&
            std::isfinite(handler.GearChangeTimer));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > 4096) return 0;
    const bool compact = data[0] & 1;
    const int kind = (data[0] >> 1) & 3;
    Physics::Vehicle bike{2};
    bike.m_oReference.SetMass(150.0f);
    NET::BitStream stream(data + 1, uint32_t(size - 1));
    Physics::VehicleElement* element = nullptr;
    switch (kind) {
    case 0: element = Physics::MXRider::Properties().CreateElement(bike); break;
    case 1: element = Physics::PhysicsRider::Properties().CreateElement(bike); break;
    case 2: element = Physics::OldPhysicsBikeInputHandler::Properties().CreateElement(bike); break;
    default: element = Physics::HandlebarBikeInputHandler::Properties().CreateElement(bike); break;
    }
    BikeStateRequire(element != nullptr);
    if (auto* rider = dynamic_cast<Physics::Rider*>(element)) CheckRider(*rider, stream, compact);
    else CheckHandler(*static_cast<Physics::BikeInputHandler*>(element), stream, compact);
    MemDeleteObject(element);
    return 0;
}
