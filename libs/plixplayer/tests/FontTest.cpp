// UI fonts: the three font files, glyph look-up and its fallbacks, sharing by name, the
// "Edo" aliases and the default font; the text records of static texts that use them.
#include <gtest/gtest.h>

#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/FontMng.h"
#include "libs/plixplayer/Text.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "platform/engine/Log.h"

namespace {

// The spacing is the number on the second line, below a heading; the first test reads it back as
// 0.25.
const std::string kSpc = "spacing\r\n0.25\r\n";

TEST(Font, MetricLineGivesSizeAndTextureCorners)
{
    TextTest::DataRoot root;
    // A metric line is character code, x and y on the texture, width and height, then a '#' after
    // which the rest is ignored. Of these three lines only the first makes a glyph.
    TextTest::WriteFont(root, "Test_Face", "65 0 0 10 12 # A\r\n// comment\r\n66 -1 0 3 3 #\r\n", kSpc);
    CXR_ZFontMng fonts;
    CXR_ZFont* font = fonts.GetFont("Test Face"); // spaces read as '_'
    ASSERT_NE(font, nullptr) << fonts.GetLastError();
    EXPECT_TRUE(font->IsLoaded());
    EXPECT_FLOAT_EQ(font->GetSpacing(), 0.25f);
    // Starts at a value no glyph here can have, so reading 0 afterwards proves that the look-up
    // wrote the slot.
    uint32_t slot = 99;
    const CXR_ZGlyph* a = font->GetGlyph(65, &slot);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(slot, 0u);
    EXPECT_EQ(font->GetGlyphCount(), 1u) << "a line with a negative number is skipped";
    EXPECT_FLOAT_EQ(a->m_vSize.x, 10.0f);
    EXPECT_FLOAT_EQ(a->m_vSize.y, 12.0f);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[0].x, 0.0f);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[0].y, 0.0f);
    // Texture coordinates are pixels divided by the page's size of 256. The corners run top left,
    // bottom left, top right, bottom right, so corner 3 carries both the full width and the full
    // height.
    EXPECT_FLOAT_EQ(a->m_aTexCoord[3].x, 10.0f / 256);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[3].y, 12.0f / 256);
    EXPECT_FLOAT_EQ(a->m_aTexCoord[1].y, 12.0f / 256);
    EXPECT_FLOAT_EQ(a->m_aCorner[2].x, 10.0f);
    EXPECT_EQ(a->m_pTexture, font->GetPage(0));
    EXPECT_FALSE(a->m_bColourMarker);
    // Release returns true when the last reference goes, and the manager then no longer counts the
    // font.
    EXPECT_TRUE(font->Release());
    EXPECT_EQ(fonts.GetCount(), 0u);
}

TEST(Font, LineFeedOnlyMetricsHaveNoGlyphsAndLargeCodesAreSkipped)
{
    TextTest::DataRoot root;
    // The metric lines are correct except for their endings: the reader needs carriage return and
    // line feed, and without the pair it finds no line at all.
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
    // The table spans the lowest to the highest accepted code. Only 247 is accepted, which makes
    // 1; counting 70000 as well would have made 69754.
    EXPECT_EQ(wide->GetCodeSpan(), 1u) << "a code above 0xFFFF makes no table";
    ASSERT_NE(wide->GetGlyph(247), nullptr);
    // 247 is 0xF7, the character that encloses colour names in edit texts.
    EXPECT_TRUE(wide->GetGlyph(247)->m_bColourMarker);
    lf->Release();
    wide->Release();
}

TEST(Font, MissingGlyphFallsBackToUnderscoreThenSlotZero)
{
    CXR_ZFont* withUnderscore = TextTest::MemoryFont(u"A_Z", 4, 8);
    // Slots follow the order of the letters given, so the underscore in "A_Z" is slot 1. The
    // second font has none, and its missing letters fall to slot 0, the 'x'.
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
    // Two requests returned one font with two references, so the first release only lowers the
    // count and the second removes the font.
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
    // A request for "Edo24" is looked up under the name "Lead paint24" only. The font the first
    // request made is registered as "Edo24", so this one misses it and loads another.
    CXR_ZFont* second = fonts.GetFont("Edo24");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "no font is named \"Lead paint24\" yet: each request makes its own";
    CXR_ZFont* lead = fonts.GetFont("Lead paint24");
    CXR_ZFont* third = fonts.GetFont("Edo24");
    EXPECT_EQ(third, lead);
    // The last two pointers are the same font, released twice because two requests each took a
    // reference.
    for (CXR_ZFont* f : {first, second, lead, third}) f->Release();
    EXPECT_EQ(fonts.GetCount(), 0u);
}

