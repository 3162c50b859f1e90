// Record-storage requests and file transfers as online tasks, through a full login to the
// local online service on loopback: record sets follow the storage on success only,
// another account's records are refused, and files go up and come down with progress.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "cmake/TestTempFolder.h"
#include "libs/network/service/GSCreateSake.h"
#include "libs/network/service/GSDeleteSake.h"
#include "libs/network/service/GSDownloadFile.h"
#include "libs/network/service/GSRecordCountSake.h"
#include "libs/network/service/GSRecordLimitSake.h"
#include "libs/network/service/GSSearchSake.h"
#include "libs/network/service/GSUpdateSake.h"
#include "libs/network/service/GSUploadFile.h"
#include "libs/network/service/GS_System.h"
#include "libs/network/service/SakeFields.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

using GameSpy::CGS_System;
using NET::GSTaskState_Failed;
using NET::GSTaskState_Succeeded;
using NET::SakeRecordSet;
using ZUN::GVariant;

namespace {

// Gives every test a running service with its own database and a client already logged in as
// "driver". The second account, "rival", owns the records that driver must not change.
class StorageService : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name goes into the file name, so tests of this fixture do not share accounts
        // or records.
        const std::string db = QelTest::TempFolder() + "sake-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
        // A database left by an earlier run would still hold its accounts and records, which would
        // upset AddAccount and the counts and limits checked below. Removing a file that does not
        // exist is no error.
        std::filesystem::remove(db);
        {
            // The inner block ends this store's life before the service opens the same database
            // file.
            OnlineService::AccountStore store;
            std::string error;
            ASSERT_TRUE(store.Open(db, error)) << error;
            ASSERT_TRUE(store.AddAccount("driver", "driver@example.org", "fastpw", m_profileId, error)) << error;
            ASSERT_TRUE(store.AddAccount("rival", "rival@example.org", "rivalpw", m_rivalId, error)) << error;
        }
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        // One record per owner lets the limit test reach the limit with its second create. Photos
        // has no entry here and gets the service's default, seen as 10 below.
        settings.recordLimits["Gamernames"] = 1;
        std::string error;
        ASSERT_TRUE(m_service.Start(settings, error)) << error;
        // The port is known only once the service has started, so the address is built after
        // Start.
        const std::string address = "127.0.0.1:" + std::to_string(m_service.Port());
        ::setenv("QEL_ONLINE_SERVICE", address.c_str(), 1);
        // The variable with the service's address is set just around this constructor and removed
        // straight after it, so the address has to be read in here and does not leak into other
        // tests.
        m_system = std::make_unique<CGS_System>("Qel2011pc", "pQenKx", 3712, 13677, 0x63000500, 0);
        ::unsetenv("QEL_ONLINE_SERVICE");
        ASSERT_EQ(CGS_System::GetInstance(), m_system.get());
        // A result of 1 means that the login has begun. The replies are handled in Update, hence
        // the frames that follow.
        ASSERT_EQ(m_system->Login("driver", "driver@example.org", "fastpw", true), 1);
        ASSERT_TRUE(FramesUntil([&] { return m_system->IsLoggedIn() && m_system->IsFullLogin(); }));
    }
    void TearDown() override
    {
        // The client goes first, while the service it is connected to still runs.
        m_system.reset();
        m_service.Stop();
    }
    // Steps the client until done answers true, or gives up after ten seconds and answers false.
    // The condition is asked after each Update on the calling thread, so it may look at tasks and
    // the system without locking of its own.
    template <typename Done>
    bool FramesUntil(Done done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            m_system->Update();
            if (done()) return true;
            // The short sleep leaves time for the service and the kit's thread between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Queues the task and steps it on the main thread until it has ended and its end has been
    // reported; its state. The reply comes on the kit's thread, so the state is read before the
    // frame's Complete: a state that ended before it has been reported by it.
    template <typename T>
    int32_t Run(SharedHandle<T>& task)
    {
        m_system->AddTask(SharedHandle<GameSpy::IGS_Task>(task));
        int32_t state = 0;
        EXPECT_TRUE(FramesUntil([&] {
            state = task->GetState();
            task->Complete();
            return state == GSTaskState_Succeeded || state == GSTaskState_Failed || state == NET::GSTaskState_Cancelled;
        }));
        // After a timeout this is the last state seen, which is none of the three end states, so
        // the caller's own check on the state stops the test as well.
        return state;
    }
    // Uses EXPECT and not ASSERT because a fatal assertion returns without a value, which does not
    // compile in a function that returns one. Run and RivalRecord have the same reason.
    template <typename T>
    static SharedHandle<T> Make()
    {
        auto task = SharedHandle<T>::Make();
        EXPECT_NE(task.Get(), nullptr);
        return task;
    }
    // The rival makes a record through a kit of his own; its id.
    int32_t RivalRecord()
    {
        // 0x7F000001 is 127.0.0.1. A separate kit is used because the fixture's system stays
        // logged in as driver.
        OnlineKit::OnlineKit kit(0x7F000001, m_service.Port());
        bool called = false;
        int32_t result = -1;
        EXPECT_EQ(kit.PresenceConnect("rival", "rival@example.org", "rivalpw",
                                      [&](int32_t r, int32_t, uint32_t) {
                                          called = true;
                                          result = r;
                                      },
                                      1),
                  0);
        // One deadline covers both the login and the create below, so together they have ten
        // seconds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!called && std::chrono::steady_clock::now() < deadline) kit.PresenceProcess();
        EXPECT_EQ(result, 0);
        OnlineKit::RecordField nick;
        nick.m_sName = "STAT_NICK";
        nick.m_iType = OnlineKit::kRecordText;
        nick.m_sText = "rival";
        // Stays -1 when no reply comes in time. The caller asks for an id above 0 and so notices.
        int32_t id = -1;
        bool done = false;
        // The callback runs from within StorageThink, so the loop below must keep calling it until
        // done is set.
        kit.CreateRecord({"Photos", -1, {nick}}, [&](int32_t r, int32_t made) {
            EXPECT_EQ(r, 0);
            id = made;
            done = true;
        });
        while (!done && std::chrono::steady_clock::now() < deadline) kit.StorageThink();
        return id;
    }

    OnlineService::OnlineService m_service;
    // Declared after the service and so destroyed before it, the same order TearDown uses.
    std::unique_ptr<CGS_System> m_system;
    // Filled in by AddAccount. It is the owner id expected in records that driver creates.
    int32_t m_profileId = 0;
    int32_t m_rivalId = 0;
};

