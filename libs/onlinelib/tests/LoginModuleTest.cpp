// The login module: the checks before the service is asked (profile, data digest, account),
// one event per attempt with its code, the dialog of every code, and logins against the
// local online service on a free loopback port.
#include "libs/onlinelib/LoginModule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/network/service/GS_System.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

using ONLINE::LoginEvent;
using ONLINE::LoginModule;
using GameSpy::CGS_System;

// What a caller heard, and whether it heard it while its Login call was still running.
struct EventLog {
    std::vector<LoginEvent> events;
    // Set by the fixture's Login around the module call, so an event raised by a later frame step
    // is not counted as heard in the call.
    bool inCall = false;
    int heardInCall = 0;
    void On(LoginEvent e)
    {
        events.push_back(e);
        if (inCall) ++heardInCall;
    }
    // Bound to this very object, so a copied log would still report to the original. The module is
    // handed the address of this member, and the log has to live until the attempt ends or the
    // listener is withdrawn.
    ZUN::GFunctor1C<EventLog, LoginEvent> listener{this, &EventLog::On};
};

// Counts the times the login tells the profiles that an online sign-in ended.
struct CountingProfiles : CXR_PCProfileMng {
    int signInEnded = 0;
    void NotifyOnlineSignInEnded() override { ++signInEnded; }
};

// Kind 2 is a success and kind 3, built below, a failure. The last value is the login code, which
// is 0 on success.
constexpr LoginEvent kSuccess{2, 0, 0};
LoginEvent Failure(int32_t code)
{
    return {3, 0, code};
}

class LoginModuleTest : public ::testing::Test {
protected:
    // Prepares a signed-in profile with a complete account, so a plain Login passes all local
    // checks. The online service is not started here: tests that need it call StartService, and
    // the others see a process without one.
    void SetUp() override
    {
        // The mark belongs to the process and not to the fixture, so one left by an earlier test
        // would make each login here fail with -979.
        ClearDataIntegrityMark();
        m_profiles = std::make_unique<CountingProfiles>();
        // Signs in the first profile. A manager without this call reports -1 as its current
        // profile, which one of the tests relies on.
        m_profiles->Initialize(3712, 13677);
        m_profiles->GetFirstProfile()->SetAccount("driver", "driver@example.org", "fastpw");
        // The module is not given the manager and finds it through this global access, so the
        // counting one has to be in place there.
        ASSERT_EQ(GetProfileManager(), m_profiles.get());
        m_module = std::make_unique<LoginModule>();
    }
    // The order matters. The module goes first because a waiting one still observes the service
    // system, then the system is deleted, and the server it talks to is stopped last.
    void TearDown() override
    {
        m_module.reset();
        m_profiles.reset();
        // Deletes what StartService created. In tests that started no service the instance is
        // null, and deleting null does nothing.
        delete CGS_System::GetInstance();
        m_service.Stop();
        // A resolver set by a test may capture that test's local variables, so it must not stay
        // installed for the next one.
        OnlineKit::SetHostResolver(nullptr);
        ClearDataIntegrityMark();
    }

