// Joining a found match from the search results: an open match is joined at once, a private
// one asks its password first (a second press joins without it), the typed password becomes
// the match maker's key and is wiped once given; an empty one asks again. The rows of
// matches on content packs not all installed here are locked.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "fsm/tests/RecordingFlow.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/controllers/OL_SearchResultController.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "libs/network/match/NetHostListBase.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"

namespace online_search_join_test {

struct KeyedMatchMaker : SessionTest::ScriptedMatchMaker {
    std::vector<std::u16string> keys;
    void SetMatchKeyText(const std::u16string& text) override { keys.push_back(text); }
};

struct JoiningSearch : ONLINE::SearchManagerBase {
    explicit JoiningSearch(NET::INetMatchMaker* maker) : ONLINE::SearchManagerBase(maker) {}
    std::vector<int32_t> joined;
    void JoinResult(int32_t index) override { joined.push_back(index); }

protected:
    void PrepareQuery(const ONLINE::MatchData&) override {}
    void ReadResult(NET::CGS_NetHost&, ONLINE::MatchData&) override {}
};

struct Page {
    KeyedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    JoiningSearch search{&mm};
    RecordingFlow labels;
    OL_SearchResultController controller{nullptr, nullptr, &labels, nullptr};
    explicit Page(std::initializer_list<bool> privateRows)
    {
        controller.SetOnlineManager(&manager);
        controller.SetSearchManager(&search);
        for (bool privateMatch : privateRows) {
            DataView::OLSearchResultsRow row;
            row.PrivateMatch = privateMatch;
            controller.GetSearchResults().Results.Match.PushBack(row);
        }
    }
    void Send(const char* event, int32_t value = 0) { controller.HandleEvent(event, ZUN::GVariant::FromInt(value)); }
};

// A match maker that keeps the search's completion, for the test to hand found hosts to.
struct ListingMatchMaker : SessionTest::ScriptedMatchMaker {
    NET::CNetSearchCompleteCallback* callback = nullptr;
    int32_t cancels = 0;
    // What each search asked: the service's filter, the mode tested and the value given.
    struct Asked {
        std::string filter;
        int32_t matchType = 0;
        int32_t value = 0;
    };
    std::vector<Asked> asked;
    void CancelSearch() override { ++cancels; }
    void SearchSessions(NET::CGS_NetSessionQueryFormat* query, int32_t value, NET::CNetSearchCompleteCallback* cb,
                        HostOrder) override
    {
        callback = cb;
        if (query) asked.push_back({query->m_sServerFilter, query->m_iMatchTypeIndex, value});
    }
};

// The results page over the game's own search, read back from hosts on the shipped
// match description.
class FoundPacks : public ShippedMatchDataFixture {
protected:
    ListingMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    OL_SearchResultController controller{nullptr, nullptr, nullptr, nullptr};
};

// The results page over a search still running, its wait dialog on the helper's dispatcher.
class SearchWait : public ::testing::Test {
protected:
    ListingMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper{&dialogs};
    OL_SearchResultController controller{nullptr, nullptr, nullptr, nullptr};
    ONLINE::SearchManagerBase* search = nullptr;
    void SetUp() override
    {
        controller.SetOnlineManager(&manager);
        controller.SetViewHelper(&helper);
        search = manager.GetSearchManager();
        ASSERT_NE(search, nullptr);
        search->StartSearch(true, nullptr);
        ASSERT_NE(mm.callback, nullptr);
    }
    void Find(int32_t hosts)
    {
        auto* list = new NET::CNetHostListBase;
        for (int32_t i = 0; i < hosts; ++i)
            list->Append(new SessionTest::TableHost({{"numplayers", "1"}, {"gamemode", "openwaiting"}}));
        mm.callback->OnSearchComplete(false, int32_t(list->GetCount()), list);
    }
};

} // namespace online_search_join_test

namespace sj = online_search_join_test;

TEST(OnlineSearchJoin, AnOpenMatchIsJoinedAtOnceAndARowOutsideTheListDoesNothing)
{
    sj::Page page({false, false});
    page.Send("JOIN_MATCH,1");
    EXPECT_EQ(page.search.joined, (std::vector<int32_t>{1}));
    EXPECT_EQ(page.manager.GetLobbyRoute(), OL_SearchResultController::kLobbyRouteJoined);
    EXPECT_EQ(page.labels.labels, (std::vector<std::string>{"GOTO_LOBBY"}));
    for (const char* outside : {"JOIN_MATCH,2", "JOIN_MATCH,-1", "JOIN,5"}) page.Send(outside);
    EXPECT_EQ(page.search.joined.size(), 1u);
    EXPECT_EQ(page.labels.labels.size(), 1u);
    page.Send("JOIN", 0);
    EXPECT_EQ(page.search.joined, (std::vector<int32_t>{1, 0})) << "the row as the event's value";
}

