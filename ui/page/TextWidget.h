// A line of text in a page's font: written in the document or taken from its query's first
// result, measured in glyphs, scaled and aligned about its position when drawn.
#pragma once
#include <cstdint>

#include "libs/genericlib/MetadataObjectList.h"

#include "libs/genericlib/MetadataEnum.h"
#include "platform/engine/String.h"
#include "ui/page/Query.h"
#include "ui/page/Widget.h"

class CXR_ZFont;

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
    // Sum of glyph widths and largest glyph height, unscaled.
    ZUN::GVector2 MeasureText(const CXR_ZFont& font) const;
};

} // namespace UI
