// Render states fall into four groups that a state cache marks as changed together.
#pragma once
#include <cstdint>

// 1 below 25, 2 for 25 to 32, 4 for 33 to 42, 8 for 43 to 67, 0xFFFFFFFF above.
uint32_t RenderStateGroupBit(uint32_t state);
// 1 to 4 for the group bits 1, 2, 4, 8; 0 otherwise.
uint32_t RenderStateGroupIndex(uint32_t state);
