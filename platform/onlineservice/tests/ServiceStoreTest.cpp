// Everything the service keeps, in one database that several service processes share, on
// both back ends: competition sessions (a share per account, age, a full table), reports
// taken once per account and session with two accounts' intentions, statistics changed
// exactly however many connections write, listings one per account, logins seen across
// connections, and what an account may store.
#include "platform/onlineservice/ServiceStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cmake/TestTempFolder.h"
#include "platform/onlineservice/PostgresDatabase.h"
#include "platform/onlineservice/SqlRecordStore.h"
#include "platform/onlineservice/tests/PostgresTestServer.h"

using namespace OnlineService;

namespace {

constexpr int64_t kNow = 1700000000;

class ServiceStoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            std::string why;
            m_location = pgtest::FreshDatabase(why);
            if (m_location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
        } else {
            m_location = QelTest::TempFolder() + "store" + std::to_string(++s_databases) + ".db";
            std::filesystem::remove(m_location);
        }
        std::string error;
        ASSERT_TRUE(m_store.Open(m_location, error)) << error;
    }
    // Another service process's connection to the same database.
    void OpenOther(ServiceStore& other)
    {
        std::string error;
        ASSERT_TRUE(other.Open(m_location, error)) << error;
    }
    static StatisticsTables::Description Tables()
    {
        StatisticsTables::Description d;
        d.playerTable = "PlayerStats";
        d.gameTable = "GameStats";
        return d;
    }
    static StatisticsTables::Changes Points(int64_t points, int32_t result = StatisticsTables::kResultFirst,
                                            int64_t raceTime = -1)
    {
        StatisticsTables::Changes c;
        c.player = {{"STAT_POINTS_ALL", points, false}, {"STAT_LONGEST_JUMP_ALL", points, true}};
        c.game = {{"STAT_G_GAMES_PLAYED", 1, false}};
        c.result = result;
        c.raceTime = raceTime;
        return c;
    }
    // The points on the board of an account, -1 while it has no record.
    int64_t Board(int32_t owner)
    {
        int64_t value = -1;
        return m_store.ReadStatistic("PlayerStats", owner, "STAT_POINTS_ALL", value) == kRecordOk ? value : -1;
    }
    int64_t Statistic(const char* table, int32_t owner, const char* field)
    {
        int64_t value = -999;
        EXPECT_EQ(m_store.ReadStatistic(table, owner, field, value), kRecordOk) << m_store.GetLastError();
        return value;
    }

    std::string m_location;
    ServiceStore m_store;
    static inline int s_databases = 0;
};

std::string Id(char c, int n)
{
    std::string id(40, c);
    id.replace(0, std::to_string(n).size(), std::to_string(n));
    return id;
}

} // namespace

TEST_P(ServiceStoreTest, AnAccountKeepsItsShareOfSessionsAndAFullTableRefusesTheCreatorNotOthers)
{
    ServiceStore::CompetitionRules rules;
    rules.maxSessions = 4;
    rules.perAccount = 2;
    rules.maxAgeSeconds = 100;
    // One account's creates replace its own oldest only.
    for (int i = 0; i < 6; ++i) ASSERT_EQ(m_store.CreateCompetition(Id('a', i), 7, kNow + i, rules), kRecordOk);
    size_t count = 0;
    ASSERT_EQ(m_store.CountCompetitions(kNow + 6, rules, count), kRecordOk);
    EXPECT_EQ(count, 2u);
    bool exists = true;
    ASSERT_EQ(m_store.CompetitionExists(Id('a', 0), kNow + 6, rules, exists), kRecordOk);
    EXPECT_FALSE(exists);
    ASSERT_EQ(m_store.CompetitionExists(Id('a', 5), kNow + 6, rules, exists), kRecordOk);
    EXPECT_TRUE(exists);

    // The host's session stands while others fill the table; the next creator is refused.
    ASSERT_EQ(m_store.CreateCompetition(Id('b', 0), 8, kNow + 7, rules), kRecordOk);
    ASSERT_EQ(m_store.CreateCompetition(Id('c', 0), 9, kNow + 7, rules), kRecordOk);
    EXPECT_EQ(m_store.CreateCompetition(Id('d', 0), 10, kNow + 8, rules), kRecordLimitReached);
    ASSERT_EQ(m_store.CompetitionExists(Id('b', 0), kNow + 8, rules, exists), kRecordOk);
    EXPECT_TRUE(exists);
    // An id made twice never merges two races.
    EXPECT_NE(m_store.CreateCompetition(Id('c', 0), 7, kNow + 8, rules), kRecordOk);

    // Sessions past their age close, with their intentions, and make room.
    ASSERT_EQ(m_store.AddCompetitionConnection(Id('b', 0), Id('x', 1), 8, kNow + 8, rules), kRecordOk);
    ASSERT_EQ(m_store.CompetitionExists(Id('b', 0), kNow + 108, rules, exists), kRecordOk);
    EXPECT_FALSE(exists);
    EXPECT_EQ(m_store.AddCompetitionConnection(Id('b', 0), Id('x', 2), 9, kNow + 108, rules), kRecordNotFound);
    EXPECT_EQ(m_store.CreateCompetition(Id('d', 0), 10, kNow + 108, rules), kRecordOk);
    int32_t account = 0;
    std::string session;
    EXPECT_EQ(m_store.FindCompetitionConnection(Id('x', 1), account, session), kRecordNotFound);
}

