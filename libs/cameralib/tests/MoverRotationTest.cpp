/*
 * Drives the mover, rotation and roll behaviours with pinned pad inputs and checks the camera
 * frame they leave behind. The usual path is Init with a record, OnActivate, LookFrom to write the
 * camera's own frame, then Apply, which changes position, interest and up in the shared
 * CameraContext. Apply works on whatever frame it finds, so a test either writes the frame afresh
 * or feeds the last result back in. The behaviours keep using the caller's record, which must
 * outlive them; a flag edited there shows at the next Apply. StateBlend, the easing between two
 * frames, is also tested by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "PlayerPad.h"
#include "PosedTarget.h"
#include "libs/cameralib/behaviours/BehavMover.h"
#include "libs/cameralib/behaviours/BehavRoll.h"
#include "libs/cameralib/behaviours/BehavRotation.h"
#include "libs/cameralib/behaviours/StateBlend.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/genericlib/Memory.h"

using namespace camtest;
using namespace cameralib;

namespace {

// Compares component by component, so eps bounds each axis and not the distance between the
// points. The text in what tells apart several checks made in one test.
void ExpectNear(const ZUN::GVector3& a, const ZUN::GVector3& b, float eps = 1e-4f, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Stands in for the camera, which writes its frame before the behaviours run. Without a fresh call
// before Apply, the next move or turn would start from the result of the last one. The up vector
// is reset too, so no roll carries over.
void LookFrom(CameraContext& c, const ZUN::GVector3& eye, const ZUN::GVector3& at)
{
    c.position = eye;
    c.interest = at;
    c.up = {0, 1, 0};
}

// Binds the three move axes to pad actions. The front axis borrows the tilt actions, so pinning
// "TiltUp" in the mover tests means moving forward. With PadAxis's own range, a full deflection
// moves one unit per frame.
CXR_BehavMover::SXR_Params MoverRecord()
{
    CXR_BehavMover::SXR_Params p;
    p.m_sHorizontalMoveConfig = PadAxis("MoveRight", "MoveLeft");
    p.m_sVerticalMoveConfig = PadAxis("MoveUp", "MoveDown");
    p.m_sFrontMoveConfig = PadAxis("TiltUp", "TiltDown");
    return p;
}

// Lets a test change the player's inversion setting between frames. Behaviours can ask for it only
// through the context that this manager owns.
struct InvertingMng : CXR_CameraMng {
    bool inverted = false;
    bool InvertVerticalInput() const override { return inverted; }
};

// Tilt axis in degrees per frame: full deflection gives `full` degrees.
CXR_ExtendedInput::SXR_Params DegreesAxis(const char* positive, const char* negative, float full)
{
    // The range is symmetric, so a pin of 128 on the positive action gives +full and the same pin
    // on the negative action gives -full.
    CXR_ExtendedInput::SXR_Params p = PadAxis(positive, negative);
    p.m_fMinValue = -full;
    p.m_fMaxValue = full;
    return p;
}

// Gives the angle above the horizontal in degrees, negative when looking down. For {0, 6, 8} it is
// asin(6 / 10), about 36.9. The vector must have a length, since it is divided by it.
float ElevationDeg(const ZUN::GVector3& d) { return std::asin(d.y / d.Length()) * 57.29578f; }

} // namespace

// Front and sideways deflections are both full, so the eye goes from the origin to {1, 0, 1}. The
// look-at point gets the same offset, and so the difference between the two, the view, is
// unchanged.
TEST(CameraMover, MovingBothPointsKeepsTheViewMovingTheEyeTurnsIt)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_BehavMover::SXR_Params p = MoverRecord();
    CXR_BehavMover mover;
    mover.Init(&p);
    mover.OnActivate(context);
    LookFrom(context, {0, 0, 0}, {0, 0, 10});
    pad.Pin("TiltUp", 128);
    pad.Pin("MoveRight", 128);
    mover.Apply(context);
    ExpectNear(context.position, {1, 0, 1});
    ExpectNear(context.interest, {1, 0, 11}, 1e-4f, "the view direction stays");

    // The record is edited after Init and the mover is not activated again: the flag is read from
    // the record on each Apply.
    p.m_bApplyOnInterest = false;
    pad.Pin("TiltUp", 0);
    LookFrom(context, {0, 0, 0}, {0, 0, 10});
    mover.Apply(context);
    ExpectNear(context.position, {1, 0, 0});
    ExpectNear(context.interest, {0, 0, 10}, 1e-6f, "the look-at point stays: the camera turns towards it");
}

TEST(CameraMover, TargetSpaceMovesAlongTheVehicleWhateverTheView)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    PosedTarget car;
    // With this heading the car's front is world +x, while the view points along -z and down. A
    // move taken from the view would change z and the height; the expected one changes x alone, by
    // 1 for both points.
    car.Place(1.5707964f, {50, 0, 0}); // heading along world x
    Follow(context, car);
    CXR_BehavMover::SXR_Params p = MoverRecord();
    p.m_bTargetSpace = true;
    CXR_BehavMover mover;
    mover.Init(&p);
    mover.OnActivate(context);
    LookFrom(context, {0, 5, 0}, {0, 0, -10}); // looking back and down
    pad.Pin("TiltUp", 128);
    mover.Apply(context);
    ExpectNear(context.position, {1, 5, 0});
    ExpectNear(context.interest, {1, 0, -10});
}

TEST(CameraMover, WorldUpKeepsTheMoveLevel)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_BehavMover::SXR_Params p = MoverRecord();
    p.m_bUseWorldUp = true;
    CXR_BehavMover mover;
    mover.Init(&p);
    mover.OnActivate(context);
    // The level move adds front {0, 0, 1} and up {0, 1, 0}, which gives {0, 11, 1}. In the tilted
    // view, front is {0, -0.707, 0.707} and up is {0, 0.707, 0.707}: their heights cancel and z
    // adds up to 1.414.
    LookFrom(context, {0, 10, 0}, {0, 0, 10}); // looking down at 45 degrees
    pad.Pin("TiltUp", 128);
    pad.Pin("MoveUp", 128);
    mover.Apply(context);
    ExpectNear(context.position, {0, 11, 1});
    // Without it the move follows the tilted view.
    p.m_bUseWorldUp = false;
    LookFrom(context, {0, 10, 0}, {0, 0, 10});
    mover.Apply(context);
    ExpectNear(context.position, {0, 10, 1.4142135f});
}

TEST(CameraMover, ActivationDuringASwitchKeepsTheAxes)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_BehavMover::SXR_Params p = MoverRecord();
    // A cumulative axis adds up its deflection over time and keeps the sum when the button is
    // released, so there is a state that activation can either keep or clear.
    p.m_sFrontMoveConfig.m_bCumulative = true;
    p.m_sFrontMoveConfig.m_fSpeed = 1.0f;
    CXR_BehavMover mover;
    mover.Init(&p);
    mover.OnActivate(context);
    pad.Pin("TiltUp", 128);
    for (int frame = 0; frame < 5; ++frame) mover.Apply(context); // front axis at 0.5
    pad.Pin("TiltUp", 0);
    // The five frames above have also moved the eye. The frame is written again so that the next
    // result shows the axis value alone.
    LookFrom(context, {0, 0, 0}, {0, 0, 10});
    // While a switch is in progress OnActivate must not reset the axes, or the move would jump
    // back in the middle of it. The button is up by now, so the 0.5 seen next can only be the kept
    // sum.
    context.switchInProgress = true;
    mover.OnActivate(context);
    mover.Apply(context);
    ExpectNear(context.position, {0, 0, 0.5f});
    context.switchInProgress = false;
    mover.OnActivate(context);
    LookFrom(context, {0, 0, 0}, {0, 0, 10});
    mover.Apply(context);
    ExpectNear(context.position, {0, 0, 0}, 1e-6f, "a fresh activation restarts the axes");
}

TEST(CameraMover, FlagsTheFrameWhenABindingIsUsableEvenAtRest)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_BehavMover::SXR_Params bound = MoverRecord();
    CXR_BehavMover::SXR_Params unbound;
    // An axis naming an action that does not exist has no usable binding, and the other two axes
    // are left without any. The flag must follow the binding, not the deflection, which is zero in
    // both runs.
    unbound.m_sFrontMoveConfig = PadAxis("NoSuchAction", nullptr);
    for (auto* p : {&bound, &unbound}) {
        CXR_BehavMover mover;
        mover.Init(p);
        mover.OnActivate(context);
        // Cleared here so that the value checked below comes from this Apply and not from the
        // activation or the run before.
        context.frameFlags = 0;
        LookFrom(context, {0, 0, 0}, {0, 0, 10});
        mover.Apply(context);
        EXPECT_EQ(context.frameFlags, p == &bound ? 1 : 0);
        ExpectNear(context.position, {0, 0, 0});
    }
}

TEST(CameraRotation, ElevationLimits)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    pad.Pin("TiltUp", 128);
    // Rotation: held at 80 degrees with the length kept.
    CXR_BehavRotation::SXR_Params rp;
    // The axis asks for 85 degrees, more than the record's default limit, so the result shows the
    // limit and not the input. The view {6, 0, 8} has length 10 and a heading ratio of 0.75, both
    // easy to check afterwards.
    rp.m_sVerticalConfig = DegreesAxis("TiltUp", "TiltDown", 85.0f);
    CXR_BehavRotation rotation;
    rotation.Init(&rp);
    rotation.OnActivate(context);
    LookFrom(context, {0, 0, 0}, {6, 0, 8});
    rotation.Apply(context);
    ZUN::GVector3 d = context.interest - context.position;
    EXPECT_NEAR(ElevationDeg(d), 80.0f, 1e-3f);
    EXPECT_NEAR(d.Length(), 10.0f, 1e-4f);
    EXPECT_NEAR(d.x / d.z, 0.75f, 1e-4f) << "the heading is kept";
    // Roll: at 89 degrees only the height is set.
    CXR_BehavRoll::SXR_Params lp;
    // The roll behaviour limits differently. The input of 89.5 degrees shrinks the horizontal part
    // by cos 89.5, so z goes from 8 to about 0.07, while the height is set to 10 * sin 89, about
    // 9.998. The two parts come from different angles, so the length is no longer exactly 10.
    lp.m_sVerticalConfig = DegreesAxis("TiltUp", "TiltDown", 89.5f);
    CXR_BehavRoll roll;
    roll.Init(&lp);
    roll.OnActivate(context);
    LookFrom(context, {0, 0, 0}, {6, 0, 8});
    roll.Apply(context);
    d = context.interest - context.position;
    EXPECT_NEAR(d.y, 10.0f * std::sin(89.0f * 0.017453292f), 1e-4f);
    EXPECT_NEAR(d.z, 8.0f * std::cos(89.5f * 0.017453292f), 1e-4f) << "the horizontal part is not rescaled";
}

TEST(CameraRotation, TurningSlowsDownAsTheViewNarrows)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    pad.Pin("TurnRight", 128);
    CXR_BehavRotation::SXR_Params p;
    p.m_sHorizontalConfig = DegreesAxis("TurnRight", "TurnLeft", 10.0f);
    // At a field of view of 60 degrees the turn runs at its full rate. A narrower view scales it
    // by the ratio of the half-angle tangents: tan 15 / tan 30 = 0.268 / 0.577 = 0.4641, so the 10
    // degrees asked for become about 4.64.
    p.m_fNormalSpeedDegFocal = 60.0f;
    CXR_BehavRotation rotation;
    rotation.Init(&p);
    rotation.OnActivate(context);
    LookFrom(context, {0, 0, 0}, {0, 0, 10});
    // The context holds the field of view in radians, the record's reference value in degrees.
    context.verticalFov = 30.0f * 0.01745329238474369f;
    rotation.Apply(context);
    const ZUN::GVector3 d = context.interest - context.position;
    const float turned = std::atan2(d.x, d.z) * 57.29578f;
    EXPECT_NEAR(turned / 10.0f, 0.4641f, 1e-3f);
    EXPECT_EQ(context.frameFlags, 2) << "look flag; no roll binding";
}

TEST(CameraRotation, QuarterTurnSwitchHoldsUntilToggledAndActivationClearsIt)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_BehavRoll::SXR_Params p;
    // Both sizes count the terminating zero: "Cam" takes 4 bytes and "Quarter" takes 8. The memcpy
    // calls copy it along with the text.
    p.m_s90DegreeSwitch.m_szActionMap = static_cast<char*>(MemAlloc(4));
    std::memcpy(p.m_s90DegreeSwitch.m_szActionMap, "Cam", 4);
    p.m_s90DegreeSwitch.m_szCommandName = static_cast<char*>(MemAlloc(8));
    std::memcpy(p.m_s90DegreeSwitch.m_szCommandName, "Quarter", 8);
    CXR_BehavRoll roll;
    roll.Init(&p);
    roll.OnActivate(context);
    // Plays one frame with the button up or down and returns the resulting up vector. The frame is
    // written afresh each time, so a roll that is still seen must come from the switch state and
    // not from the last frame's up vector.
    auto frame = [&](bool button) {
        pad.Button("A", button);
        LookFrom(context, {0, 0, 0}, {0, 0, 10});
        roll.Apply(context);
        return context.up;
    };
    ExpectNear(frame(false), {0, 1, 0});
    const ZUN::GVector3 turned = frame(true);
    // The absolute value accepts a roll to either side. What matters is that up now lies along x.
    EXPECT_NEAR(std::fabs(turned.x), 1.0f, 1e-5f) << "a quarter turn of roll";
    ExpectNear(frame(true), turned, 1e-6f, "held: no second toggle");
    ExpectNear(frame(false), turned, 1e-6f, "released: still rolled");
    ExpectNear(frame(true), {0, 1, 0}, 1e-5f, "pressed again: back");
    // The switch changes on the press and not while held, so a release has to come before the next
    // press can count.
    frame(false);
    frame(true);
    EXPECT_TRUE(roll.IsSwitched());
    // The button is released before the activation, so the frame after it cannot toggle the switch
    // again and hide the reset.
    frame(false);
    roll.OnActivate(context);
    EXPECT_FALSE(roll.IsSwitched());
    ExpectNear(frame(false), {0, 1, 0}, 1e-5f, "activation took the quarter turn away");
}

TEST(CameraRotation, LookAtFilterSmoothsButSnapsAcrossAReversal)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context, 0.1f);
    CXR_BehavRotation::SXR_Params p;
    p.m_fInterestFilter = 1.0f;
    CXR_BehavRotation rotation;
    rotation.Init(&p);
    // Here the frame is written before OnActivate, because activation takes the current look-at
    // point as the filter's start. Were it seeded by the first Apply instead, that frame would
    // show no smoothing at all.
    LookFrom(context, {0, 0, 0}, {0, 0, 10});
    rotation.OnActivate(context);
    LookFrom(context, {0, 0, 0}, {10, 0, 10});
    rotation.Apply(context);
    // The share of the gap closed in one step of 0.1 with a filter of 1: 1 - 0.5^0.1, about 0.067.
    // The look-at point, asked to go from x = 0 to x = 10, therefore reaches only about 0.67.
    const float k = 1.0f - std::pow(0.5f, 0.1f);
    ExpectNear(context.interest, {10.0f * k, 0, 10}, 1e-4f, "smoothed");
    // The new view points the opposite way. Blending the two look-at points would bring the result
    // close to the eye at the origin, where a view has no usable direction, so the filter jumps.
    LookFrom(context, {0, 0, 0}, {0, 0, -10});
    rotation.Apply(context);
    ExpectNear(context.interest, {0, 0, -10}, 1e-4f, "snapped, not swept through the eye");
    // The jump must also replace the filter's stored point. From {0, 0, -10} the next step gives x
    // = 10 * k with z still -10; an old stored point would show up in z.
    LookFrom(context, {0, 0, 0}, {10, 0, -10});
    rotation.Apply(context);
    ExpectNear(context.interest, {10.0f * k, 0, -10}, 1e-4f, "smoothing from the snapped point");
}

TEST(CameraRotation, EntryIntoOrbitingEasesAndStopsWhenSwitchedOff)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context, 0.1f);
    PosedTarget car;
    car.Place(0.0f, {0, 0, 0});
    Follow(context, car);
    CXR_BehavRotation::SXR_Params p;
    // The forced distance matters in orbit only: it wants the eye at z = -5, while the camera
    // keeps giving -10. The gap of 5 is what the entry blend has to cover.
    p.m_fForceInterestDist = 5.0f;
    CXR_BehavRotation rotation;
    rotation.Init(&p);
    rotation.OnActivate(context);
    LookFrom(context, {0, 0, -10}, {0, 0, 0});
    // One frame of free look comes first, so that setting the orbit flag afterwards is a change
    // between frames and not part of the activation.
    rotation.Apply(context);
    ExpectNear(context.position, {0, 0, -10}, 1e-5f, "free look: the eye stays");

    p.m_bRotateAroundTarget = true;
    float expected[4];
    for (int frame = 0; frame < 4; ++frame) {
        // The blend lasts 0.5 and each frame adds 0.1, so x runs 0.2, 0.4, 0.6, 0.8. In the first
        // frame k = 0.96 and the eye moves by 5 * (1 - 0.9216) to z = -9.608; in the fourth it is
        // at about -5.65. The loop ends before the blend does.
        const float x = 0.1f * float(frame + 1) / 0.5f;
        const float k = 1.0f - x * x;
        expected[frame] = -10.0f + 5.0f * (1.0f - k * k);
        LookFrom(context, {0, 0, -10}, {0, 0, 0});
        rotation.Apply(context);
        EXPECT_NEAR(context.position.z, expected[frame], 1e-4f) << frame;
    }
    // Without a target there is nothing to orbit: the frame is left as the camera gave it.
    context.target = nullptr;
    LookFrom(context, {0, 0, -10}, {0, 0, 3});
    rotation.Apply(context);
    ExpectNear(context.position, {0, 0, -10});
    ExpectNear(context.interest, {0, 0, 3});
    context.target = &car;
    // Leaving orbit is not eased: the flag goes off and the same frame must already show the
    // camera's own eye at -10.
    p.m_bRotateAroundTarget = false;
    LookFrom(context, {0, 0, -10}, {0, 0, 0});
    rotation.Apply(context);
    EXPECT_FALSE(rotation.GetBlend().IsRunning());
    ExpectNear(context.position, {0, 0, -10}, 1e-5f, "the blend stopped at once");
}

// Turning sideways around the car swings the eye about the vertical through the car: whatever
// the eye's height, it keeps that height and its distance, and turns its heading by the
// turn's angle each frame, so twelve turns of 30 degrees bring it back where it started.
TEST(CameraRotation, SidewaysOrbitKeepsTheEyeHeightAndDistance)
{
    // In each row turnDeg * frames is 360, which the check after the loop relies on. A new row has
    // to keep to that.
    struct Case {
        const char* what;
        ZUN::GVector3 eye;
        float turnDeg;
        int frames;
    };
    const Case cases[] = {
        {"level", {0, 0, -10}, 30.0f, 12},
        {"looking down from above", {0, 6, -8}, 30.0f, 12},
        {"high above, a quarter turn", {3, 8, 0}, 90.0f, 4},
        {"below the pivot", {-4, -3, 0}, 30.0f, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPad pad;
        CameraContext context;
        pad.Attach(context, 0.1f);
        pad.Pin("TurnRight", 128);
        PosedTarget car;
        car.Place(0.0f, {0, 0, 0});
        Follow(context, car);
        CXR_BehavRotation::SXR_Params p;
        p.m_sHorizontalConfig = DegreesAxis("TurnRight", "TurnLeft", c.turnDeg);
        p.m_bRotateAroundTarget = true;
        CXR_BehavRotation rotation;
        rotation.Init(&p);
        rotation.OnActivate(context);
        LookFrom(context, c.eye, {0, 0, 0});
        // The distance from the vertical axis through the car. With the height it fixes the circle
        // the eye runs on: for {0, 6, -8} that is a radius of 8 at height 6.
        const float flat = std::sqrt(c.eye.x * c.eye.x + c.eye.z * c.eye.z);
        float heading = std::atan2(c.eye.x, c.eye.z);
        for (int frame = 0; frame < c.frames; ++frame) {
            rotation.Apply(context);
            const ZUN::GVector3 eye = context.position;
            EXPECT_NEAR(eye.y, c.eye.y, 1e-3f) << "frame " << frame << ": the height is kept";
            EXPECT_NEAR(eye.Length(), c.eye.Length(), 1e-3f) << "frame " << frame << ": the distance is kept";
            // The difference of two headings can jump by a full turn where atan2 changes sign:
            // from 170 to -160 degrees it is -330, which remainder brings back to 30. The sign is
            // dropped, so the test does not fix which way the orbit goes.
            const float turned = std::remainder(std::atan2(eye.x, eye.z) - heading, 6.2831853f) * 57.29578f;
            EXPECT_NEAR(std::fabs(turned), c.turnDeg, 1e-2f) << "frame " << frame;
            EXPECT_NEAR(std::sqrt(eye.x * eye.x + eye.z * eye.z), flat, 1e-3f) << "frame " << frame;
            heading = std::atan2(eye.x, eye.z);
            ExpectNear(context.interest, {0, 0, 0}, 1e-5f, "looking at the car");
            // The reached eye becomes the next frame's start, so the turns add up. Without this
            // the eye would be turned again from its own untouched result, with an up vector
            // carried over as well.
            LookFrom(context, eye, {0, 0, 0});
        }
        // The tolerance is wider than for one frame because rounding errors add up over the whole
        // turn.
        ExpectNear(context.position, c.eye, 2e-3f, "a full turn comes back to the start");
    }
}

// Free look turned sideways keeps the view's elevation and length, whether it looks up, down
// or level, and turns its heading by the turn's angle each frame.
TEST(CameraRotation, SidewaysFreeLookKeepsTheElevation)
{
    // Level, up, down, and steeply up without any z part. The last one starts at a heading of 90
    // degrees, so headings other than zero are covered too.
    const ZUN::GVector3 views[] = {{0, 0, 10}, {0, 6, 8}, {0, -6, 8}, {5, 7, 0}};
    for (const ZUN::GVector3& view : views) {
        SCOPED_TRACE(testing::Message() << "looking along (" << view.x << ", " << view.y << ", " << view.z << ")");
        PlayerPad pad;
        CameraContext context;
        pad.Attach(context, 0.1f);
        pad.Pin("TurnRight", 128);
        CXR_BehavRotation::SXR_Params p;
        p.m_sHorizontalConfig = DegreesAxis("TurnRight", "TurnLeft", 30.0f);
        CXR_BehavRotation rotation;
        rotation.Init(&p);
        rotation.OnActivate(context);
        // The eye is kept off the origin, so that mistaking the look-at point for the view
        // direction would show in the results.
        const ZUN::GVector3 eye{1, 2, 3};
        LookFrom(context, eye, eye + view);
        float heading = std::atan2(view.x, view.z);
        for (int frame = 0; frame < 12; ++frame) {
            rotation.Apply(context);
            const ZUN::GVector3 d = context.interest - context.position;
            ExpectNear(context.position, eye, 1e-5f, "the eye stays");
            EXPECT_NEAR(d.y, view.y, 1e-3f) << "frame " << frame << ": the elevation is kept";
            EXPECT_NEAR(d.Length(), view.Length(), 1e-3f) << "frame " << frame << ": the length is kept";
            const float turned = std::remainder(std::atan2(d.x, d.z) - heading, 6.2831853f) * 57.29578f;
            EXPECT_NEAR(std::fabs(turned), 30.0f, 1e-2f) << "frame " << frame;
            heading = std::atan2(d.x, d.z);
            // The eye is given its exact value again and only the look-at point carries over, so
            // rounding can build up in the view but not in the eye.
            LookFrom(context, eye, context.interest);
        }
        ExpectNear(context.interest - context.position, view, 2e-3f, "a full turn comes back to the start");
    }
}

// Turned round the car or about the eye, from a view looking down, up or level, the horizon
// stays level: the up the rotation leaves is square to the new view and leans neither left nor
// right of it (no roll), and a tilt with the turn leaves the heading the turn's.
TEST(CameraRotation, TurningKeepsTheHorizonLevel)
{
    // The sign of an angle picks the pad action and its size becomes the axis range, so -60 is a
    // full press of "TurnLeft" on a 60 degree axis. The flag orbit chooses between turning round
    // the car and turning about the eye.
    struct Case {
        const char* what;
        bool orbit;
        ZUN::GVector3 eye, at;
        float turnDeg, tiltDeg;
    };
    const Case cases[] = {
        {"orbit a quarter turn to the car's side, looking down", true, {0, 3, -8}, {0, 0, 0}, 90.0f, 0.0f},
        {"orbit a third of the way round, looking down steeply", true, {0, 6, -6}, {0, 0, 0}, 120.0f, 0.0f},
        {"orbit to the car's front", true, {0, 3, -8}, {0, 0, 0}, 180.0f, 0.0f},
        {"orbit from below the car, the other way", true, {2, -2, -7}, {0, 0, 0}, -60.0f, 0.0f},
        {"orbit turned and tilted", true, {0, 3, -8}, {0, 0, 0}, 90.0f, 10.0f},
        {"free look a quarter turn, looking down", false, {0, 4, 0}, {0, 0, 8}, 90.0f, 0.0f},
        {"free look turned and tilted, looking up", false, {0, 0, 0}, {3, 4, 6}, -75.0f, -15.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPad pad;
        CameraContext context;
        pad.Attach(context, 0.1f);
        pad.Pin(c.turnDeg >= 0.0f ? "TurnRight" : "TurnLeft", 128);
        // Without a tilt the pin is 0 and the axis range is 0 as well, so the vertical axis can
        // add nothing to the turn.
        pad.Pin(c.tiltDeg >= 0.0f ? "TiltUp" : "TiltDown", c.tiltDeg == 0.0f ? 0 : 128);
        PosedTarget car;
        car.Place(0.0f, {0, 0, 0});
        Follow(context, car);
        CXR_BehavRotation::SXR_Params p;
        p.m_sHorizontalConfig = DegreesAxis("TurnRight", "TurnLeft", std::fabs(c.turnDeg));
        p.m_sVerticalConfig = DegreesAxis("TiltUp", "TiltDown", std::fabs(c.tiltDeg));
        p.m_bRotateAroundTarget = c.orbit;
        // The limits are opened up so that no row is held back by them. The steepest start is 45
        // degrees down, and the largest tilt is 15.
        p.m_fMaxDegAngleWithHorizon = 89.0f;
        p.m_fMinDegAngleWithHorizon = -89.0f;
        CXR_BehavRotation rotation;
        rotation.Init(&p);
        rotation.OnActivate(context);
        LookFrom(context, c.eye, c.at);
        const float before = ElevationDeg(c.at - c.eye);
        rotation.Apply(context);
        const ZUN::GVector3 d = context.interest - context.position;
        // Copies are normalised because d is still needed at full length. The cross product writes
        // the level side direction into side, which has no value before that.
        ZUN::GVector3 view = d, up = context.up, side;
        view.Normalize();
        up.Normalize();
        const ZUN::GVector3 worldUp{0, 1, 0};
        worldUp.Cross(side, view);
        side.Normalize();
        EXPECT_NEAR(up.Dot(view), 0.0f, 1e-4f) << "the up is square to the view";
        // The side is horizontal by construction, so an up vector square to both it and the view
        // can have no roll.
        EXPECT_NEAR(up.Dot(side), 0.0f, 1e-4f) << "the horizon does not roll";
        // An upside-down picture would pass both dot products, so the sign of the height is needed
        // as well.
        EXPECT_GT(up.y, 0.0f) << "the picture is the right way up";
        EXPECT_NEAR(context.GetRoll(), 0.0f, 1e-4f);
        // The heading moved by the turn's angle, a tilt with it or not: the tilt goes about
        // the turned view's side and keeps the view in its upright plane.
        const float turned =
            std::remainder(std::atan2(d.x, d.z) - std::atan2(c.at.x - c.eye.x, c.at.z - c.eye.z), 6.2831853f) *
            57.29578f;
        EXPECT_NEAR(std::fabs(turned), std::fabs(c.turnDeg), 1e-2f);
        // An orbit's tilt raises the eye, which lowers the view; free look raises the view.
        const float tilted = c.orbit ? before - ElevationDeg(d) : ElevationDeg(d) - before;
        if (c.tiltDeg == 0.0f)
            EXPECT_NEAR(tilted, 0.0f, 1e-3f) << "a turn alone keeps the elevation";
        else
            EXPECT_GT(tilted / c.tiltDeg, 0.5f) << "the tilt moves the elevation its way";
    }
}

TEST(CameraRotation, StateBlendCurves)
{
    CameraContext context;
    context.realTimeStep = 0.1f;
    StateBlend blend;
    context.position = {0, 0, 0};
    // Start stores the frame found in the context, here x = 0. Update then mixes that with the
    // frame the camera has written since and puts the result back in its place, so the order is
    // Start, new frame, Update.
    blend.Start(context, 0.5f);
    EXPECT_EQ(blend.GetEasing(), 1);
    context.position = {10, 0, 0};
    context.interest = {10, 0, 10};
    blend.Update(context);
    // One step of 0.1 out of 0.5 gives x = 0.2, and 1 - 0.04 = 0.96. The weight of the new frame
    // is 1 - 0.9216, which puts the position at 0.784.
    EXPECT_NEAR(context.position.x, 10.0f * (1.0f - 0.96f * 0.96f), 1e-4f);
    // Started again while running: the gentler curve.
    context.position = {0, 0, 0};
    blend.Start(context, 0.5f);
    // The second curve is a cube of the time left: 1 - 0.8^3 = 0.488, so the same step reaches
    // 4.88.
    EXPECT_EQ(blend.GetEasing(), 3);
    context.position = {10, 0, 0};
    blend.Update(context);
    EXPECT_NEAR(context.position.x, 10.0f * (1.0f - 0.8f * 0.8f * 0.8f), 1e-4f);
    // A cut ends it.
    context.cut = true;
    context.position = {10, 0, 0};
    blend.Update(context);
    EXPECT_FALSE(blend.IsRunning());
    // The comparison is exact because a cut must leave the camera's frame alone, with nothing of
    // the stored start mixed in.
    EXPECT_EQ(context.position.x, 10.0f);
}

TEST(CameraRotation, InvertedVerticalAxisSwapsAtActivationOnly)
{
    PlayerPad pad;
    InvertingMng mng;
    // The context has to be the manager's own: one standing alone would give the behaviour no way
    // to reach InvertVerticalInput.
    CameraContext& context = mng.GetContext();
    pad.Attach(context);
    pad.Pin("TiltUp", 128);
    CXR_BehavRotation::SXR_Params p;
    p.m_sVerticalConfig = DegreesAxis("TiltUp", "TiltDown", 10.0f);
    CXR_BehavRotation rotation;
    rotation.Init(&p);
    auto tilt = [&] {
        LookFrom(context, {0, 0, 0}, {0, 0, 10});
        rotation.Apply(context);
        return ElevationDeg(context.interest - context.position);
    };
    rotation.OnActivate(context);
    EXPECT_NEAR(tilt(), 10.0f, 1e-3f);
    mng.inverted = true;
    EXPECT_NEAR(tilt(), 10.0f, 1e-3f) << "not before the next activation";
    rotation.OnActivate(context);
    EXPECT_NEAR(tilt(), -10.0f, 1e-3f);
    // Turning the setting off again is also ignored until the next activation, so the swap is held
    // by the behaviour and not worked out on each frame.
    mng.inverted = false;
    EXPECT_NEAR(tilt(), -10.0f, 1e-3f);
    EXPECT_EQ(p.m_sVerticalConfig.m_szPositiveCmdName, "TiltUp") << "the record is not touched";
}
