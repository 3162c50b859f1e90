// The career's save helper.
#include "game/savegame/CareerSaveHelper.h"

#include "game/gamedata/containers/CareerConfig.h"
#include "libs/savesystem/LayerState.h"
#include "libs/savesystem/PackageDescriptor.h"
#include "libs/savesystem/SaveSystemLayer.h"

namespace SaveGame {

// Readies the career's texts for a save operation and picks the slot it goes to. Prepare runs the
// shared preparation before it names the three mode texts. SetModeParams and GetInstanceIndex work
// independently, one from the career set through SetConfig, the other from the save layer.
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
    // The index starts at 0, so index 2 is titled season 3.
    m_nameText.SetParamUInt(u"Season", m_pConfig->GetSeasonIndex() + 1u);
}

int32_t CareerSaveHelper::GetInstanceIndex()
{
    SaveSystem::SaveSystemLayer* layer = Layer();
    if (!layer) return 0;
    // A current instance with a negative slot does not count, and the scan below decides.
    if (const auto* current = layer->GetLayerState().FindCurrentInstance(kPackageId); current && current->slot >= 0)
        return current->slot;
    const SaveSystem::PackageDescriptor* package = layer->GetPackageDescriptor(kPackageId);
    const int32_t slots = package ? int32_t(package->slotCount) : 0;
    // Both bounds are the same slot, so each call counts that slot alone.
    for (int32_t slot = 0; slot < slots; ++slot)
        if (layer->CountInstances(kPackageId, nullptr, slot, slot) > 0) return slot;
    return 0;
}

} // namespace SaveGame
