// The transport's hot paths: the bit stream packing 32-bit values at odd bit offsets, the
// datagram checksum, and building, checksumming and reading a full datagram of 100-byte
// packets, which must not allocate and must cost less than one loopback send and receive of
// the same datagram (timed here alongside).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "libs/genericlib/Memory.h"
#include "libs/network/BitStream.h"
#include "libs/network/ChannelDescriptor.h"
#include "libs/network/DatagramAssembler.h"
#include "libs/network/DatagramChecksum.h"
#include "libs/network/DatagramReader.h"
#include "libs/network/NetPacket.h"
#include "libs/network/UdpSocket.h"

namespace {
std::atomic<uint64_t> g_heapAllocations{0};
}
// Every heap allocation of the process, operator new included (it comes here through malloc).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* malloc(size_t n)
{
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m)
{
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n)
{
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n)
{
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) { return memalign(a, n); }
int posix_memalign(void** out, size_t a, size_t n)
{
    void* p = memalign(a, n);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
}

namespace {

using namespace NET;

void ReportHeap(benchmark::State& state, uint64_t before)
{
    const uint64_t made = g_heapAllocations.load() - before;
    state.counters["heap allocs/iter"] = benchmark::Counter(double(made) / double(state.iterations()));
}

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
    const uint64_t before = g_heapAllocations.load();
    for (auto _ : state) {
        assembler.Begin(send);
        for (const NetPacket& p : packets)
            if (!assembler.Add(p, p.UsesAppendix(kDescriptors, 5))) break;
        const uint32_t length = assembler.Finish();
        if (reader.Open(send.GetData(), length, kDescriptors, 5) != DatagramReader::kValid) state.SkipWithError("bad datagram");
        while (reader.Next(got)) ++packetsRead;
    }
    ReportHeap(state, before);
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

} // namespace

int main(int argc, char** argv)
{
    CreateLockedHeap();
    // The count must see allocations, or "0 heap allocs" would mean nothing.
    const uint64_t before = g_heapAllocations.load();
    delete new int(1);
    if (g_heapAllocations.load() == before) std::fprintf(stderr, "heap allocations are not being counted\n");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
