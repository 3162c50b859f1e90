// The split-time read-out of the gap widget: a label text, a display mode and up to three
// gap values (999999 for none), shown through a format text as a time or a signed time.
#pragma once
#include <cstdint>
#include <string_view>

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
    // The format is a text id's name, kept as given (the callers pass literals).
    void ShowTime(const char* format, float seconds, bool isSigned)
    {
        m_szFormat = format ? format : "";
        m_afGaps[0] = seconds;
        m_bSigned = isSigned;
    }
    const TextLib::TextEntry& GetLabelText() const { return m_oLabel; }
    int32_t GetMode() const { return m_iMode; }
    float GetGap(int i) const { return m_afGaps[i]; }
    bool GetFlag() const { return m_bFlag; }
    void SetFlag(bool on) { m_bFlag = on; }
    std::string_view GetFormat() const { return m_szFormat; }
    bool IsSigned() const { return m_bSigned; }

private:
    TextLib::TextEntry m_oLabel;
    int32_t m_iMode = 0;
    float m_afGaps[3] = {kNoValue, kNoValue, kNoValue};
    bool m_bFlag = false;
    const char* m_szFormat = "";
    bool m_bSigned = false;
};

} // namespace Widgets::Racing
