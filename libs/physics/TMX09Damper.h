// The smoothly saturating damper ("TMX09"): the force rises along a polynomial from 0 to
// its limit, which it reaches with zero slope at three times the inverse slope.
#pragma once
#include "libs/physics/Damper.h"
#include "platform/engine/Hash.h"

namespace Physics {

class Vehicle;

class TMX09Damper : public Damper {
public:
    struct Properties : Damper::Properties {
        static constexpr uint64_t kClassId = ZUN::Hash64("TMX09");

        uint64_t GetClassId() const override;
        Damper* CreateDamper() const override;
        Damper::Properties* CloneInto(Damper::Properties* into) const override;

        float fCompressionSlope = 0.0f; // 1/(m/s)
        float fReboundSlope = 0.0f;
        // Set by the race for two-wheeled vehicles; the force law reads neither.
        Vehicle* m_vehicle = nullptr;
        bool bIsFrontWheel = true;
        float fWheelUpDamperCoeff = 0.0f; // read from the data, not used by the law
        ZUN_METADATA_DECLARE(Properties);
    };

    const Damper::Properties& GetProperties() const override { return m_oProperties; }
    void SetProperties(const Damper::Properties& properties) override { CopyInto(m_oProperties, properties); }
    float ComputeForce(float speed) const override;

private:
    Properties m_oProperties;
};

} // namespace Physics
