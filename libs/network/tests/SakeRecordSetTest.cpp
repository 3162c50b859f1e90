// Record sets of the record storage, the field conversions and calendar times in UTC, and
// the result codes of storage requests and file transfers.
#include "libs/network/service/SakeRecordSet.h"

#include <gtest/gtest.h>

#include "libs/network/service/GSHttpTask.h"
#include "libs/network/service/GSSakeTask.h"
#include "libs/network/service/GSSearchSake.h"
#include "libs/network/service/SakeFields.h"

using NET::NamedVariantArray;
using NET::SakeRecordSet;
using ZUN::GVariant;

namespace {

// Two records under four columns, shared by the tests below. AppendRecord takes its values by
// position, so each record must follow the column order given to SetColumns. The ids 12 and 17 and
// the owners 5 and 6 differ, so a lookup that mixed up the two columns would be noticed.
SakeRecordSet PhotoSet()
{
    SakeRecordSet set;
    // The value beside a name is the column's own value, kept apart from the records.
    // AppendRecordFrom falls back to it for a field it is not given, which is why STAT_XUID has
    // the recognisable text "none".
    set.SetColumns({{"recordid", GVariant::FromInt(0)},
                    {"ownerid", GVariant::FromInt(0)},
                    {"STAT_NICK", GVariant::FromText("")},
                    {"STAT_XUID", GVariant::FromText("none")}});
    set.AppendRecord({GVariant::FromInt(12), GVariant::FromInt(5), GVariant::FromText("Ari"), GVariant::FromText("x12")});
    set.AppendRecord({GVariant::FromInt(17), GVariant::FromInt(6), GVariant::FromText("Bo"), GVariant::FromText("x17")});
    return set;
}

// Lists the record ids in record order, so one comparison checks both which records remain and how
// they are ordered. The lookup result is dereferenced unchecked, so the set must have a "recordid"
// column holding integers.
std::vector<int32_t> Ids(const SakeRecordSet& set)
{
    std::vector<int32_t> ids;
    for (size_t i = 0; i < set.GetRecordCount(); ++i) ids.push_back(set.GetFieldValue(i, "recordid")->GetInt());
    return ids;
}

// Sets just the name and type. The caller fills the member that belongs to the type, such as
// m_iInt or m_sText.
OnlineKit::RecordField KitField(const char* name, int32_t type)
{
    OnlineKit::RecordField f;
    f.m_sName = name;
    f.m_iType = type;
    return f;
}

} // namespace

