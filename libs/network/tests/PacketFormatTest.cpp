// The bytes the transport puts on the wire, pinned against a model written apart from the
// code (most significant bit first, little-endian integers), and the reading of received
// datagrams, which must drop anything that does not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/DatagramAssembler.h"
#include "libs/network/transport/DatagramChecksum.h"
#include "libs/network/transport/DatagramReader.h"
#include "libs/network/transport/FragmentAssembly.h"

using namespace NET;
using ByteList = std::vector<uint8_t>;

namespace {

// The checksum written out byte by byte, the plain way.
uint32_t ModelChecksum(const ByteList& b)
{
    // Two running sums in 16-bit arithmetic. a adds up the bytes; s adds up a after each byte, so
    // s depends on the order of the bytes while a does not. Both start at zero, so an empty list
    // gives 0.
    uint32_t a = 0, s = 0;
    for (uint8_t x : b) {
        // Bytes count as signed: 0xFF adds -1. From a = 0 the unsigned sum wraps to 0xFFFFFFFF,
        // and the remainder is 65535. The wrap does no harm because 65536 divides 2^32.
        a = (a + uint32_t(int32_t(int8_t(x)))) % 65536;
        s = (s + a) % 65536;
    }
    // s goes in the high half and a in the low half.
    return s * 65536 + a;
}

// Appends fields most significant bit first.
struct ModelBits {
    // bit counts all bits written so far; out grows by a byte whenever bit reaches a multiple of
    // 8, so the two must only be changed together, through Put.
    ByteList out;
    uint32_t bit = 0;
    void Put(uint32_t value, uint32_t n)
    {
        // Counts i from n - 1 down to 0. The test comes before the decrement, so the unsigned
        // index ends the loop at 0 instead of wrapping, and n = 0 writes nothing.
        for (uint32_t i = n; i-- > 0;) {
            // A new byte starts at zero, so bits that are not set, and bits left over at the end,
            // read as 0.
            if (bit % 8 == 0) out.push_back(0);
            if ((value >> i) & 1) out.back() |= uint8_t(0x80 >> (bit % 8));
            ++bit;
        }
    }
};

// The eleven fields add up to 32 bits, so a header without ids is exactly 4 bytes. Put keeps only
// the low n bits of a value: size must stay below 1024, channel below 8, sequence below 2048, hop
// and type below 4.
ByteList ModelHeader(uint32_t size, uint32_t channel, uint32_t sequence, uint32_t hop, bool relay, bool dest, bool src,
                  bool frag, uint32_t type)
{
    ModelBits m;
    // Size and sequence go out low byte first, then the remaining high bits, though the bits
    // within each part run from the most significant down. Sequence 0x123 is therefore written as
    // 0x23 in 8 bits and then 1 in 3 bits.
    m.Put(size & 0xFF, 8);
    m.Put(size >> 8, 2);
    m.Put(channel, 3);
    m.Put(sequence & 0xFF, 8);
    m.Put(sequence >> 8, 3);
    m.Put(hop, 2);
    m.Put(relay, 1);
    m.Put(dest, 1);
    m.Put(src, 1);
    m.Put(frag, 1);
    m.Put(type, 2);
    return m.out;
}

// Builds a whole datagram: a 12-byte head (main length, two fixed bytes, token), the main area,
// the appendix, and 4 bytes of checksum. Only the main length is written down; the appendix is
// whatever lies between the main area and the checksum.
ByteList Seal(ByteList main, const ByteList& appendix = {}, uint64_t token = 0)
{
    ByteList d;
    d.push_back(uint8_t(main.size()));
    d.push_back(uint8_t(main.size() >> 8));
    d.push_back(0x47);
    d.push_back(0x55);
    for (int i = 0; i < 8; ++i) d.push_back(uint8_t(token >> (8 * i)));
    d.insert(d.end(), main.begin(), main.end());
    d.insert(d.end(), appendix.begin(), appendix.end());
    // Taken after everything else is in place, so the checksum covers the head and the token too,
    // but not its own four bytes.
    const uint32_t c = ModelChecksum(d);
    for (int i = 0; i < 4; ++i) d.push_back(uint8_t(c >> (8 * i)));
    return d;
}

// Copies whole bytes, so a stream that ends inside a byte brings the rest of that byte along.
ByteList StreamBytes(const BitStream& s) { return ByteList(s.GetData(), s.GetData() + s.GetByteLength()); }

// The first value of each row equals its index. Row 0 differs from row 2 in its channel number and
// its last value, and channel 0 is the one whose payloads the tests below expect in the appendix.
// Changing that last value would move payloads between the areas.
const ChannelDescriptor kDescriptors[] = {
    {0, kChannelUnreliable, 1, kModeNormal, 1}, {1, kChannelOrdered, 1, kModeNeverDropped, 0},
    {2, kChannelUnreliable, 1, kModeNormal, 0}, {3, kChannelUnreliable, 0, kModeImmediate, 0},
    {4, kChannelOrdered, 1, kModeNeverDropped, 0},
};

} // namespace

