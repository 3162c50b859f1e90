// The rankings: the players ranking's rows (points, the level of the points in the category
// and mode, the level's rank name or the races and victories), the super special stage
// ranking's three counters, the reads of the points leaderboards (windows, a short answer
// not asked again), and the ranking page's own-row jump, filter, and class and mode changes
// waiting for the choice to rest.
#include "game/online/views/OL_LeaderboardRankingView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/online/dialogs/OLBaseViewHelper.h"
#include "game/online/tests/LeaderboardReads.h"
#include "game/online/views/OL_LeaderboardSSSView.h"
#include "libs/db/OnlineRanks.h"
#include "libs/genericlib/Memory.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/network/statistics/StatsResultSet.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/LabelSwitch.h"

namespace leaderboard_ranking_test {

using ONLINE::StatsReadQuery;

// One row the service lists: its rank, player, name and three counters.
struct Listed {
    int32_t rank;
    uint64_t player;
    const char16_t* name;
    // The three counters fill m_aValues[0], [1] and [2] in this order. The models under test show
    // a as the points, b as the races or stages raced and c as the victories or stages won.
    int32_t a;
    int32_t b;
    int32_t c;
};

// The total is given apart from the rows, so a test can let the service count more rows than it
// sends, such as 500 counted with 20 sent. The function is also the template argument of Reads
// below, so its signature must fit what LeaderboardReads calls.
NET::StatsResultSet Rows(const std::vector<Listed>& rows, int32_t total)
{
    NET::StatsResultSet set;
    for (const Listed& listed : rows) {
        NET::StatsResultRow& row = set.AddRow();
        row.m_iRank = listed.rank;
        row.m_uiPlayerId = listed.player;
        row.m_sName = listed.name;
        row.m_aValues.resize(3);
        row.m_aValues[0].SetInt32(listed.a);
        row.m_aValues[1].SetInt32(listed.b);
        row.m_aValues[2].SetInt32(listed.c);
    }
    set.SetTotalCount(total);
    return set;
}

// Makes count rows of consecutive ranks whose player ids follow from the rank. Ranks(181, 80)
// gives ranks 181 to 260, and its entry 20 is rank 201 with player 1201. A row's index in the
// whole leaderboard is its rank less one.
std::vector<Listed> Ranks(int32_t from, int32_t count)
{
    std::vector<Listed> rows;
    for (int32_t i = 0; i < count; ++i) rows.push_back({from + i, uint64_t(1000 + from + i), u"P", 10 * i, i, 0});
    return rows;
}

// The reads the page or model asks, answered by the test.
using Reads = LeaderboardReads<Listed, &Rows>;

std::u16string Text(PTK_ListModel& model, int32_t row, uint32_t column)
{
    TextLib::TextEntry text;
    // A refused read gives a text of its own, so a row that is not loaded can't pass for one whose
    // text is empty.
    if (!model.GetTextAt(row, column, &text)) return u"<none>";
    return std::u16string(text.GetLiteralText());
}

bool IsEntry(PTK_ListModel& model, int32_t row, uint32_t column, const char* name, uint16_t index)
{
    TextLib::TextEntry text;
    // The result is left unread on purpose of the comparison: rows and columns out of range are
    // checked by the entry the model writes for them, EMPTY_STRING with index 5, whatever it
    // returns.
    model.GetTextAt(row, column, &text);
    return text == TextLib::TextEntry(name, index);
}

class Rankings : public ShippedMatchDataFixture {
protected:
    // GoogleTest calls this once for each suite, before its first test. RankingPage inherits it,
    // so a run of both suites makes the call for each of them.
    static void SetUpTestSuite() { NET::InitNetworkMemoryPool(0x200000); }
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        ZUN::TString why;
        // A failed load is fatal here, and GoogleTest then skips the test's body, so no test goes
        // on to check levels against an empty table.
        ASSERT_TRUE(ranks.Load("Data\\OnlineRanks.xml", &why)) << why.c_str();
    }
    DB::OnlineRanks ranks;
};