TEST(OnlineSearchJoin, APrivateMatchAsksItsPasswordAndTheTypedKeyJoinsAndIsWiped)
{
    sj::Page page({false, true});
    page.Send("JOIN_MATCH,1");
    EXPECT_TRUE(page.search.joined.empty());
    EXPECT_TRUE(page.controller.IsPasswordPending());
    EXPECT_EQ(page.labels.labels, (std::vector<std::string>{"JOIN_PWD"}));

    page.Send("OL_PASS_GOT_TEXT,");
    EXPECT_EQ(page.labels.labels.back(), "EMPTY_PWD") << "an empty password is asked again";
    EXPECT_TRUE(page.search.joined.empty());

    page.Send("OL_PASS_GOT_TEXT,gravel7");
    EXPECT_EQ(page.mm.keys, (std::vector<std::u16string>{u"gravel7"}));
    EXPECT_EQ(page.search.joined, (std::vector<int32_t>{1}));
    EXPECT_EQ(page.labels.labels.back(), "GOTO_LOBBY");
    EXPECT_TRUE(page.controller.GetPasswordResponse().empty()) << "wiped once given";
    EXPECT_FALSE(page.controller.GetPasswordResult());
    EXPECT_FALSE(page.controller.IsPasswordPending());
}

TEST(OnlineSearchJoin, ASecondPressWhileThePasswordIsAskedJoinsAndACancelForgetsTheAsk)
{
    sj::Page page({true});
    page.Send("JOIN_MATCH,0");
    page.Send("JOIN_MATCH,0");
    EXPECT_EQ(page.search.joined, (std::vector<int32_t>{0}));
    EXPECT_TRUE(page.mm.keys.empty()) << "no key: the host's check decides";
    EXPECT_EQ(page.labels.labels, (std::vector<std::string>{"JOIN_PWD", "GOTO_LOBBY"}));

    page.Send("JOIN_MATCH,0");
    page.Send("OL_PASS_CANCEL");
    EXPECT_FALSE(page.controller.IsPasswordPending());
    page.Send("OL_PASS_GOT_TEXT,late");
    EXPECT_EQ(page.search.joined.size(), 1u) << "a password after the cancel joins nothing";
    EXPECT_TRUE(page.mm.keys.empty());
    EXPECT_TRUE(page.controller.GetPasswordResponse().empty()) << "a password nobody asked for is not held";
}

TEST(OnlineSearchJoin, APasswordTooLongToHoldJoinsNothingAndTheAskStays)
{
    sj::Page page({true});
    page.Send("JOIN_MATCH,0");
    const std::string tooLong = "OL_PASS_GOT_TEXT," + std::string(OL_SearchResultController::kPasswordCapacity, 'p');
    page.Send(tooLong.c_str());
    EXPECT_TRUE(page.search.joined.empty());
    EXPECT_TRUE(page.mm.keys.empty()) << "a cut password is never the key";
    EXPECT_TRUE(page.controller.GetPasswordResponse().empty());
    EXPECT_FALSE(page.controller.GetPasswordResult());
    EXPECT_TRUE(page.controller.IsPasswordPending()) << "the password is still asked";

    const std::string longest = "OL_PASS_GOT_TEXT," + std::string(OL_SearchResultController::kPasswordCapacity - 1, 'p');
    page.Send(longest.c_str());
    EXPECT_EQ(page.search.joined, (std::vector<int32_t>{0})) << "the longest one held joins";
    ASSERT_EQ(page.mm.keys.size(), 1u);
    EXPECT_EQ(page.mm.keys[0].size(), OL_SearchResultController::kPasswordCapacity - 1);
}

// Each found match's packs ("dlc") reach its row, which is locked unless every one of them
// is installed here.
using SearchRowPacks = sj::FoundPacks;

