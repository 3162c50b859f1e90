// The UI renderer: what a recorded frame becomes (commands, merged runs, colours), how the
// ring of three frames moves, and what the device is asked when the frame plays back.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/engine/ThreadManager.h"
#include "platform/render/Camera.h"
#include "platform/render/EffectWrapper.h"
#include "platform/render/Engine.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/Texture.h"
#include "platform/render/VertexBuffer.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/VertexManager.h"

using UI::MT_Renderer;
using UI::Renderer;

namespace {

// Sizes of the two buffers in each pool, handed to the pools and the ring alike. A run fits while
// used + count stays below the capacity, so at most 4,999 vertices go into the first buffer. The
// fill counts in the tests below are chosen around that limit.
const uint32_t kFramePools[2] = {5000, 13000};
// Four x, y, z corners of a 10 by 10 quad, in the order (0,0), (10,0), (0,10), (10,10). A quad is
// recorded as two triangles, six vertices, so the vertex counts below are multiples of six per
// quad. kUvs follows the same corner order.
const float kCorners[12] = {0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0};
const float kUvs[8] = {0, 0, 1, 0, 0, 1, 1, 1};

// The texture comes back with one reference that belongs to the caller, who has to give it up with
// ObjectRef::Release. The reference counts expected in the tests include that one.
ZUN::ITexture* MakeTexture(uint32_t w, uint32_t h)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(w, h, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
    return t;
}

} // namespace

// Joins one engine, three vertex pools and the ring of three renderers. Pool i serves renderer i,
// so the ring's fill index picks both. A test records between Begin() and End(), inspects
// Filling() while the index still names that frame, then calls Play() to move the ring and reads
// what the device logged. Each test also checks for leaks, because TearDown compares the number of
// live render objects with the one taken before the engine existed.
class UiRenderer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the engine is made, so that the engine's own render objects count as leaks
        // too if they outlive it.
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        for (UI::VertexManager& vm : m_vms) ASSERT_TRUE(vm.Initialize(m_engine.get(), "ui", kFramePools, 2, 1));
        ASSERT_TRUE(m_mt.Initialize(m_engine.get(), "PlixFronRenderer", kFramePools, 2, 1, m_vms));
        m_texture = MakeTexture(64, 64);
    }
    void TearDown() override
    {
        // The ring goes first, while the engine is still there: its release takes a synchroniser
        // out of the engine's thread manager. The engine goes last, and the count is compared
        // after it, when nothing of the fixture is left to hold an object.
        m_mt.Release();
        ZUN::ObjectRef::Release(m_texture);
        for (UI::VertexManager& vm : m_vms) vm.Release();
        m_engine.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    ZUN::CRenderDevice& Device() { return *m_engine->GetRenderDevice(); }
    // Looked up anew on each call. After Play() or RunThirdHooks() it names another renderer, so a
    // frame's commands have to be read before that, or its index kept.
    Renderer& Filling() { return *m_mt.GetRenderer(m_mt.GetFillIndex()); }
    UI::VertexManager& FillingPools() { return m_vms[m_mt.GetFillIndex()]; }
    void Begin()
    {
        // The pool opens before the ring starts recording and closes after it, since draws write
        // their vertices into the pool in between. Both calls use the same index, as the ring
        // moves at the synchronisation point and not here.
        FillingPools().BeginFrame();
        m_mt.BeginFrame();
    }
    void End()
    {
        m_mt.EndFrame();
        FillingPools().EndFrame();
    }
    // The synchronisation point, then the render side plays the frame recorded before it.
    void Play()
    {
        // Moves the ring by one: the renderer just filled becomes the one Render() plays. Without
        // this step Render() would play the frame before it.
        m_engine->GetThreadManager()->RunThirdHooks();
        // Starts a new event log, so Draws() and FindState() see this playback and not an earlier
        // one.
        Device().BeginFrame();
        ZUN::CRenderDeviceStateContext context(&Device());
        m_mt.Render(&context, 0, 0);
    }
    // Copies the draw events out in the order they were issued, leaving out states, clears and
    // resolves. Index i in a test is therefore the i-th draw played.
    std::vector<ZUN::RenderEvent> Draws() const
    {
        std::vector<ZUN::RenderEvent> out;
        for (const ZUN::RenderEvent& e : m_engine->GetRenderDevice()->GetEvents())
            if (e.kind == ZUN::RenderEventKind::kDraw) out.push_back(e);
        return out;
    }
    // Gives the first matching state event at or after `from`, or null when the state was not set.
    // The event keeps the state's number in `flags` and what it was set to in `value`. A later
    // write that restores the state is not what this finds. The pointer leads into the device's
    // own log, so use it before the device records again.
    const ZUN::RenderEvent* FindState(uint32_t kind, uint32_t state, size_t from = 0) const
    {
        const auto& events = m_engine->GetRenderDevice()->GetEvents();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].kind == ZUN::RenderEventKind::kState && events[i].stateKind == kind && events[i].flags == state)
                return &events[i];
        return nullptr;
    }

    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    UI::VertexManager m_vms[3];
    MT_Renderer m_mt;
    ZUN::ITexture* m_texture = nullptr;
};

