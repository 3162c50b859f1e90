// Motion blur: smears the picture by the camera's motion, optionally by the motion of the
// vehicle the camera follows, whose velocity the world hands over each frame.
#pragma once
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/renderlib/afx/AbstractAfx.h"
#include "platform/engine/Math.h"

namespace RenderLib {

class CXR_MotionBlur : public CXR_AbstractAfx {
public:
    struct SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);

        bool m_bActive = false;
        // The previous view is derived from the motion of the vehicle the camera follows.
        bool m_bTargetModeSpeed = false;
        float m_fDesaturation = 0.0f;
        bool m_bSmooth = true;
        float m_fSmoothness = 0.1f;
        float m_fStrength = 0.1f;
        float m_fMaxVelocity = 0.25f;

        // The switches when on in either; the numbers moved by x.
        void BlendTowards(const SXR_Params& o, float x);
    };
    static constexpr uint32_t kEffectId = 0xEF1A881Bu;
    // The target's motion over one frame at 30 frames a second.
    static constexpr float kTargetStepTime = 0.033333335f;

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }
    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    // The step becomes the previous one; a pending reset restarts the effect.
    void SyncPhase() override;
    void SetParams(const SXR_Params& params) { m_params = params; }
    const SXR_Params& GetParams() const { return m_params; }
    void SetTargetVelocity(const ZUN::GVector3& velocity);
    const ZUN::GVector3& GetTargetStep() const { return m_targetStep; }
    const ZUN::GVector3& GetPreviousTargetStep() const { return m_previousTargetStep; }
    // After a camera cut.
    void RequestReset() { m_bResetPending = true; }
    bool IsResetPending() const { return m_bResetPending; }

private:
    SXR_Params m_params;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    int m_quality = 2;
    bool m_bResetPending = true;
    ZUN::GVector3 m_targetStep{0.0f, 0.0f, 0.0f};
    ZUN::GVector3 m_previousTargetStep{0.0f, 0.0f, 0.0f};
};

} // namespace RenderLib
