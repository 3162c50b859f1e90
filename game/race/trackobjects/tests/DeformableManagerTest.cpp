// Dents of track objects: how hard a hit must be, how deep it gets, which objects dent.
#include <gtest/gtest.h>

#include <initializer_list>

#include "TrackObjectsTestSupport.h"
#include "game/race/trackobjects/DeformableManager.h"
#include "libs/collisionlib/CollisionReport.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "platform/render/Effect.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace {

using Deformable = CDeformableCollidableObj3d;

// A track object whose effect asks for the morph named (impact points, or a box morph).
ZUN::TRef<Deformable> Bendable(const char* parameter)
{
    auto* effect = new ZUN::CEffect("Morph.fx");
    effect->AddParameterName(parameter);
    ZUN::TRef<ZUN::CEffect> effectRef(effect);
    ZUN::TRef<ZUN::Material> material(new ZUN::Material());
    material->SetEffect(effect);
    ZUN::TRef<ZUN::CMesh> mesh(new ZUN::CMesh(material.Get()));
    ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
    object->AddMesh(mesh.Get());
    return ZUN::TRef<Deformable>(Deformable::CreateFromObject(object.Get(), 0));
}

float TotalDent(const Deformable& d)
{
    ZUN::GVector4 w[3];
    if (!d.GetMorphWeights(w)) return -1.0f;
    float sum = 0.0f;
    for (const ZUN::GVector4& v : w) sum += v.x + v.y + v.z + v.w;
    return sum;
}

PhysicsAnimators::DeformableManagerSettings Settings(float min, float max, float depth, float radius)
{
    PhysicsAnimators::DeformableManagerSettings s;
    s.minCollisionThreshold = min;
    s.maxCollisionThreshold = max;
    s.maxDeformationValue = depth;
    s.deformationRadius = radius;
    return s;
}

TEST(DeformableManager, TheImpulseBetweenTheThresholdsSetsTheDentsDepth)
{
    struct Case {
        float impulse;
        float dent;
    } cases[] = {{500.0f, 0.0f}, {499.0f, 0.0f}, {2750.0f, 0.2f}, {5000.0f, 0.4f}, {9000.0f, 0.4f}};
    for (const Case& c : cases) {
        ZUN::TRef<Deformable> fence = Bendable("g_vMorphPoint");
        ASSERT_EQ(fence->GetMorphKind(), 1);
        Physics::Object body;
        body.SetSceneObject(fence.Get());
        PhysicsAnimators::DeformableManager manager(Settings(500.0f, 5000.0f, 0.4f, 0.8f));
        Physics::CollisionReport report;
        report.otherObject = &body;
        report.impulse = c.impulse;
        report.worldPoint = {5, 0, 0};
        manager.OnCollision(report);
        EXPECT_NEAR(TotalDent(*fence), c.dent, 1e-6f) << c.impulse;
        // A hit that dents nothing leaves the impact points where they were.
        const auto* points = static_cast<const Deformable::MorphUserPointData*>(fence->GetMorphData());
        bool moved = false;
        for (const ZUN::GVector4& p : points->m_points) moved |= p.x != 0.0f;
        EXPECT_EQ(moved, c.dent > 0.0f) << c.impulse;
    }
}

TEST(DeformableManager, ZeroSettingsAndUnbendableObjectsNeverDent)
{
    ZUN::TRef<Deformable> fence = Bendable("g_vMorphPoint");
    ZUN::TRef<Deformable> box = Bendable("g_vMeshAxisX");
    ASSERT_EQ(box->GetMorphKind(), 0);
    ZUN::GVector4 before[3];
    ASSERT_TRUE(box->GetMorphWeights(before));
    Physics::Object fenceBody, boxBody, bare;
    fenceBody.SetSceneObject(fence.Get());
    boxBody.SetSceneObject(box.Get());
    PhysicsAnimators::DeformableManager unset{PhysicsAnimators::DeformableManagerSettings()};
    PhysicsAnimators::DeformableManager set(Settings(500.0f, 5000.0f, 0.4f, 0.8f));
    PhysicsAnimators::DeformableManager inverted(Settings(5000.0f, 500.0f, 0.4f, 0.8f));
    for (float impulse : {1.0f, 600.0f, 1e6f}) {
        Physics::CollisionReport report;
        report.impulse = impulse;
        report.otherObject = &fenceBody;
        unset.OnCollision(report);
        inverted.OnCollision(report);
        report.otherObject = &boxBody;
        set.OnCollision(report);
        report.otherObject = &bare;
        set.OnCollision(report);
        report.otherObject = nullptr;
        set.OnCollision(report);
    }
    EXPECT_EQ(TotalDent(*fence), 0.0f);
    ZUN::GVector4 after[3];
    ASSERT_TRUE(box->GetMorphWeights(after));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(after[i].Equals(before[i]));
}

} // namespace
