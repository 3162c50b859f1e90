/*
 * Turns each wheel's spin speed into a blur parameter on that wheel's materials.
 * BindSurfaceVariant collects the materials of the four corners from one surface item, and Update
 * writes the blend to the lists collected last, so a change of surface needs a new binding.
 */
#include "game3d/graphic_component/vehicle/BlurWheelBehaviour.h"

#include <algorithm>
#include <cmath>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/BehaviourInputVehicle.h"
#include "game3d/graphic_component/vehicle/WheelBehaviour.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, BlurWheelBehaviour> s_registerBlurWheel(BlurWheelBehaviour::kClassId);

// The order matters: BindSurfaceVariant takes the first two as front and the even indices as left.
constexpr const char* kCornerNames[4] = {"FrontLeftWheel", "FrontRightWheel", "RearLeftWheel", "RearRightWheel"};
} // namespace

BlurWheelBehaviour::BlurWheelBehaviour()
{
    for (int c = 0; c < 4; ++c) m_Wheels[c].wheelId = ZUN::Hash64(kCornerNames[c]);
}

float BlurWheelBehaviour::BlurBlend(float spinSpeed)
{
    // Equals (|speed| - start) / (full - start), clamped: 0 up to the start speed, 0.5 halfway
    // between the two, 1 from the full speed on. Spinning backwards blurs alike.
    constexpr float kScale = 1.0f / (kBlurFullSpeed - kBlurStartSpeed);
    constexpr float kOffset = kBlurStartSpeed / (kBlurFullSpeed - kBlurStartSpeed);
    return std::clamp(std::fabs(spinSpeed) * kScale - kOffset, 0.0f, 1.0f);
}

void BlurWheelBehaviour::BindSurfaceVariant(uint32_t index)
{
    GraphicItem* item =
        index < WheelBehaviour::kVariantCount ? FindItem(ZUN::Hash64(WheelBehaviour::kVariantNames[index])) : nullptr;
    GraphicComponentInterface* owner = GetOwner();
    MaterialStore* store = owner ? owner->GetMaterialStore() : nullptr;
    // An index out of range, an absent item or an absent store leaves the lists of the previous
    // binding in place.
    if (!item || !store) return;
    const ZUN::CObjectId front("FRONT"), rear("REAR"), left("LEFT"), right("RIGHT");
    std::vector<int32_t> found;
    for (int c = 0; c < 4; ++c) {
        const ZUN::CObjectId& axle = c < 2 ? front : rear;
        const ZUN::CObjectId& side = (c & 1) == 0 ? left : right;
        std::vector<int32_t>& materials = m_Wheels[c].materials;
        materials.clear();
        for (size_t k = 0; k < item->GetObjectCount(); ++k) {
            const GraphicItem::ObjectEntry& entry = item->GetEntry(k);
            if (!entry.HasTag(axle) || !entry.HasTag(side)) continue;
            found.clear();
            store->CollectObjectMaterials(entry.object, &found);
            // Objects can share a material, so duplicates are dropped and Update sets each one
            // once per corner.
            for (int32_t m : found)
                if (store->HasParameter(m, kBlurParameter) &&
                    std::find(materials.begin(), materials.end(), m) == materials.end())
                    materials.push_back(m);
        }
    }
}

void BlurWheelBehaviour::Update(BehaviourInput* input)
{
    // The class id check is what makes the cast below valid.
    if (!input || input->m_bHidden || input->GetClassId() != BehaviourInputVehicle::kClassId) return;
    auto* vehicle = static_cast<BehaviourInputVehicle*>(input);
    GraphicComponentInterface* owner = GetOwner();
    if (!owner) return;
    const size_t count = std::min<size_t>(vehicle->Wheels.Count(), 4);
    for (size_t i = 0; i < count; ++i) {
        // Matched by id, so the order of the wheel records does not matter; a corner without a
        // record keeps its last blend.
        const BehaviourInputVehicle::WheelInput* wheel = vehicle->FindWheelInput(m_Wheels[i].wheelId);
        if (!wheel) continue;
        const MaterialStore::Value blend = MaterialStore::Value::Float(BlurBlend(wheel->m_fSpinSpeed));
        for (int32_t m : m_Wheels[i].materials) owner->SetMaterialParameter(m, kBlurParameter, blend);
    }
}

} // namespace GCLib
