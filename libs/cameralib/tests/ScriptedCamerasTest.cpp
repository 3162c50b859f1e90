// Recorded, scripted and listed cameras: recorded moves played by cameras and behaviours,
// playlists of authored scene paths, reference sets, key-framed curves, the camera switch,
// modifier and external set, and the global camera settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "CameraRig.h"
#include "XmlFilesOnDisk.h"
#include "cmake/TestTempFolder.h"
#include "libs/cameralib/behaviours/BehavAnimOffset.h"
#include "libs/cameralib/behaviours/BehavAnimPosition.h"
#include "libs/cameralib/behaviours/BehavAnimZoom.h"
#include "libs/cameralib/behaviours/BehavCameraModifier.h"
#include "libs/cameralib/behaviours/BehavCameraSwitch.h"
#include "libs/cameralib/behaviours/BehavVcrPlayer.h"
#include "libs/cameralib/behaviours/ExternalSetBehav.h"
#include "libs/cameralib/cameras/CameraReferenceSet.h"
#include "libs/cameralib/cameras/FileBinaryStream.h"
#include "libs/cameralib/cameras/PhysicCockpitCamera.h"
#include "libs/cameralib/cameras/PlaylistCamera.h"
#include "libs/cameralib/cameras/PlaylistSet.h"
#include "libs/cameralib/cameras/SplineAttachedCamera.h"
#include "libs/cameralib/cameras/StillCamera.h"
#include "libs/cameralib/cameras/TimedCameraSet.h"
#include "libs/cameralib/cameras/VcrPlayerCamera.h"
#include "libs/cameralib/cameras/VcrTrack.h"
#include "libs/cameralib/core/GlobalSettings.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"
#include "platform/render/Animator.h"
#include "platform/render/World.h"

using namespace cameralib;

