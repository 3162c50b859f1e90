// The program's own online service: the application makes the process's connection to the
// service before the online manager and its statistics reader and ends it after them, takes
// where the service is from the player's configuration, logs in through its own frames to the
// local service on a free loopback port, and steps the process's cheat manager with its input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "fsm/FSMTransitionHandler.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/program/App.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/program/TMX09App.h"
#include "game/flow/states/CheckOnlineLoginState.h"
#include "game/flow/tests/ProgramTestSupport.h"
#include "game/flow/tests/ScriptedPlayerStats.h"
#include "libs/db/CheatManager.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/ServiceStatistics.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "libs/onlinelib/RankReadStatsHelper.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/InputManager.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"
#include "platform/render/Engine.h"
#include "fsm/tests/RecordingFlow.h"

namespace app_online_service_test {

// The field as the launcher stores it: every byte complemented.
void Store(InvertedText& field, const std::string& text)
{
    std::memset(field.bytes, 0xFF, sizeof field.bytes);
    field.encoded = 1;
    for (size_t i = 0; i < text.size() && i < InvertedText::kMaxLength; ++i) field.bytes[i] = uint8_t(~uint8_t(text[i]));
}

// QEL_ONLINE_SERVICE as a test sets it, put back as it was.
class ServiceAddress {
public:
    explicit ServiceAddress(const char* value)
    {
        if (const char* before = std::getenv("QEL_ONLINE_SERVICE")) m_saved = before, m_had = true;
        if (value)
            ::setenv("QEL_ONLINE_SERVICE", value, 1);
        else
            ::unsetenv("QEL_ONLINE_SERVICE");
    }
    ~ServiceAddress()
    {
        if (m_had)
            ::setenv("QEL_ONLINE_SERVICE", m_saved.c_str(), 1);
        else
            ::unsetenv("QEL_ONLINE_SERVICE");
    }

private:
    std::string m_saved;
    bool m_had = false;
};

// The program's frames start the game data's load on the worker, which reports to the
// application: the worker finishes and stops before the application ends.
struct WorkerStop {
    ~WorkerStop() { WorkingThread::GetInstance().Stop(); }
};

class AppOnlineService : public StartedProgram {
protected:
    void SetUp() override
    {
        StartedProgram::SetUp();
        ClearDataIntegrityMark();
        CheckOnlineLoginState::ForgetContentTableFetched();
        ASSERT_EQ(GameSpy::CGS_System::GetInstance(), nullptr);
        ASSERT_EQ(ONLINE::CXR_OnlineManager::GetInstance(), nullptr);
        // The process's profiles outlive the test: profile 0 gets its account back.
        if (CXR_PCProfile* first = FirstProfile())
            m_savedAccount = {first->GetAccountName(), first->GetSecondAccountField(), first->GetThirdAccountField()};
    }
    void TearDown() override
    {
        if (CXR_PCProfile* first = FirstProfile())
            first->SetAccount(m_savedAccount[0].c_str(), m_savedAccount[1].c_str(), m_savedAccount[2].c_str());
        CheckOnlineLoginState::SetContentTaskMaker(nullptr);
        CheckOnlineLoginState::ForgetContentTableFetched();
        ClearDataIntegrityMark();
        OnlineKit::SetHostResolver(nullptr);
        StartedProgram::TearDown();
    }
    static CXR_PCProfile* FirstProfile()
    {
        auto* profiles = dynamic_cast<CXR_PCProfileMng*>(GetProfileManager());
        return profiles ? profiles->GetFirstProfile() : nullptr;
    }
    void StartApp(ZUN::CTMX09App& app)
    {
        app.SetEngine(m_engine);
        app.BindToEngine(nullptr, nullptr);
    }
    // The launcher's record with the account the online login signs in.
    static void LauncherAccount(const std::string& nick, const std::string& email, const std::string& password)
    {
        FakeLauncher::haveRecord = true;
        Store(FakeLauncher::record.accountNick, nick);
        Store(FakeLauncher::record.accountEmail, email);
        Store(FakeLauncher::record.accountPassword, password);
    }
    // The program's frames (at most `seconds` of wall time) until `done`.
    static bool Frames(CXR_App& app, const std::function<bool()>& done, double seconds = 10.0,
                       const std::function<void()>& each = nullptr)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            app.UpdateManagers(0.02f, 0.02f);
            if (each) each();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The program's login check run by the program's frames until it fires a label; the labels.
    static std::vector<std::string> RunLoginCheck(CXR_App& app, ScriptedMessageDispatcher& dialogs)
    {
        FlowTest::ScriptedPlayerStats stats;
        GameModeMacroController owner;
        owner.RegisterModule(&stats);
        RecordingFlow machine;
        CheckOnlineLoginState state(&machine, "Login", &owner);
        state.SetManager(ONLINE::CXR_OnlineManager::GetInstance());
        state.SetDispatcher(&dialogs);
        state.Enter();
        Frames(app, [&] { return !machine.labels.empty(); }, 15.0, [&] {
            dialogs.ProcessQueue();
            state.Update();
        });
        state.Exit();
        return machine.labels;
    }
    std::vector<std::string> m_savedAccount{"", "", ""};

