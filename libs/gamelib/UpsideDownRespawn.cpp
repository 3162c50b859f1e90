/*
 * Sends a vehicle to respawn when it has stood still long enough with two or more wheels off the
 * ground. Update works on the element's own AI and physics components and ignores the vehicle list
 * it is given.
 */
#include "libs/gamelib/UpsideDownRespawn.h"

#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/ManualRespawn.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/Wheel.h"

ZUN_METADATA_DEFINE(UpsideDownRespawn::Params, "UpsideDownRespawnParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("UpsideDownRespawnParams"));
    c.Member("RespawnUpsideDown", &UpsideDownRespawn::Params::RespawnUpsideDown);
}

ZUN_METADATA_DEFINE(UpsideDownRespawn, "UpsideDownRespawn")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("UpsideDownRespawn"));
    c.Member("FastForward", &UpsideDownRespawn::FastForward);
}

UpsideDownRespawn::Params::Params() { Id = ZUN::CObjectId("UpsideDownRespawn"); }

uint64_t UpsideDownRespawn::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("UpsideDownRespawnParams");
    return s_id;
}

PlayElement* UpsideDownRespawn::Params::CreateElement() const { return MemNew<UpsideDownRespawn>(); }

uint64_t UpsideDownRespawn::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("UpsideDownRespawn");
    return s_id;
}

// In testers' mode FastForward holds back the respawn in Update.
void UpsideDownRespawn::Reset() { FastForward = ManualRespawn::IsTestersMode(); }

void UpsideDownRespawn::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)dt;
    (void)vehicles;
    (void)count;
    CXR_AIComponent* ai = AI();
    // A step time of zero or less would spoil the division that turns seconds into steps.
    if (!ai || !m_pPhysics || !(ai->StepTime > 0.0f)) return;
    const float wait = m_pParams ? static_cast<const Params*>(m_pParams)->RespawnUpsideDown : 0.0f;
    // The wait is compared in whole steps: 3 s at 0.04 s a step is 75. Without parameters the wait
    // is 0.
    if (!ai->StoppedLongerThan(int(wait / ai->StepTime))) return;
    // The count starts again whether or not the vehicle is put back.
    ai->StoppedSteps = 0;
    int off = 0;
    for (int i = 0; i < m_pPhysics->GetWheelCount(); ++i)
        if (const Physics::Wheel* w = m_pPhysics->GetWheel(i); w && !w->IsOnGround()) ++off;
    // One lifted wheel is not enough, and missing wheels are not counted.
    if (off > 1 && !FastForward) ai->EnterWaitToRespawn(0);
}
