// What one statistics page asks to read: a page of the leaderboard, listed players, players
// by id, or the rows around the local player.
#pragma once
#include <cstdint>

namespace ONLINE {

struct StatsReadQuery {
    static constexpr uint32_t kMaxPlayerIds = 101;
    enum Kind : int32_t { kPage = 0, kListedPlayers = 1, kPlayersById = 2, kAroundLocalPlayer = 3 };

    void SetKind(int32_t kind) { m_iKind = kind; }
    void SetRowCount(int32_t count) { m_iRowCount = count; }
    void SetFirstRow(int32_t row) { m_iFirstRow = row; }
    // Ignored once 101 ids are held.
    void AddPlayerId(uint64_t id)
    {
        if (m_uiPlayerIdCount < kMaxPlayerIds) m_aPlayerIds[m_uiPlayerIdCount++] = id;
    }
    // 0 for an index past the ids held.
    uint64_t GetPlayerId(uint32_t index) const { return index < m_uiPlayerIdCount ? m_aPlayerIds[index] : 0; }
    void ClearPlayerIds() { m_uiPlayerIdCount = 0; }

    int32_t m_iKind = kPage;
    int32_t m_iRowCount = 48;
    int32_t m_iFirstRow = 0;
    uint32_t m_uiPlayerIdCount = 0;
    uint64_t m_aPlayerIds[kMaxPlayerIds] = {};
};

} // namespace ONLINE
