// A curve seen by distance along it: cameras ask where along the track a point lies and
// how long the track is, whatever the curve is made of.
#pragma once

namespace curvelib {

template <typename Point>
class AbstractParametricCurve {
public:
    virtual ~AbstractParametricCurve() = default;
    // The curve parameter (distance from the start) of the point.
    virtual float GetParameter(const Point& point) const = 0;
    virtual float GetLength() const = 0;
};

} // namespace curvelib
