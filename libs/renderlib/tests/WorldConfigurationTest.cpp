// The world XML: sections created in document order by their kind (those without a class
// skipped with a message), their options, render states and mipmap bias, and scenes built
// by entry name once the sections they draw are in the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/afx/Rain.h"
#include "libs/renderlib/afx/AfterEffectsConfig.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/RenderStateEntry.h"
#include "libs/renderlib/sections/SkyGradientRenderSection.h"
#include "libs/renderlib/sections/WRSPlugInInterface.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"
#include "libs/renderlib/tests/ConfigurationFiles.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "platform/render/WorldManager.h"

using namespace RenderLib;
using RenderLibTest::RunDir;
using RenderLibTest::WriteFile;

namespace {

template <uint32_t kId>
struct ConfiguredSection : CWorldRenderSection {
    uint32_t GetClassId() const override { return kId; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*, uint32_t, float, float) override { return 1; }
};

ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionDefault>, unsigned int> s_default(kSectionDefault);
ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionPriority>, unsigned int> s_priority(kSectionPriority);
ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionBlitTextureToViewport>, unsigned int>
    s_blit(kSectionBlitTextureToViewport);
ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionUpscaler>, unsigned int> s_upscaler(kSectionUpscaler);

const char* const kWorldXml = R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="RaceWorld" LightForStatics="Sun">
  <WorldRenderSection ClassId="Default" WRSectionName="Opaque" ObjectFlag="Cars" Sorting="None"
                      DefaultDirLight="Sun" EnableAutoSetDirLight="true" LowQualityLODFlag="LowLod"
                      EnableFovOverride="true">
    <RenderState State="RENDERSTATE_FOGENABLE" TypeValue="Bool" BoolValue="true"/>
    <RenderState State="RENDERSTATE_CULLMODE" TypeValue="Enum" EnumValue="CULLMODE_CULL_CCW"/>
    <RenderState State="RENDERSTATE_ZFUNC" TypeValue="Int" IntValue="4" Platform="Platform2"/>
    <RenderState State="RENDERSTATE_ALPHAREF" TypeValue="Float" FloatValue="0.5"/>
    <GlobalMipmapBias FloatValue="-1" Platform="Platform2"/>
    <GlobalMipmapBias FloatValue="-0.5" Platform="Platform1"/>
  </WorldRenderSection>
  <WorldRenderSection ClassId="Priority" WRSectionName="Late" ObjectFlag="Late" Sorting="RealtimePresort"/>
  <WorldRenderSection ClassId="Default" WRSectionName="Realtime" Sorting="RealtimePresort"/>
  <WorldRenderSection ClassId="Null" WRSectionName="Nothing"/>
  <WorldRenderSection ClassId="$(PostMotionBlur)" WRSectionName="NothingEither"/>
  <WorldRenderSection ClassId="Upscaler" WRSectionName="Up"/>
  <WorldRenderSection ClassId="$(PhotoModeUpscaler)" WRSectionName="Photo"/>
  <WorldRenderSection ClassId="ScreenCapture" WRSectionName="Capture"/>
  <WorldRenderSection ClassId="Fancy" WRSectionName="Unknown"/>
  <Scene Type="Main" Params="x" SkipBeginScene="true">
    <RenderSectionName Name="Opaque" VisibilityCheckType="RootObject" OutputRenderTarget="COLOR_BACKBUFFER"
                       OutputDepthTarget="DEPTH_DEFAULT" InputRenderTarget="NULL" InputShadowMap="SHADOWMAP_HIRES"/>
    <RenderSectionName Name="Missing"/>
    <RenderSectionName Name="Late" VisibilityCheckType="SkipVisibility" OutputRenderTarget="COLOR_DEFAULT"/>
  </Scene>
  <Scene Type="Odd" ClassId="NoSuchScene"/>
</WorldXmlConfig>
)xml";

std::string WriteWorldXml() { return WriteFile("WorldConfiguration.xml", kWorldXml); }

} // namespace

class ConfiguredWorld : public TWorldFixture<> {
protected:
    CWorldRenderSection* Section(const char* name) const { return m_world->FindRenderSection(ZUN::Hash64(name)); }

    ConfiguredWorldXml m_xml;
};

TEST_F(ConfiguredWorld, SectionsAreCreatedInOrderAndKindsWithoutAClassAreSkipped)
{
    ASSERT_TRUE(m_world->LoadConfiguration(WriteWorldXml().c_str()));
    EXPECT_EQ(m_world->GetId(), ZUN::CObjectId("RaceWorld").Get64());
    // Sections enter the world at the next synchronisation.
    EXPECT_EQ(m_world->GetRenderSectionCount(), 0u);
    Frame();
    ASSERT_EQ(m_world->GetRenderSectionCount(), 5u);
    EXPECT_NE(Section("Opaque"), nullptr);
    EXPECT_NE(Section("Late"), nullptr);
    EXPECT_NE(Section("Realtime"), nullptr);
    // Without upscaling "Upscaler" is left out and the photo-mode stand-in is a blit.
    EXPECT_EQ(Section("Up"), nullptr);
    ASSERT_NE(Section("Photo"), nullptr);
    EXPECT_EQ(Section("Photo")->GetClassId(), uint32_t(kSectionBlitTextureToViewport));
    EXPECT_EQ(Section("Nothing"), nullptr);
    EXPECT_EQ(Section("NothingEither"), nullptr);
    ASSERT_NE(Section("Capture"), nullptr);
    EXPECT_EQ(Section("Capture")->GetClassId(), uint32_t(kSectionScreenCapture));
    // A name outside the vocabulary: skipped, said why.
    EXPECT_EQ(Section("Unknown"), nullptr);
    EXPECT_EQ(m_world->GetSkippedConfigurationCount(), 1u);
    EXPECT_NE(m_world->GetConfigurationMessage().find("'Unknown': unknown class id 'Fancy'"), std::string::npos)
        << m_world->GetConfigurationMessage();

    EXPECT_FALSE(m_world->LoadConfiguration((RunDir() + "NoWorld.xml").c_str()));
    EXPECT_EQ(m_world->GetConfiguration(), nullptr);
}

TEST_F(ConfiguredWorld, SectionOptionsRenderStatesAndMipmapBias)
{
    ASSERT_TRUE(m_world->LoadConfiguration(WriteWorldXml().c_str()));
    Frame();
    CWorldRenderSection* opaque = Section("Opaque");
    ASSERT_NE(opaque, nullptr);
    EXPECT_EQ(opaque->GetEnableFlags(), 0u);
    EXPECT_TRUE(opaque->GetFovOverride());
    EXPECT_TRUE(opaque->IsAutoSetLight());
    EXPECT_EQ(opaque->GetLowQualityLodPropertyHash(), ZUN::Hash64("LowLod"));
    // The first bias for a platform that does not skip it.
    EXPECT_FLOAT_EQ(opaque->GetMipmapBias(), -0.5f);
    // "None" still gives the ordering plug-in, without a sorter.
    ASSERT_NE(opaque->GetPlugIn(), nullptr);
    EXPECT_EQ(opaque->GetPlugIn()->GetClassId(), uint32_t(kPlugInSort));
    EXPECT_EQ(opaque->GetPlugIn()->GetSorter(), nullptr);
    // A priority section asking for real-time presorting gets presorting; others keep it.
    EXPECT_EQ(Section("Late")->GetPlugIn()->GetClassId(), uint32_t(kPlugInPresort));
    EXPECT_EQ(Section("Realtime")->GetPlugIn()->GetClassId(), uint32_t(kPlugInRealtimePresort));

    const auto& states = opaque->GetRenderStates();
    ASSERT_EQ(states.Count(), 3u);
    EXPECT_EQ(states[0].kind, 2u); // fog
    EXPECT_EQ(states[0].state, 25u);
    EXPECT_EQ(states[0].value, 1u);
    EXPECT_EQ(states[1].kind, 4u); // cull mode
    EXPECT_EQ(states[1].state, 43u);
    EXPECT_EQ(states[1].value, 2u);
    float half = 0.5f;
    uint32_t bits = 0;
    std::memcpy(&bits, &half, 4);
    EXPECT_EQ(states[2].state, 21u);
    EXPECT_EQ(states[2].value, bits);
}

