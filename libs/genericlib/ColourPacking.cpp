// Packing colours into the engine's 32-bit colour.
#include "libs/genericlib/ColourPacking.h"

#include <cmath>

namespace {

// The integer part of the component times the single-precision 255.01 (255.00999450683594),
// kept to its low byte. Values no integer can hold (NaN, huge) give 0
// instead of an undefined conversion.
uint8_t ChannelByte(float component)
{
    const double scaled = std::trunc(double(component) * double(255.01f));
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) return 0;
    return static_cast<uint8_t>(static_cast<int32_t>(scaled));
}

} // namespace

ZUN::GColor PackColourFromFloats(float red, float green, float blue, float alpha)
{
    ZUN::GColor c;
    SetColorBytes(c, ChannelByte(red), ChannelByte(green), ChannelByte(blue), ChannelByte(alpha));
    return c;
}

void SetColorBytes(ZUN::GColor& colour, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    colour.b = blue;
    colour.g = green;
    colour.r = red;
    colour.a = alpha;
}

void SetByteAt3(ZUN::GColor& colour, uint8_t alpha) { colour.a = alpha; }
