// olservice: the local online service the game logs in to on this machine.
//   olservice serve DB [--listen=A.B.C.D] [--certificate=FILE --key=FILE] [--port=N] [--availability=N] [--statistics=ROOT] [--record-limit=[TABLE:]N]... [--data=FOLDER]
//                      [--homepage=TEXT] [--max-connections=N] [--max-connections-per-source=N] [--idle-timeout=SECONDS]
//                      [--login-idle-timeout=SECONDS] [--costly-requests=N] [--count-spacing=SECONDS] [--schema=FILE]
//                      [--quota-tables=N] [--quota-files=N] [--quota-bytes=N]
//                      [--refuse-login=N[:REASON]] [--drop-login=TABLE:MS] [--drop-host=MS] [--drop-search]
//                      [--drop-report=NICK:MS] [--hold-search=MS] [--list-matches=N]
//     listens on 127.0.0.1, or the address --listen names (0.0.0.0 every address), on port N
//     (0 for any free one; default the port QEL_ONLINE_SERVICE names, else 29100), prints
//     "listening on ADDRESS:PORT" and serves until interrupted. With --certificate (a PEM
//     chain, the service's own certificate first) and --key (its PEM key) every connection is
//     TLS; an address off loopback is refused without them, so that passwords never cross a
//     network in clear. DB is a SQLite file, or a PostgreSQL connection text
//     ("postgresql://..." or key words such as "host=/run/postgresql dbname=qel"), or @FILE
//     whose first line is that text, so that the database's password shows in no process
//     list: only the service holds it, never a game; several serve processes may share one DB.
//     --max-connections caps the connections served at once (512), --max-connections-per-source
//     those of one client address (128; one past it is closed at once), --idle-timeout closes a
//     connection without a login that sends nothing for that long (60 s), --login-idle-timeout
//     one logged in (120 s; the kit speaks at least every 20 s), --costly-requests paces the
//     searches, counts, list updates and downloads of one connection (8 a second after a
//     burst of 16, each 10 ms one takes counting as one more), --schema limits accounts'
//     writes to the record tables and fields FILE lists ("TABLE FIELD TYPE" lines; a table
//     "P_DLCTABLE" stands for every "P_<pack>"); the quotas cap the
//     tables one account's writes may make (64), its files (500) and their bytes (100 MiB).
//     With --statistics, accepted race reports are kept in the tables that the installation
//     ROOT's "Data/AtlasRuleset.xml" describes, their points within what "Data/OnlineRanks.xml"
//     lets each result give; a race counts once every machine of it reported and the reports
//     agree, and at most once per --count-spacing (60 s) for each of its accounts. --record-limit sets how many records one
//     account may keep in a record table (that table, or every other one; 10 by default).
//     With --data, a downloadable-content table "dlcinfo.bin" in FOLDER is published in the
//     record table "CommonData" (field "DLCINFO_ID": its file id) for the game to fetch.
//     --homepage gives the photo site's address the photo pages show ("HOMEPAGE" in the same
//     record; at most 255 bytes).
//     For the game's checks of its login errors: --refuse-login=N[:REASON] refuses the Nth
//     login this process is asked (from 1) as a wrong "password" (the default), "nick" or
//     "email", or as a "fault" of the service; --drop-login=TABLE:MS closes the connection of
//     the first logged-in client that asks anything of the record table TABLE, MS
//     milliseconds (0 to 600000) after it asked, as if the line had gone down; --drop-host=MS
//     closes the connection of the first logged-in client that lists a hosted match, MS
//     milliseconds (0 to 600000) after it listed it; --drop-search closes the connection of
//     the first logged-in client that asks for the host list, leaving it unanswered;
//     --drop-report=NICK:MS closes the connection of the first client logged in as NICK that
//     reports a race (its statistics at the race's end), MS milliseconds (0 to 600000) after
//     the report was answered, while that machine shows the race's results; --hold-search=MS
//     answers the first logged-in client that asks for the host list MS milliseconds (0 to
//     600000) late, reading nothing more of it meanwhile, as a slow master server would.
//     --list-matches=N (1 to 99) answers each host list with N more matches beside the
//     hosted ones: copies of the first match the list found, named "listed01" to
//     "listedNN", that no process hosts (their port 9 answers nothing, so joining one
//     fails); for the checks of long result lists without as many hosting processes.
//   olservice add-account DB NICK EMAIL
//     reads the password from the first line of standard input and stores the account (DB as
//     for serve, also while services run on it).
//   olservice add-points DB ROOT NICK N
//     adds N experience points (-1000000 to 1000000) to the account's overall points in the
//     player table of the installation ROOT's statistics, as accepted races would: for the
//     game's checks of a player who has raced before.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "libs/db/OnlineConfig.h"
#include "libs/db/OnlineRanks.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/AtlasTable.h"
#include "libs/network/statistics/ServiceStatistics.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/SecureWipe.h"
#include "platform/onlinekit/ServiceEndpoint.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"
#include "platform/onlineservice/ResultPoints.h"
#include "platform/onlineservice/SqlRecordStore.h"
#include "tools/ToolMain.h"

