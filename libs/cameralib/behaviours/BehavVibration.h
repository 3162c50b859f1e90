// A pass-by tremor of the look-at point when the followed vehicle crosses the camera. The
// parameters come first: trackside cameras of the older files carry them.
#pragma once
#include "libs/cameralib/core/Behaviour.h"
#include "platform/engine/Math.h"

namespace cameralib {

class CXR_BehavVibration : public CXR_Behaviour {
public:
    struct SXR_Params : CXR_Behaviour::SXR_Params {
        const uint64_t* GetClassId() const override;
        // Per spring (vertical, lateral): frequency, amplitude, damping.
        ZUN::GVector3 vSpring[2] = {{0, 0, 0}, {0, 0, 0}};
        float fMaxVibTime = 0.0f;
        float fDelayBeforeStart = 0.0f;
        ZUN_METADATA_DECLARE(SXR_Params);
    };
};

} // namespace cameralib
