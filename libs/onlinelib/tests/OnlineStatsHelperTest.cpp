// Statistics reads queued by the pages: one at a time, their request ids, the events the
// pages hear, and what the leaderboard and name readers ask of the record storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/onlinelib/GamertagStatsHelper.h"
#include "libs/onlinelib/OnlineStatsHelper.h"
#include "libs/onlinelib/OnlineManagerBase.h"
#include "libs/onlinelib/RankReadStatsHelper.h"
#include "libs/onlinelib/RankWriteStatsHelper.h"
#include "libs/onlinelib/SSSReadStatsHelper.h"
#include "libs/onlinelib/TimeAttackReadStatsHelper.h"
#include "libs/onlinelib/TimeStatValue.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

namespace online_stats_helper_test {

using ONLINE::OnlineStatsHelper;
using ONLINE::RankReadStatsHelper;
using ONLINE::StatsReadingHelper;

// Answers nothing by itself: it keeps what was asked and the handler to call, so a test decides
// when a read completes and with what. One handler of each kind is held, so a second search
// replaces the first one's handler.
class ScriptedStorage : public OnlineKit::RecordStorage {
public:
    // The id returned is the length of the list after the push, so the first search gets 1 and no
    // search gets 0.
    uint32_t SearchForRecords(const OnlineKit::RecordSearchInput& input, SearchHandler handler) override
    {
        m_aSearches.push_back(input);
        m_search = std::move(handler);
        return uint32_t(m_aSearches.size());
    }
    // The count's input is dropped, since no test looks at it. The 99 is a fixed id that the tests
    // never compare.
    uint32_t GetRecordCount(const OnlineKit::RecordCountInput&, CountHandler handler) override
    {
        m_count = std::move(handler);
        return 99;
    }
    std::vector<OnlineKit::RecordSearchInput> m_aSearches;
    SearchHandler m_search;
    CountHandler m_count;
};

// A service that is logged in from the start. The storage it hands out is its own member, so the
// service must outlive every helper that was given it.
class ScriptedService : public NET::IStatsService {
public:
    bool IsLoggedIn() const override { return true; }
    OnlineKit::RecordStorage* GetRecordStorage() override { return &m_storage; }
    ScriptedStorage m_storage;
};

// Observer that keeps events in the order heard, so a test can check both their order and that no
// extra one came.
struct EventLog : IObject {
    void OnNotify(IObject*, int32_t event, uintptr_t argument) override
    {
        // The argument goes through intptr_t before it is narrowed, so a negative request id such
        // as -1 reads back as -1.
        m_aEvents.push_back({event, int32_t(intptr_t(argument))});
    }
    std::vector<std::pair<int32_t, int32_t>> m_aEvents;
};

// Builds n records in the field order a points read asks for: points, row, owner id, name. Row 0
// holds 900, 1 and 40, row 1 holds 899, 2 and 41, so each value tells which record it came from.
// Other tests rename, insert or erase fields to fit their own query.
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

// Puts the sample installation and its ruleset in place and wires one helper to the scripted
// service. Root, XML options and ruleset are set through process-wide calls, so whatever SetUp
// changes there, TearDown has to put back.
class StatsHelperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateLockedHeap());
        // Root and options are read before either is changed; saved any later, TearDown would
        // restore the test's own values.
        m_savedRoot = ZUN::GetInstallRoot();
        m_savedOptions = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
        ASSERT_TRUE(ZUN::SetInstallRoot(QEL_SAMPLE_FILES));
        ASSERT_TRUE(m_ruleset.Load("Data/AtlasRuleset.xml")) << m_ruleset.GetLastError();
        // The manager is given a pointer to this fixture's member. TearDown clears it again, as it
        // would otherwise dangle once the fixture is destroyed.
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
    // One frame: the reader's task runs first, then the helper looks at the outcome. A test
    // enqueues, steps to get the search sent, calls the stored handlers, and steps again to have
    // the result taken over and the events sent.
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
    // Declared after the service and the log so that it is destroyed before them, as members go in
    // reverse order.
    OnlineStatsHelper m_helper{nullptr, &m_service};
};

