// UI fonts: the three font files, glyph look-up and its fallbacks, sharing by name, the
// "Edo" aliases and the default font.
#include <gtest/gtest.h>

#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/tests/TextTestSupport.h"

namespace {

const std::string kSpc = "spacing\r\n0.25\r\n";

TEST(Font, MetricLineGivesSizeAndTextureCorners)
{
    TextTest::DataRoot root;
    TextTest::WriteFont(root, "Test_Face", "65 0 0 10 12 # A\r\n// comment\r\n66 -1 0 3 3 #\r\n", kSpc);
    CXR_ZFontMng fonts;
    CXR_ZFont* font = fonts.GetFont("Test Face"); // spaces read as '_'
    ASSERT_NE(font, nullptr) << fonts.GetLastError();
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_FLOAT_EQ(font->GetSpacing(), 0.25f);
    uint32_t slot = 99;
    const CXR_ZGlyph* a = font->GetGlyph(65, &slot);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(font->GetGlyphCount(), 1u) << "a line with a negative number is skipped";
    EXPECT_FLOAT_EQ(a->m_vSize.x, 10.0f);
    EXPECT_FLOAT_EQ(a->m_vSize.y, 12.0f);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[0].x, 0.0f);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[0].y, 0.0f);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[3].x, 10.0f / 256);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[3].y, 12.0f / 256);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[1].y, 12.0f / 256);
    EXPECT_FLOAT_EQ(a->m_aCorner[2].x, 10.0f);
    EXPECT_EQ(a->m_pTexture, font->GetPage(0));
    EXPECT_FALSE(a->m_bColourMarker);
    EXPECT_TRUE(font->Release());
    EXPECT_EQ(fonts.GetCount(), 0u);
}

TEST(Font, LineFeedOnlyMetricsHaveNoGlyphsAndLargeCodesAreSkipped)
{
    TextTest::DataRoot root;
    TextTest::WriteFont(root, "LfOnly", "65 0 0 10 12 #\n66 0 0 10 12 #\n", kSpc);
    TextTest::WriteFont(root, "Wide", "70000 0 0 1 1 #\r\n247 0 0 2 2 #\r\n", kSpc);
    CXR_ZFontMng fonts;
    CXR_ZFont* lf = fonts.GetFont("LfOnly");
    ASSERT_NE(lf, nullptr);
    EXPECT_TRUE(lf->IsLoaded()) << "the archive alone makes a font loaded";
    EXPECT_EQ(lf->GetGlyphCount(), 0u);
    EXPECT_EQ(lf->GetGlyph('A'), nullptr);
    CXR_ZFont* wide = fonts.GetFont("Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetGlyphCount(), 1u);
    EXPECT_EQ(wide->GetCodeSpan(), 1u) << "a code above 0xFFFF makes no table";
    ASSERT_NE(wide->GetGlyph(247), nullptr);
    EXPECT_TRUE(wide->GetGlyph(247)->m_bColourMarker);
    lf->Release();
    wide->Release();
}

TEST(Font, MissingGlyphFallsBackToUnderscoreThenSlotZero)
{
    CXR_ZFont* withUnderscore = TextTest::MemoryFont(u"A_Z", 4, 8);
    EXPECT_EQ(withUnderscore->GetGlyphSlot('B'), 1u);
    EXPECT_EQ(withUnderscore->GetGlyph(0x4E00)->m_uiCode, u'_');
    withUnderscore->Release();
    CXR_ZFont* without = TextTest::MemoryFont(u"xyz", 4, 8);
    EXPECT_EQ(without->GetGlyphSlot('B'), 0u);
    EXPECT_EQ(without->GetGlyph('B')->m_uiCode, u'x');
    without->Release();
}

TEST(FontMng, FontsAreSharedByNameAndCounted)
{
    TextTest::DataRoot root;
    TextTest::WriteFont(root, "Shared", "65 0 0 10 12 #\r\n", kSpc);
    CXR_ZFontMng fonts;
    CXR_ZFont* a = fonts.GetFont("Shared");
    CXR_ZFont* b = fonts.GetFont("Shared");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetReferenceCount(), 2);
    EXPECT_FALSE(a->Release());
    EXPECT_TRUE(b->Release());
    EXPECT_EQ(fonts.GetCount(), 0u);
}

