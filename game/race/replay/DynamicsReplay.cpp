/*
 * Writes the cloth instances, the collidables' dynamics and the vehicles' records to one stream
 * and reads them back in that order. The manager is looked up through the race on each call, so
 * Bind need only supply the race.
 */
#include "game/race/replay/DynamicsReplay.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::DynamicsReplay, "Replay::DynamicsReplay")
{
    c.Parent<Replay::RawDataReplay>().StructId(ZUN::Hash64("DynamicsReplay"));
    c.Getter("DynamicsReplayClassID", &Replay::DynamicsReplay::GetClassId);
}

namespace Replay {

uint64_t DynamicsReplay::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("DynamicsReplay");
    return s_id;
}

void DynamicsReplay::Write(NET::BitStream& stream)
{
    CXR_BaseVehicleManager* manager = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    if (!manager) return;
    // Without a simulation its two parts are left out of the stream, so the race that reads must
    // have one exactly when the writing race had.
    if (PhysicsSimulation* simulation = manager->GetPhysicsSimulation()) {
        simulation->WriteClothInstances(stream);
        simulation->CaptureCollidableDynamics(stream);
    }
    for (int i = 0; i < manager->GetVehicleCount(); ++i)
        if (const CXR_BaseVehicle* v = manager->GetVehicle(i)) v->WriteReplay(stream);
}

bool DynamicsReplay::Read(NET::BitStream& stream, bool catchUp)
{
    CXR_BaseVehicleManager* manager = m_pRace ? m_pRace->GetVehicleManager() : nullptr;
    if (!manager) return false;
    if (PhysicsSimulation* simulation = manager->GetPhysicsSimulation()) {
        // A refusal here returns before any car is touched.
        if (!simulation->ReadClothInstances(stream)) return false;
        simulation->RestoreCollidableDynamics(stream);
    }
    return m_oBackup.ReadAll(*manager, stream);
}

} // namespace Replay
