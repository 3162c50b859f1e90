// Game-clip transfers over a record storage the test answers, stepped by hand as the service
// thread and the owner's frame would: which runs upload a clip, which write only the record,
// which are refused, and what the listeners hear.
#include "libs/network/files/GameClipHelper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "libs/iolib/RamDrive.h"
#include "libs/network/files/DownloadFileTask.h"
#include "libs/network/files/UploadFileTask.h"
#include "libs/network/service/GS_GameClipHelperImpl.h"
#include "libs/network/service/GS_Stats.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/savesystem/PCProfile.h"
#include "libs/savesystem/PCProfileMng.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"
#include "platform/onlinekit/RecordStorage.h"

// A named namespace keeps the using-directives below out of the test files built beside
// this one, and the fixture's name apart from the namespaces they bring in.
namespace game_clip_test {

using namespace NET;
using namespace OnlineKit;

namespace {

// Keeps every request and its handler for the test to answer.
class AnsweredStorage : public RecordStorage {
public:
    // Which input is filled depends on the call: SearchForRecords sets search and leaves get
    // default, while GetMyRecords does the reverse. The handler is kept so that the test decides
    // when, and with what result, the reply arrives.
    struct Search {
        std::string kind;
        RecordSearchInput search;
        RecordGetInput get;
        SearchHandler handler;
    };
    // Only one of the two handlers is set, and update tells which: done for an update, created for
    // a new record. Check the flag before calling either.
    struct Write {
        bool update;
        RecordWriteInput input;
        CreateHandler created;
        DoneHandler done;
    };
    // Serves both directions. A download fills buffer, size and progress, an upload fills post,
    // and the members of the other direction keep their defaults.
    struct Transfer {
        std::string url;
        uint8_t* buffer = nullptr;
        uint32_t size = 0;
        FilePost post;
        ProgressHandler progress;
        CompletedHandler completed;
    };

    // Each list grows in call order, so an index names the request: in an upload, searches[0] asks
    // for the player's own record and searches[1] for the one at the rank limit.
    std::vector<Search> searches;
    std::vector<Write> writes;
    std::vector<Transfer> transfers;
    std::vector<int32_t> cancelled;
    // One text answers for every request, so a test must set it before it calls a completed
    // handler.
    std::string headers;
    // Only the two search calls look at this flag; writes and file transfers go through
    // regardless.
    bool refuse = false;

