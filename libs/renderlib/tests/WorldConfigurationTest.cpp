// The world XML: sections created in document order by their kind (those without a class
// skipped with a message), their options, render states and mipmap bias, and scenes built
// by entry name once the sections they draw are in the world.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/PrivateRenderTargetManager.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/sections/RenderRegistries.h"
#include "libs/renderlib/sections/RenderStateEntry.h"
#include "libs/renderlib/sections/WRSPlugInInterface.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/world/Base3dWorld.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/render/WorldManager.h"

using namespace RenderLib;

namespace {

template <uint32_t kId>
struct ConfiguredSection : CWorldRenderSection {
    uint32_t GetClassId() const override { return kId; }
    int Render(ZUN::CRenderDevice*, ZUN::CCamera*, const uint32_t*, uint32_t, float, float) override { return 1; }
};
template <uint32_t kId>
struct ConfiguredPlugIn : CWRSPlugInInterface {
    uint32_t GetClassId() const override { return kId; }
};

ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionDefault>, unsigned int> s_default(kSectionDefault);
ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionPriority>, unsigned int> s_priority(kSectionPriority);
ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionBlitTextureToViewport>, unsigned int>
    s_blit(kSectionBlitTextureToViewport);
ZUN::TRegistrar<CWorldRenderSection, ConfiguredSection<kSectionUpscaler>, unsigned int> s_upscaler(kSectionUpscaler);
ZUN::TRegistrar<CWRSPlugInInterface, ConfiguredPlugIn<kPlugInPresort>, unsigned int> s_presort(kPlugInPresort);
ZUN::TRegistrar<CWRSPlugInInterface, ConfiguredPlugIn<kPlugInRealtimePresort>, unsigned int>
    s_realtime(kPlugInRealtimePresort);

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
  <WorldRenderSection ClassId="AfxRain" WRSectionName="Rain"/>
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

std::string WriteWorldXml()
{
    const std::string path = testing::TempDir() + "WorldConfiguration.xml";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(kWorldXml, f);
    std::fclose(f);
    return path;
}

} // namespace

struct ConfiguredWorldXml {
    uint32_t saved = GetXmlManager()->GetOptions();
    ConfiguredWorldXml()
    {
        ZUN::SetInstallRoot("/");
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    }
    ~ConfiguredWorldXml()
    {
        GetXmlManager()->SetOptions(saved);
        ZUN::SetInstallRoot(nullptr);
    }
};

class ConfiguredWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_engine = std::make_unique<ZUN::CEngine>(ZUN::SEngineParams());
        m_targets = std::make_unique<PrivateRenderTargetManager>();
        ASSERT_TRUE(m_targets->Initialize(m_engine.get(), RenderTargetSettings()));
        m_world = MemNew<Base3dWorld>();
        ZUN::ObjectRef::AddRef(m_world);
        ASSERT_TRUE(m_world->AttachToEngine(m_engine.get(), m_targets.get()));
        m_engine->GetWorldManager()->AddWorld(m_world);
    }
    void TearDown() override
    {
        m_engine->GetWorldManager()->RemoveWorld(m_world);
        ZUN::ObjectRef::Release(m_world);
        m_engine.reset();
        m_targets.reset();
    }
    void Frame() { m_engine->RunFrame(0.0f, 0.5f); }
    CWorldRenderSection* Section(const char* name) const { return m_world->FindRenderSection(ZUN::Hash64(name)); }

    ConfiguredWorldXml m_xml;
    std::unique_ptr<ZUN::CEngine> m_engine;
    std::unique_ptr<PrivateRenderTargetManager> m_targets;
    Base3dWorld* m_world = nullptr;
};

TEST_F(ConfiguredWorld, SectionsAreCreatedInOrderAndKindsWithoutAClassAreSkipped)
{
    ASSERT_TRUE(m_world->LoadConfiguration(WriteWorldXml().c_str()));
    EXPECT_EQ(m_world->GetId(), ZUN::CObjectId("RaceWorld").Get64());
    // Sections enter the world at the next synchronisation.
    EXPECT_EQ(m_world->GetRenderSectionCount(), 0u);
    Frame();
    ASSERT_EQ(m_world->GetRenderSectionCount(), 4u);
    EXPECT_NE(Section("Opaque"), nullptr);
    EXPECT_NE(Section("Late"), nullptr);
    EXPECT_NE(Section("Realtime"), nullptr);
    // Without upscaling "Upscaler" is left out and the photo-mode stand-in is a blit.
    EXPECT_EQ(Section("Up"), nullptr);
    ASSERT_NE(Section("Photo"), nullptr);
    EXPECT_EQ(Section("Photo")->GetClassId(), uint32_t(kSectionBlitTextureToViewport));
    EXPECT_EQ(Section("Nothing"), nullptr);
    EXPECT_EQ(Section("NothingEither"), nullptr);
    // A kind of the vocabulary without a class here, and a name outside it: skipped, said why.
    EXPECT_EQ(Section("Rain"), nullptr);
    EXPECT_EQ(Section("Unknown"), nullptr);
    EXPECT_EQ(m_world->GetSkippedConfigurationCount(), 2u);
    EXPECT_NE(m_world->GetConfigurationMessage().find("'Unknown': unknown class id 'Fancy'"), std::string::npos)
        << m_world->GetConfigurationMessage();

    EXPECT_FALSE(m_world->LoadConfiguration((testing::TempDir() + "NoWorld.xml").c_str()));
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