    // The local service with two accounts, and the process's online service system on it.
    void StartService(int32_t availability = 1)
    {
        // Each test has its own database file, named after it, and the file of an earlier run is
        // removed so that the accounts start out fresh.
        const std::string db = QelTest::TempFolder() + "login-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        std::filesystem::remove(db);
        {
            // The block ends the store's life before the service opens the same file.
            OnlineService::AccountStore store;
            std::string error;
            int32_t profileId = 0;
            ASSERT_TRUE(store.Open(db, error)) << error;
            ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "fastpw", profileId, error)) << error;
            ASSERT_TRUE(store.AddAccount("rival", "rival@example.org", "rivalpw", profileId, error)) << error;
        }
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        settings.availability = availability;
        std::string error;
        ASSERT_TRUE(m_service.Start(settings, error)) << error;
        // The port is known only once the service has started, because the settings do not ask for
        // a fixed one.
        const std::string address = "127.0.0.1:" + std::to_string(m_service.Port());
        ::setenv("QEL_ONLINE_SERVICE", address.c_str(), 1);
        // The system takes the address from the environment while it is being created. The
        // variable is set just around this call, so it does not leak into later tests.
        m_system = GameSpy::CreateOnlineServiceSystem("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
        ::unsetenv("QEL_ONLINE_SERVICE");
        ASSERT_NE(m_system, nullptr);
    }
    // The service's frame steps until the condition holds, at most ten seconds of them.
    template <typename Done>
    bool FramesUntil(Done done)
    {
        // The steady clock keeps the limit correct if the system time is changed during a run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // The login advances only through these steps, so the events of a running attempt are
            // raised in here, on the test's own thread. The step comes before the check, so at
            // least one is made even if the condition already holds.
            m_system->Update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Starts an attempt and returns the module's immediate answer. The bracket around the call is
    // what lets heardInCall tell an event raised inside Login from one raised by a later frame
    // step.
    int32_t Login(bool force = false, bool skipAccountCheck = false, bool third = false)
    {
        m_log.inCall = true;
        const int32_t answer = m_module->Login(&m_log.listener, force, skipAccountCheck, third);
        m_log.inCall = false;
        return answer;
    }
    // Runs a login to its event; the event.
    LoginEvent LoginToTheEnd(bool force = false, bool skipAccountCheck = false)
    {
        // Waiting for a count above this one, and not merely for any event, keeps an event of an
        // earlier attempt from ending the wait.
        const size_t before = m_log.events.size();
        EXPECT_EQ(Login(force, skipAccountCheck), OnlineLogin_Running);
        EXPECT_TRUE(m_module->IsWaiting());
        EXPECT_TRUE(FramesUntil([&] { return m_log.events.size() > before; }));
        EXPECT_FALSE(m_module->IsWaiting());
        // If the wait ran out, an empty event is returned, since back() on an empty log would be
        // undefined and an older event could pass for the new one.
        return m_log.events.size() > before ? m_log.events.back() : LoginEvent{};
    }
    // After a refusal or a logout the service needs further frames to settle, and a test that
    // starts another attempt has to wait for that first.
    bool BackToIdle()
    {
        return FramesUntil([&] { return m_system->GetState() == GameSpy::ServiceState_Idle; });
    }

    std::unique_ptr<CountingProfiles> m_profiles;
    OnlineService::OnlineService m_service;
    // Not owned by the fixture's members: it is valid from StartService until TearDown deletes the
    // instance. Without StartService it is null, and FramesUntil must not be used.
    CGS_System* m_system = nullptr;
    std::unique_ptr<LoginModule> m_module;
    EventLog m_log;
};

TEST_F(LoginModuleTest, ModifiedDataFailsAtOnceAndTheEventComesBeforeTheReturn)
{
    StartService();
    // The service is running and the account is complete, so the modified data is the only thing
    // that can stop this login.
    OnDataArchiveCheckFailed("data.mix");
    EXPECT_EQ(Login(), OnlineLogin_DataModified);
    ASSERT_EQ(m_log.events.size(), 1u);
    EXPECT_EQ(m_log.events[0], Failure(-979));
    EXPECT_EQ(m_log.heardInCall, 1);
    EXPECT_EQ(m_profiles->signInEnded, 1);
    EXPECT_FALSE(m_module->IsWaiting());
    EXPECT_EQ(m_system->GetState(), GameSpy::ServiceState_Idle); // the service was never asked
    EXPECT_STREQ(m_module->GetErrorDialogId(-979, true), "DIALOG_OL_SHA1_FAILED");
    EXPECT_STREQ(m_module->GetErrorDialogId(-979, false), "DIALOG_OL_SHA1_FAILED");
}

