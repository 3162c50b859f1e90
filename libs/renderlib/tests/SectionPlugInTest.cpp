// A section's plug-ins and sorters: which items a frame lists, in which order, and which
// objects draw themselves.
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SortMeshesByEffect.h"
#include "libs/renderlib/sections/SortMeshesByInvDist.h"
#include "libs/renderlib/sections/SortMeshesByMaterial.h"
#include "libs/renderlib/sections/WRSPlugInPresort.h"
#include "libs/renderlib/sections/WRSPlugInRealtimePresort.h"
#include "libs/renderlib/sections/WRSPlugInSort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/Effect.h"
#include "platform/render/InstancingLODModel3d.h"
#include "platform/render/LODModel3d.h"
#include "platform/render/Manager.h"

using namespace RenderLib;
using ZUN::CMesh;
using ZUN::CObject3d;
using ZUN::TRef;

namespace {

// Objects, meshes and materials of one test; the manager is what a section hands over.
struct ItemScene {
    // The plug-ins and sorters are made by class id: their kinds are registered first, as a
    // world's construction does, whichever test of the program ran before.
    ItemScene() { RegisterWorldConstructionKinds(); }

    // The order of adding is the index that the visibility flags and GetEntry use in the tests
    // below.
    ZUN::TManager<CObject3d> objects;
    // Keeps everything the helpers make alive, so the raw pointers they return stay valid as long
    // as the scene. Tests declare the scene before their plug-in, so the plug-in is destroyed
    // first.
    std::vector<TRef<ZUN::Object>> held;

    // Makes a material of the default kind, which the plug-ins batch by mesh even when no effect
    // is set. A technique name without an effect is ignored, since a technique is looked up in the
    // effect.
    ZUN::Material* EffectMaterial(ZUN::CEffect* effect = nullptr, const char* technique = nullptr)
    {
        auto* m = new ZUN::Material();
        held.emplace_back(m);
        if (effect) {
            m->SetEffect(effect);
            if (technique) m->SetTechniqueByName(technique);
        }
        return m;
    }
    CMesh* Mesh(ZUN::Material* material)
    {
        auto* mesh = new CMesh(material);
        held.emplace_back(mesh);
        return mesh;
    }
    // Puts an object straight ahead at distance z and adds it to the manager. The tests set no
    // camera, so z serves directly as the view-space depth that the sorters work with.
    CObject3d* Add(CObject3d* object, float z, std::vector<CMesh*> meshes = {})
    {
        held.emplace_back(object);
        ZUN::GMatrix m;
        m.SetIdentity();
        m.SetTranslation({0.0f, 0.0f, z});
        object->SetLocalMatrix(m);
        for (CMesh* mesh : meshes) object->AddMesh(mesh);
        objects.Add(object);
        return object;
    }
};

// Holds a plug-in for the length of a test.
template <typename T>
struct HeldPlugIn {
    // Takes the reference that the destructor gives back. Because the release sits in a
    // destructor, it also happens when a failed ASSERT leaves the test early.
    explicit HeldPlugIn(T* p) : object(p) { ZUN::ObjectRef::AddRef(object); }
    ~HeldPlugIn() { ZUN::ObjectRef::Release(object); }
    T* operator->() const { return object; }
    T* object;
};

// Reduces a draw list to its objects, keeping the list's order. An object appears once per item,
// so one with two batched meshes shows up twice. The visible flag is tested because an item can be
// in a list without being shown.
std::vector<CObject3d*> DrawnObjectsOf(const SectionDrawList& list, bool visibleOnly = true)
{
    std::vector<CObject3d*> out;
    for (const SectionDrawItem* item : list)
        if (!visibleOnly || item->visible) out.push_back(item->object);
    return out;
}

} // namespace

