// Marking an online player's car.
#include "game/gamedata/containers/OLVehicleCustomInfo.h"

#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

void OLVehicleCustomInfo::Apply(CVehicleCfg* vehicleConfig)
{
    if (!vehicleConfig) return;
    vehicleConfig->m_wsDisplayName = std::u16string(m_Player.GetName());
    vehicleConfig->m_iSide = m_iSide1;
    vehicleConfig->m_iDisplaySide = m_iSide2;
    if (m_pLevelPrefix) {
        const std::string level = std::to_string(m_Player.m_iRankLevel);
        vehicleConfig->m_wsSecondDisplayText = *m_pLevelPrefix + u" " + std::u16string(level.begin(), level.end());
    }
}

} // namespace GameData
