// The game's model, kept by the game director for the life of the program: how the game
// was started and, once they exist, the player's game settings.
#pragma once
#include <cstdint>

#include <memory>

#include "libs/genericlib/IObject.h"

class CDUNSettings;
class SettingsOptionsOutput;

class CDUN_GameModel : public IObject {
public:
    // How the program was started: a plain boot, or one of the two other ways the
    // platform can start it.
    enum EStartupState : int32_t { EXR_Boot = 0 };

    // Makes sure the game's sound manager exists, then makes the settings (their defaults
    // from the launcher, the language file read) and registers them as where the options a
    // loaded progression applies go. The sound manager made here is destroyed with the model.
    CDUN_GameModel();
    ~CDUN_GameModel() override;
    CDUN_GameModel(const CDUN_GameModel&) = delete;
    CDUN_GameModel& operator=(const CDUN_GameModel&) = delete;

    int32_t GetStartupState() const { return m_iStartupState; }
    // Only the two other start-up ways are taken; anything else leaves the state as it was.
    void SetStartupState(int32_t state);

    // The player's settings; null only when they could not be made.
    CDUNSettings* GetSettings() const { return m_pSettings; }

private:
    int32_t m_iStartupState = EXR_Boot;
    bool m_bMadeSoundManager = false;
    CDUNSettings* m_pSettings = nullptr;
    std::unique_ptr<SettingsOptionsOutput> m_pOptionsOutput;
};
