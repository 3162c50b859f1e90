// Statistics reads queued by the pages: one at a time, their request ids, the events the
// pages hear, and what the leaderboard and name readers ask of the record storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/AtlasRuleset.h"
#include "libs/onlinelib/GamertagStatsHelper.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "libs/onlinelib/RankReadStatsHelper.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace online_stats_helper_test {

using ONLINE::OnlineStatsHelper;
using ONLINE::RankReadStatsHelper;
using ONLINE::StatsReadingHelper;

class ScriptedStorage : public OnlineKit::RecordStorage {
public:
    uint32_t SearchForRecords(const OnlineKit::RecordSearchInput& input, SearchHandler handler) override
    {
        m_aSearches.push_back(input);
        m_search = std::move(handler);
        return uint32_t(m_aSearches.size());
    }
    uint32_t GetRecordCount(const OnlineKit::RecordCountInput&, CountHandler handler) override
    {
        m_count = std::move(handler);
        return 99;
    }
    std::vector<OnlineKit::RecordSearchInput> m_aSearches;
    SearchHandler m_search;
    CountHandler m_count;
};

class ScriptedService : public NET::IStatsService {
public:
    bool IsLoggedIn() const override { return true; }
    OnlineKit::RecordStorage* GetRecordStorage() override { return &m_storage; }
    ScriptedStorage m_storage;
};

struct EventLog : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override
    {
        m_aEvents.push_back({event, int32_t(intptr_t(argument))});
    }
    std::vector<std::pair<int32_t, int32_t>> m_aEvents;
};

OnlineKit::RecordSearchOutput PointsRows(int n)
{
    OnlineKit::RecordSearchOutput out;
    for (int i = 0; i < n; ++i) {
        OnlineKit::Record record(4);
        record[0].m_sName = "STAT_POINTS_ALL";
        record[0].m_iInt = 900 - i;
        record[1].m_sName = "row";
        record[1].m_iInt = 1 + i;
        record[2].m_sName = "ownerid";
        record[2].m_iInt = 40 + i;
        record[3].m_sName = "STAT_NICK";
        record[3].m_iType = OnlineKit::kRecordText;
        record[3].m_sText = "Driver";
        out.m_aRecords.push_back(record);
    }
    return out;
}

class StatsHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateLockedHeap());
        m_savedRoot = ZUN::GetInstallRoot();
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        ASSERT_TRUE(m_ruleset.Load("Data/AtlasRuleset.xml")) << m_ruleset.GetLastError();
        NET::CGS_NetStatsManager::SetRuleset(&m_ruleset);
        m_helper.AddObserver(&m_log);
    }
    void TearDown() override
    {
        m_helper.RemoveObserver(&m_log);
        NET::CGS_NetStatsManager::SetRuleset(nullptr);
        GetXmlManager()->SetOptions(m_savedOptions);
        ZUN::SetInstallRoot(m_savedRoot.c_str());
    }
    void Step()
    {
        m_helper.GetManager().GetReader().UpdateTask();
        m_helper.Update(0.016f);
    }

    std::string m_savedRoot;
    uint32_t m_savedOptions = 0;
    NET::AtlasRuleset m_ruleset;
    ScriptedService m_service;
    EventLog m_log;
    OnlineStatsHelper m_helper{nullptr, &m_service};
};

TEST_F(StatsHelperTest, ReadsRunOneAtATimeAndAWaitingHelperKeepsItsId)
{
    auto first = SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>();
    auto second = SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>();
    ASSERT_TRUE(first.Get() && second.Get());
    const int32_t n = m_helper.GetRequestCounter();
    m_helper.Enqueue(first);
    m_helper.Enqueue(second);
    EXPECT_EQ(first.Get()->GetRequestId(), n + 1);
    EXPECT_EQ(second.Get()->GetRequestId(), -1);
    EXPECT_EQ(m_helper.GetQueueLength(), 2u);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 1u);
    m_service.m_storage.m_search(0, PointsRows(3));
    m_service.m_storage.m_count(0, 3);
    Step();
    ASSERT_EQ(m_log.m_aEvents.size(), 1u);
    EXPECT_EQ(m_log.m_aEvents[0], std::make_pair(1, n + 1));
    EXPECT_EQ(first.Get()->GetContainer().GetRowsHeld(), 3);
    // The second read started as the first ended, with the id it had.
    EXPECT_EQ(m_helper.GetQueueLength(), 1u);
    Step();
    EXPECT_EQ(m_service.m_storage.m_aSearches.size(), 2u);
    EXPECT_EQ(second.Get()->GetRequestId(), -1);
    EXPECT_EQ(m_helper.GetRequestCounter(), n + 1);
}

