// The service's record storage: tables made on first write, owners, limits, searches and
// the filter grammar, and the file server's files.
#include "platform/onlineservice/SqlRecordStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "cmake/TestTempFolder.h"
#include "platform/onlineservice/RecordFilter.h"
#include "platform/onlineservice/tests/PostgresTestServer.h"

using namespace OnlineService;

namespace {

// Takes 64 bits although the type it sets is the 32-bit one, so a test can hand over a number too
// wide for its type, such as int64_t(1) << 40, and expect the store to refuse it.
RecordValue Int(const char* name, int64_t v)
{
    RecordValue r;
    r.name = name;
    r.type = kRecordValueInt;
    r.integer = v;
    return r;
}

// Takes a std::string with its own length rather than a character pointer, so a text with a zero
// byte inside reaches the store whole.
RecordValue Text(const char* name, const std::string& v)
{
    RecordValue r;
    r.name = name;
    r.type = kRecordValueText;
    r.text = v;
    return r;
}

// Each test runs on both back ends: a SQLite file and a database of a private PostgreSQL
// server (skipped, saying why, where none can run).
class RecordStoreTest : public ::testing::TestWithParam<bool> {
protected:
    // Opens an empty store for each test. The skip has to come before Open: GTEST_SKIP returns
    // from here and keeps the test's body from running, so a machine without a PostgreSQL server
    // reports a skip instead of a failed open.
    void SetUp() override
    {
        std::string location;
        if (GetParam()) {
            std::string why;
            location = pgtest::FreshDatabase(why);
            if (location.empty()) GTEST_SKIP() << "no PostgreSQL: " << why;
        } else {
            // The counter starts at zero in each process, so file names repeat from one run to the
            // next. Removing a leftover file first keeps old records out of tests that count
            // records or expect the first id.
            location = QelTest::TempFolder() + std::to_string(++s_databases) + ".db";
            std::filesystem::remove(location);
        }
        std::string error;
        ASSERT_TRUE(m_store.Open(location, error)) << error;
    }
    // Static because GoogleTest makes a new fixture object for each test; a plain member would
    // give every test the same file name.
    static inline int s_databases = 0;
    // Creates a record that the test needs to exist and returns its id. It uses EXPECT because the
    // fatal ASSERT macros work only in functions that return void, so after a failed create the
    // test goes on with whatever id is left, -1 if the store did not touch it.
    int32_t Add(int32_t owner, const RecordValues& fields, const char* table = "Photos")
    {
        int32_t id = -1;
        EXPECT_EQ(m_store.Create(table, owner, fields, id), kRecordOk) << m_store.GetLastError();
        return id;
    }
    // The integer values of one field over the found records.
    static std::vector<int64_t> Column(const std::vector<RecordValues>& records, size_t field)
    {
        // The field is an index into the names the search asked for, not a column of the table.
        // The call to at() throws if a record came back with fewer fields than that.
        std::vector<int64_t> out;
        for (const RecordValues& r : records) out.push_back(r.at(field).integer);
        return out;
    }

    SqlRecordStore m_store;
};

} // namespace

// A filter is either empty or a single comparison of a field with a whole number, with an optional
// NOT in front. The edges are covered in pairs: INT64_MAX is read and one more is refused, "NOT"
// is a keyword but "NOTE" is a field, and a lower-case "not" is no negation.
TEST(RecordFilter, ReadsOneComparisonOrNothing)
{
    // The refused cases give only the text and false. The members left out are then zero, which
    // makes the field a null pointer, so they must not be compared.
    struct Case {
        const char* text;
        bool ok;
        bool negated;
        const char* field;
        RecordFilter::Op op;
        int64_t value;
    } cases[] = {
        {"", true, false, "", RecordFilter::Op::Equal, 0},
        {"   ", true, false, "", RecordFilter::Op::Equal, 0},
        {"STAT_CAR = 4", true, false, "STAT_CAR", RecordFilter::Op::Equal, 4},
        {"score!=-12", true, false, "score", RecordFilter::Op::NotEqual, -12},
        {"NOT ownerid <= 9", true, true, "ownerid", RecordFilter::Op::LessOrEqual, 9},
        {"a.size >= 9223372036854775807", true, false, "a.size", RecordFilter::Op::GreaterOrEqual, INT64_MAX},
        {"x < -9223372036854775808", true, false, "x", RecordFilter::Op::Less, INT64_MIN},
        {"x > 1 ", true, false, "x", RecordFilter::Op::Greater, 1},
        {"NOTE = 1", true, false, "NOTE", RecordFilter::Op::Equal, 1},
        // The game's own filters.
        {"NOT STAT_POINTS_ALL = 0", true, true, "STAT_POINTS_ALL", RecordFilter::Op::Equal, 0},
        {"ownerid = 4294967295", true, false, "ownerid", RecordFilter::Op::Equal, 4294967295LL},
        // "NOT" is the negation, never a field: it would print back as one.
        {"NOT=5", false},
        {"NOT = 5", false},
        {"NOT NOT = 5", false},
        {"x = 9223372036854775808", false},
        {"x = 1 AND y = 2", false},
        {"x = 1; DROP TABLE record_tables", false},
        {"x = 'a'", false},
        {"x == 1", false},
        {"x =", false},
        {"not x = 1", false},
        {"NOT", false},
        {"1x = 1", false},
        {"x = 1.5", false},
        {"(x = 1)", false},
    };
    for (const Case& c : cases) {
        // A new filter for each case, so nothing read from the text before can make this one pass.
        RecordFilter filter;
        std::string error;
        EXPECT_EQ(filter.Parse(c.text, error), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << c.text;
            // A refused text must not leave half a comparison behind, for instance the "x = 1" at
            // the start of "x = 1 AND y = 2".
            EXPECT_TRUE(filter.IsEmpty()) << c.text;
            // Goes on to the next case before the comparisons below, which would read the null
            // field name of a refused case.
            continue;
        }
        EXPECT_EQ(filter.IsNegated(), c.negated) << c.text;
        EXPECT_EQ(filter.Field(), c.field) << c.text;
        EXPECT_EQ(filter.GetOp(), c.op) << c.text;
        EXPECT_EQ(filter.Value(), c.value) << c.text;
    }
}

