/*
 * Scales selected material parameters by factors from the vehicle or cockpit input. Initialize
 * gathers one handle list per parameter from the items' materials, Update compares the incoming
 * factors with the remembered ones, and Write recomputes the materials of a list whose factor
 * moved. The product is taken from the material's stored value, so the remembered factors are the
 * state that has to stay in step with what was written.
 */
#include "game3d/graphic_component/vehicle/DynamicParamMultipliersBehaviour.h"

#include <vector>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {
const ZUN::TRegistrar<GraphicBehaviourInterface, DynamicParamMultipliersBehaviour> s_registerDynamicMultipliers(
    DynamicParamMultipliersBehaviour::kClassId);
}

// Indexes 0 to 4 pair with the factors array in Update, index 5 with the damage mask vector. The
// last id is also the one to which DynamicParamBehaviour writes its dirt hardness row.
const uint32_t DynamicParamMultipliersBehaviour::kParameterIds[kParameterCount] = {
    0x51895D14u, 0x57BC44A6u, 0x26B958FCu, 0x2BB5EFB8u, 0x3544B58Du, 0x56379498u};

bool DynamicParamMultipliersBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (IsInitialized()) return true;
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    m_pStore = owner->GetMaterialStore();
    if (!m_pStore) return true;
    std::vector<int32_t> materials;
    // Walks from the last item to the first; the test compares before it decrements, so a count of
    // 0 never enters the loop despite the unsigned index.
    for (size_t i = GetItemCount(); i-- > 0;) {
        if (!GetItem(i)) continue;
        materials.clear();
        DynamicParams::CollectItemMaterials(*m_pStore, *GetItem(i), &materials);
        for (int32_t material : materials)
            for (size_t k = 0; k < kParameterCount; ++k)
                DynamicParams::AddHandle(*m_pStore, m_lists[k], material, kParameterIds[k]);
    }
    return true;
}

// Starts from the stored value and not from the last product, so changes do not pile up: a stored
// 0.8 gives 0.4 at factor 0.5, and 1.6 when the factor then becomes 2.
void DynamicParamMultipliersBehaviour::Write(size_t k)
{
    if (!m_pStore) return;
    const float v[4] = {m_vector.x, m_vector.y, m_vector.z, m_vector.w};
    for (const MaterialStore::Handle& h : m_lists[k]) {
        const MaterialStore::Value* stored = m_pStore->GetStoredValue(h);
        if (!stored) continue;
        MaterialStore::Value value = *stored;
        float f[4];
        for (int c = 0; c < 4; ++c) f[c] = value.GetFloat(c);
        // The first five parameters scale x alone and hand the other components back unchanged;
        // the damage mask scales component by component.
        if (k < 5) f[0] *= m_factors[k];
        else
            for (int c = 0; c < 4; ++c) f[c] *= v[c];
        const MaterialStore::Value scaled = MaterialStore::Value::Float4(f[0], f[1], f[2], f[3]);
        // Only the words the stored kind holds change.
        const int words = value.kind == MaterialStore::kValueFloat4 ? 4 : value.kind == MaterialStore::kValueFloat3 ? 3
                          : value.kind == MaterialStore::kValueFloat2                                        ? 2
                                                                                                              : 1;
        for (int c = 0; c < words; ++c) value.words[c] = scaled.words[c];
        m_pStore->SetParameterValue(h, value);
    }
}

void DynamicParamMultipliersBehaviour::Update(BehaviourInput* input)
{
    const auto* s = DynamicParams::MultipliersOf(input);
    if (!s) return;
    const float factors[5] = {s->fMaterialDiffuseLevel, s->fMaterialSpecularLevel, s->fEnvReflectivity,
                              s->fFresnelRemover, s->fFresnelFalloff};
    for (size_t k = 0; k < 5; ++k) {
        // The remembered factors start at 1, so a world that also says 1 causes no write and
        // materials keep their own values.
        if (factors[k] == m_factors[k]) continue;
        m_factors[k] = factors[k];
        Write(k);
    }
    const ZUN::GVector4& v = s->vDamageMaskHardness;
    if (!(v.x == m_vector.x && v.y == m_vector.y && v.z == m_vector.z && v.w == m_vector.w)) {
        // Must be stored before the call, since Write reads the member and takes no value.
        m_vector = v;
        Write(5);
    }
}

void DynamicParamMultipliersBehaviour::Reset()
{
    for (float& f : m_factors) f = 1.0f;
    m_vector = ZUN::GVector4::UNIT;
    for (size_t k = 0; k < kParameterCount; ++k) Write(k);
}

} // namespace GCLib
