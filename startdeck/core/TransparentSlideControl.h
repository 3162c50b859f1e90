// A trackbar drawn from bitmaps: a channel and a thumb whose look follows focus and enabling.
#pragma once

namespace Startdeck {

class CTransparentSlideControl {
public:
    enum class Pair { Normal, Focused, Disabled };

    // Resource ids, 0 for none.
    void SetThumbBitmaps(int normal, int normalMask, int focused, int focusedMask, int disabled, int disabledMask);
    void OnEnable(bool enabled);
    void OnFocus(bool focused);
    Pair CurrentPair() const { return m_pair; }
    // The bitmap the thumb shows now; 0 for the drawn default thumb.
    int ThumbBitmap() const;
    // Its mask, 0 for none.
    int ThumbMask() const;

    // The thumb's left edge: 9 pixels in from either end of a control W wide, the position
    // spread over what lies between.
    static int ThumbX(int position, int rangeMin, int rangeMax, int controlWidth, int thumbWidth);
    static int ThumbY(int controlHeight, int thumbHeight);

private:
    int m_ids[3] = {0, 0, 0};
    int m_masks[3] = {0, 0, 0};
    bool m_bHasFocused = false;
    bool m_bHasDisabled = false;
    Pair m_pair = Pair::Normal;
};

} // namespace Startdeck
