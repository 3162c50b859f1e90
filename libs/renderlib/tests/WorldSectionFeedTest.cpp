// What the world hands the sections it drives each frame: the shadow settings and focus to
// the shadow sections, the paused state and the heat sources to the heat distortion, the
// simulation step to the water, the camera focus to every scene's post effects; and the
// world's collidable objects gathered by their property.
#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/afx/AfxMixerRenderSection.h"
#include "libs/renderlib/afx/DepthOfField.h"
#include "libs/renderlib/afx/DofRenderSection.h"
#include "libs/renderlib/afx/MotionBlur.h"
#include "libs/renderlib/afx/MotionBlurRenderSection.h"
#include "libs/renderlib/scene/DefaultWorldScene.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/HeatDistortionRenderSection.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/ShadowLowResRenderSection.h"
#include "libs/renderlib/sections/ShadowRenderSection.h"
#include "libs/renderlib/sections/WaterInteractionRenderSection.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/Base3dWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/Hash.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/render/WorldManager.h"
#include "cmake/TestTempFolder.h"

using namespace RenderLib;

// Builds render sections inside a test world, feeds the world through its public calls, runs
// frames and reads back what reached the sections. Much of the data passes through two slots: the
// world's calls fill the write slot, Frame() synchronises and swaps, and the checks then look at
// the read slot. That makes the order feed, Frame(), check essential, and one-frame data must be
// fed again before the next frame. Camera focus for post effects is the exception and is checked
// with no frame in between. The later tests collect collidable objects, count references through a
// detach, and load shadow settings from an XML file.
class SectionFeedFixture : public TWorldFixture<> {
protected:
    // A section of the class as the world XML makes it, entered under the flag.
    template <typename T>
    T* Make(uint32_t classId, const char* name)
    {
        CWorldRenderSection* made = CreateRenderSectionById(classId, kPlugInNone, kSorterNone, kReflectionNone);
        auto* section = dynamic_cast<T*>(made);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this method has a
        // return type. A section of the wrong class gives null here, and the calling test stops at
        // its own ASSERT.
        EXPECT_NE(nullptr, section) << name;
        if (!section) return nullptr;
        section->SetName(name);
        m_world->AttachRenderSection("Effects", section);
        return section;
    }
    // A camera at the position, made the world's current one.
    void PlaceCamera(const ZUN::GVector3& at)
    {
        auto* camera = new ZUN::CCamera();
        ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
        m.SetTranslation(at);
        camera->SetLocalMatrix(m);
        m_world->SetCurrentCamera(camera);
    }
};

// The water takes a step when three things hold together: the world runs, wheel positions were
// given and a camera is current. The test takes these away one at a time and watches the step
// counter, which moves from 0 to 1 and stays there.
TEST_F(SectionFeedFixture, APausedWorldTellsTheHeatDistortionAndSkipsTheWaterStep)
{
    auto* heat = Make<HeatDistortionRenderSection>(kSectionAfxHeatDistortion, "Heat");
    auto* water = Make<WaterInteractionRenderSection>(kSectionWaterInteraction, "InteractiveWaterSection");
    ASSERT_TRUE(heat && water);
    PlaceCamera({0.0f, 0.0f, 0.0f});
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    // The section keeps the address of this array, not a copy, as the pointer comparison below
    // shows, so the array has to outlive the frames that use it.
    ZUN::CGrowableArray<ZUN::GVector4> wheels{{1.0f, 0.0f, 2.0f, 0.5f}};

    water->SetWheelPositions(&wheels);
    m_world->SetPaused(true);
    Frame();
    EXPECT_TRUE(heat->IsPaused(heat->GetReadIndex()));
    // Zero covers both frames so far: the first had no wheel positions, the second was paused.
    EXPECT_EQ(0u, water->GetSimulationSteps());
    EXPECT_EQ(&wheels, water->GetWheelPositions()) << "the paused world's wheels wait for the next step";

    m_world->SetPaused(false);
    // Read before the frame, because Frame() does the synchronisation that hands this slot over
    // for drawing.
    const uint32_t choice = water->GetChoiceSlot();
    Frame();
    EXPECT_FALSE(heat->IsPaused(heat->GetReadIndex()));
    EXPECT_EQ(1u, water->GetSimulationSteps());
    EXPECT_EQ(nullptr, water->GetWheelPositions()) << "wheel positions are used once";
    EXPECT_EQ(choice, water->GetDrawSlot()) << "the synchronisation publishes the choice";

    // A frame without new wheel positions skips the step; so does a world without a camera.
    Frame();
    EXPECT_EQ(1u, water->GetSimulationSteps());
    // The wheels are given again so that the missing camera is the one reason left for skipping
    // the step.
    water->SetWheelPositions(&wheels);
    m_world->SetCurrentCamera(nullptr);
    Frame();
    EXPECT_EQ(1u, water->GetSimulationSteps());
}

