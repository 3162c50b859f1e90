// The car's whip antennas: which antennas are set up, their bones placed along the spring's
// rod, hidden above half damage and shown again at or below it (and by a reset), and
// stepped with the car's physics except while a replay runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/components/DamageComponent.h"
#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/gclib/OwnedGraphicComponent.h"
#include "game3d/graphic_component/vehicle/AntennaBehaviour.h"
#include "libs/gamelib/BaseVehicle.h"
#include "libs/gamelib/PhysicsComponent.h"
#include "platform/engine/ThreadManager.h"

using namespace GCLib;
using ZUN::GVector3;

namespace {

// Starts the buffer controllers' manager and joins vehicle, physics, damage and owner around one
// AntennaBehaviour, to which Antenna adds items before a test calls Initialize.
class Antennas : public ::testing::Test {
protected:
    void SetUp() override
    {
        BufferControllersManager::Instance().Start(&threads, 256);
        vehicle.SetPhysicsComponent(&physics);
        vehicle.SetDamageComponent(&damage);
        owner.SetOwner(&vehicle);
    }
    void TearDown() override
    {
        // The vehicle lets go of the damage component while both still exist, and the manager
        // stops before the fixture's members, its threads among them, are destroyed.
        vehicle.SetDamageComponent(nullptr);
        BufferControllersManager::Instance().Stop();
    }
    // An antenna item with the named bones, each 0.25 above the one before.
    GraphicItem* Antenna(const std::string& name, const std::vector<std::string>& bones)
    {
        // The behaviour is handed a raw pointer, so the fixture owns the items for the whole test.
        items.push_back(std::make_unique<GraphicItem>());
        GraphicItem* item = items.back().get();
        item->SetName(name.c_str());
        for (const std::string& bone : bones) {
            ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
            o->SetId(++nextId);
            o->SetNameId(ZUN::CObjectId(bone.c_str()).Get64());
            ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
            // These are offsets from the bone before: a first bone stands at 1 and the others add
            // 0.25 apiece, so four bones end at 1 + 3 * 0.25 = 1.75.
            at.SetTranslation(GVector3{0, kept.empty() || bone == "BONE_ANTENNA_00" ? 1.0f : 0.25f, 0});
            o->SetLocalMatrix(at);
            item->AddObject(o.Get(), bone.c_str());
            kept.push_back(o);
        }
        antenna.AddItem(item);
        return item;
    }
    static std::vector<std::string> FourBones()
    {
        return {"BONE_ANTENNA_00", "BONE_ANTENNA_01", "BONE_ANTENNA_02", "BONE_ANTENNA_03"};
    }

