// Raises the eye so that no corner of the near plane is below the bell the other cars
// make: over each car a smooth rise, falling to the ground a margin away.
#pragma once
#include "libs/cameralib/behaviours/BellEllipse.h"
#include "libs/cameralib/core/Behaviour.h"

namespace cameralib {

class CXR_BellEdgeEllipseCollision : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Along the car's right, up and forward axes.
        ZUN::GVector3 m_vObstacleRadii{1.0f, 0.3f, 1.5f};
        ZUN::GVector3 m_vObstacleLocalOffset{0, 0, -0.5f};
        float m_fBellMarginPercent = 200.0f;
        // Kept with the record; the behaviour does not read it.
        float m_fStilGameTransitionHalvingTime = 0.3f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;

private:
    BellEllipse m_bell;
};

} // namespace cameralib
