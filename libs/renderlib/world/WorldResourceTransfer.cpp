/*
 * Moves loaded content into a world's managers or out of them, then posts a command so that the
 * render sections follow. Transfer and Remove do the first half during the call: material
 * settings, skinning queues, lists, lights and particle systems. PlaceObjects and UnplaceObjects
 * do the second half at the synchronisation, and both go through Route, which picks sections by an
 * object's properties, flags and class id. The order of steps matters: new objects are recognised
 * by their absence from the world's manager, so they are registered before the lists are merged.
 */
#include "libs/renderlib/world/WorldResourceTransfer.h"

#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/SectionHelpers.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/world/Base3dWorldTransferCommands.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/Light.h"
#include "platform/render/World.h"

namespace RenderLib {

namespace {

// The second argument is the length of the name without its terminator, 12 for this one and 17 for
// the next; it has to follow the text when a name changes.
constexpr uint64_t kTransferCategoryHash = ZUN::Hash64("ZUN_Category", 12);
constexpr uint64_t kShadowCastCockpitHash = ZUN::Hash64("ShadowCastCockpit", 17);
// Flags of shadow casters: 0x20 casts in the cockpit view, 0x40 casts through a colour key.
constexpr uint32_t kShadowCastFlags = 0x60u;
// Both bits lie in kShadowCastFlags (0x20 | 0x40 = 0x60), so either one alone passes the shadow
// caster test in Route.
constexpr uint32_t kShadowCastCockpit = 0x20u;
constexpr uint32_t kShadowCastColorKey = 0x40u;

template <typename T>
size_t SizeOf(const ZUN::TManager<T>* list)
{
    return list ? list->GetSize() : 0;
}

// Turns an empty list into a missing one, which MergeItems and RemoveItems answer with 1, as
// nothing to do.
template <typename T>
const ZUN::TManager<T>* NullWhenEmpty(const ZUN::TManager<T>& list)
{
    return list.GetSize() ? &list : nullptr;
}

// Compares exact class ids, so a light class with an id of its own has to be added here before
// Transfer and Remove pass it to the world's lights. The object must not be null; both callers
// test that first.
bool IsLight(const ZUN::CObject3d* object)
{
    switch (object->GetClassId()) {
    case ZUN::kClassPointLight:
    case ZUN::kClassAmbientLight:
    case ZUN::kClassSpotLight:
    case ZUN::kClassDirectionalLight: return true;
    default: return false;
    }
}

// The world's sections entered under the flag (any case), or those whose flag hashes to the
// property's hash when the property came without its name.
void CollectSections(const Base3dWorld& world, const std::string& name, uint64_t hash,
                     std::vector<CWorldRenderSection*>& out)
{
    out.clear();
    for (size_t i = 0; i < world.GetRenderSectionCount(); ++i) {
        const ZUN::TString& key = world.GetRenderSectionKeyAt(i);
        // A name, when there is one, decides alone and the hash is ignored. The search does not
        // stop at the first match, so each section that fits is collected.
        const bool same = name.empty() ? ZUN::Hash64(key.c_str(), key.size()) == hash
                                       : ZUN::EqualsNoCaseAscii(key, name);
        if (same) out.push_back(world.GetRenderSectionAt(i));
    }
}

void CollectSections(const Base3dWorld& world, const char* name, std::vector<CWorldRenderSection*>& out)
{
    // The hash of 0 plays no part as long as the name is not empty, as with the fixed names Route
    // passes.
    CollectSections(world, std::string(name), 0, out);
}

// Adds the object to (or takes it from) every section of the list; true when there was one.
bool Offer(const std::vector<CWorldRenderSection*>& sections, ZUN::CObject3d* object, bool add)
{
    for (CWorldRenderSection* s : sections) {
        if (add) s->TryAddObject(object);
        else s->RemoveObject(object);
    }
    // Tells that a section existed, not that one took the object: whatever TryAddObject did with
    // it, the object counts as placed and does not fall to the no-flag section.
    return !sections.empty();
}

// The rule placement and removal share: property-named sections, shadow casters, particle
// systems, then the no-flag section for what found no place.
void Route(Base3dWorld& world, const ZUN::TManager<ZUN::CObject3d>& objects, CWorldRenderSection* noFlag, bool add)
{
    // CollectSections clears its target first, so `named` can be reused and holds only the
    // sections of the property at hand.
    std::vector<CWorldRenderSection*> shadowCast, particle, named;
    // Looked up once for the whole batch; the search for "Particle" waits for the first particle
    // system, so a batch without one is spared it.
    CollectSections(world, "ShadowCast", shadowCast);
    bool particleLooked = false;
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (!object || !IsRenderableObject(object)) continue;
        const uint32_t flags = object->GetFlags();
        // Decides about the no-flag section. When placing, an ordinary object with "ZUN_Category"
        // set to "Trees" and flag 0x20 goes to the sections "Trees" and "ShadowCast"; if the world
        // has neither, this stays false and the no-flag section gets the object.
        bool placed = false;
        for (size_t p = 0; p < object->GetPropertyCount(); ++p) {
            const uint64_t hash = object->GetPropertyHashAt(p);
            if (hash == kTransferCategoryHash) {
                CollectSections(world, std::string(object->GetPropertyAt(p).GetString()), 0, named);
            } else {
                CollectSections(world, object->GetPropertyNameAt(p), hash, named);
                // Done for placement only: the value "ColorKey", in any case, selects 0x40, and
                // any other value 0x20.
                if (add && hash == kShadowCastCockpitHash) {
                    const bool colorKey = ZUN::EqualsNoCaseAscii(object->GetPropertyAt(p).GetString(), "ColorKey");
                    object->SetFlags(colorKey ? kShadowCastColorKey : kShadowCastCockpit, 0xFFFFFFFFu);
                }
            }
            // A match does not end the loop, so an object with two properties that name sections
            // is offered to both.
            if (Offer(named, object, add)) placed = true;
        }
        // Removal reads the flags as they are now; placement those the object came with.
        if (((add ? flags : object->GetFlags()) & kShadowCastFlags) && Offer(shadowCast, object, add)) placed = true;
        if (object->GetClassId() == WorldResourceTransfer::kClassParticleSystem) {
            if (!particleLooked) {
                CollectSections(world, "Particle", particle);
                particleLooked = true;
            }
            Offer(particle, object, add);
            // A particle system is never drawn by the no-flag section.
            placed = true;
        }
        if (!placed && noFlag) Offer({noFlag}, object, add);
    }
}

// The world settings of the world's environment, when it has any.
WorldSettingContainer* SettingsOf(Base3dWorld& world)
{
    SceneEnvSettings* environment = world.GetSceneEnvSettings();
    return environment ? environment->GetWorldSettingContainer() : nullptr;
}

// Run after the sections have changed, so that no scene goes on with a visibility list from
// before.
void NotifyScenes(Base3dWorld& world)
{
    for (size_t i = 0; i < world.GetSceneListCount(); ++i)
        if (CWorldScene* scene = world.GetSceneAt(i)) scene->ClearVisibilityList();
}

} // namespace

