// Takes the eye, the look-at point and the field of view from values other code owns, and
// blends from the previous view to them when they are handed over.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_ExternalSetBehav : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Seconds of real time.
        float m_fInterpolationDuration = 2.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    // Each source may be null (the camera keeps that value); the values must outlive the
    // behaviour's use of them. Starts a blend from the last view.
    void SetSources(const ZUN::GVector3* position, const ZUN::GVector3* interest, const float* fovDeg);
    float GetBlendTimer() const { return m_fBlendTimer; }

private:
    const ZUN::GVector3* m_pPosition = nullptr;
    const ZUN::GVector3* m_pInterest = nullptr;
    const float* m_pFovDeg = nullptr;
    ZUN::GVector3 m_savedPosition{0, 0, 0};
    ZUN::GVector3 m_savedInterest{0, 0, 1};
    ZUN::GVector3 m_savedUp{0, 1, 0};
    float m_fSavedFovDeg = 0.0f;
    float m_fBlendTimer = -1.0f;
};

} // namespace cameralib
