// The online service owner against the local online service on a free loopback port:
// login and logout with their events, the error path, what the login job records, and
// the accessors in each state.
#include "libs/network/service/FillerTask.h"
#include "libs/network/service/GSTask.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/service/TaskListTask.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

using namespace GameSpy;

// What an observer was told, with the owner's state at the time.
struct OwnerEventLog : IObject {
    // The state is stored with the event because the owner has often moved on by the time the test
    // looks.
    struct Entry {
        int32_t event;
        int32_t state;
    };
    std::vector<Entry> entries;
    void OnNotify(IObject* source, int32_t event, uintptr_t) override
    {
        // The cast is unchecked, so this log may be attached only to a CGS_System.
        entries.push_back({event, static_cast<CGS_System*>(source)->GetState()});
    }
    // Drops the states and keeps the order, for tests that compare a whole sequence of events.
    std::vector<int32_t> Events() const
    {
        std::vector<int32_t> e;
        for (const Entry& x : entries) e.push_back(x.event);
        return e;
    }
};

// Each test starts the service itself, so it can choose the availability first; until then
// m_system is null. The test thread plays the owner's frame by calling Update, while the service
// thread works alongside.
class ServiceOwner : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this function and not the test that called it, so m_system may
    // still be null when TearDown runs.
    void StartService(int32_t availability = 1)
    {
        // The file carries the name of the running test, so tests do not share a database.
        const std::string db = QelTest::TempFolder() + "owner-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        // A file left by an earlier run would already hold the accounts that are added below.
        std::filesystem::remove(db);
        {
            // The inner block ends the store's life before the service opens the same file.
            OnlineService::AccountStore store;
            std::string error;
            ASSERT_TRUE(store.Open(db, error)) << error;
            // The id the store gives out lands in m_profileId, and the tests compare the owner's
            // and the service's answers with it.
            ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "fastpw", m_profileId, error)) << error;
            int32_t rival = 0;
            // A second account, so that another client can be connected at the same time as the
            // owner's account.
            ASSERT_TRUE(store.AddAccount("rival", "rival@example.org", "rivalpw", rival, error)) << error;
        }
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        settings.availability = availability;
        std::string error;
        ASSERT_TRUE(m_service.Start(settings, error)) << error;
        // The port is known only once Start has succeeded, so the address is built after it.
        const std::string address = "127.0.0.1:" + std::to_string(m_service.Port());
        ::setenv("QEL_ONLINE_SERVICE", address.c_str(), 1);
        // The address variable is set just around this construction: the owner has to take it in
        // here, as it is gone before the first login.
        m_system = std::make_unique<CGS_System>("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
        ::unsetenv("QEL_ONLINE_SERVICE");
        m_system->AddObserver(&m_log);
    }
    void TearDown() override
    {
        // Detached first, so that nothing told while the owner is being destroyed reaches the log.
        // The owner then goes before the service it talks to.
        if (m_system) m_system->RemoveObserver(&m_log);
        m_system.reset();
        m_service.Stop();
        // The resolver is shared by the whole process; one left in place would answer for the next
        // test.
        OnlineKit::SetHostResolver(nullptr);
    }
    // Frame steps until the condition holds, at most ten seconds of them.
    template <typename Done>
    bool FramesUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            // Update comes before the check, so at least one frame is stepped even when the
            // condition already holds.
            m_system->Update();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Running out of time is only reported through the result, so a caller that depends on the
        // condition has to check it.
        return false;
    }
    // Looks through everything since the log was last cleared. A test waiting for a second event
    // of the same kind has to clear the log first, or the old entry satisfies it at once.
    bool Saw(int32_t event) const
    {
        for (const auto& e : m_log.entries)
            if (e.event == event) return true;
        return false;
    }
    void LogIn(bool full = true)
    {
        ASSERT_EQ(m_system->Login("driver", "driver@example.org", "fastpw", full), 1);
        // Waiting for either event lets a refused login end the wait immediately, and the next
        // check then prints the error pair.
        ASSERT_TRUE(FramesUntil([&] { return Saw(ServiceEvent_LoggedIn) || Saw(ServiceEvent_ServiceError); }));
        ASSERT_TRUE(Saw(ServiceEvent_LoggedIn)) << "error " << Error().category << "," << Error().code;
        // Tests that log in this way compare only what is told after the login.
        m_log.entries.clear();
    }
    SGS_Error Error() const
    {
        SGS_Error e;
        m_system->GetLastError(e);
        return e;
    }
    // Runs a login that fails; the error pair it left.
    SGS_Error FailedLogin(const char* password = "fastpw")
    {
        EXPECT_EQ(m_system->Login("driver", "driver@example.org", password, true), 1);
        EXPECT_TRUE(FramesUntil([&] { return Saw(ServiceEvent_ServiceError); }));
        // The pair is copied as soon as the error event is seen, before the further frames that
        // bring the owner back to idle.
        const SGS_Error e = Error();
        EXPECT_TRUE(FramesUntil([&] { return m_system->GetState() == ServiceState_Idle; }));
        EXPECT_FALSE(Saw(ServiceEvent_LoggedIn));
        return e;
    }

    OnlineService::OnlineService m_service;
    std::unique_ptr<CGS_System> m_system;
    OwnerEventLog m_log;
    int32_t m_profileId = 0;
};

