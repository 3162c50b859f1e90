// A gauge needle of the HUD: turns between a start and an end angle by a ratio (not
// clamped, so an over-revving engine swings past the end mark).
#pragma once
#include "libs/widget/Widget.h"

namespace Widgets::Racing {

class Needle : public Widget {
public:
    using Widget::Widget;
    void SetAngles(float startDegrees, float endDegrees)
    {
        m_fStart = startDegrees;
        m_fEnd = endDegrees;
    }
    void SetRatio(float ratio) { m_fRatio = ratio; }
    float GetStartAngle() const { return m_fStart; }
    float GetEndAngle() const { return m_fEnd; }
    float GetRatio() const { return m_fRatio; }
    float GetAngle() const { return m_fStart + (m_fEnd - m_fStart) * m_fRatio; }

private:
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
    float m_fRatio = 0.0f;
};

} // namespace Widgets::Racing
