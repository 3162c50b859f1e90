/*
 * Tests the behaviours that change the field of view, near plane and level of detail of a
 * CameraContext. The usual sequence is Init with a parameter block, OnActivate to pick up inputs
 * or starting values, then Apply, which reads and rewrites the context in place. Because Apply
 * changes its own input, the tests set the context fields again before a call whose result they
 * compare. The verticalFov field is in radians while lodFovDeg is in degrees, and a lodFovDeg of 0
 * or less means no override.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PlayerPad.h"
#include "PosedTarget.h"
#include "libs/cameralib/behaviours/BehavAutoFocal.h"
#include "libs/cameralib/behaviours/BehavExtraFocal.h"
#include "libs/cameralib/behaviours/BehavReplayZoom.h"
#include "libs/cameralib/behaviours/BehavZoom.h"
#include "libs/cameralib/behaviours/NearplaneAdjuster.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/genericlib/Memory.h"

using namespace camtest;
using namespace cameralib;

namespace {

// Degrees to radians, pi / 180.
constexpr float kDeg = 0.01745329238474369f;

// An axis driven by two opposed inputs, with its output range replaced. With neither pressed it
// reads the middle of the range: (0 + 60) / 2 = 30.
CXR_ExtendedInput::SXR_Params ZoomAxis(float minValue, float maxValue)
{
    CXR_ExtendedInput::SXR_Params p = PadAxis("ZoomIn", "ZoomOut");
    p.m_fMinValue = minValue;
    p.m_fMaxValue = maxValue;
    return p;
}

} // namespace

TEST(CameraZoom, AxisGivesTheFieldOfViewAndTheDetailViewFollows)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_BehavZoom::SXR_Params p;
    p.m_sZoomControl = ZoomAxis(0.0f, 60.0f); // at rest the axis reads 30
    CXR_BehavZoom zoom;
    zoom.Init(&p);
    zoom.OnActivate(context);
    context.verticalFov = 60.0f * kDeg;
    context.lodFovDeg = 60.0f;
    zoom.Apply(context);
    EXPECT_FLOAT_EQ(context.verticalFov, 30.0f * kDeg);
    EXPECT_FLOAT_EQ(context.lodFovDeg, 30.0f);
    EXPECT_EQ(context.frameFlags, 4);
    // The trigger pulled all the way: 60 degrees.
    pad.Pin("ZoomIn", 128);
    // Apply replaces an override that exists but must not create one, so this -1 has to survive
    // the call.
    context.lodFovDeg = -1.0f;
    zoom.Apply(context);
    EXPECT_FLOAT_EQ(context.verticalFov, 60.0f * kDeg);
    EXPECT_FLOAT_EQ(context.lodFovDeg, -1.0f) << "no override stays none";
}

TEST(CameraZoom, AValueOfZeroOrLessKeepsTheViewAndEndsTheDetailOverride)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_BehavZoom::SXR_Params p;
    // At rest this axis reads (-10 + 0) / 2 = -5, which is no usable field of view.
    p.m_sZoomControl = ZoomAxis(-10.0f, 0.0f);
    CXR_BehavZoom zoom;
    zoom.Init(&p);
    zoom.OnActivate(context);
    context.verticalFov = 40.0f * kDeg;
    context.lodFovDeg = 40.0f;
    zoom.Apply(context);
    EXPECT_FLOAT_EQ(context.verticalFov, 40.0f * kDeg);
    EXPECT_LE(context.lodFovDeg, 0.0f);
}

TEST(CameraZoom, PreserveInitialValueStartsFromTheCurrentView)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    CXR_BehavZoom::SXR_Params p;
    p.m_sZoomControl = ZoomAxis(10.0f, 90.0f);
    // A cumulative axis keeps its value between frames, so it can go on from the view captured at
    // activation.
    p.m_sZoomControl.m_bCumulative = true;
    p.PreserveInitialValue = true;
    CXR_BehavZoom zoom;
    zoom.Init(&p);
    // OnActivate captures these 25 degrees. The 70 written after it must be overwritten by Apply,
    // which shows that the view is not read again on each frame.
    context.verticalFov = 25.0f * kDeg;
    zoom.OnActivate(context);
    context.verticalFov = 70.0f * kDeg;
    zoom.Apply(context);
    EXPECT_NEAR(context.verticalFov, 25.0f * kDeg, 1e-5f);
    // During a switch the axis keeps its state.
    context.verticalFov = 50.0f * kDeg;
    // Set before OnActivate, because it is the activation that would otherwise start the axis
    // again from 50.
    context.switchInProgress = true;
    zoom.OnActivate(context);
    zoom.Apply(context);
    EXPECT_NEAR(context.verticalFov, 25.0f * kDeg, 1e-5f);
}

TEST(CameraReplayZoom, NearPlaneFollowsTheViewEvenWithoutZoom)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    PosedTarget car;
    car.Place(0.0f, {0, 0, 20});
    Follow(context, car);
    CXR_BehavReplayZoom::SXR_Params p;
    p.m_sZoomControl = PadAxis("ZoomIn", nullptr);
    p.m_vTargetShift = {0, 1, 0};
    CXR_BehavReplayZoom zoom;
    zoom.Init(&p);
    zoom.OnActivate(context);
    struct Case {
        // The near plane is 0.5 * 65 / fov, with a lower limit of 0.5. At 32.5 degrees that is
        // 1.0; at 90 it would be 0.36 and is raised to 0.5.
        float fovDeg, nearPlane;
    } cases[] = {{65.0f, 0.5f}, {90.0f, 0.5f}, {32.5f, 1.0f}};
    for (const Case& c : cases) {
        // Position, look-at point and view are restored for each case, since Apply may have
        // changed them.
        context.position = {0, 0, 0};
        context.interest = {0, 0, 20};
        context.verticalFov = c.fovDeg * kDeg;
        zoom.Apply(context);
        EXPECT_FLOAT_EQ(context.verticalFov, c.fovDeg * kDeg);
        EXPECT_NEAR(context.nearPlane, c.nearPlane, 1e-5f) << c.fovDeg;
        // The target shift of 1 along y has no effect while there is no zoom.
        EXPECT_EQ(context.interest.y, 0.0f);
    }
}

TEST(CameraReplayZoom, FullZoomFramesTheVehicleAndShiftsTheLookAt)
{
    PlayerPad pad;
    CameraContext context;
    pad.Attach(context);
    PosedTarget car;
    // A quarter turn: the shift of 2 ahead of the vehicle then points along the world's x axis.
    car.Place(1.5707964f, {0, 0, 20});
    Follow(context, car);
    CXR_BehavReplayZoom::SXR_Params p;
    p.m_sZoomControl = PadAxis("ZoomIn", nullptr);
    p.m_vTargetShift = {0, 0, 2}; // ahead of the vehicle
    CXR_BehavReplayZoom zoom;
    zoom.Init(&p);
    zoom.OnActivate(context);
    pad.Pin("ZoomIn", 128);
    context.position = {0, 0, 0};
    context.interest = {0, 0, 20};
    context.verticalFov = 65.0f * kDeg;
    zoom.Apply(context);
    // This is atan(0.1), about 5.71 degrees, so the near plane below is 0.5 * 65 / 5.71, about
    // 5.69.
    EXPECT_NEAR(context.verticalFov, 0.0997f, 1e-4f);
    EXPECT_NEAR(context.nearPlane, 0.5f * 65.0f / (std::atan(0.1f) * 57.2957763671875f), 1e-3f);
    EXPECT_NEAR(context.interest.x, 2.0f, 1e-5f) << "the shift is in the vehicle's frame";
    EXPECT_EQ(context.frameFlags, 4);
    // Old TV cameras suppress it.
    context.suppressReplayZoom = true;
    context.verticalFov = 65.0f * kDeg;
    // Not the 0.5 that 65 degrees would give, so a suppressed zoom that still moved the near plane
    // would be noticed.
    context.nearPlane = 1.0f;
    zoom.Apply(context);
    EXPECT_FLOAT_EQ(context.verticalFov, 65.0f * kDeg);
    EXPECT_EQ(context.nearPlane, 1.0f);
}

TEST(CameraAutoFocal, KeepsTheWidthInView)
{
    CameraContext context;
    PosedTarget car;
    car.Place(0.0f, {0, 0, 10});
    CXR_BehavAutoFocal::SXR_Params p;
    CXR_BehavAutoFocal focal;
    focal.Init(&p);
    context.position = {0, 0, 0};
    context.verticalFov = 1.0f;
    focal.Apply(context);
    EXPECT_EQ(context.verticalFov, 1.0f) << "no target: nothing this frame";
    Follow(context, car);
    focal.Apply(context);
    // About 2 * atan(0.25): the angle that a width of 5 fills at the distance of 10.
    EXPECT_NEAR(context.verticalFov, 0.4900f, 1e-4f);
}

TEST(CameraExtraFocal, FixedValueOrTheTargetsVariable)
{
    CameraContext context;
    CXR_BehavExtraFocal::SXR_Params p;
    p.m_fExtraDegFocal = 45.0f;
    CXR_BehavExtraFocal focal;
    focal.Init(&p);
    focal.OnActivate(context);
    for (int frame = 0; frame < 3; ++frame) {
        // Cleared in each pass, to show that the override is written on every frame and not just
        // at activation.
        context.lodFovDeg = -1.0f;
        focal.Apply(context);
        EXPECT_EQ(context.lodFovDeg, 45.0f);
    }
    // Init keeps using this parameter block, so a change takes effect without another Init, and
    // the block has to outlive the behaviour. A negative value hands over to the dependency.
    p.m_fExtraDegFocal = -1.0f;
    focal.Apply(context);
    EXPECT_EQ(context.lodFovDeg, 0.0f) << "no variable: 0, which means no override";
    PosedTarget car;
    car.speed = 0.5f;
    context.target = &car;
    p.m_sDependency.m_sInputName = "Speed";
    // The new variable name is looked up at activation, so target and name are both set before it.
    focal.OnActivate(context);
    focal.Apply(context);
    EXPECT_FLOAT_EQ(context.lodFovDeg, 0.5f) << "the mapped value, not degrees";
}

namespace zoomfocal {

// A field of cars publishing the gap to the leader.
struct FieldList : CXR_DefaultTargetList {
    float gap = 0.25f;
    // Publishes Gap under a name, so that a dependency can find it by text without knowing this
    // type.
    FieldList() { AddStateVar<FieldList>("LeaderGap", &FieldList::Gap); }
    float Gap() const { return gap; }
};

} // namespace zoomfocal

TEST(CameraExtraFocal, DependencyFindsVariablesOnTheTargetListAndFollowsATargetChange)
{
    auto* list = MemNew<zoomfocal::FieldList>();
    CXR_CameraMng mng(list);
    CameraContext& context = mng.GetContext();
    PosedTarget first, second;
    first.speed = 0.5f;
    second.speed = 0.75f;
    context.target = &first;
    CXR_BehavExtraFocal::SXR_Params p;
    p.m_sDependency.m_sInputName = "LeaderGap";
    CXR_BehavExtraFocal focal;
    focal.Init(&p);
    focal.OnActivate(context);
    focal.Apply(context);
    // The value comes from the target list, not from the car, whose speed is 0.5.
    EXPECT_FLOAT_EQ(context.lodFovDeg, 0.25f);
    p.m_sDependency.m_sInputName = "Speed";
    focal.OnActivate(context);
    focal.Apply(context);
    EXPECT_FLOAT_EQ(context.lodFovDeg, 0.5f);
    context.pendingTarget = &second; // the manager's switch of target, announced to listeners
    // No OnActivate follows: the behaviour has to move to the new target through the announcement
    // alone.
    context.CommitTargetSwitch();
    focal.Apply(context);
    EXPECT_FLOAT_EQ(context.lodFovDeg, 0.75f) << "the new target's variable";
    // The cars are declared after the manager and so are destroyed before it. Clearing the pointer
    // keeps the manager's context from referring to a car that is gone.
    context.target = nullptr;
}

TEST(CameraNearplaneAdjuster, ScalesTheNearPlaneAndDetailWithTheZoom)
{
    CXR_NearplaneAdjuster::SXR_Params p;
    CXR_NearplaneAdjuster adjuster;
    adjuster.Init(&p);
    // Detail is multiplied by 20 / fov and the near plane by the same factor, linear in the angle:
    // 10 degrees gives 2, 40 gives 0.5. The near plane is limited to 10, which turns 12 into 10
    // even at factor 1, and a negative one is left as it is.
    struct Case {
        float fovDeg, nearIn, nearOut, detail;
    } cases[] = {
        {20.0f, 12.0f, 10.0f, 1.0f}, {20.0f, 1.0f, 1.0f, 1.0f}, {10.0f, 1.0f, 2.0f, 2.0f},
        {40.0f, 1.0f, 0.5f, 0.5f},   {20.0f, -1.0f, -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        CameraContext context;
        context.verticalFov = c.fovDeg * kDeg;
        context.nearPlane = c.nearIn;
        adjuster.Apply(context);
        EXPECT_NEAR(context.nearPlane, c.nearOut, 1e-5f) << c.fovDeg << " " << c.nearIn;
        EXPECT_NEAR(context.detailScale, c.detail, 1e-5f) << c.fovDeg;
    }
    CameraContext context;
    context.verticalFov = 10.0f * kDeg;
    adjuster.Apply(context);
    adjuster.Apply(context);
    // Each call multiplies what it finds: 1 * 2 * 2 = 4. The scale must therefore start afresh
    // with every frame.
    EXPECT_NEAR(context.detailScale, 4.0f, 1e-4f) << "two adjusters multiply twice";
    // The factor has the field of view as divisor, so zero has to be caught before the division.
    context.verticalFov = 0.0f;
    adjuster.Apply(context);
    EXPECT_NEAR(context.detailScale, 4.0f, 1e-4f) << "a closed view leaves the frame alone";
}
