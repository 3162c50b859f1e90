// Client records and their players as machines exchange them: the bytes on the wire, reads
// that refuse short or impossible records whole, the index table, voice flags and
// arbitration data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "libs/network/base/BitStream.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetPlayer.h"

namespace client_record_test {

using NET::BitStream;
using NET::CGS_NetClient;
using NET::CGS_NetPlayer;

// The byte length covers a last byte that is only partly used: 204 bits give 26 bytes. Comparing
// these vectors therefore checks the unused trailing bits too.
std::vector<uint8_t> Bytes(const BitStream& s) { return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength()); }

// Gives the fields distinct values so that a swapped or shifted one shows up in the bytes. The
// player is not marked valid, so its name is left out of the wire form.
void FillExample(CGS_NetClient& c)
{
    c.SetClientId(0x0102030405060708ull);
    c.SetClientByte(0x2A);
    c.SetPublicPlayerCount(1);
    c.SetSlotIndex(3);
    c.SetCarriedValue(-2);
    c.SetPrivateSlot(true);
    c.SetSpectator(true);
    c.SetHost(true);
    CGS_NetPlayer* p = c.GetPlayer(0);
    p->SetId(0x1122);
    p->SetLocalIndex(0);
    p->SetJoinOrder(2);
    p->SetHasHeadset(true);
}

TEST(NetClientRecord, ResetRecordHasNoSlotAndClearTrailingBits)
{
    CGS_NetClient c;
    FillExample(c);
    c.Reset();
    // "None" is -1 for slot, join order and index entry, not 0, which is a real index. In the
    // bytes below, the slot is the run of four FF.
    EXPECT_EQ(c.GetSlotIndex(), -1);
    EXPECT_EQ(c.GetPlayer(0)->GetJoinOrder(), -1);
    EXPECT_EQ(c.GetPlayerIndexEntry(), -1);
    BitStream s;
    c.WriteAll(s);
    EXPECT_EQ(s.GetBitLength(), NET::CNetClientBase::kRecordBits); // no players
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0x00};
    EXPECT_EQ(Bytes(s), expected);
}

TEST(NetClientRecord, WireBytesOfARecordWithItsPlayer)
{
    CGS_NetClient c;
    FillExample(c);
    BitStream s;
    c.WriteAll(s);
    // The player starts in the middle of a byte, because the record takes 25 bytes and 4 flag
    // bits. In B2 the high half, 1011, holds the flags, three of them set; the low half begins the
    // player id, so its bytes 22 11 appear as 2, 21, 1.
    EXPECT_EQ(s.GetBitLength(), 334u); // 204 of the record, 130 of a player without a name
    const std::vector<uint8_t> expected = {
        0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x2A, 0x01, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0xB2, 0x21, 0x10,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x08};
    EXPECT_EQ(Bytes(s), expected);
}

TEST(NetClientRecord, ValidPlayerWritesItsNameAsLittleEndianUtf16)
{
    CGS_NetClient c;
    CGS_NetPlayer* p = c.GetPlayer(0);
    BitStream invalid;
    // False here means that the player is not valid, not that nothing was written: its 130 bits
    // are in the stream all the same.
    EXPECT_FALSE(p->WriteAll(invalid));
    EXPECT_EQ(invalid.GetBitLength(), 130u);

    p->SetId(1);
    p->SetLocalIndex(0);
    p->SetName(u"Ab");
    p->SetValid(true);
    BitStream s;
    EXPECT_TRUE(p->WriteAll(s));
    // 130 bits plus a fixed name field of 32 characters at 16 bits: 130 + 512 = 642, which fills
    // 81 bytes.
    EXPECT_EQ(s.GetBitLength(), 642u);
    std::vector<uint8_t> expected(81, 0);
    // Byte 16 holds two flag bits, 01 for a valid player without a headset, so the name begins two
    // bits in. "A" is 41 00; shifted by two bits it turns 01 into 50 and leaves 40 for the next
    // byte. The rest of the name field is zero.
    const uint8_t head[] = {0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x50, 0x40, 0x18, 0x80};
    std::memcpy(expected.data(), head, sizeof head);
    EXPECT_EQ(Bytes(s), expected);
}

