// Check values over stored bytes.
#include "libs/savesystem/Crc32.h"

#include <algorithm>

#include <zlib.h>

namespace SaveSystem {

uint32_t Crc32Start() { return uint32_t(crc32(0, nullptr, 0)); }

uint32_t Crc32(uint32_t crc, const uint8_t* bytes, size_t n)
{
    // zlib takes the length as `uInt`, which can be narrower than `size_t`, so long input goes in
    // pieces of at most 2^30 bytes: 2.5 GiB takes three calls. With n = 0 `crc` comes back
    // unchanged.
    while (n) {
        const uInt step = uInt(std::min<size_t>(n, 1u << 30));
        crc = uint32_t(crc32(crc, bytes, step));
        bytes += step;
        n -= step;
    }
    return crc;
}

} // namespace SaveSystem
