// The single-player rally's save helper.
#include "game/savegame/RallySaveHelper.h"

#include "game/gamedata/config/modes/BaseRallyConfig.h"
#include "game/savegame/ModeSaveParams.h"

namespace SaveGame {

void RallySaveHelper::Prepare(const ZUN::CObjectId& key)
{
    // The base takes the key; the text names that follow do not depend on it.
    BaseCommonSaveHelper::Prepare(key);
    PrepareModeTexts("SAVE_DATA_MULTISLOT_SUBTITLE_SP_RALLY", "SAVE_DATA_SUBTITLE_SP_RALLY", "SAVE_DATA_DETAILS_SP_RALLY");
}

void RallySaveHelper::SetModeParams()
{
    // Until SetConfig is called the record is null, and the title gets neither driver nor rally.
    if (!m_pConfig) return;
    SetDriverParam(m_nameText, m_pConfig->GetPlayerChoice());
    SetRallyParam(m_nameText, m_pConfig->GetPlayerChoice());
}

} // namespace SaveGame
