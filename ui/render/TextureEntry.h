// One texture or sprite of a UI texture manager: the texture it shows (one reference held),
// the transform from the unit square to its rectangle of that texture, and its holders.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"

namespace ZUN {
class ITexture;
}

namespace UI {

class TextureEntry {
public:
    explicit TextureEntry(ZUN::ITexture* texture);
    ~TextureEntry();
    TextureEntry(const TextureEntry&) = delete;
    TextureEntry& operator=(const TextureEntry&) = delete;

    // The rectangle uv0-uv1 of the texture; a rotated sprite is stored a quarter turn round.
    void Set(const ZUN::CObjectId& id, const ZUN::GVector2& uv0, const ZUN::GVector2& uv1, bool rotated, bool skinned);
    // A point of the unit square to texture coordinates.
    void TransformUV(ZUN::GVector2* out, const ZUN::GVector2& in) const;

    const ZUN::CObjectId& GetId() const { return m_oId; }
    ZUN::ITexture* GetTexture() const { return m_pTexture; }
    const ZUN::GMatrix& GetTransform() const { return m_oTransform; }
    int32_t GetReferenceCount() const { return m_iRefs; }
    bool IsSkinned() const { return m_bSkinned; }

private:
    friend class TextureManager;
    friend class TextureManagerAsyncLoader;

    ZUN::CObjectId m_oId;
    ZUN::GMatrix m_oTransform = ZUN::GMatrix::IDENTITY;
    ZUN::ITexture* m_pTexture;
    int32_t m_iRefs = 0;
    bool m_bSkinned = false;
};

} // namespace UI
