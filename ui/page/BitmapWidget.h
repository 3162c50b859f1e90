// A texture or sprite of the page's texture sets drawn as one quad, mirrored on request; its
// name comes from the document or from its query.
#pragma once
#include <cstdint>

#include "libs/genericlib/MetadataObjectList.h"

#include "platform/engine/String.h"
#include "ui/page/Query.h"
#include "ui/page/Widget.h"

namespace UI {

class BitmapWidget : public Widget {
public:
    static uint64_t ClassId();
    uint64_t GetClassId() const override { return ClassId(); }
    // The name and mirror flags, then the widget's fields.
    Widget* Clone(Widget* target = nullptr) const override;
    // The query's first result becomes the name; a widget without a size takes the pixel
    // size of the texture its name found before the query ran.
    void Bind(ZUN::CXR_MetadataRegistryContext* context) override;
    void Draw(MT_Renderer& renderer) override;
    // The texture coordinates of the four corners (top-left, bottom-left, top-right,
    // bottom-right) through the entry's transform, mirrored as set.
    void GetCornerUVs(const class TextureEntry& entry, float uvs[8]) const;

    ZUN::TString Bitmap;
    bool MirrorX = false;
    bool MirrorY = false;
    Query TextureNameQuery;

    ZUN_METADATA_DECLARE(BitmapWidget);

private:
    MetadataObjectList m_results;
};

} // namespace UI
