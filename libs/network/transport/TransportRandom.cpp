// A xorshift generator behind a lock-free state: the transport runs on the main thread, the
// atomic only keeps a test's seeding and a reader from tearing the state.
#include "libs/network/transport/TransportRandom.h"

#include <atomic>
#include <random>

namespace NET {

namespace {

uint64_t Mix(uint64_t z)
{
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return z ? z : 0x2545F4914F6CDD1Dull;
}

std::atomic<bool> g_seeded{false};
std::atomic<uint64_t> g_seed{0};

std::atomic<uint64_t>& GeneratorState()
{
    static std::atomic<uint64_t> state{[] {
        std::random_device device;
        return Mix((uint64_t(device()) << 32) ^ device());
    }()};
    return state;
}

} // namespace

uint32_t TransportRandom::Next()
{
    std::atomic<uint64_t>& state = GeneratorState();
    uint64_t x = state.load(std::memory_order_relaxed);
    x ^= x >> 12;
    x ^= x << 25;
    x ^= x >> 27;
    state.store(x, std::memory_order_relaxed);
    return uint32_t((x * 0x2545F4914F6CDD1Dull) >> 33);
}

uint32_t TransportRandom::NextTokenHalf(uint64_t machine, uint64_t draw)
{
    uint32_t half = 0;
    while (half == 0) {
        if (g_seeded.load(std::memory_order_relaxed)) {
            half = uint32_t(Mix(g_seed.load(std::memory_order_relaxed) ^ Mix(machine) ^ Mix(draw * 0x9E37u + 1)) >> 16);
            ++draw;
        } else {
            std::random_device device;
            half = uint32_t(device());
        }
    }
    return half;
}

void TransportRandom::Seed(uint64_t seed)
{
    GeneratorState().store(Mix(seed), std::memory_order_relaxed);
    g_seed.store(seed, std::memory_order_relaxed);
    g_seeded.store(true, std::memory_order_relaxed);
}

} // namespace NET
