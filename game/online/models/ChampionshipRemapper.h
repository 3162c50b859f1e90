// The standings order of an online rally or championship for the lobby's players table: by
// total time (the shortest first) when the series is ranked by time, else by points (the
// most first); equal keys keep the session's order. Players without a total time yet come
// before everybody, as the series' own order and the session helper rank them.
#pragma once
#include <cstdint>

#include "game/online/models/IPlayerRemapper.h"

namespace GameData {
class OLChampionship;
}
namespace ONLINE {
class OnlineSessionBase;
}

class ChampionshipRemapper : public IPlayerRemapper {
public:
    // The key of a player without a total time.
    static constexpr int32_t kNoTimeKey = INT32_MIN;

    // `session`: the session whose players are ordered (none: the online manager's
    // current one, and its series).
    explicit ChampionshipRemapper(ONLINE::OnlineSessionBase* session = nullptr) : m_pSession(session) {}
    // The series to read (not owned; none: the session's).
    void SetChampionship(const GameData::OLChampionship* championship) { m_pChampionship = championship; }

    // Nothing without a session or a series.
    void Remap(int32_t table[kTableSize]) override;

    // A player's key: minus his points, or his total time in milliseconds (kNoTimeKey for
    // none, -1 seconds).
    static int32_t PointsKey(int32_t points) { return -points; }
    static int32_t TimeKey(float seconds) { return seconds == -1.0f ? kNoTimeKey : int32_t(seconds * 1000.0f); }
    // The first `count` entries of the table (at most 16) take the players' indexes in
    // ascending key order, equal keys in index order.
    static void OrderByKeys(const int32_t* keys, uint32_t count, int32_t table[kTableSize]);

private:
    ONLINE::OnlineSessionBase* Session() const;
    const GameData::OLChampionship* Championship(ONLINE::OnlineSessionBase* session) const;

    ONLINE::OnlineSessionBase* m_pSession;
    const GameData::OLChampionship* m_pChampionship = nullptr;
};
