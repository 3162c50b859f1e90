// Loaded content handed to a world and taken back: the world's lists at once, the sections
// by the objects' properties at the next synchronisation, the deferred forms a frame later,
// the source world's objects, the named textures and the light-probe set.
#include "libs/renderlib/world/WorldResourceTransfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/PriorityRenderSection.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/settings/WorldLighSettings.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/renderlib/world/Base3dWorldCommands.h"
#include "libs/zunutils/MainThread.h"
#include "libs/zunutils/SHAlongTrack.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/Animator.h"
#include "platform/render/Archive.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/Light.h"
#include "platform/render/Skeleton.h"
#include "platform/render/SkinController.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/WorldManager.h"
#include "cmake/TestTempFolder.h"

using namespace RenderLib;

namespace {

struct PlainSection : CWorldRenderSection {
    uint32_t GetClassId() const override { return kSectionDefault; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*, uint32_t, float, float) override { return 1; }
};

// A section of a class of its own (as the shadow map's is).
struct OwnClassSection : PlainSection {
    uint32_t GetClassId() const override { return kSectionShadowMap; }
};

// Counts the transfers that reach a derived world's own operation.
struct OverridingWorld : Base3dWorld {
    int TransferResources(const WorldResources& resources) override
    {
        ++transfers;
        return Base3dWorld::TransferResources(resources);
    }
    int transfers = 0;
};

ZUN::CObject3d* MakeObject(const char* name, std::initializer_list<std::pair<const char*, const char*>> properties = {})
{
    auto* o = new ZUN::CObject3d();
    o->SetId(ZUN::Hash64(name));
    for (const auto& p : properties) o->SetProperty(p.first, ZUN::GVariant::FromText(p.second));
    return o;
}

// Lists a loader fills, holding their items (the lists take references of their own).
struct Loaded {
    ZUN::TManager<ZUN::CObject3d> objects, alphaObjects;
    ZUN::TManager<ZUN::Object> meshes, animations, animators;
    ZUN::TManager<ZUN::Material> materials;
    ZUN::TManager<ZUN::ITexture> textures;

    // The list holds the new item's only reference.
    template <typename T, typename U>
    static void Put(ZUN::TManager<T>& list, U* item)
    {
        list.Add(item);
    }
    WorldResources View()
    {
        WorldResources r;
        r.objects = &objects;
        r.alphaObjects = &alphaObjects;
        r.meshes = &meshes;
        r.materials = &materials;
        r.textures = &textures;
        r.animations = &animations;
        r.animators = &animators;
        return r;
    }
};

// A texture named as a loader names it, held by the list alone.
void PutTexture(ZUN::TManager<ZUN::ITexture>& list, const char* name)
{
    ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    t->SetNameId(ZUN::Hash64(name));
    list.Add(t);
    ZUN::ObjectRef::Release(t);
}

} // namespace

class TransferFixture : public TWorldFixture<OverridingWorld> {
protected:
    // What is left goes with a shutdown and its synchronisation before the count is taken.
    void TearDown() override
    {
        m_loaded.reset();
        if (m_world) {
            m_world->Shutdown();
            Frame();
        }
        TWorldFixture::TearDown();
    }
    // The owner's last step after a shutdown (or a termination) and its synchronisation.
    void DestroyWorld()
    {
        m_engine->GetWorldManager()->RemoveWorld(m_world);
        ZUN::ObjectRef::Release(m_world);
        m_world = nullptr;
    }
    PlainSection* Section(const char* objectFlag, const char* name)
    {
        auto* s = MemNew<PlainSection>();
        s->SetName(name);
        m_world->AttachRenderSection(objectFlag, s);
        return s;
    }
    // Two objects, a directional light and a particle system, one of each other resource.
    Loaded& Fill()
    {
        Loaded& l = *m_loaded;
        Loaded::Put(l.objects, MakeObject("Car", {{"Cars", "1"}}));
        Loaded::Put(l.objects, MakeObject("Rock"));
        Loaded::Put(l.objects, new ZUN::CLight(ZUN::kClassDirectionalLight));
        Loaded::Put(l.objects, new ZUN::CParticleSystem());
        Loaded::Put(l.alphaObjects, MakeObject("Glass"));
        Loaded::Put(l.meshes, new ZUN::CRenderObject());
        Loaded::Put(l.animations, new ZUN::CRenderObject());
        Loaded::Put(l.animators, new ZUN::CAnimator());
        Loaded::Put(l.materials, new ZUN::Material());
        PutTexture(l.textures, "Rain");
        return l;
    }
    size_t WorldTotal() { return WorldResources::Of(*m_world).TotalSize(); }

    std::unique_ptr<Loaded> m_loaded = std::make_unique<Loaded>();
};

