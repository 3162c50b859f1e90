// The replay zoom: an axis draws the field of view towards the angle the followed vehicle
// fills, pushes the near plane out as the view narrows and shifts the look-at point.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/ExtendedInput.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavReplayZoom : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fTargetHalfSize = 2.0f;
        float m_fNominalNearPlane = 0.5f;
        float m_fNominalDegFocal = 65.0f;
        ZUN::GVector3 m_vTargetShift{0, 0, 0};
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
