// A shape character: bounds, fill and line styles, and the records that outline it (moves,
// style changes, straight and curved edges). Masks are shapes.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/Mesh.h"
#include "libs/plixplayer/Rect.h"
#include "platform/engine/Math.h"

class CXR_ZFillPath;
class CXR_ZLinePath;
namespace UI {
class TextureEntry;
}

class CXR_ZShape : public CXR_ZCharacter {
public:
    struct GradientStop {
        uint8_t ratio;
        uint32_t colour;
    };
    struct FillStyle {
        uint8_t type = 0xFF; // 0xFF: empty (a type the player does not know)
        uint32_t colour = 0;
        ZUN::GMatrix matrix;
        std::vector<GradientStop> gradient;
        uint16_t bitmapId = 0xFFFF;

        // Colours, texture coordinates and texture of every point of the path; `shape`
        // finds the bitmap of a bitmap fill (its size scales the coordinates).
        void Apply(CXR_ZFillPath& path, const CXR_ZShape* shape = nullptr) const;
    };
    struct LineStyle {
        uint16_t width = 0;
        uint32_t colour = 0;

        // Rebuilds the path as the band a line mesh draws: each point p gives p - h1 N and
        // p + h2 N, h1 = width >> 1, h2 = (width + 1) >> 1, N the mitred normal.
        void Stroke(CXR_ZLinePath& path) const;
    };
    struct Record {
        enum Kind : uint8_t { kStyleChange, kStraight, kCurved } kind = kStyleChange;
        uint8_t flags = 0;
        float x = 0, y = 0;               // move-to, or the edge's (anchor) delta
        float controlX = 0, controlY = 0; // curved edges
        uint16_t fill0 = 0, fill1 = 0, line = 0;
        bool hasMove = false;
        std::vector<FillStyle> newFills;
        std::vector<LineStyle> newLines;
    };

    // Points within this distance of a fill path's start close it.
    static constexpr float kCloseDistance = 0.0001f;
    // Curves are flattened to within this many stage units.
    static constexpr float kCurveTolerance = 1.75f;

    CXR_ZShape(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kShape; }
    // Builds the meshes on first use (once), then marks the character initialised.
    void Init() override;
    // The meshes for the placed object: its matrix pushed, its colour transform applied.
    void Draw(CXR_ZPlacedObj* placed) override;
    // Walks the records into fill and line paths and meshes, then frees the records and
    // styles. Nothing when the shape is built already.
    void Build();
    bool IsBuilt() const { return m_bBuilt; }
    // The colour of a gradient at a ratio (0-255), interpolated between its records.
    static uint32_t ColorAt(const std::vector<GradientStop>& gradient, uint8_t ratio);
    // Shows another texture (a picture bound at run time) in every mesh (null: the one
    // built with). The meshes built without a texture show it over the shape's bounds,
    // corner to corner, through the entry's rectangle of its texture.
    void SetTexture(const UI::TextureEntry* entry);
    const std::vector<CXR_ZMesh>& GetFillMeshes() const { return m_aFillMeshes; }
    const std::vector<CXR_ZMesh>& GetLineMeshes() const { return m_aLineMeshes; }
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return true; }
    bool NeedsDrawPreparation() const override { return false; }
    void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const override
    {
        GetBoundsRule(placed, m_oBounds, out, withOverride);
    }
    // The outline the navigation searches: the records' edges while they are there, the
    // meshes' once built (the first mesh crossed answers).
    bool IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                      ZUN::GVector2* nearest) const override;
    // The centre of the bounds.
    bool GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const override;
    // Within the bounds.
    bool ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const override;

    CXR_ZRect m_oBounds;
    std::vector<FillStyle> m_aFills;
    std::vector<LineStyle> m_aLines;
    std::vector<Record> m_aRecords;

    // The paths the records give, before meshing: fill paths coloured by their styles,
    // line paths stroked.
    void BuildFills(std::vector<CXR_ZFillPath>& paths) const;
    void BuildLines(std::vector<CXR_ZLinePath>& paths) const;

private:
    std::vector<CXR_ZMesh> m_aFillMeshes;
    std::vector<CXR_ZMesh> m_aLineMeshes;
    bool m_bBuilt = false;
};
