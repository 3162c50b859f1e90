// The world-settings file and its settings: kinds picked by "ClassID" with their defaults,
// which objects a setting takes, how it holds the materials it collects, and what it writes
// into them.
#include <gtest/gtest.h>

#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/settings/AmbientDiffuseSettings.h"
#include "libs/renderlib/settings/MaterialParams.h"
#include "libs/renderlib/settings/WorldHeightmapSettings.h"
#include "libs/renderlib/settings/WorldLighSettings.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"
#include "libs/renderlib/tests/ConfigurationFiles.h"
#include "libs/renderlib/util/RenderMath.h"

using namespace RenderLib;
using Mode = MaterialWorldSetting::MatchingMode;

namespace {

// The object comes back with the one reference taken here, which the caller gives up with Release.
// A null category sets no "ZUN_Category" property at all, so the filter can be tried on an object
// that has none as well as on one whose category does not match.
ZUN::CObject3d* SettingsObject(const char* id, const char* category)
{
    auto* o = new ZUN::CObject3d();
    ZUN::ObjectRef::AddRef(o);
    o->SetId(ZUN::CObjectId(id).Get64());
    if (category) o->SetProperty(ZUN::Hash64("ZUN_Category"), ZUN::GVariant::FromText(category));
    return o;
}

// Returns with a reference count of 1 that belongs to the test, so the counts expected below read
// as 1 plus whatever the settings and meshes hold. Passing a class id makes a material that is not
// an effect material.
ZUN::Material* SettingsMaterial(uint32_t classId = ZUN::Material::kClassEffectMaterial)
{
    auto* m = new ZUN::Material(classId);
    ZUN::ObjectRef::AddRef(m);
    return m;
}

} // namespace

TEST(WorldSettings, TheFileNamesEachSettingsKindAndLeavesTheRestAtDefaults)
{
    ConfiguredWorldXml xml;
    // Of these five entries three are kept: the unknown ClassID and the MaterialWorldSetting entry
    // yield nothing, so the kept ones close up to indices 0, 1 and 2.
    const std::string path = RenderLibTest::WriteFile("Settings.xml", R"xml(<?xml version="1.0"?>
<WorldSettingContainer>
  <Settings ClassID="WorldLighSettings" Ambient="10,20,30,255" CategotyMatchingMode="eAllBut"
            TargetCategories="Road;Grass" TargetObject="Tree"/>
  <Settings ClassID="NoSuchSetting"/>
  <Settings ClassID="AmbientDiffuseSettings" Diffuse="1,2,3,4"/>
  <Settings ClassID="MaterialWorldSetting"/>
  <Settings ClassID="WorldHeightmapSettings" NormalStrength="2"/>
</WorldSettingContainer>
)xml");
    WorldSettingContainer* list = WorldSettingContainer::Load(path.c_str());
    ASSERT_NE(list, nullptr);
    // Entries of no setting class are left out.
    ASSERT_EQ(list->GetCount(), 3u);
    auto* light = dynamic_cast<WorldLighSettings*>(list->GetAt(0));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->m_ambient.r, 10);
    EXPECT_EQ(light->m_ambient.b, 30);
    // The entry gives no horizon colour, so 25, 12, 5 is the default. The Apply test further down
    // relies on the same red value as 25/255.
    EXPECT_EQ(light->m_horizonColor.r, 25);
    EXPECT_EQ(light->m_horizonColor.g, 12);
    EXPECT_EQ(light->m_horizonColor.b, 5);
    ASSERT_EQ(light->GetTargetCategories().Count(), 2u);
    EXPECT_EQ(light->GetTargetCategories()[1], "Grass");
    // eAllBut on the categories, the target object with the default eOnly.
    ZUN::CObject3d* tree = SettingsObject("Tree", "Forest");
    ZUN::CObject3d* road = SettingsObject("Tree", "road");
    ZUN::CObject3d* bush = SettingsObject("Bush", "Forest");
    // Both filters must pass. The first object's "Forest" is outside Road and Grass and its id is
    // Tree, so it is taken. The second one's "road" matches "Road" despite the case and is shut
    // out by eAllBut. The third passes on its category but has the wrong id.
    EXPECT_TRUE(light->IsSelected(tree));
    EXPECT_FALSE(light->IsSelected(road));
    EXPECT_FALSE(light->IsSelected(bush));

    auto* ambient = dynamic_cast<AmbientDiffuseSettings*>(list->GetAt(1));
    ASSERT_NE(ambient, nullptr);
    // The entry gives Diffuse alone, so 51 is the default green of the ambient colour, while the
    // alpha of 4 is the last number of "1,2,3,4".
    EXPECT_EQ(ambient->m_ambient.g, 51);
    EXPECT_EQ(ambient->m_diffuse.a, 4);
    auto* heightmap = dynamic_cast<WorldHeightmapSettings*>(list->GetAt(2));
    ASSERT_NE(heightmap, nullptr);
    // The file's 2 replaces a default of 4; the two values after it are defaults.
    EXPECT_FLOAT_EQ(heightmap->m_fNormalStrength, 2.0f);
    EXPECT_FLOAT_EQ(heightmap->m_fOcclusionMin, 0.2f);
    EXPECT_FLOAT_EQ(heightmap->m_diffuseColorUnderground.y, 0.05f);

    EXPECT_EQ(list->FindByClassId(ZUN::CObjectId("WorldHeightmapSettings")), heightmap);
    // The class id has to be a setting's own: three settings are in the list, yet the shorter name
    // finds none of them.
    EXPECT_EQ(list->FindByClassId(ZUN::CObjectId("WorldSetting")), nullptr);
    // Ids are set by nothing: every setting has the empty one.
    EXPECT_EQ(list->FindById(ZUN::CObjectId()), light);
    // "Tree" is the light setting's target object, which does not make it the setting's own id.
    EXPECT_EQ(list->FindById(ZUN::CObjectId("Tree")), nullptr);

    // The settings go with the list, so the checks through light, ambient and heightmap have to
    // come before this.
    WorldSettingContainer::Destroy(list);
    // A path without a file and an empty path both give null rather than an empty list, so a
    // caller has to test the result before using it.
    EXPECT_EQ(WorldSettingContainer::Load((RenderLibTest::RunDir() + "NoSettings.xml").c_str()), nullptr);
    EXPECT_EQ(WorldSettingContainer::Load(""), nullptr);
    for (ZUN::CObject3d* o : {tree, road, bush}) ZUN::ObjectRef::Release(o);
}