TEST_F(TransferFixture, TransferThenRemoveBringsTheWorldBack)
{
    PlainSection* cars = Section("Cars", "CarSection");
    Frame();
    Loaded& l = Fill();
    EXPECT_EQ(1, m_world->TransferResources(l.View()));
    // The lists, lights and particle systems change at once; the sections wait.
    EXPECT_EQ(4u, m_world->GetObjectManager().GetSize());
    EXPECT_EQ(1u, m_world->GetAlphaObjectManager().GetSize());
    EXPECT_EQ(10u, WorldTotal());
    EXPECT_EQ(1u, m_world->GetLightManager().GetSize());
    EXPECT_EQ(1u, m_world->GetParticleSystems().GetSize());
    EXPECT_EQ(0u, cars->GetObjects().GetSize());
    // Handing the same again adds nothing.
    EXPECT_EQ(1, m_world->TransferResources(l.View()));
    EXPECT_EQ(10u, WorldTotal());
    Frame();
    ASSERT_EQ(1u, cars->GetObjects().GetSize());
    EXPECT_EQ(l.objects.GetAt(0), cars->GetObjects().GetAt(0));
    CWorldRenderSection* noFlag = m_world->FindRenderSection(Base3dWorld::kNoFlagSectionId);
    ASSERT_NE(nullptr, noFlag);
    // The rock goes to the no-flag section; neither the light nor the particle system does.
    ASSERT_EQ(1u, noFlag->GetObjects().GetSize());
    EXPECT_EQ(l.objects.GetAt(1), noFlag->GetObjects().GetAt(0));

    EXPECT_EQ(1, m_world->RemoveResources(l.View()));
    EXPECT_EQ(0u, WorldTotal());
    EXPECT_EQ(0u, m_world->GetLightManager().GetSize());
    EXPECT_EQ(0u, m_world->GetParticleSystems().GetSize());
    EXPECT_EQ(1u, cars->GetObjects().GetSize());
    Frame();
    EXPECT_EQ(0u, cars->GetObjects().GetSize());
    EXPECT_EQ(0u, noFlag->GetObjects().GetSize());
    // Removing what the world never had leaves it as it is and still posts the command.
    const size_t posted = m_world->GetWorldCommandManager()->GetPostedCount();
    EXPECT_EQ(1, m_world->RemoveResources(l.View()));
    EXPECT_EQ(posted + 1, m_world->GetWorldCommandManager()->GetPostedCount());
}

TEST_F(TransferFixture, PropertiesChooseTheSections)
{
    PlainSection* trees = Section("Trees", "TreeSection");
    PlainSection* category = Section("ZUN_Category", "CategorySection");
    PlainSection* shadow = Section("ShadowCast", "ShadowSection");
    PlainSection* cockpit = Section("shadowcastcockpit", "CockpitSection");
    PlainSection* lowerTrees = Section("trees", "LowerTreeSection");
    Frame();
    ZUN::CObject3d* pine = MakeObject("Pine", {{"ZUN_Category", "Trees"}});
    ZUN::CObject3d* mirror = MakeObject("Mirror", {{"ShadowCastCockpit", "colorKEY"}});
    ZUN::CObject3d* seat = MakeObject("Seat", {{"ShadowCastCockpit", "Opaque"}});
    ZUN::CObject3d* hidden = MakeObject("Hidden", {{"ZUN_Category", "NotRenderable"}});
    ZUN::CObject3d* sparks = new ZUN::CParticleSystem();
    // A placed object's collision shape: physics only, in no section even with a category.
    ZUN::CObject3d* shape = MakeObject("COLLISIONSHAPE");
    ZUN::CObject3d* treeShape = MakeObject("COLLISIONSHAPE", {{"ZUN_Category", "Trees"}});
    for (ZUN::CObject3d* o : {pine, mirror, seat, hidden, sparks, shape, treeShape}) Loaded::Put(m_loaded->objects, o);
    EXPECT_EQ(1, m_world->TransferResources(m_loaded->View()));
    Frame();
    // A category names its sections by its value (any case), never the "ZUN_Category" one.
    EXPECT_TRUE(trees->ContainsObject(pine));
    EXPECT_TRUE(lowerTrees->ContainsObject(pine));
    EXPECT_EQ(0u, category->GetObjects().GetSize());
    EXPECT_EQ(0x40u, mirror->GetFlags());
    EXPECT_EQ(0x20u, seat->GetFlags());
    EXPECT_TRUE(cockpit->ContainsObject(mirror));
    EXPECT_TRUE(cockpit->ContainsObject(seat));
    // The flags were not set when the command read them.
    EXPECT_EQ(0u, shadow->GetObjects().GetSize());
    CWorldRenderSection* noFlag = m_world->FindRenderSection(Base3dWorld::kNoFlagSectionId);
    ASSERT_NE(nullptr, noFlag);
    // No "Particle" section: the particle system is still not drawn by the no-flag section.
    EXPECT_EQ(0u, noFlag->GetObjects().GetSize());
    EXPECT_FALSE(trees->ContainsObject(hidden));
    EXPECT_FALSE(trees->ContainsObject(treeShape));
    EXPECT_FALSE(noFlag->ContainsObject(shape));

    // The next hand-over sees the flags.
    EXPECT_EQ(1, m_world->TransferObject(mirror, false));
    Frame();
    EXPECT_TRUE(shadow->ContainsObject(mirror));
    EXPECT_EQ(1, m_world->RemoveResources(m_loaded->View()));
    Frame();
    EXPECT_FALSE(shadow->ContainsObject(mirror));
    EXPECT_FALSE(cockpit->ContainsObject(seat));
    EXPECT_FALSE(trees->ContainsObject(pine));
}

