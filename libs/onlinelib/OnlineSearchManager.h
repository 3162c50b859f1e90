// The game's match search: which parameters of a description filter the online service's
// list and under which keys, the order the search pages show found hosts in, and how a found
// host reads back into a description.
#pragma once
#include <string>

#include "libs/onlinelib/SearchManagerBase.h"

namespace ONLINE {

class CXR_OnlineManager;

class CXR_OnlineSearchManager : public SearchManagerBase {
public:
    CXR_OnlineSearchManager(NET::INetMatchMaker* matchMaker, CXR_OnlineManager* manager)
        : SearchManagerBase(matchMaker), m_pManager(manager)
    {
    }

    // Waiting matches before running ones; among the same, more players first.
    static bool HostOrder(const NET::CGS_NetHost* a, const NET::CGS_NetHost* b);
    void StartSortedSearch(bool clearFirst) { StartSearch(clearFirst, &HostOrder); }
    // The content this machine has goes to the match maker first.
    void JoinResult(int32_t index) override;
    // The key the online service reports a parameter under ("game_to_platform"); the
    // parameter's own name when none is given.
    static std::string ReportedKey(const char* parameter);
    // Every parameter of the match description's template the service is to report, under
    // its reported key, joins the keys of the process's service session (after the
    // session's own keys, in the template's order, each once): the host reports its match
    // by them and a search reads them back, so both ends number them alike. A key never
    // joined is neither reported nor read.
    static void RegisterReportedKeys();

protected:
    void PrepareQuery(const MatchData& description) override;
    void ReadResult(NET::CGS_NetHost& host, MatchData& description) override;

private:
    CXR_OnlineManager* m_pManager;
};

} // namespace ONLINE
