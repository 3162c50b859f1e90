// The wiper sweeps: there and back at their speed, held while stopped, advanced by the
// cockpit component's update, switched with the cockpit's wiper behaviour.
#include <gtest/gtest.h>

#include "CockpitTestParts.h"
#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/WindscreenWiperSweep.h"
#include "game3d/graphic_component/gclib/GraphicBehaviourInterface.h"
#include "game3d/graphic_component/gclib/HiddenBehaviour.h"

TEST(WindscreenWiperSweep, SweepsToItsAngleAndBackAtItsSpeed)
{
    WindscreenWiperSweep sweep;
    sweep.angle = 0.5f;
    sweep.speed = 1.0f;
    sweep.active = true;
    struct Step {
        float dt, phase, direction;
    } steps[] = {
        {0.25f, 0.25f, 1.0f}, {0.125f, 0.375f, 1.0f}, {0.25f, 0.5f, -1.0f},
        {0.375f, 0.125f, -1.0f}, {0.25f, 0.0f, 1.0f}, {0.0625f, 0.0625f, 1.0f},
    };
    // Phase moves by speed x dt and is clamped at both ends, where the direction flips. The third
    // step would reach 0.375 + 0.25 = 0.625 and stops at 0.5; the overshoot is dropped, not
    // reflected back to 0.375. The fifth, 0.125 - 0.25, stops at 0 in the same way.
    for (const Step& s : steps) {
        sweep.Advance(s.dt);
        EXPECT_NEAR(sweep.phase, s.phase, 1e-5f);
        EXPECT_EQ(sweep.direction, s.direction) << sweep.phase;
    }
}

TEST(WindscreenWiperSweep, FramesOfAHundredthReachTheEndInHalfASecondAndComeBackInOne)
{
    WindscreenWiperSweep sweep;
    sweep.angle = 0.5f;
    sweep.speed = 1.0f;
    sweep.active = true;
    // Fifty float additions of 0.01 need not land exactly on 0.5, so the turn may come a frame
    // late. The tolerance is therefore one frame's travel plus a little for rounding.
    for (int i = 0; i < 50; ++i) sweep.Advance(0.01f);
    EXPECT_NEAR(sweep.phase, 0.5f, 0.0101f);
    for (int i = 0; i < 50; ++i) sweep.Advance(0.01f);
    EXPECT_NEAR(sweep.phase, 0.0f, 0.0101f);
    EXPECT_GE(sweep.phase, 0.0f);
}

TEST(WindscreenWiperSweep, AStoppedSweepKeepsItsPhase)
{
    WindscreenWiperSweep sweep;
    sweep.angle = 0.5f;
    sweep.speed = 1.0f;
    sweep.active = true;
    sweep.Advance(0.3f);
    sweep.active = false;
    // Ten calls make a full second, enough for a whole sweep there and back if the flag were
    // ignored.
    for (int i = 0; i < 10; ++i) sweep.Advance(0.1f);
    EXPECT_FLOAT_EQ(sweep.phase, 0.3f);
}

TEST(GameCockpitGraphicComponent, UpdateAdvancesOnlyStartedWipersAndSwitchesTheWiperBehaviour)
{
    CockpitTest::Part cockpit, hands;
    cockpit.AddBehaviour(GCLib::HiddenBehaviour::kClassFollowInput, "WiperBehaviour");
    GameCockpitGraphicComponent unit(&cockpit, &hands);
    unit.SetWiperBehaviourName(ZUN::CObjectId("WiperBehaviour"));
    unit.SetWiperSweep(0, 0.5f, 1.0f);
    unit.SetWiperSweep(1, 1.0f, 2.0f);
    // Only 0 and 1 are wipers; this call must change neither, which the check of wiper 1's angle
    // confirms.
    unit.SetWiperSweep(2, 9.0f, 9.0f);

    unit.Update(0.0f, 0.25f, nullptr);
    EXPECT_EQ(unit.GetWiperSweep(0).phase, 0.0f) << "not started";

    unit.StartWipers();
    GCLib::GraphicBehaviourInterface* wiper = cockpit.FindBehaviour(ZUN::Hash64("WiperBehaviour"));
    ASSERT_NE(wiper, nullptr);
    EXPECT_TRUE(wiper->IsEnabled());
    // The second argument is the time the sweeps advance by: wiper 1 at speed 2 covers 0.5 in the
    // same 0.25.
    unit.Update(0.0f, 0.25f, nullptr);
    EXPECT_FLOAT_EQ(unit.GetWiperSweep(0).phase, 0.25f);
    EXPECT_FLOAT_EQ(unit.GetWiperSweep(1).phase, 0.5f);
    EXPECT_FLOAT_EQ(unit.GetWiperSweep(1).angle, 1.0f) << "index 2 is no wiper";

    // Stopping holds the phase at 0.25; it does not run the blade back to 0.
    unit.StopWipers();
    EXPECT_FALSE(wiper->IsEnabled());
    unit.Update(0.0f, 0.25f, nullptr);
    EXPECT_FLOAT_EQ(unit.GetWiperSweep(0).phase, 0.25f);
}

TEST(GameCockpitGraphicComponent, PrepareHangsTheHandsWhereTheDummiesStood)
{
    CockpitTest::Part cockpit, hands;
    ZUN::CObject3d* leftDummy = cockpit.Add("LeftHandPosition");
    ZUN::CObject3d* left = hands.Add("LeftHand");
    ZUN::CObject3d* right = hands.Add("RightHand"); // no right dummy
    ZUN::GMatrix at = ZUN::GMatrix::IDENTITY;
    at.m[3][0] = 0.3f;
    leftDummy->SetLocalMatrix(at);
    GameCockpitGraphicComponent unit(&cockpit, &hands);

    hands.prepares = false;
    EXPECT_FALSE(unit.Prepare());
    EXPECT_EQ(left->GetParent(), nullptr) << "nothing wired when a child fails";

    // The same component is prepared again, so a failed Prepare must leave it fit for another try.
    hands.prepares = true;
    ASSERT_TRUE(unit.Prepare());
    // The hand takes over the dummy's local matrix and the dummy goes to the origin, so the offset
    // still counts once: 0 + 0.3. Keeping both would put the hand at 0.6.
    EXPECT_EQ(left->GetParent(), leftDummy);
    EXPECT_FLOAT_EQ(left->GetLocalMatrix().m[3][0], 0.3f);
    EXPECT_FLOAT_EQ(leftDummy->GetLocalMatrix().m[3][0], 0.0f);
    EXPECT_EQ(right->GetParent(), nullptr);
}
