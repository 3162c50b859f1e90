// The leaderboard tables' model: the window read around an asked row, the row count shown,
// the refresh only for the read asked for, the texts of rows read and not read, the local
// player's own row; and scrolling a thousand rows starting one read a window.
#include "game/online/models/OL_StatsBaseModel.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/onlinelib/OnlineManager.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "libs/onlinelib/tests/SessionTestSupport.h"
#include "libs/text/TextEntry.h"

namespace stats_model_test {

// Reads nothing itself: it counts the reads and gives each one the next request id.
class CountingModel : public OL_StatsBaseModel {
public:
    using OL_StatsBaseModel::OL_StatsBaseModel;
    // The base sets firstRow before it calls this, so each entry of starts is the first row of the
    // window asked for. Leaving the new id in pendingRequest is what lets the model tell a current
    // answer from an old one: the first read gets 1, the second 2.
    void StartQuery() override
    {
        starts.push_back(GetResultSet()->firstRow);
        GetResultSet()->pendingRequest = ++lastRequest;
    }
    bool IsTimeQuery() const override { return false; }
    // The service's answer: `count` rows from the first one asked, ranks from 1.
    void Arrive(int32_t count)
    {
        // Fills the result set directly and sends no notice, so observers hear nothing. The second
        // loop condition cuts a window at the end of the table: with 1000 rows and firstRow 968 at
        // most 32 rows arrive, whatever count says. Row r gets rank r + 1 and profile id 100 + r.
        OL_StatsBaseModel::ResultSet& set = *GetResultSet();
        set.rows.clear();
        for (int32_t i = 0; i < count && set.firstRow + i < set.rowCount; ++i)
            set.rows.push_back({set.firstRow + i + 1, u"Driver", uint64_t(100 + set.firstRow + i)});
    }
    std::vector<int32_t> starts;
    int32_t lastRequest = 0;
};

struct Refreshes : IObject {
    int changed = 0;
    // The comparison adds 1 for a list change and 0 for another event, so changed counts refreshes
    // alone.
    void OnNotify(IObject*, int32_t event, uintptr_t) override { changed += event == PTK_ListModel::kListChangedEvent; }
};

// Member order matters: the manager takes the address of mm and the model that of the manager, so
// each is built after what it points to and destroyed before it.
struct Rig {
    SessionTest::ScriptedMatchMaker mm;
    ONLINE::CXR_OnlineManager manager{&mm};
    CountingModel model{&manager};
};

} // namespace stats_model_test

TEST(OL_StatsBaseModel, TheWindowOfAnAskedRowStartsBeforeItsPageByTheOffset)
{
    // The expected starts fit pages of six rows: the asked row is rounded down to its page, then
    // the offset is taken off and the result held at 0. Row 100 is on the page starting at 96, so
    // index 0 (40 rows) gives 56, index 1 (60) gives 36, index 2 (20) gives 76 and index 3 (0)
    // gives 96. Row 7 gives 6 - 40, held at 0.
    const struct Case {
        int32_t offsetIndex, row, start;
    } cases[] = {{0, 7, 0}, {0, 100, 56}, {0, 45, 2}, {1, 100, 36}, {2, 100, 76}, {3, 100, 96}, {4, 101, 86}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A new rig for each case keeps starts at one entry and leaves no window from the case
        // before.
        stats_model_test::Rig rig;
        rig.model.GetResultSet()->rowCount = 1000;
        rig.model.SetWindowOffsetIndex(c.offsetIndex);
        rig.model.RequestRowsAround(c.row);
        ASSERT_EQ(rig.model.starts.size(), 1u);
        EXPECT_EQ(rig.model.starts[0], c.start);
    }
    stats_model_test::Rig rig;
    // Set to a value other than 0 first, so that the check below proves that the fetch from the
    // top puts the index back to 0.
    rig.model.SetWindowOffsetIndex(2);
    rig.model.FetchFrom(OL_StatsBaseModel::kFetchFromTop);
    EXPECT_EQ(rig.model.starts, (std::vector<int32_t>{0})) << "the first read from the top, with no rows known yet";
    EXPECT_EQ(rig.model.GetWindowOffsetIndex(), 0);
    rig.model.GetResultSet()->rowCount = 50;
    rig.model.FetchFrom(50);
    EXPECT_EQ(rig.model.starts.size(), 1u) << "past the rows: nothing read";
}

TEST(OL_StatsBaseModel, TheLastRowShownIsHeldBelowAMillion)
{
    // The last row is min(count, 999999) - 1, so an empty table gives -1 and both 1000000 and
    // 2000000 rows give 999998.
    const struct Case {
        int32_t count, last;
    } cases[] = {{0, -1}, {1, 0}, {10, 9}, {999999, 999998}, {1000000, 999998}, {2000000, 999998}};
    for (const Case& c : cases) {
        stats_model_test::Rig rig;
        rig.model.GetResultSet()->rowCount = c.count;
        EXPECT_EQ(rig.model.GetLast(), c.last) << c.count;
    }
}

