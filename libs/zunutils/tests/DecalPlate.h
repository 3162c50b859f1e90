// The plate the decal tests project onto, shared by the processor's and the GPU's tests: two
// triangles in the plane z = 0 whose texture coordinates run from 0.05 to 0.95, a texture
// coordinate (u, v) lying at x = 8u, y = 8 - 8v. On a 64-texel target texel (i, j) takes the
// point at (u, v) = (i, j) / 64, so texels lie every 1/8 m: boxes whose faces sit on odd
// sixteenths of a metre never cut through a texel.
#pragma once
#include <array>
#include <cstring>
#include <vector>

#include "platform/render/IndexBuffer.h"
#include "platform/render/Texture.h"
#include "platform/render/Mesh.h"
#include "platform/render/VertexBuffer.h"
#include "platform/render/VertexDeclaration.h"

namespace DecalPlate {

// The mesh, with one reference for the caller. `withCoordinates` false leaves the texture
// coordinates out; `badIndex` names a vertex the plate does not have; `coordinateScale`
// multiplies the texture coordinates (not the places), for coordinates far off the picture.
inline ZUN::CMesh* Make(bool withCoordinates = true, bool badIndex = false, float coordinateScale = 1.0f)
{
    using VD = ZUN::CVertexDeclaration;
    const ZUN::SVertexElement full[] = {{0, VD::kTypeFloat3, VD::kUsagePosition, 0},
                                        {12, VD::kTypeFloat2, VD::kUsageTexCoord, 0},
                                        {0, VD::kTypeEnd, 0, 0}};
    const ZUN::SVertexElement bare[] = {{0, VD::kTypeFloat3, VD::kUsagePosition, 0},
                                        {12, VD::kTypeFloat2, VD::kUsageBlendWeight, 0},
                                        {0, VD::kTypeEnd, 0, 0}};
    const float corners[4][2] = {{0.05f, 0.05f}, {0.95f, 0.05f}, {0.95f, 0.95f}, {0.05f, 0.95f}};
    std::vector<float> vertices;
    for (const auto& c : corners) vertices.insert(vertices.end(), {8 * c[0], 8 - 8 * c[1], 0.0f, c[0] * coordinateScale, c[1] * coordinateScale});
    std::vector<uint8_t> bytes(vertices.size() * 4);
    std::memcpy(bytes.data(), vertices.data(), bytes.size());
    auto* buffer = new ZUN::IVertexBuffer(0, 4, withCoordinates ? full : bare, 0, &bytes);
    ZUN::ObjectRef::AddRef(buffer);
    const uint16_t order[6] = {0, 1, 2, 0, 2, uint16_t(badIndex ? 9 : 3)};
    std::vector<uint8_t> indexBytes(sizeof order);
    std::memcpy(indexBytes.data(), order, sizeof order);
    auto* indices = new ZUN::IIndexBuffer(0, 6, 0, ZUN::IIndexBuffer::kFormatIndex16, &indexBytes);
    ZUN::ObjectRef::AddRef(indices);
    auto* mesh = new ZUN::CMesh;
    ZUN::ObjectRef::AddRef(mesh);
    mesh->SetType(ZUN::CMesh::kTriangleList);
    mesh->AddVertexBuffer(buffer);
    mesh->AddIndexBuffer(indices);
    ZUN::ObjectRef::Release(buffer);
    ZUN::ObjectRef::Release(indices);
    return mesh;
}

// A decal box of centre (cx, cy, cz) and half-axes hx, hy, hz along x, y, z.
inline ZUN::GMatrix Box(float cx, float cy, float cz, float hx, float hy, float hz)
{
    ZUN::GMatrix m = ZUN::GMatrix::IDENTITY;
    m.m[0][0] = hx;
    m.m[1][1] = hy;
    m.m[2][2] = hz;
    m.m[3][0] = cx;
    m.m[3][1] = cy;
    m.m[3][2] = cz;
    return m;
}

// A picture keeping 8-bit colour pixels (bytes blue, green, red, alpha) whose texel (x, y)
// is `texel(x, y)` as red, green, blue, alpha; one reference for the caller.
template <typename Texel>
ZUN::ITexture* Picture(uint32_t width, uint32_t height, uint32_t usage, Texel texel)
{
    auto* t = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    if (t->Create(width, height, 1, ZUN::kFormatColor, 0, 0, usage, 0, 0) != 1) {
        ZUN::ObjectRef::Release(t);
        return nullptr;
    }
    uint32_t pitch = 0;
    auto* bytes = static_cast<uint8_t*>(t->LockLevel(0, &pitch));
    if (!bytes) return t;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const std::array<uint8_t, 4> c = texel(x, y);
            uint8_t* d = bytes + size_t(y) * pitch + size_t(x) * 4;
            d[0] = c[2];
            d[1] = c[1];
            d[2] = c[0];
            d[3] = c[3];
        }
    t->UnlockLevel(0);
    return t;
}

// The decal picture of the tests: yellow in its left half, blue in its right, opaque; and
// the mask: white but for its two lowest rows (v from 0.75), which cut the decal.
inline ZUN::ITexture* TwoColourDecal(uint32_t usage)
{
    return Picture(8, 8, usage, [](uint32_t x, uint32_t) {
        return x < 4 ? std::array<uint8_t, 4>{255, 255, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
    });
}
inline ZUN::ITexture* LowRowsCutMask(uint32_t usage)
{
    return Picture(8, 8, usage, [](uint32_t, uint32_t y) {
        const uint8_t v = y < 6 ? 255 : 0;
        return std::array<uint8_t, 4>{v, v, v, 255};
    });
}

} // namespace DecalPlate
