/*
 * Holds the behaviour the match helpers share: sending short statistics, ordering players, and
 * reading or writing match attributes. Attributes go through the session given to Bind; without
 * one, reads give -1 and writes do nothing. Both player orders end in OrderByKey, which finds each
 * player's record through the lookup the session sets.
 */
#include "game/online/session/SessionHelperBase.h"

#include <algorithm>
#include <utility>

#include "game/gamedata/online/PlayerGameData.h"
#include "game/online/session/OnlineSession.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/SpecialIds.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/onlinelib/OnlineSessionBase.h"

namespace ONLINE {

bool SessionHelperBase::FillSpectatorInfo(MsgSpectatorInfo& info)
{
    return m_fSpectatorInfo && m_fSpectatorInfo(info);
}

void SessionHelperBase::OnMatchLobbyEntered()
{
    if (CXR_OnlineSession* session = GetGameSession()) session->SendOwnShortStats();
}

void SessionHelperBase::OnPlayerJoined(NET::CGS_NetPlayer* player)
{
    CXR_OnlineSession* session = GetGameSession();
    if (!session || !player || player->GetId() == session->GetLocalPlayerId()) return;
    if (session->HasPlayer(session->GetLocalPlayerId())) session->SendOwnShortStatsTo(player->GetId());
}

// The random-track placeholder stands for "not chosen yet". With policy 2 and that placeholder the
// answer is true; an unset policy reads as -1 and gives false.
bool SessionHelperBase::IsHostStageChoicePending() const
{
    return GetMatchInt("policy") == kPolicyHost && GetTrackFold() == RandomTrackFold();
}

uint32_t SessionHelperBase::RandomTrackFold() { return DB::kRandomTrackId.Hash32(); }

uint32_t SessionHelperBase::InvalidRallyFold() { return DB::kInvalidRallyId.Hash32(); }

// Null when nothing is bound or the session is of another class, so callers test the result.
CXR_OnlineSession* SessionHelperBase::GetGameSession() const
{
    return dynamic_cast<CXR_OnlineSession*>(m_pSession);
}

int32_t SessionHelperBase::GetOnlineMode() { return DB::GetOnlineConfig().m_iOnlineMode; }

void SessionHelperBase::OnBackInLobby()
{
    if (m_pSession && m_pSession->IsHost()) SetMatchInt("raceinfo", 0, true);
}

bool SessionHelperBase::SendQueuedState(uint64_t, uint32_t* byteCount)
{
    // Written although nothing is uploaded, so the caller does not count a leftover size.
    if (byteCount) *byteCount = 0;
    return true;
}

void SessionHelperBase::OrderPlayers(const std::vector<uint64_t>& players, std::vector<OrderedPlayer>& out) const
{
    OrderByGameData(players, kOrderByStandingValue, out);
}

void SessionHelperBase::OrderByGameData(const std::vector<uint64_t>& players, EOrdering ordering,
                                        std::vector<OrderedPlayer>& out) const
{
    OrderByKey(
        players,
        [&](uint64_t id) -> int64_t {
            // Not tested for null: OrderByKey asks for a key only when the player has data.
            const PlayerGameData* data = FindGameData(id);
            // Compared as unsigned: 0 comes before 666, and -1 becomes 4294967295 and goes last.
            if (ordering == kOrderByStandingValue) return int64_t(uint32_t(data->m_iStandingValue));
            // Invalid statistics rank the same as 0 points.
            if (!data->m_ShortStats.m_bValid) return 0;
            return int64_t(int32_t(data->m_ShortStats.GetStatValue("OverallPoints")));
        },
        out);
}

void SessionHelperBase::OrderByKey(const std::vector<uint64_t>& players, const std::function<int64_t(uint64_t)>& key,
                                   std::vector<OrderedPlayer>& out) const
{
    struct Keyed {
        uint64_t id;
        bool hasData;
        int64_t key;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(players.size());
    for (uint64_t id : players) {
        const bool hasData = FindGameData(id) != nullptr;
        keyed.push_back({id, hasData, hasData ? key(id) : 0});
    }
    // With keys A 5, B no data, C 0 and D 5 the order is B, C, A, D; A stays before D because the
    // sort is stable.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.hasData != b.hasData) return !a.hasData;
        return a.key < b.key;
    });
    for (const Keyed& k : keyed) out.push_back({k.id, 0});
}

int32_t SessionHelperBase::GetMatchInt(const char* name) const
{
    if (!m_pSession || !m_pSession->GetMatchData().IsParameterSet(name)) return -1;
    return m_pSession->GetMatchData().GetInt(name);
}

void SessionHelperBase::GetMatchContentRallies(ZUN::CGrowableArray<ZUN::CObjectId>& out) const
{
    // Tested here instead of through GetMatchInt, whose -1 for an unset attribute would be a mask
    // with every bit set.
    const bool set = m_pSession && m_pSession->GetMatchData().IsParameterSet("dlc");
    DB::CollectDataContents(out, set ? uint32_t(m_pSession->GetMatchData().GetInt("dlc")) : 0u);
}

void SessionHelperBase::CollectOpenStages(ZUN::CGrowableArray<ZUN::CObjectId>& out,
                                          const ZUN::CGrowableArray<ZUN::CObjectId>& stages)
{
    static const ZUN::CObjectId kStageLocks("Stage");
    for (const ZUN::CObjectId& stage : stages)
        if (!DB::IsContentLocked(kStageLocks, stage)) out.PushBack(stage);
}

void SessionHelperBase::SetMatchInt(const char* name, int32_t value, bool notify)
{
    if (!m_pSession) return;
    // SetUInt stands first in the condition so that the value is written even when `notify` is
    // false. Observers hear of it only if SetUInt also returns true.
    if (m_pSession->GetMatchData().SetUInt(name, uint32_t(value)) && notify)
        m_pSession->NotifyValue(OnlineSessionBase::kEventMatchDataChanged, 0);
}

} // namespace ONLINE
