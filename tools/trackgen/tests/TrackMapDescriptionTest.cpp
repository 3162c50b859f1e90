// A stage's map description made from its centre line: a straight stage's reads as the test
// stage's committed description, the loop stage's fits the oval on the picture with its
// margin, and what the race's track map reads of the text is what was fitted; the map
// picture drawn from the line has the road where the description puts the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "cmake/TestTempFolder.h"
#include "libs/collisionlib/TrackMapSettings.h"
#include "tools/texturetool/TextureSource.h"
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

// The loop stage's map picture: every sample of its line, placed by the description, lies on
// the road's colour on the texture the race's map reads (texture coordinate x' / 255 across,
// z' / 255 down), and so does a point half the road's width aside; the oval's infield, 25 m
// inside the line, and the picture's corners are the ground's. With a narrow margin the road
// moves with the line.
TEST(TrackMapDescription, LoopStagesPictureHasTheRoadWhereTheDescriptionPutsTheLine)
{
    const TrackCentreLine line = LineOf(ReadLineText(kMapTracks + "LoopStage/LoopStage.track.txt"));
    for (const float margin : {100.0f, 10.0f}) {
        TrackMapDescription map;
        map.Fit(line, margin);
        TextureSource source;
        std::string error;
        ASSERT_TRUE(source.Parse(map.PictureText(line, "LoopStage"), &error)) << error;
        ASSERT_EQ(source.GetWidth(), 256u);
        ASSERT_EQ(source.GetHeight(), 256u);
        const TextureSource::Level picture = source.Paint();
        // The texel the race's map samples at the world point (x, z).
        const auto at = [&](float x, float z) {
            const float u = (map.GetScale() * x + map.GetOffsetX()) / 255.0f;
            const float v = (map.GetScale() * z + map.GetOffsetZ()) / 255.0f;
            const size_t column = size_t(std::clamp(u * 256.0f, 0.0f, 255.0f));
            const size_t row = size_t(std::clamp(v * 256.0f, 0.0f, 255.0f));
            const uint8_t* texel = &picture.rgba[(row * 256 + column) * 4];
            return std::string{char(texel[0]), char(texel[1]), char(texel[2])};
        };
        const std::string road(reinterpret_cast<const char*>(TrackMapDescription::kRoad), 3);
        const std::string ground(reinterpret_cast<const char*>(TrackMapDescription::kGround), 3);
        size_t onRoad = 0, samples = 0;
        for (const ZUN::GVector3& p : line.Points()) {
            ++samples;
            onRoad += at(p.x, p.z) == road;
        }
        EXPECT_EQ(onRoad, samples) << margin;
        // Up the first straight (x 0): half the road aside on each hand is still road.
        EXPECT_EQ(at(line.HalfWidth * 0.5f, 60.0f), road) << margin;
        EXPECT_EQ(at(-line.HalfWidth * 0.5f, 60.0f), road) << margin;
        // The infield between the straights (x 0 and 100) and the picture's corners.
        EXPECT_EQ(at(25.0f, 60.0f), ground) << margin;
        EXPECT_EQ(at(50.0f, 100.0f), ground) << margin;
        for (const size_t corner : {size_t(0), size_t(255), size_t(255 * 256), size_t(256 * 256 - 1)})
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&picture.rgba[corner * 4]), 3), ground) << margin;
    }
}
