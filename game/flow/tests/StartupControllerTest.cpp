// The start-up controller at the bottom of the stack: its seven modules reached from every
// later controller, and the save packages it declares (bindings, header templates, listings).
#include <gtest/gtest.h>

#include <string>

#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/race/RaceMacroController.h"
#include "libs/savesystem/SaveHeaderTemplates.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/savesystem/TemplateBinderFactory.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

TEST(StartupController, ItsModulesAreFoundFromEveryLaterControllerUnlessHidden)
{
    CInitPhaseMacroController startUp;
    CMainMenuMacroController menu;
    GameModeMacroController mode;
    const ZUN::TypeDescriptor* interfaces[] = {&ISaveSystemModule::kType,     &IProfileChangeModule::kType,
                                               &IInviteModule::kType,         &IMenuResourcesPreload::kType,
                                               &IMusicGame::kType,            &IGameAudioModule::kType,
                                               &IResources3dModule::kType};
    for (const ZUN::TypeDescriptor* type : interfaces) {
        IModule* module = mode.GetModule(*type);
        ASSERT_NE(module, nullptr) << type->GetId().Get64();
        EXPECT_EQ(module->GetHandler(), &startUp);
        EXPECT_EQ(menu.GetModule(*type), module);
    }
    // A later controller's own module hides the start-up one.
    MusicGame own;
    ASSERT_TRUE(mode.RegisterModule(&own));
    EXPECT_EQ(mode.GetModule<IMusicGame>(), &own);
    EXPECT_EQ(menu.GetModule<IMusicGame>(), &startUp.GetMusic());
    for (int kind = 0; kind < DefaultMenuResourcesPreload::kKinds; ++kind)
        EXPECT_TRUE(startUp.GetMenuPreload().IsEnabled(kind));
}

TEST(StartupController, TheSavePackagesAreDeclared)
{
    CInitPhaseMacroController startUp;
    SaveSystemModule* save = startUp.GetSaveSystem();
    ASSERT_NE(save, nullptr);
    const ZUN::CObjectId body("Body"), header("Header");
    struct Package {
        const char* name;
        bool header;
        const char* templateName; // null: no header template
    };
    const Package packages[] = {
        {"Rally", true, "SRallySaveHeaderObjTemplate"},
        {"PartyRally", true, "PartyRallySaveHeaderObjTemplate"},
        {"Championship", true, "SingleChampSaveHeaderObjTemplate"},
        {"PartyChampionship", true, "PartyChampSaveHeaderObjTemplate"},
        {"Career", true, "CareerSaveHeaderObjTemplate"},
        {"GameProgression", true, nullptr},
        {"Phantom", false, nullptr},
    };
    for (const Package& p : packages) {
        SCOPED_TRACE(p.name);
        const ZUN::CObjectId id(p.name);
        EXPECT_NE(save->FindBinding(id, body), nullptr);
        EXPECT_EQ(save->FindBinding(id, header) != nullptr, p.header);
        SaveSystem::TemplateBinderPtr made = SaveSystem::TemplateBinderFactory::GetInstance()->Create(id);
        if (!p.templateName) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        auto* tpl = dynamic_cast<SaveGame::SingleHeaderSaveTemplate*>(made.get());
        ASSERT_NE(tpl, nullptr);
        EXPECT_TRUE(tpl->GetTypeDescriptor()->GetId().IsEqual(ZUN::CObjectId(p.templateName)));
    }
    // The career's shared block of the profile's values is a memory file.
    EXPECT_NE(save->FindMemoryBinding(ZUN::CObjectId("Career"), ZUN::CObjectId("Profile")), nullptr);
    EXPECT_EQ(save->FindBinding(ZUN::CObjectId("Career"), ZUN::CObjectId("Profile")), nullptr);
    // Six header-and-body packages (the progression among them), the ghosts' body and the
    // career's profile block: every file the shipped configuration declares.
    EXPECT_EQ(save->GetBindingCount(), 14u);
    ASSERT_EQ(save->GetSlotListings().size(), 5u);
    EXPECT_TRUE(save->GetSlotListings()[4].package.IsEqual(ZUN::CObjectId("Career")));
    EXPECT_TRUE(save->GetSlotListings()[4].view.IsEqual(ZUN::CObjectId("ItemSelectionUIView")));
    EXPECT_EQ(save->GetSlotListings()[4].converter, "CareerSaveHeaderObjConverter");
    // The slot list knows the five packages and its one page.
    ASSERT_NE(save->GetItemSelection(), nullptr);
    EXPECT_EQ(save->GetItemSelection()->GetPackageCount(), 5u);
    EXPECT_EQ(save->GetItemSelection()->GetPageCount(), 1u);
    EXPECT_FALSE(save->GetItemSelection()->RegisterPage("Menu\\other.mwf", ZUN::CObjectId("ItemSelectionUIView")))
        << "the module registered the page";
    // Binding a file again gives the same binder.
    EXPECT_EQ(save->BindFile(ZUN::CObjectId("Career"), body), save->FindBinding(ZUN::CObjectId("Career"), body));
    EXPECT_EQ(save->GetBindingCount(), 14u);
}

