// The downloadable-content table fetch run by a task list over requests the test answers:
// which steps start what, where the table and its texts go, and what is refused.
#include "libs/onlinelib/OL_DLCInfoFetcher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/db/OnlineConfig.h"
#include "libs/db/StageRecords.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/RawInflater.h"
#include "libs/network/service/GSSearchSake.h"
#include "libs/network/service/TaskListTask.h"
#include "libs/onlinelib/OnlineTrackKeys.h"
#include "libs/onlinelib/tests/ContentTableTestSupport.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"

using namespace NET;

namespace {

using ContentTableTest::TableFile;

// A record-storage search whose reply the test writes.
class AnsweredSearch : public GSSearchSake {
public:
    // Makes the start callable from the test's fetcher.
    void Begin() { Start(); }

protected:
    // Both hooks do nothing, so no request leaves the test and the search stays pending until the
    // test sets a result.
    void SendRequest() override {}
    void CheckRequestSent() override {}
};

// A download that writes the test's bytes into the buffer it was given.
class AnsweredDownload : public GSTask {
public:
    // Shares the fetcher's own buffer, so the bytes written by Answer are the ones the fetcher
    // later unpacks.
    AnsweredDownload(const SharedHandle<OnlineBuffer>& buffer, int32_t fileId) : m_buffer(buffer), m_iFileId(fileId) {}
    void Begin() { Start(); }
    void Answer(const std::vector<uint8_t>& bytes)
    {
        // Stops before the copy if the answer would run past the end of the buffer.
        ASSERT_LE(bytes.size(), size_t(m_buffer->GetSize()));
        std::memcpy(m_buffer->GetData(), bytes.data(), bytes.size());
        SetResult(OnlineTaskResult(0, GSTaskCode_Success));
    }
    int32_t GetFileId() const { return m_iFileId; }

protected:
    void SendRequest() override {}
    void CheckRequestSent() override {}

private:
    SharedHandle<OnlineBuffer> m_buffer;
    int32_t m_iFileId;
};

// What the service would answer; kept outside the fetcher, which its list owns.
struct Service {
    // Requests are appended as they start, so back() is the latest one and the size tells how many
    // were started. The handles also keep requests alive after their list is gone.
    std::vector<SharedHandle<AnsweredSearch>> searches;
    std::vector<SharedHandle<AnsweredDownload>> downloads;
};

class AnsweredFetcher : public OL_DLCInfoFetcher {
public:
    AnsweredFetcher(Service& service, TextDictionarySet* texts) : OL_DLCInfoFetcher(texts), m_service(service) {}

protected:
    // Replaces the real search with one the test answers and notes it in the service, where
    // AnswerSearch finds it.
    SharedHandle<GSTask> StartFileIdSearch() override
    {
        SharedHandle<AnsweredSearch> search = SharedHandle<AnsweredSearch>::Make();
        search->Begin();
        m_service.searches.push_back(search);
        return SharedHandle<GSTask>(search);
    }
    // Keeps the file id too, so a test can check that the id from the search reached the download.
    SharedHandle<GSTask> StartFileDownload(const SharedHandle<OnlineBuffer>& buffer, int32_t fileId) override
    {
        SharedHandle<AnsweredDownload> download = SharedHandle<AnsweredDownload>::Make(buffer, fileId);
        download->Begin();
        m_service.downloads.push_back(download);
        return SharedHandle<GSTask>(download);
    }

private:
    Service& m_service;
};


std::vector<uint8_t> TextsImage()
{
    TextDictionaryBuilder builder;
    // One text under one key is enough to tell whether the block was loaded as a dictionary.
    builder.Add("DLC_RALLY_NAME", u"Northern rally");
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(builder.Build(&image, &error)) << error;
    return image;
}

// One rally and one track of the same content pack. The two GameSpyName values, North and Ridge,
// give the stage key North_Ridge that a test looks up.
const char* const kTableXml =
    "<OnlineDlc><RallyList dlc=\"DLC_ONE\"><Rally Key=\"RALLY_NORTH\"><GameSpyName>North</GameSpyName></Rally>"
    "</RallyList><TrackList dlc=\"DLC_ONE\"><Track key=\"TRACK_NORTH_1\"><GameSpyName>Ridge</GameSpyName></Track>"
    "</TrackList></OnlineDlc>";

// The test's set holds nothing else: every loaded dictionary came from a fetch.
size_t CountDictionaries(const TextDictionarySet& texts)
{
    // Counts the slots that hold a dictionary; a second fetch that loaded the texts again would
    // raise the number.
    size_t n = 0;
    for (size_t slot = 0; slot < TextDictionarySet::kSlotCount; ++slot)
        if (texts.GetDictionary(slot)) ++n;
    return n;
}

class DLCInfoFetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateLockedHeap(kLockedHeapSize, &m_bHeapOpen));
        DB::GetOnlineConfig().m_ContentInfo.Clear();
    }
    void TearDown() override
    {
        // The list goes first, because its fetcher refers to both the service and the texts. The
        // remaining requests follow, and all of it is released before the heap may be destroyed.
        list.Release();
        service = Service();
        DB::GetOnlineConfig().m_ContentInfo.Clear();
        if (!m_bHeapOpen) DestroyLockedHeap();
    }

    // A new list running a new fetcher over the service.
    AnsweredFetcher* StartList()
    {
        // Replaces the list of an earlier call. The returned pointer belongs to the new list, so a
        // fetcher pointer from before must not be used any more.
        list = SharedHandle<TaskListTask>::Make();
        auto* fetcher = TaskListTask::NewProvider<AnsweredFetcher>(service, &texts);
        list->Run(fetcher);
        return fetcher;
    }
    void AnswerSearch(const NamedVariantArray& columns, const std::vector<SakeRecordSet::Record>& records,
                      int32_t code = GSTaskCode_Success)
    {
        ASSERT_FALSE(service.searches.empty());
        // Answers the latest search. Columns and records must be in place before the result is
        // set, since the fetcher reads them once the search has succeeded.
        SakeRecordSet& set = service.searches.back()->GetRecordSet();
        set.SetColumns(columns);
        for (const auto& r : records) set.AppendRecord(r);
        service.searches.back()->SetResult(OnlineTaskResult(0, code));
    }
    static NamedVariantArray Columns()
    {
        return {{"DLCINFO_ID", ZUN::GVariant()}, {"DLCINFO_ID.size", ZUN::GVariant()}};
    }
    // The order of the two values matches Columns: id, then size.
    static SakeRecordSet::Record Row(int32_t id, int32_t size) { return {ZUN::GVariant::FromInt(id), ZUN::GVariant::FromInt(size)}; }
    void Frames(int n)
    {
        // Each call stands for one frame in which the list looks at its current request and may
        // move on.
        for (int i = 0; i < n; ++i) list->Complete();
    }
    // Runs a whole fetch of the file to the end of the list; the list's result.
    OnlineTaskResult Fetch(const std::vector<uint8_t>& file, int32_t fileId = 41)
    {
        StartList();
        // The first frame starts the search, the next two take its answer and start the download,
        // and the last three finish the list.
        Frames(1);
        AnswerSearch(Columns(), {Row(fileId, int32_t(file.size()))});
        Frames(2);
        // Answers a download just when one has started and is still pending, so a fetch that
        // starts none can also run to its end.
        if (!service.downloads.empty() && service.downloads.back()->GetState() == GSTaskState_StartRequested)
            service.downloads.back()->Answer(file);
        Frames(3);
        return list->GetResult();
    }

    bool m_bHeapOpen = false;
    Service service;
    TextDictionarySet texts;
    SharedHandle<TaskListTask> list;
};

} // namespace