TEST_F(ConfiguredWorld, ScenesAreBuiltFromTheirEntryOnceTheSectionsAreIn)
{
    ASSERT_TRUE(m_world->LoadConfiguration(WriteWorldXml().c_str()));
    // Created in the same frame as the sections: the entries find them all the same.
    EXPECT_TRUE(m_world->CreateSceneFromConfig("MAIN", "Race", nullptr));
    EXPECT_FALSE(m_world->CreateSceneFromConfig("Nobody", "None", nullptr));
    EXPECT_FALSE(m_world->CreateSceneFromConfig("Odd", "Odd", nullptr));
    EXPECT_NE(m_world->GetConfigurationMessage().find("scene 'Odd'"), std::string::npos);
    Frame();
    Frame();
    CWorldScene* scene = m_world->FindScene(ZUN::Hash64("Race"));
    ASSERT_NE(scene, nullptr);
    EXPECT_FLOAT_EQ(scene->GetFovOverride(), 90.0f);
    ASSERT_EQ(scene->GetEntryCount(), 2u);
    SceneEntry* first = scene->GetEntry(0);
    EXPECT_EQ(first->section, Section("Opaque"));
    EXPECT_EQ(first->visibilityCheckType, uint32_t(kRootObject));
    // Without upscaling the back buffer is read as the scene copy.
    EXPECT_EQ(first->targets.OutputRenderTarget, 3u);
    EXPECT_EQ(first->targets.OutputDepthTarget, 2u);
    EXPECT_EQ(first->targets.InputRenderTarget, 1u);
    EXPECT_EQ(first->targets.InputShadowMap, 3u);
    EXPECT_EQ(scene->GetEntry(1)->section, Section("Late"));
    EXPECT_EQ(scene->GetEntry(1)->visibilityCheckType, uint32_t(kSkipVisibility));
}

namespace {

ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionPVS>, unsigned int> s_pvs(kSectionPVS);
ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionGrass>, unsigned int> s_grass(kSectionGrass);
ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionNoFlag>, unsigned int> s_noFlag(kSectionNoFlag);

std::string Environment(const char* camera, bool recovery, const char* lower, const char* upper)
{
    return std::string("<?xml version=\"1.0\"?>\n<RenderLib::SceneEnvSettings>\n  <m_sCamera ") + camera +
           "/>\n  <FramerateRecovery Enabled=\"" + (recovery ? "true" : "false") + "\" PVSMinThreshold=\"" + lower +
           "\" PVSMaxThreshold=\"" + upper + "\"/>\n</RenderLib::SceneEnvSettings>\n";
}

ZUN::CLight* NamedLight(uint32_t kind, const char* name)
{
    auto* light = new ZUN::CLight(kind);
    light->SetId(ZUN::Hash64(name));
    return light;
}

const char* const kVisibilityWorldXml = R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Stage" LightForStatics="Sun" LightForDynamics="CarSun" AmbientLight="Sky">
  <WorldRenderSection ClassId="PVS" WRSectionName="Visible" ObjectFlag="Track"/>
  <WorldRenderSection ClassId="Grass" WRSectionName="Grass" ObjectFlag="Grass"/>
  <WorldRenderSection ClassId="Default" WRSectionName="Plain" ObjectFlag="Plain"/>
  <Scene Type="Main" AddNoFlagRenderSection="true">
    <RenderSectionName Name="Plain"/>
  </Scene>
  <Scene Type="Second" AddNoFlagRenderSection="true"/>
</WorldXmlConfig>
)xml";

} // namespace

