// One world-level shader parameter of one group of objects: the setter that holds its value
// and the materials it reaches, each counted once per object that brought it. The materials
// that have not received the current value yet (pending) are kept at the end of the list.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/GrowableArray.h"
#include "platform/render/ParamSemantic.h"

namespace ZUN {
class CObject3d;
class Material;
} // namespace ZUN

namespace RenderLib {

class MaterialSetter;

class MaterialSettingEntry {
public:
    // The group of objects whose materials the entry reaches (the world configuration's
    // static and dynamic categories decide).
    enum Kind : int32_t { kStatic = 0, kDynamic = 1, kAll = 2 };
    // Objects the filter refuses are left alone; null takes every object.
    using ObjectFilter = bool (*)(const ZUN::CObject3d* object);

    struct Pair {
        ZUN::Material* material;
        int32_t count;
    };

    // The entry owns the setter (null: it takes no material).
    MaterialSettingEntry(ZUN::Graphics::ParamSemantic semantic, Kind kind, MaterialSetter* setter,
                         ObjectFilter filter = nullptr);
    // A copy holds a clone of the setter and its own reference on every material.
    MaterialSettingEntry(const MaterialSettingEntry& other);
    MaterialSettingEntry(MaterialSettingEntry&& other) noexcept;
    MaterialSettingEntry& operator=(const MaterialSettingEntry& other);
    MaterialSettingEntry& operator=(MaterialSettingEntry&& other) noexcept;
    ~MaterialSettingEntry();

    // Takes the materials of the object's meshes that are effect or sky materials with the
    // parameter; true when one was taken.
    bool AddObject(ZUN::CObject3d* object);
    // Drops one count of the material of every mesh of the object.
    void RemoveObject(ZUN::CObject3d* object);
    void AddMaterial(ZUN::Material* material);
    void RemoveMaterial(ZUN::Material* material);
    // Writes the value into the pending materials only.
    void ApplyPending();
    void MarkAllPending() { m_pending = uint32_t(m_materials.Count()); }
    // Gives every material back what the setter remembers of it.
    void RestoreAll();

    ZUN::Graphics::ParamSemantic GetSemantic() const { return m_semantic; }
    Kind GetKind() const { return m_kind; }
    MaterialSetter* GetSetter() const { return m_pSetter; }
    ObjectFilter GetFilter() const { return m_filter; }
    size_t GetMaterialCount() const { return m_materials.Count(); }
    const Pair& GetPair(size_t i) const { return m_materials[i]; }
    uint32_t GetPendingCount() const { return m_pending; }
    // The material's count, 0 when the entry does not hold it.
    int32_t CountOf(const ZUN::Material* material) const;
    bool IsPending(const ZUN::Material* material) const;

private:
    size_t IndexOf(const ZUN::Material* material) const;
    void ReleaseAll();

    ZUN::CGrowableArray<Pair> m_materials;
    ZUN::Graphics::ParamSemantic m_semantic;
    Kind m_kind;
    uint32_t m_pending = 0;
    MaterialSetter* m_pSetter = nullptr;
    ObjectFilter m_filter = nullptr;
};

} // namespace RenderLib
