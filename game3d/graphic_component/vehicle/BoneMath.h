// Small vector and frame helpers the bone-driving behaviours share (antennas, the rider's
// arms, the fork damper): rows of a matrix as axes, cross products and unit vectors.
#pragma once
#include "platform/engine/Math.h"

namespace GCLib::BoneMath {

inline ZUN::GVector3 Row(const ZUN::GMatrix& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }
inline void SetRow(ZUN::GMatrix& m, int r, const ZUN::GVector3& v)
{
    m.m[r][0] = v.x;
    m.m[r][1] = v.y;
    m.m[r][2] = v.z;
}
inline ZUN::GVector3 Cross(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    ZUN::GVector3 out;
    a.Cross(out, b);
    return out;
}
// A vector of no length stays as it is.
inline ZUN::GVector3 Unit(const ZUN::GVector3& v)
{
    const float l = v.Length();
    return l > 0.0f ? v * (1.0f / l) : v;
}
// v turned by the matrix's rows (no translation).
inline ZUN::GVector3 Rotate(const ZUN::GVector3& v, const ZUN::GMatrix& m)
{
    return Row(m, 0) * v.x + Row(m, 1) * v.y + Row(m, 2) * v.z;
}

} // namespace GCLib::BoneMath
