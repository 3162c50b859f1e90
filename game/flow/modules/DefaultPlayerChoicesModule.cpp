/*
 * Keeps the player's choices in the current record and, for the setters that also write it, in the
 * source record bound by SetChoices. Drivers, tracks, rallies and challenges are looked up in the
 * database before their keys are written. A driver set through SetPilot goes on to the online
 * session, and a roster or category change can lead back there for the first player. The custom
 * championship, calendar, stage list and rally are separate objects, filled only while they are
 * bound.
 */
#include "game/flow/modules/DefaultPlayerChoicesModule.h"

#include "game/flow/modules/OnlineModule.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

#include "libs/db/Pilot.h"
#include "libs/db/Queries.h"
#include "libs/db/Roster.h"
#include "libs/db/StageRecords.h"

void DefaultPlayerChoicesModule::SetChoices(GameData::PlayerChoice* source)
{
    // The pointer is kept even when it is the current record itself; only the copy is skipped
    // then. A null source leaves the current record's choices as they were.
    m_pSource = source;
    if (source && source != m_pCurrent) *m_pCurrent = *source;
}

bool DefaultPlayerChoicesModule::SetPilotByIndex(int32_t slot, size_t driverIndex)
{
    const DB::IPilot* pilot = DB::GetPilot(driverIndex);
    // The null test has to stay ahead of GetTeam, which would otherwise be called through a null
    // pointer.
    if (!ValidSlot(slot) || !pilot || !DB::FindTeam(pilot->GetTeam())) return false;
    return SetPilot(slot, pilot->GetId());
}

bool DefaultPlayerChoicesModule::SetPilot(int32_t slot, const ZUN::CObjectId& driver)
{
    const DB::IPilot* pilot = DB::FindPilot(driver);
    if (!ValidSlot(slot) || !pilot || !DB::FindTeam(pilot->GetTeam())) return false;
    m_pCurrent->m_aoPilotKey[slot] = driver;
    if (m_pSource) m_pSource->m_aoPilotKey[slot] = driver;
    // Comes after both records are written, and its outcome is not reported, so a choice made
    // without a session still answers true.
    SendDriverToSession(driver);
    return true;
}

void DefaultPlayerChoicesModule::SendDriverToSession(const ZUN::CObjectId& driver) const
{
    // A manager set on the module takes precedence over the process's one. Without a manager, a
    // session or a listed local player, the call ends quietly.
    ONLINE::OnlineManagerBase* online = m_pOnline ? m_pOnline : ONLINE::CXR_OnlineManager::GetInstance();
    ONLINE::OnlineSessionBase* session = online ? online->GetSession() : nullptr;
    if (!session || !session->IsLocalPlayerListed()) return;
    // The session's category is its 32-bit fold; an unknown fold stands for the first category.
    const DB::Category* category = DB::FindCategoryByHash32(uint32_t(session->GetMatchData().GetInt("category")), false);
    const DB::Roster* roster = category ? DB::GetOfficialRoster(category->GetId()) : nullptr;
    if (roster) OnlineModule::SendPlayerCar(session, driver, roster->GetId());
}

bool DefaultPlayerChoicesModule::SetNumPlayers(int32_t count)
{
    if (count < 0 || count > GameData::PlayerChoice::kPlayerSlots) return false;
    m_pCurrent->SetNumPlayers(count);
    return true;
}

bool DefaultPlayerChoicesModule::IsPilotChosen(const ZUN::CObjectId& driver) const
{
    // The slot limit keeps the read inside the array should the record's count be larger. With a
    // count of 0 no driver is chosen, whatever the slots hold.
    for (int32_t i = 0; i < m_pCurrent->m_iNumPlayers && i < GameData::PlayerChoice::kPlayerSlots; ++i)
        if (m_pCurrent->m_aoPilotKey[i].IsEqual(driver)) return true;
    return false;
}

bool DefaultPlayerChoicesModule::SetTrack(const ZUN::CObjectId& track)
{
    if (!DB::FindTrack(track)) return false;
    m_pCurrent->m_oTrackKey = track;
    if (m_pSource) m_pSource->m_oTrackKey = track;
    return true;
}

bool DefaultPlayerChoicesModule::SetTrackFromRally(int32_t stageIndex)
{
    const DB::Rally* rally = DB::FindRally(m_pCurrent->m_oRallyKey);
    // In a rally of three stages, 0 to 2 pass and 3 is refused. SetTrack can still refuse the
    // stage afterwards.
    if (!rally || stageIndex < 0 || size_t(stageIndex) >= rally->m_aStage.Count()) return false;
    return SetTrack(rally->m_aStage[size_t(stageIndex)]);
}

bool DefaultPlayerChoicesModule::SetOpponent(const ZUN::CObjectId& driver)
{
    if (!DB::FindPilot(driver)) return false;
    m_pCurrent->SetOpponent(0, driver);
    return true;
}

bool DefaultPlayerChoicesModule::SetRoster(const ZUN::CObjectId& roster)
{
    // Stored without a look-up and in the current record only. For an unknown or empty roster the
    // helper below returns early, so the key changes but the drivers stay.
    m_pCurrent->m_oCurrentRosterKey = roster;
    KeepDriversOfRoster(roster);
    return true;
}