TEST(NetClientRecord, RoundTripCarriesEveryWireField)
{
    CGS_NetClient a;
    FillExample(a);
    a.SetPrivateSlotAllowed(true);
    a.GetPlayer(0)->SetName(u"Rally\u00e9");
    a.GetPlayer(0)->SetValid(true);
    BitStream s;
    a.WriteAll(s);
    BitStream in(s.GetData(), s.GetByteLength());
    CGS_NetClient b;
    ASSERT_TRUE(b.ReadAll(in));
    EXPECT_EQ(b.GetClientId(), a.GetClientId());
    EXPECT_EQ(b.GetClientByte(), 0x2A);
    EXPECT_EQ(b.GetPlayerCount(), 1);
    EXPECT_EQ(b.GetSlotIndex(), 3);
    EXPECT_EQ(b.GetCarriedValue(), -2);
    EXPECT_TRUE(b.IsPrivateSlot());
    EXPECT_TRUE(b.IsPrivateSlotAllowed());
    EXPECT_TRUE(b.IsSpectator());
    EXPECT_TRUE(b.IsHost());
    EXPECT_FALSE(b.IsLocal()); // not on the wire
    const CGS_NetPlayer* p = b.GetPlayer(0);
    EXPECT_EQ(p->GetId(), 0x1122u);
    EXPECT_EQ(p->GetJoinOrder(), 2);
    EXPECT_TRUE(p->HasHeadset());
    EXPECT_TRUE(p->IsValid());
    EXPECT_EQ(std::u16string(p->GetName()), u"Rally\u00e9");
    // The index table is not just copied: reading a player with local index 0 must make it
    // findable in the new client.
    EXPECT_EQ(b.GetPlayerByIndex(0), p);
    EXPECT_TRUE(b.HasPlayerId(0x1122));
}

// Reading is all or nothing. A record with an impossible count or too few bytes must be rejected
// before any field of the target changes, including those read correctly before the fault.
TEST(NetClientRecord, RefusedRecordsLeaveTheClientAsItWas)
{
    CGS_NetClient source;
    FillExample(source);
    BitStream full;
    source.WriteAll(full);

    struct Case {
        const char* what;
        int32_t publicPlayers;
        int32_t privatePlayers;
        uint32_t cutBytes; // bytes kept of the written record; 0 keeps all
    } cases[] = {
        {"two players", 1, 1, 0},
        {"negative count", -1, 0, 0},
        {"counts that overflow", 0x7FFFFFFF, 0x7FFFFFFF, 0},
        {"short header", 1, 0, 20},
        {"short player", 1, 0, 30},
    };
    for (const Case& c : cases) {
        CGS_NetClient sender;
        FillExample(sender);
        sender.SetPublicPlayerCount(c.publicPlayers);
        sender.SetPrivatePlayerCount(c.privatePlayers);
        BitStream s;
        // Write gives the record without its players. They are added separately below, so the
        // claimed counts can disagree with what a client is able to hold.
        sender.Write(s);
        // One player record for each claimed player (at most two).
        for (int32_t i = 0; i < 2 && i < c.publicPlayers + int64_t(c.privatePlayers); ++i) sender.GetPlayer(0)->WriteAll(s);
        // The whole message is 42 bytes. Cut to 20 it ends inside the 26-byte record; cut to 30
        // the record is complete, but just 36 of the player's 130 bits are left.
        const uint32_t size = c.cutBytes ? c.cutBytes : s.GetByteLength();
        BitStream in(s.GetData(), size);

        // Filled with values that neither a fresh client nor the sender has, so both a partial
        // read and a reset would be noticed.
        CGS_NetClient target;
        target.SetClientId(77);
        target.SetSlotIndex(5);
        target.GetPlayer(0)->SetId(99);
        EXPECT_FALSE(target.ReadAll(in)) << c.what;
        EXPECT_EQ(target.GetClientId(), 77u) << c.what;
        EXPECT_EQ(target.GetSlotIndex(), 5) << c.what;
        EXPECT_EQ(target.GetPlayerCount(), 0) << c.what;
        EXPECT_EQ(target.GetPlayer(0)->GetId(), 99u) << c.what;
    }
}

TEST(NetClientRecord, InvalidPlayerKeepsItsName)
{
    CGS_NetClient c;
    CGS_NetPlayer* p = c.GetPlayer(0);
    p->SetName(u"Kept");
    CGS_NetClient other;
    BitStream s;
    other.GetPlayer(0)->WriteAll(s); // not valid: no name
    BitStream in(s.GetData(), s.GetByteLength());
    // False because the player is not valid. The next check shows that the stream itself was read
    // without running out, so the two outcomes can be told apart.
    EXPECT_FALSE(p->ReadAll(in));
    EXPECT_FALSE(in.ReadFailed());
    EXPECT_EQ(std::u16string(p->GetName()), u"Kept");
}

TEST(NetClientRecord, IndexTableTakesOnlyProfileIndexZero)
{
    CGS_NetClient c;
    CGS_NetPlayer* p = c.GetPlayer(0);
    // The player keeps whatever index it is given, but the client's table has no room for 3, so a
    // lookup by that index finds nobody.
    p->SetLocalIndex(3);
    EXPECT_EQ(p->GetLocalIndex(), 3);
    EXPECT_EQ(c.GetPlayerIndexEntry(), -1);
    EXPECT_EQ(c.GetPlayerByIndex(3), nullptr);
    EXPECT_FALSE(c.SetPlayerIndex(1, 0));
    EXPECT_FALSE(c.SetPlayerIndex(-1, 0));
    p->SetLocalIndex(0);
    EXPECT_EQ(c.GetPlayerIndexEntry(), 0);
    EXPECT_EQ(c.GetPlayerByIndex(0), p);
}