// With the save layer set up from the installation, the declared files are bound there, so
// the layer's flows write and read them; the controller's end takes them out again.
TEST(StartupController, TheDeclaredFilesAreBoundInTheSaveLayer)
{
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    SaveSystem::SaveSystemLayer* layer = SaveSystem::SaveSystemLayer::GetInstance();
    layer->Initialize();
    const bool loaded = layer->LoadConfiguration("Data/Saves/SaveSystemLayer.xml");
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded);
    ASSERT_TRUE(layer->PreparePackages());
    const ZUN::CObjectId body("Body"), header("Header");
    {
        CInitPhaseMacroController startUp;
        SaveSystemModule* save = startUp.GetSaveSystem();
        ASSERT_NE(save, nullptr);
        for (const char* name : {"Rally", "PartyRally", "Championship", "PartyChampionship", "Career", "GameProgression",
                                 "Phantom"}) {
            SCOPED_TRACE(name);
            const ZUN::CObjectId id(name);
            EXPECT_TRUE(save->IsBoundInLayer(id, body));
            EXPECT_EQ(layer->GetBinder(id, body), save->FindBinding(id, body));
        }
        EXPECT_TRUE(save->IsBoundInLayer(ZUN::CObjectId("Career"), header));
        EXPECT_FALSE(save->IsBoundInLayer(ZUN::CObjectId("NoSuchPackage"), body));
        EXPECT_NE(save->BindFile(ZUN::CObjectId("NoSuchPackage"), body), nullptr) << "kept by the module instead";
        EXPECT_EQ(layer->GetItemSelectionUI(), save->GetItemSelection()) << "the flows ask through the module's list";
    }
    EXPECT_EQ(layer->GetItemSelectionUI(), nullptr);
    EXPECT_EQ(layer->GetBinder(ZUN::CObjectId("Career"), body), nullptr);
    EXPECT_EQ(layer->GetBinder(ZUN::CObjectId("Phantom"), body), nullptr);
}

// A page id is registered once: the second loader is refused and the first stays.
TEST(StartupController, ASavePageIdTakesOneLoader)
{
    SaveSystemModule save;
    const ZUN::CObjectId page("ItemSelectionUIView");
    EXPECT_EQ(save.FindPageLoader(page), nullptr);
    ASSERT_TRUE(save.RegisterPageLoader("Menu\\multi_selection_dialog.mwf", page));
    SaveGame::SaveItemSelectionUI::BasePageLoaderWrapper* first = save.FindPageLoader(page);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(save.RegisterPageLoader("Menu\\other.mwf", page));
    EXPECT_EQ(save.FindPageLoader(page), first);
    EXPECT_EQ(first->GetMovieName(), "Menu\\multi_selection_dialog.mwf");
    EXPECT_TRUE(save.RegisterPageLoader("Menu\\other.mwf", ZUN::CObjectId("OtherPage")));
    EXPECT_EQ(save.FindPageLoader(ZUN::CObjectId("OtherPage"))->GetMovieName(), "Menu\\other.mwf");
    EXPECT_EQ(save.FindPageLoader(page), first);
}

} // namespace