TEST_F(DLCInfoFetch, NamesItsTwoStepsInOrder)
{
    OL_DLCInfoFetcher fetcher;
    // A name already in the list shows that the fetcher appends its steps and keeps what was
    // there.
    std::vector<std::string> names{"EARLIER"};
    fetcher.FillStepNames(names);
    EXPECT_EQ(names, std::vector<std::string>({"EARLIER", "GET_FILE_ID", "GET_FILE"}));
}

TEST_F(DLCInfoFetch, TheTableGoesToTheOnlineConfigurationAndItsTextsJoinTheDictionariesOnce)
{
    // The file carries both parts, the table and a texts block, so one fetch covers both
    // destinations.
    const std::vector<uint8_t> file = TableFile(kTableXml, TextsImage());
    EXPECT_EQ(Fetch(file), OnlineTaskResult(0, GSTaskCode_Success));
    ASSERT_EQ(service.downloads.size(), 1u);
    // The id from the search record is the one the download asks for.
    EXPECT_EQ(service.downloads[0]->GetFileId(), 41);
    const DB::OnlineContentInfo& info = DB::GetOnlineConfig().m_ContentInfo;
    EXPECT_TRUE(info.IsAvailable());
    ASSERT_EQ(info.GetRallies().size(), 1u);
    EXPECT_TRUE(info.GetRallies()[0]->GetId().IsEqual(ZUN::CObjectId("RALLY_NORTH")));
    EXPECT_EQ(CountDictionaries(texts), 1u);
    EXPECT_GE(texts.FindSlot("dlc.bin"), 0);
    EXPECT_EQ(std::u16string(texts.GetString(ZUN::CObjectId("DLC_RALLY_NAME"), 0)), u"Northern rally");
    // Matches naming the table's stage are understood: the stage keys were made again.
    EXPECT_EQ(ONLINE::FindTrackByKey("North_Ridge"), int32_t(ZUN::CObjectId("TRACK_NORTH_1").Hash32()));

    // A second fetch (a later login) takes the table again but adds no second dictionary.
    EXPECT_EQ(Fetch(file), OnlineTaskResult(0, GSTaskCode_Success));
    // Two downloads show that the second fetch really ran, so the unchanged dictionary count is
    // not due to a skipped fetch.
    EXPECT_EQ(service.downloads.size(), 2u);
    EXPECT_EQ(CountDictionaries(texts), 1u);
}

