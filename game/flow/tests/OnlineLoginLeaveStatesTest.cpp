// The online flow's login check and match leave states over a manager whose scripted match
// maker holds the session, with a scripted login and a scripted dialog dispatcher; then a
// flow of both states logging in to the local online service and leaving a hosted match.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "fsm/tests/FlowTestSupport.h"
#include "fsm/tests/RecordingFlow.h"
#include "game/flow/director/GameFlowStateRows.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/modes/GameModeMacroController.h"
#include "game/flow/modes/OnlineMacroController.h"
#include "game/flow/states/CheckOnlineLoginState.h"
#include "game/flow/states/OnlineLeaveMatchState.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/flow/tests/ScriptedLogin.h"
#include "game/flow/tests/ScriptedPlayerStats.h"
#include "libs/onlinelib/LoginModule.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineSessionBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "cmake/TestTempFolder.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/iolib/FileLayer.h"
#include "platform/engine/FilePaths.h"
#include "libs/network/service/GS_System.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace online_login_leave_test {

using Labels = std::vector<std::string>;
using ONLINE::LoginEvent;
using FlowTest::ScriptedLogin;

// A content fetch that ends when the test says.
struct ContentTask : IContentTableTask {
    // Stepping never ends the task; the test does so by notifying it, which lets it check what the
    // state does while the fetch is running.
    void Step() override { ++steps; }
    int steps = 0;
};

// Each test makes its state from shared scripted parts: the login sends events, the statistics and
// the content task hold the flow back, and the machine records the label fired at the end.
class LoginStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whether the table was fetched is remembered statically for the whole run, so it is
        // cleared before and after each test.
        CheckOnlineLoginState::ForgetContentTableFetched();
        // The maker is static but captures this fixture, so TearDown has to take it away before
        // the fixture is gone.
        CheckOnlineLoginState::SetContentTaskMaker([this] {
            auto task = std::make_unique<ContentTask>();
            // The state becomes the task's owner, so this pointer is good only while the state
            // keeps the task.
            lastTask = task.get();
            ++tasksMade;
            return task;
        });
        manager.AddModule(&login);
        controller.RegisterModule(&stats);
    }
    void TearDown() override
    {
        CheckOnlineLoginState::SetContentTaskMaker(nullptr);
        CheckOnlineLoginState::ForgetContentTableFetched();
        // The login is declared after the manager and so destroyed before it; left registered, the
        // manager would hold a dangling pointer.
        manager.RemoveModule(&login);
    }
    std::unique_ptr<CheckOnlineLoginState> MakeState()
    {
        auto state = std::make_unique<CheckOnlineLoginState>(&machine, "Login", &controller);
        state->SetManager(&manager);
        state->SetDispatcher(&dialogs);
        return state;
    }
    // Updates until a label is fired, at most n times.
    void Updates(CheckOnlineLoginState& state, int n)
    {
        // Stopping at the first label keeps later updates from adding more, so the tests can
        // compare the whole label list. The count is an upper limit unless no label is expected.
        for (int i = 0; i < n && machine.labels.empty(); ++i) state.Update();
    }
    size_t OpenDialogs(const char* id) const
    {
        size_t n = 0;
        // Closed requests stay in the dispatcher's list, so the open flag has to be checked as
        // well as the name.
        for (const auto& r : dialogs.GetRequests()) n += r.open && r.dialog.EqualsName(id) ? 1 : 0;
        return n;
    }

    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScriptedMessageDispatcher dialogs;
    ScriptedLogin login;
    FlowTest::ScriptedPlayerStats stats;
    GameModeMacroController controller;
    RecordingFlow machine;
    ContentTask* lastTask = nullptr;
    int tasksMade = 0;
};

