// Online player data.
#include "game/gamedata/online/OLPlayerData.h"

#include "libs/db/Pilot.h"

namespace GameData {

void OLBasePlayerData::SetName(const char16_t* name)
{
    size_t n = 0;
    if (name)
        for (; n + 1 < kNameLength && name[n]; ++n) m_szName[n] = name[n];
    for (size_t i = n; i < kNameLength; ++i) m_szName[i] = 0;
}

ZUN::CObjectId OLPlayerData::GetDriverId() const
{
    return m_pDriver ? m_pDriver->GetId() : ZUN::CObjectId();
}

} // namespace GameData