TEST_F(StatsHelperTest, ReadsRunOneAtATimeAndAWaitingHelperKeepsItsId)
{
    auto first = SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>();
    auto second = SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>();
    ASSERT_TRUE(first.Get() && second.Get());
    // Ids are checked relative to the counter's present value, so the test does not depend on
    // where counting starts.
    const int32_t n = m_helper.GetRequestCounter();
    m_helper.Enqueue(first);
    m_helper.Enqueue(second);
    EXPECT_EQ(first.Get()->GetRequestId(), n + 1);
    // A helper that has to wait is given no id when it is queued; -1 is the value it had before.
    EXPECT_EQ(second.Get()->GetRequestId(), -1);
    EXPECT_EQ(m_helper.GetQueueLength(), 2u);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 1u);
    // A leaderboard read needs two answers, the rows from the search and the total from the count.
    // A first argument of 0 means success; the tests of failure pass other numbers.
    m_service.m_storage.m_search(0, PointsRows(3));
    m_service.m_storage.m_count(0, 3);
    Step();
    ASSERT_EQ(m_log.m_aEvents.size(), 1u);
    // Event 1 reports a finished read and carries that read's request id.
    EXPECT_EQ(m_log.m_aEvents[0], std::make_pair(1, n + 1));
    EXPECT_EQ(first.Get()->GetContainer().GetRowsHeld(), 3);
    // The second read started as the first ended, with the id it had.
    EXPECT_EQ(m_helper.GetQueueLength(), 1u);
    // The second search goes out only in this further step, though the queue already moved on in
    // the one before.
    Step();
    EXPECT_EQ(m_service.m_storage.m_aSearches.size(), 2u);
    // Starting from the queue hands out no id either: the helper still has -1 and the counter has
    // moved by one for two reads.
    EXPECT_EQ(second.Get()->GetRequestId(), -1);
    EXPECT_EQ(m_helper.GetRequestCounter(), n + 1);
}

TEST_F(StatsHelperTest, AFailedReadEmptiesTheContainerAndTellsTwoThenThree)
{
    auto page = SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>();
    // This first read succeeds and leaves two rows, so the empty container after the second shows
    // that the failure cleared it.
    m_helper.Enqueue(page);
    Step();
    m_service.m_storage.m_search(0, PointsRows(2));
    m_service.m_storage.m_count(0, 2);
    Step();
    ASSERT_EQ(page.Get()->GetContainer().GetRowsHeld(), 2);
    m_helper.Enqueue(page);
    // Queued with nothing ahead of it, the helper gets its new id at once, so it can be read here
    // before the step.
    const int32_t id = page.Get()->GetRequestId();
    Step();
    // An error from the search ends the read by itself; the count is never answered here.
    m_service.m_storage.m_search(7, {});
    Step();
    EXPECT_EQ(page.Get()->GetContainer().GetRowsHeld(), 0);
    ASSERT_EQ(m_log.m_aEvents.size(), 3u);
    // Entry 0 is the first read's success. The failure adds event 2 and then event 3, both with
    // the id of the failed read.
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
    // The local profile id is set before the read is queued; it is what the target filter below
    // names as 4242.
    m_helper.SetLocalProfileId(4242);
    m_helper.Enqueue(handle);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 1u);
    // A reference into the vector of searches. The next search may reallocate that vector, so this
    // must not be used after the second read starts; the later checks index the vector again.
    const OnlineKit::RecordSearchInput& sent = m_service.m_storage.m_aSearches[0];
    EXPECT_EQ(sent.m_sTableName, m_ruleset.FindPresetPlayerTable()->GetName());
    EXPECT_EQ(sent.m_aFieldNames, (std::vector<std::string>{"STAT_POINTS_SAFARI", "row", "ownerid", "STAT_NICK"}));
    EXPECT_EQ(sent.m_sSort, "STAT_POINTS_SAFARI desc");
    EXPECT_EQ(sent.m_sFilter, "NOT STAT_POINTS_SAFARI = 0");
    EXPECT_EQ(sent.m_sTargetFilter, "ownerid = 4242");
    // Eleven rows around the player are the player's own and five on either side, so 11 becomes 5.
    EXPECT_EQ(sent.m_uiSurroundingCount, 5u);
    // The page is changed while its first read is still open. The new settings show in the search
    // built after the next enqueue.
    page->SetSuperSpecialStage(true);
    page->SetCategory(nullptr);
    // The failure is only there to end the first read; while it is open, the next one would wait
    // behind it.
    m_service.m_storage.m_search(3, {});
    Step();
    m_helper.Enqueue(handle);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 2u);
    // A null category gives the ALL fields, and the super special stage setting asks for points,
    // stages raced and stages won instead of points alone.
    EXPECT_EQ(m_service.m_storage.m_aSearches[1].m_aFieldNames,
              (std::vector<std::string>{"STAT_SSS_POINTS_ALL", "STAT_SSS_RACED_ALL", "STAT_SSS_WON_ALL", "row", "ownerid",
                                        "STAT_NICK"}));
}

