/*
 * Stores and restores the changed points of the cars' deformable bodies by passing one stream
 * through each skeleton in turn. Bind comes first, because Write, Read and Blend all walk the
 * manager it keeps. This code adds no vehicle index or count to the stream, so Read and Blend must
 * meet the same skeletons in the same order as Write did.
 */
#include "game/race/replay/CarSkeletonReplay.h"

#include "game/race/animators/DeformableSkeleton.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/BaseVehicleManager.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Replay::CarSkeletonReplay, "Replay::CarSkeletonReplay")
{
    c.Parent<Replay::RawDataReplay>().StructId(ZUN::Hash64("CarSkeletonReplay"));
    c.Getter("CarSkeletonReplayClassID", &Replay::CarSkeletonReplay::GetClassId);
}

namespace Replay {

uint64_t CarSkeletonReplay::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("CarSkeletonReplay");
    return s_id;
}

void CarSkeletonReplay::Bind(CAbsRace* race)
{
    // A null race clears the manager; Write and Blend then do nothing, and Read succeeds without
    // touching the stream.
    m_pManager = race ? race->GetVehicleManager() : nullptr;
}

namespace {

// The body skeleton of the manager's vehicle `index`, or null.
PhysicsAnimators::DeformableSkeleton* SkeletonOf(const CXR_BaseVehicleManager& manager, int index)
{
    const CXR_BaseVehicle* vehicle = manager.GetVehicle(index);
    const CXR_PhysicsComponent* physics = vehicle ? vehicle->GetPhysicsComponent() : nullptr;
    // The cast gives null for a missing skeleton and for one of another type alike, so callers
    // need a single test.
    return physics ? dynamic_cast<PhysicsAnimators::DeformableSkeleton*>(physics->GetDeformableSkeleton()) : nullptr;
}

} // namespace

void CarSkeletonReplay::Write(NET::BitStream& stream)
{
    if (!m_pManager) return;
    for (int i = 0; i < m_pManager->GetVehicleCount(); ++i)
        if (const PhysicsAnimators::DeformableSkeleton* skeleton = SkeletonOf(*m_pManager, i))
            skeleton->WriteChangedPoints(stream);
}

bool CarSkeletonReplay::Read(NET::BitStream& stream, bool catchUp)
{
    if (!m_pManager) return true;
    // Stops at the first refusal, since the next skeleton's record can only be found where this
    // one ended.
    for (int i = 0; i < m_pManager->GetVehicleCount(); ++i)
        if (PhysicsAnimators::DeformableSkeleton* skeleton = SkeletonOf(*m_pManager, i))
            if (!skeleton->ReadChangedPoints(stream, catchUp)) return false;
    return true;
}

void CarSkeletonReplay::Blend(NET::BitStream& a, NET::BitStream& b, float t, bool /*forward*/)
{
    if (!m_pManager) return;
    for (int i = 0; i < m_pManager->GetVehicleCount(); ++i)
        if (PhysicsAnimators::DeformableSkeleton* skeleton = SkeletonOf(*m_pManager, i))
            if (!skeleton->BlendChangedPoints(a, b, t)) return;
}

} // namespace Replay
