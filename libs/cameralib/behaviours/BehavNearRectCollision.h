// A registered collision behaviour whose keys camera files carry; it leaves the frame as it
// finds it.
#pragma once
#include "libs/cameralib/core/Behaviour.h"

namespace cameralib {

class CXR_BehavNearRectCollision : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        float m_fCollTrackThreshold = 0.1f;
        float m_fMaxHeightFromFloor = 5.0f;
        float m_fNoCompressionThereshold = 4.0f;
        float m_fMinAngleYDeg = 5.14f;
        float m_fNearRectInflationPercent = 100.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext&) override {}
};

} // namespace cameralib
