// The shadow-map sections: the generator set up on the shadow targets, the cascades, viewports
// and biases it is given each frame, the caster volumes around the focus or the camera, and
// what reaches the generator and the render-target manager.
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/ShadowLowResRenderSection.h"
#include "libs/renderlib/sections/ShadowRenderSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "libs/renderlib/tests/WorldFixture.h"
#include "platform/engine/Hash.h"
#include "platform/render/Effect.h"
#include "platform/render/Engine.h"
#include "platform/render/Light.h"

using namespace RenderLib;
using ShadowParamsRecord = SceneEnvSettings::SShadowParams;

namespace {

class ShadowSections : public TWorldFixture<> {
protected:
    void SetUp() override
    {
        TWorldFixture<>::SetUp();
        m_camera = Hold(new ZUN::CCamera());
        m_camera->SetProjection(1.0f, 1.5f, 0.5f, 1000.0f);
        m_sun = Hold(new ZUN::CLight(ZUN::kClassDirectionalLight));
        m_sun->SetId(ZUN::Hash64("Sun"));
        m_world->GetLightManager().Add(m_sun);
    }
    void TearDown() override
    {
        for (CWorldRenderSection* s : m_sections) {
            s->ReleaseLinks();
            ZUN::ObjectRef::Release(s);
        }
        m_held.clear();
        TWorldFixture<>::TearDown();
    }
    template <typename T>
    T* Hold(T* object)
    {
        m_held.emplace_back(object);
        return object;
    }
    template <typename T = ShadowRenderSection>
    T* NewSection(std::initializer_list<RenderStateEntry> states = {}, bool withLight = true)
    {
        T* s = MemNew<T>();
        ZUN::ObjectRef::AddRef(s);
        m_sections.push_back(s);
        s->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
        s->SetEnableFlags(kEnableUpdate | kEnableRender);
        for (const RenderStateEntry& e : states) s->GetRenderStates().PushBack(e);
        if (withLight) s->SetLightName("Sun", false);
        m_initialized = s->Initialize(Device(), m_engine->GetThreadManager(), m_world);
        return s;
    }
    ZUN::CRenderDevice* Device() { return m_engine->GetRenderDevice(); }
    ZUN::CObject3d* BoxObject(ZUN::GBox box, ZUN::GVector3 at)
    {
        auto* o = Hold(new ZUN::CObject3d());
        o->SetBoundingBox(box);
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation(at);
        o->SetLocalMatrix(m);
        return o;
    }
    void PlaceCamera(ZUN::GVector3 at)
    {
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation(at);
        m_camera->SetLocalMatrix(m);
    }
    int Render(ShadowRenderSection* s) { return s->Render(Device(), m_camera, nullptr, 0, 0.0f, 0.0f); }