// The live sessions are counted in shares, each under a key of its own: the table fills to
// its most whatever shares the ids fall in, and creates through several connections at once
// are all counted, none lost and none past the most.
TEST_P(ServiceStoreTest, TheSessionsFillToTheirMostWhateverTheirSharesAndCreatesAtOnceAreAllCounted)
{
    ServiceStore::CompetitionRules rules;
    rules.maxSessions = 8;
    rules.perAccount = 2;
    // Ids that all fall in one share.
    std::vector<std::string> crowded;
    for (int n = 0; crowded.size() < 10; ++n)
        if (ServiceStore::CountShare(Id('q', n), rules) == 0) crowded.push_back(Id('q', n));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(m_store.CreateCompetition(crowded[size_t(i)], 100 + i, kNow, rules),
                  i < 8 ? kRecordOk : kRecordLimitReached)
            << "create " << i << ": " << m_store.GetLastError();
    size_t count = 0;
    ASSERT_EQ(m_store.CountCompetitions(kNow, rules, count), kRecordOk);
    EXPECT_EQ(count, 8u);
    // A closed session's room is taken again.
    rules.maxAgeSeconds = 100;
    ASSERT_EQ(m_store.CreateCompetition(Id('r', 0), 200, kNow + 50, rules), kRecordLimitReached);
    ASSERT_EQ(m_store.CreateCompetition(Id('r', 1), 201, kNow + 150, rules), kRecordOk) << m_store.GetLastError();

    // Six connections (as six processes) make 10 sessions each at once into a table of 20,
    // each of its 20 shares holding one: most creates find their share full and count all.
    rules.maxSessions = 20;
    constexpr int kConnections = 6;
    ServiceStore others[kConnections - 1];
    for (ServiceStore& other : others) OpenOther(other);
    if (HasFatalFailure()) return;
    int made[kConnections] = {}, refused[kConnections] = {}, faults[kConnections] = {};
    std::vector<std::thread> creators;
    for (int c = 0; c < kConnections; ++c)
        creators.emplace_back([&, c] {
            ServiceStore& store = c == 0 ? m_store : others[c - 1];
            for (int i = 0; i < 10; ++i) {
                const int32_t result = store.CreateCompetition(Id(char('a' + c), i), 300 + 10 * c + i, kNow + 300, rules);
                ++(result == kRecordOk ? made : result == kRecordLimitReached ? refused : faults)[c];
            }
        });
    for (std::thread& t : creators) t.join();
    int madeAll = 0, refusedAll = 0, faultsAll = 0;
    for (int c = 0; c < kConnections; ++c) {
        madeAll += made[c];
        refusedAll += refused[c];
        faultsAll += faults[c];
    }
    EXPECT_EQ(faultsAll, 0);
    EXPECT_EQ(madeAll, 20);
    EXPECT_EQ(refusedAll, 40);
    ASSERT_EQ(m_store.CountCompetitions(kNow + 300, rules, count), kRecordOk);
    EXPECT_EQ(count, 20u);
}

