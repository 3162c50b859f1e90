// The database ids a career table saves with its rows, so that a load finds each row again
// after the database changed (a sponsor added, a colour inserted first, an item removed):
// a stored row goes to the table's row of the same id, whatever its place now.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

namespace SaveSystem {
class BufferStream;
}

namespace GameData {

class SavedRowIds {
public:
    // The first stored form whose tables carry their rows' ids; older data is read by
    // position, rows and counts as the table has them.
    static constexpr uint32_t kFirstVersion = 1;
    static bool AreStored(const SaveSystem::BufferStream& stream);

    // Moves the count and the ids under the names: writing, the table's `own` ids; reading
    // and checking, the stored ones, which are then matched with `own`. False when the
    // stream has failed (the buffer cannot hold the count it gives).
    bool Serialize(SaveSystem::BufferStream& stream, const char* countName, const char* idsName,
                   const ZUN::CGrowableArray<ZUN::CObjectId>& own);

    // Stored rows (after a read).
    size_t GetCount() const { return m_aTableRows.size(); }
    // The table's row of stored row `row`: the one of the same id; for a row saved without
    // an id (the empty id), the same place when the table has no id there either; -1 when
    // the table has no such row (the item left the database). Each table row takes one
    // stored row, the first.
    int32_t TableRowOf(size_t row) const { return row < m_aTableRows.size() ? m_aTableRows[row] : -1; }

private:
    std::vector<int32_t> m_aTableRows;
};

} // namespace GameData
