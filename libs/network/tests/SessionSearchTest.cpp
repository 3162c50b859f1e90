// The session search's filter over listed matches and the results it builds: the kind of
// match, players, match type, a running race's join-in-progress flag, query attributes,
// the most results, and the default order of hosts.
#include "libs/network/match/GS_SessionSearch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "libs/network/match/ListedServerRecord.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/service/GS_System.h"

namespace session_search_test {

using namespace NET;

// Key ids of the listing, as the service owner would number them.
const std::map<std::string, int32_t> kKeyIds = {
    {"hostname", 1}, {"gamever", 3}, {"gametype", 6}, {"numplayers", 8}, {"maxplayers", 10}, {"gamemode", 11},
    {"xmode", 51},   {"hostuid", 52}, {"sessionid", 53}, {"joinprog", 55}, {"track", 60}};

// A listed match that passes a kind-1 query, with some keys replaced or removed ("" removes).
OnlineKit::ListedServer Listed(const std::map<std::string, std::string>& changes = {})
{
    // There is no "track" here, which the attribute test needs in order to see how an absent key
    // reads.
    std::map<std::string, std::string> keys = {{"hostname", "Forest"}, {"gamever", "0"},       {"gametype", "1"},
                                               {"numplayers", "2"},     {"maxplayers", "8"},   {"gamemode", "openwaiting"},
                                               {"xmode", "std"},        {"hostuid", "abc"},    {"sessionid", "1f"},
                                               {"joinprog", "0"}};
    for (const auto& [k, v] : changes) {
        if (v.empty())
            keys.erase(k);
        else
            keys[k] = v;
    }
    OnlineKit::ListedServer s;
    s.publicAddress = s.privateAddress = "127.0.0.1";
    s.publicPort = s.privatePort = 4000;
    // Keys travel by number, as in a real listing. The lookup throws for a name missing from
    // kKeyIds, so a new key has to be added there first.
    for (const auto& [k, v] : keys) s.keys.emplace_back(uint32_t(kKeyIds.at(k)), v);
    return s;
}

class SessionFilter : public ::testing::Test {
protected:
    // Without a system this machine's unique id reads 0, and the case with hostuid "0" depends on
    // that. A system left over from another test would change the result.
    void SetUp() override { ASSERT_EQ(GameSpy::CGS_System::GetInstance(), nullptr); }
    bool Accepts(const OnlineKit::ListedServer& server)
    {
        // A new search for each record, so nothing carries over between cases. There is no host
        // list to fill, as AcceptServer is asked directly.
        CGS_SessionSearch search;
        search.SetQuery(&m_oQuery, 1, nullptr, nullptr);
        return search.AcceptServer(ListedServerRecord(server, kKeyIds));
    }
    CGS_NetSessionQueryFormat m_oQuery;
};

TEST_F(SessionFilter, AQueryOfTheConstructedKindFindsNothing)
{
    // The constructed kind matches nothing, so a caller must set it. The same record passes once
    // the kind is 1.
    EXPECT_EQ(m_oQuery.m_iSessionKind, 2);
    EXPECT_FALSE(Accepts(Listed()));
    m_oQuery.m_iSessionKind = 1;
    EXPECT_TRUE(Accepts(Listed()));
}

TEST_F(SessionFilter, RecordsByTheirKeys)
{
    m_oQuery.m_iSessionKind = 1;
    // The joinprog flag decides only for a running race, yet it has to be present: without it even
    // a lobby is refused. Every refused row differs from the accepted default just in the keys it
    // names.
    struct Case {
        const char* what;
        std::map<std::string, std::string> changes;
        bool accepted;
    } cases[] = {
        {"a running race without joins in progress", {{"gamemode", "openplaying"}, {"joinprog", "0"}}, false},
        {"a running race with joins in progress", {{"gamemode", "openplaying"}, {"joinprog", "1"}}, true},
        {"a lobby whatever joinprog says", {{"gamemode", "openwaiting"}, {"joinprog", "0"}}, true},
        {"no joinprog", {{"joinprog", ""}}, false},
        {"more players than places", {{"numplayers", "9"}}, false},
        {"another game version", {{"gamever", "7"}}, false},
        {"no gametype", {{"gametype", ""}}, false},
        {"another mode", {{"xmode", "ranked"}}, false},
        {"no hostname", {{"hostname", ""}}, false},
        {"this machine's own match (unique id 0 here)", {{"hostuid", "0"}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Accepts(Listed(c.changes)), c.accepted) << c.what;
}

TEST_F(SessionFilter, MaximumPlayersAndMatchTypeTests)
{
    m_oQuery.m_iSessionKind = 1;
    m_oQuery.m_iMaxPlayers = 4;
    EXPECT_FALSE(Accepts(Listed({{"maxplayers", "8"}})));
    EXPECT_TRUE(Accepts(Listed({{"maxplayers", "4"}})));
    // Zero switches the test off, so the match with 8 places that was refused under 4 passes
    // again.
    m_oQuery.m_iMaxPlayers = 0;
    EXPECT_TRUE(Accepts(Listed({{"maxplayers", "8"}})));

    // The test value chooses the comparison with the index 3. With 1 the type must be below it, so
    // 0, 1 and 2 pass and 3 does not; with 0 it must be equal, so 3 passes and 2 does not.
    m_oQuery.m_iMatchTypeIndex = 3;
    m_oQuery.m_uiMatchTypeTest = 1;
    for (const char* type : {"0", "1", "2"}) EXPECT_TRUE(Accepts(Listed({{"gametype", type}}))) << type;
    EXPECT_FALSE(Accepts(Listed({{"gametype", "3"}})));
    m_oQuery.m_uiMatchTypeTest = 0;
    EXPECT_TRUE(Accepts(Listed({{"gametype", "3"}})));
    EXPECT_FALSE(Accepts(Listed({{"gametype", "2"}})));
}

TEST_F(SessionFilter, QueryAttributesCompareWithTheirDefaults)
{
    m_oQuery.m_iSessionKind = 1;
    // The default record has no track. An absent integer compares as -1, so asking for -1 also
    // finds matches that do not state the key, while asking for 4 does not.
    m_oQuery.Add("track", NetAttribute(int32_t(-1)));
    EXPECT_TRUE(Accepts(Listed())) << "an absent integer reads -1";
    m_oQuery.Clear();
    m_oQuery.Add("track", NetAttribute(int32_t(4)));
    EXPECT_FALSE(Accepts(Listed()));
    OnlineKit::ListedServer withTrack = Listed();
    // 60 is the number of "track" in kKeyIds, and the text "4" is read as an integer for the
    // comparison.
    withTrack.keys.emplace_back(60, "4");
    EXPECT_TRUE(Accepts(withTrack));
    m_oQuery.Clear();
    m_oQuery.Add("track", NetAttribute("", false));
    EXPECT_TRUE(Accepts(Listed())) << "an absent text reads empty";
    // The listed session id "1f" is read as hexadecimal, so it equals 0x1f. Left as constructed,
    // the query's id refuses nothing, as the earlier checks show.
    m_oQuery.m_uiSessionId = 0x1f;
    EXPECT_TRUE(Accepts(Listed()));
    m_oQuery.m_uiSessionId = 0x20;
    EXPECT_FALSE(Accepts(Listed()));
}

TEST(SessionSearchResults, TheFirstTwentyAcceptableInTheServicesOrder)
{
    CGS_NetSessionQueryFormat query;
    query.m_iSessionKind = 1;
    CNetHostListBase* hosts = nullptr;
    CGS_SessionSearch search;
    // The address of hosts is handed over here, and BuildResults later puts the new list there.
    // The 20 is the most results wanted.
    search.SetQuery(&query, 20, &hosts, nullptr);
    search.SetKeyNames(kKeyIds);
    for (int i = 0; i < 35; ++i) {
        // Every seventh is of another version and is skipped.
        const std::string version = i % 7 == 3 ? "9" : "0";
        // The player count serves as a mark of the record's index and stays below the 8 places. Of
        // the 35 records five are of the other version, which leaves 30 acceptable, so the maximum
        // of 20 really cuts.
        search.Servers().push_back(Listed({{"gamever", version}, {"numplayers", std::to_string(i % 8)}}));
    }
    search.BuildResults();
    ASSERT_NE(hosts, nullptr);
    ASSERT_EQ(hosts->GetCount(), 20u);
    // The 20 first acceptable: indices 0..23 without 3, 10, 17.
    int expected = 0;
    // Walks the original indexes beside the results and steps over the skipped ones: at i = 3
    // expected is also 3 and moves on to 4.
    for (uint32_t i = 0; i < 20; ++i, ++expected) {
        if (expected % 7 == 3) ++expected;
        EXPECT_EQ(hosts->GetHost(i)->GetNumPlayers(), expected % 8) << i;
    }
    // The listed servers are used up in building the results.
    EXPECT_TRUE(search.Servers().empty());
    // The list belongs to the caller and has to be freed by it.
    DeleteHostList(hosts);
}

TEST(SessionSearchResults, DefaultOrderPutsMoreFreeSlotsFirst)
{
    const std::map<std::string, int32_t> ids = kKeyIds;
    // The names tell the free places: 8 less 2 players is six, and 8 less 6 is two. Each host
    // takes over its record.
    ListedNetHost six(std::make_unique<ListedServerRecord>(Listed({{"numplayers", "2"}}), ids));
    ListedNetHost two(std::make_unique<ListedServerRecord>(Listed({{"numplayers", "6"}}), ids));
    EXPECT_TRUE(DefaultHostOrder(&six, &two));
    // Asked the other way round the order must say no, since a sort needs the two answers to
    // agree.
    EXPECT_FALSE(DefaultHostOrder(&two, &six));
}

} // namespace session_search_test