// An object is taken when the category filter and the target object filter both let it through.
// Rows with a null targetObject leave the second filter open and show the first one alone.
TEST(WorldSettings, ObjectsAreSelectedByCategoryAndTargetObject)
{
    struct Case {
        const char* name;
        bool withCategories;
        Mode categoryMode;
        const char* targetObject;
        Mode objectMode;
        const char* objectId;
        const char* category;
        bool selected;
    };
    // With no categories nothing can match, so eOnly refuses the object and eAllBut takes it. An
    // object without the property likewise matches no category. In the last row Car1 passes the
    // object filter, but "Tree" is neither Road nor Grass, so the result is false.
    const Case cases[] = {
        {"no categories, only", false, Mode::eOnly, nullptr, Mode::eOnly, "A", "Road", false},
        {"no categories, all but", false, Mode::eAllBut, nullptr, Mode::eOnly, "A", "Road", true},
        {"category in another case", true, Mode::eOnly, nullptr, Mode::eOnly, "A", "rOAD", true},
        {"second category", true, Mode::eOnly, nullptr, Mode::eOnly, "A", "Grass", true},
        {"other category", true, Mode::eOnly, nullptr, Mode::eOnly, "A", "Tree", false},
        {"no category property", true, Mode::eOnly, nullptr, Mode::eOnly, "A", nullptr, false},
        {"no category property, all but", true, Mode::eAllBut, nullptr, Mode::eOnly, "A", nullptr, true},
        {"target object only: it", true, Mode::eOnly, "Car1", Mode::eOnly, "Car1", "Road", true},
        {"target object only: another", true, Mode::eOnly, "Car1", Mode::eOnly, "Car2", "Road", false},
        {"target object all but: it", true, Mode::eOnly, "Car1", Mode::eAllBut, "Car1", "Road", false},
        {"target object all but: another", true, Mode::eOnly, "Car1", Mode::eAllBut, "Car2", "Road", true},
        {"target object does not lift the category filter", true, Mode::eOnly, "Car1", Mode::eOnly, "Car1", "Tree",
         false},
    };
    const char* const categories[] = {"Road", "Grass"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldLighSettings setting;
        // The count stays 2 even when the array is null. A null array has to leave the setting
        // without categories, whatever the count says.
        setting.SetTargetCategories(c.withCategories ? categories : nullptr, 2);
        setting.SetCategoryMatchingMode(c.categoryMode);
        // The empty id means no target object: rows without one are still taken under eOnly,
        // although the object's id is "A".
        setting.SetObjectMatching(c.objectMode, c.targetObject ? ZUN::CObjectId(c.targetObject) : ZUN::CObjectId());
        ZUN::CObject3d* object = SettingsObject(c.objectId, c.category);
        EXPECT_EQ(setting.IsSelected(object), c.selected);
        ZUN::ObjectRef::Release(object);
    }
}

