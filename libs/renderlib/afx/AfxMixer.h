// The effect mixer: the final composite of the post effects in one pass (bloom, particles,
// depth of field, haze, the flare's glow, colour grading). While it is on, the effects it
// composites leave their own composite to it.
#pragma once
#include "libs/renderlib/afx/AbstractAfx.h"

namespace RenderLib {

class CXR_AfxMixer : public CXR_AbstractAfx {
public:
    struct SXR_Params {
        // "DONOTMODIFY": the mixer is on.
        bool enable = true;
    };

    void Render(ZUN::CRenderDevice* device, ZUN::CCamera* camera) override;
    void SetParams(const SXR_Params& params) { m_params = params; }
    const SXR_Params& GetParams() const { return m_params; }
    // The depth-of-field focus the mixer blurs around.
    void SetFocusDistance(float distance) { m_fFocusDistance = distance; }
    float GetFocusDistance() const { return m_fFocusDistance; }

private:
    SXR_Params m_params;
    float m_fFocusDistance = 10.0f;
};

} // namespace RenderLib
