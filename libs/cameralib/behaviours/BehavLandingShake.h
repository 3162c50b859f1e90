// A short, decaying, alternating kick after the followed car lands from a jump: the harder
// the landing (the jump in vertical speed), the wider the swings.
#pragma once
#include <cstdint>

#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavLandingShake : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fMinDeltaSpeed = 1.0f;
        float m_fMaxDeltaSpeed = 10.0f;
        int32_t m_uiNumShakes = 4;
        // Seconds of game time per swing.
        float m_fShakeDuration = 0.1f;
        ZUN::GVector3 m_vMinPerturbation{0, 0, 0};
        ZUN::GVector3 m_vMaxPerturbation{0, 2, 0};
        bool m_bAffectPosition = true;
        bool m_bAffectInterest = true;
        // The share of the old velocity kept each frame.
        float m_fDamping = 0.5f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;

    const ZUN::GVector3& GetAmplitude() const { return m_amplitude; }
    const ZUN::GVector3& GetOffset() const { return m_offset; }
    uint32_t GetRemaining() const { return m_remaining; }

private:
    bool m_bFirstFrame = true;
    float m_fPreviousVerticalSpeed = 0.0f;
    ZUN::GVector3 m_goal{0, 0, 0};
    ZUN::GVector3 m_offset{0, 0, 0};
    ZUN::GVector3 m_desiredVelocity{0, 0, 0};
    ZUN::GVector3 m_velocity{0, 0, 0};
    ZUN::GVector3 m_amplitude{0, 0, 0};
    uint32_t m_remaining = 0;
    float m_fDelta = 0.0f;
    float m_fAccumulated = 0.0f;
    float m_fSegmentTimeLeft = 0.0f;
};

} // namespace cameralib
