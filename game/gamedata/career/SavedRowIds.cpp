// Stored row ids of the career tables and the rows they find again.
#include "game/gamedata/career/SavedRowIds.h"

#include <unordered_map>

#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/BufferStream.h"

namespace GameData {

namespace {

// An id is stored as its 64-bit value in little-endian order.
constexpr size_t kIdBytes = 8;

} // namespace

bool SavedRowIds::AreStored(const SaveSystem::BufferStream& stream) { return stream.GetVersion() >= kFirstVersion; }

// Writes the table's ids, or reads stored ones and works out which table row each belongs to. The
// rows are cleared first, so after a failure or a write GetCount is 0.
bool SavedRowIds::Serialize(SaveSystem::BufferStream& stream, const char* countName, const char* idsName,
                            const ZUN::CGrowableArray<ZUN::CObjectId>& own)
{
    using SaveSystem::BufferStream;
    m_aTableRows.clear();
    const bool parsing = stream.GetMode() == BufferStream::kModeRead || stream.GetMode() == BufferStream::kModeCheck;
    uint32_t count = uint32_t(own.Count());
    // Read in the check pass too: the count decides how many bytes follow.
    stream.SerializeStoredInt(countName, &count);
    if (!parsing) {
        std::vector<uint8_t> bytes(own.Count() * kIdBytes + 1);
        for (size_t i = 0; i < own.Count(); ++i) ZUN::StoreLittleEndian<uint64_t>(bytes.data() + i * kIdBytes, own[i].Get64());
        stream.SerializeRaw(idsName, bytes.data(), own.Count() * kIdBytes);
        return !stream.HasFailed();
    }
    if (stream.HasFailed()) return false;
    // Never more ids than the data holds bytes for: a damaged count allocates nothing.
    if (uint64_t(count) * kIdBytes > stream.GetBufferRemaining()) {
        stream.Fail(BufferStream::kErrorFormat, "more row ids than the data holds");
        return false;
    }
    std::vector<uint8_t> bytes(size_t(count) * kIdBytes + 1);
    stream.SerializeRaw(idsName, bytes.data(), size_t(count) * kIdBytes);
    if (stream.HasFailed()) return false;
    // The check pass stops with every row at -1: callers get the right count but no matches.
    m_aTableRows.assign(count, -1);
    if (!stream.IsReading()) return true;
    std::unordered_map<uint64_t, int32_t> rowOfId;
    // Runs backwards so that the lowest row is written last and wins: for the ids A, B, A, the id
    // A leads to row 0.
    for (size_t i = own.Count(); i-- > 0;)
        if (!own[i].IsEmpty()) rowOfId[own[i].Get64()] = int32_t(i);
    std::vector<bool> taken(own.Count(), false);
    for (size_t r = 0; r < count; ++r) {
        const ZUN::CObjectId id = ZUN::CObjectId::FromHash(ZUN::LoadLittleEndian<uint64_t>(bytes.data() + r * kIdBytes));
        int32_t row = -1;
        // Empty ids are all alike and cannot be looked up, so such a row is matched by its place.
        if (id.IsEmpty()) {
            if (r < own.Count() && own[r].IsEmpty()) row = int32_t(r);
        } else if (auto it = rowOfId.find(id.Get64()); it != rowOfId.end()) {
            row = it->second;
        }
        // A repeated stored id finds its row taken and stays at -1, so its data is dropped instead
        // of overwriting the first.
        if (row < 0 || taken[size_t(row)]) continue;
        taken[size_t(row)] = true;
        m_aTableRows[r] = row;
    }
    return true;
}

} // namespace GameData
