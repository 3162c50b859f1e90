// Water, dirt and grass thrown by the wheels: the splash follows the vehicle between frames
// (moved in the emitter's previous frame, put back with its current one), takes the
// emitter's colour and fades out near the camera.
#pragma once
#include "libs/gamelib/graphics/LocalParticleAffector.h"

namespace ZUN {

class ZUN_WaterParticleAffector : public ZUN_LocalParticleAffector {
public:
    void Update(CParticleUpdateArray& particles, float dt, float unused) override;
    // The fade factor k and camera position of the camera owner's current camera
    // (k = 1 at the origin without one).
    void CameraTerms(float& k, GVector3& position) const;
};

} // namespace ZUN