namespace {

using V = ZUN::GVector3;

// A recorded move of `keys` key frames over `length` seconds; key i looks from x = i.
void WriteMove(const std::string& path, int keys, float length)
{
    // The bytes are put together by hand, lowest byte first, so the file does not depend on the
    // byte order of the machine or on the padding of a struct: a key count of 10 is stored as 0A
    // 00 00 00.
    std::vector<uint8_t> bytes;
    auto put32 = [&](uint32_t v) {
        for (int b = 0; b < 4; ++b) bytes.push_back(uint8_t(v >> (8 * b)));
    };
    // Goes through memcpy to write the bit pattern of the float; a cast to uint32_t would round
    // 0.5 to 0.
    auto putF = [&](float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        put32(v);
    };
    put32(uint32_t(keys));
    putF(length);
    putF(1.0f);
    // The key's index is the x of its first two vectors, so the eye and the point 10 ahead of it
    // move sideways together, and a test can read the key on show straight from position.x.
    for (int i = 0; i < keys; ++i) {
        put32(1);
        put32(1);
        putF(float(i)), putF(1.0f), putF(0.0f);
        put32(1);
        putF(float(i)), putF(1.0f), putF(10.0f);
        put32(1);
        putF(0.0f), putF(1.0f), putF(0.0f);
        putF(1.0f), putF(0.5f), putF(500.0f);
    }
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before a camera opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Points the track folder at a temporary one for the length of a test. The folder is static state
// of FileBinaryStream, shared by the whole process, so the destructor resets it and later tests do
// not look here. The tests declare it before their rig, so it is destroyed after the rig.
struct MovesOnDisk : camtest::XmlFilesOnDisk {
    std::string folder = QelTest::TempFolder() + "Moves";
    MovesOnDisk()
    {
        // No error if an earlier test has already made the folder.
        std::filesystem::create_directories(folder);
        FileBinaryStream::SetTrackFolder(folder.c_str());
    }
    ~MovesOnDisk() { FileBinaryStream::SetTrackFolder(nullptr); }
};

} // namespace

// The set changes camera when the current one has been shown for its move's length: 10 frames of
// 0.5 s make up the 5 s of the move.
TEST(RecordedMoves, PlayerCamerasTakeTurnsForTheirMovesLengthAndShareTheirFile)
{
    MovesOnDisk disk;
    WriteMove(disk.folder + "/Move.vcr", 10, 5.0f);
    camtest::CameraRig rig;
    auto* set = MemNew<CXR_TimedCameraSet::SXR_Params>();
    // With both random options off the cameras come in the order they are added, which the index
    // checks below rely on.
    set->m_bStartWithRandomCamera = set->m_bRadomizeSequence = false;
    for (const char* name : {"Move.vcr", "Missing.vcr", "Move.vcr"}) {
        auto* cam = MemNew<CXR_VcrPlayerCamera::SXR_Params>();
        cam->szTrackName = name;
        set->AddEntry(cam);
    }
    rig.Add(set);
    rig.Start();
    // Two of the three cameras name the same file and the third names one that does not exist, so
    // a single track is left in the context.
    EXPECT_EQ(rig.Context().ownedObjects.Count(), 1u); // one track for both cameras
    auto* timed = static_cast<CXR_TimedCameraSet*>(rig.mng.GetEntry(0));
    std::vector<int> shown;
    for (int frame = 0; frame < 12; ++frame) {
        rig.Run(0.5f);
        // Read after the run, so it is the camera that gave this frame's view. The first run still
        // shows the move at 0 s, which is why frame 3 expects 3 x 0.5 = 1.5 s, key 3.
        shown.push_back(timed->GetCurrentIndex());
        // Key frame i at i x 5 / 10 seconds: x = i.
        if (frame < 10) EXPECT_NEAR(rig.Context().position.x, float(frame), 1e-4f) << frame;
    }
    // Ten frames of the move, then the missing file (no length) gives way at its first check.
    EXPECT_EQ(shown[9], 0);
    // The camera without a track still gets one frame before the set moves on.
    EXPECT_EQ(shown[10], 1);
    EXPECT_EQ(shown[11], 2);
    EXPECT_EQ(static_cast<CXR_VcrPlayerCamera*>(timed->GetEntry(1))->GetDuration(), 0.0f);
}

// The move's own 5 seconds do not count here. The behaviour takes its place in the move from the
// camera's progress, elapsed time over timed duration.
TEST(RecordedMoves, ABehaviourStretchesItsMoveOverItsCamerasShowing)
{
    MovesOnDisk disk;
    WriteMove(disk.folder + "/Move.vcr", 10, 5.0f);
    camtest::CameraRig rig;
    auto* cam = MemNew<CXR_SplineAttachedCamera::SXR_Params>();
    auto* player = MemNew<CXR_BehavVcrPlayer::SXR_Params>();
    player->szTrackName = "Move.vcr";
    cam->AddBehaviour(player);
    rig.Add(cam);
    rig.Start();
    auto* attached = static_cast<CXR_SplineAttachedCamera*>(rig.mng.GetEntry(0));
    // Both values are set by hand after Start, as no timed set is there to give the camera a
    // duration: 10 / 20 = 0.5, and 0.5 x 10 keys is key 5.
    attached->SetTimedDuration(20.0f);
    attached->SetElapsed(10.0f); // progress 0.5
    rig.Run(0.1f);
    EXPECT_NEAR(rig.Context().position.x, 5.0f, 1e-4f); // half the move: key 5 of 10
}

namespace {

// A scene with a node the animator moves along z from 2 s to 6 s of its clip, and a still
// node; the poser places the moved node at its clip time.
struct Scene {
    // The nodes, the clip and the animator are made with new and handed to the managers of this
    // world in the constructor; Scene itself deletes none of them. Their ids are hashed from the
    // names that the playlists in the tests use, so a name changed here has to change there too.
    ZUN::CWorld world;
    ZUN::CObject3d* moved = new ZUN::CObject3d;
    ZUN::CObject3d* still = new ZUN::CObject3d;
    ZUN::CAnimation* clip = new ZUN::CAnimation(10.0f);
    ZUN::CAnimator* animator = new ZUN::CAnimator;
    Scene()
    {
        moved->SetId(ZUN::Hash64("CamNodeA"));
        still->SetId(ZUN::Hash64("CamStill"));
        world.GetObjectManager().Add(moved);
        world.GetObjectManager().Add(still);
        clip->SetId(ZUN::CObjectId("Showroom").Get64());
        // The track is for target 0, which is the moved node because it is the only target added
        // to the animator. Its span of 2 to 6 s becomes the start and end time of a playlist entry
        // riding that node.
        clip->AddTrack(0, 2.0f, 6.0f);
        animator->SetId(ZUN::CObjectId("ShowroomAnimator").Get64());
        animator->AddTarget(moved);
        animator->AddAnimation(clip);
        animator->SetPoser(
            [](ZUN::CAnimator& a, float time, void*) {
                // The translation is in row 3 of the matrix, so z equals the clip time: at 3 s the
                // node is at z = 3, and a test can read the time from the camera's position.
                ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
                m.m[3][2] = time;
                a.GetTarget(0)->SetLocalMatrix(m);
            },
            nullptr);
        world.GetAnimationManager().Add(clip);
        world.GetAnimatorManager().Add(animator);
    }
};

// The file is closed when this returns, and a second call with the same name replaces its text.
// Callers pass c_str() of the returned string directly to Load, which works because the temporary
// lives until the end of that full expression.
std::string WriteText(const std::string& name, const char* text)
{
    const std::string path = QelTest::TempFolder() + name;
    std::ofstream(path) << text;
    return path;
}

} // namespace

// Load tells a file without playlists from one it cannot use: the first gives an empty set that
// still has its default entry, while a wrong root element or a missing file gives null.
TEST(Playlists, FilesReadInAnyCaseWithDefaultsAndSkips)
{
    camtest::XmlFilesOnDisk disk;
    auto* empty = CXR_PlaylistSet::Load(WriteText("Empty.xml", "<Playlists Default=\"Hero\"/>").c_str(), "menu");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->psCameras.Count(), 0u);
    EXPECT_EQ(empty->defaultEntryName, "Hero");
    MemDeleteObject(empty);
    EXPECT_EQ(CXR_PlaylistSet::Load(WriteText("Wrong.xml", "<Cameras/>").c_str(), "menu"), nullptr);
    EXPECT_EQ(CXR_PlaylistSet::Load((QelTest::TempFolder() + "None.xml").c_str(), "menu"), nullptr);

