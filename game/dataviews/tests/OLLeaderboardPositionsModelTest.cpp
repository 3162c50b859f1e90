// The leaderboard positions in groups of ten: the rows' texts for the groups, the last group
// of a single position, no positions at all, and the steps that stay inside the groups.
#include "game/dataviews/OLLeaderboardPositionsModel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how a range of positions is cut into rows of ten. Each test sets a zero-based first and
// last position, then reads the last row, the row texts through RowText, or the results of
// stepping. RowText turns the entry into a short string, writing an EMPTY_STRING entry with its
// row number so that it can be told from a missing text.
std::u16string RowText(OLLeaderboardPositionsModel& model, int32_t row)
{
    TextLib::TextEntry text;
    if (!model.GetText(row, 0, &text)) return u"<none>";
    // The text row becomes a single digit, which fits rows 0 to 9.
    if (text.GetId().EqualsName("EMPTY_STRING")) return u"<empty " + std::u16string(1, char16_t(u'0' + text.GetRow())) + u">";
    return std::u16string(text.GetLiteralText());
}

} // namespace

TEST(OLLeaderboardPositions, ABuiltModelShowsTheSingleRowOne)
{
    OLLeaderboardPositionsModel model;
    EXPECT_EQ(model.GetLast(), 0);
    EXPECT_EQ(RowText(model, 0), u"1");
}

TEST(OLLeaderboardPositions, RowsNameTheirGroupsOfTenAndTheLastMayBeOnePosition)
{
    OLLeaderboardPositionsModel model;
    // Both ends count, so 0 to 20 is 21 positions: two full groups and one left over, shown as
    // "21" without a dash.
    model.SetPositions(0, 20);
    EXPECT_EQ(model.GetLast(), 2);
    EXPECT_EQ(RowText(model, 0), u"1 - 10");
    EXPECT_EQ(RowText(model, 1), u"11 - 20");
    EXPECT_EQ(RowText(model, 2), u"21");
    EXPECT_EQ(RowText(model, 3), u"<empty 5>") << "past the last group";
    // Groups start at the first position, not at a multiple of ten: 5 to 18 shows 6 to 15, then 16
    // to 19.
    model.SetPositions(5, 18);
    EXPECT_EQ(model.GetLast(), 1);
    EXPECT_EQ(RowText(model, 1), u"16 - 19") << "the last group ends at the last position";
}

TEST(OLLeaderboardPositions, NoPositionsOrALastBeforeTheFirstGiveOneRow)
{
    OLLeaderboardPositionsModel model;
    model.SetPositions(0, OLLeaderboardPositionsModel::kNoPosition);
    EXPECT_EQ(model.GetLast(), 0);
    EXPECT_EQ(RowText(model, 0), u"<empty 5>");
    // A reversed range counts as one row instead of giving a negative last row.
    model.SetPositions(30, 10);
    EXPECT_EQ(model.GetLast(), 0);
}

TEST(OLLeaderboardPositions, StepsStayWithinTheGroups)
{
    OLLeaderboardPositionsModel model;
    // Thirty positions make the rows 0, 1 and 2; steps stop at the ends and do not wrap.
    model.SetPositions(0, 29);
    EXPECT_EQ(model.Next(0), 1);
    EXPECT_EQ(model.Next(2), 2) << "no step past the last group";
    EXPECT_EQ(model.Previous(1), 0);
    EXPECT_EQ(model.Previous(0), 0) << "no step before the first";
}
