// The crew and hands settings a crew request carries beside its keys.
#pragma once
#include "game3d/resources/ResourceParams.h"
#include "game3d/resources/VehicleCustomization.h"

namespace ResourceManagement {

class PilotConfigParam : public CustomParamBase {
public:
    PilotConfigParam() = default;
    PilotConfigParam(const PilotConfigParam& other) = default;
    CustomParamBase* Clone() const override;

    bool m_bAssetsFound = true;
    VehicleCustomization m_customization;
};

} // namespace ResourceManagement