// An empty set with the columns the game's lists use here. The text "no xuid" is never sent by a
// test, so finding it in a record proves that the column's value was used.
SakeRecordSet Columns()
{
    SakeRecordSet set;
    set.SetColumns({{"recordid", GVariant::FromInt(0)},
                    {"ownerid", GVariant::FromInt(0)},
                    {"STAT_NICK", GVariant::FromText("")},
                    {"STAT_XUID", GVariant::FromText("no xuid")}});
    return set;
}

} // namespace

TEST_F(StorageService, ACreateAppendsIdOwnerTheFieldsAndTheColumnDefaults)
{
    SakeRecordSet set = Columns();
    auto create = Make<NET::GSCreateSake>();
    // The set is handed over by address and is filled when the task succeeds, so it must live
    // until the task has ended.
    create->Start("Photos", {{"STAT_NICK", GVariant::FromText("driver")}}, &set);
    ASSERT_EQ(Run(create), GSTaskState_Succeeded);
    EXPECT_GT(create->GetRecordId(), 0);
    ASSERT_EQ(set.GetRecordCount(), 1u);
    // Neither the id nor the owner was among the fields passed to Start: the task adds the id the
    // storage gave and the profile of the logged-in account.
    EXPECT_EQ(*set.GetFieldValue(0, "recordid"), GVariant::FromInt(create->GetRecordId()));
    EXPECT_EQ(*set.GetFieldValue(0, "ownerid"), GVariant::FromInt(m_profileId));
    EXPECT_EQ(set.GetFieldValue(0, "STAT_NICK")->GetString(), "driver");
    EXPECT_EQ(set.GetFieldValue(0, "STAT_XUID")->GetString(), "no xuid");
}

