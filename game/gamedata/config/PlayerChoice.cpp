// The player's choices for the next event.
#include "game/gamedata/config/PlayerChoice.h"

#include "libs/db/Queries.h"

namespace GameData {

// The quoted names are the keys by which these fields are reached. m_oExtraKey and
// m_iSuperSpecialSide have no entry here, so access by member name does not touch them.
ZUN_METADATA_DEFINE(PlayerChoice, "GameData::PlayerChoice")
{
    c.Member("ChampionshipKey", &PlayerChoice::m_oChampionshipKey);
    c.Member("RallyKey", &PlayerChoice::m_oRallyKey);
    c.Member("TrackKey", &PlayerChoice::m_oTrackKey);
    c.Member("PilotKey", &PlayerChoice::m_aoPilotKey);
    c.Member("TeamCategoryKey", &PlayerChoice::m_oTeamCategoryKey);
    c.Member("CurrentRosterKey", &PlayerChoice::m_oCurrentRosterKey);
    c.Member("NumPlayers", &PlayerChoice::m_iNumPlayers);
    c.Member("ChallengeKey", &PlayerChoice::m_oChallengeKey);
    c.Member("Presets", &PlayerChoice::m_aPresets);
    c.Member("MaxNumStages", &PlayerChoice::m_iMaxNumStages);
    c.Member("MaxNumParticipants", &PlayerChoice::m_iMaxNumParticipants);
    c.Member("Opponent", &PlayerChoice::m_aoOpponent);
}

PlayerChoice::PlayerChoice()
{
    // When the database has no first preset, each slot keeps the values DynamicPreset gives
    // itself, so the database must be filled before this object is built for the presets to come
    // from it.
    if (const DB::IIdealSettings* first = DB::GetIdealSettings(0))
        for (DynamicPreset& preset : m_aPresets) preset.AssignFrom(*first);
}

// The returned pointer addresses the stored slot, not the argument, so writing through it changes
// the choice itself.
ZUN::CObjectId* PlayerChoice::SetPilotKey(const ZUN::CObjectId& id, int32_t, int32_t slot)
{
    m_aoPilotKey[slot] = id;
    return &m_aoPilotKey[slot];
}

// Only the slots in play are checked, so the player count must be set first: with two players,
// slots 0 and 1 are corrected while 2 and 3 keep their drivers.
void PlayerChoice::SetRoster(const ZUN::CObjectId& rosterId)
{
    m_oCurrentRosterKey = rosterId;
    // A failed lookup answers this shared entry, so the test below compares addresses, not
    // contents.
    const DB::RosterEntry& empty = DB::GetSharedEmptyRosterEntry();
    for (int32_t i = 0; i < m_iNumPlayers && i < kPlayerSlots; ++i) {
        if (&DB::FindRosterEntry(rosterId, m_aoPilotKey[i]) != &empty) continue;
        // With an unknown roster the driver stays as it was, although the roster key is already
        // stored. Two slots that both miss receive the same driver.
        if (const DB::Roster* roster = DB::FindRoster(rosterId)) m_aoPilotKey[i] = roster->GetAt(0).m_oDriver;
    }
}

void PlayerChoice::SetChallenge(const ZUN::CObjectId& challengeId)
{
    const DB::Challenge* challenge = DB::FindChallenge(challengeId);
    if (!challenge) return;
    m_oTrackKey = challenge->m_oTrack;
    // Must precede SetRoster, which checks this slot against the new roster and may replace the
    // driver.
    m_aoPilotKey[0] = challenge->m_oDriver;
    SetRoster(challenge->m_oRoster);
    // Reads the members, not the challenge, because SetRoster may have changed the driver. Without
    // a vehicle the earlier category stays.
    if (const DB::Vehicle* vehicle = DB::GetRosterEntryVehicle(m_oCurrentRosterKey, m_aoPilotKey[0]))
        m_oTeamCategoryKey = vehicle->m_oCategory;
    m_oChallengeKey = challengeId;
}

DynamicPreset* PlayerChoice::SetPreset(const DynamicPreset& preset, int32_t slot)
{
    m_aPresets[slot] = preset;
    return &m_aPresets[slot];
}

ZUN::CObjectId* PlayerChoice::SetOpponent(int32_t slot, const ZUN::CObjectId& id)
{
    m_aoOpponent[slot] = id;
    return &m_aoOpponent[slot];
}

void PlayerChoice::AddDataContent(ZUN::CGrowableArray<ZUN::CObjectId>& out, const ZUN::CObjectId& id)
{
    if (id.IsEqual(ZUN::CObjectId())) return;
    for (const ZUN::CObjectId& listed : out)
        if (listed.IsEqual(id)) return;
    out.PushBack(id);
}

// Appends to what the list already holds and does not empty it. A key the database does not know
// adds nothing.
void PlayerChoice::CollectDataContents(ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    if (DB::FindChampionship(m_oChampionshipKey)) AddDataContent(out, DB::GetChampionshipPackage(m_oChampionshipKey));
    if (DB::FindRally(m_oRallyKey)) AddDataContent(out, DB::GetRallyPackage(m_oRallyKey));
    if (DB::FindTrack(m_oTrackKey)) AddDataContent(out, DB::GetTrackPackage(m_oTrackKey));
    if (DB::FindCategory(m_oTeamCategoryKey)) AddDataContent(out, DB::GetTeamPackage(m_oTeamCategoryKey));
    // The group's id is offered once per item and AddDataContent drops the repeats, so groups with
    // 3, 0 and 2 items add the first and third ids once; an empty group adds none.
    if (const DB::Roster* roster = DB::FindRoster(m_oCurrentRosterKey))
        for (size_t g = 0; g < roster->GetGroupCount(); ++g)
            for (size_t e = 0; e < roster->GetGroup(g).items.Count(); ++e) AddDataContent(out, roster->GetGroup(g).id);
}

} // namespace GameData
