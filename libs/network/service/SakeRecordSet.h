// Records of the online service's record storage as the online layer hands them to the
// menus: named columns, and records holding one value per column in column order. The
// requests that change the storage change a record set given to them the same way once the
// service said yes, so the menus show what the storage now holds without reading it again.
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
    // The column's value (the one a new record takes); null for an unknown column.
    const ZUN::GVariant* GetColumnValue(std::string_view name) const;
    const ZUN::GVariant* GetColumnValue(size_t index) const
    {
        return index < m_columns.size() ? &m_columns[index].second : nullptr;
    }
    // Replaces the list with the column names.
    void GetColumnNames(std::vector<ZUN::TString>& out) const;
    // Appends every column's value.
    void GetColumnValues(std::vector<ZUN::GVariant>& out) const;

    size_t GetRecordCount() const { return m_records.size(); }
    // Record i; null when i is not below the count.
    const Record* GetRecord(size_t i) const { return i < m_records.size() ? &m_records[i] : nullptr; }
    // The value of the named column in record i; null when i is out of range, no column
    // has the name or the record is shorter than the columns.
    const ZUN::GVariant* GetFieldValue(size_t i, std::string_view name) const;
    // The first record whose value in that column equals the value (same kind and value),
    // or null.
    const Record* FindRecordWhere(std::string_view name, const ZUN::GVariant& value) const;
    // The value of field in the first record whose key field equals the value; null when
    // either column is unknown or no record matches.
    const ZUN::GVariant* GetFieldValueWhere(std::string_view field, const ZUN::GVariant& value,
                                            std::string_view keyField) const;

    void AppendRecord(const Record& record) { m_records.push_back(record); }
    // Appends a record made of the column values, each named field overwriting its column
    // (fields naming no column are left out).
    void AppendRecordFrom(const NamedVariantArray& fields);
    // Copies each named field into the first matching record; nothing when none matches.
    void UpdateRecordWhere(std::string_view name, const ZUN::GVariant& value, const NamedVariantArray& fields);
    // The same for the record whose "recordid" is the id.
    void UpdateRecordById(int32_t recordId, const NamedVariantArray& fields);
    // Removes the first matching record.
    void RemoveRecordWhere(std::string_view name, const ZUN::GVariant& value);
    void RemoveRecordById(int32_t recordId);
    void ClearRecords() { m_records.clear(); }

    // Records the owner may keep in the table; -1 while unknown.
    int32_t GetRecordLimit() const { return m_iRecordLimit; }
    void SetRecordLimit(int32_t limit) { m_iRecordLimit = limit; }

    // Another record set that receives a search's records when it succeeds (not owned).
    SakeRecordSet* GetTarget() const { return m_pTarget; }
    void SetTarget(SakeRecordSet* target) { m_pTarget = target; }

private:
    Record* FindRecord(std::string_view name, const ZUN::GVariant& value);
    void CopyFields(Record& record, const NamedVariantArray& fields) const;

    NamedVariantArray m_columns;
    std::vector<Record> m_records;
    int32_t m_iRecordLimit = -1;
    SakeRecordSet* m_pTarget = nullptr;
};

} // namespace NET
