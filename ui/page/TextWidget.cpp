/*
 * Turns a line of text into textured quads in stages, each redone only when its inputs change.
 * Bind fills Text from the query and leaves the unscaled extent in Size; Draw finds the font, lays
 * out the glyphs, encodes their vertices and submits them one texture run at a time. CurrentFont
 * has to run before LayOut, which compares and stores the font generation that CurrentFont
 * recorded. A new layout also discards the encoded vertices, whereas a new scale, colour or origin
 * redoes the vertices alone.
 */
#include "ui/page/TextWidget.h"

#include <algorithm>

#include "libs/plixplayer/Font.h"
#include "ui/page/ResourceCache.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/VertexManager.h"

namespace UI {

namespace {

const ZUN::Metadata::XmlEnumItem kHorizontalItems[] = {
    {"AlignLeft", 0},
    {"AlignCenter", 1},
    {"AlignRight", 2},
};
const ZUN::Metadata::XmlEnumItem kVerticalItems[] = {
    {"AlignTop", 0},
    {"AlignCenter", 1},
    {"AlignBottom", 2},
};
// The count must match the item table, and the item values must match the enum class in the
// header.
const ZUN::Metadata::XmlEnum kHorizontalEnum{kHorizontalItems, 3};
const ZUN::Metadata::XmlEnum kVerticalEnum{kVerticalItems, 3};

} // namespace

// The unnamed argument only selects the overload by its type; its value is never read.
const ZUN::Metadata::XmlEnum* GetXmlEnum(HorizontalAlignment)
{
    return &kHorizontalEnum;
}
const ZUN::Metadata::XmlEnum* GetXmlEnum(VerticalAlignment)
{
    return &kVerticalEnum;
}

} // namespace UI

ZUN_METADATA_DEFINE(UI::TextWidget, "TextWidget")
{
    c.Parent<UI::Widget>().StructId(UI::TextWidget::ClassId());
    c.Member("Text", &UI::TextWidget::Text);
    c.Member("TextQuery", &UI::TextWidget::TextQuery);
    c.Member("Font", &UI::TextWidget::Font);
    c.Member("Scale", &UI::TextWidget::Scale);
    c.Member("HorizontalAlignment", &UI::TextWidget::HorizontalAlign);
    c.Member("VerticalAlignment", &UI::TextWidget::VerticalAlign);
}

