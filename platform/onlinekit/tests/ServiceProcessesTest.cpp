// The olservice program between real processes, as game machines meet it: reports, sessions,
// logins, listings and storage, first through two serve processes on one database (a SQLite
// file, and a private PostgreSQL server's database where one can run), then one process as a
// forger, a flooder or a hoarder would try it.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "cmake/TestTempFolder.h"
#include "platform/onlinekit/FileHeaders.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlinekit/ServiceConnection.h"
#include "platform/onlinekit/tests/AnotherUser.h"
#include "platform/onlinekit/tests/ProgramTestSupport.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/CompetitionReport.h"
#include "platform/onlineservice/RecordFrame.h"
#include "platform/onlineservice/ServiceStore.h"
#include "platform/onlineservice/tests/PostgresTestServer.h"

using namespace OnlineKit;
using OnlineService::CompetitionPlayer;
using OnlineService::CompetitionReport;
using OnlineService::CompetitionValue;
using OnlineService::FrameKind;
using OnlineService::FrameWriter;

namespace {

constexpr int kServeWaitMs = 10000;
constexpr uint32_t kServeAddress = 0x7F000001;
// Keys of the sample installation's statistics description.
constexpr uint32_t kNickKey = 1, kPointsKey = 2, kRacedKey = 9, kGamesKey = 93;

// One of the game's connections to a serve process, logged in or not.
struct Client {
    ServiceConnection link;
    int32_t profileId = 0;
};

class ServiceProcesses : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (programtest::Served& s : m_served) programtest::End(s.child);
    }
    // A fresh database with four accounts; false when it cannot be had (PostgreSQL missing:
    // the test is skipped).
    void MakeDatabase(bool postgres)
    {
        if (postgres) {
            std::string why;
            m_location = pgtest::FreshDatabase(why);
            if (m_location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
        } else {
            m_location = QelTest::TempFolder() + "service" + std::to_string(++s_count) + ".db";
            std::filesystem::remove(m_location);
        }
        OnlineService::AccountStore accounts;
        std::string error;
        ASSERT_TRUE(accounts.Open(m_location, error)) << error;
        for (const char* nick : {"host", "guest", "rival", "third"}) {
            int32_t id = 0;
            ASSERT_TRUE(accounts.AddAccount(nick, std::string(nick) + "@example.org", std::string(nick) + "pw", id, error))
                << error;
        }
    }
    // A serve process on the database; its error output goes to a log of its own.
    uint16_t Serve(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"serve", m_location, "--port=0", std::string("--statistics=") + QEL_SAMPLE_FILES};
        args.insert(args.end(), extra.begin(), extra.end());
        const std::string log = QelTest::TempFolder() + "serve" + std::to_string(++s_count) + ".log";
        m_served.push_back(programtest::Serve(args, log));
        m_logs.push_back(log);
        EXPECT_NE(m_served.back().port, 0) << m_served.back().firstLine;
        return m_served.back().port;
    }
    std::string Log(size_t process) const
    {
        std::ifstream in(m_logs.at(process));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Whether the process's log says this, waiting for it a while.
    bool LogSays(size_t process, const char* text) const
    {
        for (int i = 0; i < 500; ++i) {
            if (Log(process).find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void Connect(Client& c, uint16_t port)
    {
        std::string error;
        ASSERT_TRUE(c.link.Connect(kServeAddress, port, kServeWaitMs, error)) << error;
    }
    KitReply Ask(Client& c, FrameWriter frame, uint32_t id, FrameKind answer)
    {
        std::string error;
        KitReply reply;
        reply.result = -12345;
        EXPECT_TRUE(c.link.Send(frame.Finish(), error)) << error;
        EXPECT_TRUE(c.link.WaitFor(id, answer, kServeWaitMs, error)) << error;
        EXPECT_TRUE(c.link.Take(id, reply));
        return reply;
    }
    // A connection to the process on that port, logged in as the account.
    void ConnectAs(Client& c, uint16_t port, const std::string& nick)
    {
        Connect(c, port);
        ASSERT_EQ(Login(c, nick), 0) << nick;
    }
    int32_t Login(Client& c, const std::string& nick, const std::string& password = std::string())
    {
        const uint32_t id = c.link.NextRequestId();
        const KitReply r = Ask(c,
                               FrameWriter(FrameKind::PresenceConnect, id)
                                   .Text(nick)
                                   .Text(nick + "@example.org")
                                   .Text(password.empty() ? nick + "pw" : password),
                               id, FrameKind::ConnectReply);
        if (r.result == 0) c.profileId = r.profileId;
        return r.result;
    }
    std::string Create(Client& c)
    {
        const uint32_t id = c.link.NextRequestId();
        const KitReply r = Ask(c, FrameWriter(FrameKind::CompetitionCreate, id), id, FrameKind::CompetitionReply);
        return r.result == 0 ? r.competitionId : std::string();
    }
    int32_t Take(Client& c, const std::string& session)
    {
        const uint32_t id = c.link.NextRequestId();
        return Ask(c, FrameWriter(FrameKind::CompetitionSetSession, id).Bytes(session.data(), session.size()), id,
                   FrameKind::Done)
            .result;
    }
    std::string Intention(Client& c)
    {
        const uint32_t id = c.link.NextRequestId();
        const KitReply r = Ask(c, FrameWriter(FrameKind::CompetitionIntention, id).U8(0), id, FrameKind::CompetitionReply);
        return r.result == 0 ? r.competitionId : std::string();
    }
    // The game's report of its own player: one entry, its result (0 first, 2 placed), the
    // points and one stage raced.
    static CompetitionReport Race(const Client& c, const std::string& connection, int64_t points, int32_t result = 0)
    {
        CompetitionReport r;
        r.playerCount = 1;
        r.values = {{kGamesKey, CompetitionValue::kInt32, 1, ""}};
        CompetitionPlayer p;
        p.connectionId = connection;
        p.profileId = uint32_t(c.profileId);
        p.result = result;
        p.nick = "whoever";
        p.values = {{kPointsKey, CompetitionValue::kInt32, uint32_t(int32_t(points)), ""},
                    {kRacedKey, CompetitionValue::kInt32, 1, ""},
                    {kNickKey, CompetitionValue::kText, 0, "whoever"}};
        r.players.push_back(p);
        return r;
    }
    uint32_t SendReport(Client& c, const CompetitionReport& report)
    {
        const uint32_t id = c.link.NextRequestId();
        FrameWriter w(FrameKind::CompetitionReport, id);
        OnlineService::WriteCompetitionReport(w, report);
        std::string error;
        EXPECT_TRUE(c.link.Send(w.Finish(), error)) << error;
        return id;
    }
    int32_t Answer(Client& c, uint32_t id)
    {
        std::string error;
        KitReply reply;
        reply.result = -12345;
        EXPECT_TRUE(c.link.WaitFor(id, FrameKind::Done, kServeWaitMs, error)) << error;
        EXPECT_TRUE(c.link.Take(id, reply));
        return reply.result;
    }
    int32_t Report(Client& c, const CompetitionReport& report) { return Answer(c, SendReport(c, report)); }
    // A race of two machines in a session the first makes: their connection ids.
    std::pair<std::string, std::string> Arbitrate(Client& host, Client& joiner)
    {
        const std::string session = Create(host);
        EXPECT_FALSE(session.empty());
        EXPECT_EQ(Take(joiner, session), 0);
        return {Intention(host), Intention(joiner)};
    }
    // What the database holds, read beside the processes.
    int64_t Statistic(int32_t owner, const char* table = "PlayerStats", const char* field = "STAT_POINTS_ALL")
    {
        OnlineService::ServiceStore store;
        std::string error;
        EXPECT_TRUE(store.Open(m_location, error)) << error;
        int64_t value = 0;
        return store.ReadStatistic(table, owner, field, value) == OnlineService::kRecordOk ? value : -1;
    }
    std::string Nick(int32_t owner)
    {
        OnlineService::ServiceStore store;
        std::string error;
        EXPECT_TRUE(store.Open(m_location, error)) << error;
        std::string nick;
        store.ReadStatisticsNick("PlayerStats", owner, nick);
        return nick;
    }

    std::string m_location;
    std::vector<programtest::Served> m_served;
    std::vector<std::string> m_logs;
    static inline int s_count = 0;
};

// The same on a SQLite file and on a PostgreSQL database.
class TwoServiceProcesses : public ServiceProcesses, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        MakeDatabase(GetParam());
        if (IsSkipped() || HasFatalFailure()) return;
        // Races one after another at once: no spacing between the sessions an account counts.
        m_first = Serve({"--count-spacing=0"});
        m_second = Serve({"--count-spacing=0"});
    }
    uint16_t m_first = 0, m_second = 0;
};

} // namespace

