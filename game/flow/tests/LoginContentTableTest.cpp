// The login check's content-table step as the program sets it up: the application hands the
// online manager its view helper and overprint hold and installs the content-table fetch, and the login check,
// logging in to the local online service on a free loopback port, reads the table the
// service publishes before it fires its label.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "fsm/FSMTransitionHandler.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/program/App.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/tests/ScriptedPlayerStats.h"
#include "game/flow/states/CheckOnlineLoginState.h"
#include "game3d/graphic_component/netsync/SynchronizationHelper.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/StageRecords.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/iolib/RawInflater.h"
#include "libs/network/service/GS_System.h"
#include "libs/onlinelib/LoginModule.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ContentTableTestSupport.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"
#include "fsm/tests/RecordingFlow.h"

namespace login_content_table_test {

// The local service with one account, the first profile signed in to it, and the process's
// online manager over a scripted match maker; everything is put back at the end.
class LoopbackLogin {
public:
    // On failure it returns false with the reason in error, and the destructor then puts back
    // whatever had been set up by that point.
    bool Start(const std::string& dataFolder, std::string& error)
    {
        ClearDataIntegrityMark();
        // A profile manager is made only when the process has none. The manager is then looked up
        // again through GetProfileManager, so a new one must have become the process's own by
        // then; otherwise the cast gives null and Start fails.
        if (!GetProfileManager()) {
            m_ownProfiles = std::make_unique<CXR_PCProfileMng>();
            m_ownProfiles->Initialize(3712, 13677);
        }
        auto* profiles = dynamic_cast<CXR_PCProfileMng*>(GetProfileManager());
        m_pFirst = profiles ? profiles->GetFirstProfile() : nullptr;
        if (!m_pFirst) {
            error = "no first profile";
            return false;
        }
        // The three fields are saved as soon as m_pFirst is known to be set. The destructor relies
        // on this: a non-null m_pFirst means that entries 0 to 2 exist.
        m_savedAccount = {m_pFirst->GetAccountName(), m_pFirst->GetSecondAccountField(),
                          m_pFirst->GetThirdAccountField()};
        m_pFirst->SetAccount("reader", "reader@example.org", "tablepw");

        const std::string db = QelTest::TempFolder() + "login-content-table.db";
        // A database left by an earlier run would already hold the account, so each start begins
        // without the file. Removing a file that does not exist is no error.
        std::filesystem::remove(db);
        {
            // The inner block ends the store's life before the service is given the same database
            // file.
            OnlineService::AccountStore store;
            int32_t profileId = 0;
            if (!store.Open(db, error) || !store.AddAccount("reader", "reader@example.org", "tablepw", profileId, error))
                return false;
        }
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        settings.dataFolder = dataFolder;
        if (!m_service.Start(settings, error)) return false;
        // The port is asked for only after the service has started, and the address is built from
        // it.
        const std::string address = "127.0.0.1:" + std::to_string(m_service.Port());
        ::setenv("QEL_ONLINE_SERVICE", address.c_str(), 1);
        // The address variable is set just around this call and removed straight after, so nothing
        // created later in the process picks it up.
        GameSpy::CGS_System* system = GameSpy::CreateOnlineServiceSystem("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
        ::unsetenv("QEL_ONLINE_SERVICE");
        if (!system) {
            error = "no online service system";
            return false;
        }
        manager = ONLINE::CreateOnlineManager(std::make_unique<SessionTest::ScriptedMatchMaker>());
        if (!manager) error = "no online manager";
        return manager != nullptr;
    }
    // The teardown runs against the order of Start: the manager goes first, then the online
    // system, and the service they talk to stops last. Deleting a null instance does nothing. The
    // account is restored here in the body, while m_ownProfiles, which may own the profile, is
    // still alive.
    ~LoopbackLogin()
    {
        if (manager) ONLINE::DestroyOnlineManager();
        delete GameSpy::CGS_System::GetInstance();
        m_service.Stop();
        OnlineKit::SetHostResolver(nullptr);
        ClearDataIntegrityMark();
        if (m_pFirst)
            m_pFirst->SetAccount(m_savedAccount[0].c_str(), m_savedAccount[1].c_str(), m_savedAccount[2].c_str());
    }

    // Not owned through this pointer: the destructor ends the manager with DestroyOnlineManager.
    // It stays null until Start has got as far as creating it.
    ONLINE::CXR_OnlineManager* manager = nullptr;

private:
    std::unique_ptr<CXR_PCProfileMng> m_ownProfiles;
    CXR_PCProfile* m_pFirst = nullptr;
    std::vector<std::string> m_savedAccount;
    OnlineService::OnlineService m_service;
};

// Runs the login check until it fires a label (at most ten seconds); the labels fired, and
// whether the state held a content-table task on the way.
std::vector<std::string> RunLoginCheck(ONLINE::CXR_OnlineManager& manager, ScriptedMessageDispatcher& dialogs,
                                       bool* sawContentTask = nullptr)
{
    // The order of the locals matters: the state is declared last and so destroyed first, before
    // the flow, the owner and the statistics module it was given.
    FlowTest::ScriptedPlayerStats stats;
    GameModeMacroController owner;
    owner.RegisterModule(&stats);
    RecordingFlow machine;
    CheckOnlineLoginState state(&machine, "Login", &owner);
    state.SetManager(&manager);
    state.SetDispatcher(&dialogs);
    state.Enter();
    // The limit uses the steady clock, which changes to the system time cannot move. When it runs
    // out the loop simply ends, so the caller sees a timeout as an empty list of labels.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (machine.labels.empty() && std::chrono::steady_clock::now() < deadline) {
        // Each pass tells the manager that 0.02 s went by but sleeps about 5 ms, so the manager's
        // time runs up to four times as fast as the real clock that sets the limit.
        manager.Update(0.02f);
        state.Update();
        // The state is polled after every update because it holds the task only for a while. The
        // flag is only ever raised, so the caller must start it at false.
        if (sawContentTask && state.HasContentTask()) *sawContentTask = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    state.Exit();
    return machine.labels;
}

class LoginContentTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mark is static and makes later login checks skip the fetch. Left set by another
        // test, it would keep the table from being read here.
        CheckOnlineLoginState::ForgetContentTableFetched();
        DB::GetOnlineConfig().m_ContentInfo.Clear();
    }
    void TearDown() override
    {
        // The task maker is static as well, and SetupOnlineService installs it, so it is taken out
        // before the next test.
        CheckOnlineLoginState::SetContentTaskMaker(nullptr);
        CheckOnlineLoginState::ForgetContentTableFetched();
        DB::GetOnlineConfig().m_ContentInfo.Clear();
    }
};