namespace {

const ToolMain::Tool kTool{"olservice",
                           "usage: olservice serve DB [--listen=A.B.C.D] [--certificate=FILE --key=FILE]\n"
                           "                          [--port=N] [--availability=N] [--statistics=ROOT]\n"
                           "                          [--record-limit=[TABLE:]N]... [--data=FOLDER] [--homepage=TEXT]\n"
                           "                          [--max-connections=N] [--max-connections-per-source=N] [--idle-timeout=SECONDS]\n"
                           "                          [--login-idle-timeout=SECONDS] [--costly-requests=N] [--count-spacing=SECONDS]\n"
                           "                          [--schema=FILE]\n"
                           "                          [--quota-tables=N] [--quota-files=N] [--quota-bytes=N]\n"
                           "                          [--refuse-login=N[:password|nick|email|fault]] [--drop-login=TABLE:MS]\n"
                           "                          [--drop-host=MS] [--drop-search] [--drop-report=NICK:MS] [--hold-search=MS]\n"
                           "                          [--list-matches=N]\n"
                           "       (DB: a SQLite file, a PostgreSQL connection text or @FILE holding one)\n"
                           "       olservice add-account DB NICK EMAIL   (password on standard input)\n"
                           "       olservice add-points DB ROOT NICK N\n"};

bool ReadNumberOption(const std::string& arg, const std::string& name, long low, long high, long& out)
{
    if (arg.compare(0, name.size(), name) != 0) return false;
    const std::string text = arg.substr(name.size());
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < low || value > high) {
        kTool.Note("%s expects a number from %ld to %ld", name.c_str(), low, high);
        std::exit(2);
    }
    out = value;
    return true;
}

