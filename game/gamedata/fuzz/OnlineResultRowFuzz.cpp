// Fuzz entry: any bytes read as online result rows against a list of three participants.
// A refused row must stay as it was; an accepted one names a listed participant or nobody
// and holds finite times.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/gamedata/online/OLSingleStageItemResult.h"
#include "libs/network/base/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const GameData::OLParticipantKey list[] = {{0x10, 0}, {0x20, 1}, {0x30, 0}};
    NET::BitStream in(data, uint32_t(size));
    for (int i = 0; i < 8; ++i) {
        GameData::OLSingleStageItemResult row;
        row.GetPlayer().m_uiPlayerId = 0x99;
        if (!row.ReadFromStream(in, list, 3)) {
            if (row.GetPlayer().m_uiPlayerId != 0x99 || row.GetLapResults().GetTotalLapTime() != -1.0f) std::abort();
            break;
        }
        const auto key = row.GetParticipantKey();
        const bool known = key == list[0] || key == list[1] || key == list[2] || key == GameData::OLParticipantKey{};
        if (!known || !std::isfinite(row.GetLapResults().GetTotalLapTime()) ||
            !std::isfinite(row.GetLapResults().GetDistanceToEnd()))
            std::abort();
    }
    return 0;
}