    ZUN::CCamera* m_camera = nullptr;
    ZUN::CLight* m_sun = nullptr;
    int m_initialized = 0;
    std::vector<ZUN::TRef<ZUN::Object>> m_held;
    std::vector<CWorldRenderSection*> m_sections;
};

TEST_F(ShadowSections, GeneratorIsSetUpOnEachSectionsTargetsWithItsSettingsGroup)
{
    auto* main = NewSection<ShadowRenderSection>();
    ASSERT_EQ(1, m_initialized);
    auto* low = NewSection<ShadowLowResRenderSection>();
    ASSERT_EQ(1, m_initialized);
    struct Case {
        ShadowRenderSection* section;
        uint32_t map, work, mode;
        bool blurring;
        uint32_t blurMode;
    } cases[] = {{main, kTargetShadowMap, kTargetShadowMapWork, 3, false, 0},
                 {low, kTargetShadowMapLowRes, kTargetShadowMapWorkLowRes, 1, true, 7}};
    for (const Case& c : cases) {
        ZUN::CShadowmapManager& m = c.section->GetShadowmapManager();
        EXPECT_TRUE(m.IsInitialized());
        EXPECT_EQ(m_targets->GetTarget(c.map), m.GetShadowmap());
        EXPECT_EQ(m_targets->GetTarget(c.work), m.GetBlurWorkBuffer());
        EXPECT_EQ(c.mode, m.GetShadowmappingMode());
        EXPECT_EQ(c.blurring, m.IsBlurringEnabled());
        EXPECT_EQ(c.blurMode, m.GetBlurMode());
        // A second initialisation keeps the generator as it is.
        c.section->Initialize(Device(), m_engine->GetThreadManager(), m_world);
        EXPECT_EQ(1u, m.GetInitializeCount());
    }
    // Without a device the generator cannot be set up.
    auto* s = MemNew<ShadowRenderSection>();
    ZUN::ObjectRef::AddRef(s);
    m_sections.push_back(s);
    s->SetPlugIn(CreatePlugInWithSorter(kPlugInSort, kSorterNone));
    EXPECT_EQ(-1, s->Initialize(nullptr, m_engine->GetThreadManager(), m_world));
}

TEST_F(ShadowSections, AlphaThresholdIsTheLastState21ClampedTo255Or16WithoutOne)
{
    struct Case {
        std::initializer_list<RenderStateEntry> states;
        uint8_t expected;
    } cases[] = {
        {{}, 16},
        {{{kRenderStateMisc, 21, 300}}, 255},
        {{{kRenderStateMisc, 21, 40}, {kRenderStateBlend, 33, 1}, {kRenderStateMisc, 21, 90}}, 90},
        {{{kRenderStateMisc, 20, 90}}, 16},
    };
    for (const Case& c : cases) {
        auto* s = NewSection(c.states);
        EXPECT_EQ(c.expected, s->GetShadowmapManager().GetAlphaThreshold());
    }
}

TEST_F(ShadowSections, CascadesSpanTheFarDistancesTimesTheDistanceScale)
{
    auto* s = NewSection();
    Frame();
    ShadowParamsRecord p;
    p.m_fNearPlaneDist = 0.0f;
    s->SetShadowSettings(p);
    s->SetShadowFocus(ShadowFocus{}, 2.0f);
    Frame();
    ASSERT_EQ(1, Render(s));
    const auto& c = s->GetShadowmapManager().GetCascadeParams();
    ASSERT_EQ(3u, c.count);
    EXPECT_TRUE(c.enabled);
    const float expected[3][2] = {{0.0f, 16.0f}, {16.0f, 90.0f}, {90.0f, 300.0f}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(expected[i][0], c.cascades[i].nearDist) << i;
        EXPECT_FLOAT_EQ(expected[i][1], c.cascades[i].farDist) << i;
        EXPECT_FLOAT_EQ(p.CascadeDepthBiases[i], c.cascades[i].depthBias) << i;
        EXPECT_FLOAT_EQ(p.CascadeScaleDepthBiases[i], c.cascades[i].scaleDepthBias) << i;
        EXPECT_FLOAT_EQ(p.CascadeCasterRadiusThreshold[i], c.cascades[i].casterRadiusThreshold) << i;
        EXPECT_EQ(p.CascadeAlphaThresholds[i], c.cascades[i].alphaThreshold) << i;
        EXPECT_EQ(p.CascadeNumOfScaleQuantizationSteps[i], c.cascades[i].scaleQuantizationSteps) << i;
        EXPECT_FLOAT_EQ(p.CascadeSplitBoundariesQuantizationStep[i], c.cascades[i].splitQuantizationStep) << i;
    }
}

TEST_F(ShadowSections, SettingsReachTheGeneratorAndTheLiSPSMTableIsRebuilt)
{
    ZUN::CShadowmapManager m;
    m.GetLiSPSMParams().fovToFactor[99.0f] = 9.0f;
    ShadowParamsRecord p;
    p.m_fAdjustedNearPlaneDist = 1.5f;
    p.m_fAdjustedFarPlaneDist = 180.0f;
    p.m_uiAlphaThreshold = 0x1A0;
    p.m_fAdjustFactor = 0.7f;
    p.UseFOVDependentResolutionAdjustFactor = true;
    p.m_cascadeNumSplits = 9; // more than the settings describe: the four there are
    ShadowRenderSection::ApplySettings(m, p, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(1.5f, m.GetViewFrustumShadowNearDist());
    EXPECT_FLOAT_EQ(180.0f, m.GetViewFrustumShadowFarDist());
    EXPECT_FLOAT_EQ(p.m_fConstDepthBias, m.GetDepthBias());
    EXPECT_FLOAT_EQ(p.m_fScaleDepthBias, m.GetScaleDepthBias());
    EXPECT_FLOAT_EQ(p.m_fPushValue, m.GetPushValue());
    EXPECT_EQ(0xA0, m.GetAlphaThreshold());
    EXPECT_FLOAT_EQ(0.7f, m.GetLiSPSMParams().adjustFactor);
    EXPECT_TRUE(m.GetLiSPSMParams().fovDependent);
    const std::map<float, float> table{{30.0f, 0.8f}, {38.0f, 0.8f}, {45.0f, 0.5f}, {80.0f, 0.3f}};
    EXPECT_EQ(table, m.GetLiSPSMParams().fovToFactor);
    EXPECT_EQ(4u, m.GetCascadeParams().count);
    EXPECT_FLOAT_EQ(150.0f, m.GetCascadeParams().cascades[3].nearDist);
    EXPECT_FLOAT_EQ(700.0f, m.GetCascadeParams().cascades[3].farDist);
    // A field of view that is no number (or endless) is left out of the table.
    p.FOVDependentResolutionAdjustFactors[2] = NAN;
    p.FOVDependentResolutionAdjustFactors[4] = INFINITY;
    ShadowRenderSection::ApplySettings(m, p, 1.0f, 1.0f);
    const std::map<float, float> kept{{30.0f, 0.8f}, {80.0f, 0.3f}};
    EXPECT_EQ(kept, m.GetLiSPSMParams().fovToFactor);
}

TEST_F(ShadowSections, ViewportScaleIsClampedAndMultipliesEveryViewportHeight)
{
    struct Case {
        float given, stored;
    } cases[] = {{0.5f, 0.5f}, {1.7f, 1.0f}, {-0.3f, 0.0f}};
    const ShadowParamsRecord p;
    for (const Case& c : cases) {
        auto* s = NewSection();
        Frame();
        s->SetViewportScale(c.given);
        EXPECT_FLOAT_EQ(c.stored, s->GetFrame(s->GetWriteSlot()).viewportScale);
        Frame();
        // The scale carries over to the next frame without being given again.
        EXPECT_FLOAT_EQ(c.stored, s->GetFrame(s->GetWriteSlot()).viewportScale);
        ASSERT_EQ(1, Render(s));
        const ZUN::CShadowmapManager& m = s->GetShadowmapManager();
        EXPECT_FLOAT_EQ(p.NormalizedViewport[2], m.GetNormalizedViewport()[2]);
        EXPECT_FLOAT_EQ(p.NormalizedViewport[3] * c.stored, m.GetNormalizedViewport()[3]);
        for (uint32_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(p.CascadeViewports[4 * i], m.GetCascadeParams().cascades[i].viewport[0]);
            EXPECT_FLOAT_EQ(p.CascadeViewports[4 * i + 2], m.GetCascadeParams().cascades[i].viewport[2]);
            EXPECT_FLOAT_EQ(p.CascadeViewports[4 * i + 3] * c.stored, m.GetCascadeParams().cascades[i].viewport[3]);
        }
    }
}

TEST_F(ShadowSections, ObjectsThatDoNotCastAreRefusedAndTheOthersPreparedForSorting)
{
    auto* s = NewSection();
    auto* refused = Hold(new ZUN::CObject3d());
    refused->SetProperty("DoNotCastDynamicShadow", ZUN::GVariant::FromBool(true));
    auto* caster = Hold(new ZUN::CObject3d());
    caster->SetProperty("DoNotCastDynamicShadow", ZUN::GVariant::FromBool(false));
    EXPECT_FALSE(s->TryAddObject(refused));
    EXPECT_EQ(0u, s->GetShadowmapManager().GetOptimizedCount());
    EXPECT_TRUE(s->TryAddObject(caster));
    EXPECT_EQ(1u, s->GetShadowmapManager().GetOptimizedCount());
}

TEST_F(ShadowSections, FocusedCasterBoxLiesAlongTheFocusDirection)
{
    auto* s = NewSection();
    ShadowParamsRecord p;
    p.m_fOOBBTop = 30.0f;
    p.m_fOOBBBottom = -5.0f;
    p.m_fOOBBSide = 400.0f;
    PlaceCamera({0.0f, 2.0f, 0.0f});
    s->SetShadowSettings(p);
    s->SetShadowFocus(ShadowFocus{{10.0f, 0.0f, 20.0f}, {0.0f, -2.0f, 0.0f}, true}, 1.0f);
    ASSERT_EQ(1, s->Update(m_camera, 0.0f, 0.0f));
    const ZUN::SimpleConvexBody& v = s->GetFrame(s->GetWriteSlot()).casterVolume;
    ASSERT_FALSE(v.IsEmpty());
    EXPECT_FLOAT_EQ(35.0f, v.GetSize().z);
    EXPECT_FLOAT_EQ(400.0f, v.GetSize().x);
    EXPECT_FLOAT_EQ(400.0f, v.GetSize().y);
    // 12.5 = (30 + -5) / 2 along the normalised direction.
    EXPECT_NEAR(10.0f, v.GetCentre().x, 1e-4f);
    EXPECT_NEAR(-12.5f, v.GetCentre().y, 1e-4f);
    EXPECT_NEAR(20.0f, v.GetCentre().z, 1e-4f);
    // The depth runs along the direction: 17.5 above and below the centre.
    EXPECT_TRUE(v.ContainsPoint({10.0f, 4.9f, 20.0f}));
    EXPECT_FALSE(v.ContainsPoint({10.0f, 5.1f, 20.0f}));
    EXPECT_TRUE(v.ContainsPoint({10.0f, -29.9f, 20.0f}));
    EXPECT_FALSE(v.ContainsPoint({10.0f, -30.1f, 20.0f}));
}

TEST_F(ShadowSections, UnfocusedCasterBoxFollowsTheCameraUntilObjectsGiveTheirBounds)
{
    auto* s = NewSection();
    ShadowParamsRecord p;
    p.m_fOOBBSide = 50.0f;
    PlaceCamera({100.0f, 0.0f, 0.0f});
    s->SetShadowSettings(p);
    s->Update(m_camera, 0.0f, 0.0f);
    const ZUN::SimpleConvexBody* v = &s->GetFrame(s->GetWriteSlot()).casterVolume;
    EXPECT_FLOAT_EQ(100.0f, v->GetSize().x);
    EXPECT_FLOAT_EQ(35.0f, v->GetSize().y);
    EXPECT_FLOAT_EQ(100.0f, v->GetCentre().x);
    EXPECT_FLOAT_EQ(12.5f, v->GetCentre().y);

    s->PostAddObject(BoxObject({{-1, -1, -1}, {1, 1, 1}}, {5, 0, 0}));
    s->PostAddObject(BoxObject({{-1, -2, -1}, {1, 2, 1}}, {-5, 10, 3}));
    // Added at one synchronisation, the bounds grow at the next.
    Frame();
    EXPECT_TRUE(s->AreBoundsDirty());
    Frame();
    EXPECT_FALSE(s->AreBoundsDirty());
    bool assigned = false;
    const ZUN::GBox& bounds = s->GetCasterBounds(&assigned);
    ASSERT_TRUE(assigned);
    EXPECT_FLOAT_EQ(-6.0f, bounds.min.x);
    EXPECT_FLOAT_EQ(-1.0f, bounds.min.y);
    EXPECT_FLOAT_EQ(12.0f, bounds.max.y);
    EXPECT_FLOAT_EQ(4.0f, bounds.max.z);
    s->Update(m_camera, 0.0f, 0.0f);
    v = &s->GetFrame(s->GetWriteSlot()).casterVolume;
    EXPECT_FLOAT_EQ(12.0f, v->GetSize().x);
    EXPECT_FLOAT_EQ(0.0f, v->GetCentre().x);
    EXPECT_FLOAT_EQ(5.5f, v->GetCentre().y);
}

TEST_F(ShadowSections, GeneratorGetsTheReadFrameTheMovedCameraAndTheObjectsWithTheirIndices)
{
    auto* s = NewSection();
    ZUN::CObject3d* a = BoxObject({{-1, -1, -1}, {1, 1, 1}}, {0, 0, 0});
    ZUN::CObject3d* b = BoxObject({{-1, -1, -1}, {1, 1, 1}}, {3, 0, 0});
    s->PostAddObject(a);
    s->PostAddObject(b);
    Frame();
    ShadowParamsRecord p;
    p.m_fViewCameraTranslationOnZAxis = -4.0f;
    s->SetShadowSettings(p);
    s->SetShadowFocus(ShadowFocus{{0.0f, 0.0f, 8.0f}, {0.0f, 0.0f, 3.0f}, true}, 1.0f);
    s->SetSecondCasterVolume(s->GetWriteSlot(), ZUN::GBox{{0, 0, 0}, {2, 4, 6}}, ZUN::GMatrix::IDENTITY);
    PlaceCamera({1.0f, 2.0f, 3.0f});
    s->Update(m_camera, 0.0f, 0.0f);
    Frame();
    ASSERT_EQ(m_sun, s->GetSectionLight());
    ASSERT_EQ(1, Render(s));
    const ZUN::CShadowmapManager& m = s->GetShadowmapManager();
    ASSERT_EQ(1u, m.GetGenerateCount());
    const auto& g = m.GetLastGenerate();
    EXPECT_EQ((std::vector<const ZUN::CObject3d*>{a, b}), g.objects);
    EXPECT_EQ(2u, g.worldIndices.size());
    EXPECT_EQ(10u, g.renderFlags);
    EXPECT_NE(m_camera, g.camera);
    EXPECT_NE(m_sun, g.light);
    // Moved back along its own view axis by 4.
    EXPECT_FLOAT_EQ(-1.0f, g.cameraWorld.m[3][2]);
    EXPECT_FLOAT_EQ(1.0f, g.cameraWorld.m[3][0]);
    ASSERT_TRUE(g.focusPlane.has_value());
    EXPECT_FLOAT_EQ(1.0f, g.focusPlane->c);
    EXPECT_FLOAT_EQ(-8.0f, g.focusPlane->d);
    EXPECT_FLOAT_EQ(35.0f, g.casterVolume.GetSize().z);
    ASSERT_TRUE(g.hasSecondVolume);
    EXPECT_FLOAT_EQ(6.0f, g.secondVolume.GetSize().z);
    EXPECT_FLOAT_EQ(2.0f, g.secondVolume.GetCentre().y);
    // The map and its shading reach the render-target manager.
    EXPECT_EQ(m_targets->GetTarget(kTargetShadowMap), m_targets->GetMainShadowMap());
    EXPECT_EQ(3u, m_targets->GetMainShadowShading().cascades);
    EXPECT_FLOAT_EQ(1.0f / m_targets->GetTarget(kTargetShadowMap)->GetWidth(),
                    m_targets->GetMainShadowShading().texelWidth);

    // The next frame was given nothing: defaults, no focus, no second volume.
    Frame();
    Render(s);
    EXPECT_FALSE(m.GetLastGenerate().focusPlane.has_value());
    EXPECT_FALSE(m.GetLastGenerate().hasSecondVolume);
    EXPECT_FLOAT_EQ(3.0f, m.GetLastGenerate().cameraWorld.m[3][2]);
}

TEST_F(ShadowSections, WithoutALightNothingIsGenerated)
{
    auto* s = NewSection<ShadowRenderSection>({}, false);
    Frame();
    EXPECT_EQ(1, Render(s));
    EXPECT_EQ(0u, s->GetShadowmapManager().GetGenerateCount());
}

// A point (row vector) through a matrix, divided by its w.
ZUN::GVector3 Through(const ZUN::GMatrix& m, ZUN::GVector3 p)
{
    float out[4];
    for (int c = 0; c < 4; ++c) out[c] = p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

// The casters are drawn into the map's first cascade, as the sun sees them: the whole map
// cleared to the far plane, then the casters' draws between the device's shadow casting on
// and off, under the light's transforms, which are put back after; the map's shading tells
// where the map lies over the world: a point in the camera's view near it lands inside the
// first cascade's part, the nearer the sun the smaller its depth, and one far beyond the
// covered slice outside the part.
TEST_F(ShadowSections, CastersAreDrawnIntoTheFirstCascadeAndTheShadingPlacesTheMapOverTheWorld)
{
    auto* s = NewSection();
    // The sun shines down and forward (its z row is where its light goes).
    ZUN::GMatrix sun = ZUN::GMatrix::IDENTITY;
    sun.SetLookAt({0.0f, 0.0f, 0.0f}, {0.0f, -0.8f, 0.6f}, {0.0f, 0.0f, 1.0f});
    m_sun->SetLocalMatrix(sun);
    s->PostAddObject(BoxObject({{-1, -1, -2}, {1, 1, 2}}, {0.0f, 0.5f, 10.0f}));
    Frame();
    s->SetShadowSettings(ShadowParamsRecord());
    // The camera a little above the ground, looking along z.
    PlaceCamera({0.0f, 2.0f, 0.0f});
    Frame();
    ZUN::CRenderDevice* device = Device();
    device->BeginFrame();
    const ZUN::GMatrix view = device->GetTransform(ZUN::kTransformView);
    ASSERT_EQ(1, Render(s));

    ZUN::ITexture* map = m_targets->GetTarget(kTargetShadowMap);
    int64_t clear = -1, on = -1, off = -1;
    for (size_t i = 0; i < device->GetEventCount(); ++i) {
        const ZUN::RenderEvent& e = device->GetEvent(i);
        if (e.kind == ZUN::RenderEventKind::kClear && clear < 0 && e.targets[0] == map->GetSerial()) clear = int64_t(i);
        if (e.kind == ZUN::RenderEventKind::kGlobal && e.flags == ZUN::kGlobalShadowCasting)
            (e.value ? on : off) = int64_t(i);
    }
    ASSERT_GE(clear, 0) << "the map cleared";
    EXPECT_EQ(1.0f, device->GetEvent(size_t(clear)).z);
    ASSERT_GT(on, clear) << "shadow casting switched on after the clear";
    ASSERT_GT(off, on) << "and off after the casters";
    EXPECT_FALSE(device->IsCastingShadows());
    EXPECT_TRUE(view.Equals(device->GetTransform(ZUN::kTransformView))) << "the camera's view put back";

    const ZUN::ShadowmapShadingData& shading = m_targets->GetMainShadowShading();
    ASSERT_FALSE(shading.worldToMap.Equals(ZUN::GMatrix())) << "the map placed over the world";
    const ZUN::GVector3 ground = Through(shading.worldToMap, {0.0f, 0.0f, 10.0f});
    const ZUN::GVector3 above = Through(shading.worldToMap, {0.0f, 1.0f, 10.0f - 0.75f});
    // The first of the three cascades side by side: the map's left third.
    EXPECT_GT(ground.x, 0.0f);
    EXPECT_LT(ground.x, 1.0f / 3.0f);
    EXPECT_GT(ground.y, 0.0f);
    EXPECT_LT(ground.y, 1.0f);
    EXPECT_GT(ground.z, 0.0f);
    EXPECT_LT(ground.z, 1.0f);
    // A metre up towards the sun along its light: the same texel, nearer the light.
    EXPECT_NEAR(ground.x, above.x, 1e-4f);
    EXPECT_NEAR(ground.y, above.y, 1e-4f);
    EXPECT_LT(above.z, ground.z);
    const ZUN::GVector3 beyond = Through(shading.worldToMap, {0.0f, 0.0f, 400.0f});
    EXPECT_TRUE(beyond.x < 0.0f || beyond.x > 1.0f / 3.0f || beyond.y < 0.0f || beyond.y > 1.0f)
        << "a point far beyond the covered slice lies outside the part";
    EXPECT_GT(shading.depthBias, 0.0f);
    EXPECT_GT(shading.slopeBias, 0.0f);
}

// Every cascade of the settings within the camera's reach is drawn into its own part of the
// map over its slice of the view: a point takes the cascade whose reach lies beyond it, and
// lies in that cascade's part (the three side by side). A caster is drawn into the cascades
// its shadow can fall on (the sun 30 degrees high behind the camera, a caster's shadow falls
// ahead of it, down to the caster box's bottom 5 m under it: the caster 10 m ahead shadows
// the first two slices, though the third's light box, reaching under the ground, holds it)
// and whose caster radius threshold it meets (none for the first two, 1.5 m for the third);
// one beyond every cascade into none.
// One cascade draws one part, reaching as far as its far distance.
TEST_F(ShadowSections, EachCascadeIsDrawnIntoItsPartOverItsSliceOfTheView)
{
    struct Case {
        const char* name;
        int32_t cascades;
        float casterAt;   // metres ahead of the camera
        float halfSize;   // the caster's box, across and up (along the view, twice that)
        uint32_t drawn;   // cascades drawn
        size_t casterDraws; // cascades the caster is drawn into
    };
    const Case cases[] = {
        {"three cascades, a caster 10 m ahead", 3, 10.0f, 1.0f, 3, 2},
        {"three cascades, a large caster 100 m ahead", 3, 100.0f, 1.0f, 3, 1},
        {"three cascades, a small caster 100 m ahead", 3, 100.0f, 0.4f, 3, 0},
        {"three cascades, a caster beyond them all", 3, 1000.0f, 1.0f, 3, 0},
        {"one cascade", 1, 10.0f, 1.0f, 1, 1},
    };
    auto* effect = Hold(new ZUN::CEffect("Caster"));
    effect->AddTechnique("Main");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = NewSection();
        ZUN::GMatrix sun = ZUN::GMatrix::IDENTITY;
        sun.SetLookAt({0.0f, 0.0f, 0.0f}, {0.0f, -0.5f, 0.866f}, {0.0f, 0.0f, 1.0f});
        m_sun->SetLocalMatrix(sun);
        // A caster with a mesh of the effect's, which the section's walk draws.
        const float h = c.halfSize;
        ZUN::CObject3d* caster = BoxObject({{-h, -h, -2 * h}, {h, h, 2 * h}}, {0.0f, 0.5f, c.casterAt});
        auto* material = Hold(new ZUN::Material());
        material->SetEffect(effect);
        material->SetTechniqueByName("Main");
        caster->AddMesh(Hold(new ZUN::CMesh(material)));
        s->PostAddObject(caster);
        Frame();
        ShadowParamsRecord p;
        p.m_cascadeNumSplits = c.cascades;
        // Plain cascades: a warped first one holds only the part of its slice under the caster.
        p.m_fAdjustFactor = 0.0f;
        s->SetShadowSettings(p);
        PlaceCamera({0.0f, 2.0f, 0.0f});
        Frame();
        ZUN::CRenderDevice* device = Device();
        device->BeginFrame();
        ASSERT_EQ(1, Render(s));
        EXPECT_EQ(c.casterDraws, s->GetDrawnRecord().size());

        const ZUN::ShadowmapShadingData& shading = m_targets->GetMainShadowShading();
        ASSERT_EQ(c.drawn, shading.drawnCascades);
        EXPECT_TRUE(shading.worldToMap.Equals(shading.drawn[0].worldToMap)) << "the first cascade is the map's own";
        EXPECT_EQ(shading.depthBias, shading.drawn[0].depthBias);
        for (uint32_t i = 0; i < c.drawn; ++i) {
            SCOPED_TRACE(testing::Message() << "cascade " << i);
            const ZUN::ShadowmapShadingData::DrawnCascade& drawn = shading.drawn[i];
            EXPECT_FLOAT_EQ(p.CascadeViewFarDistances[i], drawn.reach);
            EXPECT_GT(drawn.depthBias, 0.0f);
            EXPECT_GT(drawn.slopeBias, 0.0f);
            // A point on the ground in the middle of the cascade's slice, in front of the
            // camera, lies in the cascade's third of the map.
            const float nearDist = i == 0 ? 0.0f : p.CascadeViewFarDistances[i - 1];
            const float middle = 0.5f * (nearDist + p.CascadeViewFarDistances[i]);
            const ZUN::GVector3 ground = Through(drawn.worldToMap, {0.0f, 0.0f, middle});
            EXPECT_GT(ground.x, i / 3.0f);
            EXPECT_LT(ground.x, (i + 1) / 3.0f);
            EXPECT_GT(ground.y, 0.0f);
            EXPECT_LT(ground.y, 1.0f);
            EXPECT_GT(ground.z, 0.0f);
            EXPECT_LT(ground.z, 1.0f);
        }
        for (uint32_t i = c.drawn; i < ZUN::ShadowmapShadingData::kMaxDrawnCascades; ++i)
            EXPECT_EQ(0.0f, shading.drawn[i].reach) << "cascade " << i << " not drawn";
        // The device hands each cascade's placing and reach to the effects.
        device->SetShadowmapShadingData(shading);
        float reach[4] = {};
        uint8_t matrices[4 * 64] = {};
        device->WriteEngineValue(ZUN::eEngineValue::kShadowCascadeReach, 1, reinterpret_cast<uint8_t*>(reach));
        device->WriteEngineValue(ZUN::eEngineValue::kShadowMapMatrix, 4, matrices);
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(i < c.drawn ? p.CascadeViewFarDistances[i] : 0.0f, reach[i]) << i;
            EXPECT_EQ(0, std::memcmp(matrices + 64 * i, &shading.drawn[i].worldToMap.m[0][0], 64)) << i;
        }
    }
}

TEST_F(ShadowSections, DepthBiasPairIsWrittenPerSectionAndAgainWhenItsObjectsChange)
{
    const auto semantic = ZUN::Graphics::ParamSemantic::FromId(ShadowRenderSection::kDepthBiasSemantic);
    auto* effect = Hold(new ZUN::CEffect("Caster"));
    auto makeCaster = [&] {
        auto* material = Hold(new ZUN::Material());
        material->SetEffect(effect);
        material->AddParam(semantic, 8);
        auto* o = BoxObject({{-1, -1, -1}, {1, 1, 1}}, {0, 0, 0});
        o->AddMesh(Hold(new ZUN::CMesh(material)));
        return std::make_pair(o, material);
    };
    auto bias = [&](ZUN::Material* m) {
        float v[2] = {0.0f, 0.0f};
        m->GetParamRaw(semantic, v, sizeof(v));
        return std::make_pair(v[0], v[1]);
    };
    auto [first, firstMaterial] = makeCaster();
    auto [second, secondMaterial] = makeCaster();
    auto* one = NewSection();
    auto* two = NewSection();
    one->PostAddObject(first);
    two->PostAddObject(second);
    Frame();
    ShadowParamsRecord p;
    p.m_fStartDepthBias = 150.0f;
    p.m_fEndDepthBias = 3.0f;
    for (ShadowRenderSection* s : {one, two}) s->SetShadowSettings(p);
    Frame();
    Render(one);
    Render(two);
    // Both sections' materials take the same pair: one section writing it does not leave
    // the other's unset.
    EXPECT_EQ(std::make_pair(150.0f, 3.0f), bias(firstMaterial));
    EXPECT_EQ(std::make_pair(150.0f, 3.0f), bias(secondMaterial));

    // A material that joins later gets the unchanged pair too.
    auto [third, thirdMaterial] = makeCaster();
    one->PostAddObject(third);
    Frame();
    one->SetShadowSettings(p);
    Frame();
    Render(one);
    EXPECT_EQ(std::make_pair(150.0f, 3.0f), bias(thirdMaterial));
}

} // namespace