// Sources gather in the write slot, become readable after the next frame and are gone one frame
// later. Resetting drops what has gathered so far in the current frame.
TEST_F(SectionFeedFixture, HeatSourcesArePackedAndLastOneFrame)
{
    // Without a heat-distortion section the calls change nothing.
    m_world->ResetHeatDistortion();
    // This source has the same values as the later one. Had it been kept for a section made
    // afterwards, it could show up as an extra entry in the count of one below.
    m_world->AddHeatDistortionSource({1.0f, 2.0f, 3.0f}, 0.5f, {2.0f, 4.0f});
    auto* heat = Make<HeatDistortionRenderSection>(kSectionAfxHeatDistortion, "Heat");
    ASSERT_NE(nullptr, heat);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(heat, m_world->GetHeatDistortionSection());

    // A source meant to be thrown away: the reset follows it, so one entry with z 3 must remain,
    // not two entries or a z of 9.
    m_world->AddHeatDistortionSource({9.0f, 9.0f, 9.0f}, 1.0f, {1.0f, 1.0f});
    m_world->ResetHeatDistortion();
    m_world->AddHeatDistortionSource({1.0f, 2.0f, 3.0f}, 0.5f, {2.0f, 4.0f});
    Frame();
    const auto& sources = heat->GetSources(heat->GetReadIndex());
    ASSERT_EQ(1u, sources.Count());
    EXPECT_EQ(3.0f, sources[0].position.z);
    EXPECT_EQ(0.5f, sources[0].strength);
    EXPECT_EQ(4.0f, sources[0].scale.y);
    EXPECT_TRUE(heat->GetSources(heat->GetWriteIndex()).Empty());
    // Without its mask and noise textures the section is never ready: updated, not drawn.
    EXPECT_EQ(uint32_t(kEnableUpdate), heat->GetEnableFlags());
    Frame();
    EXPECT_TRUE(heat->GetSources(heat->GetReadIndex()).Empty()) << "sources are not kept across two frames";
    EXPECT_TRUE(heat->GetSources(heat->GetWriteIndex()).Empty());
}