TEST_F(StorageService, ASearchFindingNothingSucceedsWithTheAskedColumnsAndEmptyValues)
{
    SakeRecordSet target = Columns();
    // A leftover record, there to show that a successful search clears the target even when it
    // finds nothing.
    target.AppendRecord({GVariant::FromInt(1), GVariant::FromInt(2), GVariant::FromText("stale"), GVariant::FromText("")});
    auto search = Make<NET::GSSearchSake>();
    search->SetTarget(&target);
    // The names are kept as asked, in their order and with the ".size" suffix. The search's own
    // set gets these three columns, while the target keeps its four.
    search->StartSearch("CommonData", {"HOMEPAGE", "DLCINFO_ID", "DLCINFO_ID.size"}, nullptr);
    ASSERT_EQ(Run(search), GSTaskState_Succeeded);
    const SakeRecordSet& found = search->GetRecordSet();
    EXPECT_EQ(found.GetRecordCount(), 0u);
    ASSERT_EQ(found.GetColumns().size(), 3u);
    EXPECT_EQ(found.GetColumns()[2].first, "DLCINFO_ID.size");
    EXPECT_TRUE(found.GetColumns()[0].second.IsEmpty());
    EXPECT_EQ(target.GetRecordCount(), 0u) << "the target holds what was found";
    EXPECT_EQ(target.GetColumns().size(), 4u) << "the target's columns stay";
}

TEST_F(StorageService, SearchCountUpdateAndDeleteFollowTheStorage)
{
    SakeRecordSet set = Columns();
    std::vector<int32_t> ids;
    for (const char* nick : {"one", "two", "three"}) {
        auto create = Make<NET::GSCreateSake>();
        // STAT_CAR is the number of ids gathered so far: 0 for "one", 1 for "two" and 2 for
        // "three". The set has no such column; the values are there for the storage's sort and
        // filter below.
        create->Start("Photos", {{"STAT_NICK", GVariant::FromText(nick)}, {"STAT_CAR", GVariant::FromInt(int32_t(ids.size()))}}, &set);
        ASSERT_EQ(Run(create), GSTaskState_Succeeded);
        ids.push_back(create->GetRecordId());
    }
    NET::SakeSearchParams params;
    // Sorted downwards by STAT_CAR the records are "three", "two", "one", and the maximum of two
    // cuts off the last. Finding "three" first shows that the sort comes before the cut.
    params.m_sSort = "STAT_CAR desc";
    params.m_iMaxRecords = 2;
    auto search = Make<NET::GSSearchSake>();
    search->StartSearch("Photos", {"recordid", "STAT_NICK"}, &params);
    ASSERT_EQ(Run(search), GSTaskState_Succeeded);
    ASSERT_EQ(search->GetRecordSet().GetRecordCount(), 2u);
    EXPECT_EQ(search->GetRecordSet().GetFieldValue(0, "STAT_NICK")->GetString(), "three");

    auto count = Make<NET::GSRecordCountSake>();
    count->Start("Photos", "STAT_CAR >= 1", false);
    ASSERT_EQ(Run(count), GSTaskState_Succeeded);
    // The values 1 and 2 pass the filter and 0 does not.
    EXPECT_EQ(count->GetCount(), 2);

    auto update = Make<NET::GSUpdateSake>();
    // The second record created is also at index 1 of the set, because creates append in order.
    // The task changes it in the set after the storage has accepted it.
    update->Start("Photos", ids[1], {{"STAT_NICK", GVariant::FromText("deux")}}, &set);
    ASSERT_EQ(Run(update), GSTaskState_Succeeded);
    EXPECT_EQ(set.GetFieldValue(1, "STAT_NICK")->GetString(), "deux");

    // Reads the record back by its id, which shows that the storage itself changed and not just
    // the local set.
    auto mine = Make<NET::GSSearchSake>();
    mine->StartSpecificRecords("Photos", {"STAT_NICK"}, {ids[1]});
    ASSERT_EQ(Run(mine), GSTaskState_Succeeded);
    ASSERT_EQ(mine->GetRecordSet().GetRecordCount(), 1u);
    EXPECT_EQ(mine->GetRecordSet().GetFieldValue(0, "STAT_NICK")->GetString(), "deux");

    auto remove = Make<NET::GSDeleteSake>();
    remove->Start("Photos", ids[0], &set);
    ASSERT_EQ(Run(remove), GSTaskState_Succeeded);
    EXPECT_EQ(set.GetRecordCount(), 2u);
    EXPECT_EQ(set.FindRecordWhere("recordid", GVariant::FromInt(ids[0])), nullptr);

    auto limit = Make<NET::GSRecordLimitSake>();
    limit->Start("Photos", &set);
    ASSERT_EQ(Run(limit), GSTaskState_Succeeded);
    // Three records were created and one deleted, so two are owned. The limit per owner is also
    // written into the set handed to Start, where GetRecordLimit reads it.
    int32_t perOwner = 0, owned = 0;
    limit->GetLimits(perOwner, owned);
    EXPECT_EQ(perOwner, 10);
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(set.GetRecordLimit(), 10);
}

