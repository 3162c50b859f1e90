/*
 * Reads camera records and file lists from XML files on disk and checks the values and the number
 * of records that arrive. The list file is written by the test itself, so the order of its entries
 * and the missing file in it are under the test's control. An XmlFilesOnDisk object is created
 * first in each test and lives until its end, covering every load.
 */
#include <gtest/gtest.h>

#include "XmlFilesOnDisk.h"

#include <cstdio>
#include <string>

#include "libs/cameralib/cameras/OldTvCamera.h"
#include "libs/cameralib/core/CameraSet.h"
#include "libs/cameralib/core/FileList.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "cmake/TestTempFolder.h"

using namespace cameralib;

namespace {

const std::string kCameraFiles = QEL_TEST_DATA "/files";


// A file list naming the given files of the test data, in order.
std::string WriteFileList(std::initializer_list<const char*> names)
{
    // Each call overwrites the same file, so a returned path stands for the latest list only. The
    // file is closed before returning because buffered text might otherwise not be there when the
    // loader opens it.
    std::string text = "<?xml version=\"1.0\"?>\n<FileList>\n";
    for (const char* n : names) text += "  <Files FileName=\"" + kCameraFiles + "/" + n + "\"/>\n";
    text += "</FileList>\n";
    const std::string path = QelTest::TempFolder() + "CameraFileList.xml";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
}

} // namespace

TEST(CameraFiles, RecordsLoadByTheClassTheFileNames)
{
    camtest::XmlFilesOnDisk disk;
    CXR_Camera::SXR_Params* tv = LoadCameraRecord((kCameraFiles + "/Tv.xml").c_str());
    ASSERT_NE(tv, nullptr);
    // The static_cast below is unchecked, so a wrong class has to stop the test here.
    ASSERT_EQ(*tv->GetClassId(), ZUN::Hash64("OldTvCamera"));
    const auto* record = static_cast<const CXR_OldTvCamera::SXR_Params*>(tv);
    EXPECT_STREQ(record->m_szCameraName, "Tower");
    EXPECT_EQ(record->m_iId, 3);
    EXPECT_EQ(record->m_uiFramesCount, 2u);
    EXPECT_TRUE(record->m_bIgnoreTarget);
    EXPECT_FLOAT_EQ(record->m_aoKeyFrames[1].m_fSplinePos, 100.0f);
    EXPECT_EQ(record->m_aoKeyFrames[1].m_vPosition, (ZUN::GVector3{4, 5, 6}));
    MemDeleteObject(tv);

    EXPECT_EQ(LoadCameraRecord((kCameraFiles + "/Missing.xml").c_str()), nullptr);
    EXPECT_EQ(LoadFileList((kCameraFiles + "/Missing.xml").c_str()), nullptr);
}

TEST(CameraFiles, ExtraCamerasAppendAllButTheExcluded)
{
    camtest::XmlFilesOnDisk disk;
    const std::string list = WriteFileList({"Near.xml", "Skipped.xml", "Missing.xml", "Tv.xml"});
    CXR_CameraSet::SXR_Params set;
    ZUN::CGrowableArray<ZUN::TString> exclusions;
    // Differs from the listed name in case only, and must still exclude it. Of four names, one is
    // excluded and one does not exist, which leaves two records in list order.
    exclusions.PushBack(kCameraFiles + "/SKIPPED.XML");
    set.LoadExtraCameras(list.c_str(), &exclusions);
    ASSERT_EQ(set.psCameras.Count(), 2u);
    EXPECT_STREQ(set.psCameras[0]->m_szCameraName, "Near");
    EXPECT_FLOAT_EQ(set.psCameras[0]->m_fNearPlane, 0.5f);
    EXPECT_STREQ(set.psCameras[1]->m_szCameraName, "Tower");

    // Loading appends without looking for duplicates: Near and Tower come in a second time and the
    // formerly excluded file joins them, so 2 + 3 = 5.
    set.LoadExtraCameras(list.c_str(), nullptr);
    EXPECT_EQ(set.psCameras.Count(), 5u);
    set.LoadExtraCameras((kCameraFiles + "/Missing.xml").c_str(), nullptr);
    EXPECT_EQ(set.psCameras.Count(), 5u);
}
