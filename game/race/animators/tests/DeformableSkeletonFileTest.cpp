// The skeleton file: its bytes, and the files it refuses whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "game/race/animators/DeformableSkeletonFile.h"

namespace {

using PhysicsAnimators::DeformableSkeletonFile;

// The smallest useful skeleton, which the refusal cases damage one field at a time. A point is x,
// y, z, mass and maxDisplacement; the second has its own mass and limit, so that a read from the
// wrong point shows.
DeformableSkeletonFile TwoPoints()
{
    DeformableSkeletonFile file;
    file.points = {{-0.5f, 0.5f, 1.0f, 1.0f, 0.1f}, {0.5f, 0.5f, 1.0f, 2.0f, 0.2f}};
    file.links = {{0, 1}};
    return file;
}

// Overwrites four bytes in little-endian order, whatever the host's own order. The caller must
// keep at + 4 within the vector, as nothing is checked here.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
}

TEST(DeformableSkeletonFile, BytesAreTheMagicThenPointsThenLinks)
{
    const std::vector<uint8_t> bytes = TwoPoints().Serialize();
    // Magic, point count, two points of five floats, link count and one link of two indices: 60
    // bytes. The offsets in both tests follow from this layout.
    ASSERT_EQ(bytes.size(), 4u + 4u + 2 * 20u + 4u + 8u);
    const uint8_t head[] = {0x41, 0x42, 0x0F, 0x00, 2, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    float x;
    std::memcpy(&x, bytes.data() + 8, 4);
    EXPECT_EQ(x, -0.5f);
    float mass;
    // The second point starts at 8 + 20 = 28, and its mass is the fourth float, 12 bytes further
    // on.
    std::memcpy(&mass, bytes.data() + 8 + 20 + 12, 4);
    EXPECT_EQ(mass, 2.0f);
    // The points end at 8 + 2 x 20 = 48, where the link count 1 is followed by the indices 0 and
    // 1.
    const uint8_t tail[] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data() + 48, tail, sizeof tail), 0);

    DeformableSkeletonFile back;
    std::string error;
    ASSERT_TRUE(back.Parse(bytes.data(), bytes.size(), error)) << error;
    ASSERT_EQ(back.points.size(), 2u);
    EXPECT_EQ(back.points[1].maxDisplacement, 0.2f);
    ASSERT_EQ(back.links.size(), 1u);
    EXPECT_EQ(back.links[0].b, 1u);
}

TEST(DeformableSkeletonFile, InconsistentFilesAreRefusedWholeWithTheirReason)
{
    const std::vector<uint8_t> good = TwoPoints().Serialize();
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "magic"});
    {
        auto b = good;
        PutU32(b, 0, 1000002);
        cases.push_back({"wrong magic", b, "magic"});
    }
    {
        auto b = good;
        // The file holds only two points, so this count also runs past the end. The expected
        // reason shows that the limit of 64 is checked before the length.
        PutU32(b, 4, 65);
        cases.push_back({"65 points", b, "64 points"});
    }
    {
        auto b = good;
        // Three points would need 8 + 60 = 68 bytes, and the file has 60.
        PutU32(b, 4, 3);
        cases.push_back({"point count past the end", b, "points run past"});
    }
    {
        auto b = good;
        PutU32(b, 48, 2);
        cases.push_back({"link count past the end", b, "links run past"});
    }
    {
        auto b = good;
        // At 8 bytes a link this is 2^33 bytes, which wraps to 0 in 32 bits. A length check done
        // in 32 bits would let it through.
        PutU32(b, 48, 0x40000000u);
        cases.push_back({"huge link count", b, "links run past"});
    }
    {
        auto b = good;
        // Offset 56 is the link's second index. The value 2 equals the point count and is thus the
        // first index out of range.
        PutU32(b, 56, 2);
        cases.push_back({"link index not below the point count", b, "does not have"});
    }
    {
        auto b = good;
        b.push_back(0);
        cases.push_back({"trailing byte", b, "follow the last link"});
    }
    {
        auto b = good;
        // Leaves two of the four bytes of the link count at offset 48.
        b.resize(50);
        cases.push_back({"cut in the link count", b, "link count"});
    }
    {
        auto b = good;
        PutU32(b, 8, 0x7FC00000u);
        cases.push_back({"position not a number", b, "\"x\" is nan"});
    }
    {
        auto b = good;
        // The bit pattern of -1.0f.
        PutU32(b, 8 + 12, 0xBF800000u);
        cases.push_back({"negative mass", b, "mass"});
    }
    {
        auto b = good;
        PutU32(b, 8 + 16, 0x7F800000u);
        cases.push_back({"infinite displacement", b, "\"maxDisplacement\" is inf"});
    }
    for (const Case& c : cases) {
        DeformableSkeletonFile file = TwoPoints();
        // None of the case files holds a 7, so this value survives only if Parse leaves the old
        // content alone.
        file.points[0].x = 7.0f;
        std::string error;
        EXPECT_FALSE(file.Parse(c.bytes.data(), c.bytes.size(), error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        // A refused file leaves the content as it was.
        ASSERT_EQ(file.points.size(), 2u) << c.name;
        EXPECT_EQ(file.points[0].x, 7.0f) << c.name;
    }
}

TEST(DeformableSkeletonFile, SixtyFourPointsAreTaken)
{
    DeformableSkeletonFile file;
    file.points.resize(64, {0, 0, 0, 1, 0.1f});
    // 63 is the highest index that a full skeleton can link to.
    file.links = {{0, 63}};
    const std::vector<uint8_t> bytes = file.Serialize();
    DeformableSkeletonFile back;
    std::string error;
    EXPECT_TRUE(back.Parse(bytes.data(), bytes.size(), error)) << error;
    EXPECT_EQ(back.points.size(), 64u);
}

} // namespace
