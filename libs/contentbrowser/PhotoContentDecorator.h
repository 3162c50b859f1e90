// Turns the files of a saved photo back into what the gallery shows: the fixed-name record
// into the date and the driver, rally and vehicle texts (the category as plain text), the
// preview image into a texture. A photo whose files do not read so is marked corrupted; its
// other files are still taken.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/contentbrowser/IContentItemDecorator.h"

namespace ZUN {
class CRenderDevice;
}

class PictureContent;

class PhotoContentDecorator : public IContentItemDecorator {
public:
    // The fixed-name record's fields: day, month, year, hour, minute, second, category,
    // driver, rally, vehicle.
    static constexpr size_t kFixedNameFields = 10;
    // The preview the photo mode saves: the icon, in its save format.
    static constexpr uint32_t kPreviewWidth = 320;
    static constexpr uint32_t kPreviewHeight = 176;
    static constexpr uint32_t kPreviewFormat = 2;

    // The device previews are made on (may be null).
    explicit PhotoContentDecorator(ZUN::CRenderDevice* device = nullptr) : m_pDevice(device) {}

    // Items other than pictures are left alone.
    void Decorate(ContentItem& item, const std::vector<ContentItemData>& files) override;

    // The record's fields, split at every comma of the UTF-16 text held in the bytes (read
    // up to the first 0 unit or the end of the bytes; an odd last byte is not read).
    static std::vector<std::u16string> SplitFixedName(const void* data, uint64_t size);

private:
    void TakeFixedName(PictureContent& item, const void* data, uint64_t size) const;
    void TakePreview(PictureContent& item, const void* data, uint64_t size) const;

    ZUN::CRenderDevice* m_pDevice;
};
