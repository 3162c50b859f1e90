// Shared by the car surface tests: a component whose material store buffers values, items of
// new objects with their materials, and sector-aware materials.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/MaterialStore.h"
#include "game3d/graphic_component/vehicle/SectorBasedBehaviour.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace surfacetest {

using GCLib::MaterialStore;

inline ZUN::Graphics::ParamSemantic Semantic(uint32_t id) { return ZUN::Graphics::ParamSemantic::FromId(id); }

// A material named `name` holding the four-float parameters given with their values.
inline ZUN::TRef<ZUN::Material> MakeMaterial(const char* name, const std::vector<std::pair<uint32_t, ZUN::GVector4>>& params,
                                             uint32_t classId = ZUN::Material::kClassEffectMaterial)
{
    ZUN::TRef<ZUN::Material> m(new ZUN::Material(classId));
    m->SetNameId(ZUN::Hash64(name));
    for (const auto& [id, v] : params) {
        const int32_t kind = MaterialStore::GetParameterKind(id);
        const float f[4] = {v.x, v.y, v.z, v.w};
        m->AddParam(Semantic(id), kind == MaterialStore::kValueFloat ? 4 : kind == MaterialStore::kValueFloat2 ? 8 : 16, f);
    }
    return m;
}

// A body material with the six sector values (all `value`) and the three planes.
inline ZUN::TRef<ZUN::Material> MakeSectorMaterial(const char* name, ZUN::GVector4 value = {0.5f, 0.5f, 0.5f, 0.5f})
{
    std::vector<std::pair<uint32_t, ZUN::GVector4>> params;
    for (uint32_t id : GCLib::SectorBasedBehaviour::kSectorParameterIds) params.push_back({id, value});
    for (uint32_t id : GCLib::SectorBasedBehaviour::kPlaneParameterIds) params.push_back({id, ZUN::GVector4{}});
    return MakeMaterial(name, params);
}

// A component with a synchronised store, and items of fresh objects.
class Car {
public:
    Car()
    {
        GCLib::BufferControllersManager::Instance().Start(&threads, 256);
        owner.GetMaterialStore()->StartSync(&threads);
    }
    ~Car()
    {
        owner.GetMaterialStore()->StopSync();
        GCLib::BufferControllersManager::Instance().Stop();
    }
    Car(const Car&) = delete;
    Car& operator=(const Car&) = delete;

    MaterialStore& Store() { return *owner.GetMaterialStore(); }
    // A new object of that name with one mesh per material, registered in the store.
    ZUN::CObject3d* Object(const char* name, const std::vector<ZUN::Material*>& materials)
    {
        ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
        object->SetId(ZUN::CObjectId(name).Get64());
        for (ZUN::Material* m : materials) {
            object->AddMesh(new ZUN::CMesh(m));
            Store().RegisterMaterial(m);
        }
        objects.push_back(object);
        return object.Get();
    }
    // An item named `name` with the item tags and the objects, each with its entry tags.
    GCLib::GraphicItem* Item(const char* name, const char* tags,
                             const std::vector<std::pair<ZUN::CObject3d*, const char*>>& entries)
    {
        items.push_back(std::make_unique<GCLib::GraphicItem>());
        GCLib::GraphicItem* item = items.back().get();
        item->SetName(name);
        item->SetTag(tags);
        for (const auto& [object, entryTags] : entries) item->AddObject(object, entryTags);
        return item;
    }
    // The pending value of the material's parameter; all -9 when the store has no record.
    ZUN::GVector4 Pending(const ZUN::Material* m, uint32_t id)
    {
        const int32_t index = Store().FindMaterial(m->GetNameId());
        const MaterialStore::Value* v = Store().FindParameterPendingValue(index, id);
        if (!v) return {-9.0f, -9.0f, -9.0f, -9.0f};
        return {v->GetFloat(0), v->GetFloat(1), v->GetFloat(2), v->GetFloat(3)};
    }

    ZUN::CThreadManager threads;
    GCLib::GraphicComponent owner;
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
    std::vector<std::unique_ptr<GCLib::GraphicItem>> items;
};

} // namespace surfacetest
