#include "libs/widget/ScrollBar.h"

#include <cmath>

#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Rect.h"

ScrollBar::ScrollBar() = default;

void ScrollBar::SetNames(const char* up, const char* down, const char* start, const char* end, const char* thumb)
{
    m_oUp.SetName(up);
    m_oDown.SetName(down);
    m_oStart.SetName(start);
    m_oEnd.SetName(end);
    m_oThumb.SetName(thumb);
}

float ScrollBar::AxisPosition(const Widgets::Widget& widget) const
{
    float x = 0.0f, y = 0.0f;
    widget.GetPosition(&x, &y);
    return GetOrientation() ? x : y;
}

float ScrollBar::AxisExtent(const Widgets::Widget& widget) const
{
    CXR_ZRect bounds;
    widget.GetLocalBounds(&bounds);
    return GetOrientation() ? bounds.Width() : bounds.Height();
}

bool ScrollBar::HandleObjectEvent(CXR_ZPlacedObj* object)
{
    if (m_oDown.Attach(object) || m_oUp.Attach(object)) return true;
    if (m_oStart.Attach(object)) {
        m_fTrackStart = AxisPosition(m_oStart);
    } else if (m_oEnd.Attach(object)) {
        m_fTrackEnd = AxisPosition(m_oEnd);
    } else if (m_oThumb.Attach(object)) {
        m_fThumbLength = AxisExtent(m_oThumb);
    } else {
        return CXR_ZPlugin::OnObjectEvent(object);
    }
    if (IsLaidOut()) Update();
    return true;
}

void ScrollBar::SetOrientation(int32_t orientation)
{
    AbstractScrollable::SetOrientation(orientation);
    if (!IsLaidOut()) return;
    m_fTrackStart = AxisPosition(m_oStart);
    m_fTrackEnd = AxisPosition(m_oEnd);
    Update();
}

bool ScrollBar::IsLaidOut() const
{
    return m_oStart.IsBound() && m_oEnd.IsBound() && m_oThumb.IsBound();
}

void ScrollBar::Show()
{
    GetBinding().SetVisible(true);
    GetBinding().SetEnabled(true);
}

void ScrollBar::Hide()
{
    GetBinding().SetVisible(false);
    GetBinding().SetEnabled(false);
}

float ScrollBar::ThumbPosition(float trackStart, float trackEnd, float thumbLength, int32_t minimum, int32_t maximum,
                               int32_t current, bool reversed)
{
    if (maximum <= minimum) return 0.0f;
    const int64_t value = reversed ? int64_t(minimum) + maximum - current : current;
    const float room = std::fabs(trackEnd - trackStart) - thumbLength;
    return room * float(value - minimum) / float(int64_t(maximum) - minimum);
}

void ScrollBar::Update()
{
    if (!HasRange()) {
        m_oThumb.SetVisible(false);
        m_oThumb.SetEnabled(false);
        m_oUp.DeactivateButton();
        m_oDown.DeactivateButton();
        if (GetVisibilityMode() == kShowWithRange) Hide();
        return;
    }
    if (GetVisibilityMode() == kShowWithRange) Show();
    else if (GetVisibilityMode() == kAlwaysHidden) Hide();
    if (m_bButtonsAlwaysActive && IsLaidOut()) {
        m_oUp.Activate();
        m_oDown.Activate();
    } else {
        if (CanDecrease()) m_oUp.Activate();
        else m_oUp.DeactivateButton();
        if (CanIncrease()) m_oDown.Activate();
        else m_oDown.DeactivateButton();
    }
    const bool laidOut = IsLaidOut();
    m_oThumb.SetVisible(laidOut);
    m_oThumb.SetEnabled(laidOut);
    if (!laidOut) return;
    m_fThumbPosition =
        ThumbPosition(m_fTrackStart, m_fTrackEnd, m_fThumbLength, GetMinimum(), GetMaximum(), GetCurrent(), m_bReversed);
    if (GetOrientation()) m_oThumb.SetPosition(&m_fThumbPosition, nullptr);
    else m_oThumb.SetPosition(nullptr, &m_fThumbPosition);
}
