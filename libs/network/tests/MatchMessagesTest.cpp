// The match maker's messages on the wire: pinned bytes of each layout, and readers that
// refuse a message shorter than its layout or of another type.
#include "libs/network/match/MatchMessages.h"

#include <gtest/gtest.h>

#include <vector>

#include "libs/network/match/NetSessionFormats.h"

namespace match_messages_test {

using namespace NET;

// Copies a fixed array into a vector so that EXPECT_EQ compares length and contents together and
// prints the bytes on a mismatch. N is deduced from the array, so a plain pointer, whose length
// would be lost, does not compile here.
template <size_t N>
std::vector<uint8_t> V(const uint8_t (&b)[N])
{
    return std::vector<uint8_t>(b, b + N);
}

TEST(MatchMessages, JoinRequestAndReplyBytes)
{
    JoinRequest request{true, 0x1122334455667788ull};
    uint8_t r[JoinRequest::kSize];
    request.Write(r);
    // The type is byte 0 and the flag byte 1; six zero bytes then bring the key to offset 8,
    // lowest byte first, so 0x11...88 starts with 0x88.
    EXPECT_EQ(V(r), (std::vector<uint8_t>{0, 1, 0, 0, 0, 0, 0, 0, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
    JoinRequest back;
    ASSERT_TRUE(back.Read(r, sizeof r));
    EXPECT_TRUE(back.m_bPrivateSlotAllowed);
    EXPECT_EQ(back.m_uiMatchKey, 0x1122334455667788ull);

    JoinReply reply;
    reply.m_iCode = 6;
    reply.m_iPrivateSlots = 0;
    reply.m_iMaxPlayers = 8;
    reply.m_iJoinNumber = 3;
    reply.m_iSlotIndex = 2;
    reply.m_bSpectator = true;
    reply.m_bPrivateSlot = false;
    uint8_t p[JoinReply::kSize];
    reply.Write(p);
    // Each number takes four bytes from offset 4 on: code at 4, private slots at 8, maximum at 12,
    // join number at 16, slot index at 20. The 1 at offset 36 is the spectator flag, the only flag
    // set.
    EXPECT_EQ(V(p), (std::vector<uint8_t>{1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 3, 0, 0, 0,
                                          2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    JoinReply replyBack;
    ASSERT_TRUE(replyBack.Read(p, sizeof p));
    EXPECT_EQ(replyBack.m_iCode, 6);
    EXPECT_EQ(replyBack.m_iMaxPlayers, 8);
    EXPECT_EQ(replyBack.m_iJoinNumber, 3);
    EXPECT_EQ(replyBack.m_iSlotIndex, 2);
    EXPECT_TRUE(replyBack.m_bSpectator);
}

TEST(MatchMessages, RosterKickAndClockBytes)
{
    uint8_t removed[ClientRemovedMessage::kSize];
    ClientRemovedMessage{0x0A0B0C0D01020304ull}.Write(removed);
    // No two bytes of the id are equal, so a swapped byte or half would show.
    EXPECT_EQ(V(removed), (std::vector<uint8_t>{6, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}));

    uint8_t kick[KickMessage::kSize];
    KickMessage{0x42, 20}.Write(kick);
    EXPECT_EQ(V(kick), (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0, 0x42, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0}));

    uint8_t request[ClockRequest::kSize];
    ClockRequest{5, 0x01020304}.Write(request);
    EXPECT_EQ(V(request), (std::vector<uint8_t>{14, 0, 0, 0, 5, 0, 0, 0, 4, 3, 2, 1}));

    uint8_t reply[ClockReply::kSize];
    ClockReply{5, 1000, 0xFFFFFFFF}.Write(reply);
    // 1000 is 3 * 256 + 232, hence 0xE8, 3. The all-ones time checks that the full unsigned 32-bit
    // range is written.
    EXPECT_EQ(V(reply), (std::vector<uint8_t>{15, 0, 0, 0, 5, 0, 0, 0, 0xE8, 3, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

    uint8_t spectator[FlagMessage::kSize];
    FlagMessage{kMsgSpectatorUpdate, true}.Write(spectator);
    // This layout has no padding: the flag follows the type byte directly.
    EXPECT_EQ(V(spectator), (std::vector<uint8_t>{19, 1}));
}

TEST(MatchMessages, ArbitrationLayouts)
{
    ArbitrationSessionIdMessage id;
    for (size_t i = 0; i < kCompetitionIdSize; ++i) id.m_aSessionId[i] = uint8_t('A' + i % 26);
    uint8_t idBytes[ArbitrationSessionIdMessage::kSize];
    id.Write(idBytes);
    EXPECT_EQ(idBytes[0], 12);
    EXPECT_EQ(idBytes[1], 'A');
    // The id starts at byte 1, so byte 40 holds its element 39, which is 'A' + 13, or 'N'.
    EXPECT_EQ(idBytes[40], uint8_t('A' + 39 % 26));

    ArbitrationPlayerDataMessage data;
    // Marking the first and last byte of both arrays pins their bounds: the certificate fills
    // bytes 4 to 899 (4 + 895) and the connection id 900 to 939.
    data.m_aCertificate[0] = 1;
    data.m_aCertificate[895] = 0x5A;
    data.m_aConnectionId[0] = 'c';
    data.m_aConnectionId[39] = 'z';
    static uint8_t bytes[ArbitrationPlayerDataMessage::kSize];
    data.Write(bytes);
    EXPECT_EQ(bytes[0], 13);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[899], 0x5A);
    EXPECT_EQ(bytes[900], 'c');
    EXPECT_EQ(bytes[939], 'z');
    ArbitrationPlayerDataMessage back;
    ASSERT_TRUE(back.Read(bytes, sizeof bytes));
    EXPECT_EQ(back.m_aConnectionId[39], 'z');
    EXPECT_FALSE(back.Read(bytes, sizeof bytes - 1));
}

TEST(MatchMessages, ShortOrMistypedMessagesAreRefusedAndChangeNothing)
{
    uint8_t kick[KickMessage::kSize];
    KickMessage{0x42, 2}.Write(kick);
    // The starting values differ from the 0x42 and 2 in the message, so a reader that stored a
    // field before checking the length would be caught.
    KickMessage k{7, 9};
    EXPECT_FALSE(k.Read(kick, 23));
    EXPECT_EQ(k.m_uiClientId, 7u);
    EXPECT_EQ(k.m_iReason, 9);
    // A null buffer is refused even when the stated length is sufficient.
    EXPECT_FALSE(k.Read(nullptr, 24));

    uint8_t reply[JoinReply::kSize];
    JoinReply{}.Write(reply);
    JoinReply r;
    r.m_iCode = 77;
    EXPECT_FALSE(r.Read(reply, 39));
    EXPECT_EQ(r.m_iCode, 77);
    // The length passed next is the full one, so only the type byte can cause the refusal.
    reply[0] = kMsgJoinRequest; // another type
    EXPECT_FALSE(r.Read(reply, sizeof reply));

    uint8_t request[JoinRequest::kSize];
    JoinRequest{}.Write(request);
    JoinRequest q;
    EXPECT_FALSE(q.Read(request, 15));
    ClockReply c;
    uint8_t clock[ClockReply::kSize];
    ClockReply{1, 2, 3}.Write(clock);
    EXPECT_FALSE(c.Read(clock, 15));
    // The same bytes pass at their full 16, which shows that the length alone caused the refusal
    // at 15.
    EXPECT_TRUE(c.Read(clock, 16));
    EXPECT_EQ(c.m_uiHostTime, 3u);
}

TEST(MatchKey, ThePinnedHashOfTheTextWithItsTerminator)
{
    // The engine hash of {64, 0, 0, 0}, then of each UTF-16 unit, terminator included.
    EXPECT_EQ(MakeMatchKey(u""), 0xfd7e09b5a60eff7dull);
    EXPECT_EQ(MakeMatchKey(u"Forest"), 0x8f168c36cd97721cull);
    // Case is not folded before hashing, so texts differing only in case get different keys.
    EXPECT_NE(MakeMatchKey(u"forest"), MakeMatchKey(u"Forest"));
}

} // namespace match_messages_test
