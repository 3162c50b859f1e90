// Edit texts: colour markup, the colour table's bounds, renderers by text kind and their
// sharing, bound texts laid out again at the next draw preparation, the log of drawn texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "libs/plixplayer/ColorsDictionary.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/DrawnTextLog.h"
#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/GfxDynamicText.h"
#include "libs/plixplayer/GfxSemistaticText.h"
#include "libs/plixplayer/GfxStaticText.h"
#include "libs/plixplayer/ISkinManager.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Z2dManager.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/text/ColourMarkup.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"

using namespace MovieTest;

namespace {

// A marker is a name between two 0xF7 characters. Each one adds an entry to the field's colour
// table from index 1 on, whether or not its name is found, so the index of a colour follows the
// order of the markers in the text.
TEST(EditText, MarkerNamesPickDictionaryColoursOrTheDefault)
{
    ColorsDictionary colours;
    colours.Set(ZUN::CObjectId("Red"), 0xFFFF0000u);
    colours.Set(ZUN::CObjectId("Default"), 0xFF123456u);
    // Stored under its full 16 letters, so that only the parser's limit on the length of a name
    // can keep this colour from being found.
    colours.Set(ZUN::CObjectId("ABCDEFGHIJKLMNOP"), 0xFF654321u);
    CXR_ZEditText field(1, nullptr);
    // Entry 0 is the field's own text colour, and the markers that find no dictionary colour copy
    // it. It differs from the dictionary's "Default" so that the two cannot be confused below.
    field.SetColor(0xFFEEEEEEu, 0);
    // The literals are split after some markers because a hex escape takes in every hex digit that
    // follows: "\xF7a" would read as one character, 0xF7A. Joining the pieces happens after the
    // escapes are read.
    field.ParseColorMarkup(u"\xF7Red\xF7" u"a \xF7Unknown\xF7" u"b \xF7" u"ABCDEFGHIJKLMNOP\xF7" u"c \xF7" u"Default\xF7",
                           &colours);
    // The text colour and one entry for each of the four markers.
    ASSERT_EQ(field.GetColorCount(), 5u);
    EXPECT_EQ(*field.GetColor(1), 0xFFFF0000u);
    EXPECT_EQ(*field.GetColor(2), 0xFFEEEEEEu) << "a name the dictionary lacks: the text colour";
    EXPECT_EQ(*field.GetColor(3), 0xFFEEEEEEu) << "16 characters read \"Default\"";
    EXPECT_EQ(*field.GetColor(4), 0xFFEEEEEEu) << "\"Default\" is never looked up";
    // Index 1 held red after the first parse, so finding the text colour there also shows that a
    // new parse writes the entries again from index 1.
    field.ParseColorMarkup(u"\xF7Red", &colours);
    EXPECT_EQ(*field.GetColor(1), 0xFFEEEEEEu) << "a marker without its end reads \"Default\"";
}

TEST(EditText, EscapedPeerTextCarriesNoMarkers)
{
    ColorsDictionary colours;
    colours.Set(ZUN::CObjectId("Red"), 0xFFFF0000u);
    CXR_ZEditText field(1, nullptr);
    field.SetColor(0xFFEEEEEEu, 0);
    // The first marker is the program's own and stays live; only the peer's part goes through the
    // escape, which turns each 0xF7 into a slash. Escaping the joined string would disable both.
    const std::u16string shown = u"\xF7Red\xF7" u"From: " + TextLib::EscapeColourMarkers(u"\xF7Red\xF7" u"Bob\xF7");
    // The skipped prefix is 5 characters of marker and 6 of "From: ", 11 in all.
    EXPECT_EQ(shown.substr(11), u"/Red/Bob/");
    field.ParseColorMarkup(shown.c_str(), &colours);
    // Entry 0 and the one live marker. A 0xF7 surviving in the peer's part would have raised the
    // count.
    EXPECT_EQ(field.GetColorCount(), 2u) << "only the program's own marker";
}

TEST(EditText, ColourIndexesPastTheTableAppendAndPastTheLimitAreIgnored)
{
    CXR_ZEditText field(1, nullptr);
    field.SetColor(1, 0);
    field.SetColor(2, 1);
    // The table holds two colours, so index 5 leaves no gap: the colour lands at index 2, the next
    // free one. A caller cannot count on reading it back at the index it passed.
    field.SetColor(5, 5);
    ASSERT_EQ(field.GetColorCount(), 3u);
    EXPECT_EQ(*field.GetColor(2), 5u);
    field.SetColor(7, 200);
    // The limit is exclusive: kMaxColours itself is already refused, and the table keeps its size.
    field.SetColor(8, CXR_ZEditText::kMaxColours);
    EXPECT_EQ(field.GetColorCount(), 3u);
    EXPECT_EQ(field.GetColor(3), nullptr);
    // An index inside the table overwrites its entry and leaves the count alone.
    field.SetColor(9, 1);
    EXPECT_EQ(*field.GetColor(1), 9u);
}

// A movie with one edit text placed at depths 1 and 2 (under the names given).
struct TwoInstances {
    CXR_ZPlayer player;
    // The four pointers are borrowed from the opened movie and nothing here frees them. They stay
    // null when a step of the set-up fails.
    CXR_ZFlashFile* movie = nullptr;
    // Both instances place character 1, so this one field serves both. A colour or font set
    // through it is seen by both, while text kind, bound text and renderer are set for each
    // instance.
    CXR_ZEditText* field = nullptr;
    CXR_ZPlacedObj* a = nullptr;
    CXR_ZPlacedObj* b = nullptr;

