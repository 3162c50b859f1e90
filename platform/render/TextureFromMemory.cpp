/*
 * Turns an image in the save formats' byte layout into a 2D colour texture. ReadMemoryImageInfo
 * checks the header and the pixel bytes first, and CreateTextureFromMemory makes a texture only
 * after that succeeds, then copies the pixels in with their channels reordered. A packed image is
 * inflated twice: once to check it, once to keep its pixels. Each failure path after creation
 * releases the texture before returning null.
 */
#include "platform/render/TextureFromMemory.h"

#include <cstring>
#include <vector>

#include "libs/genericlib/LittleEndian.h"
#include "platform/engine/Hash.h"
#include "platform/render/TextureSaver.h"

namespace ZUN {

namespace {

// Has to equal the header length SaveTextureToStream writes. The two options at offsets 16 and 20
// are part of it but are not read here.
constexpr size_t kHeaderSize = 24;
constexpr uint32_t kMaxEdge = 8192;

bool Refuse(TString* reason, const char* why)
{
    if (reason) *reason = why;
    return false;
}

} // namespace

bool ReadMemoryImageInfo(const void* data, size_t size, SMemoryImageInfo* info, TString* reason)
{
    if (!data || size < kHeaderSize) return Refuse(reason, "image shorter than its header");
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (std::memcmp(bytes, "QTXS", 4) != 0) return Refuse(reason, "not an image of a save format");
    const uint32_t width = LoadLittleEndian<uint32_t>(bytes + 4);
    const uint32_t height = LoadLittleEndian<uint32_t>(bytes + 8);
    const uint32_t format = LoadLittleEndian<uint32_t>(bytes + 12);
    // The limit also keeps later sizes small: 8192 x 8192 at 4 bytes is 268435456 bytes, which
    // fits a 32-bit size_t.
    if (width == 0 || height == 0 || width > kMaxEdge || height > kMaxEdge)
        return Refuse(reason, "image size outside 1 to 8192");
    if (format != kSaveTextureFormat2 && format != kSaveTextureFormat3 && format != kSaveTextureFormat4)
        return Refuse(reason, "unknown image format");
    const uint64_t payload = uint64_t{width} * height * BytesPerPixelOfSaveFormat(static_cast<eSaveTexture>(format));
    if (IsCompressedSaveFormat(format)) {
        // No pixel buffer is passed, so this only tests the stream and needs no memory of the
        // image's size.
        if (!CheckDeflatedPixels(bytes + kHeaderSize, size - kHeaderSize, payload))
            return Refuse(reason, "packed image bytes do not unpack to its size and format");
    } else if (size - kHeaderSize != payload) {
        // Extra bytes are refused as well as missing ones: a 2 x 2 image in format 3 needs 12
        // bytes after the header, 36 in all.
        return Refuse(reason, "image bytes do not match its size and format");
    }
    // Written only on success; a refused image leaves the caller's struct as it was.
    if (info) *info = SMemoryImageInfo{width, height, format};
    return true;
}

ITexture* CreateTextureFromMemory(CRenderDevice*, const void* data, size_t size, const char* name, uint32_t usage,
                                  uint32_t pool, TString* reason)
{
    SMemoryImageInfo info;
    if (!ReadMemoryImageInfo(data, size, &info, reason)) return nullptr;
    auto* texture = static_cast<CTexture2D*>(CTextureManager::Create(kClassTexture2D));
    if (!texture) {
        Refuse(reason, "no texture could be made");
        return nullptr;
    }
    if (texture->Create(info.width, info.height, 1, kFormatColor, pool, 0, usage, 0, 0) != 1) {
        // Gives back the reference meant for the caller, who gets null and could not release it.
        ObjectRef::Release(texture);
        Refuse(reason, "no texture could be made");
        return nullptr;
    }
    if (name) texture->SetNameId(Hash64(name));
    // The image's pixels (red, green, blue and, in the 4-byte format, alpha) into the
    // texture's blue, green, red, alpha.
    const uint32_t perPixel = BytesPerPixelOfSaveFormat(static_cast<eSaveTexture>(info.format));
    const auto* pixels = static_cast<const uint8_t*>(data) + kHeaderSize;
    // A packed image is unpacked first (its stream was checked whole above).
    std::vector<uint8_t> unpacked;
    if (IsCompressedSaveFormat(info.format)) {
        unpacked.resize(size_t(info.width) * info.height * perPixel);
        if (!CheckDeflatedPixels(pixels, size - kHeaderSize, unpacked.size(), unpacked.data())) {
            ObjectRef::Release(texture);
            Refuse(reason, "packed image bytes do not unpack to its size and format");
            return nullptr;
        }
        // Points into `unpacked`, which is declared outside this block so that it lives until the
        // copy is done.
        pixels = unpacked.data();
    }
    uint32_t pitch = 0;
    if (auto* level = static_cast<uint8_t*>(texture->LockLevel(0, &pitch))) {
        for (uint32_t y = 0; y < info.height; ++y)
            for (uint32_t x = 0; x < info.width; ++x) {
                const uint8_t* from = pixels + (size_t(y) * info.width + x) * perPixel;
                // Rows in the texture start `pitch` bytes apart, which may be more than width * 4,
                // while the image's rows follow each other without gaps.
                uint8_t* to = level + size_t(y) * pitch + size_t(x) * 4;
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                // Three-byte pixels have no alpha, so they become opaque.
                to[3] = perPixel == 4 ? from[3] : 255;
            }
        texture->UnlockLevel(0);
    }
    return texture;
}

} // namespace ZUN
