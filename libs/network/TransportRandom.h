// The transport's own random numbers: first sequence numbers of channels and connections and
// the draw of the send queue. Seeded from the system on first use; tests fix the seed so
// that sequences and queue choices repeat.
#pragma once
#include <cstdint>

namespace NET {

class TransportRandom {
public:
    // A value in [0, 2^31).
    static uint32_t Next();
    // A sequence number in [0, 2048).
    static uint32_t NextSequence() { return Next() % 2048; }
    static void Seed(uint64_t seed);
};

} // namespace NET