    ZUN::CThreadManager threads;
    CXR_PhysicsComponent physics;
    DamageComponent damage;
    CXR_BaseVehicle vehicle{nullptr};
    OwnedGraphicComponent<CXR_BaseVehicle> owner;
    AntennaBehaviour antenna;
    std::vector<std::unique_ptr<GraphicItem>> items;
    // In order of creation over all items, so a test can pick a bone by its index; the references
    // keep the objects alive during the test.
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept;
    uint64_t nextId = 0;
};

TEST_F(Antennas, OnlyTheAntennasWithAnItemAndAFirstBoneAreSetUp)
{
    Antenna("AntennaA", FourBones());
    Antenna("AntennaC", {"BONE_ANTENNA_01", "BONE_ANTENNA_02"});
    // Initialize succeeds although two of the three antennas cannot be set up; a missing antenna
    // is not an error.
    ASSERT_TRUE(antenna.Initialize(&owner));
    EXPECT_TRUE(antenna.GetAntenna(0).Active);
    EXPECT_FALSE(antenna.GetAntenna(1).Active) << "no AntennaB item";
    EXPECT_FALSE(antenna.GetAntenna(2).Active) << "no first bone";
    EXPECT_EQ(antenna.GetAntenna(0).BoneCount, 4);
    // Base at bone 0's place, tip three quarter-steps above it.
    EXPECT_FLOAT_EQ(antenna.GetAntenna(0).BasePoint.y, 1.0f);
    EXPECT_FLOAT_EQ(antenna.GetAntenna(0).TipPoint.y, 1.75f);
}

TEST_F(Antennas, AMissingMiddleBoneEndsTheChainThere)
{
    Antenna("AntennaB", {"BONE_ANTENNA_00", "BONE_ANTENNA_01", "BONE_ANTENNA_03"});
    ASSERT_TRUE(antenna.Initialize(&owner));
    EXPECT_TRUE(antenna.GetAntenna(1).Active);
    EXPECT_EQ(antenna.GetAntenna(1).BoneCount, 2);
    // 1 + 0.25: the chain stops at the second bone, so BONE_ANTENNA_03 adds nothing to the tip.
    EXPECT_FLOAT_EQ(antenna.GetAntenna(1).TipPoint.y, 1.25f);
    BehaviourInput in;
    antenna.Update(&in);
    EXPECT_NE(BufferController::Get(kept[1].Get())->GetBufferedMatrix(0), nullptr);
    // kept[2] is BONE_ANTENNA_03. It has a controller like the driven bones, but no matrix waits
    // in it.
    EXPECT_EQ(BufferController::Get(kept[2].Get())->GetBufferedMatrix(0), nullptr) << "past the gap: not driven";
}

TEST_F(Antennas, HalfDamageKeepsThemAboveItHidesThemAndAtItShowsThemAgain)
{
    Antenna("AntennaA", FourBones());
    GraphicItem* root = Antenna("AntennaRoot", {"Bone"});
    ASSERT_TRUE(antenna.Initialize(&owner));
    ZUN::CObject3d* rootObject = root->GetEntry(0).object;
    // The cases run in order on one behaviour, so each starts from the state the last one left:
    // 0.9 finds the antennas hidden already, the second 0.5 must bring them back, and 0.7 leaves
    // them hidden for the reset to undo.
    const struct {
        float level;
        bool hidden;
    } cases[] = {{0.5f, false}, {0.51f, true}, {0.9f, true}, {0.5f, false}, {0.7f, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(antenna.ApplyDamage(c.level), c.hidden) << c.level;
        EXPECT_EQ(IsObjectHidden(rootObject), c.hidden) << c.level;
    }
    antenna.Reset();
    EXPECT_FALSE(antenna.IsHidden());
    EXPECT_FALSE(IsObjectHidden(rootObject)) << "a reset clears the damage and shows the antennas again";
}

// Two behaviours share one item and one vehicle: the first steps with the physics, the second is
// in replay mode, and the body accelerates at the same rate for both.
TEST_F(Antennas, InAReplayThePhysicsStepsNothingButUpdateStillPlacesTheSpringsOnTheBody)
{
    Antenna("AntennaA", FourBones());
    ASSERT_TRUE(antenna.Initialize(&owner));
    antenna.AttachToVehicle();
    BehaviourInput in;
    antenna.Update(&in);
    // Accelerating forwards: the physics steps bend the tip back.
    float speed = 0.0f;
    for (int i = 0; i < 5; ++i) {
        // The speed has to grow at each step, since a steady speed is no acceleration; the five
        // steps move the body by 0.002 up to 0.01, 0.03 in all.
        speed += 0.2f;
        physics.m_oReference.m_vPos.z += speed * 0.01f;
        physics.NotifyStepped();
    }
    EXPECT_LT(antenna.GetAntenna(0).Spring.GetLongitudinal().displacement, 0.0f);

    AntennaBehaviour replay;
    replay.AddItem(items[0].get());
    ASSERT_TRUE(replay.Initialize(&owner));
    replay.AttachToVehicle();
    replay.SetReplayMode(true);
    replay.Update(&in);
    for (int i = 0; i < 5; ++i) {
        // Continues from the speed of 1 reached above, so the body covers another 0.08 during the
        // replay.
        speed += 0.2f;
        physics.m_oReference.m_vPos.z += speed * 0.01f;
        physics.NotifyStepped();
    }
    // Zero shows that no step has reached this spring, although the body was accelerating as
    // before.
    EXPECT_FLOAT_EQ(replay.GetAntenna(0).Spring.GetLongitudinal().displacement, 0.0f);
    // One Update without a physics step has to bring the base to the body's new place; the bones
    // have no z offset, so both z values agree.
    replay.Update(&in);
    EXPECT_FLOAT_EQ(replay.GetAntenna(0).Spring.GetBaseWorldPoint().z, physics.m_oReference.m_vPos.z)
        << "re-placed on the body";
}

TEST(AntennaFrames, OnlineTheRodIsPlacedOnTheCarsTopGraphicObjectInsteadOfItsBody)
{
    // The body a quarter turn about the vertical at x 10; the car drawn unturned at z 5.
    ZUN::GMatrix r;
    D3DXMatrixRotationY(&r, 1.5707964f);
    const GVector3 p{10.0f, 0.0f, 0.0f}, c{0.0f, 0.5f, 0.0f}, basePoint{1.0f, 2.0f, 0.0f};
    // Row vector times matrix; for this quarter turn (x, y, z) becomes (z, y, -x).
    auto rotate = [&](const GVector3& v) {
        return GVector3{v.x * r.m[0][0] + v.y * r.m[1][0] + v.z * r.m[2][0],
                        v.x * r.m[0][1] + v.y * r.m[1][1] + v.z * r.m[2][1],
                        v.x * r.m[0][2] + v.y * r.m[1][2] + v.z * r.m[2][2]};
    };
    // In the physics' frame: the base on the body, the spring's base there too and its tip
    // a metre up and a little back along the body.
    const GVector3 base = p + rotate(basePoint - c);
    // basePoint - c is (1, 1.5, 0), which turns into (0, 1.5, -1) and puts the base at (10, 1.5,
    // -1); the tip's offset turns into (-0.2, 1, 0).
    const AntennaBehaviour::Points physicsFrame{base, base, base + rotate(GVector3{0.0f, 1.0f, -0.2f})};
    ZUN::GMatrix shown = ZUN::GMatrix::IDENTITY;
    shown.SetTranslation(GVector3{0.0f, 0.0f, 5.0f});

    // Undoing the body's place and turn takes the base back to (1, 1.5, 0); adding c gives
    // basePoint again, and the shown matrix adds 5 to z.
    const AntennaBehaviour::Points at = AntennaBehaviour::ToGraphicFrame(physicsFrame, basePoint, p, r, c, shown);
    // The same points as the unturned car at z 5 carries them.
    const struct {
        GVector3 got, expected;
    } cases[] = {{at.base, {1.0f, 2.0f, 5.0f}}, {at.springBase, {1.0f, 2.0f, 5.0f}}, {at.tip, {1.0f, 3.0f, 4.8f}}};
    for (const auto& k : cases) {
        EXPECT_NEAR(k.got.x, k.expected.x, 1e-5f);
        EXPECT_NEAR(k.got.y, k.expected.y, 1e-5f);
        EXPECT_NEAR(k.got.z, k.expected.z, 1e-5f);
    }
}

TEST(AntennaPhysicData, DefaultsAndReflection)
{
    const AntennaPhysicData d;
    EXPECT_FLOAT_EQ(d.LongitudinalBounds, 100.0f);
    EXPECT_FLOAT_EQ(d.LongitudinalStiffness, 50.0f);
    EXPECT_FLOAT_EQ(d.LongitudinalFriction, 3.0f);
    EXPECT_FLOAT_EQ(d.LateralFriction, 5.0f);
    EXPECT_FLOAT_EQ(d.Mass, 0.5f);
    // The count also covers properties not checked above, so one added to the class has to be
    // counted here.
    EXPECT_EQ(AntennaPhysicData::GetMetaClass()->GetPropertyCount(), 7);
}

} // namespace