TEST_F(DLCInfoFetch, WithoutAFileTheDownloadStepStartsNothingAndTheDatabaseIsUntouched)
{
    struct Case {
        const char* what;
        NamedVariantArray columns;
        std::vector<SakeRecordSet::Record> records;
    };
    // Four ways to end up without a file: no record, a record without the id column, a size of 0
    // and an id of 0. All of them are a normal end, not a failure.
    const Case cases[] = {
        {"no record", Columns(), {}},
        {"no id field", {{"OTHER", ZUN::GVariant()}, {"DLCINFO_ID.size", ZUN::GVariant()}}, {Row(3, 100)}},
        {"size 0", Columns(), {Row(41, 0)}},
        {"id 0", Columns(), {Row(0, 100)}},
    };
    for (const Case& c : cases) {
        // Empties the request lists, so the check for no downloads covers this case alone.
        service = Service();
        AnsweredFetcher* fetcher = StartList();
        Frames(1);
        AnswerSearch(c.columns, c.records);
        // After this frame the list stands at the download step but has not run it; the next frame
        // runs it, and the list is done without a request.
        Frames(1);
        EXPECT_EQ(list->GetCurrentStep(), "GET_FILE") << c.what;
        Frames(1);
        EXPECT_EQ(list->GetListState(), TaskListState_Done) << c.what;
        EXPECT_TRUE(service.downloads.empty()) << c.what;
        EXPECT_FALSE(fetcher->GetFileBuffer()) << c.what;
        // The list's steps are done one frame before the task itself reports success.
        Frames(1);
        EXPECT_EQ(list->GetState(), GSTaskState_Succeeded) << c.what;
        EXPECT_FALSE(DB::GetOnlineConfig().m_ContentInfo.IsAvailable()) << c.what;
    }
}