TEST_F(UiRenderer, QuadsOfOneTextureMergeUntilTheTransformChanges)
{
    Begin();
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
    // Two quads of six vertices with equal state become one command of 12 vertices.
    ASSERT_EQ(1u, Filling().GetCommands().size());
    EXPECT_EQ(12u, Filling().GetCommands()[0].vertexCount);
    ZUN::GMatrix shift = ZUN::GMatrix::IDENTITY;
    shift.SetTranslation(ZUN::GVector3{5, 0, 0});
    m_mt.PushTransform(shift);
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
    m_mt.PopTransform();
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
    End();
    const auto& commands = Filling().GetCommands();
    // The third quad equals the first two in state, yet it opens a command of its own: a draw can
    // join the latest command but not reach back past the shifted one. Each of the three commands
    // holds a texture reference, which with the fixture's own gives the four counted below.
    ASSERT_EQ(3u, commands.size());
    EXPECT_EQ(12, commands[1].firstVertex);
    EXPECT_EQ(5.0f, commands[1].transform(3, 0));
    EXPECT_EQ(0.0f, commands[2].transform(3, 0));
    // Each counted texture reference is the list's own.
    EXPECT_EQ(4, m_texture->GetRefCount());
}

TEST_F(UiRenderer, StripsLinesAndOtherTexturesNeverMerge)
{
    const float pos[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    Begin();
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleStrip, pos, kUvs, 4, 0xFFFFFFFFu, m_texture, nullptr));
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleStrip, pos, kUvs, 4, 0xFFFFFFFFu, m_texture, nullptr));
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kLineList, pos, kUvs, 4, 0xFFFFFFFFu, nullptr, nullptr));
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kLineList, pos, kUvs, 4, 0xFFFFFFFFu, nullptr, nullptr));
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos, kUvs, 3, 0xFFFFFFFFu, nullptr, nullptr));
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos, kUvs, 3, 0xFFFFFFFFu, m_texture, nullptr));
    End();
    // One command per draw: two strips, two line lists and two triangle lists. The strips and
    // lines stay apart even with equal state, while the triangle lists are split by their texture,
    // null against m_texture.
    EXPECT_EQ(6u, Filling().GetCommands().size());
}

TEST_F(UiRenderer, TriangleListsWithOtherMaskColoursOpenTheirOwnCommand)
{
    const float pos[6] = {0, 0, 1, 0, 0, 1};
    // skinA and skinB differ in the first colour alone, so one differing entry has to be enough to
    // split the run.
    const uint32_t skinA[3] = {0xFF102030u, 0xFF405060u, 0xFF708090u};
    const uint32_t skinB[3] = {0xFFA0B0C0u, 0xFF405060u, 0xFF708090u};
    Begin();
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos, kUvs, 3, 0xFFFFFFFFu, nullptr, skinA));
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos, kUvs, 3, 0xFFFFFFFFu, nullptr, skinA));
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos, kUvs, 3, 0xFFFFFFFFu, nullptr, skinB));
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos, kUvs, 3, 0xFFFFFFFFu, nullptr, nullptr));
    End();
    // Four draws leave three commands: the two with skinA merge, skinB opens the second, and no
    // mask at all opens the third. Checked before Play(), after which Filling() is another
    // renderer.
    ASSERT_EQ(3u, Filling().GetCommands().size());
    Play();
    auto draws = Draws();
    ASSERT_EQ(3u, draws.size());
    EXPECT_EQ(ZUN::EffectWrapper::kTechniqueUntexturedMask, draws[0].GetBufferDraw().technique);
    EXPECT_EQ(0xFF102030u, draws[0].GetBufferDraw().mask[0]);
    // The value of a draw event counts primitives: two merged lists of three vertices make two
    // triangles.
    EXPECT_EQ(2u, draws[0].value);
    EXPECT_EQ(0xFFA0B0C0u, draws[1].GetBufferDraw().mask[0]);
    EXPECT_EQ(ZUN::EffectWrapper::kTechniqueUntextured, draws[2].GetBufferDraw().technique);
}

