// The match search: the filter a description becomes, the order found hosts are shown in,
// results kept and dropped, joining a found host and reading it back.
#include "libs/onlinelib/OnlineSearchManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "libs/network/base/NetAttribute.h"
#include "libs/network/match/GS_NetHost.h"
#include "libs/network/match/GS_Session.h"
#include "libs/network/match/IServerRecord.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/service/GS_System.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/variantxml/VariantXmlReader.h"
#include "platform/engine/FilePaths.h"

using namespace ONLINE;

namespace search_manager_test {

using SessionTest::TableHost;

// Builds a listed host from text keys. The player count and game mode are written after the given
// keys, so they win over the same keys in more. The result is a bare new pointer: the ordering
// test puts it in a unique_ptr, while Deliver appends it to the list it hands over.
TableHost* Host(int players, bool running, std::map<std::string, std::string> more = {})
{
    more["numplayers"] = std::to_string(players);
    more["gamemode"] = running ? "openplaying" : "openwaiting";
    return new TableHost(more);
}

// Records what it is asked and does none of it. Keeping the callback lets each test choose when a
// search ends and with which outcome.
struct MatchMaker : SessionTest::ScriptedMatchMaker {
    void SearchSessions(NET::CGS_NetSessionQueryFormat*, int32_t value, NET::CNetSearchCompleteCallback* cb,
                        HostOrder order) override
    {
        ++searches;
        searchValue = value;
        // Null until a search has been started, so a test has to start one before it calls Deliver
        // or completes the search itself.
        callback = cb;
        searchOrder = order;
    }
    void JoinSession(NET::CGS_NetHost* host) override { joined = host; }
    void SetPeerOpen(uint32_t mask) override { peerMask = mask; }
    int32_t searches = 0, searchValue = 0;
    NET::CNetSearchCompleteCallback* callback = nullptr;
    HostOrder searchOrder = nullptr;
    NET::CGS_NetHost* joined = nullptr;
    uint32_t peerMask = 0;
};

// Listens to the manager and the search at once, so heard holds the events of both in the order
// they were raised. The tests on the order of notices depend on that single list.
struct Events : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override { heard.push_back({event, int32_t(argument)}); }
    std::vector<std::pair<int32_t, int32_t>> heard;
};

class SearchManagerTest : public ShippedMatchDataFixture {
protected:
    // A fatal assertion in the base SetUp leaves just that function, so its failure has to be
    // asked for here before going on with a half-built fixture.
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(VariantXmlReader::GetInstance().Load("Data\\OnlineToPlatform.xml"));
        manager.AddObserver(&events);
        search()->AddObserver(&events);
    }
    // The cast is unchecked: it holds as long as the manager creates its search manager as a
    // CXR_OnlineSearchManager.
    CXR_OnlineSearchManager* search() { return static_cast<CXR_OnlineSearchManager*>(manager.GetSearchManager()); }
    // A found list of these hosts handed over by the match maker.
    void Deliver(std::initializer_list<NET::CGS_NetHost*> hosts)
    {
        // The list is handed over with the callback and not deleted here, and the same goes for
        // the hosts appended to it.
        auto* list = new NET::CNetHostListBase;
        for (NET::CGS_NetHost* h : hosts) list->Append(h);
        // The first argument is the failure flag: false comes with a list, while a failed or
        // cancelled search passes true, a count of 0 and no list.
        mm.callback->OnSearchComplete(false, int32_t(list->GetCount()), list);
    }

    // Declared before the manager, which receives its address: members are destroyed in reverse
    // order, so the match maker outlives the manager.
    MatchMaker mm;
    CXR_OnlineManager manager{&mm};
    Events events;
};

} // namespace search_manager_test
using namespace search_manager_test;

