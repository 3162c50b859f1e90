// The gear read-out of the HUD: "R" below 0, "N" at 0, the gear number above; the text is
// rebuilt only when the value changes.
#pragma once
#include <cstdint>
#include <string>

#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Gear : public Widget {
public:
    static constexpr int32_t kNoGear = -1000;
    using Widget::Widget;
    void SetGear(int32_t gear)
    {
        if (gear == m_iGear) return;
        m_iGear = gear;
        if (gear < 0 || gear == 0) {
            m_sText = gear < 0 ? "R" : "N";
            FireEvent("EVENT_TEXT_CHANGED");
        } else {
            m_sText = std::to_string(gear);
        }
        ++m_uiChanges;
    }
    int32_t GetGear() const { return m_iGear; }
    const std::string& GetText() const { return m_sText; }
    uint32_t GetChangeCount() const { return m_uiChanges; }

private:
    int32_t m_iGear = kNoGear;
    std::string m_sText;
    uint32_t m_uiChanges = 0;
};

} // namespace Widgets::Racing
