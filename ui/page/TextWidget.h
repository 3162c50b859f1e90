// A line of text in a page's font: written in the document or taken from its query's first
// result, measured in glyphs, scaled and aligned about its position when drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/genericlib/MetadataObjectList.h"

#include "libs/genericlib/MetadataEnum.h"
#include "platform/engine/String.h"
#include "ui/page/Query.h"
#include "ui/page/Widget.h"

class CXR_ZFont;
namespace ZUN {
class ITexture;
}

namespace UI {

enum class HorizontalAlignment : int32_t { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
enum class VerticalAlignment : int32_t { AlignTop = 0, AlignCenter = 1, AlignBottom = 2 };
const ZUN::Metadata::XmlEnum* GetXmlEnum(HorizontalAlignment);
const ZUN::Metadata::XmlEnum* GetXmlEnum(VerticalAlignment);

class TextWidget : public Widget {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // Text, the query's source and the font name, then the widget's fields.
    Widget* Clone(Widget* target = nullptr) const override;
    // The query's first result becomes the text (an empty query keeps it); Size is the
    // text's unscaled extent in the font, zero without a font.
    void Bind(ZUN::CXR_MetadataRegistryContext* context) override;
    // One quad per glyph from the aligned origin; nothing without a font.
    void Draw(MT_Renderer& renderer) override;

    // The code the font is asked for a byte of the text: bytes from 0x80 read as negative,
    // so they ask for 0xFF80 to 0xFFFF.
    static uint16_t GlyphCode(char byte) { return uint16_t(int16_t(static_cast<signed char>(byte))); }
    // Where the first glyph's top-left corner goes: the position moved by the alignments
    // (the scaled width and height, but the unscaled height from Bind for AlignBottom).
    ZUN::GVector3 GetDrawOrigin(const CXR_ZFont& font) const;

    ZUN::TString Text;
    ZUN::TString Font;
    float Scale = 1.0f;
    Query TextQuery;
    HorizontalAlignment HorizontalAlign = HorizontalAlignment::AlignLeft;
    VerticalAlignment VerticalAlign = VerticalAlignment::AlignTop;

    ZUN_METADATA_DECLARE(TextWidget);

protected:
    // Reused by every evaluation, so that a steady page binds without allocating.
    MetadataObjectList m_results;

    void CloneTextInto(TextWidget& out) const;

private:
    // One glyph of the text as laid out: its unscaled size, texture coordinates and page.
    struct LaidGlyph {
        ZUN::GVector2 size;
        ZUN::GVector2 texCoord[4];
        ZUN::ITexture* texture;
    };
    // Glyphs in a row on one page: drawn as one run of quads.
    struct GlyphRun {
        ZUN::ITexture* texture;
        uint32_t firstQuad;
        uint32_t quadCount;
    };

    // Sum of glyph widths and largest glyph height, unscaled.
    ZUN::GVector2 MeasureText(const CXR_ZFont& font) const;
    // The alignments applied to the position for a text of that unscaled extent.
    ZUN::GVector3 OriginFor(const ZUN::GVector2& extent) const;
    // The font the name finds; looked up again only when the name or the cache's fonts
    // changed.
    const CXR_ZFont* CurrentFont();
    // Looks the text's glyphs up again when the text or the font changed since the last time.
    void LayOut(const CXR_ZFont& font);
    // Writes the quads of the laid-out glyphs at the origin, scale and colour.
    void EncodeQuads(const ZUN::GVector3& origin, uint32_t colour);

    // A page draws the same texts frame after frame: the glyphs are looked up, measured and
    // turned into vertices once, and again only when the text or its style changes.
    const CXR_ZFont* m_pFont = nullptr;
    ZUN::TString m_sFontName;
    uint32_t m_uiFontGeneration = 0;
    bool m_bFontFound = false;

    const CXR_ZFont* m_pLaidFont = nullptr;
    uint32_t m_uiLaidGeneration = 0;
    ZUN::TString m_sLaidText;
    bool m_bLaidOut = false;
    std::vector<LaidGlyph> m_laidGlyphs;
    ZUN::GVector2 m_vLaidExtent{0.0f, 0.0f};

    bool m_bEncoded = false;
    ZUN::GVector3 m_vEncodedOrigin{0.0f, 0.0f, 0.0f};
    float m_fEncodedScale = 1.0f;
    uint32_t m_uiEncodedColour = 0;
    std::vector<uint8_t> m_encodedVertices;
    std::vector<GlyphRun> m_runs;
};

} // namespace UI
