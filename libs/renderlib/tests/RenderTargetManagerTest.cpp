// The shared render targets: sizes from the settings, entry target resolution with the
// scene-colour ping-pong, binds with a pending clear, one depth copy per key, the clear of
// every target at the first synchronisation, and failures that leave nothing behind.
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/scene/RenderTargetManager.h"
#include "libs/renderlib/scene/TargetNames.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/render/Engine.h"

using namespace RenderLib;
using ZUN::ITexture;

namespace {

// Exercises the render target manager on a 1920 by 1080 display and judges it by target sizes,
// texture serials and the device's event log. Each fixture test starts with a live engine and an
// uninitialised manager, and calls Initialize with settings of its own. From there, entry ids pass
// through ResolveTargets into a TargetSet, which BindTargets puts on the device. The scene-colour
// parity, the pending clear and the depth copies already made are manager state that outlives a
// call, so the order of calls matters. TearDown checks that no render object is left alive.
ZUN::SEngineParams Params(bool upscaling = false)
{
    ZUN::SEngineParams p;
    p.m_uiDisplayWidth = 1920;
    p.m_uiDisplayHeight = 1080;
    // The flag is added to the default flags and does not replace them.
    if (upscaling) p.m_uiFlags |= ZUN::SEngineParams::kFlagUpscaling;
    return p;
}

RenderTargetSettings TargetSettings(uint32_t width, uint32_t multisample)
{
    RenderTargetSettings s;
    s.width = width;
    // Multiplying first matters, since 9 / 16 is 0 in integers. A width of 1024 gives 1024 * 9 /
    // 16 = 576.
    s.height = width * 9 / 16;
    s.multisampleLevel = multisample;
    s.fullWidth = 1920;
    s.fullHeight = 1080;
    return s;
}

} // namespace

// Holds one engine and one manager for each test, and fails a test that leaks a render object or
// releases one too many.
class Targets : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Taken before the engine exists, because the engine makes render objects of its own that
        // must be gone again at the end.
        m_baseline = ZUN::CRenderObject::GetLiveCount();
        m_engine = std::make_unique<ZUN::CEngine>(Params());
        m_manager = std::make_unique<PrivateRenderTargetManager>();
    }
    void TearDown() override
    {
        // The create filter is static, so one left behind by a test that stopped early would
        // refuse textures in later tests.
        ITexture::SetCreateFilter(nullptr);
        // The manager goes first because its targets were made through the engine.
        m_manager.reset();
        m_engine.reset();
        EXPECT_EQ(m_baseline, ZUN::CRenderObject::GetLiveCount());
    }
    ZUN::CRenderDevice& Device() { return *m_engine->GetRenderDevice(); }
    // A missing target gives 0, which lets the tables below write 0 for "nothing bound" and
    // compare it with a null pointer's 0.
    uint32_t Serial(uint32_t id) { return m_manager->GetTarget(id) ? m_manager->GetTarget(id)->GetSerial() : 0; }

    int64_t m_baseline = 0;
    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<PrivateRenderTargetManager> m_manager;
};

TEST(RenderTargetSizes, NearestPowerOfTwo)
{
    // Halfway values go down: 3 gives 2, 6 gives 4 and 192 gives 128. An input of 0 gives 1, so a
    // texture size from here is never zero.
    struct Case {
        uint32_t n, p;
    } cases[] = {{0, 1}, {2, 1}, {3, 2}, {5, 4}, {6, 4}, {7, 8}, {192, 128}, {341, 256}, {576, 512}, {1024, 1024}, {1920, 2048}};
    for (const Case& c : cases) EXPECT_EQ(c.p, PrivateRenderTargetManager::NearestPowerOfTwo(c.n)) << c.n;
}

