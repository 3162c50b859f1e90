// Fuzz entry: any bytes as the movable track objects' objects record of a replay frame. A
// record is taken whole or refused; then the window is rebuilt from it and steps on.
#include <cstddef>
#include <cstdint>

#include "TrackObjectsFuzzFixture.h"
#include "libs/network/base/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TrackObjectsFuzz::Cones* cones = new TrackObjectsFuzz::Cones();
    NET::BitStream stream(data, uint32_t(size));
    cones->processor->RestoreObjects(stream);
    cones->processor->ApplyRestoredObjects(cones->properties);
    cones->Step(30.0f);
    return 0;
}
