// The kit's connection against the local online service on a free loopback port, the
// database in this test's own temporary folder: login, authentication, a host reporting
// keys that another client's filtered list update finds, and what ends a listing.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/onlinekit/ServiceConnection.h"
#include "platform/onlinekit/tests/AnotherUser.h"
#include "platform/onlinekit/tests/ServiceTestSupport.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/CompetitionReport.h"
#include "platform/onlineservice/OnlineService.h"
#include "platform/onlineservice/PostgresDatabase.h"
#include "platform/onlineservice/RecordFrame.h"
#include "platform/onlineservice/tests/PostgresTestServer.h"

using namespace OnlineKit;
using OnlineService::FrameKind;
using OnlineService::FrameWriter;

namespace {

// Every wait of these tests: long enough for a loaded machine, never a hang.
constexpr int kWaitMs = 5000;
constexpr uint32_t kLoopback = 0x7F000001;

// Sends the frame and waits for the reply of the given kind to the request.
KitReply AskService(ServiceConnection& c, FrameWriter frame, uint32_t id, FrameKind answer)
{
    std::string error;
    KitReply reply;
    reply.result = -12345;
    EXPECT_TRUE(c.Send(frame.Finish(), error)) << error;
    EXPECT_TRUE(c.WaitFor(id, answer, kWaitMs, error)) << error;
    EXPECT_TRUE(c.Take(id, reply));
    return reply;
}

// A connection to the service on that port, logged in as the account (its password the nick's
// and "pw").
void LogIn(ServiceConnection& c, uint16_t port, const std::string& nick)
{
    std::string error;
    ASSERT_TRUE(c.Connect(kLoopback, port, kWaitMs, error)) << error;
    const uint32_t id = c.NextRequestId();
    ASSERT_EQ(AskService(c, FrameWriter(FrameKind::PresenceConnect, id).Text(nick).Text(nick + "@example.org").Text(nick + "pw"),
                         id, FrameKind::ConnectReply)
                  .result,
              0)
        << nick;
}

// Another user of the database, holding a table of the service's until it rolls back.
struct TableHolder {
    OnlineService::PostgresDatabase db;
    bool Hold(const std::string& location, const std::string& table, std::string& why)
    {
        OnlineService::PostgresDatabase::Timeouts timeouts;
        timeouts.idleInTransactionMs = 60000; // it holds the table for the whole test
        db.SetTimeouts(timeouts);
        if (!db.Open(location, why)) return false;
        if (db.Execute("BEGIN") && db.Execute("LOCK TABLE " + table + " IN ACCESS EXCLUSIVE MODE")) return true;
        why = db.Error();
        return false;
    }
    bool Release() { return db.Execute("ROLLBACK"); }
};

} // namespace

class LoopbackService : public kittest::ServiceWithAccounts {
protected:
    void SetUp() override
    {
        OnlineService::OnlineService::Settings settings;
        settings.availability = Availability();
        settings.statistics.playerTable = "PLAYERS";
        settings.statistics.gameTable = "GAMES";
        settings.statistics.keyNames = {{31, "KEY_RACES"}, {32, "KEY_LONGEST_JUMP"}, {33, "KEY_G_RACES"}};
        Adjust(settings);
        StartService("service-", settings);
        if (HasFatalFailure()) return;
        ASSERT_NE(m_service.Port(), 0);
    }
    void TearDown() override { m_service.Stop(); }
    virtual int32_t Availability() const { return 1; }
    virtual void Adjust(OnlineService::OnlineService::Settings&) const {}

    void Connect(ServiceConnection& c)
    {
        std::string error;
        ASSERT_TRUE(c.Connect(kLoopback, m_service.Port(), kWaitMs, error)) << error;
    }
    KitReply Ask(ServiceConnection& c, FrameWriter frame, uint32_t id, FrameKind answer)
    {
        return AskService(c, std::move(frame), id, answer);
    }
    KitReply Login(ServiceConnection& c, const char* nick, const char* email, const char* password)
    {
        const uint32_t id = c.NextRequestId();
        return Ask(c, FrameWriter(FrameKind::PresenceConnect, id).Text(nick).Text(email).Text(password), id,
                   FrameKind::ConnectReply);
    }
    // A list update; the hosts it names, then its end.
    std::vector<KitReply> List(ServiceConnection& c, const std::string& filter, KitReply* end = nullptr)
    {
        const uint32_t id = c.NextRequestId();
        std::string error;
        EXPECT_TRUE(c.Send(FrameWriter(FrameKind::ListUpdate, id).U32(2).U32(51).U32(52).Text(filter).Finish(), error));
        std::vector<KitReply> found;
        for (;;) {
            KitReply r;
            if (!c.Take(id, r)) {
                if (!c.Receive(kWaitMs, error)) {
                    ADD_FAILURE() << error;
                    return found;
                }
                if (!c.Take(id, r)) {
                    ADD_FAILURE() << "no end of the list update";
                    return found;
                }
            }
            if (r.kind == FrameKind::ServerAdded) {
                found.push_back(r);
                continue;
            }
            if (end) *end = r;
            return found;
        }
    }
    void Report(ServiceConnection& c, FrameKind kind, uint16_t gamePort, const char* mode)
    {
        const uint32_t id = c.NextRequestId();
        FrameWriter w(kind, id);
        if (kind == FrameKind::ReportStart) w.U16(gamePort);
        w.U32(2).U32(51).Text("gamemode").Text(mode).U32(52).Text("hostname").Text("Forest stage");
        EXPECT_EQ(Ask(c, std::move(w), id, FrameKind::Done).result, 0);
    }
};

namespace {

bool IsCompetitionId(const std::string& id)
{
    if (id.size() != 40) return false;
    for (char ch : id)
        if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
    return true;
}

} // namespace

TEST_F(LoopbackService, CompetitionSessionsAreMadeTakenAndReportedByLoggedInMachines)
{
    ServiceConnection host, guest, stranger;
    Connect(host);
    Connect(guest);
    Connect(stranger);
    const auto create = [&](ServiceConnection& c) {
        const uint32_t id = c.NextRequestId();
        return Ask(c, FrameWriter(FrameKind::CompetitionCreate, id), id, FrameKind::CompetitionReply);
    };
    const auto setSession = [&](ServiceConnection& c, const std::string& session) {
        const uint32_t id = c.NextRequestId();
        return Ask(c, FrameWriter(FrameKind::CompetitionSetSession, id).Bytes(session.data(), session.size()), id,
                   FrameKind::Done);
    };
    const auto intention = [&](ServiceConnection& c) {
        const uint32_t id = c.NextRequestId();
        return Ask(c, FrameWriter(FrameKind::CompetitionIntention, id).U8(0), id, FrameKind::CompetitionReply);
    };

    // Nothing before a login, and an intention needs a session.
    EXPECT_EQ(create(stranger).result, 1);
    ASSERT_EQ(Login(host, "host", "host@example.org", "hostpw").result, 0);
    ASSERT_EQ(Login(guest, "guest", "guest@example.org", "guestpw").result, 0);
    EXPECT_EQ(intention(guest).result, 1);

    const KitReply made = create(host);
    ASSERT_EQ(made.result, 0);
    EXPECT_TRUE(IsCompetitionId(made.competitionId)) << made.competitionId;
    const KitReply other = create(host);
    ASSERT_EQ(other.result, 0);
    EXPECT_NE(other.competitionId, made.competitionId);
    EXPECT_EQ(m_service.CompetitionSessionCount(), 2u);

    // Only a session the service made can be taken, and only when logged in.
    EXPECT_EQ(setSession(guest, std::string(40, 'A')).result, 1);
    EXPECT_EQ(setSession(stranger, made.competitionId).result, 1);
    EXPECT_EQ(setSession(guest, made.competitionId).result, 0);
    EXPECT_EQ(setSession(host, made.competitionId).result, 0);

    // Each intention gets its own connection id, bound to the account and the session.
    const KitReply hostConnection = intention(host);
    const KitReply guestConnection = intention(guest);
    ASSERT_EQ(hostConnection.result, 0);
    ASSERT_EQ(guestConnection.result, 0);
    EXPECT_TRUE(IsCompetitionId(guestConnection.competitionId));
    EXPECT_NE(hostConnection.competitionId, guestConnection.competitionId);
    int32_t account = 0;
    std::string session;
    ASSERT_TRUE(m_service.FindCompetitionConnection(guestConnection.competitionId, account, session));
    EXPECT_EQ(account, m_guestId);
    EXPECT_EQ(session, made.competitionId);
    ASSERT_TRUE(m_service.FindCompetitionConnection(hostConnection.competitionId, account, session));
    EXPECT_EQ(account, m_hostId);
    EXPECT_FALSE(m_service.FindCompetitionConnection(std::string(40, 'z'), account, session));
    EXPECT_EQ(m_service.ConnectionCount(), 3);
}

