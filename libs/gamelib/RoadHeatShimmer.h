// The air shimmering over a sun-heated road: on a stage whose environment's climate is sunny,
// each frame the race hands the world one heat source over the road ahead of the player's car,
// which the world's heat-distortion section draws as a band of bent picture.
#pragma once

#include "platform/engine/Math.h"

namespace Physics {
class Vehicle;
}
namespace RenderLib {
class Base3dWorld;
}

class RoadHeatShimmer {
public:
    // How far ahead of the car the shimmer stands, how high over its centre, its size (across
    // and up, metres) and its strength.
    static constexpr float kAhead = 60.0f;
    static constexpr float kHeight = 1.0f;
    static constexpr float kWidth = 20.0f;
    static constexpr float kDepth = 2.5f;
    static constexpr float kStrength = 1.0f;

    // Where the shimmer stands: ahead of `car` along the view from `eye` to `target` (along the
    // ground); false, `out` untouched, without a car or a view along the ground.
    static bool Place(const Physics::Vehicle* car, const ZUN::GVector3& eye, const ZUN::GVector3& target,
                      ZUN::GVector3& out);
    // The source at that place handed to the world; false, the world untouched, without a
    // world, a sunny climate or a place.
    static bool Apply(RenderLib::Base3dWorld* world, const Physics::Vehicle* car, const ZUN::GVector3& eye,
                      const ZUN::GVector3& target);
};