TEST_F(SearchRowPacks, ARowIsLockedUnlessEveryPackOfItsMatchIsInstalled)
{
    controller.SetOnlineManager(&manager);
    ONLINE::SearchManagerBase* search = manager.GetSearchManager();
    ASSERT_NE(search, nullptr);
    search->StartSearch(true, nullptr);
    ASSERT_NE(mm.callback, nullptr);
    const uint32_t packs[] = {0x0, 0x4, 0x6, 0x2};
    auto* list = new NET::CNetHostListBase;
    for (uint32_t mask : packs)
        list->Append(new SessionTest::TableHost(
            {{"numplayers", "1"}, {"gamemode", "openwaiting"}, {"dlc", std::to_string(mask)}}));
    mm.callback->OnSearchComplete(false, int32_t(list->GetCount()), list);
    ASSERT_EQ(search->GetResultCount(), 4u);

    const struct {
        uint32_t installed;
        bool locked[4];
    } cases[] = {
        {0x0, {false, true, true, true}},
        {0x4, {false, false, true, true}},
        {0x6, {false, false, false, false}},
        {0x8, {false, true, true, true}},
    };
    for (const auto& c : cases) {
        manager.SetInstalledContentMask(c.installed);
        controller.FillFromSearch(*search);
        const auto& rows = controller.GetSearchResults().Results.Match;
        ASSERT_EQ(rows.Count(), 4u);
        for (size_t i = 0; i < rows.Count(); ++i) {
            EXPECT_EQ(uint32_t(rows[i].DLCMask), packs[i]) << "row " << i;
            EXPECT_EQ(rows[i].Position, int32_t(i) + 1) << "places count from 1";
            EXPECT_EQ(rows[i].DLCLocked, c.locked[i]) << "installed " << c.installed << ", row " << i;
        }
    }
}

// The search is waited for behind the wait dialog with its back button; leaving the dialog
// calls the search off and the list says it was given up, for good.
using SearchResultsWait = sj::SearchWait;

TEST_F(SearchResultsWait, TheWaitDialogLeftCallsTheSearchOffAndTheListIsGivenUp)
{
    controller.Update(0.0f);
    ASSERT_TRUE(helper.IsPleaseWaitOpen());
    EXPECT_TRUE(helper.IsBackEnabled());
    EXPECT_EQ(helper.GetInfoText(), "OL_PLEASE_WAIT1");
    EXPECT_TRUE(controller.IsWaiting());
    EXPECT_TRUE(controller.GetSearchResults().Retrieving);
    controller.Update(0.0f);
    EXPECT_EQ(helper.GetPleaseWaitPostCount(), 1) << "one wait for one search";

    helper.AbortWait();
    helper.Update(0.016f);
    EXPECT_TRUE(controller.IsAborted());
    EXPECT_FALSE(controller.IsWaiting());
    EXPECT_EQ(mm.cancels, 1);
    EXPECT_FALSE(search->HasResults());
    EXPECT_FALSE(controller.GetSearchResults().Retrieving);
    EXPECT_EQ(controller.GetSearchResults().Results.Match.Count(), 0u);

    // The list stays given up: no new wait, no rows read back as "Retrieving".
    controller.Update(0.0f);
    EXPECT_EQ(helper.GetPleaseWaitPostCount(), 1);
    EXPECT_FALSE(controller.IsWaiting());
    EXPECT_FALSE(controller.GetSearchResults().Retrieving);
    EXPECT_EQ(mm.cancels, 1);
}

// The search is asked on the page before (the online main page's search entry) and may be
// answered while the results page is still coming: its first look finds the list, which is
// shown at once with its first match selected, and nothing is waited for behind a dialog.
TEST_F(SearchResultsWait, ASearchAnsweredBeforeThePageLooksIsListedAtOnceWithoutAWait)
{
    Find(2);
    controller.Update(0.0f);
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    EXPECT_FALSE(controller.IsWaiting());
    EXPECT_EQ(helper.GetPleaseWaitPostCount(), 0);
    EXPECT_EQ(controller.GetWaitCount(), 0);
    EXPECT_FALSE(controller.GetSearchResults().Retrieving);
    EXPECT_EQ(controller.GetSearchResults().Results.Match.Count(), 2u);
    EXPECT_EQ(controller.GetInfoIndex(), 0) << "the first match's details";
    controller.Update(0.0f);
    EXPECT_EQ(helper.GetPleaseWaitPostCount(), 0) << "no wait on a later frame either";
    EXPECT_EQ(controller.GetSearchResults().Results.Match.Count(), 2u);
}

TEST_F(SearchResultsWait, TheSearchEndedClosesTheWaitAndALateDismissalChangesNothing)
{
    controller.Update(0.0f);
    ASSERT_TRUE(helper.IsPleaseWaitOpen());
    Find(2);
    controller.Update(0.0f);
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    EXPECT_FALSE(controller.IsWaiting());
    EXPECT_EQ(controller.GetSearchResults().Results.Match.Count(), 2u);

    controller.OnWaitDismissed(0);
    EXPECT_FALSE(controller.IsAborted());
    EXPECT_EQ(mm.cancels, 0);
    EXPECT_EQ(controller.GetSearchResults().Results.Match.Count(), 2u);
    EXPECT_TRUE(search->HasResults());
}

