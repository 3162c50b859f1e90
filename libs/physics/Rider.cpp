// What both riders share: the fall flag, the weight shift and the state records.
#include "libs/physics/Rider.h"

#include <cmath>

#include "libs/collisionlib/PhysicsWorld.h"
#include "libs/collisionlib/StateEncoding.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Vehicle.h"
#include "libs/physics/StateRanges.h"
#include "platform/engine/Hash.h"

namespace Physics {

ZUN_METADATA_DEFINE(Rider, "Physics::Rider")
{
    c.Parent<VehicleElement>().StructId(ZUN::Hash64("Rider"));
    c.Member("RiderPosition", &Rider::RiderPosition);
    c.Member("Position", &Rider::Position);
    c.Member("Speed", &Rider::Speed);
    c.Member("IsFallen", &Rider::IsFallen);
    c.NoInstancer();
}

namespace {

using StateRanges::kSpeedComponentRange;
using StateRanges::kSpeedRange;

bool IsFinite(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

uint64_t Rider::GetClassId() const { return ZUN::Hash64("Rider"); }

float Rider::StepLength() const
{
    // The substep the vehicle is taking: a race step is taken in substeps (the controls, and
    // with them m_fLastStep, once per race step), and a stiff spring integrated over the
    // whole race step each substep would be thrown about.
    if (m_vehicle && m_vehicle->GetStepLength() > 0.0f) return m_vehicle->GetStepLength();
    if (m_fLastStep > 0.0f) return m_fLastStep;
    const World* world = m_vehicle ? m_vehicle->GetWorld() : nullptr;
    return world && world->GetFixedStep() > 0.0f ? world->GetFixedStep() : 0.0f;
}

float Rider::Gravity() const
{
    const World* world = m_vehicle ? m_vehicle->GetWorld() : nullptr;
    return world ? world->GetGravity() : World::kGravity;
}

void Rider::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    CollisionLib::WriteStateVector(stream, Position, CollisionLib::kWorldPositionRange, compact);
    CollisionLib::WriteStateVector(stream, Speed, kSpeedRange, compact);
    stream.WriteBool(IsFallen);
}

bool Rider::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    const ZUN::GVector3 position = CollisionLib::ReadStateVector(stream, CollisionLib::kWorldPositionRange, compact);
    const ZUN::GVector3 speed = CollisionLib::ReadStateVector(stream, kSpeedRange, compact);
    const bool fallen = stream.ReadBool();
    if (stream.ReadFailed() || !IsFinite(position) || !IsFinite(speed)) return false;
    Position = position;
    Speed = speed;
    IsFallen = fallen;
    return true;
}

} // namespace Physics