// Matches compares first and then turns the answer round if the filter is negated. For "NOT x > 3"
// the value 3 gives false and so matches, while 4 gives true and does not.
TEST(RecordFilter, MatchesApplyTheNegation)
{
    RecordFilter filter;
    std::string error;
    ASSERT_TRUE(filter.Parse("NOT x > 3", error));
    EXPECT_TRUE(filter.Matches(3));
    EXPECT_FALSE(filter.Matches(4));
    // Parses into the same filter again, so the earlier NOT has to be forgotten. If it stayed, "x
    // != 3" would match 3 and not -3, the opposite of what is expected below.
    ASSERT_TRUE(filter.Parse("x != 3", error));
    EXPECT_FALSE(filter.Matches(3));
    EXPECT_TRUE(filter.Matches(-3));
}

// The direction may be left out, which means ascending, its case does not matter, and spaces
// around the words are skipped. An empty text, a third word or an unknown direction is refused,
// and then the field and direction are not looked at.
TEST(RecordStoreSort, ReadsFieldAndDirection)
{
    struct Case {
        const char* text;
        bool ok;
        const char* field;
        bool descending;
    } cases[] = {
        {"recordid asc", true, "recordid", false}, {"score DESC", true, "score", true},
        {"score", true, "score", false},           {" score  desc ", true, "score", true},
        {"score up", false, "", false},            {"score desc x", false, "", false},
        {"", false, "", false},                    {"sc;ore asc", false, "", false},
    };
    for (const Case& c : cases) {
        std::string field;
        bool descending = false;
        EXPECT_EQ(SqlRecordStore::ParseSort(c.text, field, descending), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(field, c.field);
            EXPECT_EQ(descending, c.descending) << c.text;
        }
    }
}

// The record id and the owner are never passed as fields, yet a search reads them by name like any
// other field, and the values come back in the order the names were asked for.
TEST_P(RecordStoreTest, ACreateMakesTheTableAndSearchesReadItsTypedFields)
{
    RecordValue xuid;
    xuid.name = "STAT_XUID";
    xuid.type = kRecordValueInt64;
    // Needs 37 bits, so a store that cut the value to 32 bits on the way in or out would fail the
    // comparison below.
    xuid.integer = 0x123456789ALL;
    const int32_t id = Add(7, {Text("STAT_NICK", "Ari"), xuid});
    EXPECT_GE(id, 1);
    RecordSearch search;
    search.table = "Photos";
    search.fieldNames = {"recordid", "ownerid", "STAT_NICK", "STAT_XUID"};
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.Search(search, found), kRecordOk) << m_store.GetLastError();
    ASSERT_EQ(found.size(), 1u);
    const RecordValues& r = found[0];
    EXPECT_EQ(r[0].integer, id);
    EXPECT_EQ(r[1].integer, 7);
    EXPECT_EQ(r[2].type, kRecordValueText);
    EXPECT_EQ(r[2].text, "Ari");
    EXPECT_EQ(r[3].type, kRecordValueInt64);
    EXPECT_EQ(r[3].integer, 0x123456789ALL);
    EXPECT_EQ(r[3].name, "STAT_XUID");
}

// Texts are kept byte for byte on both back ends, whatever their script.
TEST_P(RecordStoreTest, UTF8TextsOfEveryLengthOfSequenceReadBackAsWritten)
{
    // Sequences of two, three and four bytes, an empty text, and U+10FFFF, the last code point
    // there is. A hex escape in a literal takes in every hex digit that follows it, so a new text
    // needs a character such as a space or "r" after the escape, or a split literal.
    const std::string texts[] = {"D\xC3\xB6rte", "\xE2\x82\xAC 5", "\xF0\x9F\x8F\x81 flag", "", "\xF4\x8F\xBF\xBF"};
    std::vector<int32_t> ids;
    for (const std::string& t : texts) ids.push_back(Add(7, {Text("STAT_NICK", t)}));
    RecordSearch search;
    search.table = "Photos";
    search.fieldNames = {"recordid", "STAT_NICK"};
    // Must be at least the number of texts, or the search would cut the list and the size check
    // would fail.
    search.maxRecords = 10;
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.Search(search, found), kRecordOk) << m_store.GetLastError();
    ASSERT_EQ(found.size(), std::size(texts));
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i][0].integer, ids[i]);
        EXPECT_EQ(found[i][1].text, texts[i]) << i;
    }
}

// Reading does not need the table: a search or count on one that was never written succeeds with
// nothing, even though its field names cannot be checked against any columns.
TEST_P(RecordStoreTest, ATableNobodyWroteFindsNothingAndCountsZero)
{
    RecordSearch search;
    search.table = "CommonData";
    search.fieldNames = {"HOMEPAGE", "DLCINFO_ID"};
    // Starts with one empty record in the list, so the test passes only if Search clears what the
    // caller handed in. The count starts at -1 for the same reason.
    std::vector<RecordValues> found{{}};
    EXPECT_EQ(m_store.Search(search, found), kRecordOk);
    EXPECT_TRUE(found.empty());
    int32_t count = -1;
    EXPECT_EQ(m_store.Count("CommonData", "", count), kRecordOk);
    EXPECT_EQ(count, 0);
}