    ZUN::CGrowableArray<ZUN::TString> problems;
    // The text mixes the case of its element names on purpose, and holds one track and one
    // playlist that must be refused, a plain camera record and an unknown element.
    auto* set = CXR_PlaylistSet::Load(
        WriteText("Show.xml", "<PLAYLISTS>\n"
                              " <PLAYLIST Name=\"Hero\" NullName=\"\" Shuffle=\"TRUE\" SpeedFactor=\"2\" "
                              "AnimatorName=\"ShowroomAnimator\" AnimationName=\"Showroom\" AfxCategory=\"Menu\">\n"
                              "  <track NullName=\"CamNodeA\" StartDegFocal=\"40\" EndDegFocal=\"80\" NearPlane=\"0.2\"/>\n"
                              "  <Track StartDegFocal=\"10\"/>\n"
                              "  <Track NullName=\"CamStill\"/>\n"
                              " </PLAYLIST>\n"
                              " <Playlist NullName=\"x\"/>\n"
                              " <Camera m_uiClassId=\"StillCamera\" m_szCameraName=\"Fixed\"/>\n"
                              " <Other/>\n"
                              "</PLAYLISTS>")
            .c_str(),
        "menu", &problems);
    ASSERT_NE(set, nullptr);
    // The playlist and the plain camera. The nameless playlist is dropped and reported, while the
    // unknown element is passed over without a problem, as the count of two at the end shows.
    ASSERT_EQ(set->psCameras.Count(), 2u);
    auto* hero = static_cast<CXR_PlaylistCamera::SXR_Params*>(set->psCameras[0]);
    // The cast above is unchecked, so the class id is asserted before the fields of the playlist
    // record are read.
    ASSERT_EQ(*hero->GetClassId(), PlaylistCameraClassId());
    EXPECT_STREQ(hero->m_szCameraName, "Hero");
    EXPECT_TRUE(hero->shuffle);
    EXPECT_EQ(hero->tag, "menu");
    EXPECT_STREQ(hero->m_szAfxVirtualCameraName, "Menu");
    // A speed factor given on the playlist itself goes into its default track.
    EXPECT_EQ(hero->defaultTrack.speedFactor, 2.0f);
    ASSERT_EQ(hero->tracks.Count(), 2u); // the track without "NullName" skipped
    EXPECT_STREQ(hero->tracks[0].nodeName, "CamNodeA");
    // An attribute on a track goes into that track's own record.
    EXPECT_EQ(hero->tracks[0].nearPlane, 0.2f);
    EXPECT_STREQ(set->psCameras[1]->m_szCameraName, "Fixed");
    EXPECT_EQ(problems.Count(), 2u); // the bad track and the nameless playlist
    MemDeleteObject(set);
}