TEST_P(ServiceStoreTest, AReportCountsOncePerAccountAndSessionAndOnlyWithTwoRacers)
{
    ServiceStore::CompetitionRules rules;
    ASSERT_EQ(m_store.CreateCompetition(Id('s', 1), 7, kNow, rules), kRecordOk);
    ASSERT_EQ(m_store.AddCompetitionConnection(Id('s', 1), Id('h', 1), 7, kNow, rules), kRecordOk);
    // Alone in the session: no race to count.
    EXPECT_EQ(m_store.SubmitCompetitionReport(Id('s', 1), 7, Id('h', 1), "host", kNow, rules, Tables(), Points(5)),
              kRecordNoPermission);
    // One intention per account: a second is refused, and is no second racer.
    EXPECT_EQ(m_store.AddCompetitionConnection(Id('s', 1), Id('h', 2), 7, kNow, rules), kRecordLimitReached);
    ASSERT_EQ(m_store.AddCompetitionConnection(Id('s', 1), Id('g', 1), 9, kNow, rules), kRecordOk);
    // Another account's connection id is not the reporter's.
    EXPECT_EQ(m_store.SubmitCompetitionReport(Id('s', 1), 7, Id('g', 1), "host", kNow, rules, Tables(), Points(5)),
              kRecordNoPermission);
    std::string outcome;
    EXPECT_EQ(m_store.SubmitCompetitionReport(Id('s', 1), 7, Id('h', 1), "host", kNow, rules, Tables(), Points(5),
                                              &outcome),
              kRecordOk);
    EXPECT_NE(outcome.find("waiting for 1 more"), std::string::npos) << outcome;
    EXPECT_EQ(Board(7), -1) << "nothing counts before every racer reported";
    EXPECT_EQ(m_store.SubmitCompetitionReport(Id('s', 1), 7, Id('h', 1), "host", kNow, rules, Tables(), Points(5)),
              kRecordNoPermission)
        << "once per account and session";
    EXPECT_EQ(m_store.SubmitCompetitionReport(Id('s', 1), 9, Id('g', 1), "guest", kNow, rules, Tables(),
                                              Points(3, StatisticsTables::kResultPlaced), &outcome),
              kRecordOk);
    EXPECT_NE(outcome.find("counted"), std::string::npos) << outcome;
    size_t reports = 0;
    ASSERT_EQ(m_store.CountCompetitionReports(Id('s', 1), reports), kRecordOk);
    EXPECT_EQ(reports, 2u);
    EXPECT_EQ(Statistic("PlayerStats", 7, "STAT_POINTS_ALL"), 5);
    EXPECT_EQ(Statistic("PlayerStats", 9, "STAT_POINTS_ALL"), 3);
    EXPECT_EQ(Statistic("GameStats", 7, "STAT_G_GAMES_PLAYED"), 1);
    std::string nick;
    ASSERT_EQ(m_store.ReadStatisticsNick("PlayerStats", 9, nick), kRecordOk);
    EXPECT_EQ(nick, "guest");
    // A session past its age takes no report.
    EXPECT_EQ(m_store.SubmitCompetitionReport(Id('s', 1), 9, Id('g', 1), "guest", kNow + rules.maxAgeSeconds + 1, rules,
                                              Tables(), Points(3)),
              kRecordNoPermission);
}

