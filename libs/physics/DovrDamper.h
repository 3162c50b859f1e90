// The exponentially saturating damper ("DOVR"): the force approaches its limit as the
// speed grows, at a rate set by the slope of each direction.
#pragma once
#include "libs/physics/Damper.h"
#include "platform/engine/Hash.h"

namespace Physics {

class DovrDamper : public Damper {
public:
    struct Properties : Damper::Properties {
        static constexpr uint64_t kClassId = ZUN::Hash64("DOVR");

        uint64_t GetClassId() const override;
        Damper* CreateDamper() const override;
        Damper::Properties* CloneInto(Damper::Properties* into) const override;

        float fCompressionSlope = 0.0f; // 1/(m/s)
        float fReboundSlope = 0.0f;
        ZUN_METADATA_DECLARE(Properties);
    };

    const Damper::Properties& GetProperties() const override { return m_oProperties; }
    void SetProperties(const Damper::Properties& properties) override { CopyInto(m_oProperties, properties); }
    float ComputeForce(float speed) const override;

private:
    Properties m_oProperties;
};

} // namespace Physics