    uint32_t SearchForRecords(const RecordSearchInput& input, SearchHandler handler) override
    {
        // A refused call leaves no entry behind, so there is no handler to answer later and the
        // caller learns of the failure from the 0 alone.
        if (refuse) return 0;
        searches.push_back({"search", input, {}, std::move(handler)});
        // The size after the push makes the first id 1, which keeps 0 free to mean refused.
        return uint32_t(searches.size());
    }
    uint32_t GetRecordCount(const RecordCountInput&, CountHandler) override { return 0; }
    uint32_t GetMyRecords(const RecordGetInput& input, SearchHandler handler) override
    {
        if (refuse) return 0;
        searches.push_back({"mine", {}, input, std::move(handler)});
        return uint32_t(searches.size());
    }
    uint32_t CreateRecord(const RecordWriteInput& input, CreateHandler handler) override
    {
        writes.push_back({false, input, std::move(handler), {}});
        // Write ids start at 101, apart from the low ids that the searches get.
        return 100 + uint32_t(writes.size());
    }
    uint32_t UpdateRecord(const RecordWriteInput& input, DoneHandler handler) override
    {
        writes.push_back({true, input, {}, std::move(handler)});
        return 100 + uint32_t(writes.size());
    }
    bool GetFileDownloadUrl(int32_t fileId, std::string& url) override
    {
        url = "download?fileid=" + std::to_string(fileId);
        return true;
    }
    bool GetFileUploadUrl(std::string& url) override
    {
        url = "upload";
        return true;
    }
    int32_t HttpGetFile(const std::string& url, uint8_t* buffer, uint32_t size, ProgressHandler progress,
                        CompletedHandler completed) override
    {
        Transfer t;
        t.url = url;
        t.buffer = buffer;
        t.size = size;
        t.progress = std::move(progress);
        t.completed = std::move(completed);
        transfers.push_back(std::move(t));
        // The request number is the index in transfers, so the first transfer is request 0 and 0
        // is a valid number here, unlike the 0 of a refused search.
        return int32_t(transfers.size()) - 1;
    }
    int32_t HttpPostFile(const std::string& url, const FilePost& file, CompletedHandler completed) override
    {
        Transfer t;
        t.url = url;
        t.post = file;
        t.completed = std::move(completed);
        transfers.push_back(std::move(t));
        return int32_t(transfers.size()) - 1;
    }
    // Only notes the number. The completed handler is not run, so a test can still deliver a reply
    // after the cancel.
    void HttpCancel(int32_t request) override { cancelled.push_back(request); }
    std::string GetReplyHeaders(int32_t) override { return headers; }
};

RecordField IntField(const char* name, int32_t v)
{
    RecordField f;
    f.m_sName = name;
    f.m_iType = kRecordInt;
    f.m_iInt = v;
    return f;
}

RecordField Int64Field(const char* name, int64_t v)
{
    RecordField f;
    f.m_sName = name;
    f.m_iType = kRecordInt64;
    f.m_iInt64 = v;
    return f;
}

// The pointer leads into the given input and is valid only as long as that input's field list is
// unchanged. A missing field gives null, which the tests use to see that a field was not written.
const RecordField* Find(const RecordWriteInput& input, const std::string& name)
{
    for (const RecordField& f : input.m_aFields)
        if (f.m_sName == name) return &f;
    return nullptr;
}

// Collects what the helper tells its listener, in order. Entries are added during helper.Update(),
// so a test must call that before it looks here.
struct ResultLog {
    std::vector<GameClipHelperResult> results;
    void OnResult(GameClipHelperResult r) { results.push_back(r); }
};

// The ghost table 3 with its time field 3 ("TIME_X") and the clip's file id field.
const char* const kRuleset = R"(<?xml version="1.0"?>
<GameSpy>
  <tables><table name="GhostsX" alias="GHOST_X" id="3" atlascategory="ghost"/></tables>
  <Atlas>
    <Stat category="ghost" name="TIME_X" id="3" type="int64"/>
    <Stat category="ghost" name="TIME_X_CLIP" id="4" type="int"/>
  </Atlas>
</GameSpy>
)";

// Passes the text through a file on the RAM drive because the ruleset loads by file name. The file
// is removed before and after, so a fixture set up later in the same process starts without a
// leftover.
bool LoadRuleset(AtlasRuleset& ruleset)
{
    static const char* const kName = "GameClipRuleset.xml";
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    if (!PutXmlDocument(kName, reinterpret_cast<const uint8_t*>(kRuleset), std::strlen(kRuleset))) return false;
    const bool loaded = ruleset.Load(kName);
    CXR_RamDrive::GetInstance()->RemoveFile(kName);
    return loaded;
}

// Both ends of the range are accepted: 153600 and 156376 pass, 153599 and 156377 are refused.
constexpr int32_t kMinClip = 153600;
constexpr int32_t kMaxClip = 156376;

// A transfer moves by hand in three parts: Step() lets the task make or finish a request, the test
// answers through the handler kept in storage, and helper.Update() passes the outcome to the
// listener. Leaving one out keeps the transfer waiting.
class GameClips : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadRuleset(ruleset)) << ruleset.GetLastError();
        // Hands out a pointer to a member of this fixture, so TearDown must take it back before
        // the fixture is destroyed.
        CGS_Stats::SetRuleset(&ruleset);
        CXR_ProfileMng* profiles = CXR_PCProfileMng::GetOrCreate(1, 2);
        // Set again for every test, because one test below blanks the login and the profile
        // manager is reached through a shared accessor.
        static_cast<CXR_PCProfileMng*>(profiles)->GetFirstProfile()->SetAccount("Driver", "driver@example", "secret");
        profiles->SetActiveController(0);
        helper.AddListener(&listener);
        // The third argument agrees with the active controller 0 set above; with 1 an upload is
        // refused. The last one is the rank limit, which comes back as the offset 100 of the
        // second search.
        helper.Configure(77, "Driver", 0, kMinClip, kMaxClip, 100);
        // One byte longer than the largest clip, so that a clip of kMaxClip + 1 has real bytes
        // behind it and can be refused only for its size.
        clipBytes.assign(kMaxClip + 1, 0x5A);
    }

    void TearDown() override { CGS_Stats::SetRuleset(nullptr); }

    // The block spans all of clipBytes whatever the size; only clipSize varies. Downloads pass 0
    // for both arguments and use the block as the room to receive into.
    GameClipData Clip(int32_t size, int64_t value)
    {
        GameClipData clip;
        clip.tableId = 3;
        clip.fieldId = 3;
        clip.clip.SetBlock(clipBytes.data(), uint32_t(clipBytes.size()), true);
        clip.clipSize = size;
        clip.value = value;
        return clip;
    }
    // The cast is unchecked, so call this only while the helper holds an upload, not a download or
    // nothing.
    UploadFileTask& Upload()
    {
        return *static_cast<UploadFileTask*>(helper.GetBackEnd()->GetTask().Get());
    }
    // One service step of the held task.
    void Step() { helper.GetBackEnd()->GetTask()->Update(); }
    // Answers the latest search and runs the handler before returning, so a Step() that made a
    // request must come first. A result of 0 means success, and an empty list then means that no
    // record was found.
    void AnswerSearch(int32_t result, std::vector<Record> records)
    {
        RecordSearchOutput out;
        out.m_aRecords = std::move(records);
        storage.searches.back().handler(result, out);
    }
    // Runs an upload of the value against the player's stored value and the value at the
    // rank limit (none: fewer records than the limit), answering every request with success;
    // the final result.
    GameClipHelperResult RunUpload(int64_t run, const int64_t* stored, const int64_t* atLimit)
    {
        EXPECT_EQ(helper.Upload(Clip(kMinClip, run)), 1);
        Step();
        std::vector<Record> mine;
        // An empty list stands for a player without a record, which makes the upload create one.
        // Otherwise record id 31 must turn up again in the update.
        if (stored) mine.push_back({IntField("recordid", 31), Int64Field("TIME_X", *stored)});
        AnswerSearch(0, mine);
        Step();
        std::vector<Record> limit;
        if (atLimit) limit.push_back({Int64Field("TIME_X", *atLimit)});
        AnswerSearch(0, limit);
        // The bound keeps an upload that never finishes from hanging the test; the busy check
        // after the loop then reports it.
        for (int i = 0; i < 6 && helper.IsBusy(); ++i) {
            // Read before stepping, since Step() may change it. The value names the step about to
            // run, and so the request that has to be answered afterwards.
            const int32_t step = Upload().GetStep();
            Step();
            if (step == UploadFileStep_UploadClip) {
                // Both lines are needed: without the result or the file id the upload fails. The
                // id 4242 is what the record's clip field must hold later.
                storage.headers = "Sake-File-Result: 0\r\nSake-File-Id: 4242\r\n";
                // The number must be the one HttpPostFile returned, which is the last index; a
                // reply with another number is ignored.
                storage.transfers.back().completed(int32_t(storage.transfers.size()) - 1, kHttpSuccess);
            } else if (step == UploadFileStep_WriteRecord) {
                AnsweredStorage::Write& w = storage.writes.back();
                if (w.update)
                    w.done(0);
                else
                    w.created(0, 55);
            }
            helper.Update();
        }
        EXPECT_FALSE(helper.IsBusy());
        return log.results.empty() ? GameClipHelperResult() : log.results.back();
    }

    AtlasRuleset ruleset;
    AnsweredStorage storage;
    ResultLog log;
    ZUN::GFunctor1C<ResultLog, GameClipHelperResult> listener{&log, &ResultLog::OnResult};
    // Declared after storage, log and listener, so it is destroyed before them and its pointers to
    // them hold for its whole life.
    GameClipHelper helper{&storage};
    std::vector<uint8_t> clipBytes;
};

} // namespace

