// A text renderer whose text may change at any time: the whole text is laid out again into
// a glyph array that grows to the longest text seen, and drawn in batches of 200 glyphs.
#pragma once
#include <vector>

#include "libs/plixplayer/GfxText.h"

class CXR_ZGfxSemistaticText : public CXR_ZGfxText {
public:
    static constexpr uint32_t kBatchGlyphs = 200;

    void Init(CXR_ZEditText* owner) override;
    void SetText(const char16_t* text, int32_t verticalCode) override;
    void Draw(UI::MT_Renderer* layer, const ZUN::GMatrix& matrix, bool applyColour, const CXR_ZColorTransform& colour,
              const uint32_t* drawArgument) override;
    void GetBounds(CXR_ZRect* out) const override { *out = m_oBounds; }
    bool Overflows(const CXR_ZPlacedObj* placed) const override;
    bool IsSameText(const char16_t* text) const override;

    // Draws laid-out glyphs under `matrix` in batches of kBatchGlyphs: each colour marker
    // moves on to the next entry of `colours` (entry 0 past the table), passed through
    // `colour` when `applyColour` is set. The owner of a layout that is no edit text's (a
    // static text's records) draws through it too.
    static void DrawGlyphs(UI::MT_Renderer* layer, const ZUN::GMatrix& matrix, const CXR_ZGlyph* glyphs,
                           uint32_t count, const uint32_t* colours, uint32_t colourCount, bool applyColour,
                           const CXR_ZColorTransform& colour, const uint32_t* drawArgument);

    uint32_t GetGlyphCount() const { return m_uiCount; }
    uint32_t GetGlyphCapacity() const { return uint32_t(m_aGlyphs.size()); }
    const CXR_ZGlyph* GetGlyphs() const { return m_aGlyphs.data(); }
    float GetScale() const { return m_fScale; }
    const char16_t* GetText() const { return m_pText; }
    bool WasTruncated() const { return m_bTruncated; }

protected:
    // Lays the text out into an array of at least `capacity` glyphs.
    void Layout(const char16_t* text, int32_t verticalCode, size_t capacity);

    const char16_t* m_pText = nullptr;
    std::vector<CXR_ZGlyph> m_aGlyphs;
    uint32_t m_auiBaseColours[4] = {};
    uint32_t m_auiColours[4] = {};
    CXR_ZColorTransform m_oApplied;
    uint32_t m_uiCount = 0;
    float m_fScale = 1.0f;
    CXR_ZRect m_oBounds;
    int32_t m_iVerticalCode = CXR_ZGfxText::kVTop;
    bool m_bTruncated = false;
};
