// Fuzz entry: any bytes as the movable track objects' dynamics record of a replay frame or a
// peer. A record is taken whole or refused; either way the objects step on.
#include <cstddef>
#include <cstdint>

#include "TrackObjectsFuzzFixture.h"
#include "libs/network/base/BitStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TrackObjectsFuzz::Cones* cones = new TrackObjectsFuzz::Cones();
    NET::BitStream stream(data, uint32_t(size));
    cones->processor->RestoreDynamics(stream);
    cones->processor->ApplyRestoredDynamics(cones->properties);
    cones->Step(30.0f);
    return 0;
}