TEST_F(ServiceOwner, AFullLoginGivesTheAccountAndItsCertificate)
{
    StartService();
    EXPECT_TRUE(m_system->CanLogin());
    EXPECT_EQ(m_system->BeginDisconnect(), 0); // nothing to end, nothing told
    EXPECT_TRUE(m_log.entries.empty());
    // The answers read the same way through these tests: 1 means the work was begun, 2 that it was
    // refused in this state, and 0 that there was nothing to end.
    ASSERT_EQ(m_system->Login("driver", "driver@example.org", "fastpw", true), 1);
    EXPECT_EQ(m_system->GetState(), ServiceState_Connecting);
    EXPECT_EQ(m_system->Login("driver", "driver@example.org", "fastpw", true), 2); // while connecting
    EXPECT_EQ(m_system->BeginDisconnect(), 2);
    EXPECT_EQ(m_system->Login(nullptr, "driver@example.org", "fastpw", true), 2);
    EXPECT_FALSE(m_system->IsLoggedIn());
    EXPECT_EQ(m_system->GetProfileId(), 0u);
    ASSERT_TRUE(FramesUntil([&] { return Saw(ServiceEvent_LoggedIn); }));
    // The state was already connected when the event was told, so an observer can use the session
    // from inside its notification.
    EXPECT_EQ(m_log.entries.back().state, ServiceState_Connected);
    EXPECT_TRUE(m_system->IsLoggedIn());
    EXPECT_TRUE(m_system->IsFullLogin());
    EXPECT_TRUE(m_system->IsServiceAvailable());
    EXPECT_EQ(m_system->GetProfileId(), uint64_t(m_profileId));
    // The first byte of the block is 1 and the account's nick starts at byte 8, ended by a zero.
    const uint8_t* certificate = m_system->GetCertificate();
    ASSERT_NE(certificate, nullptr);
    EXPECT_EQ(certificate[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(certificate + 8)), "driver");
    EXPECT_NE(m_system->GetPrivateData(), nullptr);
    EXPECT_FALSE(m_system->CanLogin());

    // Logging out: events 1 and 4 in one frame step, 5 and the idle state at the next.
    m_log.entries.clear();
    ASSERT_EQ(m_system->BeginDisconnect(), 1);
    EXPECT_EQ(m_system->GetState(), ServiceState_Disconnecting);
    // False from the moment the logout begins, not only once it has finished.
    EXPECT_FALSE(m_system->IsLoggedIn());
    ASSERT_TRUE(FramesUntil([&] { return Saw(ServiceEvent_LoggedOut); }));
    EXPECT_EQ(m_log.Events(), (std::vector<int32_t>{ServiceEvent_LoggedOut, ServiceEvent_SessionReset}));
    EXPECT_EQ(m_system->GetState(), ServiceState_Resetting);
    // Resetting still counts as busy: a disconnect is refused until the next frame step has
    // brought the owner back to idle.
    EXPECT_EQ(m_system->BeginDisconnect(), 2);
    m_system->Update();
    EXPECT_EQ(m_log.Events().back(), ServiceEvent_BackToIdle);
    EXPECT_EQ(m_system->GetState(), ServiceState_Idle);
    EXPECT_TRUE(m_system->CanLogin());
    EXPECT_EQ(m_system->GetCertificate(), nullptr);
}

TEST_F(ServiceOwner, AnErrorWhileConnectedLogsOutThroughEventSix)
{
    StartService();
    LogIn();
    // Recording only stores the pair. The next Update turns it into the event and starts the
    // logout, so errors can be recorded away from the frame.
    m_system->RecordError(3, 5);
    m_system->Update();
    ASSERT_FALSE(m_log.entries.empty());
    // The error is told ahead of the logout events, and one Update is enough both to tell it and
    // to start disconnecting.
    EXPECT_EQ(m_log.entries.front().event, ServiceEvent_ServiceError);
    EXPECT_EQ(m_system->GetState(), ServiceState_Disconnecting);
    EXPECT_EQ(Error().code, 5); // the code stays readable after the event
    ASSERT_TRUE(FramesUntil([&] { return Saw(ServiceEvent_LoggedOut); }));
    EXPECT_EQ(m_log.Events(),
              (std::vector<int32_t>{ServiceEvent_ServiceError, ServiceEvent_LoggedOut, ServiceEvent_SessionReset}));
    m_system->Update();
    EXPECT_EQ(m_log.Events().back(), ServiceEvent_BackToIdle);
    EXPECT_EQ(m_system->GetState(), ServiceState_Idle);
}

TEST_F(ServiceOwner, APresenceOnlyLoginHasNoCertificate)
{
    StartService();
    LogIn(false);
    EXPECT_TRUE(m_system->IsLoggedIn());
    EXPECT_FALSE(m_system->IsFullLogin());
    EXPECT_EQ(m_system->GetCertificate(), nullptr);
    EXPECT_EQ(m_system->GetProfileId(), uint64_t(m_profileId));
    // No authentication was asked for: the record holds no certificate at all.
    const SGS_ServiceData& data = m_system->GetServiceData();
    EXPECT_FALSE(data.hasCertificate.load());
    // ASSERT stops at the first byte that is not zero instead of reporting each one.
    for (uint8_t b : data.loginCertificate) ASSERT_EQ(b, 0);
}

TEST_F(ServiceOwner, ThePasswordCopyIsWipedOnceTheLoginSentIt)
{
    StartService();
    LogIn();
    // The reference is used again after the second login below; it stays good because the same
    // owner object is kept throughout.
    const SGS_ServiceData& data = m_system->GetServiceData();
    // The whole array is checked, since a cleared first character alone would leave the rest
    // readable.
    for (char c : data.password) ASSERT_EQ(c, 0);
    EXPECT_EQ(std::string(data.nick), "driver");
    // A login refused before it reached the kit leaves nothing behind either.
    ASSERT_EQ(m_system->BeginDisconnect(), 1);
    ASSERT_TRUE(FramesUntil([&] { return m_system->GetState() == ServiceState_Idle; }));
    OnlineKit::SetHostResolver([](const std::string&, std::string&) { return false; });
    ASSERT_EQ(m_system->Login("driver", "driver@example.org", "fastpw", true), 1);
    // The log still holds the idle event of the first logout, so the state does the real waiting
    // here: Login leaves idle at once, and idle again means that the attempt is over.
    ASSERT_TRUE(FramesUntil([&] { return m_system->GetState() == ServiceState_Idle && Saw(ServiceEvent_BackToIdle); }));
    for (char c : data.password) ASSERT_EQ(c, 0);
}