TEST_F(LoopbackService, ACompetitionFrameWithFieldsOfTheWrongSizeClosesThatConnection)
{
    ServiceConnection c, bystander;
    Connect(c);
    Connect(bystander);
    ASSERT_EQ(Login(c, "host", "host@example.org", "hostpw").result, 0);
    std::string error;
    // A session id one byte short.
    ASSERT_TRUE(c.Send(FrameWriter(FrameKind::CompetitionSetSession, 9).Bytes(std::string(39, 'a').data(), 39).Finish(),
                       error));
    EXPECT_FALSE(c.WaitFor(9, FrameKind::Done, kWaitMs, error));
    EXPECT_FALSE(c.IsOpen());
    const uint32_t id = bystander.NextRequestId();
    EXPECT_EQ(Ask(bystander, FrameWriter(FrameKind::CompetitionCreate, id), id, FrameKind::CompetitionReply).result, 1);
}

TEST_F(LoopbackService, LoginAuthenticationAndWrongCredentials)
{
    ServiceConnection c;
    Connect(c);
    const uint32_t avail = c.NextRequestId();
    EXPECT_EQ(Ask(c, FrameWriter(FrameKind::Availability, avail).Text("Qel2011pc"), avail, FrameKind::AvailabilityReply).result, 1);

    // Authentication before a login is refused.
    uint32_t id = c.NextRequestId();
    EXPECT_NE(Ask(c, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply).result, 0);

    EXPECT_EQ(Login(c, "nobody", "host@example.org", "hostpw").result, 0x104);
    EXPECT_EQ(Login(c, "host", "wrong@example.org", "hostpw").result, 0x104);
    EXPECT_EQ(Login(c, "host", "host@example.org", "wrong").result, 0x104);
    const KitReply ok = Login(c, "host", "host@example.org", "hostpw");
    EXPECT_EQ(ok.result, 0);
    EXPECT_EQ(ok.profileId, m_hostId);
    EXPECT_EQ(ok.text.size(), 24u);
    const KitReply again = Login(c, "host", "host@example.org", "hostpw");
    EXPECT_NE(again.text, ok.text); // a fresh ticket each login

    id = c.NextRequestId();
    const KitReply auth = Ask(c, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply);
    ASSERT_EQ(auth.result, 0);
    ASSERT_EQ(auth.certificate.size(), 896u);
    ASSERT_EQ(auth.privateData.size(), 536u);
    EXPECT_EQ(auth.certificate[0], 1);
    EXPECT_EQ(auth.certificate[1] | auth.certificate[2] | auth.certificate[3], 0);
    const uint32_t certId = uint32_t(auth.certificate[4]) | uint32_t(auth.certificate[5]) << 8 |
                            uint32_t(auth.certificate[6]) << 16 | uint32_t(auth.certificate[7]) << 24;
    EXPECT_EQ(certId, uint32_t(m_hostId));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&auth.certificate[8])), "host");

    id = c.NextRequestId();
    EXPECT_EQ(Ask(c, FrameWriter(FrameKind::UsageReport, id).U32(uint32_t(m_hostId)).I32(13677).Text("6.99.5.0").I32(0), id,
                  FrameKind::Done).result, 1);
    id = c.NextRequestId();
    EXPECT_EQ(Ask(c, FrameWriter(FrameKind::NatCookie, id).U32(0x0100007F).U16(3658).I32(77), id, FrameKind::Done).result, 0);
}

TEST_F(LoopbackService, ASecondLoginOfAnAccountTellsTheFirstCodeSix)
{
    ServiceConnection first, second;
    Connect(first);
    Connect(second);
    ASSERT_EQ(Login(first, "guest", "guest@example.org", "guestpw").result, 0);
    ASSERT_EQ(Login(second, "guest", "guest@example.org", "guestpw").result, 0);
    std::string error;
    ASSERT_TRUE(first.WaitFor(0, FrameKind::PresenceError, kWaitMs, error)) << error;
    KitReply notice;
    ASSERT_TRUE(first.Take(0, notice));
    EXPECT_EQ(notice.result, 6);
    // The second stays logged in: it may authenticate, the first may not.
    uint32_t id = second.NextRequestId();
    EXPECT_EQ(Ask(second, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply).result, 0);
    id = first.NextRequestId();
    EXPECT_NE(Ask(first, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply).result, 0);
}

// Its look at the logins claimed reads the first login's claim and is answered only after a
// second login of the account, made on the other worker meanwhile: that claim is older than
// the second login and leaves it standing; the first login is the one that ends.
class HeldLoginPollService : public LoopbackService {
protected:
    void Adjust(OnlineService::OnlineService::Settings& settings) const override { settings.holdLoginPoll = true; }
};

