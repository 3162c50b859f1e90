/*
 * Splits the input into three bands; the middle one is entered only when high exceeds low,
 * avoiding division by zero.
 */
#include "libs/genericlib/InputFilteringFunction.h"

namespace ZUN {

float InputFilteringFunction::Evaluate(float x)
{
    if (x < m_fLow) return m_fValueBelow;
    if (x < m_fHigh) {
        const float t = (x - m_fLow) / (m_fHigh - m_fLow);
        return m_pInner ? m_pInner->Evaluate(t) : t;
    }
    return m_fValueAbove;
}

} // namespace ZUN
