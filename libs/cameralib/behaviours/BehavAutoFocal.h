// Chooses the field of view that keeps a given width around a part of the target in view.
#pragma once
#include "libs/cameralib/core/Behaviour.h"

namespace cameralib {

class CXR_BehavAutoFocal : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        int m_iTargetPartIndex = 0;
        float m_fFocalWidth = 5.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    // Without a target the field of view is left as it is.
    void Apply(CameraContext& context) override;
};

} // namespace cameralib
