// The standings of the championship the career ended last, as a career save carries them in
// its SafeBuffer right after the tournament blocks: a tag ("ChampEND", no terminator), the
// byte count of what follows (32-bit, little-endian), then those bytes as the career's
// programme packed them. The record's saved layout is fixed, so the standings, which no
// saved member holds once the championship's containers went back to the pool, travel here;
// a save from before them holds no tag there and brings none.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace GameData {

class CareerEndedChampionshipBlock {
public:
    static constexpr std::string_view kTag = "ChampEND";
    static constexpr size_t kHeadSize = kTag.size() + 4;

    // Writes the block of `bytes` at `offset` and returns the offset after it. With no bytes,
    // or bytes that do not fit in the buffer, no block is written and `offset` comes back
    // unchanged; a tag an earlier save left at `offset` is zeroed, so that its block is not
    // read back. Every other byte keeps what it held.
    static size_t Write(std::span<uint8_t> buffer, size_t offset, std::span<const uint8_t> bytes);

    // Reads the block at `offset` into `bytes`: false, with `bytes` empty, when the tag does
    // not stand there or the count it announces reaches past the buffer.
    static bool Read(std::span<const uint8_t> buffer, size_t offset, std::vector<uint8_t>& bytes);
};

} // namespace GameData
