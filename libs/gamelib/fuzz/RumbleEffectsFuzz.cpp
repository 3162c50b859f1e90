// Fuzz entry for the rumble effects file: any bytes as its XML text. The table keeps its
// bounds (channels and samples per effect), every sample is a finite number, and a manager
// made after it mixes and sends without reading past its rows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "libs/gamelib/RumbleEffectTable.h"
#include "libs/gamelib/RumbleManager.h"
#include "platform/engine/InputManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    RumbleEffectTable& table = RumbleEffectTable::Get();
    table.Clear();
    const bool loaded = table.LoadText(reinterpret_cast<const char*>(data), size);
    if (loaded != table.IsLoaded()) std::abort();
    if (table.GetMotorCount() > RumbleEffectTable::kMaxChannels) std::abort();
    CRumbleManager rumble;
    ZUN::CInputManager input;
    for (const char* name : {"WallColli", "Ford", "TerrainVibration", ""}) {
        const ZUN::CObjectId id{std::string_view(name)};
        if (const auto* channels = table.Find(id)) {
            if (channels->size() > RumbleEffectTable::kMaxChannels) std::abort();
            for (const auto& curve : *channels) {
                if (curve.size() > RumbleEffectTable::kMaxSamples) std::abort();
                for (float v : curve)
                    if (!std::isfinite(v)) std::abort();
            }
        }
        rumble.Play(0, id, 1.0f, 0.5f);
        rumble.SetDirectValues(0, id, 0.5f);
    }
    for (int i = 0; i < 4; ++i) rumble.UpdateMotors(&input, 0, 0.25f);
    table.Clear();
    return 0;
}
