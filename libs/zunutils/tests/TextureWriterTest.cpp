// Text painted into textures: where each glyph quad lands (shrinking, alignment, mirroring,
// fitting), what the target is cleared to and which channels the glyphs write, the text
// format file, and the posted drawing that waits while the device is lost.
#include "libs/zunutils/TextureWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/GfxFont.h"
#include "libs/zunutils/TextFormat.h"
#include "libs/zunutils/tests/FontFiles.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/Objects3dManager.h"

namespace {

// A drawn quad in target coordinates (0..1, y down) with its texture coordinates.
struct Quad {
    // Corner 0 is the top left and corner 3 the bottom right of an unmirrored quad. Mirroring
    // swaps the texture coordinates and leaves the positions in order, so u0 > u1 or v0 > v1 marks
    // a mirrored glyph.
    float x0, y0, x1, y1, u0, v0, u1, v1;
    // The serial of the texture drawn from, 0 for an untextured quad, and the channel mask in
    // force at the draw.
    uint32_t texture, colourWrite;
};

// Keeps the order of the events, so the index of a quad tells when it was drawn. Device
// coordinates run from -1 to 1 with y up: x = -1 becomes 0, and y = 1 becomes 0 at the top.
std::vector<Quad> DrawnQuads(const ZUN::CRenderDevice& device)
{
    std::vector<Quad> quads;
    for (const ZUN::RenderEvent& e : device.GetEvents()) {
        if (e.kind != ZUN::RenderEventKind::kDraw) continue;
        const ZUN::SUserQuad& q = e.GetQuad();
        quads.push_back({(q.x[0] + 1) / 2, (1 - q.y[0]) / 2, (q.x[3] + 1) / 2, (1 - q.y[3]) / 2, q.s[0], q.t[0], q.s[3],
                         q.t[3], e.source, q.colourWrite});
    }
    return quads;
}

size_t Count(const ZUN::CRenderDevice& device, ZUN::RenderEventKind kind)
{
    size_t n = 0;
    for (const ZUN::RenderEvent& e : device.GetEvents()) n += e.kind == kind;
    return n;
}

// The caller holds a reference to the new texture and must give it back with Release.
ZUN::ITexture* NewTarget(uint32_t width, uint32_t height)
{
    ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
    static_cast<ZUN::CTexture2D*>(t)->Create(width, height, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
    return t;
}

ZUN::SEngineParams Params()
{
    ZUN::SEngineParams params;
    params.m_uiDisplayWidth = 640;
    params.m_uiDisplayHeight = 360;
    return params;
}

} // namespace

// A 256 x 256 font whose 'A' and 'B' are 32 x 64 texels: at font dimension 1 on a
// 256 x 256 target each glyph is 0.125 wide and 0.25 high, and advances by 0.125.
class TextureWriting : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = fonttest::WriteFont("Writer", 256, 256, fonttest::kThreeGlyphs, "s\n0\n");
        font = new CGfxFont(nullptr, folder.c_str(), "Writer");
        // Keeps the font alive for the whole test, whatever the writer does with its own
        // reference; TearDown gives this one back.
        ZUN::ObjectRef::AddRef(font);
        ASSERT_TRUE(font->IsValid());
        ASSERT_TRUE(writer.Init(&engine));
        writer.SetFont(font);
        destination = NewTarget(256, 256);
        device()->BeginFrame();
    }
    void TearDown() override
    {
        ZUN::ObjectRef::Release(destination);
        ZUN::ObjectRef::Release(font);
    }
    ZUN::CRenderDevice* device() { return engine.GetRenderDevice(); }
    // Draws once and returns the glyph quads alone, in drawing order. It starts a new frame first,
    // so that the events left afterwards belong to this drawing only. A test that needs the
    // background, the clear or the alpha pass reads the device's events again after the call.
    std::vector<Quad> Write(const std::u16string& text, ZUN::ITexture* source = nullptr, ZUN::ITexture* work = nullptr)
    {
        device()->BeginFrame();
        EXPECT_TRUE(writer.WriteNow(source, destination, text, work));
        std::vector<Quad> glyphs;
        // Background and alpha quads do not use the font's texture, so comparing serials drops
        // them.
        for (const Quad& q : DrawnQuads(*device()))
            if (q.texture == font->GetTexture()->GetSerial()) glyphs.push_back(q);
        return glyphs;
    }

    // The engine is declared before the writer and so outlives it: members are destroyed in
    // reverse order, and the writer works with this engine until its end.
    ZUN::CEngine engine{Params()};
    CGfxFont* font = nullptr;
    TextureWriter writer;
    ZUN::ITexture* destination = nullptr;
};

