// The party championship's save helper.
#include "game/savegame/ChampPartySaveHelper.h"

#include "game/gamedata/config/modes/BaseChampionshipConfig.h"
#include "game/savegame/ModeSaveParams.h"

namespace SaveGame {

// Names the party championship's three mode texts after the shared preparation, and fills the
// title's player and rally parameters from the record set through SetConfig, or leaves them alone
// without one.
void ChampPartySaveHelper::Prepare(const ZUN::CObjectId& key)
{
    BaseCommonSaveHelper::Prepare(key);
    PrepareModeTexts("SAVE_DATA_MULTISLOT_SUBTITLE_HS_CHAMPIONSHIP", "SAVE_DATA_SUBTITLE_HS_CHAMPIONSHIP",
                     "SAVE_DATA_DETAILS_HS_CHAMPIONSHIP");
}

void ChampPartySaveHelper::SetModeParams()
{
    if (!m_pConfig) return;
    SetPlayersParam(m_nameText, m_pConfig->GetPlayerChoice());
    // Index 0 is titled rally 1.
    m_nameText.SetParamInt(u"CurrentRally", m_pConfig->GetCurrentRallyIndex() + 1);
}

} // namespace SaveGame
