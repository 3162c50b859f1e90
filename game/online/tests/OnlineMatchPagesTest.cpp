// The online match pages: the controllers' class tree, the main page's quick searches, the create page's rows by game mode,
// its hosting (the head-to-head description, the missing game privilege), the search filters
// and the results and details read from a search.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "fsm/FSMTransitionHandler.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/controllers/OL_BaseController.h"
#include "game/online/controllers/OL_CreateMatchController.h"
#include "game/online/controllers/OL_LobbyController.h"
#include "game/online/controllers/OL_RemoteImageController.h"
#include "game/online/controllers/OL_SearchMatchController.h"
#include "game/online/controllers/OL_SearchResultInfoController.h"
#include "game/online/controllers/SearchMatchParamsHelper.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/views/OL_CreateMatchView.h"
#include "game/online/views/OL_MainView.h"
#include "game/online/views/OL_SearchMatchView.h"
#include "game/online/views/OL_SearchResultInfoView.h"
#include "libs/onlinelib/MatchData.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/SearchManagerBase.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/widget/ActionController.h"

namespace online_match_pages_test {

// Stands in for the state machine the pages fire their labels at: every label is kept in the order
// it came, so a test can compare the whole route a page asked for.
struct PageLabels : IFSMTransitionHandler {
    std::vector<std::string> fired;
    int32_t FireLabel(const char* label) override
    {
        fired.emplace_back(label);
        // Answers 1 to each label, whatever its name, so what a page does on another answer is not
        // covered here.
        return 1;
    }
    void ExitDialogState(const char*) override {}
};

} // namespace online_match_pages_test


// Works on the static type descriptors alone, so no controller is built. The lobby controller is
// the counter-example: a view controller that must not descend from the online base.
TEST(OnlineMatchPages, OnlyTheMatchParameterImageAndDetailsControllersBuildOnTheOnlineBase)
{
    struct Row {
        const ZUN::TypeDescriptor& type;
        bool onlineBase;
    };
    const Row rows[] = {
        {OL_CreateMatchController::kType, true},  {OL_SearchMatchController::kType, true},
        {OL_BaseMatchParamsController::kType, true}, {OL_RemoteImageController::kType, true},
        {OL_SearchResultInfoController::kType, true}, {OL_LobbyController::kType, false},
    };
    // Counted by index so that the trace of a failed row gives its place in the table; the
    // descriptors themselves are not printed.
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].type.IsA(OL_BaseController::kType.GetId()), rows[i].onlineBase);
        EXPECT_TRUE(rows[i].type.IsA(ViewController::kType.GetId()));
    }
    // The relation is checked in both directions: the create page is a parameter page, while the
    // online base must not pass for the class derived from it.
    EXPECT_TRUE(OL_CreateMatchController::kType.IsA(OL_BaseMatchParamsController::kType.GetId()));
    EXPECT_FALSE(OL_BaseController::kType.IsA(OL_BaseMatchParamsController::kType.GetId()));
}

TEST(OnlineMatchPages, TheMatchParameterViewsBuildOnTheirBaseAndTheDetailsViewOnTheOnlineView)
{
    // The flag marks the views that also descend from the parameter view; the online view and the
    // widget view are expected of all three rows.
    struct Row {
        const ZUN::TypeDescriptor& type;
        bool matchParams;
    };
    const Row rows[] = {
        {OL_CreateMatchView::kType, true},
        {OL_SearchMatchView::kType, true},
        {OL_SearchResultInfoView::kType, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.type.IsA(OL_BaseMatchParamsView::kType.GetId()), row.matchParams);
        EXPECT_TRUE(row.type.IsA(OL_BaseView::kType.GetId()));
        EXPECT_TRUE(row.type.IsA(Widgets::View::kType.GetId()));
    }
    EXPECT_FALSE(OL_BaseMatchParamsView::kType.IsA(OL_CreateMatchView::kType.GetId()));
}