// Somebody else's record and a missing record give different results. As the table holds a single
// record, id + 1 is sure to be missing.
TEST_P(RecordStoreTest, OnlyTheOwnerUpdatesOrDeletes)
{
    const int32_t id = Add(7, {Int("STAT_CAR", 3)});
    EXPECT_EQ(m_store.Update("Photos", 8, id, {Int("STAT_CAR", 9)}), kRecordNoPermission);
    EXPECT_EQ(m_store.Delete("Photos", 8, id), kRecordNoPermission);
    EXPECT_EQ(m_store.Update("Photos", 7, id + 1, {Int("STAT_CAR", 9)}), kRecordNotFound);
    EXPECT_EQ(m_store.Delete("Photos", 7, id + 1), kRecordNotFound);
    int32_t count = 0;
    // Still finding the value 3 shows that the refused updates to 9 wrote nothing and the refused
    // deletes removed nothing.
    ASSERT_EQ(m_store.Count("Photos", "STAT_CAR = 3", count), kRecordOk);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_store.Update("Photos", 7, id, {Int("STAT_CAR", 9)}), kRecordOk);
    ASSERT_EQ(m_store.Count("Photos", "STAT_CAR = 9", count), kRecordOk);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_store.Delete("Photos", 7, id), kRecordOk);
    ASSERT_EQ(m_store.Count("Photos", "", count), kRecordOk);
    EXPECT_EQ(count, 0);
}

// The limit counts per owner and per table: owner 7 is full in Photos while owner 8 can still
// write there, and owner 7 can still write to Gamernames.
TEST_P(RecordStoreTest, EachOwnerKeepsAtMostTheTablesLimit)
{
    // Set before anybody has written to the table, so a limit must be kept for a name whose table
    // does not exist yet.
    m_store.SetRecordLimit("Gamernames", 1);
    for (int i = 0; i < kDefaultRecordLimit; ++i) Add(7, {Int("STAT_CAR", i)});
    int32_t id = -1;
    EXPECT_EQ(m_store.Create("Photos", 7, {Int("STAT_CAR", 99)}, id), kRecordLimitReached);
    // A refused create must leave the caller's id alone, so -1 still means that no record was
    // made.
    EXPECT_EQ(id, -1);
    Add(8, {Int("STAT_CAR", 99)}); // another owner has his own allowance
    int32_t limit = 0, owned = 0;
    ASSERT_EQ(m_store.GetLimit("Photos", 7, limit, owned), kRecordOk);
    EXPECT_EQ(limit, kDefaultRecordLimit);
    EXPECT_EQ(owned, kDefaultRecordLimit);
    Add(7, {Text("STAT_NICK", "Ari")}, "Gamernames");
    EXPECT_EQ(m_store.Create("Gamernames", 7, {Text("STAT_NICK", "Bo")}, id), kRecordLimitReached);
    // Owner 9 has no record in the table, and still gets the table's limit, with zero owned.
    ASSERT_EQ(m_store.GetLimit("Gamernames", 9, limit, owned), kRecordOk);
    EXPECT_EQ(limit, 1);
    EXPECT_EQ(owned, 0);
}

// Every bad field list goes through both Create and Update, as either one could let it into the
// table.
TEST_P(RecordStoreTest, WritesThatDoNotFitTheTableAreRefusedAndChangeNothing)
{
    // This record makes STAT_CAR an integer column. Without it the "another type" case would
    // simply create the column as text and be accepted.
    const int32_t id = Add(7, {Int("STAT_CAR", 3)});
    RecordValue badType = Int("x", 1);
    badType.type = 8;
    // The zero-byte text gives its length of 3, as the literal alone would end at "a" and be a
    // good name. The UTF-8 cases each break one rule: F6 cannot start a sequence, C3 lacks its
    // second byte, C0 AF spells "/" in two bytes, ED A0 80 is the surrogate U+D800, and F4 90 80
    // 80 is U+110000, one past the last code point.
    const struct Case {
        const char* what;
        RecordValues fields;
    } cases[] = {
        {"another type", {Text("STAT_CAR", "three")}},
        {"the record id", {Int("recordid", 5)}},
        {"the owner", {Int("ownerid", 8)}},
        {"a name with a quote", {Int("a\"b", 1)}},
        {"a field twice", {Int("y", 1), Int("y", 2)}},
        {"an unknown type", {badType}},
        {"an int beyond 32 bits", {Int("z", int64_t(1) << 40)}},
        {"a text with a zero byte", {Text("name", std::string("a\0b", 3))}},
        {"a text of no UTF-8", {Text("name", "D\xF6rte")}},
        {"a text with a cut sequence", {Text("name", "D\xC3")}},
        {"an overlong form", {Text("name", "\xC0\xAF")}},
        {"a surrogate", {Text("name", "\xED\xA0\x80")}},
        {"past U+10FFFF", {Text("name", "\xF4\x90\x80\x80")}},
    };
    for (const Case& c : cases) {
        int32_t made = -1;
        EXPECT_EQ(m_store.Create("Photos", 7, c.fields, made), kRecordBadRequest) << c.what;
        EXPECT_EQ(m_store.Update("Photos", 7, id, c.fields), kRecordBadRequest) << c.what;
    }
    int32_t count = 0;
    // One record for owner 7 shows that no refused create left a row, and none for owner 8 shows
    // that the update of "ownerid" did not hand the record over.
    ASSERT_EQ(m_store.Count("Photos", "ownerid = 7", count), kRecordOk);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m_store.Count("Photos", "ownerid = 8", count), kRecordOk);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_store.Create("bad table", 7, {Int("x", 1)}, count), kRecordBadRequest);
}

