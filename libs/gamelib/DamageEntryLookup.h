// The race core's look-up of a damage table by id: the tables list (id, entry) rows, and a
// look-up of an id no row has gives one shared empty entry, never null, so callers read an
// undamaged part instead of checking.
#pragma once
#include <cstddef>
#include <cstdint>

namespace RaceCore {

template <typename Entry>
struct DamageTableRow {
    uint64_t id = 0;
    Entry entry{};
};

// The entry of the first row whose id matches in both 32-bit halves; the shared empty
// entry (a value-initialised Entry) when none does.
template <typename Entry>
const Entry& FindDamageEntryById(const DamageTableRow<Entry>* rows, size_t count, uint64_t id)
{
    static const Entry kEmpty{};
    for (size_t i = 0; rows && i < count; ++i)
        if (uint32_t(rows[i].id) == uint32_t(id) && uint32_t(rows[i].id >> 32) == uint32_t(id >> 32)) return rows[i].entry;
    return kEmpty;
}

} // namespace RaceCore