TEST_F(TransferFixture, ObjectsHandedOnLeaveTheDefaultSectionsAndThenTheWorldFromTheSectionTheyWereHandedTo)
{
    PlainSection* cars = Section("Cars", "CarSection");
    auto* shadows = MemNew<OwnClassSection>();
    shadows->SetName("ShadowSection");
    m_world->AttachRenderSection("Cars", shadows);
    auto* ordered = MemNew<PriorityRenderSection>();
    ordered->SetName("OpaqueDynamicSection");
    m_world->AttachRenderSection("OpaqueDynamic", ordered);
    Frame();
    ZUN::CObject3d* car = MakeObject("Car", {{"Cars", "1"}});
    ZUN::CObject3d* wheel = MakeObject("Wheel", {{"Cars", "1"}});
    ZUN::CObject3d* rock = MakeObject("Rock", {{"ShadowCast", "1"}});
    for (ZUN::CObject3d* o : {car, wheel, rock}) Loaded::Put(m_loaded->objects, o);
    EXPECT_EQ(1, m_world->TransferResources(m_loaded->View()));
    Frame();
    ASSERT_TRUE(cars->ContainsObject(car));

    // The car and the rock handed on: the car at the synchronisation, from the default
    // section alone; the rock, in no default section, stays where it is, and the wheel,
    // not handed, stays with the cars.
    EXPECT_TRUE(m_world->HandObjectsToSection({car, rock}, ordered));
    EXPECT_FALSE(ordered->ContainsObject(car));
    Frame();
    EXPECT_TRUE(ordered->ContainsObject(car));
    EXPECT_FALSE(cars->ContainsObject(car));
    EXPECT_TRUE(shadows->ContainsObject(car));
    EXPECT_FALSE(ordered->ContainsObject(rock));
    EXPECT_TRUE(cars->ContainsObject(wheel));
    EXPECT_FALSE(ordered->ContainsObject(wheel));

    // Leaving the world takes the car from the section it was handed to as well.
    EXPECT_EQ(1, m_world->RemoveResources(m_loaded->View()));
    Frame();
    EXPECT_FALSE(ordered->ContainsObject(car));
    EXPECT_FALSE(shadows->ContainsObject(car));
    EXPECT_FALSE(cars->ContainsObject(wheel));
}

TEST_F(TransferFixture, AWorldWithoutSectionsIgnoresThePlacement)
{
    auto* scene = MemNew<CDefaultWorldScene>();
    scene->SetName("Main");
    m_world->AddScene(scene, ZUN::CGrowableArray<SceneEntryDesc>(), nullptr);
    Frame();
    scene->InitObjectVisibilityTest();
    ASSERT_FALSE(scene->IsVisibilityDirty());
    Loaded::Put(m_loaded->objects, MakeObject("Rock"));
    EXPECT_EQ(1, m_world->TransferResources(m_loaded->View()));
    Frame();
    EXPECT_EQ(0u, m_world->GetRenderSectionCount());
    EXPECT_FALSE(scene->IsVisibilityDirty());
    // With a section the scenes are told the objects changed.
    Section("Cars", "CarSection");
    EXPECT_EQ(1, m_world->TransferResources(m_loaded->View()));
    Frame();
    EXPECT_TRUE(scene->IsVisibilityDirty());
}

TEST_F(TransferFixture, DeferredTransfersRunAtTheFirstHookAfterTheNextSynchronisation)
{
    PlainSection* cars = Section("Cars", "CarSection");
    Frame();
    Loaded& l = Fill();
    EXPECT_EQ(1, m_world->AsyncTransferResources(l.View()));
    EXPECT_EQ(0u, WorldTotal());
    Frame(); // the synchronisation takes the command in
    EXPECT_EQ(0u, WorldTotal());
    Frame(); // its hook transfers through the derived world; the synchronisation places
    EXPECT_EQ(10u, WorldTotal());
    EXPECT_EQ(1, m_world->transfers);
    EXPECT_EQ(1u, cars->GetObjects().GetSize());
    Frame();
    EXPECT_EQ(1, m_world->transfers);
    EXPECT_EQ(1u, m_world->GetWorldCommandManager()->GetPersistentCount()); // the main command

    EXPECT_EQ(1, m_world->AsyncRemoveResources(l.View()));
    Frame();
    EXPECT_EQ(10u, WorldTotal());
    Frame();
    EXPECT_EQ(0u, WorldTotal());
    EXPECT_EQ(0u, cars->GetObjects().GetSize());

    // Nothing to hand over: done, nothing posted.
    const size_t posted = m_world->GetWorldCommandManager()->GetPostedCount();
    EXPECT_EQ(1, m_world->AsyncTransferResources(WorldResources()));
    EXPECT_EQ(1, m_world->AsyncTransferObject(nullptr, true));
    EXPECT_EQ(posted, m_world->GetWorldCommandManager()->GetPostedCount());
}

