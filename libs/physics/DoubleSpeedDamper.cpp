// The two-band linear damper.
#include "libs/physics/DoubleSpeedDamper.h"

#include "libs/genericlib/MetadataRegistration.h"

namespace Physics {

// Registers the damper's settings and turns a speed into a force, positive for compression and
// negative for extension. The speed is clamped first, then multiplied by the rate of its band, and
// the force is clamped last.
ZUN_METADATA_DEFINE(DoubleSpeedDamperProperties, "Physics::DoubleSpeedDamper::Properties")
{
    using P = DoubleSpeedDamperProperties;
    c.Parent<Damper::Properties>().StructId(P::kClassId);
    c.Member("fSpeedThreshold", &P::fSpeedThreshold);
    c.Member("fSlowCompressionForceRate", &P::fSlowCompressionForceRate);
    c.Member("fFastCompressionForceRate", &P::fFastCompressionForceRate);
    c.Member("fSlowExtensionForceRate", &P::fSlowExtensionForceRate);
    c.Member("fFastExtensionForceRate", &P::fFastExtensionForceRate);
    c.Member("fMaxSpeed", &P::fMaxSpeed);
}

float DoubleSpeedDamper::ComputeForce(float speed) const
{
    const Properties& p = m_oProperties;
    double v = speed;
    if (v > p.fMaxSpeed) v = p.fMaxSpeed;
    else if (v < -p.fMaxSpeed) v = -double(p.fMaxSpeed);
    v = float(v);
    double force;
    // A speed exactly at the threshold is still slow. With threshold 0.1 and a fast compression
    // rate of 2000, 0.5 m/s gives 1000.
    if (v > 0.0) force = v * (v <= p.fSpeedThreshold ? p.fSlowCompressionForceRate : p.fFastCompressionForceRate);
    else force = v * (-v <= p.fSpeedThreshold ? p.fSlowExtensionForceRate : p.fFastExtensionForceRate);
    force = float(force);
    // The limits are magnitudes, hence the minus: -900 with a rebound limit of 800 returns -800.
    if (force < -p.fReboundMaxForce) return -p.fReboundMaxForce;
    if (force > p.fCompressionMaxForce) return p.fCompressionMaxForce;
    return float(force);
}

} // namespace Physics
