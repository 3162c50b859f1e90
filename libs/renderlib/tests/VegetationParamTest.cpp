// The vegetation shading: which materials of an object it collects, the values it reads from
// and writes back into them, its registration with its listener, and the reflected records
// of the shading switches and the trees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataClassRegistry.h"
#include "libs/genericlib/MetadataProperty.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/renderlib/settings/Contributes.h"
#include "libs/renderlib/settings/VegetationParam.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"

using namespace RenderLib;
using ZUN::Graphics::ParamSemantic;

namespace {

// Semantics are keyed by numeric id. The material maker and the checks share these constants, so a
// value stored under one is looked up under the same key.
const ParamSemantic kSkyLight = ParamSemantic::FromId(0x535329EBu);
const ParamSemantic kEncodeColorN = ParamSemantic::FromId(0x68506C6Fu);
const ParamSemantic kEncodeColorD = ParamSemantic::FromId(0x6850626Fu);
const ParamSemantic kFoliageRadii = ParamSemantic::FromId(0x0920E4B0u);
const ParamSemantic kFoliageCenterHeight = ParamSemantic::FromId(0x10841FBCu);
const ParamSemantic kRadialOcclusionMin("RADIAL_OCCLUSION_MIN");
const ParamSemantic kWindMovementFrequency = ParamSemantic::FromId(0x104D40DAu);

// A vegetation material as its effect declares it: the shared vectors, the radii and the
// centre height, the minimum occlusion and the wind frequency.
ZUN::TRef<ZUN::Material> MakeTreeMaterial(float height, uint32_t classId = ZUN::Material::kClassEffectMaterial,
                                          bool skyLight = true)
{
    ZUN::TRef<ZUN::Material> material(new ZUN::Material(classId));
    const float sky[4] = {0.1f, 0.2f, 0.3f, 0.4f}, encodeN[4] = {1, 2, 3, 4}, encodeD[4] = {5, 6, 7, 8};
    // The values differ from one another and from zero, so a value read into the wrong field or
    // not read at all shows up in the checks.
    const float radii[3] = {2.0f, 3.0f, 4.0f}, occlusion = 0.25f, frequency = 7.0f;
    // The size argument is in bytes: 16 for four floats, 12 for three, 4 for one. Leaving the sky
    // light out makes a material that the collection must pass over.
    if (skyLight) material->AddParam(kSkyLight, 16, sky);
    material->AddParam(kEncodeColorN, 16, encodeN);
    material->AddParam(kEncodeColorD, 16, encodeD);
    material->AddParam(kFoliageRadii, 12, radii);
    material->AddParam(kFoliageCenterHeight, 4, &height);
    material->AddParam(kRadialOcclusionMin, 4, &occlusion);
    material->AddParam(kWindMovementFrequency, 4, &frequency);
    return material;
}

ZUN::TRef<ZUN::CObject3d> MakeVegetationObject(const std::vector<ZUN::Material*>& materials)
{
    ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    // The temporary reference ends with this statement, so the mesh lives on only through what the
    // object keeps. A null entry gives a mesh without a material.
    for (ZUN::Material* material : materials) object->AddMesh(ZUN::TRef<ZUN::CMesh>(new ZUN::CMesh(material)).Get());
    return object;
}

float FloatOf(const ZUN::Material& material, ParamSemantic semantic)
{
    // The result of the lookup is ignored: -1 survives when the material lacks the semantic. No
    // float stored by these tests is negative, so -1 reads as absent.
    float value = -1.0f;
    material.FindFloatParam(semantic, &value);
    return value;
}

std::vector<std::string> MemberNames(const ZUN::Metadata::Class* cls)
{
    std::vector<std::string> names;
    // Names are gathered in index order, so comparing the whole list checks spelling, order and
    // number at once.
    for (int32_t i = 0; i < cls->GetPropertyCount(); ++i) names.push_back(cls->GetPropertyAt(i)->szName);
    return names;
}

} // namespace

