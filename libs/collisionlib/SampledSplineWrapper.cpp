// The track spline as a distance-parametrised curve for the race cameras.
#include "libs/collisionlib/SampledSplineWrapper.h"

namespace curvelib {

void SampledSplineWrapper::SetSpline(const CXR_SampledSpline* spline)
{
    m_poSpline = spline;
    m_bLooped = spline && spline->IsClosed();
}

float SampledSplineWrapper::GetParameter(const ZUN::GVector3& point) const
{
    if (!m_poSpline) return 0.0f;
    const CXR_SplineInfo* best = nullptr;
    float bestDistance = 999999.0f;
    for (int i = 0; i < m_poSpline->GetSampleCount(); ++i) {
        const CXR_SplineInfo& s = m_poSpline->GetSample(i);
        const float d = (s.m_vPosition - point).LengthSq();
        if (d < bestDistance) {
            bestDistance = d;
            best = &s;
        }
    }
    return best ? m_poSpline->GetLength() - best->m_fDistanceToEnd : 0.0f;
}

float SampledSplineWrapper::GetLength() const { return m_poSpline ? m_poSpline->GetLength() : 0.0f; }

} // namespace curvelib
