// A static text character: its bounds and matrix, and records naming texts of the movie's
// dictionary with their font, colour, offsets and height.
#pragma once
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/Rect.h"
#include "platform/engine/Math.h"

class CXR_ZFont;

class CXR_ZText : public CXR_ZCharacter {
public:
    struct Record {
        CXR_ZFont* font = nullptr;
        bool hasColour = false, hasX = false, hasY = false;
        uint32_t colour = 0;
        int16_t x = 0, y = 0;
        uint16_t height = 0;
        ZUN::CObjectId textId;
    };

    CXR_ZText(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kText; }
    // Each record holds one reference of its font.
    ~CXR_ZText() override;
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return true; }
    bool NeedsDrawPreparation() const override { return false; }
    void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const override
    {
        GetBoundsRule(placed, m_oBounds, out, withOverride);
    }

    CXR_ZRect m_oBounds;
    ZUN::GMatrix m_oMatrix;
    std::vector<Record> m_aRecords;
};
