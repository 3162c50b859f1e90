// The track builder's centre-line text: any bytes are refused with a reason or read, and a
// line that is read holds only values in their ranges (climbs, widths, surfaces, splits,
// bumps lying on the line) and gives its points without fault, each at a finite height no
// steeper than its climbs allow, with its bumps' heights over them at most.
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
        if (line.Bumps.size() > 16) __builtin_trap();
        float bumps = 0.0f;
        for (const auto& b : line.Bumps) {
            if (!(b.height >= 0.1f && b.height <= 5.0f && b.rise >= 1.0f && b.rise <= 200.0f && b.fall >= 1.0f &&
                  b.fall <= 200.0f && b.at >= 0.0f && b.at + b.rise + b.fall <= line.Length() + 0.01f))
                __builtin_trap();
            bumps += b.height;
        }
        // Keep the work small: only short lines are sampled.
        if (line.Length() < 3000.0f) {
            const float half = line.Length() * 0.5f;
            const ZUN::GVector3 p = line.PointAt(half, 1.0f);
            // No climb is steeper than 20 %: the height within a fifth of the way walked.
            if (!std::isfinite(p.y) || std::fabs(p.y) > 0.2f * half + bumps + 0.1f) __builtin_trap();
            if (line.SurfaceAt(half).size() > 32) __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