TEST_F(HeldLoginPollService, ALookAnsweredAfterALaterLoginEndsOnlyTheEarlierOne)
{
    ServiceConnection first, second;
    Connect(first);
    Connect(second);
    ASSERT_EQ(Login(first, "guest", "guest@example.org", "guestpw").result, 0);
    for (int i = 0; i < kWaitMs && m_service.HeldLoginPolls() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(m_service.HeldLoginPolls(), 1);
    ASSERT_EQ(Login(second, "guest", "guest@example.org", "guestpw").result, 0);
    std::string error;
    ASSERT_TRUE(first.WaitFor(0, FrameKind::PresenceError, kWaitMs, error)) << error;
    // The held look was answered with the second login's reply, before this answer.
    uint32_t id = second.NextRequestId();
    EXPECT_EQ(Ask(second, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply).result, 0);
    KitReply notice;
    EXPECT_FALSE(second.Take(0, notice)) << "told code " << notice.result;
    id = first.NextRequestId();
    EXPECT_NE(Ask(first, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply).result, 0);
}

// A listing carries the address the service saw the host come from and the host's own one
// as it said, and each asker is told the address it comes from: machines behind one router
// see the same public address and meet at their own.
TEST_F(LoopbackService, AListingNamesTheHostsSeenAndOwnAddressesAndAnAskerIsToldItsOwn)
{
    ServiceConnection host, guest;
    host.SetLocalAddress(0x7F000002u);
    guest.SetLocalAddress(0x7F000003u);
    Connect(host);
    Connect(guest);
    EXPECT_EQ(host.LocalAddress(), 0x7F000002u);
    ASSERT_EQ(Login(host, "host", "host@example.org", "hostpw").result, 0);
    ASSERT_EQ(Login(guest, "guest", "guest@example.org", "guestpw").result, 0);
    // Only a unicast address is taken as the machine's own.
    for (const uint32_t refused : {0u, 0x00000001u, 0xE0000001u, 0xFFFFFFFFu}) {
        const uint32_t id = host.NextRequestId();
        EXPECT_EQ(Ask(host, FrameWriter(FrameKind::ReportAddress, id).U32(refused), id, FrameKind::Done).result, 1)
            << refused;
    }
    const uint32_t id = host.NextRequestId();
    EXPECT_EQ(Ask(host, FrameWriter(FrameKind::ReportAddress, id).U32(0x0A000005u), id, FrameKind::Done).result, 0);
    Report(host, FrameKind::ReportStart, 3658, "3");
    KitReply end;
    const std::vector<KitReply> found = List(guest, "gamemode=3", &end);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].server.publicAddress, "127.0.0.2");
    EXPECT_EQ(found[0].server.privateAddress, "10.0.0.5");
    EXPECT_EQ(found[0].server.publicPort, 3658);
    EXPECT_EQ(end.publicAddress, 0x0300007Fu) << "127.0.0.3 in network order";
    // Without a word of its own, its own address is the one seen (the account's login from
    // elsewhere takes the place of the first).
    ServiceConnection other;
    other.SetLocalAddress(0x7F000004u);
    Connect(other);
    ASSERT_EQ(Login(other, "host", "host@example.org", "hostpw").result, 0);
    Report(other, FrameKind::ReportStart, 3659, "4");
    const std::vector<KitReply> second = List(guest, "gamemode=4");
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].server.publicAddress, "127.0.0.4");
    EXPECT_EQ(second[0].server.privateAddress, "127.0.0.4");
}

// A client asking searches in a loop gets its burst, then waits its turn: another client's
// request, asked after the whole loop was sent, is answered meanwhile, and the loop's last
// search waits on after the burst: of 40 at 8 a second after 16, the last is taken no
// sooner than 23/8 s after the first. (The looper reads on the wall clock, so only that
// lower bound is checked: a loaded machine stretches it, never shortens it.)
TEST_F(LoopbackService, SearchesAskedInALoopArePacedAndLeaveRoomForOthers)
{
    ServiceConnection looper, other;
    Connect(looper);
    Connect(other);
    ASSERT_EQ(Login(looper, "host", "host@example.org", "hostpw").result, 0);
    std::vector<uint8_t> loop;
    std::vector<uint32_t> ids;
    for (int i = 0; i < 40; ++i) {
        ids.push_back(looper.NextRequestId());
        const std::vector<uint8_t> ask = FrameWriter(FrameKind::ListUpdate, ids.back()).U32(0).Text("").Finish();
        loop.insert(loop.end(), ask.begin(), ask.end());
    }
    std::string error;
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_TRUE(looper.Send(loop, error)) << error;
    const uint32_t id = other.NextRequestId();
    EXPECT_EQ(Ask(other, FrameWriter(FrameKind::Availability, id).Text("Qel2011pc"), id, FrameKind::AvailabilityReply).kind,
              FrameKind::AvailabilityReply);
    // Every search of the loop is answered, in its turn.
    for (uint32_t asked : ids) ASSERT_TRUE(looper.WaitFor(asked, FrameKind::UpdateComplete, kWaitMs, error)) << error;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
    EXPECT_GE(took, 23.0 / 8.0) << "the loop was not paced after its burst";
}

TEST_F(LoopbackService, AReportedHostIsFoundByFilterUntilItLeaves)
{
    ServiceConnection host, guest;
    Connect(host);
    Connect(guest);
    ASSERT_EQ(Login(host, "host", "host@example.org", "hostpw").result, 0);
    ASSERT_EQ(Login(guest, "guest", "guest@example.org", "guestpw").result, 0);
    Report(host, FrameKind::ReportStart, 3658, "3");

    KitReply end;
    std::vector<KitReply> found = List(guest, "gamemode=3", &end);
    ASSERT_EQ(found.size(), 1u);
    const ListedServer& s = found[0].server;
    EXPECT_EQ(s.publicAddress, "127.0.0.1");
    EXPECT_EQ(s.publicPort, 3658);
    EXPECT_EQ(s.privateAddress, "127.0.0.1");
    EXPECT_EQ(s.privatePort, 3658);
    EXPECT_TRUE(s.hasPrivate);
    EXPECT_EQ(s.ownerProfileId, m_hostId) << "the listing names its account by the service's own id";
    // The host name is the account's nick, not what the client wrote.
    const std::vector<std::pair<uint32_t, std::string>> keys = {{51, "3"}, {52, "host"}};
    EXPECT_EQ(s.keys, keys);
    EXPECT_EQ(end.kind, FrameKind::UpdateComplete);
    EXPECT_EQ(end.publicAddress, 0x0100007Fu); // 127.0.0.1 in network order
    EXPECT_EQ(List(guest, "").size(), 1u);
    EXPECT_TRUE(List(guest, "gamemode=4").empty());

    // A state change updates the listing.
    Report(host, FrameKind::ReportUpdate, 0, "4");
    EXPECT_TRUE(List(guest, "gamemode=3").empty());
    EXPECT_EQ(List(guest, "gamemode=4").size(), 1u);

    // A filter that is not one is a query error, and the connection goes on.
    List(guest, "gamemode>3", &end);
    EXPECT_EQ(end.kind, FrameKind::QueryError);
    EXPECT_NE(end.text.find("offset 8"), std::string::npos) << end.text;

    // Stopping removes the listing; so does a dropped connection.
    uint32_t id = host.NextRequestId();
    EXPECT_EQ(Ask(host, FrameWriter(FrameKind::ReportStop, id), id, FrameKind::Done).result, 0);
    EXPECT_TRUE(List(guest, "").empty());
    Report(host, FrameKind::ReportStart, 3659, "4");
    EXPECT_EQ(List(guest, "").size(), 1u);
    id = host.NextRequestId();
    EXPECT_EQ(Ask(host, FrameWriter(FrameKind::PresenceDisconnect, id), id, FrameKind::Done).result, 0);
    EXPECT_TRUE(List(guest, "").empty());
    // Without a login nothing is listed; logged in again, the host is.
    id = host.NextRequestId();
    EXPECT_EQ(Ask(host, FrameWriter(FrameKind::ReportStart, id).U16(3660).U32(0), id, FrameKind::Done).result, 1);
    EXPECT_TRUE(List(guest, "").empty());
    ASSERT_EQ(Login(host, "host", "host@example.org", "hostpw").result, 0);
    Report(host, FrameKind::ReportStart, 3660, "4");
    ASSERT_EQ(List(guest, "").size(), 1u);
    host.Close();
    // The service notices the close on its own thread: ask until it is gone, bounded.
    bool gone = false;
    for (int i = 0; i < 100 && !gone; ++i) gone = List(guest, "").empty();
    EXPECT_TRUE(gone);
}