TEST_F(ConfiguredWorld, ConfigureGivesTheCameraParametersThresholdsAndProjection)
{
    const std::string env = WriteFile("Coast_ENV.xml", Environment(R"(fNearPlane="0.5" fFarPlane="3000" fVerticalFOVDeg="50")",
                                                                    true, "40", "20"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Stage.xml", kVisibilityWorldXml).c_str(), env.c_str(), nullptr));
    EXPECT_EQ(m_world->GetEnvironmentFile(), env);
    EXPECT_EQ(m_world->GetEnvironmentShortName(), "@coast");
    EXPECT_EQ(m_world->GetId(), ZUN::CObjectId("Stage").Get64());

    ZUN::CCamera* camera = m_world->GetCurrentCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetViewport(), m_targets->GetViewport());
    EXPECT_NEAR(camera->GetFov(), 50.0f * 3.14159265f / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(camera->GetAspect(), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(camera->GetNear(), 0.5f);
    EXPECT_FLOAT_EQ(camera->GetFar(), 3000.0f);

    // The world parameters, in the order their values are later given.
    const MaterialSettings& parameters = m_world->GetMaterialSettings();
    ASSERT_EQ(parameters.GetEntryCount(), 23u);
    EXPECT_EQ(parameters.GetEntry(0).GetSemantic().GetId(), 0x729320CCu);
    EXPECT_NE(dynamic_cast<MaterialParameterSetter<ZUN::GVector2>*>(parameters.GetEntry(0).GetSetter()), nullptr);
    EXPECT_EQ(parameters.GetEntry(5).GetKind(), MaterialSettingEntry::kDynamic);
    EXPECT_EQ(parameters.GetEntry(6).GetKind(), MaterialSettingEntry::kStatic);
    EXPECT_EQ(parameters.GetEntry(5).GetSemantic(), parameters.GetEntry(6).GetSemantic());
    // Only the environment map's entry leaves objects out ("EnvStatic" ones).
    for (size_t i = 0; i < parameters.GetEntryCount(); ++i)
        EXPECT_EQ(parameters.GetEntry(i).GetFilter() != nullptr, i == 12) << i;
    EXPECT_NE(dynamic_cast<MaterialResourceSetter*>(parameters.GetEntry(12).GetSetter()), nullptr);
    EXPECT_NE(dynamic_cast<MaterialMultiplierAlphaSetter*>(parameters.GetEntry(22).GetSetter()), nullptr);
    // Initialising again starts them anew rather than doubling them.
    EXPECT_EQ(m_world->Initialize(), 1);
    EXPECT_EQ(parameters.GetEntryCount(), 23u);

    Frame();
    ASSERT_NE(Section("Visible"), nullptr);
    // The upper threshold never falls below the lower one.
    EXPECT_EQ(Section("Visible")->GetPVSLowerThreshold(), 40u);
    EXPECT_EQ(Section("Visible")->GetPVSUpperThreshold(), 40u);
    EXPECT_EQ(Section("Grass")->GetPVSUpperThreshold(), 40u);
    EXPECT_EQ(Section("Plain")->GetPVSLowerThreshold(), 0u);
}

TEST_F(ConfiguredWorld, ThresholdsAreBytesAndOnlyGivenWhileRecoveryIsOn)
{
    struct Case {
        bool recovery;
        const char *lower, *upper;
        int32_t storedLower, storedUpper;
        uint8_t givenLower, givenUpper;
    };
    const Case cases[] = {
        {true, "300", "20", 255, 20, 255, 255},
        {true, "-1", "100", 255, 100, 255, 255},
        {true, "10", "90", 10, 90, 10, 90},
        // Off: the section keeps the thresholds it was made with (compared below with a
        // section of the same class made afresh).
        {false, "10", "90", 10, 90, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lower) + "/" + c.upper);
        ConfiguredWorld::TearDown();
        ConfiguredWorld::SetUp();
        const std::string env = WriteFile("Thresholds_env.xml", Environment("", c.recovery, c.lower, c.upper));
        ASSERT_TRUE(m_world->Configure(WriteFile("Stage.xml", kVisibilityWorldXml).c_str(), env.c_str(), ""));
        EXPECT_EQ(m_world->GetSceneEnvSettings()->FramerateRecovery.PVSMinThreshold, c.storedLower);
        EXPECT_EQ(m_world->GetSceneEnvSettings()->FramerateRecovery.PVSMaxThreshold, c.storedUpper);
        Frame();
        uint8_t lower = c.givenLower, upper = c.givenUpper;
        if (!c.recovery) {
            CWorldRenderSection* fresh = CreateRenderSectionById(kSectionPVS, kPlugInSort, kSorterNone, kReflectionNone);
            ASSERT_NE(fresh, nullptr);
            ZUN::ObjectRef::AddRef(fresh);
            lower = fresh->GetPVSLowerThreshold();
            upper = fresh->GetPVSUpperThreshold();
            ZUN::ObjectRef::Release(fresh);
            EXPECT_NE(lower, 10u);
            EXPECT_NE(upper, 90u);
        }
        EXPECT_EQ(Section("Visible")->GetPVSLowerThreshold(), lower);
        EXPECT_EQ(Section("Visible")->GetPVSUpperThreshold(), upper);
    }
}

TEST_F(ConfiguredWorld, AZeroFieldOfViewIsSixtyDegrees)
{
    const std::string env = WriteFile("Wide.xml", Environment(R"(fVerticalFOVDeg="0")", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Stage.xml", kVisibilityWorldXml).c_str(), env.c_str(), nullptr));
    EXPECT_NEAR(m_world->GetCurrentCamera()->GetFov(), 3.14159265f / 3.0f, 1e-6f);
    // Values the file leaves out keep the record's defaults.
    EXPECT_FLOAT_EQ(m_world->GetCurrentCamera()->GetNear(), 1.0f);
    EXPECT_FLOAT_EQ(m_world->GetCurrentCamera()->GetFar(), 1000.0f);
}

TEST_F(ConfiguredWorld, ConfigureFailsWithoutEnvironmentOrWorldXml)
{
    const std::string world = WriteFile("Stage.xml", kVisibilityWorldXml);
    // No environment was ever read: the camera is made, nothing else.
    EXPECT_FALSE(m_world->Configure(world.c_str(), (RunDir() + "Missing_env.xml").c_str(), nullptr));
    EXPECT_NE(m_world->GetCurrentCamera(), nullptr);
    EXPECT_EQ(m_world->GetConfiguration(), nullptr);
    EXPECT_TRUE(m_world->GetEnvironmentShortName().empty());

    const std::string env = WriteFile("Good_env.xml", Environment("", false, "0", "0"));
    EXPECT_FALSE(m_world->Configure((RunDir() + "NoWorld.xml").c_str(), env.c_str(), nullptr));
    EXPECT_NE(m_world->GetSceneEnvSettings(), nullptr);
    Frame();
    EXPECT_EQ(m_world->GetRenderSectionCount(), 0u);

    // A later environment that cannot be read keeps the one there is, without its names.
    SceneEnvSettings* kept = m_world->GetSceneEnvSettings();
    EXPECT_FALSE(m_world->LoadSceneEnvSettings((RunDir() + "Missing_env.xml").c_str()));
    EXPECT_EQ(m_world->GetSceneEnvSettings(), kept);
    EXPECT_TRUE(m_world->GetEnvironmentFile().empty());
    EXPECT_TRUE(m_world->Configure(world.c_str(), env.c_str(), nullptr));

    // Releasing the configuration lets go of the camera as well.
    m_world->ReleaseConfiguration();
    EXPECT_EQ(m_world->GetCurrentCamera(), nullptr);
    EXPECT_EQ(m_world->GetConfiguration(), nullptr);
}

TEST(EnvironmentShortName, IsTheLowerCaseBaseNameWithoutEnvSuffix)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Track_ENV.xml", "@track"}, {"_env.xml", "@"},          {"env.xml", "@env"},
        {"data/env/Coast_ENV.xml", "@coast"}, {"C:\\maps\\Snow_Env.XML", "@snow"}, {"Dusk", "@dusk"},
        {"my.track_env.xml", "@my.track"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(Base3dWorld::MakeEnvironmentShortName(path), expected) << path;
}

TEST_F(ConfiguredWorld, TheNoFlagSectionIsMadeOnceForTheScenesThatAskForIt)
{
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Stage.xml", kVisibilityWorldXml).c_str(), env.c_str(), nullptr));
    EXPECT_TRUE(m_world->CreateSceneFromConfig("Main", "First", nullptr));
    EXPECT_TRUE(m_world->CreateSceneFromConfig("Second", "Other", nullptr));
    Frame();
    Frame();
    CWorldRenderSection* noFlag = Section("RenderSectionNoFlag");
    ASSERT_NE(noFlag, nullptr);
    EXPECT_EQ(noFlag->GetClassId(), uint32_t(kSectionNoFlag));
    EXPECT_EQ(noFlag->GetEnableFlags(), uint32_t(ZUN::kWorldUpdate | ZUN::kWorldRender));
    EXPECT_EQ(m_world->GetRenderSectionCount(), 4u);

    CWorldScene* first = m_world->FindScene(ZUN::Hash64("First"));
    CWorldScene* other = m_world->FindScene(ZUN::Hash64("Other"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(first->GetEntryCount(), 2u);
    SceneEntry* last = first->GetEntry(1);
    EXPECT_EQ(last->section, noFlag);
    EXPECT_EQ(last->visibilityCheckType, uint32_t(kRootObject));
    EXPECT_EQ(last->targets.OutputRenderTarget, 1u);
    EXPECT_EQ(last->targets.OutputDepthTarget, 1u);
    EXPECT_EQ(last->targets.InputRenderTarget, 0u);
    ASSERT_EQ(other->GetEntryCount(), 1u);
    EXPECT_EQ(other->GetEntry(0)->section, noFlag);
}

// The objects of no section are drawn into the picture the scene's after-effects take: before
// the first entry that reads a colour or depth target (the effect mixer, a capture), after every
// entry when none reads one ("NULL" reads nothing).
TEST_F(ConfiguredWorld, TheNoFlagSectionIsDrawnBeforeTheFirstEntryThatReadsTheScene)
{
    const char* const pipeline = R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Stage">
  <WorldRenderSection ClassId="Default" WRSectionName="Plain" ObjectFlag="Plain"/>
  <WorldRenderSection ClassId="Default" WRSectionName="Cars" ObjectFlag="Cars"/>
  <WorldRenderSection ClassId="Default" WRSectionName="Mixer"/>
  <WorldRenderSection ClassId="Default" WRSectionName="Border"/>
  <Scene Type="Graded" AddNoFlagRenderSection="true">
    <RenderSectionName Name="Plain" OutputRenderTarget="COLOR_DEFAULT" OutputDepthTarget="DEPTH_DEFAULT"/>
    <RenderSectionName Name="Cars" OutputRenderTarget="COLOR_DEFAULT" OutputDepthTarget="DEPTH_DEFAULT"/>
    <RenderSectionName Name="Mixer" InputRenderTarget="COLOR_DEFAULT" OutputRenderTarget="COLOR_DEFAULT"/>
    <RenderSectionName Name="Border" OutputRenderTarget="COLOR_DEFAULT"/>
  </Scene>
  <Scene Type="Depth" AddNoFlagRenderSection="true">
    <RenderSectionName Name="Plain"/>
    <RenderSectionName Name="Mixer" InputDepthTarget="DEPTH_DEFAULT"/>
  </Scene>
  <Scene Type="Plain" AddNoFlagRenderSection="true">
    <RenderSectionName Name="Plain"/>
    <RenderSectionName Name="Border" InputRenderTarget="NULL" InputDepthTarget="NULL"/>
  </Scene>
  <Scene Type="ReadFirst" AddNoFlagRenderSection="true">
    <RenderSectionName Name="Mixer" InputRenderTarget="COLOR_DEFAULT"/>
    <RenderSectionName Name="Plain"/>
  </Scene>
</WorldXmlConfig>
)xml";
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Graded.xml", pipeline).c_str(), env.c_str(), nullptr));
    struct Case {
        const char* scene;
        std::vector<const char*> order;
    } cases[] = {
        {"Graded", {"Plain", "Cars", "RenderSectionNoFlag", "Mixer", "Border"}},
        {"Depth", {"Plain", "RenderSectionNoFlag", "Mixer"}},
        {"Plain", {"Plain", "Border", "RenderSectionNoFlag"}},
        {"ReadFirst", {"Mixer", "Plain", "RenderSectionNoFlag"}},
    };
    for (const Case& c : cases) EXPECT_TRUE(m_world->CreateSceneFromConfig(c.scene, c.scene, nullptr)) << c.scene;
    Frame();
    Frame();
    for (const Case& c : cases) {
        CWorldScene* scene = m_world->FindScene(ZUN::Hash64(c.scene));
        ASSERT_NE(scene, nullptr) << c.scene;
        ASSERT_EQ(scene->GetEntryCount(), c.order.size()) << c.scene;
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(scene->GetEntry(i)->section, Section(c.order[i])) << c.scene << " entry " << i;
            if (scene->GetEntry(i)->section != Section("RenderSectionNoFlag")) continue;
            // Drawn into what the entries before it bound.
            EXPECT_EQ(scene->GetEntry(i)->targets.OutputRenderTarget, 1u) << c.scene;
            EXPECT_EQ(scene->GetEntry(i)->targets.OutputDepthTarget, 1u) << c.scene;
        }
    }
}

// The sample's race world: first the cars' shadow map (a shadow-map section of the cars' own
// objects, drawn into its own targets), a height-map stage's heights into the world's height
// map (a height-map section of the ground patches, binding no scene target), then the stage,
// a height-map stage's ground patches, the cars (those the race hands on in
// the priority section after the cars' own) and the stage's water, the
// daylight sky's model at the far plane where none of them drew, what the race puts on the
// stage outside any section go into the scene buffer, the ambient occlusion darkens its
// creases from the depth inverter's picture, the race's particles go into it, the haze lays over it by the scene's depth, then the motion
// blur smears it by the camera's motion, from the scene's picture and depth into the other
// scene buffer, whose bright parts the bloom glows into its own picture (lit by the stage's
// sun, binding no scene target), which the effect mixer grades (reading the depth too, for
// the haze it lays while it mixes, and adding the bloom's glow and the flare's radial glow),
// after the depth of field, which binds the same and hands the mixer its blur, and the flare's
// radial glow, drawn into the flare's own picture.
TEST_F(ConfiguredWorld, TheSampleRaceWorldDrawsItsGeometryThenTheHazeTheMotionBlurThenItsMixer)
{
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(QEL_SAMPLE_FILES "/Data/Tracks/RaceWorld.xml", env.c_str(), nullptr))
        << m_world->GetConfigurationMessage();
    EXPECT_TRUE(m_world->CreateSceneFromConfig("Race", "Race", nullptr));
    Frame();
    Frame();
    CWorldScene* scene = m_world->FindScene(ZUN::Hash64("Race"));
    ASSERT_NE(scene, nullptr);
    const char* const order[] = {"Shadows",   "TerrainHeights", "Static",    "Terrain", "Cars",   "OpaqueDynamicSection", "InteractiveWaterSection", "SkyGradient",
                                 "RenderSectionNoFlag", "DepthInverter", "Ssao", "Particles", "Haze", "Heat", "MotionBlur", "Bloom", "Dof",
                                 "Flare",     "Mixer",     "Flare",  "Rain",   "LensDrops", "Vignetting", "PhotoMode"};
    ASSERT_EQ(scene->GetEntryCount(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(scene->GetEntry(i)->section, Section(order[i])) << order[i];
    // Where a section stands in the scene, by its name in the order above.
    const auto at = [&order](const char* name) {
        return size_t(std::find_if(std::begin(order), std::end(order), [name](const char* o) { return std::strcmp(o, name) == 0; }) - std::begin(order));
    };
    ASSERT_NE(Section("Shadows"), nullptr);
    EXPECT_EQ(Section("Shadows")->GetClassId(), kSectionShadowMap);
    // The cars the race's set-up hands on are ordered by the mesh-priority table.
    ASSERT_NE(Section("OpaqueDynamicSection"), nullptr);
    EXPECT_EQ(Section("OpaqueDynamicSection")->GetClassId(), kSectionPriority);
    EXPECT_EQ(scene->GetEntry(0)->targets.OutputRenderTarget, 1u) << "the shadow map binds its own targets";
    ASSERT_NE(Section("TerrainHeights"), nullptr);
    EXPECT_EQ(Section("TerrainHeights")->GetClassId(), kSectionHeightmap);
    EXPECT_EQ(scene->GetEntry(at("TerrainHeights"))->targets.OutputRenderTarget, 1u) << "the height map binds its own target";
    // A height-map stage's ground patches go to the terrain section, culled object by object.
    ASSERT_NE(Section("Terrain"), nullptr);
    EXPECT_EQ(Section("Terrain")->GetClassId(), kSectionTessellablePVS);
    EXPECT_EQ(scene->GetEntry(at("Terrain"))->visibilityCheckType, kRootObject);
    // The sky is the daylight model's; the dome's section keeps the sky's objects undrawn.
    ASSERT_NE(Section("SkyGradient"), nullptr);
    EXPECT_EQ(Section("SkyGradient")->GetClassId(), kSectionSkyGradient);
    ASSERT_NE(Section("Sky"), nullptr);
    ASSERT_NE(Section("MotionBlur"), nullptr);
    EXPECT_EQ(Section("MotionBlur")->GetClassId(), kSectionAfxMotionBlur);
    // After the opaque scene (what the race puts on the stage too), the depth inverter writes
    // the scene's depth inverted into the occlusion's picture, from which the occlusion darkens
    // the scene's picture in place.
    ASSERT_NE(Section("DepthInverter"), nullptr);
    EXPECT_EQ(Section("DepthInverter")->GetClassId(), kSectionDepthInverter);
    ASSERT_NE(Section("Ssao"), nullptr);
    EXPECT_EQ(Section("Ssao")->GetClassId(), kSectionSsao);
    const SceneEntryTargets& inverter = scene->GetEntry(at("DepthInverter"))->targets;
    EXPECT_EQ(inverter.InputDepthTarget, 2u);
    EXPECT_EQ(inverter.OutputRenderTarget, 15u);
    EXPECT_EQ(inverter.OutputDepthTarget, 1u);
    const SceneEntryTargets& occlusion = scene->GetEntry(at("Ssao"))->targets;
    EXPECT_EQ(occlusion.OutputRenderTarget, 2u);
    EXPECT_EQ(occlusion.OutputDepthTarget, 1u);
    EXPECT_LT(at("RenderSectionNoFlag"), at("DepthInverter"));
    ASSERT_NE(Section("Haze"), nullptr);
    EXPECT_EQ(Section("Haze")->GetClassId(), kSectionAfxFog);
    // The haze reads the scene's depth and draws over the scene's picture in place.
    const SceneEntryTargets& haze = scene->GetEntry(at("Haze"))->targets;
    EXPECT_EQ(haze.InputDepthTarget, 2u);
    EXPECT_EQ(haze.OutputRenderTarget, 2u);
    EXPECT_EQ(haze.OutputDepthTarget, 1u);
    // The motion blur reads the scene's picture and depth and writes the other scene buffer,
    // where the mixer reads it with the scene's depth.
    ASSERT_NE(Section("Rain"), nullptr);
    EXPECT_EQ(Section("Rain")->GetClassId(), kSectionAfxRain);
    ASSERT_NE(Section("LensDrops"), nullptr);
    EXPECT_EQ(Section("LensDrops")->GetClassId(), kSectionAfxWaterDrops);
    // The heat distortion copies the scene's picture into the other scene buffer, bent where
    // the race reports heat.
    ASSERT_NE(Section("Heat"), nullptr);
    EXPECT_EQ(Section("Heat")->GetClassId(), kSectionAfxHeatDistortion);
    const SceneEntryTargets& heat = scene->GetEntry(at("Heat"))->targets;
    EXPECT_EQ(heat.InputRenderTarget, 2u);
    EXPECT_EQ(heat.OutputRenderTarget, 2u);
    EXPECT_EQ(heat.OutputDepthTarget, 1u);
    const SceneEntryTargets& blur = scene->GetEntry(at("MotionBlur"))->targets;
    EXPECT_EQ(blur.InputRenderTarget, 2u);
    EXPECT_EQ(blur.InputDepthTarget, 2u);
    EXPECT_EQ(blur.OutputRenderTarget, 2u);
    EXPECT_EQ(blur.OutputDepthTarget, 1u);
    ASSERT_NE(Section("Bloom"), nullptr);
    EXPECT_EQ(Section("Bloom")->GetClassId(), kSectionAfxBloom);
    const SceneEntryTargets& bloom = scene->GetEntry(at("Bloom"))->targets;
    EXPECT_EQ(bloom.InputRenderTarget, 2u);
    EXPECT_EQ(bloom.OutputRenderTarget, 1u) << "the bloom draws into its own pictures, not the scene's";
    // The depth of field binds the picture and depth the mixer reads, and draws into neither.
    ASSERT_NE(Section("Dof"), nullptr);
    EXPECT_EQ(Section("Dof")->GetClassId(), kSectionAfxDOF);
    EXPECT_EQ(scene->GetDepthOfField() != nullptr, true);
    for (size_t i : {at("Dof"), at("Mixer")}) {
        EXPECT_EQ(scene->GetEntry(i)->targets.InputRenderTarget, 2u) << i;
        EXPECT_EQ(scene->GetEntry(i)->targets.InputDepthTarget, 2u) << i;
    }
    EXPECT_EQ(scene->GetEntry(at("Dof"))->targets.OutputRenderTarget, 1u);
    // The flare lays its sprites over the mixer's picture, with no depth target of its own (with
    // one it would only test the sun's occlusion).
    ASSERT_NE(Section("Flare"), nullptr);
    EXPECT_EQ(Section("Flare")->GetClassId(), kSectionAfxFlare);
    // The flare's radial glow ahead of the mixer, into no scene target (its own picture), its
    // sprites over the mixer's picture after it.
    EXPECT_EQ(at("Flare") + 1, at("Mixer"));
    EXPECT_EQ(scene->GetEntry(at("Flare"))->targets.OutputRenderTarget, 1u);
    EXPECT_EQ(scene->GetEntry(at("Flare"))->targets.OutputDepthTarget, 1u);
    EXPECT_EQ(scene->GetEntry(at("Mixer") + 1)->section, Section("Flare"));
    EXPECT_EQ(scene->GetEntry(at("Mixer") + 1)->targets.OutputRenderTarget, 2u);
    EXPECT_EQ(scene->GetEntry(at("Mixer") + 1)->targets.OutputDepthTarget, 1u);
}

// The daylight sky stands its sun where the environment's sun is: against the direction the
// stage's light shines, from the environment as it is read and again whenever the world
// applies an environment whose sun has moved; an environment without a sun's direction leaves
// the sky's own.
TEST_F(ConfiguredWorld, TheDaylightSkysSunIsTheEnvironmentsSun)
{
    struct Case {
        const char* light;
        ZUN::GVector3 sun;
    };
    const Case cases[] = {
        {R"(<LightForStatics Direction="-0.348,-0.7366,0.58"/>)", {0.348f, 0.7366f, -0.58f}},
        {R"(<LightForStatics Direction="0.5,-0.2,-0.1"/>)", {-0.5f, 0.2f, 0.1f}},
        {"", SSkyGradientParams{}.SunDirection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.light);
        const std::string env = WriteFile("Sun_env.xml", std::string("<?xml version=\"1.0\"?>\n<RenderLib::SceneEnvSettings>") +
                                                             c.light + "</RenderLib::SceneEnvSettings>\n");
        ASSERT_TRUE(m_world->Configure(QEL_SAMPLE_FILES "/Data/Tracks/RaceWorld.xml", env.c_str(), nullptr))
            << m_world->GetConfigurationMessage();
        Frame();
        auto* sky = static_cast<SkyGradientRenderSection*>(Section("SkyGradient"));
        ASSERT_NE(sky, nullptr);
        // The sky normalises its sun when it next takes it: the direction is what counts.
        const ZUN::GVector3& sun = sky->GetParams().SunDirection;
        const float length = std::sqrt(c.sun.x * c.sun.x + c.sun.y * c.sun.y + c.sun.z * c.sun.z);
        const float held = std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z);
        ASSERT_GT(held, 0.0f);
        EXPECT_NEAR(sun.x / held, c.sun.x / length, 1e-5f);
        EXPECT_NEAR(sun.y / held, c.sun.y / length, 1e-5f);
        EXPECT_NEAR(sun.z / held, c.sun.z / length, 1e-5f);
        m_world->Clear();
        Frame();
    }
    // The sun moved in the environment the world holds follows into the sky when it is applied.
    const std::string env = WriteFile("Sun_env.xml", R"(<?xml version="1.0"?>
<RenderLib::SceneEnvSettings><LightForStatics Direction="0,-1,0"/></RenderLib::SceneEnvSettings>
)");
    ASSERT_TRUE(m_world->Configure(QEL_SAMPLE_FILES "/Data/Tracks/RaceWorld.xml", env.c_str(), nullptr));
    Frame();
    m_world->GetSceneEnvSettings()->LightForStatics.Direction = ZUN::GVector3{0.6f, -0.8f, 0.0f};
    m_world->ApplyEnvironment();
    auto* sky = static_cast<SkyGradientRenderSection*>(Section("SkyGradient"));
    ASSERT_NE(sky, nullptr);
    EXPECT_FLOAT_EQ(sky->GetParams().SunDirection.x, -0.6f);
    EXPECT_FLOAT_EQ(sky->GetParams().SunDirection.y, 0.8f);
    EXPECT_FLOAT_EQ(sky->GetParams().SunDirection.z, 0.0f);
}

// Rain falls where the environment's climate is rainy: the sample race world's scene has its
// rain switched on at each after-effect hand-over, over a camera's block that leaves it off;
// under another climate the rain stays as the block gives it. The climate "Sun" alone is sunny.
TEST_F(ConfiguredWorld, TheScenesRainFallsWhereTheEnvironmentsClimateIsRainyAndTheSunHeatsWhereItIsSunny)
{
    const std::string env = WriteFile("Climate_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(QEL_SAMPLE_FILES "/Data/Tracks/RaceWorld.xml", env.c_str(), nullptr))
        << m_world->GetConfigurationMessage();
    ASSERT_TRUE(m_world->CreateSceneFromConfig("Race", "Race", nullptr));
    Frame();
    CWorldScene* scene = m_world->FindScene(ZUN::Hash64("Race"));
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->GetRain(), nullptr);
    struct Case {
        const char* climate;
        bool falls;
    };
    for (const Case& c : {Case{"Rain", true}, Case{"Snow", false}, Case{"", false}, Case{"Rain", true}}) {
        SCOPED_TRACE(c.climate);
        char* climate = m_world->GetSceneEnvSettings()->m_sAfxSettings.szClimateStatus;
        std::memset(climate, 0, sizeof m_world->GetSceneEnvSettings()->m_sAfxSettings.szClimateStatus);
        std::memcpy(climate, c.climate, std::strlen(c.climate));
        EXPECT_EQ(m_world->HasRainyClimate(), c.falls);
        const CXR_AfterEffectsConfig dry;
        m_world->SetPendingAfterEffects(&dry, nullptr);
        m_world->ApplyPendingAfterEffects(ZUN::GVector3{0.0f, 0.0f, 1.0f});
        EXPECT_EQ(scene->GetRain()->GetParams().Active, c.falls);
    }
    // The sun heats the road under a sunny climate alone.
    for (const Case& c : {Case{"Sun", true}, Case{"Sunny", false}, Case{"Rain", false}, Case{"", false}}) {
        SCOPED_TRACE(c.climate);
        char* climate = m_world->GetSceneEnvSettings()->m_sAfxSettings.szClimateStatus;
        std::memset(climate, 0, sizeof m_world->GetSceneEnvSettings()->m_sAfxSettings.szClimateStatus);
        std::memcpy(climate, c.climate, std::strlen(c.climate));
        EXPECT_EQ(m_world->HasSunnyClimate(), c.falls);
    }
}

// The world's surfaces are wet under a rainy climate while the launcher's wet effects (the
// switches' water drops) are on: darker, mirroring the environment's sky colour by its dynamic
// reflection's amount and Fresnel relevance (held to 0..1 where read); dry otherwise.
TEST_F(ConfiguredWorld, TheSurfacesAreWetUnderARainyClimateWhileTheWetEffectsAreOn)
{
    const std::string env = WriteFile("Wet_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(QEL_SAMPLE_FILES "/Data/Tracks/RaceWorld.xml", env.c_str(), nullptr))
        << m_world->GetConfigurationMessage();
    SceneEnvSettings* settings = m_world->GetSceneEnvSettings();
    settings->m_sSky.BackgroundColorViewport = ZUN::GColor::FromARGB(0xFF3366CCu);
    settings->m_sDynamicReflection.fReflectionAmount = 0.5f;
    settings->m_sDynamicReflection.fFresnelReflRelevance = 0.9f;
    struct Case {
        const char* climate;
        bool wetEffects, wet;
    };
    for (const Case& c : {Case{"Rain", true, true}, Case{"Rain", false, false}, Case{"", true, false}}) {
        SCOPED_TRACE(testing::Message() << c.climate << (c.wetEffects ? " with" : " without") << " wet effects");
        std::memset(settings->m_sAfxSettings.szClimateStatus, 0, sizeof settings->m_sAfxSettings.szClimateStatus);
        std::memcpy(settings->m_sAfxSettings.szClimateStatus, c.climate, std::strlen(c.climate));
        Base3dWorld::EffectSwitches switches;
        switches.waterDrops = c.wetEffects ? 1 : 0;
        m_world->SetEffectSwitches(switches);
        m_world->ApplyPendingAfterEffects(ZUN::GVector3{0.0f, 0.0f, 1.0f});
        const ZUN::SWetSurface& wet = m_world->GetWetSurface();
        if (!c.wet) {
            EXPECT_EQ(wet, ZUN::SWetSurface{});
            continue;
        }
        EXPECT_EQ(wet.wetness, 1.0f);
        EXPECT_EQ(wet.reflection, 0.5f);
        EXPECT_EQ(wet.fresnelWeight, 0.9f);
        EXPECT_EQ(wet.darkening, Base3dWorld::kWetDarkening);
        EXPECT_FLOAT_EQ(wet.sky[0], 0.2f);
        EXPECT_FLOAT_EQ(wet.sky[1], 0.4f);
        EXPECT_FLOAT_EQ(wet.sky[2], 0.8f);
    }
    // Values out of range are held to what draws.
    settings->m_sDynamicReflection.fReflectionAmount = std::nanf("");
    settings->m_sDynamicReflection.fFresnelReflRelevance = 7.0f;
    const ZUN::SWetSurface held = Base3dWorld::WetSurfaceOf(settings, true, true);
    EXPECT_EQ(held.reflection, 0.0f);
    EXPECT_EQ(held.fresnelWeight, 1.0f);
}

// The sample race world's interactive water section hands its water the environment's sky:
// the clear colour at the horizon, deepened overhead by the sky's diffuse multipliers (held
// to 0..1), mirrored at its share; a world whose water section does not draw hands none.
TEST_F(ConfiguredWorld, TheWaterMirrorsTheEnvironmentsSkyWhileItsSectionDraws)
{
    const std::string env = WriteFile("Water_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(QEL_SAMPLE_FILES "/Data/Tracks/RaceWorld.xml", env.c_str(), nullptr))
        << m_world->GetConfigurationMessage();
    SceneEnvSettings* settings = m_world->GetSceneEnvSettings();
    settings->m_sSky.BackgroundColorViewport = ZUN::GColor::FromARGB(0xFF3366CCu);
    settings->m_sSky.fDiffuseMultiplierRed = 0.5f;
    settings->m_sSky.fDiffuseMultiplierGreen = 7.0f;
    settings->m_sSky.fDiffuseMultiplierBlue = std::nanf("");
    EXPECT_TRUE(m_world->CreateSceneFromConfig("Race", "Race", nullptr));
    Frame();
    CWorldRenderSection* water = m_world->GetWaterInteractionSection();
    ASSERT_NE(water, nullptr) << "the sample race world draws its water in a section of its own";
    const uint32_t flags = water->GetEnableFlags();
    water->SetEnableFlags(flags | kEnableRender);
    m_world->ApplyPendingAfterEffects(ZUN::GVector3{0.0f, 0.0f, 1.0f});
    const ZUN::SWaterSurface& mirrored = m_world->GetWaterSurface();
    EXPECT_EQ(mirrored.reflection, Base3dWorld::kWaterReflection);
    EXPECT_FLOAT_EQ(mirrored.horizon[0], 0.2f);
    EXPECT_FLOAT_EQ(mirrored.horizon[1], 0.4f);
    EXPECT_FLOAT_EQ(mirrored.horizon[2], 0.8f);
    EXPECT_FLOAT_EQ(mirrored.zenith[0], 0.1f);
    EXPECT_FLOAT_EQ(mirrored.zenith[1], 0.4f);
    EXPECT_FLOAT_EQ(mirrored.zenith[2], 0.8f);
    water->SetEnableFlags(flags & ~kEnableRender);
    m_world->ApplyPendingAfterEffects(ZUN::GVector3{0.0f, 0.0f, 1.0f});
    EXPECT_EQ(m_world->GetWaterSurface(), ZUN::SWaterSurface{});
    water->SetEnableFlags(flags);
    EXPECT_EQ(Base3dWorld::WaterSurfaceOf(nullptr, true), ZUN::SWaterSurface{});
}

TEST_F(ConfiguredWorld, LightsAreFoundByConfiguredNamesAndTheEnvironmentSuffix)
{
    const std::string env = WriteFile("Coast_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Stage.xml", kVisibilityWorldXml).c_str(), env.c_str(), nullptr));
    auto light = [&](uint32_t kind, const char* name) {
        ZUN::CLight* l = NamedLight(kind, name);
        m_world->GetLightManager().Add(l);
        return l;
    };
    ZUN::CLight* bare = light(ZUN::kClassDirectionalLight, "Lamp");
    ZUN::CLight* suffixed = light(ZUN::kClassDirectionalLight, "Lamp@coast");
    ZUN::CLight* other = light(ZUN::kClassDirectionalLight, "Moon");
    ZUN::CLight* sun = light(ZUN::kClassDirectionalLight, "Sun@coast");
    ZUN::CLight* carSun = light(ZUN::kClassDirectionalLight, "CarSun");
    ZUN::CLight* sky = light(ZUN::kClassAmbientLight, "Sky");

    // The environment's own light comes before one of the bare name; the bare name after.
    EXPECT_EQ(m_world->FindDirectionalLight("Lamp"), suffixed);
    EXPECT_EQ(m_world->FindDirectionalLight("Moon"), other);
    // A name given with its suffix is found as it stands.
    EXPECT_EQ(m_world->FindDirectionalLight("Lamp@coast"), suffixed);
    // Without an environment name the bare light is the one.
    ASSERT_FALSE(m_world->LoadSceneEnvSettings(""));
    EXPECT_EQ(m_world->FindDirectionalLight("Lamp"), bare);
    ASSERT_TRUE(m_world->LoadSceneEnvSettings(env.c_str()));
    // The configured names give the configured lights (none known yet), in any case.
    EXPECT_EQ(m_world->FindDirectionalLight("sun"), nullptr);
    EXPECT_EQ(m_world->FindAmbientLight("SKY"), nullptr);
    m_world->SetConfiguredLights(sun, carSun, sky);
    EXPECT_EQ(m_world->FindDirectionalLight("SUN"), sun);
    EXPECT_EQ(m_world->FindDirectionalLight("carsun"), carSun);
    EXPECT_EQ(m_world->FindAmbientLight("sky"), sky);
    EXPECT_EQ(m_world->FindAmbientLight("Sun"), nullptr);
    m_world->Clear();
    Frame();
    EXPECT_EQ(m_world->FindDirectionalLight("Moon"), nullptr);
}

TEST_F(ConfiguredWorld, LightsEnteringTheWorldBecomeTheConfiguredOnes)
{
    const std::string env = WriteFile("Coast_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Stage.xml", kVisibilityWorldXml).c_str(), env.c_str(), nullptr));
    const auto make = NamedLight;
    // The directional ones accept the bare name; the ambient one only the environment's.
    ZUN::CLight* bareSun = make(ZUN::kClassDirectionalLight, "Sun");
    ZUN::CLight* coastSun = make(ZUN::kClassDirectionalLight, "Sun@coast");
    ZUN::CLight* bareSky = make(ZUN::kClassAmbientLight, "Sky");
    ZUN::CLight* coastSky = make(ZUN::kClassAmbientLight, "Sky@coast");
    ZUN::CLight* carSun = make(ZUN::kClassAmbientLight, "CarSun");
    EXPECT_TRUE(m_world->AddLight(bareSun));
    EXPECT_FALSE(m_world->AddLight(bareSun));
    EXPECT_TRUE(m_world->AddLight(coastSun));
    EXPECT_TRUE(m_world->AddLight(bareSky));
    EXPECT_TRUE(m_world->AddLight(carSun));
    EXPECT_EQ(m_world->FindDirectionalLight("sun"), bareSun); // the first found stays
    EXPECT_EQ(m_world->FindAmbientLight("Sky"), nullptr);
    EXPECT_EQ(m_world->FindDirectionalLight("CarSun"), nullptr); // an ambient light by that name
    EXPECT_TRUE(m_world->AddLight(coastSky));
    EXPECT_EQ(m_world->FindAmbientLight("Sky"), coastSky);

    Frame();
    CWorldRenderSection* plain = Section("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->IsLightPending());
    EXPECT_TRUE(m_world->RemoveLight(bareSun));
    EXPECT_FALSE(m_world->RemoveLight(bareSun));
    EXPECT_TRUE(plain->IsLightPending());
    // Gone from the configured ones: the name is looked up in the list again.
    EXPECT_EQ(m_world->FindDirectionalLight("Sun"), nullptr);
    EXPECT_EQ(m_world->GetLightManager().GetSize(), 4u);
}

TEST_F(ConfiguredWorld, TransferredLightsBecomeTheConfiguredOnesAndLeaveWithTheirRemoval)
{
    const std::string env = WriteFile("Coast_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Stage.xml", kVisibilityWorldXml).c_str(), env.c_str(), nullptr));
    ZUN::CLight* sun = NamedLight(ZUN::kClassDirectionalLight, "Sun");
    ZUN::CLight* sky = NamedLight(ZUN::kClassAmbientLight, "Sky@coast");
    ZUN::TManager<ZUN::CObject3d> loaded;
    loaded.Add(sun);
    loaded.Add(sky);
    WorldResources resources;
    resources.objects = &loaded;
    EXPECT_EQ(m_world->TransferResources(resources), 1);
    EXPECT_EQ(m_world->FindDirectionalLight("SUN"), sun);
    EXPECT_EQ(m_world->FindAmbientLight("sky"), sky);
    EXPECT_EQ(m_world->GetLightManager().GetSize(), 2u);
    EXPECT_EQ(m_world->RemoveResources(resources), 1);
    EXPECT_EQ(m_world->FindDirectionalLight("Sun"), nullptr);
    EXPECT_EQ(m_world->FindAmbientLight("Sky"), nullptr);
    EXPECT_EQ(m_world->GetLightManager().GetSize(), 0u);
    Frame();
}

namespace {

const char* const kLowResWorldXml = R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Far">
  <WorldRenderSection ClassId="Default" WRSectionName="Distant" ObjectFlag="Far" EnableLowResMaterial="true"/>
  <WorldRenderSection ClassId="Default" WRSectionName="DistantGamma" ObjectFlag="Far"
                      EnableLowResMaterial="true" EnableGammaOnLowRes="true"/>
  <WorldRenderSection ClassId="Default" WRSectionName="Near" ObjectFlag="Near" EnableGammaOnLowRes="true"/>
</WorldXmlConfig>
)xml";

const char* const kLowResTechniques = "Generic\nSkinned_1Weight\nSkinned_4Weights\nGeneric_GammaCorrection\n"
                                      "Skinned_1Weight_GammaCorrection\nSkinned_4Weights_GammaCorrection";

const char* const kTwoSettingsXml = R"xml(<?xml version="1.0"?>
<WorldSettingContainer>
  <Settings ClassID="WorldLighSettings"/>
  <Settings ClassID="AmbientDiffuseSettings"/>
</WorldSettingContainer>
)xml";

} // namespace

