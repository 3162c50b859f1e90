// The kit over the local online service: handlers run only inside the think or process
// call of their role, availability answers in bounded time, reporting gathers its values
// through the game's key handlers, and a second client's browser finds the host.
#include "platform/onlinekit/OnlineKit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/onlinekit/tests/ServiceTestSupport.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

using namespace OnlineKit;

namespace {

constexpr uint32_t kKitLoopback = 0x7F000001;

} // namespace

// The base class supplies the running service as m_service and the ids of its two accounts as
// m_hostId and m_guestId. Each test builds its own kits against m_service.Port().
class KitOverService : public kittest::ServiceWithAccounts {
protected:
    void SetUp() override
    {
        OnlineService::OnlineService::Settings settings;
        StartService("kit-", settings);
    }

    // Logs the kit in; the profile id the handler was given.
    int32_t LogIn(::OnlineKit::OnlineKit& kit, const char* nick, const char* email, const char* password)
    {
        // The handler writes to these locals by reference, so the function must keep processing
        // until it has run and not return earlier. Until calls PresenceProcess over and over,
        // since that is the call that runs the handler.
        bool called = false;
        int32_t result = -1, profile = 0;
        EXPECT_EQ(kit.PresenceConnect(nick, email, password,
                                      [&](int32_t r, int32_t p, uint32_t) {
                                          called = true;
                                          result = r;
                                          profile = p;
                                      },
                                      7),
                  0);
        EXPECT_TRUE(kittest::Until([&] { kit.PresenceProcess(); }, [&] { return called; }));
        // Success and refusal share one number, told apart by sign: a profile id comes back as it
        // is, while a refusal with code 0x104 comes back as -0x104.
        return result == 0 ? profile : -result;
    }
};

