// Statistics results and requests: row ordering by a column or the further value, look-ups
// by column name, the read request's table and columns, and the write request's queries.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "libs/network/statistics/StatsRequests.h"
#include "libs/network/statistics/StatsResultSet.h"

namespace stats_records_test {

using NET::CStatField;
using NET::NetAttribute;
using NET::StatsResultSet;

// Assigns through the base part, because a NetAttribute carries a value but no field id; the id is
// then set on its own.
CStatField Field(int32_t fieldId, const NetAttribute& v)
{
    CStatField f;
    static_cast<NetAttribute&>(f) = v;
    f.SetFieldId(fieldId);
    return f;
}

// Rows with column 0 field 10 (a time) and column 1 field 20 (the value under test).
void AddRow(StatsResultSet& set, uint64_t player, const NetAttribute& value)
{
    NET::StatsResultRow& row = set.AddRow();
    row.m_uiPlayerId = player;
    // The player id doubles as the time, so column 0 differs from row to row.
    row.m_aValues.push_back(Field(10, NetAttribute(int32_t(player))));
    row.m_aValues.push_back(Field(20, value));
}

// Reduces the set to its player ids in row order, which is enough to compare a sort.
std::vector<uint64_t> Order(const StatsResultSet& set)
{
    std::vector<uint64_t> ids;
    for (uint32_t i = 0; i < set.GetRowCount(); ++i) ids.push_back(set.GetRow(i).m_uiPlayerId);
    return ids;
}

// Players 1 to 4 hold 30, nothing, 10 and 20. The order is unsorted in both directions, and the
// row without a value sits in the middle, so a sort has to move it.
StatsResultSet MakeSet()
{
    StatsResultSet set;
    set.AddColumn({0, 10, "time", 0});
    set.AddColumn({1, 20, "points", 0});
    AddRow(set, 1, NetAttribute(int32_t(30)));
    AddRow(set, 2, NetAttribute());
    AddRow(set, 3, NetAttribute(int32_t(10)));
    AddRow(set, 4, NetAttribute(int32_t(20)));
    return set;
}

TEST(StatsResultSet, ValuelessRowsFirstAscendingLastDescending)
{
    StatsResultSet up = MakeSet();
    // The argument is a field id, not a column index: 20 names the points in column 1.
    up.SortRows(20, false);
    EXPECT_EQ(Order(up), (std::vector<uint64_t>{2, 3, 4, 1}));
    StatsResultSet down = MakeSet();
    down.SortRows(20, true);
    EXPECT_EQ(Order(down), (std::vector<uint64_t>{1, 4, 3, 2}));
}

TEST(StatsResultSet, SortsByFurtherValueWithoutAColumn)
{
    // Neither id belongs to a column, so the sort falls back on the further value.
    for (int32_t field : {-1, 99}) {
        StatsResultSet set = MakeSet();
        // Two of these do not fit into 32 bits, and their low halves are both 0. Comparing low
        // halves alone would tie them with player 4; the full signed values give -2^40, 0, 5,
        // 2^33, that is players 2, 4, 1, 3.
        const int64_t further[] = {5, -(int64_t(1) << 40), int64_t(1) << 33, 0};
        for (uint32_t i = 0; i < 4; ++i) {
            set.GetRow(i).m_uiFurtherLow = uint32_t(uint64_t(further[i]));
            set.GetRow(i).m_uiFurtherHigh = uint32_t(uint64_t(further[i]) >> 32);
        }
        set.SortRows(field, false);
        EXPECT_EQ(Order(set), (std::vector<uint64_t>{2, 4, 1, 3})) << field;
    }
}

TEST(StatsResultSet, MixedAndUnorderedValuesSortWithoutFault)
{
    // Values of several types in one column, texts and not-a-number: the sort stays inside
    // the rows and keeps every row.
    StatsResultSet set;
    set.AddColumn({0, 10, "time", 0});
    set.AddColumn({1, 20, "points", 0});
    for (uint64_t i = 0; i < 200; ++i) {
        NetAttribute v;
        // Cycles through five kinds of value and, for remainder 5, none at all. Not-a-number
        // compares false with everything, so a plain less-than would give the sort no consistent
        // order.
        switch (i % 6) {
        case 0: v.SetInt32(int32_t(i * 7 % 13)); break;
        case 1: v.SetFloat(std::numeric_limits<float>::quiet_NaN()); break;
        case 2: v.SetText("text"); break;
        case 3: v.SetFloat(float(i % 5)); break;
        case 4: v.SetInt64(i); break;
        default: break;
        }
        AddRow(set, i, v);
    }
    for (bool descending : {false, true}) {
        set.SortRows(20, descending);
        std::vector<uint64_t> ids = Order(set);
        // Once sorted, the ids must read 0 to 199, which shows that no row was lost or doubled.
        std::sort(ids.begin(), ids.end());
        for (uint64_t i = 0; i < 200; ++i) ASSERT_EQ(ids[i], i);
        // Rows without a value gather at the front or the back.
        const uint32_t edge = descending ? 199 : 0;
        EXPECT_FALSE(set.GetValue(edge, 1).IsSet());
    }
}

TEST(StatsResultSet, ValueByColumnName)
{
    StatsResultSet set = MakeSet();
    // The first argument is a row index: row 3 belongs to player 4, whose points are 20.
    const CStatField* v = set.GetValueByName(3, "points");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetInt32(), 20);
    EXPECT_EQ(v->GetFieldId(), 20);
    EXPECT_EQ(set.GetValueByName(0, "absent"), nullptr);
    EXPECT_FALSE(set.GetValue(0, 7).IsSet()); // a column the row does not have
    set.GetRow(0).Reset();
    EXPECT_EQ(set.GetRow(0).m_uiPlayerId, 0u);
    EXPECT_TRUE(set.GetRow(0).m_aValues.empty());
}