// Gives each test a manager over a scripted match maker, with recorded dialogs and labels. Pages
// hold plain pointers to these members, and as locals of the test body they are gone before
// TearDown destroys the manager.
class MatchPages : public ShippedMatchDataFixture {
protected:
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        manager = std::make_unique<ONLINE::CXR_OnlineManager>(&mm);
        // Level 3 lets the create page host; the privilege test replaces it before it opens its
        // page.
        manager->SetLoginLevel(3);
    }
    void TearDown() override
    {
        // The manager goes while the match maker it points at and the base fixture's data still
        // exist.
        manager.reset();
        ShippedMatchDataFixture::TearDown();
    }
    // A create page on the test's manager, dialogs and labels, opened.
    std::unique_ptr<OL_CreateMatchController> OpenCreatePage()
    {
        // The label recorder is handed over at construction, but manager and dispatcher come
        // through setters, so both are set before OnActivate runs the page's opening.
        auto page = std::make_unique<OL_CreateMatchController>(nullptr, nullptr, &labels, nullptr);
        page->SetManager(manager.get());
        page->SetDispatcher(&dialogs);
        page->OnActivate();
        return page;
    }

    // Declared before the manager, which keeps its address: members are destroyed in reverse
    // order, so the match maker outlives it even if TearDown did not run.
    SessionTest::ScriptedMatchMaker mm;
    std::unique_ptr<ONLINE::CXR_OnlineManager> manager;
    ScriptedMessageDispatcher dialogs;
    online_match_pages_test::PageLabels labels;
};

TEST_F(MatchPages, WithoutContentPackagesEachModeShowsItsRowsLessTheContentRow)
{
    auto page = OpenCreatePage();
    struct Case {
        // The match type as the page's mode event carries it, the number of rows expected, and the
        // one stage count row allowed, -1 for a mode that has none.
        int32_t mode;
        int32_t rows;
        int32_t stagesKind;
    };
    // The row count alone cannot tell the modes apart (101 and 104 both show 5, 102 and 103 both
    // 6), hence the look at each row's kind below. One page goes through all four modes, so rows
    // left over from the mode before would show.
    const Case cases[] = {{101, 5, -1},
                          {102, 6, OL_CreateMatchController::kRowRallyStages},
                          {103, 6, OL_CreateMatchController::kRowChampionshipStages},
                          {104, 5, OL_CreateMatchController::kRowSuperStages}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        page->SendEvent("ChangedGameMode", ZUN::GVariant::FromInt(c.mode), ZUN::CObjectId());
        EXPECT_EQ(page->GetGameMode(), c.mode);
        EXPECT_EQ(page->GetVisibleOptionCount(), c.rows);
        bool content = false, ownStages = false;
        int32_t stageRows = 0;
        // Goes over all the row places and not just the first c.rows, so a content or stage row
        // left beyond the visible count is found too.
        for (int32_t i = 0; i < OL_BaseMatchParamsController::kVisibleOptionRows; ++i) {
            const int32_t kind = page->GetVisibleOption(i);
            content = content || kind == OL_CreateMatchController::kRowContent;
            // The test on stagesKind keeps the -1 of mode 101 from matching a place that reports a
            // negative kind.
            ownStages = ownStages || (c.stagesKind >= 0 && kind == c.stagesKind);
            // Adds 1 for a kind within the range and 0 otherwise. This relies on the three stage
            // kinds being numbered in one run from rally to super stages.
            stageRows += kind >= OL_CreateMatchController::kRowRallyStages &&
                         kind <= OL_CreateMatchController::kRowSuperStages;
        }
        EXPECT_FALSE(content);
        EXPECT_EQ(stageRows, c.stagesKind >= 0 ? 1 : 0) << "a stage count row of its own mode only";
        // With the count above this leaves exactly one stage row, and that of the right kind: for
        // 103 a rally stages row would give the count 1 but fail here.
        EXPECT_EQ(ownStages, c.stagesKind >= 0);
    }
}

