/*
 * Passes the input's world matrix through the placement interpolator once per late update and
 * gives the single result to every item, so that they stay together.
 */
#include "game3d/graphic_component/vehicle/OnlineInterpolatedBehaviour.h"

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/SetUpdatePhysicPositionBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, OnlineInterpolatedBehaviour> s_registerOnline(
    OnlineInterpolatedBehaviour::kClassId);
} // namespace

void OnlineInterpolatedBehaviour::PostUpdate(BehaviourInput* input)
{
    if (!input) return;
    // A component without an owner vehicle is placed as given.
    const Physics::Vehicle* physics = nullptr;
    // The cast yields null for any other kind of owner, and the interpolator is then called with
    // null physics.
    if (auto* owned = dynamic_cast<OwnedGraphicComponent<CXR_BaseVehicle>*>(GetOwner()))
        if (const CXR_BaseVehicle* vehicle = owned->GetOwner()) physics = vehicle->GetPhysicsComponent();
    const ZUN::GMatrix matrix = m_Interpolator.Compute(input->m_mWorld, physics);
    for (size_t i = 0; i < GetItemCount(); ++i) ApplyMatrixToItem(GetItem(i), matrix);
}

} // namespace GCLib
