// The start lights of the HUD: one step per count-down entry, back to the first frame on a
// restart.
#pragma once
#include <cstdint>

#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Semaphore : public Widget {
public:
    using Widget::Widget;
    // The lamps of the count-down's step: the clip's frame after the step's (its first frame
    // holds the dark lights, each later one lights the next lamp). The step is the
    // count-down's own, not a count of the steps seen: a count-down run again (a restart)
    // lights its lamps again from its first step.
    void ShowStep(int32_t step)
    {
        m_iStep = step < 0 ? 0 : step;
        GoToFrame(uint16_t(m_iStep + 1));
    }
    void ResetLights()
    {
        m_iStep = 0;
        RewindAnimation();
    }
    int32_t GetStep() const { return m_iStep; }

private:
    int32_t m_iStep = 0;
};

} // namespace Widgets::Racing
