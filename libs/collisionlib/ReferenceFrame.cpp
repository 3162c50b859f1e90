// Moving frames and the quaternion helpers of the vehicle code.
#include "libs/collisionlib/ReferenceFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "libs/collisionlib/StateEncoding.h"
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/network/base/BitStream.h"

using CollisionLib::CrossProduct;
using ZUN::GMatrix;
using ZUN::GQuaternion;
using ZUN::GVector3;

namespace {

// Row vector times the upper 3x3.
GVector3 TransformDirection(const GVector3& v, const GMatrix& m)
{
    GVector3 out;
    return v.TransformNormal(out, m);
}

template <typename T>
void FillOnes(T& value)
{
    std::memset(static_cast<void*>(&value), 0xFF, sizeof(T));
}

// The compact state's momenta: a heavy vehicle at top speed, and its fastest spin. No
// state of the game lies beyond them.
constexpr CollisionLib::QuantizedVectorRange kLinearMomentumRange{
    {-200000.0f, 200000.0f, 24, true}, {-200000.0f, 200000.0f, 24, true}, {-200000.0f, 200000.0f, 24, true}};
constexpr CollisionLib::QuantizedVectorRange kAngularMomentumRange{
    {-400000.0f, 400000.0f, 24, true}, {-400000.0f, 400000.0f, 24, true}, {-400000.0f, 400000.0f, 24, true}};
// How far a received orientation's squared length may stray from 1 and still count as a
// rotation: 16-bit components move it by about 1e-4 at most, while a damaged record gives
// a matrix that scales or shears the body.
constexpr float kOrientationSlack = 0.01f;

bool IsFinite(const GVector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsRotation(const GQuaternion& q)
{
    const float length2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    return std::isfinite(length2) && std::fabs(length2 - 1.0f) <= kOrientationSlack;
}

} // namespace

ZUN_METADATA_DEFINE(CReference, "CReference")
{
    c.Member("m_vPos", &CReference::m_vPos);
    c.Member("m_vSpeed", &CReference::m_vSpeed);
    c.Member("m_vLMomentum", &CReference::m_vLMomentum);
    c.Member("m_vAMomentum", &CReference::m_vAMomentum);
    c.Member("m_vOmega", &CReference::m_vOmega);
    c.Member("m_linearAcceleration", &CReference::m_linearAcceleration);
    c.Member("m_angularAcceleration", &CReference::m_angularAcceleration);
}

ZUN_METADATA_DEFINE(CIReference, "CIReference")
{
    c.Parent<CReference>();
    c.Member("m_vForce", &CIReference::m_vForce);
    c.Member("m_vTorque", &CIReference::m_vTorque);
    c.Member("m_fMass", &CIReference::m_fMass);
    c.Member("m_fMassInv", &CIReference::m_fMassInv);
    c.Member("m_vIBodyInv", &CIReference::m_vIBodyInv);
}

CReference::CReference() { CReference::Reset(); }
CReference::~CReference() = default;

void CReference::Reset()
{
    m_mRotation = GMatrix::IDENTITY;
    m_vPos = m_vSpeed = m_vLMomentum = m_vAMomentum = m_vOmega = GVector3::ZERO;
    m_linearAcceleration = m_angularAcceleration = GVector3::ZERO;
    OrientationFromRotation();
}

void CReference::Invalidate()
{
    FillOnes(m_mRotation);
    FillOnes(m_vPos);
    FillOnes(m_vSpeed);
    FillOnes(m_vLMomentum);
    FillOnes(m_vAMomentum);
    FillOnes(m_vOmega);
    FillOnes(m_qOrientation);
    FillOnes(m_linearAcceleration);
    FillOnes(m_angularAcceleration);
}

void CReference::UpdateMatrix() { D3DXMatrixRotationQuaternion(&m_mRotation, &m_qOrientation); }

void CReference::OrientationFromRotation() { D3DXQuaternionRotationMatrix(&m_qOrientation, &m_mRotation); }

GVector3 CReference::LocalToWorld(const GVector3& p) const { return TransformDirection(p, m_mRotation) + m_vPos; }

GVector3 CReference::WorldToLocal(const GVector3& v) const
{
    const auto& m = m_mRotation.m;
    return {v.x * m[0][0] + v.y * m[0][1] + v.z * m[0][2], v.x * m[1][0] + v.y * m[1][1] + v.z * m[1][2],
            v.x * m[2][0] + v.y * m[2][1] + v.z * m[2][2]};
}

GVector3 CReference::GetPointVelocity(const GVector3& p, bool pointIsLocal) const
{
    GVector3 r = pointIsLocal ? LocalToWorld(p) - m_vPos : p;
    return m_vSpeed + CrossProduct(m_vOmega, r);
}

// Every member is state: a plain member-wise copy, so that a member added later is copied too.
void CReference::CopyState(const CReference& other) { CReference::operator=(other); }

CIReference::CIReference() { CIReference::Reset(); }
CIReference::~CIReference() = default;

void CIReference::Reset()
{
    CReference::Reset();
    m_vForce = m_vTorque = GVector3::ZERO;
    m_vIBodyInv = GVector3::UNIT;
    m_mWorldInvInertia = GMatrix::IDENTITY;
}

void CIReference::Invalidate()
{
    CReference::Invalidate();
    FillOnes(m_vForce);
    FillOnes(m_vTorque);
    FillOnes(m_vIBodyInv);
    FillOnes(m_mWorldInvInertia);
}

void CIReference::UpdateMatrix()
{
    UpdateWorldInertia();
    UpdateVelocities();
}

void CIReference::UpdateVelocities()
{
    m_vSpeed = m_vLMomentum * m_fMassInv;
    m_vOmega = ApplyWorldInverseInertia(m_vAMomentum) * m_fMassInv;
}

void CIReference::UpdateWorldInertia()
{
    // The rotation and the world inertia depend on the orientation and the body inertia
    // alone: from the bits they were last made from they come out as they were made.
    if (m_bInertiaMade && std::memcmp(&m_qInertiaOrientation, &m_qOrientation, sizeof(GQuaternion)) == 0 &&
        std::memcmp(&m_vInertiaBodyInv, &m_vIBodyInv, sizeof(GVector3)) == 0) {
        m_mRotation = m_mInertiaRotation;
        m_mWorldInvInertia = m_mInertiaWorld;
        return;
    }
    CReference::UpdateMatrix();
    // R^T D R: a world vector goes into body axes, is scaled per axis, and comes back.
    // Entry (i, j) is 0 + r(0, i) d0 r(0, j) + r(1, i) d1 r(1, j) + r(2, i) d2 r(2, j), summed
    // in that order; each row's scaled entries r(k, i) dk are formed once.
    const auto& r = m_mRotation.m;
    const float d[3] = {m_vIBodyInv.x, m_vIBodyInv.y, m_vIBodyInv.z};
    float scaled[3][3];
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) scaled[k][i] = r[k][i] * d[k];
    GMatrix w = GMatrix::IDENTITY;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            w.m[i][j] = ((0.0f + scaled[0][i] * r[0][j]) + scaled[1][i] * r[1][j]) + scaled[2][i] * r[2][j];
    m_mWorldInvInertia = w;
    m_qInertiaOrientation = m_qOrientation;
    m_vInertiaBodyInv = m_vIBodyInv;
    m_mInertiaRotation = m_mRotation;
    m_mInertiaWorld = w;
    m_bInertiaMade = true;
}