TEST(SakeRecordSet, FieldLookupsAnswerNullForUnknownNamesAndIndexes)
{
    const SakeRecordSet set = PhotoSet();
    // Column indexes count from 0, names are matched with their case, and an unknown name answers
    // -1 rather than a pointer.
    EXPECT_EQ(set.FindColumn("STAT_NICK"), 2);
    EXPECT_EQ(set.FindColumn("stat_nick"), -1);
    EXPECT_EQ(set.GetFieldValue(0, "nope"), nullptr);
    // With two records the valid indexes are 0 and 1, so 2 is the first one past the end.
    EXPECT_EQ(set.GetFieldValue(2, "STAT_NICK"), nullptr);
    EXPECT_EQ(set.GetFieldValue(1, "STAT_NICK")->GetString(), "Bo");
    EXPECT_EQ(set.GetRecord(2), nullptr);
    EXPECT_EQ(set.GetColumnValue("STAT_XUID")->GetString(), "none");
    // The size_t picks the lookup by index over the one by name. Four columns end at index 3.
    EXPECT_EQ(set.GetColumnValue(size_t(4)), nullptr);
    // The "old" entry must be gone afterwards: GetColumnNames replaces what the vector held.
    // GetColumnValues below adds to it instead, so one value already there plus four columns gives
    // five.
    std::vector<ZUN::TString> names{"old"};
    set.GetColumnNames(names);
    EXPECT_EQ(names, (std::vector<ZUN::TString>{"recordid", "ownerid", "STAT_NICK", "STAT_XUID"}));
    std::vector<GVariant> values{GVariant::FromInt(1)};
    set.GetColumnValues(values);
    EXPECT_EQ(values.size(), 5u);
    // Pointers are compared here: the search hands out the record stored in the set, the same one
    // GetRecord answers, and not a copy.
    EXPECT_EQ(set.FindRecordWhere("STAT_NICK", GVariant::FromText("Bo")), set.GetRecord(1));
    EXPECT_EQ(set.FindRecordWhere("STAT_NICK", GVariant::FromText("Cy")), nullptr);
    // The arguments are the wanted column, the value to look for and the column to look in. Owner
    // 6 is the second record, whose STAT_XUID is "x17".
    EXPECT_EQ(set.GetFieldValueWhere("STAT_XUID", GVariant::FromInt(6), "ownerid")->GetString(), "x17");
    // Three ways to find nothing, each answering null: an unknown wanted column, an unknown column
    // to look in, and a value that no record holds.
    EXPECT_EQ(set.GetFieldValueWhere("nope", GVariant::FromInt(6), "ownerid"), nullptr);
    EXPECT_EQ(set.GetFieldValueWhere("STAT_XUID", GVariant::FromInt(6), "nope"), nullptr);
    EXPECT_EQ(set.GetFieldValueWhere("STAT_XUID", GVariant::FromInt(7), "ownerid"), nullptr);
}

TEST(SakeRecordSet, RecordsAreAppendedUpdatedAndRemovedByIdOrValue)
{
    SakeRecordSet set = PhotoSet();
    // Fields are matched by name here, not by position. The unknown "nope" is dropped, so the
    // record still has four values, and the missing STAT_XUID takes its column's "none".
    set.AppendRecordFrom({{"recordid", GVariant::FromInt(30)}, {"STAT_NICK", GVariant::FromText("Cy")}, {"nope", GVariant::FromInt(1)}});
    ASSERT_EQ(set.GetRecordCount(), 3u);
    EXPECT_EQ(set.GetFieldValue(2, "STAT_XUID")->GetString(), "none") << "the column's value fills what was not given";
    EXPECT_EQ(set.GetRecord(2)->size(), 4u);

    set.UpdateRecordById(17, {{"STAT_NICK", GVariant::FromText("Bob")}});
    EXPECT_EQ(set.GetFieldValue(1, "STAT_NICK")->GetString(), "Bob");
    // No record has the id 99. The update must neither fail nor add a record, which the exact id
    // lists below would show.
    set.UpdateRecordById(99, {{"STAT_NICK", GVariant::FromText("Nobody")}});
    set.UpdateRecordWhere("STAT_NICK", GVariant::FromText("Cy"), {{"ownerid", GVariant::FromInt(8)}});
    EXPECT_EQ(set.GetFieldValue(2, "ownerid")->GetInt(), 8);

    // Takes out the middle record of three. The ones after it move up and keep their order, so
    // indexes held from before a removal no longer fit.
    set.RemoveRecordById(17);
    EXPECT_EQ(Ids(set), (std::vector<int32_t>{12, 30}));
    // Matches the record with id 30, whose owner became 8 in the update above.
    set.RemoveRecordWhere("ownerid", GVariant::FromInt(8));
    EXPECT_EQ(Ids(set), (std::vector<int32_t>{12}));
    set.RemoveRecordById(99);
    EXPECT_EQ(Ids(set), (std::vector<int32_t>{12}));
    set.ClearRecords();
    EXPECT_EQ(set.GetRecordCount(), 0u);
    EXPECT_EQ(set.FindColumn("STAT_XUID"), 3) << "columns stay";
}

