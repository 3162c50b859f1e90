// Conditions read from XML and evaluated over a published statistics record.
#include <gtest/gtest.h>

#include "libs/db/progression/AndCondition.h"
#include "libs/db/progression/OrCondition.h"
#include "libs/db/progression/QueryCondition.h"
#include "libs/db/progression/tests/ProgressionTestSupport.h"
#include "libs/genericlib/Memory.h"

namespace {

// A condition read from one element (as the child it is in the files); destroyed with
// the object.
struct Read {
    // Owned by this object and null when the element's class is not registered, so tests check it
    // before use.
    dblib::Condition* condition = nullptr;
    explicit Read(const std::string& xml)
    {
        // The document is local to the constructor while the condition lives on, so a condition
        // must not keep pointers into the XML it was read from.
        progtest::XmlText doc("<Root>" + xml + "</Root>");
        if (doc.Root()) condition = dblib::CreateCondition(doc.Root()->GetFirstChild());
    }
    ~Read() { MemDeleteObject(condition); }
};

} // namespace

// Fixes the results for no children: an "or" finds nothing that holds and is false, while an "and"
// finds nothing that fails and is true. The nested cases then use these two as ready-made false
// and true values.
TEST(Condition, CompositesWithoutChildrenOrHoldsNotAndHolds)
{
    Read orEmpty("<OrCondition/>");
    Read andEmpty("<AndCondition/>");
    ASSERT_NE(orEmpty.condition, nullptr);
    ASSERT_NE(andEmpty.condition, nullptr);
    EXPECT_FALSE(orEmpty.condition->Evaluate(nullptr));
    EXPECT_TRUE(andEmpty.condition->Evaluate(nullptr));
    // The first child is false and the second true, so the "or" has to look past its first child
    // to hold.
    Read mixed("<OrCondition><OrCondition/><AndCondition/></OrCondition>");
    EXPECT_TRUE(mixed.condition->Evaluate(nullptr));
    Read both("<AndCondition><AndCondition/><OrCondition/></AndCondition>");
    EXPECT_FALSE(both.condition->Evaluate(nullptr));
    // A class name nobody registered yields null, not a condition that always fails.
    Read unknown("<NoSuchCondition/>");
    EXPECT_EQ(unknown.condition, nullptr);
}

