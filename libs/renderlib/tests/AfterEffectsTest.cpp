// The post effects driven from a scene's after-effect configuration: the light-facing
// blend of the tone values, the colour look-up tables, the routing through the effect
// mixer, the depth effects, flare, rain, motion blur, upscaler and vignetting, and the
// copy and blend rules of the configuration.
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "libs/renderlib/afx/AfxMixerRenderSection.h"
#include "libs/renderlib/afx/BloomRenderSection.h"
#include "libs/renderlib/afx/DepthInverterRenderSection.h"
#include "libs/renderlib/afx/DofRenderSection.h"
#include "libs/renderlib/afx/FlareRenderSection.h"
#include "libs/renderlib/afx/FogRenderSection.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/afx/MotionBlurRenderSection.h"
#include "libs/renderlib/afx/RainRenderSection.h"
#include "libs/renderlib/afx/SsaoRenderSection.h"
#include "libs/renderlib/afx/UpscalerRenderSection.h"
#include "libs/renderlib/afx/Wiper.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/SkyGradientRenderSection.h"
#include "libs/renderlib/sections/VignettingRenderSection.h"
#include "libs/renderlib/world/NamedTextureTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/render/Effect.h"
#include "platform/render/FlareEffect.h"
#include "libs/zunutils/RenderStateCodes.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "platform/engine/Hash.h"
#include "platform/render/RenderDeviceTargetContext.h"
#include "platform/render/Texture.h"

using namespace RenderLib;

namespace {

ZUN::GMatrix Facing(float x, float y, float z)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[2][0] = x;
    m.m[2][1] = y;
    m.m[2][2] = z;
    return m;
}

ZUN::ITexture* NamedTexture(const char* name, uint32_t width = 16, uint32_t height = 16)
{
    auto* t = new ZUN::CTexture2D;
    t->Create(width, height, 1, 21, 0, 0, 0, 0, 0);
    t->SetNameId(ZUN::CObjectId::HashOf(name));
    return t;
}

// The first colour table each blit of the mixer's picture was graded through (0: none).
std::vector<uint32_t> BlitGrades(const ZUN::CRenderDevice& device)
{
    std::vector<uint32_t> grades;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kBlit) grades.push_back(e.value);
    return grades;
}

// A bloom with its effect and a light, looking the way the light shines unless told.
struct BloomRig {
    BloomRig()
    {
        bloom.CreateEffect();
        light.SetLocalMatrix(Facing(0.0f, 0.0f, 1.0f));
        camera.SetLocalMatrix(Facing(0.0f, 0.0f, 1.0f));
        bloom.SetLight(&light);
        ZUN::ObjectRef::AddRef(&light); // kept on the stack: the bloom's reference never frees it
    }
    ZUN::AfterFXBase& fx() { return *bloom.GetEffect(); }

    CXR_Bloom bloom;
    ZUN::CObject3d light;
    ZUN::CCamera camera;
    ZUN::CRenderDevice device{1280, 720};
};

TEST(Bloom, TheLightFacingFactorRunsFromBehindToIntoTheLight)
{
    const ZUN::GMatrix light = Facing(0.0f, -0.5f, 1.0f);
    struct Case {
        ZUN::GMatrix camera;
        float factor;
    } cases[] = {
        {Facing(0.0f, 0.0f, 1.0f), 0.0f},  // light behind the camera
        {Facing(0.0f, 0.0f, -1.0f), 1.0f}, // looking into it
        {Facing(1.0f, 0.0f, 0.0f), 0.5f},
        {Facing(0.0f, -1.0f, 0.0f), 1.0f}, // straight down: nothing to tell
    };
    for (const Case& c : cases) EXPECT_NEAR(CXR_Bloom::LightFacingFactor(c.camera, light), c.factor, 1e-6f);
    EXPECT_EQ(CXR_Bloom::LightFacingFactor(Facing(0.0f, 0.0f, 1.0f), Facing(0.0f, 1.0f, 0.0f)), 1.0f);
}

TEST(Bloom, UnsetNoLightValuesGiveTheLightValueAtEveryAngle)
{
    BloomRig rig;
    CXR_Bloom::ParamSet params;
    params.m_Bloom.BloomEnable = true;
    params.m_Bloom.StrengthNoLight = 1.0f;
    rig.bloom.SetParams(params);
    for (const ZUN::GMatrix& view : {Facing(0.0f, 0.0f, 1.0f), Facing(0.0f, 0.0f, -1.0f), Facing(1.0f, 0.0f, 0.0f)}) {
        rig.camera.SetLocalMatrix(view);
        rig.bloom.Render(&rig.device, &rig.camera);
        EXPECT_FLOAT_EQ(rig.fx().Value("SetBloomStartThreshold"), 0.67f);
    }
    // A set "NoLight" value is what a camera with the light behind it gets.
    rig.camera.SetLocalMatrix(Facing(0.0f, 0.0f, 1.0f));
    rig.bloom.Render(&rig.device, &rig.camera);
    EXPECT_FLOAT_EQ(rig.fx().Value("SetBloomStrength"), 1.0f);
    EXPECT_EQ(rig.fx().Value("SetBloomMode"), float(1 + 0x10));
    EXPECT_EQ(rig.fx().GetRenderCount(), 4);
}

TEST(Bloom, WithoutALightTheBloomIsNeverEnabled)
{
    CXR_Bloom bloom;
    bloom.CreateEffect();
    CXR_Bloom::ParamSet params;
    params.m_Bloom.BloomEnable = true;
    bloom.SetParams(params);
    EXPECT_FALSE(bloom.IsEnabled());
    BloomRenderSection section;
    ASSERT_EQ(section.Initialize(nullptr, nullptr, nullptr), 1);
    section.GetEffectObject()->SetParams(params);
    section.SyncPhase();
    EXPECT_EQ(section.GetEnableFlags(), 0u);
}

struct LookUpRig : BloomRig {
    LookUpRig()
    {
        for (const char* name : {"NeutralRGBTable", "lutA", "lutB"}) {
            ZUN::ITexture* t = NamedTexture(name);
            textures.Add(t);
            table.Add(t->GetNameId(), t);
        }
        bloom.SetTextureManager(&textures);
        bloom.SetTextureTable(&table);
    }
    void Apply(const char* first, const char* second)
    {
        CXR_Bloom::ParamSet params;
        params.m_CLUT.m_bCLUTEnable = true;
        params.m_CLUT.m_fFirstTextureWeight = 0.75f;
        params.m_CLUT.m_CLUTTexture = first;
        params.m_CLUT.m_CLUTSecondTexture = second;
        bloom.SetParams(params);
        bloom.CheckCLUTNames();
        bloom.Render(&device, &camera);
    }
    ZUN::ITexture* Slot(int i) { return fx().Texture("SetCLUTTexture", i); }
    ZUN::ITexture* Named(const char* name) { return table.Find(ZUN::CObjectId::HashOf(name)); }

    ZUN::TManager<ZUN::ITexture> textures;
    NamedTextureTable table;
};

TEST(Bloom, OneLookUpTableFillsBothSlotsAndUnknownNamesFallBackToNeutral)
{
    LookUpRig rig;
    rig.Apply("lutA", "");
    EXPECT_EQ(rig.Slot(0), rig.Named("lutA"));
    EXPECT_EQ(rig.Slot(1), rig.Named("lutA"));
    EXPECT_EQ(rig.bloom.GetCLUTTexture(1), rig.Named("lutA"));
    EXPECT_FLOAT_EQ(rig.fx().Value("SetCLUTFirstTextureWeight"), 0.75f);

    LookUpRig other;
    other.Apply("nowhere", "lutB");
    EXPECT_EQ(other.Slot(0), other.Named("NeutralRGBTable"));
    EXPECT_EQ(other.Slot(1), other.Named("lutB"));
}

TEST(Bloom, RenamedTablesLoadOnceTheTextureCountChanges)
{
    LookUpRig rig;
    rig.Apply("lutA", "lutA");
    ASSERT_EQ(rig.Slot(0), rig.Named("lutA"));
    rig.Apply("lutB", "lutB");
    // The name changed but no texture came or went since the first load... the count seen
    // was reset by the rename, so the tables load at once.
    EXPECT_EQ(rig.Slot(0), rig.Named("lutB"));
    // A second apply with the same names keeps the tables and does not look again.
    rig.fx().ClearAll();
    rig.Apply("lutB", "lutB");
    EXPECT_EQ(rig.Slot(0), nullptr);
    EXPECT_EQ(rig.bloom.GetCLUTTexture(0), rig.Named("lutB"));
}

TEST(Bloom, TablesWaitForTheTextureManagerToChange)
{
    LookUpRig rig;
    rig.Apply("lutA", "");
    // Forgotten tables (a rename back and forth) load only when the count moved.
    CXR_Bloom::ParamSet params = rig.bloom.GetParams();
    params.m_CLUT.m_CLUTTexture = "lutB";
    rig.bloom.SetParams(params);
    rig.bloom.CheckCLUTNames();
    rig.bloom.Render(&rig.device, &rig.camera); // count seen was reset to 0: loads
    ASSERT_EQ(rig.bloom.GetCLUTTexture(0), rig.Named("lutB"));
    EXPECT_FALSE(rig.bloom.IsReloadPending());
}

TEST(AfterEffectsConfig, ALookUpBlendCrossFadesFromTheFirstTableToTheOther)
{
    CXR_AfterEffectsConfig a, b;
    a.m_Bloom.m_CLUT.m_CLUTTexture = "A";
    b.m_Bloom.m_CLUT.m_CLUTTexture = "B";
    b.m_Bloom.m_CLUT.m_WhiteBalance = ZUN::GColor{0, 0, 0, 255};
    a.Blend(b, 0.25f);
    EXPECT_EQ(a.m_Bloom.m_CLUT.m_CLUTTexture, "A");
    EXPECT_EQ(a.m_Bloom.m_CLUT.m_CLUTSecondTexture, "B");
    EXPECT_FLOAT_EQ(a.m_Bloom.m_CLUT.m_fFirstTextureWeight, 0.75f);
    EXPECT_EQ(a.m_Bloom.m_CLUT.m_WhiteBalance.r, 192); // 255 - 255 * 16384 / 65536, truncated
}