    // A constructor cannot use the fatal ASSERT macros, which return from the function around
    // them. It leaves null pointers instead, and the tests check those before going on.
    explicit TwoInstances(const char* nameA = "", const char* nameB = "")
    {
        MovieWriter w(1280, 720, 30.0f);
        w.DefineEditText(1, 0, 0, 4000, 400, "NoSuchFont", 200, 0xFFFFFFFFu, "TITLE");
        for (uint16_t depth : {1, 2}) {
            MovieWriter::Place p;
            p.depth = depth;
            p.character = 1;
            p.name = depth == 1 ? nameA : nameB;
            w.PlaceObject2(p);
        }
        w.ShowFrame();
        movie = Open(player, w.Finish(false));
        if (!movie) return;
        // The placed objects come from the frame's tags, so the parse has to run before AtDepth
        // can find them.
        movie->GetParser()->Parse(nullptr);
        a = AtDepth(movie, 1);
        b = AtDepth(movie, 2);
        if (a) field = static_cast<CXR_ZEditText*>(a->GetCharacter());
    }
};

TEST(EditText, SharedStaticInstancesOfOneTextShareARenderer)
{
    TwoInstances t;
    ASSERT_NE(t.field, nullptr);
    ASSERT_NE(t.b, nullptr);
    TextLib::TextEntry text;
    text.SetText(u"Same");
    t.a->SetBoundText(&text);
    t.b->SetBoundText(&text);
    // Kind and text are both set before the renderer is asked for, since together they decide
    // whether an existing one can be reused.
    t.a->SetTextKind(CXR_ZEditText::kSharedStatic);
    t.b->SetTextKind(CXR_ZEditText::kSharedStatic);
    CXR_ZGfxText* ra = t.field->GetTextRenderer(t.a);
    CXR_ZGfxText* rb = t.field->GetTextRenderer(t.b);
    EXPECT_EQ(ra, rb);
    EXPECT_EQ(t.field->GetSharedRendererCount(), 1u);
    // The field keeps the shared renderer, not the instance that asked for it, so the second
    // instance can go on using it after the first is gone.
    t.a->Uninit();
    EXPECT_EQ(t.field->GetSharedRendererCount(), 1u) << "an instance going does not release the shared renderer";
    EXPECT_EQ(t.field->RequestText(u"Same", 3), rb);
    // A different text cannot reuse the renderer, even with the same second argument.
    EXPECT_NE(t.field->RequestText(u"Other", 3), rb);
    // The entry is declared after the fixture and so destroyed before it. Unbinding first keeps
    // the instance from pointing at a dead entry while the fixture is torn down.
    t.b->SetBoundText(nullptr);
}

// A skin that paints skinned fields one colour and notes whom it painted.
struct PaintingSkin : ISkinManager {
    uint32_t colour = 0xFF00C000u;
    // Holds one entry for each call, in order, so its size tells how often the skin was asked as
    // well as for whom.
    std::vector<CXR_ZPlacedObj*> painted;
    CXR_ZFlashFile* movie = nullptr;
    void SetSkin(const ZUN::CObjectId&) override {}
    void ReapplySkin() override {}
    void ColourEditText(CXR_ZPlacedObj* placed, CXR_ZFlashFile* in, CXR_ZEditText* field) override
    {
        painted.push_back(placed);
        movie = in;
        // This writes the field's shared entry 0, not something kept by the instance, so the
        // colour stays on the field after the draw.
        field->SetColor(colour, 0);
    }
};

TEST(EditText, OnlySkinnedInstancesTakeTheSkinsColoursWhenTheyDraw)
{
    // The two instances differ in name and depth only, and the name decides which of them counts
    // as skinned.
    TwoInstances t("s_Title", "Plain");
    ASSERT_NE(t.field, nullptr);
    ASSERT_NE(t.b, nullptr);
    ASSERT_TRUE(t.a->IsSkinned());
    ASSERT_FALSE(t.b->IsSkinned());
    // The movie names a font that does not exist, so the test supplies one in memory with the
    // letters it needs.
    t.field->SetFont(TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, 10));
    TextLib::TextEntry text;
    text.SetText(u"AB");
    for (CXR_ZPlacedObj* p : {t.a, t.b}) {
        p->SetTextKind(CXR_ZEditText::kSemistatic);
        p->SetBoundText(&text);
        // Preparation lays out the bound text and leaves the instance with a renderer. It comes
        // after kind and text are set, and before the first Draw.
        t.field->PrepareDraw(p);
        ASSERT_NE(p->GetTextRenderer(), nullptr);
    }