TEST_F(UiRenderer, ColoursModulateWithTheStackTop)
{
    // The colour stack works without an open frame, so the test pushes straight on the renderer.
    Renderer& r = Filling();
    r.PushColor(0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFFFFu, r.GetTopColor());
    // The first colour goes onto an empty stack unchanged; each further one is multiplied by the
    // top, channel by channel, as a * b / 256 rounded down. White on white thus darkens a little:
    // 255 * 255 / 256 = 254, or 0xFE. Likewise 0x80 under white becomes 128 * 255 / 256 = 127, or
    // 0x7F.
    r.PushColor(0xFFFFFFFFu);
    EXPECT_EQ(0xFEFEFEFEu, r.GetTopColor());
    r.PopColor();
    r.PushColor(0x80402010u);
    EXPECT_EQ(0x7F3F1F0Fu, r.GetTopColor());
    r.PopColor();
    r.PopColor();
    EXPECT_EQ(0u, r.GetColorDepth());
    struct Case {
        uint32_t a, b, out;
    } cases[] = {{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFEFEFEFEu}, {0x00FF00FFu, 0xFF00FF00u, 0}, {0x80808080u, 0xFFFFFFFFu, 0x7F7F7F7Fu}};
    for (const Case& c : cases) EXPECT_EQ(c.out, Renderer::ModulateColor(c.a, c.b)) << std::hex << c.a;
}

TEST_F(UiRenderer, TheRingAdvancesAtTheSynchronisationPointAndDrawsTheFrameBefore)
{
    EXPECT_EQ(1u, m_mt.GetFillIndex());
    EXPECT_EQ(0u, m_mt.GetRenderIndex());
    ZUN::CThreadManager* threads = m_engine->GetThreadManager();
    // Seven steps take the ring round more than twice. Filling starts at 1 and playback at 0, and
    // playback stays one behind: k = 1 gives 2 and 1, k = 2 gives 0 and 2, k = 7 gives 2 and 1.
    for (uint32_t k = 1; k <= 7; ++k) {
        threads->RunThirdHooks();
        EXPECT_EQ((1 + k) % 3, m_mt.GetFillIndex()) << k;
        EXPECT_EQ(k % 3, m_mt.GetRenderIndex()) << k;
    }
    // Recorded into renderer f, drawn once the ring has moved on by one, then released.
    Begin();
    // Kept because Play() moves the fill index on; the same number must then turn up as the render
    // index.
    const uint32_t recorded = m_mt.GetFillIndex();
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
    End();
    Play();
    EXPECT_EQ(recorded, m_mt.GetRenderIndex());
    EXPECT_EQ(1u, Draws().size());
    // Compared as a difference and not as a fixed number, so that holders other than the command
    // do not matter. The next step of the ring ends this renderer's turn at playback, which
    // empties its list and gives back the command's reference.
    const int32_t refs = m_texture->GetRefCount();
    threads->RunThirdHooks();
    EXPECT_TRUE(m_mt.GetRenderer(recorded)->GetCommands().empty());
    EXPECT_EQ(refs - 1, m_texture->GetRefCount());
    // An empty frame plays nothing.
    Device().BeginFrame();
    ZUN::CRenderDeviceStateContext context(&Device());
    m_mt.Render(&context, 0, 0);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(UiRenderer, ADrawIntoFullPoolsFailsAndRecordsNothing)
{
    Begin();
    std::vector<float> pos(2 * 4998, 0.0f), uvs(2 * 4998, 0.0f);
    // 4,998 vertices fit the empty first buffer of 5,000. The quad after them would need 5,004, so
    // it goes to the second buffer and leaves six vertices used there.
    ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos.data(), uvs.data(), 4998, 0xFFFFFFFFu, nullptr,
                                         nullptr));
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture)); // moves to the second buffer
    pos.assign(2 * 13000, 0.0f);
    uvs.assign(2 * 13000, 0.0f);
    const size_t before = Filling().GetCommands().size();
    const uint32_t vertices = Filling().GetCommands().back().vertexCount;
    // Six used plus 13,000 exceeds the last buffer, and there is no further one to move to.
    EXPECT_FALSE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos.data(), uvs.data(), 13000, 0xFFFFFFFFu,
                                          m_texture, nullptr));
    // Twelve of 13,000 vertices would be enough for this quad, yet it is refused as well: once a
    // run has failed, the frame counts as full. The checks after it show that neither failure
    // added a command or lengthened the last one.
    EXPECT_FALSE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
    EXPECT_EQ(before, Filling().GetCommands().size());
    EXPECT_EQ(vertices, Filling().GetCommands().back().vertexCount);
    End();
}