TEST(DatagramChecksum, PinnedValues)
{
    const uint8_t one_two[] = {0x01, 0x02};
    // After the first byte both sums are 1; after the second a = 1 + 2 = 3 and s = 1 + 3 = 4,
    // which gives 4 in the high half and 3 in the low.
    EXPECT_EQ(DatagramChecksum(one_two, 2), 4u * 65536 + 3);
    const uint8_t ff[] = {0xFF};
    // One byte of -1 leaves both sums at 65535. Read as unsigned, the byte would give 255 in each
    // half instead.
    EXPECT_EQ(DatagramChecksum(ff, 1), 0xFFFFFFFFu);
    EXPECT_EQ(DatagramChecksum(nullptr, 0), 0u);
}

TEST(DatagramChecksum, MatchesTheByteByByteRuleAtEveryLength)
{
    ByteList b;
    // Takes the lengths 0 to 40 one by one, then steps of 97 up to 2950. As 97 is one more than a
    // multiple of 8, the long lengths also pass through every remainder of 8, so an implementation
    // working in blocks has its leftover bytes tested at both scales.
    for (int n = 0; n < 3000; n += (n < 40 ? 1 : 97)) {
        b.resize(size_t(n));
        // Mixes values below and above 0x7F, so both signs occur, and shifts the pattern with n so
        // that one length is not just a prefix of the next.
        for (int i = 0; i < n; ++i) b[size_t(i)] = uint8_t(i * 37 + n + (i >> 3) * 200);
        EXPECT_EQ(DatagramChecksum(b.data(), b.size()), ModelChecksum(b)) << "length " << n;
    }
}

TEST(PacketFormat, HelloDatagramBytes)
{
    // A hello: connection control type 0, result 0, the sender's peer id, on channel 7; the
    // head carries the sender's offer (the token's high half, the low half 0).
    const uint64_t offer = 0x1234567800000000ull;
    const uint64_t peer = 0x1122334455667788ull;
    BitStream payload;
    payload.WriteByte(0);
    payload.WriteByte(0);
    payload.WriteInt64(int64_t(peer));
    NetPacketHeader h;
    h.m_uiChannel = kControlChannel;
    h.m_uiSequence = 0x123;
    h.m_uiPacketType = kPacketConnectionControl;
    // The packet is built on the payload stream's bytes with kBorrow, so payload is kept alive
    // until the packet has been written.
    const NetPacket hello(h, payload, NetPacket::kBorrow);

    BitStream send(DatagramReader::kMaxDatagramSize);
    const uint32_t length = DatagramAssembler::WriteSingle(send, hello, offer);

    const ByteList pinned = {0x0e, 0x00, 0x47, 0x55, 0x00, 0x00, 0x00, 0x00, 0x78, 0x56,
                             0x34, 0x12, 0x0a, 0x39, 0x19, 0xc2, 0x00, 0x00, 0x88, 0x77,
                             0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x40, 0x03, 0xaa, 0x29};
    // The model needs hop budget 3 although the test sets none, so 3 is what a fresh header
    // carries. The main area is 4 header bytes and 10 of payload, hence a length field of 14 and a
    // datagram of 12 + 14 + 4 = 30 bytes.
    ByteList main = ModelHeader(10, 7, 0x123, 3, false, false, false, false, 2);
    const ByteList p = StreamBytes(payload);
    main.insert(main.end(), p.begin(), p.end());
    // Compares the model with the fixed bytes before the transport's output is looked at, so a
    // failure here points to the model and one further down to the transport.
    EXPECT_EQ(Seal(main, {}, offer), pinned) << "the model agrees with the pinned bytes";
    EXPECT_EQ(DatagramReader::ReadToken(pinned.data()), offer);
    EXPECT_EQ(length, pinned.size());
    EXPECT_EQ(StreamBytes(send), pinned);
}

