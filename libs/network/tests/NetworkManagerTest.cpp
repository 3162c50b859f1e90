// Two network managers in one process over real loopback UDP (127.0.0.1, ports chosen by
// the system), their timers on the hand-driven clock: handshake, data on every channel kind,
// losses, silence, closing, and the checks on what peers claim.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "NetworkTestSupport.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/base/NetworkMemoryPool.h"
#include "libs/network/transport/ConnectionControl.h"
#include "libs/network/transport/DatagramAssembler.h"
#include "libs/network/transport/DatagramReader.h"
#include "libs/network/transport/LinkToken.h"
#include "libs/network/transport/TransportRandom.h"
#include "libs/network/transport/UGNetworkManager.h"

using namespace NET;

namespace manager_test {

constexpr uint32_t kLoopbackIp = 0x7F000001;

// The match maker's channels: 0 unreliable (appendix), 1 ordered, 2 unreliable, 3 immediate,
// 4 ordered; channel 5 reliable for these tests.
std::vector<ChannelDescriptor> Channels()
{
    return {{0, kChannelUnreliable, 1, kModeNormal, 1}, {1, kChannelOrdered, 1, kModeNeverDropped, 0},
            {2, kChannelUnreliable, 1, kModeNormal, 0}, {3, kChannelUnreliable, 0, kModeImmediate, 0},
            {4, kChannelOrdered, 1, kModeNeverDropped, 0}, {5, kChannelReliable, 1, kModeNormal, 0}};
}

// Drops and reorders datagrams going out, with a fixed seed.
class LossyPort : public DatagramPort {
public:
    LossyPort(UdpSocket& socket, double loss, uint32_t seed) : m_socket(socket), m_loss(loss), m_random(seed) {}
    int32_t Receive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length) override
    {
        return m_socket.Receive(buffer, size, from, length);
    }
    int32_t Send(const void* data, uint32_t length, const UGNetAddress& to) override
    {
        sent.emplace_back(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
        if (std::uniform_real_distribution<double>(0, 1)(m_random) < m_loss) return int32_t(length);
        // Every few datagrams one is held back and goes out after the next.
        if (m_held.empty() && std::uniform_real_distribution<double>(0, 1)(m_random) < m_loss) {
            m_held.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
            m_heldTo = to;
            return int32_t(length);
        }
        const int32_t r = m_socket.Send(data, length, to);
        if (!m_held.empty()) {
            m_socket.Send(m_held.data(), uint32_t(m_held.size()), m_heldTo);
            m_held.clear();
        }
        return r;
    }
    std::vector<std::vector<uint8_t>> sent;

private:
    UdpSocket& m_socket;
    double m_loss;
    std::mt19937 m_random;
    std::vector<uint8_t> m_held;
    UGNetAddress m_heldTo;
};

// Loses every datagram that carries data of one channel; the rest go through.
class ChannelFilterPort : public DatagramPort {
public:
    ChannelFilterPort(UdpSocket& socket, uint32_t channel) : m_socket(socket), m_channel(channel) {}
    int32_t Receive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length) override
    {
        return m_socket.Receive(buffer, size, from, length);
    }
    int32_t Send(const void* data, uint32_t length, const UGNetAddress& to) override
    {
        const std::vector<ChannelDescriptor> channels = Channels();
        DatagramReader r;
        if (r.Open(static_cast<const uint8_t*>(data), length, channels.data(), uint32_t(channels.size())) == DatagramReader::kValid) {
            NetPacket p;
            while (r.Next(p))
                if (p.Header().m_uiPacketType == kPacketData && p.Header().m_uiChannel == m_channel) {
                    ++dropped;
                    return int32_t(length);
                }
        }
        return m_socket.Send(data, length, to);
    }
    int dropped = 0;

private:
    UdpSocket& m_socket;
    uint32_t m_channel;
};

// Hooks a test port into a manager until the hook goes, declared after the port: the manager
// still says goodbye to its peers when the test's end closes it, and that must not go
// through a port that is already gone.
struct PortHook {
    PortHook(UGNetworkManager& m, DatagramPort* port) : manager(m) { manager.SetDatagramPort(port); }
    ~PortHook() { manager.SetDatagramPort(nullptr); }
    UGNetworkManager& manager;
};

// A manager with its owner's callbacks recorded.
struct Endpoint {
    UGNetworkManager manager;
    uint64_t id;
    ConnectionResponse answer = kConnectionAccepted;
    BitStream reply;
    std::vector<std::string> requests;
    struct Result { uint64_t peer; ConnectionResponse response; bool initiator; std::string reply; };
    std::vector<Result> results;
    std::vector<std::pair<uint64_t, EDisconnectionReason>> disconnections;
    struct Data { uint64_t sender; uint32_t channel; std::string bytes; };
    std::vector<Data> data;
    std::vector<uint32_t> raw;
    int critical = 0;
    std::map<uint64_t, uint64_t> routes; // destination -> next hop

    ConnectionResponse OnRequest(uint64_t, EConnectionResult result, BitStream* request, BitStream** out)
    {
        requests.push_back(request ? NetTest::RecordingOwner::Bytes(*request).substr(request->GetCursorByte()) : "");
        if (reply.GetByteLength()) *out = &reply;
        return result != kConnectionAccepted ? ConnectionResponse(result) : answer;
    }
    void OnResult(uint64_t peer, BitStream* r, ConnectionResponse response, bool initiator)
    {
        results.push_back({peer, response, initiator, r ? NetTest::RecordingOwner::Bytes(*r).substr(r->GetCursorByte()) : ""});
    }
    bool OnDisconnection(uint64_t peer, EDisconnectionReason reason)
    {
        disconnections.emplace_back(peer, reason);
        return true;
    }
    void OnData(uint64_t sender, uint32_t channel, BitStream* s) { data.push_back({sender, channel, NetTest::RecordingOwner::Bytes(*s)}); }
    bool OnRaw(const UGNetAddress*, const uint8_t*, uint32_t length)
    {
        raw.push_back(length);
        return true;
    }
    void OnRoute(uint64_t destination, uint64_t, uint64_t, RouteInfo* route)
    {
        auto it = routes.find(destination);
        if (it != routes.end()) {
            route->m_uiNextHop = it->second;
            route->m_iCost = 100;
        }
    }
    void OnCritical(ECriticalSituation) { ++critical; }

    ZUN::GRetFunctorC<Endpoint, ConnectionResponse, uint64_t, EConnectionResult, BitStream*, BitStream**> fRequest{this, &Endpoint::OnRequest};
    ZUN::GRetFunctorC<Endpoint, void, uint64_t, BitStream*, ConnectionResponse, bool> fResult{this, &Endpoint::OnResult};
    ZUN::GRetFunctorC<Endpoint, bool, uint64_t, EDisconnectionReason> fDisconnection{this, &Endpoint::OnDisconnection};
    ZUN::GRetFunctorC<Endpoint, void, uint64_t, uint32_t, BitStream*> fData{this, &Endpoint::OnData};
    ZUN::GRetFunctorC<Endpoint, bool, const UGNetAddress*, const uint8_t*, uint32_t> fRaw{this, &Endpoint::OnRaw};
    ZUN::GRetFunctorC<Endpoint, void, uint64_t, uint64_t, uint64_t, RouteInfo*> fRoute{this, &Endpoint::OnRoute};
    ZUN::GRetFunctorC<Endpoint, void, ECriticalSituation> fCritical{this, &Endpoint::OnCritical};

    Endpoint(uint64_t peerId, uint32_t maxConnections = 16, const NetworkLimits* limits = nullptr) : id(peerId)
    {
        NetworkCallbacks c;
        c.m_pConnectionRequest = &fRequest;
        c.m_pConnectionResult = &fResult;
        c.m_pDisconnection = &fDisconnection;
        c.m_pDataReceived = &fData;
        c.m_pRawDatagram = &fRaw;
        c.m_pRouteRequest = &fRoute;
        c.m_pCriticalSituation = &fCritical;
        EXPECT_TRUE(manager.Initialise(&c, Channels(), limits));
        manager.SetBindIp(kLoopbackIp);
        EXPECT_TRUE(manager.Open(maxConnections, 0, peerId));
    }
    UGNetAddress Address() const
    {
        UGNetAddress a = manager.GetLocalAddress();
        a.SetPeerId(id);
        return a;
    }
    std::vector<std::string> DataOn(uint32_t channel) const
    {
        std::vector<std::string> out;
        for (const Data& d : data)
            if (d.channel == channel) out.push_back(d.bytes);
        return out;
    }
};

struct ManagerTest : ::testing::Test {
    ScopedManualClock clock;
    ManagerTest() { TransportRandom::Seed(1234); }

    // One frame on every endpoint: receive and upkeep, then send; the clock moves on.
    static void Frame(std::initializer_list<Endpoint*> all, ScopedManualClock& clock, uint32_t ms = 50)
    {
        for (Endpoint* e : all) e->manager.Update();
        for (Endpoint* e : all) e->manager.Flush();
        clock.AdvanceMs(ms);
    }
    void Frames(std::initializer_list<Endpoint*> all, int n, uint32_t ms = 50)
    {
        for (int i = 0; i < n; ++i) Frame(all, clock, ms);
    }
    void Link(Endpoint& a, Endpoint& b, const std::string& request = "")
    {
        BitStream r;
        if (!request.empty()) r.WriteBytes(request.data(), int32_t(request.size()));
        ASSERT_EQ(a.manager.Connect(b.Address(), request.empty() ? nullptr : &r, UGNetworkManager::kConnectDirect), 2);
        Frames({&a, &b}, 6);
        ASSERT_EQ(a.manager.GetConnectionState(b.id, nullptr), AbstractNetConnection::kConnected);
        ASSERT_EQ(b.manager.GetConnectionState(a.id, nullptr), AbstractNetConnection::kConnected);
    }
    static BitStream Message(const std::string& s)
    {
        BitStream m(uint32_t(s.size() + 1));
        m.WriteBytes(s.data(), int32_t(s.size()));
        return m;
    }
    // Sends as a sender that keeps within its link's share does: frames go by until the
    // message fits under the cap.
    bool SendPaced(std::initializer_list<Endpoint*> all, Endpoint& from, uint64_t to, const std::string& m, uint32_t channel)
    {
        SharedHandle<UGNetConnection> c = from.manager.FindConnectionByPeerId(to);
        for (int i = 0; c && i < 2000 && c->GetSendRoom() < UGNetConnection::MessageCost(uint32_t(m.size())); ++i) Frame(all, clock);
        return from.manager.SendTo(to, Message(m), channel, kQueueDefault, kModeDefault, 0);
    }
};

} // namespace manager_test

