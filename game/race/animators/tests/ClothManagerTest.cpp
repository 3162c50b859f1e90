// Cloth between the track's poles, on the sample's track-object configuration and a Bullet
// world: which poles are joined, how a grid is linked and torn, how a cloth settles and when
// it moves, what a replay frame carries, and the sample's cloth settings.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/components/PhysicsSimulation.h"
#include "game/race/animators/ClothListener.h"
#include "game/race/animators/ClothManager.h"
#include "game/race/trackobjects/CollidableObjectsProcessor.h"
#include "game/race/trackobjects/tests/TrackObjectsTestSupport.h"
#include "libs/collisionlib/PhysicsObject.h"
#include "libs/network/base/BitStream.h"

namespace {

using PhysicsAnimators::ClothDictionary;
using PhysicsAnimators::ClothInstance;
using PhysicsAnimators::ClothListener;
using PhysicsAnimators::ClothManager;
using PhysicsAnimators::ClothProperties;
using TrackObjectsTest::Placed;

// A kind hanging between 0.2 and 0.4 of a pole's height above its centre.
ClothProperties Kind(int32_t horizontal, int32_t vertical, float maxDistance)
{
    ClothProperties p;
    p.HorizontalSteps = horizontal;
    p.VerticalSteps = vertical;
    p.MaxDistance = maxDistance;
    p.TopAttachPoint = {0.0f, 0.4f, 0.0f};
    p.BottomAttachPoint = {0.0f, 0.2f, 0.0f};
    p.LinkReductionFactor = 0.0f;
    return p;
}

// The program's dictionary for a test: tapes, nets and wires as given.
void SetKinds(const ClothProperties& tape, const ClothProperties& net, const ClothProperties& wire)
{
    auto d = std::make_unique<ClothDictionary>();
    d->Cloth.PushBack(tape);
    d->Cloth.PushBack(net);
    d->Cloth.PushBack(wire);
    PhysicsAnimators::SetClothDictionary(std::move(d));
}

float Distance(const ZUN::GVector3& a, const ZUN::GVector3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Poles placed along the test track and taken by the sample's processors, with the cloth
// listening from the start, as the race sets them up.
struct Track {
    Track() { TrackObjectsTest::MakeSpline(spline, 201); }

    // Places the poles (cloth type, distance along the track) beside the road, lets the
    // processors take them and returns the cloth manager that heard them.
    ClothManager& Build(const std::vector<std::pair<const char*, float>>& poles, float side = 4.0f)
    {
        cloth = std::make_unique<ClothManager>();
        cloth->Attach(&objects, world.world);
        for (const auto& [type, z] : poles) {
            // Each pole its own id: objects of one id share their physics record.
            const std::string id = "Pole" + std::to_string(placed.size());
            placed.push_back(
                std::make_unique<Placed>(id.c_str(), ZUN::GVector3{side, 1.0f, z}, ZUN::GVector3{0.2f, 2, 0.2f}));
            // Poles a car knocks over: the processor that tells of its bodies takes them.
            placed.back()->Text("PhyClothType", type).Number("PhyMass", 20.0f);
            scene.Add(*placed.back());
        }
        objects.ProcessScene(scene.Get(), false);
        return *cloth;
    }
    // The active cloths.
    std::vector<ClothInstance*> Active() const
    {
        std::vector<ClothInstance*> out;
        for (size_t i = 0; i < cloth->GetInstanceCount(); ++i)
            if (cloth->GetInstance(i).active) out.push_back(&cloth->GetInstance(i));
        return out;
    }
    const PoolSlot* SlotOf(size_t pole)
    {
        for (size_t p = 0; p < objects.GetProcessorCount(); ++p) {
            CollidableObjectsProcessor* processor = objects.GetProcessor(p);
            for (size_t i = 0; i < processor->GetPoolSlotCount(); ++i)
                if (processor->GetPoolSlot(i).object.Get() == placed[pole]->record.Get())
                    return &processor->GetPoolSlot(i);
        }
        return nullptr;
    }

    PhysicsTest::TestWorld world;
    CXR_SampledSpline spline;
    CollidableObjectManager objects{world.world, nullptr, &spline, nullptr, false};
    std::vector<std::unique_ptr<Placed>> placed;
    TrackObjectsTest::Scene scene;
    std::unique_ptr<ClothManager> cloth; // listens to the objects and the world: goes first
};

class ClothOnTrack : public ::testing::Test {
protected:
    ~ClothOnTrack() override { PhysicsAnimators::SetClothDictionary(nullptr); }
    TrackObjectsTest::Installation files;
};

TEST_F(ClothOnTrack, PolesOfOneKindWithinReachAreJoinedTheLatestFirst)
{
    struct Case {
        float reach;
        size_t cloths;
    };
    for (const Case c : {Case{6.0f, 1}, Case{4.0f, 0}}) {
        SCOPED_TRACE(c.reach);
        SetKinds(Kind(4, 1, c.reach), Kind(4, 2, c.reach), Kind(4, 1, c.reach));
        Track track;
        track.Build({{"Strip1", 10.0f}, {"Strip1", 15.0f}});
        EXPECT_EQ(track.Active().size(), c.cloths);
        EXPECT_EQ(track.cloth->IsIdle(), c.cloths == 0);
    }
    // A net pole beside a tape pole is no partner; of two tape poles in reach the one heard
    // last is taken.
    SetKinds(Kind(4, 1, 9.0f), Kind(4, 2, 9.0f), Kind(4, 1, 9.0f));
    Track track;
    track.Build({{"Strip1", 10.0f}, {"Net1", 12.0f}, {"Strip1", 14.0f}, {"Strip2", 18.0f}});
    const std::vector<ClothInstance*> active = track.Active();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(track.cloth->GetListener().GetPoleCount(), 4u);
    for (const ClothInstance* c : active) {
        EXPECT_EQ(c->kind, ClothDictionary::kTape);
        EXPECT_NE(c->poleA, track.SlotOf(1));
        EXPECT_NE(c->poleB, track.SlotOf(1));
    }
    // The processors take the farthest pole first: 18, then 14 joins it, then 10 joins 14.
    EXPECT_EQ(active[0]->poleA, track.SlotOf(2));
    EXPECT_EQ(active[0]->poleB, track.SlotOf(3));
    EXPECT_EQ(active[1]->poleA, track.SlotOf(0));
    EXPECT_EQ(active[1]->poleB, track.SlotOf(2));
}

TEST_F(ClothOnTrack, AGridIsLinkedRowByRowWithPinnedPoleLinksAndNetsCrossed)
{
    struct Case {
        const char* type;
        int32_t horizontal, vertical;
        int32_t kind;
        int32_t diagonals; // in each direction
    };
    const Case cases[] = {{"Strip1", 2, 3, ClothDictionary::kTape, 0},
                          {"Net1", 5, 2, ClothDictionary::kNet, 2 * 3},
                          {"Wire1", 5, 2, ClothDictionary::kWire, 2 * 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SetKinds(Kind(c.horizontal, c.vertical, 9.0f), Kind(c.horizontal, c.vertical, 9.0f),
                 Kind(c.horizontal, c.vertical, 9.0f));
        Track track;
        track.Build({{c.type, 10.0f}, {c.type, 14.0f}});
        ASSERT_EQ(track.Active().size(), 1u);
        const ClothInstance& cloth = *track.Active()[0];
        const int32_t columns = c.horizontal + 1, rows = c.vertical + 1;
        EXPECT_EQ(cloth.columns, columns);
        EXPECT_EQ(cloth.rows, rows);
        const int32_t horizontal = rows * (columns - 1), vertical = (columns - 2) * (rows - 1);
        const int32_t families = c.kind == ClothDictionary::kNet ? 2 : 1;
        EXPECT_EQ(cloth.LinkCount(), horizontal + vertical + families * c.diagonals);
        // In every row the links at the poles start from the pole.
        for (int32_t r = 0; r < rows; ++r) {
            const ClothInstance::Link& first = cloth.GetLink(r * (columns - 1));
            const ClothInstance::Link& last = cloth.GetLink(r * (columns - 1) + columns - 2);
            EXPECT_TRUE(first.pinnedA);
            EXPECT_EQ(first.a, cloth.Vertex(r, 0));
            EXPECT_TRUE(last.pinnedA);
            EXPECT_EQ(last.a, cloth.Vertex(r, columns - 1));
            if (columns > 3) EXPECT_FALSE(cloth.GetLink(r * (columns - 1) + 1).pinnedA);
        }
        // The pinned columns hang on the poles, 0.4 and 0.2 of their 2 m above the centre.
        EXPECT_NEAR(cloth.Position(0, 0).y, 1.8f, 1e-3f);
        EXPECT_NEAR(cloth.Position(rows - 1, 0).y, 1.4f, 1e-3f);
    }
}

TEST_F(ClothOnTrack, TearingCutsEveryRowAtTheColumnOfTheLinkOnce)
{
    SetKinds(Kind(4, 1, 9.0f), Kind(5, 2, 9.0f), Kind(4, 1, 9.0f));
    Track track;
    track.Build({{"Net1", 10.0f}, {"Net1", 14.0f}, {"Net1", 60.0f}, {"Net1", 64.0f}});
    ASSERT_EQ(track.Active().size(), 2u);
    ClothInstance& edge = *track.Active()[0];
    ClothInstance& middle = *track.Active()[1];
    const int32_t columns = 6, rows = 3, horizontal = rows * (columns - 1);

    auto tornLinks = [&](const ClothInstance& c) {
        std::vector<int32_t> torn;
        for (int32_t j = 0; j < c.LinkCount(); ++j)
            if (c.GetLink(j).torn) torn.push_back(j);
        return torn;
    };
    // A vertical link does not tear.
    EXPECT_FALSE(edge.Tear(horizontal));
    EXPECT_FALSE(edge.IsTorn());
    // Link 0 tears column 0 of every row and no diagonal.
    EXPECT_TRUE(edge.Tear(0));
    EXPECT_EQ(edge.tornColumn, 0);
    EXPECT_EQ(tornLinks(edge), (std::vector<int32_t>{0, 5, 10}));
    EXPECT_FALSE(edge.Tear(2)) << "a torn cloth tears no further";
    // Column 2 also cuts both diagonals of that column in every row.
    EXPECT_TRUE(middle.Tear(5 + 2));
    const int32_t diagonals = horizontal + (columns - 2) * (rows - 1), perRow = columns - 3;
    EXPECT_EQ(tornLinks(middle),
              (std::vector<int32_t>{2, 7, 12, diagonals + 1, diagonals + perRow + 1, diagonals + 2 * perRow + 1,
                                    diagonals + 3 * perRow + 1}));
}

TEST_F(ClothOnTrack, AClothSettlesOnceAndMovesOnlyWhenTheCarOrAPoleDisturbsIt)
{
    ClothProperties tape = Kind(8, 1, 9.0f);
    tape.LinkBreakThreshold = 100.0f; // pushed, never torn
    SetKinds(tape, Kind(4, 2, 9.0f), Kind(4, 1, 9.0f));
    Track track;
    ClothManager& cloth = track.Build({{"Strip1", 10.0f}, {"Strip1", 15.0f}});
    ASSERT_EQ(track.Active().size(), 1u);
    ClothInstance& c = *track.Active()[0];
    EXPECT_FALSE(c.simulating);
    // Settled: inner points hang between the poles, above the ground plane.
    for (int32_t r = 0; r < c.rows; ++r)
        for (int32_t k = 1; k < c.columns - 1; ++k) {
            EXPECT_GE(c.groundNormal.Dot(c.Position(r, k)) - c.groundDistance, 0.1f - 1e-4f);
            EXPECT_NEAR(c.Position(r, k).x, 4.0f, 0.5f);
        }
    std::vector<ZUN::GVector3> settled;
    for (int32_t k = 0; k < c.columns; ++k) settled.push_back(c.Position(1, k));

    // A car on the other side of the road, and wind: nothing moves.
    Physics::Wind wind(7u);
    wind.m_vWind = {5.0f, 0.0f, 0.0f};
    for (int i = 0; i < 30; ++i) cloth.Update(1.0f / 60.0f, {-4.0f, 0.5f, 12.5f}, {0, 0, 1}, {0, 1, 0}, &wind);
    EXPECT_FALSE(c.simulating);
    for (int32_t k = 0; k < c.columns; ++k) EXPECT_TRUE(c.Position(1, k).Equals(settled[size_t(k)])) << k;

    // A car driving across it pushes it aside.
    cloth.Update(1.0f / 60.0f, {4.0f, 0.8f, 12.5f}, {1, 0, 0}, {0, 1, 0}, &wind);
    EXPECT_TRUE(c.simulating);
    EXPECT_FALSE(c.IsTorn());
    float moved = 0.0f;
    for (int32_t k = 1; k < c.columns - 1; ++k) moved = std::max(moved, Distance(c.Position(1, k), settled[size_t(k)]));
    EXPECT_GT(moved, 0.05f);

    // A pole set in motion wakes the cloth on it; a pole that leaves frees it.
    c.simulating = false;
    cloth.GetListener().OnObjectActivated(c.poleA->body);
    EXPECT_TRUE(c.simulating);
    cloth.GetListener().OnObjectReleased(*c.poleB);
    EXPECT_FALSE(c.active);
    EXPECT_EQ(cloth.GetListener().GetPoleCount(), 1u);
}

TEST_F(ClothOnTrack, AnOverstretchedLinkTearsWhenTheCarComesAndAReplayFrameMendsIt)
{
    ClothProperties tape = Kind(4, 1, 9.0f);
    tape.LinkReductionFactor = 0.5f; // the links hang at twice their rest length
    SetKinds(tape, Kind(4, 2, 9.0f), Kind(4, 1, 9.0f));
    Track track;
    ClothManager& cloth = track.Build({{"Strip1", 10.0f}, {"Strip1", 15.0f}});
    ClothInstance& c = cloth.GetInstance(0);
    ASSERT_TRUE(c.active);
    std::vector<float> firstRest;
    for (int32_t j = 0; j < c.LinkCount(); ++j) firstRest.push_back(c.GetLink(j).initialRest);

    NET::BitStream whole;
    cloth.WriteTornBits(whole);
    cloth.Update(1.0f / 60.0f, {4.0f, 0.8f, 12.5f}, {1, 0, 0}, {0, 1, 0}, nullptr);
    ASSERT_TRUE(c.IsTorn());
    const int32_t generation = c.generation;

    // The frame's bytes: 64 instances, then the first one's torn bit.
    NET::BitStream torn;
    cloth.WriteTornBits(torn);
    ASSERT_EQ(torn.GetByteLength(), 2u + 8u);
    EXPECT_EQ(torn.GetData()[0], 0x40);
    EXPECT_EQ(torn.GetData()[1], 0x00);
    EXPECT_EQ(torn.GetData()[2], 0x80);
    for (size_t i = 3; i < 10; ++i) EXPECT_EQ(torn.GetData()[i], 0x00) << i;

    // A short frame or another count changes nothing.
    NET::BitStream shortFrame(torn.GetData(), 5);
    EXPECT_FALSE(cloth.ReadTornBits(shortFrame));
    NET::BitStream otherCount;
    otherCount.WriteInt16(63);
    for (int i = 0; i < 63; ++i) otherCount.WriteBool(false);
    EXPECT_FALSE(cloth.ReadTornBits(otherCount));
    EXPECT_TRUE(c.IsTorn());
    // A set bit keeps it torn; a clear one rebuilds it whole with its first rest lengths.
    NET::BitStream again(torn.GetData(), torn.GetByteLength());
    EXPECT_TRUE(cloth.ReadTornBits(again));
    EXPECT_TRUE(c.IsTorn());
    NET::BitStream mended(whole.GetData(), whole.GetByteLength());
    EXPECT_TRUE(cloth.ReadTornBits(mended));
    EXPECT_FALSE(c.IsTorn());
    EXPECT_TRUE(c.simulating);
    EXPECT_EQ(c.generation, generation + 1);
    for (int32_t j = 0; j < c.HorizontalLinkCount(); ++j) {
        EXPECT_FALSE(c.GetLink(j).torn);
        EXPECT_FLOAT_EQ(c.GetLink(j).rest, firstRest[size_t(j)]) << j;
    }
}

TEST_F(ClothOnTrack, TheRaceSimulationStepsItsClothAndCarriesItInReplayFrames)
{
    SetKinds(Kind(4, 1, 9.0f), Kind(4, 2, 9.0f), Kind(4, 1, 9.0f));
    Track track;
    track.Build({{"Strip1", 10.0f}, {"Strip1", 15.0f}});
    ClothInstance& c = *track.Active().at(0);
    c.simulating = true;
    const ZUN::GVector3 before = c.Position(1, 2);
    {
        PhysicsSimulation simulation(4);
        NET::BitStream none;
        simulation.WriteClothInstances(none);
        EXPECT_EQ(none.GetBitLength(), 16u) << "no cloth: a count of 0";

        simulation.SetClothAnimator(std::move(track.cloth));
        simulation.Step();
        EXPECT_FALSE(c.Position(1, 2).Equals(before)) << "a disturbed cloth moves each step";
        NET::BitStream frame;
        simulation.WriteClothInstances(frame);
        EXPECT_EQ(frame.GetBitLength(), 16u + 64u);
        NET::BitStream back(frame.GetData(), frame.GetByteLength());
        EXPECT_TRUE(simulation.ReadClothInstances(back));
        NET::BitStream empty(none.GetData(), none.GetByteLength());
        EXPECT_FALSE(simulation.ReadClothInstances(empty)) << "a frame of another race";
    } // the simulation frees its cloth before the track it listens to
}

TEST(ClothSettings, TheSampleKindsLoadAndKindsWithoutAGridAreNeverBuilt)
{
    TrackObjectsTest::Installation files;
    std::string error;
    ASSERT_TRUE(PhysicsAnimators::LoadClothDictionary("Data/Physics/ClothSettings.xml", &error)) << error;
    EXPECT_TRUE(error.empty()) << error;
    const ClothDictionary* d = PhysicsAnimators::GetClothDictionary();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Cloth.Count(), 3u);
    EXPECT_EQ(d->Cloth[0].Flag, "tape");
    EXPECT_EQ(d->Cloth[1].Flag, "net");
    EXPECT_EQ(d->Cloth[2].Flag, "wire");
    EXPECT_EQ(d->Cloth[1].Object3dName, ZUN::CObjectId("ClothNet"));
    EXPECT_FLOAT_EQ(d->Cloth[2].GfxSize.x, 0.05f);
    for (int32_t k = 0; k < 3; ++k) EXPECT_TRUE(PhysicsAnimators::IsClothKindUsable(k)) << k;
    // The largest grid: 7 columns by 5 rows for nets, 11 by 2 for wires.
    EXPECT_EQ(PhysicsAnimators::GetClothPointCapacity(), 2u * 5u * 11u);
    EXPECT_EQ(PhysicsAnimators::GetClothLinkCapacity(), 11u * 4u + (3u * 5u - 2u) * 10u);

    // A kind without steps, or with too many, is kept but never built.
    ClothProperties flat = Kind(4, 0, 9.0f), huge = Kind(65, 1, 9.0f);
    SetKinds(Kind(4, 1, 9.0f), flat, huge);
    EXPECT_TRUE(PhysicsAnimators::IsClothKindUsable(0));
    EXPECT_FALSE(PhysicsAnimators::IsClothKindUsable(1));
    EXPECT_FALSE(PhysicsAnimators::IsClothKindUsable(2));
    ClothManager manager;
    EXPECT_EQ(manager.GetKind(1), nullptr);
    EXPECT_NE(manager.GetKind(0), nullptr);

    EXPECT_FALSE(PhysicsAnimators::LoadClothDictionary("Data/Physics/NoClothSettings.xml", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(PhysicsAnimators::GetClothDictionary(), nullptr) << "no file: no cloth";
    EXPECT_EQ(PhysicsAnimators::GetClothPointCapacity(), 0u);
}

} // namespace