TEST_F(LoginModuleTest, NoSignedInProfileWinsOverModifiedData)
{
    // A manager whose profiles are not set up has nobody signed in.
    m_profiles.reset();
    // The old manager has to be gone before the new one is made, so that the new one becomes the
    // process's manager.
    m_profiles = std::make_unique<CountingProfiles>();
    ASSERT_EQ(GetProfileManager(), m_profiles.get());
    ASSERT_EQ(m_profiles->GetCurrentProfileIndex(), -1);
    // The second round has both faults at once and still reports -998, which shows that the
    // profile is checked before the data.
    for (bool modified : {false, true}) {
        if (modified) OnDataArchiveCheckFailed("data.mix");
        EXPECT_EQ(Login(), OnlineLogin_NoProfile);
        EXPECT_EQ(m_log.events.back(), Failure(-998));
    }
    // Each failed attempt tells the profiles once, and there have been two.
    EXPECT_EQ(m_profiles->signInEnded, 2);
    EXPECT_STREQ(m_module->GetErrorDialogId(-998, false), "DIALOG_OL_NO_PROFILE");
    // Without any manager at all.
    m_profiles.reset();
    ASSERT_EQ(GetProfileManager(), nullptr);
    // There is no manager to notify now, but the caller must still get its event.
    EXPECT_EQ(Login(), OnlineLogin_NoProfile);
    EXPECT_EQ(m_log.events.back(), Failure(-998));
}

TEST_F(LoginModuleTest, AnIncompleteAccountIsRefusedUnlessTheCheckIsSkipped)
{
    struct Case {
        const char* nick;
        const char* email;
        const char* password;
    };
    // Each case leaves one field empty and the other two valid, so each field is shown to be
    // required by itself.
    const Case cases[] = {
        {"", "driver@example.org", "fastpw"},
        {"driver", "", "fastpw"},
        {"driver", "driver@example.org", ""},
    };
    StartService();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nick) + "/" + c.email);
        m_profiles->GetFirstProfile()->SetAccount(c.nick, c.email, c.password);
        m_log.events.clear();
        EXPECT_EQ(Login(), OnlineLogin_IncompleteAccount);
        ASSERT_EQ(m_log.events.size(), 1u);
        EXPECT_EQ(m_log.events[0], Failure(-997));
        EXPECT_EQ(m_system->GetState(), GameSpy::ServiceState_Idle);
    }
    EXPECT_STREQ(m_module->GetErrorDialogId(-997, true), "DIALOG_OL_CONF_PROFILE");
    // Skipping the check sends the empty password to the service, which refuses it.
    EXPECT_EQ(LoginToTheEnd(false, true), Failure(-994));
    EXPECT_STREQ(m_module->GetErrorDialogId(-994, true), "DIALOG_OL_INVALID_PWD");
}

TEST_F(LoginModuleTest, WithoutTheServiceNoLoginStarts)
{
    // The profile and the account are complete, so the attempt gets as far as looking for the
    // service and fails there.
    ASSERT_EQ(CGS_System::GetInstance(), nullptr);
    EXPECT_EQ(Login(), OnlineLogin_NotStarted);
    EXPECT_EQ(m_log.events.back(), Failure(-978));
    EXPECT_FALSE(m_module->IsLoggedIn());
    EXPECT_EQ(m_module->Logout(), 0);
    // The answer is true even with no service system, so it can't be used to tell whether a login
    // is possible.
    EXPECT_TRUE(m_module->IsNetworkConnected());
}

