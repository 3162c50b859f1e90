// Little-endian values appended to a track file being built (".adj" maps and ".buf" spline
// packages), the counterpart of the bounds-checked reader the loaders use.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/LittleEndian.h"

namespace CollisionLib::TrackFileBytes {

template <typename T>
inline void Put(ZUN::CGrowableArray<uint8_t>& out, T v)
{
    uint8_t bytes[sizeof(T)];
    ZUN::StoreLittleEndian(bytes, v);
    for (uint8_t b : bytes) out.PushBack(b);
}
inline void PutU8(ZUN::CGrowableArray<uint8_t>& out, uint8_t v) { out.PushBack(v); }
inline void PutU16(ZUN::CGrowableArray<uint8_t>& out, uint16_t v) { Put(out, v); }
inline void PutU32(ZUN::CGrowableArray<uint8_t>& out, uint32_t v) { Put(out, v); }
inline void PutI32(ZUN::CGrowableArray<uint8_t>& out, int32_t v) { PutU32(out, uint32_t(v)); }
inline void PutFloat(ZUN::CGrowableArray<uint8_t>& out, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}
inline void PutZeros(ZUN::CGrowableArray<uint8_t>& out, size_t n)
{
    for (size_t i = 0; i < n; ++i) out.PushBack(0);
}

} // namespace CollisionLib::TrackFileBytes
