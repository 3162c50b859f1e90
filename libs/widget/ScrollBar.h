// A scroll bar beside a table: two arrow buttons, two markers giving the track's ends and a
// thumb placed along the track for the current value.
#pragma once
#include <cstdint>

#include "libs/plixplayer/Plugin.h"
#include "libs/widget/AbstractScrollable.h"
#include "libs/widget/Button.h"
#include "libs/widget/Image.h"
#include "libs/widget/Widget.h"

class ScrollBar : public CXR_ZPlugin, public AbstractScrollable {
public:
    // The thumb's length until its movie object is bound.
    static constexpr float kDefaultThumbLength = 50.0f;

    ScrollBar();

    void SetNames(const char* up, const char* down, const char* start, const char* end, const char* thumb);
    void SetReversed(bool reversed) { m_bReversed = reversed; }
    // The track ends and the thumb measured from their movie objects; the bar updates once
    // it is laid out (both markers and the thumb bound).
    bool OnObjectEvent(CXR_ZPlacedObj* object) override { return HandleObjectEvent(object); }
    bool HandleObjectEvent(CXR_ZPlacedObj* object);
    void SetOrientation(int32_t orientation) override;
    bool IsLaidOut() const;
    // The bar's own movie object, shown and enabled together.
    void Show();
    void Hide();
    bool PressUp() { return m_oUp.Press(true); }
    bool PressDown() { return m_oDown.Press(true); }
    void Update() override;

    // Where the thumb starts along a track from start to end for the value (reversed: the
    // value mirrored in the range); 0 without a range.
    static float ThumbPosition(float trackStart, float trackEnd, float thumbLength, int32_t minimum, int32_t maximum,
                               int32_t current, bool reversed);

    float GetThumbPosition() const { return m_fThumbPosition; }
    float GetThumbLength() const { return m_fThumbLength; }
    Widgets::Button& GetUpButton() { return m_oUp; }
    Widgets::Button& GetDownButton() { return m_oDown; }
    Widgets::Image& GetThumb() { return m_oThumb; }

private:
    float AxisPosition(const Widgets::Widget& widget) const;
    float AxisExtent(const Widgets::Widget& widget) const;

    Widgets::Button m_oUp{"btn_up"};
    Widgets::Button m_oDown{"btn_down"};
    Widgets::Widget m_oStart{"mov_scroll_start"};
    Widgets::Widget m_oEnd{"mov_scroll_end"};
    Widgets::Image m_oThumb{"img_scroller"};
    float m_fTrackStart = 0.0f;
    float m_fTrackEnd = 0.0f;
    float m_fThumbLength = kDefaultThumbLength;
    float m_fThumbPosition = 0.0f;
    bool m_bButtonsAlwaysActive = true;
    bool m_bReversed = false;
};
