// Adds a scripted offset, in the camera's own frame, to the eye and the look-at point.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "libs/cameralib/targets/KeyFramedFunction_GVector3.h"

namespace cameralib {

class CXR_BehavAnimOffset : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        SXR_Params() = default;
        ~SXR_Params() override;
        SXR_Params(const SXR_Params&) = delete;
        SXR_Params& operator=(const SXR_Params&) = delete;
        const uint64_t* GetClassId() const override;
        KeyFramedFunction_GVector3* m_pOffsetFunction = nullptr; // owned
        // Kept with the record; the offset is always in the camera's frame.
        bool m_bLocalToTarget = false;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext& context) override;
};

} // namespace cameralib
