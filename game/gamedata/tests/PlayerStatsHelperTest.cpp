// The players' statistics read: the preset player table's columns of every category
// together, then each online category's points, into short statistics rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/gamedata/online/PlayerStatsHelper.h"
#include "libs/db/OnlineConfig.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/network/statistics/StatsRequests.h"
#include "libs/network/statistics/StatsResultSet.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace {

class PlayerStatsRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The install root and the XML options outlive a single test, so both are kept here and
        // put back in TearDown; otherwise tests run later in the process would look for their
        // files under the sample installation.
        m_savedRoot = ZUN::GetInstallRoot();
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        // The sample installation, found from the test data folder as the other online tests do.
        namespace fs = std::filesystem;
        const std::string files =
            fs::weakly_canonical(fs::path(QEL_TEST_DATA) / "../../../../sample/installation/files").string();
        // The root goes first because the ruleset's path is relative to it. A failed assert here
        // skips the test body, but gtest still calls TearDown, so the values it restores have to
        // be saved before this line.
        ASSERT_TRUE(ZUN::SetInstallRoot(files.c_str()));
        ASSERT_TRUE(m_ruleset.Load("Data/AtlasRuleset.xml")) << m_ruleset.GetLastError();
        NET::CGS_Stats::SetRuleset(&m_ruleset);
        DB::GetOnlineConfig().SetDefaultCategories();
    }
    void TearDown() override
    {
        // The static pointer is cleared while m_ruleset still exists. The member dies with the
        // fixture after TearDown, and the pointer would then dangle into the next test.
        NET::CGS_Stats::SetRuleset(nullptr);
        GetXmlManager()->SetOptions(m_savedOptions);
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }
    NET::AtlasRuleset m_ruleset;
    std::string m_savedRoot;
    uint32_t m_savedOptions = 0;
};

TEST_F(PlayerStatsRead, ItAsksEveryCategorysColumnsThenEachCategorysPointsSortedByAllPoints)
{
    ONLINE::PlayerStatsHelper page;
    NET::StatsReadRequest request;
    page.BuildRequest(request);
    ASSERT_EQ(request.GetTableCount(), 1);
    EXPECT_EQ(request.GetTableName(0), m_ruleset.GetPlayerTableId());
    const auto& categories = DB::GetOnlineConfig().m_aCategories;
    ASSERT_GT(categories.Count(), 0u);
    const int32_t columns = request.GetColumnCount(0);
    // The fixed columns fill indices 0 to 10 and the categories' points start at 11, so a column
    // added to kColumns moves the index checked below.
    ASSERT_EQ(columns, int32_t(std::size(ONLINE::PlayerStatsHelper::kColumns) + categories.Count()));
    const NET::StatsReadRequest::Column* c = request.GetColumns(0);
    // Every column names a field the description knows.
    for (int32_t i = 0; i < columns; ++i) EXPECT_GT(c[i].m_iColumnId, 0) << i << " " << c[i].m_sName;
    const int32_t players = m_ruleset.GetPlayerTableId();
    EXPECT_EQ(c[0].m_iColumnId, m_ruleset.GetStatId(players, "STAT_POINTS_ALL"));
    EXPECT_EQ(c[10].m_iColumnId, m_ruleset.GetStatId(players, "STAT_SSS_WON_ALL"));
    EXPECT_EQ(c[11].m_iColumnId, m_ruleset.GetStatId(players, "STAT_POINTS_QEL")) << "the first category's points";
    EXPECT_EQ(request.GetSortColumnId(), m_ruleset.GetStatId(players, "STAT_POINTS_ALL"));
    EXPECT_EQ(request.GetSortOrder(), 1);
    EXPECT_FALSE(request.IsRangeSet()) << "players without points are listed too";

    // Without a description no table is named.
    NET::CGS_Stats::SetRuleset(nullptr);
    // A fresh request, so that the table id left by the first build cannot be mistaken for the
    // result of this one.
    NET::StatsReadRequest none;
    page.BuildRequest(none);
    EXPECT_EQ(none.GetTableName(0), -1);
}

TEST_F(PlayerStatsRead, ReadRowsBecomeShortStatisticsOfTheListedPlayers)
{
    ONLINE::PlayerStatsHelper page;
    page.GetQuery().SetKind(ONLINE::StatsReadQuery::kListedPlayers);
    page.GetQuery().AddPlayerId(99);
    NET::StatsResultSet set;
    NET::StatsResultRow& row = set.AddRow();
    row.m_uiPlayerId = 99;
    row.m_iRank = 4;
    row.m_sName = u"Bo";
    // Column 0 gets 1234 and column c gets 10 + c, so no value occurs twice and a read from a
    // neighbouring column shows: STAGES_RACED expects 11, which only column 1 holds.
    for (int32_t c = 0; c < 17; ++c) {
        row.m_aValues.emplace_back();
        row.m_aValues.back().SetInt32(c == 0 ? 1234 : 10 + c);
    }
    set.AddRow(); // an empty row: no player's statistics
    page.ReadResult(set);
    const auto& rows = page.GetRows();
    ASSERT_EQ(rows.GetRowsHeld(), 1);
    const GameData::OLPlayerShortStats* bo = rows.FindByPlayerId(99);
    ASSERT_NE(bo, nullptr);
    EXPECT_EQ(bo->GetName(), u"Bo");
    EXPECT_EQ(bo->GetStatValue("OverallPoints"), 1234u);
    EXPECT_EQ(bo->GetStatValue("STAGES_RACED"), 11u);
    // 4 is the row's rank. None of the 17 values equals it, so the position cannot have come from
    // a column.
    EXPECT_EQ(bo->GetStatValue("OverallPosition"), 4u);
}

} // namespace