TEST(FontMng, EdoAliasFindsOnlyALoadedLeadPaintFont)
{
    TextTest::DataRoot root;
    TextTest::WriteFont(root, "Edo24", "65 0 0 10 12 #\r\n", kSpc);
    TextTest::WriteFont(root, "Lead_paint24", "65 0 0 8 8 #\r\n", kSpc);
    CXR_ZFontMng fonts;
    CXR_ZFont* first = fonts.GetFont("Edo24");
    CXR_ZFont* second = fonts.GetFont("Edo24");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "no font is named \"Lead paint24\" yet: each request makes its own";
    CXR_ZFont* lead = fonts.GetFont("Lead paint24");
    CXR_ZFont* third = fonts.GetFont("Edo24");
    EXPECT_EQ(third, lead);
    for (CXR_ZFont* f : {first, second, lead, third}) f->Release();
    EXPECT_EQ(fonts.GetCount(), 0u);
}

TEST(FontMng, MissingFontTakesTheDefaultAndMissingDefaultGivesNull)
{
    TextTest::DataRoot root;
    CXR_ZFontMng fonts;
    EXPECT_EQ(fonts.GetFont("PlixDefaultFont"), nullptr) << "no recursion without the default font";
    EXPECT_EQ(fonts.GetFont("Nowhere"), nullptr);
    EXPECT_EQ(fonts.GetCount(), 0u);
    TextTest::WriteFont(root, "PlixDefaultFont", "65 0 0 10 12 #\r\n", kSpc);
    TextTest::WriteFont(root, "NoPage", "65 0 0 10 12 #\r\n", kSpc, 64, 64, "SomethingElse");
    CXR_ZFont* f = fonts.GetFont("Nowhere");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->GetNameId() == ZUN::CObjectId("PlixDefaultFont"));
    CXR_ZFont* g = fonts.GetFont("NoPage");
    EXPECT_EQ(g, f) << "an archive without the font's texture does not load";
    EXPECT_NE(fonts.GetLastError().find("NoPage"), std::string::npos) << fonts.GetLastError();
    f->Release();
    g->Release();
}

TEST(FontMng, NamesLeavingTheFontFolderAreRefused)
{
    TextTest::DataRoot root;
    TextTest::WriteFont(root, "PlixDefaultFont", "65 0 0 10 12 #\r\n", kSpc);
    root.Write("Secret.bin", std::string("x"));
    CXR_ZFontMng fonts;
    for (const char* name : {"..\\..\\Secret", "C:\\Fonts\\X", "\\abs", "Sub\\..\\..\\Secret"}) {
        CXR_ZFont* f = fonts.GetFont(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->GetNameId() == ZUN::CObjectId("PlixDefaultFont")) << name;
        EXPECT_NE(fonts.GetLastError().find("leaves"), std::string::npos) << fonts.GetLastError();
        f->Release();
    }
}

TEST(Font, GlyphCacheLivesWithItsUsers)
{
    CXR_ZFont* font = TextTest::MemoryFont(u"0123456789", 5, 9);
    EXPECT_EQ(font->GetCachedGlyph('3'), nullptr);
    font->AddGlyphUser();
    font->CacheGlyphs(u"31");
    ASSERT_NE(font->GetCachedGlyph('3'), nullptr);
    EXPECT_EQ(font->GetCachedGlyph('3')->m_uiCode, u'3');
    EXPECT_EQ(font->GetCachedGlyph('4'), nullptr) << "only the cached text's glyphs";
    font->RemoveGlyphUser();
    EXPECT_EQ(font->GetCachedGlyph('3'), nullptr);
    font->Release();
}

} // namespace
