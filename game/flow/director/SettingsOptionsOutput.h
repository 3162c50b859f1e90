// Where the player's options go when a loaded progression applies them: the four volumes
// into the game settings' channels (0 to 10, applied together) and the gamma into the
// process-wide value the race cameras' correction reads. The game model registers one for
// its settings while they exist.
#pragma once
#include <cstdint>

#include "game/gamedata/config/OptionsOutput.h"

class CDUNSettings;

class SettingsOptionsOutput : public GameData::OptionsOutput {
public:
    explicit SettingsOptionsOutput(CDUNSettings* settings) : m_pSettings(settings) {}
    // Channels as the options send them: 0 music, 1 race effects, 2 menu effects,
    // 3 co-driver; another channel, or no settings, changes nothing.
    void SetVolume(int32_t channel, int32_t volume) override;
    void ApplyGameSettings() override;
    void SetGammaCorrection(float gamma) override;

private:
    CDUNSettings* m_pSettings = nullptr;
};