TEST(AfterEffectsConfig, CopyBlendAndNothingByWeight)
{
    CXR_AfterEffectsConfig other;
    other.m_MotionBlur.m_fStrength = 0.5f;
    other.m_Haze.NearStrength = 0.9f;
    other.m_Haze.HazeActive = true;
    other.m_Haze.HorizonHeight = 10.0f;
    other.m_Drops.WaterDropName = "other";
    other.m_Flare.NumFlare = 3;
    other.SetSceneId(7);
    struct Case {
        float weight;
        float strength;
        bool haze;
        float horizon;
    } cases[] = {{1.0f, 0.5f, true, 10.0f}, {0.5f, 0.3f, true, 5.0f}, {0.0f, 0.1f, false, 0.0f},
                 {1e-7f, 0.1f, false, 0.0f}};
    for (const Case& c : cases) {
        CXR_AfterEffectsConfig config;
        config.Blend(other, c.weight);
        EXPECT_FLOAT_EQ(config.m_MotionBlur.m_fStrength, c.strength) << c.weight;
        EXPECT_EQ(config.m_Haze.HazeActive, c.haze) << c.weight;
        // Neither a copy nor a blend touches the haze strengths, the names or the chain.
        EXPECT_FLOAT_EQ(config.m_Haze.NearStrength, 0.2f);
        EXPECT_EQ(config.m_Drops.WaterDropName, "waterdrop");
        EXPECT_EQ(config.m_Flare.NumFlare, 0);
        EXPECT_EQ(config.GetSceneId(), 0u);
        EXPECT_FLOAT_EQ(config.m_Haze.HorizonHeight, c.weight == 1.0f ? 0.0f : c.horizon) << c.weight;
    }
    // A horizon measured another way never blends; only the switch follows.
    CXR_AfterEffectsConfig config;
    other.m_Haze.AbsoluteHorizonHeight = true;
    config.Blend(other, 0.5f);
    EXPECT_EQ(config.m_Haze.HorizonHeight, 0.0f);
    EXPECT_TRUE(config.m_Haze.HazeActive);
}

TEST(AfterEffectsConfig, VignettingBlendsSwitchesByEitherAndStartByWeight)
{
    VignettingRenderSection::VignettingParams a, b;
    a.Left = a.Right = false;
    b.Left = b.Right = false;
    b.Top = true;
    b.Start = 0.1f;
    b.Color = ZUN::GColor{1, 2, 3, 4};
    for (float w : {0.1f, 0.5f, 0.9f}) {
        VignettingRenderSection::VignettingParams v = a;
        v.BlendTowards(b, w);
        EXPECT_TRUE(v.Top);
        EXPECT_FALSE(v.Left);
        EXPECT_EQ(v.Color.a, 4);
    }
    a.BlendTowards(b, 0.5f);
    EXPECT_NEAR(a.Start, 0.0f, 1e-7f);
}

// A world whose one scene holds the post-effect sections asked for.
class SceneEffects : public TWorldFixture<> {
protected:
    CWorldScene* SceneWith(std::initializer_list<uint32_t> kinds, SceneEntryTargets targets = {2, 2, 1, 1, 2, 0})
    {
        std::vector<std::pair<uint32_t, SceneEntryTargets>> entries;
        for (uint32_t kind : kinds) entries.emplace_back(kind, targets);
        return SceneWith(entries);
    }
    // Each section with its own targets.
    CWorldScene* SceneWith(const std::vector<std::pair<uint32_t, SceneEntryTargets>>& kinds)
    {
        ZUN::CGrowableArray<SceneEntryDesc> entries;
        for (const auto& [kind, targets] : kinds) {
            CWorldRenderSection* section = CreateRenderSectionById(kind, kPlugInNone, kSorterNone, kReflectionNone);
            EXPECT_NE(section, nullptr) << std::hex << kind;
            if (!section) continue;
            m_world->AttachRenderSection("Effects", section);
            m_sections.push_back(section);
            entries.EmplaceBack(section, kSkipVisibility, targets);
        }
        auto* scene = MemNew<CDefaultWorldScene>();
        scene->SetName("Main");
        m_world->AddScene(scene, entries, nullptr);
        Frame();
        return scene;
    }
    ZUN::CRenderDevice m_device;
    std::vector<CWorldRenderSection*> m_sections;
};

TEST_F(SceneEffects, AnEnabledMixerCompositesHazeDepthOfFieldAndGrading)
{
    CWorldScene* scene = SceneWith({kSectionAfxMixer, kSectionAfxDOF, kSectionAfxFog, kSectionAfxBloom,
                                    kSectionAfxFlare});
    ASSERT_NE(scene->GetAfxMixer(), nullptr);
    CXR_AfterEffectsConfig config;
    config.m_Dof.Active = true;
    config.m_Haze.HazeActive = true;
    config.m_Bloom.m_CLUT.m_bCLUTEnable = true;
    config.m_Flare.RadialGlowActive = true;
    for (bool mixerOn : {true, false}) {
        config.m_AfxMixer.enable = mixerOn;
        config.ApplyToScene(scene, true, true, nullptr);
        EXPECT_EQ(scene->GetDepthOfField()->GetParams().selfRender, !mixerOn);
        EXPECT_EQ(scene->GetFog()->GetParams().HazeActive, !mixerOn);
        EXPECT_EQ(scene->GetBloom()->GetParams().selfComposite, !mixerOn);
        EXPECT_EQ(scene->GetBloom()->GetParams().m_Bloom.particleSource, mixerOn);
        EXPECT_EQ(scene->GetFlare()->GetParams().selfComposite, !mixerOn);
        const CXR_AfxMixer::SXR_Params& mix = scene->GetAfxMixer()->GetParams();
        EXPECT_EQ(mix.haze.HazeActive, mixerOn);
        EXPECT_EQ(mix.dof.Active, mixerOn);
        if (mixerOn) EXPECT_FALSE(mix.dof.selfRender);
    }
    // The depth of field draws with engine mode 0 in mixer mode.
    config.m_AfxMixer.enable = true;
    config.ApplyToScene(scene, true, true, nullptr);
    ZUN::CCamera camera;
    scene->GetDepthOfField()->Render(&m_device, &camera);
    EXPECT_EQ(scene->GetDepthOfField()->GetEffect()->GetMode(), 0u);
    // With the fog switch off the mixer's haze is cleared, the haze keeps what it had.
    config.ApplyToScene(scene, false, true, nullptr);
    EXPECT_FALSE(scene->GetAfxMixer()->GetParams().haze.HazeActive);
}

TEST_F(SceneEffects, TheScenesDrawsWriteTheirDepthPictureOnlyInFramesWhoseDepthOfFieldIsOn)
{
    const SceneEntryTargets reads{2, 1, 2, 2, 2, 0};
    CWorldScene* scene = SceneWith({{kSectionAfxFog, reads}, {kSectionAfxDOF, reads}, {kSectionAfxMixer, reads}});
    ASSERT_NE(scene->GetAfxMixer(), nullptr);
    ASSERT_NE(scene->GetDepthOfField(), nullptr);
    struct Case {
        bool dof, mixer, written;
    } cases[] = {{true, false, true}, {true, true, true}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        CXR_AfterEffectsConfig config;
        config.m_Haze.HazeActive = true;
        config.m_Dof.Active = c.dof;
        config.m_AfxMixer.enable = c.mixer;
        config.ApplyToScene(scene, true, true, nullptr);
        Frame();
        ASSERT_EQ(1, scene->Render(m_engine->GetRenderDevice(), 0.0f, 0.02f));
        EXPECT_EQ(c.written, m_targets->IsDepthPictureWritten()) << "depth of field " << c.dof << ", mixer " << c.mixer;
        TargetSet set;
        m_targets->ResolveTargets(SceneEntryTargets{2, 2, 1, 1, 2, 0}, set);
        EXPECT_EQ(c.written ? 2u : 1u, set.colourCount) << "depth of field " << c.dof << ", mixer " << c.mixer;
    }
}

TEST_F(SceneEffects, TheFramesGradeAndVignettingAreDrawnOverTheMixersPictureOfTheWorldsFrame)
{
    // The mixer as the race draws it: from the scene's picture into the other scene buffer,
    // then the vignetting over that buffer.
    CWorldScene* scene = SceneWith({kSectionAfxMixer}, SceneEntryTargets{2, 1, 2, 1, 2, 0});
    ASSERT_NE(scene->GetAfxMixer(), nullptr);
    CWorldScene* vignetted = SceneWith({{kSectionAfxMixer, SceneEntryTargets{2, 1, 2, 1, 2, 0}},
                                        {kSectionVignetting, SceneEntryTargets{2, 1, 1, 1, 2, 0}}});
    ASSERT_NE(vignetted->GetVignettingSection(), nullptr);
    ZUN::ITexture* sepia = NamedTexture("PhotoGradeSepia");
    m_world->GetTextureManager().Add(sepia);
    const uint64_t ids[] = {sepia->GetNameId()};
    m_world->RegisterTextures(ids, 1);
    ASSERT_EQ(m_world->GetNamedTextures().Find(sepia->GetNameId()), sepia);
    // A device of the test's own, gone (with what it holds) before the fixture counts.
    ZUN::CRenderDevice device;
    auto draw = [&](CWorldScene* s, bool lookUp, bool vignetting) {
        CXR_AfterEffectsConfig config;
        config.m_Bloom.m_CLUT.m_bCLUTEnable = lookUp;
        config.m_Bloom.m_CLUT.m_CLUTTexture = "PhotoGradeSepia";
        config.m_Bloom.m_CLUT.m_fContrast = 1.25f;
        config.m_Bloom.m_CLUT.m_fExposure = 0.8f;
        config.m_Vignetting.VignettingActive = vignetting;
        config.m_Vignetting.Start = 0.05f;
        config.m_Vignetting.Extent = 0.3f;
        m_world->SetPendingAfterEffects(&config, nullptr);
        m_world->ApplyPendingAfterEffects(ZUN::GVector3{0.0f, 0.0f, 1.0f});
        s->SyncPhase();
        device.BeginFrame();
        s->Render(&device, 0.0f, 0.0f);
    };
    // The look-up on: the world's frame copies the mixer's picture through the table, its
    // tone values with it.
    draw(scene, true, false);
    EXPECT_EQ(BlitGrades(device), std::vector<uint32_t>{sepia->GetSerial()});
    const ZUN::AfterFXBase::DrawnLook look = scene->GetAfxMixer()->GetEffect()->GetLastDrawn();
    EXPECT_TRUE(look.graded);
    EXPECT_EQ(look.tables[0], sepia->GetSerial());
    EXPECT_FLOAT_EQ(look.contrast, 1.25f);
    EXPECT_FLOAT_EQ(look.exposure, 0.8f);
    // Off: the same picture copied as it is.
    draw(scene, false, false);
    EXPECT_EQ(BlitGrades(device), std::vector<uint32_t>{0u});
    EXPECT_FALSE(scene->GetAfxMixer()->GetEffect()->GetLastDrawn().graded);
    // The vignetting on: drawn once, after the copy, over the buffer the copy went to.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "vignetting on" : "vignetting off");
        draw(vignetted, true, on);
        const ZUN::RenderEvent* blit = nullptr;
        std::vector<const ZUN::RenderEvent*> vignettes;
        for (const ZUN::RenderEvent& e : device.GetEvents()) {
            if (e.kind == ZUN::RenderEventKind::kBlit) blit = &e;
            if (e.kind == ZUN::RenderEventKind::kVignette) {
                EXPECT_NE(blit, nullptr) << "a vignette before the copy";
                vignettes.push_back(&e);
            }
        }
        ASSERT_NE(blit, nullptr);
        ASSERT_EQ(vignettes.size(), on ? 1u : 0u);
        const auto* section = static_cast<VignettingRenderSection*>(vignetted->GetVignettingSection());
        EXPECT_EQ(section->GetEffect()->GetLastDrawn().vignette, on);
        if (!on) continue;
        EXPECT_EQ(vignettes[0]->targets[0], blit->targets[0]);
        EXPECT_FLOAT_EQ(vignettes[0]->GetVignette().start, 0.05f);
        EXPECT_FLOAT_EQ(vignettes[0]->GetVignette().extent, 0.3f);
    }
}

