// The stream's object table: every key found again after the table has grown many times,
// pairs told apart by either word, and a key inserted again keeps its first value.
#include "libs/savesystem/AddressTable.h"

#include <gtest/gtest.h>

TEST(AddressTable, KeepsEveryKeyThroughGrowth)
{
    SaveSystem::AddressTable<uint32_t> table;
    EXPECT_EQ(table.Find(1, 0), nullptr);
    for (uint32_t i = 0; i < 5000; ++i) {
        bool added = false;
        // Addresses 16 bytes apart, as objects in an array lie.
        EXPECT_EQ(table.Insert(0x10000 + 16 * i, 0, i, &added), i);
        EXPECT_TRUE(added);
    }
    EXPECT_EQ(table.Count(), 5000u);
    for (uint32_t i = 0; i < 5000; ++i) {
        const uint32_t* found = table.Find(0x10000 + 16 * i, 0);
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(*found, i);
    }
    bool added = true;
    EXPECT_EQ(table.Insert(0x10000, 0, 77, &added), 0u) << "an existing key keeps its value";
    EXPECT_FALSE(added);
    EXPECT_EQ(table.Find(0x10000, 1), nullptr) << "the second word is part of the key";
    table.Insert(0x10000, 1, 9);
    EXPECT_EQ(*table.Find(0x10000, 1), 9u);
    EXPECT_EQ(*table.Find(0x10000, 0), 0u);
}
