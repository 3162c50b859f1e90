// A stage's dress lines: any bytes are refused with a reason or read, and a short line that
// is read, with its dress, builds its render scene without fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/trackgen/TrackScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TrackScene scene;
    std::string error;
    if (!scene.ParseDress(text, &error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    CollisionLib::TrackCentreLine line;
    // Keep the work small: only short lines with a coarse ground are built.
    if (line.Parse(text, &error) && line.Length() < 600.0f && line.Margin <= 100.0f) {
        scene.Build(line);
        std::string out;
        if (!scene.Scene("", out) || out.empty()) __builtin_trap();
    }
    return 0;
}