TEST_F(SceneEffects, MissingSectionsClearWhatTheMixerWouldComposite)
{
    CWorldScene* scene = SceneWith({kSectionAfxMixer});
    CXR_AfterEffectsConfig config;
    config.m_Bloom.m_Bloom.BloomEnable = config.m_Bloom.m_CLUT.m_bCLUTEnable = true;
    config.m_Flare.GlowActive = config.m_Flare.FlaresActive = config.m_Flare.RadialGlowActive = true;
    config.m_Haze.HazeActive = true;
    config.ApplyToScene(scene, true, true, nullptr);
    const CXR_AfxMixer::SXR_Params& mix = scene->GetAfxMixer()->GetParams();
    EXPECT_FALSE(mix.bloom.m_Bloom.BloomEnable);
    // The colour look-up is the mixer's own: it stays without a bloom.
    EXPECT_TRUE(mix.bloom.m_CLUT.m_bCLUTEnable);
    EXPECT_FALSE(mix.flare.GlowActive || mix.flare.FlaresActive || mix.flare.RadialGlowActive);
    EXPECT_FALSE(mix.flare.selfComposite);
    EXPECT_FALSE(mix.haze.HazeActive);
    // So the mixer reads no glow intensity.
    ZUN::CCamera camera;
    scene->GetAfxMixer()->Render(&m_device, &camera);
    EXPECT_FALSE(scene->GetAfxMixer()->GetEffect()->Has("SetRadialGlowIntensity"));
    EXPECT_EQ(scene->GetAfxMixer()->GetEffect()->Value("SetMixerMode"), float(ZUN::AfterFXBase::kMixerColourLookUp));
}

TEST_F(SceneEffects, TheDepthInverterFollowsTheOcclusionSwitchOfTheConfiguration)
{
    CWorldScene* scene = SceneWith({kSectionDepthInverter, kSectionSsao});
    ASSERT_NE(scene->GetDepthInverter(), nullptr);
    EXPECT_TRUE(scene->GetDepthInverter()->IsActive());
    CXR_AfterEffectsConfig config;
    config.ApplyToScene(scene, true, true, nullptr);
    EXPECT_FALSE(scene->GetDepthInverter()->IsActive());
    config.m_Ssao.SsaoActive = true;
    config.ApplyToScene(scene, true, true, nullptr);
    EXPECT_TRUE(scene->GetDepthInverter()->IsActive());

    CWorldScene* alone = SceneWith({kSectionDepthInverter});
    alone->GetDepthInverter()->SetActive(true);
    config.ApplyToScene(alone, true, true, nullptr);
    EXPECT_FALSE(alone->GetDepthInverter()->IsActive());
}

TEST_F(SceneEffects, TheSceneLinksTheMixerToTheBloomAndFlareEffects)
{
    CWorldScene* scene = SceneWith({kSectionAfxMixer, kSectionAfxBloom, kSectionAfxFlare});
    scene->SyncPhase();
    EXPECT_EQ(scene->GetAfxMixer()->GetBloomEffect(), scene->GetBloom()->GetEffect());
    EXPECT_EQ(scene->GetAfxMixer()->GetFlareEffect(), scene->GetFlare()->GetEffect());
    ASSERT_NE(scene->GetAfxMixer()->GetBloomEffect(), nullptr);
}

