/*
 * Tracks which materials receive one setter's value and which still wait for it. The list is split
 * in two: applied pairs first, then the last m_pending pairs, so marking or clearing the waiting
 * state only changes a number. AddMaterial appends to the waiting tail, ApplyPending writes to it
 * and empties it, and RemoveMaterial has to preserve the split. Each listed pair holds one
 * reference on its material, however high its count.
 */
#include "libs/renderlib/settings/MaterialSettingEntry.h"

#include <utility>

#include "libs/renderlib/settings/MaterialSetter.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Object3d.h"

namespace RenderLib {

namespace {
// Effect materials and the sky's material take world parameters; others do not.
constexpr uint32_t kClassSkyMaterial = 0xAAD71FACu;
} // namespace

MaterialSettingEntry::MaterialSettingEntry(ZUN::Graphics::ParamSemantic semantic, Kind kind, MaterialSetter* setter,
                                           ObjectFilter filter)
    : m_semantic(semantic), m_kind(kind), m_pSetter(setter), m_filter(filter)
{
}

MaterialSettingEntry::MaterialSettingEntry(const MaterialSettingEntry& other)
    : m_semantic(other.m_semantic), m_kind(other.m_kind), m_pending(other.m_pending),
      m_pSetter(other.m_pSetter ? other.m_pSetter->Clone() : nullptr), m_filter(other.m_filter)
{
    // The pending number copied above stays valid because the pairs keep their order.
    if (!m_materials.Assign(other.m_materials)) {
        // Without room for the list the copy holds nothing rather than unreferenced materials.
        m_pending = 0;
        return;
    }
    for (const Pair& p : m_materials) ZUN::ObjectRef::AddRef(p.material);
}

MaterialSettingEntry::MaterialSettingEntry(MaterialSettingEntry&& other) noexcept
    : m_semantic(other.m_semantic), m_kind(other.m_kind), m_pending(other.m_pending), m_pSetter(other.m_pSetter),
      m_filter(other.m_filter)
{
    // The new entry's list is empty, so the swap leaves the source empty; with its setter and
    // pending number cleared too, its destructor has nothing of ours to free.
    m_materials.Swap(other.m_materials);
    other.m_pSetter = nullptr;
    other.m_pending = 0;
}

MaterialSettingEntry& MaterialSettingEntry::operator=(const MaterialSettingEntry& other)
{
    if (this != &other) {
        // The copy is complete before anything held here is released.
        MaterialSettingEntry copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MaterialSettingEntry& MaterialSettingEntry::operator=(MaterialSettingEntry&& other) noexcept
{
    if (this == &other) return *this;
    // Must come before the swap: it drops the old references and setter, and leaves an empty list
    // to hand to the source.
    ReleaseAll();
    m_materials.Swap(other.m_materials);
    m_semantic = other.m_semantic;
    m_kind = other.m_kind;
    m_pending = other.m_pending;
    m_pSetter = other.m_pSetter;
    m_filter = other.m_filter;
    other.m_pSetter = nullptr;
    other.m_pending = 0;
    return *this;
}

MaterialSettingEntry::~MaterialSettingEntry() { ReleaseAll(); }

void MaterialSettingEntry::ReleaseAll()
{
    for (const Pair& p : m_materials) ZUN::ObjectRef::Release(p.material);
    m_materials.Destroy();
    m_pending = 0;
    MaterialSetter::Delete(m_pSetter);
    // Cleared because the entry can live on after this call, as in move assignment.
    m_pSetter = nullptr;
}

size_t MaterialSettingEntry::IndexOf(const ZUN::Material* material) const
{
    const size_t n = m_materials.Count();
    for (size_t i = 0; i < n; ++i)
        if (m_materials[i].material == material) return i;
    return n;
}

int32_t MaterialSettingEntry::CountOf(const ZUN::Material* material) const
{
    const size_t i = IndexOf(material);
    return i < m_materials.Count() ? m_materials[i].count : 0;
}

bool MaterialSettingEntry::IsPending(const ZUN::Material* material) const
{
    const size_t i = IndexOf(material);
    // The first test is needed because a material not held gets the index Count(), which would
    // pass the second one.
    return i < m_materials.Count() && i >= m_materials.Count() - m_pending;
}

bool MaterialSettingEntry::AddObject(ZUN::CObject3d* object)
{
    if (!object || (m_filter && !m_filter(object)) || !m_pSetter) return false;
    const auto* meshes = object->GetMeshArray();
    if (!meshes || meshes->empty()) return false;
    bool added = false;
    for (const ZUN::TRef<ZUN::CMesh>& mesh : *meshes) {
        ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr;
        if (!material) continue;
        const uint32_t classId = material->GetClassId();
        if (classId != ZUN::Material::kClassEffectMaterial && classId != kClassSkyMaterial) continue;
        if (!m_pSetter->IsApplicable(m_semantic, material)) continue;
        // Runs once per mesh, so two meshes sharing a material add 2 to its count; RemoveObject
        // walks the meshes the same way and takes 2 off.
        AddMaterial(material);
        added = true;
    }
    return added;
}

void MaterialSettingEntry::RemoveObject(ZUN::CObject3d* object)
{
    if (!object) return;
    const auto* meshes = object->GetMeshArray();
    if (!meshes) return;
    for (const ZUN::TRef<ZUN::CMesh>& mesh : *meshes)
        if (ZUN::Material* material = mesh ? mesh->GetMaterial() : nullptr) RemoveMaterial(material);
}

void MaterialSettingEntry::AddMaterial(ZUN::Material* material)
{
    if (!material) return;
    const size_t i = IndexOf(material);
    if (i < m_materials.Count()) {
        // A known material keeps its place, and with it its applied or pending state.
        ++m_materials[i].count;
        return;
    }
    // A list that cannot grow leaves the material out, unreferenced and unchanged.
    if (!m_materials.PushBack(Pair{material, 1})) return;
    ZUN::ObjectRef::AddRef(material);
    // The setter must see the material before the first Apply, while the parameter still holds the
    // material's own value.
    if (m_pSetter) m_pSetter->OnMaterialAdded(m_semantic, material);
    // The pair was just added at the end, so widening the tail by one covers exactly it.
    ++m_pending;
}

void MaterialSettingEntry::RemoveMaterial(ZUN::Material* material)
{
    const size_t n = m_materials.Count();
    const size_t i = IndexOf(material);
    if (i >= n) return;
    // Other meshes still use the material, so the pair and its reference stay.
    if (--m_materials[i].count > 0) return;
    ZUN::ObjectRef::Release(material);
    // Applied pairs stay first and pending pairs last: an applied pair takes the place of
    // the last applied one, whose place the last pending pair fills.
    const size_t firstPending = n - m_pending;
    if (i < firstPending) {
        std::swap(m_materials[i], m_materials[firstPending - 1]);
        // Example: applied A B C, pending D E, A removed. The first swap gives C B A D E, this one
        // C B E D A, and PopBack leaves C B applied and E D pending.
        if (m_pending > 0) std::swap(m_materials[firstPending - 1], m_materials[n - 1]);
    } else {
        std::swap(m_materials[i], m_materials[n - 1]);
        // The removed pair came from the tail, so the tail shrinks with the list; in the other
        // branch its length stays the same.
        --m_pending;
    }
    m_materials.PopBack();
}

void MaterialSettingEntry::ApplyPending()
{
    const size_t n = m_materials.Count();
    if (m_pSetter)
        for (size_t i = n - m_pending; i < n; ++i) m_pSetter->Apply(m_semantic, m_materials[i].material);
    // Cleared whatever Apply returned: a material that refused the value is not tried again until
    // it is marked.
    m_pending = 0;
}

void MaterialSettingEntry::RestoreAll()
{
    if (!m_pSetter) return;
    // The base class's Restore does nothing, so only setters that override it change the material
    // here.
    for (const Pair& p : m_materials) m_pSetter->Restore(m_semantic, p.material);
}

} // namespace RenderLib