using namespace manager_test;

TEST(NetworkMemoryPool, OpensOnce)
{
    // The test environment opened the pool already.
    EXPECT_FALSE(InitNetworkMemoryPool(2 * 1024 * 1024));
}

TEST_F(ManagerTest, HandshakeCarriesRequestAndReply)
{
    Endpoint a(0xA1), b(0xB2);
    b.reply.WriteBytes("welcome", 7);
    Link(a, b, "let me in");
    ASSERT_EQ(b.requests.size(), 1u);
    EXPECT_EQ(b.requests[0], "let me in");
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].peer, 0xB2u);
    EXPECT_EQ(a.results[0].response, kConnectionAccepted);
    EXPECT_TRUE(a.results[0].initiator);
    EXPECT_EQ(a.results[0].reply, "welcome");
    ASSERT_EQ(b.results.size(), 1u);
    EXPECT_EQ(b.results[0].peer, 0xA1u);
    EXPECT_FALSE(b.results[0].initiator);
    EXPECT_EQ(b.results[0].reply, "let me in");
    bool direct = false;
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, &direct), AbstractNetConnection::kConnected);
    EXPECT_TRUE(direct);
}

TEST_F(ManagerTest, RepeatedHelloGetsTheStoredHelloAccepted)
{
    Endpoint a(0xA1), b(0xB2);
    // b's first answer is lost: a says hello again after 400 ms.
    LossyPort bPort(b.manager.GetSocket(), 0.0, 1);
    PortHook bHook(b.manager, &bPort);
    ASSERT_EQ(a.manager.Connect(b.Address(), nullptr, UGNetworkManager::kConnectDirect), 2);
    b.manager.Update(); // takes the hello, answers
    uint8_t buffer[64];
    UGNetAddress from;
    uint32_t length = 0;
    a.manager.GetSocket().Receive(buffer, sizeof buffer, from, length); // the answer never reaches a
    ASSERT_GT(length, 0u);
    clock.AdvanceMs(401);
    a.manager.Update(); // hello again
    b.manager.Update();
    ASSERT_EQ(bPort.sent.size(), 2u);
    EXPECT_EQ(bPort.sent[0], bPort.sent[1]) << "the same hello-accepted, byte for byte";
    Frames({&a, &b}, 6);
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, nullptr), AbstractNetConnection::kConnected);
    EXPECT_EQ(b.manager.GetConnectionCount(), 1u);
}

TEST_F(ManagerTest, LargeOrderedMessageArrivesOnceAndWhole)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    const std::string big = NetTest::Pattern(5000, 5);
    ASSERT_TRUE(a.manager.SendTo(0xB2, Message(big), 1, kQueueDefault, kModeDefault, 0));
    ASSERT_TRUE(a.manager.SendTo(0xB2, Message("after"), 1, kQueueDefault, kModeDefault, 0));
    Frames({&a, &b}, 10);
    EXPECT_EQ(b.DataOn(1), (std::vector<std::string>{big, "after"}));
    EXPECT_EQ(b.data[0].sender, 0xA1u);
}

TEST_F(ManagerTest, LossyLinkDeliversReliableMessagesOnceAndOrderedInOrder)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    LossyPort aPort(a.manager.GetSocket(), 0.25, 99), bPort(b.manager.GetSocket(), 0.25, 7);
    PortHook aHook(a.manager, &aPort), bHook(b.manager, &bPort);
    std::vector<std::string> ordered, reliable;
    for (int i = 0; i < 60; ++i) {
        ordered.push_back("o" + std::to_string(i) + (i % 10 == 0 ? NetTest::Pattern(1500, uint32_t(i)) : ""));
        reliable.push_back("r" + std::to_string(i));
        ASSERT_TRUE(a.manager.SendTo(0xB2, Message(ordered.back()), 4, kQueueDefault, kModeDefault, 0));
        ASSERT_TRUE(a.manager.SendTo(0xB2, Message(reliable.back()), 5, kQueueDefault, kModeDefault, 0));
        Frame({&a, &b}, clock);
    }
    Frames({&a, &b}, 800);
    EXPECT_EQ(b.DataOn(4).size(), ordered.size());
    EXPECT_TRUE(b.DataOn(4) == ordered);
    std::vector<std::string> got = b.DataOn(5);
    EXPECT_EQ(got.size(), reliable.size());
    std::sort(got.begin(), got.end());
    std::sort(reliable.begin(), reliable.end());
    EXPECT_EQ(got, reliable) << "each once";
    EXPECT_TRUE(b.disconnections.empty());
}

TEST_F(ManagerTest, WaitingUnreliablePacketsExpireOrderedOnesNever)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> c = a.manager.FindConnectionByPeerId(0xB2);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->Send(Message("now"), 3, kQueueDefault, kModeDefault, 0, false, 0));
    ASSERT_TRUE(c->Send(Message("kept"), 1, kQueueDefault, kModeImmediate, 0, false, 0));
    clock.AdvanceMs(401);
    a.manager.Update();
    EXPECT_EQ(c->GetQueuedCount(), 1u);
    EXPECT_EQ(c->GetTotals().m_uiPacketsExpired, 1u);
    clock.AdvanceMs(5000);
    c->Update();
    EXPECT_EQ(c->GetTotals().m_uiPacketsExpired, 1u) << "an ordered packet never expires";
    Frames({&a, &b}, 2);
    EXPECT_EQ(b.DataOn(1), (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(b.DataOn(3).empty());
}

TEST_F(ManagerTest, AFullManagerAnswersFourAndKeepsNoConnection)
{
    Endpoint a(0xA1, 1), b(0xB2), c(0xC3);
    Link(b, a);
    ASSERT_EQ(c.manager.Connect(a.Address(), nullptr, UGNetworkManager::kConnectDirect), 2);
    Frames({&a, &b, &c}, 4);
    ASSERT_EQ(c.results.size(), 1u);
    EXPECT_EQ(c.results[0].response, kConnectionFull);
    EXPECT_EQ(a.manager.GetConnectionCount(), 1u);
    EXPECT_EQ(c.manager.GetConnectionCount(), 0u);
}

TEST_F(ManagerTest, SilenceIsReportedEveryFiveSeconds)
{
    Endpoint a(0xA1);
    UGNetAddress far;
    far.SetPeerId(0xFA);
    // A link through the mesh is never dropped for silence; the watchdog still counts it.
    ASSERT_EQ(a.manager.Connect(far, nullptr, UGNetworkManager::kConnectRelayed), 1);
    Frame({&a}, clock, 0);
    for (int i = 0; i < 49; ++i) Frame({&a}, clock, 100);
    EXPECT_EQ(a.critical, 0);
    Frames({&a}, 2, 100);
    EXPECT_EQ(a.critical, 1) << "at 5 s";
    Frames({&a}, 50, 100);
    EXPECT_EQ(a.critical, 2) << "and again 5 s later";
}

TEST_F(ManagerTest, TenSecondsOfSilenceDropTheLink)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    int frames = 0;
    for (; frames < 200 && a.disconnections.empty(); ++frames) Frame({&a}, clock, 100);
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0].second, kDisconnectTimeout);
    EXPECT_GE(frames, 90);
    EXPECT_LE(frames, 111);
    Frame({&a}, clock);
    EXPECT_EQ(a.manager.GetConnectionCount(), 0u);
}

TEST_F(ManagerTest, UnansweredHelloFailsAfterThirtyOneResends)
{
    Endpoint a(0xA1);
    UdpSocket silent;
    ASSERT_TRUE(silent.Open(UGNetAddress(kLoopbackIp, 0)));
    UGNetAddress to = silent.GetBoundAddress();
    to.SetPeerId(0xDD);
    ASSERT_EQ(a.manager.Connect(to, nullptr, UGNetworkManager::kConnectDirect), 2);
    int hellos = 0;
    uint8_t buffer[64];
    UGNetAddress from;
    for (int i = 0; i < 80 && a.results.empty(); ++i) {
        Frame({&a}, clock, 401);
        uint32_t length = 0;
        while (silent.Receive(buffer, sizeof buffer, from, length) == 0 && length) ++hellos;
    }
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_EQ(a.results[0].response, kConnectionNoAnswer);
    EXPECT_EQ(hellos, 32) << "the first and 31 resends";
}

TEST_F(ManagerTest, TwentyFirstResendDropsTheLink)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    // Data of channel 5 from a never arrives; pings keep both sides hearing each other.
    ChannelFilterPort filter(a.manager.GetSocket(), 5);
    PortHook hook(a.manager, &filter);
    ASSERT_TRUE(a.manager.SendTo(0xB2, Message("lost"), 5, kQueueDefault, kModeDefault, 0));
    for (int i = 0; i < 2000 && a.disconnections.empty(); ++i) Frame({&a, &b}, clock, 200);
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0].second, kDisconnectTimeout);
    EXPECT_EQ(filter.dropped, 21) << "sent once and resent twenty times";
    EXPECT_TRUE(b.disconnections.empty()) << "b still hears a";
}

TEST_F(ManagerTest, GracefulCloseAndForcedClose)
{
    Endpoint a(0xA1), b(0xB2), c(0xC3);
    Link(a, b);
    Link(a, c);
    ASSERT_EQ(a.manager.Disconnect(0xB2, false), 2);
    Frames({&a, &b, &c}, 20);
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0], std::make_pair(uint64_t(0xB2), kDisconnectClosed));
    ASSERT_EQ(b.disconnections.size(), 1u);
    EXPECT_EQ(b.disconnections[0], std::make_pair(uint64_t(0xA1), kDisconnectClosed));
    EXPECT_EQ(a.manager.Close(0), 1);
    EXPECT_EQ(a.manager.GetState(), AbstractNetworkManager::kInitialised);
    Frames({&b, &c}, 2);
    ASSERT_EQ(c.disconnections.size(), 1u);
    EXPECT_EQ(c.disconnections[0].second, kDisconnectClosed);
    EXPECT_TRUE(a.manager.Open(4, 0, 0xA1)) << "still initialised: it opens again";
}

