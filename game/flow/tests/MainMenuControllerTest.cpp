// The main-menu macro controller: the progression it owns and saves, the modules it offers,
// its answers to the first-boot, options and invitation events, and the menu device the
// start page hands it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/dialogs/DialogManager.h"

#include "game/flow/modules/DUNSettings.h"
#include "game/flow/director/InitPhaseMacroController.h"
#include "game/flow/director/MainMenuMacroController.h"
#include "game/flow/machine/DataQueryModule.h"
#include "game/flow/modules/CamSettingsModule.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/flow/modules/IMenuResourcesPreload.h"
#include "game/flow/modules/IOnlinePlayerChoices.h"
#include "game/flow/modules/IPlayerCustomDataModule.h"
#include "game/flow/modules/GameStatsModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/flow/tests/SampleFlowLabels.h"
#include "game/gamedata/stats/GameStatsRecords.h"
#include "game3d/resources/QEL_GraphicResourceManager.h"
#include "game3d/resources/ResourceNames.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/progression/UnlockableMng.h"
#include "libs/renderlib/world/MenuWorld.h"
#include "libs/savesystem/ContentHelper.h"
#include "libs/savesystem/SaveSystemLayer.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "game/gamedata/config/Options.h"
#include "game/gamedata/config/WheelAxisSettings.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/savesystem/PCProfileMng.h"
#include "libs/savesystem/ProfileMng.h"

namespace {

struct MainMenuLabelLog : IFSMLabelHandler {
    std::vector<std::string> labels;
    void FireLabel(const FSMLabel& label) override { labels.emplace_back(label.view()); }
};

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override { menu.SetLabelSink(&log); }
    // The event's result and the labels it fired.
    bool Send(const char* event, std::string* o_label = nullptr)
    {
        log.labels.clear();
        FSMLabel out;
        const bool result = menu.OnEvent(FSMLabel(event), out);
        if (o_label) *o_label = std::string(out.view());
        return result;
    }

    CInitPhaseMacroController startUp;
    CMainMenuMacroController menu;
    MainMenuLabelLog log;
};

// The menu tears the current profile down when it goes: a profile manager of the test's own,
// made after the menu, is handed back before it goes.
struct ProfilesGiven {
    CMainMenuMacroController& menu;
    ~ProfilesGiven() { menu.SetProfileManager(nullptr); }
};

using MainMenuLabels = std::vector<std::string>;

TEST_F(MainMenu, TheFirstBootRunsOnceThenTheStartPageLeadsToTheMainMenu)
{
    ASSERT_NE(menu.GetProgression(), nullptr);
    EXPECT_FALSE(menu.GetProgression()->IsFirstTimeDone());
    EXPECT_FALSE(Send("AFTER_START_PAGE"));
    EXPECT_EQ(log.labels, MainMenuLabels{"GoToFirstBootInit"});
    EXPECT_FALSE(Send("FIRST_TIME_ENTERED"));
    EXPECT_EQ(log.labels, MainMenuLabels{"GoAfterStyleSelection"});
    EXPECT_TRUE(menu.GetProgression()->IsFirstTimeDone());
    EXPECT_FALSE(Send("AFTER_START_PAGE"));
    EXPECT_EQ(log.labels, MainMenuLabels{"GoToMainMenu"});
}

TEST_F(MainMenu, LeavingTheOptionsSavesOnlyWhatIsPending)
{
    EXPECT_FALSE(Send("OPTIONS_EXIT"));
    EXPECT_EQ(log.labels, MainMenuLabels{"GoToMainMenu"}) << "a fresh progression has nothing to save";
    // A changed option, then a changed race option.
    auto* options = menu.GetModule<IOptionsModule>();
    auto* raceOptions = menu.GetModule<IRaceOptionsModule>();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(raceOptions, nullptr);
    options->SetStageTime(!options->GetStageTime());
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, MainMenuLabels{"SAVE_GoToSaveOptions"});
    menu.GetProgression()->GetOptions()->ClearChanged();
    raceOptions->SetOpponentsLevel(menu.GetProgression()->GetRaceOptions()->m_iOpponentsLevel + 1);
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, MainMenuLabels{"SAVE_GoToSaveOptions"});
    menu.GetProgression()->GetRaceOptions()->ClearChanged();
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, MainMenuLabels{"GoToMainMenu"});
    // Only the game settings pending: saved, until the progression's save clears them.
    CDUNSettings settings;
    menu.SetGameSettings(&settings);
    settings.SetSavePending(true);
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, MainMenuLabels{"SAVE_GoToSaveOptions"});
    Send("GAMEPROGRESSION_SAVE");
    EXPECT_FALSE(settings.IsSavePending());
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, MainMenuLabels{"GoToMainMenu"});
    settings.SetSavePending(true);
    Send("FIRST_GAMEPROGRESSION_SAVE");
    EXPECT_FALSE(settings.IsSavePending());
}