// Follows one camera through its entries: which tracks become entries, how clip time drives focal
// and position, and when the next entry takes over.
TEST(Playlists, ACameraRidesItsNodesAndWrapsWithACut)
{
    camtest::XmlFilesOnDisk disk;
    Scene scene;
    auto* set = CXR_PlaylistSet::Load(
        WriteText("Ride.xml", "<Playlists Default=\"Hero\">"
                              " <Playlist Name=\"Hero\" NullName=\"\" AnimatorName=\"ShowroomAnimator\" AnimationName=\"Showroom\">"
                              "  <Track NullName=\"CamNodeA\" StartDegFocal=\"40\" EndDegFocal=\"80\"/>"
                              "  <Track NullName=\"Nowhere\"/>"
                              "  <Track NullName=\"CamStill\"/>"
                              " </Playlist>"
                              "</Playlists>")
            .c_str(),
        "menu");
    ASSERT_NE(set, nullptr);
    camtest::CameraRig rig;
    rig.Add(set);
    rig.Start();
    auto* playlists = static_cast<CXR_PlaylistSet*>(rig.mng.GetEntry(0));
    // Has to follow Start, which makes the cameras from their records. Only here are the node,
    // animator and clip names looked up in the world and the entries built.
    playlists->AttachPlaylistCameras(scene.world);
    auto* hero = static_cast<CXR_PlaylistCamera*>(playlists->GetEntry(0));
    ASSERT_EQ(hero->GetEntryCount(), 2u); // "Nowhere" has no node
    // Start and end come from the clip's track for the node. The still node has no track in the
    // clip, hence the infinite end below.
    EXPECT_EQ(hero->GetEntry(0).startTime, 2.0f);
    EXPECT_EQ(hero->GetEntry(1).endTime, std::numeric_limits<float>::infinity());
    // Entries close up when a track is dropped, so entry 1 comes from track 2. The entry keeps the
    // track's index so that it reads the settings of the right track.
    EXPECT_EQ(hero->GetEntry(1).track, 2u); // its own track's settings
    rig.Run(0.0f); // becoming current moved it on to the next entry
    EXPECT_EQ(hero->GetCurrentEntry(), 1u);
    // Goes back to the moving node, whose time starts at 2 s. The run of 1 s brings it to 3 s: (3
    // - 2) / (6 - 2) = 0.25, and 40 + 0.25 x 40 = 50 degrees. The factor 0.017453292 is pi / 180,
    // as the context holds the angle in radians.
    hero->SelectEntry(0);
    rig.Run(1.0f);
    // One second into the stretch from 2 to 6: a quarter, the focal a quarter of the way.
    EXPECT_NEAR(rig.Context().verticalFov / 0.017453292f, 50.0f, 1e-3f);
    EXPECT_NEAR(rig.Context().position.z, 3.0f, 1e-5f);
    // Three more seconds take the clip from 3 s to exactly 6 s, so reaching the end is enough to
    // leave the entry.
    for (int i = 0; i < 3; ++i) rig.Run(1.0f);
    EXPECT_EQ(hero->GetCurrentEntry(), 1u); // past 6: the still node, with a cut
    // This track gives no focal of its own, and the view is then 60 degrees.
    EXPECT_NEAR(rig.Context().verticalFov / 0.017453292f, 60.0f, 1e-3f);
    for (int i = 0; i < 100; ++i) rig.Run(1.0f);
    EXPECT_EQ(hero->GetCurrentEntry(), 1u); // a still node never ends by time
    // An activation shows the next entry: after the last, the first.
    hero->Activate(rig.Context());
    EXPECT_EQ(hero->GetCurrentEntry(), 0u);
    // Two stretches on one node: the end of the last wraps to the first, with a cut.
    CXR_PlaylistCamera::SXR_Params loopRecord;
    loopRecord.animatorName = "ShowroomAnimator";
    loopRecord.animationName = "Showroom";
    loopRecord.tracks.Resize(2);
    std::strcpy(loopRecord.tracks[0].nodeName, "CamNodeA");
    std::strcpy(loopRecord.tracks[1].nodeName, "CamNodeA");
    // Declared after the record it is given, so it is destroyed first and the record outlives it.
    CXR_PlaylistCamera loop;
    loop.SetParams(&loopRecord);
    loop.AttachToWorld(scene.world);
    ASSERT_EQ(loop.GetEntryCount(), 2u);
    // Starts the last entry at 2 s; the step of 4.5 s takes it to 6.5 s, past the end at 6.
    loop.SelectEntry(1);
    CameraContext& c = rig.Context();
    // The camera is updated directly and not by the rig, so its time step is set by hand. The cut
    // flag is cleared first so that a true can only come from this update.
    c.realTimeStep = 4.5f;
    c.cut = false;
    loop.Update(c);
    EXPECT_EQ(loop.GetCurrentEntry(), 0u);
    EXPECT_TRUE(c.cut);
    c.cut = false;
    // No camera has this name. The only camera has index 0, and the request reads 1, so an unknown
    // name does not fall back to the default entry.
    playlists->SelectCameraByName("NOBODY");
    EXPECT_EQ(playlists->GetRequestedIndex(), 1);
    // Names are matched without regard to case: the camera is called Hero.
    playlists->SelectCameraByName("hero");
    EXPECT_EQ(playlists->GetRequestedIndex(), 0);
}