// Two counts run side by side: the setting's use count, which goes up with each AddMaterial, and
// the material's own reference count, which the setting raises once however often the material is
// added.
TEST(WorldSettings, AMaterialIsHeldOnceAndCountedPerMesh)
{
    ZUN::Material* shared = SettingsMaterial();
    ZUN::Material* other = SettingsMaterial();
    {
        WorldLighSettings setting;
        setting.AddMaterial(shared);
        setting.AddMaterial(shared);
        setting.AddMaterial(other);
        setting.AddMaterial(nullptr);
        EXPECT_EQ(setting.GetMaterialCount(), 2u);
        EXPECT_EQ(setting.GetMaterialUseCount(shared), 2);
        EXPECT_EQ(shared->GetRefCount(), 2);
        // This takes back one of two uses, so the reference count stays at 2, the test's and the
        // setting's. The next removal brings the uses to 0 and gives the setting's reference up.
        setting.RemoveMaterial(shared);
        EXPECT_EQ(setting.GetMaterialUseCount(shared), 1);
        EXPECT_EQ(shared->GetRefCount(), 2);
        setting.RemoveMaterial(shared);
        EXPECT_EQ(setting.GetMaterialUseCount(shared), 0);
        EXPECT_EQ(shared->GetRefCount(), 1);
        // Not held: ignored.
        setting.RemoveMaterial(shared);
        // Releasing for a material that is not held would have taken this count to 0 and destroyed
        // the material under the test.
        EXPECT_EQ(shared->GetRefCount(), 1);
        setting.AddMaterial(shared);
        // This drops what is held whatever the use counts are, including the other material, which
        // was never removed by itself.
        setting.ReleaseMaterials();
        EXPECT_EQ(setting.GetMaterialCount(), 0u);
        EXPECT_EQ(shared->GetRefCount(), 1);
        // Left in the setting on purpose, so that its destructor has a reference to give up at the
        // closing brace.
        setting.AddMaterial(other);
        EXPECT_EQ(other->GetRefCount(), 2);
    }
    // A setting going away lets go of what it still held.
    EXPECT_EQ(other->GetRefCount(), 1);
    ZUN::ObjectRef::Release(shared);
    ZUN::ObjectRef::Release(other);
}

TEST(WorldSettings, ApplyWritesIntoEffectMaterialsOnly)
{
    using ZUN::Graphics::ParamSemantic;
    // Parameters are looked up by semantic, so these ids must equal the ones Apply writes to; a
    // parameter under a different id would keep its initial value.
    const ParamSemantic ambientSemantic = ParamSemantic::FromId(0x6352236Bu);
    const ParamSemantic horizonSemantic = ParamSemantic::FromId(0x7B73FD5Eu);
    ZUN::Material* effect = SettingsMaterial();
    ZUN::Material* plain = SettingsMaterial(0x12345678u);
    for (ZUN::Material* m : {effect, plain}) {
        // Both materials get the same parameters, each the 16 bytes of a four-float vector and
        // without initial data. The class id is then the only thing that can explain a different
        // result.
        m->AddParam(ambientSemantic, 16);
        m->AddParam(horizonSemantic, 16);
    }
    WorldLighSettings setting;
    // The initialisers do not run red first: the leading 0 is not what arrives in x, which reads 1
    // below. Keep the member order in mind when changing this colour.
    setting.m_ambient = ZUN::GColor{0, 0, 255, 255};
    setting.AddMaterial(effect);
    setting.AddMaterial(plain);
    setting.Apply();
    ZUN::GVector4 written{}, horizon{}, untouched{};
    ASSERT_TRUE(effect->FindVector4Param(ambientSemantic, &written));
    EXPECT_FLOAT_EQ(written.x, 1.0f);
    EXPECT_FLOAT_EQ(written.y, 0.0f);
    ASSERT_TRUE(effect->FindVector4Param(horizonSemantic, &horizon));
    EXPECT_FLOAT_EQ(horizon.x, 25.0f / 255.0f);
    ASSERT_TRUE(plain->FindVector4Param(ambientSemantic, &untouched));
    // A parameter added without data reads as zero, so a zero here shows that Apply passed this
    // material over.
    EXPECT_FLOAT_EQ(untouched.x, 0.0f);
    setting.ReleaseMaterials();
    ZUN::ObjectRef::Release(effect);
    ZUN::ObjectRef::Release(plain);
}

