// The track map's settings from a stage's ini file: the values of a full section, the rule
// for each missing key, files without the section, and files that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "SurfaceTestSupport.h"
#include "libs/collisionlib/TrackMapSettings.h"

// Ini files in a folder of their own, made the working directory for the test.
class TrackMapFiles : public SurfaceTest::WorkingFolderTest {
protected:
    TrackMapFiles() : WorkingFolderTest("qel_trackmap_") {}
    void SetUp() override
    {
        WorkingFolderTest::SetUp();
        // The path is relative, so this must come after the base's SetUp has changed the working
        // directory.
        std::filesystem::create_directories("Tracks");
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a test loads it.
    static void Write(const char* name, const std::string& text) { std::ofstream(std::string("Tracks/") + name) << text; }
};

namespace {

// Every key has a value that differs from its default. The width of 99 in another section catches
// a lookup that ignores sections, and the remark after 6.5 and the double spaces in the matrix
// have to be tolerated.
const char kFull[] = "[General]\n"
                     "TrackWidth = 99\n"
                     "[TrackMap]\n"
                     "TrackBestFit = TRUE\n"
                     "TrackWidth = 6.5   ; metres on the map\n"
                     "RotationDeg = -90\n"
                     "TextureSize = 512 128\n"
                     "Transform = 0.01 0 0 0  0 1 0 0  0 0 0.02 0  0.5 0 0.25 1\n";

// Shared by the tests in which no list has been taken: a new object, and a file whose lists are
// too short.
void ExpectDefaultsForTransformAndTexture(const CXR_TrackMapSettings& s)
{
    EXPECT_TRUE(s.GetTransform().Equals(ZUN::GMatrix::IDENTITY));
    EXPECT_EQ(s.GetTextureWidth(), 256);
    EXPECT_EQ(s.GetTextureHeight(), 256);
}

} // namespace

TEST(TrackMapSettings, ConstructedSettingsAreTheDefaults)
{
    CXR_TrackMapSettings s;
    ExpectDefaultsForTransformAndTexture(s);
    EXPECT_FALSE(s.IsBestFit());
    EXPECT_EQ(s.GetTrackWidth(), 0.0f);
    EXPECT_EQ(s.GetRotationDeg(), 0.0f);
}

TEST_F(TrackMapFiles, AFullSectionGivesEveryValue)
{
    Write("Full.ini", kFull);
    CXR_TrackMapSettings s;
    // The file was written as Full.ini with a forward slash; the load has to find it by a
    // backslash path in another case.
    ASSERT_TRUE(s.Load("Tracks\\FULL.ini"));
    EXPECT_TRUE(s.IsBestFit());
    EXPECT_FLOAT_EQ(s.GetTrackWidth(), 6.5f) << "the section's own key, not another section's";
    EXPECT_FLOAT_EQ(s.GetRotationDeg(), -90.0f);
    EXPECT_EQ(s.GetTextureWidth(), 512);
    EXPECT_EQ(s.GetTextureHeight(), 128);
    // Row by row.
    EXPECT_FLOAT_EQ(s.GetTransform()(0, 0), 0.01f);
    EXPECT_FLOAT_EQ(s.GetTransform()(2, 2), 0.02f);
    // The sixteen numbers fill the matrix along its rows: 0.5 is the thirteenth, so it lands in
    // row 3, column 0. If rows and columns were swapped it would be at (0, 3), which is checked to
    // be 0 below.
    EXPECT_FLOAT_EQ(s.GetTransform()(3, 0), 0.5f);
    EXPECT_FLOAT_EQ(s.GetTransform()(3, 2), 0.25f);
    EXPECT_FLOAT_EQ(s.GetTransform()(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(s.GetTransform()(3, 3), 1.0f);
}

TEST_F(TrackMapFiles, BestFitIsFalseOnlyForFalseOrZero)
{
    struct Case {
        const char* value;
        bool expected;
    };
    // Any other word counts as true, even "no". An empty value gives false, the same as a missing
    // key.
    const Case cases[] = {{"1", true}, {"FALSE", false}, {"False", false}, {"0", false}, {"no", true}, {"", false}};
    for (const Case& c : cases) {
        Write("Fit.ini", std::string("[TrackMap]\nTrackBestFit = ") + c.value + "\n");
        // New settings for each case, so that a true from the case before can't carry over.
        CXR_TrackMapSettings s;
        ASSERT_TRUE(s.Load("Tracks\\Fit.ini")) << c.value;
        EXPECT_EQ(s.IsBestFit(), c.expected) << c.value;
    }
}

TEST_F(TrackMapFiles, MissingKeysResetTheScalarsAndKeepTheLists)
{
    Write("Full.ini", kFull);
    // The width of 3 stands in a foreign section, so it must not turn up in the settings after
    // this file is loaded.
    Write("Other.ini", "[Other]\nTrackWidth = 3\n");
    Write("Partial.ini", "[TrackMap]\nRotationDeg = 45\n");
    CXR_TrackMapSettings s;
    ASSERT_TRUE(s.Load("Tracks\\Full.ini"));

    // A file without the section: a successful load with the scalars reset.
    ASSERT_TRUE(s.Load("Tracks\\Other.ini"));
    EXPECT_FALSE(s.IsBestFit());
    EXPECT_EQ(s.GetTrackWidth(), 0.0f);
    EXPECT_EQ(s.GetRotationDeg(), 0.0f);
    EXPECT_EQ(s.GetTextureWidth(), 512) << "texture size kept";
    EXPECT_FLOAT_EQ(s.GetTransform()(3, 0), 0.5f) << "transform kept";

    // The full file is loaded again to bring the width back to 6.5; otherwise the zero checked
    // next could be left over from Other.ini.
    ASSERT_TRUE(s.Load("Tracks\\Full.ini"));
    ASSERT_TRUE(s.Load("Tracks\\Partial.ini"));
    EXPECT_EQ(s.GetTrackWidth(), 0.0f) << "a second file lacking the width resets it";
    EXPECT_FLOAT_EQ(s.GetRotationDeg(), 45.0f);
    EXPECT_EQ(s.GetTextureHeight(), 128);
}

TEST_F(TrackMapFiles, ListsWithoutAllTheirNumbersAreNotTaken)
{
    // One number of two, and eleven of sixteen before a word. The values differ from the defaults,
    // so a list taken in part would show as a width of 512 or a 2 on the diagonal. The load itself
    // still succeeds.
    Write("Short.ini", "[TrackMap]\nTextureSize = 512\nTransform = 2 0 0 0 0 2 0 0 0 0 2 x\n");
    CXR_TrackMapSettings s;
    ASSERT_TRUE(s.Load("Tracks\\Short.ini"));
    ExpectDefaultsForTransformAndTexture(s);
}

TEST_F(TrackMapFiles, AFileThatCannotBeReadChangesNothing)
{
    Write("Full.ini", kFull);
    // A file with no text at all fails to load, unlike one that has text but lacks the section,
    // which loads and resets the scalars.
    Write("Empty.ini", "");
    // A readable file beside the installation folder, which a data path must not reach.
    const std::string outside = "qel_trackmap_outside_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".ini";
    // This file has a proper section with a width of 1, so reading it would be seen as a change
    // from 6.5.
    std::ofstream(m_root.parent_path() / outside) << "[TrackMap]\nTrackWidth = 1\n";
    const std::string outsidePath = "..\\" + outside;
    CXR_TrackMapSettings s;
    ASSERT_TRUE(s.Load("Tracks\\Full.ini"));
    // The same object goes through all the failures, so a value changed by one of them would still
    // show after the next.
    for (const char* path : {"Tracks\\Missing.ini", "Tracks\\Empty.ini", outsidePath.c_str()}) {
        EXPECT_FALSE(s.Load(path)) << path;
        EXPECT_TRUE(s.IsBestFit()) << path;
        EXPECT_FLOAT_EQ(s.GetTrackWidth(), 6.5f) << path;
        EXPECT_EQ(s.GetTextureWidth(), 512) << path;
    }
    EXPECT_FALSE(s.Load(nullptr));
    // The file is beside the test's folder and not in it, so it is removed by hand.
    std::filesystem::remove(m_root.parent_path() / outside);
}