TEST(FontMng, MissingFontTakesTheDefaultAndMissingDefaultGivesNull)
{
    TextTest::DataRoot root;
    CXR_ZFontMng fonts;
    // The default font is also what a failed load falls back to, so asking for it by name while it
    // is missing must end with null instead of trying itself again.
    EXPECT_EQ(fonts.GetFont("PlixDefaultFont"), nullptr) << "no recursion without the default font";
    EXPECT_EQ(fonts.GetFont("Nowhere"), nullptr);
    EXPECT_EQ(fonts.GetCount(), 0u);
    TextTest::WriteFont(root, "PlixDefaultFont", "65 0 0 10 12 #\r\n", kSpc);
    // The last argument gives the archive's texture a name other than the font's, so the files
    // exist but the load still fails.
    TextTest::WriteFont(root, "NoPage", "65 0 0 10 12 #\r\n", kSpc, 64, 64, "SomethingElse");
    CXR_ZFont* f = fonts.GetFont("Nowhere");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->GetNameId() == ZUN::CObjectId("PlixDefaultFont"));
    // The fallback hands out the default font already loaded, with one more reference, which is
    // why both pointers are released below.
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
    // Four ways out: climbing from the start, a drive letter, a path from the root, and climbing
    // out after entering a subfolder.
    for (const char* name : {"..\\..\\Secret", "C:\\Fonts\\X", "\\abs", "Sub\\..\\..\\Secret"}) {
        CXR_ZFont* f = fonts.GetFont(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_TRUE(f->GetNameId() == ZUN::CObjectId("PlixDefaultFont")) << name;
        // A font that is merely missing also ends as the default, so only the message shows that
        // the path itself was refused.
        EXPECT_NE(fonts.GetLastError().find("leaves"), std::string::npos) << fonts.GetLastError();
        f->Release();
    }
}

TEST(Font, GlyphCacheLivesWithItsUsers)
{
    CXR_ZFont* font = TextTest::MemoryFont(u"0123456789", 5, 9);
    EXPECT_EQ(font->GetCachedGlyph('3'), nullptr);
    // The cache is kept for registered users, so a user is added before any glyphs are cached.
    // When the last one is removed, the cached glyphs go while the font itself stays.
    font->AddGlyphUser();
    font->CacheGlyphs(u"31");
    ASSERT_NE(font->GetCachedGlyph('3'), nullptr);
    EXPECT_EQ(font->GetCachedGlyph('3')->m_uiCode, u'3');
    EXPECT_EQ(font->GetCachedGlyph('4'), nullptr) << "only the cached text's glyphs";
    font->RemoveGlyphUser();
    EXPECT_EQ(font->GetCachedGlyph('3'), nullptr);
    font->Release();
}

// Counts failed preconditions while it lives.
struct CheckCounter {
    // Static because the hook is a plain function pointer, which a lambda can become only if it
    // captures nothing, not even this object.
    static inline int count = 0;
    ZUN::AssertHookFn previous;
    CheckCounter() : previous(ZUN::SetAssertHook([](const char*, const char*) { ++count; })) { count = 0; }
    // Puts back the hook found at construction, so counters that are nested must end in the
    // reverse order of their creation.
    ~CheckCounter() { ZUN::SetAssertHook(previous); }
};

