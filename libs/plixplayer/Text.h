// A static text character: its bounds and matrix, and records naming texts of the movie's
// dictionary with their font, colour, offsets and height.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "libs/plixplayer/Character.h"
#include "libs/plixplayer/Glyph.h"
#include "libs/plixplayer/Rect.h"
#include "libs/plixplayer/TextRecord.h"
#include "platform/engine/Math.h"

class CXR_ZText : public CXR_ZCharacter {
public:
    CXR_ZText(uint16_t id, CXR_ZCharacterMng* manager) : CXR_ZCharacter(id, manager) { m_iType = kText; }
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return true; }
    bool NeedsDrawPreparation() const override { return false; }
    void GetBounds(const CXR_ZPlacedObj* placed, CXR_ZRect* out, bool withOverride) const override
    {
        GetBoundsRule(placed, m_oBounds, out, withOverride);
    }
    // The text's outline: the edges of its bounds moved by the text's matrix, then the
    // given one; the middle point is ((left + width) / 2, (top + height) / 2), the centre for
    // bounds that start at (0, 0).
    bool IntersectRay(const ZUN::GMatrix& matrix, const ZUN::GVector2& origin, const ZUN::GVector2& direction,
                      ZUN::GVector2* nearest) const override;
    bool GetMiddlePoint(const ZUN::GMatrix& matrix, ZUN::GVector2* out) const override;
    bool ContainsPoint(const ZUN::GMatrix& matrix, const ZUN::GVector2& point) const override;
    // Each record's words in its font and colour, laid out like an edit text's (the same
    // layout, lines as tall as the record's height) from the top-left corner of the bounds
    // moved by the record's offsets, and shown through the text's matrix and then the placed
    // object's. A record is laid out again only when its text changes (another language).
    void Draw(CXR_ZPlacedObj* placed) override;
    // The glyphs of a record's last layout (null before it was first drawn), for checks.
    const std::vector<CXR_ZGlyph>* GetRecordGlyphs(size_t index) const
    {
        return index < m_aLaidOut.size() ? &m_aLaidOut[index].glyphs : nullptr;
    }

    // The record table is made once; a second call is refused ("The textrecords is already
    // set up!") and changes nothing.
    bool CreateTextRecords(size_t count);
    // Null for an index at or past the count ("Index out of range!").
    CXR_ZTextRecord* GetTextRecords(size_t index);
    size_t GetTextRecordCount() const { return m_uiRecordCount; }
    void SetBounds(const CXR_ZRect& bounds) { m_oBounds = bounds; }
    void SetMatrix(const ZUN::GMatrix& matrix) { m_oMatrix = matrix; }

    CXR_ZRect m_oBounds;
    ZUN::GMatrix m_oMatrix;

private:
    size_t m_uiRecordCount = 0;
    std::unique_ptr<CXR_ZTextRecord[]> m_aRecords; // each holds one reference of its font
    // One record's glyphs as last laid out, and the text and font they were laid out from.
    struct LaidOut {
        const char16_t* text = nullptr;
        const CXR_ZFont* font = nullptr;
        std::vector<CXR_ZGlyph> glyphs;
    };
    std::vector<LaidOut> m_aLaidOut;
};
