// A text renderer for texts that change every frame (counters, timers): at most 10
// characters, each a glyph of the font's glyph cache under its own translation, so that a
// new text moves ten transforms and touches no vertex data.
#pragma once
#include "libs/plixplayer/GfxText.h"

class CXR_ZGfxDynamicText : public CXR_ZGfxText {
public:
    static constexpr uint32_t kMaxChars = 10;

    void Init(CXR_ZEditText* owner) override;
    void SetText(const char16_t* text, int32_t verticalCode) override;
    void Draw(UI::MT_Renderer* layer, const ZUN::GMatrix& matrix, bool applyColour, const CXR_ZColorTransform& colour,
              const uint32_t* drawArgument) override;
    void Reset() override;
    void GetBounds(CXR_ZRect* out) const override { *out = CXR_ZRect(); }
    bool IsSameText(const char16_t* text) const override;

    uint32_t GetCharCount() const { return m_uiCount; }
    const CXR_ZGlyph* GetSlot(uint32_t i) const { return i < kMaxChars ? m_apGlyphs[i] : nullptr; }
    const ZUN::GMatrix& GetTransform(uint32_t i) const { return m_aTransforms[i < kMaxChars ? i : 0]; }

private:
    uint32_t m_auiBaseColours[4] = {};
    uint32_t m_auiColours[4] = {};
    CXR_ZColorTransform m_oApplied;
    uint32_t m_uiCount = 0;
    const CXR_ZGlyph* m_apGlyphs[kMaxChars] = {};
    ZUN::GMatrix m_aTransforms[kMaxChars];
    const char16_t* m_pText = nullptr;
};
