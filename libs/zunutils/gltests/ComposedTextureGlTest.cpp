// A livery painted on the GPU by the OpenGL backend, read back from the target texture,
// against the same livery painted on the processor (CComposedTexture::PaintPixels): the
// base stretched over the target, flat layers tinted and blended over it ("Normal") or into
// it ("Multiply", by the picture's coverage). Drawn in a small window; skipped, saying so, without a display.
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
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlDisplayWindow.h"

namespace {

constexpr uint32_t kWindow = 64;

// A picture keeping 8-bit colour pixels (bytes blue, green, red, alpha) whose texel (x, y)
// is `texel(x, y)` as red, green, blue, alpha.
template <typename Texel>
ZUN::ITexture* MakePicture(uint32_t width, uint32_t height, uint32_t usage, Texel texel)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    if (t->Create(width, height, 1, ZUN::kFormatColor, 0, 0, usage, 0, 0) != 1) {
        ZUN::ObjectRef::Release(t);
        return nullptr;
    }
    uint32_t pitch = 0;
    auto* bytes = static_cast<uint8_t*>(t->LockLevel(0, &pitch));
    if (!bytes) return t;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const std::array<uint8_t, 4> c = texel(x, y);
            uint8_t* d = bytes + size_t(y) * pitch + size_t(x) * 4;
            d[0] = c[2];
            d[1] = c[1];
            d[2] = c[0];
            d[3] = c[3];
        }
    t->UnlockLevel(0);
    return t;
}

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
        m_device->DeclareEffect("CTProjectUV.fx",
                                "ConstAlphaAsMask\nGeneric_tileUV\nGeneric_tileU\nGeneric_tileV\nGeneric_border");
        m_device->DeclareEffect("CTExpand.fx", "ExpandAlphaMask:2\nExpand");
        m_device->DeclareEffect("CTBlend.fx", "Normal");
        ASSERT_TRUE(m_renderer.InitWithTargets(m_device.get(), "Media/Shaders/", ZUN::kClassTexture2D, 64));
        m_device->BeginFrame();
    }
    void TearDown() override
    {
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
    ZUN::ITexture* base = Own(MakePicture(32, 32, ZUN::kUsageTexture, [](uint32_t x, uint32_t y) {
        return std::array<uint8_t, 4>{uint8_t(x * 8), uint8_t(y * 8), 96, 255};
    }));
    ZUN::ITexture* stripe = Own(MakePicture(32, 32, ZUN::kUsageTexture, [](uint32_t x, uint32_t) {
        const uint8_t a = x >= 12 && x < 20 ? 255 : x == 11 || x == 20 ? 128 : 0;
        return std::array<uint8_t, 4>{255, 255, 255, a};
    }));
    ZUN::ITexture* band = Own(MakePicture(32, 32, ZUN::kUsageTexture, [](uint32_t, uint32_t y) {
        return y >= 16 ? std::array<uint8_t, 4>{160, 160, 160, 255} : std::array<uint8_t, 4>{255, 255, 255, 255};
    }));
    // The same band fading in from the left: its coverage grows across the picture.
    ZUN::ITexture* fadingBand = Own(MakePicture(32, 32, ZUN::kUsageTexture, [](uint32_t x, uint32_t y) {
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
        ZUN::ITexture* gpu = Own(MakePicture(64, 64, ZUN::kUsageMipTexture, blank));
        ZUN::ITexture* cpu = Own(MakePicture(64, 64, ZUN::kUsageMipTexture, blank));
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
