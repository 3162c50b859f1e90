/*
 * Subtracts the bias with wrapping unsigned arithmetic: 0x80000001 becomes 1, 0 becomes
 * 0x80000000.
 */
#include "libs/plixplayer/UnbiasPair.h"

CXR_ZWordPair& UnbiasPair(CXR_ZWordPair& out, const CXR_ZWordPair& pair)
{
    constexpr uint32_t kBias = 0x80000000u;
    const CXR_ZWordPair in = pair; // `out` may be `pair`
    out.first = in.first - kBias;
    out.second = in.second - kBias;
    return out;
}
