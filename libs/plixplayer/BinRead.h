// The records movie payloads share (STRING, RECT, MATRIX, RGBA, CXFORM), read through the
// bounded cursor: a record that does not fit its payload fails the cursor.
#pragma once
#include <cstdint>
#include <cstring>

#include "libs/genericlib/ByteReader.h"
#include "libs/plixplayer/ColorTransform.h"
#include "libs/plixplayer/Rect.h"
#include "platform/engine/Math.h"

namespace PlixBin {

// A STRING used in place: its 16-bit length is read signed and counts the terminating NUL,
// so a length below 1, or L bytes whose last is not NUL, is refused.
inline bool ReadString(ZUN::ByteReader& r, const char** out)
{
    const int16_t length = int16_t(r.ReadU16());
    if (!r.Ok() || length < 1 || !r.Has(size_t(length))) {
        r.Fail();
        *out = "";
        return false;
    }
    const char* text = reinterpret_cast<const char*>(r.Current());
    if (text[length - 1] != '\0') {
        r.Fail();
        *out = "";
        return false;
    }
    r.Skip(size_t(length));
    *out = text;
    return true;
}

// A STRING copied into a buffer of `capacity` bytes: at most capacity - 1 characters kept.
inline bool ReadStringCopy(ZUN::ByteReader& r, char* buffer, size_t capacity)
{
    const char* text = "";
    const bool ok = ReadString(r, &text);
    const size_t n = std::min(std::strlen(text), capacity - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return ok;
}

inline CXR_ZRect ReadRect(ZUN::ByteReader& r)
{
    CXR_ZRect rect;
    rect.left = float(r.ReadI32());
    rect.top = float(r.ReadI32());
    rect.right = float(r.ReadI32());
    rect.bottom = float(r.ReadI32());
    return rect;
}

// a, d, b, c, tx, ty in the file; (x, y) maps to (a x + c y + tx, b x + d y + ty).
inline ZUN::GMatrix ReadMatrix(ZUN::ByteReader& r)
{
    ZUN::GMatrix m;
    m.SetIdentity();
    m.m[0][0] = r.ReadFloat();
    m.m[1][1] = r.ReadFloat();
    m.m[0][1] = r.ReadFloat();
    m.m[1][0] = r.ReadFloat();
    m.m[3][0] = r.ReadFloat();
    m.m[3][1] = r.ReadFloat();
    return m;
}

// Bytes red, green, blue, alpha to 0xAARRGGBB.
inline uint32_t ReadRgba(ZUN::ByteReader& r)
{
    const uint32_t red = r.ReadU8(), green = r.ReadU8(), blue = r.ReadU8(), alpha = r.ReadU8();
    return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

inline CXR_ZColorTransform ReadCxform(ZUN::ByteReader& r)
{
    CXR_ZColorTransform t;
    for (int16_t& v : t.mul) v = int16_t(r.ReadU16());
    for (int16_t& v : t.add) v = int16_t(r.ReadU16());
    return t;
}

} // namespace PlixBin
