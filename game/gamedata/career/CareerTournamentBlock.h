// The tournament standings a career save carries in its SafeBuffer: one block per event
// evolution playing a tournament, the primary one first, packed from the buffer's start.
// A block is a tag ("TourFIRST" or "TourSECOND", no terminator), the item count (32-bit,
// little-endian), then each item's races won and lost (32-bit each). The tournament
// containers' own saved form does not hold these counters.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace GameData {

class CareerTournamentBlock {
public:
    // The size of the career record's SafeBuffer.
    static constexpr size_t kSafeBufferSize = 5120;
    static constexpr std::string_view kPrimaryTag = "TourFIRST";
    static constexpr std::string_view kSecondaryTag = "TourSECOND";

    enum class Slot { kPrimary, kSecondary };

    struct Counters {
        int32_t StageWon = 0;
        int32_t StageLose = 0;
        bool operator==(const Counters&) const = default;
    };

    struct Block {
        // The items the block holds, in result order.
        std::vector<Counters> Items;
        // The offset right after the block.
        size_t End = 0;
    };

    static std::string_view TagOf(Slot slot) { return slot == Slot::kPrimary ? kPrimaryTag : kSecondaryTag; }
    // The bytes a block of `count` items takes.
    static size_t SizeOf(Slot slot, size_t count) { return TagOf(slot).size() + 4 + 8 * count; }

    // Writes the block at `offset` and returns the offset after it. A block that does not
    // fit in the buffer is not written at all and the offset comes back unchanged. The
    // bytes outside the block keep what they held.
    static size_t Write(std::span<uint8_t> buffer, size_t offset, Slot slot, std::span<const Counters> items);

    // Reads the block at `offset`: false when the tag does not stand there, or when the
    // tag, the count or the items it announces would reach past the buffer (then `block`
    // is left empty, its end at `offset`).
    static bool Read(std::span<const uint8_t> buffer, size_t offset, Slot slot, Block& block);
};

} // namespace GameData