TEST_F(SceneEffects, TheBloomLeavesItsLuminanceWeightForTheSkyAndResetsAfterACut)
{
    CWorldScene* scene = SceneWith({kSectionAfxBloom});
    CXR_Bloom* bloom = scene->GetBloom();
    ASSERT_NE(bloom, nullptr);
    auto* section = dynamic_cast<BloomRenderSection*>(m_sections.back());
    ASSERT_NE(section, nullptr);
    bloom->GetEffect()->Script("GetLuminanceWeight", 0.3f);
    section->Render(&m_device, nullptr, nullptr, 0, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(m_world->GetSkyboxFactor(), 0.3f);
    EXPECT_FALSE(bloom->GetEffect()->Has("Reset"));
    section->SetResetFlag(true);
    section->Render(&m_device, nullptr, nullptr, 0, 0.0f, 0.0f);
    EXPECT_TRUE(bloom->GetEffect()->Has("Reset"));
}

TEST(DepthEffects, OcclusionOffSetsTheSwitchAndNothingElse)
{
    CXR_Ssao ssao;
    ssao.CreateEffect();
    ZUN::CRenderDevice device;
    ZUN::CCamera camera;
    ssao.Render(&device, &camera);
    EXPECT_EQ(ssao.GetEffect()->GetCallLog(), std::vector<std::string>{"SetEnabled"});
    EXPECT_EQ(ssao.GetEffect()->Value("SetEnabled"), 0.0f);
    EXPECT_EQ(ssao.GetEffect()->GetRenderCount(), 0);

    CXR_Ssao::SXR_Params on;
    on.SsaoActive = true;
    ssao.SetParams(on);
    ssao.GetEffect()->ClearLog();
    ssao.Render(&device, &camera);
    const std::vector<std::string> order = {"SetEnabled", "SetSamplingSphereSize", "SetMaxAperture",
        "SetSphereScaleForIteration", "SetApertureMultiplier", "SetApertureAdder", "SetDepthSoftness",
        "SetRandomTextureUsage", "SetShowOnlycontribution", "SetHighQuality", "SetApertureFactorForOcclusion",
        "SetApertureFactorForDistance", "SetDistanceScaling", "SetBlurring"};
    EXPECT_EQ(ssao.GetEffect()->GetCallLog(), order);
    EXPECT_EQ(ssao.GetEffect()->Value("SetDistanceScaling", 1), 20.0f);
}

TEST(DepthEffects, TheInverterRendersWithTheExtraArgument)
{
    CXR_DepthInverter inverter;
    inverter.CreateEffect();
    ZUN::CRenderDevice device;
    ZUN::CCamera camera;
    inverter.Render(&device, &camera);
    EXPECT_EQ(inverter.GetEffect()->GetLastRenderFlag(), 1);
    EXPECT_EQ(inverter.GetEffect()->Value("SetEnabled"), 1.0f);
}

TEST(DepthEffects, HazeSetsItsVectorsOnlyWhileActive)
{
    CXR_Fog fog;
    fog.CreateEffect();
    ZUN::CRenderDevice device;
    fog.Render(&device, nullptr);
    EXPECT_EQ(fog.GetEffect()->Value("SetFogMode"), 0.0f);
    EXPECT_FALSE(fog.GetEffect()->Has("SetFogDistances"));
    CXR_Fog::HazeParamGroup haze;
    haze.HazeActive = true;
    fog.SetParams(haze);
    fog.Render(&device, nullptr);
    EXPECT_EQ(fog.GetEffect()->Value("SetFogMode"), 2.0f);
    EXPECT_EQ(fog.GetEffect()->Value("SetFogDistances", 2), 300.0f);
    EXPECT_EQ(fog.GetEffect()->Value("SetFogNearColour", 0), 205.0f);
}

TEST(Flare, OccluderSizesHaveAFloorAndTheSunSitsOnTheFarSphere)
{
    CXR_Flare flare;
    flare.CreateEffect();
    CXR_Flare::SXR_Params p;
    p.GlowActive = true;
    p.OccluderSize = 0.0f;
    p.SunHeight = 90.0f;
    flare.SetParams(p);
    ZUN::CCamera camera;
    camera.SetProjection(1.0f, 1.5f, 0.5f, 1000.0f);
    flare.Update(&camera, 0.1f);
    flare.SyncPhase();
    EXPECT_FLOAT_EQ(flare.GetEffect()->Value("SetOccluderSize1"), 0.01f);
    EXPECT_NEAR(flare.GetSunOffset().x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(flare.GetSunOffset().y, 980.0f);
    EXPECT_NEAR(flare.GetSunOffset().z, 0.0f, 1e-3f);
    EXPECT_EQ(flare.GetEffect()->GetMode(), 1u + 4u);
}

TEST(Flare, AnUnchangedCountKeepsTheSpritesAndCountsAreHeldToTheChain)
{
    ZUN::TManager<ZUN::ITexture> textures;
    textures.Add(NamedTexture("spot"));
    CXR_Flare flare;
    flare.CreateEffect();
    flare.SetTextureManager(&textures);
    CXR_Flare::SXR_Params p;
    p.FlaresActive = true;
    p.NumFlare = 2;
    std::snprintf(p.Flares[0].szName, sizeof p.Flares[0].szName, "spot");
    std::snprintf(p.Flares[1].szName, sizeof p.Flares[1].szName, "missing");
    flare.SetParams(p);
    flare.SyncPhase();
    auto* chain = dynamic_cast<ZUN::AFX_EffectBased_Flare*>(flare.GetEffect());
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->GetNumberOfFlares(), 1);
    flare.GetEffect()->ClearLog();
    p.Flares[0].fSize = 9.0f;
    flare.SetParams(p);
    flare.SyncPhase();
    for (const std::string& call : flare.GetEffect()->GetCallLog()) EXPECT_NE(call, "RemoveAllFlares");

    p.NumFlare = 1000;
    flare.SetParams(p);
    EXPECT_EQ(flare.GetParams().NumFlare, CXR_Flare::kMaxFlares);
    p.NumFlare = -4;
    flare.SetParams(p);
    EXPECT_EQ(flare.GetParams().NumFlare, 0);
}

// The flare's render lays its chain over the bound target: the sun (at the far sphere round the
// camera) seen on the screen, each sprite switched on strung along the line from it through the
// screen's centre by its place, with its texture, size and colour; nothing when the sun stands
// behind the camera or off the screen, and the flares alone without the glow when only they are on.
TEST(Flare, ItsRenderStringsTheSpritesFromTheSunThroughTheCentreWhileTheSunIsOnTheScreen)
{
    struct Case {
        const char* what;
        float azimuth, height;
        bool glow;
        size_t sprites; // recorded (0: no flare)
    };
    const Case cases[] = {
        {"ahead, a little up", 90.0f, 10.0f, true, 2},
        {"the flares alone", 90.0f, 10.0f, false, 1},
        {"behind the camera", -90.0f, 10.0f, true, 0},
        {"off the screen to the right", 30.0f, 10.0f, true, 0},
        {"straight overhead", 90.0f, 90.0f, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZUN::TManager<ZUN::ITexture> textures;
        ZUN::ITexture* glow = NamedTexture("glow");
        ZUN::ITexture* ring = NamedTexture("ring");
        textures.Add(glow);
        textures.Add(ring);
        ZUN::ITexture* depth = NamedTexture("depth");
        textures.Add(depth);
        CXR_Flare flare;
        flare.CreateEffect();
        flare.SetTextureManager(&textures);
        CXR_Flare::SXR_Params p;
        p.GlowActive = c.glow;
        p.FlaresActive = true;
        p.SunAzimut = c.azimuth;
        p.SunHeight = c.height;
        p.OccluderSize = 0.04f;
        p.NumFlare = 2;
        std::snprintf(p.Flares[0].szName, sizeof p.Flares[0].szName, "glow");
        p.Flares[0].fSize = 0.3f;
        p.Flares[0].vCol = ZUN::GColor{255, 255, 255, 255};
        std::snprintf(p.Flares[1].szName, sizeof p.Flares[1].szName, "ring");
        p.Flares[1].fPos = 1.5f;
        p.Flares[1].fSize = 0.05f;
        p.Flares[1].vCol = ZUN::GColor{0, 102, 255, 51}; // blue, green, red, alpha
        flare.SetParams(p);
        ZUN::CCamera camera;
        camera.SetProjection(60.0f * 0.017453292f, 16.0f / 9.0f, 0.5f, 1000.0f);
        flare.Update(&camera, 0.0f);
        flare.SyncPhase();
        flare.GetEffect()->SetTexture("SetDepthTexture", depth);
        ZUN::CRenderDevice device{1280, 720};
        flare.Render(&device, &camera);
        std::vector<const ZUN::RenderEvent*> flares;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kFlare) flares.push_back(&e);
        ASSERT_EQ(flares.size(), c.sprites ? 1u : 0u);
        if (!c.sprites) continue;
        const ZUN::SFlare& f = flares[0]->GetFlare();
        ASSERT_EQ(f.count, c.sprites);
        // Ahead and 10 degrees up in a 60 degree view: half-way across, tan 10 / tan 30 up.
        const float up = std::tan(10.0f * 0.017453292f) / std::tan(30.0f * 0.017453292f);
        EXPECT_NEAR(f.sunU, 0.5f, 1e-4f);
        EXPECT_NEAR(f.sunV, 0.5f * (1.0f - up), 1e-4f);
        EXPECT_FLOAT_EQ(f.occluderSize, 0.04f);
        EXPECT_EQ(f.depth, depth);
        const ZUN::SFlareSprite& last = *flares[0]->GetFlareSprite(f.count - 1);
        EXPECT_EQ(last.texture, ring);
        EXPECT_NEAR(last.v, f.sunV + (0.5f - f.sunV) * 1.5f, 1e-5f) << "past the centre, half as far again";
        EXPECT_FLOAT_EQ(last.size, 0.05f);
        EXPECT_FLOAT_EQ(last.colour[0], 1.0f);
        EXPECT_FLOAT_EQ(last.colour[1], 102.0f / 255.0f);
        EXPECT_FLOAT_EQ(last.colour[2], 0.0f);
        EXPECT_FLOAT_EQ(last.colour[3], 0.2f);
        if (c.glow) {
            const ZUN::SFlareSprite& first = *flares[0]->GetFlareSprite(0);
            EXPECT_EQ(first.texture, glow);
            EXPECT_FLOAT_EQ(first.u, f.sunU);
            EXPECT_FLOAT_EQ(first.v, f.sunV);
        }
    }
}

// The flare's sprites and radial glow follow how open the backend finds the sun (each measure
// reported a frame after the one it was drawn in) over their own fade times, not from one frame
// to the next: a second for the sprites, a quarter for the glow here, at a tenth of a second a
// frame. The first frame shows the sun open at once (no backend measures it), and a camera cut
// waits for the new view's first measure, then takes it as it is. The glow's strength is its
// openness times the blend of its occluded and unoccluded intensities.
TEST(Flare, ItsSpritesAndRadialGlowFadeOverTheirFadeTimesAsTheSunIsCoveredAndUncovered)
{
    ZUN::TManager<ZUN::ITexture> textures;
    textures.Add(NamedTexture("glow"));
    ZUN::ITexture* depth = NamedTexture("depth");
    textures.Add(depth);
    CXR_Flare flare;
    flare.CreateEffect();
    flare.SetTextureManager(&textures);
    CXR_Flare::SXR_Params p;
    p.GlowActive = p.RadialGlowActive = true;
    p.FadeTime = 1.0f;
    p.RadialGlowFadeTime = 0.25f;
    p.SunAzimut = 90.0f;
    p.SunHeight = 10.0f;
    p.NumFlare = 1;
    std::snprintf(p.Flares[0].szName, sizeof p.Flares[0].szName, "glow");
    p.Flares[0].fSize = 0.2f;
    p.Flares[0].vCol = ZUN::GColor{255, 255, 255, 255};
    flare.SetParams(p);
    ZUN::CCamera camera;
    camera.SetProjection(60.0f * 0.017453292f, 16.0f / 9.0f, 0.5f, 1000.0f);
    flare.Update(&camera, 0.0f);
    flare.SetFrameTime(0.1f);
    auto* effect = dynamic_cast<ZUN::AFX_EffectBased_Flare*>(flare.GetEffect());
    ASSERT_NE(effect, nullptr);
    effect->SetTexture("SetDepthTexture", depth);
    ZUN::CRenderDevice device{1280, 720};
    struct Frame {
        float sprites, glow; // what the backend measured of the frame before (< 0: nothing new)
        bool cut;
        float showsSprites, showsGlow;
    };
    const Frame frames[] = {
        {-1, -1, false, 1.0f, 1.0f},  // nothing measured yet: open
        {0, 0, false, 0.9f, 0.6f},    // covered: fading out
        {-1, -1, false, 0.8f, 0.2f},
        {-1, -1, false, 0.7f, 0.0f},
        {1, 1, false, 0.8f, 0.4f},    // uncovered again: fading back in
        {-1, -1, false, 0.9f, 0.8f},
        {-1, -1, false, 1.0f, 1.0f},
        {0.5f, 0.5f, false, 0.9f, 0.6f}, // half covered: towards half
        {-1, -1, false, 0.8f, 0.5f},
        {-1, -1, true, 0.0f, 0.0f},   // a camera cut: the old view's measure is not taken
        {1, 1, false, 1.0f, 1.0f},    // the new view's first measure, taken as it is
    };
    uint32_t lastTag = 0;
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(++n);
        if (f.sprites >= 0.0f) device.ReportFlareOpenness({lastTag, f.sprites, f.glow});
        if (f.cut) flare.NotifyCameraCut();
        flare.SyncPhase();
        flare.Render(&device, &camera);
        const ZUN::SFlare& laid = effect->GetLastFlare();
        lastTag = laid.tag;
        EXPECT_NEAR(effect->GetSpritesOpen(), f.showsSprites, 1e-4f);
        EXPECT_NEAR(effect->GetGlowOpen(), f.showsGlow, 1e-4f);
        EXPECT_NEAR(laid.open, f.showsSprites, 1e-4f) << "the sprites laid as open as they show";
        const float g = f.showsGlow, intensity = g * (1.5f + (0.5f - 1.5f) * g);
        EXPECT_NEAR(effect->GetRadialGlowIntensity(), intensity, 1e-4f);
        EXPECT_NEAR(laid.glow.intensity, intensity, 1e-4f) << "the glow composited by the flare itself";
        EXPECT_FLOAT_EQ(laid.glow.radius, 0.4f);
        EXPECT_EQ(laid.depth, depth) << "each frame measures its sun";
    }
}

TEST(FlareSection, TheRadialGlowDrawsTheMaskObjectsOnlyWhileTheRaceWorldAsksForThem)
{
    ZUN::CRenderDevice device{1280, 720};
    FlareRenderSection section;
    ASSERT_EQ(section.Initialize(nullptr, nullptr, nullptr), 1);
    CXR_Flare::SXR_Params p;
    p.RadialGlowActive = true;
    p.GlowActive = true;
    section.GetEffectObject()->SetParams(p);
    section.SyncPhase();
    ASSERT_NE(section.GetEnableFlags() & kEnableRender, 0u);
    ZUN::TManager<ZUN::CObject3d> masks;
    auto* sun = new ZUN::CObject3d();
    auto* ridge = new ZUN::CObject3d();
    masks.Add(sun);
    masks.Add(ridge);
    section.AddMaskObjects(masks);

    // Without the race world's word the glow renders without its mask.
    EXPECT_EQ(section.Render(&device, nullptr, nullptr, 0, 0.0f, 0.0f), 1);
    EXPECT_EQ(sun->GetRenderCount(), 0);
    // With it, the mask objects are drawn once, in order, during the glow's render, and the
    // callback is taken away again.
    section.m_bMaskOn = true;
    device.BeginFrame();
    EXPECT_EQ(section.Render(&device, nullptr, nullptr, 0, 0.0f, 0.0f), 1);
    EXPECT_EQ(sun->GetRenderCount(), 1);
    EXPECT_EQ(ridge->GetRenderCount(), 1);
    std::vector<const void*> drawn;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kSelfDraw) drawn.push_back(e.subject);
    EXPECT_EQ(drawn, (std::vector<const void*>{sun, ridge}));
    EXPECT_FALSE(section.GetEffect()->HasRadialGlowMaskCallback());
    EXPECT_EQ(device.GetRenderState(RenderStateCodes::kBlend, RenderStateCodes::kBlendEnable), 0u) << "states back";
}

TEST(Rain, LightningIsDarkAtTheStartAndFullOnlyPastTwoAndAHalf)
{
    EXPECT_EQ(CXR_Rain::Lightning(0.0f), 0.0f);
    float brightest = 0.0f;
    for (float t = 0.0f; t < 20.0f; t += 0.01f) {
        const float sum = std::sin(t) + std::sin(2.0f * t * t) + std::sin(3.0f * t);
        const float l = CXR_Rain::Lightning(t);
        if (l == 1.0f) EXPECT_GE(sum, 2.5f) << t;
        brightest = std::max(brightest, l);
    }
    EXPECT_GT(brightest, 0.0f);
}