    t.field->Draw(t.a);
    EXPECT_EQ(*t.field->GetColor(0), 0xFFFFFFFFu) << "no skin manager stored: nothing recolours";

    PaintingSkin skin;
    t.player.SetSkinManager(&skin);
    EXPECT_EQ(t.player.GetSkinManager(), &skin);
    // The unskinned instance is drawn first, while the shared entry is still white. After a
    // skinned draw the entry would hold the skin's colour and could no longer show that this draw
    // left it alone.
    t.field->Draw(t.b);
    EXPECT_TRUE(skin.painted.empty()) << "an instance without the skin mark keeps its colours";
    EXPECT_EQ(*t.field->GetColor(0), 0xFFFFFFFFu);
    t.field->Draw(t.a);
    ASSERT_EQ(skin.painted.size(), 1u);
    EXPECT_EQ(skin.painted[0], t.a);
    EXPECT_EQ(skin.movie, t.movie);
    EXPECT_EQ(*t.field->GetColor(0), 0xFF00C000u);
    skin.colour = 0xFF0000C0u;
    // No call announces the new colour. It appears because the skin is asked again at each draw of
    // a skinned instance.
    t.field->Draw(t.a);
    EXPECT_EQ(*t.field->GetColor(0), 0xFF0000C0u) << "a changed skin shows at the next draw";
    // The skin is a local declared after the fixture, so it is destroyed while the player still
    // exists. Clearing the pointer keeps the player from holding a dead skin.
    t.player.SetSkinManager(nullptr);
    for (CXR_ZPlacedObj* p : {t.a, t.b}) p->SetBoundText(nullptr);
}

TEST(EditText, KindsMakeTheirOwnRenderers)
{
    TwoInstances t;
    ASSERT_NE(t.field, nullptr);
    t.a->SetTextKind(CXR_ZEditText::kSemistatic);
    t.b->SetTextKind(CXR_ZEditText::kDynamic);
    // Both instances share one field, so the renderer's class follows the kind set on the instance
    // and not the character.
    EXPECT_NE(dynamic_cast<CXR_ZGfxSemistaticText*>(t.field->GetTextRenderer(t.a)), nullptr);
    EXPECT_NE(dynamic_cast<CXR_ZGfxDynamicText*>(t.field->GetTextRenderer(t.b)), nullptr);
    EXPECT_EQ(t.field->GetTextRenderer(t.a), t.a->GetTextRenderer()) << "made once, kept by the instance";
    // Neither kind enters the field's shared list; each renderer belongs to the instance it was
    // made for.
    EXPECT_EQ(t.field->GetSharedRendererCount(), 0u);
}

