// The rows of a statistics read (a leaderboard page or a player's own values), with their
// columns and the ordering the online pages sort them by.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/network/statistics/StatField.h"

namespace NET {

struct StatsResultColumn {
    StatsResultColumn() = default;
    StatsResultColumn(int32_t index, int32_t fieldId, const std::string& name, int32_t value)
        : m_iIndex(index), m_iFieldId(fieldId), m_sName(name), m_iValue(value)
    {
    }
    int32_t m_iIndex = 0;
    int32_t m_iFieldId = 0;
    std::string m_sName;
    int32_t m_iValue = 0;
};

struct StatsResultRow {
    void Reset();
    // A value of no type for a column the row does not have.
    const CStatField& GetValue(uint32_t column) const;
    // The row's further 64-bit value: the two 32-bit words, low first, as one signed number.
    int64_t GetFurtherValue() const { return int64_t(uint64_t(m_uiFurtherLow) | (uint64_t(m_uiFurtherHigh) << 32)); }

    std::vector<CStatField> m_aValues;
    uint64_t m_uiPlayerId = 0;
    int32_t m_iRank = 0;
    uint32_t m_uiFurtherLow = 0;
    uint32_t m_uiFurtherHigh = 0;
    std::u16string m_sName;
};

// Whether row a comes before row b; column -1 orders by the further 64-bit value.
struct StatsRowOrder {
    bool m_bDescending = false;
    int32_t m_iColumn = -1;
    bool operator()(const StatsResultRow& a, const StatsResultRow& b) const;
};

class StatsResultSet {
public:
    StatsResultSet() = default;
    ~StatsResultSet();

    uint32_t GetRowCount() const { return uint32_t(m_aRows.size()); }
    // Callers stay below the row count.
    StatsResultRow& GetRow(uint32_t index) { return m_aRows[index]; }
    const StatsResultRow& GetRow(uint32_t index) const { return m_aRows[index]; }
    StatsResultRow& AddRow();
    const CStatField& GetValue(uint32_t row, uint32_t column) const { return m_aRows[row].GetValue(column); }
    // Null when no column has the name.
    const CStatField* GetValueByName(uint32_t row, const std::string& columnName) const;
    void AddColumn(const StatsResultColumn& column) { m_aColumns.push_back(column); }
    const std::vector<StatsResultColumn>& GetColumns() const { return m_aColumns; }
    // Orders the rows by the first column whose value in row 0 carries the field id (or by
    // the further value for field id -1 or when no column carries it).
    void SortRows(int32_t fieldId, bool descending);
    // The table the rows come from, and how many rows the service holds for the whole query
    // (for paging; 0 for a read by player ids).
    int32_t GetTableId() const { return m_iTableId; }
    void SetTableId(int32_t id) { m_iTableId = id; }
    int32_t GetTotalCount() const { return m_iTotalCount; }
    void SetTotalCount(int32_t count) { m_iTotalCount = count; }
    // Makes room for rows before a fill.
    void Reserve(uint32_t rows) { m_aRows.reserve(rows); }

private:
    std::vector<StatsResultRow> m_aRows;
    std::vector<StatsResultColumn> m_aColumns;
    int32_t m_iTableId = 0;
    int32_t m_iTotalCount = 0;
};

} // namespace NET
