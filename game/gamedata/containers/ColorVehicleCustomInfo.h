// A car painted in one colour of its own: a party player's colour, so that the players
// taking turns on a stage tell their cars apart.
#pragma once
#include <cstdint>

#include "game/gamedata/events/VehicleCustomInfo.h"

namespace GameData {

class ColorVehicleCustomInfo : public VehicleCustomInfo {
public:
    // `colour`: packed A8R8G8B8.
    explicit ColorVehicleCustomInfo(uint32_t colour) : m_uiColour(colour) {}
    // The car's colour becomes this one.
    void Apply(CVehicleCfg* vehicleConfig) override;

    uint32_t m_uiColour = 0;
};

} // namespace GameData
