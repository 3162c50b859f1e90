// The career's save helper.
#include "game/savegame/CareerSaveHelper.h"

#include "game/gamedata/containers/CareerConfig.h"

namespace SaveGame {

void CareerSaveHelper::Prepare(const ZUN::CObjectId& key)
{
    BaseCommonSaveHelper::Prepare(key);
    PrepareModeTexts("SAVE_DATA_MULTISLOT_SUBTITLE_CAREER", "SAVE_DATA_SUBTITLE_CAREER", "SAVE_DATA_DETAILS_CAREER");
}

void CareerSaveHelper::SetModeParams()
{
    if (!m_pConfig) return;
    // A career without a driver of its own yet names none.
    if (const GameData::DynamicPilot* pilot = m_pConfig->GetFirstCustomPilot())
        m_nameText.SetParamEntry(u"Name", pilot->GetCompleteName());
    m_nameText.SetParamUInt(u"Season", m_pConfig->GetSeasonIndex() + 1u);
}

} // namespace SaveGame
