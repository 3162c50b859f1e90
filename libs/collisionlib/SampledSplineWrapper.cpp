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
    const CXR_SplineInfo* best = m_poSpline ? m_poSpline->FindNearestSample(point, 999999.0f) : nullptr;
    return best ? m_poSpline->GetLength() - best->m_fDistanceToEnd : 0.0f;
}

float SampledSplineWrapper::GetLength() const { return m_poSpline ? m_poSpline->GetLength() : 0.0f; }

} // namespace curvelib
