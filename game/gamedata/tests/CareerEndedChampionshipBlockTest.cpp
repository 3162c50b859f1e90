// The ended championship's standings a career save keeps in its SafeBuffer: the bytes of the
// block, what is written when there is nothing to keep or too much, and reads that refuse what
// does not stand there or does not fit.
#include "game/gamedata/career/CareerEndedChampionshipBlock.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

using GameData::CareerEndedChampionshipBlock;

TEST(CareerEndedChampionshipBlock, TheBlocksBytesArePinnedAndReadBack)
{
    std::vector<uint8_t> buffer(24, 0xEE);
    const std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_EQ(CareerEndedChampionshipBlock::Write(buffer, 5, bytes), 5u + 12 + 3);
    const std::vector<uint8_t> expected{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 'C',  'h', 'a', 'm', 'p', 'E', 'N',
                                        'D',  3,    0,    0,    0,    1,    2,   3,   0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(buffer, expected);
    std::vector<uint8_t> back{9};
    ASSERT_TRUE(CareerEndedChampionshipBlock::Read(buffer, 5, back));
    EXPECT_EQ(back, bytes);
    // The block fills the buffer to its last byte.
    std::vector<uint8_t> exact(12 + 3, 0);
    EXPECT_EQ(CareerEndedChampionshipBlock::Write(exact, 0, bytes), exact.size());
    ASSERT_TRUE(CareerEndedChampionshipBlock::Read(exact, 0, back));
    EXPECT_EQ(back, bytes);
}

TEST(CareerEndedChampionshipBlock, NothingOrTooMuchWritesNoBlockAndPutsOutAnEarlierOnesTag)
{
    const std::vector<uint8_t> bytes{1, 2, 3};
    const struct Case {
        const char* what;
        size_t size;
        std::vector<uint8_t> written;
        bool earlierBlock; // a block a save before left at the offset
    } cases[] = {
        {"nothing to keep, nothing there before", 32, {}, false},
        {"nothing to keep over an earlier block", 32, {}, true},
        {"a byte short of room", 12 + 3 + 4 - 1, bytes, true},
        {"no room for the head", 4 + 8, bytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> buffer(c.size, 0x5A);
        if (c.earlierBlock) ASSERT_EQ(CareerEndedChampionshipBlock::Write(buffer, 4, std::vector<uint8_t>{7}), 4u + 13);
        std::vector<uint8_t> before = buffer;
        EXPECT_EQ(CareerEndedChampionshipBlock::Write(buffer, 4, c.written), 4u);
        std::vector<uint8_t> back{9};
        EXPECT_FALSE(CareerEndedChampionshipBlock::Read(buffer, 4, back));
        EXPECT_TRUE(back.empty());
        // Only an earlier tag is zeroed; every other byte is as it was.
        if (c.earlierBlock) std::fill_n(before.begin() + 4, 8, uint8_t(0));
        EXPECT_EQ(buffer, before);
    }
    std::vector<uint8_t> small(4, 0x5A);
    EXPECT_EQ(CareerEndedChampionshipBlock::Write(small, 9, bytes), 9u) << "an offset past the buffer";
    EXPECT_EQ(small, std::vector<uint8_t>(4, 0x5A));
}

TEST(CareerEndedChampionshipBlock, AReadRefusesWhatIsNotThereOrReachesPastTheBuffer)
{
    std::vector<uint8_t> good(32, 0);
    ASSERT_EQ(CareerEndedChampionshipBlock::Write(good, 0, std::vector<uint8_t>{1, 2, 3, 4}), 16u);
    const struct Case {
        const char* what;
        std::vector<uint8_t> buffer;
        size_t offset;
    } cases[] = {
        {"an older save's zeros", std::vector<uint8_t>(64, 0), 0},
        {"another tag", {'C', 'h', 'a', 'm', 'p', 'E', 'N', 'X', 0, 0, 0, 0}, 0},
        {"a count past the end", std::vector<uint8_t>(good.begin(), good.begin() + 15), 0},
        {"the head cut", std::vector<uint8_t>(good.begin(), good.begin() + 11), 0},
        {"an offset past the buffer", good, 33},
        {"the block not at the offset", good, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> back{9};
        EXPECT_FALSE(CareerEndedChampionshipBlock::Read(c.buffer, c.offset, back)) << c.what;
        EXPECT_TRUE(back.empty()) << c.what;
    }
}