TEST_F(SearchResultsWait, OnlyTheDismissingAnswersGiveTheSearchUp)
{
    const struct {
        int32_t answer;
        bool givenUp;
    } cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        OL_SearchResultController page(nullptr, nullptr, nullptr, nullptr);
        page.SetOnlineManager(&manager);
        page.SetViewHelper(&helper);
        search->StartSearch(true, nullptr);
        page.Update(0.0f);
        ASSERT_TRUE(page.IsWaiting()) << c.answer;
        const int32_t cancels = mm.cancels;
        page.OnWaitDismissed(c.answer);
        EXPECT_EQ(page.IsAborted(), c.givenUp) << "answer " << c.answer;
        EXPECT_EQ(page.IsWaiting(), !c.givenUp) << "answer " << c.answer;
        EXPECT_EQ(mm.cancels - cancels, c.givenUp ? 1 : 0) << "answer " << c.answer;
        helper.ClosePleaseWait();
    }
}

// The list's refresh asks the search the search page set once more behind the wait dialog,
// keeping the list found until the new one comes; the rows show it being retrieved and a
// given-up list is no longer given up. The new list refills the rows.
TEST_F(SearchResultsWait, TheRefreshAsksTheSameSearchAgainBehindTheWaitAndRefillsTheList)
{
    ONLINE::MatchData wanted;
    wanted.m_iMatchType = ONLINE::MatchData::kTypeSingleRally;
    search->SetQuery(wanted, 30);
    search->StartSearch(true, nullptr);
    controller.Update(0.0f);
    Find(3);
    controller.Update(0.0f);
    ASSERT_EQ(controller.GetSearchResults().Results.Match.Count(), 3u);
    ASSERT_EQ(mm.asked.size(), 2u);
    ASSERT_FALSE(helper.IsPleaseWaitOpen());

    controller.HandleEvent("OL_RefreshSearch", ZUN::GVariant());
    ASSERT_EQ(mm.asked.size(), 3u) << "the search asked again";
    EXPECT_EQ(mm.asked[2].filter, mm.asked[1].filter) << "with the same filter";
    EXPECT_FALSE(mm.asked[2].filter.empty()) << "the filter set by the search page";
    EXPECT_EQ(mm.asked[2].matchType, mm.asked[1].matchType);
    EXPECT_EQ(mm.asked[2].value, 30);
    EXPECT_TRUE(controller.IsRequerying());
    EXPECT_TRUE(helper.IsPleaseWaitOpen());
    EXPECT_EQ(helper.GetInfoText(), "OL_PLEASE_WAIT1");
    EXPECT_EQ(controller.GetWaitCount(), 2);
    EXPECT_TRUE(controller.GetSearchResults().Retrieving);
    EXPECT_EQ(controller.GetSearchResults().Results.Match.Count(), 0u);
    EXPECT_TRUE(search->HasResults()) << "the list found stays until the new one";

    // Frames go by while the search runs: the old list does not end the wait.
    controller.Update(0.0f);
    controller.Update(0.0f);
    EXPECT_TRUE(controller.IsWaiting());
    EXPECT_TRUE(controller.GetSearchResults().Retrieving);

    Find(12);
    EXPECT_FALSE(controller.IsRequerying());
    EXPECT_FALSE(controller.IsWaiting());
    EXPECT_FALSE(helper.IsPleaseWaitOpen());
    EXPECT_FALSE(controller.GetSearchResults().Retrieving);
    EXPECT_EQ(controller.GetSearchResults().Results.Match.Count(), 12u);
    EXPECT_EQ(controller.GetInfoIndex(), 0) << "the first match's details";
    controller.Update(0.0f);
    EXPECT_EQ(controller.GetSearchResults().Results.Match.Count(), 12u);
    EXPECT_EQ(controller.GetWaitCount(), 2) << "one wait per search";
    EXPECT_EQ(controller.GetRequeryCount(), 1);
}

TEST_F(SearchResultsWait, ARefreshAfterTheListWasGivenUpSearchesAgainAndItsWaitLeftGivesUpAgain)
{
    controller.Update(0.0f);
    helper.AbortWait();
    helper.Update(0.016f);
    ASSERT_TRUE(controller.IsAborted());
    const size_t asked = mm.asked.size();

    controller.HandleEvent("OL_RefreshSearch", ZUN::GVariant());
    EXPECT_EQ(mm.asked.size(), asked + 1);
    EXPECT_FALSE(controller.IsAborted()) << "no longer given up";
    EXPECT_TRUE(controller.IsWaiting());
    EXPECT_TRUE(controller.GetSearchResults().Retrieving);

    helper.AbortWait();
    helper.Update(0.016f);
    EXPECT_TRUE(controller.IsAborted());
    EXPECT_FALSE(controller.IsRequerying());
    EXPECT_EQ(mm.cancels, 2);
    EXPECT_FALSE(controller.GetSearchResults().Retrieving);

}
