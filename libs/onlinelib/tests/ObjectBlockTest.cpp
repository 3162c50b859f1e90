// Whole reflected objects inside network messages: aligned, counted, bounded.
#include "libs/onlinelib/ObjectBlock.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/genericlib/Metadata.h"
#include "libs/network/base/BitStream.h"

namespace ObjectBlockTest {

// Its three members hold 4 + 4 + 64 = 72 bytes of data, far below the 2048-byte limit that Huge is
// built to break.
struct Car {
    int32_t m_iSlot = 0;
    float m_fMass = 0.f;
    uint8_t m_aLivery[64] = {};
    ZUN_METADATA_DECLARE(Car);
};

struct Huge {
    uint8_t m_aBytes[3000] = {};
    ZUN_METADATA_DECLARE(Huge);
};

ZUN_METADATA_DEFINE(Car, "ObjectBlockTest::Car")
{
    c.Member("Slot", &Car::m_iSlot);
    c.Member("Mass", &Car::m_fMass);
    // The pointer to member carries the array's extent, so all 64 bytes are registered as one
    // member.
    c.Member("Livery", &Car::m_aLivery);
}

ZUN_METADATA_DEFINE(Huge, "ObjectBlockTest::Huge")
{
    c.Member("Bytes", &Huge::m_aBytes);
}

TEST(ObjectBlock, AnObjectTravelsFromTheNextByteAndReadsBack)
{
    Car sent;
    sent.m_iSlot = 3;
    sent.m_fMass = 1230.5f;
    sent.m_aLivery[10] = 7;
    NET::BitStream stream(4096);
    stream.WriteByte(140);
    // After these nine bits the stream stands inside byte 1, so the block has to skip the other
    // seven and begin at byte 2.
    stream.WriteBool(true); // a message may end its fields on any bit
    ASSERT_TRUE(ONLINE::WriteObjectBlock(stream, Car::GetMetaClass(), &sent));
    const uint8_t* bytes = stream.GetData();
    // The count is stored lowest byte first in bytes 2 to 5; a count of 300 would be stored as 44,
    // 1, 0, 0.
    const uint32_t length = uint32_t(bytes[2] | bytes[3] << 8 | bytes[4] << 16 | bytes[5] << 24);
    EXPECT_EQ(stream.GetByteLength(), 2 + 4 + length) << "aligned, counted, nothing after";
    EXPECT_EQ(std::vector<uint8_t>(bytes + 6, bytes + 9), (std::vector<uint8_t>{'B', 'S', 0}));

    NET::BitStream in = NET::BitStream::BitStreamOnBuffer(bytes, stream.GetByteLength());
    // The reader must take the same fields as were written, or the block would be looked for at
    // another byte.
    in.ReadByte();
    in.ReadBool();
    Car received;
    ASSERT_TRUE(ONLINE::ReadObjectBlock(&received, Car::GetMetaClass(), in));
    EXPECT_EQ(received.m_iSlot, 3);
    EXPECT_EQ(received.m_fMass, 1230.5f);
    EXPECT_EQ(received.m_aLivery[10], 7);

    // Lengths over the block or the message, and a damaged image, change nothing.
    std::vector<uint8_t> copy(bytes, bytes + stream.GetByteLength());
    struct Case {
        const char* what;
        uint32_t length;
        size_t damage;
    };
    for (const Case c : {Case{"over the block", 2049, 0}, Case{"over the message", length + 1, 0},
                         Case{"a damaged frame", length, 6}}) {
        std::vector<uint8_t> bad = copy;
        // The count is overwritten lowest byte first: 2049 is 0x801, stored as 1, 8, 0, 0.
        for (int i = 0; i < 4; ++i) bad[2 + i] = uint8_t(c.length >> (8 * i));
        if (c.damage) bad[c.damage] = 'X';
        NET::BitStream badIn = NET::BitStream::BitStreamOnBuffer(bad.data(), uint32_t(bad.size()));
        badIn.ReadByte();
        Car kept;
        // 9 is neither the default 0 nor the sent 3, so both a reset and a partial read would
        // show.
        kept.m_iSlot = 9;
        EXPECT_FALSE(ONLINE::ReadObjectBlock(&kept, Car::GetMetaClass(), badIn)) << c.what;
        EXPECT_EQ(kept.m_iSlot, 9) << c.what;
    }

    Huge huge;
    NET::BitStream big(8192);
    EXPECT_FALSE(ONLINE::WriteObjectBlock(big, Huge::GetMetaClass(), &huge)) << "an image over 2048 bytes is not sent";
    // A refused object leaves no bits behind, not even padding or a count.
    EXPECT_EQ(big.GetBitLength(), 0u);
}

} // namespace ObjectBlockTest