// A reference set has no camera records of its own. It names cameras by path, the set's name and
// the camera's name parted by a backslash, and gets its entries when the rig starts.
TEST(ReferenceSet, EntriesBuiltFromTheCamerasItNames)
{
    camtest::CameraRig rig;
    auto* pool = MemNew<CXR_CameraSet::SXR_Params>();
    pool->SetName("Pool");
    for (const char* name : {"A", "B", "C"}) {
        auto* cam = MemNew<CXR_StillCamera::SXR_Params>();
        cam->SetName(name);
        pool->AddEntry(cam);
    }
    auto* refs = MemNew<CXR_CameraReferenceSet::SXR_Params>();
    refs->SetName("Refs");
    for (const char* path : {"Pool\\A", "Pool\\Nobody", "Pool\\C"}) {
        CXR_CameraReferenceSet::SXR_Reference r;
        // Counts the terminating zero, so the copy below is a complete string: 7 bytes for the six
        // characters of the first path.
        const size_t n = std::strlen(path) + 1;
        r.szCameraPath = static_cast<char*>(MemAlloc(n));
        std::memcpy(r.szCameraPath, path, n);
        refs->m_apsReferences.PushBack(r);
    }
    auto* none = MemNew<CXR_CameraReferenceSet::SXR_Params>();
    // The order of adding gives the indices used below: 0 for the pool, 1 for the references, 2
    // for the set without any.
    rig.Add(pool);
    rig.Add(refs);
    rig.Add(none);
    rig.Start();
    auto* set = static_cast<CXR_CameraReferenceSet*>(rig.mng.GetEntry(1));
    // The path that leads to no camera is left out without a gap, so the third reference becomes
    // entry 1.
    ASSERT_EQ(set->GetEntryCount(), 2u);
    EXPECT_STREQ(set->GetEntry(0)->GetParams()->m_szCameraName, "A");
    EXPECT_STREQ(set->GetEntry(1)->GetParams()->m_szCameraName, "C");
    EXPECT_EQ(static_cast<CXR_CameraReferenceSet*>(rig.mng.GetEntry(2))->GetEntryCount(), 0u);
    // A still camera is no TV camera: the replay zoom is told to stand aside.
    CameraContext& c = rig.Context();
    // Cleared first, so that the true below is the work of Update.
    c.suppressReplayZoom = false;
    set->Update(c);
    EXPECT_TRUE(c.suppressReplayZoom);
}

// The curve is first solved for its parameter s at time t and then evaluated at s, so tangent
// lengths bend the timing and tangents bend the value. A curve starts out with two keys, which is
// why the cases below resize or clear it.
TEST(KeyFramedCurves, HermiteInValueAndTime)
{
    KeyFramedFunction_GReal one;
    one.m_KeyFrames.Resize(1);
    one.m_KeyFrames[0].m_Value = 3.0f;
    // With one key there is no segment to interpolate, so times before, inside and after the unit
    // range give the same value.
    for (float t : {-1.0f, 0.5f, 2.0f}) EXPECT_EQ(one.Evaluate(t), 3.0f);
    KeyFramedFunction_GReal none;
    none.m_KeyFrames.Clear();
    // A curve without keys gives 0 and must not read a key.
    EXPECT_EQ(none.Evaluate(0.5f), 0.0f);

    KeyFramedFunction_GReal two;
    two.m_KeyFrames[1].m_Value = 1.0f;
    EXPECT_NEAR(two.Evaluate(0.5f), 0.5f, 1e-5f); // s = 0.5 with flat tangents
    // Only the sign is checked, because with the default tangent lengths s need not equal t here.
    const float quarter = two.Evaluate(0.25f);
    EXPECT_GT(quarter, 0.0f);
    // Tangent lengths equal to the spacing: the curve parameter is linear in t.
    two.m_KeyFrames[0].m_RightTangentLength = two.m_KeyFrames[1].m_LeftTangentLength = 1.0f;
    two.m_KeyFrames[0].m_TangentKind = two.m_KeyFrames[1].m_TangentKind = eTangentFree;
    // Slopes of 1 on a rise from 0 to 1 make the Hermite curve equal to s. At s = 0.25 the value
    // part is 0.15625 and the tangent parts are 0.140625 and -0.046875, which add up to 0.25.
    two.m_KeyFrames[0].m_RightTangent = two.m_KeyFrames[1].m_LeftTangent = 1.0f;
    EXPECT_NEAR(two.Evaluate(0.25f), 0.25f, 1e-5f); // straight line: s = t
    two.RecomputeTangents();
    EXPECT_EQ(two.m_KeyFrames[0].m_RightTangent, 1.0f); // free keys keep their tangents

    KeyFramedFunction_GVector3 three;
    three.m_KeyFrames.Resize(3);
    const float ts[] = {0.0f, 0.5f, 1.0f};
    // The two segments have different slopes, 2 / 0.5 = 4 and 4 / 0.5 = 8, so a one-sided tangent
    // at the middle key could not pass for the centred one.
    const float xs[] = {0.0f, 2.0f, 6.0f};
    for (int i = 0; i < 3; ++i) {
        three.m_KeyFrames[i].m_fUnitParameter = ts[i];
        three.m_KeyFrames[i].m_Value = {xs[i], 0, 0};
        three.m_KeyFrames[i].m_fTension = 0.0f;
    }
    EXPECT_NEAR(three.ComputeTangent(1).x, 6.0f, 1e-5f); // centred: (6 - 0) / 1
    // The first key has no neighbour before it, so its tangent is the slope of its only segment:
    // (2 - 0) / 0.5.
    EXPECT_NEAR(three.ComputeTangent(0).x, 4.0f, 1e-5f);
    three.m_KeyFrames[1].m_fTension = 1.0f;
    EXPECT_EQ(three.ComputeTangent(1).x, 0.0f); // full tension: flat
    three.m_KeyFrames[1].m_TangentKind = eTangentSmooth;
    // The smooth kind adds the differences to both neighbours, 2 - 0 and 6 - 2. The tension of 1
    // is still set and no longer flattens the tangent.
    EXPECT_NEAR(three.ComputeTangent(1).x, 2.0f + 4.0f, 1e-5f);
}