// The statistics description of the installation at that root; false, said, when it
// cannot be read.
bool LoadStatistics(const std::string& root, OnlineService::OnlineService::Settings& settings)
{
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    if (root.empty() || !ZUN::SetInstallRoot(root.c_str())) {
        kTool.Note("--statistics: no installation at \"%s\"", root.c_str());
        return false;
    }
    NET::AtlasRuleset ruleset;
    if (!ruleset.Load("Data/AtlasRuleset.xml")) {
        kTool.Note("--statistics: %s", ruleset.GetLastError().c_str());
        return false;
    }
    settings.statistics = NET::DescribeServiceStatistics(ruleset);
    // The points a report may give each result, from the ranks table the game's gains use.
    DB::OnlineRanks ranks;
    DB::OnlineConfig awards;
    ZUN::TString why;
    if (!ranks.Load("Data/OnlineRanks.xml", &why) || !awards.LoadAwards("Data/OnlineRanks.xml", &why)) {
        kTool.Note("--statistics: %s", why.c_str());
        return false;
    }
    OnlineService::ResultPoints::RankTables tables;
    for (size_t i = 0; i < ranks.m_aPositionPoints.Count(); ++i) {
        tables.stagePoints.push_back(ranks.m_aPositionPoints[i].m_iStagePoints);
        tables.rallyPoints.push_back(ranks.m_aPositionPoints[i].m_iRallyPoints);
        tables.championshipPoints.push_back(ranks.m_aPositionPoints[i].m_iChampPoints);
    }
    for (size_t i = 0; i < ranks.m_aSuperSpecialPositionPoints.Count(); ++i)
        tables.superSpecialPoints.push_back(ranks.m_aSuperSpecialPositionPoints[i].m_iStagePoints);
    for (size_t i = 0; i < ranks.m_aGapPoints.Count(); ++i) tables.gapPoints.push_back(ranks.m_aGapPoints[i].m_iPoints);
    for (size_t i = 0; i < ranks.m_aGreenSectorPoints.Count(); ++i)
        tables.greenSectorPoints.push_back(ranks.m_aGreenSectorPoints[i]);
    for (size_t i = 0; i < ranks.m_aStagesMultipliers.Count(); ++i)
        tables.stagesMultipliers.push_back(ranks.m_aStagesMultipliers[i].m_fMultiplier);
    for (size_t i = 0; i < ranks.m_aRalliesMultipliers.Count(); ++i)
        tables.ralliesMultipliers.push_back(ranks.m_aRalliesMultipliers[i].m_fMultiplier);
    for (const auto* levels : {&ranks.m_aLevels, &ranks.m_aSuperSpecialLevels})
        for (const auto& [category, thresholds] : *levels) {
            (void)category;
            for (size_t i = 0; i < thresholds.Count(); ++i) tables.levelThresholds.push_back(thresholds[i]);
        }
    tables.disconnectionPoints = ranks.m_iDisconnectionNegativePoints;
    tables.disconnectionMinPoints = ranks.m_iDisconnectionNegativeMinPoints;
    tables.specialOpponentBonus = awards.GetExperienceAward(ZUN::CObjectId("SpecialOpponentBonus")).m_iPoints;
    tables.rallyParticipation = awards.GetExperienceAward(ZUN::CObjectId("RallyParticipation")).m_iPoints;
    tables.championshipParticipation = awards.GetExperienceAward(ZUN::CObjectId("ChampionshipParticipation")).m_iPoints;
    tables.participationBonus = awards.GetExperienceAward(ZUN::CObjectId("ParticipationBonus")).m_iPoints;
    settings.statistics.pointsOfResult = OnlineService::ResultPoints::Of(tables);
    return true;
}

// "N" for every table, "TABLE:N" for one; false, said, when it is neither.
bool ReadRecordLimit(const std::string& text, OnlineService::OnlineService::Settings& settings)
{
    const size_t colon = text.rfind(':');
    const std::string table = colon == std::string::npos ? "" : text.substr(0, colon);
    const std::string number = colon == std::string::npos ? text : text.substr(colon + 1);
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end || value < 0 || value > 100000 || (colon != std::string::npos && table.empty())) {
        kTool.Note("--record-limit expects N or TABLE:N, N from 0 to 100000");
        return false;
    }
    if (table.empty()) settings.defaultRecordLimit = int32_t(value);
    else settings.recordLimits[table] = int32_t(value);
    return true;
}

// "N" or "N:REASON", N from 1; false, said, when it is neither.
bool ReadRefusedLogin(const std::string& text, OnlineService::OnlineService::Settings& settings)
{
    static const struct {
        const char* name;
        int32_t result;
    } kReasons[] = {{"password", OnlineService::kLoginBadPassword},
                    {"nick", OnlineService::kLoginBadNick},
                    {"email", OnlineService::kLoginBadEmail},
                    {"fault", OnlineService::kLoginServiceFault}};
    const size_t colon = text.find(':');
    const std::string number = text.substr(0, colon);
    const std::string reason = colon == std::string::npos ? "password" : text.substr(colon + 1);
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    bool known = false;
    for (const auto& r : kReasons)
        if (reason == r.name) {
            settings.refusedLoginResult = r.result;
            known = true;
        }
    if (number.empty() || *end || value < 1 || value > 1000000 || !known) {
        kTool.Note("--refuse-login expects N or N:REASON, N from 1 to 1000000, REASON password, nick, email or fault");
        return false;
    }
    settings.refusedLogin = int32_t(value);
    return true;
}

