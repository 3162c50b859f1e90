// The login check's content-table task over a real task list and fetcher whose requests the
// test answers in place of the service: what each end of the list tells the task's observers,
// and what a task given up half-way does to its list.
#include "libs/onlinelib/DLCContentTableTask.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/db/OnlineConfig.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/RawInflater.h"
#include "libs/network/service/GSSearchSake.h"
#include "libs/network/service/TaskListTask.h"
#include "libs/onlinelib/OL_DLCInfoFetcher.h"
#include "libs/onlinelib/tests/ContentTableTestSupport.h"

namespace content_table_task_test {

using namespace NET;

struct EventLog : IObject {
    void OnNotify(IObject* source, int32_t event, uintptr_t) override
    {
        // Notifications from any other source are ignored, so the log holds the watched task's
        // events alone.
        if (source == watched) events.push_back(event);
    }
    IObject* watched = nullptr;
    std::vector<int32_t> events;
};


class ContentTableTask : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The call reports through m_bHeapOpen, and TearDown destroys the heap just when that flag
        // is false.
        ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &m_bHeapOpen));
        // The content info is global and outlives a test, so it is cleared before and after each
        // one.
        DB::GetOnlineConfig().m_ContentInfo.Clear();
    }
    void TearDown() override
    {
        // A test may already have dropped its task, hence the check. The log is detached while the
        // task still exists.
        if (task) task->RemoveObserver(&log);
        task.reset();
        DB::GetOnlineConfig().m_ContentInfo.Clear();
        if (!m_bHeapOpen) DestroyLockedHeap();
    }
    void Make()
    {
        task = std::make_unique<DLCContentTableTask>(nullptr);
        log.watched = task.get();
        task->AddObserver(&log);
    }
    void Steps(int n)
    {
        for (int i = 0; i < n; ++i) task->Step();
    }
    // The list's current request, once its step has started it.
    SharedHandle<GSTask> Request() { return task->GetList()->GetStepTask(); }
    // The service's answer to the file-id search.
    void AnswerSearch(const std::vector<SakeRecordSet::Record>& records, int32_t code = GSTaskCode_Success)
    {
        // The current request has to be the search; with any other task the cast gives null and
        // the helper stops here.
        auto* search = dynamic_cast<GSSearchSake*>(Request().Get());
        ASSERT_NE(search, nullptr);
        // The columns fix the order of the values in a record: the file id first, then the file's
        // size.
        search->GetRecordSet().SetColumns({{"DLCINFO_ID", ZUN::GVariant()}, {"DLCINFO_ID.size", ZUN::GVariant()}});
        for (const auto& r : records) search->GetRecordSet().AppendRecord(r);
        search->SetResult(OnlineTaskResult(0, code));
    }

    bool m_bHeapOpen = false;
    EventLog log;
    std::unique_ptr<DLCContentTableTask> task;
};


TEST_F(ContentTableTask, ATableFetchedToTheEndIsStoredAndReportedFinishedOnce)
{
    Make();
    ASSERT_NE(task->GetFetcher(), nullptr);
    Steps(1);
    ASSERT_TRUE(Request()) << "the first step starts the file-id search";
    // A packed table with one rally; its real size goes into the search answer below.
    const std::vector<uint8_t> file =
        ContentTableTest::TableFile("<OnlineDlc><RallyList dlc=\"DLC_ONE\"><Rally Key=\"RALLY_NORTH\"/></RallyList></OnlineDlc>");
    AnswerSearch({{ZUN::GVariant::FromInt(41), ZUN::GVariant::FromInt(int32_t(file.size()))}});
    Steps(2);
    ASSERT_TRUE(Request()) << "the download runs";
    const SharedHandle<OnlineBuffer>& buffer = task->GetFetcher()->GetFileBuffer();
    ASSERT_TRUE(buffer);
    // The buffer is larger than the file, so the copy below fits.
    ASSERT_GT(buffer->GetSize(), int32_t(file.size()));
    std::memcpy(buffer->GetData(), file.data(), file.size());
    // The bytes must be in the buffer before the result is set, as success tells the list that the
    // download is complete.
    Request()->SetResult(OnlineTaskResult(0, GSTaskCode_Success));
    EXPECT_TRUE(log.events.empty()) << "nothing is told before the list ends";
    Steps(3);
    EXPECT_EQ(log.events, (std::vector<int32_t>{IContentTableTask::kEventFinished}));
    EXPECT_TRUE(task->HasEnded());
    EXPECT_TRUE(DB::GetOnlineConfig().m_ContentInfo.IsAvailable());
    // Further steps tell nothing again.
    Steps(3);
    // Still one event after three more steps: the end is reported once, however long the task is
    // stepped.
    EXPECT_EQ(log.events.size(), 1u);
}

TEST_F(ContentTableTask, EachEndOfTheListIsOneEventFinishedOrFailed)
{
    struct Case {
        const char* what;
        std::vector<SakeRecordSet::Record> records;
        int32_t code;
        int32_t expected;
    };
    // An empty but successful search means that there is no table, which counts as finished. A
    // failed search and a file one byte over the limit count as failed. None of the three makes
    // the content info available.
    const Case cases[] = {
        {"no table published", {}, GSTaskCode_Success, IContentTableTask::kEventFinished},
        {"storage unavailable", {}, GSTaskCode_DatabaseUnavailable, IContentTableTask::kEventFailed},
        {"file too big",
         {{ZUN::GVariant::FromInt(41), ZUN::GVariant::FromInt(OL_DLCInfoFetcher::kMaxFileSize + 1)}},
         GSTaskCode_Success,
         IContentTableTask::kEventFailed},
    };
    for (const Case& c : cases) {
        Make();
        Steps(1);
        AnswerSearch(c.records, c.code);
        // Six steps run past the end of the list in these cases, so a second event would show up
        // in the comparison.
        Steps(6);
        EXPECT_EQ(log.events, (std::vector<int32_t>{c.expected})) << c.what;
        EXPECT_FALSE(DB::GetOnlineConfig().m_ContentInfo.IsAvailable()) << c.what;
        // The log is shared by all cases, so it is detached and emptied before the next task is
        // made.
        task->RemoveObserver(&log);
        task.reset();
        log.events.clear();
    }
}

TEST_F(ContentTableTask, ATaskGivenUpHalfWayCallsItsListOffAndTellsNothing)
{
    Make();
    Steps(1);
    // This handle keeps the list alive after the task is gone, so its state can still be read.
    const SharedHandle<TaskListTask> list = task->GetList();
    ASSERT_EQ(list->GetListState(), TaskListState_StepRunning);
    // Dropping the task in mid-search must cancel the list and take the task off the list's
    // observers; otherwise the list could notify a destroyed object.
    task.reset();
    EXPECT_EQ(list->GetListState(), TaskListState_Cancelled);
    EXPECT_EQ(list->GetObserverCount(), 0u) << "the list no longer reaches the task";
    // Giving up is neither finished nor failed, so the log stays empty.
    EXPECT_TRUE(log.events.empty());
}

} // namespace content_table_task_test
