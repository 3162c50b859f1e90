// The category and named properties that route objects to render sections, and the
// material parameter setters.
#include "libs/zunutils/ObjectUtilities.h"

#include <gtest/gtest.h>

#include "platform/engine/Variant.h"
#include "platform/render/Manager.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Object3d.h"
#include "platform/render/Skeleton.h"
#include "platform/render/SkinController.h"

// Checks helpers that work on scene objects: categories and named properties, parameter writes
// over a list of materials, one shared pointer, and the copying of an object tree. Categories and
// properties follow the same rule, in that the first value is stored and a later one must agree
// with it. The copy tests build a small tree, clone it into managers that collect the new objects,
// meshes and materials, and compare copy and source by pointer and by matrix. Each source tree is
// held by a reference of the test's own, released after the managers are emptied.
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

    // Unlike the matching call, this one replaces a category that is already there.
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
    // The match sits at index 2, so a count of 2 stops just short of it: the count bounds the
    // search.
    EXPECT_FALSE(ObjectHasAnyCategory(&object, list, 2));
    EXPECT_FALSE(ObjectHasAnyCategory(&object, list, 0));
    EXPECT_FALSE(ObjectHasAnyCategory(&object, nullptr, 3));
    EXPECT_FALSE(ObjectHasAnyCategory(nullptr, list, 3));
    // An object without a category matches nothing, not even the null entry at the head of the
    // list.
    ZUN::CObject3d none;
    EXPECT_FALSE(ObjectHasAnyCategory(&none, list, 3));
}

TEST(ObjectProperty, AMissingPropertyIsStoredThenMustBeEqual)
{
    ZUN::CObject3d object;
    EXPECT_TRUE(MatchOrSetObjectProperty(&object, "Lod", ZUN::GVariant::FromInt(2)));
    EXPECT_TRUE(MatchOrSetObjectProperty(&object, "Lod", ZUN::GVariant::FromInt(2)));
    EXPECT_FALSE(MatchOrSetObjectProperty(&object, "Lod", ZUN::GVariant::FromInt(3)));
    // The refused 3 has not overwritten the stored 2. The property is found by the hash of the
    // name it was stored under.
    EXPECT_EQ(ZUN::GetObjPropertyByHash(&object, ZUN::Hash64("Lod"))->GetInt(), 2);
    EXPECT_FALSE(MatchOrSetObjectProperty(nullptr, "Lod", ZUN::GVariant::FromInt(2)));
}

TEST(MaterialParam, OnlyEffectMaterialsTakeKnownOrEffectOnlyParameters)
{
    const ZUN::Graphics::ParamSemantic known(ZUN::Graphics::kSemanticDiffuse);
    const ZUN::Graphics::ParamSemantic effectOnly("g_fDirt");
    auto* effect = new ZUN::Material;
    // The same C++ type under a different class id, so only the id can tell the setter to pass it
    // over.
    auto* other = new ZUN::Material(0x12345678u);
    effect->AddParam(known, 4);
    effect->AddUnknownParam(effectOnly, 4);
    // It has the known parameter too, so a missing parameter cannot be the reason it stays
    // unchanged.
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
    // Cleared between reads, or the 0.5 left from the first would let the second pass without
    // reading anything.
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
    // A made-up address that is compared but never dereferenced.
    auto* view = reinterpret_cast<OnScreenInfoView*>(0x1000);
    SetOnScreenInfoView(view);
    EXPECT_EQ(GetOnScreenInfoView(), view);
    // The pointer outlives the test, and the first check above needs it null if the test is run
    // again in the same process.
    SetOnScreenInfoView(nullptr);
}

namespace {

// A matrix that only translates along x. The offset sits in row 3, so a test can recognise a
// copied matrix by one number.
ZUN::GMatrix Moved(float x)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[3][0] = x;
    return m;
}

} // namespace