TEST(OL_StatsBaseModel, OnlyTheReadAskedForRefreshesTheTables)
{
    stats_model_test::Rig rig;
    stats_model_test::Refreshes table;
    rig.model.AddObserver(&table);
    rig.model.GetResultSet()->rowCount = 500;
    // These two requests take ids 1 and 2, and the second replaces the first as the pending one.
    // The notices below carry those ids as their argument.
    rig.model.RequestRowsAround(100);
    rig.model.RequestRowsAround(300);
    ONLINE::OnlineStatsHelper& stats = rig.manager.GetStatsHelper();
    stats.Notify(ONLINE::OnlineStatsHelper::kEventRead, 1);
    EXPECT_EQ(table.changed, 0) << "the first window's read is an old one";
    // A failure is ignored even with the pending id, and it leaves that id in place: the read
    // notice for 2 that follows still refreshes.
    stats.Notify(ONLINE::OnlineStatsHelper::kEventFailed, 2);
    EXPECT_EQ(table.changed, 0);
    stats.Notify(ONLINE::OnlineStatsHelper::kEventRead, 2);
    EXPECT_EQ(table.changed, 1);
    rig.model.OnNotify(&table, ONLINE::OnlineStatsHelper::kEventRead, 2);
    EXPECT_EQ(table.changed, 1) << "another source is not the statistics";
    // The table is declared after the rig and so is destroyed first; it is taken off here so that
    // the model does not outlive an observer it still lists.
    rig.model.RemoveObserver(&table);
}

TEST(OL_StatsBaseModel, RowsReadGiveRankAndNameAndARowNotReadAsksForItsWindow)
{
    stats_model_test::Rig rig;
    rig.model.GetResultSet()->rowCount = 200;
    // Arrive gives row 61 the profile id 161, which makes it the local player's row.
    rig.model.SetLocalProfileId(100 + 61);
    rig.model.FetchFrom(56);
    rig.model.Arrive(48);
    // The window starts at row 56, so index 2 is row 58.
    rig.model.GetResultSet()->rows[2].name.clear();
    TextLib::TextEntry text;
    ASSERT_TRUE(rig.model.GetTextAt(60, 0, &text));
    EXPECT_EQ(text.GetLiteralText(), u"61");
    ASSERT_TRUE(rig.model.GetTextAt(60, 1, &text));
    EXPECT_EQ(text.GetLiteralText(), u"Driver");
    ASSERT_TRUE(rig.model.GetTextAt(58, 1, &text));
    EXPECT_TRUE(text.HasId(ZUN::CObjectId("OL_MATCH_LINES"))) << "a row without a name";
    EXPECT_FALSE(rig.model.GetTextAt(60, 2, &text));
    EXPECT_EQ(rig.model.GetRowState(61), OL_StatsBaseModel::kOwnRowLayout) << "the local player's own row";
    EXPECT_EQ(rig.model.GetRowState(60), PTK_ListModel::kRowNormal);
    EXPECT_FALSE(rig.model.GetTextAt(200, 0, &text)) << "past the rows";
    // Still one read: neither the unknown column 2 nor row 200, which equals the row count,
    // started another.
    ASSERT_EQ(rig.model.starts.size(), 1u);

    EXPECT_FALSE(rig.model.GetTextAt(150, 0, &text)) << "not read yet: empty";
    EXPECT_EQ(rig.model.starts, (std::vector<int32_t>{56, 110})) << "and its window is asked for: 150 - 40";
    rig.model.SetEnabled(false);
    EXPECT_FALSE(rig.model.GetTextAt(110, 0, &text));
}

TEST(OL_StatsBaseModel, ScrollingAThousandRowsReadsOneWindowAtATime)
{
    stats_model_test::Rig rig;
    rig.model.GetResultSet()->rowCount = 1000;
    rig.model.FetchFrom(OL_StatsBaseModel::kFetchFromTop);
    rig.model.Arrive(48);
    TextLib::TextEntry text;
    // A table of six rows paging down: each row not read asks once, and the answer comes
    // before the table asks again.
    for (int32_t top = 0; top + 6 <= 1000; top += 6) {
        for (int32_t row = top; row < top + 6; ++row) {
            // Asking for a row outside the window is itself what starts the read, so a false here
            // means that firstRow has already moved. The second call must then succeed, which
            // proves that the new window holds the asked row. Row 48 is the first one missed: its
            // window starts at 48 - 40 = 8 and ends at row 55, so row 56 is the next.
            if (rig.model.GetTextAt(row, 0, &text)) continue;
            rig.model.Arrive(48);
            ASSERT_TRUE(rig.model.GetTextAt(row, 0, &text)) << row;
        }
    }
    // A window of 48 rows placed 40 rows before the asked page moves 6 to 12 rows a read.
    EXPECT_GT(rig.model.starts.size(), 1000u / 48u);
    // The bounds come to more than 20 reads and fewer than 168. The upper one is about a read per
    // page, and a model that asked again for rows it already holds would break it.
    EXPECT_LT(rig.model.starts.size(), 1000u / 6u + 2u);
    // Starts that strictly rise show that paging down neither repeats a window nor goes back to an
    // earlier one.
    for (size_t i = 1; i < rig.model.starts.size(); ++i) EXPECT_GT(rig.model.starts[i], rig.model.starts[i - 1]);
}
