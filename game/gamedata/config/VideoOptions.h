// Which HUD elements the player wants, the speed unit and the gamma correction. The race's
// HUD settings use the same record.
#pragma once
#include <cstdint>

#include "libs/genericlib/Metadata.h"

namespace GameData {

struct VideoOptions {
    // Percent.
    int32_t m_iHUDAlpha = 100;
    bool m_bRallyInfo = true;
    int32_t m_iDirectionalAssistance = 0;
    bool m_bStageTime = false;
    bool m_bSplitTimeBar = false;
    bool m_bOpponentGaps = false;
    bool m_bDamageIndicator = false;
    bool m_bGauge = false;
    bool m_bKMSpeedUnitActive = false;
    bool m_bOpponentsPhantoms = true;
    bool m_bSemaphore = true;
    bool m_bYourGap = true;
    bool m_bRewindEffectBar = true;
    float m_fGammaCorrectionValue = 0.0f;

    // Every HUD element on or off; directional assistance 0 when on, 2 when off. Opacity,
    // unit, rewind bar and gamma stay.
    void SetAllHudElements(bool on);

    ZUN_METADATA_DECLARE(VideoOptions);
};

} // namespace GameData