TEST(CloneObjectHierarchy, CopiesEveryObjectInPlaceWithMeshesSharingOneMaterial)
{
    auto* paint = new ZUN::Material;
    // The copies are matched by this id, so both meshes must end up on a single new material.
    paint->SetNameId(ZUN::Hash64("Paint"));
    paint->AddParam(ZUN::Graphics::ParamSemantic(ZUN::Graphics::kSemanticDiffuse), 4);
    auto* root = new ZUN::CObject3d;
    // The test's own reference to the root, paired with the release on the last line.
    ZUN::ObjectRef::AddRef(root);
    auto* body = new ZUN::CObject3d;
    auto* door = new ZUN::CObject3d;
    root->AddChild(body);
    body->AddChild(door);
    body->SetLocalMatrix(Moved(2.0f));
    door->SetLocalMatrix(Moved(0.5f));
    body->AddMesh(new ZUN::CMesh(paint));
    body->AddMesh(new ZUN::CMesh(paint));
    SetObjectCategory(body, "Car");

    ZUN::TManager<ZUN::CObject3d> objects;
    ZUN::TManager<ZUN::Object> meshes;
    ZUN::TManager<ZUN::Material> materials;
    ZUN::CObject3d* copy = CloneObjectHierarchy(root, kCloneMeshes, &objects, &meshes, &materials);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    // Root, body and door: the manager receives every copied object, not just the top one.
    EXPECT_EQ(objects.GetSize(), 3u);
    ASSERT_EQ(copy->GetChildCount(), 1u);
    ZUN::CObject3d* bodyCopy = copy->GetChild(0);
    EXPECT_NE(bodyCopy, body);
    EXPECT_FLOAT_EQ(bodyCopy->GetLocalMatrix().m[3][0], 2.0f);
    ASSERT_EQ(bodyCopy->GetChildCount(), 1u);
    // The door's 0.5 plus the body's 2.0. The sum comes out right only if the copied door hangs
    // under the copied body.
    EXPECT_FLOAT_EQ(bodyCopy->GetChild(0)->GetWorldMatrix().m[3][0], 2.5f);

    ASSERT_EQ(meshes.GetSize(), 2u);
    ASSERT_EQ(materials.GetSize(), 1u) << "two meshes sharing a material id make one material";
    const auto& copiedMeshes = *bodyCopy->GetMeshArray();
    EXPECT_NE(copiedMeshes[0].Get(), (*body->GetMeshArray())[0].Get());
    EXPECT_EQ(copiedMeshes[0]->GetMaterial(), materials.GetAt(0));
    EXPECT_EQ(copiedMeshes[1]->GetMaterial(), materials.GetAt(0));
    EXPECT_NE(materials.GetAt(0), paint);
    EXPECT_TRUE(materials.GetAt(0)->HasParam(ZUN::Graphics::ParamSemantic(ZUN::Graphics::kSemanticDiffuse)));
    EXPECT_FALSE(ObjectHasCategory(bodyCopy, "Car")) << "user data only when asked";

    ZUN::TManager<ZUN::CObject3d> moreObjects;
    ZUN::TManager<ZUN::Object> moreMeshes;
    // Without the mesh flag no material is copied, and the material manager may then be null.
    ZUN::CObject3d* withData = CloneObjectHierarchy(root, kCloneUserData, &moreObjects, &moreMeshes, nullptr);
    EXPECT_TRUE(ObjectHasCategory(withData->GetChild(0), "Car"));
    EXPECT_EQ((*withData->GetChild(0)->GetMeshArray())[0].Get(), (*body->GetMeshArray())[0].Get())
        << "meshes are shared unless copied";
    // A missing object manager or a missing source gives null instead of a partial copy.
    EXPECT_EQ(CloneObjectHierarchy(root, 0, nullptr, &moreMeshes, nullptr), nullptr);
    EXPECT_EQ(CloneObjectHierarchy(nullptr, 0, &moreObjects, &moreMeshes, nullptr), nullptr);

    objects.RemoveAll();
    moreObjects.RemoveAll();
    ZUN::ObjectRef::Release(root);
}

TEST(CloneObjectHierarchy, SkinsFollowCopiedJointsAndKeepJointsOutsideTheCopy)
{
    auto* world = new ZUN::CObject3d;
    ZUN::ObjectRef::AddRef(world);
    auto* outside = new ZUN::CObject3d; // a joint that is not under the copied root
    auto* car = new ZUN::CObject3d;
    world->AddChild(outside);
    world->AddChild(car);
    auto* bone = new ZUN::CObject3d;
    auto* seat = new ZUN::CObject3d;
    auto* driver = new ZUN::CObject3d;
    car->AddChild(bone);
    car->AddChild(seat);
    car->AddChild(driver);
    // One joint lies under the copied root and one beside it, so a single skeleton covers both
    // cases. Their matrices differ (1 and 3) to show which one was carried over.
    auto* skeleton = new ZUN::CSkeleton(2);
    skeleton->SetJoint(0, bone, Moved(1.0f));
    skeleton->SetJoint(1, outside, Moved(3.0f));
    // Seat and driver each get a controller of their own, but both refer to the same skeleton.
    for (ZUN::CObject3d* skinned : {seat, driver}) {
        auto* skin = new ZUN::SkinController;
        skin->AddSkeleton(skeleton);
        skinned->AddController(skin);
    }

    ZUN::TManager<ZUN::CObject3d> objects;
    ZUN::TManager<ZUN::Object> meshes;
    ZUN::CObject3d* copy = CloneObjectHierarchy(car, 0, &objects, &meshes, nullptr);
    ASSERT_NE(copy, nullptr);
    // Children keep their order, which the indices below rely on: bone 0, seat 1, driver 2.
    ASSERT_EQ(copy->GetChildCount(), 3u);
    // The cast holds because the controller is looked up by the skin controller's own id.
    auto skinOf = [](ZUN::CObject3d* o) {
        return static_cast<ZUN::SkinController*>(o->GetControllerById(ZUN::SkinController::kControllerId));
    };
    ZUN::SkinController* seatSkin = skinOf(copy->GetChild(1));
    ZUN::SkinController* driverSkin = skinOf(copy->GetChild(2));
    ASSERT_NE(seatSkin, nullptr);
    ASSERT_NE(seatSkin, skinOf(seat)) << "the copy has a controller of its own";
    ZUN::CSkeleton* rebuilt = seatSkin->GetSkeleton(0);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(rebuilt, skeleton);
    EXPECT_EQ(driverSkin->GetSkeleton(0), rebuilt) << "a shared skeleton is rebuilt once";
    EXPECT_EQ(rebuilt->GetJoint(0), copy->GetChild(0)) << "a copied joint";
    EXPECT_EQ(rebuilt->GetJoint(1), outside) << "a joint outside the copy stays the source's";
    // The joint kept from the source also keeps its matrix, the 3 it was given above.
    EXPECT_FLOAT_EQ(rebuilt->GetPreSkinMatrix(1).m[3][0], 3.0f);
    EXPECT_EQ(skinOf(seat)->GetSkeleton(0), skeleton) << "the source keeps its skeleton";

    // The copies go first, since their rebuilt skeleton still refers to a joint that belongs to
    // the source world.
    objects.RemoveAll();
    ZUN::ObjectRef::Release(world);
}
