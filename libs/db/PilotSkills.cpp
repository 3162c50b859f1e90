// Driver skill records and their reflection.
#include "libs/db/PilotSkills.h"

#include <cstdio>
#include <cstring>

#include "libs/db/XmlRecordReaders.h"
#include "libs/genericlib/Memory.h"

namespace DB {

namespace {

// Each of the three values of a driver or a favourite track; false for another element.
bool ReadSkillValue(const CXR_XmlElement* element, float* skill, float* reliability, float* bonus)
{
    // The result tells PilotSkillsList::Read whether the child was a plain value or still has to
    // be tested as a favourite track.
    return XmlReadFloatIfNamed(skill, element, u"Skill") || XmlReadFloatIfNamed(reliability, element, u"Reliability") ||
           XmlReadFloatIfNamed(bonus, element, u"AbilityBonus");
}

} // namespace

// A null name counts as empty, and one longer than 255 characters is cut. The name must not point
// into TrackPartialId itself, as snprintf may not copy between overlapping buffers.
void FavouriteTrack::SetTrackName(const char* name)
{
    std::snprintf(TrackPartialId, sizeof(TrackPartialId), "%s", name ? name : "");
    // Room for the longest case: 255 characters, a suffix of 3 and the terminator make 259, within
    // the 260 bytes.
    char buffer[sizeof(TrackPartialId) + 4];
    for (size_t i = 0; i < kStageDirectionCount; ++i) {
        // A name "X" gives "X_AB", "X_AC" and so on up to "X_CB".
        std::snprintf(buffer, sizeof(buffer), "%s%s", TrackPartialId, kStageDirectionSuffixes[i]);
        m_aoStageIds[i] = ZUN::CObjectId(buffer);
    }
}

// Compares ready-made ids only, so it is right only after SetTrackName; writing TrackPartialId
// directly leaves the old ids in place.
bool FavouriteTrack::MatchesStage(const ZUN::CObjectId& stageId) const
{
    for (const ZUN::CObjectId& id : m_aoStageIds)
        if (id.IsEqual(stageId)) return true;
    return false;
}

const FavouriteTrack* PilotSkills::FindFavouriteTrack(const ZUN::CObjectId& stageId) const
{
    // The second bound keeps the index inside the array even if the public count were set too
    // high.
    for (int32_t i = 0; i < NOfFavouriteTracks && i < kMaxFavouriteTracks; ++i)
        if (m_apFavouriteTrack[i] && m_apFavouriteTrack[i]->MatchesStage(stageId)) return m_apFavouriteTrack[i];
    return nullptr;
}

// The track's value replaces the default and is not mixed with it: a favourite track read without
// a "Skill" element answers 0, not DefaultSkill.
float PilotSkills::GetSkill(const ZUN::CObjectId& stageId) const
{
    const FavouriteTrack* track = FindFavouriteTrack(stageId);
    return track ? track->Skill : DefaultSkill;
}

float PilotSkills::GetReliability(const ZUN::CObjectId& stageId) const
{
    const FavouriteTrack* track = FindFavouriteTrack(stageId);
    return track ? track->Reliability : m_fDefaultReliability;
}

float PilotSkills::GetAbilityBonus(const ZUN::CObjectId& stageId) const
{
    const FavouriteTrack* track = FindFavouriteTrack(stageId);
    return track ? track->AbilityBonus : DefaultAbilityBonus;
}

bool PilotSkillsList::Load(const char* path, ZUN::TString* error)
{
    size_t ignored = 0;
    // Nothing is cleared first, so a second load appends to the drivers already there, and Find
    // then answers the earlier of two equal ids.
    if (!ReadXmlFile(path, error, [&](const CXR_XmlElement* root) { ignored = Read(root); })) return false;
    if (ignored == 0) return true;
    if (error) {
        *error = ZUN::TString(path) + ": " + std::to_string(ignored) +
                 " drivers or favourite tracks past the list's room (500 drivers, 20 tracks each) left out";
    }
    return false;
}

size_t PilotSkillsList::Read(const CXR_XmlElement* root)
{
    size_t ignored = 0;
    ForEachChildElement(root, [&](const CXR_XmlElement* driverElement) {
        // A driver without room counts once, whatever tracks it lists: 503 drivers read into an
        // empty list give 3.
        if (NOfPilots >= kMaxPilots) {
            ++ignored;
            return;
        }
        PilotSkills* driver = MemNew<PilotSkills>();
        if (!driver) return;
        char key[kMaxSkillNameLength + 1] = {};
        XmlReadCharsAttribute(key, sizeof(key), driverElement, u"key");
        driver->PilotId = ZUN::CObjectId(key);
        ForEachChildElement(driverElement, [&](const CXR_XmlElement* element) {
            if (ReadSkillValue(element, &driver->DefaultSkill, &driver->m_fDefaultReliability,
                               &driver->DefaultAbilityBonus))
                return;
            if (!XmlIsNamed(element, u"FavouriteTrack")) return;
            // Tracks are counted per driver, so one with 22 favourite tracks keeps the first 20
            // and adds 2 to the total.
            if (driver->NOfFavouriteTracks >= PilotSkills::kMaxFavouriteTracks) {
                ++ignored;
                return;
            }
            FavouriteTrack* track = MemNew<FavouriteTrack>();
            if (!track) return;
            char name[kMaxSkillNameLength + 1] = {};
            XmlReadCharsAttribute(name, sizeof(name), element, u"key");
            track->SetTrackName(name);
            ForEachChildElement(element, [&](const CXR_XmlElement* value) {
                ReadSkillValue(value, &track->Skill, &track->Reliability, &track->AbilityBonus);
            });
            // Stored only once its values are read, so the slots below the count are never left
            // null here. The driver owns the track from now on.
            driver->m_apFavouriteTrack[driver->NOfFavouriteTracks++] = track;
        });
        // Ownership passes to the list, which frees the driver in Clear.
        m_apPilotSkills[NOfPilots++] = driver;
    });
    return ignored;
}

void PilotSkillsList::Clear()
{
    // Goes through every slot, not just those below the count. Nulling each one keeps a later
    // Clear, or the destructor, from freeing a driver twice.
    for (auto*& pilot : m_apPilotSkills) {
        MemDeleteObject(pilot);
        pilot = nullptr;
    }
    NOfPilots = 0;
}

const PilotSkills* PilotSkillsList::Find(const ZUN::CObjectId& pilotId) const
{
    for (int32_t i = 0; i < NOfPilots && i < kMaxPilots; ++i)
        if (m_apPilotSkills[i] && m_apPilotSkills[i]->PilotId.IsEqual(pilotId)) return m_apPilotSkills[i];
    return nullptr;
}

PilotSkills::~PilotSkills()
{
    for (auto*& track : m_apFavouriteTrack) {
        MemDeleteObject(track);
        track = nullptr;
    }
}

PilotSkillsList::~PilotSkillsList() { Clear(); }

} // namespace DB

// The strings are the names the members are reached by, so renaming a C++ member must not change
// them.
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
    // Registered without the member's prefix; a lookup has to use "FavouriteTrack".
    c.Member("FavouriteTrack", &DB::PilotSkills::m_apFavouriteTrack).NotSaved();
}

ZUN_METADATA_DEFINE(DB::PilotSkillsList, "PilotSkillsList")
{
    c.Member("NOfPilots", &DB::PilotSkillsList::NOfPilots).NotSaved();
    c.Member("PilotSkillsList", &DB::PilotSkillsList::m_apPilotSkills).NotSaved();
}
