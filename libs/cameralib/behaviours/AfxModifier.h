// Blends a second after-effect block, the one of the virtual camera its record names, into
// the frame's block. The weight grows with an input and two variables of the followed
// target: each source alone can bring it to 1.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/ExtendedInput.h"
#include "libs/cameralib/targets/FunctionalDependency.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "platform/engine/String.h"

namespace cameralib {

class CXR_AfxModifier : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        ZUN_METADATA_DECLARE(SXR_Params);
        const uint64_t* GetClassId() const override;
        CXR_ExtendedInput::SXR_Params m_sInputConfig;
        CXR_FunctionalDependency::SXR_Params m_sDependency;
        CXR_FunctionalDependency::SXR_Params m_sExtraDependency;
        // The virtual camera whose block is blended in.
        ZUN::TString m_sAfxCategory;
        // Off: nothing is blended.
        bool m_bNoirEffectEnabled = true;
    };

    // 1 - (1 - input)(1 - dependency)(1 - extra dependency).
    static float Weight(float input, float dependency, float extra)
    {
        return input + dependency - input * dependency + extra * (input - 1.0f) * (dependency - 1.0f);
    }

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
    void BindVirtualCameras(VirtualCameraLibrary& library) override;

    const RenderLib::CXR_AfterEffectsConfig& GetBlock() const { return m_block; }
    // The weight the last frame blended with.
    float GetLastWeight() const { return m_fLastWeight; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    RenderLib::CXR_AfterEffectsConfig m_block;
    CXR_ExtendedInput m_input;
    CXR_FunctionalDependency m_dependency;
    CXR_FunctionalDependency m_extraDependency;
    float m_fLastWeight = 0.0f;
};

} // namespace cameralib
