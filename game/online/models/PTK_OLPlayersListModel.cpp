/*
 * Turns the current session's players into the texts, pictures and sector bars of list rows. Row
 * requests go through SelectRow first, which copies the row's player into a one-entry cache keyed
 * by player id; the code after it reads the cached members and relies on that call having
 * succeeded. The copy is renewed when another player is asked for or after Invalidate, so a record
 * changed under the same id shows only then. Status, voice state and connection level are not
 * cached but asked of the session each time.
 */
#include "game/online/models/PTK_OLPlayersListModel.h"

#include "game/gamedata/online/OLChampionship.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/VehicleRecords.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/text/TextEntry.h"

namespace {

// The voting policy, and whether a vote is being held now.
bool IsLobbyVoteRunning(ONLINE::OnlineSessionBase& session)
{
    if (session.GetMatchData().GetInt("policy") != 1) return false;
    // The voting manager belongs to the game's own session type, so with any other session no vote
    // counts as running.
    auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(&session);
    return own && !own->GetVotingManager().IsFinished() &&
           own->GetVotingManager().GetCurrentKind() != ONLINE::OLVotingManager::kKindNone;
}

// What the race tells spectators of a player: his own car's entry (kind 0), none before the
// first word of the race or outside an online session of the game.
const ONLINE::MsgSpectatorInfo::Entry* RaceInfoOf(ONLINE::OnlineSessionBase& session, uint64_t player)
{
    auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(&session);
    if (!own) return nullptr;
    const auto found = own->GetRaceInfo().find({player, uint8_t(0)});
    // The result points at the entry inside the session's container, so it is meant to be used at
    // once and not kept across changes to the race info.
    return found == own->GetRaceInfo().end() ? nullptr : &found->second;
}

} // namespace

PTK_OLPlayersListModel::PTK_OLPlayersListModel(ONLINE::OnlineManagerBase* manager) : m_pManager(manager)
{
    // The colour index is the sector state itself (0 done, 1 driven, 2 to come), so this order
    // must stay in step with the states passed to SetSectorState and with kSectorStateToCome.
    m_oSectors.SetColour(0, kSectorDone);
    m_oSectors.SetColour(1, kSectorDriven);
    m_oSectors.SetColour(2, kSectorToCome);
}

bool PTK_OLPlayersListModel::HasResult(ONLINE::OnlineSessionBase& session, uint64_t player)
{
    const ONLINE::MsgSpectatorInfo::Entry* info = RaceInfoOf(session, player);
    return info && info->m_bFlag;
}

PTK_ListModel* PTK_OLPlayersListModel::GetSubModel(int32_t row, uint32_t)
{
    ONLINE::OnlineSessionBase* session = Session();
    // SelectRow has to come before the status query below, because it is what sets m_uiCachedId to
    // this row's player.
    if (!session || !SelectRow(row) || !IsListing(*session)) return nullptr;
    // Only a spectator follows the racers, and only those without a result yet.
    if (!session->IsEntryState4() || session->GetPlayerStatus(m_uiCachedId) != kStatusRacing) return nullptr;
    const ONLINE::MsgSpectatorInfo::Entry* info = RaceInfoOf(*session, m_uiCachedId);
    if (info && info->m_bFlag) return nullptr;
    // One filler model serves all rows, so every sector is written on each call; a sector skipped
    // here would keep the state of the row served before. The returned pointer therefore describes
    // the row asked for last, and its colours must be read before another row is requested.
    for (uint32_t i = 0; i < SpectatorSectorFillerModel::kSectorCount; ++i)
        m_oSectors.SetSectorState(i, info ? info->m_aSmall[i] : kSectorStateToCome);
    return &m_oSectors;
}

ONLINE::OnlineSessionBase* PTK_OLPlayersListModel::Session() const
{
    ONLINE::OnlineManagerBase* manager = m_pManager ? m_pManager : ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}

bool PTK_OLPlayersListModel::IsListing(const ONLINE::OnlineSessionBase& session)
{
    return session.IsInMatchPhase() || session.IsMatchRunning();
}

