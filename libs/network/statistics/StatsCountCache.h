// The record count of the last statistics query, kept so that paging through one
// leaderboard asks the service for its total only once.
#pragma once
#include <cstdint>
#include <string>

namespace NET {

struct StatsCountCache {
    // Valid and made for the same table and the same filter text.
    bool Matches(int32_t tableId, const std::string& filter) const
    {
        return m_bValid && m_iTableId == tableId && m_sFilter == filter;
    }
    void Clear()
    {
        m_iTableId = 0;
        m_iCount = 0;
        m_bValid = false;
        m_sFilter.clear();
    }

    int32_t m_iTableId = 0;
    std::string m_sFilter;
    int32_t m_iCount = 0;
    bool m_bValid = false;
};

} // namespace NET
