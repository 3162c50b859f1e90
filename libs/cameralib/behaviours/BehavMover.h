// Lets the player move a free or photo camera: three axes push the eye point, the look-at
// point or both, in the followed vehicle's frame or the camera's own.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/ExtendedInput.h"

namespace cameralib {

class CXR_BehavMover : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        CXR_ExtendedInput::SXR_Params m_sVerticalMoveConfig;
        CXR_ExtendedInput::SXR_Params m_sHorizontalMoveConfig;
        CXR_ExtendedInput::SXR_Params m_sFrontMoveConfig;
        bool m_bApplyOnPosition = true;
        bool m_bApplyOnInterest = true;
        bool m_bTargetSpace = false;
        bool m_bUseWorldUp = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    CXR_ExtendedInput m_vertical;
    CXR_ExtendedInput m_horizontal;
    CXR_ExtendedInput m_front;
};

} // namespace cameralib
