// A spring with a non-linear damper between two moving frames: the driver's torso and head
// are pulled toward their seat and neck positions by such springs.
#pragma once
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/Math.h"

namespace Physics {

// Pulls the moving frame A toward the reference frame B's origin with a stiffness per axis
// of B and damps their relative velocity with a force growing as speed^linearity. The
// spring has no rest length: A at B's origin is at rest.
class DampedSpring {
public:
    // Below this relative speed (m/s) the damper gives nothing: a resting body does not jitter.
    static constexpr float kMinDampedSpeed = 0.01f;

    DampedSpring() = default;
    DampedSpring(const ZUN::GVector3& stiffness, const ZUN::GVector3& dampingCoefficients,
                 float damperLinearity);

    void SetMovingFrame(CReference* frame) { m_pMovingFrame = frame; }
    void SetReferenceFrame(CReference* frame) { m_pReferenceFrame = frame; }
    CReference* GetMovingFrame() const { return m_pMovingFrame; }
    CReference* GetReferenceFrame() const { return m_pReferenceFrame; }

    // The force on A in world axes, kept in m_lastGeneratedForceToA. Without both frames
    // the result is zero and the last force stays.
    ZUN::GVector3 ComputeForce();

    ZUN::GVector3 m_springStiffness;
    ZUN::GVector3 m_dampingCoefficients;
    float m_damperLinearity = 0.0f;
    ZUN::GVector3 m_lastGeneratedForceToA;

private:
    CReference* m_pMovingFrame = nullptr;
    CReference* m_pReferenceFrame = nullptr;

public:
    ZUN_METADATA_DECLARE(DampedSpring);
};

} // namespace Physics