TEST_F(LoginStateTest, ALoginDoneBeforeTheFirstUpdateStillShowsThePleaseWaitDialogWhichExitCloses)
{
    const LoginEvent success{LoginEvent::kSucceeded, 0, 0};
    // The event is sent from within the login call, so the login has succeeded before Enter
    // returns.
    login.eventInCall = &success;
    login.answer = OnlineLogin_Done;
    auto state = MakeState();
    state->Enter();
    EXPECT_EQ(login.args, (std::vector<bool>{true, false, true}));
    // The dialog is shown although there is nothing left to wait for, and the level and the
    // statistics load are already in place before any update.
    EXPECT_EQ(OpenDialogs("ONLINE_PLEASE_WAIT"), 1u);
    EXPECT_EQ(manager.GetLoginLevel(), 3);
    EXPECT_EQ(stats.loads, 1);

    // No label can come yet, so all three updates run, and they get as far as asking for the
    // content task.
    Updates(*state, 3);
    ASSERT_EQ(tasksMade, 1);
    // The end of the fetch is only noted here; the label is fired by an update that follows.
    lastTask->Notify(IContentTableTask::kEventFinished, 0);
    Updates(*state, 3);
    EXPECT_EQ(machine.labels, (Labels{"LOGGED_IN"}));
    EXPECT_EQ(stats.completions, 1);
    EXPECT_EQ(OpenDialogs("ONLINE_PLEASE_WAIT"), 1u) << "still up until the state is left";
    state->Exit();
    EXPECT_EQ(OpenDialogs("ONLINE_PLEASE_WAIT"), 0u);
    // Exit also forgets the request's number, so the state no longer refers to the closed dialog.
    EXPECT_EQ(state->GetDialogRequest(), IMessageDispatcher::kNoRequest);
}

TEST_F(LoginStateTest, EachLoginLevelFiresItsLabelAndOnlySubKindTwoMakesTheModeReadyByItself)
{
    CheckOnlineLoginState::SetContentTaskMaker(nullptr); // the table step ends at once
    struct Case {
        int32_t subKind;
        int32_t level;
        const char* label;
        int completions;
    };
    // The level is 3 minus the sub kind: 2 gives 1, 1 gives 2 and 0 gives 3. With sub kind 2 the
    // mode is ready from the event itself, so the statistics get no completion call; the others
    // need exactly one.
    for (const Case c : {Case{2, 1, "LOGGED_IN_SILVER", 0}, Case{1, 2, "LOGGEDIN_NOCHAT", 1}, Case{0, 3, "LOGGED_IN", 1}}) {
        machine.labels.clear();
        stats.completions = 0;
        // The manager is shared by the cases, so the level is reset to show that it comes from
        // this case's event.
        manager.SetLoginLevel(0);
        auto state = MakeState();
        state->Enter();
        login.Send({LoginEvent::kSucceeded, c.subKind, 0});
        EXPECT_EQ(manager.GetLoginLevel(), c.level);
        EXPECT_EQ(state->IsModeReady(), c.subKind == 2) << "before any update";
        Updates(*state, 3);
        EXPECT_EQ(machine.labels, (Labels{c.label})) << c.subKind;
        EXPECT_EQ(stats.completions, c.completions) << c.subKind;
        state->Exit();
    }
}

TEST_F(LoginStateTest, TheModeWaitsForTheOnlineControllerUnlessTheLoginSaysSo)
{
    CheckOnlineLoginState::SetContentTaskMaker(nullptr);
    // Declared before the state, which keeps a pointer to it, so that it is destroyed after the
    // state.
    OnlineMacroController online(nullptr, &manager);
    online.RegisterModule(&stats);
    // One flag alone doesn't make the controller ready; the second one, set further down, does.
    online.SetFlagA(true);
    ASSERT_FALSE(online.IsLoginReady());
    CheckOnlineLoginState state(&machine, "Login", &online);
    state.SetManager(&manager);
    state.SetDispatcher(&dialogs);
    state.Enter();
    login.Send({LoginEvent::kSucceeded, 0, 0});
    // Four updates are more than the other tests need to reach a label, so an empty list means
    // that the state is held back.
    Updates(state, 4);
    EXPECT_TRUE(machine.labels.empty()) << "the online controller is not ready";
    online.SetFlagB(true);
    Updates(state, 2);
    EXPECT_EQ(machine.labels, (Labels{"LOGGED_IN"}));
    state.Exit();
}

