// Static texts: each record reaches the render device in its font, at its height and in its
// colour, laid out exactly as an edit text of the same font and height would be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/Text.h"
#include "libs/plixplayer/Z2dManager.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"
#include "libs/plixplayer/tests/TextTestSupport.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "platform/engine/ThreadManager.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"

using namespace MovieTest;

namespace {

struct Drawn {
    int draws = 0;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

// One character showing "AB A" in the 10 x 10 font at `height` (0: the font's own), a static
// text or an edit text of the box (0, 0, 600, 100) placed at (100, 50), rendered through
// the player to the render device: how many draws it took and the extent of their quads
// as the device places them.
Drawn Render(bool staticText, uint16_t height, uint32_t rgba)
{
    ZUN::CEngine engine{ZUN::SEngineParams()};
    CXR_ZPlayer player;
    EXPECT_TRUE(player.InitRendering(&engine)) << player.GetLastError();
    // The movie's own dictionary, where its static texts find their words.
    TextDictionaryBuilder builder;
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(builder.ParseSource("TITLE = AB A\n", &error)) << error;
    EXPECT_TRUE(builder.Build(&image, &error)) << error;
    const std::string dictionary = "Menu\\" + player.GetTextFolder() + "Test.ztd";
    EXPECT_TRUE(player.GetTextDictionarySet().AddDictionaryImage(dictionary.c_str(), image.data(), image.size()));

    MovieWriter w(1280, 720, 30.0f);
    if (staticText)
        w.DefineText(1, 0, 0, 600, 100, "NoSuchFont", rgba, height, "TITLE");
    else
        w.DefineEditText(1, 0, 0, 600, 100, "NoSuchFont", height, rgba, "TITLE");
    MovieWriter::Place p;
    p.depth = 1;
    p.character = 1;
    p.hasMatrix = true;
    p.matrix.tx = 100;
    p.matrix.ty = 50;
    w.PlaceObject2(p);
    w.ShowFrame();
    CXR_ZFlashFile* movie = Open(player, w.Finish(false));
    if (!movie) return {};
    movie->GetParser()->Parse(nullptr);
    CXR_ZPlacedObj* placed = AtDepth(movie, 1);
    if (!placed) return {};
    if (staticText) {
        auto* text = static_cast<CXR_ZText*>(placed->GetCharacter());
        EXPECT_EQ(text->GetTextRecordCount(), 1u);
        if (text->GetTextRecordCount() != 1) return {};
        text->GetTextRecords(0)->SetFont(TextTest::MemoryFont(u" AB", 10, 10));
    } else {
        auto* field = static_cast<CXR_ZEditText*>(placed->GetCharacter());
        field->SetFont(TextTest::MemoryFont(u" AB", 10, 10));
        field->SetFontHeight(height);
        // The top of its box, as a static text's records sit.
        placed->SetVerticalAlignment(1);
    }
    player.Update(0.0f);
    player.Draw(0.0f);
    engine.GetThreadManager()->RunThirdHooks();
    ZUN::CRenderDevice& device = *engine.GetRenderDevice();
    device.BeginFrame();
    player.Get2dManager()->Render(&device, 0.0f, 0.016f);
    Drawn out;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kDraw || !e.GetBufferDraw().pBuffer) continue;
        const ZUN::SBufferDraw& d = e.GetBufferDraw();
        ++out.draws;
        for (uint32_t i = 0; i < d.vertexCount; ++i) {
            float v[2];
            std::memcpy(v, d.pBuffer->GetData() + size_t(d.firstVertex + d.minIndex + i) * d.stride, sizeof v);
            const ZUN::GMatrix& m = d.world;
            const float x = v[0] * m.m[0][0] + v[1] * m.m[1][0] + m.m[3][0];
            const float y = v[0] * m.m[0][1] + v[1] * m.m[1][1] + m.m[3][1];
            out.left = std::min(out.left, x);
            out.right = std::max(out.right, x);
            out.top = std::min(out.top, y);
            out.bottom = std::max(out.bottom, y);
        }
    }
    return out;
}

// A static text's record is drawn from the top-left corner of its bounds where it is
// placed, its lines as tall as the record's height (the font's own 10 without one) and its
// words laid out as an edit text of that font and height lays them out: "AB A" is four
// glyphs and a space wide, 4.0 line heights.
TEST(StaticText, ARecordDrawsAtItsHeightLaidOutAsAnEditText)
{
    for (uint16_t height : {0, 20, 35}) {
        SCOPED_TRACE(testing::Message() << "height " << height);
        const float line = height ? float(height) : 10.0f;
        const Drawn text = Render(true, height, 0xFFFFFFFFu);
        ASSERT_GT(text.draws, 0) << "the static text reached the render device";
        EXPECT_NEAR(text.left, 100.0f, 0.01f);
        EXPECT_NEAR(text.top, 50.0f, 0.01f);
        EXPECT_NEAR(text.Height(), line, 0.01f);
        EXPECT_NEAR(text.Width(), 4.0f * line, 0.01f);
        const Drawn field = Render(false, height, 0xFFFFFFFFu);
        ASSERT_GT(field.draws, 0);
        EXPECT_NEAR(text.left, field.left, 0.01f);
        EXPECT_NEAR(text.top, field.top, 0.01f);
        EXPECT_NEAR(text.right, field.right, 0.01f);
        EXPECT_NEAR(text.bottom, field.bottom, 0.01f);
    }
}

// A record in a colour of no alpha shows nothing: no draw reaches the device.
TEST(StaticText, ARecordOfATransparentColourDrawsNothing)
{
    EXPECT_EQ(Render(true, 20, 0xFFFFFF00u).draws, 0);
    EXPECT_GT(Render(true, 20, 0xFFFFFF80u).draws, 0);
}

} // namespace