// The cascades' quantisation: as the camera creeps 3 cm forward, a point on the ground lies
// where it lay between the first cascade's texels while the cascade has scale steps (the
// sample's one), and the texels slide under it with none; the boundaries between the
// cascades, the distance scale wavering, stay on their quantisation steps (none without).
// The first cascade is plain (no light-space warp, which follows the camera and is not
// quantised).
TEST_F(ShadowSections, ACreepingCameraLeavesTheQuantisedCascadesTexelsOnTheGround)
{
    struct Case {
        const char* name;
        int32_t scaleSteps;
        float splitStep;
        bool stays;
        float reaches[3];
    };
    const Case cases[] = {
        {"the settings' steps", 1, 0.5f, true, {16.0f, 61.0f, 205.0f}},
        {"ten scale steps", 10, 0.5f, true, {16.0f, 61.0f, 205.0f}},
        {"no steps", 0, 0.0f, false, {16.208f, 61.0f, 205.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = NewSection();
        ZUN::GMatrix sun = ZUN::GMatrix::IDENTITY;
        sun.SetLookAt({0.0f, 0.0f, 0.0f}, {0.3f, -0.8f, 0.5f}, {0.0f, 0.0f, 1.0f});
        m_sun->SetLocalMatrix(sun);
        s->PostAddObject(BoxObject({{-1, -1, -2}, {1, 1, 2}}, {0.0f, 0.5f, 10.0f}));
        Frame();
        ShadowParamsRecord p;
        p.CascadeViewFarDistances[0] = 16.0f;
        p.CascadeViewFarDistances[1] = 60.0f;
        p.CascadeViewFarDistances[2] = 202.5f;
        p.CascadeNumOfScaleQuantizationSteps[0] = c.scaleSteps;
        p.CascadeSplitBoundariesQuantizationStep[0] = c.splitStep;
        p.m_fAdjustFactor = 0.0f;
        const ZUN::GVector3 ground[] = {{0.4f, 0.0f, 6.0f}, {-2.5f, 0.0f, 9.0f}, {3.0f, 0.0f, 12.5f}};
        float texels[2][3][2] = {};
        for (int k = 0; k < 2; ++k) {
            s->SetShadowSettings(p);
            s->SetShadowFocus(ShadowFocus{}, 1.013f);
            PlaceCamera({0.2f, 2.0f, 0.03f * float(k)});
            Frame();
            Device()->BeginFrame();
            ASSERT_EQ(1, Render(s));
            const ZUN::ShadowmapShadingData& shading = m_targets->GetMainShadowShading();
            ASSERT_EQ(3u, shading.drawnCascades);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.reaches[i], shading.drawn[i].reach, 1e-3f) << i;
            ZUN::ITexture* map = m_targets->GetTarget(kTargetShadowMap);
            for (int g = 0; g < 3; ++g) {
                const ZUN::GVector3 at = Through(shading.drawn[0].worldToMap, ground[g]);
                texels[k][g][0] = at.x * float(map->GetWidth());
                texels[k][g][1] = at.y * float(map->GetHeight());
            }
        }
        float largest = 0.0f;
        for (int g = 0; g < 3; ++g)
            for (int a = 0; a < 2; ++a) {
                const float d = texels[1][g][a] - texels[0][g][a];
                largest = std::max(largest, std::fabs(d - std::round(d)));
            }
        if (c.stays)
            EXPECT_LT(largest, 0.02f) << "the ground's points keep their places between the texels";
        else
            EXPECT_GT(largest, 0.05f) << "the texels slide under the ground's points";
    }
}

namespace {
// How many of the map's texels a metre of ground along +z covers at `z` through a cascade's
// matrix to the map (its texture coordinates times the map's size), over 10 cm.
float ShadowSectionTexelsAMetre(const ZUN::GMatrix& toMap, const ZUN::ITexture* map, float z)
{
    const ZUN::GVector3 a = Through(toMap, {0.2f, 0.0f, z}), b = Through(toMap, {0.2f, 0.0f, z + 0.1f});
    const float dx = (b.x - a.x) * float(map->GetWidth()), dy = (b.y - a.y) * float(map->GetHeight());
    return std::sqrt(dx * dx + dy * dy) / 0.1f;
}
} // namespace

// The light-space perspective warp of the first cascade, as the settings ask: their factor
// (the default's 1) makes the first cascade's matrix a perspective one whose texels are finer
// on the ground near the camera than the plain cascade's and coarser at its far end, and
// leaves the other cascades as they were; factor 0, or the field-of-view table giving 0 at
// the camera's field of view with its switch on, is the plain cascade to the last bit.
TEST_F(ShadowSections, TheSettingsFactorWarpsTheFirstCascadeAndLeavesTheOthersPlain)
{
    auto* s = NewSection();
    ZUN::GMatrix sun = ZUN::GMatrix::IDENTITY;
    sun.SetLookAt({0.0f, 0.0f, 0.0f}, {0.3f, -0.8f, 0.5f}, {0.0f, 0.0f, 1.0f});
    m_sun->SetLocalMatrix(sun);
    s->PostAddObject(BoxObject({{-1, -1, -2}, {1, 1, 2}}, {0.0f, 0.5f, 10.0f}));
    Frame();
    const auto shoot = [&](const ShadowParamsRecord& p, ZUN::ShadowmapShadingData* out) {
        s->SetShadowSettings(p);
        s->SetShadowFocus(ShadowFocus{}, 1.0f);
        PlaceCamera({0.2f, 2.0f, 0.0f});
        Frame();
        Device()->BeginFrame();
        ASSERT_EQ(1, Render(s));
        *out = m_targets->GetMainShadowShading();
        ASSERT_EQ(3u, out->drawnCascades);
    };
    ShadowParamsRecord warpedParams, plainParams, tableParams;
    plainParams.m_fAdjustFactor = 0.0f;
    tableParams.UseFOVDependentResolutionAdjustFactor = true;
    for (int i = 0; i < 4; ++i) tableParams.FOVDependentResolutionAdjustFactors[2 * i + 1] = 0.0f;
    ZUN::ShadowmapShadingData warped, plain, table;
    ASSERT_NO_FATAL_FAILURE(shoot(warpedParams, &warped));
    ASSERT_NO_FATAL_FAILURE(shoot(plainParams, &plain));
    ASSERT_NO_FATAL_FAILURE(shoot(tableParams, &table));
    EXPECT_FLOAT_EQ(1.0f, warpedParams.m_fAdjustFactor) << "the default factor warps";
    const ZUN::ITexture* map = m_targets->GetTarget(kTargetShadowMap);
    const ZUN::GMatrix& w = warped.drawn[0].worldToMap;
    EXPECT_TRUE(w.m[0][3] != 0.0f || w.m[1][3] != 0.0f || w.m[2][3] != 0.0f) << "a perspective matrix";
    const ZUN::GMatrix& o = plain.drawn[0].worldToMap;
    EXPECT_EQ(0.0f, o.m[0][3]);
    EXPECT_EQ(0.0f, o.m[1][3]);
    EXPECT_EQ(0.0f, o.m[2][3]);
    EXPECT_EQ(1.0f, o.m[3][3]);
    const float nearWarped = ShadowSectionTexelsAMetre(w, map, 3.0f), nearPlain = ShadowSectionTexelsAMetre(o, map, 3.0f);
    const float farWarped = ShadowSectionTexelsAMetre(w, map, 15.0f), farPlain = ShadowSectionTexelsAMetre(o, map, 15.0f);
    std::printf("first cascade: %.1f texels a metre at 3 m warped, %.1f plain; %.1f and %.1f at 15 m\n", nearWarped,
                nearPlain, farWarped, farPlain);
    EXPECT_GT(nearWarped, 1.5f * nearPlain);
    EXPECT_LT(farWarped, farPlain);
    for (uint32_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(warped.drawn[i].worldToMap.Equals(plain.drawn[i].worldToMap)) << i;
        EXPECT_EQ(warped.drawn[i].slopeBias, plain.drawn[i].slopeBias) << i;
    }
    // The biases are over the box's depth along the light, warped or not.
    EXPECT_GT(warped.drawn[0].depthBias, 0.0f);
    EXPECT_GT(warped.drawn[0].slopeBias, 0.0f);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(table.drawn[i].worldToMap.Equals(plain.drawn[i].worldToMap)) << i;
        EXPECT_EQ(table.drawn[i].depthBias, plain.drawn[i].depthBias) << i;
        EXPECT_EQ(table.drawn[i].slopeBias, plain.drawn[i].slopeBias) << i;
    }
}

