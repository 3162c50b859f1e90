// A closed outline of a shape on its way to a fill mesh: up to 128 points, each with a
// texture coordinate and a colour, and the texture the fill style draws with.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace ZUN {
class ITexture;
}

class CXR_ZFillPath {
public:
    static constexpr uint32_t kMaxPoints = 128;

    CXR_ZFillPath();
    // With texture coordinate (0, 0) and colour 0; nothing once the path is full.
    void AddPoint(const ZUN::GVector2& p);
    void SetPoint(uint32_t index, const ZUN::GVector2& p);
    void SetVertex(uint32_t index, const ZUN::GVector2& p, const ZUN::GVector2& uv, uint32_t colour);
    void GetVertex(uint32_t index, ZUN::GVector2* p, ZUN::GVector2* uv, uint32_t* colour) const;
    // Shifts the following points up; nothing once the path is full or past its end.
    void InsertPoint(uint32_t index, const ZUN::GVector2& p, const ZUN::GVector2& uv = {}, uint32_t colour = 0);
    void SetTexture(ZUN::ITexture* texture) { m_pTexture = texture; }
    ZUN::ITexture* GetTexture() const { return m_pTexture; }
    const ZUN::GVector2& GetFirstPoint() const { return m_positions.front(); }
    const ZUN::GVector2& GetLastPoint() const { return m_positions.back(); }
    uint32_t GetPointCount() const { return static_cast<uint32_t>(m_positions.size()); }
    const std::vector<ZUN::GVector2>& GetPositions() const { return m_positions; }
    const std::vector<ZUN::GVector2>& GetUVs() const { return m_uvs; }
    const std::vector<uint32_t>& GetColors() const { return m_colours; }

private:
    std::vector<ZUN::GVector2> m_positions;
    std::vector<ZUN::GVector2> m_uvs;
    std::vector<uint32_t> m_colours;
    ZUN::ITexture* m_pTexture = nullptr; // the style's, not counted
};
