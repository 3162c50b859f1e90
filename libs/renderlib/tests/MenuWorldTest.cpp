/*
 * Sets up menu worlds from scene files and follows them through frames, renders and the removal of
 * objects. A scene file names the environment and the world XML; once SetupFromSceneFile has read
 * them, Frame has to run before scenes and sections are looked up, and Render comes after that.
 * SetUpFrom wraps these steps for tests with no special demands on the set-up. The table of world
 * classes, the file notifier and the XML options are shared beyond a single world, so their tests
 * read the current state before changing it.
 */
#include <gtest/gtest.h>

#include <string>

#include "libs/renderlib/afx/AfxMixer.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/renderlib/settings/SceneEnvSettings.h"
#include "libs/renderlib/settings/WorldLighSettings.h"
#include "libs/renderlib/settings/WorldSettingContainer.h"
#include "libs/renderlib/tests/ConfigurationFiles.h"
#include "libs/renderlib/tests/WorldFixture.h"
#include "libs/renderlib/world/MenuWorld.h"
#include "libs/renderlib/world/TextureReloader.h"
#include "libs/renderlib/world/WorldClassTable.h"
#include "libs/renderlib/world/WorldResourceTransfer.h"
#include "platform/render/InstancingLODModel3d.h"

using namespace RenderLib;
using RenderLibTest::RunDir;
using RenderLibTest::WriteFile;

namespace {

// The scene names no render sections, which is enough for tests that need the static section to
// exist but no effect mixer.
const char* const kMenuWorldXml = R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Menu">
  <WorldRenderSection ClassId="Default" WRSectionName="Static" ObjectFlag="Static"/>
  <Scene Type="Default"/>
</WorldXmlConfig>
)xml";

// A menu world whose scene draws the effect mixer beside the static geometry.
const char* const kMixedMenuWorldXml = R"xml(<?xml version="1.0"?>
<WorldXmlConfig WorldName="Menu">
  <WorldRenderSection ClassId="Default" WRSectionName="Static" ObjectFlag="Static"/>
  <WorldRenderSection ClassId="AfxMixer" WRSectionName="Mix"/>
  <Scene Type="Default">
    <RenderSectionName Name="Static" VisibilityCheckType="SkipVisibility"/>
    <RenderSectionName Name="Mix" VisibilityCheckType="SkipVisibility"/>
  </Scene>
  <Scene Type="Plain"/>
</WorldXmlConfig>
)xml";

// An environment without any settings, for tests that need the file to be there but check none of
// its values.
const char* const kMenuEnv = "<?xml version=\"1.0\"?>\n<RenderLib::SceneEnvSettings>\n</RenderLib::SceneEnvSettings>\n";

} // namespace

// Adds to the world fixture a set-up from files written on the spot, so a test can choose the
// world XML it runs with.
class MenuWorldFixture : public TWorldFixture<MenuWorld> {
protected:
    // The world set up from a menu scene file naming the world XML given.
    void SetUpFrom(const char* worldXml)
    {
        // The file names are fixed, so a later call overwrites the files of an earlier one.
        WriteFile("MixedMenuWorld.xml", worldXml);
        WriteFile("MenuEnv.xml", kMenuEnv);
        const std::string scn = WriteFile("MixedMenu.scn", "[SceneDatabase]\nEnvFile = MenuEnv.xml\n"
                                                           "RenderPipeFile = MixedMenuWorld.xml\n");
        Base3dWorld::SceneDescription description;
        description.engine = m_engine.get();
        // The description only borrows this text, so the string has to live until the set-up has
        // returned.
        description.sceneFilePath = scn.c_str();
        m_world->SetupFromSceneFile(description);
        // A null configuration means that the set-up failed, and the message tells why. A fatal
        // check ends only this helper, so the tests still check the pointers they go on to use.
        ASSERT_NE(m_world->GetConfiguration(), nullptr) << m_world->GetConfigurationMessage().c_str();
        Frame();
        Frame();
    }
    ConfiguredWorldXml m_xml;
};

