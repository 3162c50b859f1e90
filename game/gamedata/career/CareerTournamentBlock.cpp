/*
 * Packs win and loss counters into a byte buffer and reads them back, checking that a whole block
 * fits before touching its items. Write returns the offset for the next block, and Read gives the
 * same position in the block's End, so blocks can be chained.
 */
#include "game/gamedata/career/CareerTournamentBlock.h"

#include <cstring>

#include "libs/genericlib/LittleEndian.h"

namespace GameData {

size_t CareerTournamentBlock::Write(std::span<uint8_t> buffer, size_t offset, Slot slot,
                                    std::span<const Counters> items)
{
    const std::string_view tag = TagOf(slot);
    // The offset is tested first so the subtraction cannot wrap, and the division bounds the item
    // count before SizeOf multiplies it. Two primary items take 9 + 4 + 16 = 29 bytes.
    if (offset > buffer.size() || items.size() > (buffer.size() - offset) / 8 ||
        SizeOf(slot, items.size()) > buffer.size() - offset)
        return offset;
    uint8_t* p = buffer.data() + offset;
    std::memcpy(p, tag.data(), tag.size());
    p += tag.size();
    ZUN::StoreLittleEndian<uint32_t>(p, uint32_t(items.size()));
    p += 4;
    for (const Counters& item : items) {
        ZUN::StoreLittleEndian<int32_t>(p, item.StageWon);
        ZUN::StoreLittleEndian<int32_t>(p + 4, item.StageLose);
        p += 8;
    }
    return offset + SizeOf(slot, items.size());
}

bool CareerTournamentBlock::Read(std::span<const uint8_t> buffer, size_t offset, Slot slot, Block& block)
{
    block.Items.clear();
    block.End = offset;
    const std::string_view tag = TagOf(slot);
    const size_t head = tag.size() + 4;
    if (offset > buffer.size() || buffer.size() - offset < head) return false;
    const uint8_t* p = buffer.data() + offset;
    if (std::memcmp(p, tag.data(), tag.size()) != 0) return false;
    const uint32_t count = ZUN::LoadLittleEndian<uint32_t>(p + tag.size());
    const size_t room = (buffer.size() - offset - head) / 8;
    // Checked before the resize, so a corrupt count cannot trigger a huge allocation or a read
    // past the buffer.
    if (count > room) return false;
    p += head;
    block.Items.resize(count);
    for (Counters& item : block.Items) {
        item.StageWon = ZUN::LoadLittleEndian<int32_t>(p);
        item.StageLose = ZUN::LoadLittleEndian<int32_t>(p + 4);
        p += 8;
    }
    block.End = offset + head + 8 * size_t(count);
    return true;
}

} // namespace GameData
