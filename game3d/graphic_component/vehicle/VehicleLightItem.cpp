/*
 * Returns a lamp to its unset light and damage states.
 */
#include "game3d/graphic_component/vehicle/VehicleLightItem.h"

int32_t VehicleLightItem::Reset()
{
    m_iLightState = kStateNotSet;
    m_iSecondState = 1;
    m_iDamageState = kStateNotSet;
    return 2;
}