// The progression a start loads carries the look-to-apex switch: past the start page the race
// cameras' settings take it, whichever way it was saved and whatever they held before.
TEST_F(MainMenu, TheLoadedLookToApexSwitchReachesTheCameraSettings)
{
    auto* cameras = menu.GetModule<ICamSettingsModule>();
    ASSERT_NE(cameras, nullptr);
    for (const bool lookToApex : {false, true, false}) {
        // Written into the record as the load does, not through the module's setter.
        menu.GetProgression()->GetRaceOptions()->m_bLookToApex = lookToApex;
        cameras->SetLookToApex(!lookToApex);
        Send("AFTER_START_PAGE");
        EXPECT_EQ(cameras->GetSettings().freeLook, !lookToApex) << "saved look to apex " << lookToApex;
    }
}

// Every event the sample's main menu flow leaves with comes back as a jump the flow names,
// on a first start and after it, with options to save and without: a jump it did not name
// would leave the player on the page he left.
TEST_F(MainMenu, TheSampleMainMenuFlowNamesEveryJumpItsExitsComeBackWith)
{
    std::unique_ptr<CFSMFactory> factory = sampleflows::Load();
    FlowTest::FlowPtr flow(factory->CreateFSM("MainMenu", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    ASSERT_FALSE(flow->GetExitTransitions().empty());
    MainMenuLabels fired;
    for (const bool firstTimeDone : {false, true}) {
        for (const bool optionsChanged : {false, true}) {
            menu.GetProgression()->SetFirstTimeDone(firstTimeDone);
            menu.GetProgression()->GetOptions()->ClearChanged();
            if (optionsChanged) menu.GetModule<IOptionsModule>()->SetStageTime(!menu.GetProgression()->GetOptions()->GetStageTime());
            for (const FSMLabel& exit : flow->GetExitTransitions()) {
                // The modes' exits leave the main menu for the director, which runs the mode.
                if (exit.view().rfind("EXIT_TO_", 0) == 0) continue;
                Send(exit.c_str());
                fired.insert(fired.end(), log.labels.begin(), log.labels.end());
            }
        }
    }
    for (const char* expected : {"GoToFirstBootInit", "GoAfterStyleSelection", "SAVE_GoToSaveOptions", "GoToMainMenu",
                                 "GoAfterFirstGameProgression"})
        EXPECT_NE(std::find(fired.begin(), fired.end(), expected), fired.end()) << expected;
    EXPECT_EQ(sampleflows::Unnamed("MainMenu", fired), MainMenuLabels{});
}

TEST_F(MainMenu, SavingTheProgressionGoesOnAsTheEventItself)
{
    struct Case {
        const char* event;
        const char* label;
    };
    for (const Case& c : {Case{"GAMEPROGRESSION_SAVE", "GoToMainMenu"},
                          Case{"FIRST_GAMEPROGRESSION_SAVE", "GoAfterFirstGameProgression"}}) {
        std::string out;
        EXPECT_TRUE(Send(c.event, &out)) << c.event;
        EXPECT_EQ(out, c.event);
        EXPECT_EQ(log.labels, MainMenuLabels{c.label}) << c.event;
    }
    std::string out;
    EXPECT_TRUE(Send("SOMETHING_ELSE", &out));
    EXPECT_EQ(out, "SOMETHING_ELSE");
    EXPECT_TRUE(log.labels.empty());
}

TEST_F(MainMenu, TheProgressionIsWhatTheSaveFileBindsAndTheModulesShow)
{
    SaveSystemModule* save = startUp.GetSaveSystem();
    ASSERT_NE(save, nullptr);
    SaveSystem::MetadataTargetBinder* body =
        save->FindBinding(ZUN::CObjectId("GameProgression"), ZUN::CObjectId("Body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetObject(), menu.GetProgression());
    EXPECT_NE(menu.GetModule<IDataQueryModule>(), nullptr);
    // The options module works on the progression's record.
    auto* options = menu.GetModule<IOptionsModule>();
    ASSERT_NE(options, nullptr);
    options->SetStageTime(!menu.GetProgression()->GetOptions()->GetStageTime());
    EXPECT_EQ(options->GetStageTime(), menu.GetProgression()->GetOptions()->GetStageTime());
    // The game statistics are the progression's, switched by the module.
    auto* stats = menu.GetModule<IGameStatsModule>();
    ASSERT_NE(stats, nullptr);
    stats->SetStatsRecording(true);
    EXPECT_EQ(menu.GetProgression()->GetGameStats()->m_eStatsMode, GameStats::StatsMode::Online);
    EXPECT_EQ(static_cast<GameStatsModule*>(stats)->GetObserver(), menu.GetProgression()->GetRaceObserver());
    {
        CMainMenuMacroController second;
        EXPECT_EQ(body->GetObject(), second.GetProgression());
    }
    EXPECT_FALSE(body->HasObject()) << "the binding goes with its controller";
}

TEST_F(MainMenu, AnInvitationWithoutASignedInProfileIsProcessedAndNothingElse)
{
    // A manager without a signed-in profile.
    CXR_ProfileMng none;
    none.Initialize(1, 2);
    CXR_PCProfileMng profiles;
    ProfilesGiven given{menu};
    menu.SetProfileManager(&none);
    EXPECT_TRUE(menu.IsNoProfileSignedIn());
    menu.SetInviteUserQuery([] { return 3; });
    Send("AFTER_START_PAGE");
    log.labels.clear();
    menu.OnInviteRequest();
    EXPECT_EQ(log.labels, MainMenuLabels{"ProcessInvite"});
    // Signed in: the invitation goes online, or asks first when it is another user's.
    profiles.Initialize(1, 2);
    menu.SetProfileManager(&profiles);
    ASSERT_EQ(profiles.GetCurrentProfileIndex(), 0);
    log.labels.clear();
    menu.OnInviteRequest();
    EXPECT_EQ(log.labels, MainMenuLabels{"InviteRequestLabel"});
    menu.SetInviteUserQuery([] { return 0; });
    log.labels.clear();
    menu.OnInviteRequest();
    EXPECT_EQ(log.labels, MainMenuLabels{"GotoOnlineLabel"});
    log.labels.clear();
    menu.FireInviteRequestLabel();
    EXPECT_EQ(log.labels, MainMenuLabels{"GotoOnlineLabel"});
    menu.SetInviteUserQuery([] { return 1; });
    log.labels.clear();
    menu.FireInviteRequestLabel();
    EXPECT_EQ(log.labels, MainMenuLabels{"InviteRequestLabel"});
}

// An invitation that reaches the main menu while its progression still loads waits: the
// load's end takes it, in place of the page the start would lead to, with the answer it
// would have had on the main menu; the progression's own page never comes after it.
TEST_F(MainMenu, AnInvitationBeforeTheProgressionHasLoadedWaitsForTheLoad)
{
    CXR_ProfileMng none;
    none.Initialize(1, 2);
    CXR_PCProfileMng profiles;
    profiles.Initialize(1, 2);
    struct Case {
        CXR_ProfileMng* manager;
        int32_t invitedUser;
        bool firstTimeDone;
        const char* label;
    };
    for (const Case& c : {Case{&none, 0, false, "ProcessInvite"}, Case{&profiles, 1, true, "InviteRequestLabel"},
                          Case{&profiles, 0, false, "GotoOnlineLabel"}, Case{&profiles, 0, true, "GotoOnlineLabel"}}) {
        CMainMenuMacroController fresh;
        ProfilesGiven freshGiven{fresh};
        MainMenuLabelLog labels;
        fresh.SetLabelSink(&labels);
        fresh.SetProfileManager(c.manager);
        fresh.SetInviteUserQuery([user = c.invitedUser] { return user; });
        fresh.GetProgression()->SetFirstTimeDone(c.firstTimeDone);
        EXPECT_FALSE(fresh.IsProgressionLoaded());
        fresh.OnInviteRequest();
        EXPECT_TRUE(labels.labels.empty()) << c.label << ": nothing leaves before the load has ended";
        EXPECT_TRUE(fresh.IsInviteWaiting());
        FSMLabel out;
        EXPECT_FALSE(fresh.OnEvent(FSMLabel("AFTER_START_PAGE"), out));
        EXPECT_EQ(labels.labels, MainMenuLabels{c.label});
        EXPECT_FALSE(fresh.IsInviteWaiting());
        // Taken once: the next start page leads to the page again.
        labels.labels.clear();
        fresh.OnEvent(FSMLabel("AFTER_START_PAGE"), out);
        EXPECT_EQ(labels.labels, MainMenuLabels{c.firstTimeDone ? "GoToMainMenu" : "GoToFirstBootInit"}) << c.label;
    }
}

TEST_F(MainMenu, NoChosenDeviceBindsNothing)
{
    CXR_ProfileMng profiles;
    ProfilesGiven given{menu};
    profiles.Initialize(1, 2);
    menu.SetProfileManager(&profiles);
    profiles.SetActiveController(2);
    ASSERT_EQ(profiles.GetPendingController(), CXR_ProfileMng::kNoController);
    EXPECT_FALSE(menu.CommitMenuDevice());
    EXPECT_EQ(profiles.GetActiveController(), 2);
    profiles.SetPendingController(2);
    EXPECT_FALSE(menu.CommitMenuDevice()) << "the device in use already";
    // Another chosen device becomes the one in use (the menu action map's device when an
    // input manager has one) and the choice is cleared.
    profiles.SetPendingController(1);
    EXPECT_TRUE(menu.CommitMenuDevice());
    EXPECT_NE(profiles.GetActiveController(), CXR_ProfileMng::kNoController);
    EXPECT_EQ(profiles.GetPendingController(), CXR_ProfileMng::kNoController);
}

TEST_F(MainMenu, TheGameAudioHearsOfTheMainMenu)
{
    GameAudioModule& audio = startUp.GetGameAudio();
    EXPECT_EQ(audio.GetMainMenuCount(), 1);
    menu.Activate();
    EXPECT_TRUE(audio.IsMainMenuActive());
    menu.Deactivate();
    EXPECT_FALSE(audio.IsMainMenuActive());
    {
        CMainMenuMacroController second;
        EXPECT_EQ(audio.GetMainMenuCount(), 2);
    }
    EXPECT_EQ(audio.GetMainMenuCount(), 1);
}

TEST_F(MainMenu, TheNextStatesPackageCarriesTheProgressionsSettingsRecords)
{
    ZUN::Metadata::DataPackageClass package("InformationsPackage");
    menu.RegisterConfigBlocks(&package);
    ASSERT_EQ(package.GetMemberCount(), 3u);
    const char* names[] = {"Options", "RaceOptions", "PlayerChoice"};
    for (size_t i = 0; i < 3; ++i) {
        const ZUN::Metadata::Property& member = package.EnsureClass()->GetOwnProperties()[i];
        EXPECT_STREQ(member.szName, names[i]);
        EXPECT_TRUE(member.bPointer);
    }
    menu.LoadConfigBlocks(&package);
    void* storage = package.GetStorage();
    ASSERT_NE(storage, nullptr);
    GameData::MainMenuConfig& progression = *menu.GetProgression();
    EXPECT_EQ(package.FindMember("Options")->GetElementAddress(storage, 0), progression.GetOptions());
    EXPECT_EQ(package.FindMember("RaceOptions")->GetElementAddress(storage, 0), progression.GetRaceOptions());
    EXPECT_EQ(package.FindMember("PlayerChoice")->GetElementAddress(storage, 0), progression.GetPlayerChoice());
}

TEST_F(MainMenu, TheUploadedGhostTimesAndOnlineDriversAreTheProgressionsRecords)
{
    auto* custom = menu.GetModule<IPlayerCustomDataModule>();
    ASSERT_NE(custom, nullptr);
    const ZUN::CObjectId track("TRACK_TEST_DOWN");
    EXPECT_FLOAT_EQ(custom->GetTrackTime(track), 3600.0f) << "a stage without an uploaded ghost";
    custom->SetTrackTime(track, 95.5f);
    EXPECT_FLOAT_EQ(custom->GetTrackTime(track), 95.5f);
    EXPECT_FLOAT_EQ(menu.GetProgression()->GetCustomData()->UploadedGhost.GetRecord(track.Get64()).Time, 95.5f);

    auto* online = menu.GetModule<IOnlinePlayerChoices>();
    ASSERT_NE(online, nullptr);
    const ZUN::CObjectId category("OL_CATEGORY_0"), driver("DRIVER_A");
    EXPECT_TRUE(online->GetDriver(category).IsEmpty());
    EXPECT_TRUE(online->SetDriver(category, driver));
    EXPECT_TRUE(online->GetDriver(category).IsEqual(driver));
    EXPECT_TRUE(menu.GetProgression()->GetOLCustomData()->OlSelectedDrivers.GetDriver(category).IsEqual(driver));
    // Sixteen categories fill the table: a seventeenth is refused, the others keep theirs.
    for (int i = 1; i < 16; ++i)
        EXPECT_TRUE(online->SetDriver(ZUN::CObjectId("OL_CATEGORY_" + std::to_string(i)), driver)) << i;
    EXPECT_FALSE(online->SetDriver(ZUN::CObjectId("OL_CATEGORY_16"), driver));
    EXPECT_TRUE(online->GetDriver(ZUN::CObjectId("OL_CATEGORY_16")).IsEmpty());
    EXPECT_TRUE(online->SetDriver(category, ZUN::CObjectId("DRIVER_B"))) << "a remembered category takes a new driver";
    EXPECT_TRUE(online->GetDriver(category).IsEqual(ZUN::CObjectId("DRIVER_B")));
}

TEST_F(MainMenu, TheOptionsKeepFourValuesByPositionAndASecondWheelRecord)
{
    auto* options = menu.GetModule<IOptionsModule>();
    ASSERT_NE(options, nullptr);
    GameData::Options& record = *menu.GetProgression()->GetOptions();
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(options->GetIndexedValue(i), 0xFFFF) << i;
    options->SetIndexedValue(7, 2);
    EXPECT_EQ(options->GetIndexedValue(2), 7);
    EXPECT_EQ(record.GetSelectedCamera(2), 7);
    // Positions outside the four write nothing and read -1.
    for (int32_t outside : {-1, 4, 1000}) {
        options->SetIndexedValue(9, outside);
        EXPECT_EQ(options->GetIndexedValue(outside), -1) << outside;
    }
    for (int32_t i : {0, 1, 3}) EXPECT_EQ(options->GetIndexedValue(i), 0xFFFF) << i;

    GameData::WheelAxisSettings* second = options->GetSecondWheelFilter();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &record.GetWheelAxisSettings());
    // The options' wheel values shape the first wheel only.
    record.SetSteeringDeadzone(80);
    EXPECT_FLOAT_EQ(record.GetWheelAxisSettings().m_fSteeringDeadzone, 0.8f);
    EXPECT_FLOAT_EQ(second->m_fSteeringDeadzone, 0.0f);
    EXPECT_FLOAT_EQ(second->m_fSteeringLinearity, 1.0f);
}

// The menu preload of a controller between the start-up and the main menu: what it lets go.
class MainMenuPreloadLog : public IMenuResourcesPreload {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"MainMenuPreloadLog", &IMenuResourcesPreload::kType};
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    bool Preload(const ZUN::CObjectId&, bool) override { return true; }
    bool PreloadList(const ZUN::CGrowableArray<ZUN::CObjectId>&, bool) override { return true; }
    bool Unload(const ZUN::CObjectId& context) override
    {
        for (const char* name : {"CONTEXT_COMMON_DLC", "CONTEXT_MENU_DLC"})
            if (context.EqualsName(name)) unloaded.emplace_back(name);
        return true;
    }
    bool IsPreloading() const override { return false; }
    std::vector<std::string> unloaded;
};

// Add-on packages that count how often they were all unloaded.
class CountingContent : public ContentHelper {
public:
    int32_t ScanFolders() override { return 0; }
    bool LoadAll(ILoadResult*) override { return false; }
    void UnloadAll() override
    {
        ++unloads;
        ContentHelper::UnloadAll();
    }
    int unloads = 0;
};

class Achievement : public dblib::Unlockable {
public:
    void OnUnlocked() override {}
};

// What a profile leaves behind in the process while the main menu lives.
class MainMenuTeardown : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string folder = QelTest::TempFolder() + "mainmenu-teardown/";
        std::filesystem::create_directories(folder);
        DB::Database* db = DB::CreateDatabase(folder.c_str());
        ASSERT_NE(db, nullptr);
        achievement = MemNew<Achievement>();
        db->m_Achievements.Add(achievement);
        previousContent = ContentHelper::GetInstance();
        ContentHelper::SetInstance(&content);
    }
    void TearDown() override
    {
        ContentHelper::SetInstance(previousContent);
        DB::DestroyDatabase();
        DB::GetOnlineConfig().m_RemotePictureState.Reset();
        DB::GetOnlineConfig().m_ExperienceGains.Clear();
    }

    ContentHelper* previousContent = nullptr;
    CountingContent content;
    Achievement* achievement = nullptr; // the database's
    CXR_PCProfileMng profiles;
    MainMenuPreloadLog preload;
    CInitPhaseMacroController startUp;
    CMacroController between;
};

