// Texture entries: the sprite transform and the texture reference they hold.
#include "ui/render/TextureEntry.h"

#include "platform/engine/Object.h"
#include "platform/render/Texture.h"

namespace UI {

// The entry takes its own reference, so the caller still has to release the one it holds.
TextureEntry::TextureEntry(ZUN::ITexture* texture) : m_pTexture(texture) { ZUN::ObjectRef::AddRef(m_pTexture); }

TextureEntry::~TextureEntry() { ZUN::ObjectRef::Release(m_pTexture); }

void TextureEntry::Set(const ZUN::CObjectId& id, const ZUN::GVector2& uv0, const ZUN::GVector2& uv1, bool rotated,
                       bool skinned)
{
    m_oId = id;
    const float du = float(double(uv1.x) - double(uv0.x)), dv = float(double(uv1.y) - double(uv0.y));
    m_oTransform = ZUN::GMatrix::IDENTITY;
    if (!rotated) {
        m_oTransform.m[0][0] = du;
        m_oTransform.m[1][1] = dv;
        m_oTransform.m[3][0] = uv0.x;
        m_oTransform.m[3][1] = uv0.y;
    } else {
        // The unit square's x runs along v and its y runs backwards along u. With uv0 (0.25, 0.5)
        // and uv1 (0.5, 1), (0, 0) maps to (0.5, 0.5), (1, 0) to (0.5, 1) and (0, 1) to (0.25,
        // 0.5).
        m_oTransform.m[0][0] = 0;
        m_oTransform.m[0][1] = dv;
        m_oTransform.m[1][0] = -du;
        m_oTransform.m[1][1] = 0;
        m_oTransform.m[3][0] = uv1.x;
        m_oTransform.m[3][1] = uv0.y;
    }
    m_bSkinned = skinned;
}

// Row vector times matrix: row 3 holds the offset.
void TextureEntry::TransformUV(ZUN::GVector2* out, const ZUN::GVector2& in) const
{
    const ZUN::GMatrix& m = m_oTransform;
    *out = {in.x * m.m[0][0] + in.y * m.m[1][0] + m.m[3][0], in.x * m.m[0][1] + in.y * m.m[1][1] + m.m[3][1]};
}

} // namespace UI
