// The kit's record storage and file server against the local online service on loopback:
// records created, searched, counted, updated and deleted by their owner and refused to
// another account; files uploaded and downloaded, never past the asker's buffer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/onlinekit/FileHeaders.h"
#include "platform/onlinekit/OnlineKit.h"
#include "platform/onlinekit/tests/ServiceTestSupport.h"
#include "platform/onlineservice/AccountStore.h"
#include "platform/onlineservice/OnlineService.h"

using namespace OnlineKit;

namespace {

constexpr uint32_t kStorageLoopback = 0x7F000001;

RecordField IntField(const char* name, int32_t v)
{
    RecordField f;
    f.m_sName = name;
    f.m_iType = kRecordInt;
    f.m_iInt = v;
    return f;
}

RecordField TextField(const char* name, const char* v)
{
    RecordField f;
    f.m_sName = name;
    f.m_iType = kRecordText;
    f.m_sText = v;
    return f;
}

} // namespace

class RecordStorageLoopback : public kittest::ServiceWithAccounts {
protected:
    void SetUp() override
    {
        OnlineService::OnlineService::Settings settings;
        settings.recordLimits["Gamernames"] = 1;
        StartService("records-", settings);
        if (HasFatalFailure()) return;
        m_hostKit = std::make_unique<::OnlineKit::OnlineKit>(kStorageLoopback, m_service.Port());
        m_guestKit = std::make_unique<::OnlineKit::OnlineKit>(kStorageLoopback, m_service.Port());
        LogIn(*m_hostKit, "host", "host@example.org", "hostpw", m_hostId);
        LogIn(*m_guestKit, "guest", "guest@example.org", "guestpw", m_guestId);
    }

    void LogIn(::OnlineKit::OnlineKit& kit, const char* nick, const char* email, const char* password, int32_t id)
    {
        bool called = false;
        int32_t result = -1;
        ASSERT_EQ(kit.PresenceConnect(nick, email, password,
                                      [&](int32_t r, int32_t, uint32_t) {
                                          called = true;
                                          result = r;
                                      },
                                      1),
                  0);
        ASSERT_TRUE(kittest::Until([&] { kit.PresenceProcess(); }, [&] { return called; }));
        ASSERT_EQ(result, 0);
        kit.SetFileIdentity(1234, id);
    }

    int32_t Create(::OnlineKit::OnlineKit& kit, const std::vector<RecordField>& fields, int32_t& recordId,
                   const char* table = "Photos")
    {
        int32_t result = -1;
        bool done = false;
        EXPECT_NE(kit.CreateRecord({table, -1, fields},
                                   [&](int32_t r, int32_t id) {
                                       result = r;
                                       recordId = id;
                                       done = true;
                                   }),
                  0u);
        EXPECT_TRUE(kittest::Until([&] { kit.StorageThink(); }, [&] { return done; }));
        return result;
    }
    int32_t Done(::OnlineKit::OnlineKit& kit, const std::function<uint32_t(RecordStorage::DoneHandler)>& send)
    {
        int32_t result = -1;
        bool done = false;
        EXPECT_NE(send([&](int32_t r) {
                      result = r;
                      done = true;
                  }),
                  0u);
        EXPECT_TRUE(kittest::Until([&] { kit.StorageThink(); }, [&] { return done; }));
        return result;
    }
    int32_t Search(::OnlineKit::OnlineKit& kit, const RecordSearchInput& input, RecordSearchOutput& out)
    {
        int32_t result = -1;
        bool done = false;
        EXPECT_NE(kit.SearchForRecords(input,
                                       [&](int32_t r, const RecordSearchOutput& o) {
                                           result = r;
                                           out = o;
                                           done = true;
                                       }),
                  0u);
        EXPECT_TRUE(kittest::Until([&] { kit.StorageThink(); }, [&] { return done; }));
        return result;
    }
    int32_t Count(::OnlineKit::OnlineKit& kit, const char* filter)
    {
        int32_t count = -1;
        bool done = false;
        EXPECT_NE(kit.GetRecordCount({"Photos", filter, false},
                                     [&](int32_t r, int32_t c) {
                                         EXPECT_EQ(r, 0);
                                         count = c;
                                         done = true;
                                     }),
                  0u);
        EXPECT_TRUE(kittest::Until([&] { kit.StorageThink(); }, [&] { return done; }));
        return count;
    }

