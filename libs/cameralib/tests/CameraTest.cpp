/*
 * Checks single cameras and the context they write to: how a record becomes a camera with
 * behaviours, which calls reach those behaviours, and what a camera copies from its record into
 * the frame. The behaviour tests read the shared log, whose order is part of what they check. The
 * context tests call its methods directly, and BeginFrame there marks the step from one frame's
 * claims to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "CameraTestKinds.h"

using namespace camtest;
using Strings = std::vector<std::string>;

// Creating the camera also edits its record: the entry without a behaviour is removed and freed,
// so that record and camera keep matching indices, A at 0 and B at 1.
TEST(Camera, InitialiseDropsAndFreesRecordsNoFactoryKnows)
{
    InstallFactories f;
    PlaceParams* p = Place("cam", {0, 0, -1});
    LogParams* a = LogRecord("A");
    LogParams* b = LogRecord("B");
    p->AddBehaviour(a);
    p->AddBehaviour(MemNew<UnknownBehaviourParams>());
    p->AddBehaviour(b);
    UnknownBehaviourParams::destroyed = 0;
    CXR_Camera* cam = CXR_CameraFactory::GetCurrent()->Create(p);
    ASSERT_NE(cam, nullptr);
    ASSERT_EQ(cam->GetBehaviourCount(), 2u);
    EXPECT_EQ(static_cast<LogBehaviour*>(cam->GetBehaviour(0))->Tag(), "A");
    EXPECT_EQ(static_cast<LogBehaviour*>(cam->GetBehaviour(1))->Tag(), "B");
    ASSERT_EQ(p->m_oBehaviours.Count(), 2u);
    EXPECT_EQ(p->m_oBehaviours[0], a);
    EXPECT_EQ(p->m_oBehaviours[1], b);
    EXPECT_EQ(UnknownBehaviourParams::destroyed, 1);
    EXPECT_EQ(Log(), (Strings{"postinit A", "postinit B"}));
    // The camera goes before its record, since its behaviours read their tags through pointers
    // into the record.
    CXR_CameraFactory::GetCurrent()->Destroy(cam);
    MemDeleteObject(p);
}

// Attaching and binding reach disabled behaviours too, so that one can be switched on later
// without a new set-up; activation, applying and deactivation check the enabled state at the time
// of the call.
TEST(Camera, DisabledBehavioursAreAttachedAndBoundButNeverRun)
{
    InstallFactories f;
    PlaceParams* p = Place("cam", {0, 0, -1});
    p->AddBehaviour(LogRecord("on"));
    p->AddBehaviour(LogRecord("off", false));
    CXR_Camera* cam = CXR_CameraFactory::GetCurrent()->Create(p);
    CXR_CameraMng mng;
    VirtualCameraLibrary lib;
    // Creation has already logged the postinit lines, which are not part of the expected list.
    Log().clear();
    cam->AttachBehaviours(&mng);
    cam->BindVirtualCameras(lib);
    cam->Activate(mng.GetContext());
    cam->ApplyBehaviours(mng.GetContext());
    // Switched off while active: no deactivation for this activation.
    cam->GetBehaviour(0)->SetEnabled(false);
    cam->Deactivate(mng.GetContext());
    EXPECT_EQ(Log(), (Strings{"attach on", "attach off", "bind on", "bind off", "activate on", "apply on"}));
    CXR_CameraFactory::GetCurrent()->Destroy(cam);
    MemDeleteObject(p);
}

// Compares pointers against the list as it grows: a was there before the call, and the second b
// repeats one added by the same call, so four inputs add a single entry.
TEST(Camera, AddMissingBehavioursSkipsRepeatsAndNulls)
{
    CXR_Camera::SXR_Params p;
    LogParams* a = LogRecord("A");
    LogParams* b = LogRecord("B");
    p.AddBehaviour(a);
    CXR_Behaviour::SXR_Params* list[] = {a, nullptr, b, b};
    p.AddMissingBehaviours(list, 4);
    ASSERT_EQ(p.m_oBehaviours.Count(), 2u);
    EXPECT_EQ(p.m_oBehaviours[1], b);
    CXR_Behaviour::SXR_Params* none[] = {nullptr, a};
    p.AddMissingBehaviours(none, 2);
    EXPECT_EQ(p.m_oBehaviours.Count(), 2u);
}

// Only the difference of the numbers is checked, because the count runs on over records made
// earlier in the process. A name of 200 characters is cut to 127, which leaves room for the
// terminator.
TEST(Camera, NamesAreNumberedAndKeepTheirTerminator)
{
    CXR_Camera::SXR_Params first, second;
    int n1 = 0, n2 = 0;
    ASSERT_EQ(std::sscanf(first.m_szCameraName, "Unnamed Camera %d", &n1), 1);
    ASSERT_EQ(std::sscanf(second.m_szCameraName, "Unnamed Camera %d", &n2), 1);
    EXPECT_EQ(n2, n1 + 1);
    std::string longName(200, 'x');
    first.SetName(longName.c_str());
    EXPECT_EQ(std::string(first.m_szCameraName), std::string(127, 'x'));
    EXPECT_TRUE(first.m_szDescription.EqualsName("CAMERA_GENERIC"));
    EXPECT_TRUE(first.m_szSmoothingCategory.IsEmpty());
    CXR_Behaviour::SXR_Params b1, b2;
    EXPECT_FALSE(b1.m_szName.IsEqual(b2.m_szName));
}

// Zero and negative values count as not set and keep the context's near plane of 1.
TEST(Camera, ClipPlanesApplyOnlyWhenSet)
{
    struct Case {
        float nearParam, expected;
    } cases[] = {{0.0f, 1.0f}, {-1.0f, 1.0f}, {0.5f, 0.5f}};
    for (const Case& k : cases) {
        CXR_Camera::SXR_Params p;
        p.m_fNearPlane = k.nearParam;
        CXR_Camera cam;
        cam.SetParams(&p);
        CameraContext c;
        c.BeginFrame();
        cam.Update(c);
        EXPECT_EQ(c.nearPlane, k.expected) << k.nearParam;
        EXPECT_EQ(c.farPlane, 1000.0f);
    }
}

// Camera a has no name of its own and takes the set's, so weather, "Chase" and suffix give
// "WetChase_x". Camera b has no such variant and falls back to plain "Hood", yet still collects
// "WetHood.Rain" as a block of its own, named by the part after the dot.
TEST(Camera, VirtualCameraBindingInheritsFromTheEnclosingSet)
{
    InstallFactories f;
    CXR_CameraSet::SXR_Params setParams;
    std::strcpy(setParams.m_szAfxVirtualCameraName, "Chase");
    setParams.AddEntry(Place("a", {0, 0, -1}));
    PlaceParams* own = Place("b", {0, 0, -1});
    std::strcpy(own->m_szAfxVirtualCameraName, "Hood");
    setParams.AddEntry(own);
    CXR_CameraSet set;
    set.SetParams(&setParams);
    set.Initialise();

    VirtualCameraLibrary lib;
    lib.SetWeather("wet");
    lib.SetNameSuffix("_x");
    VirtualCamera* chase = lib.Add("WetChase_x");
    chase->afx.m_Bloom.m_CLUT.m_fExposure = 0.25f;
    VirtualCamera* hood = lib.Add("Hood");
    lib.Add("WetHood.Rain")->afx.m_Bloom.m_CLUT.m_fExposure = 0.5f;
    set.BindVirtualCameras(lib);
    EXPECT_EQ(set.GetEntry(0)->GetBoundAfx(), &chase->afx);
    EXPECT_EQ(set.GetEntry(1)->GetBoundAfx(), &hood->afx);
    ASSERT_EQ(set.GetEntry(1)->GetOwnAfxBlocks().Count(), 1u);
    EXPECT_TRUE(set.GetEntry(1)->GetOwnAfxBlocks()[0]->m_id.EqualsName("Rain"));

    // A leaf copies its block into the frame; the set's own binding is never copied.
    CameraContext c;
    set.GetEntry(0)->Update(c);
    EXPECT_EQ(c.afx.m_Bloom.m_CLUT.m_fExposure, 0.25f);
    c.afx.m_Bloom.m_CLUT.m_fExposure = 0.0f;
    // The qualified call runs the base update on the set alone, so no child can write the
    // exposure.
    set.CXR_Camera::Update(c);
    EXPECT_EQ(c.afx.m_Bloom.m_CLUT.m_fExposure, 0.0f);

    // No name anywhere in the chain: unbound.
    CXR_Camera loose;
    CXR_Camera::SXR_Params looseParams;
    loose.SetParams(&looseParams);
    loose.BindVirtualCameras(lib);
    EXPECT_EQ(loose.GetBoundAfx(), nullptr);
}

TEST(CameraContext, RollAndBasis)
{
    CameraContext c;
    c.position = {0, 0, 0};
    c.interest = {0, 0, 1};
    c.up = {1, 0, 0}; // along the side axis (0,1,0) x (0,0,1) = (1,0,0)
    EXPECT_EQ(c.GetRoll(), 1.5707964f);
    // The true angle is about -1.5698, but this close to the side axis the result is exactly a
    // quarter turn.
    c.up = {-1, 0.001f, 0};
    EXPECT_EQ(c.GetRoll(), -1.5707964f);
    c.SetRoll(0.3f);
    EXPECT_NEAR(c.GetRoll(), 0.3f, 1e-5f);

    c.targetState.track.direction = {0, 0, 2};
    c.targetState.track.point = {1, 2, 3};
    const ZUN::GMatrix& b = c.GetBasis();
    EXPECT_FLOAT_EQ(b.m[2][2], 1.0f);
    EXPECT_FLOAT_EQ(b.m[3][1], 2.0f);
    EXPECT_FALSE(c.basisDirty);
    ZUN::GVector3 out;
    // Mode 2 goes through the track basis, whose direction was normalised from length 2: z = 3 + 1
    // = 4. Mode 9 returns the point unchanged.
    c.TransformPoint(out, {0, 0, 1}, 2, 0);
    EXPECT_FLOAT_EQ(out.z, 4.0f);
    c.TransformPoint(out, {5, 6, 7}, 9, 0);
    EXPECT_EQ(out, (ZUN::GVector3{5, 6, 7}));
}

TEST(CameraContext, QuickWatchAndSwitchRequests)
{
    CameraContext c;
    auto* a = reinterpret_cast<CXR_Behaviour*>(0x10);
    auto* b = reinterpret_cast<CXR_Behaviour*>(0x20);
    float amountA = 0.5f, amountB = -0.8f;
    EXPECT_FALSE(c.ClaimQuickWatch(a, amountA));
    EXPECT_EQ(amountA, 0.0f);
    EXPECT_FALSE(c.ClaimQuickWatch(b, amountB));
    c.BeginFrame();
    EXPECT_EQ(c.activeQuickWatch, b);
    float again = 0.1f;
    EXPECT_TRUE(c.ClaimQuickWatch(b, again));
    EXPECT_EQ(again, 0.1f);
    c.RequestSwitch(2.0f, 4);
    c.RequestSwitch(1.0f, 7);
    EXPECT_EQ(c.switchRequest, 4);
    c.BeginFrame();
    EXPECT_EQ(c.switchRequest, -1);
}
