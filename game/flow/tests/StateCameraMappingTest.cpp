// The menu scene's state-to-camera look-up: the later pair of a state named twice wins,
// and the loaded list is emptied (keeping its storage) once the look-up holds the pairs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cmake/TestTempFolder.h"
#include "game/flow/modules/StateCameraMapping.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace state_camera_mapping_test {

using Mapping = Resources3dModule::StateCameraMapping;

// FindCamera takes the 64-bit value of an id while a pair stores the CObjectId itself, so names
// pass through here before a look-up.
uint64_t Id(const char* name) { return ZUN::CObjectId(name).Get64(); }

// Fills the loaded list by hand, with no XML involved, so BuildMap is exercised apart from the
// loader.
TEST(StateCameraMapping, AStateNamedTwiceTakesTheLaterCameraAndTheLoadedListEmptiesKeepingItsStorage)
{
    Mapping mapping;
    const struct {
        const char* state;
        const char* camera;
    } pairs[] = {
        {"MainMenu", "RotatingCamera"}, {"Options", "FixedCamera"}, {"MainMenu", "Showroom"}, {"Garage", "Showroom"}};
    for (const auto& p : pairs) {
        Resources3dModule::StateCameraPair pair;
        pair.State = ZUN::CObjectId(p.state);
        pair.Camera = p.camera;
        ASSERT_NE(mapping.m_loadedPairs.PushBack(pair), nullptr);
    }
    // Read before BuildMap, since the check below compares the capacity on both sides of the call.
    const size_t storage = mapping.m_loadedPairs.Capacity();
    mapping.BuildMap();
    EXPECT_EQ(mapping.m_loadedPairs.Count(), 0u);
    EXPECT_EQ(mapping.m_loadedPairs.Capacity(), storage) << "the list's storage stays";
    // Four pairs name three distinct states: MainMenu appears twice and takes one entry, so the
    // count is 3 and not 4.
    EXPECT_EQ(mapping.GetMappedCount(), 3u);
    const struct {
        const char* state;
        const char* camera; // null: not mapped
    } expected[] = {{"MainMenu", "Showroom"}, {"Options", "FixedCamera"}, {"Garage", "Showroom"}, {"Credits", nullptr}};
    for (const auto& e : expected) {
        const ZUN::TString* camera = mapping.FindCamera(Id(e.state));
        // Credits was never pushed, so its look-up has to give null; the loop moves on before the
        // dereference below.
        if (!e.camera) {
            EXPECT_EQ(camera, nullptr) << e.state;
            continue;
        }
        // An ASSERT rather than an EXPECT, because the next line dereferences the pointer.
        ASSERT_NE(camera, nullptr) << e.state;
        EXPECT_EQ(*camera, e.camera) << e.state;
    }
    // A second build with nothing loaded leaves the look-up as it was.
    mapping.BuildMap();
    // The loaded list is already empty here, so a BuildMap that cleared the look-up before filling
    // it would leave 0 instead of 3.
    EXPECT_EQ(mapping.GetMappedCount(), 3u);
}

// The mapping file read through the reflection loader.
class MappingFile : public ::testing::Test {
protected:
    // The XML options and the install root live outside the fixture, so the options are saved
    // before the parse flag is added and TearDown puts them back. The flag is OR-ed in to keep the
    // options already set.
    void SetUp() override
    {
        m_options = GetXmlManager()->GetOptions();
        ZUN::SetInstallRoot("/");
        ZUN::IFileSystem::MountDefaultFileSystem();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
    }
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot(nullptr);
    }
    // Gives back the full path even when the file could not be opened. The failure is recorded
    // with EXPECT because ASSERT cannot be used in a function that returns a value.
    static std::string Write(const char* name, const std::string& text)
    {
        const std::string path = QelTest::TempFolder() + name;
        // Binary mode writes the text byte for byte, and "w" replaces a file left under the same
        // name.
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        if (f) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
        return path;
    }

private:
    uint32_t m_options = 0;
};

TEST_F(MappingFile, ALoadedFileIsMovedIntoTheLookUp)
{
    const std::string path = Write("StateCameraMapping.xml",
                                   "<StateCameraMapping>"
                                   "<StateCameraPair State=\"MainMenu\" Camera=\"RotatingCamera\"/>"
                                   "<StateCameraPair State=\"Options\" Camera=\"FixedCamera\"/>"
                                   "<StateCameraPair State=\"MainMenu\" Camera=\"Showroom\"/>"
                                   "</StateCameraMapping>");
    std::string error;
    // Load does the BuildMap step itself: the list is already empty on return, and the three
    // elements, two of them for MainMenu, have become two entries.
    Mapping* mapping = Mapping::Load(path.c_str(), &error);
    ASSERT_NE(mapping, nullptr) << error;
    EXPECT_EQ(mapping->m_loadedPairs.Count(), 0u);
    EXPECT_EQ(mapping->GetMappedCount(), 2u);
    ASSERT_NE(mapping->FindCamera(Id("MainMenu")), nullptr);
    EXPECT_EQ(*mapping->FindCamera(Id("MainMenu")), "Showroom");
    ASSERT_NE(mapping->FindCamera(Id("Options")), nullptr);
    EXPECT_EQ(*mapping->FindCamera(Id("Options")), "FixedCamera");
    // The mapping handed out by Load is given back through Destroy, after the last use of the
    // strings found in it.
    Mapping::Destroy(mapping);
}

TEST_F(MappingFile, AFileThatDoesNotLoadGivesNoMappingAndSaysWhy)
{
    std::string error;
    const std::string missing = QelTest::TempFolder() + "NoMapping.xml";
    EXPECT_EQ(Mapping::Load(missing.c_str(), &error), nullptr);
    EXPECT_NE(error.find("NoMapping.xml"), std::string::npos) << error;
    // The text breaks off inside an attribute, so the file opens but is not well-formed XML. This
    // is a different failure from the missing file above.
    const std::string broken = Write("BrokenMapping.xml", "<StateCameraMapping><StateCameraPair State=");
    // Emptied so that the text checked next can come from the second Load alone.
    error.clear();
    EXPECT_EQ(Mapping::Load(broken.c_str(), &error), nullptr);
    EXPECT_NE(error.find("BrokenMapping.xml"), std::string::npos) << error;
}

} // namespace state_camera_mapping_test
