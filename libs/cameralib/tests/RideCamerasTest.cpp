// The cameras that ride the followed car: per-model parameters, the in-car and cockpit
// views, the rear chase camera and the chase camera with its own angles.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "CameraRig.h"
#include "XmlFilesOnDisk.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/cameras/InternalCamera.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/cameras/RearCamera.h"
#include "libs/cameralib/cameras/Tmx2001Camera.h"
#include "libs/cameralib/core/CameraMaths.h"
#include "libs/cameralib/core/FileList.h"
#include "libs/genericlib/Memory.h"

using namespace cameralib;

namespace {

using V = ZUN::GVector3;
constexpr float kRideDeg = 0.017453292f;

void ExpectAt(const V& a, const V& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

char* RideText(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(MemAlloc(n));
    std::memcpy(copy, text, n);
    return copy;
}

// A game camera made from its record, run on a manager's context by hand.
template <typename C>
struct Ride {
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    camtest::PosedTarget car;
    typename C::SXR_Params* p = MemNew<typename C::SXR_Params>();
    C* cam = nullptr;
    Ride()
    {
        camtest::Follow(c, car);
        c.gameTimeStep = c.realTimeStep = 1.0f / 60.0f;
    }
    ~Ride()
    {
        MemDeleteObject(cam);
        MemDeleteObject(p);
        c.target = nullptr;
    }
    C& Start()
    {
        MemDeleteObject(cam);
        cam = static_cast<C*>(CXR_CameraFactory::GetCurrent()->Create(p));
        c.targetState.matrix = car.matrix;
        cam->Activate(c);
        return *cam;
    }
    void Frame()
    {
        c.targetState.matrix = car.matrix;
        cam->Update(c);
    }
};

} // namespace

TEST(GameCamera, ModelEntriesModeAndNearPlane)
{
    Ride<CXR_RearCamera> r;
    auto* first = MemNew<CXR_RearCamera::SXR_Params>();
    first->m_vLocalPos = {0, 3, -4};
    first->m_fNearPlane = 5.0f;
    auto* second = MemNew<CXR_RearCamera::SXR_Params>();
    second->m_vLocalPos = {0, 9, -9};
    const ZUN::CObjectId model("TestCar");
    r.p->m_psModelParams.PushBack({model, first});
    r.p->m_psModelParams.PushBack({model, second});
    r.Start();
    EXPECT_EQ(r.cam->GetMode(), CXR_Camera::MODE_REAR_NEAR); // not set: rear near
    r.c.targetState.id = model;
    r.Frame();
    ExpectAt(r.c.position, {0, 3, -4}); // the first entry of the model
    EXPECT_FLOAT_EQ(r.c.nearPlane, 0.1f); // the clip planes are the camera's own record's
    r.c.targetState.id = ZUN::CObjectId("OtherCar");
    r.Frame();
    ExpectAt(r.c.position, {0, 2.2f, -3});

    // Entries without a record or with another kind's record are dropped at load.
    r.p->m_psModelParams.PushBack({ZUN::CObjectId("Bad"), MemNew<CXR_InternalCamera::SXR_Params>()});
    r.p->m_psModelParams.PushBack({ZUN::CObjectId("Empty"), nullptr});
    ZUN::CGrowableArray<ZUN::TString> problems;
    DropForeignModelParams(r.p, &problems);
    EXPECT_EQ(r.p->m_psModelParams.Count(), 2u);
    ASSERT_EQ(problems.Count(), 2u);
    EXPECT_NE(std::string(problems[0].c_str()).find("another camera kind"), std::string::npos);
}

TEST(InternalCamera, InTheCarLookingOutAndBack)
{
    Ride<CXR_InternalCamera> r;
    r.Start();
    r.Frame();
    ExpectAt(r.c.position, {0, 0.6f, -0.3f});
    ExpectAt(r.c.interest, {0, 0.5f, 7});
    ExpectAt(r.c.up, {0, 1, 0});
    EXPECT_NEAR(r.c.verticalFov, 60.0f * kRideDeg, 1e-5f);
    r.c.targetState.speed = 15.0f;
    r.Frame();
    EXPECT_NEAR(r.c.verticalFov / kRideDeg, 69.47f, 0.01f);
    r.c.targetState.speed = 40.0f;
    r.Frame();
    EXPECT_NEAR(r.c.verticalFov / kRideDeg, 80.0f, 1e-3f);

    r.p->m_bShowCockpit = true;
    r.c.lookBack = true;
    r.c.secondaryTargetState.driverInput = 1.0f; // ignored looking back
    r.Frame();
    ExpectAt(r.c.position, {0, 0.6f, 0.2f});
    ExpectAt(r.c.interest, {0, 0.5f, -7});
    EXPECT_FALSE(r.c.targetState.interiorVisible);
    r.c.lookBack = false;

    // The driver leaning forwards: half the front offset at -0.5 (no smoothing).
    r.p->m_fRiderErrorHalvingTime = 0.0f;
    r.Start();
    r.c.secondaryTargetState.driverInput = -0.5f;
    r.Frame();
    EXPECT_NEAR(r.c.position.z, -0.3f + 0.05f, 1e-5f);
    EXPECT_TRUE(r.c.targetState.interiorVisible);
    r.c.secondaryTargetState.driverInput = 0.0f;
}

TEST(InternalCamera, TheUpVectorKeepsAsMuchRollAsAsked)
{
    Ride<CXR_InternalCamera> r;
    r.p->m_fUpErrorHalvingTime = 0.0f;
    r.p->m_fInclinationFactor = -1.0f;
    // Rolled 0.4 rad about the forward axis: the up vector loses its sideways lean.
    const float a = 0.4f;
    r.car.matrix.SetAxes({std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0}, {0, 0, 1}, {0, 0, 0});
    r.Start();
    r.Frame();
    EXPECT_NEAR(r.c.up.x, 0.0f, 1e-5f);
    EXPECT_NEAR(r.c.up.y, 1.0f, 1e-5f);
    // On its side (the right axis straight up) the car's own up stays.
    r.car.matrix.SetAxes({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0});
    r.Frame();
    ExpectAt(r.c.up, {-1, 0, 0});
}

TEST(PhysicCockpitCamera, RigidAndHeadViewsBlendAndTheLookLeansToTravel)
{
    Ride<CXR_PhysicCockpitCamera> r;
    r.Start();
    // Identity head: the rigid and head views agree.
    r.Frame();
    ExpectAt(r.c.position, {0, 0.6f, -0.3f});
    ExpectAt(r.c.interest, {0, 1.1f, 6.7f});
    EXPECT_TRUE(r.c.targetState.interiorVisible);
    // A car without a driver model: the head 0.3 higher.
    r.c.secondaryTargetState.matrix = ZUN::GMatrix::IDENTITY;
    r.c.secondaryTargetState.matrix.m[3][1] = 0.3f;
    r.Frame();
    ExpectAt(r.c.position, {0, 0.9f, -0.3f});
    r.p->m_fMovementPercentage = 0.0f;
    r.Frame();
    ExpectAt(r.c.position, {0, 0.6f, -0.3f}); // the head ignored
    r.p->m_fMovementPercentage = 1.0f;
    r.c.secondaryTargetState.matrix = ZUN::GMatrix::IDENTITY;

    // Travelling at 5.5 m/s to the side: the look-at point half-way to the point ahead along
    // the travel.
    r.p->m_fSpeedTargetFactor = 1.0f;
    r.c.targetState.velocity = {5.5f, 0, 0};
    r.Frame();
    const V origin{0, 0.6f, -0.3f}, rigid{0, 1.1f, 6.7f};
    const float reach = V{0, 0.5f, 7}.Length();
    const V ahead = origin + V{1, 0, 0} * reach;
    ExpectAt(r.c.interest, rigid + (ahead - rigid) * 0.5f);
}

TEST(PhysicCockpitCamera, DazementAndLookBackAfterEffects)
{
    Ride<CXR_PhysicCockpitCamera> r;
    r.p->m_sDamageAfxCategory = RideText("Dazed");
    r.p->m_sLookBackAfxCategory = RideText("Mirror");
    VirtualCameraLibrary& library = r.mng.GetLibrary();
    library.Add("Dazed")->afx.m_Bloom.m_CLUT.m_fExposure = 3.0f;
    library.Add("Mirror")->afx.m_Bloom.m_CLUT.m_fContrast = 0.25f;
    r.Start();
    r.cam->SetParent(&r.mng);
    r.cam->BindVirtualCameras(library);
    EXPECT_EQ(r.cam->GetDamageAfx().m_Bloom.m_CLUT.m_fExposure, 3.0f);
    EXPECT_EQ(r.cam->GetLookBackAfx().m_Bloom.m_CLUT.m_fContrast, 0.25f);

    r.c.afx.m_Bloom.m_CLUT.m_fExposure = 1.0f;
    r.c.secondaryTargetState.driverDazement = 0.0f;
    r.Frame();
    EXPECT_EQ(r.c.afx.m_Bloom.m_CLUT.m_fExposure, 1.0f); // no dazement, no change
    r.c.secondaryTargetState.driverDazement = 1.0f;
    r.Frame();
    EXPECT_EQ(r.c.afx.m_Bloom.m_CLUT.m_fExposure, 3.0f);

    // Looking back: exactly the look-back block, the camera's own list withdrawn.
    VirtualCameraLibrary::AfxBlockList own;
    r.c.cameraAfxList = &own;
    r.c.lookBack = true;
    r.Frame();
    EXPECT_EQ(r.c.afx.m_Bloom.m_CLUT.m_fContrast, 0.25f);
    EXPECT_EQ(r.c.afx.m_Bloom.m_CLUT.m_fExposure, r.cam->GetLookBackAfx().m_Bloom.m_CLUT.m_fExposure);
    EXPECT_EQ(r.c.cameraAfxList, nullptr);
    EXPECT_FALSE(r.c.targetState.interiorVisible);
    r.c.lookBack = false;
    r.cam->SetParent(nullptr);
}

TEST(RearCamera, BehindAndAheadOfTheCarWithAWideningView)
{
    Ride<CXR_RearCamera> r;
    r.Start();
    r.Frame();
    ExpectAt(r.c.position, {0, 2.2f, -3});
    ExpectAt(r.c.interest, {0, 0.5f, 10});
    ExpectAt(r.c.up, {0, 1, 0});
    r.p->m_fMaxRadFocal = 80.0f * kRideDeg;
    struct Case {
        float speed, degrees;
    } cases[] = {{0.0f, 60.0f}, {13.888889f, 70.0f}, {27.777779f, 80.0f}, {50.0f, 80.0f}};
    for (const Case& k : cases) {
        r.c.targetState.speed = k.speed;
        r.Frame();
        EXPECT_NEAR(r.c.verticalFov / kRideDeg, k.degrees, 1e-3f) << k.speed;
    }
    r.p->m_fMaxFocalMsSpeed = 0.0f;
    r.c.targetState.speed = 0.0f;
    r.Frame();
    EXPECT_NEAR(r.c.verticalFov / kRideDeg, 80.0f, 1e-3f);
}

TEST(Tmx2001Camera, OwnAnglesChaseTheCar)
{
    EXPECT_NEAR(ChaseAngle(0.5f, 0.0f, 0.1f), 0.368579f, 1e-6f);
    EXPECT_EQ(ChaseAngle(0.05f, 0.0f, 0.3f), 0.0f);
    // From 3.1 to -3.1 the short way, through pi: past -3.1 on the numbers, nearer it.
    const float across = ChaseAngle(3.1f, -3.1f, 0.1f);
    EXPECT_LT(across, -3.1f);
    EXPECT_GT(WrapAngle(across, 3.1f), 0.0f);
    EXPECT_LT(std::fabs(WrapAngle(across, -3.1f)), std::fabs(WrapAngle(3.1f, -3.1f)));
    EXPECT_NEAR(WrapAngle(3.1f, -3.1f), 6.2f - 6.2831855f, 1e-5f);

    Ride<CXR_Tmx2001Camera> r;
    r.Start();
    r.Frame();
    EXPECT_EQ(r.cam->GetHeading(), 0.0f);
    ExpectAt(r.c.position, {0, 0.88248f, -2.69513f}, 1e-5f);
    ExpectAt(r.c.interest, {0, 0, 0});
    EXPECT_NEAR(r.c.verticalFov / kRideDeg, 60.0f, 1e-4f);
    r.c.lookBack = true;
    r.Frame();
    ExpectAt(r.c.position, {0, 1.45699f, 2.80663f}, 1e-5f);
    r.p->m_bDisableLoockingBack = true;
    r.Frame();
    ExpectAt(r.c.position, {0, 0.88248f, -2.69513f}, 1e-5f);
    r.c.lookBack = false;

    // Turned a quarter at speed 5 (both thresholds): the direction of travel counts whole,
    // chased at the heading rate; a cut snaps to it.
    r.car.Place(1.5707964f, {0, 0, 0});
    r.c.targetState.speed = 5.0f;
    r.c.targetState.velocity = {5, 0, 0};
    r.p->m_fReverseValidSpeedLimit = 1.0f;
    r.Frame();
    EXPECT_GT(r.cam->GetHeading(), 0.0f);
    EXPECT_LT(r.cam->GetHeading(), 1.5707964f);
    r.c.cut = true;
    r.Frame();
    EXPECT_NEAR(r.cam->GetHeading(), 1.5707964f, 1e-6f);
    r.c.cut = false;
}

TEST(InternalCamera, KeysNothingReadsLoadAndChangeNothing)
{
    camtest::XmlFilesOnDisk disk;
    ZUN::CGrowableArray<ZUN::TString> problems;
    CXR_Camera::SXR_Params* record =
        LoadCameraRecord((std::string(QEL_TEST_DATA) + "/files/Internal.xml").c_str(), &problems);
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(*record->GetClassId(), InternalCameraClassId());
    auto* p = static_cast<CXR_InternalCamera::SXR_Params*>(record);
    EXPECT_FLOAT_EQ(p->m_sVibration.m_fAmpMultLow, 0.2f);
    EXPECT_FLOAT_EQ(p->m_sVibration.m_fMinSpeedB, 12.0f);
    EXPECT_FLOAT_EQ(p->m_fCockpitInclinationFactor, 0.7f);
    EXPECT_NEAR(p->m_fStillRadFocal, 50.0f * kRideDeg, 1e-6f); // degrees in the file
    EXPECT_EQ(p->m_psModelParams.Count(), 0u); // a rear camera's record under an in-car camera
    ASSERT_EQ(problems.Count(), 1u);

    Ride<CXR_InternalCamera> plain, loaded;
    plain.p->m_fStillRadFocal = p->m_fStillRadFocal;
    MemDeleteObject(loaded.p);
    loaded.p = p;
    for (auto* r : {&plain, &loaded}) {
        r->car.Place(0.3f, {1, 0, 2});
        r->Start();
        r->c.targetState.speed = 12.0f;
        r->Frame();
    }
    ExpectAt(loaded.c.position, plain.c.position, 0.0f);
    EXPECT_EQ(loaded.c.verticalFov, plain.c.verticalFov);
}

TEST(PhysicCockpitCamera, TheManagersApexOptionStandsOverTheFiles)
{
    // Travelling sideways at 5.5 m/s: a camera that looks to the apex looks half-way along the
    // travel, one that does not looks straight ahead.
    const V origin{0, 0.6f, -0.3f}, rigid{0, 1.1f, 6.7f};
    const V leaned = rigid + (origin + V{1, 0, 0} * V{0, 0.5f, 7}.Length() - rigid) * 0.5f;
    struct Case {
        bool fromFile;
        CXR_GlobalSettings::TriBool option;
        bool leans;
    };
    const Case cases[] = {{true, CXR_GlobalSettings::DontCare, true},
                          {false, CXR_GlobalSettings::DontCare, false},
                          {true, CXR_GlobalSettings::False, false},
                          {false, CXR_GlobalSettings::True, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.option) * 2 + int(k.fromFile));
        Ride<CXR_PhysicCockpitCamera> r;
        r.p->m_bLookToApex = k.fromFile;
        r.p->m_fSpeedTargetFactor = 1.0f;
        CXR_GlobalSettings settings;
        settings.m_LookToApex = k.option;
        r.mng.SetGlobalSettings(settings);
        r.Start();
        r.c.targetState.velocity = {5.5f, 0, 0};
        r.Frame();
        ExpectAt(r.c.interest, k.leans ? leaned : rigid);
    }
}
