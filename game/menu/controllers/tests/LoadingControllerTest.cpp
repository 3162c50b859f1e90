// The loading page's settings come from the loading screen the player choices name (the
// quick loading screen without them), read from the sample installation's loading list;
// an online game always proceeds by itself; an unknown screen leaves everything off.
#include "game/menu/controllers/LoadingController.h"

#include <gtest/gtest.h>

#include <string>

#include "MenuTestChoices.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/db/Database.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace LoadingTest {

class OnlineModule : public IModule {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"LoadingTestOnline", &ZUN::kIOnlineModuleTypeDescriptor};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
};

class LoadingControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sample installation is the installation the files are read from.
        m_root = ZUN::GetInstallRoot();
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        const uint32_t options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        DB::Database* db = DB::CreateDatabase(QEL_SAMPLE_FILES "/Data/DB/");
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->LoadList(db->m_LoadingList, "DB_Loadings.xml"));
        GetXmlManager()->SetOptions(options);
    }
    void TearDown() override
    {
        DB::DestroyDatabase();
        ZUN::SetInstallRoot(m_root.c_str());
    }
    std::string m_root;
};

} // namespace LoadingTest

using LoadingTest::LoadingControllerTest;

TEST_F(LoadingControllerTest, TheChosenScreensSettingsArePublishedAndOnlineAlwaysProceeds)
{
    struct Case {
        const char* screen; // null: no player choices
        bool online;
        bool autoProceed, tips, sounds;
    };
    const Case cases[] = {
        {"Default", false, false, true, false},
        {"Default", true, true, true, false},
        // The quick loading screen, which loads a race: its record lets the menu music stop.
        {nullptr, false, false, false, false},
        {nullptr, true, true, false, false},
        {"NoSuchScreen", false, false, false, false},
        {"NoSuchScreen", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen ? c.screen : "(none)") + (c.online ? " online" : ""));
        CMacroController owner;
        MenuTestChoices choices;
        LoadingTest::OnlineModule online;
        if (c.screen) {
            choices.SetLoadingScreen(ZUN::CObjectId(c.screen));
            owner.RegisterModule(&choices);
        }
        if (c.online) owner.RegisterModule(&online);
        ZUN::CXR_MetadataRegistryContext context;
        LoadingController loading(nullptr, &context, nullptr, &owner);
        FrontEnd::RegistryPathReader read(&context);
        EXPECT_EQ(read.ResolveRegistryPathInt("Controller/LoadingData/AutoProceed"), c.autoProceed ? 1 : 0);
        EXPECT_EQ(read.ResolveRegistryPathInt("Controller/LoadingData/ShowTips"), c.tips ? 1 : 0);
        EXPECT_EQ(read.ResolveRegistryPathInt("Controller/LoadingData/SoundsEnabled"), c.sounds ? 1 : 0);
        EXPECT_EQ(read.ResolveRegistryPathInt("Controller/LoadingData/RandomBackground"), 0);
    }
}
