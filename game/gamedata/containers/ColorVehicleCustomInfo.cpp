/*
 * Recolours a car by overwriting its configuration's colour with the packed value held here.
 */
#include "game/gamedata/containers/ColorVehicleCustomInfo.h"

#include "libs/gamelib/VehicleCfg.h"

namespace GameData {

void ColorVehicleCustomInfo::Apply(CVehicleCfg* vehicleConfig)
{
    if (vehicleConfig) vehicleConfig->m_uiColour = m_uiColour;
}

} // namespace GameData
