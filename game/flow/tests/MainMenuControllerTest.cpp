// The main-menu macro controller: the progression it owns and saves, the modules it offers,
// its answers to the first-boot, options and invitation events, and the menu device the
// start page hands it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/DUNSettings.h"
#include "game/flow/InitPhaseMacroController.h"
#include "game/flow/MainMenuMacroController.h"
#include "game/flow/machine/DataQueryModule.h"
#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/flow/modules/StartupModules.h"
#include "game/gamedata/config/MainMenuConfig.h"
#include "libs/genericlib/DataPackageClass.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/savesystem/PCProfileMng.h"
#include "libs/savesystem/ProfileMng.h"

namespace {

struct LabelLog : IFSMLabelHandler {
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
    LabelLog log;
};

using Labels = std::vector<std::string>;

TEST_F(MainMenu, TheFirstBootRunsOnceThenTheStartPageLeadsToTheMainMenu)
{
    ASSERT_NE(menu.GetProgression(), nullptr);
    EXPECT_FALSE(menu.GetProgression()->IsFirstTimeDone());
    EXPECT_FALSE(Send("AFTER_START_PAGE"));
    EXPECT_EQ(log.labels, Labels{"GoToFirstBootInit"});
    EXPECT_FALSE(Send("FIRST_TIME_ENTERED"));
    EXPECT_EQ(log.labels, Labels{"GoAfterStyleSelection"});
    EXPECT_TRUE(menu.GetProgression()->IsFirstTimeDone());
    EXPECT_FALSE(Send("AFTER_START_PAGE"));
    EXPECT_EQ(log.labels, Labels{"GoToMainMenu"});
}

TEST_F(MainMenu, LeavingTheOptionsSavesOnlyWhatIsPending)
{
    EXPECT_FALSE(Send("OPTIONS_EXIT"));
    EXPECT_EQ(log.labels, Labels{"GoToMainMenu"}) << "a fresh progression has nothing to save";
    // A changed option, then a changed race option.
    auto* options = menu.GetModule<IOptionsModule>();
    auto* raceOptions = menu.GetModule<IRaceOptionsModule>();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(raceOptions, nullptr);
    options->SetStageTime(!options->GetStageTime());
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, Labels{"SAVE_GoToSaveOptions"});
    menu.GetProgression()->GetOptions()->ClearChanged();
    raceOptions->SetOpponentsLevel(menu.GetProgression()->GetRaceOptions()->m_iOpponentsLevel + 1);
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, Labels{"SAVE_GoToSaveOptions"});
    menu.GetProgression()->GetRaceOptions()->ClearChanged();
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, Labels{"GoToMainMenu"});
    // Only the game settings pending: saved, until the progression's save clears them.
    CDUNSettings settings;
    menu.SetGameSettings(&settings);
    settings.SetSavePending(true);
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, Labels{"SAVE_GoToSaveOptions"});
    Send("GAMEPROGRESSION_SAVE");
    EXPECT_FALSE(settings.IsSavePending());
    Send("OPTIONS_EXIT");
    EXPECT_EQ(log.labels, Labels{"GoToMainMenu"});
    settings.SetSavePending(true);
    Send("FIRST_GAMEPROGRESSION_SAVE");
    EXPECT_FALSE(settings.IsSavePending());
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
        EXPECT_EQ(log.labels, Labels{c.label}) << c.event;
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
    menu.SetProfileManager(&none);
    EXPECT_TRUE(menu.IsNoProfileSignedIn());
    menu.SetInviteUserQuery([] { return 3; });
    menu.OnInviteRequest();
    EXPECT_EQ(log.labels, Labels{"ProcessInvite"});
    // Signed in: the invitation goes online, or asks first when it is another user's.
    CXR_PCProfileMng profiles;
    profiles.Initialize(1, 2);
    menu.SetProfileManager(&profiles);
    ASSERT_EQ(profiles.GetCurrentProfileIndex(), 0);
    log.labels.clear();
    menu.OnInviteRequest();
    EXPECT_EQ(log.labels, Labels{"InviteRequestLabel"});
    menu.SetInviteUserQuery([] { return 0; });
    log.labels.clear();
    menu.OnInviteRequest();
    EXPECT_EQ(log.labels, Labels{"GotoOnlineLabel"});
    log.labels.clear();
    menu.FireInviteRequestLabel();
    EXPECT_EQ(log.labels, Labels{"GotoOnlineLabel"});
    menu.SetInviteUserQuery([] { return 1; });
    log.labels.clear();
    menu.FireInviteRequestLabel();
    EXPECT_EQ(log.labels, Labels{"InviteRequestLabel"});
}

TEST_F(MainMenu, NoChosenDeviceBindsNothing)
{
    CXR_ProfileMng profiles;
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

} // namespace
