/*
 * Sorts a render state number into a group by ascending limits; the index is derived from the bit,
 * so the limits stand once.
 */
#include "libs/renderlib/util/RenderStateGroup.h"

uint32_t RenderStateGroupBit(uint32_t state)
{
    if (state < 25) return 1;
    if (state <= 32) return 2;
    if (state <= 42) return 4;
    if (state <= 67) return 8;
    return 0xFFFFFFFFu;
}

uint32_t RenderStateGroupIndex(uint32_t state)
{
    switch (RenderStateGroupBit(state)) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    default: return 0;
    }
}
