/*
 * Reads the first human car's physics pose afresh on each call and writes the result through the
 * caller's vector, which is also returned. Both getters share one helper that walks from the
 * current race down to the physics body and gives up at the first null link, so they also answer
 * while no race runs.
 */
#include "game/overprints/ZOGOTrackMapDefaultDataProvider.h"

#include "libs/collisionlib/PhysicsObject.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VData.h"

namespace {

// The first human car's body pose; false without one.
bool FirstHumanPose(ZUN::GVector3& position, ZUN::GQuaternion& rotation)
{
    const CAbsRace* race = CurrentRace.Get();
    const VData* human = race ? race->GetHumanVData(0) : nullptr;
    const CXR_BaseVehicle* car = human ? human->vehicle : nullptr;
    const CXR_PhysicsComponent* physics = car ? car->GetPhysicsComponent() : nullptr;
    const Physics::Object* body = physics ? physics->GetBody() : nullptr;
    if (!body) return false;
    body->GetPose(position, rotation);
    return true;
}

} // namespace

ZUN::GVector3& CXR_ZOGOTrackMapDefaultDataProvider::GetPlayerPosition(ZUN::GVector3& out)
{
    ZUN::GQuaternion rotation;
    if (!FirstHumanPose(out, rotation)) out = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    return out;
}

ZUN::GVector3& CXR_ZOGOTrackMapDefaultDataProvider::GetPlayerDirection(ZUN::GVector3& out)
{
    ZUN::GVector3 position;
    ZUN::GQuaternion rotation;
    // Zeroed before the lookup, so the early return hands back a zero vector, not what the caller
    // left in it.
    out = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    if (!FirstHumanPose(position, rotation)) return out;
    ZUN::GMatrix m;
    // With a scale of 1 on each axis, a unit rotation gives a direction of length 1.
    m.MakeTransformation(ZUN::GVector3{1.0f, 1.0f, 1.0f}, rotation, position);
    out = ZUN::GVector3{m.m[2][0], m.m[2][1], m.m[2][2]};
    return out;
}
