// The controller options page's value switch: an integer between a minimum and a maximum,
// shown as an item text or as the number, stepped by two arrows and by left and right.
#pragma once
#include <cstdint>

#include "libs/widget/Widget.h"
#include "libs/plixplayer/Plugin.h"
#include "libs/widget/Label.h"

namespace TextLib {
class TextEntry;
}

class CDUN_ZOLabelSwitch : public CXR_ZPlugin {
public:
    CDUN_ZOLabelSwitch();

    // Names the next arrow, the previous arrow and the value label.
    void SetNames(const char* nextName, const char* previousName, const char* labelName);
    // Items 0 to count - 1 by 1 (the texts stay the caller's; null shows numbers).
    void SetItems(const TextLib::TextEntry* items, int32_t count, int32_t current, bool wrap);

    // One step up (down); past an end to the other end with wrap, else it stays. The text
    // and arrows refresh only when the value changed.
    virtual void Increase();
    virtual void Decrease();
    virtual void RefreshText();
    // With wrap both arrows show whenever there is a choice; else each while its way is open.
    virtual void RefreshArrows();

    bool PressNextArrow();
    bool PressPrevArrow();

    // The arrows (then kept out of pad navigation) and the label, else the plug-in's.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // Left and right press the arrow and step, each only when the press took.
    bool OnInputPress(const SInputMessage& message) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;

    int32_t GetCurrent() const { return m_iCurrent; }
    int32_t GetMinimum() const { return m_iMinimum; }
    int32_t GetMaximum() const { return m_iMaximum; }
    Widgets::Widget& GetPrevArrow() { return m_oPrevArrow; }
    Widgets::Widget& GetNextArrow() { return m_oNextArrow; }
    Widgets::Label& GetLabel() { return m_oLabel; }

private:
    Widgets::Widget m_oPrevArrow;
    Widgets::Widget m_oNextArrow;
    Widgets::Label m_oLabel;
    const TextLib::TextEntry* m_pItems = nullptr;
    int32_t m_iMinimum = 0;
    int32_t m_iMaximum = 0;
    int32_t m_iCurrent = 0;
    int32_t m_iStep = 0;
    bool m_bWrap = false;
};
