// The holder of the player's game styles (one slot, in the main-menu configuration), which
// the database's game-style queries list after the stock styles while registered.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/gamedata/playermade/DynamicGameStyle.h"
#include "libs/db/CustomRecords.h"
#include "libs/genericlib/GrowableArray.h"

namespace GameData {

class DynamicGameStyleAddon : public DB::ICustomSlots<DB::IGameStyle> {
public:
    static constexpr size_t kPlayerSlots = 1;

    // `slots` default styles, each carrying the id of its slot.
    explicit DynamicGameStyleAddon(size_t slots = 0);

    // The id of the "CUSTOM_GAME_STYLE_%02d" text of the slot; the empty id for a slot that
    // does not exist.
    static ZUN::CObjectId GetSlotId(size_t slot);

    const DynamicGameStyle* Find(const ZUN::CObjectId& id) const override;
    DynamicGameStyle* Find(const ZUN::CObjectId& id);
    // The last slot with that id; -1 when none.
    int32_t IndexOf(const ZUN::CObjectId& id) const;
    const DynamicGameStyle* GetAt(size_t index) const override;
    DynamicGameStyle* GetAt(size_t index);
    size_t Count(bool includeEmpty) const override;
    void Clear() { m_aAddons.Destroy(); }

    ZUN::CGrowableArray<DynamicGameStyle> m_aAddons;

    ZUN_METADATA_DECLARE(DynamicGameStyleAddon);
};

} // namespace GameData
