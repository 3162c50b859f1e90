// Pairs of 32-bit words the movie data stores biased by 0x80000000 (so that they sort as
// unsigned numbers): the movie player takes the bias off both words before use.
#pragma once
#include <cstdint>

struct CXR_ZWordPair {
    uint32_t first = 0;
    uint32_t second = 0;
};

// Writes both words of `pair` less 0x80000000 (modulo 2^32) into `out` and returns `out`.
CXR_ZWordPair& UnbiasPair(CXR_ZWordPair& out, const CXR_ZWordPair& pair);
