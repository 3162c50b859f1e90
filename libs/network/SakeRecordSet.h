// Records of the online service's record storage as the online layer hands them to the
// menus: named columns, and records holding one value per column in column order.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/String.h"
#include "platform/engine/Variant.h"

namespace NET {

// (name, value) pairs: a record's fields, or a set's columns with a value of each.
using NamedVariantArray = std::vector<std::pair<ZUN::TString, ZUN::GVariant>>;

class SakeRecordSet {
public:
    using Record = std::vector<ZUN::GVariant>;

    const NamedVariantArray& GetColumns() const { return m_columns; }
    // Replaces the columns; the records, read by column index, are dropped with them.
    void SetColumns(const NamedVariantArray& columns)
    {
        m_columns = columns;
        m_records.clear();
    }
    // The column's index (names compared as exact text), or -1.
    int32_t FindColumn(std::string_view name) const;

    size_t GetRecordCount() const { return m_records.size(); }
    // Record i; null when i is not below the count.
    const Record* GetRecord(size_t i) const { return i < m_records.size() ? &m_records[i] : nullptr; }
    // The value of the named column in record i; null when i is out of range, no column
    // has the name or the record is shorter than the columns.
    const ZUN::GVariant* GetFieldValue(size_t i, std::string_view name) const;
    void AppendRecord(const Record& record) { m_records.push_back(record); }
    void ClearRecords() { m_records.clear(); }

    // Records the owner may keep in the table; -1 while unknown.
    int32_t GetRecordLimit() const { return m_iRecordLimit; }
    void SetRecordLimit(int32_t limit) { m_iRecordLimit = limit; }

private:
    NamedVariantArray m_columns;
    std::vector<Record> m_records;
    int32_t m_iRecordLimit = -1;
};

} // namespace NET