TEST_F(Rankings, ARowShowsItsPointsTheirLevelInTheCategoryAndModeAndTheRankNameOrTheRaces)
{
    // The reads are declared before the model that is given their queue, so the model is destroyed
    // first and its queue outlives it.
    Reads reads;
    OL_LeaderboardRankingModel model(nullptr, &ranks);
    model.SetQueue(reads.Queue());
    // A first row of -1 asks for the top of the leaderboard; the window test below shows that the
    // query then starts at row 0.
    ASSERT_TRUE(model.FetchFrom(-1));
    ASSERT_TRUE(reads.Answer(model, {{1, 7, u"Ace", 260, 12, 5}, {2, 8, u"", 60, 3, 1}, {3, 9, u"Pro", 3100, 40, 20}}, 3));
    using M = OL_LeaderboardRankingModel;
    EXPECT_EQ(Text(model, 0, 0), u"1");
    EXPECT_EQ(Text(model, 0, 1), u"Ace");
    EXPECT_TRUE(IsEntry(model, 1, 1, "OL_MATCH_LINES", 0)) << "a row without a name";
    EXPECT_EQ(Text(model, 0, M::kColumnPoints), u"260");
    // The sample's overall thresholds begin 100, 250 and 500 (level 10 from 3050 points, the
    // rank of every ten levels); those of "QEL" are 50 and 150.
    EXPECT_EQ(Text(model, 0, M::kColumnLevel), u"3");
    // A level is 1 plus the number of thresholds reached. 260 points pass 100 and 250 but not 500,
    // which gives level 3; 60 points pass none and stay at level 1.
    EXPECT_EQ(Text(model, 1, M::kColumnLevel), u"1");
    EXPECT_EQ(Text(model, 2, M::kColumnLevel), u"10");
    EXPECT_TRUE(IsEntry(model, 0, M::kColumnRankName, "OL_RANK_ROOKIE", 0));
    EXPECT_TRUE(IsEntry(model, 2, M::kColumnRankName, "OL_RANK_DRIVER", 0)) << "the next rank from level 10";
    EXPECT_TRUE(IsEntry(model, 0, M::kColumnRaces, "EMPTY_STRING", 5)) << "races only in the second mode";
    model.SetCategory("QEL");
    // No read is made between the two checks: the level is worked out again from the points
    // already loaded. 60 points now pass the 50 of this category but not its 150, so level 1
    // becomes 2, while 260 pass both and stay at 3.
    EXPECT_EQ(Text(model, 1, M::kColumnLevel), u"2");
    EXPECT_EQ(Text(model, 0, M::kColumnLevel), u"3");

    // The category is cleared first, so the levels that follow depend on the mode alone.
    model.SetCategory(nullptr);
    model.SetMode(1);
    // The super special stage thresholds are 80 and 200.
    EXPECT_EQ(Text(model, 0, M::kColumnLevel), u"3");
    // 260 points pass both thresholds and give level 3; 60 points pass neither.
    EXPECT_EQ(Text(model, 1, M::kColumnLevel), u"1");
    EXPECT_EQ(Text(model, 0, M::kColumnRaces), u"12");
    EXPECT_EQ(Text(model, 0, M::kColumnVictories), u"5");
    EXPECT_TRUE(IsEntry(model, 0, M::kColumnRankName, "EMPTY_STRING", 5)) << "no rank name in the second mode";
    EXPECT_TRUE(IsEntry(model, 5, M::kColumnPoints, "EMPTY_STRING", 5)) << "a row past the count";
    EXPECT_TRUE(IsEntry(model, 0, 7, "EMPTY_STRING", 5)) << "a column past the last";
}