TEST(NetClientRecord, LocalPlayerFromProfile)
{
    CGS_NetClient c;
    // The nick arrives as UTF-8 and is stored as UTF-16: the bytes C3 A9 become the single unit
    // 00E9.
    c.SetLocalPlayer("Pilote\xC3\xA9", 0, 0x55667788ull);
    const CGS_NetPlayer* p = c.GetPlayer(0);
    EXPECT_EQ(c.GetPublicPlayerCount(), 1);
    EXPECT_TRUE(p->IsValid());
    EXPECT_EQ(p->GetId(), 0x55667788ull);
    EXPECT_EQ(std::u16string(p->GetName()), u"Pilote\u00e9");
    EXPECT_EQ(c.GetPlayerByIndex(0), p);

    // A long nick is cut at 32 characters, never between the halves of a pair.
    std::string longNick(31, 'x');
    // This character needs two UTF-16 units, so the nick is 31 + 2 = 33 long. Cutting at 32 would
    // leave half a pair; the whole character goes and 31 remain.
    longNick += "\xF0\x9F\x8F\x81"; // one character outside the basic plane
    c.SetLocalPlayer(longNick, 0, 1);
    EXPECT_EQ(std::u16string(p->GetName()), std::u16string(31, u'x'));
}

TEST(NetClientRecord, ClientSearchTests)
{
    CGS_NetClient c;
    c.SetClientId(9);
    EXPECT_TRUE(c.IsUnclaimed());
    c.SetClaimed(true);
    EXPECT_FALSE(c.IsUnclaimed());
    EXPECT_TRUE(c.HasId(9));
    // The client has an id and is not local. Marking it local below is enough to turn the answer
    // around.
    EXPECT_TRUE(c.IsActiveRemote());
    c.SetLocal(true);
    EXPECT_FALSE(c.IsActiveRemote());
    EXPECT_TRUE(c.IsNotSpectator());
    c.SetSpectator(true);
    EXPECT_FALSE(c.IsNotSpectator());
    // The player answers these questions from its client: spectator, local and client id were set
    // on the client, never on the player.
    const CGS_NetPlayer* p = c.GetPlayer(0);
    EXPECT_TRUE(p->IsPlayerSpectator());
    EXPECT_TRUE(p->IsPlayerLocal());
    EXPECT_FALSE(p->IsPlayerHost());
    EXPECT_EQ(p->GetClientId(), 9u);
}

TEST(NetPlayer, PlayerWhoMutedUsNeverTalks)
{
    CGS_NetClient c;
    CGS_NetPlayer* p = c.GetPlayer(0);
    p->SetTalking(true);
    EXPECT_TRUE(p->IsTalking());
    p->SetMutesLocal(true);
    EXPECT_FALSE(p->IsTalking());
    // The request is remembered while the mute hides it, which is why lifting the mute two lines
    // on brings talking back without a new request.
    p->SetTalking(true);
    EXPECT_FALSE(p->IsTalking());
    p->SetMutesLocal(false); // recomputed from the request at that moment
    EXPECT_TRUE(p->IsTalking());
    p->SetMutedByLocal(true);
    // Sets off the recomputation again. The request still stands, but our own mute of the player
    // now keeps the result false.
    p->SetMutesLocal(false);
    EXPECT_FALSE(p->IsTalking());
    p->ClearVoiceFlags();
    EXPECT_FALSE(p->IsMutedByLocal());
}

TEST(NetPlayer, ArbitrationDataNeedsBothCertificateAndConnectionId)
{
    CGS_NetClient c;
    CGS_NetPlayer* p = c.GetPlayer(0);
    uint8_t certificate[CGS_NetPlayer::kCertificateSize] = {};
    // All zero at first, which counts as no connection id even though it has been set.
    certificate[0] = 1;
    uint8_t id[CGS_NetPlayer::kConnectionIdSize] = {};
    p->SetCertificate(certificate);
    p->SetConnectionId(id);
    EXPECT_FALSE(p->HasArbitrationData()); // a zero connection id
    // A single non-zero byte, well into the id, is enough, so the test for zero has to look beyond
    // the first bytes.
    id[39] = 5;
    p->SetConnectionId(id);
    EXPECT_TRUE(p->HasArbitrationData());
    // Null removes the certificate. It is then set again, so that the reset below starts from
    // complete data and the last checks prove something.
    p->SetCertificate(nullptr);
    EXPECT_FALSE(p->HasArbitrationData());
    p->SetCertificate(certificate);
    c.Reset(); // the client's reset clears its player's arbitration data
    EXPECT_FALSE(p->HasArbitrationData());
    EXPECT_EQ(p->GetConnectionId()[39], 0);
}

} // namespace
