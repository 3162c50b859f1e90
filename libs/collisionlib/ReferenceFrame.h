// Moving frames: `CReference` is a position and orientation with their rates, `CIReference`
// adds mass, inertia and force accumulators and integrates itself. A vehicle's chassis is a
// `CIReference`, and the chassis body of the physics world follows and updates it.
#pragma once
#include "libs/collisionlib/VectorProducts.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace NET {
class BitStream;
}

class CReference {
public:
    CReference();
    virtual ~CReference();

    // Position, velocities, momenta and accelerations zero, rotation identity.
    virtual void Reset();
    // Fills the frame with all-one bytes (a NaN pattern) so that using an unset frame shows.
    virtual void Invalidate();
    // Rebuilds the derived values from the orientation (and, for a frame with mass, from the
    // momenta).
    virtual void UpdateMatrix();

    void OrientationFromRotation();
    // The point p of the frame in world coordinates (rotation, then position).
    ZUN::GVector3 LocalToWorld(const ZUN::GVector3& p) const;
    // The components of a world direction along the frame's x, y and z axes.
    ZUN::GVector3 WorldToLocal(const ZUN::GVector3& v) const;
    // Velocity of a point of the frame: p is local when pointIsLocal, otherwise the offset
    // from the frame's position in world axes.
    ZUN::GVector3 GetPointVelocity(const ZUN::GVector3& p, bool pointIsLocal) const;
    void SetLinearAcceleration(const ZUN::GVector3& a) { m_linearAcceleration = a; }
    void SetAngularAcceleration(const ZUN::GVector3& a) { m_angularAcceleration = a; }
    // Every member of the other frame's moving part (the mass part of a CIReference stays).
    void CopyState(const CReference& other);

    // Rows 0-2: the frame's x (side), y (up) and z (forward) axes in world coordinates.
    ZUN::GMatrix m_mRotation;
    ZUN::GVector3 m_vPos;
    ZUN::GVector3 m_vSpeed;
    ZUN::GVector3 m_vLMomentum;
    ZUN::GVector3 m_vAMomentum;
    ZUN::GVector3 m_vOmega;
    ZUN::GQuaternion m_qOrientation;
    ZUN::GVector3 m_linearAcceleration;
    ZUN::GVector3 m_angularAcceleration;
    ZUN_METADATA_DECLARE(CReference);
};

class CIReference : public CReference {
public:
    // Below this a mass counts as none: forces no longer move the frame.
    static constexpr float kMinMass = 0.00001f;

    CIReference();
    ~CIReference() override;

    void Reset() override;
    void Invalidate() override;
    // Rotation from the orientation, world inverse inertia, then the velocities from the
    // momenta.
    void UpdateMatrix() override;
    // Rotation from the orientation and the world inverse inertia from it; velocities stay.
    void UpdateWorldInertia();
    // The velocities from the momenta through the world inverse inertia as it stands: the
    // rest of UpdateMatrix, for a caller that has just updated the world inertia.
    void UpdateVelocities();

    void SetMass(float mass);
    float GetMass() const { return m_fMass; }
    // Inertia per unit mass about the body axes (the tuning's values); stored inverted.
    void SetInertia(float ix, float iy, float iz);
    void AddForce(const ZUN::GVector3& f) { m_vForce += f; }
    // A force at a world point: also a torque about the frame's position.
    // In line: a car's substep adds each wheel's forces this way.
    void AddForceAtPoint(const ZUN::GVector3& p, const ZUN::GVector3& f)
    {
        m_vForce += f;
        m_vTorque += CollisionLib::CrossProduct(p - m_vPos, f);
    }
    // An impulse j at r (relative to the position, world axes); the velocities follow at once.
    void ApplyImpulseAtPoint(const ZUN::GVector3& j, const ZUN::GVector3& r);
    // The same impulse on the momenta alone: the velocities follow at FollowMomenta, which
    // after a run of impulses (with the pose left alone) gives the bits the impulses one by
    // one would have given.
    void AddImpulseAtPoint(const ZUN::GVector3& j, const ZUN::GVector3& r);
    void FollowMomenta();
    void SetVelocity(const ZUN::GVector3& v);
    void SetAngularMomentum(const ZUN::GVector3& l);
    // The impulse along the unit normal n, applied at r, that stops the point's velocity
    // along n; negative for a point moving away from the surface.
    float GetNormalImpulse(const ZUN::GVector3& r, const ZUN::GVector3& n) const;
    // One step of the frame's own integration: orientation, momenta, position; clears the
    // accumulated force and torque.
    void Integrate(float dt);
    // Every member of the other frame, moving and mass parts (the driver body copies so).
    void CopyState(const CIReference& other);