// Takes the section from having sources but no textures, through textures but no sources, to
// having both. It is drawn in the last case alone, so each condition is seen to matter by itself.
TEST_F(SectionFeedFixture, TheHeatMaterialDrawsOneQuadPerSourceOnceItsTexturesAreThere)
{
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    // The effect has to be declared before the section is made: the material and quad are looked
    // at straight after Make, and without the effect there is no quad at all.
    device->DeclareEffect(HeatDistortionRenderSection::kEffectFile, "Shimmer");
    auto* heat = Make<HeatDistortionRenderSection>(kSectionAfxHeatDistortion, "Heat");
    ASSERT_NE(nullptr, heat);
    ZUN::IHeatDistorsionMaterial* material = heat->GetMaterial();
    ASSERT_NE(nullptr, material);
    EXPECT_EQ(ZUN::IHeatDistorsionMaterial::kClassId, material->GetClassId());
    ASSERT_NE(nullptr, heat->GetQuad());
    EXPECT_EQ(ZUN::CMesh::kTriangleStrip, heat->GetQuad()->GetPrimitiveType());
    EXPECT_EQ(4u, heat->GetQuad()->GetNumVertices());
    // A strip of n vertices gives n - 2 triangles, so 4 vertices make the 2 primitives of one
    // quad.
    EXPECT_EQ(2u, heat->GetQuad()->GetNumPrimitives());
    EXPECT_EQ(material, heat->GetQuad()->GetMaterial());
    m_world->SetEnabledAll(ZUN::kWorldAll);

    // Sources without the textures: updated, never drawn.
    m_world->AddHeatDistortionSource({1.0f, 2.0f, 3.0f}, 0.5f, {2.0f, 4.0f});
    Frame();
    EXPECT_TRUE(heat->AreTexturesMissing());
    EXPECT_EQ(uint32_t(kEnableUpdate), heat->GetEnableFlags());

    // Textures loaded later are found at the next synchronisation; without sources the
    // section still stays off.
    ZUN::ITexture* found[3] = {};
    // The order matters: mask, first noise, second noise. The checks below compare found[0] to
    // found[2] with the material's three textures in that order.
    const char* names[3] = {"HeatMask", "HeatNoise01", "HeatNoise02"};
    for (int i = 0; i < 3; ++i) {
        auto* t = new ZUN::CTexture2D;
        t->Create(8, 8, 1, 21, 0, 0, 0, 0, 0);
        // The section finds its textures through the hash of their names, so the id must be set
        // before the texture goes into the manager.
        t->SetNameId(ZUN::CObjectId::HashOf(names[i]));
        m_world->GetTextureManager().Add(t);
        found[i] = t;
    }
    Frame();
    EXPECT_FALSE(heat->AreTexturesMissing());
    EXPECT_EQ(found[0], material->GetMaskTexture());
    EXPECT_EQ(found[1], material->GetNoiseTexture1());
    EXPECT_EQ(found[2], material->GetNoiseTexture2());
    // The source added before the previous frame has been used up by now, so finding the textures
    // is not enough to switch drawing on.
    EXPECT_EQ(uint32_t(kEnableUpdate), heat->GetEnableFlags()) << "no sources since the last synchronisation";

    m_world->AddHeatDistortionSource({1.0f, 2.0f, 3.0f}, 0.5f, {2.0f, 4.0f});
    m_world->AddHeatDistortionSource({-4.0f, 0.0f, 6.0f}, 0.25f, {1.0f, 3.0f});
    Frame();
    EXPECT_EQ(uint32_t(kEnableUpdate | kEnableRender), heat->GetEnableFlags());
    // Empties the material's record so that the count below covers this one Render call.
    material->ClearDraws();
    const float before = heat->GetDistortionTime();
    heat->Render(device, nullptr, nullptr, 0, 0.0f, 0.5f);
    const float time = heat->GetDistortionTime();
    // The distortion time moves on by 0.8 times the last Render argument: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(before + 0.8f * 0.5f, time);
    const auto& draws = material->GetDraws();
    ASSERT_EQ(2u, draws.size());
    EXPECT_EQ(2.0f, draws[0].scale.x);
    EXPECT_EQ(4.0f, draws[0].scale.y);
    EXPECT_EQ(0.5f, draws[0].strength);
    EXPECT_EQ(3.0f, draws[1].scale.y);
    EXPECT_EQ(0.25f, draws[1].strength);
    // Both draws carry the time reached after the call, so the clock moves once per Render and not
    // once per source. Otherwise the second quad would run ahead of the first.
    EXPECT_EQ(time, draws[0].timeScale);
    EXPECT_EQ(time, draws[1].timeScale);
    // The device keeps the last world matrix it was given. Row 3 holds the translation, so the
    // second source at (-4, 0, 6) shows as -4 in column 0 and 6 in column 2.
    const ZUN::GMatrix& world = device->GetTransform(ZUN::kTransformWorld);
    EXPECT_EQ(-4.0f, world.m[3][0]) << "the last quad sits at the last source";
    EXPECT_EQ(6.0f, world.m[3][2]);
    EXPECT_EQ(heat->GetTargets().inputColour, material->GetSceneColour());

    // A paused world still shows its shimmer, standing still.
    m_world->SetPaused(true);
    // The source must be given again, since the two earlier ones lasted for the previous frame.
    // Without it the section would be switched off and the pause would not be tested.
    m_world->AddHeatDistortionSource({1.0f, 2.0f, 3.0f}, 0.5f, {2.0f, 4.0f});
    Frame();
    material->ClearDraws();
    const float paused = heat->GetDistortionTime();
    heat->Render(device, nullptr, nullptr, 0, 0.0f, 0.5f);
    // The same 0.5 that moved the clock by 0.4 before now leaves it unchanged, while the quad is
    // still drawn.
    EXPECT_EQ(paused, heat->GetDistortionTime());
    EXPECT_EQ(1u, material->GetDraws().size());
}

// The missing quad tells this case apart from missing textures, where the quad exists. Both end
// with the update flag alone.
TEST_F(SectionFeedFixture, AHeatSectionWhoseEffectFailedNeverDraws)
{
    auto* heat = Make<HeatDistortionRenderSection>(kSectionAfxHeatDistortion, "Heat");
    ASSERT_NE(nullptr, heat);
    EXPECT_EQ(nullptr, heat->GetQuad()) << "no heat effect declared: the section stops before its quad";
    m_world->SetEnabledAll(ZUN::kWorldAll);
    m_world->AddHeatDistortionSource({1.0f, 2.0f, 3.0f}, 0.5f, {2.0f, 4.0f});
    Frame();
    EXPECT_EQ(uint32_t(kEnableUpdate), heat->GetEnableFlags());
    EXPECT_FALSE(heat->IsReady());
}