TEST_F(Rankings, TheSuperSpecialStageRowShowsItsPointsStagesRacedAndWon)
{
    Reads reads;
    OL_LeaderboardSSSModel model;
    model.SetQueue(reads.Queue());
    model.SetCategory("SQEL");
    ASSERT_TRUE(model.FetchFrom(-1));
    ASSERT_TRUE(reads.Answer(model, {{1, 7, u"Ace", 95, 14, 9}}, 1));
    using M = OL_LeaderboardSSSModel;
    const std::pair<uint32_t, const char16_t*> cases[] = {
        {0, u"1"}, {1, u"Ace"}, {M::kColumnPoints, u"95"}, {M::kColumnRaced, u"14"}, {M::kColumnWon, u"9"}};
    for (const auto& [column, text] : cases) EXPECT_EQ(Text(model, 0, column), text) << "column " << column;
    EXPECT_TRUE(IsEntry(model, 0, 5, "EMPTY_STRING", 5));
    EXPECT_EQ(model.GetRankAt(0), 1);
    EXPECT_EQ(model.GetPlayerAt(0), 7u);
    // A player id of 0 stands for no player, so callers must check for it before they use the id.
    EXPECT_EQ(model.GetPlayerAt(1), 0u) << "not loaded";
}

TEST_F(Rankings, ReadsAskTheirWindowAndAShortAnswerIsNotAskedAgain)
{
    Reads reads;
    OL_LeaderboardRankingModel model(nullptr, &ranks);
    model.SetQueue(reads.Queue());
    // Keeps the events in the order they come, so the test can check that the start of a request
    // is heard first and the arrival of its rows last.
    struct Heard : IObject {
        void OnNotify(IObject*, int32_t event, uintptr_t) override { events.push_back(event); }
        std::vector<int32_t> events;
    } heard;
    model.AddObserver(&heard);
    ASSERT_TRUE(model.FetchFrom(-1));
    ASSERT_EQ(reads.asked.size(), 1u);
    EXPECT_EQ(reads.asked[0].m_iFirstRow, 0);
    EXPECT_EQ(reads.asked[0].m_iRowCount, OL_LeaderboardPointsModel::kQuerySize);
    // A reload from the top replaces the read under way, whose answer no longer counts.
    ASSERT_TRUE(model.FetchFrom(-1));
    ASSERT_EQ(reads.asked.size(), 2u);
    // The model compares the id of an ended read with the one it waits for and returns false for
    // others. Without this, a late answer to the replaced read could fill the rows with old data.
    EXPECT_FALSE(model.OnReadEnded(reads.next - 1)) << "the replaced read";
    EXPECT_FALSE(model.OnReadEnded(reads.next + 3)) << "another page's read";
    // The service counts 500 rows but sends only 20 of the 80 asked.
    ASSERT_TRUE(reads.Answer(model, Ranks(1, 20), 500));
    EXPECT_EQ(heard.events.front(), OL_LeaderboardRows::kEventRequestStarted);
    EXPECT_EQ(heard.events.back(), OL_LeaderboardRows::kEventRowsArrived);
    // The row count is the service's total, not the number of rows held, so rows can be counted
    // and yet not loaded.
    EXPECT_EQ(model.GetRowCount(), 500);
    TextLib::TextEntry text;
    // Row 30 lies in the window asked, rows 0 to 79, but beyond the 20 rows sent. The model must
    // remember the window as read, or each request for this row's text would send the same query
    // again.
    EXPECT_FALSE(model.GetTextAt(30, 0, &text));
    EXPECT_EQ(reads.asked.size(), 2u) << "the window read already did not hold row 30";
    // Paging forward to row 200 asks from 20 rows before its page.
    model.SetWindowOffsetIndex(2);
    EXPECT_FALSE(model.GetTextAt(200, 0, &text));
    ASSERT_EQ(reads.asked.size(), 3u);
    EXPECT_EQ(reads.asked[2].m_iFirstRow, 180);
    // Row 400 is outside the window under way, rows 180 to 259, yet it has to wait: the model
    // keeps one read at a time.
    EXPECT_FALSE(model.GetTextAt(400, 0, &text));
    EXPECT_EQ(reads.asked.size(), 3u) << "no second window while one is read";
    ASSERT_TRUE(reads.Answer(model, Ranks(181, 80), 500));
    EXPECT_EQ(Text(model, 200, 0), u"201");
    // FindPlayer gives the row's index from 0, while GetRankAt gives the rank from 1: player 1201
    // is at row 200 with rank 201.
    EXPECT_EQ(model.FindPlayer(1000 + 201), 200);
    EXPECT_EQ(model.GetRankAt(200), 201);
    // The observer is declared after the model and so is destroyed before it. Removing it here
    // keeps the model from holding a pointer to a dead object.
    model.RemoveObserver(&heard);
}

