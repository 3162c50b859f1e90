// Small vector helpers the cameras and behaviours share: value forms of the engine's
// normalise and cross product, and the rows of a frame (right, up, forward, position).
#pragma once
#include "platform/engine/Math.h"

namespace cameralib {

// A zero vector stays zero instead of turning into NaNs.
inline ZUN::GVector3 Normalized(const ZUN::GVector3& v)
{
    const float l = v.Length();
    return l > 0.0f ? v * (1.0f / l) : v;
}

// v normalised and kept in `last`; `last` when v has no direction (a zero view or up
// vector keeps the previous frame's).
inline ZUN::GVector3 UnitOrLast(const ZUN::GVector3& v, ZUN::GVector3& last)
{
    const float l = v.Length();
    if (l > 1e-12f && l < 3.4e38f) last = v * (1.0f / l);
    return last;
}

inline ZUN::GVector3 CrossOf(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    ZUN::GVector3 out;
    return a.Cross(out, b);
}

inline ZUN::GVector3 RowOf(const ZUN::GMatrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

// The point in the frame's own axes, the rotation taken as orthonormal.
inline ZUN::GVector3 LocalPoint(const ZUN::GMatrix& m, const ZUN::GVector3& p)
{
    const ZUN::GVector3 d = p - RowOf(m, 3);
    return {RowOf(m, 0).Dot(d), RowOf(m, 1).Dot(d), RowOf(m, 2).Dot(d)};
}

// A direction in the frame's own axes (the transposed rotation).
inline ZUN::GVector3 LocalDirection(const ZUN::GMatrix& m, const ZUN::GVector3& d)
{
    return {RowOf(m, 0).Dot(d), RowOf(m, 1).Dot(d), RowOf(m, 2).Dot(d)};
}

inline ZUN::GVector3 WorldPoint(const ZUN::GMatrix& m, const ZUN::GVector3& p)
{
    ZUN::GVector3 out;
    return p.TransformCoord(out, m);
}

inline ZUN::GVector3 WorldDirection(const ZUN::GMatrix& m, const ZUN::GVector3& d)
{
    ZUN::GVector3 out;
    return d.TransformNormal(out, m);
}

// Conversions as the camera data were written with them.
constexpr float kCamDegToRad = 0.01745329238474369f;
constexpr float kCamRadToDeg = 57.2957763671875f;

} // namespace cameralib
