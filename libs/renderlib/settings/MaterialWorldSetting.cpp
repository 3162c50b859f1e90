/*
 * Collects the materials of the objects that pass a category filter and an object filter, and
 * holds them while meshes use them. AddObjects and RemoveObjects walk the same selection, mesh by
 * mesh, and pass each material to AddMaterial or RemoveMaterial, which keep the counts in
 * m_materials. The filters are read again on removal, so they must stay as they were on adding for
 * the counts to fall back to 0.
 */
#include "libs/renderlib/settings/MaterialWorldSetting.h"

#include "libs/renderlib/sections/SectionHelpers.h"
#include "platform/engine/Object.h"

namespace RenderLib {

const ZUN::Metadata::XmlEnum* GetXmlEnum(MaterialWorldSetting::MatchingMode)
{
    static const ZUN::Metadata::XmlEnumItem kItems[] = {{"eOnly", 0}, {"eAllBut", 1}};
    static const ZUN::Metadata::XmlEnum kTable(kItems);
    return &kTable;
}

MaterialWorldSetting::~MaterialWorldSetting()
{
    ReleaseMaterials();
    SetTargetCategories(nullptr, 0);
}

void MaterialWorldSetting::ReleaseMaterials()
{
    // Clearing the map would not give back the references behind its keys, so each is released
    // first, once whatever its count.
    for (auto& entry : m_materials) ZUN::ObjectRef::Release(entry.first);
    m_materials.clear();
}

void MaterialWorldSetting::SetTargetCategories(const char* const* names, uint32_t count)
{
    m_targetCategories.Clear();
    if (!names) return;
    for (uint32_t i = 0; i < count; ++i) m_targetCategories.PushBack(ZUN::TString(names[i] ? names[i] : ""));
}

bool MaterialWorldSetting::IsInTargetCategories(const ZUN::CObject3d* object) const
{
    for (const ZUN::TString& name : m_targetCategories)
        if (ObjectCategoryIs(object, name.c_str())) return true;
    return false;
}

bool MaterialWorldSetting::IsSelected(const ZUN::CObject3d* object) const
{
    if (!object) return false;
    const bool inCategories = IsInTargetCategories(object);
    // An empty category list matches nothing: under eOnly that turns every object away, under
    // eAllBut it lets every object through to the object filter.
    if (inCategories != (m_categoryMode == MatchingMode::eOnly)) return false;
    if (m_targetObject.IsEmpty()) return true;
    const bool isTarget = object->GetId() == m_targetObject.Get64();
    return isTarget == (m_objectMode == MatchingMode::eOnly);
}

template <typename F>
void MaterialWorldSetting::ForEachSelectedMaterial(const ZUN::TManager<ZUN::CObject3d>& objects, F&& use) const
{
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (!IsSelected(object)) continue;
        const auto* meshes = object->GetMeshArray();
        if (!meshes) continue;
        for (const ZUN::TRef<ZUN::CMesh>& mesh : *meshes)
            if (ZUN::Material* material = mesh->GetMaterial()) use(material);
    }
}

void MaterialWorldSetting::AddObjects(const ZUN::TManager<ZUN::CObject3d>& objects)
{
    ForEachSelectedMaterial(objects, [this](ZUN::Material* material) { AddMaterial(material); });
}

void MaterialWorldSetting::RemoveObjects(const ZUN::TManager<ZUN::CObject3d>& objects)
{
    ForEachSelectedMaterial(objects, [this](ZUN::Material* material) { RemoveMaterial(material); });
}

void MaterialWorldSetting::AddMaterial(ZUN::Material* material)
{
    if (!material) return;
    // try_emplace leaves an existing count alone, so a material shared by two meshes counts 0, 1,
    // 2 with a single AddRef.
    auto [at, added] = m_materials.try_emplace(material, 0);
    if (added) ZUN::ObjectRef::AddRef(material);
    ++at->second;
}

void MaterialWorldSetting::RemoveMaterial(ZUN::Material* material)
{
    auto at = m_materials.find(material);
    if (at == m_materials.end()) return;
    if (--at->second > 0) return;
    // The entry goes before the reference does, so the map never keeps a pointer to a material
    // this release may destroy.
    m_materials.erase(at);
    ZUN::ObjectRef::Release(material);
}

int32_t MaterialWorldSetting::GetMaterialUseCount(const ZUN::Material* material) const
{
    auto at = m_materials.find(const_cast<ZUN::Material*>(material));
    return at == m_materials.end() ? 0 : at->second;
}

ZUN_METADATA_DEFINE(MaterialWorldSetting, "MaterialWorldSetting")
{
    c.NoInstancer();
    c.Parent<WorldSetting>().StructId(MaterialWorldSetting::kClassId);
    // Only the filters are registered; m_materials is run-time state built by AddMaterial.
    c.Member("CategotyMatchingMode", &MaterialWorldSetting::m_categoryMode);
    c.Member("TargetCategories", &MaterialWorldSetting::m_targetCategories);
    c.Member("ObjectMatchingMode", &MaterialWorldSetting::m_objectMode);
    c.Member("TargetObject", &MaterialWorldSetting::m_targetObject);
}

} // namespace RenderLib