// Returns the first request for the dialog, so the oldest one when there are several, or null. The
// pointer leads into the dispatcher's own list; look the request up again once more have been
// posted.
const ScriptedMessageDispatcher::Request* Find(const ScriptedMessageDispatcher& dialogs, const char* dialog)
{
    for (const auto& request : dialogs.GetRequests())
        if (request.dialog.EqualsName(dialog)) return &request;
    return nullptr;
}

bool HasParam(const ScriptedMessageDispatcher::Request& r, const char* name)
{
    for (const auto& p : r.params)
        if (p.first == name) return true;
    return false;
}

// The ranking page, its reads answered by the test.
class RankingPage : public Rankings {
protected:
    // 0x77 is 119, below the ids that Ranks makes, which start above 1000. The local player is
    // therefore in an answer only where a test puts him there.
    static constexpr uint64_t kSelf = 0x77;
    void SetUp() override
    {
        Rankings::SetUp();
        // The queue, the player and the dialog objects are set before OnShow, so they are in place
        // when the page is shown and makes its first read.
        page.SetStatsQueue(reads.Queue());
        page.SetLocalPlayer(kSelf);
        page.SetViewHelper(&helper);
        page.SetDialogDispatcher(&dialogs);
        page.OnShow();
    }
    // The update comes first because the page must have asked its read before there is one to
    // answer. A failed assertion ends this helper alone, and the calling test goes on.
    void Open(const std::vector<Listed>& rows, int32_t total)
    {
        page.Update(0.016f);
        ASSERT_FALSE(reads.readers.empty());
        reads.Answer(*page.GetRows(), rows, total);
    }
    // The order of these members matters: the helper takes the address of the dialogs, and the
    // page is given all three. Declared last, the page is destroyed first, while they still exist.
    Reads reads;
    ScriptedMessageDispatcher dialogs;
    CXR_OLBaseViewHelper helper{&dialogs};
    OL_LeaderboardRankingView page{nullptr, ZUN::TString("OnlineStatsLeaderboardsPlayersRanking"), nullptr};
};

TEST_F(RankingPage, TheFirstReadIsTheTopForEveryoneAndNoRowsShowTheNoEntryState)
{
    page.Update(0.016f);
    ASSERT_EQ(reads.asked.size(), 1u);
    EXPECT_EQ(reads.asked[0].m_iKind, StatsReadQuery::kPage);
    EXPECT_EQ(reads.asked[0].m_iFirstRow, 0);
    ASSERT_NE(page.GetModel(), nullptr);
    EXPECT_FALSE(page.GetModel()->GetReader()->GetQuery().m_iKind != StatsReadQuery::kPage);
    reads.Answer(*page.GetRows(), {}, 0);
    EXPECT_FALSE(page.HasRows());
    page.Update(0.016f);
    EXPECT_EQ(reads.asked.size(), 1u) << "an empty answer is not asked again";
}