TEST_F(Targets, SceneBuffersAndViewportFollowTheMultisampleLevel)
{
    // Level 1 doubles the width only, and levels 2 and 3 double both sides: 1024 by 576 becomes
    // 2048 by 576, then 2048 by 1152. The viewport grows with the buffers.
    struct Case {
        uint32_t level, width, height, viewportHeight;
    } cases[] = {{0, 1024, 576, 576}, {1, 2048, 576, 576}, {2, 2048, 1152, 1152}, {3, 2048, 1152, 1152}};
    for (const Case& c : cases) {
        // Every case needs a manager of its own, since a second Initialize on the same one would
        // keep the first settings.
        PrivateRenderTargetManager manager;
        ASSERT_TRUE(manager.Initialize(m_engine.get(), TargetSettings(1024, c.level))) << c.level;
        for (uint32_t id : {kTargetSceneColor0, kTargetSceneColor1, kTargetSceneDepth, kTargetDepthAsColor}) {
            EXPECT_EQ(c.width, manager.GetTarget(id)->GetWidth()) << c.level << " " << id;
            EXPECT_EQ(c.height, manager.GetTarget(id)->GetHeight()) << c.level << " " << id;
        }
        EXPECT_EQ(c.width, manager.GetViewport().Width);
        EXPECT_EQ(c.viewportHeight, manager.GetViewport().Height);
        EXPECT_EQ(0u, manager.GetViewport().Y);
        // The level is carried by the MS full-resolution target alone. Its plain counterpart stays
        // at 0 in every case.
        EXPECT_EQ(c.level, manager.GetTarget(kTargetFullResColorMS)->GetMultisample());
        EXPECT_EQ(0u, manager.GetTarget(kTargetFullResColor)->GetMultisample());
    }
}

TEST_F(Targets, TargetTableSizesFormatsAndAliases)
{
    RenderTargetSettings s = TargetSettings(1024, 0);
    // The height map and the shadow work buffer are optional, so their settings are filled in here
    // to make the whole table exist.
    s.heightMapDivisor = 3.0f;
    s.heightMapExtent = 100.0f;
    s.shadowWorkBuffer = 1;
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), s));
    // Sizes follow the 1024 by 576 scene. Half of it is 512 by 288; glow and bloom have 512 by
    // 256, which agrees with 288 taken to the nearest power of two.
    struct Case {
        uint32_t id, width, height, format, usage;
    } cases[] = {
        {kTargetHalfScene, 512, 288, 2, 4},         {kTargetHalfSceneSecond, 512, 288, 15, 4},
        {kTargetEnvCube, 128, 128, 2, 4},           {kTargetEnvDepth, 128, 128, 35, 2},
        {kTargetReflection, 256, 128, 2, 5},        {kTargetReflectionAuxBlur, 256, 128, 2, 5},
        {kTargetReflectionLowRes, 2, 2, 2, 4},      {kTargetReflectionDepth, 256, 128, 35, 1},
        {kTargetReflectionDepthColor, 256, 128, 15, 4},
        {kTargetShadowMap, 2304, 768, 15, 20},      {kTargetShadowMapWork, 2304, 768, 15, 20},
        {kTargetShadowMapNull, 2, 2, 2, 4},         {kTargetShadowMapLowRes, 512, 512, 15, 20},
        {kTargetInvertedDepth, 1024, 576, 28, 4},   {kTargetGlow, 512, 256, 2, 4},
        {kTargetBloom, 512, 256, 2, 4},             {kTargetFlare2, 256, 256, 2, 4},
        {kTargetDropAux, 512, 256, 2, 4},           {kTargetDirtAux, 512, 256, 2, 4},
        {kTargetRearView, 256, 256, 2, 4},          {kTargetRearViewDepth, 256, 256, 35, 2},
        {kTargetRearViewSecond, 256, 256, 15, 4},   {kTargetFullResColor, 1920, 1080, 2, 20},
        {kTargetFullResDepth, 1920, 1080, 35, 16},  {kTargetScreenshot, 1024, 576, 2, 4},
        {kTargetHeightMap, 68, 68, 31, 4},          {kTargetHeightMapWork, 68, 68, 31, 4},
    };
    for (const Case& c : cases) {
        ITexture* t = m_manager->GetTarget(c.id);
        ASSERT_NE(nullptr, t) << c.id;
        EXPECT_EQ(c.width, t->GetWidth()) << c.id;
        EXPECT_EQ(c.height, t->GetHeight()) << c.id;
        EXPECT_EQ(c.format, t->GetFormat()) << c.id;
        EXPECT_EQ(c.usage, t->GetUsage()) << c.id;
    }
    EXPECT_EQ(4u, m_manager->GetTarget(kTargetReflection)->GetLevels());
    // Without multisampling the no-AA ids are further names for the same textures. Writing through
    // one id changes what the other reads.
    EXPECT_EQ(m_manager->GetTarget(kTargetSceneColor0), m_manager->GetTarget(kTargetSceneColorNoAA0));
    EXPECT_EQ(m_manager->GetTarget(kTargetSceneDepth), m_manager->GetTarget(kTargetSceneDepthNoAA));
    EXPECT_EQ(m_manager->GetTarget(kTargetDepthAsColor), m_manager->GetTarget(kTargetDepthAsColorNoAA));
    // These two ids hand out the device's own buffers, not textures made by the manager.
    EXPECT_EQ(Device().GetDisplayBuffer(0, 0, 1), m_manager->GetTarget(kTargetDisplay));
    EXPECT_EQ(Device().GetDepthStencilBuffer(1), m_manager->GetTarget(kTargetDeviceDepth));
    // Ids in gaps of the table, ids of targets not created and ids past its end all give null. Id
    // 44 is here because the best reflection is made only on request.
    for (uint32_t id : {0u, 8u, 14u, 15u, 16u, 28u, 44u, 54u, 1000u}) EXPECT_EQ(nullptr, m_manager->GetTarget(id)) << id;
    EXPECT_EQ(ZUN::kClassCubeTexture, m_manager->GetTarget(kTargetEnvCube)->GetClassId());
    EXPECT_EQ(&Device(), static_cast<ZUN::CDepthBuffer*>(m_manager->GetTarget(kTargetFullResDepth))->GetDevice());
    EXPECT_EQ(nullptr, static_cast<ZUN::CDepthBuffer*>(m_manager->GetTarget(kTargetSceneDepth))->GetDevice());
}

