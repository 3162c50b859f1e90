// Semi-static text: laid out on every new text, drawn in batches from shared arrays.
#include "libs/plixplayer/GfxSemistaticText.h"

#include "libs/plixplayer/EditText.h"
#include "libs/plixplayer/Font.h"
#include "libs/plixplayer/PlacedObj.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/Renderer.h"

namespace {

// Lays a text out into an owned glyph array and turns that array into triangles on each draw.
// SetText counts the characters and passes them through Layout to LayoutText, which fills the
// array, the bounds and the overflow flag. Draw hands the array and the owner's colour table to
// DrawGlyphs, which fills the shared vertex arrays batch by batch. Because these arrays are shared
// by all instances, two draws must not run at once.
constexpr uint32_t kBatchVertices = CXR_ZGfxSemistaticText::kBatchGlyphs * 6;
// One batch at a time on the main thread; the layer copies the vertices it is given.
float s_aPositions[kBatchVertices * 2];
float s_aTexCoords[kBatchVertices * 2];
uint32_t s_aColours[kBatchVertices];

// Zero asks LayoutText to work out the scale itself: a text 125 wide in a box of 100 gets 0.8. Any
// other value is used as the fixed scale of a text that is too wide.
float CondensingOf(const CXR_ZEditText& owner) { return owner.IsScaleToFit() ? 0.0f : owner.GetTextScaleX(); }

} // namespace

void CXR_ZGfxSemistaticText::Init(CXR_ZEditText* owner)
{
    CXR_ZGfxText::Init(owner);
    const uint32_t* c = owner ? owner->GetColor(0) : nullptr;
    for (int i = 0; i < 4; ++i) m_auiBaseColours[i] = m_auiColours[i] = c ? *c : 0xFFFFFFFFu;
    m_oApplied = CXR_ZColorTransform::Identity();
}

void CXR_ZGfxSemistaticText::Layout(const char16_t* text, int32_t verticalCode, size_t capacity)
{
    // The length of the text is enough room, as LayoutText places at most one glyph per character
    // it consumes. The array never shrinks here, so entries past m_uiCount are left from longer
    // texts.
    if (m_aGlyphs.size() < capacity) m_aGlyphs.resize(capacity);
    m_iVerticalCode = verticalCode;
    const bool fits = LayoutText(text, m_pOwner->m_oBounds, m_pOwner->GetFont(), verticalCode,
                                 m_pOwner->GetAlignmentCode(), &m_oBounds, m_aGlyphs.data(), &m_uiCount,
                                 CondensingOf(*m_pOwner), &m_fScale, &m_bTruncated, m_pOwner->GetTextSize());
    m_bOverflow = !fits;
    // Only the pointer is kept, and Overflows reads through it later, so the caller's text must
    // outlive this layout.
    m_pText = text;
}

void CXR_ZGfxSemistaticText::SetText(const char16_t* text, int32_t verticalCode)
{
    // A null text leaves the last layout standing; an empty one goes on and sets the count to 0.
    if (!text || !m_pOwner) return;
    size_t length = 0;
    while (text[length]) ++length;
    Layout(text, verticalCode, length);
}

bool CXR_ZGfxSemistaticText::Overflows(const CXR_ZPlacedObj* placed) const
{
    if (!m_pOwner || m_pOwner->IsScaleToFit()) return false;
    if (placed && placed->IsNoLayout()) return false;
    if (!placed || !m_pText) return m_bOverflow;
    CXR_ZRect box;
    m_pOwner->GetBounds(placed, &box, true);
    // Measures again in the placed object's own box. The null outputs leave the stored layout
    // untouched.
    return !LayoutText(m_pText, box, m_pOwner->GetFont(), CXR_ZEditText::VerticalCode(placed->GetVerticalAlignment()),
                       m_pOwner->GetAlignmentCode(), nullptr, nullptr, nullptr, CondensingOf(*m_pOwner), nullptr,
                       nullptr, m_pOwner->GetTextSize());
}

