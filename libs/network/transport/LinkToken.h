// The token that binds a datagram to its link. The connecting side offers the high half in
// its hello (the low half 0); the answering side adds the low half, and from its answer on
// every datagram of the link carries the whole token in its head. A machine that cannot
// see the link's datagrams cannot know it: a datagram with another token is refused before
// any of its packets is read.
#pragma once
#include <cstdint>


namespace NET {

struct LinkToken {
    static constexpr uint64_t kHighHalf = 0xFFFFFFFF00000000ull;

    // A hello's offer: a random half (never 0) high, the low half 0.
    static uint64_t MakeOffer(uint32_t half) { return uint64_t(half) << 32; }
    // The link's token: the offer's half and a random half (never 0) of the answering side.
    static uint64_t Complete(uint64_t offer, uint32_t half) { return (offer & kHighHalf) | half; }
    static bool IsOffer(uint64_t token) { return token != 0 && (token & ~kHighHalf) == 0; }
    static bool IsComplete(uint64_t token) { return (token & kHighHalf) != 0 && (token & ~kHighHalf) != 0; }
    static bool SameOffer(uint64_t a, uint64_t b) { return (a & kHighHalf) == (b & kHighHalf) && (a & kHighHalf) != 0; }
};

} // namespace NET
