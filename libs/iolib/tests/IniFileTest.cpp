// Ini files: sections, keys, comments and the typed getters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/iolib/IniFile.h"
#include "libs/iolib/tests/IoTestSupport.h"

namespace {

// Line ends are mixed on purpose, LF and CRLF, and WidthMax stands before Width so that a match on
// the beginning of a key would pick the wrong line.
const char kTrackMap[] = "; map settings of a track\n"
                         "[General]\n"
                         "Name = Brumelle // the stage's name\n"
                         "\n"
                         "[TrackMap]\r\n"
                         "WidthMax=3\r\n"
                         "Width = 5\r\n"
                         "Flag = FALSE\n"
                         "Zero = 0\n"
                         "No = no\n"
                         "Alone\n"
                         "Path = a//b\n"
                         "Numbers = 1 2 x 4\n"
                         "Floats = 1.5 -2.25\n"
                         "Scale = 0.75\n"
                         "Long = 0123456789\n";

class IniText : public ::testing::Test {
protected:
    // The length leaves out the literal's terminating zero, so the parser has to stop by the count
    // it is given.
    void SetUp() override { ASSERT_TRUE(ini.LoadFromText(kTrackMap, sizeof kTrackMap - 1)); }
    CXR_IniFile ini;
};

TEST_F(IniText, KeysAreMatchedWholeWithinTheirSection)
{
    char value[64];
    ASSERT_TRUE(ini.GetString("TrackMap", "Width", value, sizeof value));
    EXPECT_STREQ(value, "5");
    ASSERT_TRUE(ini.GetString("trackmap", "WIDTHMAX", value, sizeof value));
    EXPECT_STREQ(value, "3");
    // The text from "//" on is cut off, and the blank left before it is trimmed as well.
    ASSERT_TRUE(ini.GetString("General", "Name", value, sizeof value));
    EXPECT_STREQ(value, "Brumelle");
    // A key of another section is not found.
    EXPECT_FALSE(ini.GetString("General", "Width", value, sizeof value));
    EXPECT_FALSE(ini.GetString("Missing", "Width", value, sizeof value));
    // The last section ends with the file.
    ASSERT_TRUE(ini.GetString("TrackMap", "Long", value, 5));
    EXPECT_STREQ(value, "0123");
    std::string path;
    ASSERT_TRUE(ini.GetString("TrackMap", "Path", &path));
    // Two slashes start a comment even inside a value, so "a//b" keeps only "a".
    EXPECT_EQ(path, "a");
}

TEST_F(IniText, CommentsAndBlankLinesAreDropped)
{
    // The text has 16 lines; the comment line and the blank one go, while section headers stay and
    // are counted.
    ASSERT_EQ(ini.GetLineCount(), 14u);
    EXPECT_EQ(ini.GetLine(0), "[General]");
    EXPECT_EQ(ini.GetLine(1), "Name = Brumelle");
}

TEST_F(IniText, Flags)
{
    struct Case {
        const char* key;
        bool found;
        bool value;
    };
    // Only "FALSE" and "0" give false here; "no" is found and reads as true. An empty value counts
    // as not found for a flag.
    const Case cases[] = {{"Flag", true, false}, {"Zero", true, false}, {"No", true, true}, {"Alone", false, true},
                          {"Nothing", false, true}};
    for (const Case& c : cases) {
        // Starting from true shows that a failed lookup leaves the caller's default alone.
        bool flag = true;
        EXPECT_EQ(ini.GetBool("TrackMap", c.key, &flag), c.found) << c.key;
        EXPECT_EQ(flag, c.value) << c.key;
    }
    // A key written alone has an empty value.
    char value[8] = "x";
    EXPECT_TRUE(ini.GetString("TrackMap", "Alone", value, sizeof value));
    EXPECT_STREQ(value, "");
}

TEST_F(IniText, Numbers)
{
    int ints[4] = {-1, -1, -1, -1};
    // Reading stops at "x", so the 4 behind it is not reached and the last two slots keep their
    // -1. Two numbers out of four are still a success.
    ASSERT_TRUE(ini.GetInts("TrackMap", "Numbers", ints, 4));
    EXPECT_EQ(ints[0], 1);
    EXPECT_EQ(ints[1], 2);
    EXPECT_EQ(ints[2], -1);
    EXPECT_EQ(ints[3], -1);
    float floats[3] = {9, 9, 9};
    ASSERT_TRUE(ini.GetFloats("TrackMap", "Floats", floats, 3));
    EXPECT_FLOAT_EQ(floats[1], -2.25f);
    EXPECT_EQ(floats[2], 9.0f);
    float scale = 0;
    ASSERT_TRUE(ini.GetFloat("TrackMap", "Scale", &scale));
    EXPECT_FLOAT_EQ(scale, 0.75f);
    // An empty value holds no number, so the getter fails although the key exists.
    EXPECT_FALSE(ini.GetFloat("TrackMap", "Alone", &scale));
    EXPECT_FALSE(ini.GetInts("TrackMap", "Missing", ints, 4));
}

class IniFiles : public iotest::LayerTest {};

TEST_F(IniFiles, LoadsThroughTheFileLayerAndRefusesEmptyOrMissingFiles)
{
    WriteText("Data/Tracks/Map.ini", "[TrackMap]\nScaleX = 2.5\n");
    WriteText("Data/Empty.ini", "");
    CXR_IniFile ini;
    ASSERT_TRUE(ini.Load("DATA\\tracks\\map.INI"));
    float x = 0;
    ASSERT_TRUE(ini.GetFloat("TrackMap", "ScaleX", &x));
    EXPECT_FLOAT_EQ(x, 2.5f);
    EXPECT_FALSE(ini.Load("Data\\Empty.ini"));
    // The failed load also drops the lines of the map loaded just before, so old settings cannot
    // be taken for the new file's.
    EXPECT_EQ(ini.GetLineCount(), 0u);
    EXPECT_FALSE(ini.Load("Data\\Nothing.ini"));
}

} // namespace