TEST(WorldSettings, AmbientDiffuseKeepsTheMaterialsDiffuseAlpha)
{
    struct Case {
        float storedAlpha;
        float writtenAlpha;
    };
    // The stored alpha passes through an 8-bit colour on its way back: 0.5 * 255 = 127.5 is cut to
    // 127, and 127/255 is about 0.498. The ends of the range, 1 and 0, come through unchanged.
    const Case cases[] = {{1.0f, 1.0f}, {0.5f, 127.0f / 255.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedAlpha);
        ZUN::Material* material = SettingsMaterial();
        // The stored 0.9 differs from the setting's default diffuse of 25, 12, 5, so the checks
        // can tell the overwritten colour from the alpha that was kept.
        const ZUN::GVector4 stored{0.9f, 0.9f, 0.9f, c.storedAlpha};
        material->AddParam(MakeInternalParamSemantic(kInternalParamAmbient), 16);
        material->AddParam(MakeInternalParamSemantic(kInternalParamDiffuse), 16, &stored);
        AmbientDiffuseSettings setting;
        setting.AddMaterial(material);
        setting.Apply();
        ZUN::GVector4 ambient{}, diffuse{};
        ASSERT_TRUE(GetInternalVector4Param(material, kInternalParamAmbient, &ambient));
        ASSERT_TRUE(GetInternalVector4Param(material, kInternalParamDiffuse, &diffuse));
        EXPECT_FLOAT_EQ(ambient.x, 51.0f / 255.0f);
        EXPECT_FLOAT_EQ(diffuse.x, 25.0f / 255.0f);
        EXPECT_FLOAT_EQ(diffuse.z, 5.0f / 255.0f);
        EXPECT_FLOAT_EQ(diffuse.w, c.writtenAlpha);
        setting.ReleaseMaterials();
        ZUN::ObjectRef::Release(material);
    }
}

TEST(WorldSettings, HeightmapSettingsWriteTheirSixParameters)
{
    using ZUN::Graphics::ParamSemantic;
    ZUN::Material* material = SettingsMaterial();
    const ParamSemantic normal("HEIGHTMAP_NORMAL_STRENGTH");
    const ParamSemantic occlusion = ParamSemantic::FromId(0x3DC3B360u);
    const ParamSemantic underground = ParamSemantic::FromId(0x027F5316u);
    // The sizes are in bytes and follow the values written: one float, two floats, then a
    // four-float vector.
    material->AddParam(normal, 4);
    material->AddParam(occlusion, 8);
    material->AddParam(underground, 16);
    WorldHeightmapSettings setting;
    // Just one half of the occlusion pair is changed, so the pair read back must combine a default
    // minimum of 0.2 with this 6.
    setting.m_fOcclusionFallOff = 6.0f;
    setting.AddMaterial(material);
    setting.Apply();
    float strength = 0.0f;
    ASSERT_TRUE(material->FindFloatParam(normal, &strength));
    EXPECT_FLOAT_EQ(strength, 4.0f);
    float pair[2] = {};
    // Two floats fit neither the float nor the vector getter used here, so the bytes are read raw,
    // minimum first and fall-off second.
    ASSERT_TRUE(material->GetParamRaw(occlusion, pair, 8));
    EXPECT_FLOAT_EQ(pair[0], 0.2f);
    EXPECT_FLOAT_EQ(pair[1], 6.0f);
    ZUN::GVector4 below{};
    ASSERT_TRUE(material->FindVector4Param(underground, &below));
    EXPECT_FLOAT_EQ(below.x, 0.1f);
    setting.ReleaseMaterials();
    ZUN::ObjectRef::Release(material);
}

