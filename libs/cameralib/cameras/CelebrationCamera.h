// A short scripted move around the followed car: eye and look-at point glide from a start
// to an end pose in the car's frame while the field of view eases to its final value.
#pragma once
#include "libs/cameralib/core/Camera.h"
#include "libs/genericlib/HalvingTimeFilter.h"

namespace cameralib {

class CXR_CelebrationCamera : public CXR_Camera {
public:
    struct SXR_Params : CXR_Camera::SXR_Params {
        const uint64_t* GetClassId() const override;
        ZUN::GVector3 m_vStartPosition{1, 1, 1};
        ZUN::GVector3 m_vEndPosition{1, 1, 1};
        ZUN::GVector3 m_vStartInterest{0, 0, 0};
        ZUN::GVector3 m_vEndInterest{0, 0, 0};
        // Seconds of the move.
        float m_fAnchoredTime = 1.0f;
        // Kept with the record; the move does not use it.
        float m_fLeaveTargetDuration = 1.0f;
        float m_fInitialDegFocal = 100.0f;
        float m_fFinalDegFocal = 80.0f;
        float m_fFocalDiffHalving = 0.1f;
        bool m_bForceStartPos = false;
        bool m_bForceEndPos = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Update(CameraContext& context) override;
    void Activate(CameraContext& context) override;

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    float m_fElapsed = 0.0f;
    ZUN::HalvingTimeFilter m_focal;
};

} // namespace cameralib