TEST_F(StatsHelperTest, NamesOfListedPlayersComeFromThePresetPlayerTable)
{
    auto handle = SharedHandle<StatsReadingHelper>::MakeAs<ONLINE::GamertagStatsHelper>();
    // A read of listed players sends their ids as owner ids, in the order added, and asks for no
    // statistic field.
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
    // Drops the leading points field so that the records have just the three fields this query
    // asked for.
    for (OnlineKit::Record& r : out.m_aRecords) r.erase(r.begin());
    // Unlike the leaderboards, this read is complete with the search's answer; no count is given.
    m_service.m_storage.m_search(0, out);
    Step();
    const auto& rows = static_cast<ONLINE::GamertagStatsHelper*>(handle.Get())->GetRows();
    ASSERT_EQ(rows.GetRowsHeld(), 2);
    EXPECT_EQ(rows.GetRows()[1].m_uiProfileId, 41u);
    // The service's text is narrow, while the row hands the name out as UTF-16.
    EXPECT_EQ(rows.GetRows()[1].GetName(), u"Driver");
}

TEST_F(StatsHelperTest, TheSuperSpecialStageLeaderboardListsPlayersAtZeroToo)
{
    auto handle = SharedHandle<StatsReadingHelper>::MakeAs<ONLINE::SSSReadStatsHelper>();
    auto* page = static_cast<ONLINE::SSSReadStatsHelper*>(handle.Get());
    // The category's name is not used as it stands in the field names: QEL_Academy appears there
    // as ACADEMY.
    page->SetCategory("QEL_Academy");
    page->GetQuery().SetFirstRow(20);
    page->GetQuery().SetRowCount(10);
    m_helper.Enqueue(handle);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 1u);
    const OnlineKit::RecordSearchInput& sent = m_service.m_storage.m_aSearches[0];
    EXPECT_EQ(sent.m_sTableName, m_ruleset.FindPresetPlayerTable()->GetName());
    EXPECT_EQ(sent.m_aFieldNames, (std::vector<std::string>{"STAT_SSS_POINTS_ACADEMY", "STAT_SSS_RACED_ACADEMY",
                                                            "STAT_SSS_WON_ACADEMY", "row", "ownerid", "STAT_NICK"}));
    EXPECT_EQ(sent.m_sSort, "STAT_SSS_POINTS_ACADEMY desc");
    EXPECT_EQ(sent.m_sFilter, "") << "no exclusion of players without points";
    OnlineKit::RecordSearchOutput out = PointsRows(2);
    // Turns each points record into the six fields asked for. The points field is renamed, copied
    // to index 1 as the stages raced (6), and that one copied to index 2 as the stages won (2).
    // Row, owner id and name move back by two places.
    for (OnlineKit::Record& r : out.m_aRecords) {
        r[0].m_sName = "STAT_SSS_POINTS_ACADEMY";
        r.insert(r.begin() + 1, r[0]);
        r[1].m_sName = "STAT_SSS_RACED_ACADEMY";
        r[1].m_iInt = 6;
        r.insert(r.begin() + 2, r[1]);
        r[2].m_sName = "STAT_SSS_WON_ACADEMY";
        r[2].m_iInt = 2;
    }
    m_service.m_storage.m_search(0, out);
    m_service.m_storage.m_count(0, 2);
    Step();
    const auto& rows = page->GetRows();
    ASSERT_EQ(rows.GetRowsHeld(), 2);
    // The second record has 900 - 1 = 899 points; raced and won follow in the order the fields
    // were asked for.
    EXPECT_EQ(rows.GetRows()[1].m_iA, 899);
    EXPECT_EQ(rows.GetRows()[1].m_iB, 6);
    EXPECT_EQ(rows.GetRows()[1].m_iC, 2);
}

