// The start lights of the HUD: one step per count-down entry, back to the first frame on a
// restart.
#pragma once
#include <cstdint>

#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Semaphore : public Widget {
public:
    using Widget::Widget;
    // One more lamp: the clip's frame after the step's (its first frame holds the dark
    // lights, each later one lights the next lamp).
    void AdvanceLights()
    {
        ++m_iStep;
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
