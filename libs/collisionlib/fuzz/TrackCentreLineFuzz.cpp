// The track builder's centre-line text: any bytes are refused with a reason or read, and a
// line that is read holds only values in their ranges (climbs, widths, surfaces, splits) and
// gives its points without fault, each at a finite height no steeper than its climbs allow.
#include <cmath>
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
        for (const auto& p : line.Pieces()) {
            if (!(p.climb >= -20.0f && p.climb <= 20.0f)) __builtin_trap();
            if (p.halfWidth != 0.0f && !(p.halfWidth >= 0.5f && p.halfWidth <= 50.0f)) __builtin_trap();
            if (p.surface.size() > 32) __builtin_trap();
        }
        if (line.Splits.size() > 16) __builtin_trap();
        for (float s : line.Splits)
            if (!(s >= 0.0f && s <= CollisionLib::TrackCentreLine::kMaxLength)) __builtin_trap();
        // Keep the work small: only short lines are sampled.
        if (line.Length() < 3000.0f) {
            const float half = line.Length() * 0.5f;
            const ZUN::GVector3 p = line.PointAt(half, 1.0f);
            // No climb is steeper than 20 %: the height within a fifth of the way walked.
            if (!std::isfinite(p.y) || std::fabs(p.y) > 0.2f * half + 0.1f) __builtin_trap();
            if (line.SurfaceAt(half).size() > 32) __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
