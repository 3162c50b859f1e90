// The driver's hands: clips found by name in the hand's animator, actions running in,
// holding and out, shifts that do not overlap, the handbrake lever held while pulled, the
// steering clips, a bike's throttle and brake blend, and the gear controls a car binds.
#include "game3d/graphic_component/cockpit/HandsBehaviour.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game3d/graphic_component/cockpit/BikeStrategy.h"
#include "game3d/graphic_component/cockpit/CarStrategy.h"
#include "game3d/graphic_component/cockpit/GameCockpitGraphicComponent.h"
#include "game3d/graphic_component/cockpit/tests/CockpitTestParts.h"
#include "game3d/graphic_component/gclib/BufferController.h"
#include "game3d/graphic_component/gclib/BufferControllersManager.h"
#include "game3d/graphic_component/gclib/GraphicItem.h"
#include "game3d/graphic_component/vehicle/CockpitBehaviourInput.h"
#include "libs/genericlib/Memory.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/World.h"

using namespace GCLib;

namespace {

constexpr float kDegree = 3.14159265358979f / 180.0f;

// Every clip the hands look for; each lasts 0.5 s except the steering (2 s from 1 s).
const char* const kClipNames[] = {"Left", "Right", "GearWingUpIn", "GearWingUpOut", "GearWingUpHold",
                                  "GearWingDownIn", "GearWingDownOut", "GearWingDownHold", "GearStickUpIn",
                                  "GearStickUpOut", "GearStickUpHold", "GearStickDownIn", "GearStickDownOut",
                                  "GearStickDownHold", "HandbrakeIn", "HandbrakeOut", "HandbrakeHold",
                                  "Accelerate", "Brake"};

// Tests that drive the hands first fill the animators with clips, then call Make, bind the
// controls they need and step time with Frame. The clips go in before Make, because the hands look
// them up by name while they are set up.
class Hands : public ::testing::Test {
protected:
    void SetUp() override
    {
        BufferControllersManager::Instance().Start(&threads, 256);
        component.Build(nullptr, world.Get());
        rightObject->SetId(ZUN::CObjectId("HAND_R").Get64());
        leftObject->SetId(ZUN::CObjectId("HAND_L").Get64());
        rightItem.SetName("RightHand");
        leftItem.SetName("LeftHand");
        rightItem.AddObject(rightObject.Get(), "");
        leftItem.AddObject(leftObject.Get(), "");
        // The left hand's animator is only found under the fallback name.
        rightAnimator->SetId(ZUN::CObjectId("HAND_R").Get64());
        leftAnimator->SetId(ZUN::CObjectId("HAND_L_999").Get64());
        world->GetAnimatorManager().Add(rightAnimator.Get());
        world->GetAnimatorManager().Add(leftAnimator.Get());
    }
    void TearDown() override
    {
        // The behaviour goes first, while the component still has its world, then the component
        // leaves the world, and the buffer manager stops last. hands is null in a test that did
        // not keep a behaviour.
        if (hands) MemDeleteObject(hands);
        component.Build(nullptr, nullptr);
        BufferControllersManager::Instance().Stop();
    }
    void AddClip(ZUN::CAnimator* animator, const char* name, float start, float end)
    {
        // The constructor takes the clip's end and SetTimeRange the part that plays, so a steering
        // clip made with 1 and 3 ends at 3 s but runs for 2 s. Its index in the animator is the
        // number of clips added before it.
        auto* clip = new ZUN::CAnimation(end);
        clip->SetId(ZUN::CObjectId(name).Get64());
        clip->SetTimeRange(start, end);
        world->GetAnimationManager().Add(clip);
        animator->AddAnimation(clip);
    }
    void AddAllClips()
    {
        for (ZUN::CAnimator* animator : {rightAnimator.Get(), leftAnimator.Get()})
            for (const char* name : kClipNames) {
                const bool steering = std::string_view(name) == "Left" || std::string_view(name) == "Right";
                AddClip(animator, name, steering ? 1.0f : 0.0f, steering ? 3.0f : 0.5f);
            }
    }
    void Make(uint32_t classId)
    {
        hands = static_cast<HandsBehaviour*>(CreateBehaviour(classId));
        ASSERT_NE(hands, nullptr);
        hands->AddItem(&rightItem);
        hands->AddItem(&leftItem);
        ASSERT_TRUE(hands->Initialize(&component));
    }
    // The cast is unchecked, so this is valid only after Make with the car's class id.
    CarStrategy& Car() { return *static_cast<CarStrategy*>(hands->GetStrategy()); }
    // The default step of 0.25 s is half of a 0.5 s clip, so two frames run such a clip from start
    // to end. The other fields of in keep their values between calls, so a throttle or steering
    // value set once stays in force.
    void Frame(int gear, bool handbrake = false, float dt = 0.25f)
    {
        in.Gear = gear;
        in.Handbrake = handbrake;
        in.m_fTime2 = dt;
        hands->Update(&in);
    }
    float Weight(const HandAnimationSet& set, const HandAnimation& a) const
    {
        return set.animator->GetAnimBlendingFactor(a.index);
    }
    // The angle about X of the object's pending matrix, in degrees.
    static float AngleX(const ZUN::CObject3d* object)
    {
        // Rotation about X puts the cosine in m[1][1] and the sine in m[1][2]; at 30 degrees they
        // are 0.866 and 0.5, and atan2 gives 30 back with its sign. With no pending matrix the
        // angle is 0, so a 0 alone does not prove that the object was driven. The object must
        // already have a buffer controller.
        const ZUN::GMatrix* m = BufferController::Get(object)->GetBufferedMatrix(0);
        return m ? std::atan2(m->m[1][2], m->m[1][1]) / kDegree : 0.0f;
    }
    static float AngleY(const ZUN::CObject3d* object)
    {
        // About Y the sine stands in m[0][2] with a minus sign, hence the negation.
        const ZUN::GMatrix* m = BufferController::Get(object)->GetBufferedMatrix(0);
        return m ? std::atan2(-m->m[0][2], m->m[0][0]) / kDegree : 0.0f;
    }