TEST(SakeFields, ValuesTravelAsTheKitsTypesAndComeBack)
{
    ZUN::GVariant int64;
    // The value needs more than 32 bits, so a conversion that went through a 32-bit integer would
    // lose its upper part and fail the round trip.
    int64.SetInt64(0x1122334455LL);
    const struct Case {
        GVariant value;
        bool travels;
        int32_t type;
    } cases[] = {
        {GVariant::FromInt(-5), true, OnlineKit::kRecordInt},
        {int64, true, OnlineKit::kRecordInt64},
        {GVariant::FromText("Ari"), true, OnlineKit::kRecordText},
        {GVariant::FromWideText(u"\u00c5sa"), true, OnlineKit::kRecordWideText},
        {GVariant::FromCalendarTime(951827696), true, OnlineKit::kRecordDateTime},
        {GVariant::FromFloat(1.5f), false, 0},
        {GVariant::FromBool(true), false, 0},
        {GVariant(), false, 0},
    };
    for (const Case& c : cases) {
        OnlineKit::RecordField f;
        // A marker that shows whether ToKitField touched the field: a value that cannot travel
        // must leave the type at -1.
        f.m_iType = -1;
        EXPECT_EQ(NET::ToKitField("F", c.value, f), c.travels) << c.value.ToString();
        if (!c.travels) {
            EXPECT_EQ(f.m_iType, -1);
            continue;
        }
        EXPECT_EQ(f.m_sName, "F");
        EXPECT_EQ(f.m_iType, c.type);
        EXPECT_EQ(NET::FromKitField(f), c.value) << c.value.ToString();
    }
    // Booleans go one way. ToKitField refuses them above, but a boolean field coming from the kit
    // is still read.
    OnlineKit::RecordField flag = KitField("B", OnlineKit::kRecordBool);
    flag.m_iInt = 1;
    EXPECT_EQ(NET::FromKitField(flag), GVariant::FromBool(true));
    // Exactly 1 reads as true; 2 gives false, unlike the usual rule that anything but zero is
    // true.
    flag.m_iInt = 2;
    EXPECT_EQ(NET::FromKitField(flag), GVariant::FromBool(false));
    // A float field and a field of type 1 both come back as an empty variant, so a caller has to
    // check for that before using the value.
    EXPECT_TRUE(NET::FromKitField(KitField("F", OnlineKit::kRecordFloat)).IsEmpty());
    EXPECT_TRUE(NET::FromKitField(KitField("F", 1)).IsEmpty());
}

TEST(SakeFields, CalendarTimesAreSecondsSinceNineteenSeventyInUtc)
{
    // Weekdays count from Sunday as 0, so Thursday, 1 January 1970, is 4. The rows cover a leap
    // day in a century year, the second before 1970, the first second beyond a signed 32-bit
    // count, and 1 March 1900, which goes wrong if 1900 is taken for a leap year.
    const struct Case {
        int32_t year, month, day, hour, minute, second, weekday;
        int64_t seconds;
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, 4, 0},
        {2000, 2, 29, 12, 34, 56, 2, 951827696},
        {1969, 12, 31, 23, 59, 59, 3, -1},
        {2038, 1, 19, 3, 14, 8, 2, 2147483648LL},
        {1900, 3, 1, 0, 0, 0, 4, -2203891200LL},
    };
    for (const Case& c : cases) {
        DateTime t;
        t.year = c.year;
        t.month = c.month;
        t.day = c.day;
        t.hour = uint8_t(c.hour);
        t.minute = uint8_t(c.minute);
        t.second = uint8_t(c.second);
        // The weekday of t was not set: the seconds come from the date and time alone, and the
        // weekday is worked out on the way back.
        EXPECT_EQ(NET::CalendarTimeToSeconds(t), c.seconds) << c.year;
        DateTime back;
        ASSERT_TRUE(NET::SecondsToCalendarTime(c.seconds, back));
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, c.day);
        EXPECT_EQ(back.hour, c.hour);
        EXPECT_EQ(back.minute, c.minute);
        EXPECT_EQ(back.second, c.second);
        EXPECT_EQ(back.dayOfWeek, c.weekday) << c.year;
    }
    // Both refused conversions get this same object. The year 1234 must survive them, so a failure
    // leaves the output as it was.
    DateTime untouched;
    untouched.year = 1234;
    EXPECT_FALSE(NET::SecondsToCalendarTime(INT64_MAX, untouched));
    // One second before the start of year 1, which is -62135596800, so this is the first moment
    // below the range.
    EXPECT_FALSE(NET::SecondsToCalendarTime(-62135596801LL, untouched));
    EXPECT_EQ(untouched.year, 1234);
}

