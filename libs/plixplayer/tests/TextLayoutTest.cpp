// Text layout and the three text renderers: lines, blanks and breaks, single-line boxes,
// colour markers, condensing, alignment, the dynamic text's ten glyphs, batched drawing.
#include <gtest/gtest.h>

#include <memory>

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/GfxDynamicText.h"
#include "libs/plixplayer/GfxSemistaticText.h"
#include "libs/plixplayer/GfxStaticText.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "platform/render/Engine.h"
#include "platform/render/VertexBuffer.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/VertexManager.h"

namespace {

// Every glyph 10 wide and 10 high (the space too), so one line is 10 high.
class TextLayout : public ::testing::Test {
protected:
    // The font holds the space, the capitals, the underscore and the marker code 0xF7, but no
    // small letters, so a colour name such as "Red" has no glyphs for its "ed". MemoryFont returns
    // the font with one reference taken, which TearDown gives back.
    void SetUp() override { m_font = TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ_\xF7", 10, 10); }
    void TearDown() override { m_font->Release(); }

    struct Result {
        bool fits;
        uint32_t count;
        float scale;
        CXR_ZRect bounds;
        std::vector<CXR_ZGlyph> glyphs;
    };
    // Runs LayoutText over one text and gathers all its outputs, so a test can read positions
    // without preparing buffers. The defaults are top, left and a condensing factor of 0, which
    // squeezes a too wide line to the box.
    Result Lay(const std::u16string& text, CXR_ZRect box, int32_t v = CXR_ZGfxText::kVTop,
               int32_t h = CXR_ZGfxText::kHLeft, float condensing = 0.0f)
    {
        Result r;
        // One glyph a character is enough room, since breaks and markers add none; the extra one
        // keeps the array from being empty for an empty text.
        r.glyphs.resize(text.size() + 1);
        r.fits = CXR_ZGfxText::LayoutText(text.c_str(), box, m_font, v, h, &r.bounds, r.glyphs.data(), &r.count,
                                          condensing, &r.scale);
        // Cut to the glyphs really written: "A\r\nB" has four characters but leaves two glyphs.
        r.glyphs.resize(r.count);
        return r;
    }
    CXR_ZFont* m_font = nullptr;
};

TEST_F(TextLayout, CarriageReturnLineFeedBreaksButALoneCarriageReturnIsABlank)
{
    const CXR_ZRect box{0, 0, 200, 100};
    // The pair makes a single break and leaves no glyph, so B is glyph 1 at the start of the
    // second line, y 10, and two lines of 10 give a bottom of 20.
    Result two = Lay(u"A\r\nB", box);
    ASSERT_EQ(two.count, 2u);
    EXPECT_FLOAT_EQ(two.glyphs[1].m_vPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(two.glyphs[1].m_vPosition.y, 10.0f);
    EXPECT_FLOAT_EQ(two.bounds.bottom, 20.0f);
    Result one = Lay(u"A\rB", box);
    ASSERT_EQ(one.count, 3u) << "A, a space glyph, B";
    EXPECT_EQ(one.glyphs[1].m_uiCode, u' ');
    EXPECT_FLOAT_EQ(one.glyphs[2].m_vPosition.x, 20.0f);
    EXPECT_FLOAT_EQ(one.glyphs[2].m_vPosition.y, 0.0f);
    EXPECT_FLOAT_EQ(one.bounds.bottom, 10.0f);
}

TEST_F(TextLayout, ABoxUnderTwoLinesHighKeepsOneLine)
{
    // Two lines need 2 x 10 = 20. At 19 the break is dropped without leaving a blank, so B follows
    // A directly at x 10; at exactly 20 the break counts.
    Result r = Lay(u"A\nB", {0, 0, 200, 19});
    ASSERT_EQ(r.count, 2u);
    EXPECT_FLOAT_EQ(r.glyphs[1].m_vPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(r.glyphs[1].m_vPosition.y, 0.0f);
    Result tall = Lay(u"A\nB", {0, 0, 200, 20});
    EXPECT_FLOAT_EQ(tall.glyphs[1].m_vPosition.y, 10.0f);
}

TEST_F(TextLayout, WordsWrapWhenTheyDoNotFitTheLine)
{
    // The text is 50 wide in a box of 40. "AB " takes 30 and C would still fit, but D would not,
    // so the whole word moves down. The space keeps its glyph at index 2, which makes C index 3.
    // Wrapping is not a failure: the result still fits.
    Result r = Lay(u"AB CD", {0, 0, 40, 100});
    ASSERT_EQ(r.count, 5u);
    EXPECT_EQ(r.glyphs[3].m_uiCode, u'C');
    EXPECT_FLOAT_EQ(r.glyphs[3].m_vPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(r.glyphs[3].m_vPosition.y, 10.0f);
    EXPECT_TRUE(r.fits);
}

TEST_F(TextLayout, MarkerRunsBecomeOneMarkerGlyphAndALoneMarkerIsConsumed)
{
    // The literal is split before "Blue" because a hex escape takes every hex digit that follows,
    // and B is one. The five glyphs are the Red marker, R, the space, the Blue marker and B.
    const std::u16string text = u"\xF7Red\xF7R \xF7" u"Blue\xF7" u"B";
    Result r = Lay(text, {0, 0, 200, 100});
    ASSERT_EQ(r.count, 5u);
    EXPECT_TRUE(r.glyphs[0].m_bColourMarker);
    EXPECT_EQ(r.glyphs[1].m_uiCode, u'R');
    EXPECT_FLOAT_EQ(r.glyphs[1].m_vPosition.x, 0.0f) << "a marker does not advance";
    EXPECT_TRUE(r.glyphs[3].m_bColourMarker);
    // Without a second marker to close it there is no colour run: the code vanishes, takes no
    // width, and B stands at 10 right behind A.
    Result lone = Lay(u"A\xF7" u"B", {0, 0, 200, 100});
    ASSERT_EQ(lone.count, 2u);
    EXPECT_EQ(lone.glyphs[1].m_uiCode, u'B');
    EXPECT_FLOAT_EQ(lone.glyphs[1].m_vPosition.x, 10.0f);
}

TEST_F(TextLayout, TooWideTextIsCondensedToTheBoxOrByTheFactor)
{
    // Four glyphs are 40 wide in a box of 20, and the box is too low to wrap. Factor 0 asks for
    // the scale that just fits, 20 / 40 = 0.5, so each glyph is 5 wide and the second starts at 5.
    // The text still reports that it did not fit.
    Result fit = Lay(u"ABCD", {0, 0, 20, 10}, CXR_ZGfxText::kVTop, CXR_ZGfxText::kHLeft, 0.0f);
    EXPECT_FALSE(fit.fits);
    EXPECT_FLOAT_EQ(fit.scale, 0.5f);
    EXPECT_FLOAT_EQ(fit.glyphs[1].m_vPosition.x, 5.0f);
    EXPECT_FLOAT_EQ(fit.glyphs[1].m_vSize.x, 5.0f);
    EXPECT_FLOAT_EQ(fit.glyphs[1].m_vSize.y, 10.0f) << "squeezed horizontally only";
    EXPECT_FLOAT_EQ(fit.glyphs[1].m_aCorner[3].x, 5.0f);
    EXPECT_FLOAT_EQ(fit.bounds.right, 20.0f);
    // A factor above 0 is used as it stands, even if the line then sticks out: 40 x 0.8 = 32 in a
    // box of 20.
    Result factor = Lay(u"ABCD", {0, 0, 20, 10}, CXR_ZGfxText::kVTop, CXR_ZGfxText::kHLeft, 0.8f);
    EXPECT_FALSE(factor.fits);
    EXPECT_FLOAT_EQ(factor.scale, 0.8f);
    EXPECT_FLOAT_EQ(factor.bounds.right, 32.0f);
}

TEST_F(TextLayout, AlignmentPlacesEachLineInTheBox)
{
    // The box is 100 x 100 from (100, 50), the lines are 40 and 30 wide and the block is 20 high.
    // Centred, the first line starts at 100 + (100 - 40) / 2 = 130 and the second at 135, with y
    // at 50 + (100 - 20) / 2 = 90. At the right and bottom they start at 200 - 40 = 160, 200 - 30
    // = 170 and 150 - 20 = 130.
    const CXR_ZRect box{100, 50, 200, 150};
    struct Case {
        int32_t v, h;
        float firstX, firstY, secondLineX;
    } cases[] = {
        {CXR_ZGfxText::kVTop, CXR_ZGfxText::kHLeft, 100, 50, 100},
        {CXR_ZGfxText::kVCentre, CXR_ZGfxText::kHCentre, 130, 90, 135},
        {CXR_ZGfxText::kVBottom, CXR_ZGfxText::kHRight, 160, 130, 170},
        {7, 9, 100, 50, 100}, // unknown codes: top, left
    };
    for (const Case& c : cases) {
        Result r = Lay(u"ABCD\nEFG", box, c.v, c.h);
        // Seven letters and no glyph for the break, so glyph 4 is E, the first of the second line.
        ASSERT_EQ(r.count, 7u);
        EXPECT_FLOAT_EQ(r.glyphs[0].m_vPosition.x, c.firstX) << c.v << "/" << c.h;
        EXPECT_FLOAT_EQ(r.glyphs[0].m_vPosition.y, c.firstY) << c.v << "/" << c.h;
        EXPECT_FLOAT_EQ(r.glyphs[4].m_vPosition.x, c.secondLineX) << c.v << "/" << c.h;
    }
}

TEST_F(TextLayout, LongTextStopsAtTheGlyphAndLineLimits)
{
    // The box is wide enough for 3000 glyphs, so the glyph limit alone can stop the layout; the
    // call then returns false, sets the cut flag and reports the glyphs kept.
    std::u16string many(3000, u'A');
    bool cut = false;
    std::vector<CXR_ZGlyph> glyphs(many.size());
    uint32_t count = 0;
    EXPECT_FALSE(CXR_ZGfxText::LayoutText(many.c_str(), {0, 0, 1e9f, 10}, m_font, 3, 0, nullptr, glyphs.data(), &count,
                                          0.0f, nullptr, &cut));
    EXPECT_TRUE(cut);
    EXPECT_EQ(count, CXR_ZGfxText::kMaxGlyphs);
    // Here the lines run out: 401 lines of 10 would fit a box 1e6 high. The glyph array may be
    // null when just the result is wanted.
    std::u16string lines(400, u'\n');
    lines += u"A";
    EXPECT_FALSE(CXR_ZGfxText::LayoutText(lines.c_str(), {0, 0, 100, 1e6f}, m_font, 3, 0, nullptr, nullptr, &count,
                                          0.0f, nullptr, &cut));
    EXPECT_TRUE(cut);
    // 2048 glyphs are still laid out whole. The flag is true from the call before, so reading
    // false shows that LayoutText also writes it when nothing is cut.
    std::u16string fine(2048, u'A');
    EXPECT_TRUE(CXR_ZGfxText::LayoutText(fine.c_str(), {0, 0, 1e9f, 10}, m_font, 3, 0, nullptr, nullptr, &count, 0.0f,
                                         nullptr, &cut));
    EXPECT_FALSE(cut);
}

// A field owning the renderers: bounds, colours, font.
std::unique_ptr<CXR_ZEditText> Field(CXR_ZFont* font, CXR_ZRect box)
{
    auto f = std::make_unique<CXR_ZEditText>(1, nullptr);
    // This reference comes on top of the one the fixture holds until TearDown.
    font->IncreaseReference();
    f->SetFont(font);
    f->m_oBounds = box;
    return f;
}

TEST_F(TextLayout, DynamicTextShowsTenCharactersFromXZero)
{
    auto field = Field(m_font, {40, 5, 300, 25});
    field->CacheDynamicText(u"ABCDEFGHIJKL");
    CXR_ZGfxDynamicText text;
    text.Init(field.get());
    text.SetText(u"ABCDEFGHIJKL", CXR_ZGfxText::kVTop);
    // Twelve characters are given and ten kept; K and L are dropped, so the last slot holds J.
    EXPECT_EQ(text.GetCharCount(), 10u);
    ASSERT_NE(text.GetSlot(9), nullptr);
    EXPECT_EQ(text.GetSlot(9)->m_uiCode, u'J');
    EXPECT_FLOAT_EQ(text.GetTransform(0).m[3][0], 0.0f) << "left alignment starts at 0, not at the box";
    // The height does follow the box, whose top is 5, while x counts from 0: slot 3 stands at 3 x
    // 10 = 30.
    EXPECT_FLOAT_EQ(text.GetTransform(0).m[3][1], 5.0f);
    EXPECT_FLOAT_EQ(text.GetTransform(3).m[3][0], 30.0f);
    // The comparison looks at the ten characters shown, so the shortened text counts as the same,
    // and a change in the tenth is noticed.
    EXPECT_TRUE(text.IsSameText(u"ABCDEFGHIJ"));
    EXPECT_FALSE(text.IsSameText(u"ABCDEFGHIX"));
    CXR_ZRect bounds{1, 1, 1, 1};
    text.GetBounds(&bounds);
    EXPECT_TRUE(bounds.IsEmpty());
}

TEST_F(TextLayout, StaticTextIsLaidOutOnceSemistaticEveryTime)
{
    auto field = Field(m_font, {0, 0, 200, 20});
    field->SetColor(0xFF00FF00u, 0);
    CXR_ZGfxStaticText fixed;
    fixed.Init(field.get());
    fixed.SetText(u"AB", CXR_ZGfxText::kVTop);
    // The second text is ignored: the count stays at the two glyphs of "AB".
    fixed.SetText(u"CDE", CXR_ZGfxText::kVTop);
    EXPECT_EQ(fixed.GetGlyphCount(), 2u);
    EXPECT_EQ(fixed.GetGlyphCapacity(), 2u);
    CXR_ZGfxSemistaticText changing;
    changing.Init(field.get());
    changing.SetText(u"ABC", CXR_ZGfxText::kVTop);
    // Each SetText lays the text out anew. "D" needs one glyph and reuses the room for three made
    // by "ABC", so count and capacity part here.
    changing.SetText(u"D", CXR_ZGfxText::kVTop);
    EXPECT_EQ(changing.GetGlyphCount(), 1u);
    EXPECT_EQ(changing.GetGlyphCapacity(), 3u) << "the array never shrinks";
    EXPECT_TRUE(changing.IsSameText(u"D"));
    EXPECT_FALSE(changing.IsSameText(u"E"));
}

// Drawing into a UI layer whose vertices the test reads back.
class TextDrawing : public TextLayout {
protected:
    void SetUp() override
    {
        // The font is made first, since the base fixture owns it; its TearDown comes last in the
        // same way.
        TextLayout::SetUp();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        // A failed ASSERT here leaves SetUp and skips the test body, while TearDown still runs.
        // The vertex managers must be ready before the renderer that is given them.
        for (UI::VertexManager& vm : m_vms) ASSERT_TRUE(vm.Initialize(m_engine.get(), "ui", kPools, 2, 1));
        ASSERT_TRUE(m_mt.Initialize(m_engine.get(), "TextLayer", kPools, 2, 1, m_vms));
        m_mt.BeginFrame();
    }
    void TearDown() override
    {
        // Taken down against the order of SetUp: the renderer before the vertex managers it uses,
        // and both before the engine.
        m_mt.Release();
        for (UI::VertexManager& vm : m_vms) vm.Release();
        m_engine.reset();
        TextLayout::TearDown();
    }
    // The colour of vertex `i` of the command.
    uint32_t VertexColour(const UI::Renderer::Command& c, uint32_t i) const
    {
        // A vertex is 20 bytes with its colour in the last four, and a command's vertices begin at
        // firstVertex in the buffer. The bytes are joined lowest first, so 00 00 FF FF reads as
        // 0xFFFF0000.
        const uint8_t* v = c.pVertexBuffer->GetData() + size_t(c.firstVertex + i) * 20 + 16;
        return uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
    }
    // The commands of the renderer being filled, which is where Draw puts them after BeginFrame.
    const std::vector<UI::Renderer::Command>& Commands() { return m_mt.GetRenderer(m_mt.GetFillIndex())->GetCommands(); }

    static constexpr uint32_t kPools[2] = {5000, 13000};
    std::unique_ptr<ZUN::CEngine> m_engine;
    UI::VertexManager m_vms[3];
    UI::MT_Renderer m_mt;
};

TEST_F(TextDrawing, MarkerRunsSwitchColourEntriesAndAreNotDrawn)
{
    auto field = Field(m_font, {0, 0, 400, 20});
    field->SetColor(0xFFFFFFFFu, 0);
    // Entry 1 serves the "Red" run and entry 2 the "Blue" one; white in entry 0 would show up if a
    // marker had no effect.
    field->SetColor(0xFFFF0000u, 1);
    field->SetColor(0xFF0000FFu, 2);
    CXR_ZGfxSemistaticText text;
    text.Init(field.get());
    text.SetText(u"\xF7Red\xF7RED\xF7" u"Blue\xF7" u"BLUE", CXR_ZGfxText::kVTop);
    text.Draw(&m_mt, ZUN::GMatrix::IDENTITY, false, CXR_ZColorTransform::Identity(), nullptr);
    ASSERT_EQ(Commands().size(), 1u);
    const UI::Renderer::Command& c = Commands()[0];
    EXPECT_EQ(c.vertexCount, 7u * 6u) << "RED and BLUE, six vertices a glyph, no marker quads";
    EXPECT_EQ(c.pTexture, m_font->GetPage(0));
    EXPECT_EQ(VertexColour(c, 0), 0xFFFF0000u);
    // RED covers vertices 0 to 17 (three glyphs of six), so 17 and 18 lie on either side of the
    // colour change within one command.
    EXPECT_EQ(VertexColour(c, 17), 0xFFFF0000u);
    EXPECT_EQ(VertexColour(c, 18), 0xFF0000FFu);
}

TEST_F(TextDrawing, LongTextsDrawInBatchesAndTransparentTextNotAtAll)
{
    auto field = Field(m_font, {0, 0, 1e6f, 20});
    field->SetColor(0xFFFFFFFFu, 0);
    CXR_ZGfxSemistaticText text;
    text.Init(field.get());
    const std::u16string many(450, u'A');
    text.SetText(many.c_str(), CXR_ZGfxText::kVTop);
    text.Draw(&m_mt, ZUN::GMatrix::IDENTITY, false, CXR_ZColorTransform::Identity(), nullptr);
    // The vertices are summed over the commands, so the test holds however the 450 glyphs are
    // split: 2700 in all.
    uint32_t vertices = 0;
    for (const auto& c : Commands()) vertices += c.vertexCount;
    EXPECT_EQ(vertices, 450u * 6u);
    // Commands pile up within the frame, so the count before the second Draw is what it is
    // measured against. A multiplier of 0 for alpha must add none.
    const size_t before = Commands().size();
    CXR_ZColorTransform clear;
    clear.mul[3] = 0;
    text.Draw(&m_mt, ZUN::GMatrix::IDENTITY, true, clear, nullptr);
    EXPECT_EQ(Commands().size(), before);
}

} // namespace