TEST(LoginModule, EveryCodeHasItsDialog)
{
    struct Case {
        int32_t code;
        const char* dialog;
    };
    const Case cases[] = {
        {-1000, "DIALOG_OL_ALREADY_SIGNIN"},     {-998, "DIALOG_OL_NO_PROFILE"},
        {-997, "DIALOG_OL_CONF_PROFILE"},        {-996, "DIALOG_OL_INVALID_PROFILE"},
        {-995, "DIALOG_OL_INVALID_EMAIL"},       {-994, "DIALOG_OL_INVALID_PWD"},
        {-993, "DIALOG_OL_PSN_INVALID_NICK"},    {-991, "DIALOG_OL_PSN_AUTH_ERROR"},
        {-990, "DIALOG_OL_PSN_AUTH_ERROR"},      {-989, "DIALOG_OL_LOGIN_SIGNIN_GEN_ERR"},
        {-984, "DIALOG_OL_LOGIN_SIGNIN_GEN_ERR"}, {-988, "DIALOG_OL_SERVICE_DOWN"},
        {-987, "DIALOG_OL_SERVICE_TEMP_DOWN"},   {-986, "DIALOG_OL_PSN_ACCOUNT_CLOSED"},
        {-985, "DIALOG_OL_PSN_ACCOUNT_SUSPEND"}, {-983, "DIALOG_OL_PSN_AGE_RESTRICTION"},
        {-981, "DIALOG_OL_LOGIN_CABLE"},         {-979, "DIALOG_OL_SHA1_FAILED"},
    };
    // The dialog lookup depends on the code and the flag alone, so a bare module without profiles
    // or service is enough.
    LoginModule module;
    for (const Case& c : cases)
        for (bool generic : {false, true}) EXPECT_STREQ(module.GetErrorDialogId(c.code, generic), c.dialog) << c.code;
    // Codes without a dialog of their own, zero and positive ones included, fall back to one of
    // two texts, and only here does the flag decide.
    for (int32_t code : {-978, -982, -980, -999, -1001, 0, 1, 5}) {
        EXPECT_STREQ(module.GetErrorDialogId(code, true), "DIALOG_OL_GENERIC_LOGIN_ERROR") << code;
        EXPECT_STREQ(module.GetErrorDialogId(code, false), "DIALOG_OL_NETWORK_ERROR") << code;
    }
}

