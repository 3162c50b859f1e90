// The transport's own random numbers: first sequence numbers of channels and connections,
// the draw of the send queue, and the tokens that bind datagrams to their link. Seeded from
// the system on first use; tests fix the seed so that sequences, queue choices and tokens
// repeat.
#pragma once
#include <cstdint>

namespace NET {

class TransportRandom {
public:
    // A value in [0, 2^31).
    static uint32_t Next();
    // A sequence number in [0, 2048).
    static uint32_t NextSequence() { return Next() % 2048; }
    // A link token's half, never 0: from the system's own unpredictable source (a token is
    // what keeps a forger who cannot see the link out of it); once a test fixed the seed,
    // a fixed function of the seed, the drawing machine's id and its count of draws, so that
    // a machine's tokens repeat whatever other machines drew.
    static uint32_t NextTokenHalf(uint64_t machine, uint64_t draw);
    static void Seed(uint64_t seed);
};

} // namespace NET
