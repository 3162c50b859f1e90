// What the race world's effects focus on each frame: the player's car as its physics has it. Its place is the shadow focus and the point the depth of field measures to, its
// velocity what a race camera's target-speed motion blur takes away from the camera's motion.
#pragma once

#include "platform/engine/Math.h"

namespace Physics {
class Vehicle;
}
namespace RenderLib {
class Base3dWorld;
}

class RaceCameraFocus {
public:
    struct Focus {
        ZUN::GVector3 position{0.0f, 0.0f, 0.0f};
        // The shadow caster box is laid along the world's up axis.
        ZUN::GVector3 direction{0.0f, 1.0f, 0.0f};
        ZUN::GVector3 velocity{0.0f, 0.0f, 0.0f};
    };

    // The car's chassis position and velocity; false, `out` untouched, without a car.
    static bool Take(const Physics::Vehicle* car, Focus& out);
    // Takes the focus from the car and hands it to the world (`SetCameraFocus`, the
    // depth-of-field range left at 0); false, the world untouched, without either.
    static bool Apply(RenderLib::Base3dWorld* world, const Physics::Vehicle* car);
};