TEST_F(DLCInfoFetch, AMissingSizeFieldLeavesTheSizeAsItWas)
{
    // ReadFileId is called directly, without a list, so two answers can be read one after the
    // other by the same fetcher.
    OL_DLCInfoFetcher fetcher;
    AnsweredSearch search;
    search.GetRecordSet().SetColumns(Columns());
    search.GetRecordSet().AppendRecord(Row(7, 300));
    fetcher.ReadFileId(search);
    EXPECT_EQ(fetcher.GetFileId(), 7);
    EXPECT_EQ(fetcher.GetFileSize(), 300);

    AnsweredSearch onlyId;
    // This answer has the id column alone. The id changes from 7 to 9, while the size keeps the
    // 300 of the first answer.
    onlyId.GetRecordSet().SetColumns({{"DLCINFO_ID", ZUN::GVariant()}});
    onlyId.GetRecordSet().AppendRecord({ZUN::GVariant::FromInt(9)});
    fetcher.ReadFileId(onlyId);
    EXPECT_EQ(fetcher.GetFileId(), 9);
    EXPECT_EQ(fetcher.GetFileSize(), 300);
}

TEST_F(DLCInfoFetch, TheBufferIsKeptForATableOfTheSameSizeAndMadeAgainForAnotherSize)
{
    const std::vector<uint8_t> small = TableFile(kTableXml, {});
    AnsweredFetcher* fetcher = StartList();
    Frames(1);
    AnswerSearch(Columns(), {Row(41, int32_t(small.size()))});
    Frames(2);
    ASSERT_TRUE(fetcher->GetFileBuffer());
    // The buffer has one byte more than the file.
    EXPECT_EQ(fetcher->GetFileBuffer()->GetSize(), int32_t(small.size()) + 1);
    // The address is kept to tell a reused buffer from a new one of equal size.
    const OnlineBuffer* first = fetcher->GetFileBuffer().Get();

    SharedHandle<GSTask> step;
    // Runs the download step again outside the list, with id and size unchanged.
    EXPECT_EQ(fetcher->StartStep("GET_FILE", step), TaskListDecision_TaskStarted);
    EXPECT_EQ(fetcher->GetFileBuffer().Get(), first);

    // A larger table than the first: its whole file must fit.
    const std::string longer = std::string(kTableXml).insert(11, "<DataContentList><DataContent Key=\"DLC_TWO\"/></DataContentList>");
    const std::vector<uint8_t> large = TableFile(longer, TextsImage());
    // The test needs a file that would not fit the first buffer, so it checks this before going
    // on.
    ASSERT_GT(large.size(), small.size());
    AnsweredSearch search;
    search.GetRecordSet().SetColumns(Columns());
    search.GetRecordSet().AppendRecord(Row(42, int32_t(large.size())));
    fetcher->ReadFileId(search);
    EXPECT_EQ(fetcher->StartStep("GET_FILE", step), TaskListDecision_TaskStarted);
    ASSERT_TRUE(fetcher->GetFileBuffer());
    EXPECT_EQ(fetcher->GetFileBuffer()->GetSize(), int32_t(large.size()) + 1);
    // The whole larger file is written, which works just if the buffer was made again; back() is
    // the download started by the line above.
    service.downloads.back()->Answer(large);
    EXPECT_TRUE(fetcher->StoreTable()) << fetcher->GetStoreError();
    // The one DataContent entry exists in the longer table alone, so it proves that the second
    // file was stored.
    EXPECT_EQ(DB::GetOnlineConfig().m_ContentInfo.GetDataContents().size(), 1u);
}