TEST_P(ServiceStoreTest, ASessionWhoseReportsDisagreeStaysOffTheBoardWhileEveryReportIsTaken)
{
    ServiceStore::CompetitionRules rules;
    using T = StatisticsTables;
    struct Case {
        const char* what;
        int32_t hostResult, guestResult;
        int64_t hostTime, guestTime;
        bool counts;
    } cases[] = {
        {"both claim the first place", T::kResultFirst, T::kResultFirst, 100, 90, false},
        {"nobody claims it", T::kResultPlaced, T::kResultDisconnected, 100, -1, false},
        {"the second raced faster than the winner", T::kResultFirst, T::kResultPlaced, 100, 90, false},
        {"a winner and a slower second", T::kResultFirst, T::kResultPlaced, 100, 120, true},
        {"a winner and a disconnected player", T::kResultDisconnected, T::kResultFirst, -1, 80, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        // Each case's accounts of their own, so that no spacing is between them.
        const int32_t host = 100 + 2 * n, guest = 101 + 2 * n;
        ASSERT_EQ(m_store.CreateCompetition(Id('d', n), host, kNow, rules), kRecordOk);
        ASSERT_EQ(m_store.AddCompetitionConnection(Id('d', n), Id('h', n), host, kNow, rules), kRecordOk);
        ASSERT_EQ(m_store.AddCompetitionConnection(Id('d', n), Id('g', n), guest, kNow, rules), kRecordOk);
        EXPECT_EQ(m_store.SubmitCompetitionReport(Id('d', n), host, Id('h', n), "host", kNow, rules, Tables(),
                                                  Points(7, c.hostResult, c.hostTime)),
                  kRecordOk)
            << c.what;
        std::string outcome;
        EXPECT_EQ(m_store.SubmitCompetitionReport(Id('d', n), guest, Id('g', n), "guest", kNow, rules, Tables(),
                                                  Points(4, c.guestResult, c.guestTime), &outcome),
                  kRecordOk)
            << c.what;
        EXPECT_EQ(Board(host), c.counts ? 7 : -1) << c.what << ": " << outcome;
        EXPECT_EQ(Board(guest), c.counts ? 4 : -1) << c.what << ": " << outcome;
    }
}

TEST_P(ServiceStoreTest, AtMostOneSessionASpacingCountsForAnAccount)
{
    ServiceStore::CompetitionRules rules;
    rules.countSpacingSeconds = 60;
    const auto race = [&](int n, int64_t at) {
        EXPECT_EQ(m_store.CreateCompetition(Id('r', n), 7, at, rules), kRecordOk);
        EXPECT_EQ(m_store.AddCompetitionConnection(Id('r', n), Id('h', n), 7, at, rules), kRecordOk);
        EXPECT_EQ(m_store.AddCompetitionConnection(Id('r', n), Id('g', n), 9, at, rules), kRecordOk);
        EXPECT_EQ(m_store.SubmitCompetitionReport(Id('r', n), 7, Id('h', n), "host", at, rules, Tables(), Points(10)),
                  kRecordOk);
        EXPECT_EQ(m_store.SubmitCompetitionReport(Id('r', n), 9, Id('g', n), "guest", at, rules, Tables(),
                                                  Points(1, StatisticsTables::kResultPlaced)),
                  kRecordOk);
    };
    race(1, kNow);
    EXPECT_EQ(Board(7), 10);
    // Two accounts agreeing on many sessions at once gain one of them.
    for (int n = 2; n < 12; ++n) race(n, kNow + n);
    EXPECT_EQ(Board(7), 10);
    EXPECT_EQ(Board(9), 1);
    race(12, kNow + 60);
    EXPECT_EQ(Board(7), 20);
    EXPECT_EQ(Board(9), 2);
}

TEST_P(ServiceStoreTest, ASessionTakesOneIntentionPerAccountUpToItsListingsPlayers)
{
    ServiceStore::CompetitionRules rules;
    ServiceStore::Listing listing;
    listing.owner = 7;
    listing.gamePort = 3658;
    listing.keys = {{10, "maxplayers", "3"}, {1, "hostname", "host"}};
    ASSERT_EQ(m_store.Heartbeat(kNow), kRecordOk);
    ASSERT_EQ(m_store.SetListing(1, listing), kRecordOk);
    ASSERT_EQ(m_store.CreateCompetition(Id('m', 0), 7, kNow, rules), kRecordOk);
    ASSERT_EQ(m_store.AddCompetitionConnection(Id('m', 0), Id('h', 0), 7, kNow, rules), kRecordOk);
    // A third player holding the session id tries again and again: one place is his.
    EXPECT_EQ(m_store.AddCompetitionConnection(Id('m', 0), Id('x', 0), 8, kNow, rules), kRecordOk);
    for (int i = 1; i < 63; ++i)
        EXPECT_EQ(m_store.AddCompetitionConnection(Id('m', 0), Id('x', i), 8, kNow, rules), kRecordLimitReached);
    // The real joiner is recorded; past the listing's three players nobody is.
    EXPECT_EQ(m_store.AddCompetitionConnection(Id('m', 0), Id('g', 0), 9, kNow, rules), kRecordOk);
    EXPECT_EQ(m_store.AddCompetitionConnection(Id('m', 0), Id('z', 0), 10, kNow, rules), kRecordLimitReached);
    int32_t account = 0;
    std::string session;
    ASSERT_EQ(m_store.FindCompetitionConnection(Id('g', 0), account, session), kRecordOk);
    EXPECT_EQ(account, 9);
}

TEST_P(ServiceStoreTest, StatisticsWrittenThroughTwoConnectionsAtOnceSumExactly)
{
    ServiceStore other;
    OpenOther(other);
    if (HasFatalFailure()) return;
    constexpr int kEach = 40;
    auto write = [](ServiceStore* store, int64_t points, int* failures) {
        for (int i = 0; i < kEach; ++i)
            if (store->Records().ChangeOwnerStatistics("PlayerStats", 7, {{"STAT_POINTS_ALL", points, false}}, nullptr) !=
                kRecordOk)
                ++*failures;
    };
    int failures[2] = {};
    std::thread a(write, &m_store, 1, &failures[0]);
    std::thread b(write, &other, 100, &failures[1]);
    a.join();
    b.join();
    EXPECT_EQ(failures[0] + failures[1], 0) << m_store.Records().GetLastError() << " " << other.Records().GetLastError();
    EXPECT_EQ(Statistic("PlayerStats", 7, "STAT_POINTS_ALL"), kEach * 101);
    // A stored sum at its limit stays there.
    ASSERT_EQ(m_store.Records().ChangeOwnerStatistics("PlayerStats", 8, {{"STAT_POINTS_ALL", INT64_MAX - 1, false}},
                                                      nullptr),
              kRecordOk);
    ASSERT_EQ(m_store.Records().ChangeOwnerStatistics("PlayerStats", 8, {{"STAT_POINTS_ALL", 100, false}}, nullptr),
              kRecordOk);
    EXPECT_EQ(Statistic("PlayerStats", 8, "STAT_POINTS_ALL"), INT64_MAX);
}

TEST_P(ServiceStoreTest, AnAccountListsOneHostAndAStoppedProcessListsNone)
{
    ServiceStore other;
    OpenOther(other);
    if (HasFatalFailure()) return;
    ASSERT_EQ(m_store.Heartbeat(kNow), kRecordOk);
    ASSERT_EQ(other.Heartbeat(kNow), kRecordOk);
    ASSERT_EQ(m_store.SetListing(1, {7, 3658, {{51, "gamemode", "3"}, {52, "hostname", "Forest"}}}), kRecordOk);
    ASSERT_EQ(other.SetListing(1, {9, 3659, {{51, "gamemode", "4"}}}), kRecordOk);
    // The same account listing again, from another connection, replaces its listing.
    ASSERT_EQ(m_store.SetListing(2, {7, 3660, {{51, "gamemode", "5"}}}), kRecordOk);
    std::vector<ServiceStore::Listing> listed;
    ASSERT_EQ(m_store.ReadListings(kNow, listed), kRecordOk);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].owner, 9);
    EXPECT_EQ(listed[1].owner, 7);
    EXPECT_EQ(listed[1].gamePort, 3660);
    ASSERT_EQ(listed[1].keys.size(), 1u);
    EXPECT_EQ(listed[1].keys[0].value, "5");

    // A process that stops saying it is alive takes its listings along.
    ASSERT_EQ(m_store.Heartbeat(kNow + ServiceStore::kInstanceTimeoutSeconds + 1), kRecordOk);
    ASSERT_EQ(m_store.ReadListings(kNow + ServiceStore::kInstanceTimeoutSeconds + 1, listed), kRecordOk);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].owner, 7);
    ASSERT_EQ(m_store.RemoveListing(2), kRecordOk);
    ASSERT_EQ(m_store.ReadListings(kNow + ServiceStore::kInstanceTimeoutSeconds + 1, listed), kRecordOk);
    EXPECT_TRUE(listed.empty());
}

