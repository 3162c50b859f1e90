#include "ui/page/TextWidget.h"

#include <algorithm>

#include "libs/plixplayer/Font.h"
#include "ui/page/ResourceCache.h"
#include "ui/render/MT_Renderer.h"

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
const ZUN::Metadata::XmlEnum kHorizontalEnum{kHorizontalItems, 3};
const ZUN::Metadata::XmlEnum kVerticalEnum{kVerticalItems, 3};

} // namespace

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

void TextWidget::Bind(ZUN::CXR_MetadataRegistryContext* context)
{
    if (!TextQuery.IsEmpty()) {
        TextQuery.Evaluate(m_results, context);
        if (m_results.Empty()) Text.clear();
        else Query::ResultText(m_results, 0, Text);
    }
    Size = {0.0f, 0.0f, 0.0f};
    const CXR_ZFont* font = ResourceCache::Instance().FindFont(Font.c_str());
    if (!font) return;
    const ZUN::GVector2 extent = MeasureText(*font);
    Size = {extent.x, extent.y, 0.0f};
}

ZUN::GVector3 TextWidget::GetDrawOrigin(const CXR_ZFont& font) const
{
    const ZUN::GVector2 extent = MeasureText(font);
    const float w = extent.x * Scale, h = extent.y * Scale;
    ZUN::GVector3 origin = Position;
    if (HorizontalAlign == HorizontalAlignment::AlignCenter) origin.x -= w / 2.0f;
    else if (HorizontalAlign == HorizontalAlignment::AlignRight) origin.x -= w;
    if (VerticalAlign == VerticalAlignment::AlignCenter) origin.y -= h / 2.0f;
    else if (VerticalAlign == VerticalAlignment::AlignBottom) origin.y -= Size.y;
    return origin;
}

void TextWidget::Draw(MT_Renderer& renderer)
{
    const CXR_ZFont* font = ResourceCache::Instance().FindFont(Font.c_str());
    if (!font) return;
    ZUN::GVector3 at = GetDrawOrigin(*font);
    const uint32_t colour = Color.ToARGB();
    for (char byte : Text) {
        const CXR_ZGlyph* glyph = font->GetGlyph(GlyphCode(byte));
        if (!glyph) continue;
        const float gw = glyph->m_vSize.x * Scale, gh = glyph->m_vSize.y * Scale;
        const float corners[12] = {at.x, at.y, at.z, at.x, at.y - gh, at.z, at.x + gw, at.y, at.z, at.x + gw, at.y - gh, at.z};
        float uvs[8];
        for (int i = 0; i < 4; ++i) {
            uvs[2 * i] = glyph->m_aTexCoord[i].x;
            uvs[2 * i + 1] = glyph->m_aTexCoord[i].y;
        }
        renderer.DrawQuad(corners, uvs, colour, glyph->m_pTexture);
        at.x += gw;
    }
}

} // namespace UI