TEST_F(ConfiguredWorld, TheEnvironmentIsNormalisedWhenLoaded)
{
    const std::string env = WriteFile("Dusk_env.xml", R"xml(<?xml version="1.0"?>
<RenderLib::SceneEnvSettings>
  <m_sSky fDiffuseMultiplierRed="0.7" GreenMultNoLight="0.2"/>
  <m_sDynamicReflection fReflectionCameraFarPlane="0.001" fReflectionAmount="0.9"/>
  <m_sDynamicParamMultipliers DiffuseMinLevel="0"/>
</RenderLib::SceneEnvSettings>
)xml");
    ASSERT_TRUE(m_world->LoadSceneEnvSettings(env.c_str()));
    const SceneEnvSettings* s = m_world->GetSceneEnvSettings();
    EXPECT_FLOAT_EQ(s->m_sSky.RedMultNoLight, 0.7f);
    EXPECT_FLOAT_EQ(s->m_sSky.GreenMultNoLight, 0.2f);
    EXPECT_FLOAT_EQ(s->m_sDynamicReflection.fReflectionAmount, 0.6f);
    EXPECT_FLOAT_EQ(s->m_sDynamicReflection.fPerturbationReduction, 0.5f);
    EXPECT_FLOAT_EQ(s->m_sDynamicParamMultipliers.DiffuseMinLevel, 0.01f);
    EXPECT_EQ(s->m_sDynamicParamValues.iShadowColorIntensity, 128);

    // A damaged file leaves the record there was.
    const std::string broken = WriteFile("Broken_env.xml", "<RenderLib::SceneEnvSettings><m_sSky");
    EXPECT_FALSE(m_world->LoadSceneEnvSettings(broken.c_str()));
    EXPECT_EQ(m_world->GetSceneEnvSettings(), s);
    EXPECT_FLOAT_EQ(s->m_sSky.RedMultNoLight, 0.7f);
}

