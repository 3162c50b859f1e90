// Couples the two suspensions of an axle: the more compressed one carries more load, the
// other less, in proportion to the difference of their compressions.
#pragma once
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "libs/physics/VehicleElement.h"
#include "platform/engine/Hash.h"

namespace Physics {

class AntiRollBar;

// Reached as AntiRollBar::Properties.
struct AntiRollBarProperties : VehicleElementPropertiesOf<AntiRollBarProperties, AntiRollBar> {
    static constexpr uint64_t kClassId = ZUN::Hash64("AntiRollBar::Properties");

    // The data files always give it; 0 couples nothing.
    float Stiffness = 0.0f; // N per metre of compression difference
    ZUN::CGrowableArray<uint32_t> Wheels; // the first two are the coupled pair
    ZUN_METADATA_DECLARE(AntiRollBarProperties);
};

class AntiRollBar : public VehicleElement {
public:
    using Properties = AntiRollBarProperties;

    uint64_t GetClassId() const override;
    void Init(Vehicle& vehicle, const VehicleElement::Properties& properties) override;
    // The suspensions' chassis forces of the step are already computed: the coupling acts
    // through the loads they integrate.
    void UpdateForces() override;

    // Empty unless "Wheels" names two wheels the vehicle has.
    static const char* CheckWheels(const Properties& properties, int wheelCount);

    Properties Properties1;
    ZUN_METADATA_DECLARE(AntiRollBar);
};

} // namespace Physics