TEST_F(LoopbackService, ADamagedFrameClosesThatConnectionOnly)
{
    ServiceConnection bad, good;
    Connect(bad);
    Connect(good);
    ASSERT_EQ(Login(good, "guest", "guest@example.org", "guestpw").result, 0);
    std::string error;
    // A frame claiming more than the most a frame may hold.
    const uint32_t claim = OnlineService::kMaxFrameLength + 1;
    ASSERT_TRUE(bad.Send({uint8_t(claim), uint8_t(claim >> 8), uint8_t(claim >> 16), uint8_t(claim >> 24), 2, 1, 0, 0, 0},
                         error))
        << error;
    EXPECT_FALSE(bad.WaitFor(1, FrameKind::ConnectReply, kWaitMs, error));
    EXPECT_FALSE(bad.IsOpen());
    // A known kind whose fields do not read.
    ServiceConnection cut;
    Connect(cut);
    ASSERT_TRUE(cut.Send(FrameWriter(FrameKind::PresenceConnect, 1).Text("host").Finish(), error));
    EXPECT_FALSE(cut.WaitFor(1, FrameKind::ConnectReply, kWaitMs, error));
    EXPECT_FALSE(cut.IsOpen());

    uint32_t id = good.NextRequestId();
    EXPECT_EQ(Ask(good, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply).result, 0);
}

TEST_F(LoopbackService, BeforeALoginOnlySmallFramesAreTaken)
{
    ServiceConnection stranger, member;
    Connect(stranger);
    Connect(member);
    ASSERT_EQ(Login(member, "guest", "guest@example.org", "guestpw").result, 0);
    // A file of 40,000 bytes: a frame a logged-in client may send, no one else.
    const std::vector<uint8_t> file(40000, 0x5A);
    const auto upload = [&](ServiceConnection& c, std::string& error) {
        const uint32_t id = c.NextRequestId();
        if (!c.Send(FrameWriter(FrameKind::FileUpload, id).Text("big.bin").Text("application/octet-stream")
                        .U32(uint32_t(file.size())).Bytes(file.data(), file.size()).Finish(),
                    error))
            return false;
        return c.WaitFor(id, FrameKind::FileReply, kWaitMs, error);
    };
    std::string error;
    EXPECT_TRUE(upload(member, error)) << error;
    EXPECT_FALSE(upload(stranger, error)) << "answered without a login";
    EXPECT_FALSE(stranger.IsOpen());
    // The head alone closes the line: nothing of the frame is held meanwhile.
    ServiceConnection head;
    Connect(head);
    const uint32_t claim = 1000000;
    ASSERT_TRUE(head.Send({uint8_t(claim), uint8_t(claim >> 8), uint8_t(claim >> 16), uint8_t(claim >> 24)}, error));
    EXPECT_FALSE(head.WaitFor(1, FrameKind::ConnectReply, kWaitMs, error));
    EXPECT_FALSE(head.IsOpen());
    EXPECT_TRUE(member.IsOpen());
}