namespace UI {

uint64_t TextWidget::ClassId()
{
    static const uint64_t id = ZUN::Hash64("TextWidget");
    return id;
}

void TextWidget::CloneTextInto(TextWidget& out) const
{
    out.Text = Text;
    out.TextQuery.SetSource(TextQuery.GetSource().c_str());
    out.Font = Font;
    Widget::Clone(&out);
}

Widget* TextWidget::Clone(Widget* target) const
{
    TextWidget* out = CloneTarget<TextWidget>(target);
    if (out) CloneTextInto(*out);
    return out;
}

// Widths add up and the tallest glyph sets the height: glyphs of 10x20 and 8x24 give 18x24. Bytes
// without a glyph add nothing, and empty text gives zero.
ZUN::GVector2 TextWidget::MeasureText(const CXR_ZFont& font) const
{
    ZUN::GVector2 extent{0.0f, 0.0f};
    for (char byte : Text) {
        const CXR_ZGlyph* glyph = font.GetGlyph(GlyphCode(byte));
        if (!glyph) continue;
        extent.x += glyph->m_vSize.x;
        extent.y = std::max(extent.y, glyph->m_vSize.y);
    }
    return extent;
}

const CXR_ZFont* TextWidget::CurrentFont()
{
    const ResourceCache& cache = ResourceCache::Instance();
    // The flag forces the first lookup, when both generations may still be 0. It is set even when
    // no font was found, so a null result is also kept until the name or the generation changes.
    if (!m_bFontFound || m_uiFontGeneration != cache.GetFontGeneration() || m_sFontName != Font) {
        m_pFont = cache.FindFont(Font.c_str());
        m_sFontName = Font;
        m_uiFontGeneration = cache.GetFontGeneration();
        m_bFontFound = true;
    }
    return m_pFont;
}

void TextWidget::LayOut(const CXR_ZFont& font)
{
    // The generation too: a font freed and another made at the same address is another font.
    if (m_bLaidOut && m_pLaidFont == &font && m_uiLaidGeneration == m_uiFontGeneration && m_sLaidText == Text) return;
    m_laidGlyphs.clear();
    // Summed in the order MeasureText sums, so that both give the same extent.
    ZUN::GVector2 extent{0.0f, 0.0f};
    for (char byte : Text) {
        const CXR_ZGlyph* glyph = font.GetGlyph(GlyphCode(byte));
        if (!glyph) continue;
        LaidGlyph& laid = m_laidGlyphs.emplace_back();
        laid.size = glyph->m_vSize;
        for (int i = 0; i < 4; ++i) laid.texCoord[i] = glyph->m_aTexCoord[i];
        laid.texture = glyph->m_pTexture;
        extent.x += glyph->m_vSize.x;
        extent.y = std::max(extent.y, glyph->m_vSize.y);
    }
    m_vLaidExtent = extent;
    m_pLaidFont = &font;
    m_uiLaidGeneration = m_uiFontGeneration;
    m_sLaidText = Text;
    m_bLaidOut = true;
    // Needed because a new text can leave origin, scale and colour unchanged, and Draw would then
    // submit the old glyphs' vertices.
    m_bEncoded = false;
}

void TextWidget::EncodeQuads(const ZUN::GVector3& origin, uint32_t colour)
{
    constexpr size_t kQuadBytes = 6 * VertexManager::kVertexSize;
    // The two triangles of a quad over its corners (0, 0), (0, h), (w, 0), (w, h).
    static const int kOrder[6] = {0, 1, 2, 1, 3, 2};
    m_encodedVertices.resize(m_laidGlyphs.size() * kQuadBytes);
    m_runs.clear();
    ZUN::GVector3 at = origin;
    uint8_t* out = m_encodedVertices.data();
    for (size_t g = 0; g < m_laidGlyphs.size(); ++g) {
        const LaidGlyph& glyph = m_laidGlyphs[g];
        const float gw = glyph.size.x * Scale, gh = glyph.size.y * Scale;
        // Corner order must match the glyph's texCoord order, as k indexes both. A 10x20 glyph at
        // Scale 2 and origin (100, 50) spans x 100 to 120 and y 50 down to 10; the next glyph
        // starts at x 120.
        const float corners[12] = {at.x, at.y, at.z, at.x, at.y - gh, at.z, at.x + gw, at.y, at.z, at.x + gw, at.y - gh, at.z};
        for (int i = 0; i < 6; ++i) {
            const int k = kOrder[i];
            VertexManager::EncodeVertex(out, corners[3 * k], corners[3 * k + 1], corners[3 * k + 2], glyph.texCoord[k].x,
                                        glyph.texCoord[k].y, colour);
            out += VertexManager::kVertexSize;
        }
        // Only neighbouring glyphs are merged, which keeps the text's order: textures A, A, B, A
        // give three runs, starting at quads 0, 2 and 3.
        if (m_runs.empty() || m_runs.back().texture != glyph.texture)
            m_runs.push_back({glyph.texture, uint32_t(g), 0});
        ++m_runs.back().quadCount;
        at.x += gw;
    }
    m_vEncodedOrigin = origin;
    m_fEncodedScale = Scale;
    m_uiEncodedColour = colour;
    m_bEncoded = true;
}

void TextWidget::Bind(ZUN::CXR_MetadataRegistryContext* context)
{
    // With a query set, an empty result clears the text instead of leaving the previous one.
    if (!TextQuery.IsEmpty()) {
        TextQuery.Evaluate(m_results, context);
        if (m_results.Empty()) Text.clear();
        else Query::ResultText(m_results, 0, Text);
    }
    // Reset before the font test, so that a widget whose font is gone does not keep its old
    // extent.
    Size = {0.0f, 0.0f, 0.0f};
    const CXR_ZFont* font = CurrentFont();
    if (!font) return;
    LayOut(*font);
    Size = {m_vLaidExtent.x, m_vLaidExtent.y, 0.0f};
}

ZUN::GVector3 TextWidget::GetDrawOrigin(const CXR_ZFont& font) const { return OriginFor(MeasureText(font)); }

ZUN::GVector3 TextWidget::OriginFor(const ZUN::GVector2& extent) const
{
    const float w = extent.x * Scale, h = extent.y * Scale;
    ZUN::GVector3 origin = Position;
    // Position.x 200 with an extent of 100 at Scale 0.5 starts at 175 when centred and at 150 when
    // right-aligned.
    if (HorizontalAlign == HorizontalAlignment::AlignCenter) origin.x -= w / 2.0f;
    else if (HorizontalAlign == HorizontalAlignment::AlignRight) origin.x -= w;
    if (VerticalAlign == VerticalAlignment::AlignCenter) origin.y -= h / 2.0f;
    else if (VerticalAlign == VerticalAlignment::AlignBottom) origin.y -= Size.y;
    return origin;
}

void TextWidget::Draw(MT_Renderer& renderer)
{
    const CXR_ZFont* font = CurrentFont();
    if (!font) return;
    LayOut(*font);
    const ZUN::GVector3 origin = OriginFor(m_vLaidExtent);
    const uint32_t colour = renderer.DrawColor(Color.ToARGB());
    // The colour compared is the one the renderer returned, so a change there re-encodes even if
    // Color stayed the same.
    if (!m_bEncoded || m_fEncodedScale != Scale || m_uiEncodedColour != colour || m_vEncodedOrigin.x != origin.x ||
        m_vEncodedOrigin.y != origin.y || m_vEncodedOrigin.z != origin.z)
        EncodeQuads(origin, colour);
    constexpr size_t kQuadBytes = 6 * VertexManager::kVertexSize;
    for (const GlyphRun& run : m_runs)
        renderer.DrawEncodedQuads(m_encodedVertices.data() + run.firstQuad * kQuadBytes, run.quadCount, run.texture);
}

} // namespace UI
