// The speed read-out of the HUD: a whole number and the unit it is in (0 km/h, 1 mph).
#pragma once
#include <cstdint>

#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Speed : public Widget {
public:
    using Widget::Widget;
    void SetUnits(int32_t units) { m_iUnits = units; }
    void SetSpeed(int32_t speed)
    {
        m_iSpeed = speed;
        ++m_uiChanges;
    }
    int32_t GetUnits() const { return m_iUnits; }
    int32_t GetSpeed() const { return m_iSpeed; }
    // How many values it was given: the read-out is rebuilt once per value.
    uint32_t GetChangeCount() const { return m_uiChanges; }

private:
    int32_t m_iUnits = 0;
    int32_t m_iSpeed = 0;
    uint32_t m_uiChanges = 0;
};

} // namespace Widgets::Racing