TEST_F(TextureWriting, ATooWideTextShrinksInTenthsUntilItFitsButNotBelowATenth)
{
    writer.SetLayout(0.0f, 0.0f, eLEFT);
    // Ten glyphs: 1.25 of the target at font dimension 1, so drawn at 0.8.
    std::vector<Quad> q = Write(u"AAAAAAAAAA");
    // Steps of a tenth: at 0.9 the text is 1.125 wide, at 0.8 exactly 1.0, which fits. The
    // tolerance allows for the rounding of repeated steps.
    ASSERT_EQ(q.size(), 10u);
    EXPECT_NEAR(q[0].x1 - q[0].x0, 0.125f * 0.8f, 1e-5f);
    EXPECT_NEAR(q[0].y1 - q[0].y0, 0.25f * 0.8f, 1e-5f);
    EXPECT_LE(q.back().x1, 1.0f + 1e-5f);

    // Eleven glyphs: 1.375, drawn at 0.7.
    q = Write(u"AAAAAAAAAAA");
    EXPECT_NEAR(q[0].x1 - q[0].x0, 0.125f * 0.7f, 1e-5f);

    // A hundred: even a tenth is too wide; drawn at a tenth, running past the edge.
    q = Write(std::u16string(100, u'A'));
    // At a tenth, 100 glyphs of 0.0125 still take 1.25 of the width. All of them are drawn all the
    // same; none is dropped at the edge.
    ASSERT_EQ(q.size(), 100u);
    EXPECT_NEAR(q[0].x1 - q[0].x0, 0.0125f, 1e-6f);
    EXPECT_GT(q.back().x1, 1.0f);

    // A scale the steps cannot lower, or no number at all, goes to a tenth at once.
    for (float dimension : {1e30f, std::nanf("")}) {
        // Taking 0.1 from 1e30 gives the same float again, and comparisons with NaN are false, so
        // stepping down would never end for the one and never begin properly for the other.
        writer.SetFontDimension(dimension);
        q = Write(u"AB");
        ASSERT_EQ(q.size(), 2u);
        EXPECT_NEAR(q[0].x1 - q[0].x0, 0.0125f, 1e-6f) << dimension;
    }

    // A text that fits keeps the font dimension.
    writer.SetFontDimension(1.5f);
    // 1.5 times 0.125 is 0.1875 for each glyph and 0.375 for both, well inside the target.
    q = Write(u"AB");
    EXPECT_NEAR(q[0].x1 - q[0].x0, 0.1875f, 1e-6f);
}

TEST_F(TextureWriting, AlignmentPlacesTheStartPointAtTheLeftEndRightEndOrMiddle)
{
    struct Case {
        int32_t alignment;
        float startX, firstX, lastX1;
    };
    // "AB" is 0.25 wide. Right alignment starts it at 1.0 - 0.25 = 0.75, centring at 0.5 - 0.125 =
    // 0.375. Alignment acts on x alone; the start's y stays the top edge in each case.
    const Case cases[] = {{eLEFT, 0.25f, 0.25f, 0.5f}, {eRIGHT, 1.0f, 0.75f, 1.0f}, {eCENTER, 0.5f, 0.375f, 0.625f}};
    for (const Case& c : cases) {
        writer.SetLayout(c.startX, 0.5f, c.alignment);
        const std::vector<Quad> q = Write(u"AB");
        ASSERT_EQ(q.size(), 2u);
        EXPECT_FLOAT_EQ(q[0].x0, c.firstX) << c.alignment;
        EXPECT_FLOAT_EQ(q[1].x1, c.lastX1) << c.alignment;
        EXPECT_FLOAT_EQ(q[0].y0, 0.5f);
        EXPECT_FLOAT_EQ(q[0].y1, 0.75f);
    }
}

