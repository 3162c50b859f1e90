// The post effects that pass their input on: the effect mixer (while enabled) and the
// upscaler put their input picture into the bound target, the mixer's graded through its
// colour table; the haze lays its colour over the bound target by distance; the other
// effects draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/render/AfterFX.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

namespace {

ZUN::ITexture* InputCopyTexture(uint32_t usage)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    t->Create(64, 64, 1, ZUN::kFormatColor, 0, 0, usage, 0, 0);
    return t;
}

// The serials of the textures the frame's blits read, in order.
std::vector<uint32_t> BlitSources(const ZUN::CRenderDevice& device)
{
    std::vector<uint32_t> sources;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kBlit) sources.push_back(e.source);
    return sources;
}

} // namespace

TEST(AfterFXInputCopy, TheMixerAndTheUpscalerBlitTheirInputIntoTheBoundTarget)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* input = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    const struct {
        uint32_t effect;
        bool enabled;
        const char* setter;
        int slot;
        bool copies;
    } cases[] = {
        {0x6D0762C8u, true, "SetInputTexture", 0, true},   // the mixer
        {0x6D0762C8u, false, "SetInputTexture", 0, false}, // ... switched off
        {0x3EBD5587u, false, "Initialize", 0, true},       // the upscaler, from its creation
        {0x913C9FEBu, true, "SetInputTexture", 0, false},  // bloom: nothing yet
    };
    for (const auto& c : cases) {
        ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(c.effect);
        ZUN::ObjectRef::AddRef(fx);
        fx->SetTexture(c.setter, input, c.slot);
        fx->SetEnabled(c.enabled);
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, nullptr, 0);
        }
        EXPECT_EQ(BlitSources(device), c.copies ? std::vector<uint32_t>{input->GetSerial()} : std::vector<uint32_t>{})
            << std::hex << c.effect;
        // Its input bound as the target itself: nothing is copied onto itself.
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(input, nullptr);
            fx->Render(&device, nullptr, 0);
        }
        EXPECT_TRUE(BlitSources(device).empty()) << std::hex << c.effect;
        ZUN::ObjectRef::Release(fx);
    }
    ZUN::ObjectRef::Release(input);
    ZUN::ObjectRef::Release(output);
}