TEST_P(TwoServiceProcesses, InterleavedReportsThroughBothProcessesSumExactly)
{
    // Two races at once, each with its host on one process and its joiner on the other.
    Client host, guest, rival, third;
    ConnectAs(host, m_first, "host");
    ConnectAs(guest, m_second, "guest");
    ConnectAs(rival, m_second, "rival");
    ConnectAs(third, m_first, "third");
    constexpr int kRaces = 6;
    for (int race = 1; race <= kRaces; ++race) {
        const auto [a, b] = Arbitrate(host, guest);
        const auto [c, d] = Arbitrate(rival, third);
        // Every report is under way in both processes before any answer is read.
        // Points within what a race gives: the winners' and the placed players' own sums.
        const uint32_t ra = SendReport(host, Race(host, a, race));
        const uint32_t rb = SendReport(guest, Race(guest, b, 7 * race, 2));
        const uint32_t rc = SendReport(rival, Race(rival, c, 3 * race));
        const uint32_t rd = SendReport(third, Race(third, d, 11 * race, 2));
        EXPECT_EQ(Answer(host, ra), 0);
        EXPECT_EQ(Answer(guest, rb), 0);
        EXPECT_EQ(Answer(rival, rc), 0);
        EXPECT_EQ(Answer(third, rd), 0);
    }
    const int64_t sum = kRaces * (kRaces + 1) / 2;
    EXPECT_EQ(Statistic(host.profileId), sum);
    EXPECT_EQ(Statistic(guest.profileId), 7 * sum);
    EXPECT_EQ(Statistic(rival.profileId), 3 * sum);
    EXPECT_EQ(Statistic(third.profileId), 11 * sum);
    EXPECT_EQ(Statistic(third.profileId, "PlayerStats", "STAT_STAGES_RACED_ALL"), kRaces);
    EXPECT_EQ(Statistic(guest.profileId, "GameStats", "STAT_G_GAMES_PLAYED"), kRaces);
}