TEST_F(ConfiguredWorld, WorldSettingsAreLoadedOnceOrAreAnEmptyList)
{
    const std::string world = WriteFile("Stage.xml", kVisibilityWorldXml);
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    const std::string settings = WriteFile("Settings.xml", kTwoSettingsXml);
    ASSERT_TRUE(m_world->Configure(world.c_str(), env.c_str(), settings.c_str()));
    WorldSettingContainer* list = m_world->GetSceneEnvSettings()->GetWorldSettingContainer();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2u);
    // The environment already has its list: another file changes nothing.
    m_world->LoadWorldSettings(WriteFile("Other.xml", "<WorldSettingContainer/>").c_str());
    EXPECT_EQ(m_world->GetSceneEnvSettings()->GetWorldSettingContainer(), list);
    EXPECT_EQ(list->GetCount(), 2u);

    struct Case {
        const char* name;
        std::string file;
    };
    const Case cases[] = {
        {"no file named", ""},
        {"a file that is not there", RunDir() + "NoSettings.xml"},
        {"a damaged file", WriteFile("Broken.xml", "<WorldSettingContainer><Settings")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment comes without a list.
        ASSERT_TRUE(m_world->LoadSceneEnvSettings(env.c_str()));
        ASSERT_EQ(m_world->GetSceneEnvSettings()->GetWorldSettingContainer(), nullptr);
        m_world->LoadWorldSettings(c.file.c_str());
        ASSERT_NE(m_world->GetSceneEnvSettings()->GetWorldSettingContainer(), nullptr);
        EXPECT_EQ(m_world->GetSceneEnvSettings()->GetWorldSettingContainer()->GetCount(), 0u);
    }
    // Configure without a settings file gives the empty list as well.
    ASSERT_TRUE(m_world->LoadSceneEnvSettings(env.c_str()));
    ASSERT_TRUE(m_world->Configure(world.c_str(), env.c_str(), nullptr));
    ASSERT_NE(m_world->GetSceneEnvSettings()->GetWorldSettingContainer(), nullptr);
    EXPECT_EQ(m_world->GetSceneEnvSettings()->GetWorldSettingContainer()->GetCount(), 0u);
}

