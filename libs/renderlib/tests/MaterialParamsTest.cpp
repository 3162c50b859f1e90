// Material parameters found through the sorted table, addressed by the engine's table
// positions, and techniques found by name.
#include "libs/renderlib/settings/MaterialParams.h"

#include <gtest/gtest.h>

using namespace ZUN;
using Graphics::ParamSemantic;

namespace {

// The x of each value holds its own id, so a lookup that lands on the wrong entry shows up as a
// wrong number.
void FillTable(Material& m, std::initializer_list<uint32_t> ids)
{
    for (uint32_t id : ids) {
        // The cast to a signed integer matters for ids with the top bit set: 0xFFFFFFFF is stored
        // as -1.0, not as about 4.29 billion.
        const GVector4 v{float(int32_t(id)), 1.0f, 2.0f, 3.0f};
        m.AddParam(ParamSemantic::FromId(id), 16, &v);
    }
}

} // namespace

TEST(MaterialParams, FindLocatesOnlyExactIdsAndLeavesTheOutputOtherwise)
{
    Material m;
    // The ids go in unsorted, so the lookups below can't rely on the order of insertion.
    FillTable(m, {30, 10, 20});
    struct Case {
        uint32_t id;
        bool found;
    } cases[] = {{20, true}, {10, true}, {30, true}, {25, false}, {5, false}, {35, false}};
    // The misses cover a gap between entries (25), an id below the lowest (5) and one above the
    // highest (35).
    for (const Case& c : cases) {
        // -7 matches no id in the table, so a failed lookup that wrote to the output would be
        // noticed.
        GVector4 out{-7, -7, -7, -7};
        EXPECT_EQ(c.found, m.FindVector4Param(ParamSemantic::FromId(c.id), &out)) << c.id;
        EXPECT_EQ(c.found ? float(c.id) : -7.0f, out.x) << c.id;
    }
    // Narrower reads of the same 16-byte entry take its leading floats: three give z = 2, one
    // gives the id in x.
    GVector3 v3;
    EXPECT_TRUE(m.FindVector3Param(ParamSemantic::FromId(10), &v3));
    EXPECT_EQ(2.0f, v3.z);
    float f = 0;
    EXPECT_TRUE(m.FindFloatParam(ParamSemantic::FromId(30), &f));
    EXPECT_EQ(30.0f, f);
}

TEST(MaterialParams, NegativeIdsSortFirstAndAreFound)
{
    Material m;
    FillTable(m, {1, 0xFFFFFFFFu});
    // Ids compare as signed numbers, so the entry added last comes first; an unsigned order would
    // put 0xFFFFFFFF after 1.
    EXPECT_EQ(-1, m.GetParamEntry(0).id);
    GVector4 out;
    EXPECT_TRUE(m.FindVector4Param(ParamSemantic::FromId(0xFFFFFFFFu), &out));
    EXPECT_EQ(-1.0f, out.x);
}

TEST(MaterialParams, SetWritesOnlyParametersTheMaterialHas)
{
    Material m;
    FillTable(m, {10});
    const GVector4 v{5, 6, 7, 8};
    EXPECT_FALSE(m.SetVector4Param(ParamSemantic::FromId(11), &v));
    EXPECT_TRUE(m.SetVector4Param(ParamSemantic::FromId(10), &v));
    // A two-float write replaces x and y only, so z and w keep 7 and 8 from the write before it.
    const GVector2 v2{9, 9};
    EXPECT_TRUE(m.SetVector2Param(ParamSemantic::FromId(10), &v2));
    GVector4 out;
    m.FindVector4Param(ParamSemantic::FromId(10), &out);
    EXPECT_TRUE(out.Equals(GVector4{9, 9, 7, 8}));
}

TEST(MaterialParams, InternalColourRoundTrip)
{
    Material m;
    m.AddParam(MakeInternalParamSemantic(kInternalParamDiffuse), 16);
    const GVector4 stored{1.0f, 0.5f, 0.0f, 1.0f};
    ASSERT_TRUE(SetInternalVector4Param(&m, kInternalParamDiffuse, &stored));
    GColor c;
    ASSERT_TRUE(GetInternalColorParam(&m, kInternalParamDiffuse, &c, nullptr));
    EXPECT_EQ(255, c.r);
    // 0.5 * 255 is 127.5, and the conversion to a byte drops the fraction; rounding up would give
    // 128.
    EXPECT_EQ(127, c.g);
    EXPECT_EQ(0, c.b);
    EXPECT_EQ(255, c.a);
    // The ambient entry is absent: nothing found, colour untouched.
    GColor untouched = GColor::FromARGB(0x01020304u);
    EXPECT_FALSE(GetInternalColorParam(&m, kInternalParamAmbient, &untouched, nullptr));
    EXPECT_EQ(0x01020304u, untouched.ToARGB());

    // The braces list blue first: 0 comes back in z and the third value, 255, in x, which the
    // checks above tie to red.
    EXPECT_TRUE(SetInternalColorParam(&m, kInternalParamDiffuse, GColor{0, 128, 255, 255}, nullptr));
    GVector4 v;
    ASSERT_TRUE(GetInternalVector4Param(&m, kInternalParamDiffuse, &v));
    EXPECT_EQ(1.0f, v.x);
    EXPECT_EQ(0.0f, v.z);
}