TEST_P(ServiceStoreTest, ALoginClaimedInOneProcessIsSeenByTheOtherAndPresenceIsShared)
{
    ServiceStore other;
    OpenOther(other);
    if (HasFatalFailure()) return;
    int64_t first = 0, second = 0;
    ASSERT_EQ(m_store.ClaimLogin(7, 1, first), kRecordOk);
    ASSERT_EQ(other.ClaimLogin(7, 4, second), kRecordOk);
    EXPECT_GT(second, first);
    std::vector<ServiceStore::LoginClaim> claims;
    ASSERT_EQ(m_store.ReadLoginsSince(first, claims), kRecordOk);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].profileId, 7);
    EXPECT_EQ(claims[0].instance, other.Instance());
    EXPECT_EQ(claims[0].connection, 4);
    EXPECT_NE(other.Instance(), m_store.Instance());
    // A release by a login that is no longer the account's changes nothing.
    ASSERT_EQ(m_store.ReleaseLogin(7, 1), kRecordOk);
    ASSERT_EQ(m_store.ReadLoginsSince(0, claims), kRecordOk);
    EXPECT_EQ(claims.size(), 1u);

    ASSERT_EQ(other.SetPresence(7, {1, "Racing", "Forest"}), kRecordOk);
    ServiceStore::Presence presence;
    ASSERT_EQ(m_store.GetPresence(7, presence), kRecordOk);
    EXPECT_EQ(presence.text, "Racing");
    EXPECT_EQ(m_store.GetPresence(8, presence), kRecordNotFound);
}