    // Made once the service has its port.
    std::unique_ptr<::OnlineKit::OnlineKit> m_hostKit;
    std::unique_ptr<::OnlineKit::OnlineKit> m_guestKit;
};

TEST_F(RecordStorageLoopback, OwnersCreateSearchCountUpdateAndDeleteWhileOthersAreRefused)
{
    int32_t first = -1, second = -1;
    ASSERT_EQ(Create(*m_hostKit, {TextField("STAT_NICK", "host"), IntField("STAT_CAR", 3)}, first), 0);
    ASSERT_EQ(Create(*m_hostKit, {TextField("STAT_NICK", "host"), IntField("STAT_CAR", 5)}, second), 0);
    EXPECT_GT(second, first);

    RecordSearchInput search;
    search.m_sTableName = "Photos";
    search.m_aFieldNames = {"recordid", "ownerid", "STAT_CAR"};
    search.m_sSort = "STAT_CAR desc";
    search.m_iMaxRecords = 10;
    RecordSearchOutput found;
    ASSERT_EQ(Search(*m_guestKit, search, found), 0);
    ASSERT_EQ(found.m_aRecords.size(), 2u);
    EXPECT_EQ(found.m_aRecords[0][0].m_iInt, second);
    EXPECT_EQ(found.m_aRecords[0][1].m_iInt, m_hostId);
    EXPECT_EQ(found.m_aRecords[0][2].m_sName, "STAT_CAR");
    EXPECT_EQ(found.m_aRecords[0][2].m_iInt, 5);
    EXPECT_EQ(Count(*m_guestKit, "STAT_CAR > 3"), 1);

    // Another account may read but not change or remove.
    EXPECT_EQ(Done(*m_guestKit, [&](auto h) { return m_guestKit->UpdateRecord({"Photos", first, {IntField("STAT_CAR", 9)}}, h); }),
              kRecordResultNoPermission);
    EXPECT_EQ(Done(*m_guestKit, [&](auto h) { return m_guestKit->DeleteRecord("Photos", first, h); }), kRecordResultNoPermission);
    EXPECT_EQ(Count(*m_guestKit, "STAT_CAR = 3"), 1);

    EXPECT_EQ(Done(*m_hostKit, [&](auto h) { return m_hostKit->UpdateRecord({"Photos", first, {IntField("STAT_CAR", 9)}}, h); }), 0);
    EXPECT_EQ(Count(*m_guestKit, "STAT_CAR = 9"), 1);
    EXPECT_EQ(Done(*m_hostKit, [&](auto h) { return m_hostKit->DeleteRecord("Photos", first, h); }), 0);
    EXPECT_EQ(Count(*m_guestKit, ""), 1);

    // Own records and the limit are the caller's, whatever he asks.
    bool done = false;
    int32_t limit = 0, owned = 0;
    ASSERT_NE(m_hostKit->GetRecordLimit("Photos",
                                    [&](int32_t r, int32_t l, int32_t o) {
                                        EXPECT_EQ(r, 0);
                                        limit = l;
                                        owned = o;
                                        done = true;
                                    }),
              0u);
    ASSERT_TRUE(kittest::Until([&] { m_hostKit->StorageThink(); }, [&] { return done; }));
    EXPECT_EQ(limit, 10);
    EXPECT_EQ(owned, 1);
    done = false;
    RecordSearchOutput mine;
    ASSERT_NE(m_guestKit->GetMyRecords({"Photos", {}, {"recordid"}},
                                   [&](int32_t r, const RecordSearchOutput& o) {
                                       EXPECT_EQ(r, 0);
                                       mine = o;
                                       done = true;
                                   }),
              0u);
    ASSERT_TRUE(kittest::Until([&] { m_guestKit->StorageThink(); }, [&] { return done; }));
    EXPECT_TRUE(mine.m_aRecords.empty());

    int32_t nick = -1;
    EXPECT_EQ(Create(*m_guestKit, {TextField("STAT_NICK", "guest")}, nick, "Gamernames"), 0);
    EXPECT_EQ(Create(*m_guestKit, {TextField("STAT_NICK", "again")}, nick, "Gamernames"), kRecordResultRecordLimitReached);
}