TEST(SectionPlugIns, CreatedWithTheirSortersByClassId)
{
    RegisterWorldConstructionKinds();
    const struct {
        uint32_t plugIn;
        uint32_t sorter;
    } cases[] = {
        {kPlugInSort, kSorterMeshesByMaterial},
        {kPlugInPresort, kSorterMeshesByEffect},
        {kPlugInRealtimePresort, kSorterMeshesByCameraDistance},
        {kPlugInSort, kSorterMeshesByInverseCameraDistance},
        {kPlugInSort, kSorterMeshesByPriority},
    };
    // The sort plug-in is paired with three different sorters, which shows that the two ids are
    // chosen independently of each other.
    for (const auto& c : cases) {
        HeldPlugIn<CWRSPlugInInterface> plugIn(CreatePlugInWithSorter(c.plugIn, c.sorter));
        ASSERT_NE(nullptr, plugIn.object) << std::hex << c.plugIn;
        EXPECT_EQ(c.plugIn, plugIn->GetClassId());
        // ASSERT, because the next line reads the sorter.
        ASSERT_NE(nullptr, plugIn->GetSorter()) << std::hex << c.sorter;
        EXPECT_EQ(c.sorter, plugIn->GetSorter()->GetClassId());
    }
}

TEST(SectionPlugIns, PresortShowsOnlyTheActiveLevelOfALodModel)
{
    ItemScene scene;
    ZUN::Material* material = scene.EffectMaterial();
    auto* lod = new ZUN::CLODModel3d();
    std::vector<CMesh*> levelMeshes;
    // The meshes lie flat in the vector, two per level, so level n owns the entries 2n and 2n + 1:
    // level 1 is 2 and 3, level 2 is 4 and 5.
    for (uint32_t level = 0; level < 3; ++level) {
        for (int k = 0; k < 2; ++k) {
            levelMeshes.push_back(scene.Mesh(material));
            lod->AddLODMesh(level, levelMeshes.back());
        }
    }
    lod->SetActiveLOD(1);
    scene.Add(lod, 5.0f);
    for (uint32_t id : {kPlugInPresort, kPlugInRealtimePresort}) {
        HeldPlugIn<CWRSPlugInInterface> plugIn(CreatePlugInWithSorter(id, kSorterMeshesByMaterial));
        // The only hand-over for this plug-in. The level is changed further down without another
        // SetObjects, so the test also shows that the level is picked when the list is asked for,
        // not when it is built.
        plugIn->SetObjects(scene.objects);
        const SectionDrawList& list = plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr);
        std::vector<CMesh*> shown;
        for (const SectionDrawItem* item : list)
            if (item->visible) shown.push_back(item->mesh);
        ASSERT_EQ(2u, shown.size()) << std::hex << id;
        for (CMesh* mesh : shown) EXPECT_TRUE(mesh == levelMeshes[2] || mesh == levelMeshes[3]);
        // The automatic level asks the model for the level of the camera's distance.
        lod->SetActiveLOD(ZUN::CLODModel3d::kAutomaticLOD);
        lod->SetDistanceLOD(2);
        shown.clear();
        // The list has to be fetched again, as the new level only takes effect in a new
        // GetDrawList.
        for (const SectionDrawItem* item : plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr))
            if (item->visible) shown.push_back(item->mesh);
        ASSERT_EQ(2u, shown.size());
        for (CMesh* mesh : shown) EXPECT_TRUE(mesh == levelMeshes[4] || mesh == levelMeshes[5]);
        // Back to the fixed level for the second plug-in kind, whose first half expects level 1
        // again.
        lod->SetActiveLOD(1);
    }
}