TEST_F(ConfiguredWorld, SectionsAskingForItGetTheLowResolutionMaterial)
{
    m_engine->GetRenderDevice()->DeclareEffect("lowresmaterial.FX", kLowResTechniques);
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Far.xml", kLowResWorldXml).c_str(), env.c_str(), nullptr));
    ZUN::Material* material = m_world->GetLowResMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetClassId(), ZUN::Material::kClassEffectMaterial);
    ASSERT_NE(material->GetEffect(), nullptr);
    EXPECT_EQ(material->GetTechnique(), material->GetEffect()->GetTechnique(0).handle);
    EXPECT_TRUE(m_world->GetMaterialManager().Contains(material));

    Frame();
    const ZUN::CEffect* effect = material->GetEffect();
    CWorldRenderSection* plain = Section("Distant");
    CWorldRenderSection* gamma = Section("DistantGamma");
    CWorldRenderSection* near = Section("Near");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(gamma, nullptr);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(plain->GetLowResMaterial(), material);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(plain->GetLowResTechnique(i), effect->GetTechnique(i).handle);
        EXPECT_EQ(gamma->GetLowResTechnique(i), effect->GetTechnique(3 + i).handle);
    }
    EXPECT_EQ(gamma->GetLowResMaterial(), material);
    // Gamma alone does not ask for the material.
    EXPECT_EQ(near->GetLowResMaterial(), nullptr);

    // Configuring again replaces the material; releasing the configuration drops it.
    ASSERT_TRUE(m_world->LoadConfiguration(WriteFile("Far.xml", kLowResWorldXml).c_str()));
    EXPECT_NE(m_world->GetLowResMaterial(), nullptr);
    m_world->ReleaseConfiguration();
    EXPECT_EQ(m_world->GetLowResMaterial(), nullptr);
}

