// Adapts the near clip plane and the detail factor to the zoom: a narrower view pushes
// the near plane out and asks for more detail in proportion.
#pragma once
#include "libs/cameralib/core/Behaviour.h"

namespace cameralib {

class CXR_NearplaneAdjuster : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_MinNearPlane = 0.0f;
        float m_MaxNearPlane = 10.0f;
        float m_fNeutralDegFocal = 20.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
};

} // namespace cameralib