int32_t PTK_OLPlayersListModel::GetLast() const
{
    const ONLINE::OnlineSessionBase* session = Session();
    // Outside the listing phases the last row is -1, below GetFirst's 0, which makes the list
    // empty even while the session still has players.
    return session && IsListing(*session) ? int32_t(session->GetPlayerCount()) - 1 : -1;
}

bool PTK_OLPlayersListModel::SelectRow(int32_t row)
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!session || row < 0) return false;
    const uint64_t id = session->GetNetPlayerIdAt(uint32_t(row));
    // An id of 0 means that no player stands at this row.
    if (id == 0) return false;
    // The match is by id and not by row number: a player who has moved to another row is still a
    // hit, while a new player in the same row is a miss and gets copied.
    if (m_bCacheValid && m_uiCachedId == id) return true;
    const ONLINE::PlayerData* player = session->FindPlayer(id);
    // A failed lookup leaves the previous player in the cache, still marked valid, so callers must
    // test the return value before they read the cached members.
    if (!player) return false;
    m_oCached = *player;
    auto* own = dynamic_cast<ONLINE::CXR_OnlineSession*>(session);
    // This is a pointer and not a copy, so changes to that same game data show without a refill. A
    // null found here, however, stays until the next refill.
    m_pCachedGame = own ? own->FindGameData(id) : nullptr;
    m_uiCachedId = id;
    m_bCacheValid = true;
    ++m_uiCacheFills;
    return true;
}

int32_t PTK_OLPlayersListModel::GetRowState(int32_t row)
{
    if (!SelectRow(row)) return kRowNormal;
    const ONLINE::OnlineSessionBase* session = Session();
    return session && m_uiCachedId == session->GetLocalPlayerId() ? kOwnRowState : kRowNormal;
}

bool PTK_OLPlayersListModel::GetText(int32_t row, uint32_t column, TextLib::TextEntry* out)
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!out || !session || !SelectRow(row) || !IsListing(*session)) return false;
    switch (column) {
    // Rows count from 0 and places from 1, so row 0 shows 1.
    case kTextNumber: out->SetNumber(row + 1); return true;
    case kTextLevel: out->SetFromName("OL_LEVEL_VAL", 1); return true;
    case kTextLevelNumber:
        if (m_pCachedGame && m_pCachedGame->m_ShortStats.m_bValid) {
            // The level is not stored as such: the overall points are read from the short
            // statistics and turned into a rank by the online configuration's rank table.
            const int32_t points = int32_t(m_pCachedGame->m_ShortStats.GetStatValue("OverallPoints"));
            out->SetNumber(DB::GetOnlineConfig().m_Ranks.GetRank(points, nullptr, false));
        } else {
            // Not told yet (the player's short statistics come after him): his level is
            // shown unknown, not left blank beside its "Lv".
            out->SetFromName(kUnknownLevelText, 0);
        }
        return true;
    case kTextName: out->SetText(m_oCached.m_sName); return true;
    case kTextTime: {
        const int32_t mode = session->GetMatchData().m_iMatchType;
        // This is a range test on the enumerators, so a match type numbered between these two gets
        // the column as well, and renumbering them changes who has it.
        if (mode < ONLINE::MatchData::kTypeSingleRally || mode > ONLINE::MatchData::kTypeSuperSpecialStage) return false;
        const GameData::OLChampionship* series = ONLINE::CXR_OnlineSession::ChampionshipOf(session);
        // No time yet (the series not begun, or no stage finished): a dash in the column.
        if (!series || !series->HasStarted()) {
            out->SetFromName(kNoTimeText, 0);
            return true;
        }
        const GameData::OLParticipantKey key{m_uiCachedId, 0};
        if (mode == ONLINE::MatchData::kTypeSingleRally) {
            const float total = series->GetTotalTime(key, false);
            // A total of 0 counts as no time, so the player gets the dash and not a zero time.
            if (total > 0.0f && series->HasResultsChanged()) TextLib::TextEntry::SetRaceTime(*out, total, 2, "TIME_FORMAT_2");
            else out->SetFromName(kNoTimeText, 0);
            return true;
        }
        // The test holds for race index 0: in a super special stage the cell stays empty during
        // the first race, and points appear from index 1 on. The other match types that reach this
        // point show points as soon as the series has started.
        if (mode == ONLINE::MatchData::kTypeSuperSpecialStage && series->GetCurrentRaceIndex() + 1 == 1) return false;
        out->SetNumber(series->GetPoints(key, false));
        return true;
    }
    default: return false;
    }
}

