// The bitmap trackbar's thumb.
#include "startdeck/core/TransparentSlideControl.h"

#include <cmath>

namespace Startdeck {

// Chooses the thumb's bitmap and mask by state and computes where the thumb is drawn. Focus and
// enabling switch one shared state, so the latest effective call decides the look; a state without
// a bitmap of its own is never entered.
void CTransparentSlideControl::SetThumbBitmaps(int normal, int normalMask, int focused, int focusedMask, int disabled,
                                               int disabledMask)
{
    m_ids[0] = normal;
    m_ids[1] = focused;
    m_ids[2] = disabled;
    m_masks[0] = normalMask;
    m_masks[1] = focusedMask;
    m_masks[2] = disabledMask;
    m_bHasFocused = focused != 0;
    m_bHasDisabled = disabled != 0;
    m_pair = Pair::Normal;
}

void CTransparentSlideControl::OnEnable(bool enabled)
{
    if (m_bHasDisabled) m_pair = enabled ? Pair::Normal : Pair::Disabled;
}

void CTransparentSlideControl::OnFocus(bool focused)
{
    if (m_bHasFocused) m_pair = focused ? Pair::Focused : Pair::Normal;
}

int CTransparentSlideControl::ThumbBitmap() const { return m_ids[int(m_pair)]; }
int CTransparentSlideControl::ThumbMask() const { return m_masks[int(m_pair)]; }

int CTransparentSlideControl::ThumbX(int position, int rangeMin, int rangeMax, int controlWidth, int thumbWidth)
{
    // An empty range puts the thumb at the start rather than dividing by zero.
    const double f = rangeMax == rangeMin ? 0.0 : double(position - rangeMin) / double(rangeMax - rangeMin);
    // Width 200, thumb 22, halfway: 0.5 * 160 = 80, so the left edge is 89 and the centre 100.
    return 9 + int(std::trunc(f * double(controlWidth - thumbWidth - 18) + 0.5));
}

int CTransparentSlideControl::ThumbY(int controlHeight, int thumbHeight)
{
    // Floor rounds a thumb taller than the control upwards on screen: -5 / 2 gives -3, not -2.
    return int(std::floor(double(controlHeight - thumbHeight) / 2.0));
}

} // namespace Startdeck