TEST_F(Targets, ScreenshotTakesTheDisplaySizeWhenUpscaling)
{
    // Declared before the manager, so it is destroyed after it. Without the flag the screenshot
    // target has the scene's size, 1024 by 576.
    ZUN::CEngine upscaling(Params(true));
    PrivateRenderTargetManager manager;
    ASSERT_TRUE(manager.Initialize(&upscaling, TargetSettings(1024, 0)));
    EXPECT_EQ(1920u, manager.GetTarget(kTargetScreenshot)->GetWidth());
    EXPECT_EQ(1080u, manager.GetTarget(kTargetScreenshot)->GetHeight());
}

TEST_F(Targets, HeightMapNeedsBothSettings)
{
    RenderTargetSettings s = TargetSettings(1024, 0);
    // The extent stays at its default, and a divisor alone is not enough to create the height map.
    s.heightMapDivisor = 2.0f;
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), s));
    EXPECT_EQ(nullptr, m_manager->GetTarget(kTargetHeightMap));
    EXPECT_EQ(nullptr, m_manager->GetTarget(kTargetShadowMapWork));
    // Only the full-size work buffer depends on the setting. The low-resolution one is made either
    // way.
    EXPECT_NE(nullptr, m_manager->GetTarget(kTargetShadowMapWorkLowRes));
}

TEST_F(Targets, InitializeTwiceCreatesNothing)
{
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    const int64_t live = ZUN::CRenderObject::GetLiveCount();
    // Initialize queues one synchronisation job that clears the targets. A second job would clear
    // them again in the middle of use.
    const size_t syncs = m_engine->GetThreadManager()->GetSyncCount();
    ITexture* first = m_manager->GetTarget(kTargetSceneColor0);
    // The repeated call succeeds although its settings differ, and it ignores them: the width
    // stays 1024, not 640.
    EXPECT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(640, 2)));
    EXPECT_EQ(live, ZUN::CRenderObject::GetLiveCount());
    EXPECT_EQ(syncs, m_engine->GetThreadManager()->GetSyncCount());
    EXPECT_EQ(first, m_manager->GetTarget(kTargetSceneColor0));
    EXPECT_EQ(1024u, m_manager->GetSettings()->width);
}

TEST_F(Targets, AFailedGroupReleasesEverythingAndInitializeMayRunAgain)
{
    // The rear-view depth buffer (one of the last groups) cannot be made.
    ITexture::SetCreateFilter([](uint32_t cls, uint32_t w, uint32_t, uint32_t, uint32_t usage) {
        // Width and usage together single out the rear-view depth. The reflection depth is also
        // 256 wide but has another usage, and the environment depth has the same usage but is 128
        // wide.
        return !(cls == ZUN::kClassDepthBuffer && w == 256 && usage == ZUN::kUsageDepth);
    });
    // Most groups have been created when the filter refuses one, so an equal count afterwards
    // proves that they were released.
    const int64_t before = ZUN::CRenderObject::GetLiveCount();
    EXPECT_FALSE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    EXPECT_FALSE(m_manager->IsInitialized());
    EXPECT_EQ(nullptr, m_manager->GetTarget(kTargetSceneColor0));
    EXPECT_EQ(before, ZUN::CRenderObject::GetLiveCount());
    // No clear may stay queued after a failure, since it would run with no targets to clear.
    EXPECT_EQ(0u, m_engine->GetThreadManager()->GetSyncCount());
    ITexture::SetCreateFilter(nullptr);
    // A failed attempt must leave the manager as if untouched, so the same object can be
    // initialised once the cause is gone.
    EXPECT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    EXPECT_NE(nullptr, m_manager->GetTarget(kTargetRearViewDepth));
}

