// A livery painted on the GPU by the OpenGL backend, read back from the target texture,
// against the same livery painted on the processor (CComposedTexture::PaintPixels): the
// base stretched over the target, flat layers tinted and blended over it ("Normal") or into
// it ("Multiply", by the picture's coverage), and decals projected onto a plate through the
// sample's own projection effect ("CTProjectUV.fx" and its program), spread across the
// plate's edge by the sample's seam spreading ("CTExpand.fx"). Drawn in a small window;
// skipped, saying so, without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/ComposedTextureRender.h"
#include "libs/zunutils/Layer2D.h"
#include "libs/zunutils/Layer3D.h"
#include "libs/zunutils/tests/DecalPlate.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"
#include "platform/render/Object3d.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlDisplayWindow.h"

namespace {

constexpr uint32_t kWindow = 64;

class ComposedTextureGl : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ZUN::GlDisplayWindow::DisplayAvailable()) GTEST_SKIP() << "no display to open a window on (run under Xvfb)";
        ZUN::GameWindow::Options options;
        options.title = "composed texture test";
        options.width = kWindow;
        options.height = kWindow;
        std::string error;
        ASSERT_TRUE(m_window.Open(options, 0, &error)) << error;
        m_device = std::make_unique<ZUN::CRenderDevice>(kWindow, kWindow);
        m_device->SetBackend(m_window.GetBackend());
        // The projection is the sample's effect file with its program, read from its shaders.
        m_files = ZUN::IFileSystem::GetCurrentFileSystem();
        ZUN::IFileSystem::MountDefaultFileSystem();
        m_root = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
        m_device->DeclareEffect("CTBlend.fx", "Normal");
        ASSERT_TRUE(m_renderer.InitWithTargets(m_device.get(), "Media/Shaders/", ZUN::kClassTexture2D, 64))
            << m_device->GetLastEffectError().c_str();
        ASSERT_NE(m_renderer.GetProjectionMaterial()->GetEffect()->GetTechnique(1).passList.size(), 0u)
            << "the projection is drawn by its program";
        m_device->BeginFrame();
    }
    void TearDown() override
    {
        ZUN::SetInstallRoot(m_root.c_str());
        ZUN::IFileSystem::SetCurrentFileSystem(m_files);
        for (ZUN::ITexture* t : m_owned) ZUN::ObjectRef::Release(t);
        m_renderer.Release();
        if (m_device) {
            EXPECT_EQ(0u, m_window.GetGlBackend().GetErrorCount()) << m_window.GetGlBackend().GetLastError();
            m_device.reset();
        }
    }
    ZUN::ITexture* Own(ZUN::ITexture* t)
    {
        if (t) m_owned.push_back(t);
        return t;
    }
    // A layer of `picture` tinted `argb`, blended by `blend`, added to `texture`.
    static void AddLayer(CComposedTexture& texture, ZUN::ITexture* picture, uint32_t argb, int32_t blend)
    {
        CLayer2D layer;
        layer.SetTexture(picture);
        layer.m_bEnabled = true;
        layer.m_iBlendMode = blend;
        layer.m_color = ZUN::GColor::FromARGB(argb);
        texture.AddLayerCopy(&layer);
    }

    // The worst difference of a channel between the GPU's read-back (red, green, blue,
    // alpha) and the processor's painting of `cpu` (bytes blue, green, red, alpha), said with
    // its texel when over `tolerance`.
    static void ExpectAlike(const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h, ZUN::ITexture* cpu,
                            int tolerance)
    {
        uint32_t pitch = 0;
        const auto* painted = static_cast<const uint8_t*>(cpu->LockLevel(0, &pitch));
        ASSERT_NE(nullptr, painted);
        int worst = 0;
        uint32_t worstX = 0, worstY = 0, worstChannel = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* g = &rgba[(size_t(y) * w + x) * 4];
                const uint8_t* p = painted + size_t(y) * pitch + size_t(x) * 4;
                const uint8_t expected[4] = {p[2], p[1], p[0], p[3]};
                for (uint32_t i = 0; i < 4; ++i) {
                    const int d = std::abs(int(g[i]) - int(expected[i]));
                    if (d > worst) {
                        worst = d;
                        worstX = x;
                        worstY = y;
                        worstChannel = i;
                    }
                }
            }
        const uint8_t* g = &rgba[(size_t(worstY) * w + worstX) * 4];
        const uint8_t* p = painted + size_t(worstY) * pitch + size_t(worstX) * 4;
        EXPECT_LE(worst, tolerance) << "texel (" << worstX << ", " << worstY << ") channel " << worstChannel
                                    << ": the GPU's " << int(g[0]) << " " << int(g[1]) << " " << int(g[2]) << " "
                                    << int(g[3]) << ", the processor's " << int(p[2]) << " " << int(p[1]) << " "
                                    << int(p[0]) << " " << int(p[3]);
        cpu->UnlockLevel(0);
    }

    std::string m_root;
    ZUN::IFileSystem* m_files = nullptr;
    ZUN::GlDisplayWindow m_window;
    std::unique_ptr<ZUN::CRenderDevice> m_device;
    CComposedTextureRender m_renderer;
    std::vector<ZUN::ITexture*> m_owned;
};

} // namespace