TEST_F(TransferFixture, WholeWorldsAndSingleObjects)
{
    EXPECT_EQ(0, m_world->TransferResourcesFrom(nullptr));
    EXPECT_EQ(0, m_world->RemoveResourcesOf(nullptr));
    EXPECT_EQ(0, m_world->TransferResourcesFromAsync(nullptr));
    EXPECT_EQ(0, m_world->RemoveResourcesOfAsync(nullptr));
    EXPECT_EQ(1, m_world->TransferObject(nullptr, true));

    ZUN::CWorld* loaded = ZUN::CWorldManager::Create(ZUN::Archive::kFileWorldClassId);
    ZUN::ObjectRef::AddRef(loaded);
    Loaded::Put(loaded->GetObjectManager(), MakeObject("Rock"));
    Loaded::Put(loaded->GetAnimatorManager(), new ZUN::CAnimator());
    PutTexture(loaded->GetTextureManager(), "Rain");
    EXPECT_EQ(1, m_world->TransferResourcesFrom(loaded));
    EXPECT_EQ(3u, WorldTotal());
    EXPECT_EQ(1, m_world->RemoveResourcesOf(loaded));
    EXPECT_EQ(0u, WorldTotal());
    EXPECT_EQ(1, m_world->TransferResourcesFromAsync(loaded));
    Frame();
    Frame();
    EXPECT_EQ(3u, WorldTotal());
    EXPECT_EQ(1, m_world->RemoveResourcesOfAsync(loaded));
    Frame();
    Frame();
    EXPECT_EQ(0u, WorldTotal());
    ZUN::ObjectRef::Release(loaded);

    ZUN::CObject3d* glass = MakeObject("Glass");
    ZUN::ObjectRef::AddRef(glass);
    EXPECT_EQ(1, m_world->TransferObject(glass, true));
    EXPECT_TRUE(m_world->GetObjectManager().Contains(glass));
    EXPECT_TRUE(m_world->GetAlphaObjectManager().Contains(glass));
    ZUN::CObject3d* rock = MakeObject("Rock");
    ZUN::ObjectRef::AddRef(rock);
    EXPECT_EQ(1, m_world->AsyncTransferObject(rock, false));
    Frame();
    Frame();
    EXPECT_TRUE(m_world->GetObjectManager().Contains(rock));
    EXPECT_FALSE(m_world->GetAlphaObjectManager().Contains(rock));
    ZUN::ObjectRef::Release(glass);
    ZUN::ObjectRef::Release(rock);
}

TEST_F(TransferFixture, ASourceWorldShowsItsObjectsAndTheReplacedOneIsLetGo)
{
    auto makeSource = [](const char* objectName) {
        ZUN::CWorld* w = ZUN::CWorldManager::Create(ZUN::Archive::kFileWorldClassId);
        ZUN::ObjectRef::AddRef(w);
        Loaded::Put(w->GetObjectManager(), MakeObject(objectName));
        Loaded::Put(w->GetAlphaObjectManager(), MakeObject("Glass"));
        PutTexture(w->GetTextureManager(), "Rain");
        Loaded::Put(w->GetMeshManager(), new ZUN::CRenderObject());
        return w;
    };
    ZUN::CWorld* first = makeSource("Stage");
    ZUN::CWorld* second = makeSource("Other");
    RecordMainThread();
    m_world->SetSourceWorld(first);
    EXPECT_EQ(2, first->GetRefCount());
    // Objects, alpha objects and textures; the meshes stay the source's own.
    EXPECT_TRUE(m_world->GetObjectManager().Contains(first->GetObjectManager().GetAt(0)));
    EXPECT_EQ(1u, m_world->GetAlphaObjectManager().GetSize());
    EXPECT_EQ(1u, m_world->GetTextureManager().GetSize());
    EXPECT_EQ(0u, m_world->GetMeshManager().GetSize());

    // Off the main thread the hand-over waits for the world's command manager.
    std::thread([&] { m_world->SetSourceWorld(second); }).join();
    EXPECT_EQ(1, first->GetRefCount());
    EXPECT_EQ(2, second->GetRefCount());
    EXPECT_FALSE(m_world->GetObjectManager().Contains(second->GetObjectManager().GetAt(0)));
    Frame();
    Frame();
    EXPECT_TRUE(m_world->GetObjectManager().Contains(second->GetObjectManager().GetAt(0)));
    ForgetMainThread();

    m_world->SetSourceWorld(nullptr);
    EXPECT_EQ(1, second->GetRefCount());
    ZUN::ObjectRef::Release(first);
    ZUN::ObjectRef::Release(second);
}