TEST_F(Targets, ResolveTargetsTable)
{
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    // The first four ids are the output colour, output depth, input colour and input depth of a
    // scene entry. They are entry ids, a numbering apart from the target table: colour entry 2
    // means target 1 or 2, depending on parity.
    struct Case {
        const char* what;
        SceneEntryTargets ids;
        // The current scene colour is target 1 + parity. An entry that both reads and writes it
        // reads the current target, writes the other and flips the parity: at parity 0 it reads
        // target 1, writes 2 and leaves parity 1. An entry that only writes stays on the current
        // target.
        uint32_t parity;
        uint32_t colour0, colour1, count, depth, inputColour, inputDepth, parityAfter;
    } cases[] = {
        {"ping-pong at parity 0", {2, 2, 2, 1, 2, 0}, 0, 2, 4, 2, 3, 1, 0, 1},
        {"ping-pong at parity 1", {2, 2, 2, 1, 2, 0}, 1, 1, 4, 2, 3, 2, 0, 0},
        {"no input keeps the parity", {2, 2, 1, 1, 2, 0}, 1, 2, 4, 2, 3, 0, 0, 1},
        {"no depth binds one colour", {2, 1, 1, 1, 2, 0}, 0, 1, 0, 1, 0, 0, 0, 0},
        {"no-AA output and depth", {3, 3, 3, 3, 2, 0}, 0, 2, 4, 2, 21, 1, 4, 1},
        {"depth as colour read", {13, 1, 1, 2, 2, 0}, 0, 23, 0, 1, 0, 0, 4, 0},
        {"reflection reads its low-res self", {10, 7, 10, 7, 2, 0}, 0, 10, 13, 2, 12, 11, 13, 0},
        {"reflection read elsewhere", {2, 2, 10, 1, 2, 0}, 0, 1, 4, 2, 3, 10, 0, 0},
        {"best reflection not made yet", {11, 7, 11, 1, 2, 0}, 0, 0, 0, 1, 12, 0, 0, 0},
        {"night reflection is no target", {12, 8, 1, 8, 2, 0}, 0, 0, 0, 1, 0, 0, 0, 0},
        {"back buffer", {18, 1, 1, 1, 2, 0}, 0, 42, 0, 1, 0, 0, 0, 0},
        {"shadow maps", {7, 5, 1, 1, 2, 0}, 0, 17, 0, 1, 18, 0, 0, 0},
        {"low-res shadow maps", {9, 6, 1, 1, 2, 0}, 0, 34, 0, 1, 35, 0, 0, 0},
        {"env map", {5, 4, 1, 1, 2, 0}, 0, 5, 0, 1, 6, 0, 0, 0},
        {"half scene without depth", {6, 9, 1, 1, 2, 0}, 0, 7, 0, 1, 0, 0, 0, 0},
        {"rear view", {14, 10, 1, 1, 2, 0}, 0, 31, 0, 1, 32, 0, 0, 0},
        {"unknown ids", {16, 11, 16, 16, 2, 0}, 0, 0, 0, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Set for every case because ResolveTargets itself may flip it, and each row must start
        // from its own value.
        m_manager->SetSceneColorParity(c.parity);
        TargetSet set;
        m_manager->ResolveTargets(c.ids, set);
        EXPECT_EQ(Serial(c.colour0), set.colour[0] ? set.colour[0]->GetSerial() : 0) << c.what;
        EXPECT_EQ(Serial(c.colour1), set.colour[1] ? set.colour[1]->GetSerial() : 0) << c.what;
        // The count stays 1 even when the colour target is null, as for the best reflection before
        // it is made. It becomes 2 only when the depth-as-colour target is written beside the
        // colour.
        EXPECT_EQ(c.count, set.colourCount) << c.what;
        EXPECT_EQ(Serial(c.depth), set.depth ? set.depth->GetSerial() : 0) << c.what;
        EXPECT_EQ(Serial(c.inputColour), set.inputColour ? set.inputColour->GetSerial() : 0) << c.what;
        EXPECT_EQ(Serial(c.inputDepth), set.inputDepth ? set.inputDepth->GetSerial() : 0) << c.what;
        EXPECT_EQ(c.parityAfter, m_manager->GetSceneColorParity()) << c.what;
    }
}

TEST_F(Targets, ShadowMapSlotsByInputName)
{
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    ZUN::ShadowmapShadingData main;
    main.texelWidth = 1.0f / 2304;
    ZUN::ShadowmapShadingData low;
    low.texelWidth = 1.0f / 512;
    // There is no slot argument: the texture itself decides. The stencil target goes to the main
    // slot and the low-resolution work target to the other.
    m_manager->SetShadowMap(m_manager->GetTarget(kTargetShadowMapStencil), main);
    m_manager->SetShadowMap(m_manager->GetTarget(kTargetShadowMapWorkLowRes), low);
    // Glow is no shadow map, so this call must change neither slot. The table below would show it
    // if it did.
    m_manager->SetShadowMap(m_manager->GetTarget(kTargetGlow), low);
    struct Case {
        const char* name;
        uint32_t target;
        // Null stands for shading data in its reset state.
        const ZUN::ShadowmapShadingData* shading;
    } cases[] = {
        {"", kTargetShadowMapStencil, &main},
        {"SHADOWMAP_DEFAULT", kTargetShadowMapStencil, &main},
        {"SHADOWMAP_HIRES", kTargetShadowMapStencil, &main},
        {"SHADOWMAP_LOWRES", kTargetShadowMapWorkLowRes, &low},
        {"NULL", kTargetShadowMapNull, nullptr},
    };
    for (const Case& c : cases) {
        SceneEntryTargets ids;
        // An empty name means the default shadow map, as do the default and high-resolution names.
        ASSERT_TRUE(ShadowMapIdFromName(c.name, &ids.InputShadowMap)) << c.name;
        TargetSet set;
        m_manager->ResolveTargets(ids, set);
        EXPECT_EQ(m_manager->GetTarget(c.target), set.shadowMap) << c.name;
        EXPECT_TRUE(c.shading ? set.shadowShading == *c.shading : set.shadowShading.IsReset()) << c.name;
    }
    m_manager->ResetShadowMaps();
    // After a reset both slots hold the small null texture, not a null pointer, so an entry that
    // reads a shadow map still has something to bind.
    EXPECT_EQ(m_manager->GetTarget(kTargetShadowMapNull), m_manager->GetMainShadowMap());
    EXPECT_EQ(m_manager->GetTarget(kTargetShadowMapNull), m_manager->GetLowResShadowMap());
    EXPECT_TRUE(m_manager->GetMainShadowShading().IsReset());
}

TEST_F(Targets, BindWithPendingClearClearsTheSceneAndTheDepthColourFirst)
{
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    // Differs from white, so the log can tell the scene's clear from that of the depth colour.
    Device().SetClearColor(ZUN::GColor::FromARGB(0xFF336699u));
    TargetSet set;
    m_manager->ResolveTargets(SceneEntryTargets{2, 2, 1, 1, 2, 0}, set);
    ZUN::CRenderDeviceTargetContext context(&Device());
    // Only records the wish. The clear happens inside the next BindTargets.
    m_manager->RequestClearOnNextBind();
    Device().BeginFrame();
    EXPECT_EQ(1, m_manager->BindTargets(set, &context));
    m_manager->BindTargets(set, &context);
    using K = ZUN::RenderEventKind;
    const std::vector<ZUN::RenderEvent>& log = Device().GetEvents();
    ASSERT_EQ(6u, log.size());
    // The two colours need different clear values, so each is bound and cleared alone before both
    // are bound together. That makes five events for the first call, and the second call adds a
    // single bind.
    const K kinds[6] = {K::kBind, K::kClear, K::kBind, K::kClear, K::kBind, K::kBind};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(kinds[i], log[i].kind) << i;
    EXPECT_EQ(1u, log[0].count);
    EXPECT_EQ(Serial(kTargetSceneDepth), log[0].depth);
    EXPECT_EQ(0xFF336699u, log[1].colour.ToARGB());
    EXPECT_EQ(Serial(kTargetDepthAsColor), log[2].targets[0]);
    EXPECT_EQ(0u, log[2].depth);
    // The depth colour is cleared to white whatever the device's clear colour is.
    EXPECT_EQ(0xFFFFFFFFu, log[3].colour.ToARGB());
    EXPECT_EQ(2u, log[4].count);
    EXPECT_EQ(Serial(kTargetDepthAsColor), log[4].targets[1]);
    // The flag served one bind only.
    EXPECT_EQ(2u, log[5].count);
    EXPECT_FALSE(m_manager->IsClearOnNextBindRequested());
}

TEST_F(Targets, WithoutItsDepthPictureWrittenTheSceneBindsOneColourAndItsReadersTakeTheDepthTarget)
{
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    EXPECT_TRUE(m_manager->IsDepthPictureWritten());
    // From here on the scene writes real depth only. Whoever reads depth must then be given the
    // depth target, or it would see an old picture.
    m_manager->SetDepthPictureWritten(false);
    TargetSet set;
    m_manager->ResolveTargets(SceneEntryTargets{2, 2, 1, 1, 2, 0}, set);
    EXPECT_EQ(1u, set.colourCount);
    EXPECT_EQ(nullptr, set.colour[1]);
    TargetSet reader;
    m_manager->ResolveTargets(SceneEntryTargets{2, 1, 1, 2, 2, 0}, reader);
    EXPECT_EQ(m_manager->GetTarget(kTargetSceneDepth), reader.inputDepth);
    m_manager->ResolveTargets(SceneEntryTargets{2, 1, 1, 3, 2, 0}, reader);
    // At multisample level 0 this id names the same texture as the scene depth.
    EXPECT_EQ(m_manager->GetTarget(kTargetSceneDepthNoAA), reader.inputDepth);
    // The frame's clear clears the scene alone: the picture is neither bound nor cleared.
    ZUN::CRenderDeviceTargetContext context(&Device());
    m_manager->RequestClearOnNextBind();
    Device().BeginFrame();
    m_manager->BindTargets(set, &context);
    using K = ZUN::RenderEventKind;
    const std::vector<ZUN::RenderEvent>& log = Device().GetEvents();
    // With one colour target, the bind made for the clear is already the one wanted, so no second
    // bind follows.
    ASSERT_EQ(2u, log.size());
    EXPECT_EQ(K::kBind, log[0].kind);
    EXPECT_EQ(1u, log[0].count);
    EXPECT_EQ(Serial(kTargetSceneColor0), log[0].targets[0]);
    EXPECT_EQ(K::kClear, log[1].kind);
    // The depth copies take the depth itself in place of the picture.
    EXPECT_TRUE(m_manager->BlitDepthOnce(2, &context));
    // The copy is the last event logged, so its source is read from the end.
    EXPECT_EQ(Serial(kTargetSceneDepth), Device().GetEvent(Device().GetEventCount() - 1).source);
    // Written again, the picture is the second target and the readers' depth.
    m_manager->SetDepthPictureWritten(true);
    // The target sets are used again, so this also shows that ResolveTargets replaces the earlier
    // contents.
    m_manager->ResolveTargets(SceneEntryTargets{2, 2, 1, 1, 2, 0}, set);
    EXPECT_EQ(2u, set.colourCount);
    EXPECT_EQ(m_manager->GetTarget(kTargetDepthAsColor), set.colour[1]);
    m_manager->ResolveTargets(SceneEntryTargets{2, 1, 1, 2, 2, 0}, reader);
    EXPECT_EQ(m_manager->GetTarget(kTargetDepthAsColor), reader.inputDepth);
}

TEST_F(Targets, DepthIsCopiedOncePerKeyUntilReset)
{
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    ZUN::TextureUtils* utils = m_manager->GetTextureUtils();
    ZUN::CRenderDeviceTargetContext context(&Device());
    // True means that a copy was made now. Each of the keys 1, 2 and 3 is served once, independent
    // of the others and of their order.
    EXPECT_TRUE(m_manager->BlitDepthOnce(2, &context));
    EXPECT_FALSE(m_manager->BlitDepthOnce(2, &context));
    EXPECT_TRUE(m_manager->BlitDepthOnce(1, &context));
    EXPECT_TRUE(m_manager->BlitDepthOnce(3, &context));
    // 0 and 4 lie outside the valid keys, so they copy nothing even on first use. The blit count
    // of 3 below confirms it.
    EXPECT_FALSE(m_manager->BlitDepthOnce(4, &context));
    EXPECT_FALSE(m_manager->BlitDepthOnce(0, &context));
    EXPECT_EQ(3u, utils->GetBlitCount());
    // Forgets which keys were served, so the depth can be copied afresh.
    m_manager->ResetDepthBlits();
    EXPECT_TRUE(m_manager->BlitDepthOnce(2, &context));
    EXPECT_EQ(4u, utils->GetBlitCount());
    // Key 2 copies the depth colour into the no-AA depth, over the viewport's share.
    const ZUN::RenderEvent& blit = Device().GetEvent(Device().GetEventCount() - 1);
    EXPECT_EQ(ZUN::RenderEventKind::kBlit, blit.kind);
    EXPECT_EQ(Serial(kTargetDepthAsColor), blit.source);
    EXPECT_EQ(Serial(kTargetSceneDepthNoAA), blit.depth);
    // The viewport fills the whole target at this level, so the share copied is 1 in both
    // directions.
    EXPECT_EQ(1.0f, utils->GetLastBlitBottomRight().x);
    EXPECT_EQ(1.0f, utils->GetLastBlitBottomRight().y);
}

TEST_F(Targets, EveryTargetIsClearedOnceAtTheFirstSynchronisation)
{
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    // The two scene colours take this colour from the engine's parameters, which tells them apart
    // from targets cleared to a fixed value.
    Device().GetEngineParams().clearColor = ZUN::GColor::FromARGB(0xFF102030u);
    ZUN::CThreadManager* threads = m_engine->GetThreadManager();
    ASSERT_EQ(1u, threads->GetSyncCount());
    Device().BeginFrame();
    // Runs the job queued by Initialize. The frame was begun just before, so the log holds that
    // job's events alone.
    threads->RunFrame();
    const std::vector<ZUN::RenderEvent>& log = Device().GetEvents();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(ZUN::RenderEventKind::kBeginScene, log.front().kind);
    EXPECT_STREQ("ClearAllRenderTargets", log.front().name);
    EXPECT_EQ(ZUN::RenderEventKind::kEndScene, log.back().kind);
    struct Bound {
        uint32_t colour, depth;
    };
    // Keeps the first colour target and the depth of each bind, which is enough to fix the order
    // of the whole pass.
    std::vector<Bound> binds;
    std::vector<uint32_t> clearColours;
    size_t resolves = 0;
    for (const ZUN::RenderEvent& e : log) {
        if (e.kind == ZUN::RenderEventKind::kBind) binds.push_back({e.targets[0], e.depth});
        if (e.kind == ZUN::RenderEventKind::kClear) clearColours.push_back(e.colour.ToARGB());
        if (e.kind == ZUN::RenderEventKind::kResolve) ++resolves;
    }
    // The order is part of the check. The environment cube, target 5, appears six times in a row
    // with the same depth, once for each face.
    const Bound expected[] = {
        {Serial(1), Serial(3)}, {Serial(2), 0},  {Serial(4), 0},  {Serial(48), 0}, {Serial(23), 0},
        {Serial(24), 0},        {Serial(25), 0}, {Serial(26), 0}, {Serial(27), 0}, {Serial(29), 0},
        {Serial(53), 0},        {Serial(7), 0},  {Serial(17), Serial(18)},         {Serial(22), 0},
        {Serial(34), Serial(35)},                {Serial(36), 0}, {Serial(10), Serial(12)},
        {Serial(51), 0},        {Serial(11), 0}, {Serial(5), Serial(6)},           {Serial(5), Serial(6)},
        {Serial(5), Serial(6)}, {Serial(5), Serial(6)},           {Serial(5), Serial(6)},
        {Serial(5), Serial(6)}, {Serial(31), Serial(32)},
    };
    // Stops the test on a different length, since the loop below would otherwise read past the end
    // of the table.
    ASSERT_EQ(std::size(expected), binds.size());
    for (size_t i = 0; i < binds.size(); ++i) {
        EXPECT_EQ(expected[i].colour, binds[i].colour) << i;
        EXPECT_EQ(expected[i].depth, binds[i].depth) << i;
    }
    // Each target bound is also resolved, so no clear is left unresolved.
    EXPECT_EQ(binds.size(), resolves);
    EXPECT_EQ(0xFF102030u, clearColours[0]);
    // Indices follow the bind order: 0 and 1 are the scene colours, 2 is the depth as colour,
    // cleared to white, and 4 is target 23, cleared to transparent black.
    EXPECT_EQ(0xFF102030u, clearColours[1]);
    EXPECT_EQ(0xFFFFFFFFu, clearColours[2]);
    EXPECT_EQ(0x00000000u, clearColours[4]);
    // The next synchronisation frees the helper; nothing is cleared again.
    Device().BeginFrame();
    threads->RunFrame();
    // The job stayed queued through its own run and leaves the list on the next one, which is why
    // a second frame is needed to see a count of 0.
    EXPECT_EQ(0u, threads->GetSyncCount());
    EXPECT_EQ(0u, Device().GetEventCount());
}

TEST_F(Targets, BestReflectionTargetsComeOnRequestAndAFailureKeepsTheSceneTargets)
{
    ASSERT_TRUE(m_manager->Initialize(m_engine.get(), TargetSettings(1024, 0)));
    EXPECT_EQ(nullptr, m_manager->GetTarget(kTargetBestReflection));
    ASSERT_TRUE(m_manager->CreateBestReflectionTargets(nullptr));
    EXPECT_EQ(1024u, m_manager->GetTarget(kTargetBestReflection)->GetWidth());
    // The 576 lines of the scene come down to 512, the nearest power of two, while the width of
    // 1024 already is one.
    EXPECT_EQ(512u, m_manager->GetTarget(kTargetBestReflectionDepthColor)->GetHeight());
    ITexture* kept = m_manager->GetTarget(kTargetBestReflection);
    // Asking again succeeds and keeps the existing textures, so pointers already handed out remain
    // valid.
    EXPECT_TRUE(m_manager->CreateBestReflectionTargets(nullptr));
    EXPECT_EQ(kept, m_manager->GetTarget(kTargetBestReflection));
    m_manager->ReleaseBestReflectionTargets();
    // The four ids of the group are consecutive, and releasing it must empty them all.
    for (uint32_t id = 44; id <= 47; ++id) EXPECT_EQ(nullptr, m_manager->GetTarget(id)) << id;

    // The best reflection depth cannot be made.
    ITexture::SetCreateFilter([](uint32_t cls, uint32_t w, uint32_t, uint32_t, uint32_t usage) {
        // Set after Initialize, so among the manager's targets only the best reflection group
        // meets it. The colour targets of that group still succeed, which makes the failure a
        // partial one.
        return !(cls == ZUN::kClassDepthBuffer && w == 1024 && usage == ZUN::kUsageDepthSmall);
    });
    EXPECT_FALSE(m_manager->CreateBestReflectionTargets(nullptr));
    // What had been made of the group is withdrawn, so the four targets exist together or not at
    // all.
    for (uint32_t id = 44; id <= 47; ++id) EXPECT_EQ(nullptr, m_manager->GetTarget(id)) << id;
    // Unlike a failure inside Initialize, this one leaves the manager initialised and its other
    // targets in place.
    EXPECT_NE(nullptr, m_manager->GetTarget(kTargetSceneColor0));
    EXPECT_NE(nullptr, m_manager->GetTarget(kTargetShadowMap));
    EXPECT_TRUE(m_manager->IsInitialized());
}

TEST_F(Targets, SingletonForwardsToOneImplementation)
{
    RenderTargetManager* manager = RenderTargetManager::GetInstance();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, RenderTargetManager::GetInstance());
    EXPECT_EQ(manager->GetInterface(), RenderTargetManager::GetInstance()->GetInterface());
    // The interface exists before anyone initialises it, and then answers with null. No test in
    // this file calls Initialize on the singleton, which this check depends on.
    EXPECT_EQ(nullptr, manager->GetInterface()->GetTarget(kTargetSceneColor0));
}

