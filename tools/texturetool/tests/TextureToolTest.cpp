// The pictures texturetool builds, read back through the game's texture loaders and decoder:
// block-compressed colours, mip levels, refused descriptions and the files the tool writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/zunutils/DdsHeader.h"
#include "libs/zunutils/TgaHeader.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureDecode.h"
#include "platform/render/TextureFormat.h"
#include "tools/texturetool/TextureFileWriter.h"
#include "tools/texturetool/TextureSource.h"

namespace {

TextureSource Source(const std::string& text)
{
    TextureSource source;
    std::string error;
    EXPECT_TRUE(source.Parse(text, &error)) << error;
    return source;
}

// Every level of the built ".dds" as the game loads it, decoded to red, green, blue, alpha.
std::vector<TextureSource::Level> LoadDds(const std::vector<uint8_t>& file, uint32_t* format = nullptr)
{
    std::string error;
    ZUN::ITexture* texture = LoadDdsTextureFromMemory(file.data(), file.size(), "built.dds", "Built", &error);
    EXPECT_NE(texture, nullptr) << error;
    std::vector<TextureSource::Level> levels;
    if (!texture) return levels;
    if (format) *format = texture->GetFormat();
    for (uint32_t level = 0; level < texture->GetLevels(); ++level) {
        TextureSource::Level l{texture->GetLevelWidth(level), texture->GetLevelHeight(level), {}};
        l.rgba.resize(size_t(l.width) * l.height * 4);
        ZUN::TString why;
        EXPECT_TRUE(ZUN::TextureDecode(texture->GetFormat(), l.width, l.height, texture->GetLevelData(level),
                                       size_t(texture->GetLevelBytes(level)), l.rgba.data(), &why))
            << why;
        levels.push_back(std::move(l));
    }
    ZUN::ObjectRef::Release(texture);
    return levels;
}

int MaxDifference(const TextureSource::Level& a, const TextureSource::Level& b, int channels = 4)
{
    EXPECT_EQ(a.rgba.size(), b.rgba.size());
    if (a.rgba.size() != b.rgba.size()) return 256;
    int worst = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (int(i % 4) < channels) worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
    return worst;
}

} // namespace

TEST(TextureToolTest, SolidDxt1DecodesToTheColourExactlyWhereTheFormatHoldsIt)
{
    // Colours whose channels a block's two-thirds point reaches: decoded exactly, every texel.
    const char* exact[] = {"0,0,0", "255,255,255", "200,30,30", "110,160,220", "200,200,200", "8,4,8"};
    for (const char* colour : exact) {
        const TextureSource source = Source(std::string("size 8 8\nformat dxt1\nfill ") + colour + "\n");
        const auto levels = LoadDds(TextureFileWriter::Dds(source.GetFormat(), source.Levels()));
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(MaxDifference(levels[0], source.Paint()), 0) << colour;
    }
    // Any other grey: one colour over the whole block, at most 1 off in each channel.
    for (int v = 0; v < 256; ++v) {
        const std::string c = std::to_string(v);
        const TextureSource source = Source("size 4 4\nformat dxt1\nfill " + c + "," + c + "," + c + "\n");
        const auto levels = LoadDds(TextureFileWriter::Dds(source.GetFormat(), source.Levels()));
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_LE(MaxDifference(levels[0], source.Paint()), 1) << v;
        for (size_t i = 4; i < levels[0].rgba.size(); ++i) ASSERT_EQ(levels[0].rgba[i], levels[0].rgba[i % 4]) << v;
    }
}

