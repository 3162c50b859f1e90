// onlinedemo: one machine of an online match over the local online service (named by
// QEL_ONLINE_SERVICE), run as two processes on one machine. The match runs as the game runs
// it: through the game's online manager and its session, on the installation's data
// (--data=DIR, the installation's files folder; --race=ROOT, the built installation the
// race is built from).
//   onlinedemo --host NICK EMAIL --data=DIR --race=ROOT [--port=N] [--patience=N]   creates a
//       single-stage match on the sample stage, waits for one joiner, gets ready once the
//       joiner is, starts the race, races the stage, ends it, brings everyone back to the
//       lobby, waits for the joiner to leave, leaves; "logged out" once his login is gone,
//       his match no longer listed, however his match ended. --patience=N (1 to 20) waits N times as
//       long for each step of the match (a joiner on a busy machine may be slow).
//       --hang-seconds=S (1 to 3600) waits for every step of the other machines and the
//       service (a joiner, his readiness, his loading, the results, the lobby) until it comes,
//       however late, up to S seconds from this program's start: the bound of a check that
//       only a hang reaches, where the patience's bounds are the wall clock's. The host's
//       own pauses (the vote's, the visit's) and the rematch question's deadlines keep to
//       the patience.
//       --super-special hosts a head-to-head super special stage match on the sample's super
//       special stage instead (an event of one race, raced over the stage's laps); after the
//       race the pair is asked about a rematch, this player answering no unless
//       --rematch=yes, and the agreed answer is printed ("rematch: agreed" or "rematch:
//       declined") once the host decided it. --vote hosts it with the stage left to the
//       players' vote (the voting policy, the stage "RANDOM_TRACK"): once the joiner is in the
//       lobby the host opens the stage vote, casts his vote for --vote=ROW's option (the
//       first without a row), takes the result in ("vote: stage ROW TRACK won with N of M
//       votes") and stores the stage; the match then races the voted stage.
//       --rally=N hosts a rally of N stages (2 to 13) and --championship=N a championship of N
//       events instead, every stage the sample stage chosen by the host: after each race the
//       match goes back to its lobby, the series moves on to its next race and the host
//       chooses the stage again ("series: race I of N"); the match ends after the last. With
//       --vote the rally leaves its stages after the first to the players' vote (the voting
//       policy): between its races the host opens the stage vote and votes as above.
//       --races=N (2 to 13) makes the head-to-head event one of N races on that stage, the
//       host choosing it again between them, the rematch asked after the last.
//       --match-password=TEXT hosts a private match that only a joiner with that password
//       (its match key) gets into: printable ASCII without spaces, up to 127 characters.
//       --damage=N hosts the match with that damage setting, any of the match description's
//       (a 32-bit unsigned number; the game names 0 to 2, and 4294967295 leaves it unset);
//       without it the match carries the game's match creation default, 1.
//       --spectated[=SPLITS] races the single stage for a player who joins during the race
//       to watch: this player's car waits on the line until a spectator is in the match
//       ("spectated: NICK watches"), drives up to the stage's split SPLITS (1 to 4; 2
//       without) and is held there ("spectated: held after split N") while the spectator
//       stays; once he has left it drives on to the finish.
//   onlinedemo --join NICK EMAIL --data=DIR --race=ROOT [--patience=N] [--hang-seconds=S]   quick-joins the
//       match, gets ready, races the stage, ends, is back in the lobby, leaves.
//   onlinedemo --visit NICK EMAIL --data=DIR --race=ROOT [--patience=N] [--hang-seconds=S]   quick-joins a rally's
//       or a championship's match between its races as a third player who will not race it
//       ("visit: in the lobby of N players"), waits in its lobby until the other joiner is
//       ready ("visit: NICK ready"), lets two seconds (times the patience) pass, his pages
//       coming up meanwhile, and leaves the match through the menus' way out ("visit: left").
//   onlinedemo --list NICK EMAIL              prints how many matches a search finds.
//   onlinedemo --ghost NICK EMAIL --data=DIR --stage=TRACK --time=SECONDS [--car=ID]   uploads a ghost
//     (driven with the tool's test car, or with the installation's car ID, which its time names)
//       of that stage and time to the stage's time records, as a time attack's upload does
//       (the ghost's path is empty: it is for the records' download, not for racing).
// The race: each machine builds the match's online race through the tools' race set-up
// (InstalledRace) as the program's single stage lists it: its own car the one racing car,
// driven by a scripted player (handbrake until the start, then full throttle), the other
// players of the session's grid ghosts shown as phantoms; the race's messages go through
// the game's session; both race until every result is in and print each participant's
// result ("result: NICK ID TIME finished") and where they saw the other's car.
// The password is the first line of standard input. Each step is printed as it happens.
// Both log in fully, so the race starts through arbitration with the service's competition
// session (state 8 before the race), and after it each machine writes the race's statistics
// of its own player (his points and a stage raced). Back in the lobby each reads the points
// leaderboard from the service and prints its rows ("ranking: PLACE NICK POINTS").
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/gamedata/online/OLChampionship.h"
#include "game/gamedata/playermade/DownloadedGhostReader.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "game/gamedata/results/ParticipantId.h"
#include "game/online/controllers/OL_SearchResultController.h"
#include "game/online/session/OLSpectatorRaceInfo.h"
#include "game/online/session/OnlineSession.h"
#include "game3d/graphic_component/netsync/SynchronizationHelper.h"
#include "libs/db/Database.h"
#include "libs/db/OnlineConfig.h"
#include "libs/db/Queries.h"
#include "libs/db/StageRecords.h"
#include "libs/gamelib/AIComponent.h"
#include "libs/gamelib/NetPhantomSlot.h"
#include "libs/gamelib/NetRaceMng.h"
#include "libs/gamelib/RaceEvents.h"
#include "libs/gamelib/RaceOnline.h"
#include "libs/gamelib/UpdateScheduler.h"
#include "libs/gamelib/VData.h"
#include "libs/gamelib/VehicleCfg.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/network/files/GameClipHelper.h"
#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/GS_SessionSearch.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/network/match/NetMatchMakingCallback.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/service/GS_CompetitionService.h"
#include "libs/network/service/GS_GameClipHelperImpl.h"
#include "libs/network/service/GS_StatsService.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/network/transport/UGNetworkManager.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/RankReadStatsHelper.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/onlinelib/RematchTask.h"
#include "libs/onlinelib/VotingTask.h"
#include "libs/onlinelib/StatKeys.h"
#include "libs/onlinelib/TimeStatValue.h"
#include "libs/onlinelib/StatisticsDescription.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/SecureWipe.h"
#include "tools/ToolMain.h"
#include "tools/racesetup/InstalledRace.h"