TEST_F(RecordStorageLoopback, ABadFilterIsRefusedAndTheConnectionStays)
{
    RecordSearchInput search;
    search.m_sTableName = "Photos";
    search.m_aFieldNames = {"recordid"};
    search.m_sFilter = "recordid = 1 OR 1 = 1";
    RecordSearchOutput found;
    EXPECT_NE(Search(*m_guestKit, search, found), 0);
    EXPECT_TRUE(found.m_aRecords.empty());
    EXPECT_TRUE(m_guestKit->Connected());
    EXPECT_EQ(Count(*m_guestKit, ""), 0);
}

TEST_F(RecordStorageLoopback, FilesGoUpAndComeDownByIdNeverPastTheBuffer)
{
    std::string uploadUrl;
    ASSERT_TRUE(m_hostKit->GetFileUploadUrl(uploadUrl));
    EXPECT_NE(uploadUrl.find("gameid=1234"), std::string::npos);
    EXPECT_NE(uploadUrl.find("pid=" + std::to_string(m_hostId)), std::string::npos);
    FilePost post{"game_image", "game_image", "image/png", std::vector<uint8_t>(5000)};
    for (size_t i = 0; i < post.m_aData.size(); ++i) post.m_aData[i] = uint8_t(i * 13);
    int32_t httpResult = -1;
    const int32_t upload = m_hostKit->HttpPostFile(uploadUrl, post, [&](int32_t, int32_t r) { httpResult = r; });
    ASSERT_GE(upload, 0);
    ASSERT_TRUE(kittest::Until([&] { m_hostKit->StorageThink(); }, [&] { return httpResult != -1; }));
    EXPECT_EQ(httpResult, kHttpSuccess);
    int32_t fileId = -1, fileResult = -1;
    ASSERT_TRUE(ReadFileIdHeader(m_hostKit->GetReplyHeaders(upload), fileId));
    ASSERT_TRUE(ReadFileResultHeader(m_hostKit->GetReplyHeaders(upload), fileResult));
    EXPECT_EQ(fileResult, 0);

    struct Case {
        int32_t fileId;
        uint32_t bufferSize;
        int32_t fileResult;
    } cases[] = {{fileId, 6000, 0}, {fileId, 5000, 0}, {fileId, 4999, 5}, {fileId + 100, 6000, 4}};
    for (const Case& c : cases) {
        std::string url;
        ASSERT_TRUE(m_guestKit->GetFileDownloadUrl(c.fileId, url));
        std::vector<uint8_t> buffer(c.bufferSize + 16, 0xEE);
        uint32_t received = 0;
        httpResult = -1;
        const int32_t request = m_guestKit->HttpGetFile(
            url, buffer.data(), c.bufferSize, [&](int32_t, uint32_t got, uint32_t) { received = got; },
            [&](int32_t, int32_t r) { httpResult = r; });
        ASSERT_GE(request, 0);
        ASSERT_TRUE(kittest::Until([&] { m_guestKit->StorageThink(); }, [&] { return httpResult != -1; }));
        EXPECT_EQ(httpResult, kHttpSuccess);
        int32_t result = -1;
        ASSERT_TRUE(ReadFileResultHeader(m_guestKit->GetReplyHeaders(request), result));
        EXPECT_EQ(result, c.fileResult) << c.bufferSize;
        for (size_t i = c.bufferSize; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0xEE) << "written past the buffer";
        if (c.fileResult == 0) {
            EXPECT_EQ(received, 5000u);
            EXPECT_TRUE(std::equal(post.m_aData.begin(), post.m_aData.end(), buffer.begin()));
        }
    }
}

