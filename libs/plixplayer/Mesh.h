// A built piece of a shape: a triangulated fill (triangle list) or a stroked line
// (triangle strip), drawn every frame through the UI renderer with the placed object's
// colour transform. Colours are transformed again only when the transform changes.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/plixplayer/ColorTransform.h"
#include "libs/plixplayer/Rect.h"
#include "platform/engine/Math.h"

namespace ZUN {
class ITexture;
}
namespace UI {
class MT_Renderer;
class TextureEntry;
} // namespace UI
class CXR_ZFillPath;
class CXR_ZLinePath;

class CXR_ZMesh {
public:
    static constexpr int32_t kTriangleList = 1;
    static constexpr int32_t kTriangleStrip = 3;

    CXR_ZMesh() = default;
    CXR_ZMesh(const CXR_ZMesh& other) { CopyFrom(other); }
    CXR_ZMesh& operator=(const CXR_ZMesh& other)
    {
        CopyFrom(other);
        return *this;
    }

    void BuildFill(const CXR_ZFillPath& path);
    void BuildLine(const CXR_ZLinePath& stroked);
    void CopyFrom(const CXR_ZMesh& other);
    // One batch into the renderer; nothing when every vertex is transparent. False when
    // the renderer had no room.
    bool Draw(UI::MT_Renderer* renderer, bool hasTransform, const CXR_ZColorTransform& transform,
              const uint32_t* skin) ;
    // The texture shown from now on; null returns to the texture the mesh was built with.
    // Returns the one shown before. A mesh laid over bounds (below) shows it over them,
    // through `sprite`'s rectangle of the texture when given.
    ZUN::ITexture* SetTexture(ZUN::ITexture* texture, const UI::TextureEntry* sprite = nullptr);
    // A mesh built without a texture (a plain colour or a gradient fill, a line) has no
    // texture coordinates of its own, all (0, 0): a picture shown in it would be one texel
    // stretched. Laid over `bounds` (its shape's), each vertex takes its place in them as
    // its picture coordinates, (0, 0) at the top left corner to (1, 1) at the bottom right;
    // a side of no length maps to 0. A mesh built with a texture keeps its own.
    void LayOverBounds(const CXR_ZRect& bounds);
    const std::vector<ZUN::GVector2>& GetPictureUvs() const { return m_pictureUvs; }
    // First hit of the ray on the mesh's edges, the positions moved by `matrix`.
    bool IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                      ZUN::GVector2* hit) const;
    void SetColor(uint32_t index, uint32_t colour);

    // Channel by channel (c x multiplier >> 8) + offset, limited to 0-255.
    static uint32_t TransformColor(uint32_t colour, const CXR_ZColorTransform& transform);

    int32_t GetKind() const { return m_iKind; }
    uint32_t GetVertexCount() const { return m_uiCount; }
    const std::vector<ZUN::GVector2>& GetPositions() const { return m_positions; }
    const std::vector<uint32_t>& GetColors() const { return m_colours; }
    const std::vector<uint32_t>& GetTransformedColors() const { return m_transformed; }
    ZUN::ITexture* GetTexture() const { return m_pTexture ? m_pTexture : m_pInitialTexture; }
    // The texture coordinates drawn with the texture shown now.
    const std::vector<ZUN::GVector2>& GetShownUvs() const { return m_pTexture ? m_mappedUvs : m_initialMappedUvs; }
    // Widgets that cut a copy of a mesh move its corners and texture coordinates; an index
    // past the vertices changes nothing.
    void SetPosition(uint32_t index, const ZUN::GVector2& p)
    {
        if (index < m_positions.size()) m_positions[index] = p;
    }
    void SetShownUv(uint32_t index, const ZUN::GVector2& uv)
    {
        std::vector<ZUN::GVector2>& uvs = m_pTexture ? m_mappedUvs : m_initialMappedUvs;
        if (index < uvs.size()) uvs[index] = uv;
    }

private:
    int32_t m_iKind = kTriangleList;
    std::vector<ZUN::GVector2> m_positions;
    std::vector<ZUN::GVector2> m_uvs;
    std::vector<ZUN::GVector2> m_mappedUvs;
    std::vector<uint32_t> m_colours;
    std::vector<uint32_t> m_transformed;
    CXR_ZColorTransform m_lastTransform;
    uint32_t m_uiCount = 0;
    ZUN::ITexture* m_pTexture = nullptr;        // not counted: the style's or the widget's
    ZUN::ITexture* m_pInitialTexture = nullptr;
    std::vector<ZUN::GVector2> m_initialMappedUvs;
    std::vector<ZUN::GVector2> m_pictureUvs; // over the shape's bounds; empty: m_uvs serve
    bool m_bDirty = false;
};
