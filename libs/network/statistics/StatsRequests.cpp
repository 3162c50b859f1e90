/*
 * Keeps what a statistics read asks for and what a write carries, until a reader or writer takes
 * it up. A read request needs its table first, because columns are accepted only for an index
 * AddTable has handed out. A write request is a flat list of values, and its queries sift that
 * list by player and write field.
 */
#include "libs/network/statistics/StatsRequests.h"

#include <algorithm>

namespace NET {

void StatsReadRequest::SetRange(int32_t first, int32_t second)
{
    m_aRange[0] = first;
    m_aRange[1] = second;
    m_bRangeSet = true;
}

// The first call returns index 0; a second returns -1 and leaves the first table in place until
// ClearTables.
int32_t StatsReadRequest::AddTable(int32_t tableName)
{
    if (m_iTableCount >= kMaxTables) return -1;
    m_iTable = tableName;
    return m_iTableCount++;
}

int32_t StatsReadRequest::GetTableName(int32_t index) const
{
    return index >= 0 && index < m_iTableCount ? m_iTable : -1;
}

// There is one column array because there is one table; the index is only checked, not stored with
// the column.
bool StatsReadRequest::AddColumn(int32_t columnId, const std::string& name, int32_t tableIndex)
{
    if (tableIndex < 0 || tableIndex >= m_iTableCount || m_iColumnCount >= kMaxColumns) return false;
    m_aColumns[m_iColumnCount].m_sName = name;
    m_aColumns[m_iColumnCount].m_iColumnId = columnId;
    ++m_iColumnCount;
    return true;
}

int32_t StatsReadRequest::GetColumnCount(int32_t tableIndex) const
{
    return tableIndex >= 0 && tableIndex < m_iTableCount ? m_iColumnCount : 0;
}

const StatsReadRequest::Column* StatsReadRequest::GetColumns(int32_t tableIndex) const
{
    return tableIndex >= 0 && tableIndex < m_iTableCount ? m_aColumns : nullptr;
}

// For an invalid table index the count is 0, so the loop does not run and the result is null.
const StatsReadRequest::Column* StatsReadRequest::FindColumnById(int32_t tableIndex, int32_t columnId) const
{
    for (int32_t i = 0; i < GetColumnCount(tableIndex); ++i)
        if (m_aColumns[i].m_iColumnId == columnId) return &m_aColumns[i];
    return nullptr;
}

const StatsReadRequest::Column* StatsReadRequest::FindColumnByName(int32_t tableIndex, const std::string& name) const
{
    for (int32_t i = 0; i < GetColumnCount(tableIndex); ++i)
        if (m_aColumns[i].m_sName == name) return &m_aColumns[i];
    return nullptr;
}

// Old column records stay in the array but are out of reach with the count at 0, and AddColumn
// overwrites them. Players, rows, sort and range are kept.
void StatsReadRequest::ClearTables()
{
    m_iColumnCount = 0;
    m_iTableCount = 0;
    m_iTable = -1;
}

StatsPlayerEntry& StatsPlayerEntry::operator=(const StatsPlayerEntry& other)
{
    if (this == &other) return *this;
    m_uiPlayerId = other.m_uiPlayerId;
    m_iKind = other.m_iKind;
    SetName(other.m_szName);
    return *this;
}

// Null gives an empty name. The loop stops one short of the capacity, so the zero fill always
// writes at least the terminator.
void StatsPlayerEntry::SetName(const char16_t* name)
{
    uint32_t n = 0;
    if (name)
        for (; n + 1 < kNameLength && name[n]; ++n) m_szName[n] = name[n];
    for (uint32_t i = n; i < kNameLength; ++i) m_szName[i] = 0;
}

// Values with write fields 5, 3, 5 give the list 5, 3.
std::vector<int32_t> StatsWriteRequest::GetFieldIds() const
{
    std::vector<int32_t> ids;
    for (const CWriteStatField& v : m_aValues)
        if (std::find(ids.begin(), ids.end(), v.GetWriteFieldId()) == ids.end()) ids.push_back(v.GetWriteFieldId());
    return ids;
}

std::vector<int32_t> StatsWriteRequest::GetFieldIds(uint64_t playerId) const
{
    std::vector<int32_t> ids;
    for (const CWriteStatField& v : m_aValues)
        if (v.GetPlayerId() == playerId && std::find(ids.begin(), ids.end(), v.GetWriteFieldId()) == ids.end())
            ids.push_back(v.GetWriteFieldId());
    return ids;
}

// The list is not emptied first, so one list can gather several players or fields.
void StatsWriteRequest::GetPlayerValues(uint64_t playerId, int32_t writeFieldId, std::vector<CWriteStatField>& out) const
{
    for (const CWriteStatField& v : m_aValues)
        if (v.GetPlayerId() == playerId && v.GetWriteFieldId() == writeFieldId) out.push_back(v);
}

// Looks only at entries from AddPlayer; a player who merely has values is not found.
bool StatsWriteRequest::HasPlayer(uint64_t playerId) const
{
    for (const StatsPlayerEntry& p : m_aPlayers)
        if (p.m_uiPlayerId == playerId) return true;
    return false;
}

} // namespace NET