TEST_F(StorageService, AnotherAccountsRecordIsRefusedAndTheRecordSetKeepsIt)
{
    const int32_t rivals = RivalRecord();
    ASSERT_GT(rivals, 0);
    SakeRecordSet set = Columns();
    // A record placed before the rival's, so that his is at index 1 and a change made to the wrong
    // record would show.
    set.AppendRecordFrom({{"recordid", GVariant::FromInt(12)}});
    set.AppendRecordFrom({{"recordid", GVariant::FromInt(rivals)}, {"STAT_NICK", GVariant::FromText("rival")}});

    auto remove = Make<NET::GSDeleteSake>();
    remove->Start("Photos", rivals, &set);
    ASSERT_EQ(Run(remove), GSTaskState_Failed);
    EXPECT_EQ(remove->GetResult().GetCode(), NET::GSTaskCode_NoPermission);
    EXPECT_EQ(set.GetRecordCount(), 2u);
    // A refusal is the request's failure: the session goes on.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    // Runs the full 200 milliseconds with no early way out, since a lost session could show up a
    // few frames after the refusal.
    while (std::chrono::steady_clock::now() < settle) {
        m_system->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(m_system->IsLoggedIn());

    auto update = Make<NET::GSUpdateSake>();
    update->Start("Photos", rivals, {{"STAT_NICK", GVariant::FromText("mine now")}}, &set);
    ASSERT_EQ(Run(update), GSTaskState_Failed);
    EXPECT_EQ(update->GetResult().GetCode(), NET::GSTaskCode_NoPermission);
    // The set is changed on success alone, so after the refusal it still agrees with the storage.
    EXPECT_EQ(set.GetFieldValue(1, "STAT_NICK")->GetString(), "rival");

    // Asking for another owner's records as one's own finds only one's own.
    auto mine = Make<NET::GSSearchSake>();
    mine->StartMyRecords("Photos", {"recordid"});
    ASSERT_EQ(Run(mine), GSTaskState_Succeeded);
    // The rival's record is the only one in Photos. Zero found means that the search goes by owner
    // and does not simply return the table.
    EXPECT_EQ(mine->GetRecordSet().GetRecordCount(), 0u);
}

TEST_F(StorageService, TheRecordLimitEndsACreateWithElevenAndABadFilterWithTwentyOne)
{
    auto first = Make<NET::GSCreateSake>();
    // A null set is accepted: the record is created in the storage and there is no local copy to
    // add it to.
    first->Start("Gamernames", {{"STAT_NICK", GVariant::FromText("driver")}}, nullptr);
    ASSERT_EQ(Run(first), GSTaskState_Succeeded);
    auto second = Make<NET::GSCreateSake>();
    second->Start("Gamernames", {{"STAT_NICK", GVariant::FromText("again")}}, nullptr);
    ASSERT_EQ(Run(second), GSTaskState_Failed);
    EXPECT_EQ(second->GetResult().GetCode(), NET::GSTaskCode_RecordLimitReached);
    // A failed create has no record, and its id reads -1.
    EXPECT_EQ(second->GetRecordId(), -1);

    auto count = Make<NET::GSRecordCountSake>();
    // This filter is turned down as a whole and ends in the general failure. It must not come back
    // as a count of every record.
    count->Start("Gamernames", "STAT_NICK = 'driver' OR 1 = 1", false);
    ASSERT_EQ(Run(count), GSTaskState_Failed);
    EXPECT_EQ(count->GetResult().GetCode(), NET::GSTaskCode_Failed);
}

TEST_F(StorageService, ACalendarTimeComesBackAsTheSameMoment)
{
    // 18:05 UTC on the 15th is 08:05 on the 16th in the zone set below, which is 14 hours ahead. A
    // conversion through local time would therefore change both the hour and the day checked at
    // the end.
    DateTime when;
    when.year = 2026;
    when.month = 12;
    when.day = 15;
    when.hour = 18;
    when.minute = 5;
    when.second = 9;
    const int64_t seconds = NET::CalendarTimeToSeconds(when);
    // The machine's clock zone must not matter: the test runs under one far from UTC.
    const char* zone = std::getenv("TZ");
    // Copied before the variable is changed, because the pointer from getenv may not outlive a
    // setenv.
    const std::string saved = zone ? zone : "";
    ::setenv("TZ", "Pacific/Kiritimati", 1);
    auto create = Make<NET::GSCreateSake>();
    create->Start("Photos", {{"STAT_CREATION", GVariant::FromCalendarTime(seconds)}}, nullptr);
    ASSERT_EQ(Run(create), GSTaskState_Succeeded);
    auto search = Make<NET::GSSearchSake>();
    search->StartSpecificRecords("Photos", {"STAT_CREATION"}, {create->GetRecordId()});
    ASSERT_EQ(Run(search), GSTaskState_Succeeded);
    // The zone belongs to the whole process, so later tests would inherit it. A variable that was
    // not set before is removed, not left empty.
    if (zone) ::setenv("TZ", saved.c_str(), 1);
    else ::unsetenv("TZ");
    ASSERT_EQ(search->GetRecordSet().GetRecordCount(), 1u);
    const GVariant* back = search->GetRecordSet().GetFieldValue(0, "STAT_CREATION");
    // The type must survive the storage too; a plain integer of the same seconds would not do.
    ASSERT_EQ(back->GetType(), GVariant::kCalendarTime);
    DateTime read;
    ASSERT_TRUE(NET::SecondsToCalendarTime(back->GetCalendarTime(), read));
    EXPECT_EQ(read.hour, 18);
    EXPECT_EQ(read.day, 15);
}

TEST_F(StorageService, AFileGoesUpAndComesDownWithProgress)
{
    std::vector<uint8_t> bytes(3000);
    // A pattern that shows shifted or missing data: 7, 38, 69 and so on, wrapping at a byte, so
    // index 8 gives 255 and index 9 gives 30. It repeats every 256 bytes.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 31 + 7);
    NET::CStatField data;
    data.SetBlock(bytes.data(), uint32_t(bytes.size()));
    auto upload = Make<NET::GSUploadFile>();
    upload->Start("game_image", "image/png", data);
    ASSERT_EQ(Run(upload), GSTaskState_Succeeded);
    const int32_t fileId = upload->GetFileId();
    EXPECT_GT(fileId, 0);
    // The upload writes the id the service gave into its own data field, so the caller can store
    // that field as the reference to the file.
    EXPECT_EQ(upload->GetData().GetFieldId(), fileId);
    EXPECT_EQ(upload->GetProgress(), 100);

    auto own = Make<NET::GSDownloadFile>();
    // The buffer may be larger than the file. The received size is then the file's 3000 bytes and
    // not the 4096 of the buffer.
    own->StartIntoOwnBuffer(4096, fileId);
    ASSERT_EQ(Run(own), GSTaskState_Succeeded);
    EXPECT_EQ(own->GetReceivedSize(), 3000);
    EXPECT_EQ(own->GetProgress(), 100);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), own->GetBuffer()));

    NET::RemoteFileEntry entry;
    entry.m_oBuffer = SharedHandle<OnlineBuffer>::Make(3000 + 128);
    entry.m_iFileId = fileId;
    auto shared = Make<NET::GSDownloadFile>();
    shared->StartIntoSharedBuffer(entry);
    ASSERT_EQ(Run(shared), GSTaskState_Succeeded);
    // The same address: the download writes straight into the entry's buffer, with no copy in
    // between.
    EXPECT_EQ(shared->GetBuffer(), entry.m_oBuffer->GetData());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), entry.m_oBuffer->GetData()));

    // A buffer one byte too small, an id no file has, and a negative id. The last two end with the
    // same code.
    struct Case {
        int32_t fileId;
        int32_t bufferSize;
        int32_t code;
    } failures[] = {{fileId, 2999, NET::GSTaskCode_FileTooBig}, {fileId + 50, 4096, NET::GSTaskCode_FileNotFound},
                    {-1, 4096, NET::GSTaskCode_FileNotFound}};
    for (const Case& c : failures) {
        // Eight bytes more than the download is told about, all set to 0xAB. The loop below thus
        // notices a partial write into the buffer as well as one running past its end.
        std::vector<uint8_t> buffer(size_t(c.bufferSize) + 8, 0xAB);
        auto download = Make<NET::GSDownloadFile>();
        download->StartIntoBuffer(buffer.data(), c.bufferSize, c.fileId);
        ASSERT_EQ(Run(download), GSTaskState_Failed) << c.fileId;
        EXPECT_EQ(download->GetResult().GetCode(), c.code) << c.fileId;
        EXPECT_EQ(download->GetReceivedSize(), 0);
        for (uint8_t b : buffer) ASSERT_EQ(b, 0xAB) << "nothing written";
    }
}