// The warped first cascade as the section draws it, under a canopy of casters over the whole
// slice (as trees would be): with the settings' scale steps the camera creeping 3 cm on from
// twenty places along the road leaves the ground's points where they lay on the map in most
// of them; with none ("CascadeNumOfScaleQuantizationSteps" 0) the box follows the camera and
// the ground slides under the map each time. Warped both times.
TEST_F(ShadowSections, ACreepingCameraLeavesTheHeldWarpedCascadesTexelsOnTheGround)
{
    for (const int32_t steps : {1, 0}) {
        SCOPED_TRACE(steps);
        auto* s = NewSection();
        ZUN::GMatrix sun = ZUN::GMatrix::IDENTITY;
        sun.SetLookAt({0.0f, 0.0f, 0.0f}, {0.3f, -0.8f, 0.5f}, {0.0f, 0.0f, 1.0f});
        m_sun->SetLocalMatrix(sun);
        s->PostAddObject(BoxObject({{-60, 4, -20}, {60, 5, 60}}, {0.0f, 0.0f, 0.0f}));
        Frame();
        ShadowParamsRecord p;
        p.CascadeViewFarDistances[0] = 16.0f;
        p.CascadeNumOfScaleQuantizationSteps[0] = steps;
        int kept = 0;
        for (int place = 0; place < 20; ++place) {
            const ZUN::GVector3 ground[] = {{0.4f, 0.0f, 6.0f}, {-2.5f, 0.0f, 9.0f}, {3.0f, 0.0f, 12.5f}};
            float texels[2][3][2] = {};
            for (int k = 0; k < 2; ++k) {
                s->SetShadowSettings(p);
                s->SetShadowFocus(ShadowFocus{}, 1.0f);
                PlaceCamera({0.2f, 2.0f, 0.37f * float(place) + 0.03f * float(k)});
                Frame();
                Device()->BeginFrame();
                ASSERT_EQ(1, Render(s));
                const ZUN::ShadowmapShadingData& shading = m_targets->GetMainShadowShading();
                ASSERT_GE(shading.drawnCascades, 1u);
                const ZUN::GMatrix& w = shading.drawn[0].worldToMap;
                ASSERT_TRUE(w.m[0][3] != 0.0f || w.m[1][3] != 0.0f || w.m[2][3] != 0.0f) << "warped";
                ZUN::ITexture* map = m_targets->GetTarget(kTargetShadowMap);
                for (int g = 0; g < 3; ++g) {
                    const ZUN::GVector3 at = Through(w, ground[g] + ZUN::GVector3{0.0f, 0.0f, 0.37f * float(place)});
                    texels[k][g][0] = at.x * float(map->GetWidth());
                    texels[k][g][1] = at.y * float(map->GetHeight());
                }
            }
            float largest = 0.0f;
            for (int g = 0; g < 3; ++g)
                for (int a = 0; a < 2; ++a) largest = std::max(largest, std::fabs(texels[1][g][a] - texels[0][g][a]));
            kept += largest < 1e-3f ? 1 : 0;
        }
        std::printf("warped cascade, %d scale steps: the ground kept on the map in %d of 20 creeps\n", steps, kept);
        if (steps > 0)
            EXPECT_GE(kept, 15) << "the ground's points keep their places on the map";
        else
            EXPECT_EQ(0, kept) << "the texels slide under the ground's points";
    }
}

