// Where the graphics place a car whose physics placement jumps (another player's car in an
// online race): the displayed placement turns towards the body's and slides its offset
// away. While interpolation is off it shows the placement it is given and keeps capturing
// the body's.
#pragma once
#include "platform/engine/Math.h"

namespace Physics {
class Vehicle;
}

class VehiclePlacementInterpolator {
public:
    // Offset 0; with a vehicle, the displayed placement becomes the body's.
    void Capture(const Physics::Vehicle* vehicle);
    bool IsInterpolating() const { return m_bInterpolating; }
    // Switches interpolation on or off; the accumulated time is kept to 0.6 at most and,
    // when switching on, remembered (at least 0.3) and restarted.
    void Reset(bool on);
    // The placement to show: with interpolation off (or no vehicle) the given matrix. With it
    // on, the shown orientation turns towards the body's at a limited rate (the rate follows
    // half the angle left per 0.07 s of step), the position offset shrinks by 7.5 % and the
    // shown position is the body's plus that offset; the matrix places the car's frame so
    // its centre of mass is there.
    ZUN::GMatrix Compute(const ZUN::GMatrix& world, const Physics::Vehicle* vehicle);

    const ZUN::GVector3& GetDisplayedPosition() const { return m_vDisplayedPosition; }
    const ZUN::GQuaternion& GetDisplayedOrientation() const { return m_qDisplayedOrientation; }
    // Where the shown position stands from the body (set when the body jumped).
    void SetOffset(const ZUN::GVector3& offset)
    {
        m_vOffset = offset;
    }
    const ZUN::GVector3& GetOffset() const { return m_vOffset; }
    // The race's step length, which scales the turn rate (0.04 s until set).
    void SetStepLength(float seconds) { m_fStepLength = seconds; }

private:
    ZUN::GVector3 m_vDisplayedPosition;
    ZUN::GQuaternion m_qDisplayedOrientation;
    ZUN::GMatrix m_mResult = ZUN::GMatrix::IDENTITY;
    float m_fAngleRate = 0.03f;
    bool m_bInterpolating = false;
    ZUN::GVector3 m_vOffset;
    float m_fAccumulatedTime = 0.0f;
    float m_fRememberedTime = 0.0f;
    float m_fStepLength = 0.04f;
};
