// The input handler of cars: the shared handling, reverse through the brake pedal when the
// gearbox shifts automatically, and the steering input turned into a wheel angle.
#pragma once
#include "libs/physics/InputHandler.h"
#include "platform/engine/Hash.h"

namespace Physics {

class CarInputHandler;

// Reached as CarInputHandler::Properties; the constructor gives the car defaults.
struct CarInputHandlerProperties
    : VehicleElementPropertiesOf<CarInputHandlerProperties, CarInputHandler, InputHandler::Properties> {
    static constexpr uint64_t kClassId = ZUN::Hash64("CarInputHandler::Properties");

    CarInputHandlerProperties();
    float Dummy = 0.0f; // copied, never read
    ZUN_METADATA_DECLARE(CarInputHandlerProperties);
};

class CarInputHandler : public InputHandler {
public:
    using Properties = CarInputHandlerProperties;

    uint64_t GetClassId() const override;
    void Reset() override;

    float ReverseTimer = 0.0f; // braking in neutral before reverse is asked for, s
    ZUN_METADATA_DECLARE(CarInputHandler);

protected:
    void UpdateReverse(float dt) override;
    void UpdateSteering(float dt) override;
};

} // namespace Physics
