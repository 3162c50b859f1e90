// Car bodies placed at the input's world matrix, every frame or after the update pass
// through the placement interpolator (which shows the given placement while it is off).
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

#include "game3d/graphic_component/gclib/BehaviourInput.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicComponent.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/OnlineInterpolatedBehaviour.h"
#include "game3d/graphic_component/vehicle/SetUpdatePhysicPositionBehaviour.h"
#include "libs/physics/Vehicle.h"
#include "platform/engine/ThreadManager.h"

using namespace GCLib;

namespace {

class Placement : public ::testing::Test {
protected:
    void SetUp() override { BufferControllersManager::Instance().Start(&threads, 64); }
    void TearDown() override { BufferControllersManager::Instance().Stop(); }
    GraphicItem* Item(int objects)
    {
        items.push_back(std::make_unique<GraphicItem>());
        for (int i = 0; i < objects; ++i) {
            ZUN::TRef<ZUN::CObject3d> o(new ZUN::CObject3d());
            o->SetId(++nextId);
            items.back()->AddObject(o.Get(), "");
            kept.push_back(o);
        }
        return items.back().get();
    }
    static bool PlacedAt(const GraphicItem* item, const ZUN::GMatrix& m)
    {
        for (size_t i = 0; i < item->GetObjectCount(); ++i) {
            const ZUN::GMatrix* b = item->GetEntry(i).controller->GetBufferedMatrix(0);
            if (!b || !b->Equals(m)) return false;
        }
        return true;
    }
    ZUN::CThreadManager threads;
    GraphicComponent owner;
    std::vector<std::unique_ptr<GraphicItem>> items;
    std::vector<ZUN::TRef<ZUN::CObject3d>> kept;
    uint64_t nextId = 0;
};

TEST_F(Placement, EveryObjectOfEveryItemTakesTheInputsWorldMatrix)
{
    SetUpdatePhysicPositionBehaviour every;
    OnlineInterpolatedBehaviour online;
    GraphicItem* a = Item(2);
    GraphicItem* b = Item(1);
    every.AddItem(a);
    online.AddItem(b);
    ASSERT_TRUE(every.Initialize(&owner));
    ASSERT_TRUE(online.Initialize(&owner));
    BehaviourInput in;
    in.m_mWorld.SetTranslation(ZUN::GVector3{3, 4, 5});
    every.Update(&in);
    online.Update(&in);
    EXPECT_TRUE(PlacedAt(a, in.m_mWorld));
    EXPECT_FALSE(PlacedAt(b, in.m_mWorld)) << "the online placement waits for the pass after the update";
    online.PostUpdate(&in);
    EXPECT_TRUE(PlacedAt(b, in.m_mWorld));
    EXPECT_FALSE(online.GetInterpolator().IsInterpolating());
}

TEST(PlacementInterpolator, OffItShowsTheGivenPlacementAndCapturesTheBodys)
{
    VehiclePlacementInterpolator interpolator;
    Physics::Vehicle vehicle(4);
    vehicle.m_oReference.m_vPos = ZUN::GVector3{7, 8, 9};
    ZUN::GMatrix given = ZUN::GMatrix::IDENTITY;
    given.SetTranslation(ZUN::GVector3{1, 2, 3});
    EXPECT_TRUE(interpolator.Compute(given, &vehicle).Equals(given));
    EXPECT_FLOAT_EQ(interpolator.GetDisplayedPosition().z, 9.0f);
    EXPECT_TRUE(interpolator.Compute(given, nullptr).Equals(given));
    interpolator.Reset(true);
    EXPECT_TRUE(interpolator.IsInterpolating());
    interpolator.Reset(false);
    EXPECT_FALSE(interpolator.IsInterpolating());
}

TEST(PlacementInterpolator, OnTheShownCarTurnsTowardsTheBodyAtALimitedRateAndItsOffsetFades)
{
    VehiclePlacementInterpolator interpolator;
    interpolator.SetStepLength(0.04f);
    Physics::Vehicle vehicle(4);
    vehicle.m_vCM = ZUN::GVector3{0, 0, 1};
    interpolator.Compute(ZUN::GMatrix::IDENTITY, &vehicle); // shown where the body stands, unturned
    // The body jumps a quarter turn about the vertical and two metres along x; the shown
    // car starts a metre behind it.
    D3DXMatrixRotationY(&vehicle.m_oReference.m_mRotation, 1.5707964f);
    vehicle.m_oReference.m_vPos = ZUN::GVector3{2, 0, 0};
    interpolator.SetOffset(ZUN::GVector3{1, 0, 0});
    interpolator.Reset(true);

    // Each frame the rate follows half the angle left per 0.07 s of step (from 0.03), the
    // shown car turns by it, and the offset keeps 92.5 %.
    const struct {
        float turned, offset;
    } frames[] = {{0.46380f, 0.925f}, {1.01200f, 0.855625f}};
    const ZUN::GMatrix given = ZUN::GMatrix::IDENTITY;
    for (const auto& f : frames) {
        const ZUN::GMatrix shown = interpolator.Compute(given, &vehicle);
        EXPECT_NEAR(shown.m[0][0], std::cos(f.turned), 1e-3f) << f.turned;
        EXPECT_NEAR(shown.m[2][0], std::sin(f.turned), 1e-3f) << f.turned;
        EXPECT_NEAR(interpolator.GetDisplayedPosition().x, 2.0f + f.offset, 1e-5f);
        // The frame is placed so that its centre of mass stands at the shown position.
        EXPECT_NEAR(shown.m[3][0], 2.0f + f.offset - std::sin(f.turned), 1e-3f);
        EXPECT_NEAR(shown.m[3][2], -std::cos(f.turned), 1e-3f);
    }
    // Close enough, the last of the turn is taken whole.
    for (int i = 0; i < 3; ++i) interpolator.Compute(given, &vehicle);
    EXPECT_NEAR(interpolator.Compute(given, &vehicle).m[2][0], 1.0f, 1e-5f);
}

} // namespace
