// The session search: start, the service's events, the filter and the results.
#include "libs/network/match/GS_SessionSearch.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "libs/network/match/GS_NetPlayer.h"
#include "libs/network/match/ListedServerRecord.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/service/GS_System.h"
#include "platform/engine/String.h"

namespace NET {

namespace {

GameSpy::CGS_System* SearchOwner() { return GameSpy::CGS_System::GetInstance(); }

uint64_t ReadHex(const char* text)
{
    unsigned long long v = 0;
    // The %llx format takes digits with or without a 0x prefix, so "1F" and "0x1F" both give 31.
    // Null, empty or non-hex text gives 0, which callers cannot tell from a real 0.
    if (!text || std::sscanf(text, "%llx", &v) != 1) return 0;
    return uint64_t(v);
}

} // namespace

// The base is constructed before m_pRecord, so it takes the raw pointer while the parameter still
// owns the record. The move then changes the owner but not the address.
ListedNetHost::ListedNetHost(std::unique_ptr<ListedServerRecord> record)
    : CGS_NetHost(record.get()), m_pRecord(std::move(record))
{
}

ListedNetHost::~ListedNetHost() = default;

void DeleteHostList(CNetHostListBase* list)
{
    if (!list) return;
    // The list holds plain pointers, so the hosts are deleted one by one before the list itself.
    list->ForEach([](CGS_NetHost* h) { delete h; });
    delete list;
}

CGS_SessionSearch::~CGS_SessionSearch() { Reset(); }

int32_t CGS_SessionSearch::Start(const CGS_NetSessionQueryFormat* query, int32_t maxResults,
                                 CNetHostListBase** results, const CGS_NetPlayer* excluded)
{
    // Query, result slot and excluded player are kept as pointers. They must stay alive until Poll
    // has built the results.
    SetQuery(query, maxResults, results, excluded);
    GameSpy::CGS_System* s = SearchOwner();
    if (!s || !s->IsServiceAvailable()) {
        m_iError = 0x8100003;
        return 2;
    }
    if (m_iState == kIdle) {
        // Observing begins before the search, so its completion event cannot come before there is
        // anyone to hear it.
        if (!m_bObserving) m_bObserving = s->AddObserver(this);
        // The service is given m_aServers itself to fill, so this object has to outlast a running
        // search. The return value is 1 for a started search and 2 for a failure, with the reason
        // in m_iError.
        if (s->StartServerSearch(&m_aServers, query ? query->m_sServerFilter.c_str() : "") == 1) {
            m_iState = kSearching;
            return 1;
        }
    }
    m_iError = 0x8000000;
    return 2;
}

void CGS_SessionSearch::SetQuery(const CGS_NetSessionQueryFormat* query, int32_t maxResults,
                                 CNetHostListBase** results, const CGS_NetPlayer* excluded)
{
    m_ppResults = results;
    m_iMaxResults = maxResults;
    m_pQuery = query;
    m_pExcluded = excluded;
    m_aServers.clear();
}

int32_t CGS_SessionSearch::Poll()
{
    if (m_iState == kSearching) return kRunning;
    if (m_iState == kResultsReady) {
        // OnNotify only marks the results as ready; the list is built here, in the caller's Poll.
        // kDone is returned once, and later calls get kNotRunning, as they also do after a
        // failure.
        BuildResults();
        m_iState = kIdle;
        return kDone;
    }
    return kNotRunning;
}

int32_t CGS_SessionSearch::Cancel()
{
    // Going idle before the cancel means that a completion event caused by it, or one already on
    // its way, finds no search running and yields no results.
    m_iState = kIdle;
    if (GameSpy::CGS_System* s = SearchOwner()) s->CancelServerSearch();
    return 1;
}

void CGS_SessionSearch::Reset()
{
    if (m_bObserving && SearchOwner()) SearchOwner()->RemoveObserver(this);
    m_bObserving = false;
    m_iState = kIdle;
    m_pExcluded = nullptr;
    m_iError = 0;
    m_aServers.clear();
}

void CGS_SessionSearch::OnNotify(IObject*, int32_t event, uintptr_t)
{
    if (event == GameSpy::ServiceEvent_SearchDone) {
        // Only a search still running may turn into results; a late event after Cancel leaves the
        // state at kIdle.
        m_iState = m_iState == kSearching ? kResultsReady : kIdle;
    } else if (event == GameSpy::ServiceEvent_ServiceError && SearchOwner()) {
        GameSpy::SGS_Error e;
        SearchOwner()->GetLastError(e);
        if (e.category == 2) {
            m_iError = e.code;
            m_iState = kFailed;
        } else if (e.category == 3 && m_iState == kSearching) {
            // The running session's error ends the login (the service owner logs out on
            // it), so no answer can come. A lost line reaches the service owner as the
            // presence's error or as the server list's connection error (2, 0), whichever
            // its thread wrote last before the frame step read it: both fail the search
            // alike, with that connection error.
            m_iError = 0;
            m_iState = kFailed;
        }
    }
}

void CGS_SessionSearch::BuildResults()
{
    auto* list = new CNetHostListBase();
    // Names set on this object take precedence; the service's table is used only when there are
    // none.
    const std::map<std::string, int32_t>& names =
        m_aKeyNames.empty() && SearchOwner() ? SearchOwner()->GetServiceData().keyNames : m_aKeyNames;
    for (const OnlineKit::ListedServer& server : m_aServers) {
        // The limit counts accepted servers, not examined ones. With a limit of 2 and the first
        // server refused, the second and third are listed and the loop ends before the fourth.
        if (int32_t(list->GetCount()) >= m_iMaxResults) break;
        auto record = std::make_unique<ListedServerRecord>(server, names);
        if (AcceptServer(*record)) list->Append(new ListedNetHost(std::move(record)));
    }
    // The caller takes over the list and its hosts and frees them with DeleteHostList. Without a
    // result slot they are deleted here.
    if (m_ppResults)
        *m_ppResults = list;
    else
        DeleteHostList(list);
    m_aServers.clear();
}

bool CGS_SessionSearch::AcceptServer(const ListedServerRecord& r) const
{
    GameSpy::CGS_System* s = SearchOwner();
    const uint32_t version = s ? s->GetGameVersion() : 0;
    const uint64_t localUid = s ? s->GetLocalUniqueId() : 0;
    if (!r.HasKey("gamever") || uint32_t(r.GetIntValue("gamever", 0)) != version) return false;
    if (!r.HasKey("hostuid")) return false;
    const uint64_t hostUid = ReadHex(r.GetStringValue("hostuid", ""));
    // This machine's own match is left out. A malformed "hostuid" reads as 0 and is refused in the
    // same way when the local id is 0.
    if (hostUid == localUid) return false;
    if (!r.HasKey("hostname")) return false;
    if (m_pExcluded && std::string(ZUN::Utf16ToUtf8(m_pExcluded->GetName())) == r.GetStringValue("hostname", "")) return false;
    if (!m_pQuery) return false;
    const CGS_NetSessionQueryFormat& q = *m_pQuery;
    // A host uid or session id of 0 in the query means no restriction.
    if (q.m_uiHostUid != 0 && q.m_uiHostUid != hostUid) return false;
    if (q.m_uiSessionId != 0 &&
        (!r.HasKey("sessionid") || ReadHex(r.GetStringValue("sessionid", "")) != q.m_uiSessionId))
        return false;
    if (!r.HasKey("xmode") || q.m_iSessionKind != 1 || std::strcmp(r.GetStringValue("xmode", ""), "std") != 0)
        return false;
    const int32_t type = r.GetIntValue("gametype", -1);
    if (type == -1) return false;
    // Index -1 accepts every type. For index 3, test 0 keeps only type 3 and test 1 keeps
    // everything but type 3; other test values do not filter.
    if (q.m_iMatchTypeIndex != -1) {
        if (q.m_uiMatchTypeTest == 0 && type != q.m_iMatchTypeIndex) return false;
        if (q.m_uiMatchTypeTest == 1 && type == q.m_iMatchTypeIndex) return false;
    }
    if (!r.HasKey("gamemode") || !r.HasKey("joinprog")) return false;
    // A match already being played is listed only if it allows joining in progress.
    if (std::strcmp(r.GetStringValue("gamemode", ""), "openplaying") == 0 && r.GetIntValue("joinprog", 0) == 0)
        return false;
    if (!r.HasKey("maxplayers")) return false;
    const int32_t maxPlayers = r.GetIntValue("maxplayers", 0);
    // The query sets an upper limit on the match's size, and 0 or less means no limit.
    if (q.m_iMaxPlayers > 0 && maxPlayers > q.m_iMaxPlayers) return false;
    // This checks that the values make sense, not that a slot is free: 8 of 8 players passes, 9 of
    // 8 does not.
    if (!r.HasKey("numplayers") || r.GetIntValue("numplayers", 0) > maxPlayers) return false;
    // Every attribute of the query must pass its comparison, which gets the query's value first
    // and the server's second. A key the server lacks is compared as -1, all bits set or empty
    // text, depending on the type, and an attribute of an unknown type refuses the server.
    for (const NetAttributeContainer::Entry& e : q) {
        NetAttribute value;
        switch (e.m_oValue.GetType()) {
        case NetAttribute::kTypeInt32: value.SetInt32(r.GetIntValue(e.m_szName, -1)); break;
        case NetAttribute::kTypeInt64: value.SetInt64(ReadHex(r.GetStringValue(e.m_szName, "0xffffffffffffffff"))); break;
        case NetAttribute::kTypeFloat: value.SetFloat(float(std::atof(r.GetStringValue(e.m_szName, "-1")))); break;
        case NetAttribute::kTypeText: value.SetText(r.GetStringValue(e.m_szName, "")); break;
        default: return false;
        }
        if (!q.m_pComparison(e.m_oValue, value)) return false;
    }
    return true;
}

} // namespace NET