// Rain on: its render records one rain over the bound target, with the time it has fallen
// for and each layer's direction, speed and strength times the rain's; off, or of no strength,
// nothing. A strength out of range is held to what draws, a NaN one keeps the record's own.
TEST(Rain, ItsRenderRecordsTheStreaksLayersWhileItFalls)
{
    struct Case {
        const char* what;
        bool active;
        float intensity, layer;
        int records;
        float recordedIntensity, recordedLayer;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"falling", true, 2.0f, 0.3f, 1, 2.0f, 0.3f},
        {"off", false, 2.0f, 0.3f, 0, 0.0f, 0.0f},
        {"no strength", true, 0.0f, 0.3f, 0, 0.0f, 0.0f},
        {"too strong", true, 50.0f, 7.0f, 1, 4.0f, 1.0f},
        {"not a number", true, nan, 0.3f, 1, 1.0f, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CXR_Rain rain;
        rain.CreateEffect();
        CXR_Rain::SXR_Params p;
        p.Active = c.active;
        p.RainIntensity = c.intensity;
        for (float& layer : p.RainIntensitys) layer = c.layer;
        p.RainDirections[3] = ZUN::GVector3{0.5f, -1.0f, 0.0f};
        p.RainSpeeds[3] = 30.0f;
        rain.SetParams(p);
        ZUN::CCamera camera;
        ZUN::CRenderDevice device;
        rain.Update(&camera, 0.5f);
        rain.Render(&device, &camera);
        std::vector<const ZUN::RenderEvent*> rains;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kRain) rains.push_back(&e);
        ASSERT_EQ(rains.size(), size_t(c.records));
        EXPECT_EQ(rain.GetEffect()->GetLastDrawn().rained, c.records == 1);
        if (!c.records) continue;
        const ZUN::SRain& r = rains[0]->GetRain();
        EXPECT_FLOAT_EQ(r.intensity, c.recordedIntensity);
        EXPECT_FLOAT_EQ(r.time, 0.5f);
        EXPECT_FLOAT_EQ(r.layers[0].intensity, c.recordedLayer);
        EXPECT_FLOAT_EQ(r.layers[3].direction.x, 0.5f);
        EXPECT_FLOAT_EQ(r.layers[3].speed, 30.0f);
    }
}

// The storm goes with the streaks: the lightning of the rain's time (its density times the
// flicker term) and its ambient while that term is above 0, neither in a frame where it is 0;
// the mist's intensity and density, seen through the camera (its eye; its inverse
// view-projection, which takes the far plane's middle to the far distance ahead), reading the
// scene's depth the section hands the effect. Values out of range are held to what draws; a
// mist of no number or with no depth to read lays nothing.
TEST(Rain, ItsRecordCarriesTheLightningOfItsTimeAndTheMistSeenThroughTheCamera)
{
    const float flashing = CXR_Rain::Lightning(0.5f);
    ASSERT_GT(flashing, 0.0f);
    ASSERT_EQ(CXR_Rain::Lightning(0.0f), 0.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float time, density, ambient, mist, mistDensity;
        bool depth;
        float lightning, recordedAmbient, recordedMist, recordedDensity;
    };
    const Case cases[] = {
        {"dark at the start", 0.0f, 0.4f, 0.05f, 0.35f, 0.035f, true, 0.0f, 0.0f, 0.35f, 0.035f},
        {"flashing", 0.5f, 0.4f, 0.05f, 0.35f, 0.035f, true, 0.4f * flashing, 0.05f, 0.35f, 0.035f},
        {"flashing at no density", 0.5f, 0.0f, 0.05f, 0.35f, 0.035f, true, 0.0f, 0.05f, 0.35f, 0.035f},
        {"out of range", 0.5f, 90.0f, -1.0f, 3.0f, 7.0f, true, 1.0f, 0.0f, 1.0f, 1.0f},
        {"mist of no number", 0.5f, 0.4f, 0.05f, nan, nan, true, 0.4f * flashing, 0.05f, 0.0f, 0.0f},
        {"no depth to read", 0.5f, 0.4f, 0.05f, 0.35f, 0.035f, false, 0.4f * flashing, 0.05f, 0.35f, 0.035f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CXR_Rain rain;
        rain.CreateEffect();
        CXR_Rain::SXR_Params p;
        p.Active = true;
        p.LightingDensity = c.density;
        p.LightingAmbient = c.ambient;
        p.m_fMistIntensity = c.mist;
        p.m_fMistDensity = c.mistDensity;
        rain.SetParams(p);
        ZUN::CCamera camera;
        camera.SetProjection(1.0f, 1.5f, 0.5f, 200.0f);
        ZUN::GMatrix placed = Facing(0.0f, 0.0f, 1.0f);
        placed.SetTranslation(ZUN::GVector3{3.0f, 1.0f, -2.0f});
        camera.SetLocalMatrix(placed);
        auto* depth = new ZUN::CTexture2D;
        ZUN::ObjectRef::AddRef(depth);
        if (c.depth) rain.GetEffect()->SetTexture("SetSceneDepthTexture", depth);
        ZUN::CRenderDevice device;
        rain.Update(&camera, c.time);
        rain.Render(&device, &camera);
        const ZUN::RenderEvent* recorded = nullptr;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kRain) recorded = &e;
        ASSERT_NE(recorded, nullptr);
        const ZUN::SRain& r = recorded->GetRain();
        EXPECT_FLOAT_EQ(r.lightning, c.lightning);
        EXPECT_FLOAT_EQ(r.lightningAmbient, c.recordedAmbient);
        EXPECT_FLOAT_EQ(r.mistIntensity, c.recordedMist);
        EXPECT_FLOAT_EQ(r.mistDensity, c.recordedDensity);
        EXPECT_EQ(recorded->value, c.depth && c.recordedMist > 0.0f ? depth->GetSerial() : 0u) << "the depth the mist reads";
        if (c.recordedMist > 0.0f) {
            EXPECT_FLOAT_EQ(r.eye.x, 3.0f);
            EXPECT_FLOAT_EQ(r.eye.z, -2.0f);
            ZUN::GVector3 far;
            const ZUN::GVector3 farMiddle{0.0f, 0.0f, 1.0f};
            D3DXVec3TransformCoord(&far, &farMiddle, &r.toWorld);
            EXPECT_NEAR(far.x, 3.0f, 1e-2f);
            EXPECT_NEAR(far.z, -2.0f + 200.0f, 0.5f) << "the far plane ahead";
        }
        rain.GetEffect()->ClearAll();
        ZUN::ObjectRef::Release(depth);
    }
}