TEST(TargetNames, XmlNamesGiveTheirIds)
{
    struct Case {
        const char* name;
        // A function pointer lets one table cover the colour, depth and shadow-map lookups, which
        // share this signature.
        bool (*lookup)(std::string_view, uint32_t*);
        uint32_t id;
    } cases[] = {
        {"NULL", ColorTargetIdFromName, 1},
        {"COLOR_DEFAULT", ColorTargetIdFromName, 2},
        {"COLOR_DEFAULT_NO_AA", ColorTargetIdFromName, 2},
        {"COLOR_BACKBUFFER", ColorTargetIdFromName, 18},
        {"COLOR_SCREENSHOT", ColorTargetIdFromName, 4},
        {"$(PARTICLE_COLOR_INPUT)", ColorTargetIdFromName, 1},
        {"COLOR_DIRT", ColorTargetIdFromName, 21},
        {"DEPTH_DEFAULT_NO_AA", DepthTargetIdFromName, 2},
        {"DEPTH_REARVIEW", DepthTargetIdFromName, 10},
        {"", ShadowMapIdFromName, 2},
        {"SHADOWMAP_LOWRES", ShadowMapIdFromName, 4},
    };
    for (const Case& c : cases) {
        // 0 is not among the expected ids, so a lookup that returns true without writing would be
        // noticed.
        uint32_t id = 0;
        EXPECT_TRUE(c.lookup(c.name, &id)) << c.name;
        EXPECT_EQ(c.id, id) << c.name;
    }
    // A failed lookup must leave the output alone, so a caller can set a default first. Case
    // matters, and a colour name is unknown to the depth table.
    uint32_t id = 77;
    EXPECT_FALSE(ColorTargetIdFromName("color_default", &id));
    EXPECT_FALSE(DepthTargetIdFromName("COLOR_DEFAULT", &id));
    EXPECT_EQ(77u, id);
}
