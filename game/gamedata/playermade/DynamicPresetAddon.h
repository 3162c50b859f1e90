// The player's own set-up presets (ten slots in the main-menu configuration), which the
// database's preset look-ups search before the stock presets while registered.
#pragma once
#include <cstddef>

#include "game/gamedata/playermade/DynamicPreset.h"
#include "libs/db/CustomRecords.h"

namespace GameData {

class DynamicPresetAddon : public DB::ICustomSlots<DB::IIdealSettings> {
public:
    static constexpr size_t kPlayerSlots = 10;

    // Every slot starts as a copy of the first stock preset, empty and named after the
    // default name (no stock preset: the slot keeps no parameters).
    explicit DynamicPresetAddon(size_t slots = 0);

    // The id of the player's slot: "CUSTOM_PRESET_00" to "CUSTOM_PRESET_09"; the empty id
    // for any other slot.
    static ZUN::CObjectId GetSlotId(size_t slot);

    const DynamicPreset* Find(const ZUN::CObjectId& id) const override;
    DynamicPreset* Find(const ZUN::CObjectId& id);
    const DynamicPreset* GetAt(size_t index) const override;
    DynamicPreset* GetAt(size_t index);
    size_t Count(bool includeEmpty) const override;
    void Clear();

    ZUN::CGrowableArray<DynamicPreset> m_aAddons;

    ZUN_METADATA_DECLARE(DynamicPresetAddon);
};

} // namespace GameData