TEST(TextRecord, StaticTextRecordsResolveTheirKeysInTheMoviesDictionary)
{
    TextTest::DataRoot root("records");
    TextTest::WriteFont(root, "Rec_Face", "65 0 0 10 12 #\r\n", kSpc);
    TextDictionaryBuilder words;
    words.Add("HELLO", u"Hello");
    std::vector<uint8_t> ztd;
    std::string error;
    ASSERT_TRUE(words.Build(&ztd, &error)) << error;
    // The dictionary has the movie's base name and lies in the Text folder beside it. It has to be
    // on disk before the movie is opened below.
    root.Write("Menu/Text/Words.ztd", ztd);

    MovieWriter w(1280, 720, 30.0f);
    w.DefineText(1, 0, 0, 2000, 400, "Rec Face", 0x102030FFu, 240, "HELLO");
    w.DefineText(2, 0, 0, 2000, 400, "Rec Face", 0x102030FFu, 240, "NOT_THERE");
    w.ShowFrame();
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = MovieTest::Open(player, w.Finish(false), nullptr, "Menu\\Words.mwf");
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->GetTextDictionary(), nullptr) << movie->GetTextDictionaryName();
    movie->GetParser()->Parse(nullptr);
    auto* text = dynamic_cast<CXR_ZText*>(movie->GetCharacterMng()->GetCharacter(1));
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->GetTextRecordCount(), 1u) << "the end record is not a record";
    const CXR_ZTextRecord* r = text->GetTextRecords(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetDictionary(), movie->GetTextDictionary());
    EXPECT_TRUE(r->GetTextId() == ZUN::CObjectId("HELLO"));
    ASSERT_NE(r->GetText(), nullptr);
    EXPECT_EQ(std::u16string(r->GetText()), u"Hello");
    ASSERT_NE(r->GetFont(), nullptr);
    EXPECT_EQ(r->GetFont(), player.GetFontMng().Find(ZUN::CObjectId("Rec Face")));
    r->GetFont()->Release(); // the reference Find took
    // The movie stores RGBA, 0x102030FF; the record gives ARGB, with the alpha moved to the top
    // byte.
    EXPECT_EQ(r->GetColor(), 0xFF102030u);
    EXPECT_EQ(r->GetHeight(), 240u);
    EXPECT_EQ(r->GetXOffset(), 0);

    auto* missing = dynamic_cast<CXR_ZText*>(movie->GetCharacterMng()->GetCharacter(2));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->GetTextRecords(0)->GetTextId() == ZUN::CObjectId("NOT_THERE"));
    const char16_t* shown = missing->GetTextRecords(0)->GetText();
    // What a missing key shows is left open, null or some other text, as long as it is not the
    // neighbouring entry's.
    EXPECT_TRUE(shown == nullptr || std::u16string(shown) != u"Hello") << "a key not in the dictionary is not another's";
}

TEST(TextRecord, TheTableIsMadeOnceAndRecordsKeepTheirFontOnRefusedChanges)
{
    CheckCounter checks;
    CXR_ZText text(1, nullptr);
    EXPECT_EQ(text.GetTextRecordCount(), 0u);
    EXPECT_EQ(text.GetTextRecords(0), nullptr);
    ASSERT_TRUE(text.CreateTextRecords(2));
    EXPECT_FALSE(text.CreateTextRecords(5)) << "made once";
    EXPECT_EQ(text.GetTextRecordCount(), 2u);
    EXPECT_EQ(text.GetTextRecords(2), nullptr);
    // The three failures are record 0 asked of an empty table, the second attempt to create one,
    // and record 2 asked of a table of two.
    EXPECT_EQ(CheckCounter::count, 3) << "index out of range twice, the table set up twice";

    CXR_ZTextRecord* r = text.GetTextRecords(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetColor(), CXR_ZTextRecord::kNoColour);
    EXPECT_TRUE(r->GetTextId() == ZUN::CObjectId());
    EXPECT_EQ(r->GetText(), nullptr);
    r->SetTextKey(ZUN::CObjectId("KEY"), nullptr);
    // The key is kept even when no text can be found for it.
    EXPECT_TRUE(r->GetTextId() == ZUN::CObjectId("KEY"));
    EXPECT_EQ(r->GetText(), nullptr) << "no movie, no dictionary";

    CXR_ZFont* first = TextTest::MemoryFont(u"A", 4, 4);
    first->IncreaseReference(); // the test's own, to watch the record's go
    ASSERT_TRUE(r->SetFont(first));
    // A new font has one reference and the test added another. The count is still 2 after SetFont,
    // so the record took over the caller's reference instead of adding its own.
    EXPECT_EQ(first->GetReferenceCount(), 2u);
    EXPECT_FALSE(r->SetFont(static_cast<CXR_ZFont*>(nullptr)));
    EXPECT_EQ(r->GetFont(), first) << "a null font is refused";
    EXPECT_FALSE(r->SetFont(ZUN::CObjectId("Never Loaded"), nullptr));
    EXPECT_EQ(r->GetFont(), first) << "a font that is not loaded is not looked for on disk";
    CXR_ZFont* second = TextTest::MemoryFont(u"B", 4, 4);
    ASSERT_TRUE(r->SetFont(second));
    // The record gave up its reference to the first font, and the 1 left is the test's own,
    // released at the end.
    EXPECT_EQ(first->GetReferenceCount(), 1u) << "the font held before is released";
    r->ReleaseFont();
    EXPECT_EQ(r->GetFont(), nullptr);
    first->Release();
}

} // namespace