// The mapping works on the category first. Categories 1 and 3 concern the login and give a code
// for any number, known or not: (1, 9) becomes -978 and (3, 5) becomes -982. Other categories give
// 0, which means the error does not belong to the login.
TEST(LoginModule, ServiceErrorPairsMapToLoginCodes)
{
    struct Case {
        int32_t category;
        int32_t code;
        int32_t login;
    };
    const Case cases[] = {
        {1, 0, -988},  {1, 1, -987},  {1, 2, -996},   {1, 3, -994},  {1, 4, -995},  {1, 5, -990},
        {1, 6, -991},  {1, 7, -993},  {1, 8, -978},   {1, 9, -978},  {1, 11, -978}, {1, -1, -978},
        {3, 1, -1000}, {3, 0, -982},  {3, 5, -982},   {0, 0, 0},     {2, 1, 0},     {4, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoginModule::MapServiceError(c.category, c.code), c.login) << c.category << "," << c.code;
}

TEST(LoginModule, IsFiledUnderTheLoginInterfaceAndTheModuleBase)
{
    LoginModule module;
    const ZUN::TypeDescriptor* type = module.GetTypeDescriptor();
    EXPECT_EQ(type->GetId(), ZUN::CObjectId("LoginModule"));
    EXPECT_TRUE(type->IsA(ONLINE::ILoginModule::kType));
    EXPECT_TRUE(type->IsA(IModule::kType));
    // The relation runs one way: the module is a login interface, but the interface is not the
    // module.
    EXPECT_FALSE(ONLINE::ILoginModule::kType.IsA(LoginModule::kType));
}

TEST_F(LoginModuleTest, ALoginEndsInOneSuccessAndALoggedInServiceAnswersAtOnce)
{
    StartService();
    // Taken before the login, so the later comparison shows that the attempt removed the observer
    // it added.
    const size_t observers = m_system->GetObserverCount();
    EXPECT_EQ(LoginToTheEnd(), kSuccess);
    EXPECT_EQ(m_log.events.size(), 1u);
    // The event came from a frame step, after Login had returned Running.
    EXPECT_EQ(m_log.heardInCall, 0);
    EXPECT_TRUE(m_module->IsLoggedIn());
    EXPECT_EQ(m_system->GetObserverCount(), observers); // the handler stopped observing
    EXPECT_EQ(m_profiles->signInEnded, 0);

    // Logged in already: the event comes before the return.
    EXPECT_EQ(Login(), OnlineLogin_Done);
    ASSERT_EQ(m_log.events.size(), 2u);
    EXPECT_EQ(m_log.events[1], kSuccess);
    EXPECT_EQ(m_log.heardInCall, 1);
    EXPECT_FALSE(m_module->IsWaiting());

    // A forced login resets the service and logs in again.
    EXPECT_EQ(LoginToTheEnd(true), kSuccess);
    EXPECT_EQ(m_log.events.size(), 3u);
    EXPECT_TRUE(m_module->IsLoggedIn());

    // The answer 1 means that there was a login to end. The service leaves it over the following
    // frames, hence the wait before the state is checked, and a second Logout then finds nothing
    // and answers 0.
    EXPECT_EQ(m_module->Logout(), 1);
    EXPECT_TRUE(BackToIdle());
    EXPECT_FALSE(m_module->IsLoggedIn());
    EXPECT_EQ(m_module->Logout(), 0);
    EXPECT_EQ(m_log.events.size(), 3u); // the logout tells the login's caller nothing
}

TEST_F(LoginModuleTest, TheServiceRefusalsEndTheAttemptWithTheirCodes)
{
    struct Case {
        const char* nick;
        const char* email;
        const char* password;
        int32_t code;
        const char* dialog;
    };
    const Case cases[] = {
        // The service answers every wrong nick, e-mail or password alike (0x104), so that
        // a refusal confirms no account.
        {"driver", "driver@example.org", "wrongpw", -994, "DIALOG_OL_INVALID_PWD"},
        {"nobody", "driver@example.org", "fastpw", -994, "DIALOG_OL_INVALID_PWD"},
        {"driver", "other@example.org", "fastpw", -994, "DIALOG_OL_INVALID_PWD"},
    };
    StartService();
    // The counter of the profiles is not reset between cases, so the expected value grows along
    // with it: 2, 4 and then 6.
    int ended = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_profiles->GetFirstProfile()->SetAccount(c.nick, c.email, c.password);
        EXPECT_EQ(LoginToTheEnd(), Failure(c.code));
        // Told once for the failure and once more because the service reported it.
        ended += 2;
        EXPECT_EQ(m_profiles->signInEnded, ended);
        EXPECT_STREQ(m_module->GetErrorDialogId(c.code, true), c.dialog);
        // The next case needs an idle service, or its attempt would meet the remains of this one.
        EXPECT_TRUE(BackToIdle());
        EXPECT_FALSE(m_module->IsLoggedIn());
    }
    // The right account still logs in afterwards.
    m_profiles->GetFirstProfile()->SetAccount("driver", "driver@example.org", "fastpw");
    EXPECT_EQ(LoginToTheEnd(), kSuccess);
}

TEST_F(LoginModuleTest, AServiceHostThatDoesNotResolveGivesTheGenericCode)
{
    StartService();
    int calls = 0;
    // Installed after StartService, so the count begins with the lookups made from here on.
    OnlineKit::SetHostResolver([&](const std::string&, std::string& out) {
        out = "127.0.0.1";
        // The counter is raised before the comparison: the first call succeeds, the second fails,
        // and any later one succeeds again. One host that does not resolve is enough to fail the
        // whole attempt.
        return ++calls != 2; // the second of the five service hosts
    });
    const LoginEvent event = LoginToTheEnd();
    EXPECT_EQ(event, Failure(-978));
    EXPECT_STREQ(m_module->GetErrorDialogId(event.code, true), "DIALOG_OL_GENERIC_LOGIN_ERROR");
    EXPECT_STREQ(m_module->GetErrorDialogId(event.code, false), "DIALOG_OL_NETWORK_ERROR");
}