void DefaultPlayerChoicesModule::KeepDriversOfRoster(const ZUN::CObjectId& rosterId)
{
    const DB::Roster* roster = DB::FindRoster(rosterId);
    if (!roster || roster->GetCount(true) == 0) return;
    const ZUN::CObjectId first = roster->GetAt(0).m_oDriver;
    const DB::RosterEntry& empty = DB::GetSharedEmptyRosterEntry();
    bool firstReplaced = false;
    for (int32_t i = 0; i < GameData::PlayerChoice::kPlayerSlots; ++i) {
        // FindEntry returns a reference and marks a miss with the shared empty entry, so the test
        // compares addresses, not contents.
        if (&roster->FindEntry(m_pCurrent->m_aoPilotKey[i]) != &empty) continue;
        m_pCurrent->m_aoPilotKey[i] = first;
        if (i == 0) firstReplaced = true;
    }
    // The loop wrote the current record only, so slot 0 is set once more to reach the source
    // record and the session. If slot 0 kept its driver, neither is touched, even when other slots
    // changed.
    if (firstReplaced) SetPilot(0, first);
}

bool DefaultPlayerChoicesModule::SetTeamCategory(const ZUN::CObjectId& category)
{
    m_pCurrent->m_oTeamCategoryKey = category;
    if (m_pSource) m_pSource->m_oTeamCategoryKey = category;
    const DB::Roster* roster = DB::GetOfficialRoster(category);
    if (!roster) return true;
    SetRoster(roster->GetId());
    // Has to follow SetRoster, which puts the roster's first driver into slots that do not match
    // it and would fill cleared slots again.
    if (m_pCurrent->m_iNumPlayers > 1) ClearPilots();
    return true;
}

bool DefaultPlayerChoicesModule::GetRallyIds(ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    out.Clear();
    // A bound list wins even when it is empty: the answer is then true with no rallies.
    if (m_pCustomChampionship) {
        for (const ZUN::CObjectId& rally : *m_pCustomChampionship) out.PushBack(rally);
        return true;
    }
    const DB::Championship* championship = DB::FindChampionship(m_pCurrent->m_oChampionshipKey);
    if (!championship) return false;
    for (const ZUN::CObjectId& rally : championship->m_aRally) out.PushBack(rally);
    return true;
}

bool DefaultPlayerChoicesModule::SetCustomChampionship(const ZUN::CGrowableArray<ZUN::CObjectId>& rallies)
{
    if (!m_pCustomChampionship) return false;
    m_pCustomChampionship->Clear();
    for (const ZUN::CObjectId& rally : rallies) m_pCustomChampionship->PushBack(rally);
    return true;
}

bool DefaultPlayerChoicesModule::SetCustomCalendar(const GameData::ChampionshipContainer::Config& calendar)
{
    if (!m_pCustomCalendar) return false;
    m_pCustomCalendar->ClearRallies();
    // Null items are skipped, so the bound calendar can end up with fewer rallies than the given
    // count.
    for (int32_t i = 0; i < calendar.Count; ++i)
        if (const GameData::ChampionshipContainer::RallyItem* rally = calendar.GetRallyItem(i))
            m_pCustomCalendar->AddRally(*rally);
    return true;
}

bool DefaultPlayerChoicesModule::SetCustomStages(const ZUN::CGrowableArray<ZUN::CObjectId>& stages)
{
    // One bound target is enough to succeed. GetCustomStages reads the list alone, so it answers
    // false when only the rally is bound.
    if (!m_pCustomStages && !m_pCustomRally) return false;
    if (m_pCustomStages) {
        m_pCustomStages->Clear();
        for (const ZUN::CObjectId& stage : stages) m_pCustomStages->PushBack(stage);
    }
    if (m_pCustomRally) {
        m_pCustomRally->ClearStages();
        for (const ZUN::CObjectId& stage : stages) m_pCustomRally->AddStage(stage);
    }
    return true;
}

bool DefaultPlayerChoicesModule::GetCustomStages(ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    out.Clear();
    if (!m_pCustomStages) return false;
    for (const ZUN::CObjectId& stage : *m_pCustomStages) out.PushBack(stage);
    return true;
}

bool DefaultPlayerChoicesModule::SetChallenge(const ZUN::CObjectId& challenge)
{
    if (!DB::FindChallenge(challenge)) return false;
    m_pCurrent->SetChallenge(challenge);
    if (m_pSource) m_pSource->SetChallenge(challenge);
    return true;
}

bool DefaultPlayerChoicesModule::SetRally(const ZUN::CObjectId& rally)
{
    if (!DB::FindRally(rally)) return false;
    m_pCurrent->m_oRallyKey = rally;
    if (m_pSource) m_pSource->m_oRallyKey = rally;
    return true;
}

bool DefaultPlayerChoicesModule::SetExtraId(const ZUN::CObjectId& key)
{
    m_pCurrent->SetExtraKey(key);
    return true;
}

bool DefaultPlayerChoicesModule::SetPreset(const GameData::DynamicPreset& preset)
{
    if (!ValidSlot(m_iCurrentSlot)) return false;
    m_pCurrent->SetPreset(preset, m_iCurrentSlot);
    return true;
}

const GameData::DynamicPreset& DefaultPlayerChoicesModule::GetPreset() const
{
    // The returned reference must name some preset, so an out-of-range slot falls back to slot 0,
    // whereas SetPreset refuses such a slot.
    return m_pCurrent->m_aPresets[ValidSlot(m_iCurrentSlot) ? m_iCurrentSlot : 0];
}

ZUN::CObjectId DefaultPlayerChoicesModule::GetPilotKey(int32_t slot) const
{
    return ValidSlot(slot) ? m_pCurrent->m_aoPilotKey[slot] : ZUN::CObjectId("");
}

void DefaultPlayerChoicesModule::ClearPilots()
{
    // Clears the current record only; the source keeps its drivers and the session is not told.
    for (ZUN::CObjectId& key : m_pCurrent->m_aoPilotKey) key = ZUN::CObjectId("");
}
