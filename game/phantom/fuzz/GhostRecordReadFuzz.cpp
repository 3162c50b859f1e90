// Fuzz entry: any bytes as a stored ghost recording. A refused stream leaves the recording's
// frames, rate, version and results as they were and names its reason; a taken one holds a
// frame count within the room, a rate of 1 to 60 and finite poses, and plays to its end.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/phantom/PhantomSplineBuilder.h"
#include "game/phantom/VehicleReplay.h"
#include "platform/engine/MemInputStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    replay::VehicleReplay<SinglePlayerGhostState> recording;
    recording.SetCapacity(64);
    recording.StartWriting(7, true);
    recording.Rewind(true);
    const float heldTime = recording.GetResults().fRaceTime;

    ZUN::MemInputStream in(data, size);
    std::string error;
    if (!recording.ReadFrom(in, error)) {
        if (error.empty() || recording.GetCount() != 0 || recording.GetRate() != 7 || recording.GetVersion() != 4 ||
            recording.GetResults().fRaceTime != heldTime)
            std::abort();
        return 0;
    }
    if (!error.empty() || recording.GetCount() > recording.GetCapacity() || recording.GetRate() < 1 ||
        recording.GetRate() > 60)
        std::abort();
    for (uint32_t i = 0; i < recording.GetCount(); ++i) {
        const SinglePlayerGhostState& s = recording.GetBuffer().At(i);
        const float values[] = {s.position.x, s.position.y, s.position.z, s.rotation.x,
                                s.rotation.y, s.rotation.z, s.rotation.w, s.extra};
        for (float v : values)
            if (!std::isfinite(v)) std::abort();
    }
    PhantomSplineBuilder builder{PhantomSplineConfig()};
    builder.Build(recording, nullptr);
    if (builder.GetSamples().Count() > recording.GetCount()) std::abort();
    while (!recording.Step()) {
    }
    return 0;
}
