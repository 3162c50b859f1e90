// The single-player championship's save helper.
#include "game/savegame/ChampSaveHelper.h"

#include "game/gamedata/config/modes/BaseChampionshipConfig.h"
#include "game/savegame/ModeSaveParams.h"

namespace SaveGame {

// Names the single-player championship's three mode texts after the shared preparation, and fills
// the title's driver and rally parameters from the record set through SetConfig, or leaves them
// alone without one.
void ChampSaveHelper::Prepare(const ZUN::CObjectId& key)
{
    BaseCommonSaveHelper::Prepare(key);
    PrepareModeTexts("SAVE_DATA_MULTISLOT_SUBTITLE_CHAMPIONSHIP", "SAVE_DATA_SUBTITLE_SP_CHAMPIONSHIP",
                     "SAVE_DATA_DETAILS_SP_CHAMPIONSHIP");
}

void ChampSaveHelper::SetModeParams()
{
    if (!m_pConfig) return;
    SetDriverParam(m_nameText, m_pConfig->GetPlayerChoice());
    // Index 0 is titled rally 1.
    m_nameText.SetParamInt(u"CurrentRally", m_pConfig->GetCurrentRallyIndex() + 1);
}

} // namespace SaveGame
