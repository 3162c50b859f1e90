// The main smoothing behaviour: the eye point, the look-at point and the up vector the
// camera wrote follow their live values through spring-dampers, whose stiffness and
// damping a variable of the followed target can blend towards a second set. The filters
// restart on every cut, also on one the manager announces after the smorzer has run.
#pragma once
#include "libs/cameralib/behaviours/SpringDamperFilter.h"
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/targets/FunctionalDependency.h"

namespace cameralib {

class CXR_BehavSmorzer : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // The spring's frequency in Hz and its damping ratios: against the velocity
        // relative to the target, and against the absolute velocity.
        float m_fNaturalFrequency = 1.0f;
        float m_fCorrectionFactor = 0.6f;
        float m_fViscousFrictionFactor = 0.0f;
        // The values reached when the dependency reads 1; negative: not blended.
        float m_fExtraNaturalFrequency = -1.0f;
        float m_fExtraCorrectionFactor = -1.0f;
        float m_fExtraViscousFrictionFactor = -1.0f;
        // Kept so that camera files setting it still load; the smoothing does not use it.
        float m_fMaxNoiseAmplitude = 0.0f;
        bool m_bApplyOnPosition = true;
        bool m_bPositionApplyXAxis = true;
        bool m_bPositionApplyYAxis = true;
        bool m_bPositionApplyZAxis = true;
        bool m_bApplyOnTarget = false;
        bool m_bApplyOnUp = true;
        bool m_bClampLocalPosition = false;
        bool m_bWorkOnNegativeTime = false;
        // Half-sizes along the car's right, up and forward axes of the box the smoothed eye
        // stays in around the live one.
        ZUN::GVector3 m_vLocalPositionClamping{0.5f, 0.5f, 0.5f};
        bool m_bInitialPositionVelAsTargetVel = true;
        bool m_bUseGameTime = true;
        bool m_bMixTimes = false;
        CXR_FunctionalDependency::SXR_Params m_sDependency;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    ~CXR_BehavSmorzer() override;
    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    void OnDeactivate(CameraContext& context) override;

    const SpringDamperFilter& GetPositionFilter() const { return m_position; }
    bool IsCheckerSubscribed() const { return m_checker.IsSubscribed(); }

private:
    // Catches the cuts the manager announces at the end of a frame.
    class DiscontinuityChecker : public CXR_CameraMng::Listener {
    public:
        void OnCut(const void*) override { m_bPending = true; }
        bool m_bPending = false;
        CXR_CameraMng* m_pManager = nullptr;
    };

    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }
    void SetCoefficients(float frequency, float correction, float friction);

    SpringDamperFilter m_position;
    SpringDamperFilter m_interest;
    SpringDamperFilter m_up;
    CXR_FunctionalDependency m_dependency;
    DiscontinuityChecker m_checker;
    float m_fLastDependency = 0.0f;
};

} // namespace cameralib
