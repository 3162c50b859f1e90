// Fuzz entry: any bytes as a saved photo's loaded files. The first byte chooses which files
// there are (bit 0 a file without data, bit 1 the preview padded to the size its header
// claims when that is small, so that whole images are reached without large seeds); the
// next two bytes say where the fixed-name record ends and the preview begins. Nothing may
// crash, and a photo is either whole or marked corrupted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "libs/contentbrowser/PhotoContentDecorator.h"
#include "libs/contentbrowser/PictureContent.h"
#include "libs/genericlib/LittleEndian.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const uint8_t choice = data[0];
    const size_t split = std::min<size_t>(size - 3, size_t(data[1]) | size_t(data[2]) << 8);
    const uint8_t* name = data + 3;
    std::vector<uint8_t> preview(data + 3 + split, data + size);
    if ((choice & 2) && preview.size() >= 24) {
        const uint64_t w = ZUN::LoadLittleEndian<uint32_t>(preview.data() + 4);
        const uint64_t h = ZUN::LoadLittleEndian<uint32_t>(preview.data() + 8);
        const uint64_t want = 24 + w * h * 4;
        if (w <= 400 && h <= 400 && want > preview.size()) preview.resize(size_t(want), 0);
    }
    std::vector<ContentItemData> files;
    if (choice & 1) files.push_back(ContentItemData{ZUN::CObjectId("Photo"), nullptr, 0});
    files.push_back(ContentItemData{ZUN::CObjectId("FixedName"), name, split});
    files.push_back(ContentItemData{ZUN::CObjectId("Preview"), preview.data(), preview.size()});

    PictureContent item("FuzzPhoto");
    PhotoContentDecorator decorator;
    decorator.Decorate(item, files);
    const bool whole = item.GetTextEntryCount() == 4 && item.GetTextureCount() == 1;
    if (!whole && !item.IsCorrupted()) std::abort();
    if (item.GetTextEntryCount() != 0 && item.GetTextEntryCount() != 4) std::abort();
    return 0;
}