TEST(StatsReadRequest, OneTableWithUpToThirtyTwoColumns)
{
    NET::StatsReadRequest r;
    // A new request asks for one row in sort order 1 and has no range.
    EXPECT_EQ(r.GetRowCount(), 1);
    EXPECT_EQ(r.GetSortOrder(), 1);
    EXPECT_FALSE(r.IsRangeSet());
    EXPECT_FALSE(r.AddColumn(1, "early", 0)); // no table yet
    EXPECT_EQ(r.AddTable(0x51), 0);
    // The first table got index 0. A request holds one table, so the second is turned away with -1
    // and the first stays.
    EXPECT_EQ(r.AddTable(0x52), -1);
    EXPECT_EQ(r.GetTableName(0), 0x51);
    EXPECT_EQ(r.GetTableName(1), -1);
    for (int32_t i = 0; i < 32; ++i) EXPECT_TRUE(r.AddColumn(100 + i, "c" + std::to_string(i), 0));
    EXPECT_FALSE(r.AddColumn(200, "one too many", 0));
    EXPECT_EQ(r.GetColumnCount(0), 32);
    ASSERT_NE(r.FindColumnById(0, 105), nullptr);
    EXPECT_EQ(r.FindColumnById(0, 105)->m_sName, "c5");
    ASSERT_NE(r.FindColumnByName(0, "c31"), nullptr);
    // Ids run from 100 alongside the names, so "c31" is 100 + 31.
    EXPECT_EQ(r.FindColumnByName(0, "c31")->m_iColumnId, 131);
    EXPECT_EQ(r.FindColumnById(0, 200), nullptr);
    r.SetRange(3, 9);
    EXPECT_TRUE(r.IsRangeSet());
    EXPECT_EQ(r.GetRangeSecond(), 9);
    // Takes the columns along with the table.
    r.ClearTables();
    EXPECT_EQ(r.GetColumnCount(0), 0);
    EXPECT_EQ(r.GetTableName(0), -1);
}

TEST(StatsWriteRequest, GroupsValuesByPlayerAndField)
{
    NET::StatsWriteRequest w;
    // The first argument is the field id and the second the player id.
    w.AddValue(NET::CWriteStatField(3, 100, 1, NetAttribute(int32_t(1))));
    w.AddValue(NET::CWriteStatField(1, 200, 1, NetAttribute(int32_t(2))));
    w.AddValue(NET::CWriteStatField(3, 200, 2, NetAttribute(int32_t(3))));
    w.AddValue(NET::CWriteStatField(3, 100, 4, NetAttribute(int32_t(4))));
    // Each field is listed once, in the order of first use. Field 3 comes first overall, but for
    // player 200 alone field 1 does.
    EXPECT_EQ(w.GetFieldIds(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(w.GetFieldIds(200), (std::vector<int32_t>{1, 3}));
    std::vector<NET::CWriteStatField> values;
    // Values come back in the order they were added; player 200's value for the same field is left
    // out.
    w.GetPlayerValues(100, 3, values);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].GetInt32(), 1);
    EXPECT_EQ(values[1].GetInt32(), 4);

    NET::StatsPlayerEntry entry;
    EXPECT_EQ(entry.m_iKind, 2);
    entry.m_uiPlayerId = 200;
    // The name is cut to 31 characters, which here ends after the "c" of "characters". The copy
    // must carry the cut name too.
    entry.SetName(u"A name well beyond thirty-one characters long");
    NET::StatsPlayerEntry copy(entry);
    EXPECT_EQ(std::u16string(copy.m_szName), u"A name well beyond thirty-one c");
    w.AddPlayer(copy);
    EXPECT_TRUE(w.HasPlayer(200));
    // Player 100 has values in the request but was never added with AddPlayer, and values alone do
    // not make a player known.
    EXPECT_FALSE(w.HasPlayer(100));
}

} // namespace