TEST_P(TwoServiceProcesses, AHostOnOneProcessIsListedAndRacedFromTheOther)
{
    Client host, guest;
    ConnectAs(host, m_first, "host");
    ConnectAs(guest, m_second, "guest");
    uint32_t id = host.link.NextRequestId();
    ASSERT_EQ(Ask(host, FrameWriter(FrameKind::ReportStart, id).U16(3658).U32(1).U32(51).Text("gamemode").Text("3"), id,
                  FrameKind::Done)
                  .result,
              0);
    const auto list = [&](Client& c) {
        const uint32_t rid = c.link.NextRequestId();
        std::string error;
        EXPECT_TRUE(c.link.Send(FrameWriter(FrameKind::ListUpdate, rid).U32(1).U32(51).Text("gamemode=3").Finish(), error));
        std::vector<KitReply> found;
        for (int i = 0; i < 100; ++i) {
            KitReply r;
            if (!c.link.Take(rid, r)) {
                if (!c.link.Receive(kServeWaitMs, error)) break;
                continue;
            }
            if (r.kind != FrameKind::ServerAdded) break;
            found.push_back(r);
        }
        return found;
    };
    const std::vector<KitReply> found = list(guest);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].server.publicPort, 3658);
    // The whole arbitration and both reports across the two processes.
    const auto [a, b] = Arbitrate(host, guest);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(Report(guest, Race(guest, b, 20, 2)), 0);
    EXPECT_EQ(Report(host, Race(host, a, 30)), 0);
    EXPECT_EQ(Statistic(host.profileId), 30);
    EXPECT_EQ(Statistic(guest.profileId), 20);
    // The host's connection closes: its listing goes from the other process's list too.
    host.link.Close();
    bool gone = false;
    for (int i = 0; i < 200 && !gone; ++i) {
        gone = list(guest).empty();
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(gone);
}

TEST_P(TwoServiceProcesses, ALoginOnOneProcessEndsTheOthers)
{
    Client first, second;
    ConnectAs(first, m_first, "guest");
    ConnectAs(second, m_second, "guest");
    std::string error;
    ASSERT_TRUE(first.link.WaitFor(0, FrameKind::PresenceError, kServeWaitMs, error)) << error;
    KitReply notice;
    ASSERT_TRUE(first.link.Take(0, notice));
    EXPECT_EQ(notice.result, 6);
    // The first may no longer act as the account; the second may.
    uint32_t id = first.link.NextRequestId();
    EXPECT_NE(Ask(first, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply).result, 0);
    id = second.link.NextRequestId();
    EXPECT_EQ(Ask(second, FrameWriter(FrameKind::AuthLogin, id), id, FrameKind::AuthReply).result, 0);
    // And back: the second process's login ends when the first logs in again.
    ASSERT_EQ(Login(first, "guest"), 0);
    ASSERT_TRUE(second.link.WaitFor(0, FrameKind::PresenceError, kServeWaitMs, error)) << error;
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoServiceProcesses, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "PostgreSQL" : "SQLite"; });

