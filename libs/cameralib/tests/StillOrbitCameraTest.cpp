/*
 * Runs the still and orbit cameras through whole frames of a CameraRig and checks the view they
 * leave in its CameraContext. A test fills a parameter record made with MemNew, hands it to the
 * rig and calls Start; after that it moves the car, the pad or the context between calls to Run
 * and reads the context back. Order matters: a view the camera is to take over must be in the
 * context after Start and before the first Run, and a button counts as pressed only in the frame
 * where it goes down. Rigs are built anew for each case, so no camera state passes from one to the
 * next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CameraRig.h"
#include "libs/cameralib/behaviours/BehavMover.h"
#include "libs/cameralib/cameras/OrbitCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/genericlib/Memory.h"

using namespace camtest;
using namespace cameralib;

namespace stillorbit {

void ExpectVec(const ZUN::GVector3& a, const ZUN::GVector3& b, float eps = 1e-4f, const char* what = "")
{
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Returns a MemAlloc copy, one byte longer than strlen so that strcpy's terminator fits.
char* Text(const char* text)
{
    char* copy = static_cast<char*>(MemAlloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Both names go into the record as heap copies of their own, unlike in Controller, which assigns
// the pointers it is given.
void Button(CXR_ToogleInput::SXR_Params& p, const char* command)
{
    p.m_szActionMap = Text("Cam");
    p.m_szCommandName = Text(command);
}

CXR_Input::SXR_Params Controller(const char* positive, const char* negative)
{
    CXR_Input::SXR_Params p;
    p.m_szActionMap = "Cam";
    p.m_szPositiveCmdName = positive;
    p.m_szNegativeCmdName = negative;
    return p;
}

} // namespace stillorbit

using namespace stillorbit;

TEST(CameraStill, DefaultsAreWrittenEveryFrame)
{
    CameraRig rig;
    rig.Add(MemNew<CXR_StillCamera::SXR_Params>());
    rig.Start();
    CameraContext& c = rig.Context();
    for (int frame = 0; frame < 3; ++frame) {
        // Values the record does not hold, so a view left over from the frame before cannot pass
        // for a freshly written one.
        c.position = {7, 7, 7};
        c.up = {1, 0, 0};
        rig.Run();
        ExpectVec(c.position, {1, 1, 1});
        ExpectVec(c.interest, {0, 0, 0});
        ExpectVec(c.up, {0, 1, 0});
        EXPECT_FLOAT_EQ(c.verticalFov, 1.134464f);
        EXPECT_EQ(c.lodFovDeg, -1.0f);
        EXPECT_EQ(c.nearPlane, 1.0f) << "the frame's default near plane is left";
        EXPECT_EQ(c.targetState.vehicleVisible, 1);
        EXPECT_FALSE(c.targetState.interiorVisible);
    }
}

TEST(CameraStill, StoredNearPlaneOfZeroLeavesTheFramesDefault)
{
    for (float nearPlane : {0.0f, 0.25f}) {
        CameraRig rig;
        auto* p = MemNew<CXR_StillCamera::SXR_Params>();
        p->m_fNearPlane = nearPlane;
        rig.Add(p);
        rig.Start();
        rig.Run();
        // A stored 0 means "not set" and gives 1.0; 0.25 is taken over as it is.
        EXPECT_EQ(rig.Context().nearPlane, nearPlane > 0.0f ? nearPlane : 1.0f);
    }
}

TEST(CameraStill, IncrementalModeHandsTheViewToItsBehaviours)
{
    for (bool incremental : {false, true}) {
        CameraRig rig;
        auto* p = MemNew<CXR_StillCamera::SXR_Params>();
        p->m_vPosition = {0, 0, 0};
        p->m_vAt = {0, 0, 10};
        p->m_bIncrementalMode = incremental;
        auto* mover = MemNew<CXR_BehavMover::SXR_Params>();
        mover->m_sFrontMoveConfig = PadAxis("TiltUp", "TiltDown");
        p->AddBehaviour(mover);
        rig.Add(p);
        rig.Start();
        rig.pad.Pin("TiltUp", 128);
        for (int frame = 0; frame < 3; ++frame) rig.Run();
        // The mover adds 1 along the view each frame. Held, the camera first writes z = 0 again,
        // so three frames still end at 1; in incremental mode the shifts add up to 3.
        ExpectVec(rig.Context().position, {0, 0, incremental ? 3.0f : 1.0f}, 1e-4f, incremental ? "flies" : "held");
    }
}

TEST(CameraStill, PreservedStateRidesWithTheVehicleAtTheCapturedOffset)
{
    CameraRig rig;
    auto* p = MemNew<CXR_StillCamera::SXR_Params>();
    p->m_bPreserveState = true;
    p->m_bLocalToVehicle = true;
    rig.Add(p);
    rig.Start();
    rig.car.Place(0.0f, {10, 0, 0});
    CameraContext& c = rig.Context();
    c.position = {10, 2, -5}; // the view on screen when the camera takes over
    c.interest = {10, 1, 0};
    c.verticalFov = 0.5f;
    rig.Run();
    ExpectVec(c.position, {10, 2, -5});
    EXPECT_FLOAT_EQ(c.verticalFov, 0.5f);
    rig.car.Place(1.5707964f, {20, 0, 0}); // moved on and turned to world x
    rig.Run();
    // The captured eye offset was (0, 2, -5) from the car. After the quarter turn the car's
    // forward is world x, so 5 behind it is 20 - 5 = 15, with the height unchanged.
    ExpectVec(c.position, {15, 2, 0});
    ExpectVec(c.interest, {20, 1, 0});
}

TEST(CameraStill, ResetPositionButtonPlacesTheEyeBesideTheVehicleAndAimsAtIt)
{
    for (bool preserve : {false, true}) {
        CameraRig rig;
        auto* p = MemNew<CXR_StillCamera::SXR_Params>();
        p->m_bPreserveState = preserve;
        Button(p->m_sResetPosConfig, "ResetPos");
        rig.Add(p);
        rig.Start();
        rig.car.Place(0.5f, {30, 1, -4});
        // One frame with the button up, so that the next one sees it go down.
        rig.Run();
        rig.pad.Button("B", true);
        rig.Run();
        CameraContext& c = rig.Context();
        // The car's heading of 0.5 plays no part: (30, 1, -4) plus 4 on each axis is (34, 5, 0).
        ExpectVec(c.position, {34, 5, 0}, 1e-4f, "4 along each world axis");
        ExpectVec(c.interest, {30, 1, -4});
        rig.Run(); // still held: no second press
        // Only a camera that preserves its state carries the placed view into the next frame; the
        // other writes its record again, so there the button's effect lasts a single frame.
        if (preserve)
            ExpectVec(c.position, {34, 5, 0}, 1e-4f, "the camera kept the new view");
        else
            ExpectVec(c.position, p->m_vPosition, 1e-4f, "back to the record's view");
    }
}

TEST(CameraStill, ResetInterestButtonAimsAtTheVehicleAndButtonsNeedATarget)
{
    CameraRig rig;
    auto* p = MemNew<CXR_StillCamera::SXR_Params>();
    p->m_bPreserveState = true;
    Button(p->m_sResetInterestConfig, "ResetAim");
    rig.Add(p);
    rig.Start();
    rig.car.Place(0.0f, {3, 0, 9});
    rig.withTarget = false;
    CameraContext& c = rig.Context();
    c.position = {0, 2, 0};
    c.interest = {0, 2, 5};
    rig.Run();
    rig.pad.Button("X", true);
    rig.Run();
    ExpectVec(c.interest, {0, 2, 5}, 1e-5f, "no target: the button does nothing");
    // The button has to come up for a frame first: held on from the failed try, it would not count
    // as a new press once the target is back.
    rig.pad.Button("X", false);
    rig.Run();
    rig.withTarget = true;
    rig.pad.Button("X", true);
    rig.Run();
    // Only the look-at point is reset; the eye stays where it was.
    ExpectVec(c.position, {0, 2, 0});
    ExpectVec(c.interest, {3, 0, 9});
    rig.Run();
    ExpectVec(c.interest, {3, 0, 9}, 1e-5f, "kept aimed");
}

TEST(CameraOrbit, DefaultsCircleTheUpAlignedFrame)
{
    CameraRig rig;
    rig.Add(MemNew<CXR_OrbitCamera::SXR_Params>());
    rig.Start();
    rig.car.Place(0.0f, {3, 0, 7});
    rig.car.groundNormal = {0.6f, 0.8f, 0.0f};
    rig.Run();
    CameraContext& c = rig.Context();
    // The orbit is 5 behind the car. The ground normal leans within the x-y plane, so tilting the
    // frame leaves an offset along z as it is.
    ExpectVec(c.position, {3, 0, 2});
    // The aim is 0.5 along the ground normal: 0.5 * (0.6, 0.8, 0) = (0.3, 0.4, 0) from the car.
    ExpectVec(c.interest, {3.3f, 0.4f, 7});
    ExpectVec(c.up, {0.6f, 0.8f, 0});
    EXPECT_EQ(c.frameFlags & 2, 0) << "no controller named";
    EXPECT_EQ(rig.mng.GetActiveLeafCamera()->GetMode(), 8);
}

TEST(CameraOrbit, HeightStaysBetweenItsAngles)
{
    for (int direction : {1, -1}) {
        CameraRig rig;
        auto* p = MemNew<CXR_OrbitCamera::SXR_Params>();
        p->m_VerticalController = Controller("TiltUp", "TiltDown");
        p->m_vLinearVelocity = {0.6f, 3.0f};
        rig.Add(p);
        rig.Start();
        rig.pad.Stick("RY", float(direction));
        // Pushed for long, the orbit settles at the height limit (the rescale to the
        // distance only ever follows a clamp).
        for (int frame = 0; frame < 60; ++frame) {
            rig.Run();
            auto* orbit = static_cast<CXR_OrbitCamera*>(rig.mng.GetActiveLeafCamera());
            EXPECT_NEAR(orbit->GetOrbitVector().Length(), 5.0f, 1e-4f);
        }
        auto* orbit = static_cast<CXR_OrbitCamera*>(rig.mng.GetActiveLeafCamera());
        // At distance 5 these heights are 40 degrees up (5 * sin 40 = 3.214) and 10 degrees down
        // (5 * sin 10 = 0.868), so the limits are not symmetric.
        EXPECT_NEAR(orbit->GetOrbitVector().y, direction > 0 ? 3.214f : -0.868f, 1e-3f);
        EXPECT_EQ(rig.Context().frameFlags & 2, 2);
    }
}

TEST(CameraOrbit, OffsetsLiftInWorldAxesAndAimInTheVehiclesAxes)
{
    CameraRig rig;
    auto* p = MemNew<CXR_OrbitCamera::SXR_Params>();
    p->m_vCameraOffset = {0, 2, 0};
    p->m_vAtOffset = {0, 0, 1};
    rig.Add(p);
    rig.Start();
    rig.car.Place(1.5707964f, {0, 0, 0});
    rig.Run();
    // The quarter turn puts "5 behind" at x = -5, while the lift of 2 stays on world y.
    ExpectVec(rig.Context().position, {-5, 2, 0});
    // One ahead of the car is now world x; the record's offset replaces the default aim, so no
    // height of 0.5 is left.
    ExpectVec(rig.Context().interest, {1, 0, 0});
}

TEST(CameraOrbit, LookFlagOnlyForAnActionThatExists)
{
    struct Case {
        const char* positive;
        int flag;
    } cases[] = {{"NoSuchAction", 0}, {"TurnRight", 2}};
    for (const Case& k : cases) {
        CameraRig rig;
        auto* p = MemNew<CXR_OrbitCamera::SXR_Params>();
        // The empty negative name does not keep the flag from being set; one action that exists is
        // enough.
        p->m_HorizController = Controller(k.positive, "");
        rig.Add(p);
        rig.Start();
        rig.Run();
        EXPECT_EQ(rig.Context().frameFlags & 2, k.flag) << k.positive;
    }
}

TEST(CameraOrbit, WithoutATargetTheFrameStandsOnWorldUp)
{
    CameraRig rig;
    rig.Add(MemNew<CXR_OrbitCamera::SXR_Params>());
    rig.Start();
    // Tilted on purpose: if the car's ground were still used without a target, up would come out
    // as this normal.
    rig.car.groundNormal = {0.6f, 0.8f, 0.0f};
    rig.withTarget = false;
    rig.Run();
    ExpectVec(rig.Context().up, {0, 1, 0});
}

TEST(CameraOrbit, HorizontalAxisCirclesTheCar)
{
    for (bool screenSpace : {true, false}) {
        CameraRig rig;
        auto* p = MemNew<CXR_OrbitCamera::SXR_Params>();
        p->m_HorizController = Controller("TurnRight", "TurnLeft");
        p->m_bScreenSpaceRotation = screenSpace;
        rig.Add(p);
        rig.Start();
        // A frame with the stick at rest starts the orbit, so the next one shows exactly one frame
        // of turning.
        rig.Run();
        rig.pad.Stick("RX", 1.0f);
        rig.Run();
        CameraContext& c = rig.Context();
        // A plain sidestep of h, about 0.06, would leave a length of 5.00035, which this tolerance
        // rejects. Bringing it back to 5 takes only some 4e-6 off x, within the tolerance below.
        EXPECT_NEAR(c.position.Length(), 5.0f, 1e-4f);
        // 0.6 a second at 127/128 deflection for 0.1 s, along the car's right; on screen
        // the right is up x view, shorter than 1 as the view looks up at (0, 0.5, 0).
        const float h = 0.6f * 127.0f / 128.0f * 0.1f;
        EXPECT_NEAR(c.position.x, screenSpace ? h * 5.0f / std::sqrt(25.25f) : h, 1e-5f) << screenSpace;
        EXPECT_NEAR(c.position.y, 0.0f, 1e-4f);
    }
}

TEST(CameraOrbit, StartsFromTheCurrentEyeOrKeepsTheOrbitForAZeroStart)
{
    {
        CameraRig rig;
        auto* p = MemNew<CXR_OrbitCamera::SXR_Params>();
        p->m_bConservaativeLocalPos = true;
        rig.Add(p);
        rig.Start();
        rig.car.Place(0.0f, {0, 0, 10});
        rig.Context().position = {0, 0, 20}; // ahead of the car
        rig.Run();
        // The eye keeps its side of the car but not its distance: 10 ahead becomes 5 ahead, so z
        // is 10 + 5.
        ExpectVec(rig.Context().position, {0, 0, 15});
    }
    {
        CameraRig rig;
        auto* p = MemNew<CXR_OrbitCamera::SXR_Params>();
        // A zero vector has no direction to orbit from, so it cannot serve as a start.
        p->m_DefaultLocalPos = {0, 0, 0};
        rig.Add(p);
        rig.Start();
        rig.Run();
        ExpectVec(rig.Context().position, {0, 0, -5}, 1e-4f, "the orbit it had");
    }
}
