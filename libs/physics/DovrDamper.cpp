// The exponentially saturating damper.
#include "libs/physics/DovrDamper.h"

#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

// Registers the two slopes and computes a force that starts at zero and levels off towards the
// limit of its direction.
ZUN_METADATA_DEFINE(DovrDamperProperties, "Physics::DovrDamper::Properties")
{
    using P = DovrDamperProperties;
    c.Parent<Damper::Properties>().StructId(P::kClassId);
    c.Member("fCompressionSlope", &P::fCompressionSlope);
    c.Member("fReboundSlope", &P::fReboundSlope);
}

float DovrDamper::ComputeForce(float speed) const
{
    const Properties& p = m_oProperties;
    // Slope 2 at 0.5 m/s gives 1 - exp(-1), about 0.632 of the compression limit.
    if (speed >= 0.0f) return float((1.0 - std::exp(-double(speed) * p.fCompressionSlope)) * p.fCompressionMaxForce);
    return float((1.0 - std::exp(double(speed) * p.fReboundSlope)) * -double(p.fReboundMaxForce));
}

} // namespace Physics
