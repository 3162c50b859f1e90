/*
 * Registers the cockpit input under its class id when the program's static objects are built.
 */
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"

#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<BehaviourInput, CockpitBehaviourInput> s_registerCockpitInput(CockpitBehaviourInput::kClassId);
}

} // namespace GCLib
