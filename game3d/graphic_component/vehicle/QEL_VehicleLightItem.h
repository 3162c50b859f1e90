// The game's lamp item, as the light behaviour switches it.
#pragma once
#include <cstdint>

#include "game3d/graphic_component/vehicle/VehicleLightItem.h"
#include "platform/engine/Hash.h"

// The game's lamp: a broken lamp stays dark whatever light state it is given. Registered in
// the graphic-item registry under the hash of its name.
class QEL_VehicleLightItem : public VehicleLightItem {
public:
    static constexpr uint32_t kClassId = ZUN::Hash32("QEL_VehicleLightItem");

    uint32_t GetClassId() const override { return kClassId; }
    bool Build() override { return true; }
    // A lamp that breaks goes off.
    void SetDamageState(int32_t state) override;
    // Whether the lamp is lit now: on and not broken.
    bool IsLit() const { return GetLightState() == 1 && GetDamageState() != 1; }
};
