// How well each driver the player does not race against directly drives ("PilotsSkills.xml"):
// a default skill, finish chance and ability bonus, and better values on favourite tracks.
// The menus and the simulation reach the members by name; none is saved.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {

struct FavouriteTrack {
    // The track name without its stage-direction suffix.
    char TrackPartialId[256] = {};
    float Skill = 0.0f;
    // Percent chance of finishing.
    float Reliability = 0.0f;
    float AbilityBonus = 0.0f;
    ZUN_METADATA_DECLARE(FavouriteTrack);
};

struct PilotSkills {
    static constexpr int32_t kMaxFavouriteTracks = 20;

    PilotSkills() = default;
    ~PilotSkills();
    PilotSkills(const PilotSkills&) = delete;
    PilotSkills& operator=(const PilotSkills&) = delete;

    ZUN::CObjectId PilotId;
    float DefaultSkill = 0.0f;
    float m_fDefaultReliability = 0.0f;
    float DefaultAbilityBonus = 0.0f;
    int32_t NOfFavouriteTracks = 0;
    // Owned; entries past the count are null.
    FavouriteTrack* m_apFavouriteTrack[kMaxFavouriteTracks] = {};
    ZUN_METADATA_DECLARE(PilotSkills);
};

struct PilotSkillsList {
    static constexpr int32_t kMaxPilots = 500;

    PilotSkillsList() = default;
    ~PilotSkillsList();
    PilotSkillsList(const PilotSkillsList&) = delete;
    PilotSkillsList& operator=(const PilotSkillsList&) = delete;

    int32_t NOfPilots = 0;
    // Owned; entries past the count are null.
    PilotSkills* m_apPilotSkills[kMaxPilots] = {};
    ZUN_METADATA_DECLARE(PilotSkillsList);
};

} // namespace DB