namespace {

// A client on a loopback address of its own (127.0.0.0/8 is all this machine's). Blocking, for a few frames sent at once; -1 when it cannot.
int ConnectFrom(uint32_t source, uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(source);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(kLoopback);
    to.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

// Sixty connections of another user of this machine send wrong passwords for the host's
// nick, five each at once; the host, this user, still logs in at once. (The service counts a
// loopback client by its user, so the guesses from 127.0.0.2 and the host from 127.0.0.1
// would otherwise be one client's.)
TEST_F(LoopbackService, GuessesFromOneSourceNeitherDelayNorLockOutTheAccountsOwner)
{
    if (!onlinetest::AnotherUser::Possible()) GTEST_SKIP() << "guessing as another user needs root's rights";
    const uint16_t port = m_service.Port();
    // Five guesses a connection, made here: the child allocates nothing (see AnotherUser).
    std::vector<uint8_t> frames;
    for (uint32_t k = 1; k <= 5; ++k) {
        const std::vector<uint8_t> f =
            FrameWriter(FrameKind::PresenceConnect, k).Text("host").Text("host@example.org").Text("guess").Finish();
        frames.insert(frames.end(), f.begin(), f.end());
    }
    onlinetest::AnotherUser guesser;
    ASSERT_TRUE(guesser.Start([port, &frames](onlinetest::AnotherUser& self) {
        int guessers[60];
        for (int i = 0; i < 60; ++i) {
            const int fd = ConnectFrom(0x7F000002, port);
            if (fd < 0) ::_exit(3);
            guessers[i] = fd;
            if (::send(fd, frames.data(), frames.size(), MSG_NOSIGNAL) != ssize_t(frames.size())) ::_exit(4);
        }
        // The first guesser's first answer, handed back as it came (its length first); the
        // wait bounded by the receive time-out, which only a service hung for good reaches.
        const timeval hung{60, 0};
        ::setsockopt(guessers[0], SOL_SOCKET, SO_RCVTIMEO, &hung, sizeof hung);
        uint8_t bytes[512];
        uint32_t got = 0;
        while (got < sizeof bytes) {
            const ssize_t n = ::recv(guessers[0], bytes + got, sizeof bytes - got, 0);
            if (n <= 0) break;
            got += uint32_t(n);
            if (got >= 4 && got >= 4u + (uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                          uint32_t(bytes[3]) << 24))
                break;
        }
        self.TellBytes(&got, sizeof got);
        self.TellBytes(bytes, got);
        self.AwaitEnd();
    }));
    // Its answer: a wrong password, or "try later" past its source's share of the account's
    // queue; never a login.
    uint32_t size = 0;
    ASSERT_EQ(guesser.ReadBytes(&size, sizeof size), sizeof size) << "the guesser heard back";
    ASSERT_LE(size, 512u);
    std::vector<uint8_t> answer(size);
    ASSERT_EQ(guesser.ReadBytes(answer.data(), size), size);
    OnlineService::FrameAssembler heard;
    OnlineService::Frame frame;
    heard.Feed(answer.data(), answer.size());
    ASSERT_TRUE(heard.Next(frame)) << "a whole answer to the first guess (" << size << " bytes)";
    KitReply reply;
    std::string error;
    ASSERT_TRUE(ReadKitReply(frame, reply, error)) << error;
    EXPECT_TRUE(reply.result == OnlineService::kLoginBadPassword || reply.result == OnlineService::kLoginTryLater)
        << "the guess was answered with a wrong password or try later, not " << reply.result;
    ServiceConnection owner;
    Connect(owner);
    const auto start = std::chrono::steady_clock::now();
    const KitReply in = Login(owner, "host", "host@example.org", "hostpw");
    EXPECT_EQ(in.result, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kWaitMs));
    EXPECT_TRUE(guesser.Finish());
}

class TemporarilyUnavailableService : public LoopbackService {
    int32_t Availability() const override { return 3; }
};

TEST_F(TemporarilyUnavailableService, AvailabilityAnswersWhatTheServiceIsSetTo)
{
    ServiceConnection c;
    Connect(c);
    const uint32_t id = c.NextRequestId();
    EXPECT_EQ(Ask(c, FrameWriter(FrameKind::Availability, id).Text("Qel2011pc"), id, FrameKind::AvailabilityReply).result, 3);
}

// The service's failing logins on purpose: the second login asked is refused with the code
// it is set to, whatever its password; the first client that asks of "Photos" loses its
// connection a moment after (its answer has come), the others keep theirs.
class FailingLoginService : public LoopbackService {
    void Adjust(OnlineService::OnlineService::Settings& settings) const override
    {
        settings.refusedLogin = 2;
        settings.refusedLoginResult = OnlineService::kLoginServiceFault;
        settings.dropLoginTable = "Photos";
        settings.dropLoginDelayMs = 200;
    }

protected:
    KitReply AskLimit(ServiceConnection& c, const char* table)
    {
        const uint32_t id = c.NextRequestId();
        return Ask(c, FrameWriter(FrameKind::RecordLimit, id).Text(table), id, FrameKind::RecordReply);
    }
    // Whether the connection is still open after it has heard nothing for a while longer than
    // the drop's delay (at most kWaitMs for a close to come).
    bool StaysOpen(ServiceConnection& c, int forMs)
    {
        std::string error;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(forMs);
        while (std::chrono::steady_clock::now() < end)
            if (!c.Receive(50, error)) return false;
        return c.IsOpen();
    }
};

TEST_F(FailingLoginService, TheLoginOfTheNumberAskedIsRefusedAndTheOthersAreNot)
{
    ServiceConnection c;
    Connect(c);
    const struct {
        const char* nick;
        const char* email;
        const char* password;
        int32_t result;
    } kLogins[] = {
        {"host", "host@example.org", "hostpw", 0},
        {"guest", "guest@example.org", "guestpw", OnlineService::kLoginServiceFault}, // the second: refused
        {"guest", "guest@example.org", "guestpw", 0},
        {"guest", "guest@example.org", "wrong", OnlineService::kLoginBadPassword},
    };
    for (const auto& login : kLogins) {
        const KitReply reply = Login(c, login.nick, login.email, login.password);
        EXPECT_EQ(reply.result, login.result) << login.nick << " / " << login.password;
        EXPECT_EQ(reply.text.empty(), login.result != 0);
    }
}

TEST_F(FailingLoginService, TheFirstClientAskingOfTheTableLosesItsConnectionOnce)
{
    ServiceConnection other, first, later;
    Connect(other);
    Connect(first);
    Connect(later);
    ASSERT_EQ(Login(other, "host", "host@example.org", "hostpw").result, 0);
    // The refused second login leaves no session to drop: "first" is logged in by its retry.
    ASSERT_EQ(Login(first, "guest", "guest@example.org", "guestpw").result, OnlineService::kLoginServiceFault);
    EXPECT_NE(AskLimit(first, "Photos").result, 0); // asked without a login: refused, no drop
    ASSERT_EQ(Login(first, "guest", "guest@example.org", "guestpw").result, 0);
    EXPECT_EQ(AskLimit(other, "Gamernames").result, 0);
    EXPECT_EQ(AskLimit(first, "Photos").result, 0); // answered before it goes
    EXPECT_FALSE(StaysOpen(first, kWaitMs));
    EXPECT_FALSE(first.IsOpen());
    // The account's login went with the connection: logging in again tells nobody "elsewhere".
    ASSERT_EQ(Login(later, "guest", "guest@example.org", "guestpw").result, 0);
    EXPECT_EQ(AskLimit(later, "Photos").result, 0);
    EXPECT_TRUE(StaysOpen(later, 600));
    EXPECT_TRUE(StaysOpen(other, 50));
    KitReply notice;
    EXPECT_FALSE(later.Take(0, notice)) << "told " << notice.result;
}

// The service's lost host on purpose: the first client that lists a match loses its line a
// moment after its listing was answered, and its listing goes with it; a client listing after
// it keeps its line.
class DroppedHostService : public FailingLoginService {
    void Adjust(OnlineService::OnlineService::Settings& settings) const override
    {
        settings.dropHostDelayMs = 200;
    }
};

TEST_F(DroppedHostService, TheFirstClientListingAMatchLosesItsLineOnce)
{
    ServiceConnection first, later, guest;
    Connect(first);
    Connect(later);
    Connect(guest);
    ASSERT_EQ(Login(first, "host", "host@example.org", "hostpw").result, 0);
    ASSERT_EQ(Login(guest, "guest", "guest@example.org", "guestpw").result, 0);
    EXPECT_EQ(AskLimit(first, "Photos").result, 0) << "a record table is no listing";
    EXPECT_TRUE(StaysOpen(first, 400));
    Report(first, FrameKind::ReportStart, 3661, "3"); // answered before it goes
    EXPECT_FALSE(StaysOpen(first, kWaitMs));
    EXPECT_TRUE(List(guest, "gamemode=3").empty()) << "the listing went with the line";
    ASSERT_EQ(Login(later, "host", "host@example.org", "hostpw").result, 0);
    Report(later, FrameKind::ReportStart, 3662, "3");
    EXPECT_TRUE(StaysOpen(later, 600));
    EXPECT_EQ(List(guest, "gamemode=3").size(), 1u);
}

// The service's lost search on purpose: the first logged-in client asking for the host list
// loses its line instead of an answer; the next one is answered.
class DroppedSearchService : public FailingLoginService {
    void Adjust(OnlineService::OnlineService::Settings& settings) const override { settings.dropSearch = true; }
};

TEST_F(DroppedSearchService, TheFirstClientAskingForTheHostListLosesItsLineUnanswered)
{
    ServiceConnection first, later;
    Connect(first);
    Connect(later);
    ASSERT_EQ(Login(first, "guest", "guest@example.org", "guestpw").result, 0);
    std::string error;
    const uint32_t id = first.NextRequestId();
    ASSERT_TRUE(first.Send(FrameWriter(FrameKind::ListUpdate, id).U32(1).U32(51).Text("").Finish(), error));
    EXPECT_FALSE(StaysOpen(first, kWaitMs));
    KitReply reply;
    EXPECT_FALSE(first.Take(id, reply)) << "the search had no answer";
    ASSERT_EQ(Login(later, "host", "host@example.org", "hostpw").result, 0);
    KitReply end;
    EXPECT_TRUE(List(later, "", &end).empty());
    EXPECT_EQ(end.kind, FrameKind::UpdateComplete) << "the next search is answered";
}

// Matches listed that nobody hosts: each host list holds copies of the first hosted match
// it found, renamed in order, on a port where nothing answers; a list that finds no hosted
// match has nothing to copy, and a filter the copies' keys fail keeps them out as well.
class ListedMatchesService : public LoopbackService {
    void Adjust(OnlineService::OnlineService::Settings& settings) const override { settings.listMatches = 11; }
};

TEST_F(ListedMatchesService, TheHostListHoldsRenamedCopiesOfTheFirstHostedMatch)
{
    ServiceConnection host, guest;
    Connect(host);
    Connect(guest);
    ASSERT_EQ(Login(host, "host", "host@example.org", "hostpw").result, 0);
    ASSERT_EQ(Login(guest, "guest", "guest@example.org", "guestpw").result, 0);
    EXPECT_TRUE(List(guest, "").empty()) << "no hosted match, nothing to copy";
    Report(host, FrameKind::ReportStart, 3664, "3");
    const std::vector<KitReply> found = List(guest, "gamemode=3");
    ASSERT_EQ(found.size(), 12u) << "the hosted match and its eleven copies";
    EXPECT_EQ(found[0].server.publicPort, 3664);
    const auto name = [](const KitReply& r) {
        for (const auto& [id, value] : r.server.keys)
            if (id == 52) return value;
        return std::string();
    };
    EXPECT_EQ(name(found[0]), "host");
    const struct {
        size_t row;
        const char* name;
    } kCopies[] = {{1, "listed01"}, {2, "listed02"}, {10, "listed10"}, {11, "listed11"}};
    for (const auto& copy : kCopies) {
        EXPECT_EQ(name(found[copy.row]), copy.name) << "row " << copy.row;
        EXPECT_EQ(found[copy.row].server.publicPort, OnlineService::OnlineService::kUnservedPort) << copy.name;
        EXPECT_EQ(found[copy.row].server.keys.size(), found[0].server.keys.size()) << copy.name;
        EXPECT_LE(found[copy.row].server.ownerProfileId, 0) << copy.name << ": no account hosts a copy";
    }
    EXPECT_TRUE(List(guest, "gamemode=4").empty()) << "the copies follow the filter";
}

// The service's lost race on purpose: the first client logged in as the nick asked that
// reports a race loses its line a moment after its report was answered (taken or not); another
// account's report, a later one of the same account, and listing or searching keep the line.
class DroppedReportService : public FailingLoginService {
    void Adjust(OnlineService::OnlineService::Settings& settings) const override
    {
        settings.dropReportNick = "guest";
        settings.dropReportDelayMs = 200;
    }

protected:
    // A report of one player outside any session: answered, and refused.
    int32_t SendReport(ServiceConnection& c)
    {
        OnlineService::CompetitionReport report;
        report.playerCount = 1;
        OnlineService::CompetitionPlayer player;
        player.connectionId = std::string(40, 'A');
        player.nick = "guest";
        report.players.push_back(player);
        const uint32_t id = c.NextRequestId();
        FrameWriter w(FrameKind::CompetitionReport, id);
        OnlineService::WriteCompetitionReport(w, report);
        return Ask(c, std::move(w), id, FrameKind::Done).result;
    }
};

TEST_F(DroppedReportService, TheFirstClientReportingARaceLosesItsLineOnce)
{
    ServiceConnection stranger, other, first, later;
    Connect(stranger);
    Connect(other);
    Connect(first);
    Connect(later);
    EXPECT_EQ(SendReport(stranger), 1) << "no login: refused";
    EXPECT_TRUE(StaysOpen(stranger, 400)) << "a client without a login is not picked";
    ASSERT_EQ(Login(other, "host", "host@example.org", "hostpw").result, 0);
    EXPECT_EQ(SendReport(other), 1);
    EXPECT_TRUE(StaysOpen(other, 400)) << "another account is not picked";
    ASSERT_EQ(Login(first, "guest", "guest@example.org", "guestpw").result, 0);
    Report(first, FrameKind::ReportStart, 3663, "3");
    EXPECT_EQ(List(first, "gamemode=3").size(), 1u);
    EXPECT_TRUE(StaysOpen(first, 400)) << "listing and searching are no report";
    EXPECT_EQ(SendReport(first), 1) << "answered before it goes";
    EXPECT_FALSE(StaysOpen(first, kWaitMs));
    EXPECT_FALSE(first.IsOpen());
    ASSERT_EQ(Login(later, "guest", "guest@example.org", "guestpw").result, 0);
    EXPECT_EQ(SendReport(later), 1);
    EXPECT_TRUE(StaysOpen(later, 600)) << "only the first report drops its line";
    EXPECT_TRUE(StaysOpen(other, 50));
}

// A record read or write stuck in the database (its table locked by another of the
// database's users) holds up only the client that asked it: the service answers the others
// meanwhile, and the stuck ones once the table is free.
TEST(ServiceRecordJobs, AReadOrWriteStuckInTheDatabaseLeavesTheServiceAnsweringTheOthers)
{
    std::string why;
    const std::string location = pgtest::FreshDatabase(why);
    if (location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
    {
        OnlineService::AccountStore accounts;
        int32_t id = 0;
        ASSERT_TRUE(accounts.Open(location, why)) << why;
        ASSERT_TRUE(accounts.AddAccount("host", "host@example.org", "hostpw", id, why)) << why;
        ASSERT_TRUE(accounts.AddAccount("guest", "guest@example.org", "guestpw", id, why)) << why;
        ASSERT_TRUE(accounts.AddAccount("third", "third@example.org", "thirdpw", id, why)) << why;
    }
    OnlineService::OnlineService service;
    OnlineService::OnlineService::Settings settings;
    settings.databasePath = location;
    // Two jobs will be stuck at once: a third worker takes the third account's.
    settings.recordWorkers = 3;
    ASSERT_TRUE(service.Start(settings, why)) << why;
    ServiceConnection reader, guest, third, asker;
    const auto ask = AskService;
    LogIn(reader, service.Port(), "host");
    LogIn(guest, service.Port(), "guest");
    LogIn(third, service.Port(), "third");
    if (HasFatalFailure()) return;
    std::string error;
    ASSERT_TRUE(asker.Connect(kLoopback, service.Port(), kWaitMs, error)) << error;
    auto create = [&](ServiceConnection& c, const char* table) {
        const uint32_t id = c.NextRequestId();
        return ask(c,
                   FrameWriter(FrameKind::RecordCreate, id).Text(table).U32(1).Text("score").U8(OnlineService::kRecordValueInt).I32(5),
                   id, FrameKind::RecordReply)
            .result;
    };
    ASSERT_EQ(create(reader, "Ghosts"), 0);

    // Another user of the database holds the records' table.
    TableHolder holder;
    ASSERT_TRUE(holder.Hold(location, "records_1", why)) << why;
    const uint32_t search = reader.NextRequestId();
    FrameWriter w(FrameKind::RecordSearch, search);
    w.Text("Ghosts");
    OnlineService::WriteFieldNames(w, {"ownerid", "score"});
    w.Text("").Text("score desc").I32(0).I32(10).Text("").I32(0).U32(0).U8(0);
    ASSERT_TRUE(reader.Send(w.Finish(), error)) << error;
    const uint32_t write = guest.NextRequestId();
    ASSERT_TRUE(guest.Send(
        FrameWriter(FrameKind::RecordCreate, write).Text("Ghosts").U32(1).Text("score").U8(OnlineService::kRecordValueInt).I32(7).Finish(),
        error))
        << error;
    // The others are answered: availability, and another account's write elsewhere.
    const uint32_t id = asker.NextRequestId();
    EXPECT_EQ(ask(asker, FrameWriter(FrameKind::Availability, id).Text("Qel2011pc"), id, FrameKind::AvailabilityReply).kind,
              FrameKind::AvailabilityReply);
    EXPECT_EQ(create(third, "Cars"), 0);
    KitReply found, written;
    reader.Receive(0, error);
    guest.Receive(0, error);
    EXPECT_FALSE(reader.Take(search, found)) << "the search waits for the table";
    EXPECT_FALSE(guest.Take(write, written)) << "so does the write";
    ASSERT_TRUE(holder.Release()) << holder.db.Error();
    ASSERT_TRUE(reader.WaitFor(search, FrameKind::RecordsReply, kWaitMs, error)) << error;
    ASSERT_TRUE(reader.Take(search, found));
    EXPECT_EQ(found.result, 0);
    EXPECT_GE(found.records.size(), 1u);
    ASSERT_TRUE(guest.WaitFor(write, FrameKind::RecordReply, kWaitMs, error)) << error;
    ASSERT_TRUE(guest.Take(write, written));
    EXPECT_EQ(written.result, 0);
    EXPECT_GT(written.first, 1) << "the new record's id";
    service.Stop();
}

// A session's write stuck in the database (the sessions' table held by another of its users)
// holds up only the client that asked it: meanwhile another client logs in, lists a match
// and finds it, writes a record and is told the service is there; the stuck create is
// answered once the table is free, and its client's next request after it.
TEST(ServiceJobs, ASessionWriteStuckInTheDatabaseLeavesLoginsListingsAndRecordsAnswered)
{
    std::string why;
    const std::string location = pgtest::FreshDatabase(why);
    if (location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
    {
        OnlineService::AccountStore accounts;
        int32_t id = 0;
        ASSERT_TRUE(accounts.Open(location, why)) << why;
        ASSERT_TRUE(accounts.AddAccount("host", "host@example.org", "hostpw", id, why)) << why;
        ASSERT_TRUE(accounts.AddAccount("guest", "guest@example.org", "guestpw", id, why)) << why;
    }
    OnlineService::OnlineService service;
    OnlineService::OnlineService::Settings settings;
    settings.databasePath = location;
    ASSERT_TRUE(service.Start(settings, why)) << why;
    ServiceConnection host, guest;
    LogIn(host, service.Port(), "host");
    if (HasFatalFailure()) return;
    TableHolder holder;
    ASSERT_TRUE(holder.Hold(location, "competitions", why)) << why;
    std::string error;
    const uint32_t create = host.NextRequestId();
    ASSERT_TRUE(host.Send(FrameWriter(FrameKind::CompetitionCreate, create).Finish(), error)) << error;
    const uint32_t after = host.NextRequestId();
    ASSERT_TRUE(host.Send(FrameWriter(FrameKind::Availability, after).Text("Qel2011pc").Finish(), error)) << error;

    LogIn(guest, service.Port(), "guest");
    if (HasFatalFailure()) return;
    uint32_t id = guest.NextRequestId();
    EXPECT_EQ(AskService(guest, FrameWriter(FrameKind::ReportStart, id).U16(3670).U32(1).U32(51).Text("gamemode").Text("3"), id,
                         FrameKind::Done)
                  .result,
              0);
    id = guest.NextRequestId();
    EXPECT_EQ(AskService(guest, FrameWriter(FrameKind::ListUpdate, id).U32(1).U32(51).Text("gamemode=3"), id,
                         FrameKind::ServerAdded)
                  .server.publicPort,
              3670);
    ASSERT_TRUE(guest.WaitFor(id, FrameKind::UpdateComplete, kWaitMs, error)) << error;
    id = guest.NextRequestId();
    EXPECT_EQ(AskService(guest,
                         FrameWriter(FrameKind::RecordCreate, id).Text("Ghosts").U32(1).Text("score").U8(OnlineService::kRecordValueInt).I32(5),
                         id, FrameKind::RecordReply)
                  .result,
              0);
    id = guest.NextRequestId();
    EXPECT_EQ(AskService(guest, FrameWriter(FrameKind::Availability, id).Text("Qel2011pc"), id, FrameKind::AvailabilityReply).kind,
              FrameKind::AvailabilityReply);

    KitReply made, answered;
    host.Receive(0, error);
    EXPECT_FALSE(host.Take(create, made)) << "the create waits for the table";
    EXPECT_FALSE(host.Take(after, answered)) << "and its client's next request after it";
    ASSERT_TRUE(holder.Release()) << holder.db.Error();
    ASSERT_TRUE(host.WaitFor(create, FrameKind::CompetitionReply, kWaitMs, error)) << error;
    ASSERT_TRUE(host.Take(create, made));
    EXPECT_EQ(made.result, 0);
    EXPECT_EQ(made.competitionId.size(), OnlineService::kCompetitionIdSize);
    ASSERT_TRUE(host.WaitFor(after, FrameKind::AvailabilityReply, kWaitMs, error)) << error;
    service.Stop();
}

// Plain TCP reaches loopback only; with an authority any host, by address or by name.
TEST(ServiceAddress, OffThisMachineOnlyWithAnAuthority)
{
    struct Case {
        const char* text;
        const char* authority;
        bool ok;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"127.0.0.1:29100", "", true, "127.0.0.1", 29100},
        {"127.1.2.3:1", "", true, "127.1.2.3", 1},
        {"10.0.0.1:29100", "", false, "", 0},
        {"0.0.0.0:29100", "", false, "", 0},
        {"10.0.0.1:29100", "ca.pem", true, "10.0.0.1", 29100},
        {"service.example.org:443", "ca.pem", true, "service.example.org", 443},
        // A name is resolved, and refused off loopback, at the login.
        {"localhost:29100", "", true, "localhost", 29100},
        {"127.0.0.1:0", "", false, "", 0},
        {"127.0.0.1:65536", "", false, "", 0},
        {"127.0.0.1", "", false, "", 0},
        {"127.0.0.1:12a", "", false, "", 0},
        {"1.2.3:29100", "ca.pem", false, "", 0},
        {"-bad.example:29100", "ca.pem", false, "", 0},
        {"a..b:29100", "ca.pem", false, "", 0},
        {"a b:29100", "ca.pem", false, "", 0},
        {":29100", "ca.pem", false, "", 0},
    };
    for (const Case& c : cases) {
        ServiceEndpoint endpoint;
        std::string error;
        EXPECT_EQ(ReadServiceEndpoint(c.text, c.authority, endpoint, error), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(endpoint.host, c.host) << c.text;
            EXPECT_EQ(endpoint.port, c.port) << c.text;
            EXPECT_EQ(endpoint.IsEncrypted(), *c.authority != 0) << c.text;
        } else {
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
    // A NUL inside the host is refused: the address before it is not the whole host.
    ServiceEndpoint endpoint;
    std::string error;
    EXPECT_FALSE(ReadServiceEndpoint(std::string("10.0.0.8") + std::string(3, '\0') + "1:443", "ca.pem", endpoint, error));
    EXPECT_FALSE(error.empty());
}

TEST(ServiceAddress, ConnectingWhereNoServiceListensFailsInTime)
{
    // A port the service held and gave back: nothing listens there now.
    uint16_t port = 0;
    {
        OnlineService::OnlineService service;
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = QelTest::TempFolder() + "closed.db";
        std::string error;
        ASSERT_TRUE(service.Start(settings, error)) << error;
        port = service.Port();
    }
    ServiceConnection c;
    std::string error;
    EXPECT_FALSE(c.Connect(kLoopback, port, 2000, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(c.IsOpen());
}

// A whole session recorded on both sides: every byte each way reads back as whole frames
// and replies. With QEL_WRITE_ONLINE_SEEDS=<folder> the streams are written there as the
// seeds of the frame and reply fuzz targets.
TEST_F(LoopbackService, RecordedSessionReadsBackWhole)
{
    std::vector<uint8_t> hostSent, hostReceived, guestSent, guestReceived;
    ServiceConnection host, guest;
    host.Record(&hostSent, &hostReceived);
    guest.Record(&guestSent, &guestReceived);
    Connect(host);
    Connect(guest);
    uint32_t id = host.NextRequestId();
    Ask(host, FrameWriter(FrameKind::Availability, id).Text("Qel2011pc"), id, FrameKind::AvailabilityReply);
    Login(host, "host", "host@example.org", "wrong");
    ASSERT_EQ(Login(host, "host", "host@example.org", "hostpw").result, 0);
    id = host.NextRequestId();
    Ask(host, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply);
    id = host.NextRequestId();
    Ask(host, FrameWriter(FrameKind::PresenceStatus, id).I32(1).Text("Racing").Text("Forest"), id, FrameKind::Done);
    Report(host, FrameKind::ReportStart, 3658, "3");
    ASSERT_EQ(Login(guest, "guest", "guest@example.org", "guestpw").result, 0);
    List(guest, "gamemode=3 and hostname=1");
    List(guest, "gamemode=3");
    List(guest, "gamemode=");
    id = guest.NextRequestId();
    Ask(guest, FrameWriter(FrameKind::NatCookie, id).U32(0x0100007F).U16(3658).I32(1234), id, FrameKind::Done);
    id = guest.NextRequestId();
    Ask(guest, FrameWriter(FrameKind::UsageReport, id).U32(uint32_t(m_guestId)).I32(13677).Text("6.99.5.0").I32(0), id,
        FrameKind::Done);
    Report(host, FrameKind::ReportUpdate, 0, "4");
    id = host.NextRequestId();
    Ask(host, FrameWriter(FrameKind::ReportStop, id), id, FrameKind::Done);
    id = host.NextRequestId();
    Ask(host, FrameWriter(FrameKind::PresenceDisconnect, id), id, FrameKind::Done);
    ASSERT_EQ(Login(host, "guest", "guest@example.org", "guestpw").result, 0); // the guest is told code 6
    std::string error;
    ASSERT_TRUE(guest.WaitFor(0, FrameKind::PresenceError, kWaitMs, error)) << error;

    struct Stream {
        const char* file;
        const std::vector<uint8_t>* bytes;
        bool replies;
    } streams[] = {{"frames/host-session.bin", &hostSent, false},
                   {"frames/guest-session.bin", &guestSent, false},
                   {"replies/host-session.bin", &hostReceived, true},
                   {"replies/guest-session.bin", &guestReceived, true}};
    for (const Stream& s : streams) {
        OnlineService::FrameAssembler assembler;
        assembler.Feed(s.bytes->data(), s.bytes->size());
        OnlineService::Frame frame;
        size_t frames = 0;
        while (assembler.Next(frame)) {
            ++frames;
            if (s.replies) {
                KitReply reply;
                EXPECT_TRUE(ReadKitReply(frame, reply, error)) << s.file << ": " << error;
            }
        }
        EXPECT_GE(frames, 5u) << s.file;
        EXPECT_EQ(assembler.Pending(), 0u) << s.file;
        EXPECT_FALSE(assembler.Damaged()) << s.file;
        if (const char* folder = std::getenv("QEL_WRITE_ONLINE_SEEDS")) {
            const std::filesystem::path path = std::filesystem::path(folder) / s.file;
            std::filesystem::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(s.bytes->data()),
                                                        std::streamsize(s.bytes->size()));
        }
    }
}

TEST_F(LoopbackService, AReportIsTakenOnlyFromAMachineOfTheSessionAndItsValuesReachThePlayersRecords)
{
    ServiceConnection host, guest;
    Connect(host);
    Connect(guest);
    ASSERT_EQ(Login(host, "host", "host@example.org", "hostpw").result, 0);
    ASSERT_EQ(Login(guest, "guest", "guest@example.org", "guestpw").result, 0);
    uint32_t id = host.NextRequestId();
    const KitReply made = Ask(host, FrameWriter(FrameKind::CompetitionCreate, id), id, FrameKind::CompetitionReply);
    ASSERT_EQ(made.result, 0);
    id = guest.NextRequestId();
    ASSERT_EQ(Ask(guest,
                  FrameWriter(FrameKind::CompetitionSetSession, id).Bytes(made.competitionId.data(), 40), id,
                  FrameKind::Done)
                  .result,
              0);
    id = guest.NextRequestId();
    const KitReply guestConnection =
        Ask(guest, FrameWriter(FrameKind::CompetitionIntention, id).U8(0), id, FrameKind::CompetitionReply);
    ASSERT_EQ(guestConnection.result, 0);

    OnlineService::CompetitionReport report;
    report.playerCount = 1;
    report.values.push_back({33, OnlineService::CompetitionValue::kInt32, 1, ""});
    OnlineService::CompetitionPlayer guestEntry;
    guestEntry.connectionId = guestConnection.competitionId;
    guestEntry.profileId = uint32_t(m_guestId);
    guestEntry.values.push_back({31, OnlineService::CompetitionValue::kInt32, 1, ""});
    guestEntry.values.push_back({32, OnlineService::CompetitionValue::kInt32, 48, ""});
    guestEntry.nick = "guest";
    guestEntry.result = 2; // placed behind the host
    report.players.push_back(guestEntry);
    const auto send = [&](ServiceConnection& c, const OnlineService::CompetitionReport& r) {
        const uint32_t rid = c.NextRequestId();
        FrameWriter w(FrameKind::CompetitionReport, rid);
        OnlineService::WriteCompetitionReport(w, r);
        return Ask(c, std::move(w), rid, FrameKind::Done).result;
    };
    EXPECT_EQ(send(guest, report), 1) << "only the guest's machine reported its intention: no race of two";
    id = host.NextRequestId();
    const KitReply hostConnection =
        Ask(host, FrameWriter(FrameKind::CompetitionIntention, id).U8(0), id, FrameKind::CompetitionReply);
    ASSERT_EQ(hostConnection.result, 0);
    EXPECT_EQ(send(host, report), 1) << "the guest's entry is not the host's to report";
    EXPECT_EQ(m_service.CompetitionReportCount(made.competitionId), 0u);
    int64_t value = 0;
    EXPECT_FALSE(m_service.GetStatistic("PLAYERS", uint32_t(m_guestId), "STAT_RACES", value));

    // A player whose connection id is not bound there refuses the whole report.
    OnlineService::CompetitionReport stranger = report;
    stranger.players[0].connectionId = std::string(40, 'Q');
    EXPECT_EQ(send(guest, stranger), 1);

    EXPECT_EQ(send(guest, report), 0);
    report.players[0].values[1].number = 30;
    EXPECT_EQ(send(guest, report), 1) << "once per account and race";
    EXPECT_EQ(m_service.CompetitionReportCount(made.competitionId), 1u);
    EXPECT_FALSE(m_service.GetStatistic("PLAYERS", uint32_t(m_guestId), "STAT_RACES", value))
        << "the session counts once every machine of it reported";
    // The host's machine reports its own player, the winner.
    OnlineService::CompetitionReport hostReport = report;
    hostReport.players[0].connectionId = hostConnection.competitionId;
    hostReport.players[0].profileId = uint32_t(m_hostId);
    hostReport.players[0].result = 0;
    hostReport.players[0].nick = "host";
    hostReport.values.clear();
    EXPECT_EQ(send(host, hostReport), 0);
    EXPECT_EQ(m_service.CompetitionReportCount(made.competitionId), 2u);
    ASSERT_TRUE(m_service.GetStatistic("PLAYERS", uint32_t(m_guestId), "STAT_RACES", value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(m_service.GetStatistic("PLAYERS", uint32_t(m_guestId), "STAT_LONGEST_JUMP", value));
    EXPECT_EQ(value, 48);
    ASSERT_TRUE(m_service.GetStatistic("GAMES", uint32_t(m_guestId), "STAT_G_RACES", value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(m_service.GetStatisticsNick("PLAYERS", uint32_t(m_guestId)), "guest");
    ASSERT_TRUE(m_service.GetStatistic("PLAYERS", uint32_t(m_hostId), "STAT_RACES", value));
    EXPECT_EQ(value, 1);

    // A service started again on the same storage holds what it kept (the next reports add
    // to these).
    OnlineService::OnlineService::Settings settings;
    settings.statistics.playerTable = "PLAYERS";
    settings.statistics.gameTable = "GAMES";
    settings.statistics.keyNames = {{31, "KEY_RACES"}, {32, "KEY_LONGEST_JUMP"}, {33, "KEY_G_RACES"}};
    settings.databasePath = QelTest::TempFolder() + "service-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
    host.Close();
    guest.Close();
    std::string error;
    ASSERT_TRUE(m_service.Start(settings, error)) << error;
    ASSERT_TRUE(m_service.GetStatistic("PLAYERS", uint32_t(m_guestId), "STAT_RACES", value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(m_service.GetStatistic("PLAYERS", uint32_t(m_guestId), "STAT_LONGEST_JUMP", value));
    EXPECT_EQ(value, 48);
    ASSERT_TRUE(m_service.GetStatistic("GAMES", uint32_t(m_guestId), "STAT_G_RACES", value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(m_service.GetStatisticsNick("PLAYERS", uint32_t(m_guestId)), "guest");
}
