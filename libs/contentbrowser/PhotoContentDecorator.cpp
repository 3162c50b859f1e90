/*
 * Decodes the stored files of a photo and puts the results into a PictureContent. Decorate walks
 * the files in the order given and sends each by its id to TakeFixedName or TakePreview; other ids
 * with data are passed over. A file that fails marks the picture corrupted without stopping the
 * loop, so a photo can be corrupted and still carry texts or a texture. The texture is made on the
 * device given to the constructor, and the item ends up holding the reference.
 */
#include "libs/contentbrowser/PhotoContentDecorator.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "libs/contentbrowser/PictureContent.h"
#include "libs/genericlib/Random.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"
#include "platform/render/TextureFromMemory.h"

namespace {

// Preview textures are plain textures kept in the managed pool.
constexpr uint32_t kPreviewUsage = 4;
constexpr uint32_t kPreviewPool = 3;

// Only the letters a to z of the first argument are raised, so the second must be given in
// capitals: "Custom" matches "CUSTOM", but nothing matches "custom".
bool EqualsNoCase(const std::u16string& text, const char* ascii)
{
    const size_t n = std::strlen(ascii);
    if (text.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
        if (c != char16_t(static_cast<unsigned char>(ascii[i]))) return false;
    }
    return true;
}

TextLib::TextEntry Literal(const std::u16string& text)
{
    TextLib::TextEntry entry;
    entry.SetText(std::u16string_view(text));
    return entry;
}

} // namespace

std::vector<std::u16string> PhotoContentDecorator::SplitFixedName(const void* data, uint64_t size)
{
    // Starting with one empty field means a null or empty record yields one field, and "a,,b"
    // yields three with the middle one empty.
    std::vector<std::u16string> fields(1);
    if (!data) return fields;
    const auto* bytes = static_cast<const uint8_t*>(data);
    const uint64_t units = size / 2;
    for (uint64_t i = 0; i < units; ++i) {
        // The stored text's own byte order is the save system's, little-endian.
        const char16_t c = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        if (c == 0) break;
        if (c == u',') fields.emplace_back();
        else fields.back().push_back(c);
    }
    return fields;
}

void PhotoContentDecorator::TakeFixedName(PictureContent& item, const void* data, uint64_t size) const
{
    const std::vector<std::u16string> fields = SplitFixedName(data, size);
    // The exact count makes the indices 0 to 9 below valid. A comma inside a name would give 11
    // fields and so a corrupted picture.
    if (fields.size() != kFixedNameFields) {
        item.SetCorrupted();
        return;
    }
    TextLib::TextEntry date("DATE_TIME_FORMAT", 0);
    const char16_t* const names[6] = {u"dd", u"mm", u"yyyy", u"hh", u"min", u"ss"};
    for (size_t i = 0; i < 6; ++i) date.SetParamText(names[i], fields[i]);
    // The order of these calls is the order readers see through GetTextEntry: date 0, driver 1,
    // rally 2, vehicle 3.
    item.AddData(date);
    // The marker CUSTOM, in any letter case, selects a text entry by key; every other driver name
    // is shown as stored.
    item.AddData(EqualsNoCase(fields[7], "CUSTOM") ? TextLib::TextEntry("CUSTOM_DRIVER", 0) : Literal(fields[7]));
    item.AddData(Literal(fields[8]));
    item.AddData(Literal(fields[9]));
    const ZUN::TString category = ZUN::Utf16ToUtf8(fields[6]);
    item.AddText(std::string_view(category.data(), category.size()));
}

void PhotoContentDecorator::TakePreview(PictureContent& item, const void* data, uint64_t size) const
{
    ZUN::SMemoryImageInfo info;
    // Only the icon the photo mode saved is a preview: anything else would show a picture of
    // another size in the gallery's slot.
    if (!ZUN::ReadMemoryImageInfo(data, size_t(size), &info) || info.width != kPreviewWidth ||
        info.height != kPreviewHeight || info.format != kPreviewFormat) {
        item.SetCorrupted();
        return;
    }
    char name[64];
    // The longest name needs 17 characters, 20 digits and the closing zero, 38 in all, so it is
    // not cut off.
    std::snprintf(name, sizeof name, "PhotoContentItem_%" PRIu64, MakeRandomSeed());
    ZUN::ITexture* texture =
        ZUN::CreateTextureFromMemory(m_pDevice, data, size_t(size), name, kPreviewUsage, kPreviewPool);
    if (!texture) {
        item.SetCorrupted();
        return;
    }
    item.AddTexture(texture);
    // AddTexture took a reference of its own, so the one from creation is given back here and
    // Unload can drop the item's.
    ZUN::ObjectRef::Release(texture);
}

void PhotoContentDecorator::Decorate(ContentItem& item, const std::vector<ContentItemData>& files)
{
    auto* picture = dynamic_cast<PictureContent*>(&item);
    if (!picture) return;
    static const ZUN::CObjectId kFixedName("FixedName");
    static const ZUN::CObjectId kPreview("Preview");
    for (const ContentItemData& file : files) {
        // SaveContentSource passes a header file it could not find with null data, so a missing
        // file also ends here.
        if (!file.data) {
            picture->SetCorrupted();
            continue;
        }
        if (file.id == kFixedName) TakeFixedName(*picture, file.data, file.size);
        else if (file.id == kPreview) TakePreview(*picture, file.data, file.size);
    }
}