// Settings and focus have to reach both shadow sections through their slots, with each write slot
// empty again after the swap. The world keeps its own focus and hands it over again, so a section
// never relies on what it got in an earlier frame.
TEST_F(SectionFeedFixture, ShadowSectionsReceiveTheSettingsAndTheFocusEachFrame)
{
    auto* shadow = Make<ShadowRenderSection>(kSectionShadowMap, "Shadows");
    auto* lowRes = Make<ShadowLowResRenderSection>(kSectionShadowMapLowRes, "ShadowsLowRes");
    ASSERT_TRUE(shadow && lowRes);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    Frame();
    EXPECT_EQ(shadow, m_world->GetShadowSection());
    EXPECT_EQ(lowRes, m_world->GetLowResShadowSection());
    // No environment yet: the focus arrives, the settings are left to their defaults.
    const ShadowFrame& first = shadow->GetFrame(shadow->GetReadSlot());
    EXPECT_FALSE(first.settingsValid);
    // SetCameraFocus has not been called yet, so the flag is still down and the direction below is
    // the starting value.
    EXPECT_FALSE(first.focusSet);
    EXPECT_EQ(1.0f, first.focusDirection.y) << "the focus starts looking up";
    EXPECT_EQ(1.0f, first.distanceScale);

    SceneEnvSettings* env = SceneEnvSettings::Create();
    env->m_sShadowSettings.m_fOOBBTop = 42.0f;
    m_world->SetSceneEnvSettings(env);
    // The first argument arrives as the focus position and the third as its direction. The second
    // is a different point and does not enter the direction checked below, which stays (0, 0, 1).
    m_world->SetCameraFocus({1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {}, 5.0f);
    Frame();
    // The cast gives the list a single element type; the low-resolution section is a kind of
    // shadow section and is held to the same rules.
    for (ShadowRenderSection* s : {shadow, static_cast<ShadowRenderSection*>(lowRes)}) {
        const ShadowFrame& read = s->GetFrame(s->GetReadSlot());
        EXPECT_TRUE(read.settingsValid);
        EXPECT_EQ(42.0f, read.settings.m_fOOBBTop);
        EXPECT_TRUE(read.focusSet);
        EXPECT_EQ(2.0f, read.focusPosition.y);
        EXPECT_EQ(1.0f, read.focusDirection.z);
        const ShadowFrame& write = s->GetFrame(s->GetWriteSlot());
        EXPECT_FALSE(write.settingsValid) << "settings must be given again each frame";
        EXPECT_FALSE(write.focusSet);
    }
    // Unlike the sections' write slots, the world's own focus is still set after the frame.
    EXPECT_TRUE(m_world->GetShadowFocus().set);
    Frame();
    EXPECT_FALSE(shadow->GetFrame(shadow->GetWriteSlot()).settingsValid) << "a swap clears the new write slot";
}

// With shadows switched off the device still gets a shadow map bound, a stand-by target cleared to
// white, so a reader of the map finds a defined value.
TEST_F(SectionFeedFixture, TheShadowSwitchOffLeavesAWhiteNullShadowMapAndSwitchesTheSectionOff)
{
    Base3dWorld::EffectSwitches switches;
    switches.shadows = 0;
    m_world->SetEffectSwitches(switches);
    auto* shadow = Make<ShadowRenderSection>(kSectionShadowMap, "Shadows");
    ASSERT_NE(nullptr, shadow);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    Frame();
    ZUN::CRenderDevice* device = m_engine->GetRenderDevice();
    ZUN::ITexture* null = m_targets->GetTarget(kTargetShadowMapNull);
    ASSERT_NE(nullptr, null);
    EXPECT_EQ(null, device->GetShadowMap());
    // No flag is left, not even the update flag that a heat section without textures keeps.
    EXPECT_EQ(0u, shadow->GetEnableFlags());
    // The clear may sit anywhere among the recorded events, so the whole list is searched for one
    // with opaque white and depth 1 together.
    bool clearedWhite = false;
    for (const ZUN::RenderEvent& e : device->GetEvents())
        if (e.kind == ZUN::RenderEventKind::kClear && e.colour.ToARGB() == 0xFFFFFFFFu && e.z == 1.0f)
            clearedWhite = true;
    EXPECT_TRUE(clearedWhite);
}

// Whether an object is refused depends on the value of its property, not on its presence: both
// objects carry it, one as true and one as false. The viewport scale is limited to at most 1 when
// it is set.
TEST_F(SectionFeedFixture, ShadowSectionRefusesObjectsThatCastNoShadowAndClampsItsViewportScale)
{
    auto* shadow = Make<ShadowRenderSection>(kSectionShadowMap, "Shadows");
    ASSERT_NE(nullptr, shadow);
    auto* refused = new ZUN::CObject3d();
    auto* kept = new ZUN::CObject3d();
    // New objects start with a count of zero. The test takes a reference of its own so that both
    // objects outlive the section's dealings with them.
    ZUN::ObjectRef::AddRef(refused);
    ZUN::ObjectRef::AddRef(kept);
    refused->SetProperty(ZUN::Hash64("DoNotCastDynamicShadow"), ZUN::GVariant::FromBool(true));
    kept->SetProperty(ZUN::Hash64("DoNotCastDynamicShadow"), ZUN::GVariant::FromBool(false));
    EXPECT_FALSE(shadow->TryAddObject(refused));
    EXPECT_TRUE(shadow->TryAddObject(kept));
    shadow->SetViewportScale(1.7f);
    EXPECT_EQ(1.0f, shadow->GetFrame(shadow->GetWriteSlot()).viewportScale);
    shadow->SetViewportScale(0.5f);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(0.5f, shadow->GetFrame(shadow->GetReadSlot()).viewportScale);
    // The scale is a lasting setting: the swap copies it into the new write slot, whereas shadow
    // settings and focus are cleared there.
    EXPECT_EQ(0.5f, shadow->GetFrame(shadow->GetWriteSlot()).viewportScale) << "the scale carries over";
    // The section lets go of its object before the test gives up its own references.
    shadow->RemoveAllObjects();
    ZUN::ObjectRef::Release(refused);
    ZUN::ObjectRef::Release(kept);
}

// Two scenes with their own depth of field, mixer and motion blur must get the same focus from one
// call. A third scene without sections checks that the walk over the scenes copes with finding
// nothing.
TEST_F(SectionFeedFixture, CameraFocusReachesEveryScenesPostEffects)
{
    struct Effects {
        DofRenderSection* dof;
        AfxMixerRenderSection* mixer;
        MotionBlurRenderSection* blur;
    } effects[2];
    const char* names[2] = {"Main", "Mirror"};
    for (int i = 0; i < 2; ++i) {
        const std::string n = names[i];
        effects[i] = {Make<DofRenderSection>(kSectionAfxDOF, (n + "Dof").c_str()),
                      Make<AfxMixerRenderSection>(kSectionAfxMixer, (n + "Mixer").c_str()),
                      Make<MotionBlurRenderSection>(kSectionAfxMotionBlur, (n + "Blur").c_str())};
        ASSERT_TRUE(effects[i].dof && effects[i].mixer && effects[i].blur);
        ZUN::CGrowableArray<SceneEntryDesc> entries;
        // The list type is written out because the three pointers have different classes and no
        // common type could be deduced.
        for (CWorldRenderSection* s : std::initializer_list<CWorldRenderSection*>{effects[i].dof, effects[i].mixer,
                                                                                  effects[i].blur})
            entries.EmplaceBack(s, kSkipVisibility, SceneEntryTargets{2, 2, 1, 1, 2, 0});
        auto* scene = MemNew<CDefaultWorldScene>();
        scene->SetName(names[i]);
        m_world->AddScene(scene, entries, nullptr);
    }
    // A scene without post effects is passed over.
    auto* plain = MemNew<CDefaultWorldScene>();
    plain->SetName("Plain");
    m_world->AddScene(plain, ZUN::CGrowableArray<SceneEntryDesc>(), nullptr);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    // Before any focus is set the two effects hold different starting distances, 10 and 0, so the
    // 5 expected later cannot be a leftover in either.
    EXPECT_EQ(10.0f, effects[0].mixer->GetEffectObject()->GetFocusDistance());
    EXPECT_EQ(0.0f, effects[0].dof->GetEffectObject()->GetFocusDistance());

    PlaceCamera({1.0f, 2.0f, 3.0f});
    m_world->SetCameraFocus({1.0f, 2.0f, 3.0f}, {4.0f, 6.0f, 3.0f}, {0.0f, 0.0f, 1.0f}, {30.0f, 0.0f, -60.0f}, 7.0f);
    // Checked before the next Frame(): the focus goes straight to the effect objects and does not
    // wait for a slot swap.
    for (const Effects& e : effects) {
        // The distance from (1, 2, 3) to (4, 6, 3) is the root of 3 * 3 + 4 * 4 + 0 = 25, which is
        // 5.
        EXPECT_FLOAT_EQ(5.0f, e.dof->GetEffectObject()->GetFocusDistance());
        EXPECT_EQ(7.0f, e.dof->GetEffectObject()->GetFocusRange());
        EXPECT_FLOAT_EQ(5.0f, e.mixer->GetEffectObject()->GetFocusDistance());
        const ZUN::GVector3& step = e.blur->GetEffectObject()->GetTargetStep();
        // The fourth argument reaches the blur divided by 30: 30 becomes 1 and -60 becomes -2.
        EXPECT_FLOAT_EQ(1.0f, step.x);
        EXPECT_FLOAT_EQ(-2.0f, step.z);
    }
    Frame();
    // The frame moves the target step into the previous one and ends the pending reset. The second
    // scene is checked, so this has to work beyond the first.
    EXPECT_FLOAT_EQ(1.0f, effects[1].blur->GetEffectObject()->GetPreviousTargetStep().x);
    EXPECT_FALSE(effects[1].blur->GetEffectObject()->IsResetPending());
}

// Three sections end up in different states for different reasons: one held off by a switch, one
// not yet turned on and one running by default.
TEST_F(SectionFeedFixture, PostEffectSectionsAreDrawnOnlyWhileAllowedAndOn)
{
    Base3dWorld::EffectSwitches switches;
    switches.depthOfField = 0;
    m_world->SetEffectSwitches(switches);
    auto* dof = Make<DofRenderSection>(kSectionAfxDOF, "Dof");
    auto* blur = Make<MotionBlurRenderSection>(kSectionAfxMotionBlur, "Blur");
    auto* mixer = Make<AfxMixerRenderSection>(kSectionAfxMixer, "Mixer");
    ASSERT_TRUE(dof && blur && mixer);
    CXR_DepthOfField::SXR_Params on;
    // The effect itself asks to be active, so the empty flags below can come from the switch
    // alone.
    on.Active = true;
    dof->GetEffectObject()->SetParams(on);
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_TRUE(dof->IsDisabledBySettings());
    EXPECT_EQ(0u, dof->GetEnableFlags()) << "switched off by the settings whatever its parameters";
    EXPECT_EQ(0u, blur->GetEnableFlags()) << "motion blur is off until a configuration switches it on";
    EXPECT_EQ(3u, mixer->GetEnableFlags()) << "the mixer is on by default";
}

// Goes through CreateRenderSection with an XML record instead of Make. The world must recognise
// the four kinds by their class names and keep a pointer to each.
TEST_F(SectionFeedFixture, ConfiguredSectionsOfTheDrivenKindsAreRemembered)
{
    const struct {
        const char* kind;
        // A pointer to the getter that should return the section, so one loop can serve the four
        // kinds.
        CWorldRenderSection* (Base3dWorld::*remembered)() const;
    } cases[] = {
        {"ShadowMap", &Base3dWorld::GetShadowSection},
        {"ShadowMapLowRes", &Base3dWorld::GetLowResShadowSection},
        {"AfxHeatDistortion", &Base3dWorld::GetHeatDistortionSection},
        {"WaterInteraction", &Base3dWorld::GetWaterInteractionSection},
    };
    for (const auto& c : cases) {
        sWorldRenderSectionXML record;
        record.ClassId = c.kind;
        record.WRSectionName = c.kind;
        record.ObjectFlag = "Effects";
        CWorldRenderSection* made = m_world->CreateRenderSection(record);
        ASSERT_NE(nullptr, made) << c.kind;
        // The pointer is there as soon as the section is created; no frame has run yet.
        EXPECT_EQ(made, (m_world->*c.remembered)()) << c.kind;
        uint32_t id = 0;
        ASSERT_TRUE(SectionClassIdFromName(c.kind, &id));
        EXPECT_EQ(id, made->GetClassId()) << c.kind;
    }
    // The getters return the base class, so the casts confirm that the real classes were made and
    // not just the right ids.
    EXPECT_NE(nullptr, dynamic_cast<ShadowLowResRenderSection*>(m_world->GetLowResShadowSection()));
    EXPECT_NE(nullptr, dynamic_cast<WaterInteractionRenderSection*>(m_world->GetWaterInteractionSection()));
    Frame();
    EXPECT_EQ(4u, m_world->GetRenderSectionCount());
}

// The kind is the place of the text's first letter in the alphabet, whatever its case: a gives 0,
// b gives 1, Z gives 25. A boolean gives 0 whether true or false. Empty text, a first character
// that is no letter, an integer or a missing property keep the object out.
TEST_F(SectionFeedFixture, CollidableObjectsAreCollectedWithTheKindTheirPropertyNames)
{
    const uint64_t key = ZUN::Hash64("CollidableObject");
    const struct {
        const char* name;
        ZUN::GVariant value;
        int32_t lod; // -1: not given to the manager
    } cases[] = {
        {"lower-case a", ZUN::GVariant::FromText("a"), 0},
        {"upper-case Z", ZUN::GVariant::FromText("Z"), 25},
        {"b, later letters ignored", ZUN::GVariant::FromText("bcd"), 1},
        {"boolean", ZUN::GVariant::FromBool(true), 0},
        {"false boolean", ZUN::GVariant::FromBool(false), 0},
        {"wide text", ZUN::GVariant::FromWideText(u"c"), 2},
        {"empty text", ZUN::GVariant::FromText(""), -1},
        {"integer", ZUN::GVariant::FromInt(3), -1},
        {"digit before A", ZUN::GVariant::FromText("1"), -1},
        {"no property", ZUN::GVariant(), -1},
    };
    ZUN::TManager<ZUN::CObject3d>& objects = m_world->GetObjectManager();
    for (const auto& c : cases) {
        auto* object = new ZUN::CObject3d();
        // Ids run from 1 to 10, one for each case, as the size grows with every object added.
        object->SetUniqueId(static_cast<uint32_t>(objects.GetSize() + 1));
        if (!c.value.IsEmpty()) object->SetProperty(key, c.value);
        // Objects go in by table order, and the loop below relies on it: the object at index i
        // belongs to case i.
        objects.Add(object);
    }
    CDeformableCollidableObj3dManager& manager = m_world->GetCollidableObjects();
    // The second round repeats the first on unchanged objects. Six cases have a kind, so the count
    // must be 6 both times; records left over from the first round would make it 12.
    for (int round = 0; round < 2; ++round) {
        m_world->CollectCollidableObjects();
        size_t expected = 0;
        for (size_t i = 0; i < std::size(cases); ++i) {
            ZUN::CObject3d* object = objects.GetAt(i);
            const CDeformableCollidableObj3d* record = nullptr;
            // Looks the record up by its object, so the order in which the manager holds its
            // records does not matter.
            for (size_t r = 0; r < manager.GetCount(); ++r)
                if (manager.GetAt(r)->GetObject() == object) record = manager.GetAt(r);
            if (cases[i].lod < 0) {
                EXPECT_EQ(nullptr, record) << cases[i].name;
                continue;
            }
            ++expected;
            ASSERT_NE(nullptr, record) << cases[i].name;
            EXPECT_EQ(cases[i].lod, record->GetLod()) << cases[i].name;
            EXPECT_EQ(&manager, record->GetOwner()) << cases[i].name;
        }
        EXPECT_EQ(expected, manager.GetCount()) << "collecting again starts from an empty manager";
    }
    m_world->Clear();
    EXPECT_EQ(0u, manager.GetCount()) << "clearing the world empties the manager at once";
    Frame();
}

// A detached record leaves the manager's list at once, but stays alive while a work list may still
// use it. CompleteRemovals then takes it out of the work lists and drops the references, which
// also frees its hold on the object.
TEST(DeformableCollidableObj3dManagerTest, DetachedRecordsLeaveTheWorkListsAtTheNextCompletion)
{
    // Taken before anything is created and compared after the inner block has destroyed the
    // manager, so a record or object left alive would show as a higher count.
    const int64_t live = ZUN::CRenderObject::GetLiveCount();
    {
        CDeformableCollidableObj3dManager manager;
        auto* object = new ZUN::CObject3d();
        object->SetUniqueId(7);
        ZUN::ObjectRef::AddRef(object);
        ASSERT_TRUE(manager.AddCollidable(object, 1));
        EXPECT_FALSE(manager.AddCollidable(nullptr, 0));
        CDeformableCollidableObj3d* record = manager.GetAt(0);
        // The work list stores the bare pointer, so the reference it stands for is taken by hand.
        // CompleteRemovals gives it back.
        ZUN::ObjectRef::AddRef(record);
        manager.GetThirdWorkList().PushBack(record);
        // The manager's reference moves to the pending removals instead of being dropped, so the
        // record's count stays at 2.
        manager.Detach(object);
        EXPECT_EQ(0u, manager.GetCount());
        EXPECT_EQ(1u, manager.GetPendingRemovals().Count());
        EXPECT_EQ(2, record->GetRefCount()) << "the pending removal and the work list";
        manager.CompleteRemovals(nullptr);
        EXPECT_TRUE(manager.GetThirdWorkList().Empty());
        EXPECT_TRUE(manager.GetPendingRemovals().Empty());
        EXPECT_EQ(1, object->GetRefCount()) << "the record and its hold on the object are gone";
        // Clearing twice releases each reference once.
        manager.AddCollidable(object, 0);
        // The first call releases the record's hold on the object. A second release would take
        // away the test's own reference and leave the count below 1.
        manager.Clear();
        manager.Clear();
        EXPECT_EQ(1, object->GetRefCount());
        ZUN::ObjectRef::Release(object);
    }
    EXPECT_EQ(live, ZUN::CRenderObject::GetLiveCount());
}

namespace {

// Wraps the body in the root element the loader expects and returns the full path. The random
// number keeps names apart, and the caller removes the file.
std::string WriteEnvironment(const char* body)
{
    // Test programs of other checkouts may run at the same time.
    const std::string path = QelTest::TempFolder() + "shadow_env_" + std::to_string(std::random_device{}()) + ".xml";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs((std::string("<?xml version=\"1.0\"?>\n<RenderLib::SceneEnvSettings>\n") + body +
                "</RenderLib::SceneEnvSettings>\n")
                   .c_str(),
               f);
    std::fclose(f);
    return path;
}

} // namespace

// Checks a freshly made record against its defaults, then loads a file that sets a few keys and
// sees that these change while the others stay. The XML options and the install root are shared by
// the whole process, so both are put back at the end.
TEST(ShadowSettingsTest, DefaultsAndTheEnvironmentFileReadsTheRecord)
{
    const SceneEnvSettings::SShadowParams d;
    EXPECT_EQ(0.07f, d.m_fConstDepthBias);
    EXPECT_EQ(128, d.m_uiAlphaThreshold);
    EXPECT_EQ(120.0f, d.m_dynamicShadowFadingParams[0]);
    EXPECT_EQ(5000.0f, d.m_fOOBBSide);
    EXPECT_EQ(-0.5f, d.m_cockpitShadowViewCameraTranslationOnZAxis);
    EXPECT_EQ(250.0f, d.m_fAdjustedFarPlaneDist);
    EXPECT_EQ(80.0f, d.FOVDependentResolutionAdjustFactors[6]);
    EXPECT_EQ(3, d.m_cascadeNumSplits);
    EXPECT_EQ(700.0f, d.CascadeViewFarDistances[3]);
    EXPECT_EQ(2.0f / 3.0f, d.CascadeViewports[8]);
    EXPECT_EQ(60, d.CascadeNumOfScaleQuantizationSteps[3]);
    EXPECT_EQ(-1.0f, d.CascadeCasterRadiusThreshold[1]);
    EXPECT_EQ(220, d.CascadeAlphaThresholds[3]);
    EXPECT_EQ(350.0f, d.ShadowExpStrength);
    EXPECT_EQ(0.996f, d.m_v2ShadowFade.x);
    EXPECT_EQ(2.0f, d.m_fEndDepthBias);
    // Counts the properties registered for the XML reader; adding one to the record or removing
    // one means changing this number too.
    EXPECT_EQ(36, SceneEnvSettings::SShadowParams::GetMetaClass()->GetPropertyCount());

    // Files are read as XML text, by their absolute paths.
    const uint32_t savedOptions = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    // With the root at "/", the absolute path of the temporary file resolves to itself.
    ZUN::SetInstallRoot("/");
    Base3dWorld* world = MemNew<Base3dWorld>();
    ZUN::ObjectRef::AddRef(world);
    // Uses both ways of writing a value, attributes and a child element, and gives the array as
    // one text split by semicolons.
    const std::string path = WriteEnvironment(
        "  <m_sShadowSettings m_fOOBBTop=\"12.5\" m_cascadeNumSplits=\"2\" ShadowColorIntensity=\"64\" "
        "CascadeViewFarDistances=\"6;40;120;600\">\n"
        "    <UseFOVDependentResolutionAdjustFactor>true</UseFOVDependentResolutionAdjustFactor>\n"
        "  </m_sShadowSettings>\n");
    ASSERT_TRUE(world->LoadSceneEnvSettings(path.c_str()));
    // A reference into the world's settings, so the checks have to come before the world is
    // released.
    const SceneEnvSettings::SShadowParams& read = world->GetSceneEnvSettings()->m_sShadowSettings;
    EXPECT_EQ(12.5f, read.m_fOOBBTop);
    EXPECT_EQ(2, read.m_cascadeNumSplits);
    EXPECT_EQ(64, read.ShadowColorIntensity);
    EXPECT_TRUE(read.UseFOVDependentResolutionAdjustFactor);
    EXPECT_EQ(-5.0f, read.m_fOOBBBottom) << "keys the file leaves out keep their defaults";
    // Index 2 of "6;40;120;600" is the third entry, 120.
    EXPECT_EQ(120.0f, read.CascadeViewFarDistances[2]);
    EXPECT_EQ(0.2f, read.CascadeDepthBiases[1]);
    std::remove(path.c_str());
    ZUN::ObjectRef::Release(world);
    ZUN::SetInstallRoot(nullptr);
    GetXmlManager()->SetOptions(savedOptions);
}