TEST_F(ComposedTextureGl, TheGpusPaintingOfTheLiveryEqualsTheProcessorsWithinAFewLevels)
{
    // The base: a gradient, red across and green down, opaque. The layers: a stripe down the
    // middle, white where it lies and transparent elsewhere, softened at its edges; a band of
    // grey across the lower half; both half the size of the target, so stretched.
    ZUN::ITexture* base = Own(DecalPlate::Picture(32, 32, ZUN::kUsageTexture, [](uint32_t x, uint32_t y) {
        return std::array<uint8_t, 4>{uint8_t(x * 8), uint8_t(y * 8), 96, 255};
    }));
    ZUN::ITexture* stripe = Own(DecalPlate::Picture(32, 32, ZUN::kUsageTexture, [](uint32_t x, uint32_t) {
        const uint8_t a = x >= 12 && x < 20 ? 255 : x == 11 || x == 20 ? 128 : 0;
        return std::array<uint8_t, 4>{255, 255, 255, a};
    }));
    ZUN::ITexture* band = Own(DecalPlate::Picture(32, 32, ZUN::kUsageTexture, [](uint32_t, uint32_t y) {
        return y >= 16 ? std::array<uint8_t, 4>{160, 160, 160, 255} : std::array<uint8_t, 4>{255, 255, 255, 255};
    }));
    // The same band fading in from the left: its coverage grows across the picture.
    ZUN::ITexture* fadingBand = Own(DecalPlate::Picture(32, 32, ZUN::kUsageTexture, [](uint32_t x, uint32_t y) {
        const uint8_t a = uint8_t(x * 8 + 7);
        return y >= 16 ? std::array<uint8_t, 4>{160, 160, 160, a} : std::array<uint8_t, 4>{255, 255, 255, a};
    }));
    ASSERT_TRUE(base && stripe && band && fadingBand);
    struct Case {
        const char* what;
        bool withBase;
        bool stripe;
        uint32_t stripeColour;
        ZUN::ITexture* multiplied;
        uint32_t multipliedColour;
        // The viewport the game left set (the display's, a corner of the target); empty for
        // the whole window.
        ZUN::SViewport game;
    };
    ZUN::SViewport corner;
    corner.X = 8;
    corner.Width = 24;
    corner.Height = 40;
    const Case cases[] = {
        {"the base alone", true, false, 0, nullptr, 0, {}},
        {"a stripe tinted blue over the base", true, true, 0xFF2040E0u, nullptr, 0, {}},
        {"a half-transparent stripe, then a band multiplied in", true, true, 0x80FFFFFFu, band, 0xFFFFFFFFu, {}},
        {"a stripe over no base", false, true, 0xFFC81E1Eu, nullptr, 0, {}},
        {"a band tinted orange multiplied in at half coverage", true, false, 0, band, 0x80FFA040u, {}},
        {"a band fading in across, multiplied in over a stripe", true, true, 0xFF2040E0u, fadingBand, 0xFFFFFFFFu, {}},
        {"a fading band multiplied into no base", false, true, 0x80C81E1Eu, fadingBand, 0xC0FFFFFFu, {}},
        {"a stripe and a band, the game's viewport on a corner", true, true, 0x80FFFFFFu, fadingBand, 0xFFFFFFFFu,
         corner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* composed = new CComposedTexture;
        ZUN::ObjectRef::AddRef(composed);
        CComposedTexture& texture = *composed;
        texture.Initialize({}, {}, c.withBase ? base : nullptr);
        if (c.stripe) AddLayer(texture, stripe, c.stripeColour, CLayer2D::kBlendNormal);
        if (c.multiplied) AddLayer(texture, c.multiplied, c.multipliedColour, CLayer2D::kBlendMultiply);
        // The car's kind of target: 8-bit colour with its levels, drawn into on the GPU.
        const auto blank = [](uint32_t, uint32_t) { return std::array<uint8_t, 4>{0, 0, 0, 0}; };
        ZUN::ITexture* gpu = Own(DecalPlate::Picture(64, 64, ZUN::kUsageMipTexture, blank));
        ZUN::ITexture* cpu = Own(DecalPlate::Picture(64, 64, ZUN::kUsageMipTexture, blank));
        ASSERT_TRUE(gpu && cpu);
        texture.SetTargetTexture(gpu);
        std::string why;
        m_device->SetViewport(c.game);
        ASSERT_TRUE(texture.Update(&m_renderer, &why)) << why;
        EXPECT_TRUE(m_device->GetViewport() == c.game) << "the game's viewport is put back";
        ASSERT_TRUE(texture.PaintPixels(cpu, &why)) << why;
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(m_window.GetGlBackend().ReadTexture(gpu, rgba, w, h));
        ASSERT_EQ(64u, w);
        ASSERT_EQ(64u, h);
        uint32_t pitch = 0;
        const auto* painted = static_cast<const uint8_t*>(cpu->LockLevel(0, &pitch));
        ASSERT_NE(nullptr, painted);
        int worst = 0;
        uint32_t worstX = 0, worstY = 0, worstChannel = 0;
        for (uint32_t y = 0; y < h; ++y)
            for (uint32_t x = 0; x < w; ++x) {
                const uint8_t* g = &rgba[(size_t(y) * w + x) * 4];
                const uint8_t* p = painted + size_t(y) * pitch + size_t(x) * 4;
                const uint8_t expected[4] = {p[2], p[1], p[0], p[3]};
                for (uint32_t i = 0; i < 4; ++i) {
                    const int d = std::abs(int(g[i]) - int(expected[i]));
                    if (d > worst) {
                        worst = d;
                        worstX = x;
                        worstY = y;
                        worstChannel = i;
                    }
                }
            }
        const uint8_t* g = &rgba[(size_t(worstY) * w + worstX) * 4];
        EXPECT_LE(worst, 3) << "texel (" << worstX << ", " << worstY << ") channel " << worstChannel << ": the GPU's "
                            << int(g[0]) << " " << int(g[1]) << " " << int(g[2]) << " " << int(g[3]);
        cpu->UnlockLevel(0);
        ZUN::ObjectRef::Release(composed);
    }
}

TEST_F(ComposedTextureGl, TheGpusProjectionOfDecalsEqualsTheProcessorsWithinAFewLevels)
{
    // The plate of DecalPlate.h under a gradient base; decals through the box over texel
    // columns 25 to 40 and rows 12 to 51, cut by the mask from row 48 (DecalPlate.h).
    ZUN::ITexture* base = Own(DecalPlate::Picture(32, 32, ZUN::kUsageTexture, [](uint32_t x, uint32_t y) {
        return std::array<uint8_t, 4>{uint8_t(x * 8), uint8_t(y * 8), 96, 255};
    }));
    ZUN::ITexture* picture = Own(DecalPlate::TwoColourDecal(ZUN::kUsageTexture));
    ZUN::ITexture* mask = Own(DecalPlate::LowRowsCutMask(ZUN::kUsageTexture));
    // A picture fading in across, for coverage that is neither none nor whole.
    ZUN::ITexture* fading = Own(DecalPlate::Picture(8, 8, ZUN::kUsageTexture, [](uint32_t x, uint32_t) {
        return std::array<uint8_t, 4>{255, 255, 255, uint8_t(x * 32 + 16)};
    }));
    ZUN::CMesh* plate = DecalPlate::Make();
    auto* object = new ZUN::CObject3d;
    ZUN::ObjectRef::AddRef(object);
    ASSERT_TRUE(base && picture && mask && fading && plate);
    struct Decal {
        ZUN::ITexture* picture;
        int32_t blend;
        uint32_t colour;
        bool tileU, tileV;
    };
    struct Case {
        const char* what;
        std::vector<Decal> decals;
        float rightBy; // the plate moved right under the box, the reference moving it back
    };
    const Case cases[] = {
        {"a Normal decal", {{picture, CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, false}}, 0.0f},
        {"tinted at half coverage, repeated both ways",
         {{picture, CLayer2D::kBlendNormal, 0x80FF4020u, true, true}}, 0.0f},
        {"a run of two, the second fading in over the first",
         {{picture, CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, false},
          {fading, CLayer2D::kBlendNormal, 0xFF2040E0u, false, false}},
         0.0f},
        {"a decal multiplied in after a Normal one",
         {{fading, CLayer2D::kBlendNormal, 0xFFC81E1Eu, true, false},
          {picture, CLayer2D::kBlendMultiply, 0xFFFFFFFFu, false, false}},
         0.0f},
        {"the plate moved and the reference transform moving it back",
         {{picture, CLayer2D::kBlendNormal, 0xFFFFFFFFu, false, false}}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* composed = new CComposedTexture;
        ZUN::ObjectRef::AddRef(composed);
        ZUN::GMatrix world = ZUN::GMatrix::IDENTITY, back = ZUN::GMatrix::IDENTITY;
        world.m[3][0] = c.rightBy;
        back.m[3][0] = -c.rightBy;
        object->SetLocalMatrix(world);
        composed->Initialize({object}, {plate}, base);
        composed->SetReferenceTransform(back);
        for (const Decal& d : c.decals) {
            CLayer3D decal;
            decal.SetTexture(d.picture);
            decal.SetMask(mask);
            decal.m_bEnabled = true;
            decal.m_iBlendMode = d.blend;
            decal.m_color = ZUN::GColor::FromARGB(d.colour);
            decal.m_bTileU = d.tileU;
            decal.m_bTileV = d.tileV;
            decal.m_projector = DecalPlate::Box(4.0625f, 4.0625f, 0.0f, 1.0f, 2.5f, 0.5f);
            composed->AddLayerCopy(&decal);
        }
        const auto blank = [](uint32_t, uint32_t) { return std::array<uint8_t, 4>{0, 0, 0, 0}; };
        ZUN::ITexture* gpu = Own(DecalPlate::Picture(64, 64, ZUN::kUsageMipTexture, blank));
        ZUN::ITexture* cpu = Own(DecalPlate::Picture(64, 64, ZUN::kUsageMipTexture, blank));
        ASSERT_TRUE(gpu && cpu);
        composed->SetTargetTexture(gpu);
        std::string why;
        ASSERT_TRUE(composed->Update(&m_renderer, &why)) << why;
        ASSERT_TRUE(composed->PaintPixels(cpu, &why, m_renderer.GetColorTarget(0)->GetWidth())) << why;
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(m_window.GetGlBackend().ReadTexture(gpu, rgba, w, h));
        ASSERT_EQ(64u, w);
        ASSERT_EQ(64u, h);
        // The decal shows at all: texel (28, 30) is no longer the base's.
        const uint8_t* decalTexel = &rgba[(size_t(30) * w + 28) * 4];
        // Texel 1 lies off the plate beyond the two texels a decal reaching its edge spreads into.
        const uint8_t* baseTexel = &rgba[(size_t(30) * w + 1) * 4];
        EXPECT_FALSE(decalTexel[0] == uint8_t(28 / 2 * 8) && decalTexel[1] == uint8_t(30 / 2 * 8) &&
                     decalTexel[2] == 96)
            << "the GPU drew no decal";
        EXPECT_EQ(baseTexel[2], 96) << "off the plate, beyond the spread, the base stays";
        ExpectAlike(rgba, w, h, cpu, 3);
        ZUN::ObjectRef::Release(composed);
    }
    object->SetLocalMatrix(ZUN::GMatrix::IDENTITY);
    ZUN::ObjectRef::Release(object);
    ZUN::ObjectRef::Release(plate);
}

TEST_F(ComposedTextureGl, TheGpuSpreadsADecalAcrossTheMeshesEdgeAsTheProcessorDoes)
{
    // The plate of DecalPlate.h covers texel columns and rows 4 to 60 of the 64-texel work
    // targets; a decal repeated both ways reaches its every edge, and two texels of the gap
    // around it take the decal's colour, the third keeping the base.
    ZUN::ITexture* base = Own(DecalPlate::Picture(2, 2, ZUN::kUsageTexture, [](uint32_t, uint32_t) {
        return std::array<uint8_t, 4>{100, 100, 100, 255};
    }));
    ZUN::ITexture* picture = Own(DecalPlate::TwoColourDecal(ZUN::kUsageTexture));
    ZUN::ITexture* mask = Own(DecalPlate::Picture(8, 8, ZUN::kUsageTexture, [](uint32_t, uint32_t) {
        return std::array<uint8_t, 4>{255, 255, 255, 255};
    }));
    ZUN::CMesh* plate = DecalPlate::Make();
    auto* object = new ZUN::CObject3d;
    ZUN::ObjectRef::AddRef(object);
    ASSERT_TRUE(base && picture && mask && plate);
    struct Probe {
        uint32_t x, y;
        bool spread; // a texel of the gap the decal spreads into, else the base's
    };
    const Probe probes[] = {{3, 30, true}, {2, 30, true}, {1, 30, false}, {61, 30, true}, {62, 30, true},
                            {63, 30, false}, {30, 3, true}, {30, 2, true}, {30, 1, false}, {0, 0, false}};
    for (const int32_t blend : {CLayer2D::kBlendNormal, CLayer2D::kBlendMultiply}) {
        SCOPED_TRACE(blend == CLayer2D::kBlendNormal ? "Normal" : "Multiply");
        auto* composed = new CComposedTexture;
        ZUN::ObjectRef::AddRef(composed);
        composed->Initialize({object}, {plate}, base);
        CLayer3D decal;
        decal.SetTexture(picture);
        decal.SetMask(mask);
        decal.m_bEnabled = true;
        decal.m_iBlendMode = blend;
        decal.m_bTileU = decal.m_bTileV = true;
        decal.m_projector = DecalPlate::Box(4.0625f, 4.0625f, 0.0f, 1.0f, 2.5f, 0.5f);
        composed->AddLayerCopy(&decal);
        const auto blank = [](uint32_t, uint32_t) { return std::array<uint8_t, 4>{0, 0, 0, 0}; };
        ZUN::ITexture* gpu = Own(DecalPlate::Picture(64, 64, ZUN::kUsageTexture, blank));
        ZUN::ITexture* cpu = Own(DecalPlate::Picture(64, 64, ZUN::kUsageTexture, blank));
        ASSERT_TRUE(gpu && cpu);
        composed->SetTargetTexture(gpu);
        std::string why;
        ASSERT_TRUE(composed->Update(&m_renderer, &why)) << why;
        ASSERT_TRUE(composed->PaintPixels(cpu, &why, m_renderer.GetColorTarget(0)->GetWidth())) << why;
        std::vector<uint8_t> rgba;
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(m_window.GetGlBackend().ReadTexture(gpu, rgba, w, h));
        ASSERT_EQ(64u, w);
        uint32_t pitch = 0;
        const auto* painted = static_cast<const uint8_t*>(cpu->LockLevel(0, &pitch));
        ASSERT_NE(nullptr, painted);
        for (const Probe& p : probes) {
            const uint8_t* g = &rgba[(size_t(p.y) * w + p.x) * 4];
            const uint8_t* c = painted + size_t(p.y) * pitch + size_t(p.x) * 4;
            const bool gpuBase = g[0] == 100 && g[1] == 100 && g[2] == 100;
            const bool cpuBase = c[2] == 100 && c[1] == 100 && c[0] == 100;
            EXPECT_EQ(!p.spread, gpuBase) << "the GPU's texel (" << p.x << ", " << p.y << "): " << int(g[0]) << " "
                                          << int(g[1]) << " " << int(g[2]);
            EXPECT_EQ(!p.spread, cpuBase) << "the processor's texel (" << p.x << ", " << p.y << ")";
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(int(g[i]), int(c[2 - i]), 3) << "texel (" << p.x << ", " << p.y << ") channel " << i;
        }
        cpu->UnlockLevel(0);
        ExpectAlike(rgba, w, h, cpu, 3);
        ZUN::ObjectRef::Release(composed);
    }
    ZUN::ObjectRef::Release(object);
    ZUN::ObjectRef::Release(plate);
}