TEST(PacketFormat, AcknowledgementIsFourBytes)
{
    NetPacketHeader h;
    h.m_uiChannel = 1;
    // 2047 is the largest value the 11 sequence bits hold, so both parts of the split field are
    // all ones.
    h.m_uiSequence = 2047;
    h.m_uiPacketType = kPacketAck;
    const NetPacket ack(h, nullptr, 0, NetPacket::kBorrow);
    BitStream s;
    ack.Write(s);
    EXPECT_EQ(ack.GetWireSize(), 4u);
    EXPECT_EQ(StreamBytes(s), (ByteList{0x00, 0x0f, 0xff, 0xc1}));
    EXPECT_EQ(StreamBytes(s), ModelHeader(0, 1, 2047, 3, false, false, false, false, 1));
}

TEST(PacketFormat, IdsAndFragmentBytesFollowTheHeader)
{
    NetPacketHeader h;
    h.m_uiChannel = 4;
    h.m_uiSequence = 5;
    h.m_uiPacketType = kPacketData;
    h.m_uiKind = kKindForwarded;
    h.m_bHasSource = h.m_bHasDestination = h.m_bHasFragmentInfo = true;
    h.m_uiSourceId = 0x0102030405060708ull;
    h.m_uiDestinationId = 0xA1A2A3A4A5A6A7A8ull;
    h.m_uiFragmentCount = 3;
    h.m_uiFragmentIndex = 2;
    h.m_uiHopBudget = 1;
    const uint8_t body[] = {0xEE, 0xDD};
    const NetPacket p(h, body, 2, NetPacket::kBorrow);
    BitStream s;
    p.Write(s);
    // The flag bits run destination, then source, but the ids that follow run source, then
    // destination. With both present a reader that took the ids in flag order would swap them.
    ByteList want = ModelHeader(2, 4, 5, 1, false, true, true, true, 0);
    for (int i = 0; i < 8; ++i) want.push_back(uint8_t(h.m_uiSourceId >> (8 * i)));
    for (int i = 0; i < 8; ++i) want.push_back(uint8_t(h.m_uiDestinationId >> (8 * i)));
    want.insert(want.end(), {3, 2, 0xEE, 0xDD});
    EXPECT_EQ(StreamBytes(s), want);
    // The reported size is 22 bytes while the stream holds 24. Code that reserves room by this
    // number must add the fragment count and index itself.
    EXPECT_EQ(p.GetWireSize(), 2u + 4 + 16) << "fragment bytes are not counted";

    NetPacket back;
    uint32_t appendix = 0;
    // Writing left the cursor at the end; without the rewind there would be nothing to read back.
    s.SetCursor(0);
    // No appendix is passed, so the two payload bytes must come from the stream itself. The packet
    // is read with kBorrow, and s outlives it.
    ASSERT_TRUE(back.ReadPacket(s, appendix, nullptr, 0, NetPacket::kBorrow));
    EXPECT_EQ(back.Header().m_uiSourceId, h.m_uiSourceId);
    EXPECT_EQ(back.Header().m_uiDestinationId, h.m_uiDestinationId);
    EXPECT_EQ(back.GetFragmentIndex(), 2);
    EXPECT_EQ(back.GetFragmentCount(), 3);
    EXPECT_EQ(back.Header().m_uiHopBudget, 1u);
    EXPECT_EQ(std::memcmp(back.GetPayload(), body, 2), 0);
}

