// The tournament standings a career save keeps in its SafeBuffer: the bytes of each block,
// where the secondary block stands, and reads that refuse what does not fit.
#include "game/gamedata/career/CareerTournamentBlock.h"

#include <gtest/gtest.h>

#include <vector>

using GameData::CareerTournamentBlock;
using Slot = GameData::CareerTournamentBlock::Slot;
using Counters = GameData::CareerTournamentBlock::Counters;

namespace {

// Entry i is {i + 1, 100 + i}, so Bracket(2) gives {1, 100} and {2, 101}. No two entries are
// alike, so a lost or swapped entry fails the comparison; Bracket(0) is an empty list.
std::vector<Counters> Bracket(int n)
{
    std::vector<Counters> items;
    for (int i = 0; i < n; ++i) items.push_back({i + 1, 100 + i});
    return items;
}

} // namespace

TEST(CareerTournamentBlock, TheBlocksBytesArePinned)
{
    // Three bytes more than the block needs, filled with 0xEE, so a write past the block's end
    // would show.
    std::vector<uint8_t> buffer(32, 0xEE);
    const std::vector<Counters> items{{1, 2}, {-1, 0x01020304}};
    // Nine tag bytes, a four-byte count and two entries of eight bytes make 9 + 4 + 16 = 29. Write
    // answers the offset just past the block.
    EXPECT_EQ(CareerTournamentBlock::Write(buffer, 0, Slot::kPrimary, items), 29u);
    // The tag has no terminator, and the numbers are 32-bit with the low byte first: 0x01020304 is
    // stored as 4, 3, 2, 1 and -1 as four 0xFF bytes.
    const std::vector<uint8_t> expected{'T', 'o', 'u', 'r', 'F', 'I', 'R', 'S', 'T', 2, 0, 0, 0,
                                        1,   0,   0,   0,   2,   0,   0,   0,
                                        0xFF, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1,
                                        0xEE, 0xEE, 0xEE};
    EXPECT_EQ(buffer, expected);

    std::vector<uint8_t> second(16, 0);
    // This tag is ten characters, so even a block without entries takes 10 + 4 = 14 bytes.
    EXPECT_EQ(CareerTournamentBlock::Write(second, 0, Slot::kSecondary, {}), 14u);
    const std::vector<uint8_t> expectedSecond{'T', 'o', 'u', 'r', 'S', 'E', 'C', 'O', 'N', 'D', 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(second, expectedSecond);
}

TEST(CareerTournamentBlock, EightEntrantsGiveA77ByteBlockAndTheSecondaryFollowsIt)
{
    std::vector<uint8_t> buffer(CareerTournamentBlock::kSafeBufferSize, 0);
    const auto primary = Bracket(8);
    const auto secondary = Bracket(4);
    // 13 + 8 * 8 = 77. The returned offset is where the secondary block must be written, because
    // its place depends on how many entries the primary holds.
    const size_t afterPrimary = CareerTournamentBlock::Write(buffer, 0, Slot::kPrimary, primary);
    EXPECT_EQ(afterPrimary, 77u);
    EXPECT_EQ(CareerTournamentBlock::Write(buffer, afterPrimary, Slot::kSecondary, secondary), 77u + 14 + 32);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(buffer.data()) + 77, 10), "TourSECOND");

    CareerTournamentBlock::Block block;
    ASSERT_TRUE(CareerTournamentBlock::Read(buffer, 0, Slot::kPrimary, block));
    EXPECT_EQ(block.Items, primary);
    EXPECT_EQ(block.End, 77u);
    // The block that held the primary is reused: its End gives the offset, and its eight items
    // must be replaced by the four, not added to.
    ASSERT_TRUE(CareerTournamentBlock::Read(buffer, block.End, Slot::kSecondary, block));
    EXPECT_EQ(block.Items, secondary);
    EXPECT_EQ(block.End, 123u);
}

TEST(CareerTournamentBlock, ASecondaryAloneStandsAtTheStart)
{
    std::vector<uint8_t> buffer(CareerTournamentBlock::kSafeBufferSize, 0);
    CareerTournamentBlock::Write(buffer, 0, Slot::kSecondary, Bracket(2));
    CareerTournamentBlock::Block block;
    // Both tags begin with "Tour" and differ from the fifth character on, so the read has to
    // compare the whole tag to refuse this slot.
    EXPECT_FALSE(CareerTournamentBlock::Read(buffer, 0, Slot::kPrimary, block));
    ASSERT_TRUE(CareerTournamentBlock::Read(buffer, 0, Slot::kSecondary, block));
    EXPECT_EQ(block.Items, Bracket(2));
}

TEST(CareerTournamentBlock, ABlockThatDoesNotFitIsNeitherWrittenNorRead)
{
    // 13 + 8 * 2 = 29 bytes do not go into 28.
    std::vector<uint8_t> buffer(28, 0xAB);
    // A refused write answers the offset it was given, here 0 and below 40, so a caller can tell
    // it from a written block by the unchanged offset.
    EXPECT_EQ(CareerTournamentBlock::Write(buffer, 0, Slot::kPrimary, Bracket(2)), 0u);
    EXPECT_EQ(buffer, std::vector<uint8_t>(28, 0xAB));
    EXPECT_EQ(CareerTournamentBlock::Write(buffer, 40, Slot::kPrimary, Bracket(0)), 40u);

    std::vector<uint8_t> full(29, 0);
    ASSERT_EQ(CareerTournamentBlock::Write(full, 0, Slot::kPrimary, Bracket(2)), 29u);
    CareerTournamentBlock::Block block;
    struct Case {
        size_t size;
        bool read;
    };
    // Cut inside the tag, inside the count, inside the items, and whole.
    for (const Case& c : {Case{5, false}, Case{11, false}, Case{13, false}, Case{28, false}, Case{29, true}}) {
        // The count fills bytes 9 to 12. A cut at 13 therefore leaves a complete count of 2 with
        // no entries behind it, and a cut at 28 lacks the last byte of the second entry.
        const std::span<const uint8_t> cut(full.data(), c.size);
        EXPECT_EQ(CareerTournamentBlock::Read(cut, 0, Slot::kPrimary, block), c.read) << c.size;
        EXPECT_EQ(block.Items.empty(), !c.read) << c.size;
    }
    // The offset itself is past the 29 bytes. After the refusal End holds the offset asked for.
    EXPECT_FALSE(CareerTournamentBlock::Read(full, 30, Slot::kPrimary, block));
    EXPECT_EQ(block.End, 30u);
}

TEST(CareerTournamentBlock, AHugeCountIsRefused)
{
    std::vector<uint8_t> buffer(CareerTournamentBlock::kSafeBufferSize, 0);
    CareerTournamentBlock::Write(buffer, 0, Slot::kPrimary, Bracket(1));
    // Bytes 9 to 12 are the count behind the nine-character tag. With all bits set it claims far
    // more entries than the buffer can hold, and must be refused before any are read.
    for (int i = 9; i < 13; ++i) buffer[i] = 0xFF;
    CareerTournamentBlock::Block block;
    EXPECT_FALSE(CareerTournamentBlock::Read(buffer, 0, Slot::kPrimary, block));
    EXPECT_TRUE(block.Items.empty());
}
