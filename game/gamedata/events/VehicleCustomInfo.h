// A change an event makes to a car's configuration before the car is built (its colour,
// an online player's look, a ghost's name).
#pragma once

class CVehicleCfg;

namespace GameData {

class VehicleCustomInfo {
public:
    virtual ~VehicleCustomInfo() = default;
    virtual void Apply(CVehicleCfg* vehicleConfig) = 0;
};

} // namespace GameData