TEST_F(RankingPage, YourAmongEveryoneReadsAroundThePlayerAndLandsOnHisPageAndRow)
{
    Open(Ranks(1, 30), 300);
    page.HandleAction("YOUR");
    ASSERT_EQ(reads.asked.size(), 2u);
    EXPECT_EQ(reads.asked.back().m_iKind, StatsReadQuery::kAroundLocalPlayer);
    std::vector<Listed> around = Ranks(121, 40);
    // Entry 15 of ranks 121 to 160 is rank 136, so row 135 counted from 0. With ten rows to a page
    // that is page 13, row 5. The query kind then returns to kPage, so later paging reads ordinary
    // windows.
    around[15].player = kSelf; // rank 136
    reads.Answer(*page.GetRows(), around, 300);
    EXPECT_EQ(page.GetCurrentPage(), 13);
    EXPECT_EQ(page.GetHighlightedRow(), 5);
    EXPECT_EQ(page.GetModel()->GetQueryKind(), StatsReadQuery::kPage);

    // Among friends the loaded rows are searched, with no read.
    page.HandleAction("FILTER_CHANGE");
    EXPECT_EQ(page.GetFilterButtonText(), 2);
    std::vector<Listed> friends = Ranks(1, 4);
    friends[3].player = kSelf;
    // The answer is given with no update in between: a filter change asks its read at once, unlike
    // class and mode changes, which wait.
    reads.Answer(*page.GetRows(), friends, 4);
    const size_t asked = reads.asked.size();
    page.HandleAction("YOUR");
    EXPECT_EQ(reads.asked.size(), asked);
    EXPECT_EQ(page.GetCurrentPage(), 0);
    EXPECT_EQ(page.GetHighlightedRow(), 3);
    page.HandleAction("FILTER_CHANGE");
    EXPECT_EQ(page.GetFilterButtonText(), 1);
    EXPECT_EQ(reads.asked.back().m_iKind, StatsReadQuery::kPage);
}

TEST_F(RankingPage, ClassAndModeChangesWithinTheDelayGiveOneReloadWithTheLastChoice)
{
    Open(Ranks(1, 3), 3);
    const size_t asked = reads.asked.size();
    page.SelectCategory("QEL");
    page.Update(0.5f);
    page.SelectMode(1);
    page.Update(0.5f);
    EXPECT_EQ(reads.asked.size(), asked) << "the second change restarted the wait";
    // This makes 0.86 seconds since the mode change, enough for the reload. The check before it
    // stood at 0.5 seconds since that change but 1.0 since the category change, so a wait counted
    // from the first change would have ended already.
    page.Update(0.36f);
    ASSERT_EQ(reads.asked.size(), asked + 1);
    page.Update(2.0f);
    EXPECT_EQ(reads.asked.size(), asked + 1) << "one reload";
    EXPECT_EQ(page.GetMode(), 1);
    EXPECT_EQ(page.GetModel()->GetMode(), 1);
    EXPECT_EQ(page.GetModel()->GetCategoryKey(), "QEL");
    // The next page shown keeps the choices in its new model.
    page.OnDetach();
    page.OnShow();
    ASSERT_NE(page.GetModel(), nullptr);
    EXPECT_EQ(page.GetModel()->GetMode(), 1);
    EXPECT_TRUE(page.GetModel()->HasCategory());
}

TEST_F(RankingPage, TheSuperSpecialStagePageReadsItsOwnLeaderboard)
{
    OL_LeaderboardSSSView sss{nullptr, ZUN::TString("OnlineStatsLeaderboardsSSSRanking"), nullptr};
    Reads own;
    sss.SetStatsQueue(own.Queue());
    sss.OnShow();
    sss.Update(0.016f);
    ASSERT_EQ(own.asked.size(), 1u);
    ASSERT_NE(sss.GetModel(), nullptr);
    // The type of the reader is what decides which leaderboard is read, so the test looks at the
    // type and not at the query.
    EXPECT_NE(dynamic_cast<ONLINE::SSSReadStatsHelper*>(own.readers[0].Get()), nullptr);
    own.Answer(*sss.GetRows(), Ranks(1, 12), 12);
    EXPECT_EQ(sss.GetPageCount(), 2);
    sss.SelectCategory("SQEL");
    sss.Update(0.9f);
    EXPECT_EQ(own.asked.size(), 2u);
}