TEST_F(MainMenuTeardown, LeavingTheMainMenuTearsDownWhatTheProfileLeftBehind)
{
    ASSERT_TRUE(between.RegisterModule(&preload));
    profiles.Initialize(1, 2);
    SaveSystem::SaveSystemLayer* layer = SaveSystem::SaveSystemLayer::GetInstance();
    ASSERT_NE(layer, nullptr);
    DialogManager* dialogs = DialogManager::GetInstance();
    ASSERT_NE(dialogs, nullptr);
    DB::OnlineConfig& online = DB::GetOnlineConfig();
    SaveSystemModule* save = startUp.GetSaveSystem();
    ASSERT_NE(save, nullptr);
    {
        CMainMenuMacroController menu;
        menu.SetProfileManager(&profiles);
        // The profile plays: a pad, an open question, a save waiting, an achievement, what
        // the online side learnt.
        profiles.SetActiveController(1);
        ASSERT_EQ(profiles.GetCurrentProfileIndex(), 0);
        dialogs->PostMessage(ZUN::CObjectId("MAINMENU_TEARDOWN_QUESTION"), nullptr, nullptr, nullptr, 0);
        ASSERT_GT(dialogs->GetQueuedCount(), 0u);
        layer->SetAutosaveEnabled(false, true);
        ASSERT_FALSE(layer->IsAutosaveEnabled());
        ASSERT_TRUE(save->Enqueue(ZUN::CObjectId("GameProgression"), ZUN::CObjectId("SaveFlow"), "Body", 0, nullptr,
                                  ZUN::CObjectId()));
        ASSERT_EQ(save->GetQueueLength(), 1u);
        ASSERT_TRUE(achievement->TryUnlock(true, nullptr));
        online.m_RemotePictureState.m_wszHomePage = u"http://photos.example";
        online.m_PhotoRecord.SetSearched();
        online.m_PhotoRecord.SetRecordLimit(12);
        online.m_ExperienceGains.Add(DB::ExperienceGain());
        ASSERT_EQ(online.m_ExperienceGains.GetCount(), 1u);
    }
    // No pad plays as the profile any more (on this platform profile 0 stays signed in).
    EXPECT_EQ(profiles.GetActiveController(), CXR_ProfileMng::kNoController);
    EXPECT_EQ(dialogs->GetQueuedCount(), 0u);
    EXPECT_TRUE(layer->IsAutosaveEnabled()) << "the save layer dropped its work";
    EXPECT_EQ(save->GetQueueLength(), 0u);
    EXPECT_FALSE(achievement->IsUnlocked());
    EXPECT_TRUE(online.m_RemotePictureState.m_wszHomePage.empty());
    EXPECT_FALSE(online.m_PhotoRecord.IsSearched());
    EXPECT_EQ(online.m_PhotoRecord.GetRecordLimit(), -1);
    EXPECT_EQ(online.m_ExperienceGains.GetCount(), 0u);
    EXPECT_EQ(content.unloads, 1);
    EXPECT_EQ(preload.unloaded, (std::vector<std::string>{"CONTEXT_COMMON_DLC", "CONTEXT_MENU_DLC"}));
}