TEST_F(ManagerTest, ForeignDatagramsGoToTheRawCallback)
{
    Endpoint a(0xA1);
    UdpSocket s;
    ASSERT_TRUE(s.Open(UGNetAddress(kLoopbackIp, 0)));
    s.Send("abcde", 5, a.Address());
    const uint8_t otherMagic[] = {4, 0, 0x48, 0x55, 1, 2, 3, 4, 0, 0, 0, 0};
    s.Send(otherMagic, sizeof otherMagic, a.Address());
    a.manager.Update();
    EXPECT_EQ(a.raw, (std::vector<uint32_t>{5, 12}));
}

TEST_F(ManagerTest, OpenAndStateRules)
{
    UGNetworkManager m;
    EXPECT_FALSE(m.Open(4, 0, 1));
    EXPECT_EQ(m.GetLastError(), AbstractNetworkManager::kErrorState);
    Endpoint a(0xA1);
    const uint16_t port = a.manager.GetLocalAddress().GetPort();
    EXPECT_TRUE(a.manager.Open(9, 0, 0xEE)) << "already open";
    EXPECT_EQ(a.manager.GetLocalAddress().GetPort(), port);
    EXPECT_EQ(a.manager.GetLocalPeerId(), 0xA1u);
    EXPECT_EQ(a.manager.GetLocalAddress().GetIp(), kLoopbackIp);
    EXPECT_EQ(a.manager.GetUploadBudget(0.5f), 14848);
    EXPECT_EQ(a.manager.GetFreeBudget(1.0f), 29696 - 7168);
}

TEST_F(ManagerTest, RequestsAndMessagesBeyondTheirLimitsAreRefused)
{
    Endpoint a(0xA1), b(0xB2);
    BitStream tooLong(2000);
    const std::string filler(1014, 'x');
    tooLong.WriteBytes(filler.data(), 1014);
    EXPECT_EQ(a.manager.Connect(b.Address(), &tooLong, UGNetworkManager::kConnectDirect), 0);
    Link(a, b);
    BitStream huge(kMaxMessageSize + 1);
    const std::string big(kMaxMessageSize + 1, 'y');
    huge.WriteBytes(big.data(), int32_t(big.size()));
    EXPECT_FALSE(a.manager.SendTo(0xB2, huge, 1, kQueueDefault, kModeDefault, 0));
}

TEST_F(ManagerTest, ForgedSourceFromAPlainNeighbourIsDropped)
{
    Endpoint a(0xA1), b(0xB2), c(0xC3);
    Link(a, b);
    Link(c, b);
    // a claims to pass on a message from c, which b knows: a is directly connected, so it may.
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    ASSERT_TRUE(ab->Send(Message("via a"), 2, kQueueDefault, kModeDefault, 0, false, 0xC3));
    // a names an unknown machine, and b itself.
    ASSERT_TRUE(ab->Send(Message("unknown"), 2, kQueueDefault, kModeDefault, 0, false, 0x99));
    ASSERT_TRUE(ab->Send(Message("yourself"), 2, kQueueDefault, kModeDefault, 0, false, 0xB2));
    ASSERT_TRUE(ab->Send(Message("myself"), 2, kQueueDefault, kModeDefault, 0, false, 0xA1));
    Frames({&a, &b, &c}, 4);
    ASSERT_EQ(b.DataOn(2).size(), 1u);
    EXPECT_EQ(b.DataOn(2)[0], "via a");
    EXPECT_EQ(b.data.back().sender, 0xC3u);
    EXPECT_EQ(b.manager.GetDroppedForgedCount(), 3u);
}

TEST_F(ManagerTest, RelayedMessageTravelsAnAsymmetricPath)
{
    // a reaches c through b; c's way back to a is through d, not b.
    Endpoint a(0xA1), b(0xB2), c(0xC3), d(0xD4);
    Link(a, b);
    Link(b, c);
    Link(c, d);
    Link(d, a);
    a.routes[0xC3] = 0xB2;
    b.routes[0xC3] = 0xC3;
    c.routes[0xA1] = 0xD4;
    d.routes[0xA1] = 0xA1;
    UGNetAddress cId, aId;
    cId.SetPeerId(0xC3);
    aId.SetPeerId(0xA1);
    ASSERT_EQ(a.manager.Connect(cId, nullptr, UGNetworkManager::kConnectRelayed), 1);
    ASSERT_EQ(c.manager.Connect(aId, nullptr, UGNetworkManager::kConnectRelayed), 1);
    ASSERT_TRUE(a.manager.SendTo(0xC3, Message("through b"), 5, kQueueDefault, kModeDefault, 0));
    Frames({&a, &b, &c, &d}, 8);
    ASSERT_EQ(c.DataOn(5), (std::vector<std::string>{"through b"}));
    EXPECT_EQ(c.data.back().sender, 0xA1u);
    EXPECT_EQ(c.manager.GetDroppedForgedCount(), 0u);
    // The acknowledgement came back through d: nothing is left to resend.
    EXPECT_EQ(a.manager.FindConnectionByPeerId(0xC3)->GetResendQueueLength(), 0u);
}

namespace {

// A control datagram as a peer would send it.
std::vector<uint8_t> ControlDatagram(uint8_t type, uint64_t peer, const std::string& data = "", uint32_t packetType = kPacketConnectionControl,
                                     uint64_t token = 0)
{
    BitStream payload;
    if (packetType == kPacketConnectionControl) {
        ConnectionControl c;
        c.m_uiType = type;
        c.m_uiPeerId = peer;
        c.WriteTo(payload);
    }
    payload.WriteBytes(data.data(), int32_t(data.size()));
    NetPacketHeader h;
    h.m_uiChannel = kControlChannel;
    h.m_uiSequence = 5;
    h.m_uiPacketType = packetType;
    BitStream send(DatagramReader::kMaxDatagramSize);
    const uint32_t n = DatagramAssembler::WriteSingle(send, NetPacket(h, payload, NetPacket::kBorrow), token);
    return std::vector<uint8_t>(send.GetData(), send.GetData() + n);
}

// The connection-control types a rogue socket received, in order; `token` takes the head's
// token of the last datagram.
std::vector<int> ControlTypesReceived(UdpSocket& s, uint64_t* token = nullptr)
{
    std::vector<int> types;
    uint8_t buffer[2400];
    UGNetAddress from;
    uint32_t length = 0;
    const std::vector<ChannelDescriptor> channels = Channels();
    while (s.Receive(buffer, sizeof buffer, from, length) == 0 && length) {
        DatagramReader r;
        if (r.Open(buffer, length, channels.data(), uint32_t(channels.size())) != DatagramReader::kValid) continue;
        if (token) *token = DatagramReader::ReadToken(buffer);
        NetPacket p;
        while (r.Next(p))
            if (p.Header().m_uiPacketType == kPacketConnectionControl && p.GetPayloadSize()) types.push_back(p.GetPayload()[0]);
    }
    return types;
}

struct Rogue {
    UdpSocket socket;
    // On a loopback address of its own (127.0.0.0/8 is all this machine's) when given one.
    explicit Rogue(uint32_t ip = kLoopbackIp) { EXPECT_TRUE(socket.Open(UGNetAddress(ip, 0))); }
    UGNetAddress Address(uint64_t id)
    {
        UGNetAddress a = socket.GetBoundAddress();
        a.SetPeerId(id);
        return a;
    }
    void Send(const std::vector<uint8_t>& d, const Endpoint& to) { socket.Send(d.data(), uint32_t(d.size()), to.Address()); }
};

} // namespace

TEST_F(ManagerTest, HelloAcceptedMustNameTheAnsweringMachine)
{
    Endpoint a(0xA1);
    Rogue r;
    ASSERT_EQ(a.manager.Connect(r.Address(0xDD), nullptr, UGNetworkManager::kConnectDirect), 2);
    uint64_t offer = 0;
    EXPECT_EQ(ControlTypesReceived(r.socket, &offer), (std::vector<int>{kControlHello}));
    ASSERT_TRUE(LinkToken::IsOffer(offer));
    const uint64_t token = offer | 0x5151;
    for (uint64_t named : {uint64_t(0), uint64_t(0xA1)}) {
        r.Send(ControlDatagram(kControlHelloAccepted, named, "", kPacketConnectionControl, token), a);
        a.manager.Update();
        EXPECT_TRUE(ControlTypesReceived(r.socket).empty()) << "no request for a hello-accepted naming " << named;
    }
    // An answer without the hello's offer in its token answers no hello of a's.
    r.Send(ControlDatagram(kControlHelloAccepted, 0xDD, "", kPacketConnectionControl, (offer ^ (1ull << 40)) | 0x5151), a);
    r.Send(ControlDatagram(kControlHelloAccepted, 0xDD, "", kPacketConnectionControl, offer), a);
    a.manager.Update();
    EXPECT_TRUE(ControlTypesReceived(r.socket).empty()) << "a wrong offer, or no half of the answering side";
    r.Send(ControlDatagram(kControlHelloAccepted, 0xDD, "", kPacketConnectionControl, token), a);
    a.manager.Update();
    uint64_t carried = 0;
    EXPECT_EQ(ControlTypesReceived(r.socket, &carried), (std::vector<int>{kControlRequest}));
    EXPECT_EQ(carried, token) << "from the answer on, the link's whole token";
}

