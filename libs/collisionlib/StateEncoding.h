// How frames and terrain followers put their values on the network's bit streams: exactly,
// as 32-bit floats, or compact, quantised to the ranges a race world needs.
#pragma once
#include "platform/engine/Math.h"

namespace NET {
class BitStream;
}

namespace CollisionLib {

// A compact value: clamped to [min, max] and sent as a step count of `bits` bits. A range
// that bounds its value (a level from 0 to 1, a momentum no car reaches) holds the exact
// form too: a received exact value outside it is no state of the simulation.
struct QuantizedRange {
    float min;
    float max;
    int bits;
    bool bounds = false;
};

// The same for the three components of a vector.
struct QuantizedVectorRange {
    QuantizedRange x, y, z;
};

// Where anything in a race world can stand: wider across the ground than up. A received
// exact position outside this box is no place of the world.
inline constexpr QuantizedVectorRange kWorldPositionRange{
    {-20000.0f, 20000.0f, 24, true}, {-10000.0f, 10000.0f, 24, true}, {-20000.0f, 20000.0f, 24, true}};
// A component of a unit vector or of a rotation quaternion.
inline constexpr QuantizedRange kUnitComponentRange{-1.0f, 1.0f, 16};
inline constexpr QuantizedVectorRange kUnitVectorRange{kUnitComponentRange, kUnitComponentRange,
                                                       kUnitComponentRange};

void WriteStateValue(NET::BitStream& stream, float value, const QuantizedRange& range, bool compact);
// An exact value outside a bounding range reads as NaN, which every state reader refuses
// with the rest of its record.
float ReadStateValue(NET::BitStream& stream, const QuantizedRange& range, bool compact);
// Whether an exact value may stand in a state record of that range: finite, and within
// the range when it bounds its value.
bool IsStateValue(float value, const QuantizedRange& range);
// x, y, z in that order.
void WriteStateVector(NET::BitStream& stream, const ZUN::GVector3& v, const QuantizedVectorRange& range, bool compact);
ZUN::GVector3 ReadStateVector(NET::BitStream& stream, const QuantizedVectorRange& range, bool compact);

} // namespace CollisionLib