// Adds up list sizes, not distinct items: an object held by both `objects` and `alphaObjects`
// counts twice.
size_t WorldResources::TotalSize() const
{
    return SizeOf(objects) + SizeOf(alphaObjects) + SizeOf(meshes) + SizeOf(materials) + SizeOf(textures) +
           SizeOf(animations) + SizeOf(animators) + SizeOf(skeletons);
}

// The lists are the world's own managers, not copies, so the result is good only while the world
// lives and changes along with it. Given to Remove, each list is source and target at once, which
// is why items are copied there before any is taken out.
WorldResources WorldResources::Of(ZUN::CWorld& world)
{
    WorldResources r;
    r.objects = &world.GetObjectManager();
    r.alphaObjects = &world.GetAlphaObjectManager();
    r.meshes = &world.GetMeshManager();
    r.materials = &world.GetMaterialManager();
    r.textures = &world.GetTextureManager();
    r.animations = &world.GetAnimationManager();
    r.animators = &world.GetAnimatorManager();
    return r;
}

// A missing list leaves its copy empty, and View turns that back into a missing one.
WorldResourceCopies::WorldResourceCopies(const WorldResources& from)
{
    WorldResourceTransfer::CopyItems(from.objects, objects);
    WorldResourceTransfer::CopyItems(from.alphaObjects, alphaObjects);
    WorldResourceTransfer::CopyItems(from.meshes, meshes);
    WorldResourceTransfer::CopyItems(from.materials, materials);
    WorldResourceTransfer::CopyItems(from.textures, textures);
    WorldResourceTransfer::CopyItems(from.animations, animations);
    WorldResourceTransfer::CopyItems(from.animators, animators);
    WorldResourceTransfer::CopyItems(from.skeletons, skeletons);
}

