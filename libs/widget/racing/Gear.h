// The gear read-out of the HUD: a label drawn from cached glyphs of the digits, "N" and (when
// the gauge shows reverse) "R". Its controller keeps the shown gear here and writes the text:
// "R" below neutral, "N" at neutral, the gear number above.
#pragma once
#include <cstdint>

#include "libs/widget/Label.h"

namespace Widgets::Racing {

class Gear : public Label {
public:
    // Nothing shown yet.
    static constexpr int32_t kNoGear = -10;
    static constexpr const char16_t* kWithReverse = u"0123456789NR";
    static constexpr const char16_t* kWithoutReverse = u"0123456789N";

    explicit Gear(bool reverse = true);
    explicit Gear(const char* name, bool reverse = true);

    // The text is written only when the gear changes; "R" and "N" fire "EVENT_TEXT_CHANGED".
    void SetGear(int32_t gear);
    int32_t GetGear() const { return m_iGear; }
    // The characters the read-out can draw.
    const char16_t* GetCharacterSet() const { return m_bReverse ? kWithReverse : kWithoutReverse; }
    // The text last written, as plain characters.
    const char* GetGearText() const { return m_szText; }
    uint32_t GetChangeCount() const { return m_uiChanges; }

private:
    bool m_bReverse;
    int32_t m_iGear = kNoGear;
    char m_szText[16] = {};
    uint32_t m_uiChanges = 0;
};

} // namespace Widgets::Racing