const char* PTK_OLPlayersListModel::StatusPicture(int32_t status, bool headToHead, bool hasResult)
{
    // Head to head, statuses 3 and 4 share the not-ready picture of status 1, while status 7
    // ignores the flag and depends on the result alone. A status without a case gives null, which
    // GetImage reports as no picture.
    switch (status) {
    case 1: return headToHead ? "ol_NOready_2P" : "ol_NOready_small";
    case 2: return headToHead ? "ol_ready_2P" : "ol_ready_small";
    case 3: return headToHead ? "ol_NOready_2P" : "ol_raceresult_small";
    case 4: return headToHead ? "ol_NOready_2P" : "ol_inlobby_small";
    case 5: return headToHead ? "ol_gotorace_2P" : "ol_gotorace_small";
    case 6: return headToHead ? "ol_inlobby" : "ol_inlobby_small";
    case 7: return hasResult ? "ol_raceresult_small" : "ol_inrace_small";
    default: return nullptr;
    }
}

const char* PTK_OLPlayersListModel::VoicePicture(int32_t voiceState)
{
    // States 3 and 5 share the muted picture, and 6 and 7 the one for no microphone; 0 and other
    // unlisted values show nothing.
    switch (voiceState) {
    case 1: return "ol_micOFF_small";
    case 2: return "ol_micON_small";
    case 3:
    case 5: return "ol_micMUTED_small";
    case 4: return "ol_micDIS_small";
    case 6:
    case 7: return "ol_micNO_small";
    default: return nullptr;
    }
}

bool PTK_OLPlayersListModel::GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out)
{
    ONLINE::OnlineSessionBase* session = Session();
    if (!out || !session || !SelectRow(row) || !IsListing(*session)) return false;
    const char* picture = nullptr;
    switch (column) {
    case kImageStatus:
        // While a vote runs, the voting picture replaces the status of every listed player.
        if (IsLobbyVoteRunning(*session)) {
            picture = "ol_voting_small";
        } else {
            const int32_t status = session->GetPlayerStatus(m_uiCachedId);
            // For a racing player the race info decides, and a result changes his picture from
            // "ol_inrace_small" to "ol_raceresult_small".
            const bool result = status == kStatusRacing ? HasResult(*session, m_uiCachedId) : status == 3;
            // A spectator follows a racer without a result by his sectors instead.
            if (status == kStatusRacing && !result && session->IsEntryState4()) return false;
            picture = StatusPicture(status, m_bHeadToHead, result);
        }
        break;
    case kImageVoice: picture = VoicePicture(session->GetVoiceState(m_uiCachedId)); break;
    case kImageCarBrand: {
        // The brand is reached in steps: the player's choice at index 1 is a vehicle hash, the
        // vehicle names its manufacturer, and the manufacturer names the texture. A step that
        // finds nothing leaves the picture null.
        const DB::Vehicle* vehicle = DB::FindVehicle(ZUN::CObjectId::FromHash(m_oCached.m_aChoiceIds[1]));
        const DB::Manufacturer* maker = vehicle ? DB::FindManufacturer(vehicle->m_oManufacturer) : nullptr;
        if (maker && !maker->m_szBrandTextureName.empty()) picture = maker->m_szBrandTextureName.c_str();
        break;
    }
    case kImageConnection: {
        static constexpr const char* kQuality[] = {"ol_quality_0", "ol_quality_1", "ol_quality_2", "ol_quality_3",
                                                   "ol_quality_4"};
        const int32_t level = session->GetConnectionLevel(m_uiCachedId);
        // The level is clamped to the table's ends, so -1 reads "ol_quality_0" and 9 reads
        // "ol_quality_4", and the index never leaves the array.
        picture = kQuality[level < 0 ? 0 : (level > 4 ? 4 : level)];
        break;
    }
    default: break;
    }
    if (!picture) return false;
    *out = ZUN::CObjectId(picture);
    return true;
}
