// Fuzz entry: any bytes as a vehicle's dirt state from a replay or a peer. A record is taken
// whole or refused whole; no level becomes negative or other than a finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/components/DirtComponent.h"
#include "game/components/DirtProperties.h"
#include "libs/network/base/BitStream.h"
#include "libs/physics/Wheel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DirtProperties* s_properties = [] {
        auto* p = new DirtProperties;
        p->AddDirtType(ZUN::CObjectId("Fine"));
        p->AddDirtType(ZUN::CObjectId("Coarse"));
        for (const char* n : {"WheelThreadFrontLeft", "WheelThreadRearLeft", "WheelThreadFrontRight", "WheelThreadRearRight",
                              "RimFrontLeft", "RimRearLeft", "RimFrontRight", "RimRearRight"})
            p->AddPartSlot(ZUN::CObjectId(n));
        return p;
    }();
    Physics::Wheel wheels[4];
    Physics::Wheel* list[] = {&wheels[0], &wheels[1], &wheels[2], &wheels[3]};
    DirtComponent dirt;
    dirt.CreatePartsForWheels(*s_properties, list, 4);
    NET::BitStream stream(data, uint32_t(size));
    const bool applied = dirt.LoadParts(stream);
    for (size_t s = 0; s < 8; ++s)
        for (size_t c = 0; c < 2; ++c) {
            const float level = dirt.GetPart(s)->GetLevel(c);
            if (!std::isfinite(level) || level < 0.0f || (!applied && level != 0.0f)) std::abort();
        }
    return 0;
}
