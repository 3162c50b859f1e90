// Where something stands along a curve: the curve, a point with the two axes of its local
// frame, and its distance along the curve. Camera targets hand one out so that cameras can
// ask how far along the track the followed vehicle is.
#pragma once
#include "libs/collisionlib/AbstractParametricCurve.h"

namespace curvelib {

template <typename Point>
class AbstractCurveFollower {
public:
    virtual ~AbstractCurveFollower() = default;
    // Brings the follower up to date against the curve (the kinds that copy another
    // follower's state do it here).
    virtual void Refresh(const AbstractParametricCurve<Point>* curve) { (void)curve; }

    const AbstractParametricCurve<Point>* m_pCurve = nullptr;
    Point m_vPoint{};
    Point m_vAxis1{};
    Point m_vAxis2{};
    // Distance from the start of the curve.
    float m_fDistance = 0.0f;
};

} // namespace curvelib
