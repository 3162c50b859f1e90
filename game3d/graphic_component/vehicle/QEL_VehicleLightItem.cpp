#include "game3d/graphic_component/vehicle/QEL_VehicleLightItem.h"

#include "libs/genericlib/Registry.h"

namespace {
const ZUN::TRegistrar<GCLib::GraphicItem, QEL_VehicleLightItem> s_registerLightItem(QEL_VehicleLightItem::kClassId);
} // namespace

void QEL_VehicleLightItem::SetDamageState(int32_t state)
{
    if (state == GetDamageState()) return;
    VehicleLightItem::SetDamageState(state);
    if (state == 1) SetLightState(0);
}