// The pointers lead into this object, so the view must not outlive it.
WorldResources WorldResourceCopies::View() const
{
    WorldResources r;
    r.objects = NullWhenEmpty(objects);
    r.alphaObjects = NullWhenEmpty(alphaObjects);
    r.meshes = NullWhenEmpty(meshes);
    r.materials = NullWhenEmpty(materials);
    r.textures = NullWhenEmpty(textures);
    r.animations = NullWhenEmpty(animations);
    r.animators = NullWhenEmpty(animators);
    r.skeletons = NullWhenEmpty(skeletons);
    return r;
}

int WorldResourceTransfer::Transfer(Base3dWorld& world, const WorldResources& r)
{
    int result = 1;
    if (r.objects) {
        // The settings get the whole list, while the loop below passes over objects the world
        // already holds.
        if (WorldSettingContainer* settings = SettingsOf(world)) settings->AddObjects(*r.objects);
        const size_t count = r.objects->GetSize();
        for (size_t i = 0; i < count; ++i) {
            ZUN::CObject3d* object = r.objects->GetAt(i);
            // Contains tells new objects from those the world has, so this loop must run before
            // the merge; afterwards all would look old. With five objects of which two are in the
            // world already, three reach the material settings and the skinning queue.
            if (!object || world.GetObjectManager().Contains(object)) continue;
            world.GetMaterialSettings().AddObject(object, world.GetConfiguration());
            world.GetSkinning().QueueTransferredObject(object);
            // Instances are drawn as the world's sections decide, not as the file set them up.
            if (object->GetClassId() == ZUN::CInstancingLODModel3d::kClassInstancingLODModel) {
                // The class id test above is what makes this cast valid.
                ZUN::CInstancingLODModel3d::Config* config = static_cast<ZUN::CInstancingLODModel3d*>(object)->GetConfig();
                config->m_bFirstSwitch = 0;
                config->m_bSecondSwitch = 0;
            }
        }
    }
    // One code other than 1 turns the result to 0 for good, but nothing returns early, so a list
    // that fails does not keep the others from being merged.
    auto merged = [&result](int code) {
        if (code != 1) result = 0;
    };
    merged(MergeItems(r.objects, &world.GetObjectManager()));
    merged(MergeItems(r.alphaObjects, &world.GetAlphaObjectManager()));
    merged(MergeItems(r.meshes, &world.GetMeshManager()));
    merged(MergeItems(r.materials, &world.GetMaterialManager()));
    merged(MergeItems(r.textures, &world.GetTextureManager()));
    merged(MergeItems(r.animations, &world.GetAnimationManager()));
    if (r.animators) merged(MergeItems(r.animators, &world.GetAnimatorManager()));

    // The rest concerns `objects` alone: lights and particle systems are not looked for in
    // `alphaObjects`, and a transfer of only meshes or textures posts no command.
    if (!r.objects || !r.objects->GetSize()) return result;
    for (size_t i = 0; i < r.objects->GetSize(); ++i) {
        ZUN::CObject3d* object = r.objects->GetAt(i);
        if (object && IsLight(object)) world.AddLight(object);
    }
    for (size_t i = 0; i < r.objects->GetSize(); ++i) {
        ZUN::CObject3d* object = r.objects->GetAt(i);
        if (object && object->GetClassId() == kClassParticleSystem) world.GetParticleSystems().Add(object);
    }
    // Posted last, so the world's managers, lights and particle systems already include the
    // objects when the command runs.
    world.PostToWorld(MemNew<Base3dWorld::TransferResourcesCmd>(*r.objects, &world), kPostRunOnce);
    return result;
}

