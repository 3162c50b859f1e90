// Track-range parameters the collision behaviours consult along the track spline; the race
// camera loader hands one to its manager.
#pragma once

namespace cameralib {

class SplineParameterSpecializer {
public:
    virtual ~SplineParameterSpecializer() = default;
};

} // namespace cameralib