TEST_F(TransferFixture, SkinnedAndInstancedObjectsAreSetUpOnceWhenTheyEnter)
{
    ZUN::CObject3d* soft = MakeObject("Driver");
    auto* softSkin = new ZUN::SkinController();
    softSkin->EnableSoftwareSkinning(true, false);
    soft->AddController(softSkin);
    ZUN::CObject3d* shaded = MakeObject("Crowd");
    auto* shadedSkin = new ZUN::SkinController();
    shadedSkin->EnableCompileSkinPaletteAtRenderPass(true);
    shadedSkin->AddSkeleton(new ZUN::CSkeleton(4));
    shaded->AddController(shadedSkin);
    auto* trees = new ZUN::CInstancingLODModel3d();
    for (ZUN::CObject3d* o : {soft, shaded, static_cast<ZUN::CObject3d*>(trees)}) Loaded::Put(m_loaded->objects, o);
    EXPECT_EQ(1, m_world->TransferResources(m_loaded->View()));
    const WorldSkinning& skinning = m_world->GetSkinning();
    ASSERT_EQ(1u, skinning.GetPendingAdditions().Count());
    EXPECT_EQ(softSkin, skinning.GetPendingAdditions()[0]);
    ASSERT_EQ(1u, skinning.GetPendingPalettes().Count());
    EXPECT_EQ(4u, skinning.GetPendingPalettes()[0].palette.Count());
    EXPECT_EQ(0, trees->GetConfig()->m_bFirstSwitch);
    EXPECT_EQ(0, trees->GetConfig()->m_bSecondSwitch);
    // Objects the world has already are not set up again.
    trees->GetConfig()->m_bFirstSwitch = 1;
    EXPECT_EQ(1, m_world->TransferResources(m_loaded->View()));
    EXPECT_EQ(1, trees->GetConfig()->m_bFirstSwitch);
    EXPECT_EQ(1u, skinning.GetPendingAdditions().Count());
    // Taking them out queues their removal and undoes what was still pending.
    EXPECT_EQ(1, m_world->RemoveResources(m_loaded->View()));
    EXPECT_EQ(0u, skinning.GetPendingAdditions().Count());
    EXPECT_EQ(0u, skinning.GetPendingPalettes().Count());
    EXPECT_EQ(2u, skinning.GetPendingRemovals().Count());
}

TEST_F(TransferFixture, TheBentCopiesOfRemovedObjectsLeaveAtTheSynchronisation)
{
    ZUN::CObject3d* fence = MakeObject("Fence");
    ZUN::CObject3d* sign = MakeObject("Sign");
    fence->SetUniqueId(7);
    sign->SetUniqueId(8);
    Loaded::Put(m_loaded->objects, fence);
    Loaded::Put(m_loaded->objects, sign);
    Section("Cars", "CarSection");
    m_world->TransferResources(m_loaded->View());
    CDeformableCollidableObj3dManager& collidables = m_world->GetCollidableObjects();
    ASSERT_TRUE(collidables.AddCollidable(fence, 0));
    ASSERT_TRUE(collidables.AddCollidable(sign, 0));
    Frame();
    ZUN::TManager<ZUN::CObject3d> leaving;
    leaving.Add(fence);
    WorldResources r;
    r.objects = &leaving;
    m_world->RemoveResources(r);
    EXPECT_EQ(2u, collidables.GetCount());
    Frame();
    ASSERT_EQ(1u, collidables.GetCount());
    EXPECT_EQ(sign, collidables.GetAt(0)->GetObject());
    EXPECT_EQ(0u, collidables.GetPendingRemovals().Count());
}

namespace {
// Counts the objects it is told of.
struct CountingSetting : WorldSetting {
    void AddObjects(const ZUN::TManager<ZUN::CObject3d>& objects) override { added += objects.GetSize(); }
    void RemoveObjects(const ZUN::TManager<ZUN::CObject3d>& objects) override { removed += objects.GetSize(); }
    void Apply() override { ++applied; }
    size_t added = 0, removed = 0, applied = 0;
};
} // namespace

