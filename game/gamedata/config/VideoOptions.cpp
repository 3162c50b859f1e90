// The reflected video options.
#include "game/gamedata/config/VideoOptions.h"

namespace GameData {

// Each field is bound to its quoted name, so renaming a C++ member leaves the name it is reached
// by unchanged.
ZUN_METADATA_DEFINE(VideoOptions, "GameData::VideoOptions")
{
    c.Member("HUDAlpha", &VideoOptions::m_iHUDAlpha);
    c.Member("RallyInfo", &VideoOptions::m_bRallyInfo);
    c.Member("DirectionalAssistance", &VideoOptions::m_iDirectionalAssistance);
    c.Member("StageTime", &VideoOptions::m_bStageTime);
    c.Member("SplitTimeBar", &VideoOptions::m_bSplitTimeBar);
    c.Member("OpponentGaps", &VideoOptions::m_bOpponentGaps);
    c.Member("DamageIndicator", &VideoOptions::m_bDamageIndicator);
    c.Member("Gauge", &VideoOptions::m_bGauge);
    c.Member("KMSpeedUnitActive", &VideoOptions::m_bKMSpeedUnitActive);
    c.Member("OpponentsPhantoms", &VideoOptions::m_bOpponentsPhantoms);
    c.Member("Semaphore", &VideoOptions::m_bSemaphore);
    c.Member("YourGap", &VideoOptions::m_bYourGap);
    c.Member("RewindEffectBar", &VideoOptions::m_bRewindEffectBar);
    c.Member("GammaCorrectionValue", &VideoOptions::m_fGammaCorrectionValue);
}

// The HUD's alpha, the speed unit and the gamma value are not elements to switch and keep their
// values.
void VideoOptions::SetAllHudElements(bool on)
{
    m_bRallyInfo = on;
    m_bStageTime = on;
    m_bSplitTimeBar = on;
    m_bOpponentGaps = on;
    m_bDamageIndicator = on;
    m_bGauge = on;
    m_bOpponentsPhantoms = on;
    m_bSemaphore = on;
    m_bYourGap = on;
    // This setting is a number, not a switch: on stores 0 and off stores 2. A level of 1 is lost
    // either way. With 2, both directional assistance tests of OverprintConfig answer false.
    m_iDirectionalAssistance = on ? 0 : 2;
}

} // namespace GameData