TEST_F(SearchManagerTest, WaitingMatchesComeBeforeRunningOnesThenMorePlayers)
{
    std::unique_ptr<TableHost> running7(Host(7, true)), waiting2(Host(2, false)), waiting3(Host(3, false)),
        waiting5(Host(5, false));
    // Each pair is asked in both directions, since a comparison that said true both ways would
    // pass half of the checks. Waiting comes first even with fewer players: 2 waiting go before 7
    // running.
    EXPECT_TRUE(CXR_OnlineSearchManager::HostOrder(waiting2.get(), running7.get()));
    EXPECT_FALSE(CXR_OnlineSearchManager::HostOrder(running7.get(), waiting2.get()));
    EXPECT_TRUE(CXR_OnlineSearchManager::HostOrder(waiting5.get(), waiting3.get()));
    EXPECT_FALSE(CXR_OnlineSearchManager::HostOrder(waiting3.get(), waiting5.get()));
    // A sorting predicate must be strict: an element compared with itself has to give false, or
    // the sort's behaviour is undefined.
    EXPECT_FALSE(CXR_OnlineSearchManager::HostOrder(waiting3.get(), waiting3.get())) << "equal counts keep no order";

    search()->StartSortedSearch(true);
    // The search hands its ordering function on to the match maker, so what is checked is the
    // pointer received there and not a sorted list.
    EXPECT_EQ(mm.searchOrder, &CXR_OnlineSearchManager::HostOrder);
}

TEST_F(SearchManagerTest, TheServerFilterJoinsTheFilteringParametersAndTheMatchType)
{
    MatchData description;
    description.m_iKind = MatchData::kKindHosted;
    description.m_iMatchType = MatchData::kTypeAny;
    // The other parameters start unset, so unsetting this one leaves nothing to filter by. With
    // any match type as well, the filter is the empty string and the type index is -1.
    ASSERT_TRUE(description.SetUInt("dlc", MatchData::kUnset)) << "no set parameter at all";
    search()->SetQuery(description, 20);
    EXPECT_EQ(search()->GetQuery().m_sServerFilter, "");
    EXPECT_EQ(search()->GetQuery().m_iMatchTypeIndex, -1);
    EXPECT_EQ(search()->GetQuery().m_iSessionKind, MatchData::kKindHosted);

    // "damage" filters on the server in this test's description.
    for (NamedParameterList& p : description.GetRoot().GetChildren())
        if (std::string(p.GetName()) == "damage")
            for (auto& a : p.GetAttributes())
                if (std::string(a.m_szName) == "serverfilter") a.m_Value = ZUN::GVariant::FromBool(true);
    // The three values take different ways: damage becomes a term of the server filter, maxplayers
    // fills its own query field, and dlc is left out although 0 counts as a set value.
    ASSERT_TRUE(description.SetUInt("damage", 1));
    ASSERT_TRUE(description.SetUInt("maxplayers", 6));
    ASSERT_TRUE(description.SetUInt("dlc", 0));
    description.m_iMatchType = MatchData::kTypeSuperSpecialStage;
    search()->SetQuery(description, 20);
    // "dlc" is set (0) but not searchable: a search lists the matches of every pack.
    EXPECT_EQ(search()->GetQuery().m_sServerFilter, "QEL_DAMAGE=1 and gametype=3");
    // The same index that the filter carries as gametype=3, so the two have to stay in step.
    EXPECT_EQ(search()->GetQuery().m_iMatchTypeIndex, 3);
    EXPECT_EQ(search()->GetQuery().m_iMaxPlayers, 6);
    int32_t attributes = 0;
    int32_t packs = 0;
    for (const auto& e : search()->GetQuery()) {
        // Adding the comparison counts exact name matches, so an attribute written twice would
        // show as 2 and fail the check below.
        attributes += std::string(e.m_szName) == "QEL_DAMAGE";
        packs += std::string(e.m_szName) == "dlc";
    }
    EXPECT_EQ(attributes, 1) << "a searchable set parameter goes to the query";
    EXPECT_EQ(packs, 0) << "the packs are not asked of the hosts either";

    search()->StartSortedSearch(true);
    // The 20 given to SetQuery is kept with the query and reaches the match maker when the search
    // is started.
    EXPECT_EQ(mm.searchValue, 20);
}