// The mixer grades its copy while its mode has the look-up: the blit keeps the grade, its two
// colour tables (the first also named by the event: its serial, the texture as its subject),
// the first's weight and the tone the mixer was given, drawn against the look-up's own tone
// (exposure 1, gamma 1.3, contrast 1.1, desaturation 0.1: the scene's colours unchanged);
// values never given are the own tone's and change nothing. Without the look-up in its mode
// the copy is plain.
TEST(AfterFXInputCopy, TheMixersCopyIsGradedByItsToneAndColourTablesWhileItsModeLooksUp)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* input = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* warm = InputCopyTexture(0);
    ZUN::ITexture* cold = InputCopyTexture(0);
    const float lookUp = float(ZUN::AfterFXBase::kMixerColourLookUp);
    const float unset = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float mode;
        ZUN::ITexture* first;
        ZUN::ITexture* second;
        float firstWeight, exposure, gamma, contrast, desaturation; // NaN: never set
        bool graded;
        float weightDrawn, exposureDrawn, gammaDrawn, contrastDrawn, desaturationDrawn; // the grade's
        float exposureTold, gammaTold, contrastTold, desaturationTold;                    // as asked
    } cases[] = {
        // The own tone: the scene's colours, but for the tint.
        {lookUp, warm, nullptr, 1.0f, 1.0f, 1.3f, 1.1f, 0.1f, true, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.3f, 1.1f, 0.1f},
        {lookUp, warm, nullptr, 1.0f, 1.2f, 1.3f, 1.1f, 0.55f, true, 1.0f, 1.2f, 1.0f, 1.0f, 0.5f, 1.2f, 1.3f, 1.1f, 0.55f},
        {lookUp + 8.0f, warm, cold, 0.6f, unset, unset, unset, unset, true, 0.6f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.3f, 1.1f, 0.1f},
        {lookUp, warm, cold, 1.5f, 0.5f, unset, 2.2f, unset, true, 1.0f, 0.5f, 1.0f, 2.0f, 0.0f, 0.5f, 1.3f, 2.2f, 0.1f}, // weight kept in 0 .. 1
        {lookUp, nullptr, cold, unset, unset, 0.65f, unset, 1.0f, true, 1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 1.0f, 0.65f, 1.1f, 1.0f},
        // No grey at all saturates as much as full grey greys, and no further below it.
        {lookUp, nullptr, nullptr, 1.0f, 1.5f, unset, unset, 0.0f, true, 1.0f, 1.5f, 1.0f, 1.0f, -1.0f, 1.5f, 1.3f, 1.1f, 0.0f}, // tone alone
        {lookUp, nullptr, nullptr, 1.0f, unset, unset, unset, -2.0f, true, 1.0f, 1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1.3f, 1.1f, -2.0f},
        {8.0f, warm, cold, 1.0f, 1.5f, unset, unset, unset, false, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 0.0f}, // bloom only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", weight " << c.firstWeight);
        ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(0x6D0762C8u);
        ZUN::ObjectRef::AddRef(fx);
        fx->SetEnabled(true);
        fx->SetTexture("SetInputTexture", input);
        fx->Set("SetMixerMode", {c.mode});
        fx->SetTexture("SetCLUTTexture", c.first, 0);
        fx->SetTexture("SetCLUTTexture", c.second, 1);
        const std::pair<const char*, float> values[] = {{"SetCLUTFirstTextureWeight", c.firstWeight},
                                                        {"SetCLUTExposure", c.exposure},
                                                        {"SetCLUTGammaCorrection", c.gamma},
                                                        {"SetCLUTContrast", c.contrast},
                                                        {"SetCLUTDesaturation", c.desaturation}};
        for (const auto& [setter, value] : values)
            if (!std::isnan(value)) fx->Set(setter, {value});
        // Every case tints warm: red whole, green to 0.8, blue to 0.4.
        fx->SetColour("SetCLUTWhiteBalance", ZUN::GColor{102, 204, 255, 255});
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, nullptr, 0);
        }
        ASSERT_EQ(BlitSources(device), std::vector<uint32_t>{input->GetSerial()});
        const ZUN::RenderEvent* blit = nullptr;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kBlit) blit = &e;
        ASSERT_NE(blit, nullptr);
        ASSERT_EQ(blit->HasGrade(), c.graded);
        const ZUN::AfterFXBase::DrawnLook drawn = fx->GetLastDrawn();
        EXPECT_EQ(drawn.graded, c.graded);
        EXPECT_FALSE(drawn.vignette);
        ZUN::ITexture* const tables[2] = {c.graded ? c.first : nullptr, c.graded ? c.second : nullptr};
        EXPECT_EQ(blit->value, tables[0] ? tables[0]->GetSerial() : 0u);
        EXPECT_EQ(blit->subject, static_cast<const void*>(tables[0]));
        const ZUN::SColourGrade& g = blit->GetGrade();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(g.tables[i], tables[i]) << "table " << i;
            EXPECT_EQ(drawn.tables[i], tables[i] ? tables[i]->GetSerial() : 0u) << "table " << i;
        }
        const float got[] = {g.firstWeight, g.exposure, g.gamma, g.contrast, g.desaturation};
        const float told[] = {drawn.firstWeight, drawn.exposure, drawn.gamma, drawn.contrast, drawn.desaturation};
        const float want[] = {c.weightDrawn, c.exposureDrawn, c.gammaDrawn, c.contrastDrawn, c.desaturationDrawn};
        const float asked[] = {c.weightDrawn, c.exposureTold, c.gammaTold, c.contrastTold, c.desaturationTold};
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(got[i], want[i]) << "value " << i;
            EXPECT_FLOAT_EQ(told[i], asked[i]) << "value " << i;
        }
        if (c.graded) {
            EXPECT_FLOAT_EQ(1.0f, g.whiteBalance[0]);
            EXPECT_FLOAT_EQ(0.8f, g.whiteBalance[1]);
            EXPECT_FLOAT_EQ(0.4f, g.whiteBalance[2]);
        }
        EXPECT_EQ(fx->GetLastGradeSerial(), tables[0] ? tables[0]->GetSerial() : tables[1] ? tables[1]->GetSerial() : 0u);
        ZUN::ObjectRef::Release(fx);
    }
    // A plain blit of the device names no table and keeps no grade.
    device.BeginFrame();
    device.RecordBlit(input);
    ASSERT_EQ(device.GetEventCount(), 1u);
    EXPECT_EQ(device.GetEvent(0).value, 0u);
    EXPECT_EQ(device.GetEvent(0).subject, nullptr);
    EXPECT_FALSE(device.GetEvent(0).HasGrade());
    for (ZUN::ITexture* t : {input, output, warm, cold}) ZUN::ObjectRef::Release(t);
}