// Both behaviours read their curves at the camera's progress, so setting the elapsed time by hand
// picks the point on the curve.
TEST(KeyFramedBehaviours, PositionOffsetAndZoomFollowTheProgress)
{
    camtest::CameraRig rig;
    auto* cam = MemNew<CXR_SplineAttachedCamera::SXR_Params>();
    auto* position = MemNew<CXR_BehavAnimPosition::SXR_Params>();
    position->m_pPositionFunction = MemNew<KeyFramedFunction_GVector3>();
    // The two keys lie evenly about z = 0, so half way gives 0 whatever the easing between them.
    position->m_pPositionFunction->m_KeyFrames[0].m_Value = {0, 2, -10};
    position->m_pPositionFunction->m_KeyFrames[1].m_Value = {0, 2, 10};
    auto* zoom = MemNew<CXR_BehavAnimZoom::SXR_Params>();
    zoom->m_pZoomFunction = MemNew<KeyFramedFunction_GReal>();
    zoom->m_pZoomFunction->m_KeyFrames[0].m_Value = 1.0f;
    zoom->m_pZoomFunction->m_KeyFrames[1].m_Value = 0.0f; // below zero in the end: left alone
    cam->AddBehaviour(position);
    cam->AddBehaviour(zoom);
    rig.Add(cam);
    // The car stands off the origin at x = 5. A position taken in the car's frame would show up as
    // x = 5 where 0 is expected.
    rig.car.Place(0.0f, {5, 0, 0});
    rig.Start();
    auto* attached = static_cast<CXR_SplineAttachedCamera*>(rig.mng.GetEntry(0));
    attached->SetTimedDuration(4.0f);
    attached->SetElapsed(2.0f);
    rig.Run(0.1f);
    const CameraContext& c = rig.Context();
    EXPECT_NEAR(c.position.z, 0.0f, 1e-4f); // world space: half way
    EXPECT_NEAR(c.position.x, 0.0f, 1e-6f);
    // The default interest (no function) stays the camera's; the part frame is its space.
    auto* behaviour = static_cast<CXR_BehavAnimPosition*>(attached->GetBehaviour(0));
    EXPECT_EQ(behaviour->GetInterestSpace(), eTargetRider);
    EXPECT_EQ(behaviour->GetPositionSpace(), eTargetWorld);
    // The curve's value is used as the vertical view angle itself: half way from 1 to 0 is 0.5.
    EXPECT_NEAR(c.verticalFov, 0.5f, 1e-4f);
    // Progress 1, where the zoom curve has come down to 0.
    attached->SetElapsed(4.0f);
    rig.Run(0.1f);
    EXPECT_NEAR(c.verticalFov, 0.5f, 1e-4f); // a zoom of 0 keeps the last view

    // The offset moves eye and look-at point in the camera's own frame.
    CXR_BehavAnimOffset::SXR_Params offsetRecord;
    offsetRecord.m_pOffsetFunction = MemNew<KeyFramedFunction_GVector3>();
    // Equal keys make the offset the same at any track parameter, so the 0.3 set below does not
    // affect the result.
    offsetRecord.m_pOffsetFunction->m_KeyFrames[0].m_Value = {1, 0, 0};
    offsetRecord.m_pOffsetFunction->m_KeyFrames[1].m_Value = {1, 0, 0};
    CXR_BehavAnimOffset offset;
    offset.Init(&offsetRecord);
    CameraContext& context = rig.Context();
    context.position = {0, 0, 0};
    // Looking along z with y up puts the camera's side axis on world x, so an offset of 1 to the
    // side adds 1 to both x values and leaves the view direction as it was.
    context.interest = {0, 0, 5};
    context.up = {0, 1, 0};
    context.trackParameter = 0.3f;
    offset.Apply(context);
    EXPECT_NEAR(context.position.x, 1.0f, 1e-6f);
    EXPECT_NEAR(context.interest.x, 1.0f, 1e-6f);
}

