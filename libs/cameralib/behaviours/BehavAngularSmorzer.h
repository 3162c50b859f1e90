// Lets the eye point's direction around the followed car trail its live value: roll of
// the up vector about the view, turn about the up axis (at most a given angle away from
// straight behind the car), then tilt.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavAngularSmorzer : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Per-frame rates; 1 or more takes the live value. A roll rate of 0.001 or less
        // keeps the world's up.
        float m_fXFactor = 1.0f;
        float m_fYFactor = 1.0f;
        float m_fZFactor = 0.0f;
        // Degrees either side of straight behind the car.
        float m_fMaxYAngle = 180.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
    void OnActivate(CameraContext&) override { m_bRestart = true; }

private:
    const SXR_Params& Params() const { return *static_cast<const SXR_Params*>(GetParams()); }

    bool m_bRestart = true;
    ZUN::GVector3 m_lastRelative{0, 0, 0};
    ZUN::GVector3 m_lastUp{0, 1, 0};
    // Unit view and up of the last frame, standing in for a zero vector this frame.
    ZUN::GVector3 m_lastView{0, 0, 1};
    ZUN::GVector3 m_lastUnitUp{0, 1, 0};
};

} // namespace cameralib
