// The common part of the world settings that override material parameters: which objects a
// setting takes (by category and by one object id) and the materials it collected from them,
// each held by one reference and counted once per mesh that brought it.
#pragma once
#include <cstdint>
#include <map>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/renderlib/settings/WorldSetting.h"
#include "platform/engine/String.h"
#include "platform/render/Material.h"

namespace RenderLib {

class MaterialWorldSetting : public WorldSetting {
public:
    enum class MatchingMode : int32_t {
        // Only what matches is taken.
        eOnly = 0,
        // Everything but what matches is taken.
        eAllBut = 1,
    };

    MaterialWorldSetting() = default;
    ~MaterialWorldSetting() override;

    static constexpr uint64_t kClassId = ZUN::Hash64("MaterialWorldSetting");
    uint64_t GetClassId() const override { return kClassId; }
    // The materials of every mesh of the selected objects come in (or go out) one count
    // per mesh; meshes without a material are skipped.
    void AddObjects(const ZUN::TManager<ZUN::CObject3d>& objects) override;
    void RemoveObjects(const ZUN::TManager<ZUN::CObject3d>& objects) override;
    void ReleaseMaterials() override;

    // Copies the names (none when `names` is null).
    void SetTargetCategories(const char* const* names, uint32_t count);
    const ZUN::CGrowableArray<ZUN::TString>& GetTargetCategories() const { return m_targetCategories; }
    void SetCategoryMatchingMode(MatchingMode mode) { m_categoryMode = mode; }
    void SetObjectMatching(MatchingMode mode, const ZUN::CObjectId& target)
    {
        m_objectMode = mode;
        m_targetObject = target;
    }

    // The object's "ZUN_Category" equals one of the target categories ignoring case; never
    // without target categories or without the property.
    bool IsInTargetCategories(const ZUN::CObject3d* object) const;
    // Passes the category filter and, when a target object is named, the object filter.
    bool IsSelected(const ZUN::CObject3d* object) const;

    // What one mesh of a selected object does on the way in and out: the first time a material
    // comes it is held by a reference; it is let go when its count falls to 0. A material
    // not held is ignored on the way out. Null is ignored.
    void AddMaterial(ZUN::Material* material);
    void RemoveMaterial(ZUN::Material* material);
    size_t GetMaterialCount() const { return m_materials.size(); }
    // 0 for a material not held.
    int32_t GetMaterialUseCount(const ZUN::Material* material) const;

    ZUN_METADATA_DECLARE(MaterialWorldSetting);

protected:
    // Every material held of the effect material class, in map order.
    template <typename F>
    void ForEachEffectMaterial(F&& write) const
    {
        for (const auto& entry : m_materials)
            if (entry.first->GetClassId() == ZUN::Material::kClassEffectMaterial) write(entry.first);
    }

private:
    template <typename F>
    void ForEachSelectedMaterial(const ZUN::TManager<ZUN::CObject3d>& objects, F&& use) const;

    std::map<ZUN::Material*, int32_t> m_materials;
    MatchingMode m_categoryMode = MatchingMode::eOnly;
    ZUN::CGrowableArray<ZUN::TString> m_targetCategories;
    MatchingMode m_objectMode = MatchingMode::eOnly;
    // The empty id: no object filter.
    ZUN::CObjectId m_targetObject;
};

const ZUN::Metadata::XmlEnum* GetXmlEnum(MaterialWorldSetting::MatchingMode);

} // namespace RenderLib