TEST(MotionBlur, ATargetAtRestGivesThePreviousViewOfNow)
{
    CXR_MotionBlur blur;
    blur.CreateEffect();
    CXR_MotionBlur::SXR_Params p;
    p.m_bActive = p.m_bTargetModeSpeed = true;
    blur.SetParams(p);
    ZUN::CCamera camera;
    ZUN::GMatrix placed = Facing(0.0f, 0.0f, 1.0f);
    placed.SetTranslation(ZUN::GVector3{3.0f, 1.0f, -2.0f});
    camera.SetLocalMatrix(placed);
    ZUN::CRenderDevice device;
    blur.SetTargetVelocity(ZUN::GVector3{});
    blur.SyncPhase();
    blur.Render(&device, &camera);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(blur.GetEffect()->Value("SetPreviousViewMatrix", i), (&camera.GetViewMatrix().m[0][0])[i], 1e-6f);
    EXPECT_FLOAT_EQ(blur.GetEffect()->Value("SetVelocityMultiplier"), 1.0f);

    blur.SetTargetVelocity(ZUN::GVector3{30.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(blur.GetTargetStep().x, 30.0f * 0.033333335f);
    blur.SyncPhase();
    blur.Render(&device, &camera);
    EXPECT_NEAR(blur.GetEffect()->Value("SetPreviousViewMatrix", 12), camera.GetViewMatrix().m[3][0] + 1.0f, 1e-5f);
}

TEST(Mixer, ASwitchedOffMixerOnlySaysSo)
{
    CXR_AfxMixer mixer;
    mixer.CreateEffect();
    CXR_AfxMixer::SXR_Params p;
    p.enable = false;
    p.haze.HazeActive = true;
    mixer.SetParams(p);
    ZUN::CRenderDevice device;
    mixer.Render(&device, nullptr);
    EXPECT_EQ(mixer.GetEffect()->GetCallLog(), std::vector<std::string>{"SetEnabled"});
    EXPECT_EQ(mixer.GetEffect()->GetRenderCount(), 0);
}

// The motion blur as the race draws it, between the scene's geometry and the mixer: from the
// scene's picture and depth into the other scene buffer, which the mixer then copies. It smears
// by the camera's turn since the last frame, times its strength; a still camera, a strength of
// 0, a camera cut or the world's motion-blur switch off smear nothing.
TEST_F(SceneEffects, TheMotionBlurSmearsTheScenesPictureByTheCamerasTurnBeforeTheMixerCopiesIt)
{
    CWorldScene* scene = SceneWith({{kSectionAfxMotionBlur, SceneEntryTargets{2, 1, 2, 2, 2, 0}},
                                    {kSectionAfxMixer, SceneEntryTargets{2, 1, 2, 1, 2, 0}}});
    ASSERT_NE(scene->GetMotionBlur(), nullptr);
    ZUN::TRef<ZUN::CCamera> camera(new ZUN::CCamera);
    camera->SetProjection(1.0f, 16.0f / 9.0f, 0.5f, 1000.0f);
    scene->TakeCamera(camera.Get());
    // A device of the test's own, gone (with what it holds) before the fixture counts.
    ZUN::CRenderDevice device;
    float yaw = 0.0f;
    // One frame with the camera turned to `yaw`, the block's motion blur as given; the smear
    // the frame recorded (null: none) and the mixer's copy after it.
    const ZUN::RenderEvent* mixerCopy = nullptr;
    bool switchedOn = true;
    auto frame = [&](bool active, float strength) -> const ZUN::RenderEvent* {
        ZUN::GMatrix turned;
        D3DXMatrixRotationY(&turned, yaw);
        camera->SetLocalMatrix(turned);
        CXR_AfterEffectsConfig config;
        config.m_MotionBlur.m_bActive = active;
        config.m_MotionBlur.m_fStrength = strength;
        // Each frame's own motion alone (no easing from the frame before).
        config.m_MotionBlur.m_bSmooth = false;
        m_world->SetPendingAfterEffects(&config, nullptr);
        m_world->ApplyPendingAfterEffects(ZUN::GVector3{0.0f, 0.0f, 1.0f});
        // The world's synchronisation: the sections take their switches, the scene its camera.
        Frame();
        device.BeginFrame();
        scene->Render(&device, 0.0f, 0.0f);
        const ZUN::RenderEvent* smear = nullptr;
        mixerCopy = nullptr;
        for (const ZUN::RenderEvent& e : device.GetEvents()) {
            if (e.kind == ZUN::RenderEventKind::kMotionBlur) smear = &e;
            if (e.kind == ZUN::RenderEventKind::kBlit && !mixerCopy) {
                mixerCopy = &e;
                EXPECT_TRUE(smear || !active || !switchedOn) << "the mixer copied before the motion blur drew";
            }
        }
        return smear;
    };
    auto longest = [&] { return scene->GetMotionBlur()->GetEffect()->GetLastDrawn().blurLongestStep; };
    // The first frame has no last view: nothing moves.
    const ZUN::RenderEvent* smear = frame(true, 0.1f);
    ASSERT_NE(smear, nullptr);
    EXPECT_NEAR(longest(), 0.0f, 1e-6f);
    ASSERT_NE(mixerCopy, nullptr);
    // The mixer reads what the motion blur wrote, not the scene's picture it read.
    EXPECT_EQ(mixerCopy->source, smear->targets[0]);
    EXPECT_NE(smear->source, smear->targets[0]);
    EXPECT_NE(smear->value, 0u) << "the scene's depth read";
    // Turned: smeared, the more the stronger (the step grows with the strength until its bound).
    yaw += 0.02f;
    frame(true, 0.1f);
    const float atStrength = longest();
    EXPECT_GT(atStrength, 0.0f);
    EXPECT_FLOAT_EQ(scene->GetMotionBlur()->GetEffect()->GetLastDrawn().blurMultiplier, 1.0f);
    yaw += 0.02f;
    frame(true, 0.05f);
    EXPECT_NEAR(longest(), 0.5f * atStrength, 1e-4f);
    // Still, or turned at no strength: drawn, smearing nothing.
    frame(true, 0.1f);
    EXPECT_NEAR(longest(), 0.0f, 1e-6f);
    yaw += 0.02f;
    ASSERT_NE(frame(true, 0.0f), nullptr);
    EXPECT_NEAR(longest(), 0.0f, 1e-6f);
    // A camera cut: the turn across it smears nothing.
    m_world->OnCameraCut();
    yaw += 0.3f;
    frame(true, 0.1f);
    EXPECT_NEAR(longest(), 0.0f, 1e-6f);
    // Off: not drawn, the mixer copies the scene's own picture.
    yaw += 0.02f;
    EXPECT_EQ(frame(false, 0.1f), nullptr);
    ASSERT_NE(mixerCopy, nullptr);
    // Off by the world's switch, whatever the block says.
    static_cast<IAfterEffectRenderSection*>(scene->GetEntry(0)->section)->DisableBySettings();
    switchedOn = false;
    yaw += 0.02f;
    EXPECT_EQ(frame(true, 0.1f), nullptr);
}

TEST(Mixer, GradingReadsTheBloomsTablesAndWithoutALightFacesFully)
{
    CXR_AfxMixer mixer;
    mixer.CreateEffect();
    ZUN::TRef<ZUN::AfterFXBase> bloom(ZUN::AfterFXManager::Create(CXR_Bloom::kEffectId));
    ZUN::TRef<ZUN::ITexture> lut(NamedTexture("lut"));
    bloom->SetTexture("SetCLUTTexture", lut.Get(), 1);
    bloom->Script("GetLuminanceWeight", 0.25f);
    mixer.SetBloomEffect(bloom.Get());
    CXR_AfxMixer::SXR_Params p;
    p.bloom.m_CLUT.m_bCLUTEnable = true;
    p.bloom.m_CLUT.m_fExposureNoLight = 3.0f; // exposure 1 towards the light
    p.dof.Active = true;
    mixer.SetParams(p);
    mixer.SetFocusDistance(42.0f);
    ZUN::CRenderDevice device;
    ZUN::CCamera camera;
    mixer.Render(&device, &camera);
    ZUN::AfterFXBase& fx = *mixer.GetEffect();
    EXPECT_EQ(fx.Value("SetMixerMode"), float(0x10 + 1));
    EXPECT_EQ(fx.Texture("SetCLUTTexture", 1), lut.Get());
    EXPECT_EQ(fx.Texture("SetCLUTTexture", 0), nullptr);
    EXPECT_FLOAT_EQ(fx.Value("SetCLUTExposure"), 1.0f); // no light: factor 1
    EXPECT_EQ(fx.Value("SetDofFocus"), 42.0f);
    // Interpolating by luminance takes the bloom's measured weight instead.
    p.bloom.m_CLUT.m_bLuminanceInterpolation = true;
    mixer.SetParams(p);
    mixer.Render(&device, &camera);
    EXPECT_FLOAT_EQ(fx.Value("SetCLUTExposure"), 0.75f * 3.0f + 0.25f * 1.0f);
    EXPECT_EQ(fx.GetRenderCount(), 2);
}

TEST(Mixer, WithoutABloomItGradesItsPictureByItsToneAndTheNamedTablesOfTheWorld)
{
    NamedTextureTable table;
    for (const char* name : {"NeutralRGBTable", "sepia", "mono"}) {
        ZUN::ITexture* t = NamedTexture(name);
        table.Add(t->GetNameId(), t);
    }
    auto serial = [&](const char* name) { return table.Find(ZUN::CObjectId::HashOf(name))->GetSerial(); };
    const struct {
        bool lookUp;
        const char* first;
        const char* second;
        float firstWeight;
        uint32_t tables[2]; // the tables' serials, 0: none
    } cases[] = {
        {false, "sepia", "", 1.0f, {0, 0}},
        {true, "sepia", "", 1.0f, {serial("sepia"), serial("sepia")}}, // the second unnamed: the first's
        {true, "mono", "sepia", 0.75f, {serial("mono"), serial("sepia")}},
        {true, "mono", "sepia", 0.25f, {serial("mono"), serial("sepia")}},
        {true, "unknown", "", 1.0f, {serial("NeutralRGBTable"), serial("NeutralRGBTable")}},
    };
    ZUN::TRef<ZUN::ITexture> input(NamedTexture("input", 64, 64));
    ZUN::TRef<ZUN::ITexture> output(NamedTexture("output", 64, 64));
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.firstWeight);
        CXR_AfxMixer mixer;
        mixer.CreateEffect();
        mixer.GetEffect()->SetTexture("SetInputTexture", input.Get());
        mixer.SetTextureTable(&table);
        CXR_AfxMixer::SXR_Params p;
        p.bloom.m_CLUT.m_bCLUTEnable = c.lookUp;
        p.bloom.m_CLUT.m_CLUTTexture = c.first;
        p.bloom.m_CLUT.m_CLUTSecondTexture = c.second;
        p.bloom.m_CLUT.m_fFirstTextureWeight = c.firstWeight;
        p.bloom.m_CLUT.m_fExposure = 1.4f;
        p.bloom.m_CLUT.m_fGamma = 0.9f;
        p.bloom.m_CLUT.m_fContrast = 1.2f;
        p.bloom.m_CLUT.m_fDesat = 0.6f;
        mixer.SetParams(p);
        ZUN::CRenderDevice device(64, 64);
        device.BeginFrame();
        {
            ZUN::CRenderDeviceTargetContext targets(&device);
            targets.SetRenderTarget(output.Get(), nullptr);
            mixer.Render(&device, nullptr);
        }
        EXPECT_EQ(BlitGrades(device), std::vector<uint32_t>{c.tables[0]});
        const ZUN::AfterFXBase::DrawnLook look = mixer.GetEffect()->GetLastDrawn();
        EXPECT_EQ(look.graded, c.lookUp);
        EXPECT_EQ(look.tables[0], c.tables[0]);
        EXPECT_EQ(look.tables[1], c.tables[1]);
        EXPECT_EQ(mixer.GetEffect()->GetLastGradeSerial(), c.tables[0]);
        if (!c.lookUp) continue;
        // Without a light the values towards it are taken whole.
        EXPECT_FLOAT_EQ(look.firstWeight, c.firstWeight);
        EXPECT_FLOAT_EQ(look.exposure, 1.4f);
        EXPECT_FLOAT_EQ(look.gamma, 0.9f);
        EXPECT_FLOAT_EQ(look.contrast, 1.2f);
        EXPECT_FLOAT_EQ(look.desaturation, 0.6f);
    }
}

TEST(Upscaler, RendersOnlyWhenTheSizesDiffer)
{
    struct Case {
        uint32_t width, height;
        int renders;
    } cases[] = {{1280, 720, 0}, {960, 540, 1}, {1280, 540, 1}};
    ZUN::TRef<ZUN::ITexture> output(NamedTexture("out", 1280, 720));
    for (const Case& c : cases) {
        ZUN::TRef<ZUN::ITexture> input(NamedTexture("in", c.width, c.height));
        CXR_Upscaler upscaler;
        upscaler.Create(input.Get(), output.Get());
        ZUN::CRenderDevice device;
        upscaler.Render(&device, nullptr);
        EXPECT_EQ(upscaler.GetEffect()->GetRenderCount(), c.renders) << c.width;
    }
}

