/*
 * Works out the frame a camera follows from one or two matrices of the current target. Update
 * picks or blends them into a local frame, and LevelFrame writes the result to m_matrix only when
 * levelling succeeds, so the last usable frame survives a failure. Rows 0 to 2 hold the axes and
 * row 3 the position.
 */
#include "libs/cameralib/targets/TargetProvider.h"

#include <cmath>

#include "libs/cameralib/core/CameraContext.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VectorOps.h"
#include "libs/cameralib/targets/BaseTarget.h"

namespace cameralib {

const uint64_t* CXR_TargetProvider::SXR_Params::GetClassId() const { return &TargetProviderClassId(); }

ZUN_METADATA_DEFINE(CXR_TargetProvider::SXR_Params, "TargetProvider")
{
    c.StructIdProperty("m_uiClassId").StructId(TargetProviderClassId());
    c.Getter("m_uiClassId", &SXR_Params::GetClassIdValue);
    c.Member("m_uiTargetIndex", &SXR_Params::m_uiTargetIndex);
    c.Member("m_uiSecondIndex", &SXR_Params::m_uiSecondIndex);
    c.Member("m_fFactor", &SXR_Params::m_fFactor);
    c.Member("m_bSuppressRoll", &SXR_Params::m_bSuppressRoll);
    c.Member("m_bSuppressPitch", &SXR_Params::m_bSuppressPitch);
}

namespace {

void SetRow(ZUN::GMatrix& m, int row, const ZUN::GVector3& v, float w)
{
    m.m[row][0] = v.x;
    m.m[row][1] = v.y;
    m.m[row][2] = v.z;
    m.m[row][3] = w;
}

// v scaled to unit length; false for a vector too short to have a direction.
bool Unit(ZUN::GVector3& v)
{
    const float l2 = v.Dot(v);
    // Written as a negated comparison so that NaN fails as well; the second test catches a squared
    // length that overflowed to infinity.
    if (!(l2 > 1e-12f) || !std::isfinite(l2)) return false;
    v = v * (1.0f / std::sqrt(l2));
    return true;
}

} // namespace

ZUN::GMatrix InterpolateFrames(const ZUN::GMatrix& a, const ZUN::GMatrix& b, float t)
{
    D3DXQUATERNION qa, qb, q;
    // The conversion expects a pure rotation, so a blended frame carries no scale over from its
    // inputs.
    D3DXQuaternionRotationMatrix(&qa, &a);
    D3DXQuaternionRotationMatrix(&qb, &b);
    D3DXQuaternionSlerp(&q, &qa, &qb, t);
    ZUN::GMatrix out = ZUN::GMatrix::IDENTITY;
    D3DXMatrixRotationQuaternion(&out, &q);
    // t is not clamped: between 10 and 20, 0.25 gives 12.5 and 1.5 gives 25.
    for (int i = 0; i < 3; ++i) out.m[3][i] = a.m[3][i] + (b.m[3][i] - a.m[3][i]) * t;
    out.m[3][3] = 1.0f;
    return out;
}

bool LevelFrame(ZUN::GMatrix& out, const ZUN::GMatrix& in, bool suppressRoll, bool suppressPitch)
{
    if (!suppressRoll && !suppressPitch) {
        out = in;
        return true;
    }
    const ZUN::GVector3 r = RowOf(in, 0), f = RowOf(in, 2), p = RowOf(in, 3);
    ZUN::GVector3 r2, u2, f2;
    if (suppressRoll && suppressPitch) {
        // Only the heading is left: a forward row of (0.6, 0.5, 0.8) becomes (0.6, 0, 0.8). One
        // that points straight up or down has no heading and fails.
        f2 = {f.x, 0.0f, f.z};
        if (!Unit(f2)) return false;
        r2 = {-f2.z, 0.0f, f2.x};
        u2 = {0.0f, 1.0f, 0.0f};
    } else if (suppressRoll) {
        // The right row is flattened first and the forward row is then squared to it, which keeps
        // the forward row's slope.
        r2 = {r.x, 0.0f, r.z};
        if (!Unit(r2)) return false;
        f2 = f - r2 * f.Dot(r2);
        if (!Unit(f2)) return false;
        u2 = CrossOf(f2, r2);
        if (!Unit(u2)) return false;
    } else {
        // The reverse order: the flattened forward row leads, and the right row keeps its tilt
        // after losing its part along it.
        f2 = {f.x, 0.0f, f.z};
        if (!Unit(f2)) return false;
        r2 = r - f2 * r.Dot(f2);
        if (!Unit(r2)) return false;
        u2 = CrossOf(f2, r2);
        if (!Unit(u2)) return false;
    }
    // Nothing is written before the last length test has passed, and the input rows were copied
    // above, so out may be the same matrix as in.
    SetRow(out, 0, r2, 0.0f);
    SetRow(out, 1, u2, 0.0f);
    SetRow(out, 2, f2, 0.0f);
    SetRow(out, 3, p, 1.0f);
    return true;
}

void CXR_TargetProvider::Update(CameraContext& context)
{
    const SXR_Params* p = GetParams();
    if (!context.target || !p) return;
    const ZUN::GMatrix* a = context.target->GetMatrix(p->m_uiTargetIndex);
    const ZUN::GMatrix* b = context.target->GetMatrix(p->m_uiSecondIndex);
    // Both matrices are required even when the factor selects just one of them.
    if (!a || !b) return;
    ZUN::GMatrix frame;
    // The exact comparisons skip the trip through quaternions, so an unblended matrix is passed on
    // unchanged.
    if (p->m_uiTargetIndex == p->m_uiSecondIndex || p->m_fFactor == 0.0f)
        frame = *a;
    else if (p->m_fFactor == 1.0f)
        frame = *b;
    else
        frame = InterpolateFrames(*a, *b, p->m_fFactor);
    LevelFrame(m_matrix, frame, p->m_bSuppressRoll, p->m_bSuppressPitch);
}

} // namespace cameralib