TEST_F(GameClips, ClipSizesOutsideTheConfiguredRangeAreRefused)
{
    struct Case {
        int32_t size;
        int32_t answer;
    };
    // A size of 0 is also below the range, yet it is answered as missing data and not as a bad
    // size.
    const Case cases[] = {{kMinClip - 1, GameClipRefusal_BadSize},
                          {kMinClip, 1},
                          {kMaxClip, 1},
                          {kMaxClip + 1, GameClipRefusal_BadSize},
                          {0, GameClipRefusal_NoData}};
    for (const Case& c : cases) {
        EXPECT_EQ(helper.Upload(Clip(c.size, 10)), c.answer) << c.size;
        // Frees the helper after an accepted size; otherwise the next case would be refused as
        // busy.
        helper.Cancel();
    }
    // The size is valid here but no block is set, so a good size alone does not get past the data
    // check.
    GameClipData noBytes;
    noBytes.clipSize = kMinClip;
    EXPECT_EQ(helper.Upload(noBytes), GameClipRefusal_NoData);
    // Holds for the accepted sizes too: Upload() only takes the task on, and the first request
    // waits for a step, which this test never runs.
    EXPECT_TRUE(storage.searches.empty());
}

// Uploads and downloads share one place, so a held upload blocks both kinds. No step is needed for
// that: accepting the transfer is enough.
TEST_F(GameClips, ASecondTransferWhileOneIsHeldIsRefused)
{
    ASSERT_EQ(helper.Upload(Clip(kMinClip, 10)), 1);
    EXPECT_EQ(helper.Upload(Clip(kMinClip, 10)), GameClipRefusal_Busy);
    GameClipData target = Clip(0, 0);
    EXPECT_EQ(helper.Download(target), GameClipRefusal_Busy);
}