// "TABLE:MS"; false, said, when it is not.
bool ReadDroppedLogin(const std::string& text, OnlineService::OnlineService::Settings& settings)
{
    const size_t colon = text.rfind(':');
    const std::string table = colon == std::string::npos ? "" : text.substr(0, colon);
    const std::string number = colon == std::string::npos ? "" : text.substr(colon + 1);
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    bool printable = !table.empty() && table.size() <= 64;
    for (char ch : table) printable = printable && ch > ' ' && ch < 127;
    if (!printable || number.empty() || *end || value < 0 || value > 600000) {
        kTool.Note("--drop-login expects TABLE:MS, a table name of 1 to 64 printable characters and MS from 0 to 600000");
        return false;
    }
    settings.dropLoginTable = table;
    settings.dropLoginDelayMs = int32_t(value);
    return true;
}

// "NICK:MS"; false, said, when it is not.
bool ReadDroppedReport(const std::string& text, OnlineService::OnlineService::Settings& settings)
{
    const size_t colon = text.rfind(':');
    const std::string nick = colon == std::string::npos ? "" : text.substr(0, colon);
    const std::string number = colon == std::string::npos ? "" : text.substr(colon + 1);
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    if (nick.empty() || nick.size() > 64 || number.empty() || *end || value < 0 || value > 600000) {
        kTool.Note("--drop-report expects NICK:MS, a nick of 1 to 64 bytes and MS from 0 to 600000");
        return false;
    }
    settings.dropReportNick = nick;
    settings.dropReportDelayMs = int32_t(value);
    return true;
}

// DB as given, or the first line of the file "@FILE" names; false, said, when that cannot be read.
bool ReadDatabaseLocation(const std::string& text, std::string& location)
{
    if (text.empty() || text[0] != '@') {
        location = text;
        return true;
    }
    std::ifstream file(text.substr(1));
    if (!std::getline(file, location) || location.empty()) {
        kTool.Note("%s: no database connection text on its first line", text.substr(1).c_str());
        return false;
    }
    if (location.back() == '\r') location.pop_back();
    return true;
}

// A dotted IPv4 address (host order); false, said, when the text is none.
bool ReadListenAddress(const std::string& text, uint32_t& address)
{
    if (!OnlineKit::ReadDottedAddress(text, address)) {
        kTool.Note("--listen expects a dotted IPv4 address such as 127.0.0.1 or 0.0.0.0, not \"%s\"", text.c_str());
        return false;
    }
    return true;
}