// The vignetting effect darkens the bound target as its mode and values say: edge bands in
// its rectangular mode, else one band round the picture; the colour as set.
TEST(AfterFXInputCopy, TheVignettingEffectRecordsItsVignetteOverTheBoundTarget)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(0x7815EBEFu);
    ZUN::ObjectRef::AddRef(fx);
    const struct {
        uint32_t mode;
        bool rectangular;
        float start, extent, edges[4];
        uint32_t colour;
        bool draws;
    } cases[] = {
        {0, false, -0.1f, 0.5f, {0, 0, 0, 0}, 0xC8102030u, true},
        {ZUN::AfterFXBase::kVignettingRectangular, true, 0.05f, 0.0f, {0, 0, 0.2f, 0.2f}, 0xC8102030u, true},
        // Darkening no pixel, it is not drawn: a clear colour, a band of no width, a band that
        // has faded out before the border, no edge band.
        {0, false, -0.1f, 0.5f, {0, 0, 0, 0}, 0x00102030u, false},
        {0, false, 0.2f, 0.0f, {0, 0, 0, 0}, 0xC8102030u, false},
        {0, false, -0.6f, 0.5f, {0, 0, 0, 0}, 0xC8102030u, false},
        {ZUN::AfterFXBase::kVignettingRectangular, true, 0.05f, 0.0f, {0, 0, 0, 0}, 0xC8102030u, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " start " << c.start << " colour " << std::hex << c.colour);
        fx->SetColour("SetColor", ZUN::GColor::FromARGB(c.colour));
        fx->SetMode(c.mode);
        fx->Set("SetRadialParameters", {c.start, c.extent});
        fx->Set("SetFreeRectParameters", {c.start, c.start, c.start, c.start, c.edges[0], c.edges[1], c.edges[2], c.edges[3]});
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, nullptr, 0);
        }
        std::vector<const ZUN::RenderEvent*> vignettes;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kVignette) vignettes.push_back(&e);
        EXPECT_EQ(fx->GetLastDrawn().vignette, c.draws);
        ASSERT_EQ(vignettes.size(), c.draws ? 1u : 0u);
        if (!c.draws) continue;
        const ZUN::RenderEvent& e = *vignettes[0];
        EXPECT_EQ(e.targets[0], output->GetSerial());
        const ZUN::SVignette& v = e.GetVignette();
        EXPECT_EQ(v.rectangular, c.rectangular);
        EXPECT_FLOAT_EQ(v.start, c.start);
        EXPECT_FLOAT_EQ(v.extent, c.rectangular ? 0.0f : c.extent);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(v.edges[i], c.rectangular ? c.edges[i] : 0.0f) << "edge " << i;
        EXPECT_EQ(v.colour.ToARGB(), 0xC8102030u);
        EXPECT_TRUE(fx->GetLastDrawn().vignette);
    }
    ZUN::ObjectRef::Release(fx);
    ZUN::ObjectRef::Release(output);
}