TEST_F(ManagerTest, RequestMustComeFromTheMachineTheHelloNamed)
{
    Endpoint b(0xB2);
    Rogue r;
    const uint64_t offer = 0xABCD123400000000ull;
    r.Send(ControlDatagram(kControlHello, 0xEE, "", kPacketConnectionControl, offer), b);
    b.manager.Update();
    uint64_t token = 0;
    EXPECT_EQ(ControlTypesReceived(r.socket, &token), (std::vector<int>{kControlHelloAccepted}));
    EXPECT_TRUE(LinkToken::IsComplete(token) && LinkToken::SameOffer(token, offer)) << std::hex << token;
    r.Send(ControlDatagram(kControlRequest, 0xFF, "other", kPacketConnectionControl, token), b);
    b.manager.Update();
    EXPECT_TRUE(b.requests.empty());
    EXPECT_TRUE(ControlTypesReceived(r.socket).empty());
    // Without the token the answer carried, a request is nobody's.
    r.Send(ControlDatagram(kControlRequest, 0xEE, "blind", kPacketConnectionControl, offer | 1), b);
    b.manager.Update();
    EXPECT_TRUE(b.requests.empty());
    r.Send(ControlDatagram(kControlRequest, 0xEE, "same", kPacketConnectionControl, token), b);
    b.manager.Update();
    EXPECT_EQ(b.requests, (std::vector<std::string>{"same"}));
    EXPECT_EQ(ControlTypesReceived(r.socket), (std::vector<int>{kControlResponse}));
    EXPECT_EQ(b.manager.GetConnectionState(0xEE, nullptr), AbstractNetConnection::kConnected);
}

// A hello's answer holds for two periods of the links' clock and no longer: brought back
// later, it makes no link, and the machine must say hello again.
TEST_F(ManagerTest, AHellosAnswerExpires)
{
    Endpoint b(0xB2);
    Rogue r;
    const uint64_t offer = 0x5A5A123400000000ull;
    r.Send(ControlDatagram(kControlHello, 0xEE, "", kPacketConnectionControl, offer), b);
    b.manager.Update();
    uint64_t token = 0;
    EXPECT_EQ(ControlTypesReceived(r.socket, &token), (std::vector<int>{kControlHelloAccepted}));
    EXPECT_EQ(b.manager.GetHalfOpenCount(), 0u) << "the answer made nothing";
    clock.AdvanceMs(2 * UGNetworkManager::kHelloEpochSeconds * 1000);
    r.Send(ControlDatagram(kControlRequest, 0xEE, "late", kPacketConnectionControl, token), b);
    b.manager.Update();
    EXPECT_TRUE(b.requests.empty());
    EXPECT_EQ(b.manager.GetForgedAnswersCount(), 1u);
    EXPECT_EQ(b.manager.GetConnectionCount(), 0u);
    EXPECT_EQ(b.manager.GetHalfOpenCount(), 0u);
    // Said again, the hello's new answer takes the request.
    r.Send(ControlDatagram(kControlHello, 0xEE, "", kPacketConnectionControl, offer), b);
    b.manager.Update();
    EXPECT_EQ(ControlTypesReceived(r.socket, &token), (std::vector<int>{kControlHelloAccepted}));
    r.Send(ControlDatagram(kControlRequest, 0xEE, "again", kPacketConnectionControl, token), b);
    b.manager.Update();
    EXPECT_EQ(b.requests, (std::vector<std::string>{"again"}));
    EXPECT_EQ(b.manager.GetConnectionState(0xEE, nullptr), AbstractNetConnection::kConnected);
}

TEST_F(ManagerTest, MeshPeerAtANewAddressTakesItOnlyWhenAccepted)
{
    Endpoint b(0xB2);
    UGNetAddress meshOnly;
    meshOnly.SetPeerId(0xEE);
    ASSERT_EQ(b.manager.Connect(meshOnly, nullptr, UGNetworkManager::kConnectRelayed), 1);
    Rogue r;
    b.answer = 9; // the owner refuses
    uint64_t token = 0;
    r.Send(ControlDatagram(kControlHello, 0xEE, "", kPacketConnectionControl, 0x1111000000000000ull), b);
    b.manager.Update();
    ControlTypesReceived(r.socket, &token);
    r.Send(ControlDatagram(kControlRequest, 0xEE, "take over", kPacketConnectionControl, token), b);
    b.manager.Update();
    EXPECT_EQ(b.requests.size(), 1u);
    bool direct = true;
    EXPECT_EQ(b.manager.GetConnectionState(0xEE, &direct), AbstractNetConnection::kConnected);
    EXPECT_FALSE(direct) << "the relayed link is as it was";
    Frame({&b}, clock);
    EXPECT_EQ(b.manager.GetConnectionCount(), 1u);
    EXPECT_EQ(b.manager.FindConnectionByPeerId(0xEE)->GetAddress().GetIp(), 0u);

    b.answer = kConnectionAccepted;
    ControlTypesReceived(r.socket);
    r.Send(ControlDatagram(kControlHello, 0xEE, "", kPacketConnectionControl, 0x2222000000000000ull), b);
    b.manager.Update();
    ControlTypesReceived(r.socket, &token);
    r.Send(ControlDatagram(kControlRequest, 0xEE, "again", kPacketConnectionControl, token), b);
    b.manager.Update();
    Frame({&b}, clock);
    EXPECT_EQ(b.manager.GetConnectionState(0xEE, &direct), AbstractNetConnection::kConnected);
    EXPECT_TRUE(direct);
    EXPECT_EQ(b.manager.GetConnectionCount(), 1u);
    EXPECT_EQ(b.manager.FindConnectionByPeerId(0xEE)->GetAddress().GetPort(), r.socket.GetBoundPort());
}

TEST_F(ManagerTest, ADirectAttemptToAMeshPeerCompletesOnlyWithThatPeersAnswer)
{
    Endpoint a(0xA1), b(0xB2);
    UGNetAddress bId;
    bId.SetPeerId(0xB2);
    ASSERT_EQ(a.manager.Connect(bId, nullptr, UGNetworkManager::kConnectRelayed), 1);
    ASSERT_EQ(a.manager.Connect(b.Address(), nullptr, UGNetworkManager::kConnectMesh), 2);
    Frames({&a, &b}, 6);
    bool direct = false;
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, &direct), AbstractNetConnection::kConnected);
    EXPECT_TRUE(direct);
    ASSERT_EQ(a.results.size(), 1u);
    EXPECT_TRUE(a.results[0].initiator);

    // A machine answering under another name does not take over the mesh peer's link.
    Endpoint c(0xC3);
    Rogue r;
    UGNetAddress dId;
    dId.SetPeerId(0xDD);
    ASSERT_EQ(c.manager.Connect(dId, nullptr, UGNetworkManager::kConnectRelayed), 1);
    ASSERT_EQ(c.manager.Connect(r.Address(0xDD), nullptr, UGNetworkManager::kConnectMesh), 2);
    uint64_t offer = 0;
    EXPECT_EQ(ControlTypesReceived(r.socket, &offer), (std::vector<int>{kControlHello}));
    r.Send(ControlDatagram(kControlHelloAccepted, 0xEE, "", kPacketConnectionControl, offer | 7), c);
    c.manager.Update();
    EXPECT_TRUE(ControlTypesReceived(r.socket).empty()) << "no request for an answer naming another machine";
    r.Send(ControlDatagram(kControlHelloAccepted, 0xDD, "", kPacketConnectionControl, offer | 7), c);
    c.manager.Update();
    EXPECT_EQ(ControlTypesReceived(r.socket), (std::vector<int>{kControlRequest}));
    EXPECT_EQ(c.manager.FindConnectionByPeerId(0xDD)->GetPeerId(), 0xDDu);
}

TEST_F(ManagerTest, PongEchoingAFutureTimeIsIgnored)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> c = a.manager.FindConnectionByPeerId(0xB2);
    const float before = c->GetStatistics().GetSmoothedRtt();
    BitStream pong;
    pong.WriteByte(kLinkPong);
    pong.WriteInt32Bits(0, 11);
    pong.WriteUInt32(c->GetStatistics().GetNowMs() + 100000);
    pong.WriteUInt32(0);
    pong.AlignForWrite();
    const std::string body(reinterpret_cast<const char*>(pong.GetData()), pong.GetByteLength());
    const std::vector<uint8_t> d = ControlDatagram(0, 0, body, kPacketLinkControl, c->GetToken());
    b.manager.GetSocket().Send(d.data(), uint32_t(d.size()), a.Address());
    a.manager.Update();
    EXPECT_EQ(c->GetStatistics().GetSmoothedRtt(), before);
}

TEST_F(ManagerTest, AnExhaustedPoolDropsAndCountsWithoutThrowing)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    {
        // A message that may be dropped is refused and the link stays.
        NetTest::PoolFiller full;
        EXPECT_FALSE(a.manager.SendTo(0xB2, Message("no room"), 2, kQueueDefault, kModeDefault, 0));
        EXPECT_GT(a.manager.GetDroppedForMemory(), 0u);
        EXPECT_EQ(a.manager.GetLastError(), AbstractNetworkManager::kErrorNoMemory);
        Frames({&a, &b}, 4);
    }
    EXPECT_TRUE(a.manager.SendTo(0xB2, Message("room again"), 1, kQueueDefault, kModeDefault, 0));
    Frames({&a, &b}, 4);
    EXPECT_EQ(b.DataOn(1), (std::vector<std::string>{"room again"}));
    EXPECT_TRUE(a.disconnections.empty());
    {
        // One that may not be dropped would leave a gap the peer waits on for ever: the link
        // ends, telling why.
        NetTest::PoolFiller full;
        EXPECT_FALSE(a.manager.SendTo(0xB2, Message("no room either"), 1, kQueueDefault, kModeDefault, 0));
        EXPECT_EQ(a.manager.GetLastError(), AbstractNetworkManager::kErrorNoMemory);
    }
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0].second, kDisconnectSendOverflow);
}

TEST_F(ManagerTest, MessagesPassOnThroughANamedMachine)
{
    Endpoint a(0xA1), b(0xB2), c(0xC3);
    Link(a, b);
    Link(b, c);
    // c knows a through the mesh.
    UGNetAddress aId;
    aId.SetPeerId(0xA1);
    ASSERT_EQ(c.manager.Connect(aId, nullptr, UGNetworkManager::kConnectRelayed), 1);
    ASSERT_TRUE(a.manager.SendTo(0xC3, Message("via b"), 2, kQueueDefault, kModeDefault, 0xB2));
    // A broadcast request through b: b takes it and passes it on to everyone else.
    ASSERT_TRUE(a.manager.Broadcast(Message("to all"), 2, kQueueDefault, kModeDefault, 0xB2));
    Frames({&a, &b, &c}, 4);
    ASSERT_EQ(c.DataOn(2), (std::vector<std::string>{"via b", "to all"}));
    EXPECT_EQ(c.data[0].sender, 0xA1u);
    EXPECT_EQ(c.data[1].sender, 0xA1u);
    EXPECT_EQ(b.DataOn(2), (std::vector<std::string>{"to all"}));
    EXPECT_EQ(b.data.back().sender, 0xA1u);
    EXPECT_TRUE(a.DataOn(2).empty()) << "not back to where it came from";
    EXPECT_FALSE(a.manager.SendTo(0xC3, Message("x"), 2, kQueueDefault, kModeDefault, 0x99));
    EXPECT_EQ(a.manager.GetLastError(), AbstractNetworkManager::kErrorNoConnection);
}