// SetText raises the entry's changed flag; PrepareDraw sees it, lays the text out and clears it.
// Setting a text therefore costs no layout by itself, and several changes between two preparations
// need only one.
TEST(EditText, AChangedBoundTextIsLaidOutAtTheNextPreparationOnly)
{
    TwoInstances t;
    ASSERT_NE(t.field, nullptr);
    CXR_ZFont* font = TextTest::MemoryFont(u" ABCDEFGHIJKLMNOPQRSTUVWXYZ", 10, 10);
    t.field->SetFont(font);
    TextLib::TextEntry text;
    text.SetText(u"AB");
    t.a->SetTextKind(CXR_ZEditText::kSemistatic);
    t.a->SetBoundText(&text);
    t.field->PrepareDraw(t.a);
    auto* r = dynamic_cast<CXR_ZGfxSemistaticText*>(t.a->GetTextRenderer());
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsSameText(u"AB"));
    EXPECT_FALSE(text.IsChanged());
    // The buffer's address is compared, not its letters: laying out the same letters again would
    // pass a comparison of the content.
    const char16_t* laidOut = r->GetText();
    t.field->PrepareDraw(t.a);
    EXPECT_EQ(r->GetText(), laidOut) << "an unchanged text is not laid out again";

    text.SetText(u"XYZ");
    ASSERT_TRUE(text.IsChanged());
    EXPECT_TRUE(r->IsSameText(u"AB")) << "nothing before the preparation";
    t.field->PrepareDraw(t.a);
    EXPECT_TRUE(r->IsSameText(u"XYZ"));
    EXPECT_EQ(r->GetGlyphCount(), 3u);
    EXPECT_FALSE(text.IsChanged());
    t.a->SetBoundText(nullptr);
}

// What one edit text of the 10 x 10 font showing "AB" in a field of that height, drawn by
// the renderer of that kind, sent to the render device: the extent of its quads as the device
// places them (each draw's vertices through its world transform).
ZUN::GVector2 DrawnExtent(uint16_t height, uint8_t kind)
{
    // Declared before the player, which is set up on it, so that it is destroyed after the player.
    ZUN::CEngine engine{ZUN::SEngineParams()};
    CXR_ZPlayer player;
    // The function returns a value, so a fatal ASSERT, which returns nothing, would not compile
    // here. A failed step is only noted, or ends in a zero extent.
    EXPECT_TRUE(player.InitRendering(&engine)) << player.GetLastError();
    MovieWriter w(1280, 720, 30.0f);
    w.DefineEditText(1, 0, 0, 600, 100, "NoSuchFont", 20, 0xFFFFFFFFu, "TITLE");
    MovieWriter::Place p;
    p.depth = 1;
    p.character = 1;
    w.PlaceObject2(p);
    w.ShowFrame();
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    if (!movie) return {};
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* placed = AtDepth(movie, 1);
    if (!placed) return {};
    auto* field = static_cast<CXR_ZEditText*>(placed->GetCharacter());
    field->SetFont(TextTest::MemoryFont(u" AB", 10, 10));
    field->SetFontHeight(height);
    TextLib::TextEntry text;
    text.SetText(u"AB");
    placed->SetTextKind(kind);
    placed->SetBoundText(&text);
    player.Update(0.0f);
    player.Draw(0.0f);
    // The order matters: the player draws, the engine's third hooks run, the device begins its
    // frame, and the 2D manager renders into it. The events read below are the result of that last
    // call.
    engine.GetThreadManager()->RunThirdHooks();
    ZUN::CRenderDevice& device = *engine.GetRenderDevice();
    device.BeginFrame();
    player.Get2dManager()->Render(&device, 0.0f, 0.016f);
    // The limits start inside out, so the first vertex replaces all four, and left stays greater
    // than right if no vertex is met.
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kDraw || !e.GetBufferDraw().pBuffer) continue;
        const ZUN::SBufferDraw& d = e.GetBufferDraw();
        for (uint32_t i = 0; i < d.vertexCount; ++i) {
            float v[2];
            // A vertex lies at the sum of first vertex, lowest index and loop counter, times the
            // stride, and begins with its x and y as floats. Copying the bytes avoids reading
            // floats through a pointer of another type or alignment.
            std::memcpy(v, d.pBuffer->GetData() + size_t(d.firstVertex + d.minIndex + i) * d.stride, sizeof v);
            const ZUN::GMatrix& m = d.world;
            // A row vector times the matrix, with the translation in row 3. Only x and y are used,
            // so the vertex is taken to lie at z = 0.
            const float x = v[0] * m.m[0][0] + v[1] * m.m[1][0] + m.m[3][0];
            const float y = v[0] * m.m[0][1] + v[1] * m.m[1][1] + m.m[3][1];
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    placed->SetBoundText(nullptr);
    // No vertices give a zero extent, which the caller's check for a size above zero turns into a
    // failure.
    return left > right ? ZUN::GVector2{0.0f, 0.0f} : ZUN::GVector2{right - left, bottom - top};
}

