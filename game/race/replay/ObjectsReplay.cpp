/*
 * Passes the state of the race's collidable objects between the physics simulation and the
 * replay's bit stream. Bind stores the vehicle manager, and the other calls ask it for the
 * simulation each time, so a missing manager or simulation is tolerated everywhere.
 */
#include "game/race/replay/ObjectsReplay.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::ObjectsReplay, "Replay::ObjectsReplay")
{
    c.Parent<Replay::RawDataReplay>().StructId(ZUN::Hash64("ObjectsReplay"));
    c.Getter("ObjectsReplayClassID", &Replay::ObjectsReplay::GetClassId);
}

namespace Replay {

uint64_t ObjectsReplay::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("ObjectsReplay");
    return s_id;
}

void ObjectsReplay::Bind(CAbsRace* race)
{
    m_pManager = race ? race->GetVehicleManager() : nullptr;
}

void ObjectsReplay::Write(NET::BitStream& stream)
{
    // Without a simulation nothing is written, which leaves a record with an empty payload.
    if (PhysicsSimulation* simulation = m_pManager ? m_pManager->GetPhysicsSimulation() : nullptr)
        simulation->CaptureCollidableObjects(stream);
}

bool ObjectsReplay::Read(NET::BitStream& stream, bool catchUp)
{
    PhysicsSimulation* simulation = m_pManager ? m_pManager->GetPhysicsSimulation() : nullptr;
    // No simulation counts as success, to match the empty record that Write leaves in that case.
    return !simulation || simulation->RestoreCollidableObjects(stream, catchUp);
}

bool ObjectsReplay::BeginCatchUp()
{
    if (PhysicsSimulation* simulation = m_pManager ? m_pManager->GetPhysicsSimulation() : nullptr)
        simulation->ResetAnimators(false);
    return true;
}

} // namespace Replay
