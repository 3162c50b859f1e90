// The transport's hot paths: the bit stream packing 32-bit values at odd bit offsets, the
// datagram checksum, and building, checksumming and reading a full datagram of 100-byte
// packets, which must not allocate and must cost less than one loopback send and receive of
// the same datagram (timed here alongside).
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/base/BitStream.h"
#include "libs/network/base/SharedHandle.h"
#include "libs/network/match/GS_NetClient.h"
#include "libs/network/match/GS_NetMatchMaker.h"
#include "libs/network/match/NetMatchMakingCallback.h"
#include "libs/network/match/NetSessionFormats.h"
#include "libs/network/mesh/MeshGraph.h"
#include "libs/network/mesh/Peer.h"
#include "libs/network/messages/MessageDispatcher.h"
#include "libs/network/messages/MessageListener.h"
#include "libs/network/transport/ChannelDescriptor.h"
#include "libs/network/transport/DatagramAssembler.h"
#include "libs/network/transport/DatagramChecksum.h"
#include "libs/network/transport/DatagramReader.h"
#include "libs/network/transport/NetPacket.h"
#include "libs/network/transport/UGNetConnection.h"
#include "libs/network/transport/UdpSocket.h"
#include "libs/genericlib/PerformanceClock.h"
#include "libs/network/transport/TransportRandom.h"
#include "libs/network/transport/UGNetworkManager.h"

