// The player's photo preset slots.
#include "game/gamedata/playermade/DynamicPhotoAfxPresetAddon.h"

#include "game/gamedata/playermade/PlayerSlots.h"
#include "libs/db/GameConfig.h"

namespace GameData {

// Holds the photo presets in one array and translates between two ways of counting them: the slot
// index, which includes empty slots, and the rank, which counts filled ones. GetNonEmpty goes from
// rank to preset and NonEmptyRank from slot index to rank.
ZUN_METADATA_DEFINE(DynamicPhotoAfxPresetAddon, "GameData::DynamicPhotoAfxPresetAddon")
{
    c.Member("Addons", &DynamicPhotoAfxPresetAddon::m_aAddons);
}

DynamicPhotoAfxPresetAddon::DynamicPhotoAfxPresetAddon(size_t slots)
{
    if (slots == 0 || !m_aAddons.Resize(slots)) return;
    const DB::GameConfig* config = DB::GameConfig::GetCurrent();
    // The slots exist by now, so without a configuration they remain usable but unnamed.
    if (!config) return;
    const auto& defaults = config->m_aCustomPhotoAfxPresets;
    for (size_t i = 0; i < slots && i < defaults.Count(); ++i) {
        m_aAddons[i].SetId(defaults[i].key);
        m_aAddons[i].SetName(defaults[i].name);
    }
}

const DynamicPhotoAfxPreset* DynamicPhotoAfxPresetAddon::Find(const ZUN::CObjectId& id) const
{
    return FindSlot(m_aAddons, id);
}

DynamicPhotoAfxPreset* DynamicPhotoAfxPresetAddon::Find(const ZUN::CObjectId& id) { return FindSlot(m_aAddons, id); }

const DynamicPhotoAfxPreset* DynamicPhotoAfxPresetAddon::GetAt(size_t index) const { return SlotAt(m_aAddons, index); }

DynamicPhotoAfxPreset* DynamicPhotoAfxPresetAddon::GetAt(size_t index) { return SlotAt(m_aAddons, index); }

size_t DynamicPhotoAfxPresetAddon::Count(bool includeEmpty) const { return CountSlots(m_aAddons, includeEmpty); }

const DynamicPhotoAfxPreset* DynamicPhotoAfxPresetAddon::GetNonEmpty(size_t rank, bool includeEmpty) const
{
    // With empty slots included, rank and slot index are the same.
    if (includeEmpty) return GetAt(rank);
    for (const DynamicPhotoAfxPreset& p : m_aAddons) {
        if (p.IsEmpty()) continue;
        // The rank is used up by filled slots only: with slots filled, empty, filled, rank 1 drops
        // to 0 at slot 0, passes slot 1 and returns slot 2.
        if (rank == 0) return &p;
        --rank;
    }
    return nullptr;
}

int32_t DynamicPhotoAfxPresetAddon::NonEmptyRank(size_t index) const
{
    if (m_aAddons.Count() == 0 || index >= m_aAddons.Count()) return -1;
    int32_t rank = 0;
    for (size_t i = 0; i < index; ++i) rank += m_aAddons[i].IsEmpty() ? 0 : 1;
    // An empty slot takes the rank of the nearest filled slot before it: filled, empty, filled
    // gives 0, 0, 1. An empty slot with no filled one before it gives -1.
    return m_aAddons[index].IsEmpty() ? rank - 1 : rank;
}

} // namespace GameData
