/*
 * Binds the two lever objects once, then poses them on each update from the vehicle's state; the
 * update input is not read.
 */
#include "game3d/graphic_component/cockpit/LeverBehaviour.h"

#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"
#include "libs/physics/Vehicle.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, LeverBehaviour> s_registerLevers(LeverBehaviour::kClassId);
} // namespace

bool LeverBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    const GraphicItem* item = FindItem(ZUN::Hash64("Levers"));
    if (!item) return false;
    m_LeftLever.Bind(item->FindObjectForId(ZUN::CObjectId("LEVER_L")));
    m_RightLever.Bind(item->FindObjectForId(ZUN::CObjectId("LEVER_R")));
    // SetPhysics has to come before Initialize for this to be true; the levers are bound by then
    // either way.
    return m_pPhysics && m_LeftLever.object && m_RightLever.object;
}

void LeverBehaviour::Update(BehaviourInput*)
{
    if (!m_pPhysics) return;
    // The driver's clutch lever (127 is full) and the front brake (0 released, 1 full).
    const float left = float(m_pPhysics->m_sInput.cClutch) / 127.0f;
    const float brake = m_pPhysics->m_fFrontBrake;
    // A clutch of 64 gives 64 / 127 * 30, about 15.1 degrees; the right lever turns the opposite
    // way, to -30 at full brake.
    m_LeftLever.Apply(RotationYDegrees(left * kMaxDegrees));
    m_RightLever.Apply(RotationYDegrees(brake * -kMaxDegrees));
}

} // namespace GCLib