bool CIReference::WorldInertiaIsCurrent() const
{
    // Bit for bit, so that a NaN or a signed zero written since counts as a change.
    return m_bInertiaMade && std::memcmp(&m_qInertiaOrientation, &m_qOrientation, sizeof(GQuaternion)) == 0 &&
           std::memcmp(&m_vInertiaBodyInv, &m_vIBodyInv, sizeof(GVector3)) == 0 &&
           std::memcmp(&m_mInertiaRotation, &m_mRotation, sizeof(GMatrix)) == 0 &&
           std::memcmp(&m_mInertiaWorld, &m_mWorldInvInertia, sizeof(GMatrix)) == 0;
}

void CIReference::SetMass(float mass)
{
    m_fMass = mass;
    m_fMassInv = mass > kMinMass ? 1.0f / mass : 0.0f;
}

void CIReference::SetInertia(float ix, float iy, float iz) { m_vIBodyInv = {1.0f / ix, 1.0f / iy, 1.0f / iz}; }

void CIReference::ApplyImpulseAtPoint(const GVector3& j, const GVector3& r)
{
    AddImpulseAtPoint(j, r);
    FollowMomenta();
}

void CIReference::AddImpulseAtPoint(const GVector3& j, const GVector3& r)
{
    m_vLMomentum += j;
    m_vAMomentum += CrossProduct(r, j);
}

void CIReference::FollowMomenta()
{
    // Remade only when the pose changed since they were made: from the same pose they come
    // out the same bits.
    if (!WorldInertiaIsCurrent()) UpdateWorldInertia();
    UpdateVelocities();
}

void CIReference::SetVelocity(const GVector3& v)
{
    m_vSpeed = v;
    m_vLMomentum = v * m_fMass;
}

void CIReference::SetAngularMomentum(const GVector3& l)
{
    m_vAMomentum = l;
    m_vOmega = ApplyWorldInverseInertia(m_vAMomentum) * m_fMassInv;
}

