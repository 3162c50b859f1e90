// Fuzz entry: any bytes read as message 84 (after its id) into a player's short stats.
// A refused message must leave the row exactly as it was; an accepted one holds only
// signed and unsigned 32-bit values in its 18 entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/gamedata/online/OLPlayerStats.h"
#include "libs/network/base/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameData::OLPlayerShortStats row;
    row.SetStatUInt32("DISTANCE", 42);
    NET::BitStream in(data, uint32_t(size));
    const bool ok = row.Deserialize(in);
    if (row.GetStatCount() != 18) std::abort();
    if (!ok && (row.GetStatValue("DISTANCE") != 42 || row.m_iPosition != -1 || row.m_bValid)) std::abort();
    for (uint32_t i = 0; i < row.GetStatCount(); ++i) {
        const auto type = row.GetStat(i).m_Value.GetType();
        if (type != ZUN::GVariant::kInt && type != ZUN::GVariant::kUInt) std::abort();
    }
    return 0;
}
