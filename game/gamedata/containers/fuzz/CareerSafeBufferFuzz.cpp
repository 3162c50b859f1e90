// Fuzz entry: any bytes as the SafeBuffer of a loaded career, then the career's after-load
// action, which reads the tournament blocks back, binds the evolutions again and rebuilds
// the season pools. Bytes past the buffer's size are dropped, a short input leaves the rest
// zero. Nothing may read outside the buffer, and a career that plays no tournament writes
// nothing back into it when it is saved again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/gamedata/containers/CareerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GameData::CareerConfig* career = new GameData::CareerConfig();
    const size_t n = std::min(size, sizeof(career->SafeBuffer));
    std::memset(career->SafeBuffer, 0, sizeof(career->SafeBuffer));
    if (n) std::memcpy(career->SafeBuffer, data, n);
    career->OnPostLoad();
    uint8_t before[sizeof(career->SafeBuffer)];
    std::memcpy(before, career->SafeBuffer, sizeof(before));
    career->OnPreSave();
    if (std::memcmp(before, career->SafeBuffer, sizeof(before)) != 0) std::abort();
    return 0;
}