TEST_F(RankingPage, ARowPressedOpensItsPlayersMenuWhosePlayerStatsOpenThePlayerInformationOnce)
{
    // Long enough that the dispatcher gives no answer of its own during the test; the test sets
    // each answer by hand.
    dialogs.SetAnswerDelay(1000);
    EXPECT_FALSE(page.OpenRowMenu()) << "no row loaded";
    Open({{1, 0x4242, u"Ace", 260, 0, 0}, {2, 0x4343, u"Second", 90, 0, 0}}, 2);
    CXR_ZTransitionSlot pressed;
    pressed.Set("BTN_row00", 0, nullptr);
    EXPECT_EQ(page.OnTransition(pressed), 0);
    const ScriptedMessageDispatcher::Request* menu = Find(dialogs, CXR_OLBaseViewHelper::kDropDownDialog);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(HasParam(*menu, "PLAYER_STATS"));
    EXPECT_FALSE(HasParam(*menu, "GHOST_DOWNLOAD")) << "a ranking has no ghosts";
    EXPECT_FALSE(HasParam(*menu, "CAR_INFO"));
    EXPECT_EQ(page.GetMenuPlayer(), 0x4242u);

    page.Update(0.016f);
    EXPECT_EQ(Find(dialogs, PlayerInfoDialogHelper::kDialog), nullptr) << "not before the answer";
    // The answer is only stored here. The page looks for it in Update, so the information dialog
    // is posted in the next frame.
    helper.GetDropDownResponse().SetResponse(ZUN::CObjectId("PLAYER_STATS"), ZUN::GVariant());
    page.Update(0.016f);
    const ScriptedMessageDispatcher::Request* info = Find(dialogs, PlayerInfoDialogHelper::kDialog);
    ASSERT_NE(info, nullptr);
    bool nick = false;
    for (const auto& p : info->params) {
        // The id travels as decimal text: 0x4242 is sent as "16962".
        if (p.first == "PLAYER_GUID") EXPECT_EQ(p.second.GetStringRef(), std::to_string(0x4242));
        if (p.first == "PLAYER_NICK") nick = true;
    }
    EXPECT_TRUE(nick) << "the row's name goes with the player";
    // Taking the answer clears it. If it stayed, the following updates would find it again and act
    // on it a second time.
    EXPECT_FALSE(helper.GetDropDownResponse().GetResponseId().EqualsName("PLAYER_STATS")) << "the answer is taken";
    const size_t posted = dialogs.GetRequests().size();
    helper.GetDropDownResponse().SetResponse(ZUN::CObjectId("PLAYER_STATS"), ZUN::GVariant());
    page.Update(0.016f);
    EXPECT_EQ(dialogs.GetRequests().size(), posted) << "one information dialog while it is open";
}

