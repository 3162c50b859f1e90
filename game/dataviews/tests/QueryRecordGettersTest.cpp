// Whole records copied out of a page controller by path: a deep copy of the first record
// reached, and an empty record for a path that reaches none.
#include "game/dataviews/QueryRecordGetters.h"

#include <gtest/gtest.h>

#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace QueryGetterTest {

// The members of a page controller the online views read.
struct Controller {
    // The members cover the shapes a getter has to tell apart: a single list, an array of lists, a
    // record of another type and a plain number.
    DataView::OptionsList DLCList;
    ZUN::CGrowableArray<DataView::OptionsList> Lists;
    DataView::OLSectorsStandings Standings;
    int32_t Count = 0;
    ZUN_METADATA_DECLARE(Controller);
};
ZUN_METADATA_DEFINE(Controller, "QueryGetterTest::Controller")
{
    // The names given here are the path segments, so "Controller/DLCList" is found through this
    // entry and not through the C++ member name.
    c.Member("DLCList", &Controller::DLCList);
    c.Member("Lists", &Controller::Lists);
    c.Member("Standings", &Controller::Standings);
    c.Member("Count", &Controller::Count);
}

DataView::Option MakeOption(int32_t value, const char* name)
{
    DataView::Option option;
    option.Value = ZUN::GVariant::FromInt(value);
    option.Name = TextLib::TextEntry(name, 0);
    // The sort index is ten times the value, 30 for 3, so a copy that confused the two fields
    // would show.
    option.SortIndex = value * 10;
    return option;
}

DataView::OptionsList MakeList(std::initializer_list<int32_t> values)
{
    DataView::OptionsList list;
    // Entries keep the order of the arguments, and repeated values stay separate entries.
    for (int32_t v : values) list.Option.PushBack(MakeOption(v, "DLC_NAME"));
    return list;
}

} // namespace QueryGetterTest

using QueryGetterTest::Controller;

class QueryRecordGetters : public ::testing::Test {
protected:
    // The context refers to the controller instead of copying it, so what a test writes into
    // m_controller after this point is what its queries read.
    void SetUp() override { ASSERT_NE(m_context.InsertObject("Controller", &m_controller), nullptr); }
    void TearDown() override { m_context.Unregister("Controller"); }

    // The controller outlives the context that points at it.
    Controller m_controller;
    // Members are destroyed in reverse order, so being declared after the controller is what makes
    // the context go first. Keep the two in this order.
    ZUN::CXR_MetadataRegistryContext m_context;
};

TEST_F(QueryRecordGetters, AnOptionListIsCopiedDeeplyInItsOrder)
{
    // The values are deliberately out of order. Their sort indices are 30, 10 and 20, so a getter
    // that sorted by them would return 1, 2, 3 and fail.
    m_controller.DLCList = QueryGetterTest::MakeList({3, 1, 2});
    const MetadataQuery page(&m_context);
    DataView::OptionsList copy = DataView::GetOptionsList(page, "Controller/DLCList");

    ASSERT_EQ(copy.Option.Count(), 3u);
    const int32_t expected[] = {3, 1, 2};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.Option[i].Value.GetInt(), expected[i]) << i;
        EXPECT_EQ(copy.Option[i].SortIndex, expected[i] * 10) << i;
        EXPECT_EQ(copy.Option[i].Name.GetId(), ZUN::CObjectId("DLC_NAME")) << i;
    }
    EXPECT_NE(copy.Option.Data(), m_controller.DLCList.Option.Data()) << "the copy has its own array";

    // The controller changing its list afterwards leaves the view's copy alone.
    m_controller.DLCList.Option.Clear();
    m_controller.DLCList.Option.PushBack(QueryGetterTest::MakeOption(9, "OTHER"));
    EXPECT_EQ(copy.Option.Count(), 3u);
    EXPECT_EQ(copy.Option[0].Value.GetInt(), 3);
}