TEST_F(SearchManagerTest, ResultsAreKeptUntilAFailedSearchAndAJoinReadsTheHostBack)
{
    search()->StartSortedSearch(true);
    // Fatal, because Deliver calls through this pointer.
    ASSERT_NE(mm.callback, nullptr);
    // The first host carries its match parameters. The second has just a player count and a game
    // mode, to show what reading back gives when the keys are missing.
    Deliver({Host(2, false, {{"gametype", "2"}, {"maxplayers", "6"}, {"QEL_DAMAGE", "0"}, {"hostname", "Ann"}}),
             Host(4, true)});
    ASSERT_TRUE(search()->HasResults());
    EXPECT_EQ(search()->GetResultCount(), 2u);
    // Event 6 tells that a search has ended; its argument is 0 with a list and 1 after a failure.
    EXPECT_EQ(events.heard.back(), (std::pair<int32_t, int32_t>{6, 0}));
    EXPECT_EQ(search()->GetResultSummary(0).m_iPlayerCount, 2);
    EXPECT_EQ(search()->GetResultSummary(0).m_sHostName, u"Ann");
    EXPECT_EQ(search()->GetResultSummary(9).m_iPlayerCount, 0) << "past the results: empty";

    // Set before the join, because joining passes this mask on to the match maker, where it is
    // read back as peerMask.
    manager.SetInstalledContentMask(0x3);
    search()->JoinResult(0);
    EXPECT_EQ(mm.peerMask, 0x3u);
    EXPECT_NE(mm.joined, nullptr);
    EXPECT_EQ(search()->GetSelectedIndex(), 0);

    MatchData read;
    // The same description is read into twice, so the second host must overwrite what the first
    // one left: the type goes from championship to single stage although that host names no
    // gametype.
    ASSERT_TRUE(search()->ReadResultInto(0, read));
    EXPECT_EQ(read.m_iMatchType, MatchData::kTypeChampionship);
    EXPECT_EQ(read.GetVariant("maxplayers").GetUInt(), 6u);
    EXPECT_EQ(read.GetVariant("damage").GetUInt(), 0u);
    EXPECT_FALSE(read.IsInProgress());
    ASSERT_TRUE(search()->ReadResultInto(1, read));
    EXPECT_TRUE(read.IsInProgress()) << "a running match";
    EXPECT_EQ(read.m_iMatchType, MatchData::kTypeSingleStage);
    // Two results have the indices 0 and 1, so 2 is the first one refused.
    EXPECT_FALSE(search()->ReadResultInto(2, read));

    // A failed search leaves no list.
    mm.callback->OnSearchComplete(true, 0, nullptr);
    EXPECT_FALSE(search()->HasResults());
    EXPECT_EQ(events.heard.back(), (std::pair<int32_t, int32_t>{6, 1}));
}

TEST_F(SearchManagerTest, SearchingFromTheLobbyAsksToLeaveFirst)
{
    // Each row is a match maker state and whether a search may start from it.
    const struct {
        int32_t state;
        bool can;
    } cases[] = {{0, true}, {13, true}, {14, true}, {5, false}, {10, false}};
    for (const auto& c : cases) {
        mm.state = c.state;
        mm.leaves = 0;
        // Asking has a side effect: a refusal also tells the match maker to leave. In state 5 the
        // answer is false and leaves goes from 0 to 1, so the question is put once per case.
        EXPECT_EQ(search()->CanSearch(), c.can) << c.state;
        EXPECT_EQ(mm.leaves, c.can ? 0 : 1) << c.state;
    }
}

TEST_F(SearchManagerTest, TheManagerFreesTheResultsWhenTheServiceSearchFails)
{
    // The results have to be there first, otherwise the check after the failure would pass without
    // anything having been freed.
    search()->StartSortedSearch(true);
    Deliver({Host(1, false)});
    ASSERT_TRUE(search()->HasResults());
    manager.OnFailure(OnlineManagerBase::kFailSearch, 0);
    EXPECT_FALSE(search()->HasResults());
    EXPECT_EQ(manager.GetError(), (OnlineErrorPair{44, 5}));
}