// Creators in three processes at the moment the session table is one short of its most,
// each held at its first write until all three are under way: one session is made, the
// others are refused, and the table holds its most.
TEST_F(ServiceProcesses, CreatorsRacingInThreeProcessesLeaveTheSessionsAtTheirMost)
{
    MakeDatabase(true);
    if (IsSkipped() || HasFatalFailure()) return;
    const char* const nicks[] = {"host", "guest", "rival"};
    Client clients[3];
    for (int i = 0; i < 3; ++i) ConnectAs(clients[i], Serve(), nicks[i]);
    if (HasFatalFailure()) return;
    OnlineService::PostgresDatabase db;
    OnlineService::PostgresDatabase::Timeouts timeouts;
    timeouts.idleInTransactionMs = 60000;
    db.SetTimeouts(timeouts);
    std::string error;
    ASSERT_TRUE(db.Open(m_location, error)) << error;
    const auto count = [&db](const char* sql) {
        OnlineService::SqlUse select(db.Prepare(sql));
        return select && select->Step() == OnlineService::SqlStep::Row ? select->Int(0) : -1;
    };
    constexpr int64_t kMost = 1024; // the service's default
    ASSERT_TRUE(db.Execute("INSERT INTO competitions (id, creator, created) SELECT 'filled' || lpad(g::text, 34, '0'), 0, "
                           "extract(epoch from now())::bigint FROM generate_series(1, " +
                           std::to_string(kMost - 1) + ") g"))
        << db.Error();
    ASSERT_TRUE(db.Execute("BEGIN")) << db.Error();
    ASSERT_TRUE(db.Execute("LOCK TABLE competition_connections IN EXCLUSIVE MODE")) << db.Error();
    uint32_t ids[3];
    for (int i = 0; i < 3; ++i) {
        ids[i] = clients[i].link.NextRequestId();
        ASSERT_TRUE(clients[i].link.Send(FrameWriter(FrameKind::CompetitionCreate, ids[i]).Finish(), error)) << error;
    }
    // All three wait in the database (for the table, or for the creates before them).
    int64_t waiting = 0;
    for (int i = 0; i < 1000 && waiting < 3; ++i) {
        waiting = count("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND database = (SELECT oid FROM pg_database "
                        "WHERE datname = current_database())");
        if (waiting < 3) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(waiting, 3);
    ASSERT_TRUE(db.Execute("ROLLBACK")) << db.Error();
    int made = 0;
    for (int i = 0; i < 3; ++i) {
        KitReply reply;
        ASSERT_TRUE(clients[i].link.WaitFor(ids[i], FrameKind::CompetitionReply, kServeWaitMs, error)) << error;
        ASSERT_TRUE(clients[i].link.Take(ids[i], reply));
        made += reply.result == 0;
    }
    EXPECT_EQ(made, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM competitions"), kMost);
}

// One process on a SQLite file, as those who would abuse it try.
class OneServiceProcess : public ServiceProcesses {
protected:
    void SetUp() override { MakeDatabase(false); }
};

TEST_F(OneServiceProcess, AReportCountsOnlyAsTheReportersOwnRaceOnceWithinRange)
{
    const uint16_t port = Serve();
    Client host, guest, loner;
    ConnectAs(host, port, "host");
    ConnectAs(guest, port, "guest");
    ConnectAs(loner, port, "rival");
    // Alone in a session of his own, a machine has no race to report.
    ASSERT_FALSE(Create(loner).empty());
    const std::string lone = Intention(loner);
    ASSERT_FALSE(lone.empty());
    // A race of two.
    const auto [a, b] = Arbitrate(host, guest);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    CompetitionReport another = Race(host, b, 50);
    another.players[0].profileId = uint32_t(guest.profileId);
    CompetitionReport both = Race(host, a, 50);
    both.playerCount = 2;
    both.players.push_back(Race(host, a, 50).players[0]);
    both.players.back().index = 1;
    // The guest's report names the host's player first (his 90 points), then its own.
    CompetitionReport guestsWithHosts = Race(host, a, 90);
    guestsWithHosts.playerCount = 2;
    guestsWithHosts.players.push_back(Race(guest, b, 40, 2).players[0]);
    guestsWithHosts.players.back().index = 1;
    CompetitionReport widest = Race(host, a, 50);
    widest.players[0].values[0] = {kPointsKey, CompetitionValue::kInt64, uint64_t(INT64_MAX), ""};
    struct Case {
        const char* what;
        Client* sender;
        CompetitionReport report;
        int32_t answer;
    } cases[] = {
        {"lone", &loner, Race(loner, lone, 50), 1},
        {"another's entry", &host, another, 1},
        {"two entries of his own", &host, both, 1},
        {"out of range", &host, Race(host, a, 1000000), 1},
        {"INT64_MAX", &host, widest, 1},
        {"wrong nick, own race", &host, Race(host, a, 50), 0},
        {"repeated", &host, Race(host, a, 50), 1},
        {"the other's own beside the host's entry", &guest, guestsWithHosts, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Report(*c.sender, c.report), c.answer) << c.what;
    EXPECT_EQ(Statistic(host.profileId), 50) << "one race, once, and only from his own report";
    EXPECT_EQ(Statistic(guest.profileId), 40);
    EXPECT_EQ(Statistic(loner.profileId), -1) << "no record at all";
    EXPECT_EQ(Nick(host.profileId), "host") << "the account's nick, not the report's";
    EXPECT_TRUE(LogSays(0, "report of profile")) << Log(0);
}

// Two accounts forging races between them, and a cheater beside an honest opponent, with the
// sample's ranks table: every report is answered 0, and nothing reaches the board.
TEST_F(OneServiceProcess, ForgedRacesLeaveTheBoardAsItWas)
{
    const uint16_t port = Serve();
    Client host, guest, honest;
    ConnectAs(host, port, "host");
    ConnectAs(guest, port, "guest");
    ConnectAs(honest, port, "rival");
    // Both claim the first place, with the most points a winner can have (5330: the
    // position, gap, rally and green sectors' tops, 280, and the level cheat's widest level,
    // the last, 5050).
    for (int race = 0; race < 30; ++race) {
        const auto [a, b] = Arbitrate(host, guest);
        EXPECT_EQ(Report(host, Race(host, a, 5330)), 0) << race;
        EXPECT_EQ(Report(guest, Race(guest, b, 5330)), 0) << race;
    }
    // A cheater's first place beside the honest winner's.
    const auto [c, d] = Arbitrate(host, honest);
    EXPECT_EQ(Report(honest, Race(honest, d, 40)), 0);
    EXPECT_EQ(Report(host, Race(host, c, 40)), 0);
    EXPECT_EQ(Statistic(host.profileId), -1);
    EXPECT_EQ(Statistic(guest.profileId), -1);
    EXPECT_EQ(Statistic(honest.profileId), -1);
    // A winner's points for a placed player are more than that place gives (5285): refused.
    const auto [e, f] = Arbitrate(host, guest);
    EXPECT_EQ(Report(guest, Race(guest, f, 5300, 2)), 1);
    // Agreeing races one after another count once a minute for each account.
    for (int race = 0; race < 5; ++race) {
        const auto [g, h] = Arbitrate(host, guest);
        EXPECT_EQ(Report(host, Race(host, g, 30)), 0) << race;
        EXPECT_EQ(Report(guest, Race(guest, h, 10, 2)), 0) << race;
    }
    EXPECT_EQ(Statistic(host.profileId), 30);
    EXPECT_EQ(Statistic(guest.profileId), 10);
    EXPECT_TRUE(LogSays(0, "left off the board")) << Log(0);
}

// A client's names reach the log escaped, and a client asking for refusals in a loop writes a
// few lines a second, then their count.
TEST_F(OneServiceProcess, RefusalsAreLoggedEscapedAndAFewASecond)
{
    const uint16_t port = Serve();
    Client c;
    ConnectAs(c, port, "host");
    const std::string table = "Ghost\nolservice: forged line \x1b[2J";
    std::vector<uint32_t> ids;
    std::string error;
    for (int i = 0; i < 300; ++i) {
        ids.push_back(c.link.NextRequestId());
        ASSERT_TRUE(c.link.Send(FrameWriter(FrameKind::RecordDelete, ids.back()).Text(table).I32(1).Finish(), error));
    }
    for (uint32_t id : ids) {
        ASSERT_TRUE(c.link.WaitFor(id, FrameKind::RecordReply, kServeWaitMs, error)) << error;
        KitReply r;
        ASSERT_TRUE(c.link.Take(id, r));
        EXPECT_NE(r.result, 0);
    }
    c.link.Close();
    ASSERT_TRUE(LogSays(0, "more line(s) not logged")) << Log(0);
    std::istringstream lines(Log(0));
    int refusals = 0;
    for (std::string line; std::getline(lines, line);) {
        EXPECT_NE(line.rfind("olservice: forged", 0), 0u) << "a forged line: " << line;
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
        if (line.find("record delete") != std::string::npos) ++refusals;
    }
    EXPECT_GE(refusals, 1);
    EXPECT_LE(refusals, 40) << "300 refusals within a few seconds";
    EXPECT_TRUE(LogSays(0, "Ghost\\x0aolservice: forged line \\x1b[2J")) << Log(0);
}

TEST_F(OneServiceProcess, OneAccountsManySessionsLeaveAnotherHostsSessionStanding)
{
    const uint16_t port = Serve();
    Client host, guest, flooder;
    ConnectAs(host, port, "host");
    ConnectAs(guest, port, "guest");
    ConnectAs(flooder, port, "rival");
    const std::string session = Create(host);
    ASSERT_FALSE(session.empty());
    // 1,030 creates, sent at once.
    std::vector<uint32_t> ids;
    std::string error;
    for (int i = 0; i < 1030; ++i) {
        ids.push_back(flooder.link.NextRequestId());
        ASSERT_TRUE(flooder.link.Send(FrameWriter(FrameKind::CompetitionCreate, ids.back()).Finish(), error));
    }
    for (uint32_t id : ids) {
        ASSERT_TRUE(flooder.link.WaitFor(id, FrameKind::CompetitionReply, 60000, error)) << error;
        KitReply r;
        ASSERT_TRUE(flooder.link.Take(id, r));
    }
    EXPECT_EQ(Take(guest, session), 0) << "the host's session stands";
    const auto connection = Intention(guest);
    EXPECT_FALSE(connection.empty());
    OnlineService::ServiceStore store;
    ASSERT_TRUE(store.Open(m_location, error)) << error;
    size_t count = 0;
    ASSERT_EQ(store.CountCompetitions(INT64_MAX / 2, {1024, 2, INT64_MAX / 2, 64}, count), OnlineService::kRecordOk);
    EXPECT_EQ(count, 3u) << "the host's one and the flooder's last two";
}

TEST_F(OneServiceProcess, WrongLoginsPipelinedByFourClientsLeaveTheServiceAnswering)
{
    const uint16_t port = Serve();
    std::vector<Client> flooders(4);
    std::vector<std::vector<uint32_t>> sent(4);
    std::string error;
    for (size_t f = 0; f < flooders.size(); ++f) {
        Connect(flooders[f], port);
        for (int i = 0; i < 10; ++i) {
            sent[f].push_back(flooders[f].link.NextRequestId());
            ASSERT_TRUE(flooders[f].link.Send(FrameWriter(FrameKind::PresenceConnect, sent[f].back())
                                                  .Text(f % 2 ? "host" : "guest")
                                                  .Text(f % 2 ? "host@example.org" : "guest@example.org")
                                                  .Text("wrong" + std::to_string(i))
                                                  .Finish(),
                                              error));
        }
    }
    // Another client is answered, and logs in with the right password, while the wrong
    // ones are still being worked through.
    Client asker;
    Connect(asker, port);
    const uint32_t id = asker.link.NextRequestId();
    EXPECT_EQ(Ask(asker, FrameWriter(FrameKind::Availability, id).Text("Qel2011pc"), id, FrameKind::AvailabilityReply).result,
              1);
    EXPECT_EQ(Login(asker, "rival"), 0);
    // The answers the flooders hold now, then the first of each as it comes: all wrong.
    std::vector<std::map<uint32_t, int32_t>> answers(flooders.size());
    const auto collect = [&](size_t f) {
        KitReply r;
        for (uint32_t request : sent[f])
            if (flooders[f].link.Take(request, r)) answers[f][request] = r.result;
    };
    size_t answered = 0;
    for (size_t f = 0; f < flooders.size(); ++f) {
        flooders[f].link.Receive(0, error);
        collect(f);
        answered += answers[f].size();
    }
    EXPECT_LT(answered, 40u) << "the wrong logins were all answered before the other client's";
    for (size_t f = 0; f < flooders.size(); ++f) {
        if (answers[f].empty())
            ASSERT_TRUE(flooders[f].link.WaitFor(sent[f][0], FrameKind::ConnectReply, kServeWaitMs, error)) << error;
        collect(f);
        ASSERT_FALSE(answers[f].empty());
        for (const auto& [request, result] : answers[f]) EXPECT_EQ(result, OnlineService::kLoginBadPassword);
    }
    EXPECT_TRUE(LogSays(0, "checks are spaced")) << Log(0);
}

TEST_F(OneServiceProcess, AtItsMostConnectionsNewOnesWaitAndIdleOnesWithoutALoginClose)
{
    // The idle time-out runs on the service's real clock from each connection's start: long
    // enough that a slow run still sees the fourth wait before the idle ones are closed.
    const uint16_t port = Serve({"--max-connections=3", "--idle-timeout=3"});
    Client kept, a, b;
    ConnectAs(kept, port, "host");
    Connect(a, port);
    Connect(b, port);
    // The fourth connects (the listening queue takes it) but is not served while three are.
    Client waiting;
    Connect(waiting, port);
    const uint32_t id = waiting.link.NextRequestId();
    std::string error;
    ASSERT_TRUE(waiting.link.Send(FrameWriter(FrameKind::Availability, id).Text("Qel2011pc").Finish(), error));
    EXPECT_FALSE(waiting.link.WaitFor(id, FrameKind::AvailabilityReply, 300, error));
    // Meanwhile the service idles instead of spinning on the connection it cannot take.
    const auto cpu = [&] {
        std::ifstream stat("/proc/" + std::to_string(m_served[0].child.pid) + "/stat");
        std::string field;
        long ticks = 0;
        for (int i = 1; i <= 15 && stat >> field; ++i)
            if (i == 14 || i == 15) ticks += std::atol(field.c_str());
        return ticks;
    };
    const long before = cpu();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LT(cpu() - before, 25) << "clock ticks of half a second";
    // The two without a login are closed when idle; the waiting one is served then.
    EXPECT_TRUE(waiting.link.WaitFor(id, FrameKind::AvailabilityReply, kServeWaitMs, error)) << error;
    EXPECT_FALSE(a.link.Receive(kServeWaitMs, error) && a.link.IsOpen());
    // The logged-in one stays.
    const uint32_t auth = kept.link.NextRequestId();
    EXPECT_EQ(Ask(kept, FrameWriter(FrameKind::AuthLogin, auth), auth, FrameKind::AuthReply).result, 0);
    EXPECT_TRUE(LogSays(0, "the most it serves")) << Log(0);
    EXPECT_TRUE(LogSays(0, "idle without a login")) << Log(0);
}

TEST_F(OneServiceProcess, ListingAndFilesNeedALoginAndAnAccountsFilesHaveTheirMost)
{
    const uint16_t port = Serve({"--quota-files=2", "--quota-bytes=3000"});
    Client c;
    Connect(c, port);
    uint32_t id = c.link.NextRequestId();
    EXPECT_EQ(Ask(c, FrameWriter(FrameKind::ReportStart, id).U16(3658).U32(0), id, FrameKind::Done).result, 1)
        << "no listing without a login";
    ASSERT_EQ(Login(c, "host"), 0);
    id = c.link.NextRequestId();
    EXPECT_EQ(Ask(c, FrameWriter(FrameKind::ReportStart, id).U16(3658).U32(0), id, FrameKind::Done).result, 0);
    const auto upload = [&](size_t size) {
        const uint32_t rid = c.link.NextRequestId();
        const std::vector<uint8_t> bytes(size, 7);
        const KitReply r = Ask(c,
                               FrameWriter(FrameKind::FileUpload, rid)
                                   .Text("ghost.bin")
                                   .Text("application/octet-stream")
                                   .U32(uint32_t(size))
                                   .Bytes(bytes.data(), size),
                               rid, FrameKind::FileReply);
        return r.headers.find("Sake-File-Result: 0") != std::string::npos;
    };
    EXPECT_TRUE(upload(2000));
    EXPECT_FALSE(upload(1001)) << "past the account's bytes";
    EXPECT_TRUE(upload(1000));
    EXPECT_FALSE(upload(0)) << "past the account's files";
    EXPECT_TRUE(LogSays(0, "files of")) << Log(0);
}

// A logged-in connection that says nothing is closed too, after its own time-out, while a
// kit that keeps telling the service it is there stays served however long it asks nothing.
TEST_F(OneServiceProcess, ALoggedInConnectionThatSaysNothingClosesWhileAKitKeepingAliveStays)
{
    const uint16_t port = Serve({"--login-idle-timeout=1"});
    OnlineKit::OnlineKit kit(0x7F000001u, port);
    kit.SetKeepAliveInterval(200);
    int32_t loggedIn = -1, profile = 0;
    ASSERT_EQ(kit.PresenceConnect("guest", "guest@example.org", "guestpw",
                                  [&](int32_t result, int32_t id, uint32_t) {
                                      loggedIn = result;
                                      profile = id;
                                  },
                                  0),
              0);
    for (int i = 0; i < 400 && loggedIn < 0; ++i) {
        kit.PresenceProcess();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(loggedIn, 0);
    // Two silent logins in turn, the second made once the first was closed: by the second's
    // end the kit has been quiet but for its keep-alives for two time-outs.
    for (int round = 0; round < 2; ++round) {
        Client silent;
        ConnectAs(silent, port, "host");
        std::string error;
        bool closed = false;
        for (int i = 0; i < 200 && !closed; ++i) {
            kit.CoreThink();
            closed = !silent.link.Receive(50, error) || !silent.link.IsOpen();
        }
        EXPECT_TRUE(closed) << "round " << round;
    }
    EXPECT_TRUE(kit.Connected());
    EXPECT_TRUE(LogSays(0, "idle for 1 s; closed")) << Log(0);
    EXPECT_EQ(Log(0).find("of profile " + std::to_string(profile) + " idle"), std::string::npos) << Log(0);
}

namespace {

// Silent connections to the service at `port` from the loopback addresses given in turn
// (host order); -1 for one that could not be made.
void Flood(int* fds, int count, const uint32_t* addresses, int addressCount, uint16_t port)
{
    for (int i = 0; i < count; ++i) {
        fds[i] = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fds[i] < 0) continue;
        sockaddr_in from{}, to{};
        from.sin_family = to.sin_family = AF_INET;
        from.sin_addr.s_addr = htonl(addresses[i % addressCount]);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        if (::bind(fds[i], reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
            ::connect(fds[i], reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
            ::close(fds[i]);
            fds[i] = -1;
        }
    }
}

// How many of the flood the service closed: each read to its end, waiting until `expected`
// have been (or a bound only a hung service reaches). Uses no memory of the heap, so that a
// child process forked from the test may call it.
int CountClosed(const int* fds, int count, int expected)
{
    constexpr int kMost = 128;
    bool ended[kMost] = {};
    pollfd open[kMost];
    int which[kMost];
    int closed = 0;
    for (int round = 0; round < 200 && closed < expected; ++round) {
        int n = 0;
        for (int i = 0; i < count && i < kMost; ++i)
            if (!ended[i] && fds[i] >= 0) {
                open[n] = {fds[i], POLLIN, 0};
                which[n++] = i;
            }
        if (::poll(open, nfds_t(n), 100) <= 0) continue;
        for (int k = 0; k < n; ++k) {
            char byte = 0;
            if (open[k].revents && ::recv(open[k].fd, &byte, 1, MSG_DONTWAIT) == 0) {
                ended[which[k]] = true;
                ++closed;
            }
        }
    }
    return closed;
}

} // namespace

// One user's silent connections take at most one share, from whichever loopback addresses
// they come: every loopback address is this machine, so binding to 127.0.0.2 and 127.0.0.3
// gains nothing (by address they would have had a share each, and 20 of them would stay).
TEST_F(OneServiceProcess, OneUsersConnectionsFromTwoLoopbackAddressesTakeOneShare)
{
    const uint16_t port = Serve({"--max-connections=40", "--max-connections-per-source=10"});
    const uint32_t addresses[] = {0x7F000002u, 0x7F000003u};
    int flood[60];
    Flood(flood, 60, addresses, 2, port);
    for (int fd : flood) ASSERT_GE(fd, 0);
    EXPECT_EQ(CountClosed(flood, 60, 50), 50) << "all but one share of 10";
    for (int fd : flood) ::close(fd);
    EXPECT_TRUE(LogSays(0, "their source's share of 10 taken")) << Log(0);
}

// Another user's silent connections take at most their share: past it each is closed as soon
// as it is taken, and this user logs in at once though the flood goes on.
TEST_F(OneServiceProcess, ConnectionsPastTheirSourcesShareCloseAndAnotherUserIsServed)
{
    if (!onlinetest::AnotherUser::Possible()) GTEST_SKIP() << "making connections as another user needs root's rights";
    const uint16_t port = Serve({"--max-connections=40", "--max-connections-per-source=10"});
    onlinetest::AnotherUser flooder;
    ASSERT_TRUE(flooder.Start([port](onlinetest::AnotherUser& self) {
        const uint32_t address = 0x7F000002u;
        int flood[60];
        Flood(flood, 60, &address, 1, port);
        self.Tell(1);
        self.Tell(char(CountClosed(flood, 60, 50)));
        self.AwaitEnd();
    }));
    char made = 0;
    ASSERT_TRUE(flooder.Read(made));
    Client guest;
    ConnectAs(guest, port, "guest");
    EXPECT_NE(guest.profileId, 0);
    char closed = 0;
    EXPECT_TRUE(flooder.Read(closed));
    EXPECT_EQ(int(closed), 50) << "all but the share of 10";
    EXPECT_TRUE(flooder.Finish());
    EXPECT_TRUE(LogSays(0, "their source's share of 10 taken (last from 127.0.0.2)")) << Log(0);
}

// A client that asks for downloads on many connections and reads none of them holds a
// bounded part of the service: each connection waits once its answers pile up, and so do
// all of its source's once they hold 16 MiB together, so the service's memory grows by about
// that much rather than by every answer asked (30 connections of three 2 MiB answers each).
TEST_F(OneServiceProcess, AnswersNobodyReadsHoldABoundedPartOfTheService)
{
    // Thirty accounts of the hoarder's, one a connection (a second login of one account
    // would end its first).
    {
        OnlineService::AccountStore accounts;
        std::string error;
        ASSERT_TRUE(accounts.Open(m_location, error)) << error;
        for (int i = 0; i < 30; ++i) {
            const std::string nick = "hoard" + std::to_string(i);
            int32_t id = 0;
            ASSERT_TRUE(accounts.AddAccount(nick, nick + "@example.org", nick + "pw", id, error)) << error;
        }
    }
    const uint16_t port = Serve({});
    Client host;
    ConnectAs(host, port, "host");
    const size_t size = 2u * 1024u * 1024u;
    const std::vector<uint8_t> bytes(size, 9);
    const uint32_t rid = host.link.NextRequestId();
    const KitReply stored = Ask(host,
                                FrameWriter(FrameKind::FileUpload, rid)
                                    .Text("ghost.bin")
                                    .Text("application/octet-stream")
                                    .U32(uint32_t(size))
                                    .Bytes(bytes.data(), size),
                                rid, FrameKind::FileReply);
    int32_t fileId = 0;
    ASSERT_TRUE(OnlineKit::ReadFileIdHeader(stored.headers, fileId)) << stored.headers;
    const auto rss = [&] {
        std::ifstream status("/proc/" + std::to_string(m_served[0].child.pid) + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6); // kB
        return 0L;
    };
    const long before = rss();
    // Each hoarder logs in and asks its three downloads in one go, on a socket that takes
    // in little of what comes back.
    std::vector<int> hoarders;
    for (int i = 0; i < 30; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        const int room = 4096;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &room, sizeof room);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(port);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        const std::string nick = "hoard" + std::to_string(i);
        std::vector<uint8_t> asked =
            FrameWriter(FrameKind::PresenceConnect, 1).Text(nick).Text(nick + "@example.org").Text(nick + "pw").Finish();
        for (uint32_t k = 0; k < 3; ++k) {
            const std::vector<uint8_t> download =
                FrameWriter(FrameKind::FileDownload, 2 + k).I32(fileId).U32(uint32_t(size)).Finish();
            asked.insert(asked.end(), download.begin(), download.end());
        }
        ASSERT_EQ(::send(fd, asked.data(), asked.size(), MSG_NOSIGNAL), ssize_t(asked.size()));
        hoarders.push_back(fd);
    }
    // The service says when the source's connections wait: by then it holds what it will.
    EXPECT_TRUE(LogSays(0, "waits for its source's answers to be read")) << Log(0);
    const long grown = rss() - before;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's shadow memory and quarantine swell the service's resident size whatever
    // it holds: the bound is held by the plain run, the pause above by every run.
    (void)grown;
#else
    EXPECT_LT(grown, 64L * 1024) << grown << " kB more";
#endif
    for (int fd : hoarders) ::close(fd);
}

// With a schema the service takes accounts' writes to its tables and fields only; a schema
// it cannot read stops it at start, naming the file and the line.
TEST_F(OneServiceProcess, AServiceWithASchemaTakesOnlyItsTablesAndRefusesToStartOnABadOne)
{
    const std::string bad = QelTest::TempFolder() + "bad_schema.txt";
    std::ofstream(bad) << "GhostNewStage time int\nGhostNewStage time text\n";
    const std::string log = QelTest::TempFolder() + "bad_schema.log";
    const programtest::Served refused = programtest::Serve(
        {"serve", m_location, "--port=0", "--schema=" + bad}, log);
    EXPECT_EQ(refused.port, 0);
    std::ifstream in(log);
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(said.find("schema " + bad + ": line 2"), std::string::npos) << said << refused.firstLine;

    const std::string good = QelTest::TempFolder() + "schema.txt";
    std::ofstream(good) << "# what accounts write\nGhostNewStage time int\n";
    const uint16_t port = Serve({"--schema=" + good});
    Client c;
    ConnectAs(c, port, "guest");
    const auto create = [&](const std::string& table, const OnlineService::RecordValue& value) {
        const uint32_t id = c.link.NextRequestId();
        FrameWriter w(FrameKind::RecordCreate, id);
        w.Text(table);
        OnlineService::WriteRecordValues(w, {value});
        return Ask(c, std::move(w), id, FrameKind::RecordReply).result;
    };
    OnlineService::RecordValue time{"time", OnlineService::kRecordValueInt, 61000};
    EXPECT_EQ(create("GhostNewStage", time), OnlineService::kRecordOk);
    EXPECT_EQ(create("Squatted", time), OnlineService::kRecordBadRequest);
    OnlineService::RecordValue text{"time", OnlineService::kRecordValueText};
    text.text = "fast";
    EXPECT_EQ(create("GhostNewStage", text), OnlineService::kRecordBadRequest);
}
