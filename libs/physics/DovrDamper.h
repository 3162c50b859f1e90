// The exponentially saturating damper ("DOVR"): the force approaches its limit as the
// speed grows, at a rate set by the slope of each direction.
#pragma once
#include "libs/physics/Damper.h"
#include "platform/engine/Hash.h"

namespace Physics {

class DovrDamper;

// Reached as DovrDamper::Properties.
struct DovrDamperProperties : DamperPropertiesOf<DovrDamperProperties, DovrDamper> {
    static constexpr uint64_t kClassId = ZUN::Hash64("DOVR");

    float fCompressionSlope = 0.0f; // 1/(m/s)
    float fReboundSlope = 0.0f;
    ZUN_METADATA_DECLARE(DovrDamperProperties);
};

class DovrDamper : public DamperOf<DovrDamperProperties> {
public:
    float ComputeForce(float speed) const override;
};

} // namespace Physics
