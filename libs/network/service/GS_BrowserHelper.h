// The server-search job of the online service: one list update of the master server per
// search, the hosts gathered without duplicates of one host, handed to the searcher.
// Started on the main thread, stepped on the service thread.
#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "libs/network/service/GS_ServiceData.h"
#include "platform/onlinekit/KitReply.h"

namespace OnlineKit {
class OnlineKit;
}

namespace GameSpy {

using SGS_ServerList = std::vector<OnlineKit::ListedServer>;

class CGS_BrowserHelper {
public:
    enum State : int32_t { Idle = 0, UpdateRequested = 1, Updating = 2, Complete = 4, Failed = 6 };

    CGS_BrowserHelper(SGS_ServiceData& data, OnlineKit::OnlineKit& kit) : m_data(data), m_kit(kit)
    {
        m_results.reserve(1024);
    }

    // 1 started; 2 when busy (and (2, 1) recorded). A cancelled search still winding down,
    // or one that ended after its cancel, gives way to the new one.
    int32_t Start(const std::string& filter);
    void Think();
    // 0 when it ran into an error or the searcher's list changed hands; 2 while running
    // (and (2, 1) recorded).
    int32_t TakeResults(SGS_ServerList& consumer);
    void RequestCancel() { m_cancel = true; }
    void SetIdle() { m_state = Idle; }
    void DestroyBrowser();
    int32_t GetDoneState() const;
    int32_t GetState() const { return m_state.load(); }

    // Whether a newly listed host joins the list: a host without "hostname" does not; one
    // without "roomtime" does; otherwise the listed host of the same name (ignoring case)
    // gives way unless the new "roomtime" text is smaller (as text, ignoring case).
    static bool AcceptAddedServer(SGS_ServerList& list, const OnlineKit::ListedServer& server,
                                  const std::map<std::string, int32_t>& keyNames);

private:
    int32_t BeginUpdate();
    // Moves on from a running update only: a search the main thread has finished or
    // cancelled meanwhile stays so. True when it moved.
    bool Leave(int32_t next);

    SGS_ServiceData& m_data;
    OnlineKit::OnlineKit& m_kit;
    std::atomic<int32_t> m_state{Idle};
    std::atomic<bool> m_cancel{false};
    // A new search asked while a cancelled one still runs: the service thread begins it
    // once the old one is halted.
    std::atomic<bool> m_restart{false};
    // Guards the results and the filter: a search may be finished or asked again on the
    // main thread while a listed host arrives on the service thread.
    std::mutex m_resultsLock;
    SGS_ServerList m_results;
    std::string m_filter;
};

} // namespace GameSpy
