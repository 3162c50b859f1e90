// The graph messages on the wire: pinned bytes of each, and readers that refuse malformed
// messages whole.
#include <gtest/gtest.h>

#include <vector>

#include "libs/network/base/BitStream.h"
#include "libs/network/mesh/P2PMessage.h"

namespace p2p_message_test {

using NET::BitStream;

std::vector<uint8_t> Bytes(const BitStream& s) { return std::vector<uint8_t>(s.GetData(), s.GetData() + s.GetByteLength()); }

// A reader over the bytes, past the id byte.
template <typename Msg>
bool ReadBack(const std::vector<uint8_t>& bytes, Msg& msg)
{
    BitStream in(bytes.data(), uint32_t(bytes.size()));
    in.ReadByte();
    return msg.Read(in);
}

TEST(P2PMessage, ConnectionAndNodeBytes)
{
    BitStream s;
    NET::MsgNewConn(0x0102030405060708ull, 0x2A).Write(s);
    EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0x20, 8, 7, 6, 5, 4, 3, 2, 1, 0x2A, 0, 0, 0, 0, 0, 0, 0}));
    BitStream d;
    NET::MsgDelConn(3, 4).Write(d);
    EXPECT_EQ(Bytes(d), (std::vector<uint8_t>{0x21, 3, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}));
    BitStream n;
    NET::MsgNewNode(0xFF00000000000001ull).Write(n);
    EXPECT_EQ(Bytes(n), (std::vector<uint8_t>{0x22, 1, 0, 0, 0, 0, 0, 0, 0xFF}));

    NET::MsgDelConn back;
    EXPECT_TRUE(ReadBack(Bytes(d), back));
    EXPECT_EQ(back.m_uiFirst, 3u);
    EXPECT_EQ(back.m_uiSecond, 4u);
}

TEST(P2PMessage, RefreshBytes)
{
    NET::MsgGraphRefresh r;
    r.m_oNode = {0x11, 1000, 2000, 10, 20};
    NET::EdgeStats e;
    e.m_fLatency = 25.0f; // 0x41C80000
    e.m_fLossRate = 0.5f; // 0x3F000000
    e.m_iTraffic = 300;
    r.m_aEntries = {{0x22, e}};
    BitStream s;
    r.Write(s);
    const std::vector<uint8_t> expected = {0x24, 0x11, 0, 0, 0, 0, 0, 0, 0, 0xE8, 0x03, 0, 0, 0xD0, 0x07, 0, 0,
                                           10, 0, 0, 0, 20, 0, 0, 0, 1, 0x22, 0, 0, 0, 0, 0, 0, 0,
                                           0, 0, 0xC8, 0x41, 0, 0, 0, 0x3F, 0x2C, 0x01, 0, 0};
    EXPECT_EQ(Bytes(s), expected);
    NET::MsgGraphRefresh back;
    ASSERT_TRUE(ReadBack(expected, back));
    EXPECT_EQ(back.m_oNode.m_iBytesReceived, 2000);
    ASSERT_EQ(back.m_aEntries.size(), 1u);
    EXPECT_EQ(back.m_aEntries[0].m_oStats.m_fLatency, 25.0f);
    EXPECT_EQ(back.m_aEntries[0].m_oStats.m_iTraffic, 300);

    std::vector<uint8_t> claimsMore = expected;
    claimsMore[25] = 2; // two entries, one present
    NET::MsgGraphRefresh refused;
    EXPECT_FALSE(ReadBack(claimsMore, refused));
    EXPECT_TRUE(refused.m_aEntries.empty());
}

