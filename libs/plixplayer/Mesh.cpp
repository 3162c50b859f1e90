/*
 * Turns a triangulated outline or a stroked line into flat per-vertex arrays and sends them to the
 * UI renderer as one batch. Building fills the positions, colours and two sets of texture
 * coordinates, one for the texture built in and one for a texture shown over it; whether a
 * replacement texture is set picks the set in use. Transformed colours are cached beside the
 * source colours and worked out again only when the transform or a source colour changes. For a
 * replacement picture to span an untextured mesh, its bounds must be laid before the texture is
 * set.
 */
#include "libs/plixplayer/Mesh.h"

#include <cmath>

#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/FillPath.h"
#include "libs/plixplayer/LinePath.h"
#include "libs/plixplayer/Triangulate.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"
#include "ui/render/TextureEntry.h"

void CXR_ZMesh::BuildFill(const CXR_ZFillPath& path)
{
    std::vector<uint16_t> indices;
    CXR_ZTriangulate(path.GetPositions().data(), path.GetPointCount(), &indices);
    // Three points are their own triangle, in the order given, even when they lie in a row.
    if (path.GetPointCount() == 3 && indices.size() < 3) indices = {0, 1, 2};
    m_iKind = kTriangleList;
    // The batch carries no index buffer, so each triangle gets its own three vertices: four points
    // cut into two triangles become six vertices, and recolouring a shared corner means setting
    // every copy of it.
    m_uiCount = static_cast<uint32_t>(indices.size());
    m_positions.resize(m_uiCount);
    m_uvs.resize(m_uiCount);
    m_colours.resize(m_uiCount);
    for (uint32_t i = 0; i < m_uiCount; ++i) path.GetVertex(indices[i], &m_positions[i], &m_uvs[i], &m_colours[i]);
    m_transformed = m_colours;
    m_pTexture = m_pInitialTexture = path.GetTexture();
    // The texture's own coordinate mapping is the identity until texture entries carry one.
    m_mappedUvs = m_uvs;
    m_initialMappedUvs = m_uvs;
    m_bDirty = false;
}

void CXR_ZMesh::BuildLine(const CXR_ZLinePath& stroked)
{
    m_iKind = kTriangleStrip;
    m_uiCount = stroked.GetPointCount();
    m_positions = stroked.GetPoints();
    m_uvs.assign(m_uiCount, ZUN::GVector2{0.0f, 0.0f});
    m_mappedUvs = m_uvs;
    m_initialMappedUvs = m_uvs;
    m_colours.assign(m_uiCount, stroked.GetColor());
    m_transformed = m_colours;
    m_pTexture = m_pInitialTexture = nullptr;
    m_bDirty = false;
}

void CXR_ZMesh::CopyFrom(const CXR_ZMesh& o)
{
    if (&o == this) return;
    m_iKind = o.m_iKind;
    m_positions = o.m_positions;
    m_uvs = o.m_uvs;
    m_mappedUvs = o.m_mappedUvs;
    m_colours = o.m_colours;
    m_transformed = o.m_transformed;
    // The cached colours, the transform they were made with and the dirty flag travel together;
    // copying only some of them would let the copy draw stale colours.
    m_lastTransform = o.m_lastTransform;
    m_uiCount = o.m_uiCount;
    // Only the pointers are copied, so both meshes show the same textures and neither holds a
    // reference.
    m_pTexture = o.m_pTexture;
    m_pInitialTexture = o.m_pInitialTexture;
    m_initialMappedUvs = o.m_initialMappedUvs;
    m_pictureUvs = o.m_pictureUvs;
    m_bDirty = o.m_bDirty;
}

uint32_t CXR_ZMesh::TransformColor(uint32_t colour, const CXR_ZColorTransform& t)
{
    // Transform channels 0-3 are red, green, blue, alpha; the packed colour is 0xAARRGGBB.
    static const int kShift[4] = {16, 8, 0, 24};
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        int32_t c = static_cast<int32_t>((colour >> kShift[i]) & 0xFFu);
        // A multiplier of 256 leaves a channel as it is. With multiplier 128 and offset 10, a
        // channel of 200 gives 25600 >> 8 = 100, then 110.
        c = ((c * t.mul[i]) >> 8) + t.add[i];
        if (c < 0) c = 0;
        if (c > 255) c = 255;
        out |= static_cast<uint32_t>(c) << kShift[i];
    }
    return out;
}