namespace {
// The fallbacks are plain functions with no state of their own, so the count is a global that the
// test must reset before use.
int g_fallbackCalls = 0;
void SetFallback(Material*, GColor) { ++g_fallbackCalls; }
void GetFallback(const Material*, GColor* out) { *out = GColor::FromARGB(0xFFFFFFFFu); }
} // namespace

// For a material of another class the colour calls hand over to the caller's function, while the
// vector calls report success yet neither read nor write the entry.
TEST(MaterialParams, OtherMaterialClassesGoToTheFallbacks)
{
    Material other(0xAAD71FACu);
    other.AddParam(MakeInternalParamSemantic(kInternalParamAmbient), 16);
    g_fallbackCalls = 0;
    EXPECT_TRUE(SetInternalColorParam(&other, kInternalParamAmbient, GColor{}, &SetFallback));
    EXPECT_EQ(1, g_fallbackCalls);
    GColor c;
    EXPECT_TRUE(GetInternalColorParam(&other, kInternalParamAmbient, &c, &GetFallback));
    EXPECT_EQ(0xFFFFFFFFu, c.ToARGB());
    GVector4 v{3, 3, 3, 3};
    const GVector4 w{1, 1, 1, 1};
    EXPECT_TRUE(GetInternalVector4Param(&other, kInternalParamAmbient, &v));
    EXPECT_EQ(3.0f, v.x);
    EXPECT_TRUE(SetInternalVector4Param(&other, kInternalParamAmbient, &w));
    // Starting from 7, a result of 0 proves that the entry was found and that the 1 in w never
    // reached it.
    GVector4 stored{7, 7, 7, 7};
    other.FindVector4Param(MakeInternalParamSemantic(kInternalParamAmbient), &stored);
    EXPECT_EQ(0.0f, stored.x);
    EXPECT_EQ(nullptr, GetMaterialResourceByIndex(&other, 0));
    // The null above came back without the material being asked for a resource.
    EXPECT_EQ(0u, other.GetResourceQueryCount());
}

// Index 0 has both kinds of resource and the known one wins; index 1 has only the unknown one,
// which is then returned; index 2 has neither and gives null.
TEST(MaterialParams, ResourceByIndexPrefersTheKnownSlot)
{
    Material m;
    CEffect* known = new CEffect("a");
    CEffect* unknown = new CEffect("b");
    m.AddResourceSlot(MakeMaterialParamSemantic(0));
    m.SetResource(MakeMaterialParamSemantic(0), known);
    m.SetUnknownResource(MakeMaterialParamSemantic(0), unknown);
    m.SetUnknownResource(MakeMaterialParamSemantic(1), unknown);
    EXPECT_EQ(known, GetMaterialResourceByIndex(&m, 0));
    EXPECT_EQ(unknown, GetMaterialResourceByIndex(&m, 1));
    EXPECT_EQ(nullptr, GetMaterialResourceByIndex(&m, 2));
}

TEST(MaterialParams, TechniquesAreFoundIgnoringCase)
{
    auto* effect = new CEffect("Car.fx");
    // Each manifest line adds one technique in order, so positions 1 and 2 below are the second
    // and third names.
    effect->LoadManifest("Generic\nGeneric_GammaCorrection\nSkinned_4Weights");
    EXPECT_EQ(effect->GetTechnique(2).handle, FindEffectTechnique(effect, "SKINNED_4weights"));
    EXPECT_EQ(nullptr, FindEffectTechnique(effect, "Skinned_1Weight"));
    EXPECT_EQ(nullptr, FindEffectTechnique(nullptr, "Generic"));

    Material m;
    m.SetEffect(effect);
    EXPECT_TRUE(SetTechniqueByNameIfPresent(&m, "generic_gammacorrection"));
    EXPECT_EQ(effect->GetTechnique(1).handle, m.GetTechnique());
    // A name the effect lacks returns false and leaves the earlier choice active, here still
    // position 1.
    EXPECT_FALSE(SetTechniqueByNameIfPresent(&m, "Grass"));
    EXPECT_EQ(effect->GetTechnique(1).handle, m.GetTechnique());
    // The effect does have "Generic", so it is the material's class alone that makes the call
    // refuse and leave the handle null.
    Material other(0x1234u);
    other.SetEffect(effect);
    EXPECT_FALSE(SetTechniqueByNameIfPresent(&other, "Generic"));
    EXPECT_EQ(nullptr, other.GetTechnique());
}