// The number after the comma in the event is the entry's index in the list, the value ticks (1) or
// unticks (0) it. The mask goes 0, 2, 6, 4, 4, so each step also shows that the other pack's bit
// is kept.
TEST_F(MatchPages, ChoosingAContentPackSetsThatPacksBitOfTheMask)
{
    auto page = OpenCreatePage();
    // The list's entries as the content-pack list makes them: the sort index is the pack's
    // number (bit number modulo 32 of the mask).
    DataView::OptionsList& packs = page->GetDLCList();
    packs.Option.Clear();
    // Entry 0 is pack 2 and entry 1 is pack 33. Pack 2 shows that the bit comes from the pack's
    // number and not from its index, pack 33 that numbers above 31 wrap: 33 modulo 32 is 1, mask
    // value 2.
    for (int32_t number : {2, 33}) {
        DataView::Option pack;
        pack.SortIndex = number;
        packs.Option.PushBack(pack);
    }
    page->SetDLCMask(0);
    page->SendEvent("CHANGED_DLC_SEL,1", ZUN::GVariant::FromInt(1), ZUN::CObjectId());
    EXPECT_EQ(page->GetDLCMask(), 2) << "pack 33: bit 1";
    page->SendEvent("CHANGED_DLC_SEL,0", ZUN::GVariant::FromInt(1), ZUN::CObjectId());
    EXPECT_EQ(page->GetDLCMask(), 6) << "pack 2: bit 2";
    // Unticking clears the one bit: 6 without 2 leaves 4.
    page->SendEvent("CHANGED_DLC_SEL,1", ZUN::GVariant::FromInt(0), ZUN::CObjectId());
    EXPECT_EQ(page->GetDLCMask(), 4) << "unticked";
    // The list has the indexes 0 and 1, so index 2 is just past its end and must leave the mask
    // alone.
    page->SendEvent("CHANGED_DLC_SEL,2", ZUN::GVariant::FromInt(1), ZUN::CObjectId());
    EXPECT_EQ(page->GetDLCMask(), 4) << "no such entry";
}

TEST_F(MatchPages, ASuperSpecialStageIsHostedForTwoPlayersWithoutContentAndTheLobbyFollows)
{
    auto page = OpenCreatePage();
    page->SendEvent("ChangedGameMode", ZUN::GVariant::FromInt(104), ZUN::CObjectId());
    // The stored choices ask for more players and a package: the duel takes neither.
    OL_CreateMatchController::StoredDescription().SetUInt("maxplayers", 8);
    page->SetDLCMask(4);
    // Content is asked for both ways, by the mask and by the content row, so the 0 expected below
    // cannot come from a row left unset.
    page->SetOptionIndex(OL_CreateMatchController::kRowContent, 1);
    page->SendEvent("OL_Create", ZUN::GVariant(), ZUN::CObjectId());
    const ONLINE::MatchData& hosted = manager->GetHostedMatch();
    EXPECT_EQ(hosted.m_iMatchType, 104);
    EXPECT_EQ(hosted.GetInt("maxplayers"), 2);
    EXPECT_EQ(hosted.GetInt("dlc"), 0);
    // The track is stored as a 32-bit name hash but read back signed; the cast makes a hash with
    // its top bit set compare equal.
    EXPECT_EQ(uint32_t(hosted.GetInt("track")), ZUN::CObjectId("RANDOM_TRACK").Hash32());
    // The route is left on the manager for the lobby, apart from the label that opens it, so both
    // are checked.
    EXPECT_EQ(manager->GetLobbyRoute(), OL_CreateMatchController::kLobbyRouteCreated);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_LOBBY"});
    EXPECT_TRUE(dialogs.GetRequests().empty());
}

