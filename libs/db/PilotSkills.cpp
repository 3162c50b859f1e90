// Driver skill records and their reflection.
#include "libs/db/PilotSkills.h"

#include "libs/genericlib/Memory.h"

namespace DB {

PilotSkills::~PilotSkills()
{
    for (auto*& track : m_apFavouriteTrack) {
        MemDeleteObject(track);
        track = nullptr;
    }
}

PilotSkillsList::~PilotSkillsList()
{
    for (auto*& pilot : m_apPilotSkills) {
        MemDeleteObject(pilot);
        pilot = nullptr;
    }
}

} // namespace DB

ZUN_METADATA_DEFINE(DB::FavouriteTrack, "FavouriteTrack")
{
    c.Member("TrackPartialId", &DB::FavouriteTrack::TrackPartialId).NotSaved();
    c.Member("Skill", &DB::FavouriteTrack::Skill).NotSaved();
    c.Member("Reliability", &DB::FavouriteTrack::Reliability).NotSaved();
    c.Member("AbilityBonus", &DB::FavouriteTrack::AbilityBonus).NotSaved();
}

ZUN_METADATA_DEFINE(DB::PilotSkills, "PilotSkills")
{
    c.Member("PilotId", &DB::PilotSkills::PilotId).NotSaved();
    c.Member("DefaultSkill", &DB::PilotSkills::DefaultSkill).NotSaved();
    c.Member("DefaultAbilityBonus", &DB::PilotSkills::DefaultAbilityBonus).NotSaved();
    c.Member("NOfFavouriteTracks", &DB::PilotSkills::NOfFavouriteTracks).NotSaved();
    c.Member("FavouriteTrack", &DB::PilotSkills::m_apFavouriteTrack).NotSaved();
}

ZUN_METADATA_DEFINE(DB::PilotSkillsList, "PilotSkillsList")
{
    c.Member("NOfPilots", &DB::PilotSkillsList::NOfPilots).NotSaved();
    c.Member("PilotSkillsList", &DB::PilotSkillsList::m_apPilotSkills).NotSaved();
}