TEST(GSSakeTask, KitResultsBecomeTheGamesCodes)
{
    // Pairs of the kit's result and the game's code. The kit's 22, 1 and -1 share 21, the general
    // failure, so a caller cannot tell them apart by the code.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {2, 20}, {3, 18}, {6, 6},   {7, 19},
                                                 {14, 16}, {15, 11}, {22, 21}, {1, 21}, {-1, 21}};
    for (const auto& [kit, code] : cases) EXPECT_EQ(NET::GSSakeTask::MapResult(kit), code) << kit;
}

TEST(GSHttpTask, HttpResultsBecomeTheGamesCodes)
{
    // Pairs of the transfer's result and the game's code. The numbering differs from the storage
    // results above: 2 becomes 9 here but 20 there, so the two mappings cannot be swapped.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},  {1, 6},  {2, 9},  {9, 16}, {11, 7},
                                                 {16, 8}, {18, 2}, {7, 21}, {12, 21}, {3, 21}};
    for (const auto& [http, code] : cases) EXPECT_EQ(NET::GSHttpTask::MapResult(http), code) << http;
}

namespace {

// Lets a test play the service: Ask sets the wanted columns, and the test then hands in the found
// records through StoreRecords. The task is never added to a CGS_System, so no login is needed.
class StoringSearch : public NET::GSSearchSake {
public:
    void Ask(const std::vector<ZUN::TString>& names) { StartSearch("Photos", names, nullptr); }
};

} // namespace

TEST(GSSearchSake, FoundRecordsTakeTheAskedColumnsAndAnEmptySearchKeepsThem)
{
    auto search = SharedHandle<StoringSearch>::Make();
    ASSERT_NE(search.Get(), nullptr);
    search->Ask({"recordid", "STAT_NICK"});
    search->StoreRecords({});
    // A reference into the search, so the checks after the second StoreRecords see its new
    // contents without asking again.
    const SakeRecordSet& set = search->GetRecordSet();
    EXPECT_EQ(set.GetRecordCount(), 0u);
    ASSERT_EQ(set.GetColumns().size(), 2u);
    EXPECT_EQ(set.GetColumns()[1].first, "STAT_NICK");
    EXPECT_TRUE(set.GetColumns()[1].second.IsEmpty());

    OnlineKit::RecordField id = KitField("recordid", OnlineKit::kRecordInt);
    id.m_iInt = 12;
    OnlineKit::RecordField nick = KitField("STAT_NICK", OnlineKit::kRecordText);
    nick.m_sText = "Ari";
    // The second record names its fields in another order and lacks one.
    search->StoreRecords({{id, nick}, {nick}});
    ASSERT_EQ(set.GetRecordCount(), 2u);
    EXPECT_EQ(set.GetFieldValue(0, "recordid")->GetInt(), 12);
    EXPECT_EQ(set.GetFieldValue(1, "STAT_NICK")->GetString(), "Ari");
    // The second record lacks this field and gets an empty value; the 12 of the record before it
    // must not carry over.
    EXPECT_TRUE(set.GetFieldValue(1, "recordid")->IsEmpty());
    EXPECT_EQ(set.GetColumnValue("recordid")->GetInt(), 12) << "columns take the first record's values";
}