TEST_F(LoginModuleTest, ATemporarilyUnavailableServiceSaysSo)
{
    // The same account and address as elsewhere; only the availability differs from the default of
    // 1.
    StartService(3);
    const LoginEvent event = LoginToTheEnd();
    EXPECT_EQ(event, Failure(-987));
    EXPECT_STREQ(m_module->GetErrorDialogId(event.code, false), "DIALOG_OL_SERVICE_TEMP_DOWN");
}

TEST_F(LoginModuleTest, AConnectionErrorEndsTheAttemptAndOthersLeaveItWaiting)
{
    StartService();
    // The service's error pair is read when the frame step raises its error event.
    EXPECT_EQ(Login(), OnlineLogin_Running);
    // Recording only stores the pair; the event follows in Update. The pair (3, 1) maps to -1000
    // and ends the attempt.
    m_system->RecordError(3, 1);
    m_system->Update();
    ASSERT_EQ(m_log.events.size(), 1u);
    EXPECT_EQ(m_log.events[0], Failure(-1000));
    EXPECT_STREQ(m_module->GetErrorDialogId(-1000, true), "DIALOG_OL_ALREADY_SIGNIN");
    EXPECT_FALSE(m_module->IsWaiting());
    EXPECT_TRUE(BackToIdle());

    // A search error is not the login's: the attempt goes on waiting.
    EXPECT_EQ(Login(), OnlineLogin_Running);
    // The pair (2, 1) maps to 0, so the module takes it as somebody else's error and raises no
    // event.
    m_system->RecordError(2, 1);
    m_system->Update();
    EXPECT_EQ(m_log.events.size(), 1u);
    EXPECT_TRUE(m_module->IsWaiting());
    EXPECT_TRUE(BackToIdle());
    EXPECT_EQ(m_log.events.size(), 1u);
    // The service is idle again but the module still waits, so an idle service alone does not end
    // an attempt. TearDown destroys the module in this state.
    EXPECT_TRUE(m_module->IsWaiting());
}

TEST_F(LoginModuleTest, ALoginAlreadyUnderWayCompletesTheAttempt)
{
    StartService();
    // This login is started on the service directly, behind the module's back. The module joins it
    // instead of starting another, and its success is reported as the module's own.
    ASSERT_EQ(m_system->Login("driver", "driver@example.org", "fastpw", true), 1);
    EXPECT_EQ(Login(), OnlineLogin_Running);
    EXPECT_TRUE(m_module->IsWaiting());
    ASSERT_TRUE(FramesUntil([&] { return !m_log.events.empty(); }));
    EXPECT_EQ(m_log.events[0], kSuccess);
    EXPECT_TRUE(m_module->IsLoggedIn());
}

TEST_F(LoginModuleTest, AWithdrawnListenerHearsNothingAndAnotherWithdrawalChangesNothing)
{
    StartService();
    EventLog other;
    EXPECT_EQ(Login(), OnlineLogin_Running);
    // Neither the address of a listener that was not registered nor null may disturb the one that
    // is waiting.
    m_module->RemoveListener(&other.listener);
    m_module->RemoveListener(nullptr);
    ASSERT_TRUE(FramesUntil([&] { return !m_log.events.empty(); }));
    EXPECT_EQ(m_log.events[0], kSuccess);

    EXPECT_EQ(LoginToTheEnd(true).kind, kSuccess.kind);
    EXPECT_EQ(Login(true), OnlineLogin_Running);
    m_module->RemoveListener(&m_log.listener);
    // The log can't serve as the signal here, because the withdrawn listener gets no event, so the
    // wait looks at the module itself.
    ASSERT_TRUE(FramesUntil([&] { return !m_module->IsWaiting(); }));
    EXPECT_TRUE(m_module->IsLoggedIn());
    // The two events are those of the first two attempts. The third one logged in as well, but
    // silently.
    EXPECT_EQ(m_log.events.size(), 2u);
}