TEST_F(UiRenderer, EncodedQuadsRecordWhatTheSameQuadsDrawnOneByOneRecord)
{
    constexpr uint32_t kQuads = 4;
    // The tint is there to show that both ways colour alike. DrawQuad applies the colour stack by
    // itself, while encoded vertices are copied as they are and need DrawColor() beforehand. By
    // the rule of ModulateColor the two values give 0x7F1F305F.
    const uint32_t colour = 0xFF204060u, tint = 0x80FFC0FFu;
    // Vertices already in the run: none, or so many that the run's last quad goes to the
    // next buffer (each quad alone fits until then).
    for (const uint32_t filler : {0u, 4980u}) {
        struct Frame {
            std::vector<Renderer::Command> commands;
            std::vector<uint8_t> bytes;
        } frames[2];
        for (int encoded = 0; encoded < 2; ++encoded) {
            // Both passes record into the same renderer and pool, with no step of the ring between
            // them. The list has to be emptied by hand, or the second pass would add to the first.
            // Sharing the pool is also what lets buffer pointers and first vertices be compared.
            Filling().ReleaseCommands();
            Begin();
            std::vector<float> pos(2 * size_t(filler), 0.0f), uvs(2 * size_t(filler), 0.0f);
            if (filler)
                ASSERT_TRUE(m_mt.DrawVerticesUniform(Renderer::kTriangleList, pos.data(), uvs.data(), filler,
                                                     0xFFFFFFFFu, nullptr, nullptr));
            m_mt.PushColor(tint);
            float corners[kQuads][12];
            // Every third float is an x, so quad q is moved right by 10 * q and the four quads
            // stand side by side.
            for (uint32_t q = 0; q < kQuads; ++q)
                for (int i = 0; i < 12; ++i) corners[q][i] = kCorners[i] + (i % 3 == 0 ? 10.0f * float(q) : 0.0f);
            if (encoded) {
                // The corners of the two triangles, 0-1-2 and 1-3-2. The order has to be the one
                // DrawQuad writes, because the bytes are compared one for one.
                static const int kOrder[6] = {0, 1, 2, 1, 3, 2};
                std::vector<uint8_t> quads(kQuads * 6 * UI::VertexManager::kVertexSize);
                uint8_t* out = quads.data();
                for (uint32_t q = 0; q < kQuads; ++q)
                    for (const int k : kOrder) {
                        UI::VertexManager::EncodeVertex(out, corners[q][3 * k], corners[q][3 * k + 1], corners[q][3 * k + 2],
                                                        kUvs[2 * k], kUvs[2 * k + 1], m_mt.DrawColor(colour));
                        out += UI::VertexManager::kVertexSize;
                    }
                EXPECT_TRUE(m_mt.DrawEncodedQuads(quads.data(), kQuads, m_texture));
            } else {
                for (uint32_t q = 0; q < kQuads; ++q) EXPECT_TRUE(m_mt.DrawQuad(corners[q], kUvs, colour, m_texture));
            }
            m_mt.PopColor();
            End();
            Frame& f = frames[encoded];
            // Commands and bytes are copied out now, since the next pass writes over the same
            // buffers.
            f.commands = Filling().GetCommands();
            for (const Renderer::Command& c : f.commands) {
                // The filler was drawn without a texture, so this passes over it and keeps the
                // quads' vertices alone.
                if (c.pTexture != m_texture) continue;
                const uint8_t* at = c.pVertexBuffer->GetData() + size_t(c.firstVertex) * UI::VertexManager::kVertexSize;
                f.bytes.insert(f.bytes.end(), at, at + size_t(c.vertexCount) * UI::VertexManager::kVertexSize);
            }
        }
        ASSERT_EQ(frames[0].commands.size(), frames[1].commands.size()) << filler;
        // With 4,980 vertices in front, three quads reach 4,998 and still fit; the fourth would
        // reach 5,004 and goes to the next buffer. That makes the filler, a run of 18 vertices and
        // a run of 6. Without filler all 24 vertices are one run.
        EXPECT_EQ(frames[1].commands.size(), filler ? 3u : 1u) << "the filler, then one run per buffer";
        for (size_t i = 0; i < frames[0].commands.size(); ++i) {
            const Renderer::Command &a = frames[0].commands[i], &b = frames[1].commands[i];
            EXPECT_EQ(a.pVertexBuffer, b.pVertexBuffer) << filler << " " << i;
            EXPECT_EQ(a.firstVertex, b.firstVertex) << filler << " " << i;
            EXPECT_EQ(a.vertexCount, b.vertexCount) << filler << " " << i;
            EXPECT_EQ(a.pTexture, b.pTexture) << filler << " " << i;
        }
        EXPECT_EQ(frames[0].bytes.size(), size_t(kQuads) * 6 * UI::VertexManager::kVertexSize);
        EXPECT_EQ(frames[0].bytes, frames[1].bytes) << filler;
    }
    Filling().ReleaseCommands();
}