TEST(PacketFormat, KindFollowsTheRelayFlagAndIds)
{
    struct Case { bool relay, dest, src; bool valid; uint32_t kind; };
    // All eight combinations of the three flags. Without the relay flag any id makes the packet
    // forwarded; with it, no id means a broadcast request and one id a relayed packet. Both ids
    // together with the relay flag have no meaning and the header is refused.
    const Case cases[] = {
        {false, false, false, true, kKindDirect},  {false, true, true, true, kKindForwarded},
        {false, true, false, true, kKindForwarded}, {false, false, true, true, kKindForwarded},
        {true, false, false, true, kKindBroadcastRequest}, {true, false, true, true, kKindRelayed},
        {true, true, false, true, kKindRelayed},   {true, true, true, false, 0},
    };
    for (const Case& c : cases) {
        ByteList b = ModelHeader(0, 2, 9, 3, c.relay, c.dest, c.src, false, 0);
        // Appends 8 bytes for each id flag that is set, so the refused case fails on its flags and
        // not for want of id bytes.
        for (int i = 0; i < (c.dest + c.src) * 8; ++i) b.push_back(uint8_t(i));
        BitStream s(b.data(), uint32_t(b.size()));
        NetPacket p;
        EXPECT_EQ(p.ReadHeader(s), c.valid) << c.relay << c.dest << c.src;
        // The kind is compared only after an accepted header; a refused one promises nothing about
        // its fields.
        if (c.valid) {
            EXPECT_EQ(p.Header().m_uiKind, c.kind) << c.relay << c.dest << c.src;
        }
    }
}

TEST(PacketFormat, FragmentCounts)
{
    struct Case { uint32_t size, count; };
    // Up to 1012 bytes a message travels whole; beyond that it is cut into pieces of 946, so the
    // two limits differ. 1892 is 2 × 946, and one byte more needs a third piece. 255 × 946 =
    // 241,230 is the largest message, and 0 is the answer for one that cannot be sent.
    for (const Case c : {Case{0, 1}, {1012, 1}, {1013, 2}, {1892, 2}, {1893, 3}, {5000, 6}, {241230, 255}, {241231, 0}})
        EXPECT_EQ(NetPacket::FragmentCountFor(c.size), c.count) << c.size;
    // 1013 bytes as 946 + 67, 5000 as five of 946 and 270.
    const std::string m = NetTest::Pattern(1013);
    EXPECT_EQ(NetTest::Fragment(1, 0, m, 0).GetPayloadSize(), 946u);
    EXPECT_EQ(NetTest::Fragment(1, 0, m, 1).GetPayloadSize(), 67u);
    const std::string big = NetTest::Pattern(5000);
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(NetTest::Fragment(1, 0, big, i).GetPayloadSize(), 946u);
    EXPECT_EQ(NetTest::Fragment(1, 0, big, 5).GetPayloadSize(), 270u);
}

TEST(PacketFormat, ReassemblyCompletesInEitherOrderWithTheBytesSent)
{
    const std::string m = NetTest::Pattern(1892, 3);
    // In the second order the last fragment comes first, so the assembly has to place bytes by
    // index and not by arrival.
    for (const auto& order : {std::vector<uint32_t>{0, 1}, std::vector<uint32_t>{1, 0}}) {
        FragmentAssembly assembly;
        EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 2046, m, order[0])), NetPacket::kFragmentAdded);
        EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 2046, m, order[1])), NetPacket::kFragmentComplete);
        NetPacket record;
        ASSERT_TRUE(assembly.Build(record));
        EXPECT_EQ(record.GetPayloadSize(), 1892u);
        // The finished record carries the sequence number the message was cut with, in both
        // orders, and still reports its two fragments.
        EXPECT_EQ(record.Header().m_uiSequence, 2046u);
        EXPECT_EQ(record.GetFragmentCount(), 2);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.GetPayload()), 1892), m);
    }
}