int WorldResourceTransfer::Remove(Base3dWorld& world, const WorldResources& r)
{
    int result = 1;
    auto removed = [&result](int code) {
        if (code != 1) result = 0;
    };
    // The objects may be the world's own list: keep them until the command has them.
    ZUN::TManager<ZUN::CObject3d> objects;
    // With lists from WorldResources::Of, r.objects is the very manager the next line takes the
    // objects out of; the loops further down would then find nothing in it, so they walk this
    // copy.
    WorldResourceTransfer::CopyItems(r.objects, objects);
    removed(RemoveItems(&objects, &world.GetObjectManager()));
    if (r.objects) {
        if (WorldSettingContainer* settings = SettingsOf(world)) settings->RemoveObjects(objects);
        for (size_t i = 0; i < objects.GetSize(); ++i) world.GetMaterialSettings().RemoveObject(objects.GetAt(i));
    }
    removed(RemoveItems(r.alphaObjects, &world.GetAlphaObjectManager()));
    removed(RemoveItems(r.meshes, &world.GetMeshManager()));
    removed(RemoveItems(r.materials, &world.GetMaterialManager()));
    removed(RemoveItems(r.textures, &world.GetTextureManager()));
    removed(RemoveItems(r.animations, &world.GetAnimationManager()));
    removed(RemoveItems(r.animators, &world.GetAnimatorManager()));
    // As in Transfer, without objects nothing more is due and no command is posted.
    if (!objects.GetSize()) return result;

    // Only queued here; the skinning lists themselves change in WorldSkinning::Synchronize. Null
    // objects and those without a skin controller are passed over there.
    for (size_t i = 0; i < objects.GetSize(); ++i) world.GetSkinning().QueueRemovedObject(objects.GetAt(i));
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (object && IsLight(object)) world.RemoveLight(object);
    }
    for (size_t i = 0; i < objects.GetSize(); ++i) {
        ZUN::CObject3d* object = objects.GetAt(i);
        if (object && object->GetClassId() == kClassParticleSystem) world.GetParticleSystems().Remove(object);
    }
    world.PostToWorld(MemNew<Base3dWorld::RemoveResourcesCmd>(objects, &world), kPostRunOnce);
    return result;
}

void WorldResourceTransfer::PlaceObjects(Base3dWorld& world, const ZUN::TManager<ZUN::CObject3d>& objects)
{
    // Leaving here also keeps a no-flag section from being made in a world that has no sections.
    if (!world.GetRenderSectionCount()) return;
    CWorldRenderSection* noFlag = world.FindRenderSection(Base3dWorld::kNoFlagSectionId);
    // Comes before the test for objects, so an empty batch has the section made too.
    if (!noFlag) noFlag = world.CreateNoFlagRenderSection();
    if (objects.GetSize()) Route(world, objects, noFlag, true);
    NotifyScenes(world);
}

void WorldResourceTransfer::ApplyWorldSettings(Base3dWorld& world, const ZUN::TManager<ZUN::CObject3d>& added)
{
    // The list serves only for this test. Apply takes no objects and so is not limited to the ones
    // just added.
    if (!added.GetSize()) return;
    if (WorldSettingContainer* settings = SettingsOf(world)) settings->Apply();
}

void WorldResourceTransfer::UnplaceObjects(Base3dWorld& world, const ZUN::TManager<ZUN::CObject3d>& objects)
{
    if (!world.GetRenderSectionCount()) return;
    // Looked up but not created, since a new section would hold nothing to remove; Route leaves
    // out the no-flag step when this is null.
    CWorldRenderSection* noFlag = world.FindRenderSection(Base3dWorld::kNoFlagSectionId);
    // Unlike in PlaceObjects, an empty batch ends here and the scenes keep their visibility lists.
    if (!objects.GetSize()) return;
    // The bent copies of the objects leave with them, whatever else the objects are.
    for (size_t i = 0; i < objects.GetSize(); ++i)
        if (const ZUN::CObject3d* object = objects.GetAt(i)) world.GetCollidableObjects().Detach(object);
    Route(world, objects, noFlag, false);
    // An object handed from its section to another after it was placed (a vehicle the
    // priority section orders) leaves that one too.
    for (size_t k = 0; k < world.GetRenderSectionCount(); ++k)
        if (CWorldRenderSection* section = world.GetRenderSectionAt(k); section->GetClassId() == kSectionPriority)
            for (size_t i = 0; i < objects.GetSize(); ++i) section->RemoveObject(objects.GetAt(i));
    ZUN::CEngine* engine = world.GetEngine();
    // Follows the Detach calls and the removal from the sections. A world without an engine passes
    // a null device.
    world.GetCollidableObjects().CompleteRemovals(engine ? engine->GetRenderDevice() : nullptr);
    NotifyScenes(world);
}

} // namespace RenderLib
