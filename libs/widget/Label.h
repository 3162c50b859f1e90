// A text label on a movie's edit-text object: the program's text shown in the loaded
// language, its alignment and fit, and marquee scrolling of texts longer than their box.
// Scrolling loops: the text leaves its box, stands still for one step, then restarts on the
// far side; observers hear "left" (event 1) and "restart" (event 0) with the direction
// (+1 towards negative coordinates, -1 towards positive ones).
#pragma once
#include <cstdint>

#include "libs/genericlib/IObject.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

class CXR_ZEditText;

namespace Widgets {

class Label : public Widget, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLabelTypeDescriptor;
    // Scroll modes: none, towards negative x, positive x, negative y, positive y.
    enum : int32_t { kScrollNone = 0, kScrollLeft = 1, kScrollRight = 2, kScrollUp = 3, kScrollDown = 4 };
    // The text mode that leaves the object's own.
    static constexpr int32_t kKeepTextMode = 4;
    // Scroll notifications.
    enum : int32_t { kEventRestarted = 0, kEventLeft = 1 };

    Label();
    explicit Label(const char* name);
    // The text is the dictionary text of that name and index.
    Label(const char* name, const char* textName, uint16_t index);
    ~Label() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    void Update(float dt) override;
    uint8_t NeedsUpdate() override { return 1; }
    void OnAttached() override;
    // The laid-out text's rectangle; zero unbound.
    void GetBounds(CXR_ZRect* out) const override;
    // The widget's five, then "Text".
    void RegisterDataProperties() override;

    // Takes the entry's text, refreshes, puts the text back at its offset and fires
    // "EVENT_TEXT_CHANGED".
    void SetText(const TextLib::TextEntry& text);
    void SetTextById(const char* name, uint16_t index);
    // A placeholder as a literal; no event, the position stays.
    void SetTextParameter(const char16_t* name, const char16_t* value);
    void SetParamValue(const char16_t* name, const TextLib::TextEntryParam& value);
    void SetParamEntry(const char16_t* name, const TextLib::TextEntry& value);
    void SetParamFromName(const char16_t* name, const char* textName, uint16_t index);
    // Whether the resolved text holds the placeholder; false unbound.
    bool HasParam(const char16_t* name) const;
    // The zero text id, index 0.
    void ClearText();
    void RefreshText();
    void ResetTextPosition();
    void SetTextOffset(float x, float y);
    // 0 left, 1 centre, 2 right.
    void SetTextAlignment(int32_t alignment);
    // The descriptor's word ("Left", "Center", "Right", any case); another word changes
    // nothing and answers false.
    bool SetTextAlignmentByName(const char* word);
    void SetTextScaleIfTooBig(float x, float y);
    // The descriptor forms of the two-value setters.
    void SetTextScaleIfTooBigVector(const ZUN::GVector2& scale) { SetTextScaleIfTooBig(scale.x, scale.y); }
    void SetTextOffsetVector(const ZUN::GVector2& offset) { SetTextOffset(offset.x, offset.y); }
    void SetAutomaticScaleIfTooBig(bool on);
    void SetNoLayout(bool on);
    // Positive: towards negative coordinates at that speed; negative: the other way; 0 stops.
    void SetScrollingSpeed(float speed);
    void SetVerticalScroll(bool vertical);
    void SetTimeBeforeScrolling(float seconds) { m_fTimeBeforeScrolling = seconds; }
    void SetForceScrolling(bool on) { m_bForceScrolling = on; }
    // Mode 1 makes the object's font prepare the glyphs of the character set (kept by the
    // caller); kKeepTextMode leaves the object's mode.
    void SetTextMode(int32_t mode, const char16_t* characterSet = nullptr);
    void SetAdoptMovieText(bool on) { m_bAdoptMovieText = on; }

    // "Left", "Center", "Right" in any letter case: 0, 1, 2; -1 for another word.
    static int32_t ParseAlignment(const char* word);

    TextLib::TextEntry& GetText() { return m_oText; }
    const TextLib::TextEntry& GetText() const { return m_oText; }
    int32_t GetScrollMode() const { return m_iScrollMode; }
    float GetScrollingSpeed() const { return m_fScrollSpeed; }
    bool IsVerticalScroll() const { return m_bVertical; }
    int32_t GetTextAlignment() const { return m_iAlignment; }
    float GetScrollTimer() const { return m_fScrollTimer; }
    bool IsScrolledOut() const { return m_bScrolledOut; }
    const ZUN::GMatrix& GetTextTransform() const { return m_oTextTransform; }
    int32_t GetTextMode() const { return m_iTextMode; }
    const ZUN::GVector2& GetTextScaleIfTooBig() const { return m_vScaleIfTooBig; }
    bool GetAutomaticScaleIfTooBig() const { return m_bAutomaticScale; }
    float GetTimeBeforeScrolling() const { return m_fTimeBeforeScrolling; }
    const ZUN::GVector2& GetTextOffset() const { return m_vTextOffset; }
    bool GetForceScrolling() const { return m_bForceScrolling; }

protected:
    void Unregister(CXR_ZPlacedObj* object) override;
    CXR_ZEditText* GetField() const;
    // One scroll step (a distance, not a speed per second).
    void ScrollStep();

private:
    void InitDefaults();
    void InstallTextTransform();
    void Scrolled(int32_t event, int32_t direction) { Notify(event, uintptr_t(intptr_t(direction))); }
    bool OnTextData(DataView::IModel* model);

    TextLib::TextEntry m_oText;
    int32_t m_iTextMode = kKeepTextMode;
    const char16_t* m_pCharacterSet = nullptr;
    bool m_bAdoptMovieText = false;
    ZUN::GVector2 m_vScaleIfTooBig{1.0f, 1.0f};
    bool m_bAutomaticScale = false;
    bool m_bNoLayout = false;
    float m_fScrollSpeed = 2.0f;
    int32_t m_iScrollMode = kScrollNone;
    bool m_bVertical = false;
    ZUN::GMatrix m_oTextTransform;
    int32_t m_iAlignment = 0;
    bool m_bAlignmentSet = false;
    bool m_bForceScrolling = false;
    ZUN::GVector2 m_vTextOffset{0.0f, 0.0f};
    float m_fScrollTimer = 0.0f;
    float m_fTimeBeforeScrolling = 3.0f;
    bool m_bScrolledOut = false;
};

} // namespace Widgets
