// Online player data.
#include "game/gamedata/online/OLPlayerData.h"

#include <algorithm>
#include <iterator>

#include "game/gamedata/online/OnlinePlayerBlock.h"
#include "libs/db/Pilot.h"

namespace GameData {

void OLBasePlayerData::SetName(const char16_t* name)
{
    size_t n = 0;
    if (name)
        for (; n + 1 < kNameLength && name[n]; ++n) m_szName[n] = name[n];
    // Zeroes the whole tail, not just one terminator, so nothing of a longer earlier name stays in
    // the array. The loop above stops one unit short, which leaves room for at least one zero, and
    // a null name clears everything.
    for (size_t i = n; i < kNameLength; ++i) m_szName[i] = 0;
}

ZUN::CObjectId OLPlayerData::GetDriverId() const
{
    return m_pDriver ? m_pDriver->GetId() : ZUN::CObjectId();
}

void OLPlayerData::WriteColour(OnlinePlayerBlock& block) const
{
    std::copy(std::begin(m_aColour), std::end(m_aColour), block.m_aColour);
}

void OLPlayerData::ReadColour(const OnlinePlayerBlock& block)
{
    std::copy(std::begin(block.m_aColour), std::end(block.m_aColour), m_aColour);
}

} // namespace GameData
