// The plain records the statistics readers and writers build: what to read (table, columns,
// players, rows, sort) and what to write (values per player and field, the players).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/network/statistics/StatField.h"

namespace NET {

class StatsReadRequest {
public:
    // The request names one table and up to this many columns of it.
    static constexpr int32_t kMaxTables = 1;
    static constexpr int32_t kMaxColumns = 32;
    struct Column {
        std::string m_sName;
        int32_t m_iColumnId = 0;
    };

    StatsReadRequest() = default;

    void AddPlayerId(uint64_t id) { m_aPlayerIds.push_back(id); }
    const std::vector<uint64_t>& GetPlayerIds() const { return m_aPlayerIds; }
    void SetRowCount(int32_t count) { m_iRowCount = count; }
    int32_t GetRowCount() const { return m_iRowCount; }
    void SetQueryKind(int32_t kind) { m_iQueryKind = kind; }
    int32_t GetQueryKind() const { return m_iQueryKind; }
    void SetFirstRow(int32_t row) { m_iFirstRow = row; }
    int32_t GetFirstRow() const { return m_iFirstRow; }
    void SetSort(int32_t columnId, int32_t order)
    {
        m_iSortColumnId = columnId;
        m_iSortOrder = order;
    }
    int32_t GetSortColumnId() const { return m_iSortColumnId; }
    int32_t GetSortOrder() const { return m_iSortOrder; }
    void SetFurtherValue(int32_t value) { m_iFurtherValue = value; }
    int32_t GetFurtherValue() const { return m_iFurtherValue; }
    void SetRange(int32_t first, int32_t second);
    bool IsRangeSet() const { return m_bRangeSet; }
    int32_t GetRangeFirst() const { return m_aRange[0]; }
    int32_t GetRangeSecond() const { return m_aRange[1]; }

    // The table's index, or -1 when the request already names its one table.
    int32_t AddTable(int32_t tableName);
    int32_t GetTableCount() const { return m_iTableCount; }
    // -1 for an index that names no table.
    int32_t GetTableName(int32_t index) const;
    // False, changing nothing, for a table index not added or a table whose columns are full.
    bool AddColumn(int32_t columnId, const std::string& name, int32_t tableIndex);
    int32_t GetColumnCount(int32_t tableIndex) const;
    // The table's columns (GetColumnCount of them); null for an index that names no table.
    const Column* GetColumns(int32_t tableIndex) const;
    const Column* FindColumnById(int32_t tableIndex, int32_t columnId) const;
    const Column* FindColumnByName(int32_t tableIndex, const std::string& name) const;
    void ClearTables();

private:
    int32_t m_iTable = -1;
    int32_t m_iTableCount = 0;
    int32_t m_iRowCount = 1;
    int32_t m_iQueryKind = 0;
    std::vector<uint64_t> m_aPlayerIds;
    int32_t m_iFirstRow = 0;
    int32_t m_iSecondValue = 0;
    Column m_aColumns[kMaxColumns];
    int32_t m_iColumnCount = 0;
    int32_t m_iSortColumnId = 0;
    int32_t m_iFurtherValue = 0;
    int32_t m_iSortOrder = 1;
    int32_t m_iReserved = 0;
    int32_t m_aRange[2] = {0, 0};
    bool m_bRangeSet = false;
};

struct StatsPlayerEntry {
    static constexpr uint32_t kNameLength = 32; // the terminator included
    StatsPlayerEntry() = default;
    StatsPlayerEntry(const StatsPlayerEntry& other) { *this = other; }
    StatsPlayerEntry& operator=(const StatsPlayerEntry& other);
    // Cut to 31 characters and terminated.
    void SetName(const char16_t* name);

    uint64_t m_uiPlayerId = 0;
    int32_t m_iKind = 2;
    char16_t m_szName[kNameLength] = {};
};

class StatsWriteRequest {
public:
    StatsWriteRequest() = default;
    ~StatsWriteRequest() = default;

    void AddValue(const CWriteStatField& value) { m_aValues.push_back(value); }
    void AddPlayer(const StatsPlayerEntry& player) { m_aPlayers.push_back(player); }
    const std::vector<CWriteStatField>& GetValues() const { return m_aValues; }
    const std::vector<StatsPlayerEntry>& GetPlayers() const { return m_aPlayers; }
    void SetValue(int32_t value) { m_iValue = value; }
    int32_t GetValue() const { return m_iValue; }

    // The write field ids in the order first seen.
    std::vector<int32_t> GetFieldIds() const;
    std::vector<int32_t> GetFieldIds(uint64_t playerId) const;
    // Appends the player's values of that write field to the list.
    void GetPlayerValues(uint64_t playerId, int32_t writeFieldId, std::vector<CWriteStatField>& out) const;
    bool HasPlayer(uint64_t playerId) const;

private:
    std::vector<CWriteStatField> m_aValues;
    std::vector<StatsPlayerEntry> m_aPlayers;
    int32_t m_iValue = 0;
};

} // namespace NET