TEST(P2PMessage, EdgeListBytes)
{
    NET::MsgEdgeList l;
    l.m_aNodes = {5, 0x0100};
    l.m_aPairs = {{0, 1}, {1, 0}};
    BitStream s;
    l.Write(s);
    const std::vector<uint8_t> expected = {0x25, 2, 2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    EXPECT_EQ(Bytes(s), expected);
    NET::MsgEdgeList back;
    ASSERT_TRUE(ReadBack(expected, back));
    EXPECT_EQ(back.m_aNodes, l.m_aNodes);
    ASSERT_EQ(back.m_aPairs.size(), 2u);
    EXPECT_EQ(back.m_aPairs[1].m_uiA, 1);
}

TEST(P2PMessage, MalformedMessagesAreRefusedWhole)
{
    const std::vector<uint8_t> good = {0x25, 2, 1, 5, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    NET::MsgEdgeList ok;
    ASSERT_TRUE(ReadBack(good, ok));
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        size_t cut; // bytes kept; 0 keeps all
    } cases[] = {
        {"node count beyond the bytes", 1, 3, 0},
        {"pair count beyond the bytes", 2, 2, 0},
        {"second index not below the node count", 20, 2, 0},
        {"first index not below the node count", 19, 2, 0},
        {"pair joining a node to itself", 20, 0, 0},
        {"zero id", 3, 0, 0},
        {"repeated id", 11, 5, 0},
        {"short", 0, 0x25, 15},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes[c.offset] = c.value;
        if (c.cut) bytes.resize(c.cut);
        NET::MsgEdgeList msg;
        msg.m_aNodes = {77};
        EXPECT_FALSE(ReadBack(bytes, msg)) << c.what;
        EXPECT_EQ(msg.m_aNodes, (std::vector<uint64_t>{77})) << c.what;
    }
    const struct {
        std::vector<uint8_t> bytes;
        const char* what;
    } connections[] = {
        {{0x20, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, "zero end"},
        {{0x20, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, "same ends"},
        {{0x20, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}, "short"},
    };
    for (const auto& c : connections) {
        NET::MsgNewConn msg(9, 10);
        EXPECT_FALSE(ReadBack(c.bytes, msg)) << c.what;
        EXPECT_EQ(msg.m_uiFirst, 9u) << c.what;
    }
    NET::MsgNewNode node(4);
    EXPECT_FALSE(ReadBack({0x22, 0, 0, 0, 0, 0, 0, 0, 0}, node));
    EXPECT_EQ(node.m_uiPeerId, 4u);
}


TEST(P2PMessage, NegotiationBytes)
{
    NET::MsgNegotiateResponse m;
    m.m_iType = NET::MsgNegotiateResponse::kRetry;
    m.m_uiCookie = 0x11223344;
    m.m_bHasAddress = true;
    m.m_oAddress = NET::UGNetAddress(0xC0A80105, 0x1F90); // 192.168.1.5:8080
    m.m_oAddress.SetPeerId(0x0102030405060708ull);
    BitStream s;
    m.Write(s);
    const std::vector<uint8_t> expected = {43, 2, 0x44, 0x33, 0x22, 0x11, 1,
                                           0, 0, 0, 0, 0, 0, 0, 0,                 // no meaning, padding
                                           8, 7, 6, 5, 4, 3, 2, 1,                 // peer id
                                           2, 0, 0x1F, 0x90, 192, 168, 1, 5,       // family, port, address
                                           0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Bytes(s), expected);
    NET::MsgNegotiateResponse back;
    ASSERT_TRUE(ReadBack(expected, back));
    EXPECT_EQ(back.m_iType, NET::MsgNegotiateResponse::kRetry);
    EXPECT_EQ(back.m_uiCookie, 0x11223344u);
    EXPECT_TRUE(back.m_bHasAddress);
    EXPECT_EQ(back.m_oAddress.GetIp(), 0xC0A80105u);
    EXPECT_EQ(back.m_oAddress.GetPort(), 0x1F90);
    EXPECT_EQ(back.m_oAddress.GetPeerId(), 0x0102030405060708ull);

    // The first eight bytes of the record mean nothing; a flag other than 1 is no address.
    std::vector<uint8_t> noise = expected;
    for (int i = 7; i < 15; ++i) noise[size_t(i)] = 0xEE;
    noise[6] = 2;
    NET::MsgNegotiateResponse lenient;
    ASSERT_TRUE(ReadBack(noise, lenient));
    EXPECT_FALSE(lenient.m_bHasAddress);
    EXPECT_EQ(lenient.m_oAddress.GetPeerId(), 0x0102030405060708ull);

    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
    } refused[] = {{"a type beyond abort", 1, 4}, {"a reachable address of another family", 23, 10},
                   {"a reachable address without a port", 25, 0}, {"a reachable address 0.0.0.0", 30, 0}};
    for (const Case& c : refused) {
        std::vector<uint8_t> bytes = expected;
        bytes[c.at] = c.value;
        if (c.at == 25) bytes[26] = 0;
        if (c.at == 30) bytes[27] = bytes[28] = bytes[29] = 0;
        NET::MsgNegotiateResponse r;
        EXPECT_FALSE(ReadBack(bytes, r)) << c.what;
        EXPECT_EQ(r.m_uiCookie, 0u) << c.what;
    }
    std::vector<uint8_t> shortened(expected.begin(), expected.end() - 1);
    NET::MsgNegotiateResponse r;
    EXPECT_FALSE(ReadBack(shortened, r));
}

} // namespace p2p_message_test
