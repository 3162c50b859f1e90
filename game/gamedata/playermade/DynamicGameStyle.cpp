// The player's game style.
#include "game/gamedata/playermade/DynamicGameStyle.h"

#include "libs/db/GameConfig.h"

namespace GameData {

// Binds the field names a style is reflected under to the members it inherits from
// DB::GameStyleRecord, and builds a style that starts out empty but already carries an identity.
// The constructor touches only the flag, key, name and preview, so the assists and other settings
// keep what the base record gives them.
ZUN_METADATA_DEFINE(DynamicGameStyle, "GameData::DynamicGameStyle")
{
    using S = DynamicGameStyle;
    c.Member("IsEmpty", &S::m_bEmpty);
    c.Member("Key", &S::m_oId);
    c.Member("Name", &S::m_Name);
    c.Member("Description", &S::m_Description);
    c.Member("Preview", &S::m_szPreview);
    c.Member("BrakeAssistance", &S::m_iBrakeAssistance);
    c.Member("BrakeHelp", &S::m_bBrakeHelp);
    c.Member("TractionHelp", &S::m_bTractionHelp);
    c.Member("ESC", &S::m_bESC);
    c.Member("RewindEffect", &S::m_iRewindEffect);
    c.Member("AutomaticTransmission", &S::m_bAutomaticTransmission);
    c.Member("OpponentsLevel", &S::m_iOpponentsLevel);
    c.Member("CameraIndex", &S::m_iCameraIndex);
    c.Member("DirectionalAssistance", &S::m_iDirectionalAssistance);
    c.Member("DamageMultiplier", &S::m_oDamageMultiplier);
    c.Member("LookToApex", &S::m_bLookToApex);
}

DynamicGameStyle::DynamicGameStyle()
{
    // Set before the configuration is looked up, so the style counts as empty even when there is
    // no current configuration; its key, name and preview then stay as the base record left them.
    m_bEmpty = true;
    if (const DB::GameConfig* config = DB::GameConfig::GetCurrent()) {
        SetId(config->m_oDefaultGameStyleKey);
        SetName(config->m_DefaultGameStyleName);
        SetPreview(config->m_szDefaultGameStylePreview);
    }
}

} // namespace GameData
