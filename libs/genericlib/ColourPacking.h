// Packing colours into the engine's 32-bit colour (memory order blue, green, red, alpha):
// the HUD and menu code builds tints from float components.
#pragma once
#include <cstdint>

#include "platform/engine/Math.h"

// Each byte is the integer part of component x 255.01, so 1.0 gives 255 and 0.5 gives 127.
ZUN::GColor PackColourFromFloats(float red, float green, float blue, float alpha);
void SetColorBytes(ZUN::GColor& colour, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
// The alpha byte (the fourth in memory).
void SetByteAt3(ZUN::GColor& colour, uint8_t alpha);
