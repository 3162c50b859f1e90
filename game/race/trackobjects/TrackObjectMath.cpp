/*
 * Takes poses apart and puts them back together through the engine's matrix and quaternion types.
 * Rebuilding reads the scale from the old matrix as row lengths times the determinant's sign, so
 * only rotation and position change.
 */
#include "game/race/trackobjects/TrackObjectMath.h"

#include <cmath>

namespace TrackObjectMath {

ZUN::GVector3 Rotate(const ZUN::GQuaternion& q, const ZUN::GVector3& v)
{
    ZUN::GMatrix r;
    D3DXMatrixRotationQuaternion(&r, &q);
    ZUN::GVector3 out;
    v.TransformNormal(out, r);
    return out;
}

void Decompose(const ZUN::GMatrix& m, ZUN::GQuaternion& o_rotation, ZUN::GVector3& o_position)
{
    ZUN::GVector3 scale;
    m.Decompose(&scale, &o_rotation, &o_position);
    // Takes the position from the fourth row itself, so it does not depend on what the
    // decomposition wrote there.
    o_position = {m.m[3][0], m.m[3][1], m.m[3][2]};
}

float DeterminantSign(const ZUN::GMatrix& m)
{
    const float det = D3DXMatrixDeterminant(&m);
    // The band around zero also catches small scales: a uniform 0.002 has determinant 8e-9 and
    // gives 0. NaN fails both comparisons and gives 0 too.
    return det > 1e-8f ? 1.0f : det < -1e-8f ? -1.0f : 0.0f;
}

ZUN::GVector3 RowLengths(const ZUN::GMatrix& m)
{
    ZUN::GVector3 out;
    for (int row = 0; row < 3; ++row)
        (&out.x)[row] = std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
    return out;
}

ZUN::GMatrix RebuildKeepingScale(const ZUN::GMatrix& current, const ZUN::GQuaternion& rotation,
                                 const ZUN::GVector3& position)
{
    // The sign goes on all three axes, not just the mirrored one: rows of length 1, 2, 1 with a
    // negative determinant give (-1, -2, -1), which keeps the handedness.
    const ZUN::GVector3 scale = RowLengths(current) * DeterminantSign(current);
    ZUN::GMatrix out;
    out.MakeTransformation(scale, rotation, position);
    return out;
}

ZUN::GMatrix Compose(const ZUN::GQuaternion& rotation, const ZUN::GVector3& position)
{
    ZUN::GMatrix out;
    out.MakeTransformation(ZUN::GVector3::UNIT, rotation, position);
    return out;
}

bool IsFinite(const ZUN::GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const ZUN::GQuaternion& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace TrackObjectMath