TEST_P(ServiceStoreTest, AnAccountsTablesFilesAndBytesHaveTheirMost)
{
    SqlRecordStore& records = m_store.Records();
    StorageQuotas quotas;
    quotas.tables = 2;
    quotas.files = 3;
    quotas.bytes = 1000;
    records.SetQuotas(quotas);
    int32_t id = 0;
    RecordValue score;
    score.name = "score";
    score.integer = 1;
    ASSERT_EQ(records.Create("One", 7, {score}, id), kRecordOk);
    ASSERT_EQ(records.Create("Two", 7, {score}, id), kRecordOk);
    EXPECT_EQ(records.Create("Three", 7, {score}, id), kRecordLimitReached) << "a third table of his own";
    EXPECT_EQ(records.Create("Three", 8, {score}, id), kRecordOk) << "another account's first";
    EXPECT_EQ(records.Create("Three", 7, {score}, id), kRecordOk) << "a table somebody else made";

    // His three records hold bytes of the quota too.
    int64_t held = 0;
    ASSERT_EQ(records.GetHeldBytes(7, held), kRecordOk);
    EXPECT_EQ(held, 3 * (8 + SqlRecordStore::kRecordOverhead));
    ASSERT_EQ(records.StoreFile(7, "a", "", std::vector<uint8_t>(600), id), kRecordOk);
    const size_t left = size_t(1000 - 600 - held);
    EXPECT_EQ(records.StoreFile(7, "b", "", std::vector<uint8_t>(left + 1), id), kRecordLimitReached) << "past the bytes";
    ASSERT_EQ(records.StoreFile(7, "b", "", std::vector<uint8_t>(left), id), kRecordOk);
    ASSERT_EQ(records.StoreFile(7, "c", "", {}, id), kRecordOk);
    EXPECT_EQ(records.StoreFile(7, "d", "", {}, id), kRecordLimitReached) << "past the files";
    // The other account's one record and its file fill his own quota.
    EXPECT_EQ(records.StoreFile(8, "d", "", std::vector<uint8_t>(size_t(1000 - 8 - SqlRecordStore::kRecordOverhead)), id),
              kRecordOk)
        << "another account's own";
}

INSTANTIATE_TEST_SUITE_P(Backends, ServiceStoreTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "PostgreSQL" : "SQLite"; });

// The server restarted under a running service (its connections dropped): the next write
// and the next read go through on a new connection, kept statements prepared again, with
// nothing refused.
TEST(PostgresRestart, WritesAndReadsGoOnAfterTheServerRestarts)
{
    std::string why;
    const std::string location = pgtest::FreshDatabase(why);
    if (location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
    PostgresDatabase db;
    std::string error;
    ASSERT_TRUE(db.Open(location, error)) << error;
    SqlRecordStore records;
    ASSERT_TRUE(records.Attach(&db, error)) << error;
    RecordValue score;
    score.name = "score";
    score.integer = 1;
    int32_t id = 0;
    ASSERT_EQ(records.Create("Scores", 7, {score}, id), kRecordOk) << records.GetLastError();
    const auto count = [&] {
        int32_t n = -1;
        EXPECT_EQ(records.Count("Scores", "ownerid = 7", n), kRecordOk) << records.GetLastError();
        return n;
    };
    EXPECT_EQ(count(), 1);
    // A kept statement outside any transaction, prepared before.
    ASSERT_NE(db.Prepare("SELECT ?1 + 1"), nullptr);
    // Each of the three after a restart of its own: the first command on the dropped line.
    ASSERT_TRUE(pgtest::RestartServer());
    {
        SqlUse use(db.Prepare("SELECT ?1 + 1"));
        ASSERT_TRUE(use) << db.Error();
        use->BindInt(1, 41);
        ASSERT_EQ(use->Step(), SqlStep::Row) << db.Error();
        EXPECT_EQ(use->Int(0), 42);
    }
    ASSERT_TRUE(pgtest::RestartServer());
    ASSERT_EQ(records.Create("Scores", 7, {score}, id), kRecordOk) << records.GetLastError();
    ASSERT_TRUE(pgtest::RestartServer());
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db.GetReconnectCount(), 3u);
}