// The cover of a vignette: full up to the start, fading out across its band; radial from the
// corners in, by edge bands from the edges given (the darker where two meet).
TEST(AfterFXInputCopy, AVignettesCoverFadesAcrossItsBandFromTheBorder)
{
    ZUN::SVignette radial;
    radial.start = 0.0f;
    radial.extent = 0.5f;
    ZUN::SVignette bands;
    bands.rectangular = true;
    bands.start = 0.1f;
    bands.edges[2] = 0.2f; // the top alone
    bands.edges[0] = 0.4f; // and the left
    const struct {
        const ZUN::SVignette* v;
        float u, w, cover;
    } cases[] = {
        {&radial, 0.5f, 0.5f, 0.0f}, {&radial, 0.0f, 0.0f, 1.0f}, {&radial, 1.0f, 1.0f, 1.0f},
        {&radial, 0.0f, 0.5f, 1.0f - (1.0f - std::sqrt(0.5f)) / 0.5f},
        {&bands, 0.5f, 0.05f, 1.0f},  {&bands, 0.5f, 0.2f, 0.5f},  {&bands, 0.5f, 0.95f, 0.0f},
        {&bands, 0.3f, 0.6f, 0.5f},   {&bands, 0.95f, 0.6f, 0.0f}, {&bands, 0.3f, 0.2f, 0.5f},
        {&bands, 0.2f, 0.25f, 0.75f}, // the left band's cover, darker than the top's
    };
    for (const auto& c : cases)
        EXPECT_NEAR(c.v->CoverAt(c.u, c.w), c.cover, 1e-5f) << (c.v->rectangular ? "bands " : "radial ") << c.u << ", " << c.w;
}

// The haze records its colours, strengths and distances over the bound target, seen through
// the render's camera, only while it is enabled in its hazing mode with some strength.
TEST(AfterFXInputCopy, TheHazeRecordsItsValuesThroughTheCameraWhileOnInItsMode)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* depth = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(0xF606313Au);
    ZUN::ObjectRef::AddRef(fx);
    ZUN::CCamera camera;
    camera.SetProjection(1.0f, 1.5f, 0.5f, 800.0f);
    ZUN::GMatrix place = ZUN::GMatrix::IDENTITY;
    place.m[3][0] = 3.0f;
    place.m[3][1] = 7.0f;
    camera.SetLocalMatrix(place);
    fx->SetTexture("SetInputDepthTexture", depth);
    fx->SetColour("SetFogNearColour", ZUN::GColor::FromARGB(0xFF102030u));
    fx->SetColour("SetFogFarColour", ZUN::GColor::FromARGB(0xFF405060u));
    fx->Set("SetFogDistances", {2.0f, 40.0f, 400.0f});
    fx->Set("SetFogFalloff", {10.0f, 50.0f, 0.0f, 0.0f, 1.0f});
    const struct {
        bool enabled;
        float mode, nearStrength, farStrength;
        bool hazes;
    } cases[] = {
        {true, 2.0f, 0.1f, 0.6f, true},
        {false, 2.0f, 0.1f, 0.6f, false}, // switched off
        {true, 0.0f, 0.1f, 0.6f, false},  // its mode leaves the picture alone
        {true, 2.0f, 0.0f, 0.0f, false},  // no strength anywhere
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << " mode " << c.mode << " far " << c.farStrength);
        fx->SetEnabled(c.enabled);
        fx->Set("SetFogMode", {c.mode});
        fx->Set("SetFogStrengthAndDesat", {c.nearStrength, 0.0f, c.farStrength, 0.0f});
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, &camera, 0);
        }
        std::vector<const ZUN::RenderEvent*> hazes;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kHaze) hazes.push_back(&e);
        EXPECT_EQ(fx->GetLastDrawn().hazed, c.hazes);
        ASSERT_EQ(hazes.size(), c.hazes ? 1u : 0u);
        if (!c.hazes) continue;
        const ZUN::RenderEvent& e = *hazes[0];
        EXPECT_EQ(e.targets[0], output->GetSerial());
        EXPECT_EQ(e.value, depth->GetSerial());
        const ZUN::SHaze& h = e.GetHaze();
        EXPECT_EQ(h.nearColour.ToARGB(), 0xFF102030u);
        EXPECT_EQ(h.farColour.ToARGB(), 0xFF405060u);
        EXPECT_FLOAT_EQ(h.nearStrength, c.nearStrength);
        EXPECT_FLOAT_EQ(h.farStrength, c.farStrength);
        EXPECT_FLOAT_EQ(h.deadZone, 2.0f);
        EXPECT_FLOAT_EQ(h.nearDistance, 40.0f);
        EXPECT_FLOAT_EQ(h.farDistance, 400.0f);
        EXPECT_FLOAT_EQ(h.horizon, 10.0f);
        EXPECT_FLOAT_EQ(h.falloff, 50.0f);
        EXPECT_TRUE(h.absoluteHorizon);
        EXPECT_FLOAT_EQ(h.eye.x, 3.0f);
        EXPECT_FLOAT_EQ(h.eye.y, 7.0f);
        // The centre of the far plane lies straight ahead of the eye, at the far distance.
        const float* m = &h.toWorld.m[0][0];
        const float px = m[8] + m[12], py = m[9] + m[13], pz = m[10] + m[14], pw = m[11] + m[15];
        EXPECT_NEAR(px / pw, 3.0f, 1e-2f);
        EXPECT_NEAR(py / pw, 7.0f, 1e-2f);
        EXPECT_NEAR(pz / pw, 800.0f, 1.0f);
    }
    ZUN::ObjectRef::Release(fx);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(output);
}