int Serve(int argc, char** argv)
{
    OnlineService::OnlineService::Settings settings;
    if (!ReadDatabaseLocation(argv[2], settings.databasePath)) return 2;
    // The default port is the one the games are told (the host the service's name stands for
    // is theirs to resolve).
    OnlineKit::ServiceEndpoint endpoint;
    std::string error;
    if (!OnlineKit::ServiceEndpointFromEnvironment(endpoint, error)) {
        kTool.Note("%s", error.c_str());
        return 1;
    }
    settings.port = endpoint.port;
    for (int i = 3; i < argc; ++i) {
        long value = 0;
        const std::string arg = argv[i];
        if (arg.rfind("--listen=", 0) == 0) {
            if (!ReadListenAddress(arg.substr(9), settings.listenAddress)) return 2;
        } else if (arg.rfind("--certificate=", 0) == 0 && arg.size() > 14)
            settings.certificateFile = arg.substr(14);
        else if (arg.rfind("--key=", 0) == 0 && arg.size() > 6)
            settings.keyFile = arg.substr(6);
        else if (ReadNumberOption(argv[i], "--port=", 0, 65535, value))
            settings.port = uint16_t(value);
        else if (ReadNumberOption(argv[i], "--availability=", 0, 255, value))
            settings.availability = int32_t(value);
        else if (ReadNumberOption(argv[i], "--max-connections=", 1, 1000000, value))
            settings.maxConnections = int32_t(value);
        else if (ReadNumberOption(argv[i], "--max-connections-per-source=", 1, 1000000, value))
            settings.maxConnectionsPerSource = int32_t(value);
        else if (ReadNumberOption(argv[i], "--costly-requests=", 1, 100000, value))
            settings.costlyRequestsPerSecond = int32_t(value);
        else if (std::string(argv[i]).rfind("--schema=", 0) == 0 && argv[i][9])
            settings.schemaPath = argv[i] + 9;
        else if (ReadNumberOption(argv[i], "--idle-timeout=", 1, 86400, value))
            settings.idleTimeoutSeconds = int32_t(value);
        else if (ReadNumberOption(argv[i], "--login-idle-timeout=", 1, 86400, value))
            settings.loginIdleTimeoutSeconds = int32_t(value);
        else if (ReadNumberOption(argv[i], "--count-spacing=", 0, 86400, value))
            settings.competitions.countSpacingSeconds = value;
        else if (ReadNumberOption(argv[i], "--quota-tables=", 0, 1000000, value))
            settings.quotas.tables = int32_t(value);
        else if (ReadNumberOption(argv[i], "--quota-files=", 0, 100000000, value))
            settings.quotas.files = int32_t(value);
        else if (ReadNumberOption(argv[i], "--quota-bytes=", 0, 0x7FFFFFFFFFFFFFFFL, value))
            settings.quotas.bytes = value;
        else if (std::string(argv[i]).rfind("--data=", 0) == 0)
            settings.dataFolder = std::string(argv[i]).substr(7);
        else if (std::string(argv[i]).rfind("--homepage=", 0) == 0) {
            settings.homePage = std::string(argv[i]).substr(11);
            if (settings.homePage.size() > 255) {
                kTool.Note("--homepage takes at most 255 bytes");
                return 2;
            }
        } else if (std::string(argv[i]).rfind("--record-limit=", 0) == 0) {
            if (!ReadRecordLimit(std::string(argv[i]).substr(15), settings)) return 2;
        } else if (std::string(argv[i]).rfind("--refuse-login=", 0) == 0) {
            if (!ReadRefusedLogin(std::string(argv[i]).substr(15), settings)) return 2;
        } else if (std::string(argv[i]) == "--drop-search") {
            settings.dropSearch = true;
        } else if (ReadNumberOption(argv[i], "--hold-search=", 0, 600000, value)) {
            settings.holdSearchMs = int32_t(value);
        } else if (ReadNumberOption(argv[i], "--list-matches=", 1, OnlineService::OnlineService::kMaxListedMatches,
                                    value)) {
            settings.listMatches = int32_t(value);
        } else if (ReadNumberOption(argv[i], "--drop-host=", 0, 600000, value)) {
            settings.dropHostDelayMs = int32_t(value);
        } else if (std::string(argv[i]).rfind("--drop-report=", 0) == 0) {
            if (!ReadDroppedReport(std::string(argv[i]).substr(14), settings)) return 2;
        } else if (std::string(argv[i]).rfind("--drop-login=", 0) == 0) {
            if (!ReadDroppedLogin(std::string(argv[i]).substr(13), settings)) return 2;
        } else if (std::string(argv[i]).rfind("--statistics=", 0) == 0) {
            if (!LoadStatistics(std::string(argv[i]).substr(13), settings)) return 1;
        } else
            return kTool.Usage();
    }
    // An end request before the service waits for it must not kill the process half-way.
    OnlineService::OnlineService::BlockEndSignals();
    OnlineService::OnlineService service;
    if (!service.Start(settings, error)) {
        kTool.Note("%s", error.c_str());
        return 1;
    }
    const uint32_t a = settings.listenAddress;
    std::printf("listening on %u.%u.%u.%u:%u\n", unsigned(a >> 24), unsigned((a >> 16) & 255), unsigned((a >> 8) & 255),
                unsigned(a & 255), unsigned(service.Port()));
    if (service.IsEncrypted()) std::fprintf(stderr, "olservice: every connection is TLS\n");
    std::fprintf(stderr, "olservice: serving from a %s database\n",
                 OnlineService::SqlDatabase::IsPostgresLocation(settings.databasePath) ? "postgresql" : "sqlite");
    std::fflush(stdout);
    OnlineService::OnlineService::WaitForEndSignal();
    service.Stop();
    return 0;
}