TEST(TextureToolTest, GradientsDecodeWithin8PerChannel)
{
    const struct {
        const char* text;
        int channels;
    } cases[] = {
        {"size 64 64\nformat dxt1\ngradient x 0,0,0 255,255,255\n", 4},
        {"size 64 32\nformat dxt1\ngradient y 200,30,30 30,60,200\n", 4},
        {"size 128 16\nformat dxt1\ngradient x 110,160,220 200,220,240\n", 4},
        {"size 32 32\nformat dxt5\ngradient y 90,90,95,0 150,120,80,255\n", 4},
        {"size 30 18\nformat dxt5\ngradient x 60,110,50,255 250,10,120,40\n", 4},
    };
    for (const auto& c : cases) {
        const TextureSource source = Source(c.text);
        const auto levels = LoadDds(TextureFileWriter::Dds(source.GetFormat(), source.Levels()));
        ASSERT_EQ(levels.size(), 1u) << c.text;
        EXPECT_LE(MaxDifference(levels[0], source.Paint(), c.channels), 8) << c.text;
    }
}

TEST(TextureToolTest, EveryMipLevelIsTheBoxAverageOfTheOneAbove)
{
    const TextureSource source =
        Source("size 32 8\nformat bgra\nmips all\nchecker 3 10,200,30,255 250,20,90,0\nnoise 11 40\n"
               "disc 16 4 3 0,0,255,128\n");
    uint32_t format = 0;
    const auto levels = LoadDds(TextureFileWriter::Dds(source.GetFormat(), source.Levels()), &format);
    EXPECT_EQ(format, 21u);
    // 32 x 8 down to 1 x 1: 16 x 4, 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    ASSERT_EQ(levels.size(), 6u);
    EXPECT_EQ(MaxDifference(levels[0], source.Paint()), 0);
    for (size_t n = 1; n < levels.size(); ++n) {
        const TextureSource::Level& above = levels[n - 1];
        const TextureSource::Level& level = levels[n];
        EXPECT_EQ(level.width, std::max(1u, above.width / 2));
        EXPECT_EQ(level.height, std::max(1u, above.height / 2));
        const uint32_t sy = above.height > 1 ? 2 : 1;
        for (uint32_t y = 0; y < level.height; ++y)
            for (uint32_t x = 0; x < level.width; ++x)
                for (int ch = 0; ch < 4; ++ch) {
                    uint32_t sum = 0;
                    for (uint32_t dy = 0; dy < sy; ++dy)
                        for (uint32_t dx = 0; dx < 2; ++dx)
                            sum += above.rgba[((y * sy + dy) * above.width + x * 2 + dx) * 4 + ch];
                    const uint32_t mean = (sum + sy) / (2 * sy);
                    ASSERT_EQ(level.rgba[(y * level.width + x) * 4 + ch], mean)
                        << "level " << n << " texel " << x << "," << y << " channel " << ch;
                }
    }
    // The means tell something only of a picture whose texels differ.
    EXPECT_LT(size_t(std::count(levels[1].rgba.begin(), levels[1].rgba.end(), levels[1].rgba[0])),
              levels[1].rgba.size());
}

