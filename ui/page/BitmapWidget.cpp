/*
 * Draws a named texture as one quad and can take that name from a query. Bind runs first: it may
 * replace the name and may give an unsized widget a size. Draw then looks the texture up again by
 * the current name, so a name the query wrote takes effect there. GetCornerUVs supplies the
 * texture coordinates in the same corner order that Draw uses for the positions.
 */
#include "ui/page/BitmapWidget.h"

#include "platform/render/Texture.h"
#include "ui/page/ResourceCache.h"
#include "ui/render/MT_Renderer.h"
#include "ui/render/TextureEntry.h"

ZUN_METADATA_DEFINE(UI::BitmapWidget, "BitmapWidget")
{
    c.Parent<UI::Widget>().StructId(UI::BitmapWidget::ClassId());
    c.Member("Bitmap", &UI::BitmapWidget::Bitmap);
    c.Member("MirrorX", &UI::BitmapWidget::MirrorX);
    c.Member("MirrorY", &UI::BitmapWidget::MirrorY);
    c.Member("TextureNameQuery", &UI::BitmapWidget::TextureNameQuery);
}

namespace UI {

uint64_t BitmapWidget::ClassId()
{
    static const uint64_t id = ZUN::Hash64("BitmapWidget");
    return id;
}

Widget* BitmapWidget::Clone(Widget* target) const
{
    BitmapWidget* out = CloneTarget<BitmapWidget>(target);
    if (!out) return nullptr;
    out->Bitmap = Bitmap;
    out->MirrorX = MirrorX;
    out->MirrorY = MirrorY;
    Widget::Clone(out);
    return out;
}

void BitmapWidget::Bind(ZUN::CXR_MetadataRegistryContext* context)
{
    // Looked up before the query can change the name, because the size below is taken from this
    // entry.
    const TextureEntry* entry = ResourceCache::Instance().FindTexture(Bitmap.c_str());
    if (!TextureNameQuery.IsEmpty()) {
        TextureNameQuery.Evaluate(m_results, context);
        if (!m_results.Empty()) Query::ResultText(m_results, 0, Bitmap);
    }
    // One non-zero component is enough to keep the written size; with all three zero, a 64 by 32
    // texture gives {64, 32, 0}.
    const bool unsized = Size.x == 0.0f && Size.y == 0.0f && Size.z == 0.0f;
    if (unsized && entry && entry->GetTexture())
        Size = {float(entry->GetTexture()->GetWidth()), float(entry->GetTexture()->GetHeight()), 0.0f};
}

void BitmapWidget::GetCornerUVs(const TextureEntry& entry, float uvs[8]) const
{
    // a is the coordinate for the top-left corner and b the one for the opposite corner, so
    // mirroring only swaps their components. With MirrorX alone a is (1, 0) and b is (0, 1), and
    // the corners become (1, 0), (1, 1), (0, 0), (0, 1) before the entry's transform.
    const ZUN::GVector2 a{MirrorX ? 1.0f : 0.0f, MirrorY ? 1.0f : 0.0f};
    const ZUN::GVector2 b{MirrorX ? 0.0f : 1.0f, MirrorY ? 0.0f : 1.0f};
    const ZUN::GVector2 corners[4] = {{a.x, a.y}, {a.x, b.y}, {b.x, a.y}, {b.x, b.y}};
    for (int i = 0; i < 4; ++i) {
        ZUN::GVector2 uv;
        entry.TransformUV(&uv, corners[i]);
        uvs[2 * i] = uv.x;
        uvs[2 * i + 1] = uv.y;
    }
}

void BitmapWidget::Draw(MT_Renderer& renderer)
{
    const TextureEntry* entry = ResourceCache::Instance().FindTexture(Bitmap.c_str());
    if (!entry) return;
    float uvs[8];
    GetCornerUVs(*entry, uvs);
    const ZUN::GVector3& p = Position;
    // Y grows upwards, so the bottom edge is at p.y - Size.y; the corner order must stay that of
    // GetCornerUVs or the image is twisted.
    const float corners[12] = {p.x, p.y, p.z, p.x, p.y - Size.y, p.z, p.x + Size.x, p.y, p.z, p.x + Size.x, p.y - Size.y, p.z};
    renderer.DrawQuad(corners, uvs, Color.ToARGB(), entry->GetTexture());
}

} // namespace UI
