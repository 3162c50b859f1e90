// The HUD configuration of the next race.
#include "game/gamedata/config/OverprintConfig.h"

namespace GameData {

ZUN_METADATA_DEFINE(OverprintConfig, "GameData::OverprintConfig")
{
    c.Member("uiCurrentStage", &OverprintConfig::m_uiCurrentStage).NotSaved();
}

OverprintConfig::OverprintConfig()
{
    // The race's own HUD shows the gauge and every element the player may want.
    m_HudSettings.m_bStageTime = true;
    m_HudSettings.m_bSplitTimeBar = true;
    m_HudSettings.m_bOpponentGaps = true;
    m_HudSettings.m_bDamageIndicator = true;
    m_HudSettings.m_bGauge = true;
}

} // namespace GameData
