// Fuzz entry: any bytes read as a career SafeBuffer, the way a loaded career looks for its
// tournament standings: the primary block at the start, the secondary one after it or at
// the start. A read must stay inside the bytes, and what it read must write back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/gamedata/career/CareerTournamentBlock.h"

using GameData::CareerTournamentBlock;
using Slot = GameData::CareerTournamentBlock::Slot;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> buffer(data, size);
    CareerTournamentBlock::Block primary;
    const bool hasPrimary = CareerTournamentBlock::Read(buffer, 0, Slot::kPrimary, primary);
    CareerTournamentBlock::Block secondary;
    const bool hasSecondary =
        CareerTournamentBlock::Read(buffer, hasPrimary ? primary.End : 0, Slot::kSecondary, secondary);
    for (const auto* block : {hasPrimary ? &primary : nullptr, hasSecondary ? &secondary : nullptr}) {
        if (block == nullptr) continue;
        if (block->End > size) std::abort();
    }
    if (hasPrimary) {
        std::vector<uint8_t> copy(data, data + size);
        if (CareerTournamentBlock::Write(copy, 0, Slot::kPrimary, primary.Items) != primary.End) std::abort();
        if (!std::equal(copy.begin(), copy.end(), data)) std::abort();
    }
    return 0;
}