TEST_F(LoginStateTest, AFailedLoginShowsTheModulesDialogAndFiresLoginErrorAfterOk)
{
    auto state = MakeState();
    state->Enter();
    ASSERT_EQ(OpenDialogs("ONLINE_PLEASE_WAIT"), 1u);
    // The third value is the reason for the failure, and it selects the dialog shown. The event
    // itself closes the please-wait dialog, without an update.
    login.Send({LoginEvent::kFailed, 0, OnlineLogin_ServiceDown});
    EXPECT_EQ(OpenDialogs("ONLINE_PLEASE_WAIT"), 0u) << "the wait is over";
    ASSERT_EQ(OpenDialogs("DIALOG_OL_SERVICE_DOWN"), 1u);
    // The error dialog was requested last. The reference points into the dispatcher's list, so it
    // is used only before anything more is requested.
    const auto& error = dialogs.GetRequests().back();
    ASSERT_EQ(error.expected.size(), 1u);
    EXPECT_TRUE(error.expected[0].EqualsName("OK"));
    Updates(*state, 3);
    EXPECT_TRUE(machine.labels.empty()) << "the player has not confirmed";

    // The answer is stored first and reaches the state when the queue is processed; the label then
    // follows in an update.
    dialogs.SetAnswer("OK");
    dialogs.ProcessQueue(); // the dialog's one frame on screen
    dialogs.ProcessQueue();
    Updates(*state, 2);
    EXPECT_EQ(machine.labels, (Labels{"LOGIN_ERROR"}));
    // A failed login never gets as far as the content table.
    EXPECT_EQ(tasksMade, 0);
    state->Exit();
}

TEST_F(LoginStateTest, ALoginRefusedAtOnceShowsNoPleaseWaitAndALevelOutOfRangeIsAnError)
{
    // The refusal is the login call's return value and no event is sent, so there is no wait to
    // show.
    login.answer = OnlineLogin_NoProfile;
    auto state = MakeState();
    state->Enter();
    EXPECT_EQ(OpenDialogs("ONLINE_PLEASE_WAIT"), 0u);
    state->Exit();

    CheckOnlineLoginState::SetContentTaskMaker(nullptr);
    // Levels 1 to 3 each have a label of their own. The level is set directly and the state is
    // updated without being entered, so only the level can lead to the error.
    manager.SetLoginLevel(7);
    auto other = MakeState();
    Updates(*other, 3);
    EXPECT_EQ(machine.labels, (Labels{"LOGIN_ERROR"}));
}

TEST_F(LoginStateTest, TwoStatesInOneRunFetchTheTableOnceAndAFailedFetchCountsAsFetched)
{
    auto first = MakeState();
    first->Enter();
    login.Send({LoginEvent::kSucceeded, 0, 0});
    // While the statistics aren't loaded, the state doesn't ask for the content task, however many
    // updates run.
    stats.loaded = false;
    Updates(*first, 3);
    EXPECT_EQ(tasksMade, 0) << "the statistics come first";
    stats.loaded = true;
    // This update only makes the task: after the two that follow, the step count is 2 and not 3.
    Updates(*first, 1);
    ASSERT_EQ(tasksMade, 1);
    EXPECT_TRUE(first->HasContentTask());
    Updates(*first, 2);
    EXPECT_EQ(lastTask->steps, 2) << "one step per update";
    EXPECT_TRUE(machine.labels.empty());
    // A failure is remembered like a success, at once and for the whole run, so a missing table
    // can't keep the player from going online.
    lastTask->Notify(IContentTableTask::kEventFailed, 0);
    EXPECT_TRUE(CheckOnlineLoginState::IsContentTableFetched());
    Updates(*first, 1);
    EXPECT_EQ(machine.labels, (Labels{"LOGGED_IN"}));
    first->Exit();

    machine.labels.clear();
    auto second = MakeState();
    // The new state knows about the earlier fetch before it is entered.
    EXPECT_TRUE(second->HasContentTable()) << "fetched earlier in the run";
    second->Enter();
    login.Send({LoginEvent::kSucceeded, 0, 0});
    // With the table fetched and the statistics loaded, a single update leads from the login event
    // to the label.
    Updates(*second, 1);
    EXPECT_EQ(machine.labels, (Labels{"LOGGED_IN"})) << "at once";
    EXPECT_EQ(tasksMade, 1) << "no second task";
    EXPECT_FALSE(second->HasContentTask());
    second->Exit();
}