// A search runs from its asking until its end, whichever end it has; a failed one (which the
// match maker never completes) is told as failed to the search's observers before the
// manager tells its error, so that whoever waits on the search lets go before the notice.
TEST_F(SearchManagerTest, ASearchRunsUntilItsListItsCancelOrItsFailureAndAFailureIsToldBeforeItsError)
{
    // The event the manager raises, with argument 0, when it has an error to tell.
    constexpr int32_t kErrorWaiting = 36;
    const struct {
        const char* end;
        int32_t told;
    } cases[] = {{"list", 0}, {"cancel", 1}, {"failure", 1}};
    for (const auto& c : cases) {
        // Errors and events of the case before are cleared, so that the first event heard below
        // belongs to this search.
        manager.ClearErrors();
        events.heard.clear();
        EXPECT_FALSE(search()->IsSearching()) << c.end;
        search()->StartSortedSearch(true);
        EXPECT_TRUE(search()->IsSearching()) << c.end;
        const std::string end = c.end;
        if (end == "list") Deliver({Host(1, false)});
        else if (end == "cancel") mm.callback->OnSearchComplete(true, 0, nullptr);
        else manager.OnFailure(OnlineManagerBase::kFailSearch, 0);
        EXPECT_FALSE(search()->IsSearching()) << c.end;
        // The list case runs first and leaves results behind, so the cancel case also shows that a
        // new search does not end with the old list.
        EXPECT_EQ(search()->HasResults(), end == "list") << c.end;
        ASSERT_FALSE(events.heard.empty()) << c.end;
        // Being at the front is what proves the order: the search's end is heard first, so the
        // error event looked for below can only come after it.
        EXPECT_EQ(events.heard.front(), (std::pair<int32_t, int32_t>{6, c.told})) << c.end;
        if (end == "failure")
            EXPECT_NE(std::find(events.heard.begin(), events.heard.end(), std::pair<int32_t, int32_t>{kErrorWaiting, 0}),
                      events.heard.end())
                << "the error is told after the search's end";
    }
    // A failed search nobody asked here (a quick join's own) ends no search of this one's.
    manager.ClearErrors();
    events.heard.clear();
    // No search was started after the last case ended, so the failure finds none running and must
    // not raise another end.
    manager.OnFailure(OnlineManagerBase::kFailSearch, 0);
    EXPECT_EQ(std::count(events.heard.begin(), events.heard.end(), std::pair<int32_t, int32_t>{6, 1}), 0);
}

namespace search_manager_test {

TEST(MatchParameterAttributes, ParametersTravelAsAttributesOfTheirWidthAndComeBackFromAHostInTheirKind)
{
    using ZUN::GVariant;
    GVariant signed64;
    signed64.SetInt64(-5);
    // The attribute type is 0 and unused where nothing is reported. The host text is what the host
    // lists under the key: 32-bit kinds read it as decimal, so "12" gives 12, and 64-bit kinds as
    // hexadecimal, so "1f" gives 31.
    const struct {
        GVariant value;
        bool reported;
        uint32_t attributeType;
        const char* hostText;
        const char* what;
    } cases[] = {
        {GVariant::FromInt(-7), true, NET::NetAttribute::kTypeInt32, "12", "signed 32-bit"},
        {GVariant::FromUInt(9), true, NET::NetAttribute::kTypeInt32, "12", "unsigned 32-bit"},
        {signed64, true, NET::NetAttribute::kTypeInt64, "1f", "signed 64-bit"},
        {GVariant::FromUInt64(0x100000000ull), true, NET::NetAttribute::kTypeInt64, "1f", "unsigned 64-bit"},
        {GVariant::FromText("rally"), false, 0, "12", "a text is not reported"},
        {GVariant::FromFloat(0.5f), false, 0, "12", "nor a float"},
    };
    for (const auto& c : cases) {
        NamedParameterList parameter("p");
        parameter.SetValue(c.value);
        NET::CGS_NetSessionQueryFormat format;
        EXPECT_EQ(WriteParameterAttribute("key", parameter, format), c.reported) << c.what;
        // Fatal, since the checks below read the first attribute of the format.
        ASSERT_EQ(format.GetCount(), c.reported ? 1 : 0) << c.what;
        if (c.reported) {
            EXPECT_STREQ(format.begin()->m_szName, "key") << c.what;
            EXPECT_EQ(format.begin()->m_oValue.GetType(), c.attributeType) << c.what;
        }

        // The value is read into the parameter that was just written, whose present kind decides
        // how the text is parsed. A text or float parameter keeps its old value.
        TableHost host(std::map<std::string, std::string>{{"key", c.hostText}});
        ReadParameterFromHost(host, "key", parameter);
        EXPECT_EQ(parameter.GetValue().GetType(), c.value.GetType()) << c.what << ": the kind stays";
        switch (c.value.GetType()) {
        case GVariant::kInt:
        case GVariant::kUInt: EXPECT_EQ(parameter.GetValue().GetInt(), 12) << c.what; break;
        case GVariant::kInt64:
        case GVariant::kUInt64: EXPECT_EQ(parameter.GetValue().GetUInt64(), 0x1Fu) << c.what; break;
        default: EXPECT_EQ(parameter.GetValue(), c.value) << c.what << ": left as it was"; break;
        }
    }
}

} // namespace search_manager_test

