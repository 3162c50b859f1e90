/*
 * Watches one vehicle through its AI component and notifies the race when it has stood still long
 * enough with an edge distance below zero. Params is the data side, which creates the element;
 * Update does the checking.
 */
#include "libs/gamelib/OutOfTrackMessage.h"

#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/AbsRace.h"
#include "libs/gamelib/PlayComponent.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(OutOfTrackMessage::Params, "OutOfTrackMessageParams")
{
    c.Parent<PlayElement::Params>().StructId(ZUN::Hash64("OutOfTrackMessageParams"));
    c.Member("m_bNotUsed", &OutOfTrackMessage::Params::m_bNotUsed);
}

ZUN_METADATA_DEFINE(OutOfTrackMessage, "OutOfTrackMessage")
{
    c.NoInstancer();
    c.Parent<PlayElement>().StructId(ZUN::Hash64("OutOfTrackMessage"));
    c.Member("RespawnWaitTime", &OutOfTrackMessage::RespawnWaitTime);
}

OutOfTrackMessage::Params::Params() { Id = ZUN::CObjectId("OutOfTrackMessage"); }

uint64_t OutOfTrackMessage::Params::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("OutOfTrackMessageParams");
    return s_id;
}

PlayElement* OutOfTrackMessage::Params::CreateElement() const { return MemNew<OutOfTrackMessage>(); }

uint64_t OutOfTrackMessage::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("OutOfTrackMessage");
    return s_id;
}

void OutOfTrackMessage::Update(float dt, CXR_BaseVehicle* const* vehicles, int count)
{
    (void)dt;
    (void)vehicles;
    (void)count;
    CXR_AIComponent* ai = AI();
    // The step time is a divisor below, so zero, negative and NaN values all stop here.
    if (!ai || !m_pPlay || !(ai->StepTime > 0.0f)) return;
    // The wait is turned into whole steps, rounded down: 2 seconds at 0.5 a step gives 4.
    if (!ai->StoppedLongerThan(int(RespawnWaitTime / ai->StepTime))) return;
    float left = 0.0f, right = 0.0f;
    m_pPlay->GetEdgeDistances(left, right);
    if (!(left < 0.0f || right < 0.0f)) return;
    // Restarting the count makes a vehicle that stays put wait again before the next event.
    ai->StoppedSteps = 0;
    if (CAbsRace* race = m_pPlay->GetRace()) race->Notify(kEventOutOfTrack, 0);
}
