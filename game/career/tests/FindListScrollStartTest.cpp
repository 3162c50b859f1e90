// Where a career shop list opens: next to the last item the player could take now.
#include "game/career/FindListScrollStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One letter per item: 'o' owned, 'u' unlocked, 'n' new, 'N' new and unlocked, 'l' locked,
// 'U' unlocked and owned.
std::vector<CareerListItemState> Items(const std::string& letters)
{
    std::vector<CareerListItemState> items;
    for (char c : letters) {
        CareerListItemState s;
        s.owned = c == 'o' || c == 'U';
        s.unlocked = c == 'u' || c == 'N' || c == 'U';
        s.isNew = c == 'n' || c == 'N';
        items.push_back(s);
    }
    return items;
}

TEST(CareerListScrollStart, TheRowFollowsTheLastItemThePlayerCouldTake)
{
    struct Row {
        const char* items;
        int32_t start;
        const char* why;
    } rows[] = {
        {"", 0, "an empty list"},
        {"u", 0, "one item starts at 0 whatever its state"},
        {"n", 0, "one new item"},
        {"o", 0, "one owned item"},
        {"nnn", 0, "the last is new and every earlier one new too"},
        {"oou", 2, "after the last owned item before an unlocked one"},
        {"ulN", 1, "after the last unlocked item before a new one, locked ones passed over"},
        {"onu", 0, "a new item before an unlocked target sends the list to its top"},
        {"ooo", 0, "nothing to take"},
        {"UlNl", 1, "the target is the last takeable item, not the last item"},
        {"uolu", 2, "a locked item between the owned one and the target is passed over"},
        {"uoUu", 3, "an unlocked item already owned counts as owned"},
        {"lllu", 0, "no owned item before an unlocked target"},
    };
    for (const Row& row : rows) EXPECT_EQ(FindListScrollStart(Items(row.items)), row.start) << row.items << ": " << row.why;
}

TEST(CareerListScrollStart, WithoutTheCareersProvidersTheListStartsAtItsTop)
{
    const std::vector<ZUN::CObjectId> items{ZUN::CObjectId("Car1"), ZUN::CObjectId("Car2")};
    EXPECT_EQ(FindListScrollStart(items, nullptr, nullptr, 2, 7), 0);
}

} // namespace