TEST_F(SearchManagerTest, TheMatchParametersAreServiceKeysTheHostAndASearchNumberAlike)
{
    // The service keys of the template's parameters, in its order.
    std::vector<std::string> keys;
    for (const NamedParameterList& parameter : MatchData::GetTemplate().GetChildren())
        keys.push_back(CXR_OnlineSearchManager::ReportedKey(parameter.GetName()));
    // With no keys the loops below would check nothing and still pass.
    ASSERT_FALSE(keys.empty());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "QEL_PRIVACY"), keys.end());

    std::map<std::string, int32_t> searched;
    {
        // Registering the session's keys names no system, so it works on the one that exists. This
        // block ends the searcher before the host's system is made, and each starts with its own
        // key table.
        GameSpy::CGS_System searcher("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
        NET::RegisterSessionReportKeys();
        EXPECT_EQ(searcher.GetReportKeyId("QEL_PRIVACY"), -1) << "not a key before a search";
        // A parameter the session reports itself (the player count) keeps the session's key.
        std::map<std::string, int32_t> own;
        // Ids known before the search mark the keys the session reports itself; the others still
        // give -1 here.
        for (const std::string& key : keys) own[key] = searcher.GetReportKeyId(key.c_str());
        MatchData filters;
        search()->SetQuery(filters, 20);
        // New ids are expected to follow this key's without gaps: if it has id n, the first two
        // new keys get n+1 and n+2. Keys the session already had are skipped and do not advance
        // the count.
        int32_t previous = searcher.GetReportKeyId("usestats");
        for (const std::string& key : keys) {
            const int32_t id = searcher.GetReportKeyId(key.c_str());
            searched[key] = id;
            if (own[key] >= 0) {
                EXPECT_EQ(id, own[key]) << key;
                continue;
            }
            EXPECT_EQ(id, previous + 1) << key << ": the template's order after the session's own keys";
            previous = id;
        }
        // A second query must find the keys registered already and leave their ids alone.
        search()->SetQuery(filters, 20);
        for (const std::string& key : keys) EXPECT_EQ(searcher.GetReportKeyId(key.c_str()), searched[key]) << "each once";
    }
    GameSpy::CGS_System host("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
    NET::RegisterSessionReportKeys();
    MatchData match;
    match.m_iKind = MatchData::kKindHosted;
    match.m_iMatchType = MatchData::kTypeSingleStage;
    ASSERT_TRUE(match.SetUInt("privacy", 1));
    // Creating a match has to register the same keys in the same order as a search does, because
    // the ids are compared one by one with those of the searching side.
    manager.CreateMatch(match);
    for (const std::string& key : keys) EXPECT_EQ(host.GetReportKeyId(key.c_str()), searched[key]) << key;
    EXPECT_TRUE(host.SetReportInt("QEL_PRIVACY", 1)) << "the host reports his match's privacy";
}
