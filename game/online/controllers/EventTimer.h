// A timer the online pages own: armed for a number of milliseconds, it tells its listeners
// once (event 0) at the first frame after that time has passed, then rests until armed
// again. The results pages count down to the next race with it.
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/QpcTimer.h"

class EventTimer : public IObject {
public:
    static constexpr int32_t kEventElapsed = 0;

    // Started with 0 milliseconds and not armed.
    EventTimer();

    // Starts anew for that many milliseconds and arms.
    void Arm(uint32_t milliseconds);
    // Nothing is told any more until armed again.
    void Disarm() { m_bArmed = false; }
    bool IsArmed() const { return m_bArmed; }
    uint64_t GetRemainingMilliseconds() const { return m_bArmed ? m_timer.GetRemainingMilliseconds() : 0; }
    // The armed duration's seconds minus the whole seconds passed (0 when not armed).
    uint64_t GetRemainingSeconds() const { return m_bArmed ? m_timer.GetRemainingSeconds() : 0; }
    // The frame step: when armed and the time has passed, disarms and tells the listeners.
    void Update();

private:
    QpcTimer m_timer;
    bool m_bArmed = false;
};