float CIReference::GetNormalImpulse(const GVector3& r, const GVector3& n) const
{
    GVector3 v = m_vSpeed + CrossProduct(m_vOmega, r);
    float vn = n.Dot(v);
    GVector3 c = CrossProduct(r, n);
    float a = ApplyWorldInverseInertia(c).Dot(c);
    float k = std::max(1.0f, a + 1.0f) * m_fMassInv;
    return -vn / k;
}

void CIReference::Integrate(float dt)
{
    float a = m_vOmega.Length();
    if (a > 0.0f) {
        float h = dt * 0.5f;
        float d = h * a;
        float s, w;
        if (d < 0.15f) {
            // Series of sin(d)/a and cos(d): exact enough and safe for tiny rates.
            s = h * (1.0f - d * d / 6.0f);
            w = 1.0f - d * d / 2.0f;
        } else {
            s = std::sin(d) / a;
            w = std::cos(d);
        }
        GQuaternion step{m_vOmega.x * s, m_vOmega.y * s, m_vOmega.z * s, w};
        GQuaternion q;
        D3DXQuaternionMultiply(&q, &m_qOrientation, &step);
        m_qOrientation = QuaternionNormalize(q);
    }
    m_linearAcceleration = m_vForce * m_fMassInv;
    m_angularAcceleration = ApplyWorldInverseInertia(m_vTorque);
    m_vLMomentum += m_vForce * dt;
    m_vAMomentum += m_vTorque * dt;
    UpdateMatrix();
    m_vPos += m_vSpeed * dt;
    m_vForce = m_vTorque = GVector3::ZERO;
}

void CIReference::CopyState(const CIReference& other) { CIReference::operator=(other); }

void CIReference::WriteStateTo(NET::BitStream& stream, bool compact) const
{
    using namespace CollisionLib;
    WriteStateVector(stream, m_vPos, kWorldPositionRange, compact);
    for (float component : {m_qOrientation.x, m_qOrientation.y, m_qOrientation.z, m_qOrientation.w})
        WriteStateValue(stream, component, kUnitComponentRange, compact);
    WriteStateVector(stream, m_vLMomentum, kLinearMomentumRange, compact);
    WriteStateVector(stream, m_vAMomentum, kAngularMomentumRange, compact);
}

bool CIReference::ReadStateFrom(NET::BitStream& stream, bool compact)
{
    using namespace CollisionLib;
    const GVector3 position = ReadStateVector(stream, kWorldPositionRange, compact);
    GQuaternion orientation;
    orientation.x = ReadStateValue(stream, kUnitComponentRange, compact);
    orientation.y = ReadStateValue(stream, kUnitComponentRange, compact);
    orientation.z = ReadStateValue(stream, kUnitComponentRange, compact);
    orientation.w = ReadStateValue(stream, kUnitComponentRange, compact);
    const GVector3 linearMomentum = ReadStateVector(stream, kLinearMomentumRange, compact);
    const GVector3 angularMomentum = ReadStateVector(stream, kAngularMomentumRange, compact);
    if (stream.ReadFailed() || !IsFinite(position) || !IsRotation(orientation) || !IsFinite(linearMomentum) ||
        !IsFinite(angularMomentum))
        return false;
    m_vPos = position;
    m_qOrientation = orientation;
    m_vLMomentum = linearMomentum;
    m_vAMomentum = angularMomentum;
    if (!compact) m_vForce = m_vTorque = GVector3::ZERO;
    UpdateMatrix();
    return true;
}

bool QuaternionIsRotation(const GQuaternion& q) { return IsRotation(q); }

GQuaternion QuaternionFromAxisAngle(const GVector3& axis, float angle)
{
    float len2 = axis.LengthSq();
    if (!(len2 > 0.0f)) return GQuaternion::IDENTITY;
    GVector3 n = axis * (1.0f / std::sqrt(len2));
    float s = std::sin(angle * 0.5f);
    return {n.x * s, n.y * s, n.z * s, std::cos(angle * 0.5f)};
}

GQuaternion QuaternionFromAxisAngleDegrees(const GVector3& axis, float degrees)
{
    return QuaternionFromAxisAngle(axis, degrees * 0.0174532924f);
}

void QuaternionRotateVector(GVector3& v, const GQuaternion& q)
{
    // q (v, 0) q*, written out: v + 2w (u x v) + 2 u x (u x v) with u the vector part.
    GVector3 u{q.x, q.y, q.z};
    GVector3 t = CrossProduct(u, v) * 2.0f;
    v = v + t * q.w + CrossProduct(u, t);
}

GQuaternion QuaternionNormalize(const GQuaternion& q)
{
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    float inv = 1.0f / len;
    return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}
