// The holder of the player's drivers (kept by the career configuration), which the
// database's driver look-ups search while registered.
#pragma once
#include "game/gamedata/playermade/DynamicPilot.h"
#include "libs/db/CustomRecords.h"
#include "libs/genericlib/GrowableArray.h"

namespace GameData {

class DynamicPilotAddon : public DB::ICustomRecords<DB::IPilot> {
public:
    size_t GetCount() const override { return m_aDynamicsPilot.Count(); }
    const DynamicPilot* GetAt(size_t index) const override
    {
        return index < m_aDynamicsPilot.Count() ? &m_aDynamicsPilot[index] : nullptr;
    }

    ZUN::CGrowableArray<DynamicPilot> m_aDynamicsPilot;

    ZUN_METADATA_DECLARE(DynamicPilotAddon);
};

} // namespace GameData