TEST(SectionPlugIns, InstancingModelsListTheMeshesOfTheLevelsThatHaveInstances)
{
    ItemScene scene;
    ZUN::Material* material = scene.EffectMaterial();
    auto* model = new ZUN::CInstancingLODModel3d();
    CMesh* fine = scene.Mesh(material);
    CMesh* coarse = scene.Mesh(material);
    CMesh* coarseTrunk = scene.Mesh(material);
    model->AddLODMesh(0, fine);
    model->AddLODMesh(1, coarse);
    model->AddLODMesh(1, coarseTrunk);
    // This frame every instance is far away: none at level 0, 5 at level 1 from the 10th on.
    model->SetLevelInstances(0, 0, 0);
    model->SetLevelInstances(1, 10, 5);
    scene.Add(model, 5.0f);
    // Builds a new plug-in for every call, so each result reflects the model's settings at that
    // moment and nothing carried over from an earlier list. With no sorter, the meshes come in the
    // order they were added.
    auto shownBy = [&](uint32_t plugInId) {
        HeldPlugIn<CWRSPlugInInterface> plugIn(CreatePlugInWithSorter(plugInId, kSorterNone));
        plugIn->SetObjects(scene.objects);
        std::vector<CMesh*> shown;
        // A self-drawn item has no mesh, so it is left out instead of adding a null entry.
        for (const SectionDrawItem* item : plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr))
            if (item->visible && item->mesh) shown.push_back(item->mesh);
        return shown;
    };
    const std::vector<CMesh*> coarseOnly{coarse, coarseTrunk};
    // The model is not held at a level here, so the instance counts alone decide: level 0 has none
    // and drops out, level 1 has five and lists both of its meshes.
    model->GetConfig()->m_bFirstSwitch = 0;
    EXPECT_EQ(coarseOnly, shownBy(kPlugInSort));
    // The coarse mesh points at the model's drawn instance buffer and carries level 1's range in
    // it: start at 10, draw 5.
    EXPECT_EQ(model->GetDrawnInstanceBuffer(), coarse->GetInstanceBuffer());
    EXPECT_EQ(10u, coarse->GetInstanceBufferOffset());
    EXPECT_EQ(5u, coarse->GetNumInstances());
    EXPECT_EQ(coarseOnly, shownBy(kPlugInPresort));
    // Held at level 0 (which has no instances now) the presorted model shows nothing.
    model->GetConfig()->m_bFirstSwitch = 1;
    model->GetConfig()->m_iLevel = 0;
    EXPECT_TRUE(shownBy(kPlugInPresort).empty());
    // Holding the level that does have instances brings both coarse meshes back, so the empty list
    // above came from the held level and not from holding as such.
    model->GetConfig()->m_iLevel = 1;
    EXPECT_EQ(coarseOnly, shownBy(kPlugInRealtimePresort));
}

TEST(SectionPlugIns, RealtimePresortKeepsThePresortedOrderOfTheVisibleItems)
{
    ItemScene scene;
    ZUN::Material* material = scene.EffectMaterial();
    std::vector<CObject3d*> made;
    // Built far first by the inverse distance sorter: 40, 30, 20, 10.
    for (float z : {10.0f, 20.0f, 30.0f, 40.0f}) made.push_back(scene.Add(new CObject3d(), z, {scene.Mesh(material)}));
    HeldPlugIn<CWRSPlugInInterface> plugIn(
        CreatePlugInWithSorter(kPlugInRealtimePresort, kSorterMeshesByInverseCameraDistance));
    plugIn->SetObjects(scene.objects);
    // The flags follow the order of adding, not the sorted order. The 0 hides made[1] at depth 20,
    // which leaves 40, 30 and 10, that is made[3], made[2] and made[0].
    const uint32_t visibility[] = {1, 0, 1, 1};
    EXPECT_EQ((std::vector<CObject3d*>{made[3], made[2], made[0]}),
              DrawnObjectsOf(plugIn->GetDrawList(visibility, 4, 0, nullptr, nullptr)));
    // Objects moving after the build keep the build's order.
    ZUN::GMatrix m;
    m.SetIdentity();
    m.SetTranslation({0.0f, 0.0f, 100.0f});
    // The object that was nearest is now the farthest. A sort done on every frame would move it
    // from last place to first.
    made[0]->SetLocalMatrix(m);
    EXPECT_EQ((std::vector<CObject3d*>{made[3], made[2], made[0]}),
              DrawnObjectsOf(plugIn->GetDrawList(visibility, 4, 0, nullptr, nullptr)));
    // New objects rebuild the list with the depths of that moment.
    plugIn->SetObjects(scene.objects);
    // The depths are now 100, 40 and 30, with made[1] still hidden by its flag, so made[0] leads.
    EXPECT_EQ((std::vector<CObject3d*>{made[0], made[3], made[2]}),
              DrawnObjectsOf(plugIn->GetDrawList(visibility, 4, 0, nullptr, nullptr)));
}