    struct ReadOutcome : IObject {
        void OnNotify(IObject*, int32_t event, uintptr_t) override
        {
            if (event == ONLINE::OnlineStatsHelper::kEventRead) read = true;
            if (event == ONLINE::OnlineStatsHelper::kEventFailed) failed = true;
        }
        bool read = false;
        bool failed = false;
    };
    // A leaderboard page as the online pages queue it, read by the program's frames.
    static ReadOutcome ReadRanking(CXR_App& app, SharedHandle<ONLINE::RankReadStatsHelper>& read, double seconds)
    {
        ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
        read = SharedHandle<ONLINE::RankReadStatsHelper>::Make();
        read->GetQuery().SetKind(ONLINE::StatsReadQuery::kPage);
        read->GetQuery().SetRowCount(10);
        ReadOutcome outcome;
        manager->GetStatsHelper().AddObserver(&outcome);
        SharedHandle<ONLINE::StatsReadingHelper> queued(read);
        manager->QueueStatsRequest(queued);
        Frames(app, [&] { return outcome.read || outcome.failed; }, seconds);
        manager->GetStatsHelper().RemoveObserver(&outcome);
        return outcome;
    }
};

TEST_F(AppOnlineService, TheServiceComesBeforeTheManagerAndItsStatisticsReaderAndGoesAfterThem)
{
    ServiceAddress unset(nullptr);
    {
        ZUN::CTMX09App app;
        StartApp(app);
        const WorkerStop stopFirst;
        GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
        ASSERT_NE(service, nullptr) << "the application made the online service";
        const GameSpy::SGS_ServiceData& identity = service->GetServiceData();
        EXPECT_STREQ(identity.gameName, "Qel2011pc");
        EXPECT_STREQ(identity.secretKey, "") << "no key is built into the program";
        EXPECT_EQ(identity.gameId, 3712);
        EXPECT_EQ(identity.productId, 13677);
        EXPECT_EQ(identity.versionWord, 0x63000500u);
        EXPECT_EQ(identity.distributionId, 0);
        EXPECT_EQ(service->GetServiceAddressText(), "127.0.0.1:29100") << "the default when nothing is configured";
        const StartReport::Step* step = StartReport::Get().Find("online service");
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->state, StartReport::State::kDone);
        EXPECT_EQ(step->note, "Qel2011pc at 127.0.0.1:29100");

        // The manager came after it: its statistics reader is stepped with the service, and
        // the program's frames step the manager (and with it the service).
        ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(service->GetHelperCount(), 3u)
            << "the statistics reader, the voice chat and the race arbitration are listed with the service";
        EXPECT_EQ(service->GetState(), GameSpy::ServiceState_Idle);
        // Not logged in: a read fails at once, through the program's frames.
        SharedHandle<ONLINE::RankReadStatsHelper> read;
        const ReadOutcome outcome = ReadRanking(app, read, 5.0);
        EXPECT_TRUE(outcome.failed);
        EXPECT_FALSE(outcome.read);
    }
    EXPECT_EQ(ONLINE::CXR_OnlineManager::GetInstance(), nullptr);
    EXPECT_EQ(GameSpy::CGS_System::GetInstance(), nullptr) << "the service went with the application that made it";

    // A service made before the application is the process's: the application uses it and
    // leaves it.
    GameSpy::CGS_System* before = GameSpy::CreateOnlineServiceSystem("Qel2011pc", "", 3712, 13677, 0x63000500, 0);
    ASSERT_NE(before, nullptr);
    {
        ZUN::CTMX09App app;
        StartApp(app);
        const WorkerStop stopFirst;
        EXPECT_EQ(GameSpy::CGS_System::GetInstance(), before);
        EXPECT_EQ(before->GetHelperCount(), 3u) << "the manager's parts are listed with the service there was";
    }
    EXPECT_EQ(GameSpy::CGS_System::GetInstance(), before);
    EXPECT_EQ(before->GetHelperCount(), 0u) << "the manager went and took its parts along";
    delete before;
}

