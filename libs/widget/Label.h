// A text of a page: a widget over a movie's text object, showing a text entry (a text of the
// dictionaries by id, or a literal one) with its alignment, scaling and scrolling settings.
#pragma once
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class Label : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kLabelTypeDescriptor;

    // Scroll modes: none, horizontal forward and backward, vertical forward and backward.
    enum ScrollMode : int32_t { kScrollNone = 0, kScrollLeft = 1, kScrollRight = 2, kScrollUp = 3, kScrollDown = 4 };
    // Alignments the descriptors name.
    enum Alignment : int32_t { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

    explicit Label(const char* name);
    Label();
    // A label whose text is the dictionary text of that id name and row.
    Label(const char* name, const char* textIdName, uint16_t textIndex);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "Text" besides the widget's.
    void RegisterDataProperties() override;

    // Stored; fires "EVENT_TEXT_CHANGED".
    void SetText(const TextLib::TextEntry& text);
    void SetTextById(const char* textIdName, uint16_t index);
    const TextLib::TextEntry& GetText() const { return m_oText; }

    void SetTextScaleIfTooBig(const ZUN::GVector2& scale) { m_vTextScale = scale; }
    void SetAutomaticScaleIfTooBig(bool on) { m_bAutomaticScale = on; }
    // "Left", "Center", "Right" in any case; other texts change nothing.
    void SetTextAlignment(const ZUN::TString& text);
    // Positive: forward at that speed; negative: backward at its magnitude; zero: still.
    void SetScrollingSpeed(float speed);
    // Moves the forward and backward modes between the horizontal and vertical pairs.
    void SetVerticalScroll(bool vertical);
    void SetTimeBeforeScrolling(float seconds) { m_fTimeBeforeScrolling = seconds; }
    void SetTextOffset(const ZUN::GVector2& offset) { m_vTextOffset = offset; }
    void SetForceScrolling(bool on) { m_bForceScrolling = on; }

    const ZUN::GVector2& GetTextScaleIfTooBig() const { return m_vTextScale; }
    bool GetAutomaticScaleIfTooBig() const { return m_bAutomaticScale; }
    int32_t GetAlignment() const { return m_iAlignment; }
    float GetScrollingSpeed() const { return m_fScrollSpeed; }
    int32_t GetScrollMode() const { return m_iScrollMode; }
    bool IsVerticalScroll() const { return m_bVertical; }
    float GetTimeBeforeScrolling() const { return m_fTimeBeforeScrolling; }
    const ZUN::GVector2& GetTextOffset() const { return m_vTextOffset; }
    bool GetForceScrolling() const { return m_bForceScrolling; }

private:
    bool OnTextData(DataView::IModel* model);

    TextLib::TextEntry m_oText;
    ZUN::GVector2 m_vTextScale{};
    bool m_bAutomaticScale = false;
    int32_t m_iAlignment = kAlignLeft;
    float m_fScrollSpeed = 0.0f;
    int32_t m_iScrollMode = kScrollNone;
    bool m_bVertical = false;
    float m_fTimeBeforeScrolling = 0.0f;
    ZUN::GVector2 m_vTextOffset{};
    bool m_bForceScrolling = false;
};

} // namespace Widgets