TEST(SectionPlugIns, PresortWithoutASorterKeepsTheBuildOrder)
{
    ItemScene scene;
    ZUN::Material* material = scene.EffectMaterial();
    std::vector<CObject3d*> made;
    // Depths 30, 10, 20 are neither rising nor falling, so sorting by distance in either direction
    // would change the order and fail the comparison.
    for (float z : {30.0f, 10.0f, 20.0f}) made.push_back(scene.Add(new CObject3d(), z, {scene.Mesh(material)}));
    for (uint32_t id : {kPlugInPresort, kPlugInRealtimePresort}) {
        HeldPlugIn<CWRSPlugInInterface> plugIn(CreatePlugInWithSorter(id, kSorterNone));
        // kSorterNone gives a plug-in with no sorter at all, not one with a sorter that does
        // nothing.
        ASSERT_EQ(nullptr, plugIn->GetSorter());
        plugIn->SetObjects(scene.objects);
        EXPECT_EQ(made, DrawnObjectsOf(plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr))) << std::hex << id;
    }
}

TEST(SectionPlugIns, InverseDistancePutsHigherPriorityFirstThenFarFirst)
{
    ItemScene scene;
    ZUN::Material* material = scene.EffectMaterial();
    CObject3d* nearLow = scene.Add(new CObject3d(), 5.0f, {scene.Mesh(material)});
    CObject3d* farLow = scene.Add(new CObject3d(), 50.0f, {scene.Mesh(material)});
    CObject3d* nearHigh = scene.Add(new CObject3d(), 1.0f, {scene.Mesh(material)});
    CObject3d* farHigh = scene.Add(new CObject3d(), 9.0f, {scene.Mesh(material)});
    // farLow is left without the property on purpose. Its entry is expected to have priority 0
    // below, the same as nearLow, which sets 0 explicitly.
    nearHigh->SetProperty("AlphaSortPriority", ZUN::GVariant::FromInt(5));
    farHigh->SetProperty("AlphaSortPriority", ZUN::GVariant::FromInt(5));
    nearLow->SetProperty("AlphaSortPriority", ZUN::GVariant::FromInt(0));
    HeldPlugIn<CWRSPlugInInterface> plugIn(CreatePlugInWithSorter(kPlugInSort, kSorterMeshesByInverseCameraDistance));
    plugIn->SetObjects(scene.objects);
    // Entries are indexed by the order of adding: 2 is nearHigh and 1 is farLow. Priorities can be
    // read right after SetObjects, while the depths are checked only after a list was made.
    EXPECT_EQ(5, plugIn->GetEntry(2).priority);
    EXPECT_EQ(0, plugIn->GetEntry(1).priority);
    // Priority 5 comes first with depths 9 and 1, then priority 0 with 50 and 5. farLow is the
    // farthest of all but still comes third, so priority outweighs distance.
    EXPECT_EQ((std::vector<CObject3d*>{farHigh, nearHigh, farLow, nearLow}),
              DrawnObjectsOf(plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr)));
    // The depth key is the view-space depth in rounded tenths.
    EXPECT_EQ(500.0f, plugIn->GetEntry(1).depth);
    // Depth 9.0 becomes 90, as 50.0 became 500 above.
    EXPECT_EQ(90.0f, plugIn->GetEntry(3).depth);

    // The camera distance sorter is the mirror image: low priority first, near first.
    HeldPlugIn<CWRSPlugInInterface> near(CreatePlugInWithSorter(kPlugInSort, kSorterMeshesByCameraDistance));
    near->SetObjects(scene.objects);
    // Priority 0 with depths 5 and 50, then priority 5 with 1 and 9: the exact reverse of the
    // order above.
    EXPECT_EQ((std::vector<CObject3d*>{nearLow, farLow, nearHigh, farHigh}),
              DrawnObjectsOf(near->GetDrawList(nullptr, 0, 0, nullptr, nullptr)));
}

