// The career counts days between its dates and orders them; a wrong leap year moves every
// calendar event by a day.
#include "game/gamedata/playermade/DynamicDate.h"

#include <gtest/gtest.h>

using GameData::DynamicDate;

namespace {

// Takes plain ints so the tables below need no casts. Day and month are narrowed to 8 bits and the
// year to 16, so larger values would wrap.
DynamicDate MakeDate(int day, int month, int year)
{
    DynamicDate d;
    return d.Set(uint8_t(day), uint8_t(month), uint16_t(year));
}

} // namespace

TEST(DynamicDate, CountsDaysFromTheStartOfAYear)
{
    struct Case {
        int day, month, year, since;
        uint64_t days;
    };
    // The count includes the first day, so 1 January of the starting year is 1. 1 March 2012 gives
    // 31 + 29 + 1 = 61, while 1900 is no leap year and gives 60. A starting year after the date,
    // as with 2011 since 2012, subtracts nothing and leaves the day within its own year.
    const Case cases[] = {
        {1, 1, 2010, 2010, 1},     {31, 12, 2010, 2010, 365}, {1, 3, 2012, 2012, 61},
        {1, 1, 2011, 2010, 366},   {1, 1, 2011, 2012, 1},     {1, 3, 2000, 2000, 61},
        {1, 3, 1900, 1900, 60},    {1, 1, 2001, 2000, 367},   {1, 1, 1901, 1900, 366},
        {31, 12, 2012, 2012, 366},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeDate(c.day, c.month, c.year).GetDaysSince(c.since), c.days)
            << c.day << "/" << c.month << "/" << c.year << " since " << c.since;
}

TEST(DynamicDate, LaterMeansStrictlyLaterByYearMonthDay)
{
    // The day is smaller but the month larger, so comparing days first would answer wrongly. The
    // next check does the same for the year against month and day.
    EXPECT_TRUE(MakeDate(1, 3, 2011).IsLaterThan(MakeDate(28, 2, 2011)));
    EXPECT_FALSE(MakeDate(31, 12, 2010).IsLaterThan(MakeDate(1, 1, 2011)));
    EXPECT_FALSE(MakeDate(5, 5, 2011).IsLaterThan(MakeDate(5, 5, 2011)));
    EXPECT_TRUE(MakeDate(6, 5, 2011).IsLaterThan(MakeDate(5, 5, 2011)));

    DynamicDate copy;
    copy.Assign(MakeDate(5, 3, 2011));
    EXPECT_EQ(copy.m_ucDay, 5);
    EXPECT_EQ(copy.m_usYear, 2011);
    copy.Clear();
    // The members are unsigned, so the sum is 0 only if all three are.
    EXPECT_EQ(copy.m_ucDay + copy.m_ucMonth + copy.m_usYear, 0);
}

TEST(DynamicDate, SavesItsThreeMembersInOrder)
{
    ZUN::Metadata::Class* cls = DynamicDate::GetMetaClass();
    ASSERT_EQ(cls, ZUN::Metadata::FindClass("DynamicDate"));
    ASSERT_EQ(cls->GetPropertyCount(), 3);
    const char* names[] = {"Day", "Month", "Year"};
    for (int i = 0; i < 3; ++i) {
        // The names and their order are both pinned; moving a registered member fails here.
        EXPECT_STREQ(cls->GetPropertyAt(i)->szName, names[i]);
        EXPECT_TRUE(cls->GetPropertyAt(i)->bSaved);
    }
    DynamicDate d;
    EXPECT_TRUE(cls->FindProperty("Year")->SetFromText(&d, 0, "2011"));
    EXPECT_EQ(d.m_usYear, 2011);
}