TEST_F(DLCInfoFetch, ASizeBeyondOneMebibyteIsRefusedAsFileTooBig)
{
    // One byte over the limit and a negative size; both must be refused before a buffer is made or
    // a download starts.
    for (int32_t size : {OL_DLCInfoFetcher::kMaxFileSize + 1, -5}) {
        service = Service();
        AnsweredFetcher* fetcher = StartList();
        Frames(1);
        AnswerSearch(Columns(), {Row(41, size)});
        Frames(3);
        EXPECT_TRUE(service.downloads.empty()) << size;
        EXPECT_FALSE(fetcher->GetFileBuffer()) << size;
        EXPECT_EQ(list->GetListState(), TaskListState_Failed) << size;
        EXPECT_EQ(list->GetResult().GetCode(), GSTaskCode_FileTooBig) << size;
        // The fetcher keeps the failure as well, so the reason can be read from it and not just
        // from the list.
        EXPECT_EQ(fetcher->GetLastFailure().GetCode(), GSTaskCode_FileTooBig) << size;
    }
    // One mebibyte itself is taken.
    OL_DLCInfoFetcher fetcher;
    // The limit itself is included: the step starts, and the buffer is again one byte larger than
    // the file.
    AnsweredSearch search;
    search.GetRecordSet().SetColumns(Columns());
    search.GetRecordSet().AppendRecord(Row(41, OL_DLCInfoFetcher::kMaxFileSize));
    fetcher.ReadFileId(search);
    SharedHandle<GSTask> step;
    EXPECT_EQ(fetcher.StartStep("GET_FILE", step), TaskListDecision_TaskStarted);
    ASSERT_TRUE(fetcher.GetFileBuffer());
    EXPECT_EQ(fetcher.GetFileBuffer()->GetSize(), OL_DLCInfoFetcher::kMaxFileSize + 1);
}

TEST_F(DLCInfoFetch, ATableThatDoesNotInflateIsRefusedWithItsReasonAndPublishesNothing)
{
    std::vector<uint8_t> broken = TableFile(kTableXml, TextsImage());
    // Half of the packed data is cut off. Fetch announces the shortened size, so the download
    // itself is complete and the fault shows up in unpacking.
    broken.resize(broken.size() / 2);
    // The list still succeeds, because both requests did. Whether the table could be stored is
    // told apart from that, through GetStoreError.
    EXPECT_EQ(Fetch(broken), OnlineTaskResult(0, GSTaskCode_Success));
    auto* fetcher = static_cast<OL_DLCInfoFetcher*>(list->GetProvider());
    EXPECT_FALSE(fetcher->GetStoreError().empty());
    EXPECT_FALSE(DB::GetOnlineConfig().m_ContentInfo.IsAvailable());
    // The texts come from the same packed block, so they must not be loaded either.
    EXPECT_EQ(CountDictionaries(texts), 0u);
}

TEST_F(DLCInfoFetch, AFailedStepEndsTheFetchAndStoresNothing)
{
    AnsweredFetcher* fetcher = StartList();
    Frames(1);
    // The search itself fails here, unlike an empty answer with a success code, which ends the
    // list normally.
    AnswerSearch(Columns(), {}, GSTaskCode_NoPermission);
    Frames(2);
    EXPECT_EQ(list->GetListState(), TaskListState_Failed);
    EXPECT_EQ(list->GetResult().GetCode(), GSTaskCode_NoPermission);
    EXPECT_EQ(fetcher->GetLastFailure().GetCode(), GSTaskCode_NoPermission);
    // The list stops at the failed step and does not go on to the download.
    EXPECT_TRUE(service.downloads.empty());

    const std::vector<uint8_t> file = TableFile(kTableXml, {});
    // The second half lets the search succeed and fails the download instead. The first half
    // started no download, so index 0 is the one from this list.
    fetcher = StartList();
    Frames(1);
    AnswerSearch(Columns(), {Row(41, int32_t(file.size()))});
    Frames(2);
    ASSERT_EQ(service.downloads.size(), 1u);
    // The result is set without writing any bytes, as when the file is gone; the list must end
    // with this code and leave the content info unavailable.
    service.downloads[0]->SetResult(OnlineTaskResult(0, GSTaskCode_FileNotFound));
    Frames(2);
    EXPECT_EQ(list->GetResult().GetCode(), GSTaskCode_FileNotFound);
    EXPECT_FALSE(DB::GetOnlineConfig().m_ContentInfo.IsAvailable());
}