TEST(SectionPlugIns, HiddenFlagHidesAnObjectWhateverTheVisibilityFlagsSay)
{
    ItemScene scene;
    ZUN::Material* material = scene.EffectMaterial();
    CObject3d* shown = scene.Add(new CObject3d(), 1.0f, {scene.Mesh(material)});
    CObject3d* hidden = scene.Add(new CObject3d(), 2.0f, {scene.Mesh(material)});
    CObject3d* culled = scene.Add(new CObject3d(), 3.0f, {scene.Mesh(material)});
    CObject3d* beyondFlags = scene.Add(new CObject3d(), 4.0f, {scene.Mesh(material)});
    hidden->SetFlags(kObjectFlagHidden, kObjectFlagHidden);
    // Three flags for four objects. The second flag is 1, yet its object stays away because of its
    // own hidden flag; the third is 0; the fourth object has no flag and is not reached.
    const uint32_t visibility[] = {1, 1, 0};
    // Used with first index 2, so flag 0 belongs to the third object and hides it, and flag 1
    // belongs to the fourth and shows it.
    const uint32_t fromThird[] = {0, 1};
    for (uint32_t id : {kPlugInSort, kPlugInPresort, kPlugInRealtimePresort}) {
        HeldPlugIn<CWRSPlugInInterface> plugIn(CreatePlugInWithSorter(id, kSorterMeshesByCameraDistance));
        plugIn->SetObjects(scene.objects);
        // A flag list shorter than the objects ends the walk at its length.
        EXPECT_EQ(std::vector<CObject3d*>{shown},
                  DrawnObjectsOf(plugIn->GetDrawList(visibility, 3, 0, nullptr, nullptr)))
            << std::hex << id;
        // A null flag list means that no object is culled, and the count of 0 passed with it does
        // not end the walk. Only the object's own hidden flag still counts.
        EXPECT_EQ((std::vector<CObject3d*>{shown, culled, beyondFlags}),
                  DrawnObjectsOf(plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr)))
            << std::hex << id;
        // The walk starts at the first index; the flags count from there.
        EXPECT_EQ(std::vector<CObject3d*>{beyondFlags},
                  DrawnObjectsOf(plugIn->GetDrawList(fromThird, 2, 2, nullptr, nullptr)))
            << std::hex << id;
    }
}

TEST(SectionPlugIns, ANonEffectMaterialMakesTheObjectOneSelfDrawnItem)
{
    ItemScene scene;
    ZUN::Material* effect = scene.EffectMaterial();
    // A material constructed with another class number, so the plug-in does not take it for an
    // effect material.
    auto* plain = new ZUN::Material(0x12345678u);
    scene.held.emplace_back(plain);
    // The plain mesh sits between two effect meshes. One such mesh is enough to turn the whole
    // object into a single item, so its effect meshes get no items of their own.
    CObject3d* mixed = scene.Add(new CObject3d(), 1.0f, {scene.Mesh(effect), scene.Mesh(plain), scene.Mesh(effect)});
    // An object without meshes still gets one item, because it may draw itself.
    CObject3d* bare = scene.Add(new CObject3d(), 2.0f);
    CObject3d* batched = scene.Add(new CObject3d(), 3.0f, {scene.Mesh(effect), scene.Mesh(effect)});
    HeldPlugIn<CWRSPlugInInterface> plugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
    plugIn->SetObjects(scene.objects);
    const SectionDrawList& list = plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr);
    // One item for mixed, one for bare and two for batched. ASSERT, because the loop below indexes
    // four items.
    ASSERT_EQ(4u, list.size());
    const struct {
        CObject3d* object;
        bool selfDrawn;
    } expected[] = {{mixed, true}, {bare, true}, {batched, false}, {batched, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(expected[i].object, list[i]->object) << i;
        EXPECT_EQ(expected[i].selfDrawn, list[i]->selfDrawn) << i;
        EXPECT_EQ(expected[i].selfDrawn, list[i]->mesh == nullptr) << i;
        // A batched item points at the object's own world matrix, not at a copy, and a self-drawn
        // item has none. Only the two batched rows reach the address of batched's matrix.
        EXPECT_EQ(expected[i].selfDrawn ? nullptr : &batched->GetWorldMatrix(), list[i]->worldMatrix) << i;
    }
}

