// The online service under the load of many game machines, through its own protocol on
// loopback: races (a session, two intentions, two reports) and record creates a second with
// one and with two service processes on one database (two should give at least 0.9 of
// one's rate), good logins a second beside a client pipelining wrong passwords (at least 0.8
// of the rate without), and the availability answer while four clients pipeline wrong
// logins (within 100 ms), and beside one client that keeps leaderboard reads under way; a
// game's connection and login a second, plain on loopback and over TLS as from another
// machine (TLS should keep at least a fifth of the plain rate).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "cmake/TestTempFolder.h"
#include "platform/onlinekit/ServiceConnection.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/CompetitionReport.h"
#include "platform/onlineservice/OnlineService.h"
#include "platform/onlineservice/RecordFrame.h"
#include "platform/onlineservice/SqlDatabase.h"
#include "platform/onlineservice/SqlRecordStore.h"
#include "platform/onlineservice/tests/PostgresTestServer.h"

namespace {

using OnlineService::FrameKind;
using OnlineService::FrameWriter;

constexpr int kAccounts = 48;
// The races on PostgreSQL: enough pairs under way at once for three processes to share.
constexpr int kPostgresPairs = 24;
constexpr int kWaitMs = 30000;

std::string Nick(int i) { return "driver" + std::to_string(i); }

// A database with the accounts, made once: every benchmark starts its services on a copy.
const std::string& AccountsDatabase()
{
    static const std::string path = [] {
        const std::string p = QelTest::TempFolder() + "accounts.db";
        OnlineService::AccountStore store;
        std::string error;
        if (!store.Open(p, error)) return std::string();
        for (int i = 0; i < kAccounts; ++i) {
            int32_t id = 0;
            store.AddAccount(Nick(i), Nick(i) + "@example.org", Nick(i) + "pw", id, error);
        }
        return p;
    }();
    return path;
}

struct Client {
    OnlineKit::ServiceConnection link;
    int32_t profileId = 0;
};

// A fresh database with the accounts on the program's own PostgreSQL server; empty with the
// reason when no server runs here.
std::string PostgresAccounts(std::string& why)
{
    const std::string location = pgtest::FreshDatabase(why);
    if (location.empty()) return location;
    OnlineService::AccountStore store;
    if (!store.Open(location, why)) return std::string();
    for (int i = 0; i < kAccounts; ++i) {
        int32_t id = 0;
        if (!store.AddAccount(Nick(i), Nick(i) + "@example.org", Nick(i) + "pw", id, why)) return std::string();
    }
    return location;
}

// Services on a fresh copy of the accounts' database (or on the database given), and a
// connection per account.
class Load {
public:
    bool Start(int services, int clients, std::string& error, const std::string& location = std::string())
    {
        static int s_copies = 0;
        std::string db = location;
        if (db.empty()) {
            db = QelTest::TempFolder() + "load" + std::to_string(++s_copies) + ".db";
            std::filesystem::copy_file(AccountsDatabase(), db, std::filesystem::copy_options::overwrite_existing);
        }
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        settings.defaultRecordLimit = 100000000;
        settings.statistics.playerTable = "PlayerStats";
        settings.statistics.gameTable = "GameStats";
        settings.statistics.keyNames = {{2, "KEY_POINTS_ALL"}, {9, "KEY_STAGES_RACED_ALL"}, {93, "KEY_G_GAMES_PLAYED"}};
        for (int i = 0; i < services; ++i) {
            m_services.push_back(std::make_unique<OnlineService::OnlineService>());
            if (!m_services.back()->Start(settings, error)) return false;
        }
        for (int i = 0; i < clients; ++i) {
            m_clients.push_back(std::make_unique<Client>());
            Client& c = *m_clients.back();
            if (!c.link.Connect(0x7F000001, m_services[size_t(i % services)]->Port(), kWaitMs, error)) return false;
            if (Login(c, i, Nick(i) + "pw") != 0) {
                error = "login of " + Nick(i) + " failed";
                return false;
            }
        }
        return true;
    }
    Client& operator[](size_t i) { return *m_clients[i]; }
    size_t Clients() const { return m_clients.size(); }
    uint16_t Port(size_t service) const { return m_services[service]->Port(); }