namespace {

// Loses one datagram: the first that carries data of the channel; the rest go through.
class OneLossPort : public DatagramPort {
public:
    OneLossPort(UdpSocket& socket, uint32_t channel) : m_socket(socket), m_channel(channel) {}
    int32_t Receive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length) override
    {
        return m_socket.Receive(buffer, size, from, length);
    }
    int32_t Send(const void* data, uint32_t length, const UGNetAddress& to) override
    {
        if (!lost) {
            const std::vector<ChannelDescriptor> channels = Channels();
            DatagramReader r;
            if (r.Open(static_cast<const uint8_t*>(data), length, channels.data(), uint32_t(channels.size())) ==
                DatagramReader::kValid) {
                NetPacket p;
                while (r.Next(p))
                    if (p.Header().m_uiPacketType == kPacketData && p.Header().m_uiChannel == m_channel) {
                        ++lostPackets;
                        lost = true;
                    }
                if (lost) return int32_t(length);
            }
        }
        return m_socket.Send(data, length, to);
    }
    bool lost = false;
    int lostPackets = 0;

private:
    UdpSocket& m_socket;
    uint32_t m_channel;
};

} // namespace

TEST_F(ManagerTest, OneLostDatagramAmongThreeThousandOrderedMessagesLosesNothing)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    OneLossPort loss(a.manager.GetSocket(), 4);
    PortHook hook(a.manager, &loss);
    std::vector<std::string> sent;
    for (int i = 0; i < 3000; ++i) {
        sent.push_back("m" + std::to_string(i));
        ASSERT_TRUE(SendPaced({&a, &b}, a, 0xB2, sent.back(), 4));
    }
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    uint32_t mostInFlight = 0;
    for (int i = 0; i < 1200 && b.DataOn(4).size() < sent.size(); ++i) {
        Frame({&a, &b}, clock);
        mostInFlight = std::max(mostInFlight, ab->GetResendQueueLength());
    }
    ASSERT_TRUE(loss.lost);
    EXPECT_GT(loss.lostPackets, 10) << "a datagram full of messages";
    // Every message once, in the order sent, although the sequence numbers went round.
    EXPECT_TRUE(b.DataOn(4) == sent) << b.DataOn(4).size() << " delivered";
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_TRUE(b.disconnections.empty());
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, nullptr), AbstractNetConnection::kConnected);
    // Never more unacknowledged than the receiver takes behind its newest.
    EXPECT_LE(mostInFlight, 256u);
    EXPECT_EQ(ab->GetQueuedCount(), 0u);
}

namespace {

// A datagram of one packet with the given header, its payload inline, and the head's token.
std::vector<uint8_t> PacketDatagram(const NetPacketHeader& h, const std::string& payload, uint64_t token = 0)
{
    BitStream send(DatagramReader::kMaxDatagramSize);
    const uint32_t n =
        DatagramAssembler::WriteSingle(send, NetPacket(h, payload.data(), uint32_t(payload.size()), NetPacket::kBorrow), token);
    return std::vector<uint8_t>(send.GetData(), send.GetData() + n);
}

NetPacketHeader DataHeader(uint32_t channel, uint32_t sequence)
{
    NetPacketHeader h;
    h.m_uiChannel = channel;
    h.m_uiSequence = sequence % kSequenceCount;
    h.m_uiPacketType = kPacketData;
    return h;
}

void SendFrom(UdpSocket& socket, const std::vector<uint8_t>& d, const Endpoint& to) { socket.Send(d.data(), uint32_t(d.size()), to.Address()); }

} // namespace

TEST_F(ManagerTest, ChoosingResendsLooksAtEachWaitingPacketOncePerFlush)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    // Reliable data from a never arrives, so it waits in the resend queue, not yet due.
    ChannelFilterPort filter(a.manager.GetSocket(), 5);
    PortHook hook(a.manager, &filter);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(a.manager.SendTo(0xB2, Message("r" + std::to_string(i)), 5, kQueueDefault, kModeDefault, 0));
    Frames({&a, &b}, 2);
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    ASSERT_EQ(ab->GetResendQueueLength(), 100u);
    // Enough other data for several datagrams in one flush.
    const std::string body = NetTest::Pattern(150, 3);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(a.manager.SendTo(0xB2, Message(body), 2, kQueueDefault, kModeDefault, 0));
    clock.AdvanceMs(50);
    a.manager.Update();
    const uint64_t examinedBefore = ab->GetResendEntriesExamined();
    const uint32_t sentBefore = ab->GetTotals().m_uiDatagramsSent;
    a.manager.Flush();
    const uint32_t datagrams = ab->GetTotals().m_uiDatagramsSent - sentBefore;
    ASSERT_GE(datagrams, 2u);
    EXPECT_LE(ab->GetResendEntriesExamined() - examinedBefore, 100u);
}

TEST_F(ManagerTest, NothingIsPassedOnForASenderThatMayNotSpeakForItsSource)
{
    Endpoint a(0xA1), b(0xB2), c(0xC3);
    Link(a, b);
    Link(b, c);
    b.routes[0xC3] = 0xC3;
    b.routes[0xA1] = 0xA1;
    // c knows a through the mesh, as its owner would set up.
    UGNetAddress aId;
    aId.SetPeerId(0xA1);
    ASSERT_EQ(c.manager.Connect(aId, nullptr, UGNetworkManager::kConnectRelayed), 1);
    // a itself sends these: with its link's token.
    const uint64_t link = b.manager.FindConnectionByPeerId(0xA1)->GetToken();
    auto forwarded = [](uint64_t source, uint64_t destination, const std::string& body, uint32_t sequence, uint64_t token) {
        NetPacketHeader h = DataHeader(2, sequence);
        h.m_uiKind = kKindForwarded;
        h.m_bHasSource = source != 0;
        h.m_uiSourceId = source;
        h.m_bHasDestination = true;
        h.m_uiDestinationId = destination;
        return PacketDatagram(h, body, token);
    };
    // A plain socket with no connection to b names a as the source.
    Rogue r;
    r.Send(forwarded(0xA1, 0xC3, "from nobody", 1, 0), b);
    // a, directly connected to b, names machines b does not know, or b itself.
    SendFrom(a.manager.GetSocket(), forwarded(0x99, 0xC3, "unknown source", 2, link), b);
    SendFrom(a.manager.GetSocket(), forwarded(0xB2, 0xC3, "b itself", 3, link), b);
    Frames({&a, &b, &c}, 4);
    EXPECT_TRUE(c.DataOn(2).empty()) << c.DataOn(2).size();
    EXPECT_EQ(b.manager.GetDroppedForgedCount(), 3u);
    // a passing on its own packet is what the mesh does.
    SendFrom(a.manager.GetSocket(), forwarded(0, 0xC3, "a's own", 4, link), b);
    Frames({&a, &b, &c}, 4);
    ASSERT_EQ(c.DataOn(2), (std::vector<std::string>{"a's own"}));
    EXPECT_EQ(c.data.back().sender, 0xA1u);
    EXPECT_EQ(b.manager.GetDroppedForgedCount(), 3u);
}

TEST_F(ManagerTest, HellosTakeNoSlotHoldNothingAndReportNoDrop)
{
    Endpoint a(0xA1), b(0xB2, 3), full(0xF0, 2);
    Link(a, b);
    Link(a, full);
    UGNetAddress meshOnly;
    meshOnly.SetPeerId(0xEE);
    ASSERT_EQ(b.manager.Connect(meshOnly, nullptr, UGNetworkManager::kConnectRelayed), 1);
    ASSERT_EQ(full.manager.Connect(meshOnly, nullptr, UGNetworkManager::kConnectRelayed), 1);
    ASSERT_EQ(b.manager.GetConnectionCount(), 2u);
    // With its maximum taken, a manager refuses at once, echoing the hello's offer.
    Rogue early;
    const uint64_t earlyOffer = 0x0E0E0E0E00000000ull;
    early.Send(ControlDatagram(kControlHello, 0xEE, "", kPacketConnectionControl, earlyOffer), full);
    Frame({&full}, clock);
    uint64_t echoed = 0;
    EXPECT_EQ(ControlTypesReceived(early.socket, &echoed), (std::vector<int>{kControlResponse}));
    EXPECT_EQ(echoed, earlyOffer);
    EXPECT_EQ(full.manager.GetConnectionCount(), 2u);
    EXPECT_EQ(full.manager.GetHalfOpenCount(), 0u);
    // Silent sockets, two on each of twelve addresses, say hello to b, under the mesh peer's
    // name and under names nobody knows: each is answered, and none leaves anything behind.
    std::vector<std::unique_ptr<Rogue>> rogues;
    const uint32_t answeredBefore = b.manager.GetHellosAnsweredCount();
    for (int i = 0; i < 23; ++i) {
        rogues.push_back(std::make_unique<Rogue>(0x7F000200u + uint32_t(i / 2) + 1));
        const uint64_t offer = uint64_t(0x100 + i) << 32;
        rogues.back()->Send(ControlDatagram(kControlHello, i < 20 ? 0xEE : 0x100 + uint64_t(i), "", kPacketConnectionControl, offer), b);
    }
    Frame({&b}, clock);
    EXPECT_EQ(b.manager.GetConnectionCount(), 2u);
    EXPECT_EQ(b.manager.GetHalfOpenCount(), 0u);
    EXPECT_EQ(b.manager.GetHellosAnsweredCount() - answeredBefore, 23u);
    int answered = 0;
    std::vector<uint64_t> tokens;
    for (auto& r : rogues) {
        uint64_t token = 0;
        for (int t : ControlTypesReceived(r->socket, &token)) answered += t == kControlHelloAccepted;
        tokens.push_back(token);
    }
    EXPECT_EQ(answered, 23);
    // A request bringing back another address's answer, or its own answer under another
    // name than its hello gave, makes no link.
    rogues[0]->Send(ControlDatagram(kControlRequest, 0xEE, "", kPacketConnectionControl, tokens[2]), b);
    rogues[21]->Send(ControlDatagram(kControlRequest, 0x9999, "", kPacketConnectionControl, tokens[21]), b);
    Frame({&b}, clock);
    EXPECT_EQ(b.manager.GetHalfOpenCount(), 0u);
    EXPECT_EQ(b.manager.GetForgedAnswersCount(), 2u);
    EXPECT_EQ(b.manager.GetConnectionCount(), 2u);
    // A real joiner meanwhile takes b's last slot at once.
    Endpoint joiner(0xD4);
    ASSERT_EQ(joiner.manager.Connect(b.Address(), nullptr, UGNetworkManager::kConnectDirect), 2);
    Frames({&joiner, &b}, 4);
    EXPECT_EQ(b.manager.GetConnectionState(0xD4, nullptr), AbstractNetConnection::kConnected);
    EXPECT_EQ(b.manager.GetConnectionCount(), 3u);
    // The would-be peers go away: the half-open links end without telling the owner that
    // the mesh peer dropped.
    rogues.clear();
    Frames({&a, &b, &joiner}, 40, 100);
    EXPECT_TRUE(b.disconnections.empty());
    EXPECT_EQ(b.manager.GetHalfOpenCount(), 0u);
    bool direct = true;
    EXPECT_EQ(b.manager.GetConnectionState(0xEE, &direct), AbstractNetConnection::kConnected);
    EXPECT_FALSE(direct);
    EXPECT_EQ(b.manager.GetConnectionCount(), 3u);
}