// The states made here leave a session that the manager builds from the scripted match maker's
// reports. Each test ends the session itself, by closing or destroying it, to decide when the
// leaving is over.
class LeaveStateTest : public ::testing::Test {
protected:
    void SetUp() override { manager.SetViewHelper(&helper); }
    // The helper is destroyed before the manager, so the manager must let go of it first.
    void TearDown() override { manager.SetViewHelper(nullptr); }
    // Hosting (or joining) a lobby, as the match maker reports it.
    ONLINE::OnlineSessionBase* ReachLobby()
    {
        mm.host = true;
        mm.AddPlayer(0x10, true, true);
        mm.AddPlayer(0x21, false, false);
        // The match maker's own state and the report to the manager are changed together, creating
        // before lobby, the order in which a session comes up. The session exists once both steps
        // are done.
        mm.state = ONLINE::OnlineManagerBase::kMMCreating;
        manager.OnStateChanged(mm.state);
        mm.state = ONLINE::OnlineManagerBase::kMMLobby;
        manager.OnStateChanged(mm.state);
        return manager.GetSession();
    }
    std::unique_ptr<OnlineLeaveMatchState> MakeState(bool menuMode)
    {
        // No owner is given: the state needs only the machine, the manager and the menu mode for
        // these tests.
        auto state = std::make_unique<OnlineLeaveMatchState>(&machine, "Leave", nullptr);
        state->SetManager(&manager);
        state->SetOnlineMenuMode(menuMode);
        return state;
    }

    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper{&dialogs};
    RecordingFlow machine;
};

TEST(OnlineLeaveLabels, EachMatchModeNamesTheLobbyLeft)
{
    struct Case {
        int32_t mode;
        const char* label;
    };
    // Modes 3 and 4 share the quick match label, and 0 gets the same label as 1.
    for (const Case c : {Case{4, "LEAVE_LOBBY_CLIENT_QUICK"}, Case{3, "LEAVE_LOBBY_CLIENT_QUICK"}, Case{1, "LEAVE_LOBBY_CLIENT"},
                         Case{2, "LEAVE_LOBBY_HOST"}, Case{5, "LEAVE_LOBBY_CLIENT_FRIENDS"}, Case{0, "LEAVE_LOBBY_CLIENT"}})
        EXPECT_STREQ(OnlineLeaveMatchState::LabelForMatchMode(c.mode), c.label) << c.mode;
}

TEST_F(LeaveStateTest, WithoutASessionTheStateIsDoneAtTheFirstUpdateWithoutADialog)
{
    // The lobby route is the match mode the label is chosen by: 4 gives the quick match label in
    // menu mode, while without it the route isn't used and the label is PROCEED.
    for (const bool menuMode : {false, true}) {
        machine.labels.clear();
        manager.SetLobbyRoute(4);
        auto state = MakeState(menuMode);
        state->Enter();
        // The mark lasts from Enter to Exit, so it is still set while the label is fired.
        EXPECT_TRUE(manager.IsIgnoringAbandon()) << "marked as leaving";
        EXPECT_TRUE(dialogs.GetRequests().empty());
        state->Update();
        EXPECT_EQ(machine.labels, (Labels{menuMode ? "LEAVE_LOBBY_CLIENT_QUICK" : "PROCEED"}));
        state->Exit();
        EXPECT_FALSE(manager.IsIgnoringAbandon());
    }
}