    ZUN::CThreadManager threads;
    ZUN::TRef<ZUN::CWorld> world{MemNew<ZUN::CWorld>()};
    CockpitTest::Part component;
    ZUN::TRef<ZUN::CObject3d> rightObject{new ZUN::CObject3d()};
    ZUN::TRef<ZUN::CObject3d> leftObject{new ZUN::CObject3d()};
    ZUN::TRef<ZUN::CAnimator> rightAnimator{new ZUN::CAnimator()};
    ZUN::TRef<ZUN::CAnimator> leftAnimator{new ZUN::CAnimator()};
    GraphicItem rightItem;
    GraphicItem leftItem;
    HandsBehaviour* hands = nullptr;
    CockpitBehaviourInput in;
};

} // namespace

TEST_F(Hands, EachClassMakesTheHandsWithItsStrategy)
{
    struct Case {
        uint32_t classId;
        uint32_t kind;
        uint32_t other;
    } cases[] = {{0x04B4149Cu, CarStrategy::kTypeId, BikeStrategy::kTypeId},
                 {0xC5892BCDu, BikeStrategy::kTypeId, CarStrategy::kTypeId}};
    for (const Case& c : cases) {
        auto* made = static_cast<HandsBehaviour*>(CreateBehaviour(c.classId));
        ASSERT_NE(made, nullptr);
        // Both class ids report the same id once made, so the strategy's kind is what tells a
        // bike's hands from a car's.
        EXPECT_EQ(made->GetClassId(), 0x04B4149Cu);
        ASSERT_NE(made->GetStrategy(), nullptr);
        EXPECT_TRUE(made->GetStrategy()->IsA(c.kind));
        EXPECT_TRUE(made->GetStrategy()->IsA(0x5FC05451u)) << "the base kind";
        EXPECT_FALSE(made->GetStrategy()->IsA(c.other));
        MemDeleteObject(made);
    }
}

TEST_F(Hands, ClipsAreFoundByNameInTheHandsAnimatorsWithTheFallbackName)
{
    // A clip the hands do not ask for goes first, which puts HandbrakeHold at index 1 and Right at
    // 2. Counting just the wanted clips would give 0 and 1.
    AddClip(rightAnimator.Get(), "Other", 0.0f, 1.0f);
    AddClip(rightAnimator.Get(), "HandbrakeHold", 0.0f, 1.0f);
    AddClip(rightAnimator.Get(), "Right", 0.0f, 1.0f);
    AddClip(leftAnimator.Get(), "Left", 0.0f, 1.0f);
    Make(HandsBehaviour::kCarClassId);
    const HandAnimationSet& right = hands->GetRightHand();
    const HandAnimationSet& left = hands->GetLeftHand();
    EXPECT_EQ(right.item, &rightItem);
    EXPECT_EQ(right.animator, rightAnimator.Get());
    EXPECT_EQ(left.animator, leftAnimator.Get()) << "HAND_L falls back to HAND_L_999";
    EXPECT_EQ(right.handbrakeHold.animation, rightAnimator->GetAnimation(1));
    EXPECT_EQ(right.handbrakeHold.index, 1);
    EXPECT_EQ(right.right.index, 2);
    EXPECT_EQ(right.left.animation, nullptr) << "a name the animator lacks leaves its slot empty";
    EXPECT_EQ(left.left.index, 0);
    EXPECT_NE(left.left.animation, nullptr);
}