TEST_F(StatsHelperTest, AFailedReadEmptiesTheContainerAndTellsTwoThenThree)
{
    auto page = SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>();
    m_helper.Enqueue(page);
    Step();
    m_service.m_storage.m_search(0, PointsRows(2));
    m_service.m_storage.m_count(0, 2);
    Step();
    ASSERT_EQ(page.Get()->GetContainer().GetRowsHeld(), 2);
    m_helper.Enqueue(page);
    const int32_t id = page.Get()->GetRequestId();
    Step();
    m_service.m_storage.m_search(7, {});
    Step();
    EXPECT_EQ(page.Get()->GetContainer().GetRowsHeld(), 0);
    ASSERT_EQ(m_log.m_aEvents.size(), 3u);
    EXPECT_EQ(m_log.m_aEvents[1], std::make_pair(2, id));
    EXPECT_EQ(m_log.m_aEvents[2], std::make_pair(3, id));
    EXPECT_EQ(m_helper.GetQueueLength(), 0u);
}

TEST_F(StatsHelperTest, ALeaderboardReadsThePointsOfItsCategoryWithoutPlayersAtZero)
{
    auto handle = SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>();
    auto* page = static_cast<RankReadStatsHelper*>(handle.Get());
    page->SetCategory("SAFARI");
    page->GetQuery().SetKind(ONLINE::StatsReadQuery::kAroundLocalPlayer);
    page->GetQuery().SetRowCount(11);
    m_helper.SetLocalProfileId(4242);
    m_helper.Enqueue(handle);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 1u);
    const OnlineKit::RecordSearchInput& sent = m_service.m_storage.m_aSearches[0];
    EXPECT_EQ(sent.m_sTableName, m_ruleset.FindPresetPlayerTable()->GetName());
    EXPECT_EQ(sent.m_aFieldNames, (std::vector<std::string>{"STAT_POINTS_SAFARI", "row", "ownerid", "STAT_NICK"}));
    EXPECT_EQ(sent.m_sSort, "STAT_POINTS_SAFARI desc");
    EXPECT_EQ(sent.m_sFilter, "NOT STAT_POINTS_SAFARI = 0");
    EXPECT_EQ(sent.m_sTargetFilter, "ownerid = 4242");
    EXPECT_EQ(sent.m_uiSurroundingCount, 5u);
    page->SetSuperSpecialStage(true);
    page->SetCategory(nullptr);
    m_service.m_storage.m_search(3, {});
    Step();
    m_helper.Enqueue(handle);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 2u);
    EXPECT_EQ(m_service.m_storage.m_aSearches[1].m_aFieldNames,
              (std::vector<std::string>{"STAT_SSS_POINTS_ALL", "STAT_SSS_RACED_ALL", "STAT_SSS_WON_ALL", "row", "ownerid",
                                        "STAT_NICK"}));
}

TEST_F(StatsHelperTest, NamesOfListedPlayersComeFromThePresetPlayerTable)
{
    auto handle = SharedHandle<StatsReadingHelper>::MakeAs<ONLINE::GamertagStatsHelper>();
    handle.Get()->GetQuery().SetKind(ONLINE::StatsReadQuery::kListedPlayers);
    handle.Get()->GetQuery().AddPlayerId(40);
    handle.Get()->GetQuery().AddPlayerId(41);
    m_helper.Enqueue(handle);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 1u);
    EXPECT_EQ(m_service.m_storage.m_aSearches[0].m_aOwnerIds, (std::vector<uint32_t>{40, 41}));
    EXPECT_EQ(m_service.m_storage.m_aSearches[0].m_aFieldNames,
              (std::vector<std::string>{"row", "ownerid", "STAT_NICK"}));
    OnlineKit::RecordSearchOutput out = PointsRows(2);
    for (OnlineKit::Record& r : out.m_aRecords) r.erase(r.begin());
    m_service.m_storage.m_search(0, out);
    Step();
    const auto& rows = static_cast<ONLINE::GamertagStatsHelper*>(handle.Get())->GetRows();
    ASSERT_EQ(rows.GetRowsHeld(), 2);
    EXPECT_EQ(rows.GetRows()[1].m_uiProfileId, 41u);
    EXPECT_EQ(rows.GetRows()[1].GetName(), u"Driver");
}

TEST_F(StatsHelperTest, WithoutTheDescriptionAReadFailsBeforeReachingTheService)
{
    NET::CGS_NetStatsManager::SetRuleset(nullptr);
    m_helper.Enqueue(SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>());
    Step();
    EXPECT_TRUE(m_service.m_storage.m_aSearches.empty());
    ASSERT_EQ(m_log.m_aEvents.size(), 2u);
    EXPECT_EQ(m_log.m_aEvents[0].first, 2);
    EXPECT_EQ(m_log.m_aEvents[1].first, 3);
}

} // namespace online_stats_helper_test