    static int32_t Login(Client& c, int account, const std::string& password)
    {
        const uint32_t id = c.link.NextRequestId();
        OnlineKit::KitReply r;
        std::string error;
        if (!c.link.Send(FrameWriter(FrameKind::PresenceConnect, id)
                             .Text(Nick(account))
                             .Text(Nick(account) + "@example.org")
                             .Text(password)
                             .Finish(),
                         error) ||
            !c.link.WaitFor(id, FrameKind::ConnectReply, kWaitMs, error) || !c.link.Take(id, r))
            return -1;
        if (r.result == 0) c.profileId = r.profileId;
        return r.result;
    }
    // Sends a frame; the request id to wait for.
    static uint32_t Send(Client& c, FrameWriter& frame, uint32_t id)
    {
        std::string error;
        return c.link.Send(frame.Finish(), error) ? id : 0;
    }
    static uint32_t Send(Client& c, FrameWriter&& frame, uint32_t id) { return Send(c, frame, id); }
    static bool Wait(Client& c, uint32_t id, FrameKind kind, OnlineKit::KitReply& reply)
    {
        std::string error;
        return id && c.link.WaitFor(id, kind, kWaitMs, error) && c.link.Take(id, reply);
    }

private:
    std::vector<std::unique_ptr<OnlineService::OnlineService>> m_services;
    std::vector<std::unique_ptr<Client>> m_clients;
};

// Races of pairs of machines, the host on one service and the joiner on the next: each pair's
// session, two intentions and two reports a race; every pair's step is under way at once.
// Reports a second, of races on the services of `load`.
double RunRaces(benchmark::State& state, Load& load, int pairs)
{
    int64_t races = 0;
    const auto began = std::chrono::steady_clock::now();
    // Each step's milliseconds a race, summed over the races: where a race's time goes.
    static const char* const kSteps[] = {"create_ms", "take_ms", "intentions_ms", "reports_ms"};
    double stepMs[4] = {};
    for (auto _ : state) {
        auto stepBegan = std::chrono::steady_clock::now();
        const auto stepDone = [&](int step) {
            const auto at = std::chrono::steady_clock::now();
            stepMs[step] += std::chrono::duration<double, std::milli>(at - stepBegan).count();
            stepBegan = at;
        };
        OnlineKit::KitReply r;
        std::vector<uint32_t> ids(2 * pairs);
        std::vector<std::string> sessions(pairs), connections(2 * pairs);
        for (int p = 0; p < pairs; ++p) {
            Client& host = load[size_t(2 * p)];
            const uint32_t id = host.link.NextRequestId();
            ids[size_t(p)] = Load::Send(host, FrameWriter(FrameKind::CompetitionCreate, id), id);
        }
        bool ok = true;
        for (int p = 0; p < pairs && ok; ++p) {
            ok = Load::Wait(load[size_t(2 * p)], ids[size_t(p)], FrameKind::CompetitionReply, r) && r.result == 0;
            sessions[size_t(p)] = r.competitionId;
        }
        stepDone(0);
        for (int p = 0; p < pairs && ok; ++p) {
            Client& joiner = load[size_t(2 * p + 1)];
            const uint32_t id = joiner.link.NextRequestId();
            ids[size_t(p)] = Load::Send(
                joiner, FrameWriter(FrameKind::CompetitionSetSession, id).Bytes(sessions[size_t(p)].data(), 40), id);
        }
        for (int p = 0; p < pairs && ok; ++p) ok = Load::Wait(load[size_t(2 * p + 1)], ids[size_t(p)], FrameKind::Done, r);
        stepDone(1);
        for (size_t c = 0; c < load.Clients() && ok; ++c) {
            const uint32_t id = load[c].link.NextRequestId();
            ids[c] = Load::Send(load[c], FrameWriter(FrameKind::CompetitionIntention, id).U8(0), id);
        }
        for (size_t c = 0; c < load.Clients() && ok; ++c) {
            ok = Load::Wait(load[c], ids[c], FrameKind::CompetitionReply, r) && r.result == 0;
            connections[c] = r.competitionId;
        }
        stepDone(2);
        for (size_t c = 0; c < load.Clients() && ok; ++c) {
            OnlineService::CompetitionReport report;
            report.playerCount = 1;
            report.values = {{93, OnlineService::CompetitionValue::kInt32, 1, ""}};
            OnlineService::CompetitionPlayer player;
            player.connectionId = connections[c];
            player.profileId = uint32_t(load[c].profileId);
            player.values = {{2, OnlineService::CompetitionValue::kInt32, 20, ""},
                             {9, OnlineService::CompetitionValue::kInt32, 1, ""}};
            report.players.push_back(player);
            const uint32_t id = load[c].link.NextRequestId();
            FrameWriter w(FrameKind::CompetitionReport, id);
            OnlineService::WriteCompetitionReport(w, report);
            ids[c] = Load::Send(load[c], std::move(w), id);
        }
        for (size_t c = 0; c < load.Clients() && ok; ++c)
            ok = Load::Wait(load[c], ids[c], FrameKind::Done, r) && r.result == 0;
        stepDone(3);
        if (!ok) {
            state.SkipWithError("a step of a race failed");
            break;
        }
        races += pairs;
    }
    state.counters["reports/s"] = benchmark::Counter(double(2 * races), benchmark::Counter::kIsRate);
    if (state.iterations() > 0)
        for (int step = 0; step < 4; ++step) state.counters[kSteps[step]] = stepMs[step] / double(state.iterations());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return seconds > 0.0 ? double(2 * races) / seconds : 0.0;
}

void BM_RacesReported(benchmark::State& state)
{
    Load load;
    std::string error;
    if (!load.Start(int(state.range(0)), 6, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    RunRaces(state, load, 3);
}
BENCHMARK(BM_RacesReported)->Arg(1)->Arg(2)->ArgName("processes")->Unit(benchmark::kMillisecond)->UseRealTime();

// The same races by 24 pairs on one PostgreSQL database, with one and with three service
// processes: the writes of different accounts and sessions hold different keys (a create
// its share of the sessions' count), so three should give at least 1.8 times one's reports
// a second (vs_one, on the three-process run) where the machine has cores to spare for them
// (on a machine with none, the processes only share the same cores). Each step's time a
// race is given beside it (create_ms ... reports_ms).
void BM_RacesReportedOnPostgres(benchmark::State& state)
{
    static double s_one = 0.0;
    std::string why;
    const std::string location = PostgresAccounts(why);
    if (location.empty()) {
        state.SkipWithError(("no PostgreSQL: " + why).c_str());
        return;
    }
    Load load;
    if (!load.Start(int(state.range(0)), 2 * kPostgresPairs, why, location)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const double rate = RunRaces(state, load, kPostgresPairs);
    if (state.range(0) == 1) s_one = rate;
    else if (s_one > 0.0) state.counters["vs_one"] = rate / s_one;
}
BENCHMARK(BM_RacesReportedOnPostgres)->Arg(1)->Arg(3)->ArgName("processes")->Unit(benchmark::kMillisecond)->UseRealTime();

// Record creates of several accounts at once, spread over the services.
void BM_RecordCreates(benchmark::State& state)
{
    const int services = int(state.range(0));
    Load load;
    std::string error;
    if (!load.Start(services, 4, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    int64_t created = 0;
    int32_t score = 0;
    for (auto _ : state) {
        std::vector<uint32_t> ids(load.Clients());
        for (size_t c = 0; c < load.Clients(); ++c) {
            const uint32_t id = load[c].link.NextRequestId();
            FrameWriter w(FrameKind::RecordCreate, id);
            w.Text("Ghosts").U32(1).Text("score").U8(OnlineService::kRecordValueInt).I32(++score);
            ids[c] = Load::Send(load[c], std::move(w), id);
        }
        bool ok = true;
        for (size_t c = 0; c < load.Clients() && ok; ++c) {
            OnlineKit::KitReply r;
            ok = Load::Wait(load[c], ids[c], FrameKind::RecordReply, r) && r.result == 0;
        }
        if (!ok) {
            state.SkipWithError("a create failed");
            break;
        }
        created += int64_t(load.Clients());
    }
    state.counters["creates/s"] = benchmark::Counter(double(created), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RecordCreates)->Arg(1)->Arg(2)->ArgName("processes")->Unit(benchmark::kMillisecond)->UseRealTime();

// Good logins of two machines in turn, with or without another client pipelining wrong
// passwords of a third account all the while.
void BM_GoodLogins(benchmark::State& state)
{
    const bool pipeliner = state.range(0) != 0;
    Load load;
    std::string error;
    if (!load.Start(1, 2, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Client wrong;
    if (pipeliner && !wrong.link.Connect(0x7F000001, load.Port(0), kWaitMs, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto flood = [&] {
        for (int i = 0; i < 50; ++i) {
            const uint32_t id = wrong.link.NextRequestId();
            Load::Send(wrong,
                       FrameWriter(FrameKind::PresenceConnect, id).Text(Nick(5)).Text(Nick(5) + "@example.org").Text("bad"),
                       id);
        }
    };
    if (pipeliner) flood();
    int64_t logins = 0;
    for (auto _ : state) {
        for (size_t c = 0; c < load.Clients(); ++c)
            if (Load::Login(load[c], int(c), Nick(int(c)) + "pw") != 0) {
                state.SkipWithError("a good login failed");
                return;
            }
        logins += int64_t(load.Clients());
        if (pipeliner && logins % 40 == 0) {
            // Read what the pipeliner was answered, and keep it busy.
            wrong.link.Receive(0, error);
            OnlineKit::KitReply r;
            while (wrong.link.Take(0, r)) {
            }
            flood();
        }
    }
    state.counters["logins/s"] = benchmark::Counter(double(logins), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GoodLogins)->Arg(0)->Arg(1)->ArgName("pipeliner")->Unit(benchmark::kMillisecond)->UseRealTime();

// A fresh connection and a good login, again and again: plain TCP, or TLS with the test
// certificate checked against the name "localhost" (each connection its full handshake).
void BM_ConnectionsWithLogin(benchmark::State& state)
{
    const bool tls = state.range(0) != 0;
    static int s_copies = 0;
    const std::string db = QelTest::TempFolder() + "connect" + std::to_string(++s_copies) + ".db";
    std::filesystem::copy_file(AccountsDatabase(), db, std::filesystem::copy_options::overwrite_existing);
    OnlineService::OnlineService::Settings settings;
    settings.databasePath = db;
    const std::string certificates = QEL_TEST_CERTIFICATES;
    if (tls) {
        settings.certificateFile = certificates + "/service.pem";
        settings.keyFile = certificates + "/service-key.pem";
    }
    OnlineService::OnlineService service;
    std::string error;
    if (!service.Start(settings, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    OnlineKit::ServiceEndpoint endpoint;
    endpoint.host = "localhost";
    endpoint.port = service.Port();
    if (tls) endpoint.authorityFile = certificates + "/ca.pem";
    int64_t logins = 0;
    for (auto _ : state) {
        Client c;
        if (!c.link.Connect(endpoint, kWaitMs, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        if (Load::Login(c, int(logins % kAccounts), Nick(int(logins % kAccounts)) + "pw") != 0) {
            state.SkipWithError("a good login failed");
            return;
        }
        ++logins;
    }
    state.counters["logins/s"] = benchmark::Counter(double(logins), benchmark::Counter::kIsRate);
    service.Stop();
}
BENCHMARK(BM_ConnectionsWithLogin)->Arg(0)->Arg(1)->ArgName("tls")->Unit(benchmark::kMillisecond)->UseRealTime();

// How long one availability question takes to be answered, in milliseconds; negative when
// it is not answered.
double AskAvailability(Client& asker)
{
    const auto start = std::chrono::steady_clock::now();
    const uint32_t id = asker.link.NextRequestId();
    OnlineKit::KitReply r;
    if (!Load::Wait(asker, Load::Send(asker, FrameWriter(FrameKind::Availability, id).Text("Qel2011pc"), id),
                    FrameKind::AvailabilityReply, r))
        return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The availability answer's time while four clients keep ten wrong logins each under way.
void BM_AvailabilityBesideWrongLogins(benchmark::State& state)
{
    Load load;
    std::string error;
    if (!load.Start(1, 0, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Client> flooders(4);
    for (size_t f = 0; f < flooders.size(); ++f)
        if (!flooders[f].link.Connect(0x7F000001, load.Port(0), kWaitMs, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    Client asker;
    if (!asker.link.Connect(0x7F000001, load.Port(0), kWaitMs, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const auto flood = [&] {
        for (size_t f = 0; f < flooders.size(); ++f)
            for (int i = 0; i < 10; ++i) {
                const uint32_t id = flooders[f].link.NextRequestId();
                Load::Send(flooders[f],
                           FrameWriter(FrameKind::PresenceConnect, id)
                               .Text(Nick(int(f)))
                               .Text(Nick(int(f)) + "@example.org")
                               .Text("wrong" + std::to_string(i)),
                           id);
            }
    };
    flood();
    double most = 0.0;
    int64_t asked = 0;
    for (auto _ : state) {
        const double ms = AskAvailability(asker);
        if (ms < 0.0) {
            state.SkipWithError("no availability answer");
            return;
        }
        most = std::max(most, ms);
        state.SetIterationTime(ms / 1000.0);
        if (++asked % 100 == 0) flood();
    }
    state.counters["most_ms"] = most;
}
BENCHMARK(BM_AvailabilityBesideWrongLogins)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The availability answer's time beside one logged-in client that keeps eight leaderboard
// reads under way, each asking the places of a hundred listed players among 50,000 records:
// the service paces that client's reads, so the others' answers stay within 100 ms
// (p99_ms); arg 0 is the same service without the reader, the baseline.
void BM_AvailabilityBesideALoopingReader(benchmark::State& state)
{
    static const std::string filled = [] {
        const std::string db = QelTest::TempFolder() + "leaderboard.db";
        std::filesystem::copy_file(AccountsDatabase(), db, std::filesystem::copy_options::overwrite_existing);
        auto database = std::unique_ptr<OnlineService::SqlDatabase>();
        std::string error;
        database = OnlineService::SqlDatabase::Open(db, error);
        OnlineService::SqlRecordStore store;
        if (!database || !store.Attach(database.get(), error)) return std::string();
        store.SetDefaultRecordLimit(1000000);
        OnlineService::SqlTransaction fill(database.get());
        uint32_t random = 99;
        for (int i = 0; i < 50000; ++i) {
            random = random * 1664525u + 1013904223u;
            OnlineService::RecordValue points{"STAT_POINTS_ALL", OnlineService::kRecordValueInt64, int64_t(random >> 12)};
            int32_t id = 0;
            store.Create("PlayerStats", 100 + i, {points}, id);
        }
        fill.Commit();
        return db;
    }();
    OnlineService::OnlineService service;
    OnlineService::OnlineService::Settings settings;
    settings.databasePath = filled;
    std::string error;
    if (filled.empty() || !service.Start(settings, error)) {
        state.SkipWithError(("no service: " + error).c_str());
        return;
    }
    Client reader, asker;
    if (!reader.link.Connect(0x7F000001, service.Port(), kWaitMs, error) ||
        !asker.link.Connect(0x7F000001, service.Port(), kWaitMs, error) ||
        Load::Login(reader, 0, Nick(0) + "pw") != 0) {
        state.SkipWithError("no reader");
        return;
    }
    std::vector<int32_t> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(100 + i * 499);
    const auto read = [&] {
        const uint32_t id = reader.link.NextRequestId();
        FrameWriter w(FrameKind::RecordSearch, id);
        w.Text("PlayerStats");
        OnlineService::WriteFieldNames(w, {"ownerid", "STAT_POINTS_ALL", "row"});
        w.Text("").Text("STAT_POINTS_ALL desc").I32(0).I32(100).Text("").I32(0).U32(uint32_t(owners.size()));
        for (int32_t o : owners) w.I32(o);
        w.U8(0);
        Load::Send(reader, w, id);
        return id;
    };
    std::vector<uint32_t> underWay;
    if (state.range(0) != 0)
        for (int i = 0; i < 8; ++i) underWay.push_back(read());
    std::vector<double> times;
    for (auto _ : state) {
        // The reader's answers that came are taken and as many reads asked again.
        if (state.range(0) != 0) {
            reader.link.Receive(0, error);
            OnlineKit::KitReply r;
            for (uint32_t& id : underWay)
                if (reader.link.Take(id, r)) id = read();
        }
        const double ms = AskAvailability(asker);
        if (ms < 0.0) {
            state.SkipWithError("no availability answer");
            return;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
        state.counters["most_ms"] = times.back();
    }
}
BENCHMARK(BM_AvailabilityBesideALoopingReader)->Arg(0)->Arg(1)->ArgName("reader")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

BENCHMARK_MAIN();