TEST_F(TextureWriting, HorizontalMirroringDrawsTheLastCharacterFirstWithItsGlyphMirrored)
{
    writer.SetLayout(0.0f, 0.0f, eLEFT);
    std::vector<Quad> q = Write(u"AB");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].u0, 0.0f); // A, as it is
    EXPECT_FLOAT_EQ(q[0].u1, 0.125f);

    writer.SetMirrorHorizontally();
    q = Write(u"AB");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_FLOAT_EQ(q[0].x0, 0.0f) << "B at the pen start";
    // B lies at u 0.125 to 0.25 in the font texture. Its ends are swapped and it comes first, so
    // the line as a whole reads as its mirror image, not just each letter.
    EXPECT_FLOAT_EQ(q[0].u0, 0.25f);
    EXPECT_FLOAT_EQ(q[0].u1, 0.125f);
    EXPECT_FLOAT_EQ(q[1].x0, 0.125f);
    EXPECT_FLOAT_EQ(q[1].u0, 0.125f);
    EXPECT_FLOAT_EQ(q[1].u1, 0.0f);
    EXPECT_FLOAT_EQ(q[1].v0, 0.0f) << "not turned upside down";

    writer.SetMirrorVertically();
    q = Write(u"A");
    // The glyph is 64 of 256 texels high, so v runs from 0 to 0.25, and here from 0.25 back to 0.
    EXPECT_FLOAT_EQ(q[0].v0, 0.25f);
    EXPECT_FLOAT_EQ(q[0].v1, 0.0f);
}

TEST_F(TextureWriting, TheFitBoxCentresTheTextInItsHeightWithoutMovingTheStart)
{
    writer.SetLayout(0.0f, 0.1f, eLEFT);
    // "AB" is 0.25 wide and 0.25 high: a box 0.25 wide leaves the scale, its height 0.5
    // puts the text 0.125 lower.
    writer.SetFitBox(true, 0.25f, 0.5f);
    // The top is 0.1 + (0.5 - 0.25) / 2 = 0.225. Drawing twice shows that the shift is not added
    // to the stored start, which would put the second text at 0.35.
    for (int drawing = 0; drawing < 2; ++drawing) {
        const std::vector<Quad> q = Write(u"AB");
        ASSERT_EQ(q.size(), 2u);
        EXPECT_FLOAT_EQ(q[0].y0, 0.225f) << "drawing " << drawing;
        EXPECT_FLOAT_EQ(q[0].y1, 0.475f) << "drawing " << drawing;
        EXPECT_FLOAT_EQ(q[1].x1, 0.25f);
    }
    EXPECT_FLOAT_EQ(writer.GetStartY(), 0.1f);

    // A narrower box scales the text down to its width.
    writer.SetFitBox(true, 0.125f, 0.5f);
    const std::vector<Quad> q = Write(u"AB");
    // A box half as wide as the text halves both directions, so the height becomes 0.125 and the
    // shift (0.5 - 0.125) / 2 = 0.1875.
    EXPECT_FLOAT_EQ(q[1].x1, 0.125f);
    EXPECT_FLOAT_EQ(q[0].y1 - q[0].y0, 0.125f);
    EXPECT_FLOAT_EQ(q[0].y0, 0.1f + 0.1875f);
}

TEST_F(TextureWriting, LimitWidthSqueezesOnlyHorizontally)
{
    writer.SetLayout(0.0f, 0.0f, eLEFT);
    writer.SetLimitWidth(true, 0.125f);
    const std::vector<Quad> q = Write(u"AB");
    ASSERT_EQ(q.size(), 2u);
    // Unlike the fit box, the width limit leaves the height at 0.25: the glyphs get narrower, not
    // smaller.
    EXPECT_FLOAT_EQ(q[1].x1, 0.125f);
    EXPECT_FLOAT_EQ(q[0].y1 - q[0].y0, 0.25f);
}