TEST_F(RecordStorageLoopback, AnUploadBeyondTwoMebibytesIsRefusedByTheFileServer)
{
    std::string url;
    ASSERT_TRUE(m_hostKit->GetFileUploadUrl(url));
    FilePost post{"big", "big", "", std::vector<uint8_t>(OnlineService::kMaxStoredFileSize + 1)};
    int32_t httpResult = -1;
    const int32_t upload = m_hostKit->HttpPostFile(url, post, [&](int32_t, int32_t r) { httpResult = r; });
    ASSERT_GE(upload, 0);
    ASSERT_TRUE(kittest::Until([&] { m_hostKit->StorageThink(); }, [&] { return httpResult != -1; }));
    int32_t result = -1, fileId = -1;
    ASSERT_TRUE(ReadFileResultHeader(m_hostKit->GetReplyHeaders(upload), result));
    EXPECT_EQ(result, 5);
    EXPECT_FALSE(ReadFileIdHeader(m_hostKit->GetReplyHeaders(upload), fileId));
    EXPECT_TRUE(m_hostKit->Connected());
}

TEST(FileHeaders, ReadTheFileServersNumbers)
{
    struct Case {
        const char* headers;
        bool hasResult;
        int32_t result;
        bool hasId;
        int32_t id;
    } cases[] = {
        {"Sake-File-Result: 0\r\nSake-File-Id: 17\r\n", true, 0, true, 17},
        {"HTTP/1.1 200 OK\r\nsake-file-result:5\r\n", true, 5, false, 0},
        {"Sake-File-Result: -4 \r\n", true, -4, false, 0},
        {"Sake-File-Result: \r\nSake-File-Id: x\r\n", false, 0, false, 0},
        {"Sake-File-Result: 99999999999\r\n", false, 0, false, 0},
        {"X-Sake-File-Result: 0\r\n", false, 0, false, 0},
        {"Sake-File-Id: 2147483647", false, 0, true, 2147483647},
        {"Sake-File-Id: 1 2\r\n", false, 0, false, 0},
        {"", false, 0, false, 0},
    };
    for (const Case& c : cases) {
        int32_t result = -7, id = -7;
        EXPECT_EQ(ReadFileResultHeader(c.headers, result), c.hasResult) << c.headers;
        EXPECT_EQ(ReadFileIdHeader(c.headers, id), c.hasId) << c.headers;
        if (c.hasResult) EXPECT_EQ(result, c.result) << c.headers;
        if (c.hasId) EXPECT_EQ(id, c.id) << c.headers;
    }
}

TEST(RecordStorageService, ATableFileInTheDataFolderIsPublishedInCommonDataAndNoneByDefault)
{
    const std::string folder = QelTest::TempFolder() + "service-data";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const bool withTable : {false, true}) {
        if (withTable) {
            std::FILE* f = std::fopen((folder + "/dlcinfo.bin").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("compressed table", f);
            std::fclose(f);
        }
        const std::string db = QelTest::TempFolder() + "published.db";
        std::filesystem::remove(db);
        int32_t id = 0;
        {
            OnlineService::AccountStore store;
            std::string error;
            ASSERT_TRUE(store.Open(db, error)) << error;
            ASSERT_TRUE(store.AddAccount("guest", "guest@example.org", "guestpw", id, error)) << error;
        }
        OnlineService::OnlineService service;
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        settings.dataFolder = folder;
        std::string error;
        ASSERT_TRUE(service.Start(settings, error)) << error;
        ::OnlineKit::OnlineKit kit(kStorageLoopback, service.Port());
        bool called = false;
        ASSERT_EQ(kit.PresenceConnect("guest", "guest@example.org", "guestpw",
                                      [&](int32_t, int32_t, uint32_t) { called = true; }, 1),
                  0);
        ASSERT_TRUE(kittest::Until([&] { kit.PresenceProcess(); }, [&] { return called; }));
        RecordSearchInput search;
        search.m_sTableName = "CommonData";
        search.m_aFieldNames = {"DLCINFO_ID", "DLCINFO_ID.size"};
        search.m_iMaxRecords = 1;
        bool done = false;
        RecordSearchOutput found;
        ASSERT_NE(kit.SearchForRecords(search,
                                       [&](int32_t r, const RecordSearchOutput& o) {
                                           EXPECT_EQ(r, 0);
                                           found = o;
                                           done = true;
                                       }),
                  0u);
        ASSERT_TRUE(kittest::Until([&] { kit.StorageThink(); }, [&] { return done; }));
        if (!withTable) {
            EXPECT_TRUE(found.m_aRecords.empty());
            continue;
        }
        ASSERT_EQ(found.m_aRecords.size(), 1u);
        EXPECT_EQ(found.m_aRecords[0][1].m_iInt, 16);
        kit.SetFileIdentity(1, id);
        std::string url;
        ASSERT_TRUE(kit.GetFileDownloadUrl(found.m_aRecords[0][0].m_iInt, url));
        std::vector<uint8_t> buffer(64);
        int32_t http = -1;
        ASSERT_GE(kit.HttpGetFile(url, buffer.data(), 64, nullptr, [&](int32_t, int32_t r) { http = r; }), 0);
        ASSERT_TRUE(kittest::Until([&] { kit.StorageThink(); }, [&] { return http != -1; }));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.data())), "compressed table");
    }
}

