// The match maker with the online service on a free loopback port: a created match is
// listed with its keys, which a joiner reads back from the listing; its mode follows the
// race; a session error of the service fails the match; once left, nothing is listed.
// (One match maker per process uses the service owner: joins between two of them run in
// two processes, see tools/onlinedemo.)
#include "libs/network/match/GS_NetMatchMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "cmake/TestTempFolder.h"
#include "libs/network/match/ArbitrationTask.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/MatchMakerTasks.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/network/match/NetProperty.h"
#include "libs/network/match/NetTimeTask.h"
#include "libs/network/service/GS_CompetitionService.h"
#include "libs/network/service/GS_NetStatsManager.h"
#include "libs/network/service/GS_StatsService.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/service/GS_WriteStatsHelper.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/ServiceStatistics.h"
#include "libs/network/statistics/StatsCallbackHandler.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/network/statistics/StatsResultSet.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "libs/network/tests/MatchMakerTestSupport.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

namespace match_service_test {

using namespace NET;
using MatchTest::Machine;

class MatchWithService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A parameterised test's name holds a '/', which no file name may.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string db = QelTest::TempFolder() + "match-" + name + ".db";
        std::filesystem::remove(db);
        {
            OnlineService::AccountStore store;
            std::string error;
            ASSERT_TRUE(store.Open(db, error)) << error;
            int32_t id = 0;
            ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "fastpw", id, error)) << error;
            ASSERT_TRUE(store.AddAccount("rival", "rival@example.org", "rivalpw", id, error)) << error;
        }
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        settings.statistics = m_statistics;
        settings.dropSearch = m_dropSearch;
        std::string error;
        ASSERT_TRUE(m_service.Start(settings, error)) << error;
        const std::string address = "127.0.0.1:" + std::to_string(m_service.Port());
        ::setenv("QEL_ONLINE_SERVICE", address.c_str(), 1);
        m_system = std::make_unique<GameSpy::CGS_System>("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
        ::unsetenv("QEL_ONLINE_SERVICE");
        RegisterSessionReportKeys();
    }
    void TearDown() override
    {
        m_rival.reset();
        m_host.reset();
        m_system.reset();
        m_service.Stop();
    }
    bool Frames(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            m_system->Update();
            if (m_host) m_host->mm.Update(0.02f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    void LogIn(bool full)
    {
        ASSERT_EQ(m_system->Login("driver", "driver@example.org", "fastpw", full), 1);
        ASSERT_TRUE(Frames([&] { return m_system->IsLoggedIn(); }));
    }
    // What the master server lists for a filter, as another machine's kit sees it.
    std::vector<OnlineKit::ListedServer> Listed(const std::string& filter = "")
    {
        OnlineKit::OnlineKit other(0x7F000001, m_service.Port());
        std::vector<OnlineKit::ListedServer> found;
        bool done = false;
        std::vector<uint32_t> keys;
        for (const auto& [name, id] : m_system->GetServiceData().keyNames) keys.push_back(uint32_t(id));
        EXPECT_EQ(other.ListUpdate(keys, filter, [&](const OnlineKit::ListedServer& s) { found.push_back(s); },
                                   [&](bool, const std::string&) { done = true; }),
                  0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < deadline) {
            other.BrowserThink();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return found;
    }
    std::string Key(const OnlineKit::ListedServer& s, const char* name)
    {
        const int32_t id = m_system->GetReportKeyId(name);
        for (const auto& [k, v] : s.keys)
            if (int32_t(k) == id) return v;
        return "(none)";
    }
    // A key of the one listed match, "(none)" when nothing is listed.
    std::string FirstKey(const char* name)
    {
        const std::vector<OnlineKit::ListedServer> found = Listed();
        return found.empty() ? "(none)" : Key(found[0], name);
    }
    void CreateMatch(bool askStats, IArbitrationService* arbitration = nullptr)
    {
        m_host = std::make_unique<Machine>(m_system->GetProfileId(), "driver", arbitration);
        m_format = MatchTest::Format(4);
        m_format.m_uiUseStats = askStats ? 1 : 0;
        m_format.Add("hostname", NetAttribute("driver", false));
        m_host->mm.CreateSession(&m_format);
        ASSERT_TRUE(Frames([&] { return m_host->mm.GetState() == kStateInLobby; }));
    }

    // The competition session of the host's race that has started.
    std::string SessionOfRace()
    {
        uint8_t bytes[kCompetitionIdSize];
        m_host->mm.GetArbitrationTask()->GetHelper().GetSessionId(bytes);
        return std::string(reinterpret_cast<const char*>(bytes), kCompetitionIdSize);
    }
    // Another account's machine declares its intention in the host's race, as a joiner's
    // does: the service takes a report only of a race of two.
    void RivalJoinsTheRace(const std::string& session)
    {
        m_rival = std::make_unique<OnlineKit::OnlineKit>(0x7F000001, m_service.Port());
        bool called = false;
        int32_t result = -1;
        ASSERT_EQ(m_rival->PresenceConnect("rival", "rival@example.org", "rivalpw",
                                           [&](int32_t r, int32_t profile, uint32_t) {
                                               called = true;
                                               result = r;
                                               m_rivalProfile = profile;
                                           },
                                           1),
                  0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!called && std::chrono::steady_clock::now() < deadline) m_rival->PresenceProcess();
        ASSERT_EQ(result, 0);
        ASSERT_EQ(m_rival->CompetitionSetSessionId(session, 5000), 0);
        called = false;
        std::string declared;
        ASSERT_EQ(m_rival->CompetitionReportIntention(false, [&](const std::string& id) {
            called = true;
            declared = id;
        }),
                  0);
        while (!called && std::chrono::steady_clock::now() < deadline) m_rival->CompetitionThink();
        ASSERT_TRUE(called);
        ASSERT_FALSE(declared.empty());
        m_rivalConnection = declared;
    }
    // The rival's machine reports its own player placed behind the host (result 2): the
    // service counts a race once each of its machines reported; whether it was taken.
    bool RivalReports()
    {
        OnlineService::CompetitionReport report;
        report.playerCount = 2;
        OnlineService::CompetitionPlayer own;
        own.index = 1;
        own.connectionId = m_rivalConnection;
        own.profileId = uint32_t(m_rivalProfile);
        own.result = 2;
        own.nick = "rival";
        report.players.push_back(own);
        bool called = false;
        int32_t result = -1;
        if (m_rival->CompetitionSubmitReport(report, [&](int32_t r) {
                called = true;
                result = r;
            }) != 0)
            return false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!called && std::chrono::steady_clock::now() < deadline) m_rival->CompetitionThink();
        return called && result == 0;
    }

    OnlineService::OnlineService m_service;
    std::unique_ptr<OnlineKit::OnlineKit> m_rival;
    std::string m_rivalConnection;
    int32_t m_rivalProfile = 0;
    // Whether the service drops the line of the first search instead of answering it.
    bool m_dropSearch = false;
    // What the service keeps of accepted reports (nothing unless a test says).
    OnlineService::StatisticsTables::Description m_statistics;
    std::unique_ptr<GameSpy::CGS_System> m_system;
    std::unique_ptr<Machine> m_host;
    CGS_NetSessionCreateFormat m_format;
};

TEST_F(MatchWithService, AHostedMatchIsListedWithItsKeysUntilItIsLeft)
{
    LogIn(false);
    CreateMatch(true);
    // The host's client id is the service's unique id of this machine.
    EXPECT_EQ(m_host->mm.GetLocalClient().GetClientId(), m_system->GetLocalUniqueId());
    std::vector<OnlineKit::ListedServer> found;
    // The listing first shows the session without players, then with its host.
    ASSERT_TRUE(Frames([&] { return (found = Listed()).size() == 1 && Key(found[0], "numplayers") == "1"; }));
    EXPECT_EQ(found[0].publicPort, m_host->Port());
    EXPECT_EQ(Key(found[0], "gamemode"), "openwaiting");
    EXPECT_EQ(Key(found[0], "maxplayers"), "4");
    EXPECT_EQ(Key(found[0], "xmode"), "std");
    EXPECT_EQ(Key(found[0], "usestats"), "1") << "statistics kept without a full login";
    EXPECT_EQ(Key(found[0], "hostname"), "driver");

    // A joining machine reads the listing's keys by their names.
    ListedNetHost listing(std::make_unique<ListedServerRecord>(found[0], m_system->GetServiceData().keyNames));
    EXPECT_EQ(listing.GetSessionId(), m_host->mm.GetSession()->GetSessionId());
    EXPECT_EQ(listing.GetHostUid(), m_system->GetLocalUniqueId());
    EXPECT_EQ(listing.GetMaxPlayers(), 4);
    EXPECT_EQ(listing.GetNumPlayers(), 1);

    m_host->mm.StartGame();
    ASSERT_TRUE(Frames([&] { return m_host->mm.GetState() == kStateInGame; }));
    ASSERT_TRUE(Frames([&] { return FirstKey("gamemode") == "openplaying"; }));

    m_host->mm.EndGame();
    ASSERT_TRUE(Frames([&] { return FirstKey("gamemode") == "openwaiting"; }));
    m_host->mm.LeaveSession();
    ASSERT_TRUE(Frames([&] { return m_host->mm.GetState() == kStateIdle; }));
    EXPECT_TRUE(Frames([&] { return Listed().empty(); }));
    EXPECT_TRUE(m_host->listener.failures.empty());
}

TEST_F(MatchWithService, AFullLoginReportsNoStatisticsAndASessionErrorFailsTheMatch)
{
    LogIn(true);
    CreateMatch(true);
    std::vector<OnlineKit::ListedServer> found;
    ASSERT_TRUE(Frames([&] { return (found = Listed()).size() == 1; }));
    EXPECT_EQ(Key(found[0], "usestats"), "0");

    // The account logged in elsewhere: category 3, code 1.
    m_system->RecordError(3, 1);
    ASSERT_TRUE(Frames([&] { return !m_host->listener.failures.empty(); }));
    EXPECT_EQ(m_host->listener.failures, (std::vector<std::pair<int32_t, int32_t>>{{kFailService, 18}}));
    ASSERT_TRUE(Frames([&] { return m_host->mm.GetState() == kStateIdle; }));
    EXPECT_EQ(m_host->listener.failures.size(), 1u) << "reported once";
}

TEST_F(MatchWithService, ASessionPropertyIsPublishedOnlyWhileInAMatch)
{
    LogIn(false);
    m_host = std::make_unique<Machine>(m_system->GetProfileId(), "driver");
    std::string answer;
    const int32_t mapKey = m_system->GetReportKeyId("mapname");
    m_host->mm.SetSessionProperty(CNetProperty("mapname", NetAttribute("Too early", false)));
    m_system->AnswerServerKey(mapKey, answer);
    EXPECT_NE(answer, "Too early") << "no match: nothing is published";
    m_host.reset();

    CreateMatch(false);
    m_host->mm.SetSessionProperty(CNetProperty("mapname", NetAttribute("Forest stage", false)));
    ASSERT_TRUE(Frames([&] { return FirstKey("mapname") == "Forest stage"; }));
    m_host->mm.SetSessionProperty(CNetProperty("numteams", NetAttribute(int32_t(3))));
    ASSERT_TRUE(Frames([&] { return FirstKey("numteams") == "3"; }));
}

TEST_F(MatchWithService, AFullLoginsRaceIsArbitratedWithTheServicesCompetitionSession)
{
    LogIn(true);
    GS_CompetitionService competition(m_system.get());
    CreateMatch(false, &competition);
    ASSERT_TRUE(m_host->mm.UsesArbitration());
    m_host->mm.StartGame();
    ASSERT_TRUE(Frames([&] { return m_host->mm.GetState() == kStateInGame || m_host->mm.GetState() == kStateIdle; }));
    ASSERT_EQ(m_host->mm.GetState(), kStateInGame);
    EXPECT_EQ(m_host->listener.states,
              (std::vector<int32_t>{kStateCreating, kStateInLobby, kStateArbitrating, kStateArbitrated, kStateStarting,
                                    kStateInGame}));

    // The match of one is listed with the connection id the service gave this account in
    // the session the service made.
    const auto& list = m_host->mm.GetSession()->GetArbitrationList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_uiPlayerId, m_host->mm.GetLocalPlayer()->GetId());
    const std::string connection(reinterpret_cast<const char*>(list[0].m_aConnectionId), kCompetitionIdSize);
    int32_t account = 0;
    std::string session;
    ASSERT_TRUE(m_service.FindCompetitionConnection(connection, account, session));
    EXPECT_EQ(uint64_t(account), m_system->GetProfileId() & 0xFFFFFFFFu);
    uint8_t sessionId[kCompetitionIdSize];
    m_host->mm.GetArbitrationTask()->GetHelper().GetSessionId(sessionId);
    EXPECT_EQ(session, std::string(reinterpret_cast<const char*>(sessionId), kCompetitionIdSize));
    EXPECT_EQ(list[0].m_aCertificate[0], 1) << "the login certificate goes with it";
    EXPECT_TRUE(m_host->listener.failures.empty());
}