TEST(SectionPlugIns, SortPoolIsReusedFromFrameToFrame)
{
    ItemScene scene;
    ZUN::Material* material = scene.EffectMaterial();
    for (float z : {1.0f, 2.0f, 3.0f}) scene.Add(new CObject3d(), z, {scene.Mesh(material), scene.Mesh(material)});
    // Held by its concrete type, since the test needs GetPoolSize.
    HeldPlugIn<CWRSPlugInSort> plugIn(static_cast<CWRSPlugInSort*>(CreatePlugIn(kPlugInSort)));
    plugIn->SetObjects(scene.objects);
    // Three objects with two meshes each give six items, which sets the size of the pool.
    EXPECT_EQ(6u, plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr).size());
    const uint32_t oneVisible[] = {0, 1, 0};
    // One visible object with two meshes gives two items. This plug-in lists only what is visible,
    // so the list itself gets shorter while the pool below stays at six.
    const SectionDrawList& few = plugIn->GetDrawList(oneVisible, 3, 0, nullptr, nullptr);
    ASSERT_EQ(2u, few.size());
    EXPECT_EQ(scene.objects.GetAt(1), few[0]->object);
    EXPECT_EQ(6u, plugIn->GetPoolSize());
    // Back to six items without the pool growing: the four items left idle by the short frame are
    // used again.
    EXPECT_EQ(6u, plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr).size());
    EXPECT_EQ(6u, plugIn->GetPoolSize());
}

TEST(SectionSorters, MaterialSorterLeavesSelfDrawnItemsLastAndGroupsMaterials)
{
    ItemScene scene;
    ZUN::Material* a = scene.EffectMaterial();
    ZUN::Material* b = scene.EffectMaterial();
    // Sized once and never grown, because list keeps pointers into it and a reallocation would
    // leave them dangling.
    std::vector<SectionDrawItem> items(6);
    // The materials alternate and the two items without a mesh lie between them, so neither the
    // grouping nor the tail is there before the sort.
    CMesh* meshes[] = {scene.Mesh(a), nullptr, scene.Mesh(b), scene.Mesh(a), nullptr, scene.Mesh(b)};
    std::vector<SectionDrawItem*> list;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].mesh = meshes[i];
        items[i].selfDrawn = meshes[i] == nullptr;
        list.push_back(&items[i]);
    }
    CSortMeshesByMaterial sorter;
    // The returned pointer is the end of the part that can be sorted by material: six items less
    // the two self-drawn ones is four. Items past it have no mesh to read a material from.
    EXPECT_EQ(list.data() + 4, sorter.GetSortRange(list.data(), list.data() + list.size()));
    sorter.Sort(list.data(), list.data() + list.size());
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(nullptr, list[i]->mesh) << i;
    EXPECT_TRUE(list[4]->selfDrawn);
    EXPECT_TRUE(list[5]->selfDrawn);
    // Only equality within each pair is checked, since either material may come first.
    EXPECT_EQ(list[0]->mesh->GetMaterial(), list[1]->mesh->GetMaterial());
    EXPECT_EQ(list[2]->mesh->GetMaterial(), list[3]->mesh->GetMaterial());
}

