// Bitmap fonts: where their files are looked for, how metric lines become glyphs, which
// glyph a code draws with, and the registry that builds each font once.
#include "libs/zunutils/GfxFont.h"

#include <gtest/gtest.h>

#include <string>

#include "libs/zunutils/GfxFontRegistry.h"
#include "libs/zunutils/tests/FontFiles.h"
#include "platform/render/Texture.h"

namespace {

// Gives a font without a render device and with one reference held, which the caller must release.
CGfxFont* Build(const std::string& folder, const char* name)
{
    auto* font = new CGfxFont(nullptr, folder.c_str(), name);
    ZUN::ObjectRef::AddRef(font);
    return font;
}

} // namespace

TEST(GfxFont, AMetricLineGivesCornersTextureCoordinatesSizeAndAdvance)
{
    // The numbers are the code and then left, top, right and bottom in texels. The spacing is on
    // the second line of its own file.
    const std::string folder = fonttest::WriteFont("Metric", 256, 256, "65 0 0 32 64 # A\r", "spacing\n0.1\n");
    CGfxFont* font = Build(folder, "Metric");
    ASSERT_TRUE(font->IsValid());
    EXPECT_EQ(font->GetTexture()->GetWidth(), 256u);
    // Starts at 99, so the 0 expected below shows that the look-up really wrote the glyph's
    // number.
    uint32_t number = 99;
    const SGfxGlyph* a = font->FindGlyph(u'A', &number);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(number, 0u);
    // Corners run top left, bottom left, top right, bottom right. Texture coordinates are texels
    // over the texture's size: 32 / 256 = 0.125 and 64 / 256 = 0.25.
    const float uv[4][2] = {{0, 0}, {0, 0.25f}, {0.125f, 0}, {0.125f, 0.25f}};
    const float corner[4][2] = {{0, 0}, {0, 64}, {32, 0}, {32, 64}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(font->GetGlyphTexCoord(*a, i).x, uv[i][0]) << i;
        EXPECT_FLOAT_EQ(font->GetGlyphTexCoord(*a, i).y, uv[i][1]) << i;
        EXPECT_FLOAT_EQ(font->GetGlyphCorner(*a, i).x, corner[i][0]) << i;
        EXPECT_FLOAT_EQ(font->GetGlyphCorner(*a, i).y, corner[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(a->m_vSize.x, 32.0f);
    EXPECT_FLOAT_EQ(a->m_vSize.y, 64.0f);
    EXPECT_FLOAT_EQ(font->GetSpacing(), 0.1f);
    // The spacing is a factor and not a number of texels: 0.1 adds 6.4 to this glyph's width of
    // 32.
    EXPECT_FLOAT_EQ(font->GetGlyphAdvance(*a), 38.4f);
    ZUN::ObjectRef::Release(font);
}

TEST(GfxFont, UnusableMetricLinesAreSkippedAndDoNotCount)
{
    struct Case {
        const char* name;
        std::string met;
        uint32_t glyphs, lowest, highest;
    };
    const std::string longLine = std::string(300, '7') + "\r";
    // A carriage return ends a line and line feeds are dropped wherever they stand, so "6\n5"
    // reads as code 65. A last line without its carriage return is not taken. A line that is too
    // long is skipped as a whole, and reading goes on with the next.
    const Case cases[] = {
        {"negative", "65 0 0 32 64\r66 -1 0 4 4\r", 1, 65, 65},
        {"four numbers", "65 0 0 32 64\r66 0 0 4\r", 1, 65, 65},
        {"code past 16 bits", "65 0 0 32 64\r70000 0 0 4 4\r", 1, 65, 65},
        {"huge number", "65 0 0 32 64\r66 0 0 4 99999999999\r", 1, 65, 65},
        {"over-long line", "65 0 0 32 64\r" + longLine + "66 0 0 4 4\r", 2, 65, 66},
        {"line feeds ignored", "6\n5 0 0 32 64\r\n66 0 0 4 4\r\n", 2, 65, 66},
        {"no carriage return at the end", "65 0 0 32 64\r66 0 0 4 4", 1, 65, 65},
        {"trailing comment", "66 0 0 4 4 # B and more 1 2 3\r65 0 0 1 1#A\r", 2, 65, 66},
    };
    for (const Case& c : cases) {
        // The bytes are given straight to the reader, so these cases need neither files nor a
        // texture.
        CGfxFont font(nullptr, "", "");
        font.ReadMetBytes(reinterpret_cast<const uint8_t*>(c.met.data()), c.met.size());
        EXPECT_EQ(font.GetGlyphCount(), c.glyphs) << c.name;
        EXPECT_EQ(font.GetLowestCode(), c.lowest) << c.name;
        EXPECT_EQ(font.GetHighestCode(), c.highest) << c.name;
    }
}

TEST(GfxFont, CodesWithoutAGlyphDrawTheLowestCodesGlyph)
{
    // The glyphs are numbered in line order: 70 is 0, the first 66 is 1, 68 is 2 and the second 66
    // is 3. The lowest code is deliberately not on the first line.
    const std::string met = "70 0 0 8 8\r66 0 0 4 4\r68 0 0 2 2\r66 0 0 6 6\r";
    CGfxFont font(nullptr, "", "");
    font.ReadMetBytes(reinterpret_cast<const uint8_t*>(met.data()), met.size());
    ASSERT_EQ(font.GetGlyphCount(), 4u) << "a repeated code keeps both glyphs";
    struct Case {
        uint32_t code, glyph;
    };
    // Codes 67, 65, 71 and 0x10000 cover a gap, below the range, above it and past 16 bits. They
    // fall back to glyph 3, the later entry for 66, and not to glyph 0.
    const Case cases[] = {{70, 0}, {68, 2}, {66, 3}, {67, 3}, {65, 3}, {71, 3}, {0x10000, 3}};
    for (const Case& c : cases) {
        uint32_t number = 99;
        font.FindGlyph(c.code, &number);
        EXPECT_EQ(number, c.glyph) << c.code;
    }
    // 66 is the lowest code and its index names the later of its two lines.
    EXPECT_FLOAT_EQ(font.FindGlyph(200)->m_vSize.x, 6.0f);
}

TEST(GfxFont, WithoutTextureOrUsableLineTheFontIsInvalid)
{
    // Lines ended by line feeds only: none is complete.
    std::string folder = fonttest::WriteFont("LineFeeds", 64, 64, "65 0 0 8 8\n66 0 0 8 8\n", "x\n0.5\n");
    CGfxFont* lineFeeds = Build(folder, "LineFeeds");
    // The texture loads, so it is the lack of glyphs alone that makes this font invalid.
    EXPECT_NE(lineFeeds->GetTexture(), nullptr);
    EXPECT_EQ(lineFeeds->GetGlyphCount(), 0u);
    EXPECT_FALSE(lineFeeds->IsValid());
    // The fallback to the lowest code needs at least one glyph; with none the look-up gives null,
    // which callers have to expect.
    EXPECT_EQ(lineFeeds->FindGlyph(65), nullptr);
    ZUN::ObjectRef::Release(lineFeeds);

    folder = fonttest::WriteFont("NoMetrics", 64, 64, "", "x\n0.5\n");
    CGfxFont* noMetrics = Build(folder, "NoMetrics");
    EXPECT_FALSE(noMetrics->IsValid());
    ZUN::ObjectRef::Release(noMetrics);

    // Neither file exists, and construction still yields an object that can be asked and released.
    CGfxFont* noFiles = Build(folder, "Nothing Here");
    EXPECT_EQ(noFiles->GetTexture(), nullptr);
    EXPECT_FALSE(noFiles->IsValid());
    ZUN::ObjectRef::Release(noFiles);

    // A texture named otherwise than the file is not the font's.
    folder = fonttest::WriteFont("Renamed", 64, 64, fonttest::kThreeGlyphs, nullptr);
    // Renaming the files leaves the texture inside the archive named "Renamed", so the search for
    // "Other" finds none.
    std::rename((folder + "Renamed.BIN").c_str(), (folder + "Other.BIN").c_str());
    std::rename((folder + "Renamed.MET").c_str(), (folder + "Other.MET").c_str());
    CGfxFont* other = Build(folder, "Other");
    EXPECT_EQ(other->GetTexture(), nullptr);
    ZUN::ObjectRef::Release(other);
}

TEST(GfxFont, SpacingIsTheNumberStartingTheSecondLine)
{
    struct Case {
        const char* text;
        float spacing;
    };
    // A number on the first line is not used, and text after the number on the second is ignored.
    // Infinity gives 0, and so does 1e39, which is beyond the largest float of about 3.4e38.
    const Case cases[] = {
        {"Spacing\n0.25\n", 0.25f}, {"Spacing\r\n  -0.5 rest\r\n", -0.5f}, {"0.7\n", 0.0f},
        {"one line only", 0.0f},    {"x\nnone\n", 0.0f},                   {"x\ninf\n", 0.0f},
        {"x\n1e39\n", 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CGfxFont::ReadSpcBytes(reinterpret_cast<const uint8_t*>(c.text), std::strlen(c.text)),
                        c.spacing)
            << c.text;
    // Only the first 260 bytes are read.
    const std::string late = std::string(259, 'x') + "\n3\n";
    // 259 letters and the line feed fill the 260 bytes, so the 3 on the second line is just out of
    // reach.
    EXPECT_FLOAT_EQ(CGfxFont::ReadSpcBytes(reinterpret_cast<const uint8_t*>(late.data()), late.size()), 0.0f);

    const std::string folder = fonttest::WriteFont("NoSpacing", 64, 64, fonttest::kThreeGlyphs, nullptr);
    CGfxFont* font = Build(folder, "NoSpacing");
    EXPECT_TRUE(font->IsValid()) << "a missing spacing file leaves the spacing at 0";
    EXPECT_FLOAT_EQ(font->GetSpacing(), 0.0f);
    ZUN::ObjectRef::Release(font);
}

TEST(GfxFontRegistry, ANameWithBlanksReadsUnderscoredFilesAndIsFoundByItsName)
{
    GfxFontRegistry& registry = GfxFontRegistry::GetInstance();
    EXPECT_TRUE(registry.SetRenderDevice(nullptr));
    // The files carry the underscored name while the registry is asked for the one with a blank.
    const std::string folder = fonttest::WriteFont("Driver_Name", 256, 256, fonttest::kThreeGlyphs, "s\n0.1\n");
    ASSERT_TRUE(registry.Load(folder.c_str(), "Driver Name"));
    CGfxFont* font = registry.Find("Driver Name");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetBasePath(), folder + "Driver_Name");
    // The registry's key is the name given to Load; the underscored form is used for the file path
    // and is not a second key.
    EXPECT_EQ(registry.Find("Driver_Name"), nullptr);
    EXPECT_EQ(registry.Find(ZUN::CObjectId("Driver Name")), font);
    EXPECT_EQ(font->GetRefCount(), 1) << "the registry holds one reference, Find adds none";

    // Loaded again: the same font, not built a second time.
    EXPECT_TRUE(registry.Load(folder.c_str(), "Driver Name"));
    EXPECT_EQ(registry.Find("Driver Name"), font);
    // The registry is one instance for the whole process, so this count relies on no other font
    // being left in it.
    EXPECT_EQ(registry.GetCount(), 1u);

    // An invalid font is not kept.
    EXPECT_FALSE(registry.Load(folder.c_str(), "Missing Font"));
    EXPECT_EQ(registry.Find("Missing Font"), nullptr);
    EXPECT_EQ(registry.GetCount(), 1u);
    // Emptied at the end, so the shared registry does not carry this font into other tests.
    registry.Clear();
    EXPECT_EQ(registry.Find("Driver Name"), nullptr);
}
