/*
 * Decides at each update whether this vehicle is about to be lapped, and leaves the answer in a
 * flag for others to read. It looks at one vehicle, the neighbour behind given by the play
 * component, and compares gap and lap counts.
 */
#include "libs/gamelib/BlueFlag.h"

#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(BlueFlag::Params, "BlueFlagParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("BlueFlagParams"));
    c.Member("BlueFlagDistance", &BlueFlag::Params::BlueFlagDistance);
}

ZUN_METADATA_DEFINE(BlueFlag, "BlueFlag")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("BlueFlag"));
    c.Member("Raised", &BlueFlag::Raised);
}

BlueFlag::Params::Params() { Id = ZUN::CObjectId("BlueFlag"); }

uint64_t BlueFlag::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("BlueFlagParams");
    return s_id;
}

PlayElement* BlueFlag::Params::CreateElement() const { return MemNew<BlueFlag>(); }

uint64_t BlueFlag::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("BlueFlag");
    return s_id;
}

void BlueFlag::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)dt;
    // Lowered first, so each early return below leaves the flag down and not at its value from the
    // last step.
    Raised = false;
    if (!m_pPlay || !vehicles) return;
    const int q = m_pPlay->GetNeighbourBehind();
    if (q < 0 || q >= count || q >= m_pPlay->GetGapCount() || !vehicles[q] || q == m_pPlay->m_iVehicleIndex) return;
    const CXR_PlayComponent* other = vehicles[q]->GetPlayComponent();
    if (!other) return;
    const float x = m_pPlay->Gap()[q];
    // Gaps behind are negative: with a distance of 20, a gap of -12 can raise the flag and -25
    // cannot. Without parameters the distance is 0, which no gap satisfies.
    const float distance = m_pParams ? static_cast<const Params*>(m_pParams)->BlueFlagDistance : 0.0f;
    const int lap = m_pPlay->GetHighestLapCount();
    const bool counted = !m_pPhysics || !(m_pPhysics->GetState() & CXR_PlayComponent::kStateNoOvertakes);
    // The one behind is close, a lap ahead, and this vehicle has started its laps.
    Raised = x < 0.0f && x > -distance && lap >= 0 && lap < other->GetHighestLapCount() && counted;
}
