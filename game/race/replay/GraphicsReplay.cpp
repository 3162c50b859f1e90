/*
 * Passes the cloth instances and the collidables' graphic state between the physics simulation and
 * a replay stream. Bind keeps the manager, and each call asks it for its simulation. The cloth
 * part lies first, so Read and Blend must get through it before they reach the collidables.
 */
#include "game/race/replay/GraphicsReplay.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::GraphicsReplay, "Replay::GraphicsReplay")
{
    c.Parent<Replay::RawDataReplay>().StructId(ZUN::Hash64("GraphicsReplay"));
    c.Member("RewindEffect", &Replay::GraphicsReplay::m_bRewindEffect);
}

namespace Replay {

uint64_t GraphicsReplay::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("GraphicsReplay");
    return s_id;
}

void GraphicsReplay::Bind(CAbsRace* race)
{
    m_pManager = race ? race->GetVehicleManager() : nullptr;
}

void GraphicsReplay::Write(NET::BitStream& stream)
{
    if (PhysicsSimulation* simulation = m_pManager ? m_pManager->GetPhysicsSimulation() : nullptr) {
        simulation->WriteClothInstances(stream);
        simulation->CaptureCollidableGraphics(stream);
    }
}

bool GraphicsReplay::Read(NET::BitStream& stream, bool catchUp)
{
    PhysicsSimulation* simulation = m_pManager ? m_pManager->GetPhysicsSimulation() : nullptr;
    // A missing simulation is a failure here, while Write just leaves the frame empty.
    if (!simulation || !simulation->ReadClothInstances(stream)) return false;
    simulation->RestoreCollidableGraphics(stream);
    return true;
}

void GraphicsReplay::Blend(NET::BitStream& a, NET::BitStream& b, float t, bool forward)
{
    PhysicsSimulation* simulation = m_pManager ? m_pManager->GetPhysicsSimulation() : nullptr;
    // Both cloth parts must be read before the blend, to bring each stream to its collidables; if
    // either is refused, nothing is blended.
    if (simulation && simulation->ReadClothInstances(b) && simulation->ReadClothInstances(a))
        simulation->InterpolateCollidableGraphics(a, b, t, forward, m_bRewindEffect);
}

} // namespace Replay
