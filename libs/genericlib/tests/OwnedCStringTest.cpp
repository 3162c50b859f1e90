/*
 * Checks a string holder that copies assigned text into a 32-byte aligned heap block of its own.
 * The first two tests follow one holder through several assignments, including text taken from its
 * own block. The last one works on bare blocks from MemAllocAlignedBlock, to show which of the two
 * freeing calls resets the caller's pointer.
 */
#include "libs/genericlib/OwnedCString.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "libs/genericlib/Memory.h"

TEST(OwnedCString, HoldsItsOwnAlignedCopy)
{
    OwnedCString name;
    EXPECT_EQ(name.Get(), nullptr);
    char source[] = "CAR_NAME";
    ASSERT_TRUE(name.Assign(source));
    // Changing the source after the assignment shows that the holder does not merely point at it.
    source[0] = 'X';
    EXPECT_STREQ(name.Get(), "CAR_NAME");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(name.Get()) % 32, 0u);
    // 8 characters and the terminator give 9, the size asked for and not one rounded up to the
    // alignment.
    EXPECT_EQ(GetAlignedBlockHeader(name.Get())->size, std::strlen("CAR_NAME") + 1) << "terminator included";

    ASSERT_TRUE(name.Assign(nullptr));
    EXPECT_STREQ(name.Get(), "CAR_NAME") << "null changes nothing";
    ASSERT_TRUE(name.Assign(""));
    EXPECT_STREQ(name.Get(), "");
}

TEST(OwnedCString, AssigningItsOwnTextKeepsTheText)
{
    OwnedCString name;
    ASSERT_TRUE(name.Assign("DRIVER"));
    ASSERT_TRUE(name.Assign(name.Get()));
    EXPECT_STREQ(name.Get(), "DRIVER");
    // The source starts inside the held block, so its text must be read before that block is given
    // up.
    ASSERT_TRUE(name.Assign(name.Get() + 3));
    EXPECT_STREQ(name.Get(), "VER");
}

TEST(OwnedCString, FreeingLeavesOrClearsTheSlot)
{
    char* slot = static_cast<char*>(MemAllocAlignedBlock(8, 32));
    ASSERT_NE(slot, nullptr);
    char* kept = slot;
    OwnedCString::FreeOwnedBlock(slot);
    EXPECT_EQ(slot, kept) << "the slot is left as it is";
    slot = static_cast<char*>(MemAllocAlignedBlock(8, 32));
    OwnedCString::FreeAndClear(slot);
    EXPECT_EQ(slot, nullptr);
    OwnedCString::FreeAndClear(slot);
    OwnedCString::FreeOwnedBlock(nullptr);
}
