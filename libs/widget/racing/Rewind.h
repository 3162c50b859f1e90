// The rewind indicator of the HUD: how many rewinds are left (its count display) and, by its
// alpha, whether one can be used now.
#pragma once
#include <cstdint>

#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Rewind : public Widget {
public:
    // The remaining-count element: a number shown in the indicator.
    class Count {
    public:
        void SetNumber(uint32_t n)
        {
            m_uiNumber = n;
            ++m_uiChanges;
        }
        uint32_t GetNumber() const { return m_uiNumber; }
        uint32_t GetChangeCount() const { return m_uiChanges; }

    private:
        uint32_t m_uiNumber = 0;
        uint32_t m_uiChanges = 0;
    };

    using Widget::Widget;
    Count* GetCount() { return &m_oCount; }
    // The alpha multiplier of its object (256 until one was set).
    int32_t GetAlpha() const { return GetColorTransform().mul[3]; }

private:
    Count m_oCount;
};

} // namespace Widgets::Racing
