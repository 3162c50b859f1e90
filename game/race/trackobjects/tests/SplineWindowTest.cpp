// The pooled window of the spline processors on a Bullet world: which objects have bodies as
// the followed car moves along an open or closed track, which objects are taken at all, and
// the sizes the pooled shapes take when a body moves to another object.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TrackObjectsTestSupport.h"
#include "game/race/trackobjects/CollidableObjectPropertyMap.h"
#include "game/race/trackobjects/StaticObjectsProcessor.h"
#include "libs/collisionlib/CollisionShapeProperties.h"
#include "libs/collisionlib/CurveFollower.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/genericlib/Memory.h"

namespace {

using TrackObjectsTest::Placed;

class SplineWindow : public ::testing::Test {
protected:
    ~SplineWindow() override
    {
        processor.reset();
        for (size_t i = 0; i < properties.Count(); ++i) MemDeleteObject(properties.At(i).properties.collisionShape);
    }
    // A box entry under the id, with a built shape.
    Physics::ObjectProperties& Entry(const char* id, float mass = 0.0f, const char* material = "WALL")
    {
        Physics::ObjectProperties p;
        p.id = ZUN::CObjectId(id);
        p.mass = mass;
        p.materialId = ZUN::CObjectId(material);
        Physics::BoxCollisionShapeProperties box;
        box.size = {1, 1, 1};
        p.collisionShape = world.world->CreateCollisionShape(box);
        // An entry replaced under its id gives back the shape it held.
        if (Physics::ObjectProperties* before = properties.Find(p.id.Get64())) MemDeleteObject(before->collisionShape);
        return *properties.InsertOrReplace(p.id.Get64(), p);
    }
    void Make(uint32_t pool, bool closed, int samples = 201)
    {
        TrackObjectsTest::MakeSpline(spline, samples, closed);
        processor = std::make_unique<StaticObjectsProcessor>(&spline, nullptr, pool, 0.0f, 100.0f, 0u);
    }
    // Where the objects holding a body stand along the track (metres).
    std::set<int> Bound() const
    {
        std::set<int> out;
        for (size_t i = 0; i < processor->GetEntryCount(); ++i) {
            const WindowEntry& e = processor->GetEntry(i);
            if (e.slot >= 0) out.insert(int(std::lround(-e.key)));
        }
        return out;
    }
    ZUN::GVector3 At(float d) const
    {
        ZUN::GVector3 p = TrackObjectsTest::Along(d, spline.IsClosed(), spline.GetLength());
        p.y = 0.5f;
        return p;
    }
    void DriveTo(float d)
    {
        CXR_CurveFollower follower;
        follower.Initialize(&spline, nullptr, TrackObjectsTest::Along(d, spline.IsClosed(), spline.GetLength()));
        processor->Update(properties, follower);
    }