TEST(WorldSettings, ObjectsBringTheMaterialsOfTheirMeshes)
{
    ZUN::Material* shared = SettingsMaterial();
    ZUN::Material* own = SettingsMaterial();
    ZUN::Material* elsewhere = SettingsMaterial();
    ZUN::CObject3d* car = SettingsObject("Car", "Vehicle");
    ZUN::CObject3d* rock = SettingsObject("Rock", "Vehicle");
    ZUN::CObject3d* bare = SettingsObject("Bare", "Vehicle");
    // Each mesh takes its own reference to its material, which brings the shared one to 3 with the
    // test's. The null stands for a mesh without a material, which must add nothing to the
    // setting.
    for (ZUN::Material* m : {shared, shared, own, static_cast<ZUN::Material*>(nullptr)})
        car->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(m)).Get());
    rock->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(elsewhere)).Get());
    ZUN::TManager<ZUN::CObject3d> objects;
    for (ZUN::CObject3d* o : {car, rock, bare}) objects.Add(o);

    const char* const categories[] = {"vehicle"};
    WorldLighSettings setting;
    // The lower-case name still matches the objects' "Vehicle", so all three pass this filter and
    // the target object alone decides.
    setting.SetTargetCategories(categories, 1);
    setting.SetObjectMatching(Mode::eOnly, ZUN::CObjectId("Car"));
    setting.AddObjects(objects);
    // Only the target object's materials; the shared one counted per mesh.
    EXPECT_EQ(setting.GetMaterialCount(), 2u);
    EXPECT_EQ(setting.GetMaterialUseCount(shared), 2);
    EXPECT_EQ(setting.GetMaterialUseCount(own), 1);
    EXPECT_EQ(setting.GetMaterialUseCount(elsewhere), 0);
    // Held once: the two meshes and this test, and the setting.
    EXPECT_EQ(shared->GetRefCount(), 4);
    setting.RemoveObjects(objects);
    EXPECT_EQ(setting.GetMaterialCount(), 0u);
    EXPECT_EQ(shared->GetRefCount(), 3);

    // All but the target object.
    setting.SetObjectMatching(Mode::eAllBut, ZUN::CObjectId("Car"));
    // The setting is empty again before its mode changes, so adding and removing work on the same
    // selection. Now the rock and the bare object qualify, and the latter has no mesh to
    // contribute.
    setting.AddObjects(objects);
    EXPECT_EQ(setting.GetMaterialCount(), 1u);
    EXPECT_EQ(setting.GetMaterialUseCount(elsewhere), 1);
    setting.RemoveObjects(objects);
    // The test and the rock's mesh remain.
    EXPECT_EQ(elsewhere->GetRefCount(), 2);

    // Emptied before the objects are released, so the manager is not left pointing at objects that
    // have gone.
    objects.RemoveAll();
    for (ZUN::CObject3d* o : {car, rock, bare}) ZUN::ObjectRef::Release(o);
    for (ZUN::Material* m : {shared, own, elsewhere}) {
        // The meshes went with their objects.
        EXPECT_EQ(m->GetRefCount(), 1);
        ZUN::ObjectRef::Release(m);
    }
}

TEST(WorldSettings, TheListHandsObjectsToEverySettingInOrder)
{
    ZUN::Material* material = SettingsMaterial();
    ZUN::CObject3d* object = SettingsObject("Wall", nullptr);
    object->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(material)).Get());
    ZUN::TManager<ZUN::CObject3d> objects;
    objects.Add(object);
    WorldSettingContainer* list = WorldSettingContainer::Create();
    auto* all = MemNew<WorldLighSettings>();
    // With no categories set, eAllBut excludes nothing, so even this object without a category is
    // taken.
    all->SetCategoryMatchingMode(Mode::eAllBut);
    list->Add(all);
    list->Add(MemNew<AmbientDiffuseSettings>()); // no categories, eOnly: takes nothing
    list->AddObjects(objects);
    EXPECT_EQ(all->GetMaterialUseCount(material), 1);
    // The unchecked cast relies on the order of the two Add calls, which puts the
    // AmbientDiffuseSettings at index 1.
    EXPECT_EQ(static_cast<MaterialWorldSetting*>(list->GetAt(1))->GetMaterialCount(), 0u);
    list->ReleaseMaterials();
    EXPECT_EQ(all->GetMaterialCount(), 0u);
    list->AddObjects(objects);
    list->RemoveObjects(objects);
    // Adding and removing cancel out across the list, which leaves the test's reference and the
    // mesh's.
    EXPECT_EQ(material->GetRefCount(), 2);
    WorldSettingContainer::Destroy(list);
    objects.RemoveAll();
    ZUN::ObjectRef::Release(object);
    ZUN::ObjectRef::Release(material);
}