TEST_F(Hands, AnActionRunsInHoldsWhileAskedAndRunsOut)
{
    AddAllClips();
    Make(HandsBehaviour::kCarClassId);
    HandAnimationSet set = hands->GetRightHand();
    HandActionState state;
    state.phase = HandActionState::kIn;
    // Traced at 0.25 s a step with 0.5 s clips: two steps fade the in clip to weight 1 and reach
    // phase 2, holding. Two more run the hold clip and bring the lever from 0 to 1. The step that
    // stops asking moves to phase 4 but still shows the hold clip; the out clip then takes weight
    // and lever down together, to 0.5 and to 0, and the action ends idle with no clip.
    struct Step {
        bool hold;
        int phaseAfter;
        float weight;
        float lever;
        const HandAnimation* clip;
    } steps[] = {
        {true, 1, 0.5f, 0.0f, &set.handbrakeIn},  {true, 2, 1.0f, 0.0f, &set.handbrakeIn},
        {true, 2, 1.0f, 0.5f, &set.handbrakeHold}, {true, 2, 1.0f, 1.0f, &set.handbrakeHold},
        {false, 4, 1.0f, 1.0f, &set.handbrakeHold}, {false, 4, 0.5f, 0.5f, &set.handbrakeOut},
        {false, 0, 0.0f, 0.0f, &set.handbrakeOut}, {false, 0, 0.0f, 0.0f, nullptr},
    };
    int n = 0;
    for (const Step& s : steps) {
        const HandActionResult r = RunAction(set, &state, set.handbrakeIn, set.handbrakeOut, set.handbrakeHold, s.hold, 0.25f);
        EXPECT_EQ(state.phase, s.phaseAfter) << n;
        EXPECT_NEAR(r.weight, s.weight, 1e-5f) << n;
        EXPECT_NEAR(r.leverProgress, s.lever, 1e-5f) << n;
        EXPECT_EQ(r.animation.animation, s.clip ? s.clip->animation : nullptr) << n;
        ++n;
    }

    // Without its in clip an action never gets past running in.
    HandActionState stuck;
    stuck.phase = HandActionState::kIn;
    // Four steps of 0.25 s are twice a clip's length, yet the phase stays at running in with
    // weight 0, even though holding is not asked for.
    for (int i = 0; i < 4; ++i) {
        const HandActionResult r = RunAction(set, &stuck, HandAnimation(), set.handbrakeOut, set.handbrakeHold, false, 0.25f);
        EXPECT_EQ(r.weight, 0.0f);
    }
    EXPECT_EQ(stuck.phase, HandActionState::kIn);
}

TEST_F(Hands, AnUpShiftDuringADownShiftIsIgnoredButTheGearIsRecorded)
{
    AddAllClips();
    Make(HandsBehaviour::kCarClassId);
    ZUN::TRef<ZUN::CObject3d> paddles(new ZUN::CObject3d());
    hands->BindGearWing(paddles.Get());
    in.m_bFlag2 = true;
    in.MaxSteeringAngle = 0.5f;
    in.SteeringAngle = 0.0f;
    Frame(3);
    const HandAnimationSet& right = hands->GetRightHand();
    EXPECT_EQ(right.upShift.phase, HandActionState::kIn);
    // Let the up-shift run to its end: in, hold, out.
    for (int i = 0; i < 8 && right.upShift.phase != HandActionState::kIdle; ++i) Frame(3);
    // The loop gives up after 8 frames, so a shift that does not end fails here instead of hanging
    // the test. Staying in gear 3 starts no second shift.
    ASSERT_EQ(right.upShift.phase, HandActionState::kIdle);

    Frame(2);
    EXPECT_EQ(right.downShift.phase, HandActionState::kIn);
    EXPECT_NEAR(AngleY(paddles.Get()), 0.0f, 1e-3f) << "the paddle waits for the hand to reach it";
    // This second frame completes the in clip, so the down shift goes on to holding although the
    // gear rises to 4.
    Frame(4);
    EXPECT_EQ(right.upShift.phase, HandActionState::kIdle) << "ignored while shifting down";
    // The skipped shift is not made up for later: with 4 recorded, the next Frame(4) sees no
    // change of gear.
    EXPECT_EQ(Car().GetLastGear(), 4);
    EXPECT_EQ(right.downShift.phase, HandActionState::kHold);
    Frame(4);
    EXPECT_NEAR(AngleY(paddles.Get()), 15.0f, 1e-3f) << "half of the paddle's 30 degrees down";
    EXPECT_NEAR(Weight(right, right.current[HandAnimationSet::kDownHold]), 1.0f, 1e-5f);
    EXPECT_NEAR(Weight(right, right.right), 0.0f, 1e-5f) << "the shifting hand leaves the wheel";
    EXPECT_NEAR(Weight(hands->GetLeftHand(), hands->GetLeftHand().right), 1.0f, 1e-5f);
    EXPECT_EQ(rightAnimator->GetManualUpdateCount(), leftAnimator->GetManualUpdateCount());
    EXPECT_GT(rightAnimator->GetManualUpdateCount(), 0u);
}