    // The state a replay, a rewind or an online peer needs: position, orientation, linear
    // and angular momentum. The full form is exact (raw 32-bit floats, 52 bytes); the
    // compact form quantises them to the extents of a race world (280 bits).
    void WriteState(NET::BitStream& stream) const { WriteStateTo(stream, false); }
    void WriteCompactState(NET::BitStream& stream) const { WriteStateTo(stream, true); }
    // Read what the writers wrote and rebuild the velocities from the momenta; the full form
    // also clears the accumulated force and torque. A short record, a value that is not a
    // finite number or an orientation that is no rotation leaves the frame as it was and
    // returns false; the record's bits are taken all the same, so the reads that follow
    // stay in step.
    bool ReadState(NET::BitStream& stream) { return ReadStateFrom(stream, false); }
    bool ReadCompactState(NET::BitStream& stream) { return ReadStateFrom(stream, true); }

    const ZUN::GVector3* GetSpeedAddress() const { return &m_vSpeed; }
    // The world inverse inertia applied to a world vector (per unit mass).
    ZUN::GVector3 ApplyWorldInverseInertia(const ZUN::GVector3& v) const
    {
        ZUN::GVector3 out;
        return v.TransformNormal(out, m_mWorldInvInertia);
    }

    ZUN::GVector3 m_vForce;
    ZUN::GVector3 m_vTorque;
    float m_fMass = 10.0f;
    float m_fMassInv = 0.1f;
    ZUN::GVector3 m_vIBodyInv{1.0f, 1.0f, 1.0f};
    // R^T diag(m_vIBodyInv) R in the upper 3x3, per unit mass.
    ZUN::GMatrix m_mWorldInvInertia;
    ZUN_METADATA_DECLARE(CIReference);

private:
    void WriteStateTo(NET::BitStream& stream, bool compact) const;
    bool ReadStateFrom(NET::BitStream& stream, bool compact);
    // Whether the rotation and the world inverse inertia are the ones UpdateWorldInertia
    // made from the orientation and body inertia as they stand (compared bit for bit), so
    // that an impulse need not make them again: the wheels push the chassis several times
    // a substep without turning it.
    bool WorldInertiaIsCurrent() const;

    // What the last UpdateWorldInertia made its matrices from, and the matrices it made.
    ZUN::GQuaternion m_qInertiaOrientation;
    ZUN::GVector3 m_vInertiaBodyInv;
    ZUN::GMatrix m_mInertiaRotation;
    ZUN::GMatrix m_mInertiaWorld;
    bool m_bInertiaMade = false;
};

// Quaternion helpers shared by the vehicle code; quaternions are (x, y, z, w).
ZUN::GQuaternion QuaternionFromAxisAngle(const ZUN::GVector3& axis, float angle);
ZUN::GQuaternion QuaternionFromAxisAngleDegrees(const ZUN::GVector3& axis, float degrees);
// Rotates v by q in place (q v q*).
void QuaternionRotateVector(ZUN::GVector3& v, const ZUN::GQuaternion& q);
ZUN::GQuaternion QuaternionNormalize(const ZUN::GQuaternion& q);
// Finite and of unit length within the slack a state record's reader allows.
bool QuaternionIsRotation(const ZUN::GQuaternion& q);
