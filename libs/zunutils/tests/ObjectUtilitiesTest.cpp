// The category and named properties that route objects to render sections, and the
// material parameter setters.
#include "libs/zunutils/ObjectUtilities.h"

#include <gtest/gtest.h>

#include "platform/engine/Variant.h"
#include "platform/render/Manager.h"
#include "platform/render/Material.h"
#include "platform/render/Object3d.h"

TEST(ObjectCategory, AMissingCategoryIsStoredThenAnotherIsRefused)
{
    ZUN::CObject3d object;
    EXPECT_FALSE(ObjectHasCategory(&object, "Car"));
    EXPECT_TRUE(MatchOrSetObjectCategory(&object, "Car"));
    EXPECT_TRUE(ObjectHasCategory(&object, "CAR")) << "compared ignoring case";
    EXPECT_TRUE(MatchOrSetObjectCategory(&object, "car"));
    EXPECT_FALSE(MatchOrSetObjectCategory(&object, "Crew"));
    EXPECT_TRUE(ObjectHasCategory(&object, "Car")) << "the first category is kept";
    EXPECT_EQ(object.GetPropertyNameAt(0), "ZUN_Category") << "stored under its name, for the sections";
    EXPECT_FALSE(MatchOrSetObjectCategory(nullptr, "Car"));

    EXPECT_TRUE(SetObjectCategory(&object, "Crew"));
    EXPECT_TRUE(ObjectHasCategory(&object, "Crew"));
    EXPECT_FALSE(SetObjectCategory(nullptr, "Crew"));
}

TEST(ObjectCategory, AnyOfAListMatchesOnlyANonNullEntry)
{
    ZUN::CObject3d object;
    SetObjectCategory(&object, "Track");
    const char* nulls[3] = {nullptr, nullptr, nullptr};
    EXPECT_FALSE(ObjectHasAnyCategory(&object, nulls, 3));
    const char* list[3] = {nullptr, "Car", "track"};
    EXPECT_TRUE(ObjectHasAnyCategory(&object, list, 3));
    EXPECT_FALSE(ObjectHasAnyCategory(&object, list, 2));
    EXPECT_FALSE(ObjectHasAnyCategory(&object, list, 0));
    EXPECT_FALSE(ObjectHasAnyCategory(&object, nullptr, 3));
    EXPECT_FALSE(ObjectHasAnyCategory(nullptr, list, 3));
    ZUN::CObject3d none;
    EXPECT_FALSE(ObjectHasAnyCategory(&none, list, 3));
}

TEST(ObjectProperty, AMissingPropertyIsStoredThenMustBeEqual)
{
    ZUN::CObject3d object;
    EXPECT_TRUE(MatchOrSetObjectProperty(&object, "Lod", ZUN::GVariant::FromInt(2)));
    EXPECT_TRUE(MatchOrSetObjectProperty(&object, "Lod", ZUN::GVariant::FromInt(2)));
    EXPECT_FALSE(MatchOrSetObjectProperty(&object, "Lod", ZUN::GVariant::FromInt(3)));
    EXPECT_EQ(ZUN::GetObjPropertyByHash(&object, ZUN::Hash64("Lod"))->GetInt(), 2);
    EXPECT_FALSE(MatchOrSetObjectProperty(nullptr, "Lod", ZUN::GVariant::FromInt(2)));
}

TEST(MaterialParam, OnlyEffectMaterialsTakeKnownOrEffectOnlyParameters)
{
    const ZUN::Graphics::ParamSemantic known(ZUN::Graphics::kSemanticDiffuse);
    const ZUN::Graphics::ParamSemantic effectOnly("g_fDirt");
    auto* effect = new ZUN::Material;
    auto* other = new ZUN::Material(0x12345678u);
    effect->AddParam(known, 4);
    effect->AddUnknownParam(effectOnly, 4);
    other->AddParam(known, 4);
    ZUN::TManager<ZUN::Material> materials;
    materials.Add(effect);
    materials.Add(other);

    const float value = 0.5f;
    SetMaterialParamOnAll(materials, known, &value, 4);
    SetMaterialParamOnAll(materials, effectOnly, &value, 4);
    float read = 0.0f;
    EXPECT_TRUE(effect->GetParamRaw(known, &read, 4));
    EXPECT_EQ(read, 0.5f);
    read = 0.0f;
    EXPECT_TRUE(effect->GetUnknownParamRaw(effectOnly, &read, 4));
    EXPECT_EQ(read, 0.5f);
    read = 0.0f;
    other->GetParamRaw(known, &read, 4);
    EXPECT_EQ(read, 0.0f) << "a material of another class is left alone";
    materials.RemoveAll();
}

TEST(OnScreenInfoView, ThePointerIsWhatWasSet)
{
    EXPECT_EQ(GetOnScreenInfoView(), nullptr);
    auto* view = reinterpret_cast<OnScreenInfoView*>(0x1000);
    SetOnScreenInfoView(view);
    EXPECT_EQ(GetOnScreenInfoView(), view);
    SetOnScreenInfoView(nullptr);
}
