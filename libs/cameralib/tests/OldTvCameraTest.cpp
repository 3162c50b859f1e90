/*
 * Tests the trackside TV cameras, which take their frame from key frames placed by the vehicle's
 * distance to the end of the lap, and the recorded moves that can replace those key frames. Tests
 * write zone and distance into the context with InZone, call Update on a camera, a set or a whole
 * manager, and read position, interest, lens and cut from the same context. Recorded moves are
 * written to temporary files, loaded into a collection and found again by name when a camera is
 * activated. Positions are laid out along x, so one coordinate tells which key frames were mixed
 * and how far.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "libs/cameralib/cameras/OldTvCamera.h"
#include "libs/cameralib/cameras/OldTvCameraSet.h"
#include "libs/cameralib/cameras/VcrTrack.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/targets/BaseTarget.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/Hash.h"
#include "platform/render/Camera.h"
#include "cmake/TestTempFolder.h"

using namespace cameralib;
using TvParams = CXR_OldTvCamera::SXR_Params;

namespace {

// A TV camera record with key frames at these distances, eye points along x.
TvParams* MakeTv(int zone, std::initializer_list<float> distances, float spacing = 10.0f)
{
    // The frame count serves both as the next free index and as the running total, so it is raised
    // last. No bound is checked: the list has to fit the record's fixed key-frame array. Positions
    // are 0, spacing, 2 * spacing and so on, which makes the path of two key frames exactly
    // spacing long.
    auto* p = MemNew<TvParams>();
    p->m_iId = zone;
    for (float d : distances) {
        TvParams::SXR_KeyFrame& k = p->m_aoKeyFrames[p->m_uiFramesCount];
        k.m_fSplinePos = d;
        k.m_vPosition = {spacing * float(p->m_uiFramesCount), 5.0f, 0.0f};
        k.m_fRadFocal = 1.0f;
        ++p->m_uiFramesCount;
    }
    return p;
}

// Keeps a record and its camera together for tests that use no manager, and deletes the record at
// the end. A test may go on editing params after construction, and the camera sees the change.
// Records handed to a set or manager are not wrapped in this.
struct TvCamera {
    TvParams* params;
    CXR_OldTvCamera camera;
    explicit TvCamera(TvParams* p) : params(p) { camera.SetParams(p); }
    ~TvCamera() { MemDeleteObject(params); }
};

// Sets the track state a TV camera reads. Distance counts down towards the end of the lap, so key
// frames are met in falling order and the start line is where it goes from 0 back to length.
void InZone(CameraContext& c, int zone, float distance, float length = 1000.0f)
{
    c.targetState.track.zone = zone;
    c.targetState.track.distanceToEnd = distance;
    c.targetState.track.trackLength = length;
}

} // namespace

TEST(OldTvCamera, KeyFramesInterpolateByTheVehiclesDistance)
{
    struct Case {
        std::initializer_list<float> keys;
        float d;
        int segment;
        float t;
        float splinePos;
    };
    // At 250, between keys 300 and 200, t is 50 / 100. In the row across the line, the key at 20
    // is raised by the track length to 1020, so t is (1020 - 990) / (1020 - 980) = 0.75.
    const Case cases[] = {
        {{300, 200, 100}, 250.0f, 0, 0.5f, 250.0f},
        // Across the start line: segment from 20 to 980, a = 990, k1' = 1020.
        {{50, 20, 980}, 990.0f, 1, 0.75f, 990.0f},
        {{300, 200, 100}, 150.0f, 1, 0.5f, 150.0f},
    };
    for (const Case& c : cases) {
        TvCamera tv(MakeTv(0, c.keys));
        CXR_OldTvCamera::KeyFrame out;
        // A marker value. Between two key frames the spline point is not written and must keep it,
        // while past the last one the whole key frame is copied, spline point included.
        out.m_fSplinePoint = {7, 7, 7};
        float t = -1.0f;
        EXPECT_EQ(tv.camera.InterpolateKeyFrames(out, c.d, 1000.0f, true, &t), c.segment) << c.d;
        EXPECT_FLOAT_EQ(t, c.t) << c.d;
        EXPECT_FLOAT_EQ(out.m_fSplinePos, c.splinePos) << c.d;
        EXPECT_FLOAT_EQ(out.m_vPosition.x, 10.0f * (float(c.segment) + c.t)) << c.d;
        EXPECT_EQ(out.m_fSplinePoint, (ZUN::GVector3{7, 7, 7}));
    }
    // Past the last key frame: that key frame exactly.
    TvCamera tv(MakeTv(0, {300, 200, 100}));
    tv.params->m_aoKeyFrames[2].m_fSplinePoint = {1, 2, 3};
    CXR_OldTvCamera::KeyFrame out;
    EXPECT_EQ(tv.camera.InterpolateKeyFrames(out, 50.0f, 1000.0f, true), 2);
    EXPECT_EQ(out.m_vPosition, tv.params->m_aoKeyFrames[2].m_vPosition);
    EXPECT_EQ(out.m_fSplinePoint, (ZUN::GVector3{1, 2, 3}));
    // Progress runs from the first key to the last: (300 - 250) / 200 = 0.25. At 50 the raw value
    // is 250 / 200 = 1.25, which is held at 1 when the last argument is true.
    EXPECT_FLOAT_EQ(tv.camera.GetProgress(250.0f, 1000.0f, true), 0.25f);
    EXPECT_FLOAT_EQ(tv.camera.GetProgress(50.0f, 1000.0f, true), 1.0f);
    EXPECT_FLOAT_EQ(tv.camera.GetProgress(50.0f, 1000.0f, false), 1.25f);
    EXPECT_FLOAT_EQ(tv.camera.GetPathLength(), 20.0f);

    TvCamera empty(MakeTv(0, {}));
    // With no key frames there is no segment, and -1 says so; a caller has to check for it before
    // using the output.
    EXPECT_EQ(empty.camera.InterpolateKeyFrames(out, 50.0f, 1000.0f, true), -1);
}

TEST(OldTvCamera, WritesTheFrameOnlyInItsZone)
{
    TvCamera tv(MakeTv(3, {300, 200, 100}));
    // Both ends of the segment get the same roll, so the mixed value is 90 degrees whatever t is.
    tv.params->m_aoKeyFrames[0].m_fRoll = 90.0f;
    tv.params->m_aoKeyFrames[1].m_fRoll = 90.0f;
    CameraContext c;
    c.targetState.matrix.m[3][0] = 100.0f;
    tv.camera.Activate(c);
    InZone(c, 2, 250.0f);
    tv.camera.Update(c);
    // The vehicle is in zone 2 and the camera belongs to zone 3, so the context must still hold
    // its initial position.
    EXPECT_EQ(c.position, (ZUN::GVector3{-1, 0, -1}));

    InZone(c, 3, 250.0f);
    tv.camera.Update(c);
    // Halfway between the keys at x = 0 and x = 10, at the fixed height of 5.
    EXPECT_EQ(c.position, (ZUN::GVector3{5, 5, 0}));
    // It looks 0.6 above and 1.5 ahead of the vehicle.
    EXPECT_EQ(c.interest, (ZUN::GVector3{100.0f, 0.6f, 1.5f}));
    EXPECT_FLOAT_EQ(c.verticalFov, 1.0f);
    // The near plane is 32.5 divided by the field of view in degrees. One radian is about 57.3
    // degrees, which gives 0.567.
    EXPECT_NEAR(c.nearPlane, 32.5f / 57.29578f, 1e-4f);
    // Rolled a quarter turn: up lies across the view.
    EXPECT_NEAR(std::fabs(c.up.y), 0.0f, 1e-5f);
}

TEST(OldTvCamera, ZoomPushesTheNearPlaneOut)
{
    struct Case {
        float fov;
        float nearPlane;
    };
    // At 0.5 radians, about 28.6 degrees, the quotient is 1.134. At 1.2 radians it would be 0.473,
    // below the lower limit of 0.5, so the limit applies.
    const Case cases[] = {{0.5f, 32.5f / (0.5f * 57.2957763671875f)}, {1.2f, 0.5f}};
    for (const Case& k : cases) {
        TvCamera tv(MakeTv(0, {300, 200}));
        // Equal values at both ends keep the field of view free of interpolation, so the near
        // plane depends on k.fov alone.
        tv.params->m_aoKeyFrames[0].m_fRadFocal = k.fov;
        tv.params->m_aoKeyFrames[1].m_fRadFocal = k.fov;
        CameraContext c;
        InZone(c, 0, 250.0f);
        tv.camera.Update(c);
        EXPECT_NEAR(c.nearPlane, k.nearPlane, 1e-5f) << k.fov;
        EXPECT_FLOAT_EQ(c.verticalFov, k.fov);
    }
    EXPECT_NEAR(cases[0].nearPlane, 1.134f, 1e-3f);
}

TEST(OldTvCamera, ShortPathClearsTheVehicleMotionBlurEveryFrame)
{
    struct Case {
        float spacing;
        bool cleared;
    };
    // With two key frames the spacing is the path length, so these rows put the limit for a short
    // path somewhere between 29 and 31.
    for (const Case& k : {Case{29.0f, true}, Case{31.0f, false}}) {
        TvCamera tv(MakeTv(0, {300, 200}, k.spacing));
        CameraContext c;
        tv.camera.Activate(c);
        EXPECT_EQ(tv.camera.IsShortPath(), k.cleared);
        InZone(c, 0, 250.0f);
        for (int frame = 0; frame < 2; ++frame) {
            // The flag is raised again before each Update: clearing it once at activation would
            // pass the first frame and fail the second.
            c.afx.m_MotionBlur.m_bTargetModeSpeed = true;
            tv.camera.Update(c);
            EXPECT_EQ(c.afx.m_MotionBlur.m_bTargetModeSpeed, !k.cleared) << k.spacing;
        }
    }
}

TEST(OldTvCamera, FixedDirectionIgnoresTheVehicle)
{
    TvCamera tv(MakeTv(0, {300, 200}));
    tv.params->m_bIgnoreTarget = true;
    CameraContext c;
    InZone(c, 0, 250.0f);
    tv.camera.Update(c);
    EXPECT_TRUE(c.suppressReplayZoom);
    // With no rotation stored, the look-at point lies one unit ahead of the eye along world z,
    // wherever the vehicle is.
    EXPECT_NEAR(c.interest.x - c.position.x, 0.0f, 1e-6f);
    EXPECT_NEAR(c.interest.z - c.position.z, 1.0f, 1e-6f);

    // The yaw turns about the side axis: the stored components are exchanged.
    tv.params->m_vRotation = {1.5707964f, 0.0f, 0.0f};
    tv.camera.Update(c);
    EXPECT_NEAR(c.interest.y - c.position.y, -1.0f, 1e-5f);
    EXPECT_NEAR(c.interest.z - c.position.z, 0.0f, 1e-5f);
}

TEST(OldTvCameraSet, FollowsTheZonesAndRestsOffThem)
{
    auto* params = MemNew<CXR_OldTvCameraSet::SXR_Params>();
    EXPECT_TRUE(params->m_szDescription.EqualsName("CAMERA_TV"));
    EXPECT_EQ(*params->GetClassId(), ZUN::Hash64("TvCameraSet"));
    params->AddEntry(MakeTv(0, {300, 200}));
    params->AddEntry(MakeTv(1, {200, 100}));
    params->AddEntry(MakeTv(2, {100, 0}));
    // A camera with zone -1 is put in on purpose. The vehicle reports -1 when it is off the zones,
    // and a plain comparison of numbers would then switch to this camera.
    params->AddEntry(MakeTv(-1, {50, 0}));
    CXR_CameraMng::SXR_Params root;
    root.AddEntry(params);
    CXR_CameraMng mng;
    // The records must be complete before SetParams, and the live cameras are there to be read
    // once Initialise has run.
    mng.SetParams(&root);
    mng.Initialise();
    ASSERT_EQ(mng.GetEntryCount(), 1u);
    auto* set = static_cast<CXR_OldTvCameraSet*>(mng.GetEntry(0));
    EXPECT_EQ(set->GetMode(), int(CXR_Camera::MODE_TV));
    ASSERT_EQ(set->GetEntryCount(), 4u);
    EXPECT_EQ(set->GetEntry(1)->GetMode(), int(CXR_Camera::MODE_TV));
    EXPECT_TRUE(IsOldTvCamera(set->GetEntry(1)));
    EXPECT_FALSE(IsOldTvCamera(set));
    EXPECT_FALSE(IsOldTvCamera(nullptr));

    CameraContext& c = mng.GetContext();
    InZone(c, 0, 250.0f);
    set->Update(c);
    EXPECT_EQ(set->GetCurrentIndex(), 0);
    // The zone jumps from 0 to 2, so the set has to search for the zone and cannot just step to
    // the next entry. At 50 of 100 the new camera is at x = 5 in the same Update that switched to
    // it.
    InZone(c, 2, 50.0f);
    set->Update(c);
    EXPECT_EQ(set->GetCurrentIndex(), 2);
    EXPECT_EQ(c.position, (ZUN::GVector3{5, 5, 0}));

    // Off the zones: no switch and no update at all.
    c.position = {-9, -9, -9};
    InZone(c, -1, 150.0f);
    set->Update(c);
    EXPECT_EQ(set->GetCurrentIndex(), 2);
    EXPECT_EQ(c.position, (ZUN::GVector3{-9, -9, -9}));
    InZone(c, 1, 150.0f);
    set->Update(c);
    EXPECT_EQ(set->GetCurrentIndex(), 1);
    // Manual: the set keeps its camera.
    set->SetManual(true);
    // Zone 0 has a camera that would be taken in automatic mode, so an index that stays at 1
    // proves the manual flag is obeyed.
    InZone(c, 0, 250.0f);
    set->Update(c);
    EXPECT_EQ(set->GetCurrentIndex(), 1);
}

TEST(OldTvCamera, ManagerClearsTheVehicleBlurOfAFixedDirectionView)
{
    struct Case {
        bool ignoreTarget;
        const char* track;
        bool kept;
    };
    // The blur flag is dropped only for a fixed direction without a recorded move. The name alone
    // counts: no track called "Pan.vcr" is loaded here.
    const Case cases[] = {{true, "", false}, {true, "Pan.vcr", true}, {false, "", true}};
    for (const Case& k : cases) {
        CXR_CameraMng::SXR_Params params;
        // A spacing of 100 keeps the path well above the short-path limit, which would otherwise
        // clear the same flag and hide the rule being tested.
        TvParams* tv = MakeTv(0, {300, 200}, 100.0f);
        tv->m_bIgnoreTarget = k.ignoreTarget;
        tv->m_szVcrTrackName = k.track;
        params.AddEntry(tv);
        CXR_CameraMng mng;
        mng.SetParams(&params);
        mng.Initialise();
        ZUN::CCamera engine;
        RenderLib::Base3dWorld* world = MemNew<RenderLib::Base3dWorld>();
        // The test takes its own reference to the world, so it stays alive through UpdateFrame
        // until the matching Release.
        ZUN::ObjectRef::AddRef(world);
        mng.GetContext().afx.m_MotionBlur.m_bTargetModeSpeed = true;
        // The whole frame has to run, since this clearing is the manager's work and not done by
        // the camera's own Update.
        mng.UpdateFrame(CameraFrameInput(&engine, world, 0.02f));
        EXPECT_EQ(mng.GetContext().afx.m_MotionBlur.m_bTargetModeSpeed, k.kept) << k.ignoreTarget << k.track;
        ZUN::ObjectRef::Release(world);
    }
}

namespace {

// A track file: count, length, speed multiplier, then 64-byte key frames.
std::string WriteTrack(const char* name, int32_t count, float length, float speed,
                       const std::vector<VcrLocalKeyFrame>& frames, size_t cut = 0)
{
    // The count is written as given, not taken from the vector, and cut removes bytes from the
    // end, so a test can produce a file whose header and contents disagree. A frame is 4 bytes,
    // three vectors of 4 + 12, then three floats: 4 + 48 + 12 = 64.
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    auto putF = [&put](float f) { put(&f, 4); };
    auto putI = [&put](int32_t i) { put(&i, 4); };
    putI(count);
    putF(length);
    putF(speed);
    for (const VcrLocalKeyFrame& k : frames) {
        putI(1);
        for (const ZUN::GVector3* v : {&k.LocalPos, &k.LocalInterest, &k.Up}) {
            putI(1);
            putF(v->x);
            putF(v->y);
            putF(v->z);
        }
        putF(k.RadFocal);
        putF(k.NearPlane);
        putF(k.FarPlane);
    }
    if (cut) bytes.resize(bytes.size() - cut);
    const std::string path = QelTest::TempFolder() + name;
    // Binary mode matters: a text mode that translates line ends would change the byte count and
    // shift the offsets.
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
}

VcrLocalKeyFrame VcrFrame(float x, float fov)
{
    // The x value marks the frame, so a played position shows which frames were mixed. The look-at
    // point is 5 ahead along z, and the near and far planes keep their defaults.
    VcrLocalKeyFrame k;
    k.LocalPos = {x, 1.0f, 0.0f};
    k.LocalInterest = {x, 0.0f, 5.0f};
    k.Up = {0, 1, 0};
    k.RadFocal = fov;
    return k;
}

// Makes absolute temporary paths readable through the file system while it is in scope. It has to
// be created before the first load, and its destructor clears the root again for the tests that
// follow.
struct TempRoot {
    TempRoot()
    {
        ZUN::SetInstallRoot("/");
        ZUN::IFileSystem::MountDefaultFileSystem();
    }
    ~TempRoot() { ZUN::SetInstallRoot(nullptr); }
};

} // namespace

TEST(VcrTrack, FileLoadsAndPlaysEvenlyOverItsLength)
{
    TempRoot root;
    const std::string path =
        WriteTrack("four.vcr", 4, 2.0f, 1.0f, {VcrFrame(0, 0.5f), VcrFrame(10, 0.0f), VcrFrame(20, 0.7f), VcrFrame(30, 0.9f)});
    VcrTrackCollection tracks;
    BaseVcrTrack* track = GetOrLoadVcrTrack(tracks, path.c_str());
    ASSERT_NE(track, nullptr);
    // A second request for the same path must give back the same object without adding an entry.
    // Lookups go by an id made from that path.
    EXPECT_EQ(GetOrLoadVcrTrack(tracks, path.c_str()), track);
    EXPECT_EQ(tracks.Count(), 1u);
    EXPECT_EQ(FindVcrTrack(tracks, ZUN::CObjectId(path.c_str())), track);
    EXPECT_FLOAT_EQ(track->GetLength(), 2.0f);
    EXPECT_EQ(static_cast<VcrLocalTrack*>(track)->GetKeyFrameCount(), 4u);

    struct Case {
        float time;
        bool inside;
        float x;
        float fov;
    };
    // A field of view of 0 in a key frame keeps the camera's own.
    const Case cases[] = {{0.25f, true, 5.0f, 0.25f}, {1.0f, true, 20.0f, 0.7f}, {2.0f, false, 30.0f, 0.9f}};
    for (const Case& k : cases) {
        CameraContext c;
        // Track positions are relative to the vehicle, so its z of 100 is added to the eye's 0 and
        // to the look-at point's 5.
        c.targetState.upAlignedMatrix.m[3][2] = 100.0f;
        c.verticalFov = 0.3f;
        EXPECT_EQ(track->Play(k.time, c), k.inside) << k.time;
        EXPECT_FLOAT_EQ(c.position.x, k.x) << k.time;
        EXPECT_FLOAT_EQ(c.position.z, 100.0f);
        EXPECT_FLOAT_EQ(c.interest.z, 105.0f);
        EXPECT_FLOAT_EQ(c.verticalFov, k.fov) << k.time;
    }
    // Twice the speed reaches the end at half the length.
    track->SetSpeedMultiplier(2.0f);
    CameraContext c;
    EXPECT_FALSE(track->Play(1.0f, c));
    EXPECT_FLOAT_EQ(c.position.x, 30.0f);
    // The tracks outlive the loading calls and are deleted by hand at the end of the test.
    for (auto* o : tracks) MemDeleteObject(o);
}

TEST(VcrTrack, DamagedOrMissingFilesAreRefusedWithTheirReason)
{
    TempRoot root;
    VcrTrackCollection tracks;
    struct Case {
        const char* name;
        int32_t count;
        size_t frames;
        size_t cut;
        const char* said; // empty: loads, with `count` key frames
    };
    const float nan = std::nanf("");
    // The expected sizes are a 12-byte header plus 64 per frame: 3 frames take 12 + 192 = 204 and
    // 2 take 140. The largest count needs over 137 billion bytes, more than 32 bits can hold, so
    // the size must be computed in a wider type before it is compared.
    const Case cases[] = {
        {"none.vcr", 0, 2, 0, ""}, // a count of 0: empty whatever follows
        {"two.vcr", 2, 3, 0, ""},  // bytes after the last frame are not the track's
        {"short.vcr", 3, 2, 0, "truncated: 3 key frames take 204 bytes, the file has 140"},
        {"partial.vcr", 2, 2, 16, "truncated: 2 key frames take 140 bytes, the file has 124"},
        {"huge.vcr", 0x7FFFFFFF, 1, 0, "truncated: 2147483647 key frames take 137438953420 bytes"},
        {"negative.vcr", -5, 1, 0, "key-frame count -5 (offset 0)"},
        {"header.vcr", 0, 0, 4, "truncated: 8 bytes, the header alone takes 12"},
        {"nan.vcr", 2, 2, 0, "a key-frame value is not a number (offset 84)"},
    };
    for (const Case& k : cases) {
        std::vector<VcrLocalKeyFrame> frames(k.frames, VcrFrame(3.0f, 0.5f));
        // The bad value is in the second frame: 12 for the header, 64 for the first frame and two
        // 4-byte integers put it at offset 84.
        if (std::string(k.name) == "nan.vcr") frames[1].LocalPos.x = nan;
        const std::string path = WriteTrack(k.name, k.count, 1.0f, 1.0f, frames, k.cut);
        std::string error;
        auto* track = static_cast<VcrLocalTrack*>(GetOrLoadVcrTrack(tracks, path.c_str(), &error));
        if (!*k.said) {
            ASSERT_NE(track, nullptr) << k.name << ": " << error;
            EXPECT_EQ(track->GetKeyFrameCount(), size_t(k.count)) << k.name;
            continue;
        }
        EXPECT_EQ(track, nullptr) << k.name;
        // A search from the back that may start only at position 0 is a starts-with test: the
        // message has to open with the file's path.
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(k.said), std::string::npos) << error;
    }
    EXPECT_EQ(tracks.Count(), 2u) << "a refused file adds nothing to the collection";
    const std::string missing = QelTest::TempFolder() + "nothing.vcr";
    std::string error;
    EXPECT_EQ(GetOrLoadVcrTrack(tracks, missing.c_str(), &error), nullptr);
    EXPECT_EQ(error, missing + ": cannot be read");
    EXPECT_EQ(tracks.Count(), 2u);

    // A refused load leaves a track as it was.
    VcrLocalTrack kept;
    // The length of 4 and speed of 2 differ from those in the two refused files, so a loader that
    // stored the header before checking the rest would be noticed below.
    kept.Load(WriteTrack("kept.vcr", 1, 4.0f, 2.0f, {VcrFrame(7.0f, 0.5f)}).c_str());
    EXPECT_FALSE(kept.Load(WriteTrack("cut.vcr", 2, 1.0f, 1.0f, {VcrFrame(1, 0), VcrFrame(2, 0)}, 1).c_str()));
    EXPECT_FALSE(kept.Load(WriteTrack("badlength.vcr", 0, nan, 1.0f, {}).c_str(), &error));
    EXPECT_NE(error.find("the length is not a number (offset 4)"), std::string::npos) << error;
    ASSERT_EQ(kept.GetKeyFrameCount(), 1u);
    EXPECT_EQ(kept.GetKeyFrame(0).LocalPos.x, 7.0f);
    EXPECT_EQ(kept.GetLength(), 4.0f);
    EXPECT_EQ(kept.GetSpeedMultiplier(), 2.0f);
    for (auto* o : tracks) MemDeleteObject(o);
}

TEST(VcrTrack, RecordedMovePlaysBackOnAnotherCar)
{
    VcrLocalTrack track;
    CameraContext c;
    c.targetState.upAlignedMatrix.m[3][0] = 50.0f;
    for (int i = 0; i < 3; ++i) {
        c.position = {50.0f + float(i), 2.0f, 0.0f};
        c.interest = {50.0f, 0.0f, 10.0f};
        c.verticalFov = 0.8f;
        track.Record(0.5f * float(i), c);
    }
    // Records were made at 0, 0.5 and 1, and the length is the time of the last one.
    EXPECT_FLOAT_EQ(track.GetLength(), 1.0f);
    CameraContext other;
    other.targetState.upAlignedMatrix.m[3][0] = -20.0f;
    EXPECT_TRUE(track.Play(0.5f, other));
    // Playback spreads the three frames evenly over the length, so time 0.5 is frame 1.5 and the
    // offset is 1.5, although the frame recorded at 0.5 had an offset of 1. The first car's x of
    // 50 was taken off while recording, and the new car's -20 is added here.
    EXPECT_FLOAT_EQ(other.position.x, -20.0f + 1.5f);
    EXPECT_FLOAT_EQ(other.interest.z, 10.0f);
    EXPECT_FLOAT_EQ(other.verticalFov, 0.8f);
}

TEST(OldTvCamera, RecordedMoveStretchesOverTheZoneAndAFailureCuts)
{
    TempRoot root;
    const std::string path = WriteTrack("pan.vcr", 2, 1.0f, 1.0f, {VcrFrame(0, 0.5f), VcrFrame(10, 0.5f)});
    TvCamera tv(MakeTv(0, {300, 100}));
    tv.params->m_szVcrTrackName = path;
    CameraContext c;
    // The track has to be in the context's collection before Activate, which looks it up by the
    // name in the record.
    GetOrLoadVcrTrack(c.ownedObjects, path.c_str());
    tv.camera.Activate(c);
    EXPECT_EQ(tv.camera.GetPlayer().GetState(), int(VcrTrackPlayer::kPlaying));
    InZone(c, 0, 250.0f);
    // The step is chosen so that time and place disagree: 0.1 of the track would give x = 2, while
    // the progress (300 - 250) / 200 = 0.25 gives x = 5. The player's clock still advances by the
    // step.
    c.gameTimeStep = 0.1f;
    tv.camera.Update(c);
    // A quarter of the way through the zone: a quarter of the track.
    EXPECT_FLOAT_EQ(c.position.x, 5.0f);
    EXPECT_FALSE(c.cut);
    EXPECT_FLOAT_EQ(tv.camera.GetPlayer().GetTime(), 0.1f);

    // A track name no loaded track has (its file refused, say) plays nothing, not another
    // camera's move: the first step stops the player and cuts, with moves loaded or none.
    TvCamera stray(MakeTv(0, {300, 100}));
    stray.params->m_szVcrTrackName = "missing.vcr";
    stray.camera.Activate(c);
    EXPECT_EQ(stray.camera.GetPlayer().GetTrack(), nullptr);
    // The flag is lowered first, so that the cut checked below comes from this Update.
    c.cut = false;
    stray.camera.Update(c);
    EXPECT_TRUE(c.cut);
    EXPECT_EQ(stray.camera.GetPlayer().GetState(), int(VcrTrackPlayer::kStopped));

    TvCamera lost(MakeTv(0, {300, 100}));
    lost.params->m_szVcrTrackName = "missing.vcr";
    // A context with no tracks at all, the second way for the lookup to fail.
    CameraContext bare;
    lost.camera.Activate(bare);
    InZone(bare, 0, 250.0f);
    // A leftover offset from the view before. The cut must drop it, or it would be applied to a
    // picture it does not belong to.
    bare.previousCollisionOffset = {1, 1, 1};
    lost.camera.Update(bare);
    EXPECT_TRUE(bare.cut);
    EXPECT_EQ(bare.previousCollisionOffset, (ZUN::GVector3{0, 0, 0}));
    EXPECT_EQ(lost.camera.GetPlayer().GetState(), int(VcrTrackPlayer::kStopped));
}

namespace {

struct SlopeTarget : CXR_BaseTarget {
    // Ground sloping at 45 degrees. The normal is deliberately not of unit length, so the code
    // that uses it has to normalise it.
    ZUN::GVector3& GetGroundNormal(ZUN::GVector3& out) const override { return out = {0.0f, 2.0f, 2.0f}; }
};

} // namespace

TEST(VcrTrack, FrameOfTheVehicleStandsOnTheGroundUnderIt)
{
    CameraContext c;
    SlopeTarget slope;
    c.target = &slope;
    c.targetState.matrix.m[3][0] = 5.0f;
    ZUN::GMatrix frame;
    // Not valid: the frame last built stays.
    GetUpAlignedMatrix(c, frame);
    // On this slope the entry would be about 0.707; a value of 1 shows that the ground was not
    // used while the state is not valid.
    EXPECT_EQ(frame.m[1][1], 1.0f);
    c.targetState.valid = 1;
    GetUpAlignedMatrix(c, frame);
    const float h = std::sqrt(0.5f);
    // The rows are side, up, ahead and place. Up is the normal scaled to unit length, ahead is
    // square to it and so runs along the slope, and the place comes from the vehicle's own matrix.
    const float expected[4][3] = {{1, 0, 0}, {0, h, h}, {0, -h, h}, {5, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(frame.m[r][k], expected[r][k], 1e-6f) << r << k;
}