TEST(PacketFormat, RepeatedFragmentDoesNotCompleteAMessage)
{
    // The last fragment twice is more bytes than (count - 1) × 946, yet fragment 1 never came.
    const std::string m = NetTest::Pattern(2000);
    FragmentAssembly assembly;
    EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 0, m, 2)), NetPacket::kFragmentAdded);
    // 2000 bytes make fragments of 946, 946 and 108. The repeat must be recognised by its index;
    // counting arrivals would reach three with the next fragment and complete a message that has a
    // hole.
    EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 0, m, 2)), NetPacket::kFragmentDuplicate);
    EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 0, m, 0)), NetPacket::kFragmentAdded);
    NetPacket record;
    EXPECT_FALSE(assembly.Build(record)) << "fragment 1 is missing";
    // The failed Build above left the assembly intact, so the missing fragment still completes it.
    EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 0, m, 1)), NetPacket::kFragmentComplete);
    ASSERT_TRUE(assembly.Build(record));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.GetPayload()), record.GetPayloadSize()), m);
}

TEST(PacketFormat, AMessageBeingPutTogetherHoldsWhatArrivedNotWhatItClaims)
{
    // The last fragment of a message of 255 claims 241,230 bytes; one byte of it came.
    const std::string m = NetTest::Pattern(254 * 946 + 1);
    FragmentAssembly assembly;
    EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 0, m, 254)), NetPacket::kFragmentAdded);
    EXPECT_EQ(assembly.GetBytes(), 1u);
    // This is the count the message claims, not how many fragments have arrived; only one has.
    EXPECT_EQ(assembly.GetFragmentCount(), 255u);
    EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 0, m, 3)), NetPacket::kFragmentAdded);
    // 946 bytes of fragment 3 and the single byte of the last one.
    EXPECT_EQ(assembly.GetBytes(), 947u);
    // Taken back out, a fragment may come again.
    assembly.Remove(3);
    // Remove gives back both the bytes and the index; otherwise the next Add would report a
    // duplicate.
    EXPECT_EQ(assembly.GetBytes(), 1u);
    EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 0, m, 3)), NetPacket::kFragmentAdded);
    // Another message's fragment does not join it.
    EXPECT_EQ(assembly.Add(NetTest::Fragment(1, 300, NetTest::Pattern(2000), 1)), NetPacket::kFragmentInvalid);
}

TEST(PacketFormat, FragmentsASenderNeverMakesAreRefused)
{
    struct Case { uint32_t count, index, size; bool valid; };
    // The size field has 10 bits, so a header can claim up to 1023 bytes, more than the 946 a
    // fragment may hold. The last case takes that extreme.
    const Case cases[] = {
        {2, 0, 946, true}, {2, 1, 1, true}, {2, 1, 946, true}, {255, 254, 500, true},
        {1, 0, 10, false},   // one fragment is no fragmented message
        {0, 0, 10, false},   {3, 3, 10, false}, // index beyond the count
        {3, 0, 945, false},  // a fragment before the last is exactly 946 bytes
        {3, 2, 0, false},    // the last holds something
        {3, 2, 947, false},  // and no more than a fragment: it would land past the buffer
        {2, 1, 1023, false},
    };
    for (const Case& c : cases) {
        NetPacketHeader h;
        h.m_bHasFragmentInfo = true;
        h.m_uiFragmentCount = uint8_t(c.count);
        h.m_uiFragmentIndex = uint8_t(c.index);
        // Only header fields are filled in, with no payload behind them: the check has to decide
        // from the header alone.
        h.m_uiPayloadSize = c.size;
        EXPECT_EQ(NetPacket::IsValidFragment(h), c.valid) << c.count << "/" << c.index << "/" << c.size;
    }
}

TEST(PacketFormat, CopiesShareAnOwnedPayloadUntilTheLastGoes)
{
    NetPacket a = NetTest::DataPacket(1, 1, "shared");
    const uint8_t* bytes = a.GetPayload();
    {
        NetPacket b(a);
        NetPacket c;
        // Assigning onto an empty packet shares the payload just as the copy constructor does, so
        // a, b and c now point at the same bytes.
        c = b;
        EXPECT_EQ(c.GetPayload(), bytes);
        // One holder lets go while b and c remain, so the bytes must stay readable at the same
        // address.
        a.Release();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.GetPayload()), 6), "shared");
        NetPacket d;
        // A deep copy has its own buffer, so the address must differ even though c still holds the
        // shared one.
        ASSERT_TRUE(d.DeepCopy(c));
        EXPECT_NE(d.GetPayload(), bytes);
        // Assigning a packet to itself must keep its payload; letting go of the old one before
        // taking the new would lose it.
        c = c;
        EXPECT_EQ(c.GetPayload(), bytes);
    }
}