// The program gives its match maker the competition service only once the online manager
// has initialised it: the race is then arbitrated over that service, not failed for want
// of one.
TEST_F(MatchWithService, ACompetitionServiceGivenAfterTheStartUpArbitratesTheRace)
{
    LogIn(true);
    CreateMatch(false);
    ASSERT_FALSE(m_host->mm.UsesArbitration());
    GS_CompetitionService competition(m_system.get());
    m_host->mm.SetArbitrationService(&competition);
    ASSERT_TRUE(m_host->mm.UsesArbitration());
    m_host->mm.StartGame();
    ASSERT_TRUE(Frames([&] { return m_host->mm.GetState() == kStateInGame || m_host->mm.GetState() == kStateIdle; }));
    EXPECT_EQ(m_host->mm.GetState(), kStateInGame);
    EXPECT_TRUE(m_host->listener.failures.empty());
    EXPECT_EQ(m_host->mm.GetSession()->GetArbitrationList().size(), 1u);
}

TEST_F(MatchWithService, TheRacesStatisticsAreAcceptedForArbitratedPlayersOnly)
{
    LogIn(true);
    GS_CompetitionService competition(m_system.get());
    CreateMatch(false, &competition);
    m_host->mm.StartGame();
    ASSERT_TRUE(Frames([&] { return m_host->mm.GetState() == kStateInGame || m_host->mm.GetState() == kStateIdle; }));
    ASSERT_EQ(m_host->mm.GetState(), kStateInGame);
    uint8_t sessionBytes[kCompetitionIdSize];
    m_host->mm.GetArbitrationTask()->GetHelper().GetSessionId(sessionBytes);
    const std::string session(reinterpret_cast<const char*>(sessionBytes), kCompetitionIdSize);
    RivalJoinsTheRace(session);

    GS_WriteStatsHelper::SetReportTables(1, 2, 7);
    const uint64_t me = m_host->mm.GetLocalPlayer()->GetId();
    StatsWriteRequest request;
    StatsPlayerEntry entry;
    entry.m_uiPlayerId = me;
    entry.m_iKind = 0;
    request.AddPlayer(entry);
    request.AddValue(CWriteStatField(1, me, 10, NetAttribute(int32_t(3))));
    request.AddValue(CWriteStatField(2, me, 20, NetAttribute(12.5f)));
    request.SetValue(2);
    m_host->mm.WriteSessionStats(request);
    ASSERT_TRUE(Frames([&] { return !m_host->listener.statsWritten.empty(); }));
    EXPECT_EQ(m_host->listener.statsWritten, std::vector<bool>{true});
    EXPECT_EQ(m_service.CompetitionReportCount(session), 1u);
    EXPECT_EQ(m_host->mm.GetStatsWritten(), -2) << "told once";

    // A record whose connection id the service never gave is refused, and so is the write.
    auto& list = m_host->mm.GetSession()->GetArbitrationList();
    ASSERT_EQ(list.size(), 1u);
    std::memset(list[0].m_aConnectionId, 'z', kCompetitionIdSize);
    m_host->mm.WriteSessionStats(request);
    ASSERT_TRUE(Frames([&] { return m_host->listener.statsWritten.size() == 2; }));
    EXPECT_EQ(m_host->listener.statsWritten, (std::vector<bool>{true, false}));
    EXPECT_EQ(m_service.CompetitionReportCount(session), 1u);

    // A value of a type a report cannot carry fails the write before it is sent.
    StatsWriteRequest blocks = request;
    static const uint8_t bytes[3] = {1, 2, 3};
    blocks.AddValue(CWriteStatField(2, me, 30, NetAttribute(bytes, sizeof bytes, false)));
    m_host->mm.WriteSessionStats(blocks);
    ASSERT_TRUE(Frames([&] { return m_host->listener.statsWritten.size() == 3; }));
    EXPECT_FALSE(m_host->listener.statsWritten.back());
    GS_WriteStatsHelper::SetReportTables(-1, -1, -1);
}