TEST_F(KitOverService, HandlersRunOnlyInsideTheirOwnCall)
{
    ::OnlineKit::OnlineKit kit(kKitLoopback, m_service.Port());
    bool connected = false;
    int32_t profile = 0;
    uint32_t tag = 0;
    // The 0 returned here says only that the request went out; whether the login succeeded is
    // known when the handler runs.
    ASSERT_EQ(kit.PresenceConnect("host", "host@example.org", "hostpw",
                                  [&](int32_t r, int32_t p, uint32_t t) {
                                      connected = r == 0;
                                      profile = p;
                                      tag = t;
                                  },
                                  0xABCD),
              0);
    // Other roles' calls read the reply but leave it to presence processing.
    ASSERT_TRUE(kittest::Until(
        [&] {
            kit.CoreThink();
            kit.BrowserThink();
            kit.ReportingThink();
        },
        [&] { return kit.WaitingReplyCount() > 0; }));
    EXPECT_FALSE(connected);
    // One call is enough, because the reply is already waiting in the kit.
    kit.PresenceProcess();
    EXPECT_TRUE(connected);
    EXPECT_EQ(profile, m_hostId);
    // The caller's tag comes back unchanged, so one handler can serve several requests.
    EXPECT_EQ(tag, 0xABCDu);
    EXPECT_EQ(kit.LoginTicket().size(), 24u);

    bool authenticated = false;
    std::vector<uint8_t> certificate;
    ASSERT_EQ(kit.AuthenticationLogin(
                  [&](int32_t transfer, int32_t login, const uint8_t* cert, const uint8_t* priv, uint32_t) {
                      authenticated = transfer == 0 && login == 0 && cert && priv;
                      // The bytes are copied while the handler runs, so the test does not depend
                      // on how long the kit keeps them.
                      if (cert) certificate.assign(cert, cert + 896);
                  },
                  1),
              0);
    // About 100 ms of presence processing gives the answer ample time to arrive. The handler must
    // still not run, because this login belongs to CoreThink.
    for (int i = 0; i < 50; ++i) {
        kit.PresenceProcess();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(authenticated);
    ASSERT_TRUE(kittest::Until([&] { kit.CoreThink(); }, [&] { return authenticated; }));
    ASSERT_EQ(certificate.size(), 896u);
    EXPECT_EQ(certificate[0], 1);
    // The profile id lies in bytes 4 to 7, lowest byte first: 0x01020304 would be stored as 04 03
    // 02 01.
    EXPECT_EQ(certificate[4] | certificate[5] << 8 | certificate[6] << 16 | certificate[7] << 24, m_hostId);
}

TEST_F(KitOverService, RefusedLoginsReachTheErrorHandlerThenTheConnectHandler)
{
    ::OnlineKit::OnlineKit kit(kKitLoopback, m_service.Port());
    std::vector<int32_t> errors;
    kit.SetPresenceErrorHandler([&](int32_t code) { errors.push_back(code); });
    // An unknown nick, a wrong e-mail and a wrong password are one answer.
    EXPECT_EQ(LogIn(kit, "nobody", "host@example.org", "hostpw"), -0x104);
    EXPECT_EQ(LogIn(kit, "host", "x@example.org", "hostpw"), -0x104);
    EXPECT_EQ(LogIn(kit, "host", "host@example.org", "nope"), -0x104);
    // Nothing is processed between the last LogIn and this check, so each error had been handed
    // over by the time LogIn returned, and exactly once per refusal.
    EXPECT_EQ(errors, (std::vector<int32_t>{0x104, 0x104, 0x104}));
    EXPECT_TRUE(kit.LoginTicket().empty());
}

TEST_F(KitOverService, ALoginElsewhereReachesTheFirstAsCodeSix)
{
    ::OnlineKit::OnlineKit first(kKitLoopback, m_service.Port()), second(kKitLoopback, m_service.Port());
    std::vector<int32_t> errors;
    first.SetPresenceErrorHandler([&](int32_t code) { errors.push_back(code); });
    // Both kits log in to the same account and both succeed: the later login wins and the earlier
    // one is told.
    ASSERT_EQ(LogIn(first, "guest", "guest@example.org", "guestpw"), m_guestId);
    ASSERT_EQ(LogIn(second, "guest", "guest@example.org", "guestpw"), m_guestId);
    // The first kit asked for nothing, so the notice comes unrequested and is found only by going
    // on with its presence processing.
    ASSERT_TRUE(kittest::Until([&] { first.PresenceProcess(); }, [&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<int32_t>{6});
    // Losing the login also takes the ticket away.
    EXPECT_TRUE(first.LoginTicket().empty());
}

TEST_F(KitOverService, AHostsKeysReachAnotherClientsBrowser)
{
    ::OnlineKit::OnlineKit host(kKitLoopback, m_service.Port()), guest(kKitLoopback, m_service.Port());
    ASSERT_EQ(LogIn(host, "host", "host@example.org", "hostpw"), m_hostId);
    ASSERT_EQ(LogIn(guest, "guest", "guest@example.org", "guestpw"), m_guestId);

    // The key handler captures this by reference and reads it when the kit gathers values, so a
    // later assignment changes what the next report contains.
    int32_t mode = 3;
    // Registering ties a number to a name: handlers and list requests use the number 51, filters
    // use the name "gamemode".
    host.RegisterKey(51, "gamemode");
    host.RegisterKey(52, "hostname");
    ASSERT_EQ(host.ReportingStart(
                  3658,
                  [&](uint32_t key, ReplyBuffer& reply) {
                      // The handler is asked for one key at a time and adds the value for that key
                      // alone.
                      if (key == 51) reply.AddInt(mode);
                      if (key == 52) reply.AddText("Forest stage");
                  },
                  [](KeyBuffer& keys) {
                      // This second handler says which keys the host has; the first one then
                      // supplies their values.
                      keys.AddKey(51);
                      keys.AddKey(52);
                  },
                  nullptr),
              0);
    // This step sends the first report. Without it the guest's list would have no host to find.
    host.ReportingThink();

    // One list update: the hosts it found, whether it completed, the query error.
    auto list = [&](const std::string& filter, std::string* reason = nullptr) {
        // The locals are captured by the two handlers, so the lambda waits for the completion
        // before it returns them.
        std::vector<ListedServer> found;
        bool done = false, completed = false;
        EXPECT_EQ(guest.ListUpdate({51, 52}, filter, [&](const ListedServer& s) { found.push_back(s); },
                                   [&](bool c, const std::string& why) {
                                       done = true;
                                       completed = c;
                                       if (reason) *reason = why;
                                   }),
                  0);
        EXPECT_TRUE(kittest::Until([&] { guest.BrowserThink(); }, [&] { return done; }));
        // Passing a reason doubles as the expectation that the query fails: with nullptr the
        // update must complete, with a string it must not.
        EXPECT_EQ(completed, reason == nullptr);
        return found;
    };
    std::vector<ListedServer> found = list("gamemode=3");
    // ASSERT, because the lines below read found[0].
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].publicPort, 3658);
    // The host name is the account's nick, whatever the host wrote.
    EXPECT_EQ(found[0].keys, (std::vector<std::pair<uint32_t, std::string>>{{51, "3"}, {52, "host"}}));
    EXPECT_EQ(guest.PublicAddress(), 0x0100007Fu);

    // A changed value is sent at the next reporting step after the state change only.
    mode = 5;
    // No StateChanged has been called, so this step must not send the 5, and the filter for 3
    // still finds the host.
    host.ReportingThink();
    EXPECT_EQ(list("gamemode=3").size(), 1u);
    // This only marks the values as changed; the ReportingThink after it gathers and sends them.
    host.StateChanged();
    host.ReportingThink();
    // The service reads the update before the guest's later request on its poll loop.
    EXPECT_TRUE(kittest::Until([] {}, [&] { return list("gamemode=5").size() == 1; }));

    std::string reason;
    // A comparison without a right side is refused by the query, and the refusal arrives as text
    // through the completion handler.
    list("gamemode=", &reason);
    EXPECT_FALSE(reason.empty());

    host.ReportingShutdown();
    // The empty filter matches every host, so an empty list means the host is gone. The first
    // lambda does nothing because list() already runs the guest's BrowserThink.
    EXPECT_TRUE(kittest::Until([] {}, [&] { return list("").empty(); }));
}

TEST(Kit, AvailabilityAnswersUnavailableWhenNoServiceAnswers)
{
    // It is set inside the block and used after it: the service is destroyed at the closing brace,
    // which leaves a port number that was valid a moment ago and that nobody listens on.
    uint16_t port = 0;
    {
        OnlineService::OnlineService service;
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = QelTest::TempFolder() + "gone.db";
        std::string error;
        ASSERT_TRUE(service.Start(settings, error)) << error;
        port = service.Port();
    }
    ::OnlineKit::OnlineKit kit(kKitLoopback, port);
    // Taken before the check starts, so the bound covers all of it.
    const auto start = std::chrono::steady_clock::now();
    kit.AvailabilityStart("Qel2011pc");
    int answer = kAvailabilityWaiting;
    // The time limit keeps a check that never answers from hanging the test; the answer would then
    // still be kAvailabilityWaiting and the next comparison fails.
    while (answer == kAvailabilityWaiting && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
        answer = kit.AvailabilityThink();
    EXPECT_EQ(answer, kUnavailable);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST_F(KitOverService, AvailabilityAnswersWhatTheServiceSays)
{
    ::OnlineKit::OnlineKit kit(kKitLoopback, m_service.Port());
    kit.AvailabilityStart("Qel2011pc");
    int answer = kAvailabilityWaiting;
    // AvailabilityThink returns the state directly, with no handler, so the step stores it and the
    // condition looks at it.
    EXPECT_TRUE(kittest::Until([&] { answer = kit.AvailabilityThink(); }, [&] { return answer != kAvailabilityWaiting; }));
    EXPECT_EQ(answer, kAvailable);
}

TEST(Kit, KeyBufferTakesIdsOneTo254)
{
    KeyBuffer keys;
    EXPECT_FALSE(keys.AddKey(0));
    EXPECT_TRUE(keys.AddKey(1));
    EXPECT_TRUE(keys.AddKey(254));
    EXPECT_FALSE(keys.AddKey(255));
    // The same id may be added repeatedly and each one takes a place. With 1 and 254 already in,
    // 252 of the 300 are taken and the other 48 refused, which gives 254.
    for (int i = 0; i < 300; ++i) keys.AddKey(51);
    EXPECT_EQ(keys.Keys().size(), 254u);
}

TEST(Kit, HostNamesResolveThroughASeamTestsCanFail)
{
    std::string dotted;
    ASSERT_TRUE(ResolveHostName("localhost", dotted));
    EXPECT_EQ(dotted, "127.0.0.1");
    SetHostResolver([](const std::string& name, std::string& out) {
        if (name == "natneg2.localhost") return false;
        out = "127.0.0.1";
        return true;
    });
    EXPECT_TRUE(ResolveHostName("localhost", dotted));
    EXPECT_FALSE(ResolveHostName("natneg2.localhost", dotted));
    // The resolver is shared by the whole process, so it is put back; otherwise later tests would
    // get the replacement's answers.
    SetHostResolver(nullptr);
}

TEST_F(KitOverService, CompetitionAnswersRunInsideCompetitionThinkAndSessionsAreShared)
{
    ::OnlineKit::OnlineKit host(kKitLoopback, m_service.Port());
    ::OnlineKit::OnlineKit guest(kKitLoopback, m_service.Port());
    // No connection yet: refused, and the handler never runs.
    bool refusedCalled = false;
    // The 1 says that the request was refused at once. refusedCalled is looked at only near the
    // end, after the host has gone through several kinds of processing.
    EXPECT_EQ(host.CompetitionCreateSession([&](const std::string&) { refusedCalled = true; }), 1);
    ASSERT_EQ(LogIn(host, "host", "host@example.org", "hostpw"), m_hostId);
    ASSERT_EQ(LogIn(guest, "guest", "guest@example.org", "guestpw"), m_guestId);

    std::string session;
    bool answered = false;
    ASSERT_EQ(host.CompetitionCreateSession([&](const std::string& id) {
        answered = true;
        session = id;
    }),
              0);
    // Other roles' calls leave the answer for the competition call.
    ASSERT_TRUE(kittest::Until(
        [&] {
            host.CoreThink();
            host.PresenceProcess();
        },
        [&] { return host.WaitingReplyCount() > 0; }));
    EXPECT_FALSE(answered);
    // The answer is already waiting, so a single call must deliver it.
    host.CompetitionThink();
    ASSERT_TRUE(answered);
    EXPECT_EQ(session.size(), 40u);

    // The right length alone is not enough: forty times Q is refused, and so is the real id
    // without its first character, at 39. Only the id the host was given is accepted.
    EXPECT_EQ(guest.CompetitionSetSessionId(std::string(40, 'Q'), 5000), 1);
    EXPECT_EQ(guest.CompetitionSetSessionId(session.substr(1), 5000), 1);
    EXPECT_EQ(guest.CompetitionSetSessionId(session, 5000), 0);
    // The marker cannot be an empty string, because an empty id is itself an answer: it is how a
    // refusal arrives.
    std::string connection = "unset";
    ASSERT_EQ(guest.CompetitionReportIntention(false, [&](const std::string& id) { connection = id; }), 0);
    ASSERT_TRUE(kittest::Until([&] { guest.CompetitionThink(); }, [&] { return connection != "unset"; }));
    int32_t account = 0;
    std::string owner;
    // The service is asked directly: the connection id must lead to the guest's account and to the
    // session the host created, which shows that the two clients share it.
    ASSERT_TRUE(m_service.FindCompetitionConnection(connection, account, owner));
    EXPECT_EQ(account, m_guestId);
    EXPECT_EQ(owner, session);
    EXPECT_FALSE(refusedCalled);

    // A connection that goes away refuses whoever still waits: the service is gone before it
    // could answer (an answer sent before it went would still be the answer).
    m_service.Stop();
    std::string late = "unset";
    // The request is still accepted, since the kit has not yet noticed that the service is gone.
    // The loss shows only in the processing below, which runs the handler with an empty id.
    ASSERT_EQ(guest.CompetitionReportIntention(false, [&](const std::string& id) { late = id; }), 0);
    ASSERT_TRUE(kittest::Until([&] { guest.CompetitionThink(); }, [&] { return late != "unset"; }));
    EXPECT_TRUE(late.empty());
}

TEST_F(KitOverService, TheAccountCheckAnswersOneCodeForAnyWrongTextWithoutLoggingIn)
{
    ::OnlineKit::OnlineKit kit(kKitLoopback, m_service.Port());
    ASSERT_EQ(kit.PresenceInitialise(12443, 1, 0), 0);
    // Each row changes one detail of a correct account. The unknown nick and the foreign e-mail
    // must give the same code as the wrong password, so the answer does not tell which detail was
    // wrong.
    const struct {
        const char* nick;
        const char* email;
        const char* password;
        int32_t result;
    } cases[] = {
        {"host", "host@example.org", "hostpw", OnlineService::kCheckUserOk},
        {"host", "other@example.org", "hostpw", OnlineService::kCheckUserBadPassword},
        {"nobody", "host@example.org", "hostpw", OnlineService::kCheckUserBadPassword},
        {"host", "host@example.org", "wrong", OnlineService::kCheckUserBadPassword},
    };
    for (const auto& c : cases) {
        int32_t result = -1;
        EXPECT_EQ(kit.PresenceCheckUser(c.nick, c.email, c.password, [&](int32_t r) { result = r; }), 0) << c.nick;
        // No processing call stands between the request and this check: unlike the login,
        // PresenceCheckUser has run its handler by the time it returns.
        EXPECT_EQ(result, c.result) << c.nick << " " << c.email << " " << c.password;
    }
    EXPECT_TRUE(kit.LoginTicket().empty()) << "a check is not a login";
    kit.PresenceDestroy();
    EXPECT_FALSE(kit.Connected());
    // -1 is a value the test sets itself, so finding it unchanged below shows that the handler did
    // not run.
    int32_t result = -1;
    EXPECT_EQ(kit.PresenceCheckUser("host", "host@example.org", "hostpw", [&](int32_t r) { result = r; }), 1);
    EXPECT_EQ(result, -1) << "without a connection the handler never runs";
}