TEST_F(ManagerTest, ForgedCloseFarFromThePeersControlSequenceIsIgnored)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    const uint32_t last = b.manager.FindConnectionByPeerId(0xA1)->GetControlSequence();
    const std::string close(1, char(kLinkDisconnectConfirmed));
    // Behind the token, the control number: 21 bytes from b's own address with the link's
    // token (head, packet header, one byte, checksum).
    NetPacketHeader h;
    h.m_uiChannel = kControlChannel;
    h.m_uiPacketType = kPacketLinkControl;
    for (uint32_t far : {200u, 1000u, 2047u}) {
        h.m_uiSequence = (last + far) % kSequenceCount;
        const std::vector<uint8_t> d = PacketDatagram(h, close, ab->GetToken());
        ASSERT_EQ(d.size(), 21u);
        SendFrom(b.manager.GetSocket(), d, a);
    }
    Frames({&a}, 2);
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, nullptr), AbstractNetConnection::kConnected);
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_EQ(ab->GetRefusedCloseCount(), 3u);
    // The next number the peer would use is believed.
    h.m_uiSequence = (last + 1) % kSequenceCount;
    SendFrom(b.manager.GetSocket(), PacketDatagram(h, close, ab->GetToken()), a);
    Frames({&a}, 2);
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0].second, kDisconnectClosed);
}

// Hellos from 200 ports of one machine, 200 a second, hold nothing (each is answered, none
// makes a link): a joiner from another address, whose request comes behind ten of them,
// connects every time.
TEST_F(ManagerTest, HellosFromManyPortsOfOneMachineLeaveRoomForAJoinerFromAnother)
{
    Endpoint b(0xB2);
    std::vector<std::unique_ptr<Rogue>> rogues;
    for (int i = 0; i < 200; ++i) rogues.push_back(std::make_unique<Rogue>(0x7F000202u));
    uint32_t hello = 0;
    // Ten hellos every frame of 50 ms.
    const auto flood = [&] {
        for (int k = 0; k < 10; ++k, ++hello)
            rogues[hello % rogues.size()]->Send(
                ControlDatagram(kControlHello, 0x9000 + hello, "", kPacketConnectionControl, uint64_t(hello + 1) << 32), b);
    };
    int connected = 0;
    for (int attempt = 0; attempt < 5; ++attempt) {
        Endpoint joiner(0xD0 + uint64_t(attempt));
        ASSERT_EQ(joiner.manager.Connect(b.Address(), nullptr, UGNetworkManager::kConnectDirect), 2);
        for (int i = 0; i < 20 && b.manager.GetConnectionState(joiner.id, nullptr) != AbstractNetConnection::kConnected; ++i) {
            flood();
            Frame({&joiner, &b}, clock);
        }
        connected += b.manager.GetConnectionState(joiner.id, nullptr) == AbstractNetConnection::kConnected;
        EXPECT_EQ(b.manager.GetHalfOpenCount(), 0u) << "a hello leaves nothing behind";
        joiner.manager.Disconnect(b.id, true);
        Frames({&joiner, &b}, 2);
    }
    EXPECT_EQ(connected, 5);
    EXPECT_GE(b.manager.GetHellosAnsweredCount(), hello) << "every hello of the flood was answered";
}

// A flood of 10,000 hellos a second (500 a 50 ms frame, from 200 ports of one machine)
// beside a live link: every message the link's peer sends arrives, in order, the first time
// (nothing had to be sent again), and the link stays: the socket holds a frame's burst. b
// may read for the whole frame, so that a slow (sanitized) build checks the same room; how
// fast hellos are read is the benchmarks' business.
TEST_F(ManagerTest, ALiveLinkLosesNothingBesideTenThousandHellosASecond)
{
    NetworkLimits patient;
    patient.m_uiReceiveTimeLimit = 50000;
    Endpoint a(0xA1), b(0xB2, 16, &patient);
    Link(a, b);
    std::vector<std::unique_ptr<Rogue>> rogues;
    for (int i = 0; i < 200; ++i) rogues.push_back(std::make_unique<Rogue>(0x7F000203u));
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    const uint32_t resentBefore = ab->GetStatistics().GetTotals().m_uiPacketsResent;
    uint32_t hello = 0;
    std::vector<std::string> sent;
    const auto flood = [&](int count) {
        for (int k = 0; k < count; ++k, ++hello)
            rogues[hello % rogues.size()]->Send(
                ControlDatagram(kControlHello, 0x9000 + hello, "", kPacketConnectionControl, uint64_t(hello + 1) << 32), b);
    };
    for (int frame = 0; frame < 40; ++frame) {
        sent.push_back("state " + std::to_string(frame));
        ASSERT_TRUE(a.manager.SendTo(0xB2, Message(sent.back()), 4, kQueueDefault, kModeDefault, 0));
        // The link's datagrams reach b's socket between two halves of the frame's flood.
        a.manager.Update();
        b.manager.Update();
        flood(250);
        a.manager.Flush();
        b.manager.Flush();
        flood(250);
        clock.AdvanceMs(50);
    }
    for (int i = 0; i < 40 && b.DataOn(4).size() < sent.size(); ++i) Frame({&a, &b}, clock);
    EXPECT_TRUE(b.DataOn(4) == sent) << b.DataOn(4).size() << " of " << sent.size();
    EXPECT_EQ(ab->GetStatistics().GetTotals().m_uiPacketsResent, resentBefore) << "nothing was lost on the way";
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_TRUE(b.disconnections.empty());
    EXPECT_LE(b.manager.GetHalfOpenCount(), 8u);
}

TEST_F(ManagerTest, OneDatagramOfFourClosesTellsTheOwnerOnce)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    const uint32_t last = b.manager.FindConnectionByPeerId(0xA1)->GetControlSequence();
    const std::string close(1, char(kLinkDisconnectConfirmed));
    BitStream send(DatagramReader::kMaxDatagramSize);
    DatagramAssembler assembler;
    assembler.Begin(send, ab->GetToken());
    NetPacketHeader h;
    h.m_uiChannel = kControlChannel;
    h.m_uiPacketType = kPacketLinkControl;
    for (uint32_t k = 1; k <= 4; ++k) {
        h.m_uiSequence = (last + k) % kSequenceCount;
        ASSERT_TRUE(assembler.Add(NetPacket(h, close.data(), uint32_t(close.size()), NetPacket::kBorrow), false));
    }
    const uint32_t n = assembler.Finish();
    SendFrom(b.manager.GetSocket(), std::vector<uint8_t>(send.GetData(), send.GetData() + n), a);
    Frames({&a}, 3);
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0].second, kDisconnectClosed);
}

namespace {

// Puts a refusal "from" the peer's address before every datagram the socket holds, as a
// forger sending port-unreachable messages would.
class RefusingPort : public DatagramPort {
public:
    RefusingPort(UdpSocket& socket, const UGNetAddress& peer) : m_socket(socket), m_peer(peer) {}
    int32_t Receive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length) override
    {
        m_refuse = !m_refuse;
        if (m_refuse) {
            ++refusals;
            from = m_peer;
            length = 0;
            return UdpSocket::kReceiveRefused;
        }
        return m_socket.Receive(buffer, size, from, length);
    }
    int32_t Send(const void* data, uint32_t length, const UGNetAddress& to) override
    {
        return m_socket.Send(data, length, to);
    }
    int refusals = 0;

private:
    UdpSocket& m_socket;
    UGNetAddress m_peer;
    bool m_refuse = false;
};

} // namespace

// A refusal names no token: it counts as a loss, the link stays, and the datagrams behind
// it are read in the same update.
TEST_F(ManagerTest, ForgedRefusalsBeforeEveryDatagramNeitherEndTheLinkNorStarveIt)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    RefusingPort refusing(a.manager.GetSocket(), b.Address());
    PortHook hook(a.manager, &refusing);
    std::vector<std::string> sent;
    for (int i = 0; i < 200; ++i) {
        sent.push_back("m" + std::to_string(i));
        ASSERT_TRUE(SendPaced({&a, &b}, b, 0xA1, sent.back(), 4));
        Frame({&a, &b}, clock); // a datagram, and a refusal before it, each frame
    }
    for (int i = 0; i < 400 && a.DataOn(4).size() < sent.size(); ++i) Frame({&a, &b}, clock);
    EXPECT_TRUE(a.DataOn(4) == sent) << a.DataOn(4).size() << " delivered";
    EXPECT_GT(refusing.refusals, 200);
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, nullptr), AbstractNetConnection::kConnected);
    EXPECT_EQ(a.manager.FindConnectionByPeerId(0xB2)->GetPortRefusalCount(), uint32_t(refusing.refusals))
        << "each counted as a loss";
    // The peer goes silent: refusals beside its silence end the link, with the refusal's reason.
    for (int i = 0; i < 30 && a.disconnections.empty(); ++i) Frame({&a}, clock, 100);
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0].second, kDisconnectRefused);
}