TEST_F(TextureWriting, TheTargetIsClearedAndTheSourceCopiedUnlessTheSourceIsTheWorkTarget)
{
    ZUN::ITexture* source = NewTarget(256, 256);
    writer.SetLayout(0.5f, 0.5f, eCENTER);
    Write(u"A", source);
    EXPECT_EQ(Count(*device(), ZUN::RenderEventKind::kClear), 1u);
    // Write returns glyphs only, so the background quad has to be looked up among all the drawn
    // ones.
    std::vector<Quad> all = DrawnQuads(*device());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].texture, source->GetSerial()) << "the background first, over the whole target";
    EXPECT_FLOAT_EQ(all[0].x0, 0.0f);
    EXPECT_FLOAT_EQ(all[0].x1, 1.0f);
    // The text is not drawn straight into the destination: a blit from the work target must bring
    // it there.
    bool converted = false;
    for (const ZUN::RenderEvent& e : device()->GetEvents())
        if (e.kind == ZUN::RenderEventKind::kBlit && e.targets[0] == destination->GetSerial()) converted = true;
    EXPECT_TRUE(converted);
    EXPECT_EQ(writer.GetSource(), source) << "the source stays held";

    // With the source as the work target the picture is already in place. A clear would erase it,
    // and copying it would read from the very texture being drawn to.
    Write(u"A", source, source);
    EXPECT_EQ(Count(*device(), ZUN::RenderEventKind::kClear), 0u);
    all = DrawnQuads(*device());
    ASSERT_EQ(all.size(), 1u) << "only the glyph, over the picture";
    EXPECT_EQ(all[0].texture, font->GetTexture()->GetSerial());
    for (const ZUN::RenderEvent& e : device()->GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kDraw) {
            EXPECT_EQ(e.targets[0], source->GetSerial());
        }
    }
    // Each state and target context opened by the two drawings must be closed again, or later
    // drawing would inherit their settings.
    EXPECT_EQ(device()->GetOpenStateContexts(), 0);
    EXPECT_EQ(device()->GetOpenTargetContexts(), 0);
    ZUN::ObjectRef::Release(source);
}

// Each drawing looks through a camera of the engine's camera class, made by its object
// manager for that drawing.
TEST_F(TextureWriting, EachDrawingTakesACameraFromTheEngineObjectManager)
{
    // The count is read afresh in each round, so exactly one camera per drawing is required:
    // reusing the first one would fail the second round.
    for (int drawing = 1; drawing <= 2; ++drawing) {
        const uint32_t before = ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera);
        writer.SetLayout(0.5f, 0.5f, eCENTER);
        const std::vector<Quad> drawn = Write(u"A");
        EXPECT_EQ(ZUN::CObjects3dManager::GetCreatedCount(ZUN::CCamera::kClassCamera), before + 1) << drawing;
        EXPECT_FALSE(drawn.empty()) << drawing;
    }
}

TEST_F(TextureWriting, ChannelOptionsChooseTheClearColourAndTheColourWriteMask)
{
    writer.SetLayout(0.0f, 0.0f, eLEFT);
    std::vector<Quad> q = Write(u"A");
    // The mask has one bit per channel, and 15 is all four. Without blue, bit 4, it is 11; alpha
    // alone is 8.
    EXPECT_EQ(q[0].colourWrite, 15u);

    writer.SetWriteBlue(false);
    q = Write(u"A");
    EXPECT_EQ(q[0].colourWrite, 11u);
    EXPECT_EQ(device()->GetRenderState(1, 0), 15u) << "states given back when drawing ends";

    // Blue is switched on again so that the mask of 8 below comes from the alpha option alone.
    writer.SetWriteBlue(true);
    writer.SetAlphaOnly(true);
    writer.SetOpaqueAlphaPass(true);
    q = Write(u"A");
    EXPECT_EQ(q[0].colourWrite, 8u);
    for (const ZUN::RenderEvent& e : device()->GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kClear) {
            // White with alpha 0: the alpha-only glyphs then change nothing but the alpha of this
            // ground.
            EXPECT_EQ(e.colour.ToARGB(), 0x00FFFFFFu);
        }
    }
    const std::vector<Quad> all = DrawnQuads(*device());
    ASSERT_EQ(all.size(), 2u);
    // It comes after the glyph and covers the full width of the target, with only the alpha
    // channel open.
    EXPECT_EQ(all[1].texture, 0u) << "the opaque-alpha pass is an untextured quad";
    EXPECT_EQ(all[1].colourWrite, 8u);
    EXPECT_FLOAT_EQ(all[1].x1, 1.0f);
}

