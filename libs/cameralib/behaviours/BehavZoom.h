// The player's zoom: an axis gives the field of view in degrees, and the detail field of
// view follows in proportion.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/ExtendedInput.h"

namespace cameralib {

class CXR_BehavZoom : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // The axis starts from the current field of view instead of its default.
        bool PreserveInitialValue = false;
        CXR_ExtendedInput::SXR_Params m_sZoomControl;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    CXR_ExtendedInput m_zoom;
};

} // namespace cameralib