// The second record adds the STAT_NICK column to a table that already holds a record. The older
// one must then read as an empty text, not fail the search or lack the field.
TEST_P(RecordStoreTest, AFieldAddedLaterReadsAsZeroInOlderRecords)
{
    const int32_t first = Add(7, {Int("STAT_CAR", 3)});
    Add(7, {Int("STAT_CAR", 4), Text("STAT_NICK", "Ari")});
    std::vector<RecordValues> found;
    // The names are asked for in another order than they were created, so the values must follow
    // the request and not the table's columns.
    ASSERT_EQ(m_store.GetSpecificRecords("Photos", {first}, {"STAT_NICK", "STAT_CAR"}, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][0].text, "");
    EXPECT_EQ(found[0][1].integer, 3);
}

// The filter and the owner list pick the records, the sort orders them, and only then do the
// offset and the maximum cut the page. With "NOT score > 50" descending, 50, 40, 30, 20 and 10 are
// left; skipping one and taking two gives 40 and 30.
TEST_P(RecordStoreTest, SearchesPageSortFilterAndPickOwners)
{
    // Scores 10, 20, ... 100 by owners 1, 2, 1, 2, ...
    for (int i = 1; i <= 10; ++i) Add(2 - i % 2, {Int("score", i * 10)});
    RecordSearch search;
    search.table = "Photos";
    search.fieldNames = {"score"};
    struct Case {
        const char* filter;
        const char* sort;
        int32_t offset;
        int32_t max;
        std::vector<int32_t> owners;
        std::vector<int64_t> scores;
    } cases[] = {
        {"", "score desc", 0, 3, {}, {100, 90, 80}},
        {"", "score asc", 2, 3, {}, {30, 40, 50}},
        {"score > 50", "score asc", 0, 10, {}, {60, 70, 80, 90, 100}},
        {"NOT score > 50", "score desc", 1, 2, {}, {40, 30}},
        {"", "score asc", 0, 10, {2}, {20, 40, 60, 80, 100}},
        {"score >= 60", "score desc", 0, 10, {1}, {90, 70}},
        {"", "score asc", 9, 5, {}, {100}},
        {"", "score asc", 0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        search.filter = c.filter;
        search.sort = c.sort;
        search.offset = c.offset;
        search.maxRecords = c.max;
        search.ownerIds = c.owners;
        std::vector<RecordValues> found;
        ASSERT_EQ(m_store.Search(search, found), kRecordOk) << c.filter << " / " << m_store.GetLastError();
        EXPECT_EQ(Column(found, 0), c.scores) << c.filter << " " << c.sort;
    }
}

// The target's record comes with up to surroundingCount neighbours on each side in the sort order.
// Owner 105 has the score 50, so two on each side give 70 to 30. At either end the window is
// shorter instead of shifted: owner 110 is first and gets only the two after it. No match is an
// empty success.
TEST_P(RecordStoreTest, ATargetFilterGivesItsRecordWithTheSurroundingOnes)
{
    for (int i = 1; i <= 10; ++i) Add(100 + i, {Int("score", i * 10)});
    RecordSearch search;
    search.table = "Photos";
    search.fieldNames = {"ownerid", "score"};
    search.sort = "score desc";
    search.surroundingCount = 2;
    search.maxRecords = 1; // the window is the target's, whatever the maximum
    struct Case {
        const char* target;
        std::vector<int64_t> scores;
    } cases[] = {
        {"ownerid = 105", {70, 60, 50, 40, 30}},
        {"ownerid = 110", {100, 90, 80}},
        {"ownerid = 101", {30, 20, 10}},
        {"ownerid = 999", {}},
    };
    for (const Case& c : cases) {
        search.targetFilter = c.target;
        std::vector<RecordValues> found;
        ASSERT_EQ(m_store.Search(search, found), kRecordOk) << m_store.GetLastError();
        EXPECT_EQ(Column(found, 1), c.scores) << c.target;
    }
}

// Refused searches must return no records and leave a message in GetLastError.
TEST_P(RecordStoreTest, SearchesOutsideTheGrammarOrTheTableAreRefused)
{
    // The table has to exist for these cases. Without it the store has no columns to check names
    // against, and a search for an unknown field would succeed with no records.
    Add(7, {Int("score", 1), Text("STAT_NICK", "Ari")});
    // The searches are filled in by position: table, fields, filter, sort, offset, maximum, target
    // filter, surrounding count. A change to the order of RecordSearch's members changes what
    // these cases test.
    const struct Case {
        const char* what;
        RecordSearch search;
    } cases[] = {
        {"unknown field", {"Photos", {"nope"}}},
        {"filter on text", {"Photos", {"score"}, "STAT_NICK = 1"}},
        {"filter on unknown", {"Photos", {"score"}, "nope = 1"}},
        {"filter with two clauses", {"Photos", {"score"}, "score = 1 AND score = 2"}},
        {"sort on unknown", {"Photos", {"score"}, "", "nope asc"}},
        {"sort word", {"Photos", {"score"}, "", "score sideways"}},
        {"negative offset", {"Photos", {"score"}, "", "score asc", -1}},
        {"negative maximum", {"Photos", {"score"}, "", "score asc", 0, -1}},
        {"target on text", {"Photos", {"score"}, "", "score asc", 0, 1, "STAT_NICK = 0"}},
        {"too many around", {"Photos", {"score"}, "", "score asc", 0, 1, "score = 1", kMaxSurroundingRecords + 1}},
        {"bad table name", {"Pho tos", {"score"}}},
        {"bad field name", {"Photos", {"score); DROP TABLE x; --"}}},
    };
    for (const Case& c : cases) {
        std::vector<RecordValues> found;
        EXPECT_EQ(m_store.Search(c.search, found), kRecordBadRequest) << c.what;
        EXPECT_TRUE(found.empty()) << c.what;
        EXPECT_FALSE(m_store.GetLastError().empty()) << c.what;
    }
    int32_t count = 0;
    // Count reads its filter by the same rules as Search: a text field cannot be compared, and a
    // comparison needs its number.
    EXPECT_EQ(m_store.Count("Photos", "STAT_NICK > 0", count), kRecordBadRequest);
    EXPECT_EQ(m_store.Count("Photos", "score >", count), kRecordBadRequest);
}

// Records come in the order of their ids, whatever order they were asked for in: c, b gives b, c.
// The id 999, which no record has, is left out without an error. Each call replaces the list from
// the one before.
TEST_P(RecordStoreTest, OwnAndSpecificRecordsComeInRecordOrder)
{
    const int32_t a = Add(7, {Int("score", 1)});
    const int32_t b = Add(8, {Int("score", 2)});
    const int32_t c = Add(7, {Int("score", 3)});
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.GetOwnRecords("Photos", 7, {"recordid", "score"}, found), kRecordOk);
    EXPECT_EQ(Column(found, 0), (std::vector<int64_t>{a, c}));
    ASSERT_EQ(m_store.GetSpecificRecords("Photos", {c, b, 999}, {"recordid"}, found), kRecordOk);
    EXPECT_EQ(Column(found, 0), (std::vector<int64_t>{b, c}));
}