TEST_F(Hands, AHeldHandbrakeHoldsTheLeverAtMinusSixteenDegreesUntilReleased)
{
    AddAllClips();
    Make(HandsBehaviour::kCarClassId);
    ZUN::TRef<ZUN::CObject3d> lever(new ZUN::CObject3d());
    hands->BindHandbrake(lever.Get());
    in.m_bFlag2 = true;
    in.MaxSteeringAngle = 0.5f;
    in.SteeringAngle = 0.0f;
    const HandAnimationSet& right = hands->GetRightHand();
    // Gear 0 keeps shifts out of this test, so the right hand is shared between handbrake and
    // steering: half way through the in clip each has a weight of 0.5, and the two add up to 1.
    Frame(0, true);
    EXPECT_NEAR(Weight(right, right.handbrakeIn), 0.5f, 1e-5f);
    EXPECT_NEAR(Weight(right, right.right), 0.5f, 1e-5f);
    EXPECT_NEAR(AngleX(lever.Get()), 0.0f, 1e-3f) << "the hand reaches the lever first";
    // One of these frames finishes the in clip, two run the hold clip to its end, and the rest
    // stay there, so the lever does not go past its full angle.
    for (int i = 0; i < 6; ++i) Frame(0, true);
    EXPECT_EQ(right.handbrake.phase, HandActionState::kHold);
    EXPECT_NEAR(AngleX(lever.Get()), -16.0f, 1e-3f);
    EXPECT_NEAR(rightAnimator->GetAnimTime(right.handbrakeHold.index), 0.5f, 1e-5f) << "at the end of the hold clip";
    EXPECT_NEAR(Weight(right, right.handbrakeHold), 1.0f, 1e-5f);

    Frame(0, false); // the hold ends
    EXPECT_EQ(right.handbrake.phase, HandActionState::kOut);
    // The release frame above changed the phase without moving the lever; this one plays 0.25 s of
    // the out clip, which halves the angle from 16 to 8 degrees.
    Frame(0, false);
    EXPECT_NEAR(AngleX(lever.Get()), -8.0f, 1e-3f) << "half way out";
    Frame(0, false);
    EXPECT_EQ(right.handbrake.phase, HandActionState::kIdle);
    EXPECT_NEAR(AngleX(lever.Get()), 0.0f, 1e-3f) << "back at rest once the out clip has ended";
}