TEST_F(GameClips, ProfilesThatCannotPlayOnlineAreRefused)
{
    helper.Configure(77, "Driver", 1, kMinClip, kMaxClip, 100);
    EXPECT_EQ(helper.Upload(Clip(kMinClip, 10)), GameClipRefusal_NotCurrentProfile);
    static_cast<CXR_PCProfileMng*>(GetProfileManager())->GetFirstProfile()->SetAccount("Driver", "", "");
    // Back to profile 0, so that the blank login is the only reason left for a refusal.
    helper.Configure(77, "Driver", 0, kMinClip, kMaxClip, 100);
    EXPECT_EQ(helper.Upload(Clip(kMinClip, 10)), GameClipRefusal_NotSignedIn);
}

TEST_F(GameClips, AnImprovingRunUploadsItsClipWhenItReachesTheLeaderboard)
{
    const int64_t stored = 500;
    // Fewer records than the rank limit: the place at the limit counts as 0.
    const GameClipHelperResult r = RunUpload(900, &stored, nullptr);
    EXPECT_EQ(r.state, 0);
    // The result carries the value stored before the run, 500, and not the new 900.
    EXPECT_EQ(r.value, 500);
    ASSERT_EQ(storage.transfers.size(), 1u);
    EXPECT_EQ(storage.transfers[0].post.m_sPartName, "gameclip");
    // The post holds clipSize bytes, 153600, and not the whole block of 156377.
    EXPECT_EQ(storage.transfers[0].post.m_aData.size(), size_t(kMinClip));
    ASSERT_EQ(storage.writes.size(), 1u);
    EXPECT_TRUE(storage.writes[0].update);
    EXPECT_EQ(storage.writes[0].input.m_iRecordId, 31);
    ASSERT_NE(Find(storage.writes[0].input, "TIME_X_CLIP"), nullptr);
    EXPECT_EQ(Find(storage.writes[0].input, "TIME_X_CLIP")->m_iInt, 4242);
    EXPECT_EQ(Find(storage.writes[0].input, "TIME_X")->m_iInt64, 900);
    EXPECT_EQ(Find(storage.writes[0].input, "STAT_NICK")->m_sText, "Driver");
    // The rank-limit search asks for the record at the limit, best first.
    const RecordSearchInput& search = storage.searches[1].search;
    EXPECT_EQ(search.m_sFilter, "TIME_X > 0");
    EXPECT_EQ(search.m_sSort, "TIME_X desc");
    // Skipping 100 records and taking one gives the 101st best. With 100 records or fewer the
    // reply is empty, and the value to beat is 0.
    EXPECT_EQ(search.m_iOffset, 100);
    EXPECT_EQ(search.m_iMaxRecords, 1);
}