TEST_P(RecordStoreTest, FilesGoInUpToTheirLimitAndTheirSizeReadsThroughTheIdField)
{
    std::vector<uint8_t> bytes(1000);
    // The bytes run through all 256 values, zero included, before they repeat, so a file cut at a
    // zero byte or read back as text would differ.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
    int32_t fileId = -1;
    ASSERT_EQ(m_store.StoreFile(7, "game_image", "image/png", bytes, fileId), kRecordOk);
    std::vector<uint8_t> back;
    ASSERT_EQ(m_store.LoadFile(fileId, back), kRecordOk);
    EXPECT_EQ(back, bytes);
    // Asked before another file is stored, since a later one could take this id. The failed load
    // must also empty the buffer, which still holds the first file's bytes.
    EXPECT_EQ(m_store.LoadFile(fileId + 1, back), kRecordNotFound);
    EXPECT_TRUE(back.empty());
    int32_t tooBig = -1;
    // One byte over the limit is refused and leaves the id at -1; the store of exactly
    // kMaxStoredFileSize bytes below shows that the limit itself is still allowed.
    EXPECT_EQ(m_store.StoreFile(7, "big", "", std::vector<uint8_t>(kMaxStoredFileSize + 1), tooBig), kRecordFileTooLarge);
    EXPECT_EQ(tooBig, -1);
    int32_t whole = -1;
    EXPECT_EQ(m_store.StoreFile(7, "whole", "", std::vector<uint8_t>(kMaxStoredFileSize), whole), kRecordOk);
    // Owner 0 stands for no account, so nothing can be stored in its name.
    EXPECT_EQ(m_store.StoreFile(0, "nobody", "", bytes, tooBig), kRecordNoPermission);

    // The fields hold plain file ids, and asking for a field's name with ".size" gives the length
    // of the file with that id. The first names the 1000-byte file; 424242 is no file's id and
    // reads as 0 instead of failing the search.
    Add(7, {Int("STAT_IMAGE_THUMB", fileId), Int("STAT_IMAGE_CLIP", 424242)});
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.GetOwnRecords("Photos", 7, {"STAT_IMAGE_THUMB.size", "STAT_IMAGE_CLIP.size"}, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][0].integer, 1000);
    EXPECT_EQ(found[0][1].integer, 0);
}

// A record's bytes count against its owner's quota beside his files': records that would
// pass it are refused (a create, an update that grows one), and a deletion gives its bytes
// back.
TEST_P(RecordStoreTest, RecordsCountAgainstTheByteQuotaBesideFiles)
{
    StorageQuotas quotas;
    quotas.bytes = 10000;
    m_store.SetQuotas(quotas);
    // Raised well above the number of records used here. Passing the record limit and passing the
    // byte quota give the same result code, so a low record limit would hide which of the two
    // refused.
    m_store.SetRecordLimit("Ghosts", 100);
    const std::string text(4000, 'g');
    // A record costs the bytes of its text plus a fixed overhead. The sums below need that
    // overhead to be at most 1000: two records must fit in 10000 bytes, while a third would bring
    // the texts alone to 12000.
    const int64_t each = 4000 + SqlRecordStore::kRecordOverhead;
    const int32_t first = Add(7, {Text("GHOST", text)}, "Ghosts");
    const int32_t second = Add(7, {Text("GHOST", text)}, "Ghosts");
    int64_t held = 0;
    ASSERT_EQ(m_store.GetHeldBytes(7, held), kRecordOk);
    EXPECT_EQ(held, 2 * each);
    int32_t made = -1;
    EXPECT_EQ(m_store.Create("Ghosts", 7, {Text("GHOST", text)}, made), kRecordLimitReached);
    // The message must name the quota, which tells this refusal apart from one by the record
    // limit.
    EXPECT_NE(m_store.GetLastError().find("10000"), std::string::npos) << m_store.GetLastError();
    EXPECT_EQ(m_store.Create("Others", 7, {Text("GHOST", text)}, made), kRecordLimitReached) << "every table counts";
    // Another owner has a quota of his own.
    EXPECT_GE(Add(8, {Text("GHOST", text)}, "Ghosts"), 1);
    // Growing a record past it is refused and leaves it as it was; shrinking one is taken.
    EXPECT_EQ(m_store.Update("Ghosts", 7, second, {Text("GHOST", text + text)}), kRecordLimitReached);
    // Growing the second record to 8000 bytes beside the first one's 4000 would pass 10000, so the
    // old text must still be there.
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.GetSpecificRecords("Ghosts", {second}, {"GHOST"}, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][0].text, text);
    ASSERT_EQ(m_store.Update("Ghosts", 7, second, {Text("GHOST", "short")}), kRecordOk) << m_store.GetLastError();
    ASSERT_EQ(m_store.GetHeldBytes(7, held), kRecordOk);
    // The first record is unchanged and the second now holds the 5 bytes of "short". The bytes it
    // gave up are counted out at once, and each record keeps its own overhead.
    EXPECT_EQ(held, each + 5 + SqlRecordStore::kRecordOverhead);
    // Files count beside them, and a deleted record's bytes are free again.
    int32_t fileId = -1;
    // 6000 bytes on top of 4000 and 5 pass the quota. Once the first record is deleted, the same
    // file fits beside the 5 bytes and one overhead.
    EXPECT_EQ(m_store.StoreFile(7, "f", "", std::vector<uint8_t>(6000), fileId), kRecordLimitReached);
    ASSERT_EQ(m_store.Delete("Ghosts", 7, first), kRecordOk);
    EXPECT_EQ(m_store.StoreFile(7, "f", "", std::vector<uint8_t>(6000), fileId), kRecordOk) << m_store.GetLastError();
    ASSERT_EQ(m_store.GetHeldBytes(7, held), kRecordOk);
    EXPECT_EQ(held, 6000 + 5 + SqlRecordStore::kRecordOverhead);
}