// Runs one table of queries over a single published record, covering each kind of value: integers,
// floats, flags, ids, texts and arrays.
TEST(Condition, QueriesAggregateCompareAndMatchByKind)
{
    progtest::PublishedStats published;
    dblib::GlobalStats& s = published.stats;
    ASSERT_TRUE(s.General.Tracks.Resize(3));
    // The largest value is in the middle and the last differs from both extremes, so "max" 7,
    // "min" 3 and the last value 5 cannot be mistaken for one another.
    const int32_t raced[] = {3, 7, 5};
    for (size_t i = 0; i < 3; ++i) s.General.Tracks[i].iRacedTimes = raced[i];
    s.Race.Pilot = ZUN::CObjectId("PILOT_7").Get64();
    s.Race.HumanPilot.Aid_Abs = true;
    // The fraction matters: 150.5 is greater than 150.25, but cut to whole numbers both would be
    // 150 and the "greater" case would fail.
    s.Race.MaxSpeed = 150.5f;
    std::strcpy(s.Race.Weather, "Rain");
    s.Race.Position = 3;
    // Below zero: "max" starts from the first value, not from the accumulator's 0.
    ASSERT_TRUE(s.General.Teams.Resize(2));
    s.General.Teams[0].HumanWonRaces = -4;
    s.General.Teams[1].HumanWonRaces = -2;

    // One row: the query path, the aggregation, the comparison and the operand as the XML would
    // give them, and whether the condition should hold.
    struct Case {
        const char* query;
        const char* aggregation;
        const char* comparison;
        const char* operand;
        bool holds;
    };
    const char* tracks = "TestStats/General/Tracks/iRacedTimes";
    // With no aggregation the last value reached counts, here 5 from the third track. Flags and
    // texts leave the comparison empty because they are only matched, not ordered.
    const Case cases[] = {
        {tracks, "max", "equals", "7", true},      {tracks, "max", "equals", "5", false},
        {tracks, "min", "equals", "3", true},      {tracks, "MIN", "equals", "5", false},
        {tracks, "count", "equals", "3", true},    {tracks, "count", "equals", "5", false},
        {tracks, "sum", "equals", "15", true},     {tracks, "sum", "equals", "5", false},
        {tracks, "", "equals", "5", true},         {tracks, "", "equals", "7", false},
        {tracks, "median", "equals", "5", true},   // an unknown aggregation keeps the last value
        {tracks, "max", "greater", "6", true},     {tracks, "max", "greater", "7", false},
        {tracks, "max", "greater_or_equal", "7", true}, {tracks, "min", "less", "4", true},
        {tracks, "min", "less_or_equal", "2", false},
        {tracks, "max", "bigger", "1", false},     // an unknown comparison fails every numeric test
        {tracks, "max", "", "7", false},
        {"TestStats/Race/HumanPilot/Aid_Abs", "", "", "TrUe", true},
        {"TestStats/Race/HumanPilot/Aid_Abs", "", "", "false", false},
        {"TestStats/Race/HumanPilot/Aid_Esp", "", "", "yes", true}, // anything but "true" is false
        {"TestStats/Race/Pilot", "", "equals", "PILOT_7", true},
        {"TestStats/Race/Pilot", "", "equals", "PILOT_8", false},
        {"TestStats/Race/MaxSpeed", "", "greater", "150.25", true},
        {"TestStats/Race/MaxSpeed", "", "less", "150.25", false},
        {"TestStats/Race/Weather", "", "", "rAIN", true},
        {"TestStats/Race/Weather", "", "", "Snow", false},
        {"TestStats/Race/Position", "", "less_or_equal", "3", true},
        {"", "", "", "", true},                    // an empty query holds
        {"Unpublished/Race/Position", "", "equals", "0", false},
        {"TestStats/Race", "", "", "", false},     // a record, not a value
        {"TestStats/General/Teams/HumanWonRaces", "max", "equals", "-2", true},
        {"TestStats/General/Teams/HumanWonRaces", "min", "equals", "-4", true},
        {"TestStats/General/Challenges/WonGolds", "count", "equals", "0", false}, // reaches nothing
    };
    for (const Case& c : cases) {
        // A new condition for each row, so no compiled path or setting carries over from the row
        // before.
        dblib::QueryCondition condition;
        condition.Set(c.query, c.operand, c.aggregation, c.comparison);
        EXPECT_EQ(condition.Evaluate(nullptr), c.holds)
            << c.query << " " << c.aggregation << " " << c.comparison << " " << c.operand;
    }
}

// Compiling stores the way to the value, not the value itself. The first Evaluate compiles, later
// ones reuse the path, and Reset drops it.
TEST(Condition, QueryIsCompiledOnceUntilReset)
{
    progtest::PublishedStats published;
    published.stats.Race.Position = 1;
    dblib::QueryCondition condition;
    condition.Set("TestStats/Race/Position", "1", "", "equals");
    EXPECT_FALSE(condition.IsCompiled());
    EXPECT_TRUE(condition.Evaluate(nullptr));
    EXPECT_TRUE(condition.IsCompiled());
    // Changed behind the compiled condition: 2 no longer equals the operand 1, so a stored copy of
    // the old value would still pass and be caught here.
    published.stats.Race.Position = 2;
    EXPECT_FALSE(condition.Evaluate(nullptr)) << "the compiled path reads the live value";
    condition.Reset();
    EXPECT_FALSE(condition.IsCompiled());
}

// "first" is not a number, so the test against an integer fails. Evaluating twice shows that the
// failure repeats but the report gains only one entry, which matters for conditions checked every
// frame.
TEST(Condition, AnOperandANumericTestCannotReadFailsAndIsReportedOnce)
{
    progtest::PublishedStats published;
    // The report is shared by the whole process, so it is emptied before the count is checked and
    // again at the end for the tests that follow.
    dblib::GetRuntimeReport().Clear();
    dblib::QueryCondition condition;
    condition.Set("TestStats/Race/Position", "first", "", "equals");
    EXPECT_FALSE(condition.Evaluate(nullptr));
    EXPECT_FALSE(condition.Evaluate(nullptr));
    ASSERT_EQ(dblib::GetRuntimeReport().GetCount(), 1u);
    EXPECT_NE(dblib::GetRuntimeReport().GetAt(0).find("first"), std::string::npos);
    dblib::GetRuntimeReport().Clear();
}

