// onlinedemo: one machine of an online match over the local online service (named by
// QEL_ONLINE_SERVICE), run as two processes on one machine.
//   onlinedemo --host NICK EMAIL [--port=N]   creates a match, waits for one joiner, starts
//       the race when the joiner is in the lobby, ends it, waits for the joiner to leave,
//       leaves.
//   onlinedemo --join NICK EMAIL              quick-joins the match, races, ends and leaves.
//   onlinedemo --list NICK EMAIL              prints how many matches a search finds.
// The password is the first line of standard input. Each step is printed as it happens.
// Both log in fully, so the race starts through arbitration with the service's competition
// session (state 8 before the race), and the host writes the race's statistics after it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include "libs/network/GS_CompetitionService.h"
#include "libs/network/GS_NetMatchMaker.h"
#include "libs/network/GS_NetPlayer.h"
#include "libs/network/GS_SessionSearch.h"
#include "libs/network/GS_Session.h"
#include "libs/network/GS_System.h"
#include "libs/network/NetHostListBase.h"
#include "libs/network/NetMatchMakingCallback.h"
#include "libs/network/NetSessionFormats.h"
#include "libs/network/NetworkMemoryPool.h"
#include "libs/network/StatsRequests.h"
#include "libs/network/Peer.h"
#include "libs/network/UGNetworkManager.h"
#include "platform/engine/SecureWipe.h"
#include "tools/ToolMain.h"