TEST(DatagramReader, ForeignDatagramsAreNotTheTransports)
{
    // An acknowledgement without payload: 12 bytes of head, 4 of main area and 4 of checksum, 20
    // in all.
    const ByteList valid = Seal(ModelHeader(0, 1, 3, 3, false, false, false, false, 1));
    EXPECT_TRUE(DatagramReader::IsTransportDatagram(valid.data(), uint32_t(valid.size())));
    ByteList five = {1, 2, 3, 4, 5};
    ByteList zeroMain = valid;
    zeroMain[0] = 0;
    ByteList longMain = valid;
    // Claims 17 bytes of main area in a datagram of 20, which cannot fit behind the 12-byte head.
    longMain[0] = uint8_t(valid.size() - 3);
    ByteList otherMagic = valid;
    otherMagic[2] = 0x48;
    DatagramReader r;
    // None of the altered copies has its checksum redone, yet the answer is kForeign and not
    // kBadChecksum: the head is judged before the checksum.
    for (const ByteList* b : {&five, &zeroMain, &longMain, &otherMagic})
        EXPECT_EQ(r.Open(b->data(), uint32_t(b->size()), kDescriptors, 5), DatagramReader::kForeign);
    ByteList damaged = valid;
    // Byte 5 belongs to the token. The head still looks like the transport's, so only the checksum
    // can notice the change.
    damaged[5] ^= 1;
    EXPECT_EQ(r.Open(damaged.data(), uint32_t(damaged.size()), kDescriptors, 5), DatagramReader::kBadChecksum);
    // The same reader accepts a good datagram after all the failures, so Open must not carry
    // anything over from an earlier call.
    EXPECT_EQ(r.Open(valid.data(), uint32_t(valid.size()), kDescriptors, 5), DatagramReader::kValid);
}

TEST(DatagramReader, PacketsThatDoNotFitTheirAreasDropTheWholeDatagram)
{
    const ByteList good = ModelHeader(2, 2, 1, 3, false, false, false, false, 0);
    auto withPayload = [](ByteList h, ByteList p) {
        h.insert(h.end(), p.begin(), p.end());
        return h;
    };
    const ByteList goodPacket = withPayload(good, {7, 8});
    struct Case { const char* what; ByteList main, appendix; };
    // Where an appendix follows, its bytes would make up what the main area lacks: the first case
    // claims 5 bytes with 2 left, and three more lie just behind. Reading on across the border
    // would succeed, so the reader has to stop at the end of the area and not at the end of the
    // datagram.
    const Case cases[] = {
        {"inline payload past the main area", withPayload(ModelHeader(5, 2, 1, 3, false, false, false, false, 0), {1, 2}), {9, 9, 9}},
        {"header cut by the main area's end", {0x00, 0x40}, {1, 2, 3, 4}},
        {"source id past the main area", withPayload(ModelHeader(0, 2, 1, 3, false, false, true, false, 0), {1, 2, 3}), {}},
        {"appendix payload past the appendix", ModelHeader(4, 0, 1, 3, false, false, false, false, 0), {1, 2, 3}},
        {"relay flag with both ids", withPayload(ModelHeader(0, 2, 1, 3, true, true, true, false, 0), ByteList(16, 1)), {}},
    };
    for (const Case& c : cases) {
        // A good packet first: it must not be handed on either.
        ByteList main = goodPacket;
        main.insert(main.end(), c.main.begin(), c.main.end());
        const ByteList d = Seal(main, c.appendix);
        DatagramReader r;
        EXPECT_EQ(r.Open(d.data(), uint32_t(d.size()), kDescriptors, 5), DatagramReader::kMalformed) << c.what;
        NetPacket p;
        // Nothing comes out, not even the good packet in front, so Open has to check every packet
        // before Next hands over the first.
        EXPECT_FALSE(r.Next(p)) << c.what;
    }
    // A main length reaching into the checksum.
    ByteList d = Seal(goodPacket);
    // The datagram has 22 bytes and a main area of 6; the length becomes 8, two bytes into the
    // checksum. 12 + 8 still fits in 22, so the head passes and the later check has to catch it.
    d[0] = uint8_t(d.size() - 12 - 2);
    // The checksum is redone over the changed length, otherwise the result would be kBadChecksum
    // and the area check would not be reached.
    const uint32_t c = ModelChecksum(ByteList(d.begin(), d.end() - 4));
    for (int i = 0; i < 4; ++i) d[d.size() - 4 + size_t(i)] = uint8_t(c >> (8 * i));
    DatagramReader r;
    EXPECT_EQ(r.Open(d.data(), uint32_t(d.size()), kDescriptors, 5), DatagramReader::kMalformed);
}