// With a schema, accounts write only its tables and fields with their types: nobody makes
// the game's table first with columns of his own; a content pack's table takes the columns
// of its template.
TEST_P(RecordStoreTest, WithASchemaOnlyItsTablesAndFieldsOfTheirTypesAreWritten)
{
    SqlRecordStore::Schema schema;
    std::string error;
    // Each schema line gives a table, a field and a type, and a line starting with # is skipped. A
    // table with several fields takes one line for each.
    ASSERT_TRUE(SqlRecordStore::ParseSchema("# the game's tables\nGhostNewStage time int\nGhostNewStage ghost text\n"
                                            "GHOST_DLCTABLE time int\n",
                                            schema, error))
        << error;
    // From here on a create no longer makes whatever table and columns it is given: both must be
    // in the schema.
    m_store.SetSchema(schema);
    int32_t made = -1;
    EXPECT_EQ(m_store.Create("GhostNewStage", 7, {Text("time", "fast")}, made), kRecordBadRequest) << "another type";
    EXPECT_NE(m_store.GetLastError().find("another type"), std::string::npos) << m_store.GetLastError();
    EXPECT_EQ(m_store.Create("GhostNewStage", 7, {Int("score", 1)}, made), kRecordBadRequest) << "no such field";
    EXPECT_EQ(m_store.Create("Squatted", 7, {Int("time", 1)}, made), kRecordBadRequest) << "no such table";
    const int32_t id = Add(7, {Int("time", 61000), Text("ghost", "g")}, "GhostNewStage");
    EXPECT_EQ(m_store.Update("GhostNewStage", 7, id, {Text("time", "slow")}), kRecordBadRequest);
    EXPECT_EQ(m_store.Update("GhostNewStage", 7, id, {Int("time", 60000)}), kRecordOk) << m_store.GetLastError();
    // The pack's tables, from the template.
    EXPECT_GE(Add(7, {Int("time", 1)}, "GHOST_pack1"), 1);
    // GHOST_DLCTABLE covers GHOST_pack1, including the type of its time field, but OTHER_pack1
    // matches no template and is refused like any unknown table.
    EXPECT_EQ(m_store.Create("GHOST_pack1", 7, {Text("time", "t")}, made), kRecordBadRequest);
    EXPECT_EQ(m_store.Create("OTHER_pack1", 7, {Int("time", 1)}, made), kRecordBadRequest);
    // Bad schema text names its line.
    const struct {
        const char* text;
        const char* why;
    } bad[] = {{"T f int\nT f int\n", "line 2"}, {"T f number\n", "line 1"}, {"T f\n", "line 1"},
               {"T recordid int\n", "line 1"}, {"\n\nT f int extra\n", "line 3"}};
    for (const auto& b : bad) {
        SqlRecordStore::Schema parsed;
        EXPECT_FALSE(SqlRecordStore::ParseSchema(b.text, parsed, error)) << b.text;
        EXPECT_EQ(error.rfind(b.why, 0), 0u) << b.text << ": " << error;
        EXPECT_TRUE(parsed.empty());
    }
}

// Publishing again, as a service does at each start, must replace both the record and its file, or
// old files would pile up.
TEST_P(RecordStoreTest, TheServicesPublishedFileIsOneRecordNoAccountCanChange)
{
    const std::vector<uint8_t> first(100, 1), second(200, 2);
    ASSERT_EQ(m_store.PublishServiceFile("CommonData", "DLCINFO_ID", "dlcinfo.bin", first), kRecordOk)
        << m_store.GetLastError();
    ASSERT_EQ(m_store.PublishServiceFile("CommonData", "DLCINFO_ID", "dlcinfo.bin", second), kRecordOk)
        << m_store.GetLastError();
    RecordSearch search;
    search.table = "CommonData";
    search.fieldNames = {"recordid", "ownerid", "DLCINFO_ID", "DLCINFO_ID.size"};
    search.maxRecords = 10;
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.Search(search, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u) << "a second start replaces the record";
    EXPECT_EQ(found[0][1].integer, SqlRecordStore::kServiceOwner);
    EXPECT_EQ(found[0][3].integer, 200);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(m_store.LoadFile(int32_t(found[0][2].integer), bytes), kRecordOk);
    EXPECT_EQ(bytes, second);
    // Subtracting one gives the first file's id only as long as file ids follow one another, so a
    // change in how they are handed out breaks this line.
    EXPECT_EQ(m_store.LoadFile(int32_t(found[0][2].integer) - 1, bytes), kRecordNotFound) << "the earlier file went";
    const int32_t recordId = int32_t(found[0][0].integer);
    // The record is closed to Update and Delete altogether: even a caller passing the service's
    // own owner id is refused, so it changes only through the publish calls.
    EXPECT_EQ(m_store.Update("CommonData", 7, recordId, {Int("DLCINFO_ID", 1)}), kRecordNoPermission);
    EXPECT_EQ(m_store.Update("CommonData", SqlRecordStore::kServiceOwner, recordId, {Int("DLCINFO_ID", 1)}),
              kRecordNoPermission);
    EXPECT_EQ(m_store.Delete("CommonData", 7, recordId), kRecordNoPermission);
    EXPECT_EQ(m_store.PublishServiceFile("CommonData", "ownerid", "x", first), kRecordBadRequest);
}