TEST_F(LoginModuleTest, AModuleDestroyedWhileWaitingLeavesTheServiceAlone)
{
    StartService();
    const size_t observers = m_system->GetObserverCount();
    EXPECT_EQ(Login(), OnlineLogin_Running);
    // A waiting attempt adds exactly one observer, and the module's destruction has to take it
    // away again, or the service would call into freed memory.
    EXPECT_EQ(m_system->GetObserverCount(), observers + 1);
    m_module.reset();
    EXPECT_EQ(m_system->GetObserverCount(), observers);
    // The service finishes the login on its own; destroying the module withdraws the interest in
    // the result, not the request.
    ASSERT_TRUE(FramesUntil([&] { return m_system->IsLoggedIn(); }));
    EXPECT_TRUE(m_log.events.empty());
}

TEST_F(LoginModuleTest, AListenerMayStartTheNextAttemptFromItsEvent)
{
    StartService();
    m_profiles->GetFirstProfile()->SetAccount("driver", "driver@example.org", "");
    // On the refusal the caller completes the account and tries again at once.
    struct Retry {
        LoginModule* module = nullptr;
        CXR_PCProfile* profile = nullptr;
        std::vector<LoginEvent> events;
        std::vector<int32_t> answers;
        void On(LoginEvent e)
        {
            events.push_back(e);
            if (e.kind == LoginEvent::kFailed) {
                profile->SetAccount("driver", "driver@example.org", "fastpw");
                // This Login runs inside the one that is reporting the failure. The module
                // therefore has to be done with the failed attempt before it calls the listener,
                // or it would overwrite the state of the new one on its way out.
                answers.push_back(module->Login(&listener, false, false, false));
            }
        }
        ZUN::GFunctor1C<Retry, LoginEvent> listener{this, &Retry::On};
    } retry;
    retry.module = m_module.get();
    retry.profile = m_profiles->GetFirstProfile();
    // The outer call still returns the answer of its own attempt, although a second attempt is
    // already running by then.
    EXPECT_EQ(m_module->Login(&retry.listener, false, false, false), OnlineLogin_IncompleteAccount);
    ASSERT_EQ(retry.answers.size(), 1u);
    EXPECT_EQ(retry.answers[0], OnlineLogin_Running);
    EXPECT_TRUE(m_module->IsWaiting());
    ASSERT_TRUE(FramesUntil([&] { return retry.events.size() == 2; }));
    EXPECT_EQ(retry.events[0], Failure(-997));
    EXPECT_EQ(retry.events[1], kSuccess);
    EXPECT_TRUE(m_module->IsLoggedIn());
}

TEST_F(LoginModuleTest, AListenerMayDestroyTheModuleFromItsEvent)
{
    StartService();
    m_profiles->GetFirstProfile()->SetAccount("driver", "driver@example.org", "wrongpw");
    // Holds a pointer to the fixture's unique_ptr, so the reset in On destroys the very module
    // that is calling it.
    struct Closing {
        std::unique_ptr<LoginModule>* module = nullptr;
        std::vector<LoginEvent> events;
        void On(LoginEvent e)
        {
            events.push_back(e);
            // From here on the caller's frames belong to a destroyed object, so the module may not
            // touch any of its members after it has told the listener.
            module->reset();
        }
        ZUN::GFunctor1C<Closing, LoginEvent> listener{this, &Closing::On};
    } closing;
    closing.module = &m_module;
    const size_t observers = m_system->GetObserverCount();
    EXPECT_EQ(m_module->Login(&closing.listener, false, false, false), OnlineLogin_Running);
    ASSERT_TRUE(FramesUntil([&] { return !closing.events.empty(); }));
    EXPECT_EQ(closing.events[0], Failure(-994));
    EXPECT_EQ(m_module, nullptr);
    // The observer has been removed although the module went away in the middle of the service's
    // own notification, and the frame steps that follow raise no second event.
    EXPECT_EQ(m_system->GetObserverCount(), observers);
    EXPECT_TRUE(BackToIdle());
    EXPECT_EQ(closing.events.size(), 1u);
}