// A world is recognised by its class id together with a sub id, looked up in a table of at most 32
// pairs. The pairs added here are not taken out again.
TEST(WorldClassTable, OnlyWorldsSetUpFromSceneFilesAreRecognised)
{
    MenuWorld* menu = MemNew<MenuWorld>();
    // The test holds both worlds by plain pointers, so it takes a reference on each and gives it
    // back at the end.
    ZUN::ObjectRef::AddRef(menu);
    Base3dWorld* plain = MemNew<Base3dWorld>();
    ZUN::ObjectRef::AddRef(plain);
    EXPECT_EQ(AsRegisteredWorld(menu), menu);
    EXPECT_EQ(AsRegisteredWorld(plain), nullptr);
    EXPECT_EQ(AsRegisteredWorld(nullptr), nullptr);

    // A pair already there adds nothing; past 32 pairs nothing is added.
    const size_t before = GetRegisteredWorldClassCount();
    // The menu world's pair is in the table already, as its recognition above shows, so the count
    // must not move.
    RegisterWorldClassId(MenuWorld::kClassId, 0);
    EXPECT_EQ(GetRegisteredWorldClassCount(), before);
    // Under another sub id the plain world's class is listed but still not recognised.
    RegisterWorldClassId(Base3dWorld::kClassId, 1);
    EXPECT_EQ(AsRegisteredWorld(plain), nullptr);
    // Forty different pairs are more than the table can hold whatever it contained before, so the
    // count ends at exactly 32.
    for (uint32_t i = 0; i < 40; ++i) RegisterWorldClassId(0xE0000000u + i, 0);
    EXPECT_EQ(GetRegisteredWorldClassCount(), 32u);
    // With sub id 0 this pair could have made the plain world recognised, but the table is full
    // and the call is dropped without an error.
    RegisterWorldClassId(Base3dWorld::kClassId, 0);
    EXPECT_EQ(AsRegisteredWorld(plain), nullptr);
    ZUN::ObjectRef::Release(plain);
    ZUN::ObjectRef::Release(menu);
}

// The set-up takes effect once. A second call with another bloom switch must leave both the
// configuration object and the switches of the first in place.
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
    // Set to 0 for the first call and to 1 for the second, so the value read back tells which call
    // counted.
    description.switches.bloom = 0;
    description.sceneFilePath = scn.c_str();
    m_world->SetupFromSceneFile(description);
    ASSERT_NE(m_world->GetConfiguration(), nullptr) << m_world->GetConfigurationMessage().c_str();
    EXPECT_EQ(m_world->GetEffectSwitches().bloom, 0);
    // The settings entry is declared, so the set-up is given the settings file.
    EXPECT_EQ(std::string(m_world->GetSceneFile()->GetValue("WorldSettings")), RunDir() + "MenuSettings.xml");
    // The scene file gives a bare name; the value comes back with the run directory in front.
    EXPECT_EQ(std::string(m_world->GetSceneFile()->GetValue("AfxFlowFile")), RunDir() + "AfxFlowMenu.afl");
    // Kept as a pointer, so the later comparison shows that the configuration was not even rebuilt
    // with equal contents.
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
    // The section exists by now, but the world has not looked for it: the lookup belongs to
    // Render, not to Frame.
    EXPECT_EQ(m_world->GetStaticSection(), nullptr);
    m_world->Render(nullptr, 0.0f, 0.0f);
    EXPECT_EQ(m_world->GetStaticSection(), statics);
}