TEST_F(StorageService, WithoutALoginTheRequestsEndWithTwentyOneOnTheirFirstStep)
{
    m_system->BeginDisconnect();
    // Logging out takes frames, so the request is made only after the system reports that it is
    // logged out.
    ASSERT_TRUE(FramesUntil([&] { return !m_system->IsLoggedIn(); }));
    auto create = Make<NET::GSCreateSake>();
    create->Start("Photos", {{"STAT_NICK", GVariant::FromText("x")}}, nullptr);
    // Run is not used on purpose. With no Update between here and the check, the failure must come
    // from the first step, which AddTask itself takes.
    m_system->AddTask(SharedHandle<GameSpy::IGS_Task>(create));
    EXPECT_EQ(create->GetState(), GSTaskState_Failed);
    EXPECT_EQ(create->GetResult().GetCode(), NET::GSTaskCode_Failed);
    // Without a login there is no address to build, and the answer is an empty text.
    EXPECT_EQ(NET::GSDownloadFile::GetDownloadUrl(1), "");
}

TEST_F(StorageService, ACancelledTransferEndsWithTwoAndMayBeLetGoAtOnce)
{
    auto download = Make<NET::GSDownloadFile>();
    // No file has been uploaded in this test, yet the end must be the cancel and not a missing
    // file.
    download->StartIntoOwnBuffer(64, 1);
    // Cancelled before its first step: the step sends it and cancels it straight after.
    download->Cancel();
    ASSERT_EQ(Run(download), NET::GSTaskState_Cancelled);
    EXPECT_EQ(download->GetResult().GetCode(), NET::GSTaskCode_Cancelled);
    // No request is left under way, as the id of -1 also shows, so the last handle may be dropped
    // at once.
    EXPECT_TRUE(download->IsReleasable());
    EXPECT_EQ(download->GetRequestId(), -1);
    // The session carries on, and the next request is served.
    auto count = Make<NET::GSRecordCountSake>();
    count->Start("Photos", "", false);
    EXPECT_EQ(Run(count), GSTaskState_Succeeded);
}
