// Dynamic text: up to ten cached glyphs, each placed by its own translation.
#include "libs/plixplayer/GfxDynamicText.h"

#include <cmath>

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/Font.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"

// Draws a short text as one quad per glyph, using glyphs the font keeps. SetText measures the
// characters, aligns the pen in the owner's box and stores a scale and translation per slot; Draw
// combines each of these with the caller's matrix. Init has to come first, since font, box and
// colours are all reached through the owner.
void CXR_ZGfxDynamicText::Init(CXR_ZEditText* owner)
{
    CXR_ZGfxText::Init(owner);
    const uint32_t* c = owner ? owner->GetColor(0) : nullptr;
    for (int i = 0; i < 4; ++i) m_auiBaseColours[i] = m_auiColours[i] = c ? *c : 0xFFFFFFFFu;
    m_oApplied = CXR_ZColorTransform::Identity();
}

void CXR_ZGfxDynamicText::Reset()
{
    for (ZUN::GMatrix& m : m_aTransforms) m = ZUN::GMatrix::IDENTITY;
}

void CXR_ZGfxDynamicText::SetText(const char16_t* text, int32_t verticalCode)
{
    m_pText = text;
    m_uiCount = 0;
    CXR_ZFont* font = m_pOwner ? m_pOwner->GetFont() : nullptr;
    // The count is already 0 here, so without a text or font Draw goes through no slots.
    if (!text || !font) return;
    while (m_uiCount < kMaxChars && text[m_uiCount]) ++m_uiCount;
    // The field's height: each glyph's transform scales its quad, and the pen moves by its
    // scaled advance.
    const float size = m_pOwner->GetTextSize();
    float total = 0, tallest = 0;
    for (uint32_t i = 0; i < m_uiCount; ++i) {
        m_apGlyphs[i] = font->GetCachedGlyph(text[i]);
        if (const CXR_ZGlyph* g = m_apGlyphs[i]) {
            total += font->GetAdvance(*g) * size;
            tallest = std::max(tallest, g->m_vSize.y * size);
        }
    }
    for (uint32_t i = m_uiCount; i < kMaxChars; ++i) m_apGlyphs[i] = nullptr;
    // The font's scale applies to the box only; total and tallest already carry the text size.
    const ZUN::GVector2& s = font->GetScale();
    const CXR_ZRect& box = m_pOwner->m_oBounds;
    const float left = box.left * s.x, top = box.top * s.y, width = box.Width() * s.x, height = box.Height() * s.y;
    float y = top;
    if (verticalCode == kVCentre) y += (height - tallest) / 2;
    if (verticalCode == kVBottom) y += height - tallest;
    float x = 0; // left alignment starts at 0, not at the box's edge
    const int32_t h = m_pOwner->GetAlignmentCode();
    // With left 10, width 200 and a total of 80, centred text starts at 70 and right-aligned text
    // at 130, before the spacing is added.
    if (h == kHCentre) x = left + (width - total) / 2;
    if (h == kHRight) x = left + width - total;
    x += font->GetSpacing() * tallest / 2;
    // Only the starting pen is rounded to a whole unit (12.4 to 12, 12.5 to 13); later glyphs keep
    // the fractions of their advances.
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
    for (uint32_t i = 0; i < m_uiCount; ++i) {
        m_aTransforms[i] = ZUN::GMatrix::IDENTITY;
        m_aTransforms[i].m[0][0] = m_aTransforms[i].m[1][1] = size;
        m_aTransforms[i].SetTranslation({x, y, 0.0f});
        // A character without a glyph keeps its slot but takes no width.
        if (const CXR_ZGlyph* g = m_apGlyphs[i]) x += font->GetAdvance(*g) * size;
    }
}

bool CXR_ZGfxDynamicText::IsSameText(const char16_t* text) const
{
    if (!text) return m_uiCount == 0;
    // The test for 0 comes first in the loop, so a shorter text is not read past its terminator.
    for (uint32_t i = 0; i < m_uiCount; ++i)
        if (text[i] == 0 || !m_apGlyphs[i] || text[i] != m_apGlyphs[i]->m_uiCode) return false;
    return true;
}

void CXR_ZGfxDynamicText::Draw(UI::MT_Renderer* layer, const ZUN::GMatrix& matrix, bool applyColour,
                               const CXR_ZColorTransform& colour, const uint32_t* drawArgument)
{
    if (!layer || !m_pOwner) return;
    const uint32_t* c = applyColour ? m_auiColours : m_auiBaseColours;
    // The transformed colours are kept between draws and worked out again only when the transform
    // differs from the last one applied.
    if (applyColour && colour != m_oApplied) {
        m_oApplied = colour;
        const uint32_t* entry = m_pOwner->GetColor(0);
        for (uint32_t& w : m_auiColours) w = ApplyColour(entry ? *entry : 0xFFFFFFFFu, colour);
    }
    // The top byte is alpha: 0x00FFFFFF gives 0 and is skipped, as nothing would show.
    if (((c[0] | c[1] | c[2] | c[3]) >> 24) == 0) return;
    for (uint32_t i = 0; i < m_uiCount; ++i) {
        const CXR_ZGlyph* g = m_apGlyphs[i];
        if (!g) continue;
        ZUN::GMatrix m;
        // The glyph's own transform goes first, so its corners are scaled and moved within the
        // text before the caller's matrix places the whole.
        ZUN::GMatrix::Multiply(m, m_aTransforms[i], matrix);
        layer->PushTransform(m);
        float positions[8], uvs[8];
        for (int k = 0; k < 4; ++k) {
            positions[2 * k] = g->m_aCorner[k].x;
            positions[2 * k + 1] = g->m_aCorner[k].y;
            uvs[2 * k] = g->m_aTexCoord[k].x;
            uvs[2 * k + 1] = g->m_aTexCoord[k].y;
        }
        layer->DrawVerticesUniform(UI::Renderer::kTriangleStrip, positions, uvs, 4, c[0], g->m_pTexture, drawArgument);
        layer->PopTransform();
    }
}