TEST_F(MatchPages, ASingleStageIsHostedWithTheChosenPlayersAndNoStages)
{
    auto page = OpenCreatePage();
    page->SendEvent("ChangedGameMode", ZUN::GVariant::FromInt(101), ZUN::CObjectId());
    // The option is an index into the list of counts, which begins at 2: index 4 gives 2 + 4 = 6
    // players.
    page->SetOptionIndex(OL_CreateMatchController::kRowMaxPlayers, 4); // 2, 3, 4, 5, 6
    page->SendEvent("OL_Create", ZUN::GVariant(), ZUN::CObjectId());
    const ONLINE::MatchData& hosted = manager->GetHostedMatch();
    EXPECT_EQ(hosted.m_iMatchType, 101);
    EXPECT_EQ(hosted.m_iKind, 1);
    EXPECT_EQ(hosted.GetInt("maxplayers"), 6);
    // A single stage has no stage count row, yet the description still carries the parameter, as
    // 0.
    EXPECT_EQ(hosted.GetInt("numstages"), 0);
    EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_LOBBY"});
}

TEST_F(MatchPages, WithoutTheGamePrivilegeThePlayerIsToldAndNothingIsHosted)
{
    // Set before the page opens, so opening and hosting both run under the lower level.
    manager->SetLoginLevel(OL_CreateMatchController::kLoginWithoutGamePrivilege);
    auto page = OpenCreatePage();
    page->SendEvent("OL_Create", ZUN::GVariant(), ZUN::CObjectId());
    ASSERT_EQ(dialogs.GetRequests().size(), 1u);
    EXPECT_TRUE(dialogs.GetRequests()[0].dialog.EqualsName("ONLINE_NO_GAME_PRIVILEGE"));
    // A hosted description has its track set, as the super special stage's does, so an unset track
    // shows that the manager was given none.
    EXPECT_FALSE(manager->GetHostedMatch().IsParameterSet("track")) << "nothing hosted";
    EXPECT_TRUE(labels.fired.empty());
    EXPECT_EQ(manager->GetLobbyRoute(), 0);
}

