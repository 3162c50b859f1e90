// The game's column kinds over a small results table: points, penalties, game modes, medals,
// player icons and the leader-relative times of row 0.
#include "game/registration/GameValueFormatters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/dataviews/OnlineRecords.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataQuery.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/DynamicMetadataModel.h"
#include "libs/widget/ValueFormatters.h"

namespace GameKindsTest {

// Fills a small results table, reads it back through metadata queries and checks what the named
// column kinds make of each cell. The fixture registers the default and game formatters and
// publishes its table under "Results". A test then writes rows, selects them as a query and hands
// a path and row index to a function looked up by the kind's name. That function returns false
// when the cell has nothing to show, so the tests check both the flag and the output entry. Tests
// that edit rows after filling them select the query again before reading.
struct Result {
    int32_t m_iValue = 0;
    float m_fSeconds = 0.0f;
    bool m_bRetired = false;
    bool m_bDisconnected = false;
    bool m_bDidNotFinish = false;
    char16_t m_szName[16] = {};
    ZUN_METADATA_DECLARE(Result);
};

// Holds the rows one level below the registered object, so that "Results/Row" resolves as the
// object's registered name followed by the member name defined below.
struct Results {
    ZUN::CGrowableArray<Result> m_aRow;
    ZUN_METADATA_DECLARE(Results);
};

// These strings are the column names a path must use. The three flag columns are never passed as a
// path by a test: the time kinds are given "Seconds" and still react to the flags, so they find
// them by these names in the same row.
ZUN_METADATA_DEFINE(Result, "GameKindsTest::Result")
{
    c.Member("Value", &Result::m_iValue);
    c.Member("Seconds", &Result::m_fSeconds);
    c.Member("Retired", &Result::m_bRetired);
    c.Member("Disconnected", &Result::m_bDisconnected);
    c.Member("DidNotFinish", &Result::m_bDidNotFinish);
    c.Member("Name", &Result::m_szName);
}
ZUN_METADATA_DEFINE(Results, "GameKindsTest::Results")
{
    c.Member("Row", &Results::m_aRow);
}

} // namespace GameKindsTest

namespace {

using GameKindsTest::Result;
using Widgets::DynamicMetadataModel;

// Narrows the text so that it can be compared with plain literals, which suits the Latin-1 texts
// used here.
std::string Literal(const TextLib::TextEntry& e) { return std::string(ZUN::Utf16ToLatin1(e.GetLiteralText().c_str())); }
std::string Param(const TextLib::TextEntry& e, const char16_t* name)
{
    const TextLib::TextEntryParam* p = e.FindParam(name);
    return p ? std::string(ZUN::Utf16ToLatin1(p->text.c_str())) : std::string("<none>");
}

class GameValueFormattersTest : public ::testing::Test {
protected:
    // Runs before each test, so both registrations are repeated within one process and have to
    // tolerate that. The lookups in Text and Image are static, which means the kinds live outside
    // the fixture.
    void SetUp() override
    {
        Widgets::RegisterDefaultValueFormatters();
        Registration::RegisterGameValueFormatters();
        registry.InsertObject("Results", &results);
    }

    // One row per value; the rows' times are 60 + row seconds.
    MetadataQuery Rows(std::initializer_list<int32_t> values)
    {
        // Starts from an empty table, so row indexes match the positions in the given list.
        results.m_aRow.Clear();
        int i = 0;
        for (int32_t v : values) {
            Result* r = results.m_aRow.EmplaceBack();
            r->m_iValue = v;
            // Row 0 gets 60 s and row 1 gets 61 s: one full minute for the leader and a gap of one
            // second behind it, which the leader-relative test reads as "01" and "+01".
            r->m_fSeconds = 60.0f + float(i++);
        }
        MetadataQuery rows;
        // EXPECT is used because ASSERT can only return from a void function, and this one has to
        // return the query.
        EXPECT_TRUE(page.Select("Results/Row", rows));
        return rows;
    }