TEST_F(ManagerTest, ABlindForgerOnThePeersSocketCanNeitherCloseTheLinkNorSpeakOnItsChannels)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    const uint64_t token = ab->GetToken();
    ASSERT_TRUE(LinkToken::IsComplete(token));
    ASSERT_EQ(b.manager.FindConnectionByPeerId(0xA1)->GetToken(), token) << "one token for the link, both ways";
    const std::vector<ChannelDescriptor> channels = Channels();
    const uint32_t last = b.manager.FindConnectionByPeerId(0xA1)->GetControlSequence();
    // Sends from b's own socket what a forger who cannot see the link would: the numbers a
    // datagram's packets could carry, under tokens it can only guess (none, an offer, one
    // that is wrong by a bit).
    DatagramAssembler assembler;
    BitStream send(DatagramReader::kMaxDatagramSize);
    int datagrams = 0;
    auto forge = [&](uint64_t guess, const std::vector<NetPacket>& packets) {
        size_t at = 0;
        while (at < packets.size()) {
            assembler.Begin(send, guess);
            while (at < packets.size() && assembler.Add(packets[at], packets[at].UsesAppendix(channels.data(), uint32_t(channels.size())))) ++at;
            const uint32_t n = assembler.Finish();
            b.manager.GetSocket().Send(send.GetData(), n, a.Address());
            ++datagrams;
        }
    };
    // 63 closes at every control number within reach of the peer's last.
    const std::string close(1, char(kLinkDisconnectConfirmed));
    std::vector<NetPacket> closes;
    for (uint32_t k = 1; k <= 63; ++k) {
        NetPacketHeader h;
        h.m_uiChannel = kControlChannel;
        h.m_uiPacketType = kPacketLinkControl;
        h.m_uiSequence = (last + k) % kSequenceCount;
        closes.emplace_back(h, close.data(), 1u, NetPacket::kCopy);
    }
    // Every number of ordered channel 1.
    std::vector<NetPacket> ordered;
    for (uint32_t sequence = 0; sequence < kSequenceCount; ++sequence)
        ordered.emplace_back(DataHeader(1, sequence), "forged", 6u, NetPacket::kCopy);
    for (uint64_t guess : {uint64_t(0), uint64_t(token & LinkToken::kHighHalf), uint64_t(token ^ 1u), uint64_t(token ^ (1ull << 63))}) {
        forge(guess, closes);
        forge(guess, ordered);
    }
    Frames({&a}, 3);
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, nullptr), AbstractNetConnection::kConnected);
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_TRUE(a.DataOn(1).empty()) << a.DataOn(1).size() << " forged messages delivered";
    // Refused whole before their packets were read (the offer-shaped ones are heard as hellos
    // only, and their packets are none).
    EXPECT_EQ(a.manager.GetRefusedTokenCount(), uint32_t(datagrams * 2 / 4));
    EXPECT_EQ(ab->GetRefusedCloseCount(), 0u);
    // The peer's own messages on the channel go on as before, from its first number.
    for (const char* m : {"one", "two"}) ASSERT_TRUE(b.manager.SendTo(0xA1, Message(m), 1, kQueueDefault, kModeDefault, 0));
    Frames({&a, &b}, 6);
    EXPECT_EQ(a.DataOn(1), (std::vector<std::string>{"one", "two"}));
    // With the token it would be heard: what stands between a forger and the link is the
    // token alone.
    forge(token, {closes[0]});
    Frames({&a}, 2);
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0].second, kDisconnectClosed);
}

TEST_F(ManagerTest, AForgedBurstOfFarSequencesLeavesEveryChannelOpen)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    // One message on each channel kind first, so that every channel has a newest.
    for (uint32_t channel : {2u, 4u, 5u}) ASSERT_TRUE(a.manager.SendTo(0xB2, Message("first"), channel, kQueueDefault, kModeDefault, 0));
    Frames({&a, &b}, 4);
    ASSERT_EQ(b.data.size(), 3u);
    // From a's own address: data far ahead of what a sends, a few hundred apart.
    SharedHandle<UGNetConnection> ba = b.manager.FindConnectionByPeerId(0xA1);
    const uint32_t refusedBefore = ba->GetRefusedAheadCount();
    // Each a step of 200 from the one before, from a's newest on: together far past it.
    for (uint32_t channel : {2u, 4u, 5u}) {
        const uint32_t newest = ba->GetChannel(channel)->GetLastReceived();
        for (uint32_t k = 1; k <= 5; ++k)
            SendFrom(a.manager.GetSocket(), PacketDatagram(DataHeader(channel, newest + k * 200), "forged", ba->GetToken()), b);
    }
    Frames({&a, &b}, 2);
    EXPECT_GT(ba->GetRefusedAheadCount(), refusedBefore);
    b.data.clear();
    for (uint32_t channel : {2u, 4u, 5u}) ASSERT_TRUE(a.manager.SendTo(0xB2, Message("after"), channel, kQueueDefault, kModeDefault, 0));
    Frames({&a, &b}, 10);
    for (uint32_t channel : {2u, 4u, 5u}) {
        std::vector<std::string> got = b.DataOn(channel);
        ASSERT_FALSE(got.empty()) << "channel " << channel;
        EXPECT_EQ(got.back(), "after") << "channel " << channel;
    }
}

TEST_F(ManagerTest, APeerCannotHoldMoreOfThePoolThanItsBudget)
{
    // A small budget, for what the sender may have in flight to be more than it.
    NetworkLimits limits;
    limits.m_uiReceiveBudget = 16 * 1024;
    limits.m_uiAwaitedReserve = 4 * 1024;
    Endpoint a(0xA1), b(0xB2, 16, &limits);
    Link(a, b);
    SharedHandle<UGNetConnection> ba = b.manager.FindConnectionByPeerId(0xA1);
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    const uint32_t budget = ba->GetReceiveBudget().GetLimit();
    ASSERT_EQ(budget, limits.m_uiReceiveBudget);
    // The first ordered message is lost once: everything after it has to wait at b.
    OneLossPort loss(a.manager.GetSocket(), 4);
    PortHook hook(a.manager, &loss);
    std::vector<std::string> sent;
    uint32_t mostHeld = 0;
    const std::string body = NetTest::Pattern(1000, 11);
    for (int i = 0; i < 600; ++i) {
        sent.push_back(std::to_string(i) + body);
        // Within the sender's share: frames go by while it is full.
        for (int k = 0; k < 2000 && ab->GetSendRoom() < UGNetConnection::MessageCost(uint32_t(sent.back().size())); ++k) {
            Frame({&a, &b}, clock);
            mostHeld = std::max(mostHeld, ba->GetReceiveBudget().GetUsed());
        }
        ASSERT_TRUE(a.manager.SendTo(0xB2, Message(sent.back()), 4, kQueueDefault, kModeDefault, 0));
    }
    for (int i = 0; i < 3000 && b.DataOn(4).size() < sent.size(); ++i) {
        Frame({&a, &b}, clock);
        mostHeld = std::max(mostHeld, ba->GetReceiveBudget().GetUsed());
    }
    EXPECT_LE(mostHeld, budget);
    EXPECT_GT(mostHeld, budget / 2) << "the waiting messages did fill it";
    EXPECT_GT(b.manager.GetRefusedOverBudgetCount(), 0u);
    // Refused, not lost: sent again, they arrive in order.
    EXPECT_TRUE(b.DataOn(4) == sent) << b.DataOn(4).size();
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_EQ(ba->GetReceiveBudget().GetUsed(), 0u);
}

// The longest message a sender may send (255 fragments) arrives whole on an ordered channel,
// though it is many times the receiver's share: while it is the one the channel waits for,
// it grows into the manager's large-message room, which it gives back once delivered.
TEST_F(ManagerTest, TheLongestMessageASenderMaySendArrivesWholeAndTheLinkGoesOn)
{
    NetworkLimits wide;
    wide.m_uiSendCap = 1024 * 1024;
    wide.m_uiUploadBudget = 1024 * 1024;
    Endpoint a(0xA1, 16, &wide), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> ba = b.manager.FindConnectionByPeerId(0xA1);
    const ReceiveBudget& budget = ba->GetReceiveBudget();
    const std::string longest = NetTest::Pattern(kMaxMessageSize, 7);
    ASSERT_GT(UGNetConnection::MessageCost(kMaxMessageSize), 4 * budget.GetLimit());
    ASSERT_TRUE(a.manager.SendTo(0xB2, Message(longest), 4, kQueueDefault, kModeDefault, 0));
    ASSERT_TRUE(a.manager.SendTo(0xB2, Message("after"), 4, kQueueDefault, kModeDefault, 0));
    uint32_t mostHeld = 0;
    for (int i = 0; i < 2000 && b.DataOn(4).size() < 2; ++i) {
        Frame({&a, &b}, clock);
        mostHeld = std::max(mostHeld, budget.GetUsed());
    }
    const std::vector<std::string> got = b.DataOn(4);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0] == longest) << got[0].size() << " bytes";
    EXPECT_EQ(got[1], "after");
    EXPECT_GT(mostHeld, budget.GetLimit()) << "it did outgrow the share";
    EXPECT_LE(mostHeld, budget.GetLimit() + b.manager.GetLargeMessageRoom().size);
    EXPECT_EQ(b.manager.GetLargeMessageRoom().holder, nullptr) << "the room given back";
    EXPECT_EQ(budget.GetUsed(), 0u);
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_TRUE(b.disconnections.empty());
}

