// Exact and compact values of frame and follower states on bit streams.
#include "libs/collisionlib/StateEncoding.h"

#include <cmath>
#include <limits>

#include "libs/network/base/BitStream.h"

namespace CollisionLib {

// Each value travels either exactly or quantised, and nothing on the stream tells which, so the
// reader must pass the same range and compact flag as the writer. Exact values are written
// unchecked and tested on reading.
void WriteStateValue(NET::BitStream& stream, float value, const QuantizedRange& range, bool compact)
{
    if (compact) stream.WriteQuantizedFloat(value, range.min, range.max, range.bits);
    else stream.WriteFloat(value);
}

float ReadStateValue(NET::BitStream& stream, const QuantizedRange& range, bool compact)
{
    if (compact) return stream.ReadQuantizedFloat(range.min, range.max, range.bits);
    const float value = stream.ReadFloat();
    // With kWorldPositionRange an exact x of 25000 comes back as NaN; callers need an isnan test,
    // as NaN equals nothing.
    return IsStateValue(value, range) ? value : std::numeric_limits<float>::quiet_NaN();
}

bool IsStateValue(float value, const QuantizedRange& range)
{
    return std::isfinite(value) && (!range.bounds || (value >= range.min && value <= range.max));
}

void WriteStateVector(NET::BitStream& stream, const ZUN::GVector3& v, const QuantizedVectorRange& range, bool compact)
{
    WriteStateValue(stream, v.x, range.x, compact);
    WriteStateValue(stream, v.y, range.y, compact);
    WriteStateValue(stream, v.z, range.z, compact);
}

ZUN::GVector3 ReadStateVector(NET::BitStream& stream, const QuantizedVectorRange& range, bool compact)
{
    ZUN::GVector3 v;
    // All three components are read even if one is refused, which keeps the stream in step.
    v.x = ReadStateValue(stream, range.x, compact);
    v.y = ReadStateValue(stream, range.y, compact);
    v.z = ReadStateValue(stream, range.z, compact);
    return v;
}

} // namespace CollisionLib