// The mixer, while its mode has the haze, lays it over its copy (reading its own depth);
// without that bit it only copies.
TEST(AfterFXInputCopy, TheMixerLaysTheHazeOverItsCopyWhileItsModeHasIt)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* input = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* depth = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(0x6D0762C8u);
    ZUN::ObjectRef::AddRef(fx);
    fx->SetEnabled(true);
    fx->SetTexture("SetInputTexture", input);
    fx->SetTexture("SetDepthTexture", depth);
    fx->Set("SetFogStrengthAndDesat", {0.1f, 0.0f, 0.4f, 0.0f});
    for (const float mode : {float(ZUN::AfterFXBase::kMixerHaze), 0.0f}) {
        SCOPED_TRACE(mode);
        fx->Set("SetMixerMode", {mode});
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, nullptr, 0);
        }
        std::vector<ZUN::RenderEventKind> drawn;
        uint32_t depthRead = 0;
        for (const ZUN::RenderEvent& e : device.GetEvents()) {
            if (e.kind == ZUN::RenderEventKind::kBlit) drawn.push_back(e.kind);
            if (e.kind == ZUN::RenderEventKind::kHaze) {
                drawn.push_back(e.kind);
                depthRead = e.value;
                EXPECT_FLOAT_EQ(e.GetHaze().farStrength, 0.4f);
            }
        }
        if (mode != 0.0f) {
            EXPECT_EQ(drawn, (std::vector<ZUN::RenderEventKind>{ZUN::RenderEventKind::kBlit, ZUN::RenderEventKind::kHaze}));
            EXPECT_EQ(depthRead, depth->GetSerial());
        } else {
            EXPECT_EQ(drawn, std::vector<ZUN::RenderEventKind>{ZUN::RenderEventKind::kBlit});
        }
    }
    ZUN::ObjectRef::Release(fx);
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(output);
    ZUN::ObjectRef::Release(input);
}

