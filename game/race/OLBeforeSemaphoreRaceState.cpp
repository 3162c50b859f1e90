/*
 * A pass-through state: its first PrePhysicsUpdate asks the race to change to the count-down, and
 * a flag keeps later steps from asking again.
 */
#include "game/race/OLBeforeSemaphoreRaceState.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(OLBeforeSemaphoreRaceState::Config, "OLBeforeSemaphoreRaceStateConfig")
{
    c.Parent<RaceState::Config>().StructId(ZUN::Hash64("OLBeforeSemaphoreRaceStateConfig"));
    c.Member("NeddedForMetadata", &OLBeforeSemaphoreRaceState::Config::NeddedForMetadata);
}

uint64_t OLBeforeSemaphoreRaceState::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("OLBeforeSemaphoreRaceStateConfig");
    return s_id;
}

RaceElement* OLBeforeSemaphoreRaceState::Config::CreateElement() const
{
    return CreateRaceElement<OLBeforeSemaphoreRaceState>();
}

void OLBeforeSemaphoreRaceState::PrePhysicsUpdate(const RaceStepContext& context)
{
    // The base update comes before the early return, so it still runs on steps after the request.
    RaceState::PrePhysicsUpdate(context);
    if (m_bSwitchRequested) return;
    static const ZUN::CObjectId kCountdown("SemaphoreCounting");
    if (m_pRace) m_pRace->ChangeRaceState(kCountdown);
    // Set even when m_pRace is null, so the request is not tried again on a later step.
    m_bSwitchRequested = true;
}
