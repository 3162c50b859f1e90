/*
 * Copies colours, tone pairs, damage alpha and shadow intensity from the vehicle or cockpit input
 * into material parameters. Initialize uses the items' tags to decide which of eleven handle lists
 * a material joins. Update compares the input with the remembered values, stores what changed in
 * the members and calls Write, which builds the value from those members. The list index j ties
 * ids, tags, members and value kinds together across these methods.
 */
#include "game3d/graphic_component/vehicle/DynamicParamValuesBehaviour.h"

#include <vector>

#include "game3d/graphic_component/gclib/GraphicComponentInterface.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "libs/genericlib/Registry.h"

namespace GCLib {

namespace {

const ZUN::TRegistrar<GraphicBehaviourInterface, DynamicParamValuesBehaviour> s_registerDynamicValues(
    DynamicParamValuesBehaviour::kClassId);

bool SamePair(const ZUN::GVector2& a, const ZUN::GVector2& b) { return a.x == b.x && a.y == b.y; }
bool SameVector(const ZUN::GVector4& a, const ZUN::GVector4& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// The first of the three tags the item has: 0, 1 or 2; -1 for none.
int FirstOfTags(const GraphicItem& item, const char* const (&tags)[3])
{
    // Earlier tags win: an item tagged both EnvToneMap1 and EnvToneMap3 yields 0 and follows the
    // first pair.
    for (int i = 0; i < 3; ++i)
        if (item.HasTag(ZUN::CObjectId(tags[i]))) return i;
    return -1;
}

constexpr const char* kEnvToneTags[3] = {"EnvToneMap1", "EnvToneMap2", "EnvToneMap3"};
constexpr const char* kOutToneTags[3] = {"OutToneMap1", "OutToneMap2", "OutToneMap3"};

} // namespace

// Entries 3 to 5 repeat one id and 6 to 8 another: they are the same parameter fed from different
// pairs, and the item's tag selects which. The first three and index 9 match the dirt colours and
// alphas of DynamicParamBehaviour.
const uint32_t DynamicParamValuesBehaviour::kParameterIds[kParameterCount] = {
    0x3AA1DE63u, 0x25699B75u, 0x61EAD83Eu, 0x7C227760u, 0x7C227760u, 0x7C227760u,
    0x7C207E6Au, 0x7C207E6Au, 0x7C207E6Au, 0x75FE72E9u, 0x6B0FCF91u};

bool DynamicParamValuesBehaviour::Initialize(GraphicComponentInterface* owner)
{
    if (IsInitialized()) return true;
    if (!GraphicBehaviourInterface::Initialize(owner)) return false;
    m_pStore = owner->GetMaterialStore();
    if (!m_pStore) return true;
    std::vector<int32_t> materials;
    for (size_t i = 0; i < GetItemCount(); ++i) {
        const GraphicItem* item = GetItem(i);
        if (!item) continue;
        bool applies[kParameterCount] = {};
        applies[0] = item->HasTag(ZUN::CObjectId("DirtMudColor"));
        applies[1] = item->HasTag(ZUN::CObjectId("DustMudColor"));
        applies[2] = item->HasTag(ZUN::CObjectId("ScratchesColor"));
        // At most one environment and one output pair apply per item, so two lists do not compete
        // for a parameter through one item. OutToneMap2 gives out = 1 and so list 7.
        if (const int env = FirstOfTags(*item, kEnvToneTags); env >= 0) applies[3 + env] = true;
        if (const int out = FirstOfTags(*item, kOutToneTags); out >= 0) applies[6 + out] = true;
        // Damage alpha needs no tag and goes to the materials of all items.
        applies[9] = true;
        applies[10] = item->HasTag(ZUN::CObjectId("ShadowIntensity"));
        materials.clear();
        DynamicParams::CollectItemMaterials(*m_pStore, *item, &materials);
        for (int32_t material : materials)
            for (size_t j = 0; j < kParameterCount; ++j)
                if (applies[j]) DynamicParams::AddHandle(*m_pStore, m_lists[j], material, kParameterIds[j]);
    }
    return true;
}

// Also run by the constructor, so it touches members alone and needs no store.
void DynamicParamValuesBehaviour::Reset()
{
    for (uint32_t& c : m_colours) c = 0xFFFFFFFFu;
    for (ZUN::GVector2& p : m_pairs) p = ZUN::GVector2{};
    m_damageAlpha = ZUN::GVector4{};
    m_iShadow = 0;
    // The cleared values could equal the world's, for example a colour of 0xFFFFFFFF; this flag is
    // what forces the next write in that case.
    m_bWrittenOnce = false;
}

// Reads the members, so Update assigns them first. The store is not tested here; Update has
// already returned if it is null.
void DynamicParamValuesBehaviour::Write(size_t j)
{
    MaterialStore::Value value;
    if (j < 3) {
        const ZUN::GColor c = ZUN::GColor::FromARGB(m_colours[j]);
        value = MaterialStore::Value::Float4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    } else if (j < 9) {
        // Lists 3 to 8 map to pairs 0 to 5; the kind is narrowed because Float4 marks four floats.
        value = MaterialStore::Value::Float4(m_pairs[j - 3].x, m_pairs[j - 3].y, 0.0f, 0.0f);
        value.kind = MaterialStore::kValueFloat2;
    } else if (j == 9) {
        value = MaterialStore::Value::Float4(m_damageAlpha.x, m_damageAlpha.y, m_damageAlpha.z, m_damageAlpha.w);
    } else {
        // An intensity of 51 is written as 0.2.
        value = MaterialStore::Value::Float(float(m_iShadow) / 255.0f);
    }
    for (const MaterialStore::Handle& h : m_lists[j]) m_pStore->SetParameterValue(h, value);
}

void DynamicParamValuesBehaviour::Update(BehaviourInput* input)
{
    const auto* s = DynamicParams::ValuesOf(input);
    if (!s || !m_pStore) return;
    bool shadowChanged = false;
    // The shadow is compared with the value held in the store, so a change made there by other
    // code is noticed too. The first handle stands for the whole list, and the quotient must stay
    // the same expression as in Write.
    if (!m_lists[10].empty()) {
        MaterialStore::Value current;
        if (m_pStore->GetParameterValueByHandle(m_lists[10].front(), &current))
            shadowChanged = float(s->iShadowColorIntensity) / 255.0f != current.GetFloat(0);
    }
    const uint32_t colours[3] = {s->cDirtMudColor.ToARGB(), s->cDirtDustColor.ToARGB(), s->cScratchesColor.ToARGB()};
    const ZUN::GVector2 pairs[6] = {s->vEnvToneMapper,  s->vEnvToneMapper2, s->vEnvToneMapper3,
                                    s->vOutToneMapper1, s->vOutToneMapper2, s->vOutToneMapper3};
    bool differs[10];
    bool any = s->iShadowColorIntensity != m_iShadow;
    // The inner assignment runs first, so each flag is set even once any is true; the write loop
    // reads all ten.
    for (size_t j = 0; j < 3; ++j) any |= differs[j] = colours[j] != m_colours[j];
    for (size_t j = 0; j < 6; ++j) any |= differs[3 + j] = !SamePair(pairs[j], m_pairs[j]);
    any |= differs[9] = !SameVector(s->vDamageAlpha, m_damageAlpha);
    if (!any && !shadowChanged && m_bWrittenOnce) return;
    for (size_t j = 0; j < 10; ++j) {
        // On the first pass after a Reset all ten lists are written, equal or not.
        if (!differs[j] && m_bWrittenOnce) continue;
        if (j < 3) m_colours[j] = colours[j];
        else if (j < 9) m_pairs[j - 3] = pairs[j - 3];
        else m_damageAlpha = s->vDamageAlpha;
        Write(j);
    }
    // The shadow has its own condition and is not forced by the first pass.
    if (shadowChanged) {
        m_iShadow = s->iShadowColorIntensity;
        Write(10);
    }
    m_bWrittenOnce = true;
}

} // namespace GCLib