TEST(Vignetting, RectangularEdgesAndTheSwitchReachTheEffectAndTheFlags)
{
    VignettingRenderSection section;
    ASSERT_EQ(section.Initialize(nullptr, nullptr, nullptr), 1);
    VignettingRenderSection::VignettingParams p;
    p.VignettingActive = true;
    p.Rectangular = true;
    section.SetParams(p);
    EXPECT_EQ(section.GetEnableFlags(), 3u);
    section.Render(nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
    const float expected[8] = {-0.1f, -0.1f, -0.1f, -0.1f, 0.4f, 0.4f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(section.GetEffect()->Value("SetFreeRectParameters", i), expected[i]) << i;
    EXPECT_EQ(section.GetEffect()->GetMode(), 2u);
    p.VignettingActive = false;
    section.SetParams(p);
    EXPECT_EQ(section.GetEnableFlags(), 0u);

    // Without its effect the section never draws.
    VignettingRenderSection bare;
    p.VignettingActive = true;
    bare.SetParams(p);
    EXPECT_EQ(bare.Render(nullptr, nullptr, nullptr, 0, 0.0f, 0.0f), 1);
    EXPECT_EQ(bare.GetEffect(), nullptr);
}

} // namespace

namespace {

TEST(AfterEffectGroups, AreReflectedUnderTheirOwnNamesWithTheirKeysInLayoutOrder)
{
    struct Case {
        const char* name;
        ZUN::Metadata::Class* declared;
        std::vector<const char*> keys;
    };
    const Case cases[] = {
        {"RenderLib::VignettingRenderSection::VignettingParams", VignettingRenderSection::VignettingParams::GetMetaClass(),
         {"VignettingActive", "Rectangular", "Left", "Right", "Top", "Bottom", "Color", "Start", "Extent"}},
        {"RenderLib::CXR_MotionBlur::SXR_Params", CXR_MotionBlur::SXR_Params::GetMetaClass(),
         {"Active", "TargetModeSpeed", "Desaturation", "Smooth", "Smoothness", "Strength", "MaxVelocity"}},
        // The cockpit's wiper: its angle and direction are its own, not data.
        {"RenderLib::CXR_Wiper", CXR_Wiper::GetMetaClass(),
         {"m_vPivotPos", "m_vStartPos", "m_vEndPos", "m_vMaxAngle", "m_fSpeed", "m_bActive", "m_bDebug"}},
    };
    for (const Case& c : cases) {
        ZUN::Metadata::Class* meta = ZUN::Metadata::FindClass(c.name);
        ASSERT_NE(nullptr, meta) << c.name;
        EXPECT_EQ(meta, c.declared) << c.name;
        ASSERT_EQ(c.keys.size(), meta->GetPropertyCount()) << c.name;
        for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_STREQ(c.keys[i], meta->GetPropertyAt(i)->szName) << c.name;
    }
}

TEST(SkyGradient, CoefficientsFollowTheTurbidityAndTheZenithTheSun)
{
    SkyGradientRenderSection sky;
    sky.SyncPhase();
    const float a[3] = {-0.2978f, -0.2942f, -1.1056f};
    const float e[3] = {0.0386f, 0.0311f, 0.2363f};
    EXPECT_NEAR(sky.GetCoefficient(0).x, a[0], 1e-5f);
    EXPECT_NEAR(sky.GetCoefficient(0).y, a[1], 1e-5f);
    EXPECT_NEAR(sky.GetCoefficient(0).z, a[2], 1e-5f);
    EXPECT_NEAR(sky.GetCoefficient(4).x, e[0], 1e-5f);
    EXPECT_NEAR(sky.GetCoefficient(4).y, e[1], 1e-5f);
    EXPECT_NEAR(sky.GetCoefficient(4).z, e[2], 1e-5f);
    EXPECT_EQ(sky.GetRecomputeCount(), 1);
    // The default sun is already of unit length: its zenith angle is acos(0.698111).
    EXPECT_NEAR(sky.GetSunZenithAngle(), std::acos(0.698111f), 1e-5f);
    EXPECT_GT(sky.GetZenithValue().z, 0.0f);

    // The exposure alone recomputes nothing; a new turbidity does.
    sky.GetParams().Exposure = 0.5f;
    sky.SyncPhase();
    EXPECT_EQ(sky.GetRecomputeCount(), 1);
    sky.GetParams().SkyTurbidity = 4.0f;
    sky.SyncPhase();
    EXPECT_EQ(sky.GetRecomputeCount(), 2);
    EXPECT_NEAR(sky.GetCoefficient(0).x, -0.0193f * 4.0f - 0.2592f, 1e-5f);
}

TEST(SkyGradient, TheSunIsNormalisedInItsRecordAndAZeroSunKeepsTheLast)
{
    SkyGradientRenderSection sky;
    sky.GetParams().SunDirection.Set(0.0f, 3.0f, 4.0f);
    sky.SyncPhase();
    EXPECT_FLOAT_EQ(sky.GetParams().SunDirection.y, 0.6f);
    EXPECT_FLOAT_EQ(sky.GetParams().SunDirection.z, 0.8f);
    sky.GetParams().SunDirection.Set(0.0f, 0.0f, 0.0f);
    sky.SyncPhase();
    EXPECT_FLOAT_EQ(sky.GetParams().SunDirection.y, 0.6f);
    EXPECT_FALSE(std::isnan(sky.GetZenithValue().x));
    EXPECT_FALSE(std::isnan(sky.GetNormaliser().z));
}

TEST(SkyGradient, TheRecordIsReachedByNameWhileItLives)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    {
        SkyGradientRenderSection first;
        const ZUN::RegistryBinding* b = registry->Find(SSkyGradientParams::kRegistryName);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->pObject, &first.GetParams());
        {
            SkyGradientRenderSection second;
            EXPECT_EQ(registry->Find(SSkyGradientParams::kRegistryName)->pObject, &second.GetParams());
        }
        EXPECT_EQ(registry->Find(SSkyGradientParams::kRegistryName), nullptr);
    }
    EXPECT_EQ(registry->Find(SSkyGradientParams::kRegistryName), nullptr);
}

// The sample's sky effect takes every value the section hands it, each of the size it is
// handed (three floats, a float or a matrix), in its technique's one pass.
TEST(SkyGradientEffect, TheSamplesSkyEffectTakesEveryValueTheSectionHands)
{
    const auto read = [](std::string_view name, ZUN::TString* text) {
        std::ifstream in(std::string(QEL_SAMPLE_FILES "/Media/Shaders/") + std::string(name), std::ios::binary);
        if (!in) return false;
        *text = ZUN::TString(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()).c_str());
        return true;
    };
    ZUN::TString text, error;
    ASSERT_TRUE(read(SkyGradientRenderSection::kEffectFile, &text));
    auto* effect = new ZUN::CEffect(SkyGradientRenderSection::kEffectFile);
    ZUN::ObjectRef::AddRef(effect);
    ASSERT_TRUE(effect->LoadEffectFile(text, SkyGradientRenderSection::kEffectFile, read, &error)) << error.c_str();
    const ZUN::CEffect::Pass* pass = nullptr;
    for (size_t t = 0; t < effect->GetTechniqueCount(); ++t)
        if (effect->GetTechnique(t).name == SkyGradientRenderSection::kTechnique)
            pass = effect->FindPass(effect->GetTechnique(t).handle, 0);
    ASSERT_NE(nullptr, pass) << "the technique " << SkyGradientRenderSection::kTechnique;
    EXPECT_TRUE(pass->hasProgram);
    for (int i = 0; i < SkyGradientRenderSection::kParamCount; ++i) {
        const std::string name = SkyGradientRenderSection::kParamNames[i];
        const uint32_t bytes = name.find("MATRIX") != std::string::npos ? 64u : name.find("VECTOR") != std::string::npos ? 12u : 4u;
        const auto u = std::find_if(pass->uniforms.begin(), pass->uniforms.end(),
                                    [&](const ZUN::CEffect::Uniform& x) { return std::string(x.name.c_str()) == name; });
        ASSERT_NE(u, pass->uniforms.end()) << name;
        EXPECT_EQ(bytes, u->byteSize) << name;
        EXPECT_EQ(ZUN::CEffect::kFromEffectParam, u->source) << name;
    }
    ZUN::ObjectRef::Release(effect);
}

ZUN::GVector3 SkyParam3(const ZUN::Material& m, const char* name)
{
    ZUN::GVector3 v{-99.0f, -99.0f, -99.0f};
    EXPECT_TRUE(m.GetUnknownParamRaw(ZUN::Graphics::ParamSemantic(name), &v, sizeof v)) << name;
    return v;
}

void ExpectSame(const ZUN::GVector3& a, const ZUN::GVector3& b, const char* what)
{
    EXPECT_FLOAT_EQ(a.x, b.x) << what;
    EXPECT_FLOAT_EQ(a.y, b.y) << what;
    EXPECT_FLOAT_EQ(a.z, b.z) << what;
}

TEST(SkyGradient, TheGridIsDrawnWithTheCoefficientsAndTheViewUploaded)
{
    ZUN::CRenderDevice device;
    device.DeclareEffect(SkyGradientRenderSection::kEffectFile, "SkyLight_Render");
    SkyGradientRenderSection sky;
    ASSERT_EQ(sky.Initialize(&device, nullptr, nullptr), 1);
    ASSERT_TRUE(sky.CanDraw());
    const ZUN::Material& material = *sky.GetMaterial();
    EXPECT_EQ(material.GetClassId(), SkyGradientRenderSection::kMaterialClass);
    ASSERT_NE(material.GetTechnique(), nullptr);
    for (int i = 0; i < SkyGradientRenderSection::kParamCount; ++i)
        EXPECT_GE(sky.GetParamIndex(i), 0) << SkyGradientRenderSection::kParamNames[i];

    // The grid: 21 x 11 vertices in rows at the far plane, six indices a cell.
    ZUN::CMesh& mesh = *sky.GetMesh();
    EXPECT_EQ(mesh.GetPrimitiveType(), ZUN::CMesh::kTriangleList);
    EXPECT_EQ(mesh.GetNumVertices(), 21u * 11u);
    EXPECT_EQ(mesh.GetNumPrimitives(), 20u * 10u * 2u);
    const auto* idx = static_cast<const uint16_t*>(mesh.GetIndexBuffer()->Lock(ZUN::IIndexBuffer::kLockReadOnly));
    ASSERT_NE(idx, nullptr);
    const uint16_t firstCell[6] = {0, 1, 21, 21, 1, 22};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(idx[k], firstCell[k]) << k;
    const uint16_t secondRow[6] = {21, 22, 42, 42, 22, 43}; // cell (0, 1)
    for (int k = 0; k < 6; ++k) EXPECT_EQ(idx[20 * 6 + k], secondRow[k]) << k;
    mesh.GetIndexBuffer()->Unlock();
    const auto* pos = static_cast<const float*>(mesh.GetVertexBuffer(0)->Lock(ZUN::IVertexBuffer::kLockReadOnly));
    ASSERT_NE(pos, nullptr);
    EXPECT_FLOAT_EQ(pos[0], -1.0f);
    EXPECT_FLOAT_EQ(pos[1], -1.0f);
    EXPECT_FLOAT_EQ(pos[3 * 1 + 0], -0.9f); // vertex (1, 0)
    EXPECT_FLOAT_EQ(pos[3 * 21 + 1], -0.8f); // vertex (0, 1)
    EXPECT_FLOAT_EQ(pos[3 * 230 + 0], 1.0f);
    EXPECT_FLOAT_EQ(pos[3 * 230 + 1], 1.0f);
    EXPECT_FLOAT_EQ(pos[3 * 230 + 2], 0.9999989867210388f);
    mesh.GetVertexBuffer(0)->Unlock();

    // A view turned about the vertical and moved: the sky takes its rotation only.
    ZUN::GMatrix view = ZUN::GMatrix::IDENTITY;
    D3DXMatrixRotationY(&view, 0.7f);
    view.m[3][0] = 50.0f;
    view.m[3][2] = -20.0f;
    device.SetTransform(ZUN::kTransformView, view);
    sky.GetParams().SunDirection.Set(0.0f, 3.0f, 4.0f);
    sky.SyncPhase();
    sky.SetEnableFlags(3);
    device.BeginFrame();
    EXPECT_EQ(sky.Render(&device, nullptr, nullptr, 0, 0.0f, 0.0f), 1);

    const char* coefficients[5] = {"CHANNELVALUEVECTOR1", "CHANNELVALUEVECTOR2", "CHANNELVALUEVECTOR3",
                                   "CHANNELVALUEVECTOR4", "CHANNELVALUEVECTOR5"};
    for (int k = 0; k < 5; ++k) ExpectSame(SkyParam3(material, coefficients[k]), sky.GetCoefficient(k), coefficients[k]);
    EXPECT_NEAR(SkyParam3(material, "CHANNELVALUEVECTOR1").x, -0.2978f, 1e-5f);
    ExpectSame(SkyParam3(material, "CHANNELVALUEVECTOR7"), sky.GetZenithValue(), "zenith value");
    ExpectSame(SkyParam3(material, "CHANNELVALUEVECTOR6"), ZUN::GVector3{0.0f, 1.0f, 0.0f}, "zenith direction");
    ExpectSame(SkyParam3(material, "CHANNELVALUEVECTOR0"), ZUN::GVector3{0.0f, 0.6f, 0.8f}, "sun");
    ExpectSame(SkyParam3(material, "CHANNELVALUEVECTOR8"), sky.GetNormaliser(), "normaliser");
    float exposure = 0.0f;
    material.GetUnknownParamRaw(ZUN::Graphics::ParamSemantic("CHANNELVALUE0"), &exposure, 4);
    EXPECT_FLOAT_EQ(exposure, 0.00009f);
    ZUN::GMatrix inverse;
    material.GetUnknownParamRaw(ZUN::Graphics::ParamSemantic("CHANNELVALUEMATRIX1"), &inverse, sizeof inverse);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(inverse.m[r][c], view.m[c][r], 1e-5f) << r << c;
    EXPECT_NEAR(inverse.m[3][0], 0.0f, 1e-6f) << "the view's position is dropped";
    EXPECT_NEAR(inverse.m[3][2], 0.0f, 1e-6f);

    size_t draws = 0;
    for (const ZUN::RenderEvent& e : device.GetEvents())
        if (e.kind == ZUN::RenderEventKind::kDraw) {
            ++draws;
            EXPECT_EQ(e.value, 400u);
        }
    EXPECT_EQ(draws, 1u);

    // The exposure alone recomputes nothing but reaches the next draw; a reflection mirrors
    // the view's vertical axis.
    sky.GetParams().Exposure = 0.5f;
    sky.SyncPhase();
    EXPECT_EQ(sky.GetRecomputeCount(), 1);
    sky.SetReflectionMode(kReflectionDynamic);
    sky.Render(&device, nullptr, nullptr, 0, 0.0f, 0.0f);
    material.GetUnknownParamRaw(ZUN::Graphics::ParamSemantic("CHANNELVALUE0"), &exposure, 4);
    EXPECT_FLOAT_EQ(exposure, 0.5f);
    material.GetUnknownParamRaw(ZUN::Graphics::ParamSemantic("CHANNELVALUEMATRIX1"), &inverse, sizeof inverse);
    for (int r = 0; r < 3; ++r) EXPECT_NEAR(inverse.m[r][1], -view.m[1][r], 1e-5f) << r;

    // Switched off, nothing is uploaded or drawn.
    device.BeginFrame();
    sky.SetEnableFlags(1);
    sky.Render(&device, nullptr, nullptr, 0, 0.0f, 0.0f);
    EXPECT_EQ(device.GetEventCount(), 0u);
}

