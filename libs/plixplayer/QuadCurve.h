// A quadratic curve edge of a shape, flattened once into the points a path keeps.
#pragma once
#include <vector>

#include "platform/engine/Math.h"

struct CXR_ZQuadCurve {
    ZUN::GVector2 start;
    ZUN::GVector2 end;
    ZUN::GVector2 control;
    float flatness = -1.0f; // distance from the control point to the chord; -1 unset

    // Distance from the control point to the segment start-end (to the nearer end when the
    // perpendicular foot falls outside it).
    static float Flatness(const ZUN::GVector2& start, const ZUN::GVector2& control, const ZUN::GVector2& end);
    // Appends the end points of the pieces flat within `tolerance`, in order; the start
    // point is not emitted. Splitting stops at a fixed depth, so a curve of huge or
    // non-finite coordinates still ends.
    void Flatten(float tolerance, std::vector<ZUN::GVector2>* out);
};
