// The transport's socket over real loopback UDP. Sockets bind 127.0.0.1 with a port the
// system chooses, never another address.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "libs/network/transport/UGNetAddress.h"
#include "libs/network/transport/UdpSocket.h"

using namespace NET;

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// Waits briefly for something to arrive on a loopback socket.
int32_t ReceiveWithin(UdpSocket& s, void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length)
{
    for (int i = 0; i < 200; ++i) {
        const int32_t r = s.Receive(buffer, size, from, length);
        if (r != UdpSocket::kReceiveOk || length > 0) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return UdpSocket::kReceiveOk;
}

} // namespace

TEST(UGNetAddress, EqualityByAddressOrByPeerId)
{
    struct Case { uint32_t ipA; uint16_t portA; uint64_t idA; uint32_t ipB; uint16_t portB; uint64_t idB; bool equal; };
    const Case cases[] = {
        {kLoopback, 5, 1, kLoopback, 5, 2, true},  // same address, other ids
        {kLoopback, 5, 1, kLoopback, 6, 1, false}, // same id, other port
        {0, 0, 7, 0, 9, 7, true},                  // no addresses: by id
        {0, 0, 7, 0, 0, 8, false},
        {0, 0, 7, kLoopback, 5, 7, true},          // one without address: by id
        {0, 0, 7, kLoopback, 5, 8, false},
    };
    for (const Case& c : cases) {
        UGNetAddress a(c.ipA, c.portA), b(c.ipB, c.portB);
        a.SetPeerId(c.idA);
        b.SetPeerId(c.idB);
        EXPECT_EQ(UGNetAddress::Equals(a, b), c.equal) << c.ipA << ":" << c.portA << "/" << c.idA;
    }
}

TEST(UGNetAddress, SocketAddressLayout)
{
    UGNetAddress a(0xC0A80102, 33766);
    a.SetPeerId(99);
    const auto& s = a.GetSocketAddress();
    uint8_t raw[16];
    std::memcpy(raw, &s, 16);
    const uint8_t want[16] = {2, 0, 0x83, 0xE6, 0xC0, 0xA8, 0x01, 0x02, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(raw, want, 16), 0);
    EXPECT_EQ(a.GetPort(), 33766);
    EXPECT_EQ(a.GetIp(), 0xC0A80102u);
    UGNetAddress b(s);
    EXPECT_EQ(b.GetPeerId(), 0u);
    b.SetPeerId(5);
    b.SetSocketAddress(UGNetAddress(1, 2).GetSocketAddress());
    EXPECT_EQ(b.GetPeerId(), 5u) << "replacing the socket address keeps the id";
    EXPECT_EQ(UGNetAddress::GetAnyAddress().GetIp(), 0u);
    EXPECT_EQ(UGNetAddress::GetAnyAddress().GetPort(), 0u);
}

TEST(UGNetAddress, LocalIpIsNeverALoopbackAddress)
{
    const uint32_t ip = UGNetAddress::GetLocalIp();
    EXPECT_NE(ip >> 24, 127u);
}

TEST(UdpSocket, StatesAndRefusedCalls)
{
    UdpSocket s;
    EXPECT_EQ(s.GetState(), UdpSocket::kClosed);
    s.Close();
    EXPECT_EQ(s.GetState(), UdpSocket::kClosed);
    EXPECT_EQ(s.GetHandle(), -1) << "closing a socket that is not bound leaves the handle alone";
    uint8_t buffer[16];
    UGNetAddress from;
    uint32_t length = 7;
    EXPECT_EQ(s.Receive(buffer, 16, from, length), UdpSocket::kReceiveFatal);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(s.Send(buffer, 4, UGNetAddress(kLoopback, 9)), -1);

    ASSERT_TRUE(s.Open(UGNetAddress(kLoopback, 0)));
    EXPECT_EQ(s.GetState(), UdpSocket::kBound);
    EXPECT_FALSE(s.Open(UGNetAddress(kLoopback, 0))) << "already bound";
    s.Reset();
    EXPECT_EQ(s.GetState(), UdpSocket::kClosed);
    EXPECT_EQ(s.GetHandle(), -1);
}