TEST_F(GameClips, OutcomesOfAnUploadByTheRunTheRecordAndTheRankLimit)
{
    // Outcomes follow two strict comparisons: the run must exceed the stored value to be written
    // at all, and the value at the rank limit to take its clip along. So 600 against 500 and 800
    // writes the record only, 800 against 800 does the same, and 900 sends both.
    struct Case {
        const char* what;
        int64_t run;
        bool hasStored;
        int64_t stored;
        bool hasLimit;
        int64_t atLimit;
        int32_t result;
        size_t clips;
        size_t writes;
    };
    const Case cases[] = {
        {"equal to the stored value", 500, true, 500, true, 100, UploadFileResult_NotBetter, 0, 0},
        {"worse than the stored value", 400, true, 500, true, 100, UploadFileResult_NotBetter, 0, 0},
        {"better but not past the rank limit", 600, true, 500, true, 800, UploadFileResult_WithoutClip, 0, 1},
        {"equal to the rank limit", 800, true, 500, true, 800, UploadFileResult_WithoutClip, 0, 1},
        {"past the rank limit", 900, true, 500, true, 800, 0, 1, 1},
        {"first record of the player", 900, false, 0, true, 800, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // Assigns into the same object, so the helper's pointer to the storage stays valid while
        // the lists, headers and refuse flag start afresh.
        storage = AnsweredStorage();
        log.results.clear();
        const GameClipHelperResult r =
            RunUpload(c.run, c.hasStored ? &c.stored : nullptr, c.hasLimit ? &c.atLimit : nullptr);
        EXPECT_EQ(r.state, c.result) << c.what;
        EXPECT_EQ(storage.transfers.size(), c.clips) << c.what;
        ASSERT_EQ(storage.writes.size(), c.writes) << c.what;
        if (c.writes) {
            // Without a clip the record's older clip field is left alone.
            EXPECT_EQ(Find(storage.writes[0].input, "TIME_X_CLIP") != nullptr, c.clips == 1) << c.what;
            // A player with a stored record gets an update, one without gets a new record.
            EXPECT_EQ(storage.writes[0].update, c.hasStored) << c.what;
        }
    }
}

TEST_F(GameClips, FailedRequestsEndTheUploadWith21)
{
    // The very first request, for the player's own record, is turned down, so the task has to end
    // without any handler being called.
    storage.refuse = true;
    ASSERT_EQ(helper.Upload(Clip(kMinClip, 900)), 1);
    Step();
    Step();
    helper.Update();
    ASSERT_FALSE(log.results.empty());
    EXPECT_EQ(log.results.back().state, GSTaskCode_Failed);

    storage = AnsweredStorage();
    ASSERT_EQ(helper.Upload(Clip(kMinClip, 900)), 1);
    Step();
    // The list is empty as for a player without a record, but the result 7 makes it an error, so
    // the upload must end and not go on as a first record.
    AnswerSearch(7, {});
    Step();
    helper.Update();
    EXPECT_EQ(log.results.back().state, GSTaskCode_Failed);
}

TEST_F(GameClips, AClipTransferEndedByTheServerMapsItsHttpResult)
{
    struct Case {
        int32_t http;
        const char* headers;
        int32_t result;
    };
    const Case cases[] = {
        {kHttpSuccess, "Sake-File-Result: 0\r\n", GSTaskCode_Failed}, // no file id
        {kHttpSuccess, "Sake-File-Id: 4\r\n", GSTaskCode_Failed},     // no result
        {kHttpBufferOverflow, "", GSTaskCode_BufferOverflow},
        {9, "", GSTaskCode_NoPermission},
        {11, "", GSTaskCode_FileNotFound},
        {kHttpFileTooBig, "", GSTaskCode_FileTooBig},
        {kHttpRequestCancelled, "", GSTaskCode_Cancelled},
        {kHttpFailed, "", GSTaskCode_Failed},
    };
    // With 1 stored and nothing at the rank limit, a run of 900 passes both comparisons, so every
    // case reaches the clip transfer.
    const int64_t stored = 1;
    for (const Case& c : cases) {
        storage = AnsweredStorage();
        log.results.clear();
        ASSERT_EQ(helper.Upload(Clip(kMinClip, 900)), 1);
        Step();
        AnswerSearch(0, {{IntField("recordid", 3), Int64Field("TIME_X", stored)}});
        Step();
        AnswerSearch(0, {});
        Step();
        ASSERT_EQ(storage.transfers.size(), 1u);
        storage.headers = c.headers;
        storage.transfers[0].completed(0, c.http);
        Step();
        helper.Update();
        ASSERT_FALSE(log.results.empty()) << c.http;
        EXPECT_EQ(log.results.back().state, c.result) << c.http << " " << c.headers;
        // The record is written only after the clip has arrived, so a failed transfer leaves the
        // player's record as it was.
        EXPECT_TRUE(storage.writes.empty());
    }
}

TEST_F(GameClips, ADownloadOfFileMinusOneFailsWithoutARequest)
{
    GameClipData target = Clip(0, 0);
    // The helper still accepts this id and answers 1; the failure comes from the task once it is
    // stepped, and reaches the listener like any other result.
    target.fileId = -1;
    ASSERT_EQ(helper.Download(target), 1);
    Step();
    Step();
    helper.Update();
    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_EQ(log.results[0].state, GSTaskCode_Failed);
    EXPECT_TRUE(storage.transfers.empty());
}

TEST_F(GameClips, ADownloadReportsProgressOnlyWhenThePercentageChangesAndSetsTheClipSize)
{
    GameClipData target = Clip(0, 0);
    target.fileId = 12;
    ASSERT_EQ(helper.Download(target), 1);
    Step();
    ASSERT_EQ(storage.transfers.size(), 1u);
    EXPECT_EQ(storage.transfers[0].url, "download?fileid=12");
    EXPECT_EQ(storage.transfers[0].size, uint32_t(clipBytes.size()));
    // Updates the helper after each report, so that every report could reach the listener by
    // itself and the count below shows which ones were held back.
    auto progress = [&](uint32_t received) {
        storage.transfers[0].progress(0, received, 1000);
        helper.Update();
    };
    progress(0);   // 0 %: as before, nothing told
    progress(5);   // 0 %
    progress(100); // 10 %
    progress(109); // 10 %
    progress(500); // 50 %
    // Percentages are cut to whole numbers: 5 of 1000 is 0, 100 and 109 are both 10, and 500 is
    // 50. Five reports thus give two results, one for 10 and one for 50.
    ASSERT_EQ(log.results.size(), 2u);
    EXPECT_EQ(log.results[0].state, 1);
    EXPECT_EQ(log.results[0].progress, 10);
    EXPECT_EQ(log.results[1].progress, 50);
    EXPECT_EQ(log.results[1].doneBytes, 500);

    // No helper update follows this report, so 100 % is not told separately and the end of the
    // transfer adds just one result.
    storage.transfers[0].progress(0, 1000, 1000);
    storage.headers = "Sake-File-Result: 0\r\n";
    storage.transfers[0].completed(0, kHttpSuccess);
    Step();
    helper.Update();
    ASSERT_EQ(log.results.size(), 3u);
    EXPECT_EQ(log.results[2].state, 0);
    EXPECT_EQ(log.results[2].value, -1);
    // The size lands in the caller's own object, so target has to outlive the download.
    EXPECT_EQ(target.clipSize, 1000);
}

TEST_F(GameClips, DownloadResultsOfTheFileServerAndTheTransfer)
{
    struct Case {
        int32_t http;
        const char* headers;
        int32_t result;
    };
    // After a successful transfer the file server's result line decides, and a missing line counts
    // as failure. For the other cases the transfer's own code is mapped.
    const Case cases[] = {
        {kHttpSuccess, "Sake-File-Result: 4\r\n", GSTaskCode_FileNotFound},
        {kHttpSuccess, "Sake-File-Result: 5\r\n", GSTaskCode_FileTooBig},
        {kHttpSuccess, "Sake-File-Result: 3\r\n", GSTaskCode_Failed},
        {kHttpSuccess, "", GSTaskCode_Failed},
        {kHttpFileTooBig, "", GSTaskCode_FileTooBig},
        {kHttpBufferOverflow, "", GSTaskCode_BufferOverflow},
        {9, "", GSTaskCode_NoPermission},
        {11, "", GSTaskCode_FileNotFound},
        // Called off by the kit without the task asking: ended, cancelled.
        {kHttpRequestCancelled, "", GSTaskCode_Cancelled},
    };
    for (const Case& c : cases) {
        log.results.clear();
        storage = AnsweredStorage();
        GameClipData target = Clip(0, 0);
        target.fileId = 12;
        ASSERT_EQ(helper.Download(target), 1);
        Step();
        storage.headers = c.headers;
        storage.transfers[0].completed(0, c.http);
        Step();
        helper.Update();
        ASSERT_EQ(log.results.size(), 1u) << c.http << " " << c.headers;
        EXPECT_EQ(log.results[0].state, c.result) << c.http << " " << c.headers;
        EXPECT_FALSE(helper.IsBusy());
    }
}

TEST_F(GameClips, CancellingDropsTheTaskAndALateReplyFindsNothing)
{
    GameClipData target = Clip(0, 0);
    target.fileId = 12;
    ASSERT_EQ(helper.Download(target), 1);
    // This extra handle keeps the task alive after the helper drops it, so that its last step can
    // be run by hand.
    SharedHandle<GS_GameClipTask> task = helper.GetBackEnd()->GetTask();
    Step();
    helper.Cancel();
    EXPECT_FALSE(helper.IsBusy());
    // The queue's last step of the cancelled task calls the request off.
    task->Update();
    EXPECT_EQ(storage.cancelled, std::vector<int32_t>({0}));
    // Read now because the handle is empty after the release below.
    const int32_t before = task->GetStatus().result;
    task.Release();
    // The task is gone: the kit's late reply must not reach it.
    storage.headers = "Sake-File-Result: 0\r\n";
    // The storage still holds the handler of a task that no longer exists, so the handler itself
    // must notice that and do nothing.
    storage.transfers[0].completed(0, kHttpSuccess);
    EXPECT_EQ(before, GSTaskCode_Cancelled);
    // A cancel by the owner is not reported to the listeners, unlike one that comes from the
    // transfer.
    EXPECT_TRUE(log.results.empty());
}

TEST_F(GameClips, AReplyForAnotherRequestIsIgnored)
{
    GameClipData target = Clip(0, 0);
    target.fileId = 12;
    ASSERT_EQ(helper.Download(target), 1);
    Step();
    storage.headers = "Sake-File-Result: 0\r\n";
    // The download is request 0, so a reply for request 5 must leave it waiting even though its
    // headers report success.
    storage.transfers[0].completed(5, kHttpSuccess);
    Step();
    helper.Update();
    EXPECT_TRUE(log.results.empty());
    EXPECT_TRUE(helper.IsBusy());
}

// The same service error gives a different final code for each direction. Listeners hear of both,
// and the first end frees the helper for the second transfer.
TEST_F(GameClips, AServiceThatIsNotThereEndsAnUploadWith21AndADownloadCancelled)
{
    ASSERT_EQ(helper.Upload(Clip(kMinClip, 900)), 1);
    helper.GetBackEnd()->GetTask()->OnServiceError();
    Step();
    helper.Update();
    ASSERT_EQ(log.results.size(), 1u);
    EXPECT_EQ(log.results[0].state, GSTaskCode_Failed);

    GameClipData target = Clip(0, 0);
    target.fileId = 12;
    ASSERT_EQ(helper.Download(target), 1);
    helper.GetBackEnd()->GetTask()->OnServiceError();
    Step();
    helper.Update();
    ASSERT_EQ(log.results.size(), 2u);
    EXPECT_EQ(log.results[1].state, GSTaskCode_Cancelled);
}

}  // namespace game_clip_test