    // The cell's text through the named kind, or nullopt-like false.
    bool Text(const MetadataQuery& rows, const char* kind, const char* path, uint32_t row, TextLib::TextEntry& out)
    {
        auto f = DynamicMetadataModel::FindValueFormatter(ZUN::CObjectId(kind));
        EXPECT_NE(f, nullptr) << kind;
        // EXPECT_NE does not stop the function, so the null check keeps an unregistered kind from
        // being called.
        return f && f(rows, path, row, out);
    }
    // Image kinds are tried on the "Value" column alone, so a test picks its input by choosing the
    // row.
    bool Image(const MetadataQuery& rows, const char* kind, uint32_t row, ZUN::CObjectId& out)
    {
        auto f = DynamicMetadataModel::FindImageConverter(ZUN::CObjectId(kind));
        EXPECT_NE(f, nullptr) << kind;
        return f && f(rows, "Value", row, out);
    }

    // Declared before the registry and the page query so that it is destroyed after them; the
    // registry is given its address and the query the registry's.
    GameKindsTest::Results results;
    ZUN::CXR_MetadataRegistryContext registry;
    MetadataQuery page{&registry};
};

// A value of -1 gives the blank entry, -2 gives nothing at all, and zero is still a real score
// that prints as "0".
TEST_F(GameValueFormattersTest, PointsShowANumberTheEmptyTextOrNothing)
{
    const MetadataQuery rows = Rows({-1, -2, 0, 12});
    TextLib::TextEntry out;
    ASSERT_TRUE(Text(rows, "Point", "Value", 0, out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("EMPTY_STRING")));
    EXPECT_EQ(out.GetRow(), 9);
    // A fresh entry is needed because the first one already carries the blank's id from the row
    // before.
    TextLib::TextEntry untouched;
    EXPECT_FALSE(Text(rows, "Point", "Value", 1, untouched));
    EXPECT_TRUE(untouched.GetId().IsEmpty() || !untouched.HasId(ZUN::CObjectId("EMPTY_STRING")));
    ASSERT_TRUE(Text(rows, "Point", "Value", 2, out));
    EXPECT_EQ(Literal(out), "0");
    // Row 3 exists and holds 12, so only the path can make this fail. The next check turns it
    // round: the path is good, but four rows end at index 3.
    EXPECT_FALSE(Text(rows, "Point", "Missing", 3, out)) << "a path without a value supplies nothing";
    EXPECT_FALSE(Text(rows, "Point", "Value", 4, out)) << "no such row";
}

TEST_F(GameValueFormattersTest, TheOnlineOverviewsEventPointsReadThroughTheirIndexedColumns)
{
    // The championship overview's row: one value per event, as its page's columns name them.
    DataView::OLChampionshipStandingsOverview overview;
    DataView::OLChampionshipStandingsOverviewRow& row = *overview.Results.Result.EmplaceBack();
    // Three real values, then the loop below pads with -2 up to 13 entries, so indexes 3 to 12 are
    // padding.
    for (int32_t points : {25, -1, 18}) row.Points.Point.PushBack(points);
    while (row.Points.Point.Count() < 13) row.Points.Point.PushBack(-2);
    registry.InsertObject("Overview", &overview);
    MetadataQuery rows;
    ASSERT_TRUE(page.Select("Overview/Results/Result", rows));
    // The bracketed index picks one element of the array inside the row. Index 3 is the first
    // padded event and 12 the last, so both ends of the padding are covered.
    struct Case {
        const char* path;
        bool shown;
        const char* literal; // null: the empty text
    } cases[] = {
        {"Points/Point[0]", true, "25"},
        {"Points/Point[1]", true, nullptr},
        {"Points/Point[2]", true, "18"},
        {"Points/Point[3]", false, nullptr},
        {"Points/Point[12]", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TextLib::TextEntry out;
        ASSERT_EQ(Text(rows, "Point", c.path, 0, out), c.shown);
        if (!c.shown) continue;
        if (c.literal) EXPECT_EQ(Literal(out), c.literal);
        else EXPECT_TRUE(out.HasId(ZUN::CObjectId("EMPTY_STRING"))) << "an event missed shows the blank";
    }
    // The overview is a local that dies before the fixture's registry, so its entry is removed
    // while the object still exists.
    registry.Unregister("Overview");
}

TEST_F(GameValueFormattersTest, PenaltiesShowWholeSecondsOnTwoDigitsAndGameModesCountFrom101)
{
    MetadataQuery rows = Rows({101, 100, 103});
    results.m_aRow[0].m_fSeconds = 7.9f;
    results.m_aRow[1].m_fSeconds = 0.0f;
    // Drops the query made before the seconds were changed and selects again, so the checks do not
    // depend on an older query seeing the edits.
    rows = MetadataQuery();
    ASSERT_TRUE(page.Select("Results/Row", rows));
    TextLib::TextEntry out;
    ASSERT_TRUE(Text(rows, "PenaltyTime", "Seconds", 0, out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("PENALTY_TIME_FORMAT")));
    // 7.9 s becomes "07": the fraction is cut off, not rounded up to 8, and one digit is padded to
    // two.
    EXPECT_EQ(Param(out, u"TIME"), "07");
    TextLib::TextEntry none;
    // A penalty of zero supplies no text and leaves the entry without parameters.
    EXPECT_FALSE(Text(rows, "PenaltyTime", "Seconds", 1, none));
    EXPECT_EQ(none.GetParamCount(), 0u);

    ASSERT_TRUE(Text(rows, "OLGameMode", "Value", 0, out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("OL_EVENT_STRUCT")));
    // The text row is the value less 101, so 101 gives row 0 and, below, 103 gives row 2.
    EXPECT_EQ(out.GetRow(), 0);
    ASSERT_TRUE(Text(rows, "OLGameMode", "Value", 2, out));
    EXPECT_EQ(out.GetRow(), 2);
    TextLib::TextEntry below;
    EXPECT_FALSE(Text(rows, "OLGameMode", "Value", 1, below)) << "100 names no mode";
    EXPECT_FALSE(below.HasId(ZUN::CObjectId("OL_EVENT_STRUCT")));
}

TEST_F(GameValueFormattersTest, MedalsCountFromOneAndResultsFromZero)
{
    // Each value equals its row index, so the row number in a case is also the value being
    // converted.
    const MetadataQuery rows = Rows({0, 1, 2, 3, 4, 5});
    struct Case {
        const char* kind;
        uint32_t row;
        const char* image; // null: none
    } const cases[] = {
        {"PowerStageMedal", 0, nullptr},        {"PowerStageMedal", 1, "PS_bkg_gold"},
        {"PowerStageMedal", 3, "PS_bkg_bronze"}, {"PowerStageMedal", 4, nullptr},
        {"PowerStageResult", 0, "PS_gold"},      {"PowerStageResult", 2, "PS_bronze"},
        {"PowerStageResult", 3, nullptr},        {"PowerStageResultBig", 0, "PS_bkg_gold"},
        {"PlayerImage", 4, nullptr},             {"PlayerImage", 5, "CPU_icon"},
        {"HotSeatNumPlayer", 1, nullptr},        {"HotSeatNumPlayer", 4, "hot_seat_4"},
        {"OLDamages", 0, "ol_damages_low"},      {"OLDamages", 2, nullptr},
        {"SectorsResult", 0, "ol_sector_green"}, {"SectorsResult", 5, "ol_sector_red"},
    };
    for (const Case& c : cases) {
        // Starts with a known id, so that a refused conversion can be seen to leave the output
        // alone.
        ZUN::CObjectId out("untouched");
        const bool shown = Image(rows, c.kind, c.row, out);
        EXPECT_EQ(shown, c.image != nullptr) << c.kind << " " << c.row;
        EXPECT_TRUE(out.EqualsName(c.image ? c.image : "untouched")) << c.kind << " " << c.row;
    }
    auto visible = DynamicMetadataModel::FindWidgetConverter(ZUN::CObjectId("PowerStageMedalVisibility"));
    ASSERT_NE(visible, nullptr);
    // The medal is visible for 1 to 3 only, in line with the image cases above, where 0 and 4 have
    // no medal picture.
    const bool expected[] = {false, true, true, true, false, false};
    for (uint32_t r = 0; r < 6; ++r) EXPECT_EQ(visible(rows, "Value", r), expected[r]) << r;
}

TEST_F(GameValueFormattersTest, RowZeroOfTheLeaderRelativeKindsShowsItsOwnTimeOrNothing)
{
    // The values do not matter here; the call is made for its times of 60 s and 61 s.
    const MetadataQuery rows = Rows({0, 0});
    for (const char* kind : {"TimeAndGap", "RallyTime", "ChallengeResultTime", "OLRallyTime", "OLTimeAndGap"}) {
        TextLib::TextEntry out;
        ASSERT_TRUE(Text(rows, kind, "Seconds", 0, out)) << kind;
        EXPECT_TRUE(out.HasId(ZUN::CObjectId("TIME_FORMAT_2"))) << kind;
        EXPECT_EQ(Param(out, u"mm"), "01") << kind;
        TextLib::TextEntry second;
        ASSERT_TRUE(Text(rows, kind, "Seconds", 1, second)) << kind;
        EXPECT_TRUE(second.HasId(ZUN::CObjectId("TIME_GAP_FORMAT_1"))) << kind;
        EXPECT_EQ(Param(second, u"sign"), "+") << kind;
        EXPECT_EQ(Param(second, u"ss"), "01") << kind;
    }
    // These two kinds show only a difference, so the leader has nothing to display while the row
    // behind it does.
    for (const char* kind : {"SpecialStageGap", "OLRaceDiff"}) {
        TextLib::TextEntry out;
        EXPECT_FALSE(Text(rows, kind, "Seconds", 0, out)) << kind;
        EXPECT_EQ(out.GetParamCount(), 0u) << kind;
        EXPECT_TRUE(Text(rows, kind, "Seconds", 1, out)) << kind;
    }
}

TEST_F(GameValueFormattersTest, RetiredAndDisconnectedRowsShowTheirTexts)
{
    Rows({0, 0, 0});
    results.m_aRow[1].m_bRetired = true;
    // Row 1 carries both flags, so one row serves the kinds that answer to retirement and those
    // that answer to a lost connection.
    results.m_aRow[1].m_bDisconnected = true;
    results.m_aRow[2].m_bDidNotFinish = true;
    // Five units are copied: the four letters and the terminating zero.
    std::memcpy(results.m_aRow[0].m_szName, u"Kimi", 5 * sizeof(char16_t));
    MetadataQuery rows;
    ASSERT_TRUE(page.Select("Results/Row", rows));
    TextLib::TextEntry out;
    ASSERT_TRUE(Text(rows, "SpecialStageTime", "Seconds", 1, out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("DNF")));
    EXPECT_FALSE(Text(rows, "SpecialStageGap", "Seconds", 1, out));
    EXPECT_FALSE(Text(rows, "ChallengeResultTime", "Seconds", 1, out));
    ASSERT_TRUE(Text(rows, "OLRaceDiff", "Seconds", 1, out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("OL_RESULTS")));
    // The row with both flags takes text row 0, while the row that only failed to finish takes
    // text row 1 below.
    EXPECT_EQ(out.GetRow(), 0);
    ASSERT_TRUE(Text(rows, "OLRaceDiff", "Seconds", 2, out));
    EXPECT_EQ(out.GetRow(), 1);
    ASSERT_TRUE(Text(rows, "OLRaceTime", "Seconds", 2, out));
    EXPECT_TRUE(out.HasId(ZUN::CObjectId("EMPTY_STRING")));
    EXPECT_EQ(out.GetRow(), 6);
    ASSERT_TRUE(Text(rows, "OLPlayerName", "Name", 0, out));
    EXPECT_EQ(Literal(out), "Kimi");
    EXPECT_FALSE(Text(rows, "OLPlayerName", "Value", 0, out)) << "not a wide text";
    // The kind is registered, since Text checks the lookup, yet it supplies nothing even for a
    // column that has a value.
    EXPECT_FALSE(Text(rows, "Empty", "Value", 0, out));
}

} // namespace