TEST(DatagramReader, ReadsWhatTheAssemblerBuilt)
{
    DatagramAssembler a;
    BitStream send(DatagramReader::kMaxDatagramSize);
    a.Begin(send, 0x0102030405060708ull);
    std::vector<NetPacket> sent;
    // Packet i takes 94 + i bytes with its header, and packet 5 eight more for its source id. Ten
    // need 993 bytes and twelve 1202, over the 1200 a datagram may have, so the loop must end on a
    // refusal.
    for (uint32_t i = 0; i < 12; ++i) {
        // Channel 0 keeps payloads in the appendix, 1 and 2 inline.
        NetPacket p = NetTest::DataPacket(i % 3, 100 + i, NetTest::Pattern(90 + i, i));
        if (i == 5) {
            p.Header().m_uiKind = kKindRelayed;
            p.Header().m_bHasSource = true;
            p.Header().m_uiSourceId = 77;
        }
        // Read before Add, which changes the room left, so that a refusal can be compared with
        // what was free at that moment.
        const uint32_t room = a.GetRoom();
        if (!a.Add(p, p.UsesAppendix(kDescriptors, 5))) {
            EXPECT_GT(p.GetWireSize(), room) << "only a packet that does not fit is refused";
            break;
        }
        sent.push_back(p);
    }
    EXPECT_GE(sent.size(), 10u);
    EXPECT_LT(sent.size(), 12u);
    // The length is known only once Finish has run; the buffer is read after that, not before.
    const uint32_t length = a.Finish();
    EXPECT_LE(length, 1200u);
    DatagramReader r;
    ASSERT_EQ(r.Open(send.GetData(), length, kDescriptors, 5), DatagramReader::kValid);
    EXPECT_EQ(r.GetPacketCount(), sent.size());
    // Headers of appendix packets follow the inline packets in the main area.
    std::vector<NetPacket> order;
    // Two passes over the sent packets rebuild the reading order: first the inline ones, then
    // those with an appendix payload, each group in the order added. With eleven packets that is
    // 1, 2, 4, 5, 7, 8, 10 and then 0, 3, 6, 9.
    for (const NetPacket& p : sent)
        if (!p.UsesAppendix(kDescriptors, 5)) order.push_back(p);
    for (const NetPacket& p : sent)
        if (p.UsesAppendix(kDescriptors, 5)) order.push_back(p);
    NetPacket got;
    // One packet object is filled again and again, so a source id left over from packet 5 would
    // show up in the next comparison.
    for (const NetPacket& want : order) {
        ASSERT_TRUE(r.Next(got));
        EXPECT_EQ(got.Header().m_uiSequence, want.Header().m_uiSequence);
        EXPECT_EQ(got.Header().m_uiSourceId, want.Header().m_uiSourceId);
        ASSERT_EQ(got.GetPayloadSize(), want.GetPayloadSize());
        EXPECT_EQ(std::memcmp(got.GetPayload(), want.GetPayload(), want.GetPayloadSize()), 0);
    }
    EXPECT_FALSE(r.Next(got));
}