TEST(TextureToolTest, RefusedDescriptionsNameTheLine)
{
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"size 4097 4\n", "line 1: \"4097\" is not a whole number from 1 to 4096"},
        {"size 4 5000\n", "line 1: \"5000\" is not a whole number from 1 to 4096"},
        {"# a picture\nsize 4 4\nsparkle 1\n", "line 3: unknown word \"sparkle\""},
        {"size 4 4\r\nformat dxt2\r\n", "line 2: \"dxt2\" is not a format"},
        {"size 4 4\nfill 1,2\n", "line 2: \"1,2\" is not a colour"},
        {"size 4 4\nfill 1,2,3,4,5\n", "line 2: \"1,2,3,4,5\" is not a colour"},
        {"size 4 4\nfill 256,0,0\n", "line 2: \"256,0,0\" is not a colour"},
        {"size 4 4\ngradient z 0,0,0 1,1,1\n", "line 2: \"z\" is not an axis"},
        {"size 4 4\nchecker 0 0,0,0 1,1,1\n", "line 2: \"0\" is not a whole number from 1 to 4096"},
        {"size 4 4\nrectangle 0 0 2 0,0,0\n", "line 2: \"rectangle\" takes 5 value(s), 4 given"},
        {"size 4 4\nsize 4 4\n", "line 2: \"size\" is given twice"},
        {"size 4 4\nmips 14\n", "line 2: \"14\" is not a whole number from 1 to 13"},
        {"size 4 4\nnoise 1 2x\n", "line 2: \"2x\" is not a whole number from 0 to 255"},
        {"format bgr\nfill 0,0,0\n", "no \"size\" line"},
        {"size 16 4\ncolourtable 201 255,255,255\n", "line 2: \"201\" is not a whole number from 0 to 200"},
        {"size 16 4\ncolourtable 100\n", "line 2: \"colourtable\" takes 2 value(s), 1 given"},
        {"# not N x N wide\nsize 15 4\nfill 0,0,0\ncolourtable 100 255,255,255\n",
         "line 4: a colour table of 4 steps is 16 texels wide and at least 2 high, not 15 x 4"},
        {"size 1 1\ncolourtable 100 255,255,255\n", "line 2: a colour table of 1 steps is 1 texels wide and at least 2 high"},
        {"size 4 4\nchannels rx\n", "line 2: \"rx\" is not a set of channels"},
        {"size 4 4\nchannels rgr\n", "line 2: \"rgr\" is not a set of channels"},
        {"size 4 4\nchannels\n", "line 2: \"channels\" takes 1 value(s), 0 given"},
    };
    for (const auto& c : cases) {
        TextureSource source = Source("size 2 2\nfill 1,2,3\n");
        std::string error;
        EXPECT_FALSE(source.Parse(c.text, &error)) << c.text;
        EXPECT_EQ(error.rfind(c.reason, 0), 0u) << c.text << " gave: " << error;
        // A refused description leaves the picture as it was.
        EXPECT_EQ(source.GetWidth(), 2u) << c.text;
    }
}