bool CXR_ZGfxSemistaticText::IsSameText(const char16_t* text) const
{
    if (!text) return m_uiCount == 0;
    for (uint32_t i = 0; i < m_uiCount; ++i)
        if (text[i] == 0 || text[i] != m_aGlyphs[i].m_uiCode) return false;
    return true;
}

void CXR_ZGfxSemistaticText::Draw(UI::MT_Renderer* layer, const ZUN::GMatrix& matrix, bool applyColour,
                                  const CXR_ZColorTransform& colour, const uint32_t* drawArgument)
{
    if (m_uiCount == 0 || !layer || !m_pOwner) return;
    if (applyColour && colour != m_oApplied) m_oApplied = colour;
    // The colour table is read at draw time, so a changed entry shows without a new layout.
    DrawGlyphs(layer, matrix, m_aGlyphs.data(), m_uiCount, m_pOwner->GetColor(0), m_pOwner->GetColorCount(),
               applyColour, colour, drawArgument);
}

void CXR_ZGfxSemistaticText::DrawGlyphs(UI::MT_Renderer* layer, const ZUN::GMatrix& matrix, const CXR_ZGlyph* glyphs,
                                        uint32_t count, const uint32_t* colours, uint32_t colourCount,
                                        bool applyColour, const CXR_ZColorTransform& colour,
                                        const uint32_t* drawArgument)
{
    if (count == 0 || !glyphs || !layer) return;
    if (!colours) colourCount = 0;
    layer->PushTransform(matrix);
    // Two triangles, 0-1-2 and 1-3-2, wound the same way and sharing the edge from corner 1 to
    // corner 2.
    static const int kOrder[6] = {0, 1, 2, 1, 3, 2};
    // The colour of the current entry, worked out again only at a marker.
    uint32_t colourIndex = 0;
    auto colourOf = [&](uint32_t index) {
        // With two colours, the first marker selects entry 1 and the second, past the table, goes
        // back to entry 0. An empty table gives opaque white.
        const uint32_t c = index < colourCount ? colours[index] : colourCount > 0 ? colours[0] : 0xFFFFFFFFu;
        return applyColour ? ApplyColour(c, colour) : c;
    };
    // Colour and index live outside the batch loop, so a colour begun in one batch carries on into
    // the next.
    uint32_t current = colourOf(0);
    // This one texture serves the whole call, so the glyphs passed in must share it.
    ZUN::ITexture* texture = glyphs[0].m_pTexture;
    // 450 entries make batches of 200, 200 and 50. Markers count as entries but add no vertices,
    // so a batch never exceeds kBatchVertices.
    for (uint32_t first = 0; first < count; first += kBatchGlyphs) {
        const uint32_t last = std::min(count, first + kBatchGlyphs);
        uint32_t vertices = 0;
        bool visible = false;
        for (uint32_t i = first; i < last; ++i) {
            const CXR_ZGlyph& g = glyphs[i];
            if (g.m_bColourMarker) {
                current = colourOf(++colourIndex);
                continue;
            }
            visible |= (current >> 24) != 0;
            for (int k : kOrder) {
                s_aPositions[2 * vertices] = g.m_aCorner[k].x + g.m_vPosition.x;
                s_aPositions[2 * vertices + 1] = g.m_aCorner[k].y + g.m_vPosition.y;
                s_aTexCoords[2 * vertices] = g.m_aTexCoord[k].x;
                s_aTexCoords[2 * vertices + 1] = g.m_aTexCoord[k].y;
                s_aColours[vertices] = current;
                ++vertices;
            }
        }
        // A batch of markers alone, or one with alpha 0 throughout, is not sent.
        if (vertices > 0 && visible)
            layer->DrawVertices(UI::Renderer::kTriangleList, s_aPositions, s_aTexCoords, s_aColours, vertices, texture,
                                drawArgument);
    }
    layer->PopTransform();
}