// A graphic resource manager holding a built menu world.
class MenuWorldReset : public MainMenu {
protected:
    void SetUp() override
    {
        MainMenu::SetUp();
        options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(options | CXR_AbsXmlMng::kOptionParseXml);
        const std::string root = QelTest::TempFolder() + "menuworld-" + std::to_string(++s_count) + "/";
        std::filesystem::create_directories(root);
        const std::string previousRoot = ZUN::GetInstallRoot();
        ZUN::SetInstallRoot(root.c_str());
        std::ofstream(root + "Types.xml") << "<Resources><Resource Type=\"MenuWorld\"/></Resources>";
        graphics.GetResourcesManager().Initialize(nullptr, 16);
        graphics.Initialize("Types.xml", nullptr);
        ZUN::SetInstallRoot(previousRoot.empty() ? nullptr : previousRoot.c_str());
        GetXmlManager()->SetOptions(options);
        ASSERT_TRUE(graphics.IsInitialized()) << graphics.GetInitializeError();
        menu.SetGraphicResources(&graphics);
    }
    void TearDown() override { menu.SetGraphicResources(nullptr); }
    // The menu world filed under "MenuWorld", as its build files it.
    RenderLib::Base3dWorld* BuildMenuWorld()
    {
        using namespace ResourceManagement;
        auto* world = dynamic_cast<RenderLib::Base3dWorld*>(RenderLib::CreateMenuWorld());
        if (!world) return nullptr;
        WorldResource resource({Names::kMenuWorld, -1}, &graphics.GetResourcesManager());
        graphics.BeginWorld(resource, Names::kMenuWorld, Names::kMenuWorld, nullptr);
        resource.SetObject(world);
        if (!graphics.RegisterWorld(resource)) {
            resource.ReleaseContents();
            return nullptr;
        }
        return world;
    }