namespace {

using namespace NET;

constexpr int kValues = 1000;

void BM_BitStreamWrite32AtOddOffsets(benchmark::State& state)
{
    BitStream s(kValues * 4 + 8);
    for (auto _ : state) {
        s.Rewind();
        s.WriteBool(true);
        for (int i = 0; i < kValues; ++i) s.WriteInt32(int32_t(uint32_t(i) * 0x01010101u));
        benchmark::DoNotOptimize(s.GetData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kValues * 4);
}
BENCHMARK(BM_BitStreamWrite32AtOddOffsets);

void BM_BitStreamRead32AtOddOffsets(benchmark::State& state)
{
    BitStream w(kValues * 4 + 8);
    w.WriteBool(true);
    for (int i = 0; i < kValues; ++i) w.WriteInt32(int32_t(uint32_t(i) * 0x01010101u));
    BitStream s(w.GetData(), w.GetByteLength());
    for (auto _ : state) {
        s.SetCursor(1);
        int32_t sum = 0;
        for (int i = 0; i < kValues; ++i) sum += s.ReadInt32();
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kValues * 4);
}
BENCHMARK(BM_BitStreamRead32AtOddOffsets);

void BM_DatagramChecksum(benchmark::State& state)
{
    std::vector<uint8_t> bytes(size_t(state.range(0)));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 29);
    for (auto _ : state) benchmark::DoNotOptimize(DatagramChecksum(bytes.data(), bytes.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_DatagramChecksum)->Arg(1200)->Arg(2400);

const ChannelDescriptor kDescriptors[] = {
    {0, kChannelUnreliable, 1, kModeNormal, 1}, {1, kChannelOrdered, 1, kModeNeverDropped, 0},
    {2, kChannelUnreliable, 1, kModeNormal, 0}, {3, kChannelUnreliable, 0, kModeImmediate, 0},
    {4, kChannelOrdered, 1, kModeNeverDropped, 0},
};

// Eleven 100-byte packets on the match maker's channels, as one flush would take them.
std::vector<NetPacket> HundredBytePackets(const uint8_t* payload)
{
    std::vector<NetPacket> packets;
    for (uint32_t i = 0; i < 12; ++i) {
        NetPacketHeader h;
        h.m_uiChannel = i % 5;
        h.m_uiSequence = 100 + i;
        h.m_uiPacketType = kPacketData;
        packets.emplace_back(h, payload, 100, NetPacket::kBorrow);
    }
    return packets;
}

void BM_DatagramAssembleChecksumParse(benchmark::State& state)
{
    uint8_t payload[100];
    for (int i = 0; i < 100; ++i) payload[i] = uint8_t(i);
    const std::vector<NetPacket> packets = HundredBytePackets(payload);
    DatagramAssembler assembler;
    BitStream send(DatagramReader::kMaxDatagramSize);
    DatagramReader reader;
    NetPacket got;
    uint32_t packetsRead = 0;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        assembler.Begin(send, 0x1234567890ABCDEFull);
        for (const NetPacket& p : packets)
            if (!assembler.Add(p, p.UsesAppendix(kDescriptors, 5))) break;
        const uint32_t length = assembler.Finish();
        if (reader.Open(send.GetData(), length, kDescriptors, 5) != DatagramReader::kValid) state.SkipWithError("bad datagram");
        while (reader.Next(got)) ++packetsRead;
    }
    ReportAllocations(state, before);
    state.counters["packets/datagram"] = benchmark::Counter(double(packetsRead) / double(state.iterations()));
}
BENCHMARK(BM_DatagramAssembleChecksumParse);

// The yardstick: one loopback send and receive of a datagram of the same size.
void BM_LoopbackSendReceive(benchmark::State& state)
{
    UdpSocket a, b;
    if (!a.Open(UGNetAddress(0x7F000001, 0)) || !b.Open(UGNetAddress(0x7F000001, 0))) {
        state.SkipWithError("no loopback socket");
        return;
    }
    const UGNetAddress to = b.GetBoundAddress();
    std::vector<uint8_t> datagram(1160, 0x5A);
    uint8_t buffer[DatagramReader::kMaxDatagramSize];
    UGNetAddress from;
    for (auto _ : state) {
        a.Send(datagram.data(), uint32_t(datagram.size()), to);
        uint32_t length = 0;
        while (length == 0 && b.Receive(buffer, sizeof buffer, from, length) == UdpSocket::kReceiveOk) {
        }
        benchmark::DoNotOptimize(buffer[0]);
    }
}
BENCHMARK(BM_LoopbackSendReceive);

// Two managers on loopback; each frame moves the clock on one 50 ms slice, so that the figure
// is the transport's own cost per message, not the limiter's rate.
struct OrderedReceiver {
    uint64_t received = 0;
    void OnData(uint64_t, uint32_t, BitStream*) { ++received; }
    ConnectionResponse OnRequest(uint64_t, EConnectionResult r, BitStream*, BitStream**) { return r; }
};

std::vector<ChannelDescriptor> MatchChannels() { return std::vector<ChannelDescriptor>(std::begin(kDescriptors), std::end(kDescriptors)); }

// Two managers on loopback, "a" (0xA1) linked to "b" (0xB2), sharing a callback table that
// counts the messages received and accepts every connection.
struct LinkedPair {
    OrderedReceiver sink;
    ZUN::GRetFunctorC<OrderedReceiver, void, uint64_t, uint32_t, BitStream*> onData{&sink, &OrderedReceiver::OnData};
    ZUN::GRetFunctorC<OrderedReceiver, ConnectionResponse, uint64_t, EConnectionResult, BitStream*, BitStream**> onRequest{
        &sink, &OrderedReceiver::OnRequest};
    NetworkCallbacks callbacks;
    UGNetworkManager a, b;

    // False when the link did not come up in ten frames.
    bool Link(const std::vector<ChannelDescriptor>& channels, ScopedManualClock& clock)
    {
        callbacks.m_pDataReceived = &onData;
        callbacks.m_pConnectionRequest = &onRequest;
        for (UGNetworkManager* m : {&a, &b}) {
            m->Initialise(&callbacks, channels, nullptr);
            m->SetBindIp(0x7F000001);
        }
        a.Open(4, 0, 0xA1);
        b.Open(4, 0, 0xB2);
        UGNetAddress to = b.GetLocalAddress();
        to.SetPeerId(0xB2);
        a.Connect(to, nullptr, UGNetworkManager::kConnectDirect);
        for (int i = 0; i < 10; ++i) Frame(clock);
        return a.GetConnectionState(0xB2, nullptr) == AbstractNetConnection::kConnected;
    }
    void Frame(ScopedManualClock& clock)
    {
        a.Update();
        b.Update();
        a.Flush();
        b.Flush();
        clock.AdvanceMs(50);
    }
};

void BM_OrderedMessagesThroughTwoManagers(benchmark::State& state)
{
    ScopedManualClock clock;
    TransportRandom::Seed(5);
    LinkedPair pair;
    UGNetworkManager& a = pair.a;
    const OrderedReceiver& sink = pair.sink;
    auto frame = [&] { pair.Frame(clock); };
    if (!pair.Link(MatchChannels(), clock)) {
        state.SkipWithError("no link");
        return;
    }
    uint8_t body[100];
    for (int i = 0; i < 100; ++i) body[i] = uint8_t(i);
    BitStream message;
    message.WriteBytes(body, 100);
    // Below what the limiter lets through per slice once it has measured the link.
    constexpr int kPerFrame = 12;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPerFrame; ++i) a.SendTo(0xB2, message, 1, kQueueDefault, kModeDefault, 0);
        sent += kPerFrame;
        frame();
    }
    for (int i = 0; i < 200 && sink.received < sent; ++i) frame();
    if (sink.received != sent) {
        std::fprintf(stderr, "sent %llu received %llu dropped %u queued %u resend %u\n", (unsigned long long)sent,
                     (unsigned long long)sink.received, a.GetDroppedForMemory(),
                     a.FindConnectionByPeerId(0xB2) ? a.FindConnectionByPeerId(0xB2)->GetQueuedCount() : 0,
                     a.FindConnectionByPeerId(0xB2) ? a.FindConnectionByPeerId(0xB2)->GetResendQueueLength() : 0);
        state.SkipWithError("messages lost");
    }
    state.SetItemsProcessed(int64_t(sent));
}
BENCHMARK(BM_OrderedMessagesThroughTwoManagers);