TEST_F(RankingPage, ARowPressedWhileTheMenuOrThePlayerInformationIsUpOpensNothingMore)
{
    dialogs.SetAnswerDelay(1000);
    Open({{1, 0x4242, u"Ace", 260, 0, 0}, {2, 0x4343, u"Second", 90, 0, 0}}, 2);
    // Counts the menu requests ever posted, not those still open, so the number does not fall when
    // a menu is answered.
    const auto menus = [this] {
        size_t count = 0;
        for (const auto& request : dialogs.GetRequests())
            if (request.dialog.EqualsName(CXR_OLBaseViewHelper::kDropDownDialog)) ++count;
        return count;
    };
    // The count is static and shared by all pages, so it may hold menus from earlier tests; the
    // test compares the difference.
    const int32_t opened = OL_LeaderboardBaseView::GetRowMenuCount();
    ASSERT_TRUE(page.OpenRowMenu());
    EXPECT_EQ(OL_LeaderboardBaseView::GetLastMenuName(), "Ace");
    EXPECT_FALSE(OL_LeaderboardBaseView::GetLastMenuGhost()) << "a ranking has no ghosts";
    EXPECT_FALSE(page.OpenRowMenu()) << "the menu still waits for its answer";
    EXPECT_EQ(menus(), 1u);

    helper.GetDropDownResponse().SetResponse(ZUN::CObjectId("PLAYER_STATS"), ZUN::GVariant());
    page.Update(0.016f);
    const ScriptedMessageDispatcher::Request* info = Find(dialogs, PlayerInfoDialogHelper::kDialog);
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(page.GetPlayerInfo().IsOpen());
    EXPECT_FALSE(page.OpenRowMenu()) << "the player information is up";
    EXPECT_EQ(menus(), 1u);

    // Once the information is put away the rows open their menu again.
    info->response->SetResponse(ZUN::CObjectId("Ok"), ZUN::GVariant());
    ASSERT_FALSE(page.GetPlayerInfo().IsOpen());
    EXPECT_TRUE(page.OpenRowMenu());
    EXPECT_EQ(menus(), 2u);
    EXPECT_EQ(OL_LeaderboardBaseView::GetRowMenuCount(), opened + 2);
}

TEST_F(RankingPage, TheClassAndModeSwitchesChooseWhatThePageReadsOnceTheyRest)
{
    auto* classes = MemNew<Widgets::LabelSwitch>(OL_LeaderboardBaseView::kClassSwitch, &page);
    auto* modes = MemNew<Widgets::LabelSwitch>(OL_LeaderboardRankingView::kModeSwitch, &page);
    page.AddPlugin(classes);
    page.AddPlugin(modes);
    // The fixture has already shown the page without switches. It is detached and shown again so
    // that it finds the two just added.
    page.OnDetach();
    page.OnShow();
    ASSERT_EQ(page.GetClassSwitch(), classes);
    // The first read is answered before the count is taken, so the reads counted later come from
    // the switches alone.
    Open({}, 0);
    const size_t asked = reads.asked.size();
    // The mode switch's rows are the two modes, from the rally levels.
    ASSERT_NE(modes->GetModel(), nullptr);
    EXPECT_EQ(modes->GetValue(), 0);
    EXPECT_EQ(modes->GetModel()->GetLast(), 1);

    const struct {
        const char* chosen; // the category's database key; null: the all-categories row
        const char* read;   // the category the page reads; null: all
    } cases[] = {{"SQEL", "SQEL"}, {"QEL", "QEL"}, {nullptr, nullptr}, {"NOT_A_CATEGORY", nullptr}};
    for (const auto& each : cases) {
        // The switch's value is the 32-bit hash of the category's key, and 0 is the row for all
        // categories. A hash that matches no category leaves the page with all of them.
        classes->SetValue(each.chosen ? int32_t(ZUN::CObjectId(each.chosen).Hash32()) : 0);
        ASSERT_NE(page.GetModel(), nullptr);
        EXPECT_EQ(page.GetModel()->HasCategory(), each.read != nullptr) << (each.chosen ? each.chosen : "all");
        if (each.read) EXPECT_EQ(page.GetModel()->GetCategoryKey(), each.read);
        EXPECT_TRUE(page.IsReloadPending());
    }
    modes->Next();
    EXPECT_EQ(page.GetMode(), 1);
    EXPECT_EQ(page.GetModel()->GetMode(), 1);
    EXPECT_EQ(reads.asked.size(), asked) << "nothing read while the choices change";
    // Five choices were made with no update between them. They share one wait, which this single
    // step of 0.9 seconds outlasts.
    page.Update(0.9f);
    EXPECT_EQ(reads.asked.size(), asked + 1) << "the changes make one read";
}

} // namespace leaderboard_ranking_test