TEST(SectionSorters, EffectSorterOrdersByEffectThenTechniqueThenFarFirst)
{
    ItemScene scene;
    auto* effectA = new ZUN::CEffect("A");
    auto* effectB = new ZUN::CEffect("B");
    scene.held.emplace_back(effectA);
    scene.held.emplace_back(effectB);
    // Both effects get techniques of the same names, so a sorter that went by name could not tell
    // them apart.
    for (ZUN::CEffect* e : {effectA, effectB}) {
        e->AddTechnique("One");
        e->AddTechnique("Two");
    }
    ZUN::Material* materials[] = {scene.EffectMaterial(effectA, "One"), scene.EffectMaterial(effectA, "Two"),
                                  scene.EffectMaterial(effectB, "One")};
    SectionSortEntry nearEntry, farEntry;
    nearEntry.depth = 10.0f;
    farEntry.depth = 90.0f;
    // Each of the three materials appears twice, once near and once far, in a mixed order. Pairs 0
    // and 1 start near first, so the sorter has to swap them.
    const struct {
        int material;
        SectionSortEntry* entry;
    } made[] = {{0, &nearEntry}, {2, &farEntry}, {1, &nearEntry}, {0, &farEntry}, {2, &nearEntry}, {1, &farEntry}};
    std::vector<SectionDrawItem> items(6);
    std::vector<SectionDrawItem*> list;
    for (size_t i = 0; i < 6; ++i) {
        items[i].mesh = scene.Mesh(materials[made[i].material]);
        items[i].entry = made[i].entry;
        list.push_back(&items[i]);
    }
    SectionDrawItem selfDrawn;
    selfDrawn.selfDrawn = true;
    // Placed third rather than last, so the sorter has to move it to the back itself.
    list.insert(list.begin() + 2, &selfDrawn);
    CSortMeshesByEffect sorter;
    sorter.Sort(list.data(), list.data() + list.size());
    EXPECT_EQ(&selfDrawn, list.back());
    // Within one effect and technique, far first; effect and technique never interleave.
    for (size_t i = 0; i + 1 < 6; ++i) {
        const ZUN::Material* m0 = list[i]->mesh->GetMaterial();
        const ZUN::Material* m1 = list[i + 1]->mesh->GetMaterial();
        if (m0 == m1) {
            EXPECT_EQ(&farEntry, list[i]->entry) << i;
            EXPECT_EQ(&nearEntry, list[i + 1]->entry) << i;
        }
        if (m0->GetEffect() == m1->GetEffect() && m0->GetTechnique() != m1->GetTechnique()) {
            // The order goes by the address of the technique, higher first, and the same holds for
            // effects below. Addresses differ from run to run, so the test compares pointers and
            // does not expect a fixed order of A and B.
            EXPECT_GT(reinterpret_cast<uintptr_t>(m0->GetTechnique()), reinterpret_cast<uintptr_t>(m1->GetTechnique()));
        }
        if (m0->GetEffect() != m1->GetEffect()) {
            EXPECT_GT(reinterpret_cast<uintptr_t>(m0->GetEffect()), reinterpret_cast<uintptr_t>(m1->GetEffect()));
        }
    }
    // Each material's two items are neighbours: three runs.
    int runs = 1;
    // Adds one at every change of material. Six items in three unbroken pairs change twice, and
    // with the starting 1 that makes 3; any split pair would give more.
    for (size_t i = 0; i + 1 < 6; ++i) runs += list[i]->mesh->GetMaterial() != list[i + 1]->mesh->GetMaterial();
    EXPECT_EQ(3, runs);
}

