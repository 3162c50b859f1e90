/*
 * Works out the order in which the players of a championship are listed. Remap turns each player's
 * total time or points into an integer key, and OrderByKeys sorts the keys into a table from place
 * to player index.
 */
#include "game/online/models/ChampionshipRemapper.h"

#include <algorithm>
#include <utility>

#include "game/gamedata/online/OLChampionship.h"
#include "game/online/session/OnlineSession.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"

ONLINE::OnlineSessionBase* ChampionshipRemapper::Session() const
{
    if (m_pSession) return m_pSession;
    ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
    return manager ? manager->GetSession() : nullptr;
}

// A series set on the object replaces the session's, though Remap still needs a session for its
// players.
const GameData::OLChampionship* ChampionshipRemapper::Championship(ONLINE::OnlineSessionBase* session) const
{
    return m_pChampionship ? m_pChampionship : ONLINE::CXR_OnlineSession::ChampionshipOf(session);
}

void ChampionshipRemapper::OrderByKeys(const int32_t* keys, uint32_t count, int32_t table[kTableSize])
{
    std::pair<int32_t, int32_t> order[kTableSize];
    if (count > kTableSize) count = kTableSize;
    for (uint32_t i = 0; i < count; ++i) order[i] = {keys[i], int32_t(i)};
    // Pairs compare by key, then by index, so equal keys keep player order. Keys 30, 10, 20 give
    // the table 1, 2, 0. Entries from count on are not written.
    std::sort(order, order + count);
    for (uint32_t p = 0; p < count; ++p) table[p] = order[p].second;
}

void ChampionshipRemapper::Remap(int32_t table[kTableSize])
{
    ONLINE::OnlineSessionBase* session = Session();
    const GameData::OLChampionship* series = session ? Championship(session) : nullptr;
    // With no session or series the caller's table stays as it was.
    if (!series) return;
    int32_t keys[kTableSize];
    uint32_t count = 0;
    for (const uint32_t players = session->GetPlayerCount(); count < players && count < kTableSize; ++count) {
        const GameData::OLParticipantKey key{session->GetNetPlayerIdAt(count), 0};
        keys[count] = series->IsTimeRule() ? TimeKey(series->GetTotalTime(key, false))
                                           : PointsKey(series->GetPoints(key, false));
    }
    OrderByKeys(keys, count, table);
}
