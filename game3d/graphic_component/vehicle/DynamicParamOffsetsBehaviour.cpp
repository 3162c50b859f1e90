/*
 * Adds an offset pair from the vehicle or cockpit input to a two-float parameter of the items'
 * materials. Initialize collects the handles, and Update, when the pair differs from the last one
 * applied, writes stored value plus offset through each handle.
 */
#include "game3d/graphic_component/vehicle/DynamicParamOffsetsBehaviour.h"

#include <vector>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, DynamicParamOffsetsBehaviour> s_registerDynamicOffsets(
    DynamicParamOffsetsBehaviour::kClassId);
}

bool DynamicParamOffsetsBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (IsInitialized()) return true;
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    m_pStore = owner->GetMaterialStore();
    if (!m_pStore) return true;
    std::vector<int32_t> materials;
    for (size_t i = GetItemCount(); i-- > 0;) {
        if (!GetItem(i)) continue;
        materials.clear();
        DynamicParams::CollectItemMaterials(*m_pStore, *GetItem(i), &materials);
        for (int32_t material : materials) DynamicParams::AddHandle(*m_pStore, m_list, material, kParameterId);
    }
    return true;
}

void DynamicParamOffsetsBehaviour::Update(BehaviourInput* input)
{
    const auto* s = DynamicParams::OffsetsOf(input);
    // Leaving before m_last is touched means a pair that could not be written is not remembered as
    // applied.
    if (!s || !m_pStore) return;
    if (s->vEnvToneMapper.x == m_last.x && s->vEnvToneMapper.y == m_last.y) return;
    m_last = s->vEnvToneMapper;
    for (const MaterialStore::Handle& h : m_list) {
        const MaterialStore::Value* stored = m_pStore->GetStoredValue(h);
        // The sum is defined for pairs, so a parameter stored as another kind is left alone.
        if (!stored || stored->kind != MaterialStore::kValueFloat2) continue;
        MaterialStore::Value value = *stored;
        // A stored pair of (1.0, 0.25) with an offset of (0.5, -0.25) becomes (1.5, 0.0). Working
        // from the stored pair keeps successive offsets from adding up.
        const MaterialStore::Value sum =
            MaterialStore::Value::Float4(stored->GetFloat(0) + m_last.x, stored->GetFloat(1) + m_last.y, 0.0f, 0.0f);
        // Copying two words into a copy of the stored value keeps its kind, which Float4 would
        // not.
        value.words[0] = sum.words[0];
        value.words[1] = sum.words[1];
        m_pStore->SetParameterValue(h, value);
    }
}

} // namespace GCLib