// The most of the 2 MB online pool one peer can make this machine hold: a peer (which knows
// its link's token) sends the victim every fragment of messages it may keep at once on two
// ordered and a reliable channel (1-byte last fragments of 255-fragment messages at the
// awaited numbers first, then full ones, then messages for the ordering buffers), floods
// it with packets to acknowledge, and never acknowledges the victim's own never-dropped
// messages. The goal: no more than a sixteenth of the pool (128 KB).
void BM_PoolOnePeerCanPin(benchmark::State& state)
{
    ScopedManualClock clock;
    TransportRandom::Seed(9);
    std::vector<ChannelDescriptor> channels = MatchChannels();
    channels.push_back({5, kChannelReliable, 1, kModeNormal, 0});
    LinkedPair pair;
    UGNetworkManager& peer = pair.a;
    UGNetworkManager& victim = pair.b;
    SharedHandle<UGNetConnection> link = pair.Link(channels, clock) ? victim.FindConnectionByPeerId(0xA1) : SharedHandle<UGNetConnection>();
    if (!link) {
        state.SkipWithError("no link");
        return;
    }
    const uint64_t token = link->GetToken();
    // Drains what the victim sent the peer: the peer reads nothing, acknowledges nothing.
    uint8_t scratch[2400];
    auto drain = [&] {
        UGNetAddress from;
        uint32_t length = 0;
        while (peer.GetSocket().Receive(scratch, sizeof scratch, from, length) == 0 && length) {}
    };
    DatagramAssembler assembler;
    BitStream send(DatagramReader::kMaxDatagramSize);
    auto deliver = [&](const std::vector<NetPacket>& packets) {
        size_t at = 0;
        while (at < packets.size()) {
            assembler.Begin(send, token);
            while (at < packets.size() && assembler.Add(packets[at], false)) ++at;
            const uint32_t n = assembler.Finish();
            peer.GetSocket().Send(send.GetData(), n, victim.GetLocalAddress());
            victim.Update();
            victim.Flush();
            drain();
        }
    };
    std::vector<uint8_t> body(kFragmentSize, 0x5A);
    auto fragment = [&](uint32_t channel, uint32_t first, uint32_t index, uint32_t size) {
        NetPacketHeader h;
        h.m_uiChannel = channel;
        h.m_uiPacketType = kPacketData;
        h.m_uiSequence = (first + index) % kSequenceCount;
        h.m_bHasFragmentInfo = true;
        h.m_uiFragmentCount = 255;
        h.m_uiFragmentIndex = uint8_t(index);
        return NetPacket(h, body.data(), size, NetPacket::kCopy);
    };
    const size_t baseline = LockedHeapUsed();
    size_t most = 0;
    for (auto _ : state) {
        // The peer's own copies (from the same pool in this one process) are gone before the
        // victim's share is measured.
        {
            std::vector<NetPacket> packets;
            for (uint32_t channel : {1u, 4u, 5u}) {
                const uint32_t first = channel == 5 ? 100 : 0;
                packets.push_back(fragment(channel, first, 254, 1));
                for (uint32_t i = 0; i < 254; ++i) packets.push_back(fragment(channel, first, i, kFragmentSize));
                // Messages for the ordering buffer, behind the awaited one.
                for (uint32_t k = 0; k < 255 && channel != 5; ++k) {
                    NetPacketHeader h;
                    h.m_uiChannel = channel;
                    h.m_uiPacketType = kPacketData;
                    h.m_uiSequence = 255 + k;
                    packets.emplace_back(h, body.data(), 600u, NetPacket::kCopy);
                }
            }
            deliver(packets);
        }
        // The victim's own messages to the peer, never acknowledged, until its share is full.
        BitStream message;
        message.WriteBytes(body.data(), 500);
        for (int i = 0; i < 400 && victim.GetConnectionState(0xA1, nullptr) == AbstractNetConnection::kConnected &&
                        link->GetSendRoom() >= UGNetConnection::MessageCost(500);
             ++i)
            victim.SendTo(0xA1, message, 5, kQueueDefault, kModeDefault, 0);
        victim.Update();
        most = std::max(most, LockedHeapUsed() - baseline);
    }
    state.counters["pinned KB"] = benchmark::Counter(double(most) / 1024.0);
    state.counters["receive KB"] = benchmark::Counter(double(link->GetReceiveBudget().GetUsed()) / 1024.0);
    state.counters["send KB"] = benchmark::Counter(double(link->GetQueuedBytes()) / 1024.0);
    if (most > kOnlinePoolSize / kPoolShares) {
        std::fprintf(stderr, "pinned %zu bytes (receive %u, send %u)\n", most, link->GetReceiveBudget().GetUsed(), link->GetQueuedBytes());
        state.SkipWithError("one peer holds more than a sixteenth of the pool");
    }
}
BENCHMARK(BM_PoolOnePeerCanPin)->Iterations(1);

