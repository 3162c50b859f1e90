// A UI texture shown over a movie object: the widget keeps the id of the texture by name
// until the texture manager draws it there.
#pragma once
#include "libs/widget/ToolkitClassDescriptors.h"
#include "libs/widget/Widget.h"

namespace Widgets {

class Bitmap : public Widget {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kBitmapTypeDescriptor;

    explicit Bitmap(const char* name) : Widget(name) {}
    Bitmap() = default;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "Image" besides the widget's.
    void RegisterDataProperties() override;

    // The texture's id is the name's (the empty name's id for an empty name).
    void SetTextureByName(const char* name);
    // The descriptor's "Image".
    void SetImage(const ZUN::TString& name) { SetTextureByName(name.c_str()); }
    const ZUN::CObjectId& GetTextureId() const { return m_oTextureId; }
    bool IsTextureLoaded() const { return m_bTextureLoaded; }

private:
    bool OnImageData(DataView::IModel* model);

    ZUN::CObjectId m_oTextureId;
    bool m_bTextureLoaded = false;
};

} // namespace Widgets