TEST(Condition, FillInfoDescribesTheTest)
{
    progtest::PublishedStats published;
    published.stats.Race.Position = 4;
    // The capitals are deliberate: "LESS" and "TRUE" must be read without regard to case, and the
    // description below still gives the comparison as "Less".
    Read read(R"(<AndCondition><QueryCondition Query="TestStats/Race/Position" Operand="5" Comparaison="LESS" FillInfo="TRUE"/></AndCondition>)");
    ASSERT_NE(read.condition, nullptr);
    dblib::InfoList info;
    EXPECT_TRUE(read.condition->Evaluate(&info));
    auto id = [](const char* name) { return ZUN::CObjectId(name).Get64(); };
    // One entry for the kind of condition and three pairs of label and value: 1 + 3 * 2 = 7. The
    // surrounding "and" adds none of its own.
    ASSERT_EQ(info.Count(), 7u);
    EXPECT_EQ(info[0].GetUInt64(), id("QueryCondition"));
    EXPECT_EQ(info[1].GetUInt64(), id("Operand1"));
    // The live value read from the record, 4, while the last entry is the operand turned into a
    // number, 5.
    EXPECT_EQ(info[2].GetInt(), 4);
    EXPECT_EQ(info[3].GetUInt64(), id("Comparaison"));
    EXPECT_EQ(info[4].GetUInt64(), id("Less"));
    EXPECT_EQ(info[5].GetUInt64(), id("Operand2"));
    EXPECT_EQ(info[6].GetInt(), 5);
    // Emptied because the list still holds the seven entries above, which would hide whether the
    // next condition adds any.
    info.Clear();
    Read quiet(R"(<QueryCondition Query="TestStats/Race/Position" Operand="5" Comparaison="less"/>)");
    EXPECT_TRUE(quiet.condition->Evaluate(&info));
    EXPECT_EQ(info.Count(), 0u) << "without FillInfo nothing is described";
}

// Collect returns how many queries reached data, while the lists receive their operands and the
// objects found. An "and" needs every child to reach something; an "or" takes the first that does.
TEST(Condition, CollectFindsTheQueriesThatReachData)
{
    progtest::PublishedStats published;
    ASSERT_TRUE(published.stats.General.Tracks.Resize(2));
    Read read(R"(<AndCondition>
                   <QueryCondition Query="TestStats/General/Tracks" Operand="A"/>
                   <QueryCondition Query="TestStats/Race/Position" Operand="B"/>
                 </AndCondition>)");
    dblib::CollectLists lists;
    // Two queries count as 2 although three objects are reached, since the array query adds one
    // object for each track.
    EXPECT_EQ(read.condition->Collect(lists), 2u);
    ASSERT_EQ(lists.operands.Count(), 2u);
    EXPECT_STREQ(lists.operands[0].c_str(), "A");
    EXPECT_EQ(lists.reached.Count(), 3u) << "two tracks and one position";
    // The entry points at the published element itself, so what is collected stays valid only
    // while that array is not resized.
    EXPECT_EQ(lists.reached[0].pObject, &published.stats.General.Tracks[0]);

    // Teams was never resized and is empty, so its query reaches nothing and the position found by
    // the other child does not count.
    Read missing(R"(<AndCondition><QueryCondition Query="TestStats/General/Teams" Operand="A"/>
                    <QueryCondition Query="TestStats/Race/Position" Operand="B"/></AndCondition>)");
    dblib::CollectLists none;
    EXPECT_EQ(missing.condition->Collect(none), 0u) << "one child reaching nothing makes the whole 0";
    // Teams is empty and is passed over, Position reaches data and ends the search, and Laps is
    // not asked, which leaves "B" as the only operand.
    Read either(R"(<OrCondition><QueryCondition Query="TestStats/General/Teams"/>
                   <QueryCondition Query="TestStats/Race/Position" Operand="B"/>
                   <QueryCondition Query="TestStats/Race/Laps" Operand="C"/></OrCondition>)");
    dblib::CollectLists first;
    EXPECT_EQ(either.condition->Collect(first), 1u) << "an or stops at the first child that reaches data";
    ASSERT_EQ(first.operands.Count(), 1u);
    EXPECT_STREQ(first.operands[0].c_str(), "B");
}