// Two peers sending long messages at once take the room in turn: both arrive, nothing is lost
// behind them, and no link holds more than its share and the room.
TEST_F(ManagerTest, LongMessagesFromTwoPeersAtOnceTakeTheRoomInTurn)
{
    NetworkLimits wide;
    wide.m_uiSendCap = 512 * 1024;
    wide.m_uiUploadBudget = 1024 * 1024;
    Endpoint a(0xA1, 16, &wide), c(0xC3, 16, &wide), b(0xB2);
    Link(a, b);
    Link(c, b);
    const std::string fromA = NetTest::Pattern(120000, 3), fromC = NetTest::Pattern(90000, 4);
    ASSERT_TRUE(a.manager.SendTo(0xB2, Message(fromA), 4, kQueueDefault, kModeDefault, 0));
    ASSERT_TRUE(c.manager.SendTo(0xB2, Message(fromC), 4, kQueueDefault, kModeDefault, 0));
    for (const char* m : {"a1", "a2"}) ASSERT_TRUE(a.manager.SendTo(0xB2, Message(m), 4, kQueueDefault, kModeDefault, 0));
    ASSERT_TRUE(c.manager.SendTo(0xB2, Message("c1"), 4, kQueueDefault, kModeDefault, 0));
    const auto from = [&](uint64_t sender) {
        std::vector<std::string> out;
        for (const Endpoint::Data& d : b.data)
            if (d.sender == sender && d.channel == 4) out.push_back(d.bytes);
        return out;
    };
    for (int i = 0; i < 4000 && (from(0xA1).size() < 3 || from(0xC3).size() < 2); ++i) Frame({&a, &c, &b}, clock);
    EXPECT_TRUE(from(0xA1) == (std::vector<std::string>{fromA, "a1", "a2"})) << from(0xA1).size();
    EXPECT_TRUE(from(0xC3) == (std::vector<std::string>{fromC, "c1"})) << from(0xC3).size();
    EXPECT_EQ(b.manager.GetLargeMessageRoom().holder, nullptr);
    EXPECT_TRUE(b.disconnections.empty());
}

// A message that alone costs more than the link's whole share for sending could never be
// queued: it is refused with its own error and the link goes on.
TEST_F(ManagerTest, AMessageLargerThanTheWholeSendShareIsRefusedAndTheLinkStays)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    const std::string huge = NetTest::Pattern(ab->GetSendCap(), 8);
    ASSERT_GT(UGNetConnection::MessageCost(uint32_t(huge.size())), ab->GetSendCap());
    EXPECT_FALSE(a.manager.SendTo(0xB2, Message(huge), 5, kQueueDefault, kModeDefault, 0)) << "reliable";
    EXPECT_EQ(a.manager.GetLastError(), AbstractNetworkManager::kErrorMessageTooLarge);
    EXPECT_EQ(ab->GetRefusedSendCount(), 1u);
    ASSERT_TRUE(a.manager.SendTo(0xB2, Message("next"), 5, kQueueDefault, kModeDefault, 0));
    Frames({&a, &b}, 6);
    EXPECT_EQ(b.DataOn(5), (std::vector<std::string>{"next"}));
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, nullptr), AbstractNetConnection::kConnected);
}

TEST_F(ManagerTest, SendsPastALinksCapAreRefusedAndOneThatMayNotBeDroppedEndsTheLink)
{
    Endpoint a(0xA1), b(0xB2), c(0xC3);
    Link(a, b);
    Link(a, c);
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    const std::string body = NetTest::Pattern(900, 5);
    // b stops answering: what a sends it is never acknowledged and waits, while c keeps up.
    const uint32_t cost = UGNetConnection::MessageCost(uint32_t(body.size()));
    for (int i = 0; i < 400 && ab->GetSendRoom() >= 2 * cost; ++i) {
        ASSERT_TRUE(a.manager.SendTo(0xB2, Message(body), 5, kQueueDefault, kModeDefault, 0));
        ASSERT_TRUE(a.manager.SendTo(0xC3, Message("to c"), 5, kQueueDefault, kModeDefault, 0));
        Frame({&a, &c}, clock, 20);
    }
    ASSERT_LT(ab->GetSendRoom(), 2 * cost);
    // A message that may be dropped is refused at the cap; the link stays.
    const std::string wide = NetTest::Pattern(2 * cost, 6);
    EXPECT_FALSE(a.manager.SendTo(0xB2, Message(wide), 2, kQueueDefault, kModeDefault, 0));
    EXPECT_EQ(a.manager.GetLastError(), AbstractNetworkManager::kErrorSendQueueFull);
    EXPECT_EQ(ab->GetRefusedSendCount(), 1u);
    EXPECT_LE(ab->GetQueuedBytes(), ab->GetSendCap());
    EXPECT_TRUE(a.disconnections.empty());
    // One that may not be dropped (reliable, ordered) ends the link, telling why.
    for (int i = 0; i < 200 && a.disconnections.empty(); ++i) a.manager.SendTo(0xB2, Message(body), 5, kQueueDefault, kModeDefault, 0);
    ASSERT_EQ(a.disconnections.size(), 1u);
    EXPECT_EQ(a.disconnections[0], std::make_pair(uint64_t(0xB2), kDisconnectSendOverflow));
    EXPECT_EQ(a.manager.GetLastError(), AbstractNetworkManager::kErrorSendQueueFull);
    EXPECT_EQ(ab->GetQueuedBytes(), 0u) << "its queues freed";
    // The pool was never short, and the healthy link lost nothing.
    EXPECT_EQ(a.manager.GetDroppedForMemory(), 0u);
    Frames({&a, &c}, 20);
    EXPECT_EQ(c.DataOn(5).size(), size_t(std::count_if(c.data.begin(), c.data.end(), [](const Endpoint::Data& d) { return d.bytes == "to c"; })));
    EXPECT_GE(c.DataOn(5).size(), 40u);
    EXPECT_EQ(a.manager.GetConnectionState(0xC3, nullptr), AbstractNetConnection::kConnected);
}

// States sent faster than a link carries them must not crowd out what may not be dropped:
// the last quarter of the link's queue is kept for messages that must go.
TEST_F(ManagerTest, MessagesThatMayBeDroppedLeaveTheQueuesLastQuarterToThoseThatMayNot)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> ab = a.manager.FindConnectionByPeerId(0xB2);
    const std::string body = NetTest::Pattern(900, 5);
    const uint32_t cost = UGNetConnection::MessageCost(uint32_t(body.size()));
    const uint32_t quarter = ab->GetSendCap() / 4;
    // b never acknowledges: a's reliable messages wait in its queue until a quarter is left.
    for (int i = 0; i < 400 && ab->GetSendRoom() >= quarter + cost; ++i)
        ASSERT_TRUE(a.manager.SendTo(0xB2, Message(body), 5, kQueueDefault, kModeDefault, 0));
    ASSERT_LT(ab->GetSendRoom(), quarter + cost);
    ASSERT_GT(ab->GetSendRoom(), 2 * cost);
    // A state of the same size no longer fits beside the quarter; a message that must go does.
    const std::string state = NetTest::Pattern(900, 6);
    EXPECT_FALSE(a.manager.SendTo(0xB2, Message(state), 2, kQueueDefault, kModeDefault, 0)) << "a state";
    EXPECT_EQ(a.manager.GetLastError(), AbstractNetworkManager::kErrorSendQueueFull);
    EXPECT_EQ(ab->GetRefusedSendCount(), 1u);
    EXPECT_TRUE(a.manager.SendTo(0xB2, Message(state), 5, kQueueDefault, kModeDefault, 0)) << "a reliable message";
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_EQ(a.manager.GetConnectionState(0xB2, nullptr), AbstractNetConnection::kConnected);
}

TEST_F(ManagerTest, AFloodOfRepeatsQueuesABoundedNumberOfAcknowledgements)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    SharedHandle<UGNetConnection> ba = b.manager.FindConnectionByPeerId(0xA1);
    // From a's address: one reliable message, repeated over a hundred times a datagram.
    const std::vector<ChannelDescriptor> channels = Channels();
    DatagramAssembler assembler;
    BitStream send(DatagramReader::kMaxDatagramSize);
    const std::string body = "again";
    const NetPacket repeat(DataHeader(5, 7), body.data(), uint32_t(body.size()), NetPacket::kBorrow);
    int packets = 0;
    for (int d = 0; d < 20; ++d) {
        // The peer itself floods: it knows the link's token.
        assembler.Begin(send, ba->GetToken());
        while (assembler.Add(repeat, repeat.UsesAppendix(channels.data(), uint32_t(channels.size())))) ++packets;
        const uint32_t n = assembler.Finish();
        a.manager.GetSocket().Send(send.GetData(), n, b.Address());
    }
    ASSERT_GT(packets, 2 * int(UGNetConnection::kMaxQueuedAcks));
    for (int i = 0; i < 20; ++i) b.manager.Update();
    EXPECT_EQ(b.DataOn(5), (std::vector<std::string>{"again"}));
    // Bounded by their count and by the link's share of the pool for sending.
    EXPECT_GT(ba->GetQueuedCount(), 100u);
    EXPECT_LE(ba->GetQueuedCount(), UGNetConnection::kMaxQueuedAcks);
    EXPECT_LE(ba->GetQueuedBytes(), ba->GetSendCap());
    // Sent, they make room for more.
    Frames({&a, &b}, 40);
    EXPECT_EQ(ba->GetQueuedCount(), 0u);
}

TEST_F(ManagerTest, TwentyThousandOrderedMessagesOverALossyLinkArriveInOrder)
{
    Endpoint a(0xA1), b(0xB2);
    Link(a, b);
    // Datagrams lost and held back both ways: data, acknowledgements and pings alike.
    LossyPort aPort(a.manager.GetSocket(), 0.05, 17), bPort(b.manager.GetSocket(), 0.05, 23);
    PortHook aHook(a.manager, &aPort), bHook(b.manager, &bPort);
    std::vector<std::string> sent;
    for (int i = 0; i < 20000; ++i) {
        sent.push_back(std::to_string(i));
        ASSERT_TRUE(SendPaced({&a, &b}, a, 0xB2, sent.back(), 1));
        // Twenty a frame, four hundred a second, while datagrams are lost and reordered.
        if (i % 20 == 19) Frame({&a, &b}, clock);
    }
    for (int i = 0; i < 6000 && b.DataOn(1).size() < sent.size(); ++i) Frame({&a, &b}, clock);
    EXPECT_EQ(b.DataOn(1).size(), sent.size());
    EXPECT_TRUE(b.DataOn(1) == sent);
    EXPECT_TRUE(a.disconnections.empty());
    EXPECT_TRUE(b.disconnections.empty());
}