// The behaviour is driven by hand, one Apply for each state of the pad. It only places requests,
// an index in the set and a pending target in the context, and these are what the checks read.
TEST(CameraSwitch, ButtonsStepCarsAndCamerasAndTheCarComesBack)
{
    struct Field : CXR_CameraMng {
        camtest::PosedTarget cars[3];
        int current = 0;
        CXR_BaseTarget* GetCurrentTarget() override { return &cars[current]; }
        CXR_BaseTarget* GetTarget(int mode) override
        {
            // Each call moves the current car on. Going back is written as two steps forward in a
            // ring of three, which keeps the index from becoming negative: from car 0, (0 + 2) % 3
            // = 2.
            current = (current + (mode == 1 ? 1 : 2)) % 3;
            return &cars[current];
        }
    } field;
    camtest::PlayerPad pad;
    CameraContext& c = field.GetContext();
    c.inputManager = &pad.input;
    CXR_CameraSet::SXR_Params setRecord;
    for (int i = 0; i < 3; ++i) setRecord.AddEntry(MemNew<CXR_StillCamera::SXR_Params>());
    auto* switchRecord = MemNew<CXR_BehavCameraSwitch::SXR_Params>();
    // Fills in one input's action map and command. The strings are copied with their terminating
    // zeros into memory from MemAlloc; 4 bytes hold the map's three letters and the zero. The
    // commands have to be the ones that the test later pins on the pad.
    auto bind = [](CXR_ToogleInput::SXR_Params& p, const char* command) {
        p.m_szActionMap = static_cast<char*>(MemAlloc(4));
        std::memcpy(p.m_szActionMap, "Cam", 4);
        const size_t n = std::strlen(command) + 1;
        p.m_szCommandName = static_cast<char*>(MemAlloc(n));
        std::memcpy(p.m_szCommandName, command, n);
    };
    bind(switchRecord->m_sNextTargetConfig, "MoveUp");
    bind(switchRecord->m_sPrevTargetConfig, "MoveDown");
    bind(switchRecord->m_sNextCameraConfig, "TurnRight");
    bind(switchRecord->m_sPrevCameraConfig, "TurnLeft");
    setRecord.AddBehaviour(switchRecord);
    CXR_CameraMng::SXR_Params root;
    // The root only borrows this record, which lives on the stack; it is taken out again at the
    // end of the test.
    root.AddEntry(&setRecord);
    field.SetParams(&root);
    field.Initialise();
    field.AttachBehaviours(&field);
    // Set before the set is activated, because activation is when the switch saves the car it will
    // later return to.
    c.target = &field.cars[0];
    auto* set = static_cast<CXR_CameraSet*>(field.GetEntry(0));
    set->SwitchTo(0);
    set->Activate(c);
    auto* behaviour = static_cast<CXR_BehavCameraSwitch*>(set->GetBehaviour(0));
    EXPECT_EQ(behaviour->GetSavedTarget(), &field.cars[0]);

    // A press and its release, with one Apply for each. The behaviour has to see the release so
    // that the next press of the same command counts as a new step, as with the two presses of
    // MoveUp below.
    auto press = [&](const char* command) {
        pad.Pin(command, 128);
        behaviour->Apply(c);
        pad.Pin(command, 0);
        behaviour->Apply(c);
    };
    press("TurnLeft"); // previous camera from the first: the last
    EXPECT_EQ(set->GetRequestedIndex(), 2);
    pad.Pin("TurnLeft", 128);
    pad.Pin("TurnRight", 128);
    // Brings the request back to a known index, so that a step in either direction would show.
    set->RequestIndex(0);
    behaviour->Apply(c); // both at once: nothing
    EXPECT_EQ(set->GetRequestedIndex(), 0);
    pad.Pin("TurnLeft", 0);
    pad.Pin("TurnRight", 0);
    // Lets the behaviour see both buttons released before the next presses.
    behaviour->Apply(c);
    press("MoveUp");
    press("MoveUp");
    // Two steps from car 0 reach car 2. The new car is put in pendingTarget and not written to the
    // target.
    EXPECT_EQ(c.pendingTarget, &field.cars[2]);
    EXPECT_EQ(behaviour->GetSavedTarget(), &field.cars[0]); // the switch's own restart keeps it
    // Leaving the camera asks for the saved car again, whichever car the buttons had reached.
    behaviour->OnDeactivate(c);
    EXPECT_EQ(c.pendingTarget, &field.cars[0]);
    // Takes the stack record out before root is destroyed, so that root has nothing left to free.
    root.psCameras.Clear();
    // The cars are members of Field and are destroyed before its CXR_CameraMng base, so the target
    // is cleared while they still exist.
    c.target = nullptr;
}

