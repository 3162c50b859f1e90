/*
 * Loads TV camera XML files through CXR_OldTvCameraSet::SXR_Params and checks the records they
 * turn into: key-frame positions, focal values, behaviours, after-effect names and recorded moves.
 * A TvFilesOnDisk opens each test, because the test data paths resolve from the file-system root
 * only while one is alive. The tests then load a set and look at its cameras through Tv. The
 * after-effect switch and the track folder are static state that the loads read or change, so the
 * fixture puts both back at the end and the tests do not depend on their order.
 */
#include <gtest/gtest.h>

#include "XmlFilesOnDisk.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "libs/cameralib/behaviours/BehavAnticipation.h"
#include "libs/cameralib/behaviours/BehavTargetNoise.h"
#include "libs/cameralib/behaviours/BehavVibration.h"
#include "libs/cameralib/cameras/FileBinaryStream.h"
#include "libs/cameralib/cameras/OldTvCameraSet.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/VirtualCameraLibrary.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

using namespace cameralib;
using TvRecord = CXR_OldTvCamera::SXR_Params;

namespace {

const std::string kTvData = QEL_TEST_DATA;

// The destructor also runs when an ASSERT leaves the test early. This part goes first, then the
// base restores the XML options and the install root.
struct TvFilesOnDisk : camtest::XmlFilesOnDisk {
    ~TvFilesOnDisk()
    {
        CXR_OldTvCameraSet::SXR_Params::SetTvAfxEnabled(true);
        FileBinaryStream::SetTrackFolder(nullptr);
    }
};

// The cast is unchecked: it holds only for entries whose class id is OldTvCameraClassId, which the
// first test confirms for the cameras of its file. The reference points into the set, so the set
// must outlive it.
const TvRecord& Tv(const CXR_OldTvCameraSet::SXR_Params& set, size_t i)
{
    return *static_cast<const TvRecord*>(set.psCameras[i]);
}

void ExpectVector(const ZUN::GVector3& v, float x, float y, float z, const char* what)
{
    EXPECT_FLOAT_EQ(v.x, x) << what;
    EXPECT_FLOAT_EQ(v.y, y) << what;
    EXPECT_FLOAT_EQ(v.z, z) << what;
}

} // namespace