TEST_F(ConfiguredWorld, WithoutItsEffectThereIsNoLowResolutionMaterial)
{
    m_engine->GetRenderDevice()->DeclareEffect("Other.fx", kLowResTechniques);
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Far.xml", kLowResWorldXml).c_str(), env.c_str(), nullptr));
    EXPECT_EQ(m_world->GetLowResMaterial(), nullptr);
    EXPECT_EQ(m_world->GetMaterialManager().GetSize(), 0u);
    Frame();
    ASSERT_NE(Section("Distant"), nullptr);
    EXPECT_EQ(Section("Distant")->GetLowResMaterial(), nullptr);
    EXPECT_EQ(Section("Distant")->GetLowResTechnique(0), nullptr);
}

TEST_F(ConfiguredWorld, ShuttingDownReleasesTheLowResolutionMaterial)
{
    m_engine->GetRenderDevice()->DeclareEffect("LowResMaterial.fx", kLowResTechniques);
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Far.xml", kLowResWorldXml).c_str(), env.c_str(), nullptr));
    ZUN::Material* material = m_world->GetLowResMaterial();
    ASSERT_NE(material, nullptr);
    ZUN::ObjectRef::AddRef(material);
    m_world->Shutdown();
    Frame();
    EXPECT_EQ(m_world->GetLowResMaterial(), nullptr);
    // Nothing but this test holds it any more.
    EXPECT_EQ(material->GetRefCount(), 1);
    ZUN::ObjectRef::Release(material);
}

