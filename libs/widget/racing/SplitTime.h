// The split-time read-out of the gap widget: a label text, a display mode and up to three
// gap values (999999 for none), shown through a format text as a time or a signed time.
#pragma once
#include <cstdint>
#include <string>

#include "libs/text/TextEntry.h"
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class SplitTime : public Widget {
public:
    static constexpr float kNoValue = 999999.0f;

    using Widget::Widget;
    void SetLabelText(const TextLib::TextEntry& text) { m_oLabel.Assign(text); }
    void ResetLabelText() { m_oLabel = TextLib::TextEntry(); }
    void SetMode(int32_t mode) { m_iMode = mode; }
    void ResetGaps()
    {
        for (float& g : m_afGaps) g = kNoValue;
        m_bFlag = false;
    }
    void ShowTime(const char* format, float seconds, bool isSigned)
    {
        m_sFormat = format;
        m_afGaps[0] = seconds;
        m_bSigned = isSigned;
    }
    const TextLib::TextEntry& GetLabelText() const { return m_oLabel; }
    int32_t GetMode() const { return m_iMode; }
    float GetGap(int i) const { return m_afGaps[i]; }
    bool GetFlag() const { return m_bFlag; }
    void SetFlag(bool on) { m_bFlag = on; }
    const std::string& GetFormat() const { return m_sFormat; }
    bool IsSigned() const { return m_bSigned; }

private:
    TextLib::TextEntry m_oLabel;
    int32_t m_iMode = 0;
    float m_afGaps[3] = {kNoValue, kNoValue, kNoValue};
    bool m_bFlag = false;
    std::string m_sFormat;
    bool m_bSigned = false;
};

} // namespace Widgets::Racing