// A flood of garbage, damaged and foreign datagrams against one manager on the real clock:
// how many it handles per second, and by how much one update overruns its 750 µs.
class CountingPort : public DatagramPort {
public:
    explicit CountingPort(UdpSocket& s) : m_socket(s) {}
    int32_t Receive(void* buffer, uint32_t size, UGNetAddress& from, uint32_t& length) override
    {
        const int32_t r = m_socket.Receive(buffer, size, from, length);
        if (r == 0 && length) ++taken;
        return r;
    }
    int32_t Send(const void* data, uint32_t length, const UGNetAddress& to) override { return m_socket.Send(data, length, to); }
    uint64_t taken = 0;

private:
    UdpSocket& m_socket;
};

void BM_UpdateUnderFlood(benchmark::State& state)
{
    UGNetworkManager m;
    NetworkLimits limits;
    limits.m_uiReceiveTimeLimit = uint32_t(state.range(0));
    m.Initialise(nullptr, MatchChannels(), &limits);
    m.SetBindIp(0x7F000001);
    m.Open(4, 0, 0xA1);
    CountingPort port(m.GetSocket());
    m.SetDatagramPort(&port);
    UdpSocket flooder;
    flooder.Open(UGNetAddress(0x7F000001, 0));
    const UGNetAddress to = m.GetLocalAddress();
    std::vector<std::vector<uint8_t>> kinds;
    std::vector<uint8_t> garbage(300);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = uint8_t(i * 97 + 13);
    kinds.push_back(garbage);
    std::vector<uint8_t> damaged = {40, 0, 0x47, 0x55};
    damaged.resize(48, 0x11); // a transport head with a wrong checksum
    kinds.push_back(damaged);
    std::vector<uint8_t> foreign = {40, 0, 0x48, 0x55};
    foreign.resize(48, 0x22);
    kinds.push_back(foreign);
    double busyUs = 0;
    std::vector<double> updates;
    updates.reserve(100000);
    const double limit = double(state.range(0));
    for (auto _ : state) {
        // As many as the socket's receive buffer holds.
        for (int i = 0; i < 200; ++i) {
            const std::vector<uint8_t>& d = kinds[size_t(i) % kinds.size()];
            flooder.Send(d.data(), uint32_t(d.size()), to);
        }
        const uint64_t t0 = PerformanceClock::NowMicroseconds();
        m.Update();
        const double us = double(PerformanceClock::NowMicroseconds() - t0);
        busyUs += us;
        updates.push_back(us);
    }
    // The median update: the worst one on a busy machine is the scheduler's, not ours.
    std::sort(updates.begin(), updates.end());
    const double medianOverrunUs = updates.empty() ? 0.0 : std::max(0.0, updates[updates.size() / 2] - limit);
    // Left over for the next round of sends is read by later updates; count what was taken.
    const double perDatagram = busyUs / double(port.taken ? port.taken : 1);
    state.counters["flood datagrams/s"] = benchmark::Counter(double(port.taken) / (busyUs / 1e6));
    state.counters["median overrun us"] = benchmark::Counter(medianOverrunUs);
    state.counters["median overrun datagrams"] = benchmark::Counter(medianOverrunUs / perDatagram);
}
// The game's 750 µs, and a budget small enough for the flood to reach it.
BENCHMARK(BM_UpdateUnderFlood)->Arg(750)->Arg(100);

} // namespace

