/*
 * Puts a tagged, counted run of bytes into a caller's buffer and takes it out again. Write and
 * Read keep no state and share just the layout of the head, so a change to one needs the same
 * change in the other.
 */
#include "game/gamedata/career/CareerEndedChampionshipBlock.h"

#include <algorithm>
#include <cstring>

#include "libs/genericlib/LittleEndian.h"

namespace GameData {

size_t CareerEndedChampionshipBlock::Write(std::span<uint8_t> buffer, size_t offset, std::span<const uint8_t> bytes)
{
    if (offset > buffer.size()) return offset;
    const size_t room = buffer.size() - offset;
    // The head takes 12 bytes, 8 of tag and 4 of count, so 20 bytes of room hold at most 8 bytes
    // of content. Room is compared with the head first because the unsigned subtraction after it
    // would wrap.
    if (bytes.empty() || room < kHeadSize || bytes.size() > room - kHeadSize) {
        // Only a tag standing there is put out; other bytes keep what they held.
        if (room >= kTag.size() && std::memcmp(buffer.data() + offset, kTag.data(), kTag.size()) == 0)
            std::fill_n(buffer.data() + offset, kTag.size(), uint8_t(0));
        return offset;
    }
    uint8_t* p = buffer.data() + offset;
    std::memcpy(p, kTag.data(), kTag.size());
    ZUN::StoreLittleEndian<uint32_t>(p + kTag.size(), uint32_t(bytes.size()));
    std::memcpy(p + kHeadSize, bytes.data(), bytes.size());
    return offset + kHeadSize + bytes.size();
}

bool CareerEndedChampionshipBlock::Read(std::span<const uint8_t> buffer, size_t offset, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    if (offset > buffer.size() || buffer.size() - offset < kHeadSize) return false;
    const uint8_t* p = buffer.data() + offset;
    if (std::memcmp(p, kTag.data(), kTag.size()) != 0) return false;
    const uint32_t count = ZUN::LoadLittleEndian<uint32_t>(p + kTag.size());
    // The count comes from the buffer, so it is checked before a range is built from it. A count
    // of 0 passes and gives true with `bytes` empty.
    if (count > buffer.size() - offset - kHeadSize) return false;
    bytes.assign(p + kHeadSize, p + kHeadSize + count);
    return true;
}

} // namespace GameData
