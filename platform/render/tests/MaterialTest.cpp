// Materials: the parameter table kept sorted by signed id, raw access, resources by
// semantic and techniques from an effect manifest.
#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ZUN;
using Graphics::ParamSemantic;

TEST(Material, ParameterTableStaysSortedBySignedId)
{
    Material m;
    const float v[4] = {1, 2, 3, 4};
    for (uint32_t id : {30u, 0xFFFFFFFFu, 10u, 0x80000000u, 20u}) EXPECT_TRUE(m.AddParam(ParamSemantic::FromId(id), 16, v));
    EXPECT_FALSE(m.AddParam(ParamSemantic::FromId(10), 16));
    EXPECT_FALSE(m.AddParam(ParamSemantic::FromId(11), 6));
    ASSERT_EQ(5u, m.GetParamCount());
    const int32_t expected[5] = {INT32_MIN, -1, 10, 20, 30};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(expected[i], m.GetParamEntry(i).id);
    EXPECT_EQ(5u, m.GetParamIndex(ParamSemantic::FromId(25)));
    EXPECT_EQ(1u, m.GetParamIndex(ParamSemantic::FromId(0xFFFFFFFFu)));
}

TEST(Material, RawAccessCopiesAtMostTheParameterSize)
{
    Material m;
    EXPECT_TRUE(m.AddParam(ParamSemantic("g_fScale"), 4));
    const float in[4] = {5.0f, 6.0f, 7.0f, 8.0f};
    EXPECT_TRUE(m.SetParamRaw(ParamSemantic("g_fScale"), in, 16));
    float out[4] = {0, 0, 0, 0};
    EXPECT_TRUE(m.GetParamRaw(ParamSemantic("g_fScale"), out, 16));
    EXPECT_EQ(5.0f, out[0]);
    EXPECT_EQ(0.0f, out[1]);
    EXPECT_FALSE(m.SetParamRaw(ParamSemantic("g_fOther"), in, 4));
    EXPECT_FALSE(m.HasUnknownParam(ParamSemantic("g_fScale")));
    EXPECT_TRUE(m.AddUnknownParam(ParamSemantic("g_fScale"), 8));
    EXPECT_TRUE(m.SetUnknownParamRaw(ParamSemantic("g_fScale"), in, 8));
    EXPECT_TRUE(m.GetUnknownParamRaw(ParamSemantic("g_fScale"), out, 8));
    EXPECT_EQ(6.0f, out[1]);
}

TEST(Material, NamedSemanticsStayBelowTheTopBit)
{
    for (const char* name : {"g_v2WindData", "g_v2GrassWindData", "x", ""})
        EXPECT_LT(ParamSemantic(name).GetId(), 0x80000000u) << name;
    EXPECT_EQ(ParamSemantic("g_v2WindData"), ParamSemantic("g_v2WindData"));
    EXPECT_NE(ParamSemantic("g_v2WindData"), ParamSemantic("g_v2TreeWindData"));
}

TEST(Material, ResourcesAreHeldBySemantic)
{
    const int64_t before = CRenderObject::GetLiveCount();
    {
        Material m;
        auto* effect = new CEffect("Generic.fx");
        ObjectRef::AddRef(effect);
        m.SetEffect(effect);
        ObjectRef::Release(effect);
        EXPECT_FALSE(m.SetResource(Graphics::kSemanticDiffuseMap, effect));
        EXPECT_TRUE(m.AddResourceSlot(Graphics::kSemanticDiffuseMap));
        EXPECT_TRUE(m.SetResource(Graphics::kSemanticDiffuseMap, effect));
        EXPECT_EQ(effect, m.GetResource(Graphics::kSemanticDiffuseMap));
        EXPECT_TRUE(m.SetUnknownResource(ParamSemantic("g_tNoise"), effect));
        EXPECT_TRUE(m.HasUnknownResource(ParamSemantic("g_tNoise")));
        EXPECT_FALSE(m.HasResource(ParamSemantic("g_tNoise")));
    }
    EXPECT_EQ(before, CRenderObject::GetLiveCount());
}

TEST(Material, TechniquesComeFromTheEffectManifest)
{
    CEffect effect("Car.fx");
    EXPECT_EQ(3u, effect.LoadManifest(" Generic ;\nSkinned_1Weight,,\r\nGrass_NoShadows\n"));
    ASSERT_EQ(3u, effect.GetTechniqueCount());
    EXPECT_EQ("Skinned_1Weight", effect.GetTechnique(1).name);
    Material m;
    EXPECT_FALSE(m.SetTechniqueByName("Generic"));
    ObjectRef::AddRef(&effect);
    m.SetEffect(&effect);
    EXPECT_TRUE(m.SetTechniqueByName("Grass_NoShadows"));
    EXPECT_EQ(effect.GetTechnique(2).handle, m.GetTechnique());
    EXPECT_FALSE(m.SetTechniqueByName("grass_noshadows"));
    m.SetEffect(nullptr);
}

TEST(Material, ArrayParametersAreWholeVectorsUpToTheLimit)
{
    Material m;
    EXPECT_FALSE(m.AddParam(ParamSemantic::FromId(12), 20)) << "arrays are whole vectors";
    EXPECT_FALSE(m.AddParam(ParamSemantic::FromId(13), Material::kMaxArrayBytes + 16));
    uint8_t joints[Material::kMaxArrayBytes];
    for (size_t i = 0; i < sizeof(joints); ++i) joints[i] = uint8_t(i * 7);
    ASSERT_TRUE(m.AddParam(ParamSemantic::FromId(14), Material::kMaxArrayBytes, joints));
    uint8_t back[Material::kMaxArrayBytes] = {};
    ASSERT_TRUE(m.GetParamRaw(ParamSemantic::FromId(14), back, sizeof(back)));
    EXPECT_EQ(std::memcmp(back, joints, sizeof(back)), 0) << "an array parameter keeps all its bytes";
}
