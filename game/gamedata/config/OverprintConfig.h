// What the in-race HUD shows for the next race: filled by the game mode before each race,
// read by the HUD. An element shows only when both the player's options and the race's
// HUD settings want it. The texts belong to the database and live as long as it does.
#pragma once
#include <cstdint>

#include "game/gamedata/config/VideoOptions.h"

class IVehicleDamages;

namespace GameData {

class Options;

class OverprintConfig {
public:
    OverprintConfig();

    // Points at the player's options (both must be set before the HUD tests are asked).
    void SetOptions(const Options* options, const VideoOptions* video)
    {
        m_pOptions = options;
        m_pPlayerVideo = video;
    }

    bool ShowRallyInfo() const { return m_pPlayerVideo->m_bRallyInfo && m_HudSettings.m_bRallyInfo; }
    bool ShowStageTime() const { return m_pPlayerVideo->m_bStageTime && m_HudSettings.m_bStageTime; }
    bool ShowSplitTimeBar() const { return m_pPlayerVideo->m_bSplitTimeBar && m_HudSettings.m_bSplitTimeBar; }
    bool ShowOpponentGaps() const { return m_pPlayerVideo->m_bOpponentGaps && m_HudSettings.m_bOpponentGaps; }
    bool ShowDamageIndicator() const
    {
        return m_pPlayerVideo->m_bDamageIndicator && m_HudSettings.m_bDamageIndicator;
    }
    bool ShowGauge() const { return m_pPlayerVideo->m_bGauge && m_HudSettings.m_bGauge; }
    bool ShowSemaphore() const { return m_pPlayerVideo->m_bSemaphore && m_HudSettings.m_bSemaphore; }
    bool ShowYourGap() const { return m_pPlayerVideo->m_bYourGap && m_HudSettings.m_bYourGap; }
    bool ShowRewindEffectBar() const { return m_pPlayerVideo->m_bRewindEffectBar && m_HudSettings.m_bRewindEffectBar; }
    bool HideDirectionalAssistance() const
    {
        return m_pPlayerVideo->m_iDirectionalAssistance == 0 && m_HudSettings.m_iDirectionalAssistance == 0;
    }
    bool ShowDirectionalAssistanceLevel1() const
    {
        return m_pPlayerVideo->m_iDirectionalAssistance == 1 && m_HudSettings.m_iDirectionalAssistance == 0;
    }

    // 0 one player, 1 hot seat, 2 an academy challenge, 3 time attack, 4 online.
    enum HudMode : int32_t { kSinglePlayer = 0, kHotSeat = 1, kChallenge = 2, kTimeAttack = 3, kOnline = 4 };

    int32_t m_uiCurrentStage = 0;
    const char* m_szFlagTexture = "";
    const char* m_szMapTextureLib = nullptr;
    const char* m_szMapFile = nullptr;
    const char* m_szGaugeName = nullptr;
    const VideoOptions* m_pPlayerVideo = nullptr;
    const Options* m_pOptions = nullptr;
    VideoOptions m_HudSettings;
    // The time to beat of an academy challenge, in seconds.
    float m_fTargetTime = 0.0f;
    // Cleared by the online mode.
    bool m_bOfflineFlag = true;
    int32_t m_eHudMode = kSinglePlayer;
    float m_fMapScaleX = 1.0f;
    float m_fMapScaleY = 1.0f;
    int32_t m_iLapCount = 5;
    bool m_bSuperSpecial = false;
    // The base overprint tells when the ghost cars are switched on or off: set by the online
    // mode from its mode code.
    bool m_bGhostDisplay = false;
    // The mode's car damage record the HUD's damage indicator reads (set by the race view;
    // null: the indicator keeps its colours).
    IVehicleDamages* m_pVehicleDamages = nullptr;

    ZUN_METADATA_DECLARE(OverprintConfig);
};

} // namespace GameData