bool CXR_ZMesh::Draw(UI::MT_Renderer* renderer, bool hasTransform, const CXR_ZColorTransform& transform,
                     const uint32_t* skin)
{
    if (!renderer || m_uiCount == 0) return false;
    const std::vector<uint32_t>* colours = &m_colours;
    if (hasTransform) {
        // The flag is cleared only here, so a colour changed while the mesh draws untransformed
        // still reaches the cache at the next transformed draw.
        if (m_bDirty || transform != m_lastTransform) {
            for (uint32_t i = 0; i < m_uiCount; ++i) m_transformed[i] = TransformColor(m_colours[i], transform);
            m_lastTransform = transform;
            m_bDirty = false;
        }
        colours = &m_transformed;
    }
    bool visible = false;
    for (uint32_t i = m_uiCount; i-- > 0;)
        if ((*colours)[i] >> 24) {
            visible = true;
            break;
        }
    // A fully transparent mesh counts as drawn, so the caller doesn't take it for a renderer
    // without room.
    if (!visible) return true;
    ZUN::ITexture* texture = m_pTexture ? m_pTexture : m_pInitialTexture;
    const std::vector<ZUN::GVector2>& uvs = m_pTexture ? m_mappedUvs : m_initialMappedUvs;
    const int32_t kind = m_iKind == kTriangleStrip ? UI::Renderer::kTriangleStrip : UI::Renderer::kTriangleList;
    return renderer->DrawVertices(kind, &m_positions[0].x, &uvs[0].x, colours->data(), m_uiCount, texture, skin);
}

ZUN::ITexture* CXR_ZMesh::SetTexture(ZUN::ITexture* texture, const UI::TextureEntry* sprite)
{
    // This is null while the built-in texture shows, so passing the returned value back later
    // restores that state.
    ZUN::ITexture* previous = m_pTexture;
    m_pTexture = texture;
    if (!texture) return previous;
    // Without picture coordinates for every vertex, the mesh's own are used and the sprite
    // rectangle is not applied.
    if (m_pictureUvs.size() != m_uvs.size()) {
        m_mappedUvs = m_uvs;
        return previous;
    }
    m_mappedUvs.resize(m_pictureUvs.size());
    for (size_t i = 0; i < m_pictureUvs.size(); ++i) {
        if (sprite) sprite->TransformUV(&m_mappedUvs[i], m_pictureUvs[i]);
        else m_mappedUvs[i] = m_pictureUvs[i];
    }
    return previous;
}

void CXR_ZMesh::LayOverBounds(const CXR_ZRect& bounds)
{
    m_pictureUvs.clear();
    if (m_pInitialTexture) return;
    const float w = bounds.Width(), h = bounds.Height();
    m_pictureUvs.reserve(m_positions.size());
    // With bounds from 10 to 30 across, a vertex at x = 15 gets u = 5 / 20 = 0.25.
    for (const ZUN::GVector2& p : m_positions) {
        // Bounds of no size (or of sizes too large to divide by) give the side's start.
        const float u = w != 0.0f ? (p.x - bounds.left) / w : 0.0f, v = h != 0.0f ? (p.y - bounds.top) / h : 0.0f;
        m_pictureUvs.push_back({std::isfinite(u) ? u : 0.0f, std::isfinite(v) ? v : 0.0f});
    }
}

bool CXR_ZMesh::IntersectRay(const ZUN::GMatrix& m, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                             ZUN::GVector2* hit) const
{
    if (m_positions.empty()) return false;
    auto at = [&](uint32_t i) { return CXR_ZCharacter::TransformPoint(m, m_positions[i]); };
    ZUN::GVector2 local;
    ZUN::GVector2* out = hit ? hit : &local;
    if (m_iKind == kTriangleStrip) {
        // Edges are tried in vertex order and the search stops at the first one met, which need
        // not be the nearest to the origin.
        for (uint32_t i = 0; i + 1 < m_uiCount; ++i)
            if (CXR_ZCharacter::SegmentIntersection(origin, direction, at(i), at(i + 1), out)) return true;
        return false;
    }
    for (uint32_t k = 0; k + 2 < m_uiCount; k += 3)
        if (CXR_ZCharacter::SegmentIntersection(origin, direction, at(k), at(k + 2), out)) return true;
    return false;
}

void CXR_ZMesh::SetColor(uint32_t index, uint32_t colour)
{
    if (index >= m_uiCount || m_colours[index] == colour) return;
    m_colours[index] = colour;
    m_bDirty = true;
}
