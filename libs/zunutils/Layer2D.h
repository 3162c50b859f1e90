// A flat layer of a composed texture: a picture blended over the whole texture, tinted by
// the layer's colour. Also the base of the projected layers (Layer3D.h).
#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

namespace ZUN {
class ITexture;
} // namespace ZUN
class CComposedTexture;
class CComposedTextureRender;
class CXR_XmlElement;

// Where a path from data lands: backslashes become '/', "." folders are dropped and ".."
// removes the folder before it. False (the path left as it was) when a ".." has no folder
// before it, so that data cannot name a picture outside the folder it starts from.
bool NormalizeTexturePath(std::string& path);

class CLayer2D {
public:
    enum eBlendMode : int32_t { kBlendNormal = 0, kBlendMultiply = 1, kBlendOther = 2 };

    // Pictures come from the render device's texture loading: a texture holding one
    // reference for the caller, or null.
    class TextureLoader {
    public:
        virtual ~TextureLoader() = default;
        virtual ZUN::ITexture* LoadTexture(const char* path, const char* name, uint32_t usage, uint32_t filter) = 0;
    };

    CLayer2D() = default;
    CLayer2D(const CLayer2D&) = delete;
    CLayer2D& operator=(const CLayer2D&) = delete;
    virtual ~CLayer2D();

    virtual bool IsLayer3D() const { return false; }
    // A new layer of the same kind and settings (the name is not copied); null when
    // allocation fails.
    virtual CLayer2D* Clone() const;
    // Work done before blending (projected layers render their projection).
    virtual void Prepare(CComposedTexture* texture, CComposedTextureRender* renderer);
    // Blends the layer's picture over the bound target.
    virtual void Render(CComposedTexture* texture, CComposedTextureRender* renderer);
    // Reads the layer's attributes; false when the layer cannot be used.
    virtual bool LoadFromXml(const CXR_XmlElement* element, const char* baseFolder, TextureLoader* loader);

    void SetTexture(ZUN::ITexture* texture);
    ZUN::ITexture* GetTexture() const { return m_pTexture; }

    bool m_bEnabled = false;
    std::string m_name;
    int32_t m_iBlendMode = kBlendNormal;
    // Exactly red, green or blue (opaque) marks a placeholder the livery recolours.
    ZUN::GColor m_color = ZUN::GColor::FromARGB(0xFFFFFFFFu);

protected:
    void CopySettingsTo(CLayer2D& other) const;
    // Blends a picture over the bound target with the layer's colour and blend mode; a
    // "Multiply" blend draws its factor into the owner's target of the painting's size.
    void BlendPicture(ZUN::ITexture* picture, CComposedTextureRender* renderer, CComposedTexture* owner) const;
    // The picture named by an attribute: base folder + value + ".tga", named after the
    // value's last part. Null when the attribute, the loader or the picture is missing.
    // An attribute's text (empty when absent).
    static std::string AttributeText(const CXR_XmlElement* element, const char* name);
    static ZUN::ITexture* LoadPicture(const CXR_XmlElement* element, const char* attribute, const char* baseFolder,
                                      TextureLoader* loader);

private:
    ZUN::ITexture* m_pTexture = nullptr;
};
