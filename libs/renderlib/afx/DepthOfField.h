// Depth of field: blurs the picture by the distance from a focus distance that the world
// sets each frame from the camera's target.
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"

namespace RenderLib {

class CXR_DepthOfField : public CXR_AbstractAfx {
public:
    struct SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);

        bool Active = false;
        // The effect composites itself rather than leaving that to the effect mixer.
        bool selfRender = true;
        float Exponent = 0.01f;
        float MaxCircleOfConfusion = 0.1f;
        float DefaultFocusedDist = 20.0f;
        float LowPassHalfingTime = 0.0f;

        // "Active" and the four numbers (the self-render flag stays).
        void CopyFrom(const SXR_Params& o);
        // "Active" when on in either; the numbers moved by x.
        void BlendTowards(const SXR_Params& o, float x);
    };
    static constexpr uint32_t kEffectId = 0xD45C47BEu;

    ZUN::AfterFXBase* CreateEffect() override;
    ZUN::AfterFXBase* GetEffect() const override { return m_effect.Get(); }

    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    void SetParams(const SXR_Params& params) { m_params = params; }
    const SXR_Params& GetParams() const { return m_params; }
    // The distance from the camera to what it looks at, and the range around it kept sharp.
    void SetFocus(float distance, float range)
    {
        m_fFocusDistance = distance;
        m_fFocusRange = range;
    }
    float GetFocusDistance() const { return m_fFocusDistance; }
    float GetFocusRange() const { return m_fFocusRange; }

private:
    SXR_Params m_params;
    ZUN::TRef<ZUN::AfterFXBase> m_effect;
    float m_fFocusDistance = 0.0f;
    float m_fFocusRange = 0.0f;
};

} // namespace RenderLib
