// A glance around the followed vehicle with a two-axis stick: the direction the stick is
// pushed turns the camera about a pivot at the vehicle (aside, back), smoothed.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/Input.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_Behav2DQuickWatch : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        CXR_Input::SXR_Params m_Horizontal;
        CXR_Input::SXR_Params m_FrontBack;
        ZUN::GVector3 m_vInterestOffset{0, 1.2f, 1.2f};
        float m_fRotationFilterHalvingTime = 0.1f;
        float m_fMaxFilteredAngleDeg = 150.0f;
        bool m_bUseWorldUp = true;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // Without a target the view is left as it is.
    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    float GetAngle() const { return m_fAngle; }
    // The turn the stick asks for (x to the right, y forward).
    static float StickAngle(float x, float y);

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    CXR_Input m_horizontal;
    CXR_Input m_frontBack;
    float m_fAngle = 0.0f;
    float m_fLastTimeStep = -1.0f;
    float m_fFactor = 1.0f;
};

} // namespace cameralib