// A file and plain values can be published together into one record, and a later publication of
// values alone takes the place of that record instead of adding a second one.
TEST_P(RecordStoreTest, TheServicesValuesShareItsOneRecordWithItsFile)
{
    RecordValue home = Text("HOMEPAGE", "http://photos.example/");
    // The wide text type is written here and read back through the same text member as a plain
    // text.
    home.type = kRecordValueWideText;
    const std::vector<uint8_t> table(50, 3);
    ASSERT_EQ(m_store.PublishServiceFile("CommonData", "DLCINFO_ID", "dlcinfo.bin", table, {home}), kRecordOk)
        << m_store.GetLastError();
    RecordSearch search;
    search.table = "CommonData";
    search.fieldNames = {"ownerid", "DLCINFO_ID.size", "HOMEPAGE"};
    search.maxRecords = 10;
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.Search(search, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][0].integer, SqlRecordStore::kServiceOwner);
    EXPECT_EQ(found[0][1].integer, 50);
    EXPECT_EQ(found[0][2].text, "http://photos.example/");

    // Values alone replace the record the file made.
    home.text = "http://other.example/";
    ASSERT_EQ(m_store.PublishServiceRecord("CommonData", {Int("DLCINFO_ID", 0), home}), kRecordOk)
        << m_store.GetLastError();
    ASSERT_EQ(m_store.Search(search, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][1].integer, 0) << "no file behind the id 0";
    EXPECT_EQ(found[0][2].text, "http://other.example/");
    // Looks up the record's id with a copy of the search, so the field list used further down
    // stays as it is. It uses EXPECT because a lambda that returns a value cannot use ASSERT, and
    // gives -1 if no record was found.
    const int32_t recordId = [&] {
        RecordSearch ids = search;
        ids.fieldNames = {"recordid"};
        std::vector<RecordValues> rows;
        EXPECT_EQ(m_store.Search(ids, rows), kRecordOk);
        return rows.empty() ? -1 : int32_t(rows[0][0].integer);
    }();
    EXPECT_EQ(m_store.Update("CommonData", 7, recordId, {home}), kRecordNoPermission);

    const struct {
        const char* what;
        std::string table;
        RecordValues values;
    } refused[] = {
        {"no values", "CommonData", {}},
        {"the owner", "CommonData", {Int("ownerid", 3)}},
        {"the record id", "CommonData", {Int("recordid", 3)}},
        {"no table name", "", {home}},
    };
    for (const auto& r : refused) EXPECT_EQ(m_store.PublishServiceRecord(r.table, r.values), kRecordBadRequest) << r.what;
    // The file itself is fine here, but the extra value names the owner field, so the whole
    // publication must be refused. The search below would show a changed record if only part of it
    // had been taken.
    EXPECT_EQ(m_store.PublishServiceFile("CommonData", "DLCINFO_ID", "dlcinfo.bin", table, {Int("ownerid", 1)}),
              kRecordBadRequest);
    ASSERT_EQ(m_store.Search(search, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u) << "a refused publication changes nothing";
    EXPECT_EQ(found[0][2].text, "http://other.example/");
}

// "row" counts from 1 in the sort order over what the filter picks, before the owner list narrows
// the result. Owner 103 has the score 30, which is eighth of all ten. Under "score < 95" the 100
// drops out and it becomes seventh, though only two records are returned.
TEST_P(RecordStoreTest, ARecordsRowIsItsPlaceAmongWhatTheFilterPicksWhicheverOwnersAreListed)
{
    // Scores 10, 20, ... 100 by owners 101 ... 110.
    for (int i = 1; i <= 10; ++i) Add(100 + i, {Int("score", i * 10)});
    RecordSearch search;
    search.table = "Photos";
    search.fieldNames = {"score", "row", "ownerid"};
    struct Case {
        const char* name;
        const char* filter;
        int32_t offset;
        int32_t max;
        std::vector<int32_t> owners;
        const char* target;
        std::vector<int64_t> scores;
        std::vector<int64_t> rows;
    } cases[] = {
        {"a page", "", 3, 3, {}, "", {70, 60, 50}, {4, 5, 6}},
        {"a filtered page", "NOT score = 90", 0, 3, {}, "", {100, 80, 70}, {1, 2, 3}},
        {"listed owners keep their places", "", 0, 10, {103, 109}, "", {90, 30}, {2, 8}},
        {"listed owners under a filter", "score < 95", 0, 10, {103, 109}, "", {90, 30}, {1, 7}},
        {"around a target", "", 0, 3, {}, "ownerid = 101", {30, 20, 10}, {8, 9, 10}},
    };
    for (const Case& c : cases) {
        search.filter = c.filter;
        search.sort = "score desc";
        search.offset = c.offset;
        search.maxRecords = c.max;
        search.ownerIds = c.owners;
        search.targetFilter = c.target;
        // Set again for each case because the same search is used throughout; a count left over
        // from the target case would otherwise reach the next one.
        search.surroundingCount = *c.target ? 2 : 0;
        std::vector<RecordValues> found;
        ASSERT_EQ(m_store.Search(search, found), kRecordOk) << c.name << ": " << m_store.GetLastError();
        EXPECT_EQ(Column(found, 0), c.scores) << c.name;
        EXPECT_EQ(Column(found, 1), c.rows) << c.name;
    }
    // Equal scores keep the record order, around a target and among listed owners alike.
    Add(111, {Int("score", 50)});
    // Three records now share the score 50. The sort is still "score desc" from the loop, so five
    // higher scores come first, then owners 105, 111 and 112 at rows 6, 7 and 8, and owner 104
    // with 40 at row 9.
    Add(112, {Int("score", 50)});
    search.filter = "";
    search.offset = 0;
    search.maxRecords = 10;
    search.fieldNames = {"ownerid", "row", "score"};
    search.targetFilter = "ownerid = 111";
    search.surroundingCount = 1;
    search.ownerIds.clear();
    std::vector<RecordValues> tied;
    ASSERT_EQ(m_store.Search(search, tied), kRecordOk) << m_store.GetLastError();
    EXPECT_EQ(Column(tied, 0), (std::vector<int64_t>{105, 111, 112}));
    EXPECT_EQ(Column(tied, 1), (std::vector<int64_t>{6, 7, 8}));
    search.targetFilter = "";
    search.surroundingCount = 0;
    search.ownerIds = {112, 104};
    ASSERT_EQ(m_store.Search(search, tied), kRecordOk) << m_store.GetLastError();
    EXPECT_EQ(Column(tied, 0), (std::vector<int64_t>{112, 104}));
    EXPECT_EQ(Column(tied, 1), (std::vector<int64_t>{8, 9}));

    // Without "row" a table's own field of that name would be read; none here.
    search = RecordSearch();
    // Starts from a fresh search, so neither the sort nor the owner list from above applies.
    search.table = "Photos";
    search.fieldNames = {"row"};
    search.ownerIds = {105};
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.Search(search, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u);
    // Owner 105's record was the fifth one written, so it is row 5 here, while it was row 6 by
    // descending score.
    EXPECT_EQ(found[0][0].integer, 5) << "in record order";
}

