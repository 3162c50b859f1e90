// The search results list over lists of any length: its ten rows roll over a longer list by
// one match a step and stop at both ends, the pager counts the matches listed, its arrows
// work only while the list is longer than the rows, the same list keeps the pager's place
// and another list puts it back at its start. The rows' texts and marks come from the list
// model over the controller's results.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/dataviews/OnlineRecords.h"
#include "game/online/models/OL_SearchResultsModel.h"
#include "game/online/views/CXR_ZVOLSearchResult.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/text/TextEntry.h"

namespace {

DataView::OLSearchResults Listing(int32_t matches)
{
    DataView::OLSearchResults results;
    results.Retrieving = false;
    for (int32_t i = 0; i < matches; ++i) {
        DataView::OLSearchResultsRow row;
        row.Position = i + 1;
        const std::u16string name = u"host" + std::u16string(1, char16_t(u'a' + i % 26));
        std::copy(name.begin(), name.end(), row.MatchName);
        row.NumberOfPlayers = 1 + i % 3;
        row.MaxNumberOfPlayers = 4;
        results.Results.Match.PushBack(row);
    }
    return results;
}

std::u16string Literal(OL_SearchResultsModel& model, int32_t item, uint32_t column)
{
    TextLib::TextEntry text;
    if (!model.GetText(item, column, &text) || !text.HasLiteralText()) return u"(none)";
    return std::u16string(text.GetLiteralText());
}

} // namespace

TEST(SearchResultsPager, TheRowsRollOverTheListByOneAndStopAtBothEnds)
{
    const struct {
        int32_t matches;
        size_t shown;         // rows showing matches
        int32_t rolls;        // steps down the pager takes before the list's end
        bool arrows;          // the arrows work at the start
    } cases[] = {{0, 0, 0, false}, {1, 1, 0, false}, {10, 10, 0, false}, {11, 10, 1, true}, {25, 10, 15, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.matches);
        CXR_ZVOLSearchResult view(nullptr, ZUN::TString("OnlineAvailableMatches"), nullptr);
        const DataView::OLSearchResults results = Listing(c.matches);
        view.Show(&results);
        PTK_RollingTable& pager = view.GetPager();
        EXPECT_EQ(view.GetShownCount(), c.shown);
        EXPECT_EQ(view.IsNoMatchShown(), c.matches == 0);
        EXPECT_EQ(pager.GetWindowStart(), 0);
        EXPECT_EQ(pager.GetItemCount(), c.matches);
        EXPECT_EQ(pager.GetScrollBar().GetMaximum(), c.rolls) << "the last window start";
        EXPECT_EQ(!pager.GetScrollBar().GetDownButton().IsDeactivated(), c.arrows) << "the down arrow";
        EXPECT_TRUE(pager.GetScrollBar().GetUpButton().IsDeactivated()) << "nothing above the first row";

        EXPECT_TRUE(pager.Previous()) << "the first page refuses a step back";
        EXPECT_EQ(pager.GetWindowStart(), 0);
        for (int32_t i = 0; i < c.rolls; ++i) {
            EXPECT_FALSE(pager.Next()) << "step " << i;
            EXPECT_EQ(pager.GetWindowStart(), i + 1);
        }
        EXPECT_TRUE(pager.Next()) << "the last match shows in the last row: no further";
        EXPECT_EQ(pager.GetWindowStart(), c.rolls);
        EXPECT_EQ(view.GetShownCount(), c.shown) << "every row shows a match at the end too";
        EXPECT_EQ(view.GetTable().GetFirstItem(), c.rolls) << "the table shows the window";
        if (c.rolls > 0) {
            EXPECT_TRUE(pager.GetScrollBar().GetDownButton().IsDeactivated()) << "nothing below the last row";
            EXPECT_FALSE(pager.GetScrollBar().GetUpButton().IsDeactivated());
        }

        // The same list again keeps the place; a list of another length starts over, as
        // does one being retrieved.
        view.Show(&results);
        EXPECT_EQ(pager.GetWindowStart(), c.rolls);
        const DataView::OLSearchResults longer = Listing(c.matches + 1);
        view.Show(&longer);
        EXPECT_EQ(pager.GetWindowStart(), 0);
        EXPECT_EQ(pager.GetItemCount(), c.matches + 1);
        DataView::OLSearchResults retrieving = Listing(c.matches);
        retrieving.Retrieving = true;
        view.Show(&retrieving);
        EXPECT_EQ(view.GetShownCount(), 0u);
        EXPECT_FALSE(view.IsNoMatchShown()) << "no verdict while the list is retrieved";
        EXPECT_EQ(pager.GetItemCount(), 0);
    }
}

TEST(SearchResultsPager, TheModelGivesEachMatchItsRowAndNothingOutsideTheList)
{
    DataView::OLSearchResults results = Listing(12);
    results.Results.Match[11].RaceStarted = true;
    results.Results.Match[11].DLCLocked = true;
    results.Results.Match[11].CategoryLogo = "ClassQELLeft.dds";
    OL_SearchResultsModel model;
    EXPECT_EQ(model.GetLast(), -1) << "no results: an empty list";
    model.SetResults(&results);
    EXPECT_EQ(model.GetFirst(), 0);
    EXPECT_EQ(model.GetLast(), 11);
    EXPECT_EQ(Literal(model, 11, OL_SearchResultsModel::kTextNumber), u"12");
    EXPECT_EQ(Literal(model, 11, OL_SearchResultsModel::kTextHost), u"hostl");
    EXPECT_EQ(Literal(model, 11, OL_SearchResultsModel::kTextPlayers), u"3/4");
    TextLib::TextEntry event;
    ASSERT_TRUE(model.GetText(11, OL_SearchResultsModel::kTextEvent, &event));
    EXPECT_FALSE(event.HasLiteralText()) << "the rally and the stage in the page's words";
    EXPECT_TRUE(model.IsWidgetVisible(11, OL_SearchResultsModel::kWidgetReady));
    EXPECT_TRUE(model.IsWidgetVisible(11, OL_SearchResultsModel::kWidgetLock));
    EXPECT_FALSE(model.IsWidgetVisible(10, OL_SearchResultsModel::kWidgetReady));
    EXPECT_FALSE(model.IsWidgetVisible(10, OL_SearchResultsModel::kWidgetLock));
    ZUN::CObjectId picture;
    EXPECT_TRUE(model.GetImage(11, OL_SearchResultsModel::kImageCategory, &picture));
    EXPECT_EQ(picture, ZUN::CObjectId("ClassQELLeft.dds"));
    EXPECT_FALSE(model.GetImage(10, OL_SearchResultsModel::kImageCategory, &picture)) << "no picture: none shown";
    for (const int32_t outside : {-1, 12, 1000}) {
        EXPECT_EQ(Literal(model, outside, OL_SearchResultsModel::kTextNumber), u"(none)") << outside;
        EXPECT_FALSE(model.IsWidgetVisible(outside, OL_SearchResultsModel::kWidgetReady)) << outside;
        EXPECT_EQ(model.GetMatch(outside), nullptr) << outside;
    }
    EXPECT_EQ(Literal(model, 0, OL_SearchResultsModel::kTextColumns), u"(none)") << "no such column";
    results.Retrieving = true;
    EXPECT_EQ(model.GetLast(), -1) << "a list being retrieved shows no row";
}