// The match graph's routes: a full rebuild of the route cache for 16 machines all linked
// to each other (goal: at least 20,000 a second), and a cached route answer (goal: at least
// 10 million a second, no allocation).
static void LinkSixteen(NET::MeshGraph& g)
{
    g.SetLocalNode(1, "local");
    for (uint64_t id = 2; id <= 16; ++id) g.AddNode(id, "");
    for (uint64_t a = 1; a <= 16; ++a)
        for (uint64_t b = a + 1; b <= 16; ++b) {
            g.AddEdge(a, b);
            NET::EdgeStats s;
            s.m_fLatency = float(20 + (a * 7 + b * 13) % 90);
            g.SetEdgeStats(a, b, s);
        }
}

static void BM_MeshRouteCacheRebuild(benchmark::State& state)
{
    NET::MeshGraph g;
    LinkSixteen(g);
    for (auto _ : state) {
        g.RebuildRouteCache();
        benchmark::DoNotOptimize(g.GetRouteCost(16));
    }
    state.counters["rebuilds/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeshRouteCacheRebuild);

static void BM_MeshCachedRoute(benchmark::State& state)
{
    NET::MeshGraph g;
    LinkSixteen(g);
    g.RebuildRouteCache();
    uint64_t destination = 2;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.GetRoute(destination, 1, 0));
        destination = destination == 16 ? 2 : destination + 1;
    }
    ReportAllocations(state, before);
    state.counters["routes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeshCachedRoute);

// The same cached answer as the transport asks the peer's mesh for it while relaying, for
// the match's own peer (not started: the route needs no socket).
static void BM_PeerMeshCachedRoute(benchmark::State& state)
{
    NET::Peer peer(false);
    NET::PeerMesh& mesh = peer.GetMesh();
    LinkSixteen(mesh.GetGraph());
    benchmark::DoNotOptimize(mesh.GetRoute(2, 1, 0));
    uint64_t destination = 2;
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mesh.GetRoute(destination, 1, 0));
        destination = destination == 16 ? 2 : destination + 1;
    }
    ReportAllocations(state, before);
    state.counters["routes/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerMeshCachedRoute);

// One frame step of a host's match maker in its lobby with 16 clients listed as connected
// and no traffic: operations, clock, latency refresh, peer events and reporting. Goal: no
// heap allocation, under 50 microseconds.
static void BM_MatchMakerLobbyFrame16Clients(benchmark::State& state)
{
    NET::CNetMatchMakingCallback listener;
    NET::CGS_NetMatchMaker host;
    host.Initialise(&listener, 8, 0x63000500);
    host.SetLocalProfile("host", 1);
    host.SetHostingPort(0);
    NET::CGS_NetSessionCreateFormat format;
    format.m_iMaxPlayers = 16;
    host.CreateSession(&format);
    for (int i = 0; i < 10 && host.GetState() != NET::kStateInLobby; ++i) host.Update(0.016f);
    if (host.GetState() != NET::kStateInLobby) {
        state.SkipWithError("the match was not created");
        return;
    }
    for (uint64_t id = 2; id <= 16; ++id) {
        NET::CGS_NetClient* c = host.GetClientList().TakeFromPool();
        c->SetLocalPlayer("member", 0, id);
        c->SetClientId(id);
        host.AddRemoteClient(c, false);
        host.CompleteJoin(c);
    }
    if (host.GetPlayerCount() != 16) {
        state.SkipWithError("16 clients were not listed");
        return;
    }
    for (int i = 0; i < 10; ++i) host.Update(0.016f); // containers at their working size
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) host.Update(0.016f);
    ReportAllocations(state, before);
}
BENCHMARK(BM_MatchMakerLobbyFrame16Clients);

// A 64-byte session message handed to a struct handler and to a cast handler: the dispatch
// path allocates nothing and must pass 2 million messages a second.
struct BenchPayload : SerializableInterface {
    void Write(BitStream& s) const override { s.WriteBytes(m_aBytes, sizeof m_aBytes); }
    bool Read(BitStream& s) override
    {
        s.ReadBytes(m_aBytes, sizeof m_aBytes);
        return true;
    }
    uint8_t m_aBytes[63] = {};
};
struct BenchCast {
    static constexpr uint32_t kSize = 64;
    void Read(BitStream& s)
    {
        s.SkipBytes(4);
        for (int32_t& v : m_aValues) v = s.ReadInt32();
    }
    int32_t m_aValues[15] = {};
};
struct BenchReceiver : MessageListener {
    BenchReceiver()
    {
        ListenStruct(200, &BenchReceiver::OnStruct);
        ListenCast(201, &BenchReceiver::OnCast);
    }
    void OnStruct(BenchPayload* p, uint64_t) { sum += p->m_aBytes[62]; }
    void OnCast(const BenchCast* c) { sum += uint64_t(c->m_aValues[14]); }
    uint64_t sum = 0;
};

void BM_DispatchSixtyFourByteMessage(benchmark::State& state)
{
    BenchReceiver receiver;
    uint8_t message[64];
    for (int i = 0; i < 64; ++i) message[i] = uint8_t(i);
    message[0] = uint8_t(state.range(0));
    MessageDispatcher& dispatcher = MessageDispatcher::Instance();
    const uint64_t before = AllocationsSoFar();
    for (auto _ : state) dispatcher.Dispatch(message, sizeof message, nullptr);
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(receiver.sum);
    state.counters["messages/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DispatchSixtyFourByteMessage)->Arg(200)->Arg(201);


int main(int argc, char** argv)
{
    CreateLockedHeap();
    // The count must see allocations, or "0 heap allocs" would mean nothing. The block's
    // address escapes, so the compiler cannot leave out the pair of calls.
    const uint64_t before = AllocationsSoFar();
    int* probe = new int(1);
    benchmark::DoNotOptimize(probe);
    benchmark::ClobberMemory();
    delete probe;
    if (AllocationsSoFar() == before) {
        std::fprintf(stderr, "heap allocations are not being counted\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
