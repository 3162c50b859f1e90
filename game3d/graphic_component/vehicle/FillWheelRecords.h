// The wheels of a car shown outside a race (the menu's show-room car): no physics fills its
// vehicle input, so each wheel record is taken from the car's own wheel items as the model
// stands, the front wheels turned by the presenter's steering angle.
#pragma once
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"

namespace GCLib {

class GraphicComponentInterface;

// The wheel items, in record order, and the spin angle (radians) each wheel is shown at, so
// that the four do not all show the same pose.
inline constexpr const char* kPresentedWheelNames[4] = {"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel",
                                                        "RearRightWheel"};
inline constexpr float kPresentedWheelSpin[4] = {0.0f, 0.3f, 0.1f, 0.6f};

// Sizes `record`'s wheels to the car's items tagged "WHEEL" and starts every record afresh;
// the first four take the items named above: id, spin angle and, for an item the car has,
// radius (half the height of the item's model, also its model radius, so the tyre keeps its
// size), place (the item's own translation, also where its brake sits), matrix (the item's
// world matrix; for the two front wheels a turn about the vertical axis by
// `frontWheelAngleDegrees` instead) and contact point (the item's world position lowered by
// the radius). False when the records cannot be made room for (the record is left as it was).
bool FillWheelRecords(const GraphicComponentInterface& car, BehaviourInputVehicle& record,
                      float frontWheelAngleDegrees);

} // namespace GCLib
