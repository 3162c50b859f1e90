// A picture whose texture is replaced by a UI texture of the movie, chosen by name or from a
// list the caller keeps. While the texture is still loading the object (and what it holds)
// is not drawn, unless the quality-assurance mode shows it as made.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "libs/plixplayer/DrawInterface.h"
#include "libs/widget/TextureRef.h"
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

class CXR_ZFlashFile;

namespace Widgets {

class Bitmap : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kBitmapTypeDescriptor;

    // The hook the object calls before it draws itself.
    class BitmapDraw : public CXR_ZDrawInterface {
    public:
        explicit BitmapDraw(CXR_ZTextureRef* texture) : m_pTexture(texture) {}
        // False: the object and its children are not drawn this frame.
        bool PreDraw(float dt) override;
        void PostDraw(float dt) override {}

    private:
        CXR_ZTextureRef* m_pTexture;
    };

    Bitmap();
    explicit Bitmap(const char* name);
    ~Bitmap() override;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    CXR_ZDrawInterface* GetDrawInterface() override { return &m_oDraw; }
    void OnAttached() override;
    // Lets the texture go and forgets the manager of the movie it leaves.
    void Deactivate() override;
    // The widget's five, then "Image".
    void RegisterDataProperties() override;

    // The id of the name (the empty-name id for an empty one).
    void SetTextureByName(const char* name);
    void SetTexture(const ZUN::CObjectId& id);
    void ClearTexture();
    // The caller keeps the list while the bitmap shows it.
    void SetTextureList(const ZUN::CObjectId* list, int32_t count, int32_t index);
    void SetTextureIndex(int32_t index);
    // One of `count` pictures named by `format` (with the number 1 ... count), picked by a
    // draw seeded from the clock; loaded at once first when asked. False, showing nothing
    // new, when the name cannot be made (see FormatPictureName).
    bool ShowRandomTexture(const char* format, int32_t count, bool preload, CXR_ZFlashFile* movie);
    // The picture name a data pattern gives for a number: the pattern's one integer field
    // ("%d", "%i" or "%u", with "0", "-", "+" or " " flags and a width up to 9) takes the
    // number, "%%" stands for "%". False for any other field, a second field or no field:
    // the pattern comes from data and is never handed to a formatter.
    static bool FormatPictureName(std::string_view pattern, int32_t number, std::string& out);

    CXR_ZTextureRef& GetTextureRef() { return m_oTexture; }
    const CXR_ZTextureRef& GetTextureRef() const { return m_oTexture; }
    // The texture shown now (the empty-name id for none).
    const ZUN::CObjectId& GetTextureId() const { return m_oTexture.GetId(); }
    int32_t GetTextureIndex() const { return m_iTextureIndex; }
    int32_t GetTextureCount() const { return m_iTextureCount; }

protected:
    void Unregister(CXR_ZPlacedObj* object) override;

private:
    void ApplyTexture();
    bool OnImageData(DataView::IModel* model);

    BitmapDraw m_oDraw{&m_oTexture};
    CXR_ZTextureRef m_oTexture;
    int32_t m_iTextureIndex = 0;
    int32_t m_iTextureCount = 0;
    const ZUN::CObjectId* m_pTextureList = nullptr;
    ZUN::CObjectId m_oOwnTexture;
    bool m_bManagerBound = false;
};

} // namespace Widgets
