/*
 * Finds a record's value by column name: the name gives an index, which picks the value in the
 * record.
 */
#include "libs/network/SakeRecordSet.h"

namespace NET {

int32_t SakeRecordSet::FindColumn(std::string_view name) const
{
    // Of columns sharing a name, the first wins.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].first == name) return static_cast<int32_t>(i);
    return -1;
}

const ZUN::GVariant* SakeRecordSet::GetFieldValue(size_t i, std::string_view name) const
{
    const Record* record = GetRecord(i);
    const int32_t column = FindColumn(name);
    if (!record || column < 0 || size_t(column) >= record->size()) return nullptr;
    return &(*record)[size_t(column)];
}

} // namespace NET
