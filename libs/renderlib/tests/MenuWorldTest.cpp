#include <gtest/gtest.h>

#include <string>

#include "libs/renderlib/tests/ConfigurationFiles.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/MenuWorld.h"
#include "libs/renderlib/world/TextureReloader.h"
#include "libs/renderlib/world/WorldClassTable.h"

using namespace RenderLib;
using RenderLibTest::RunDir;
using RenderLibTest::WriteFile;

namespace {

const char* const kMenuWorldXml = R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Menu">
  <WorldRenderSection ClassId="Default" WRSectionName="Static" ObjectFlag="Static"/>
  <Scene Type="Default"/>
</WorldXmlConfig>
)xml";

const char* const kMenuEnv = "<?xml version=\"1.0\"?>\n<RenderLib::SceneEnvSettings>\n</RenderLib::SceneEnvSettings>\n";

} // namespace

class MenuWorldFixture : public TWorldFixture<MenuWorld> {};

TEST(WorldClassTable, OnlyWorldsSetUpFromSceneFilesAreRecognised)
{
    MenuWorld* menu = MemNew<MenuWorld>();
    ZUN::ObjectRef::AddRef(menu);
    Base3dWorld* plain = MemNew<Base3dWorld>();
    ZUN::ObjectRef::AddRef(plain);
    EXPECT_EQ(AsRegisteredWorld(menu), menu);
    EXPECT_EQ(AsRegisteredWorld(plain), nullptr);
    EXPECT_EQ(AsRegisteredWorld(nullptr), nullptr);

    // A pair already there adds nothing; past 32 pairs nothing is added.
    const size_t before = GetRegisteredWorldClassCount();
    RegisterWorldClassId(MenuWorld::kClassId, 0);
    EXPECT_EQ(GetRegisteredWorldClassCount(), before);
    // Under another sub id the plain world's class is listed but still not recognised.
    RegisterWorldClassId(Base3dWorld::kClassId, 1);
    EXPECT_EQ(AsRegisteredWorld(plain), nullptr);
    for (uint32_t i = 0; i < 40; ++i) RegisterWorldClassId(0xE0000000u + i, 0);
    EXPECT_EQ(GetRegisteredWorldClassCount(), 32u);
    RegisterWorldClassId(Base3dWorld::kClassId, 0);
    EXPECT_EQ(AsRegisteredWorld(plain), nullptr);
    ZUN::ObjectRef::Release(plain);
    ZUN::ObjectRef::Release(menu);
}

TEST_F(MenuWorldFixture, IsSetUpOnceFromItsSceneFileWithItsWorldSettings)
{
    ConfiguredWorldXml xml;
    WriteFile("MenuWorld.xml", kMenuWorldXml);
    WriteFile("MenuEnv.xml", kMenuEnv);
    const std::string scn = WriteFile("Menu.scn",
                                      "[SceneDatabase]\nEnvFile = MenuEnv.xml\nScnFile0 = Menu.bin\n"
                                      "RenderPipeFile = MenuWorld.xml\nAfxFlowFile = AfxFlowMenu.afl\n"
                                      "WorldSettings = MenuSettings.xml\n");
    EXPECT_EQ(m_world->GetClassId(), 0x92D81390u);
    Base3dWorld::SceneDescription description;
    description.engine = m_engine.get();
    description.switches.bloom = 0;
    description.sceneFilePath = scn.c_str();
    m_world->SetupFromSceneFile(description);
    ASSERT_NE(m_world->GetConfiguration(), nullptr) << m_world->GetConfigurationMessage().c_str();
    EXPECT_EQ(m_world->GetEffectSwitches().bloom, 0);
    // The settings entry is declared, so the set-up is given the settings file.
    EXPECT_EQ(std::string(m_world->GetSceneFile()->GetValue("WorldSettings")), RunDir() + "MenuSettings.xml");
    EXPECT_EQ(std::string(m_world->GetSceneFile()->GetValue("AfxFlowFile")), RunDir() + "AfxFlowMenu.afl");
    const sWorldXmlConfigXML* first = m_world->GetConfiguration();

    // A second set-up changes nothing.
    description.switches.bloom = 1;
    m_world->SetupFromSceneFile(description);
    EXPECT_EQ(m_world->GetConfiguration(), first);
    EXPECT_EQ(m_world->GetEffectSwitches().bloom, 0);

    Frame();
    Frame();
    EXPECT_NE(m_world->FindScene(ZUN::Hash64("Default")), nullptr);
    // The static section is found by the first render and kept.
    CWorldRenderSection* statics = m_world->FindRenderSection(MenuWorld::kStaticSectionId);
    ASSERT_NE(statics, nullptr);
    EXPECT_EQ(m_world->GetStaticSection(), nullptr);
    m_world->Render(nullptr, 0.0f, 0.0f);
    EXPECT_EQ(m_world->GetStaticSection(), statics);
}

TEST(TextureReloader, IsInertAndTakesItselfOffTheNotifierWhenItGoes)
{
    FileChangeNotifier* notifier = FileChangeNotifier::GetInstance();
    ASSERT_NE(notifier, nullptr);
    const size_t before = notifier->GetRemovalCount();
    {
        TextureReloader reloader;
        reloader.OnFileChanged(FileChangeNotifier::NotificationParams{"Textures\\a.dds"});
        EXPECT_EQ(notifier->GetRemovalCount(), before);
    }
    EXPECT_EQ(notifier->GetRemovalCount(), before + 1);
}
