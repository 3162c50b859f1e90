// Fuzz entry: any bytes read as the host's series message (ReadRace) on a client that
// holds one race. A refused message is counted and changes nothing; an accepted one keeps
// the series within 13 races, 16 participants and 16 rows a race.
#include <cstddef>
#include <cstdint>

#include "OnlineSeriesFuzz.h"
#include "libs/network/base/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GameData::OLChampionship series;
    onlinefuzz::Prepare(series);
    NET::BitStream in(data, uint32_t(size));
    onlinefuzz::Check(series, series.ReadRace(in, true));
    return 0;
}
