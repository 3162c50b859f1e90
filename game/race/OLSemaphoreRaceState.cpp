#include "game/race/OLSemaphoreRaceState.h"

#include "libs/gamelib/AbsRace.h"
#include "libs/genericlib/MetadataRegistration.h"

ZUN_METADATA_DEFINE(OLSemaphoreRaceState::Config, "OLSemaphoreRaceStateConfig")
{
    c.Parent<SemaphoreRaceState::Config>().StructId(ZUN::Hash64("OLSemaphoreRaceStateConfig"));
    c.Member("OLNeededForMetaData", &OLSemaphoreRaceState::Config::OLNeededForMetaData);
}

uint64_t OLSemaphoreRaceState::Config::GetClassId() const
{
    static const uint64_t s_id = ZUN::Hash64("OLSemaphoreRaceStateConfig");
    return s_id;
}

RaceElement* OLSemaphoreRaceState::Config::CreateElement() const { return CreateRaceElement<OLSemaphoreRaceState>(); }

bool OLSemaphoreRaceState::IsStartReached() const { return !CurrentRace || CurrentRace->IsStartTimeReached(); }
