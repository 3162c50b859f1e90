// Handing loaded 3D content to a world and taking it back. The world's managers, lights and
// particle systems change at once on the caller's thread; which sections draw an object is
// decided by a command at the next synchronisation, from the object's properties.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/render/Manager.h"
#include "platform/render/Material.h"
#include "platform/render/Object3d.h"
#include "platform/render/Texture.h"

namespace ZUN {
class CWorld;
}

namespace RenderLib {

class Base3dWorld;

// The eight lists a loader fills; any may be missing.
struct WorldResources {
    const ZUN::TManager<ZUN::CObject3d>* objects = nullptr;
    const ZUN::TManager<ZUN::CObject3d>* alphaObjects = nullptr;
    const ZUN::TManager<ZUN::Object>* meshes = nullptr;
    const ZUN::TManager<ZUN::Material>* materials = nullptr;
    const ZUN::TManager<ZUN::ITexture>* textures = nullptr;
    const ZUN::TManager<ZUN::Object>* animations = nullptr;
    const ZUN::TManager<ZUN::Object>* animators = nullptr;
    // Accepted and left alone: the skeletons come with the objects that use them.
    const ZUN::TManager<ZUN::Object>* skeletons = nullptr;

    // Objects of all the lists together (0 for missing ones).
    size_t TotalSize() const;
    // The seven lists of a world (no skeletons).
    static WorldResources Of(ZUN::CWorld& world);
};

// Copies of the eight lists, kept by the deferred forms until they run.
struct WorldResourceCopies {
    explicit WorldResourceCopies(const WorldResources& from);
    // The copies, a list that came empty or missing given as missing.
    WorldResources View() const;

    ZUN::TManager<ZUN::CObject3d> objects, alphaObjects;
    ZUN::TManager<ZUN::Object> meshes;
    ZUN::TManager<ZUN::Material> materials;
    ZUN::TManager<ZUN::ITexture> textures;
    ZUN::TManager<ZUN::Object> animations, animators, skeletons;
};

class WorldResourceTransfer {
public:
    // Engine class ids the hand-over tells apart.
    static constexpr uint32_t kClassParticleSystem = 0xD49FD7C1u;

    // 1 when every list merged, 0 otherwise. New lights join the world's light list (the
    // configured ones found by name), particle systems its particle list; the objects are
    // placed in sections at the next synchronisation.
    static int Transfer(Base3dWorld& world, const WorldResources& resources);
    // The reverse; lights leave the configured slots and every section looks its light up
    // again. A command is posted even for objects the world never had.
    static int Remove(Base3dWorld& world, const WorldResources& resources);

    // At the synchronisation point: every object goes to the sections named by its
    // properties ("ZUN_Category" by its value, any other by its own name), shadow casters
    // also to "ShadowCast", particle systems to "Particle", the rest to the no-flag section
    // (created when missing). Nothing happens in a world without sections.
    static void PlaceObjects(Base3dWorld& world, const ZUN::TManager<ZUN::CObject3d>& objects);
    static void UnplaceObjects(Base3dWorld& world, const ZUN::TManager<ZUN::CObject3d>& objects);
    // At the synchronisation that completes a transfer adding objects: the world settings of
    // the world's environment write their values into the materials they hold by then
    // (sections or not). Nothing without an environment, without settings or without objects.
    static void ApplyWorldSettings(Base3dWorld& world, const ZUN::TManager<ZUN::CObject3d>& added);

    // Copies the items of a list (none from a missing one).
    template <typename T>
    static void CopyItems(const ZUN::TManager<T>* from, ZUN::TManager<T>& to)
    {
        if (!from) return;
        to.Reserve(from->GetSize());
        for (size_t i = 0; i < from->GetSize(); ++i) to.Add(from->GetAt(i));
    }
    // Appends to `world` each item of `source` it lacks; -1 without a world list.
    template <typename T>
    static int MergeItems(const ZUN::TManager<T>* source, ZUN::TManager<T>* world)
    {
        if (!world) return -1;
        if (!source) return 1;
        for (size_t i = 0; i < source->GetSize(); ++i) world->Add(source->GetAt(i));
        return 1;
    }
    // Takes each item of `source` out of `world`; -1 without a world list.
    template <typename T>
    static int RemoveItems(const ZUN::TManager<T>* source, ZUN::TManager<T>* world)
    {
        if (!world) return -1;
        if (!source || !source->GetSize() || !world->GetSize()) return 1;
        // The source may be the world's own list: take the items first.
        std::vector<T*> items;
        for (size_t i = 0; i < source->GetSize(); ++i) items.push_back(source->GetAt(i));
        for (T* item : items) world->Remove(item);
        return 1;
    }
};

} // namespace RenderLib