TEST_F(TransferFixture, TheEnvironmentsWorldSettingsAreToldOfTheObjects)
{
    // No environment, or one without settings: nothing to tell.
    Loaded& l = Fill();
    EXPECT_EQ(1, m_world->TransferResources(l.View()));
    EXPECT_EQ(1, m_world->RemoveResources(l.View()));
    m_world->SetSceneEnvSettings(SceneEnvSettings::Create());
    WorldSettingContainer* settings = WorldSettingContainer::Create();
    auto* counting = MemNew<CountingSetting>();
    settings->Add(counting);
    m_world->GetSceneEnvSettings()->SetWorldSettingContainer(settings);
    EXPECT_EQ(1, m_world->TransferResources(l.View()));
    EXPECT_EQ(4u, counting->added);
    EXPECT_EQ(0u, counting->removed);
    // Only lists with objects are told.
    WorldResources texturesOnly;
    texturesOnly.textures = &l.textures;
    m_world->TransferResources(texturesOnly);
    m_world->RemoveResources(texturesOnly);
    EXPECT_EQ(4u, counting->added);
    EXPECT_EQ(1, m_world->RemoveResources(l.View()));
    EXPECT_EQ(4u, counting->removed);
}

TEST_F(TransferFixture, TheWorldSettingsReachTheMaterialsAtTheSynchronisationCompletingATransfer)
{
    using ZUN::Graphics::ParamSemantic;
    const ParamSemantic ambient = ParamSemantic::FromId(0x6352236Bu);
    auto* material = new ZUN::Material(ZUN::Material::kClassEffectMaterial);
    material->AddParam(ambient, 16);
    ZUN::CObject3d* object = MakeObject("Rock");
    object->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(material)).Get());
    Loaded& l = *m_loaded;
    Loaded::Put(l.objects, object);

    m_world->SetSceneEnvSettings(SceneEnvSettings::Create());
    WorldSettingContainer* settings = WorldSettingContainer::Create();
    auto* light = MemNew<WorldLighSettings>();
    light->m_ambient = ZUN::GColor{0, 0, 255, 255};
    // No category named: every object but none of them.
    light->SetCategoryMatchingMode(MaterialWorldSetting::MatchingMode::eAllBut);
    settings->Add(light);
    auto* counting = MemNew<CountingSetting>();
    settings->Add(counting);
    m_world->GetSceneEnvSettings()->SetWorldSettingContainer(settings);

    // A transfer without objects completes nothing to apply.
    WorldResources texturesOnly;
    texturesOnly.textures = &l.textures;
    m_world->TransferResources(texturesOnly);
    Frame();
    EXPECT_EQ(0u, counting->applied);

    ASSERT_EQ(1, m_world->TransferResources(l.View()));
    ZUN::GVector4 value{};
    ASSERT_TRUE(material->FindVector4Param(ambient, &value));
    EXPECT_FLOAT_EQ(value.x, 0.0f);
    EXPECT_EQ(0u, counting->applied);
    Frame();
    ASSERT_TRUE(material->FindVector4Param(ambient, &value));
    EXPECT_FLOAT_EQ(value.x, 1.0f);
    EXPECT_FLOAT_EQ(value.z, 0.0f);
    EXPECT_EQ(1u, counting->applied);
    Frame();
    EXPECT_EQ(1u, counting->applied);

    // Taking objects away applies nothing.
    ASSERT_EQ(1, m_world->RemoveResources(l.View()));
    Frame();
    EXPECT_EQ(1u, counting->applied);
}

TEST_F(TransferFixture, RegisteredTexturesAreTheListedOnesTheWorldHoldsAndTheNeutralTable)
{
    Loaded& l = *m_loaded;
    PutTexture(l.textures, "Rain");
    PutTexture(l.textures, "NeutralRGBTable");
    PutTexture(l.textures, "Noise");
    m_world->TransferResources(l.View());
    const uint64_t ids[] = {ZUN::Hash64("Rain"), ZUN::Hash64("Missing")};
    m_world->RegisterTextures(ids, 2);
    const NamedTextureTable& table = m_world->GetNamedTextures();
    EXPECT_EQ(2u, table.Count());
    EXPECT_EQ(l.textures.GetAt(0), table.Find(ZUN::Hash64("Rain")));
    EXPECT_EQ(l.textures.GetAt(1), table.Find(ZUN::Hash64("NeutralRGBTable")));
    EXPECT_EQ(nullptr, table.Find(ZUN::Hash64("Noise")));
    EXPECT_EQ(nullptr, table.Find(ZUN::Hash64("Missing")));
    EXPECT_LT(table.GetIdAt(0), table.GetIdAt(1));
    // A new list replaces the table.
    m_world->RegisterTextures(nullptr, 0);
    EXPECT_EQ(1u, table.Count());
    EXPECT_EQ(nullptr, table.Find(ZUN::Hash64("Rain")));
    m_world->RemoveResources(l.View());
    m_world->RegisterTextures(ids, 2);
    EXPECT_EQ(0u, table.Count());
    // Emptying the world empties the table with it.
    m_world->TransferResources(l.View());
    m_world->RegisterTextures(ids, 2);
    m_world->Clear();
    Frame();
    EXPECT_EQ(0u, table.Count());
}


