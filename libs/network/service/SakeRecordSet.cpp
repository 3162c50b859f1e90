/*
 * Keeps a small in-memory table whose records are matched to columns by position. Access by name
 * first resolves the column through FindColumn, then indexes the record. An unknown name, a
 * missing record or a record too short yields null or no change, not an error. Returned pointers
 * lead into the set's own vectors, so changing the columns or adding or removing records can
 * invalidate them.
 */
#include "libs/network/service/SakeRecordSet.h"

namespace NET {

namespace {

constexpr std::string_view kRecordIdColumn = "recordid";

} // namespace

// Linear search; if two columns share a name, the first one wins and the later one can't be
// reached by name.
int32_t SakeRecordSet::FindColumn(std::string_view name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].first == name) return static_cast<int32_t>(i);
    return -1;
}

const ZUN::GVariant* SakeRecordSet::GetColumnValue(std::string_view name) const
{
    const int32_t column = FindColumn(name);
    return column < 0 ? nullptr : &m_columns[size_t(column)].second;
}

void SakeRecordSet::GetColumnNames(std::vector<ZUN::TString>& out) const
{
    out.clear();
    for (const auto& [name, value] : m_columns) out.push_back(name);
}

void SakeRecordSet::GetColumnValues(std::vector<ZUN::GVariant>& out) const
{
    // Not cleared first, unlike the names: a reused list keeps its earlier values.
    for (const auto& [name, value] : m_columns) out.push_back(value);
}

const ZUN::GVariant* SakeRecordSet::GetFieldValue(size_t i, std::string_view name) const
{
    const Record* record = GetRecord(i);
    const int32_t column = FindColumn(name);
    // The negative test must come before the cast, which would turn -1 into a huge index. The
    // length is checked because AppendRecord takes records of any size.
    if (!record || column < 0 || size_t(column) >= record->size()) return nullptr;
    return &(*record)[size_t(column)];
}

SakeRecordSet::Record* SakeRecordSet::FindRecord(std::string_view name, const ZUN::GVariant& value)
{
    const int32_t column = FindColumn(name);
    if (column < 0) return nullptr;
    for (Record& r : m_records)
        if (size_t(column) < r.size() && r[size_t(column)] == value) return &r;
    return nullptr;
}

const SakeRecordSet::Record* SakeRecordSet::FindRecordWhere(std::string_view name, const ZUN::GVariant& value) const
{
    // The cast is sound because FindRecord changes nothing; it returns a mutable record only so
    // that UpdateRecordWhere can write to it.
    return const_cast<SakeRecordSet*>(this)->FindRecord(name, value);
}

const ZUN::GVariant* SakeRecordSet::GetFieldValueWhere(std::string_view field, const ZUN::GVariant& value,
                                                       std::string_view keyField) const
{
    const int32_t column = FindColumn(field);
    const Record* record = FindRecordWhere(keyField, value);
    // Only the first match counts: if it is too short to hold the field, the answer is null even
    // when a later match has it.
    if (column < 0 || !record || size_t(column) >= record->size()) return nullptr;
    return &(*record)[size_t(column)];
}

// Never lengthens the record. If a name occurs twice in the fields, the last value stays.
void SakeRecordSet::CopyFields(Record& record, const NamedVariantArray& fields) const
{
    for (const auto& [name, value] : fields) {
        const int32_t column = FindColumn(name);
        if (column >= 0 && size_t(column) < record.size()) record[size_t(column)] = value;
    }
}

void SakeRecordSet::AppendRecordFrom(const NamedVariantArray& fields)
{
    Record record;
    record.reserve(m_columns.size());
    // Starting from the column values gives the record its full width. With columns a = 0 and b =
    // 5, the fields b = 9 and c = 1 make the record {0, 9}.
    for (const auto& [name, value] : m_columns) record.push_back(value);
    CopyFields(record, fields);
    m_records.push_back(std::move(record));
}

void SakeRecordSet::UpdateRecordWhere(std::string_view name, const ZUN::GVariant& value, const NamedVariantArray& fields)
{
    // Columns not named in the fields keep their values; naming the key column changes the key
    // this record is found by.
    if (Record* record = FindRecord(name, value)) CopyFields(*record, fields);
}

void SakeRecordSet::UpdateRecordById(int32_t recordId, const NamedVariantArray& fields)
{
    UpdateRecordWhere(kRecordIdColumn, ZUN::GVariant::FromInt(recordId), fields);
}

void SakeRecordSet::RemoveRecordWhere(std::string_view name, const ZUN::GVariant& value)
{
    const Record* record = FindRecord(name, value);
    // The pointer's distance from the start is the record's index. Later records move down by one,
    // so indices held for them shift.
    if (record) m_records.erase(m_records.begin() + (record - m_records.data()));
}

void SakeRecordSet::RemoveRecordById(int32_t recordId)
{
    RemoveRecordWhere(kRecordIdColumn, ZUN::GVariant::FromInt(recordId));
}

} // namespace NET