TEST(UdpSocket, LoopbackStaysLoopbackAndThePortIsReadable)
{
    UdpSocket s;
    ASSERT_TRUE(s.Open(UGNetAddress(kLoopback, 0)));
    const UGNetAddress bound = s.GetBoundAddress();
    EXPECT_EQ(bound.GetIp(), kLoopback) << "a socket asked for loopback is not open to the network";
    EXPECT_NE(bound.GetPort(), 0);
    UdpSocket other;
    EXPECT_FALSE(other.Open(UGNetAddress(kLoopback, bound.GetPort()))) << "the port is taken";
    EXPECT_EQ(other.GetState(), UdpSocket::kClosed);
}

TEST(UdpSocket, DatagramsTravelBothWays)
{
    UdpSocket a, b;
    ASSERT_TRUE(a.Open(UGNetAddress(kLoopback, 0)));
    ASSERT_TRUE(b.Open(UGNetAddress(kLoopback, 0)));
    uint8_t buffer[2400];
    UGNetAddress from;
    uint32_t length = 1;
    EXPECT_EQ(a.Receive(buffer, sizeof buffer, from, length), UdpSocket::kReceiveOk);
    EXPECT_EQ(length, 0u) << "nothing waiting";

    const std::string hello(1200, 'h');
    EXPECT_EQ(a.Send(hello.data(), uint32_t(hello.size()), b.GetBoundAddress()), 1200);
    ASSERT_EQ(ReceiveWithin(b, buffer, sizeof buffer, from, length), UdpSocket::kReceiveOk);
    ASSERT_EQ(length, 1200u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), length), hello);
    EXPECT_TRUE(UGNetAddress::Equals(from, a.GetBoundAddress()));

    // An empty datagram is passed over, not taken for "nothing waiting".
    EXPECT_EQ(b.Send(buffer, 0, a.GetBoundAddress()), 0);
    EXPECT_EQ(b.Send("x", 1, a.GetBoundAddress()), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(a.Receive(buffer, sizeof buffer, from, length), UdpSocket::kReceiveOk);
    EXPECT_EQ(length, 1u);
}

TEST(UdpSocket, ARefusedPortIsReportedWithItsAddress)
{
    // A port that was bound and closed again: nothing listens there.
    uint16_t deadPort;
    {
        UdpSocket gone;
        ASSERT_TRUE(gone.Open(UGNetAddress(kLoopback, 0)));
        deadPort = gone.GetBoundPort();
    }
    UdpSocket s;
    ASSERT_TRUE(s.Open(UGNetAddress(kLoopback, 0)));
    const UGNetAddress dead(kLoopback, deadPort);
    EXPECT_EQ(s.Send("ping", 4, dead), 4);
    uint8_t buffer[64];
    UGNetAddress from;
    uint32_t length = 0;
    int32_t r = UdpSocket::kReceiveOk;
    // The refusal comes back through the kernel's own network work, which on a busy machine
    // can wait a good part of a second for a core: up to 3 s are given.
    for (int i = 0; i < 3000 && r == UdpSocket::kReceiveOk; ++i) {
        r = s.Receive(buffer, sizeof buffer, from, length);
        if (r == UdpSocket::kReceiveOk) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(r, UdpSocket::kReceiveRefused);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(from.GetPort(), deadPort);
    EXPECT_EQ(from.GetIp(), kLoopback);
    // Sending to the refusing port again counts as sent.
    EXPECT_EQ(s.Send("ping", 4, dead), 4);
    EXPECT_EQ(s.Send("ping", 4, dead), 4);
    // The socket stays usable.
    UdpSocket peer;
    ASSERT_TRUE(peer.Open(UGNetAddress(kLoopback, 0)));
    EXPECT_EQ(peer.Send("data", 4, s.GetBoundAddress()), 4);
    bool gotData = false;
    for (int i = 0; i < 200 && !gotData; ++i) {
        r = s.Receive(buffer, sizeof buffer, from, length);
        ASSERT_NE(r, UdpSocket::kReceiveFatal);
        gotData = r == UdpSocket::kReceiveOk && length == 4;
        if (!gotData) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(gotData);
}
