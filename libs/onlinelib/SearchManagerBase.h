// The match search: a match description used as a filter becomes a search of the online
// service; the hosts found are kept for the search pages, the one the player picks is
// joined, and its description is read back when its lobby is reached.
#pragma once
#include <cstdint>
#include <string>

#include "libs/genericlib/IObject.h"
#include "libs/network/match/NetMatchMakingCallback.h"
#include "libs/network/match/NetSessionFormats.h"

namespace NET {
class CGS_NetHost;
class CNetHostListBase;
class INetMatchMaker;
}

namespace ONLINE {

class MatchData;

class SearchManagerBase : public IObject, public NET::CNetSearchCompleteCallback {
public:
    // Observers hear it with 0 when a search brought results, 1 when it failed.
    static constexpr int32_t kEventSearchDone = 6;
    using HostOrder = bool (*)(const NET::CGS_NetHost*, const NET::CGS_NetHost*);

    struct ResultSummary {
        int32_t m_iPlayerCount = 0;
        std::u16string m_sHostName;
        uint64_t m_uiHostUid = 0;
        // The hosting account as the service listed it; 0 or less: none.
        int32_t m_iHostProfileId = 0;
    };

    explicit SearchManagerBase(NET::INetMatchMaker* matchMaker) : m_pMatchMaker(matchMaker) {}
    ~SearchManagerBase() override;
    SearchManagerBase(const SearchManagerBase&) = delete;
    SearchManagerBase& operator=(const SearchManagerBase&) = delete;

    // The value goes to the match maker's search unchanged.
    void SetQuery(const MatchData& description, int32_t value);
    virtual void StartSearch(bool clearFirst, HostOrder order);
    virtual void JoinResult(int32_t index);
    // True while no match is under way; otherwise the match maker is asked to leave it.
    bool CanSearch();
    void ResetResults();
    bool HasResults() const { return m_pResults != nullptr; }
    // From a search asked of the match maker until its end (a list, a cancel or a failure):
    // only then is there anything to wait for.
    bool IsSearching() const { return m_bSearching; }
    uint32_t GetResultCount() const;
    // The summary of a found host; empty for an index past the results.
    ResultSummary GetResultSummary(uint32_t index) const;
    // False, and nothing read, for an index past the results.
    bool ReadResultInto(uint32_t index, MatchData& description);
    int32_t GetSelectedIndex() const { return m_iSelectedIndex; }
    const NET::CGS_NetSessionQueryFormat& GetQuery() const { return m_oQuery; }

    void OnSearchComplete(bool cancelled, int32_t count, NET::CNetHostListBase* hosts) override;
    // The match maker failed the search (its line to the service lost): it never completes,
    // so the search ends here, without results, and the observers of a search asked here
    // hear it failed.
    void OnSearchFailed();

protected:
    virtual void PrepareQuery(const MatchData& description) = 0;
    virtual void ReadResult(NET::CGS_NetHost& host, MatchData& description) = 0;
    NET::CGS_NetHost* GetResult(uint32_t index) const;

    NET::CGS_NetSessionQueryFormat m_oQuery;
    NET::INetMatchMaker* m_pMatchMaker;
    NET::CNetHostListBase* m_pResults = nullptr;
    int32_t m_iSearchValue = 0;
    int32_t m_iSelectedIndex = -1;
    bool m_bSearching = false;
};

} // namespace ONLINE