TEST_F(MatchWithService, AnArbitrationWithoutALoginFailsTheStartOnce)
{
    LogIn(true);
    GS_CompetitionService competition(m_system.get());
    CreateMatch(false, &competition);
    // The service's connection goes: the competition session cannot be made.
    ASSERT_EQ(m_system->BeginDisconnect(), 1);
    ASSERT_TRUE(Frames([&] { return !m_system->IsLoggedIn(); }));
    m_host->mm.StartArbitration();
    ASSERT_TRUE(Frames([&] { return !m_host->listener.failures.empty(); }));
    EXPECT_EQ(m_host->listener.failures.front(), (std::pair<int32_t, int32_t>{kFailArbitration, 1}));
}

// The service keeps the statistics the game ships the description of, and the game's reads
// search them there.
class MatchWithStatistics : public MatchWithService {
protected:
    void SetUp() override
    {
        m_savedRoot = ZUN::GetInstallRoot();
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        ASSERT_TRUE(m_ruleset.Load("Data/AtlasRuleset.xml")) << m_ruleset.GetLastError();
        m_statistics = DescribeServiceStatistics(m_ruleset);
        CGS_Stats::SetRuleset(&m_ruleset);
        GS_WriteStatsHelper::SetReportTables(m_ruleset.GetGameTableId(), m_ruleset.GetPlayerTableId(),
                                             m_ruleset.GetKeyId("KEY_NICK"));
        MatchWithService::SetUp();
    }
    void TearDown() override
    {
        m_reader.reset();
        MatchWithService::TearDown();
        GS_WriteStatsHelper::SetReportTables(-1, -1, -1);
        CGS_Stats::SetRuleset(nullptr);
        GetXmlManager()->SetOptions(m_savedOptions);
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }
    // An arbitrated race of the one logged-in player, in game.
    void Race()
    {
        LogIn(true);
        m_competition = std::make_unique<GS_CompetitionService>(m_system.get());
        CreateMatch(false, m_competition.get());
        m_host->mm.StartGame();
        ASSERT_TRUE(Frames([&] { return m_host->mm.GetState() == kStateInGame || m_host->mm.GetState() == kStateIdle; }));
        ASSERT_EQ(m_host->mm.GetState(), kStateInGame);
    }
    // The race's points and one stage raced, written as the race end writes them; whether
    // the service took them.
    bool Write(int32_t points)
    {
        const uint64_t me = m_host->mm.GetLocalPlayer()->GetId();
        const int32_t table = m_ruleset.GetPlayerTableId();
        StatsWriteRequest request;
        StatsPlayerEntry entry;
        entry.m_uiPlayerId = me;
        entry.m_iKind = 0; // the winner
        request.AddPlayer(entry);
        request.AddValue(CWriteStatField(table, me, m_ruleset.GetKeyId("KEY_POINTS_ALL"), NetAttribute(points)));
        request.AddValue(CWriteStatField(table, me, m_ruleset.GetKeyId("KEY_STAGES_RACED_ALL"), NetAttribute(int32_t(1))));
        const size_t told = m_host->listener.statsWritten.size();
        m_host->mm.WriteSessionStats(request);
        EXPECT_TRUE(Frames([&] { return m_host->listener.statsWritten.size() == told + 1; }));
        return m_host->listener.statsWritten.size() == told + 1 && m_host->listener.statsWritten.back();
    }
    struct Outcome : CStatsCallbackHandler {
        void OnStatsResult(int32_t c, const StatsResultSet* result, bool) override
        {
            code = c;
            rows.clear();
            if (result)
                for (uint32_t i = 0; i < result->GetRowCount(); ++i) rows.push_back(result->GetRow(i));
            total = result ? result->GetTotalCount() : -1;
            done = true;
        }
        bool done = false;
        int32_t code = -1;
        int32_t total = -1;
        std::vector<StatsResultRow> rows;
    };
    // A read of points and stages raced through the statistics manager the online layer
    // keeps, over the service owner; kind 0 a page from the top, kind 1 around the player.
    Outcome Read(int32_t kind)
    {
        if (!m_reader) m_reader = std::make_unique<CGS_NetStatsManager>(m_system.get(), &m_statsService);
        const int32_t table = m_ruleset.GetPlayerTableId();
        const int32_t points = m_ruleset.GetStatId(table, "STAT_POINTS_ALL");
        StatsReadRequest request;
        request.AddTable(table);
        request.AddColumn(points, "POINTS", 0);
        request.AddColumn(m_ruleset.GetStatId(table, "STAT_STAGES_RACED_ALL"), "RACED", 0);
        request.SetSort(points, 1);
        request.SetQueryKind(kind);
        request.SetRowCount(kind == 1 ? 3 : 10);
        if (kind == 1) request.AddPlayerId(m_system->GetProfileId());
        Outcome outcome;
        EXPECT_TRUE(m_reader->Read(request, &outcome));
        EXPECT_TRUE(Frames([&] {
            m_reader->Update(0.02f);
            return outcome.done;
        }));
        return outcome;
    }