// A scene gets a mixer only if it names a section of that class. The ten values reach the mixer's
// effect when pending after effects are applied, not during set-up.
TEST_F(MenuWorldFixture, EveryScenesMixerHoldsTheTenFixedMembersAfterTheAfterEffects)
{
    SetUpFrom(kMixedMenuWorldXml);
    CWorldScene* mixed = m_world->FindScene(ZUN::Hash64("Default"));
    CWorldScene* plain = m_world->FindScene(ZUN::Hash64("Plain"));
    ASSERT_NE(mixed, nullptr);
    ASSERT_NE(plain, nullptr);
    // The second scene names no sections, so it has no mixer and the push below has to cope with
    // that.
    EXPECT_EQ(plain->GetAfxMixer(), nullptr);
    ASSERT_NE(mixed->GetAfxMixer(), nullptr);
    ZUN::AfterFXBase* effect = mixed->GetAfxMixer()->GetEffect();
    ASSERT_NE(effect, nullptr);
    // Checked before the push, so the values found afterwards must have come from it.
    EXPECT_FALSE(effect->Has(MenuWorld::kMixerValues));

    m_world->ApplyPendingAfterEffects(ZUN::GVector3{0.0f, 0.0f, 1.0f});
    // A switch on, two off, one pass, a unit weight with three neutral values, no offset and
    // the last switch on.
    const float expected[10] = {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    // Stops here if the values are absent, since the loop below reads them by index.
    ASSERT_TRUE(effect->Has(MenuWorld::kMixerValues));
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(effect->Value(MenuWorld::kMixerValues, i), expected[i]) << i;
}

// The first render prepares nothing, and each later one prepares every instancing model in the
// static section once.
TEST_F(MenuWorldFixture, InstancingModelsArePreparedFromTheSecondFrameOn)
{
    SetUpFrom(kMenuWorldXml);
    auto* model = new ZUN::CInstancingLODModel3d();
    ZUN::ObjectRef::AddRef(model);
    model->SetProperty("ZUN_Category", ZUN::GVariant::FromText("Static"));
    // An ordinary object in the same section: the render has to tell it from the instancing model
    // and pass over it.
    auto* other = new ZUN::CObject3d();
    ZUN::ObjectRef::AddRef(other);
    other->SetProperty("ZUN_Category", ZUN::GVariant::FromText("Static"));
    ASSERT_EQ(1, m_world->TransferObject(model, false));
    ASSERT_EQ(1, m_world->TransferObject(other, false));
    // The transferred objects are in the section's list only after a frame has run.
    Frame();
    CWorldRenderSection* statics = m_world->FindRenderSection(MenuWorld::kStaticSectionId);
    ASSERT_NE(statics, nullptr);
    ASSERT_EQ(statics->GetObjects().GetSize(), 2u);

    m_world->Render(nullptr, 0.0f, 0.0f);
    EXPECT_EQ(model->GetPrepareCount(), 0u);
    // The first render left the count at 0, so renders 2, 3 and 4 bring it to 1, 2 and 3.
    for (uint32_t frame = 2; frame <= 4; ++frame) {
        m_world->Render(nullptr, 0.0f, 0.0f);
        EXPECT_EQ(model->GetPrepareCount(), frame - 1);
    }
    // The world lets go of the objects first, with a frame to carry the removal through, and only
    // then does the test give up its own references.
    ASSERT_EQ(1, m_world->RemoveResources(WorldResources::Of(*m_world)));
    Frame();
    ZUN::ObjectRef::Release(other);
    ZUN::ObjectRef::Release(model);
}

// Runs the set-up on sample data instead of files written by the test, so the expected colours,
// names and counts are those stored in that data.
TEST_F(MenuWorldFixture, TheShippedMenuSceneSetsUpTheShowroomWorld)
{
    // Data paths from the sample installation's sources, read as text.
    struct SampleRoot {
        // A member initialiser runs before the constructor's body, so this holds the options as
        // they were before the change.
        uint32_t saved = GetXmlManager()->GetOptions();
        SampleRoot()
        {
            ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
            GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        }
        ~SampleRoot()
        {
            // The destructor also runs when a fatal check leaves the test early, so later tests do
            // not inherit the sample root or the text parsing option.
            GetXmlManager()->SetOptions(saved);
            ZUN::SetInstallRoot(nullptr);
        }
    } root;
    Base3dWorld::SceneDescription description;
    description.engine = m_engine.get();
    description.sceneFilePath = "Data\\Menu\\Menu.scn";
    m_world->SetupFromSceneFile(description);
    ASSERT_NE(m_world->GetConfiguration(), nullptr) << m_world->GetConfigurationMessage().c_str();
    const SceneFile* scene = m_world->GetSceneFile();
    // These paths come back as given, relative and with backslashes, without a directory put in
    // front.
    EXPECT_STREQ(scene->GetValue("AfxFlowFile"), "Data\\AfxFlowMenu.afl");
    EXPECT_STREQ(scene->GetValue("ScnFile0"), "Data\\Menu\\Menu.bin");

    // Its light and its world settings.
    const SceneEnvSettings* env = m_world->GetSceneEnvSettings();
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->m_sSky.BackgroundColorViewport.r, 18);
    EXPECT_EQ(env->m_sSky.BackgroundColorViewport.b, 26);
    ASSERT_NE(env->GetWorldSettingContainer(), nullptr);
    ASSERT_EQ(env->GetWorldSettingContainer()->GetCount(), 1u);
    // The container hands out its settings by a base type; the cast gives null if the one stored
    // is of another kind.
    const auto* light = dynamic_cast<const WorldLighSettings*>(env->GetWorldSettingContainer()->GetAt(0));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->m_ambient.b, 82);
    // The count is checked first because the next line reads element 0.
    ASSERT_EQ(light->GetTargetCategories().Count(), 1u);
    EXPECT_EQ(light->GetTargetCategories()[0], "Static");

    // One scene drawing the static geometry and the mixer.
    Frame();
    Frame();
    CWorldScene* showroom = m_world->FindScene(ZUN::Hash64("Default"));
    ASSERT_NE(showroom, nullptr);
    EXPECT_NE(showroom->GetAfxMixer(), nullptr);
    EXPECT_NE(m_world->FindRenderSection(MenuWorld::kStaticSectionId), nullptr);
}

// The reloader does nothing visible when told of a changed file. What it must do is take itself
// off the notifier on destruction, or the notifier could be left with a dangling pointer.
TEST(TextureReloader, IsInertAndTakesItselfOffTheNotifierWhenItGoes)
{
    FileChangeNotifier* notifier = FileChangeNotifier::GetInstance();
    ASSERT_NE(notifier, nullptr);
    // The notifier is shared and may have seen removals before, so the test compares with this
    // count rather than with zero.
    const size_t before = notifier->GetRemovalCount();
    {
        TextureReloader reloader;
        reloader.OnFileChanged(FileChangeNotifier::NotificationParams{"Textures\\a.dds"});
        EXPECT_EQ(notifier->GetRemovalCount(), before);
    }
    // Leaving the block destroyed the reloader, which makes exactly one removal; the notification
    // itself caused none.
    EXPECT_EQ(notifier->GetRemovalCount(), before + 1);
}
