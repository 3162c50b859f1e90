// Plays a scripted field of view (radians) against the progress its camera publishes.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/KeyFramedFunction_GReal.h"

namespace cameralib {

class CXR_BehavAnimZoom : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        SXR_Params() = default;
        ~SXR_Params() override;
        SXR_Params(const SXR_Params&) = delete;
        SXR_Params& operator=(const SXR_Params&) = delete;
        const uint64_t* GetClassId() const override;
        KeyFramedFunction_GReal* m_pZoomFunction = nullptr; // owned
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
};

} // namespace cameralib