// Each account has one record per table. Publishing again for owner 7 changes its values, adds the
// new STAT_B column and keeps the id, while owner 9's record stays separate.
TEST_P(RecordStoreTest, AnAccountsServiceKeptRecordIsOneThatTakesTheLatestValuesAndMayOutgrowTheColumnLimit)
{
    // Takes the name as a std::string because the field names further down are put together at run
    // time.
    auto Int64 = [](std::string name, int64_t v) {
        RecordValue r;
        r.name = std::move(name);
        r.type = kRecordValueInt64;
        r.integer = v;
        return r;
    };
    ASSERT_EQ(m_store.PublishOwnerRecord("PlayerStats", 7, {Int64("STAT_A", 3), Text("STAT_NICK", "Ari")}), kRecordOk);
    ASSERT_EQ(m_store.PublishOwnerRecord("PlayerStats", 9, {Int64("STAT_A", 1), Text("STAT_NICK", "Bo")}), kRecordOk);
    ASSERT_EQ(m_store.PublishOwnerRecord("PlayerStats", 7, {Int64("STAT_A", 8), Int64("STAT_B", 2), Text("STAT_NICK", "Ari")}),
              kRecordOk)
        << m_store.GetLastError();
    std::vector<RecordValues> found;
    ASSERT_EQ(m_store.GetOwnRecords("PlayerStats", 7, {"recordid", "STAT_A", "STAT_B", "STAT_NICK"}, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u) << "one record per account";
    // Owner 7's record was the first in an empty table and so has the id 1. Deleting and inserting
    // it again on each publication would give it a new one.
    EXPECT_EQ(found[0][0].integer, 1) << "the record keeps its id";
    EXPECT_EQ(found[0][1].integer, 8);
    EXPECT_EQ(found[0][2].integer, 2);
    EXPECT_EQ(found[0][3].text, "Ari");

    // The service's statistics have more fields than an account's table may grow to.
    RecordValues many;
    for (size_t i = 0; i < kMaxRecordColumns + 10; ++i) many.push_back(Int64("STAT_K" + std::to_string(i), int64_t(i)));
    EXPECT_EQ(m_store.PublishOwnerRecord("PlayerStats", 9, many), kRecordOk) << m_store.GetLastError();
    int32_t id = -1;
    // Cut to one field over the limit, the smallest list that Create must refuse, while the longer
    // list was just accepted from the service.
    many.resize(kMaxRecordColumns + 1);
    EXPECT_EQ(m_store.Create("Photos", 9, many, id), kRecordBadRequest) << "accounts keep the limit";

    // No account, no values, or the storage's own fields: refused, nothing changed.
    EXPECT_EQ(m_store.PublishOwnerRecord("PlayerStats", 0, {Int64("STAT_A", 1)}), kRecordBadRequest);
    EXPECT_EQ(m_store.PublishOwnerRecord("PlayerStats", 7, {}), kRecordBadRequest);
    EXPECT_EQ(m_store.PublishOwnerRecord("PlayerStats", 7, {Int64("ownerid", 9)}), kRecordBadRequest);
    EXPECT_EQ(m_store.PublishOwnerRecord("PlayerStats", 7, {Int64("row", 1)}), kRecordBadRequest);
    EXPECT_EQ(m_store.Create("Photos", 9, {Int("row", 1)}, id), kRecordBadRequest) << "a search's name, never a field";
    // Still one record with the value 8 from the last good publication, so none of the refused
    // calls replaced or emptied it.
    ASSERT_EQ(m_store.GetOwnRecords("PlayerStats", 7, {"STAT_A"}, found), kRecordOk);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][0].integer, 8);
}

// The parameter picks the back end in SetUp: false opens a SQLite file and true asks for a
// PostgreSQL database. The name function puts the back end's name at the end of each test's name
// in place of a number; GoogleTest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, RecordStoreTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "PostgreSQL" : "SQLite"; });