// A frame's list of a section's size takes the byte-wise path: the same order as the
// pairwise rule, with negative, zero and large depths, every item kept once.
TEST(SectionSorters, EffectSorterKeepsItsOrderOnLongLists)
{
    ItemScene scene;
    std::vector<ZUN::Material*> materials;
    // Five effects with two techniques each make ten materials. The effects share one name, so
    // only their identity can separate them.
    for (int e = 0; e < 5; ++e) {
        auto* effect = new ZUN::CEffect("E");
        scene.held.emplace_back(effect);
        effect->AddTechnique("One");
        effect->AddTechnique("Two");
        materials.push_back(scene.EffectMaterial(effect, "One"));
        materials.push_back(scene.EffectMaterial(effect, "Two"));
    }
    constexpr size_t kItems = 1000;
    // Entries and items get their final size up front, because items point at entries and list
    // points at items.
    std::vector<SectionSortEntry> entries(kItems);
    std::vector<SectionDrawItem> items(kItems);
    std::vector<SectionDrawItem*> list;
    uint32_t seed = 12345;
    for (size_t i = 0; i < kItems; ++i) {
        // The generator starts from a fixed seed and relies on unsigned wrap-around, so every run
        // sorts the same list.
        seed = seed * 1664525u + 1013904223u;
        // The cast to int has to come before the subtraction. In unsigned arithmetic a value below
        // 20000 would wrap to a huge number, whereas here 0 gives -10000.
        entries[i].depth = float(int(seed >> 16) % 70000 - 20000) * 0.5f; // -10000 .. 25000
        // Items 0, 97, 194 and so on up to 970, eleven in all. Negative zero compares equal to
        // zero but has its sign bit set, which matters to a sort that works on the bytes of a
        // float.
        if (i % 97 == 0) entries[i].depth = -0.0f;
        items[i].mesh = scene.Mesh(materials[(seed >> 8) % materials.size()]);
        items[i].entry = &entries[i];
        list.push_back(&items[i]);
    }
    CSortMeshesByEffect sorter;
    sorter.Sort(list.data(), list.data() + list.size());
    // Asks only that no item belongs before its predecessor, so items with equal keys may stand in
    // either order.
    for (size_t i = 0; i + 1 < kItems; ++i)
        ASSERT_FALSE(CSortMeshesByEffect::Before(list[i + 1], list[i])) << "items " << i << " and " << i + 1;
    std::vector<SectionDrawItem*> seen = list;
    // Sorting by address puts repeated pointers next to each other, which std::unique needs to
    // find them. The length of the list is fixed, so an item lost in the sort would leave a
    // repeated or foreign pointer in its place, and a repeat lowers the count below 1000.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(kItems, size_t(std::unique(seen.begin(), seen.end()) - seen.begin()));
}

TEST(SectionPlugIns, AClearedPlugInListsNothingUntilItsNextHandOver)
{
    ItemScene scene;
    ZUN::Material* material = scene.EffectMaterial();
    for (float z : {1.0f, 2.0f}) scene.Add(new CObject3d(), z, {scene.Mesh(material)});
    for (uint32_t id : {kPlugInSort, kPlugInPresort, kPlugInRealtimePresort}) {
        HeldPlugIn<CWRSPlugInInterface> plugIn(CreatePlugInWithSorter(id, kSorterMeshesByMaterial));
        plugIn->SetObjects(scene.objects);
        EXPECT_EQ(2u, DrawnObjectsOf(plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr)).size()) << std::hex << id;
        // Clear drops what was handed over, not just the last list, so the next GetDrawList cannot
        // bring the objects back.
        plugIn->Clear();
        EXPECT_TRUE(DrawnObjectsOf(plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr)).empty()) << std::hex << id;
        // The same plug-in takes the same scene again, so clearing does not make it unusable.
        plugIn->SetObjects(scene.objects);
        EXPECT_EQ(2u, DrawnObjectsOf(plugIn->GetDrawList(nullptr, 0, 0, nullptr, nullptr)).size()) << std::hex << id;
    }
}
