// The holder of the player's photo presets (three slots), which the database's photo
// preset queries list after the stock presets, filled slots only, while registered.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/playermade/DynamicPhotoAfxPreset.h"
#include "libs/db/CustomRecords.h"
#include "libs/genericlib/GrowableArray.h"

namespace GameData {

class DynamicPhotoAfxPresetAddon : public DB::ICustomRankedSlots<DB::IPhotoAfxPreset> {
public:
    static constexpr size_t kPlayerSlots = 3;

    // Slot i takes the id and name of the game configuration's default photo preset i;
    // slots beyond the defaults keep the empty id and an empty name.
    explicit DynamicPhotoAfxPresetAddon(size_t slots = 0);

    const DynamicPhotoAfxPreset* Find(const ZUN::CObjectId& id) const override;
    DynamicPhotoAfxPreset* Find(const ZUN::CObjectId& id);
    const DynamicPhotoAfxPreset* GetAt(size_t index) const override;
    DynamicPhotoAfxPreset* GetAt(size_t index);
    size_t Count(bool includeEmpty) const override;
    const DynamicPhotoAfxPreset* GetNonEmpty(size_t rank, bool includeEmpty) const override;
    int32_t NonEmptyRank(size_t index) const override;
    void Clear() { m_aAddons.Destroy(); }

    ZUN::CGrowableArray<DynamicPhotoAfxPreset> m_aAddons;

    ZUN_METADATA_DECLARE(DynamicPhotoAfxPresetAddon);
};

} // namespace GameData