// The weight comes from the variable named in the dependency and scales both the position delta
// and the focal delta, which is given in degrees.
TEST(CameraModifier, MovesByTheWeightOfItsVariables)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    camtest::PosedTarget car;
    // A speed of 1 gives a weight of 1, so the deltas arrive in full.
    car.speed = 1.0f;
    camtest::Follow(c, car);
    CXR_BehavCameraModifier::SXR_Params p;
    p.m_vPositionDelta = {0, 1, 0};
    p.m_fFocalDelta = 10.0f;
    CXR_BehavCameraModifier modifier;
    modifier.Init(&p);
    modifier.OnActivate(c);
    c.position = {0, 0, 0};
    c.verticalFov = 1.0f;
    modifier.Apply(c); // no variable named: weight 0
    EXPECT_EQ(c.position.y, 0.0f);
    EXPECT_EQ(c.verticalFov, 1.0f);
    // The modifier was given the address of p, so it sees this change; the second OnActivate lets
    // it take up the new name.
    p.m_sDependency.m_sInputName = "Speed";
    modifier.OnActivate(c);
    modifier.Apply(c);
    EXPECT_NEAR(c.position.y, 1.0f, 1e-6f);
    // The angle in the context is in radians: 10 degrees add about 0.1745 to the 1.0 set above.
    EXPECT_NEAR(c.verticalFov, 1.0f + 10.0f * 0.017453292f, 1e-6f);
    c.target = nullptr;
    // The delta is added to the position already in the context, so another effective Apply would
    // have given y = 2.
    modifier.Apply(c); // no car: nothing
    EXPECT_NEAR(c.position.y, 1.0f, 1e-6f);
}

// Without sources the behaviour leaves the view alone and remembers it. Once sources are set, it
// blends from that view to theirs over two seconds of real time.
TEST(ExternalSet, TakesOutsideValuesAndBlendsToThem)
{
    CXR_CameraMng mng;
    CameraContext& c = mng.GetContext();
    CXR_ExternalSetBehav::SXR_Params p;
    CXR_ExternalSetBehav external;
    external.Init(&p);
    c.position = {0, 0, 0};
    c.interest = {0, 0, 1};
    c.up = {0, 1, 0};
    c.verticalFov = 60.0f * 0.017453292f;
    c.realTimeStep = 1.0f;
    external.Apply(c); // idle: the view is kept for the blend
    // These are passed to SetSources by address and stay in scope until the last Apply.
    const V eye{10, 0, 0}, look{10, 0, 1};
    const float fov = 0.0f;
    external.SetSources(&eye, &look, &fov);
    // Half of the blend is left, and its cube is taken off the full weight: 1 - 0.5 x 0.5 x 0.5 =
    // 0.875, so x is 0.875 x 10 = 8.75.
    external.Apply(c); // one second of two: b = 0.5, weight 0.875
    EXPECT_NEAR(c.position.x, 8.75f, 1e-4f);
    EXPECT_NEAR(c.verticalFov / 0.017453292f, 60.0f, 1e-3f); // a source of 0 keeps the camera's
    // The second step completes the blend; the third shows that the weight stays at 1 and the eye
    // does not overshoot.
    external.Apply(c);
    external.Apply(c);
    EXPECT_NEAR(c.position.x, 10.0f, 1e-5f);
}

// The option has three states: the default leaves the records as they are, the other two overwrite
// the flag in cockpit records at any depth of nested sets.
TEST(GlobalSettings, TheApexOptionReachesEveryCockpitCamera)
{
    CXR_CameraSet::SXR_Params outer;
    auto* inner = MemNew<CXR_CameraSet::SXR_Params>();
    auto* deep = MemNew<CXR_PhysicCockpitCamera::SXR_Params>();
    auto* other = MemNew<CXR_StillCamera::SXR_Params>();
    // The cockpit record sits two sets deep, so ApplyTo has to descend through inner to find it.
    // The still camera next to inner has to be passed over.
    inner->AddEntry(deep);
    outer.AddEntry(inner);
    outer.AddEntry(other);
    CXR_PhysicCockpitCamera::SXR_Params direct;
    CXR_GlobalSettings settings;
    settings.ApplyTo(outer);
    EXPECT_TRUE(deep->m_bLookToApex); // DontCare: as loaded
    settings.m_LookToApex = CXR_GlobalSettings::False;
    settings.ApplyTo(outer);
    // A cockpit record can also be given directly, without a set around it.
    settings.ApplyTo(direct);
    EXPECT_FALSE(deep->m_bLookToApex);
    EXPECT_FALSE(direct.m_bLookToApex);
    settings.m_LookToApex = CXR_GlobalSettings::True;
    // Applying again overwrites the earlier result, so the option can be turned back on using the
    // same records.
    settings.ApplyTo(outer);
    EXPECT_TRUE(deep->m_bLookToApex);
    EXPECT_NE(CXR_GlobalSettings::GetMetaClass(), nullptr);
    EXPECT_NE(CXR_BehaviourManagerParams::GetMetaClass(), nullptr);
}