TEST_F(ServiceOwner, LoginFailuresRecordTheirPairs)
{
    StartService();
    SGS_Error e = FailedLogin("wrongpw");
    EXPECT_EQ(e.code, 3); // (1, 3): the error handler's pair is kept by the connect handler
    EXPECT_EQ(m_system->DescribeLoginFailure(), "the presence login: wrong password");
    // A service host name that does not resolve: the second of the five.
    m_log.entries.clear();
    int calls = 0;
    OnlineKit::SetHostResolver([&](const std::string&, std::string& out) {
        out = "127.0.0.1";
        // False means the name does not resolve. The first call gives 1 != 2, true; the second
        // gives 2 != 2, false, so the login stops at the second name.
        return ++calls != 2;
    });
    e = FailedLogin();
    EXPECT_EQ(e.code, 9);
    EXPECT_EQ(m_system->DescribeLoginFailure(), "the service's host names: a service host name does not resolve");
    // The resolver refers to the local calls, so it is taken out before this test's variables go.
    OnlineKit::SetHostResolver(nullptr);
}

TEST_F(ServiceOwner, ALoginToAServiceThatIsDownOrRefusedSaysWhere)
{
    // Nothing listens at the address: the availability check fails.
    StartService();
    // The port is read while the service is still up; afterwards the same address leads nowhere.
    const std::string address = "127.0.0.1:" + std::to_string(m_service.Port());
    m_service.Stop();
    ::setenv("QEL_ONLINE_SERVICE", address.c_str(), 1);
    // An owner takes its address when it is constructed, so a different address needs a new owner,
    // and the log has to move over with it.
    m_system->RemoveObserver(&m_log);
    m_system = std::make_unique<CGS_System>("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
    m_system->AddObserver(&m_log);
    FailedLogin();
    EXPECT_EQ(m_system->DescribeLoginFailure(), "the service's availability: the service is down or cannot be reached");
    // A configured address that is refused (off this machine without TLS) is named too.
    ::setenv("QEL_ONLINE_SERVICE", "10.0.0.1:29100", 1);
    m_system->RemoveObserver(&m_log);
    m_system = std::make_unique<CGS_System>("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
    ::unsetenv("QEL_ONLINE_SERVICE");
    m_system->AddObserver(&m_log);
    m_log.entries.clear();
    FailedLogin();
    const std::string refused = m_system->DescribeLoginFailure();
    // rfind with position 0 gives 0 only when the text begins with this prefix. The reason that
    // follows the colon is left open.
    EXPECT_EQ(refused.rfind("the service's availability: the service is down or cannot be reached (the configured service address "
                            "was refused: ",
                            0),
              0u)
        << refused;
}

TEST_F(ServiceOwner, ATemporarilyUnavailableServiceGivesOneOne)
{
    // The service is running and answers, but with availability 3 in place of the usual 1, so the
    // login ends at the availability check.
    StartService(3);
    int calls = 0;
    OnlineKit::SetHostResolver([&](const std::string&, std::string& out) {
        ++calls;
        out = "127.0.0.1";
        return true;
    });
    const SGS_Error e = FailedLogin();
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(calls, 0); // no host was resolved
}

TEST_F(ServiceOwner, TheUsageReportGoesOutOnceWithTheGameVersion)
{
    // 0x63000500 splits into 6 from the top four bits, 0x63 = 99 from bits 24 up, 5 from bits 8 to
    // 15 and 0 from the low byte. In the next value 0x12 gives both 1 and 18, 0x0A gives 10, 0x0B
    // gives 11, and the FF is dropped.
    EXPECT_EQ(FormatGameVersion(0x63000500), "6.99.5.0");
    // The second number takes bits 24 up, overlapping the first; bits 16 to 23 are unused.
    EXPECT_EQ(FormatGameVersion(0x12FF0A0B), "1.18.10.11");
    StartService();
    LogIn();
    // Logging in does not send the report by itself; it has to be asked for and then takes some
    // frames to go out.
    EXPECT_FALSE(m_system->UsageReportSent());
    m_system->RequestUsageReport();
    EXPECT_TRUE(FramesUntil([&] { return m_system->UsageReportSent(); }));
}

TEST_F(ServiceOwner, ReportKeysTakeIdsFromFiftyOneAndAnswerInTheirForms)
{
    StartService();
    // The second argument is the kind of value: in this test 1 goes with SetReportInt, 2 with
    // SetReportString and 3 with SetReportInt64. Ids follow the order of first registration, so
    // that order matters to whoever looks a key up by number.
    m_system->AddReportKey("gamemode", 1);
    m_system->AddReportKey("hostname", 2);
    m_system->AddReportKey("gamemode", 1); // known: no id consumed
    m_system->AddReportKey("roomtime", 3);
    EXPECT_EQ(m_system->GetReportKeyId("gamemode"), 51);
    EXPECT_EQ(m_system->GetReportKeyId("hostname"), 52);
    EXPECT_EQ(m_system->GetReportKeyId("roomtime"), 53);
    EXPECT_EQ(m_system->GetReportKeyId("missing"), -1);
    EXPECT_FALSE(m_system->SetReportInt("missing", 1)); // never registered: refused

    // A value equal to the stored one announces nothing.
    EXPECT_TRUE(m_system->SetReportInt("gamemode", 0));
    // The call succeeded because the key exists, but an unset number already counts as 0, so there
    // is nothing new to report.
    EXPECT_FALSE(m_system->KeysChanged());
    EXPECT_TRUE(m_system->SetReportInt("gamemode", 3));
    EXPECT_TRUE(m_system->KeysChanged());

    struct Case {
        int64_t value;
        // 64-bit values are answered as hexadecimal without leading zeros, negative ones in two's
        // complement: -256 is 2^64 - 256, which gives ffffffffffffff00.
        const char* answer;
    } cases[] = {{255, "ff"}, {256, "100"}, {0, "0"}, {-1, "ffffffffffffffff"}, {-256, "ffffffffffffff00"}};
    for (const Case& c : cases) {
        m_system->SetReportInt64("roomtime", c.value);
        std::string answer;
        ASSERT_TRUE(m_system->AnswerServerKey(53, answer));
        EXPECT_EQ(answer, c.answer) << c.value;
    }
    m_system->SetReportInt("gamemode", -7);
    std::string answer;
    ASSERT_TRUE(m_system->AnswerServerKey(51, answer));
    // The plain integer kind is answered in decimal with its sign, unlike the 64-bit kind above.
    EXPECT_EQ(answer, "-7");
    m_system->SetReportString("hostname", "Forest stage");
    ASSERT_TRUE(m_system->AnswerServerKey(52, answer));
    EXPECT_EQ(answer, "Forest stage");
    EXPECT_FALSE(m_system->AnswerServerKey(77, answer)); // no such key
    ASSERT_TRUE(m_system->AnswerServerKey(8, answer));   // the player count answers 0 unset
    EXPECT_EQ(answer, "0");
}

TEST_F(ServiceOwner, AReportedMatchIsFoundByAnotherClientUntilLogout)
{
    StartService();
    m_system->AddReportKey("gamemode", 1);
    m_system->AddReportKey("hostname", 2);
    m_system->SetReportInt("gamemode", 3);
    m_system->SetReportString("hostname", "Forest stage");
    LogIn();
    // The port given here is the one other clients later see as the host's public port.
    m_system->StartReporting(3658);

    // A second client of the kit with its own connection, so the match is seen the way another
    // player would see it. 0x7F000001 is 127.0.0.1.
    OnlineKit::OnlineKit other(0x7F000001, m_service.Port());
    // Runs one complete list update: the first callback collects hosts, the second sets done, and
    // the loop pumps the client until then. An empty result therefore means that no host matched,
    // provided done was set.
    auto list = [&](const std::string& filter) {
        std::vector<OnlineKit::ListedServer> found;
        bool done = false;
        // 51 and 52 are the ids that gamemode and hostname received from the two registrations
        // above.
        EXPECT_EQ(other.ListUpdate({51, 52}, filter, [&](const OnlineKit::ListedServer& s) { found.push_back(s); },
                                   [&](bool, const std::string&) { done = true; }),
                  0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            other.BrowserThink();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(done);
        return found;
    };
    std::vector<OnlineKit::ListedServer> found;
    // A fresh list is asked for after each frame step, because the host appears only once its
    // report has reached the service. The condition also stores the list, so the last answer can
    // be examined below.
    ASSERT_TRUE(FramesUntil([&] { return (found = list("gamemode=3")).size() == 1; }));
    EXPECT_EQ(found[0].publicPort, 3658);
    EXPECT_EQ(found[0].keys,
              (std::vector<std::pair<uint32_t, std::string>>{{51, "3"}, {52, "driver"}}))
        << "the host name is the account's nick, whatever the host wrote";
    EXPECT_EQ(m_system->GetReportingState(), 2);

    // A changed value reaches the master server through the next reporting step.
    m_system->SetReportInt("gamemode", 4);
    // Filtering by the new value proves that it arrived: a host still listed with 3 would not
    // match.
    EXPECT_TRUE(FramesUntil([&] { return list("gamemode=4").size() == 1; }));
    EXPECT_FALSE(m_system->KeysChanged());

    ASSERT_EQ(m_system->BeginDisconnect(), 1);
    ASSERT_TRUE(FramesUntil([&] { return m_system->GetState() == ServiceState_Idle; }));
    // The empty filter leaves no host out, so an empty list means the match itself was withdrawn.
    EXPECT_TRUE(FramesUntil([&] { return list("").empty(); }));
}

TEST(BrowserJob, OneEntryPerHostNameByRoomTime)
{
    // These stand for the ids an owner would hand out; the function under test is static and needs
    // no service.
    const std::map<std::string, int32_t> keys = {{"hostname", 52}, {"roomtime", 53}};
    // A null argument leaves the key out altogether, which is a different case from an empty text.
    auto host = [](const char* name, const char* time, uint16_t port) {
        OnlineKit::ListedServer s;
        s.publicPort = port;
        if (name) s.keys.emplace_back(52, name);
        if (time) s.keys.emplace_back(53, time);
        return s;
    };
    struct Case {
        const char* title;
        const char* name;
        const char* time;
        bool accepted;
        // The call removes a listed entry that has been beaten but never adds the new one, so port
        // 9 does not appear in these lists.
        std::vector<uint16_t> after; // ports listed afterwards (before the caller appends)
    } cases[] = {
        {"no host name", nullptr, "200", false, {1, 2}},
        {"no room time", "forest", nullptr, true, {1, 2}},
        {"a new name", "Desert", "050", true, {1, 2}},
        {"same name in other case, greater time", "FOREST", "200", true, {2}},
        {"equal time", "forest", "100", true, {2}},
        {"smaller time keeps the listed one", "Forest", "099", false, {1, 2}},
        {"ff beats 100 as text", "forest", "ff", true, {2}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because an accepted server may take an entry out of it.
        SGS_ServerList list = {host("Forest", "100", 1), host("Canyon", "300", 2)};
        // FOREST with 200 matches Forest with 100 apart from case, and 200 is not smaller, so port
        // 1 goes and the answer is true. With 099 the listed entry wins and the list stays whole.
        // Times are compared as text, so ff beats 100.
        EXPECT_EQ(CGS_BrowserHelper::AcceptAddedServer(list, host(c.name, c.time, 9), keys), c.accepted) << c.title;
        std::vector<uint16_t> ports;
        for (const auto& s : list) ports.push_back(s.publicPort);
        EXPECT_EQ(ports, c.after) << c.title;
    }
}

TEST_F(ServiceOwner, ASearchHandsOverTheHostsFoundAndACookieComesBackWithEventThree)
{
    StartService();
    // Another game hosts a match on the same service.
    OnlineKit::OnlineKit host(0x7F000001, m_service.Port());
    bool connected = false;
    ASSERT_EQ(host.PresenceConnect("rival", "rival@example.org", "rivalpw",
                                   [&](int32_t r, int32_t, uint32_t) { connected = r == 0; }, 1),
              0);
    // The host registers the same ids that the owner will give these two names, so the filter and
    // the listed keys mean the same on both sides.
    host.RegisterKey(51, "gamemode");
    host.RegisterKey(52, "hostname");
    // The kit asks back through the callbacks: one lists which keys the host has, the other writes
    // the value for a given key.
    ASSERT_EQ(host.ReportingStart(
                  3658,
                  [](uint32_t key, OnlineKit::ReplyBuffer& reply) {
                      if (key == 51) reply.AddInt(3);
                      if (key == 52) reply.AddText("Forest");
                  },
                  [](OnlineKit::KeyBuffer& keys) {
                      keys.AddKey(51);
                      keys.AddKey(52);
                  },
                  nullptr),
              0);
    host.ReportingThink();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The connect result arrives through the callback, so the client has to be pumped until it
    // comes or the time is up.
    while (!connected && std::chrono::steady_clock::now() < deadline) {
        host.PresenceProcess();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(connected);

    // Registered in this order so that gamemode becomes 51 and hostname 52, as on the host.
    m_system->AddReportKey("gamemode", 1);
    m_system->AddReportKey("hostname", 2);
    SGS_ServerList results;
    EXPECT_EQ(m_system->StartServerSearch(&results, "gamemode=3"), 2); // not connected yet
    LogIn();
    // The owner is connected by now, so this refusal is due to the missing result list alone.
    EXPECT_EQ(m_system->StartServerSearch(nullptr, ""), 2);
    // The owner fills the list through this pointer while the frames run, so the list has to stay
    // in place until the search has ended.
    ASSERT_EQ(m_system->StartServerSearch(&results, "gamemode=3"), 1);
    EXPECT_EQ(m_system->GetState(), ServiceState_Searching);
    EXPECT_EQ(m_system->SendNatCookie(0x0100007F, 3658), 2); // one job at a time
    ASSERT_TRUE(FramesUntil([&] { return Saw(ServiceEvent_SearchDone) || Saw(ServiceEvent_ServiceError); }));
    ASSERT_TRUE(Saw(ServiceEvent_SearchDone));
    EXPECT_EQ(m_system->GetState(), ServiceState_Connected);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].publicPort, 3658);

    // A search finished before its update ends hands over what it has, without an error.
    m_log.entries.clear();
    results.clear();
    ASSERT_EQ(m_system->StartServerSearch(&results, "gamemode=3"), 1);
    // Asks for the end only; the single Update below tells the event. How many hosts had arrived
    // by then is left open, so the results are not checked here.
    m_system->FinishServerSearch();
    m_system->Update();
    EXPECT_EQ(m_log.Events(), std::vector<int32_t>{ServiceEvent_SearchDone});
    EXPECT_EQ(m_system->GetState(), ServiceState_Connected);

    m_log.entries.clear();
    ASSERT_EQ(m_system->SendNatCookie(0x0100007F, 3658), 1);
    EXPECT_EQ(m_system->GetState(), ServiceState_SendingNatCookie);
    ASSERT_TRUE(FramesUntil([&] { return Saw(ServiceEvent_NatCookieSent) || Saw(ServiceEvent_ServiceError); }));
    EXPECT_EQ(m_log.Events(), std::vector<int32_t>{ServiceEvent_NatCookieSent});
    EXPECT_EQ(m_system->GetState(), ServiceState_Connected);
}

namespace {

// A queued request that the kit takes; the test plays the kit's reply through FindTask.
class QueuedRequestTask : public NET::GSTask {
public:
    void Begin() { Start(); }
    // Atomic because the service thread sends while the test thread reads.
    std::atomic<int> sends{0};

protected:
    void SendRequest() override { ++sends; }
    // With the flag cleared the request counts as out, and only OnReplyArrived, called by the
    // test, brings it back.
    void CheckRequestSent() override { SetReleasable(false); }
};

SharedHandle<QueuedRequestTask> MakeQueuedTask()
{
    // Begun before it is handed in: the task then waits in the start-requested state, and the
    // queue's first step sends it.
    auto task = SharedHandle<QueuedRequestTask>::Make();
    task->Begin();
    return task;
}

} // namespace

TEST_F(ServiceOwner, ATaskHandedInWhileOfflineFailsAtOnceAndIsNotQueued)
{
    StartService();
    auto task = MakeQueuedTask();
    // AddTask itself ends the task, so the result can be read straight away without a frame or a
    // service step.
    m_system->AddTask(task);
    EXPECT_EQ(task->GetState(), NET::GSTaskState_Failed);
    EXPECT_EQ(task->GetResult(), OnlineTaskResult(0, NET::GSTaskCode_Failed));
    EXPECT_EQ(m_system->GetActiveTaskCount(), 0u);
    EXPECT_EQ(task.GetCount(), 1) << "the queue kept no share";
}

TEST_F(ServiceOwner, QueuedTasksRunOneAtATimeAndRepliesFindThem)
{
    StartService();
    LogIn();
    auto first = MakeQueuedTask();
    auto second = MakeQueuedTask();
    m_system->AddTask(first);
    m_system->AddTask(second);
    ASSERT_TRUE(FramesUntil([&] { return first->GetState() == NET::GSTaskState_Running; }));
    // Several service steps later the second still waits its turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(second->GetState(), NET::GSTaskState_StartRequested);
    EXPECT_EQ(second->sends.load(), 0);
    EXPECT_GT(first->GetTaskId(), 0);
    // Ids are given in the order the tasks were handed in, and the waiting task already has one
    // before its request is sent.
    EXPECT_EQ(second->GetTaskId(), first->GetTaskId() + 1);

    SharedHandle<IGS_Task> found;
    ASSERT_TRUE(m_system->FindTask(first->GetTaskId(), found));
    EXPECT_EQ(found.Get(), static_cast<IGS_Task*>(first.Get()));
    EXPECT_TRUE(first->OnReplyArrived(OnlineTaskResult(0, NET::GSTaskCode_Success)));
    // The lookup gave out a share of its own. It is returned here so that the count at the end
    // shows only the test's handle.
    found.Release();
    ASSERT_TRUE(FramesUntil([&] { return second->GetState() == NET::GSTaskState_Running; }));
    EXPECT_EQ(first->GetState(), NET::GSTaskState_Succeeded);
    // The finished task leaves the queue some service steps after its reply, so the lookup is
    // repeated until it fails.
    ASSERT_TRUE(FramesUntil([&] { return !m_system->FindTask(first->GetTaskId(), found); }));
    EXPECT_EQ(first.GetCount(), 1) << "a released success is let go";
}

namespace {

// A list of one step whose task its owner fails with the storage-full code.
struct FullStorageProvider : NET::TaskListProvider {
    void FillStepNames(std::vector<std::string>& names) override { names.push_back("UPLOADFILE"); }
    int32_t StartStep(const char*, SharedHandle<NET::GSTask>& task) override
    {
        // The filler sends no request. Its result is set before the list ever sees it, so the step
        // is bound to fail with this code by its owner's decision.
        auto filler = SharedHandle<NET::FillerTask>::Make();
        filler->Begin();
        filler->SetResult(OnlineTaskResult(0, NET::GSTaskCode_RecordLimitReached));
        task = SharedHandle<NET::GSTask>(filler);
        return NET::TaskListDecision_TaskStarted;
    }
    void OnStepDone(const char*, const SharedHandle<NET::GSTask>&) override {}
    // Kept so the test can check that the step's exact result reaches the provider, not just the
    // fact of a failure.
    void OnFailed(const OnlineTaskResult& result) override { failed = result; }
    OnlineTaskResult failed;
};

} // namespace

TEST_F(ServiceOwner, AStepOrListFailedByItsOwnerKeepsTheSessionWhileAQueuedRequestFailingEndsIt)
{
    StartService();
    LogIn();
    auto list = SharedHandle<NET::TaskListTask>::Make();
    // The raw pointer is read again after Run, which works because the local list handle is still
    // held at that point.
    auto* provider = NET::TaskListTask::NewProvider<FullStorageProvider>();
    ASSERT_NE(provider, nullptr);
    list->Run(provider);
    m_system->AddTask(SharedHandle<IGS_Task>(list));
    // The test calls the list's Complete itself, as the owner's frame would. That call moves the
    // list on, while the service thread steps the same list from the queue.
    ASSERT_TRUE(FramesUntil([&] {
        list->Complete();
        return list->GetState() == NET::GSTaskState_Failed && m_system->GetActiveTaskCount() == 0;
    }));
    EXPECT_EQ(provider->failed, OnlineTaskResult(0, NET::GSTaskCode_RecordLimitReached));
    // The service's steps that would end the session have had their turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The result is ignored on purpose. Without the event this runs for the full ten seconds, and
    // if the event came it would end early and the next line would fail.
    FramesUntil([&] { return Saw(ServiceEvent_ServiceError); });
    EXPECT_FALSE(Saw(ServiceEvent_ServiceError));
    EXPECT_TRUE(m_system->IsLoggedIn()) << "a full storage is the player's question, not a broken session";

    auto request = MakeQueuedTask();
    m_system->AddTask(request);
    ASSERT_TRUE(FramesUntil([&] { return request->GetState() == NET::GSTaskState_Running; }));
    // The contrast to the list above: here the failure comes as the reply to a request that was
    // sent, not from an owner setting a result.
    EXPECT_TRUE(request->OnReplyArrived(OnlineTaskResult(0, NET::GSTaskCode_Failed)));
    EXPECT_TRUE(FramesUntil([&] { return Saw(ServiceEvent_ServiceError); })) << "a request of the service that fails still ends it";
}

TEST_F(ServiceOwner, ACancelledTaskStaysFindableUntilItsReplyComes)
{
    StartService();
    LogIn();
    auto task = MakeQueuedTask();
    m_system->AddTask(task);
    ASSERT_TRUE(FramesUntil([&] { return task->GetState() == NET::GSTaskState_Running; }));
    task->Cancel();
    // The service thread steps the task here, so the cancel takes effect some time after the call
    // and has to be waited for.
    ASSERT_TRUE(FramesUntil([&] { return task->GetState() == NET::GSTaskState_Cancelled; }));
    EXPECT_EQ(task->GetResult(), OnlineTaskResult(0, NET::GSTaskCode_Cancelled));
    ASSERT_TRUE(FramesUntil([&] { return m_system->GetActiveTaskCount() == 0; }));
    // The service still pumps and the request is out: the task is kept for the reply.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The cancelled task has left the active count but is held among the finished ones, where
    // FindTask still reaches it.
    EXPECT_EQ(m_system->GetFinishedTaskCount(), 1u);
    // Not releasable for two reasons together: its request is out, and the service still pumps, so
    // a reply may come.
    EXPECT_FALSE(task->CanRelease());
    SharedHandle<IGS_Task> found;
    ASSERT_TRUE(m_system->FindTask(task->GetTaskId(), found));
    found.Release();

    // False because the task had already ended. The reply is still needed: it marks the request as
    // back, and only then is the task dropped from the finished ones.
    EXPECT_FALSE(task->OnReplyArrived(OnlineTaskResult(0, NET::GSTaskCode_Success)));
    ASSERT_TRUE(FramesUntil([&] { return m_system->GetFinishedTaskCount() == 0; }));
    EXPECT_EQ(task->GetResult().GetCode(), NET::GSTaskCode_Cancelled);
    // The service thread lets its share go just after the list empties.
    EXPECT_TRUE(FramesUntil([&] { return task.GetCount() == 1; }));
}

TEST_F(ServiceOwner, LoggingOutEndsARunningTaskAsCancelled)
{
    StartService();
    LogIn();
    auto task = MakeQueuedTask();
    m_system->AddTask(task);
    ASSERT_TRUE(FramesUntil([&] { return task->GetState() == NET::GSTaskState_Running; }));
    // The request is still out when the session ends; no reply is played in this test.
    ASSERT_EQ(m_system->BeginDisconnect(), 1);
    ASSERT_TRUE(FramesUntil([&] { return m_system->GetState() == ServiceState_Idle; }));
    ASSERT_TRUE(FramesUntil([&] { return task->GetState() == NET::GSTaskState_Cancelled; }));
    EXPECT_EQ(task->GetResult().GetCode(), NET::GSTaskCode_Cancelled);
    // The service no longer pumps: nobody will answer, so the task may go.
    EXPECT_TRUE(task->CanRelease());
}

// A helper task that counts its steps and error notices.
struct CountingHelper : IGS_Task {
    // The counters are atomic since the service thread steps helpers while logged in, whereas
    // PollHelpers steps them on the test's thread.
    std::atomic<int> steps{0};
    std::atomic<int> errors{0};
    // 1 is the ordinary answer; a test sets 4 to make the step report a service error.
    std::atomic<int32_t> answer{1};
    // Called after the step has been recorded, so a helper that takes itself off the list here
    // still appears in the order.
    std::function<void()> onStep;
    // A plain vector without a lock: it is used only while the owner is offline and the test's own
    // thread does the stepping.
    std::vector<CountingHelper*>* order = nullptr;
    void Complete() override {}
    int32_t Update() override
    {
        ++steps;
        if (order) order->push_back(this);
        if (onStep) onStep();
        return answer.load();
    }
    void OnServiceError() override { ++errors; }
};

TEST_F(ServiceOwner, HelpersAreSteppedInOrderWhileTheyAreListed)
{
    StartService();
    std::vector<CountingHelper*> order;
    CountingHelper a, b, c, d;
    for (CountingHelper* h : {&a, &b, &c, &d}) h->order = &order;
    m_system->AddHelper(&a);
    // A null helper is ignored, as the order and the count below show.
    m_system->AddHelper(nullptr);
    m_system->AddHelper(&b);
    m_system->PollHelpers();
    EXPECT_EQ(order, (std::vector<CountingHelper*>{&a, &b}));
    m_system->RemoveHelper(&a);
    m_system->RemoveHelper(&d); // never listed: nothing changes
    EXPECT_EQ(m_system->GetHelperCount(), 1u);
    m_system->PollHelpers();
    EXPECT_EQ(order, (std::vector<CountingHelper*>{&a, &b, &b}));

    // A helper may take itself or a later one off the list from inside its step: the one
    // taken off is not stepped again, not even in the same round.
    order.clear();
    // The list changes while it is being walked. With b, c and d listed, b removes itself and c is
    // still stepped, then c removes d before its turn. The first round is b, c and the second c
    // alone.
    b.onStep = [&] { m_system->RemoveHelper(&b); };
    m_system->AddHelper(&c);
    c.onStep = [&] { m_system->RemoveHelper(&d); };
    m_system->AddHelper(&d);
    m_system->PollHelpers();
    EXPECT_EQ(order, (std::vector<CountingHelper*>{&b, &c}));
    m_system->PollHelpers();
    EXPECT_EQ(order, (std::vector<CountingHelper*>{&b, &c, &c}));
    EXPECT_EQ(d.steps.load(), 0);
    // The owner outlives these local helpers and holds plain pointers to them, so the last one
    // listed is taken off before the test returns.
    m_system->RemoveHelper(&c);
    EXPECT_EQ(m_system->GetHelperCount(), 0u);
}

TEST_F(ServiceOwner, AHelperStepAnsweringFourIsAServiceErrorThatHelpersHear)
{
    StartService();
    CountingHelper fine, failing;
    failing.answer = 4;
    m_system->AddHelper(&fine);
    m_system->AddHelper(&failing);
    m_system->PollHelpers();
    EXPECT_EQ(Error().category, 3);
    EXPECT_EQ(Error().code, 5);
    // Polling only records the error. The helpers hear of it in the Update that tells the
    // observers, and all of those listed hear it, not just the one that failed.
    EXPECT_EQ(fine.errors.load(), 0);
    m_system->Update();
    EXPECT_TRUE(Saw(ServiceEvent_ServiceError));
    EXPECT_EQ(fine.errors.load(), 1);
    EXPECT_EQ(failing.errors.load(), 1);
    m_system->RemoveHelper(&fine);
    m_system->RemoveHelper(&failing);
}

TEST_F(ServiceOwner, TheServiceThreadStepsHelpersOnlyWhileLoggedInAndStopsAtRemoval)
{
    StartService();
    CountingHelper helper;
    m_system->AddHelper(&helper);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(helper.steps.load(), 0); // nothing pumps while idle
    LogIn();
    // These steps come from the service thread; the frames only keep the owner going meanwhile.
    ASSERT_TRUE(FramesUntil([&] { return helper.steps.load() >= 3; }));
    m_system->RemoveHelper(&helper);
    // Read after RemoveHelper has returned: from then on no step may be running or begin, or the
    // count would differ after the wait.
    const int steps = helper.steps.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(helper.steps.load(), steps);
}

TEST_F(ServiceOwner, ThePresenceStatusReachesTheServiceOnceLoggedIn)
{
    StartService();
    OnlineService::OnlineService::Presence presence;
    // Set before the login: only the latest goes out, once there is a presence connection.
    m_system->SetPresenceStatus(2, u"In the menus", u"");
    m_system->SetPresenceStatus(1, u"Rally Vantaro", u"Stage 3 \u00e9");
    // The service knows nothing of the player yet, because both texts are still waiting in the
    // owner.
    EXPECT_FALSE(m_service.GetPresence(m_profileId, presence));
    LogIn();
    ASSERT_TRUE(FramesUntil([&] { return m_service.GetPresence(m_profileId, presence); }));
    EXPECT_EQ(presence.status, 1);
    EXPECT_EQ(presence.text, "Rally Vantaro");
    EXPECT_EQ(presence.location, "Stage 3 \xc3\xa9");

    // Each text is cut to 255 bytes of UTF-8 without splitting a character.
    const std::u16string longText(300, u'\u00e9');
    m_system->SetPresenceStatus(3, longText.c_str(), nullptr);
    // The status is part of the condition because the earlier presence would already satisfy the
    // lookup.
    ASSERT_TRUE(FramesUntil([&] { return m_service.GetPresence(m_profileId, presence) && presence.status == 3; }));
    // The character takes two bytes, so 255 bytes would cut the 128th in half; 127 whole
    // characters make 254.
    EXPECT_EQ(presence.text.size(), 254u);
    EXPECT_EQ(presence.text.substr(0, 2), "\xc3\xa9");
    // A null text is sent as an empty one and replaces the earlier location.
    EXPECT_EQ(presence.location, "");
}

namespace {

// A request whose send keeps the id the task had then: the id its reply will look it up by.
class IdRecordingTask : public NET::GSTask {
public:
    void Begin() { Start(); }
    std::atomic<int> sends{0};
    std::atomic<int32_t> sentWithId{0};

protected:
    void SendRequest() override
    {
        // Stored before the counter goes up, so a reader that sees one send also finds its id. An
        // id of 0 would mean that the task was sent before it had one.
        sentWithId = GetTaskId();
        ++sends;
    }
    void CheckRequestSent() override { SetReleasable(false); }
};

// A list of one step whose task sends a recorded request.
struct RecordedRequestProvider : NET::TaskListProvider {
    void FillStepNames(std::vector<std::string>& names) override { names.push_back("CREATERECORD"); }
    int32_t StartStep(const char*, SharedHandle<NET::GSTask>& task) override
    {
        // The provider keeps its own share of the task, through which the test reaches the request
        // that the list is running.
        request = SharedHandle<IdRecordingTask>::Make();
        request->Begin();
        task = SharedHandle<NET::GSTask>(request);
        return NET::TaskListDecision_TaskStarted;
    }
    void OnStepDone(const char*, const SharedHandle<NET::GSTask>&) override {}
    void OnFailed(const OnlineTaskResult&) override {}
    SharedHandle<IdRecordingTask> request;
};

} // namespace

TEST_F(ServiceOwner, AListStepsRequestSentBeforeTheQueueIsMergedIsFoundByItsReply)
{
    StartService();
    LogIn();
    auto list = SharedHandle<NET::TaskListTask>::Make();
    auto* provider = NET::TaskListTask::NewProvider<RecordedRequestProvider>();
    ASSERT_NE(provider, nullptr);
    list->Run(provider);
    // The service thread is held inside a helper's step, between two merges of its queue.
    std::atomic<bool> held{false}, release{false};
    CountingHelper gate;
    // The service thread stays in this loop until release is set. Once it is set it stays so, and
    // any later step of the gate passes straight through.
    gate.onStep = [&] {
        held = true;
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    // Helpers are stepped only while logged in, so the gate can close only after the login above.
    m_system->AddHelper(&gate);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!held.load() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(held.load());

    // The frame starts the step; the list's service step, as "GSThread" may run it the same
    // moment, sends the step's request at once.
    list->Complete();
    // The list is not handed to the owner in this test: Complete and Update are called here in
    // place of the frame and the service step, which fixes their order.
    ASSERT_EQ(list->GetListState(), NET::TaskListState_StepRunning);
    ASSERT_TRUE(provider->request);
    EXPECT_EQ(list->GetStepTask().Get(), static_cast<NET::GSTask*>(provider->request.Get()));
    list->Update();
    EXPECT_EQ(provider->request->sends.load(), 1);
    const int32_t sentWith = provider->request->sentWithId.load();
    EXPECT_GT(sentWith, 0) << "the request went out before its task had an id";
    SharedHandle<IGS_Task> found;
    EXPECT_TRUE(m_system->FindTask(sentWith, found)) << "the reply would find no task and be dropped";
    // The lookup has to reach the very task that was sent, while the service thread is still held
    // and cannot have merged its queue.
    EXPECT_EQ(found.Get(), static_cast<IGS_Task*>(provider->request.Get()));
    found.Release();

    // The gate is opened before it is removed, because its step uses local variables of this test
    // and has to end before they go.
    release = true;
    m_system->RemoveHelper(&gate);
    // The reply as the kit would hand it over: the step and the list end.
    ASSERT_TRUE(m_system->FindTask(sentWith, found));
    // The reply ends the step's task here; the list notices it only in the frames below.
    EXPECT_TRUE(provider->request->OnReplyArrived(OnlineTaskResult(0, NET::GSTaskCode_Success)));
    found.Release();
    // A share of its own, so the request can still be read after the list has ended, whatever then
    // becomes of the provider.
    SharedHandle<IdRecordingTask> request = provider->request;
    ASSERT_TRUE(FramesUntil([&] {
        list->Complete();
        return list->GetState() == NET::GSTaskState_Succeeded;
    }));
    EXPECT_EQ(request->GetState(), NET::GSTaskState_Succeeded);
    EXPECT_EQ(request->sends.load(), 1) << "the service thread's own steps send nothing again";
}