TEST_F(StatsHelperTest, AStagesTimesComeFromItsRallysGhostTableFastestFirstWithTheirClips)
{
    auto handle = SharedHandle<StatsReadingHelper>::MakeAs<ONLINE::TimeAttackReadStatsHelper>();
    auto* page = static_cast<ONLINE::TimeAttackReadStatsHelper*>(handle.Get());
    page->SetStage("RALLY_SAMPLE", "SS_SAMPLE");
    // With clips switched on, the search asks for a second field per stage, the time's field name
    // with _CLIP added.
    page->SetClip(true);
    m_helper.Enqueue(handle);
    Step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 1u);
    const OnlineKit::RecordSearchInput& sent = m_service.m_storage.m_aSearches[0];
    EXPECT_EQ(sent.m_sTableName, "GhostRallySample");
    EXPECT_EQ(sent.m_aFieldNames,
              (std::vector<std::string>{"TIME_SS_SAMPLE", "TIME_SS_SAMPLE_CLIP", "row", "ownerid", "STAT_NICK"}));
    // The sort is descending on the packed value, so a list with the fastest first depends on Pack
    // giving a quicker time the larger number.
    EXPECT_EQ(sent.m_sSort, "TIME_SS_SAMPLE desc");
    EXPECT_EQ(sent.m_sFilter, "NOT TIME_SS_SAMPLE = 0");
    // Time and vehicle travel together in one packed 64-bit value, which is why the record's field
    // is switched to the 64-bit type below.
    ONLINE::TimeStatValue fast;
    fast.m_fTime = 61.25f;
    fast.m_uiVehicle = 3;
    OnlineKit::RecordSearchOutput out = PointsRows(1);
    out.m_aRecords[0][0].m_sName = "TIME_SS_SAMPLE";
    out.m_aRecords[0][0].m_iType = OnlineKit::kRecordInt64;
    out.m_aRecords[0][0].m_iInt64 = int64_t(fast.Pack());
    // Copied from the row field to get a field with an integer's setup; only its name and value
    // are then replaced. It goes in at index 1, right behind the time, where the query asked for
    // it.
    OnlineKit::RecordField clip = out.m_aRecords[0][1];
    clip.m_sName = "TIME_SS_SAMPLE_CLIP";
    clip.m_iInt = 4711;
    out.m_aRecords[0].insert(out.m_aRecords[0].begin() + 1, clip);
    m_service.m_storage.m_search(0, out);
    m_service.m_storage.m_count(0, 1);
    Step();
    const auto& rows = page->GetRows();
    ASSERT_EQ(rows.GetRowsHeld(), 1);
    // Compared with a tolerance because the time has been through the packed form, which need not
    // keep every bit of the float.
    EXPECT_NEAR(rows.GetRows()[0].GetTime(), 61.25f, 1e-4f);
    EXPECT_EQ(rows.GetRows()[0].m_oTime.m_uiVehicle, 3u);
    EXPECT_EQ(rows.GetRows()[0].m_iClipFileId, 4711);

    // Without a stage, or of a rally the description has no ghost table for, no table is
    // named and the read fails before it reaches the service.
    for (const char* rally : {static_cast<const char*>(nullptr), "NO_SUCH_RALLY"}) {
        if (rally)
            page->SetStage(rally, "SS_SAMPLE");
        else
            page->SetTrack(nullptr);
        // Cleared in each round, so the two events counted below belong to this round's failure.
        m_log.m_aEvents.clear();
        m_helper.Enqueue(handle);
        Step();
        // A second step gives a late search or an extra event the chance to show before the counts
        // are checked.
        Step();
        // The one search is still the successful read's from above.
        EXPECT_EQ(m_service.m_storage.m_aSearches.size(), 1u) << (rally ? rally : "no stage");
        ASSERT_EQ(m_log.m_aEvents.size(), 2u);
        EXPECT_EQ(m_log.m_aEvents[0].first, 2);
        EXPECT_EQ(page->GetRows().GetRowsHeld(), 0);
    }
}

