// How well each driver the player does not race against directly drives ("PilotsSkills.xml"):
// a default skill, finish chance and ability bonus, and better values on favourite tracks.
// The menus and the simulation reach the members by name; none is saved.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

// A favourite track names a stage without its direction: the stage ids are the name with
// one of these suffixes, tried in this order.
inline constexpr const char* kStageDirectionSuffixes[] = {"_AB", "_AC", "_BA", "_BC", "_CA", "_CB"};
inline constexpr size_t kStageDirectionCount = 6;
// Ids and track names are read as at most this many characters.
inline constexpr size_t kMaxSkillNameLength = 31;

struct FavouriteTrack {
    // The track name without its stage-direction suffix.
    char TrackPartialId[256] = {};
    float Skill = 0.0f;
    // Percent chance of finishing.
    float Reliability = 0.0f;
    float AbilityBonus = 0.0f;

    // Takes the name and works out the stage ids it stands for.
    void SetTrackName(const char* name);
    bool MatchesStage(const ZUN::CObjectId& stageId) const;

    // The name with each direction suffix, made once when the name is set so that the
    // simulation hashes nothing.
    ZUN::CObjectId m_aoStageIds[kStageDirectionCount];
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

    // The first favourite track, in list order, that is the stage; null when none is.
    const FavouriteTrack* FindFavouriteTrack(const ZUN::CObjectId& stageId) const;
    // The values that hold on the stage: the favourite track's, else the defaults.
    float GetSkill(const ZUN::CObjectId& stageId) const;
    float GetReliability(const ZUN::CObjectId& stageId) const;
    float GetAbilityBonus(const ZUN::CObjectId& stageId) const;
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

    // Reads "PilotsSkills.xml": each child element of the root is one driver, appended in
    // document order. False, with the reason, when the file cannot be read (the list is
    // then as it was), and also when it lists more drivers or favourite tracks than the
    // list holds: those are left out, the rest is kept, and the reason says how many.
    bool Load(const char* path, ZUN::TString* error);
    // The same from a document's root; answers the number of drivers and favourite
    // tracks left out for want of room.
    size_t Read(const CXR_XmlElement* root);
    // Every driver freed.
    void Clear();
    // The driver whose id is that one; null when none is.
    const PilotSkills* Find(const ZUN::CObjectId& pilotId) const;
    ZUN_METADATA_DECLARE(PilotSkillsList);
};

} // namespace DB
