// The statistics reader: what a read request asks of the kit's record storage, how the
// replies become rows, the cached record count, failures and the time-out.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "libs/network/service/GS_NetStatsManager.h"
#include "libs/network/statistics/AtlasRuleset.h"
#include "libs/iolib/RamDrive.h"
#include "libs/xmllib/fuzz/RamXmlDocument.h"

namespace stats_reader_test {

using NET::StatsReadRequest;
using NET::StatsResultSet;
using OnlineKit::Record;
using OnlineKit::RecordField;
using OnlineKit::RecordSearchOutput;

// Holds the requests the reader sends and lets the test answer them.
class ScriptedStorage : public OnlineKit::RecordStorage {
public:
    // A refusal returns 0 and records nothing. Otherwise the request is copied, its handler kept
    // and a handle above 0 returned; no reply comes until the test calls m_search. A later search
    // overwrites the handler, so a test that wants to reply late must copy it first.
    uint32_t SearchForRecords(const OnlineKit::RecordSearchInput& input, SearchHandler handler) override
    {
        if (m_bRefuse) return 0;
        m_aSearches.push_back(input);
        m_search = std::move(handler);
        return ++m_uiHandle;
    }
    // Works like the search but keeps its handler apart, so a test can answer the rows and leave
    // the count open.
    uint32_t GetRecordCount(const OnlineKit::RecordCountInput& input, CountHandler handler) override
    {
        if (m_bRefuse) return 0;
        m_aCounts.push_back(input);
        m_count = std::move(handler);
        return ++m_uiHandle;
    }

    std::vector<OnlineKit::RecordSearchInput> m_aSearches;
    std::vector<OnlineKit::RecordCountInput> m_aCounts;
    SearchHandler m_search;
    CountHandler m_count;
    // Refuses searches and counts alike.
    bool m_bRefuse = false;
    // Raised before it is returned, so the first handle is 1 and 0 stays free to mean a refusal.
    uint32_t m_uiHandle = 0;
};

class ScriptedService : public NET::IStatsService {
public:
    bool IsLoggedIn() const override { return m_bLoggedIn; }
    OnlineKit::RecordStorage* GetRecordStorage() override { return m_pStorage; }
    bool m_bLoggedIn = true;
    // Not owned. It is null until the fixture or the test sets it, which must happen before a read
    // is stepped.
    OnlineKit::RecordStorage* m_pStorage = nullptr;
};

// Keeps a copy of what each outcome carried.
struct Outcome {
    // Neither 0 nor -1, the two codes the tests look for, so an outcome that was never filled in
    // cannot pass for a real one.
    int32_t code = 99;
    bool success = false;
    bool hadRows = false;
    uint32_t rows = 0;
    int32_t total = -1;
    int32_t tableId = 0;
    std::vector<NET::StatsResultRow> rowCopies;
    size_t columns = 0;
};

class RecordingHandler : public NET::CStatsCallbackHandler {
public:
    // Copies what the tests need while the call lasts, so none of them has to hold on to the
    // result set. A failed read passes a null result, which leaves hadRows false and the defaults
    // in place. The follow-up read starts last, after the outcome is stored.
    void OnStatsResult(int32_t code, const StatsResultSet* result, bool success) override
    {
        Outcome o;
        o.code = code;
        o.success = success;
        o.hadRows = result != nullptr;
        if (result) {
            o.rows = result->GetRowCount();
            o.total = result->GetTotalCount();
            o.tableId = result->GetTableId();
            o.columns = result->GetColumns().size();
            for (uint32_t i = 0; i < result->GetRowCount(); ++i) o.rowCopies.push_back(result->GetRow(i));
        }
        m_aOutcomes.push_back(o);
        if (m_pNext) {
            NET::CGS_NetStatsManager* manager = m_pManager;
            const StatsReadRequest* next = m_pNext;
            // Cleared before Read, so the follow-up starts once and its own outcome does not start
            // another.
            m_pNext = nullptr;
            m_bStartedNext = manager->Read(*next, this);
        }
    }
    std::vector<Outcome> m_aOutcomes;
    // A read to start from inside the handler.
    NET::CGS_NetStatsManager* m_pManager = nullptr;
    // Not owned; the request must live until the handler has run.
    const StatsReadRequest* m_pNext = nullptr;
    bool m_bStartedNext = false;
};

// The category letter ties the stats to the tables: table 1 is the player table with stats 10 and
// 11, table 2 the game table with stats 20 and 21. The ids used throughout the tests come from
// here.
const char* const kDescription = R"(<GameSpy><tables>
<t class="Player" name="PlayerStats" alias="PLAYER" id="1" preset="true" atlascategory="P"/>
<t class="Game" name="GameStats" alias="GAME" id="2" atlascategory="G"/>
</tables><Atlas>
<Stat category="P" name="STAT_POINTS_ALL" id="10"/><Stat category="P" name="STAT_DISTANCE_ALL" id="11"/>
<Stat category="G" name="STAT_G_GAMES_PLAYED" id="20"/><Stat category="G" name="STAT_G_TIME" id="21"/>
</Atlas></GameSpy>)";