TEST_F(LeaveStateTest, TheSessionLeavesBehindThePleaseWaitDialogAndTheLabelFollowsItsClose)
{
    ONLINE::OnlineSessionBase* session = ReachLobby();
    ASSERT_NE(session, nullptr);
    manager.SetLobbyRoute(2);
    auto state = MakeState(true);
    state->Enter();
    // Enter has asked the session to leave and now waits on its listener, so updates fire nothing
    // until the session reports its end.
    EXPECT_TRUE(state->GetSessionListener().IsLeaving());
    EXPECT_TRUE(helper.IsPleaseWaitOpen());
    EXPECT_EQ(session->GetObserverCount() > 0, true);
    state->Update();
    EXPECT_TRUE(machine.labels.empty()) << "still leaving";

    session->Close();
    // The listener learns of the end within Close itself. Closing the dialog and firing the label
    // are left to the next update.
    EXPECT_FALSE(state->GetSessionListener().IsLeaving());
    state->Update();
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    // Route 2 names the host's lobby.
    EXPECT_EQ(machine.labels, (Labels{"LEAVE_LOBBY_HOST"}));
    state->Exit();
}

TEST_F(LeaveStateTest, ASessionGoneWhileLeavingEndsTheWaitAndTheErrorLatchHoldsTheLabel)
{
    ReachLobby();
    manager.SetLobbyRoute(1);
    auto state = MakeState(true);
    state->Enter();
    // The first failure is latched in the manager and stays until Reset, which the test calls
    // later.
    manager.ReportError(ONLINE::kOnlineErrorMatchMaking, 0);
    ASSERT_TRUE(manager.HasFirstFailure());
    // The session vanishes without being closed, and that must end the wait too, or the dialog
    // would stay open.
    manager.DestroySession();
    state->Update();
    EXPECT_TRUE(machine.labels.empty()) << "the error handling moves the flow on";
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    // With the latch cleared, the label held back comes at the next update. Routes 0 and 1 share
    // it, so the check holds whether or not Reset keeps the route.
    manager.Reset();
    state->Update();
    EXPECT_EQ(machine.labels, (Labels{"LEAVE_LOBBY_CLIENT"}));
    state->Exit();
}

TEST_F(LeaveStateTest, WithoutOnlineMenuModeTheStateProceedsWhateverTheMatchMode)
{
    ReachLobby();
    // In menu mode this route would give LEAVE_LOBBY_HOST, so PROCEED shows that the route was
    // passed over.
    manager.SetLobbyRoute(2);
    auto state = MakeState(false);
    state->Enter();
    manager.DestroySession();
    state->Update();
    EXPECT_EQ(machine.labels, (Labels{"PROCEED"}));
    state->Exit();
}