// Two cars far apart, one just ahead of the camera and one at the first slice's far end off to
// the side: the section hands the warp each caster's own box, so that the first cascade's part
// of the map holds the ground behind each along the light and not the slice's ground beside the
// near car, which one caster as large as a box round both would shadow and has in its part.
TEST_F(ShadowSections, TwoCastersFarApartTakeOnlyTheirOwnPartsOfTheWarpedCascade)
{
    ZUN::GMatrix sun = ZUN::GMatrix::IDENTITY;
    sun.SetLookAt({0.0f, 0.0f, 0.0f}, {0.3f, -0.8f, 0.5f}, {0.0f, 0.0f, 1.0f});
    m_sun->SetLocalMatrix(sun);
    const ZUN::GBox car{{-1.0f, -0.5f, -2.0f}, {1.0f, 0.9f, 2.0f}};
    const ZUN::GVector3 nearCar{0.2f, 0.5f, 4.0f}, farCar{-3.8f, 0.5f, 14.0f};
    const auto firstCascade = [&](bool apart, ZUN::ShadowmapShadingData* out) {
        auto* s = NewSection();
        if (apart) {
            s->PostAddObject(BoxObject(car, nearCar));
            s->PostAddObject(BoxObject(car, farCar));
        } else {
            s->PostAddObject(BoxObject({{-5.0f, -0.5f, -2.0f}, {1.0f, 0.9f, 12.0f}}, nearCar));
        }
        Frame();
        ShadowParamsRecord p;
        p.CascadeViewFarDistances[0] = 16.0f;
        s->SetShadowSettings(p);
        s->SetShadowFocus(ShadowFocus{}, 1.0f);
        PlaceCamera({0.2f, 2.0f, 0.0f});
        Frame();
        Device()->BeginFrame();
        ASSERT_EQ(1, Render(s));
        *out = m_targets->GetMainShadowShading();
        ASSERT_GE(out->drawnCascades, 1u);
    };
    ZUN::ShadowmapShadingData apart, round;
    ASSERT_NO_FATAL_FAILURE(firstCascade(true, &apart));
    ASSERT_NO_FATAL_FAILURE(firstCascade(false, &round));
    const ZUN::GMatrix& w = apart.drawn[0].worldToMap;
    ASSERT_TRUE(w.m[0][3] != 0.0f || w.m[1][3] != 0.0f || w.m[2][3] != 0.0f) << "warped";
    // The first cascade's part: the map's first third across, all of it down.
    const auto inPart = [](const ZUN::GMatrix& m, const ZUN::GVector3& p) {
        float c[4];
        for (int k = 0; k < 4; ++k) c[k] = p.x * m.m[0][k] + p.y * m.m[1][k] + p.z * m.m[2][k] + m.m[3][k];
        const float x = c[0] / c[3], y = c[1] / c[3];
        return c[3] > 0.0f && x > 0.0f && x < 1.0f / 3.0f && y > 0.0f && y < 1.0f;
    };
    const ZUN::GVector3 towards = ZUN::GVector3{0.3f, -0.8f, 0.5f} * (1.0f / std::sqrt(0.98f));
    for (const ZUN::GVector3& at : {nearCar, farCar}) {
        // The top of the car's middle and where it shadows the ground.
        const ZUN::GVector3 top = at + ZUN::GVector3{0.0f, 0.9f, 0.0f};
        EXPECT_TRUE(inPart(w, top));
        EXPECT_TRUE(inPart(w, top + towards * (top.y / -towards.y)));
    }
    const ZUN::GVector3 beside{-2.6f, 0.0f, 4.5f};
    EXPECT_TRUE(inPart(round.drawn[0].worldToMap, beside)) << "one large caster shadows the ground beside the car";
    EXPECT_FALSE(inPart(w, beside)) << "two cars apart leave the ground beside the near one out";
}