// The mixer blurs its copy by depth of field while its mode has it: the grade carries the
// distance in focus, the widest disc (held to 16 pixels), the exponent, the depth it reads and
// the camera's place and inverted view-projection. Nothing without the mode's bit, a camera, a
// depth or a disc of half a pixel; a focus or exponent out of range keeps the record's own.
TEST(AfterFXInputCopy, TheMixersCopyIsBlurredByDepthOfFieldWhileItsModeHasIt)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* input = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* depth = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::CCamera camera;
    camera.SetProjection(1.0f, 1.5f, 0.5f, 800.0f);
    ZUN::GMatrix place = ZUN::GMatrix::IDENTITY;
    place.m[3][0] = 3.0f;
    place.m[3][2] = -7.0f;
    camera.SetLocalMatrix(place);
    const float dof = float(ZUN::AfterFXBase::kMixerDepthOfField);
    const struct {
        float mode;
        bool withCamera, withDepth;
        float radius, focus, exponent;
        bool focused;
        float radiusDrawn, focusDrawn, exponentDrawn;
    } cases[] = {
        {dof, true, true, 3.0f, 8.0f, 2.0f, true, 3.0f, 8.0f, 2.0f},
        {dof + 0x10, true, true, 40.0f, -1.0f, 99.0f, true, 16.0f, 10.0f, 1.0f}, // held, or the record's own
        {dof, true, true, 0.4f, 8.0f, 2.0f, false, 0, 0, 0},                   // under half a pixel
        {dof, false, true, 3.0f, 8.0f, 2.0f, false, 0, 0, 0},                  // no camera
        {dof, true, false, 3.0f, 8.0f, 2.0f, false, 0, 0, 0},                  // no depth
        {0x10, true, true, 3.0f, 8.0f, 2.0f, false, 0, 0, 0},                  // the look-up alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", radius " << c.radius);
        ZUN::AfterFXBase* fx = ZUN::AfterFXManager::Create(0x6D0762C8u);
        ZUN::ObjectRef::AddRef(fx);
        fx->SetEnabled(true);
        fx->SetTexture("SetInputTexture", input);
        if (c.withDepth) fx->SetTexture("SetDepthTexture", depth);
        fx->Set("SetMixerMode", {c.mode});
        fx->Set("SetDofMaxCircleOfConfusionPixelSize", {c.radius});
        fx->Set("SetDofFocus", {c.focus});
        fx->Set("SetDofExponent", {c.exponent});
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            fx->Render(&device, c.withCamera ? &camera : nullptr, 0);
        }
        const ZUN::RenderEvent* blit = nullptr;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kBlit) blit = &e;
        ASSERT_NE(blit, nullptr);
        const bool graded = c.focused || (uint32_t(c.mode) & ZUN::AfterFXBase::kMixerColourLookUp);
        ASSERT_EQ(blit->HasGrade(), graded);
        EXPECT_EQ(fx->GetLastDrawn().focused, c.focused);
        if (!graded) {
            ZUN::ObjectRef::Release(fx);
            continue;
        }
        const ZUN::SColourGrade& g = blit->GetGrade();
        EXPECT_EQ(g.HasFocus(), c.focused);
        if (c.focused) {
            EXPECT_EQ(g.focus.depth, depth);
            EXPECT_FLOAT_EQ(g.focus.maxRadius, c.radiusDrawn);
            EXPECT_FLOAT_EQ(fx->GetLastDrawn().focusRadius, c.radiusDrawn);
            EXPECT_FLOAT_EQ(g.focus.distance, c.focusDrawn);
            EXPECT_FLOAT_EQ(g.focus.exponent, c.exponentDrawn);
            EXPECT_FLOAT_EQ(g.focus.eye.x, 3.0f);
            EXPECT_FLOAT_EQ(g.focus.eye.z, -7.0f);
            // The inverted view-projection takes the view's centre at the far plane ahead of the eye.
            ZUN::GVector4 far, clip;
            clip.Construct(0.0f, 0.0f, 1.0f, 1.0f);
            D3DXVec4Transform(&far, &clip, &g.focus.toWorld);
            EXPECT_NEAR(far.x / far.w, 3.0f, 0.01f);
            EXPECT_GT(std::abs(far.z / far.w + 7.0f), 100.0f);
        }
        ZUN::ObjectRef::Release(fx);
    }
    ZUN::ObjectRef::Release(depth);
    ZUN::ObjectRef::Release(output);
    ZUN::ObjectRef::Release(input);
}