int AddAccount(char** argv)
{
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    OnlineService::AccountStore store;
    std::string error;
    int32_t profileId = 0;
    std::string location;
    if (!ReadDatabaseLocation(argv[2], location)) return 2;
    const bool ok = store.Open(location, error) && store.AddAccount(argv[3], argv[4], password, profileId, error);
    if (!password.empty()) ZUN::SecureWipe(password.data(), password.size());
    if (!ok) {
        kTool.Note("%s", error.c_str());
        return 1;
    }
    std::printf("account \"%s\" has profile id %d\n", argv[3], profileId);
    return 0;
}

// The overall points' field of the player table, as a race's "KEY_POINTS_ALL" sums into it.
int AddPoints(char** argv)
{
    OnlineService::OnlineService::Settings settings;
    if (!LoadStatistics(argv[3], settings)) return 1;
    char* end = nullptr;
    const long points = std::strtol(argv[5], &end, 10);
    if (!*argv[5] || *end || points < -1000000 || points > 1000000) {
        kTool.Note("add-points expects N from -1000000 to 1000000, not \"%s\"", argv[5]);
        return 2;
    }
    // The record takes every field of the player table (the searches of the game's pages
    // read them all), the points in theirs and nothing added to the others.
    NET::AtlasRuleset ruleset;
    const NET::AtlasTable* player = ruleset.Load("Data/AtlasRuleset.xml") ? ruleset.FindPresetPlayerTable() : nullptr;
    if (!player) {
        kTool.Note("add-points: the statistics of \"%s\" name no player table", argv[3]);
        return 1;
    }
    const std::string table = player->GetName();
    std::vector<OnlineService::StatisticChange> changes;
    for (const NET::AtlasKey& stat : player->GetStats()) {
        const std::string field = stat.m_szName;
        if (field.empty() || field == OnlineService::kStatisticsNickField ||
            (stat.m_iType != NET::kAtlasInt && stat.m_iType != NET::kAtlasInt64))
            continue;
        changes.push_back({field, field == "STAT_POINTS_ALL" ? int64_t(points) : 0,
                           OnlineService::StatisticsTables::KeepsLarger(field)});
    }
    OnlineService::AccountStore accounts;
    OnlineService::AccountStore::Account account;
    std::string error;
    if (!accounts.Open(argv[2], error)) {
        kTool.Note("%s", error.c_str());
        return 1;
    }
    if (accounts.FindAccount(argv[4], account) != OnlineService::kLoginOk) {
        kTool.Note("add-points: no account \"%s\"", argv[4]);
        return 1;
    }
    OnlineService::SqlRecordStore records;
    if (!records.Open(argv[2], error)) {
        kTool.Note("%s", error.c_str());
        return 1;
    }
    const std::string nick = account.nick;
    if (records.ChangeOwnerStatistics(table, account.profileId, changes, &nick) != OnlineService::kRecordOk) {
        kTool.Note("add-points: the player table \"%s\" took no points", table.c_str());
        return 1;
    }
    std::printf("account \"%s\" has %ld more points\n", argv[4], points);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "serve" && argc >= 3) return Serve(argc, argv);
    if (command == "add-account" && argc == 5) return AddAccount(argv);
    if (command == "add-points" && argc == 6) return AddPoints(argv);
    return kTool.Usage();
}