    AtlasRuleset m_ruleset;
    std::unique_ptr<GS_CompetitionService> m_competition;
    GS_StatsService m_statsService{nullptr};
    std::unique_ptr<CGS_NetStatsManager> m_reader;
    std::string m_savedRoot;
    uint32_t m_savedOptions = 0;
};

TEST_F(MatchWithStatistics, ARacesWrittenStatisticsAreReadBackFromTheServiceWithTheNickAndPlace)
{
    // Nothing read before a login; nothing written yet after it.
    Outcome before = Read(0);
    EXPECT_NE(before.code, 0) << "not logged in: the read fails";
    Race();
    Outcome empty = Read(0);
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(empty.rows.empty());

    RivalJoinsTheRace(SessionOfRace());
    ASSERT_TRUE(Write(40));
    ASSERT_TRUE(RivalReports());
    const uint64_t me = m_system->GetProfileId();
    int64_t stored = 0;
    ASSERT_TRUE(m_service.GetStatistic(m_ruleset.GetTableName(m_ruleset.GetPlayerTableId()), uint32_t(me),
                                       "STAT_POINTS_ALL", stored));
    EXPECT_EQ(stored, 40);
    // The count of the empty table read before is kept until the cache is cleared.
    m_reader->ClearCountCache();
    for (int32_t kind : {0, 1}) {
        Outcome read = Read(kind);
        ASSERT_EQ(read.code, 0) << "kind " << kind;
        // The host's row first, then the rival's, who reported his own place without points.
        ASSERT_EQ(read.rows.size(), 2u) << "kind " << kind;
        const StatsResultRow& row = read.rows[0];
        EXPECT_EQ(row.GetValue(0).GetInt32(), 40) << "the race counted once";
        EXPECT_EQ(row.GetValue(1).GetInt32(), 1) << "one stage raced";
        EXPECT_EQ(row.m_uiPlayerId, me & 0xFFFFFFFFu);
        EXPECT_EQ(row.m_iRank, 1);
        EXPECT_EQ(std::string(row.m_sName.begin(), row.m_sName.end()), "driver");
        EXPECT_EQ(read.rows[1].m_uiPlayerId, uint32_t(m_rivalProfile)) << "kind " << kind;
        if (kind == 0) EXPECT_EQ(read.total, 2);
    }

    // The statistics are the service's: another account cannot write itself into them.
    OnlineKit::OnlineKit rival(0x7F000001, m_service.Port());
    bool called = false;
    int32_t result = -1;
    ASSERT_EQ(rival.PresenceConnect("rival", "rival@example.org", "rivalpw",
                                    [&](int32_t r, int32_t, uint32_t) {
                                        called = true;
                                        result = r;
                                    },
                                    1),
              0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!called && std::chrono::steady_clock::now() < deadline) rival.PresenceProcess();
    ASSERT_EQ(result, 0);
    OnlineKit::RecordField forged;
    forged.m_sName = "STAT_POINTS_ALL";
    forged.m_iType = OnlineKit::kRecordInt64;
    forged.m_iInt64 = 100000;
    called = false;
    rival.CreateRecord({m_ruleset.GetTableName(m_ruleset.GetPlayerTableId()), -1, {forged}}, [&](int32_t r, int32_t) {
        called = true;
        result = r;
    });
    while (!called && std::chrono::steady_clock::now() < deadline) rival.StorageThink();
    ASSERT_TRUE(called);
    EXPECT_EQ(result, OnlineService::kRecordNoPermission);
    const Outcome after = Read(0);
    ASSERT_EQ(after.rows.size(), 2u) << "the host's row and the rival's own, nothing more";
    EXPECT_EQ(after.rows.at(0).GetValue(0).GetInt32(), 40);
    EXPECT_EQ(after.rows.at(1).GetValue(0).GetInt32(), 0) << "the forged points did not land";
}

