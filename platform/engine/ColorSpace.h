// The engine's colour-space helpers: 8-bit RGB to hue, saturation and value and back.
// Hue runs 0..1 around the colour wheel (0 red, 1/3 green, 2/3 blue) and wraps; saturation
// and value run 0..1.
#pragma once
#include <cstdint>

namespace ZUN {

void RGB2HSV(uint8_t r, uint8_t g, uint8_t b, float* h, float* s, float* v);
// A hue outside 0..1 wraps; saturation and value are clamped to 0..1. Rounded to bytes.
void HSV2RGB(float h, float s, float v, uint8_t* r, uint8_t* g, uint8_t* b);

} // namespace ZUN
