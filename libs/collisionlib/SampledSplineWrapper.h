// The track's sampled spline seen as a curve parametrised by distance from the start; the
// race camera manager places cameras along it.
#pragma once
#include "libs/collisionlib/AbstractParametricCurve.h"
#include "libs/collisionlib/SampledSpline.h"
#include "platform/engine/Math.h"

namespace curvelib {

class SampledSplineWrapper : public AbstractParametricCurve<ZUN::GVector3> {
public:
    explicit SampledSplineWrapper(const CXR_SampledSpline* spline = nullptr) { SetSpline(spline); }

    void SetSpline(const CXR_SampledSpline* spline);
    const CXR_SampledSpline* GetSpline() const { return m_poSpline; }
    bool IsLooped() const { return m_bLooped; }

    // Spline length minus the distance to end of the sample nearest the point; 0 when no
    // sample lies within 999999 squared units.
    float GetParameter(const ZUN::GVector3& point) const override;
    float GetLength() const override;

private:
    const CXR_SampledSpline* m_poSpline = nullptr;
    bool m_bLooped = false;
};

} // namespace curvelib
