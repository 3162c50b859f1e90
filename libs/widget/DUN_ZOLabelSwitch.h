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
    // With a name the label shows the dictionary text of that name with the current value as
    // its index, before any item texts (the name stays the caller's; null: none).
    void SetTextIdName(const char* name) { m_pTextIdName = name; }
    // Active: left and right step whenever the switch is enabled; inactive: only while the
    // page's focused object is in its focused state.
    void SetActive(bool active) { m_bActive = active; }
    bool IsActive() const { return m_bActive; }
    // Set by a step that changed the value; the owner clears it once it has read it.
    bool IsChanged() const { return m_bChanged; }
    void ClearChanged() { m_bChanged = false; }
    // Seconds since the last left or right the switch took.
    float GetElapsedTime() const { return m_fElapsed; }
    void Update(float dt) override { m_fElapsed += dt; }

    // One step up (down); past an end to the other end with wrap, else it stays. The text
    // and arrows refresh only when the value changed.
    virtual void Increase();
    virtual void Decrease();
    virtual void RefreshText();
    // With wrap both arrows show whenever there is a choice; else each while its way is open.
    virtual void RefreshArrows();

    bool PressNextArrow();
    bool PressPrevArrow();

    // The arrows (then kept out of pad navigation) and the label, else the plug-in's; a
    // switch chained below another plug-in takes only objects inside that one's object.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // Left and right press the arrow and step, each only when the press took, and start the
    // elapsed time again; nothing while disabled, or while inactive without the page's focus
    // in its focused state.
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
    bool TakesInput() const;

    bool m_bActive = false;
    const char* m_pTextIdName = nullptr;
    const TextLib::TextEntry* m_pItems = nullptr;
    int32_t m_iMinimum = 0;
    int32_t m_iMaximum = 0;
    int32_t m_iCurrent = 0;
    int32_t m_iStep = 0;
    bool m_bWrap = false;
    bool m_bChanged = false;
    float m_fElapsed = 0.0f;
};