TEST_F(MatchWithStatistics, AWriteTheServiceRefusesLeavesTheLoginAndTheNextReadWorking)
{
    Race();
    // A race of one account: the service refuses its report.
    const std::string session = SessionOfRace();
    ASSERT_FALSE(Write(40));
    EXPECT_EQ(m_service.CompetitionReportCount(session), 0u);
    // The refusal is the write's own: the login, the match and the statistics reads go on.
    for (int frame = 0; frame < 50; ++frame) {
        m_system->Update();
        m_host->mm.Update(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(m_system->IsLoggedIn());
    EXPECT_EQ(m_host->mm.GetState(), kStateInGame);
    EXPECT_TRUE(m_host->listener.failures.empty());
    const Outcome read = Read(0);
    EXPECT_EQ(read.code, 0);
    EXPECT_TRUE(read.rows.empty());

    // The same race with a rival is written and read back.
    RivalJoinsTheRace(session);
    ASSERT_TRUE(Write(40));
    ASSERT_TRUE(RivalReports());
    m_reader->ClearCountCache();
    const Outcome after = Read(0);
    ASSERT_EQ(after.code, 0);
    ASSERT_EQ(after.rows.size(), 2u) << "the host's row and the rival's";
    EXPECT_EQ(after.rows[0].GetValue(0).GetInt32(), 40);
}

struct SearchOutcome : CNetSearchCompleteCallback {
    void OnSearchComplete(bool c, int32_t n, CNetHostListBase* hosts) override
    {
        ++calls;
        cancelled = c;
        count = n;
        hadList = hosts != nullptr;
        DeleteHostList(hosts);
    }
    int calls = 0;
    bool cancelled = false;
    int32_t count = -1;
    bool hadList = true;
};

TEST_F(MatchWithService, ACancelledSearchTellsItsCallbackCancelledWithNothingFound)
{
    LogIn(false);
    m_host = std::make_unique<Machine>(m_system->GetProfileId(), "driver");
    CGS_NetSessionQueryFormat query;
    query.m_iSessionKind = 1;
    SearchOutcome outcome;
    m_host->mm.SearchSessions(&query, 20, &outcome, nullptr);
    EXPECT_EQ(m_host->mm.GetState(), kStateSearching);
    EXPECT_TRUE(m_host->mm.IsSearching());
    m_host->mm.Update(0.02f); // the search goes out
    ASSERT_EQ(m_host->mm.GetSearchTask().GetStep(), 3);
    m_host->mm.CancelSearch();
    m_host->mm.Update(0.02f);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_EQ(outcome.count, 0);
    EXPECT_FALSE(outcome.hadList);
    EXPECT_EQ(m_host->mm.GetState(), kStateIdle);
    EXPECT_FALSE(m_host->mm.IsSearching());
    EXPECT_TRUE(m_host->listener.failures.empty());

    // A search run to its end is not cancelled by the flag of the one before.
    SearchOutcome second;
    m_host->mm.SearchSessions(&query, 20, &second, nullptr);
    ASSERT_TRUE(Frames([&] { return second.calls == 1 || !m_host->listener.failures.empty(); }))
        << "state " << m_host->mm.GetState() << " service " << m_system->GetState();
    ASSERT_TRUE(m_host->listener.failures.empty()) << std::hex << m_host->listener.failures[0].first << " "
                                                   << m_host->listener.failures[0].second;
    EXPECT_FALSE(second.cancelled);
    EXPECT_EQ(second.count, 0);
    EXPECT_FALSE(m_host->mm.IsSearching()) << "a search told its callback waits for nothing more";
}

TEST_F(MatchWithService, AnAbortedSearchEndsWithoutTellingItsCallback)
{
    LogIn(false);
    m_host = std::make_unique<Machine>(m_system->GetProfileId(), "driver");
    CGS_NetSessionQueryFormat query;
    query.m_iSessionKind = 1;
    SearchOutcome outcome;
    m_host->mm.SearchSessions(&query, 20, &outcome, nullptr);
    m_host->mm.Update(0.02f);
    ASSERT_EQ(m_host->mm.GetSearchTask().GetStep(), 3);
    m_host->mm.GetSearchTask().Abort();
    EXPECT_FALSE(m_host->mm.GetSearchTask().IsRunning());
    EXPECT_EQ(m_host->mm.GetSearchTask().GetStep(), NetSessionOperation::kIdle);
    for (int i = 0; i < 10; ++i) {
        m_system->Update();
        m_host->mm.Update(0.02f);
    }
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_TRUE(m_host->listener.failures.empty());
}

TEST_F(MatchWithService, ASearchUnansweredForThirtySecondsOfStepsFails)
{
    LogIn(false);
    m_host = std::make_unique<Machine>(m_system->GetProfileId(), "driver");
    CGS_NetSessionQueryFormat query;
    query.m_iSessionKind = 1;
    SearchOutcome outcome;
    m_host->mm.SearchSessions(&query, 20, &outcome, nullptr);
    m_host->mm.Update(0.02f); // the search goes out; the service is not stepped, so no answer comes
    ASSERT_EQ(m_host->mm.GetSearchTask().GetStep(), 3);
    for (int i = 0; i < 29; ++i) m_host->mm.Update(1.0f);
    m_host->mm.Update(0.99f);
    EXPECT_TRUE(m_host->listener.failures.empty()) << "29.99 s is still within the time-out";
    EXPECT_EQ(m_host->mm.GetState(), kStateSearching);
    m_host->mm.Update(0.01f);
    m_host->mm.Update(0.0f); // the failure is told on the step after
    ASSERT_EQ(m_host->listener.failures.size(), 1u);
    EXPECT_EQ(m_host->listener.failures[0].first, int32_t(kFailSearch));
}

// The quick join's search: answered with nothing listed it finds nobody to join; the line
// lost under it fails it as a search, so the player hears of the lost service instead.
class QuickJoinWithService : public MatchWithService, public ::testing::WithParamInterface<bool> {
protected:
    QuickJoinWithService() { m_dropSearch = GetParam(); }
};

TEST_P(QuickJoinWithService, ItsSearchEndsAsNobodyToJoinOrAsTheSearchsFailure)
{
    LogIn(false);
    m_host = std::make_unique<Machine>(m_system->GetProfileId(), "driver");
    CGS_NetSessionQueryFormat query;
    query.m_iSessionKind = 1;
    m_host->mm.QuickJoin(&query, nullptr);
    ASSERT_EQ(m_host->mm.GetState(), kStateQuickJoining);
    ASSERT_TRUE(Frames([&] { return !m_host->listener.failures.empty(); }));
    ASSERT_EQ(m_host->listener.failures.size(), 1u);
    const std::pair<int32_t, int32_t> expected =
        GetParam() ? std::pair<int32_t, int32_t>{kFailSearch, 1} : std::pair<int32_t, int32_t>{kFailQuickJoin, 1};
    EXPECT_EQ(m_host->listener.failures[0], expected);
    EXPECT_FALSE(m_host->mm.GetQuickJoinTask().IsRunning());
}

INSTANTIATE_TEST_SUITE_P(LineKeptOrLost, QuickJoinWithService, ::testing::Values(false, true));

// A lost line reaches the service owner twice on its thread: the presence's error (3, 5),
// then the server list's connection error (2, 0). The frame step reads whichever was
// written last, so under load it may see the presence's. A search under way (a quick
// join's or a plain one) fails as the search whichever it reads, and the session's lost
// line waits for that failure; the account logged in elsewhere is still the session's own.
// The pair is recorded here in the frame step's place and read by one service step, with
// the match maker stepped by hand: no answer of the service can come between.
struct SearchLineCase {
    const char* name;
    bool quickJoin;
    int32_t category;
    int32_t code;
    std::pair<int32_t, int32_t> told;
};

void PrintTo(const SearchLineCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.category << ", " << c.code << ")";
}

class SearchLineLost : public MatchWithService, public ::testing::WithParamInterface<SearchLineCase> {};

TEST_P(SearchLineLost, IsToldOnceAsTheSearchsFailureWhicheverErrorTheFrameStepReads)
{
    const SearchLineCase& c = GetParam();
    LogIn(false);
    m_host = std::make_unique<Machine>(m_system->GetProfileId(), "driver");
    CGS_NetSessionQueryFormat query;
    query.m_iSessionKind = 1;
    SearchOutcome outcome;
    if (c.quickJoin)
        m_host->mm.QuickJoin(&query, nullptr);
    else
        m_host->mm.SearchSessions(&query, 20, &outcome, nullptr);
    m_host->mm.Update(0.02f); // the search goes out
    ASSERT_EQ(c.quickJoin ? m_host->mm.GetQuickJoinTask().GetStep() : m_host->mm.GetSearchTask().GetStep(), 3);

    m_system->RecordError(c.category, c.code);
    m_system->Update();
    const int32_t service = m_system->GetState();
    EXPECT_TRUE(service == GameSpy::ServiceState_Disconnecting || service == GameSpy::ServiceState_Resetting)
        << "the error ends the login: state " << service;
    // The failure is held on the step that sees it and told on the next; the one after
    // clears the failed match.
    for (int step = 0; step < 3; ++step) m_host->mm.Update(0.02f);
    EXPECT_EQ(m_host->listener.failures, (std::vector<std::pair<int32_t, int32_t>>{c.told}));
    EXPECT_EQ(m_host->mm.GetState(), kStateIdle);
    EXPECT_FALSE(m_host->mm.GetQuickJoinTask().IsRunning());
    EXPECT_FALSE(m_host->mm.IsSearching());
    EXPECT_EQ(outcome.calls, 0) << "a failed search tells its callback nothing";
}

INSTANTIATE_TEST_SUITE_P(
    WhicheverPairIsRead, SearchLineLost,
    ::testing::Values(
        SearchLineCase{"QuickJoinPresenceLost", true, 3, 5, {kFailSearch, 1}},
        SearchLineCase{"QuickJoinListConnectionLost", true, 2, 0, {kFailSearch, 1}},
        SearchLineCase{"QuickJoinListFailed", true, 2, 1, {kFailSearch, 1}},
        SearchLineCase{"QuickJoinLoggedInElsewhere", true, 3, 1, {kFailService, 18}},
        SearchLineCase{"SearchPresenceLost", false, 3, 5, {kFailSearch, 0}},
        SearchLineCase{"SearchListConnectionLost", false, 2, 0, {kFailSearch, 0}},
        SearchLineCase{"SearchListFailed", false, 2, 1, {kFailSearch, 1}},
        SearchLineCase{"SearchLoggedInElsewhere", false, 3, 1, {kFailService, 18}}),
    [](const ::testing::TestParamInfo<SearchLineCase>& info) { return std::string(info.param.name); });

} // namespace match_service_test
