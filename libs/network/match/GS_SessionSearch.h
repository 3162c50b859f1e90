// One server search of the online service and its filter: the listed matches that pass
// become hosts a caller can join, in the order the service listed them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "libs/genericlib/IObject.h"
#include "libs/network/match/GS_NetHost.h"
#include "libs/network/service/GS_BrowserHelper.h"

namespace NET {

class CGS_NetPlayer;
class CGS_NetSessionQueryFormat;
class CNetHostListBase;
class ListedServerRecord;

// A found host owning its listed record.
class ListedNetHost : public CGS_NetHost {
public:
    explicit ListedNetHost(std::unique_ptr<ListedServerRecord> record);
    ~ListedNetHost() override;

private:
    std::unique_ptr<ListedServerRecord> m_pRecord;
};

// Deletes a host list and its hosts.
void DeleteHostList(CNetHostListBase* list);

class CGS_SessionSearch : public IObject {
public:
    enum SearchState : int32_t { kIdle = 0, kSearching = 1, kResultsReady = 2, kFailed = 3 };
    enum PollResult : int32_t { kDone = 0, kRunning = 1, kNotRunning = 2 };

    ~CGS_SessionSearch() override;
    // 1 started, 2 refused (the error says why).
    int32_t Start(const CGS_NetSessionQueryFormat* query, int32_t maxResults, CNetHostListBase** results,
                  const CGS_NetPlayer* excluded);
    int32_t Poll();
    int32_t Cancel();
    void Reset();
    int32_t GetErrorCode() const { return m_iError; }
    int32_t GetState() const { return m_iState; }

    // Whether a listed match passes the query.
    bool AcceptServer(const ListedServerRecord& record) const;
    // Builds the host list from listed matches (the search's own list unless given).
    void BuildResults();
    GameSpy::SGS_ServerList& Servers() { return m_aServers; }
    // What Start keeps of its arguments; tests without a service name the key ids themselves.
    void SetQuery(const CGS_NetSessionQueryFormat* query, int32_t maxResults, CNetHostListBase** results,
                  const CGS_NetPlayer* excluded);
    void SetKeyNames(const std::map<std::string, int32_t>& names) { m_aKeyNames = names; }

    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

private:
    int32_t m_iState = kIdle;
    int32_t m_iError = 0;
    int32_t m_iMaxResults = 0;
    const CGS_NetSessionQueryFormat* m_pQuery = nullptr;
    CNetHostListBase** m_ppResults = nullptr;
    GameSpy::SGS_ServerList m_aServers;
    const CGS_NetPlayer* m_pExcluded = nullptr;
    bool m_bObserving = false;
    // Reported key names to their ids (the service owner's unless set).
    std::map<std::string, int32_t> m_aKeyNames;
};

} // namespace NET
