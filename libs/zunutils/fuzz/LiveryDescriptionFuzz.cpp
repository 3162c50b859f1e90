// Fuzz entry: any bytes as the binary image of a composed texture's layer description.
#include <cstddef>
#include <cstdint>

#include "libs/xmllib/XmlMng.h"
#include "libs/zunutils/ComposedTexture.h"
#include "libs/zunutils/Layer3D.h"

namespace {
// Every picture asked for exists.
struct AnyPicture : CLayer2D::TextureLoader {
    ZUN::ITexture* LoadTexture(const char*, const char*, uint32_t, uint32_t) override
    {
        ZUN::ITexture* t = ZUN::CTextureManager::Create(ZUN::kClassTexture2D);
        static_cast<ZUN::CTexture2D*>(t)->Create(2, 2, 1, ZUN::kFormatColor, 0, 0, ZUN::kUsageTexture, 0, 0);
        return t;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CXR_XmlMng* mng = GetXmlManager();
    CXR_XmlDoc* doc = mng->Open("Livery.xml", true);
    if (!doc) return 0;
    if (doc->LoadBinaryImage(data, size)) {
        AnyPicture loader;
        CComposedTexture texture;
        ZUN::ObjectRef::AddRef(&texture);
        const size_t added = texture.LoadLayers(doc->GetRootElement(), "Data\\", &loader);
        if (added != texture.GetLayerCount()) __builtin_trap();
        for (size_t i = 0; i < added; ++i) {
            const CLayer2D* layer = texture.GetLayer(i);
            // A kept layer has its picture, and a projected one its mask.
            if (!layer->GetTexture()) __builtin_trap();
            if (layer->IsLayer3D() && !static_cast<const CLayer3D*>(layer)->GetMask()) __builtin_trap();
        }
    }
    mng->Close(doc);
    return 0;
}