    // A reset request marks every material setting of the world to be applied again.
    static bool ResetRequested(RenderLib::Base3dWorld& world) { return world.GetMaterialSettings().IsDirty(); }

    uint32_t options = 0;
    ResourceManagement::QEL_GraphicResourceManager graphics;

private:
    static inline int s_count = 0;
};

TEST_F(MenuWorldReset, AProfileChangeResetsTheMenuWorld)
{
    EXPECT_FALSE(menu.ResetMenuWorld()) << "no menu world built yet";
    RenderLib::Base3dWorld* world = BuildMenuWorld();
    ASSERT_NE(world, nullptr);
    ASSERT_FALSE(ResetRequested(*world));
    menu.FireProfileChangeLabel();
    EXPECT_EQ(log.labels, MainMenuLabels{"ProfileChangeLabel"});
    EXPECT_TRUE(ResetRequested(*world));
}

TEST_F(MenuWorldReset, AnInvitationResetsTheMenuWorld)
{
    RenderLib::Base3dWorld* world = BuildMenuWorld();
    ASSERT_NE(world, nullptr);
    // An invitation for the signed-in user goes online, and the scene starts again.
    CXR_PCProfileMng profiles;
    ProfilesGiven given{menu};
    profiles.Initialize(1, 2);
    menu.SetProfileManager(&profiles);
    menu.SetInviteUserQuery([] { return 0; });
    menu.FireInviteRequestLabel();
    EXPECT_EQ(log.labels, MainMenuLabels{"GotoOnlineLabel"});
    EXPECT_TRUE(ResetRequested(*world));
}

TEST(MenuWorldResetAlone, WithoutTheThreeDResourcesNothingIsReset)
{
    // No start-up controller: no 3D resources module to reach.
    CMainMenuMacroController menu;
    EXPECT_FALSE(menu.ResetMenuWorld());
}

} // namespace