// Follows the password request through its states: the first create asks and leaves it pending, a
// second is swallowed, an empty answer ends it, and a new create with a text goes on to the lobby.
TEST_F(MatchPages, APrivateMatchAsksItsPasswordOnceAndHostsWithItsKey)
{
    auto page = OpenCreatePage();
    page->SetOptionIndex(OL_CreateMatchController::kRowPrivacy, 1);
    page->SendEvent("OL_Create", ZUN::GVariant(), ZUN::CObjectId());
    page->SendEvent("OL_Create", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(labels.fired, std::vector<std::string>{"CREATE_PWD"}) << "one request while it is pending";
    EXPECT_TRUE(page->IsPasswordPending());
    page->SendEvent("OL_PASS_GOT_TEXT", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(labels.fired.back(), "EMPTY_PWD") << "no text: asked again, nothing hosted";
    EXPECT_FALSE(page->IsPasswordPending());
    // The empty answer ended the request, so the page must be asked to create again before a text
    // can count.
    page->SendEvent("OL_Create", ZUN::GVariant(), ZUN::CObjectId());
    // The text follows the comma as UTF-8: the bytes C3 A9 are one character, U+00E9, and the page
    // must hold it as a single UTF-16 unit. The t after the escape is no hex digit, so the escape
    // ends where it should.
    page->SendEvent("OL_PASS_GOT_TEXT,s3cr\xc3\xa9t", ZUN::GVariant(), ZUN::CObjectId());
    EXPECT_EQ(page->GetPassword(), u"s3cr\u00e9t");
    EXPECT_EQ(labels.fired.back(), "GOTO_LOBBY");
    EXPECT_EQ(manager->GetHostedMatch().GetInt("privacy"), 1);
    EXPECT_FALSE(page->IsPasswordPending());
}

// The search button stores the filters as the current search and asks the search manager
// with them (the service's part of it in the host list filter); the page opened again stands
// on them.
TEST_F(MatchPages, SearchingStoresTheFiltersAndAsksTheServiceWithThem)
{
    // The current search is shared by all search pages and outlives them, so it is reset here and
    // again at the end: the test neither starts from another's filters nor leaves its own.
    ONLINE::MatchData& current = OL_SearchMatchController::CurrentSearch();
    current.ResetToDefaults();
    OL_SearchMatchController page(nullptr, nullptr, &labels, nullptr);
    // The fixture's search manager is used so that the query the page builds can be read back from
    // it below.
    page.SetSearchManager(manager->GetSearchManager());
    page.HandleEvent("Init", ZUN::GVariant());
    EXPECT_EQ(page.GetGameMode(), OL_SearchMatchController::kAnyMode) << "a new search: any mode";
    page.HandleEvent("ChangedGameMode", ZUN::GVariant::FromInt(103));
    page.HandleEvent("ChangedOption,3", ZUN::GVariant::FromInt(2)); // privacy: any, 0, 1
    // Index 3 of any, 3, 4, 5 is the value 5. The row exists because the mode was set to
    // championship first, so the mode event has to come before this one.
    page.HandleEvent("ChangedOption,4", ZUN::GVariant::FromInt(3)); // championship stages: any, 3, 4, 5
    page.HandleEvent("OL_Search", ZUN::GVariant());
    EXPECT_EQ(labels.fired, std::vector<std::string>{"GOTO_MATCH_LIST"});
    EXPECT_EQ(current.m_iMatchType, 103);
    EXPECT_EQ(current.m_iKind, 1);
    EXPECT_EQ(current.GetInt("privacy"), 1);
    EXPECT_EQ(current.GetInt("numstages"), 5);
    EXPECT_EQ(current.GetInt("rally"), -1) << "a championship searches any rally";
    const NET::CGS_NetSessionQueryFormat& query = manager->GetSearchManager()->GetQuery();
    EXPECT_EQ(query.m_iSessionKind, 1);
    // Any category is not asked, nor are the content packs: the matches of every pack are
    // found.
    EXPECT_EQ(query.m_sServerFilter, "privacy=1 and gametype=2");

    // A second page with no search manager set: what it shows after Init can only come from the
    // shared current search.
    OL_SearchMatchController again(nullptr, nullptr, &labels, nullptr);
    again.HandleEvent("Init", ZUN::GVariant());
    EXPECT_EQ(again.GetGameMode(), 103);
    // Here filters go by their own number and not by the row used in the events: privacy was
    // changed as row 3 and is read as 0, the stage count as row 4 and read as 5.
    EXPECT_EQ(again.GetChosenValue(0), 1u);
    EXPECT_EQ(again.GetChosenValue(5), 5u);
    // The defaults put every filter back on any.
    again.HandleEvent("OL_ResetFilters", ZUN::GVariant());
    EXPECT_EQ(again.GetGameMode(), OL_SearchMatchController::kAnyMode);
    // Any is -1, which reads as 0xFFFFFFFF because the chosen value is unsigned.
    EXPECT_EQ(again.GetChosenValue(0), 0xFFFFFFFFu);
    EXPECT_EQ(again.GetVisibleOptionCount(), 4);
    current.ResetToDefaults();
}

TEST_F(MatchPages, AFilterOfAnyValuesIsStoredAsMinusOneAndAnyModeAsMode100)
{
    SearchMatchParamsHelper filters(0);
    std::vector<std::pair<std::string_view, int32_t>> any;
    // The keys come from the helper's own array, so a filter added there is covered here without a
    // change.
    for (const char* key : SearchMatchParamsHelper::kFilterKeys) any.emplace_back(key, -1);
    filters.ReadFromSwitches(any);
    const ONLINE::MatchData& stored = filters.GetOptions();
    EXPECT_EQ(stored.m_iMatchType, ONLINE::MatchData::kTypeAny);
    // Spelt out and not taken from kFilterKeys, so that a key lost from that array does not
    // silently drop out of the check.
    for (const char* key : {"privacy", "category", "policy", "rally", "maxplayers", "numstages", "numrallies"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(stored.GetInt(key), -1);
    }
    // Mode 0 in the stored description is read as any mode, the stored one left as it was.
    filters.GetOptions().m_iMatchType = 0;
    // A kind that does not fit, to show that the read description gets 1 and does not copy the
    // stored 3.
    filters.GetOptions().m_iKind = 3;
    const ONLINE::MatchData& read = filters.LoadFromOptions();
    EXPECT_EQ(read.m_iMatchType, 100);
    EXPECT_EQ(read.m_iKind, 1);
    EXPECT_EQ(filters.GetOptions().m_iMatchType, 0);
    // What the switches do not offer is not asked of the hosts.
    filters.GetOptions().SetUInt("dlc", 0);
    filters.GetOptions().SetUInt("privacy", 1);
    // The parameter must be absent and not merely 0, since a 0 would still be a value to compare
    // hosts by; the stored description keeps its own.
    EXPECT_FALSE(filters.LoadFromOptions().IsParameterSet("dlc"));
    EXPECT_EQ(filters.LoadFromOptions().GetInt("privacy"), 1);
    EXPECT_EQ(filters.GetOptions().GetInt("dlc"), 0);
}

namespace online_match_pages_test {

// What the page's controller hears.
struct HeardEvents : Widgets::IActionController {
    // The names in order of arrival; the value and the sender of an event are dropped, so tests on
    // this list say nothing about them.
    std::vector<std::string> events;
    void SendEvent(const char* name, const ZUN::GVariant&, const ZUN::CObjectId&) override { events.emplace_back(name); }
};

} // namespace online_match_pages_test

// Puts the main page on a manager whose dialogs are recorded and whose controller only listens. No
// search result arrives by itself: the tests play the manager's part by calling OnNotify, with 0
// for a match joined and 1 for none found.
class MainPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = std::make_unique<ONLINE::CXR_OnlineManager>(&mm);
        manager->SetLoginLevel(3);
        helper = std::make_unique<CXR_OLBaseViewHelper>(&dialogs);
        // The wait dialog is reached through the manager's view helper, so it is installed before
        // the page exists.
        manager->SetViewHelper(helper.get());
        page = std::make_unique<OL_MainView>(nullptr, "OnlineMainPage", nullptr);
        page->SetOnlineManager(manager.get());
        page->SetController(&heard);
    }
    void TearDown() override
    {
        // Taken down from the outside in: the page points at the manager, and the manager at the
        // helper, so each pointer is dropped before its target goes.
        page.reset();
        manager->SetViewHelper(nullptr);
        manager.reset();
    }

    SessionTest::ScriptedMatchMaker mm;
    std::unique_ptr<ONLINE::CXR_OnlineManager> manager;
    ScriptedMessageDispatcher dialogs;
    std::unique_ptr<CXR_OLBaseViewHelper> helper;
    online_match_pages_test::HeardEvents heard;
    std::unique_ptr<OL_MainView> page;
};

// The second action differs from the first in case only, so it also shows that both spellings
// reach the same search and that a running one is not started twice.
TEST_F(MainPage, AQuickMatchAskedTwiceKeepsOneWaitDialogAndAJoinLeavesForTheLobby)
{
    EXPECT_TRUE(page->HandleAction("quick_match")) << "names without regard to case";
    EXPECT_TRUE(page->HandleAction("QUICK_MATCH"));
    ASSERT_EQ(dialogs.GetRequests().size(), 1u) << "one wait dialog";
    EXPECT_TRUE(helper->IsPleaseWaitOpen());
    EXPECT_TRUE(helper->IsBackEnabled());
    EXPECT_EQ(helper->GetInfoText(), "OL_PLEASE_WAIT1");
    EXPECT_TRUE(page->IsSearching());
    EXPECT_FALSE(page->IsSuperStageSearch());

    // Joining must end the search, close the wait dialog and note the route before the lobby
    // opens, so all of these are checked after one notification.
    page->OnNotify(manager.get(), ONLINE::OnlineManagerBase::kEventQuickJoinResult, 0);
    EXPECT_FALSE(page->IsSearching());
    EXPECT_FALSE(helper->IsPleaseWaitOpen());
    EXPECT_EQ(manager->GetLobbyRoute(), OL_MainView::kLobbyRouteQuickMatch);
    ASSERT_NE(page->GetLastQueuedTransition(), nullptr);
    EXPECT_STREQ(page->GetLastQueuedTransition(), "GOTO_LOBBY");
}

TEST_F(MainPage, NobodyFoundClosesTheWaitAndSaysSoWhileTheSuperStageSearchHandsOver)
{
    page->HandleAction("QUICK_MATCH");
    page->OnNotify(manager.get(), ONLINE::OnlineManagerBase::kEventQuickJoinResult, 1);
    EXPECT_FALSE(helper->IsPleaseWaitOpen());
    // The list still holds the wait dialog's request from the start of the search, so the message
    // is looked for at its end.
    EXPECT_TRUE(dialogs.GetRequests().back().dialog.EqualsName("ONLINE_NO_ROOM_FOUND"));
    EXPECT_EQ(page->GetLastQueuedTransition(), nullptr);

    page->HandleAction("QUICK_SSSTAGE");
    EXPECT_TRUE(page->IsSuperStageSearch());
    page->OnNotify(manager.get(), ONLINE::OnlineManagerBase::kEventQuickJoinResult, 1);
    page->HandleAction("QUICK_SSSTAGE");
    page->OnNotify(manager.get(), ONLINE::OnlineManagerBase::kEventQuickJoinResult, 0);
    // Two searches in a row: start, nobody found (SSSWAIT), start again, joined. The ordinary
    // quick match before them sent the controller nothing, or the list would begin with another
    // name.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"SSSSTART", "SSSWAIT", "SSSSTART", "QUICKJOIN_SUCCESS"}));
    EXPECT_EQ(page->GetLastQueuedTransition(), nullptr) << "the controller takes the super special stage on";
}

TEST_F(MainPage, AQuickJoinResultWhileAnErrorIsHeldCancelsInsteadOfJoining)
{
    page->HandleAction("QUICK_MATCH");
    // Reported while the search is still running, so the result that follows meets an error
    // already held.
    manager->ReportError(44, 3);
    ASSERT_TRUE(manager->GetError().IsSet());
    // The same code 0 that means a join in the first of these tests; here the held error must
    // outweigh it.
    page->OnNotify(manager.get(), ONLINE::OnlineManagerBase::kEventQuickJoinResult, 0);
    EXPECT_FALSE(page->IsSearching());
    EXPECT_EQ(page->GetLastQueuedTransition(), nullptr) << "not taken for a join";
    EXPECT_NE(manager->GetLobbyRoute(), OL_MainView::kLobbyRouteQuickMatch);
}

TEST_F(MainPage, AnAccountWithoutTheGamePrivilegeStartsNoSearch)
{
    // The page was already built at level 3 in SetUp, so this works only if it asks the manager
    // for the level at the time of the action.
    manager->SetLoginLevel(OL_MainView::kLoginWithoutGamePrivilege);
    // A refused action still counts as handled: the page returns true and sends the controller
    // SHOWSILVER in place of a search.
    for (const char* action : {"QUICK_MATCH", "QUICK_SSSTAGE", "CUSTOM_MATCH"}) EXPECT_TRUE(page->HandleAction(action));
    EXPECT_EQ(heard.events, (std::vector<std::string>{"SHOWSILVER", "SHOWSILVER", "SHOWSILVER"}));
    EXPECT_TRUE(dialogs.GetRequests().empty());
    EXPECT_FALSE(page->IsSearching());
    EXPECT_EQ(page->GetLastQueuedTransition(), nullptr);
    EXPECT_TRUE(page->HandleAction("INVITE_FRIEND"));
    // False leaves the action to whoever called, unlike the refused searches above, which the page
    // keeps to itself.
    EXPECT_FALSE(page->HandleAction("BACK"));
}