TEST(RecordStorageService, TheHomePageIsPublishedInCommonDataWithOrWithoutATable)
{
    const std::string folder = QelTest::TempFolder() + "service-home";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const bool withTable : {false, true}) {
        SCOPED_TRACE(withTable ? "with a table" : "without a table");
        if (withTable) {
            std::FILE* f = std::fopen((folder + "/dlcinfo.bin").c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fputs("table", f);
            std::fclose(f);
        }
        const std::string db = QelTest::TempFolder() + "home.db";
        std::filesystem::remove(db);
        {
            OnlineService::AccountStore store;
            std::string error;
            int32_t id = 0;
            ASSERT_TRUE(store.Open(db, error)) << error;
            ASSERT_TRUE(store.AddAccount("guest", "guest@example.org", "guestpw", id, error)) << error;
        }
        OnlineService::OnlineService service;
        OnlineService::OnlineService::Settings settings;
        settings.databasePath = db;
        settings.dataFolder = folder;
        settings.homePage = "http://photos.example/gallery";
        std::string error;
        ASSERT_TRUE(service.Start(settings, error)) << error;
        ::OnlineKit::OnlineKit kit(kStorageLoopback, service.Port());
        bool called = false;
        ASSERT_EQ(kit.PresenceConnect("guest", "guest@example.org", "guestpw",
                                      [&](int32_t, int32_t, uint32_t) { called = true; }, 1),
                  0);
        ASSERT_TRUE(kittest::Until([&] { kit.PresenceProcess(); }, [&] { return called; }));
        // The photo pages ask for the home page, the content fetch for the table: both find
        // their field in the one record.
        RecordSearchInput search;
        search.m_sTableName = "CommonData";
        search.m_aFieldNames = {"HOMEPAGE", "DLCINFO_ID", "DLCINFO_ID.size"};
        search.m_iMaxRecords = 1;
        bool done = false;
        int32_t result = -1;
        RecordSearchOutput found;
        ASSERT_NE(kit.SearchForRecords(search,
                                       [&](int32_t r, const RecordSearchOutput& o) {
                                           result = r;
                                           found = o;
                                           done = true;
                                       }),
                  0u);
        ASSERT_TRUE(kittest::Until([&] { kit.StorageThink(); }, [&] { return done; }));
        ASSERT_EQ(result, 0);
        ASSERT_EQ(found.m_aRecords.size(), 1u);
        ASSERT_EQ(found.m_aRecords[0].size(), 3u);
        EXPECT_EQ(found.m_aRecords[0][0].m_iType, kRecordWideText);
        EXPECT_EQ(found.m_aRecords[0][0].m_sText, "http://photos.example/gallery");
        if (withTable) {
            EXPECT_NE(found.m_aRecords[0][1].m_iInt, 0);
            EXPECT_EQ(found.m_aRecords[0][2].m_iInt, 5);
        } else {
            EXPECT_EQ(found.m_aRecords[0][1].m_iInt, 0) << "no table: the id 0, the fetch stops there";
            EXPECT_EQ(found.m_aRecords[0][2].m_iInt, 0);
        }
    }
}