// The type tag and the member holding the value must agree, so both are set together.
RecordField Int(const char* name, int32_t v)
{
    RecordField f;
    f.m_sName = name;
    f.m_iType = OnlineKit::kRecordInt;
    f.m_iInt = v;
    return f;
}

RecordField Text(const char* name, const char* text)
{
    RecordField f;
    f.m_sName = name;
    f.m_iType = OnlineKit::kRecordText;
    f.m_sText = text;
    return f;
}

// Game-table records of one column.
RecordSearchOutput GameRows(int n)
{
    RecordSearchOutput out;
    // Values fall by one from 100, so three rows hold 100, 99 and 98, in keeping with a descending
    // sort.
    for (int i = 0; i < n; ++i) out.m_aRecords.push_back(Record{Int("STAT_G_GAMES_PLAYED", 100 - i)});
    return out;
}

// A plain page of the game table with one column, sorted by that column. Sort order 1 becomes
// "desc" and 0 "asc". Tests for other kinds of read start from this request and change the query
// kind.
StatsReadRequest GamePage(int32_t first, int32_t rows, int32_t sortOrder = 1)
{
    StatsReadRequest r;
    r.AddTable(2);
    r.AddColumn(20, "games", 0);
    r.SetFirstRow(first);
    r.SetRowCount(rows);
    r.SetQueryKind(0);
    r.SetSort(20, sortOrder);
    return r;
}

class StatsReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        static const char* const kName = "ReaderRuleset.xml";
        // A file left under this name is removed first, and the description is removed again once
        // loaded, since the ruleset is read from the drive in Load and the tests need the file no
        // further.
        CXR_RamDrive::GetInstance()->RemoveFile(kName);
        ASSERT_TRUE(PutXmlDocument(kName, reinterpret_cast<const uint8_t*>(kDescription), std::strlen(kDescription)));
        ASSERT_TRUE(m_ruleset.Load(kName)) << m_ruleset.GetLastError();
        CXR_RamDrive::GetInstance()->RemoveFile(kName);
        // The ruleset is set on the manager class, not on one manager, so it also serves the
        // managers that some tests build for themselves.
        NET::CGS_NetStatsManager::SetRuleset(&m_ruleset);
        m_service.m_pStorage = &m_storage;
        m_handler.m_pManager = &m_manager;
    }
    // Runs before the fixture's members are destroyed, so the class is not left pointing at a dead
    // ruleset.
    void TearDown() override { NET::CGS_NetStatsManager::SetRuleset(nullptr); }

    // One service step, then one frame.
    void Step(float frameTime = 0.016f)
    {
        // UpdateTask sends the waiting search and Update hands a finished read to the handler. A
        // whole read therefore takes two steps: one to send, then the replies, then one to
        // deliver.
        m_manager.GetReader().UpdateTask();
        m_manager.Update(frameTime);
    }

    NET::AtlasRuleset m_ruleset;
    ScriptedStorage m_storage;
    ScriptedService m_service;
    RecordingHandler m_handler;
    // Declared last, so it is built after the service it points to and destroyed before the
    // service, the storage, the handler and the ruleset.
    NET::CGS_NetStatsManager m_manager{nullptr, &m_service};
};

