// The rows of one leaderboard read, held for the online pages: a page of ranks (with the
// number of rows the service holds for the whole query, so a page knows what it holds) or
// the rows of listed players. Room for the rows is made once, at construction.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/network/statistics/StatsResultSet.h"

namespace ONLINE {

class OnlineGameStatsContainerBase {
public:
    virtual ~OnlineGameStatsContainerBase() = default;
    virtual void Fill(const NET::StatsResultSet& result, bool byPlayerIds, uint32_t sortColumn) = 0;
    virtual void Clear() = 0;
    virtual bool IsRankHeld(uint32_t rankIndex) const = 0;
    virtual int32_t GetRowsHeld() const = 0;
};

template <class Row>
class OnlineGameStatsContainer : public OnlineGameStatsContainerBase {
public:
    static constexpr int32_t kDefaultCapacity = 128;

    explicit OnlineGameStatsContainer(int32_t capacity = kDefaultCapacity) : m_iCapacity(capacity)
    {
        m_aRows.reserve(size_t(capacity > 0 ? capacity : 0));
    }

    // Takes the result's rows in order; valid ones only unless invalid ones are kept. A
    // rank-range read counts every row the service holds for the query and remembers the
    // rank of its first row; a read by player ids counts the rows taken.
    void Fill(const NET::StatsResultSet& result, bool byPlayerIds, uint32_t sortColumn) override
    {
        Clear();
        m_iFirstRankOffset = 0;
        for (uint32_t i = 0; i < result.GetRowCount(); ++i) {
            Row row;
            row.SetFromServiceRow(result.GetRow(i), sortColumn);
            if (!row.m_bValid && !m_bKeepInvalid) continue;
            if (m_aRows.empty() && !byPlayerIds) m_iFirstRankOffset = row.m_iPosition - 1;
            m_aRows.push_back(row);
            ++m_iRowCount;
        }
        if (!byPlayerIds) m_iRowCount = result.GetTotalCount();
    }
    void Clear() override
    {
        m_aRows.clear();
        m_iRowCount = 0;
    }
    // A rank (counted from 0) this container holds a row for.
    bool IsRankHeld(uint32_t rankIndex) const override
    {
        if (m_aRows.empty() || int64_t(rankIndex) >= int64_t(m_iRowCount)) return false;
        const int64_t index = int64_t(rankIndex);
        return m_iFirstRankOffset <= index && index < int64_t(m_iFirstRankOffset) + int64_t(m_aRows.size());
    }
    int32_t GetRowsHeld() const override { return int32_t(m_aRows.size()); }
    const Row* GetRowAtRank(uint32_t rankIndex) const
    {
        return IsRankHeld(rankIndex) ? &m_aRows[size_t(int64_t(rankIndex) - m_iFirstRankOffset)] : nullptr;
    }
    const Row* FindByPlayerId(uint64_t playerId) const
    {
        const int32_t index = IndexOfPlayerId(playerId);
        return index < 0 ? nullptr : &m_aRows[size_t(index)];
    }
    int32_t IndexOfPlayerId(uint64_t playerId) const
    {
        for (size_t i = 0; i < m_aRows.size(); ++i)
            if (m_aRows[i].m_uiProfileId == playerId) return int32_t(i);
        return -1;
    }

    int32_t GetRowCount() const { return m_iRowCount; }
    int32_t GetCapacity() const { return m_iCapacity; }
    int32_t GetFirstRankOffset() const { return m_iFirstRankOffset; }
    void SetKeepInvalid(bool keep) { m_bKeepInvalid = keep; }
    const std::vector<Row>& GetRows() const { return m_aRows; }
    std::vector<Row>& GetRowsForUpdate() { return m_aRows; }

private:
    int32_t m_iRowCount = 0;
    int32_t m_iCapacity;
    bool m_bKeepInvalid = false;
    std::vector<Row> m_aRows;
    int32_t m_iFirstRankOffset = 0;
};

} // namespace ONLINE