TEST_F(Hands, SteeringPosesTheLeftOrRightClipByTheShareOfTheLargestAngle)
{
    AddAllClips();
    Make(HandsBehaviour::kCarClassId);
    const HandAnimationSet& right = hands->GetRightHand();
    // The share is the angle over the largest angle, and the clip time is 1 s plus the share's
    // size times 2 s: -0.25 of 0.5 gives -0.5, the left clip at 2 s. An angle of 2.0 would be a
    // share of 4 and is held at 1, the clip's end at 3 s. At -0.0005 the share of -0.001 counts as
    // straight ahead, so the right clip rests at its start with amount 0.
    struct Case {
        float angle;
        bool left;
        float time;
        float amount;
    } cases[] = {{0.0f, false, 1.0f, 0.0f}, {-0.25f, true, 2.0f, -0.5f}, {0.25f, false, 2.0f, 0.5f},
                 {2.0f, false, 3.0f, 1.0f}, {-0.0005f, false, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        in.SteeringAngle = c.angle;
        in.MaxSteeringAngle = 0.5f;
        const SteeringPose pose = ApplySteering(right, in);
        const HandAnimation& expected = c.left ? right.left : right.right;
        EXPECT_EQ(pose.animation, expected) << c.angle;
        EXPECT_NEAR(rightAnimator->GetAnimTime(expected.index), c.time, 1e-4f) << c.angle;
        EXPECT_NEAR(pose.amount, c.amount, 1e-4f) << c.angle;
    }
}

TEST_F(Hands, ABikeWithThrottleAndBrakeBlendsBothClipsAtHalf)
{
    AddAllClips();
    Make(HandsBehaviour::kBikeClassId);
    ZUN::TRef<ZUN::CObject3d> grip(new ZUN::CObject3d());
    ZUN::TRef<ZUN::CObject3d> brakeLever(new ZUN::CObject3d());
    hands->BindThrottleGrip(grip.Get());
    hands->BindRightLever(brakeLever.Get());
    in.m_bFlag2 = true;
    in.Throttle = 1.0f;
    in.Brake = 0.0f;
    const HandAnimationSet& right = hands->GetRightHand();
    // One frame brings the grip half way through the accelerate clip, which is the -45 degrees.
    // The clip's weight is 1 already, since it does not grow with the opening.
    Frame(1);
    EXPECT_NEAR(Weight(right, right.accelerate), 1.0f, 1e-5f);
    EXPECT_NEAR(Weight(right, right.brake), 0.0f, 1e-5f);
    EXPECT_NEAR(AngleY(grip.Get()), -45.0f, 1e-3f);
    in.Brake = 1.0f;
    // With both controls in use the weights are 0.5 each whatever the progress: the throttle clip
    // has run its full 0.5 s, the brake clip half of it.
    Frame(1);
    EXPECT_NEAR(Weight(right, right.accelerate), 0.5f, 1e-5f);
    EXPECT_NEAR(Weight(right, right.brake), 0.5f, 1e-5f);
    EXPECT_NEAR(AngleY(brakeLever.Get()), 0.0f, 1e-3f) << "the lever moves over the last quarter only";
    Frame(1);
    EXPECT_NEAR(AngleY(brakeLever.Get()), -30.0f, 1e-3f);
    in.Throttle = 0.0f;
    // Closing takes time as well: one frame after the release the grip is half way back, at -45
    // again.
    Frame(1);
    EXPECT_NEAR(AngleY(grip.Get()), -45.0f, 1e-3f) << "the grip rolls back";
    EXPECT_NEAR(Weight(right, right.accelerate), 0.5f, 1e-5f) << "still open: both blend";
    // One frame takes the brake clip from its end to 0.5, still above the 0.25 asked for. Its
    // weight is 1 all the same, because the closed throttle no longer shares it.
    in.Brake = 0.25f;
    Frame(1);
    EXPECT_NEAR(Weight(right, right.accelerate), 0.0f, 1e-5f);
    EXPECT_NEAR(Weight(right, right.brake), 1.0f, 1e-5f) << "the grip is closed, the brake clip half way back";
}

TEST_F(Hands, AGearBindingChoosesTheShiftClipsAndABindingOfTheOtherKindIsIgnored)
{
    AddAllClips();
    Make(HandsBehaviour::kCarClassId);
    ZUN::TRef<ZUN::CObject3d> control(new ZUN::CObject3d());
    EXPECT_EQ(Car().GetShiftUpdater(), nullptr);
    hands->BindGearStick(control.Get());
    EXPECT_EQ(Car().GetShiftType(), CarStrategy::kShiftStick);
    EXPECT_EQ(Car().GetShiftUpdater()->GetDownAngle(), 10.0f);
    EXPECT_EQ(hands->GetLeftHand().current[HandAnimationSet::kUpIn], hands->GetLeftHand().stick[HandAnimationSet::kUpIn]);
    // A second binding replaces the first: type, angles and clips go over to the paddles together.
    hands->BindGearWing(control.Get());
    EXPECT_EQ(Car().GetShiftType(), CarStrategy::kShiftPaddles);
    EXPECT_EQ(Car().GetShiftUpdater()->GetUpAngle(), -14.0f);
    EXPECT_EQ(Car().GetShiftUpdater()->GetDownAngle(), 30.0f);
    EXPECT_EQ(hands->GetRightHand().current[HandAnimationSet::kDownOut], hands->GetRightHand().wing[HandAnimationSet::kDownOut]);

    // A bike's lever binding on a car leaves the object alone.
    ZUN::TRef<ZUN::CObject3d> grip(new ZUN::CObject3d());
    hands->BindThrottleGrip(grip.Get());
    in.m_bFlag2 = true;
    in.Throttle = 1.0f;
    Frame(0);
    // No controller exists for the grip, so the full throttle of this frame has written nothing to
    // it.
    EXPECT_EQ(BufferController::Get(grip.Get()), nullptr);
}

TEST_F(Hands, ResetReturnsHandsToRestAndWithoutAnimatorsNothingMoves)
{
    AddAllClips();
    Make(HandsBehaviour::kCarClassId);
    // Null is accepted as a binding: the shift still starts below, with no object to turn.
    hands->BindGearWing(nullptr);
    in.m_bFlag2 = true;
    in.MaxSteeringAngle = 0.5f;
    in.SteeringAngle = 0.25f;
    Frame(2, true);
    const HandAnimationSet& right = hands->GetRightHand();
    ASSERT_NE(right.upShift.phase, HandActionState::kIdle);
    hands->Reset();
    EXPECT_EQ(Car().GetLastGear(), 0);
    for (const HandActionState* s : {&right.upShift, &right.downShift, &right.clutchAction, &right.handbrake}) {
        EXPECT_EQ(s->phase, HandActionState::kIdle);
        EXPECT_EQ(s->progress, -1.0f);
    }
    for (int i = 0; i < rightAnimator->GetAnimationsNumber(); ++i) {
        // The time goes to 0 for the steering clips too, though their range starts at 1 s.
        EXPECT_EQ(rightAnimator->GetAnimTime(i), 0.0f) << i;
        EXPECT_EQ(rightAnimator->GetAnimBlendingFactor(i), 0.0f) << i;
    }

    // The same hands without the right hand's animator: the car strategy does nothing.
    world->GetAnimatorManager().Remove(rightAnimator.Get());
    // Animators are looked up when the hands are set up, so it takes a new behaviour to notice
    // that one has left the world. The reference right points into the deleted behaviour and must
    // not be read from here on.
    MemDeleteObject(hands);
    hands = nullptr;
    Make(HandsBehaviour::kCarClassId);
    // The count is taken from the left hand, whose animator is still there: lacking the right one
    // stops the update for both.
    const uint32_t before = leftAnimator->GetManualUpdateCount();
    Frame(3);
    EXPECT_EQ(leftAnimator->GetManualUpdateCount(), before);
}

TEST(CockpitHandControls, PrepareHandsTheCockpitsGearControlToTheHandsBehaviour)
{
    // With both Gear and GearStick in the cockpit the stick wins. LEVER_L and GAS give the car no
    // shift control, and hands under another behaviour name stay unbound even with a Gear object
    // present.
    struct Case {
        const char* behaviourName;
        std::vector<const char*> controls;
        int shiftType;
    } cases[] = {
        {"HandsBehaviour", {"Gear"}, CarStrategy::kShiftPaddles},
        {"HandsBehaviour", {"Gear", "GearStick", "Handbrake"}, CarStrategy::kShiftStick},
        {"HandsBehaviour", {"LEVER_L", "GAS"}, CarStrategy::kShiftNone},
        {"OtherHands", {"Gear"}, CarStrategy::kShiftNone},
    };
    for (const Case& c : cases) {
        CockpitTest::Part cockpit;
        CockpitTest::Part handsPart;
        for (const char* name : c.controls) cockpit.Add(name);
        // The behaviour is added before the unit is prepared, since Prepare looks it up by name
        // and binds the controls to it.
        handsPart.AddBehaviour(HandsBehaviour::kCarClassId, c.behaviourName);
        GameCockpitGraphicComponent unit(&cockpit, &handsPart);
        ASSERT_TRUE(unit.Prepare());
        auto* made = static_cast<HandsBehaviour*>(handsPart.FindBehaviour(ZUN::Hash64(c.behaviourName)));
        ASSERT_NE(made, nullptr);
        const auto* car = static_cast<const CarStrategy*>(made->GetStrategy());
        EXPECT_EQ(car->GetShiftType(), c.shiftType) << c.behaviourName << " " << c.controls.size();
        EXPECT_EQ(car->GetShiftUpdater() != nullptr, c.shiftType != CarStrategy::kShiftNone);
    }
}
