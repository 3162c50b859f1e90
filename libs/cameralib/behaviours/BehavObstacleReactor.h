// Finds the first other car whose ellipsoid holds the centre of the near plane and asks for
// a switch with its index (what the game does about it is its own choice).
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavObstacleReactor : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Kept with the record; the behaviour does not read them.
        char m_sReaction[32] = "BLACK_SCREEN";
        // Full extents along the car's right, up and forward axes.
        ZUN::GVector3 m_vObstacleRadii{4, 3, 10};
        float fTransitionWidth = 2.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };

    void Apply(CameraContext& context) override;
};

} // namespace cameralib
