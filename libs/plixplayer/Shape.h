// A shape character: bounds, fill and line styles, and the records that outline it (moves,
// style changes, straight and curved edges). Masks are shapes.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/Rect.h"
#include "platform/engine/Math.h"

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
    };
    struct LineStyle {
        uint16_t width = 0;
        uint32_t colour = 0;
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

    CXR_ZShape(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kShape; }
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return true; }
    bool NeedsDrawPreparation() const override { return false; }
    void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const override
    {
        GetBoundsRule(placed, m_oBounds, out, withOverride);
    }

    CXR_ZRect m_oBounds;
    std::vector<FillStyle> m_aFills;
    std::vector<LineStyle> m_aLines;
    std::vector<Record> m_aRecords;
};
