// Fuzz entry: any bytes as graphics records of replay frames. The first byte chooses a
// restore (0) or a blend of two records (any other: bit 1 the direction, bit 2 the rewind
// effect); for a blend the next byte is the length of the first record, the rest the second.
#include <cstddef>
#include <cstdint>

#include "TrackObjectsFuzzFixture.h"
#include "libs/network/base/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TrackObjectsFuzz::Cones* cones = new TrackObjectsFuzz::Cones();
    if (size < 1) return 0;
    if (data[0] == 0) {
        NET::BitStream stream(data + 1, uint32_t(size - 1));
        cones->processor->RestoreGraphics(stream);
    } else {
        if (size < 2) return 0;
        const size_t first = data[1] < size - 2 ? data[1] : size - 2;
        NET::BitStream a(data + 2, uint32_t(first));
        NET::BitStream b(data + 2 + first, uint32_t(size - 2 - first));
        cones->processor->InterpolateGraphics(a, b, float(data[0]) / 255.0f, (data[0] & 2) != 0, (data[0] & 4) != 0);
    }
    cones->Step(30.0f);
    return 0;
}
