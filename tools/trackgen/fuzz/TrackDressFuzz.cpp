// A stage's dress lines: any bytes are refused with a reason or read, and a short line that
// is read, with its dress, builds its render scene without fault, and its light probes (when
// it asks for them) are numbers the probes' reader takes back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libs/zunutils/SHAlongTrack.h"
#include "tools/trackgen/ProbeBaker.h"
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
        if (scene.GetDress().ProbeSpacing >= 20.0f) {
            const auto keys = ProbeBaker::Bake(line, scene, scene.GetDress().ProbeSpacing, ProbeBaker::SunOf(scene.GetDress()));
            const std::vector<uint8_t> bytes = ProbeBaker::Archive(keys);
            SHAlongTrack* set = SHAlongTrack::LoadBytes(bytes.data(), bytes.size(), &error);
            if (!set || set->GetKeyCount() != keys.size()) __builtin_trap();
            SHAlongTrack::Destroy(set);
        }
    }
    return 0;
}
