// Helpers of the track-surface tests: little- and big-endian byte writers for pinning file
// layouts, the catalogue materials the test maps name, and small meshes.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "libs/collisionlib/AdjMap.h"
#include "libs/collisionlib/AdjMapBuilder.h"
#include "libs/collisionlib/MaterialsCatalog.h"

namespace SurfaceTest {

struct Bytes {
    std::vector<uint8_t> data;
    bool bigEndian = false;

    Bytes& U8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    Bytes& U16(uint16_t v)
    {
        if (bigEndian) {
            data.push_back(uint8_t(v >> 8));
            data.push_back(uint8_t(v));
        } else {
            data.push_back(uint8_t(v));
            data.push_back(uint8_t(v >> 8));
        }
        return *this;
    }
    Bytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i) data.push_back(uint8_t(v >> (8 * (bigEndian ? 3 - i : i))));
        return *this;
    }
    Bytes& I32(int32_t v) { return U32(uint32_t(v)); }
    Bytes& F32(float f)
    {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        return U32(bits);
    }
    Bytes& Text(const char* s)
    {
        while (*s) data.push_back(uint8_t(*s++));
        return *this;
    }
    Bytes& Zeros(size_t n)
    {
        data.insert(data.end(), n, 0);
        return *this;
    }
    // A zero-padded 64-byte name field.
    Bytes& Name64(const char* s)
    {
        const size_t n = std::strlen(s);
        Text(s);
        return Zeros(64 - n);
    }
    size_t Size() const { return data.size(); }
};

// The materials the test maps name, in the process-wide catalogue (added once).
inline void EnsureTestMaterials()
{
    CollisionLib::MaterialsCatalog* c = CollisionLib::MaterialsCatalog::GetInstance();
    for (const char* name : {"TARMAC", "GRASS", "GRAVEL"})
        if (!c->FindMaterial(ZUN::CObjectId(name))) c->AddMaterial(ZUN::CObjectId(name));
}

inline const CollisionLib::MaterialEntry* Material(const char* name)
{
    return CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId(name));
}

// A flat strip along +z: `columns` cells across (x from 0, `cell` wide), `rows` cells long.
// Column c's material is materials[c]; the outer long edges carry border code 7.
inline std::vector<uint8_t> BuildStrip(int columns, int rows, float cell, const std::vector<std::string>& materials,
                                       float height = 0.0f)
{
    CollisionLib::AdjMapBuilder b;
    auto vid = [&](int c, int r) { return r * (columns + 1) + c; };
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) b.AddVertex(ZUN::GVector3{c * cell, height, r * cell});
    for (int c = 0; c < columns; ++c) {
        b.BeginGroup(materials[size_t(c)]);
        for (int r = 0; r < rows; ++r) {
            b.AddTriangle(vid(c, r), vid(c + 1, r), vid(c + 1, r + 1));
            b.AddTriangle(vid(c, r), vid(c + 1, r + 1), vid(c, r + 1));
        }
    }
    for (int r = 0; r < rows; ++r) {
        b.SetBorderCode(vid(0, r), vid(0, r + 1), 7);
        b.SetBorderCode(vid(columns, r), vid(columns, r + 1), 7);
    }
    ZUN::CGrowableArray<uint8_t> bytes;
    ZUN::TString error;
    if (!b.Build(bytes, error)) return {};
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

} // namespace SurfaceTest