TEST(VegetationParam, TwoObjectsSharingAMaterialGiveOneTreeModelListingItTwice)
{
    ZUN::TRef<ZUN::Material> shared = MakeTreeMaterial(6.0f);
    ZUN::TRef<ZUN::Material> other = MakeTreeMaterial(9.0f);
    ZUN::TRef<ZUN::CObject3d> first = MakeVegetationObject({shared.Get()});
    ZUN::TRef<ZUN::CObject3d> second = MakeVegetationObject({shared.Get(), other.Get()});
    // Counted after both objects are built, so the references held by their meshes are already in
    // it and any rise below comes from the vegetation.
    const int32_t references = shared->GetRefCount();
    {
        VegetationParam vegetation;
        vegetation.AddObject(first.Get());
        vegetation.AddObject(second.Get());
        // Three meshes but two distinct materials. The first object makes a model for the shared
        // one, the second lists that material again in the same model and adds a model for the
        // other.
        EXPECT_EQ(vegetation.GetTreeModelCount(), 2u);
        const VegetationParam::TreeModelParam* model = vegetation.FindTreeModel(shared.Get());
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->m_aMaterials.Count(), 2u) << "once per object added";
        EXPECT_EQ(model->m_aMaterials[0], shared.Get());
        EXPECT_EQ(model->m_aMaterials[1], shared.Get());
        EXPECT_EQ(shared->GetRefCount(), references + 2) << "a reference per listing";
        EXPECT_EQ(model->m_FoliageCenterHeight, 6.0f);
        EXPECT_EQ(vegetation.FindTreeModel(other.Get())->m_FoliageCenterHeight, 9.0f);
    }
    EXPECT_EQ(shared->GetRefCount(), references) << "the tree models release their materials";
}

TEST(VegetationParam, OnlyEffectMaterialsCarryingTheSkyLightAreCollected)
{
    // Carries the sky light but has another class id, so the class alone must keep it out. The
    // next material is the reverse: the right class, no sky light.
    ZUN::TRef<ZUN::Material> otherClass = MakeTreeMaterial(1.0f, 0x12345678u);
    ZUN::TRef<ZUN::Material> noSkyLight = MakeTreeMaterial(1.0f, ZUN::Material::kClassEffectMaterial, false);
    // The third mesh has no material at all, which the collection has to step over.
    ZUN::TRef<ZUN::CObject3d> object = MakeVegetationObject({otherClass.Get(), noSkyLight.Get(), nullptr});
    VegetationParam vegetation;
    vegetation.AddObject(object.Get());
    // An object without meshes and, next, no object at all: both are accepted and add nothing.
    vegetation.AddObject(ZUN::TRef<ZUN::CObject3d>(new ZUN::CObject3d()).Get());
    vegetation.AddObject(nullptr);
    EXPECT_EQ(vegetation.GetTreeModelCount(), 0u);
    // The material of the other class holds 0.1 here, so a zero shows that its values were not
    // taken before it was turned down.
    EXPECT_EQ(vegetation.m_SkyLight.x, 0.0f) << "nothing read from a material left out";
}

TEST(VegetationParam, ReadsTheValuesAMaterialCarriesAndKeepsTheOthers)
{
    ZUN::TRef<ZUN::Material> material = MakeTreeMaterial(6.0f);
    VegetationParam vegetation;
    // The temporary reference to the object ends here. The checks below go by the material, which
    // the test still holds.
    vegetation.AddObject(MakeVegetationObject({material.Get()}).Get());
    // The three shared vectors land in the vegetation itself, while the radii and single values go
    // to the tree model. Each check looks at a different component.
    EXPECT_EQ(vegetation.m_SkyLight.w, 0.4f);
    EXPECT_EQ(vegetation.m_EncodeColorN.z, 3.0f);
    EXPECT_EQ(vegetation.m_EncodeColorD.x, 5.0f);
    const VegetationParam::TreeModelParam* model = vegetation.FindTreeModel(material.Get());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->m_FoliageRadii.y, 3.0f);
    EXPECT_EQ(model->m_RadialOcclusionMin, 0.25f) << "a semantic built from its name";
    EXPECT_EQ(model->m_WindMovementFrequency, 7.0f);
    EXPECT_EQ(model->m_UpNormalWeight, 0.0f) << "absent from the material: as it was";
    EXPECT_TRUE(model->m_szName.empty());
}

