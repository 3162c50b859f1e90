/*
 * Marks a finished season end in a save buffer by a bare tag at a given offset, and reads it back
 * by comparing the bytes there, moving the offset on only when the tag stands.
 */
#include "game/gamedata/career/CareerSeasonEndBlock.h"

#include <algorithm>
#include <cstring>

namespace GameData {

namespace {

bool TagAt(std::span<const uint8_t> buffer, size_t offset)
{
    // The offset is compared first, so the subtraction cannot wrap below zero.
    return offset <= buffer.size() && buffer.size() - offset >= CareerSeasonEndBlock::kTag.size() &&
           std::memcmp(buffer.data() + offset, CareerSeasonEndBlock::kTag.data(), CareerSeasonEndBlock::kTag.size()) == 0;
}

} // namespace

size_t CareerSeasonEndBlock::Write(std::span<uint8_t> buffer, size_t offset, bool ended)
{
    if (offset > buffer.size() || buffer.size() - offset < kTag.size()) return offset;
    uint8_t* p = buffer.data() + offset;
    if (!ended) {
        if (TagAt(buffer, offset)) std::fill_n(p, kTag.size(), uint8_t(0));
        return offset;
    }
    std::memcpy(p, kTag.data(), kTag.size());
    return offset + kTag.size();
}

size_t CareerSeasonEndBlock::Read(std::span<const uint8_t> buffer, size_t offset, bool& ended)
{
    ended = TagAt(buffer, offset);
    return ended ? offset + kTag.size() : offset;
}

} // namespace GameData
