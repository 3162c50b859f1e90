// What an online player's car shows of him: his name, level and the side of a super
// special stage he starts on.
#pragma once
#include <cstdint>
#include <string>

#include "game/gamedata/events/VehicleCustomInfo.h"
#include "game/gamedata/online/OLPlayerData.h"

namespace GameData {

class OLVehicleCustomInfo : public VehicleCustomInfo {
public:
    OLVehicleCustomInfo(const OLPlayerData& player, const std::u16string* levelPrefix, int32_t side1, int32_t side2)
        : m_Player(player), m_pLevelPrefix(levelPrefix), m_iSide1(side1), m_iSide2(side2)
    {
    }
    // The car carries the player's online block and colour, shows his cup decal, name and
    // level label ("<prefix> <rank>"), and starts on his side.
    void Apply(CVehicleCfg* vehicleConfig) override;

    OLPlayerData m_Player;
    // The text the rank is shown after ("Level"); not owned.
    const std::u16string* m_pLevelPrefix = nullptr;
    int32_t m_iSide1 = 0;
    int32_t m_iSide2 = 0;
};

} // namespace GameData