// The haze's share by distance and height: none within the dead zone, rising to the near
// strength, then to the far one, thinning out above the horizon over the falloff.
TEST(AfterFXInputCopy, AHazesShareRisesWithDistanceAndThinsAboveTheHorizon)
{
    ZUN::SHaze h;
    h.nearStrength = 0.2f;
    h.farStrength = 0.6f;
    h.deadZone = 10.0f;
    h.nearDistance = 20.0f;
    h.farDistance = 120.0f;
    h.eye = ZUN::GVector3{0.0f, 5.0f, 0.0f};
    const struct {
        float distance, height, falloff, share;
    } cases[] = {
        {5.0f, 0.0f, 0.0f, 0.0f},    {10.0f, 0.0f, 0.0f, 0.0f},  {15.0f, 0.0f, 0.0f, 0.1f},
        {20.0f, 0.0f, 0.0f, 0.2f},   {70.0f, 0.0f, 0.0f, 0.4f},  {500.0f, 0.0f, 0.0f, 0.6f},
        {500.0f, 5.0f, 10.0f, 0.6f}, {500.0f, 10.0f, 10.0f, 0.3f}, {500.0f, 40.0f, 10.0f, 0.0f},
    };
    for (const auto& c : cases) {
        h.falloff = c.falloff;
        EXPECT_NEAR(h.ShareAt(c.distance, c.height), c.share, 1e-5f) << c.distance << " m, " << c.height << " m high";
    }
}