// The height a field's page gives is the height its lines are drawn at, whatever its font's
// own size: against the field of no height (the font's own 10), a field of height 20 and one
// of 35 reach the render device 2 and 3.5 times as tall and as wide, in both kinds of
// renderer.
TEST(EditText, AFieldDrawsItsTextAtTheHeightItsPageGives)
{
    for (uint8_t kind : {CXR_ZEditText::kSemistatic, CXR_ZEditText::kDynamic}) {
        // The height 0 run is the yardstick. Comparing by division cancels any scale both runs
        // share, such as the one from movie units to the device.
        const ZUN::GVector2 own = DrawnExtent(0, kind);
        ASSERT_GT(own.x, 0.0f) << "kind " << int(kind) << ": the text was drawn";
        ASSERT_GT(own.y, 0.0f);
        for (uint16_t height : {20, 35}) {
            SCOPED_TRACE(testing::Message() << "height " << height << ", kind " << int(kind));
            const ZUN::GVector2 drawn = DrawnExtent(height, kind);
            // With the font's own size of 10, height 35 must give a ratio of 3.5 and height 20 a
            // ratio of 2. Width is held to the same factor, so the glyphs keep their proportions.
            EXPECT_NEAR(drawn.y / own.y, height / 10.0f, 0.001f);
            EXPECT_NEAR(drawn.x / own.x, height / 10.0f, 0.001f);
        }
    }
}

} // namespace

// A page of two buttons whose faces hold the label "TXT_menu" and a title outside them.
static CXR_ZFlashFile* LabelledButtonsPage(CXR_ZPlayer& player)
{
    // Button 5 is placed twice, so the page has two labels with the same name that only their
    // buttons tell apart. The title and both labels are instances of the single edit text 3.
    return OpenSource(player, "DrawnTexts.mwf.xml", R"(<movie width="1280" height="720" rate="30">
  <shape id="1" rect="0 0 220 56" color="204060E0"/>
  <edittext id="3" rect="8 8 212 48" font="Main" color="102030C0" height="10" key="EMPTY_STRING"/>
  <sprite id="4">
    <frame><place depth="1" char="1"/><place depth="2" char="3" name="TXT_menu"/></frame>
  </sprite>
  <button id="5">
    <record char="4" depth="1" states="15"/>
  </button>
  <frame>
    <place depth="1" char="3" name="TXT_title" x="40" y="20"/>
    <place depth="10" char="5" name="First" x="280" y="460"/>
    <place depth="11" char="5" name="Second" x="520" y="460"/>
  </frame>
</movie>)");
}