// Where the service is comes from the player's configuration. Without a service to reach the
// program runs on: its login fails with the service's error pair and the service is idle
// again; an address the program cannot use is reported as such.
TEST_F(AppOnlineService, WithoutAReachableServiceTheLoginFailsCleanlyAndAnUnusableAddressIsReported)
{
    // A loopback port where nothing listens: a service's, stopped.
    uint16_t closedPort = 0;
    {
        const std::string db = QelTest::TempFolder() + "app-online-closed.db";
        std::filesystem::remove(db);
        OnlineService::OnlineService gone;
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        std::string error;
        ASSERT_TRUE(gone.Start(settings, error)) << error;
        closedPort = gone.Port();
        gone.Stop();
    }
    struct Case {
        std::string address;
        StartReport::State reported;
        const char* note;
    };
    const Case cases[] = {
        {"127.0.0.1:" + std::to_string(closedPort), StartReport::State::kDone, "Qel2011pc at 127.0.0.1:"},
        {"127.0.0.1:notaport", StartReport::State::kFailed, "the configured address is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        StartReport::Get().Clear();
        LauncherAccount("driver", "driver@example.org", "fastpw");
        ServiceAddress configured(c.address.c_str());
        ZUN::CTMX09App app;
        StartApp(app);
        const WorkerStop stopFirst;
        GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->GetAddressError().empty(), c.reported == StartReport::State::kDone);
        const StartReport::Step* step = StartReport::Get().Find("online service");
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->state, c.reported);
        EXPECT_NE(step->note.find(c.note), std::string::npos) << step->note;
        EXPECT_EQ(step->note.find("fastpw"), std::string::npos) << "no account text in the report";
        const StartReport::Step* account = StartReport::Get().Find("online account");
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->note.find("fastpw"), std::string::npos);

        // The service's error pairs as its observers read them.
        struct Errors : IObject {
            void OnNotify(IObject* source, int32_t event, uintptr_t) override
            {
                if (event != GameSpy::ServiceEvent_ServiceError) return;
                GameSpy::SGS_Error error;
                static_cast<GameSpy::CGS_System*>(source)->GetLastError(error);
                pairs.push_back(error);
            }
            std::vector<GameSpy::SGS_Error> pairs;
        } errors;
        service->AddObserver(&errors);
        ScriptedMessageDispatcher dialogs;
        dialogs.SetAnswer("OK");
        EXPECT_EQ(RunLoginCheck(app, dialogs), (std::vector<std::string>{"LOGIN_ERROR"}));
        service->RemoveObserver(&errors);
        ASSERT_EQ(errors.pairs.size(), 1u);
        EXPECT_EQ(errors.pairs[0].category, 1) << "a login error";
        EXPECT_FALSE(service->IsLoggedIn());
        EXPECT_TRUE(Frames(app, [&] { return service->GetState() == GameSpy::ServiceState_Idle; }, 5.0))
            << "the service is back to idle, ready for another login";
        ASSERT_FALSE(dialogs.GetRequests().empty());
        EXPECT_EQ(dialogs.GetOpenCount(), 0u) << "the error dialog was answered and closed";
    }
}

