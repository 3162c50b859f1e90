/*
 * Counts the consecutive steps a bike's rider is down and, once they add up to the configured
 * wait, sends the computer driver into its respawn wait. The Params object creates the element and
 * supplies the wait, while the rider is looked up afresh in the physics component at each update.
 */
#include "libs/gamelib/BikeAutoRespawn.h"

#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Rider.h"

ZUN_METADATA_DEFINE(BikeAutoRespawn::Params, "BikeAutoRespawnParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("BikeAutoRespawnParams"));
    c.Member("RespawnWaitTime", &BikeAutoRespawn::Params::RespawnWaitTime);
}

ZUN_METADATA_DEFINE(BikeAutoRespawn, "BikeAutoRespawn")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("BikeAutoRespawn"));
    c.Member("m_iCounter", &BikeAutoRespawn::m_iCounter);
}

BikeAutoRespawn::Params::Params() { Id = ZUN::CObjectId("BikeAutoRespawn"); }

uint64_t BikeAutoRespawn::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("BikeAutoRespawnParams");
    return s_id;
}

PlayElement* BikeAutoRespawn::Params::CreateElement() const { return MemNew<BikeAutoRespawn>(); }

uint64_t BikeAutoRespawn::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("BikeAutoRespawn");
    return s_id;
}

void BikeAutoRespawn::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)dt;
    (void)vehicles;
    (void)count;
    const auto* rider = m_pPhysics ? dynamic_cast<const Physics::Rider*>(m_pPhysics->FindElement(ZUN::CObjectId("Rider"))) : nullptr;
    if (!rider) return;
    // One step with the rider up clears the count, so separate short falls do not add up.
    m_iCounter = rider->HasFallen() ? m_iCounter + 1 : 0;
    CXR_AIComponent* ai = AI();
    // The wait is in seconds and the count in steps: 1 s at a step of 0.04 s is 25 steps, and the
    // strict comparison fires on the 26th. A zero step time is skipped, as it would divide by
    // zero.
    const float wait = m_pParams ? static_cast<const Params*>(m_pParams)->RespawnWaitTime : 1.0f;
    if (ai && ai->StepTime > 0.0f && float(m_iCounter) > wait / ai->StepTime) ai->EnterWaitToRespawn(0);
}
