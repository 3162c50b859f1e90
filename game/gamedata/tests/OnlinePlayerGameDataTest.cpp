// A player's game data as message 81: pinned bytes, and the grid slot only from the host.
#include "game/gamedata/online/PlayerGameData.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/network/base/BitStream.h"

namespace OnlinePlayerGameDataTest {

// Writes one player record twice, as the host and as a client, and reads both streams back into
// records that already hold another grid slot. The host's stream carries a flag bit and the slot,
// a client's only the cleared flag. The reader takes the slot only if the flag is set and its
// caller allows it. The message id byte must be consumed before Read, which starts at the player
// id.
std::vector<uint8_t> Bytes(const NET::BitStream& s) { return {s.GetData(), s.GetData() + s.GetByteLength()}; }

TEST(PlayerGameData, TheHostsRecordCarriesTheSlotAndAClientsKeepsTheOneGiven)
{
    ONLINE::PlayerGameData data;
    EXPECT_EQ(data.m_iGridSlot, -1);
    data.m_uiPlayerId = 0x0102030405060708ull;
    data.m_iStandingValue = 666;
    data.m_iGridSlot = 5;
    NET::BitStream fromHost(32);
    data.Write(fromHost, true);
    // 81, the id, 666, then one bit and the slot shifted by it.
    const std::vector<uint8_t> bytes = Bytes(fromHost);
    // 104 bits of id byte, player id and standing value, then 1 flag bit and 32 slot bits make 137
    // bits, so 18 bytes.
    ASSERT_EQ(bytes.size(), 1u + 8u + 4u + 5u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 13),
              (std::vector<uint8_t>{81, 8, 7, 6, 5, 4, 3, 2, 1, 0x9A, 2, 0, 0}));
    // The flag pushes the slot one bit along: 5 gives 0x82 here, and its last bit opens the next
    // byte.
    EXPECT_EQ(bytes[13], 0x80 | (5 >> 1)) << "the flag bit, then the slot's bits";

    NET::BitStream fromClient(32);
    data.Write(fromClient, false);
    EXPECT_EQ(fromClient.GetBitLength(), (1u + 8u + 4u) * 8u + 1u);

    struct Case {
        const char* what;
        NET::BitStream* stream;
        bool slotAllowed;
        int32_t slot;
    };
    for (const Case& c : {Case{"from the host", &fromHost, true, 5}, Case{"from a client", &fromClient, true, 2},
                          Case{"a flag not taken from this sender", &fromHost, false, 2}}) {
        ONLINE::PlayerGameData local;
        // Differs from the sent 5, so a kept slot and a read one can be told apart.
        local.m_iGridSlot = 2;
        NET::BitStream in = NET::BitStream::BitStreamOnBuffer(c.stream->GetData(), c.stream->GetByteLength());
        in.ReadByte();
        ASSERT_TRUE(local.Read(in, c.slotAllowed)) << c.what;
        EXPECT_EQ(local.m_uiPlayerId, data.m_uiPlayerId) << c.what;
        EXPECT_EQ(local.m_iStandingValue, 666) << c.what;
        EXPECT_EQ(local.m_iGridSlot, c.slot) << c.what;
    }
    ONLINE::PlayerGameData cut;
    // Ten bytes hold the whole player id but half of the standing value. The id must still stay 0:
    // a failed read stores nothing.
    NET::BitStream shortIn = NET::BitStream::BitStreamOnBuffer(bytes.data() + 1, 10);
    EXPECT_FALSE(cut.Read(shortIn));
    EXPECT_EQ(cut.m_uiPlayerId, 0u);
}

} // namespace OnlinePlayerGameDataTest
