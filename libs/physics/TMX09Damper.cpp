// The smoothly saturating damper.
#include "libs/physics/TMX09Damper.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

namespace {

// Rises from 0 to 1 over [0, 3] and stays at 1.
double Saturation(double s)
{
    // Past 3 the parabola would turn down again, back to 0 at s = 6, so the cap has to come first.
    if (s >= 3.0) return 1.0;
    // At s = 1.5 this gives (2/3 - 1/6) * 1.5 = 0.75.
    return (double(2.0f / 3.0f) - s * double(1.0f / 9.0f)) * s;
}

} // namespace

ZUN_METADATA_DEFINE(TMX09DamperProperties, "Physics::TMX09Damper::Properties")
{
    using P = TMX09DamperProperties;
    c.Parent<Damper::Properties>().StructId(P::kClassId);
    c.Member("fCompressionSlope", &P::fCompressionSlope);
    c.Member("fReboundSlope", &P::fReboundSlope);
    c.Member("bIsFrontWheel", &P::bIsFrontWheel);
    c.Member("fWheelUpDamperCoeff", &P::fWheelUpDamperCoeff);
}

float TMX09Damper::ComputeForce(float speed) const
{
    const Properties& p = m_oProperties;
    if (speed > 0.0f) return float(p.fCompressionMaxForce * Saturation(float(double(speed) * p.fCompressionSlope)));
    // The negated speed keeps the argument of Saturation positive, and the leading minus gives the
    // force the sign of the speed.
    if (speed < 0.0f) return float(-p.fReboundMaxForce * Saturation(float(-double(speed) * p.fReboundSlope)));
    // Zero speed ends here, and so does NaN, which fails both comparisons.
    return 0.0f;
}

} // namespace Physics
