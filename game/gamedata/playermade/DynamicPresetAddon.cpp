// The player's ten set-up preset slots.
#include "game/gamedata/playermade/DynamicPresetAddon.h"

#include <cstdio>

#include "game/gamedata/playermade/PlayerSlots.h"
#include "libs/db/Queries.h"

namespace GameData {

ZUN_METADATA_DEFINE(DynamicPresetAddon, "GameData::DynamicPresetAddon")
{
    c.Member("Addons", &DynamicPresetAddon::m_aAddons);
}

DynamicPresetAddon::DynamicPresetAddon(size_t slots)
{
    if (slots == 0 || !m_aAddons.Resize(slots)) return;
    const DB::IIdealSettings* first = DB::GetIdealSettings(0);
    for (size_t i = 0; i < slots; ++i) {
        DynamicPreset& preset = m_aAddons[i];
        if (first) preset.AssignFrom(*first);
        preset.SetEmpty(true);
        preset.Initialize(GetSlotId(i));
    }
}

ZUN::CObjectId DynamicPresetAddon::GetSlotId(size_t slot)
{
    if (slot >= kPlayerSlots) return ZUN::CObjectId();
    char name[32];
    std::snprintf(name, sizeof name, "CUSTOM_PRESET_%02u", unsigned(slot));
    return ZUN::CObjectId(name);
}

const DynamicPreset* DynamicPresetAddon::Find(const ZUN::CObjectId& id) const { return FindSlot(m_aAddons, id); }

DynamicPreset* DynamicPresetAddon::Find(const ZUN::CObjectId& id) { return FindSlot(m_aAddons, id); }

const DynamicPreset* DynamicPresetAddon::GetAt(size_t index) const { return SlotAt(m_aAddons, index); }

DynamicPreset* DynamicPresetAddon::GetAt(size_t index) { return SlotAt(m_aAddons, index); }

size_t DynamicPresetAddon::Count(bool includeEmpty) const { return CountSlots(m_aAddons, includeEmpty); }

void DynamicPresetAddon::Clear() { m_aAddons.Destroy(); }

} // namespace GameData