    TrackObjectsTest::Installation files;
    PhysicsTest::TestWorld world;
    CXR_SampledSpline spline;
    CollidableObjectPropertyMap properties;
    std::unique_ptr<StaticObjectsProcessor> processor;
    std::vector<std::unique_ptr<Placed>> placed;
};

TEST_F(SplineWindow, AClosedTrackWrapsTheWindowAndComparesKeysOneLapApart)
{
    for (bool closed : {true, false}) {
        Make(4, closed, 200);
        Entry("Post");
        for (int z = 0; z < 200; z += 20) {
            placed.push_back(std::make_unique<Placed>("Post", At(float(z))));
            processor->AddObject(placed.back()->record.Get(), properties);
        }
        processor->Initialize(world.world, properties);
        EXPECT_EQ(Bound(), (std::set<int>{120, 140, 160, 180}));
        DriveTo(10.0f);
        if (closed) {
            // The post at 180 is 30 behind the car across the start of the lap.
            EXPECT_EQ(Bound(), (std::set<int>{0, 20, 40, 180}));
            EXPECT_GT(processor->GetWindowFirst(), processor->GetWindowEnd());
        } else {
            EXPECT_EQ(Bound(), (std::set<int>{0, 20, 40, 60}));
        }
        // Every slot still stands for exactly one bound object.
        std::set<int> slots;
        for (size_t i = 0; i < processor->GetEntryCount(); ++i)
            if (processor->GetEntry(i).slot >= 0) slots.insert(processor->GetEntry(i).slot);
        EXPECT_EQ(slots.size(), 4u);
        processor.reset();
        placed.clear();
    }
}

TEST_F(SplineWindow, TheWindowFollowsTheCarBothWays)
{
    Make(3, false);
    Entry("Post");
    for (int z = 0; z < 200; z += 20) {
        placed.push_back(std::make_unique<Placed>("Post", ZUN::GVector3{0, 0.5f, float(z)}));
        processor->AddObject(placed.back()->record.Get(), properties);
    }
    processor->Initialize(world.world, properties);
    DriveTo(100.0f);
    EXPECT_EQ(Bound(), (std::set<int>{80, 100, 120}));
    DriveTo(30.0f);
    EXPECT_EQ(Bound(), (std::set<int>{20, 40, 0}));
}

TEST_F(SplineWindow, ASmallObjectFarFromItsSplineHintIsNotTaken)
{
    Make(8, false);
    Entry("Post");
    struct Case {
        int hint;
        ZUN::GVector3 size;
        bool taken;
    } cases[] = {{-1, {1, 1, 1}, true}, {60, {1, 1, 1}, true}, {100, {1, 1, 1}, false}, {100, {8, 8, 1}, true}};
    for (const Case& c : cases) {
        Placed p("Post", {0, 0.5f, 50.0f}, c.size);
        p.record->SetSplineHint(c.hint);
        EXPECT_EQ(processor->AcceptsObject(*p.record), c.taken) << c.hint;
    }
    // An object without property entry or shape is not added.
    Placed stranger("Stranger", {0, 0.5f, 50.0f});
    processor->AddObject(stranger.record.Get(), properties);
    EXPECT_EQ(processor->GetEntryCount(), 0u);
}

TEST_F(SplineWindow, ScaledObjectsGetUnscaledShapesAtCreationAndScaledOnesWhenRebound)
{
    Make(1, false);
    Entry("Crate");
    for (float z : {100.0f, 10.0f}) {
        placed.push_back(std::make_unique<Placed>("Crate", ZUN::GVector3{0, 0.5f, z}, ZUN::GVector3{1, 1, 1}));
        placed.back()->record->SetStoredScale({2, 2, 2});
        processor->AddObject(placed.back()->record.Get(), properties);
    }
    processor->Initialize(world.world, properties);
    ZUN::GVector3 lo, hi;
    processor->GetPoolSlot(0).body->GetLocalBounds(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-3f);
    EXPECT_EQ(processor->GetPoolSlot(0).object.Get(), placed[0]->record.Get());
    DriveTo(10.0f);
    ASSERT_EQ(processor->GetPoolSlot(0).object.Get(), placed[1]->record.Get());
    processor->GetPoolSlot(0).body->GetLocalBounds(lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 2.0f, 1e-3f);
}

TEST_F(SplineWindow, AHeavyWoodenFenceIsThinnerWhenRebound)
{
    struct Case {
        float mass;
        float thickness;
    } cases[] = {{100.0f, 0.02f}, {80.0f, 0.2f}, {120.0f, 0.2f}};
    for (const Case& c : cases) {
        Make(1, false);
        // The last case's shapes go with its entries (its processor has gone).
        for (size_t i = 0; i < properties.Count(); ++i) MemDeleteObject(properties.At(i).properties.collisionShape);
        properties.Clear();
        Entry("Fence", c.mass, "Wooden_Fence");
        for (float z : {100.0f, 10.0f}) {
            placed.push_back(std::make_unique<Placed>("Fence", ZUN::GVector3{0, 0.5f, z}, ZUN::GVector3{2, 1, 0.2f}));
            processor->AddObject(placed.back()->record.Get(), properties);
        }
        processor->Initialize(world.world, properties);
        DriveTo(10.0f);
        ZUN::GVector3 lo, hi;
        processor->GetPoolSlot(0).body->GetLocalBounds(lo, hi);
        // A moving body's bounds leave out its collision margin: measured on the long side.
        const float margins = 2.0f - (hi.x - lo.x);
        EXPECT_LT(margins, 0.2f);
        EXPECT_NEAR(hi.z - lo.z + margins, c.thickness, 1e-3f) << c.mass;
        processor.reset();
        placed.clear();
    }
}

TEST_F(SplineWindow, FewerObjectsThanThePoolNeverSlide)
{
    Make(8, false);
    Entry("Post");
    for (float z : {20.0f, 100.0f, 180.0f}) {
        placed.push_back(std::make_unique<Placed>("Post", ZUN::GVector3{0, 0.5f, z}));
        processor->AddObject(placed.back()->record.Get(), properties);
    }
    processor->Initialize(world.world, properties);
    EXPECT_EQ(processor->GetPoolSize(), 3u);
    EXPECT_EQ(processor->GetPoolSlotCount(), 3u);
    for (float z : {0.0f, 190.0f, 90.0f}) {
        DriveTo(z);
        EXPECT_EQ(Bound(), (std::set<int>{20, 100, 180}));
    }
    EXPECT_EQ(processor->GetPooledShapeCount(CollidableObjectsProcessor::kBoxShapes), 3u);
}

} // namespace
