// The two-band linear damper ("DOUBLE_SPEED"): a slow and a fast force rate in each
// direction, the whole speed taken at the rate of its band.
#pragma once
#include "libs/physics/Damper.h"
#include "platform/engine/Hash.h"

namespace Physics {

class DoubleSpeedDamper;

// Reached as DoubleSpeedDamper::Properties.
struct DoubleSpeedDamperProperties : DamperPropertiesOf<DoubleSpeedDamperProperties, DoubleSpeedDamper> {
    static constexpr uint64_t kClassId = ZUN::Hash64("DOUBLE_SPEED");

    float fSpeedThreshold = 0.1f; // m/s between the slow and the fast band
    float fSlowCompressionForceRate = 0.0f; // N per m/s
    float fFastCompressionForceRate = 0.0f;
    float fSlowExtensionForceRate = 0.0f;
    float fFastExtensionForceRate = 0.0f;
    float fMaxSpeed = 1000.0f; // the speed is clamped to this first
    ZUN_METADATA_DECLARE(DoubleSpeedDamperProperties);
};

class DoubleSpeedDamper : public DamperOf<DoubleSpeedDamperProperties> {
public:
    // The force jumps at the threshold when the two rates of a direction differ.
    float ComputeForce(float speed) const override;
};

} // namespace Physics
