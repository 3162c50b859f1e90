// The progression page's controller: it asks for the player's own row when the page opens,
// only the answer to its own read fills the record (levels from the sample's online ranks),
// and a player the service has no row of, or a failed read, shows the empty record.
#include "game/online/controllers/OL_ProgressionTableController.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/db/OnlineRanks.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/network/statistics/StatsResultSet.h"
#include "libs/onlinelib/tests/ShippedMatchDataFixture.h"

namespace progression_controller_test {

class ProgressionPage : public ShippedMatchDataFixture {
protected:
    static void SetUpTestSuite() { NET::InitNetworkMemoryPool(0x200000); }
    void SetUp() override
    {
        ShippedMatchDataFixture::SetUp();
        ZUN::TString why;
        ASSERT_TRUE(ranks.Load("Data\\OnlineRanks.xml", &why)) << why.c_str();
        page.SetSource(nullptr, 5,
                       [this](SharedHandle<ONLINE::StatsReadingHelper>& reader) {
                           reader->SetRequestId(++requests);
                           readers.push_back(reader);
                       },
                       &ranks);
    }
    // The service's answer for `player`: overall points 175 (level 2, half-way with the
    // sample's 100 and 250), super special stage points 90 (level 2), position 3.
    void Answer(int32_t requestId, uint64_t player)
    {
        NET::StatsResultSet rows;
        NET::StatsResultRow& row = rows.AddRow();
        row.m_uiPlayerId = player;
        row.m_iRank = 3;
        row.m_sName = u"Recorded";
        row.m_aValues.resize(11);
        row.m_aValues[0].SetInt32(175);
        row.m_aValues[8].SetInt32(90);
        readers.back()->ReadResult(rows);
        page.OnReadEnded(requestId, false);
    }

    DB::OnlineRanks ranks;
    OL_ProgressionTableController page{nullptr, nullptr, nullptr, nullptr};
    int32_t requests = 0;
    std::vector<SharedHandle<ONLINE::StatsReadingHelper>> readers;
};

TEST_F(ProgressionPage, OpeningAsksForThePlayersRowAndOnlyItsOwnAnswerFillsTheRecord)
{
    page.OnActivate();
    ASSERT_EQ(readers.size(), 1u);
    EXPECT_EQ(readers[0]->GetQuery().m_iKind, ONLINE::StatsReadQuery::kListedPlayers);
    EXPECT_EQ(readers[0]->GetQuery().GetPlayerId(0), 5u);
    EXPECT_TRUE(page.IsLoading());
    EXPECT_EQ(page.GetRecord().Overall.LevelNum, 1) << "the empty record while the read waits";

    Answer(requests + 4, 5);
    EXPECT_TRUE(page.IsLoading()) << "another read's answer";
    EXPECT_FALSE(page.GetRecord().AreStatsReady);

    Answer(requests, 5);
    EXPECT_FALSE(page.IsLoading());
    const OL_ProgressionTableControllerHelper& record = page.GetRecord();
    EXPECT_TRUE(record.AreStatsReady);
    EXPECT_EQ(record.Overall.LevelNum, 2);
    EXPECT_FLOAT_EQ(record.Overall.Percentage, 0.5f);
    EXPECT_EQ(record.SSSOverall.LevelNum, 2);
    EXPECT_EQ(record.Misc.Rank, 3);
    EXPECT_EQ(std::u16string(record.Misc.Nick), u"Recorded");
}

TEST_F(ProgressionPage, NoRowOfThePlayerAndAFailedReadShowTheEmptyRecord)
{
    page.OnActivate();
    Answer(requests, 77);
    EXPECT_TRUE(page.IsAnswered());
    EXPECT_FALSE(page.GetRecord().AreStatsReady) << "the service answered another player only";
    EXPECT_EQ(page.GetRecord().Overall.LevelNum, 1);

    ASSERT_TRUE(page.RequestStats());
    EXPECT_TRUE(page.OnReadEnded(requests, true));
    EXPECT_FALSE(page.GetRecord().AreStatsReady);
    for (const auto& category : page.GetRecord().Categories) EXPECT_EQ(category.LevelNum, 1);
}

TEST_F(ProgressionPage, WithoutAPlayerNothingIsAsked)
{
    page.SetSource(nullptr, 0, [this](SharedHandle<ONLINE::StatsReadingHelper>&) { ++requests; }, &ranks);
    page.OnActivate();
    EXPECT_EQ(requests, 0);
    EXPECT_FALSE(page.IsLoading());
}

} // namespace progression_controller_test