// The online manager's statistics: the pages queue through it, its helper's failures become
// its error (44, 9), and race-end writes go to the match maker's report.
TEST_F(StatsHelperTest, TheOnlineManagerQueuesThePagesReadsAndReportsAFailedReadAsItsError)
{
    ONLINE::OnlineManagerBase manager;
    ASSERT_TRUE(manager.SetStatsService(&m_service));
    manager.SetLocalProfile("me", 4242);
    // The manager has a stats helper of its own, so the fixture's Step would drive the wrong one.
    // The order is the same: reader first, then update.
    auto step = [&] {
        manager.GetStatsHelper().GetManager().GetReader().UpdateTask();
        manager.Update(0.016f);
    };
    auto handle = SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>();
    StatsReadingHelper* page = handle.Get();
    // Queuing releases the handle it is given. This second one keeps the helper alive, so the raw
    // page pointer can still be read after the queue has let go.
    auto kept = handle; // the page's own handle
    page->GetQuery().SetKind(ONLINE::StatsReadQuery::kAroundLocalPlayer);
    manager.QueueStatsRequest(handle, true);
    EXPECT_EQ(handle.Get(), nullptr) << "the handle given is released";
    EXPECT_EQ(manager.GetStatsHelper().GetQueueLength(), 1u);
    // Changing the service is refused while the queue is not empty, as the waiting read is still
    // going to use it.
    EXPECT_FALSE(manager.SetStatsService(nullptr)) << "not while a read is queued";
    step();
    ASSERT_EQ(m_service.m_storage.m_aSearches.size(), 1u);
    EXPECT_EQ(m_service.m_storage.m_aSearches[0].m_sTargetFilter, "ownerid = 4242");
    m_service.m_storage.m_search(0, PointsRows(2));
    m_service.m_storage.m_count(0, 2);
    step();
    EXPECT_EQ(page->GetContainer().GetRowsHeld(), 2);
    EXPECT_EQ(manager.GetErrorCount(), 0u);

    // The last handle goes to the queue here, so the page pointer must not be used from this point
    // on.
    manager.QueueStatsRequest(kept);
    step();
    m_service.m_storage.m_search(5, {});
    step();
    EXPECT_EQ(manager.GetStatsHelper().GetQueueLength(), 0u);
    ASSERT_EQ(manager.GetErrorCount(), 1u);
    // The error carries the manager's own fixed pair of codes, not the 5 the service answered
    // with.
    EXPECT_EQ(manager.GetError().m_iCode, ONLINE::OnlineManagerBase::kStatsErrorCode);
    EXPECT_EQ(manager.GetError().m_iSubcode, ONLINE::OnlineManagerBase::kStatsErrorSubcode);
}

TEST_F(StatsHelperTest, AWriteWithoutValuesCountsAsWrittenAndOneWithValuesNeedsAReportingMatchMaker)
{
    // Writer whose request is empty or holds one value, depending on the flag; whether there is a
    // value at all is what the manager's two outcomes turn on.
    struct Writer : ONLINE::StatsWritingHelper {
        bool withValue = false;
        void BuildWriteRequest(NET::StatsWriteRequest& out) const override
        {
            // The request is reset first, so values left in it by an earlier call do not make an
            // empty write look filled.
            out = NET::StatsWriteRequest();
            if (!withValue) return;
            NET::CStatField v;
            v.SetInt32(3);
            out.AddValue(NET::CWriteStatField(1, 77, 1, v));
        }
    } writer;
    struct Log : IObject {
        std::vector<std::pair<int32_t, uintptr_t>> events;
        void OnNotify(IObject*, int32_t event, uintptr_t argument) override { events.push_back({event, argument}); }
    } log;
    ONLINE::OnlineManagerBase manager;
    manager.AddObserver(&log);
    manager.SubmitStatsWrite(writer);
    // Result 1 stands for written, and the event carries 1 with it. An empty request gets there
    // without any match maker.
    EXPECT_EQ(manager.GetStatsWrittenResult(), 1);
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0], std::make_pair(int32_t(ONLINE::OnlineManagerBase::kEventStatsWritten), uintptr_t(1)));
    // No match maker reports this match's statistics: the write fails, never a silent success.
    writer.withValue = true;
    manager.SubmitStatsWrite(writer);
    // Result 2 stands for failed; the same event is sent, this time with argument 0, so observers
    // must look at the argument.
    EXPECT_EQ(manager.GetStatsWrittenResult(), 2);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1].second, 0u);
    manager.RemoveObserver(&log);
}

TEST_F(StatsHelperTest, WithoutTheDescriptionAReadFailsBeforeReachingTheService)
{
    NET::CGS_NetStatsManager::SetRuleset(nullptr);
    // No handle stays with the test, so the queue alone keeps this helper alive until its read has
    // ended.
    m_helper.Enqueue(SharedHandle<StatsReadingHelper>::MakeAs<RankReadStatsHelper>());
    Step();
    EXPECT_TRUE(m_service.m_storage.m_aSearches.empty());
    ASSERT_EQ(m_log.m_aEvents.size(), 2u);
    // Both failure events come in the same step in which the read would have been sent.
    EXPECT_EQ(m_log.m_aEvents[0].first, 2);
    EXPECT_EQ(m_log.m_aEvents[1].first, 3);
}

} // namespace online_stats_helper_test