TEST(SkyGradient, ASectionWithoutItsEffectNeverDraws)
{
    SkyGradientRenderSection sky;
    ZUN::CRenderDevice device;
    EXPECT_EQ(sky.Initialize(&device, nullptr, nullptr), -1);
    EXPECT_FALSE(sky.CanDraw());
}

} // namespace

// The radial glow through the effect mixer, as the race world draws it with its mixer on: the
// flare's render without its sprites (its section's entry with no colour target, ahead of the
// mixer) draws the glow alone into the flare's own picture ("Initialize" slot 0) at full
// strength, round over the camera's picture, measuring nothing and laying nothing over the
// bound target; its render with the sprites (after the mixer) lays them without the glow; the
// mixer's copy adds the flare's picture as strong as its sun stands open, and nothing without
// the radial glow in its mode. With the flare compositing the glow itself (no mixer) the glow
// is laid over the bound target and the flare's picture is left alone. A camera cut told to
// the glow's render is the sprites' render's.
TEST(Flare, WithTheMixerOnItsRadialGlowIsDrawnIntoItsOwnPictureWhichTheMixersCopyAdds)
{
    ZUN::TManager<ZUN::ITexture> textures;
    textures.Add(NamedTexture("glow"));
    ZUN::ITexture* mask = NamedTexture("mask");
    ZUN::ITexture* input = NamedTexture("input");
    textures.Add(mask);
    textures.Add(input);
    CXR_Flare flare;
    flare.CreateEffect();
    flare.SetTextureManager(&textures);
    CXR_Flare::SXR_Params p;
    p.GlowActive = p.RadialGlowActive = true;
    p.SunAzimut = 90.0f;
    p.SunHeight = 10.0f;
    p.NumFlare = 1;
    std::snprintf(p.Flares[0].szName, sizeof p.Flares[0].szName, "glow");
    p.Flares[0].fSize = 0.2f;
    p.Flares[0].vCol = ZUN::GColor{255, 255, 255, 255};
    p.selfComposite = false;
    flare.SetParams(p);
    ZUN::CCamera camera;
    camera.SetProjection(60.0f * 0.017453292f, 16.0f / 9.0f, 0.5f, 1000.0f);
    flare.Update(&camera, 0.0f);
    flare.SetFrameTime(0.1f);
    auto* effect = dynamic_cast<ZUN::AFX_EffectBased_Flare*>(flare.GetEffect());
    ASSERT_NE(effect, nullptr);
    effect->SetTexture("Initialize", mask, 0);
    ZUN::CRenderDevice device{1280, 720};
    const auto flares = [&device] {
        std::vector<ZUN::SFlare> laid;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kFlare) laid.push_back(e.GetFlare());
        return laid;
    };
    // The two renders of the flare's section: without the sprites' bit, then without the glow's.
    const auto renderBoth = [&] {
        const uint32_t mode = effect->GetMode();
        effect->SetMode(mode & ~ZUN::AFX_EffectBased_Flare::kModeFlares);
        flare.Render(&device, &camera);
        effect->SetMode(mode & ~ZUN::AFX_EffectBased_Flare::kModeRadialGlow);
        flare.Render(&device, &camera);
        effect->SetMode(mode);
    };
    flare.SyncPhase();
    EXPECT_EQ(effect->GetMode(), ZUN::AFX_EffectBased_Flare::kModeFlares | ZUN::AFX_EffectBased_Flare::kModeRadialGlow);
    device.BeginFrame();
    renderBoth();
    std::vector<ZUN::SFlare> laid = flares();
    ASSERT_EQ(laid.size(), 2u);
    EXPECT_EQ(laid[0].glowTarget, mask) << "the glow into the flare's own picture";
    EXPECT_FLOAT_EQ(laid[0].glow.intensity, 1.0f);
    EXPECT_FLOAT_EQ(laid[0].glow.radius, 0.4f);
    EXPECT_NEAR(laid[0].glowAspect, 16.0f / 9.0f, 1e-3f);
    EXPECT_EQ(laid[0].count, 0u);
    EXPECT_EQ(laid[0].depth, nullptr);
    EXPECT_EQ(laid[1].glowTarget, nullptr);
    EXPECT_EQ(laid[1].glow.intensity, 0.0f) << "no glow with the sprites";
    EXPECT_EQ(laid[1].count, 1u);
    EXPECT_EQ(effect->GetLastGlowAlone().glowTarget, mask);
    const uint32_t lastTag = laid[1].tag;
    // The mixer's copy adds the flare's picture as strong as the sun stands open (open: the
    // unoccluded intensity).
    ZUN::AfterFXBase* mixer = ZUN::AfterFXManager::Create(0x6D0762C8u);
    ZUN::ObjectRef::AddRef(mixer);
    mixer->SetEnabled(true);
    mixer->SetTexture("SetInputTexture", input);
    mixer->SetTexture("SetRadialGlowMaskTexture", mask);
    mixer->Set("SetRadialGlowIntensity", {effect->GetRadialGlowIntensity()});
    EXPECT_NEAR(effect->GetRadialGlowIntensity(), 0.5f, 1e-5f);
    for (const bool glows : {true, false}) {
        SCOPED_TRACE(glows ? "the mixer's mode adds the radial glow" : "its mode has no radial glow");
        mixer->Set("SetMixerMode", {glows ? float(ZUN::AfterFXBase::kMixerRadialGlow) : 0.0f});
        device.BeginFrame();
        mixer->Render(&device, &camera, 0);
        const ZUN::RenderEvent* blit = nullptr;
        for (const ZUN::RenderEvent& e : device.GetEvents())
            if (e.kind == ZUN::RenderEventKind::kBlit) blit = &e;
        ASSERT_NE(blit, nullptr);
        EXPECT_EQ(blit->source, input->GetSerial());
        EXPECT_EQ(blit->GetGrade().radialGlow, glows ? mask : nullptr);
        EXPECT_NEAR(blit->GetGrade().radialGlowStrength, glows ? 0.5f : 0.0f, 1e-5f);
        EXPECT_NEAR(mixer->GetLastDrawn().radialGlowStrength, glows ? 0.5f : 0.0f, 1e-5f);
    }
    ZUN::ObjectRef::Release(mixer);
    // A camera cut told to the glow's render: the sprites' render takes no measure of the old
    // view (they show closed until the new view's), where without the cut they would fade
    // towards the covered sun the old view's measure reports over the fade time.
    effect->SetTexture("SetDepthTexture", input);
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "a camera cut" : "no cut");
        device.ReportFlareOpenness({lastTag, 0.0f, 0.0f});
        if (cut) flare.NotifyCameraCut();
        flare.SyncPhase();
        device.BeginFrame();
        renderBoth();
        if (cut) EXPECT_EQ(effect->GetSpritesOpen(), 0.0f) << "the cut reached the sprites' render";
        else EXPECT_NEAR(effect->GetSpritesOpen(), 1.0f - 0.1f / 3.0f, 1e-4f) << "fading out";
    }
    effect->SetTexture("SetDepthTexture", nullptr);
    // The flare compositing its glow itself: laid over the bound target, its picture untouched.
    // (A frame for the sun to be found open again after the cut: the glow's render shows it as
    // the frame before left it.)
    p.selfComposite = true;
    flare.SetParams(p);
    for (int frame = 0; frame < 2; ++frame) {
        flare.SyncPhase();
        device.BeginFrame();
        renderBoth();
    }
    laid = flares();
    ASSERT_EQ(laid.size(), 2u);
    EXPECT_EQ(laid[0].glowTarget, nullptr);
    EXPECT_FLOAT_EQ(laid[0].glow.radius, 0.4f) << "the glow over the bound target";
    EXPECT_GT(laid[0].glow.intensity, 0.0f);
    EXPECT_EQ(laid[1].glowTarget, nullptr);
    EXPECT_EQ(laid[1].glow.intensity, 0.0f) << "laid once";
    EXPECT_EQ(effect->GetLastGlowAlone().glowTarget, nullptr);
}
