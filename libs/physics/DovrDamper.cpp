// The exponentially saturating damper.
#include "libs/physics/DovrDamper.h"

#include <cmath>

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

ZUN_METADATA_DEFINE(DovrDamper::Properties, "Physics::DovrDamper::Properties")
{
    using P = DovrDamper::Properties;
    c.Parent<Damper::Properties>().StructId(P::kClassId);
    c.Member("fCompressionSlope", &P::fCompressionSlope);
    c.Member("fReboundSlope", &P::fReboundSlope);
}

uint64_t DovrDamper::Properties::GetClassId() const { return kClassId; }
Damper* DovrDamper::Properties::CreateDamper() const { return MemNew<DovrDamper>(); }
Damper::Properties* DovrDamper::Properties::CloneInto(Damper::Properties* into) const
{
    return CloneRecord(*this, into);
}

float DovrDamper::ComputeForce(float speed) const
{
    const Properties& p = m_oProperties;
    if (speed >= 0.0f) return float((1.0 - std::exp(-double(speed) * p.fCompressionSlope)) * p.fCompressionMaxForce);
    return float((1.0 - std::exp(double(speed) * p.fReboundSlope)) * -double(p.fReboundMaxForce));
}

} // namespace Physics