TEST_F(QueryRecordGetters, APathReachingSeveralRecordsCopiesTheFirst)
{
    // The two lists differ in length as well as in values, so taking the second, or joining both,
    // would change the count of 1 expected below.
    m_controller.Lists.PushBack(QueryGetterTest::MakeList({7}));
    m_controller.Lists.PushBack(QueryGetterTest::MakeList({8, 8}));
    const MetadataQuery page(&m_context);
    MetadataQuery reached;
    // Selecting the array reaches its two elements, not the array as one object. This confirms
    // that the getter really has a choice to make.
    ASSERT_TRUE(page.Select("Controller/Lists", reached));
    ASSERT_EQ(reached.GetCount(), 2u);

    DataView::OptionsList copy = DataView::GetOptionsList(page, "Controller/Lists");
    ASSERT_EQ(copy.Option.Count(), 1u);
    EXPECT_EQ(copy.Option[0].Value.GetInt(), 7);
}

TEST_F(QueryRecordGetters, StandingsAreCopiedWithTheirTextsAndLists)
{
    DataView::OLSectorsStandings& source = m_controller.Standings;
    source.CurrentEvent = 2;
    source.EventsCount = 5;
    // One text is set by name and row and the next by its literal words, so both forms of a text
    // entry have to survive the copy.
    source.CurrentStageName = TextLib::TextEntry("STAGE_NAME", 3);
    source.CurrentRallyName.SetText(u"Rally of the North");
    source.CurrentRallyLogo = "logo_north";
    DataView::OLBaseResultRow row;
    row.Position = 1;
    row.RaceTime = 61.5f;
    row.PlayerName[0] = u'A';
    source.Sector3.Result.PushBack(row);
    // The same row goes into another list with a new position. Sector3 ends with one row, the
    // totals with two and Sector1 with none, so lists copied into the wrong place would be
    // noticed.
    row.Position = 2;
    source.CurrentSectorTotals.Result.PushBack(row);
    source.CurrentSectorTotals.Result.PushBack(row);

    const MetadataQuery page(&m_context);
    DataView::OLSectorsStandings copy = DataView::GetOLSectorsStandings(page, "Controller/Standings");
    EXPECT_EQ(copy.CurrentEvent, 2);
    EXPECT_EQ(copy.EventsCount, 5);
    EXPECT_EQ(copy.CurrentStageName.GetId(), ZUN::CObjectId("STAGE_NAME"));
    EXPECT_EQ(copy.CurrentStageName.GetRow(), 3);
    EXPECT_EQ(copy.CurrentRallyName.GetLiteralText(), u"Rally of the North");
    // The logo is compared by its characters, not by its address.
    EXPECT_STREQ(copy.CurrentRallyLogo, "logo_north");
    EXPECT_EQ(copy.Sector1.Result.Count(), 0u);
    ASSERT_EQ(copy.Sector3.Result.Count(), 1u);
    EXPECT_FLOAT_EQ(copy.Sector3.Result[0].RaceTime, 61.5f);
    EXPECT_EQ(copy.Sector3.Result[0].PlayerName[0], u'A');
    ASSERT_EQ(copy.CurrentSectorTotals.Result.Count(), 2u);
    EXPECT_EQ(copy.CurrentSectorTotals.Result[1].Position, 2);
    EXPECT_NE(copy.Sector3.Result.Data(), source.Sector3.Result.Data());
}

TEST_F(QueryRecordGetters, APathReachingNoSuchRecordGivesAnEmptyRecord)
{
    // Both records hold data, so an empty result below cannot come from an empty source.
    m_controller.DLCList = QueryGetterTest::MakeList({1});
    m_controller.Standings.CurrentEvent = 4;
    const MetadataQuery page(&m_context);
    // The paths fail in different ways: nothing is found, or something is found that is not an
    // option list. The getter reports neither as an error, so a caller cannot tell a failure from
    // a list that is really empty.
    const char* const paths[] = {
        "Controller/Missing", // no such member
        "Nobody/DLCList",     // no such published object
        "Controller/Count",   // a plain number, not a list
        "Controller/Standings",
        "",
    };
    for (const char* path : paths) {
        EXPECT_EQ(DataView::GetOptionsList(page, path).Option.Count(), 0u) << path;
    }
    EXPECT_EQ(DataView::GetOptionsList(page, nullptr).Option.Count(), 0u);
    // The controller's standings hold 4, so 0 is the default of a new record and not a copied
    // value.
    EXPECT_EQ(DataView::GetOLSectorsStandings(page, "Controller/DLCList").CurrentEvent, 0)
        << "an option list is not read as standings";
    EXPECT_EQ(DataView::GetOLSectorsStandings(page, "Controller/Lists").CurrentEvent, 0);
}