// A process stopped inside a write transaction holds the write lock only as long as the
// server lets a transaction stand idle: another process's write then goes through, well
// before its own lock wait gives up, and the stopped one, going on, finds its transaction
// ended and its next one taken on a new connection.
TEST(PostgresFrozenWriter, AProcessStoppedInATransactionLetsGoOfTheWriteLock)
{
    std::string why;
    const std::string location = pgtest::FreshDatabase(why);
    if (location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
    PostgresDatabase::Timeouts timeouts;
    timeouts.lockMs = 20000;
    timeouts.idleInTransactionMs = 200;
    PostgresDatabase frozen, other;
    frozen.SetTimeouts(timeouts);
    other.SetTimeouts(timeouts);
    std::string error;
    ASSERT_TRUE(frozen.Open(location, error)) << error;
    ASSERT_TRUE(other.Open(location, error)) << error;
    ASSERT_TRUE(other.Execute("CREATE TABLE t (v BIGINT)")) << other.Error();
    ASSERT_TRUE(frozen.Begin()) << frozen.Error();
    ASSERT_TRUE(frozen.Execute("INSERT INTO t VALUES (1)")) << frozen.Error();
    // The frozen one does nothing more; the other's write waits for the lock.
    ASSERT_TRUE(other.Begin()) << other.Error();
    ASSERT_TRUE(other.Execute("INSERT INTO t VALUES (2)")) << other.Error();
    ASSERT_TRUE(other.Commit()) << other.Error();
    EXPECT_FALSE(frozen.Commit()) << "its transaction was ended under it";
    ASSERT_TRUE(frozen.Begin()) << frozen.Error();
    ASSERT_TRUE(frozen.Execute("INSERT INTO t VALUES (3)")) << frozen.Error();
    ASSERT_TRUE(frozen.Commit()) << frozen.Error();
    SqlUse sum(other.Prepare("SELECT COALESCE(SUM(v), 0) FROM t"));
    ASSERT_TRUE(sum) << other.Error();
    ASSERT_EQ(sum->Step(), SqlStep::Row);
    EXPECT_EQ(sum->Int(0), 5) << "the frozen transaction's row is gone, the two others kept";
}

// A process frozen in a create holds only its session's share of the sessions' count:
// another process's creates of other shares go on, one of the same share waits for it.
TEST(PostgresKeyedWrites, ACreateWaitsOnlyForAnOpenCreateOfItsOwnShareOfTheCount)
{
    std::string why;
    const std::string location = pgtest::FreshDatabase(why);
    if (location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
    ServiceStore store, waiting;
    std::string error;
    ASSERT_TRUE(store.Open(location, error)) << error;
    ASSERT_TRUE(waiting.Open(location, error)) << error;
    PostgresDatabase held, look;
    PostgresDatabase::Timeouts timeouts;
    timeouts.idleInTransactionMs = 60000; // frozen for the whole test
    held.SetTimeouts(timeouts);
    ASSERT_TRUE(held.Open(location, error)) << error;
    ASSERT_TRUE(look.Open(location, error)) << error;
    const ServiceStore::CompetitionRules rules;
    const uint32_t frozenShare = ServiceStore::CountShare(Id('f', 0), rules);
    std::vector<std::string> others, same;
    for (int n = 1; others.size() < 3 || same.empty(); ++n)
        (ServiceStore::CountShare(Id('f', n), rules) == frozenShare ? same : others).push_back(Id('f', n));
    int32_t late = -1;
    std::thread queued;
    {
        SqlTransaction frozen(&held, SqlTransaction::kKeyed);
        ASSERT_TRUE(frozen.Open() && frozen.Lock(SqlLock::SessionCount, frozenShare)) << held.Error();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(store.CreateCompetition(others[i], 10 + int32_t(i), kNow, rules), kRecordOk) << store.GetLastError();
        queued = std::thread([&] { late = waiting.CreateCompetition(same.front(), 20, kNow, rules); });
        // It waits in the database for the frozen share.
        int64_t blocked = 0;
        for (int i = 0; i < 1000 && blocked < 1; ++i) {
            SqlUse select(look.Prepare("SELECT COUNT(*) FROM pg_locks WHERE NOT granted AND locktype = 'advisory'"));
            blocked = select && select->Step() == SqlStep::Row ? select->Int(0) : -1;
            if (blocked < 1) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(blocked, 1);
    }
    queued.join();
    EXPECT_EQ(late, kRecordOk) << waiting.GetLastError();
    size_t count = 0;
    ASSERT_EQ(store.CountCompetitions(kNow, rules, count), kRecordOk);
    EXPECT_EQ(count, 4u);
}

TEST(PostgresKeyedWrites, AnAccountsWritesGoOnBesideAnotherAccountsOpenTransactionAndWaitForTheirOwn)
{
    std::string why;
    const std::string location = pgtest::FreshDatabase(why);
    if (location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
    // Another process holds a write of account 7 open, frozen there; this one's writes wait
    // at most a moment for a lock.
    PostgresDatabase::Timeouts timeouts;
    timeouts.lockMs = 300;
    PostgresDatabase held, own;
    own.SetTimeouts(timeouts);
    timeouts.idleInTransactionMs = 60000; // frozen for the whole test
    held.SetTimeouts(timeouts);
    std::string error;
    ASSERT_TRUE(held.Open(location, error)) << error;
    ASSERT_TRUE(own.Open(location, error)) << error;
    SqlRecordStore records;
    ASSERT_TRUE(records.Attach(&own, error)) << error;
    const RecordValues score{{"score", kRecordValueInt, 1}};
    int32_t id = 0;
    ASSERT_EQ(records.Create("Ghosts", 7, score, id), kRecordOk) << records.GetLastError();
    {
        SqlTransaction frozen(&held, SqlTransaction::kKeyed);
        ASSERT_TRUE(frozen.Open() && frozen.Lock(SqlLock::Account, 7)) << held.Error();
        // Other accounts' records, and a table of their own, go in meanwhile.
        EXPECT_EQ(records.Create("Ghosts", 8, score, id), kRecordOk) << records.GetLastError();
        EXPECT_EQ(records.Create("Cars", 9, {{"colour", kRecordValueInt, 3}}, id), kRecordOk) << records.GetLastError();
        // Account 7's own wait for the frozen one: their counts are read under his key.
        EXPECT_EQ(records.Create("Ghosts", 7, score, id), kRecordDatabaseUnavailable);
        // A table's layout is made by one writer at a time: while the frozen one makes "Laps",
        // nobody makes it beside him; a write that needs no new column does not wait.
        ASSERT_TRUE(frozen.Lock(SqlLock::Table, SqlLockKey("Laps"))) << held.Error();
        EXPECT_EQ(records.Create("Laps", 8, {{"time", kRecordValueInt, 5}}, id), kRecordDatabaseUnavailable);
        EXPECT_EQ(records.Create("Ghosts", 8, score, id), kRecordOk) << records.GetLastError();
        // A whole-database write waits for every keyed one.
        SqlTransaction whole(&own);
        EXPECT_FALSE(whole.Open()) << "the whole database is not had while a keyed write is open";
    }
    EXPECT_EQ(records.Create("Ghosts", 7, score, id), kRecordOk) << records.GetLastError();
    EXPECT_EQ(records.Create("Laps", 8, {{"time", kRecordValueInt, 5}}, id), kRecordOk) << records.GetLastError();
    int32_t count = 0;
    ASSERT_EQ(records.Count("Ghosts", "", count), kRecordOk);
    EXPECT_EQ(count, 4);
}
