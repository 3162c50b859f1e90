// The match search's results and joins.
#include "libs/onlinelib/SearchManagerBase.h"

#include "libs/network/match/GS_NetHost.h"
#include "libs/network/match/GS_SessionSearch.h"
#include "libs/network/match/INetMatchMaker.h"
#include "libs/network/match/ListedServerRecord.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/onlinelib/MatchData.h"

namespace ONLINE {

SearchManagerBase::~SearchManagerBase() { ResetResults(); }

// Hosts found with the previous filter are dropped here, so they cannot be taken for matches of
// the new one. The value is only stored; StartSearch passes it on.
void SearchManagerBase::SetQuery(const MatchData& description, int32_t value)
{
    m_iSearchValue = value;
    ResetResults();
    PrepareQuery(description);
}

void SearchManagerBase::StartSearch(bool clearFirst, HostOrder order)
{
    if (clearFirst) ResetResults();
    if (!m_pMatchMaker) return;
    // Set before the call, so that a completion arriving from inside SearchSessions clears the
    // flag and is not overwritten afterwards.
    m_bSearching = true;
    m_pMatchMaker->SearchSessions(&m_oQuery, m_iSearchValue, this, order);
}

void SearchManagerBase::JoinResult(int32_t index)
{
    // The sign is tested before the cast, since -1 would become index 4294967295. An index without
    // a host leaves the earlier selection as it was.
    NET::CGS_NetHost* host = index >= 0 ? GetResult(uint32_t(index)) : nullptr;
    if (!host) return;
    if (m_pMatchMaker) m_pMatchMaker->JoinSession(host);
    m_iSelectedIndex = index;
}

bool SearchManagerBase::CanSearch()
{
    if (!m_pMatchMaker) return false;
    const int32_t state = m_pMatchMaker->GetState();
    if (state == 0 || state == 13 || state == 14) return true;
    // The caller gets false even though leaving has been requested, and has to ask again later.
    m_pMatchMaker->LeaveSession();
    return false;
}

void SearchManagerBase::ResetResults()
{
    // This object owns the host list. Host pointers taken from GetResult must not be used after
    // this call.
    NET::DeleteHostList(m_pResults);
    m_pResults = nullptr;
}

uint32_t SearchManagerBase::GetResultCount() const { return m_pResults ? m_pResults->GetCount() : 0; }

NET::CGS_NetHost* SearchManagerBase::GetResult(uint32_t index) const
{
    return m_pResults ? m_pResults->GetHost(index) : nullptr;
}

SearchManagerBase::ResultSummary SearchManagerBase::GetResultSummary(uint32_t index) const
{
    ResultSummary summary;
    NET::CGS_NetHost* host = GetResult(index);
    if (!host) return summary;
    summary.m_iPlayerCount = host->GetPlayerCount();
    uint32_t length = 0;
    // The name is cached by the host after the first read, and only that read gives a length.
    if (const char16_t* name = host->GetHostName(length)) summary.m_sHostName = name;
    summary.m_uiHostUid = host->GetHostUid();
    summary.m_iHostProfileId = host->GetIntValue(NET::ListedServerRecord::kOwnerProfileKey);
    return summary;
}

bool SearchManagerBase::ReadResultInto(uint32_t index, MatchData& description)
{
    NET::CGS_NetHost* host = GetResult(index);
    if (!host) return false;
    ReadResult(*host, description);
    // Set after ReadResult, so the host's own state wins over whatever ReadResult put there.
    description.SetInProgress(host->IsOpenPlaying());
    return true;
}

// Takes over the list handed in: it is kept as the new results, or deleted when the search was
// cancelled. The flag is cleared before observers are notified, so one that asks IsSearching gets
// false.
void SearchManagerBase::OnSearchComplete(bool cancelled, int32_t, NET::CNetHostListBase* hosts)
{
    m_bSearching = false;
    if (cancelled) {
        NET::DeleteHostList(hosts);
        ResetResults();
        Notify(kEventSearchDone, 1);
        return;
    }
    // The list may be the one already held; resetting then would delete the very results about to
    // be kept.
    if (hosts != m_pResults) ResetResults();
    m_pResults = hosts;
    Notify(kEventSearchDone, 0);
}

void SearchManagerBase::OnSearchFailed()
{
    ResetResults();
    // A failed search of the match maker's own (a quick join's) was nobody's here.
    if (!m_bSearching) return;
    m_bSearching = false;
    Notify(kEventSearchDone, 1);
}

} // namespace ONLINE