// Light-probe files as game paths inside an installation folder of this run's own.
class LightProbeFixture : public TransferFixture {
protected:
    void SetUp() override
    {
        TransferFixture::SetUp();
        m_savedRoot = ZUN::GetInstallRoot();
        m_folder = QelTest::TempFolder() + "probes-" + std::to_string(std::random_device{}()) + "/";
        std::filesystem::create_directories(m_folder);
        ASSERT_TRUE(ZUN::SetInstallRoot(m_folder.c_str()));
    }
    void TearDown() override
    {
        TransferFixture::TearDown();
        ZUN::SetInstallRoot(m_savedRoot.c_str());
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // The game path of a written set of `keys` keys, cut short when damaged.
    std::string WriteProbes(const char* name, uint32_t keys, bool damaged = false)
    {
        std::vector<SHAlongTrack::Key> list(keys);
        for (uint32_t i = 0; i < keys; ++i) list[i].position = 10.0f * float(i);
        std::vector<uint8_t> bytes =
            ZUN::Archive::WriteObject(SHAlongTrack::kClassId, 3, SHAlongTrack::WriteRecord(list, 3));
        if (damaged) bytes.resize(bytes.size() - 3);
        std::ofstream(m_folder + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return name;
    }

    std::string m_savedRoot;
    std::string m_folder;
};

TEST_F(LightProbeFixture, LoadingReplacesTheSetAndAFailureLeavesNone)
{
    ASSERT_TRUE(m_world->LoadLightProbes(WriteProbes("Coast.tsh", 2).c_str())) << m_world->GetLightProbeMessage();
    ASSERT_NE(nullptr, m_world->GetLightProbeSet());
    EXPECT_EQ(2u, m_world->GetLightProbeSet()->GetKeyCount());
    ASSERT_TRUE(m_world->LoadLightProbes(WriteProbes("Forest.tsh", 3).c_str()));
    EXPECT_EQ(3u, m_world->GetLightProbeSet()->GetKeyCount());
    EXPECT_TRUE(m_world->GetLightProbeMessage().empty());

    EXPECT_FALSE(m_world->LoadLightProbes(WriteProbes("Broken.tsh", 2, true).c_str()));
    EXPECT_EQ(nullptr, m_world->GetLightProbeSet());
    EXPECT_NE(std::string::npos, m_world->GetLightProbeMessage().find("Broken.tsh"));
    EXPECT_FALSE(m_world->LoadLightProbes("Nowhere.tsh"));
    EXPECT_NE(std::string::npos, m_world->GetLightProbeMessage().find("Nowhere.tsh"));
}

// The set lights the device when the race gives new values: the two keys around the position,
// blended, scaled by the record's multipliers (the cockpit's own in the cockpit view), looped
// when asked and square-rooted last; once, until the values change again.
TEST_F(LightProbeFixture, TheSetLightsTheDeviceAtThePositionWhenTheValuesChange)
{
    std::vector<SHAlongTrack::Key> keys(2);
    keys[0].position = 100.0f;
    keys[1].position = 900.0f;
    for (SHAlongTrack::Key& k : keys) {
        k.probe.order = 1;
        k.probe.coefficients[0] = {k.position, 0.0f, 0.0f};
        for (ZUN::GVector3& c : k.ambient) c = {k.position, k.position, k.position};
    }
    const std::vector<uint8_t> bytes =
        ZUN::Archive::WriteObject(SHAlongTrack::kClassId, 3, SHAlongTrack::WriteRecord(keys, 3));
    std::ofstream(m_folder + "Loop.tsh", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(m_world->LoadLightProbes("Loop.tsh")) << m_world->GetLightProbeMessage();
    auto* env = SceneEnvSettings::Create();
    LightSourceForDynamic& dynamic = env->m_LightSources.Dynamic;
    // Outside: the sides scaled by 1/100; in the cockpit by 1/25.
    dynamic.AmbientProbeMultiplier.Sides = {0.01f, 0.01f, 0.01f};
    dynamic.AmbientProbeMultiplier2.Sides = {0.04f, 0.04f, 0.04f};
    dynamic.AmbientProbeMultiplier.m_SHLightsIntensityScaleRGB = {0.5f, 0.5f, 0.5f};
    m_world->SetSceneEnvSettings(env);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();

    const struct {
        bool cockpit;
        float position;
        bool looping;
        float blended; // the position the keys blend to
        float sideScale;
    } cases[] = {
        {false, 500.0f, false, 500.0f, 0.01f},
        {false, 950.0f, true, 700.0f, 0.01f},  // 900 towards 100 (at 1100) by 0.25
        {false, 950.0f, false, 900.0f, 0.01f}, // beyond the last key: the last alone
        {true, 500.0f, false, 500.0f, 0.04f},
    };
    for (const auto& c : cases) {
        m_world->SetCockpitLighting(c.cockpit);
        m_world->SetLightProbeParams(c.position, 1000.0f, c.looping);
        Frame();
        EXPECT_FALSE(m_world->IsLightProbeChanged());
        ASSERT_EQ(1u, device->GetLightProbeCount());
        EXPECT_NEAR(c.blended, device->GetLightProbe(0).x, 1e-3f) << c.position << " " << c.looping;
        EXPECT_NEAR(std::sqrt(c.blended * c.sideScale), device->GetAmbientProbeColor(0).x, 1e-4f)
            << c.position << " " << c.looping << " " << c.cockpit;
        // The up and down slots keep their unit scales: only the square root.
        EXPECT_NEAR(std::sqrt(c.blended), device->GetAmbientProbeColor(2).y, 1e-3f) << c.position;
        EXPECT_EQ(c.cockpit ? 1.0f : 0.5f, device->GetSHLightsIntensityScale().x) << c.cockpit;
    }
    // Unchanged values are not applied again.
    const ZUN::GVector4 marker[1] = {{-5.0f, 0.0f, 0.0f, 0.0f}};
    device->SetLightProbes(marker, 1, 1.0f);
    Frame();
    EXPECT_EQ(-5.0f, device->GetLightProbe(0).x);
}

// The sample forest stage's set (baked by trackgen from its line): the race's position in its
// wood (9.3 to 9.9 km along the line) lights the device less than the open road before and
// after it, in the probes' constant term and in their light on a face turned along +x.
TEST_F(LightProbeFixture, TheForestStagesSetLightsTheDeviceDarkerInItsWoodThanOnItsOpenRoad)
{
    std::filesystem::copy_file(std::string(QEL_SAMPLE_STAGE) + "/Data/Tracks/ForestStage/ForestStage.tsh",
                               m_folder + "ForestStage.tsh");
    ASSERT_TRUE(m_world->LoadLightProbes("ForestStage.tsh")) << m_world->GetLightProbeMessage();
    m_world->SetSceneEnvSettings(SceneEnvSettings::Create());
    m_world->SetEnabledAll(ZUN::kWorldAll);
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    const auto lightAt = [&](float along, float& constant, float& side) {
        m_world->SetLightProbeParams(along, 0.0f, false);
        Frame();
        ASSERT_EQ(9u, device->GetLightProbeCount());
        constant = device->GetLightProbe(0).x;
        side = 0.282095f * device->GetLightProbe(0).x + 0.488603f * device->GetLightProbe(3).x;
    };
    float open[2], wood[2], after[2];
    ASSERT_NO_FATAL_FAILURE(lightAt(2000.0f, open[0], open[1]));
    ASSERT_NO_FATAL_FAILURE(lightAt(9600.0f, wood[0], wood[1]));
    ASSERT_NO_FATAL_FAILURE(lightAt(11000.0f, after[0], after[1]));
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(wood[i], 0.95f * open[i]) << i;
        EXPECT_LT(wood[i], 0.95f * after[i]) << i;
    }
    // The next stage without a set: no probe of this one's lights its cars.
    m_world->ReleaseConfiguration();
    m_world->SetSceneEnvSettings(SceneEnvSettings::Create());
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(0u, device->GetLightProbeCount());
}

TEST_F(LightProbeFixture, TheSetGoesWithTheConfigurationAndWithTheTermination)
{
    ASSERT_TRUE(m_world->LoadLightProbes(WriteProbes("Coast.tsh", 2).c_str())) << m_world->GetLightProbeMessage();
    m_world->ReleaseConfiguration();
    EXPECT_EQ(nullptr, m_world->GetLightProbeSet());
    ASSERT_TRUE(m_world->LoadLightProbes(WriteProbes("Coast.tsh", 2).c_str())) << m_world->GetLightProbeMessage();
    // The terminate command alone, without the clear that comes before it in a shutdown.
    m_world->GetWorldCommandManager()->Post(MemNew<Base3dWorld::TerminateWorldCmd>(m_world), kPostRunOnce);
    EXPECT_NE(nullptr, m_world->GetLightProbeSet());
    Frame();
    EXPECT_EQ(nullptr, m_world->GetLightProbeSet());
    EXPECT_EQ(nullptr, m_world->GetWorldCommandManager());
    DestroyWorld();
}

TEST_F(TransferFixture, ShutdownOneSynchronisationAndDestructionLeaveNoTransferredObjectAlive)
{
    Section("Cars", "CarSection");
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    Loaded& l = Fill();
    m_world->TransferResources(l.View());
    m_world->AsyncTransferObject(l.alphaObjects.GetAt(0), true);
    const uint64_t ids[] = {ZUN::Hash64("Rain")};
    m_world->RegisterTextures(ids, 1);
    Frame();
    m_loaded.reset();
    m_world->Shutdown();
    Frame();
    DestroyWorld();
    // TearDown compares the live-object count with the one before the world was made.
}