TEST(EditText, ARecordingPlayerLogsEachDrawnFieldWithItsNamesBoxesAndColour)
{
    ZUN::CEngine engine{ZUN::SEngineParams()};
    CXR_ZPlayer player;
    ASSERT_TRUE(player.InitRendering(&engine)) << player.GetLastError();
    CXR_ZFlashFile* movie = LabelledButtonsPage(player);
    ASSERT_NE(movie, nullptr);
    CXR_ZPlacedObj* title = movie->GetDisplayList()->FindPlacedByName("TXT_title");
    CXR_ZPlacedObj* first = movie->GetDisplayList()->FindPlacedByName("First");
    CXR_ZPlacedObj* second = movie->GetDisplayList()->FindPlacedByName("Second");
    ASSERT_TRUE(title && first && second);
    // The search starts from each button, so each label is the one inside that button although the
    // names are equal.
    CXR_ZPlacedObj* labels[2] = {first->FindByName("TXT_menu"), second->FindByName("TXT_menu")};
    ASSERT_TRUE(labels[0] && labels[1]);
    // All three instances share this character, so setting the font once through the title serves
    // the labels too.
    static_cast<CXR_ZEditText*>(title->GetCharacter())->SetFont(TextTest::MemoryFont(u" ENOSY", 10, 10));
    TextLib::TextEntry yes, no, blank;
    yes.SetText(u"\xF7Red\xF7Yes");
    no.SetText(u"No");
    blank.SetText(u"");
    labels[0]->SetBoundText(&yes);
    labels[1]->SetBoundText(&no);
    title->SetBoundText(&blank);

    player.Update(0.0f);
    player.Draw(0.0f);
    EXPECT_TRUE(player.GetDrawnTexts().GetTexts().empty()) << "nothing is kept while recording is off";

    player.GetDrawnTexts().SetRecording(true);
    player.Update(0.0f);
    player.Draw(0.0f);
    // The second draw without an Update between shows that Draw itself restarts the log: three
    // texts remain, not six.
    player.Draw(0.0f);
    const std::vector<CXR_ZDrawnTextLog::Text>& drawn = player.GetDrawnTexts().GetTexts();
    ASSERT_EQ(drawn.size(), 3u) << "each frame's drawing starts the log again";
    // The log follows drawing order, by depth: the title at 1, the first button at 10, the second
    // at 11.
    EXPECT_EQ(drawn[0].field, "TXT_title");
    EXPECT_EQ(drawn[0].button, "");
    EXPECT_EQ(drawn[0].text, "");
    EXPECT_TRUE(drawn[0].textBox.IsEmpty()) << "an empty text lays out nothing";
    EXPECT_EQ(drawn[1].field, "First/TXT_menu");
    EXPECT_EQ(drawn[1].button, "First");
    EXPECT_EQ(drawn[1].text, "Yes") << "the colour marker and its name are not read";
    EXPECT_EQ(drawn[2].field, "Second/TXT_menu");
    EXPECT_EQ(drawn[2].text, "No");
    EXPECT_EQ(drawn[1].movie, "Menu\\Test.mwf");
    EXPECT_EQ(drawn[1].colour, 0xC0102030u) << "the movie's RGBA as ARGB";
    // The field's box where its button places it, the laid-out text inside it.
    EXPECT_FLOAT_EQ(drawn[1].fieldBox.left, 288.0f);
    // The button's position plus the field's rectangle: left 280 + 8 = 288, top 460 + 8 = 468,
    // right 280 + 212 = 492, bottom 460 + 48 = 508.
    EXPECT_FLOAT_EQ(drawn[1].fieldBox.top, 468.0f);
    EXPECT_FLOAT_EQ(drawn[1].fieldBox.right, 492.0f);
    EXPECT_FLOAT_EQ(drawn[1].fieldBox.bottom, 508.0f);
    EXPECT_GE(drawn[1].textBox.left, drawn[1].fieldBox.left);
    EXPECT_LE(drawn[1].textBox.right, drawn[1].fieldBox.right);
    // The field's height of 10 equals the font's size, so the glyphs are not scaled. Two of them
    // would cover 20, and a greater width needs the third.
    EXPECT_GT(drawn[1].textBox.Width(), 20.0f) << "three glyphs of 10 units";
    // The three entries are declared after the player and destroyed before it, so the instances
    // let go of them first.
    for (CXR_ZPlacedObj* p : {title, labels[0], labels[1]}) p->SetBoundText(nullptr);
}