TEST_F(StatsReader, APageAsksTheCountOnceAndAShortPageLowersTheCachedTotal)
{
    const StatsReadRequest page = GamePage(40, 20);
    ASSERT_TRUE(m_manager.Read(page, &m_handler));
    EXPECT_TRUE(m_manager.IsBusy());
    Step();
    ASSERT_EQ(m_storage.m_aSearches.size(), 1u);
    const OnlineKit::RecordSearchInput& sent = m_storage.m_aSearches[0];
    EXPECT_EQ(sent.m_sTableName, "GameStats");
    EXPECT_EQ(sent.m_aFieldNames, std::vector<std::string>{"STAT_G_GAMES_PLAYED"});
    EXPECT_EQ(sent.m_iOffset, 40);
    EXPECT_EQ(sent.m_iMaxRecords, 20);
    EXPECT_EQ(sent.m_sSort, "STAT_G_GAMES_PLAYED desc");
    EXPECT_FALSE(sent.m_bCache);
    // The count is asked for from within the rows' reply, with no step between. The read is not
    // complete until that count is answered too.
    m_storage.m_search(0, GameRows(5));
    ASSERT_EQ(m_storage.m_aCounts.size(), 1u);
    EXPECT_EQ(m_storage.m_aCounts[0].m_sTableName, "GameStats");
    m_storage.m_count(0, 45);
    Step();
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 1u);
    EXPECT_EQ(m_handler.m_aOutcomes[0].code, 0);
    EXPECT_EQ(m_handler.m_aOutcomes[0].rows, 5u);
    EXPECT_EQ(m_handler.m_aOutcomes[0].total, 45);
    EXPECT_EQ(m_handler.m_aOutcomes[0].tableId, 2);
    EXPECT_FALSE(m_manager.IsBusy());

    // Rows went away since: the same page now returns 3.
    ASSERT_TRUE(m_manager.Read(page, &m_handler));
    Step();
    // Three rows where twenty were asked for mean that the table ends here, so the total becomes
    // 40 + 3 = 43 in place of the cached 45.
    m_storage.m_search(0, GameRows(3));
    Step();
    EXPECT_EQ(m_storage.m_aCounts.size(), 1u) << "the cached count serves the same table and filter";
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 2u);
    EXPECT_EQ(m_handler.m_aOutcomes[1].total, 43);
}

TEST_F(StatsReader, ReadsDifferingOnlyInSortOrderShareTheCountUntilItIsCleared)
{
    // Descending first, then ascending, over the same table and filter.
    for (int32_t order : {1, 0}) {
        ASSERT_TRUE(m_manager.Read(GamePage(0, 10, order), &m_handler));
        Step();
        EXPECT_TRUE(m_storage.m_aSearches.back().m_bCache) << "a first page may be cached by the service";
        EXPECT_EQ(m_storage.m_aSearches.back().m_sSort, order ? "STAT_G_GAMES_PLAYED desc" : "STAT_G_GAMES_PLAYED asc");
        // A full page of ten says nothing about where the table ends, so the cached 300 is left as
        // it is.
        m_storage.m_search(0, GameRows(10));
        // Answered in the first pass only. The second read finds the count in the cache and asks
        // for none, so m_count would still be the first read's handler.
        if (order == 1) m_storage.m_count(0, 300);
        Step();
    }
    EXPECT_EQ(m_storage.m_aCounts.size(), 1u);
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 2u);
    EXPECT_EQ(m_handler.m_aOutcomes[1].total, 300);
    // With the cache emptied, the same request has to ask for the count again, which makes the
    // second one.
    m_manager.ClearCountCache();
    ASSERT_TRUE(m_manager.Read(GamePage(0, 10), &m_handler));
    Step();
    m_storage.m_search(0, GameRows(10));
    EXPECT_EQ(m_storage.m_aCounts.size(), 2u);
}