TEST_F(TextureWriting, NothingIsWrittenWithoutFontOrDestination)
{
    // This writer has a font but gets no destination; the bare one below has an engine but no
    // font. Both kinds are refused before a scene begins, and a refused WriteLater or
    // WriteToNewTexture leaves nothing pending.
    EXPECT_FALSE(writer.WriteNow(nullptr, nullptr, u"A"));
    TextureWriter bare;
    bare.Init(&engine);
    EXPECT_FALSE(bare.WriteNow(nullptr, destination, u"A"));
    EXPECT_FALSE(bare.WriteLater(nullptr, destination, u"A"));
    EXPECT_EQ(bare.WriteToNewTexture(destination, u"A", "New"), nullptr);
    EXPECT_FALSE(bare.IsPending());
    EXPECT_EQ(Count(*device(), ZUN::RenderEventKind::kBeginScene), 0u);
}

TEST_F(TextureWriting, APostedDrawingWaitsWhileTheDeviceIsLostAndIsFreedOnceDrawn)
{
    // The first argument serves as the background and gives the new texture its size. The call
    // only posts the drawing, so the returned texture has no picture until a frame runs with the
    // device available.
    ZUN::ITexture* made = writer.WriteToNewTexture(destination, u"AB", "Plate");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetWidth(), 256u);
    EXPECT_TRUE(writer.IsPending());
    ZUN::CThreadManager* threads = engine.GetThreadManager();
    EXPECT_EQ(threads->GetSyncCount(), 1u);

    // A negative level makes the device count as lost. Two frames are run to show that the drawing
    // is put off each time rather than dropped or posted again.
    device()->GetNativeDevice()->SetCooperativeLevel(-1);
    engine.RunFrame(0.0f, 0.033f);
    engine.RunFrame(0.033f, 0.033f);
    EXPECT_TRUE(writer.IsPending());
    EXPECT_EQ(Count(*device(), ZUN::RenderEventKind::kDraw), 0u);
    EXPECT_EQ(threads->GetSyncCount(), 1u) << "a postponed drawing keeps its sync object";

    device()->GetNativeDevice()->SetCooperativeLevel(0);
    // The first frame after the device returns draws the text, with no new call to the writer.
    engine.RunFrame(0.066f, 0.033f);
    EXPECT_FALSE(writer.IsPending());
    const std::vector<Quad> drawn = DrawnQuads(*device());
    ASSERT_EQ(drawn.size(), 3u) << "the background, then two glyphs";
    EXPECT_EQ(drawn[0].texture, destination->GetSerial());
    EXPECT_EQ(made->GetWriteCount(), 1u) << "the new texture received the picture";
    // The sync object outlives the frame that draws and goes in the next one, so the count may
    // only be checked after this second frame.
    engine.RunFrame(0.1f, 0.033f);
    EXPECT_EQ(threads->GetSyncCount(), 0u) << "freed at the synchronisation after the drawing";
    EXPECT_FALSE(writer.HasPostedCommand());
    engine.RunFrame(0.133f, 0.033f);
    EXPECT_EQ(Count(*device(), ZUN::RenderEventKind::kDraw), 0u) << "drawn once";
    ZUN::ObjectRef::Release(made);
}