TEST_F(UiRenderer, MasksMarkTheStencilThenDrawOnlyWhereItWasMarked)
{
    Begin();
    m_mt.BeginMask();
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, nullptr));
    m_mt.ApplyMask();
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
    m_mt.EndMask();
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
    End();
    // The three mask calls are commands of their own beside the three quads. They also keep the
    // quads apart: the last two share a texture but must be drawn under different stencil states.
    EXPECT_EQ(6u, Filling().GetCommands().size());
    Play();
    auto draws = Draws();
    ASSERT_EQ(3u, draws.size());
    struct Expect {
        uint32_t colourWrite, stencilEnable, stencilFunc, stencilRef;
    } expect[3] = {{0, 1, 7, 1}, {0xF, 1, 1, 0}, {0xF, 0, 1, 0}};
    // Row i belongs to draw i: the mask's shape with colour writing at 0, the quad drawn through
    // the mask with the stencil still enabled, and the quad after EndMask with it disabled.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expect[i].colourWrite, draws[i].GetBufferDraw().colourWrite) << i;
        EXPECT_EQ(expect[i].stencilEnable, draws[i].GetBufferDraw().stencilEnable) << i;
        EXPECT_EQ(expect[i].stencilFunc, draws[i].GetBufferDraw().stencilFunc) << i;
        EXPECT_EQ(expect[i].stencilRef, draws[i].GetBufferDraw().stencilRef) << i;
    }
    // Begin mask replaces (2) on every outcome and clears the stencil alone.
    for (uint32_t op = 5; op <= 7; ++op) ASSERT_NE(nullptr, FindState(1, op)) << op;
    // FindState returns the first write, which is the one made when the mask begins.
    EXPECT_EQ(2u, FindState(1, 5)->value);
    size_t clears = 0;
    for (const ZUN::RenderEvent& e : Device().GetEvents())
        if (e.kind == ZUN::RenderEventKind::kClear) {
            ++clears;
            EXPECT_EQ(ZUN::kClearStencil, e.flags);
            EXPECT_EQ(0u, e.stencil);
        }
    // One clear for the whole mask. A second one at ApplyMask would wipe the marks the next quad
    // is tested against.
    EXPECT_EQ(1u, clears);
    EXPECT_EQ(ZUN::EffectWrapper::kTechniqueUntextured, draws[0].GetBufferDraw().technique);
    EXPECT_EQ(ZUN::EffectWrapper::kTechniqueTextured, draws[1].GetBufferDraw().technique);
    EXPECT_EQ(m_texture->GetSerial(), draws[1].GetBufferDraw().texture);
}