TEST_F(StatsReader, AReadAroundAPlayerAsksForTheRecordsAroundHisOwnerId)
{
    StatsReadRequest r = GamePage(0, 10);
    // Kind 1 centres the read on a player. His id goes into the target filter, and the list of
    // owner ids stays empty. For ten rows the request asks for 4 surrounding records.
    r.SetQueryKind(1);
    r.AddPlayerId(123);
    ASSERT_TRUE(m_manager.Read(r, &m_handler));
    Step();
    ASSERT_EQ(m_storage.m_aSearches.size(), 1u);
    EXPECT_EQ(m_storage.m_aSearches[0].m_uiSurroundingCount, 4u);
    EXPECT_EQ(m_storage.m_aSearches[0].m_sTargetFilter, "ownerid = 123");
    EXPECT_TRUE(m_storage.m_aSearches[0].m_aOwnerIds.empty());
}

TEST_F(StatsReader, AReadOfListedPlayersSendsTheirLowIdsAndHasNoTotal)
{
    // The first row of 30 and the row count of 10 are there to be overridden: a list of players is
    // sent from offset 0 with room for exactly the two listed.
    StatsReadRequest r = GamePage(30, 10);
    r.SetQueryKind(2);
    // Needs more than 32 bits. Its low half is 7, and that is what the search must carry.
    r.AddPlayerId(0x100000007ull);
    r.AddPlayerId(9);
    ASSERT_TRUE(m_manager.Read(r, &m_handler));
    Step();
    ASSERT_EQ(m_storage.m_aSearches.size(), 1u);
    EXPECT_EQ(m_storage.m_aSearches[0].m_iOffset, 0);
    EXPECT_EQ(m_storage.m_aSearches[0].m_iMaxRecords, 2);
    EXPECT_EQ(m_storage.m_aSearches[0].m_aOwnerIds, (std::vector<uint32_t>{7, 9}));
    m_storage.m_search(0, GameRows(2));
    Step();
    // For listed players no count is asked for, so the rows alone complete the read and the total
    // stays 0.
    EXPECT_TRUE(m_storage.m_aCounts.empty());
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 1u);
    EXPECT_EQ(m_handler.m_aOutcomes[0].total, 0);
    EXPECT_EQ(m_handler.m_aOutcomes[0].rows, 2u);
}

TEST_F(StatsReader, AnExcludedValueBecomesANotFilterOnTheFirstColumnWithItsSign)
{
    // The excluded value comes as two 32-bit halves that form one signed 64-bit number. Low -7
    // with high -1 is -7, and low 0 with high 1 is 2^32 = 4294967296; a filter built from the low
    // half alone would get the last case wrong.
    struct Case {
        int32_t low, high;
        const char* filter;
    } cases[] = {{7, 0, "NOT STAT_G_GAMES_PLAYED = 7"},
                 {-7, -1, "NOT STAT_G_GAMES_PLAYED = -7"},
                 {0, 1, "NOT STAT_G_GAMES_PLAYED = 4294967296"}};
    for (const Case& c : cases) {
        StatsReadRequest r = GamePage(0, 10);
        r.SetRange(c.low, c.high);
        ASSERT_TRUE(m_manager.Read(r, &m_handler));
        Step();
        EXPECT_EQ(m_storage.m_aSearches.back().m_sFilter, c.filter);
        // A failure code ends the read without a count, which frees the manager for the next case,
        // since it takes one read at a time.
        m_storage.m_search(1, {});
        Step();
    }
}

