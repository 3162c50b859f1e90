#include "game3d/graphic_component/vehicle/VehicleLightItem.h"

#include "libs/genericlib/Registry.h"

namespace {
const ZUN::TRegistrar<GCLib::GraphicItem, QEL_VehicleLightItem> s_registerLightItem(QEL_VehicleLightItem::kClassId);
} // namespace

int32_t VehicleLightItem::Reset()
{
    m_iLightState = kStateNotSet;
    m_iSecondState = 1;
    m_iDamageState = kStateNotSet;
    return 2;
}

void QEL_VehicleLightItem::SetDamageState(int32_t state)
{
    if (state == GetDamageState()) return;
    VehicleLightItem::SetDamageState(state);
    if (state == 1) SetLightState(0);
}
