/*
 * Shows or hides the owner's wheel occlusion object and feeds it wheel positions and contacts from
 * a vehicle input. Initialize looks the object up, Reset hides it, and Update first settles
 * visibility, then runs the wheel base class, and then goes through the wheels by name. Without
 * the object, Reset and Update do nothing.
 */
#include "game3d/graphic_component/vehicle/EffectBehaviour.h"

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "libs/genericlib/Registry.h"
#include "libs/zunutils/WheelOcclusion.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, EffectBehaviour> s_registerEffect(EffectBehaviour::kClassId);

const uint64_t kFourWheels[4] = {ZUN::Hash64("FrontLeftWheel"), ZUN::Hash64("FrontRightWheel"),
                                 ZUN::Hash64("RearLeftWheel"), ZUN::Hash64("RearRightWheel")};
const uint64_t kTwoWheels[2] = {ZUN::Hash64("FrontWheel"), ZUN::Hash64("RearWheel")};
} // namespace

bool EffectBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    // The cast yields null when the object is absent or of another type; set-up still succeeds.
    m_pWheelOcclusion = dynamic_cast<CWheelOcclusion*>(owner->FindObject3d(ZUN::CObjectId("WheelOcclusion")));
    return true;
}

void EffectBehaviour::Reset()
{
    if (m_pWheelOcclusion) m_pWheelOcclusion->SetHidden(true);
}

void EffectBehaviour::Update(BehaviourInput* input)
{
    if (!m_pWheelOcclusion || !input) return;
    // A hidden input returns before the base update, so wheel work is skipped as well.
    if (input->m_bHidden) {
        m_pWheelOcclusion->SetHidden(true);
        return;
    }
    m_pWheelOcclusion->SetHidden(false);
    WheelsBehaviourInterface::Update(input);
    // Past this point the input must be a vehicle's with m_bFlag2 set; others have changed
    // visibility and run the base update, nothing more.
    if (!input->m_bFlag2 || input->GetClassId() != BehaviourInputVehicle::kClassId) return;
    auto* vehicle = static_cast<BehaviourInputVehicle*>(input);
    if (vehicle->SceneSettings) m_pWheelOcclusion->SetOcclusionBias(vehicle->SceneSettings->WheelOcclusion.DepthBias);
    const size_t count = vehicle->Wheels.Count();
    // Two wheels use the front and rear names; any other count uses the four corner names. Three
    // wheels would look up the first three, and six would stop after four.
    const uint64_t* order = count == 2 ? kTwoWheels : kFourWheels;
    const size_t orderLength = count == 2 ? 2 : 4;
    for (size_t i = 0; i < count && i < orderLength; ++i) {
        const BehaviourInputVehicle::WheelInput* wheel = vehicle->FindWheelInput(order[i]);
        // Names the input does not know are skipped without ending the loop.
        if (!wheel) continue;
        const GraphicItem* item = nullptr;
        // Matches the wheel's id with an item's name hash; there is no early exit, so the last
        // match is kept.
        for (size_t k = 0; k < GetWheelItemCount(); ++k)
            if (GetWheelItem(k) && GetWheelItem(k)->GetNameHash() == wheel->m_uiWheelId) item = GetWheelItem(k);
        // A wheel whose item has no TYRE object gives no sample.
        if (!item || !item->FindObjectForId(ZUN::CObjectId("TYRE"))) continue;
        ZUN::GVector3 bottom = wheel->m_vPoint;
        // Lowers the wheel point by the radius along y, not along the wheel's own up vector: y 0.5
        // with radius 0.35 gives 0.15.
        bottom.y -= wheel->m_fRadius;
        m_pWheelOcclusion->AddWheelSample(bottom, wheel->m_vUp, wheel->m_vDir, wheel->m_fRadius,
                                          wheel->m_vContactPosition, wheel->m_vContactNormal);
    }
    m_pWheelOcclusion->SetSampleCount(0);
    m_pWheelOcclusion->SetDataReady(true);
}

} // namespace GCLib