TEST(VegetationParam, TheListenerWritesEveryValueBackIntoEveryListedMaterial)
{
    ZUN::TRef<ZUN::Material> material = MakeTreeMaterial(6.0f);
    const float weight = 0.0f;
    // Writing back fills only parameters the material already has, so this one must exist for the
    // 0.5 set below to arrive. It is added before collecting, which reads it as 0.
    material->AddParam(ParamSemantic::FromId(0x6887E48Bu), 4, &weight); // the up-normal weight
    VegetationParam vegetation;
    vegetation.SetName("Stage");
    vegetation.AddObject(MakeVegetationObject({material.Get()}).Get());
    vegetation.m_SkyLight = ZUN::GVector4{9.0f, 8.0f, 7.0f, 6.0f};
    // The lookup gives a const pointer. The cast lets the test change the stored record in place,
    // the one the listener later writes from.
    auto* model = const_cast<VegetationParam::TreeModelParam*>(vegetation.FindTreeModel(material.Get()));
    model->m_FoliageCenterHeight = 11.0f;
    model->m_UpNormalWeight = 0.5f;
    model->m_FoliageRadii = ZUN::GVector3{1.0f, 1.0f, 1.0f};

    vegetation.Register();
    // The key is the name given by SetName, a dot and the class name, so the name has to be set
    // before registering.
    const ZUN::RegistryBinding* binding = GetGlobalMetadataRegistry()->Find("Stage.Vegetation");
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(binding->pObject, &vegetation);
    EXPECT_EQ(binding->pClass, VegetationParam::GetMetaClass());
    ASSERT_EQ(binding->pListener, vegetation.GetListener());
    // The model already holds 11 while the material still has 6: neither editing the record nor
    // registering it touches the material.
    EXPECT_EQ(FloatOf(*material, kFoliageCenterHeight), 6.0f) << "nothing written before a change";
    // One notification carries both the shared vectors and each tree model's own values into the
    // materials.
    binding->pListener->OnObjectChanged();

    ZUN::GVector4 sky;
    ASSERT_TRUE(material->FindVector4Param(kSkyLight, &sky));
    EXPECT_EQ(sky.x, 9.0f);
    EXPECT_EQ(sky.w, 6.0f);
    ZUN::GVector3 radii;
    ASSERT_TRUE(material->FindVector3Param(kFoliageRadii, &radii));
    EXPECT_EQ(radii.z, 1.0f);
    EXPECT_EQ(FloatOf(*material, kFoliageCenterHeight), 11.0f);
    EXPECT_EQ(FloatOf(*material, ParamSemantic::FromId(0x6887E48Bu)), 0.5f);
    // Neither the maker nor this test gave the material this semantic, so -1 means that the
    // write-back did not create it.
    EXPECT_EQ(FloatOf(*material, ParamSemantic::FromId(0x7CEC658Cu)), -1.0f) << "a value it lacks is not added";
}

TEST(VegetationParam, LeavesTheRegistryWhenItGoes)
{
    {
        VegetationParam vegetation;
        vegetation.SetName("Leaving");
        vegetation.Register();
        // Proves the entry was there, so that its absence after the scope is due to the
        // destructor. The registry is global and its binding holds a plain pointer, which would
        // otherwise outlive the object.
        EXPECT_NE(GetGlobalMetadataRegistry()->Find("Leaving.Vegetation"), nullptr);
    }
    EXPECT_EQ(GetGlobalMetadataRegistry()->Find("Leaving.Vegetation"), nullptr);
}

TEST(VegetationParam, ReflectedRecordsNameTheirKeysInOrder)
{
    const struct {
        const char* name;
        ZUN::Metadata::Class* cls;
        // Whether the class can be made by name. Of the three, just the vegetation has an
        // instancer.
        bool instancer;
        std::vector<std::string> members;
    } cases[] = {
        {"Vegetation", VegetationParam::GetMetaClass(), true, {"m_SkyLight", "m_EncodeColorN", "m_EncodeColorD"}},
        {"TreeModelParam", VegetationParam::TreeModelParam::GetMetaClass(), false,
         {"m_FoliageRadii", "m_FoliageCenterHeight", "m_RadialOcclusionMin", "m_RadialOcclusionFalloff",
          "m_FrondNormalWeight", "m_RadialNormalWeight", "m_UpNormalWeight", "m_LightWrapRelevance",
          "m_WindMovementAmplidute", "m_WindMovementFrequency"}},
        {"Contributes", Contributes::GetMetaClass(), false,
         {"m_EnableDebug", "m_EnableAmbient", "m_EnableDiffuse", "m_EnableSpecular", "m_EnableEnv",
          "m_EnableEnvMap", "m_EnableLambert", "m_EnableShadow", "m_EnableOversaturation"}},
    };
    for (const auto& c : cases) {
        // The lookup by name must give the very class object that the type's own accessor returns,
        // not merely one with equal contents.
        ASSERT_EQ(ZUN::Metadata::FindClass(c.name), c.cls) << c.name;
        EXPECT_EQ(c.cls->GetInstancer() != nullptr, c.instancer) << c.name;
        EXPECT_EQ(MemberNames(c.cls), c.members) << c.name;
    }

    // Made by name: the shared values start cleared.
    auto* made = static_cast<VegetationParam*>(VegetationParam::GetMetaClass()->GetInstancer()->Create());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_EncodeColorD.w, 0.0f);
    EXPECT_EQ(made->GetTreeModelCount(), 0u);
    // Goes back through the instancer that made it, so creation and destruction stay a matching
    // pair.
    VegetationParam::GetMetaClass()->GetInstancer()->Destroy(made);
}
