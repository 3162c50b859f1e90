/*
 * Builds small objects in memory and checks how a deformable record is derived from them. The
 * parameter names an effect declares decide the morph kind, and the kind decides the capability
 * bits and the type of morph data the record holds. The fixture prepares a kind 2 record on an
 * object shifted along x, so its tests can tell world positions from object-space ones. The last
 * test puts a record under a manager and follows its pending bits and the first work list.
 */
#include <gtest/gtest.h>

#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "libs/zunutils/DeformableCollidableObj3dManager.h"
#include "platform/render/Effect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace {

using Deformable = CDeformableCollidableObj3d;

// An object with one mesh whose material's effect declares the parameters given.
ZUN::TRef<ZUN::CObject3d> ObjectWithEffect(std::initializer_list<const char*> parameters)
{
    // The local reference keeps the new effect alive while the material and mesh are put together,
    // and drops it on return. The object handed back then keeps the chain from mesh to effect
    // alive through its own references.
    auto* effect = new ZUN::CEffect("Morph.fx");
    for (const char* p : parameters) effect->AddParameterName(p);
    ZUN::TRef<ZUN::CEffect> effectRef(effect);
    ZUN::TRef<ZUN::Material> material(new ZUN::Material());
    material->SetEffect(effect);
    ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh(material.Get()));
    ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    object->AddMesh(mesh.Get());
    return object;
}

ZUN::TRef<Deformable> DeformableOf(ZUN::CObject3d* object)
{
    // The creator hands back a raw pointer, so it is wrapped at once to give the caller an owning
    // reference.
    Deformable* r = Deformable::CreateFromObject(object, 0);
    ZUN::TRef<Deformable> ref(r);
    return ref;
}

TEST(DeformableCollidableObj3d, TheCollidableObjectPropertyNamesTheLevelOfDetail)
{
    struct Case {
        ZUN::GVariant value;
        int32_t lod;
    };
    // Both booleans give level 0, so a false property still counts as present. Letters count from
    // 'a' whatever their case: "b" is 1 and "C" is 2. An integer is not read as a level and gives
    // -1, the same as having no property.
    const Case cases[] = {{ZUN::GVariant::FromBool(true), 0},
                          {ZUN::GVariant::FromBool(false), 0},
                          {ZUN::GVariant::FromText("b"), 1},
                          {ZUN::GVariant::FromText("C"), 2},
                          {ZUN::GVariant::FromInt(3), -1}};
    for (const Case& c : cases) {
        ZUN::CObject3d object;
        object.SetProperty("CollidableObject", c.value);
        EXPECT_EQ(GetCollidableObjectLod(&object), c.lod);
    }
    ZUN::CObject3d bare;
    EXPECT_EQ(GetCollidableObjectLod(&bare), -1);
}

TEST(DeformableCollidableObj3d, TheEffectsParametersChooseTheMorphKind)
{
    struct Case {
        std::initializer_list<const char*> parameters;
        int32_t kind;
        uint32_t capability;
    };
    // The rows also fix which parameter wins. The scratch weight raises a point effect from kind 1
    // to 2, and joints beat the axis, giving 3 rather than 0. With no known parameter the kind is
    // -1 and just the transform bits remain.
    const Case cases[] = {
        {{}, -1, Deformable::kWholeTransform},
        {{"g_vMeshAxisX"}, 0, Deformable::kWholeMorph},
        {{"g_vMorphPoint"}, 1, Deformable::kWholeMorph},
        {{"g_vMorphPoint", "g_vMeshScratchWeigth1"}, 2, Deformable::kWholeMorph},
        {{"g_vMeshAxisX", "g_vMorphJoints"}, 3, Deformable::kWholeMorph},
    };
    for (const Case& c : cases) {
        ZUN::TRef<ZUN::CObject3d> object = ObjectWithEffect(c.parameters);
        ZUN::TRef<Deformable> record = DeformableOf(object.Get());
        EXPECT_EQ(record->GetMorphKind(), c.kind);
        EXPECT_EQ(record->GetCapability(), c.capability);
        // Morph data is looked at for kinds from 0 up, where the object's single material must
        // have been collected.
        if (c.kind >= 0) EXPECT_EQ(record->GetMorphData()->m_materials.size(), 1u);
    }
}

class MorphPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        object = ObjectWithEffect({"g_vMorphPoint", "g_vMeshScratchWeigth1"});
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.m[3][0] = 100.0f; // the object stands at x = 100
        object->SetLocalMatrix(m);
        record = DeformableOf(object.Get());
        ASSERT_EQ(record->GetMorphKind(), 2);
        // The downcast depends on the kind 2 asserted just above. A fatal failure in SetUp keeps
        // the test body from running, so no test uses the pointer with another kind.
        data = static_cast<Deformable::MorphUserPointScratchData*>(record->GetMorphData());
    }
    ZUN::TRef<ZUN::CObject3d> object;
    ZUN::TRef<Deformable> record;
    Deformable::MorphUserPointScratchData* data = nullptr;
};

TEST_F(MorphPoints, AnImpactIsKeptInObjectSpaceWithItsRadius)
{
    // World x 105 minus the object's 100 gives 5 in object space. The fourth component holds one
    // over the radius squared, 1 / (2 * 2) = 0.25, while the strength 0.5 goes to the separate
    // weight.
    record->AddMorphPoint(ZUN::GVector3{105, 0, 0}, 2.0f, 0.5f);
    // All nine points start equally far: the later one on ties is taken.
    EXPECT_FLOAT_EQ(data->m_points[8].x, 5.0f);
    EXPECT_FLOAT_EQ(data->m_points[8].w, 0.25f);
    EXPECT_FLOAT_EQ(data->Weight(8), 0.5f);
    EXPECT_EQ(record->GetPending(), Deformable::kWholeMorph);
}

TEST_F(MorphPoints, ASecondImpactWithinTheRadiusAddsThePointsWeight)
{
    record->AddMorphPoint(ZUN::GVector3{105, 0, 0}, 2.0f, 0.5f);
    // Object-space 6 lies 1 away from the point kept at 5, inside the radius of 2. The same point
    // is therefore reused: its weight becomes 0.5 + 0.25 = 0.75 and its centre moves to 6.
    record->AddMorphPoint(ZUN::GVector3{106, 0, 0}, 2.0f, 0.25f);
    EXPECT_FLOAT_EQ(data->Weight(8), 0.75f);
    EXPECT_FLOAT_EQ(data->m_points[8].x, 6.0f);
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(data->Weight(i), 0.0f) << i;
}

TEST_F(MorphPoints, WithEveryPointAwayTheFarthestIsReplaced)
{
    // Points 0..8 at x = 10, 20, ... 90 of object space; point 3 pushed far away.
    for (int i = 0; i < Deformable::kMorphPoints; ++i) {
        data->m_points[i] = ZUN::GVector4{10.0f * float(i + 1), 0, 0, 1};
        data->Weight(i) = 0.1f;
    }
    data->m_points[3].x = -500.0f;
    // World 100 is object-space 0, and with a radius of 1 no stored point is near enough to be
    // merged. Point 3 is 500 away, farther than point 8 at 90, so it is the one given up. Its
    // weight becomes 0.5, not 0.1 + 0.5.
    record->AddMorphPoint(ZUN::GVector3{100, 0, 0}, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(data->m_points[3].x, 0.0f);
    EXPECT_FLOAT_EQ(data->Weight(3), 0.5f) << "a replaced point does not add its old weight";
    EXPECT_FLOAT_EQ(data->Scratch(3), 0.5f);
    EXPECT_FLOAT_EQ(data->m_points[8].x, 90.0f);
}

TEST(DeformableCollidableObj3d, ChangesQueueTheRecordOnceOnItsOwner)
{
    ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    CDeformableCollidableObj3dManager manager;
    ASSERT_TRUE(manager.AddCollidable(object.Get(), 0));
    Deformable* record = manager.GetAt(0);
    EXPECT_EQ(record->GetCapability(), Deformable::kWholeTransform);
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[3][2] = 4.0f;
    record->SetMatrix(m);
    // The second identical call must not queue the record again, so the work list still has a
    // count of 1.
    record->SetMatrix(m);
    EXPECT_EQ(record->GetPending(), Deformable::kWholeTransform);
    ASSERT_EQ(manager.GetFirstWorkList().Count(), 1u);
    EXPECT_EQ(manager.GetFirstWorkList()[0], record);
    // The capability masks what can become pending: this object has no effect, so the morph bits
    // are dropped and the transform bits stay as they were.
    record->SetMorphWeights({}, {}, {});
    EXPECT_EQ(record->GetPending(), Deformable::kWholeTransform) << "no morph capability, nothing more pending";
    ZUN::GVector4 w[3];
    EXPECT_FALSE(record->GetMorphWeights(w));
}

} // namespace