namespace {

const ToolMain::Tool kTool{"onlinedemo",
                           "usage: onlinedemo --host NICK EMAIL --data=DIR --race=ROOT [--port=N] [--patience=N] [--hang-seconds=S]\n"
                           "       [--super-special [--rematch=yes|no] [--vote[=ROW] | --races=N] | --rally=N [--vote[=ROW]] |\n"
                           "        --championship=N]\n"
                           "       [--match-password=TEXT] [--damage=N] [--spectated[=SPLITS]] |\n"
                           "       --join NICK EMAIL --data=DIR --race=ROOT [--patience=N] | --list NICK EMAIL |\n"
                           "       --visit NICK EMAIL --data=DIR --race=ROOT [--patience=N] |\n"
                           "       --ghost NICK EMAIL --data=DIR --stage=TRACK --time=SECONDS [--car=ID]\n"
                           "       (the password on standard input; --join and --visit take --patience=N and\n"
                           "       --hang-seconds=S too; --host, --join and --visit also take\n"
                           "       --stage-stand-in=NAME, a road stage raced on Data\\Tracks\\NAME, as Qel2's)\n"};

// How many times as long each wait of the match lasts (--patience).
int g_patience = 1;
// With --hang-seconds, when the waits for the other machines and the service give up: that
// long after the start, however long each step took. Unset: each wait its own bound.
std::optional<std::chrono::steady_clock::time_point> g_hangDeadline;

// When a wait begun now for another machine or the service gives up: at the hang's bound
// when one is given, else after its own seconds times the patience.
std::chrono::steady_clock::time_point WaitDeadline(int seconds)
{
    if (g_hangDeadline) return *g_hangDeadline;
    return std::chrono::steady_clock::now() + std::chrono::seconds(seconds * g_patience);
}
// The hosted match is a super special stage one (--super-special).
bool g_superSpecial = false;
// The hosted match's damage setting (--damage): the game's match creation offers 1 first.
uint32_t g_damage = 1;
bool g_damageGiven = false;
// The hosted match's password (--match-password): empty for an open match.
std::u16string g_matchPassword;
// The host's answer to the rematch question after a head-to-head race (--rematch).
bool g_rematchYes = false;
// The stage is voted (--vote), and the row the host votes for.
bool g_vote = false;
int g_voteRow = 0;
// A series of races hosted (--rally, --championship): its match type and race count; a
// single race (0) otherwise.
int32_t g_seriesType = 0;
int g_seriesRaces = 0;
// The races of a head-to-head event (--super-special --races=N): one unless given.
int g_headToHeadRaces = 1;
// The stage raced for a spectator (--spectated), and the split the host's car is held after.
bool g_spectated = false;
int g_spectatedSplits = 2;
// A test run's stand-in (--stage-stand-in=NAME): each road stage (not a super special one)
// is raced on the stage of the folder NAME, as Qel2 races it under its own such switch, so
// that both machines race the same road. Empty: each stage its own.
std::string g_stageStandIn;

// The game's online manager, telling each step of the match maker as it passes it on.
struct DemoManager : ONLINE::CXR_OnlineManager {
    using CXR_OnlineManager::CXR_OnlineManager;
    void OnPlayerJoined(NET::CGS_NetPlayer* p) override
    {
        std::printf("player joined: %llx\n", ULL(p));
        CXR_OnlineManager::OnPlayerJoined(p);
    }
    void OnPlayerLeft(NET::CGS_NetPlayer* p) override
    {
        std::printf("player left: %llx\n", ULL(p));
        CXR_OnlineManager::OnPlayerLeft(p);
    }
    void OnStateChanged(int32_t state) override
    {
        std::printf("state %d\n", state);
        CXR_OnlineManager::OnStateChanged(state);
    }
    void OnFailure(int32_t code, int32_t subcode) override
    {
        std::printf("failure 0x%x %d\n", unsigned(code), subcode);
        lastFailure = code;
        CXR_OnlineManager::OnFailure(code, subcode);
    }
    void OnFatalError(int32_t code, int32_t subcode) override
    {
        std::printf("fatal 0x%x %d\n", unsigned(code), subcode);
        fatal = true;
        CXR_OnlineManager::OnFatalError(code, subcode);
    }
    void OnStatsWritten(bool written) override
    {
        std::printf("statistics %s\n", written ? "written" : "refused");
        statsTold = true;
        CXR_OnlineManager::OnStatsWritten(written);
    }
    ONLINE::CXR_OnlineSession* Session() const { return dynamic_cast<ONLINE::CXR_OnlineSession*>(GetSession()); }
    static unsigned long long ULL(NET::CGS_NetPlayer* p) { return p ? (unsigned long long)p->GetId() : 0ull; }
    bool statsTold = false;
    int32_t lastFailure = 0;
    bool fatal = false;
};

// The installation's lists the online match reads (rallies, stages, categories, and the
// drivers, cars and rosters the session's player records name), its online session
// settings and its online descriptions;
// false with the reason printed when one cannot be read.
bool LoadInstallation(const std::string& files)
{
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    if (!ZUN::SetInstallRoot("/")) return false;
    DB::Database* db = DB::CreateDatabase((files + "/Data/DB/").c_str(), (files + "/").c_str());
    if (!db) return false;
    const std::pair<IDataContentList*, const char*> lists[] = {
        {&db->m_CategoryList, "DB_Categories.xml"}, {&db->m_TrackList, "DB_Tracks.xml"},
        {&db->m_RallyList, "DB_Rallies.xml"},       {&db->m_AvailableRallies, "DB_AvailableRallies.xml"},
        {&db->m_DataContentList, "DB_DataContents.xml"}, {&db->m_VehicleList, "DB_Vehicles.xml"},
        {&db->m_PilotList, "DB_Pilots.xml"}};
    for (const auto& [list, file] : lists)
        if (!db->LoadList(*list, file)) {
            std::printf("cannot read %s\n", file);
            return false;
        }
    db->LoadRosters();
    // The session settings of the online configuration, through the game's reader of
    // "Data\OLConfig.xml": the lobby's countdown, the kick rounds' waits and the connection
    // thresholds the sessions take from it (the match options stay the tool's own). As in
    // the game, an installation without the file keeps the defaults.
    DB::GetOnlineConfig().LoadValues((files + "/Data/OLConfig.xml").c_str());
    for (const DB::LoadFailure& failure : db->GetLoadFailures()) {
        std::printf("cannot read %s: %s\n", failure.file.c_str(), failure.reason.c_str());
        return false;
    }
    return ZUN::SetInstallRoot(files.c_str());
}

struct SearchResult : NET::CNetSearchCompleteCallback {
    void OnSearchComplete(bool, int32_t n, NET::CNetHostListBase* hosts) override
    {
        count = n;
        done = true;
        NET::DeleteHostList(hosts);
    }
    int32_t count = 0;
    bool done = false;
};

// The car every player races, the online single stage's game mode (its race flow), and the
// bounds of a race: its race time and the wall clock.
constexpr const char kCar[] = "TestCar";
// A ghost's clip: its slot's bytes, at most the clip block.
constexpr int32_t kGhostBytes = 153600;
constexpr int32_t kClipBytes = 156376;
constexpr const char kOnlineGameMode[] = "OnlineQuickrace";
constexpr float kGiveUpRacingAfter = 120.0f;
constexpr int kRaceSeconds = 60;

// Prints the race's state changes (232), count-down steps (226), splits (208) and finishes
// (201) on the time the race has been stepped.
class RaceLog : public IObject {
public:
    RaceLog(const InstalledRace& race, const ONLINE::OnlineSessionBase& session) : m_race(race), m_session(session) {}
    void OnNotify(IObject*, int32_t event, uintptr_t data) override
    {
        const double t = double(m_race.Time());
        switch (event) {
        // The race's online manager: its start handshake began, and the agreed start (when
        // every machine begins its count-down) has come.
        case SynchronizationHelper::kEventBegun: std::printf("%7.2f s  249 start handshake begun\n", t); break;
        case SynchronizationHelper::kEventStart:
            std::printf("%7.2f s  250 agreed start at network time %u\n", t, unsigned(m_session.GetNetTime()));
            break;
        case RaceEvent_StateChanged: std::printf("%7.2f s  232 state type %d\n", t, int(data)); break;
        case RaceEvent_CountdownStep: std::printf("%7.2f s  226 count-down step %d\n", t, int(data)); break;
        case RaceEvent_PartialTime: {
            const auto* split = reinterpret_cast<const RacePartialEvent*>(data);
            const VData* v = split ? split->vdata : nullptr;
            std::printf("%7.2f s  208 car %d at split %d\n", t, v ? int(v->index) : -1, split ? int(split->index) : -1);
            break;
        }
        case RaceEvent_VehicleFinished: {
            const VData* v = reinterpret_cast<const VData*>(data);
            std::printf("%7.2f s  201 car %d finished, race time %.2f s\n", t, v ? int(v->index) : -1,
                        v && v->results ? double(v->results->fRaceTime) : -1.0);
            break;
        }
        default: break;
        }
    }

private:
    const InstalledRace& m_race;
    const ONLINE::OnlineSessionBase& m_session;
};

class Demo {
public:
    Demo() : m_system("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0) {}
    ~Demo()
    {
        m_manager.reset();
        m_mm.Shutdown();
        if (m_system.BeginDisconnect() == 1) Until([&] { return m_system.GetState() == GameSpy::ServiceState_Idle; }, 5);
    }

    // Frame steps (50 a second) until the condition, a step of another machine or of the
    // service, holds; false once the wait gives up (WaitDeadline).
    bool Until(const std::function<bool()>& done, int seconds) { return StepUntil(done, WaitDeadline(seconds)); }

    // Frame steps until the condition holds or the seconds given (times the patience) have
    // passed, with or without a hang's bound: this machine's own pause (a condition that
    // never holds), or a wait whose end the next step does not depend on; true when the
    // condition held.
    bool StepFor(const std::function<bool()>& done, int seconds)
    {
        return StepUntil(done, std::chrono::steady_clock::now() + std::chrono::seconds(seconds * g_patience));
    }

    bool StepUntil(const std::function<bool()>& done, std::chrono::steady_clock::time_point deadline)
    {
        while (std::chrono::steady_clock::now() < deadline) {
            // The manager's frame: the service, the match maker, the session.
            if (m_manager)
                m_manager->Update(0.02f);
            else
                m_system.Update();
            std::fflush(stdout);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    bool LogIn(const std::string& nick, const std::string& email, std::string& password)
    {
        // A full login: its certificate lets the race run through arbitration.
        const int32_t started = m_system.Login(nick.c_str(), email.c_str(), password.c_str(), true);
        if (!password.empty()) ZUN::SecureWipe(password.data(), password.size());
        if (started != 1) {
            m_sLoginFailure = "the login could not start (a text missing, or a login already running)";
            return false;
        }
        if (!Until([&] { return m_system.IsLoggedIn() || m_system.GetState() == GameSpy::ServiceState_Idle; }, 10) ||
            !m_system.IsLoggedIn()) {
            m_sLoginFailure = m_system.DescribeLoginFailure();
            if (m_sLoginFailure.empty()) m_sLoginFailure = "the service did not answer within 10 s";
            return false;
        }
        NET::RegisterSessionReportKeys();
        m_mm.SetArbitrationService(&m_competition);
        // The game's session for every match, the start handshake for every online race (as
        // the program's online set-up installs them); the manager takes the match maker over.
        ONLINE::CXR_OnlineSession::RegisterWithManager();
        SynchronizationHelper::InstallForRaces();
        m_manager = std::make_unique<DemoManager>(&m_mm);
        // Leaderboards are read from the service this process logged in to.
        if (!m_manager->SetStatsService(&m_statsService)) return false;
        // The manager names its hosted matches after the player.
        m_manager->SetLocalProfile(nick, m_system.GetProfileId());
        if (m_mm.SetLocalProfile(nick, m_system.GetProfileId()) != 0) return false;
        std::printf("logged in as %s\n", nick.c_str());
        return true;
    }

    int Host(uint16_t port)
    {
        m_mm.SetHostingPort(port);
        ONLINE::MatchData match;
        ONLINE::OnlineManagerBase::LoadCreateMatchDefaults(match);
        match.m_iKind = 1;
        match.m_iMatchType = g_seriesType        ? g_seriesType
                             : g_superSpecial ? ONLINE::MatchData::kTypeSuperSpecialStage
                                              : ONLINE::MatchData::kTypeSingleStage;
        // The host's own choice of the sample stage: nothing is drawn or voted.
        // A voted stage is left open ("RANDOM_TRACK") under the voting policy (1).
        if (!match.SetUInt("maxplayers", g_superSpecial ? 2 : 4) || !match.SetUInt("policy", g_vote ? 1 : 2) ||
            !match.SetUInt("rally", ZUN::CObjectId(g_superSpecial ? "RALLY_SAMPLE_COAST" : "RALLY_SAMPLE").Hash32()) ||
            !match.SetUInt("track", ZUN::CObjectId(g_vote && g_superSpecial ? "RANDOM_TRACK"
                                                   : g_superSpecial ? "TRACK_COAST_SSS"
                                                                    : "TRACK_TEST_DOWN")
                                        .Hash32()))
            return kTool.Fail("the installation's match description lacks its parameters");
        // The damage setting every match the game hosts carries.
        if (!match.SetUInt("damage", g_damage))
            return kTool.Fail("the installation's match description lacks its damage");
        // A head-to-head event of one race.
        if ((g_superSpecial || g_seriesType) &&
            !match.SetUInt("numstages", g_seriesType ? g_seriesRaces : g_headToHeadRaces))
            return kTool.Fail("the installation's match description lacks its stage count");
        // A private match is listed as one and keyed with its password before it is hosted.
        if (!g_matchPassword.empty()) {
            if (!match.SetUInt("privacy", 1)) return kTool.Fail("the installation's match description lacks its privacy");
            m_mm.SetMatchKeyText(g_matchPassword);
        }
        m_manager->CreateMatch(match);
        if (!Until([&] { return m_manager->Session() && m_mm.GetState() == NET::kStateInLobby; }, 20))
            return kTool.Fail("no lobby");
        ONLINE::CXR_OnlineSession& session = *m_manager->Session();
        // The host's machine keeps the series the joiners follow (its current race published
        // with the match as the races go by).
        session.SetChampionshipStandings(&m_series);
        // Its spectators hear how the race goes, as the game's online mode has them told.
        OLSpectatorRaceInfo::Install(session);
        std::printf("hosting on port %u\n", unsigned(m_mm.GetPeer()->GetNetworkManager()->GetLocalAddress().GetPort()));
        uint64_t joiner = 0;
        if (!Until([&] {
                std::vector<NET::CGS_NetPlayer*> players;
                m_mm.GetPlayers(players);
                for (NET::CGS_NetPlayer* p : players)
                    if (p->GetId() != m_mm.GetLocalPlayer()->GetId()) joiner = p->GetId();
                return joiner && session.HasPlayer(joiner) && session.FindGameData(joiner);
            }, 30))
            return kTool.Fail("nobody joined");
        std::printf("lobby: joiner %llx on grid slot %d\n", (unsigned long long)joiner,
                    session.FindGameData(joiner)->m_iGridSlot);
        if (g_vote && g_superSpecial)
            if (const int voted = HostTheStageVote(session); voted != 0) return voted;
        const int races = g_seriesType ? g_seriesRaces : g_headToHeadRaces;
        for (int race = 0; race < races; ++race)
            if (const int hosted = HostTheRace(session, joiner, race, races); hosted != 0) return hosted;
        if (!PrintRanking()) return kTool.Fail("no ranking read");
        if (!Until([&] { return m_mm.GetPlayerCount() == 1; }, 30)) return kTool.Fail("the joiner did not leave");
        // The menus' way out of a match (the manager's LeaveMatch is the forced one).
        session.LeaveSession();
        if (!Until([&] { return m_mm.GetState() == NET::kStateIdle && !m_manager->GetSession(); }, 20))
            return kTool.Fail("did not leave");
        std::printf("left\n");
        return m_manager->fatal ? 1 : 0;
    }

    // One race of the match from the lobby: the joiner gets ready, the host too, the race is
    // raced, ended and its statistics written, and the match goes back to its lobby. In a
    // series the race is left on this machine as on the joiner's (the series moves on to its
    // next race) and, with a race to come, the host chooses the sample stage again. 0 when
    // back in the lobby, else the failure's exit code.
    int HostTheRace(ONLINE::CXR_OnlineSession& session, uint64_t joiner, int race, int races)
    {
        if (races > 1)
            std::printf("series: race %d of %d, the series at race %d\n", race + 1, races,
                        int(m_series.GetCurrentRaceIndex()));
        // In a series the joiner's results pages after a race last longer: its standings
        // come after the stage's.
        const int seriesWait = g_seriesType ? 90 : 30;
        if (!Until([&] { return session.GetPlayerStatus(joiner) == ONLINE::OnlineSessionBase::kStatusReady; }, seriesWait))
            return kTool.Fail("the joiner did not get ready");
        session.SetReady(true);
        if (!Until([&] { return session.AllPlayersReady(); }, 10)) return kTool.Fail("not everyone is ready");
        std::printf("everyone ready\n");
        session.StartMatch();
        if (!Until([&] { return m_mm.GetState() == NET::kStateInGame; }, 20)) return kTool.Fail("the race did not start");
        // The race itself starts once the roster is complete and the grid is known.
        StepFor([&] { return session.GetSlotTable().size() == 2; }, 5);
        std::printf("racing, %zu on the grid\n", session.GetSlotTable().size());
        if (const int raced = RaceTheStage(session); raced != 0) return raced;
        m_mm.EndGame();
        if (!Until([&] { return m_mm.GetState() == NET::kStateEnded; }, 20)) return kTool.Fail("the race did not end");
        // The host won the scripted race: the winner's points.
        if (const int written = WriteOwnStatistics(30); written != 0) return written;
        // The pair's results pages ask about a rematch, once the event's races are run, before
        // anyone goes back to the lobby.
        if (g_superSpecial && race + 1 == races)
            if (const int asked = HostTheRematch(session, joiner); asked != 0) return asked;
        session.EnterRacePhase();
        if (!Until([&] {
                return m_mm.GetState() == NET::kStateInLobby && session.GetPhase() == ONLINE::OnlineSessionBase::kPhaseLobby;
            }, seriesWait))
            return kTool.Fail("not back in the lobby");
        if (races > 1) {
            session.LeaveRace();
            // A rally's next stage is voted for when the match leaves it to the vote, else the
            // host chooses it.
            if (race + 1 < races && g_vote) {
                if (const int voted = HostTheStageVote(session); voted != 0) return voted;
            } else if (race + 1 < races && !ChooseTheSampleStage(session)) {
                return kTool.Fail("the next stage was not chosen");
            }
        }
        std::printf("back in the lobby\n");
        return 0;
    }

    // The nick of a spectator of the match, empty while there is none.
    std::string WatchingSpectator()
    {
        std::vector<NET::CGS_NetPlayer*> players;
        m_mm.GetPlayers(players);
        for (NET::CGS_NetPlayer* p : players)
            if (p->GetId() != m_mm.GetLocalPlayer()->GetId() && ONLINE::OnlineSessionBase::IsSpectator(p))
                return Nick(p->GetId());
        return {};
    }

    // The host's choice of the sample rally and stage for the series' next race (the coast
    // rally's super special stage for a head-to-head event).
    static bool ChooseTheSampleStage(ONLINE::CXR_OnlineSession& session)
    {
        const char* rally = g_superSpecial ? "RALLY_SAMPLE_COAST" : "RALLY_SAMPLE";
        const char* track = g_superSpecial ? "TRACK_COAST_SSS" : "TRACK_TEST_DOWN";
        return session.SetMatchAttribute("rally", ZUN::GVariant::FromUInt(ZUN::CObjectId(rally).Hash32()), false) &&
               session.SetMatchAttribute("track", ZUN::GVariant::FromUInt(ZUN::CObjectId(track).Hash32()), true);
    }

    // The stage vote as the host's menus run it: the vote prepared on entering the lobby is
    // announced (the host's ready press), the host votes, and the decided result is taken
    // in (the winner stored in the match, the lobby's count-down started again). 0 when
    // the vote was decided, else the failure's exit code.
    int HostTheStageVote(ONLINE::CXR_OnlineSession& session)
    {
        ONLINE::OLVotingManager& voting = session.GetVotingManager();
        if (voting.GetNextKind() != ONLINE::OLVotingManager::kKindStage || !voting.GetTask(voting.GetNextKind()))
            return kTool.Fail("no stage vote prepared in the lobby (next vote %d)", int(voting.GetNextKind()));
        // The joiner's lobby page comes up first (his ready press would come from there).
        StepFor([] { return false; }, 1);
        voting.StartNextVote();
        ONLINE::VotingTask* task = voting.GetTask(ONLINE::OLVotingManager::kKindStage);
        std::printf("vote: stage vote announced, %zu option(s)\n", task->GetOptions().size());
        if (!Until([&] { return task->GetPhase() == ONLINE::VotingTask::kPhaseOpen; }, 10))
            return kTool.Fail("the vote did not open");
        if (g_voteRow >= int(task->GetOptions().size())) return kTool.Fail("no option %d to vote for", g_voteRow);
        voting.CastVote(uint8_t(g_voteRow));
        std::printf("vote: voted for row %d\n", g_voteRow);
        if (!Until([&] { return task->GetPhase() == ONLINE::VotingTask::kPhaseDecided; }, 20))
            return kTool.Fail("the vote was not decided");
        const uint8_t row = task->GetResult();
        const uint32_t fold = row < task->GetOptions().size() ? uint32_t(task->GetOptions()[row]) : 0;
        // The sample's stages by name.
        const char* name = "?";
        for (const char* key : {"TRACK_TEST_SSS", "TRACK_COAST_SSS", "TRACK_TEST_UP", "TRACK_TEST_DOWN"})
            if (ZUN::CObjectId(key).Hash32() == fold) name = key;
        const uint32_t votes = row < task->GetCounts().size() ? task->GetCounts()[row] : 0;
        std::printf("vote: stage %d %s won with %u of %u votes\n", int(row), name, unsigned(votes),
                    unsigned(task->GetTotalVotes()));
        voting.Advance();
        if (!voting.IsFinished()) return kTool.Fail("a vote still to come after the stage vote");
        if (uint32_t(session.GetMatchData().GetInt("track")) != fold) return kTool.Fail("the voted stage was not stored");
        return 0;
    }

    // The rematch question after a head-to-head race, asked of the pair: this player answers
    // at once (--rematch), the joiner on his results page; the host decides once both
    // answered, or at the question's deadlines (a missing answer counts as no). 0 when the
    // answer was decided, else the failure's exit code.
    int HostTheRematch(ONLINE::CXR_OnlineSession& session, uint64_t joiner)
    {
        // A yes waits long enough for the joiner's results page to count down and put the
        // question up; a no needs no answer of his (the result reaches his question however
        // late it comes).
        const uint32_t kRematchSeconds = g_rematchYes ? 60 : 10;
        ONLINE::RematchTask* task = session.StartRematch({session.GetLocalPlayerId(), joiner}, kRematchSeconds);
        if (!task) return kTool.Fail("no rematch question");
        task->SetFinalAnswer(g_rematchYes);
        std::printf("rematch: asked of 2 players, this player answers %s\n", g_rematchYes ? "yes" : "no");
        if (!Until([&] { return task->GetResultMessage().m_iValue != ONLINE::RematchTask::kNoAnswer; },
                   int(kRematchSeconds + ONLINE::RematchTask::kSecondsBeforeDeadlines + 5)))
            return kTool.Fail("the rematch was not decided");
        const ONLINE::RematchAnswers* answers = task->FindAnswers(joiner);
        const int32_t joinerSaid = answers ? answers->m_Final.m_iValue : 0;
        std::printf("rematch: %s (the joiner answered %s)\n",
                    task->GetResultMessage().m_iValue == ONLINE::RematchTask::kAccept ? "agreed" : "declined",
                    joinerSaid == ONLINE::RematchTask::kAccept    ? "yes"
                    : joinerSaid == ONLINE::RematchTask::kDecline ? "no"
                                                                  : "nothing");
        // The result is sent again on the joiner's question (a late one) by the task itself:
        // the question stays until the match goes back to its lobby.
        return 0;
    }

    int Join()
    {
        m_mm.SetHostingPort(0);
        // The host may not be listed yet: quick matches are tried again for a while.
        for (int attempt = 0; attempt < 20; ++attempt) {
            m_manager->lastFailure = 0;
            m_manager->QuickMatch(1, ONLINE::MatchData::kTypeSingleStage, 0, nullptr);
            Until([&] { return m_mm.GetState() == NET::kStateInLobby || m_mm.GetState() == NET::kStateIdle; }, 20);
            if (m_mm.GetState() == NET::kStateInLobby) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        if (m_mm.GetState() != NET::kStateInLobby || !m_manager->Session()) return kTool.Fail("no match joined");
        ONLINE::CXR_OnlineSession& session = *m_manager->Session();
        const uint64_t host = session.GetHostPlayerId();
        std::printf("in the lobby of %d players, the host %s, the stage %s\n", m_mm.GetPlayerCount(),
                    session.HasPlayer(host) ? "listed" : "missing",
                    uint32_t(session.GetMatchData().GetInt("track")) == ZUN::CObjectId("TRACK_TEST_DOWN").Hash32()
                        ? "the host's"
                        : "another");
        if (!Until([&] {
                const ONLINE::PlayerGameData* own = session.FindGameData(session.GetLocalPlayerId());
                return own && own->m_iGridSlot >= 0;
            }, 10))
            return kTool.Fail("no grid slot from the host");
        session.SetReady(true);
        if (!Until([&] { return m_mm.GetState() == NET::kStateInGame; }, 30)) return kTool.Fail("the race did not start");
        StepFor([&] { return session.GetSlotTable().size() == 2; }, 5);
        std::printf("racing, clock %s, %zu on the grid\n", m_mm.IsClockSynchronised() ? "synchronised" : "not synchronised",
                    session.GetSlotTable().size());
        if (const int raced = RaceTheStage(session); raced != 0) return raced;
        m_mm.EndGame();
        if (!Until([&] { return m_mm.GetState() == NET::kStateEnded; }, 20)) return kTool.Fail("the race did not end");
        // The joiner came second: the runner-up's points.
        if (const int written = WriteOwnStatistics(20); written != 0) return written;
        session.EnterRacePhase();
        if (!Until([&] {
                return m_mm.GetState() == NET::kStateInLobby && session.GetPhase() == ONLINE::OnlineSessionBase::kPhaseLobby;
            }, 30))
            return kTool.Fail("not back in the lobby");
        std::printf("back in the lobby\n");
        if (!PrintRanking()) return kTool.Fail("no ranking read");
        // The menus' way out of a match (the manager's LeaveMatch is the forced one).
        session.LeaveSession();
        if (!Until([&] { return m_mm.GetState() == NET::kStateIdle && !m_manager->GetSession(); }, 20))
            return kTool.Fail("did not leave");
        std::printf("left\n");
        return m_manager->fatal ? 1 : 0;
    }

    // The match's stage raced on this machine as the game races it: the online race built
    // through the race construction (this player's car driven here by the scripted player,
    // the others of the session's grid as phantoms), following the match's session; both
    // machines load, the host starts, the other starts on the host's signal; raced until
    // every result is in, each participant's result printed, then the race is closed. 0
    // when so, else the failure's exit code.
    int RaceTheStage(ONLINE::CXR_OnlineSession& session)
    {
        const DB::Track* track = FindTrack(uint32_t(session.GetMatchData().GetInt("track")));
        if (!track || track->m_szMapFile.empty()) return kTool.Fail("the match's stage is not installed here");
        const std::string map = g_stageStandIn.empty() || track->m_bIsSuperSingleStage
                                    ? std::string(track->m_szMapFile)
                                    : "Data\\Tracks\\" + g_stageStandIn + "\\" + g_stageStandIn;
        const size_t slash = map.find_last_of('\\');
        InstalledRace::Stage stage;
        stage.track = track->GetId();
        stage.name = slash == std::string::npos ? map : map.substr(slash + 1);
        stage.scene = map + ".scn";
        if (slash != std::string::npos) stage.basePath = map.substr(0, slash);
        if (!InstalledRace::AddStage(stage)) return kTool.Fail("no memory for the stage");

        // As the program's single stage lists them (the race event's settings): this
        // player's car the one racing car, every other player of the grid a ghost after it,
        // raced on his own machine and shown here as a phantom.
        CAbsRaceSettings settings;
        const std::vector<ONLINE::SessionParticipantKey>& slots = session.GetSlotTable();
        const uint64_t own = session.GetLocalPlayerId();
        if (std::none_of(slots.begin(), slots.end(), [&](const auto& slot) { return slot.m_uiPlayerId == own; }))
            return kTool.Fail("this player has no slot on the grid");
        CVehicleCfg* car = settings.AddParticipant();
        car->Flags = CVehicleCfg::kFlagHuman;
        car->SetParticipantId(ParticipantId::ConstructFromGuid(own));
        car->Vehicle = ZUN::CObjectId(kCar);
        car->RealismSettings.bAutoTransmission = true;
        for (const ONLINE::SessionParticipantKey& slot : slots) {
            if (slot.m_uiPlayerId == own) continue;
            CVehicleCfg* ghost = settings.AddParticipant();
            ghost->Flags = CVehicleCfg::kFlagRemote | CVehicleCfg::kFlagPhantom;
            ghost->SetParticipantId(ParticipantId::ConstructFromGuid(slot.m_uiPlayerId));
            ghost->Vehicle = ZUN::CObjectId(kCar);
        }
        settings.NumVehicles = 1;
        const int local = 0;
        settings.NumLaps = track->m_bIsSuperSingleStage && track->m_iLapCount > 0 ? track->m_iLapCount : 1;
        settings.RaceType = ERaceType(CAbsRaceSettings::kRaceTypeOnline);
        settings.GameMode = ZUN::CObjectId(kOnlineGameMode);
        settings.Track = track->GetId();

        InstalledRace installed;
        std::string why;
        // The handbrake until the race starts, then full throttle.
        if (!installed.SetUpInput("0 key SPACE down\n", why)) return kTool.Fail("the player's input: %s", why.c_str());
        if (!installed.Build(settings, why)) return kTool.Fail("%s", why.c_str());
        auto* race = dynamic_cast<CRaceOnline*>(installed.Race());
        NetRaceMng* online = race ? race->GetOnlineManager() : nullptr;
        if (!online || race->Session() != &session) return kTool.Fail("the race does not follow the match's session");
        if (!race->GetRaceFlow()) return kTool.Fail("no race flow for the online game mode");
        if (!installed.BindPlayer(local)) return kTool.Fail("this player's car was not built");
        std::printf("race built: %d participant(s), this player's car in slot %d\n", online->GetParticipantCount(),
                    online->GetLocalIndex());

        RaceLog log(installed, session);
        race->AddObserver(&log);
        online->AddObserver(&log);
        struct Unobserve {
            CRaceOnline* race;
            NetRaceMng* online;
            RaceLog* log;
            ~Unobserve()
            {
                if (online) online->RemoveObserver(log);
                if (race) race->RemoveObserver(log);
            }
        } unobserve{race, online, &log};
        // Everyone loaded before anyone races: the host's count-down waits for them.
        session.NotifyLocalLoaded();
        auto allLoaded = [&] {
            for (int i = 0; i < online->GetParticipantCount(); ++i)
                if (const NetRaceParticipant* p = online->GetParticipant(i);
                    p && !p->local && !(p->flags & NetRaceParticipant::kLoaded))
                    return false;
            return true;
        };
        if (!Until(allLoaded, 20)) return kTool.Fail("the other machine did not load the race");
        std::printf("everyone loaded\n");

        auto closeRace = [&] {
            online->RemoveObserver(&log);
            race->RemoveObserver(&log);
            unobserve.race = nullptr;
            unobserve.online = nullptr;
            installed.Release();
            std::printf("race closed\n");
        };
        const auto deadline = WaitDeadline(kRaceSeconds);
        bool started = false;
        bool agreed = false;
        bool seen = false;
        // Raced for a spectator: the car waits for him, then is held after its split while he
        // watches, then drives on.
        enum class Watched { kWaiting, kDriving, kHeld, kLeft } watched = Watched::kWaiting;
        // The others' results are waited for as long as the patience says, spectated or not:
        // past this car's finish the race here steps a 40 ms cycle every 20 ms or so, faster
        // than the wall clock the other machines race on, so the unscaled bound left a loaded
        // joiner some 45 s to bring his car over the line.
        // With a hang's bound the wall clock's deadline alone ends the wait.
        const float giveUpAfter = g_hangDeadline ? std::numeric_limits<float>::infinity()
                                                 : kGiveUpRacingAfter * float(g_patience);
        VData* ownCar = race->GetVData(local);
        while (!online->AllResultsReceived()) {
            if (std::chrono::steady_clock::now() > deadline || installed.Time() > giveUpAfter)
                return kTool.Fail("not every result came in (race time %.1f s)", double(installed.Time()));
            m_manager->Update(GetRaceCycleLength());
            // The match lost under the race ends it at once: nothing more can come in.
            if (race->WasSessionLost()) {
                const ONLINE::OnlineErrorPair error = m_manager->GetError();
                std::printf("race ended: the match was lost at race time %.2f s%s, error (%d, %d)\n", double(installed.Time()),
                            started ? "" : " in the count-down", error.m_iCode, error.m_iSubcode);
                closeRace();
                return kTool.Fail("the match was lost");
            }
            installed.Step();
            if (!agreed && race->HasStartTimes()) {
                agreed = true;
                std::printf("start agreed: the count-down ends at network time %u\n",
                            unsigned(race->GetCountdownEndTime()));
            }
            if (!started && race->GetCurrentStateType() == 3) {
                started = true;
                std::printf("race started at %.2f s, network time %u\n", double(installed.Time()),
                            unsigned(session.GetNetTime()));
                if (!g_spectated) {
                    installed.Input().SetKey("SPACE", false);
                    installed.Input().SetKey("UP", true);
                }
            }
            if (g_spectated && started) {
                const std::string watcher = WatchingSpectator();
                const CAbsVehicleResults* own = ownCar ? ownCar->results : nullptr;
                if (watched == Watched::kWaiting && !watcher.empty()) {
                    watched = Watched::kDriving;
                    std::printf("spectated: %s watches from race time %.2f s\n", watcher.c_str(), double(installed.Time()));
                    installed.Input().SetKey("SPACE", false);
                    installed.Input().SetKey("UP", true);
                } else if (watched == Watched::kDriving && own && own->fPartialRaceTime[g_spectatedSplits - 1] > 0.0f) {
                    watched = Watched::kHeld;
                    std::printf("spectated: held after split %d at race time %.2f s\n", g_spectatedSplits,
                                double(installed.Time()));
                    installed.Input().SetKey("UP", false);
                    installed.Input().SetKey("SPACE", true);
                } else if (watched == Watched::kHeld && watcher.empty()) {
                    watched = Watched::kLeft;
                    std::printf("spectated: the spectator left at race time %.2f s\n", double(installed.Time()));
                    installed.Input().SetKey("SPACE", false);
                    installed.Input().SetKey("UP", true);
                }
            }
            if (!seen && ownCar && ownCar->results && ownCar->results->bFinish) seen = true;
            // Until the start the steps keep to the network clock the machines start on (the
            // count-down lasts what it shows); then the race runs as fast as it may until this
            // car is over the line. After that the race's extra time for the others runs on
            // the wall clock again: the other machines race on theirs, maybe far slower.
            // Watched, the race keeps to the wall clock the spectator's machine runs on.
            std::this_thread::sleep_for(std::chrono::milliseconds(started && !seen && !g_spectated ? 2 : 20));
        }
        for (int i = 0; i < online->GetParticipantCount(); ++i) {
            const NetRaceParticipant* p = online->GetParticipant(i);
            if (!p) continue;
            std::printf("result: %s %llx %.2f s %s%s\n", Nick(p->key.id).c_str(), (unsigned long long)p->key.id,
                        double(p->record.raceTime), p->record.finished ? "finished" : "not finished",
                        p->local ? " (this machine)" : "");
        }
        std::printf("every result in at race time %.2f s\n", double(installed.Time()));
        // Where this machine saw every other car at its finish: the last state that car's
        // machine sent of it, as this machine holds it for the car's phantom. A car's result
        // may come in before the states of its last metres are read here (a loaded machine
        // reads late), so the race steps on until the states held of every finished car put it
        // at its finish (at the end's distance or past it, as its machine predicted it on),
        // bounded by the race's deadline only: however slowly either machine runs, the check
        // reads where the car was sent, not how far its phantom got in a window of time. The
        // phantom drawn from those states follows them on this machine's own race clock, and
        // stops a second after the car's finish wherever it then is.
        auto lastSent = [&](const NetRaceParticipant& p, NetPhantomState& out) {
            const NetPhantomSlot* slot = p.local ? nullptr : online->GetPhantomTable().GetSlot(p.raceIndex);
            if (!slot || slot->GetCount() == 0) return false;
            out = slot->GetHeldState(slot->GetCount() - 1);
            return true;
        };
        auto everyCarSentAtItsFinish = [&] {
            for (int i = 0; i < online->GetParticipantCount(); ++i) {
                const NetRaceParticipant* p = online->GetParticipant(i);
                NetPhantomState state;
                if (p && !p->local && p->record.finished && (!lastSent(*p, state) || state.distance > 0.0f))
                    return false;
            }
            return true;
        };
        while (!everyCarSentAtItsFinish() && std::chrono::steady_clock::now() < deadline && !race->WasSessionLost()) {
            m_manager->Update(GetRaceCycleLength());
            installed.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int i = 0; i < online->GetParticipantCount(); ++i) {
            const NetRaceParticipant* p = online->GetParticipant(i);
            if (!p) continue;
            ZUN::GVector3 at;
            NetPhantomState sent;
            if (p->local && online->GetParticipantPosition(at, i))
                std::printf("seen: %s at (%.0f, %.0f, %.0f) (this machine)\n", Nick(p->key.id).c_str(), double(at.x),
                            double(at.y), double(at.z));
            if (!p->local && lastSent(*p, sent))
                std::printf("seen: %s at (%.0f, %.0f, %.0f)\n", Nick(p->key.id).c_str(), double(sent.position.x),
                            double(sent.position.y), double(sent.position.z));
            if (!p->local && online->GetParticipantPosition(at, i))
                std::printf("phantom: %s drawn at (%.0f, %.0f, %.0f)\n", Nick(p->key.id).c_str(), double(at.x),
                            double(at.y), double(at.z));
        }
        // The race closes before the match goes back to its lobby.
        closeRace();
        return 0;
    }

    // Where and why the login failed.
    const std::string& GetLoginFailure() const { return m_sLoginFailure; }

    // The nick of a player of the match ("?" for none).
    std::string Nick(uint64_t id)
    {
        std::vector<NET::CGS_NetPlayer*> players;
        m_mm.GetPlayers(players);
        std::string nick = "?";
        for (NET::CGS_NetPlayer* player : players)
            if (player->GetId() == id && player->GetName()) {
                const std::u16string_view name(player->GetName());
                nick.assign(name.begin(), name.end());
            }
        return nick;
    }

    // The installed stage whose folded id is `fold`; null when none.
    static const DB::Track* FindTrack(uint32_t fold)
    {
        DB::Database* db = DB::g_database;
        for (size_t i = 0; db; ++i) {
            const DB::Track* track = db->m_TrackList.GetItem(i);
            if (!track) break;
            if (track->GetId().Hash32() == fold) return track;
        }
        return nullptr;
    }

    // The ghost of a run of the stage in the given time, uploaded to the stage's records.
    // Driven with the installation's car of that id when one is named, else with the tool's
    // test car.
    int UploadGhost(const std::string& stage, float seconds, const std::string& nick, const std::string& car)
    {
        const DB::Track* track = DB::FindTrack(ZUN::CObjectId(stage.c_str()));
        const DB::Rally* rally = track ? DB::FindRallyOfStage(track->GetId()) : nullptr;
        if (!track || !rally) return kTool.Fail("the installation has no stage %s", stage.c_str());
        // The rallies' ghost tables, as the game makes them once its stages are keyed.
        ONLINE::RebuildTrackKeys();
        GameData::PhantomDataSlots::Header ghost;
        ghost.VehicleResults.fRaceTime = seconds;
        ghost.VehicleResults.bFinish = true;
        ghost.TrackHash = track->GetId();
        ghost.VehicleHash = ZUN::CObjectId(car.empty() ? kCar : car.c_str());
        ghost.m_bUsed = true;
        ghost.Checksum = ghost.ComputeChecksum();
        GameData::DownloadedGhostReader writer;
        const size_t header = writer.GetHeaderSize();
        if (header == 0 || header >= size_t(kGhostBytes)) return kTool.Fail("the ghost's header cannot be written");
        std::vector<uint8_t> bytes = writer.Write(ghost, std::vector<uint8_t>(size_t(kGhostBytes) - header, 0));
        if (bytes.empty()) return kTool.Fail("the ghost cannot be written");

        NET::GameClipHelper clips;
        clips.Configure(m_system.GetProfileId(), nick, 0, kGhostBytes, kClipBytes, 100);
        NET::GameClipData clip;
        clip.clip.SetBlock(bytes.data(), uint32_t(bytes.size()), true);
        clip.clipSize = int32_t(bytes.size());
        clip.tableId = ONLINE::StatKeys::GetGhostTableId(rally->m_szGameSpyName.c_str());
        clip.fieldId = ONLINE::StatKeys::GetTimeStatId(track->m_szGameSpyName.c_str(), clip.tableId);
        ONLINE::TimeStatValue value;
        value.m_fTime = seconds;
        value.m_uiKind = ONLINE::TimeStatValue::kKindTimeAttack;
        // The car the ghost drove, as the game's upload names it (no driver: the tool has none).
        const size_t listed = DB::FindVehicleIndex(ghost.VehicleHash);
        if (listed < ONLINE::TimeStatValue::kNoVehicle) value.m_uiVehicle = uint32_t(listed);
        clip.value = int64_t(value.Pack());
        // The tool has no game profile: the transfer starts without the profile check.
        if (clip.tableId < 0 || !clips.GetBackEnd() || clips.GetBackEnd()->StartUpload(clip) != 1)
            return kTool.Fail("the ghost's upload did not start");
        int32_t state = 1;
        Until([&] {
            clips.Update();
            state = clips.GetBackEnd()->HasTask() ? 1 : clips.GetLastResult().state;
            return state != 1;
        }, 30);
        if (state != 0) return kTool.Fail("the ghost's upload ended with %d", state);
        std::printf("ghost uploaded: %s in %.2f s, %zu bytes\n", stage.c_str(), double(seconds), bytes.size());
        return 0;
    }

    // A series match's lobby visited between its races: joined, left once the other joiner is
    // ready and his pages had a moment to come up. 0 when left, else the failure's exit code.
    int Visit()
    {
        m_mm.SetHostingPort(0);
        // The match may still be racing when the visit starts: quick matches are tried again,
        // for a rally's and a championship's match in turn.
        for (int attempt = 0; attempt < 20; ++attempt) {
            m_manager->lastFailure = 0;
            m_manager->QuickMatch(1,
                                  attempt % 2 ? ONLINE::MatchData::kTypeChampionship
                                              : ONLINE::MatchData::kTypeSingleRally,
                                  0, nullptr);
            Until([&] { return m_mm.GetState() == NET::kStateInLobby || m_mm.GetState() == NET::kStateIdle; }, 20);
            if (m_mm.GetState() == NET::kStateInLobby) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        if (m_mm.GetState() != NET::kStateInLobby || !m_manager->Session()) return kTool.Fail("no match joined");
        ONLINE::CXR_OnlineSession& session = *m_manager->Session();
        std::printf("visit: in the lobby of %d players\n", m_mm.GetPlayerCount());
        // The other joiner: neither this player nor the host.
        uint64_t other = 0;
        if (!Until([&] {
                std::vector<NET::CGS_NetPlayer*> players;
                m_mm.GetPlayers(players);
                for (NET::CGS_NetPlayer* p : players)
                    if (p->GetId() != session.GetLocalPlayerId() && p->GetId() != session.GetHostPlayerId())
                        other = p->GetId();
                return other && session.GetPlayerStatus(other) == ONLINE::OnlineSessionBase::kStatusReady;
            }, 60))
            return kTool.Fail("the other joiner did not get ready");
        std::printf("visit: %s ready\n", Nick(other).c_str());
        StepFor([] { return false; }, 2);
        session.LeaveSession();
        if (!Until([&] { return m_mm.GetState() == NET::kStateIdle && !m_manager->GetSession(); }, 20))
            return kTool.Fail("did not leave");
        std::printf("visit: left\n");
        return m_manager->fatal ? 1 : 0;
    }

    int List()
    {
        NET::CGS_NetSessionQueryFormat query;
        query.m_iSessionKind = 1;
        SearchResult result;
        m_mm.SearchSessions(&query, 20, &result, nullptr);
        if (!Until([&] { return result.done || m_manager->lastFailure != 0; }, 20) || !result.done)
            return kTool.Fail("the search did not end");
        std::printf("matches listed: %d\n", result.count);
        return 0;
    }

    // The race's statistics of this machine's own player alone, as the game reports them (each
    // machine reports its own player; the service counts nobody else's entry): the given points
    // and one stage raced. 0 when the service told the outcome, else the failure's exit code.
    int WriteOwnStatistics(int32_t points)
    {
        NET::CGS_NetPlayer* own = m_mm.GetLocalPlayer();
        if (!own) return kTool.Fail("no local player to report");
        NET::StatsWriteRequest stats;
        NET::StatsPlayerEntry entry;
        entry.m_uiPlayerId = own->GetId();
        entry.m_iKind = points == 30 ? 0 : 2; // the winner, or placed behind him, as the game writes them
        stats.AddPlayer(entry);
        const NET::AtlasRuleset& rules = ONLINE::GetStatisticsDescription();
        const int32_t table = ONLINE::GetStatisticsPlayerTableId();
        stats.AddValue(NET::CWriteStatField(table, entry.m_uiPlayerId, rules.GetKeyId("KEY_POINTS_ALL"),
                                            NET::NetAttribute(points)));
        stats.AddValue(NET::CWriteStatField(table, entry.m_uiPlayerId, rules.GetKeyId("KEY_STAGES_RACED_ALL"),
                                            NET::NetAttribute(int32_t(1))));
        m_manager->statsTold = false;
        m_mm.WriteSessionStats(stats);
        if (!Until([&] { return m_manager->statsTold; }, 20)) return kTool.Fail("no statistics outcome");
        return 0;
    }

    // The leaderboard of all categories' points, as the online pages queue it; its rows are
    // printed. Each machine reports its own player, the other machine maybe a little later:
    // read again (for up to 20 s) until both players of the match are listed. False when a
    // read failed or did not end.
    bool PrintRanking()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            SharedHandle<ONLINE::RankReadStatsHelper> read = SharedHandle<ONLINE::RankReadStatsHelper>::Make();
            if (!read.Get()) return false;
            read->GetQuery().SetKind(ONLINE::StatsReadQuery::kPage);
            read->GetQuery().SetRowCount(10);
            struct Outcome : IObject {
                void OnNotify(IObject*, int32_t event, uintptr_t) override
                {
                    if (event == ONLINE::OnlineStatsHelper::kEventRead) read = true;
                    if (event == ONLINE::OnlineStatsHelper::kEventFailed) failed = true;
                }
                bool read = false;
                bool failed = false;
            } outcome;
            ONLINE::OnlineStatsHelper& stats = m_manager->GetStatsHelper();
            stats.AddObserver(&outcome);
            SharedHandle<ONLINE::StatsReadingHelper> queued(read);
            m_manager->QueueStatsRequest(queued);
            Until([&] { return outcome.read || outcome.failed; }, 20);
            stats.RemoveObserver(&outcome);
            if (!outcome.read) return false;
            const auto& rows = read->GetRows().GetRows();
            const auto listed = std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.m_bValid; });
            if (listed < 2 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
            for (const ONLINE::OnlineRankStatsRow& row : rows) {
                if (!row.m_bValid) continue;
                const std::u16string_view name = row.GetName();
                std::printf("ranking: %d %s %d\n", row.m_iPosition, std::string(name.begin(), name.end()).c_str(),
                            row.m_iA);
            }
            return true;
        }
    }

private:
    GameSpy::CGS_System m_system;
    NET::GS_CompetitionService m_competition{&m_system};
    NET::GS_StatsService m_statsService{&m_system};
    NET::CGS_NetMatchMaker m_mm;
    // The series the hosted match runs (a rally or a championship; a single race otherwise).
    GameData::OLChampionship m_series;
    // Made after the login, over the match maker; goes before it.
    std::unique_ptr<DemoManager> m_manager;
    std::string m_sLoginFailure;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return kTool.Usage();
    const std::string mode = argv[1];
    long port = NET::NetMatchMakerBase::kProtocolPort;
    std::string data, raceRoot, stage;
    float ghostTime = 0.0f;
    std::string ghostCar;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        char* end = nullptr;
        if (mode == "--host" && arg.rfind("--port=", 0) == 0) {
            port = std::strtol(arg.c_str() + 7, &end, 10);
            if (*end || port < 0 || port > 65535) return kTool.Usage();
        } else if ((mode == "--host" || mode == "--join" || mode == "--visit") && arg.rfind("--patience=", 0) == 0) {
            const long patience = std::strtol(arg.c_str() + 11, &end, 10);
            if (*end || patience < 1 || patience > 20) return kTool.Usage();
            g_patience = int(patience);
        } else if ((mode == "--host" || mode == "--join" || mode == "--visit") && arg.rfind("--hang-seconds=", 0) == 0) {
            const long seconds = std::strtol(arg.c_str() + 15, &end, 10);
            if (*end || arg.size() == 15 || seconds < 1 || seconds > 3600) return kTool.Usage();
            g_hangDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        } else if (mode == "--host" && arg == "--super-special") {
            g_superSpecial = true;
            // The sample's super special stage goes round the loop stage's bends, which full
            // throttle alone never takes: the host's computer driver drives its car.
            CXR_AIComponent::SetComputerDrivesPlayers(true);
        } else if (mode == "--host" && (arg == "--rematch=yes" || arg == "--rematch=no")) {
            g_rematchYes = arg == "--rematch=yes";
        } else if (mode == "--host" && (arg == "--vote" || arg.rfind("--vote=", 0) == 0)) {
            g_vote = true;
            if (arg.size() > 6) {
                const long row = std::strtol(arg.c_str() + 7, &end, 10);
                if (arg.size() == 7 || *end || row < 0 || row > 254) return kTool.Usage();
                g_voteRow = int(row);
            }
        } else if (mode == "--host" && (arg.rfind("--rally=", 0) == 0 || arg.rfind("--championship=", 0) == 0)) {
            const bool rally = arg[2] == 'r';
            const long races = std::strtol(arg.c_str() + (rally ? 8 : 15), &end, 10);
            if (g_seriesType || *end || arg.back() == '=' || races < 2 ||
                races > long(GameData::OLChampionship::kMaxRaces))
                return kTool.Usage();
            g_seriesType = rally ? ONLINE::MatchData::kTypeSingleRally : ONLINE::MatchData::kTypeChampionship;
            g_seriesRaces = int(races);
        } else if (mode == "--host" && arg.rfind("--races=", 0) == 0) {
            const long races = std::strtol(arg.c_str() + 8, &end, 10);
            if (g_headToHeadRaces != 1 || *end || arg.size() == 8 || races < 2 ||
                races > long(GameData::OLChampionship::kMaxRaces))
                return kTool.Usage();
            g_headToHeadRaces = int(races);
        } else if (mode == "--host" && arg.rfind("--match-password=", 0) == 0) {
            // Given once, of printable ASCII without spaces and no longer than a joiner's
            // password entry holds: any other could never be typed to get in.
            const std::string text = arg.substr(17);
            if (!g_matchPassword.empty() || text.empty() || text.size() >= OL_SearchResultController::kPasswordCapacity)
                return kTool.Usage();
            for (char c : text) {
                if (c < 0x21 || c > 0x7e) return kTool.Usage();
                g_matchPassword += char16_t(c);
            }
        } else if (mode == "--host" && arg.rfind("--damage=", 0) == 0) {
            // Given once, as a number the description's unsigned 32-bit value holds.
            const std::string digits = arg.substr(9);
            const unsigned long long damage = std::strtoull(digits.c_str(), &end, 10);
            if (g_damageGiven || digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
                damage > 0xFFFFFFFFull)
                return kTool.Usage();
            g_damage = uint32_t(damage);
            g_damageGiven = true;
        } else if (mode == "--host" && (arg == "--spectated" || arg.rfind("--spectated=", 0) == 0)) {
            g_spectated = true;
            if (arg.size() > 11) {
                const long splits = std::strtol(arg.c_str() + 12, &end, 10);
                if (arg.size() == 12 || *end || splits < 1 || splits > 4) return kTool.Usage();
                g_spectatedSplits = int(splits);
            }
        } else if ((mode == "--host" || mode == "--join" || mode == "--visit") && arg.rfind("--stage-stand-in=", 0) == 0) {
            g_stageStandIn = arg.substr(17);
            // A folder's name under Data\Tracks: no way out of it.
            if (g_stageStandIn.empty() || g_stageStandIn.find_first_of("\\/.:") != std::string::npos)
                return kTool.Usage();
        } else if (arg.rfind("--data=", 0) == 0 && arg.size() > 7) {
            data = arg.substr(7);
        } else if (mode != "--list" && mode != "--ghost" && arg.rfind("--race=", 0) == 0 && arg.size() > 7) {
            raceRoot = arg.substr(7);
        } else if (mode == "--ghost" && arg.rfind("--stage=", 0) == 0 && arg.size() > 8) {
            stage = arg.substr(8);
        } else if (mode == "--ghost" && arg.rfind("--car=", 0) == 0 && arg.size() > 6) {
            ghostCar = arg.substr(6);
        } else if (mode == "--ghost" && arg.rfind("--time=", 0) == 0) {
            ghostTime = std::strtof(arg.c_str() + 7, &end);
            if (*end || !(ghostTime > 0.0f) || ghostTime > 3600.0f) return kTool.Usage();
        } else {
            return kTool.Usage();
        }
    }
    if (mode != "--host" && mode != "--join" && mode != "--visit" && mode != "--list" && mode != "--ghost")
        return kTool.Usage();
    // The vote offers the super special stages, or a rally's stages between its races; the
    // rematch follows a head-to-head race.
    if (g_vote && !g_superSpecial && g_seriesType != ONLINE::MatchData::kTypeSingleRally) return kTool.Usage();
    if ((g_rematchYes || g_headToHeadRaces > 1) && !g_superSpecial) return kTool.Usage();
    // A head-to-head event of several races is raced on the host's stage.
    if (g_headToHeadRaces > 1 && g_vote) return kTool.Usage();
    // A series is raced on the host's sample stage, not head to head.
    if (g_seriesType && g_superSpecial) return kTool.Usage();
    // The spectated race is a single stage.
    if (g_spectated && (g_superSpecial || g_seriesType || g_vote || !g_matchPassword.empty())) return kTool.Usage();
    if ((mode == "--host" || mode == "--join" || mode == "--visit") && (data.empty() || raceRoot.empty()))
        return kTool.Usage();
    if (mode == "--ghost" && (data.empty() || stage.empty() || !(ghostTime > 0.0f))) return kTool.Usage();
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!data.empty() && !LoadInstallation(data)) return kTool.Fail("the installation's data cannot be read");
    // A ghost's car is one of the installation's: anything else is refused before a login.
    if (!ghostCar.empty() && !DB::FindVehicle(ZUN::CObjectId(ghostCar.c_str())))
        return kTool.Fail("--car: the installation has no car %s", ghostCar.c_str());
    // The statistics tables the race's write and the leaderboard name.
    std::string why;
    if (!data.empty() && !ONLINE::LoadStatisticsDescription(ONLINE::kStatisticsDescriptionFile, &why))
        return kTool.Fail("the statistics description cannot be read: %s", why.c_str());
    if (!raceRoot.empty()) {
        // The match description's template is read from the installation's files now: from
        // here on files come from the race's installation (its archives).
        ZUN::TString templateError;
        ONLINE::MatchData::GetTemplate(&templateError);
        if (!templateError.empty()) return kTool.Fail("the match description: %s", templateError.c_str());
        if (!ZUN::SetInstallRoot(raceRoot.c_str())) return kTool.Fail("no installation at %s", raceRoot.c_str());
        if (!InstalledRace::LoadRaceData(why)) return kTool.Fail("the race's data: %s", why.c_str());
    }
    // The online layer's pool, as the online manager opens it.
    NET::InitNetworkMemoryPool(2u * 1024u * 1024u);
    int result = 0;
    {
        Demo demo;
        if (!demo.LogIn(argv[2], argv[3], password)) return kTool.Fail("login failed at %s", demo.GetLoginFailure().c_str());
        if (mode == "--host")
            result = demo.Host(uint16_t(port));
        else if (mode == "--join")
            result = demo.Join();
        else if (mode == "--visit")
            result = demo.Visit();
        else if (mode == "--ghost")
            result = demo.UploadGhost(stage, ghostTime, argv[2], ghostCar);
        else
            result = demo.List();
    }
    // The host's login is gone, and with it his match from the service's list: what a player
    // who looks for his matches afterwards finds no more.
    if (mode == "--host") std::printf("logged out\n");
    DB::DestroyDatabase();
    return result;
}