// The bloom, while enabled with its mode glowing, records its input's glow into its first
// "Initialize" picture (the second its spread's work) with its values, none when it has no
// strength or nowhere to glow into; the mixer, while its mode has the bloom, adds the glow to
// its copy at its strength (a copy graded for that alone when its look-up is off).
TEST(AfterFXInputCopy, TheBloomRecordsItsGlowAndTheMixerAddsItWhileTheirModesHaveIt)
{
    ZUN::CRenderDevice device(64, 64);
    ZUN::ITexture* input = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* glow = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* work = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::ITexture* output = InputCopyTexture(ZUN::kUsageRenderTarget);
    ZUN::AfterFXBase* bloom = ZUN::AfterFXManager::Create(0x913C9FEBu);
    ZUN::AfterFXBase* mixer = ZUN::AfterFXManager::Create(0x6D0762C8u);
    ZUN::ObjectRef::AddRef(bloom);
    ZUN::ObjectRef::AddRef(mixer);
    bloom->SetTexture("SetInputTexture", input);
    bloom->SetTexture("Initialize", work, 1);
    bloom->Set("SetBloomStartThreshold", {0.8f});
    bloom->Set("SetBloomGammaCorrection", {1.5f});
    bloom->Set("SetBloomDesaturation", {0.3f});
    bloom->Set("SetBloomPreMultiplier", {1.25f});
    mixer->SetEnabled(true);
    mixer->SetTexture("SetInputTexture", input);
    mixer->SetTexture("SetBloomTexture", glow);
    const struct {
        bool enabled, into;
        float mode, strength;
        bool glows;
    } cases[] = {
        {true, true, 0x11, 1.2f, true},
        {true, false, 0x11, 1.2f, false}, // no picture to glow into
        {false, true, 0x11, 1.2f, false}, // switched off
        {true, true, 0x12, 1.2f, false},  // its mode only looks up
        {true, true, 0x11, 0.0f, false},  // no strength
        {true, true, 0x11, std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.into << " mode " << c.mode << " strength " << c.strength);
        bloom->SetTexture("Initialize", c.into ? glow : nullptr, 0);
        bloom->SetEnabled(c.enabled);
        bloom->Set("SetBloomMode", {c.mode});
        bloom->Set("SetBloomStrength", {c.strength});
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            bloom->Render(&device, nullptr, 0);
        }
        std::vector<const ZUN::RenderEvent*> blooms;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kBloom) blooms.push_back(&e);
        EXPECT_EQ(bloom->GetLastDrawn().bloomed, c.glows);
        ASSERT_EQ(blooms.size(), c.glows ? 1u : 0u);
        if (!c.glows) continue;
        EXPECT_EQ(blooms[0]->source, input->GetSerial());
        EXPECT_EQ(blooms[0]->value, glow->GetSerial());
        const ZUN::SBloom& b = blooms[0]->GetBloom();
        EXPECT_EQ(b.glow, glow);
        EXPECT_EQ(b.work, work);
        EXPECT_FLOAT_EQ(b.start, 0.8f);
        EXPECT_FLOAT_EQ(b.gamma, 1.5f);
        EXPECT_FLOAT_EQ(b.desaturation, 0.3f);
        EXPECT_FLOAT_EQ(b.preMultiplier, 1.25f);
        EXPECT_FLOAT_EQ(b.strength, 1.2f);
        EXPECT_TRUE(b.composite); // mode bit 0x10: no mixer composites it
        // Brighter than the start (after the pre-multiplier) glows, more the brighter, all of
        // it at full brightness; the start and below do not.
        EXPECT_FLOAT_EQ(b.ShareOf(0.6f, 0.6f, 0.6f), 0.0f);
        EXPECT_NEAR(b.ShareOf(0.7f, 0.7f, 0.7f), std::pow(0.375f, 1.5f), 1e-4f);
        EXPECT_NEAR(b.ShareOf(0.75f, 0.75f, 0.75f), std::pow(0.6875f, 1.5f), 1e-4f);
        EXPECT_FLOAT_EQ(b.ShareOf(1.0f, 1.0f, 1.0f), 1.0f);
    }
    // The mixer's copy: the glow at the mixer's strength while its mode has the bloom.
    const struct {
        float mode, strength;
        bool glows, graded;
    } mixes[] = {
        {float(ZUN::AfterFXBase::kMixerBloom), 1.2f, true, false},
        {float(ZUN::AfterFXBase::kMixerBloom | ZUN::AfterFXBase::kMixerColourLookUp), 1.2f, true, true},
        {float(ZUN::AfterFXBase::kMixerBloom), 0.0f, false, false},
        {0.0f, 1.2f, false, false},
    };
    for (const auto& m : mixes) {
        SCOPED_TRACE(testing::Message() << "mixer mode " << m.mode << " strength " << m.strength);
        mixer->Set("SetMixerMode", {m.mode});
        mixer->Set("SetBloomStrength", {m.strength});
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output, nullptr);
            mixer->Render(&device, nullptr, 0);
        }
        const ZUN::RenderEvent* blit = nullptr;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kBlit) blit = &e;
        ASSERT_NE(blit, nullptr);
        EXPECT_EQ(blit->HasGrade(), m.glows || m.graded);
        EXPECT_EQ(blit->GetGrade().HasGlow(), m.glows);
        EXPECT_EQ(mixer->GetLastDrawn().glowed, m.glows);
        EXPECT_EQ(mixer->GetLastDrawn().graded, m.graded);
        if (m.glows) {
            EXPECT_EQ(blit->GetGrade().glow, glow);
            EXPECT_FLOAT_EQ(blit->GetGrade().glowStrength, 1.2f);
        }
    }
    ZUN::ObjectRef::Release(mixer);
    ZUN::ObjectRef::Release(bloom);
    ZUN::ObjectRef::Release(output);
    ZUN::ObjectRef::Release(work);
    ZUN::ObjectRef::Release(glow);
    ZUN::ObjectRef::Release(input);
}
