// The autodrive notice of the HUD: a text with a count-down number parameter.
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Autodrive : public Widget {
public:
    using Widget::Widget;
    void SetText(const TextLib::TextEntry& text) { m_oText.Assign(text); }
    // Whether the notice's text carries a number field.
    bool HasNumber() const { return m_bHasNumber; }
    void SetHasNumber(bool on) { m_bHasNumber = on; }
    void SetNumber(int32_t number) { m_iNumber = number; }
    const TextLib::TextEntry& GetText() const { return m_oText; }
    int32_t GetNumber() const { return m_iNumber; }

private:
    TextLib::TextEntry m_oText;
    bool m_bHasNumber = true;
    int32_t m_iNumber = 0;
};

} // namespace Widgets::Racing
