// The car settings a car request carries beside its keys: whether the participant's own
// graphic entries were found, whether the car gets its wheel occlusion, and the custom car.
#pragma once
#include "game3d/resources/ResourceParams.h"
#include "game3d/resources/VehicleCustomization.h"

namespace ResourceManagement {

class VehicleConfigParam : public CustomParamBase {
public:
    VehicleConfigParam() = default;
    VehicleConfigParam(const VehicleConfigParam& other) = default;
    // Null when there is no memory.
    CustomParamBase* Clone() const override;

    // False: default assets stand in for the participant's own.
    bool m_bAssetsFound = true;
    bool m_bWheelOcclusion = true;
    VehicleCustomization m_customization;
};

} // namespace ResourceManagement
