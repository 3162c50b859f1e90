// The car input handler.
#include "libs/physics/CarInputHandler.h"

#include "libs/genericlib/MetadataRegistration.h"
#include "libs/physics/VehicleElementInl.h"

namespace Physics {

ZUN_METADATA_DEFINE(CarInputHandlerProperties, "Physics::CarInputHandler::Properties")
{
    using P = CarInputHandlerProperties;
    c.Parent<InputHandler::Properties>().StructId(P::kClassId);
    c.Member("Dummy", &P::Dummy);
}

ZUN_METADATA_DEFINE(CarInputHandler, "Physics::CarInputHandler")
{
    c.Parent<InputHandler>().StructId(ZUN::Hash64("CarInputHandler"));
    c.Member("ReverseTimer", &CarInputHandler::ReverseTimer);
}

// Instantiated here, where CarInputHandler is a complete type; the header has it only forward
// declared when the properties derive from this template.
template struct VehicleElementPropertiesOf<CarInputHandlerProperties, CarInputHandler, InputHandler::Properties>;

CarInputHandlerProperties::CarInputHandlerProperties()
{
    // These fields are inherited, so they are assigned in the body after the base has set its own
    // values.
    UseOldLogic = true;
    OptimalRpmPercentage = 0.7f;
    HighClutchReductionRate = 10.0f;
    LowClutchReductionRate = 10.0f;
    ErrorAmplification = 2.0f;
    ClutchChangeSpeed = 8.0f;
    ChangeDownSpeedThreshold = 8.0f;
}

uint64_t CarInputHandler::GetClassId() const { return ZUN::Hash64("CarInputHandler"); }

void CarInputHandler::Reset()
{
    InputHandler::Reset();
    ReverseTimer = 0.0f;
}

// Braking in a forward gear holds the timer at 0.5 s; once out of gear it runs down while the
// brake stays pressed, and letting go clears it. With dt 0.25 the second braking update in neutral
// reaches 0 and may ask for reverse.
void CarInputHandler::UpdateReverse(float dt)
{
    if (!IsAutomaticShiftingActive()) return;
    const Engine& engine = m_vehicle->GetEngine();
    const DrivingSituation& s = *Situation;
    if (!s.IsBraking) ReverseTimer = 0.0f;
    else if (engine.GetGear() > 0) ReverseTimer = 0.5f;
    else if (ReverseTimer > 0.0f) ReverseTimer -= dt;
    // For a computer driver the timer still runs, but InReverse is left as its driver set it.
    if (m_vehicle->m_uiFlags & Vehicle::kFlagComputerDriven) return;
    if (engine.IsInReverse()) {
        // In reverse the brake pedal acts as the throttle: releasing it withdraws the request.
        Actions->InReverse = s.IsBraking;
    } else if (engine.IsInNeutral() && !s.IsAccelerating && s.IsAtLowSpeed && s.IsBraking && ReverseTimer <= 0.0f &&
               !s.IsUsingSecondaryBrake) {
        Actions->InReverse = true;
    }
}

// Scales in place, so it must run once per fresh input. Steer 0.5 with a maximum of 0.6 becomes
// 0.3; a second call would give 0.18.
void CarInputHandler::UpdateSteering(float) { Actions->Steer *= m_vehicle->m_fMaxSteer; }

} // namespace Physics
