/*
 * Answers the track map's questions from the current race each time they are asked, keeping
 * nothing between calls. The player's place and direction both come from one walk from the race
 * down to the body of the first local human car, while opponents are read from the race's online
 * participant records. Where a link of that walk is absent, the answer is the zero vector.
 */
#include "game/online/OLTrackMapDataProvider.h"

#include "libs/collisionlib/PhysicsObject.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/OnlineParticipantRecord.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/gamelib/VData.h"

namespace {

// The first local human car's body pose; false without one.
bool PlayerPose(ZUN::GVector3& position, ZUN::GQuaternion& rotation)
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

ZUN::GVector3& OLTrackMapDataProvider::GetPlayerPosition(ZUN::GVector3& out)
{
    ZUN::GQuaternion rotation;
    if (!PlayerPose(out, rotation)) out = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    return out;
}

ZUN::GVector3& OLTrackMapDataProvider::GetPlayerDirection(ZUN::GVector3& out)
{
    ZUN::GVector3 position;
    ZUN::GQuaternion rotation;
    out = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    if (!PlayerPose(position, rotation)) return out;
    // The body's forward axis: the third row of its world matrix.
    ZUN::GMatrix m;
    // The scale of 1 on each axis leaves the rotation's rows unstretched, so the third row can
    // serve as a direction.
    m.MakeTransformation(ZUN::GVector3{1.0f, 1.0f, 1.0f}, rotation, position);
    out = ZUN::GVector3{m.m[2][0], m.m[2][1], m.m[2][2]};
    return out;
}

int OLTrackMapDataProvider::GetOpponentCount()
{
    const CAbsRace* race = CurrentRace.Get();
    const int n = race ? race->GetOnlineParticipantCount() - 1 : 0;
    // With 4 participants this gives 3; an empty list gives -1, which is raised to 0.
    return n > 0 ? n : 0;
}

ZUN::GVector3& OLTrackMapDataProvider::GetOpponentPosition(ZUN::GVector3& out, int index)
{
    out = ZUN::GVector3{0.0f, 0.0f, 0.0f};
    CAbsRace* race = CurrentRace.Get();
    if (!race || index < 0 || index >= GetOpponentCount()) return out;
    // Opponents count from 0 and skip participant 0: with 4 participants, index 2 reads
    // participant 3, and index 3 is refused above. A null record leaves the zeros.
    if (const OnlineParticipantRecord* r = race->GetOnlineParticipant(index + 1)) out = r->position;
    return out;
}