TEST(TextureToolTest, LayersPaintInOrderAndNoiseFollowsItsSeed)
{
    const TextureSource source = Source("size 8 4\nformat bgr\nfill 0,0,0\nstripes x 2 10,10,10 20,20,20\n"
                                        "rectangle 6 -1 5 2 1,2,3,4\ndisc 2 2 1 9,8,7\n");
    const TextureSource::Level level = source.Paint();
    auto at = [&level](uint32_t x, uint32_t y) {
        const uint8_t* p = &level.rgba[(y * level.width + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(0, 3), (std::vector<int>{10, 10, 10, 255}));
    EXPECT_EQ(at(3, 3), (std::vector<int>{20, 20, 20, 255}));
    EXPECT_EQ(at(7, 0), (std::vector<int>{1, 2, 3, 4}));  // the rectangle, clipped at the top
    EXPECT_EQ(at(7, 1), (std::vector<int>{20, 20, 20, 255}));
    EXPECT_EQ(at(1, 1), (std::vector<int>{9, 8, 7, 255})); // the disc's four centre texels
    EXPECT_EQ(at(2, 2), (std::vector<int>{9, 8, 7, 255}));
    EXPECT_EQ(at(0, 1), (std::vector<int>{10, 10, 10, 255}));

    const std::string noisy = "size 16 16\nfill 128,128,128\nnoise 5 20\n";
    const TextureSource::Level a = Source(noisy).Paint(), b = Source(noisy).Paint();
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_NE(a.rgba, Source("size 16 16\nfill 128,128,128\nnoise 6 20\n").Paint().rgba);
    EXPECT_LE(MaxDifference(a, Source("size 16 16\nfill 128,128,128\n").Paint()), 20);
    EXPECT_GT(MaxDifference(a, Source("size 16 16\nfill 128,128,128\n").Paint()), 10);
}

// A picture of masks, one a channel: after "channels" a layer paints only the channels named,
// the others keep what the layers before left (noise too), until the next "channels".
TEST(TextureToolTest, ChannelsKeepWhatTheLayersBeforeLeftInTheChannelsNotNamed)
{
    const TextureSource::Level level = Source("size 4 2\nfill 10,20,30,40\nchannels r\nrectangle 0 0 2 2 200,201,202,203\n"
                                              "channels gb\ndisc 3 1 1 0,90,91,92\nnoise 3 5\nchannels rgba\n"
                                              "rectangle 0 1 1 1 1,2,3,4\n")
                                           .Paint();
    auto at = [&level](uint32_t x, uint32_t y) {
        const uint8_t* p = &level.rgba[(y * level.width + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(1, 0)[0], 200); // red alone from the rectangle
    EXPECT_EQ(at(1, 0)[3], 40);
    EXPECT_EQ(at(0, 1), (std::vector<int>{1, 2, 3, 4})); // every channel again
    // The disc's green and blue, with the noise on them alone; its red and alpha as before.
    const std::vector<int> disc = at(2, 0);
    EXPECT_EQ(disc[0], 10);
    EXPECT_EQ(disc[3], 40);
    EXPECT_NEAR(disc[1], 90, 5);
    EXPECT_NEAR(disc[2], 91, 5);
    // Outside the disc the noise moves green and blue (about the fill's) and leaves red.
    EXPECT_EQ(at(1, 1)[0], 200);
    EXPECT_NEAR(at(1, 0)[1], 20, 5);
    EXPECT_NEAR(at(1, 0)[2], 30, 5);
    size_t moved = 0;
    for (uint32_t x = 0; x < 2; ++x) moved += at(x, 0)[1] != 20 || at(x, 0)[2] != 30;
    EXPECT_GT(moved, 0u) << "the noise reaches green and blue";
}

// Random normals: each texel a direction of length one (within the bytes' rounding), the same
// for a seed and not for another, spread every way (their mean near none, each axis both
// ways), alpha opaque.
TEST(TextureToolTest, NormalsAreUnitDirectionsSpreadEveryWayAndFollowTheirSeed)
{
    const TextureSource::Level a = Source("size 16 16\nnormals 3\n").Paint();
    EXPECT_EQ(a.rgba, Source("size 16 16\nfill 1,2,3\nnormals 3\n").Paint().rgba);
    EXPECT_NE(a.rgba, Source("size 16 16\nnormals 4\n").Paint().rgba);
    double mean[3] = {}, most[3] = {-2, -2, -2}, least[3] = {2, 2, 2};
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        double v[3], length2 = 0.0;
        for (int ch = 0; ch < 3; ++ch) {
            v[ch] = a.rgba[i + ch] / 127.5 - 1.0;
            length2 += v[ch] * v[ch];
            mean[ch] += v[ch] / 256.0;
            most[ch] = std::max(most[ch], v[ch]);
            least[ch] = std::min(least[ch], v[ch]);
        }
        EXPECT_NEAR(std::sqrt(length2), 1.0, 0.015) << "texel " << i / 4;
        EXPECT_EQ(a.rgba[i + 3], 255);
    }
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_LT(std::fabs(mean[ch]), 0.15) << "axis " << ch;
        EXPECT_GT(most[ch], 0.8) << "axis " << ch;
        EXPECT_LT(least[ch], -0.8) << "axis " << ch;
    }
    TextureSource refused = Source("size 2 2\nfill 1,2,3\n");
    std::string error;
    EXPECT_FALSE(refused.Parse("size 4 4\nnormals\n", &error));
    EXPECT_EQ(error, "line 2: \"normals\" takes 1 value(s), 0 given");
}

// A rippled surface's normals: each texel a direction of length one turned up off the surface,
// tilted no further than its waves' slopes together allow and, with one wave, as far as its
// slope at the steepest; the picture repeats seamlessly (its tilt bends no more from its last
// column into its first, or from its last row into its first, than it does inside it); the
// same for a seed and not for another.
TEST(TextureToolTest, RipplesAreUpturnedUnitNormalsAsSteepAsTheirSlopeAndRepeatSeamlessly)
{
    const struct {
        const char* text;
        double steepest; // the most the waves' slopes together allow
        bool reached;    // one wave: its steepest slope is in the picture
    } cases[] = {{"size 32 32\nripples 5 1 30\n", 0.30, true}, {"size 48 32\nripples 9 6 10\n", 0.60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextureSource::Level a = Source(c.text).Paint();
        const int w = int(a.width), h = int(a.height);
        // The tilt (the normal's x or y over its z) at a texel, the picture repeated.
        const auto tilt = [&](int x, int y, int ch) {
            const uint8_t* p = &a.rgba[(size_t((y + h) % h) * w + (x + w) % w) * 4];
            return (p[ch] / 127.5 - 1.0) / (p[2] / 127.5 - 1.0);
        };
        double most = 0.0, innerBend = 0.0, seamBend = 0.0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = &a.rgba[(size_t(y) * w + x) * 4];
                double length2 = 0.0;
                for (int ch = 0; ch < 3; ++ch) length2 += (p[ch] / 127.5 - 1.0) * (p[ch] / 127.5 - 1.0);
                EXPECT_NEAR(std::sqrt(length2), 1.0, 0.015) << "texel " << x << ", " << y;
                EXPECT_GT(p[2], 160) << "turned up off the surface";
                EXPECT_EQ(p[3], 255);
                most = std::max(most, std::hypot(tilt(x, y, 0), tilt(x, y, 1)));
                for (int ch = 0; ch < 2; ++ch) {
                    const double across = std::fabs(tilt(x + 1, y, ch) - 2.0 * tilt(x, y, ch) + tilt(x - 1, y, ch));
                    const double down = std::fabs(tilt(x, y + 1, ch) - 2.0 * tilt(x, y, ch) + tilt(x, y - 1, ch));
                    double& acrossBend = x == 0 || x == w - 1 ? seamBend : innerBend;
                    acrossBend = std::max(acrossBend, across);
                    double& downBend = y == 0 || y == h - 1 ? seamBend : innerBend;
                    downBend = std::max(downBend, down);
                }
            }
        EXPECT_LE(most, c.steepest + 0.02);
        if (c.reached) EXPECT_GE(most, c.steepest - 0.02);
        EXPECT_GT(innerBend, 0.0);
        EXPECT_LE(seamBend, innerBend + 0.02) << "the picture runs on into itself";
    }
    const TextureSource::Level a = Source("size 16 16\nripples 3 4 20\n").Paint();
    EXPECT_EQ(a.rgba, Source("size 16 16\nfill 1,2,3\nripples 3 4 20\n").Paint().rgba);
    EXPECT_NE(a.rgba, Source("size 16 16\nripples 4 4 20\n").Paint().rgba);
    TextureSource refused = Source("size 2 2\nfill 1,2,3\n");
    std::string error;
    EXPECT_FALSE(refused.Parse("size 4 4\nripples 3 0 20\n", &error));
    EXPECT_EQ(error, "line 2: \"0\" is not a whole number from 1 to 64");
    EXPECT_FALSE(refused.Parse("size 4 4\nripples 3 4 101\n", &error));
    EXPECT_EQ(error, "line 2: \"101\" is not a whole number from 1 to 100");
}

TEST(TextureToolTest, AColourTableLaysTheCubeOutInSlicesAndGradesEachColour)
{
    // Four steps a side: 0, 85, 170, 255; red across a slice, green down, blue by slice.
    auto texel = [](const TextureSource::Level& level, uint32_t x, uint32_t y) {
        const uint8_t* p = &level.rgba[(y * level.width + x) * 4];
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    const TextureSource::Level neutral = Source("size 16 4\ncolourtable 100 255,255,255\n").Paint();
    EXPECT_EQ(texel(neutral, 0, 0), (std::vector<int>{0, 0, 0, 255}));
    EXPECT_EQ(texel(neutral, 3, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(texel(neutral, 1, 2), (std::vector<int>{85, 170, 0, 255}));
    EXPECT_EQ(texel(neutral, 9, 3), (std::vector<int>{85, 255, 170, 255})); // slice 2
    EXPECT_EQ(texel(neutral, 15, 3), (std::vector<int>{255, 255, 255, 255}));

    // Saturation 0 gives each colour's luma; the tint then scales the channels.
    const TextureSource::Level grey = Source("size 16 4\ncolourtable 0 255,255,255\n").Paint();
    EXPECT_EQ(texel(grey, 3, 0), (std::vector<int>{76, 76, 76, 255})); // pure red's luma, 0.299
    EXPECT_EQ(texel(grey, 15, 3), (std::vector<int>{255, 255, 255, 255}));
    const TextureSource::Level sepia = Source("size 16 4\ncolourtable 0 255,204,153\n").Paint();
    EXPECT_EQ(texel(sepia, 3, 0), (std::vector<int>{76, 61, 46, 255}));
    EXPECT_EQ(texel(sepia, 15, 3), (std::vector<int>{255, 204, 153, 255}));
    // Above 100 the colours move away from their luma, held to 0..255.
    const TextureSource::Level vivid = Source("size 16 4\ncolourtable 200 255,255,255\n").Paint();
    EXPECT_EQ(texel(vivid, 3, 0), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(texel(vivid, 1, 2), (std::vector<int>{45, 215, 0, 255})); // luma 125: 125 + 2 x (85 - 125) = 45
}

TEST(TextureToolTest, ToolWritesFilesTheGameLoadsAndRefusesWithTheLine)
{
    const std::string folder = QelTest::TempFolder();
    auto write = [&folder](const char* name, const char* text) {
        std::ofstream(folder + name, std::ios::binary) << text;
        return folder + name;
    };
    auto run = [](const std::string& source, const std::string& out, const std::string& log) {
        const std::string command = std::string(QEL_TEXTURETOOL) + " build '" + source + "' '" + out + "' 2>'" + log + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };

    const std::string tga = write("Paint.tex.txt", "size 6 3\nformat bgra\nfill 200,30,30,128\n");
    ASSERT_EQ(run(tga, folder + "Paint.tga", folder + "tga.log"), 0) << read(folder + "tga.log");
    std::string error;
    ZUN::ITexture* texture = LoadTgaTexture((folder + "Paint.tga").c_str(), "Paint", &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->GetWidth(), 6u);
    EXPECT_EQ(texture->GetHeight(), 3u);
    EXPECT_EQ(texture->GetFormat(), 21u);
    const uint8_t* texel = texture->GetLevelData(0);
    EXPECT_EQ(std::vector<int>(texel, texel + 4), (std::vector<int>{30, 30, 200, 128})); // blue first
    ZUN::ObjectRef::Release(texture);

    const std::string dds = write("Ground.tex.txt", "size 16 16\nformat dxt1\nmips all\nfill 90,90,95\n");
    ASSERT_EQ(run(dds, folder + "Ground.dds", folder + "dds.log"), 0) << read(folder + "dds.log");
    texture = LoadDdsTexture((folder + "Ground.dds").c_str(), "Ground", &error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->GetFormat(), uint32_t(ZUN::kFormatDXT1));
    EXPECT_EQ(texture->GetLevels(), 5u);
    ZUN::ObjectRef::Release(texture);
    // The same description, the same bytes.
    ASSERT_EQ(run(dds, folder + "Again.dds", folder + "again.log"), 0);
    EXPECT_EQ(read(folder + "Ground.dds"), read(folder + "Again.dds"));

    const std::string bad = write("Bad.tex.txt", "size 4 4\nformat bgr\nglitter 3\n");
    EXPECT_EQ(run(bad, folder + "Bad.dds", folder + "bad.log"), 1);
    EXPECT_NE(read(folder + "bad.log").find("line 3: unknown word \"glitter\""), std::string::npos)
        << read(folder + "bad.log");
    EXPECT_FALSE(std::filesystem::exists(folder + "Bad.dds"));
    // A compressed picture has no ".tga" form.
    EXPECT_EQ(run(dds, folder + "Ground.tga", folder + "dxt.log"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder + "Ground.tga"));
}
