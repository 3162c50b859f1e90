// The player's game style slots.
#include "game/gamedata/playermade/DynamicGameStyleAddon.h"

#include <cstdio>

#include "game/gamedata/playermade/PlayerSlots.h"

namespace GameData {

// Keeps the styles in one growable array and answers look-ups by id, by position and by count from
// it. A slot's id is derived from its position, so GetSlotId(i) gives the id the constructor
// stored in slot i.
ZUN_METADATA_DEFINE(DynamicGameStyleAddon, "GameData::DynamicGameStyleAddon")
{
    c.Member("Addons", &DynamicGameStyleAddon::m_aAddons);
}

DynamicGameStyleAddon::DynamicGameStyleAddon(size_t slots)
{
    // With no slots, or when the array cannot be sized, the holder is left without assigning ids.
    if (slots == 0 || !m_aAddons.Resize(slots)) return;
    for (size_t i = 0; i < slots; ++i) m_aAddons[i].SetId(GetSlotId(i));
}

ZUN::CObjectId DynamicGameStyleAddon::GetSlotId(size_t slot)
{
    if (slot >= kPlayerSlots) return ZUN::CObjectId();
    char name[32];
    // Slot 0 gives "CUSTOM_GAME_STYLE_00". The id is made from this text and kept as the style's
    // key, so another format would no longer match stored keys.
    std::snprintf(name, sizeof name, "CUSTOM_GAME_STYLE_%02u", unsigned(slot));
    return ZUN::CObjectId(name);
}

const DynamicGameStyle* DynamicGameStyleAddon::Find(const ZUN::CObjectId& id) const
{
    return FindSlot(m_aAddons, id);
}

DynamicGameStyle* DynamicGameStyleAddon::Find(const ZUN::CObjectId& id) { return FindSlot(m_aAddons, id); }

int32_t DynamicGameStyleAddon::IndexOf(const ZUN::CObjectId& id) const
{
    // Counts down with the test before the decrement, so the unsigned index stops after slot 0 and
    // an empty array goes straight to -1.
    for (size_t i = m_aAddons.Count(); i-- > 0;)
        if (m_aAddons[i].GetId().IsEqual(id)) return int32_t(i);
    return -1;
}

const DynamicGameStyle* DynamicGameStyleAddon::GetAt(size_t index) const { return SlotAt(m_aAddons, index); }

DynamicGameStyle* DynamicGameStyleAddon::GetAt(size_t index) { return SlotAt(m_aAddons, index); }

size_t DynamicGameStyleAddon::Count(bool includeEmpty) const { return CountSlots(m_aAddons, includeEmpty); }

} // namespace GameData
