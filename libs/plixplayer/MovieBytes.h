// Little-endian byte building for movie files: the records payloads share (STRING, RECT,
// MATRIX, RGBA, CXFORM) written as the player reads them.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "libs/plixplayer/ColorTransform.h"

class MovieBytes {
public:
    MovieBytes& U8(uint32_t v)
    {
        m_bytes.push_back(uint8_t(v));
        return *this;
    }
    MovieBytes& U16(uint32_t v) { return U8(v).U8(v >> 8); }
    MovieBytes& U32(uint32_t v) { return U16(v).U16(v >> 16); }
    MovieBytes& I32(int32_t v) { return U32(uint32_t(v)); }
    MovieBytes& Float(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return U32(bits);
    }
    MovieBytes& Double(double d)
    {
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        return U32(uint32_t(bits)).U32(uint32_t(bits >> 32));
    }
    // 16-bit length counting the terminating NUL, the characters, the NUL.
    MovieBytes& String(std::string_view s)
    {
        U16(uint32_t(s.size() + 1));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return U8(0);
    }
    MovieBytes& Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        return I32(left).I32(top).I32(right).I32(bottom);
    }
    // a (scale x), d (scale y), b, c, tx, ty: (x, y) maps to (a x + c y + tx, b x + d y + ty).
    MovieBytes& Matrix(float a, float d, float b, float c, float tx, float ty)
    {
        return Float(a).Float(d).Float(b).Float(c).Float(tx).Float(ty);
    }
    // 0xRRGGBBAA written as the bytes red, green, blue, alpha.
    MovieBytes& Rgba(uint32_t rgba) { return U8(rgba >> 24).U8(rgba >> 16).U8(rgba >> 8).U8(rgba); }
    MovieBytes& Cxform(const CXR_ZColorTransform& t)
    {
        for (int16_t v : t.mul) U16(uint16_t(v));
        for (int16_t v : t.add) U16(uint16_t(v));
        return *this;
    }
    MovieBytes& Raw(const std::vector<uint8_t>& bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<uint8_t>& Get() const { return m_bytes; }
    std::vector<uint8_t>& Get() { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};
