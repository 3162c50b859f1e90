// A stage's map description made from its centre line: a straight stage's reads as the test
// stage's committed description, the loop stage's fits the oval on the picture with its
// margin, and what the race's track map reads of the text is what was fitted.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/collisionlib/TrackMapSettings.h"
#include "tools/trackgen/TrackMapDescription.h"

namespace {

using CollisionLib::TrackCentreLine;

const std::string kMapTracks = std::string(QEL_SAMPLE_DIR) + "/installation/files/Data/Tracks/";

std::string ReadLineText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The settings the race reads from a description's text: written into the test's own
// folder, read (as the game's files are, relative to the working folder) from there.
CXR_TrackMapSettings ReadMap(const std::string& text, const std::string& name)
{
    const std::filesystem::path was = std::filesystem::current_path();
    std::filesystem::current_path(QelTest::TempFolder());
    std::ofstream(name, std::ios::binary) << text;
    CXR_TrackMapSettings settings;
    EXPECT_TRUE(settings.Load(name.c_str())) << name;
    std::filesystem::current_path(was);
    return settings;
}

TrackCentreLine LineOf(const std::string& text)
{
    TrackCentreLine line;
    std::string error;
    EXPECT_TRUE(line.Parse(text, &error)) << error;
    return line;
}

} // namespace

// The test stage's road runs 200 m up +z, 12 m wide: fitted with the default margin, its
// description places the world as the stage's committed one does.
TEST(TrackMapDescription, StraightStageReadsAsTheTestStagesDescription)
{
    TrackMapDescription map;
    map.Fit(LineOf("width 6\nstraight 200\n"));
    const CXR_TrackMapSettings made = ReadMap(map.Text("TestStage"), "TestStage");
    const std::string committedText = ReadLineText(kMapTracks + "TestStage/TestStage");
    ASSERT_NE(committedText.find("[TrackMap]"), std::string::npos);
    const CXR_TrackMapSettings committed = ReadMap(committedText, "TestStageCommitted");
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(made.GetTransform().m[row][column], committed.GetTransform().m[row][column], 1e-4f)
                << row << "," << column;
    EXPECT_NEAR(made.GetTrackWidth(), committed.GetTrackWidth(), 1e-4f);
    EXPECT_EQ(made.IsBestFit(), committed.IsBestFit());
    EXPECT_EQ(made.GetRotationDeg(), committed.GetRotationDeg());
    EXPECT_EQ(made.GetTextureWidth(), committed.GetTextureWidth());
    EXPECT_EQ(made.GetTextureHeight(), committed.GetTextureHeight());
}

// Every sample of the loop stage's line lands on the picture inside its margin, the oval's
// long way (z) reaching both margins and its short way centred; the text says the same.
TEST(TrackMapDescription, LoopStageFitsThePictureWithItsMargin)
{
    const TrackCentreLine line = LineOf(ReadLineText(kMapTracks + "LoopStage/LoopStage.track.txt"));
    ASSERT_TRUE(line.Loop);
    struct Case {
        float margin;
        float scale;
    };
    // The oval spans 300 m up z (-80 to 220) and 100 m across (0 to 100).
    for (const Case& c : {Case{100.0f, 255.0f / 500.0f}, Case{0.0f, 255.0f / 300.0f}, Case{25.0f, 255.0f / 350.0f}}) {
        TrackMapDescription map;
        map.Fit(line, c.margin);
        EXPECT_NEAR(map.GetScale(), c.scale, 1e-4f) << c.margin;
        EXPECT_NEAR(map.GetTrackWidth(), 14.0f * c.scale, 1e-3f) << c.margin;
        const float edge = c.margin * map.GetScale();
        float x0 = 1e9f, x1 = -1e9f, z0 = 1e9f, z1 = -1e9f;
        for (const ZUN::GVector3& p : line.Points()) {
            const float x = map.GetScale() * p.x + map.GetOffsetX(), z = map.GetScale() * p.z + map.GetOffsetZ();
            x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
        }
        EXPECT_NEAR(z0, edge, 1e-2f) << c.margin;
        EXPECT_NEAR(z1, 255.0f - edge, 1e-2f) << c.margin;
        EXPECT_NEAR((x0 + x1) / 2.0f, 127.5f, 1e-2f) << c.margin;
        EXPECT_GT(x0, edge + 1.0f) << c.margin;

        const CXR_TrackMapSettings read = ReadMap(map.Text("LoopStage"), "LoopStage" + std::to_string(int(c.margin)));
        EXPECT_NEAR(read.GetTransform().m[0][0], map.GetScale(), 1e-4f);
        EXPECT_NEAR(read.GetTransform().m[2][2], map.GetScale(), 1e-4f);
        EXPECT_NEAR(read.GetTransform().m[3][0], map.GetOffsetX(), 1e-3f);
        EXPECT_NEAR(read.GetTransform().m[3][2], map.GetOffsetZ(), 1e-3f);
        EXPECT_EQ(read.GetTransform().m[1][1], 1.0f);
        EXPECT_NEAR(read.GetTrackWidth(), map.GetTrackWidth(), 1e-3f);
        EXPECT_FALSE(read.IsBestFit());
    }
}
