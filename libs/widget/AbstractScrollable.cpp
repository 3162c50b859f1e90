/*
 * Keeps the current value inside the range: the setters store first, then clamp, then call the
 * subclass's Update, which therefore sees only valid values.
 */
#include "libs/widget/AbstractScrollable.h"

void AbstractScrollable::Clamp()
{
    // Fixed before the current value is compared: a range of (5, 2) becomes (5, 5), and the
    // current value becomes 5.
    if (m_iMaximum < m_iMinimum) m_iMaximum = m_iMinimum;
    if (m_iCurrent < m_iMinimum) m_iCurrent = m_iMinimum;
    if (m_iCurrent > m_iMaximum) m_iCurrent = m_iMaximum;
}

void AbstractScrollable::SetRange(int32_t minimum, int32_t maximum)
{
    m_iMaximum = maximum;
    m_iMinimum = minimum;
    Clamp();
    Update();
}

void AbstractScrollable::SetCurrent(int32_t current)
{
    if (current == m_iCurrent) return;
    m_iCurrent = current;
    Clamp();
    Update();
}