// For the player table the reader adds three fields behind the requested columns: "row" becomes
// the rank, "ownerid" the player id and "STAT_NICK" the name. They fill the row's own members and
// do not appear among its values, so the result still has two columns.
TEST_F(StatsReader, PlayerTableRowsTakeNameIdAndRankFromTheAddedFields)
{
    StatsReadRequest r;
    r.AddTable(1);
    r.AddColumn(10, "points", 0);
    r.AddColumn(11, "distance", 0);
    r.SetRowCount(2);
    r.SetQueryKind(2);
    r.AddPlayerId(5);
    r.AddPlayerId(6);
    ASSERT_TRUE(m_manager.Read(r, &m_handler));
    Step();
    ASSERT_EQ(m_storage.m_aSearches.size(), 1u);
    EXPECT_EQ(m_storage.m_aSearches[0].m_aFieldNames,
              (std::vector<std::string>{"STAT_POINTS_ALL", "STAT_DISTANCE_ALL", "row", "ownerid", "STAT_NICK"}));
    RecordSearchOutput out;
    // The fields follow the order of the names sent. The owner id is negative on purpose, to show
    // how it is widened.
    out.m_aRecords.push_back(
        Record{Int("STAT_POINTS_ALL", 70), Int("STAT_DISTANCE_ALL", 9), Int("row", 3), Int("ownerid", -2), Text("STAT_NICK", "Ana")});
    // A short record keeps its missing values empty.
    out.m_aRecords.push_back(Record{Int("STAT_POINTS_ALL", 40)});
    m_storage.m_search(0, out);
    Step();
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 1u);
    const Outcome& o = m_handler.m_aOutcomes[0];
    ASSERT_EQ(o.rows, 2u);
    EXPECT_EQ(o.columns, 2u);
    const NET::StatsResultRow& first = o.rowCopies[0];
    EXPECT_EQ(first.m_sName, u"Ana");
    // The 32-bit -2 is widened with its sign, which fills the upper half with ones.
    EXPECT_EQ(first.m_uiPlayerId, 0xFFFFFFFFFFFFFFFEull);
    EXPECT_EQ(first.m_iRank, 3);
    ASSERT_EQ(first.m_aValues.size(), 2u);
    EXPECT_EQ(first.m_aValues[0].GetInt32(), 70);
    EXPECT_EQ(first.m_aValues[0].GetFieldId(), 10);
    EXPECT_EQ(first.m_aValues[1].GetInt32(), 9);
    EXPECT_EQ(first.m_aValues[1].GetFieldId(), 11);
    const NET::StatsResultRow& second = o.rowCopies[1];
    EXPECT_EQ(second.m_aValues[0].GetInt32(), 40);
    EXPECT_FALSE(second.m_aValues[1].IsSet());
    EXPECT_TRUE(second.m_sName.empty());
}

// The game table's search asks for no owner id, so there is none to put into the row; the table
// id, 2, stands in its place.
TEST_F(StatsReader, OtherTableRowsCarryTheTableIdAsPlayerId)
{
    ASSERT_TRUE(m_manager.Read(GamePage(0, 1), &m_handler));
    Step();
    m_storage.m_search(0, GameRows(1));
    m_storage.m_count(0, 1);
    Step();
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 1u);
    EXPECT_EQ(m_handler.m_aOutcomes[0].rowCopies[0].m_uiPlayerId, 2u);
}

TEST_F(StatsReader, FailedReadsGiveMinusOneWithoutRowsAtTheNextFrame)
{
    // The first four cases fail before the storage records a search, the last two on a reply. The
    // searches column tells these apart, and the handler must see the same outcome in both groups.
    struct Case {
        const char* what;
        bool loggedIn;
        int32_t table;
        bool refuse;
        int32_t searchResult;
        int32_t countResult;
        size_t searches;
    } cases[] = {
        {"not logged in", false, 2, false, 0, 0, 0},
        {"no table in the description", true, 77, false, 0, 0, 0},
        {"no table named", true, -1, false, 0, 0, 0},
        {"search not sent", true, 2, true, 0, 0, 0},
        {"search refused", true, 2, false, 3, 0, 1},
        {"count refused", true, 2, false, 0, 5, 1},
    };
    // Each case gets its own storage, service, handler and manager, so the sizes checked below
    // start from zero.
    for (const Case& c : cases) {
        ScriptedStorage storage;
        storage.m_bRefuse = c.refuse;
        ScriptedService service;
        service.m_bLoggedIn = c.loggedIn;
        service.m_pStorage = &storage;
        RecordingHandler handler;
        NET::CGS_NetStatsManager manager(nullptr, &service);
        StatsReadRequest r;
        // In the case table, -1 means that no table is added at all.
        if (c.table != -1) r.AddTable(c.table);
        r.AddColumn(20, "games", 0);
        r.SetRowCount(10);
        // Read accepts even a request that is bound to fail. The failure comes through the
        // handler, so a caller must not take true for success.
        ASSERT_TRUE(manager.Read(r, &handler)) << c.what;
        manager.GetReader().UpdateTask();
        // The handler is empty when no search went out, and calling an empty one would throw.
        // Likewise m_count is set only after a search reply that succeeded, so the "search
        // refused" case skips the next line.
        if (storage.m_search) storage.m_search(c.searchResult, GameRows(2));
        if (storage.m_count) storage.m_count(c.countResult, 2);
        manager.Update(0.016f);
        EXPECT_EQ(storage.m_aSearches.size(), c.searches) << c.what;
        ASSERT_EQ(handler.m_aOutcomes.size(), 1u) << c.what;
        EXPECT_EQ(handler.m_aOutcomes[0].code, -1) << c.what;
        EXPECT_FALSE(handler.m_aOutcomes[0].success) << c.what;
        EXPECT_FALSE(handler.m_aOutcomes[0].hadRows) << c.what;
        EXPECT_FALSE(manager.IsBusy()) << c.what;
    }
}

