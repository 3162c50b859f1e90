// Where the options' volumes and gamma go when applied: the game settings' volume channels
// (applied together) and the program's gamma correction. The game flow registers the
// program's own; without one, applying sends nothing.
#pragma once
#include <cstdint>

namespace GameData {

class OptionsOutput {
public:
    // Channels: 0 music, 1 race effects, 2 menu effects, 3 co-driver.
    static constexpr int32_t kVolumeChannels = 4;

    virtual ~OptionsOutput() = default;
    virtual void SetVolume(int32_t channel, int32_t volume) = 0;
    // Has the game settings applied (after their volumes changed).
    virtual void ApplyGameSettings() = 0;
    virtual void SetGammaCorrection(float gamma) = 0;

    // The process-wide output (null: none).
    static void Set(OptionsOutput* output);
    static OptionsOutput* Get();
};

} // namespace GameData
