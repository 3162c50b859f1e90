// Moves the gear control while a hand shifts: paddles behind the wheel or a gear stick,
// turned about Y by the share of the shift done, one way up and the other way down.
#pragma once
#include "game3d/graphic_component/cockpit/PoseObject.h"

namespace GCLib {

class ShiftUpdater {
public:
    ShiftUpdater(float upDegrees, float downDegrees, const PoseObject* control)
        : m_fUpAngle(upDegrees), m_fDownAngle(downDegrees), m_pControl(control)
    {
    }
    virtual ~ShiftUpdater() = default;
    // progress 0..1 of the shift's lever; 0 returns the control to its rest pose.
    virtual void Update(float progress, bool down);
    float GetUpAngle() const { return m_fUpAngle; }
    float GetDownAngle() const { return m_fDownAngle; }

private:
    float m_fUpAngle;
    float m_fDownAngle;
    const PoseObject* m_pControl; // the strategy's, not owned
};

// Paddles: pulled back 14 degrees for up, pushed 30 for down.
class WingShiftUpdater : public ShiftUpdater {
public:
    explicit WingShiftUpdater(const PoseObject* control) : ShiftUpdater(-14.0f, 30.0f, control) {}
};

// A stick: 10 degrees either way.
class StickShiftUpdater : public ShiftUpdater {
public:
    explicit StickShiftUpdater(const PoseObject* control) : ShiftUpdater(-10.0f, 10.0f, control) {}
};

} // namespace GCLib