TEST_F(StatsReader, NoReplyWithinFiftySecondsFailsAndTheLateReplyIsIgnored)
{
    ASSERT_TRUE(m_manager.Read(GamePage(0, 10), &m_handler));
    // A frame time of zero sends the search without using up any of the time-out, so the sums
    // below are exact: 49 × 1.0 + 0.99 = 49.99, and the last 0.01 reaches 50.
    Step(0.0f);
    // Copied now, because the next read's search replaces m_search.
    OnlineKit::RecordStorage::SearchHandler late = m_storage.m_search;
    for (int i = 0; i < 49; ++i) m_manager.Update(1.0f);
    m_manager.Update(0.99f);
    EXPECT_TRUE(m_handler.m_aOutcomes.empty()) << "49.99 s is still within the time-out";
    m_manager.Update(0.01f);
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 1u);
    EXPECT_EQ(m_handler.m_aOutcomes[0].code, -1);
    // The next read is under way when the first read's reply turns up.
    ASSERT_TRUE(m_manager.Read(GamePage(0, 10), &m_handler));
    Step();
    // Were this taken for the running read's reply, a count request would follow at once. None
    // does, and the second read stays busy, waiting for its own rows.
    late(0, GameRows(10));
    EXPECT_TRUE(m_storage.m_aCounts.empty());
    m_manager.Update(0.016f);
    EXPECT_EQ(m_handler.m_aOutcomes.size(), 1u);
    EXPECT_TRUE(m_manager.IsBusy());
}

TEST_F(StatsReader, AServiceErrorEndsTheRunningReadAtTheNextFrameAndTheLateReplyIsIgnored)
{
    // Once with the search out, once with the rows in and the count out.
    for (bool rowsIn : {false, true}) {
        m_handler.m_aOutcomes.clear();
        // Makes sure that the second pass has to ask for a count, so that there is one left open
        // when the error strikes.
        m_manager.ClearCountCache();
        ASSERT_TRUE(m_manager.Read(GamePage(0, 10), &m_handler));
        Step();
        OnlineKit::RecordStorage::SearchHandler search = m_storage.m_search;
        if (rowsIn) search(0, GameRows(4));
        // Empty in the first pass, where no count was asked for, and not called there.
        OnlineKit::RecordStorage::CountHandler count = m_storage.m_count;
        m_manager.GetReader().OnServiceError();
        m_manager.Update(0.016f);
        ASSERT_EQ(m_handler.m_aOutcomes.size(), 1u) << "rows in " << rowsIn;
        EXPECT_EQ(m_handler.m_aOutcomes[0].code, -1);
        EXPECT_FALSE(m_handler.m_aOutcomes[0].hadRows);
        EXPECT_FALSE(m_manager.IsBusy());
        // Answers whichever request was open at the error. The read has already been reported, so
        // a second outcome must not appear.
        if (rowsIn) count(0, 4);
        else search(0, GameRows(4));
        m_manager.Update(0.016f);
        EXPECT_EQ(m_handler.m_aOutcomes.size(), 1u) << "rows in " << rowsIn;
    }
    // The next read runs as ever.
    ASSERT_TRUE(m_manager.Read(GamePage(0, 10), &m_handler));
    Step();
    m_storage.m_search(0, GameRows(3));
    m_storage.m_count(0, 3);
    Step();
    // One outcome is left from the loop's second pass, which cleared the list at its start, and
    // one comes from this read.
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 2u);
    EXPECT_EQ(m_handler.m_aOutcomes[1].code, 0);
    EXPECT_EQ(m_handler.m_aOutcomes[1].rows, 3u);
}