TEST_F(UiRenderer, RenderToTextureDrawsIntoTheTargetWithAlphaBlending)
{
    ZUN::ITexture* target = MakeTexture(256, 128);
    ZUN::CCamera camera;
    Begin();
    m_mt.PushRenderTarget(target, &camera);
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFF00FF00u, nullptr));
    m_mt.PopRenderTarget();
    ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFF00FF00u, nullptr));
    End();
    EXPECT_EQ(3, target->GetRefCount()); // ours and the two commands'
    Play();
    auto draws = Draws();
    // The two quads have equal state, but the change of target between them keeps them from
    // merging.
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(target->GetSerial(), draws[0].targets[0]);
    EXPECT_NE(target->GetSerial(), draws[1].targets[0]);
    // The half-pixel offset follows the target drawn into.
    EXPECT_FLOAT_EQ(-1.0f / 256.0f, draws[0].GetBufferDraw().transform(3, 0));
    // Clip space spans two units over 128 rows, so half a pixel is 1/128 here and 1/256 across the
    // 256 columns. The signs differ because clip-space y points up while pixel rows run down.
    EXPECT_FLOAT_EQ(1.0f / 128.0f, draws[0].GetBufferDraw().transform(3, 1));
    // Both flags are assigned, not accumulated, so the last clear and the last resolve of the
    // target decide.
    bool cleared = false, resolved = false;
    for (const ZUN::RenderEvent& e : Device().GetEvents()) {
        if (e.kind == ZUN::RenderEventKind::kClear && e.targets[0] == target->GetSerial())
            cleared = e.flags == ZUN::kClearAll;
        if (e.kind == ZUN::RenderEventKind::kResolve && e.targets[0] == target->GetSerial())
            resolved = e.flags == 0x1F;
    }
    EXPECT_TRUE(cleared);
    EXPECT_TRUE(resolved);
    struct State {
        uint32_t kind, state, value;
    } states[] = {{4, 43, 0}, {1, 1, 0}, {1, 3, 7}, {1, 2, 0}, {1, 20, 0}, {3, 33, 1},
                  {3, 34, 4}, {3, 35, 5}, {4, 48, 0}, {3, 37, 1}, {3, 38, 4}, {3, 39, 1}};
    // Checks the first write of each state, whatever its place in the log. State 34 of kind 3, for
    // instance, must first be set to 4, and reads 0 again after the playback.
    for (const State& s : states) {
        const ZUN::RenderEvent* e = FindState(s.kind, s.state);
        ASSERT_NE(nullptr, e) << s.kind << "/" << s.state;
        EXPECT_EQ(s.value, e->value) << s.kind << "/" << s.state;
    }
    // The blend states are put back once the frame is played.
    EXPECT_EQ(0u, Device().GetRenderState(3, 34));
    // Played inside the frame's scene, the target opens none of its own and leaves the
    // enclosing one open.
    Device().BeginFrame();
    ASSERT_EQ(1, Device().BeginScene("2dManager"));
    {
        ZUN::CRenderDeviceStateContext context(&Device());
        // Plays the same frame a second time. That works because playback leaves the command list
        // alone; the list is emptied when the ring moves on.
        m_mt.Render(&context, 0, 0);
    }
    EXPECT_TRUE(Device().IsInScene());
    EXPECT_EQ(target->GetSerial(), Draws()[0].targets[0]);
    Device().EndScene();
    // The ring leaves the played frame, whose two references go with it: three become one.
    m_engine->GetThreadManager()->RunThirdHooks();
    EXPECT_EQ(1, target->GetRefCount()); // the device and effect never sampled it
    ZUN::ObjectRef::Release(target);
}