TEST(TvCameraFile, CamerasWithKeyFramesAlongTheirZone)
{
    TvFilesOnDisk disk;
    CXR_OldTvCameraSet::SXR_Params set;
    ASSERT_TRUE(set.LoadTvCameraFile((kTvData + "/TvCameras.xml").c_str(), "Stage TV"));
    EXPECT_STREQ(set.m_szCameraName, "Stage TV");
    EXPECT_EQ(set.m_uiVersion, 2u);
    ASSERT_EQ(set.psCameras.Count(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(*set.psCameras[i]->GetClassId(), OldTvCameraClassId());

    // Version 2: the second focal node lies half-way from start to stop; the first stays put.
    const TvRecord& hairpin = Tv(set, 0);
    EXPECT_STREQ(hairpin.m_szCameraName, "Hairpin");
    EXPECT_EQ(hairpin.m_iId, 0);
    EXPECT_TRUE(hairpin.m_bIgnoreTarget);
    ExpectVector(hairpin.m_vRotation, 0.5f, 0.25f, 0.0f, "rotation");
    EXPECT_EQ(hairpin.m_szVcrTrackName, "hairpin.vcr");
    ASSERT_EQ(hairpin.m_uiFramesCount, 3u);
    // The middle frame is the midpoint of its neighbours: (10 + 14) / 2 = 12 and (30 + 38) / 2 =
    // 34, while the height stays 2.
    ExpectVector(hairpin.m_aoKeyFrames[0].m_vPosition, 10, 2, 30, "k0");
    ExpectVector(hairpin.m_aoKeyFrames[1].m_vPosition, 12, 2, 34, "k1");
    ExpectVector(hairpin.m_aoKeyFrames[2].m_vPosition, 14, 2, 38, "k2");
    EXPECT_FLOAT_EQ(hairpin.m_aoKeyFrames[0].m_fRadFocal, 0.9f);
    EXPECT_FLOAT_EQ(hairpin.m_aoKeyFrames[0].m_fRoll, 5.0f);
    // Two numbers: the third value is 0.
    EXPECT_FLOAT_EQ(hairpin.m_aoKeyFrames[1].m_fRadFocal, 0.8f);
    EXPECT_FLOAT_EQ(hairpin.m_aoKeyFrames[1].m_fSplinePos, 200.0f);
    EXPECT_FLOAT_EQ(hairpin.m_aoKeyFrames[1].m_fRoll, 0.0f);
    EXPECT_FLOAT_EQ(hairpin.m_aoKeyFrames[2].m_fRoll, -5.0f);
    // Behaviours in a fixed order whatever the file's: vibration, anticipation, target noise.
    ASSERT_EQ(hairpin.m_oBehaviours.Count(), 3u);
    // These casts go by position, so the count is asserted first and each class id is compared
    // before that behaviour's fields are read.
    const auto* vibration = static_cast<const CXR_BehavVibration::SXR_Params*>(hairpin.m_oBehaviours[0]);
    const auto* anticipation = static_cast<const CXR_BehavAnticipation::SXR_Params*>(hairpin.m_oBehaviours[1]);
    const auto* noise = static_cast<const CXR_BehavTargetNoise::SXR_Params*>(hairpin.m_oBehaviours[2]);
    EXPECT_EQ(vibration->GetClassIdValue(), ZUN::Hash64("BehavVibration"));
    ExpectVector(vibration->vSpring[0], 1, 2, 3, "spring");
    EXPECT_FLOAT_EQ(vibration->fMaxVibTime, 2.0f);
    EXPECT_EQ(anticipation->GetClassIdValue(), ZUN::Hash64("BehavAnticipation"));
    EXPECT_FLOAT_EQ(anticipation->m_fMultInit, 3.0f);
    EXPECT_FLOAT_EQ(anticipation->m_fMultMax, 15.0f);
    EXPECT_EQ(noise->GetClassIdValue(), ZUN::Hash64("BehavTargetNoise"));
    EXPECT_FLOAT_EQ(noise->m_fFriction, 0.5f);
    EXPECT_FLOAT_EQ(noise->m_fNoiseDeltaTime, 0.8f);

    // Start and stop at the same place: the offset is scaled by the distance from the start.
    const TvRecord& flat = Tv(set, 1);
    EXPECT_FALSE(flat.m_bIgnoreTarget);
    ExpectVector(flat.m_aoKeyFrames[0].m_vPosition, 1, 1, 1, "flat k0");
    // The second node moves along x alone, 1 + 100 = 101, so a zero-length zone still gives two
    // distinct positions.
    ExpectVector(flat.m_aoKeyFrames[1].m_vPosition, 101, 1, 1, "flat k1");

    // No focal node: two equal key frames at track positions 0 and 1.
    const TvRecord& still = Tv(set, 2);
    ASSERT_EQ(still.m_uiFramesCount, 2u);
    EXPECT_FLOAT_EQ(still.m_aoKeyFrames[0].m_fSplinePos, 0.0f);
    EXPECT_FLOAT_EQ(still.m_aoKeyFrames[1].m_fSplinePos, 1.0f);
    // In radians: pi / 3, which is 60 degrees.
    EXPECT_FLOAT_EQ(still.m_aoKeyFrames[1].m_fRadFocal, 1.0471976f);
    EXPECT_EQ(still.m_aoKeyFrames[1].m_vPosition, still.m_aoKeyFrames[0].m_vPosition);
    ExpectVector(still.m_aoKeyFrames[1].m_vPosition, 5, 5, 5, "still");

    // Without a library the cameras take the track's after effects.
    EXPECT_STREQ(still.m_szAfxVirtualCameraName, "Track");
}

TEST(TvCameraFile, OlderVersionsPlaceNodesByDistanceAndReadTheType)
{
    TvFilesOnDisk disk;
    CXR_OldTvCameraSet::SXR_Params set;
    ASSERT_TRUE(set.LoadTvCameraFile((kTvData + "/TvCamerasOld.xml").c_str(), "Old"));
    EXPECT_EQ(set.m_uiVersion, 0u);
    ASSERT_EQ(set.psCameras.Count(), 2u);
    // Both values of the flag occur in this file, one for each camera type it uses.
    EXPECT_TRUE(Tv(set, 0).m_bIgnoreTarget);
    ExpectVector(Tv(set, 0).m_aoKeyFrames[1].m_vPosition, 3, 0, 0, "old k1");
    EXPECT_FALSE(Tv(set, 1).m_bIgnoreTarget);
    // Compares just the 15 characters of the prefix, trailing space included; what follows it is
    // left open.
    EXPECT_EQ(std::strncmp(Tv(set, 1).m_szCameraName, "Unnamed Camera ", 15), 0);

    // One set takes both failures, a file without the wanted group and a file that does not exist,
    // and must still be empty after them.
    CXR_OldTvCameraSet::SXR_Params none;
    EXPECT_FALSE(none.LoadTvCameraFile((kTvData + "/TvCamerasNoGroup.xml").c_str(), "x"));
    EXPECT_FALSE(none.LoadTvCameraFile((kTvData + "/Missing.xml").c_str(), "x"));
    EXPECT_EQ(none.psCameras.Count(), 0u);
}

TEST(TvCameraFile, AfterEffectsGoIntoTheLibraryWhenTvAfterEffectsAreOn)
{
    TvFilesOnDisk disk;
    VirtualCameraLibrary lib;
    lib.SetWeather("Sunny");
    // Added before the load, so that the entries made while loading can take it as parent. Weather
    // 1 is what "Sunny" sets, and a default of another weather would not be picked.
    VirtualCamera* fallback = lib.Add("Fallback");
    fallback->defaultForExtern = true;
    fallback->weather = 1;
    CXR_OldTvCameraSet::SXR_Params set;
    ASSERT_TRUE(set.LoadTvCameraFile((kTvData + "/TvCameras.xml").c_str(), "TV", &lib));
    // A camera without "Afx" gets defaults in every weather and context.
    EXPECT_NE(lib.Find("Hairpin Rainy Replay"), nullptr);
    EXPECT_EQ(lib.Find("Hairpin Sunny")->parent, fallback);
    VirtualCamera* grade = lib.Find("FlatGrade");
    ASSERT_NE(grade, nullptr);
    EXPECT_EQ(grade->ownerCamera, "Flat");
    EXPECT_EQ(grade->parent, fallback);
    // With a library the camera's own name stays empty, where a load without one writes "Track".
    EXPECT_EQ(Tv(set, 0).m_szAfxVirtualCameraName[0], '\0');

    // The switch is static, so it affects the set created below; the fixture turns it on again.
    CXR_OldTvCameraSet::SXR_Params::SetTvAfxEnabled(false);
    VirtualCameraLibrary untouched;
    CXR_OldTvCameraSet::SXR_Params off;
    ASSERT_TRUE(off.LoadTvCameraFile((kTvData + "/TvCameras.xml").c_str(), "TV", &untouched));
    // With the switch off the library argument makes no difference: nothing is added and the
    // cameras are named as if none had been passed.
    EXPECT_EQ(untouched.GetCount(), 0u);
    EXPECT_STREQ(Tv(off, 1).m_szAfxVirtualCameraName, "Track");
}

TEST(TvCameraFile, RecordedMovesNamedByTheCamerasArePreloaded)
{
    TvFilesOnDisk disk;
    // The move the file's cameras name, one key frame, in a track folder of this process.
    const std::string folder = QelTest::TempFolder() + "Stage";
    std::filesystem::create_directories(folder);
    // 76 bytes, zero except the first, are enough for the loader to accept the move.
    std::vector<uint8_t> move(12 + 64, 0);
    move[0] = 1;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the load below opens the file.
    std::ofstream(folder + "/hairpin.vcr", std::ios::binary)
        .write(reinterpret_cast<const char*>(move.data()), std::streamsize(move.size()));
    CXR_OldTvCameraSet::SXR_Params set;
    VcrTrackCollection tracks;
    const int behaviours = 4;
    std::string error;
    ASSERT_TRUE(set.LoadTvCameras((kTvData + "/TvCameras.xml").c_str(), "TV", tracks, folder.c_str(), &behaviours,
                                  nullptr, &error))
        << error;
    // The load stores the folder it was given in the static track folder, which is why the fixture
    // clears it.
    EXPECT_EQ(FileBinaryStream::GetTrackFolder(), folder);
    ASSERT_EQ(tracks.Count(), 1u);
    EXPECT_NE(FindVcrTrack(tracks, ZUN::CObjectId("hairpin.vcr")), nullptr);
    // The same three behaviours as LoadTvCameraFile gives for this camera.
    EXPECT_EQ(Tv(set, 0).m_oBehaviours.Count(), 3u);
    // The caller deletes the loaded tracks. The two collections further down stay empty and need
    // no such loop.
    for (auto* o : tracks) MemDeleteObject(o);

    // A move that cannot be loaded is said, and what was read stays.
    CXR_OldTvCameraSet::SXR_Params without;
    VcrTrackCollection refused;
    EXPECT_FALSE(without.LoadTvCameras((kTvData + "/TvCameras.xml").c_str(), "TV", refused, "Tracks\\Stage",
                                       &behaviours, nullptr, &error));
    // The message is the folder, a backslash, the track name and then the reason.
    EXPECT_EQ(error, "Tracks\\Stage\\hairpin.vcr: cannot be read");
    EXPECT_EQ(refused.Count(), 0u);
    // A false result does not mean an empty set: the cameras were read before the move failed, so
    // their number equals that of the successful load.
    EXPECT_EQ(without.psCameras.Count(), set.psCameras.Count());

    VcrTrackCollection none;
    // Neither a folder nor an error string is passed. Although the XML file is missing, the track
    // folder of the previous call is replaced by an empty one.
    EXPECT_FALSE(set.LoadTvCameras((kTvData + "/Missing.xml").c_str(), "TV", none, nullptr, nullptr));
    EXPECT_STREQ(FileBinaryStream::GetTrackFolder(), "");
    EXPECT_EQ(none.Count(), 0u);
}