TEST_F(StatsReader, OneReadAtATimeAndTheHandlerMayStartTheNext)
{
    const StatsReadRequest page = GamePage(0, 10);
    ASSERT_TRUE(m_manager.Read(page, &m_handler));
    // Refused because the first read is still running; the refusal leaves that read untouched, as
    // its four rows show below.
    EXPECT_FALSE(m_manager.Read(GamePage(10, 10), &m_handler));
    Step();
    // Set after the first search is out. The handler then calls Read from within Update, which
    // works only if the manager counts the first read as finished before it calls the handler.
    m_handler.m_pNext = &page;
    m_storage.m_search(0, GameRows(4));
    m_storage.m_count(0, 4);
    Step();
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 1u);
    EXPECT_EQ(m_handler.m_aOutcomes[0].rows, 4u);
    EXPECT_TRUE(m_handler.m_bStartedNext);
    EXPECT_TRUE(m_manager.IsBusy());
    // The follow-up was accepted inside the last frame, but its search goes out with the next
    // service step.
    Step();
    EXPECT_EQ(m_storage.m_aSearches.size(), 2u);
}

TEST_F(StatsReader, RequestsPastTheServiceLimitsFailInsteadOfBeingCut)
{
    // Thirty columns fit into the request, but the player table adds three fields of its own,
    // making 33 names.
    StatsReadRequest wide;
    wide.AddTable(1);
    for (int32_t i = 0; i < 30; ++i) wide.AddColumn(10, "points", 0);
    StatsReadRequest many = GamePage(0, 10);
    many.SetQueryKind(2);
    // One search cannot name this many players. Sending just the first of them would pass off a
    // partial answer as a complete one.
    for (uint64_t i = 0; i < 102; ++i) many.AddPlayerId(i);
    // A read around a player that names no player.
    StatsReadRequest nobody = GamePage(0, 10);
    nobody.SetQueryKind(1);
    for (const StatsReadRequest* r : {&wide, &many, &nobody}) {
        ASSERT_TRUE(m_manager.Read(*r, &m_handler));
        Step();
    }
    EXPECT_TRUE(m_storage.m_aSearches.empty());
    ASSERT_EQ(m_handler.m_aOutcomes.size(), 3u);
    for (const Outcome& o : m_handler.m_aOutcomes) EXPECT_EQ(o.code, -1);
}

TEST_F(StatsReader, AReplyAfterTheManagerWentFindsNoReader)
{
    OnlineKit::RecordStorage::SearchHandler held;
    {
        // A manager of its own, so it can end while its read is open and the fixture's storage and
        // service live on.
        NET::CGS_NetStatsManager manager(nullptr, &m_service);
        ASSERT_TRUE(manager.Read(GamePage(0, 10), &m_handler));
        manager.GetReader().UpdateTask();
        // Taken while the manager lives; the block's end then destroys the manager and its reader,
        // with the reply still owed.
        held = m_storage.m_search;
    }
    // The handler must notice that its reader is gone. No count is asked for, and the abandoned
    // read reports nothing, neither now nor when the manager was destroyed.
    held(0, GameRows(3));
    EXPECT_TRUE(m_storage.m_aCounts.empty());
    EXPECT_TRUE(m_handler.m_aOutcomes.empty());
}

} // namespace stats_reader_test
