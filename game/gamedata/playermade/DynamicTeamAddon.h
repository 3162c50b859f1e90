// The holder of the player's teams (kept by the career configuration), which the
// database's team look-ups search while registered.
#pragma once
#include "game/gamedata/playermade/DynamicTeam.h"
#include "libs/db/CustomRecords.h"
#include "libs/genericlib/GrowableArray.h"

namespace GameData {

class DynamicTeamAddon : public DB::ICustomRecords<DB::ITeam> {
public:
    size_t GetCount() const override { return m_aDynamicsTeam.Count(); }
    const DynamicTeam* GetAt(size_t index) const override
    {
        return index < m_aDynamicsTeam.Count() ? &m_aDynamicsTeam[index] : nullptr;
    }

    ZUN::CGrowableArray<DynamicTeam> m_aDynamicsTeam;

    ZUN_METADATA_DECLARE(DynamicTeamAddon);
};

} // namespace GameData
