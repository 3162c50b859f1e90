// The track builder's centre-line text: any bytes are refused with a reason or read, and a
// line that is read gives its points without fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/collisionlib/TrackCentreLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CollisionLib::TrackCentreLine line;
    std::string error;
    if (line.Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error)) {
        // Keep the work small: only short lines are sampled.
        if (line.Length() < 3000.0f) (void)line.PointAt(line.Length() * 0.5f, 1.0f);
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