// The program logs in to the local service through its own frames: the launcher's account on
// profile 0, the login check, the service's answer; then the leaderboard read reaches the
// service and comes back.
TEST_F(AppOnlineService, TheProgramLogsInToTheLocalServiceOnLoopbackAndReadsItsLeaderboard)
{
    // The service keeps the statistics the sample describes.
    NET::AtlasRuleset ruleset;
    {
        const std::string savedRoot = ZUN::GetInstallRoot();
        const int savedSource = GetGlobalFileSource();
        const uint32_t savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        SetGlobalFileSource(kFileSourceDisk);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        const bool loaded = ruleset.Load("Data/AtlasRuleset.xml");
        ZUN::SetInstallRoot(savedRoot.c_str());
        SetGlobalFileSource(savedSource);
        GetXmlManager()->SetOptions(savedOptions);
        ASSERT_TRUE(loaded) << ruleset.GetLastError();
    }
    const std::string db = QelTest::TempFolder() + "app-online-service.db";
    std::filesystem::remove(db);
    int32_t profileId = 0;
    {
        OnlineService::AccountStore store;
        std::string error;
        ASSERT_TRUE(store.Open(db, error)) << error;
        ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "fastpw", profileId, error)) << error;
    }
    OnlineService::OnlineService local;
    OnlineService::OnlineService::Settings settings;
    settings.databasePath = db;
    settings.statistics = NET::DescribeServiceStatistics(ruleset);
    std::string error;
    ASSERT_TRUE(local.Start(settings, error)) << error;
    const std::string address = "127.0.0.1:" + std::to_string(local.Port());
    ServiceAddress configured(address.c_str());
    LauncherAccount("driver", "driver@example.org", "fastpw");
    {
        ZUN::CTMX09App app;
        StartApp(app);
        const WorkerStop stopFirst;
        GameSpy::CGS_System* service = GameSpy::CGS_System::GetInstance();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->GetServiceAddressText(), address);
        const StartReport::Step* step = StartReport::Get().Find("online service");
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->note, "Qel2011pc at " + address);

        ScriptedMessageDispatcher dialogs;
        dialogs.SetAnswer("OK");
        EXPECT_EQ(RunLoginCheck(app, dialogs), (std::vector<std::string>{"LOGGED_IN"}));
        EXPECT_TRUE(service->IsLoggedIn());
        EXPECT_TRUE(service->IsFullLogin());
        EXPECT_EQ(service->GetProfileId(), uint64_t(uint32_t(profileId))) << "the service's account";
        EXPECT_EQ(ONLINE::CXR_OnlineManager::GetInstance()->GetLoginLevel(), 3);
        EXPECT_GE(local.ConnectionCount(), 1);

        // Nothing written yet: the page comes back from the service, empty.
        SharedHandle<ONLINE::RankReadStatsHelper> read;
        const ReadOutcome outcome = ReadRanking(app, read, 10.0);
        EXPECT_TRUE(outcome.read) << (outcome.failed ? "the read failed" : "the read did not end");
        EXPECT_FALSE(outcome.failed);
    }
    EXPECT_EQ(GameSpy::CGS_System::GetInstance(), nullptr);
    // The service saw the program's connection go with it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (local.ConnectionCount() != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(local.ConnectionCount(), 0);
    local.Stop();
}

// The program's cheat manager follows the engine's input: the online cheats act only between
// "CHEAT_ENABLE" and "CHEAT_DISABLE", read from the installation's archives.
TEST_F(AppOnlineService, TheOnlineCheatsFollowTheProgramsInputOnlyWhileTheCheatsAreOn)
{
    ZUN::CInputManager* input = m_engine->GetInputManager();
    ASSERT_NE(input, nullptr);
    input->SetKeyboardConnected(true);
    CheatManager& cheats = CheatManager::GetInstance();
    {
        ZUN::CTMX09App app;
        StartApp(app);
        const WorkerStop stopFirst;
        ONLINE::CXR_OnlineManager* manager = ONLINE::CXR_OnlineManager::GetInstance();
        ASSERT_NE(manager, nullptr);
        const auto frame = [&] {
            input->Update();
            app.UpdateManagers(0.02f, 0.02f);
        };
        const auto press = [&](const char* key) {
            input->SetKey(key, true);
            frame();
            input->SetKey(key, false);
            frame();
        };
        frame();
        EXPECT_TRUE(cheats.GetLoadError().empty()) << cheats.GetLoadError();
        EXPECT_FALSE(cheats.AreCheatsOn());
        // Off: the online cheats' keys do nothing.
        press("7");
        input->SetKey("6", true);
        frame();
        EXPECT_FALSE(manager->IsWinLotsOfRaces());
        EXPECT_EQ(manager->GetGainOneLevel(), 0);
        input->SetKey("6", false);
        frame();

        press("8"); // CHEAT_ENABLE
        EXPECT_TRUE(cheats.AreCheatsOn());
        input->SetKey("6", true);
        frame();
        EXPECT_TRUE(manager->IsWinLotsOfRaces());
        input->SetKey("6", false);
        frame();
        EXPECT_FALSE(manager->IsWinLotsOfRaces());
        press("7");
        EXPECT_EQ(manager->GetGainOneLevel(), 2) << "a level on press and on release";

        press("9"); // CHEAT_DISABLE
        EXPECT_FALSE(cheats.AreCheatsOn());
        press("7");
        EXPECT_EQ(manager->GetGainOneLevel(), 2);
    }
    // The manager went with the application and took its cheats along.
    EXPECT_FALSE(cheats.Unregister(ONLINE::CXR_OnlineManager::kCheatWinLotsOfRaces));
    EXPECT_FALSE(cheats.Unregister(ONLINE::CXR_OnlineManager::kCheatGainOneLevel));
    EXPECT_FALSE(cheats.AreCheatsOn());
}

} // namespace app_online_service_test