namespace {

const ToolMain::Tool kTool{"onlinedemo",
                           "usage: onlinedemo --host NICK EMAIL [--port=N] | --join NICK EMAIL | --list NICK EMAIL\n"
                           "       (the password on standard input)\n"};

struct Listener : NET::CNetMatchMakingCallback {
    void WriteJoinInfo(NET::CGS_NetPlayer*, NET::BitStream& stream) override { stream.WriteByte(0x2A); }
    void OnPlayerJoined(NET::CGS_NetPlayer* p) override { std::printf("player joined: %llx\n", ULL(p)); }
    void OnPlayerLeft(NET::CGS_NetPlayer* p) override { std::printf("player left: %llx\n", ULL(p)); }
    void OnStateChanged(int32_t state) override { std::printf("state %d\n", state); }
    void OnFailure(int32_t code, int32_t subcode) override
    {
        std::printf("failure 0x%x %d\n", unsigned(code), subcode);
        lastFailure = code;
    }
    void OnFatalError(int32_t code, int32_t subcode) override
    {
        std::printf("fatal 0x%x %d\n", unsigned(code), subcode);
        fatal = true;
    }
    void OnStatsWritten(bool written) override
    {
        std::printf("statistics %s\n", written ? "written" : "refused");
        statsTold = true;
    }
    bool statsTold = false;
    static unsigned long long ULL(NET::CGS_NetPlayer* p) { return p ? (unsigned long long)p->GetId() : 0ull; }
    int32_t lastFailure = 0;
    bool fatal = false;
};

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

class Demo {
public:
    Demo() : m_system("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0) {}
    ~Demo()
    {
        m_mm.Shutdown();
        if (m_system.BeginDisconnect() == 1) Until([&] { return m_system.GetState() == GameSpy::ServiceState_Idle; }, 5);
    }

    // Frame steps (50 a second) until the condition holds; false after the seconds given.
    bool Until(const std::function<bool()>& done, int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            m_system.Update();
            m_mm.Update(0.02f);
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
        if (started != 1) return false;
        if (!Until([&] { return m_system.IsLoggedIn() || m_system.GetState() == GameSpy::ServiceState_Idle; }, 10) ||
            !m_system.IsLoggedIn())
            return false;
        NET::RegisterSessionReportKeys();
        m_mm.SetArbitrationService(&m_competition);
        if (m_mm.Initialise(&m_listener, 8, 0x63000500) != 1) return false;
        if (m_mm.SetLocalProfile(nick, m_system.GetProfileId()) != 0) return false;
        std::printf("logged in as %s\n", nick.c_str());
        return true;
    }

    int Host(uint16_t port)
    {
        m_mm.SetHostingPort(port);
        NET::CGS_NetSessionCreateFormat format;
        format.m_iSessionKind = 1;
        format.m_iMatchTypeIndex = 0;
        format.m_iMaxPlayers = 4;
        format.Add("hostname", NET::NetAttribute("demo host", false));
        format.Add("mapname", NET::NetAttribute("forest", false));
        m_mm.CreateSession(&format);
        if (!Until([&] { return m_mm.GetState() == NET::kStateInLobby; }, 20)) return kTool.Fail("no lobby");
        std::printf("hosting on port %u\n", unsigned(m_mm.GetPeer()->GetNetworkManager()->GetLocalAddress().GetPort()));
        if (!Until([&] { return m_mm.GetPlayerCount() == 2; }, 30)) return kTool.Fail("nobody joined");
        m_mm.StartGame();
        if (!Until([&] { return m_mm.GetState() == NET::kStateInGame; }, 20)) return kTool.Fail("the race did not start");
        std::printf("racing\n");
        m_mm.EndGame();
        if (!Until([&] { return m_mm.GetState() == NET::kStateEnded; }, 20)) return kTool.Fail("the race did not end");
        // The race's statistics for both arbitrated players, the host first.
        NET::StatsWriteRequest stats;
        std::vector<NET::CGS_NetPlayer*> players;
        m_mm.GetPlayers(players);
        for (size_t i = 0; i < players.size(); ++i) {
            NET::StatsPlayerEntry entry;
            entry.m_uiPlayerId = players[i]->GetId();
            entry.m_iKind = i == 0 ? 0 : 1;
            stats.AddPlayer(entry);
        }
        m_mm.WriteSessionStats(stats);
        if (!Until([&] { return m_listener.statsTold; }, 20)) return kTool.Fail("no statistics outcome");
        if (!Until([&] { return m_mm.GetPlayerCount() == 1; }, 30)) return kTool.Fail("the joiner did not leave");
        m_mm.LeaveSession();
        if (!Until([&] { return m_mm.GetState() == NET::kStateIdle; }, 20)) return kTool.Fail("did not leave");
        std::printf("left\n");
        return m_listener.fatal ? 1 : 0;
    }

    int Join()
    {
        m_mm.SetHostingPort(0);
        NET::CGS_NetSessionQueryFormat query;
        query.m_iSessionKind = 1;
        // The host may not be listed yet: quick joins are tried again for a while.
        for (int attempt = 0; attempt < 20; ++attempt) {
            m_listener.lastFailure = 0;
            m_mm.QuickJoin(&query, nullptr);
            Until([&] { return m_mm.GetState() == NET::kStateInLobby || m_mm.GetState() == NET::kStateIdle; }, 20);
            if (m_mm.GetState() == NET::kStateInLobby) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        if (m_mm.GetState() != NET::kStateInLobby) return kTool.Fail("no match joined");
        std::printf("in the lobby of %d players, join data %u bytes\n", m_mm.GetPlayerCount(),
                    unsigned(m_mm.GetJoinData().GetByteLength()));
        if (!Until([&] { return m_mm.GetState() == NET::kStateInGame; }, 30)) return kTool.Fail("the race did not start");
        std::printf("racing, clock %s\n", m_mm.IsClockSynchronised() ? "synchronised" : "not synchronised");
        m_mm.EndGame();
        if (!Until([&] { return m_mm.GetState() == NET::kStateEnded; }, 20)) return kTool.Fail("the race did not end");
        m_mm.LeaveSession();
        if (!Until([&] { return m_mm.GetState() == NET::kStateIdle; }, 20)) return kTool.Fail("did not leave");
        std::printf("left\n");
        return m_listener.fatal ? 1 : 0;
    }

    int List()
    {
        NET::CGS_NetSessionQueryFormat query;
        query.m_iSessionKind = 1;
        SearchResult result;
        m_mm.SearchSessions(&query, 20, &result, nullptr);
        if (!Until([&] { return result.done || m_listener.lastFailure != 0; }, 20) || !result.done)
            return kTool.Fail("the search did not end");
        std::printf("matches listed: %d\n", result.count);
        return 0;
    }

private:
    GameSpy::CGS_System m_system;
    NET::GS_CompetitionService m_competition{&m_system};
    Listener m_listener;
    NET::CGS_NetMatchMaker m_mm;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return kTool.Usage();
    const std::string mode = argv[1];
    long port = NET::NetMatchMakerBase::kProtocolPort;
    for (int i = 4; i < argc; ++i) {
        const std::string arg = argv[i];
        char* end = nullptr;
        if (mode == "--host" && arg.rfind("--port=", 0) == 0) {
            port = std::strtol(arg.c_str() + 7, &end, 10);
            if (*end || port < 0 || port > 65535) return kTool.Usage();
        } else {
            return kTool.Usage();
        }
    }
    if (mode != "--host" && mode != "--join" && mode != "--list") return kTool.Usage();
    std::string password;
    std::getline(std::cin, password);
    if (!password.empty() && password.back() == '\r') password.pop_back();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // The online layer's pool, as the online manager opens it.
    NET::InitNetworkMemoryPool(2u * 1024u * 1024u);
    Demo demo;
    if (!demo.LogIn(argv[2], argv[3], password)) return kTool.Fail("login failed");
    if (mode == "--host") return demo.Host(uint16_t(port));
    if (mode == "--join") return demo.Join();
    return demo.List();
}
