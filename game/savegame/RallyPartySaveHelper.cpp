// The party rally's save helper.
#include "game/savegame/RallyPartySaveHelper.h"

#include "game/gamedata/config/modes/BaseRallyConfig.h"
#include "game/savegame/ModeSaveParams.h"

namespace SaveGame {

void RallyPartySaveHelper::Prepare(const ZUN::CObjectId& key)
{
    // The key goes to the base alone; the three text names below are the same for each operation.
    BaseCommonSaveHelper::Prepare(key);
    PrepareModeTexts("SAVE_DATA_MULTISLOT_SUBTITLE_HS_RALLY", "SAVE_DATA_SUBTITLE_HS_RALLY", "SAVE_DATA_DETAILS_HS_RALLY");
}

void RallyPartySaveHelper::SetModeParams()
{
    // Without the mode's record there are no player choices to read, so neither parameter is
    // written.
    if (!m_pConfig) return;
    SetPlayersParam(m_nameText, m_pConfig->GetPlayerChoice());
    SetRallyParam(m_nameText, m_pConfig->GetPlayerChoice());
}

} // namespace SaveGame