TEST_F(ConfiguredWorld, TheTerminateCommandReleasesTheLowResolutionMaterial)
{
    m_engine->GetRenderDevice()->DeclareEffect("LowResMaterial.fx", kLowResTechniques);
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->Configure(WriteFile("Far.xml", kLowResWorldXml).c_str(), env.c_str(), nullptr));
    ASSERT_NE(m_world->GetLowResMaterial(), nullptr);
    // What the command does at the synchronisation point, without the clear before it.
    m_world->Terminate();
    EXPECT_EQ(m_world->GetLowResMaterial(), nullptr);
    EXPECT_EQ(m_world->GetWorldCommandManager(), nullptr);
}

TEST_F(ConfiguredWorld, AResetTellsVehicleAndCockpitLightingTheyChanged)
{
    m_world->RequestReset(); // without an environment: nothing to tell
    const std::string env = WriteFile("Plain_env.xml", Environment("", false, "0", "0"));
    ASSERT_TRUE(m_world->LoadSceneEnvSettings(env.c_str()));
    const SceneEnvSettings* s = m_world->GetSceneEnvSettings();
    EXPECT_EQ(s->m_VehicleLighting.ChangeCounter, 0u);
    EXPECT_EQ(s->m_CockpitLighting.ChangeCounter, 0u);
    m_world->RequestReset();
    EXPECT_EQ(s->m_VehicleLighting.ChangeCounter, 1u);
    EXPECT_EQ(s->m_CockpitLighting.ChangeCounter, 1u);
    // Switching rendering on asks for a reset as well.
    m_world->SetEnabledAll(ZUN::kWorldAll);
    Frame();
    EXPECT_EQ(s->m_VehicleLighting.ChangeCounter, 2u);
    EXPECT_EQ(s->m_CockpitLighting.ChangeCounter, 2u);
}

namespace {

constexpr uint32_t kCountedScene = ZUN::Hash32("CountedWorldScene");

// A scene that counts how many are made and how many live.
struct CountedWorldScene : CWorldScene {
    CountedWorldScene()
    {
        ++s_made;
        ++s_live;
    }
    ~CountedWorldScene() override { --s_live; }
    uint32_t GetClassId() const override { return kCountedScene; }
    static inline int s_made = 0;
    static inline int s_live = 0;
};

} // namespace

// A world set up without an engine has no command managers: the scenes its configuration
// names are dropped, each freed once, and the world says it could not enter them.
TEST(UnattachedWorld, ScenesOfTheConfigurationAreDroppedWithoutAnEngine)
{
    ConfiguredWorldXml parsed;
    ZUN::TRegistrar<CWorldScene, CountedWorldScene, unsigned int> registered(kCountedScene);
    const std::string xml = WriteFile("UnattachedWorld.xml", R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Alone">
  <Scene Type="Main" ClassId="CountedWorldScene"/>
</WorldXmlConfig>
)xml");
    auto* world = MemNew<Base3dWorld>();
    ZUN::ObjectRef::AddRef(world);
    ASSERT_TRUE(world->LoadConfiguration(xml.c_str()));
    CountedWorldScene::s_live = 0;
    CountedWorldScene::s_made = 0;
    EXPECT_FALSE(world->CreateSceneFromConfig("Main", "Main", nullptr));
    EXPECT_EQ(CountedWorldScene::s_made, 1);
    EXPECT_EQ(CountedWorldScene::s_live, 0) << "the dropped scene was freed";
    EXPECT_EQ(world->FindScene(ZUN::Hash64("Main")), nullptr);
    ZUN::ObjectRef::Release(world);
}