TEST_F(UiRenderer, APlayedFrameReplaysTheRecordedVertices)
{
    const float pos[6] = {10, 20, 30, 20, 10, 40};
    const float uvs[6] = {0, 0, 1, 0, 0, 0.5f};
    const uint32_t colours[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    Begin();
    ASSERT_TRUE(m_mt.DrawVertices(Renderer::kTriangleList, pos, uvs, colours, 3, m_texture, nullptr));
    End();
    Play();
    auto draws = Draws();
    ASSERT_EQ(1u, draws.size());
    const ZUN::SBufferDraw& d = draws[0].GetBufferDraw();
    EXPECT_EQ(Renderer::kPrimitiveTriangleList, d.primitiveType);
    EXPECT_EQ(3u, d.vertexCount);
    EXPECT_EQ(20u, d.stride);
    EXPECT_EQ(nullptr, d.instanceStream);
    ASSERT_NE(nullptr, d.pBuffer);
    for (uint32_t i = 0; i < 3; ++i) {
        // Layout of the 20 bytes: x, y, z as floats from 0, u and v as half floats from 12, colour
        // from 16. The fields are copied out with memcpy because the buffer is plain bytes.
        const uint8_t* v = d.pBuffer->GetData() + (d.firstVertex + i) * d.stride;
        float xy[2];
        uint16_t h[2];
        uint32_t c;
        std::memcpy(xy, v, 8);
        std::memcpy(h, v + 12, 4);
        std::memcpy(&c, v + 16, 4);
        EXPECT_EQ(pos[2 * i], xy[0]);
        EXPECT_EQ(pos[2 * i + 1], xy[1]);
        EXPECT_EQ(UI::VertexManager::FloatToHalf(uvs[2 * i + 1]), h[1]);
        // With no colour pushed, the vertex colours arrive untouched. Even a white stack top would
        // have turned 0xFF into 0xFE.
        EXPECT_EQ(colours[i], c);
    }
}

TEST_F(UiRenderer, ReleaseTakesTheSyncroniserOutOfTheThreadManager)
{
    ZUN::CThreadManager* threads = m_engine->GetThreadManager();
    // Already includes the fixture's ring, so the checks look for exactly one more and then one
    // fewer. Both rings are given the same pools, which works here because neither records.
    const size_t before = threads->GetSyncCount();
    MT_Renderer other;
    ASSERT_TRUE(other.Initialize(m_engine.get(), "PlixTextureRenderer", kFramePools, 2, 1, m_vms));
    EXPECT_EQ(before + 1, threads->GetSyncCount());
    EXPECT_EQ("PlixTextureRenderer", other.GetRenderer(2)->GetName());
    other.Release();
    EXPECT_EQ(before, threads->GetSyncCount());
    EXPECT_EQ(nullptr, other.GetRenderer(0));
    // Released, it can be set up again.
    ASSERT_TRUE(other.Initialize(m_engine.get(), "PlixTextureRenderer", kFramePools, 2, 1, m_vms));
    EXPECT_EQ(before + 1, threads->GetSyncCount());
}

// The main thread records while the render side plays the frame before, the two meeting at
// the synchronisation point; run under the thread sanitizer this shows they share nothing
// outside it.
TEST_F(UiRenderer, RecordingAndPlaybackRunOnTwoThreads)
{
    // Two sides meet twice a frame: once when both have finished their half (then the main
    // thread runs the synchronisation point), once to start the next frame.
    std::mutex lock;
    std::condition_variable turn;
    int arrived = 0;
    // Counts finished meetings. The second to arrive resets `arrived`, so a waiting thread cannot
    // judge by that and waits for the generation to change instead. A spurious wake-up then goes
    // back to sleep, and a thread that wakes late still gets through even if the other has already
    // entered the next meeting.
    uint64_t generation = 0;
    auto meet = [&] {
        std::unique_lock<std::mutex> l(lock);
        const uint64_t g = generation;
        if (++arrived == 2) {
            arrived = 0;
            ++generation;
            turn.notify_all();
        } else {
            turn.wait(l, [&] { return generation != g; });
        }
    };
    constexpr int kFrames = 50;
    // Written by the render thread alone and read after join(), so it needs no lock.
    size_t drawn = 0;
    std::thread render([&] {
        for (int frame = 0; frame < kFrames; ++frame) {
            Device().BeginFrame();
            {
                // The context ends with this block, before the meeting, so the render side has
                // nothing in use while the ring moves.
                ZUN::CRenderDeviceStateContext context(&Device());
                m_mt.Render(&context, 0, 0);
            }
            drawn += Draws().size();
            meet(); // halves done
            meet(); // synchronised
        }
    });
    for (int frame = 0; frame < kFrames; ++frame) {
        Begin();
        // Twenty quads with equal state merge into one command of 120 vertices, hence one draw per
        // played frame.
        for (int q = 0; q < 20; ++q) ASSERT_TRUE(m_mt.DrawQuad(kCorners, kUvs, 0xFFFFFFFFu, m_texture));
        End();
        meet();
        m_engine->GetThreadManager()->RunThirdHooks(); // both sides stand still here
        meet();
    }
    render.join();
    // Fifty steps from index 1 end at 51 % 3 = 0. The first playback finds renderer 0 empty, and
    // the frame recorded last is not played, which leaves 49 draws.
    EXPECT_EQ((1u + kFrames) % 3u, m_mt.GetFillIndex());
    // Every frame but the last was played one frame later, its quads as one draw.
    EXPECT_EQ(static_cast<size_t>(kFrames - 1), drawn);
}
