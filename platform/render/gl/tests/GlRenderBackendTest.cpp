// The OpenGL backend in a 256 x 256 window, its display buffer read back: clears, a
// triangle's coverage and front face, the depth test (depth kept 0..1 by clip control and
// mapped by the programs), blending at 50 %, a one-pixel sprite, DXT textures sampled as
// TextureDecode gives them (uploaded compressed and decoded), a conversion's copy on the GPU,
// a copy graded through a colour table, the haze by the scene's depth, a multisampled target's resolve, the UI's mask steps,
// an effect pass and its fallback, objects dying on another thread leaving the GPU at the
// next present, the screenshot's PNG inflating back to the pixels read, the frames an unseen
// picture leaves out, and the window's
// events reaching the engine's window. Skipped, saying so, without a display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/render/AfterFX.h"
#include "platform/render/Effect.h"
#include "platform/render/EffectWrapper.h"
#include "platform/render/GpuDeathQueue.h"
#include "platform/render/IndexBuffer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceStateContext.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/RenderStates.h"
#include "platform/render/ShadowmapManager.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureConversion.h"
#include "platform/render/TextureDecode.h"
#include "platform/render/TextureSaver.h"
#include "platform/render/VertexBuffer.h"
#include "platform/render/VertexDeclaration.h"
#include "platform/render/gl/GlDisplayWindow.h"
#include "platform/render/gl/GlRainProgram.h"
#include "platform/render/gl/tests/PngRead.h"
#include "platform/window/SkinWindow.h"

namespace {

constexpr uint32_t kEdge = 256;

struct Pixel {
    uint8_t r, g, b, a;
};

// The most any colour channel of any pixel differs by between two pictures (256 when their sizes
// differ).
int WidestChannelDifference(const std::vector<Pixel>& a, const std::vector<Pixel>& b)
{
    int most = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        most = std::max({most, std::abs(int(a[i].r) - int(b[i].r)), std::abs(int(a[i].g) - int(b[i].g)),
                         std::abs(int(a[i].b) - int(b[i].b))});
    return most;
}

// A bloom into `glow` spread through `work`, from `start` up by `gamma`, greyed by `desaturation`,
// at full strength (not composited).
ZUN::SBloom BloomInto(ZUN::CTexture2D* glow, ZUN::CTexture2D* work, float start, float gamma = 1.0f,
                      float desaturation = 0.0f)
{
    ZUN::SBloom bloom;
    bloom.glow = glow;
    bloom.work = work;
    bloom.start = start;
    bloom.gamma = gamma;
    bloom.desaturation = desaturation;
    bloom.strength = 1.0f;
    return bloom;
}

class GlBackend : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ZUN::GlDisplayWindow::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on (run under Xvfb)";
        ZUN::GameWindow::Options options;
        options.title = "backend test";
        options.width = kEdge;
        options.height = kEdge;
        std::string error;
        ASSERT_TRUE(m_window.Open(options, 0, &error)) << error;
        m_device = std::make_unique<ZUN::CRenderDevice>(kEdge, kEdge);
        m_device->SetBackend(m_window.GetBackend());
    }
    void TearDown() override
    {
        if (m_device) {
            // No error of the driver in any test.
            EXPECT_EQ(0u, m_window.GetGlBackend().GetErrorCount()) << m_window.GetGlBackend().GetLastError();
            if (m_limited) EXPECT_EQ(0u, m_limited->GetErrorCount()) << m_limited->GetLastError();
            m_device.reset();
        }
        m_limited.reset();
    }
    // The backend the device draws with: the window's, or from UseLimitedBackend on one that
    // uses only the features allowed.
    ZUN::GlRenderBackend& Backend() { return m_limited ? *m_limited : m_window.GetGlBackend(); }
    // The device draws from now on with a backend of its own in the same window, as on a
    // driver without the features not allowed.
    void UseLimitedBackend(const ZUN::SGlFeatures& allowed)
    {
        m_limited = std::make_unique<ZUN::GlRenderBackend>(&m_window.GetWindow());
        std::string error;
        ASSERT_TRUE(m_limited->Initialize(kEdge, kEdge, &error, allowed)) << error;
        Device().SetBackend(m_limited.get());
    }
    // Mesa's software rasteriser, which the virtual display's tests run on, has both S3TC and
    // clip control.
    static bool OnSoftwareRasteriser() { return std::getenv("LIBGL_ALWAYS_SOFTWARE") != nullptr; }
    ZUN::CRenderDevice& Device() { return *m_device; }
    std::vector<Pixel> Read()
    {
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadDisplay(rgba, w, h));
        EXPECT_EQ(kEdge, w);
        EXPECT_EQ(kEdge, h);
        std::vector<Pixel> pixels(size_t(w) * h);
        std::memcpy(pixels.data(), rgba.data(), rgba.size());
        return pixels;
    }
    static Pixel At(const std::vector<Pixel>& p, uint32_t x, uint32_t y) { return p[size_t(y) * kEdge + x]; }
    // Draws the picture over the whole display, tinted by the colour, with no blending and no
    // depth test; the draw's result.
    int ShowOverTheDisplay(ZUN::CTexture2D* picture, uint32_t colour = 0xFFFFFFFFu)
    {
        using namespace ZUN::RenderStates;
        ZUN::CRenderDeviceStateContext states(&Device());
        states.SetRenderState(kBlend, kBlendEnable, 0);
        states.SetRenderState(kPixelTest, kDepthTest, 0);
        Device().SetTexture(0, picture);
        ZUN::SUserQuad quad;
        const float xs[4] = {-1, 1, -1, 1}, ys[4] = {1, 1, -1, -1}, ss[4] = {0, 1, 0, 1}, ts[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            quad.x[i] = xs[i];
            quad.y[i] = ys[i];
            quad.s[i] = ss[i];
            quad.t[i] = ts[i];
        }
        quad.colour = ZUN::GColor::FromARGB(colour);
        const int drawn = Device().DrawUserQuad(quad);
        states.Close();
        Device().SetTexture(0, nullptr);
        return drawn;
    }
    void ClearTo(uint32_t argb, float z = 1.0f)
    {
        Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(argb), z, 0);
    }
    // A 64 x 32 scene target with its depth buffer, the depth at the far plane but in the top
    // half, where it is `nearDepth`.
    void MakeSceneNearOnTop(float nearDepth, ZUN::CTexture2D*& scene, ZUN::CDepthBuffer*& depth)
    {
        scene = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        ASSERT_EQ(1, scene->Create(64, 32, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
        depth = static_cast<ZUN::CDepthBuffer*>(ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer));
        ASSERT_EQ(1, depth->Create(64, 32, ZUN::kUsageSceneDepth, ZUN::kFormatDepthStencil, 0, nullptr));
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(scene, depth);
        Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
        ZUN::SViewport topHalf;
        topHalf.Width = 64;
        topHalf.Height = 16;
        Device().SetViewport(topHalf);
        Device().ClearRenderTarget(ZUN::kClearDepth, ZUN::GColor::FromARGB(0xFF000000u), nearDepth, 0);
        Device().SetViewport(ZUN::SViewport());
    }
    // Into `picture` (kEdge square) and its `depth`: blue-grey left, red right, its top half near
    // (depth 0.2), the rest far.
    void DrawRedRightNearTopScene(ZUN::CTexture2D* picture, ZUN::CDepthBuffer* depth)
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, depth);
        Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(0xFF4080C0u), 1.0f, 0);
        ZUN::SViewport topHalf;
        topHalf.Width = kEdge;
        topHalf.Height = kEdge / 2;
        Device().SetViewport(topHalf);
        Device().ClearRenderTarget(ZUN::kClearDepth, ZUN::GColor{}, 0.2f, 0);
        Device().SetViewport(ZUN::SViewport());
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, float(kEdge / 2), 0, float(kEdge), float(kEdge), ZUN::GColor::FromARGB(0xFFFF0000u));
        Device().End2d();
    }
    // The values of `pass`'s own uniforms (the engine's left out) as a material starts them
    // (its table's starting values, none for a name not in it), but those named in `given`.
    static std::vector<float> MaterialStartValues(const ZUN::CEffect::Pass& pass,
                                                  const std::map<std::string, std::array<float, 4>>& given)
    {
        std::vector<float> values;
        for (const ZUN::CEffect::Uniform& u : pass.uniforms) {
            if (u.source == ZUN::CEffect::kFromEngine) continue;
            const std::string name = u.name.c_str();
            std::array<float, 4> v{};
            for (uint32_t i = 0; i < ZUN::g_uiInternalMaterialParamCount; ++i)
                if (name == ZUN::g_aInternalMaterialParamDesc[i].name)
                    std::copy(ZUN::g_aInternalMaterialParamDesc[i].initial, ZUN::g_aInternalMaterialParamDesc[i].initial + 4,
                              v.begin());
            if (const auto at = given.find(name); at != given.end()) v = at->second;
            values.insert(values.end(), v.begin(), v.begin() + u.byteSize / 4);
        }
        return values;
    }
    // A colour render target of w x h, not drawn yet (the caller releases it).
    static ZUN::CTexture2D* ColourTarget(uint32_t w, uint32_t h)
    {
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        EXPECT_EQ(1, t->Create(w, h, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
        return t;
    }
    // A 64 x 32 render target drawn on the GPU: cleared blue-grey (4080C0), the rectangle from
    // (left, top) to (right, bottom) red; null when the target could not be made.
    ZUN::CTexture2D* MakeRedOnGreyTarget(float left, float top, float right, float bottom)
    {
        auto* target = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        if (target->Create(64, 32, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0) != 1) {
            ZUN::ObjectRef::Release(target);
            return nullptr;
        }
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(target, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF4080C0u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, left, top, right, bottom, ZUN::GColor::FromARGB(0xFFFF0000u));
        Device().End2d();
        return target;
    }
    // One triangle of the default 2D effect, untextured, in clip space (x, y, z), opaque in
    // `argb`.
    // With a texture, textured, each corner reading the texel at its place in clip space.
    // A vertex as the sample's mesh program takes it: place, normal, texture place, colour
    // (bytes B, G, R, A).
    struct MeshVertex {
        float x, y, z;
        float nx, ny, nz;
        float u, v;
        uint32_t colour;
    };
    // A buffer holding `count` such vertices and their declaration (the caller releases both).
    ZUN::IVertexBuffer* MeshVertices(const MeshVertex* vertices, uint32_t count, ZUN::CVertexDeclaration*& declaration)
    {
        const ZUN::SVertexElement layout[] = {
            {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
            {12, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsageNormal, 0},
            {24, ZUN::CVertexDeclaration::kTypeFloat2, ZUN::CVertexDeclaration::kUsageTexCoord, 0},
            {32, ZUN::CVertexDeclaration::kTypeColour, ZUN::CVertexDeclaration::kUsageColour, 0},
            {0, ZUN::CVertexDeclaration::kTypeEnd, 0, 0}};
        std::vector<uint8_t> bytes(count * sizeof(MeshVertex));
        std::memcpy(bytes.data(), vertices, bytes.size());
        auto* buffer = new ZUN::IVertexBuffer(0, count, layout, 0, &bytes);
        ZUN::ObjectRef::AddRef(buffer);
        declaration = Device().CreateVertexDeclaration(layout);
        return buffer;
    }
    // The pass begun with the material's values, a quad of two triangles drawn from each of
    // the buffer's vertices `firsts`, the pass ended.
    void DrawMeshPass(const ZUN::SPassRecord& record, const std::vector<float>& values,
                      ZUN::CVertexDeclaration* declaration, ZUN::IVertexBuffer* buffer,
                      std::initializer_list<uint32_t> firsts)
    {
        Device().RecordPassBegin(nullptr, 0, record, values.data(), uint32_t(values.size() * 4));
        Device().SetVertexDeclaration(declaration);
        Device().SetStreamSource(0, buffer, 0, sizeof(MeshVertex));
        for (const uint32_t first : firsts)
            EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, first, 0, 6, 0, 2));
        Device().RecordEffectEvent(ZUN::RenderEventKind::kPassEnd, nullptr, 0);
        Device().UnbindBuffers();
    }
    // A frame of the triangle at each placement in turn, half covering and each in another
    // colour, blended over black: its pixels, and the draw calls it took in `drawCalls`.
    std::vector<Pixel> BlendedTriangles(const float (&corners)[3][3], const std::vector<ZUN::GMatrix>& placements,
                                        ZUN::ITexture* texture, uint32_t& drawCalls)
    {
        using namespace ZUN::RenderStates;
        ClearTo(0xFF000000u);
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kBlend, kBlendEnable, 1);
            states.SetRenderState(kBlend, kBlendSource, 4);
            states.SetRenderState(kBlend, kBlendDestination, 5);
            uint32_t colour = 0x80FF4020u;
            for (const ZUN::GMatrix& m : placements) {
                DrawTriangle(corners, colour, m, texture);
                colour = (colour & 0xFF000000u) | ((colour << 8) & 0x00FFFF00u) | ((colour >> 16) & 0xFFu);
            }
        }
        const std::vector<Pixel> p = Read();
        Device().Present();
        drawCalls = Backend().GetDrawCalls();
        return p;
    }
    void DrawTriangle(const float (&corners)[3][3], uint32_t argb, const ZUN::GMatrix& placement = ZUN::GMatrix::IDENTITY,
                      ZUN::ITexture* texture = nullptr)
    {
        DrawUiVertices(&corners[0], 3, ZUN::CMesh::kTriangleList, argb, placement, texture);
    }
    // `count` corners drawn as a triangle list or strip (`primitive`), as DrawTriangle draws.
    void DrawUiVertices(const float (*corners)[3], uint32_t count, uint32_t primitive, uint32_t argb,
                        const ZUN::GMatrix& placement = ZUN::GMatrix::IDENTITY, ZUN::ITexture* texture = nullptr)
    {
        struct Vertex {
            float x, y, z;
            float u, v;
            uint32_t colour; // bytes B, G, R, A
        };
        const ZUN::SVertexElement layout[] = {
            {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
            {12, ZUN::CVertexDeclaration::kTypeFloat2, ZUN::CVertexDeclaration::kUsageTexCoord, 0},
            {20, ZUN::CVertexDeclaration::kTypeColour, ZUN::CVertexDeclaration::kUsageColour, 0},
            {0, ZUN::CVertexDeclaration::kTypeEnd, 0, 0}};
        std::vector<uint8_t> bytes(count * sizeof(Vertex));
        for (uint32_t i = 0; i < count; ++i) {
            const float u = texture ? (corners[i][0] + 1.0f) / 2.0f : 0.0f;
            const float t = texture ? (1.0f - corners[i][1]) / 2.0f : 0.0f;
            const Vertex v{corners[i][0], corners[i][1], corners[i][2], u, t, argb};
            std::memcpy(&bytes[size_t(i) * sizeof(Vertex)], &v, sizeof v);
        }
        auto* buffer = new ZUN::IVertexBuffer(0, count, layout, 0, &bytes);
        ZUN::ObjectRef::AddRef(buffer);
        ZUN::CVertexDeclaration* declaration = Device().CreateVertexDeclaration(layout);
        ZUN::EffectWrapper* fx = Device().GetDefault2dFx();
        fx->SetTechnique(texture ? ZUN::EffectWrapper::kTechniqueTextured : ZUN::EffectWrapper::kTechniqueUntextured);
        fx->SetTexture(ZUN::EffectWrapper::kParamTexture, texture);
        fx->SetMatrix(ZUN::EffectWrapper::kParamMatrix, placement);
        Device().SetVertexDeclaration(declaration);
        Device().SetStreamSource(0, buffer, 0, sizeof(Vertex));
        fx->Begin(0);
        fx->BeginPass(0);
        const uint32_t triangles = primitive == ZUN::CMesh::kTriangleStrip ? count - 2 : count / 3;
        EXPECT_EQ(1, Device().DrawIndexedPrimitive(primitive, 0, 0, count, 0, triangles));
        fx->EndPass();
        fx->End();
        fx->SetTexture(ZUN::EffectWrapper::kParamTexture, nullptr);
        Device().UnbindBuffers();
        ZUN::ObjectRef::Release(declaration);
        ZUN::ObjectRef::Release(buffer);
    }

    ZUN::GlDisplayWindow m_window;
    std::unique_ptr<ZUN::GlRenderBackend> m_limited;
    std::unique_ptr<ZUN::CRenderDevice> m_device;
};

void ExpectColour(Pixel p, uint8_t r, uint8_t g, uint8_t b, int tolerance = 1)
{
    EXPECT_NEAR(p.r, r, tolerance);
    EXPECT_NEAR(p.g, g, tolerance);
    EXPECT_NEAR(p.b, b, tolerance);
}

// The top-left half of the picture, clockwise as the player sees it: top-left, top-right,
// bottom-left.
constexpr float kClockwise[3][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}};
constexpr float kCounterClockwise[3][3] = {{-1, 1, 0.5f}, {-1, -1, 0.5f}, {1, 1, 0.5f}};

} // namespace

TEST_F(GlBackend, AClearFillsTheWholeDisplayWithItsColour)
{
    ClearTo(0xFF336699u);
    const std::vector<Pixel> p = Read();
    for (uint32_t y = 0; y < kEdge; y += 15)
        for (uint32_t x = 0; x < kEdge; x += 15) ExpectColour(At(p, x, y), 0x33, 0x66, 0x99, 0);
}

TEST_F(GlBackend, ATriangleCoversItsHalfAndClockwiseIsTheFrontFace)
{
    using namespace ZUN::RenderStates;
    struct Case {
        const char* what;
        const float (*corners)[3];
        uint32_t cull;
        bool drawn;
    };
    const Case cases[] = {
        {"clockwise, nothing culled", kClockwise, 0, true},
        {"clockwise, counter-clockwise culled", kClockwise, 3, true},
        {"clockwise, clockwise culled", kClockwise, 2, false},
        {"counter-clockwise, counter-clockwise culled", kCounterClockwise, 3, false},
        {"counter-clockwise, clockwise culled", kCounterClockwise, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTo(0xFF000000u);
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kMisc, kCullMode, c.cull);
            DrawTriangle(reinterpret_cast<const float(&)[3][3]>(*c.corners), 0xFFFF0000u);
        }
        const std::vector<Pixel> p = Read();
        // Inside the top-left half, near its corner; outside, near the bottom-right corner.
        ExpectColour(At(p, 20, 20), c.drawn ? 255 : 0, 0, 0, 0);
        ExpectColour(At(p, 200, 30), c.drawn ? 255 : 0, 0, 0, 0);
        ExpectColour(At(p, 235, 235), 0, 0, 0, 0);
        // The diagonal from the top-right to the bottom-left corner divides the picture:
        // above it drawn, below it not.
        ExpectColour(At(p, 120, 125), c.drawn ? 255 : 0, 0, 0, 0);
        ExpectColour(At(p, 130, 135), 0, 0, 0, 0);
    }
}

// The same results whether the clipper keeps depth 0..1 (clip control) or the programs map it:
// a draw's depth lands where the device puts it, within the viewport's depth range, to a
// hundredth either side; sprites lie at the middle of the range.
TEST_F(GlBackend, TheDepthTestKeepsTheNearerOfTwoDraws)
{
    using namespace ZUN::RenderStates;
    struct Case {
        float z;
        float cleared;
        uint32_t function; // 1: less, 4: greater, 7: always
        bool drawn;
        float minZ = 0.0f, maxZ = 1.0f; // the viewport's depth range
        bool sprite = false;            // a sprite instead of the triangle at z
    };
    const Case cases[] = {
        {0.25f, 0.5f, 1, true},
        {0.75f, 0.5f, 1, false},
        {0.75f, 0.5f, 7, true},
        {0.30f, 0.31f, 1, true},
        {0.30f, 0.29f, 1, false},
        {0.90f, 0.91f, 1, true},
        {0.90f, 0.89f, 1, false},
        // Depth 0 and 1 are the nearest and farthest the picture keeps.
        {0.0f, 0.01f, 1, true},
        {1.0f, 0.99f, 4, true},
        // Within a range of 0.5..1: 0.5 lands at 0.75.
        {0.5f, 0.76f, 1, true, 0.5f, 1.0f},
        {0.5f, 0.74f, 1, false, 0.5f, 1.0f},
        {0.0f, 0.49f, 1, false, 0.5f, 1.0f},
        // A sprite at the range's middle.
        {0.0f, 0.51f, 1, true, 0.0f, 1.0f, true},
        {0.0f, 0.49f, 1, false, 0.0f, 1.0f, true},
    };
    for (const bool clipControl : {true, false}) {
        SCOPED_TRACE(clipControl ? "depth as the driver keeps it" : "clip control not used");
        if (!clipControl) UseLimitedBackend(ZUN::SGlFeatures{true, false});
        if (HasFatalFailure()) return;
        if (clipControl && OnSoftwareRasteriser()) EXPECT_TRUE(Backend().GetFeatures().clipControl);
        if (!clipControl) EXPECT_FALSE(Backend().GetFeatures().clipControl);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "z " << c.z << " against " << c.cleared << " in " << c.minZ << ".."
                                            << c.maxZ << (c.sprite ? ", a sprite" : ""));
            ClearTo(0xFF000000u, c.cleared);
            const float corners[3][3] = {{-1, 1, c.z}, {1, 1, c.z}, {-1, -1, c.z}};
            {
                ZUN::CRenderDeviceStateContext states(&Device());
                ZUN::SViewport range;
                range.MinZ = c.minZ;
                range.MaxZ = c.maxZ;
                Device().SetViewport(range);
                states.SetRenderState(kPixelTest, kDepthTest, 1);
                states.SetRenderState(kPixelTest, kDepthFunction, c.function);
                if (c.sprite) {
                    Device().Begin2d(2, 2, 2, 0, 0);
                    Device().DrawSprite2d(nullptr, 0, 0, 64, 64, ZUN::GColor::FromARGB(0xFF00FF00u));
                    Device().End2d();
                } else {
                    DrawTriangle(corners, 0xFF00FF00u);
                }
                Device().SetViewport(ZUN::SViewport());
            }
            ExpectColour(At(Read(), 20, 20), 0, c.drawn ? 255 : 0, 0, 0);
        }
    }
}

TEST_F(GlBackend, BlendingBySourceAlphaMixesHalfAndHalf)
{
    using namespace ZUN::RenderStates;
    ClearTo(0xFF000000u);
    {
        ZUN::CRenderDeviceStateContext states(&Device());
        states.SetRenderState(kBlend, kBlendEnable, 1);
        states.SetRenderState(kBlend, kBlendSource, 4);
        states.SetRenderState(kBlend, kBlendDestination, 5);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 0, 0, 128, 256, ZUN::GColor::FromARGB(0x80FFFFFFu));
        Device().End2d();
    }
    // Without blending the same sprite covers what is there.
    Device().Begin2d(2, 2, 2, 0, 0);
    Device().DrawSprite2d(nullptr, 128, 0, 256, 256, ZUN::GColor::FromARGB(0x80FFFFFFu));
    Device().End2d();
    const std::vector<Pixel> p = Read();
    ExpectColour(At(p, 64, 64), 128, 128, 128, 1);
    ExpectColour(At(p, 192, 64), 255, 255, 255, 0);
}

// The blend operations: a grey sprite (80) drawn with factors one and one over a lighter
// grey (200) adds, subtracts either way, or keeps the larger or the smaller of the two; alpha
// by its own operation while blended apart.
TEST_F(GlBackend, TheBlendOperationsCombineSourceAndTargetAsTheirCodesSay)
{
    using namespace ZUN::RenderStates;
    const struct {
        uint32_t operation;
        uint8_t colour;
    } cases[] = {{0, 255}, {1, 255}, {2, 0}, {3, 120}, {4, 200}, {5, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        ClearTo(0xFFC8C8C8u);
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kBlend, kBlendEnable, 1);
            states.SetRenderState(kBlend, kBlendSource, 1);
            states.SetRenderState(kBlend, kBlendDestination, 1);
            states.SetRenderState(kBlend, kBlendOperation, c.operation);
            Device().Begin2d(2, 2, 2, 0, 0);
            Device().DrawSprite2d(nullptr, 0, 0, 256, 256, ZUN::GColor::FromARGB(0xFF505050u));
            Device().End2d();
        }
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 64, 64), c.colour, c.colour, c.colour, 1);
    }
}

// The menus' fade: an untextured quad over the left half in half-transparent black darkens
// the white beneath it to grey; the right half stays white.
TEST_F(GlBackend, AnUntexturedQuadBlendsItsColourByItsAlpha)
{
    using namespace ZUN::RenderStates;
    ClearTo(0xFFFFFFFFu);
    ZUN::CRenderDeviceStateContext states(&Device());
    states.SetRenderState(kBlend, kBlendEnable, 1);
    states.SetRenderState(kBlend, kBlendSource, 4);
    states.SetRenderState(kBlend, kBlendDestination, 5);
    states.SetRenderState(kPixelTest, kDepthTest, 0);
    Device().SetTexture(0, nullptr);
    ZUN::SUserQuad quad;
    const float xs[4] = {-1, 0, -1, 0}, ys[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        quad.x[i] = xs[i];
        quad.y[i] = ys[i];
    }
    quad.colour = ZUN::GColor::FromARGB(0x80000000u);
    ASSERT_EQ(1, Device().DrawUserQuad(quad));
    states.Close();
    const std::vector<Pixel> p = Read();
    ExpectColour(At(p, 64, 64), 127, 127, 127, 1);
    ExpectColour(At(p, 64, 200), 127, 127, 127, 1);
    ExpectColour(At(p, 192, 64), 255, 255, 255, 0);
}

TEST_F(GlBackend, AOnePixelSpriteAtXTenColoursColumnTenOnly)
{
    ClearTo(0xFF000000u);
    Device().Begin2d(2, 2, 2, 0, 0);
    Device().DrawSprite2d(nullptr, 10, 0, 11, 256, ZUN::GColor::FromARGB(0xFFFF0000u));
    Device().End2d();
    const std::vector<Pixel> p = Read();
    for (uint32_t y = 0; y < kEdge; y += 51) {
        ExpectColour(At(p, 9, y), 0, 0, 0, 0);
        ExpectColour(At(p, 10, y), 255, 0, 0, 0);
        ExpectColour(At(p, 11, y), 0, 0, 0, 0);
    }
}

namespace {

// Two 4 x 4 DXT1 blocks side by side: one of two colours and every index, one using its
// transparent colour.
constexpr uint8_t kDxt1Blocks[16] = {0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x6C, 0xB1, 0xE4,  // red, blue; c0 > c1
                                     0xE0, 0x07, 0xFF, 0xFF, 0x4E, 0x93, 0x39, 0xE4}; // green < white: 3-colour
// DXT3: each block's sixteen 4-bit alphas, then a colour block (always four colours).
constexpr uint8_t kDxt3Blocks[32] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,  // alphas 0..15
                                     0xE0, 0x07, 0xFF, 0xFF, 0x4E, 0x93, 0x39, 0xE4,  // green, white
                                     0xFF, 0x0F, 0xF0, 0x00, 0x5A, 0xA5, 0xFF, 0xFF,
                                     0x1F, 0x00, 0x00, 0xF8, 0x1B, 0x6C, 0xB1, 0xE4}; // blue, red
// DXT5: two alphas and sixteen 3-bit indices, then a colour block: eight alphas between them
// (a0 > a1), then six with 0 and 255 (a0 <= a1).
constexpr uint8_t kDxt5Blocks[32] = {0xF0, 0x10, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA,
                                     0x00, 0xF8, 0x1F, 0x00, 0x1B, 0x6C, 0xB1, 0xE4,
                                     0x20, 0xC0, 0x88, 0xC6, 0xFA, 0x88, 0xC6, 0xFA,
                                     0xE0, 0x07, 0xFF, 0xFF, 0x4E, 0x93, 0x39, 0xE4};

} // namespace

// Texel for pixel, no blending, the picture shows what TextureDecode makes of each block
// format, whether the texture went up compressed (the driver takes S3TC) or decoded.
TEST_F(GlBackend, ASampledDxtTextureShowsWhatTextureDecodeGivesCompressedOrNot)
{
    struct Case {
        const char* what;
        uint32_t format;
        const uint8_t* blocks;
        size_t bytes;
    };
    const Case cases[] = {{"DXT1", ZUN::kFormatDXT1, kDxt1Blocks, sizeof kDxt1Blocks},
                          {"DXT3", ZUN::kFormatDXT3, kDxt3Blocks, sizeof kDxt3Blocks},
                          {"DXT5", ZUN::kFormatDXT5, kDxt5Blocks, sizeof kDxt5Blocks}};
    for (const bool s3tc : {true, false}) {
        SCOPED_TRACE(s3tc ? "S3TC as the driver has it" : "S3TC not used");
        if (!s3tc) UseLimitedBackend(ZUN::SGlFeatures{false, true});
        if (HasFatalFailure()) return;
        if (s3tc && OnSoftwareRasteriser()) EXPECT_TRUE(Backend().GetFeatures().s3tc);
        const bool compressed = s3tc && Backend().GetFeatures().s3tc;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
            ASSERT_EQ(1, texture->Create(8, 4, 1, c.format, 0, 0, ZUN::kUsageTexture, 0, 0));
            uint8_t* level = static_cast<uint8_t*>(texture->LockLevel(0));
            ASSERT_NE(nullptr, level);
            std::memcpy(level, c.blocks, c.bytes);
            texture->UnlockLevel(0);
            std::vector<uint8_t> expected(8 * 4 * 4);
            ASSERT_TRUE(ZUN::TextureDecode(c.format, 8, 4, c.blocks, c.bytes, expected.data()));
            ClearTo(0xFF000000u);
            Device().Begin2d(2, 2, 2, 0, 0);
            Device().DrawSprite2d(texture, 0, 0, 8, 4, ZUN::GColor::FromARGB(0xFFFFFFFFu));
            Device().End2d();
            EXPECT_EQ(compressed, Backend().HoldsTextureCompressed(texture->GetSerial()));
            const std::vector<Pixel> p = Read();
            uint32_t translucent = 0;
            for (uint32_t y = 0; y < 4; ++y)
                for (uint32_t x = 0; x < 8; ++x) {
                    SCOPED_TRACE(testing::Message() << x << ", " << y);
                    const uint8_t* e = &expected[(size_t(y) * 8 + x) * 4];
                    ExpectColour(At(p, x, y), e[0], e[1], e[2], 1);
                    EXPECT_NEAR(At(p, x, y).a, e[3], 1);
                    translucent += e[3] < 255 ? 1 : 0;
                }
            EXPECT_GE(translucent, 4u) << "the blocks' alphas are seen";
            // Read back from the GPU, the texture gives the same texels.
            std::vector<uint8_t> rgba;
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(Backend().ReadTexture(texture, rgba, w, h));
            ASSERT_EQ(expected.size(), rgba.size());
            for (size_t i = 0; i < rgba.size(); ++i) EXPECT_NEAR(rgba[i], expected[i], 1) << "byte " << i;
            ZUN::ObjectRef::Release(texture);
        }
    }
}

// A render target drawn into holds its pixels on the GPU only: a save on another thread (a
// photo saved on the loading thread) gets them, read back by the render thread at its
// present.
TEST_F(GlBackend, ASaveOnAnotherThreadGetsARenderTargetsPixelsAtThePresent)
{
    // Its top rows another colour: the saved image's rows run from the top.
    ZUN::CTexture2D* target = MakeRedOnGreyTarget(0, 0, 64, 4);
    ASSERT_NE(nullptr, target);
    std::vector<uint8_t> buffer(24 + 64 * 32 * 3);
    ZUN::MemBufferOutputStream stream(buffer.data(), buffer.size());
    std::atomic<int> written{-1};
    std::thread worker([&] { written = ZUN::SaveTextureToStream(target, stream, ZUN::kSaveTextureFormat3, 90, 0); });
    // The render thread's frames go on until the save is done.
    while (written < 0) Device().Present();
    worker.join();
    ASSERT_EQ(1, written);
    const uint8_t* pixels = buffer.data() + 24;
    EXPECT_EQ(0xFF, pixels[0]);
    EXPECT_EQ(0x00, pixels[2]);
    const uint8_t* below = pixels + (size_t(10) * 64 + 20) * 3;
    EXPECT_EQ(0x40, below[0]);
    EXPECT_EQ(0x80, below[1]);
    EXPECT_EQ(0xC0, below[2]);
    ZUN::ObjectRef::Release(target);
}

// A conversion copies what the GPU drew into a texture of the car's kind (plain, 8-bit
// colour, a full chain), stretched to its size; the texture then shows the copy when sampled.
TEST_F(GlBackend, AConversionCopiesTheDrawnPictureIntoItsTargetOnTheGpu)
{
    // The top quarter red, the rest the clear's colour.
    ZUN::CTexture2D* source = MakeRedOnGreyTarget(0, 0, 64, 8);
    ASSERT_NE(nullptr, source);
    for (const uint32_t width : {64u, 32u}) {
        SCOPED_TRACE(testing::Message() << "target " << width << " wide");
        const uint32_t height = width / 2;
        auto* target = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        ASSERT_EQ(1, target->Create(width, height, ZUN::CTexture2D::kFullChain, ZUN::kFormatColor, 0, 0,
                                    ZUN::kUsageMipTexture, 0, 0));
        ASSERT_TRUE(ZUN::CTextureConversion::ConvertTexture(&Device(), source, target));
        EXPECT_EQ(1u, ZUN::CTextureConversion::CompleteConversions(&Device()));
        EXPECT_EQ(ZUN::CTextureConversion::kStateConverted, ZUN::CTextureConversion::GetEngineState(target));
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(target, rgba, w, h));
        ASSERT_EQ(width, w);
        ASSERT_EQ(height, h);
        const auto texel = [&](uint32_t x, uint32_t y) {
            const uint8_t* t = &rgba[(size_t(y) * w + x) * 4];
            return Pixel{t[0], t[1], t[2], t[3]};
        };
        ExpectColour(texel(1, 1), 255, 0, 0, 0);
        ExpectColour(texel(w - 2, h / 8 - 1), 255, 0, 0, 0);
        ExpectColour(texel(w / 2, h / 2), 0x40, 0x80, 0xC0, 0);
        ExpectColour(texel(w - 1, h - 1), 0x40, 0x80, 0xC0, 0);
        // Sampled, the target shows the GPU's copy (it keeps no pixels of its own to upload).
        ClearTo(0xFF000000u);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(target, 0, 0, width, height, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 1, 1), 255, 0, 0, 1);
        ExpectColour(At(p, width / 2, height / 2), 0x40, 0x80, 0xC0, 1);
        ZUN::ObjectRef::Release(target);
    }
    ZUN::ObjectRef::Release(source);
}

// A plain copy over the whole target lays a picture of the target's size texel for texel, alpha
// too, whatever scissor, blend or colour mask the last draw left, into the display and into a
// target of its own; a picture of another size is stretched over the target.
TEST_F(GlBackend, APlainCopyLaysAPictureOfTheTargetsSizeTexelForTexelAndStretchesAnother)
{
    // The target's size: blue-grey, one red texel at (10, 20), a green pair of alpha one half
    // at (200, 100) and (201, 100), a white texel at (30, 200).
    auto* same = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, same->Create(kEdge, kEdge, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(same, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF4080C0u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 10, 20, 11, 21, ZUN::GColor::FromARGB(0xFFFF0000u));
        Device().DrawSprite2d(nullptr, 200, 100, 202, 101, ZUN::GColor::FromARGB(0x8000FF00u));
        Device().DrawSprite2d(nullptr, 30, 200, 31, 201, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    }
    auto* into = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, into->Create(kEdge, kEdge, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    const auto expectSame = [](const auto& texel) {
        ExpectColour(texel(10, 20), 255, 0, 0, 0);
        ExpectColour(texel(9, 20), 0x40, 0x80, 0xC0, 0);
        ExpectColour(texel(11, 20), 0x40, 0x80, 0xC0, 0);
        ExpectColour(texel(10, 19), 0x40, 0x80, 0xC0, 0);
        ExpectColour(texel(10, 21), 0x40, 0x80, 0xC0, 0);
        ExpectColour(texel(0, 0), 0x40, 0x80, 0xC0, 0);
        ExpectColour(texel(kEdge - 1, kEdge - 1), 0x40, 0x80, 0xC0, 0);
        ExpectColour(texel(200, 100), 0, 255, 0, 0);
        ExpectColour(texel(201, 100), 0, 255, 0, 0);
        ExpectColour(texel(202, 100), 0x40, 0x80, 0xC0, 0);
        ExpectColour(texel(30, 200), 255, 255, 255, 0);
        ExpectColour(texel(31, 200), 0x40, 0x80, 0xC0, 0);
    };
    // Whatever the last draw left: a scissor round one corner, blending by the source's alpha,
    // a colour mask of red alone.
    const auto leaveStates = [](ZUN::CRenderDeviceStateContext& states) {
        using namespace ZUN::RenderStates;
        states.SetRenderState(kPixelTest, kScissorTest, 1);
        states.SetRenderState(kBlend, kBlendEnable, 1);
        states.SetRenderState(kBlend, kBlendSource, 4);
        states.SetRenderState(kBlend, kBlendDestination, 5);
        states.SetRenderState(kPixelTest, kColourWrite, 1);
    };
    {
        SCOPED_TRACE("into the display");
        ClearTo(0xFF000000u);
        ZUN::CRenderDeviceStateContext states(&Device());
        Device().SetScissorRect(0, 0, 4, 4);
        leaveStates(states);
        EXPECT_EQ(1, Device().RecordBlit(same));
        const std::vector<Pixel> p = Read();
        expectSame([&](uint32_t x, uint32_t y) { return At(p, x, y); });
    }
    {
        SCOPED_TRACE("into a target");
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(into, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
        ZUN::CRenderDeviceStateContext states(&Device());
        Device().SetScissorRect(0, 0, 4, 4);
        leaveStates(states);
        EXPECT_EQ(1, Device().RecordBlit(same));
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(into, rgba, w, h));
        ASSERT_EQ(kEdge, w);
        ASSERT_EQ(kEdge, h);
        const auto texel = [&](uint32_t x, uint32_t y) {
            const uint8_t* t = &rgba[(size_t(y) * w + x) * 4];
            return Pixel{t[0], t[1], t[2], t[3]};
        };
        expectSame(texel);
        EXPECT_EQ(255, texel(10, 20).a);
        EXPECT_EQ(255, texel(0, 0).a);
        EXPECT_NEAR(texel(200, 100).a, 128, 1);
    }
    {
        SCOPED_TRACE("a smaller picture");
        // 64 x 32, its right half red: four display texels a texel across, eight down.
        ZUN::CTexture2D* small = MakeRedOnGreyTarget(32, 0, 64, 32);
        ASSERT_NE(nullptr, small);
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordBlit(small));
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 64, 128), 0x40, 0x80, 0xC0, 1);
        ExpectColour(At(p, 120, 20), 0x40, 0x80, 0xC0, 1);
        ExpectColour(At(p, 136, 20), 255, 0, 0, 1);
        ExpectColour(At(p, 250, 250), 255, 0, 0, 1);
        ZUN::ObjectRef::Release(small);
    }
    ZUN::ObjectRef::Release(into);
    ZUN::ObjectRef::Release(same);
}

// A picture held compressed on the GPU (S3TC, which a framebuffer cannot read) converts as one
// drawn does: its texels copied into the target, stretched to its size.
TEST_F(GlBackend, AConversionCopiesACompressedPicturesTexelsIntoItsTarget)
{
    // 64 x 32 of DXT1 blocks of one colour each: the top quarter red, the rest grey.
    const uint8_t red[8] = {0x00, 0xF8, 0, 0, 0, 0, 0, 0}, grey[8] = {0x08, 0x42, 0, 0, 0, 0, 0, 0};
    auto* source = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, source->Create(64, 32, 1, ZUN::kFormatDXT1, 0, 0, ZUN::kUsageTexture, 0, 0));
    uint8_t* level = static_cast<uint8_t*>(source->LockLevel(0));
    ASSERT_NE(nullptr, level);
    for (uint32_t block = 0; block < 16 * 8; ++block) std::memcpy(level + block * 8, block < 2 * 16 ? red : grey, 8);
    source->UnlockLevel(0);
    std::vector<uint8_t> decoded(64 * 32 * 4);
    ASSERT_TRUE(ZUN::TextureDecode(ZUN::kFormatDXT1, 64, 32, level, 16 * 8 * 8, decoded.data()));
    const Pixel greyTexel{decoded[(size_t(20) * 64 + 20) * 4], decoded[(size_t(20) * 64 + 20) * 4 + 1],
                          decoded[(size_t(20) * 64 + 20) * 4 + 2], 255};
    for (const uint32_t width : {64u, 32u}) {
        SCOPED_TRACE(testing::Message() << "target " << width << " wide");
        const uint32_t height = width / 2;
        auto* target = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        ASSERT_EQ(1, target->Create(width, height, ZUN::CTexture2D::kFullChain, ZUN::kFormatColor, 0, 0,
                                    ZUN::kUsageMipTexture, 0, 0));
        ASSERT_TRUE(ZUN::CTextureConversion::ConvertTexture(&Device(), source, target));
        EXPECT_EQ(1u, ZUN::CTextureConversion::CompleteConversions(&Device()));
        if (OnSoftwareRasteriser()) EXPECT_TRUE(Backend().HoldsTextureCompressed(source->GetSerial()));
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(target, rgba, w, h));
        ASSERT_EQ(width, w);
        ASSERT_EQ(height, h);
        const auto texel = [&](uint32_t x, uint32_t y) {
            const uint8_t* t = &rgba[(size_t(y) * w + x) * 4];
            return Pixel{t[0], t[1], t[2], t[3]};
        };
        ExpectColour(texel(1, 1), 255, 0, 0, 1);
        ExpectColour(texel(w - 2, h / 4 - 2), 255, 0, 0, 1);
        ExpectColour(texel(w / 2, h / 2), greyTexel.r, greyTexel.g, greyTexel.b, 1);
        ExpectColour(texel(w - 1, h - 1), greyTexel.r, greyTexel.g, greyTexel.b, 1);
        ZUN::ObjectRef::Release(target);
    }
    ZUN::ObjectRef::Release(source);
}

// A colour table of `steps` a side (slices of steps x steps side by side: red across a slice,
// green down, blue from slice to slice) whose entry for each colour is `grade` of it.
ZUN::ITexture* ColourTable(uint32_t steps, uint8_t (*grade)(uint8_t))
{
    auto* table = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    EXPECT_EQ(1, table->Create(steps * steps, steps, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0));
    uint8_t* texels = static_cast<uint8_t*>(table->LockLevel(0));
    EXPECT_NE(nullptr, texels);
    if (!texels) return table;
    const auto level = [&](uint32_t i) { return uint8_t(i * 255 / (steps - 1)); };
    for (uint32_t g = 0; g < steps; ++g)
        for (uint32_t b = 0; b < steps; ++b)
            for (uint32_t r = 0; r < steps; ++r) {
                uint8_t* t = &texels[(size_t(g) * steps * steps + b * steps + r) * 4]; // B, G, R, A
                t[0] = grade(level(b));
                t[1] = grade(level(g));
                t[2] = grade(level(r));
                t[3] = 255;
            }
    table->UnlockLevel(0);
    return table;
}

// A graded copy shows each colour moved by the grade's exposure, gamma, contrast and
// desaturation, then as its colour tables have it, between their entries, two tables
// cross-faded by the first's weight; without a grade, or through the neutral table with
// neutral values, the copy keeps its colours.
TEST_F(GlBackend, AGradedCopyShowsItsToneAndItsColourTablesColours)
{
    // The left half blue-grey (0x40, 0x80, 0xC0), the right half red.
    ZUN::CTexture2D* source = MakeRedOnGreyTarget(32, 0, 64, 32);
    ASSERT_NE(nullptr, source);
    ZUN::ITexture* neutral = ColourTable(5, [](uint8_t v) { return v; });
    ZUN::ITexture* inverted = ColourTable(5, [](uint8_t v) { return uint8_t(255 - v); });
    const auto grade = [](ZUN::ITexture* first, ZUN::ITexture* second, float weight, float exposure, float gamma,
                          float contrast, float desaturation) {
        ZUN::SColourGrade g;
        g.tables[0] = first;
        g.tables[1] = second;
        g.firstWeight = weight;
        g.exposure = exposure;
        g.gamma = gamma;
        g.contrast = contrast;
        g.desaturation = desaturation;
        return g;
    };
    const auto tinted = [](ZUN::SColourGrade g) {
        g.whiteBalance[1] = 0.75f;
        g.whiteBalance[2] = 0.5f;
        return g;
    };
    const struct {
        const char* name;
        bool graded;
        ZUN::SColourGrade grade;
        uint8_t left[3], right[3];
    } cases[] = {
        {"no grade", false, {}, {0x40, 0x80, 0xC0}, {255, 0, 0}},
        {"neutral values alone", true, {}, {0x40, 0x80, 0xC0}, {255, 0, 0}},
        {"neutral table", true, grade(neutral, nullptr, 1, 1, 1, 1, 0), {0x40, 0x80, 0xC0}, {255, 0, 0}},
        {"inverted table", true, grade(inverted, nullptr, 1, 1, 1, 1, 0), {255 - 0x40, 255 - 0x80, 255 - 0xC0}, {0, 255, 255}},
        {"inverted second", true, grade(nullptr, inverted, 1, 1, 1, 1, 0), {255 - 0x40, 255 - 0x80, 255 - 0xC0}, {0, 255, 255}},
        // A quarter of the neutral table, three quarters of the inverted one.
        {"cross-faded", true, grade(neutral, inverted, 0.25f, 1, 1, 1, 0), {159, 127, 95}, {64, 191, 191}},
        {"exposure 2", true, grade(nullptr, nullptr, 1, 2, 1, 1, 0), {128, 255, 255}, {255, 0, 0}},
        {"gamma 2", true, grade(nullptr, nullptr, 1, 1, 2, 1, 0), {128, 181, 221}, {255, 0, 0}},
        {"contrast 2", true, grade(nullptr, nullptr, 1, 1, 1, 2, 0), {0, 129, 255}, {255, 0, 0}},
        {"desaturated", true, grade(nullptr, nullptr, 1, 1, 1, 1, 1), {116, 116, 116}, {76, 76, 76}},
        {"half exposure, then inverted", true, grade(inverted, nullptr, 1, 0.5f, 1, 1, 0), {223, 191, 159}, {128, 255, 255}},
        // A warm tint: blue to half, green to three quarters, then the inverted table.
        {"tinted, then inverted", true, tinted(grade(inverted, nullptr, 1, 1, 1, 1, 0)), {191, 159, 159}, {0, 255, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordBlit(source, c.graded ? &c.grade : nullptr));
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 64, 128), c.left[0], c.left[1], c.left[2], 2);
        ExpectColour(At(p, 192, 128), c.right[0], c.right[1], c.right[2], 2);
    }
    ZUN::ObjectRef::Release(neutral);
    ZUN::ObjectRef::Release(inverted);
    ZUN::ObjectRef::Release(source);
}

// The bloom glows a picture's bright parts into its smaller picture, spread round them, and
// the mixer's copy adds that glow at its strength: beside a white bar on blue-grey (whose
// brightness, 0.45, is under the start) the copy is lighter, far from it and above it the
// colours stay as they are; a glow of no strength, a picture with nothing bright, or a start
// above white, add nothing. A bloom that composites adds its glow over the bound target itself.
TEST_F(GlBackend, ABloomGlowsRoundTheBrightPartsOfThePictureIntoTheMixersCopy)
{
    // The picture: blue-grey with a white bar from x 28 to 36 (of 64) over its middle rows.
    ZUN::CTexture2D* bright = ColourTarget(64, 32);
    ZUN::CTexture2D* dull = ColourTarget(64, 32);
    for (ZUN::CTexture2D* picture : {bright, dull}) {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF4080C0u), 1.0f, 0);
        if (picture != bright) continue;
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 28, 12, 36, 20, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    }
    ZUN::CTexture2D* glow = ColourTarget(32, 16);
    ZUN::CTexture2D* work = ColourTarget(32, 16);
    const struct {
        const char* name;
        ZUN::CTexture2D* picture;
        float start, strength;
        bool composite, glows;
    } cases[] = {
        {"beside the bar", bright, 0.6f, 1.0f, false, true},
        {"no strength", bright, 0.6f, 0.0f, false, false},
        {"nothing bright", dull, 0.6f, 1.0f, false, false},
        {"starting above white", bright, 1.0f, 1.0f, false, false},
        {"composited by the bloom", bright, 0.6f, 1.0f, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUN::SBloom bloom = BloomInto(glow, work, c.start);
        bloom.strength = c.strength;
        bloom.composite = c.composite;
        ZUN::SColourGrade grade;
        grade.glow = glow;
        grade.glowStrength = c.composite ? 0.0f : c.strength;
        ClearTo(0xFF000000u);
        // The display 256 x 256 shows the 64 x 32 picture four pixels a texel across, eight down.
        EXPECT_EQ(1, Device().RecordBlit(c.picture));
        EXPECT_EQ(1, Device().RecordBloom(c.picture, bloom));
        if (!c.composite) EXPECT_EQ(1, Device().RecordBlit(c.picture, &grade));
        const std::vector<Pixel> p = Read();
        // Far left and over the bar's top rows' far side: the picture as it is.
        ExpectColour(At(p, 8, 128), 0x40, 0x80, 0xC0, 2);
        const Pixel beside = At(p, 160, 128); // 4 texels right of the bar
        if (!c.glows) {
            ExpectColour(beside, 0x40, 0x80, 0xC0, 2);
            continue;
        }
        // About 18 lighter in each channel (the bar two texels wide in the spread's half-width
        // pictures; the square's glow below pins how far it reaches).
        EXPECT_GE(beside.r, 0x40 + 15);
        EXPECT_GE(beside.g, 0x80 + 15);
        EXPECT_GE(beside.b, 0xC0 + 10);
        // The glow thins out away from the bar.
        const Pixel further = At(p, 200, 128); // 14 texels right of it
        EXPECT_LT(further.r, beside.r);
    }
    for (ZUN::CTexture2D* t : {bright, dull, glow, work}) ZUN::ObjectRef::Release(t);
}

// The glow of a small white square on black, read from the glow itself: the spread reaches
// about seven of the glow's texels across and down past the square's edges (its kernel's
// taps two texels apart), lit five texels off, nothing from eleven on, and alike on either
// side of the square.
TEST_F(GlBackend, TheBloomsGlowReachesAsFarAsItsKernelOnEitherSideOfABrightSquare)
{
    // The picture 128 x 64, the square from 60 to 68 across and 28 to 36 down: in the glow
    // (64 x 32) texels 30 to 33 across, rows 14 to 17.
    ZUN::CTexture2D* picture = ColourTarget(128, 64);
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 60, 28, 68, 36, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    }
    ZUN::CTexture2D* glow = ColourTarget(64, 32);
    ZUN::CTexture2D* work = ColourTarget(64, 32);
    EXPECT_EQ(1, Device().RecordBloom(picture, BloomInto(glow, work, 0.5f)));
    std::vector<uint8_t> rgba;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(Backend().ReadTexture(glow, rgba, w, h));
    ASSERT_EQ(64u, w);
    ASSERT_EQ(32u, h);
    // The red of the glow, and its mean over the square's two middle rows (columns).
    const auto red = [&](uint32_t x, uint32_t y) { return int(rgba[(size_t(y) * w + x) * 4]); };
    const auto across = [&](uint32_t x) { return 0.5 * (red(x, 15) + red(x, 16)); };
    const auto down = [&](uint32_t y) { return 0.5 * (red(31, y) + red(32, y)); };
    EXPECT_GE(across(31), 20.0) << "the square glows";
    for (uint32_t k = 0; k < 30; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(across(31 - k), across(32 + k), 3.0) << "alike left and right";
        if (k < 15) EXPECT_NEAR(down(15 - k), down(16 + k), 3.0) << "alike above and below";
    }
    // Five texels off the square's edges, and from eleven on.
    EXPECT_GE(across(38), 2.0);
    EXPECT_GE(across(25), 2.0);
    EXPECT_GE(down(22), 2.0);
    EXPECT_GE(down(9), 2.0);
    for (uint32_t x = 44; x < 64; ++x) EXPECT_LE(across(x), 1.0) << "no glow at " << x;
    for (uint32_t x = 0; x < 20; ++x) EXPECT_LE(across(x), 1.0) << "no glow at " << x;
    for (uint32_t y = 28; y < 32; ++y) EXPECT_LE(down(y), 1.0) << "no glow in row " << y;
    for (uint32_t y = 0; y < 4; ++y) EXPECT_LE(down(y), 1.0) << "no glow in row " << y;
    for (ZUN::CTexture2D* t : {picture, glow, work}) ZUN::ObjectRef::Release(t);
}

// While only a graded copy reads a bloom's glow, the glow's stretch over its width is owed: the
// copy reads the spread itself, filtered, and lays the glow as the stretched one within a few
// steps; the stretch is laid the first time anything else reads the glow (a read-back, a
// sprite), byte for byte as the bloom lays it, and forgotten when the next bloom makes the glow
// anew first.
TEST_F(GlBackend, ABloomsGlowIsStretchedOnlyWhenSomethingButAGradedCopyReadsIt)
{
    ZUN::CTexture2D* picture = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* graded = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* glow = ColourTarget(kEdge / 2, kEdge / 2);
    ZUN::CTexture2D* work = ColourTarget(kEdge / 2, kEdge / 2);
    ZUN::CTexture2D* spare = ColourTarget(kEdge / 2, kEdge / 2);
    // A dark picture with a bright square left of the middle and a bright bar along the top.
    const auto drawPicture = [&] {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF202830u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 90, 100, 110, 120, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().DrawSprite2d(nullptr, 0, 10, float(kEdge), 16, ZUN::GColor::FromARGB(0xFFFFF0C0u));
        Device().End2d();
    };
    const ZUN::SBloom bloom = BloomInto(glow, work, 0.5f);
    ZUN::SColourGrade grade;
    grade.glow = glow;
    grade.glowStrength = 0.8f;
    const auto glowBytes = [&] {
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadTexture(glow, rgba, w, h));
        return rgba;
    };
    struct Frame {
        std::vector<Pixel> display;
        uint64_t owed = 0, paid = 0;
    };
    // The picture bloomed and copied graded with the glow, shown; `after` then reads the glow.
    const auto frame = [&](bool owing, const std::function<void()>& after) {
        Backend().SetGlowStretchOwing(owing);
        const ZUN::SGlHeld before = Backend().GetHeld();
        ClearTo(0xFF000000u);
        drawPicture();
        EXPECT_EQ(1, Device().RecordBloom(picture, bloom));
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(graded, nullptr);
            EXPECT_EQ(1, Device().RecordBlit(picture, &grade));
        }
        EXPECT_EQ(1, ShowOverTheDisplay(graded));
        Frame f;
        f.display = Read();
        if (after) after();
        const ZUN::SGlHeld held = Backend().GetHeld();
        f.owed = held.glowStretchesOwed - before.glowStretchesOwed;
        f.paid = held.glowStretchesPaid - before.glowStretchesPaid;
        Device().Present();
        return f;
    };
    // The glow made magenta before a bloom (what it held is not what it shows after).
    const auto clearGlow = [&] {
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(glow, nullptr);
            Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFFFF00FFu), 1.0f, 0);
        }
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadTexture(glow, rgba, w, h));
        EXPECT_EQ(255, int(rgba[0]));
        EXPECT_EQ(0, int(rgba[1]));
    };
    std::vector<uint8_t> stretched;
    const Frame laid = frame(false, [&] { stretched = glowBytes(); });
    EXPECT_EQ(0u, laid.owed);
    EXPECT_EQ(0u, laid.paid);
    // Without the glow the square and the bar shine alone.
    ZUN::SColourGrade unglowed;
    {
        Backend().SetGlowStretchOwing(false);
        ClearTo(0xFF000000u);
        drawPicture();
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(graded, nullptr);
        EXPECT_EQ(1, Device().RecordBlit(picture, &unglowed));
    }
    EXPECT_EQ(1, ShowOverTheDisplay(graded));
    const std::vector<Pixel> plain = Read();
    Device().Present();
    EXPECT_GT(WidestChannelDifference(plain, laid.display), 30) << "the glow shows";
    {
        SCOPED_TRACE("owed, then read back");
        clearGlow();
        std::vector<uint8_t> readBack;
        const Frame owed = frame(true, [&] { readBack = glowBytes(); });
        EXPECT_EQ(1u, owed.owed);
        EXPECT_EQ(1u, owed.paid);
        EXPECT_LE(WidestChannelDifference(laid.display, owed.display), 1) << "the glow read from its spread";
        EXPECT_EQ(stretched, readBack) << "the stretch laid when the glow is read back";
    }
    {
        SCOPED_TRACE("owed, then drawn from");
        clearGlow();
        const Frame owed = frame(true, [&] {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(spare, nullptr);
            Device().RecordBlit(glow, nullptr);
        });
        EXPECT_EQ(1u, owed.owed);
        EXPECT_EQ(1u, owed.paid);
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadTexture(spare, rgba, w, h));
        EXPECT_EQ(stretched, rgba) << "the copy of the glow";
    }
    {
        SCOPED_TRACE("owed, then bloomed anew");
        const Frame first = frame(true, nullptr);
        const Frame second = frame(true, nullptr);
        EXPECT_EQ(1u, first.owed);
        EXPECT_EQ(0u, first.paid + second.paid);
        EXPECT_LE(WidestChannelDifference(laid.display, second.display), 1);
        EXPECT_EQ(stretched, glowBytes());
    }
    Backend().SetGlowStretchOwing(true);
    for (ZUN::CTexture2D* t : {picture, graded, glow, work, spare}) ZUN::ObjectRef::Release(t);
}

// The bloom's cheaper reads glow as the reads they stand for, each switch on against off with
// the other on, at the race's proportions (the picture 2.5 times the glow's width and 2.8125
// times its height): the bright pass reading two of the four places under each pixel of its
// half-width picture, on the diagonal, where it read all four, and the spread reading the
// texels under each tap as they are across where it filtered each tap. Over a sky fading past the
// start, a white square and a yellow bar, and small white squares each lying differently over
// the bright pass's pixels (where the diagonal differs most), the glow comes out within a few
// steps of the other everywhere, within a step on average, and as bright in all.
TEST_F(GlBackend, TheBloomsCheaperReadsGlowAsTheReadsTheyStandFor)
{
    ZUN::CTexture2D* picture = ColourTarget(160, 90);
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        // The sky: white at the top, two steps darker each row, under the start from row 32.
        for (uint32_t y = 0; y < 90; ++y) {
            const uint32_t grey = 255 - 2 * y;
            Device().DrawSprite2d(nullptr, 0, float(y), 160, float(y + 1),
                                  ZUN::GColor::FromARGB(0xFF000000u | grey << 16 | grey << 8 | grey));
        }
        Device().DrawSprite2d(nullptr, 21, 47, 29, 56, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().DrawSprite2d(nullptr, 110, 5, 114, 81, ZUN::GColor::FromARGB(0xFFFFFF40u));
        for (uint32_t k = 0; k < 8; ++k)
            Device().DrawSprite2d(nullptr, float(36 + 8 * k), float(62 + k % 3), float(39 + 8 * k), float(65 + k % 3),
                                  ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    }
    ZUN::CTexture2D* glow = ColourTarget(64, 32);
    ZUN::CTexture2D* work = ColourTarget(64, 32);
    const ZUN::SBloom bloom = BloomInto(glow, work, 0.75f, 1.5f, 0.3f);
    const auto glowWith = [&](bool diagonal, bool byTexel) {
        Backend().SetBloomBrightOnDiagonal(diagonal);
        Backend().SetBloomSpreadByTexel(byTexel);
        EXPECT_EQ(1, Device().RecordBloom(picture, bloom));
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadTexture(glow, rgba, w, h));
        EXPECT_EQ(64u * 32u * 4u, rgba.size());
        return rgba;
    };
    const struct {
        const char* name;
        bool diagonal, byTexel; // the read switched off
        int most;
        double mean;
    } cases[] = {
        {"the bright pass on the diagonal", false, true, 5, 0.5},
        {"the spread across texel by texel", true, false, 2, 0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> before = glowWith(c.diagonal, c.byTexel), cheaper = glowWith(true, true);
        ASSERT_EQ(before.size(), cheaper.size());
        int most = 0;
        double sum = 0.0, beforeTotal = 0.0, cheaperTotal = 0.0;
        size_t channels = 0;
        for (size_t i = 0; i < before.size(); ++i) {
            if (i % 4 == 3) continue;
            const int d = std::abs(int(before[i]) - int(cheaper[i]));
            most = std::max(most, d);
            sum += d;
            beforeTotal += before[i];
            cheaperTotal += cheaper[i];
            ++channels;
        }
        EXPECT_GE(beforeTotal / double(channels), 20.0) << "the picture glows";
        EXPECT_LE(most, c.most);
        EXPECT_LE(sum / double(channels), c.mean);
        EXPECT_NEAR(cheaperTotal / beforeTotal, 1.0, 0.02);
    }
    Backend().SetBloomBrightOnDiagonal(true);
    Backend().SetBloomSpreadByTexel(true);
    for (ZUN::CTexture2D* t : {picture, glow, work}) ZUN::ObjectRef::Release(t);
}

// A bloom whose start is at white or above, or whose pre-multiplier lets no colour through,
// has a black glow however bright its picture: the glow of the bloom before it goes, and no
// pass is shaded for it (the backend counts it). A bloom that glows is not counted.
TEST_F(GlBackend, ABloomNoColourCanReachLeavesABlackGlowWithoutAPass)
{
    ZUN::CTexture2D* picture = ColourTarget(64, 32);
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFFFFFFFFu), 1.0f, 0);
    }
    ZUN::CTexture2D* glow = ColourTarget(32, 16);
    ZUN::CTexture2D* work = ColourTarget(32, 16);
    const auto brightest = [&] {
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadTexture(glow, rgba, w, h));
        EXPECT_EQ(32u * 16u * 4u, rgba.size());
        int most = 0;
        for (size_t i = 0; i < rgba.size(); ++i)
            if (i % 4 != 3) most = std::max(most, int(rgba[i]));
        return most;
    };
    const struct {
        const char* name;
        float start, preMultiplier;
        bool glows;
    } cases[] = {
        {"glowing", 0.5f, 1.0f, true},
        {"starting at white", 1.0f, 1.0f, false},
        {"glowing again", 0.5f, 1.0f, true},
        {"starting above white", 1.5f, 1.0f, false},
        {"glowing once more", 0.5f, 1.0f, true},
        {"nothing let through", 0.5f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUN::SBloom bloom;
        bloom.glow = glow;
        bloom.work = work;
        bloom.start = c.start;
        bloom.preMultiplier = c.preMultiplier;
        bloom.gamma = 1.0f;
        bloom.strength = 1.0f;
        const uint64_t before = Backend().GetHeld().unlitBlooms;
        EXPECT_EQ(1, Device().RecordBloom(picture, bloom));
        EXPECT_EQ(before + (c.glows ? 0u : 1u), Backend().GetHeld().unlitBlooms);
        if (c.glows) EXPECT_GE(brightest(), 100);
        else EXPECT_EQ(0, brightest());
    }
    for (ZUN::CTexture2D* t : {picture, glow, work}) ZUN::ObjectRef::Release(t);
}

// The bloom's adaptation measures its picture's average luminance on the GPU: the report comes
// with the next measure (the frame after), is the mean luma of the picture as it stores it, and
// the effect's weight follows it between its minimum and maximum.
TEST_F(GlBackend, ThePicturesAverageLuminanceIsMeasuredOnTheGpuAndReportedWithTheNextMeasure)
{
    const auto picture = [&](uint32_t argb, uint32_t halfArgb) {
        auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        t->Create(64, 36, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0);
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(t, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(argb), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 32, 0, 64, 36, ZUN::GColor::FromARGB(halfArgb));
        Device().End2d();
        return t;
    };
    const struct {
        const char* name;
        uint32_t left, right;
        float luma;
    } cases[] = {
        {"white", 0xFFFFFFFFu, 0xFFFFFFFFu, 1.0f},
        {"black", 0xFF000000u, 0xFF000000u, 0.0f},
        {"half white, half black", 0xFFFFFFFFu, 0xFF000000u, 0.5f},
        {"green weighs most, blue least", 0xFF00FF00u, 0xFF0000FFu, (0.7152f + 0.0722f) / 2.0f},
        {"grey", 0xFF808080u, 0xFF808080u, 128.0f / 255.0f},
    };
    float measured = -1.0f;
    // Nothing measured yet: nothing to report.
    EXPECT_FALSE(Device().TakeAverageLuminance(measured));
    ZUN::CTexture2D* last = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUN::CTexture2D* t = picture(c.left, c.right);
        EXPECT_EQ(1, Device().RecordLuminanceMeasure(t));
        // The report that came with this measure is the picture before's.
        if (last) EXPECT_TRUE(Device().TakeAverageLuminance(measured));
        EXPECT_FALSE(Device().TakeAverageLuminance(measured));
        EXPECT_EQ(1, Device().RecordLuminanceMeasure(t));
        ASSERT_TRUE(Device().TakeAverageLuminance(measured));
        EXPECT_NEAR(c.luma, measured, 1.5f / 255.0f);
        if (last) ZUN::ObjectRef::Release(last);
        last = t;
    }
    // The bloom effect sends its picture to be measured each frame and follows the reports:
    // a bright picture takes its weight to 1, a dark one eases it down by the delay.
    ZUN::CTexture2D* bright = picture(0xFFFFFFFFu, 0xFFC0C0C0u);
    ZUN::CTexture2D* dark = picture(0xFF101010u, 0xFF000000u);
    // (The grey picture's last measure, still on its way, reported and taken first.)
    EXPECT_EQ(1, Device().RecordLuminanceMeasure(bright));
    EXPECT_TRUE(Device().TakeAverageLuminance(measured));
    ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(0x913C9FEBu);
    ZUN::ObjectRef::AddRef(fx);
    fx->Set("SetLuminanceParameters", {0.5f, 0.2f, 0.7f});
    fx->SetTexture("SetInputTexture", bright);
    std::vector<float> weights;
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == 2) fx->SetTexture("SetInputTexture", dark);
        fx->ComputeAverageLuminance(&Device());
        weights.push_back(fx->Answer("GetLuminanceWeight", -1.0f));
    }
    // The bright picture measured before the effect's first frame comes with it; the darker one
    // from the fourth frame.
    const std::vector<float> expected = {1.0f, 1.0f, 1.0f, 0.5f, 0.25f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], weights[i], 0.01f) << "frame " << i;
    fx->SetTexture("SetInputTexture", nullptr);
    ZUN::ObjectRef::Release(fx);
    for (ZUN::CTexture2D* t : {last, bright, dark}) ZUN::ObjectRef::Release(t);
}

// The lens flare's radial glow on its way through the mixer: drawn alone into its own square
// picture, over black, round on the wider picture it stands for (twice as wide as high: half as
// far across as down), the bound target left as it was; the mixer's graded copy adds that
// picture times its strength, a copy without it leaves the picture as it is, and a glow of no
// strength (its sun out of view) leaves its picture black.
TEST_F(GlBackend, TheRadialGlowDrawnIntoItsOwnPictureIsAddedToTheMixersCopy)
{
    ZUN::CTexture2D* mask = ColourTarget(64, 64);
    ZUN::CTexture2D* picture = ColourTarget(64, 64);
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(mask, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFFFFFFFFu), 1.0f, 0);
        targets.SetRenderTarget(picture, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF404040u), 1.0f, 0);
    }
    ZUN::SFlare glow;
    glow.sunU = glow.sunV = 0.5f;
    glow.glow.radius = 0.25f;
    glow.glow.intensity = 1.0f;
    for (int ch = 0; ch < 3; ++ch) glow.glow.colourStart[ch] = glow.glow.colourEnd[ch] = ch == 0 ? 1.0f : 0.0f;
    glow.glowTarget = mask;
    glow.glowAspect = 2.0f;
    ClearTo(0xFF202020u);
    EXPECT_EQ(1, Device().RecordFlare(glow, nullptr, 0));
    ExpectColour(At(Read(), kEdge / 2, kEdge / 2), 0x20, 0x20, 0x20, 1); // the bound target untouched
    // The glow's picture, shown on the display as it is.
    EXPECT_EQ(1, Device().RecordBlit(mask));
    std::vector<Pixel> p = Read();
    const Pixel sun = At(p, kEdge / 2, kEdge / 2);
    EXPECT_GE(int(sun.r), 200) << "full red at the sun (read between the picture's texels)";
    EXPECT_LE(int(sun.g), 1);
    ExpectColour(At(p, 4, 4), 0, 0, 0, 1); // over black
    const Pixel down = At(p, kEdge / 2, kEdge / 2 + uint32_t(0.2f * kEdge));
    const Pixel across = At(p, kEdge / 2 + uint32_t(0.2f * kEdge), kEdge / 2);
    EXPECT_GT(int(down.r), 0) << "a quarter of the height down: inside the glow";
    EXPECT_EQ(int(across.r), 0) << "as far across: past its rim, half as wide on the square picture";
    // The mixer's copy of the picture with the glow added at half strength; without it, as it is.
    for (const float strength : {0.5f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "strength " << strength);
        ZUN::SColourGrade grade;
        grade.radialGlow = mask;
        grade.radialGlowStrength = strength;
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordBlit(picture, &grade));
        p = Read();
        const Pixel middle = At(p, kEdge / 2, kEdge / 2);
        if (strength > 0.0f) {
            EXPECT_NEAR(int(middle.r), 0x40 + int(sun.r) / 2, 4);
            EXPECT_NEAR(int(middle.g), 0x40, 1);
        } else {
            ExpectColour(middle, 0x40, 0x40, 0x40, 1);
        }
        ExpectColour(At(p, 4, 4), 0x40, 0x40, 0x40, 1);
    }
    // No strength: the picture cleared to black.
    glow.glow.intensity = 0.0f;
    EXPECT_EQ(1, Device().RecordFlare(glow, nullptr, 0));
    ClearTo(0xFF202020u);
    EXPECT_EQ(1, Device().RecordBlit(mask));
    ExpectColour(At(Read(), kEdge / 2, kEdge / 2), 0, 0, 0, 1);
    for (ZUN::CTexture2D* t : {mask, picture}) ZUN::ObjectRef::Release(t);
}

// A graded copy of a picture of the target's size keeps each texel in its own pixel (the texel
// read as it is), over the display and into a target; one of another size is stretched.
TEST_F(GlBackend, AGradedCopyOfAPictureOfTheTargetsSizeKeepsEachTexelInItsPixel)
{
    // Blue-grey, one red texel at (10, 20), a white one at (30, 200), a green pair at (200, 100)
    // and (201, 100).
    auto* same = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, same->Create(kEdge, kEdge, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    auto* into = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, into->Create(kEdge, kEdge, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(same, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF4080C0u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 10, 20, 11, 21, ZUN::GColor::FromARGB(0xFFFF0000u));
        Device().DrawSprite2d(nullptr, 200, 100, 202, 101, ZUN::GColor::FromARGB(0xFF00FF00u));
        Device().DrawSprite2d(nullptr, 30, 200, 31, 201, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    }
    // A grade that changes no colour: the copy is the picture's.
    const ZUN::SColourGrade grade;
    const auto expectSame = [](const auto& texel) {
        ExpectColour(texel(10, 20), 255, 0, 0, 1);
        for (const auto& [x, y] : {std::pair<uint32_t, uint32_t>{9, 20}, {11, 20}, {10, 19}, {10, 21}, {0, 0}, {202, 100},
                                   {31, 200}, {30, 199}, {kEdge - 1, kEdge - 1}})
            ExpectColour(texel(x, y), 0x40, 0x80, 0xC0, 1);
        ExpectColour(texel(200, 100), 0, 255, 0, 1);
        ExpectColour(texel(201, 100), 0, 255, 0, 1);
        ExpectColour(texel(30, 200), 255, 255, 255, 1);
    };
    {
        SCOPED_TRACE("into the display");
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordBlit(same, &grade));
        const std::vector<Pixel> p = Read();
        expectSame([&](uint32_t x, uint32_t y) { return At(p, x, y); });
    }
    {
        SCOPED_TRACE("into a target");
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(into, nullptr);
        EXPECT_EQ(1, Device().RecordBlit(same, &grade));
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(into, rgba, w, h));
        ASSERT_EQ(kEdge, w);
        expectSame([&](uint32_t x, uint32_t y) {
            const uint8_t* t = &rgba[(size_t(y) * w + x) * 4];
            return Pixel{t[0], t[1], t[2], t[3]};
        });
    }
    {
        SCOPED_TRACE("a smaller picture");
        // 64 x 32, its right half red: four display texels a texel across, eight down.
        ZUN::CTexture2D* small = MakeRedOnGreyTarget(32, 0, 64, 32);
        ASSERT_NE(nullptr, small);
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordBlit(small, &grade));
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 64, 128), 0x40, 0x80, 0xC0, 1);
        ExpectColour(At(p, 120, 20), 0x40, 0x80, 0xC0, 1);
        ExpectColour(At(p, 136, 20), 255, 0, 0, 1);
        ExpectColour(At(p, 250, 250), 255, 0, 0, 1);
        ZUN::ObjectRef::Release(small);
    }
    ZUN::ObjectRef::Release(into);
    ZUN::ObjectRef::Release(same);
}

// A copy smeared by the camera's motion averages each colour back along its pixel's step:
// here the previous view saw everything a quarter of the picture further left, so each pixel
// takes in the quarter of the picture left of it. Right of the seam of the grey and the red
// halves the colours mix, further than the step from it they stay as they were; the left of
// the seam stays grey (nothing red lies left of it); a still camera keeps the seam sharp.
TEST_F(GlBackend, AMotionBlurredCopyMixesTheColoursBackAlongEachPixelsStep)
{
    // The left half blue-grey (0x40, 0x80, 0xC0), the right half red.
    ZUN::CTexture2D* source = MakeRedOnGreyTarget(32, 0, 64, 32);
    ASSERT_NE(nullptr, source);
    for (const float shift : {0.0f, 0.25f}) {
        SCOPED_TRACE(testing::Message() << "step " << shift);
        ZUN::SMotionBlur blur;
        // Clip x runs over two picture widths.
        blur.toPrevious.m[3][0] = -2.0f * shift;
        blur.multiplier = 1.0f;
        blur.maxStep = 1.0f;
        blur.samples = 32;
        ASSERT_NEAR(blur.StepAt(0.5f, 0.5f, 1.0f).x, shift, 1e-6f);
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordMotionBlur(source, nullptr, blur));
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 64, 128), 0x40, 0x80, 0xC0, 2);
        ExpectColour(At(p, 124, 128), 0x40, 0x80, 0xC0, 2);
        ExpectColour(At(p, 240, 20), 255, 0, 0, 2);
        const Pixel half = At(p, 160, 128);
        if (shift == 0.0f) {
            ExpectColour(half, 255, 0, 0, 2);
            continue;
        }
        // A quarter of the width past the seam is half way: half of each.
        EXPECT_NEAR(half.r, (0x40 + 255) / 2, 24);
        EXPECT_NEAR(half.g, 0x80 / 2, 12);
        EXPECT_NEAR(half.b, 0xC0 / 2, 16);
    }
    ZUN::ObjectRef::Release(source);
}

// A long step takes both its ends and a sample every three pixels between them: a black
// picture with one white column, smeared sideways, lights as many pixels of each row as the
// blur takes samples, each by its share of them, and keeps the column's light; with no step
// the column stays as it is.
TEST_F(GlBackend, ALongMotionBlurStepTakesItsEndsAndASampleEveryThreePixelsBetweenAndKeepsTheColumnsLight)
{
    auto* source = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, source->Create(kEdge, kEdge, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    constexpr uint32_t kColumn = 100;
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(source, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, float(kColumn), 0, float(kColumn + 1), float(kEdge),
                              ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    }
    struct Case {
        float pixels;
        int samples;
    };
    // ceil(pixels / 3) + 2 samples (a sample every two pixels would be 7 and 16).
    const Case cases[] = {{0.0f, 1}, {11.5f, 6}, {28.5f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a step of " << c.pixels << " pixels");
        ZUN::SMotionBlur blur;
        // Clip x runs over two picture widths.
        blur.toPrevious.m[3][0] = -2.0f * c.pixels / float(kEdge);
        blur.multiplier = 1.0f;
        blur.maxStep = 1.0f;
        blur.samples = 32;
        ASSERT_NEAR(blur.StepAt(0.5f, 0.5f, 1.0f).x * float(kEdge), c.pixels, 1e-3f);
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordMotionBlur(source, nullptr, blur));
        const std::vector<Pixel> p = Read();
        for (const uint32_t y : {20u, 128u, 230u}) {
            SCOPED_TRACE(testing::Message() << "row " << y);
            int lit = 0, light = 0;
            for (uint32_t x = 0; x < kEdge; ++x) {
                const Pixel px = At(p, x, y);
                if (px.r <= 4) continue;
                ++lit;
                light += px.r;
                EXPECT_NEAR(px.r, 255.0f / float(c.samples), 1.0f) << "at " << x;
                EXPECT_EQ(px.r, px.b) << "at " << x;
            }
            EXPECT_EQ(c.samples, lit);
            EXPECT_NEAR(255, light, c.samples);
        }
    }
    ZUN::ObjectRef::Release(source);
}

// A camera that moved sideways smears each pixel by the depth the scene left there, as the
// device's maths has it: the near top half of the picture (depth 0.2, 1.25 m away) takes in the
// red right of the seam, the far bottom half (at the far plane) hardly moves and stays grey;
// without the scene's depth every pixel is taken at the far plane and neither half smears.
TEST_F(GlBackend, ACameraMoveSmearsNearPixelsFurtherThanFarOnes)
{
    // The left half blue-grey (0x40, 0x80, 0xC0), the right half red.
    ZUN::CTexture2D* source = MakeRedOnGreyTarget(32, 0, 64, 32);
    ASSERT_NE(nullptr, source);
    // The scene's depth: the far plane, its top half close to the eye.
    constexpr float kNear = 0.2f;
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(kNear, scene, depth));
    // Looking down +z from the origin; a frame ago the camera stood half a metre to the left.
    ZUN::GMatrix projection, previousView, previous;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 2.0f, 1.0f, 100.0f);
    D3DXMatrixTranslation(&previousView, 0.5f, 0.0f, 0.0f);
    D3DXMatrixMultiply(&previous, &previousView, &projection);
    ZUN::SMotionBlur blur;
    blur.toPrevious = ZUN::SMotionBlur::Reprojection(projection, previous);
    blur.multiplier = 1.0f;
    blur.maxStep = 1.0f;
    blur.samples = 32;
    // Just left of the seam, in each half.
    const uint32_t x = 115, top = 64, bottom = 192;
    const float u = (x + 0.5f) / kEdge;
    const float nearStep = std::fabs(blur.StepAt(u, 0.25f, kNear).x);
    const float farStep = std::fabs(blur.StepAt(u, 0.75f, 1.0f).x);
    ASSERT_GT(nearStep, 0.5f - u) << "the near step reaches over the seam";
    ASSERT_LT(farStep, 0.5f - u) << "the far step stays short of it";
    // The red share of the samples along the near step.
    const float red = (nearStep - (0.5f - u)) / nearStep;
    for (const bool withDepth : {true, false}) {
        SCOPED_TRACE(withDepth ? "with the scene's depth" : "without a depth");
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordMotionBlur(source, withDepth ? depth : nullptr, blur));
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, x, bottom), 0x40, 0x80, 0xC0, 2);
        if (!withDepth) {
            ExpectColour(At(p, x, top), 0x40, 0x80, 0xC0, 2);
            continue;
        }
        const Pixel smeared = At(p, x, top);
        EXPECT_NEAR(smeared.r, 0x40 + (255 - 0x40) * red, 24);
        EXPECT_NEAR(smeared.b, 0xC0 * (1.0f - red), 24);
    }
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
    ZUN::ObjectRef::Release(source);
}

// The effects read the scene's depth target as it is, with no copy of it made (a copy waits
// for everything drawn before it): the motion blur smears the near top half by the depth the
// scene left, and once the depth is cleared to the far plane the next blur reads that, the top
// half kept sharp.
TEST_F(GlBackend, TheMotionBlurReadsTheScenesDepthTargetAsItIsWithNoCopyOfIt)
{
    ZUN::CTexture2D* source = MakeRedOnGreyTarget(32, 0, 64, 32);
    ASSERT_NE(nullptr, source);
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(0.2f, scene, depth));
    ZUN::GMatrix projection, previousView, previous;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 2.0f, 1.0f, 100.0f);
    D3DXMatrixTranslation(&previousView, 0.5f, 0.0f, 0.0f);
    D3DXMatrixMultiply(&previous, &previousView, &projection);
    ZUN::SMotionBlur blur;
    blur.toPrevious = ZUN::SMotionBlur::Reprojection(projection, previous);
    blur.multiplier = 1.0f;
    blur.maxStep = 1.0f;
    blur.samples = 32;
    const uint64_t copies = Backend().GetHeld().depthCopies;
    const uint32_t x = 115, top = 64, bottom = 192;
    for (const bool nearOnTop : {true, false}) {
        SCOPED_TRACE(nearOnTop ? "the top half near" : "the depth cleared to the far plane");
        if (!nearOnTop) {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(scene, depth);
            Device().ClearRenderTarget(ZUN::kClearDepth, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
        }
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordMotionBlur(source, depth, blur));
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, x, bottom), 0x40, 0x80, 0xC0, 2);
        if (nearOnTop) EXPECT_GT(int(At(p, x, top).r), 0x40 + 40) << "the near half smeared into the red";
        else ExpectColour(At(p, x, top), 0x40, 0x80, 0xC0, 2);
    }
    EXPECT_EQ(copies, Backend().GetHeld().depthCopies) << "the depth target read as it is";
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
    ZUN::ObjectRef::Release(source);
}

// A motion blur whose picture only a graded copy reads texel for pixel, into the picture
// blurred, shown on the display as it is (the race's frame), is drawn in that copy's pass: the
// display and the graded picture as with the blur's own pass (within a step of rounding: the
// smear is not rounded to bytes before its grade), and the blur's target, read afterwards,
// holds the blurred picture as its own pass leaves it. A bloom reading the blurred picture
// meanwhile reads the unblurred one. A copy with depth of field (which reads its pixels'
// neighbours) keeps the blur's own pass, its pixels byte for byte.
TEST_F(GlBackend, AMotionBlurOnlyAGradedCopyReadsIsDrawnInThatCopysPass)
{
    using namespace ZUN::RenderStates;
    ZUN::CTexture2D* picture = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* blurred = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* glow = ColourTarget(64, 64);
    auto* depth = static_cast<ZUN::CDepthBuffer*>(ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer));
    ASSERT_EQ(1, depth->Create(kEdge, kEdge, ZUN::kUsageSceneDepth, ZUN::kFormatDepthStencil, 0, nullptr));
    const auto drawScene = [&] { DrawRedRightNearTopScene(picture, depth); };
    ZUN::GMatrix projection, previousView, previous;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
    D3DXMatrixTranslation(&previousView, 0.5f, 0.0f, 0.0f);
    D3DXMatrixMultiply(&previous, &previousView, &projection);
    ZUN::SMotionBlur blur;
    blur.toPrevious = ZUN::SMotionBlur::Reprojection(projection, previous);
    blur.multiplier = 1.0f;
    blur.maxStep = 1.0f;
    blur.samples = 16;
    ZUN::SBloom bloom;
    bloom.glow = glow;
    bloom.start = 0.2f;
    bloom.composite = false;
    struct Frame {
        std::vector<Pixel> display;
        std::vector<uint8_t> graded, smeared, glowed;
        uint64_t takenIn = 0;
    };
    const auto readBack = [&](ZUN::ITexture* t) {
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadTexture(t, rgba, w, h));
        return rgba;
    };
    // withBlur false: the bloom of the unblurred picture alone.
    const auto frame = [&](bool folding, bool withBlur, bool withBloom, bool focused, bool readSmeared = true) {
        Backend().SetMotionBlurFolding(folding);
        const uint64_t before = Backend().GetHeld().motionBlursTakenIn;
        ClearTo(0xFF000000u);
        drawScene();
        ZUN::ITexture* read = picture;
        if (withBlur) {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(blurred, nullptr);
            EXPECT_EQ(1, Device().RecordMotionBlur(picture, depth, blur));
            read = blurred;
        }
        if (withBloom) EXPECT_EQ(1, Device().RecordBloom(read, bloom));
        ZUN::SColourGrade grade;
        grade.exposure = 0.8f;
        grade.whiteBalance[2] = 0.75f;
        if (withBloom) {
            grade.glow = glow;
            grade.glowStrength = 0.5f;
        }
        if (focused) {
            grade.focus.depth = depth;
            D3DXMatrixInverse(&grade.focus.toWorld, nullptr, &projection);
            grade.focus.distance = 1.0f;
            grade.focus.maxRadius = 3.0f;
            grade.focus.exponent = 1.0f;
        }
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(picture, nullptr);
            EXPECT_EQ(1, Device().RecordBlit(read, &grade));
        }
        EXPECT_EQ(1, ShowOverTheDisplay(picture));
        Frame f;
        f.display = Read();
        f.takenIn = Backend().GetHeld().motionBlursTakenIn - before;
        f.graded = readBack(picture);
        if (withBlur && readSmeared) f.smeared = readBack(blurred);
        if (withBloom) f.glowed = readBack(glow);
        Device().Present();
        return f;
    };
    const auto largestStep = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int most = a.size() == b.size() ? 0 : 256;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) most = std::max(most, std::abs(int(a[i]) - int(b[i])));
        return most;
    };
    const auto displayBytes = [](const std::vector<Pixel>& p) {
        std::vector<uint8_t> bytes(p.size() * sizeof(Pixel));
        std::memcpy(bytes.data(), p.data(), bytes.size());
        return bytes;
    };
    {
        SCOPED_TRACE("a graded copy texel for pixel");
        const Frame own = frame(false, true, false, false), taken = frame(true, true, false, false);
        EXPECT_EQ(0u, own.takenIn);
        EXPECT_EQ(1u, taken.takenIn);
        EXPECT_LE(largestStep(displayBytes(own.display), displayBytes(taken.display)), 1);
        EXPECT_LE(largestStep(own.graded, taken.graded), 1);
        EXPECT_EQ(0, largestStep(own.smeared, taken.smeared)) << "the blur's target as its own pass leaves it";
        // The blur is there: the near half smeared into the red left of the seam, the far half not.
        const Pixel nearSeam = At(taken.display, kEdge / 2 - 10, 64), farSeam = At(taken.display, kEdge / 2 - 10, 192);
        EXPECT_GT(int(nearSeam.r), int(farSeam.r) + 30);
    }
    {
        SCOPED_TRACE("the blur's target drawn into afterwards");
        const Frame own = frame(false, true, false, false);
        frame(true, true, false, false, false);
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(blurred, nullptr);
            Device().Begin2d(2, 2, 2, 0, 0);
            Device().DrawSprite2d(nullptr, 0, 0, 16, 16, ZUN::GColor::FromARGB(0xFF00FF00u));
            Device().End2d();
        }
        std::vector<uint8_t> drawnOver = readBack(blurred), expected = own.smeared;
        ASSERT_EQ(expected.size(), drawnOver.size());
        for (uint32_t y = 0; y < 16; ++y)
            for (uint32_t x = 0; x < 16; ++x) {
                const size_t at = (size_t(y) * kEdge + x) * 4;
                EXPECT_EQ(0x00, drawnOver[at]);
                EXPECT_EQ(0xFF, drawnOver[at + 1]);
                drawnOver[at] = drawnOver[at + 1] = drawnOver[at + 2] = expected[at] = expected[at + 1] = expected[at + 2] = 0;
            }
        EXPECT_EQ(0, largestStep(expected, drawnOver)) << "the blurred picture under the sprite";
    }
    {
        SCOPED_TRACE("with a bloom reading the blurred picture");
        const Frame unblurred = frame(true, false, true, false), taken = frame(true, true, true, false);
        EXPECT_EQ(1u, taken.takenIn);
        EXPECT_EQ(0, largestStep(unblurred.glowed, taken.glowed)) << "the glow of the unblurred picture";
        size_t glowing = 0;
        for (size_t i = 0; i < taken.glowed.size(); i += 4) glowing += taken.glowed[i] > 8 ? 1 : 0;
        EXPECT_GT(glowing, 100u);
    }
    {
        // The pictures trade their textures each frame; their framebuffers are kept, the
        // textures attached again, and every frame draws as the blur's own pass would.
        SCOPED_TRACE("frame after frame, the framebuffers kept");
        const Frame own = frame(false, true, false, false);
        frame(true, true, false, false);
        const uint64_t made = Backend().GetHeld().framebuffersMade;
        for (int i = 0; i < 3; ++i) {
            const Frame taken = frame(true, true, false, false);
            EXPECT_EQ(1u, taken.takenIn) << i;
            EXPECT_LE(largestStep(displayBytes(own.display), displayBytes(taken.display)), 1) << i;
            EXPECT_LE(largestStep(own.graded, taken.graded), 1) << i;
            EXPECT_EQ(0, largestStep(own.smeared, taken.smeared)) << i;
        }
        EXPECT_EQ(made, Backend().GetHeld().framebuffersMade) << "no framebuffer made anew";
    }
    {
        SCOPED_TRACE("a copy with depth of field");
        const Frame own = frame(false, true, false, true), kept = frame(true, true, false, true);
        EXPECT_EQ(0u, kept.takenIn);
        EXPECT_EQ(0, largestStep(displayBytes(own.display), displayBytes(kept.display)));
        EXPECT_EQ(0, largestStep(own.smeared, kept.smeared));
    }
    Backend().SetMotionBlurFolding(true);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(glow);
    ZUN::ObjectRef::Release(blurred);
    ZUN::ObjectRef::Release(picture);
}

// A graded copy taking in a blur of at most 32 samples reads them in straight code, each
// pixel all of them with those past its own count weighing nothing: the display byte for byte
// as with the pixels' own loops (and within a step of rounding of the blur's own pass), with
// still pixels kept as they are, a short step's fewer samples and a long one's most, the steps
// past the picture's edge reading its edge, and a blur of more samples looping as before. A
// black picture with white columns at its left edge and at x 100, smeared sideways, lights
// as many pixels of a row right of the edge as the pixel takes samples, each by its share.
// Where the choice follows the motion, only a blur whose pixels take most of its samples is
// read in straight code (still and short steps loop), with the same pixels.
TEST_F(GlBackend, AGradedCopyTakingABlurInReadsItsSamplesInStraightCodeWithTheSamePixels)
{
    ZUN::CTexture2D* picture = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* blurred = ColourTarget(kEdge, kEdge);
    constexpr uint32_t kColumn = 100;
    const auto drawColumns = [&] {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 0, 0, 1, float(kEdge), ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().DrawSprite2d(nullptr, float(kColumn), 0, float(kColumn + 1), float(kEdge),
                              ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    };
    struct Case {
        float pixels;
        uint32_t samples;
        int taken; // the samples a pixel takes by the step's rule
        // Read in straight code when the choice follows the motion: only where the pixels take
        // on average most of the blur's samples (here every pixel takes the same).
        uint64_t straightByMotion;
    };
    // n = min(samples, ceil(pixels / 2) + 1, ceil(pixels / 3) + 2), one for a still pixel.
    const Case cases[] = {{0.0f, 8, 1, 0}, {5.0f, 8, 4, 0}, {40.0f, 8, 8, 1}, {12.0f, 0, 1, 1}, {40.0f, 40, 16, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "a step of " << c.pixels << " pixels, " << c.samples << " samples");
        ZUN::SMotionBlur blur;
        // Clip x runs over two picture widths.
        blur.toPrevious.m[3][0] = -2.0f * c.pixels / float(kEdge);
        blur.multiplier = 1.0f;
        blur.maxStep = 1.0f;
        blur.samples = c.samples;
        const auto frame = [&](bool folding, bool fixed, uint64_t* fixedCopies, bool byMotion = false) {
            Backend().SetMotionBlurFolding(folding);
            Backend().SetMotionBlurSamplesFixed(fixed);
            Backend().SetMotionBlurSamplesFixedByMotion(byMotion);
            const uint64_t before = Backend().GetHeld().fixedSampleBlurs;
            ClearTo(0xFF000000u);
            drawColumns();
            {
                ZUN::CRenderDeviceTargetContext targets(&Device());
                targets.SetRenderTarget(blurred, nullptr);
                EXPECT_EQ(1, Device().RecordMotionBlur(picture, nullptr, blur));
            }
            const ZUN::SColourGrade grade;
            {
                ZUN::CRenderDeviceTargetContext targets(&Device());
                targets.SetRenderTarget(picture, nullptr);
                EXPECT_EQ(1, Device().RecordBlit(blurred, &grade));
            }
            EXPECT_EQ(1, ShowOverTheDisplay(picture));
            const std::vector<Pixel> p = Read();
            *fixedCopies = Backend().GetHeld().fixedSampleBlurs - before;
            Device().Present();
            return p;
        };
        uint64_t fixedCopies = 0, loopedCopies = 0, ownCopies = 0, chosenCopies = 0;
        const std::vector<Pixel> fixed = frame(true, true, &fixedCopies), looped = frame(true, false, &loopedCopies),
                                 own = frame(false, true, &ownCopies), chosen = frame(true, true, &chosenCopies, true);
        EXPECT_EQ(c.samples <= 32 ? 1u : 0u, fixedCopies);
        EXPECT_EQ(c.straightByMotion, chosenCopies) << "straight code only where the pixels take most samples";
        ASSERT_EQ(chosen.size(), fixed.size());
        EXPECT_EQ(0, std::memcmp(chosen.data(), fixed.data(), fixed.size() * sizeof(Pixel))) << "the choice's pixels";
        EXPECT_EQ(0u, loopedCopies);
        EXPECT_EQ(0u, ownCopies);
        ASSERT_EQ(looped.size(), fixed.size());
        EXPECT_EQ(0, std::memcmp(looped.data(), fixed.data(), fixed.size() * sizeof(Pixel))) << "byte for byte";
        EXPECT_LE(WidestChannelDifference(fixed, own), 1) << "the blur's own pass";
        for (const uint32_t y : {20u, 128u, 230u}) {
            SCOPED_TRACE(testing::Message() << "row " << y);
            int lit = 0, light = 0;
            for (uint32_t x = 64; x < kEdge; ++x) {
                const Pixel px = At(fixed, x, y);
                if (px.r <= 4) continue;
                ++lit;
                light += px.r;
                EXPECT_NEAR(px.r, 255.0f / float(c.taken), 1.0f) << "at " << x;
            }
            EXPECT_EQ(c.taken, lit);
            EXPECT_NEAR(255, light, c.taken);
            // The edge's column: a pixel on it keeps it whole when still; right of it a step
            // reaching past the edge reads the edge's column for each sample beyond it.
            const Pixel edge = At(fixed, 1, y);
            if (c.taken == 1) EXPECT_LE(int(edge.r), 4) << "the pixel right of the edge's column";
            else EXPECT_GT(int(edge.r), 255 / c.taken) << "samples past the edge read the edge";
        }
    }
    Backend().SetMotionBlurFolding(true);
    Backend().SetMotionBlurSamplesFixed(true);
    Backend().SetMotionBlurSamplesFixedByMotion(true);
    ZUN::ObjectRef::Release(blurred);
    ZUN::ObjectRef::Release(picture);
}

// A graded copy taking a motion blur in reads its samples through a nearest sampler that
// clamps to the picture's edge, each place a step on from the last: the texels fetched by
// their places clamped into the picture, but where a place lies within a rounding of a
// texel's edge (the place reckoned in the picture's 0..1, not in texels) and one sample
// takes the texel beside it. In straight code and in the loop, a picture of noise over a near
// and a far half, turned and moved since the previous view (steps of every length and
// direction, many reaching past the edge), shows the same pixels but a handful in the
// picture, each within a few steps of a channel.
TEST_F(GlBackend, AGradedCopyTakingABlurInReadsItsSamplesThroughANearestSamplerWithTheSamePixels)
{
    ZUN::CTexture2D* picture = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* blurred = ColourTarget(kEdge, kEdge);
    auto* depth = static_cast<ZUN::CDepthBuffer*>(ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer));
    ASSERT_EQ(1, depth->Create(kEdge, kEdge, ZUN::kUsageSceneDepth, ZUN::kFormatDepthStencil, 0, nullptr));
    constexpr uint32_t kNoise = 64;
    auto* noise = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, noise->Create(kNoise, kNoise, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0));
    uint8_t* level = static_cast<uint8_t*>(noise->LockLevel(0));
    ASSERT_NE(nullptr, level);
    uint32_t seed = 12345u;
    for (uint32_t i = 0; i < kNoise * kNoise * 4; ++i) {
        seed = seed * 1664525u + 1013904223u;
        level[i] = uint8_t(seed >> 24);
    }
    noise->UnlockLevel(0);
    ZUN::GMatrix projection, turned, moved, previousView, previous;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
    D3DXMatrixRotationZ(&turned, 0.08f);
    D3DXMatrixTranslation(&moved, 0.3f, -0.2f, 0.0f);
    D3DXMatrixMultiply(&previousView, &turned, &moved);
    D3DXMatrixMultiply(&previous, &previousView, &projection);
    ZUN::SMotionBlur blur;
    blur.toPrevious = ZUN::SMotionBlur::Reprojection(projection, previous);
    blur.multiplier = 1.0f;
    blur.maxStep = 0.08f;
    blur.desaturation = 0.5f;
    struct Frame {
        std::vector<Pixel> display;
        uint64_t taken = 0, fixed = 0, sampled = 0;
    };
    const auto frame = [&](bool withBlur, bool sampled, bool fixed) {
        Backend().SetMotionBlurSamplesSampled(sampled);
        Backend().SetMotionBlurSamplesFixed(fixed);
        Backend().SetMotionBlurSamplesFixedByMotion(false);
        const ZUN::SGlHeld before = Backend().GetHeld();
        ClearTo(0xFF000000u);
        DrawRedRightNearTopScene(picture, depth);
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(picture, nullptr);
            Device().Begin2d(2, 2, 2, 0, 0);
            Device().DrawSprite2d(noise, 0, 0, float(kEdge), float(kEdge), ZUN::GColor::FromARGB(0xFFFFFFFFu));
            Device().End2d();
        }
        ZUN::ITexture* read = picture;
        if (withBlur) {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(blurred, nullptr);
            EXPECT_EQ(1, Device().RecordMotionBlur(picture, depth, blur));
            read = blurred;
        }
        const ZUN::SColourGrade grade;
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(picture, nullptr);
            EXPECT_EQ(1, Device().RecordBlit(read, &grade));
        }
        EXPECT_EQ(1, ShowOverTheDisplay(picture));
        Frame f;
        f.display = Read();
        const ZUN::SGlHeld after = Backend().GetHeld();
        f.taken = after.motionBlursTakenIn - before.motionBlursTakenIn;
        f.fixed = after.fixedSampleBlurs - before.fixedSampleBlurs;
        f.sampled = after.sampledBlurs - before.sampledBlurs;
        Device().Present();
        return f;
    };
    const std::vector<Pixel> unblurred = frame(false, true, true).display;
    for (const uint32_t samples : {3u, 8u, 20u}) {
        blur.samples = samples;
        for (const bool fixed : {true, false}) {
            SCOPED_TRACE(testing::Message() << samples << " samples, " << (fixed ? "straight code" : "a loop"));
            const Frame sampled = frame(true, true, fixed), fetched = frame(true, false, fixed);
            EXPECT_EQ(1u, sampled.taken);
            EXPECT_EQ(1u, fetched.taken);
            EXPECT_EQ(1u, sampled.sampled);
            EXPECT_EQ(0u, fetched.sampled);
            EXPECT_EQ(fixed ? 1u : 0u, sampled.fixed);
            ASSERT_EQ(fetched.display.size(), sampled.display.size());
            ASSERT_EQ(unblurred.size(), sampled.display.size());
            const auto differing = [](const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
                size_t n = 0;
                for (size_t i = 0; i < a.size(); ++i) n += std::memcmp(&a[i], &b[i], sizeof(Pixel)) != 0 ? 1 : 0;
                return n;
            };
            EXPECT_LE(differing(sampled.display, fetched.display), sampled.display.size() / 4096);
            EXPECT_LE(WidestChannelDifference(sampled.display, fetched.display), 16);
            // The blur smears most of the picture: the comparison sees samples read.
            EXPECT_GT(differing(unblurred, sampled.display), unblurred.size() / 2);
        }
    }
    Backend().SetMotionBlurSamplesSampled(true);
    Backend().SetMotionBlurSamplesFixed(true);
    Backend().SetMotionBlurSamplesFixedByMotion(true);
    ZUN::ObjectRef::Release(noise);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(blurred);
    ZUN::ObjectRef::Release(picture);
}

// A graded copy's haze, depth of field and the motion blur it takes in read the scene's depth
// once between them when it is the same picture: the same pixels, byte for byte, as each
// reading it on its own, with the haze and the blur both there to see.
TEST_F(GlBackend, AGradedCopysHazeFocusAndFoldedBlurReadTheDepthOnceWithTheSamePixels)
{
    ZUN::CTexture2D* picture = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* blurred = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* graded = ColourTarget(kEdge, kEdge);
    auto* depth = static_cast<ZUN::CDepthBuffer*>(ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer));
    ASSERT_EQ(1, depth->Create(kEdge, kEdge, ZUN::kUsageSceneDepth, ZUN::kFormatDepthStencil, 0, nullptr));
    ZUN::GMatrix projection, previousView, previous;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
    D3DXMatrixTranslation(&previousView, 0.5f, 0.0f, 0.0f);
    D3DXMatrixMultiply(&previous, &previousView, &projection);
    ZUN::SMotionBlur blur;
    blur.toPrevious = ZUN::SMotionBlur::Reprojection(projection, previous);
    blur.multiplier = 1.0f;
    blur.maxStep = 1.0f;
    blur.samples = 16;
    ZUN::SHaze haze;
    ASSERT_TRUE(D3DXMatrixInverse(&haze.toWorld, nullptr, &projection));
    haze.farColour = ZUN::GColor::FromARGB(0xFF808080u);
    haze.farStrength = 0.75f;
    haze.farDistance = 50.0f;
    struct Frame {
        std::vector<Pixel> display;
        uint64_t blursTakenIn = 0, sharedReads = 0;
    };
    // The scene (blue-grey left, red right, its top half near at depth 0.2, the rest far),
    // blurred into `blurred` and copied graded back into the picture (which takes the blur in)
    // or copied graded into `graded`, with the haze laid over; the copy shown on the display.
    const auto frame = [&](bool shared, bool withBlur, bool withHaze, bool focused) {
        Backend().SetSharedDepthReads(shared);
        const ZUN::SGlHeld before = Backend().GetHeld();
        ClearTo(0xFF000000u);
        DrawRedRightNearTopScene(picture, depth);
        ZUN::ITexture* read = picture;
        ZUN::CTexture2D* shown = graded;
        if (withBlur) {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(blurred, nullptr);
            EXPECT_EQ(1, Device().RecordMotionBlur(picture, depth, blur));
            read = blurred;
            shown = picture;
        }
        ZUN::SColourGrade grade;
        grade.exposure = 0.8f;
        grade.whiteBalance[2] = 0.75f;
        if (focused) {
            grade.focus.depth = depth;
            grade.focus.toWorld = haze.toWorld;
            grade.focus.distance = 1.0f;
            grade.focus.maxRadius = 3.0f;
            grade.focus.exponent = 1.0f;
        }
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(shown, nullptr);
            EXPECT_EQ(1, Device().RecordBlit(read, &grade));
            if (withHaze) EXPECT_EQ(1, Device().RecordHaze(depth, haze));
        }
        EXPECT_EQ(1, ShowOverTheDisplay(shown));
        Frame f;
        f.display = Read();
        f.blursTakenIn = Backend().GetHeld().motionBlursTakenIn - before.motionBlursTakenIn;
        f.sharedReads = Backend().GetHeld().sharedDepthReads - before.sharedDepthReads;
        Device().Present();
        return f;
    };
    const auto same = [](const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pixel)) == 0;
    };
    struct Case {
        const char* name;
        bool blurred, hazed, focused;
        uint64_t blursTakenIn;
    };
    const Case cases[] = {
        {"the haze and the blur taken in", true, true, false, 1},
        {"the haze alone", false, true, false, 0},
        {"depth of field and the haze", false, true, true, 0},
        {"depth of field alone", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame apart = frame(false, c.blurred, c.hazed, c.focused), once = frame(true, c.blurred, c.hazed, c.focused);
        EXPECT_EQ(0u, apart.sharedReads);
        EXPECT_EQ(1u, once.sharedReads);
        EXPECT_EQ(c.blursTakenIn, apart.blursTakenIn);
        EXPECT_EQ(c.blursTakenIn, once.blursTakenIn);
        EXPECT_TRUE(same(apart.display, once.display)) << "the pixels of the depth read by each step";
    }
    {
        SCOPED_TRACE("what the shared read shows");
        const Frame plain = frame(true, false, false, false), hazed = frame(true, false, true, false),
                    smeared = frame(true, true, true, false);
        // The far half greyed by the haze, the near half kept; the near half smeared into the
        // red left of the seam by the blur, the far half not.
        const Pixel farPlain = At(plain.display, 20, 192), farHazed = At(hazed.display, 20, 192);
        EXPECT_GT(std::abs(int(farPlain.b) - int(farHazed.b)) + std::abs(int(farPlain.r) - int(farHazed.r)), 40);
        EXPECT_EQ(At(plain.display, 20, 64).b, At(hazed.display, 20, 64).b);
        const Pixel nearSeam = At(smeared.display, kEdge / 2 - 10, 64), farSeam = At(smeared.display, kEdge / 2 - 10, 192);
        EXPECT_GT(int(nearSeam.r), int(farSeam.r) + 30);
    }
    Backend().SetSharedDepthReads(true);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(graded);
    ZUN::ObjectRef::Release(blurred);
    ZUN::ObjectRef::Release(picture);
}

// A graded copy leaves out of its program the steps that change no colour at their values: a
// tone of white balance, exposure and contrast 1 without desaturation, and the grey of a blur
// it takes in whose desaturation is 0. The display shows what the copy drawn with every step
// shows, within a step of rounding, and the steps that do change colours stay.
TEST_F(GlBackend, AGradedCopyLeavesOutTheStepsThatChangeNoColourWithTheSamePixels)
{
    ZUN::CTexture2D* picture = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* blurred = ColourTarget(kEdge, kEdge);
    ZUN::CTexture2D* graded = ColourTarget(kEdge, kEdge);
    auto* depth = static_cast<ZUN::CDepthBuffer*>(ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer));
    ASSERT_EQ(1, depth->Create(kEdge, kEdge, ZUN::kUsageSceneDepth, ZUN::kFormatDepthStencil, 0, nullptr));
    ZUN::GMatrix projection, previousView, previous;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
    D3DXMatrixTranslation(&previousView, 0.5f, 0.0f, 0.0f);
    D3DXMatrixMultiply(&previous, &previousView, &projection);
    ZUN::SHaze haze;
    ASSERT_TRUE(D3DXMatrixInverse(&haze.toWorld, nullptr, &projection));
    haze.farColour = ZUN::GColor::FromARGB(0xFF808080u);
    haze.farStrength = 0.75f;
    haze.farDistance = 50.0f;
    struct Frame {
        std::vector<Pixel> display;
        uint64_t tonesLeftOut = 0, greysLeftOut = 0, blursTakenIn = 0;
    };
    // The scene (blue-grey left, red right, its top half near at depth 0.2, the rest far),
    // blurred into `blurred` and copied graded back into the picture (which takes the blur in),
    // or copied graded into `graded`; hazed; the copy shown on the display.
    const auto frame = [&](bool leftOut, bool withBlur, float blurGrey, const ZUN::SColourGrade& grade) {
        Backend().SetNeutralStepsLeftOut(leftOut);
        const ZUN::SGlHeld before = Backend().GetHeld();
        ClearTo(0xFF000000u);
        DrawRedRightNearTopScene(picture, depth);
        ZUN::ITexture* read = picture;
        ZUN::CTexture2D* shown = graded;
        if (withBlur) {
            ZUN::SMotionBlur blur;
            blur.toPrevious = ZUN::SMotionBlur::Reprojection(projection, previous);
            blur.multiplier = 1.0f;
            blur.maxStep = 1.0f;
            blur.samples = 16;
            blur.desaturation = blurGrey;
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(blurred, nullptr);
            EXPECT_EQ(1, Device().RecordMotionBlur(picture, depth, blur));
            read = blurred;
            shown = picture;
        }
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(shown, nullptr);
            EXPECT_EQ(1, Device().RecordBlit(read, &grade));
            EXPECT_EQ(1, Device().RecordHaze(depth, haze));
        }
        EXPECT_EQ(1, ShowOverTheDisplay(shown));
        Frame f;
        f.display = Read();
        const ZUN::SGlHeld after = Backend().GetHeld();
        f.tonesLeftOut = after.neutralTonesLeftOut - before.neutralTonesLeftOut;
        f.greysLeftOut = after.blurGreysLeftOut - before.blurGreysLeftOut;
        f.blursTakenIn = after.motionBlursTakenIn - before.motionBlursTakenIn;
        Device().Present();
        return f;
    };
    const auto toned = [](float exposure, float contrast, float desaturation, float blue) {
        ZUN::SColourGrade g;
        g.exposure = exposure;
        g.contrast = contrast;
        g.desaturation = desaturation;
        g.whiteBalance[2] = blue;
        return g;
    };
    const struct {
        const char* name;
        bool blurred;
        float blurGrey;
        ZUN::SColourGrade grade;
        uint64_t tonesLeftOut, greysLeftOut;
    } cases[] = {
        {"a neutral tone over a blur greying nothing", true, 0.0f, toned(1, 1, 0, 1), 1, 1},
        {"a neutral tone over a greying blur", true, 0.5f, toned(1, 1, 0, 1), 1, 0},
        {"a neutral tone without a blur", false, 0.0f, toned(1, 1, 0, 1), 1, 0},
        {"an exposure", true, 0.0f, toned(0.8f, 1, 0, 1), 0, 1},
        {"a contrast", true, 0.0f, toned(1, 1.5f, 0, 1), 0, 1},
        {"a desaturation", false, 0.0f, toned(1, 1, 0.5f, 1), 0, 0},
        {"a white balance", true, 0.5f, toned(1, 1, 0, 0.75f), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Frame every = frame(false, c.blurred, c.blurGrey, c.grade);
        const Frame lean = frame(true, c.blurred, c.blurGrey, c.grade);
        EXPECT_EQ(0u, every.tonesLeftOut);
        EXPECT_EQ(0u, every.greysLeftOut);
        EXPECT_EQ(c.tonesLeftOut, lean.tonesLeftOut);
        EXPECT_EQ(c.greysLeftOut, lean.greysLeftOut);
        EXPECT_EQ(c.blurred ? 1u : 0u, lean.blursTakenIn);
        EXPECT_LE(WidestChannelDifference(every.display, lean.display), 1) << "the pixels of the copy drawn with every step";
    }
    {
        SCOPED_TRACE("the steps kept change the picture");
        const Frame plain = frame(true, true, 0.0f, toned(1, 1, 0, 1));
        const Frame greyed = frame(true, true, 0.5f, toned(1, 1, 0, 1));
        const Frame exposed = frame(true, true, 0.0f, toned(0.8f, 1, 0, 1));
        // The near half, smeared, greyed towards its brightness; the exposure darkens it all.
        const Pixel near = At(plain.display, 20, 64), nearGreyed = At(greyed.display, 20, 64);
        EXPECT_LT(int(nearGreyed.b) - int(nearGreyed.r), int(near.b) - int(near.r) - 10);
        EXPECT_LT(int(At(exposed.display, 20, 64).b) + 20, int(near.b));
    }
    Backend().SetNeutralStepsLeftOut(true);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(graded);
    ZUN::ObjectRef::Release(blurred);
    ZUN::ObjectRef::Release(picture);
}

// The haze lays its colour over each pixel by the distance the scene's depth puts it at: a
// near pixel inside the dead zone keeps its colour, one at the far plane takes the far
// colour by the far strength; without a depth every pixel is at the far plane.
TEST_F(GlBackend, AHazeCoversFarPixelsByItsStrengthAndLeavesNearOnesClear)
{
    // The scene's depth: the far plane, its top half close to the eye.
    constexpr float kNear = 0.2f;
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(kNear, scene, depth));
    // Looking down +z from the origin, from 1 m to 100 m.
    ZUN::GMatrix projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
    ZUN::SHaze haze;
    ASSERT_TRUE(D3DXMatrixInverse(&haze.toWorld, nullptr, &projection));
    haze.nearColour = ZUN::GColor::FromARGB(0xFF0000FFu);
    haze.farColour = ZUN::GColor::FromARGB(0xFF808080u);
    haze.nearStrength = 0.2f;
    haze.farStrength = 0.75f;
    haze.deadZone = 5.0f;
    haze.nearDistance = 10.0f;
    haze.farDistance = 50.0f;
    // Near: about 1.25 m away, inside the dead zone; far: 100 m along the view's middle.
    EXPECT_EQ(0.0f, haze.ShareAt(1.25f, 0.0f));
    EXPECT_FLOAT_EQ(0.75f, haze.ShareAt(100.0f, 0.0f));
    const uint32_t x = 128, top = 64, bottom = 192;
    const uint8_t far = uint8_t(std::lround(255.0f + (128.0f - 255.0f) * 0.75f));
    for (const bool withDepth : {true, false}) {
        SCOPED_TRACE(withDepth ? "with the scene's depth" : "without a depth");
        ClearTo(0xFFFFFFFFu);
        EXPECT_EQ(1, Device().RecordHaze(withDepth ? depth : nullptr, haze));
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, x, bottom), far, far, far, 3);
        if (withDepth) ExpectColour(At(p, x, top), 0xFF, 0xFF, 0xFF, 1);
        else ExpectColour(At(p, x, top), far, far, far, 3);
    }
    // Over a copy just made into the same target (the mixer's hazed copy), plain or graded (its
    // red tinted to a half): the copy's picture under the haze, drawn in one pass, the tint
    // over both (the haze graded with the picture).
    ZUN::CTexture2D* red = MakeRedOnGreyTarget(0, 0, 64, 32);
    ASSERT_NE(nullptr, red);
    ZUN::SColourGrade halfRed;
    halfRed.whiteBalance[0] = 0.5f;
    const ZUN::SColourGrade* const grades[] = {nullptr, &halfRed};
    for (const ZUN::SColourGrade* grade : grades) {
        SCOPED_TRACE(grade ? "graded copy" : "plain copy");
        const float tint = grade ? 0.5f : 1.0f;
        ClearTo(0xFF000000u);
        EXPECT_EQ(1, Device().RecordBlit(red, grade));
        EXPECT_EQ(1, Device().RecordHaze(depth, haze));
        const std::vector<Pixel> p = Read();
        const auto over = [](float channel, float hazeChannel, float share) {
            return uint8_t(std::lround((channel + (hazeChannel - channel) * 0.75f) * share));
        };
        ExpectColour(At(p, x, bottom), over(255.0f, 128.0f, tint), over(0.0f, 128.0f, 1.0f), over(0.0f, 128.0f, 1.0f), 3);
        ExpectColour(At(p, x, top), uint8_t(std::lround(255.0f * tint)), 0x00, 0x00, 1);
    }
    ZUN::ObjectRef::Release(red);
    // A haze of no strength lays nothing.
    haze.nearStrength = haze.farStrength = 0.0f;
    ClearTo(0xFFFFFFFFu);
    EXPECT_EQ(1, Device().RecordHaze(depth, haze));
    ExpectColour(At(Read(), x, bottom), 0xFF, 0xFF, 0xFF, 1);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
}

// A graded copy into a picture of the display's size, then that picture shown over the whole
// display as it is (the race's finished picture): the display shows the graded picture and
// the picture keeps it, whether the showing is a plain copy (drawn with the grade in one
// pass) or tints it (drawn on its own).
TEST_F(GlBackend, AGradedPictureShownAsItIsIsOnTheDisplayAndKeptInItsTarget)
{
    using namespace ZUN::RenderStates;
    ZUN::CTexture2D* red = MakeRedOnGreyTarget(32, 0, 64, 32);
    ASSERT_NE(nullptr, red);
    auto* picture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, picture->Create(kEdge, kEdge, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    ZUN::SColourGrade halfRed;
    halfRed.whiteBalance[0] = 0.5f;
    for (const uint32_t shownIn : {0xFFFFFFFFu, 0xFF8080FFu}) {
        SCOPED_TRACE(testing::Message() << "shown in " << std::hex << shownIn);
        ClearTo(0xFF000000u);
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(picture, nullptr);
            EXPECT_EQ(1, Device().RecordBlit(red, &halfRed));
        }
        ASSERT_EQ(1, ShowOverTheDisplay(picture, shownIn));
        const float r = shownIn == 0xFFFFFFFFu ? 1.0f : 128.0f / 255.0f;
        const auto shade = [](float v, float by) { return uint8_t(std::lround(v * by)); };
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 200, 128), shade(128.0f, r), 0x00, 0x00, 2);
        ExpectColour(At(p, 60, 128), shade(0x20, r), shade(0x80, r), 0xC0, 2);
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(picture, rgba, w, h));
        ASSERT_EQ(kEdge, w);
        const auto kept = [&](uint32_t x, uint32_t y) {
            const uint8_t* at = &rgba[(size_t(y) * w + x) * 4];
            return Pixel{at[0], at[1], at[2], at[3]};
        };
        ExpectColour(kept(200, 128), 128, 0x00, 0x00, 2);
        ExpectColour(kept(60, 128), 0x20, 0x80, 0xC0, 2);
    }
    ZUN::ObjectRef::Release(picture);
    ZUN::ObjectRef::Release(red);
}

// A vignette darkens the target towards its colour by the cover it has at each pixel (full at
// its start, fading out across its band), the colour's alpha the darkest: round the picture,
// or along the chosen edges only.
TEST_F(GlBackend, AVignetteDarkensTheTargetsBorderByItsCover)
{
    ZUN::SVignette radial;
    radial.start = -0.1f;
    radial.extent = 0.5f;
    radial.colour = ZUN::GColor::FromARGB(0xC8000000u);
    ZUN::SVignette bands;
    bands.rectangular = true;
    bands.start = 0.05f;
    bands.edges[2] = 0.2f;  // the top
    bands.edges[0] = 0.15f; // and the left
    bands.colour = ZUN::GColor::FromARGB(0xFFFF0000u);
    const struct {
        const char* name;
        const ZUN::SVignette* v;
        uint32_t points[6][2];
    } cases[] = {
        {"radial", &radial, {{128, 128}, {1, 1}, {254, 254}, {128, 2}, {40, 40}, {2, 128}}},
        {"top and left", &bands, {{128, 128}, {128, 3}, {128, 38}, {128, 250}, {3, 128}, {252, 200}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearTo(0xFFFFFFFFu);
        EXPECT_EQ(1, Device().RecordVignette(*c.v));
        const std::vector<Pixel> p = Read();
        const float alpha = c.v->colour.a / 255.0f;
        bool someCovered = false, someClear = false;
        for (const auto& xy : c.points) {
            const float cover = alpha * c.v->CoverAt((xy[0] + 0.5f) / kEdge, (xy[1] + 0.5f) / kEdge);
            someCovered = someCovered || cover > 0.5f;
            someClear = someClear || cover == 0.0f;
            const auto over = [&](uint8_t channel) { return uint8_t(std::lround(255.0f + (channel - 255.0f) * cover)); };
            SCOPED_TRACE(testing::Message() << "at " << xy[0] << ", " << xy[1] << " cover " << cover);
            ExpectColour(At(p, xy[0], xy[1]), over(c.v->colour.r), over(c.v->colour.g), over(c.v->colour.b), 2);
        }
        EXPECT_TRUE(someCovered && someClear) << "the points see the border darkened and the middle clear";
    }
}

// Lens drops lie round where they are over the target: water over a mid-grey picture
// shows the bright sky at its top and the dark ground at its foot, mud lays its brown; the
// picture outside a drop keeps its own colour, and a fade of nothing leaves it all as it was.
TEST_F(GlBackend, LensDropsLieRoundOverThePictureWaterLightAtTheTopAndDarkAtTheFoot)
{
    // One drop in the middle, a quarter of the target high; another small one near a corner.
    const ZUN::SLensDrop drops[] = {{0.5f, 0.5f, 0.25f, 1.0f}, {0.1f, 0.1f, 0.05f, 1.0f}};
    const auto brightness = [](const Pixel& p) { return int(p.r) + int(p.g) + int(p.b); };
    ClearTo(0xFF808080u);
    EXPECT_EQ(1, Device().RecordLensDrops(1, 1.0f, drops, 2));
    std::vector<Pixel> p = Read();
    // The drop's top and foot, a quarter of its height over and under its middle.
    const Pixel top = At(p, kEdge / 2, kEdge / 2 - kEdge / 16), foot = At(p, kEdge / 2, kEdge / 2 + kEdge / 16);
    EXPECT_GE(brightness(top), brightness(At(p, 200, 200)) + 60) << "the drop's top catches the sky";
    EXPECT_LE(brightness(foot), brightness(At(p, 200, 200)) - 60) << "the drop's foot shows the dark ground";
    ExpectColour(At(p, 200, 200), 128, 128, 128, 1);
    ExpectColour(At(p, kEdge / 2 + kEdge / 6, kEdge / 2), 128, 128, 128, 1);
    EXPECT_NE(brightness(At(p, kEdge / 10, kEdge / 10)), 384) << "the small drop near its corner";
    ClearTo(0xFF808080u);
    EXPECT_EQ(1, Device().RecordLensDrops(2, 1.0f, drops, 1));
    p = Read();
    const Pixel mud = At(p, kEdge / 2, kEdge / 2);
    EXPECT_GT(mud.r, mud.b + 25) << "mud is brown";
    ClearTo(0xFF808080u);
    EXPECT_EQ(1, Device().RecordLensDrops(1, 0.0f, drops, 2));
    p = Read();
    ExpectColour(At(p, kEdge / 2, kEdge / 2 - kEdge / 16), 128, 128, 128, 1);
    EXPECT_EQ(0, Device().RecordLensDrops(1, 1.0f, drops, 0)) << "no drops, nothing recorded";
}

// A wiper's swept quad clears the drops under it: with a quad over the left half of the lens
// the big drop's left half leaves the picture as it was while its right half still lies over
// it; a quad over the upper half of the lens (y up) clears the drop's top and leaves its
// foot; a quad with a corner that is no number is not kept.
TEST_F(GlBackend, ADropUnderAWipersSweptQuadIsWipedOffWhileItsOtherPartStays)
{
    const ZUN::SLensDrop drops[] = {{0.5f, 0.5f, 0.25f, 1.0f}};
    const auto brightness = [](const Pixel& p) { return int(p.r) + int(p.g) + int(p.b); };
    const uint32_t left = kEdge / 2 - kEdge / 16, right = kEdge / 2 + kEdge / 16;
    const uint32_t top = kEdge / 2 - kEdge / 16, foot = kEdge / 2 + kEdge / 16;
    ZUN::SLensWiperQuad leftHalf;
    const float lx[4] = {-1.0f, 0.0f, 0.0f, -1.0f}, ly[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (int k = 0; k < 4; ++k) leftHalf.x[k] = lx[k], leftHalf.y[k] = ly[k];
    ClearTo(0xFF808080u);
    EXPECT_EQ(1, Device().RecordLensDrops(1, 1.0f, drops, 1, &leftHalf, 1));
    std::vector<Pixel> p = Read();
    ExpectColour(At(p, left, top), 128, 128, 128, 1);
    EXPECT_GE(brightness(At(p, right, top)), 384 + 60) << "the drop's right half still catches the sky";

    ZUN::SLensWiperQuad upperHalf;
    const float ux[4] = {-1.0f, 1.0f, 1.0f, -1.0f}, uy[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int k = 0; k < 4; ++k) upperHalf.x[k] = ux[k], upperHalf.y[k] = uy[k];
    ClearTo(0xFF808080u);
    EXPECT_EQ(1, Device().RecordLensDrops(1, 1.0f, drops, 1, &upperHalf, 1));
    p = Read();
    ExpectColour(At(p, kEdge / 2, top), 128, 128, 128, 1);
    EXPECT_LE(brightness(At(p, kEdge / 2, foot)), 384 - 60) << "the drop's foot below the sweep stays";

    ZUN::SLensWiperQuad broken = upperHalf;
    broken.y[2] = std::nanf("");
    ClearTo(0xFF808080u);
    EXPECT_EQ(1, Device().RecordLensDrops(1, 1.0f, drops, 1, &broken, 1));
    p = Read();
    EXPECT_GE(brightness(At(p, kEdge / 2, top)), 384 + 60) << "a broken quad wipes nothing";
}

// Drops on a glass (the left half of the target, its lens space stretched over it, v down
// from its top) lie where the glass's lens coordinates put them: a drop in the middle of the
// lens lies round in the middle of the glass, its top lit and its foot dark, while the
// middle of the target and the rest of the picture keep their colour. Behind a depth nearer
// than the glass (the top half's) the drop is hidden; its foot under the far depth stays.
TEST_F(GlBackend, DropsOnAGlassLieWhereItsLensCoordinatesPutThemBehindWhatIsNearer)
{
    const ZUN::SLensDrop drops[] = {{0.5f, 0.5f, 0.25f, 1.0f}};
    const auto corner = [](float x, float y) { return ZUN::SLensDropCorner{x, y, 0.5f, 1.0f, x + 1.0f, (1.0f - y) / 2}; };
    const ZUN::SLensDropCorner glass[] = {corner(-1, -1), corner(0, -1), corner(0, 1),
                                          corner(-1, -1), corner(0, 1),  corner(-1, 1)};
    const auto brightness = [](const Pixel& p) { return int(p.r) + int(p.g) + int(p.b); };
    const uint32_t middle = kEdge / 4, top = kEdge / 2 - kEdge / 16, foot = kEdge / 2 + kEdge / 16;
    ClearTo(0xFF808080u);
    ASSERT_EQ(1, Device().RecordLensDrops(1, 1.0f, drops, 1, nullptr, 0, glass, 6));
    std::vector<Pixel> p = Read();
    EXPECT_GE(brightness(At(p, middle, top)), 384 + 60) << "the drop's top on the glass catches the sky";
    EXPECT_LE(brightness(At(p, middle, foot)), 384 - 60) << "its foot shows the dark ground";
    ExpectColour(At(p, kEdge / 2, top), 128, 128, 128, 1);
    ExpectColour(At(p, kEdge / 2, foot), 128, 128, 128, 1);
    ExpectColour(At(p, 3 * kEdge / 4, kEdge / 2), 128, 128, 128, 1);
    ExpectColour(At(p, middle, kEdge / 10), 128, 128, 128, 1);

    // Into a scene whose top half's depth is nearer than the glass.
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(0.2f, scene, depth));
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(scene, depth);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF808080u), 1.0f, 0);
        const ZUN::SLensDrop big[] = {{0.5f, 0.5f, 0.5f, 1.0f}};
        ASSERT_EQ(1, Device().RecordLensDrops(1, 1.0f, big, 1, nullptr, 0, glass, 6));
    }
    std::vector<uint8_t> rgba;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(Backend().ReadTexture(scene, rgba, w, h));
    ASSERT_EQ(64u * 32u * 4u, rgba.size());
    const auto sceneAt = [&rgba](uint32_t x, uint32_t y) {
        const uint8_t* q = &rgba[(size_t(y) * 64 + x) * 4];
        return Pixel{q[0], q[1], q[2], q[3]};
    };
    ExpectColour(sceneAt(16, 12), 128, 128, 128, 1);
    EXPECT_LE(brightness(sceneAt(16, 20)), 384 - 60) << "the foot behind nothing nearer stays";
    ZUN::ObjectRef::Release(scene);
    ZUN::ObjectRef::Release(depth);
}

// A water drop bends the picture behind it as a lens of water does: over a sharp upright
// edge between a dark left and a bright right (through the drop's middle) the drop laid with
// the effect's usual refraction shows the bright side in its left half and the dark side in
// its right (the picture behind it upside down), where laid with none each half shows the
// side behind it. On the lens and on a glass alike, also on a glass turned a quarter round
// (its lens coordinates running down the screen and across it), which bends its drops as they
// lie on it, not by the lens space's own axes; nothing moves outside the drop, the edge
// above and below it stays where it was, and mud bends nothing.
TEST_F(GlBackend, AWaterDropBendsTheEdgeBehindItAndNothingMovesOutsideIt)
{
    const auto brightness = [](const Pixel& p) { return int(p.r) + int(p.g) + int(p.b); };
    const auto glassCorner = [](float x, float y) {
        return ZUN::SLensDropCorner{x, y, 0.5f, 1.0f, x + 1.0f, (1.0f - y) / 2};
    };
    const ZUN::SLensDropCorner glass[] = {glassCorner(-1, -1), glassCorner(0, -1), glassCorner(0, 1),
                                          glassCorner(-1, -1), glassCorner(0, 1),  glassCorner(-1, 1)};
    // A square glass over the left half's middle, its first lens coordinate down the screen.
    const auto turnedCorner = [](float x, float y) {
        return ZUN::SLensDropCorner{x, 0.5f * y, 0.5f, 1.0f, (1.0f - y) / 2, x + 1.0f};
    };
    const ZUN::SLensDropCorner turned[] = {turnedCorner(-1, -1), turnedCorner(0, -1), turnedCorner(0, 1),
                                           turnedCorner(-1, -1), turnedCorner(0, 1),  turnedCorner(-1, 1)};
    const struct {
        const char* where;
        uint32_t edge; // the drop's middle column, where the edge runs
        const ZUN::SLensDropCorner* corners;
        uint32_t cornerCount;
        float size;          // the drop's width: 32 pixels of radius on each
        int straightApart;   // how much brighter its right half shows laid straight
    } cases[] = {
        {"on the lens", kEdge / 2, nullptr, 0, 0.25f, 150},
        // The glass over the left half, the drop in its middle.
        {"on a glass", kEdge / 4, glass, 6, 0.25f, 150},
        // The drop's own light, bright towards its top, lies to the left on the turned glass,
        // over the dark side.
        {"on a glass turned a quarter round", kEdge / 4, turned, 6, 0.5f, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        const ZUN::SLensDrop drops[] = {{0.5f, 0.5f, c.size, 1.0f}};
        // The drop's radius is 32 pixels: 16 to either side of its middle lies well inside it.
        const uint32_t left = c.edge - 16, right = c.edge + 16, middle = kEdge / 2;
        const auto lay = [&](int kind, float refraction) {
            ClearTo(0xFF202020u);
            ZUN::SViewport brightSide;
            brightSide.X = c.edge;
            brightSide.Width = kEdge - c.edge;
            brightSide.Height = kEdge;
            Device().SetViewport(brightSide);
            Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFFE0E0E0u), 1.0f, 0);
            Device().SetViewport(ZUN::SViewport());
            EXPECT_EQ(1, Device().RecordLensDrops(kind, 1.0f, drops, 1, nullptr, 0, c.corners, c.cornerCount, refraction));
            return Read();
        };
        const std::vector<Pixel> straight = lay(1, 0.0f), bent = lay(1, 0.2f), mud = lay(2, 0.0f), bentMud = lay(2, 0.2f);
        std::printf("%s: left of the middle %d straight, %d bent; right %d straight, %d bent\n", c.where,
                    brightness(At(straight, left, middle)), brightness(At(bent, left, middle)),
                    brightness(At(straight, right, middle)), brightness(At(bent, right, middle)));
        EXPECT_GE(brightness(At(bent, left, middle)), brightness(At(straight, left, middle)) + 150)
            << "the bright side shows in the drop's left half";
        EXPECT_LE(brightness(At(bent, right, middle)), brightness(At(straight, right, middle)) - 150)
            << "and the dark side in its right";
        EXPECT_LE(brightness(At(straight, left, middle)), brightness(At(straight, right, middle)) - c.straightApart)
            << "laid straight, each half shows the side behind it";
        // Outside the drop: the edge above and below it, and both sides well away from it.
        const uint32_t outside[][2] = {{c.edge - 1, 20},  {c.edge, 20},     {c.edge - 1, kEdge - 20},
                                       {c.edge, kEdge - 20}, {c.edge - 60, middle}, {c.edge + 60, middle}};
        for (const auto& xy : outside) {
            SCOPED_TRACE(testing::Message() << "at " << xy[0] << ", " << xy[1]);
            const uint8_t scene = xy[0] < c.edge ? 0x20 : 0xE0;
            ExpectColour(At(bent, xy[0], xy[1]), scene, scene, scene, 1);
            ExpectColour(At(straight, xy[0], xy[1]), scene, scene, scene, 1);
        }
        for (const uint32_t x : {left, right}) {
            const Pixel a = At(mud, x, middle), b = At(bentMud, x, middle);
            EXPECT_EQ(brightness(a), brightness(b)) << "mud bends nothing";
        }
    }
}

// Bent water on the lens with no wiper on it is laid by a program of its own: its pixels are
// the ones the drops' full program lays (made to run by a wiper's quad that lies off the lens
// and wipes nothing), over a picture of bands of several colours, for drops of several sizes,
// strengths and fades, big and small, one over the target's edge, reading no more of the
// picture under them than the pixels copied.
TEST_F(GlBackend, BentWaterWithNoWiperLaysThePixelsOfTheDropsFullProgram)
{
    const ZUN::SLensDrop drops[] = {{0.5f, 0.5f, 0.25f, 1.0f}, {0.2f, 0.3f, 0.1f, 0.8f},  {0.8f, 0.25f, 0.06f, 0.6f},
                                    {0.3f, 0.8f, 0.4f, 1.0f},  {0.98f, 0.7f, 0.2f, 1.0f}, {0.7f, 0.85f, 0.03f, 1.0f}};
    ZUN::SLensWiperQuad offTheLens;
    const float wx[4] = {3.0f, 4.0f, 4.0f, 3.0f}, wy[4] = {3.0f, 3.0f, 4.0f, 4.0f};
    for (int k = 0; k < 4; ++k) offTheLens.x[k] = wx[k], offTheLens.y[k] = wy[k];
    const auto brightness = [](const Pixel& p) { return int(p.r) + int(p.g) + int(p.b); };
    const auto lay = [&](float fade, float refraction, const ZUN::SLensWiperQuad* wiper) {
        ClearTo(0xFF204060u);
        const uint32_t bands[][2] = {{40, 0xFFE0C0A0u}, {100, 0xFF10F080u}, {150, 0xFFF02010u}, {210, 0xFF8090FFu}};
        for (const auto& b : bands) {
            ZUN::SViewport band;
            band.X = b[0], band.Width = 24, band.Height = kEdge;
            Device().SetViewport(band);
            Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(b[1]), 1.0f, 0);
            band.X = 0, band.Y = b[0], band.Width = kEdge, band.Height = 12;
            Device().SetViewport(band);
            Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(b[1] ^ 0x00FFFFFFu), 1.0f, 0);
        }
        Device().SetViewport(ZUN::SViewport());
        const std::vector<Pixel> under = Read();
        EXPECT_EQ(1, Device().RecordLensDrops(1, fade, drops, uint32_t(std::size(drops)), wiper, wiper ? 1 : 0, nullptr, 0,
                                              refraction));
        return std::make_pair(under, Read());
    };
    // Bent water over the whole of another picture first: the copy under the drops holds it
    // wherever the drops below do not copy the bands.
    ClearTo(0xFFFF00FFu);
    const ZUN::SLensDrop whole[] = {{0.5f, 0.5f, 2.0f, 1.0f}};
    EXPECT_EQ(1, Device().RecordLensDrops(1, 1.0f, whole, 1, nullptr, 0, nullptr, 0, 0.2f));
    for (const float refraction : {0.2f, 0.05f, 0.3f})
        for (const float fade : {1.0f, 0.5f}) {
            SCOPED_TRACE(testing::Message() << "refraction " << refraction << ", fade " << fade);
            const auto [under, own] = lay(fade, refraction, nullptr);
            const std::vector<Pixel> full = lay(fade, refraction, &offTheLens).second;
            ASSERT_EQ(own.size(), full.size());
            uint32_t moved = 0, apart = 0;
            for (size_t i = 0; i < own.size(); ++i) {
                moved += brightness(own[i]) != brightness(under[i]);
                const int most = std::max({std::abs(int(own[i].r) - int(full[i].r)), std::abs(int(own[i].g) - int(full[i].g)),
                                           std::abs(int(own[i].b) - int(full[i].b))});
                apart += most > 1;
                if (most > 1 && apart <= 3)
                    ADD_FAILURE() << "at " << i % kEdge << ", " << i / kEdge << ": " << int(own[i].r) << " " << int(own[i].g)
                                  << " " << int(own[i].b) << " where the full program lays " << int(full[i].r) << " "
                                  << int(full[i].g) << " " << int(full[i].b);
            }
            EXPECT_EQ(0u, apart) << "pixels more than one step from the full program's";
            EXPECT_GT(moved, 6000u) << "the drops lie over the picture";
        }
    // A wiper's quad over the left half of the lens still wipes bent water off it.
    ZUN::SLensWiperQuad leftHalf;
    const float lx[4] = {-1.0f, 0.0f, 0.0f, -1.0f}, ly[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (int k = 0; k < 4; ++k) leftHalf.x[k] = lx[k], leftHalf.y[k] = ly[k];
    const auto [under, wiped] = lay(1.0f, 0.2f, &leftHalf);
    uint32_t left = 0, right = 0;
    for (size_t i = 0; i < wiped.size(); ++i) (i % kEdge < kEdge / 2 ? left : right) += brightness(wiped[i]) != brightness(under[i]);
    EXPECT_EQ(0u, left) << "nothing of the drops left where the wiper swept";
    EXPECT_GT(right, 3000u) << "the drops on the right half stay";
}

// The backend measures how open the scene leaves a flare's sun (its depth read on the sprites'
// disc and the glow's round it, the sky's taps open) and reports it under the flare's tag when
// it lays the next flare: with the sun over the far half of the scene's depth it is open, over
// the near half (something nearer hides it) covered, on the line between them part open, the
// glow's wider disc as much as the sprites'. The sprites add their colour as open as the flare
// is laid (its faded openness), none at 0; the radial glow adds its colour round the sun, its
// start colour at the sun, nothing past its radius.
TEST_F(GlBackend, TheFlaresSunIsMeasuredAgainstTheScenesDepthAndItsSpritesAndGlowShowAsOpenAsLaid)
{
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(0.2f, scene, depth));
    const struct {
        const char* where;
        float sunV;
        float openLow, openHigh;
    } cases[] = {
        {"over the far half", 0.75f, 1.0f, 1.0f},
        {"over the near half", 0.25f, 0.0f, 0.0f},
        {"on the line between them", 0.5f, 0.2f, 0.8f},
    };
    uint32_t tag = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ZUN::SFlare flare;
        flare.sunU = 0.5f;
        flare.sunV = c.sunV;
        flare.occluderSize = 0.1f;
        flare.glowOccluderSize = 0.1f;
        flare.depth = depth;
        flare.tag = ++tag;
        flare.open = 0.0f;
        ZUN::SFlareSprite sprite;
        sprite.u = 0.5f;
        sprite.v = c.sunV;
        sprite.size = 0.1f;
        ClearTo(0xFF404040u);
        EXPECT_EQ(1, Device().RecordFlare(flare, &sprite, 1));
        ExpectColour(At(Read(), kEdge / 2, uint32_t(c.sunV * kEdge)), 64, 64, 64, 1); // laid closed: no sprite
        // The next flare (no depth: it measures nothing) brings the measure back.
        ZUN::SFlare next;
        next.open = 0.0f;
        EXPECT_EQ(1, Device().RecordFlare(next, &sprite, 1));
        ZUN::SFlareOpenness measured;
        ASSERT_TRUE(Device().GetFlareOpenness(measured));
        EXPECT_EQ(measured.tag, tag);
        EXPECT_GE(measured.sprites, c.openLow);
        EXPECT_LE(measured.sprites, c.openHigh);
        EXPECT_NEAR(measured.glow, measured.sprites, 0.01f);
    }
    // Laid half open, the soft spot's middle adds half its white.
    const struct {
        float open;
        int low, high;
    } opens[] = {{1.0f, 250, 255}, {0.5f, 180, 200}};
    for (const auto& o : opens) {
        ZUN::SFlare flare;
        flare.open = o.open;
        ZUN::SFlareSprite sprite;
        sprite.u = sprite.v = 0.5f;
        sprite.size = 0.1f;
        ClearTo(0xFF404040u);
        EXPECT_EQ(1, Device().RecordFlare(flare, &sprite, 1));
        const Pixel sun = At(Read(), kEdge / 2, kEdge / 2);
        EXPECT_GE(int(sun.r), o.low) << o.open;
        EXPECT_LE(int(sun.r), o.high) << o.open;
    }
    // The glow alone: red at the sun, fading out to its radius.
    ZUN::SFlare glow;
    glow.sunU = glow.sunV = 0.5f;
    glow.glow.radius = 0.3f;
    glow.glow.intensity = 1.0f;
    for (int ch = 0; ch < 3; ++ch) glow.glow.colourStart[ch] = glow.glow.colourEnd[ch] = ch == 0 ? 1.0f : 0.0f;
    ClearTo(0xFF404040u);
    EXPECT_EQ(1, Device().RecordFlare(glow, nullptr, 0));
    const std::vector<Pixel> p = Read();
    const Pixel middle = At(p, kEdge / 2, kEdge / 2), half = At(p, kEdge / 2 + uint32_t(0.15f * kEdge), kEdge / 2);
    EXPECT_GE(int(middle.r), 250);
    EXPECT_EQ(int(middle.g), 64);
    EXPECT_GT(int(half.r), 64 + 30);
    EXPECT_LT(int(half.r), int(middle.r));
    ExpectColour(At(p, kEdge / 2 + uint32_t(0.35f * kEdge), kEdge / 2), 64, 64, 64, 1); // past its radius
    EXPECT_EQ(0, Device().RecordFlare(ZUN::SFlare(), nullptr, 0)) << "no sprites, no glow, no measure: nothing recorded";
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
}

// A multisampled target draws into its samples; the resolve averages them into the texture
// that is read: a triangle's slanted edge takes in-between colours there, which the same
// draw into a target of one sample never has.
TEST_F(GlBackend, AResolveAveragesAMultisampledTargetsSamplesIntoItsTexture)
{
    for (const uint32_t level : {0u, 2u}) {
        SCOPED_TRACE(testing::Message() << "multisample level " << level);
        auto* target = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        ASSERT_EQ(1, target->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, level));
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(target, nullptr);
            Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
            // A slanted edge across the target (not the diagonal, whose pixel centres it meets).
            const float corners[3][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -0.7f, 0.5f}};
            DrawTriangle(corners, 0xFFFF0000u);
            Device().Resolve(0x10002);
        }
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(target, rgba, w, h));
        ASSERT_EQ(64u, w);
        const auto red = [&](uint32_t x, uint32_t y) { return rgba[(size_t(y) * w + x) * 4]; };
        EXPECT_EQ(255, red(4, 4)) << "inside the triangle";
        EXPECT_EQ(0, red(60, 60)) << "outside it";
        uint32_t between = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) between += red(x, y) > 0 && red(x, y) < 255 ? 1 : 0;
        if (level == 0) EXPECT_EQ(0u, between);
        else EXPECT_GE(between, 20u) << "the edge's pixels average their samples";
        ZUN::ObjectRef::Release(target);
    }
}

// The framebuffer's alpha is what blending left (here a clear of alpha 0x9E): the file is
// opaque red, green and blue, so that no viewer shows it washed out.
TEST_F(GlBackend, TheScreenshotsPngInflatesBackToThePixelsReadBack)
{
    ClearTo(0x9E102030u);
    Device().Begin2d(2, 2, 2, 0, 0);
    Device().DrawSprite2d(nullptr, 10, 20, 30, 40, ZUN::GColor::FromARGB(0xFFE0C0A0u));
    Device().End2d();
    std::vector<uint8_t> read;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(Backend().ReadDisplay(read, w, h));
    char folder[] = "/tmp/glbackendXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string path = std::string(folder) + "/shot.png";
    Backend().RequestScreenshot(path);
    EXPECT_TRUE(Backend().HasPendingScreenshot());
    Device().Present();
    EXPECT_FALSE(Backend().HasPendingScreenshot());
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> pixels;
    uint32_t pw = 0, ph = 0;
    uint32_t channels = 0;
    ASSERT_TRUE(QelTest::InflatePng(file, pixels, pw, ph, &channels));
    EXPECT_EQ(3u, channels) << "red, green and blue without alpha";
    EXPECT_EQ(w, pw);
    EXPECT_EQ(h, ph);
    ASSERT_EQ(read.size(), pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < read.size(); i += 4)
        if (!std::equal(&read[i], &read[i] + 3, &pixels[i]) || pixels[i + 3] != 255) ++differing;
    EXPECT_EQ(0u, differing) << "pixels whose colour is not the one read back, or not opaque";
    EXPECT_EQ(0x9E, read[(size_t(5) * w + 15) * 4 + 3]) << "the clear's alpha read back";
    // The sprite's colour where it was drawn, the clear elsewhere, rows top-down.
    EXPECT_EQ(0xE0, pixels[(size_t(25) * w + 15) * 4]);
    EXPECT_EQ(0x10, pixels[(size_t(5) * w + 15) * 4]);
    std::remove(path.c_str());
    std::remove(folder);
}

TEST_F(GlBackend, EveryScreenshotAskedForBeforeAPresentIsWrittenWithThatFramesPicture)
{
    // Two phases a script waits for may fall on one frame: neither picture is lost.
    ClearTo(0xFF405060u);
    char folder[] = "/tmp/glbackendXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(folder));
    const std::string first = std::string(folder) + "/first.png", second = std::string(folder) + "/second.png";
    Backend().RequestScreenshot(first);
    Backend().RequestScreenshot(second);
    Device().Present();
    EXPECT_FALSE(Backend().HasPendingScreenshot());
    auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::vector<uint8_t> a = read(first), b = read(second);
    std::vector<uint8_t> pixels;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(QelTest::InflatePng(a, pixels, w, h));
    EXPECT_EQ(0x40, pixels[0]);
    EXPECT_EQ(a, b);
    std::remove(first.c_str());
    std::remove(second.c_str());
    std::remove(folder);
}

// A test run that reads only its screenshots: while its picture is unseen, the backend leaves
// out the display's draws and those of a target each frame clears whole, draws a target it
// keeps (cleared once), and draws again for good once a picture left out is read.
TEST_F(GlBackend, AnUnseenPictureLeavesOutTheFramesDrawnFromNothingAndDrawsTheKeptOnes)
{
    auto* scene = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, scene->Create(64, 32, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    auto* kept = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, kept->Create(64, 32, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    const auto clearTarget = [&](ZUN::CTexture2D* target, uint32_t argb) {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(target, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(argb), 1.0f, 0);
    };
    const auto texel = [&](ZUN::CTexture2D* target) {
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadTexture(target, rgba, w, h));
        return rgba.size() >= 4 ? Pixel{rgba[0], rgba[1], rgba[2], rgba[3]} : Pixel{};
    };
    // A frame: the scene cleared whole, the display cleared and the scene drawn on it.
    const auto frame = [&](uint32_t sceneArgb, uint32_t displayArgb) {
        clearTarget(scene, sceneArgb);
        ClearTo(displayArgb);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(scene, 0, 0, 64, 32, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    };
    frame(0xFF102030u, 0xFF000000u);
    Device().Present();
    // Asked during a frame, it holds from the next one: this frame is drawn and shown.
    Backend().SetPictureUnseen(true);
    frame(0xFF203040u, 0xFF000000u);
    ExpectColour(At(Read(), 1, 1), 0x20, 0x30, 0x40, 0);
    Device().Present();
    // Unseen: neither the scene (cleared whole in the frame before too) nor the display is
    // drawn; the target cleared for the first time is.
    frame(0xFF00FF00u, 0xFFFFFFFFu);
    clearTarget(kept, 0xFF0000FFu);
    ExpectColour(texel(kept), 0x00, 0x00, 0xFF, 0);
    EXPECT_FALSE(Backend().WasUnseenPictureRead());
    // The scene read back lacks the frame's clear, and that read ends the leaving out.
    ExpectColour(texel(scene), 0x20, 0x30, 0x40, 0);
    EXPECT_TRUE(Backend().WasUnseenPictureRead());
    frame(0xFF405060u, 0xFFFFFFFFu);
    const std::vector<Pixel> p = Read();
    ExpectColour(At(p, 1, 1), 0x40, 0x50, 0x60, 0);
    ExpectColour(At(p, 100, 100), 0xFF, 0xFF, 0xFF, 0);
    Device().Present();
    ZUN::ObjectRef::Release(kept);
    ZUN::ObjectRef::Release(scene);
}

namespace {

// An effect of one pass whose program places the triangle by the engine's transforms and
// colours it with the material's diffuse; `vertex` is the vertex stage's body.
std::unique_ptr<ZUN::CEffect> LoadFlatEffect(const char* name, const std::string& vertex)
{
    const std::string program = "[vertex]\nin vec3 inPosition;\nuniform mat4 WorldViewProjection;\n" + vertex +
                                "[fragment]\nuniform vec4 Diffuse;\nout vec4 colour;\nvoid main() { colour = Diffuse; }\n";
    const std::string text = "effect 1\ntechnique Flat\npass\n  program Flat.glsl\n"
                             "  uniform WorldViewProjection float4x4\n  uniform Diffuse float4\n";
    auto effect = std::make_unique<ZUN::CEffect>(name);
    ZUN::TString error;
    const bool loaded = effect->LoadEffectFile(
        text, name,
        [&](std::string_view, ZUN::TString* out) {
            *out = ZUN::TString(program.c_str());
            return true;
        },
        &error);
    EXPECT_TRUE(loaded) << error.c_str();
    return effect;
}

} // namespace

TEST_F(GlBackend, AnEffectPassDrawsWithItsProgramTheEngineTransformsAndTheMaterialsValues)
{
    // Matrices go up as kept: the program takes the transform before the position.
    auto effect = LoadFlatEffect("Flat.fx", "void main() { gl_Position = WorldViewProjection * vec4(inPosition, 1.0); }\n");
    struct Case {
        const char* what;
        ZUN::CEffect* effect;
        bool saysFallback;
    };
    // A program the driver refuses draws with the fallback: the material's diffuse times a
    // white texture, said once with the effect, technique and pass.
    auto broken = LoadFlatEffect("Broken.fx", "void main() { gl_Position = undeclared; }\n");
    const Case cases[] = {{"its own program", effect.get(), false}, {"the fallback", broken.get(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTo(0xFF000000u);
        ZUN::GMatrix world = ZUN::GMatrix::IDENTITY;
        world.m[3][0] = 1.0f; // half the picture to the right
        Device().SetTransform(ZUN::kTransformWorld, world);
        ZUN::SPassRecord record;
        record.effect = c.effect;
        record.pass = c.effect->FindPass(c.effect->GetTechnique(0).handle, 0);
        ASSERT_NE(nullptr, record.pass);
        const float diffuse[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        testing::internal::CaptureStderr();
        Device().RecordPassBegin(nullptr, 0, record, diffuse, sizeof diffuse);
        struct Vertex {
            float x, y, z;
        };
        const ZUN::SVertexElement layout[] = {
            {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
            {0, ZUN::CVertexDeclaration::kTypeEnd, 0, 0}};
        const Vertex corners[3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {-1, -1, 0.5f}};
        std::vector<uint8_t> bytes(sizeof corners);
        std::memcpy(bytes.data(), corners, sizeof corners);
        auto* buffer = new ZUN::IVertexBuffer(0, 3, layout, 0, &bytes);
        ZUN::ObjectRef::AddRef(buffer);
        ZUN::CVertexDeclaration* declaration = Device().CreateVertexDeclaration(layout);
        Device().SetVertexDeclaration(declaration);
        Device().SetStreamSource(0, buffer, 0, sizeof(Vertex));
        EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, 3, 0, 1));
        Device().RecordEffectEvent(ZUN::RenderEventKind::kPassEnd, nullptr, 0);
        // A second draw of the same pass says nothing more.
        Device().RecordPassBegin(nullptr, 0, record, diffuse, sizeof diffuse);
        EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, 3, 0, 1));
        Device().RecordEffectEvent(ZUN::RenderEventKind::kPassEnd, nullptr, 0);
        const std::string said = testing::internal::GetCapturedStderr();
        Device().UnbindBuffers();
        Device().SetTransform(ZUN::kTransformWorld, ZUN::GMatrix::IDENTITY);
        ZUN::ObjectRef::Release(declaration);
        ZUN::ObjectRef::Release(buffer);
        const std::vector<Pixel> p = Read();
        // Moved right by half the picture: the left quarter stays clear.
        ExpectColour(At(p, 20, 20), 0, 0, 0, 0);
        ExpectColour(At(p, 153, 25), 0, 0, 255, 0);
        if (c.saysFallback) {
            EXPECT_NE(said.find("render: Broken.fx, technique Flat, pass 0: Flat.glsl: the vertex stage does not compile"),
                      std::string::npos)
                << said;
            EXPECT_EQ(said.find("render:"), said.rfind("render:")) << said;
        } else {
            EXPECT_EQ(said, "");
        }
    }
}

// While the device casts shadows, a pass's draw writes only the depth the light's transforms
// give it (into the red of the target, as a shadow map's single channel holds it), not what
// the pass's program colours; the draws after the casting draw with their program again.
TEST_F(GlBackend, AShadowCastersDrawWritesItsDepthInsteadOfItsProgramsColour)
{
    auto effect = LoadFlatEffect("Flat.fx", "void main() { gl_Position = WorldViewProjection * vec4(inPosition, 1.0); }\n");
    ZUN::SPassRecord record;
    record.effect = effect.get();
    record.pass = effect->FindPass(effect->GetTechnique(0).handle, 0);
    ASSERT_NE(nullptr, record.pass);
    const float diffuse[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    struct Vertex {
        float x, y, z;
    };
    const ZUN::SVertexElement layout[] = {
        {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
        {0, ZUN::CVertexDeclaration::kTypeEnd, 0, 0}};
    // The left half of the picture at depth 0.25, drawn casting; the right half at 0.75, not.
    const Vertex corners[6] = {{-1, 1, 0.25f}, {0, 1, 0.25f}, {-1, -1, 0.25f}, {0, 1, 0.75f}, {1, 1, 0.75f}, {0, -1, 0.75f}};
    std::vector<uint8_t> bytes(sizeof corners);
    std::memcpy(bytes.data(), corners, sizeof corners);
    auto* buffer = new ZUN::IVertexBuffer(0, 6, layout, 0, &bytes);
    ZUN::ObjectRef::AddRef(buffer);
    ZUN::CVertexDeclaration* declaration = Device().CreateVertexDeclaration(layout);
    ClearTo(0xFF000000u);
    Device().SetVertexDeclaration(declaration);
    Device().SetStreamSource(0, buffer, 0, sizeof(Vertex));
    Device().RecordPassBegin(nullptr, 0, record, diffuse, sizeof diffuse);
    Device().SetShadowCasting(true);
    EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, 3, 0, 1));
    Device().SetShadowCasting(false);
    EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 3, 0, 3, 0, 1));
    Device().RecordEffectEvent(ZUN::RenderEventKind::kPassEnd, nullptr, 0);
    Device().UnbindBuffers();
    // The device's record tells the caster's draw from the other.
    uint32_t casters = 0, others = 0;
    for (size_t i = 0; i < Device().GetEventCount(); ++i) {
        const ZUN::RenderEvent& e = Device().GetEvent(i);
        if (e.kind != ZUN::RenderEventKind::kDraw || !e.HasBufferDraw()) continue;
        ++(e.GetBufferDraw().shadowCaster ? casters : others);
    }
    EXPECT_EQ(1u, casters);
    EXPECT_EQ(1u, others);
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(buffer);
    const std::vector<Pixel> p = Read();
    const Pixel caster = At(p, 10, 5), other = At(p, 150, 5);
    EXPECT_NEAR(64, caster.r, 2) << "the caster's depth";
    EXPECT_EQ(0, caster.b) << "not its program's colour";
    ExpectColour(other, 0, 0, 255, 0);
}

TEST_F(GlBackend, TheUisMaskStepsDrawOnlyWhereTheMaskWasMarked)
{
    using namespace ZUN::RenderStates;
    ClearTo(0xFF000000u);
    const auto sprite = [&](float l, float t, float r, float b, uint32_t argb) {
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, l, t, r, b, ZUN::GColor::FromARGB(argb));
        Device().End2d();
    };
    {
        ZUN::CRenderDeviceStateContext states(&Device());
        // Begin: no colour, the stencil always passes and takes 1 where the mask is drawn.
        states.SetRenderState(kPixelTest, kColourWrite, 0);
        states.SetRenderState(kPixelTest, kStencilEnable, 1);
        states.SetRenderState(kPixelTest, kStencilFunction, 7);
        states.SetRenderState(kPixelTest, kStencilReference, 1);
        for (uint32_t op : {kStencilFail, kStencilDepthFail, kStencilPass}) states.SetRenderState(kPixelTest, op, 2);
        states.SetRenderState(kPixelTest, kStencilMask, 0xFFFFFFFFu);
        states.SetRenderState(kPixelTest, kStencilWriteMask, 0xFFFFFFFFu);
        Device().ClearRenderTarget(ZUN::kClearStencil, ZUN::GColor{}, 1.0f, 0);
        sprite(0, 0, 128, 256, 0xFF0000FFu);
        // Apply: colour again; reference 0 passes where the stencil holds more (the mask).
        states.SetRenderState(kPixelTest, kColourWrite, 0xF);
        states.SetRenderState(kPixelTest, kStencilFunction, 1);
        states.SetRenderState(kPixelTest, kStencilReference, 0);
        for (uint32_t op : {kStencilFail, kStencilDepthFail, kStencilPass}) states.SetRenderState(kPixelTest, op, 0);
        sprite(0, 0, 256, 200, 0xFFFF0000u);
        // End: the stencil test off, everything drawn.
        states.SetRenderState(kPixelTest, kStencilEnable, 0);
        sprite(0, 200, 256, 256, 0xFF00FF00u);
    }
    const std::vector<Pixel> p = Read();
    ExpectColour(At(p, 50, 50), 255, 0, 0, 0);   // inside the mask
    ExpectColour(At(p, 200, 50), 0, 0, 0, 0);    // outside: the clear, and the mask drew no colour
    ExpectColour(At(p, 50, 230), 0, 255, 0, 0);  // after the mask, anywhere
    ExpectColour(At(p, 200, 230), 0, 255, 0, 0);
}

// A clear of the stencil alone is held: made before the first draw that tests the stencil,
// in its order among the other clears of that buffer, and left out when a clear of that
// buffer covering its pixels comes first (a clear of another buffer does not).
TEST_F(GlBackend, AStencilClearedAloneIsClearedBeforeItIsTestedAndLeftOutWhenAClearOfItCoversIt)
{
    using namespace ZUN::RenderStates;
    struct StencilClear {
        uint32_t value, width, height; // from the top-left corner
    };
    struct StencilCase {
        const char* what;
        std::vector<StencilClear> stencilAlone; // after the display's clear (stencil 0)
        bool thenClearAll;     // then the whole display cleared again, stencil 0
        bool thenSceneClear;   // then a 64 x 32 scene target's depth and stencil cleared
        uint32_t testedValue;  // the red sprite drawn where the stencil equals this
        bool redCorner, redLeft, redRight; // at (20, 10), (100, 128), (200, 128)
        uint64_t takenIn;      // the stencil clears left out
    };
    constexpr uint32_t kHalf = kEdge / 2;
    const std::vector<StencilCase> cases = {
        {"cleared to 1 on the left, then tested", {{1, kHalf, kEdge}}, false, false, 1, true, true, false, 0},
        {"to 1, then the whole cleared to 0", {{1, kEdge, kEdge}}, true, false, 0, true, true, true, 1},
        {"to 1, then 2 on the left", {{1, kEdge, kEdge}, {2, kHalf, kEdge}}, false, false, 1, false, false, true, 0},
        {"to 1 on the left, then 2 over the whole", {{1, kHalf, kEdge}, {2, kEdge, kEdge}}, false, false, 2, true, true,
         true, 1},
        {"to 1 in the corner, then another buffer of its size cleared", {{1, 64, 32}}, false, true, 1, true, false, false,
         0},
    };
    for (const StencilCase& c : cases) {
        SCOPED_TRACE(c.what);
        ClearTo(0xFF000000u);
        const uint64_t before = Backend().GetHeld().stencilClearsTakenIn;
        for (const StencilClear& clear : c.stencilAlone) {
            ZUN::SViewport v;
            v.Width = clear.width;
            v.Height = clear.height;
            Device().SetViewport(v);
            Device().ClearRenderTarget(ZUN::kClearStencil, ZUN::GColor{}, 1.0f, clear.value);
        }
        Device().SetViewport(ZUN::SViewport());
        if (c.thenClearAll) ClearTo(0xFF000000u);
        ZUN::CTexture2D* scene = nullptr;
        ZUN::CDepthBuffer* depth = nullptr;
        if (c.thenSceneClear) {
            ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(0.5f, scene, depth));
        }
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kPixelTest, kStencilEnable, 1);
            states.SetRenderState(kPixelTest, kStencilFunction, 2); // equal
            states.SetRenderState(kPixelTest, kStencilReference, c.testedValue);
            for (uint32_t op : {kStencilFail, kStencilDepthFail, kStencilPass}) states.SetRenderState(kPixelTest, op, 0);
            states.SetRenderState(kPixelTest, kStencilMask, 0xFFFFFFFFu);
            states.SetRenderState(kPixelTest, kStencilWriteMask, 0xFFFFFFFFu);
            Device().Begin2d(2, 2, 2, 0, 0);
            Device().DrawSprite2d(nullptr, 0, 0, float(kEdge), float(kEdge), ZUN::GColor::FromARGB(0xFFFF0000u));
            Device().End2d();
        }
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 20, 10), c.redCorner ? 255 : 0, 0, 0, 0);
        ExpectColour(At(p, 100, 128), c.redLeft ? 255 : 0, 0, 0, 0);
        ExpectColour(At(p, 200, 128), c.redRight ? 255 : 0, 0, 0, 0);
        EXPECT_EQ(c.takenIn, Backend().GetHeld().stencilClearsTakenIn - before);
        if (scene) ZUN::ObjectRef::Release(scene);
        if (depth) ZUN::ObjectRef::Release(depth);
    }
}

TEST_F(GlBackend, APicturesColourClearedWholeIsClearedBeforeItIsReadOrDrawnIntoAndLeftOutWhenClearedWholeAgain)
{
    // A 64 x 32 picture cleared red whole, then what each case does with it, then shown over
    // the display's top-left corner: its left and right halves as they read.
    enum Step { kClearGreenWhole, kClearBlueLeft, kSpriteBlueLeft, kShow, kReadBack, kOtherPictureCleared };
    struct ClearCase {
        const char* what;
        bool holding;
        std::vector<Step> steps;
        uint32_t left, right; // 0xRRGGBB as shown
        uint64_t takenIn;     // the red clears left out
    };
    const std::vector<ClearCase> cases = {
        {"cleared green whole next", true, {kClearGreenWhole}, 0x00FF00u, 0x00FF00u, 1},
        {"shown, then cleared green whole", true, {kShow, kClearGreenWhole}, 0x00FF00u, 0x00FF00u, 0},
        {"its left half cleared blue", true, {kClearBlueLeft}, 0x0000FFu, 0xFF0000u, 0},
        {"a blue sprite drawn over its left half", true, {kSpriteBlueLeft}, 0x0000FFu, 0xFF0000u, 0},
        {"read back, then cleared green whole", true, {kReadBack, kClearGreenWhole}, 0x00FF00u, 0x00FF00u, 0},
        {"another picture cleared, then it cleared green", true, {kOtherPictureCleared, kClearGreenWhole}, 0x00FF00u,
         0x00FF00u, 0},
        {"left as it is", true, {}, 0xFF0000u, 0xFF0000u, 0},
        {"cleared green whole next, holding off", false, {kClearGreenWhole}, 0x00FF00u, 0x00FF00u, 0},
    };
    const auto clearPicture = [&](ZUN::CTexture2D* picture, uint32_t argb, uint32_t width) {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, nullptr);
        ZUN::SViewport v;
        v.Width = width;
        v.Height = 32;
        Device().SetViewport(v);
        Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(argb), 1.0f, 0);
        Device().SetViewport(ZUN::SViewport());
    };
    const auto show = [&](ZUN::CTexture2D* picture) {
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(picture, 0, 0, 64, 32, ZUN::GColor::FromARGB(0xFFFFFFFFu));
        Device().End2d();
    };
    const auto expectRgb = [](Pixel p, uint32_t rgb) { ExpectColour(p, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 0); };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.what);
        Backend().SetColourClearHolding(c.holding);
        ZUN::CTexture2D* picture = ColourTarget(64, 32);
        ZUN::CTexture2D* other = ColourTarget(64, 32);
        ClearTo(0xFF000000u);
        const uint64_t before = Backend().GetHeld().colourClearsTakenIn;
        clearPicture(picture, 0xFFFF0000u, 64);
        for (Step step : c.steps) {
            switch (step) {
            case kClearGreenWhole: clearPicture(picture, 0xFF00FF00u, 64); break;
            case kClearBlueLeft: clearPicture(picture, 0xFF0000FFu, 32); break;
            case kSpriteBlueLeft: {
                ZUN::CRenderDeviceTargetContext targets(&Device());
                targets.SetRenderTarget(picture, nullptr);
                Device().Begin2d(2, 2, 2, 0, 0);
                Device().DrawSprite2d(nullptr, 0, 0, 32, 32, ZUN::GColor::FromARGB(0xFF0000FFu));
                Device().End2d();
                break;
            }
            case kShow: {
                show(picture);
                expectRgb(At(Read(), 48, 16), 0xFF0000u);
                break;
            }
            case kReadBack: {
                std::vector<uint8_t> rgba;
                uint32_t w = 0, h = 0;
                ASSERT_TRUE(Backend().ReadTexture(picture, rgba, w, h));
                ASSERT_EQ(size_t(64) * 32 * 4, rgba.size());
                EXPECT_EQ(255, rgba[0]);
                EXPECT_EQ(0, rgba[1]);
                break;
            }
            case kOtherPictureCleared: clearPicture(other, 0xFF808080u, 64); break;
            }
        }
        show(picture);
        const std::vector<Pixel> p = Read();
        expectRgb(At(p, 8, 16), c.left);
        expectRgb(At(p, 56, 16), c.right);
        EXPECT_EQ(c.takenIn, Backend().GetHeld().colourClearsTakenIn - before);
        if (c.steps.size() == 2 && c.steps[0] == kOtherPictureCleared) {
            show(other);
            expectRgb(At(Read(), 8, 16), 0x808080u);
        }
        ZUN::ObjectRef::Release(picture);
        ZUN::ObjectRef::Release(other);
    }
    Backend().SetColourClearHolding(true);
}

TEST_F(GlBackend, TheDisplaysDepthClearedWholeIsClearedBeforeItIsTestedAndLeftOutWhenClearedWholeAgain)
{
    using namespace ZUN::RenderStates;
    // The display cleared whole to depth 0.25, then what each case does, then a green
    // triangle over the whole display at depth 0.5 drawn where it is nearer than the depth.
    enum Step { kClearFarWhole, kClearFarLeft, kSpriteUntested, kTestedSpriteNear, kPictureOwnDepthTested };
    struct DepthCase {
        const char* what;
        bool holding;
        std::vector<Step> steps;
        bool greenLeft, greenRight; // at (20, 128) and (200, 128)
        uint64_t takenIn;           // the clears to 0.25 left out
    };
    const std::vector<DepthCase> cases = {
        {"tested as it is", true, {}, false, false, 0},
        {"cleared to the far plane whole next", true, {kClearFarWhole}, true, true, 1},
        {"its left half cleared to the far plane", true, {kClearFarLeft}, true, false, 0},
        {"an untested sprite drawn over it first", true, {kSpriteUntested}, false, false, 0},
        {"a sprite tested against it, then cleared far whole", true, {kTestedSpriteNear, kClearFarWhole}, true, true, 0},
        {"a picture with a depth of its own drawn into tested, then cleared far whole", true,
         {kPictureOwnDepthTested, kClearFarWhole}, true, true, 1},
        {"cleared to the far plane whole next, holding off", false, {kClearFarWhole}, true, true, 0},
    };
    constexpr uint32_t kHalf = kEdge / 2;
    for (const DepthCase& c : cases) {
        SCOPED_TRACE(c.what);
        Backend().SetDisplayDepthClearHolding(c.holding);
        const uint64_t before = Backend().GetHeld().displayDepthClearsTakenIn;
        ClearTo(0xFF000000u, 0.25f);
        for (Step step : c.steps) {
            switch (step) {
            case kClearFarWhole: Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0); break;
            case kClearFarLeft: {
                ZUN::SViewport left;
                left.Width = kHalf;
                left.Height = kEdge;
                Device().SetViewport(left);
                Device().ClearRenderTarget(ZUN::kClearDepth, ZUN::GColor::FromARGB(0xFF000000u), 1.0f, 0);
                Device().SetViewport(ZUN::SViewport());
                break;
            }
            case kSpriteUntested:
            case kTestedSpriteNear: {
                ZUN::CRenderDeviceStateContext states(&Device());
                if (step == kTestedSpriteNear) {
                    states.SetRenderState(kPixelTest, kDepthTest, 1);
                    states.SetRenderState(kPixelTest, kDepthFunction, 1);
                }
                Device().Begin2d(2, 2, 2, 0, 0);
                Device().DrawSprite2d(nullptr, 0, 0, 16, 16, ZUN::GColor::FromARGB(0xFF0000FFu));
                Device().End2d();
                break;
            }
            case kPictureOwnDepthTested: {
                ZUN::CTexture2D* scene = nullptr;
                ZUN::CDepthBuffer* depth = nullptr;
                MakeSceneNearOnTop(0.3f, scene, depth);
                {
                    ZUN::CRenderDeviceTargetContext targets(&Device());
                    targets.SetRenderTarget(scene, depth);
                    ZUN::CRenderDeviceStateContext states(&Device());
                    states.SetRenderState(kPixelTest, kDepthTest, 1);
                    states.SetRenderState(kPixelTest, kDepthFunction, 1);
                    const float corners[3][3] = {{-1, 3, 0.5f}, {3, -1, 0.5f}, {-1, -1, 0.5f}};
                    DrawTriangle(corners, 0xFF0000FFu);
                }
                ZUN::ObjectRef::Release(depth);
                ZUN::ObjectRef::Release(scene);
                break;
            }
            }
        }
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kPixelTest, kDepthTest, 1);
            states.SetRenderState(kPixelTest, kDepthFunction, 1);
            // Writing no depth: each case finds the depth the one before left.
            states.SetRenderState(kPixelTest, kDepthWrite, 0);
            const float corners[3][3] = {{-1, 3, 0.5f}, {3, -1, 0.5f}, {-1, -1, 0.5f}};
            DrawTriangle(corners, 0xFF00FF00u);
        }
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 20, 128), 0, c.greenLeft ? 255 : 0, 0, 0);
        ExpectColour(At(p, 200, 128), 0, c.greenRight ? 255 : 0, 0, 0);
        EXPECT_EQ(c.takenIn, Backend().GetHeld().displayDepthClearsTakenIn - before);
    }
    Backend().SetDisplayDepthClearHolding(true);
}

TEST_F(GlBackend, TheDisplaysColourClearedWholeIsClearedBeforeItIsDrawnIntoOrReadAndLeftOutWhenCoveredWholeFirst)
{
    // The display cleared red whole, then what each case does, then read: its pixels at
    // (20, 128) and (200, 128).
    enum Step { kClearGreenWhole, kClearGreenLeft, kSpriteBlueLeft, kGradedPictureShown, kReadBack };
    struct ClearCase {
        const char* what;
        bool holding;
        std::vector<Step> steps;
        uint32_t left, right; // 0xRRGGBB
        uint64_t takenIn;     // the red clears left out
    };
    // The graded picture: red on the right, blue-grey on the left, its red halved.
    constexpr uint32_t kShownLeft = 0x2080C0u, kShownRight = 0x800000u;
    const std::vector<ClearCase> cases = {
        {"left as it is", true, {}, 0xFF0000u, 0xFF0000u, 0},
        {"cleared green whole next", true, {kClearGreenWhole}, 0x00FF00u, 0x00FF00u, 1},
        {"its left part cleared green", true, {kClearGreenLeft}, 0x00FF00u, 0xFF0000u, 0},
        {"a blue sprite drawn over its left part", true, {kSpriteBlueLeft}, 0x0000FFu, 0xFF0000u, 0},
        {"a graded picture shown over the whole of it", true, {kGradedPictureShown}, kShownLeft, kShownRight, 1},
        {"read back, then a graded picture shown over it", true, {kReadBack, kGradedPictureShown}, kShownLeft,
         kShownRight, 0},
        {"a graded picture shown over it, holding off", false, {kGradedPictureShown}, kShownLeft, kShownRight, 0},
    };
    ZUN::CTexture2D* red = MakeRedOnGreyTarget(32, 0, 64, 32);
    ASSERT_NE(nullptr, red);
    ZUN::CTexture2D* picture = ColourTarget(kEdge, kEdge);
    ZUN::SColourGrade halfRed;
    halfRed.whiteBalance[0] = 0.5f;
    const auto expectRgb = [](Pixel p, uint32_t rgb) {
        ExpectColour(p, uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 2);
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.what);
        Backend().SetDisplayColourClearHolding(c.holding);
        ClearTo(0xFF000000u);
        Read();
        const uint64_t before = Backend().GetHeld().displayColourClearsTakenIn;
        ClearTo(0xFFFF0000u);
        for (Step step : c.steps) {
            switch (step) {
            case kClearGreenWhole: ClearTo(0xFF00FF00u); break;
            case kClearGreenLeft: {
                ZUN::SViewport left;
                left.Width = kEdge / 2;
                left.Height = kEdge;
                Device().SetViewport(left);
                ClearTo(0xFF00FF00u);
                Device().SetViewport(ZUN::SViewport());
                break;
            }
            case kSpriteBlueLeft:
                Device().Begin2d(2, 2, 2, 0, 0);
                Device().DrawSprite2d(nullptr, 0, 0, float(kEdge / 2), float(kEdge), ZUN::GColor::FromARGB(0xFF0000FFu));
                Device().End2d();
                break;
            case kGradedPictureShown: {
                {
                    ZUN::CRenderDeviceTargetContext targets(&Device());
                    targets.SetRenderTarget(picture, nullptr);
                    ASSERT_EQ(1, Device().RecordBlit(red, &halfRed));
                }
                // Over the display's own viewport, as the race's frame shows its picture.
                ZUN::SViewport whole;
                whole.Width = kEdge;
                whole.Height = kEdge;
                Device().SetViewport(whole);
                ASSERT_EQ(1, ShowOverTheDisplay(picture));
                Device().SetViewport(ZUN::SViewport());
                break;
            }
            case kReadBack: expectRgb(At(Read(), 200, 128), 0xFF0000u); break;
            }
        }
        const std::vector<Pixel> p = Read();
        expectRgb(At(p, 20, 128), c.left);
        expectRgb(At(p, 200, 128), c.right);
        EXPECT_EQ(c.takenIn, Backend().GetHeld().displayColourClearsTakenIn - before);
    }
    Backend().SetDisplayColourClearHolding(true);
    ZUN::ObjectRef::Release(picture);
    ZUN::ObjectRef::Release(red);
}

TEST_F(GlBackend, TheWindowsEventsReachTheEnginesWindowAfterTheRawListener)
{
    ZUN::CWindow window(kEdge, kEdge);
    struct Heard {
        std::vector<uint32_t> types;
    } heard;
    m_window.SetRawEventListener(
        [](const void* event, void* context) {
            static_cast<Heard*>(context)->types.push_back(static_cast<const SDL_Event*>(event)->type);
        },
        &heard);
    m_window.PumpEvents(window); // what the window's opening queued
    heard.types.clear();
    while (window.GetQueuedCount()) {
        ZUN::WindowMessage ignored;
        window.TakeMessage(ignored);
    }
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 40;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F1;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    m_window.PumpEvents(window);
    const std::vector<uint32_t> raw = {SDL_WINDOWEVENT, SDL_MOUSEMOTION, SDL_KEYDOWN, SDL_QUIT};
    EXPECT_EQ(raw, heard.types);
    struct Expected {
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
    };
    const Expected expected[] = {{ZUN::WM_ACTIVATE, 0, 0},
                                 {ZUN::WM_MOUSEMOVE, 0, 40 << 16 | 30},
                                 {ZUN::WM_SETCURSOR, 0, intptr_t(ZUN::WM_MOUSEMOVE) << 16 | 1},
                                 {ZUN::WM_CLOSE, 0, 0}};
    for (const Expected& x : expected) {
        ZUN::WindowMessage m;
        ASSERT_TRUE(window.TakeMessage(m));
        EXPECT_EQ(x.message, m.message);
        EXPECT_EQ(x.wParam, m.wParam);
        EXPECT_EQ(x.lParam, m.lParam);
    }
    EXPECT_EQ(0u, window.GetQueuedCount());
    EXPECT_FALSE(window.IsActive());
    EXPECT_TRUE(window.IsCursorInClient());
    m_window.SetRawEventListener(nullptr, nullptr);
}

TEST_F(GlBackend, ABufferKeptOnTheGpuGoesUpAgainWhenItsContentsChange)
{
    auto effect = LoadFlatEffect("Flat.fx", "void main() { gl_Position = WorldViewProjection * vec4(inPosition, 1.0); }\n");
    ZUN::SPassRecord record;
    record.effect = effect.get();
    record.pass = effect->FindPass(effect->GetTechnique(0).handle, 0);
    const float diffuse[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const ZUN::SVertexElement layout[] = {
        {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
        {0, ZUN::CVertexDeclaration::kTypeEnd, 0, 0}};
    // Indexed: the indices stay on the GPU as well.
    auto* buffer = new ZUN::IVertexBuffer(0, 3, layout, 0);
    ZUN::ObjectRef::AddRef(buffer);
    auto* indices = new ZUN::IIndexBuffer(0, 3, 0, ZUN::IIndexBuffer::kFormatIndex16);
    ZUN::ObjectRef::AddRef(indices);
    auto* index = static_cast<uint16_t*>(indices->Lock(0));
    ASSERT_NE(nullptr, index);
    index[0] = 0, index[1] = 1, index[2] = 2;
    indices->Unlock();
    ZUN::CVertexDeclaration* declaration = Device().CreateVertexDeclaration(layout);
    // The top-left half, then the same buffer rewritten to the bottom-right half.
    const float halves[2][9] = {{-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f}, {1, -1, 0.5f, -1, -1, 0.5f, 1, 1, 0.5f}};
    for (int half = 0; half < 2; ++half) {
        SCOPED_TRACE(half);
        void* vertices = buffer->Lock(ZUN::IVertexBuffer::kLockDiscard);
        ASSERT_NE(nullptr, vertices);
        std::memcpy(vertices, halves[half], sizeof halves[half]);
        buffer->Unlock();
        ClearTo(0xFF000000u);
        Device().RecordPassBegin(nullptr, 0, record, diffuse, sizeof diffuse);
        Device().SetVertexDeclaration(declaration);
        Device().SetStreamSource(0, buffer, 0, 12);
        Device().SetIndices(indices);
        EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, 3, 0, 1));
        Device().RecordEffectEvent(ZUN::RenderEventKind::kPassEnd, nullptr, 0);
        Device().UnbindBuffers();
        const std::vector<Pixel> p = Read();
        ExpectColour(At(p, 20, 20), 0, half == 0 ? 255 : 0, 0, 0);
        ExpectColour(At(p, 235, 235), 0, half == 1 ? 255 : 0, 0, 0);
    }
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(indices);
    ZUN::ObjectRef::Release(buffer);
}

// Objects the render thread drew with die on another thread (a loader's worker drops what it
// read): nothing of the GPU is touched there, the thread having no context; the render
// thread's next present deletes their GPU copies, a frame after their deaths.
TEST_F(GlBackend, ObjectsDyingOnAnotherThreadLeaveTheGpuAtTheNextPresent)
{
    auto effect = LoadFlatEffect("Flat.fx", "void main() { gl_Position = WorldViewProjection * vec4(inPosition, 1.0); }\n");
    ZUN::SPassRecord record;
    record.effect = effect.get();
    record.pass = effect->FindPass(effect->GetTechnique(0).handle, 0);
    ASSERT_NE(nullptr, record.pass);
    const float diffuse[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const ZUN::SVertexElement layout[] = {
        {0, ZUN::CVertexDeclaration::kTypeFloat3, ZUN::CVertexDeclaration::kUsagePosition, 0},
        {0, ZUN::CVertexDeclaration::kTypeEnd, 0, 0}};
    const float corners[9] = {-1, 1, 0.5f, 1, 1, 0.5f, -1, -1, 0.5f};
    std::vector<uint8_t> bytes(sizeof corners);
    std::memcpy(bytes.data(), corners, sizeof corners);
    auto* buffer = new ZUN::IVertexBuffer(0, 3, layout, 0, &bytes);
    ZUN::ObjectRef::AddRef(buffer);
    auto* indices = new ZUN::IIndexBuffer(0, 3, 0, ZUN::IIndexBuffer::kFormatIndex16);
    ZUN::ObjectRef::AddRef(indices);
    auto* index = static_cast<uint16_t*>(indices->Lock(0));
    ASSERT_NE(nullptr, index);
    index[0] = 0, index[1] = 1, index[2] = 2;
    indices->Unlock();
    ZUN::CVertexDeclaration* declaration = Device().CreateVertexDeclaration(layout);
    Device().RecordPassBegin(nullptr, 0, record, diffuse, sizeof diffuse);
    Device().SetVertexDeclaration(declaration);
    Device().SetStreamSource(0, buffer, 0, 12);
    Device().SetIndices(indices);
    EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, 3, 0, 1));
    Device().RecordEffectEvent(ZUN::RenderEventKind::kPassEnd, nullptr, 0);
    Device().UnbindBuffers();
    ZUN::ObjectRef::Release(declaration);
    // A picture sampled, and a target drawn into with a depth buffer of its own.
    auto* picture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, picture->Create(8, 4, 1, ZUN::kFormatDXT1, 0, 0, ZUN::kUsageTexture, 0, 0));
    std::memcpy(picture->LockLevel(0), kDxt1Blocks, sizeof kDxt1Blocks);
    picture->UnlockLevel(0);
    Device().Begin2d(2, 2, 2, 0, 0);
    Device().DrawSprite2d(picture, 0, 0, 8, 4, ZUN::GColor::FromARGB(0xFFFFFFFFu));
    Device().End2d();
    auto* target = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, target->Create(64, 32, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    auto* depth = static_cast<ZUN::CDepthBuffer*>(ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer));
    ASSERT_EQ(1, depth->Create(64, 32, ZUN::kUsageSceneDepth, ZUN::kFormatDepthStencil, 0, nullptr));
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(target, depth);
        Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(0xFF4080C0u), 1.0f, 0);
    }
    Device().Present();
    struct Held {
        const char* what;
        std::function<bool()> held;
    };
    ZUN::GlRenderBackend& backend = Backend();
    const uint32_t effectSerial = effect->GetSerial(), bufferSerial = buffer->GetSerial(),
                   indexSerial = indices->GetSerial(), pictureSerial = picture->GetSerial(),
                   targetSerial = target->GetSerial(), depthSerial = depth->GetSerial();
    const Held held[] = {{"the effect's program", [&] { return backend.HoldsEffectPrograms(effectSerial); }},
                         {"the vertex buffer", [&] { return backend.HoldsVertexBuffer(bufferSerial); }},
                         {"the index buffer", [&] { return backend.HoldsIndexBuffer(indexSerial); }},
                         {"the picture", [&] { return backend.HoldsTexture(pictureSerial); }},
                         {"the target", [&] { return backend.HoldsTexture(targetSerial); }},
                         {"the depth buffer", [&] { return backend.HoldsTexture(depthSerial); }}};
    for (const Held& h : held) EXPECT_TRUE(h.held()) << h.what << " on the GPU";
    const ZUN::SGlHeld before = backend.GetHeld();
    std::thread worker([&] {
        effect.reset();
        ZUN::ObjectRef::Release(buffer);
        ZUN::ObjectRef::Release(indices);
        ZUN::ObjectRef::Release(picture);
        ZUN::ObjectRef::Release(target);
        ZUN::ObjectRef::Release(depth);
    });
    worker.join();
    // Dead, and their copies still there until the render thread's present.
    EXPECT_EQ(6u, ZUN::GpuDeathQueue::Instance().GetPending(&backend));
    for (const Held& h : held) EXPECT_TRUE(h.held()) << h.what << " before the present";
    EXPECT_EQ(before.released, backend.GetHeld().released);
    Device().Present();
    for (const Held& h : held) EXPECT_FALSE(h.held()) << h.what << " after the present";
    EXPECT_EQ(0u, ZUN::GpuDeathQueue::Instance().GetPending(&backend));
    const ZUN::SGlHeld after = backend.GetHeld();
    EXPECT_EQ(before.released + 6, after.released);
    EXPECT_EQ(before.textures - 2, after.textures) << "the picture and the target";
    EXPECT_EQ(before.buffers - 2, after.buffers);
    EXPECT_EQ(before.programs - 1, after.programs);
    // The device goes on drawing, into the display and a new target.
    ZUN::CTexture2D* again = MakeRedOnGreyTarget(0, 0, 64, 8);
    ASSERT_NE(nullptr, again);
    std::vector<uint8_t> rgba;
    uint32_t w = 0, h = 0;
    ASSERT_TRUE(Backend().ReadTexture(again, rgba, w, h));
    EXPECT_EQ(255, rgba[0]);
    ZUN::ObjectRef::Release(again);
}

// A launcher-style window opened and closed while the game's window is up leaves SDL to the
// game: its window, video and event support stay started.
TEST_F(GlBackend, ASkinWindowClosedBesideTheGameWindowLeavesSdlToIt)
{
    ZUN::SkinWindow skin;
    std::string error;
    ASSERT_TRUE(skin.Open("skin beside", 0, 0, 64, 48, nullptr, 0, 0, &error)) << error;
    skin.Close();
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_NE(0u, SDL_WasInit(SDL_INIT_EVENTS));
    ClearTo(0xFFFF0000u);
    ExpectColour(At(Read(), 128, 128), 255, 0, 0);
}

namespace {

// The sample's mesh effect (Media/Shaders/Generic.fx and its program, or another of the
// sample's effects on that program) as the race loads it.
std::unique_ptr<ZUN::CEffect> LoadSampleMeshEffect(const char* file = "Generic.fx")
{
    const std::string folder = std::string(QEL_SAMPLE_FILES) + "/Media/Shaders/";
    auto readSampleShader = [&](std::string_view name, ZUN::TString* out) {
        std::ifstream in(folder + std::string(name), std::ios::binary);
        if (!in) return false;
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        *out = ZUN::TString(text.c_str());
        return true;
    };
    ZUN::TString text, error;
    EXPECT_TRUE(readSampleShader(file, &text));
    auto effect = std::make_unique<ZUN::CEffect>(file);
    EXPECT_TRUE(effect->LoadEffectFile(std::string_view(text.c_str()), file, readSampleShader, &error))
        << error.c_str();
    return effect;
}

const ZUN::CEffect::Pass* SampleMeshPass(const ZUN::CEffect& effect, const char* technique)
{
    for (size_t t = 0; t < effect.GetTechniqueCount(); ++t)
        if (std::string(effect.GetTechnique(t).name.c_str()) == technique && !effect.GetTechnique(t).passList.empty())
            return &effect.GetTechnique(t).passList[0];
    return nullptr;
}

} // namespace

// The sample's mesh program is compiled for what a draw's values leave it to do: on a dry
// world its variant has no wet road's code (the wetness is not among the program's uniforms
// the driver kept), on a wet one it has; without the world's light, the probes or a shadow
// map, their steps are left out too; a material without a diffuse map reads no texture. Each
// variant draws the very pixels the program as written (every branch on its values) draws.
TEST_F(GlBackend, TheSampleMeshProgramLeavesOutTheStepsADrawsValuesLeaveNothingToDoAndKeepsItsPixels)
{
    auto effect = LoadSampleMeshEffect();
    ASSERT_TRUE(effect);
    // A 64 x 64 shadow map of one depth (0.3 in red) over the left half of the picture, whose
    // points lie at depth 0.5 in it: shadowed there.
    auto* shadowMap = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, shadowMap->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(shadowMap, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF4D0000u), 1.0f, 0);
    }
    // A picture for the diffuse map: red on blue-grey.
    ZUN::CTexture2D* picture = MakeRedOnGreyTarget(8, 4, 40, 20);
    ASSERT_NE(nullptr, picture);
    auto* light = new ZUN::CLight(ZUN::kClassDirectionalLight);
    ZUN::ObjectRef::AddRef(light);
    light->SetColor(ZUN::GColor::FromARGB(0xFFFFE0C0u));
    // The whole picture in two triangles, the normals turned up and towards the light
    // (its direction +z: the sun towards -z) by different amounts, each corner of its own
    // colour.
    using Vertex = MeshVertex;
    const Vertex corners[6] = {{-1, 1, 0.5f, 0.3f, 1.0f, -0.6f, 0, 0, 0xFFC08040u},
                               {1, 1, 0.5f, -0.2f, 1.0f, -0.1f, 1, 0, 0xFF40C080u},
                               {-1, -1, 0.5f, 0.0f, 0.4f, -1.0f, 0, 1, 0xFF8040C0u},
                               {1, 1, 0.5f, -0.2f, 1.0f, -0.1f, 1, 0, 0xFF40C080u},
                               {1, -1, 0.5f, 0.1f, 1.0f, -0.3f, 1, 1, 0xFFFFFFFFu},
                               {-1, -1, 0.5f, 0.0f, 0.4f, -1.0f, 0, 1, 0xFF8040C0u}};
    ZUN::CVertexDeclaration* declaration = nullptr;
    ZUN::IVertexBuffer* buffer = MeshVertices(corners, 6, declaration);

    struct Case {
        const char* what;
        const char* technique;
        bool wet, lit, probed, shadowed, textured;
        // The ambient probe's colours and the probes' scales set; the shadows fading; their
        // exponential falloff in place of the plain comparison.
        bool ambientProbe = false, fading = false, falloff = false;
    };
    const Case cases[] = {
        {"dry, the world's light and a shadow map (the sunny stage's ground)", "VertexColour", false, true, false, true, false},
        {"wet under the world's light, shadowed", "VertexColour", true, true, false, true, false},
        {"dry without the world's light", "VertexColour", false, false, false, false, false},
        {"wet without the world's light or a map", "VertexColour", true, false, false, false, true},
        {"probed and lit, dry (the car)", "Probed", false, true, true, true, true},
        {"probed technique without probes, wet", "Probed", true, true, false, false, false},
        {"lit by the ambient probe's colours, its shadow fading (the car on a stage's probes)", "Probed", false, true,
         false, true, true, true, true},
        {"the shadow fading on the ground", "VertexColour", false, true, false, true, false, false, true},
        {"the shadows' falloff on the ground (the rain stage's)", "VertexColour", false, true, false, true, false, false,
         false, true},
    };
    // What each case's picture was with every step in (the program as written).
    std::vector<std::vector<Pixel>> asWritten;
    auto draw = [&](const Case& c) {
        ZUN::SWetSurface wet;
        if (c.wet) wet = ZUN::SWetSurface{0.8f, 0.6f, 0.7f, 0.3f, {0.5f, 0.6f, 0.8f}};
        Device().SetWetSurface(wet);
        Device().SetLight(0, c.lit ? light : nullptr);
        Device().SetGlobalAmbient(ZUN::GVector4{0.3f, 0.3f, 0.35f, 1.0f});
        const ZUN::GVector4 probes[9] = {{1.4f, 1.2f, 1.0f, 0}, {0.2f, 0.1f, 0.0f, 0}, {0.0f, 0.1f, 0.3f, 0},
                                         {-0.2f, 0.0f, 0.1f, 0}, {0.1f, 0.0f, 0.0f, 0}, {0.0f, 0.1f, 0.0f, 0},
                                         {0.0f, 0.0f, 0.1f, 0}, {0.05f, 0.0f, 0.0f, 0}, {0.0f, 0.05f, 0.0f, 0}};
        Device().SetLightProbes(probes, c.probed ? 9 : 0, 1.0f);
        const ZUN::GVector4 black[6] = {};
        const ZUN::GVector4 axes[6] = {{0.9f, 0.8f, 0.7f, 1}, {0.5f, 0.5f, 0.6f, 1}, {1.2f, 1.1f, 1.0f, 1},
                                       {0.2f, 0.2f, 0.2f, 1}, {0.7f, 0.9f, 0.8f, 1}, {0.6f, 0.6f, 0.6f, 1}};
        Device().SetAmbientLightProbeFromColors(c.ambientProbe ? axes : black);
        Device().SetSHIntensityScales(c.ambientProbe ? ZUN::GVector3{0.5f, 0.7f, 0.9f} : ZUN::GVector3{1, 1, 1},
                                      c.ambientProbe ? ZUN::GVector3{1.2f, 1.0f, 0.8f} : ZUN::GVector3{1, 1, 1});
        // The shadow fades out from 0.2 along the view over 0.6: half of it shows at the
        // picture's depth (0.5).
        Device().SetDynamicShadowFadingParams(c.fading ? ZUN::GVector2{0.2f, 0.6f} : ZUN::GVector2{0.0f, 0.0f});
        ZUN::ShadowmapShadingData shading;
        if (c.shadowed) {
            // Map x = 0.5 x + 0.5 over the picture's left half only (x < 0 lands inside), y
            // likewise, depth 0.5.
            shading.texelWidth = shading.texelHeight = 1.0f / 64.0f;
            shading.worldToMap = ZUN::GMatrix::IDENTITY;
            shading.worldToMap.m[0][0] = 1.0f;
            shading.worldToMap.m[3][0] = 0.99f;
            shading.worldToMap.m[1][1] = -0.5f;
            shading.worldToMap.m[3][1] = 0.5f;
            shading.worldToMap.m[2][2] = 0.0f;
            shading.worldToMap.m[3][2] = 0.5f;
        }
        Device().SetShadowmapShadingData(shading);
        Device().SetShadowMap(c.shadowed ? shadowMap : nullptr);
        ClearTo(0xFF000000u);
        const ZUN::CEffect::Pass* pass = SampleMeshPass(*effect, c.technique);
        ASSERT_NE(nullptr, pass);
        ZUN::SPassRecord record;
        record.effect = effect.get();
        record.pass = pass;
        for (const ZUN::CEffect::Sampler& s : pass->samplers) {
            ZUN::ITexture* texture = s.name == "ShadowMap" ? (c.shadowed ? shadowMap : nullptr)
                                                           : (c.textured ? picture : nullptr);
            Device().SetTexture(s.slot, texture);
            record.textures[record.textureCount++] = texture ? texture->GetSerial() : 0;
        }
        // The material's values: its colour, the effect's sun and light shares; the
        // environment's for its object as the engine starts them (mid-grey ambient colour,
        // shadows taking all of the light, no fade over the last cascade, a mid-grey horizon,
        // no sky light and the shadow map's plain comparison).
        std::vector<float> values;
        for (const ZUN::CEffect::Uniform& u : pass->uniforms) {
            if (u.source == ZUN::CEffect::kFromEngine) continue;
            const std::string name = u.name.c_str();
            if (name == "ShadowExpStrength") {
                // The falloff's: a point 0.2 behind the map's depth keeps a fifth of the light.
                values.push_back(c.falloff ? 8.0f : 0.0f);
                continue;
            }
            if (name == "MaterialSpecularLevel" || name == "FresnelRemover" || name == "FresnelFalloff" ||
                name == "DiffuseMinLevel" || name == "DiffuseViewDependantFalloff") {
                // The paint's highlight and Fresnel shape and the dynamic light's as a material starts them.
                values.push_back(1.0f);
                continue;
            }
            if (name == "HorizonColour" || name == "SkyLight" || name == "ShadowExpBias") {
                const float grey = name == "HorizonColour" ? 0.5f : 0.0f;
                const float v[4] = {grey, grey, grey, grey > 0.0f ? 1.0f : 0.0f};
                values.insert(values.end(), v, v + u.byteSize / 4);
                continue;
            }
            if (name == "AmbientColour" || name == "ShadowIntensity" || name == "ShadowFade") {
                const float v[4] = {name == "AmbientColour" ? 0.5f : name == "ShadowIntensity" ? 1.0f : 0.0f,
                                    name == "AmbientColour" ? 0.5f : 0.0f, name == "AmbientColour" ? 0.5f : 0.0f, 1.0f};
                values.insert(values.end(), v, v + u.byteSize / 4);
                continue;
            }
            const float v[4] = {name == "Diffuse" ? 0.9f : name == "SunDirection" ? 0.35f : 0.55f,
                                name == "Diffuse" ? 0.8f : name == "SunDirection" ? 0.8f : 0.5f,
                                name == "Diffuse" ? 1.0f : name == "SunDirection" ? -0.5f : 0.0f, 1.0f};
            values.insert(values.end(), v, v + u.byteSize / 4);
        }
        DrawMeshPass(record, values, declaration, buffer, {0u});
        for (const ZUN::CEffect::Sampler& s : pass->samplers) Device().SetTexture(s.slot, nullptr);
    };
    Backend().SetEffectVariants(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        draw(c);
        // As written, every step's values are the program's.
        EXPECT_TRUE(Backend().LastPassProgramUses("WetSurface"));
        EXPECT_TRUE(Backend().LastPassProgramUses("LightDirections"));
        asWritten.push_back(Read());
    }
    Backend().SetEffectVariants(true);
    const uint32_t before = Backend().CountEffectPrograms();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        draw(c);
        EXPECT_EQ(c.wet, Backend().LastPassProgramUses("WetSurface"));
        EXPECT_EQ(c.lit, Backend().LastPassProgramUses("LightDirections"));
        EXPECT_EQ(c.lit, Backend().LastPassProgramUses("LightColours"));
        EXPECT_EQ(c.lit && c.shadowed, Backend().LastPassProgramUses("ShadowMapShading"));
        EXPECT_EQ(c.probed || c.ambientProbe, Backend().LastPassProgramUses("LightProbes"));
        EXPECT_EQ(c.probed || c.ambientProbe, Backend().LastPassProgramUses("AmbientProbe"));
        EXPECT_EQ(c.fading && c.lit && c.shadowed, Backend().LastPassProgramUses("ShadowFading"));
        EXPECT_EQ(c.falloff && c.lit && c.shadowed, Backend().LastPassProgramUses("ShadowExpStrength"));
        EXPECT_EQ(c.textured, Backend().LastPassProgramUses("DiffuseMap"));
        const std::vector<Pixel> p = Read();
        size_t differing = 0;
        for (size_t k = 0; k < p.size(); ++k)
            differing += std::memcmp(&p[k], &asWritten[i][k], sizeof(Pixel)) != 0 ? 1 : 0;
        EXPECT_EQ(0u, differing);
    }
    // One variant a case, each compiled once: drawing them all again compiles none.
    const uint32_t compiled = Backend().CountEffectPrograms();
    EXPECT_EQ(before + std::size(cases), compiled);
    for (const Case& c : cases) draw(c);
    EXPECT_EQ(compiled, Backend().CountEffectPrograms());
    // The cases' pictures are not one another's: the wet road, the light, the probes, the
    // shadow and the picture each show.
    auto same = [&](size_t a, size_t b) { return std::memcmp(asWritten[a].data(), asWritten[b].data(), asWritten[a].size() * sizeof(Pixel)) == 0; };
    EXPECT_FALSE(same(0, 1));
    EXPECT_FALSE(same(0, 2));
    EXPECT_FALSE(same(2, 3));
    EXPECT_FALSE(same(0, 4));
    EXPECT_FALSE(same(4, 6)) << "the ambient probe's colours and the lights' scale";
    // The shadowed left half is darker than the lit right in the first case; with the
    // shadow half faded out, lighter than it was, the lit half as it was.
    const auto brightness = [](const Pixel& p) { return int(p.r) + p.g + p.b; };
    const Pixel shaded = At(asWritten[0], 40, 128), open = At(asWritten[0], 215, 128);
    EXPECT_LT(brightness(shaded) + 30, brightness(open));
    const Pixel faded = At(asWritten[7], 40, 128), fadedOpen = At(asWritten[7], 215, 128);
    EXPECT_GT(brightness(faded), brightness(shaded) + 10) << "the fading shadow is lighter";
    EXPECT_LT(brightness(faded) + 10, brightness(fadedOpen)) << "half of it still shows";
    EXPECT_EQ(brightness(open), brightness(fadedOpen));

    Device().SetLight(0, nullptr);
    Device().SetShadowMap(nullptr);
    Device().SetWetSurface(ZUN::SWetSurface());
    const ZUN::GVector4 noProbe[6] = {};
    Device().SetAmbientLightProbeFromColors(noProbe);
    Device().SetSHIntensityScales(ZUN::GVector3{1, 1, 1}, ZUN::GVector3{1, 1, 1});
    Device().SetDynamicShadowFadingParams(ZUN::GVector2{0.0f, 0.0f});
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(buffer);
    ZUN::ObjectRef::Release(light);
    ZUN::ObjectRef::Release(picture);
    ZUN::ObjectRef::Release(shadowMap);
}

// The sample's wet road (its vertex-painted technique under rain): darkened, mirroring the
// sky by Schlick's Fresnel term (the fifth power of the look's lean from the face's normal)
// and glinting by the 48th power of how nearly it mirrors the sun into the eye. A wet face
// turned up over the picture's lower half, seen from the origin looking along +z, the
// effect's own sun where the face mirrors the half's middle look: every pixel within a level
// of those powers worked out here, the glint bright in the middle and gone at the sides, the
// sky mirrored more towards the horizon.
TEST_F(GlBackend, TheSampleWetRoadMirrorsTheSkyAndGlintsByItsPowers)
{
    auto effect = LoadSampleMeshEffect();
    ASSERT_TRUE(effect);
    const ZUN::CEffect::Pass* pass = SampleMeshPass(*effect, "VertexColour");
    ASSERT_NE(nullptr, pass);
    const double rise = std::sqrt(0.5);
    const double toSun[3] = {0.0, rise, rise};
    const MeshVertex corners[6] = {{-1, 0, 0.5f, 0, 1, 0, 0, 0, 0xFFFFFFFFu},  {1, 0, 0.5f, 0, 1, 0, 1, 0, 0xFFFFFFFFu},
                                   {-1, -1, 0.5f, 0, 1, 0, 0, 1, 0xFFFFFFFFu}, {1, 0, 0.5f, 0, 1, 0, 1, 0, 0xFFFFFFFFu},
                                   {1, -1, 0.5f, 0, 1, 0, 1, 1, 0xFFFFFFFFu},  {-1, -1, 0.5f, 0, 1, 0, 0, 1, 0xFFFFFFFFu}};
    ZUN::CVertexDeclaration* declaration = nullptr;
    ZUN::IVertexBuffer* buffer = MeshVertices(corners, 6, declaration);
    const ZUN::SWetSurface wet{0.9f, 0.7f, 0.8f, 0.4f, {0.5f, 0.6f, 0.8f}};
    Device().SetWetSurface(wet);
    Device().SetLight(0, nullptr);
    Device().SetShadowMap(nullptr);
    const std::array<float, 4> diffuse = {0.5f, 0.4f, 0.3f, 1.0f}, lighting = {0.3f, 0.4f, 0.0f, 0.0f};
    const std::vector<float> values = MaterialStartValues(
        *pass, {{"Diffuse", diffuse}, {"Lighting", lighting}, {"VertexPaint", {1.0f}},
                {"SunDirection", {float(toSun[0]), float(toSun[1]), float(toSun[2]), 0.0f}}});
    ClearTo(0xFF000000u);
    ZUN::SPassRecord record;
    record.effect = effect.get();
    record.pass = pass;
    DrawMeshPass(record, values, declaration, buffer, {0u});
    const std::vector<Pixel> p = Read();
    // The face's shading at a pixel's centre (x, y in the picture from -1 to 1, y up; the
    // device's centres on whole pixels), as 0 to 255 a channel.
    const auto shaded = [&](double x, double y, int channel) {
        const double length = std::sqrt(x * x + y * y + 0.25);
        const double view[3] = {x / length, y / length, 0.5 / length};
        const double facing = std::clamp(-view[1], 0.0, 1.0);
        const double fresnel = std::pow(1.0 - facing, 5.0);
        const double share = wet.wetness * wet.reflection * (1.0 - wet.fresnelWeight + wet.fresnelWeight * fresnel);
        const double mirrored[3] = {view[0], -view[1], view[2]};
        const double towards = std::max(0.0, mirrored[0] * toSun[0] + mirrored[1] * toSun[1] + mirrored[2] * toSun[2]);
        const double glint = std::pow(towards, 48.0) * wet.wetness;
        // The face's colour under the effect's sun (the sun's height its cosine to the face
        // turned up), darkened by the water.
        const double plain =
            diffuse[size_t(channel)] * (lighting[0] + lighting[1] * toSun[1]) * (1.0 - wet.darkening * wet.wetness);
        const double v = plain + (wet.sky[channel] - plain) * share + lighting[1] * glint;
        return std::round(std::clamp(v, 0.0, 1.0) * 255.0);
    };
    size_t beyond = 0;
    double widest = 0.0;
    for (uint32_t row = kEdge / 2; row < kEdge; ++row)
        for (uint32_t column = 0; column < kEdge; ++column) {
            const double x = 2.0 * column / kEdge - 1.0, y = 1.0 - 2.0 * row / kEdge;
            const Pixel at = At(p, column, row);
            const uint8_t drawn[3] = {at.r, at.g, at.b};
            for (int channel = 0; channel < 3; ++channel) {
                const double off = std::abs(drawn[channel] - shaded(x, y, channel));
                widest = std::max(widest, off);
                beyond += off > 1.0 ? 1 : 0;
            }
        }
    EXPECT_EQ(0u, beyond) << "channels more than a level off, the widest by " << widest;
    // The glint: the middle of the half far brighter than its sides; the sky mirrored more by
    // the horizon than at the picture's foot.
    const Pixel middle = At(p, kEdge / 2, 3 * kEdge / 4), side = At(p, 4, 3 * kEdge / 4);
    EXPECT_GT(int(middle.g), int(side.g) + 60);
    const Pixel horizon = At(p, 4, kEdge / 2 + 1), foot = At(p, 4, kEdge - 1);
    EXPECT_GT(int(horizon.b), int(foot.b) + 40);
    Device().SetWetSurface(ZUN::SWetSurface());
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(buffer);
}

// The shadow map's cascades picked along the view: a point takes the first whose reach lies
// beyond it, and none past the last drawn. With three drawn the program carries no point for
// the fourth, and lays the pixels the program as written does, band by band; with four drawn
// it keeps the fourth.
TEST_F(GlBackend, TheSampleMeshProgramWithoutAFourthCascadeDrawnPicksEachCascadeAsWritten)
{
    auto effect = LoadSampleMeshEffect();
    ASSERT_TRUE(effect);
    const ZUN::CEffect::Pass* pass = SampleMeshPass(*effect, "VertexColour");
    ASSERT_NE(nullptr, pass);
    // A 64 x 64 map of one depth (0.3 in red) the receiver lies behind (0.5): shadowed wherever
    // its cascade places it inside the map.
    auto* shadowMap = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, shadowMap->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(shadowMap, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF4D0000u), 1.0f, 0);
    }
    auto* light = new ZUN::CLight(ZUN::kClassDirectionalLight);
    ZUN::ObjectRef::AddRef(light);
    light->SetColor(ZUN::GColor::FromARGB(0xFFFFE0C0u));
    // The whole picture, leaning away along the view from 0.1 at its left edge to 0.9 at its
    // right (the view along +z from the origin): each cascade's band a quarter of it across.
    using Vertex = MeshVertex;
    const Vertex corners[6] = {{-1, 1, 0.1f, 0.1f, 1.0f, -0.6f, 0, 0, 0xFFC0A080u},
                               {1, 1, 0.9f, 0.1f, 1.0f, -0.6f, 1, 0, 0xFFC0A080u},
                               {-1, -1, 0.1f, 0.1f, 1.0f, -0.6f, 0, 1, 0xFFC0A080u},
                               {1, 1, 0.9f, 0.1f, 1.0f, -0.6f, 1, 0, 0xFFC0A080u},
                               {1, -1, 0.9f, 0.1f, 1.0f, -0.6f, 1, 1, 0xFFC0A080u},
                               {-1, -1, 0.1f, 0.1f, 1.0f, -0.6f, 0, 1, 0xFFC0A080u}};
    ZUN::CVertexDeclaration* declaration = nullptr;
    ZUN::IVertexBuffer* buffer = MeshVertices(corners, 6, declaration);
    std::vector<float> values;
    for (const ZUN::CEffect::Uniform& u : pass->uniforms) {
        if (u.source == ZUN::CEffect::kFromEngine) continue;
        const std::string name = u.name.c_str();
        float v[16] = {};
        if (name == "Diffuse") v[0] = v[1] = v[2] = v[3] = 1.0f;
        else if (name == "ShadowIntensity") v[0] = 1.0f;
        else if (name != "SkyLight" && name != "ShadowExpBias" && name != "ShadowFade" && name != "ShadowExpStrength")
            v[0] = v[1] = v[2] = v[3] = 0.5f;
        values.insert(values.end(), v, v + u.byteSize / 4);
    }
    // Each cascade places the picture's x in the map its own way (inside the map over the
    // first's whole band, over the right half of the second's and the right four fifths of the
    // third's); the fourth, when drawn, over its whole band.
    const auto draw = [&](uint32_t cascades) {
        ZUN::ShadowmapShadingData shading;
        shading.texelWidth = shading.texelHeight = 1.0f / 64.0f;
        const float scale[4] = {0.5f, 2.0f, 2.0f, 0.5f}, offset[4] = {0.5f, 0.5f, -0.2f, 0.5f};
        const float reach[4] = {0.3f, 0.5f, 0.7f, 0.95f};
        for (uint32_t i = 0; i < cascades; ++i) {
            ZUN::GMatrix& m = shading.drawn[i].worldToMap;
            m = ZUN::GMatrix::IDENTITY;
            m.m[0][0] = scale[i];
            m.m[3][0] = offset[i];
            m.m[1][1] = -0.5f;
            m.m[3][1] = 0.5f;
            m.m[2][2] = 0.0f;
            m.m[3][2] = 0.5f;
            shading.drawn[i].reach = reach[i];
        }
        shading.drawnCascades = cascades;
        shading.worldToMap = shading.drawn[0].worldToMap;
        Device().SetShadowmapShadingData(shading);
        Device().SetShadowMap(shadowMap);
        Device().SetLight(0, light);
        Device().SetGlobalAmbient(ZUN::GVector4{0.3f, 0.3f, 0.35f, 1.0f});
        ClearTo(0xFF000000u);
        ZUN::SPassRecord record;
        record.effect = effect.get();
        record.pass = pass;
        for (const ZUN::CEffect::Sampler& s : pass->samplers) {
            ZUN::ITexture* texture = s.name == "ShadowMap" ? shadowMap : nullptr;
            Device().SetTexture(s.slot, texture);
            record.textures[record.textureCount++] = texture ? texture->GetSerial() : 0;
        }
        DrawMeshPass(record, values, declaration, buffer, {0u});
        for (const ZUN::CEffect::Sampler& s : pass->samplers) Device().SetTexture(s.slot, nullptr);
        return Read();
    };
    const auto brightness = [](const Pixel& p) { return int(p.r) + p.g + p.b; };
    for (const uint32_t cascades : {3u, 4u}) {
        SCOPED_TRACE(cascades == 3 ? "three cascades drawn" : "four drawn");
        Backend().SetEffectVariants(false);
        const std::vector<Pixel> asWritten = draw(cascades);
        Backend().SetEffectVariants(true);
        const std::vector<Pixel> variant = draw(cascades);
        size_t differing = 0;
        for (size_t k = 0; k < variant.size(); ++k)
            differing += std::memcmp(&variant[k], &asWritten[k], sizeof(Pixel)) != 0 ? 1 : 0;
        EXPECT_EQ(0u, differing);
        // Across the bands (a band is 64 pixels): the first shadowed; the second lit on its left
        // and shadowed on its right; the third lit at its left edge, shadowed past it; the last
        // lit past the third cascade's reach unless a fourth is drawn.
        const int lit = brightness(At(variant, 80, 128));
        EXPECT_LT(brightness(At(variant, 30, 128)) + 30, lit);
        EXPECT_LT(brightness(At(variant, 110, 128)) + 30, lit);
        EXPECT_EQ(lit, brightness(At(variant, 132, 128)));
        EXPECT_LT(brightness(At(variant, 170, 128)) + 30, lit);
        if (cascades == 3) EXPECT_EQ(lit, brightness(At(variant, 230, 128)));
        else EXPECT_LT(brightness(At(variant, 230, 128)) + 30, lit);
    }

    Device().SetLight(0, nullptr);
    Device().SetShadowMap(nullptr);
    Device().SetShadowmapShadingData(ZUN::ShadowmapShadingData());
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(buffer);
    ZUN::ObjectRef::Release(light);
    ZUN::ObjectRef::Release(shadowMap);
}

// A shadow map whose colour and depth its section clears to the far plane is held in its
// depth target alone: neither the clear nor the casters write its colour, and the sample's
// mesh program reads the depth texture (compared by the sampler where only the plain
// comparison can be taken, as it is for the falloff). Its shadows are the ones the map's
// colour gave, with clip control and without (the map's depths and the receivers' agree
// either way); a reader of the map's colour gets the casters' depths written out into it.
TEST_F(GlBackend, AShadowMapHeldInItsDepthTargetShadesTheSampleMeshAsItsColourDid)
{
    auto effect = LoadSampleMeshEffect();
    ASSERT_TRUE(effect);
    const ZUN::CEffect::Pass* pass = SampleMeshPass(*effect, "VertexColour");
    ASSERT_NE(nullptr, pass);
    ZUN::ITexture* colour = nullptr;
    ZUN::ITexture* depth = nullptr;
    ASSERT_TRUE(ZUN::CShadowmapManager::CreateShadowmaps(&Device(), true, 64, 64, 24, &colour, &depth));
    auto* light = new ZUN::CLight(ZUN::kClassDirectionalLight);
    ZUN::ObjectRef::AddRef(light);
    light->SetColor(ZUN::GColor::FromARGB(0xFFFFE0C0u));
    using Vertex = MeshVertex;
    // The casters, in the map's clip space: its middle at depth 0.7, then its left half at 0.3
    // (nearer: it wins where they overlap), then the top left quarter at 0.8 (further: lost).
    // The receiver: the whole picture at the map's depth 0.5 (x and y 0 .. 1 over it), turned
    // towards the light: shadowed under the left half only.
    const auto quad = [](float x0, float x1, float y0, float y1, float z, Vertex* out) {
        const float xs[6] = {x0, x1, x0, x1, x1, x0}, ys[6] = {y1, y1, y0, y1, y0, y0};
        for (int i = 0; i < 6; ++i) out[i] = {xs[i], ys[i], z, 0.1f, 1.0f, -0.6f, 0, 0, 0xFFC0A080u};
    };
    Vertex corners[24];
    quad(-0.5f, 0.5f, -1.0f, 1.0f, 0.7f, corners);
    quad(-1.0f, 0.0f, -1.0f, 1.0f, 0.3f, corners + 6);
    quad(-1.0f, -0.5f, 0.0f, 1.0f, 0.8f, corners + 12);
    quad(-1.0f, 1.0f, -1.0f, 1.0f, 0.5f, corners + 18);
    ZUN::CVertexDeclaration* declaration = nullptr;
    ZUN::IVertexBuffer* buffer = MeshVertices(corners, 24, declaration);

    // The material's values: its colour and the environment's for its object as the engine
    // starts them, the shadows' falloff strength as asked (none: the plain comparison).
    const auto materialValues = [&](float falloff) {
        std::vector<float> values;
        for (const ZUN::CEffect::Uniform& u : pass->uniforms) {
            if (u.source == ZUN::CEffect::kFromEngine) continue;
            const std::string name = u.name.c_str();
            float v[16] = {};
            if (name == "Diffuse") v[0] = v[1] = v[2] = v[3] = 1.0f;
            else if (name == "AmbientColour" || name == "HorizonColour") v[0] = v[1] = v[2] = v[3] = 0.5f;
            else if (name == "ShadowIntensity") v[0] = 1.0f;
            else if (name == "ShadowExpStrength") v[0] = falloff;
            else if (name != "SkyLight" && name != "ShadowExpBias" && name != "ShadowFade") v[0] = v[1] = v[2] = v[3] = 0.5f;
            values.insert(values.end(), v, v + u.byteSize / 4);
        }
        return values;
    };
    ZUN::SPassRecord record;
    record.effect = effect.get();
    record.pass = pass;
    // Draws the casters into the map and the receiver reading it; the picture.
    const auto draw = [&](float falloff) {
        const std::vector<float> values = materialValues(falloff);
        Device().SetTexture(0, nullptr);
        Device().SetTexture(1, nullptr);
        record.textureCount = 0;
        for (size_t i = 0; i < pass->samplers.size(); ++i) record.textures[record.textureCount++] = 0;
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(colour, depth);
            Device().SetViewport(ZUN::SViewport{0, 0, 64, 64, 0.0f, 1.0f});
            Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor{255, 255, 255, 255}, 1.0f, 0);
            // The pass's depth states, as its effect sets them.
            using namespace ZUN::RenderStates;
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kPixelTest, kDepthTest, 1);
            states.SetRenderState(kPixelTest, kDepthWrite, 1);
            states.SetRenderState(kPixelTest, kDepthFunction, 3);
            states.SetRenderState(kBlend, kBlendEnable, 0);
            Device().SetShadowCasting(true);
            DrawMeshPass(record, values, declaration, buffer, {0u, 6u, 12u});
            Device().SetShadowCasting(false);
            states.Close();
        }
        Device().SetViewport(ZUN::SViewport{0, 0, kEdge, kEdge, 0.0f, 1.0f});
        ZUN::ShadowmapShadingData shading;
        shading.texelWidth = shading.texelHeight = 1.0f / 64.0f;
        shading.worldToMap = ZUN::GMatrix::IDENTITY;
        shading.worldToMap.m[0][0] = 0.5f;
        shading.worldToMap.m[3][0] = 0.5f;
        shading.worldToMap.m[1][1] = -0.5f;
        shading.worldToMap.m[3][1] = 0.5f;
        shading.worldToMap.m[2][2] = 0.0f;
        shading.worldToMap.m[3][2] = 0.5f;
        Device().SetShadowmapShadingData(shading);
        Device().SetShadowMap(colour);
        Device().SetLight(0, light);
        Device().SetGlobalAmbient(ZUN::GVector4{0.3f, 0.3f, 0.35f, 1.0f});
        ClearTo(0xFF000000u);
        record.textureCount = 0;
        for (const ZUN::CEffect::Sampler& s : pass->samplers) {
            ZUN::ITexture* texture = s.name == "ShadowMap" ? colour : nullptr;
            Device().SetTexture(s.slot, texture);
            record.textures[record.textureCount++] = texture ? texture->GetSerial() : 0;
        }
        DrawMeshPass(record, values, declaration, buffer, {18u});
        for (const ZUN::CEffect::Sampler& s : pass->samplers) Device().SetTexture(s.slot, nullptr);
        Device().SetShadowMap(nullptr);
        Device().SetLight(0, nullptr);
        return Read();
    };
    const auto brightness = [](const Pixel& p) { return int(p.r) + p.g + p.b; };
    // Pixels apart by more than a step of rounding, and those apart at all.
    const auto differing = [](const std::vector<Pixel>& a, const std::vector<Pixel>& b, int by) {
        size_t n = 0;
        for (size_t k = 0; k < a.size(); ++k)
            n += std::abs(int(a[k].r) - b[k].r) > by || std::abs(int(a[k].g) - b[k].g) > by ||
                         std::abs(int(a[k].b) - b[k].b) > by
                     ? 1
                     : 0;
        return n;
    };
    struct Case {
        const char* what;
        float falloff;
        bool variants;
    };
    const Case cases[] = {{"the plain comparison (the sunny stage's)", 0.0f, true},
                          {"the falloff (the rain stage's)", 8.0f, true},
                          {"the program as written", 0.0f, false}};
    std::vector<std::vector<Pixel>> withClipControl;
    for (const bool clipControl : {true, false}) {
        SCOPED_TRACE(clipControl ? "depth as the driver keeps it" : "clip control not used");
        if (!clipControl) UseLimitedBackend(ZUN::SGlFeatures{true, false});
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.what);
            Backend().SetEffectVariants(c.variants);
            Backend().SetShadowDepthCompare(false);
            const ZUN::SGlHeld before = Backend().GetHeld();
            const std::vector<Pixel> fromColour = draw(c.falloff);
            EXPECT_EQ(before.shadowColourWritesLeftOut, Backend().GetHeld().shadowColourWritesLeftOut);
            EXPECT_FALSE(Backend().LastPassProgramCompares("ShadowMap"));
            Backend().SetShadowDepthCompare(true);
            const std::vector<Pixel> fromDepth = draw(c.falloff);
            // The sampler compares where only the plain comparison is taken.
            EXPECT_EQ(c.variants && c.falloff == 0.0f, Backend().LastPassProgramCompares("ShadowMap"));
            const ZUN::SGlHeld after = Backend().GetHeld();
            // The clear and the three casters wrote no colour; nothing needed it written out.
            EXPECT_EQ(before.shadowColourWritesLeftOut + 4, after.shadowColourWritesLeftOut);
            EXPECT_EQ(before.shadowDepthsWrittenOut, after.shadowDepthsWrittenOut);
            EXPECT_EQ(0u, differing(fromColour, fromDepth, 0)) << "the same pixels";
            // Shadowed under the left half of the map (the nearer caster over the middle one
            // and under the further one), lit under the rest of the middle and past it.
            const Pixel shaded = At(fromDepth, 40, 200), underFurther = At(fromDepth, 20, 40);
            const Pixel middle = At(fromDepth, 170, 128), open = At(fromDepth, 230, 128);
            EXPECT_LT(brightness(shaded) + 30, brightness(open));
            EXPECT_EQ(brightness(shaded), brightness(underFurther));
            EXPECT_EQ(brightness(middle), brightness(open));
            if (clipControl) withClipControl.push_back(fromDepth);
            else EXPECT_EQ(0u, differing(withClipControl[i], fromDepth, 1)) << "as with clip control";
        }
        // A reader of the map's colour: the casters' depths written out into it (the far
        // plane where none drew), once; the receiver's shadows then read the colour as before.
        // (Its colour cleared first to the far plane as it is, so that what it holds after the
        // held draw is only what was written out.)
        Backend().SetEffectVariants(true);
        Backend().SetShadowDepthCompare(false);
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(colour, depth);
            Device().SetViewport(ZUN::SViewport{0, 0, 64, 64, 0.0f, 1.0f});
            Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor{255, 255, 255, 255}, 1.0f, 0);
        }
        Backend().SetShadowDepthCompare(true);
        const std::vector<Pixel> held = draw(0.0f);
        EXPECT_EQ(0u, differing(withClipControl[0], held, 1));
        const uint64_t writtenOut = Backend().GetHeld().shadowDepthsWrittenOut;
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(colour, rgba, w, h));
        ASSERT_EQ(64u, w);
        EXPECT_EQ(writtenOut + 1, Backend().GetHeld().shadowDepthsWrittenOut);
        const auto red = [&](uint32_t x, uint32_t y) { return int(rgba[(size_t(y) * w + x) * 4]); };
        EXPECT_NEAR(77, red(8, 8), 1) << "the nearer caster, not the further over it";
        EXPECT_NEAR(77, red(24, 40), 1);
        EXPECT_NEAR(179, red(40, 40), 1) << "the middle one";
        EXPECT_EQ(255, red(56, 40)) << "the far plane";
        ASSERT_TRUE(Backend().ReadTexture(colour, rgba, w, h));
        EXPECT_EQ(writtenOut + 1, Backend().GetHeld().shadowDepthsWrittenOut) << "written out once";
    }
    Device().SetShadowmapShadingData(ZUN::ShadowmapShadingData());
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(buffer);
    ZUN::ObjectRef::Release(light);
    ZUN::ObjectRef::Release(colour);
    ZUN::ObjectRef::Release(depth);
}

// The UI's draws that come out alike one after another are one draw call: half-transparent
// triangles laid over one another blend in their order as they did drawn one by one, a
// change of blending between them starts another draw, and a read of the picture in the
// middle sees the draws before it.
TEST_F(GlBackend, TheUisAlikeDrawsOneAfterAnotherAreOneDrawCallAndBlendInTheirOrder)
{
    using namespace ZUN::RenderStates;
    constexpr float kLeft[3][3] = {{-1, 1, 0.5f}, {0.5f, 1, 0.5f}, {-1, -1, 0.5f}};
    constexpr float kRight[3][3] = {{-0.5f, 1, 0.5f}, {1, 1, 0.5f}, {1, -1, 0.5f}};
    constexpr float kMiddle[3][3] = {{-1, 1, 0.5f}, {1, 1, 0.5f}, {0, -1, 0.5f}};
    auto frame = [&](uint32_t& drawCalls, std::vector<Pixel>& midway) {
        ClearTo(0xFF000000u);
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kBlend, kBlendEnable, 1);
            states.SetRenderState(kBlend, kBlendSource, 4);
            states.SetRenderState(kBlend, kBlendDestination, 5);
            DrawTriangle(kLeft, 0x80FF0000u);
            DrawTriangle(kRight, 0x8000FF00u);
            DrawTriangle(kMiddle, 0xC00000FFu);
            midway = Read();
            DrawTriangle(kLeft, 0x40FFFFFFu);
            DrawTriangle(kRight, 0x60FF00FFu);
        }
        // Unblended: a draw of its own.
        DrawTriangle(kMiddle, 0x40FFFF00u);
        const std::vector<Pixel> p = Read();
        Device().Present();
        drawCalls = Backend().GetDrawCalls();
        return p;
    };
    uint32_t oneByOne = 0, batched = 0;
    std::vector<Pixel> midwayOneByOne, midwayBatched;
    Backend().SetUiBatching(false);
    const std::vector<Pixel> expected = frame(oneByOne, midwayOneByOne);
    Backend().SetUiBatching(true);
    const std::vector<Pixel> got = frame(batched, midwayBatched);
    // Six triangles one by one; batched, the first three, the two after the read and the
    // unblended one.
    EXPECT_EQ(6u, oneByOne);
    EXPECT_EQ(3u, batched);
    size_t differing = 0, differingMidway = 0;
    for (size_t k = 0; k < got.size(); ++k) {
        differing += std::memcmp(&got[k], &expected[k], sizeof(Pixel)) != 0 ? 1 : 0;
        differingMidway += std::memcmp(&midwayBatched[k], &midwayOneByOne[k], sizeof(Pixel)) != 0 ? 1 : 0;
    }
    EXPECT_EQ(0u, differing);
    EXPECT_EQ(0u, differingMidway);
    // Where all three blended triangles overlap, the blue laid last shows most.
    const Pixel overlap = At(midwayBatched, 128, 51);
    EXPECT_GT(overlap.b, overlap.r);
    EXPECT_GT(overlap.b, overlap.g);
    EXPECT_GT(overlap.r, 0);
    EXPECT_GT(overlap.g, 0);
}

// UI draws alike but for their placements join one draw call where each placement worked into
// the vertices gives every corner exactly (whole pixels and halves, scales by powers of two),
// with the same pixels as each drawn with its own matrix; a placement that does not (a third of
// a pixel, a turn) keeps its own draw.
TEST_F(GlBackend, TheUisDrawsPlacedApartJoinWhereThePlacementComesOutExactlyWithTheSamePixels)
{
    using namespace ZUN::RenderStates;
    constexpr float kCorner[3][3] = {{-1, 1, 0.5f}, {-0.5f, 1, 0.5f}, {-1, 0.5f, 0.5f}};
    const auto placed = [](float x, float y, float scale, float turn) {
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.m[0][0] = scale * std::cos(turn);
        m.m[0][1] = scale * std::sin(turn);
        m.m[1][0] = -scale * std::sin(turn);
        m.m[1][1] = scale * std::cos(turn);
        m.m[3][0] = x;
        m.m[3][1] = y;
        return m;
    };
    struct PlacementCase {
        const char* what;
        std::vector<ZUN::GMatrix> placements; // each a triangle's, blended over the last
        uint32_t drawCalls;                   // of the triangles, joined where they may be
    };
    const float pixel = 2.0f / float(kEdge);
    const std::vector<PlacementCase> cases = {
        {"moved by whole pixels and halves, one doubled",
         {placed(0, 0, 1, 0), placed(37 * pixel, -12 * pixel, 1, 0), placed(80.5f * pixel, -100 * pixel, 2, 0)}, 1},
        {"a third of a pixel apart", {placed(0, 0, 1, 0), placed(pixel / 3.0f, 0, 1, 0)}, 2},
        {"one turned", {placed(0.5f, -0.5f, 1, 0), placed(0.5f, -0.5f, 1, 0.3f), placed(0, -1, 1, 0)}, 3},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = [&](bool baking, uint32_t& drawCalls) {
            Backend().SetUiPlacementBaking(baking);
            Backend().SetUiMatrixPerVertex(false);
            return BlendedTriangles(kCorner, c.placements, nullptr, drawCalls);
        };
        uint32_t apart = 0, joined = 0;
        const std::vector<Pixel> expected = frame(false, apart);
        const std::vector<Pixel> got = frame(true, joined);
        Backend().SetUiPlacementBaking(true);
        Backend().SetUiMatrixPerVertex(true);
        EXPECT_EQ(c.placements.size(), apart);
        EXPECT_EQ(c.drawCalls, joined);
        size_t differing = 0, drawn = 0;
        for (size_t k = 0; k < got.size(); ++k) {
            differing += std::memcmp(&got[k], &expected[k], sizeof(Pixel)) != 0 ? 1 : 0;
            drawn += got[k].r != 0 || got[k].g != 0 || got[k].b != 0 ? 1 : 0;
        }
        EXPECT_EQ(0u, differing);
        EXPECT_GT(drawn, 1000u) << "the triangles drawn";
    }
}

// UI draws alike but for placements that do not come out exactly in their vertices (a third
// of a pixel, a turn, the HUD's pixels-to-clip scale of a 1280-wide picture, textured or not)
// join one draw call with each vertex's matrix, and show byte for byte the pixels of each drawn
// with its own matrix, blended over one another in their order.
TEST_F(GlBackend, TheUisDrawsPlacedApartJoinWithEachVertexsMatrixWithTheSamePixels)
{
    using namespace ZUN::RenderStates;
    constexpr float kCorner[3][3] = {{-1, 1, 0.5f}, {-0.4f, 1, 0.5f}, {-1, 0.3f, 0.5f}};
    const auto placed = [](float x, float y, float sx, float sy, float turn) {
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.m[0][0] = sx * std::cos(turn);
        m.m[0][1] = sx * std::sin(turn);
        m.m[1][0] = -sy * std::sin(turn);
        m.m[1][1] = sy * std::cos(turn);
        m.m[3][0] = x;
        m.m[3][1] = y;
        return m;
    };
    ZUN::CTexture2D* picture = MakeRedOnGreyTarget(10, 4, 40, 24);
    ASSERT_NE(nullptr, picture);
    Device().Present();
    struct PerVertexCase {
        const char* what;
        std::vector<ZUN::GMatrix> placements; // each a triangle's, blended over the last
        ZUN::ITexture* texture;
    };
    const float pixel = 2.0f / float(kEdge);
    // The HUD's placements: a 1280-wide picture's pixels to clip, moved by a half pixel of it.
    const float hud = 2.0f / 1280.0f;
    const std::vector<PerVertexCase> cases = {
        {"a third of a pixel apart", {placed(0, 0, 1, 1, 0), placed(pixel / 3.0f, 0, 1, 1, 0)}, nullptr},
        {"one turned", {placed(0.5f, -0.5f, 1, 1, 0), placed(0.5f, -0.5f, 1, 1, 0.3f), placed(0, -1, 1, 1, 0)}, nullptr},
        {"the HUD's scale of a 1280-wide picture",
         {placed(-1.0f / 1280.0f, 1.0f / 720.0f, 1, 1, 0), placed(300 * hud, -90 * hud, 0.8f, 1.25f, 0),
          placed(700.5f * hud, -400 * hud, 1.1f, 0.9f, 0), placed(0.1f, -0.77f, 0.55f, 0.55f, 0)},
         nullptr},
        {"textured, placed apart", {placed(0, 0, 1, 1, 0), placed(0.3f, -0.41f, 1.3f, 0.7f, 0), placed(1.1f, -0.2f, 0.6f, 1, 0.2f)},
         picture},
    };
    for (const PerVertexCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = [&](bool perVertex, uint32_t& drawCalls) {
            // Apart: each drawn with its own matrix.
            Backend().SetUiMatrixPerVertex(perVertex);
            Backend().SetUiPlacementBaking(perVertex);
            return BlendedTriangles(kCorner, c.placements, c.texture, drawCalls);
        };
        uint32_t apart = 0, joined = 0;
        const std::vector<Pixel> expected = frame(false, apart);
        const std::vector<Pixel> got = frame(true, joined);
        EXPECT_EQ(c.placements.size(), apart);
        EXPECT_EQ(1u, joined);
        size_t differing = 0, drawn = 0, red = 0;
        for (size_t k = 0; k < got.size(); ++k) {
            differing += std::memcmp(&got[k], &expected[k], sizeof(Pixel)) != 0 ? 1 : 0;
            drawn += got[k].r != 0 || got[k].g != 0 || got[k].b != 0 ? 1 : 0;
            red += got[k].r > 2 * int(got[k].b) + 20 ? 1 : 0;
        }
        EXPECT_EQ(0u, differing);
        EXPECT_GT(drawn, 1000u) << "the triangles drawn";
        // The textured triangles show the picture's red rectangle over its blue-grey.
        if (c.texture) EXPECT_GT(red, 50u);
    }
    Backend().SetUiMatrixPerVertex(true);
    Backend().SetUiPlacementBaking(true);
    ZUN::ObjectRef::Release(picture);
}

// The UI's triangle strips (the HUD's pictures, four corners each) join a batch as the lists
// of their triangles: textured and blended, placed apart, a longer strip among them and a
// triangle list after them, all one draw call with byte for byte the pixels of each strip
// drawn as a strip.
TEST_F(GlBackend, TheUisStripsJoinAsTheirTrianglesWithTheSamePixels)
{
    using namespace ZUN::RenderStates;
    ZUN::CTexture2D* picture = MakeRedOnGreyTarget(10, 4, 40, 24);
    ASSERT_NE(nullptr, picture);
    Device().Present();
    // A quad as the HUD draws one (top left, top right, bottom left, bottom right), a longer
    // ribbon bending down, and a triangle.
    constexpr float kQuad[4][3] = {{-0.9f, 0.9f, 0.5f}, {-0.1f, 0.85f, 0.5f}, {-0.95f, 0.2f, 0.5f}, {-0.15f, 0.1f, 0.5f}};
    constexpr float kRibbon[6][3] = {{-0.8f, -0.1f, 0.5f}, {-0.6f, -0.2f, 0.5f}, {-0.3f, 0.0f, 0.5f},
                                     {-0.1f, -0.4f, 0.5f}, {0.3f, -0.2f, 0.5f}, {0.2f, -0.9f, 0.5f}};
    constexpr float kTriangle[3][3] = {{0.1f, 0.9f, 0.5f}, {0.9f, 0.7f, 0.5f}, {0.3f, -0.3f, 0.5f}};
    ZUN::GMatrix apart = ZUN::GMatrix::IDENTITY;
    apart.m[0][0] = 0.93f;
    apart.m[3][0] = 0.77f;
    apart.m[3][1] = -0.31f;
    auto frame = [&](bool joining, uint32_t& drawCalls) {
        Backend().SetUiStripsJoining(joining);
        ClearTo(0xFF000000u);
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kBlend, kBlendEnable, 1);
            states.SetRenderState(kBlend, kBlendSource, 4);
            states.SetRenderState(kBlend, kBlendDestination, 5);
            // The faces turned away culled: a triangle joined with its corners turned over
            // would be missing.
            states.SetRenderState(kMisc, kCullMode, 3);
            DrawUiVertices(kQuad, 4, ZUN::CMesh::kTriangleStrip, 0xC0FFFFFFu, ZUN::GMatrix::IDENTITY, picture);
            DrawUiVertices(kQuad, 4, ZUN::CMesh::kTriangleStrip, 0x8080FF80u, apart, picture);
            DrawUiVertices(kRibbon, 6, ZUN::CMesh::kTriangleStrip, 0xA0FFFFFFu, ZUN::GMatrix::IDENTITY, picture);
            DrawUiVertices(kTriangle, 3, ZUN::CMesh::kTriangleList, 0x90FFC040u, ZUN::GMatrix::IDENTITY, picture);
        }
        const std::vector<Pixel> p = Read();
        Device().Present();
        drawCalls = Backend().GetDrawCalls();
        return p;
    };
    uint32_t asStrips = 0, joined = 0;
    const std::vector<Pixel> expected = frame(false, asStrips);
    const std::vector<Pixel> got = frame(true, joined);
    Backend().SetUiStripsJoining(true);
    EXPECT_EQ(4u, asStrips) << "each strip its own draw, the triangle joining none";
    EXPECT_EQ(1u, joined);
    size_t differing = 0, red = 0;
    for (size_t k = 0; k < got.size(); ++k) {
        differing += std::memcmp(&got[k], &expected[k], sizeof(Pixel)) != 0 ? 1 : 0;
        red += got[k].r > 2 * int(got[k].b) + 20 ? 1 : 0;
    }
    EXPECT_EQ(0u, differing);
    EXPECT_GT(red, 200u) << "the picture's red rectangle shows";
    ZUN::ObjectRef::Release(picture);
}

// The ambient occlusion from the scene's depth: a floor 1 m under the eye and a wall 6 m ahead
// of it across the middle of the view, drawn with their depth; the depth inverter writes 1 -
// the depth into the occlusion's picture, and the occlusion darkens the crease where the wall
// stands on the floor while the open floor near the eye and the sky stay as they were, with
// each of its steps (random normals, high quality, blurring); shown alone its term replaces
// the picture. Without any darkening allowed it darkens nothing.
namespace {

// A point of the view through the projection, as the clip position of a draw with w 1.
void OcclusionTestCorner(const ZUN::GMatrix& projection, float x, float y, float z, float (&out)[3])
{
    float p[4] = {};
    const float v[4] = {x, y, z, 1.0f};
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) p[c] += v[r] * projection.m[r][c];
    out[0] = p[0] / p[3];
    out[1] = p[1] / p[3];
    out[2] = p[2] / p[3];
}

} // namespace

TEST_F(GlBackend, TheOcclusionDarkensTheCreaseWhereTheWallMeetsTheFloorAndLeavesTheOpenFloorAndTheSky)
{
    using namespace ZUN::RenderStates;
    constexpr uint32_t kSize = 128;
    auto* scene = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, scene->Create(kSize, kSize, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    auto* depth = static_cast<ZUN::CDepthBuffer*>(ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer));
    ASSERT_EQ(1, depth->Create(kSize, kSize, ZUN::kUsageSceneDepth, ZUN::kFormatDepthStencil, 0, nullptr));
    auto* inverted = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, inverted->Create(kSize, kSize, 1, ZUN::kFormatInvertedDepth, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    // Random normals, 4 x 4 (rgb 0 .. 255 for -1 .. 1).
    auto* normals = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, normals->Create(4, 4, 1, ZUN::kFormatColor, 0, 0, 0, 0, 0));
    {
        std::vector<uint8_t> texels(4 * 4 * 4);
        uint32_t seed = 12345u;
        for (size_t i = 0; i < texels.size(); ++i) {
            seed = seed * 1664525u + 1013904223u;
            texels[i] = i % 4 == 3 ? 255 : uint8_t(seed >> 24);
        }
        uint32_t pitch = 0;
        auto* level = static_cast<uint8_t*>(normals->LockLevel(0, &pitch));
        ASSERT_NE(nullptr, level);
        for (uint32_t y = 0; y < 4; ++y) std::memcpy(level + size_t(y) * pitch, &texels[size_t(y) * 16], 16);
        normals->UnlockLevel(0);
    }
    ZUN::GMatrix projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 0.5f, 100.0f);
    ZUN::SAmbientOcclusion base;
    base.projection = projection;
    ASSERT_TRUE(D3DXMatrixInverse(&base.toView, nullptr, &projection));
    base.sphere = ZUN::GVector3{0.4f, 0.4f, 0.4f};
    base.farScale = 1.0f;
    base.maxAperture = 0.6f;
    base.bias = 0.01f;
    base.distanceFade = 0.0f;
    base.iterationScale = 0.6f;
    // Where the crease shows: the wall's foot 6 m ahead, 1 m down, a little above and below it.
    float foot[3];
    OcclusionTestCorner(projection, 0.0f, -1.0f, 6.0f, foot);
    const uint32_t creaseX = kSize / 2, footY = uint32_t((0.5f - 0.5f * foot[1]) * kSize);
    float nearFloor[3];
    OcclusionTestCorner(projection, 0.0f, -1.0f, 1.2f, nearFloor);
    const uint32_t nearY = std::min(kSize - 2, uint32_t((0.5f - 0.5f * nearFloor[1]) * kSize));
    struct Case {
        const char* name;
        bool random, highQuality, blurring, showAlone;
        float maxAperture;
    };
    const Case cases[] = {
        {"plain", false, false, false, false, 0.6f},
        {"random normals", true, false, false, false, 0.6f},
        {"high quality", false, true, false, false, 0.6f},
        {"blurred", false, false, true, false, 0.6f},
        {"shown alone", false, false, false, true, 0.6f},
        {"no darkening allowed", false, false, false, false, 0.0f},
    };
    // The floor and the wall drawn into the scene's picture and depth.
    const auto drawScene = [&](const Case& c) {
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(scene, depth);
            // Red under the occlusion shown alone (which replaces it), white under the others.
            Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(c.showAlone ? 0xFFFF0000u : 0xFFFFFFFFu),
                                       1.0f, 0);
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kPixelTest, kDepthTest, 1);
            states.SetRenderState(kPixelTest, kDepthFunction, 1); // less
            states.SetRenderState(kPixelTest, kDepthWrite, 1);
            states.SetRenderState(kMisc, kCullMode, 0);
            const uint32_t colour = c.showAlone ? 0xFFFF0000u : 0xFFFFFFFFu;
            // The floor, from 0.6 m to 60 m ahead, 40 m wide; the wall 4 m wide and 4 m high.
            float a[3], b[3], d[3], e[3];
            OcclusionTestCorner(projection, -20.0f, -1.0f, 60.0f, a);
            OcclusionTestCorner(projection, 20.0f, -1.0f, 60.0f, b);
            OcclusionTestCorner(projection, -0.6f, -1.0f, 0.6f, d);
            OcclusionTestCorner(projection, 0.6f, -1.0f, 0.6f, e);
            DrawTriangle({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {d[0], d[1], d[2]}}, colour);
            DrawTriangle({{b[0], b[1], b[2]}, {e[0], e[1], e[2]}, {d[0], d[1], d[2]}}, colour);
            OcclusionTestCorner(projection, -2.0f, 3.0f, 6.0f, a);
            OcclusionTestCorner(projection, 2.0f, 3.0f, 6.0f, b);
            OcclusionTestCorner(projection, -2.0f, -1.0f, 6.0f, d);
            OcclusionTestCorner(projection, 2.0f, -1.0f, 6.0f, e);
            DrawTriangle({{a[0], a[1], a[2]}, {b[0], b[1], b[2]}, {d[0], d[1], d[2]}}, colour);
            DrawTriangle({{b[0], b[1], b[2]}, {e[0], e[1], e[2]}, {d[0], d[1], d[2]}}, colour);
        }
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(inverted, nullptr);
            EXPECT_EQ(1, Device().RecordDepthInversion(depth));
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drawScene(c);
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(inverted, rgba, w, h));
        ASSERT_EQ(kSize, w);
        // The sky at the far plane, 0; the wall 1 - its depth at 6 m.
        const float wallDepth = foot[2];
        EXPECT_EQ(0, rgba[(size_t(8) * w + 4) * 4]) << "the sky";
        EXPECT_NEAR(rgba[(size_t(footY - 10) * w + creaseX) * 4], 255.0f * (1.0f - wallDepth), 2.0f) << "the wall";
        ZUN::SAmbientOcclusion o = base;
        o.randomNormals = c.random ? normals : nullptr;
        o.highQuality = c.highQuality;
        o.blurring = c.blurring;
        o.showAlone = c.showAlone;
        o.maxAperture = c.maxAperture;
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(scene, nullptr);
            EXPECT_EQ(1, Device().RecordAmbientOcclusion(inverted, o));
        }
        ASSERT_TRUE(Backend().ReadTexture(scene, rgba, w, h));
        const auto texel = [&](uint32_t x, uint32_t y) {
            const uint8_t* t = &rgba[(size_t(y) * w + x) * 4];
            return Pixel{t[0], t[1], t[2], t[3]};
        };
        // The darkest of the few rows round the wall's foot.
        int crease = 255;
        for (uint32_t y = footY - 3; y <= footY + 3; ++y) crease = std::min(crease, int(texel(creaseX, y).g));
        const Pixel sky = texel(4, 8), open = texel(creaseX, nearY), wallTop = texel(creaseX, footY - 25);
        std::printf("%s: crease %d, open floor %d, wall's top %d, sky %d\n", c.name, crease, open.g, wallTop.g, sky.g);
        if (c.maxAperture > 0.0f) {
            // Darker than the open floor by 20 levels at least (the term at a quarter of this small
            // target's size spreads the crease, most of all blurred).
            EXPECT_LE(crease, 235) << "the crease darkened";
            EXPECT_GE(crease, 255 * (1.0f - c.maxAperture) - 3) << "no darker than the aperture allows";
        } else {
            EXPECT_EQ(255, crease);
        }
        EXPECT_GE(open.g, 250) << "the open floor";
        EXPECT_GE(wallTop.g, 250) << "the wall away from the floor";
        ExpectColour(sky, 255, 255, 255, 0);
        if (c.showAlone) {
            // The term alone in grey: no red left anywhere.
            ExpectColour(open, open.g, open.g, open.g, 0);
            EXPECT_EQ(texel(creaseX, footY).r, texel(creaseX, footY).b);
        }
        // The same frame with nothing reading the inverter's picture between: the occlusion
        // reads the scene's depth itself, the inverter's pass is left out, and every pixel
        // comes out as through the picture, within a level.
        const std::vector<uint8_t> throughPicture = rgba;
        const uint64_t leftOut = Backend().GetHeld().inversionsLeftOut;
        drawScene(c);
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(scene, nullptr);
            EXPECT_EQ(1, Device().RecordAmbientOcclusion(inverted, o));
        }
        ASSERT_TRUE(Backend().ReadTexture(scene, rgba, w, h));
        EXPECT_EQ(leftOut + 1, Backend().GetHeld().inversionsLeftOut) << "the inverter's pass left out";
        int differs = 0;
        for (size_t i = 0; i < rgba.size(); ++i) differs = std::max(differs, std::abs(int(rgba[i]) - int(throughPicture[i])));
        EXPECT_LE(differs, 1) << "the occlusion from the depth itself as from the inverter's picture";
    }
    // No inverted depth: nothing recorded.
    EXPECT_EQ(0, Device().RecordAmbientOcclusion(nullptr, base));
    ZUN::ObjectRef::Release(normals);
    ZUN::ObjectRef::Release(inverted);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
}

// The occlusion's composite leaves out the tiles of 128 x 128 pixels its term darkens
// nowhere: a floor between two side walls, whose feet run across the tiles' borders, comes
// out byte for byte as with the term laid over every pixel, plain and blurred; some tiles are
// darkened and some not.
TEST_F(GlBackend, TheOcclusionLeavesOutTheTilesItDarkensNowhereAndKeepsEveryPixel)
{
    constexpr uint32_t kWide = 512, kHigh = 256, kTile = 128;
    auto* scene = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, scene->Create(kWide, kHigh, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    auto* depth = static_cast<ZUN::CDepthBuffer*>(ZUN::CTextureManager::Create(ZUN::kClassDepthBuffer));
    ASSERT_EQ(1, depth->Create(kWide, kHigh, ZUN::kUsageSceneDepth, ZUN::kFormatDepthStencil, 0, nullptr));
    auto* inverted = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, inverted->Create(kWide, kHigh, 1, ZUN::kFormatInvertedDepth, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    ZUN::GMatrix projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 2.0f, 0.5f, 100.0f);
    ZUN::SAmbientOcclusion o;
    o.projection = projection;
    ASSERT_TRUE(D3DXMatrixInverse(&o.toView, nullptr, &projection));
    o.sphere = ZUN::GVector3{0.4f, 0.4f, 0.4f};
    o.farScale = 1.0f;
    o.maxAperture = 0.6f;
    o.bias = 0.01f;
    o.distanceFade = 0.0f;
    const auto quadAt = [&](const float (&c)[4][3]) {
        float p[4][3];
        for (int i = 0; i < 4; ++i) OcclusionTestCorner(projection, c[i][0], c[i][1], c[i][2], p[i]);
        DrawTriangle({{p[0][0], p[0][1], p[0][2]}, {p[1][0], p[1][1], p[1][2]}, {p[2][0], p[2][1], p[2][2]}}, 0xFFFFFFFFu);
        DrawTriangle({{p[1][0], p[1][1], p[1][2]}, {p[3][0], p[3][1], p[3][2]}, {p[2][0], p[2][1], p[2][2]}}, 0xFFFFFFFFu);
    };
    // stepAt 0: the floor and walls; else a screen-facing plane 5.3 m ahead with a nearer one
    // 5 m ahead left of that column (its edge darkening the far plane beside it).
    const auto frame = [&](bool blurred, bool tiles, uint32_t stepAt) {
        Backend().SetOcclusionTiles(tiles);
        if (stepAt) {
            float nearPoint[3], farPoint[3];
            OcclusionTestCorner(projection, 0.0f, 0.0f, 5.0f, nearPoint);
            OcclusionTestCorner(projection, 0.0f, 0.0f, 5.3f, farPoint);
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(scene, depth);
            Device().SetViewport(ZUN::SViewport());
            Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(0xFFFFFFFFu), farPoint[2], 0);
            ZUN::SViewport left;
            left.Width = stepAt;
            left.Height = kHigh;
            Device().SetViewport(left);
            Device().ClearRenderTarget(ZUN::kClearDepth, ZUN::GColor::FromARGB(0xFFFFFFFFu), nearPoint[2], 0);
            Device().SetViewport(ZUN::SViewport());
        } else {
            using namespace ZUN::RenderStates;
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(scene, depth);
            Device().ClearRenderTarget(ZUN::kClearAll, ZUN::GColor::FromARGB(0xFFFFFFFFu), 1.0f, 0);
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kPixelTest, kDepthTest, 1);
            states.SetRenderState(kPixelTest, kDepthFunction, 1);
            states.SetRenderState(kPixelTest, kDepthWrite, 1);
            states.SetRenderState(kMisc, kCullMode, 0);
            // The floor 1 m down, the walls 1.5 m either side, 3 m high, from 1 m to 60 m ahead.
            quadAt({{-30.0f, -1.0f, 60.0f}, {30.0f, -1.0f, 60.0f}, {-30.0f, -1.0f, 0.6f}, {30.0f, -1.0f, 0.6f}});
            quadAt({{-1.5f, 2.0f, 60.0f}, {-1.5f, 2.0f, 1.0f}, {-1.5f, -1.0f, 60.0f}, {-1.5f, -1.0f, 1.0f}});
            quadAt({{1.5f, 2.0f, 1.0f}, {1.5f, 2.0f, 60.0f}, {1.5f, -1.0f, 1.0f}, {1.5f, -1.0f, 60.0f}});
        }
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(inverted, nullptr);
            EXPECT_EQ(1, Device().RecordDepthInversion(depth));
        }
        ZUN::SAmbientOcclusion occlusion = o;
        occlusion.blurring = blurred;
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(scene, nullptr);
            EXPECT_EQ(1, Device().RecordAmbientOcclusion(inverted, occlusion));
        }
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        EXPECT_TRUE(Backend().ReadTexture(scene, rgba, w, h));
        EXPECT_EQ(kWide, w);
        return rgba;
    };
    for (const bool blurred : {false, true}) {
        SCOPED_TRACE(blurred ? "blurred" : "plain");
        const std::vector<uint8_t> everyPixel = frame(blurred, false, 0);
        const std::vector<uint8_t> tiled = frame(blurred, true, 0);
        ASSERT_EQ(everyPixel.size(), tiled.size());
        size_t differs = 0;
        for (size_t i = 0; i < tiled.size(); ++i) differs += tiled[i] != everyPixel[i] ? 1 : 0;
        EXPECT_EQ(0u, differs) << "bytes unlike the composite over every pixel";
        uint32_t darkened = 0, untouched = 0;
        for (uint32_t ty = 0; ty < kHigh / kTile; ++ty)
            for (uint32_t tx = 0; tx < kWide / kTile; ++tx) {
                int least = 255;
                for (uint32_t y = ty * kTile; y < (ty + 1) * kTile; ++y)
                    for (uint32_t x = tx * kTile; x < (tx + 1) * kTile; ++x)
                        least = std::min(least, int(everyPixel[(size_t(y) * kWide + x) * 4 + 1]));
                if (least < 250) ++darkened;
                else if (least == 255) ++untouched;
            }
        std::printf("%s: %u tiles darkened, %u untouched\n", blurred ? "blurred" : "plain", darkened, untouched);
        EXPECT_GE(darkened, 2u);
        EXPECT_GE(untouched, 1u);
        // The nearer plane's edge moved a pixel at a time across the first tiles' border: the
        // darkening beside it ends on either side of the border, and still every byte holds.
        size_t stepsDiffering = 0, stepsDarkened = 0;
        for (uint32_t stepAt = 100; stepAt <= 140; ++stepAt) {
            const std::vector<uint8_t> every = frame(blurred, false, stepAt);
            const std::vector<uint8_t> skipped = frame(blurred, true, stepAt);
            stepsDiffering += every != skipped ? 1 : 0;
            stepsDarkened += every[(size_t(kHigh / 2) * kWide + stepAt + 2) * 4 + 1] < 250 ? 1 : 0;
        }
        EXPECT_EQ(0u, stepsDiffering) << "frames unlike the composite over every pixel";
        EXPECT_EQ(41u, stepsDarkened) << "the far plane darkened beside the nearer one's edge";
    }
    Backend().SetOcclusionTiles(true);
    ZUN::ObjectRef::Release(inverted);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
}

// The inverter's picture left undrawn for an occlusion that read the depth itself is drawn
// for the next reader that is not an occlusion: read back, it holds 1 - the depth (0 at the
// far plane); a sprite of it in the middle of its own pass draws the picture into the display
// (the sprite's target kept); from then on the inverter's pass is drawn every time.
TEST_F(GlBackend, AnInvertersPictureLeftOutForTheOcclusionIsDrawnForAnyOtherReader)
{
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(0.25f, scene, depth));
    auto* inverted = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, inverted->Create(64, 32, 1, ZUN::kFormatInvertedDepth, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    ZUN::SAmbientOcclusion o;
    D3DXMatrixPerspectiveFovLH(&o.projection, 1.0f, 2.0f, 0.5f, 100.0f);
    ASSERT_TRUE(D3DXMatrixInverse(&o.toView, nullptr, &o.projection));
    const auto invertAndOcclude = [&] {
        {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(inverted, nullptr);
            EXPECT_EQ(1, Device().RecordDepthInversion(depth));
        }
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(scene, nullptr);
        EXPECT_EQ(1, Device().RecordAmbientOcclusion(inverted, o));
    };
    struct Reader {
        const char* name;
        bool sprite; // else read back
    };
    for (const Reader reader : {Reader{"read back", false}, Reader{"a sprite of it", true}}) {
        SCOPED_TRACE(reader.name);
        const uint64_t leftOut = Backend().GetHeld().inversionsLeftOut;
        invertAndOcclude();
        ASSERT_EQ(leftOut + 1, Backend().GetHeld().inversionsLeftOut) << "the occlusion stood in for the inverter";
        uint8_t top = 0, bottom = 0;
        if (reader.sprite) {
            ClearTo(0xFF0000FFu);
            Device().Begin2d(2, 2, 2, 0, 0);
            Device().DrawSprite2d(inverted, 0, 0, 64, 32, ZUN::GColor::FromARGB(0xFFFFFFFFu));
            Device().End2d();
            const std::vector<Pixel> p = Read();
            top = At(p, 20, 4).r;
            bottom = At(p, 20, 28).r;
            EXPECT_EQ(0, At(p, 20, 4).b) << "the sprite over the display's blue";
            ExpectColour(At(p, 100, 100), 0, 0, 255, 0);
        } else {
            std::vector<uint8_t> rgba;
            uint32_t w = 0, h = 0;
            ASSERT_TRUE(Backend().ReadTexture(inverted, rgba, w, h));
            ASSERT_EQ(64u, w);
            top = rgba[(size_t(4) * w + 20) * 4];
            bottom = rgba[(size_t(28) * w + 20) * 4];
        }
        EXPECT_NEAR(top, 255.0f * 0.75f, 1.0f) << "1 - the near depth";
        EXPECT_EQ(0, bottom) << "the far plane";
        // Read by something else once, the picture is drawn at every inversion since.
        const uint64_t since = Backend().GetHeld().inversionsLeftOut;
        invertAndOcclude();
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadTexture(scene, rgba, w, h));
        EXPECT_EQ(since, Backend().GetHeld().inversionsLeftOut);
        // A new picture starts unread.
        ZUN::ObjectRef::Release(inverted);
        inverted = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        ASSERT_EQ(1, inverted->Create(64, 32, 1, ZUN::kFormatInvertedDepth, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    }
    // Owed from a depth that is gone before anything read the picture: forgotten, the picture
    // read as the GPU holds it (the driver reports no error: no texture bound that is gone).
    const uint64_t leftOut = Backend().GetHeld().inversionsLeftOut;
    invertAndOcclude();
    ASSERT_EQ(leftOut + 1, Backend().GetHeld().inversionsLeftOut);
    ZUN::ObjectRef::Release(depth);
    depth = nullptr;
    Device().Present();
    std::vector<uint8_t> rgba;
    uint32_t w = 0, h = 0;
    EXPECT_TRUE(Backend().ReadTexture(inverted, rgba, w, h));
    ZUN::ObjectRef::Release(inverted);
    ZUN::ObjectRef::Release(scene);
}

// A pass that reads the scene's depth as a texture draws into a framebuffer that does not
// hold that depth, even while the device has it bound with the target: the motion blur, the
// haze alone and joined to a graded copy, the inverter and the occlusion standing in for it,
// into a picture with the scene's depth and into the display with its own.
TEST_F(GlBackend, APassReadingTheScenesDepthDrawsIntoAFramebufferThatDoesNotHoldIt)
{
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(0.2f, scene, depth));
    ZUN::CTexture2D* source = MakeRedOnGreyTarget(0, 0, 64, 32);
    ASSERT_NE(nullptr, source);
    auto* inverted = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, inverted->Create(64, 32, 1, ZUN::kFormatInvertedDepth, 0, 0, ZUN::kUsageRenderTarget, 0, 0));
    ZUN::GMatrix projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 2.0f, 1.0f, 100.0f);
    ZUN::SMotionBlur blur;
    blur.toPrevious = ZUN::SMotionBlur::Reprojection(projection, projection);
    blur.multiplier = 1.0f;
    blur.maxStep = 1.0f;
    blur.samples = 8;
    ZUN::SHaze haze;
    ASSERT_TRUE(D3DXMatrixInverse(&haze.toWorld, nullptr, &projection));
    haze.farColour = ZUN::GColor::FromARGB(0xFF808080u);
    haze.farStrength = 0.75f;
    haze.farDistance = 50.0f;
    ZUN::SColourGrade grade;
    grade.whiteBalance[0] = 0.5f;
    ZUN::SAmbientOcclusion occlusion;
    occlusion.projection = projection;
    ASSERT_TRUE(D3DXMatrixInverse(&occlusion.toView, nullptr, &projection));
    ZUN::ITexture* own = Device().GetDepthStencilBuffer(0);
    ASSERT_NE(nullptr, own);
    struct Case {
        const char* name;
        bool intoDisplay; // with the display's own depth, else the scene's picture and depth
        std::function<void(ZUN::ITexture* depth)> record;
    };
    const Case cases[] = {
        {"motion blur", false, [&](ZUN::ITexture* d) { EXPECT_EQ(1, Device().RecordMotionBlur(source, d, blur)); }},
        {"motion blur into the display", true, [&](ZUN::ITexture* d) { EXPECT_EQ(1, Device().RecordMotionBlur(source, d, blur)); }},
        {"haze", false, [&](ZUN::ITexture* d) { EXPECT_EQ(1, Device().RecordHaze(d, haze)); }},
        {"haze into the display", true, [&](ZUN::ITexture* d) { EXPECT_EQ(1, Device().RecordHaze(d, haze)); }},
        {"graded copy with its haze", false,
         [&](ZUN::ITexture* d) {
             EXPECT_EQ(1, Device().RecordBlit(source, &grade));
             EXPECT_EQ(1, Device().RecordHaze(d, haze));
         }},
        {"graded copy with its haze into the display", true,
         [&](ZUN::ITexture* d) {
             EXPECT_EQ(1, Device().RecordBlit(source, &grade));
             EXPECT_EQ(1, Device().RecordHaze(d, haze));
         }},
        {"the inverter, read back", false,
         [&](ZUN::ITexture* d) {
             ZUN::CRenderDeviceTargetContext targets(&Device());
             targets.SetRenderTarget(inverted, d);
             EXPECT_EQ(1, Device().RecordDepthInversion(d));
             std::vector<uint8_t> rgba;
             uint32_t w = 0, h = 0;
             EXPECT_TRUE(Backend().ReadTexture(inverted, rgba, w, h));
         }},
        {"the occlusion standing in for the inverter", false,
         [&](ZUN::ITexture* d) {
             const uint64_t leftOut = Backend().GetHeld().inversionsLeftOut;
             {
                 ZUN::CRenderDeviceTargetContext targets(&Device());
                 targets.SetRenderTarget(inverted, d);
                 EXPECT_EQ(1, Device().RecordDepthInversion(d));
             }
             EXPECT_EQ(1, Device().RecordAmbientOcclusion(inverted, occlusion));
             EXPECT_EQ(leftOut + 1, Backend().GetHeld().inversionsLeftOut);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZUN::SGlHeld before = Backend().GetHeld();
        if (c.intoDisplay) {
            ClearTo(0xFF000000u);
            c.record(own);
        } else {
            ZUN::CRenderDeviceTargetContext targets(&Device());
            targets.SetRenderTarget(scene, depth);
            c.record(depth);
        }
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(Backend().ReadDisplay(rgba, w, h));
        EXPECT_GT(Backend().GetHeld().depthReads, before.depthReads) << "the pass read the depth";
        EXPECT_EQ(before.depthReadWhileAttached, Backend().GetHeld().depthReadWhileAttached)
            << "the depth read is no attachment of the target";
    }
    ZUN::ObjectRef::Release(inverted);
    ZUN::ObjectRef::Release(source);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
}

// The rain's streaks: a few per cent of the pixels paler, in thin runs down the picture, every
// other pixel exactly as it was; the same frame's time gives the same picture, a later time
// moves the streaks down; rain of no strength changes nothing.
TEST_F(GlBackend, TheRainLaysThinPaleStreaksAndLeavesEveryOtherPixelAsItWas)
{
    const auto rainAt = [&](float time, float strength) {
        ClearTo(0xFF404040u);
        ZUN::SRain rain;
        rain.time = time;
        rain.intensity = strength;
        for (int i = 0; i < 4; ++i) {
            rain.layers[i].direction = ZUN::GVector3{0.1f * float(i), -1.0f, 0.0f};
            rain.layers[i].speed = 5.0f + float(i);
            rain.layers[i].intensity = 0.6f;
        }
        EXPECT_EQ(1, Device().RecordRain(rain));
        return Read();
    };
    const std::vector<Pixel> first = rainAt(3.0f, 1.0f);
    uint32_t paler = 0, other = 0, runs = 0;
    for (uint32_t y = 0; y < kEdge; ++y)
        for (uint32_t x = 0; x < kEdge; ++x) {
            const Pixel p = At(first, x, y);
            if (p.r == 0x40 && p.g == 0x40 && p.b == 0x40) continue;
            if (p.r >= 0x40 && p.g >= p.r && p.b >= p.g) ++paler;
            else ++other;
            // A streak runs on down the picture (a pixel on its own row's end excepted).
            if (y + 1 < kEdge) {
                bool below = false;
                for (int dx = -1; dx <= 1; ++dx) {
                    const Pixel q = At(first, uint32_t(std::clamp(int(x) + dx, 0, int(kEdge) - 1)), y + 1);
                    below = below || q.r != 0x40 || q.b != 0x40;
                }
                runs += below ? 1 : 0;
            }
        }
    const double share = 100.0 * paler / (kEdge * kEdge);
    // As much rain at the top of the picture as at its foot: streaks fall in from above.
    const auto rowsShare = [&](uint32_t from, uint32_t to) {
        uint32_t n = 0;
        for (uint32_t y = from; y < to; ++y)
            for (uint32_t x = 0; x < kEdge; ++x) n += At(first, x, y).r != 0x40 ? 1 : 0;
        return double(n) / double((to - from) * kEdge);
    };
    const double top = rowsShare(0, kEdge / 5), foot = rowsShare(kEdge - kEdge / 5, kEdge);
    EXPECT_GE(top, 0.5 * foot) << "streaks at the top";
    EXPECT_GE(foot, 0.5 * top) << "streaks at the foot";
    std::printf("rain: %.2f %% of the pixels in streaks, %u otherwise changed, %u running on\n", share, other, runs);
    EXPECT_GE(share, 1.0);
    EXPECT_LE(share, 15.0);
    EXPECT_EQ(0u, other) << "streaks are pale and bluish, nothing else changes";
    EXPECT_GE(runs, paler * 8 / 10) << "streaks run down the picture";
    const std::vector<Pixel> again = rainAt(3.0f, 1.0f);
    EXPECT_EQ(0, std::memcmp(first.data(), again.data(), first.size() * sizeof(Pixel))) << "the same time, the same rain";
    const std::vector<Pixel> later = rainAt(3.02f, 1.0f);
    EXPECT_NE(0, std::memcmp(first.data(), later.data(), first.size() * sizeof(Pixel))) << "the rain falls";
    const std::vector<Pixel> dry = rainAt(3.0f, 0.0f);
    for (uint32_t i = 0; i < kEdge * kEdge; ++i) ASSERT_EQ(0x40, dry[i].r) << i;
}

// Each streak lies where its column and the time put it, as worked out here pixel by pixel from
// the pixel's middle: a column of a layer carries streaks where its pick is at most the share, a
// streak is the quarter of each period down it from where (y + time x speed) / period + pick x 5
// is whole, and its cover falls off from a fifth of the column's width in the middle to nothing
// at three tenths either side; each layer blended over the last. Slanted either way, at any time,
// only a pixel on a streak's very end (its middle a hair from the end) may be laid otherwise.
TEST_F(GlBackend, TheRainsStreaksLieWhereTheirColumnsAndTheTimePutThem)
{
    struct Case {
        float time, slant, strength;
    };
    for (const Case c : {Case{3.0f, 0.1f, 1.0f}, Case{41.7f, -0.35f, 0.8f}, Case{517.25f, 0.6f, 1.0f}}) {
        ClearTo(0xFF404040u);
        ZUN::SRain rain;
        rain.time = c.time;
        rain.intensity = c.strength;
        for (int i = 0; i < 4; ++i) {
            rain.layers[i].direction = ZUN::GVector3{c.slant * float(i + 1) / 4.0f, -1.0f, 0.0f};
            rain.layers[i].speed = 5.0f + float(i);
            rain.layers[i].intensity = 0.6f + 0.1f * float(i);
        }
        EXPECT_EQ(1, Device().RecordRain(rain));
        const std::vector<Pixel> drawn = Read();
        uint32_t streaked = 0, astray = 0;
        int widest = 0;
        for (uint32_t y = 0; y < kEdge; ++y)
            for (uint32_t x = 0; x < kEdge; ++x) {
                double laid[3] = {64.0, 64.0, 64.0};
                const double colour[3] = {0.86, 0.89, 0.93};
                for (int i = 0; i < 4; ++i) {
                    const float slant = rain.layers[i].direction.x, speed = 0.1f * rain.layers[i].speed;
                    const float cover = std::fmin(1.0f, rain.layers[i].intensity * c.strength);
                    const float width = ZUN::RainColumnWidth(i), period = ZUN::RainPeriod(i);
                    const double down = (y + 0.5) / kEdge, across = (x + 0.5) / kEdge - slant * down;
                    const int32_t column = int32_t(std::floor(across / width));
                    const float pick = ZUN::RainColumnPick(column, i);
                    if (pick > ZUN::kRainColumnShare) continue;
                    const double along = (down + double(c.time) * speed) / period + double(pick) * 5.0;
                    if (along - std::floor(along) > 0.25) continue;
                    const double side = std::fabs(across / width - std::floor(across / width) - 0.5) * 2.0;
                    const double t = std::clamp((side - 0.1) / 0.2, 0.0, 1.0);
                    const double alpha = cover * (1.0 - t * t * (3.0 - 2.0 * t));
                    for (int k = 0; k < 3; ++k)
                        laid[k] = std::round(255.0 * colour[k] * alpha + laid[k] * (1.0 - alpha));
                }
                const Pixel p = At(drawn, x, y);
                streaked += laid[0] != 64.0 ? 1 : 0;
                const int off = std::max({std::abs(int(p.r) - int(laid[0])), std::abs(int(p.g) - int(laid[1])),
                                          std::abs(int(p.b) - int(laid[2]))});
                if (off > 2) ++astray;
                else widest = std::max(widest, off);
            }
        std::printf("rain at %.2f s: %u pixels streaked, %u astray, the rest within %d\n", c.time, streaked, astray, widest);
        EXPECT_GE(streaked, kEdge * kEdge / 100) << c.time;
        EXPECT_LE(astray, streaked / 1000) << c.time;
    }
}

// Particles seen through no view and no projection (their sizes in clip units): each a soft
// round puff of its colour, full at its middle, falling off from a quarter of its reach to
// nothing at its rim, stretched by its width and height and turned by its turn, blended over the
// target in the order given, as worked out here pixel by pixel; the target outside every puff
// as it was.
TEST_F(GlBackend, ParticlesAreSoftRoundPuffsStretchedTurnedAndBlendedInTheirOrder)
{
    ClearTo(0xFF302010u);
    ZUN::CRenderDevice& device = Device();
    device.SetTransform(ZUN::kTransformView, ZUN::GMatrix::IDENTITY);
    device.SetTransform(ZUN::kTransformProjection, ZUN::GMatrix::IDENTITY);
    ZUN::SParticleSprite puffs[3];
    const float places[3][7] = {{-0.3f, 0.1f, 0.9f, 0.6f, 0.0f, 0.9f, 0.8f},
                                {0.2f, -0.2f, 1.1f, 0.5f, 0.7f, 0.6f, 0.7f},
                                {0.1f, 0.35f, 0.4f, 0.4f, 2.1f, 1.0f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        puffs[i].position = ZUN::GVector3{places[i][0], places[i][1], 0.5f};
        puffs[i].width = places[i][2];
        puffs[i].height = places[i][3];
        puffs[i].rotation = places[i][4];
        puffs[i].colour[0] = places[i][5];
        puffs[i].colour[1] = 0.5f;
        puffs[i].colour[2] = 1.0f - places[i][5];
        puffs[i].colour[3] = places[i][6];
    }
    ASSERT_EQ(1, device.RecordParticles(puffs, 3));
    const std::vector<Pixel> drawn = Read();
    uint32_t covered = 0, astray = 0;
    for (uint32_t y = 0; y < kEdge; ++y)
        for (uint32_t x = 0; x < kEdge; ++x) {
            double laid[3] = {48.0, 32.0, 16.0};
            // The pixel's middle in clip units (the display's top row at clip y 1, as the
            // scene is seen), less the engine's half pixel the program adds.
            const double cx = (x + 0.5) * 2.0 / kEdge - 1.0 - 1.0 / kEdge, cy = 1.0 - (y + 0.5) * 2.0 / kEdge + 1.0 / kEdge;
            bool inside = false;
            for (const ZUN::SParticleSprite& p : puffs) {
                const double dx = (cx - p.position.x) / (0.5 * p.width), dy = (cy - p.position.y) / (0.5 * p.height);
                const double c = std::cos(p.rotation), s = std::sin(p.rotation);
                const double r = std::hypot(c * dx + s * dy, -s * dx + c * dy);
                if (r >= 1.0) continue;
                inside = true;
                const double t = std::clamp((r - 0.25) / 0.75, 0.0, 1.0);
                const double alpha = p.colour[3] * (1.0 - t * t * (3.0 - 2.0 * t));
                for (int k = 0; k < 3; ++k) laid[k] = std::round(255.0 * p.colour[k] * alpha + laid[k] * (1.0 - alpha));
            }
            const Pixel q = At(drawn, x, y);
            covered += inside ? 1 : 0;
            const int off = std::max({std::abs(int(q.r) - int(laid[0])), std::abs(int(q.g) - int(laid[1])),
                                      std::abs(int(q.b) - int(laid[2]))});
            astray += off > 2 ? 1 : 0;
        }
    std::printf("particles: %u pixels in puffs, %u astray\n", covered, astray);
    EXPECT_GE(covered, kEdge * kEdge / 10);
    EXPECT_LE(astray, covered / 1000);
}

// The rain's storm under its streaks. Its mist greys the far picture (where the scene's depth
// puts a pixel far from the eye) towards the mist's grey by the share its density gives that
// distance, and leaves the near picture nearly as it was; its lightning's flash pales the whole
// picture by the lightning's strength and its ambient together, the ambient alone when the
// strength is 0, nothing in a frame with neither, over the display alone, over a plain copy
// just made or over a graded one. The mist joins the graded copy's own pass (no draw more than
// the same frame without it) and is left out where it would need a pass of its own.
TEST_F(GlBackend, TheRainsMistGreysTheFarPictureAndItsLightningPalesTheFrameItFlashesIn)
{
    constexpr float kNear = 0.2f;
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(kNear, scene, depth));
    ZUN::CTexture2D* red = MakeRedOnGreyTarget(0, 0, 64, 32);
    ASSERT_NE(nullptr, red);
    // Looking down +z from the origin, from 1 m to 100 m: the top half about 1.25 m away, the
    // foot at 100 m and more.
    ZUN::GMatrix projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
    ZUN::SColourGrade plainGrade;
    struct Storm {
        float mist, density, lightning, ambient;
    };
    enum class Under { kDisplay, kPlainCopy, kGradedCopy };
    uint32_t drawCalls = 0;
    const auto frame = [&](Under under, const Storm& storm) {
        // The draws counted are this frame's alone.
        Device().Present();
        ClearTo(0xFFFF0000u);
        if (under != Under::kDisplay) EXPECT_EQ(1, Device().RecordBlit(red, under == Under::kGradedCopy ? &plainGrade : nullptr));
        ZUN::SRain rain;
        rain.time = 2.0f;
        // Faint streaks: the storm's share is what the frame's pixels tell.
        for (ZUN::SRain::Layer& layer : rain.layers) layer.intensity = 0.01f;
        rain.mistIntensity = storm.mist;
        rain.mistDensity = storm.density;
        rain.lightning = storm.lightning;
        rain.lightningAmbient = storm.ambient;
        EXPECT_TRUE(D3DXMatrixInverse(&rain.toWorld, nullptr, &projection));
        EXPECT_EQ(1, Device().RecordRain(rain, depth));
        const std::vector<Pixel> p = Read();
        Device().Present();
        drawCalls = Backend().GetDrawCalls();
        return p;
    };
    // The mean green of a band of rows across the middle of the picture (red has none: the
    // veils' own).
    const auto green = [](const std::vector<Pixel>& p, uint32_t from, uint32_t to) {
        double sum = 0.0;
        for (uint32_t y = from; y < to; ++y)
            for (uint32_t x = kEdge / 4; x < 3 * kEdge / 4; ++x) sum += At(p, x, y).g;
        return sum / double((to - from) * (kEdge / 2));
    };
    const auto nearGreen = [&](const std::vector<Pixel>& p) { return green(p, 40, 90); };
    const auto farGreen = [&](const std::vector<Pixel>& p) { return green(p, 170, 220); };
    // The mist's most share, a half, at 100 m: 0.5 (1 - e^-5) of its grey's green; near, 1.25 m
    // off, 0.5 (1 - e^-0.06), about 3 %.
    const double mistGreen = 255.0 * double(ZUN::kRainMistColour[1]);
    const double flashGreen = 255.0 * double(ZUN::kRainFlashColour[1]);
    for (const Under under : {Under::kDisplay, Under::kPlainCopy, Under::kGradedCopy}) {
        SCOPED_TRACE(under == Under::kDisplay ? "over the display" : under == Under::kPlainCopy ? "over a plain copy" : "over a graded copy");
        const std::vector<Pixel> clear = frame(under, {0.0f, 0.0f, 0.0f, 0.0f});
        const uint32_t clearCalls = drawCalls;
        const std::vector<Pixel> misty = frame(under, {0.5f, 0.05f, 0.0f, 0.0f});
        const uint32_t mistyCalls = drawCalls;
        std::printf("rain's mist: green near %.1f far %.1f, without %.1f and %.1f; draws %u against %u\n",
                    nearGreen(misty), farGreen(misty), nearGreen(clear), farGreen(clear), mistyCalls, clearCalls);
        EXPECT_LT(farGreen(clear), 4.0) << "the streaks are faint";
        EXPECT_EQ(mistyCalls, clearCalls) << "no pass of its own";
        if (under == Under::kGradedCopy) {
            EXPECT_NEAR(farGreen(misty) - farGreen(clear), 0.5 * mistGreen, 0.06 * mistGreen) << "the far picture greyed";
            EXPECT_LT(nearGreen(misty) - nearGreen(clear), 0.05 * mistGreen) << "the near picture barely changed";
            EXPECT_GT(nearGreen(misty), nearGreen(clear)) << "a little mist even near";
        } else {
            EXPECT_EQ(0, std::memcmp(misty.data(), clear.data(), misty.size() * sizeof(Pixel)))
                << "no shaded pass to join: no mist";
        }
        // The flash: the lightning's strength and its ambient, the ambient alone, none.
        const std::vector<Pixel> flashed = frame(under, {0.0f, 0.0f, 0.3f, 0.05f});
        const std::vector<Pixel> ambient = frame(under, {0.0f, 0.0f, 0.0f, 0.05f});
        const std::vector<Pixel> dark = frame(under, {0.0f, 0.0f, 0.0f, 0.0f});
        for (const bool far : {false, true}) {
            const auto band = [&](const std::vector<Pixel>& p) { return far ? farGreen(p) : nearGreen(p); };
            EXPECT_NEAR(band(flashed) - band(dark), 0.35 * flashGreen, 4.0) << (far ? "far" : "near");
            EXPECT_NEAR(band(ambient) - band(dark), 0.05 * flashGreen, 2.0) << (far ? "far" : "near");
        }
        EXPECT_GT(int(At(flashed, 128, 60).r) + At(flashed, 128, 60).b, int(At(ambient, 128, 60).r) + At(ambient, 128, 60).b)
            << "brighter with the lightning than with its ambient alone";
        EXPECT_EQ(0, std::memcmp(dark.data(), clear.data(), dark.size() * sizeof(Pixel))) << "no flash, no change";
    }
    ZUN::ObjectRef::Release(red);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
}

// Over a graded copy of no haze of its own, the storm is laid by its own steps (the mist by the
// distance, then the flash) without the haze's ramps the copy has no share for; the picture is
// the one the haze's program makes when the copy's haze has a share too small to show. Looking
// down +z from the origin at the scene of the test above (1.25 m on top, 100 m at the foot):
// under a mist and a flash, each band's pixels are alike to within a step of rounding either
// way, and only the copy without a haze takes the storm's own program.
TEST_F(GlBackend, AStormOverAGradedCopyWithoutAHazeIsLaidByItsOwnStepsAsTheHazesProgramLaysIt)
{
    ZUN::CTexture2D* scene = nullptr;
    ZUN::CDepthBuffer* depth = nullptr;
    ASSERT_NO_FATAL_FAILURE(MakeSceneNearOnTop(0.2f, scene, depth));
    ZUN::CTexture2D* red = MakeRedOnGreyTarget(0, 0, 64, 32);
    ASSERT_NE(nullptr, red);
    ZUN::GMatrix projection;
    D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 1.0f, 1.0f, 100.0f);
    ZUN::GMatrix toWorld;
    ASSERT_TRUE(D3DXMatrixInverse(&toWorld, nullptr, &projection));
    ZUN::SColourGrade grade;
    grade.exposure = 1.2f;
    // The haze the copy may carry: seen as the rain sees, a far share of a millionth.
    ZUN::SHaze faint;
    faint.nearStrength = 0.0f;
    faint.farStrength = 1e-6f;
    faint.deadZone = 0.0f;
    faint.nearDistance = 1.0f;
    faint.farDistance = 100.0f;
    faint.toWorld = toWorld;
    struct Shot {
        std::vector<Pixel> pixels;
        uint64_t stormOnly = 0;
    };
    const auto frame = [&](bool hazed, float mist, float lightning) {
        Device().Present();
        ClearTo(0xFFFF0000u);
        const uint64_t before = Backend().GetHeld().stormOnlyCopies;
        EXPECT_EQ(1, Device().RecordBlit(red, &grade));
        if (hazed) EXPECT_EQ(1, Device().RecordHaze(depth, faint));
        ZUN::SRain rain;
        rain.time = 2.0f;
        for (ZUN::SRain::Layer& layer : rain.layers) layer.intensity = 0.01f;
        rain.mistIntensity = mist;
        rain.mistDensity = 0.05f;
        rain.lightning = lightning;
        rain.lightningAmbient = lightning > 0.0f ? 0.05f : 0.0f;
        rain.toWorld = toWorld;
        EXPECT_EQ(1, Device().RecordRain(rain, depth));
        Shot shot;
        shot.pixels = Read();
        shot.stormOnly = Backend().GetHeld().stormOnlyCopies - before;
        Device().Present();
        return shot;
    };
    const auto farthest = [](const std::vector<Pixel>& a, const std::vector<Pixel>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max({most, std::abs(int(a[i].r) - int(b[i].r)), std::abs(int(a[i].g) - int(b[i].g)),
                             std::abs(int(a[i].b) - int(b[i].b))});
        return most;
    };
    const Shot clear = frame(false, 0.0f, 0.0f);
    for (const auto& [name, mist, lightning] : std::vector<std::tuple<const char*, float, float>>{
             {"mist", 0.5f, 0.0f}, {"flash", 0.0f, 0.3f}, {"mist and flash", 0.5f, 0.3f}}) {
        SCOPED_TRACE(name);
        const Shot own = frame(false, mist, lightning);
        const Shot hazes = frame(true, mist, lightning);
        std::printf("the storm's own steps (%s): the most a channel differs from the haze's program %d, from no "
                    "storm %d\n",
                    name, farthest(own.pixels, hazes.pixels), farthest(own.pixels, clear.pixels));
        EXPECT_EQ(1u, own.stormOnly) << "the copy without a haze lays the storm by its own steps";
        EXPECT_EQ(0u, hazes.stormOnly) << "a copy with a haze lays it by the haze's program";
        EXPECT_LE(farthest(own.pixels, hazes.pixels), 1) << "the same picture either way";
        EXPECT_GE(farthest(own.pixels, clear.pixels), 20) << "the storm shows";
    }
    ZUN::ObjectRef::Release(red);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(scene);
}

// The upscaler's render stretches its input (its first "Initialize" picture) over the bound
// target, filtered: a 64 x 32 picture, red on its left half, over the 256 x 256 display: each
// half's middle in its own colour, and the display's pixels on either side of the halves'
// border mixed from both (a stretch texel by texel would show one or the other).
TEST_F(GlBackend, TheUpscalerStretchesItsInputOverTheTargetFiltered)
{
    ZUN::CTexture2D* small = MakeRedOnGreyTarget(0, 0, 32, 32);
    ASSERT_NE(nullptr, small);
    ZUN::AfterFXBase* upscaler = ZUN::AfterFXManager::Create(0x3EBD5587u);
    ZUN::ObjectRef::AddRef(upscaler);
    upscaler->SetTexture("Initialize", small, 0);
    ClearTo(0xFF000000u);
    EXPECT_EQ(1, upscaler->Render(&Device(), nullptr, 0));
    const std::vector<Pixel> p = Read();
    ExpectColour(At(p, 60, 128), 255, 0, 0, 1);
    ExpectColour(At(p, 200, 128), 0x40, 0x80, 0xC0, 1);
    // Pixel 127 lies 0.375 of a texel into the grey (texel 31's centre at 126, 32's at 130).
    for (const uint32_t x : {127u, 128u}) {
        const Pixel mixed = At(p, x, 128);
        EXPECT_GT(mixed.r, 0x40 + 40) << x;
        EXPECT_LT(mixed.r, 255 - 40) << x;
        EXPECT_GT(mixed.b, 40) << x;
        EXPECT_LT(mixed.b, 0xC0 - 40) << x;
    }
    EXPECT_LT(At(p, 127, 128).b, At(p, 128, 128).b) << "greyer to the right";
    ZUN::ObjectRef::Release(upscaler);
    ZUN::ObjectRef::Release(small);
}

// A quad showing a target's picture as it is over the whole display (the rain stage's finished
// picture, its streaks and drops laid over the mixer's copy, shown before the HUD) is the
// driver's copy of the picture's memory: byte for byte what the quad's shaded pass draws, and
// what is drawn over the display after it lands as before. A quad tinted, blended, stretched
// from a smaller picture or turned about is shaded as it was.
TEST_F(GlBackend, AQuadShowingATargetAsItIsOverTheDisplayIsCopiedWithTheSamePixels)
{
    using namespace ZUN::RenderStates;
    // The display's size, in many colours: a blue-grey clear, a red square and a green band
    // half over it, the band blended at a third.
    ZUN::CTexture2D* picture = ColourTarget(kEdge, kEdge);
    {
        ZUN::CRenderDeviceTargetContext targets(&Device());
        targets.SetRenderTarget(picture, nullptr);
        Device().ClearRenderTarget(ZUN::kClearColor, ZUN::GColor::FromARGB(0xFF4080C0u), 1.0f, 0);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 20, 30, 120, 130, ZUN::GColor::FromARGB(0xFFFF0000u));
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kBlend, kBlendEnable, 1);
            states.SetRenderState(kBlend, kBlendSource, 4);
            states.SetRenderState(kBlend, kBlendDestination, 5);
            Device().DrawSprite2d(nullptr, 0, 100, 256, 160, ZUN::GColor::FromARGB(0x5520E040u));
        }
        Device().End2d();
    }
    ZUN::CTexture2D* small = MakeRedOnGreyTarget(8, 8, 24, 24);
    ASSERT_NE(nullptr, small);
    struct Case {
        const char* name;
        ZUN::CTexture2D* texture;
        uint32_t colour;
        bool blended, turned, copied;
    };
    const Case cases[] = {
        {"as it is", picture, 0xFFFFFFFFu, false, false, true},
        {"tinted", picture, 0xFF8080FFu, false, false, false},
        {"blended", picture, 0x80FFFFFFu, true, false, false},
        {"turned about", picture, 0xFFFFFFFFu, false, true, false},
        {"stretched from a smaller picture", small, 0xFFFFFFFFu, false, false, false},
    };
    struct Shown {
        std::vector<Pixel> pixels;
        uint64_t copied = 0;
    };
    const auto show = [&](const Case& c, bool byCopy) {
        Backend().SetTargetsShownByCopy(byCopy);
        Device().Present();
        ClearTo(0xFF202020u);
        const uint64_t before = Backend().GetHeld().targetsShownCopied;
        {
            ZUN::CRenderDeviceStateContext states(&Device());
            states.SetRenderState(kBlend, kBlendEnable, c.blended ? 1 : 0);
            states.SetRenderState(kBlend, kBlendSource, 4);
            states.SetRenderState(kBlend, kBlendDestination, 5);
            states.SetRenderState(kPixelTest, kDepthTest, 0);
            Device().SetTexture(0, c.texture);
            ZUN::SUserQuad quad;
            const float xs[4] = {-1, 1, -1, 1}, ys[4] = {1, 1, -1, -1}, ss[4] = {0, 1, 0, 1}, ts[4] = {0, 0, 1, 1};
            for (int i = 0; i < 4; ++i) {
                quad.x[i] = xs[i];
                quad.y[i] = ys[i];
                quad.s[i] = c.turned ? 1.0f - ss[i] : ss[i];
                quad.t[i] = c.turned ? 1.0f - ts[i] : ts[i];
            }
            quad.colour = ZUN::GColor::FromARGB(c.colour);
            EXPECT_EQ(1, Device().DrawUserQuad(quad));
            Device().SetTexture(0, nullptr);
        }
        // The HUD's place: drawn over the display after the picture shown.
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 200, 200, 240, 240, ZUN::GColor::FromARGB(0xFFFFFF00u));
        Device().End2d();
        Shown shown;
        shown.pixels = Read();
        shown.copied = Backend().GetHeld().targetsShownCopied - before;
        return shown;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown copied = show(c, true), shaded = show(c, false);
        EXPECT_EQ(c.copied ? 1u : 0u, copied.copied) << "copied, not shaded, only as it is";
        EXPECT_EQ(0u, shaded.copied) << "switched off, every quad shaded";
        size_t unlike = 0;
        for (size_t i = 0; i < copied.pixels.size(); ++i)
            unlike += std::memcmp(&copied.pixels[i], &shaded.pixels[i], 3) != 0;
        EXPECT_EQ(0u, unlike) << "the shaded quad's pixels, byte for byte";
        ExpectColour(At(copied.pixels, 220, 220), 255, 255, 0, 0);
    }
    // The picture itself reached the display: its square, its band over the square and the
    // clear, and its clear.
    const Shown asItIs = show(cases[0], true);
    Backend().SetTargetsShownByCopy(true);
    ExpectColour(At(asItIs.pixels, 60, 60), 255, 0, 0, 0);
    const Pixel band = At(asItIs.pixels, 60, 120), beside = At(asItIs.pixels, 200, 120);
    EXPECT_NEAR(band.r, 255 * 2 / 3 + 0x20 / 3, 2) << "the band blended at a third over the red";
    EXPECT_NEAR(beside.r, 0x40 * 2 / 3 + 0x20 / 3, 2) << "and over the clear";
    EXPECT_NEAR(beside.g, 0x80 * 2 / 3 + 0xE0 / 3, 2);
    ExpectColour(At(asItIs.pixels, 200, 20), 0x40, 0x80, 0xC0, 0);
    ZUN::ObjectRef::Release(small);
    ZUN::ObjectRef::Release(picture);
}

// More of the cars' paint and of the dynamic objects' light in the sample's mesh effect, drawn
// by its probe-lit technique (the cars') over the whole picture: a red paint under a light from
// behind the eye, each case's value against the picture with it at 1 (as the sample's stages
// have it), the middle of the picture read. Its highlight's level scales the sun's glint on a
// paint turned to mirror the sun into the eye; the Fresnel remover (the share of the world's
// Fresnel relevance the paint keeps) and falloff (how steeply the term rises towards the
// grazing look) shape its mirror of the grey sky on a paint seen aslant; the level of the
// light on the side away from the sun darkens or lightens a face turned from it, and the
// falloff towards the outline dims the sun's light on a face seen aslant.
TEST_F(GlBackend, TheSampleCarsPaintTakesItsHighlightFresnelShapeAndTheDynamicLightAwayFromTheSunAndTowardsItsOutline)
{
    auto effect = LoadSampleMeshEffect();
    ASSERT_TRUE(effect);
    const ZUN::CEffect::Pass* pass = SampleMeshPass(*effect, "Probed");
    ASSERT_NE(nullptr, pass);
    auto* light = new ZUN::CLight(ZUN::kClassDirectionalLight);
    ZUN::ObjectRef::AddRef(light);
    light->SetColor(ZUN::GColor::FromARGB(0xFFC0C0C0u));
    Device().SetLight(0, light);
    Device().SetGlobalAmbient(ZUN::GVector4{0.6f, 0.6f, 0.6f, 1.0f});
    // The light goes along +z, from behind the eye (at the origin, looking along +z) onto the
    // paint: a square over the picture's middle half at depth 0.5.
    const float toSun[3] = {0.0f, 0.0f, -1.0f};
    enum class Facing { MirrorsTheSun, Aslant, AwayFromTheSun };
    const auto normalAt = [&](Facing facing, float x, float y, float (&n)[3]) {
        if (facing == Facing::MirrorsTheSun) {
            // Halfway between the eye and the sun: the sun mirrored straight into the eye.
            const float eye[3] = {-x, -y, -0.5f};
            const float e = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
            for (int k = 0; k < 3; ++k) n[k] = eye[k] / e + toSun[k];
        } else if (facing == Facing::Aslant) {
            n[0] = 0.0f, n[1] = 0.8f, n[2] = -0.6f;
        } else {
            n[0] = 0.0f, n[1] = 0.6f, n[2] = 0.8f;
        }
    };
    struct Case {
        const char* what;
        Facing facing;
        // The paint's reflectivity under the world's whole reflection amount (none: no mirror).
        float mirror;
        const char* value;
        float given;
        // Which channel of the middle moves (0 red, 1 green) and by at least how much
        // (negative: down).
        int channel;
        float least;
    };
    const Case cases[] = {
        {"no highlight", Facing::MirrorsTheSun, 0.3f, "MaterialSpecularLevel", 0.0f, 1, -15.0f},
        {"twice the highlight", Facing::MirrorsTheSun, 0.3f, "MaterialSpecularLevel", 2.0f, 1, 15.0f},
        {"the Fresnel term removed: the whole share mirrored aslant", Facing::Aslant, 1.0f, "FresnelRemover", 0.0f, 1,
         25.0f},
        {"all of the share following the Fresnel term", Facing::Aslant, 1.0f, "FresnelRemover", 1.6f, 1, -15.0f},
        {"a Fresnel rise spread over more of the paint", Facing::Aslant, 1.0f, "FresnelFalloff", 0.1f, 1, 10.0f},
        {"the side away from the sun at a third of its light", Facing::AwayFromTheSun, 0.0f, "DiffuseMinLevel", 0.3f, 0,
         -15.0f},
        {"the side away from the sun at twice its light", Facing::AwayFromTheSun, 0.0f, "DiffuseMinLevel", 2.0f, 0,
         15.0f},
        {"the sun's light falling towards the outline", Facing::Aslant, 0.0f, "DiffuseViewDependantFalloff", 3.0f, 0,
         -15.0f},
        {"the sun's light rising towards the outline", Facing::Aslant, 0.0f, "DiffuseViewDependantFalloff", 0.5f, 0,
         15.0f},
    };
    // The picture's middle (32 x 32 pixels): its mean red and green.
    const auto middle = [&](int channel) {
        const std::vector<Pixel> p = Read();
        double sum = 0.0;
        for (uint32_t y = 112; y < 144; ++y)
            for (uint32_t x = 112; x < 144; ++x) sum += channel == 0 ? At(p, x, y).r : At(p, x, y).g;
        return sum / (32.0 * 32.0);
    };
    const auto draw = [&](const Case& c, float given) {
        const float xs[6] = {-0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f}, ys[6] = {0.5f, 0.5f, -0.5f, 0.5f, -0.5f, -0.5f};
        MeshVertex corners[6];
        for (int i = 0; i < 6; ++i) {
            float n[3];
            normalAt(c.facing, xs[i], ys[i], n);
            corners[i] = {xs[i], ys[i], 0.5f, n[0], n[1], n[2], 0, 0, 0xFFFFFFFFu};
        }
        ZUN::CVertexDeclaration* declaration = nullptr;
        ZUN::IVertexBuffer* buffer = MeshVertices(corners, 6, declaration);
        // The paint's values: the material's own (its table's starting values) but for a red
        // colour, the world's reflection amount and Fresnel relevance and the paint's
        // reflectivity (none without the mirror), and the value of the case.
        std::map<std::string, std::array<float, 4>> paint = {
            {"Diffuse", {0.8f, 0.15f, 0.1f, 1.0f}},         {"SunDirection", {0.35f, 0.8f, -0.5f, 0.0f}},
            {"Lighting", {0.55f, 0.5f, 0.0f, 0.0f}},        {"ReflectionAmount", {c.mirror > 0.0f ? 1.0f : 0.0f}},
            {"FresnelReflection", {0.6f}},                  {"EnvReflectivity", {c.mirror}},
        };
        paint[c.value] = {given, 0.0f, 0.0f, 0.0f};
        const std::vector<float> values = MaterialStartValues(*pass, paint);
        ClearTo(0xFF000000u);
        ZUN::SPassRecord record;
        record.effect = effect.get();
        record.pass = pass;
        DrawMeshPass(record, values, declaration, buffer, {0u});
        ZUN::ObjectRef::Release(buffer);
        ZUN::ObjectRef::Release(declaration);
        return middle(c.channel);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double asStaged = draw(c, 1.0f), changed = draw(c, c.given);
        std::printf("%s: %s %.1f against %.1f at 1\n", c.what, c.channel == 0 ? "red" : "green", changed, asStaged);
        if (c.least < 0.0f) EXPECT_LE(changed - asStaged, c.least);
        else EXPECT_GE(changed - asStaged, c.least);
    }
    Device().SetLight(0, nullptr);
    ZUN::ObjectRef::Release(light);
}

// The sample's water mirroring the world over it (its planar technique) looks its mirror up
// aside where its ripples tilt it, as far as the world's "PerturbationWater" says: a rippled
// water seen aslant, its mirror a red half beside a blue-grey one, the edge between them moved
// across the picture by none at 0, a few pixels at the engine's 0.25 and four times as far at
// 1 (held there above it).
TEST_F(GlBackend, TheSampleWatersMirrorIsBentByItsRipplesAsFarAsTheWorldSays)
{
    auto effect = LoadSampleMeshEffect();
    ASSERT_TRUE(effect);
    const ZUN::CEffect::Pass* pass = SampleMeshPass(*effect, "PlanarEnvMapTechnique");
    ASSERT_NE(nullptr, pass);
    // The mirror: red over its left half.
    ZUN::CTexture2D* mirror = MakeRedOnGreyTarget(0, 0, 32, 32);
    ASSERT_NE(nullptr, mirror);
    ZUN::SWaterSurface sky;
    sky.horizon[0] = 0.6f, sky.horizon[1] = 0.7f, sky.horizon[2] = 0.8f, sky.reflection = 1.0f;
    sky.zenith[0] = 0.3f, sky.zenith[1] = 0.4f, sky.zenith[2] = 0.9f;
    Device().SetWaterSurface(sky);
    Device().SetGlobalAmbient(ZUN::GVector4{0.3f, 0.3f, 0.3f, 1.0f});
    // Over the whole picture, the ripples tilting the water towards +x and seen nearly along it.
    const float xs[6] = {-1, 1, -1, 1, 1, -1}, ys[6] = {1, 1, -1, 1, -1, -1};
    MeshVertex corners[6];
    for (int i = 0; i < 6; ++i) corners[i] = {xs[i], ys[i], 0.5f, 0.6f, 0.8f, -0.05f, 0, 0, 0xFFFFFFFFu};
    ZUN::CVertexDeclaration* declaration = nullptr;
    ZUN::IVertexBuffer* buffer = MeshVertices(corners, 6, declaration);
    const auto draw = [&](float bend) {
        ClearTo(0xFF000000u);
        ZUN::SPassRecord record;
        record.effect = effect.get();
        record.pass = pass;
        for (const ZUN::CEffect::Sampler& s : pass->samplers) {
            ZUN::ITexture* texture = s.name == "EnvMapPlanarTexture" ? mirror : nullptr;
            Device().SetTexture(s.slot, texture);
            record.textures[record.textureCount++] = texture ? texture->GetSerial() : 0;
        }
        const std::vector<float> values =
            MaterialStartValues(*pass, {{"Diffuse", {0.1f, 0.2f, 0.2f, 1.0f}}, {"PerturbationWater", {bend, 0.0f, 0.0f, 0.0f}}});
        DrawMeshPass(record, values, declaration, buffer, {0u});
        for (const ZUN::CEffect::Sampler& s : pass->samplers) Device().SetTexture(s.slot, nullptr);
        // Where along the middle row the mirror's red ends.
        const std::vector<Pixel> p = Read();
        uint32_t edge = 0;
        for (uint32_t x = 0; x < kEdge; ++x)
            if (At(p, x, 128).r > At(p, x, 128).b) edge = x + 1;
        return int(edge);
    };
    const int unbent = draw(0.0f), engines = draw(0.25f), most = draw(1.0f), beyond = draw(3.0f);
    std::printf("the mirror's red ends at %d unbent, %d at 0.25, %d at 1, %d at 3\n", unbent, engines, most, beyond);
    // Half the picture red when the mirror is not bent (its look-up straight at the place).
    EXPECT_NEAR(unbent, 128, 2);
    // The look-up moved towards +x: the red ends sooner, by 0.08 x 0.6 of the picture at 1.
    EXPECT_LE(engines, unbent - 2);
    EXPECT_GE(engines, unbent - 6);
    EXPECT_NEAR(unbent - most, 4 * (unbent - engines), 3);
    EXPECT_EQ(most, beyond);
    Device().SetWaterSurface(ZUN::SWaterSurface());
    ZUN::ObjectRef::Release(buffer);
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(mirror);
}

// The sample's water mirroring the world over it looks its mirror up aside by its normal map's
// tilt too, as far as the world's reflection values say: a level water (the mesh's own slope
// bends nothing) under a normal map tilting it towards +x, its mirror a red half beside a
// blue-grey one. The edge between them moves by the reach the values give (the tilt times the
// perturbation scale less the share the reduction takes, its length held to the range): a
// reduction of 1 moves it not at all, the range's most holds a strong tilt's reach and its least
// lifts a weak one's; without a normal map it stays.
TEST_F(GlBackend, TheSampleWatersMirrorIsBentByItsNormalMapAsFarAsTheWorldsReflectionSays)
{
    auto effect = LoadSampleMeshEffect();
    ASSERT_TRUE(effect);
    const ZUN::CEffect::Pass* pass = SampleMeshPass(*effect, "PlanarEnvMapTechnique");
    ASSERT_NE(nullptr, pass);
    ZUN::CTexture2D* mirror = MakeRedOnGreyTarget(0, 0, 32, 32);
    ASSERT_NE(nullptr, mirror);
    // A normal map of one normal, its bytes red (x), green (y) and blue (z, up).
    const auto normalMap = [](uint8_t x, uint8_t z) {
        auto* map = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
        EXPECT_EQ(1, map->Create(4, 4, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0));
        uint32_t pitch = 0;
        auto* texels = static_cast<uint8_t*>(map->LockLevel(0, &pitch));
        for (uint32_t row = 0; row < 4; ++row)
            for (uint32_t column = 0; column < 4; ++column) {
                uint8_t* t = texels + size_t(row) * pitch + size_t(column) * 4;
                t[0] = z, t[1] = 128, t[2] = x, t[3] = 255; // bytes B, G, R, A
            }
        map->UnlockLevel(0);
        return map;
    };
    // A tilt of 1 (x as high as z) and one of 0.051 (x 134, z 255).
    ZUN::CTexture2D* strong = normalMap(218, 218);
    ZUN::CTexture2D* weak = normalMap(134, 255);
    ZUN::SWaterSurface sky;
    sky.horizon[0] = 0.6f, sky.horizon[1] = 0.7f, sky.horizon[2] = 0.8f, sky.reflection = 1.0f;
    sky.zenith[0] = 0.3f, sky.zenith[1] = 0.4f, sky.zenith[2] = 0.9f;
    Device().SetWaterSurface(sky);
    Device().SetGlobalAmbient(ZUN::GVector4{0.3f, 0.3f, 0.3f, 1.0f});
    // Level over the whole picture, seen along it.
    const float xs[6] = {-1, 1, -1, 1, 1, -1}, ys[6] = {1, 1, -1, 1, -1, -1};
    MeshVertex corners[6];
    for (int i = 0; i < 6; ++i) corners[i] = {xs[i], ys[i], 0.5f, 0.0f, 1.0f, 0.0f, 0, 0, 0xFFFFFFFFu};
    ZUN::CVertexDeclaration* declaration = nullptr;
    ZUN::IVertexBuffer* buffer = MeshVertices(corners, 6, declaration);
    const auto draw = [&](ZUN::CTexture2D* ripples, std::array<float, 4> perturbation, std::array<float, 4> range) {
        ClearTo(0xFF000000u);
        ZUN::SPassRecord record;
        record.effect = effect.get();
        record.pass = pass;
        for (const ZUN::CEffect::Sampler& s : pass->samplers) {
            ZUN::ITexture* texture =
                s.name == "EnvMapPlanarTexture" ? mirror : s.name == "NormalMap" ? ripples : nullptr;
            Device().SetTexture(s.slot, texture);
            record.textures[record.textureCount++] = texture ? texture->GetSerial() : 0;
        }
        const std::vector<float> values =
            MaterialStartValues(*pass, {{"Diffuse", {0.1f, 0.2f, 0.2f, 1.0f}},
                                        {"ReflectionPerturbation", perturbation},
                                        {"PerturbationRange", range}});
        DrawMeshPass(record, values, declaration, buffer, {0u});
        for (const ZUN::CEffect::Sampler& s : pass->samplers) Device().SetTexture(s.slot, nullptr);
        // Where along the middle row the mirror's red ends.
        const std::vector<Pixel> p = Read();
        uint32_t edge = 0;
        for (uint32_t x = 0; x < kEdge; ++x)
            if (At(p, x, 128).r > At(p, x, 128).b) edge = x + 1;
        return int(edge);
    };
    const std::array<float, 4> environments{0.6f, 0.1f}, unreduced{0.0f, 0.1f}, reducedAway{1.0f, 0.1f};
    const std::array<float, 4> range{0.01f, 0.2f}, heldLow{0.01f, 0.03f}, liftedHigh{0.05f, 0.2f}, noLeast{0.0f, 0.2f};
    const struct {
        const char* what;
        ZUN::CTexture2D* ripples;
        std::array<float, 4> perturbation, range;
        float reach; // the share of the picture the edge moves by
    } cases[] = {
        {"the environment's own values: a tenth of the picture a unit of tilt, 0.6 of it taken", strong, environments,
         range, 0.04f},
        {"nothing taken away", strong, unreduced, range, 0.1f},
        {"all of it taken away", strong, reducedAway, range, 0.0f},
        {"the range's most holding a strong tilt", strong, unreduced, heldLow, 0.03f},
        {"the range's least lifting a weak tilt", weak, environments, liftedHigh, 0.05f},
        {"a weak tilt with no least", weak, environments, noLeast, 0.002f},
        {"no normal map", nullptr, unreduced, range, 0.0f},
    };
    const int unbent = draw(nullptr, reducedAway, range);
    EXPECT_NEAR(unbent, 128, 2) << "half the picture red when the mirror is not bent";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int edge = draw(c.ripples, c.perturbation, c.range);
        std::printf("%s: the mirror's red ends at %d, %d unbent\n", c.what, edge, unbent);
        // The look-up moved towards +x: the red ends sooner.
        EXPECT_NEAR(double(unbent - edge), c.reach * kEdge, 2.0);
    }
    Device().SetWaterSurface(ZUN::SWaterSurface());
    ZUN::ObjectRef::Release(buffer);
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(weak);
    ZUN::ObjectRef::Release(strong);
    ZUN::ObjectRef::Release(mirror);
}

// A patch of 20 m cut into 2 x 2 sub-meshes of 10 m, its own meshes' vertices every 4 m from
// its corner and along the sub-meshes' edges. The sub-mesh at x 10 to 20, z 0 to 10 lies on
// the height map and is drawn as the terrain section's compact grid (a vertex a metre) with
// "DisplaceRTTechniqueOpt"; its neighbour at x 0 to 10 is off the map, drawn from its own
// mesh with "MainTechnique". The map is flat but for two ridges 4 m high across the seam
// at x 10, each steep between two of the own mesh's vertices: one at z 2 (between the
// vertices at 0 and 4), one at z 12 (past the sub-mesh, between the vertex on its edge at 10
// and the next at 12). The own mesh's vertices all lie where the map is 0, so its edge along
// the seam is flat; the grid's border must follow that edge (through the vertex at 10 on the
// sub-mesh's edge as well as the 4 m ones), or a crack opens along the seam. Seen from the
// own mesh's side, looking down across the seam, the ground round the seam hides the
// background everywhere.
TEST_F(GlBackend, ASubMeshOnTheHeightMapMeetsItsNeighbourOnItsOwnMeshWithNoCrackAlongTheSeam)
{
    auto effect = LoadSampleMeshEffect("Terrain.fx");
    ASSERT_TRUE(effect);
    const ZUN::CEffect::Pass* gridPass = SampleMeshPass(*effect, "DisplaceRTTechniqueOpt");
    const ZUN::CEffect::Pass* ownPass = SampleMeshPass(*effect, "MainTechnique");
    ASSERT_NE(nullptr, gridPass);
    ASSERT_NE(nullptr, ownPass);

    // The height map: 32 x 32 texels of a metre from the world's origin, a share of 4 m in
    // red; the ridges are the texel rows 2 and 12.
    constexpr uint32_t kSeamMapEdge = 32;
    constexpr float kSeamRidge = 4.0f;
    auto* map = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, map->Create(kSeamMapEdge, kSeamMapEdge, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0));
    {
        uint32_t pitch = 0;
        auto* texels = static_cast<uint8_t*>(map->LockLevel(0, &pitch));
        ASSERT_NE(nullptr, texels);
        for (uint32_t row = 0; row < kSeamMapEdge; ++row)
            for (uint32_t column = 0; column < kSeamMapEdge; ++column) {
                uint8_t* t = texels + size_t(row) * pitch + size_t(column) * 4;
                t[0] = t[1] = 0;
                t[2] = row == 2 || row == 12 ? 255 : 0; // red: bytes B, G, R, A
                t[3] = 255;
            }
        map->UnlockLevel(0);
    }
    Device().SetHeightMap(map);
    Device().SetHeightMapRectWorldSpace(ZUN::GVector4{0.0f, 0.0f, float(kSeamMapEdge), float(kSeamMapEdge)});
    Device().SetHeightMapStartAndRange(ZUN::GVector2{0.0f, kSeamRidge});

    // The grid of the sub-mesh at x 10 to 20, z 0 to 10: 10 x 10 cells about its middle, each
    // vertex its x and z there and its place across and along the grid.
    std::vector<float> grid;
    const auto gridVertex = [&](int i, int j) {
        const float v[4] = {-5.0f + float(i), -5.0f + float(j), float(i) / 10.0f, float(j) / 10.0f};
        grid.insert(grid.end(), v, v + 4);
    };
    for (int j = 0; j < 10; ++j)
        for (int i = 0; i < 10; ++i) {
            gridVertex(i, j), gridVertex(i + 1, j), gridVertex(i, j + 1);
            gridVertex(i + 1, j), gridVertex(i + 1, j + 1), gridVertex(i, j + 1);
        }
    const uint32_t gridCount = uint32_t(grid.size() / 4);
    const ZUN::SVertexElement gridLayout[] = {
        {0, ZUN::CVertexDeclaration::kTypeFloat4, ZUN::CVertexDeclaration::kUsagePosition, 0},
        {0, ZUN::CVertexDeclaration::kTypeEnd, 0, 0}};
    std::vector<uint8_t> gridBytes(grid.size() * sizeof(float));
    std::memcpy(gridBytes.data(), grid.data(), gridBytes.size());
    auto* gridBuffer = new ZUN::IVertexBuffer(0, gridCount, gridLayout, 0, &gridBytes);
    ZUN::ObjectRef::AddRef(gridBuffer);
    ZUN::CVertexDeclaration* gridDeclaration = Device().CreateVertexDeclaration(gridLayout);
    // The neighbour's own mesh in the patch's space (the patch's middle at x 10, z 10): its
    // vertices at x 0, 4, 8, 10 and z 0, 4, 8, 10 all where the map is 0, one flat quad.
    const MeshVertex own[6] = {{-10, 0, -10, 0, 1, 0, 0, 0, 0xFFFFFFFFu}, {0, 0, -10, 0, 1, 0, 1, 0, 0xFFFFFFFFu},
                               {-10, 0, 0, 0, 1, 0, 0, 1, 0xFFFFFFFFu},   {0, 0, -10, 0, 1, 0, 1, 0, 0xFFFFFFFFu},
                               {0, 0, 0, 0, 1, 0, 1, 1, 0xFFFFFFFFu},     {-10, 0, 0, 0, 1, 0, 0, 1, 0xFFFFFFFFu}};
    ZUN::CVertexDeclaration* ownDeclaration = nullptr;
    ZUN::IVertexBuffer* ownBuffer = MeshVertices(own, 6, ownDeclaration);

    // The view: from the own mesh's side (towards +x), looking down 30 degrees, drawn
    // without perspective: the picture's x is the world's z (0 to 10 over -0.83 to 0.83),
    // its y rises with height and with distance (the seam at height 0 on the middle row).
    const float down = 0.5f, level = 0.8660254f;
    ZUN::GMatrix projection = ZUN::GMatrix::IDENTITY;
    projection.m[0][0] = 0.0f;
    projection.m[2][2] = 0.0f;
    projection.m[2][0] = 1.0f / 6.0f;
    projection.m[3][0] = -5.0f / 6.0f;
    projection.m[0][1] = down / 6.0f;
    projection.m[1][1] = level / 6.0f;
    projection.m[3][1] = -5.0f / 6.0f;
    projection.m[0][2] = level / 30.0f;
    projection.m[1][2] = -down / 30.0f;
    projection.m[3][2] = 5.0f / 30.0f;
    Device().SetTransform(ZUN::kTransformView, ZUN::GMatrix::IDENTITY);
    Device().SetTransform(ZUN::kTransformProjection, projection);
    const auto column = [](float z) { return uint32_t(((z - 5.0f) / 6.0f + 1.0f) * 0.5f * float(kEdge)); };
    const auto row = [&](float x, float height) {
        return uint32_t((1.0f - (x * down + height * level - 5.0f) / 6.0f) * 0.5f * float(kEdge));
    };

    // The material's values: white ground, the effect's sun, the patch's pictures' range and
    // texels (21 x 21, a metre apart) and its own meshes' vertices 4 m apart, the environment's
    // for its object as the engine starts them.
    const auto values = [&](const ZUN::CEffect::Pass& pass) {
        std::vector<float> out;
        for (const ZUN::CEffect::Uniform& u : pass.uniforms) {
            if (u.source == ZUN::CEffect::kFromEngine) continue;
            const std::string name = u.name.c_str();
            std::array<float, 16> v{};
            if (name == "Diffuse") v = {0.8f, 0.8f, 0.8f, 1.0f};
            else if (name == "SunDirection") v = {0.35f, 0.8f, -0.5f, 0.0f};
            else if (name == "Lighting") v = {0.55f, 0.5f, 0.0f, 0.0f};
            else if (name == "TerrainHeightRange") v = {0.0f, kSeamRidge, 21.0f, 21.0f};
            else if (name == "TerrainTexelSize") v = {1.0f, 1.0f, 4.0f, 4.0f};
            else if (name == "ShadowIntensity") v[0] = 1.0f;
            else if (name != "SkyLight" && name != "ShadowExpBias" && name != "ShadowFade" && name != "ShadowExpStrength")
                v = {0.5f, 0.5f, 0.5f, 0.5f};
            out.insert(out.end(), v.begin(), v.begin() + u.byteSize / 4);
        }
        return out;
    };
    const auto begin = [&](const ZUN::CEffect::Pass& pass, const std::vector<float>& material) {
        ZUN::SPassRecord record;
        record.effect = effect.get();
        record.pass = &pass;
        for (const ZUN::CEffect::Sampler& s : pass.samplers) {
            ZUN::ITexture* texture = s.name == "HeightMap" ? map : nullptr;
            Device().SetTexture(s.slot, texture);
            record.textures[record.textureCount++] = texture ? texture->GetSerial() : 0;
        }
        Device().RecordPassBegin(nullptr, 0, record, material.data(), uint32_t(material.size() * 4));
    };
    const auto end = [&](const ZUN::CEffect::Pass& pass) {
        Device().RecordEffectEvent(ZUN::RenderEventKind::kPassEnd, nullptr, 0);
        Device().UnbindBuffers();
        for (const ZUN::CEffect::Sampler& s : pass.samplers) Device().SetTexture(s.slot, nullptr);
    };

    ClearTo(0xFFFF00FFu);
    ZUN::GMatrix place = ZUN::GMatrix::IDENTITY;
    place.m[3][0] = 10.0f;
    place.m[3][2] = 10.0f;
    Device().SetTransform(ZUN::kTransformWorld, place);
    begin(*ownPass, values(*ownPass));
    Device().SetVertexDeclaration(ownDeclaration);
    Device().SetStreamSource(0, ownBuffer, 0, sizeof(MeshVertex));
    EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, 6, 0, 2));
    end(*ownPass);
    // The grid stands at its sub-mesh's middle, with the sub-mesh's share of the patch's
    // pictures: half across and along, from half way across.
    place.m[3][0] = 15.0f;
    place.m[3][2] = 5.0f;
    Device().SetTransform(ZUN::kTransformWorld, place);
    Device().SetHeightMapTesselUVScaleOffset(ZUN::GVector4{0.5f, 0.5f, 0.5f, 0.0f});
    begin(*gridPass, values(*gridPass));
    Device().SetVertexDeclaration(gridDeclaration);
    Device().SetStreamSource(0, gridBuffer, 0, 16);
    EXPECT_EQ(1, Device().DrawIndexedPrimitive(ZUN::CMesh::kTriangleList, 0, 0, gridCount, 0, gridCount / 3));
    end(*gridPass);
    const std::vector<Pixel> p = Read();

    const auto background = [](const Pixel& q) { return q.r > 245 && q.g < 10 && q.b > 245; };
    // The picture shows the ridge on the grid standing above its far edge, where the flat
    // ground beyond ends against the background: the map is read the right way round.
    EXPECT_FALSE(background(At(p, column(2.0f), row(20.0f, 0.0f) - 8))) << "the ridge at z 2 above the far edge";
    EXPECT_TRUE(background(At(p, column(6.0f), row(20.0f, 0.0f) - 8))) << "the background past the far edge";
    // Along the seam (the rows round where it lies at height 0, the ground of both sides
    // there), no background: by the ridge at z 2, between the 4 m vertices, and by the sub-mesh's
    // edge at z 10, the ridge at 12 past it.
    struct Stretch {
        const char* what;
        float from, to;
    };
    const Stretch stretches[] = {{"between the vertices at z 0 and 4, the ridge at 2", 0.3f, 4.0f},
                                 {"between the vertex at 8 and the one on the sub-mesh's edge at 10", 6.0f, 9.7f}};
    const uint32_t seam = row(10.0f, 0.0f);
    for (const Stretch& s : stretches) {
        uint32_t open = 0;
        for (uint32_t x = column(s.from); x <= column(s.to); ++x)
            for (uint32_t y = seam - 28; y <= seam + 20; ++y) open += background(At(p, x, y)) ? 1 : 0;
        EXPECT_EQ(0u, open) << s.what;
    }

    Device().SetTransform(ZUN::kTransformWorld, ZUN::GMatrix::IDENTITY);
    Device().SetTransform(ZUN::kTransformView, ZUN::GMatrix::IDENTITY);
    Device().SetTransform(ZUN::kTransformProjection, ZUN::GMatrix::IDENTITY);
    Device().SetHeightMapTesselUVScaleOffset(ZUN::GVector4{1.0f, 1.0f, 0.0f, 0.0f});
    Device().SetHeightMap(nullptr);
    ZUN::ObjectRef::Release(ownBuffer);
    ZUN::ObjectRef::Release(ownDeclaration);
    ZUN::ObjectRef::Release(gridBuffer);
    ZUN::ObjectRef::Release(gridDeclaration);
    ZUN::ObjectRef::Release(map);
}

// The yardstick asked for after a present is timed once, right after the next present, and the
// frame drawn after it lays its own pixels (the batch leaves nothing of its own behind).
TEST_F(GlBackend, AYardstickBatchAskedForIsTimedAfterTheNextPresentAndTheFrameAfterItDrawsAsItWould)
{
    const auto drawFrame = [&] {
        ClearTo(0xFF0000FFu);
        Device().Begin2d(2, 2, 2, 0, 0);
        Device().DrawSprite2d(nullptr, 0, 0, float(kEdge / 2), float(kEdge), ZUN::GColor::FromARGB(0xFF00FF00u));
        Device().End2d();
    };
    const size_t before = Backend().GetBaselineBatches().secondsPerFrame.size();
    drawFrame();
    Device().Present();
    EXPECT_EQ(before, Backend().GetBaselineBatches().secondsPerFrame.size()) << "none asked for";
    Backend().AskBaselineAfterPresent(3);
    EXPECT_EQ(before, Backend().GetBaselineBatches().secondsPerFrame.size()) << "not before the present";
    drawFrame();
    Device().Present();
    const ZUN::SBaselineBatches batches = Backend().GetBaselineBatches();
    ASSERT_EQ(before + 1, batches.secondsPerFrame.size());
    EXPECT_GT(batches.secondsPerFrame.back(), 0.0);
    EXPECT_GE(batches.wallSeconds, 3.0 * batches.secondsPerFrame.back());
    drawFrame();
    const std::vector<Pixel> p = Read();
    ExpectColour(At(p, 20, 128), 0x00, 0xFF, 0x00, 0);
    ExpectColour(At(p, 200, 128), 0x00, 0x00, 0xFF, 0);
    Device().Present();
    EXPECT_EQ(before + 1, Backend().GetBaselineBatches().secondsPerFrame.size()) << "asked for once";
}

// The cars' dirt and scratches in the sample's mesh effect, drawn by its dirt technique (a
// paint that takes them) over the picture's middle: a red paint under a light from behind the
// eye on a face leaning back from left to right, so that its place along the body (the mask's
// across) runs with the picture's x and its height (the mask's down) with y. The mask's red
// (the mud) and blue (the scratches) rise from none at the left edge to full at the right, its
// green (the dust) is full everywhere. With no level on any sector the paint lays the very
// pixels the plain technique does; a sector's mud level covers its share of the mask, a
// harder mask narrows the edge between clean and muddy, the layer's alpha fades it and its
// colour tints it, scratches show bright metal; the three planes split the face into its six
// sectors, each dusty alone where its own level is.
TEST_F(GlBackend, TheSampleCarsDirtLiesOnItsPaintBySectorMaskLevelHardnessAlphaAndColour)
{
    auto effect = LoadSampleMeshEffect();
    ASSERT_TRUE(effect);
    const ZUN::CEffect::Pass* plain = SampleMeshPass(*effect, "Probed");
    const ZUN::CEffect::Pass* dirty = SampleMeshPass(*effect, "ProbedDirt");
    ASSERT_NE(nullptr, plain);
    ASSERT_NE(nullptr, dirty);
    auto* mask = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    ASSERT_EQ(1, mask->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0));
    {
        uint32_t pitch = 0;
        auto* texels = static_cast<uint8_t*>(mask->LockLevel(0, &pitch));
        ASSERT_NE(nullptr, texels);
        for (uint32_t row = 0; row < 64; ++row)
            for (uint32_t column = 0; column < 64; ++column) {
                uint8_t* t = texels + size_t(row) * pitch + size_t(column) * 4; // B, G, R, A
                const uint8_t rising = uint8_t((column * 255 + 31) / 63);
                t[0] = rising;
                t[1] = 255;
                t[2] = rising;
                t[3] = 255;
            }
        mask->UnlockLevel(0);
    }
    auto* light = new ZUN::CLight(ZUN::kClassDirectionalLight);
    ZUN::ObjectRef::AddRef(light);
    light->SetColor(ZUN::GColor::FromARGB(0xFFC0C0C0u));
    Device().SetLight(0, light);
    Device().SetGlobalAmbient(ZUN::GVector4{0.6f, 0.6f, 0.6f, 1.0f});
    // x from -0.75 to 0.75 at depth 0.2 to 0.8, y from -0.75 to 0.75, facing the eye.
    const float xs[6] = {-0.75f, 0.75f, -0.75f, 0.75f, 0.75f, -0.75f}, ys[6] = {0.75f, 0.75f, -0.75f, 0.75f, -0.75f, -0.75f};
    MeshVertex corners[6];
    for (int i = 0; i < 6; ++i) corners[i] = {xs[i], ys[i], 0.5f + 0.4f * xs[i], 0, 0, -1, 0, 0, 0xFFFFFFFFu};
    ZUN::CVertexDeclaration* declaration = nullptr;
    ZUN::IVertexBuffer* buffer = MeshVertices(corners, 6, declaration);
    using Values = std::map<std::string, std::array<float, 4>>;
    // The paint, its mask seen across the face, and the layers as the sample's stages give them.
    const Values paint = {
        {"Diffuse", {0.8f, 0.15f, 0.1f, 1.0f}},
        {"ReflectionAmount", {0.6f}},
        {"FresnelReflection", {0.3f}},
        {"EnvReflectivity", {0.25f}},
        {"DirtMaskPlace", {1.0f / 0.6f, -0.2f / 0.6f, -1.0f / 1.5f, 0.5f}},
        {"FrontPlane", {0.0f, 1.0f, 0.0f, -0.25f}},
        {"RearPlane", {0.0f, 1.0f, 0.0f, 0.25f}},
        {"MedianPlane", {-1.0f, 0.0f, 0.0f, 0.0f}},
        {"DamageMaskHardness", {64.0f, 64.0f, 0.0f, 64.0f}},
        {"DirtMudColor", {0.36f, 0.26f, 0.17f, 1.0f}},
        {"DirtDustColor", {0.72f, 0.66f, 0.55f, 1.0f}},
        {"ScratchesColor", {0.8f, 0.8f, 0.82f, 1.0f}},
        {"MudLevels", {1.0f, 0.1f, 0.2f, 8.0f}},
        {"DustLevels", {1.0f, 0.2f, 0.3f, 12.0f}},
        {"ScratchLevels", {1.0f, 0.3f, 1.5f, 40.0f}},
    };
    const auto draw = [&](const ZUN::CEffect::Pass* pass, const Values& changed) {
        Values values = paint;
        for (const auto& [name, v] : changed) values[name] = v;
        ClearTo(0xFF000000u);
        ZUN::SPassRecord record;
        record.effect = effect.get();
        record.pass = pass;
        for (const ZUN::CEffect::Sampler& s : pass->samplers) {
            ZUN::ITexture* texture = s.name == "DirtMask" ? mask : nullptr;
            Device().SetTexture(s.slot, texture);
            record.textures[record.textureCount++] = texture ? texture->GetSerial() : 0;
        }
        DrawMeshPass(record, MaterialStartValues(*pass, values), declaration, buffer, {0u});
        for (const ZUN::CEffect::Sampler& s : pass->samplers) Device().SetTexture(s.slot, nullptr);
        return Read();
    };
    // The face's columns (x 32 to 223) along its middle row band (rows 120 to 135, the middle
    // sectors): each column's mean red, green and blue.
    struct Column {
        double r, g, b;
    };
    const auto columns = [](const std::vector<Pixel>& p) {
        std::vector<Column> out;
        for (uint32_t x = 32; x < 224; ++x) {
            Column c{0, 0, 0};
            for (uint32_t y = 120; y < 136; ++y) c.r += At(p, x, y).r, c.g += At(p, x, y).g, c.b += At(p, x, y).b;
            out.push_back({c.r / 16.0, c.g / 16.0, c.b / 16.0});
        }
        return out;
    };
    const std::vector<Pixel> clean = draw(plain, {});
    const std::vector<Column> cleanColumns = columns(clean);
    // Clean: the dirt technique's pixels are the plain technique's, whatever its layers say,
    // the program as written and the variant the clean sectors leave the dirt's code out of
    // (it reads no mask), which a level puts back.
    Backend().SetEffectVariants(false);
    EXPECT_EQ(0, WidestChannelDifference(draw(dirty, {}), clean));
    EXPECT_TRUE(Backend().LastPassProgramUses("DirtMask"));
    Backend().SetEffectVariants(true);
    EXPECT_EQ(0, WidestChannelDifference(draw(dirty, {}), clean));
    EXPECT_FALSE(Backend().LastPassProgramUses("DirtMask"));
    draw(dirty, {{"DirtRearRight", {0, 0, 0, 0.5f}}});
    EXPECT_TRUE(Backend().LastPassProgramUses("DirtMask"));
    EXPECT_EQ(0, WidestChannelDifference(draw(dirty, {{"DamageAlpha", {0.0f, 0.0f, 0.0f, 0.0f}},
                                                      {"DirtMudColor", {0.0f, 1.0f, 0.0f, 1.0f}}}),
                                         clean));
    ASSERT_GT(cleanColumns[96].r, cleanColumns[96].g + 40.0) << "the paint is red";
    // How far each column moved from the clean paint towards the mud (the share of the way its
    // green, which the mud raises and the red paint lacks, went).
    const auto covered = [&](const std::vector<Pixel>& p, const Column& mud) {
        std::vector<double> share;
        const std::vector<Column> c = columns(p);
        for (size_t i = 0; i < c.size(); ++i)
            share.push_back((c[i].g - cleanColumns[i].g) / std::max(1.0, mud.g - cleanColumns[i].g));
        return share;
    };
    const std::vector<Pixel> allMud = draw(dirty, {{"DirtMiddleRight", {1.0f, 0, 0, 0}}, {"DirtMiddleLeft", {1.0f, 0, 0, 0}}});
    const Column mud = columns(allMud).back();
    std::printf("mud at level 1: %.1f %.1f %.1f on the right, the paint %.1f %.1f %.1f\n", mud.r, mud.g, mud.b,
                cleanColumns.back().r, cleanColumns.back().g, cleanColumns.back().b);
    EXPECT_LT(mud.r, cleanColumns.back().r - 30.0) << "the mud browner than the red paint";
    EXPECT_GT(mud.g, cleanColumns.back().g + 20.0);
    // The share of the face's columns a level covers (at least half the way to the mud), and
    // how many columns its edge spans (between a tenth and nine tenths of the way).
    const auto coverage = [&](const std::vector<double>& share, double* edge) {
        double whole = 0.0, across = 0.0;
        for (double s : share) whole += s >= 0.5 ? 1.0 : 0.0, across += s > 0.1 && s < 0.9 ? 1.0 : 0.0;
        if (edge) *edge = across;
        return whole / double(share.size());
    };
    const Values bothMiddles = {{"DirtMiddleLeft", {0.3f, 0, 0, 0}}, {"DirtMiddleRight", {0.3f, 0, 0, 0}}};
    for (const float level : {0.3f, 0.6f}) {
        SCOPED_TRACE(level);
        const std::vector<double> share =
            covered(draw(dirty, {{"DirtMiddleLeft", {level, 0, 0, 0}}, {"DirtMiddleRight", {level, 0, 0, 0}}}), mud);
        double edge = 0.0;
        const double part = coverage(share, &edge);
        std::printf("mud at level %.1f covers %.2f of the face, its edge %.0f columns\n", level, part, edge);
        EXPECT_NEAR(part, level, 0.05) << "the level's share of the mask";
        EXPECT_GT(share.back(), 0.9) << "the right edge, where the mask is full, muddy";
        EXPECT_LT(share.front(), 0.1) << "the left edge, where the mask is none, clean";
    }
    // Hardness: at 64 the edge spans a few columns, at 2 many.
    {
        Values soft = bothMiddles;
        soft["DamageMaskHardness"] = {2.0f, 64.0f, 0.0f, 64.0f};
        double hardEdge = 0.0, softEdge = 0.0;
        coverage(covered(draw(dirty, bothMiddles), mud), &hardEdge);
        coverage(covered(draw(dirty, soft), mud), &softEdge);
        std::printf("the mud's edge: %.0f columns at hardness 64, %.0f at 2\n", hardEdge, softEdge);
        EXPECT_LE(hardEdge, 6.0);
        EXPECT_GE(softEdge, 4.0 * hardEdge + 20.0);
    }
    // Alpha: half of it takes the muddy columns half the way; none leaves the paint.
    {
        Values half = {{"DirtMiddleLeft", {1.0f, 0, 0, 0}}, {"DirtMiddleRight", {1.0f, 0, 0, 0}},
                       {"DamageAlpha", {0.5f, 1.0f, 1.0f, 1.0f}}};
        const std::vector<double> share = covered(draw(dirty, half), mud);
        std::printf("the mud at alpha 0.5: %.2f of the way at the right edge\n", share.back());
        EXPECT_NEAR(share.back(), 0.5, 0.08);
        half["DamageAlpha"] = {0.0f, 1.0f, 1.0f, 1.0f};
        EXPECT_EQ(0, WidestChannelDifference(draw(dirty, half), clean));
    }
    // Colour: a green mud turns the muddy columns green.
    {
        const Column green = columns(draw(dirty, {{"DirtMiddleLeft", {1.0f, 0, 0, 0}},
                                                  {"DirtMiddleRight", {1.0f, 0, 0, 0}},
                                                  {"DirtMudColor", {0.1f, 0.7f, 0.1f, 1.0f}}}))
                                 .back();
        std::printf("a green mud: %.1f %.1f %.1f\n", green.r, green.g, green.b);
        EXPECT_GT(green.g, green.r + 60.0);
        EXPECT_GT(green.g, mud.g + 40.0);
    }
    // Scratches: where the mask's blue lies, bright bare metal in place of the red paint.
    {
        const Column scratched = columns(draw(dirty, {{"DirtMiddleRight", {0, 0, 0, 1.0f}}})).back();
        std::printf("scratched: %.1f %.1f %.1f\n", scratched.r, scratched.g, scratched.b);
        EXPECT_GT(scratched.g + scratched.b, cleanColumns.back().g + cleanColumns.back().b + 150.0);
    }
    // The sectors: each sector's dust alone (the mask full) changes its own part of the face and
    // no other. Front above y 0.25 (rows under 96), rear below -0.25 (rows from 160), the left
    // at x under 0 (columns under 128).
    const char* sectors[6] = {"DirtFrontLeft", "DirtFrontRight", "DirtMiddleLeft", "DirtMiddleRight", "DirtRearLeft", "DirtRearRight"};
    for (int s = 0; s < 6; ++s) {
        SCOPED_TRACE(sectors[s]);
        const std::vector<Pixel> p = draw(dirty, {{sectors[s], {0, 1.0f, 0, 0}}});
        const auto inSector = [&](uint32_t x, uint32_t y) {
            const int band = y < 96 ? 0 : y < 160 ? 1 : 2;
            return band == s / 2 && (x < 128) == (s % 2 == 0);
        };
        uint32_t changedIn = 0, changedOut = 0, in = 0;
        for (uint32_t y = 36; y < 220; ++y)
            for (uint32_t x = 36; x < 220; ++x) {
                if ((y >= 92 && y < 100) || (y >= 156 && y < 164) || (x >= 124 && x < 132)) continue;
                const bool changed = std::abs(int(At(p, x, y).g) - int(At(clean, x, y).g)) > 20;
                if (inSector(x, y)) in += 1, changedIn += changed;
                else changedOut += changed;
            }
        EXPECT_EQ(changedIn, in) << "the sector's own part dusty";
        EXPECT_EQ(changedOut, 0u) << "the other sectors clean";
    }
    ZUN::ObjectRef::Release(buffer);
    ZUN::ObjectRef::Release(declaration);
    ZUN::ObjectRef::Release(mask);
    Device().SetLight(0, nullptr);
    ZUN::ObjectRef::Release(light);
}