// The process's online manager over a scripted match maker hosting a lobby, the real login
// module against the local online service on a free loopback port, and the flow reading
// both states by name.
TEST(OnlineFlowOnLoopback, TheFlowLogsInToTheLocalServiceAndLeavesTheHostedLobby)
{
    ClearDataIntegrityMark();
    // The process's profiles (an earlier program start in this process may have made them),
    // the first one signed in to the local service's account for the test's length.
    std::unique_ptr<CXR_PCProfileMng> ownProfiles;
    // Profiles are made only if the process has none yet; those made here are owned by the test
    // and go with it.
    if (!GetProfileManager()) {
        ownProfiles = std::make_unique<CXR_PCProfileMng>();
        ownProfiles->Initialize(3712, 13677);
    }
    auto* profiles = dynamic_cast<CXR_PCProfileMng*>(GetProfileManager());
    ASSERT_NE(profiles, nullptr);
    CXR_PCProfile* first = profiles->GetFirstProfile();
    ASSERT_NE(first, nullptr);
    // The profile may be shared with the rest of the process, so its account is kept here and put
    // back as the last step.
    const std::string savedAccount[3] = {first->GetAccountName(), first->GetSecondAccountField(),
                                         first->GetThirdAccountField()};
    first->SetAccount("driver", "driver@example.org", "fastpw");

    const std::string db = QelTest::TempFolder() + "online-flow-login.db";
    // A database left by an earlier run could already hold the account, so the test starts without
    // one.
    std::filesystem::remove(db);
    {
        // The block closes the store before the service opens the same database.
        OnlineService::AccountStore store;
        std::string error;
        int32_t profileId = 0;
        ASSERT_TRUE(store.Open(db, error)) << error;
        ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "fastpw", profileId, error)) << error;
    }
    OnlineService::OnlineService service;
    OnlineService::OnlineService::Settings settings;
    settings.databasePath = db;
    settings.availability = 1;
    std::string error;
    ASSERT_TRUE(service.Start(settings, error)) << error;
    // The port is known only once the service has started, so the address is put together after
    // that.
    const std::string address = "127.0.0.1:" + std::to_string(service.Port());
    ::setenv("QEL_ONLINE_SERVICE", address.c_str(), 1);
    // The variable with the service's address is set just for this call and removed right after,
    // so nothing created later in the process picks it up.
    GameSpy::CGS_System* system = GameSpy::CreateOnlineServiceSystem("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
    ::unsetenv("QEL_ONLINE_SERVICE");
    ASSERT_NE(system, nullptr);

    auto owned = std::make_unique<SessionTest::ScriptedMatchMaker>();
    // The manager takes the match maker over, so a reference is taken before the move to go on
    // scripting it.
    SessionTest::ScriptedMatchMaker& mm = *owned;
    ONLINE::CXR_OnlineManager* manager = ONLINE::CreateOnlineManager(std::move(owned));
    ASSERT_NE(manager, nullptr);
    ScriptedMessageDispatcher dialogs;
    // The dispatcher is process-wide and points to a local object, so it has to be taken back
    // before the test returns.
    SetMessageDispatcher(&dialogs);
    CXR_OLBaseViewHelper helper(&dialogs);
    manager->SetViewHelper(&helper);
    // The program's manager logs in with its own module.
    ONLINE::ILoginModule* login = manager->GetLoginModule();
    ASSERT_NE(login, nullptr);
    CheckOnlineLoginState::ForgetContentTableFetched();

    // This machine hosts a lobby.
    mm.host = true;
    mm.AddPlayer(0x10, true, true);
    mm.AddPlayer(0x21, false, false);
    // The lobby is up before the flow starts, so the leave state finds a session as soon as it is
    // entered.
    mm.state = ONLINE::OnlineManagerBase::kMMCreating;
    manager->OnStateChanged(mm.state);
    mm.state = ONLINE::OnlineManagerBase::kMMLobby;
    manager->OnStateChanged(mm.state);
    ASSERT_NE(manager->GetSession(), nullptr);
    // Route 2 leads to LEAVE_LOBBY_HOST, the only label the leave state has a transition for in
    // the flow below.
    manager->SetLobbyRoute(2);

    {
        // This block ends before the manager is destroyed, so the flow, its owner and the
        // statistics are gone while everything they use still exists. The flow is declared last
        // and so goes first.
        FlowTest::ScriptedPlayerStats stats;
        GameModeMacroController owner;
        owner.RegisterModule(&stats);
        auto factory = FlowTest::MakeFactory();
        GameFlow::RegisterStateCreators(*factory);
        // Read from the disk, whatever an earlier program start in this process left mounted.
        const std::string savedRoot = ZUN::GetInstallRoot();
        // Root and file source are global, so they are saved, changed for this one read and put
        // back before its result is checked; a failed read then leaves neither of them changed.
        const int savedSource = GetGlobalFileSource();
        ZUN::SetInstallRoot("/");
        SetGlobalFileSource(kFileSourceDisk);
        // The login state leads to the leave state by LOGGED_IN alone, so any other login label
        // would leave the flow where it is, and the list of visited states would show it.
        const bool read = FlowTest::Read(*factory, "OnlineLoginLeave.xml", R"(<F><FSM Type="MenuFSM" Name="Flow">
            <Property Name="EntryPoint" Value="Login"/>
            <State Type="CheckOnlineLoginState" Name="Login"><Property Name="Transition" Value="LOGGED_IN,Leave"/></State>
            <State Type="OnlineLeaveMatchState" Name="Leave"><Property Name="OnlineMenuMode" Value="true"/>
                <Property Name="Transition" Value="LEAVE_LOBBY_HOST,Left"/></State>
            <State Type="DefaultState" Name="Left"/></FSM></F>)");
        ZUN::SetInstallRoot(savedRoot.c_str());
        SetGlobalFileSource(savedSource);
        ASSERT_TRUE(read) << (factory->GetReports().empty() ? std::string() : factory->GetReports().front());
        FlowTest::FlowPtr flow(factory->CreateFSM("Flow", &owner, nullptr));
        ASSERT_NE(flow, nullptr);
        flow->Start("");

        std::vector<std::string> visited;
        // Set only if the session was seen together with an open please-wait dialog, which proves
        // that the leaving was hidden from the player.
        bool leftBehindDialog = false;
        // The login runs over a real connection and takes an unknown number of rounds, so the loop
        // is bounded by time. When it runs out, the check of the visited states fails instead of
        // the test hanging.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // The manager goes first, so what it learns in a round is seen by the flow in the same
            // round.
            manager->Update(0.02f);
            flow->Update(0.02f);
            const std::string current = flow->GetCurrentState() ? flow->GetCurrentState()->GetName() : "";
            // A state is noted only when it changes, so the many rounds spent in one state give a
            // single entry.
            if (visited.empty() || visited.back() != current) visited.push_back(current);
            // The match maker is done leaving once the state has asked, behind its dialog.
            if (current == "Leave" && manager->GetSession() && helper.IsPleaseWaitOpen()) {
                leftBehindDialog = true;
                // This stands for the match maker finishing the leave. The session is gone
                // afterwards, so the branch runs once.
                manager->DestroySession();
            }
            if (current == "Left") break;
            // The short pause gives the loopback exchange real time to go on between the rounds.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(visited, (std::vector<std::string>{"Login", "Leave", "Left"}));
        EXPECT_EQ(manager->GetLoginLevel(), 3);
        EXPECT_TRUE(login->IsLoggedIn());
        EXPECT_EQ(stats.loads, 1);
        EXPECT_EQ(stats.completions, 1);
        EXPECT_TRUE(leftBehindDialog);
        EXPECT_EQ(manager->GetSession(), nullptr);
        EXPECT_FALSE(manager->IsIgnoringAbandon());
        EXPECT_EQ(dialogs.GetOpenCount(), 0u) << "every please-wait dialog closed";
    }

    // The helper and the dispatcher are locals, so the manager and the process must drop them
    // before they are destroyed. The manager goes next, and with it the match maker it owns, so
    // neither may be used below.
    manager->SetViewHelper(nullptr);
    SetMessageDispatcher(nullptr);
    ONLINE::DestroyOnlineManager();
    CheckOnlineLoginState::ForgetContentTableFetched();
    // The client side is deleted while the service still runs, and only then is the service
    // stopped.
    delete GameSpy::CGS_System::GetInstance();
    service.Stop();
    OnlineKit::SetHostResolver(nullptr);
    ClearDataIntegrityMark();
    first->SetAccount(savedAccount[0].c_str(), savedAccount[1].c_str(), savedAccount[2].c_str());
}

} // namespace online_login_leave_test