TEST_F(LoginContentTable, TheProgramsFetchReadsTheTableTheServicePublishesBeforeTheLoginLabel)
{
    const std::string folder = QelTest::TempFolder() + "content-table-service";
    std::filesystem::create_directories(folder);
    {
        const std::vector<uint8_t> file =
            ContentTableTest::TableFile("<OnlineDlc><RallyList dlc=\"DLC_ONE\"><Rally Key=\"RALLY_NORTH\"/></RallyList>"
                        "<TrackList dlc=\"DLC_ONE\"><Track key=\"TRACK_NORTH_1\"/></TrackList></OnlineDlc>");
        // The stream closes at the end of this block, so the whole table is on disk before the
        // service starts on the folder.
        std::ofstream out(folder + "/" + OnlineService::OnlineService::kContentTableFile, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    LoopbackLogin online;
    std::string error;
    ASSERT_TRUE(online.Start(folder, error)) << error;
    ScriptedMessageDispatcher dialogs;
    {
        // The application lives in an inner block so that it ends before the manager does; the
        // checks after the block can then see what it took back.
        CXR_App app;
        const INetStartHandshake::Factory before = NetRaceMng::GetStartHandshakeFactory();
        // Cleared first, so that finding the factory afterwards proves SetupOnlineService
        // installed it and not some earlier code. The previous one is put back below.
        NetRaceMng::SetStartHandshakeFactory(nullptr);
        app.SetupOnlineService();
        EXPECT_EQ(NetRaceMng::GetStartHandshakeFactory(), &SynchronizationHelper::MakeForRace)
            << "every online race runs the start handshake (the machines start together)";
        NetRaceMng::SetStartHandshakeFactory(before);
        ASSERT_NE(online.manager->GetViewHelper(), nullptr) << "the program hands the manager its view helper";
        EXPECT_NE(online.manager->GetOverprintHolder(), nullptr) << "and its hold on the online overprint";

        EXPECT_EQ(RunLoginCheck(*online.manager, dialogs), (std::vector<std::string>{"LOGGED_IN"}));
        EXPECT_TRUE(CheckOnlineLoginState::IsContentTableFetched());
        const DB::OnlineContentInfo& info = DB::GetOnlineConfig().m_ContentInfo;
        // This and the size check are assertions because the line after them reads the first
        // rally, which must exist.
        ASSERT_TRUE(info.IsAvailable()) << "the table reached the online configuration";
        ASSERT_EQ(info.GetRallies().size(), 1u);
        EXPECT_TRUE(info.GetRallies()[0]->GetId().IsEqual(ZUN::CObjectId("RALLY_NORTH")));

        // A second login check in the same run fetches nothing: a table cleared meanwhile
        // stays cleared.
        DB::GetOnlineConfig().m_ContentInfo.Clear();
        // The mark from the first run is still set, so this login reaches its label without asking
        // for the table again.
        EXPECT_EQ(RunLoginCheck(*online.manager, dialogs), (std::vector<std::string>{"LOGGED_IN"}));
        EXPECT_FALSE(DB::GetOnlineConfig().m_ContentInfo.IsAvailable());
    }
    EXPECT_EQ(online.manager->GetViewHelper(), nullptr) << "the helper went with the application";
    EXPECT_EQ(online.manager->GetOverprintHolder(), nullptr) << "the overprint's hold too";
    EXPECT_EQ(dialogs.GetOpenCount(), 0u);
}

TEST_F(LoginContentTable, AServiceWithoutATableLetsTheLoginEndWithoutOne)
{
    LoopbackLogin online;
    std::string error;
    ASSERT_TRUE(online.Start("", error)) << error;
    ScriptedMessageDispatcher dialogs;
    // Declared after the login helper, the application is destroyed before it, while the manager
    // it has set up still exists.
    CXR_App app;
    app.SetupOnlineService();
    bool fetched = false;
    EXPECT_EQ(RunLoginCheck(*online.manager, dialogs, &fetched), (std::vector<std::string>{"LOGGED_IN"}));
    EXPECT_TRUE(fetched) << "the login check asked the service for the table";
    // The mark is set although no table arrived: it records that the fetch has been done, and only
    // IsAvailable tells whether there is content.
    EXPECT_TRUE(CheckOnlineLoginState::IsContentTableFetched());
    EXPECT_FALSE(DB::GetOnlineConfig().m_ContentInfo.IsAvailable());
}

} // namespace login_content_table_test
