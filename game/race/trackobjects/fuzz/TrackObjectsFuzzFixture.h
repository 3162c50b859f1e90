// The movable track objects the replay-record fuzz entries read into: five cones along a
// straight stretch of track in a Bullet world, three of them with bodies, two knocked and
// moving. The seed-writing test captures its records from the same layout.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "game/race/trackobjects/CollidableObjectPropertyMap.h"
#include "game/race/trackobjects/DynamicObjectsProcessor.h"
#include "libs/collisionlib/CollisionShape.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/tests/PhysicsTestSupport.h"
#include "libs/genericlib/Memory.h"
#include "libs/zunutils/DeformableCollidableObj3d.h"
#include "platform/render/Object3d.h"

namespace TrackObjectsFuzz {

// Holds all that a processor needs to run outside a race. The constructor registers the cones,
// initialises the pool and sets two bodies moving; Step then advances physics and window together.
// The fuzz entries keep one static instance, so the state left by one input is the start of the
// next.
struct Cones {
    Cones()
    {
        std::vector<CXR_SplineInfo> samples(301);
        for (int i = 0; i < 301; ++i) {
            samples[size_t(i)].m_vPosition = {0, 0, float(i)};
            // Samples lie one unit apart, so sample 20 is at z = 20 with 280 left to the end.
            samples[size_t(i)].m_fDistanceToEnd = 300.0f - float(i);
            samples[size_t(i)].m_iTriangle = -1;
        }
        spline.Assign(samples.data(), 301, 300.0f, false);
        Physics::ObjectProperties p;
        p.id = ZUN::CObjectId("Cone");
        p.mass = 5.0f;
        p.collisionBehaviourType = 0x10;
        Physics::BoxCollisionShapeProperties box;
        box.size = {0.4f, 1, 0.4f};
        p.collisionShape = world.world->CreateCollisionShape(box);
        properties.InsertOrReplace(p.id.Get64(), p);
        // Three slots for five cones leave two without a body, which gives the window room to
        // slide in both directions.
        processor = std::make_unique<DynamicObjectsProcessor>(&spline, nullptr, 3, 0.0f, 100.0f, 0u);
        for (int i = 0; i < 5; ++i) {
            ZUN::TRef<ZUN::CObject3d> object(new ZUN::CObject3d());
            object->SetId(p.id.Get64());
            ZUN::TRef<CDeformableCollidableObj3d> record(new CDeformableCollidableObj3d(object.Get()));
            ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
            m.SetTranslation({0, 0.5f, 20.0f * float(i + 1)});
            record->SetMatrix(m);
            record->SetBoundingBox({{-0.2f, -0.5f, -0.2f}, {0.2f, 0.5f, 0.2f}});
            objects.push_back(object);
            records.push_back(record);
            processor->AddObject(record.Get(), properties);
        }
        // The slots read below exist only once Initialize has built the first window from the
        // registered cones.
        processor->Initialize(world.world, properties);
        for (size_t slot = 0; slot < 2; ++slot) {
            Physics::Object* body = processor->GetPoolSlot(slot).body;
            body->MakeDynamic();
            body->Activate();
            body->SetLinearVelocity({0, 2, 6});
            // Both sets hold entry ids, not slot numbers, because a slot passes to another cone
            // when the window slides.
            processor->MovingSet().Insert(processor->GetPoolSlot(slot).entryId);
            processor->KeyMovedSet().Insert(processor->GetPoolSlot(slot).entryId);
        }
    }
    ~Cones()
    {
        // The processor goes first because its bodies use the shapes. The map holds plain
        // pointers, so the shapes are deleted by hand, while the world, a member, still exists.
        processor.reset();
        for (size_t i = 0; i < properties.Count(); ++i) MemDeleteObject(properties.At(i).properties.collisionShape);
    }
    // One physics step with the car at `z`.
    void Step(float z)
    {
        // The order matters: the bodies move, the moving ones hand their pose to their records,
        // and only then does Update look at the objects.
        world.Step(1);
        for (size_t i = 0; i < processor->GetPoolSlotCount(); ++i) {
            const PoolSlot& slot = processor->GetPoolSlot(i);
            if (processor->IsSlotMoving(slot)) slot.object->SetMatrix(slot.body->GetGraphicMatrix());
        }
        // A new follower for each step depends on z alone. With z at 30 the followed key is that
        // of the point at 26, four units behind.
        CXR_CurveFollower follower;
        follower.Initialize(&spline, nullptr, {0, 0, z});
        processor->Update(properties, follower);
    }

    // Declared first and so destroyed last, after everything that was built in it.
    PhysicsTest::TestWorld world;
    CXR_SampledSpline spline;
    CollidableObjectPropertyMap properties;
    std::unique_ptr<DynamicObjectsProcessor> processor;
    std::vector<ZUN::TRef<ZUN::CObject3d>> objects;
    std::vector<ZUN::TRef<CDeformableCollidableObj3d>> records;
};

} // namespace TrackObjectsFuzz
