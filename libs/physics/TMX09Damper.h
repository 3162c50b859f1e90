// The smoothly saturating damper ("TMX09"): the force rises along a polynomial from 0 to
// its limit, which it reaches with zero slope at three times the inverse slope.
#pragma once
#include "libs/physics/Damper.h"
#include "platform/engine/Hash.h"

namespace Physics {

class Vehicle;
class TMX09Damper;

// Reached as TMX09Damper::Properties.
struct TMX09DamperProperties : DamperPropertiesOf<TMX09DamperProperties, TMX09Damper> {
    static constexpr uint64_t kClassId = ZUN::Hash64("TMX09");

    float fCompressionSlope = 0.0f; // 1/(m/s)
    float fReboundSlope = 0.0f;
    // Set by the race for two-wheeled vehicles; the force law reads neither.
    Vehicle* m_vehicle = nullptr;
    bool bIsFrontWheel = true;
    float fWheelUpDamperCoeff = 0.0f; // read from the data, not used by the law
    ZUN_METADATA_DECLARE(TMX09DamperProperties);
};

class TMX09Damper : public DamperOf<TMX09DamperProperties> {
public:
    float ComputeForce(float speed) const override;
};

} // namespace Physics