TEST_F(TextureWriting, ADestroyedWriterTakesItsPostedDrawingAway)
{
    ZUN::CThreadManager* threads = engine.GetThreadManager();
    // Taken before the second writer gets the font, so the final comparison shows whether its
    // reference came back.
    const int32_t fontRefs = font->GetRefCount();
    {
        TextureWriter posted;
        posted.Init(&engine);
        posted.SetFont(font);
        // The scope ends with the drawing still posted and no frame run. The writer's destructor
        // must withdraw it at once, as a later frame would otherwise draw for a writer that is
        // gone.
        ASSERT_TRUE(posted.WriteLater(nullptr, destination, u"A"));
        EXPECT_EQ(threads->GetSyncCount(), 1u);
    }
    EXPECT_EQ(threads->GetSyncCount(), 0u);
    engine.RunFrame(0.0f, 0.033f);
    EXPECT_EQ(Count(*device(), ZUN::RenderEventKind::kBeginScene), 0u);
    EXPECT_EQ(font->GetRefCount(), fontRefs) << "the writer gave its font back";
}

TEST_F(TextureWriting, ATextFormatFileSetsLayoutScaleAndMirroring)
{
    const std::string path = QelTest::TempFolder() + "Format.xml";
    fonttest::WriteText(path, "<TextFormat m_bMirrorVertically=\"true\" m_bMirrorHorizontally=\"false\" "
                              "m_fFontDimension=\"0.5\" m_oStartPoint_horiz=\"0.75\" m_oStartPoint_vert=\"0.2\" "
                              "m_iTextAlignment=\"eRIGHT\"/>");
    // Options and file system are shared by the whole process and put back by hand at the end. The
    // checks in between use EXPECT for that reason: a failing ASSERT would return before the
    // restore.
    const uint32_t options = GetXmlManager()->GetOptions();
    ZUN::IFileSystem* files = ZUN::IFileSystem::GetCurrentFileSystem();
    ZUN::IFileSystem::MountDefaultFileSystem();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);

    // A colour other than white shows two things: failed loads keep it, and the successful load,
    // whose file names no colour, sets it to white.
    writer.SetColor(ZUN::GColor::FromARGB(0xFF102030u));
    EXPECT_FALSE(writer.ApplyTextFormat(&engine, (QelTest::TempFolder() + "Missing.xml").c_str()));
    EXPECT_EQ(writer.GetColor().ToARGB(), 0xFF102030u) << "a missing file changes nothing";
    EXPECT_FLOAT_EQ(writer.GetFontDimension(), 1.0f);

    const std::string broken = QelTest::TempFolder() + "Broken.xml";
    // 1e39 is beyond the largest float, about 3.4e38. The start point in the same file is valid,
    // yet it must stay 0 too: a format is applied whole or not at all.
    fonttest::WriteText(broken, "<TextFormat m_fFontDimension=\"1e39\" m_oStartPoint_horiz=\"0.5\"/>");
    EXPECT_FALSE(writer.ApplyTextFormat(&engine, broken.c_str()));
    EXPECT_FLOAT_EQ(writer.GetFontDimension(), 1.0f) << "a number out of range changes nothing";
    EXPECT_FLOAT_EQ(writer.GetStartX(), 0.0f);

    // Comes after the failing files, because their checks rely on the writer's initial scale and
    // start.
    EXPECT_TRUE(writer.ApplyTextFormat(&engine, path.c_str()));
    EXPECT_TRUE(writer.IsMirroredVertically());
    EXPECT_FALSE(writer.IsMirroredHorizontally());
    EXPECT_FLOAT_EQ(writer.GetFontDimension(), 0.5f);
    EXPECT_FLOAT_EQ(writer.GetStartX(), 0.75f);
    EXPECT_FLOAT_EQ(writer.GetStartY(), 0.2f);
    EXPECT_EQ(writer.GetAlignment(), eRIGHT);
    EXPECT_EQ(writer.GetColor().ToARGB(), 0xFFFFFFFFu);

    GetXmlManager()->SetOptions(options);
    ZUN::IFileSystem::SetCurrentFileSystem(files);
}
